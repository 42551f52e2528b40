#pragma once
// "락카번호": the visits of a business date by player name and/or locker number. After OK the
// caller reads the chosen visit from LockerInfo.

#include "frontdesk/CheckinDialogs.h"

class QLineEdit;

class TfrmHZH060 : public TCheckinLookup
{
    Q_OBJECT
public:
    explicit TfrmHZH060(QWidget *parent = nullptr);

    QLineEdit *const edtComeName;
    QLineEdit *const edtLockerNo;

    QString SaleDate;          // business date yyyymmdd (input)
    TLockerInfo LockerInfo;    // the chosen visit (result)

    void bbtSearchClick() override;
    void bbtOKClick() override;
};
