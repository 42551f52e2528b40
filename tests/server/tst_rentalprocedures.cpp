/*
 * Tests the two stored procedures behind the check-in dialogs. PR_HAI010_05 removes a visit's open
 * rentals with status 3 and adds one menu with status 2, while PR_HAI010_06 changes a visit's fee
 * codes after checking the changer's password. initTestCase loads menus and employees once, and
 * init rebuilds three visits with their green fees before every test and every race round. The
 * rental helper builds the procedure 05 parameters; feeResult runs PR_HZI010_01 to get the new
 * codes and fee, and change merges those with the visit's current row into the procedure 06
 * parameters. rows, row, count and snapshot read the tables back. The race cases run desks on
 * separate connections and check that the visit ends as some serial order of the saves would leave
 * it.
 */
#include "server/FeePosting.h"
#include "server/Server.h"
#include "core/Password.h"
#include "core/Procedures.h"
#include "core/Utils.h"
#include "support/Desks.h"
#include "tst_feefixture.h"

#include <QtTest>

// The check-in dialogs' writes: a visit's rentals (remove the open ones, add one at the menu
// price with its taxes; settled and prepaid rows and the card discount stay) and its fee
// changes (history, new codes, green fee posted again; refused without a fee result, for an
// unknown changer or a wrong password, leaving nothing behind; the password never stored).
// Two desks saving one visit's rentals or changing its fee at once wait for each other: the
// visit ends with one desk's rentals and one green-fee row, every change is in the history in
// turn; a rental saved while the cashier settles the visit is refused or comes before it.

using namespace feetest;
using race::Desk;
using server::VisitKey;

namespace {

// The visit's arrival time, sent as ACOME_TIME and expected back on rental and history rows.
const QString kTime = QStringLiteral("0800");
// The regular changer; their password is stored through server::setEmployeePassword in
// initTestCase.
const QString kEmp = QStringLiteral("1001");
const QString kEmpName = QStringLiteral("김변경");
// passwordNeverStored and the refusal cases check that this text appears in no table and in no
// error message.
const QString kPassword = QStringLiteral("Fee#Change-7731");
const QString kOtherEmp = QStringLiteral("1002");
const QString kOtherPassword = QStringLiteral("Other#Pw-4410");
// Sent as AU_IP by the rental and change helpers; it comes back as U_IP on rentals and as
// CHANGE_IP in the history.
const QString kIp = QStringLiteral("10.0.0.7");
// The changer of the race cases: the password hashed with few rounds, so that the desks' time
// goes to the saves and not to the check of the password.
const QString kQuickEmp = QStringLiteral("1003");
// Used only by twoDesksChangeFee, through kQuickEmp.
const QString kQuickPassword = QStringLiteral("Quick#Pw-5150");
// Two rental menus of kind 23, priced 30000 and 10000 in initTestCase.
const QString kClubs = QStringLiteral("2001230001");
const QString kShoes = QStringLiteral("2001230002");
// Identity for the server-side postings made in init and by applyCardDiscount.
const server::PostAudit kAudit{QStringLiteral("1001"), QStringLiteral("10.0.0.5")};

// Every visit in these tests is sequence 1 on kWeekday, matching init's rows.
VisitKey visit(const QString &locker)
{
    return {kWeekday, locker, 1};
}

using Params = QHash<QString, QString>;

} // namespace

// Cases before the race slots run on the main connection only; the race slots open desks that
// share the database file.
class TestRentalProcedures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_db.close(); }
    void init();

    void declaredParameters();
    void noneTickedRemovesEveryRental();
    void rentalAtMenuPrice_data();
    void rentalAtMenuPrice();
    void settledAndPrepaidSurvive_data();
    void settledAndPrepaidSurvive();
    void rentalRefused_data();
    void rentalRefused();
    void rentalsJoinCallersTransaction();

    void feeChange_data();
    void feeChange();
    void changesNumberedPerVisit();
    void unsavedVisitKeepsHistoryOnly();
    void feeChangeRefused_data();
    void feeChangeRefused();
    void prepaidGreenFeeRefused();
    void passwordNeverStored();

    void twoDesksSaveRentals_data();
    void twoDesksSaveRentals();
    void rentalsWhileCashierSettles_data();
    void rentalsWhileCashierSettles();
    void twoDesksChangeFee_data();
    void twoDesksChangeFee();

private:
    // Returns the first refusal, or empty text when every call went through.
    QString rentalSave(db::Database &db, const QString &locker, const QStringList &menus,
                       const QString &ip);
    void call(const QString &name, const Params &params);
    // menu matters only for status 2; a removal with status 3 sends no menu and no identity.
    Params rental(const QString &locker, const QString &status, const QString &menu = {});
    Params feeResult(const QString &locker, const QString &charge, const QString &rate,
                     const QString &round);
    // Defaults to the regular changer and their correct password; the refusal and race cases pass
    // others.
    Params change(const QString &locker, const Params &fee, const QString &round,
                  const QString &empNo = kEmp, const QString &password = kPassword);
    // The first row of rows(), or an empty hash when nothing matches.
    QHash<QString, QString> row(const QString &sql, const Params &params = {});
    QList<QHash<QString, QString>> rows(const QString &sql, const Params &params = {});
    int count(const QString &sql, const Params &params = {});
    QString snapshot();
    // The main connection; race desks connect to the same target through TestDb::targetOf.
    db::Database m_db{QStringLiteral("rentalprocs")};
};

void TestRentalProcedures::initTestCase()
{
    QString error;
    QVERIFY2(openFeeDb(m_db, &error), qPrintable(error));
    // The member referred to by visit 101.
    addMember(m_db, QStringLiteral("0000000100"), QStringLiteral("00"));
    const QString menu = QStringLiteral(
        "INSERT INTO JB010MS (UPJANG_CODE, MENU_CODE, MENU_GUBUN_CODE, MENU_NAME, UNIT_AMT) "
        "VALUES ('2001', :CODE, :KIND, :NAME, :AMT)");
    // Kind 21 is the green fee, 23 the rentals and 20 the card discount, as the cases below count
    // them by MENU_GUBUN.
    const struct { const char *code, *kind, *name, *amt; } menus[] = {
        {"2001211001", "21", "그린피", "190000"}, {"2001220001", "22", "카트료", "100000"},
        {"2001230001", "23", "골프채 대여", "30000"}, {"2001230002", "23", "골프화 대여", "10000"},
        {"2001230003", "23", "우산 대여", "3000"}, {"2001210001", "20", "카드할인", "8000"},
    };
    for (const auto &m : menus) {
        // The names are UTF-8 literals, so they are converted before binding.
        m_db.exec(menu, {{"CODE", m.code}, {"KIND", m.kind}, {"NAME", QString::fromUtf8(m.name)},
                         {"AMT", m.amt}});
    }
    m_db.exec(QStringLiteral("INSERT INTO ZA010MS (EMP_NO, EMP_NAME) VALUES (:NO, :NAME)"),
              {{"NO", kEmp}, {"NAME", kEmpName}});
    m_db.exec(QStringLiteral("INSERT INTO ZA010MS (EMP_NO, EMP_NAME) VALUES (:NO, :NAME)"),
              {{"NO", kOtherEmp}, {"NAME", QStringLiteral("이직원")}});
    // Stored as hashes; the procedure under test compares the sent password against these.
    QVERIFY(server::setEmployeePassword(m_db, kEmp, kPassword));
    QVERIFY(server::setEmployeePassword(m_db, kOtherEmp, kOtherPassword));
    // The hash goes straight into PASSWORD_CODE with 1000 rounds instead of going through
    // setEmployeePassword.
    m_db.exec(QStringLiteral("INSERT INTO ZA010MS (EMP_NO, EMP_NAME, PASSWORD_CODE) "
                             "VALUES (:NO, :NAME, :HASH)"),
              {{"NO", kQuickEmp}, {"NAME", QStringLiteral("박빠름")},
               {"HASH", hashPassword(kQuickPassword, 1000)}});
}

