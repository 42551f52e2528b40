/*
 * Checks server::determineFee against the demo fee table that openFeeDb seeds. Each feeCases row
 * gives a date, member number, requested charge and discount codes, round, course and tee time,
 * and then compares every returned code, its name from the ZX010MS code table, the green fee and
 * the refusal message. dayKinds checks how dayKindOf classifies dates and names holidays.
 * procedureParameters and procedureCall check the PR_HZI010_01 stored-procedure wrapper, and
 * effectiveTable checks the rule list for one date. initTestCase must run first: it opens the
 * database, adds the members the rows name and inserts three extra fee rules.
 */
#include "server/FeeEngine.h"
#include "core/Procedures.h"
#include "tst_feefixture.h"

#include <QtTest>

// The fee determination on the demo fee table: member classes, day kinds, round kinds, courses,
// tee-time bands, discounts and refusals; and PR_HZI010_01's contract.

using namespace feetest;
using server::FeeMessages::badDate;
using server::FeeMessages::badTime;
using server::FeeMessages::cancelledMember;
using server::FeeMessages::expiredMember;
using server::FeeMessages::memberOnlyCharge;
using server::FeeMessages::noRule;
using server::FeeMessages::otherClassCharge;
using server::FeeMessages::unknownCharge;
using server::FeeMessages::unknownMember;
using server::FeeMessages::unknownRate;

namespace {

// Member numbers of the cases. addMember makes each one's main member the first eight digits plus
// "00", so kAssociate hangs under kFull. kUnknown is never inserted, which is what the
// unknown-member rows depend on.
const QString kFull = QStringLiteral("0000000100");
const QString kAssociate = QStringLiteral("0000000101");
const QString kWeekdayMember = QStringLiteral("1000000100");
const QString kCancelled = QStringLiteral("0000000200");
const QString kExpired = QStringLiteral("0000000300");
const QString kRated = QStringLiteral("0000000400");
const QString kFutureCancel = QStringLiteral("0000000500");
const QString kNoEnd = QStringLiteral("2000000100");
const QString kUnknown = QStringLiteral("0000099999");

} // namespace

// Qt Test runs the private slots in declaration order, and each _data slot makes the slot of the
// same name run once per row.
class TestFeeEngine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_db.close(); }

    void feeCases_data();
    void feeCases();
    void dayKinds_data();
    void dayKinds();
    void procedureParameters();
    void procedureCall_data();
    void procedureCall();
    void effectiveTable();

private:
    QString codeName(const QString &head, const QString &code);
    // Shared by every slot. The members and rules inserted in initTestCase are never removed, so
    // every case sees the same tables.
    db::Database m_db{QStringLiteral("feeengine")};
};

