/*
 * A master-detail input screen: a read-only list on the left, and entry fields on the right bound
 * to list columns by title through a dynamic property. Loading fills the list and marks each
 * loaded row "Y" in a hidden TEMP column. Editing a field writes into the current row's cell and
 * sets m_changed, and leaving the row logs it as changed ("1"). Deletions log "3" at once, and
 * unmarked rows are logged as new ("2") at save time, when SaveChanges sends every logged entry
 * through prcSaveData before the list is reloaded. m_loading silences the change and row handlers
 * while the code itself moves data.
 */
#include "framework/TfrmHZI000.h"

#include "framework/FormHelpers.h"

#include "core/Globals.h"
#include "shell/MessageBoxes.h"
#include "framework/TfrmHZH999.h"
#include "shell/TfrmZZD000.h"
#include "core/Utils.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Dynamic property holding the grid column title a field is bound to; an empty hint means the
// field is unbound.
const char *const kHint = "hint";
// Hidden marker column: "Y" on rows that came from the query, empty on rows added on the screen.
const QString kTemp = QStringLiteral("TEMP");

QFrame *makePanel(QWidget *parent, const QString &name)
{
    auto panel = new QFrame(parent);
    panel->setObjectName(name);
    return panel;
}

// Only these widget kinds can be bound; boundFields ignores any other widget carrying a hint.
bool isBindable(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w)
           || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const TCodeCombo *>(w)
           || qobject_cast<const QLabel *>(w);
}

} // namespace

