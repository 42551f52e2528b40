#pragma once
// "내장객회원검색": the visits of a business date that carry a member number, by player name.
// The caller reads MemberNo and MemberName after OK.

#include "frontdesk/CheckinDialogs.h"

class QLineEdit;
class TMaskEdit;

class TfrmHZH011 : public TCheckinLookup
{
    Q_OBJECT
public:
    explicit TfrmHZH011(QWidget *parent = nullptr);

    QLineEdit *const edtMemberName;
    TMaskEdit *const mdtWorkDate;

    QString MemberNo;
    QString MemberName;

    void bbtSearchClick() override;
    void bbtOKClick() override;
};
