#include "FeeTax.h"

#include "Utils.h"

#include <algorithm>

namespace server {

qint64 roundedShare(qint64 a, qint64 num, qint64 den)
{
    if (den <= 0)
        return 0;
    if (a < 0)
        return -roundedShare(-a, num, den);
    return (a * num * 2 + den) / (den * 2);
}

TaxBreakdown breakdownCharge(const TaxRule &rule, qint64 amount, qint64 qty)
{
    TaxBreakdown b;
    b.saleQty = qty;
    if (amount < 0) {
        b = breakdownCharge(rule, -amount, qty);
        b.saleAmt = amount;
        b.netAmt = -b.netAmt;
        b.vatAmt = -b.vatAmt;
        b.exciseAmt = -b.exciseAmt;
        b.eduAmt = -b.eduAmt;
        b.villageAmt = -b.villageAmt;
        b.sportsAmt = -b.sportsAmt;
        return b;
    }
    b.saleAmt = amount;
    if (amount == 0)
        return b;
    const qint64 players = std::max<qint64>(qty, 0);
    b.sportsAmt = std::min(std::max<qint64>(rule.sportsAmt, 0) * players, amount);
    const qint64 vatRate = std::max<qint64>(rule.vatRate, 0);
    b.vatAmt = roundedShare(amount - b.sportsAmt, vatRate, 1000 + vatRate);
    const qint64 taxable = amount - b.sportsAmt - b.vatAmt;
    qint64 left = taxable;
    b.exciseAmt = std::min(std::max<qint64>(rule.exciseAmt, 0) * players, left);
    left -= b.exciseAmt;
    b.eduAmt = std::min(roundedShare(b.exciseAmt, std::max<qint64>(rule.eduRate, 0), 1000), left);
    left -= b.eduAmt;
    b.villageAmt =
        std::min(roundedShare(b.exciseAmt, std::max<qint64>(rule.villageRate, 0), 1000), left);
    left -= b.villageAmt;
    b.netAmt = left;
    return b;
}

TaxRule taxRuleFor(db::Database &db, const QString &menuGubun, const QString &chargeGubun)
{
    TaxRule rule;
    rule.menuGubun = menuGubun;
    db::Query q(db);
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
    return rule;
}

TaxBreakdown greenFeeBreakdown(db::Database &db, const QString &chargeGubun, qint64 greenFee,
                               qint64 qty)
{
    return breakdownCharge(taxRuleFor(db, kMenuGreenFee, chargeGubun), greenFee, qty);
}

} // namespace server
