/*
 * Checks how a charge line splits into net, VAT, excise, education, rural and fund parts. It
 * covers server::breakdownCharge under a TaxRule, the rounding helper roundedShare, the rule
 * lookup taxRuleFor and greenFeeBreakdown against a database. Table-driven slots pair a _data
 * function that adds rows with a fetcher that calls the server function, and partsOf flattens a
 * breakdown into the column order the tables use. The sweep and mirror slots rebuild the expected
 * levies from the rule itself, so they check amounts no fixed row names. The database slots share
 * m_db, opened once in initTestCase and closed in cleanupTestCase, and read the fee and code
 * tables that must be present once openFeeDb succeeds.
 */
#include "server/FeeTax.h"
#include "core/Utils.h"
#include "tst_feefixture.h"

#include <QtTest>

// The tax breakdown of a charge line: the stated rule on chosen amounts, the parts adding up
// to the amount for every amount and for every fee of the demo table, the fixed levies owed
// whatever the fee, refunds and reversals as exact mirrors, and the rule rows.

using server::TaxBreakdown;
using server::TaxRule;

namespace {

// Builds a rule from its five fields. Excise and fund are whole won per entrant, education and
// rural are per mille of the excise, and VAT is per mille of the taxable supply, as the divisors
// 1000 and 1000 + vatRate in partsAlwaysAddUp show. Fields not set here, such as chargePattern,
// keep TaxRule's defaults.
TaxRule rule(qint64 excise, qint64 edu, qint64 village, qint64 sports, qint64 vat)
{
    TaxRule r;
    r.exciseAmt = excise;
    r.eduRate = edu;
    r.villageRate = village;
    r.sportsAmt = sports;
    r.vatRate = vat;
    return r;
}

// Guest and member rules differ only in the 3,000 won fund. On 190,000 the guest split gives
// excise 12,000, education and rural 12,000 × 300 / 1000 = 3,600 each, VAT (190,000 − 3,000) × 100
// / 1100 = 17,000 and net 150,800.
const TaxRule kGuest = rule(12000, 300, 300, 3000, 100);
const TaxRule kMember = rule(12000, 300, 300, 0, 100);
// VAT alone, and nothing at all: under these a line splits into net and VAT, or stays whole as
// net.
const TaxRule kVatOnly = rule(0, 0, 0, 0, 100);
const TaxRule kExempt = rule(0, 0, 0, 0, 0);

using Parts = QList<qint64>;   // net, VAT, excise, education, rural, fund

// Leaves out saleAmt and saleQty, so a comparison covers only the split; breakdown checks those
// two separately.
Parts partsOf(const TaxBreakdown &b)
{
    return {b.netAmt, b.vatAmt, b.exciseAmt, b.eduAmt, b.villageAmt, b.sportsAmt};
}

// Takes the list by value and flips every sign, giving the expected split of a mirror row.
Parts negated(Parts parts)
{
    for (qint64 &p : parts)
        p = -p;
    return parts;
}

} // namespace

// Lets TaxRule serve as a QTest column type and pass through QFETCH.
Q_DECLARE_METATYPE(server::TaxRule)

class TestFeeTax : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_db.close(); }

    void roundedShare_data();
    void roundedShare();
    void breakdown_data();
    void breakdown();
    void partsAlwaysAddUp_data();
    void partsAlwaysAddUp();
    void mirror_data();
    void mirror();
    void ruleRows_data();
    void ruleRows();
    void demoFeesAddUp();

private:
    db::Database m_db{QStringLiteral("feetax")};
};

// Opens the fee database once for every slot; on failure the error text becomes the message and
// the remaining slots do not run.
void TestFeeTax::initTestCase()
{
    QString error;
    QVERIFY2(feetest::openFeeDb(m_db, &error), qPrintable(error));
}

