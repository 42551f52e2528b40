#pragma once
// "카트등록": the carts (HG010MS) the starter assigns to teams, listed by number and edited in
// the entry fields at the right. No search conditions. The cart number is the key of a stored
// cart: it is typed on new rows only. Rows are saved through PR_HGI010_01, which refuses a
// number already stored and a cart on a slot of a team still out today.

#include "course/TRecordListScreen.h"

class QLineEdit;
class TCodeCombo;

class TfrmHGI010 : public TRecordListScreen
{
    Q_OBJECT
public:
    explicit TfrmHGI010(QWidget *parent = nullptr);

    QLineEdit *const edtCartNo;
    QLineEdit *const edtCartName;
    TCodeCombo *const cboRunYn;
    QLineEdit *const edtRemark;

    static QString querySql();

    void bbtSearchClick() override;
    bool SaveChanges() override;
    void ShowCurrentRow() override;

private:
    void buildGrid();
    void buildBody();

};
