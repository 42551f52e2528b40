// The operations of the fee settlement on the shown unit: merge, 1/N, payment and receipts,
// the two cancellations, the row panel with the card discount, remarks and cash receipts.

#include "settlement/TfrmHAI030.h"

#include "cardgateway/CardGateway.h"
#include "common/CardServices.h"
#include "common/SettlementCalls.h"
#include "common/SharedQuery.h"
#include "core/Globals.h"
#include "core/Money.h"
#include "core/Procedures.h"
#include "core/Utils.h"
#include "framework/FormHelpers.h"
#include "framework/controls/NumEdit.h"
#include "payments/TfamHZF000.h"
#include "payments/TfrmHZH080.h"
#include "payments/TfrmHZH110.h"
#include "payments/TfrmHZH120.h"
#include "payments/TfrmHZH140.h"
#include "payments/TfrmHZH180.h"
#include "server/BillLedger.h"
#include "server/FeePosting.h"
#include "server/Numbers.h"
#include "shell/MessageBoxes.h"

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

using namespace settlement;

namespace {

const QString kSaveFailed = QStringLiteral("자료를 저장하지 못했습니다.\r\r에러내용:\r");
const QString kDiscountFailed = QStringLiteral("자료를 저장하지 못했습니다");
const QString kPostPaidChanged =
    QStringLiteral("정산 적용이 안된 락카후불 매출이 존재합니다. 확인하시기 바랍니다.");
const QString kOneLeft =
    QStringLiteral("정산되지 않은 락카가 한개밖에 남지않아 합산을 할수 없습니다.");
const QString kTargetPaid =
    QStringLiteral("정산되어 있는 락카입니다. 정산되어있지 않은 락카번호를 선택하세요.");
const QString kRowPaid = QStringLiteral("입금이 완료된 락카번호 입니다");
const QString kMergeFirst = QStringLiteral("예약금이 존재한 팀은 합산처리후 입금처리 하십시요");
const QString kCancelQuestion = QStringLiteral("정말 정산취소 하시겠습니까?");
const QString kReceiptsRemain =
    QStringLiteral("현금영수증 발행된 금액이 존재합니다. 다시 시도하세요");
const QString kCardsStand =
    QStringLiteral("승인된 신용카드 %1건(%2원)은 취소되지 않았습니다.\r"
                   "입금처리(F7)를 다시 하시면 승인된 카드가 표시됩니다. "
                   "그 카드로 입금하시거나 승인을 취소하십시오.");
const QString kMergedInto =
    QStringLiteral("%1번 락카는 %2번 락카에 합산되어 정산되었습니다.\r"
                   "%2번 락카의 정산을 취소하십시오(합산된 락카가 함께 취소됩니다).");
const QString kUpjang = QStringLiteral("2001");
const QString kPos = QStringLiteral("01");
const QString kYes = QStringLiteral("Y");
const QString kNo = QStringLiteral("N");

const QColor kDiscountPanel(0xC0, 0xDC, 0xC0);
const QColor kCancelPanel(0x80, 0x00, 0x80);

// The amount columns a merge adds up into its target and clears in the rows folded into it.
const int kMergedAmounts[] = {7, 8, 9, 10, 11, 21, 16, 17, 18, 19, 20, 23, 27, 28, 29, 31};
// The text columns of the folded rows that are emptied (net amount list, excise, education,
// rural tax).
const int kMergedTexts[] = {22, 24, 25, 26};
// The post-paid parts of a row: lounge, the three shade houses, others, golf shop.
const int kPostPaidParts[] = {16, 17, 18, 19, 20, 31};

// The 1/N dialog's columns and the list columns they carry.
const std::pair<int, int> kSplitColumns[] = {
    {TfrmHZH140::colLockerNo, col::LockerNo},   {TfrmHZH140::colComeName, col::ComeName},
    {TfrmHZH140::colEntrAmt, 7},                {TfrmHZH140::colCartAmt, 8},
    {TfrmHZH140::colRentAmt, 9},                {TfrmHZH140::colGolfLounge, 16},
    {TfrmHZH140::colShadeHouse1T, 17},          {TfrmHZH140::colShadeHouse5T, 18},
    {TfrmHZH140::colShadeHouse15T, 19},         {TfrmHZH140::colGolfEtc, 20},
    {TfrmHZH140::colSaleQty, 21},               {TfrmHZH140::colNetAmt, 22},
    {TfrmHZH140::colVatAmt, 23},                {TfrmHZH140::colExciseAmt, 24},
    {TfrmHZH140::colEduAmt, 25},                {TfrmHZH140::colVillageAmt, 26},
    {TfrmHZH140::colSportsAmt, 27},             {TfrmHZH140::colEtcSaleFee, 28},
    {TfrmHZH140::colVirtualEntrFee, 29},        {TfrmHZH140::colPayYn, col::PayYn},
    {TfrmHZH140::colGolfShop, 31},              {TfrmHZH140::colGubun, col::ComeCourse},
    {TfrmHZH140::colComeTime, col::ComeTime}};

qint64 amountOf(const QStringList &row, int col)
{
    return TextToInt64(row.value(col).trimmed());
}

void setAmount(QStringList &row, int col, qint64 value)
{
    row[col] = QString::number(value);
}

} // namespace