// Rows for roundedShare(a, num, den), which takes a × num / den to the nearest whole number with
// halves away from zero. For example, 5 × 1 / 2 = 2.5 gives 3, −2.5 gives −3, and 17,000 × 100 /
// 1100 = 1545.45 gives 1545. A zero denominator yields 0 instead of dividing.
void TestFeeTax::roundedShare_data()
{
    QTest::addColumn<qint64>("a");
    QTest::addColumn<qint64>("num");
    QTest::addColumn<qint64>("den");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("half rounds up") << qint64(5) << qint64(1) << qint64(2) << qint64(3);
    QTest::newRow("negative half rounds away") << qint64(-5) << qint64(1) << qint64(2)
                                               << qint64(-3);
    QTest::newRow("a third rounds down") << qint64(4) << qint64(1) << qint64(3) << qint64(1);
    QTest::newRow("two thirds round up") << qint64(5) << qint64(1) << qint64(3) << qint64(2);
    QTest::newRow("zero") << qint64(0) << qint64(1) << qint64(2) << qint64(0);
    QTest::newRow("VAT of 187,000") << qint64(187000) << qint64(100) << qint64(1100)
                                    << qint64(17000);
    QTest::newRow("VAT of 17,000") << qint64(17000) << qint64(100) << qint64(1100)
                                   << qint64(1545);
    QTest::newRow("30 % of 12,000") << qint64(12000) << qint64(300) << qint64(1000)
                                    << qint64(3600);
    QTest::newRow("no denominator") << qint64(7) << qint64(1) << qint64(0) << qint64(0);
}

void TestFeeTax::roundedShare()
{
    QFETCH(qint64, a);
    QFETCH(qint64, num);
    QFETCH(qint64, den);
    QFETCH(qint64, expected);
    QCOMPARE(server::roundedShare(a, num, den), expected);
}

