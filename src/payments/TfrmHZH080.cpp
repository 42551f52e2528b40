/*
 * Runs the modal split dialogs. RunSplitDialog executes a TfrmZZH000 dialog; a hook set through
 * SetSplitDialogHook can drive the dialog once it opens, and the dialog is then rejected if still
 * open. TfrmHZH080 asks for a positive amount up to a given limit. TBillSplitDialog keeps an
 * amount grid: 1/N shares each chosen column over the rows that take part through
 * BillSplit::ShareOut, in the chosen unit. A double-click takes a cell's amount into a held state,
 * and the next double-click drops it into the same column. While an amount is held, 1/N and OK are
 * refused, so the column sums stay whole.
 */
#include "payments/TfrmHZH080.h"

#include "core/Money.h"
#include "framework/FormHelpers.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"
#include "payments/BillSplit.h"
#include "shell/MessageBoxes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimer>

namespace {

// These are the rounding units offered by the radio buttons. Each button's id in m_units is its
// index here.
const qint64 kUnits[] = {1, 10, 100, 1000};
const int kDefaultUnit = 2;   // 100
const QString kAmountFormat = QStringLiteral("0,");

// A function-local static, so the hook exists on first use from anywhere.
std::function<void(TfrmZZH000 *)> &splitHook()
{
    static std::function<void(TfrmZZH000 *)> hook;
    return hook;
}

} // namespace

// --- The modal run

bool RunSplitDialog(TfrmZZH000 &dialog)
{
    if (splitHook()) {
        // The hook is copied, so replacing it while the dialog runs does not affect this run.
        const std::function<void(TfrmZZH000 *)> hook = splitHook();
        QPointer<TfrmZZH000> guard(&dialog);
        // A zero-delay timer fires once exec() runs its event loop, so the hook sees the open
        // dialog. The QPointer stops both calls if the dialog is gone.
        QTimer::singleShot(0, &dialog, [guard, hook] {
            if (guard)
                hook(guard.data());
            // A hook that leaves the dialog open gets it rejected, so exec() returns and the run
            // counts as not accepted.
            if (guard && guard->isVisible())
                guard->done(QDialog::Rejected);
        });
    }
    return dialog.exec() == QDialog::Accepted;
}

void SetSplitDialogHook(std::function<void(TfrmZZH000 *)> hook)
{
    splitHook() = std::move(hook);
}

// --- TfrmHZH080

TfrmHZH080::TfrmHZH080(QWidget *parent)
    : TfrmZZH000(QStringLiteral("frmHZH080"), parent)
    , lblAssignAmt(MakeCaption(panMain, QStringLiteral("분할금액"), QStringLiteral("lblAssignAmt")))
    , wneAssignAmt(Named(new TNumEdit(panMain), QStringLiteral("wneAssignAmt")))
{
    setWindowTitle(QStringLiteral("지정금액분할"));
    bbtOK->setDefault(false);
    wneAssignAmt->setAllowNegative(false);
    wneAssignAmt->setMinimumWidth(140);

    auto layout = new QHBoxLayout(panMain);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addStretch(1);
    layout->addWidget(lblAssignAmt);
    layout->addWidget(wneAssignAmt);
    layout->addStretch(1);
}

void TfrmHZH080::SetAvailable(qint64 amount)
{
    // The limit also fills the field, so pressing OK right away takes the whole amount.
    m_available = amount;
    wneAssignAmt->setValue(amount);
}

qint64 TfrmHZH080::AssignAmt() const
{
    return wneAssignAmt->value();
}

void TfrmHZH080::bbtOKClick()
{
    beginHandler(bbtOK);
    const qint64 amount = AssignAmt();
    // Zero is refused as invalid input. Anything above m_available is refused with the limit; with
    // 30000 available, 35000 keeps the dialog open.
    if (amount <= 0) {
        ShowInvalidInput(lblAssignAmt, wneAssignAmt);
        return;
    }
    if (amount > m_available) {
        ShowInfo(QStringLiteral("분할금액은 %1원을 넘을 수 없습니다.")
                     .arg(money::format(m_available)));
        wneAssignAmt->setFocus();
        return;
    }
    TfrmZZH000::bbtOKClick();
}

void TfrmHZH080::showEvent(QShowEvent *event)
{
    TfrmZZH000::showEvent(event);
    // Focus and selection let the typed amount replace the prefilled one.
    wneAssignAmt->setFocus();
    wneAssignAmt->selectAll();
}

// --- TBillSplitDialog

const QString TBillSplitDialog::kHeldAmount = QStringLiteral("분할처리된 금액이 존재합니다");
const QString TBillSplitDialog::kOtherColumn =
    QStringLiteral("타매출 항목으로 금액을 이동할 수 없습니다");