bool TfrmHAI030::execDialog(QDialog &dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

std::unique_ptr<TfrmHZH120> TfrmHAI030::createPaymentDialog()
{
    return std::make_unique<TfrmHZH120>(this);
}

void TfrmHAI030::callProc(const QString &name, Params params)
{
    common::callProcedure(screenDb(), name, std::move(params));
}

int TfrmHAI030::currentListRow() const
{
    const int row = rgrGrid->currentRow();
    return row >= 0 && row < rgrGrid->rowCount() ? row : -1;
}

qint64 TfrmHAI030::amountAt(int row, int col) const
{
    return TextToInt64(rgrGrid->cell(row, col).trimmed());
}

void TfrmHAI030::addToRow(int row, qint64 amount)
{
    for (int c : {int(col::SaleTot), 9, int(col::PayTot)})
        rgrGrid->setCell(row, c, QString::number(amountAt(row, c) + amount));
    rgrGrid->calcFooters();
}

// Outlet sales charged to the unit after the list was computed: the post-paid sum of the
// unit's charges now against the list's footer, both as amounts. Only the post-paid outlets
// count (the list counts other golf sales and the gate's entry fee into the entry fee).
bool TfrmHAI030::postPaidCheckPasses()
{
    const QString unit = payUnit();
    if (unit != QLatin1String("A") && unit != QLatin1String("B") && unit != QLatin1String("C"))
        return true;
    db::Query q(screenDb());
    q.setSql(QStringLiteral("SELECT COALESCE(SUM(X.%1), 0) FROM (%2) X")
                 .arg(listFields().at(10), chargeSql(unitOf(unit), Order::TeeTime)));
    bindAll(q, visitParams(workDate(), lockerNo(), lockerSeq()));
    q.open();
    const qint64 now = q.next() ? TextToInt64(q.value(0)) : 0;
    q.close();
    if (now == rgrGrid->footerAmount(10).value_or(0))
        return true;
    ShowError(kPostPaidChanged);
    return false;
}

// The bill of the unit: the current row's number, else the number the other rows carry (one
// bill per unit), else none yet.
QString TfrmHAI030::unitBillNo(int current) const
{
    const QString own = rgrGrid->cell(current, col::PayNo).trimmed();
    if (!own.isEmpty())
        return own;
    for (int r = 0; r < rgrGrid->rowCount(); ++r) {
        const QString no = rgrGrid->cell(r, col::PayNo).trimmed();
        if (!no.isEmpty())
            return no;
    }
    return {};
}

qint64 TfrmHAI030::depositUsed()
{
    const QString rsvNo = wlbRsvNo->text().trimmed();
    if (rsvNo.isEmpty())
        return 0;
    return TextToInt64(screenDb().scalar(
        QStringLiteral("SELECT COALESCE(SUM(P.PAY_AMT), 0) FROM HA050MS P JOIN HA010MS V ON "
                       "V.SALE_DATE = P.SALE_DATE AND V.LOCKER_NO = P.LOCKER_NO AND "
                       "V.LOCKER_SEQ = P.LOCKER_SEQ WHERE P.SALE_DATE = :SALE_DATE AND "
                       "V.RSV_NO = :RSV_NO AND P.PAY_CODE = '440'"),
        {{QStringLiteral("SALE_DATE"), workDate()}, {QStringLiteral("RSV_NO"), rsvNo}}));
}

// Writes every row as a line of the unit's bill (a new number when it has none) and stamps the
// visits' charges, in one transaction. The list takes the rows and the number only once the
// transaction has committed; a failure shows the save error box and stops the handler.
void TfrmHAI030::writeRows(Rows &rows, int current)
{
    const QString date = workDate();
    const QString remarks = edt_Remaks ? edt_Remaks->text().trimmed() : QString();
    QString payNo = unitBillNo(current);
    SaveInTransaction(screenDb(), [&] {
        if (payNo.isEmpty())
            payNo = QString::number(server::nextBillNo(screenDb(), date, QStringLiteral("D")));
        for (const QStringList &row : rows) {
            Params p = TfrmHZH120::BillLineParams(row);
            p.insert(QStringLiteral("ASALE_DATE"), date);
            p.insert(QStringLiteral("APAY_UNIT"), payUnit());
            p.insert(QStringLiteral("APAY_NO"), payNo);
            p.insert(QStringLiteral("AREMARKS"), remarks);
            p.insert(QStringLiteral("AEDITSTATUS"), QStringLiteral("1"));
            callProc(QStringLiteral("PR_HAI030_02"), p);
            callProc(QStringLiteral("PR_HAI030_01"),
                     {{QStringLiteral("ASALE_DATE"), date},
                      {QStringLiteral("ALOCKER_NO"), row.value(col::LockerNo).trimmed()},
                      {QStringLiteral("ALOCKER_SEQ"), row.value(col::LockerSeq).trimmed()},
                      {QStringLiteral("AEDITSTATUS"), QStringLiteral("1")}});
        }
    });
    for (int r = 0; r < rows.size() && r < rgrGrid->rowCount(); ++r) {
        rows[r][col::PayNo] = payNo;
        rows[r][col::Remarks] = remarks;
        for (int c = 0; c < rows[r].size(); ++c) {
            if (rgrGrid->cell(r, c) != rows[r][c])
                rgrGrid->setCell(r, c, rows[r][c]);
        }
    }
    rgrGrid->calcFooters();
}

void TfrmHAI030::bbtHapsanClick()
{
    beginHandler(bbtHapsan);
    const int current = currentListRow();
    if (current < 0)
        return;
    if (!postPaidCheckPasses())
        return;
    Rows rows = TPaymentDialog::RowsOfGrid(rgrGrid);
    int open = 0;
    for (const QStringList &row : rows)
        open += row.value(col::PayYn).trimmed() == kNo ? 1 : 0;
    if (open < 2) {
        ShowInfo(kOneLeft);
        return;
    }
    if (rows[current].value(col::PayYn).trimmed() == kYes) {
        ShowInfo(kTargetPaid);
        writeRows(rows, current);
        return;
    }

    QHash<int, qint64> sums;
    QStringList nets;
    QStringList lockers;
    for (const QStringList &row : rows) {
        if (row.value(col::PayYn).trimmed() == kYes)
            continue;
        for (int c : kMergedAmounts)
            sums[c] += amountOf(row, c);
        nets << row.value(22).trimmed();
        lockers << row.value(col::LockerNo).trimmed();
    }
    for (int r = 0; r < rows.size(); ++r) {
        QStringList &row = rows[r];
        if (row.value(col::PayYn).trimmed() == kYes)
            continue;
        if (r == current) {
            for (int c : kMergedAmounts)
                setAmount(row, c, sums.value(c));
            row[22] = nets.join(u',');
            row[col::LockerNoPlus] = lockers.join(u',');
        } else {
            for (int c : kMergedAmounts)
                setAmount(row, c, 0);
            for (int c : kMergedTexts)
                row[c].clear();
            row[col::PayYn] = kYes;
        }
    }
    writeRows(rows, current);
    rgrGrid->setFocus();
}

void TfrmHAI030::bbt1aNClick()
{
    beginHandler(bbt1aN);
    const int current = currentListRow();
    if (current < 0)
        return;
    if (!postPaidCheckPasses())
        return;
    Rows rows = TPaymentDialog::RowsOfGrid(rgrGrid);
    TfrmHZH140 dialog(this);
    for (const QStringList &row : rows) {
        QStringList values(TfrmHZH140::columnCount);
        for (const auto &[dialogCol, listCol] : kSplitColumns)
            values[dialogCol] = row.value(listCol);
        dialog.AddRow(values);
    }
    dialog.CalcFooters();
    if (execDialog(dialog)) {
        for (int r = 0; r < rows.size() && r < dialog.RowCount(); ++r) {
            QStringList &row = rows[r];
            for (const auto &[dialogCol, listCol] : kSplitColumns)
                row[listCol] = dialog.Cell(r, dialogCol);
            qint64 postPaid = 0;
            for (int c : kPostPaidParts)
                postPaid += amountOf(row, c);
            setAmount(row, 10, postPaid);
            const qint64 total = amountOf(row, 7) + amountOf(row, 8) + amountOf(row, 9) + postPaid;
            setAmount(row, col::PayTot, total);
            if (total == 0)
                row[col::PayYn] = kYes;
        }
    }
    // Confirmed or not, the bill is written.
    writeRows(rows, current);
}

void TfrmHAI030::bbtIpgumClick()
{
    beginHandler(bbtIpgum);
    const auto focusList = qScopeGuard([this] { rgrGrid->setFocus(); });
    const int current = currentListRow();
    if (current < 0)
        return;
    const qint64 used = depositUsed();
    if (!postPaidCheckPasses())
        return;
    if (rgrGrid->cell(current, col::PayYn).trimmed() == kYes) {
        ShowInfo(kRowPaid);
        return;
    }
    const qint64 due = amountAt(current, col::PayTot);
    if (wneRsvAmt->value() != 0 && due != rgrGrid->footerAmount(col::PayTot).value_or(0))
        ShowInfo(kMergeFirst);

    const QString date = workDate();
    const QString locker = rgrGrid->cell(current, col::LockerNo).trimmed();
    const QString seq = rgrGrid->cell(current, col::LockerSeq).trimmed();
    std::unique_ptr<TfrmHZH120> dialog = createPaymentDialog();
    dialog->SaleDate = date;
    dialog->LockerNo = locker;
    dialog->LockerSeq = seq;
    dialog->MemberNo = rgrGrid->cell(current, col::MemberNo).trimmed();
    dialog->ComeName = rgrGrid->cell(current, col::ComeName).trimmed();
    dialog->PayUnit = payUnit();
    dialog->ComeCourse = wlbComeCourse->text();
    dialog->ComeTime = wlbComeTime->text();
    dialog->wlbLockerNo->setText(locker);
    dialog->wlbRsvNo->setText(wlbRsvNo->text());
    dialog->wlbEventNo->setText(wlbEventNo->text());
    dialog->wlbEventName->setText(wlbEventName->text());
    dialog->famIpgum->setPayTotAmt(due);
    // What is left of the deposit, never more than this payment: the rest stays for the
    // team's other payments.
    dialog->famIpgum->setRsvAmt(std::clamp<qint64>(wneRsvAmt->value() - used, 0, std::max<qint64>(due, 0)));
    // Cards approved for this bill by a payment that was not saved come back here, to be used
    // or cancelled.
    for (const server::CardApprovalRow &a :
         server::unusedCardApprovals(screenDb(), date, locker, seq, QStringLiteral("D"))) {
        TCardInfo card;
        card.CardNo = a.cardNo;
        card.CardCompanyCode = a.cardCompanyCode;
        card.CardCompanyName = a.cardCompanyName;
        card.IssueCompanyCode = a.issueCompanyCode;
        card.IssueCompanyName = a.issueCompanyName;
        card.ValidThru = a.validThru;
        card.HalbuMonth = a.halbuMonth.trimmed().toInt();
        card.SaleAmt = a.saleAmt;
        card.AgreeNo = a.agreeNo;
        card.AgreeDate = a.agreeDate;
        card.CardJoinNo = a.joinNo;
        card.SaleYN = a.saleYn;
        card.AgreeYN = a.agreeYn;
        card.NormalAgreeYN = kYes;
        dialog->famIpgum->addStandingCard(card);
    }
    if (!execDialog(*dialog))
        return;

    Rows rows = TPaymentDialog::RowsOfGrid(rgrGrid);
    const QString remarks = edt_Remaks ? edt_Remaks->text().trimmed() : QString();
    for (QStringList &row : rows)
        row[col::Remarks] = remarks;
    rows[current][col::PayNo] = unitBillNo(current);
    if (!dialog->Save(rows, current)) {
        const TRealGrid *cards = dialog->famIpgum->rgrCard;
        if (cards->rowCount() > 0) {
            ShowInfo(kCardsStand.arg(cards->rowCount())
                         .arg(money::format(cards->footerAmount(TfamHZF000::colSaleAmt).value_or(0))));
        }
        return;
    }
    TPaymentDialog::WriteBack(rgrGrid, rows, {col::PayYn, col::PayNo, col::Remarks});
    rgrGrid->calcFooters();
    m_reprint = kNo;
    printReceipts(current);
}

void TfrmHAI030::printReceipts(int row)
{
    m_lastReceipts = PrintSettlementReceipts(
        workDate(), rgrGrid->cell(row, col::ComeName).trimmed(),
        rgrGrid->cell(row, col::LockerSeq).trimmed(), rgrGrid->cell(row, col::LockerNo).trimmed(),
        wlbComeTime->text(), wlbComeCourse->text(), chk_receipt && chk_receipt->isChecked(),
        m_reprint == kYes);
}

void TfrmHAI030::bbtBillPrintClick()
{
    beginHandler(bbtBillPrint);
    const int current = currentListRow();
    if (current < 0)
        return;
    m_reprint = kYes;
    printReceipts(current);
}

// The seven cancellation calls of one row, in the caller's transaction.
void TfrmHAI030::cancelCalls(const QString &mode, int row, const QString &payNo)
{
    settlementcalls::cancelRow([this](const QString &name, const Params &p) { callProc(name, p); },
                               workDate(), rgrGrid->cell(row, col::LockerNo).trimmed(),
                               rgrGrid->cell(row, col::LockerSeq).trimmed(), payNo,
                               wlbEventNo->text().trimmed(), mode);
}

// The cash receipts of a row's key: when some stand, the cash-receipt dialog opens on its
// cancellation page. True when none stands afterwards.
bool TfrmHAI030::cashReceiptsCancelled(int row)
{
    const QString date = workDate();
    const QString locker = rgrGrid->cell(row, col::LockerNo).trimmed();
    const QString seq = rgrGrid->cell(row, col::LockerSeq).trimmed();
    const QString key = locker + seq;
    if (GetCashReceiptIssued(date, kUpjang, kPos, key) <= 0)
        return true;
    TfrmHZH180 dialog(this);
    dialog.SetVisit(date, locker, seq, rgrGrid->cell(row, col::ComeName).trimmed(),
                    wlbComeCourse->text(), wlbComeTime->text());
    dialog.PageControl->setCurrentWidget(dialog.tbs_Agree_Cancel);
    execDialog(dialog);
    return GetCashReceiptIssued(date, kUpjang, kPos, key) <= 0;
}

// The card cancellation dialog of a row's bill key, only when approvals stand on it (a bill
// whose cards are all cancelled already has nothing to list).
void TfrmHAI030::cancelCardApprovals(int row, const settlementcalls::NetworkMoney &money)
{
    const QString locker = rgrGrid->cell(row, col::LockerNo).trimmed();
    const QString seq = rgrGrid->cell(row, col::LockerSeq).trimmed();
    if (money.cardsOf(CardBillNo(locker, seq, QStringLiteral("D"))) <= 0)
        return;
    TfrmHZH110 dialog(this);
    dialog.SetBill(workDate(), locker, seq, QStringLiteral("D"),
                   rgrGrid->cell(row, col::ComeName).trimmed());
    execDialog(dialog);
}

// The locker whose merged line carries this row (its LOCKER_NO_PLUS names the row's locker on
// the same bill); empty when the row pays for itself.
QString TfrmHAI030::mergeTargetOf(int row) const
{
    const QString locker = rgrGrid->cell(row, col::LockerNo).trimmed();
    const QString payNo = rgrGrid->cell(row, col::PayNo).trimmed();
    for (int r = 0; r < rgrGrid->rowCount(); ++r) {
        const QString other = rgrGrid->cell(r, col::LockerNo).trimmed();
        if (r == row || other == locker || rgrGrid->cell(r, col::PayNo).trimmed() != payNo)
            continue;
        const QStringList merged =
            rgrGrid->cell(r, col::LockerNoPlus).split(u',', Qt::SkipEmptyParts);
        for (const QString &m : merged) {
            if (m.trimmed() == locker)
                return other;
        }
    }
    return {};
}

// Cancels the settlement of `rows` in `mode` ("2" the whole bill, "3" one locker). Nothing goes
// to the network before the server has answered the very cancellation calls under the marks
// this screen holds (a dry run, rolled back); then the cash receipts and the card approvals are
// refunded, and the calls run for real in one transaction. Should that write still fail, the
// cashier and the daily log are told exactly which refunds went out; the bill stays as it was,
// its card lines without their approvals, which the day's check reports. False when the
// cancellation stopped before its write; a failed write stops the handler.
bool TfrmHAI030::cancelRows(const QList<int> &rows, const QString &mode)
{
    m_cancelMode = mode;
    const auto calls = [&] {
        for (int r : rows)
            cancelCalls(mode, r, rgrGrid->cell(r, col::PayNo).trimmed());
    };
    const QString refusal = settlementcalls::dryRun(screenDb(), calls);
    if (!refusal.isEmpty()) {
        ShowError(settlementcalls::refusedBeforeRefunds(refusal));
        return false;
    }
    QList<settlementcalls::VisitKey> visits;
    for (int r : rows) {
        visits.append({rgrGrid->cell(r, col::LockerNo).trimmed(),
                       rgrGrid->cell(r, col::LockerSeq).trimmed()});
    }
    const settlementcalls::NetworkMoney before =
        settlementcalls::readNetworkMoney(screenDb(), workDate(), visits, QStringLiteral("D"));
    for (int r : rows) {
        if (!cashReceiptsCancelled(r)) {
            ShowInfo(kReceiptsRemain);
            return false;
        }
    }
    for (int r : rows)
        cancelCardApprovals(r, before);

    QString failure;
    {
        WaitCursor wait;
        failure = settlementcalls::commitCalls(screenDb(), calls);
    }
    if (failure.isEmpty())
        return true;
    const QStringList refunds = settlementcalls::refundsBetween(
        before,
        settlementcalls::readNetworkMoney(screenDb(), workDate(), visits, QStringLiteral("D")));
    if (!refunds.isEmpty()) {
        const QString bill =
            QStringLiteral("영업일자 %1, 정산번호 %2, 취소구분 %3\r\n에러내용: %4\r\n")
                .arg(workDate(), rgrGrid->cell(rows.value(0), col::PayNo).trimmed(), mode,
                     failure);
        WriteDailyLog(AppFolder.isEmpty() ? appFile(QString()) : AppFolder,
                      QStringLiteral("정산취소 저장 실패 (요금정산)"),
                      bill + refunds.join(QStringLiteral("\r\n")));
    }
    ShowError(settlementcalls::failedAfterRefunds(failure, refunds));
    Abort();
}

void TfrmHAI030::bbtPayCancelClick()
{
    beginHandler(bbtPayCancel);
    if (rgrGrid->rowCount() == 0)
        return;
    if (!ConfirmYesNo(kCancelQuestion))
        return;
    QList<int> rows;
    for (int r = 0; r < rgrGrid->rowCount(); ++r)
        rows << r;
    if (!cancelRows(rows, QStringLiteral("2")))
        return;
    // The unit is left as Cancel leaves it.
    releaseMarks();
    clearLists();
    SetSearchMode(true);
}

// --- Row panel -----------------------------------------------------------------------------

void TfrmHAI030::rgrGridDblClick()
{
    const int row = currentListRow();
    if (row < 0 || isSearchMode())
        return;
    const bool paid = rgrGrid->cell(row, col::PayYn).trimmed() == kYes;
    m_panelRow = row;
    m_panelDiscount = !paid;
    rgrGrid->setEnabled(false);
    bbtYesCancel->setEnabled(true);
    bbtNoCancel->setEnabled(true);
    panLockerNumber->setText(rgrGrid->cell(row, col::LockerNo).trimmed());
    panLockerSeq->setText(rgrGrid->cell(row, col::LockerSeq).trimmed());
    QPalette palette = panCancel->palette();
    if (m_panelDiscount) {
        lbl_DcCancelGubun->setText(QStringLiteral("카드할인"));
        Panel2->setText(QStringLiteral("카드할인을 적용하시겠습니까?"));
        bbtYesCancel->setText(QStringLiteral("할인적용"));
        bbtNoCancel->setText(QStringLiteral("적용취소"));
        palette.setColor(QPalette::Window, kDiscountPanel);
        palette.setColor(QPalette::WindowText, Qt::black);
        if (rgrGrid->cell(row, col::DcYn).trimmed() != kYes)
            bbtNoCancel->setEnabled(false);
        else
            bbtYesCancel->setEnabled(false);
    } else {
        lbl_DcCancelGubun->setText(QStringLiteral("정산취소"));
        Panel2->setText(QStringLiteral("락카번호 정산을 취소 하시겠습니까?"));
        bbtYesCancel->setText(QStringLiteral("YES"));
        bbtNoCancel->setText(QStringLiteral("NO"));
        palette.setColor(QPalette::Window, kCancelPanel);
        palette.setColor(QPalette::WindowText, Qt::white);
    }
    panCancel->setPalette(palette);
    panCancel->adjustSize();
    panCancel->resize(std::max(panCancel->width(), 340), panCancel->height());
    const QPoint centre = rgrGrid->mapTo(panMain, rgrGrid->rect().center());
    panCancel->move(centre - QPoint(panCancel->width() / 2, panCancel->height() / 2));
    panCancel->show();
    panCancel->raise();
    bbt_Close2->setEnabled(true);
}

void TfrmHAI030::hideRowPanel()
{
    panCancel->hide();
    rgrGrid->setEnabled(!isSearchMode());
    m_panelRow = -1;
}

// The card discount the visit's charges carry now (the negated sum of its discount rows, as
// the server posted them at the item's menu price); 0 when it has none.
qint64 TfrmHAI030::postedDiscount(int row)
{
    return -TextToInt64(screenDb().scalar(
        QStringLiteral("SELECT COALESCE(SUM(SALE_AMT), 0) FROM HA020MS WHERE SALE_DATE = "
                       ":SALE_DATE AND LOCKER_NO = :LOCKER_NO AND LOCKER_SEQ = :LOCKER_SEQ "
                       "AND MENU_CODE = :MENU_CODE"),
        {{QStringLiteral("SALE_DATE"), workDate()},
         {QStringLiteral("LOCKER_NO"), rgrGrid->cell(row, col::LockerNo).trimmed()},
         {QStringLiteral("LOCKER_SEQ"), rgrGrid->cell(row, col::LockerSeq).trimmed()},
         {QStringLiteral("MENU_CODE"), server::kCardDiscountMenu}}));
}

// PR_HAI030_08 in a transaction of its own. Returns the discount the call posted ("Y"),
// removed ("N") or recorded ("E"), as the server priced it; nothing when it failed (the
// cashier has been told).
std::optional<qint64> TfrmHAI030::cardDiscount(int row, const QString &mode)
{
    try {
        return db::inTransaction(screenDb(), [&] {
            const qint64 before = postedDiscount(row);
            callProc(QStringLiteral("PR_HAI030_08"),
                     {{QStringLiteral("ASALE_DATE"), workDate()},
                      {QStringLiteral("ALOCKER_NO"), rgrGrid->cell(row, col::LockerNo).trimmed()},
                      {QStringLiteral("ALOCKER_SEQ"), rgrGrid->cell(row, col::LockerSeq).trimmed()},
                      {QStringLiteral("ACARD_DC"), mode}});
            return mode == QLatin1String("N") ? before : postedDiscount(row);
        });
    } catch (const db::DbError &e) {
        ShowInfo(kDiscountFailed + QStringLiteral("\r\r") + e.text());
        return std::nullopt;
    }
}

void TfrmHAI030::bbtYesCancelClick()
{
    if (m_panelRow < 0)
        return;
    const int row = m_panelRow;
    const bool discount = m_panelDiscount;
    hideRowPanel();
    if (discount) {
        if (const std::optional<qint64> amount = cardDiscount(row, QStringLiteral("Y"))) {
            rgrGrid->setCell(row, col::DcYn, kYes);
            addToRow(row, -*amount);
        }
        return;
    }
    // Single-locker cancellation. A locker merged into another one's line is paid by that
    // line: cancelled alone it would be open again while the target still holds its money.
    const QString target = mergeTargetOf(row);
    if (!target.isEmpty()) {
        ShowInfo(kMergedInto.arg(rgrGrid->cell(row, col::LockerNo).trimmed(), target));
        return;
    }
    if (!cancelRows({row}, QStringLiteral("3")))
        return;
    rgrGrid->setCell(row, col::PayYn, kNo);
    if (rgrGrid->cell(row, col::DcYn).trimmed() == kYes) {
        rgrGrid->setCell(row, col::DcYn, QString());
        addToRow(row, postedDiscount(row));
    }
    // The lockers merged into this one are open again, with their own charges: the unit is
    // read again.
    searchUnit();
}

void TfrmHAI030::bbtNoCancelClick()
{
    if (m_panelRow < 0)
        return;
    const int row = m_panelRow;
    const bool discount = m_panelDiscount;
    hideRowPanel();
    if (!discount)
        return;
    if (const std::optional<qint64> amount = cardDiscount(row, QStringLiteral("N"))) {
        rgrGrid->setCell(row, col::DcYn, QString());
        addToRow(row, *amount);
    }
}

void TfrmHAI030::bbt_Close2Click()
{
    const int row = m_panelRow;
    hideRowPanel();
    if (row < 0)
        return;
    // A paid row whose rental shows the discount without its mark: the discount is recorded.
    // The discount is the item's menu price, as the server posts it.
    if (rgrGrid->cell(row, col::PayYn).trimmed() == kYes
        && rgrGrid->cell(row, col::DcYn).trimmed() != kYes
        && amountAt(row, 9) == -server::cardDiscountAmount(screenDb())) {
        if (cardDiscount(row, QStringLiteral("E")))
            rgrGrid->setCell(row, col::DcYn, kYes);
    }
}

// --- Remarks and cash receipts ---------------------------------------------------------------

void TfrmHAI030::bbt_RemarkSaveClick()
{
    beginHandler(bbt_RemarkSave);
    const QString time = wlbComeTime->text().remove(u':').trimmed();
    if (time.isEmpty())
        return;
    const QString course = wlbComeCourse->text().trimmed().startsWith(u'I')
                               ? QStringLiteral("IC")
                               : QStringLiteral("OC");
    SaveInTransaction(screenDb(), [&] {
        callProc(QStringLiteral("PR_HAI030_07"),
                 {{QStringLiteral("ASALE_DATE"), workDate()},
                  {QStringLiteral("AIO_GUBUN"), course},
                  {QStringLiteral("ACOME_TIME"), time},
                  {QStringLiteral("AREMARKS"), edt_Remaks->text().trimmed()}});
    });
}

void TfrmHAI030::bbtCashClick()
{
    beginHandler(bbtCash);
    const auto focusList = qScopeGuard([this] { rgrGrid->setFocus(); });
    const int row = currentListRow();
    if (row < 0)
        return;
    const QString locker = rgrGrid->cell(row, col::LockerNo).trimmed();
    const QString seq = rgrGrid->cell(row, col::LockerSeq).trimmed();
    TfrmHZH180 dialog(this);
    dialog.SetVisit(workDate(), locker, seq, rgrGrid->cell(row, col::ComeName).trimmed(),
                    wlbComeCourse->text(), wlbComeTime->text());
    execDialog(dialog);
}