// Fixed rows, mostly under the guest rule. There each entrant owes excise 12,000, education 3,600,
// rural 3,600 and fund 3,000, 22,200 in all, and VAT is taken only from what exceeds the fund.
void TestFeeTax::breakdown_data()
{
    QTest::addColumn<TaxRule>("taxRule");
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<qint64>("qty");
    QTest::addColumn<QList<qint64>>("parts");   // net, VAT, excise, education, rural, fund

    using L = QList<qint64>;
    QTest::newRow("guest 190,000") << kGuest << qint64(190000) << qint64(1)
                                   << L{150800, 17000, 12000, 3600, 3600, 3000};
    QTest::newRow("member 40,000 without fund") << kMember << qint64(40000) << qint64(1)
                                                << L{17164, 3636, 12000, 3600, 3600, 0};
    QTest::newRow("two players") << kGuest << qint64(380000) << qint64(2)
                                 << L{301600, 34000, 24000, 7200, 7200, 6000};
    // The levies per entrant stay whole; the net amount takes the shortfall.
    QTest::newRow("fee below the fixed taxes") << kGuest << qint64(20000) << qint64(1)
                                               << L{-3745, 1545, 12000, 3600, 3600, 3000};
    // At 20,000 VAT is (20,000 − 3,000) × 100 / 1100 = 1,545, so net is 20,000 − 1,545 − 22,200 =
    // −3,745; at 24,120 VAT is 1,920 and net lands on exactly 0.
    QTest::newRow("fee just covers them") << kGuest << qint64(24120) << qint64(1)
                                          << L{0, 1920, 12000, 3600, 3600, 3000};
    // A fee not above the fund owes no VAT, so 3,000 leaves net 3,000 − 22,200 = −19,200.
    QTest::newRow("fee equal to the fund: no VAT") << kGuest << qint64(3000) << qint64(1)
                                                   << L{-19200, 0, 12000, 3600, 3600, 3000};
    QTest::newRow("fee below the fund: no VAT") << kGuest << qint64(2000) << qint64(1)
                                                << L{-20200, 0, 12000, 3600, 3600, 3000};
    // With a zero amount the levies still fall due per entrant, taking their sign from the
    // quantity; three players owe 3 × 22,200 = 66,600 against a net of −66,600.
    QTest::newRow("free round") << kGuest << qint64(0) << qint64(1)
                                << L{-22200, 0, 12000, 3600, 3600, 3000};
    QTest::newRow("free round, member") << kMember << qint64(0) << qint64(1)
                                        << L{-19200, 0, 12000, 3600, 3600, 0};
    QTest::newRow("free round, three players") << kGuest << qint64(0) << qint64(3)
                                               << L{-66600, 0, 36000, 10800, 10800, 9000};
    // Zero entrants mean no levies, so only VAT comes out: 110,000 × 100 / 1100 = 10,000.
    QTest::newRow("no players: VAT only") << kGuest << qint64(110000) << qint64(0)
                                          << L{100000, 10000, 0, 0, 0, 0};
    QTest::newRow("nothing") << kGuest << qint64(0) << qint64(0) << L{0, 0, 0, 0, 0, 0};
    // A negative amount turns every part negative whether or not the quantity is negative too. The
    // quantity's sign decides only when the amount is zero, as the free-round reversal shows.
    QTest::newRow("refund") << kGuest << qint64(-190000) << qint64(1)
                            << L{-150800, -17000, -12000, -3600, -3600, -3000};
    QTest::newRow("reversal") << kGuest << qint64(-190000) << qint64(-1)
                              << L{-150800, -17000, -12000, -3600, -3600, -3000};
    QTest::newRow("reversal of a refund") << kGuest << qint64(190000) << qint64(-1)
                                          << L{150800, 17000, 12000, 3600, 3600, 3000};
    // Reversing a free round makes the levies negative and the net +22,200, so the parts still sum
    // to 0.
    QTest::newRow("reversal of a free round") << kGuest << qint64(0) << qint64(-1)
                                              << L{22200, 0, -12000, -3600, -3600, -3000};
    QTest::newRow("reversal of a short fee") << kGuest << qint64(-20000) << qint64(-1)
                                             << L{3745, -1545, -12000, -3600, -3600, -3000};
    QTest::newRow("exempt kind") << kExempt << qint64(50000) << qint64(1)
                                 << L{50000, 0, 0, 0, 0, 0};
    // 100,000 × 100 / 1100 = 9,090.9 rounds to 9,091. The −8,000 discount below gives −727.27,
    // rounded to −727, with net −7,273.
    QTest::newRow("cart fee, VAT only") << kVatOnly << qint64(100000) << qint64(1)
                                        << L{90909, 9091, 0, 0, 0, 0};
    QTest::newRow("card discount") << kVatOnly << qint64(-8000) << qint64(1)
                                   << L{-7273, -727, 0, 0, 0, 0};
    // Each negative field counts as zero, so excise is 0 and the positive rural rate of it gives 0
    // too; the whole 50,000 stays net.
    QTest::newRow("negative rates count as none") << rule(-12000, -300, 300, -3000, -100)
                                                  << qint64(50000) << qint64(1)
                                                  << L{50000, 0, 0, 0, 0, 0};
}

// Besides the parts, the breakdown must keep the sale amount and quantity it was given, and sum()
// must give the amount back.
void TestFeeTax::breakdown()
{
    QFETCH(TaxRule, taxRule);
    QFETCH(qint64, amount);
    QFETCH(qint64, qty);
    QFETCH(QList<qint64>, parts);
    const TaxBreakdown b = server::breakdownCharge(taxRule, amount, qty);
    QCOMPARE(partsOf(b), parts);
    QCOMPARE(b.saleAmt, amount);
    QCOMPARE(b.saleQty, qty);
    QCOMPARE(b.sum(), amount);
}

// Rules and quantities for the sweep, including odd rates whose shares do not come out whole, such
// as 11,111 × 333 / 1000.
void TestFeeTax::partsAlwaysAddUp_data()
{
    QTest::addColumn<TaxRule>("taxRule");
    QTest::addColumn<qint64>("qty");
    QTest::newRow("guest") << kGuest << qint64(1);
    QTest::newRow("member") << kMember << qint64(1);
    QTest::newRow("guest, three players") << kGuest << qint64(3);
    QTest::newRow("guest, reversal of two players") << kGuest << qint64(-2);
    QTest::newRow("VAT only") << kVatOnly << qint64(1);
    QTest::newRow("odd rates") << rule(11111, 333, 277, 2999, 97) << qint64(1);
    QTest::newRow("odd rates, reversal") << rule(11111, 333, 277, 2999, 97) << qint64(-1);
}

