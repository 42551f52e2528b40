// Settling one team from two workstations, and a workstation that dies while it settles, each
// cashier a process of its own (settlement_payworker) doing what the settlement screen and the
// payment dialog do: list the team, take the in-settlement marks, approve a card at the
// terminal stand-in, save the payment, remove the marks.
//
// Two cashiers, one team: both start at once on the same unpaid four-player team and each
// tries to pay it whole. Exactly one bill results; the other cashier is told so (at the marks
// or at the save); never two bills, never tenders above the bill.
//
// A cashier killed (SIGKILL) at a random moment of a card-and-cash settlement: the bill is there
// whole or not at all; every approval the terminal gave is in the card table or offered by
// that workstation's card journal for recovery; the dead workstation's marks can be removed
// from a shell (golf-admin call PR_HAI030_06 "2" as that workstation), and then another
// cashier settles the team once.
//
// Rounds: GOLF_RACE_ROUNDS (default 200) and GOLF_KILL_ROUNDS (default 50); GOLF_RACE_SEED
// fixes the kill moments.

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

#include "../cardgateway/StandInFixture.h"
#include "cardgateway/CardGateway.h"
#include "core/Db.h"
#include "server/Server.h"
#include "support/TestDb.h"

#ifndef PAYWORKER_PATH
#error "PAYWORKER_PATH must name the worker"
#endif

namespace {

const QString kDay = QStringLiteral("20261214");
const QStringList kLockers{QStringLiteral("201"), QStringLiteral("202"), QStringLiteral("203"),
                           QStringLiteral("204")};
const QString kBillKey = QStringLiteral("2011D");  // the searched visit's key of the tenders
constexpr qint64 kGreen = 150000;
constexpr qint64 kCart = 25000;
constexpr qint64 kDue = 4 * (kGreen + kCart);

int envRounds(const char *name, int fallback)
{
    const int n = qEnvironmentVariableIntValue(name);
    return n > 0 ? n : fallback;
}

// A workstation: employee, address and program folder (the card journal lives there).
struct Station
{
    QString emp;
    QString ip;
    QString folder;
};

struct Outcome
{
    int exitCode = -1;
    QStringList lines;  // standard output
    QString errors;     // standard error
    bool crashed = false;
    QString last() const { return lines.isEmpty() ? QString() : lines.last(); }
    bool done() const { return exitCode == 0 && lines.contains(QStringLiteral("DONE")); }
    bool refused() const
    {
        return exitCode == 2 && !lines.isEmpty() &&
               lines.last().startsWith(QLatin1String("REFUSED"));
    }
    QString text() const
    {
        return QStringLiteral("%1: %2%3")
            .arg(crashed ? QStringLiteral("killed") : QStringLiteral("exit %1").arg(exitCode))
            .arg(lines.join(QStringLiteral(" | ")),
                 errors.isEmpty() ? QString() : QStringLiteral("\n    stderr: ") + errors);
    }
};

}  // namespace

class TestSettlementRace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void twoCashiersOneTeam_data();
    void twoCashiersOneTeam();
    void cashierKilledMidSettlement();

private:
    // The database as the workers and golf-admin name it.
    QString targetText() const;
    Station station(const QString &emp, const QString &ip, const QString &name);
    void startWorker(QProcess &p, const Station &s, qint64 card, bool pauseAfterList = false);
    // Waits for the worker to end; `said`: what was read from it before.
    static Outcome finish(QProcess &p, const QStringList &said = {});
    // Reads the worker's lines into *said until it has said `word`; false when it ended first.
    static bool waitFor(QProcess &p, const QByteArray &word, QStringList *said);
    Outcome runWorker(const Station &s, qint64 card);
    // golf-admin call as the workstation; its exit code, output appended to *out.
    int adminCall(const Station &s, const QStringList &args, QString *out);

    void seedTeam();
    void resetTeam();
    QString one(const QString &sql, const QHash<QString, QString> &p = {})
    {
        return m_db.scalar(sql, p).trimmed();
    }
    QString teamIn() const { return QStringLiteral("('201', '202', '203', '204')"); }
    // What is wrong with the team's bill: "" when there is none at all (paidExpected false) or
    // one whole, balanced bill (paidExpected true); any state between is a fault either way.
    QString billFault(bool paidExpected);
    // Every approval the terminal booked since `bookLine` is in the card table or offered for
    // recovery by the journal of one of `stations`; the card tenders use approvals that exist.
    // *journalOnly counts the approvals found only in a journal.
    QString approvalFault(const QList<Station> &stations, int bookLine, int *journalOnly = nullptr);
    QStringList bookLines() const;

    db::Database m_db{QStringLiteral("race")};
    db::ConnectTarget m_target;
    QTemporaryDir m_dir;
    std::unique_ptr<standin::Terminal> m_terminal;
    int m_stations = 0;
};

