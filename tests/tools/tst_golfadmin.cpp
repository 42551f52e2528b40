/*
 * Runs the golf-admin program found in GOLF_BIN_DIR as a child process against one fresh database,
 * which initTestCase builds with the program's own "init" and "seed-demo" commands. Each test
 * checks the exit code, the printed text and what the database holds afterwards. admin() starts
 * one command and collects its code and both output streams, and dbArgs() turns the shared target
 * into connection arguments. m_db is a second connection to the same database, used to read
 * results and to prepare rows. Qt Test runs the slots in declaration order, so checkDemoDays sees
 * the demo day before later tests write on it.
 */
#include "core/Db.h"
#include "support/TestDb.h"

#include <QProcess>
#include <QtTest>

// golf-admin from a shell: the day check of every demo day, listing the procedures and calling
// one as an employee at a workstation, with its refusals.

namespace {

// Result of one command. code stays -1 when the program did not finish in time or did not exit
// normally, so no expected code can match it.
struct Run
{
    int code = -1;
    QString out;
    QString err;
};

} // namespace

class TestGolfAdmin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_db.close(); }
    // First: the other tests write on the demo day.
    void checkDemoDays_data();
    void checkDemoDays();
    void procedures();
    void callPrintsOutputs();
    void callRefusals_data();
    void callRefusals();
    void setting_data();
    void setting();
    void cancellationFromAnotherWorkstation_data();
    void cancellationFromAnotherWorkstation();

private:
    Run admin(const QStringList &args);
    QStringList dbArgs() const;
    db::Database m_db{QStringLiteral("golfadmin")};
    // The target shared by every command and by m_db, set once in initTestCase.
    db::ConnectTarget m_target;
};

Run TestGolfAdmin::admin(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password goes through the environment, because dbArgs puts only the host, port, database
    // and user on the command line.
    env.insert(QStringLiteral("PGPASSWORD"), m_target.password);
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("GOLF_BIN_DIR") + QStringLiteral("/golf-admin"), args);
    Run r;
    // Waits two minutes at most; on a timeout the result keeps code -1 and empty output.
    if (!p.waitForFinished(120000))
        return r;
    // A crash is reported as -1 instead of whatever exitCode() would hold then.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QStringList TestGolfAdmin::dbArgs() const
{
    if (m_target.backend == db::Backend::SQLite)
        return {QStringLiteral("--db"), m_target.database};
    return {QStringLiteral("--db"),
            QStringLiteral("pg://%1:%2/%3").arg(m_target.host).arg(m_target.port).arg(
                m_target.database),
            QStringLiteral("--user"), m_target.userName};
}

