/*
 * Checks the FeePosting functions by reading back HA020MS, the charge rows of each visit. The
 * tests cover green-fee posting with its tax split, re-posting that keeps the sequence number,
 * refusals for closed or missing visits, rentals, the card-discount item, cart pricing, the team
 * cart split, and rollback on failure. initTestCase seeds the demo database, one member and five
 * menu items of upjang 2001. init runs before every test function: it empties HA020MS and HA010MS
 * and inserts a team of three visits on kWeekday at 0800 on IC, so each function starts with no
 * charges.
 */
#include "server/FeePosting.h"
#include "core/Utils.h"
#include "tst_feefixture.h"

#include <QtTest>

// Posting a visit's charges: the green fee with its breakdown and its re-posting, rentals, the
// card-discount item and the team's cart charge.

using namespace feetest;
using server::VisitKey;

namespace {

// Employee number and IP recorded on each posted row; greenFeeRow checks that they land in
// U_EMP_NO and U_IP.
const server::PostAudit kAudit{QStringLiteral("1001"), QStringLiteral("10.0.0.5")};
// Tee time shared by the three visits init inserts and by the TeamKey of the cart tests.
const QString kTime = QStringLiteral("0800");

// Key of a visit on kWeekday with locker sequence 1, the only sequence init uses.
VisitKey visit(const char *locker)
{
    return {kWeekday, QString::fromLatin1(locker), 1};
}

} // namespace

class TestFeePosting : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_db.close(); }
    void init();

    void greenFeeRow_data();
    void greenFeeRow();
    void repostReplacesInPlace();
    void closedGreenFeeRefused_data();
    void closedGreenFeeRefused();
    void missingVisitRefused();
    void rentals();
    void cardDiscount();
    void cartPrice_data();
    void cartPrice();
    void teamCartCharge();
    void rollbackLeavesNothing();
    void failedLastStatementLeavesNothing();

private:
    // Returns the visit's lowest-SEQ_NO charge row of one menu kind, as a map from upper-cased
    // column name to text. The map is empty when no such row exists.
    QHash<QString, QString> row(const VisitKey &v, const QString &menuGubun);
    // Number of charge rows of the visit and menu kind.
    int count(const VisitKey &v, const QString &menuGubun);
    // Changes the charge and discount codes of every visit with this locker number on any date, so
    // the next green-fee posting prices differently.
    void setVisitCodes(const char *locker, const QString &charge, const QString &rate);
    db::Database m_db{QStringLiteral("feeposting")};
};

void TestFeePosting::initTestCase()
{
    QString error;
    QVERIFY2(openFeeDb(m_db, &error), qPrintable(error));
    addMember(m_db, QStringLiteral("0000000100"), QStringLiteral("00"));
    const QString menu = QStringLiteral(
        "INSERT INTO JB010MS (UPJANG_CODE, MENU_CODE, MENU_GUBUN_CODE, MENU_NAME, UNIT_AMT) "
        "VALUES ('2001', :CODE, :KIND, :NAME, :AMT)");
    // Menu items by kind: "21" is the green fee, and "22" is the cart item, whose 100000 is the
    // unit price cartPrice expects. "23" holds two rentals, and "20" is the 8000 card discount.
    const struct { const char *code, *kind, *name, *amt; } menus[] = {
        {"2001211001", "21", "그린피", "190000"}, {"2001220001", "22", "카트료", "100000"},
        {"2001230001", "23", "골프채 대여", "30000"}, {"2001230002", "23", "골프화 대여", "10000"},
        {"2001210001", "20", "카드할인", "8000"},
    };
    for (const auto &m : menus) {
        m_db.exec(menu, {{"CODE", m.code}, {"KIND", m.kind}, {"NAME", QString::fromUtf8(m.name)},
                         {"AMT", m.amt}});
    }
}

