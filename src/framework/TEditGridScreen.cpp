/*
 * The base of the screens that edit a query's rows directly in a grid. A search fills the grid
 * from qryQuery, numbers each row in a hidden RowID column and clears the change list. Each
 * posted, copied or deleted row is then recorded in m_changes under its RowID: state "1" changed,
 * "2" inserted, "3" deleted. Save posts the open row, then sends every entry through prcProc
 * inside one transaction, matching "A" + the upper-case field name to the procedure's parameters.
 * A search must come first, since it sets the field list and the parameter names that saving
 * relies on.
 */
#include "framework/TEditGridScreen.h"

#include "framework/FormHelpers.h"

#include "core/Globals.h"
#include "core/Money.h"
#include "shell/MessageBoxes.h"
#include "shell/TfrmZZD000.h"
#include "core/Utils.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"
#include "framework/controls/NumEdit.h"
#include "framework/controls/NumberFormat.h"
#include "framework/grid/RealGrid.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The name of the hidden column holding each row's id, which links a grid row to its entry in the
// change list; an empty or zero id means the row is not tracked yet.
const QString kRowId = QStringLiteral("RowID");

QFrame *makePanel(QWidget *parent, const QString &name)
{
    auto panel = new QFrame(parent);
    panel->setObjectName(name);
    return panel;
}

// True when an ancestor of `w` below `top` is a combo box, a spin box, or a scroll area other than
// a plain QScrollArea, such as the viewport of a memo or grid. Such widgets are inner parts of a
// control, so EnablePanel acts only on the control itself. `top` itself is never tested.
bool isPartOfControl(const QWidget *w, const QWidget *top)
{
    for (const QWidget *p = w->parentWidget(); p && p != top; p = p->parentWidget()) {
        if ((qobject_cast<const QAbstractScrollArea *>(p) && !qobject_cast<const QScrollArea *>(p))
            || qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p))
            return true;
    }
    return false;
}

// Window is set as well as Base so that labels and group boxes change colour too, and Button for
// combos, whose closed face uses it.
void setBackground(QWidget *w, const QColor &color)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::Base, color);
    palette.setColor(QPalette::Window, color);
    if (qobject_cast<QComboBox *>(w))
        palette.setColor(QPalette::Button, color);
    w->setPalette(palette);
}

} // namespace