void TestFeeEngine::initTestCase()
{
    QString error;
    // In Qt Test a failure in initTestCase skips every test function, and the database's error
    // text is reported.
    QVERIFY2(openFeeDb(m_db, &error), qPrintable(error));
    addMember(m_db, kFull, QStringLiteral("00"));
    addMember(m_db, kAssociate, QStringLiteral("01"));
    addMember(m_db, kWeekdayMember, QStringLiteral("03"));
    // Cancelled in 2020 although its use period runs to 2099. The feeCases row expects
    // cancelledMember, so a past cancel date refuses the member whatever the end date.
    addMember(m_db, kCancelled, QStringLiteral("00"), {}, QStringLiteral("20991231"),
              QStringLiteral("20200101"));
    // The use period ends on kWeekday itself, and the row "membership ends today" expects
    // expiredMember on that date, so the end date no longer counts as valid.
    addMember(m_db, kExpired, QStringLiteral("00"), {}, kWeekday);
    // Discount code "10" on the member record: the full member's 40000 becomes 36000 in "member
    // record's discount".
    addMember(m_db, kRated, QStringLiteral("00"), QStringLiteral("10"));
    // The cancel date lies far ahead, and "member cancelled later is active" expects the plain
    // full-member fee of 40000, so only a cancel date already reached refuses.
    addMember(m_db, kFutureCancel, QStringLiteral("00"), {}, QStringLiteral("20991231"),
              QStringLiteral("20991231"));
    // An empty use-to date. The class "05" member is still charged as a member (60000) and is not
    // refused as expired.
    addMember(m_db, kNoEnd, QStringLiteral("05"), {}, QString());
    // A course of its own for groups, a summer price with a validity period, and a rule that
    // is switched off.
    const QString insert = QStringLiteral(
        "INSERT INTO HK010MS (RULE_NO, CHARGE_GUBUN, DAY_GUBUN, ROUND_GUBUN, COURSE_CODE, "
        "TIME_FROM, TIME_TO, DATE_FROM, DATE_TO, GUEST_TYPE, BUSINESS_GUBUN, DETAIL_GUBUN, "
        "GREEN_FEE, USE_YN) VALUES (:NO, :CHARGE, '1', '*', :COURSE, '0000', '2400', :FROM, "
        ":TO, '100', :BUSINESS, :DETAIL, :FEE, :USE)");
    // Rule 1001 is the group charge "30" on course OC only, weekday, whole day, at 165000. "group
    // on its own course" expects it to beat the all-course group price of 170000 that IC still
    // gets.
    m_db.exec(insert, {{"NO", "1001"}, {"CHARGE", "30"}, {"COURSE", "OC"}, {"FROM", "00000000"},
                       {"TO", "99999999"}, {"BUSINESS", "03"}, {"DETAIL", "04"},
                       {"FEE", "165000"}, {"USE", "Y"}});
    // Rule 1002 sets a guest price of 200000 on all courses, limited to 20250701 to 20250831. On
    // 20250702 at 0900 it replaces 190000, while the 0630 early-bird band rule still wins at
    // 130000.
    m_db.exec(insert, {{"NO", "1002"}, {"CHARGE", "99"}, {"COURSE", "*"}, {"FROM", "20250701"},
                       {"TO", "20250831"}, {"BUSINESS", "02"}, {"DETAIL", "01"},
                       {"FEE", "200000"}, {"USE", "Y"}});
    // Rule 1003 has USE_YN 'N' and a fee of 1. The companion row on OC expects 150000, so a
    // disabled rule is skipped even though it names the exact course.
    m_db.exec(insert, {{"NO", "1003"}, {"CHARGE", "95"}, {"COURSE", "OC"}, {"FROM", "00000000"},
                       {"TO", "99999999"}, {"BUSINESS", "02"}, {"DETAIL", "01"}, {"FEE", "1"},
                       {"USE", "N"}});
}

// Looks up a code's DETAIL_NAME under the given HEAD in ZX010MS. feeCases and procedureCall
// compare the engine's returned names against it.
QString TestFeeEngine::codeName(const QString &head, const QString &code)
{
    return m_db.scalar(QStringLiteral("SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = :H AND "
                                      "DETAIL = :D"),
                       {{QStringLiteral("H"), head}, {QStringLiteral("D"), code}});
}

