/*
 * Drives three stored procedures of the check-in screen against a fee database and checks the rows
 * they leave. PR_HAI010_03 spreads a team's cart charge over its unpaid visits, PR_HAI010_04 makes
 * or withdraws the team's caddy and cart slots, and PR_HAI010_07 saves a reservation's remarks and
 * meal mark. Every test calls through call(), which sets the parameters on a db::StoredProc and
 * returns the AMSG refusal text, so an empty string means the save went through. Before each test,
 * init() wipes the written tables and reseeds four visits of one tee time, and snapshot() dumps
 * those tables so a refused or idle save can be shown to have written nothing. The race tests open
 * further connections to the same database through TestDb::targetOf and race::Desk, and expect a
 * second connection to block until the first commits.
 */
#include "server/FeePosting.h"
#include "server/Server.h"
#include "core/Procedures.h"
#include "core/Utils.h"
#include "support/Desks.h"
#include "tst_feefixture.h"

#include <QThread>
#include <QtTest>

#include <atomic>

// The check-in team: the cart charge shared to the won over the unpaid players (settled and
// prepaid cart rows kept, a save of the loaded numbers changes no row, refusals leave nothing),
// the caddy and cart slots of the game progress (made, withdrawn, refused, and the withdrawal
// racing the starter's assignment), and the reservation's remarks and meal mark (two desks
// saving them at once: the one that saved last stands, on the reservation and on every package
// row alike, and the package row made for the mark is made once).

using namespace feetest;
using race::Desk;

namespace {

// Tee time, course and employee number shared by every seeded visit and every procedure call, so
// all calls address the one team made in init().
const QString kTime = QStringLiteral("0800");
const QString kCourse = QStringLiteral("IC");
const QString kEmp = QStringLiteral("1001");
// kIp is what the desk sends as AU_IP, and kDeskIp is the workstation address in the connection's
// call context. Rows normally carry AU_IP as U_IP, but visitInSettlement shows that they carry
// kDeskIp once AU_IP names a locker.
const QString kIp = QStringLiteral("10.0.0.7");
const QString kDeskIp = QStringLiteral("10.0.0.9");
// Reservation number under which the remarks tests write their CA020MS and CA022MS rows.
const QString kRsv = QStringLiteral("R20250611001");
// Unit price of the seeded cart menu row; one cart at this price split four ways gives 25000 per
// visit.
constexpr qint64 kCartPrice = 100000;
// The team's visits in their order: three lockers of the day and one used a second time.
const QStringList kLockers{QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103"),
                           QStringLiteral("104")};
// Paired by index with kLockers, so visit i is kLockers[i] with sequence kSeqs[i]; 104 carries
// sequence 12, the visit visitInSettlement puts into settlement.
const QStringList kSeqs{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
                        QStringLiteral("12")};

using Params = QHash<QString, QString>;

} // namespace

// QtTest case class: each *_data slot feeds rows to the test of the same name, init() runs before
// every test, and the private helpers wrap the procedure calls and reads the tests share over the
// single connection m_db.
class TestTeamProcedures : public QObject
{
    Q_OBJECT
private slots:
    // Runs once: opens the fee database and seeds the cart menu row whose UNIT_AMT the cart charge
    // is priced from.
    void initTestCase();
    void cleanupTestCase() { m_db.close(); }
    void init();

    void declaredParameters();
    void cartSplit_data();
    void cartSplit();
    void settledAndPrepaidRowsKept();
    void resaveWithLoadedNumbersKeepsRows_data();
    void resaveWithLoadedNumbersKeepsRows();
    void teamWithoutRecordKeepsItsRows();
    void cartRefused_data();
    void cartRefused();
    void visitInSettlement();

    void slotsMadeAndWithdrawn();
    void slotsRefused_data();
    void slotsRefused();
    void withdrawRacesStarter_data();
    void withdrawRacesStarter();
    void withdrawRacesStarterAtOnce();

    void remarksAndMealMark_data();
    void remarksAndMealMark();
    void unknownReservationRefused();
    void twoDesksSaveRemarks_data();
    void twoDesksSaveRemarks();

private:
    // Runs one stored procedure with the given parameters and returns its AMSG output, or an empty
    // string when the procedure declares no AMSG.
    QString call(const QString &name, const Params &params);
    // Saves the team's cart count and discount through PR_HAI010_03; auIp defaults to kIp and is
    // overridden to name a visit under settlement.
    QString cart(const QString &carts, const QString &dc, const QString &auIp = kIp);
    // Runs PR_HAI010_04; the tests use status '2' to make the slots and '3' to withdraw them.
    QString roundInfo(const QString &status, const QString &caddies, const QString &carts);
    QString snapshot();
    QStringList cartAmounts();
    void setPrice(qint64 price);
    // Connection used by every test on the main thread; the race tests open others to the same
    // target.
    db::Database m_db{QStringLiteral("teamprocs")};
};

void TestTeamProcedures::initTestCase()
{
    QString error;
    // Stops the whole run if the database cannot be opened, printing the reason written into
    // error.
    QVERIFY2(openFeeDb(m_db, &error), qPrintable(error));
    // JB010MS is not among the tables init() clears, so this row persists across tests and only
    // its price is reset.
    m_db.exec(QStringLiteral("INSERT INTO JB010MS (UPJANG_CODE, MENU_CODE, MENU_GUBUN_CODE, "
                             "MENU_NAME, UNIT_AMT) VALUES ('2001', '2001220001', '22', :N, :A)"),
              {{"N", QStringLiteral("카트료")}, {"A", QString::number(kCartPrice)}});
    // Employee, workstation address and screen for every call on m_db; kDeskIp here differs from
    // the AU_IP the helpers send, which lets tests tell which of the two a row recorded.
    m_db.setCallContext({kEmp, kDeskIp, QStringLiteral("HAI010")});
}

