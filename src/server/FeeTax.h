#pragma once
// The tax breakdown of a front charge line (HA020MS): what the green fee, cart fee or rental
// amount contains of VAT, individual consumption tax, education tax, rural special tax and the
// sports promotion fund. The rates come from HK040MS, never from code.
//
// The rule, for a line amount F >= 0 of Q >= 0 players (r = VAT_RATE per-mille):
//   1. sports fund  S = SPORTS_AMT x Q
//   2. VAT          V = (F - S) x r / (1000 + r), rounded half up to the won, when F > S;
//                   V = 0 when F <= S
//   3. excise       E = EXCISE_AMT x Q
//      education    D = E x EDU_RATE / 1000, rounded half up to the won
//      rural        L = E x VILLAGE_RATE / 1000, rounded half up to the won
//   4. net          N = F - S - V - E - D - L
// so N + V + E + D + L + S = F to the won.
//
// The excise, the education and rural taxes on it and the sports fund are levies per entrant:
// each player owes them in full whatever the fee, so a discount or a free round never reduces
// them. Where the fee does not cover them the net amount N is negative (a free round of one
// guest: N = -(E + D + L + S)). The fund is charged on the entrance, not on the price, so it
// counts with the fixed levies rather than being cut down to the fee.
// VAT is r of the taxable supply, which is everything except the fund and the VAT itself (the
// excise and the taxes on it belong to the supply). It is never negative on a fee of zero or
// more: a fee no larger than the fund carries no VAT.
// Unknown or negative amounts and rates in the rule count as 0.
//
// Signs. A refund (F < 0, Q >= 0) is split as -F and every part negated. A reversal (Q < 0)
// is the exact mirror of the row it reverses: every part of breakdown(F, Q) is the negated part
// of breakdown(-F, -Q). Together: breakdown(F, -Q) = -breakdown(-F, Q) part by part for every
// F and Q, a negative row always mirrors a positive one, and every part but N has the sign of
// the row (the sign of F, or of Q when F is 0).

#include "core/BusinessCodes.h"
#include "core/Db.h"

#include <QString>

namespace server {

// Sales items of HA020MS (code group J0001).
inline const QString kMenuGreenFee{biz::kMenuGreenFee};
inline const QString kMenuCartFee{biz::kMenuCartFee};
inline const QString kMenuRentFee{biz::kMenuRentFee};
inline const QString kMenuOtherRent{biz::kMenuOtherRent};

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
