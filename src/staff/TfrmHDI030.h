#pragma once
// "캐디PENALTY 등록": the penalties of one caddy in one month (HE030MS), saved through
// PR_HDI030_01, which numbers new rows and takes the penalty from the code.

#include "staff/CaddyInputScreen.h"

class QLabel;
class QLineEdit;
class QToolButton;
class TMaskEdit;

class TfrmHDI030 : public TCaddyInputScreen
{
    Q_OBJECT
public:
    explicit TfrmHDI030(QWidget *parent = nullptr);

    TMaskEdit *const mdtWorkMonth;
    QLineEdit *const edtCadyNo;
    QToolButton *const bbtCadyNo;       // no action
    TMaskEdit *const mdtJobDate;
    QLabel *const wlbSeqNo;
    QLineEdit *const edtPenaltyGubun;
    QToolButton *const bbtPenaltyGubun; // no action
    QLineEdit *const edtPenaltyName;
    QLineEdit *const edtPenalty;
    QLineEdit *const edtRemark;

    void bbtSearchClick() override;
    void BeforeSaveRow(const TChangeEntry &entry) override;

private:
    QLabel *m_monthCaption = nullptr;
    QLabel *m_cadyCaption = nullptr;
    QString m_cadyNo;
};
