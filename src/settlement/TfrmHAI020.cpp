/*
 * Runs the prepaid settlement screen. A visit is picked by business date and locker number, then
 * Search lists either the visit's stored prepaid bill or the fresh charges of its settlement unit,
 * with unticked kinds zeroed. On fresh charges the cashier can merge every amount onto one row,
 * share the amounts out through the split dialog, and pay row by row through the payment dialog;
 * the dialog writes PAY_YN and PAY_NO back into the list and the screen prints receipts.
 * Cancellation dry-runs the server calls, cancels cash receipts and card approvals, then commits
 * the calls. m_prepaidShown and m_cancelOffered decide the button states, and m_inLockerExit keeps
 * a locker number set by code from starting the lookup again.
 */
#include "settlement/TfrmHAI020.h"

#include "cardgateway/CardGateway.h"
#include "common/CardServices.h"
#include "common/SettlementCalls.h"
#include "common/SharedQuery.h"
#include "common/LockerServices.h"
#include "common/widgets/CodeFillers.h"
#include "core/BusinessCodes.h"
#include "core/Globals.h"
#include "core/Procedures.h"
#include "core/Utils.h"
#include "framework/FormHelpers.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"
#include "frontdesk/CheckinDialogs.h"
#include "payments/TfrmHZH070.h"
#include "payments/TfrmHZH090.h"
#include "payments/TfrmHZH110.h"
#include "payments/TfrmHZH180.h"
#include "shell/MessageBoxes.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

namespace col = prepaid::col;
using settlement::bindAll;
using settlement::visitParams;

namespace {

// Search refuses when no kind box is ticked, since the list would hold only zero amounts.
const QString kNoKind = QStringLiteral("선불처리할 매출을 선택하십시요");
const QString kPaidRowInList = QStringLiteral("입금이 완료된 락카번호가 존재합니다");
const QString kRowPaid = QStringLiteral("입금이 완료된 락카번호 입니다");
const QString kCancelQuestion = QStringLiteral("정말 정산취소 하시겠습니까?");
const QString kInProgress = QStringLiteral("정산이 진행중입니다");
// "Y"/"N" are both the PAY_YN values of the list and the kind flags passed to the payment dialog
// and PR_HAI020_01.
const QString kYes = QStringLiteral("Y");
const QString kNo = QStringLiteral("N");
// The AEDITSTATUS value callProc adds to every cancellation procedure.
const QString kCancel = QStringLiteral("2");
const QString kReceiptsRemain =
    QStringLiteral("현금영수증 발행된 금액이 존재합니다. 다시 시도하세요");

// Ticked gives "Y", unticked "N".
QString yn(const QCheckBox *box)
{
    return box->isChecked() ? kYes : kNo;
}

// The list's columns. A text column keeps at most its width in characters.
QList<TRealColumn> listColumns()
{
    // Titles and widths are tied to the field names by position, so the order here must match
    // prepaid::col. fillList cuts every text to a column's maxLen, for example a locker number to
    // 3 characters. The hidden columns still carry the sequence, member and settlement numbers
    // that the dialogs and procedures read.
    const QStringList &f = prepaid::listFields();
    auto amount = [&](int i, const QString &title) {
        return TRealColumn(f.at(i), title, 80).right().numberFormat(QStringLiteral("#,##0"))
            .sumFooter().lock();
    };
    return {TRealColumn(f.at(col::LockerNo), QStringLiteral("락카번호"), 64).center().maxLen(3)
                .textFooter().lock(),
            TRealColumn(f.at(col::ComeName), QStringLiteral("내장객명"), 120).maxLen(30).lock(),
            amount(col::SaleTot, QStringLiteral("매출총액")),
            amount(col::PrepayTot, QStringLiteral("선불총액")).colored(QColor(), QColor(Qt::red)),
            amount(col::Entr, QStringLiteral("입장금액")),
            amount(col::Cart, QStringLiteral("카트금액")),
            amount(col::Rent, QStringLiteral("대여금액")),
            TRealColumn(f.at(col::PayYn), QStringLiteral("입금여부"), 60).center().maxLen(1)
                .lock(),
            TRealColumn(f.at(col::LockerSeq), QStringLiteral("락카순번"), 40).maxLen(1).hide(),
            TRealColumn(f.at(col::MemberNo), QStringLiteral("회원번호"), 80).maxLen(10).hide(),
            TRealColumn(f.at(col::PayNo), QStringLiteral("정산번호"), 80).maxLen(10).hide()};
}

} // namespace