void TestGolfAdmin::initTestCase()
{
    QString error;
    // On PostgreSQL without a configured server, freshTarget ends the program with code 77.
    // Otherwise error stays empty unless the admin connection failed.
    m_target = TestDb::freshTarget(&error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The schema comes from golf-admin's own init command, not from TestDb::openWithSchema.
    const Run created = admin(QStringList{QStringLiteral("init")} + dbArgs());
    QVERIFY2(created.code == 0, qPrintable(created.err));
    // The seeded demo day 20261214 is the date that the later calls and checks use.
    const Run seeded = admin(QStringList{QStringLiteral("seed-demo")} + dbArgs()
                             + QStringList{QStringLiteral("--date"), QStringLiteral("20261214")});
    QVERIFY2(seeded.code == 0, qPrintable(seeded.err));
    // Opened only after seeding, as the reading connection for the rows the commands wrote.
    m_db.setTarget(m_target);
    QVERIFY2(m_db.open(&error), qPrintable(error));
}

// The demo club as seeded: every day checks consistent but the one kept faulty, whose findings
// come with the count of each kind; the kinds the check knows are listed without a database.
void TestGolfAdmin::checkDemoDays_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("says");
    // Builds the --date pair that is appended after the check command and its connection
    // arguments.
    const auto day = [](const char *ymd) {
        return QStringList{QStringLiteral("--date"), QString::fromLatin1(ymd)};
    };
    // Each expected string need only appear somewhere in the output. These are tab-separated
    // finding lines giving kind and key, plus a closing summary of 14 findings of 14 kinds, one
    // each. The expected exit code is 3.
    QTest::newRow("the faulty day")
        << day("20261209") << 3
        << QStringList{"bill-unbalanced\tD1\t", "stray-mirror\t4071D/1\t",
                       "charges-not-taken\t402-1\t", "bill-key-clash\t4011\t",
                       "2026-12-09: 14 finding(s) (bill-unbalanced 1, card-mismatch 1, "
                       "cash-receipt-over 1, mark-left 1, paid-without-line 1, "
                       "prepaid-without-line 1, tender-without-mirror 1, stray-mirror 1, "
                       "register-empty 1, line-arithmetic 1, charges-not-taken 1, "
                       "card-cancel-unpaired 1, receipt-items 1, bill-key-clash 1)"};
    // A day without findings exits 0 and prints its date in ISO form followed by "consistent".
    QTest::newRow("the closed day") << day("20261210") << 0
                                    << QStringList{"2026-12-10: consistent"};
    QTest::newRow("the day before") << day("20261213") << 0
                                    << QStringList{"2026-12-13: consistent"};
    QTest::newRow("the demo day") << day("20261214") << 0
                                  << QStringList{"2026-12-14: consistent"};
    QTest::newRow("a booked day") << day("20261220") << 0
                                  << QStringList{"2026-12-20: consistent"};
    // This row carries no date, so checkDemoDays leaves out dbArgs. Each kind is matched together
    // with its newline, so it must end a line.
    QTest::newRow("the kinds") << QStringList{QStringLiteral("--kinds")} << 0
                               << QStringList{"bill-unbalanced\n", "tender-without-mirror\n",
                                              "prepaid-kinds\n", "bill-key-clash\n"};
}

void TestGolfAdmin::checkDemoDays()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QStringList, says);
    const bool kinds = args.contains(QStringLiteral("--kinds"));
    // For the demo day this runs check, then --db with the target, then --date 20261214.
    const Run r = admin(QStringList{QStringLiteral("check")} + (kinds ? QStringList{} : dbArgs())
                        + args);
    // The message carries both streams, so a wrong code shows its reason.
    QVERIFY2(r.code == code, qPrintable(r.out + r.err));
    for (const QString &s : says)
        QVERIFY2(r.out.contains(s), qPrintable(r.out));
}

void TestGolfAdmin::procedures()
{
    // Listing the procedures needs no database, so no dbArgs are passed.
    const Run r = admin({QStringLiteral("procedures")});
    QCOMPARE(r.code, 0);
    const QStringList lines = r.out.split(QLatin1Char('\n'));
    // The header must match a whole line, including its mode in parentheses.
    const qsizetype at = lines.indexOf(QStringLiteral("PR_HZI010_01 (read-only)"));
    QVERIFY2(at >= 0, qPrintable(r.out));
    // The lines after the header list the parameters in order, one per line, inputs marked "in"
    // and outputs "out"; at + 8 pins ARETURN_CHARGE_GUBUN as the eighth. lines.value returns an
    // empty string past the end, so a short listing fails the compare instead of crashing.
    QCOMPARE(lines.value(at + 1), QStringLiteral("  in  ASALE_DATE"));
    QCOMPARE(lines.value(at + 8), QStringLiteral("  out ARETURN_CHARGE_GUBUN"));
    QVERIFY(r.out.contains(QStringLiteral("PR_HZI010_03 (commits at once)")));
}