void TestTeamProcedures::init()
{
    // Empties every table the procedures write, the number counter included, so each test starts
    // from no rows and fresh numbering.
    for (const char *table : {"NUMBER_COUNTER", "HA020MS", "HA010MS", "HA016MS", "HA011MS",
                              "HA012MS", "HA090MS", "HC010MS", "CA020MS", "CA022MS"})
        m_db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // A cartSplit data row may have changed the cart price, so it is restored before every test.
    setPrice(kCartPrice);
    // All four visits share date, course and time and start unpaid with PAY_YN 'N'; the procedures
    // address the team only by date, course and time.
    const QString insert = QStringLiteral(
        "INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, COME_COURSE, COME_TIME, "
        "COME_SEQ, COME_NAME, CHARGE_GUBUN, RATE_GUBUN, ROUND_GUBUN, PAY_YN) VALUES (:D, :L, :Q, "
        ":C, :T, :S, :N, '99', '00', 'A2', 'N')");
    // COME_SEQ numbers the visits 1 to 4 in kLockers order.
    for (int i = 0; i < kLockers.size(); ++i) {
        m_db.exec(insert, {{"D", kWeekday}, {"L", kLockers.at(i)}, {"Q", kSeqs.at(i)},
                           {"C", kCourse}, {"T", kTime}, {"S", QString::number(i + 1)},
                           {"N", QStringLiteral("손님%1").arg(i + 1)}});
    }
}

void TestTeamProcedures::setPrice(qint64 price)
{
    // Only the seeded cart menu code is updated.
    m_db.exec(QStringLiteral("UPDATE JB010MS SET UNIT_AMT = :A WHERE MENU_CODE = '2001220001'"),
              {{"A", QString::number(price)}});
}

QString TestTeamProcedures::call(const QString &name, const Params &params)
{
    // A fresh StoredProc per call; the parameter names set here must be among those
    // declaredParameters checks.
    db::StoredProc proc(m_db);
    proc.setName(name);
    for (auto it = params.begin(); it != params.end(); ++it)
        proc.setParam(it.key(), it.value());
    proc.exec();
    // PR_HAI010_07 declares no AMSG, so its calls return an empty string here, and its refusals
    // arrive as db::DbError instead, as unknownReservationRefused expects.
    return proc.hasParam(QStringLiteral("AMSG")) ? proc.param(QStringLiteral("AMSG")) : QString();
}

QString TestTeamProcedures::cart(const QString &carts, const QString &dc, const QString &auIp)
{
    // Carts and discount go as text, which lets the tests send blank or negative values.
    return call(QStringLiteral("PR_HAI010_03"),
                {{"ASALE_DATE", kWeekday}, {"ACOME_COURSE", kCourse}, {"ACOME_TIME", kTime},
                 {"ACART_CNT", carts}, {"ACART_DC", dc}, {"AU_EMP_NO", kEmp}, {"AU_IP", auIp}});
}

QString TestTeamProcedures::roundInfo(const QString &status, const QString &caddies,
                                  const QString &carts)
{
    return call(QStringLiteral("PR_HAI010_04"),
                {{"APOST_DATE", kWeekday}, {"APOST_COURSE", kCourse}, {"APOST_TIME", kTime},
                 {"APOST_CADY_CNT", caddies}, {"APOST_CART_CNT", carts},
                 {"APOST_STATUS", status}, {"AU_EMP_NO", kEmp}, {"AU_IP", kIp}});
}

// Every row the procedures write, column by column.
QString TestTeamProcedures::snapshot()
{
    // Joins each row's columns with '|' and ends each table with '--', so a changed column
    // anywhere, U_DATE and U_IP included, makes two snapshots differ.
    QStringList out;
    // The ORDER BY clauses keep the output in a fixed row order, so equal contents give equal
    // text.
    for (const char *sql :
         {"SELECT * FROM HA020MS ORDER BY SALE_DATE, LOCKER_NO, LOCKER_SEQ, SEQ_NO",
          "SELECT * FROM HA016MS", "SELECT * FROM HA011MS ORDER BY SEQ_NO",
          "SELECT * FROM HA012MS ORDER BY SEQ_NO", "SELECT * FROM CA020MS",
          "SELECT * FROM CA022MS ORDER BY UPJANG_CODE"}) {
        db::Query q(m_db);
        q.setSql(QLatin1String(sql));
        q.open();
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.fieldCount(); ++i)
                row << q.value(i);
            out << row.join(u'|');
        }
        out << QStringLiteral("--");
    }
    return out.join(u'\n');
}

// The cart amount of each visit of the team, "-" for a visit without a cart row.
QStringList TestTeamProcedures::cartAmounts()
{
    // Counts first so a visit with no cart row shows '-' rather than 0; a visit with several cart
    // rows would show their sum.
    QStringList out;
    for (int i = 0; i < kLockers.size(); ++i) {
        db::Query q(m_db);
        // MENU_GUBUN '22' matches the MENU_GUBUN_CODE of the seeded cart menu row, which keeps
        // other charges out of the count.
        q.setSql(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(SALE_AMT), 0) FROM HA020MS "
                                "WHERE LOCKER_NO = :L AND LOCKER_SEQ = :Q AND MENU_GUBUN = '22'"));
        q.bind("L", kLockers.at(i)).bind("Q", kSeqs.at(i));
        q.open();
        // An aggregate without GROUP BY returns exactly one row, so next() needs no check.
        q.next();
        out << (q.value(0) == QLatin1String("0") ? QStringLiteral("-") : q.value(1));
    }
    return out;
}

void TestTeamProcedures::declaredParameters()
{
    // The expected parameter lists in order; QCOMPARE on QStringList fails on an extra, missing or
    // reordered name.
    const struct
    {
        const char *name;
        QStringList params;
    } expected[] = {
        {"PR_HAI010_03",
         {"ASALE_DATE", "ACOME_COURSE", "ACOME_TIME", "ACART_CNT", "ACART_DC", "AU_EMP_NO",
          "AU_IP", "AMSG"}},
        {"PR_HAI010_04",
         {"APOST_DATE", "APOST_COURSE", "APOST_TIME", "APOST_CADY_CNT", "APOST_CART_CNT",
          "APOST_STATUS", "AU_EMP_NO", "AU_IP", "AMSG"}},
        {"PR_HAI010_07", {"ARSV_NO", "AREMARKS", "AFOOD_YN", "AU_EMP_NO", "AU_IP"}},
    };
    // Only the declared names are compared; no procedure runs.
    for (const auto &e : expected) {
        db::StoredProc proc(m_db);
        proc.setName(QLatin1String(e.name));
        QCOMPARE(proc.paramNames(), e.params);
    }
}