TfrmHAI020::TfrmHAI020(QWidget *parent)
    : TfrmZZI010(QStringLiteral("frmHAI020"), parent)
    , lblWorkDate(MakeCaption(panSearch, QStringLiteral("영업일자"), QStringLiteral("lblWorkDate")))
    , mdtWorkDate(Named(new TMaskEdit(QStringLiteral("9999-99-99;0; "), panSearch),
                        QStringLiteral("mdtWorkDate")))
    , wlbYoil(MakeValueLabel(panSearch, QStringLiteral("wlbYoil"), 50))
    , lblLockerNo(MakeCaption(panSearch, QStringLiteral("락카번호"), QStringLiteral("lblLockerNo")))
    , edtLockerNo(MakeEdit(panSearch, QStringLiteral("edtLockerNo"), 3))
    , sbtLockNo(MakeSpeedButton(panSearch, QStringLiteral("sbtLockNo"), QStringLiteral("..."),
                                QStringLiteral("락카번호 찾기(F1)")))
    , wlbLockerSeq(MakeValueLabel(panSearch, QStringLiteral("wlbLockerSeq"), 30))
    , wlbComeName(MakeValueLabel(panSearch, QStringLiteral("wlbComeName"), 80))
    , wlbMemberNo(MakeValueLabel(panSearch, QStringLiteral("wlbMemberNo"), 80))
    , wlbComeCourse(MakeValueLabel(panSearch, QStringLiteral("wlbComeCourse"), 60))
    , wlbComeTime(MakeValueLabel(panSearch, QStringLiteral("wlbComeTime"), 50))
    , wlbEventNo(MakeValueLabel(panSearch, QStringLiteral("wlbEventNo"), 60))
    , wlbEventName(MakeValueLabel(panSearch, QStringLiteral("wlbEventName"), 100))
    , cboPayUnit(Named(new TCodeCombo(panSearch), QStringLiteral("cboPayUnit")))
    , ckbEntrAmt(Named(new QCheckBox(QStringLiteral("입장금액"), panSearch),
                       QStringLiteral("ckbEntrAmt")))
    , ckbCartAmt(Named(new QCheckBox(QStringLiteral("카트금액"), panSearch),
                       QStringLiteral("ckbCartAmt")))
    , ckbRentAmt(Named(new QCheckBox(QStringLiteral("대여금액"), panSearch),
                       QStringLiteral("ckbRentAmt")))
    , wlbPrePayInfo(MakeValueLabel(panSearch, QStringLiteral("wlbPrePayInfo"), 300))
    , rgrGrid(Named(new TRealGrid(panMain), QStringLiteral("rgrGrid")))
    , bbtHapsan(MakeButton(panButtons, QStringLiteral("bbtHapsan"), QStringLiteral("합산")))
    , bbt1aN(MakeButton(panButtons, QStringLiteral("bbt1aN"), QStringLiteral("1/N")))
    , bbtPayCancel(MakeButton(panButtons, QStringLiteral("bbtPayCancel"),
                              QStringLiteral("정산취소")))
    , bbtIpgum(MakeButton(panButtons, QStringLiteral("bbtIpgum"), QStringLiteral("입금처리")))
    , bbtBillPrint(MakeButton(panButtons, QStringLiteral("bbtBillPrint"),
                              QStringLiteral("영수증재발행")))
{
    setWindowTitle(QStringLiteral("선불정산"));
    buildSearchPanel();
    buildList();
    buildButtons();

    // Keeps the weekday label in step with whatever date is typed.
    connect(mdtWorkDate, &QLineEdit::textChanged, this, [this] { mdtWorkDateChange(); });
    // Every change of the locker number forgets the visit shown for the previous one.
    connect(edtLockerNo, &QLineEdit::textChanged, this, [this] { clearVisitLabels(); });
    // Starts on today's date; the explicit call below fills the weekday even if no change signal
    // reaches the handler.
    mdtWorkDate->setText(TodayYmd());
    mdtWorkDateChange();
    FillCodeCombo(cboPayUnit, QStringLiteral("H0004"));
    // The first pay unit is preselected; an empty code list leaves nothing selected, and Search
    // then lists nothing.
    cboPayUnit->setCurrentIndex(cboPayUnit->count() > 0 ? 0 : -1);
    // All three kinds start ticked, so a plain search prepays the whole charge.
    for (QCheckBox *box : {ckbEntrAmt, ckbCartAmt, ckbRentAmt})
        box->setChecked(true);

    ConnectClick(sbtLockNo, [this] { sbtLockNoClick(); });
    ConnectClick(bbtHapsan, [this] { bbtHapsanClick(); });
    ConnectClick(bbt1aN, [this] { bbt1aNClick(); });
    ConnectClick(bbtPayCancel, [this] { bbtPayCancelClick(); });
    ConnectClick(bbtIpgum, [this] { bbtIpgumClick(); });
    ConnectClick(bbtBillPrint, [this] { bbtBillPrintClick(); });
    // The screen opens in search mode, so leaving the locker field triggers the visit lookup.
    SetSearchMode(true);
}

TfrmHAI020::~TfrmHAI020()
{
    // Handlers are detached before the widgets go, so no late signal reaches a half-destroyed
    // screen.
    DetachHandlers(this);
}

