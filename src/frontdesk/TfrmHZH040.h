#pragma once
// "예약확인": the reservations of a guest name and play-date range. `sbtviewprint`
// "예약확인 출력" shows the reservation confirmation of the same conditions in its report
// window, not modally. OK only closes.

#include "frontdesk/CheckinDialogs.h"

class QLineEdit;
class QPushButton;
class TMaskEdit;

class TfrmHZH040 : public TCheckinLookup
{
    Q_OBJECT
public:
    explicit TfrmHZH040(QWidget *parent = nullptr);

    QLineEdit *const edtRsvName;
    TMaskEdit *const mdtRsvDateFrom;
    TMaskEdit *const mdtRsvDateTo;
    QPushButton *const sbtviewprint;

    void bbtSearchClick() override;
    virtual void sbtviewprintClick();

    // "/rp [%name%] [from] [to]" of the typed conditions.
    QString reportParamText() const;
};
