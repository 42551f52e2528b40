#pragma once
// Golf input screens of the "list with bound entry fields" kind.
//
// Layout: `panMain` holds a hidden 4-pixel `panHead` and `panSubMain`, which holds `panGrid`
// (the list `rgrGrid`) and `panBody` (514 pixels at the right, the entry fields; the screen
// gives it a layout). Buttons: navigation `sbtFirst` .. `sbtLast` at the left, `bbtAdd`
// "신규(F4)", `bbtDelete` "삭제(F9)", Save, Cancel, Close. Ctrl+F2 shows the change list.
//
// How a screen is written:
// - Define the list columns of `rgrGrid` (field name, title, pick lists); mark key columns
//   with setKeyColumn(). Without columns the list takes the query's fields.
// - Put entry fields into `panBody` and bind each to a list column: bindField(field, title)
//   (the field's "hint" is the column title). Bound edits, memos, masked edits, numeric
//   edits, code combos, text labels and numeric labels follow the current row; edits write
//   back into it.
// - Set `qryQuery` (statement and parameters) before Search, and `prcSaveData` to the save
//   procedure; its parameters "A" + field name receive each changed row, with AU_EMP_NO,
//   AU_IP and AEDITSTATUS ("1" changed, "2" new, "3" deleted).
// - Override SaveChanges / AfterSave / ShowCurrentRow / StoreFieldValue where the screen
//   saves or shows differently.

#include "framework/ChangeList.h"
#include "core/Procedures.h"
#include "framework/TfrmZZI010.h"

class QToolButton;
class TRealGrid;

class TfrmHZI000 : public TfrmZZI010
{
    Q_OBJECT
public:
    explicit TfrmHZI000(const QString &name = QStringLiteral("frmHZI000"),
                        QWidget *parent = nullptr);

    QFrame *const panHead;
    QFrame *const panSubMain;
    QFrame *const panGrid;
    QFrame *const panBody;
    TRealGrid *const rgrGrid;
    QToolButton *const sbtFirst;
    QToolButton *const sbtPrior;
    QToolButton *const sbtNext;
    QToolButton *const sbtLast;
    QPushButton *const bbtAdd;
    QPushButton *const bbtDelete;
    db::StoredProc prcSaveData;

    // Binding and keys.
    static void bindField(QWidget *field, const QString &columnTitle);
    void setKeyColumn(const QString &field, bool key = true);
    bool isKeyColumn(int col) const;
    QList<QWidget *> boundFields() const;
    QList<QWidget *> boundFields(int col) const;

    // The pending changes (a copy of each stored row with its state).
    const TChangeList &changeList() const { return m_changes; }
    QString workDate() const { return m_workDate; }
    bool isLoading() const { return m_loading; }
    bool isChanged() const { return m_changed; }
    bool isNewRow() const { return m_newRow; }
    // Rows logged in the change list, or fields edited since the row was stored.
    bool HasPendingChanges() const override { return !m_changes.isEmpty() || m_changed; }

    // Reads qryQuery into the list. False when a parameter has no value (status message).
    bool LoadList();

    // Virtual operations, in the order the save and search cycles call them.
    virtual bool SaveChanges();
    virtual bool AfterSave();
    virtual void ShowCurrentRow();
    virtual void StoreFieldValue(QWidget *field);
    // The check on leaving a list row (the navigation buttons, the list's keys and mouse, Add):
    // false keeps the row current with the values typed into it; the check shows its own
    // message. Not asked while the list loads. Every row passes here.
    virtual bool CanLeaveRow(int row);
    // Called for each change-list entry once its column parameters, AU_EMP_NO and AU_IP are
    // set, just before the save procedure runs: a screen adds the parameters that are not
    // list columns. Nothing here.
    virtual void BeforeSaveRow(const TChangeEntry &entry);

    // Handlers.
    void bbtSearchClick() override;
    void bbtSaveClick() override;
    void bbtCancelClick() override;
    virtual void bbtAddClick();
    virtual void bbtDeleteClick();
    virtual void sbtFirstClick();
    virtual void sbtPriorClick();
    virtual void sbtNextClick();
    virtual void sbtLastClick();
    virtual void edtChange(QWidget *field);
    virtual void mdtWorkDateChange();
    // Ctrl+F2: the change-list viewer.
    virtual void showChangeList();

    // Appends the row to the change list with its state ("1" changed, "2" new, "3" deleted);
    // a changed or deleted row is listed only when it came from the database (hidden mark "Y").
    void logRow(const QString &state, int row);

    bool edtKeyDown(QWidget *field, QKeyEvent *event) override;

protected:
    void afterSearchClick() override;
    void showEvent(QShowEvent *event) override;
    // Finds the bound fields, wires their change signals and the business date (once).
    void prepareFields();
    // Clears every bound field inside panBody.
    void clearBoundFields();
    void enableKeyFields(bool enabled);
    // Stores the current row when the bound fields changed: logs it as changed.
    void storeCurrentRow(int row);
    void ensureTempColumn();
    // Cancel after its question: drops the pending changes, the list and the bound fields and
    // returns to search mode.
    void discardAndCancel();

private:
    void onRowEnter(int row);
    void onRowExit(int row);
    QStringList entryValues(int row) const;
    int columnOfField(int fieldIndex) const;
    void pressNav(QToolButton *button);

    TChangeList m_changes;
    QStringList m_fields;            // the query's field names at the last load
    QSet<QString> m_keyColumns;      // upper-case field names
    QList<QWidget *> m_bound;
    QString m_workDate;
    bool m_loading = false;
    bool m_changed = false;
    bool m_newRow = false;
    bool m_prepared = false;
    bool m_reselecting = false;
};