void TfrmHAI020::buildSearchPanel()
{
    mdtWorkDate->setFixedWidth(90);
    wlbYoil->setAlignment(Qt::AlignCenter);
    edtLockerNo->setFixedWidth(50);
    cboPayUnit->setMinimumWidth(90);

    auto fields = new QWidget(panSearch);
    auto grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    int col = 0;
    // Places a widget at the running column and advances it by the span. Each row resets col, and
    // the third row starts at column 1 so the kind boxes sit under the unit combo.
    auto put = [&](int row, QWidget *w, int span = 1) {
        grid->addWidget(w, row, col, 1, span);
        col += span;
    };
    put(0, lblWorkDate);
    put(0, mdtWorkDate);
    put(0, wlbYoil);
    put(0, lblLockerNo);
    put(0, edtLockerNo);
    put(0, sbtLockNo);
    put(0, wlbLockerSeq);
    put(0, MakeCaption(fields, QStringLiteral("내장객명")));
    put(0, wlbComeName);
    put(0, MakeCaption(fields, QStringLiteral("회원번호")));
    put(0, wlbMemberNo);
    col = 0;
    put(1, MakeCaption(fields, QStringLiteral("정산단위")));
    put(1, cboPayUnit, 2);
    put(1, MakeCaption(fields, QStringLiteral("내장코스")));
    put(1, wlbComeCourse, 3);
    put(1, MakeCaption(fields, QStringLiteral("티업시간")));
    put(1, wlbComeTime);
    put(1, MakeCaption(fields, QStringLiteral("단체번호")));
    put(1, wlbEventNo);
    put(1, wlbEventName, 2);
    col = 1;
    auto kinds = new QWidget(fields);
    auto kl = new QHBoxLayout(kinds);
    kl->setContentsMargins(0, 0, 0, 0);
    for (QCheckBox *box : {ckbEntrAmt, ckbCartAmt, ckbRentAmt}) {
        box->setParent(kinds);
        kl->addWidget(box);
    }
    put(2, kinds, 4);
    put(2, wlbPrePayInfo, 8);
    // The empty stretching column past the last one keeps the fields packed to the left.
    grid->setColumnStretch(grid->columnCount(), 1);
    addSearchField(fields, 1);
    // Three rows of fields: the panel grows from the base's one row.
    const QMargins margins = panSearch->layout()->contentsMargins();
    // The panel height is the three rows' height plus the layout margins plus 4 pixels.
    panSearch->setFixedHeight(fields->sizeHint().height() + margins.top() + margins.bottom() + 4);

    // Enter from the date through the locker and the unit ends on Search; the kind boxes,
    // usually left as they are, follow it.
    QWidget::setTabOrder(mdtWorkDate, edtLockerNo);
    QWidget::setTabOrder(edtLockerNo, cboPayUnit);
    QWidget::setTabOrder(cboPayUnit, bbtSearch);
    QWidget::setTabOrder(bbtSearch, ckbEntrAmt);
    QWidget::setTabOrder(ckbEntrAmt, ckbCartAmt);
    QWidget::setTabOrder(ckbCartAmt, ckbRentAmt);
}

void TfrmHAI020::buildList()
{
    rgrGrid->setColumns(listColumns());
    // Amount columns sum into the footer, and the locker column's footer shows the label "Sum".
    rgrGrid->setFooterVisible(true);
    rgrGrid->setFooterText(col::LockerNo, QStringLiteral("Sum"));
    rgrGrid->setReadOnly(true);
    rgrGrid->setRowSelect(true);
    // Title clicks do not sort: operations address rows by index, and the split dialog's rows are
    // matched to the list by that same order.
    rgrGrid->setSortOnTitleClick(false);
    auto layout = new QVBoxLayout(panMain);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(rgrGrid, 1);
}

void TfrmHAI020::buildButtons()
{
    for (QPushButton *b : {bbtHapsan, bbt1aN, bbtPayCancel, bbtIpgum, bbtBillPrint})
        addButton(b, bbtSave);
    // The inherited Save carries the payment's caption but is kept out of sight: this screen
    // writes nothing through it.
    bbtSave->setText(QStringLiteral("입금처리(F2)"));
    bbtSave->hide();
}

// --- Search panel --------------------------------------------------------------------------

QString TfrmHAI020::workDate() const
{
    // The masked text with its separators; mdtWorkDateChange checks it with IsValidYmd before use.
    return mdtWorkDate->text();
}

QString TfrmHAI020::lockerNo() const
{
    return edtLockerNo->text().trimmed();
}

QString TfrmHAI020::lockerSeq() const
{
    // Empty until a visit has been shown for the current locker number; Search uses this to tell
    // whether a visit was picked.
    return wlbLockerSeq->text().trimmed();
}

QString TfrmHAI020::payUnit() const
{
    return cboPayUnit->value();
}

QString TfrmHAI020::entrYn() const
{
    return yn(ckbEntrAmt);
}

QString TfrmHAI020::cartYn() const
{
    return yn(ckbCartAmt);
}

QString TfrmHAI020::rentYn() const
{
    return yn(ckbRentAmt);
}

QString TfrmHAI020::prePayInfoText() const
{
    // Example: unit "A팀" with entry and cart ticked gives "정산단위: A팀", 10 spaces, "매출종류: ", then
    // "입장금액" and "카트금액", each followed by 5 spaces.
    QString text = QStringLiteral("정산단위: ") + cboPayUnit->currentText() + QString(10, u' ')
                   + QStringLiteral("매출종류: ");
    for (const QCheckBox *box : {ckbEntrAmt, ckbCartAmt, ckbRentAmt}) {
        if (box->isChecked())
            text += box->text() + QString(5, u' ');
    }
    return text;
}

