#pragma once
// "1/N" of the fee settlement screen: shares the nine sales items and the golf shop of a party
// among its unpaid players, moves amounts between them by double-click and merges a column
// into the selected player (TBillSplitDialog, see payments/TfrmHZH080.h for the list's
// behaviour and the host interface).
//
// List `rgrGrid` (23 columns, see Column): the item amounts 2 to 9 and 20 with their sums in the
// footer row "Sum"; hidden 10 to 18 (quantity, net amount text, taxes, funds) which the dialog
// never changes; 19 the paid mark ("Y" paid); 21 course and 22 tee time.
//
// Paid rows are drawn grey and stay as they are: they take no part in 1/N, a double-click on
// one says "이미 정산되어 있는 락카번호입니다." (also to put a held amount down), a merge
// neither takes from them nor gives to one (selected paid row: the same message), and the
// shade houses of a paid row are not folded. Rows are grouped by course and tee time in list
// order; the 2nd, 4th, ... 30th group is drawn on RGB 255, 251, 240.
//
// Buttons beside OK, each "선택한 고객으로 합산": `btn_Entr` (column 2), `btn_Cart` (3),
// `btn_GolfLounge` (5) add up the column over the unpaid rows into the selected row;
// `btn_ShadeHouse` folds 5T and 15T into 1T in every unpaid row. None of them recalculates
// the footer sums (the column sums stay the same).
//
// Host (fee settlement screen):
//   TfrmHZH140 dialog(this);
//   for each settlement row: dialog.AddRow({locker, name, entry, cart, rental, lounge, 1T, 5T,
//       15T, others, quantity, net amount, VAT, excise, education, rural, sports fund,
//       other sales, entry fee, paid mark, golf shop, course, tee time});
//   dialog.CalcFooters();
//   if (RunSplitDialog(dialog))
//       for each row r: dialog.Cell(r, col) (or Amount) back into the same columns of row r.

#include "payments/TfrmHZH080.h"

class TfrmHZH140 : public TBillSplitDialog
{
    Q_OBJECT
public:
    enum Column {
        colLockerNo = 0, colComeName, colEntrAmt, colCartAmt, colRentAmt, colGolfLounge,
        colShadeHouse1T, colShadeHouse5T, colShadeHouse15T, colGolfEtc,
        colSaleQty, colNetAmt, colVatAmt, colExciseAmt, colEduAmt, colVillageAmt, colSportsAmt,
        colEtcSaleFee, colVirtualEntrFee, colPayYn, colGolfShop, colGubun, colComeTime,
        columnCount
    };

    static const QString kPaidRow;         // "이미 정산되어 있는 락카번호입니다."
    static const QString kNoCurrentRow;    // "합산할 고객을 먼저 선택해주세요."
    static const QColor kEvenGroup;        // RGB 255, 251, 240

    explicit TfrmHZH140(QWidget *parent = nullptr);

    QCheckBox *const chkEntrAmt;
    QCheckBox *const chkCartAmt;
    QCheckBox *const chkRentAmt;
    QCheckBox *const chkGolfLounge;
    QCheckBox *const chkShadeHouse1T;
    QCheckBox *const chkShadeHouse5T;
    QCheckBox *const chkShadeHouse15T;
    QCheckBox *const chkGolfEtc;
    QCheckBox *const chkGolfShop;

    QPushButton *const btn_Entr;
    QPushButton *const btn_Cart;
    QPushButton *const btn_GolfLounge;
    QPushButton *const btn_ShadeHouse;

    bool IsPaid(int row) const;
    // The colour a row is drawn on: grey when paid, the group colour on even groups, else
    // invalid (the list's own colour).
    QColor RowColor(int row) const;

    void btn_EntrClick();
    void btn_CartClick();
    void btn_GolfLoungeClick();
    void btn_ShadeHouseClick();

protected:
    QList<int> splitColumns() const override;
    bool takesPart(int row) const override;
    bool refusesRow(int row) override;

private:
    // Adds up `col` over the unpaid rows into the selected row.
    void mergeInto(QPushButton *button, int col);
};
