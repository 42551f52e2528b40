/*
 * Collects an employee number and password, shows the name looked up for the number, and on OK
 * checks the number, the looked-up name and the password in that order. Only after all three pass
 * does it store the number and name in ConfirmEmpNo and ConfirmEmpName and hand on to the base OK.
 * Editing the number clears the name and leaving the field fills it, so a shown name always
 * belongs to the number as it was last left.
 */
#include "payments/TfrmHZH150.h"

#include "common/CodeTables.h"
#include "framework/FormHelpers.h"
#include "shell/MessageBoxes.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

TfrmHZH150::TfrmHZH150(QWidget *parent)
    : TfrmZZH000(QStringLiteral("frmHZH150"), parent)
    , lbledtEmpNo(MakeCaption(panMain, QStringLiteral("취소자ID"), QStringLiteral("lbledtEmpNo")))
    , edtEmpNo(MakeEdit(panMain, QStringLiteral("edtEmpNo"), 8))
    , wlbEmpName(MakeValueLabel(panMain, QStringLiteral("wlbEmpName"), 100))
    , lblPassWork(MakeCaption(panMain, QStringLiteral("비밀번호"), QStringLiteral("lblPassWork")))
    , edtPassWork(MakeEdit(panMain, QStringLiteral("edtPassWork"), 40))
{
    setWindowTitle(QStringLiteral("담당자 확인"));
    edtPassWork->setEchoMode(QLineEdit::Password);
    edtPassWork->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData
                                     | Qt::ImhNoPredictiveText);
    buildForm();
    // Clearing on every edit keeps a name from an earlier number from passing the name check in
    // bbtOKClick.
    connect(edtEmpNo, &QLineEdit::textChanged, this, [this] { edtEmpNoChange(); });
}

void TfrmHZH150::buildForm()
{
    auto grid = new QGridLayout(panMain);
    grid->setContentsMargins(12, 12, 12, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    grid->addWidget(lbledtEmpNo, 0, 0);
    grid->addWidget(edtEmpNo, 0, 1);
    grid->addWidget(wlbEmpName, 0, 2);
    grid->addWidget(lblPassWork, 1, 0);
    grid->addWidget(edtPassWork, 1, 1, 1, 2);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    setTabOrder(edtEmpNo, edtPassWork);
}

void TfrmHZH150::edtEmpNoChange()
{
    wlbEmpName->clear();
}

void TfrmHZH150::edtExit(QWidget *field)
{
    // Only a non-empty trimmed number is looked up; leaving the field blank keeps the name
    // cleared.
    if (field == edtEmpNo && !edtEmpNo->text().trimmed().isEmpty())
        wlbEmpName->setText(GetEmpName(edtEmpNo->text().trimmed()));
    TfrmZZH000::edtExit(field);
}

bool TfrmHZH150::edtKeyDown(QWidget *field, QKeyEvent *event)
{
    // Only Return and Enter are handled; other keys return false and are left to the caller.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    FocusNext(field);
    return true;
}

void TfrmHZH150::bbtOKClick()
{
    beginHandler(bbtOK);
    // Results are cleared first, so a failed attempt leaves both empty even after an earlier
    // success.
    ConfirmEmpNo.clear();
    ConfirmEmpName.clear();
    const QString empNo = edtEmpNo->text().trimmed();
    if (empNo.isEmpty()) {
        ShowMissingInput(lbledtEmpNo, edtEmpNo);
        Abort();
    }
    // An empty name means the number was not resolved or was edited after leaving the field, so it
    // is reported as invalid rather than missing.
    if (wlbEmpName->text().isEmpty()) {
        ShowInvalidInput(lbledtEmpNo, edtEmpNo);
        Abort();
    }
    if (edtPassWork->text().isEmpty()) {
        ShowMissingInput(lblPassWork, edtPassWork);
        Abort();
    }
    if (!CheckEmpPassword(empNo, edtPassWork->text())) {
        ShowInfo(QStringLiteral("비밀번호가 일치하지 않습니다"));
        edtPassWork->setFocus(Qt::OtherFocusReason);
        Abort();
    }
    // The password text is emptied before the results are set, so it does not stay in the form
    // after a successful check.
    edtPassWork->clear();
    ConfirmEmpNo = empNo;
    ConfirmEmpName = wlbEmpName->text();
    TfrmZZH000::bbtOKClick();
}
