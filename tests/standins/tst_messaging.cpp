/*
 * Checks that messaging::SmsSender::runOnce takes outbox rows in status W from SM010MS, marks them
 * S with a sent date, and writes one line per message to a dated log file with phone numbers
 * masked. initTestCase fixes the clock so the expected log file names are known in advance, and
 * init empties the outbox and the log folder before every case. queue() inserts waiting rows
 * directly, count() reads a number back, and logLines and loggedNumbers turn a log file into the
 * message numbers it holds. Failure counting uses a fault hook and a try limit. Concurrency is
 * checked twice, with SenderThread on separate connections and with two sender processes; each one
 * logs to its own folder, so the merged logs can be checked for missing or duplicated numbers.
 */
#include "core/Clock.h"
#include "standins/messaging/SmsSender.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

// The messaging-service stand-in: waiting messages of the outbox are sent once, marked sent and
// logged with the phone number masked; failures are counted and given up after the tries; two
// senders at once (two connections, and two processes) send every message exactly once.

namespace {

// Fixed clock for every case. The log file names expected below are written for this day.
const QDateTime kNow(QDate(2026, 12, 14), QTime(9, 30, 0));

// A file that cannot be opened yields no lines, so a missing log reads as empty and size checks
// see zero.
QStringList logLines(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The message numbers a log holds ("... #12 COUPON ...").
QList<qint64> loggedNumbers(const QStringList &lines)
{
    // The blanks on both sides limit the match to a whole '#number' token. Lines without one are
    // skipped, not counted.
    static const QRegularExpression re(QStringLiteral(" #([0-9]+) "));
    QList<qint64> numbers;
    for (const QString &line : lines) {
        const QRegularExpressionMatch m = re.match(line);
        if (m.hasMatch())
            numbers << m.captured(1).toLongLong();
    }
    return numbers;
}

// One sender on its own connection, as a second workstation or service runs it.
class SenderThread : public QThread
{
public:
    SenderThread(const db::ConnectTarget &target, const QString &logFolder, int id)
        : m_target(target), m_logFolder(logFolder), m_id(id)
    {
    }
    // round and error are read by the test only after wait() returns, so the thread writes them
    // without locking.
    messaging::SendRound round;
    QString error;

protected:
    // The connection name carries the id, so the two threads never share a name. It is opened
    // inside run() so it belongs to this thread.
    void run() override
    {
        db::Database db(QStringLiteral("sender%1").arg(m_id));
        db.setTarget(m_target);
        // An open failure leaves round at its defaults and puts the reason in error, which the
        // test prints.
        if (!db.open(&error))
            return;
        try {
            messaging::SmsSender sender(db, m_logFolder);
            // With batch size 0, one runOnce per thread must drain the queue, since the test
            // expects the two rounds' sent counts to add up to the total.
            sender.setBatchSize(0);
            round = sender.runOnce();
        } catch (const db::DbError &e) {
            error = e.text();
        }
    }

private:
    db::ConnectTarget m_target;
    QString m_logFolder;
    int m_id;
};

} // namespace

// m_db is one connection shared by all cases. m_logs is the log folder that init empties and
// recreates.
class TestMessaging : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void maskPhone_data();
    void maskPhone();
    void maskPhonesInText();
    void sendsMarksAndLogsMasked();
    void sentMessagesNotSentAgain();
    void failuresCounted_data();
    void failuresCounted();
    void twoSendersAtOnce();
    void twoProcessesAtOnce();

private:
    void queue(qint64 msgNo, const QString &phone, const QString &text = {});
    int count(const QString &sql);

    db::Database m_db{QStringLiteral("messaging")};
    QTemporaryDir m_logs;
};

void TestMessaging::initTestCase()
{
    QString error;
    QVERIFY2(TestDb::openWithSchema(m_db, &error), qPrintable(error));
    QVERIFY(m_logs.isValid());
    // Set before any sender exists and undone in cleanupTestCase.
    Clock::setFixed(kNow);
}

void TestMessaging::cleanupTestCase()
{
    Clock::reset();
    m_db.close();
}

void TestMessaging::init()
{
    // Every case starts with an empty outbox, so message numbers from 1 may be reused.
    m_db.exec(QStringLiteral("DELETE FROM SM010MS"));
    QDir(m_logs.path()).removeRecursively();
    QDir().mkpath(m_logs.path());
}

