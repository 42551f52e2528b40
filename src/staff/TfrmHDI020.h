#pragma once
// "캐디근태 등록": the caddies' attendance of one day (HE020MS). The first search of a day makes
// its attendance list on the server (PR_HDI020_01) while the progress panel shows; the rows are
// then edited (attendance kind and remark) and saved through PR_HDI020_02.

#include "staff/CaddyInputScreen.h"

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class TCodeCombo;
class TMaskEdit;

class TfrmHDI020 : public TCaddyInputScreen
{
    Q_OBJECT
public:
    explicit TfrmHDI020(QWidget *parent = nullptr);

    TMaskEdit *const mdtWorkDate;
    QLabel *const wlbYoil;
    QLabel *const wlbCadyNo;
    QLabel *const wlbCadyName;
    QLabel *const wlbTeam;
    QLabel *const wlbCadyGubun;
    TCodeCombo *const cboWork;
    QLineEdit *const edtRemark;
    QFrame *const panInfo;
    QProgressBar *const aniCopy;

    // The pause after the day's list is made, so the panel can be read (one second; tests
    // replace it).
    static void setCreationWait(std::function<void()> wait);

    void bbtSearchClick() override;
    void bbtAddClick() override;
    void BeforeSaveRow(const TChangeEntry &entry) override;

private:
    bool createDay(const QString &day);
    QString m_searchedDate;
};