void TestGolfAdmin::callPrintsOutputs()
{
    const Run r = admin(QStringList{QStringLiteral("call")} + dbArgs()
                        + QStringList{QStringLiteral("--emp"), QStringLiteral("1001"),
                                      QStringLiteral("--ip"), QStringLiteral("10.0.0.9"),
                                      QStringLiteral("PR_HZI010_01"),
                                      QStringLiteral("ASALE_DATE=20261214"),
                                      QStringLiteral("ACHARGE_GUBUN=99"),
                                      QStringLiteral("AROUND_GUBUN=A2"),
                                      QStringLiteral("ACOME_COURSE=IC"),
                                      QStringLiteral("ACOME_TIME=0800")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QStringList lines = r.out.trimmed().split(QLatin1Char('\n'));
    // Expects twelve output lines, each NAME=VALUE, beginning with ARETURN_CHARGE_GUBUN.
    QCOMPARE(lines.size(), 12);
    QVERIFY(lines.first().startsWith(QLatin1String("ARETURN_CHARGE_GUBUN=")));
    const QString fee = lines.filter(QRegularExpression(QStringLiteral("^AGREEN_FEE="))).value(0);
    // mid(11) skips "AGREEN_FEE=", which is 11 characters long. A missing line gives an empty
    // string and therefore 0, which fails the check.
    QVERIFY2(fee.mid(11).toLongLong() > 0, qPrintable(r.out));

    // A write: the card row carries the employee and the workstation of the call.
    const Run w = admin(QStringList{QStringLiteral("call")} + dbArgs()
                        + QStringList{QStringLiteral("--emp"), QStringLiteral("1001"),
                                      QStringLiteral("--ip"), QStringLiteral("10.0.0.9"),
                                      QStringLiteral("PR_HZI010_03"),
                                      QStringLiteral("ASALE_DATE=20261214"),
                                      QStringLiteral("AUPJANG_CODE=2001"),
                                      QStringLiteral("APOS_NO=01"), QStringLiteral("ABILL_NO=7771D"),
                                      QStringLiteral("ASALE_AMT=10000"),
                                      QStringLiteral("AAGREE_NO=55550001"),
                                      QStringLiteral("AEDITSTATUS=1")});
    QVERIFY2(w.code == 0, qPrintable(w.err));
    // The write prints only its one output, APAYSEQ, here 1.
    QCOMPARE(w.out.trimmed(), QStringLiteral("APAYSEQ=1"));
    // Read through m_db; the concatenation turns both columns into one compared value.
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT U_EMP_NO || ' ' || U_IP FROM IA030MS "
                                        "WHERE BILL_NO = '7771D'")),
             QStringLiteral("1001 10.0.0.9"));
}

void TestGolfAdmin::callRefusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("says");
    // A complete card call for bill 8881D. Most rows below add one argument to it or replace the
    // employee; the last two write the call out with one field missing or malformed.
    const QStringList card{QStringLiteral("PR_HZI010_03"), QStringLiteral("ASALE_DATE=20261214"),
                           QStringLiteral("AUPJANG_CODE=2001"), QStringLiteral("APOS_NO=01"),
                           QStringLiteral("ABILL_NO=8881D"), QStringLiteral("AAGREE_NO=1"),
                           QStringLiteral("AEDITSTATUS=1")};
    const QStringList emp{QStringLiteral("--emp"), QStringLiteral("1001")};
    // The expected text need only be contained somewhere in the error output.
    QTest::newRow("unknown parameter")
        << emp + card + QStringList{QStringLiteral("ANOPE=1")} << 2 << "has no parameter ANOPE";
    QTest::newRow("output given") << emp + card + QStringList{QStringLiteral("APAYSEQ=1")} << 2
                                  << "is an output";
    QTest::newRow("not name=value") << emp + card + QStringList{QStringLiteral("ASALE_AMT")}
                                    << 2 << "not NAME=VALUE";
    QTest::newRow("unknown procedure")
        << emp + QStringList{QStringLiteral("PR_NONE_01")} << 2 << "no procedure";
    QTest::newRow("unknown employee")
        << QStringList{QStringLiteral("--emp"), QStringLiteral("9999")} + card << 2
        << "no employee";
    // Digits with a thousands separator are refused with code 3, and the message names the
    // parameter.
    QTest::newRow("malformed amount")
        << emp + card + QStringList{QStringLiteral("ASALE_AMT=1,000")} << 3
        << "ASALE_AMT";
    // AUPJANG_CODE and APOS_NO are both left out; the error must name AUPJANG_CODE.
    QTest::newRow("bill key missing")
        << emp + QStringList{QStringLiteral("PR_HZI010_03"), QStringLiteral("ASALE_DATE=20261214"),
                             QStringLiteral("ABILL_NO=8881D"), QStringLiteral("AAGREE_NO=1"),
                             QStringLiteral("AEDITSTATUS=1")}
        << 3 << "AUPJANG_CODE";
    // A date with dashes is refused, where the other rows give 20261214.
    QTest::newRow("malformed date")
        << emp + QStringList{QStringLiteral("PR_HZI010_03"), QStringLiteral("ASALE_DATE=2026-12-14"),
                             QStringLiteral("AUPJANG_CODE=2001"), QStringLiteral("APOS_NO=01"),
                             QStringLiteral("ABILL_NO=8881D"), QStringLiteral("AAGREE_NO=1"),
                             QStringLiteral("AEDITSTATUS=1")}
        << 3 << "ASALE_DATE";
}