void TestMessaging::queue(qint64 msgNo, const QString &phone, const QString &text)
{
    // Rows go in waiting (W) with no tries. REF_KEY is a fixed prefix plus the number zero-padded
    // to six digits, so message 1 ends in 000001, which sendsMarksAndLogsMasked looks for.
    m_db.exec(QStringLiteral("INSERT INTO SM010MS (MSG_NO, MSG_KIND, REF_KEY, PHONE_NO, MSG_TEXT, "
                             "STATUS, TRY_CNT) VALUES (:NO, 'COUPON', :REF, :PHONE, :TEXT, 'W', 0)"),
              {{QStringLiteral("NO"), QString::number(msgNo)},
               {QStringLiteral("REF"), QStringLiteral("C20261214%1").arg(msgNo, 6, 10, QLatin1Char('0'))},
               {QStringLiteral("PHONE"), phone},
               {QStringLiteral("TEXT"), text.isEmpty() ? QStringLiteral("[패키지 식사쿠폰] 쿠폰") : text}});
}

int TestMessaging::count(const QString &sql)
{
    // A result that is not a number reads as 0.
    return m_db.scalar(sql).toInt();
}

void TestMessaging::maskPhone_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("masked");
    // The middle group becomes one star per digit. Eleven digits give four stars, and the
    // ten-digit row gives three.
    QTest::newRow("hyphens") << "010-1234-5678" << "010-****-5678";
    QTest::newRow("digits only") << "01012345678" << "010-****-5678";
    QTest::newRow("ten digits") << "011-123-4567" << "011-***-4567";
    QTest::newRow("blanks around") << " 016-9876-5432 " << "016-****-5432";
    // Seven digits are too short to show any part, so every character becomes a star. An empty
    // number still gives four stars.
    QTest::newRow("too short to show") << "1234567" << "*******";
    QTest::newRow("empty") << "" << "****";
}

void TestMessaging::maskPhone()
{
    QFETCH(QString, phone);
    QFETCH(QString, masked);
    QCOMPARE(messaging::maskPhone(phone), masked);
}

void TestMessaging::maskPhonesInText()
{
    // Hyphenated and bare mobile numbers inside text are both masked, the bare ones gaining
    // hyphens. Longer digit runs such as coupon numbers and dates must stay untouched.
    QCOMPARE(messaging::maskPhonesIn(QStringLiteral("문의 010-2222-3333 또는 01144445555, 끝")),
             QStringLiteral("문의 010-****-3333 또는 011-****-5555, 끝"));
    // Coupon numbers and dates are no phone numbers.
    QCOMPARE(messaging::maskPhonesIn(QStringLiteral("C20261214000001 2026-12-14")),
             QStringLiteral("C20261214000001 2026-12-14"));
}

void TestMessaging::sendsMarksAndLogsMasked()
{
    // Three forms: hyphenated eleven digits, bare digits with another number in the text, and a
    // ten-digit number.
    queue(1, QStringLiteral("010-1234-5678"));
    queue(2, QStringLiteral("01098765432"), QStringLiteral("회신 010-5555-6666"));
    queue(3, QStringLiteral("011-321-7654"));
    messaging::SmsSender sender(m_db, m_logs.path());
    const messaging::SendRound r = sender.runOnce();
    QCOMPARE(r.sent, 3);
    QCOMPARE(r.failed, 0);
    QCOMPARE(r.skipped, 0);
    // Sent rows keep TRY_CNT 0, so only failures raise the try count.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SM010MS WHERE STATUS = 'S' AND "
                                  "SENT_DATE IS NOT NULL AND TRY_CNT = 0")),
             3);

    const QString file = QDir(m_logs.path()).filePath(QStringLiteral("sms-20261214.log"));
    // logFileOf maps a yyyyMMdd day to a file in the log folder, here the same path built by hand.
    QCOMPARE(sender.logFileOf(QStringLiteral("20261214")), file);
    const QStringList lines = logLines(file);
    QCOMPARE(lines.size(), 3);
    // Log lines appear in message-number order.
    QCOMPARE(loggedNumbers(lines), (QList<qint64>{1, 2, 3}));
    QVERIFY(lines.at(0).contains(QStringLiteral("010-****-5678")));
    QVERIFY(lines.at(0).contains(QStringLiteral("C20261214000001")));
    QVERIFY(lines.at(1).contains(QStringLiteral("010-****-5432")));
    QVERIFY(lines.at(1).contains(QStringLiteral("010-****-6666")));
    QVERIFY(lines.at(2).contains(QStringLiteral("011-***-7654")));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    // Neither whole numbers nor their hidden middle groups may appear anywhere in the file.
    // Fragments such as 1234 and 321- would reveal the masked digits.
    for (const char *whole : {"010-1234-5678", "01012345678", "1234", "01098765432", "9876",
                              "010-5555-6666", "5555", "011-321-7654", "321-"})
        QVERIFY2(!all.contains(whole), whole);
}