void TestRentalProcedures::init()
{
    // A team at 08:00 on IC: a member (101), a guest (102) and a settled guest (103), each
    // with the green fee their codes give.
    // Each case starts with fresh visits, so with fresh line and change counters too; in one
    // transaction, as the race cases set them up again for every round.
    db::Transaction tx(m_db);
    // Leftover counters from an earlier case would change the CHANGE_SEQ values the history checks
    // expect.
    m_db.exec(QStringLiteral("DELETE FROM NUMBER_COUNTER"));
    // Children go before HA010MS: the history first, then the lines, then the visits.
    m_db.exec(QStringLiteral("DELETE FROM HA015HS"));
    m_db.exec(QStringLiteral("DELETE FROM HA020MS"));
    m_db.exec(QStringLiteral("DELETE FROM HA010MS"));
    // All three visits share rate 00, round A2, guest type 100 and detail 01; only locker, order,
    // name, member, charge and business codes differ.
    const QString insert = QStringLiteral(
        "INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, COME_COURSE, COME_TIME, "
        "COME_SEQ, COME_NAME, MEMBER_NO, CHARGE_GUBUN, RATE_GUBUN, ROUND_GUBUN, GUEST_TYPE, "
        "BUSINESS_GUBUN, DETAIL_GUBUN, PAY_YN) VALUES (:D, :L, 1, 'IC', :T, :S, :N, :M, :C, "
        "'00', 'A2', '100', :B, '01', 'N')");
    // Member visit, charge code 00, business code 01.
    m_db.exec(insert, {{"D", kWeekday}, {"L", "101"}, {"T", kTime}, {"S", "1"}, {"N", "회원"},
                       {"M", "0000000100"}, {"C", "00"}, {"B", "01"}});
    // Guest visit, charge code 99, business code 02; most rental and fee cases work on this one.
    m_db.exec(insert, {{"D", kWeekday}, {"L", "102"}, {"T", kTime}, {"S", "2"}, {"N", "손님1"},
                       {"M", ""}, {"C", "99"}, {"B", "02"}});
    m_db.exec(insert, {{"D", kWeekday}, {"L", "103"}, {"T", kTime}, {"S", "3"}, {"N", "손님2"},
                       {"M", ""}, {"C", "99"}, {"B", "02"}});
    // Posts one green-fee row of kind 21 per visit, so HA020MS holds three rows after init;
    // twoDesksChangeFee counts on that total.
    for (const char *locker : {"101", "102", "103"})
        server::postVisitGreenFee(m_db, visit(QString::fromLatin1(locker)), kAudit);
    // Locker 103 is settled on both its visit and its lines, which the paid-visit refusals rely
    // on.
    m_db.exec(QStringLiteral("UPDATE HA010MS SET PAY_YN = 'Y' WHERE LOCKER_NO = '103'"));
    m_db.exec(QStringLiteral("UPDATE HA020MS SET PAY_YN = 'Y' WHERE LOCKER_NO = '103'"));
    // Committed, so that race desks on other connections see the fixture.
    tx.commit();
}

// Parameters are set by name in hash order. A refusal arrives as a thrown db::DbError, which the
// refusal cases catch.
void TestRentalProcedures::call(const QString &name, const Params &params)
{
    db::StoredProc proc(m_db);
    proc.setName(name);
    for (auto it = params.begin(); it != params.end(); ++it)
        proc.setParam(it.key(), it.value());
    proc.exec();
}

Params TestRentalProcedures::rental(const QString &locker, const QString &status,
                                    const QString &menu)
{
    Params p{{"ASALE_DATE", kWeekday}, {"ALOCKER_NO", locker}, {"ALOCKER_SEQ", "1"},
             {"ACOME_COURSE", "IC"},   {"ACOME_TIME", kTime},  {"AEDITSTATUS", status}};
    // AMEMBER_NO is sent empty even for member visit 101; the rental tests expect the price to
    // come from the menu.
    if (status == QLatin1String("2")) {
        p.insert("AMENU_CODE", menu);
        p.insert("AGUEST_TYPE", "100");
        p.insert("AMEMBER_NO", "");
        p.insert("AU_EMP_NO", kEmp);
        p.insert("AU_IP", kIp);
    }
    return p;
}

// The outputs of PR_HZI010_01 for the visit's player with the codes asked for.
Params TestRentalProcedures::feeResult(const QString &locker, const QString &charge,
                                       const QString &rate, const QString &round)
{
    // The member is looked up by locker alone; locker 150 has no visit row, so that case asks the
    // fee without one.
    const QString member = m_db.scalar(QStringLiteral("SELECT MEMBER_NO FROM HA010MS WHERE "
                                                      "LOCKER_NO = :L"),
                                       {{"L", locker}});
    db::StoredProc proc(m_db);
    proc.setName(QStringLiteral("PR_HZI010_01"));
    proc.setParam("ASALE_DATE", kWeekday);
    proc.setParam("AMEMBER_NO", member);
    proc.setParam("ACHARGE_GUBUN", charge);
    proc.setParam("ARATE_GUBUN", rate);
    proc.setParam("AROUND_GUBUN", round);
    proc.setParam("ACOME_COURSE", QStringLiteral("IC"));
    proc.setParam("ACOME_TIME", kTime);
    proc.exec();
    Params out;
    // AMSG is kept so that a failed determination can be seen; the other outputs feed change().
    for (const char *name : {"ARETURN_CHARGE_GUBUN", "ARETURN_RATE_GUBUN", "AGUEST_TYPE",
                             "ABUSINESS_GUBUN", "ADETAIL_GUBUN", "AGREEN_FEE", "AMSG"})
        out.insert(QString::fromLatin1(name), proc.param(QString::fromLatin1(name)));
    return out;
}