void TestGolfAdmin::callRefusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, says);
    // Card rows are counted before and after the call, so a refusal with either code must leave
    // IA030MS as it was. The counts are compared as the text that scalar returns.
    const QString before = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM IA030MS"));
    const Run r = admin(QStringList{QStringLiteral("call")} + dbArgs() + args);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(says), qPrintable(r.err));
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM IA030MS")), before);
}

// The club's settings from a shell: listed, shown, changed as an employee, refused out of range
// or without an employee; the stored value is what the server's rules read.
void TestGolfAdmin::setting_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("says");     // in the output (code 0) or the error text
    QTest::addColumn<QString>("stored");   // ROUND_MINUTES afterwards
    const QString key = QStringLiteral("ROUND_MINUTES");
    const QStringList emp{QStringLiteral("--emp"), QStringLiteral("1001")};
    // The listing shows each key with its allowed range and default. stored stays 300 because
    // listing writes nothing.
    QTest::newRow("list") << QStringList{} << 0 << "ROUND_MINUTES = 300  (60-720, default 300"
                          << "300";
    // A lowercase key still finds the setting.
    QTest::newRow("show, any case") << QStringList{QStringLiteral("round_minutes")} << 0
                                    << "ROUND_MINUTES = 300" << "300";
    // A change needs --emp. The stored value becomes 240, and setting() then also checks the
    // employee.
    QTest::newRow("change") << emp + QStringList{key, QStringLiteral("240")} << 0
                            << "ROUND_MINUTES = 240" << "240";
    // Out-of-range and non-numeric values are both refused with code 2 and the same range message,
    // leaving 300.
    QTest::newRow("below the range") << emp + QStringList{key, QStringLiteral("30")} << 2
                                     << "60부터 720까지의 정수" << "300";
    QTest::newRow("not a number") << emp + QStringList{key, QStringLiteral("5h")} << 2
                                  << "60부터 720까지의 정수" << "300";
    // Without --emp the change is refused, and the message names the option.
    QTest::newRow("no employee") << QStringList{key, QStringLiteral("240")} << 2 << "--emp"
                                 << "300";
    // Other settings appear in the same listing; this one is a fixed-length digit code, and a
    // wrong length is refused. stored still reads ROUND_MINUTES, hence 300.
    QTest::newRow("digits setting listed") << QStringList{} << 0
                                           << "SUNBUL_CARD_PREFIX = 164275  (6 digits" << "300";
    QTest::newRow("digits setting, wrong length")
        << emp + QStringList{QStringLiteral("SUNBUL_CARD_PREFIX"), QStringLiteral("16427")} << 2
        << "6자리 숫자" << "300";
    QTest::newRow("unknown key") << emp + QStringList{QStringLiteral("NOPE"), QStringLiteral("1")}
                                 << 2 << "no setting NOPE" << "300";
}

