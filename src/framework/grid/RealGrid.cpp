/*
 * A QTableView over a TRealGridModel that adds a custom header, a footer bar, checks before
 * leaving a row, row states and staged fetching of rows. fill gives the model a row source. When
 * background fetching is on, each loaded packet starts a zero-delay timer that loads the next one,
 * while fetchAll loads everything at once. m_filling marks changes made by code, so onDataChanged
 * leaves row states and edit signals alone for them. Moves between rows pass mayLeaveRow, and a
 * rowExiting handler can refuse them. Footer sums and counts are recomputed lazily when
 * m_footerDirty is set.
 */
#include "framework/grid/RealGrid.h"

#include "framework/grid/RealGridParts.h"
#include "framework/controls/NumberFormat.h"

#include "core/Db.h"
#include "core/Money.h"
#include "shell/MessageBoxes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>

#include <memory>

TRealGrid::TRealGrid(QWidget *parent)
    : QTableView(parent)
{
    m_model = new TRealGridModel(this);
    setModel(m_model);
    m_header = new TRealHeader(this);
    setHorizontalHeader(m_header);
    m_header->setSectionsMovable(true);
    m_header->setSectionResizeMode(QHeaderView::Interactive);
    m_header->setStretchLastSection(false);
    m_header->setSortIndicatorShown(false);
    m_header->setMinimumSectionSize(0);
    setItemDelegate(new TRealDelegate(this));

    // The vertical header shows the row markers; it starts hidden, 40 pixels wide, with fixed
    // 18-pixel rows.
    QHeaderView *vh = verticalHeader();
    vh->setSectionResizeMode(QHeaderView::Fixed);
    vh->setDefaultSectionSize(18);
    vh->setMinimumSectionSize(8);
    vh->setSectionsClickable(true);
    vh->setHighlightSections(false);
    vh->setFixedWidth(40);
    vh->hide();

    m_footer = new TRealFooterBar(this);
    m_footer->hide();

    // Single-shot with zero interval, so each background packet loads on a later event-loop turn
    // and the screen stays responsive between packets.
    m_fetchTimer = new QTimer(this);
    m_fetchTimer->setSingleShot(true);
    m_fetchTimer->setInterval(0);
    connect(m_fetchTimer, &QTimer::timeout, this, &TRealGrid::backgroundFetch);

    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setGridStyle(Qt::SolidLine);

    // Value changes mark footers dirty and trigger a later recompute.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &TRealGrid::onDataChanged);
    // Inserted or removed rows change sums and counts, so the footers are marked dirty.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] {
        m_footerDirty = true;
        m_footer->update();
    });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] {
        m_footerDirty = true;
        m_footer->update();
    });
    // A reset also forgets the pending post row and the last row, which pointed at the old rows.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_footerDirty = true;
        m_postRow = -1;
        m_lastRow = -1;
        m_footer->update();
    });
    // Each loaded packet marks the footers dirty and may schedule the next background load.
    connect(m_model, &TRealGridModel::packetLoaded, this, [this](int rows) {
        m_footerDirty = true;
        emit packetLoaded(rows);
        scheduleFetch();
    });
    // On fetchComplete the footers are recomputed at once instead of lazily.
    connect(m_model, &TRealGridModel::fetchComplete, this, [this] {
        calcFooters();
        emit fetchComplete();
    });
    connect(m_header, &QHeaderView::sectionClicked, this, &TRealGrid::onTitleClicked);
    connect(m_header, &QHeaderView::sectionResized, this, [this] { m_footer->update(); });
    connect(m_header, &QHeaderView::sectionMoved, this, [this] {
        m_header->viewport()->update();
        m_footer->update();
    });
    connect(vh, &QHeaderView::sectionClicked, this, &TRealGrid::rowMarkerClicked);
    applyPalette();
}

TRealGrid::~TRealGrid() = default;

// --- Columns

void TRealGrid::setColumns(const QList<TRealColumn> &columns)
{
    // The current row source is dropped first. The footer caches are keyed by column index, so
    // they are emptied together with the columns.
    m_model->dropSource();
    m_model->setColumns(columns);
    m_footerTexts.clear();
    m_footerValues.clear();
    m_footerAmounts.clear();
    applyAllColumns();
    updateGeometries();
}

int TRealGrid::addColumn(const TRealColumn &column)
{
    const int col = m_model->addColumn(column);
    applyColumn(col);
    m_header->viewport()->update();
    updateGeometries();
    return col;
}

