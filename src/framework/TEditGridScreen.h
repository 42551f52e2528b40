#pragma once
// TEditGridScreen: a search-then-edit screen whose data is one editable grid, shared by the
// editable-grid input screens `TfrmZZI080` and its variant `TfrmHZI020`.
//
// Layout: `panMain` holds a hidden 1-pixel `panMaster` and `panGrid` with the grid `rgrGrid`
// (rows inserted with Down on the last row or New, deleted with confirmation; read-only cells
// skipped; Enter moves on). The grid has an extra hidden last column "RowID" numbering its rows.
// Buttons: `bbtAdd` "New(F4)", `bbtDelete` "Delete(F9)", `bbtSave` "Save(F2)", `bbtCancel`
// "Cancel(F8)", `bbtClose` "Close(F12)". `qryTemp`, `prcProc` (the save procedure).
//
// How a screen is written:
// - Define the grid columns (field name = the query's field, read-only columns locked).
// - Set `qryQuery` before Search and `prcProc` to the save procedure; its parameters
//   "A" + field name, AU_EMP_NO, AU_IP and AEDITSTATUS receive each changed row.
// - Every posted or deleted row is in the change list at most once (by RowID): state "1"
//   changed, "2" new, "3" deleted. Save sends them in one transaction.
// - ErrFocus(grid, column) in a check focuses the offending cell and stops the handler.

#include "framework/ChangeList.h"
#include "core/Procedures.h"
#include "framework/TfrmZZI010.h"

class QKeyEvent;
class TRealGrid;

class TEditGridScreen : public TfrmZZI010
{
    Q_OBJECT
public:
    QFrame *const panMaster;
    QFrame *const panGrid;
    TRealGrid *const rgrGrid;
    QPushButton *const bbtAdd;
    QPushButton *const bbtDelete;
    db::Query qryTemp;
    db::StoredProc prcProc;

    const TChangeList &changeList() const { return m_changes; }
    TChangeList &changeList() { return m_changes; }
    bool isChanged() const { return m_changed; }
    bool HasPendingChanges() const override { return m_changed || !m_changes.isEmpty(); }
    // The RowID of the entry being saved (ExecuteSave may read it).
    int savingRowId() const { return m_savingRowId; }
    int lastRowId() const { return m_rowCounter; }

    // Virtual operations, in the order the save and search cycles call them.
    virtual void SaveGridChanges(TRealGrid *grid, TChangeList &changes, db::StoredProc &proc);
    virtual void SaveAll();
    virtual void ExecuteSave();

    // Handlers screens attach or call.
    void EnablePanel(QWidget *panel, bool enabled, bool recolour, bool clear);
    virtual void GridColumnTitleClick(int col);
    virtual void GridBeforeDelete(int row, bool *allow);
    virtual void GridBeforeInsert(int row, bool *allow) {}
    virtual void GridEnter();
    virtual void GridKeyDown(QKeyEvent *event);
    virtual void GridKeyUp(QKeyEvent *event);
    virtual void GridAfterPost(int row);
    // Focuses the grid (and the column when not -1), then stops the running handler silently.
    [[noreturn]] void ErrFocus(TRealGrid *grid, int column);
    virtual void rgrGridAfterCalcFooters();
    virtual void edtChange(QWidget *field);
    // Masked edits take only digits, "-", ".", Backspace, Tab, Enter and Esc; true consumes.
    virtual bool edtKeyPress(QWidget *field, QKeyEvent *event);
    bool edtKeyDown(QWidget *field, QKeyEvent *event) override;
    void edtEnter(QWidget *field) override;
    void edtExit(QWidget *field) override;

    void bbtSearchClick() override;
    void bbtSaveClick() override;
    void bbtCancelClick() override;
    virtual void bbtAddClick();
    virtual void bbtDeleteClick();

    // The block copied with Ctrl (anchor row, columns, target row; -1 when unset).
    int blockAnchorRow() const { return m_anchorRow; }
    int blockTargetRow() const { return m_targetRow; }

protected:
    enum Variant { ZZI080, HZI020 };
    TEditGridScreen(Variant variant, const QString &name, QWidget *parent);
    void showEvent(QShowEvent *event) override;

private:
    QString entryState(int row) const;
    TChangeEntry makeEntry(int row) const;
    int rowIdOf(int row) const;
    void ensureRowIdColumn();
    void clearBlock();
    bool inBlock(int row, int col) const;

    Variant m_variant;
    TChangeList m_changes;
    QStringList m_fields;
    bool m_changed = false;
    int m_rowCounter = 0;
    int m_savingRowId = 0;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_anchorRow = -1;
    int m_firstCol = -1;
    int m_lastCol = -1;
    int m_targetRow = -1;
    bool m_prepared = false;
};
