#pragma once
// "락카후불 등록": the day's post-paid business-place bills (restaurant and shade-house sales
// charged to a locker, HA030MS), edited row by row and moved from the temporary locker "999"
// to the locker that finally pays.
//
// Search panel: `mdtWorkDate` ("영업일자") with `wlbYoil`, and `cboLockerGubun` ("락카구분":
// "임시락카" '1' lists the bills still on "999", "확정락카" '2' the others). The list `rgrGrid`
// holds the bills; the entry fields at the right edit the current one. The key of a bill
// (business place, POS, receipt number, sequence) is typed on new rows only. Leaving a row
// with nothing in it removes it. Rows are saved through PR_HAI040_01, which decides the paying
// visit (DECI_LOCKER_SEQ) itself.

#include "framework/TfrmHZI000.h"

class QLabel;
class QToolButton;
class QLineEdit;
class TCodeCombo;
class TMaskEdit;
class TNumEdit;

class TfrmHAI040 : public TfrmHZI000
{
    Q_OBJECT
public:
    explicit TfrmHAI040(QWidget *parent = nullptr);

    TMaskEdit *const mdtWorkDate;
    QLabel *const wlbYoil;
    TCodeCombo *const cboLockerGubun;

    QLineEdit *const edtUpjangCode;
    QLineEdit *const edtUpjangName;
    QToolButton *const bbtUpjangCode;
    QLineEdit *const edtPosNo;
    QLineEdit *const edtSeqNo;
    TCodeCombo *const cboSaleYn;
    QLineEdit *const edtBillNo;
    TNumEdit *const wneSaleAmt;
    QLabel *const wlbHotelRsvNo;
    QLabel *const wlbHotelManageNo;
    QLabel *const wlbHotelSeqNo;
    QLabel *const wlbSaveGubun;
    QLineEdit *const edtTempLockerNo;
    QLineEdit *const edtDeciLockerNo;
    QLineEdit *const edtTempLockerSeq;
    QLineEdit *const edtDeciLockerSeq;

    // The locker post-pay statement of one date and locker kind, its values bound.
    static QString querySql(const QString &lockerGubun);

    void bbtSearchClick() override;
    void bbtSaveClick() override;
    bool SaveChanges() override;
    void ShowCurrentRow() override;
    void edtChange(QWidget *field) override;

private:
    void buildSearchPanel();
    void buildGrid();
    void buildBody();
    void removeEmptyRowLeft(int row);
    void removeRowQuietly(int row);
    void addEmptyRow();
    void fillUpjangName();

    QString m_saleDate;        // the date of the list shown
    bool m_removing = false;
};