void TRealGrid::clearColumns()
{
    setColumns({});
}

int TRealGrid::columnCount() const
{
    return m_model->columnCount();
}

const TRealColumn &TRealGrid::column(int col) const
{
    // Out-of-range indexes, including -1 from an unknown field name, get a default column instead
    // of failing.
    static const TRealColumn none;
    if (col < 0 || col >= m_model->columnCount())
        return none;
    return m_model->column(col);
}

void TRealGrid::setColumn(int col, const TRealColumn &column)
{
    if (col < 0 || col >= columnCount())
        return;
    // Only the grid's own signals are held back here; the model and the header still send theirs.
    const QSignalBlocker block(this);
    m_model->setColumn(col, column);
    applyColumn(col);
    m_header->viewport()->update();
    updateGeometries();
}

int TRealGrid::columnIndex(const QString &field) const
{
    return m_model->columnIndex(field);
}

QString TRealGrid::fieldName(int col) const
{
    return column(col).fieldName;
}

QString TRealGrid::columnTitle(int col) const
{
    return column(col).title;
}

void TRealGrid::setColumnTitle(int col, const QString &title)
{
    if (col < 0 || col >= columnCount())
        return;
    // columnRef edits the model's column in place, and only the heading is repainted.
    m_model->columnRef(col).title = title;
    m_header->viewport()->update();
}

void TRealGrid::setColumnVisible(int col, bool visible)
{
    if (col < 0 || col >= columnCount())
        return;
    m_model->columnRef(col).visible = visible;
    setColumnHidden(col, !visible);
    m_header->viewport()->update();
    m_footer->update();
}

void TRealGrid::setColumnVisible(const QString &field, bool visible)
{
    setColumnVisible(columnIndex(field), visible);
}

bool TRealGrid::isColumnVisible(int col) const
{
    // This reads the view's hidden state, not the column's visible field.
    return col >= 0 && col < columnCount() && !isColumnHidden(col);
}

void TRealGrid::setColumnReadOnly(int col, bool readOnly)
{
    if (col < 0 || col >= columnCount())
        return;
    m_model->columnRef(col).readOnly = readOnly;
    viewport()->update();
}

void TRealGrid::setColumnWidth(int col, int width)
{
    if (col < 0 || col >= columnCount())
        return;
    m_model->columnRef(col).width = width;
    // Both the stored width and the view's width are set, so a later applyColumn restores the same
    // width.
    QTableView::setColumnWidth(col, width);
}

void TRealGrid::setPickList(const QString &field, const QStringList &display,
                            const QStringList &values)
{
    const int col = columnIndex(field);
    if (col < 0)
        return;
    TRealColumn &c = m_model->columnRef(col);
    c.kind = TRealColumn::PickList;
    c.pickDisplay = display;
    c.pickValues = values;
    viewport()->update();
}

QList<int> TRealGrid::columnsInDisplayOrder() const
{
    QList<int> out;
    // Display order follows header moves: visual position v maps to the logical column shown
    // there.
    for (int v = 0; v < m_header->count(); ++v)
        out.append(m_header->logicalIndex(v));
    return out;
}

QList<int> TRealGrid::visibleColumns() const
{
    QList<int> out;
    for (int col : columnsInDisplayOrder()) {
        if (!isColumnHidden(col))
            out.append(col);
    }
    return out;
}

int TRealGrid::headingLevels() const
{
    int levels = 1;
    for (const TRealColumn &c : m_model->columns())
        levels = qMax(levels, qMin(3, 1 + int(c.groups.size())));
    return levels;
}

void TRealGrid::applyColumn(int col)
{
    const TRealColumn &c = m_model->column(col);
    QTableView::setColumnWidth(col, c.width);
    setColumnHidden(col, !c.visible);
}

void TRealGrid::applyAllColumns()
{
    for (int col = 0; col < columnCount(); ++col)
        applyColumn(col);
    m_header->viewport()->update();
}

// --- Rows and cells

int TRealGrid::rowCount() const
{
    return m_model->rowCount();
}

QString TRealGrid::cell(int row, int col) const
{
    return m_model->value(row, col);
}

QString TRealGrid::cell(int row, const QString &field) const
{
    return m_model->value(row, columnIndex(field));
}

void TRealGrid::setCell(int row, int col, const QString &value)
{
    const bool was = m_filling;
    m_filling = true;   // a value set by code is no user edit
    m_model->setValue(row, col, value);
    m_filling = was;
}

