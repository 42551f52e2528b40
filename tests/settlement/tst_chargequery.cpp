/*
 * Checks the settlement statements against the demo day that initTestCase seeds once into a
 * schema-only test database. run() binds a visit's parameters to a statement and reads the columns
 * the tests compare into Row values. openVisit and paidVisit pick that visit straight from the
 * tables, and chargedTotal recomputes its charges for comparison. Every test shares m_db.
 * lateSales adds rows for a single data row and always removes them again, so the tests after it
 * see the demo day as seeded.
 */
#include "core/Db.h"
#include "server/DayCheck.h"
#include "server/DemoData.h"
#include "settlement/ChargeQuery.h"
#include "support/TestDb.h"

#include "core/Money.h"

#include <QScopeGuard>
#include <QtTest>

// The settlement statements on the demo day: every unit has open visits to settle, the payer
// group spans two teams, one team is paid; each unit's rows in both orders, their amounts
// against the day's charge and outlet rows read directly, and the paid team's stored bill.

using namespace settlement;

namespace {

// seedDemo takes this date and the queries bind kDate, so the two must name the same day.
const QDate kToday(2026, 12, 14);
const QString kDate = QStringLiteral("20261214");

// The few list columns the tests compare; the amounts default to 0.
struct Row
{
    QString locker, seq, course, time;
    qint64 saleTot = 0, prepayTot = 0, payTot = 0;
    QString payYn;
};

} // namespace

// Every slot runs against the one connection that initTestCase opens and cleanupTestCase closes.
class TestChargeQuery : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_db.close(); }

    void openUnits_data();
    void openUnits();
    void paidTeamStoredBill();
    void salesAsTheDayCheckCounts();
    void lateSales_data();
    void lateSales();
    void everyValueBound_data();
    void everyValueBound();

private:
    // Runs `sql` for the visit (locker, seq) on kDate and returns its rows in the order the
    // statement gives.
    QList<Row> run(const QString &sql, const QString &locker, const QString &seq);
    // The first player of an open team whose visits fit `where` (HA010MS V).
    QPair<QString, QString> openVisit(const QString &where);
    // The first visit of the paid team.
    QPair<QString, QString> paidVisit();
    qint64 chargedTotal(const Row &row);
    // The named connection that every test and helper queries.
    db::Database m_db{QStringLiteral("chargequery")};
};

// A failed QVERIFY2 returns here, so a database that did not open is never seeded.
void TestChargeQuery::initTestCase()
{
    QString error;
    QVERIFY2(TestDb::openWithSchema(m_db, &error), qPrintable(error));
    server::seedDemo(m_db, kToday);
}

QList<Row> TestChargeQuery::run(const QString &sql, const QString &locker, const QString &seq)
{
    db::Query q(m_db);
    q.setSql(sql);
    bindAll(q, visitParams(kDate, locker, seq));
    q.open();
    // The list's fields, in order.
    [&] { QCOMPARE(q.fieldNames().size(), qsizetype(col::Count)); }();
    QList<Row> rows;
    while (q.next()) {
        Row r;
        r.locker = q.value(col::LockerNo);
        r.seq = q.value(col::LockerSeq);
        r.course = q.value(col::ComeCourse);
        r.time = q.value(col::ComeTime);
        r.saleTot = q.value(col::SaleTot).toLongLong();
        // The fourth prepay column, counted from col::PrepayFirst.
        r.prepayTot = q.value(col::PrepayFirst + 3).toLongLong();
        r.payTot = q.value(col::PayTot).toLongLong();
        r.payYn = q.value(col::PayYn);
        rows.append(r);
    }
    q.close();
    return rows;
}

