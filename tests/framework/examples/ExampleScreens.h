#pragma once
// Example screens, one per base, written the way the program's screens are written. They
// work on the example table TEST_ITEM and its procedure PR_HXI900_01 (ExampleDb.h).

#include "framework/TfrmHZH000.h"
#include "framework/TfrmHZI000.h"
#include "framework/TfrmHZI020.h"
#include "framework/TfrmHZS000.h"
#include "framework/TfrmZZI010.h"
#include "framework/TfrmZZI080.h"

class QLabel;
class QLineEdit;
class TMaskEdit;
class TNumEdit;

// Search-then-edit: find one item by code, edit its name.
class TfrmZXI900 : public TfrmZZI010
{
    Q_OBJECT
public:
    explicit TfrmZXI900(QWidget *parent = nullptr);

    QLabel *wlbFindCode;
    QLineEdit *edtFindCode;
    QLabel *wlbName;
    QLineEdit *edtName;
    int searches = 0;
    int saves = 0;

    void bbtSearchClick() override;
    void bbtSaveClick() override;
};

// A picker shown as a modal window: OK (F10) ends it with Accepted.
class TfrmZXI920 : public TfrmZZI000
{
    Q_OBJECT
public:
    explicit TfrmZXI920(QWidget *parent = nullptr);

    QLineEdit *edtName;
    QPushButton *bbtOK;

    virtual void bbtOKClick();
};

// List with bound entry fields over TEST_ITEM.
class TfrmHXI900 : public TfrmHZI000
{
    Q_OBJECT
public:
    explicit TfrmHXI900(QWidget *parent = nullptr);

    QLineEdit *edtCodeFrom;
    QLineEdit *edtItemCode;
    QLineEdit *edtItemName;
    TNumEdit *wneItemQty;
    // When set, a row without a name may not be left.
    bool requireName = false;
    // A fault after the save's commit: "after save" (AfterSave fails) or "reload" (the list
    // cannot be read again).
    QString faultAfterCommit;

    void bbtSearchClick() override;
    bool CanLeaveRow(int row) override;
    bool AfterSave() override;
};

// Editable grid over TEST_ITEM.
class TfrmHXI910 : public TfrmZZI080
{
    Q_OBJECT
public:
    explicit TfrmHXI910(QWidget *parent = nullptr);
};

// Editable grid over TEST_ITEM, golf variant.
class TfrmHXI930 : public TfrmHZI020
{
    Q_OBJECT
public:
    explicit TfrmHXI930(QWidget *parent = nullptr);
};

// Golf inquiry with a date range and a quantity footer.
class TfrmHXS900 : public TfrmHZS000
{
    Q_OBJECT
public:
    explicit TfrmHXS900(QWidget *parent = nullptr);

    TMaskEdit *mdtWorkDate;
    QLabel *wlbYoil;
    TMaskEdit *mdtWorkDateTo;
    QLabel *wlbYoilTo;

    void bbtSearchClick() override;
};

// Golf lookup dialog: choose an item; the caller reads selectedCode after OK.
class TfrmHXH900 : public TfrmHZH000
{
    Q_OBJECT
public:
    explicit TfrmHXH900(QWidget *parent = nullptr);

    QLineEdit *edtName;
    QString selectedCode;

    void bbtSearchClick() override;
    void bbtOKClick() override;
};