// Runs before every test function, so each one starts from three open visits and no charge rows.
void TestFeePosting::init()
{
    // A team of three at 08:00 on course IC: a member and two guests.
    m_db.exec(QStringLiteral("DELETE FROM HA020MS"));
    m_db.exec(QStringLiteral("DELETE FROM HA010MS"));
    const QString insert = QStringLiteral(
        "INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, COME_COURSE, COME_TIME, "
        "COME_SEQ, COME_NAME, MEMBER_NO, CHARGE_GUBUN, ROUND_GUBUN, PAY_YN) VALUES (:D, :L, 1, "
        "'IC', :T, :S, :N, :M, :C, 'A2', 'N')");
    // Locker 101 is the full member with charge "00"; lockers 102 and 103 are guests with "99".
    // The engine prices them at 40000 and 190000.
    m_db.exec(insert, {{"D", kWeekday}, {"L", "101"}, {"T", kTime}, {"S", "1"}, {"N", "회원"},
                       {"M", "0000000100"}, {"C", "00"}});
    m_db.exec(insert, {{"D", kWeekday}, {"L", "102"}, {"T", kTime}, {"S", "2"}, {"N", "손님1"},
                       {"M", ""}, {"C", "99"}});
    m_db.exec(insert, {{"D", kWeekday}, {"L", "103"}, {"T", kTime}, {"S", "3"}, {"N", "손님2"},
                       {"M", ""}, {"C", "99"}});
}

QHash<QString, QString> TestFeePosting::row(const VisitKey &v, const QString &menuGubun)
{
    db::Query q(m_db);
    q.setSql(QStringLiteral("SELECT * FROM HA020MS WHERE SALE_DATE = :D AND LOCKER_NO = :L "
                            "AND LOCKER_SEQ = :S AND MENU_GUBUN = :M ORDER BY SEQ_NO"));
    q.bind("D", v.saleDate).bind("L", v.lockerNo).bind("S", v.lockerSeq).bind("M", menuGubun);
    q.open();
    QHash<QString, QString> out;
    if (q.next()) {
        // PostgreSQL reports unquoted column names in lower case, so the keys are upper-cased for
        // the checks to work on both backends.
        for (const QString &f : q.fieldNames())
            out.insert(f.toUpper(), q.value(f));
    }
    return out;
}

int TestFeePosting::count(const VisitKey &v, const QString &menuGubun)
{
    // The COUNT arrives through scalar's text result, hence the toInt.
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM HA020MS WHERE SALE_DATE = :D AND "
                                      "LOCKER_NO = :L AND LOCKER_SEQ = :S AND MENU_GUBUN = :M"),
                       {{"D", v.saleDate}, {"L", v.lockerNo}, {"S", QString::number(v.lockerSeq)},
                        {"M", menuGubun}})
        .toInt();
}

void TestFeePosting::setVisitCodes(const char *locker, const QString &charge, const QString &rate)
{
    m_db.exec(QStringLiteral("UPDATE HA010MS SET CHARGE_GUBUN = :C, RATE_GUBUN = :R "
                             "WHERE LOCKER_NO = :L"),
              {{"C", charge}, {"R", rate}, {"L", QString::fromLatin1(locker)}});
}

void TestFeePosting::greenFeeRow_data()
{
    QTest::addColumn<QString>("locker");
    QTest::addColumn<QList<qint64>>("amounts");  // sale, net, VAT, excise, edu, rural, fund
    using L = QList<qint64>;
    // The parts sum to the sale amount. The VAT figures fit one eleventh of the sale less the fund
    // part, rounded: 40000/11 gives 3636, and (190000 − 3000)/11 gives 17000. The net amount is
    // whatever remains.
    QTest::newRow("member") << "101" << L{40000, 17164, 3636, 12000, 3600, 3600, 0};
    QTest::newRow("guest") << "102" << L{190000, 150800, 17000, 12000, 3600, 3600, 3000};
}

