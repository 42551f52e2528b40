#pragma once
// The tax breakdown of a front charge line (HA020MS): what the green fee, cart fee or rental
// amount contains of VAT, individual consumption tax, education tax, rural special tax and the
// sports promotion fund. The rates come from HK040MS, never from code.
//
// The rule, for a line amount F >= 0 of Q players (a negative F, a refund, is split as -F and
// every part negated; 0 gives all parts 0):
//   1. sports fund  S = min(SPORTS_AMT x Q, F)
//   2. VAT          V = (F - S) x r / (1000 + r), rounded half up to the won
//                       (r = VAT_RATE per-mille: VAT is r of the taxable supply, and the
//                       taxable supply is everything except the fund and the VAT itself)
//   3. taxable supply T = F - S - V
//   4. excise       E = min(EXCISE_AMT x Q, T)
//      education    D = min(E x EDU_RATE / 1000 rounded half up, T - E)
//      rural        L = min(E x VILLAGE_RATE / 1000 rounded half up, T - E - D)
//   5. net          N = T - E - D - L
// so N + V + E + D + L + S = F to the won, and no part is negative. A green fee too small for
// the fixed taxes gives them up in the order fund, excise, education, rural.

#include "Db.h"

#include <QString>

namespace server {

// Sales items of HA020MS (code group J0001).
inline const QString kMenuGreenFee = QStringLiteral("21");
inline const QString kMenuCartFee = QStringLiteral("22");
inline const QString kMenuRentFee = QStringLiteral("23");
inline const QString kMenuOtherRent = QStringLiteral("20");

struct TaxRule
{
    QString menuGubun;
    QString chargePattern;      // the HK040MS row that applied ("" = none: VAT only, 10 %)
    qint64 exciseAmt = 0;       // won per player
    qint64 eduRate = 0;         // per-mille of the excise
    qint64 villageRate = 0;     // per-mille of the excise
    qint64 sportsAmt = 0;       // won per player
    qint64 vatRate = 100;       // per-mille of the taxable supply
};

struct TaxBreakdown
{
    qint64 saleAmt = 0;
    qint64 saleQty = 1;
    qint64 netAmt = 0;
    qint64 vatAmt = 0;
    qint64 exciseAmt = 0;
    qint64 eduAmt = 0;
    qint64 villageAmt = 0;
    qint64 sportsAmt = 0;
    qint64 sum() const { return netAmt + vatAmt + exciseAmt + eduAmt + villageAmt + sportsAmt; }
};

// a x num / den rounded half up (away from zero for negative a); den > 0.
qint64 roundedShare(qint64 a, qint64 num, qint64 den);

// The breakdown of `amount` for `qty` players under `rule` (the rule above).
TaxBreakdown breakdownCharge(const TaxRule &rule, qint64 amount, qint64 qty = 1);

// The HK040MS row for a sales item and charge kind: the row whose pattern equals the kind,
// else the longest matching LIKE pattern. None: VAT 10 % only.
TaxRule taxRuleFor(db::Database &db, const QString &menuGubun, const QString &chargeGubun);

// The green-fee breakdown every procedure that posts a green-fee row uses.
TaxBreakdown greenFeeBreakdown(db::Database &db, const QString &chargeGubun, qint64 greenFee,
                               qint64 qty = 1);

} // namespace server
