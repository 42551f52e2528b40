#pragma once
// The card ledger of a bill against its card tender lines.
//
// A bill key (locker + sequence + "D" settlement / "P" prepaid, business place "2001", POS "01")
// has two records of what cards paid:
// - the approvals the card gateway wrote in IA030MS (NORMAL_AGREE_YN 'Y', amount above zero),
//   valid while no negative row of the same bill and card names them by ORG_AGREE_NO — the rule
//   the receipts and the payment frame read approvals by (common/CardServices.cpp);
// - the card tender lines the payment dialog saved: their mirrors in IA020MS with PAY_CODE '120'
//   (cards approved on another terminal, REMARKS '이지체크', have no gateway row and are left
//   out).
// Each card tender line uses one valid approval of the same amount, the earliest PAY_SEQ first.
// An approval no line uses is money the network took that the bill does not show (a save that
// failed after the approval, or a line cancelled without its approval): the payment frame
// offers those again, and the day's check lists every bill where the two disagree.

#include "core/Db.h"

#include <QList>
#include <QString>

namespace server {

// One valid approval, with what the payment frame's card grid shows of it.
struct CardApprovalRow
{
    qint64 paySeq = 0;
    qint64 saleAmt = 0;
    QString cardNo;              // display form (FN_ZA010MS_04)
    QString cardCompanyCode;
    QString cardCompanyName;
    QString issueCompanyCode;
    QString issueCompanyName;
    QString validThru;
    QString halbuMonth;
    QString agreeNo;
    QString agreeDate;
    QString agreeTime;
    QString joinNo;              // CARD_JOIN_NO
    QString saleYn;
    QString agreeYn;
};

// A bill key of the day whose card tender lines and valid approvals differ (as multisets of
// amounts).
struct CardMismatch
{
    QString billNo;              // locker + sequence + suffix
    int approvalCount = 0;
    qint64 approvalSum = 0;
    int tenderCount = 0;
    qint64 tenderSum = 0;
    QList<CardApprovalRow> unusedApprovals;
    QList<qint64> unmatchedTenders;   // amounts of tender lines no approval stands for
};

// The valid approvals of bill key lockerNo + lockerSeq + suffix that no card tender line of
// the key uses, in PAY_SEQ order.
QList<CardApprovalRow> unusedCardApprovals(db::Database &db, const QString &saleDate,
                                           const QString &lockerNo, const QString &lockerSeq,
                                           const QString &suffix);

// Every bill key of the day (suffix "D" and "P") whose card tender lines and valid approvals
// disagree, in key order. Empty when the day's card ledger is consistent.
QList<CardMismatch> cardMismatches(db::Database &db, const QString &saleDate);

} // namespace server