void TestTeamProcedures::cartSplit_data()
{
    QTest::addColumn<qint64>("price");
    QTest::addColumn<QString>("carts");
    QTest::addColumn<QString>("dc");
    QTest::addColumn<QString>("paid");       // PAY_YN of the four visits
    QTest::addColumn<qint64>("charge");
    QTest::addColumn<QStringList>("amounts"); // per visit, "-" = no cart row

    // The charge is price times carts less the discount, cut to whole won, then split evenly over
    // the unpaid visits with the whole remainder on the first of them: 2 carts at 33% is 200000 ×
    // 0.67 = 134000, three unpaid shares of 44666 leave 2, so 101 gets 44668.
    const qint64 p = kCartPrice;
    QTest::newRow("1 cart, 4 players") << p << "1" << "0" << "NNNN" << qint64(100000)
                                       << QStringList{"25000", "25000", "25000", "25000"};
    QTest::newRow("2 carts, 10%") << p << "2" << "10" << "NNNN" << qint64(180000)
                                  << QStringList{"45000", "45000", "45000", "45000"};
    QTest::newRow("1 cart, 3 unpaid: remainder first") << p << "1" << "0" << "NNNY"
                                                       << qint64(100000)
                                                       << QStringList{"33334", "33333", "33333",
                                                                      "-"};
    QTest::newRow("first player paid") << p << "1" << "15" << "YNNN" << qint64(85000)
                                       << QStringList{"-", "28334", "28333", "28333"};
    QTest::newRow("2 carts, 33%, 3 unpaid") << p << "2" << "33" << "NYNN" << qint64(134000)
                                            << QStringList{"44668", "-", "44666", "44666"};
    // 33333 at 50% is 16666.5, kept as 16666; four shares of 4166 leave 2, so the first visit gets
    // 4168.
    QTest::newRow("odd price, half a won") << qint64(33333) << "1" << "50" << "NNNN"
                                           << qint64(16666)
                                           << QStringList{"4168", "4166", "4166", "4166"};
    // 3 × 33333 = 99999, less 7% is 92999.07, kept as 92999; four shares of 23249 leave 3, giving
    // 23252 to the first.
    QTest::newRow("odd price, 3 carts, 7%") << qint64(33333) << "3" << "7" << "NNNN"
                                            << qint64(92999)
                                            << QStringList{"23252", "23249", "23249", "23249"};
    // With one unpaid visit the whole 300000 goes to 103.
    QTest::newRow("one unpaid player takes all") << p << "3" << "0" << "YYNY" << qint64(300000)
                                                 << QStringList{"-", "-", "300000", "-"};
    // A zero charge writes no row at all, whether it comes from a 100% discount or from zero
    // carts.
    QTest::newRow("full discount: no row") << p << "2" << "100" << "NNNN" << qint64(0)
                                           << QStringList{"-", "-", "-", "-"};
    QTest::newRow("no carts: no row") << p << "0" << "0" << "NNNN" << qint64(0)
                                      << QStringList{"-", "-", "-", "-"};
    // A blank discount counts as 0, and the team record stores it as 0 as well.
    QTest::newRow("blank discount is none") << p << "1" << "" << "NNNN" << qint64(100000)
                                            << QStringList{"25000", "25000", "25000", "25000"};
}

void TestTeamProcedures::cartSplit()
{
    QFETCH(qint64, price);
    QFETCH(QString, carts);
    QFETCH(QString, dc);
    QFETCH(QString, paid);
    QFETCH(qint64, charge);
    QFETCH(QStringList, amounts);
    // Price and payers are set before any save, so both saves below see them.
    setPrice(price);
    // paid.mid(i, 1) picks visit i's letter; 'NYNN' marks only 102 as paid.
    for (int i = 0; i < kLockers.size(); ++i) {
        m_db.exec(QStringLiteral("UPDATE HA010MS SET PAY_YN = :P WHERE LOCKER_NO = :L"),
                  {{"P", paid.mid(i, 1)}, {"L", kLockers.at(i)}});
    }
    // An earlier save with other numbers: its rows give way.
    QCOMPARE(cart(QStringLiteral("4"), QStringLiteral("50")), QString());
    QCOMPARE(cart(carts, dc), QString());
    // The per-visit amounts show who carries the remainder, and the total below shows nothing is
    // left over from the first save.
    QCOMPARE(cartAmounts(), amounts);
    // TextToInt64 turns the scalar text into a number so it compares with the qint64 column.
    QCOMPARE(TextToInt64(m_db.scalar(QStringLiteral(
                 "SELECT COALESCE(SUM(SALE_AMT), 0) FROM HA020MS WHERE MENU_GUBUN = '22'"))),
             charge);
    // Every row: deferred, unsettled, the discount noted, its net and VAT adding up, the
    // desk's workstation as U_IP.
    QCOMPARE(m_db.scalar(QStringLiteral(
                 "SELECT COUNT(*) FROM HA020MS WHERE MENU_GUBUN = '22' AND (PREPAY_GUBUN <> 'D' "
                 "OR PAY_YN <> 'N' OR DC_RATE <> :DC OR NET_AMT + VAT_AMT <> SALE_AMT "
                 "OR U_IP <> :IP OR U_EMP_NO <> :EMP)"),
                 {{"DC", QString::number(TextToInt64(dc))}, {"IP", kIp}, {"EMP", kEmp}}),
             QStringLiteral("0"));
    // The team record holds the numbers the screen shows again.
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT CART_CNT || '/' || CART_DC_RATE FROM HA016MS "
                                        "WHERE SALE_DATE = :D AND COME_COURSE = :C AND "
                                        "COME_TIME = :T"),
                         {{"D", kWeekday}, {"C", kCourse}, {"T", kTime}}),
             QStringLiteral("%1/%2").arg(carts).arg(TextToInt64(dc)));
}