void TfrmHAI020::refreshSummary()
{
    wlbPrePayInfo->setText(prePayInfoText());
}

void TfrmHAI020::mdtWorkDateChange()
{
    const QString date = workDate();
    // An incomplete or invalid date blanks the weekday instead of asking the server.
    wlbYoil->setText(IsValidYmd(date) ? ServerDayName(date) : QString());
}

void TfrmHAI020::clearVisitLabels()
{
    // Clearing the sequence label also makes Search refuse until a visit is picked again.
    for (QLabel *l : {wlbLockerSeq, wlbComeCourse, wlbComeTime, wlbComeName, wlbMemberNo,
                      wlbPrePayInfo})
        l->clear();
}

void TfrmHAI020::showVisit(const TLockerInfo &info)
{
    wlbLockerSeq->setText(info.LockerSeq);
    wlbComeCourse->setText(info.ComeCourseName);
    wlbComeTime->setText(info.ComeTimeText);
    wlbComeName->setText(info.ComeName);
    wlbMemberNo->setText(info.MemberNo);
}

void TfrmHAI020::edtExit(QWidget *field)
{
    // Only a non-empty locker number typed by the cashier in search mode starts the lookup.
    // m_inLockerExit is set while code writes the field, which keeps the lookup from running
    // twice.
    if (field == edtLockerNo && !lockerNo().isEmpty() && !m_inLockerExit && isSearchMode())
        RunHandler([this] { lockerEntered(); });
    TfrmZZI010::edtExit(field);
}