TfrmHZI000::TfrmHZI000(const QString &name, QWidget *parent)
    : TfrmZZI010(name, parent)
    , panHead(makePanel(panMain, QStringLiteral("panHead")))
    , panSubMain(makePanel(panMain, QStringLiteral("panSubMain")))
    , panGrid(makePanel(panSubMain, QStringLiteral("panGrid")))
    , panBody(makePanel(panSubMain, QStringLiteral("panBody")))
    , rgrGrid(new TRealGrid(panGrid))
    , sbtFirst(MakeSpeedButton(panButtons, QStringLiteral("sbtFirst"), QStringLiteral("|◀"),
                               QStringLiteral("처음 자료")))
    , sbtPrior(MakeSpeedButton(panButtons, QStringLiteral("sbtPrior"), QStringLiteral("◀"),
                               QStringLiteral("앞 자료")))
    , sbtNext(MakeSpeedButton(panButtons, QStringLiteral("sbtNext"), QStringLiteral("▶"),
                              QStringLiteral("다음 자료")))
    , sbtLast(MakeSpeedButton(panButtons, QStringLiteral("sbtLast"), QStringLiteral("▶|"),
                              QStringLiteral("마지막 자료")))
    , bbtAdd(MakeButton(panButtons, QStringLiteral("bbtAdd"), QStringLiteral("신규(F4)")))
    , bbtDelete(MakeButton(panButtons, QStringLiteral("bbtDelete"), QStringLiteral("삭제(F9)")))
    , prcSaveData(screenDb())
{
    // panMain: hidden panHead over panSubMain (the list, and the entry fields at the right).
    panHead->setFixedHeight(4);
    panHead->hide();
    auto mainLayout = new QVBoxLayout(panMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    mainLayout->addWidget(panHead);
    mainLayout->addWidget(panSubMain, 1);
    auto subLayout = new QHBoxLayout(panSubMain);
    subLayout->setContentsMargins(0, 0, 0, 0);
    subLayout->setSpacing(0);
    subLayout->addWidget(panGrid, 1);
    subLayout->addWidget(panBody);
    // The entry panel keeps a fixed width of 514 pixels, and the grid takes the rest.
    panBody->setFixedWidth(514);
    auto gridLayout = new QHBoxLayout(panGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(rgrGrid);

    rgrGrid->setObjectName(QStringLiteral("rgrGrid"));
    // The list itself is never edited; values change through the panBody fields and reach the
    // cells by StoreFieldValue.
    rgrGrid->setReadOnly(true);
    rgrGrid->setRowSelect(true);
    rgrGrid->setColors(TRealColors::golf());

    for (QToolButton *b : {sbtFirst, sbtPrior, sbtNext, sbtLast})
        addLeftButton(b);
    addButton(bbtAdd, bbtSave);
    addButton(bbtDelete, bbtSave);
    ConnectClick(sbtFirst, [this] { sbtFirstClick(); });
    ConnectClick(sbtPrior, [this] { sbtPriorClick(); });
    ConnectClick(sbtNext, [this] { sbtNextClick(); });
    ConnectClick(sbtLast, [this] { sbtLastClick(); });
    ConnectClick(bbtAdd, [this] { bbtAddClick(); });
    ConnectClick(bbtDelete, [this] { bbtDeleteClick(); });
    addHotkey(Qt::Key_F4, QStringLiteral("신규"), [this] { bbtAddClick(); });
    addHotkey(Qt::Key_F9, QStringLiteral("삭제"), [this] { bbtDeleteClick(); });
    addHotkey(QKeySequence(Qt::CTRL | Qt::Key_F2), QStringLiteral("변경자료"),
              [this] { showChangeList(); });

    // While loading or reselecting, *allow is left untouched. Otherwise may starts false, so the
    // row is kept unless CanLeaveRow returns true.
    connect(rgrGrid, &TRealGrid::rowExiting, this, [this](int row, bool *allow) {
        if (m_loading || m_reselecting)
            return;
        bool may = false;
        RunHandler([&] { may = CanLeaveRow(row); });
        *allow = may;
    });
    connect(rgrGrid, &TRealGrid::rowExit, this,
            [this](int row) { RunHandler([&] { onRowExit(row); }); });
    connect(rgrGrid, &TRealGrid::rowEnter, this,
            [this](int row) { RunHandler([&] { onRowEnter(row); }); });
    SetSearchMode(true);
}

// --- Binding

void TfrmHZI000::bindField(QWidget *field, const QString &columnTitle)
{
    // Binding is by column title, not field name: ShowCurrentRow, StoreFieldValue and
    // boundFields(col) look the column up by this text.
    field->setProperty(kHint, columnTitle);
}

void TfrmHZI000::setKeyColumn(const QString &field, bool key)
{
    // Stored upper-cased, so isKeyColumn matches field names case-insensitively.
    if (key)
        m_keyColumns.insert(field.toUpper());
    else
        m_keyColumns.remove(field.toUpper());
}

bool TfrmHZI000::isKeyColumn(int col) const
{
    return col >= 0 && col < rgrGrid->columnCount()
           && m_keyColumns.contains(rgrGrid->fieldName(col).toUpper());
}

QList<QWidget *> TfrmHZI000::boundFields() const
{
    QList<QWidget *> out;
    // Searches panBody recursively and nowhere else, so fields placed outside it can never be
    // bound.
    for (QWidget *w : panBody->findChildren<QWidget *>()) {
        if (isBindable(w) && !w->property(kHint).toString().isEmpty())
            out.append(w);
    }
    return out;
}

QList<QWidget *> TfrmHZI000::boundFields(int col) const
{
    QList<QWidget *> out;
    const QString title = rgrGrid->columnTitle(col);
    for (QWidget *w : boundFields()) {
        if (w->property(kHint).toString() == title)
            out.append(w);
    }
    return out;
}

// Returns the first column whose title equals the field's hint, or -1 when none does.
static int columnOfHint(const TRealGrid *grid, const QWidget *field)
{
    const QString hint = field->property(kHint).toString();
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->columnTitle(c) == hint)
            return c;
    }
    return -1;
}