void TestGolfAdmin::setting()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, says);
    QFETCH(QString, stored);
    // Reset before every row to value 300 and no employee, so each row starts alike even after the
    // change row stored 240.
    m_db.exec(QStringLiteral("UPDATE GOLF_SETTING SET SETTING_VALUE = '300', U_EMP_NO = NULL "
                             "WHERE SETTING_KEY = 'ROUND_MINUTES'"));
    const Run r = admin(QStringList{QStringLiteral("setting")} + dbArgs() + args);
    QCOMPARE(r.code, code);
    // A success text is looked for on stdout, a refusal's text on stderr.
    QVERIFY2((code == 0 ? r.out : r.err).contains(says), qPrintable(r.out + r.err));
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT SETTING_VALUE FROM GOLF_SETTING "
                                        "WHERE SETTING_KEY = 'ROUND_MINUTES'")),
             stored);
    // Only a changed value has its employee checked; because the reset cleared U_EMP_NO, finding
    // 1001 shows this call wrote it.
    if (stored != QLatin1String("300"))
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT U_EMP_NO FROM GOLF_SETTING "
                                            "WHERE SETTING_KEY = 'ROUND_MINUTES'")),
                 QStringLiteral("1001"));
}

// Defines main. The two slots defined below still run, since the class declaration lists them.
QTEST_GUILESS_MAIN(TestGolfAdmin)
// Support staff removing a paid visit's tender lines or giving its certificates back from a
// shell: refused unless the call acts for the cashier who holds the visit, and even then while
// the bill's lines stand. Nothing changes on a refusal.
void TestGolfAdmin::cancellationFromAnotherWorkstation_data()
{
    QTest::addColumn<QString>("proc");
    QTest::addColumn<bool>("marked");  // the call's workstation holds the visit's mark
    QTest::addColumn<QString>("says");
    // Without a mark, both procedures refuse with the same text. With the mark held by the
    // caller's workstation, the tender call still refuses while the bill stands.
    QTest::newRow("tender lines, no mark") << "PR_HAI030_03" << false << "정산중으로 등록되어";
    QTest::newRow("tender lines, bill still paid") << "PR_HAI030_03" << true << "내역이 남아";
    QTest::newRow("certificates, no mark") << "PR_HZI010_05" << false << "정산중으로 등록되어";
}

