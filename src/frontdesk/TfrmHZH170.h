#pragma once
// "대회검색": tournaments (HD030MS) by name. The caller reads GameName and GameDate (yyyymmdd)
// after OK.

#include "frontdesk/CheckinDialogs.h"

class QLineEdit;

class TfrmHZH170 : public TCheckinLookup
{
    Q_OBJECT
public:
    explicit TfrmHZH170(QWidget *parent = nullptr);

    QLineEdit *const edtGameName;

    QString GameName;
    QString GameDate;

    void bbtSearchClick() override;
    void bbtOKClick() override;
};