void TfrmHZI000::prepareFields()
{
    // m_bound makes the setup idempotent: each field is set up only once, even though showEvent
    // and LoadList both call here.
    for (QWidget *w : boundFields()) {
        if (m_bound.contains(w))
            continue;
        m_bound.append(w);
        if (IsInputField(w))
            attachField(w);
        auto changed = [this, w] { RunHandler([&] { edtChange(w); }); };
        // The else-if chain stops at the first matching type, so a field gets at most one change
        // connection; plain labels get none.
        if (auto combo = qobject_cast<TCodeCombo *>(w))
            connect(combo, &QComboBox::currentIndexChanged, this, changed);
        else if (auto num = qobject_cast<TNumEdit *>(w))
            connect(num, &TNumEdit::valueChanged, this, changed);
        else if (auto edit = qobject_cast<QLineEdit *>(w))
            connect(edit, &QLineEdit::textChanged, this, changed);
        else if (auto memo = qobject_cast<QPlainTextEdit *>(w))
            connect(memo, &QPlainTextEdit::textChanged, this, changed);
        else if (auto memo = qobject_cast<QTextEdit *>(w))
            connect(memo, &QTextEdit::textChanged, this, changed);
    }
    // The work-date setup below runs only on the first call.
    if (m_prepared)
        return;
    m_prepared = true;
    if (auto date = findChild<TMaskEdit *>(QStringLiteral("mdtWorkDate"))) {
        connect(date, &QLineEdit::textChanged, this,
                [this] { RunHandler([this] { mdtWorkDateChange(); }); });
        // Today's date is stored and the day-name label filled right here by the direct call.
        date->setText(TodayYmd());
        m_workDate = TodayYmd();
        mdtWorkDateChange();
    }
}

void TfrmHZI000::showEvent(QShowEvent *event)
{
    prepareFields();
    TfrmZZI010::showEvent(event);
}

void TfrmHZI000::mdtWorkDateChange()
{
    auto date = findChild<TMaskEdit *>(QStringLiteral("mdtWorkDate"));
    if (!date)
        return;
    m_workDate = date->text();
    if (auto label = findChild<QLabel *>(QStringLiteral("wlbYoil")))
        label->setText(IsValidYmd(m_workDate) ? DayNameOf(m_workDate) : QString());
}

void TfrmHZI000::ensureTempColumn()
{
    // Added only when absent, so repeated loads never duplicate it; it is hidden, 10 wide and
    // holds one character.
    if (rgrGrid->columnIndex(kTemp) < 0)
        rgrGrid->addColumn(TRealColumn(kTemp, kTemp, 10).hide().maxLen(1));
}

// --- Load

int TfrmHZI000::columnOfField(int fieldIndex) const
{
    // A field maps to the column with its name, or failing that to the column at the same
    // position. Example: field index 2 with no column of that name, in a 5-column grid, gives
    // column 2; index 6 gives -1.
    const int byName = rgrGrid->columnIndex(m_fields.value(fieldIndex));
    if (byName >= 0)
        return byName;
    return fieldIndex < rgrGrid->columnCount() ? fieldIndex : -1;
}