Params TestRentalProcedures::change(const QString &locker, const Params &fee,
                                    const QString &round, const QString &empNo,
                                    const QString &password)
{
    // For locker 150 this is an empty hash, so the defaults below fill in the name and guest type.
    const auto v =
        row(QStringLiteral("SELECT * FROM HA010MS WHERE LOCKER_NO = :L"), {{"L", locker}});
    // BEFORE codes come from the visit as it stands and AFTER codes from the fee result. The round
    // is passed in because feeResult returns none. The ROUND parameters are spelled GUGUN because
    // that is how the procedure declares them. AU_EMP_NO is a different employee from the changer,
    // so feeChange can tell U_EMP_NO from CHANGE_EMP_NO.
    return {{"ASALE_DATE", kWeekday},
            {"ACOME_COURSE", "IC"},
            {"ACOME_TIME", kTime},
            {"ALOCKER_NO", locker},
            {"ALOCKER_SEQ", "1"},
            {"ACOME_NAME", v.value("COME_NAME", QStringLiteral("새손님"))},
            {"AMEMBER_NO", v.value("MEMBER_NO")},
            {"AGUEST_TYPE", v.value("GUEST_TYPE", QStringLiteral("100"))},
            {"ABEFORE_BUSINESS_GUBUN", v.value("BUSINESS_GUBUN")},
            {"ABEFORE_CHARGE_GUBUN", v.value("CHARGE_GUBUN")},
            {"ABEFORE_RATE_GUBUN", v.value("RATE_GUBUN")},
            {"ABEFORE_ROUND_GUGUN", v.value("ROUND_GUBUN")},
            {"ABEFORE_DETAIL_GUBUN", v.value("DETAIL_GUBUN")},
            {"AAFTER_BUSINESS_GUBUN", fee.value("ABUSINESS_GUBUN")},
            {"AAFTER_CHARGE_GUBUN", fee.value("ARETURN_CHARGE_GUBUN")},
            {"AAFTER_RATE_GUBUN", fee.value("ARETURN_RATE_GUBUN")},
            {"AAFTER_ROUND_GUGUN", round},
            {"AAFTER_DETAIL_GUBUN", fee.value("ADETAIL_GUBUN")},
            {"ACHANGE_EMP_NO", empNo},
            {"ACHANGE_EMP_NAME", kEmpName},
            {"ACHANGE_PASSWORD", password},
            {"ACHANGE_REMARK", QStringLiteral("동반자 확인")},
            {"AU_EMP_NO", kOtherEmp},
            {"AU_IP", kIp}};
}

// Column names are upper-cased so that lookups do not depend on how the driver reports their case;
// every value is read as text.
QList<QHash<QString, QString>> TestRentalProcedures::rows(const QString &sql, const Params &params)
{
    db::Query q(m_db);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    QList<QHash<QString, QString>> out;
    while (q.next()) {
        QHash<QString, QString> r;
        for (const QString &f : q.fieldNames())
            r.insert(f.toUpper(), q.value(f));
        out.append(r);
    }
    return out;
}

QHash<QString, QString> TestRentalProcedures::row(const QString &sql, const Params &params)
{
    const auto all = rows(sql, params);
    return all.isEmpty() ? QHash<QString, QString>{} : all.first();
}

// toInt gives 0 for text that is not a number.
int TestRentalProcedures::count(const QString &sql, const Params &params)
{
    return m_db.scalar(sql, params).toInt();
}

// Everything the procedures may write, as one text.
QString TestRentalProcedures::snapshot()
{
    QStringList out;
    for (const char *sql : {"SELECT * FROM HA010MS ORDER BY LOCKER_NO",
                            "SELECT * FROM HA020MS ORDER BY LOCKER_NO, SEQ_NO",
                            "SELECT * FROM HA015HS ORDER BY LOCKER_NO, CHANGE_SEQ"}) {
        // Keys are sorted because QHash order varies; every column of every row goes in as
        // name=value, so any write shows up.
        for (const auto &r : rows(QString::fromLatin1(sql))) {
            QStringList keys = r.keys();
            keys.sort();
            for (const QString &k : keys)
                out << k + u'=' + r.value(k);
        }
    }
    return out.join(u'|');
}

void TestRentalProcedures::declaredParameters()
{
    // Output parameters are marked with " OUT", so a change of direction would also fail the
    // comparison.
    const auto names = [](const QString &proc) {
        QStringList out;
        for (const db::ProcParam &p : db::ProcRegistry::instance().params(proc))
            out << (p.output ? p.name + QStringLiteral(" OUT") : p.name);
        return out;
    };
    // For PR_HAI010_05 the full list and its order are fixed; for PR_HAI010_06 only the count of
    // 24 and the changer and round names are checked.
    QCOMPARE(names(QStringLiteral("PR_HAI010_05")),
             (QStringList{"ASALE_DATE", "ALOCKER_NO", "ALOCKER_SEQ", "AMENU_CODE", "ACOME_COURSE",
                          "ACOME_TIME", "AGUEST_TYPE", "AMEMBER_NO", "AU_EMP_NO", "AU_IP",
                          "AEDITSTATUS"}));
    const QStringList change = names(QStringLiteral("PR_HAI010_06"));
    QCOMPARE(change.size(), 24);
    for (const char *name : {"ABEFORE_ROUND_GUGUN", "AAFTER_ROUND_GUGUN", "ACHANGE_EMP_NO",
                             "ACHANGE_EMP_NAME", "ACHANGE_PASSWORD", "ACHANGE_REMARK"})
        QVERIFY2(change.contains(QString::fromLatin1(name)), name);
}

void TestRentalProcedures::noneTickedRemovesEveryRental()
{
    const QString kinds = QStringLiteral(
        "SELECT COUNT(*) FROM HA020MS WHERE LOCKER_NO = '102' AND MENU_GUBUN = :KIND");
    // Two rentals and a card discount give 102 rows of kinds 23, 20 and 21.
    call("PR_HAI010_05", rental("102", "2", kClubs));
    call("PR_HAI010_05", rental("102", "2", kShoes));
    QVERIFY(server::applyCardDiscount(m_db, visit("102"), kAudit));
    QCOMPARE(count(kinds, {{"KIND", "23"}}), 2);

    // A removal with status 3 and no menu takes every open rental of kind 23, but not kinds 20 and
    // 21.
    call("PR_HAI010_05", rental("102", "3"));
    QCOMPARE(count(kinds, {{"KIND", "23"}}), 0);
    // The card discount and the green fee stay.
    QCOMPARE(count(kinds, {{"KIND", "20"}}), 1);
    QCOMPARE(count(kinds, {{"KIND", "21"}}), 1);
    // Removing what is not there is no error.
    call("PR_HAI010_05", rental("102", "3"));
}

// The amount equals the menu's UNIT_AMT from initTestCase; charge is the visit's charge code, 99
// for 102 and 00 for 101.
void TestRentalProcedures::rentalAtMenuPrice_data()
{
    QTest::addColumn<QString>("locker");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("charge");
    QTest::newRow("guest clubs") << "102" << kClubs << qint64(30000) << "99";
    QTest::newRow("guest shoes") << "102" << kShoes << qint64(10000) << "99";
    QTest::newRow("member clubs") << "101" << kClubs << qint64(30000) << "00";
    QTest::newRow("umbrella") << "101" << QStringLiteral("2001230003") << qint64(3000) << "00";
}