void TRealGrid::setCell(int row, const QString &field, const QString &value)
{
    setCell(row, columnIndex(field), value);
}

QString TRealGrid::displayText(int row, int col) const
{
    return m_model->displayText(row, col);
}

QString TRealGrid::displayText(int row, const QString &field) const
{
    return m_model->displayText(row, columnIndex(field));
}

const QStringList &TRealGrid::rowValues(int row) const
{
    return m_model->rowValues(row);
}

bool TRealGrid::isRowEmpty(int row) const
{
    return m_model->isRowEmpty(row);
}

int TRealGrid::appendRow(const QStringList &values)
{
    return insertRow(rowCount(), values);
}

int TRealGrid::insertRow(int row, const QStringList &values)
{
    // From here on the index the model reports is used, not the one that was asked for.
    const int at = m_model->insertRowAt(row, values);
    // A row added this way is marked Inserted and makes the grid active, so an export finds a
    // result even without a fill.
    m_model->setRowState(at, TRealGridModel::Inserted);
    m_active = true;
    return at;
}

int TRealGrid::enterNewRow(int row)
{
    // -1 never matches the current row, so the same-row shortcut in mayLeaveRow cannot skip the
    // check.
    if (!mayLeaveRow(-1))
        return -1;
    const int at = insertRow(row < 0 ? rowCount() : row);
    // The move into the new row is already approved, so setCurrentCell does not ask a second time.
    m_leaveApproved = true;
    setCurrentCell(at, currentColumn());
    m_leaveApproved = false;
    return at;
}

bool TRealGrid::mayLeaveRow(int newRow)
{
    const int row = currentRow();
    if (m_leaveApproved || m_filling || row < 0 || row >= rowCount() || row == newRow)
        return true;
    // A move asked for while the check runs (its message box) is refused.
    if (m_askingLeave)
        return false;
    bool allow = true;
    m_askingLeave = true;
    // A handler sets allow to false to keep the current row.
    emit rowExiting(row, &allow);
    m_askingLeave = false;
    return allow;
}

void TRealGrid::removeRow(int row)
{
    // The pending post row follows the removal: it is forgotten if that row goes, and shifts up by
    // one if it lay below. With m_postRow 5, removing row 2 gives 4.
    if (row == m_postRow)
        m_postRow = -1;
    else if (m_postRow > row)
        --m_postRow;
    m_model->removeRowAt(row);
    m_lastRow = currentRow();
}

bool TRealGrid::deleteRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    bool allow = true;
    // beforeDelete handlers can refuse the deletion; afterDelete receives the index the row had.
    emit beforeDelete(row, &allow);
    if (!allow)
        return false;
    removeRow(row);
    emit afterDelete(row);
    return true;
}

void TRealGrid::clearRows()
{
    // Stopping the timer keeps a scheduled background load from running after the clear.
    m_fetchTimer->stop();
    m_model->clearRows();
    m_footerDirty = true;
    m_lastRow = -1;
    m_postRow = -1;
}

int TRealGrid::currentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