// Rows with a NULL PAY_YN count as open. `where` is pasted into the SQL text and must use the
// alias V. An empty pair means that no visit fits.
QPair<QString, QString> TestChargeQuery::openVisit(const QString &where)
{
    db::Query q(m_db);
    q.setSql(QStringLiteral("SELECT V.LOCKER_NO, V.LOCKER_SEQ FROM HA010MS V "
                            "WHERE V.SALE_DATE = :D AND COALESCE(V.PAY_YN, 'N') <> 'Y' AND ")
             + where + QStringLiteral(" ORDER BY V.COME_TIME, V.COME_SEQ"));
    q.bind(QStringLiteral("D"), kDate);
    q.open();
    QPair<QString, QString> visit;
    if (q.next())
        visit = {q.value(0), q.value(1)};
    q.close();
    return visit;
}

// What the visit was charged: its fee rows and the outlet sales charged to it.
qint64 TestChargeQuery::chargedTotal(const Row &row)
{
    // :D, :L and :S are bound for both sums.
    const QHash<QString, QString> p{{QStringLiteral("D"), kDate},
                                    {QStringLiteral("L"), row.locker},
                                    {QStringLiteral("S"), row.seq}};
    // Fee rows of menu kinds 20 to 23 plus the outlet bills decided onto the visit. COALESCE makes
    // a sum of no rows 0, so a visit with a 150000 green fee and one 30000 lounge bill gives
    // 180000.
    return m_db.scalar(QStringLiteral("SELECT COALESCE(SUM(SALE_AMT), 0) FROM HA020MS "
                                      "WHERE SALE_DATE = :D AND LOCKER_NO = :L "
                                      "AND LOCKER_SEQ = :S AND MENU_GUBUN IN ('20', '21', "
                                      "'22', '23')"),
                       p)
               .toLongLong()
           + m_db.scalar(QStringLiteral("SELECT COALESCE(SUM(SALE_AMT), 0) FROM HA030MS "
                                        "WHERE SALE_DATE = :D AND DECI_LOCKER_NO = :L "
                                        "AND DECI_LOCKER_SEQ = :S"),
                         p)
                 .toLongLong();
}

// The payer-group row picks a visit that pays for someone who arrived at another tee time, so its
// unit must span at least two tee times.
void TestChargeQuery::openUnits_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("where");      // which open visit is searched
    QTest::addColumn<int>("teams");          // the least number of teams the unit spans
    QTest::newRow("team") << "A" << "V.COME_SEQ = 1" << 1;
    QTest::newRow("payer group") << "B"
                                 << "EXISTS (SELECT 1 FROM HA010MS O WHERE O.SALE_DATE = "
                                    "V.SALE_DATE AND O.JIBUL_LOCKER_NO = V.LOCKER_NO AND "
                                    "O.JIBUL_LOCKER_SEQ = V.LOCKER_SEQ AND O.COME_TIME <> "
                                    "V.COME_TIME)"
                                 << 2;
    QTest::newRow("group") << "C" << "V.EVENT_NO <> ''" << 1;
}

void TestChargeQuery::openUnits()
{
    QFETCH(QString, unit);
    QFETCH(QString, where);
    QFETCH(int, teams);
    const auto [locker, seq] = openVisit(where);
    QVERIFY2(!locker.isEmpty(), "the demo day has no open visit of this unit");
    // The same unit is run in both orders; the two lists must hold the same number of rows.
    const QList<Row> byTime = run(chargeSql(unitOf(unit), Order::TeeTime), locker, seq);
    const QList<Row> byLocker = run(chargeSql(unitOf(unit), Order::LockerNo), locker, seq);
    QVERIFY(!byTime.isEmpty());
    QCOMPARE(byLocker.size(), byTime.size());
    QSet<QString> times;
    QStringList timeOrder, lockerOrder;
    bool searchedListed = false;
    for (const Row &r : byTime) {
        times.insert(r.course + r.time);
        timeOrder << r.course + r.time;
        searchedListed = searchedListed || (r.locker == locker && r.seq == seq);
        QCOMPARE(r.payYn, QStringLiteral("N"));
        // An open row splits its sales into prepaid and still due, and its sales must equal the
        // fee and outlet rows read directly.
        QCOMPARE(r.saleTot, r.prepayTot + r.payTot);
        QCOMPARE(r.saleTot, chargedTotal(r));
    }
    QVERIFY(searchedListed);
    QVERIFY(times.size() >= teams);
    QStringList sortedTimes = timeOrder;
    sortedTimes.sort();
    // Course and time are compared as one text: "IC0700" sorts before "IC0710", and every "IC"
    // time sorts before any "OC" time.
    if (unit == QLatin1String("A"))
        QCOMPARE(times.size(), 1);
    else
        QCOMPARE(timeOrder, sortedTimes);
    for (const Row &r : byLocker)
        lockerOrder << r.locker;
    QStringList sortedLockers = lockerOrder;
    sortedLockers.sort();
    // Locker numbers are compared as text, so "100" sorts before "99".
    QCOMPARE(lockerOrder, sortedLockers);
}

