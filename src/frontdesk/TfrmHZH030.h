#pragma once
// "물품대여": the rentals of one visit, opened by the check-in screen.
//
// The caller sets the visit (business date, locker number and sequence, course, tee time,
// guest type, member number and the player's name) before exec(). On show the list `rgrGrid`
// holds the front desk's rental menu (JB010MS, sales item "23") with the check box "대여여부"
// ticked for each menu the visit already rents; `wlbLockerNo` and `wlbComeName` name the visit.
// OK ("대여(F10)") replaces the visit's rentals with the ticked menus in one transaction:
// PR_HAI010_05 "3" (remove), then "2" per ticked row. A failure rolls back, says why and keeps
// the dialog open with its ticks.

#include "core/Procedures.h"
#include "framework/TfrmZZH000.h"

class QLabel;
class QShowEvent;
class TRealGrid;

class TfrmHZH030 : public TfrmZZH000
{
    Q_OBJECT
public:
    explicit TfrmHZH030(QWidget *parent = nullptr);

    // The visit, set by the caller.
    QString saleDate;
    QString lockerNo;
    QString lockerSeq;
    QString comeCourse;
    QString comeTime;
    QString guestType;
    QString memberNo;
    QString comeName;

    QLabel *const wlbLockerNo;
    QLabel *const wlbComeName;
    TRealGrid *const rgrGrid;
    db::StoredProc prcRental;

    // Fills the menu list and ticks the visit's rentals; a failure leaves the list as far as
    // it got.
    void LoadRentals();
    // The menu codes ticked now.
    QStringList checkedMenus() const;

    void bbtOKClick() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void SaveRentals();
    bool m_loaded = false;
};