void TestTeamProcedures::settledAndPrepaidRowsKept()
{
    // 102 prepaid its share of an earlier cart charge, 103 settled its own: both rows stay as
    // they are and the rest of the charge goes to the others.
    QCOMPARE(cart(QStringLiteral("1"), QStringLiteral("0")), QString());
    // Marks 102's cart row as prepaid.
    m_db.exec(QStringLiteral("UPDATE HA020MS SET PREPAY_GUBUN = 'P' WHERE LOCKER_NO = '102'"));
    // 103 is settled on both its cart row and its visit, so the new split also drops it from the
    // payers.
    m_db.exec(QStringLiteral("UPDATE HA020MS SET PAY_YN = 'Y' WHERE LOCKER_NO = '103'"));
    m_db.exec(QStringLiteral("UPDATE HA010MS SET PAY_YN = 'Y' WHERE LOCKER_NO = '103'"));
    const QString kept = QStringLiteral(
        "SELECT LOCKER_NO || SEQ_NO || SALE_AMT || PREPAY_GUBUN || PAY_YN || U_DATE FROM HA020MS "
        "WHERE LOCKER_NO IN ('102', '103') ORDER BY LOCKER_NO");
    // Both kept rows are captured with U_DATE, so even a rewrite with the same amount would show.
    const QString before = m_db.scalar(kept);
    // The new charge is 180000; less the 25000 kept on each of 102 and 103 that leaves 130000,
    // 65000 each for 101 and 104.
    QCOMPARE(cart(QStringLiteral("2"), QStringLiteral("10")), QString());
    QCOMPARE(m_db.scalar(kept), before);
    // 180,000 less the 50,000 kept, over 101 and 104.
    QCOMPARE(cartAmounts(), (QStringList{"65000", "25000", "25000", "65000"}));
    // The table's total equals the new charge, so the kept rows count towards it and are not
    // charged again.
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT SUM(SALE_AMT) FROM HA020MS")),
             QStringLiteral("180000"));
}

void TestTeamProcedures::resaveWithLoadedNumbersKeepsRows_data()
{
    QTest::addColumn<QString>("carts");
    QTest::addColumn<QString>("dc");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("auIp");   // the second save's AU_IP
    QTest::newRow("2 carts 10%") << "2" << "10" << "NNNN" << kIp;
    QTest::newRow("remainder, one paid") << "1" << "0" << "NYNN" << kIp;
    QTest::newRow("no carts") << "0" << "0" << "NNNN" << kIp;
    // AU_IP names 104-12 although no settlement row exists, and the save must still change
    // nothing.
    QTest::newRow("locker under settlement sent") << "1" << "15" << "NNNN" << "10412";
}

void TestTeamProcedures::resaveWithLoadedNumbersKeepsRows()
{
    QFETCH(QString, carts);
    QFETCH(QString, dc);
    QFETCH(QString, paid);
    QFETCH(QString, auIp);
    for (int i = 0; i < kLockers.size(); ++i) {
        m_db.exec(QStringLiteral("UPDATE HA010MS SET PAY_YN = :P WHERE LOCKER_NO = :L"),
                  {{"P", paid.mid(i, 1)}, {"L", kLockers.at(i)}});
    }
    // The first save writes the rows that the snapshot then fixes.
    QCOMPARE(cart(carts, dc), QString());
    const QString before = snapshot();
    // The screen loads the team: its panel shows the record's numbers, and the save sends them.
    db::Query q(m_db);
    // The numbers are read back as the team record stores them, so the resave sends exactly what
    // the screen would load.
    q.setSql(QStringLiteral("SELECT CART_CNT, CART_DC_RATE FROM HA016MS WHERE SALE_DATE = :D "
                            "AND COME_COURSE = :C AND COME_TIME = :T"));
    q.bind("D", kWeekday).bind("C", kCourse).bind("T", kTime);
    q.open();
    QVERIFY(q.next());
    const QString loadedCarts = q.value(0), loadedDc = q.value(1);
    q.close();
    // Saved twice: neither save may rewrite a row, an amount or U_DATE.
    for (int save = 0; save < 2; ++save) {
        QCOMPARE(cart(loadedCarts, loadedDc, auIp), QString());
        QCOMPARE(snapshot(), before);
    }
}

void TestTeamProcedures::teamWithoutRecordKeepsItsRows()
{
    // Cart rows written before the team had a record: the screen shows no carts, and saving
    // that keeps the rows; numbers typed in take over.
    server::postTeamCartCharge(m_db, {kWeekday, kCourse, kTime}, 2, 0, {kEmp, kIp});
    const QString before = snapshot();
    // Zero carts at this point keeps the posted rows untouched.
    QCOMPARE(cart(QStringLiteral("0"), QStringLiteral("0")), QString());
    QCOMPARE(snapshot(), before);
    // A number typed in takes over: one cart, 25000 per visit.
    QCOMPARE(cart(QStringLiteral("1"), QStringLiteral("0")), QString());
    QCOMPARE(cartAmounts(), (QStringList{"25000", "25000", "25000", "25000"}));
    // After that save, zero carts is a real change and removes every cart row.
    QCOMPARE(cart(QStringLiteral("0"), QStringLiteral("0")), QString());
    QCOMPARE(cartAmounts(), (QStringList{"-", "-", "-", "-"}));
}

void TestTeamProcedures::cartRefused_data()
{
    QTest::addColumn<QString>("carts");
    QTest::addColumn<QString>("dc");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("prepaid");   // 101 prepaid 100,000 of cart charge
    QTest::addColumn<QString>("says");
    QTest::newRow("negative carts") << "-1" << "0" << false << false << "0대 이상";
    QTest::newRow("discount above 100") << "1" << "101" << false << false << "0에서 100";
    QTest::newRow("negative discount") << "1" << "-5" << false << false << "0에서 100";
    QTest::newRow("closed day") << "1" << "0" << true << false << "마감된 영업일자";
    // The day stays closed even when the numbers match what was saved.
    QTest::newRow("closed day, same numbers") << "2" << "10" << true << false << "마감";
    // Once 101's row is marked prepaid, saving no carts is refused.
    QTest::newRow("less than already prepaid") << "0" << "0" << false << true << "선불";
}

