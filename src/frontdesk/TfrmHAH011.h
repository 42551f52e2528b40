#pragma once
// Package coupons: the meal coupons of a golf-and-stay package reservation, sent to a mobile
// phone through PR_HAH011_01. Opened by the check-in screen's "PKG모바일쿠폰" button, which sets
// `RsvNo` (any golf reservation of the package) and `Gubun` (the caller's kind, "G") first.
//
// The grid `rgrGrid` (grid-input base) lists every coupon row of the package, whichever of its
// reservations was given: "업장코드", "구분", "골프예약번호", hidden "요금구분", "내장일자",
// "내장시간", "고객명", "쿠폰발송 핸드폰번호" (the one editable column), "쿠폰번호", hidden
// "Remarks", "저장핸드폰번호". A phone number typed on the first row is copied into each row
// the clerk moves to. Save sends each changed row to PR_HAH011_01 in one transaction, then
// lists the package again and says "쿠폰발송이 완료되었습니다.".

#include "framework/TfrmZZI080.h"

class QLabel;

class TfrmHAH011 : public TfrmZZI080
{
    Q_OBJECT
public:
    explicit TfrmHAH011(QWidget *parent = nullptr);

    // Inputs set by the caller before the screen is shown.
    QString RsvNo;
    QString Gubun;

    QLabel *const wlbRsvNo;

    void bbtSearchClick() override;
    void bbtSaveClick() override;
    void SaveAll() override;

    // Row entry: copies the first row's phone number into the row entered.
    virtual void rgrGridRowEnter(int row);

    // The coupon list of the package of a reservation (parameter RSV_NO).
    static QString packageQuery();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void defineColumns();
    bool m_shown = false;
    bool m_saved = false;
};