// Each row lists the request (date, member, charge, rate, round, course, time) and then every
// expected output. A refusal row still carries the codes and fee the engine falls back to.
void TestFeeEngine::feeCases_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("charge");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("round");
    QTest::addColumn<QString>("course");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("expCharge");
    QTest::addColumn<QString>("expRate");
    QTest::addColumn<QString>("expGuest");
    QTest::addColumn<QString>("expBusiness");
    QTest::addColumn<QString>("expDetail");
    QTest::addColumn<qint64>("expFee");
    QTest::addColumn<QString>("expMsg");

    const QString W = kWeekday, S = kSaturday, H = kHoliday;
    const QString A2 = QStringLiteral("A2"), A1 = QStringLiteral("A1");
    const QString IC = QStringLiteral("IC"), OC = QStringLiteral("OC");
    const QString t9 = QStringLiteral("0900");
    // Only shortens QTest::newRow so that the long rows fit; the returned QTestData takes the
    // values with <<.
    auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };

    // Guests by day kind and round kind.
    row("guest weekday") << W << "" << "" << "" << A2 << IC << t9
                         << "99" << "00" << "100" << "02" << "01" << qint64(190000) << "";
    row("guest weekend") << S << "" << "" << "" << A2 << IC << t9
                         << "99" << "00" << "100" << "02" << "01" << qint64(240000) << "";
    // Sunday is priced like Saturday at 240000, which matches dayKinds giving both the kind "2".
    row("guest Sunday") << "20250615" << "" << "" << "" << A2 << OC << t9
                        << "99" << "00" << "100" << "02" << "01" << qint64(240000) << "";
    row("guest holiday") << H << "" << "" << "" << A2 << IC << t9
                         << "99" << "00" << "100" << "02" << "01" << qint64(250000) << "";
    // Chuseok falls on a Monday. The holiday kind wins over the weekday, giving 250000 and not
    // 190000.
    row("guest holiday on a Monday") << kChuseok << "" << "" << "" << A2 << IC << t9
                                     << "99" << "00" << "100" << "02" << "01" << qint64(250000)
                                     << "";
    // Round "A3" gets the day's full-round price of 190000, the same as A2.
    row("guest 27 holes takes the day's rule") << W << "" << "" << "" << "A3" << IC << t9
        << "99" << "00" << "100" << "02" << "01" << qint64(190000) << "";
    row("guest 9 holes weekday") << W << "" << "" << "" << A1 << IC << t9
                                 << "99" << "00" << "100" << "02" << "01" << qint64(110000) << "";
    row("guest 9 holes weekend") << S << "" << "" << "" << A1 << IC << t9
                                 << "99" << "00" << "100" << "02" << "01" << qint64(140000) << "";
    // There is no separate 9-hole holiday price here; the weekend 9-hole price of 140000 is
    // expected.
    row("guest 9 holes holiday takes weekend") << H << "" << "" << "" << A1 << IC << t9
        << "99" << "00" << "100" << "02" << "01" << qint64(140000) << "";

    // Member classes.
    row("member holiday") << H << kFull << "" << "" << A2 << IC << t9
                          << "00" << "00" << "100" << "01" << "01" << qint64(40000) << "";
    row("member 9 holes") << W << kFull << "" << "" << A1 << IC << t9
                          << "00" << "00" << "100" << "01" << "01" << qint64(25000) << "";
    row("associate weekday") << W << kAssociate << "" << "" << A2 << IC << t9
                             << "01" << "00" << "100" << "01" << "01" << qint64(60000) << "";
    row("associate weekend") << S << kAssociate << "" << "" << A2 << IC << t9
                             << "01" << "00" << "100" << "01" << "01" << qint64(70000) << "";
    row("weekday member weekday") << W << kWeekdayMember << "" << "" << A2 << IC << t9
                                  << "03" << "00" << "100" << "01" << "01" << qint64(80000) << "";
    row("weekday member weekend") << S << kWeekdayMember << "" << "" << A2 << IC << t9
                                  << "03" << "00" << "100" << "01" << "01" << qint64(150000)
                                  << "";
    row("weekday member holiday takes weekend") << H << kWeekdayMember << "" << "" << A2 << IC
        << t9 << "03" << "00" << "100" << "01" << "01" << qint64(150000) << "";
    row("member without end date") << W << kNoEnd << "" << "" << A2 << IC << t9
                                   << "05" << "00" << "100" << "01" << "01" << qint64(60000) << "";
    row("member cancelled later is active") << W << kFutureCancel << "" << "" << A2 << IC << t9
        << "00" << "00" << "100" << "01" << "01" << qint64(40000) << "";
    // A member asking the companion charge "95" gets that rule, including its guest type "200" and
    // business code "02", and not his own class's values.
    row("member as companion") << W << kFull << "95" << "" << A2 << IC << t9
                               << "95" << "00" << "200" << "02" << "01" << qint64(150000) << "";
    row("member's proxy") << W << kFull << "04" << "" << A2 << IC << t9
                          << "04" << "00" << "100" << "01" << "01" << qint64(120000) << "";

    // Tee-time bands.
    row("early bird weekday") << W << "" << "" << "" << A2 << IC << "0630"
                              << "88" << "00" << "100" << "02" << "01" << qint64(130000) << "";
    // The early-bird band runs like this: 0630 and 0659 take charge "88" at 130000, while 0700
    // falls back to "99" at 190000, so the band's upper bound is exclusive.
    row("early bird last minute") << W << "" << "" << "" << A2 << IC << "0659"
                                  << "88" << "00" << "100" << "02" << "01" << qint64(130000)
                                  << "";
    row("early bird ends at seven") << W << "" << "" << "" << A2 << IC << "0700"
                                    << "99" << "00" << "100" << "02" << "01" << qint64(190000)
                                    << "";
    row("early bird weekend") << S << "" << "" << "" << A2 << OC << "0600"
                              << "88" << "00" << "100" << "02" << "01" << qint64(170000) << "";
    // Holidays have no early-bird band, so a 0600 guest pays the holiday 250000.
    row("no early bird on a holiday") << H << "" << "" << "" << A2 << IC << "0600"
                                      << "99" << "00" << "100" << "02" << "01" << qint64(250000)
                                      << "";
    // A member's own rule outranks the early-bird band even inside the band.
    row("member at dawn stays member") << W << kFull << "" << "" << A2 << IC << "0630"
                                       << "00" << "00" << "100" << "01" << "01" << qint64(40000)
                                       << "";
    // Asking "88" explicitly inside its band gives the same result as picking it by time. At 1000
    // the same request finds no rule.
    row("early bird asked in its band") << W << "" << "88" << "" << A2 << IC << "0630"
                                        << "88" << "00" << "100" << "02" << "01"
                                        << qint64(130000) << "";

    // Courses, groups, packages, protocol, periods, switched-off rules.
    row("group") << W << "" << "30" << "" << A2 << IC << t9
                 << "30" << "00" << "100" << "03" << "04" << qint64(170000) << "";
    row("group on its own course") << W << "" << "30" << "" << A2 << OC << t9
                                   << "30" << "00" << "100" << "03" << "04" << qint64(165000)
                                   << "";
    row("package weekend") << S << "" << "20" << "" << A2 << IC << t9
                           << "20" << "00" << "100" << "04" << "05" << qint64(210000) << "";
    row("protocol") << W << "" << "40" << "" << A2 << IC << t9
                    << "40" << "00" << "701" << "05" << "01" << qint64(40000) << "";
    // Protocol charges carry guest type "701" and business "05". Charge "41" brings discount code
    // "99" from its rule without one being asked, and the expected fee is 0.
    row("protocol with the rule's discount") << W << "" << "41" << "" << A2 << IC << t9
        << "41" << "99" << "701" << "05" << "01" << qint64(0) << "";
    row("summer price") << "20250702" << "" << "" << "" << A2 << IC << t9
                        << "99" << "00" << "100" << "02" << "01" << qint64(200000) << "";
    row("summer early bird keeps its band") << "20250702" << "" << "" << "" << A2 << IC << "0630"
        << "88" << "00" << "100" << "02" << "01" << qint64(130000) << "";
    row("switched-off rule is ignored") << W << "" << "95" << "" << A2 << OC << t9
                                        << "95" << "00" << "200" << "02" << "01"
                                        << qint64(150000) << "";

    // Discounts.
    row("member record's discount") << W << kRated << "" << "" << A2 << IC << t9
                                    << "00" << "10" << "100" << "01" << "01" << qint64(36000)
                                    << "";
    // Discount percentages worked through: record "10" on 40000 gives 36000, desk "20" on 190000
    // gives 152000, desk "50" replaces the record's "10" and gives 20000, and "99" makes the fee
    // 0.
    row("desk's discount") << W << "" << "" << "20" << A2 << IC << t9
                           << "99" << "20" << "100" << "02" << "01" << qint64(152000) << "";
    row("desk's discount over the record's") << W << kRated << "" << "50" << A2 << IC << t9
        << "00" << "50" << "100" << "01" << "01" << qint64(20000) << "";
    row("free round") << W << "" << "" << "99" << A2 << IC << t9
                      << "99" << "99" << "100" << "02" << "01" << qint64(0) << "";

    // Refusals: the message, and the best answer in every code.
    row("unknown member") << W << kUnknown << "" << "" << A2 << IC << t9
                          << "99" << "00" << "100" << "02" << "01" << qint64(190000)
                          << unknownMember;
    // Each refusal sets the message, yet the result still carries the guest rule of the day. For
    // example, an unknown member at 0900 on a weekday comes back as "99" with 190000.
    row("unknown member asking a member kind") << W << kUnknown << "00" << "" << A2 << IC << t9
        << "99" << "00" << "100" << "02" << "01" << qint64(190000) << unknownMember;
    row("cancelled membership") << W << kCancelled << "" << "" << A2 << IC << t9
                                << "99" << "00" << "100" << "02" << "01" << qint64(190000)
                                << cancelledMember;
    row("membership ends today") << W << kExpired << "" << "" << A2 << IC << t9
                                 << "99" << "00" << "100" << "02" << "01" << qint64(190000)
                                 << expiredMember;
    row("guest asks a member kind") << W << "" << "00" << "" << A2 << IC << t9
                                    << "99" << "00" << "100" << "02" << "01" << qint64(190000)
                                    << memberOnlyCharge;
    row("guest asks weekday member kind") << S << "" << "03" << "" << A2 << IC << t9
                                          << "99" << "00" << "100" << "02" << "01"
                                          << qint64(240000) << memberOnlyCharge;
    // A weekday member asking the full-member kind keeps his own class "03" and its 80000, along
    // with otherClassCharge.
    row("weekday member asks full member kind") << W << kWeekdayMember << "00" << "" << A2 << IC
        << t9 << "03" << "00" << "100" << "01" << "01" << qint64(80000) << otherClassCharge;
    row("unknown charge kind") << W << "" << "ZZ" << "" << A2 << IC << t9
                               << "99" << "00" << "100" << "02" << "01" << qint64(190000)
                               << unknownCharge;
    // An unknown discount code is echoed back as "X1" but leaves the fee undiscounted at 190000.
    row("unknown discount kind") << W << "" << "" << "X1" << A2 << IC << t9
                                 << "99" << "X1" << "100" << "02" << "01" << qint64(190000)
                                 << unknownRate;
    // When no rule exists, the guest type, business and detail codes are empty and the fee is 0.
    // The same holds for an unparseable date such as month 13.
    row("no rule for the kind at that time") << W << "" << "88" << "" << A2 << IC << "1000"
        << "88" << "00" << "" << "" << "" << qint64(0) << noRule;
    row("invalid date") << "20251340" << "" << "" << "" << A2 << IC << t9
                        << "99" << "00" << "" << "" << "" << qint64(0) << badDate;
    row("empty tee time takes the whole-day rule") << W << "" << "" << "" << A2 << IC << ""
        << "99" << "00" << "100" << "02" << "01" << qint64(190000) << badTime;
    // A missing or out-of-range tee time such as "2561" still prices with the whole-day rule of
    // the day but reports badTime.
    row("invalid tee time") << S << "" << "" << "" << A2 << IC << "2561"
                            << "99" << "00" << "100" << "02" << "01" << qint64(240000)
                            << badTime;
}