void TestTeamProcedures::cartRefused()
{
    QFETCH(QString, carts);
    QFETCH(QString, dc);
    QFETCH(bool, closed);
    QFETCH(bool, prepaid);
    QFETCH(QString, says);
    // A 180000 charge exists before each refusal, so each refusal is tested against rows it could
    // have changed.
    QCOMPARE(cart(QStringLiteral("2"), QStringLiteral("10")), QString());
    if (prepaid) {
        m_db.exec(QStringLiteral("UPDATE HA020MS SET PREPAY_GUBUN = 'P' WHERE LOCKER_NO = '101'"));
    }
    if (closed) {
        // An HC010MS row with CLOSE_YN 'Y' for the date is what closes the day in these tests.
        m_db.exec(QStringLiteral("INSERT INTO HC010MS (SALE_DATE, CLOSE_YN) VALUES (:D, 'Y')"),
                  {{"D", kWeekday}});
    }
    const QString before = snapshot();
    // In the check-in's save transaction, which goes on to commit: nothing was written.
    db::Transaction tx(m_db);
    const QString msg = cart(carts, dc);
    tx.commit();
    // Only part of the message is matched.
    QVERIFY2(msg.contains(says), qPrintable(msg));
    QCOMPARE(snapshot(), before);
}

void TestTeamProcedures::visitInSettlement()
{
    // A cashier holds 104-12 in settlement: its cart row changes only when the desk names it
    // (locker and a two-digit sequence in AU_IP); the rows then carry the workstation address.
    QCOMPARE(cart(QStringLiteral("1"), QStringLiteral("0")), QString());
    // An HA090MS row puts visit 104-12 into settlement.
    m_db.exec(QStringLiteral("INSERT INTO HA090MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ) "
                             "VALUES (:D, '104', 12)"),
              {{"D", kWeekday}});
    const QString before = snapshot();
    // Without a locker in AU_IP the save is refused with the visit named in the message, and
    // nothing is written.
    QVERIFY(cart(QStringLiteral("2"), QStringLiteral("0")).contains(QStringLiteral("104-12")));
    QCOMPARE(snapshot(), before);
    // '1011' does not name 104-12, so the refusal stands.
    QVERIFY(cart(QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("1011"))
                .contains(QStringLiteral("104-12")));
    QCOMPARE(snapshot(), before);
    // '10412' is locker 104 followed by sequence 12, so the save goes through: 2 carts make
    // 200000, or 50000 per visit.
    QCOMPARE(cart(QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("10412")), QString());
    QCOMPARE(cartAmounts(), (QStringList{"50000", "50000", "50000", "50000"}));
    // Every cart row and the team record now carry the call context's kDeskIp, not the text sent
    // as AU_IP.
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM HA020MS WHERE U_IP <> :IP"),
                         {{"IP", kDeskIp}}),
             QStringLiteral("0"));
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT U_IP FROM HA016MS")), kDeskIp);
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT MAX(U_IP) FROM HA020MS")), kDeskIp);
}

