#pragma once
// "요금정산조회 및 에러수정": the settlement inquiry. The same lookup as the fee settlement
// (TfrmHAI030) without its tee-time lists, remarks and ordering: the charges of the searched
// visit's settlement unit, the head count and, for the current row, the payments recorded for
// its bill (`RealGrid1`). From here the receipts of a visit are reprinted, the team's
// settlement amounts printed, the usage report of the unit and the post-paid detail opened.
//
// It takes no payment: merge, 1/N, cancellation and payment are present but invisible and do
// nothing. Another cashier settling the visit is only a warning; the inquiry marks the unit's
// visits as its own (PR_HAI030_06 from HAS030), never takes over or frees another cashier's
// mark, and leaving it never frees this cashier's own fee-settlement marks.
//
// The payment list matches the cash receipts (IA035MS, bill number = locker number + locker
// sequence) to the payments of the bill (IA020MS, the same followed by "D") by that bill number
// exactly, and shows on each cash line the approval numbers of the receipts still standing.

#include "settlement/TfrmHAI030.h"

class TfrmHAS030 : public TfrmHAI030
{
    Q_OBJECT
public:
    explicit TfrmHAS030(QWidget *parent = nullptr);

    TRealGrid *const RealGrid1;

    void bbtSearchClick() override;
    void bbtBillPrintClick();
    // Refills the payment list for the list's current row (emptied when there is none).
    void rgrGridRowChange();

    // What the last reprint printed ("HAR033 고객용", ...) and its PDF files.
    QStringList lastPrintouts() const { return m_lastPrintouts; }
    QStringList lastPrintFiles() const { return m_lastPrintFiles; }

    // The payments of a visit: kind name, amount, masked card number and approval number per
    // IA020MS row of the front desk, of the visit's own bill or, when its line is not paid and
    // was merged into another locker's paid line of the same settlement, of that payer's bill.
    // Cash lines and lines paid by one of the club's prepaid cards ("110"/"170" whose remarks
    // start with SUNBUL_CARD_PREFIX, shown as "선불카드" with the card number masked) carry the
    // standing cash-receipt approvals of the bill; credit on account ("170" otherwise) carries
    // none. Throws db::DbError.
    static QList<QStringList> paymentRows(db::Database &db, const QString &date,
                                          const QString &lockerNo, const QString &lockerSeq);

protected:
    void clearLists() override;

private:
    QLabel *heading(const QString &text);

    QStringList m_lastPrintouts;
    QStringList m_lastPrintFiles;
};