void TestFeePosting::greenFeeRow()
{
    QFETCH(QString, locker);
    QFETCH(QList<qint64>, amounts);
    const VisitKey v{kWeekday, locker, 1};
    // Posts the fee that the engine determines from the visit's own codes.
    const server::GreenFeePosting p = server::postVisitGreenFee(m_db, v, kAudit);
    QVERIFY(p.fee.ok());
    QCOMPARE(p.tax.saleAmt, amounts.at(0));
    const QHash<QString, QString> r = row(v, QStringLiteral("21"));
    QCOMPARE(r.value("MENU_CODE"), QStringLiteral("2001211001"));
    QCOMPARE(r.value("COME_COURSE"), QStringLiteral("IC"));
    QCOMPARE(r.value("COME_TIME"), kTime);
    // A freshly posted green-fee row is expected to carry "D" and to be unpaid.
    QCOMPARE(r.value("PREPAY_GUBUN"), QStringLiteral("D"));
    QCOMPARE(r.value("PAY_YN"), QStringLiteral("N"));
    QCOMPARE(r.value("SALE_QTY"), QStringLiteral("1"));
    QCOMPARE(r.value("U_EMP_NO"), kAudit.empNo);
    QCOMPARE(r.value("U_IP"), kAudit.ip);
    const QList<qint64> stored{TextToInt64(r.value("SALE_AMT")), TextToInt64(r.value("NET_AMT")),
                               TextToInt64(r.value("VAT_AMT")), TextToInt64(r.value("EXCISE_AMT")),
                               TextToInt64(r.value("EDU_AMT")),
                               TextToInt64(r.value("VILLAGE_AMT")),
                               TextToInt64(r.value("SPORTS_AMT"))};
    QCOMPARE(stored, amounts);
    // The parts must add back exactly to the sale amount, whatever rounding the split uses.
    QCOMPARE(stored.at(1) + stored.at(2) + stored.at(3) + stored.at(4) + stored.at(5)
                 + stored.at(6),
             stored.at(0));
}

// Re-posting after the codes change keeps the first row's SEQ_NO, deletes the extra green-fee rows
// and leaves the other kinds alone.
void TestFeePosting::repostReplacesInPlace()
{
    const VisitKey v = visit("102");
    const qint64 seq = server::postVisitGreenFee(m_db, v, kAudit).seqNo;
    // A rental row that must survive the re-posting.
    server::postRental(m_db, v, QStringLiteral("2001230002"), kAudit);
    // A stray second green-fee row (an old double posting) goes with the re-posting.
    m_db.exec(QStringLiteral("INSERT INTO HA020MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SEQ_NO, "
                             "MENU_GUBUN, SALE_AMT, PREPAY_GUBUN, PAY_YN) VALUES (:D, '102', 1, "
                             "9, '21', 5000, 'D', 'N')"),
              {{"D", kWeekday}});
    // Companion charge "95" (150000) with discount "10": 15000 off gives 135000.
    setVisitCodes("102", QStringLiteral("95"), QStringLiteral("10"));
    const server::GreenFeePosting p = server::postVisitGreenFee(m_db, v, kAudit);
    QCOMPARE(p.seqNo, seq);
    QCOMPARE(p.fee.chargeGubun, QStringLiteral("95"));
    QCOMPARE(count(v, QStringLiteral("21")), 1);
    QCOMPARE(count(v, QStringLiteral("23")), 1);
    const QHash<QString, QString> r = row(v, QStringLiteral("21"));
    QCOMPARE(r.value("SEQ_NO").toLongLong(), seq);
    QCOMPARE(r.value("UNIT_AMT"), QStringLiteral("150000"));
    QCOMPARE(r.value("DC_RATE"), QStringLiteral("10"));
    QCOMPARE(r.value("DC_AMT"), QStringLiteral("15000"));
    QCOMPARE(r.value("SALE_AMT"), QStringLiteral("135000"));
    qint64 sum = 0;
    for (const char *f : {"NET_AMT", "VAT_AMT", "EXCISE_AMT", "EDU_AMT", "VILLAGE_AMT",
                          "SPORTS_AMT"})
        sum += TextToInt64(r.value(QString::fromLatin1(f)));
    // The breakdown is recomputed for the discounted 135000 rather than kept from 190000.
    QCOMPARE(sum, qint64(135000));
}

void TestFeePosting::closedGreenFeeRefused_data()
{
    QTest::addColumn<QString>("payYn");
    QTest::addColumn<QString>("prepay");
    QTest::newRow("settled") << "Y" << "D";
    QTest::newRow("prepaid") << "N" << "P";
}

// A settled or prepaid green-fee row blocks re-posting: the call throws, the row keeps 190000, and
// removeVisitCharges removes nothing.
void TestFeePosting::closedGreenFeeRefused()
{
    QFETCH(QString, payYn);
    QFETCH(QString, prepay);
    const VisitKey v = visit("102");
    server::postVisitGreenFee(m_db, v, kAudit);
    // No WHERE clause is needed, because init leaves only this visit's row in HA020MS.
    m_db.exec(QStringLiteral("UPDATE HA020MS SET PAY_YN = :P, PREPAY_GUBUN = :G"),
              {{"P", payYn}, {"G", prepay}});
    setVisitCodes("102", QStringLiteral("30"), QString());
    QVERIFY_THROWS_EXCEPTION(db::DbError, server::postVisitGreenFee(m_db, v, kAudit));
    QCOMPARE(row(v, QStringLiteral("21")).value("SALE_AMT"), QStringLiteral("190000"));
    QCOMPARE(server::removeVisitCharges(m_db, v, QStringLiteral("21")), 0);
}