void TestTeamProcedures::slotsMadeAndWithdrawn()
{
    // Two carts are saved first, since the slot save must send the cart count already saved.
    QCOMPARE(cart(QStringLiteral("2"), QStringLiteral("0")), QString());
    // Status '2' with 1 caddy and 2 carts makes one caddy slot and two cart slots.
    QCOMPARE(roundInfo(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("2")), QString());
    // '1:01:0' reads as one caddy slot, numbered '01', with no caddy assigned yet.
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) || ':' || MIN(SEQ_NO) || ':' || "
                                        "COUNT(CADY_NO) FROM HA011MS WHERE POST_DATE = :D AND "
                                        "POST_COURSE = :C AND POST_TIME = :T"),
                         {{"D", kWeekday}, {"C", kCourse}, {"T", kTime}}),
             QStringLiteral("1:01:0"));
    // The cart slots are numbered '01' and '02'.
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) || ':' || MIN(SEQ_NO) || ':' || "
                                        "MAX(SEQ_NO) FROM HA012MS")),
             QStringLiteral("2:01:02"));
    // The team record keeps the counts as caddies/carts.
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT CADY_CNT || '/' || CART_CNT FROM HA016MS")),
             QStringLiteral("1/2"));
    // Status '3' withdraws every slot of both kinds while none is assigned.
    QCOMPARE(roundInfo(QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2")), QString());
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM HA011MS) + "
                                        "(SELECT COUNT(*) FROM HA012MS)")),
             QStringLiteral("0"));
    // Made again after the withdrawal.
    QCOMPARE(roundInfo(QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2")), QString());
    // Two caddies now give two caddy slots.
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM HA011MS")), QStringLiteral("2"));
}

void TestTeamProcedures::slotsRefused_data()
{
    // setup picks what exists before the refused call: 'made' slots, an assigned 'caddy' or
    // 'cart', 'novisits', or a closed day, with 'madeclosed' combining slots and closure.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("caddies");
    QTest::addColumn<QString>("carts");
    QTest::addColumn<QString>("says");
    QTest::newRow("slots exist") << "made" << "2" << "1" << "1" << "이미 확정";
    QTest::newRow("no visits") << "novisits" << "2" << "1" << "1" << "내장객";
    QTest::newRow("closed day") << "closed" << "2" << "1" << "1" << "마감";
    QTest::newRow("no caddy") << "" << "2" << "0" << "1" << "배치캐디";
    QTest::newRow("negative carts") << "" << "2" << "1" << "-1" << "배치카트";
    // Sending 3 carts when 1 was saved is refused.
    QTest::newRow("carts not saved") << "" << "2" << "1" << "3" << "먼저 저장";
    QTest::newRow("bad status") << "" << "1" << "1" << "1" << "처리구분";
    QTest::newRow("nothing to withdraw") << "" << "3" << "1" << "1" << "취소할";
    QTest::newRow("caddy assigned") << "caddy" << "3" << "1" << "1" << "캐디가 배정";
    QTest::newRow("cart assigned") << "cart" << "3" << "1" << "1" << "카트가 배정";
    QTest::newRow("withdraw on closed day") << "madeclosed" << "3" << "1" << "1" << "마감";
}

void TestTeamProcedures::slotsRefused()
{
    QFETCH(QString, setup);
    QFETCH(QString, status);
    QFETCH(QString, caddies);
    QFETCH(QString, carts);
    QFETCH(QString, says);
    QCOMPARE(cart(QStringLiteral("1"), QStringLiteral("0")), QString());
    // Every setup that needs existing slots makes them with one caddy and one cart.
    if (setup.startsWith(QLatin1String("made")) || setup == QLatin1String("caddy")
        || setup == QLatin1String("cart"))
        QCOMPARE(roundInfo(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1")), QString());
    if (setup == QLatin1String("caddy"))
        m_db.exec(QStringLiteral("UPDATE HA011MS SET CADY_NO = '000123', CADY_NAME = '캐디'"));
    if (setup == QLatin1String("cart"))
        m_db.exec(QStringLiteral("UPDATE HA012MS SET CART_NO = '00007'"));
    if (setup == QLatin1String("novisits"))
        m_db.exec(QStringLiteral("DELETE FROM HA010MS"));
    // endsWith matches both 'closed' and 'madeclosed'.
    if (setup.endsWith(QLatin1String("closed"))) {
        m_db.exec(QStringLiteral("INSERT INTO HC010MS (SALE_DATE, CLOSE_YN) VALUES (:D, 'Y')"),
                  {{"D", kWeekday}});
    }
    // Taken after setup, so only the refused call is checked for writes.
    const QString before = snapshot();
    const QString msg = roundInfo(status, caddies, carts);
    QVERIFY2(msg.contains(says), qPrintable(msg));
    QCOMPARE(snapshot(), before);
}

void TestTeamProcedures::withdrawRacesStarter_data()
{
    QTest::addColumn<bool>("starterFirst");
    QTest::newRow("starter assigns first") << true;
    QTest::newRow("desk withdraws first") << false;
}

// The starter's assignment of a caddy to the team's first slot, as one save of its own.
static bool assignCaddy(db::Database &db)
{
    // Claims slot '01' only while CADY_NO is still null and reports success only when exactly one
    // row changed, so a slot that was withdrawn or already assigned gives false.
    return db::inTransaction(db, [&] {
        return db.exec(QStringLiteral("UPDATE HA011MS SET CADY_NO = '000123', U_DATE = '1' "
                                      "WHERE POST_DATE = :D AND POST_COURSE = :C AND "
                                      "POST_TIME = :T AND SEQ_NO = '01' AND CADY_NO IS NULL"),
                       {{"D", kWeekday}, {"C", kCourse}, {"T", kTime}})
               == 1;
    });
}

void TestTeamProcedures::withdrawRacesStarter()
{
    QFETCH(bool, starterFirst);
    // One cart saved and slots made with one caddy and one cart: the state both parties start
    // from.
    QCOMPARE(cart(QStringLiteral("1"), QStringLiteral("0")), QString());
    QCOMPARE(roundInfo(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1")), QString());

    // The one that comes first holds its save open while the other one starts.
    const db::ConnectTarget target = TestDb::targetOf(m_db);
    // Stays -1 until the other thread records 1 for a win or 0 for a refusal; if the thread cannot
    // connect, error is set and the test fails on that instead.
    std::atomic<int> otherWon{-1};
    QString error;
    // Opened before the first party acts, so its write stays uncommitted and blocks the other
    // party until tx.commit() below.
    db::Transaction tx(m_db);
    bool firstWon = false;
    if (starterFirst)
        firstWon = assignCaddy(m_db);
    else
        firstWon = roundInfo(QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("1")).isEmpty();
    QVERIFY(firstWon);
    // The second party runs on its own connection and must wait for the first one's uncommitted
    // write.
    QThread *other = QThread::create([&] {
        db::Database db(QStringLiteral("other"));
        db.setTarget(target);
        if (!db.open(&error))
            return;
        // This connection's call context uses kIp, unlike m_db's kDeskIp.
        db.setCallContext({kEmp, kIp, QStringLiteral("HAI010")});
        try {
            if (starterFirst) {
                db::StoredProc proc(db);
                proc.setName(QStringLiteral("PR_HAI010_04"));
                const Params p{{"APOST_DATE", kWeekday}, {"APOST_COURSE", kCourse},
                               {"APOST_TIME", kTime},    {"APOST_CADY_CNT", "1"},
                               {"APOST_CART_CNT", "1"},  {"APOST_STATUS", "3"}};
                for (auto it = p.begin(); it != p.end(); ++it)
                    proc.setParam(it.key(), it.value());
                proc.exec();
                // A withdrawal that returns no AMSG counts as a win.
                otherWon = proc.param(QStringLiteral("AMSG")).isEmpty() ? 1 : 0;
            } else {
                otherWon = assignCaddy(db) ? 1 : 0;
            }
        } catch (const db::DbError &e) {
            error = e.text();
        }
    });
    other->start();
    // Still running after 300 ms shows it is blocked behind the first transaction.
    QVERIFY(!other->wait(300));   // it waits for the first one
    // The commit releases the block, and the other party then works on the committed state.
    tx.commit();
    QVERIFY(other->wait(30000));
    delete other;
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The second party always loses: the withdrawal finds a caddy assigned, or the starter finds
    // no slot.
    QCOMPARE(otherWon.load(), 0);
    const QString left = m_db.scalar(QStringLiteral("SELECT COUNT(*) || ':' || COUNT(CADY_NO) "
                                                    "FROM HA011MS"));
    // '1:1' is the assigned slot that is left; '0:0' means the withdrawal removed it first.
    QCOMPARE(left, starterFirst ? QStringLiteral("1:1") : QStringLiteral("0:0"));
}

void TestTeamProcedures::withdrawRacesStarterAtOnce()
{
    // Desk and starter at the same moment, round after round: exactly one of them wins.
    const int rounds = race::rounds(10);
    QCOMPARE(cart(QStringLiteral("1"), QStringLiteral("0")), QString());
    const db::ConnectTarget target = TestDb::targetOf(m_db);
    const db::CallContext context{kEmp, kIp, QStringLiteral("HAI010")};
    int deskWins = 0, starterWins = 0;
    for (int r = 0; r < rounds; ++r) {
        // Each round clears both slot tables and makes the slots again, so every round starts with
        // an unassigned caddy slot.
        m_db.exec(QStringLiteral("DELETE FROM HA011MS"));
        m_db.exec(QStringLiteral("DELETE FROM HA012MS"));
        QCOMPARE(roundInfo(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1")),
                 QString());
        // The two semaphores let both desks get ready and then start together through
        // race::runTogether.
        QSemaphore ready, go;
        // Desk 0 withdraws the slots, and the AMSG it returns is its refusal, empty on a win.
        Desk desk(target, 0, ready, go, [](db::Database &db) {
            db::StoredProc proc(db);
            proc.setName(QStringLiteral("PR_HAI010_04"));
            for (const auto &[k, v] : std::initializer_list<std::pair<const char *, QString>>{
                     {"APOST_DATE", kWeekday}, {"APOST_COURSE", kCourse},
                     {"APOST_TIME", kTime}, {"APOST_STATUS", QStringLiteral("3")}})
                proc.setParam(QLatin1String(k), v);
            proc.exec();
            return proc.param(QStringLiteral("AMSG"));
        }, context);
        // Desk 1 assigns the caddy and returns a message only when there was no slot to claim.
        Desk starter(target, 1, ready, go, [](db::Database &db) {
            return assignCaddy(db) ? QString() : QStringLiteral("no slot to assign");
        }, context);
        QVERIFY(race::runTogether(ready, go, {&desk, &starter}));
        QVERIFY2(desk.failure.isEmpty(), qPrintable(desk.failure));
        QVERIFY2(starter.failure.isEmpty(), qPrintable(starter.failure));
        const int won[2] = {desk.refusal.isEmpty() ? 1 : 0, starter.refusal.isEmpty() ? 1 : 0};
        // Exactly one of the two wins each round, whichever runs first.
        QCOMPARE(won[0] + won[1], 1);
        const QString left = m_db.scalar(QStringLiteral("SELECT COUNT(*) || ':' || "
                                                        "COUNT(CADY_NO) FROM HA011MS"));
        // The table matches the winner: nothing left after a withdrawal, one assigned slot after
        // the starter.
        QCOMPARE(left, won[0] == 1 ? QStringLiteral("0:0") : QStringLiteral("1:1"));
        deskWins += won[0];
        starterWins += won[1];
    }
    // The counts are printed, not checked.
    qInfo("desk won %d, starter won %d of %d rounds", deskWins, starterWins, rounds);
}

void TestTeamProcedures::remarksAndMealMark_data()
{
    QTest::addColumn<bool>("packageRows");   // the reservation has two package rows
    QTest::addColumn<QString>("food");
    QTest::addColumn<QString>("expected");   // FOOD_YN of the package rows, "" = no row
    // With no package row, ticking the mark makes one row, for upjang 2001.
    QTest::newRow("mark set, no package row yet") << false << "Y" << "2001:Y";
    // Clearing the mark with no package row makes none.
    QTest::newRow("mark cleared, no package row") << false << "" << "";
    QTest::newRow("mark set on every package row") << true << "Y" << "2001:Y,3016:Y";
    QTest::newRow("mark cleared on every row") << true << "" << "2001:,3016:";
    // 'N' clears the mark just as a blank does.
    QTest::newRow("N counts as not ticked") << true << "N" << "2001:,3016:";
}

void TestTeamProcedures::remarksAndMealMark()
{
    QFETCH(bool, packageRows);
    QFETCH(QString, food);
    QFETCH(QString, expected);
    // The reservation starts with other remarks, so the check below shows they were overwritten.
    m_db.exec(QStringLiteral("INSERT INTO CA020MS (RSV_NO, COME_DATE, COURSE_CODE, COME_TIME, "
                             "STATUS_CODE, GUEST_NAME, CHARGE_GUBUN, REMARKS) VALUES (:R, :D, "
                             ":C, :T, 'OK', '홍길동', '20', '예전 메모')"),
              {{"R", kRsv}, {"D", kWeekday}, {"C", kCourse}, {"T", kTime}});
    // Each package row starts with the opposite of the mark about to be saved, so every case must
    // change FOOD_YN.
    if (packageRows) {
        for (const char *upjang : {"2001", "3016"})
            m_db.exec(QStringLiteral("INSERT INTO CA022MS (RSV_NO, UPJANG_CODE, FOOD_YN) "
                                     "VALUES (:R, :U, :F)"),
                      {{"R", kRsv}, {"U", QLatin1String(upjang)},
                       {"F", food == QLatin1String("Y") ? QString() : QStringLiteral("Y")}});
    }
    const QString remark = QStringLiteral("우천시 식음 이용, 카트 2대 요청");
    // PR_HAI010_07 declares no AMSG, so the return value is ignored; a refusal would throw.
    call(QStringLiteral("PR_HAI010_07"), {{"ARSV_NO", kRsv}, {"AREMARKS", remark},
                                          {"AFOOD_YN", food}, {"AU_EMP_NO", kEmp},
                                          {"AU_IP", kIp}});
    // The remarks, the employee and AU_IP are written together on the reservation.
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT REMARKS || '|' || U_EMP_NO || '|' || U_IP "
                                        "FROM CA020MS WHERE RSV_NO = :R"),
                         {{"R", kRsv}}),
             remark + QStringLiteral("|") + kEmp + QStringLiteral("|") + kIp);
    db::Query q(m_db);
    q.setSql(QStringLiteral("SELECT UPJANG_CODE, FOOD_YN FROM CA022MS WHERE RSV_NO = :R "
                            "ORDER BY UPJANG_CODE"));
    q.bind("R", kRsv);
    q.open();
    QStringList got;
    while (q.next())
        got << q.value(0) + u':' + q.value(1);
    // Rows are joined as upjang:FOOD_YN; '2001:,3016:' is two rows with the mark cleared.
    QCOMPARE(got.join(u','), expected);
    // What the check-in reads back for its package box.
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT MAX(food_yn) FROM ca022ms WHERE rsv_no = :R"),
                         {{"R", kRsv}}),
             food == QLatin1String("Y") ? QStringLiteral("Y") : QString());
}

void TestTeamProcedures::unknownReservationRefused()
{
    // Taken before the failing call, so the check at the end shows the refusal wrote nothing.
    const QString before = snapshot();
    bool refused = false;
    // The refusal comes as a db::DbError rather than as an AMSG, and refused records that it came.
    try {
        call(QStringLiteral("PR_HAI010_07"), {{"ARSV_NO", QStringLiteral("NO-SUCH")},
                                              {"AREMARKS", QStringLiteral("메모")},
                                              {"AFOOD_YN", QStringLiteral("Y")}});
    } catch (const db::DbError &e) {
        refused = true;
        QVERIFY2(e.text().contains(QStringLiteral("예약 정보가 없습니다")), qPrintable(e.text()));
    }
    // Fails if the call returned normally.
    QVERIFY(refused);
    QCOMPARE(snapshot(), before);
}

void TestTeamProcedures::twoDesksSaveRemarks_data()
{
    QTest::addColumn<bool>("packageRows");   // the reservation has two package rows
    QTest::addColumn<QString>("foodA");
    QTest::addColumn<QString>("foodB");
    // Both desks tick the mark and there is no package row: the row made for it must still be made
    // only once.
    QTest::newRow("no package row, both tick the meal") << false << "Y" << "Y";
    // The last desk decides; if it cleared the mark, at most one cleared row left by the other
    // desk may remain.
    QTest::newRow("no package row, one ticks it") << false << "Y" << "";
    QTest::newRow("package rows, one clears it") << true << "" << "Y";
}

void TestTeamProcedures::twoDesksSaveRemarks()
{
    QFETCH(bool, packageRows);
    QFETCH(QString, foodA);
    QFETCH(QString, foodB);
    // Each desk sends its own AU_IP, which is how the checks below find the desk that saved last.
    const QStringList ips{QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2")};
    const QStringList remarks{QStringLiteral("가데스크: 우천시 식음 이용"),
                              QStringLiteral("나데스크: 카트 2대 요청")};
    const QStringList foods{foodA, foodB};
    const db::ConnectTarget target = TestDb::targetOf(m_db);
    // race::rounds() gives the number of rounds.
    for (int round = 0; round < race::rounds(); ++round) {
        // Each round restores the reservation with old remarks, and the package rows when asked,
        // in one transaction before the desks start.
        db::inTransaction(m_db, [&] {
            m_db.exec(QStringLiteral("DELETE FROM CA022MS"));
            m_db.exec(QStringLiteral("DELETE FROM CA020MS"));
            m_db.exec(QStringLiteral("INSERT INTO CA020MS (RSV_NO, COME_DATE, COURSE_CODE, "
                                     "COME_TIME, STATUS_CODE, GUEST_NAME, CHARGE_GUBUN, REMARKS) "
                                     "VALUES (:R, :D, :C, :T, 'OK', '홍길동', '20', '예전 메모')"),
                      {{"R", kRsv}, {"D", kWeekday}, {"C", kCourse}, {"T", kTime}});
            if (packageRows) {
                for (const char *upjang : {"2001", "3016"})
                    m_db.exec(QStringLiteral("INSERT INTO CA022MS (RSV_NO, UPJANG_CODE) "
                                             "VALUES (:R, :U)"),
                              {{"R", kRsv}, {"U", QLatin1String(upjang)}});
            }
        });
        QSemaphore ready, go;
        // save(i) builds desk i's call, capturing i by value and the shared lists by reference;
        // the lists outlive both desks of the round.
        auto save = [&](int i) {
            return [&, i](db::Database &db) {
                return race::call(db, QStringLiteral("PR_HAI010_07"),
                                  {{"ARSV_NO", kRsv}, {"AREMARKS", remarks[i]},
                                   {"AFOOD_YN", foods[i]}, {"AU_EMP_NO", kEmp},
                                   {"AU_IP", ips[i]}});
            };
        };
        // Both desks save the same reservation with different remarks, marks and addresses.
        Desk a(target, 1, ready, go, save(0));
        Desk b(target, 2, ready, go, save(1));
        QVERIFY(race::runTogether(ready, go, {&a, &b}));
        QVERIFY2(a.failure.isEmpty(), qPrintable(a.failure));
        QVERIFY2(b.failure.isEmpty(), qPrintable(b.failure));
        // Neither desk may be refused: concurrent saves of the same reservation both succeed.
        QVERIFY2(a.refusal.isEmpty() && b.refusal.isEmpty(),
                 qPrintable(QStringLiteral("round %1: '%2' / '%3'")
                                .arg(round).arg(a.refusal, b.refusal)));

        // The reservation holds the remarks of the desk that saved last ...
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM CA020MS")), QStringLiteral("1"));
        // The reservation's U_IP names the desk that saved last.
        const QString savedBy = m_db.scalar(QStringLiteral("SELECT U_IP FROM CA020MS "
                                                           "WHERE RSV_NO = :R"),
                                            {{"R", kRsv}});
        QVERIFY2(ips.contains(savedBy), qPrintable(savedBy));
        // last indexes remarks and foods, and is valid because savedBy was just found in ips.
        const int last = ips.indexOf(savedBy);
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT REMARKS FROM CA020MS WHERE RSV_NO = :R"),
                             {{"R", kRsv}}),
                 remarks[last]);
        // ... and its meal mark, on every package row, none of them twice.
        const QString mark = foods[last] == QLatin1String("Y") ? QStringLiteral("Y") : QString();
        db::Query q(m_db);
        q.setSql(QStringLiteral("SELECT UPJANG_CODE, COALESCE(FOOD_YN, ''), U_IP FROM CA022MS "
                                "WHERE RSV_NO = :R ORDER BY UPJANG_CODE"));
        q.bind("R", kRsv);
        q.open();
        QStringList upjangs;
        while (q.next()) {
            upjangs << q.value(0);
            // Every row carries the last desk's mark and address, so no row keeps the other desk's
            // save.
            QCOMPARE(q.value(1), mark);
            QCOMPARE(q.value(2), savedBy);
        }
        q.close();
        // Existing rows stay two. A ticked mark leaves exactly one 2001 row, not one from each
        // desk, and a cleared mark allows one cleared row or none.
        if (packageRows)
            QCOMPARE(upjangs, (QStringList{"2001", "3016"}));
        else if (!mark.isEmpty())
            QCOMPARE(upjangs, QStringList{"2001"});
        else
            QVERIFY2(upjangs.size() <= 1, qPrintable(upjangs.join(u',')));
    }
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestTeamProcedures)
#include "tst_teamprocedures.moc"