void TestRentalProcedures::rentalAtMenuPrice()
{
    QFETCH(QString, locker);
    QFETCH(QString, menu);
    QFETCH(qint64, amount);
    QFETCH(QString, charge);
    // Clearing first makes the new rental the visit's only kind-23 row.
    call("PR_HAI010_05", rental(locker, "3"));
    call("PR_HAI010_05", rental(locker, "2", menu));
    const auto rentals = rows("SELECT * FROM HA020MS WHERE LOCKER_NO = :L AND MENU_GUBUN = '23'",
                              {{"L", locker}});
    QCOMPARE(rentals.size(), 1);
    const auto r = rentals.first();
    QCOMPARE(r.value("MENU_CODE"), menu);
    QCOMPARE(r.value("UNIT_AMT").toLongLong(), amount);
    QCOMPARE(r.value("SALE_QTY"), QStringLiteral("1"));
    QCOMPARE(r.value("SALE_AMT").toLongLong(), amount);
    QCOMPARE(r.value("PAY_YN"), QStringLiteral("N"));
    // New rentals carry prepay mark D, the value that settledAndPrepaidSurvive contrasts with P.
    QCOMPARE(r.value("PREPAY_GUBUN"), QStringLiteral("D"));
    QCOMPARE(r.value("COME_COURSE"), QStringLiteral("IC"));
    QCOMPARE(r.value("COME_TIME"), kTime);
    QCOMPARE(r.value("U_EMP_NO"), kEmp);
    QCOMPARE(r.value("U_IP"), kIp);
    // The parts by the server's tax rule for the visit's charge kind, adding up to the amount.
    const server::TaxBreakdown tax = server::breakdownCharge(
        server::taxRuleFor(m_db, server::kMenuRentFee, charge), amount, 1);
    QCOMPARE(r.value("NET_AMT").toLongLong(), tax.netAmt);
    QCOMPARE(r.value("VAT_AMT").toLongLong(), tax.vatAmt);
    QCOMPARE(r.value("EXCISE_AMT").toLongLong(), tax.exciseAmt);
    QCOMPARE(r.value("EDU_AMT").toLongLong(), tax.eduAmt);
    QCOMPARE(r.value("VILLAGE_AMT").toLongLong(), tax.villageAmt);
    QCOMPARE(r.value("SPORTS_AMT").toLongLong(), tax.sportsAmt);
    // A positive VAT keeps the sum check from passing on all-zero parts.
    QVERIFY(tax.vatAmt > 0);
    // The six parts must add up to the sale amount exactly, so no rounding remainder may be lost.
    QCOMPARE(r.value("NET_AMT").toLongLong() + r.value("VAT_AMT").toLongLong()
                 + r.value("EXCISE_AMT").toLongLong() + r.value("EDU_AMT").toLongLong()
                 + r.value("VILLAGE_AMT").toLongLong() + r.value("SPORTS_AMT").toLongLong(),
             amount);
}

void TestRentalProcedures::settledAndPrepaidSurvive_data()
{
    QTest::addColumn<QString>("payYn");
    QTest::addColumn<QString>("prepay");
    QTest::newRow("settled") << "Y" << "D";
    QTest::newRow("prepaid") << "N" << "P";
}

// A row may survive a removal either because it is settled (PAY_YN Y) or because it is prepaid
// (P), even though it is still unpaid.
void TestRentalProcedures::settledAndPrepaidSurvive()
{
    QFETCH(QString, payYn);
    QFETCH(QString, prepay);
    call("PR_HAI010_05", rental("102", "2", kClubs));
    call("PR_HAI010_05", rental("102", "2", kShoes));
    // Only the clubs row is marked, so shoes stays an open rental to be removed.
    m_db.exec(QStringLiteral("UPDATE HA020MS SET PAY_YN = :P, PREPAY_GUBUN = :G "
                             "WHERE LOCKER_NO = '102' AND MENU_CODE = :M"),
              {{"P", payYn}, {"G", prepay}, {"M", kClubs}});

    call("PR_HAI010_05", rental("102", "3"));
    auto rentals = rows("SELECT * FROM HA020MS WHERE LOCKER_NO = '102' AND MENU_GUBUN = '23'");
    QCOMPARE(rentals.size(), 1);
    QCOMPARE(rentals.first().value("MENU_CODE"), kClubs);
    QCOMPARE(rentals.first().value("PAY_YN"), payYn);
    QCOMPARE(rentals.first().value("PREPAY_GUBUN"), prepay);

    // The dialog ticks the kept rental again: it is not charged twice.
    call("PR_HAI010_05", rental("102", "2", kClubs));
    call("PR_HAI010_05", rental("102", "2", kShoes));
    rentals = rows("SELECT * FROM HA020MS WHERE LOCKER_NO = '102' AND MENU_GUBUN = '23' "
                   "ORDER BY MENU_CODE");
    QCOMPARE(rentals.size(), 2);
    QCOMPARE(rentals.at(0).value("MENU_CODE"), kClubs);
    QCOMPARE(rentals.at(0).value("PAY_YN"), payYn);
    QCOMPARE(rentals.at(1).value("MENU_CODE"), kShoes);
    QCOMPARE(rentals.at(1).value("PAY_YN"), QStringLiteral("N"));
}

// Messages are compared whole, so a change in their wording fails these rows.
void TestRentalProcedures::rentalRefused_data()
{
    QTest::addColumn<QString>("locker");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown menu") << "102" << "2" << "2001239999"
                                  << "등록되지 않은 대여메뉴입니다: 2001239999";
    QTest::newRow("green-fee menu") << "102" << "2" << "2001211001"
                                    << "대여메뉴가 아닙니다: 2001211001";
    QTest::newRow("card discount") << "102" << "2" << "2001210001"
                                   << "대여메뉴가 아닙니다: 2001210001";
    QTest::newRow("no menu") << "102" << "2" << ""
                             << "대여메뉴코드을(를) 먼저 입력하십시오.";
    // Locker 109 has no visit in init.
    QTest::newRow("no visit") << "109" << "2" << kClubs
                              << "내장객 정보가 없습니다. (20250611 락카 109-1)";
    QTest::newRow("paid visit") << "103" << "2" << kClubs
                                << "정산이 끝난 내장객에게는 물품을 대여할 수 없습니다. "
                                   "(20250611 락카 103-1)";
    // Status 1 is valid for other procedures but refused by this one.
    QTest::newRow("bad status") << "102" << "1" << kClubs
                                << "PR_HAI010_05: 처리구분은 '2'(대여) 또는 '3'(대여취소)만 "
                                   "가능합니다.";
}

void TestRentalProcedures::rentalRefused()
{
    QFETCH(QString, locker);
    QFETCH(QString, status);
    QFETCH(QString, menu);
    QFETCH(QString, message);
    // The status is overwritten after building status-2 parameters, so the bad-status row still
    // carries a menu.
    Params p = rental(locker, "2", menu);
    p.insert("AEDITSTATUS", status);
    const QString before = snapshot();
    try {
        call("PR_HAI010_05", p);
        // Reached only when nothing is thrown.
        QFAIL("not refused");
    } catch (const db::DbError &e) {
        QCOMPARE(e.text(), message);
    }
    // The whole snapshot of all three tables must be unchanged.
    QCOMPARE(snapshot(), before);
}

