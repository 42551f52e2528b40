/*
 * Prints the receipts and card vouchers of a settlement, a prepaid bill, a card cancellation or a
 * cash payment, and collects each printout in a ReceiptRun. Each entry point fills a form's visit
 * and card labels, sets the query parameters its statements bind, and prints every copy label in
 * turn. For settlement and prepaid bills, the card approvals are loaded first: the first card goes
 * on the receipt and every further card gets its own voucher. The first failure stops the run,
 * shows an error box and leaves the reason in run.error; the printouts made before it stay in the
 * run.
 */
#include "receipts/ReceiptPrinting.h"

#include "core/BusinessCodes.h"
#include "common/CardInfo.h"
#include "common/CardServices.h"
#include "framework/FormHelpers.h"
#include "shell/MessageBoxes.h"
#include "receipts/ReceiptForms.h"
#include "core/Utils.h"

#include <memory>

namespace {

// Amount and months on the first card of a receipt ("#,###") or as plain numbers.
enum class CardNumbers { Formatted, Plain };

void fillVisit(ReceiptForm &form, const QString &date, const QString &name,
               const QString &course, const QString &time, const QString &lockerNo)
{
    // The date goes in as given, so each caller decides whether to format it with FormatYmd first.
    form.setLabelText(QStringLiteral("qrlComeDate"), date);
    form.setLabelText(QStringLiteral("qrlComeName"), name);
    form.setLabelText(QStringLiteral("qrlComeCourse"), course);
    form.setLabelText(QStringLiteral("qrlComeTime"), time);
    form.setLabelText(QStringLiteral("qrlLockerNo"), lockerNo);
}

// The card block; blank fields and no picture without a card.
void fillCard(ReceiptForm &form, const TCardInfo *card, CardNumbers numbers)
{
    // Every card label is set on each call, so no field from an earlier card can remain.
    form.setLabelText(QStringLiteral("qrlCardCompanyName"), card ? card->CardCompanyName : QString());
    form.setLabelText(QStringLiteral("qrlCardJoinNo"), card ? card->CardJoinNo : QString());
    form.setLabelText(QStringLiteral("qrlCardNo"), card ? receiptCardNo(card->CardNo) : QString());
    form.setLabelText(QStringLiteral("qrlAgreeNo"), card ? card->AgreeNo : QString());
    form.setLabelText(QStringLiteral("qrlValidThru"), card ? card->ValidThru : QString());
    // Formatted passes the #,### pattern to formatReportAmount; Plain prints the bare number, such
    // as 1234500.
    QString amount;
    if (card)
        amount = numbers == CardNumbers::Formatted
                     ? formatReportAmount(card->SaleAmt, QStringLiteral("#,###"))
                     : QString::number(card->SaleAmt);
    form.setLabelText(QStringLiteral("qrlAgreeAmt"), amount);
    form.setLabelText(QStringLiteral("qrlHalbu"), card ? QString::number(card->HalbuMonth) : QString());
    form.setSignImage(card ? card->SignImage : QByteArray());
}

void setVisitParams(ReceiptForm &form, const QString &date, const QString &lockerNo,
                    const QString &lockerSeq)
{
    // The visit keys that every visit receipt binds. CCH_PAY_CODE is set explicitly here even
    // though the form's default holds the same code.
    form.setParam(QStringLiteral("SALE_DATE"), date);
    form.setParam(QStringLiteral("LOCKER_NO"), lockerNo);
    form.setParam(QStringLiteral("LOCKER_SEQ"), lockerSeq);
    form.setParam(QStringLiteral("CCH_PAY_CODE"), QStringLiteral("Z0016"));
}

void fail(ReceiptRun &run, const QString &reason)
{
    // The reason goes into run before the box is shown, so the caller can read it after the dialog
    // closes.
    run.error = reason;
    ShowError(QStringLiteral("영수증을 출력하지 못했습니다.\r\r") + reason);
}

// Prints the form once per copy label, in order; false after a failure (already told).
bool printCopies(ReceiptForm &form, const QStringList &copies, ReceiptRun &run)
{
    for (const QString &copy : copies) {
        // qrlSup carries the copy label, so each printout differs only in that label.
        form.setLabelText(QStringLiteral("qrlSup"), copy);
        if (!form.print()) {
            fail(run, form.lastError());
            return false;
        }
        // A printout records the form's object name without its first three characters (frmHAP030
        // becomes HAP030), the copy label and the output file.
        run.printouts.append({form.objectName().mid(3), copy, form.lastOutputFile()});
    }
    return true;
}

// The valid approvals of the bill; false (told) when they cannot be read. The cancellation
// rows of the bill (negative amounts) are no approvals and get no voucher.
bool loadApprovals(const QString &date, const QString &lockerNo, const QString &lockerSeq,
                   const QString &suffix, QList<TCardInfo> &cards, ReceiptRun &run)
{
    if (LoadCardApprovals(date, lockerNo, lockerSeq, suffix, cards)) {
        // Only negative amounts are removed; approvals of 0 stay in the list.
        cards.removeIf([](const TCardInfo &c) { return c.SaleAmt < 0; });
        return true;
    }
    fail(run, QStringLiteral("카드 승인내역을 읽지 못했습니다."));
    return false;
}

} // namespace