bool TfrmHZI000::LoadList()
{
    prepareFields();
    // Empty SQL still runs the load: the list is emptied and the change list gets only the
    // EDITSTATUS column.
    const bool hasSql = !qryQuery.sql().trimmed().isEmpty();
    if (hasSql) {
        // An unbound parameter stops the load before the query opens, and the first one is named
        // in the status bar.
        const QStringList missing = qryQuery.unboundParams();
        if (!missing.isEmpty()) {
            SetStatusMessage(missing.first() + QStringLiteral(" 파라미터가 없습니다."));
            return false;
        }
    }
    WaitCursor wait;
    const bool wasLoading = m_loading;
    m_loading = true;
    // Restores the previous flag on every exit, a thrown error included, so a load nested in
    // another keeps the outer m_loading.
    auto restore = qScopeGuard([&] { m_loading = wasLoading; });
    try {
        if (hasSql)
            qryQuery.open();
        SetStatusMessage(QStringLiteral("자료를 불러오고 있습니다. 잠시 기다리십시오."));
        m_fields = hasSql ? qryQuery.fieldNames() : QStringList();
        // Change-list columns are the query fields plus EDITSTATUS, matching entryValues plus the
        // appended state. Example: fields CODE, NAME give columns CODE, NAME, EDITSTATUS and
        // parameters ACODE, ANAME, AEDITSTATUS.
        m_changes.columns = m_fields;
        m_changes.columns.append(QStringLiteral("EDITSTATUS"));
        rgrGrid->clearRows();
        // The second call covers a grid that had no columns before fillAll; ensureTempColumn adds
        // the column only when it is missing.
        if (rgrGrid->columnCount() > 0)
            ensureTempColumn();
        if (hasSql)
            rgrGrid->fillAll(qryQuery);
        ensureTempColumn();
        const int temp = rgrGrid->columnIndex(kTemp);
        // Every loaded row is marked, which is what lets logRow record it later as changed or
        // deleted.
        for (int r = 0; r < rgrGrid->rowCount(); ++r)
            rgrGrid->setCell(r, temp, QStringLiteral("Y"));
        rgrGrid->resetRowStates();
        rgrGrid->setActive(true);
        if (rgrGrid->rowCount() > 0)
            rgrGrid->setCurrentRow(0);
    } catch (...) {
        // On failure the query and status bar are reset and the error passes on; the change list
        // and m_changed keep their values.
        qryQuery.close();
        SetStatusMessage(QString());
        throw;
    }
    // Logged changes are discarded only after a successful load.
    m_changes.clear();
    m_changed = false;
    qryQuery.close();
    SetStatusMessage(QString());
    return true;
}

// --- Rows

QStringList TfrmHZI000::entryValues(int row) const
{
    QStringList values;
    // One value per query field, in query order, so indexes line up with m_changes.columns; a
    // field with no column gives an empty string.
    for (int i = 0; i < m_fields.size(); ++i) {
        const int col = columnOfField(i);
        values.append(col >= 0 ? rgrGrid->cell(row, col) : QString());
    }
    return values;
}

void TfrmHZI000::logRow(const QString &state, int row)
{
    // An empty grid or an out-of-range row logs nothing.
    if (rgrGrid->rowCount() == 0 || row < 0 || row >= rgrGrid->rowCount())
        return;
    // Unmarked rows, added on the screen, are never logged as changed or deleted; SaveChanges logs
    // them as new instead. Example: deleting a row just added logs nothing, so nothing is sent for
    // it.
    if (state != QLatin1String("2") && rgrGrid->cell(row, kTemp) != QLatin1String("Y"))
        return;
    TChangeEntry entry;
    entry.values = entryValues(row);
    // The state goes both into the values, as the EDITSTATUS column, and into entry.state.
    entry.values.append(state);
    entry.state = state;
    m_changes.entries.append(entry);
}

// Logs the row as changed only when a field was edited since the last store. The flag is cleared
// first, so one round of edits gives one entry, and leaving the same row again after more edits
// appends another.
void TfrmHZI000::storeCurrentRow(int row)
{
    if (!m_changed)
        return;
    m_changed = false;
    logRow(QStringLiteral("1"), row);
}

void TfrmHZI000::onRowExit(int row)
{
    if (m_loading)
        return;
    storeCurrentRow(row);
}

void TfrmHZI000::onRowEnter(int row)
{
    if (m_loading)
        return;
    // Key fields are editable only on the row just created by bbtAddClick; the flag lasts for this
    // one row enter.
    enableKeyFields(m_newRow);
    m_newRow = false;
    ShowCurrentRow();
    if (isVisible())
        FocusNext(rgrGrid);
}

// Returns true, so no row change is refused here.
bool TfrmHZI000::CanLeaveRow(int)
{
    return true;
}