void TestRentalProcedures::rentalsJoinCallersTransaction()
{
    // The shoes rental is committed before the snapshot, so it is part of what the rollback must
    // restore.
    call("PR_HAI010_05", rental("102", "2", kShoes));
    const QString before = snapshot();
    {
        db::Transaction tx(m_db);
        call("PR_HAI010_05", rental("102", "3"));
        call("PR_HAI010_05", rental("102", "2", kClubs));
        // The procedure neither committed nor ended the caller's transaction.
        QVERIFY(m_db.inTransaction());
        // The new clubs row is visible inside the transaction before the rollback.
        QCOMPARE(count("SELECT COUNT(*) FROM HA020MS WHERE LOCKER_NO = '102' "
                       "AND MENU_CODE = '2001230001'"),
                 1);
        // Rolling back must undo both the removal and the insert, leaving the snapshot taken
        // before.
        tx.rollback();
    }
    QCOMPARE(snapshot(), before);
}

void TestRentalProcedures::feeChange_data()
{
    QTest::addColumn<QString>("locker");
    QTest::addColumn<QString>("charge");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("round");
    QTest::addColumn<qint64>("fee");
    // Expected fees come from PR_HZI010_01 on the fee fixture; for example, guest 102 as charge 95
    // over round A2 gives 150000.
    QTest::newRow("guest to companion") << "102" << "95" << "" << "A2" << qint64(150000);
    QTest::newRow("guest nine holes") << "102" << "99" << "" << "A1" << qint64(110000);
    QTest::newRow("guest free") << "102" << "99" << "99" << "A2" << qint64(0);
    QTest::newRow("member half") << "101" << "00" << "50" << "A2" << qint64(20000);
    QTest::newRow("member nine holes") << "101" << "00" << "" << "A1" << qint64(25000);
}

void TestRentalProcedures::feeChange()
{
    QFETCH(QString, locker);
    QFETCH(QString, charge);
    QFETCH(QString, rate);
    QFETCH(QString, round);
    QFETCH(qint64, fee);
    // Read before the change, to compare against the BEFORE columns of the history.
    const auto before = row("SELECT * FROM HA010MS WHERE LOCKER_NO = :L", {{"L", locker}});
    // The green fee that init posted for this visit.
    const qint64 beforeFee =
        m_db.scalar("SELECT SALE_AMT FROM HA020MS WHERE LOCKER_NO = :L AND MENU_GUBUN = '21'",
                    {{"L", locker}})
            .toLongLong();
    const Params result = feeResult(locker, charge, rate, round);
    // Confirms the fixture yields the row's fee before checking what the change posts.
    QCOMPARE(result.value("AGREEN_FEE").toLongLong(), fee);
    const Params p = change(locker, result, round);
    call("PR_HAI010_06", p);

    // The history.
    const auto history = rows("SELECT * FROM HA015HS WHERE LOCKER_NO = :L", {{"L", locker}});
    // One call writes exactly one history row.
    QCOMPARE(history.size(), 1);
    const auto h = history.first();
    QCOMPARE(h.value("SALE_DATE"), kWeekday);
    QCOMPARE(h.value("LOCKER_SEQ"), QStringLiteral("1"));
    // init cleared the counters, so the first change of a visit is numbered 1.
    QCOMPARE(h.value("CHANGE_SEQ"), QStringLiteral("1"));
    QCOMPARE(h.value("COME_COURSE"), QStringLiteral("IC"));
    QCOMPARE(h.value("COME_TIME"), kTime);
    QCOMPARE(h.value("COME_NAME"), before.value("COME_NAME"));
    QCOMPARE(h.value("MEMBER_NO"), before.value("MEMBER_NO"));
    QCOMPARE(h.value("GUEST_TYPE"), before.value("GUEST_TYPE"));
    for (const char *code : {"BUSINESS", "CHARGE", "RATE", "ROUND", "DETAIL"}) {
        const QString column = QString::fromLatin1(code) + QStringLiteral("_GUBUN");
        QCOMPARE(h.value(QStringLiteral("BEFORE_") + column), before.value(column));
    }
    QCOMPARE(h.value("AFTER_BUSINESS_GUBUN"), result.value("ABUSINESS_GUBUN"));
    QCOMPARE(h.value("AFTER_CHARGE_GUBUN"), result.value("ARETURN_CHARGE_GUBUN"));
    QCOMPARE(h.value("AFTER_RATE_GUBUN"), result.value("ARETURN_RATE_GUBUN"));
    QCOMPARE(h.value("AFTER_ROUND_GUBUN"), round);
    QCOMPARE(h.value("AFTER_DETAIL_GUBUN"), result.value("ADETAIL_GUBUN"));
    // The recorded fee before the change is the green-fee row as it stood, not a recomputation.
    QCOMPARE(h.value("BEFORE_GREEN_FEE").toLongLong(), beforeFee);
    QCOMPARE(h.value("AFTER_GREEN_FEE").toLongLong(), fee);
    QCOMPARE(h.value("CHANGE_EMP_NO"), kEmp);
    QCOMPARE(h.value("CHANGE_EMP_NAME"), kEmpName);
    QCOMPARE(h.value("CHANGE_REMARK"), QStringLiteral("동반자 확인"));
    QCOMPARE(h.value("CHANGE_IP"), kIp);
    QCOMPARE(h.value("U_EMP_NO"), kOtherEmp);
    // Fourteen characters, which fits a date followed by a time.
    QCOMPARE(h.value("CHANGE_DATE").size(), 14);
    // Accepting the day before keeps a run that crosses midnight from failing.
    QVERIFY(h.value("CHANGE_DATE").startsWith(QDate::currentDate().toString("yyyyMMdd"))
            || h.value("CHANGE_DATE").startsWith(
                QDate::currentDate().addDays(-1).toString("yyyyMMdd")));

    // The visit holds the new codes.
    const auto after = row("SELECT * FROM HA010MS WHERE LOCKER_NO = :L", {{"L", locker}});
    QCOMPARE(after.value("CHARGE_GUBUN"), result.value("ARETURN_CHARGE_GUBUN"));
    QCOMPARE(after.value("RATE_GUBUN"), result.value("ARETURN_RATE_GUBUN"));
    QCOMPARE(after.value("ROUND_GUBUN"), round);
    QCOMPARE(after.value("BUSINESS_GUBUN"), result.value("ABUSINESS_GUBUN"));
    QCOMPARE(after.value("DETAIL_GUBUN"), result.value("ADETAIL_GUBUN"));
    QCOMPARE(after.value("COME_NAME"), before.value("COME_NAME"));

    // One green-fee row, at the fee the determination gives, with the server's breakdown.
    const auto green = rows("SELECT * FROM HA020MS WHERE LOCKER_NO = :L AND MENU_GUBUN = '21'",
                            {{"L", locker}});
    // The green fee is posted again as one row, not added beside the old one.
    QCOMPARE(green.size(), 1);
    QCOMPARE(green.first().value("SALE_AMT").toLongLong(), fee);
    // The breakdown follows the new charge code; the education and village parts are not compared
    // here.
    const server::TaxBreakdown tax =
        server::greenFeeBreakdown(m_db, result.value("ARETURN_CHARGE_GUBUN"), fee);
    QCOMPARE(green.first().value("NET_AMT").toLongLong(), tax.netAmt);
    QCOMPARE(green.first().value("VAT_AMT").toLongLong(), tax.vatAmt);
    QCOMPARE(green.first().value("EXCISE_AMT").toLongLong(), tax.exciseAmt);
    QCOMPARE(green.first().value("SPORTS_AMT").toLongLong(), tax.sportsAmt);
}