ReceiptRun PrintSettlementReceipts(const QString &saleDate, const QString &comeName,
                                   const QString &lockerSeq, const QString &lockerNo,
                                   const QString &comeTime, const QString &comeCourse,
                                   bool newReceipt, bool reprint)
{
    ReceiptRun run;
    WaitCursor wait;
    QList<TCardInfo> cards;
    // A failed approval read stops the run before any form is printed.
    if (!loadApprovals(saleDate, lockerNo, lockerSeq, biz::kBillSettlement, cards, run))
        return run;

    // A new receipt skips the full settlement receipt. It prints the first card's voucher when
    // that card has an approval number, then the summary receipt only when reprint is set, then
    // one voucher for each further card.
    if (newReceipt) {
        if (!cards.isEmpty() && !cards.first().AgreeNo.trimmed().isEmpty()) {
            TfrmHAR033 form;
            // Only the first voucher gets a formatted date and the first three characters of the
            // course; the further vouchers get both raw.
            fillVisit(form, FormatYmd(saleDate), comeName, comeCourse.left(3), comeTime, lockerNo);
            fillCard(form, &cards.first(), CardNumbers::Formatted);
            if (!printCopies(form, {kCustomerCopy}, run))
                return run;
        }
        if (reprint) {
            TfrmHAR032 form;
            fillVisit(form, FormatYmd(saleDate), comeName, comeCourse, comeTime, lockerNo);
            setVisitParams(form, saleDate, lockerNo, lockerSeq);
            if (!printCopies(form, {kCustomerCopy}, run))
                return run;
        }
        for (int i = 1; i < cards.size(); ++i) {
            TfrmHAR033 form;
            fillVisit(form, saleDate, comeName, comeCourse, comeTime, lockerNo);
            fillCard(form, &cards.at(i), CardNumbers::Plain);
            if (!printCopies(form, {kCustomerCopy}, run))
                return run;
        }
        return run;
    }

    {
        // The block ends the receipt form's lifetime before the further-card vouchers are built.
        TfrmHAP030 form;
        fillVisit(form, FormatYmd(saleDate), comeName, comeCourse, comeTime, lockerNo);
        // With no approvals, the receipt prints with a blank card block and no signature.
        fillCard(form, cards.isEmpty() ? nullptr : &cards.first(), CardNumbers::Formatted);
        setVisitParams(form, saleDate, lockerNo, lockerSeq);
        if (!printCopies(form, {kCustomerCopy}, run))
            return run;
    }
    for (int i = 1; i < cards.size(); ++i) {
        TfrmHAP031 form;
        fillVisit(form, saleDate, comeName, comeCourse, comeTime, lockerNo);
        fillCard(form, &cards.at(i), CardNumbers::Plain);
        if (!printCopies(form, {kCustomerCopy}, run))
            return run;
    }
    return run;
}