int TRealGrid::currentColumn() const
{
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

void TRealGrid::setCurrentCell(int row, int col)
{
    if (row < 0 || row >= rowCount())
        return;
    // A hidden or invalid column falls back to the current column, then to the first visible one,
    // then to 0 when none is visible. setCurrentCell(0, -1) relies on this to pick a column.
    if (col < 0 || col >= columnCount() || isColumnHidden(col)) {
        col = currentColumn();
        if (col < 0 || isColumnHidden(col)) {
            const QList<int> visible = visibleColumns();
            col = visible.isEmpty() ? 0 : visible.first();
        }
    }
    // setCurrentIndex calls currentChanged, which raises the row events.
    if (!mayLeaveRow(row))
        return;
    setCurrentIndex(m_model->index(row, col));
}

void TRealGrid::setCurrentRow(int row)
{
    setCurrentCell(row, currentColumn());
}

void TRealGrid::setCurrentColumn(int col)
{
    // With no current row, the column change goes to row 0.
    if (rowCount() > 0 && col >= 0)
        setCurrentCell(qMax(0, currentRow()), col);
}

void TRealGrid::setCurrentColumn(const QString &field)
{
    setCurrentColumn(columnIndex(field));
}

QString TRealGrid::currentValue(const QString &field) const
{
    return cell(currentRow(), field);
}

TRealGrid::RowState TRealGrid::rowState(int row) const
{
    return m_model->rowState(row);
}

void TRealGrid::setRowState(int row, RowState state)
{
    m_model->setRowState(row, state);
}

void TRealGrid::resetRowStates()
{
    m_model->resetRowStates();
}

void TRealGrid::post()
{
    // Commit an open editor of the current cell.
    if (state() == QAbstractItemView::EditingState) {
        // The editor is found by walking up from the focus widget to a direct child of the
        // viewport, which is where the view places its editors.
        QWidget *editor = QApplication::focusWidget();
        while (editor && editor->parentWidget() != viewport())
            editor = editor->parentWidget();
        if (editor) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    // An edited row gets afterPost once. m_postRow is cleared before the signal, so a handler that
    // calls post again does not repeat it.
    if (m_postRow >= 0 && m_postRow < rowCount()) {
        const int row = m_postRow;
        m_postRow = -1;
        emit afterPost(row);
    }
    m_postRow = -1;
}

// --- Filling

void TRealGrid::fill(const QStringList &fieldNames, RowSource source)
{
    // Any background load is stopped, and the row bookkeeping of the previous result is dropped
    // before the new source arrives.
    m_fetchTimer->stop();
    m_postRow = -1;
    m_lastRow = -1;
    // With no columns yet, one text column is made per field, titled with the field name.
    if (columnCount() == 0) {
        QList<TRealColumn> cols;
        for (const QString &f : fieldNames)
            cols.append(TRealColumn(f));
        setColumns(cols);
    }
    m_active = true;
    m_filling = true;
    // m_filling is reset even if the source throws, so later user edits are still recognised as
    // edits.
    try {
        m_model->setSource(fieldNames, std::move(source));
    } catch (...) {
        m_filling = false;
        throw;
    }
    m_filling = false;
    // Footers are computed over the rows loaded so far. If no cell is current, row 0 becomes
    // current and setCurrentCell picks its column.
    calcFooters();
    if (rowCount() > 0 && !currentIndex().isValid())
        setCurrentCell(0, -1);
}

void TRealGrid::fill(db::Query &query, bool closeWhenDone)
{
    // The source stops when the query is closed or given another statement meanwhile.
    const QString sql = query.sql();
    const int width = query.fieldCount();
    db::Query *q = &query;
    // The lambda holds a pointer to the query, so the query must outlive the fetching. The
    // isActive and sql checks end the rows once the query is closed or reused.
    fill(query.fieldNames(), [q, sql, width, closeWhenDone](QStringList &row) {
        if (!q->isActive() || q->sql() != sql)
            return false;
        if (!q->next()) {
            if (closeWhenDone)
                q->close();
            return false;
        }
        row.reserve(width);
        // Each call appends width values to the row the model passes in.
        for (int i = 0; i < width; ++i)
            row.append(q->value(i));
        return true;
    });
}

void TRealGrid::fillAll(db::Query &query)
{
    fill(query, true);
    fetchAll();
}

void TRealGrid::moveFirst()
{
    if (rowCount() > 0)
        setCurrentRow(0);
}

void TRealGrid::movePrior()
{
    if (currentRow() > 0)
        setCurrentRow(currentRow() - 1);
}

void TRealGrid::moveNext()
{
    // At the last loaded row, one more packet is fetched so that moveNext can go past it.
    if (currentRow() + 1 >= rowCount() && hasPendingRows())
        m_model->fetchMore({});
    if (currentRow() + 1 < rowCount())
        setCurrentRow(currentRow() + 1);
}

void TRealGrid::moveLast()
{
    // Every pending row is loaded first, so the row reached is the true last one.
    fetchAll();
    if (rowCount() > 0)
        setCurrentRow(rowCount() - 1);
}

bool TRealGrid::hasPendingRows() const
{
    return m_model->hasPendingRows();
}

void TRealGrid::fetchAll()
{
    if (!m_model->hasPendingRows())
        return;
    m_fetchTimer->stop();
    // Rows loaded by code are not user edits. The previous m_filling is restored, since these
    // calls can nest.
    const bool was = m_filling;
    m_filling = true;
    m_model->fetchAll();
    m_filling = was;
}

void TRealGrid::setPacketSize(int rows)
{
    m_model->setPacketSize(rows);
}

int TRealGrid::packetSize() const
{
    return m_model->packetSize();
}

void TRealGrid::scheduleFetch()
{
    // A load is scheduled only while background fetching is on and the source has more rows.
    if (m_backgroundFetch && m_model->hasPendingRows())
        m_fetchTimer->start();
}

void TRealGrid::backgroundFetch()
{
    if (!m_model->hasPendingRows())
        return;
    const bool was = m_filling;
    m_filling = true;
    m_model->fetchMore({});
    m_filling = was;
}

void TRealGrid::close()
{
    m_fetchTimer->stop();
    m_model->dropSource();
    clearRows();
    // Once closed, isActive is false and ExportGridToExcel reports that there is no result.
    m_active = false;
}

// --- Footers

void TRealGrid::setFooterVisible(bool visible)
{
    m_footerVisible = visible;
    m_footer->setVisible(visible);
    updateGeometries();
}

QString TRealGrid::footerText(int col) const
{
    // Footers are computed on the first read after a change; const_cast lets const readers refresh
    // the cache.
    if (m_footerDirty)
        const_cast<TRealGrid *>(this)->calcFooters();
    return m_footerTexts.value(col);
}

QString TRealGrid::footerText(const QString &field) const
{
    return footerText(columnIndex(field));
}

void TRealGrid::setFooterText(int col, const QString &text)
{
    if (col < 0 || col >= columnCount())
        return;
    // Pending recomputes run first. calcFooters writes only sum and count columns, so text set on
    // other columns survives later recomputes.
    if (m_footerDirty)
        calcFooters();
    m_footerTexts.insert(col, text);
    m_footer->update();
}

void TRealGrid::setFooterText(const QString &field, const QString &text)
{
    setFooterText(columnIndex(field), text);
}

double TRealGrid::footerValue(int col) const
{
    if (m_footerDirty)
        const_cast<TRealGrid *>(this)->calcFooters();
    // Columns without a sum or count footer give 0.
    return m_footerValues.value(col);
}

std::optional<qint64> TRealGrid::footerAmount(int col) const
{
    if (m_footerDirty)
        const_cast<TRealGrid *>(this)->calcFooters();
    const auto it = m_footerAmounts.constFind(col);
    // No entry means the column has no whole-amount footer: it has no footer, or its sum went over
    // to double.
    if (it == m_footerAmounts.cend())
        return std::nullopt;
    return *it;
}

void TRealGrid::calcFooters()
{
    m_footerDirty = false;
    // Only the amounts are cleared. Texts and values of sum and count columns are overwritten
    // below, and texts that setFooterText put on other columns stay.
    m_footerAmounts.clear();
    const int rows = rowCount();
    for (int col = 0; col < columnCount(); ++col) {
        const TRealColumn &c = m_model->column(col);
        if (c.footer == TRealColumn::SumFooter) {
            // Whole amounts add up exactly in qint64; a cell with decimals (or a sum beyond
            // qint64) turns the column over to a double sum.
            std::optional<qint64> whole = 0;
            double sum = 0;
            for (int r = 0; r < rows; ++r) {
                const QString text = m_model->value(r, col);
                // A whole amount adds to both sums; the exact sum goes on only while whole still
                // holds a value.
                if (const std::optional<qint64> amount = ParseWholeText(text)) {
                    sum += double(*amount);
                    if (whole)
                        whole = money::add(*whole, *amount);
                    continue;
                }
                bool ok = false;
                const double v = ParseNumberText(text, &ok);
                // A number with decimals, such as "12.5", ends the exact sum for the column. Text
                // that is no number, empty cells included, is skipped.
                if (ok) {
                    sum += v;
                    whole.reset();
                }
            }
            // Cells "1,000", "" and "2,500" give the exact amount 3500. Adding a cell "0.5" gives
            // the double 3500.5 instead, formatted by FormatNumber.
            if (whole) {
                m_footerAmounts.insert(col, *whole);
                m_footerValues.insert(col, double(*whole));
                m_footerTexts.insert(col, money::format(*whole, c.footerFormat));
            } else {
                m_footerValues.insert(col, sum);
                m_footerTexts.insert(col, FormatNumber(sum, c.footerFormat));
            }
        } else if (c.footer == TRealColumn::CountFooter) {
            // A count footer counts every loaded row, empty rows included.
            m_footerAmounts.insert(col, rows);
            m_footerValues.insert(col, rows);
            m_footerTexts.insert(col, money::format(rows, c.footerFormat));
        }
    }
    m_footer->update();
    emit afterCalcFooters();
}

void TRealGrid::setFooterHeight(int height)
{
    // Heights below 8 pixels are raised to 8.
    m_footerHeight = qMax(8, height);
    updateGeometries();
}

// --- Appearance

void TRealGrid::setColors(const TRealColors &colors)
{
    m_model->setColors(colors);
    applyPalette();
    m_header->viewport()->update();
    m_footer->update();
    verticalHeader()->viewport()->update();
    viewport()->update();
}

const TRealColors &TRealGrid::colors() const
{
    return m_model->colors();
}

void TRealGrid::applyPalette()
{
    const TRealColors &c = m_model->colors();
    QPalette pal = palette();
    // Both the Active and the Inactive groups get the colours, so the selection looks the same
    // when the grid loses focus.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Highlight, c.selection);
        pal.setColor(group, QPalette::HighlightedText, c.selectionText);
        pal.setColor(group, QPalette::Base, c.cell);
        pal.setColor(group, QPalette::Text, c.text);
    }
    setPalette(pal);
    QPalette vp = verticalHeader()->palette();
    vp.setColor(QPalette::Button, c.rowMarker);
    vp.setColor(QPalette::Window, c.rowMarker);
    vp.setColor(QPalette::ButtonText, c.rowMarkerText);
    verticalHeader()->setPalette(vp);
}

void TRealGrid::setCellColor(int row, int col, const QColor &bg, const QColor &fg)
{
    m_model->setCellColor(row, col, bg, fg);
}

void TRealGrid::clearCellColors()
{
    m_model->clearCellColors();
}

void TRealGrid::setCellStyleHook(CellStyleHook hook)
{
    m_model->setCellStyleHook(std::move(hook));
}

void TRealGrid::setTitleHeight(int height)
{
    m_titleHeight = height;
    m_header->setRowHeight(height);
    updateGeometries();
}

void TRealGrid::setRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
}

