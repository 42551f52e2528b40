#include "FeeTax.h"
#include "Utils.h"
#include "tst_feefixture.h"

#include <QtTest>

// The tax breakdown of a charge line: the stated rule on chosen amounts, the parts adding up
// to the amount for every amount and for every fee of the demo table, and the rule rows.

using server::TaxBreakdown;
using server::TaxRule;

namespace {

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

const TaxRule kGuest = rule(12000, 300, 300, 3000, 100);
const TaxRule kMember = rule(12000, 300, 300, 0, 100);
const TaxRule kVatOnly = rule(0, 0, 0, 0, 100);
const TaxRule kExempt = rule(0, 0, 0, 0, 0);

bool sameSign(qint64 part, qint64 amount)
{
    return amount >= 0 ? part >= 0 : part <= 0;
}

} // namespace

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
    void ruleRows_data();
    void ruleRows();
    void demoFeesAddUp();

private:
    db::Database m_db{QStringLiteral("feetax")};
};

void TestFeeTax::initTestCase()
{
    QString error;
    QVERIFY2(feetest::openFeeDb(m_db, &error), qPrintable(error));
}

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
    QTest::newRow("fee below the fixed taxes") << kGuest << qint64(20000) << qint64(1)
                                               << L{0, 1545, 12000, 3455, 0, 3000};
    QTest::newRow("fee below the fund") << kGuest << qint64(2000) << qint64(1)
                                        << L{0, 0, 0, 0, 0, 2000};
    QTest::newRow("free round") << kGuest << qint64(0) << qint64(1) << L{0, 0, 0, 0, 0, 0};
    QTest::newRow("refund") << kGuest << qint64(-190000) << qint64(1)
                            << L{-150800, -17000, -12000, -3600, -3600, -3000};
    QTest::newRow("exempt kind") << kExempt << qint64(50000) << qint64(1)
                                 << L{50000, 0, 0, 0, 0, 0};
    QTest::newRow("cart fee, VAT only") << kVatOnly << qint64(100000) << qint64(1)
                                        << L{90909, 9091, 0, 0, 0, 0};
    QTest::newRow("card discount") << kVatOnly << qint64(-8000) << qint64(1)
                                   << L{-7273, -727, 0, 0, 0, 0};
}

void TestFeeTax::breakdown()
{
    QFETCH(TaxRule, taxRule);
    QFETCH(qint64, amount);
    QFETCH(qint64, qty);
    QFETCH(QList<qint64>, parts);
    const TaxBreakdown b = server::breakdownCharge(taxRule, amount, qty);
    const QList<qint64> got{b.netAmt, b.vatAmt, b.exciseAmt, b.eduAmt, b.villageAmt, b.sportsAmt};
    QCOMPARE(got, parts);
    QCOMPARE(b.saleAmt, amount);
    QCOMPARE(b.saleQty, qty);
    QCOMPARE(b.sum(), amount);
}

void TestFeeTax::partsAlwaysAddUp_data()
{
    QTest::addColumn<TaxRule>("taxRule");
    QTest::addColumn<qint64>("qty");
    QTest::newRow("guest") << kGuest << qint64(1);
    QTest::newRow("member") << kMember << qint64(1);
    QTest::newRow("guest, three players") << kGuest << qint64(3);
    QTest::newRow("VAT only") << kVatOnly << qint64(1);
    QTest::newRow("odd rates") << rule(11111, 333, 277, 2999, 97) << qint64(1);
}

void TestFeeTax::partsAlwaysAddUp()
{
    QFETCH(TaxRule, taxRule);
    QFETCH(qint64, qty);
    const qint64 fixed = (taxRule.exciseAmt + server::roundedShare(taxRule.exciseAmt,
                                                                   taxRule.eduRate, 1000)
                          + server::roundedShare(taxRule.exciseAmt, taxRule.villageRate, 1000))
                         * qty;
    for (qint64 amount = -300000; amount <= 400000; amount += 997) {
        const TaxBreakdown b = server::breakdownCharge(taxRule, amount, qty);
        QCOMPARE(b.sum(), amount);
        for (qint64 part : {b.netAmt, b.vatAmt, b.exciseAmt, b.eduAmt, b.villageAmt,
                            b.sportsAmt})
            QVERIFY2(sameSign(part, amount), qPrintable(QString::number(amount)));
        const qint64 abs = amount < 0 ? -amount : amount;
        const qint64 fund = std::min(taxRule.sportsAmt * qty, abs);
        QCOMPARE(b.sportsAmt, amount < 0 ? -fund : fund);
        // VAT is its rate of the taxable supply, to the won.
        const qint64 vat = server::roundedShare(abs - fund, taxRule.vatRate,
                                                1000 + taxRule.vatRate);
        QCOMPARE(b.vatAmt, amount < 0 ? -vat : vat);
        // Enough left for every fixed tax: each is whole.
        if (abs - fund - vat >= fixed) {
            QCOMPARE(b.exciseAmt, (amount < 0 ? -1 : 1) * taxRule.exciseAmt * qty);
            QCOMPARE(b.eduAmt, server::roundedShare(b.exciseAmt, taxRule.eduRate, 1000));
            QCOMPARE(b.villageAmt, server::roundedShare(b.exciseAmt, taxRule.villageRate, 1000));
        }
    }
}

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
    const TaxRule r = server::taxRuleFor(m_db, menu, charge);
    QCOMPARE(r.chargePattern, pattern);
    QCOMPARE(r.sportsAmt, sports);
    QCOMPARE(r.exciseAmt, excise);
    QCOMPARE(r.vatRate, pattern == QLatin1String("40") ? qint64(0) : qint64(100));
}

void TestFeeTax::demoFeesAddUp()
{
    // Every fee of the demo table, under every discount kind, splits into parts that add up.
    QList<qint64> percents;
    db::Query q(m_db);
    q.setSql(QStringLiteral("SELECT ITEM1 FROM ZX010MS WHERE HEAD = 'B0021'"));
    q.open();
    while (q.next())
        percents << TextToInt64(q.value(0));
    q.close();
    QVERIFY(percents.contains(0) && percents.contains(100));

    q.setSql(QStringLiteral("SELECT COALESCE(NULLIF(APPLY_CHARGE_GUBUN, ''), CHARGE_GUBUN), "
                            "GREEN_FEE FROM HK010MS"));
    q.open();
    int checked = 0;
    while (q.next()) {
        const QString charge = q.value(0);
        const qint64 ruleFee = TextToInt64(q.value(1));
        for (qint64 pct : percents) {
            const qint64 fee = ruleFee - server::roundedShare(ruleFee, pct, 100);
            const TaxBreakdown b = server::greenFeeBreakdown(m_db, charge, fee);
            QCOMPARE(b.sum(), fee);
            for (qint64 part : {b.netAmt, b.vatAmt, b.exciseAmt, b.eduAmt, b.villageAmt,
                                b.sportsAmt})
                QVERIFY(part >= 0);
            // The fund as the kind's rule says: members none, guests 3,000 won.
            const qint64 fund = server::taxRuleFor(m_db, QStringLiteral("21"), charge).sportsAmt;
            QCOMPARE(b.sportsAmt, std::min(fund, fee));
            if (charge.startsWith(QLatin1Char('0')))
                QCOMPARE(fund, qint64(0));
            else if (charge == QLatin1String("99") || charge == QLatin1String("88"))
                QCOMPARE(fund, qint64(3000));
            ++checked;
        }
    }
    q.close();
    QVERIFY(checked > 200);
}

QTEST_GUILESS_MAIN(TestFeeTax)
#include "tst_feetax.moc"
