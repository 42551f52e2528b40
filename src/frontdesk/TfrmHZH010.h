#pragma once
// "회원검색": active members (BB010VE) by name or member number, with a side panel showing the
// current member's details and photo. The caller reads MemberNo, MemberName and, for an
// anonymous corporate membership, the personal name of its user (PersonalName) after OK.

#include "frontdesk/CheckinDialogs.h"

class QLabel;
class QLineEdit;

class TfrmHZH010 : public TCheckinLookup
{
    Q_OBJECT
public:
    explicit TfrmHZH010(QWidget *parent = nullptr);

    QLineEdit *const edtMemberName;
    QLineEdit *const edtBuyingRealName;

    QLabel *const wlbMainMemberName;
    QLabel *const wlbMemberInfo;
    QLabel *const wlbHomeTelNo;
    QLabel *const wlbHomeAddr;
    QLabel *const wlbOfficeAddr;
    QLabel *const wlbOfficeTelNo;
    QLabel *const wlbMobileNo;
    QLabel *const imgPhoto;

    QString MemberNo;
    QString MemberName;
    QString PersonalName;

    void bbtSearchClick() override;
    void bbtOKClick() override;
    bool edtKeyDown(QWidget *field, QKeyEvent *event) override;

    // The side panel for a row of the list (a row that is not there clears it).
    void showMember(int row);

private:
    void buildForm();
};
