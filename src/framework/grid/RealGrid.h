#pragma once
// TRealGrid: the one grid of the program, for editable lists and read-only result grids.
//
// - Columns are addressed by field name (or index); values are text.
// - Headings of one to three rows: a column's `groups` name the upper rows; neighbouring
//   visible columns with the same group text share one heading cell.
// - A footer row under the rows: sums and counts in a number format ("#,##0"), or texts a
//   screen sets; afterCalcFooters() follows every recalculation.
// - Pick-list columns store the value and show its display text; check-box columns store
//   "Y"/"N" (or their own pair) and toggle on a click or Space.
// - Colours: a colour set (switchable at run time), per-column and per-cell colours, a hook
//   that colours any cell, read-only cells in their own colour.
// - A row-marker column at the left (hidden unless turned on) whose text the screen sets
//   per row ("취소", "삭제"); clicking it emits rowMarkerClicked().
// - Fill from a query in packets of 100 rows: the first packet shows at once, the rest
//   follows in the background (or at once through fetchAll()).
// - Editing: a changed row is "posted" when the current row moves away or post() is called,
//   which emits afterPost(). Down on the last row appends a row when insertion is allowed,
//   up to the insertion limit; Ctrl+Delete deletes the current row when deleting is allowed.
// - Keys reach keyDown()/keyUp() first; a handler that accepts the event consumes the key.
// - Leaving a row can be refused: before the current row changes to another row (keys, mouse,
//   setCurrentRow/Cell, the move functions, Enter, Down on the last row, enterNewRow()),
//   rowExiting(row, &allow) is emitted; a handler that clears `allow` keeps the row current.
//   Removing or clearing rows is never refused.

#include "framework/grid/RealColumn.h"
#include "framework/grid/RealGridModel.h"

#include <QTableView>

#include <functional>
#include <optional>

namespace db {
class Query;
}
class TRealHeader;
class TRealFooterBar;
class QTimer;

class TRealGrid : public QTableView
{
    Q_OBJECT
public:
    using RowSource = TRealGridModel::RowSource;
    using CellStyleHook = TRealGridModel::CellStyleHook;
    using RowState = TRealGridModel::RowState;

    explicit TRealGrid(QWidget *parent = nullptr);
    ~TRealGrid() override;

    TRealGridModel *gridModel() const { return m_model; }

    // --- Columns
    void setColumns(const QList<TRealColumn> &columns);
    int addColumn(const TRealColumn &column);
    void clearColumns();
    int columnCount() const;
    const TRealColumn &column(int col) const;
    void setColumn(int col, const TRealColumn &column);
    int columnIndex(const QString &field) const;   // -1 when there is none
    QString fieldName(int col) const;
    QString columnTitle(int col) const;
    void setColumnTitle(int col, const QString &title);
    void setColumnVisible(int col, bool visible);
    void setColumnVisible(const QString &field, bool visible);
    bool isColumnVisible(int col) const;
    void setColumnReadOnly(int col, bool readOnly);
    void setColumnWidth(int col, int width);
    void setPickList(const QString &field, const QStringList &display, const QStringList &values);
    // Visible columns (logical indexes) in the order the user sees them.
    QList<int> visibleColumns() const;
    // Logical indexes of all columns in display order (hidden ones too).
    QList<int> columnsInDisplayOrder() const;
    int headingLevels() const;

    // --- Rows and cells
    int rowCount() const;
    QString cell(int row, int col) const;
    QString cell(int row, const QString &field) const;
    void setCell(int row, int col, const QString &value);
    void setCell(int row, const QString &field, const QString &value);
    QString displayText(int row, int col) const;
    QString displayText(int row, const QString &field) const;
    // The row's values by column (an empty list for a row that does not exist); valid until
    // the grid changes.
    const QStringList &rowValues(int row) const;
    bool isRowEmpty(int row) const;
    int appendRow(const QStringList &values = {});   // ignores the insertion limit
    int insertRow(int row, const QStringList &values = {});
    // Inserts an empty row at `row` (-1: after the last) and makes it current, once the
    // current row may be left; returns the new row, or -1 when leaving was refused.
    int enterNewRow(int row = -1);
    // Asks whether the current row may be left for `newRow` (rowExiting); true when there is
    // no current row or `newRow` is the current row.
    bool mayLeaveRow(int newRow);
    void removeRow(int row);                          // no questions, no signals
    bool deleteRow(int row);                          // beforeDelete() may refuse
    void clearRows();

    int currentRow() const;
    int currentColumn() const;
    void setCurrentCell(int row, int col);
    void setCurrentRow(int row);
    void setCurrentColumn(int col);
    void setCurrentColumn(const QString &field);
    QString currentValue(const QString &field) const;
    // Record navigation (the |◀ ◀ ▶ ▶| buttons of the inquiry bases): the first row, the one
    // before, the one after (reading the next packet when the shown rows end) and the last
    // (after reading every row). Nothing happens where there is no such row.
    void moveFirst();
    void movePrior();
    void moveNext();
    void moveLast();

    RowState rowState(int row) const;
    void setRowState(int row, RowState state);
    void resetRowStates();

    // Ends the edit of the current row: commits an open editor; emits afterPost(row) when the
    // row was changed since it became current.
    void post();
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    using QTableView::edit;   // edit(index) opens the editor of a cell

