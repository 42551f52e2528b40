#pragma once
// "요금모듈테스트": staff call the fee determination PR_HZI010_01 by hand and see every output.
//
// Inputs (each labelled with its caption and the parameter it feeds): `mdtSaleDate`,
// `edtMemberNo`, `edtChargeGubun`, `edtRateGubun`, `cboRoundGubun` (H0002), `cboCourseGubun`
// (C0101), `mdtComeTime`. Outputs: the code and name labels `wlbChargeGubun` ..
// `wlbDetailGubunName`, `wlbGreenFee`, and the message memo `memMsg`. `bbtCall` "호출" runs the
// call.
// Below the green fee, the tax breakdown a green-fee row of one player would carry under the
// returned charge kind (FeeTax.h): `wlbNetAmt`, `wlbVatAmt`, `wlbExciseAmt`, `wlbEduAmt`,
// `wlbVillageAmt`, `wlbSportsAmt`, in won. The levies are owed whatever the fee, so a
// discounted or free round shows a net amount below zero, with its minus sign.

#include "core/Procedures.h"
#include "framework/TfrmZZI000.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TCodeCombo;
class TMaskEdit;

class TfrmHXS010 : public TfrmZZI000
{
    Q_OBJECT
public:
    explicit TfrmHXS010(QWidget *parent = nullptr);

    TMaskEdit *const mdtSaleDate;
    QLineEdit *const edtMemberNo;
    QLineEdit *const edtChargeGubun;
    QLineEdit *const edtRateGubun;
    TCodeCombo *const cboRoundGubun;
    TCodeCombo *const cboCourseGubun;
    TMaskEdit *const mdtComeTime;

    QLabel *const wlbChargeGubun;
    QLabel *const wlbChargeGubunName;
    QLabel *const wlbRateGubun;
    QLabel *const wlbRateGubunName;
    QLabel *const wlbGuestType;
    QLabel *const wlbGuestTypeName;
    QLabel *const wlbBusinessGubun;
    QLabel *const wlbBusinessGubunName;
    QLabel *const wlbDetailGubun;
    QLabel *const wlbDetailGubunName;
    QLabel *const wlbGreenFee;
    QLabel *const wlbNetAmt;
    QLabel *const wlbVatAmt;
    QLabel *const wlbExciseAmt;
    QLabel *const wlbEduAmt;
    QLabel *const wlbVillageAmt;
    QLabel *const wlbSportsAmt;
    QPlainTextEdit *const memMsg;

    QPushButton *const bbtCall;
    db::StoredProc prcGolfCharge;

    // Validates the inputs, calls the procedure and shows its outputs.
    virtual void bbtCallClick();

private:
    void buildForm();
    void fillCodeCombo(TCodeCombo *combo, const QString &head);
    void showOutputs();
    void showBreakdown(const QString &chargeGubun, const QString &greenFee);
};
