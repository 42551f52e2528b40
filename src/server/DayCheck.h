#pragma once
// The consistency check of one business day of the golf front: what the books of the day
// should say about each other, and every place where they do not. Read only; the daily closing
// screen shows the findings before it closes, `golf-admin check` prints them.
//
// - BillUnbalanced: a settlement bill (HA070MS, by PAY_NO) or a prepaid bill (HA060MS) whose
//   tender lines (HA050MS / HA040MS of that PAY_NO) do not add up to its paid lines.
// - CardMismatch: a bill key whose card tender lines and valid card approvals differ
//   (BillLedger.h: an approval no line uses, or a card line no approval stands for).
// - CashReceiptOver: cash receipts issued for a visit (IA035MS, key locker + sequence, net sum
//   of SALE_YN 'Y') above the visit's cash tender lines (as the cash-receipt figures count
//   them).
// - MarkLeft: an in-settlement mark (HA090MS) still on the day.
// - PaidWithoutLine: a visit marked paid (HA010MS.PAY_YN 'Y') without a paid settlement line.
// - PrepaidWithoutLine: a visit's charge marked prepaid (HA020MS.PREPAY_GUBUN 'P') without a
//   paid prepaid line.

#include "core/Db.h"

#include <QList>
#include <QString>

namespace server {

struct DayFinding
{
    enum class Kind {
        BillUnbalanced,
        CardMismatch,
        CashReceiptOver,
        MarkLeft,
        PaidWithoutLine,
        PrepaidWithoutLine,
    };
    Kind kind;
    QString key;           // the bill or visit it is about ("D7", "101-1", "101-1D")
    QString description;   // Korean, for the operator
};

// The short English name of a kind ("bill-unbalanced", ...), for golf-admin and logs.
QString dayFindingKindName(DayFinding::Kind kind);

// Every finding of the day, grouped by kind in the order above, each kind in key order. Empty
// when the day is consistent. Throws db::DbError.
QList<DayFinding> checkDay(db::Database &db, const QString &saleDate);

} // namespace server
