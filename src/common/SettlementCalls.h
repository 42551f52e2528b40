#pragma once
// The procedure calls of a fee settlement that every caller makes alike (the settlement screen,
// its payment dialog, golf-admin's simulated day), written once: the bill line of a settlement
// row and the seven calls that cancel one row's settlement. Widget-free; the caller runs them in
// its transaction through its own call function (which adds the employee and workstation).

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace db {
class Database;
}

namespace settlementcalls {

using Params = QHash<QString, QString>;
using Call = std::function<void(const QString &procedure, const Params &params)>;

// The parameters of PR_HAI030_02 ("1") that come from one row of the settlement list (the
// list's 36 columns, settlement/ChargeQuery.h): every column of the bill line. The caller adds
// the date, the unit, the bill number and the status.
Params billLineParams(const QStringList &row);

// One row's settlement cancelled, in the order the settlement screen calls them: the charge
// stamp (PR_HAI030_01), the bill or the locker's line (PR_HAI030_02, only when the row has a
// bill number), the cards approved elsewhere (PR_HZI010_04), the room post-pay (PR_HZI010_07),
// the group post-pay (PR_HZI010_06), the certificates (PR_HZI010_05) and the tender lines
// (PR_HAI030_03). `mode` "2" a whole bill, "3" one locker.
void cancelRow(const Call &call, const QString &saleDate, const QString &lockerNo,
               const QString &lockerSeq, const QString &payNo, const QString &eventNo,
               const QString &mode);

// --- Before anything goes to the network -------------------------------------------------------
//
// A cancellation refunds card approvals and cash receipts at the network before it removes the
// bill, and a refund cannot be taken back. So the screens first ask the server what it would
// say to the very calls they are about to make, under the marks the cashier holds now: the
// calls run in a transaction of their own that is always rolled back (the procedures find
// every refusal before their first write, and each refusal throws). Only when they all pass
// does anything go to the network; the real write afterwards still checks everything.

// Runs `calls` in a transaction of its own and rolls it back, whatever happened. Returns the
// server's refusal, empty when every call passed. Refuses to run inside a transaction that is
// already open (its work would go with the rollback).
QString dryRun(db::Database &db, const std::function<void()> &calls);

// Runs `calls` for real in one transaction that commits. Returns the server's refusal (the
// transaction rolled back), empty when it committed.
QString commitCalls(db::Database &db, const std::function<void()> &calls);

// A visit of a settlement: its locker number and sequence.
using VisitKey = std::pair<QString, QString>;

// One card approval that still stands (no cancellation row names it).
struct StandingCard
{
    QString billNo;    // locker + sequence + suffix
    qint64 paySeq = 0;
    QString cardNo;    // display form
    QString agreeNo;
    qint64 amount = 0;
};

// One cash-receipt row of a receipt key (issue: AGREE_YN 'Y', positive; cancellation: 'N',
// negative).
struct ReceiptRow
{
    QString billNo;    // locker + sequence
    qint64 paySeq = 0;
    QString agreeYn;
    QString agreeNo;
    qint64 amount = 0;
};

// What of a settlement's money stands at the network for a set of visits: the standing card
// approvals of their bill keys (`cardSuffix` "D" or "P") and every cash-receipt row of their
// receipt keys, on the business date, under business place "2001" and POS "01".
struct NetworkMoney
{
    QList<StandingCard> cards;
    QList<ReceiptRow> receipts;

    // The standing approvals of one bill key (what the card cancellation dialog would list).
    int cardsOf(const QString &billNo) const;
};

NetworkMoney readNetworkMoney(db::Database &db, const QString &saleDate,
                              const QList<VisitKey> &visits, const QString &cardSuffix);

// The refunds made at the network between two readings, one line each for the cashier and the
// log: the approvals that stood before and no longer stand (card, approval number, amount),
// and the cash-receipt cancellations recorded since (approval number, amount).
QStringList refundsBetween(const NetworkMoney &before, const NetworkMoney &after);

// The error text of a cancellation the server refused before anything went to the network.
QString refusedBeforeRefunds(const QString &refusal);

// The error text of a cancellation whose write failed after `refunds` went out: the server's
// message, then exactly what was refunded, and that the bill stays as it was.
QString failedAfterRefunds(const QString &failure, const QStringList &refunds);

} // namespace settlementcalls