TBillSplitDialog::TBillSplitDialog(const QString &name, const QList<int> &amountColumns,
                                   QWidget *parent)
    : TfrmZZH000(name, parent)
    , rgrGrid(Named(new TRealGrid(panMain), QStringLiteral("rgrGrid")))
    , rdgUnit(Named(new QGroupBox(QStringLiteral("1/N 단위"), panMain), QStringLiteral("rdgUnit")))
    , chkAssignAmtDev(Named(new QCheckBox(QStringLiteral("지정금액분할"), panMain),
                            QStringLiteral("chkAssignAmtDev")))
    , bbt1aNExec(MakeButton(panMain, QStringLiteral("bbt1aNExec"), QStringLiteral("1/N 실행"),
                            true))
    , m_amountColumns(amountColumns)
{
    setWindowTitle(QStringLiteral("1/N"));
    bbtOK->setDefault(false);

    rgrGrid->setColors(TRealColors::golf());
    rgrGrid->setReadOnly(true);
    rgrGrid->setSortOnTitleClick(false);
    rgrGrid->setColumnsMovable(false);
    rgrGrid->setEnterMovesOn(false);
    rgrGrid->setFooterVisible(true);

    // The button ids are 0 to 3, matching kUnits, so UnitIndex and Unit can index kUnits directly.
    m_units = new QButtonGroup(rdgUnit);
    auto unitLayout = new QHBoxLayout(rdgUnit);
    unitLayout->setContentsMargins(6, 2, 6, 2);
    for (int i = 0; i < 4; ++i) {
        const QString text = QString::number(kUnits[i]);
        auto radio = Named(new QRadioButton(text, rdgUnit), QStringLiteral("rdgUnit") + text);
        m_units->addButton(radio, i);
        unitLayout->addWidget(radio);
    }
    SetUnitIndex(kDefaultUnit);

    ConnectClick(bbt1aNExec, [this] { bbt1aNExecClick(); });
    connect(rgrGrid, &TRealGrid::cellDoubleClicked, this,
            [this](int, int) { RunHandler([this] { rgrGridDblClick(); }); });
}

QGroupBox *TBillSplitDialog::makeGroup(const QString &name, const QString &title,
                                       const QList<QWidget *> &widgets)
{
    auto group = Named(new QGroupBox(title, panMain), name);
    auto layout = new QHBoxLayout(group);
    layout->setContentsMargins(6, 2, 6, 2);
    for (QWidget *w : widgets) {
        w->setParent(group);
        layout->addWidget(w);
    }
    return group;
}

void TBillSplitDialog::showEvent(QShowEvent *event)
{
    TfrmZZH000::showEvent(event);
    // A host that filled the list without its sums still shows them.
    if (!m_footersDone)
        CalcFooters();
    rgrGrid->setFocus();
}

int TBillSplitDialog::AddRow(const QStringList &values)
{
    // Extra values are dropped and missing ones padded empty, so every row fills every column.
    QStringList row = values.mid(0, rgrGrid->columnCount());
    while (row.size() < rgrGrid->columnCount())
        row.append(QString());
    return rgrGrid->appendRow(row);
}

int TBillSplitDialog::RowCount() const
{
    return rgrGrid->rowCount();
}

QString TBillSplitDialog::Cell(int row, int col) const
{
    return rgrGrid->cell(row, col);
}

qint64 TBillSplitDialog::Amount(int row, int col) const
{
    // An empty or unparseable cell counts as 0.
    return money::parseRounded(rgrGrid->cell(row, col).trimmed()).value_or(0);
}

void TBillSplitDialog::setAmount(int row, int col, qint64 amount)
{
    rgrGrid->setCell(row, col, money::plain(amount));
}

void TBillSplitDialog::CalcFooters()
{
    // Marked done so that showEvent does not sum again.
    m_footersDone = true;
    rgrGrid->setFooterText(0, QStringLiteral("Sum"));
    for (int col : m_amountColumns) {
        qint64 sum = 0;
        for (int row = 0; row < RowCount(); ++row)
            sum = money::add(sum, Amount(row, col)).value_or(sum);
        rgrGrid->setFooterText(col, money::format(sum, kAmountFormat));
    }
}

qint64 TBillSplitDialog::FooterSum(int col) const
{
    // The sum is read back from the footer text, and text that does not parse gives 0.
    return money::parse(rgrGrid->footerText(col)).value_or(0);
}

int TBillSplitDialog::UnitIndex() const
{
    return m_units->checkedId();
}