// --- Behaviour

void TRealGrid::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_model->setEditable(!readOnly);
    // Read-only removes every edit trigger; turning it off restores double-click and any-key
    // editing.
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
}

void TRealGrid::setRowSelect(bool whole)
{
    m_rowSelect = whole;
    setSelectionBehavior(whole ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void TRealGrid::setColumnsMovable(bool movable)
{
    m_header->setSectionsMovable(movable);
}

void TRealGrid::setColumnsSizable(bool sizable)
{
    m_header->setSectionResizeMode(sizable ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void TRealGrid::sortByColumn(int col, Qt::SortOrder order)
{
    if (col < 0 || col >= columnCount())
        return;
    // Sorting needs every row, so an open edit is committed and pending rows are loaded first.
    post();
    fetchAll();
    m_model->sortRows(col, order);
    m_sortColumn = col;
    m_sortOrder = order;
    m_header->setSortIndicatorShown(true);
    m_header->setSortIndicator(col, order);
    m_lastRow = currentRow();
}

void TRealGrid::clearSortMarks()
{
    m_sortColumn = -1;
    m_header->setSortIndicatorShown(false);
    m_header->setSortIndicator(-1, Qt::AscendingOrder);
}

void TRealGrid::onTitleClicked(int section)
{
    emit titleClicked(section);
    if (!m_sortOnClick)
        return;
    // Clicking the sorted column again while it is ascending turns it descending; any other click
    // sorts ascending.
    const Qt::SortOrder order = (section == m_sortColumn && m_sortOrder == Qt::AscendingOrder)
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    sortByColumn(section, order);
}

// --- Row markers

void TRealGrid::setRowMarkerVisible(bool visible, int width)
{
    verticalHeader()->setFixedWidth(width);
    verticalHeader()->setVisible(visible);
    updateGeometries();
}

bool TRealGrid::isRowMarkerVisible() const
{
    return !verticalHeader()->isHidden();
}

QString TRealGrid::rowMarker(int row) const
{
    return m_model->rowMarker(row);
}

void TRealGrid::setRowMarker(int row, const QString &text)
{
    m_model->setRowMarker(row, text);
}

void TRealGrid::clearRowMarkers()
{
    m_model->clearRowMarkers();
}

// --- Events

void TRealGrid::onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    // Colour-only changes carry roles; value changes none.
    for (int col = topLeft.column(); col <= bottomRight.column(); ++col) {
        const TRealColumn::Footer f = m_model->column(col).footer;
        // One sum or count column in the range is enough. Footers are marked dirty and recomputed
        // on the next event-loop turn, so a burst of changes is added up once.
        if (f == TRealColumn::SumFooter || f == TRealColumn::CountFooter) {
            m_footerDirty = true;
            m_footer->update();
            QTimer::singleShot(0, this, [this] {
                if (m_footerDirty)
                    calcFooters();
            });
            break;
        }
    }
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        for (int col = topLeft.column(); col <= bottomRight.column(); ++col) {
            emit cellChanged(row, col);
            // Changes made by code still raise cellChanged, but skip the row state and the edit
            // signals.
            if (m_filling)
                continue;
            // Only Unchanged becomes Changed, so Inserted rows stay Inserted. The row is
            // remembered for afterPost.
            if (m_model->rowState(row) == TRealGridModel::Unchanged)
                m_model->setRowState(row, TRealGridModel::Changed);
            m_postRow = row;
            if (m_model->column(col).kind == TRealColumn::Check)
                emit checkToggled(row, col);
            emit cellEdited(row, col);
        }
    }
}

bool TRealGrid::tryInteractiveInsert()
{
    // Interactive insert is refused in a read-only grid, when inserting is off, at the row limit,
    // or when the last row is still empty.
    if (m_readOnly || !m_insertAllowed)
        return false;
    const int rows = rowCount();
    if (m_maxInsertRows > 0 && rows >= m_maxInsertRows)
        return false;
    // No second empty row below an empty one.
    if (rows > 0 && m_model->isRowEmpty(rows - 1))
        return false;
    bool allow = true;
    emit beforeInsert(rows, &allow);
    if (!allow)
        return false;
    // An open edit is committed before the new row is entered.
    post();
    const int row = enterNewRow();
    if (row < 0)
        return true;   // the current row may not be left: the key is spent
    emit afterInsert(row);
    return true;
}

void TRealGrid::moveOn()
{
    const QModelIndex cur = currentIndex();
    if (!cur.isValid())
        return;
    // A read-only grid that selects whole rows simply moves down one row in the same column.
    if (m_rowSelect && m_readOnly) {
        if (cur.row() + 1 < rowCount())
            setCurrentCell(cur.row() + 1, cur.column());
        return;
    }
    // Next visible, editable column; at the end of the row the first one of the next row.
    const QList<int> order = visibleColumns();
    auto usable = [&](int col) { return !m_model->column(col).readOnly; };
    // indexOf gives -1 for a column not in the order, so the search then starts at the first
    // visible column.
    int pos = int(order.indexOf(cur.column()));
    for (int i = pos + 1; i < order.size(); ++i) {
        if (usable(order.at(i))) {
            setCurrentCell(cur.row(), order.at(i));
            return;
        }
    }
    // On the last row nothing moves.
    if (cur.row() + 1 < rowCount()) {
        for (int col : order) {
            if (usable(col)) {
                setCurrentCell(cur.row() + 1, col);
                return;
            }
        }
    }
}

void TRealGrid::keyPressEvent(QKeyEvent *event)
{
    // keyDown handlers see the event first, marked ignored; a handler that accepts it consumes the
    // key.
    event->ignore();
    emit keyDown(event);
    if (event->isAccepted())
        return;
    event->accept();
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    // With m_enterMovesOn, Enter commits an open edit and moves to the next editable cell instead
    // of using the view's own handling.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_enterMovesOn) {
        if (state() == QAbstractItemView::EditingState)
            post();
        moveOn();
        return;
    }
    if (key == Qt::Key_Down && !(mods & Qt::ControlModifier)) {
        // Down on the last row, or in an empty grid, tries to append a row; if that is refused,
        // the key falls through to normal movement.
        if ((rowCount() == 0 || currentRow() == rowCount() - 1) && tryInteractiveInsert())
            return;
    }
    // Ctrl+Delete is consumed in every case. It deletes only when deleting is allowed, and asks
    // first when m_confirmDelete is set.
    if (key == Qt::Key_Delete && (mods & Qt::ControlModifier)) {
        if (!m_readOnly && m_deleteAllowed && currentRow() >= 0) {
            if (!m_confirmDelete || AskYesNo(QStringLiteral("현재 자료를 삭제하시겠습니까?")))
                deleteRow(currentRow());
        }
        return;
    }
    if (key == Qt::Key_Space && !m_readOnly) {
        const QModelIndex cur = currentIndex();
        // Space flips a checkable check cell between Checked and Unchecked through the check-state
        // role.
        if (cur.isValid() && m_model->column(cur.column()).kind == TRealColumn::Check
            && (m_model->flags(cur) & Qt::ItemIsUserCheckable)) {
            const bool on = cur.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            m_model->setData(cur, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
            return;
        }
    }
    if (m_readOnly && !event->text().isEmpty() && event->text().at(0).isPrint()
        && !(mods & (Qt::ControlModifier | Qt::AltModifier)))
        return;   // a read-only grid takes no typed characters
    QTableView::keyPressEvent(event);
}

void TRealGrid::keyReleaseEvent(QKeyEvent *event)
{
    // keyUp handlers can consume the release the same way.
    event->ignore();
    emit keyUp(event);
    if (event->isAccepted())
        return;
    QTableView::keyReleaseEvent(event);
}

void TRealGrid::keyboardSearch(const QString &search)
{
    // Typing in a read-only grid does not jump to matching rows.
    if (m_readOnly)
        return;
    QTableView::keyboardSearch(search);
}

void TRealGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        emit cellDoubleClicked(index.row(), index.column());
    QTableView::mouseDoubleClickEvent(event);
}

void TRealGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A click on another row is swallowed when the current row may not be left. Otherwise the base
    // class handles it with the move already approved.
    if (index.isValid() && !mayLeaveRow(index.row())) {
        event->accept();
        return;
    }
    m_leaveApproved = true;
    QTableView::mousePressEvent(event);
    m_leaveApproved = false;
}

