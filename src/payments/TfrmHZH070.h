#pragma once
// "1/N" of the prepaid settlement screen: shares the cart and rental amounts of a party among
// its players, and moves amounts between players by double-click (TBillSplitDialog, see
// payments/TfrmHZH080.h for the list's behaviour and the host interface).
//
// List `rgrGrid`: 0 "락카번호", 1 "내장객명", 2 "입장금액", 3 "카트금액", 4 "대여금액"; the three
// amounts with their sums in the footer row "Sum". Options: "1/N 항목선택" `chkCartAmt` and
// `chkRentAmt` (both ticked), `rdgUnit` (100), "기타" `chkAssignAmtDev` (unticked), and
// `bbt1aNExec` "1/N 실행".
//
// Every row takes part in 1/N. "지정금액분할" asks for the part to take only in the cart and
// rental columns; an entry amount is always taken whole.
//
// Host (prepaid settlement screen):
//   TfrmHZH070 dialog(this);
//   for each list row: dialog.AddRow(lockerNo, name, entry, cart, rental);
//   dialog.CalcFooters();
//   if (RunSplitDialog(dialog))
//       for each row r: dialog.Amount(r, colEntrAmt) / colCartAmt / colRentAmt back into row r.

#include "payments/TfrmHZH080.h"

class TfrmHZH070 : public TBillSplitDialog
{
    Q_OBJECT
public:
    enum Column { colLockerNo = 0, colComeName, colEntrAmt, colCartAmt, colRentAmt };

    explicit TfrmHZH070(QWidget *parent = nullptr);

    QCheckBox *const chkCartAmt;    // "카트금액"
    QCheckBox *const chkRentAmt;    // "대여금액"

    using TBillSplitDialog::AddRow;
    int AddRow(const QString &lockerNo, const QString &comeName, qint64 entrAmt, qint64 cartAmt,
               qint64 rentAmt);

protected:
    QList<int> splitColumns() const override;
    bool asksAmount(int col) const override;
};