void TBillSplitDialog::SetUnitIndex(int index)
{
    if (index >= 0 && index < 4) {
        m_units->button(index)->setChecked(true);
        return;
    }
    // An out-of-range index clears every button. Exclusivity is lifted meanwhile, because an
    // exclusive group will not uncheck its checked button.
    m_units->setExclusive(false);
    for (QAbstractButton *b : m_units->buttons())
        b->setChecked(false);
    m_units->setExclusive(true);
}

qint64 TBillSplitDialog::Unit() const
{
    const int index = UnitIndex();
    // With no button checked, the unit is 0.
    return index >= 0 && index < 4 ? kUnits[index] : 0;
}

// By default every row takes part in 1/N.
bool TBillSplitDialog::takesPart(int) const
{
    return true;
}

bool TBillSplitDialog::isTakeable(int col) const
{
    return m_amountColumns.contains(col);
}

bool TBillSplitDialog::asksAmount(int col) const
{
    return isTakeable(col);
}

// By default no row refuses a double-click.
bool TBillSplitDialog::refusesRow(int)
{
    return false;
}

void TBillSplitDialog::bbt1aNExecClick()
{
    beginHandler(bbt1aNExec);
    if (IsHolding()) {
        ShowInfo(kHeldAmount);
        return;
    }
    const QList<int> columns = splitColumns();
    // Nothing is ticked for sharing, so there is nothing to do.
    if (columns.isEmpty())
        return;
    QList<int> rows;
    for (int row = 0; row < RowCount(); ++row) {
        if (takesPart(row))
            rows.append(row);
    }

    // The sums follow whatever was shared, also when a column is refused.
    struct Footers
    {
        // The destructor recalculates the sums on every way out, including the return after a
        // refusal. Columns already shared then show their new sums.
        TBillSplitDialog *dialog;
        ~Footers() { dialog->CalcFooters(); }
    } footers{this};

    for (int col : columns) {
        QList<qint64> amounts;
        for (int row = 0; row < RowCount(); ++row)
            amounts.append(Amount(row, col));
        // Every row's amount is passed, with the indices of the rows taking part. ShareOut's
        // results are read back from amounts. Empty text means success, and any other text is a
        // refusal shown as it is.
        const QString refusal = BillSplit::ShareOut(amounts, rows, Unit());
        if (!refusal.isEmpty()) {
            ShowInfo(refusal);
            return;
        }
        // Only rows that take part and whose amount changed are written.
        for (int row : rows) {
            if (amounts.at(row) != Amount(row, col))
                setAmount(row, col, amounts.at(row));
        }
    }
}

void TBillSplitDialog::rgrGridDblClick()
{
    const int row = rgrGrid->currentRow();
    const int col = rgrGrid->currentColumn();
    if (row < 0 || col < 0)
        return;
    if (refusesRow(row))
        return;

    // While holding, the drop must go into the held column. The held amount is added to the
    // clicked cell, which may be the cell it came from.
    if (IsHolding()) {
        if (col != m_heldColumn) {
            ShowInfo(kOtherColumn);
            return;
        }
        setAmount(row, col, Amount(row, col) + m_heldAmount);
        release();
        return;
    }

    if (!isTakeable(col))
        return;
    const qint64 value = Amount(row, col);
    // A zero or negative cell has nothing to take.
    if (value <= 0)
        return;
    qint64 taken = value;
    // With the assign box ticked and the column asking, TfrmHZH080 limits the part to the cell's
    // value. Cancelling it leaves the cell untouched.
    if (chkAssignAmtDev->isChecked() && asksAmount(col)) {
        TfrmHZH080 ask(this);
        ask.SetAvailable(value);
        if (!RunSplitDialog(ask))
            return;
        taken = ask.AssignAmt();
    }
    // For example, a cell of 30000 with 10000 asked for is left at 20000, and 10000 is held.
    setAmount(row, col, value - taken);
    hold(col, taken);
}

void TBillSplitDialog::hold(int col, qint64 amount)
{
    m_heldColumn = col;
    m_heldAmount = amount;
    // The cursor is set on both the grid and its viewport, since the viewport covers the cells.
    rgrGrid->setCursor(Qt::DragMoveCursor);
    rgrGrid->viewport()->setCursor(Qt::DragMoveCursor);
}

void TBillSplitDialog::release()
{
    m_heldColumn = -1;
    m_heldAmount = 0;
    rgrGrid->unsetCursor();
    rgrGrid->viewport()->unsetCursor();
}

void TBillSplitDialog::bbtOKClick()
{
    beginHandler(bbtOK);
    if (IsHolding()) {
        ShowInfo(kHeldAmount);
        return;
    }
    TfrmZZH000::bbtOKClick();
}
