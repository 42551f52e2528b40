/*
 * Splits a front charge line into net amount, VAT, excise, education tax, rural tax and sports
 * fund. taxRuleFor picks the HK040MS row for a sales item and charge kind. breakdownCharge applies
 * that row to an amount and a player count, and greenFeeBreakdown chains the two for the green-fee
 * item. Every rate is rounded through roundedShare.
 */
#include "server/FeeTax.h"

#include "core/Utils.h"

#include <algorithm>

namespace server {

qint64 roundedShare(qint64 a, qint64 num, qint64 den)
{
    if (den <= 0)
        return 0;
    if (a < 0)
        return -roundedShare(-a, num, den);
    // Doubling the numerator and adding den before the doubled division rounds half up: 5 x 1 / 2
    // gives (10 + 2) / 4 = 3. Negative a goes through its magnitude and is then negated, so both
    // signs round the same way.
    return (a * num * 2 + den) / (den * 2);
}

namespace {

// Keeps the caller's signed amount and qty but negates every tax part of the positive breakdown,
// so the parts still sum to amount.
TaxBreakdown negated(const TaxBreakdown &b, qint64 amount, qint64 qty)
{
    TaxBreakdown m;
    m.saleAmt = amount;
    m.saleQty = qty;
    m.netAmt = -b.netAmt;
    m.vatAmt = -b.vatAmt;
    m.exciseAmt = -b.exciseAmt;
    m.eduAmt = -b.eduAmt;
    m.villageAmt = -b.villageAmt;
    m.sportsAmt = -b.sportsAmt;
    return m;
}

} // namespace

TaxBreakdown breakdownCharge(const TaxRule &rule, qint64 amount, qint64 qty)
{
    // A reversal mirrors the row it reverses; a refund mirrors the charge it gives back.
    if (qty < 0)
        return negated(breakdownCharge(rule, -amount, -qty), amount, qty);
    if (amount < 0)
        return negated(breakdownCharge(rule, -amount, qty), amount, qty);

    TaxBreakdown b;
    b.saleAmt = amount;
    b.saleQty = qty;
    // The levies per entrant, owed in full whatever the fee.
    b.sportsAmt = std::max<qint64>(rule.sportsAmt, 0) * qty;
    b.exciseAmt = std::max<qint64>(rule.exciseAmt, 0) * qty;
    b.eduAmt = roundedShare(b.exciseAmt, std::max<qint64>(rule.eduRate, 0), 1000);
    b.villageAmt = roundedShare(b.exciseAmt, std::max<qint64>(rule.villageRate, 0), 1000);
    // VAT on what the fee holds beyond the fund.
    const qint64 vatRate = std::max<qint64>(rule.vatRate, 0);
    const qint64 vatBase = amount - b.sportsAmt;
    // Example: 11,000 won with no fund at rate 100 gives 11,000 x 100 / 1,100 = 1,000 won VAT.
    b.vatAmt = vatBase > 0 ? roundedShare(vatBase, vatRate, 1000 + vatRate) : 0;
    // The net amount is the remainder, so the parts add up to the amount even after rounding.
    b.netAmt = amount - b.sportsAmt - b.vatAmt - b.exciseAmt - b.eduAmt - b.villageAmt;
    return b;
}

TaxRule taxRuleFor(db::Database &db, const QString &menuGubun, const QString &chargeGubun)
{
    TaxRule rule;
    rule.menuGubun = menuGubun;
    db::Query q(db);
    // An exact pattern sorts before any wildcard match, and among wildcards the longest pattern
    // wins. The CAST makes the bound kind compare as text.
    q.setSql(QStringLiteral(
        "SELECT CHARGE_PATTERN, EXCISE_AMT, EDU_RATE, VILLAGE_RATE, SPORTS_AMT, VAT_RATE "
        "FROM HK040MS WHERE MENU_GUBUN = :MENU_GUBUN "
        "AND CAST(:CHARGE_GUBUN AS TEXT) LIKE CHARGE_PATTERN "
        "ORDER BY CASE WHEN CHARGE_PATTERN = CAST(:CHARGE_GUBUN AS TEXT) THEN 0 ELSE 1 END, "
        "LENGTH(CHARGE_PATTERN) DESC, CHARGE_PATTERN"));
    q.bind(QStringLiteral("MENU_GUBUN"), menuGubun);
    // A visit without a charge kind still takes the row of pattern "%".
    q.bind(QStringLiteral("CHARGE_GUBUN"), chargeGubun.isEmpty() ? QStringLiteral(" ")
                                                                 : chargeGubun.trimmed());
    q.open();
    if (q.next()) {
        rule.chargePattern = q.value(0);
        rule.exciseAmt = TextToInt64(q.value(1));
        rule.eduRate = TextToInt64(q.value(2));
        rule.villageRate = TextToInt64(q.value(3));
        rule.sportsAmt = TextToInt64(q.value(4));
        rule.vatRate = TextToInt64(q.value(5));
    }
    q.close();
    // With no matching row, the rule keeps its defaults: VAT of 100 per-mille and no levies.
    return rule;
}

TaxBreakdown greenFeeBreakdown(db::Database &db, const QString &chargeGubun, qint64 greenFee,
                               qint64 qty)
{
    return breakdownCharge(taxRuleFor(db, kMenuGreenFee, chargeGubun), greenFee, qty);
}

} // namespace server