void TestRentalProcedures::changesNumberedPerVisit()
{
    call("PR_HAI010_06", change("102", feeResult("102", "95", "", "A2"), "A2"));
    call("PR_HAI010_06", change("101", feeResult("101", "00", "50", "A2"), "A2"));
    call("PR_HAI010_06", change("102", feeResult("102", "99", "", "A1"), "A1"));
    // Sorted by locker, so 101's single change comes first although it was made second.
    const auto history = rows("SELECT * FROM HA015HS ORDER BY LOCKER_NO, CHANGE_SEQ");
    QCOMPARE(history.size(), 3);
    QCOMPARE(history.at(0).value("LOCKER_NO"), QStringLiteral("101"));
    QCOMPARE(history.at(0).value("CHANGE_SEQ"), QStringLiteral("1"));
    // Numbering is per visit: 102's first change is 1, and 101's change is also 1.
    QCOMPARE(history.at(1).value("CHANGE_SEQ"), QStringLiteral("1"));
    QCOMPARE(history.at(2).value("CHANGE_SEQ"), QStringLiteral("2"));
    // The second change starts from what the first one posted.
    QCOMPARE(history.at(1).value("BEFORE_GREEN_FEE"), QStringLiteral("190000"));
    QCOMPARE(history.at(1).value("AFTER_GREEN_FEE"), QStringLiteral("150000"));
    QCOMPARE(history.at(2).value("BEFORE_GREEN_FEE"), QStringLiteral("150000"));
    QCOMPARE(history.at(2).value("BEFORE_CHARGE_GUBUN"), QStringLiteral("95"));
    QCOMPARE(history.at(2).value("AFTER_GREEN_FEE"), QStringLiteral("110000"));
}

// Locker 150 has no visit, so the change is recorded but nothing is posted.
void TestRentalProcedures::unsavedVisitKeepsHistoryOnly()
{
    const Params result = feeResult("150", "95", "", "A2");
    Params p = change("150", result, "A2");
    const int visits = count("SELECT COUNT(*) FROM HA010MS");
    const int lines = count("SELECT COUNT(*) FROM HA020MS");
    call("PR_HAI010_06", p);
    const auto h = row("SELECT * FROM HA015HS WHERE LOCKER_NO = '150'");
    QCOMPARE(h.value("CHANGE_SEQ"), QStringLiteral("1"));
    // Without a visit there is no fee before the change, so the column stays empty.
    QCOMPARE(h.value("BEFORE_GREEN_FEE"), QString());
    QCOMPARE(h.value("AFTER_GREEN_FEE"), result.value("AGREEN_FEE"));
    QCOMPARE(h.value("AFTER_CHARGE_GUBUN"), QStringLiteral("95"));
    // No visit and no line are created for locker 150.
    QCOMPARE(count("SELECT COUNT(*) FROM HA010MS"), visits);
    QCOMPARE(count("SELECT COUNT(*) FROM HA020MS"), lines);
}

void TestRentalProcedures::feeChangeRefused_data()
{
    QTest::addColumn<QString>("locker");
    QTest::addColumn<QString>("empNo");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("withFee");
    QTest::addColumn<QString>("message");
    // The expected message contains a carriage return, which is compared as is.
    const QString noFee = QStringLiteral("변경된 요금 정보가 없습니다.\r요금구분, 제약할인구분 또는 "
                                         "라운드구분을 선택하여 요금을 다시 계산한 뒤 확인하십시오.");
    const QString wrong = QStringLiteral("변경자의 비밀번호가 맞지 않습니다.");
    // No fee result leaves every AFTER code empty, and that is refused.
    QTest::newRow("no fee result") << "102" << kEmp << kPassword << false << noFee;
    QTest::newRow("no changer") << "102" << "" << kPassword << true
                                << "변경자ID을(를) 먼저 입력하십시오.";
    QTest::newRow("unknown changer") << "102" << "9999" << kPassword << true
                                     << "등록되지 않은 변경자ID입니다: 9999";
    // Differs from kPassword only in its last character.
    QTest::newRow("wrong password") << "102" << kEmp << "Fee#Change-7732" << true << wrong;
    // A valid password, but of another employee.
    QTest::newRow("another's password") << "102" << kEmp << kOtherPassword << true << wrong;
    QTest::newRow("empty password") << "102" << kEmp << "" << true << wrong;
    // Visit 103 is settled by init.
    QTest::newRow("settled visit") << "103" << kEmp << kPassword << true
                                   << "정산이 끝난 내장객의 요금은 변경할 수 없습니다. "
                                      "(20250611 락카 103-1)";
}

void TestRentalProcedures::feeChangeRefused()
{
    QFETCH(QString, locker);
    QFETCH(QString, empNo);
    QFETCH(QString, password);
    QFETCH(bool, withFee);
    QFETCH(QString, message);
    // The fee is determined before the snapshot and only reads, so the snapshot still reflects
    // init's state.
    const Params fee = withFee ? feeResult(locker, "95", "", "A2") : Params{};
    const QString before = snapshot();
    try {
        call("PR_HAI010_06", change(locker, fee, "A2", empNo, password));
        QFAIL("not refused");
    } catch (const db::DbError &e) {
        QCOMPARE(e.text(), message);
        // Skipped for the empty password, since every text contains the empty string.
        if (!password.isEmpty())
            QVERIFY(!e.text().contains(password));
    }
    // Checked on its own as well, because a history row for an unsaved locker would be the first
    // one in HA015HS.
    QCOMPARE(count("SELECT COUNT(*) FROM HA015HS"), 0);
    QCOMPARE(snapshot(), before);
    // The refusal must not leave a transaction open on the main connection.
    QVERIFY(!m_db.inTransaction());
}

void TestRentalProcedures::prepaidGreenFeeRefused()
{
    // Every line of 102 is marked P, the green fee included, and that makes the change refuse to
    // post it again.
    m_db.exec(QStringLiteral("UPDATE HA020MS SET PREPAY_GUBUN = 'P' WHERE LOCKER_NO = '102'"));
    const QString before = snapshot();
    try {
        call("PR_HAI010_06", change("102", feeResult("102", "95", "", "A2"), "A2"));
        QFAIL("not refused");
    } catch (const db::DbError &e) {
        QCOMPARE(e.text(), QStringLiteral("정산 또는 선불 처리된 입장료는 다시 계산할 수 없습니다."));
    }
    QCOMPARE(snapshot(), before);
}

void TestRentalProcedures::passwordNeverStored()
{
    // One change on a saved visit and one on the unsaved locker 150, so the history has two rows.
    call("PR_HAI010_06", change("102", feeResult("102", "95", "", "A2"), "A2"));
    call("PR_HAI010_06", change("150", feeResult("150", "99", "", "A1"), "A1"));
    QCOMPARE(count("SELECT COUNT(*) FROM HA015HS"), 2);
    const QString all = snapshot();
    QVERIFY(!all.isEmpty());
    QVERIFY(!all.contains(kPassword));
    // A fragment of the password is searched as well, to catch a partial copy in any column.
    QVERIFY(!all.contains(QStringLiteral("Change-7731")));
}

