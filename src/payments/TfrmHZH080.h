#pragma once
// "지정금액분할" and what the two 1/N dialogs (TfrmHZH070 prepaid, TfrmHZH140 settlement)
// share: the list, the unit choice, the held amount and the modal-run test seam.
//
// TfrmHZH080 asks how much of a cell's amount to move. The 1/N dialog that opens it calls
// SetAvailable(cell value) first (the amount field `wneAssignAmt` is preset to it) and, when
// it closes with OK, reads AssignAmt(). OK refuses an amount of 0 or less and one above the
// available amount, and then stays open.
//
// TBillSplitDialog, the base of both 1/N dialogs. Neither touches the database: the host
// screen fills the list, shows the dialog and copies the list back after OK.
//
//   Host, before exec():  AddRow(values) for each row (values in the dialog's column order;
//                         amounts as whole-won text), then CalcFooters(). Options may be
//                         preset through the check boxes and SetUnitIndex().
//   Host, after OK:       Cell(row, col) / Amount(row, col) for each row, same rows, same order.
//   Run it with RunSplitDialog() so that tests can drive it.
//
// In the dialog:
//   1/N 실행 (bbt1aNExec): for each ticked item column in turn, the amounts of the rows taking
//     part (the dialog decides which) are added up and shared out again with
//     BillSplit::ShareOut in the unit of `rdgUnit`; a total of 0 leaves the column alone.
//     The footer sums are recalculated at the end, also after a refusal. Refused while an
//     amount is held, without a unit, and when no row takes part.
//   Double-click on a cell: with nothing held, takes the cell's amount (all of it, or with
//     "지정금액분할" ticked the part TfrmHZH080 asks for) and holds it; with an amount held, puts
//     it down into the cell when it is in the same column ("타매출 항목으로 금액을 이동할 수 없습니다"
//     otherwise). Zero and negative cells give nothing. Only the amount moves: no other
//     column of either row changes. The list shows the drag cursor while an amount is held.
//   OK: refused with "분할처리된 금액이 존재합니다" while an amount is held. Close drops it.
// The footer sums change only through CalcFooters() (the host's, and 1/N's): a move leaves
// them as they were.

#include "framework/TfrmZZH000.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class TNumEdit;
class TRealGrid;

class TfrmHZH080 : public TfrmZZH000
{
    Q_OBJECT
public:
    explicit TfrmHZH080(QWidget *parent = nullptr);

    QLabel *const lblAssignAmt;
    TNumEdit *const wneAssignAmt;

    // The cell's amount: presets the field and is the most that may be moved.
    void SetAvailable(qint64 amount);
    qint64 Available() const { return m_available; }
    // The amount to move, in whole won; meaningful after OK.
    qint64 AssignAmt() const;

    void bbtOKClick() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    qint64 m_available = 0;
};

// Runs one of the splitting dialogs (TfrmHZH070, TfrmHZH140, TfrmHZH080) modally; true when it
// closed with OK.
bool RunSplitDialog(TfrmZZH000 &dialog);

// Test seam: while set, RunSplitDialog calls the hook with its dialog once the dialog runs
// modally. The hook drives the dialog; a dialog the hook leaves open is then closed with
// Cancel, so that a test never waits on it. An empty function removes the hook.
void SetSplitDialogHook(std::function<void(TfrmZZH000 *)> hook);

class TBillSplitDialog : public TfrmZZH000
{
    Q_OBJECT
public:
    // Messages of the list.
    static const QString kHeldAmount;      // "분할처리된 금액이 존재합니다"
    static const QString kOtherColumn;     // "타매출 항목으로 금액을 이동할 수 없습니다"

    TRealGrid *const rgrGrid;
    QGroupBox *const rdgUnit;              // "1/N 단위": 1, 10, 100, 1000
    QCheckBox *const chkAssignAmtDev;      // "지정금액분할"
    QPushButton *const bbt1aNExec;         // "1/N 실행"

    // --- Host interface
    // Appends a row; `values` in column order (missing ones empty). Returns the row.
    int AddRow(const QStringList &values);
    int RowCount() const;
    QString Cell(int row, int col) const;
    // A cell as whole won (empty or unreadable text counts 0).
    qint64 Amount(int row, int col) const;
    // The footer row: "Sum" and the column sums of the amount columns.
    void CalcFooters();
    // The sum the footer shows for an amount column (as of the last CalcFooters()).
    qint64 FooterSum(int col) const;

    // The unit choice: its index (0..3 for 1, 10, 100, 1000; -1 for none) and the unit
    // (0 when none is chosen).
    int UnitIndex() const;
    void SetUnitIndex(int index);
    qint64 Unit() const;

    // The held amount: its column (-1 when nothing is held) and size.
    bool IsHolding() const { return m_heldColumn >= 0; }
    int HeldColumn() const { return m_heldColumn; }
    qint64 HeldAmount() const { return m_heldAmount; }

    // --- Handlers
    virtual void bbt1aNExecClick();
    // Double-click on the current cell of the list.
    virtual void rgrGridDblClick();
    void bbtOKClick() override;

protected:
    TBillSplitDialog(const QString &name, const QList<int> &amountColumns, QWidget *parent);

    // The ticked item columns, in the order 1/N shares them out.
    virtual QList<int> splitColumns() const = 0;
    // True when the row takes part in 1/N.
    virtual bool takesPart(int row) const;
    // True when an amount may be taken from the column.
    virtual bool isTakeable(int col) const;
    // True when "지정금액분할" asks for the part to take from the column.
    virtual bool asksAmount(int col) const;
    // True (after its message) when the row may not be touched by a double-click.
    virtual bool refusesRow(int row);

    void setAmount(int row, int col, qint64 amount);
    const QList<int> &amountColumns() const { return m_amountColumns; }
    // A group box holding the widgets in a row.
    QGroupBox *makeGroup(const QString &name, const QString &title,
                         const QList<QWidget *> &widgets);

    void showEvent(QShowEvent *event) override;

private:
    void hold(int col, qint64 amount);
    void release();

    QList<int> m_amountColumns;
    QButtonGroup *m_units = nullptr;
    int m_heldColumn = -1;
    qint64 m_heldAmount = 0;
    bool m_footersDone = false;
};