// Runs determineFee once per row and checks every output field. It then checks that each returned
// name equals the code-table name of the returned code.
void TestFeeEngine::feeCases()
{
    QFETCH(QString, date);
    QFETCH(QString, member);
    QFETCH(QString, charge);
    QFETCH(QString, rate);
    QFETCH(QString, round);
    QFETCH(QString, course);
    QFETCH(QString, time);
    QFETCH(QString, expCharge);
    QFETCH(QString, expRate);
    QFETCH(QString, expGuest);
    QFETCH(QString, expBusiness);
    QFETCH(QString, expDetail);
    QFETCH(qint64, expFee);
    QFETCH(QString, expMsg);

    // The braced initializer order is date, member, charge, rate, round, course, time, matching
    // the data columns.
    const server::FeeResult r =
        server::determineFee(m_db, {date, member, charge, rate, round, course, time});
    QCOMPARE(r.message, expMsg);
    QCOMPARE(r.chargeGubun, expCharge);
    QCOMPARE(r.rateGubun, expRate);
    QCOMPARE(r.guestType, expGuest);
    QCOMPARE(r.businessGubun, expBusiness);
    QCOMPARE(r.detailGubun, expDetail);
    QCOMPARE(r.greenFee, expFee);
    // Every code comes with its name from the code table ("" for a code that has none).
    QCOMPARE(r.chargeGubunName, codeName(QStringLiteral("B0003"), r.chargeGubun));
    QCOMPARE(r.rateGubunName, codeName(QStringLiteral("B0021"), r.rateGubun));
    QCOMPARE(r.guestTypeName, codeName(QStringLiteral("Z0006"), r.guestType));
    QCOMPARE(r.businessGubunName, codeName(QStringLiteral("C0021"), r.businessGubun));
    QCOMPARE(r.detailGubunName, codeName(QStringLiteral("C0102"), r.detailGubun));
    // No row yields an empty charge name, so every charge code the engine returns, fallbacks
    // included, exists under B0003.
    QVERIFY(!r.chargeGubunName.isEmpty());
}

