#pragma once
// "담당자 확인": asks for an employee number and that employee's password and yields the
// confirmed employee (the daily closing asks it before a closing is cancelled).
//
// `edtEmpNo` (label `lbledtEmpNo` "취소자ID", 8 characters), `edtPassWork` (label `lblPassWork`
// "비밀번호", 40 characters, shown as "*") and the name display `wlbEmpName`. Every change of
// the number clears the name; leaving the number fills it. Enter moves on to the next input.
// OK (button or F10) checks the number, the name and the password, in that order; the results
// ConfirmEmpNo and ConfirmEmpName are set only by a successful OK. The password is verified
// against the stored hash and never kept after the check. Nothing is written.

#include "framework/TfrmZZH000.h"

class QLabel;
class QLineEdit;

class TfrmHZH150 : public TfrmZZH000
{
    Q_OBJECT
public:
    explicit TfrmHZH150(QWidget *parent = nullptr);

    QLabel *const lbledtEmpNo;
    QLineEdit *const edtEmpNo;
    QLabel *const wlbEmpName;
    QLabel *const lblPassWork;
    QLineEdit *const edtPassWork;

    // The confirmed employee: empty unless the dialog closed through a successful OK.
    QString ConfirmEmpNo;
    QString ConfirmEmpName;

    void bbtOKClick() override;
    void edtEmpNoChange();

protected:
    void edtExit(QWidget *field) override;
    bool edtKeyDown(QWidget *field, QKeyEvent *event) override;

private:
    void buildForm();
};