void TestSettlementRace::initTestCase()
{
    server::registerServer();
    QString error;
    QVERIFY2(TestDb::openWithSchema(m_db, &error), qPrintable(error));
    m_target = TestDb::targetOf(m_db);
    QVERIFY(m_dir.isValid());
    const QString ini = m_dir.filePath(QStringLiteral("KSCAT.ini"));
    standin::writeSettings(ini,
                           {{QStringLiteral("ApprovalDateTime"), QStringLiteral("20261214140510")},
                            {QStringLiteral("StateFile"), m_dir.filePath(QStringLiteral("book"))}});
    m_terminal = std::make_unique<standin::Terminal>(ini);
    QVERIFY2(m_terminal->start(), "the terminal stand-in did not start");
    for (const char *emp : {"2001", "2002", "2003"})
        m_db.exec(QStringLiteral("INSERT INTO ZA010MS (EMP_NO, EMP_NAME) VALUES (:E, :N)"),
                  {{QStringLiteral("E"), QLatin1String(emp)},
                   {QStringLiteral("N"), QStringLiteral("수납") + QLatin1String(emp)}});
    seedTeam();
}

void TestSettlementRace::cleanupTestCase()
{
    m_terminal.reset();
    m_db.close();
}

QString TestSettlementRace::targetText() const
{
    if (m_target.backend == db::Backend::SQLite) return m_target.database;
    return QStringLiteral("pg://%1:%2/%3")
        .arg(m_target.host)
        .arg(m_target.port)
        .arg(m_target.database);
}

Station TestSettlementRace::station(const QString &emp, const QString &ip, const QString &name)
{
    Station s{emp, ip, m_dir.filePath(QStringLiteral("%1-%2").arg(name).arg(++m_stations))};
    QDir().mkpath(s.folder);
    standin::copyFile(standin::modulePath(),
                      s.folder + QLatin1Char('/') + CardGateway::clientModule());
    return s;
}

void TestSettlementRace::startWorker(QProcess &p, const Station &s, qint64 card,
                                     bool pauseAfterList)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), m_target.password);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    QStringList args{QStringLiteral("--db"),      targetText(),
                     QStringLiteral("--emp"),     s.emp,
                     QStringLiteral("--ip"),      s.ip,
                     QStringLiteral("--folder"),  s.folder,
                     QStringLiteral("--date"),    kDay,
                     QStringLiteral("--lockers"), kLockers.join(QLatin1Char(','))};
    if (!m_target.userName.isEmpty()) args << QStringLiteral("--user") << m_target.userName;
    if (card > 0) args << QStringLiteral("--card") << QString::number(card);
    if (pauseAfterList) args << QStringLiteral("--pause-after-list");
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QStringLiteral(PAYWORKER_PATH), args);
}

Outcome TestSettlementRace::finish(QProcess &p, const QStringList &said)
{
    Outcome o;
    o.lines = said;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    for (const QByteArray &l : p.readAllStandardOutput().split('\n')) {
        if (!l.trimmed().isEmpty()) o.lines << QString::fromUtf8(l.trimmed());
    }
    o.crashed = p.exitStatus() != QProcess::NormalExit;
    o.errors = QString::fromUtf8(p.readAllStandardError()).trimmed();
    o.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return o;
}

bool TestSettlementRace::waitFor(QProcess &p, const QByteArray &word, QStringList *said)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        while (p.canReadLine()) {
            const QByteArray line = p.readLine().trimmed();
            *said << QString::fromUtf8(line);
            if (line.startsWith(word)) return true;
        }
        if (p.state() == QProcess::NotRunning || clock.elapsed() > 30000) return false;
        p.waitForReadyRead(100);
    }
}