bool TfrmHAI020::edtKeyDown(QWidget *field, QKeyEvent *event)
{
    // F1 is always consumed in the locker field, even when the finder button is disabled.
    if (field == edtLockerNo && event->key() == Qt::Key_F1) {
        if (IsButtonUsable(sbtLockNo))
            sbtLockNo->click();
        return true;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter moves focus through date, locker and unit. Reaching Search clicks it, so the cashier
    // can search from the keyboard alone.
    if (enter && (field == mdtWorkDate || field == edtLockerNo || field == cboPayUnit)) {
        QWidget *next = FocusNext(field);
        if (next == bbtSearch && IsButtonUsable(bbtSearch))
            bbtSearch->click();
        return true;
    }
    return TfrmZZI010::edtKeyDown(field, event);
}

void TfrmHAI020::lockerEntered()
{
    m_inLockerExit = true;
    // The guard clears the flag on every return path, the early ones included.
    const auto done = qScopeGuard([this] { m_inLockerExit = false; });
    const QString date = workDate();
    const QString locker = lockerNo();
    // With fewer than two visits on that locker number the visit is loaded directly; with two or
    // more the cashier chooses one.
    if (CountLockerVisits(date, locker) < 2) {
        showVisit(LoadLockerInfo(date, locker));
        return;
    }
    TLockerInfo info;
    if (!SearchLockerVisit(date, locker, info)) {
        edtLockerNo->setFocus();
        return;
    }
    // The number goes in before showVisit: writing it fires textChanged, which clears the visit
    // labels. In the other order the labels just filled would be wiped.
    edtLockerNo->setText(info.LockerNo);
    showVisit(info);
    cboPayUnit->setFocus();
}

void TfrmHAI020::sbtLockNoClick()
{
    beginHandler(sbtLockNo);
    TLockerInfo info;
    // An empty locker number lets the finder list every visit of the date.
    if (!SearchLockerVisit(workDate(), QString(), info)) {
        edtLockerNo->setFocus();
        return;
    }
    // Set by hand around setText for the same reason as in lockerEntered: the write would
    // otherwise start the lookup and clear the labels.
    m_inLockerExit = true;
    edtLockerNo->setText(info.LockerNo);
    m_inLockerExit = false;
    showVisit(info);
    cboPayUnit->setFocus();
}

// --- Search, Cancel, Close -------------------------------------------------------------------

void TfrmHAI020::SetSearchMode(bool search)
{
    TfrmZZI010::SetSearchMode(search);
    // Button states are only applied on leaving search mode, once a list is shown.
    if (!search)
        applyButtonStates();
}

// A prepaid bill on the list is only cancelled or reprinted; open charges are merged, shared
// out and paid, and cancelled once a payment has been made.
void TfrmHAI020::applyButtonStates()
{
    // A stored bill shown disables merge, split and pay; Cancel follows m_cancelOffered, which a
    // stored bill or a new payment sets.
    for (QPushButton *b : {bbtHapsan, bbt1aN, bbtIpgum})
        b->setEnabled(!m_prepaidShown);
    bbtPayCancel->setEnabled(m_cancelOffered);
}

void TfrmHAI020::bbtSearchClick()
{
    TfrmZZI010::bbtSearchClick();
    // An empty sequence means the locker number was never resolved to a visit.
    if (lockerSeq().isEmpty()) {
        ShowInvalidInput(lblLockerNo, edtLockerNo);
        Abort();
    }
    if (!ckbEntrAmt->isChecked() && !ckbCartAmt->isChecked() && !ckbRentAmt->isChecked()) {
        ShowInfo(kNoKind);
        edtLockerNo->setFocus();
        Abort();
    }
    const QString date = workDate();
    const QString locker = lockerNo();
    const QString seq = lockerSeq();
    // A visit with a prepayment time has a stored bill. The unit and kind boxes are reset from it,
    // so a later cancellation passes the kinds that were actually paid to PR_HAI020_01.
    if (HasPrepayTime(date, locker, seq)) {
        // The bill as it was paid: its unit and its kinds.
        const TPrePayInfo info = LoadPrePayInfo(date, locker, seq);
        cboPayUnit->setValue(info.PayUnit);
        ckbEntrAmt->setChecked(info.PrepayEntr == kYes);
        ckbCartAmt->setChecked(info.PrepayCart == kYes);
        ckbRentAmt->setChecked(info.PrepayRent == kYes);
        m_prepaidShown = true;
        m_cancelOffered = true;
        fillList(prepaid::storedBillSql());
    } else {
        m_prepaidShown = false;
        m_cancelOffered = false;
        const QString unit = payUnit();
        // Only the codes "A", "B" and "C" produce a list; any other unit value leaves the rows
        // untouched.
        if (unit == QLatin1String("A") || unit == QLatin1String("B")
            || unit == QLatin1String("C")) {
            fillList(prepaid::chargeSql(settlement::unitOf(unit)));
            // Kinds are applied to fresh charges only; a stored bill already holds what was paid.
            applyKinds();
        }
    }
    rgrGrid->calcFooters();
    applyButtonStates();
    refreshSummary();
    rgrGrid->setFocus();
}

// Failures show nothing: a query that cannot be opened leaves the rows as they were, a read
// that stops early keeps the rows read so far.
void TfrmHAI020::fillList(const QString &sql)
{
    // The searched visit comes from the panel, not from the list, so the date, locker and sequence
    // bound here are those shown in the labels.
    db::Query q(screenDb());
    try {
        q.setSql(sql);
        bindAll(q, visitParams(workDate(), lockerNo(), lockerSeq()));
        q.open();
    } catch (const db::DbError &) {
        return;
    }
    // Rows are cleared only after the query opened, so a failing open keeps the previous list.
    rgrGrid->clearRows();
    try {
        while (q.next()) {
            QStringList values;
            for (int c = 0; c < col::Count; ++c) {
                // A missing field gives an empty cell, and each value is cut to its column's
                // maxLength.
                QString value = c < q.fieldCount() ? q.value(c) : QString();
                const int width = rgrGrid->column(c).maxLength;
                if (width > 0)
                    value = value.left(width);
                values << value;
            }
            rgrGrid->appendRow(values);
        }
        q.close();
    } catch (const db::DbError &) {
    }
    // Row states are reset after filling, so the loaded rows are not treated as edits.
    rgrGrid->resetRowStates();
    if (rgrGrid->rowCount() > 0)
        rgrGrid->setCurrentRow(0);
}

void TfrmHAI020::applyKinds()
{
    const QList<std::pair<const QCheckBox *, int>> kinds{
        {ckbEntrAmt, col::Entr}, {ckbCartAmt, col::Cart}, {ckbRentAmt, col::Rent}};
    // Example: ENTR 120000, CART 50000, RENT 30000 with cart unticked gives CART 0 and
    // PREPAY_TOT_AMT 150000. SALE_TOT_AMT keeps the full 200000.
    for (int r = 0; r < rgrGrid->rowCount(); ++r) {
        for (const auto &[box, c] : kinds) {
            if (!box->isChecked())
                setAmountAt(r, c, 0);
        }
        setAmountAt(r, col::PrepayTot,
                    amountAt(r, col::Entr) + amountAt(r, col::Cart) + amountAt(r, col::Rent));
    }
}

bool TfrmHAI020::anyRowPaid() const
{
    for (int r = 0; r < rgrGrid->rowCount(); ++r) {
        // Compares the trimmed PAY_YN cell with "Y"; anything else, an empty cell included, counts
        // as unpaid.
        if (cellAt(r, col::PayYn) == kYes)
            return true;
    }
    return false;
}

bool TfrmHAI020::paidAllOrNone() const
{
    int paid = 0;
    for (int r = 0; r < rgrGrid->rowCount(); ++r)
        paid += cellAt(r, col::PayYn) == kYes ? 1 : 0;
    // An empty list passes. Three rows with one paid fail, and Cancel and Close are then refused
    // until the rest are paid.
    return paid == 0 || paid == rgrGrid->rowCount();
}

void TfrmHAI020::bbtCancelClick()
{
    beginHandler(bbtCancel);
    if (!paidAllOrNone()) {
        ShowInfo(kInProgress);
        rgrGrid->setFocus();
        Abort();
    }
    rgrGrid->clearRows();
    rgrGrid->calcFooters();
    TfrmZZI010::bbtCancelClick();
}

bool TfrmHAI020::FormCloseQuery()
{
    if (!paidAllOrNone()) {
        ShowInfo(kInProgress);
        rgrGrid->setFocus();
        return false;
    }
    return TfrmZZI010::FormCloseQuery();
}

void TfrmHAI020::bbtSaveClick()
{
    // Out of sight and without an action (its key F2 is inert with it).
    beginHandler(bbtSave);
}

// --- The list --------------------------------------------------------------------------------

int TfrmHAI020::currentListRow() const
{
    const int row = rgrGrid->currentRow();
    // A current row outside the list, as on an empty list, gives -1, which the operations treat as
    // nothing to do.
    return row >= 0 && row < rgrGrid->rowCount() ? row : -1;
}

QString TfrmHAI020::cellAt(int row, int col) const
{
    return rgrGrid->cell(row, col).trimmed();
}

qint64 TfrmHAI020::amountAt(int row, int col) const
{
    // Reads the trimmed cell text as a 64-bit amount.
    return TextToInt64(cellAt(row, col));
}

void TfrmHAI020::setAmountAt(int row, int col, qint64 amount)
{
    // Amounts are written back as plain digits; the column's number format adds the separators.
    rgrGrid->setCell(row, col, QString::number(amount));
}

// --- Operations ------------------------------------------------------------------------------

bool TfrmHAI020::execDialog(QDialog &dialog)
{
    // The split dialog is run through RunSplitDialog; any other dialog runs modally and counts as
    // accepted only on Accepted.
    if (auto split = qobject_cast<TBillSplitDialog *>(&dialog))
        return RunSplitDialog(*split);
    return dialog.exec() == QDialog::Accepted;
}

std::unique_ptr<TfrmHZH090> TfrmHAI020::createPaymentDialog()
{
    return std::make_unique<TfrmHZH090>(this);
}

void TfrmHAI020::bbtHapsanClick()
{
    beginHandler(bbtHapsan);
    const auto focusList = qScopeGuard([this] { rgrGrid->setFocus(); });
    // Merging is refused once any row is paid, since paid amounts cannot move to another row.
    if (anyRowPaid()) {
        ShowInfo(kPaidRowInList);
        return;
    }
    const int current = currentListRow();
    if (current < 0)
        return;
    // Example: PREPAY_TOT_AMT 100, 200, 300 with row 1 current gives 0, 600, 0. Rows 0 and 2
    // become "Y" and Pay refuses them. Entry, cart and rental move the same way, and SALE_TOT_AMT
    // is left as it was.
    const int amounts[] = {col::PrepayTot, col::Entr, col::Cart, col::Rent};
    QHash<int, qint64> sums;
    for (int r = 0; r < rgrGrid->rowCount(); ++r) {
        for (int c : amounts)
            sums[c] += amountAt(r, c);
    }
    for (int r = 0; r < rgrGrid->rowCount(); ++r) {
        for (int c : amounts)
            setAmountAt(r, c, r == current ? sums.value(c) : 0);
        // Once other rows are marked paid, the list is partly paid until the current row is paid,
        // so Cancel and Close are refused in between.
        if (r != current)
            rgrGrid->setCell(r, col::PayYn, kYes);
    }
    rgrGrid->calcFooters();
}

void TfrmHAI020::bbt1aNClick()
{
    beginHandler(bbt1aN);
    const auto focusList = qScopeGuard([this] { rgrGrid->setFocus(); });
    if (anyRowPaid()) {
        ShowInfo(kPaidRowInList);
        return;
    }
    TfrmHZH070 dialog(this);
    // The dialog gets the rows in list order, and its results are written back by that same index.
    for (int r = 0; r < rgrGrid->rowCount(); ++r) {
        dialog.AddRow(cellAt(r, col::LockerNo), cellAt(r, col::ComeName), amountAt(r, col::Entr),
                      amountAt(r, col::Cart), amountAt(r, col::Rent));
    }
    dialog.CalcFooters();
    if (!execDialog(dialog))
        return;
    // Only rows both lists have are updated. A row shared down to zero is marked paid, because
    // there is nothing left to collect on it.
    for (int r = 0; r < rgrGrid->rowCount() && r < dialog.RowCount(); ++r) {
        const qint64 entr = dialog.Amount(r, TfrmHZH070::colEntrAmt);
        const qint64 cart = dialog.Amount(r, TfrmHZH070::colCartAmt);
        const qint64 rent = dialog.Amount(r, TfrmHZH070::colRentAmt);
        setAmountAt(r, col::Entr, entr);
        setAmountAt(r, col::Cart, cart);
        setAmountAt(r, col::Rent, rent);
        setAmountAt(r, col::PrepayTot, entr + cart + rent);
        if (entr + cart + rent == 0)
            rgrGrid->setCell(r, col::PayYn, kYes);
    }
    rgrGrid->calcFooters();
}

void TfrmHAI020::bbtIpgumClick()
{
    beginHandler(bbtIpgum);
    const auto focusList = qScopeGuard([this] { rgrGrid->setFocus(); });
    const int current = currentListRow();
    if (current < 0)
        return;
    // A row already paid, or marked paid by merging or sharing, cannot be paid again.
    if (cellAt(current, col::PayYn) == kYes) {
        ShowInfo(kRowPaid);
        return;
    }
    std::unique_ptr<TfrmHZH090> dialog = createPaymentDialog();
    dialog->SaleDate = workDate();
    dialog->LockerNo = cellAt(current, col::LockerNo);
    dialog->LockerSeq = cellAt(current, col::LockerSeq);
    dialog->MemberNo = cellAt(current, col::MemberNo);
    dialog->ComeName = cellAt(current, col::ComeName);
    // The payment dialog receives the ticked kinds and the unit, and the row's PREPAY_TOT_AMT as
    // the amount to collect.
    dialog->EntrYN = entrYn();
    dialog->CartYN = cartYn();
    dialog->RentYN = rentYn();
    dialog->PayUnit = payUnit();
    dialog->famIpgum->setPayTotAmt(amountAt(current, col::PrepayTot));
    if (!execDialog(*dialog))
        return;
    // The whole list goes to Save with the current row's index. Only PAY_YN and PAY_NO are copied
    // back, and Cancel is enabled since a payment now stands.
    TPaymentDialog::Rows rows = TPaymentDialog::RowsOfGrid(rgrGrid);
    // A failed save has shown its error; the list and the buttons stay as they are.
    if (!dialog->Save(rows, current))
        return;
    TPaymentDialog::WriteBack(rgrGrid, rows, {col::PayYn, col::PayNo});
    rgrGrid->calcFooters();
    m_cancelOffered = true;
    bbtPayCancel->setEnabled(true);
    printReceipts(current);
}

void TfrmHAI020::printReceipts(int row)
{
    // Receipts use the visit's course and tee time from the panel labels; the result is kept in
    // m_lastReceipts.
    m_lastReceipts = PrintPrepaidReceipts(workDate(), cellAt(row, col::ComeName),
                                          cellAt(row, col::PayNo), cellAt(row, col::LockerSeq),
                                          cellAt(row, col::LockerNo), wlbComeTime->text(),
                                          wlbComeCourse->text());
}

void TfrmHAI020::bbtBillPrintClick()
{
    beginHandler(bbtBillPrint);
    const int current = currentListRow();
    if (current < 0)
        return;
    // Reprints the current row's receipts from its stored settlement number.
    printReceipts(current);
}

void TfrmHAI020::callProc(const QString &name, const QHash<QString, QString> &params)
{
    QHash<QString, QString> all = params;
    // Every cancellation procedure receives AEDITSTATUS "2" on top of its own parameters.
    all.insert(QStringLiteral("AEDITSTATUS"), kCancel);
    common::callProcedure(screenDb(), name, all);
}

// The card cancellation dialog of a row's bill key, only when approvals stand on it (a bill
// whose cards are all cancelled already has nothing to list).
void TfrmHAI020::cancelCardApprovals(int row, const settlementcalls::NetworkMoney &money)
{
    const QString locker = cellAt(row, col::LockerNo);
    const QString seq = cellAt(row, col::LockerSeq);
    // The count comes from the snapshot taken before any refund, keyed by the prepaid card bill
    // number of locker and sequence.
    if (money.cardsOf(CardBillNo(locker, seq, QString(biz::kBillPrepaid))) <= 0)
        return;
    TfrmHZH110 dialog(this);
    dialog.SetBill(workDate(), locker, seq, QString(biz::kBillPrepaid),
                   cellAt(row, col::ComeName));
    // Approvals the cashier leaves standing do not stop the cancellation.
    execDialog(dialog);
}

// The cash receipts of a row's key: issued on the cash this cancellation takes back, they go
// with it. When some stand, the cash-receipt dialog opens on its cancellation page; true when
// none stands afterwards.
bool TfrmHAI020::cashReceiptsCancelled(int row)
{
    const QString date = workDate();
    const QString locker = cellAt(row, col::LockerNo);
    const QString seq = cellAt(row, col::LockerSeq);
    const QString upjang(biz::kFrontUpjang);
    const QString pos(biz::kFrontPos);
    // The receipts are keyed by locker number followed by sequence at the front business place and
    // POS.
    if (GetCashReceiptIssued(date, upjang, pos, locker + seq) <= 0)
        return true;
    TfrmHZH180 dialog(this);
    dialog.SetVisit(date, locker, seq, cellAt(row, col::ComeName), wlbComeCourse->text(),
                    wlbComeTime->text());
    dialog.PageControl->setCurrentWidget(dialog.tbs_Agree_Cancel);
    execDialog(dialog);
    // Counted again after the dialog, so receipts the cashier left standing are reported as
    // remaining.
    return GetCashReceiptIssued(date, upjang, pos, locker + seq) <= 0;
}

void TfrmHAI020::cancelCalls(int row)
{
    const QString date = workDate();
    const QString locker = cellAt(row, col::LockerNo);
    const QString seq = cellAt(row, col::LockerSeq);
    // The four calls run in order: the kind flags from the boxes, which a stored-bill search has
    // reset from the bill, then the settlement number, the visit, and the front card bill.
    const QHash<QString, QString> visit{{QStringLiteral("ASALE_DATE"), date},
                                        {QStringLiteral("ALOCKER_NO"), locker},
                                        {QStringLiteral("ALOCKER_SEQ"), seq}};
    QHash<QString, QString> kinds = visit;
    kinds.insert(QStringLiteral("APREPAY_ENTR_YN"), entrYn());
    kinds.insert(QStringLiteral("APREPAY_CART_YN"), cartYn());
    kinds.insert(QStringLiteral("APREPAY_RENT_YN"), rentYn());
    callProc(QStringLiteral("PR_HAI020_01"), kinds);
    callProc(QStringLiteral("PR_HAI020_02"),
             {{QStringLiteral("ASALE_DATE"), date},
              {QStringLiteral("APAY_NO"), cellAt(row, col::PayNo)}});
    callProc(QStringLiteral("PR_HAI020_03"), visit);
    callProc(QStringLiteral("PR_HZI010_04"),
             {{QStringLiteral("ASALE_DATE"), date},
              {QStringLiteral("AUPJANG_CODE"), QString(biz::kFrontUpjang)},
              {QStringLiteral("APOS_NO"), QString(biz::kFrontPos)},
              {QStringLiteral("ABILL_NO"), CardBillNo(locker, seq, QString(biz::kBillPrepaid))}});
}

// The whole prepaid settlement cancelled. Nothing goes to the network before the server has
// answered the very cancellation calls (a dry run, rolled back): a visit settled meanwhile or
// a closed day refunds nothing. Then the cash receipts and the card approvals are refunded and
// the calls run for real in one transaction; should that write still fail, the cashier and the
// daily log are told exactly which refunds went out, and the bill stays as it was (its card
// lines without their approvals, which the day's check reports).
void TfrmHAI020::bbtPayCancelClick()
{
    beginHandler(bbtPayCancel);
    if (rgrGrid->rowCount() == 0)
        return;
    if (!ConfirmYesNo(kCancelQuestion))
        return;
    // The same calls run twice: first inside the dry run, then for real in commitCalls.
    const auto calls = [&] {
        for (int r = 0; r < rgrGrid->rowCount(); ++r)
            cancelCalls(r);
    };
    // A non-empty refusal from the dry run stops everything before any receipt or card is touched.
    const QString refusal = settlementcalls::dryRun(screenDb(), calls);
    if (!refusal.isEmpty()) {
        ShowError(settlementcalls::refusedBeforeRefunds(refusal));
        return;
    }
    QList<settlementcalls::VisitKey> visits;
    for (int r = 0; r < rgrGrid->rowCount(); ++r)
        visits.append({cellAt(r, col::LockerNo), cellAt(r, col::LockerSeq)});
    const QString date = workDate();
    const QString suffix(biz::kBillPrepaid);
    // The snapshot taken before refunds gives both the rows that have card approvals and the
    // baseline refundsBetween compares against after a failure.
    const settlementcalls::NetworkMoney before =
        settlementcalls::readNetworkMoney(screenDb(), date, visits, suffix);
    // The first row whose cash receipts still stand stops the cancellation before any card refund
    // and before the write.
    for (int r = 0; r < rgrGrid->rowCount(); ++r) {
        if (!cashReceiptsCancelled(r)) {
            ShowInfo(kReceiptsRemain);
            return;
        }
    }
    // Card approvals are handled row by row; approvals left standing do not stop the write.
    for (int r = 0; r < rgrGrid->rowCount(); ++r)
        cancelCardApprovals(r, before);

    QString failure;
    {
        WaitCursor wait;
        failure = settlementcalls::commitCalls(screenDb(), calls);
    }
    if (!failure.isEmpty()) {
        // The refunds already gone out are the difference between the snapshot and a fresh read
        // taken after the failure.
        const QStringList refunds = settlementcalls::refundsBetween(
            before, settlementcalls::readNetworkMoney(screenDb(), date, visits, suffix));
        if (!refunds.isEmpty()) {
            // The log names the first row's settlement number, the prepaid number the rows share,
            // and falls back to the application file's folder when AppFolder is empty.
            const QString bill = QStringLiteral("영업일자 %1, 선불번호 %2\r\n에러내용: %3\r\n")
                                     .arg(date, cellAt(0, col::PayNo), failure);
            WriteDailyLog(AppFolder.isEmpty() ? appFile(QString()) : AppFolder,
                          QStringLiteral("정산취소 저장 실패 (선불정산)"),
                          bill + refunds.join(QStringLiteral("\r\n")));
        }
        ShowError(settlementcalls::failedAfterRefunds(failure, refunds));
        Abort();
    }
    // The prepaid bill is gone: no row is paid any more, whatever the list showed (a partly paid
    // list would otherwise keep Cancel refused over a bill that no longer exists).
    rgrGrid->clearRows();
    rgrGrid->calcFooters();
    TfrmZZI010::bbtCancelClick();
}
