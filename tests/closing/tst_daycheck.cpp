#include "core/Db.h"
#include "server/DayCheck.h"
#include "support/TestDb.h"

#include <QProcess>
#include <QtTest>

#include <functional>

// The day's consistency check: a consistent day has no finding; each fault is found once, by
// its kind and on its bill or visit, and nothing else is found with it; golf-admin check prints
// the findings and says by its exit code whether there were any.

namespace {

using Params = QHash<QString, QString>;
using Fault = std::function<void(db::Database &)>;

const QString kDate = QStringLiteral("20250611");

// Two teams settled and balanced: bill 1 (101, 102) in cash and by a card with its approval,
// a prepaid green fee on 102; bill 2 (103) by a card approved elsewhere; a cash receipt on 101
// within its cash; one more player (104) still open.
void seedDay(db::Database &db)
{
    for (const char *table : {"HA010MS", "HA020MS", "HA040MS", "HA050MS", "HA060MS", "HA070MS",
                              "HA090MS", "IA020MS", "IA030MS", "IA035MS", "HC010MS"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    const Params d{{"D", kDate}};
    db.exec("INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, COME_COURSE, COME_TIME, "
            "PAY_YN) VALUES (:D, '101', 1, 'IC', '0700', 'Y'), (:D, '102', 1, 'IC', '0700', "
            "'Y'), (:D, '103', 1, 'IC', '0707', 'Y'), (:D, '104', 1, 'OC', '0700', 'N')",
            d);
    db.exec("INSERT INTO HA020MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SEQ_NO, MENU_GUBUN, "
            "SALE_AMT, PREPAY_GUBUN) VALUES (:D, '101', 1, 1, '21', 100000, 'D'), "
            "(:D, '102', 1, 1, '21', 100000, 'P'), (:D, '103', 1, 1, '21', 100000, 'D'), "
            "(:D, '104', 1, 1, '21', 100000, NULL)",
            d);
    db.exec("INSERT INTO HA060MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, PREPAY_TOT_AMT, PAY_YN, "
            "PAY_NO) VALUES (:D, '102', 1, 100000, 'Y', 1)",
            d);
    db.exec("INSERT INTO HA040MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SEQ_NO, PAY_CODE, PAY_AMT, "
            "PAY_NO) VALUES (:D, '102', 1, 1, '110', 100000, 1)",
            d);
    db.exec("INSERT INTO HA070MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, PAY_TOT_AMT, PAY_YN, PAY_NO) "
            "VALUES (:D, '101', 1, 100000, 'Y', 1), (:D, '102', 1, 0, 'Y', 1), "
            "(:D, '103', 1, 100000, 'Y', 2)",
            d);
    db.exec("INSERT INTO HA050MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SEQ_NO, PAY_CODE, PAY_AMT, "
            "PAY_NO, REMARKS) VALUES (:D, '101', 1, 1, '110', 60000, 1, ''), "
            "(:D, '101', 1, 2, '120', 40000, 1, ''), (:D, '103', 1, 1, '120', 100000, 2, '이지체크')",
            d);
    db.exec("INSERT INTO IA020MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, PAY_CODE, "
            "SALE_AMT, REMARKS) VALUES (:D, '2001', '01', '1011D', 1, '110', 60000, ''), "
            "(:D, '2001', '01', '1011D', 2, '120', 40000, ''), "
            "(:D, '2001', '01', '1031D', 1, '120', 100000, '이지체크'), "
            "(:D, '2001', '01', '1021P', 1, '110', 100000, '')",
            d);
    db.exec("INSERT INTO IA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, SALE_YN, "
            "AGREE_YN, SALE_AMT, CARD_NO, AGREE_NO, NORMAL_AGREE_YN) VALUES (:D, '2001', '01', "
            "'1011D', 1, 'Y', 'Y', 40000, '9410', 'A1', 'Y')",
            d);
    db.exec("INSERT INTO IA035MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, SALE_YN, "
            "AGREE_YN, AGREE_AMT) VALUES (:D, '2001', '01', '1011', 1, 'Y', 'Y', 60000), "
            "(:D, '2001', '01', '1021', 1, 'Y', 'Y', 100000)",
            d);
}

struct Run
{
    int code = -1;
    QString out;
    QString err;
};

} // namespace

class TestDayCheck : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_db.close(); }
    void init() { seedDay(m_db); }