Outcome TestSettlementRace::runWorker(const Station &s, qint64 card)
{
    QProcess p;
    startWorker(p, s, card);
    return finish(p);
}

int TestSettlementRace::adminCall(const Station &s, const QStringList &args, QString *out)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), m_target.password);
    p.setProcessEnvironment(env);
    QStringList all{QStringLiteral("call"),
                    QStringLiteral("--db"),
                    targetText(),
                    QStringLiteral("--emp"),
                    s.emp,
                    QStringLiteral("--ip"),
                    s.ip};
    if (!m_target.userName.isEmpty()) all << QStringLiteral("--user") << m_target.userName;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(qEnvironmentVariable("GOLF_BIN_DIR") + QStringLiteral("/golf-admin"), all + args);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    *out += QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void TestSettlementRace::seedTeam()
{
    // One team at 09:00 on IN, four players each paying for themselves, unpaid: green fee with
    // its taxes and a cart fee each, both to be settled at the desk ('D').
    const QHash<QString, QString> day{{QStringLiteral("D"), kDay}};
    int seq = 0;
    for (const QString &locker : kLockers) {
        QHash<QString, QString> p = day;
        p.insert(QStringLiteral("L"), locker);
        p.insert(QStringLiteral("S"), QString::number(++seq));
        p.insert(QStringLiteral("N"), QStringLiteral("손님") + locker);
        m_db.exec(QStringLiteral(
                      "INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, COME_COURSE, "
                      "COME_TIME, COME_SEQ, COME_NAME, MEMBER_NO, JIBUL_LOCKER_NO, "
                      "JIBUL_LOCKER_SEQ, CHARGE_GUBUN, EVENT_NO, RSV_NO, PAY_YN, REMARKS) VALUES "
                      "(:D, :L, 1, 'IC', '0900', :S, :N, '', :L, 1, '00', '', 'R20', 'N', '')"),
                  p);
        p.remove(QStringLiteral("N"));
        p.remove(QStringLiteral("S"));
        p.insert(QStringLiteral("G"), QString::number(kGreen));
        p.insert(QStringLiteral("C"), QString::number(kCart));
        m_db.exec(
            QStringLiteral(
                "INSERT INTO HA020MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SEQ_NO, MENU_GUBUN, "
                "MENU_CODE, SALE_QTY, SALE_AMT, PREPAY_GUBUN, NET_AMT, VAT_AMT, EXCISE_AMT, "
                "EDU_AMT, "
                "VILLAGE_AMT, SPORTS_AMT) VALUES "
                "(:D, :L, 1, 1, '21', 'G', 1, :G, 'D', 100000, 10000, 21120, 6330, 6330, 2000), "
                "(:D, :L, 1, 2, '22', 'C', 1, :C, 'D', 0, 0, 0, 0, 0, 0)"),
            p);
    }
}

void TestSettlementRace::resetTeam()
{
    for (const char *table : {"HA070MS", "HA071MS", "HA050MS", "IA020MS", "IA030MS", "IA030DT",
                              "HA100MS", "HA101MS", "HA090MS"})
        m_db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    m_db.exec(QStringLiteral("UPDATE HA010MS SET PAY_YN = 'N'"));
    m_db.exec(QStringLiteral("UPDATE HA020MS SET PREPAY_GUBUN = 'D'"));
}