TEditGridScreen::TEditGridScreen(Variant variant, const QString &name, QWidget *parent)
    : TfrmZZI010(name, parent)
    , panMaster(makePanel(panMain, QStringLiteral("panMaster")))
    , panGrid(makePanel(panMain, QStringLiteral("panGrid")))
    , rgrGrid(new TRealGrid(panGrid))
    , bbtAdd(MakeButton(panButtons, QStringLiteral("bbtAdd"), QStringLiteral("New(F4)")))
    , bbtDelete(MakeButton(panButtons, QStringLiteral("bbtDelete"), QStringLiteral("Delete(F9)")))
    , qryTemp(screenDb())
    , prcProc(screenDb())
    , m_variant(variant)
{
    bbtSave->setText(QStringLiteral("Save(F2)"));
    bbtCancel->setText(QStringLiteral("Cancel(F8)"));
    bbtClose->setText(QStringLiteral("Close(F12)"));
    registerQuery(&qryTemp);

    // The master panel takes no room, and the grid panel gets stretch 1, so the grid fills
    // panMain.
    panMaster->setFixedHeight(1);
    panMaster->hide();
    auto mainLayout = new QVBoxLayout(panMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    mainLayout->addWidget(panMaster);
    mainLayout->addWidget(panGrid, 1);
    auto gridLayout = new QHBoxLayout(panGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(rgrGrid);

    rgrGrid->setObjectName(QStringLiteral("rgrGrid"));
    rgrGrid->setRowSelect(false);
    rgrGrid->setInsertAllowed(true);
    rgrGrid->setDeleteAllowed(true);
    rgrGrid->setConfirmDelete(true);
    rgrGrid->setEnterMovesOn(true);
    rgrGrid->setColumnsSizable(true);
    rgrGrid->setSortOnTitleClick(false);

    addButton(bbtAdd, bbtSave);
    addButton(bbtDelete, bbtSave);
    // The button and its function key reach the same handler.
    ConnectClick(bbtAdd, [this] { bbtAddClick(); });
    ConnectClick(bbtDelete, [this] { bbtDeleteClick(); });
    addHotkey(Qt::Key_F4, QStringLiteral("신규"), [this] { bbtAddClick(); });
    addHotkey(Qt::Key_F9, QStringLiteral("삭제"), [this] { bbtDeleteClick(); });

    // Every grid event runs its handler through RunHandler, so an Abort or a database error inside
    // it ends there with its box. It never escapes into the grid's own code.
    connect(rgrGrid, &TRealGrid::afterPost, this,
            [this](int row) { RunHandler([&] { GridAfterPost(row); }); });
    // A handler that did not run to its end, whether aborted or failed, vetoes the deletion; a
    // handler that finished leaves `allow` as it set it.
    connect(rgrGrid, &TRealGrid::beforeDelete, this, [this](int row, bool *allow) {
        if (!RunHandler([&] { GridBeforeDelete(row, allow); }))
            *allow = false;
    });
    connect(rgrGrid, &TRealGrid::beforeInsert, this, [this](int row, bool *allow) {
        if (!RunHandler([&] { GridBeforeInsert(row, allow); }))
            *allow = false;
    });
    // Any cell edit marks the screen changed even before the row is posted, which the HZI020
    // cancel question checks.
    connect(rgrGrid, &TRealGrid::cellEdited, this, [this](int, int) { m_changed = true; });
    connect(rgrGrid, &TRealGrid::titleClicked, this,
            [this](int col) { RunHandler([&] { GridColumnTitleClick(col); }); });
    connect(rgrGrid, &TRealGrid::keyDown, this,
            [this](QKeyEvent *e) { RunHandler([&] { GridKeyDown(e); }); });
    connect(rgrGrid, &TRealGrid::keyUp, this,
            [this](QKeyEvent *e) { RunHandler([&] { GridKeyUp(e); }); });
    connect(rgrGrid, &TRealGrid::afterCalcFooters, this,
            [this] { RunHandler([this] { rgrGridAfterCalcFooters(); }); });
    // Only entering the grid is watched: it restores the window colour that EnablePanel may have
    // greyed.
    rgrGrid->installEventFilter(new FieldFocusWatcher(
        [this](QWidget *) { GridEnter(); }, nullptr, this));
    // Rows of the block being copied are painted in the selection colours.
    rgrGrid->setCellStyleHook([this](int row, int col, QColor &bg, QColor &fg) {
        if (inBlock(row, col)) {
            bg = QApplication::palette().color(QPalette::Highlight);
            fg = QApplication::palette().color(QPalette::HighlightedText);
        }
    });
    SetSearchMode(true);
}

void TEditGridScreen::showEvent(QShowEvent *event)
{
    if (!m_prepared) {
        // Done once, on the first show, after derived constructors have created their masked
        // edits; findChildren in this constructor would not find them, and connecting on each show
        // would duplicate the connections.
        m_prepared = true;
        // Masked edits with a weekday label ("wlb" + their name from the fourth character).
        for (TMaskEdit *edit : findChildren<TMaskEdit *>()) {
            connect(edit, &QLineEdit::textChanged, this,
                    [this, edit] { RunHandler([&] { edtChange(edit); }); });
        }
    }
    TfrmZZI010::showEvent(event);
}

// --- Rows and the change list

int TEditGridScreen::rowIdOf(int row) const
{
    // A row without an id, or with a non-numeric one, gives 0.
    return rgrGrid->cell(row, kRowId).toInt();
}

QString TEditGridScreen::entryState(int row) const
{
    // "2" only for rows the grid marks as inserted since its row states were last reset; every
    // other posted row is "1". Deletions set "3" themselves.
    return rgrGrid->rowState(row) == TRealGridModel::Inserted ? QStringLiteral("2")
                                                               : QStringLiteral("1");
}

TChangeEntry TEditGridScreen::makeEntry(int row) const
{
    // One value per query field in m_fields order, taken from the column of that name. When no
    // column has the name, the column at the same position is used if it exists, otherwise an
    // empty value. For example, field 1 "NAME" with no such column reads column 1.
    TChangeEntry entry;
    for (int i = 0; i < m_fields.size(); ++i) {
        int col = rgrGrid->columnIndex(m_fields.at(i));
        if (col < 0 && i < rgrGrid->columnCount())
            col = i;
        entry.values.append(col >= 0 ? rgrGrid->cell(row, col) : QString());
    }
    entry.state = entryState(row);
    entry.rowId = rowIdOf(row);
    return entry;
}

void TEditGridScreen::ensureRowIdColumn()
{
    // Adds the hidden, locked, right-aligned RowID column only once.
    if (rgrGrid->columnIndex(kRowId) < 0)
        rgrGrid->addColumn(TRealColumn(kRowId, kRowId, 40).hide().lock().right());
}

void TEditGridScreen::GridAfterPost(int row)
{
    // Ignores a row number outside the grid.
    if (row < 0 || row >= rgrGrid->rowCount())
        return;
    const int rowIdCol = rgrGrid->columnIndex(kRowId);
    // An untracked row whose every cell except RowID is empty is removed, so a new row left blank
    // never becomes an insert.
    if (rowIdOf(row) == 0) {
        bool empty = true;
        for (int c = 0; c < rgrGrid->columnCount() && empty; ++c)
            empty = c == rowIdCol || rgrGrid->cell(row, c).isEmpty();
        if (empty) {
            rgrGrid->removeRow(row);
            return;
        }
    }
    TChangeEntry entry = makeEntry(row);
    // Only a row with an id can already have an entry. A loaded row edited for the first time
    // keeps its id and is appended as a new entry.
    const int at = entry.rowId ? m_changes.indexOfRowId(entry.rowId) : -1;
    if (at >= 0) {
        m_changes.entries[at] = entry;
    } else {
        if (!entry.rowId) {
            // New rows number on from m_rowCounter, which a search sets to the row count: after 5
            // loaded rows the first new row gets 6.
            entry.rowId = ++m_rowCounter;
            ensureRowIdColumn();
            rgrGrid->setCell(row, kRowId, QString::number(entry.rowId));
        }
        m_changes.entries.append(entry);
    }
    m_changed = true;
}

// Never sets `allow`; it only records the deletion. A row with id 0 was never posted and has no
// entry to change.
void TEditGridScreen::GridBeforeDelete(int row, bool *allow)
{
    const int rowId = rowIdOf(row);
    if (!rowId)
        return;
    const int at = m_changes.indexOfRowId(rowId);
    if (rgrGrid->rowState(row) == TRealGridModel::Inserted) {
        // Added since the last search: nothing of it reaches the procedure.
        if (at >= 0)
            m_changes.entries.removeAt(at);
        return;
    }
    // Deleted rows are sent with their current cell values and state "3", replacing any change
    // entry the row already had.
    TChangeEntry entry = makeEntry(row);
    entry.state = QStringLiteral("3");
    if (at >= 0)
        m_changes.entries[at] = entry;
    else
        m_changes.entries.append(entry);
    m_changed = true;
}

// --- Search, save, cancel

void TEditGridScreen::bbtSearchClick()
{
    // Base behaviour runs first. With no SQL the error box is shown and the handler aborts;
    // WaitCursor's destructor still restores the cursor.
    TfrmZZI010::bbtSearchClick();
    WaitCursor wait;
    if (qryQuery.sql().trimmed().isEmpty()) {
        ShowError(QStringLiteral("qryQuery의 쿼리문이 없습니다."));
        Abort();
    }
    qryQuery.open();
    m_fields = qryQuery.fieldNames();
    m_changes.columns.clear();
    // Parameter names are "A" + the upper-case field name: field "emp_no" becomes "AEMP_NO".
    for (const QString &f : std::as_const(m_fields))
        m_changes.columns.append(QStringLiteral("A") + f.toUpper());
    m_changes.clear();
    clearBlock();
    rgrGrid->clearRows();
    if (rgrGrid->columnCount() > 0)
        ensureRowIdColumn();
    rgrGrid->fillAll(qryQuery);
    // ensureRowIdColumn adds nothing when the column exists, so this call only matters when the
    // grid had no columns before the fill.
    ensureRowIdColumn();
    const int rowIdCol = rgrGrid->columnIndex(kRowId);
    // Loaded rows are numbered 1 to n in their loaded order; the row states are then reset so that
    // neither the fill nor these ids count as edits.
    for (int r = 0; r < rgrGrid->rowCount(); ++r)
        rgrGrid->setCell(r, rowIdCol, QString::number(r + 1));
    rgrGrid->resetRowStates();
    m_rowCounter = rgrGrid->rowCount();
    qryQuery.close();
    rgrGrid->setFocus();
    if (rgrGrid->rowCount() == 0)
        SetStatusMessage(QStringLiteral("조회할 내용이 없습니다."));
    m_changed = false;
}

void TEditGridScreen::bbtSaveClick()
{
    TfrmZZI010::bbtSaveClick();
    // Posting first sends the row being edited through GridAfterPost, so it is in the list before
    // the empty check.
    rgrGrid->post();
    if (m_changes.isEmpty()) {
        ShowError(m_variant == HZI020 ? QStringLiteral("변경된 자료가 없습니다.")
                                      : QStringLiteral("변경된 데이타가 존재하지 않습니다."));
        Abort();
    }
    // Answering No leaves the grid and the list untouched.
    if (!AskYesNo(QStringLiteral("저장 하시겠습니까?")))
        return;
    if (dataModule() && !OpenConnection())
        Abort();
    // A database error here rolls back and aborts inside SaveInTransaction, so the status text and
    // reset below run only after a commit. With no afterCommit given, the false return cannot
    // occur.
    SaveInTransaction(screenDb(), [this] { SaveAll(); });
    SetStatusMessage(QStringLiteral("자료를 저장했습니다."));
    m_changed = false;
}

// The work done inside the save transaction: the main grid's list through prcProc.
void TEditGridScreen::SaveAll()
{
    SaveGridChanges(rgrGrid, m_changes, prcProc);
}

void TEditGridScreen::ExecuteSave()
{
    prcProc.exec();
    // Turns a failure the procedure reports into a DbError, so the transaction rolls back and the
    // save error box is shown.
    if (prcProc.failed())
        throw db::DbError(prcProc.errorText());
}

void TEditGridScreen::SaveGridChanges(TRealGrid *grid, TChangeList &changes,
                                      db::StoredProc &proc)
{
    // Entries are sent in list order. For each one the parameters are cleared, then set only for
    // the columns the procedure declares; a missing value is sent as an empty string.
    for (int i = 0; i < changes.count(); ++i) {
        const TChangeEntry &entry = changes.entries.at(i);
        try {
            proc.clearParams();
            for (int c = 0; c < changes.columns.size(); ++c) {
                if (proc.hasParam(changes.columns.at(c)))
                    proc.setParam(changes.columns.at(c), entry.values.value(c));
            }
            if (proc.hasParam(QStringLiteral("AU_EMP_NO")))
                proc.setParam(QStringLiteral("AU_EMP_NO"), EmpNo);
            if (proc.hasParam(QStringLiteral("AU_IP")))
                proc.setParam(QStringLiteral("AU_IP"), LocalIp);
            if (proc.hasParam(QStringLiteral("AEDITSTATUS"))) {
                // An empty or "0" state is sent as "2", the insert state.
                const QString state = entry.state.isEmpty() || entry.state == QLatin1String("0")
                                          ? QStringLiteral("2")
                                          : entry.state;
                proc.setParam(QStringLiteral("AEDITSTATUS"), state);
            }
            // Records which row is being saved while the procedure runs. The procedure is executed
            // only for the screen's own grid; for any other grid the parameters are filled and
            // nothing runs here.
            m_savingRowId = entry.rowId;
            if (grid == rgrGrid)
                ExecuteSave();
        } catch (const db::DbError &) {
            changes.entries.removeAt(i);
            throw;
        }
    }
    // Reached only when every entry has run; the row states and the list are cleared so that the
    // next save starts empty.
    grid->resetRowStates();
    changes.clear();
}

void TEditGridScreen::bbtCancelClick()
{
    beginHandler(bbtCancel);
    // Only HZI020 asks, and only when something changed or is waiting; No keeps everything.
    if (m_variant == HZI020 && (m_changed || !m_changes.isEmpty())
        && !AskYesNo(QStringLiteral("변경된 자료가 있습니다. 정말 취소하시겠습니까?")))
        return;
    TfrmZZI010::bbtCancelClick();
    rgrGrid->clearSortMarks();
    m_sortColumn = -1;
    // HZI020 clears and disables all of panMain, which empties the grid through EnablePanel;
    // ZZI080 empties the grid directly.
    if (m_variant == HZI020)
        EnablePanel(panMain, false, false, true);
    m_changes.clear();
    if (m_variant == ZZI080)
        rgrGrid->clearRows();
    clearBlock();
    // Ids start again from 1 for rows added before the next search.
    m_rowCounter = 0;
    m_changed = false;
}

void TEditGridScreen::bbtAddClick()
{
    beginHandler(bbtAdd);
    // Does nothing while the grid is hidden. Otherwise the open row is posted first, and
    // GridBeforeInsert, given the position the new row will take, can veto the insert.
    if (!rgrGrid->isVisibleTo(this))
        return;
    rgrGrid->setFocus();
    rgrGrid->post();
    bool allow = true;
    GridBeforeInsert(rgrGrid->rowCount(), &allow);
    if (!allow)
        return;
    const int row = rgrGrid->appendRow();
    int col = 0;
    // The cursor goes to the first visible column that is not read-only; when there is none,
    // column 0.
    while (col < rgrGrid->columnCount()
           && (!rgrGrid->isColumnVisible(col) || rgrGrid->column(col).readOnly))
        ++col;
    rgrGrid->setCurrentCell(row, col < rgrGrid->columnCount() ? col : 0);
}

void TEditGridScreen::bbtDeleteClick()
{
    beginHandler(bbtDelete);
    if (rgrGrid->rowCount() > 0 && rgrGrid->currentRow() >= 0
        && AskYesNo(QStringLiteral("현재 자료를 삭제하시겠습니까?")))
        rgrGrid->deleteRow(rgrGrid->currentRow());
}

// --- Panels, sorting, focus

void TEditGridScreen::EnablePanel(QWidget *panel, bool enabled, bool recolour, bool clear)
{
    if (!panel)
        return;
    // Qt's internal widgets and the inner parts of controls are skipped. Plain labels are never
    // enabled or disabled; numeric labels are.
    for (QWidget *w : panel->findChildren<QWidget *>()) {
        if (w->objectName().startsWith(QLatin1String("qt_")) || isPartOfControl(w, panel))
            continue;
        auto label = qobject_cast<QLabel *>(w);
        auto numLabel = qobject_cast<TNumLabel *>(w);
        const bool textLabel = label && !numLabel
                               && w->objectName().startsWith(QLatin1String("wlb"));
        if (!label || numLabel)
            w->setEnabled(enabled);
        if (clear) {
            // Numeric edits are tested first, so they are set to 0 even if they are also line
            // edits.
            if (auto num = qobject_cast<TNumEdit *>(w))
                num->setValue(0);
            else if (auto edit = qobject_cast<QLineEdit *>(w))
                edit->clear();
            else if (auto memo = qobject_cast<QPlainTextEdit *>(w))
                memo->clear();
            else if (auto memo = qobject_cast<QTextEdit *>(w))
                memo->clear();
            else if (auto radio = qobject_cast<QRadioButton *>(w)) {
                // An auto-exclusive radio button cannot be unchecked on its own, so exclusivity is
                // dropped for the uncheck and then restored.
                const bool exclusive = radio->autoExclusive();
                radio->setAutoExclusive(false);
                radio->setChecked(false);
                radio->setAutoExclusive(exclusive);
            } else if (auto check = qobject_cast<QCheckBox *>(w))
                check->setChecked(false);
            else if (numLabel)
                numLabel->setValue(0);
            else if (textLabel)
                label->clear();
            else if (auto grid = qobject_cast<TRealGrid *>(w))
                grid->clearRows();
            else if (auto combo = qobject_cast<QComboBox *>(w))
                combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
        }
        if (recolour) {
            // Grids get their cell colour. Input fields are window-coloured when enabled and
            // button-faced when disabled. Checkboxes and "wlb" value labels always get the button
            // face.
            const bool input = IsInputField(w) || numLabel || qobject_cast<TRealGrid *>(w)
                               || qobject_cast<QGroupBox *>(w);
            const bool face = qobject_cast<QCheckBox *>(w) || textLabel;
            if (auto grid = qobject_cast<TRealGrid *>(w)) {
                TRealColors colors = grid->colors();
                colors.cell = enabled ? FormColors::clWindow : FormColors::clBtnFace;
                grid->setColors(colors);
            } else if (input || face) {
                setBackground(w, enabled && input ? FormColors::clWindow : FormColors::clBtnFace);
            }
        }
    }
}

void TEditGridScreen::GridColumnTitleClick(int col)
{
    if (col < 0 || col >= rgrGrid->columnCount())
        return;
    // Clicking the sorted column again flips the order; any other column sorts ascending. For
    // example, clicking column 2 twice gives ascending then descending, and column 3 next gives
    // ascending.
    if (m_sortColumn == col)
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder
                                                        : Qt::AscendingOrder;
    else
        m_sortOrder = Qt::AscendingOrder;
    m_sortColumn = col;
    rgrGrid->clearSortMarks();
    rgrGrid->sortByColumn(col, m_sortOrder);
}

void TEditGridScreen::GridEnter()
{
    TRealColors colors = rgrGrid->colors();
    // The colour is set only when it differs.
    if (colors.cell != FormColors::clWindow) {
        colors.cell = FormColors::clWindow;
        rgrGrid->setColors(colors);
    }
}

void TEditGridScreen::ErrFocus(TRealGrid *grid, int column)
{
    // The column is moved only when one is given (-1 keeps the current one). The handler is always
    // aborted, so this never returns.
    if (grid) {
        if (column != -1)
            grid->setCurrentColumn(column);
        grid->setFocus();
    }
    Abort();
}

// --- Block copy with Ctrl

void TEditGridScreen::clearBlock()
{
    const bool had = m_anchorRow >= 0 || m_firstCol >= 0;
    m_anchorRow = m_firstCol = m_lastCol = m_targetRow = -1;
    // Repaints only when a block was marked, so the cell style hook stops highlighting it.
    if (had)
        rgrGrid->viewport()->update();
}

bool TEditGridScreen::inBlock(int row, int col) const
{
    // A block needs an anchor, a target and a first column; rows or columns above 255 are never in
    // it.
    if (m_anchorRow < 0 || m_targetRow < 0 || m_firstCol < 0 || row > 255 || col > 255)
        return false;
    const int lastCol = m_lastCol < 0 ? m_firstCol : m_lastCol;
    // The rectangle between the anchor and target rows and the first and last columns, in either
    // order. For example, anchor 2, target 5, first 3 and no last gives rows 2 to 5 of column 3.
    return row >= qMin(m_anchorRow, m_targetRow) && row <= qMax(m_anchorRow, m_targetRow)
           && col >= qMin(m_firstCol, lastCol) && col <= qMax(m_firstCol, lastCol);
}

void TEditGridScreen::GridKeyDown(QKeyEvent *event)
{
    // A plain Down clears the status text.
    if (event->key() == Qt::Key_Down)
        SetStatusMessage(QString());
    if (rgrGrid->rowCount() == 0 || !(event->modifiers() & Qt::ControlModifier))
        return;
    // Ctrl+Down with no anchor starts a one-column block at the current cell. Ctrl+Right with no
    // first column marks where the column range begins; its key-up sets the last column.
    if (event->key() == Qt::Key_Down && m_anchorRow < 0) {
        m_anchorRow = rgrGrid->currentRow();
        m_firstCol = m_lastCol = rgrGrid->currentColumn();
    } else if (event->key() == Qt::Key_Right && m_firstCol < 0) {
        m_anchorRow = rgrGrid->currentRow();
        m_firstCol = rgrGrid->currentColumn();
    }
}

void TEditGridScreen::GridKeyUp(QKeyEvent *event)
{
    // Releasing Ctrl ends the block.
    if (event->key() == Qt::Key_Control) {
        clearBlock();
        return;
    }
    if (rgrGrid->rowCount() == 0 || !(event->modifiers() & Qt::ControlModifier))
        return;
    if (event->key() == Qt::Key_Right) {
        m_lastCol = rgrGrid->currentColumn();
    } else if (event->key() == Qt::Key_Down && m_anchorRow >= 0 && m_firstCol >= 0) {
        m_targetRow = rgrGrid->currentRow();
        const int target = m_targetRow;
        if (target >= 0 && target != m_anchorRow && rowIdOf(target)) {
            const int lastCol = m_lastCol < 0 ? m_firstCol : m_lastCol;
            for (int c = qMin(m_firstCol, lastCol); c <= qMax(m_firstCol, lastCol); ++c) {
                if (!rgrGrid->column(c).readOnly && c != rgrGrid->columnIndex(kRowId))
                    rgrGrid->setCell(target, c, rgrGrid->cell(m_anchorRow, c));
            }
            // An inserted row stays inserted; any other row is marked changed, then posted into
            // the change list as an edit would be.
            if (rgrGrid->rowState(target) != TRealGridModel::Inserted)
                rgrGrid->setRowState(target, TRealGridModel::Changed);
            GridAfterPost(target);
            m_changed = true;
        }
        rgrGrid->viewport()->update();
    }
}

// --- Footers and fields

void TEditGridScreen::rgrGridAfterCalcFooters()
{
    // Nothing is shown while the footer is hidden.
    if (!rgrGrid->isFooterVisible())
        return;
    QList<int> visible = rgrGrid->visibleColumns();
    // ZZI080 leaves its last three visible columns alone and needs at least four visible columns.
    if (m_variant == ZZI080) {
        if (visible.size() < 4)
            return;
        visible = visible.mid(0, visible.size() - 3);
    }
    // With the grid's signals blocked, none of them, afterCalcFooters included, can run this
    // handler again while the texts are set.
    const QSignalBlocker block(rgrGrid);
    for (int col : std::as_const(visible)) {
        if (rgrGrid->column(col).footer == TRealColumn::SumFooter) {
            // Whole amounts exactly; a sum with decimals shows its whole part.
            const std::optional<qint64> amount = rgrGrid->footerAmount(col);
            // When the grid gives an exact amount it is formatted as money. Otherwise the sum is
            // truncated toward zero and formatted, so 1234.7 is shown from 1234.
            const QString text = amount ? money::format(*amount)
                                        : FormatNumber(std::trunc(rgrGrid->footerValue(col)),
                                                       QStringLiteral("#,##0"));
            rgrGrid->setFooterText(col, text);
        }
    }
}

void TEditGridScreen::edtEnter(QWidget *field)
{
    // Text-style inputs, read-only ones included, take the light yellow; other fields get the base
    // colouring.
    if (qobject_cast<QLineEdit *>(field) || qobject_cast<QComboBox *>(field)
        || qobject_cast<QPlainTextEdit *>(field) || qobject_cast<QTextEdit *>(field))
        SetFieldColor(field, FormColors::lightYellow);
    else
        TfrmZZI010::edtEnter(field);
}

void TEditGridScreen::edtExit(QWidget *field)
{
    // The same fields go back to the window colour on exit; others go to the base.
    if (qobject_cast<QLineEdit *>(field) || qobject_cast<QComboBox *>(field)
        || qobject_cast<QPlainTextEdit *>(field) || qobject_cast<QTextEdit *>(field))
        SetFieldColor(field, FormColors::clWindow);
    else
        TfrmZZI010::edtExit(field);
}

void TEditGridScreen::edtChange(QWidget *field)
{
    auto edit = qobject_cast<TMaskEdit *>(field);
    // Names of three characters or fewer have no suffix to match. The label is "wlb" + the name
    // from the fourth character: "edtWorkDate" pairs with "wlbWorkDate". No such label means
    // nothing happens.
    if (!edit || edit->objectName().size() <= 3)
        return;
    if (auto label = findChild<QLabel *>(QStringLiteral("wlb") + edit->objectName().mid(3)))
        label->setText(WeekdayName(edit->text()));
}

bool TEditGridScreen::edtKeyPress(QWidget *field, QKeyEvent *event)
{
    // Only masked edits are filtered. Editing and navigation keys, and keys with no printable
    // text, always pass.
    if (!qobject_cast<TMaskEdit *>(field))
        return false;
    const int key = event->key();
    if (key == Qt::Key_Backspace || key == Qt::Key_Tab || key == Qt::Key_Backtab
        || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
        return false;
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;   // cursor and function keys
    // Returning true consumes the key: typing "a" is dropped, while "5", "-" and "." pass.
    for (QChar ch : text) {
        if (!ch.isDigit() && ch != QLatin1Char('-') && ch != QLatin1Char('.'))
            return true;
    }
    return false;
}

bool TEditGridScreen::edtKeyDown(QWidget *field, QKeyEvent *event)
{
    // Enter and Return move the focus on as Tab does and are consumed; every other key goes
    // through the masked-edit filter.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        FocusNext(field);
        return true;
    }
    return edtKeyPress(field, event);
}