void TfrmHZI000::enableKeyFields(bool enabled)
{
    for (int c = 0; c < rgrGrid->columnCount(); ++c) {
        if (!isKeyColumn(c))
            continue;
        for (QWidget *w : boundFields(c))
            w->setEnabled(enabled);
    }
}

void TfrmHZI000::ShowCurrentRow()
{
    // m_loading stays set while widgets are filled, so their change signals do not reach edtChange
    // and mark the row as edited.
    const bool wasLoading = m_loading;
    m_loading = true;
    auto restore = qScopeGuard([&] { m_loading = wasLoading; });
    const int row = rgrGrid->currentRow();
    if (row < 0 || row >= rgrGrid->rowCount())
        return;
    for (int c = 0; c < rgrGrid->columnCount(); ++c) {
        const QList<QWidget *> fields = boundFields(c);
        if (fields.isEmpty())
            continue;
        const QString text = rgrGrid->cell(row, c);
        for (QWidget *w : fields) {
            if (auto num = qobject_cast<TNumEdit *>(w)) {
                // An empty numeric cell is shown as 0.
                num->setValueText(text.isEmpty() ? QStringLiteral("0") : text);
            } else if (auto mask = qobject_cast<TMaskEdit *>(w)) {
                mask->setText(text);
            } else if (auto edit = qobject_cast<QLineEdit *>(w)) {
                edit->setText(text);
            } else if (auto memo = qobject_cast<QPlainTextEdit *>(w)) {
                memo->setPlainText(text);
            } else if (auto memo = qobject_cast<QTextEdit *>(w)) {
                memo->setPlainText(text);
            } else if (auto combo = qobject_cast<TCodeCombo *>(w)) {
                const int index = combo->indexOfValue(text);
                // A value not among the combo's entries selects the first entry, or nothing when
                // the combo is empty.
                combo->setCurrentIndex(index < 0 ? (combo->count() > 0 ? 0 : -1) : index);
            } else if (auto numLabel = qobject_cast<TNumLabel *>(w)) {
                numLabel->setValue(TextToInt64(text));
            } else if (auto label = qobject_cast<QLabel *>(w)) {
                // Plain labels show the grid's display text rather than the raw cell value.
                label->setText(rgrGrid->displayText(row, c));
            }
        }
    }
}

void TfrmHZI000::StoreFieldValue(QWidget *field)
{
    // Writes back only after an edit (m_changed) and only when the grid has rows.
    if (!m_changed || rgrGrid->rowCount() == 0)
        return;
    const int row = rgrGrid->currentRow();
    // A field whose hint matches no column title is not written.
    const int col = columnOfHint(rgrGrid, field);
    if (row < 0 || col < 0)
        return;
    QString value;
    if (auto num = qobject_cast<TNumEdit *>(field))
        value = num->valueText();
    else if (auto mask = qobject_cast<TMaskEdit *>(field))
        value = mask->text();
    else if (auto edit = qobject_cast<QLineEdit *>(field))
        value = edit->text();
    else if (auto memo = qobject_cast<QPlainTextEdit *>(field))
        value = memo->toPlainText();
    else if (auto memo = qobject_cast<QTextEdit *>(field))
        value = memo->toPlainText();
    else if (auto combo = qobject_cast<TCodeCombo *>(field))
        value = combo->value();
    else if (auto numLabel = qobject_cast<TNumLabel *>(field))
        value = Int64ToText(numLabel->value());
    else if (auto label = qobject_cast<QLabel *>(field))
        value = label->text();
    else
        return;
    // This cell value is what reaches the change list when the row is left or the save runs.
    rgrGrid->setCell(row, col, value);
}

void TfrmHZI000::edtChange(QWidget *field)
{
    // Changes made by the code itself, while m_loading is set, are ignored.
    if (m_loading)
        return;
    // Each edit clears the status bar.
    SetStatusMessage(QString());
    m_changed = true;
    StoreFieldValue(field);
}