void TestMessaging::sentMessagesNotSentAgain()
{
    queue(1, QStringLiteral("010-1234-5678"));
    messaging::SmsSender sender(m_db, m_logs.path());
    // The second round finds no waiting rows, sends nothing and appends nothing to the log.
    QCOMPARE(sender.runOnce().sent, 1);
    const messaging::SendRound again = sender.runOnce();
    QCOMPARE(again.sent, 0);
    QCOMPARE(again.failed, 0);
    QCOMPARE(logLines(sender.logFileOf(QStringLiteral("20261214"))).size(), 1);
    // Queued later: only the new one goes.
    queue(2, QStringLiteral("010-2222-3333"));
    QCOMPARE(sender.runOnce().sent, 1);
    QCOMPARE(loggedNumbers(logLines(sender.logFileOf(QStringLiteral("20261214")))),
             (QList<qint64>{1, 2}));
}

void TestMessaging::failuresCounted_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<bool>("networkDown");
    QTest::addColumn<QString>("error");
    QTest::newRow("network refuses") << "010-1234-5678" << true << "전송 실패(테스트)";
    // No fault hook here: the sender itself refuses a number that is not a mobile one and records
    // its own error text.
    QTest::newRow("not a mobile number") << "02-123-4567" << false
                                         << "수신번호가 핸드폰번호가 아닙니다.";
}