// Recomputes each part from the rule for 703 amounts, from −300,000 to 400,000 in steps of 997,
// and checks the breakdown against it. The steps never land on zero, since 300,000 is no multiple
// of 997, so zero-amount lines are left to the fixed rows.
void TestFeeTax::partsAlwaysAddUp()
{
    QFETCH(TaxRule, taxRule);
    QFETCH(qint64, qty);
    // Levies scale with the number of entrants whatever the quantity's sign; the row's sign is
    // applied per amount in the loop.
    const qint64 players = qty < 0 ? -qty : qty;
    // The levies of the players, in full.
    const qint64 fund = taxRule.sportsAmt * players;
    const qint64 excise = taxRule.exciseAmt * players;
    // Education and rural are rounded once on the excise total, not per entrant, and the breakdown
    // must match that.
    const qint64 edu = server::roundedShare(excise, taxRule.eduRate, 1000);
    const qint64 village = server::roundedShare(excise, taxRule.villageRate, 1000);
    for (qint64 amount = -300000; amount <= 400000; amount += 997) {
        const QByteArray where = QByteArray::number(amount);
        const TaxBreakdown b = server::breakdownCharge(taxRule, amount, qty);
        QCOMPARE(b.sum(), amount);
        // The row's sign: the amount's, or the players' on a line of no amount.
        const qint64 sign = amount > 0 ? 1 : amount < 0 ? -1 : qty < 0 ? -1 : 1;
        // The amount with the row's sign taken off; it is never negative.
        const qint64 abs = amount * sign;
        QVERIFY2(b.sportsAmt == sign * fund, where.constData());
        QVERIFY2(b.exciseAmt == sign * excise, where.constData());
        QVERIFY2(b.eduAmt == sign * edu, where.constData());
        QVERIFY2(b.villageAmt == sign * village, where.constData());
        // VAT is its rate of the taxable supply, to the won, and none when the fee does not
        // exceed the fund: never against the row's sign.
        const qint64 vat = abs > fund ? server::roundedShare(abs - fund, taxRule.vatRate,
                                                             1000 + taxRule.vatRate)
                                      : 0;
        QVERIFY2(b.vatAmt == sign * vat, where.constData());
        // The net amount takes what is left, below zero when the fee is short of the levies.
        QVERIFY2((b.netAmt * sign < 0) == (abs < fund + vat + excise + edu + village),
                 where.constData());
        // The mirror row splits into the negated parts.
        QVERIFY2(partsOf(server::breakdownCharge(taxRule, -amount, -qty)) == negated(partsOf(b)),
                 where.constData());
    }
}

// Rows for the sign rules: each combination of a reversed amount and a reversed quantity, plus
// zero-amount and zero-quantity lines and rates whose shares do not come out whole.
void TestFeeTax::mirror_data()
{
    QTest::addColumn<TaxRule>("taxRule");
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<qint64>("qty");
    QTest::newRow("guest") << kGuest << qint64(190000) << qint64(1);
    QTest::newRow("guest, amount reversed only") << kGuest << qint64(-150000) << qint64(1);
    QTest::newRow("guest, players reversed only") << kGuest << qint64(150000) << qint64(-1);
    QTest::newRow("guest, both reversed") << kGuest << qint64(-150000) << qint64(-1);
    QTest::newRow("short fee") << kGuest << qint64(20000) << qint64(1);
    QTest::newRow("fee below the fund") << kGuest << qint64(2000) << qint64(1);
    QTest::newRow("free round") << kGuest << qint64(0) << qint64(1);
    QTest::newRow("free round reversed") << kGuest << qint64(0) << qint64(-1);
    QTest::newRow("free round, two members") << kMember << qint64(0) << qint64(2);
    QTest::newRow("member") << kMember << qint64(40000) << qint64(1);
    QTest::newRow("three players, odd rates") << rule(11111, 333, 277, 2999, 97)
                                              << qint64(123457) << qint64(3);
    QTest::newRow("rounding at the half") << kVatOnly << qint64(11) << qint64(1);
    QTest::newRow("card discount") << kVatOnly << qint64(-8000) << qint64(1);
    QTest::newRow("rental of two") << kVatOnly << qint64(18000) << qint64(2);
    QTest::newRow("no players") << kGuest << qint64(110000) << qint64(0);
    QTest::newRow("exempt") << kExempt << qint64(-50000) << qint64(-1);
}