ReceiptRun PrintPrepaidReceipts(const QString &saleDate, const QString &comeName,
                                const QString &payNo, const QString &lockerSeq,
                                const QString &lockerNo, const QString &comeTime,
                                const QString &comeCourse)
{
    ReceiptRun run;
    WaitCursor wait;
    QList<TCardInfo> cards;
    if (!loadApprovals(saleDate, lockerNo, lockerSeq, biz::kBillPrepaid, cards, run))
        return run;
    // Prepaid forms print twice, the submit copy first and then the customer copy.
    const QStringList copies{kSubmitCopy, kCustomerCopy};
    {
        TfrmHAP020 form;
        fillVisit(form, saleDate, comeName, comeCourse, comeTime, lockerNo);
        fillCard(form, cards.isEmpty() ? nullptr : &cards.first(), CardNumbers::Formatted);
        setVisitParams(form, saleDate, lockerNo, lockerSeq);
        // PAY_NO selects the prepaid bill that every TfrmHAP020 statement joins through HA060MS.
        form.setParam(QStringLiteral("PAY_NO"), payNo);
        if (!printCopies(form, copies, run))
            return run;
    }
    for (int i = 1; i < cards.size(); ++i) {
        TfrmHAP031 form;
        fillVisit(form, saleDate, comeName, comeCourse, comeTime, lockerNo);
        fillCard(form, &cards.at(i), CardNumbers::Plain);
        if (!printCopies(form, copies, run))
            return run;
    }
    return run;
}

ReceiptRun PrintCardCancelVoucher(const QString &agreeDate, const QString &cardCompanyName,
                                  const QString &cardJoinNo, int halbuMonth,
                                  const QString &validThru, const QString &agreeNo,
                                  qint64 amount, const QString &cardNo)
{
    Q_UNUSED(halbuMonth) // the cancellation voucher leaves the months empty
    ReceiptRun run;
    WaitCursor wait;
    TfrmHAR110 form;
    // Only the approval date is filled; the customer fields stay blank.
    fillVisit(form, agreeDate, QString(), QString(), QString(), QString());
    TCardInfo card;
    card.CardCompanyName = cardCompanyName;
    card.CardJoinNo = cardJoinNo;
    card.CardNo = cardNo;
    card.AgreeNo = agreeNo;
    card.ValidThru = validThru;
    card.SaleAmt = amount;
    fillCard(form, &card, CardNumbers::Formatted);
    // fillCard has just written a month count; this clears it again.
    form.setLabelText(QStringLiteral("qrlHalbu"), QString());
    // A single space replaces the customer caption, so the line prints without its caption text.
    form.setLabelText(QStringLiteral("qrlCustomerCaption"), QStringLiteral(" "));
    // printCopies records any failure in run.error, so its result is not checked here.
    printCopies(form, {kCustomerCopy}, run);
    return run;
}

ReceiptRun PrintCashReceipt(const QString &saleDate, const QString &comeName,
                            const QString &comeCourse, const QString &paySeq,
                            const QString &lockerSeq, const QString &lockerNo,
                            const QString &comeTime)
{
    ReceiptRun run;
    // Without a payment sequence there is nothing to print: an empty run comes back without a box
    // or a wait cursor.
    if (paySeq.trimmed().isEmpty())
        return run;
    WaitCursor wait;
    TfrmHAP032 form;
    fillVisit(form, FormatYmd(saleDate), comeName, comeCourse, comeTime, lockerNo);
    form.setParam(QStringLiteral("ASALE_DATE"), saleDate);
    form.setParam(QStringLiteral("AUPJANG_CODE"), QString(biz::kFrontUpjang));
    form.setParam(QStringLiteral("APOS_NO"), QString(biz::kFrontPos));
    // The bill number is built from the locker number and sequence, with an empty third argument.
    form.setParam(QStringLiteral("ABILL_NO"), CardBillNo(lockerNo, lockerSeq, QString()));
    form.setParam(QStringLiteral("ASALE_YN"), QStringLiteral("Y"));
    form.setParam(QStringLiteral("APAY_SEQ"), paySeq.trimmed());
    printCopies(form, {kCustomerCopy}, run);
    return run;
}