void TfrmHZI000::clearBoundFields()
{
    const bool wasLoading = m_loading;
    m_loading = true;
    auto restore = qScopeGuard([&] { m_loading = wasLoading; });
    // Code combos keep their choice; only numeric, text and label fields are emptied.
    for (QWidget *w : boundFields()) {
        if (auto num = qobject_cast<TNumEdit *>(w))
            num->setValue(0);
        else if (auto edit = qobject_cast<QLineEdit *>(w))
            edit->clear();
        else if (auto memo = qobject_cast<QPlainTextEdit *>(w))
            memo->clear();
        else if (auto memo = qobject_cast<QTextEdit *>(w))
            memo->clear();
        else if (auto numLabel = qobject_cast<TNumLabel *>(w))
            numLabel->setValue(0);
        else if (auto label = qobject_cast<QLabel *>(w))
            label->clear();
    }
}

// --- Handlers

void TfrmHZI000::bbtSearchClick()
{
    TfrmZZI010::bbtSearchClick();
    // LoadList returns false only for an unbound parameter, and Abort follows.
    if (!LoadList())
        Abort();
}

void TfrmHZI000::afterSearchClick()
{
    TfrmZZI010::afterSearchClick();
    rgrGrid->setFocus();
    m_newRow = false;
    // A non-empty result opens with key fields locked. An empty one gets one blank row, added
    // while m_loading is set so the row handlers do nothing, with key fields open for a first
    // entry.
    if (rgrGrid->rowCount() > 0) {
        enableKeyFields(false);
    } else {
        const bool wasLoading = m_loading;
        m_loading = true;
        const int row = rgrGrid->appendRow();
        rgrGrid->setCurrentRow(row);
        m_loading = wasLoading;
        enableKeyFields(true);
    }
    ShowCurrentRow();
    if (isVisible())
        FocusNext(rgrGrid);
}

void TfrmHZI000::bbtAddClick()
{
    beginHandler(bbtAdd);
    const int row = rgrGrid->currentRow();
    // An empty current row is already a blank entry, so no second one is made.
    if (rgrGrid->rowCount() > 0 && row >= 0 && rgrGrid->isRowEmpty(row))
        return;
    // The new row becomes current only when the current row may be left.
    m_newRow = true;
    if (rgrGrid->enterNewRow() < 0)
        m_newRow = false;
}

void TfrmHZI000::bbtDeleteClick()
{
    beginHandler(bbtDelete);
    // On an empty list, or when the question is declined, nothing is removed; focus still goes
    // back to the grid.
    if (rgrGrid->rowCount() > 0
        && AskYesNo(QStringLiteral("현재 자료를 삭제하시겠습니까?"))) {
        const int row = rgrGrid->currentRow();
        // Logged before the removal, while the row's values can still be read.
        logRow(QStringLiteral("3"), row);
        // Pending edits of the deleted row are dropped, not logged as a change.
        m_changed = false;
        {
            const bool wasLoading = m_loading;
            // Removal runs with m_loading set, so the row exit and enter handlers do nothing.
            m_loading = true;
            rgrGrid->removeRow(row);
            m_loading = wasLoading;
        }
        if (rgrGrid->rowCount() > 0) {
            // The same index stays current, or the new last row. Example: deleting index 4 of 5
            // rows leaves 4 rows with index 3 current.
            rgrGrid->setCurrentRow(qMin(row, rgrGrid->rowCount() - 1));
            // Key fields are open only when the now-current row was added on the screen.
            enableKeyFields(rgrGrid->cell(rgrGrid->currentRow(), kTemp) != QLatin1String("Y"));
            ShowCurrentRow();
        } else {
            clearBoundFields();
        }
    }
    rgrGrid->setFocus();
}