void TestMessaging::failuresCounted()
{
    QFETCH(QString, phone);
    QFETCH(bool, networkDown);
    QFETCH(QString, error);
    queue(1, phone);
    messaging::SmsSender sender(m_db, m_logs.path());
    // With two tries allowed, the first failure leaves the row waiting with one try, and the
    // second marks it F.
    sender.setMaxTries(2);
    if (networkDown)
        sender.setFaultHook([](const messaging::OutboxMessage &) {
            return QStringLiteral("전송 실패(테스트)");
        });
    const auto state = [this] {
        // STATUS, TRY_CNT and LAST_ERROR are joined by '/'. After the first failure the result
        // reads W/1/ followed by the error text.
        return m_db.scalar(QStringLiteral("SELECT STATUS || '/' || TRY_CNT || '/' || "
                                          "COALESCE(LAST_ERROR, '') FROM SM010MS "
                                          "WHERE MSG_NO = 1"));
    };
    QCOMPARE(sender.runOnce().failed, 1);
    QCOMPARE(state(), QStringLiteral("W/1/") + error);
    QCOMPARE(sender.runOnce().failed, 1);
    QCOMPARE(state(), QStringLiteral("F/2/") + error);
    // Given up: no more tries, nothing sent, nothing logged.
    const messaging::SendRound last = sender.runOnce();
    // Once a row is F it is no longer picked, so the round reports no failed, sent or skipped
    // messages.
    QCOMPARE(last.failed + last.sent + last.skipped, 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SM010MS WHERE SENT_DATE IS NOT NULL")), 0);
    QVERIFY(!QFile::exists(sender.logFileOf(QStringLiteral("20261214"))));
}

void TestMessaging::twoSendersAtOnce()
{
    const int total = 200;
    for (int i = 1; i <= total; ++i)
        queue(i, QStringLiteral("010-1000-%1").arg(i, 4, 10, QLatin1Char('0')));
    // Each sender logs into a separate folder, so its log can be read back on its own and the two
    // can be merged.
    const QString dirA = QDir(m_logs.path()).filePath(QStringLiteral("a"));
    const QString dirB = QDir(m_logs.path()).filePath(QStringLiteral("b"));
    SenderThread a(TestDb::targetOf(m_db), dirA, 1);
    SenderThread b(TestDb::targetOf(m_db), dirB, 2);
    a.start();
    b.start();
    // 120 s per thread; a false wait means the sender did not finish.
    QVERIFY(a.wait(120000));
    QVERIFY(b.wait(120000));
    QVERIFY2(a.error.isEmpty(), qPrintable(a.error));
    QVERIFY2(b.error.isEmpty(), qPrintable(b.error));

    // Exactly once: the sent counts add up to the total, every row is S, and the merged logs hold
    // the total count with no duplicate numbers.
    QCOMPARE(a.round.sent + b.round.sent, total);
    QCOMPARE(a.round.failed + b.round.failed, 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SM010MS WHERE STATUS = 'S'")), total);
    const QList<qint64> logged =
        loggedNumbers(logLines(QDir(dirA).filePath(QStringLiteral("sms-20261214.log"))))
        + loggedNumbers(logLines(QDir(dirB).filePath(QStringLiteral("sms-20261214.log"))));
    QCOMPARE(logged.size(), total);
    QCOMPARE(QSet<qint64>(logged.begin(), logged.end()).size(), total);
}

void TestMessaging::twoProcessesAtOnce()
{
    // The sender program's path comes from the SMS_SENDER_PATH macro. The case fails rather than
    // skips when the file is missing.
    const QString program = QStringLiteral(SMS_SENDER_PATH);
    QVERIFY2(QFile::exists(program), qPrintable(program));
    const int total = 150;
    for (int i = 1; i <= total; ++i)
        queue(i, QStringLiteral("010-2000-%1").arg(i, 4, 10, QLatin1Char('0')));

    const db::ConnectTarget target = TestDb::targetOf(m_db);
    QStringList common;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (target.backend == db::Backend::PostgreSQL) {
        common << QStringLiteral("--db")
               << QStringLiteral("pg://%1:%2/%3")
                      .arg(target.host.isEmpty() ? QStringLiteral("127.0.0.1") : target.host)
                      .arg(target.port > 0 ? target.port : 5432)
                      .arg(target.database)
               << QStringLiteral("--user") << target.userName;
        env.insert(QStringLiteral("PGPASSWORD"), target.password);
    } else {
        common << QStringLiteral("--db") << target.database;
    }
    // Batch 0, as the thread case uses.
    common << QStringLiteral("--batch") << QStringLiteral("0");

    const QString dirs[] = {QDir(m_logs.path()).filePath(QStringLiteral("p1")),
                            QDir(m_logs.path()).filePath(QStringLiteral("p2"))};
    QProcess procs[2];
    for (int i = 0; i < 2; ++i) {
        // The environment carries PGPASSWORD to each child.
        procs[i].setProcessEnvironment(env);
        procs[i].start(program, common + QStringList{QStringLiteral("--log-dir"), dirs[i]});
    }
    for (QProcess &p : procs) {
        QVERIFY(p.waitForFinished(120000));
        // A crash or a non-zero exit fails the case with the process's stderr as the text.
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                 p.readAllStandardError().constData());
    }
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SM010MS WHERE STATUS = 'S'")), total);
    // The processes log under today's date of the real clock.
    QList<qint64> logged;
    QByteArray all;
    for (const QString &dir : dirs) {
        // Every sms-*.log is read, since the day in the name comes from the real clock and may
        // change during the run.
        for (const QString &name : QDir(dir).entryList({QStringLiteral("sms-*.log")}, QDir::Files)) {
            QFile f(QDir(dir).filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            all += bytes;
            logged += loggedNumbers(QString::fromUtf8(bytes).split(QLatin1Char('\n'),
                                                                   Qt::SkipEmptyParts));
        }
    }
    QCOMPARE(logged.size(), total);
    QCOMPARE(QSet<qint64>(logged.begin(), logged.end()).size(), total);
    // The raw bytes of all logs are checked too: the first number appears only masked.
    QVERIFY(!all.contains("010-2000-0001"));
    QVERIFY(all.contains("010-****-0001"));
}

QTEST_MAIN(TestMessaging)
#include "tst_messaging.moc"