void TestGolfAdmin::cancellationFromAnotherWorkstation()
{
    QFETCH(QString, proc);
    QFETCH(bool, marked);
    QFETCH(QString, says);
    const QString day = QStringLiteral("20261214");
    // A paid visit of the demo day with tender lines.
    db::Query q(m_db);
    // Picks the first paid visit of the demo day, by locker and then sequence, that has at least
    // one tender line. It relies on the demo data seeded in initTestCase.
    q.setSql(QStringLiteral("SELECT L.LOCKER_NO, L.LOCKER_SEQ FROM HA070MS L WHERE "
                            "L.SALE_DATE = :D AND L.PAY_YN = 'Y' AND EXISTS (SELECT 1 FROM "
                            "HA050MS T WHERE T.SALE_DATE = L.SALE_DATE AND T.LOCKER_NO = "
                            "L.LOCKER_NO AND T.LOCKER_SEQ = L.LOCKER_SEQ) ORDER BY 1, 2"));
    q.bind(QStringLiteral("D"), day);
    q.open();
    QVERIFY2(q.next(), "the demo day has no paid visit with tender lines");
    const QString locker = q.value(0).trimmed();
    const QString seq = q.value(1).trimmed();
    q.close();
    // The bill key is locker, sequence and "D": locker 101 with sequence 1 gives 1011D.
    const QString bill = locker + seq + QStringLiteral("D");
    // Any mark on the visit is removed first, so unmarked rows start with none and a marked row
    // has exactly one.
    m_db.exec(QStringLiteral("DELETE FROM HA090MS WHERE SALE_DATE = :D AND LOCKER_NO = :L AND "
                             "LOCKER_SEQ = :S"),
              {{QStringLiteral("D"), day}, {QStringLiteral("L"), locker},
               {QStringLiteral("S"), seq}});
    if (marked) {
        m_db.exec(QStringLiteral("INSERT INTO HA090MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, "
                                 "U_EMP_NO, U_IP, PROGRAM_ID) VALUES (:D, :L, :S, '1001', "
                                 "'10.0.0.77', 'HAI030')"),
                  {{QStringLiteral("D"), day}, {QStringLiteral("L"), locker},
                   {QStringLiteral("S"), seq}});
    }
    // Another company's certificate recorded on the bill, without a line of its own.
    m_db.exec(QStringLiteral("DELETE FROM HA080MS WHERE SALE_DATE = :D AND BILL_NO = :B"),
              {{QStringLiteral("D"), day}, {QStringLiteral("B"), bill}});
    // After the delete above, exactly one certificate row stands on the bill before the call.
    m_db.exec(QStringLiteral("INSERT INTO HA080MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, "
                             "SEQ_NO, PUB_NO, PUB_KIND, PUB_AMT, USE_AMT) VALUES (:D, '2001', "
                             "'01', :B, 1, '201777777', '201', 50000, 10000)"),
              {{QStringLiteral("D"), day}, {QStringLiteral("B"), bill}});
    // Two counts for this visit, tender lines then certificates, joined as for example "2/1" and
    // compared before and after the call.
    const auto state = [&]() -> QString {
        return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM HA050MS WHERE SALE_DATE = :D AND "
                                          "LOCKER_NO = :L AND LOCKER_SEQ = :S"),
                           {{QStringLiteral("D"), day}, {QStringLiteral("L"), locker},
                            {QStringLiteral("S"), seq}})
               + QLatin1Char('/')
               + m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM HA080MS WHERE SALE_DATE = :D "
                                            "AND BILL_NO = :B"),
                             {{QStringLiteral("D"), day}, {QStringLiteral("B"), bill}});
    };
    const QString before = state();
    // The employee and IP are the same ones the mark above was inserted with.
    QStringList args{QStringLiteral("--emp"), QStringLiteral("1001"), QStringLiteral("--ip"),
                     QStringLiteral("10.0.0.77"), proc, QStringLiteral("ASALE_DATE=") + day,
                     QStringLiteral("AEDITSTATUS=2")};
    // Tender lines are named by locker and sequence, certificates by the bill key and its place.
    if (proc == QLatin1String("PR_HAI030_03")) {
        args << QStringLiteral("ALOCKER_NO=") + locker << QStringLiteral("ALOCKER_SEQ=") + seq;
    } else {
        args << QStringLiteral("AUPJANG_CODE=2001") << QStringLiteral("APOS_NO=01")
             << QStringLiteral("ABILL_NO=") + bill;
        // The bill's certificate lines are gone; only the mark is missing.
        m_db.exec(QStringLiteral("DELETE FROM IA020MS WHERE SALE_DATE = :D AND BILL_NO = :B AND "
                                 "PAY_CODE = '160'"),
                  {{QStringLiteral("D"), day}, {QStringLiteral("B"), bill}});
    }
    const Run r = admin(QStringList{QStringLiteral("call")} + dbArgs() + args);
    // Every row expects code 3 and its own message on stderr.
    QCOMPARE(r.code, 3);
    QVERIFY2(r.err.contains(says), qPrintable(r.err));
    // A refusal must leave both counts as they were.
    QCOMPARE(state(), before);
    // The certificate and the mark are removed again so the next row starts from the same visit;
    // the IA020MS lines deleted in the certificate row stay deleted.
    m_db.exec(QStringLiteral("DELETE FROM HA080MS WHERE SALE_DATE = :D AND BILL_NO = :B"),
              {{QStringLiteral("D"), day}, {QStringLiteral("B"), bill}});
    m_db.exec(QStringLiteral("DELETE FROM HA090MS WHERE SALE_DATE = :D AND LOCKER_NO = :L AND "
                             "LOCKER_SEQ = :S"),
              {{QStringLiteral("D"), day}, {QStringLiteral("L"), locker},
               {QStringLiteral("S"), seq}});
}

#include "tst_golfadmin.moc"