// Checks two identities. Flipping only the quantity must equal negating the split of the flipped
// amount, and flipping both must negate the whole split. The reversal keeps the original amount,
// so its parts still sum to it.
void TestFeeTax::mirror()
{
    QFETCH(TaxRule, taxRule);
    QFETCH(qint64, amount);
    QFETCH(qint64, qty);
    const TaxBreakdown b = server::breakdownCharge(taxRule, amount, qty);
    // breakdown(F, -Q) == -breakdown(-F, Q), part by part, in both directions.
    const TaxBreakdown reversal = server::breakdownCharge(taxRule, amount, -qty);
    const TaxBreakdown reversed = server::breakdownCharge(taxRule, -amount, qty);
    QCOMPARE(partsOf(reversal), negated(partsOf(reversed)));
    const TaxBreakdown mirror = server::breakdownCharge(taxRule, -amount, -qty);
    QCOMPARE(partsOf(mirror), negated(partsOf(b)));
    QCOMPARE(mirror.saleAmt, -amount);
    QCOMPARE(mirror.saleQty, -qty);
    QCOMPARE(mirror.sum(), -amount);
    QCOMPARE(reversal.sum(), amount);
}

// Rows for taxRuleFor(menu, charge). An exact charge kind wins over any pattern, then the longest
// matching pattern, with % taking the rest. So 40 gets its exemption row although 4% matches it
// too, while 41 matches 4% and % and the longer 4% gives excise 6,000. An empty kind falls to %,
// and a menu with no rule row comes back with an empty pattern and VAT only.
void TestFeeTax::ruleRows_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("charge");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<qint64>("sports");
    QTest::addColumn<qint64>("excise");
    QTest::newRow("guest green fee") << "21" << "99" << "%" << qint64(3000) << qint64(12000);
    QTest::newRow("member green fee") << "21" << "00" << "0%" << qint64(0) << qint64(12000);
    QTest::newRow("weekday member") << "21" << "03" << "0%" << qint64(0) << qint64(12000);
    QTest::newRow("no charge kind") << "21" << "" << "%" << qint64(3000) << qint64(12000);
    QTest::newRow("exact kind before pattern") << "21" << "40" << "40" << qint64(0) << qint64(0);
    QTest::newRow("longest pattern") << "21" << "41" << "4%" << qint64(0) << qint64(6000);
    QTest::newRow("cart") << "22" << "00" << "%" << qint64(0) << qint64(0);
    QTest::newRow("unknown item: VAT only") << "77" << "00" << "" << qint64(0) << qint64(0);
}

