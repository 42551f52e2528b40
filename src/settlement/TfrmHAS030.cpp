/*
 * Drives the settlement inquiry screen by extending the fee settlement form. It hides that form's
 * payment actions and adds a second grid with the payments of the list's current row. A search
 * validates the date and visit, then chooses between the stored post-payment unit and the fresh
 * charges, and refills the list and head count. Every row change, including the one that ends each
 * search, goes through paymentRows. That function first uses payerOf to redirect an unpaid, merged
 * visit to the bill that holds its payments, then joins the standing cash-receipt approvals onto
 * the bill's payment lines. Reprints record what was printed in two lists for later reading.
 */
#include "settlement/TfrmHAS030.h"

#include "common/LockerServices.h"
#include "core/BusinessCodes.h"
#include "core/Globals.h"
#include "core/Utils.h"
#include "framework/FormHelpers.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"
#include "framework/controls/NumEdit.h"
#include "receipts/ReceiptPrinting.h"
#include "server/Settings.h"
#include "shell/MessageBoxes.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace settlement;

namespace {

const QString kBusy = QStringLiteral("번 락카가 현재 정산중입니다.\r확인하시기 바랍니다.");
const QString kDeposit = QStringLiteral("예약금이 존재한 팀입니다. 합산작업후 입금처리 하십시요");
const QString kCashPay = QStringLiteral("110");
const QString kCreditPay = QStringLiteral("170");
const QString kCardPay = QStringLiteral("120");
const QString kPrepaidCardName = QStringLiteral("선불카드");

// The visit whose bill holds the payments of a visit: the visit itself, or the paid line of the
// same settlement its own unpaid line was merged into (LOCKER_NO_PLUS), else its paying locker's
// when that is such a line.
std::pair<QString, QString> payerOf(db::Database &db, const QString &date,
                                    const QString &lockerNo, const QString &lockerSeq)
{
    // The binds are named, so the hash's iteration order does not matter.
    const QHash<QString, QString> visit{{QStringLiteral("SALE_DATE"), date},
                                        {QStringLiteral("LOCKER_NO"), lockerNo},
                                        {QStringLiteral("LOCKER_SEQ"), lockerSeq}};
    db::Query q(db);
    // L is the visit's own line, and only when it is unpaid (a null PAY_YN counts as unpaid); P
    // are the other paid lines sharing its PAY_NO. A paid or absent visit line yields no rows, so
    // the visit itself is returned.
    q.setSql(QStringLiteral(
        "SELECT P.LOCKER_NO, P.LOCKER_SEQ, COALESCE(P.LOCKER_NO_PLUS, ''), "
        "COALESCE(V.JIBUL_LOCKER_NO, ''), COALESCE(V.JIBUL_LOCKER_SEQ, 0) FROM HA070MS L "
        "JOIN HA070MS P ON P.SALE_DATE = L.SALE_DATE AND P.PAY_NO = L.PAY_NO "
        "AND P.PAY_YN = 'Y' AND NOT (P.LOCKER_NO = L.LOCKER_NO AND P.LOCKER_SEQ = L.LOCKER_SEQ) "
        "LEFT JOIN HA010MS V ON V.SALE_DATE = L.SALE_DATE AND V.LOCKER_NO = L.LOCKER_NO "
        "AND V.LOCKER_SEQ = L.LOCKER_SEQ "
        "WHERE L.SALE_DATE = :SALE_DATE AND L.LOCKER_NO = :LOCKER_NO "
        "AND L.LOCKER_SEQ = :LOCKER_SEQ AND COALESCE(L.PAY_YN, 'N') <> 'Y' "
        "ORDER BY P.LOCKER_NO, P.LOCKER_SEQ"));
    for (auto it = visit.cbegin(); it != visit.cend(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    std::pair<QString, QString> merged;
    std::pair<QString, QString> paying;
    while (q.next()) {
        const std::pair<QString, QString> line{q.value(0).trimmed(), q.value(1).trimmed()};
        const QStringList plus = q.value(2).split(u',', Qt::SkipEmptyParts);
        for (const QString &l : plus) {
            if (l.trimmed() == lockerNo && merged.first.isEmpty())
                merged = line;
        }
        // The paying locker is the line named by the visit's JIBUL columns in HA010MS. Unlike the
        // merged line, a later match overwrites an earlier one.
        if (q.value(3).trimmed() == line.first && q.value(4).trimmed() == line.second)
            paying = line;
    }
    q.close();
    // A merge takes precedence over a paying locker, and either takes precedence over the visit
    // itself.
    if (!merged.first.isEmpty())
        return merged;
    if (!paying.first.isEmpty())
        return paying;
    return {lockerNo, lockerSeq};
}

} // namespace

TfrmHAS030::TfrmHAS030(QWidget *parent)
    : TfrmHAI030(QStringLiteral("frmHAS030"), true, parent)
    , RealGrid1(Named(new TRealGrid(panMain), QStringLiteral("RealGrid1")))
{
    setWindowTitle(QStringLiteral("요금정산조회 및 에러수정"));
    RealGrid1->setColumns(
        {TRealColumn(QStringLiteral("SALE_DATE"), QStringLiteral("판매일자"), 70).center(),
         TRealColumn(QStringLiteral("UPJANG_CODE"), QStringLiteral("업장코드"), 60).center(),
         TRealColumn(QStringLiteral("BILL_NO"), QStringLiteral("BILL_NO"), 70),
         TRealColumn(QStringLiteral("PAY_NAME"), QStringLiteral("결제구분"), 70),
         TRealColumn(QStringLiteral("PAY_AMT"), QStringLiteral("결제금액"), 80)
             .right()
             .numberFormat(QStringLiteral("#,##0")),
         TRealColumn(QStringLiteral("CARD_NO"), QStringLiteral("결제카드번호"), 130),
         TRealColumn(QStringLiteral("AGREE_NO"), QStringLiteral("승인번호"), 120)});
    RealGrid1->setReadOnly(true);
    RealGrid1->setSortOnTitleClick(false);
    // Under the settlement list, the payments of its current row.
    if (auto box = qobject_cast<QVBoxLayout *>(rgrGrid->parentWidget()->layout())) {
        box->addWidget(heading(QStringLiteral("결제내역")));
        box->addWidget(RealGrid1);
        RealGrid1->setFixedHeight(130);
    }
    // Merge, 1/N, cancellation and payment belong to the fee settlement; here they are kept
    // for the shared layout, never shown and without action (their keys F4 to F7 do nothing).
    for (QPushButton *b : {bbtHapsan, bbt1aN, bbtPayCancel, bbtIpgum})
        b->setVisible(false);
    ConnectClick(bbtBillPrint, [this] { bbtBillPrintClick(); });
    // Row changes run through RunHandler like the other screen handlers.
    connect(rgrGrid, &TRealGrid::rowEnter, this,
            [this] { RunHandler([this] { rgrGridRowChange(); }); });
    SetSearchMode(true);
}

// A fixed 22-pixel raised panel, owned by panMain, used as a caption above a grid.
QLabel *TfrmHAS030::heading(const QString &text)
{
    auto label = new QLabel(text, panMain);
    label->setFixedHeight(22);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    return label;
}

void TfrmHAS030::bbtSearchClick()
{
    // The base search runs first; the checks below then work on what it left in the fields.
    TfrmZZI010::bbtSearchClick();
    const QString date = workDate();
    const QString locker = lockerNo();
    if (!IsValidYmd(date)) {
        ShowInvalidInput(lblWorkDate, mdtWorkDate);
        Abort();
    }
    // 1. Another cashier settling the visit is told, the inquiry goes on.
    if (!otherCashiersMark().isEmpty())
        ShowError(locker + kBusy);
    // 2. A visit.
    if (lockerSeq().isEmpty()) {
        ShowInvalidInput(lblLockerNo, edtLockerNo);
        Abort();
    }
    // 4. The stored bill once the reservation is paid, else the fresh charges of the unit.
    Unit unit = unitOf(payUnit());
    if (IsReservationPaid(date, locker, lockerSeq())) {
        const QString stored = GetPostPayUnit(date, locker, lockerSeq());
        // The stored unit replaces the combo's unit only when it is non-empty and the combo
        // accepts it; otherwise the unit already chosen stays in effect.
        if (!stored.isEmpty() && cboPayUnit->setValue(stored))
            unit = unitOf(stored);
        fillList(true, unit);
    } else {
        fillList(false, unit);
        // A non-zero reservation amount on an unpaid visit only informs the user; the fresh
        // charges are still shown.
        if (wneRsvAmt->value() != 0)
            ShowInfo(kDeposit);
    }
    // 5. The unit's visits marked while shown; the head count.
    registerRows();
    fillHeadCount(unit);
    rgrGrid->setFocus();
    // 6. The payments of the current row.
    rgrGridRowChange();
}

void TfrmHAS030::clearLists()
{
    TfrmHAI030::clearLists();
    // Clearing the payments together with the list keeps the two grids from showing payments of a
    // row that is gone.
    RealGrid1->clearRows();
}

QList<QStringList> TfrmHAS030::paymentRows(db::Database &db, const QString &date,
                                           const QString &visitLockerNo,
                                           const QString &visitLockerSeq)
{
    const auto [lockerNo, lockerSeq] = payerOf(db, date, visitLockerNo, visitLockerSeq);
    // The receipt bill number is the payer's locker number and sequence concatenated, e.g. "101"
    // and "1" give "1011"; the payment bill uses the same key with biz::kBillSettlement appended.
    const QString key = lockerNo + lockerSeq;
    const QString prefix = server::settingText(db, QStringLiteral("SUNBUL_CARD_PREFIX"));
    // The cash receipts still standing: those given and not taken back by a cancellation of
    // the same approval number; none once the bill's receipts net to nothing.
    QStringList approvals;
    {
        db::Query q(db);
        // A Y approval is dropped when the same bill has an N row with its AGREE_NO. For example,
        // approvals A (5000) and B (3000) plus a cancellation of B leave only A in approvals. The
        // remaining rows' AGREE_AMT, including any cancellation rows, are summed into issued.
        q.setSql(QStringLiteral(
            "SELECT R.AGREE_NO, R.AGREE_AMT, R.AGREE_YN FROM IA035MS R "
            "WHERE R.SALE_DATE = :SALE_DATE AND R.UPJANG_CODE = :UPJANG_CODE "
            "AND R.BILL_NO = :BILL_NO AND R.SALE_YN = 'Y' "
            "AND NOT (R.AGREE_YN = 'Y' AND EXISTS (SELECT 1 FROM IA035MS X "
            "WHERE X.SALE_DATE = R.SALE_DATE AND X.UPJANG_CODE = R.UPJANG_CODE "
            "AND X.POS_NO = R.POS_NO AND X.BILL_NO = R.BILL_NO AND X.AGREE_YN = 'N' "
            "AND X.AGREE_NO = R.AGREE_NO)) "
            "ORDER BY R.PAY_SEQ"));
        q.bind(QStringLiteral("SALE_DATE"), date)
            .bind(QStringLiteral("UPJANG_CODE"), QString(biz::kFrontUpjang))
            .bind(QStringLiteral("BILL_NO"), key);
        q.open();
        qint64 issued = 0;
        while (q.next()) {
            issued += q.value(1).toLongLong();
            if (q.value(2) == QLatin1String("Y") && !q.value(0).trimmed().isEmpty())
                approvals << q.value(0).trimmed();
        }
        q.close();
        // When the standing amounts net to zero or less, no cash line shows any approval.
        if (issued <= 0)
            approvals.clear();
    }
    QList<QStringList> rows;
    db::Query q(db);
    // The card join only matches rows whose PAY_CODE is kCardPay, so the card number and approval
    // columns are null for every other kind.
    q.setSql(QStringLiteral(
        "SELECT P.SALE_DATE, P.UPJANG_CODE, P.BILL_NO, Z.DETAIL_NAME, P.PAY_CODE, P.SALE_AMT, "
        "FN_ZA010MS_04(C.CARD_NO), C.AGREE_NO, COALESCE(P.REMARKS, ''), "
        "FN_ZA010MS_04(P.REMARKS) FROM IA020MS P "
        "LEFT JOIN ZX010MS Z ON Z.HEAD = :CCH_PAY_CODE AND Z.DETAIL = P.PAY_CODE "
        "LEFT JOIN IA030MS C ON C.SALE_DATE = P.SALE_DATE AND C.UPJANG_CODE = P.UPJANG_CODE "
        "AND C.POS_NO = P.POS_NO AND C.BILL_NO = P.BILL_NO AND C.PAY_SEQ = P.PAY_SEQ "
        "AND P.PAY_CODE = :CARD_PAY "
        "WHERE P.SALE_DATE = :SALE_DATE AND P.UPJANG_CODE = :UPJANG_CODE "
        "AND P.BILL_NO = :BILL_NO ORDER BY P.PAY_SEQ"));
    q.bind(QStringLiteral("CCH_PAY_CODE"), QStringLiteral("Z0016"))
        .bind(QStringLiteral("CARD_PAY"), kCardPay)
        .bind(QStringLiteral("SALE_DATE"), date)
        .bind(QStringLiteral("UPJANG_CODE"), QString(biz::kFrontUpjang))
        .bind(QStringLiteral("BILL_NO"), key + QString(biz::kBillSettlement));
    q.open();
    while (q.next()) {
        const QString payCode = q.value(4).trimmed();
        // An empty prefix disables the prepaid test; without that check, startsWith on an empty
        // prefix would make every cash and credit line a prepaid card.
        const bool prepaidCard = (payCode == kCashPay || payCode == kCreditPay)
                                 && !prefix.isEmpty() && q.value(8).trimmed().startsWith(prefix);
        const QString receipts = approvals.join(QStringLiteral(", "));
        // Each row holds the seven values in the order of RealGrid1's columns; the prepaid line
        // takes its card column from REMARKS through FN_ZA010MS_04 instead of the card table.
        if (prepaidCard)
            rows.append({q.value(0), q.value(1), q.value(2), kPrepaidCardName, q.value(5),
                         q.value(9), receipts});
        else if (payCode == kCashPay)
            rows.append({q.value(0), q.value(1), q.value(2), q.value(3), q.value(5), QString(),
                         receipts});
        else if (payCode == kCreditPay)   // on account: no card, no cash receipt
            rows.append({q.value(0), q.value(1), q.value(2), q.value(3), q.value(5), QString(),
                         QString()});
        else
            rows.append({q.value(0), q.value(1), q.value(2), q.value(3), q.value(5), q.value(6),
                         q.value(7)});
    }
    q.close();
    return rows;
}

void TfrmHAS030::rgrGridRowChange()
{
    // Clearing first leaves the grid empty when there is no current row or the lookup fails.
    RealGrid1->clearRows();
    const int row = rgrGrid->currentRow();
    if (row < 0 || row >= rgrGrid->rowCount())
        return;
    try {
        const QList<QStringList> rows =
            paymentRows(screenDb(), workDate(), rgrGrid->cell(row, col::LockerNo),
                        rgrGrid->cell(row, col::LockerSeq));
        for (const QStringList &r : rows)
            RealGrid1->appendRow(r);
    } catch (const db::DbError &) {
        // A database error leaves no payments rather than a partial list; the error is not
        // reported.
        RealGrid1->clearRows();
    }
}

void TfrmHAS030::bbtBillPrintClick()
{
    beginHandler(bbtBillPrint);
    // The previous results are cleared before the row check, so a reprint with no current row
    // leaves both lists empty.
    m_lastPrintouts.clear();
    m_lastPrintFiles.clear();
    const int row = rgrGrid->currentRow();
    if (row < 0 || row >= rgrGrid->rowCount())
        return;
    // The arguments go in the order name, sequence, then locker number.
    const ReceiptRun run = PrintSettlementReceipts(
        workDate(), rgrGrid->cell(row, col::ComeName), rgrGrid->cell(row, col::LockerSeq),
        rgrGrid->cell(row, col::LockerNo), wlbComeTime->text(), wlbComeCourse->text(),
        /*newReceipt*/ true, /*reprint*/ true);
    for (const ReceiptPrintout &p : run.printouts) {
        // Each printout is recorded as its form and copy joined by a space.
        m_lastPrintouts << p.form + u' ' + p.copy;
        m_lastPrintFiles << p.file;
    }
}