// The rental dialog's save on a desk's connection: the visit's rentals removed, then one per
// ticked menu, as workstation `ip`.
QString TestRentalProcedures::rentalSave(db::Database &db, const QString &locker,
                                         const QStringList &menus, const QString &ip)
{
    // The removal goes first; with an empty menu list it is the whole save.
    QString refusal = race::call(db, QStringLiteral("PR_HAI010_05"), rental(locker, "3"));
    for (const QString &menu : menus) {
        // A refusal stops the loop, so a refused save makes no further calls.
        if (!refusal.isEmpty())
            break;
        Params p = rental(locker, "2", menu);
        // Each desk's own address marks its rows, which is how the checks tell which desk saved
        // last.
        p["AU_IP"] = ip;
        refusal = race::call(db, QStringLiteral("PR_HAI010_05"), p);
    }
    return refusal;
}

void TestRentalProcedures::twoDesksSaveRentals_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    const QString umbrella = QStringLiteral("2001230003");
    QTest::newRow("same rental") << QStringList{kClubs} << QStringList{kClubs};
    QTest::newRow("other rentals") << QStringList{kClubs} << QStringList{umbrella};
    QTest::newRow("overlapping") << QStringList{kClubs, kShoes} << QStringList{kShoes, umbrella};
    // The second desk's save only removes.
    QTest::newRow("one ticks none") << QStringList{kClubs, umbrella} << QStringList{};
}

void TestRentalProcedures::twoDesksSaveRentals()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    const QStringList ips{QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2")};
    // Count and sum of 102's green-fee rows, for example "1/190000", which must not move during
    // the race.
    const QString green = QStringLiteral("SELECT COUNT(*) || '/' || SUM(SALE_AMT) FROM HA020MS "
                                         "WHERE LOCKER_NO = '102' AND MENU_GUBUN = '21'");
    const db::ConnectTarget target = TestDb::targetOf(m_db);
    for (int round = 0; round < race::rounds(); ++round) {
        init();
        // An earlier save rented shoes: both desks start by removing them.
        call("PR_HAI010_05", rental("102", "2", kShoes));
        const QString greenBefore = m_db.scalar(green);
        QSemaphore ready, go;
        Desk a(target, 1, ready, go, [&](db::Database &db) {
            return rentalSave(db, "102", first, ips.at(0));
        });
        Desk b(target, 2, ready, go, [&](db::Database &db) {
            return rentalSave(db, "102", second, ips.at(1));
        });
        QVERIFY(race::runTogether(ready, go, {&a, &b}));
        QVERIFY2(a.failure.isEmpty(), qPrintable(a.failure));
        QVERIFY2(b.failure.isEmpty(), qPrintable(b.failure));
        // Neither desk may be refused, since the visit stays unpaid throughout.
        QVERIFY2(a.refusal.isEmpty() && b.refusal.isEmpty(),
                 qPrintable(QStringLiteral("round %1: '%2' / '%3'")
                                .arg(round).arg(a.refusal, b.refusal)));

        // The rentals are those of the desk that saved last, each once and all of its save.
        const auto rentals = rows("SELECT MENU_CODE, U_IP FROM HA020MS WHERE LOCKER_NO = '102' "
                                  "AND MENU_GUBUN = '23' ORDER BY MENU_CODE");
        QStringList menus;
        QSet<QString> savedBy;
        for (const auto &r : rentals) {
            menus << r.value("MENU_CODE");
            savedBy.insert(r.value("U_IP"));
        }
        // The rows come back ordered by MENU_CODE, so the expected lists are sorted to match; for
        // example shoes then umbrella.
        QStringList sortedFirst = first, sortedSecond = second;
        sortedFirst.sort();
        sortedSecond.sort();
        const QString seen = QStringLiteral("round %1: %2 by %3")
                                 .arg(round)
                                 .arg(menus.join(u','), QStringList(savedBy.begin(),
                                                                    savedBy.end()).join(u','));
        // A mix such as clubs, shoes and umbrella fails, because it would mean the two saves were
        // interleaved.
        QVERIFY2(menus == sortedFirst || menus == sortedSecond, qPrintable(seen));
        // An empty result matches the desk that ticked none, so it is only checked against the
        // lists; otherwise all rows must carry one desk's address and that desk's list.
        if (!menus.isEmpty()) {
            QVERIFY2(savedBy.size() == 1, qPrintable(seen));
            QCOMPARE(menus, *savedBy.begin() == ips.at(0) ? sortedFirst : sortedSecond);
        }
        // The green fee and the other visits are as they were.
        QCOMPARE(m_db.scalar(green), greenBefore);
        // The green fees of 101 and 103 are the only other lines.
        QCOMPARE(count("SELECT COUNT(*) FROM HA020MS WHERE LOCKER_NO <> '102'"), 2);
    }
}

void TestRentalProcedures::rentalsWhileCashierSettles_data()
{
    QTest::addColumn<QStringList>("ticked");
    QTest::newRow("clubs ticked") << QStringList{kClubs};
    QTest::newRow("nothing ticked") << QStringList{};
}

void TestRentalProcedures::rentalsWhileCashierSettles()
{
    QFETCH(QStringList, ticked);
    const db::ConnectTarget target = TestDb::targetOf(m_db);
    int refused = 0;
    for (int round = 0; round < race::rounds(); ++round) {
        init();
        // A shoes rental is committed before the race, so a late removal would have something to
        // take.
        call("PR_HAI010_05", rental("102", "2", kShoes));
        QSemaphore ready, go;
        Desk desk(target, 1, ready, go, [&](db::Database &db) {
            return rentalSave(db, "102", ticked, QStringLiteral("10.0.0.1"));
        });
        // The cashier settles 102: the visit and every line it holds.
        Desk cashier(target, 2, ready, go, [](db::Database &db) {
            const Params visit{{"D", kWeekday}, {"L", "102"}};
            db.exec(QStringLiteral("UPDATE HA010MS SET PAY_YN = 'Y' WHERE SALE_DATE = :D "
                                   "AND LOCKER_NO = :L AND LOCKER_SEQ = 1"),
                    visit);
            db.exec(QStringLiteral("UPDATE HA020MS SET PAY_YN = 'Y' WHERE SALE_DATE = :D "
                                   "AND LOCKER_NO = :L AND LOCKER_SEQ = 1"),
                    visit);
            return QString();
        });
        QVERIFY(race::runTogether(ready, go, {&desk, &cashier}));
        QVERIFY2(desk.failure.isEmpty(), qPrintable(desk.failure));
        QVERIFY2(cashier.failure.isEmpty(), qPrintable(cashier.failure));
        QVERIFY2(cashier.refusal.isEmpty(), qPrintable(cashier.refusal));

        // The settlement covers the visit as it ended: nothing unpaid is left on it.
        QCOMPARE(m_db.scalar("SELECT PAY_YN FROM HA010MS WHERE LOCKER_NO = '102'"),
                 QStringLiteral("Y"));
        // Any rental added after the settlement would be unpaid and fail here.
        QCOMPARE(count("SELECT COUNT(*) FROM HA020MS WHERE LOCKER_NO = '102' "
                       "AND COALESCE(PAY_YN, 'N') <> 'Y'"),
                 0);
        QStringList menus;
        for (const auto &r : rows("SELECT MENU_CODE FROM HA020MS WHERE LOCKER_NO = '102' "
                                  "AND MENU_GUBUN = '23' ORDER BY MENU_CODE"))
            menus << r.value("MENU_CODE");
        if (desk.refusal.isEmpty()) {
            // The desk came first; a save of no rental may also come after the cashier and
            // then finds nothing left to remove.
            if (ticked.isEmpty())
                QVERIFY2(menus.isEmpty() || menus == QStringList{kShoes},
                         qPrintable(menus.join(u',')));
            else
                QCOMPARE(menus, ticked);
        } else {
            ++refused;
            // The refusal must contain the wording of the paid-visit rental refusal.
            QVERIFY2(desk.refusal.contains(QStringLiteral("정산이 끝난")),
                     qPrintable(desk.refusal));
            // A refused save removed nothing, so the shoes rental from before the race stays, now
            // paid.
            QCOMPARE(menus, QStringList{kShoes});
        }
        // Neither the desk nor the cashier adds or removes the green fee.
        QCOMPARE(count("SELECT COUNT(*) FROM HA020MS WHERE LOCKER_NO = '102' "
                       "AND MENU_GUBUN = '21'"),
                 1);
    }
    qInfo("the desk was refused in %d of %d rounds", refused, race::rounds());
}