    void consistentDay();
    void faults_data();
    void faults();
    void golfAdminCheck_data();
    void golfAdminCheck();

private:
    Run admin(const QStringList &args);
    db::Database m_db{QStringLiteral("daycheck")};
    db::ConnectTarget m_target;
};

void TestDayCheck::initTestCase()
{
    QString error;
    QVERIFY2(TestDb::openWithSchema(m_db, &error), qPrintable(error));
    m_target = TestDb::targetOf(m_db);
}

void TestDayCheck::consistentDay()
{
    const QList<server::DayFinding> findings = server::checkDay(m_db, kDate);
    QVERIFY2(findings.isEmpty(), qPrintable(findings.value(0).description));
}

void TestDayCheck::faults_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<server::DayFinding::Kind>("kind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("says");
    using K = server::DayFinding::Kind;
    QTest::newRow("a tender line gone")
        << Fault([](db::Database &db) {
               db.exec("DELETE FROM HA050MS WHERE LOCKER_NO = '101' AND SEQ_NO = 1");
               db.exec("DELETE FROM IA020MS WHERE BILL_NO = '1011D' AND PAY_SEQ = 1");
               db.exec("DELETE FROM IA035MS WHERE BILL_NO = '1011'");
           })
        << K::BillUnbalanced << "D1" << "정산번호 1: 정산금액 100,000원, 입금액 40,000원";
    QTest::newRow("a paid line above its tenders")
        << Fault([](db::Database &db) {
               db.exec("UPDATE HA070MS SET PAY_TOT_AMT = 1000 WHERE LOCKER_NO = '102'");
           })
        << K::BillUnbalanced << "D1" << "차이 1,000원";
    QTest::newRow("a prepaid bill without its tender")
        << Fault([](db::Database &db) {
               db.exec("DELETE FROM HA040MS");
               db.exec("DELETE FROM IA020MS WHERE BILL_NO = '1021P'");
               db.exec("DELETE FROM IA035MS WHERE BILL_NO = '1021'");
           })
        << K::BillUnbalanced << "P1" << "선불번호 1";
    QTest::newRow("an approval no bill uses")
        << Fault([](db::Database &db) {
               db.exec("INSERT INTO IA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, "
                       "SALE_YN, AGREE_YN, SALE_AMT, CARD_NO, AGREE_NO, NORMAL_AGREE_YN) VALUES "
                       "(:D, '2001', '01', '1011D', 2, 'Y', 'Y', 7000, '9410', 'A2', 'Y')",
                       {{"D", kDate}});
           })
        << K::CardMismatch << "1011D" << "A2 7,000원";
    QTest::newRow("a card line without its approval")
        << Fault([](db::Database &db) { db.exec("DELETE FROM IA030MS"); })
        << K::CardMismatch << "1011D" << "승인이 없는 카드입금: 40,000원";
    QTest::newRow("a cash receipt above the cash")
        << Fault([](db::Database &db) {
               db.exec("UPDATE IA035MS SET AGREE_AMT = 60001 WHERE BILL_NO = '1011'");
           })
        << K::CashReceiptOver << "1011" << "60,001원";
    QTest::newRow("a cash receipt on a card payment")
        << Fault([](db::Database &db) {
               db.exec("INSERT INTO IA035MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, "
                       "SALE_YN, AGREE_YN, AGREE_AMT) VALUES (:D, '2001', '01', '1031', 1, 'Y', "
                       "'Y', 1000)",
                       {{"D", kDate}});
           })
        << K::CashReceiptOver << "1031" << "현금 입금액 0원";
    QTest::newRow("a mark left")
        << Fault([](db::Database &db) {
               db.exec("INSERT INTO HA090MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, U_EMP_NO, U_IP) "
                       "VALUES (:D, '104', 1, '2002', '10.0.0.9')",
                       {{"D", kDate}});
           })
        << K::MarkLeft << "104-1" << "사원 2002";
    QTest::newRow("paid without a line")
        << Fault([](db::Database &db) {
               db.exec("UPDATE HA010MS SET PAY_YN = 'Y' WHERE LOCKER_NO = '104'");
           })
        << K::PaidWithoutLine << "104-1" << "정산 내역이 없습니다";
    QTest::newRow("a line not paid under a paid visit")
        << Fault([](db::Database &db) {
               db.exec("UPDATE HA070MS SET PAY_YN = 'N', PAY_TOT_AMT = 0 WHERE LOCKER_NO = '102'");
           })
        << K::PaidWithoutLine << "102-1" << "102-1";
    QTest::newRow("prepaid without a prepaid line")
        << Fault([](db::Database &db) {
               db.exec("UPDATE HA020MS SET PREPAY_GUBUN = 'P' WHERE LOCKER_NO = '104'");
           })
        << K::PrepaidWithoutLine << "104-1" << "100,000원";
}

