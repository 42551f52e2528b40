#pragma once
// What the cash receipts of one receipt key may add up to: the one rule that the receipt row
// (PR_DZM000_20), the cash-receipt dialog's figures (PR_HZH180_02) and the day check apply.
//
// A receipt key (IA035MS.BILL_NO) is a visit's locker number followed by its sequence; the
// tender lines of every visit of the day whose number and sequence make that key count:
// - cash: the cash lines ("110") of the prepaid and settlement bills (HA040MS, HA050MS) that
//   were not paid by one of the club's prepaid cards;
// - prepaid card: the lines paid by one of the club's prepaid cards (REMARKS the card number,
//   starting with SUNBUL_CARD_PREFIX), as cash "110" or as recoded "170" by the closing, and the
//   prepaid-card amounts recorded with a receipt of the key (PREPAID_TOPUP); a receipt may cover
//   90% of them (whole won, rounded down);
// - issued: the receipts standing for the key (issues less cancellations, SALE_YN 'Y').
// Only what is committed counts: nothing a screen says about a payment not yet stored.

#include "core/Db.h"

#include <QString>

namespace server {

struct CashReceiptLimit
{
    qint64 cash = 0;          // cash lines not paid by a prepaid card
    qint64 prepaidCard = 0;   // paid by the club's prepaid cards
    qint64 issuedNet = 0;     // issues less cancellations (below 0 only in rows made by hand)

    // Share of a prepaid-card amount a receipt may cover.
    static qint64 prepaidCardShare(qint64 amount) { return amount > 0 ? amount * 9 / 10 : 0; }
    // What the key's receipts may add up to.
    qint64 receiptable() const
    {
        return (cash > 0 ? cash : 0) + prepaidCardShare(prepaidCard);
    }
    qint64 issued() const { return issuedNet > 0 ? issuedNet : 0; }
    // What may still be issued, never below 0.
    qint64 issuable() const
    {
        const qint64 left = receiptable() - issued();
        return left > 0 ? left : 0;
    }
};

// The figures of one receipt key of business place `upjangCode`, POS `posNo`. Throws
// db::DbError.
CashReceiptLimit cashReceiptLimit(db::Database &db, const QString &saleDate,
                                  const QString &upjangCode, const QString &posNo,
                                  const QString &billNo);

} // namespace server
