#pragma once
// Printing the receipts of a settlement: each routine creates the forms, fills them, prints
// them straight to the receipt printer (no preview) and frees them. A printing error stops the
// run, frees the form all the same and tells the cashier.

#include <QList>
#include <QString>

// One printed copy: the form ("HAP030"), its copy label and, with PDF output, its file.
struct ReceiptPrintout
{
    QString form;
    QString copy;
    QString file;
};

// What a routine printed, in order; `error` says why it stopped (already shown).
struct ReceiptRun
{
    QList<ReceiptPrintout> printouts;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// The receipts of a fee settlement (approvals of the bill locker + sequence + "D").
// `newReceipt`: the settlement screen's "신규영수증" box (card vouchers instead of the
// settlement receipt); `reprint`: the reprint flag ("Y"), adding the summary receipt.
ReceiptRun PrintSettlementReceipts(const QString &saleDate, const QString &comeName,
                                   const QString &lockerSeq, const QString &lockerNo,
                                   const QString &comeTime, const QString &comeCourse,
                                   bool newReceipt, bool reprint);

// The prepaid receipt and the vouchers of a prepaid settlement, each twice ("제출용" first).
ReceiptRun PrintPrepaidReceipts(const QString &saleDate, const QString &comeName,
                                const QString &payNo, const QString &lockerSeq,
                                const QString &lockerNo, const QString &comeTime,
                                const QString &comeCourse);

// The voucher of a card cancellation (instalment months are not printed on it).
ReceiptRun PrintCardCancelVoucher(const QString &agreeDate, const QString &cardCompanyName,
                                  const QString &cardJoinNo, int halbuMonth,
                                  const QString &validThru, const QString &agreeNo,
                                  qint64 amount, const QString &cardNo);

// The cash receipt of one payment; prints nothing when the payment sequence is empty.
ReceiptRun PrintCashReceipt(const QString &saleDate, const QString &comeName,
                            const QString &comeCourse, const QString &paySeq,
                            const QString &lockerSeq, const QString &lockerNo,
                            const QString &comeTime);

// Copy labels.
inline const QString kCustomerCopy = QStringLiteral("고객용");
inline const QString kSubmitCopy = QStringLiteral("제출용");