void TfrmHZI000::bbtSaveClick()
{
    bbtSave->setFocus();
    TfrmZZI010::bbtSaveClick();
    // A pending edit of the current row is logged before the question, so it stays logged even
    // when the save is declined.
    if (m_changed)
        storeCurrentRow(rgrGrid->currentRow());
    if (!AskYesNo(QStringLiteral("저장 하시겠습니까?")))
        return;
    // Without a procedure name nothing is sent and the change list is kept.
    if (prcSaveData.name().isEmpty()) {
        SetStatusMessage(QStringLiteral("스토어드 프로시져가 지정되지 않았습니다."));
        return;
    }
    // SaveChanges and AfterSave are handed together to SaveInTransaction on the screen's database.
    SaveInTransaction(
        screenDb(), [this] { SaveChanges(); }, [this] { AfterSave(); });
    m_changed = false;
    const int row = rgrGrid->currentRow();
    // The list is emptied before the reload, so a failed reload leaves it empty.
    rgrGrid->clearRows();
    // The save is committed: a failing reload says so, never that the save failed.
    bool loaded = false;
    try {
        loaded = LoadList();
    } catch (const db::DbError &e) {
        ShowError(SavedButNotReloadedMessage(e.text()));
        return;
    }
    if (loaded) {
        if (rgrGrid->rowCount() > 0) {
            // Reselecting a row of the fresh list is no row change to check.
            m_reselecting = true;
            // The old index is kept within the new list. Example: index 7 with 5 reloaded rows
            // selects index 4.
            rgrGrid->setCurrentRow(qBound(0, row, rgrGrid->rowCount() - 1));
            m_reselecting = false;
        }
        ShowCurrentRow();
        // The reload clears the status bar; the result of the save stays visible.
        SetStatusMessage(QStringLiteral("자료를 저장했습니다."));
    } else {
        ShowInfo(QStringLiteral("자료를 불러오는중에 문제가 발생했습니다. 취소후 다시 조회하십시요"));
    }
}

bool TfrmHZI000::SaveChanges()
{
    // Rows added on the screen are logged as new now, with their final contents.
    const int firstNew = m_changes.count();
    // Each unmarked row is logged now as new, with its current values, after the entries logged
    // earlier.
    for (int r = 0; r < rgrGrid->rowCount(); ++r) {
        if (rgrGrid->cell(r, kTemp) != QLatin1String("Y"))
            logRow(QStringLiteral("2"), r);
    }
    // Entries are sent one at a time, in the order they were logged.
    for (int i = 0; i < m_changes.count(); ++i) {
        const TChangeEntry &entry = m_changes.entries.at(i);
        try {
            prcSaveData.clearParams();
            for (int c = 0; c < m_changes.columns.size(); ++c) {
                // Parameter names are "A" plus the upper-cased column. Columns the procedure lacks
                // are skipped, so the procedure may take any subset of them.
                const QString param = QStringLiteral("A") + m_changes.columns.at(c).toUpper();
                if (prcSaveData.hasParam(param))
                    prcSaveData.setParam(param, entry.values.value(c));
            }
            // The user and address parameters are filled only when the procedure declares them.
            if (prcSaveData.hasParam(QStringLiteral("AU_EMP_NO")))
                prcSaveData.setParam(QStringLiteral("AU_EMP_NO"), EmpNo);
            if (prcSaveData.hasParam(QStringLiteral("AU_IP")))
                prcSaveData.setParam(QStringLiteral("AU_IP"), LocalIp);
            // Hook run with all parameters set, just before each execution; it does nothing here.
            BeforeSaveRow(entry);
            prcSaveData.exec();
            if (prcSaveData.failed())
                throw db::DbError(prcSaveData.errorText());
        } catch (const db::DbError &) {
            // The failing entry leaves the list; the new rows logged above are logged again
            // by the next save, so they leave it too. Every other entry stays.
            for (int k = m_changes.count() - 1; k >= 0; --k) {
                // Example: entries 0 to 2 were logged earlier and new rows became 3 and 4. If
                // entry 1 fails, entries 4, 3 and 1 are removed, and 0 and 2 stay for the next
                // save.
                if (k == i || k >= firstNew)
                    m_changes.entries.removeAt(k);
            }
            // Rethrown after the list is trimmed.
            throw;
        }
    }
    // The list is cleared only after every entry succeeded.
    m_changes.clear();
    return true;
}