QString TestSettlementRace::billFault(bool paidExpected)
{
    const QString team = teamIn();
    const int lines = one("SELECT COUNT(*) FROM HA070MS WHERE LOCKER_NO IN " + team).toInt();
    const int bills = one("SELECT COUNT(DISTINCT PAY_NO) FROM HA070MS").toInt();
    const qint64 paid =
        one("SELECT COALESCE(SUM(PAY_TOT_AMT), 0) FROM HA070MS WHERE PAY_YN = 'Y'").toLongLong();
    const int tenderLines = one("SELECT COUNT(*) FROM HA050MS").toInt();
    const qint64 tendered = one("SELECT COALESCE(SUM(PAY_AMT), 0) FROM HA050MS").toLongLong();
    const int mirrors = one("SELECT COUNT(*) FROM IA020MS").toInt();
    const int mirrored = one("SELECT COUNT(*) FROM IA020MS M JOIN HA050MS T ON T.SALE_DATE = "
                             "M.SALE_DATE AND M.BILL_NO = :K AND T.LOCKER_NO = '201' AND "
                             "T.SEQ_NO = M.PAY_SEQ AND T.PAY_AMT = M.SALE_AMT AND T.PAY_CODE = "
                             "M.PAY_CODE",
                             {{QStringLiteral("K"), kBillKey}})
                             .toInt();
    const int paidVisits = one("SELECT COUNT(*) FROM HA010MS WHERE PAY_YN = 'Y'").toInt();
    const int items = one("SELECT COUNT(*) FROM HA100MS").toInt();
    const QString state = QStringLiteral(
                              "lines %1 in %2 bill(s), paid %3, tender lines %4 = %5, "
                              "mirrors %6 (%7 matching), paid visits %8, items %9")
                              .arg(lines)
                              .arg(bills)
                              .arg(paid)
                              .arg(tenderLines)
                              .arg(tendered)
                              .arg(mirrors)
                              .arg(mirrored)
                              .arg(paidVisits)
                              .arg(items);
    if (lines == 0) {
        if (tenderLines || mirrors || paidVisits || items)
            return QStringLiteral("no bill, but: ") + state;
        return paidExpected ? QStringLiteral("no bill: ") + state : QString();
    }
    if (lines != kLockers.size() || bills != 1 || paid != kDue || tendered != kDue ||
        mirrors != tenderLines || mirrored != tenderLines || paidVisits != 1 || items == 0)
        return QStringLiteral("bill not whole: ") + state;
    return paidExpected ? QString() : QStringLiteral("a bill nobody should have saved: ") + state;
}

QStringList TestSettlementRace::bookLines() const
{
    QFile f(m_dir.filePath(QStringLiteral("book")));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QStringList out;
    for (const QByteArray &l : f.readAll().split('\n')) {
        if (!l.trimmed().isEmpty()) out << QString::fromUtf8(l.trimmed());
    }
    return out;
}

QString TestSettlementRace::approvalFault(const QList<Station> &stations, int bookLine,
                                          int *journalOnly)
{
    // The terminal's book: "A|kind|no|yymmdd|amount", "C|kind|no|yymmdd".
    QHash<QString, qint64> approved;
    const QStringList book = bookLines();
    for (const QString &line : book.mid(bookLine)) {
        const QStringList p = line.split(QLatin1Char('|'));
        if (p.value(0) == QLatin1String("A"))
            approved.insert(p.value(2), p.value(4).toLongLong());
        else if (p.value(0) == QLatin1String("C"))
            approved.remove(p.value(2));
    }
    QHash<QString, qint64> rows;
    db::Query q(m_db);
    q.setSql(
        QStringLiteral("SELECT AGREE_NO, SALE_AMT FROM IA030MS WHERE BILL_NO = :K AND "
                       "SALE_YN = 'Y' AND AGREE_YN = 'Y'"));
    q.bind(QStringLiteral("K"), kBillKey);
    q.open();
    while (q.next()) rows.insert(q.value(0).trimmed(), q.value(1).toLongLong());
    q.close();
    QList<CardJournal::Entry> open;
    for (const Station &s : stations)
        open += UnfinishedCardTransactions(s.folder + QLatin1Char('/'), &m_db, kBillKey);
    QStringList faults;
    for (auto it = approved.cbegin(); it != approved.cend(); ++it) {
        if (rows.contains(it.key())) continue;
        // Offered for recovery: by its number once the answer was in, else as an exchange
        // without an answer for that amount.
        const bool offered =
            std::any_of(open.cbegin(), open.cend(), [&](const CardJournal::Entry &e) {
                return e.approve && (e.agreeNo.trimmed() == it.key() ||
                                     (e.agreeNo.trimmed().isEmpty() && e.amount == it.value()));
            });
        if (!offered)
            faults << QStringLiteral("approval %1 (%2 won) neither recorded nor offered")
                          .arg(it.key())
                          .arg(it.value());
        else if (journalOnly)
            ++*journalOnly;
    }
    // The card tenders use approvals that are there, each once.
    const int cardTenders = one("SELECT COUNT(*) FROM HA050MS WHERE PAY_CODE = '120'").toInt();
    if (cardTenders > rows.size())
        faults << QStringLiteral("%1 card tender line(s) for %2 approval(s)")
                      .arg(cardTenders)
                      .arg(rows.size());
    const int unmatched = one("SELECT COUNT(*) FROM HA050MS T WHERE T.PAY_CODE = '120' AND NOT "
                              "EXISTS (SELECT 1 FROM IA030MS A WHERE A.BILL_NO = :K AND "
                              "A.SALE_AMT = T.PAY_AMT AND A.SALE_YN = 'Y')",
                              {{QStringLiteral("K"), kBillKey}})
                              .toInt();
    if (unmatched > 0)
        faults << QStringLiteral("%1 card tender line(s) without an approval").arg(unmatched);
    return faults.join(QStringLiteral("; "));
}