// Locker 199 has no visit, so each posting function is expected to throw.
void TestFeePosting::missingVisitRefused()
{
    QVERIFY_THROWS_EXCEPTION(db::DbError, server::postVisitGreenFee(m_db, visit("199"), kAudit));
    QVERIFY_THROWS_EXCEPTION(db::DbError, server::postGreenFee(m_db, visit("199"), "99", 1000,
                                                               kAudit));
    QVERIFY_THROWS_EXCEPTION(db::DbError, server::postRental(m_db, visit("199"), "2001230001",
                                                             kAudit));
}

void TestFeePosting::rentals()
{
    const VisitKey v = visit("103");
    // 30000, with a VAT of 30000/11 rounded to 2727 and a net of 27273.
    server::TaxBreakdown t = server::postRental(m_db, v, QStringLiteral("2001230001"), kAudit);
    QCOMPARE(t.saleAmt, qint64(30000));
    QCOMPARE(t.vatAmt, qint64(2727));
    QCOMPARE(t.netAmt, qint64(27273));
    // Quantity 2 with 10% off: 2 × 10000 is 20000, less 2000, giving 18000. This adds a second
    // kind-23 row.
    t = server::postRental(m_db, v, QStringLiteral("2001230002"), kAudit, 2, 10);
    QCOMPARE(t.saleAmt, qint64(18000));
    QCOMPARE(t.saleQty, qint64(2));
    QCOMPARE(count(v, QStringLiteral("23")), 2);
    // Refused: an unknown menu code, a menu item of kind 21 rather than a rental, and a quantity
    // of 0.
    QVERIFY_THROWS_EXCEPTION(db::DbError,
                             server::postRental(m_db, v, QStringLiteral("2001239999"), kAudit));
    QVERIFY_THROWS_EXCEPTION(db::DbError,
                             server::postRental(m_db, v, QStringLiteral("2001211001"), kAudit));
    QVERIFY_THROWS_EXCEPTION(db::DbError,
                             server::postRental(m_db, v, QStringLiteral("2001230001"), kAudit, 0));
    // Removing the rentals spares the card-discount item.
    QVERIFY(server::applyCardDiscount(m_db, v, kAudit));
    // removeRentals deletes only the two kind-23 rows.
    QCOMPARE(server::removeRentals(m_db, v), 2);
    QCOMPARE(count(v, QStringLiteral("23")), 0);
    QVERIFY(server::hasCardDiscount(m_db, v));
}

void TestFeePosting::cardDiscount()
{
    const VisitKey v = visit("101");
    // The amount comes from the kind-20 menu item.
    QCOMPARE(server::cardDiscountAmount(m_db), qint64(8000));
    QVERIFY(!server::hasCardDiscount(m_db, v));
    QVERIFY(server::applyCardDiscount(m_db, v, kAudit));
    QVERIFY(!server::applyCardDiscount(m_db, v, kAudit));   // once only
    QVERIFY(server::hasCardDiscount(m_db, v));
    const QHash<QString, QString> r = row(v, QStringLiteral("20"));
    QCOMPARE(r.value("MENU_CODE"), QStringLiteral("2001210001"));
    // Stored as a negative charge: -8000, with VAT -727 and net -7273.
    QCOMPARE(r.value("SALE_AMT"), QStringLiteral("-8000"));
    QCOMPARE(r.value("VAT_AMT"), QStringLiteral("-727"));
    QCOMPARE(r.value("NET_AMT"), QStringLiteral("-7273"));
    QCOMPARE(server::removeCardDiscount(m_db, v), 1);
    QVERIFY(!server::hasCardDiscount(m_db, v));
    // A settled discount stays.
    QVERIFY(server::applyCardDiscount(m_db, v, kAudit));
    m_db.exec(QStringLiteral("UPDATE HA020MS SET PAY_YN = 'Y'"));
    // Once PAY_YN is 'Y', the discount is kept and 0 rows are removed.
    QCOMPARE(server::removeCardDiscount(m_db, v), 0);
    QVERIFY(server::hasCardDiscount(m_db, v));
}

