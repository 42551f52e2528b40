#pragma once
// "요금변경": a player's charge kind, discount kind and round changed at the desk, with the
// fee determined again and the change confirmed by an employee.
//
// The caller fills and sets the three combos with SetFeeCodes() (round `cboRound` H0002,
// charge `cboCharge` B0003, discount `cboRate` B0021), which then attaches the recomputation
// to their changes, and sets the values before the change. Each change of a combo calls
// PR_HZI010_01 and keeps its outputs as the fee result (a message of the determination is
// shown). The changer types the employee number `edtEmpNo` (the signed-in employee to start
// with; the name `wlbEmpName` follows it), the password `edtPassWork` and the reason
// `memRemark`; Enter moves on. OK checks the changer and records the change with
// PR_HAI010_06 in one transaction; the caller then reads roundValue() and feeResult().

#include "core/Procedures.h"
#include "frontdesk/GolfCharge.h"
#include "framework/TfrmZZH000.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QShowEvent;
class TCodeCombo;

class TfrmHZH050 : public TfrmZZH000
{
    Q_OBJECT
public:
    // The outputs of the fee determination PR_HZI010_01.
    using TFeeResult = TGolfCharge;

    explicit TfrmHZH050(QWidget *parent = nullptr);

    // The visit before the change, set by the caller.
    QString saleDate;
    QString comeCourse;
    QString comeTime;
    QString lockerNo;
    QString lockerSeq;
    QString comeName;
    QString memberNo;
    QString guestType;
    QString businessGubun;
    QString chargeGubun;
    QString rateGubun;
    QString roundGubun;
    QString detailGubun;

    TCodeCombo *const cboRound;
    TCodeCombo *const cboCharge;
    TCodeCombo *const cboRate;
    QLabel *const wlbComeName;
    QLabel *const wlbMemberNo;
    QLabel *const lblEmpNo;
    QLineEdit *const edtEmpNo;
    QLabel *const wlbEmpName;
    QLabel *const lblPassWork;
    QLineEdit *const edtPassWork;
    QLabel *const lblRemark;
    QPlainTextEdit *const memRemark;
    db::StoredProc prcGolfCharge;
    db::StoredProc prcFeeChange;

    // Fills the three combos from their code groups, chooses the given values and from then
    // on recomputes the fee at each change of any of them.
    void SetFeeCodes(const QString &round, const QString &charge, const QString &rate);

    QString roundValue() const;
    const TFeeResult &feeResult() const { return m_fee; }

    // The recomputation of the fee (a change of the combos).
    virtual void cboChange();
    virtual void edtEmpNoChange();
    void bbtOKClick() override;
    bool edtKeyDown(QWidget *field, QKeyEvent *event) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
    void SaveChange();
    TFeeResult m_fee;
    bool m_attached = false;
    bool m_shown = false;
};