void TestFeeEngine::dayKinds_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("holiday");
    // Day kinds are "1" for a weekday, "2" for Saturday or Sunday, and "3" for a public holiday
    // with its name. An invalid or empty date gives an empty kind and an empty name.
    QTest::newRow("Wednesday") << kWeekday << "1" << "";
    QTest::newRow("Saturday") << kSaturday << "2" << "";
    QTest::newRow("Sunday") << "20250615" << "2" << "";
    QTest::newRow("Memorial Day") << kHoliday << "3" << "현충일";
    QTest::newRow("Chuseok") << kChuseok << "3" << "추석";
    // The next year's New Year is listed because the demo seeding covers the holidays of 2024 to
    // 2026.
    QTest::newRow("New Year of the next year") << "20260101" << "3" << "신정";
    // 20250230 is not a calendar date, so the kind is empty.
    QTest::newRow("invalid") << "20250230" << "" << "";
    QTest::newRow("empty") << "" << "" << "";
}

void TestFeeEngine::dayKinds()
{
    QFETCH(QString, date);
    QFETCH(QString, kind);
    QFETCH(QString, holiday);
    // Starts empty, so the non-holiday rows check that dayKindOf leaves the name empty.
    QString name;
    QCOMPARE(server::dayKindOf(m_db, date, &name), kind);
    QCOMPARE(name, holiday);
}