void TestFeePosting::cartPrice_data()
{
    QTest::addColumn<qint64>("carts");
    QTest::addColumn<qint64>("dc");
    QTest::addColumn<qint64>("gross");
    QTest::addColumn<qint64>("sale");
    QTest::newRow("one cart") << qint64(1) << qint64(0) << qint64(100000) << qint64(100000);
    QTest::newRow("two carts, 10 %") << qint64(2) << qint64(10) << qint64(200000)
                                     << qint64(180000);
    // The sale is gross × (100 − dc) / 100, so 300000 × 67 / 100 gives 201000. A dc of 100 or more
    // gives 0, and no carts give 0.
    QTest::newRow("three carts, 33 %") << qint64(3) << qint64(33) << qint64(300000)
                                       << qint64(201000);
    QTest::newRow("free") << qint64(1) << qint64(100) << qint64(100000) << qint64(0);
    QTest::newRow("no cart") << qint64(0) << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("discount capped") << qint64(1) << qint64(150) << qint64(100000) << qint64(0);
}

void TestFeePosting::cartPrice()
{
    QFETCH(qint64, carts);
    QFETCH(qint64, dc);
    QFETCH(qint64, gross);
    QFETCH(qint64, sale);
    // In every row, dcAmt equals gross minus sale.
    const server::CartCharge c = server::priceCartCharge(m_db, carts, dc);
    QCOMPARE(c.unitAmt, qint64(100000));
    QCOMPARE(c.grossAmt, gross);
    QCOMPARE(c.saleAmt, sale);
    QCOMPARE(c.dcAmt, gross - sale);
}

void TestFeePosting::teamCartCharge()
{
    // The team is identified by date, course and tee time, and all three init visits match it.
    const server::TeamKey team{kWeekday, QStringLiteral("IC"), kTime};
    auto cart = [&](const char *locker) {
        return TextToInt64(m_db.scalar(QStringLiteral("SELECT SUM(SALE_AMT) FROM HA020MS WHERE "
                                                      "LOCKER_NO = :L AND MENU_GUBUN = '22'"),
                                       {{"L", QString::fromLatin1(locker)}}));
    };
    // The first player takes the remainder of the division.
    QCOMPARE(server::postTeamCartCharge(m_db, team, 1, 0, kAudit), 3);
    // 100000 / 3 is 33333 with a remainder of 1, which goes to locker 101.
    QCOMPARE(cart("101"), qint64(33334));
    QCOMPARE(cart("102"), qint64(33333));
    QCOMPARE(cart("103"), qint64(33333));
    // Re-posting replaces, never adds.
    QCOMPARE(server::postTeamCartCharge(m_db, team, 2, 10, kAudit), 3);
    // 2 carts at 10% make 180000, so 60000 each, and the old rows are replaced, leaving one row
    // per visit.
    for (const char *l : {"101", "102", "103"}) {
        QCOMPARE(cart(l), qint64(60000));
        QCOMPARE(count(visit(l), QStringLiteral("22")), 1);
    }
    // A prepaid cart row and a settled visit keep theirs; the rest goes to the open visit.
    m_db.exec(QStringLiteral("UPDATE HA020MS SET PREPAY_GUBUN = 'P' WHERE LOCKER_NO = '102'"));
    // Locker 102's cart row is now prepaid, and locker 103's rows and visit are settled.
    m_db.exec(QStringLiteral("UPDATE HA020MS SET PAY_YN = 'Y' WHERE LOCKER_NO = '103'"));
    m_db.exec(QStringLiteral("UPDATE HA010MS SET PAY_YN = 'Y' WHERE LOCKER_NO = '103'"));
    // The total is 300000. The kept 60000 of 102 and of 103 are subtracted, leaving 180000 on 101,
    // and the call returns 1.
    QCOMPARE(server::postTeamCartCharge(m_db, team, 3, 0, kAudit), 1);
    QCOMPARE(cart("101"), qint64(180000));
    QCOMPARE(cart("102"), qint64(60000));
    QCOMPARE(cart("103"), qint64(60000));
    const QHash<QString, QString> r = row(visit("101"), QStringLiteral("22"));
    // VAT 180000/11 rounds to 16364, leaving a net of 163636.
    QCOMPARE(r.value("VAT_AMT"), QStringLiteral("16364"));
    QCOMPARE(r.value("NET_AMT"), QStringLiteral("163636"));
    // Nobody left to charge.
    m_db.exec(QStringLiteral("UPDATE HA010MS SET PAY_YN = 'Y'"));
    m_db.exec(QStringLiteral("UPDATE HA020MS SET PAY_YN = 'Y'"));
    QCOMPARE(server::postTeamCartCharge(m_db, team, 4, 0, kAudit), 0);
    // A team with no visits at that course and time also returns 0.
    QCOMPARE(server::postTeamCartCharge(m_db, {kWeekday, "OC", "0900"}, 1, 0, kAudit), 0);
}