void TestDayCheck::faults()
{
    QFETCH(Fault, fault);
    QFETCH(server::DayFinding::Kind, kind);
    QFETCH(QString, key);
    QFETCH(QString, says);
    fault(m_db);
    const QList<server::DayFinding> findings = server::checkDay(m_db, kDate);
    QStringList all;
    for (const server::DayFinding &f : findings)
        all << server::dayFindingKindName(f.kind) + u' ' + f.key + u' ' + f.description;
    QVERIFY2(findings.size() == 1, qPrintable(all.join(u'\n')));
    QCOMPARE(findings.first().kind, kind);
    QCOMPARE(findings.first().key, key);
    QVERIFY2(findings.first().description.contains(says), qPrintable(all.first()));
    // Another day's books are not this day's.
    QVERIFY(server::checkDay(m_db, QStringLiteral("20250612")).isEmpty());
}

Run TestDayCheck::admin(const QStringList &args)
{
    QStringList dbArgs;
    if (m_target.backend == db::Backend::SQLite)
        dbArgs = {QStringLiteral("--db"), m_target.database};
    else
        dbArgs = {QStringLiteral("--db"),
                  QStringLiteral("pg://%1:%2/%3")
                      .arg(m_target.host)
                      .arg(m_target.port)
                      .arg(m_target.database),
                  QStringLiteral("--user"), m_target.userName};
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), m_target.password);
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("GOLF_BIN_DIR") + QStringLiteral("/golf-admin"),
            QStringList{QStringLiteral("check")} + dbArgs + args);
    Run r;
    if (!p.waitForFinished(120000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

void TestDayCheck::golfAdminCheck_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("says");   // in the output (code 0 and 3) or the error text
    const QStringList day{QStringLiteral("--date"), kDate};
    const Fault none = [](db::Database &) {};
    QTest::newRow("consistent") << none << day << 0 << QStringList{"2025-06-11: consistent"};
    QTest::newRow("two findings")
        << Fault([](db::Database &db) {
               db.exec("UPDATE HA010MS SET PAY_YN = 'Y' WHERE LOCKER_NO = '104'");
               db.exec("INSERT INTO HA090MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ) VALUES (:D, '104', 1)",
                       {{"D", kDate}});
           })
        << day << 3
        << QStringList{"mark-left\t104-1\t", "paid-without-line\t104-1\t",
                       "2025-06-11: 2 finding(s)"};
    QTest::newRow("no date") << none << QStringList{} << 2 << QStringList{"--date"};
    QTest::newRow("not a date") << none << QStringList{"--date", "20250231"} << 2
                                << QStringList{"--date"};
}

void TestDayCheck::golfAdminCheck()
{
    QFETCH(Fault, fault);
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QStringList, says);
    fault(m_db);
    const Run r = admin(args);
    QCOMPARE(r.code, code);
    const QString text = code == 2 ? r.err : r.out;
    for (const QString &s : says)
        QVERIFY2(text.contains(s), qPrintable(r.out + r.err));
}

QTEST_GUILESS_MAIN(TestDayCheck)
#include "tst_daycheck.moc"
