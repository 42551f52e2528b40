#pragma once
// The consistency check of one business day of the golf front: what the books of the day
// should say about each other, and every place where they do not. Read only; the daily closing
// screen shows the findings before it closes, `golf-admin check` prints them.
//
// The rules are those the writers keep (PostingProcedures.cpp, TenderProcedures.cpp,
// CardProcedures.cpp, the settlement screens and payment dialogs above them), so a day saved
// only through them has no finding. A bill key is locker + sequence + "D" (settlement) or
// "P" (prepaid), under business place "2001", POS "01"; a visit is "locker-sequence".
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
// - TenderWithoutMirror: a tender line without its IA020MS mirror of the same payment code and
//   amount (bill key, PAY_SEQ = the line's SEQ_NO). Key "<bill key>/<seq>".
// - StrayMirror: an IA020MS row of a bill key that no tender line stands for.
// - LineOpenVisitPaid: a paid settlement line whose visit is not marked paid.
// - BillNotRegistered: a bill number with lines but without its row in the register HA071MS.
//   Key "D3" / "P1".
// - RegisterEmpty: a register row whose bill has no line.
// - LineArithmetic: a bill line whose totals are not the sums of their parts (settled total =
//   entry + cart + rental + post-paid, post-paid = its outlets, prepaid total = its three
//   kinds), or a settlement bill whose sales are not its prepaid plus its settled totals.
// - ChargesNotTaken: a paid settlement line whose sales total is not what the visit's charges
//   and outlet sales come to now (visitSalesSql): a sale entered after the payment (an outlet
//   sale "1901"/"7901" or any charge) or a charge the bill never took.
// - PrepaidKinds: a paid prepaid line against the prepaid side of its visits' charges: a kind
//   not prepaid with an amount or with charges marked prepaid, or a prepaid bill whose kind
//   amounts differ from those charges (entry fee: green fee plus the "1901"/"7901" sales).
// - CardCancelUnpaired: card cancellations (IA030MS, amount below 0) naming an approval of the
//   bill and card (ORG_AGREE_NO) that is not there, or more of them than there are approvals.
//   Key "<bill key>/<approval no>".
// - EasyCheckMismatch: a bill key whose cards approved on another terminal (IA030MS
//   NORMAL_AGREE_YN 'N') differ from its "이지체크" card tender lines.
// - CertificateMismatch: a bill key whose certificate uses (HA080MS) differ from its "160"
//   tender lines.
// - GroupMismatch: a visit whose group post-pay ledger rows (HA081MS) differ from its "150"
//   tender lines.
// - RoomMismatch: a visit whose room transfers (HA082MS, raised by "2001") differ from its
//   "130" tender lines.
// - CertificateOverFace: one of the club's certificates used on the day (HA083MS) whose
//   remaining amount and uses together exceed its face value, or whose remaining amount is
//   below zero. Key the certificate number.
// - DepositOver: a reservation whose deposit lines ("440", the reservation of the line's
//   remarks or else of its visit) exceed what the reservation paid in (CA030MS). Key the
//   reservation number.
// - ReceiptItemsMismatch: a paid settlement line whose receipt items (HA100MS) or summary
//   lines (HA101MS) do not add up to its settled total.
// - BillKeyClash: two visits of the day whose locker number and sequence make the same bill
//   key ("10" + "11" and "101" + "1"). Key the bill key without suffix.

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
        TenderWithoutMirror,
        StrayMirror,
        LineOpenVisitPaid,
        BillNotRegistered,
        RegisterEmpty,
        LineArithmetic,
        ChargesNotTaken,
        PrepaidKinds,
        CardCancelUnpaired,
        EasyCheckMismatch,
        CertificateMismatch,
        GroupMismatch,
        RoomMismatch,
        CertificateOverFace,
        DepositOver,
        ReceiptItemsMismatch,
        BillKeyClash,
    };
    Kind kind;
    QString key;           // the bill or visit it is about ("D7", "101-1", "101-1D")
    QString description;   // Korean, for the operator
};

// Every kind, in the order checkDay groups them.
const QList<DayFinding::Kind> &dayFindingKinds();

// The short English name of a kind ("bill-unbalanced", ...), for golf-admin and logs.
QString dayFindingKindName(DayFinding::Kind kind);

// Every finding of the day, grouped by kind in the order above, each kind in key order. Empty
// when the day is consistent. Throws db::DbError.
QList<DayFinding> checkDay(db::Database &db, const QString &saleDate);

// The sales of every visit of the day as the settlement works them out afresh (its charge rows
// on both sides, a charge without a side counted as deferred, and the outlet sales charged to
// it): LOCKER_NO, LOCKER_SEQ, SALE_TOT_AMT. Parameter SALE_DATE. A paid settlement line carries
// this figure of its visit as its SALE_TOT_AMT; a later sale makes them differ.
QString visitSalesSql();

// The day's teams that are not settled, as the closing counts them: distinct course and tee
// time with a visit whose PAY_YN is not 'Y' (missing counts as not). Throws db::DbError.
int unsettledTeamCount(db::Database &db, const QString &saleDate);

} // namespace server