    // --- Filling. fill() drops the rows, reads the first packet at once and the rest in
    // further packets. When the grid has no columns, columns are made from the field names.
    // Fields go to the columns of the same name; when no name matches, field i to column i.
    void fill(const QStringList &fieldNames, RowSource source);
    // The query must have been opened; it stays open until every row is read (fetchAll() or
    // fetchComplete()) and is then closed when closeWhenDone is set.
    void fill(db::Query &query, bool closeWhenDone = true);
    void fillAll(db::Query &query);                   // every row now, query closed
    bool hasPendingRows() const;
    void fetchAll();
    void setPacketSize(int rows);
    int packetSize() const;
    void setBackgroundFetch(bool on) { m_backgroundFetch = on; }
    // A result is open after fill()/fillAll() until close(); export and navigation need one.
    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    void close();                                     // drop rows and the rest of a source

    // --- Footers
    void setFooterVisible(bool visible);
    bool isFooterVisible() const { return m_footerVisible; }
    QString footerText(int col) const;
    QString footerText(const QString &field) const;
    void setFooterText(int col, const QString &text);
    void setFooterText(const QString &field, const QString &text);
    double footerValue(int col) const;              // sum or count of the last calculation
    // The same exactly, when every summed cell held a whole number (and the sum fits qint64);
    // nothing for a column with decimals or without a sum or count.
    std::optional<qint64> footerAmount(int col) const;
    void calcFooters();                              // recalculates, then afterCalcFooters()
    void setFooterHeight(int height);

    // --- Appearance
    void setColors(const TRealColors &colors);
    const TRealColors &colors() const;
    void setCellColor(int row, int col, const QColor &bg, const QColor &fg = {});
    void clearCellColors();
    void setCellStyleHook(CellStyleHook hook);
    void setTitleHeight(int height);                 // one heading row (default 21)
    void setRowHeight(int height);                   // default 18

    // --- Behaviour
    void setReadOnly(bool readOnly);                 // no editing, typed characters ignored
    bool isReadOnly() const { return m_readOnly; }
    void setRowSelect(bool whole);                   // select whole rows (default on)
    bool isRowSelect() const { return m_rowSelect; }
    void setColumnsMovable(bool movable);
    void setColumnsSizable(bool sizable);
    void setSortOnTitleClick(bool on) { m_sortOnClick = on; }
    void sortByColumn(int col, Qt::SortOrder order);
    void clearSortMarks();
    void setInsertAllowed(bool allowed) { m_insertAllowed = allowed; }
    bool isInsertAllowed() const { return m_insertAllowed; }
    // Interactive insertion (Down on the last row) stops at this many rows; 0: no limit.
    void setMaxInsertRows(int rows) { m_maxInsertRows = rows; }
    int maxInsertRows() const { return m_maxInsertRows; }
    void setDeleteAllowed(bool allowed) { m_deleteAllowed = allowed; }
    // Ctrl+Delete asks "현재 자료를 삭제하시겠습니까?" first when set.
    void setConfirmDelete(bool confirm) { m_confirmDelete = confirm; }
    void setEnterMovesOn(bool on) { m_enterMovesOn = on; }

    // --- Row-marker column
    void setRowMarkerVisible(bool visible, int width = 40);
    bool isRowMarkerVisible() const;
    QString rowMarker(int row) const;
    void setRowMarker(int row, const QString &text);
    void clearRowMarkers();

signals:
    void cellChanged(int row, int col);        // any value change
    void cellEdited(int row, int col);         // a change made by the user
    void checkToggled(int row, int col);
    void rowEnter(int row);
    void rowExit(int row);
    // Before the current row changes: clear *allow to keep `row` current.
    void rowExiting(int row, bool *allow);
    void afterPost(int row);
    void beforeInsert(int row, bool *allow);
    void afterInsert(int row);
    void beforeDelete(int row, bool *allow);
    void afterDelete(int row);
    void afterCalcFooters();
    void cellDoubleClicked(int row, int col);
    void titleClicked(int col);
    void rowMarkerClicked(int row);
    void keyDown(QKeyEvent *event);
    void keyUp(QKeyEvent *event);
    void packetLoaded(int rowsNow);
    void fetchComplete();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void keyboardSearch(const QString &search) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void applyPalette();
    void applyColumn(int col);
    void applyAllColumns();
    void onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void onTitleClicked(int section);
    void scheduleFetch();
    void backgroundFetch();
    bool tryInteractiveInsert();
    void moveOn();
    void layoutFooter();

    TRealGridModel *m_model = nullptr;
    TRealHeader *m_header = nullptr;
    TRealFooterBar *m_footer = nullptr;
    QTimer *m_fetchTimer = nullptr;
    QHash<int, QString> m_footerTexts;
    QHash<int, double> m_footerValues;
    QHash<int, qint64> m_footerAmounts;
    int m_titleHeight = 21;
    int m_footerHeight = 20;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_maxInsertRows = 0;
    int m_postRow = -1;            // row changed since it became current
    int m_lastRow = -1;
    bool m_footerVisible = false;
    bool m_readOnly = false;
    bool m_rowSelect = true;
    bool m_sortOnClick = true;
    bool m_insertAllowed = false;
    bool m_deleteAllowed = false;
    bool m_confirmDelete = true;
    bool m_enterMovesOn = true;
    bool m_backgroundFetch = true;
    bool m_active = false;
    bool m_filling = false;
    bool m_footerDirty = false;
    bool m_inGeometry = false;
    bool m_leaveApproved = false;  // the row change under way passed its check
    bool m_askingLeave = false;
};