// --- Two cashiers, one team

void TestSettlementRace::twoCashiersOneTeam_data()
{
    QTest::addColumn<qint64>("cardA");
    QTest::addColumn<qint64>("cardB");
    QTest::addColumn<bool>("staleList");  // B listed the team, then went on once A was done
    QTest::addColumn<int>("share");       // percent of the rounds

    // Cash against cash is the bulk; a card on one side leaves an approval when that side
    // loses, which may stay unused but never becomes a second bill or an extra tender. With a
    // stale list B gets the marks (A has let go of them) and only the save can tell it.
    QTest::newRow("cash against cash") << qint64(0) << qint64(0) << false << 70;
    QTest::newRow("card and cash against cash") << qint64(30000) << qint64(0) << false << 20;
    QTest::newRow("stale list, card") << qint64(0) << qint64(30000) << true << 10;
}

void TestSettlementRace::twoCashiersOneTeam()
{
    QFETCH(qint64, cardA);
    QFETCH(qint64, cardB);
    QFETCH(bool, staleList);
    QFETCH(int, share);
    const int rounds = qMax(1, envRounds("GOLF_RACE_ROUNDS", 200) * share / 100);
    QElapsedTimer clock;
    clock.start();
    int wonByA = 0;
    int refusedAtMarks = 0;
    QMap<QString, int> told;  // what the losing cashier was told
    for (int round = 1; round <= rounds; ++round) {
        resetTeam();
        const Station a =
            station(QStringLiteral("2001"), QStringLiteral("10.0.0.11"), QStringLiteral("a"));
        const Station b =
            station(QStringLiteral("2002"), QStringLiteral("10.0.0.12"), QStringLiteral("b"));
        const int bookLine = bookLines().size();
        QProcess pa;
        QProcess pb;
        Outcome oa;
        Outcome ob;
        if (staleList) {
            startWorker(pb, b, cardB, true);
            QStringList saidB;
            if (!waitFor(pb, "LISTED", &saidB)) QFAIL(qPrintable(finish(pb, saidB).text()));
            startWorker(pa, a, cardA);
            oa = finish(pa);
            pb.write("go\n");
            pb.waitForBytesWritten(5000);
            pb.closeWriteChannel();
            ob = finish(pb, saidB);
        } else {
            startWorker(pa, a, cardA);
            startWorker(pb, b, cardB);
            oa = finish(pa);
            ob = finish(pb);
        }
        const QString said =
            QStringLiteral("round %1\n  A %2\n  B %3").arg(round).arg(oa.text(), ob.text());
        QVERIFY2((oa.done() && ob.refused()) || (ob.done() && oa.refused()), qPrintable(said));
        if (staleList)
            QVERIFY2(oa.done() && ob.lines.contains(QStringLiteral("MARKED")), qPrintable(said));
        const QString fault = billFault(true);
        QVERIFY2(fault.isEmpty(), qPrintable(fault + QLatin1Char('\n') + said));
        // Both let go of the team.
        QVERIFY2(one("SELECT COUNT(*) FROM HA090MS") == QLatin1String("0"), qPrintable(said));
        // A card approved by either side is in the card table (used by the bill, or unused
        // when its side lost) or offered by that side's journal.
        const QString cards = approvalFault({a, b}, bookLine);
        QVERIFY2(cards.isEmpty(), qPrintable(cards + QLatin1Char('\n') + said));
        if (oa.done()) ++wonByA;
        const Outcome &loser = oa.done() ? ob : oa;
        if (!loser.lines.contains(QStringLiteral("MARKED"))) ++refusedAtMarks;
        QString message = loser.last().section(u' ', 1);
        ++told[message.replace(QRegularExpression(QStringLiteral("[0-9]+")), QStringLiteral("#"))];
    }
    QStringList messages;
    for (auto it = told.cbegin(); it != told.cend(); ++it)
        messages << QStringLiteral("%1 x \"%2\"").arg(it.value()).arg(it.key());
    qInfo(
        "%s: %d rounds in %.1f s; A won %d, the loser was refused at the marks %d times, "
        "after them %d times: %s",
        QTest::currentDataTag(), rounds, clock.elapsed() / 1000.0, wonByA, refusedAtMarks,
        rounds - refusedAtMarks, qPrintable(messages.join(QStringLiteral("; "))));
}