// The earliest paid visit is taken. Its stored bill must list as many rows as its team list, in
// the same tee-time order, each paid and at the searched tee time.
void TestChargeQuery::paidTeamStoredBill()
{
    db::Query q(m_db);
    q.setSql(QStringLiteral("SELECT LOCKER_NO, LOCKER_SEQ, COME_COURSE, COME_TIME FROM HA010MS "
                            "WHERE SALE_DATE = :D AND PAY_YN = 'Y' ORDER BY COME_TIME"));
    q.bind(QStringLiteral("D"), kDate);
    q.open();
    QVERIFY2(q.next(), "the demo day has no paid team");
    const QString locker = q.value(0), seq = q.value(1), course = q.value(2), time = q.value(3);
    q.close();
    const QList<Row> bill = run(storedBillSql(Order::TeeTime), locker, seq);
    const QList<Row> team = run(chargeSql(Unit::Team, Order::TeeTime), locker, seq);
    QVERIFY(!bill.isEmpty());
    QCOMPARE(bill.size(), team.size());
    for (int i = 0; i < bill.size(); ++i) {
        QCOMPARE(bill.at(i).payYn, QStringLiteral("Y"));
        QCOMPARE(bill.at(i).course + bill.at(i).time, course + time);
        // Unit "A" shows each visit's bill row as paid.
        QCOMPARE(team.at(i).payYn, QStringLiteral("Y"));
    }
}

// Bill lines stored as paid, lowest locker and sequence first.
QPair<QString, QString> TestChargeQuery::paidVisit()
{
    db::Query q(m_db);
    q.setSql(QStringLiteral("SELECT LOCKER_NO, LOCKER_SEQ FROM HA070MS WHERE SALE_DATE = :D "
                            "AND PAY_YN = 'Y' ORDER BY LOCKER_NO, LOCKER_SEQ"));
    q.bind(QStringLiteral("D"), kDate);
    q.open();
    QPair<QString, QString> visit;
    if (q.next())
        visit = {q.value(0), q.value(1)};
    q.close();
    return visit;
}

// Every team's list counts each visit's sales as the day check does (server::visitSalesSql),
// the figure a paid line is held against.
void TestChargeQuery::salesAsTheDayCheckCounts()
{
    // Keyed "locker-seq", the same key that each listed row is looked up by.
    QHash<QString, qint64> counted;
    db::Query q(m_db);
    q.setSql(server::visitSalesSql());
    q.bind(QStringLiteral("SALE_DATE"), kDate);
    q.open();
    while (q.next())
        counted.insert(q.value(0) + u'-' + q.value(1), q.value(2).toLongLong());
    q.close();
    // One locker per tee time, the lowest as text, to search that team.
    q.setSql(QStringLiteral("SELECT MIN(LOCKER_NO), COME_COURSE, COME_TIME FROM HA010MS "
                            "WHERE SALE_DATE = :D GROUP BY COME_COURSE, COME_TIME"));
    q.bind(QStringLiteral("D"), kDate);
    q.open();
    QList<QString> firsts;
    while (q.next())
        firsts << q.value(0);
    q.close();
    QVERIFY(!firsts.isEmpty());
    int listed = 0;
    for (const QString &locker : firsts) {
        // The lowest sequence that locker has anywhere on the day.
        const QString seq = m_db.scalar(QStringLiteral("SELECT MIN(LOCKER_SEQ) FROM HA010MS "
                                                       "WHERE SALE_DATE = :D AND LOCKER_NO = :L"),
                                        {{QStringLiteral("D"), kDate}, {QStringLiteral("L"), locker}});
        for (const Row &r : run(chargeSql(Unit::Team, Order::TeeTime), locker, seq)) {
            // The default of −1 makes any listed visit that the day check does not count fail the
            // comparison.
            QCOMPARE(r.saleTot, counted.value(r.locker + u'-' + r.seq, -1));
            ++listed;
        }
    }
    // Every row listed across the teams adds one, and the sum must equal the number of visits the
    // day check counts.
    QCOMPARE(listed, counted.size());
}