// The stored-procedure registry must declare PR_HZI010_01's parameters in this exact order: seven
// inputs, then twelve outputs. Each output code is followed by its name, and the fee and the
// message come last.
void TestFeeEngine::procedureParameters()
{
    const QStringList expected{
        "ASALE_DATE", "AMEMBER_NO", "ACHARGE_GUBUN", "ARATE_GUBUN", "AROUND_GUBUN",
        "ACOME_COURSE", "ACOME_TIME", "ARETURN_CHARGE_GUBUN OUT",
        "ARETURN_CHARGE_GUBUN_NAME OUT", "ARETURN_RATE_GUBUN OUT", "ARETURN_RATE_GUBUN_NAME OUT",
        "AGUEST_TYPE OUT", "AGUEST_TYPE_NAME OUT", "ABUSINESS_GUBUN OUT",
        "ABUSINESS_GUBUN_NAME OUT", "ADETAIL_GUBUN OUT", "ADETAIL_GUBUN_NAME OUT",
        "AGREEN_FEE OUT", "AMSG OUT"};
    QStringList declared;
    for (const db::ProcParam &p : db::ProcRegistry::instance().params("PR_HZI010_01"))
        declared << p.name + (p.output ? QStringLiteral(" OUT") : QString());
    // QStringList comparison is order-sensitive, so a reordered declaration fails here as well.
    QCOMPARE(declared, expected);
}

void TestFeeEngine::procedureCall_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("charge");
    QTest::addColumn<bool>("inTransaction");
    QTest::addColumn<QString>("expCharge");
    QTest::addColumn<QString>("expFee");
    QTest::addColumn<QString>("expMsg");
    // The fee column is text because the procedure's parameters are read back as strings.
    QTest::newRow("member, own transaction") << kFull << "" << false << "00" << "40000" << "";
    QTest::newRow("guest in the caller's transaction") << "" << "" << true << "99" << "190000"
                                                       << "";
    // A guest asking the member charge "00" is refused, yet the outputs still hold the guest codes
    // and 190000.
    QTest::newRow("refusal keeps the codes") << "" << "00" << false << "99" << "190000"
                                             << memberOnlyCharge;
}