bool TfrmHZI000::AfterSave()
{
    // Returns true and does nothing else.
    return true;
}

void TfrmHZI000::BeforeSaveRow(const TChangeEntry &)
{
}

void TfrmHZI000::bbtCancelClick()
{
    bbtCancel->setFocus();
    beginHandler(bbtCancel);
    // Asks only when entries are logged; an edit not yet logged (m_changed) alone does not prompt.
    if (!m_changes.isEmpty()
        && !AskYesNo(QStringLiteral("변경된 자료가 있습니다.\r정말 취소하시겠습니까?")))
        return;
    discardAndCancel();
}

void TfrmHZI000::discardAndCancel()
{
    // Drops every logged change and pending edit and empties the fields and the list before the
    // base class finishes the cancel.
    m_changes.clear();
    qryQuery.close();
    clearBoundFields();
    {
        const bool wasLoading = m_loading;
        m_loading = true;
        // Rows are removed with m_loading set, so the row handlers log nothing.
        rgrGrid->clearRows();
        m_loading = wasLoading;
    }
    m_changed = false;
    m_newRow = false;
    TfrmZZI010::bbtCancelClick();
}

void TfrmHZI000::pressNav(QToolButton *button)
{
    // Clicks only a usable button, so Up and Down in a field follow the navigation buttons' state.
    if (IsButtonUsable(button))
        button->click();
}

void TfrmHZI000::sbtFirstClick()
{
    if (IsButtonUsable(sbtFirst) && rgrGrid->rowCount() > 0)
        rgrGrid->setCurrentRow(0);
}

void TfrmHZI000::sbtPriorClick()
{
    // Each move checks its own button too, so a direct call does nothing while the button is
    // unusable.
    if (IsButtonUsable(sbtPrior) && rgrGrid->currentRow() > 0)
        rgrGrid->setCurrentRow(rgrGrid->currentRow() - 1);
}

void TfrmHZI000::sbtNextClick()
{
    const int row = rgrGrid->currentRow();
    // Stops at the last row, because row + 1 must be a valid index.
    if (IsButtonUsable(sbtNext) && row + 1 < rgrGrid->rowCount())
        rgrGrid->setCurrentRow(row + 1);
}

void TfrmHZI000::sbtLastClick()
{
    if (IsButtonUsable(sbtLast) && rgrGrid->rowCount() > 0)
        rgrGrid->setCurrentRow(rgrGrid->rowCount() - 1);
}

void TfrmHZI000::showChangeList()
{
    // Modal viewer of the logged entries, opened by Ctrl+F2.
    TfrmHZH999 viewer(this);
    viewer.showChangeList(m_changes);
    viewer.exec();
}

bool TfrmHZI000::edtKeyDown(QWidget *field, QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter in any field moves focus forward and searches when it lands on Search; buttons are
        // not stepped over here.
        if (FocusNext(field) == bbtSearch)
            runSearch();
        return true;
    }
    // Arrow keys move rows only from bound fields; other fields keep their own key handling.
    if (!m_bound.contains(field))
        return false;
    if (key == Qt::Key_Up) {
        pressNav(sbtPrior);
        return true;
    }
    if (key == Qt::Key_Down) {
        pressNav(sbtNext);
        return true;
    }
    // A code combo never changes its choice by a key (its entries are chosen with the mouse
    // or the drop-down list).
    return qobject_cast<TCodeCombo *>(field) && key != Qt::Key_Tab && key != Qt::Key_Backtab
           && key != Qt::Key_F4 && !(event->modifiers() & Qt::AltModifier);
}