// A sale entered after the payment shows on the paid bill at the next search: the line it
// changes with the sales as paid and as they are now, and the cashier's notice naming it.
void TestChargeQuery::lateSales_data()
{
    QTest::addColumn<QString>("entered");   // on the paid visit (:L, :S)
    QTest::addColumn<QString>("removed");
    QTest::addColumn<qint64>("amount");
    // %1 is the outlet code and %2 the amount; the bill is held by, and decided onto, the paid
    // visit itself.
    const QString outlet = QStringLiteral(
        "INSERT INTO HA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, SALE_YN, SEQ_NO, "
        "SALE_AMT, TEMP_LOCKER_NO, TEMP_LOCKER_SEQ, DECI_LOCKER_NO, DECI_LOCKER_SEQ) VALUES "
        "(:D, '%1', '01', 'LATE000001', 'Y', '1', %2, :L, :S, :L, :S)");
    const QString outletGone =
        QStringLiteral("DELETE FROM HA030MS WHERE SALE_DATE = :D AND BILL_NO = 'LATE000001'");
    // SEQ_NO 99 keeps the added row apart from seeded ones, so chargeGone deletes only it. %3 is
    // the PREPAY_GUBUN literal, and NULL gives a charge not yet taken.
    const QString charge = QStringLiteral(
        "INSERT INTO HA020MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SEQ_NO, MENU_GUBUN, SALE_AMT, "
        "PREPAY_GUBUN) VALUES (:D, :L, :S, 99, '%1', %2, %3)");
    const QString chargeGone = QStringLiteral(
        "DELETE FROM HA020MS WHERE SALE_DATE = :D AND LOCKER_NO = :L AND LOCKER_SEQ = :S "
        "AND SEQ_NO = 99");
    // Nothing is run, so neither a line nor a notice may appear.
    QTest::newRow("nothing after the payment") << QString() << QString() << qint64(0);
    QTest::newRow("a gate sale") << outlet.arg("1901").arg(12000) << outletGone << qint64(12000);
    QTest::newRow("an entry fee") << outlet.arg("7901").arg(5000) << outletGone << qint64(5000);
    QTest::newRow("a lounge bill") << outlet.arg("2002").arg(33000) << outletGone
                                   << qint64(33000);
    QTest::newRow("a rental at the desk")
        << charge.arg("23").arg(15000).arg("'D'") << chargeGone << qint64(15000);
    QTest::newRow("a charge not yet taken")
        << charge.arg("22").arg(25000).arg("NULL") << chargeGone << qint64(25000);
}