void TestFeeTax::ruleRows()
{
    QFETCH(QString, menu);
    QFETCH(QString, charge);
    QFETCH(QString, pattern);
    QFETCH(qint64, sports);
    QFETCH(qint64, excise);
    // A protocol exemption for one kind and a reduced excise for the other protocol kinds.
    m_db.exec(QStringLiteral(
        "INSERT INTO HK040MS (MENU_GUBUN, CHARGE_PATTERN, EXCISE_AMT, EDU_RATE, VILLAGE_RATE, "
        "SPORTS_AMT, VAT_RATE) VALUES ('21', '40', 0, 0, 0, 0, 0), "
        "('21', '4%', 6000, 300, 300, 0, 100) ON CONFLICT (MENU_GUBUN, CHARGE_PATTERN) "
        "DO NOTHING"));
    // The lookup runs after the two extra rows are in place. Their ON CONFLICT clause lets every
    // data row run the same INSERT without a duplicate-key error, leaving the first copy as it
    // was.
    const TaxRule r = server::taxRuleFor(m_db, menu, charge);
    QCOMPARE(r.chargePattern, pattern);
    QCOMPARE(r.sportsAmt, sports);
    QCOMPARE(r.exciseAmt, excise);
    // Every row but the exact 40 exemption, including the unknown-menu fallback, carries VAT rate
    // 100.
    QCOMPARE(r.vatRate, pattern == QLatin1String("40") ? qint64(0) : qint64(100));
}

void TestFeeTax::demoFeesAddUp()
{
    // Every fee of the demo table, under every discount kind, splits into parts that add up.
    QList<qint64> percents;
    // The discount kinds come from code group B0021 of ZX010MS, each ITEM1 read as a percent. Both
    // 0 and 100 must be among them, so that a full fee and a free round are both tried.
    db::Query q(m_db);
    q.setSql(QStringLiteral("SELECT ITEM1 FROM ZX010MS WHERE HEAD = 'B0021'"));
    q.open();
    while (q.next())
        percents << TextToInt64(q.value(0));
    q.close();
    QVERIFY(percents.contains(0) && percents.contains(100));

    // Uses the applied charge kind when it is set and not empty, and otherwise the row's own kind.
    q.setSql(QStringLiteral("SELECT COALESCE(NULLIF(APPLY_CHARGE_GUBUN, ''), CHARGE_GUBUN), "
                            "GREEN_FEE FROM HK010MS"));
    q.open();
    int checked = 0;
    while (q.next()) {
        const QString charge = q.value(0);
        const qint64 ruleFee = TextToInt64(q.value(1));
        for (qint64 pct : percents) {
            // Discounts the listed fee by the rounded percent: 190,000 at 30 % loses 57,000 and
            // leaves 133,000, and 100 % leaves 0, a free round.
            const qint64 fee = ruleFee - server::roundedShare(ruleFee, pct, 100);
            const TaxBreakdown b = server::greenFeeBreakdown(m_db, charge, fee);
            QCOMPARE(b.sum(), fee);
            // Only the net amount can fall below zero: a fee short of the levies.
            for (qint64 part : {b.vatAmt, b.exciseAmt, b.eduAmt, b.villageAmt, b.sportsAmt})
                QVERIFY(part >= 0);
            QCOMPARE(b.netAmt < 0,
                     fee < b.vatAmt + b.exciseAmt + b.eduAmt + b.villageAmt + b.sportsAmt);
            // Undiscounted, every listed fee must cover its VAT and levies with net left over.
            if (pct == 0)
                QVERIFY2(b.netAmt > 0, qPrintable(charge));
            // The fund as the kind's rule says, whatever the discount: members none, guests
            // 3,000 won.
            const TaxRule r = server::taxRuleFor(m_db, QStringLiteral("21"), charge);
            const qint64 fund = r.sportsAmt;
            QCOMPARE(b.sportsAmt, fund);
            // Excise too must equal the rule's amount, unchanged by the discount.
            QCOMPARE(b.exciseAmt, r.exciseAmt);
            if (charge.startsWith(QLatin1Char('0')))
                QCOMPARE(fund, qint64(0));
            else if (charge == QLatin1String("99") || charge == QLatin1String("88"))
                QCOMPARE(fund, qint64(3000));
            ++checked;
        }
    }
    q.close();
    // Each fee row counts once per discount kind, so the fee table and the code group together
    // must yield more than 200 checks.
    QVERIFY(checked > 200);
}

QTEST_GUILESS_MAIN(TestFeeTax)
#include "tst_feetax.moc"