// --- A cashier killed mid-settlement

void TestSettlementRace::cashierKilledMidSettlement()
{
    const int rounds = envRounds("GOLF_KILL_ROUNDS", 50);
    const quint32 seed = qEnvironmentVariableIsSet("GOLF_RACE_SEED")
                             ? quint32(qEnvironmentVariableIntValue("GOLF_RACE_SEED"))
                             : QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    constexpr qint64 kCard = 30000;

    // When each step comes in one whole settlement here: the kills are spread over it.
    resetTeam();
    QHash<QString, qint64> at;  // step -> ms after the start
    QElapsedTimer clock;
    {
        QProcess p;
        startWorker(p,
                    station(QStringLiteral("2001"), QStringLiteral("10.0.0.21"),
                            QStringLiteral("calibrate")),
                    kCard);
        clock.start();
        for (;;) {
            if (p.canReadLine()) {
                at.insert(QString::fromUtf8(p.readLine().trimmed().split(' ').value(0)),
                          clock.elapsed());
                continue;
            }
            if (p.state() == QProcess::NotRunning || clock.elapsed() > 60000) break;
            p.waitForReadyRead(20);
        }
        p.waitForFinished();
        if (!at.contains(QStringLiteral("DONE")) || !at.contains(QStringLiteral("CARD")))
            QFAIL(qPrintable(finish(p, {QStringLiteral("steps seen: ") +
                                        QStringList(at.keyBegin(), at.keyEnd()).join(u' ')})
                                 .text()));
        QCOMPARE(billFault(true), QString());
    }
    const qint64 span = at.value(QStringLiteral("DONE"));
    const qint64 marked = at.value(QStringLiteral("MARKED"));
    const qint64 carded = at.value(QStringLiteral("CARD"));
    clock.restart();
    QHash<QString, int> lastSaid;
    QString shellFault;
    int shellFaults = 0;
    int journalOnly = 0;  // approvals the card table did not have, offered by the journal
    int unusedCards = 0;  // valid approvals left without a card tender line
    for (int round = 1; round <= rounds; ++round) {
        resetTeam();
        const Station dead =
            station(QStringLiteral("2001"), QStringLiteral("10.0.0.21"), QStringLiteral("dead"));
        const int bookLine = bookLines().size();
        // A third of the kills come at any moment from the start, a third at a moment after
        // the worker said MARKED, a third after CARD (in microseconds: the save is short).
        static const char *const anchors[] = {nullptr, "MARKED", "CARD"};
        const char *anchor = anchors[round % 3];
        const qint64 windowUs = 1000 * (span - (anchor == nullptr ? 0
                                                : round % 3 == 1  ? marked
                                                                  : carded));
        const qint64 delayUs = qint64(random.bounded(quint32(qMax<qint64>(windowUs, 1000))));
        QProcess p;
        startWorker(p, dead, kCard);
        QVERIFY(p.waitForStarted());
        QStringList before;
        if (anchor) waitFor(p, anchor, &before);
        QThread::usleep(delayUs);
        p.kill();  // SIGKILL: no rollback, no clean close, no marks removed
        const Outcome killed = finish(p, before);
        const QString said =
            QStringLiteral("round %1 (seed %2), killed %3 us after %4: %5")
                .arg(round)
                .arg(seed)
                .arg(delayUs)
                .arg(anchor ? QLatin1String(anchor) : QLatin1String("the start"), killed.text());
        ++lastSaid[killed.lines.isEmpty() ? QStringLiteral("(nothing)")
                                          : killed.last().section(u' ', 0, 0)];

        // All or nothing, and no approval lost.
        const bool billed = one("SELECT COUNT(*) FROM HA070MS") != QLatin1String("0");
        const QString fault = billFault(billed);
        QVERIFY2(fault.isEmpty(), qPrintable(fault + QLatin1Char('\n') + said));
        const QString cards = approvalFault({dead}, bookLine, &journalOnly);
        QVERIFY2(cards.isEmpty(), qPrintable(cards + QLatin1Char('\n') + said));

        if (one("SELECT COUNT(*) FROM IA030MS") !=
            one("SELECT COUNT(*) FROM HA050MS WHERE PAY_CODE = '120'"))
            ++unusedCards;

        // The day goes on: the dead workstation's marks removed from a shell...
        QString out;
        for (const QString &locker : kLockers) {
            const int code =
                adminCall(dead,
                          {QStringLiteral("PR_HAI030_06"), QStringLiteral("ASALE_DATE=") + kDay,
                           QStringLiteral("ALOCKER_NO=") + locker, QStringLiteral("ALOCKER_SEQ=1"),
                           QStringLiteral("AEDITSTATUS=2")},
                          &out);
            QVERIFY2(code == 0, qPrintable(out + QLatin1Char('\n') + said));
        }
        const QString left = one("SELECT COUNT(*) FROM HA090MS");
        if (left != QLatin1String("0")) {
            // Noted, and the marks taken away by hand so that the rest of the round still
            // tells what it can; the test fails at the end.
            if (shellFault.isEmpty())
                shellFault = QStringLiteral(
                                 "%1 mark(s) of the dead workstation left after golf-admin "
                                 "call PR_HAI030_06 AEDITSTATUS=2 as that workstation "
                                 "(first in round %2)")
                                 .arg(left)
                                 .arg(round);
            ++shellFaults;
            m_db.exec(QStringLiteral("DELETE FROM HA090MS WHERE U_IP = :IP"),
                      {{QStringLiteral("IP"), dead.ip}});
        }

        // ... and another cashier settles the team, unless the dead one's save had committed.
        const Outcome next = runWorker(
            station(QStringLiteral("2002"), QStringLiteral("10.0.0.22"), QStringLiteral("next")),
            0);
        QVERIFY2(billed ? next.refused() : next.done(),
                 qPrintable(next.text() + QLatin1Char('\n') + said));
        const QString after = billFault(true);
        QVERIFY2(after.isEmpty(), qPrintable(after + QLatin1Char('\n') + said));
        QCOMPARE(one("SELECT COUNT(*) FROM HA090MS"), QStringLiteral("0"));
    }
    QStringList spread;
    for (auto it = lastSaid.cbegin(); it != lastSaid.cend(); ++it)
        spread << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    spread.sort();
    qInfo(
        "%d kills in %.1f s (one settlement: marked at %lld ms, card %lld, saving %lld, done "
        "%lld; seed %u); last word before the kill: %s; approvals offered by the journal "
        "only: %d, approvals left unused: %d",
        rounds, clock.elapsed() / 1000.0, marked, at.value(QStringLiteral("CARD")),
        at.value(QStringLiteral("SAVING")), span, seed, qPrintable(spread.join(u',')), journalOnly,
        unusedCards);
    QVERIFY2(shellFaults == 0, qPrintable(QStringLiteral("%1; so in %2 of %3 rounds")
                                              .arg(shellFault)
                                              .arg(shellFaults)
                                              .arg(rounds)));
}

QTEST_GUILESS_MAIN(TestSettlementRace)
#include "tst_settlementrace.moc"