void TestFeePosting::rollbackLeavesNothing()
{
    {
        // Leaving this block without commit discards both postings, as the zero counts afterwards
        // show.
        db::Transaction tx(m_db);
        server::postVisitGreenFee(m_db, visit("101"), kAudit);
        server::postTeamCartCharge(m_db, {kWeekday, "IC", kTime}, 1, 0, kAudit);
        QCOMPARE(count(visit("101"), QStringLiteral("21")), 1);
    }   // not committed
    QCOMPARE(count(visit("101"), QStringLiteral("21")), 0);
    QCOMPARE(count(visit("101"), QStringLiteral("22")), 0);
}

void TestFeePosting::failedLastStatementLeavesNothing()
{
    // Called on its own (no save around it), re-posting the team's cart charge removes the old
    // rows and inserts one per player. When the insert for the last player fails, the removal
    // and the first inserts must not stay: the helper runs in a transaction of its own.
    const server::TeamKey team{kWeekday, QStringLiteral("IC"), kTime};
    QCOMPARE(server::postTeamCartCharge(m_db, team, 1, 0, kAudit), 3);
    // A snapshot taken as "count/sum" text with ||, which both SQLite and PostgreSQL accept.
    const QString before = m_db.scalar(QStringLiteral(
        "SELECT COUNT(*) || '/' || SUM(SALE_AMT) FROM HA020MS WHERE MENU_GUBUN = '22'"));
    // A PostgreSQL trigger must call a plpgsql function, while SQLite raises inside the trigger
    // body. Either way, only the insert for locker 103 fails.
    if (TestDb::isPostgres()) {
        m_db.exec(QStringLiteral(
            "CREATE FUNCTION TST_REFUSE_103() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "IF NEW.LOCKER_NO = '103' THEN RAISE EXCEPTION 'refused for 103'; END IF; "
            "RETURN NEW; END $$"));
        m_db.exec(QStringLiteral("CREATE TRIGGER TST_REFUSE BEFORE INSERT ON HA020MS FOR EACH "
                                 "ROW EXECUTE FUNCTION TST_REFUSE_103()"));
    } else {
        m_db.exec(QStringLiteral("CREATE TRIGGER TST_REFUSE BEFORE INSERT ON HA020MS "
                                 "WHEN NEW.LOCKER_NO = '103' BEGIN "
                                 "SELECT RAISE(ABORT, 'refused for 103'); END"));
    }
    // The failed call must throw and must leave no transaction open.
    QVERIFY_THROWS_EXCEPTION(db::DbError, server::postTeamCartCharge(m_db, team, 2, 0, kAudit));
    QVERIFY(!m_db.inTransaction());
    // PostgreSQL's DROP TRIGGER needs ON with the table name; SQLite's takes none.
    m_db.exec(QStringLiteral("DROP TRIGGER TST_REFUSE") +
              (TestDb::isPostgres() ? QStringLiteral(" ON HA020MS") : QString()));
    if (TestDb::isPostgres())
        m_db.exec(QStringLiteral("DROP FUNCTION TST_REFUSE_103()"));
    // The count and sum match the earlier snapshot, so the removed rows are back and the new
    // inserts for 101 and 102 are gone.
    QCOMPARE(m_db.scalar(QStringLiteral(
                 "SELECT COUNT(*) || '/' || SUM(SALE_AMT) FROM HA020MS WHERE MENU_GUBUN = '22'")),
             before);
}

// Expands to a main() that creates a QCoreApplication and runs the slots; the .moc include serves
// the Q_OBJECT class declared in this .cpp.
QTEST_GUILESS_MAIN(TestFeePosting)
#include "tst_feeposting.moc"