// Drives the fee determination through db::StoredProc by parameter name, optionally inside a
// transaction the caller has already opened.
void TestFeeEngine::procedureCall()
{
    QFETCH(QString, member);
    QFETCH(QString, charge);
    QFETCH(bool, inTransaction);
    QFETCH(QString, expCharge);
    QFETCH(QString, expFee);
    QFETCH(QString, expMsg);

    db::StoredProc proc(m_db);
    proc.setName(QStringLiteral("PR_HZI010_01"));
    proc.setParam("ASALE_DATE", kWeekday);
    proc.setParam("AMEMBER_NO", member);
    proc.setParam("ACHARGE_GUBUN", charge);
    proc.setParam("ARATE_GUBUN", QString());
    proc.setParam("AROUND_GUBUN", QStringLiteral("A2"));
    proc.setParam("ACOME_COURSE", QStringLiteral("IC"));
    proc.setParam("ACOME_TIME", QStringLiteral("0900"));
    // With the caller's transaction open, exec must leave it open, which is checked right after,
    // and the caller then commits.
    if (inTransaction) {
        db::Transaction tx(m_db);
        proc.exec();
        QVERIFY(m_db.inTransaction());
        tx.commit();
    } else {
        proc.exec();
    }
    // On either path, no transaction is left open after the call.
    QVERIFY(!m_db.inTransaction());
    QCOMPARE(proc.param("ARETURN_CHARGE_GUBUN"), expCharge);
    QCOMPARE(proc.param("ARETURN_CHARGE_GUBUN_NAME"), codeName("B0003", expCharge));
    // The rate, guest type and detail outputs are the same for all three rows: normal rate "00",
    // guest type "100" and detail "01", each with its fixed name.
    QCOMPARE(proc.param("ARETURN_RATE_GUBUN"), QStringLiteral("00"));
    QCOMPARE(proc.param("ARETURN_RATE_GUBUN_NAME"), QStringLiteral("정상"));
    QCOMPARE(proc.param("AGUEST_TYPE"), QStringLiteral("100"));
    QCOMPARE(proc.param("AGUEST_TYPE_NAME"), QStringLiteral("일반"));
    // These rows expect different business codes, so only non-emptiness is checked.
    QVERIFY(!proc.param("ABUSINESS_GUBUN").isEmpty());
    QVERIFY(!proc.param("ABUSINESS_GUBUN_NAME").isEmpty());
    QCOMPARE(proc.param("ADETAIL_GUBUN"), QStringLiteral("01"));
    QCOMPARE(proc.param("ADETAIL_GUBUN_NAME"), QStringLiteral("일반"));
    QCOMPARE(proc.param("AGREEN_FEE"), expFee);
    QCOMPARE(proc.param("AMSG"), expMsg);
    // A non-empty AMSG is the procedure's failure text for every caller.
    QCOMPARE(proc.errorText(), expMsg);
}

// Checks the rule list that effectiveFeeTable builds for a single date.
void TestFeeEngine::effectiveTable()
{
    // On a holiday the guest's holiday rule hides the weekend one; the weekday member's
    // weekend rule stands in for the missing holiday rule; weekday rules are not listed.
    const QList<server::FeeTableRow> rows = server::effectiveFeeTable(m_db, kHoliday);
    QVERIFY(!rows.isEmpty());
    // Only all-course rules are searched, so rules 1001 and 1003 on course OC never match here.
    // When nothing matches, a default-constructed row is returned.
    auto find = [&](const QString &charge, const QString &round, const QString &to) {
        for (const server::FeeTableRow &r : rows) {
            if (r.chargeGubun == charge && r.roundGubun == round && r.timeTo == to
                && r.courseCode == QLatin1String("*"))
                return r;
        }
        return server::FeeTableRow{};
    };
    QCOMPARE(find("99", "*", "2400").greenFee, qint64(250000));
    QCOMPARE(find("99", "*", "2400").dayGubun, QStringLiteral("3"));
    // A guest-charge row ending at 0700 is still listed on the holiday, at 170000.
    QCOMPARE(find("99", "*", "0700").greenFee, qint64(170000));   // weekend early bird
    QCOMPARE(find("03", "*", "2400").greenFee, qint64(150000));
    QCOMPARE(find("00", "*", "2400").greenFee, qint64(40000));
    // No weekday rule appears in a holiday's table.
    for (const server::FeeTableRow &r : rows)
        QVERIFY2(r.dayGubun != QLatin1String("1"), qPrintable(r.chargeGubun));
    // An unparseable date gives an empty table.
    QVERIFY(server::effectiveFeeTable(m_db, QStringLiteral("2025XX01")).isEmpty());
}

// Expands to a main() that creates a QCoreApplication and runs the slots. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestFeeEngine)
#include "tst_feeengine.moc"