void TRealGrid::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging with a button held moves the current row as well.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->buttons() != Qt::NoButton && index.isValid() && !mayLeaveRow(index.row())) {
        event->accept();
        return;
    }
    m_leaveApproved = true;
    QTableView::mouseMoveEvent(event);
    m_leaveApproved = false;
}

QModelIndex TRealGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex next = QTableView::moveCursor(action, modifiers);
    // A keyboard move out of a row that may not be left stays on the current cell.
    if (next.isValid() && !mayLeaveRow(next.row()))
        return currentIndex();
    return next;
}

bool TRealGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // No editor opens in a read-only grid or column, whatever the trigger.
    if (m_readOnly || !index.isValid() || m_model->column(index.column()).readOnly)
        return false;
    return QTableView::edit(index, trigger, event);
}

void TRealGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    const int row = current.isValid() ? current.row() : -1;
    // Moves within the same row raise no row events.
    if (row == m_lastRow)
        return;
    const int old = m_lastRow;
    m_lastRow = row;
    // An edited row gets afterPost before rowExit. A last row that is out of range, for example
    // after removals, gets neither.
    if (old >= 0 && old < rowCount()) {
        if (m_postRow == old) {
            m_postRow = -1;
            emit afterPost(old);
        }
        emit rowExit(old);
    }
    if (row >= 0)
        emit rowEnter(currentRow());
}

void TRealGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    // Focusing a grid that has rows but no current cell makes row 0 current.
    if (!currentIndex().isValid() && rowCount() > 0)
        setCurrentCell(0, -1);
}

void TRealGrid::updateGeometries()
{
    // m_inGeometry guards against re-entry while the margins and the footer are being set.
    if (m_inGeometry)
        return;
    if (!m_footer) {   // still being built
        QTableView::updateGeometries();
        return;
    }
    m_inGeometry = true;
    QTableView::updateGeometries();
    if (m_footerVisible) {
        QMargins m = viewportMargins();
        // The footer's height is taken from the bottom of the viewport.
        m.setBottom(m_footerHeight);
        setViewportMargins(m);
        // The base sized the scroll range for the taller viewport; fit it to the rows shown.
        if (verticalScrollMode() == QAbstractItemView::ScrollPerItem && rowCount() > 0) {
            const int rowH = qMax(1, verticalHeader()->defaultSectionSize());
            // A 180-pixel viewport with 18-pixel rows fits 10 rows, so 25 rows give a scroll range
            // of 0 to 15.
            const int fit = qMax(1, viewport()->height() / rowH);
            verticalScrollBar()->setRange(0, qMax(0, rowCount() - fit));
            verticalScrollBar()->setPageStep(fit);
        }
    }
    layoutFooter();
    m_inGeometry = false;
}

void TRealGrid::layoutFooter()
{
    if (!m_footerVisible) {
        m_footer->hide();
        return;
    }
    const QRect vg = viewport()->geometry();
    // When the row markers are shown, the footer starts under them, so it spans them too.
    const int left = verticalHeader()->isHidden() ? vg.left() : vg.left() - verticalHeader()->width();
    m_footer->setGeometry(left, vg.bottom() + 1, vg.right() - left + 1, m_footerHeight);
    m_footer->show();
    m_footer->raise();
    m_footer->update();
}

void TRealGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Horizontal scrolling moves the columns, so the footer and the header repaint to follow.
    if (dx != 0) {
        m_footer->update();
        m_header->viewport()->update();
    }
}