void TestChargeQuery::lateSales()
{
    QFETCH(QString, entered);
    QFETCH(QString, removed);
    QFETCH(qint64, amount);
    const auto [locker, seq] = paidVisit();
    QVERIFY2(!locker.isEmpty(), "the demo day has no paid line");
    const QHash<QString, QString> p{{QStringLiteral("D"), kDate},
                                    {QStringLiteral("L"), locker},
                                    {QStringLiteral("S"), seq}};
    // Each statement with the values it names.
    const auto exec = [&](const QString &sql) {
        QHash<QString, QString> named;
        for (auto it = p.cbegin(); it != p.cend(); ++it) {
            if (sql.contains(u':' + it.key()))
                named.insert(it.key(), it.value());
        }
        m_db.exec(sql, named);
    };
    if (!entered.isEmpty())
        exec(entered);
    // The guard removes the added row on every exit, including a failed compare, before the next
    // data row runs.
    const auto undo = qScopeGuard([&] {
        if (!removed.isEmpty())
            exec(removed);
    });
    db::Query q(m_db);
    q.setSql(lateSalesSql());
    bindAll(q, visitParams(kDate, locker, seq));
    // All of the statement's parameters must be covered by the visit's values.
    QCOMPARE(q.unboundParams(), QStringList());
    q.open();
    QList<QStringList> rows;
    while (q.next())
        rows.append({q.value(0), q.value(1), q.value(2), q.value(3)});
    q.close();
    const QString notice = lateSalesNotice(m_db, kDate, locker, seq);
    if (amount == 0) {
        QVERIFY2(rows.isEmpty(), qPrintable(rows.value(0).join(u' ')));
        QCOMPARE(notice, QString());
        return;
    }
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().at(0), locker);
    // Columns 2 and 3 are the sales as paid and as they are now. For the gate sale, now minus paid
    // must be 12000.
    QCOMPARE(rows.first().at(3).toLongLong() - rows.first().at(2).toLongLong(), amount);
    QVERIFY2(notice.contains(QStringLiteral("락카 %1-%2").arg(locker, seq)), qPrintable(notice));
    QVERIFY2(notice.contains(QStringLiteral("정산 후 %1원").arg(money::format(amount))),
             qPrintable(notice));
    // The day check reports the same line.
    bool reported = false;
    // The same visit must appear among the day check's findings as charges not taken, under the
    // key "locker-seq".
    for (const server::DayFinding &f : server::checkDay(m_db, kDate)) {
        reported = reported
                   || (f.kind == server::DayFinding::Kind::ChargesNotTaken
                       && f.key == locker + u'-' + seq);
    }
    QVERIFY(reported);
}

// Three units, each with two charge orders and a head count, give 9 rows; six single statements
// bring the total to 15.
void TestChargeQuery::everyValueBound_data()
{
    QTest::addColumn<QString>("sql");
    for (Unit u : {Unit::Team, Unit::PayingLocker, Unit::Group}) {
        for (Order o : {Order::TeeTime, Order::LockerNo})
            QTest::newRow(qPrintable(QStringLiteral("charges %1 %2").arg(unitCode(u)).arg(int(o))))
                << chargeSql(u, o);
        QTest::newRow(qPrintable(QStringLiteral("head count %1").arg(unitCode(u))))
            << headCountSql(u);
    }
    QTest::newRow("stored bill") << storedBillSql(Order::TeeTime);
    QTest::newRow("tee times") << teeTimeSql();
    QTest::newRow("payer group state") << payerGroupStateSql();
    QTest::newRow("payer group busy") << payerGroupBusySql();
    QTest::newRow("mark") << markSql();
    QTest::newRow("late sales") << lateSalesSql();
}

// Every parameter of every statement gets a value from the visit or the settlement's codes.
void TestChargeQuery::everyValueBound()
{
    // Locker 1/1 need not exist: the statement only has to bind fully and open. COME_COURSE is one
    // value that visitParams does not supply.
    QFETCH(QString, sql);
    db::Query q(m_db);
    q.setSql(sql);
    QHash<QString, QString> visit = visitParams(kDate, QStringLiteral("1"), QStringLiteral("1"));
    visit.insert(QStringLiteral("COME_COURSE"), QStringLiteral("IC"));
    bindAll(q, visit);
    QCOMPARE(q.unboundParams(), QStringList());
    q.open();
    q.close();
}

// Runs the slots without a GUI application object.
QTEST_GUILESS_MAIN(TestChargeQuery)
#include "tst_chargequery.moc"
