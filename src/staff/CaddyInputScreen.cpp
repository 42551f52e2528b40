/*
 * A grid screen that keeps empty rows out of its list. An empty row is removed when the cursor
 * leaves it, empty rows are dropped before the base class saves, and a save that leaves no rows is
 * followed by one fresh empty row ready for input. m_removing stops the row-exit handler from
 * acting while rows are being removed.
 */
#include "staff/CaddyInputScreen.h"

#include "framework/FormHelpers.h"
#include "framework/grid/RealGrid.h"

#include <QApplication>
#include <QPushButton>

TCaddyInputScreen::TCaddyInputScreen(const QString &name, QWidget *parent)
    : TfrmHZI000(name, parent)
{
    connect(rgrGrid, &TRealGrid::rowExit, this,
            [this](int row) { RunHandler([&] { removeEmptyRowLeft(row); }); });
}

void TCaddyInputScreen::removeEmptyRowLeft(int row)
{
    if (m_removing || isLoading() || row < 0 || row >= rgrGrid->rowCount()
        || !rgrGrid->isRowEmpty(row))
        return;
    QWidget *focus = QApplication::focusWidget();
    // Leaving the row by focusing Cancel, Delete or Save keeps it in place.
    if (focus && (focus == bbtCancel || focus == bbtDelete || focus == bbtSave))
        return;
    // Removing the row moves the list again while the row still exists: that move must not
    // remove it a second time.
    m_removing = true;
    rgrGrid->removeRow(row);
    m_removing = false;
}

void TCaddyInputScreen::bbtSaveClick()
{
    const int row = rgrGrid->currentRow();
    // A current row that cannot be left stops the save before the base class runs.
    if (rgrGrid->rowCount() > 0 && !CanLeaveRow(row))
        return;
    TfrmHZI000::bbtSaveClick();
    if (!isSearchMode() && rgrGrid->rowCount() == 0)
        addEmptyRow();
}

bool TCaddyInputScreen::SaveChanges()
{
    m_removing = true;
    // Removing from the last row down keeps the indexes of rows not yet visited valid.
    for (int r = rgrGrid->rowCount() - 1; r >= 0; --r) {
        if (rgrGrid->isRowEmpty(r))
            rgrGrid->removeRow(r);
    }
    m_removing = false;
    return TfrmHZI000::SaveChanges();
}

void TCaddyInputScreen::addEmptyRow()
{
    clearBoundFields();
    const int row = rgrGrid->appendRow();
    rgrGrid->setCurrentRow(row);
    enableKeyFields(true);
    ShowCurrentRow();
}
