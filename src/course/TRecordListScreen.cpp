/*
 * Extends TfrmHZI000 so that empty grid rows are not kept as records. Leaving a row (rowExit)
 * removes it when it is empty; Add does nothing on an empty current row; dropEmptyRows is there
 * for a save to call; and a save that leaves the grid empty appends one fresh row. m_removing is
 * shared by these paths so that a rowExit raised while a row is being removed is ignored.
 */
#include "course/TRecordListScreen.h"

#include "framework/grid/RealGrid.h"

#include <QApplication>
#include <QPushButton>

TRecordListScreen::TRecordListScreen(const QString &formName, QWidget *parent)
    : TfrmHZI000(formName, parent)
{
    // The handler runs through RunHandler with the row just left.
    connect(rgrGrid, &TRealGrid::rowExit, this,
            [this](int row) { RunHandler([&] { removeEmptyRowLeft(row); }); });
}

void TRecordListScreen::removeEmptyRowLeft(int row)
{
    // Nothing happens while a removal is under way, while loading, or for a row outside the grid.
    if (m_removing || isLoading() || row < 0 || row >= rgrGrid->rowCount())
        return;
    // Leaving for Cancel, Delete or Save: those buttons deal with the row themselves.
    const QWidget *focus = QApplication::focusWidget();
    if (focus == bbtCancel || focus == bbtDelete || focus == bbtSave)
        return;
    if (rgrGrid->isRowEmpty(row))
        removeRowQuietly(row);
}

void TRecordListScreen::removeRowQuietly(int row)
{
    // The previous flag is restored rather than cleared, so a removal nested inside another leaves
    // the outer one still marked.
    const bool wasRemoving = m_removing;
    m_removing = true;
    rgrGrid->removeRow(row);
    m_removing = wasRemoving;
}

void TRecordListScreen::dropEmptyRows()
{
    // Goes from the last row to the first so a removal does not shift the rows still to be
    // checked.
    for (int r = rgrGrid->rowCount() - 1; r >= 0; --r) {
        if (rgrGrid->isRowEmpty(r))
            removeRowQuietly(r);
    }
}

void TRecordListScreen::bbtAddClick()
{
    const int row = rgrGrid->currentRow();
    // Add on an empty current row returns at once, so the grid never gets a second empty row.
    if (row >= 0 && row < rgrGrid->rowCount() && rgrGrid->isRowEmpty(row))
        return;
    TfrmHZI000::bbtAddClick();
}

void TRecordListScreen::bbtSaveClick()
{
    TfrmHZI000::bbtSaveClick();
    // Only outside search mode, and only when the save left no rows: the fields are cleared and a
    // new empty row is appended, made current and shown.
    if (!isSearchMode() && rgrGrid->rowCount() == 0) {
        clearBoundFields();
        const int row = rgrGrid->appendRow();
        rgrGrid->setCurrentRow(row);
        ShowCurrentRow();
    }
}