void TestRentalProcedures::twoDesksChangeFee_data()
{
    QTest::addColumn<QString>("locker");
    QTest::addColumn<QStringList>("first");    // charge, rate, round
    QTest::addColumn<QStringList>("second");
    QTest::newRow("two changes of a guest")
        << "102" << QStringList{"95", "", "A2"} << QStringList{"99", "", "A1"};
    QTest::newRow("the same change twice")
        << "102" << QStringList{"95", "", "A2"} << QStringList{"95", "", "A2"};
    // Locker 150 has no visit, so both changes are only recorded.
    QTest::newRow("visit not saved yet")
        << "150" << QStringList{"95", "", "A2"} << QStringList{"99", "", "A1"};
}

void TestRentalProcedures::twoDesksChangeFee()
{
    QFETCH(QString, locker);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    const bool saved = locker != QLatin1String("150");
    const db::ConnectTarget target = TestDb::targetOf(m_db);
    for (int round = 0; round < race::rounds(); ++round) {
        init();
        // Read before the desks start; for locker 150 it is not used, because that branch
        // continues before the comparison.
        const qint64 feeBefore =
            m_db.scalar("SELECT SALE_AMT FROM HA020MS WHERE LOCKER_NO = :L AND MENU_GUBUN = '21'",
                        {{"L", locker}})
                .toLongLong();
        // Both parameter sets are built from the same starting row before the race, so both carry
        // the same BEFORE codes.
        Params changes[2];
        for (int i = 0; i < 2; ++i) {
            const QStringList &codes = i == 0 ? first : second;
            changes[i] = change(locker, feeResult(locker, codes.at(0), codes.at(1), codes.at(2)),
                                codes.at(2), kQuickEmp, kQuickPassword);
            // Each desk gets its own U_IP, so the history rows tell the desks apart.
            changes[i]["AU_IP"] = QStringLiteral("10.0.0.%1").arg(i + 1);
        }
        QSemaphore ready, go;
        Desk a(target, 1, ready, go, [&](db::Database &db) {
            return race::call(db, QStringLiteral("PR_HAI010_06"), changes[0]);
        });
        Desk b(target, 2, ready, go, [&](db::Database &db) {
            return race::call(db, QStringLiteral("PR_HAI010_06"), changes[1]);
        });
        QVERIFY(race::runTogether(ready, go, {&a, &b}));
        QVERIFY2(a.failure.isEmpty(), qPrintable(a.failure));
        QVERIFY2(b.failure.isEmpty(), qPrintable(b.failure));
        QVERIFY2(a.refusal.isEmpty() && b.refusal.isEmpty(),
                 qPrintable(QStringLiteral("round %1: '%2' / '%3'")
                                .arg(round).arg(a.refusal, b.refusal)));

        // One history row per change, numbered in turn.
        const auto history = rows("SELECT * FROM HA015HS WHERE LOCKER_NO = :L "
                                  "ORDER BY CHANGE_SEQ",
                                  {{"L", locker}});
        QCOMPARE(history.size(), 2);
        QCOMPARE(history.at(0).value("CHANGE_SEQ"), QStringLiteral("1"));
        QCOMPARE(history.at(1).value("CHANGE_SEQ"), QStringLiteral("2"));
        // The two history rows come from the two different desks.
        QVERIFY(history.at(0).value("U_IP") != history.at(1).value("U_IP"));
        if (!saved) {
            // Nothing to post: the history keeps what each fee would be.
            QVERIFY(!history.at(0).value("AFTER_GREEN_FEE").isEmpty());
            QCOMPARE(count("SELECT COUNT(*) FROM HA010MS WHERE LOCKER_NO = '150'"), 0);
            QCOMPARE(count("SELECT COUNT(*) FROM HA020MS WHERE LOCKER_NO = '150'"), 0);
            // No visit exists, so the checks on posted fees do not apply.
            continue;
        }
        // The second change starts from the fee the first one posted.
        QCOMPARE(history.at(0).value("BEFORE_GREEN_FEE").toLongLong(), feeBefore);
        // The recorded fee before comes from the row the first change posted, not from the BEFORE
        // codes sent, which both desks shared.
        QCOMPARE(history.at(1).value("BEFORE_GREEN_FEE"), history.at(0).value("AFTER_GREEN_FEE"));
        // The visit holds the codes of the last change, and one green-fee row at its fee.
        const auto &last = history.at(1);
        // The desk whose row is numbered 2 saved last.
        const int lastDesk = last.value("U_IP") == QLatin1String("10.0.0.1") ? 0 : 1;
        const auto v = row("SELECT * FROM HA010MS WHERE LOCKER_NO = :L", {{"L", locker}});
        QCOMPARE(v.value("CHARGE_GUBUN"), last.value("AFTER_CHARGE_GUBUN"));
        // The round is compared with the parameters that desk sent.
        QCOMPARE(v.value("ROUND_GUBUN"), changes[lastDesk].value("AAFTER_ROUND_GUGUN"));
        const auto green = rows("SELECT SALE_AMT FROM HA020MS WHERE LOCKER_NO = :L "
                                "AND MENU_GUBUN = '21'",
                                {{"L", locker}});
        QCOMPARE(green.size(), 1);
        QCOMPARE(green.first().value("SALE_AMT"), last.value("AFTER_GREEN_FEE"));
        // The other visits are untouched.
        QCOMPARE(count("SELECT COUNT(*) FROM HA020MS"), 3);
    }
}

QTEST_GUILESS_MAIN(TestRentalProcedures)
#include "tst_rentalprocedures.moc"
