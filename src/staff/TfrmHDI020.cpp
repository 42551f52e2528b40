/*
 * Edits the caddies' attendance for one day. A search checks the date, and when NoCaddyAttendance
 * reports true for that day it shows the progress panel, makes the day's rows with PR_HDI020_01 in
 * createDay and pauses through creationWait before hiding the panel. It then lists HE020MS joined
 * with HE010MS for that date. The searched date is remembered and given to every saved row as
 * AWORK_DATE, so rows save under the day that was listed even if the date box changes afterwards.
 * Rows are never added by hand.
 */
#include "staff/TfrmHDI020.h"

#include "common/LockerServices.h"
#include "common/widgets/CodeFillers.h"
#include "core/Procedures.h"
#include "framework/FormHelpers.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"
#include "framework/grid/RealGrid.h"
#include "shell/MessageBoxes.h"
#include "core/Globals.h"
#include "core/Utils.h"

#include <QEventLoop>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Function-local static shared by every instance. The default runs a local event loop for 1000 ms,
// so the window keeps processing events and the panel is drawn during the pause.
std::function<void()> &creationWait()
{
    static std::function<void()> wait = [] {
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
    };
    return wait;
}

} // namespace

void TfrmHDI020::setCreationWait(std::function<void()> wait)
{
    // Replaces the pause for every screen. It must not be left empty: calling an empty
    // std::function throws std::bad_function_call.
    creationWait() = std::move(wait);
}

TfrmHDI020::TfrmHDI020(QWidget *parent)
    : TCaddyInputScreen(QStringLiteral("frmHDI020"), parent)
    , mdtWorkDate(Named(new TMaskEdit(QStringLiteral("9999-99-99;0; "), panSearch),
                        QStringLiteral("mdtWorkDate")))
    , wlbYoil(MakeValueLabel(panSearch, QStringLiteral("wlbYoil")))
    , wlbCadyNo(MakeValueLabel(panBody, QStringLiteral("wlbCadyNo")))
    , wlbCadyName(MakeValueLabel(panBody, QStringLiteral("wlbCadyName")))
    , wlbTeam(MakeValueLabel(panBody, QStringLiteral("wlbTeam")))
    , wlbCadyGubun(MakeValueLabel(panBody, QStringLiteral("wlbCadyGubun")))
    , cboWork(Named(new TCodeCombo(panBody), QStringLiteral("cboWork")))
    , edtRemark(MakeEdit(panBody, QStringLiteral("edtRemark"), 60))
    , panInfo(Named(new QFrame(this), QStringLiteral("panInfo")))
    , aniCopy(Named(new QProgressBar(panInfo), QStringLiteral("aniCopy")))
{
    setWindowTitle(QStringLiteral("캐디근태 등록"));
    mdtWorkDate->setFixedWidth(90);
    wlbYoil->setFixedWidth(40);
    addSearchField(MakeCaption(panSearch, QStringLiteral("근태일자")));
    addSearchField(mdtWorkDate);
    addSearchField(wlbYoil);

    // CCH_CADY_GUBUN is the code name the query derives from the master's CADY_GUBUN.
    rgrGrid->setColumns({
        TRealColumn(QStringLiteral("CADY_NO"), QStringLiteral("캐디번호"), 60).center(),
        TRealColumn(QStringLiteral("CADY_NAME"), QStringLiteral("캐디명"), 80),
        TRealColumn(QStringLiteral("TEAM"), QStringLiteral("조"), 40).center(),
        TRealColumn(QStringLiteral("CCH_CADY_GUBUN"), QStringLiteral("캐디구분"), 80),
        TRealColumn(QStringLiteral("WORK_GUBUN"), QStringLiteral("근태구분"), 80),
        TRealColumn(QStringLiteral("REMARK"), QStringLiteral("비고"), 200),
    });
    // The list column and cboWork use the same code head, so both show the same attendance codes.
    FillCodeColumn(rgrGrid, rgrGrid->columnIndex(QStringLiteral("WORK_GUBUN")),
                   QStringLiteral("H0013"));
    FillCodeCombo(cboWork, QStringLiteral("H0013"));

    auto grid = new QGridLayout(panBody);
    grid->setContentsMargins(12, 12, 12, 12);
    // Caption/field pairs laid out top to bottom; each field is bound under its caption, which
    // matches the list heading.
    const struct
    {
        const char16_t *title;
        QWidget *field;
    } fields[] = {{u"캐디번호", wlbCadyNo}, {u"캐디명", wlbCadyName}, {u"조", wlbTeam},
                  {u"캐디구분", wlbCadyGubun}, {u"근태구분", cboWork}, {u"비고", edtRemark}};
    int row = 0;
    for (const auto &f : fields) {
        const QString title = QString::fromUtf16(f.title);
        bindField(f.field, title);
        grid->addWidget(MakeCaption(panBody, title), row, 0);
        grid->addWidget(f.field, row, 1);
        ++row;
    }
    // The empty row after the last field takes the spare height, keeping the fields at the top.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);

    // The progress panel of the day's first search.
    panInfo->setFrameShape(QFrame::Box);
    // A child of the screen rather than panBody, positioned only when a search shows it.
    panInfo->setFixedSize(360, 80);
    auto infoLayout = new QVBoxLayout(panInfo);
    infoLayout->addWidget(MakeCaption(panInfo, QStringLiteral("신규자료를 생성중입니다. . . . . "),
                                      QStringLiteral("wlbInfo")));
    aniCopy->setRange(0, 0);   // running, without an end
    aniCopy->setTextVisible(false);
    infoLayout->addWidget(aniCopy);
    panInfo->hide();

    prcSaveData.setName(QStringLiteral("PR_HDI020_02"));
    SetSearchMode(true);
}

// Runs PR_HDI020_01 for the day with the user's employee number and address inside one
// transaction. Commit is reached only when the procedure succeeds; any failure shows the error
// text and returns false.
bool TfrmHDI020::createDay(const QString &day)
{
    db::Database &db = screenDb();
    try {
        db::Transaction tx(db);
        db::StoredProc proc(db);
        proc.setName(QStringLiteral("PR_HDI020_01"));
        proc.setParam(QStringLiteral("AWORK_DATE"), day);
        proc.setParam(QStringLiteral("AU_EMP_NO"), EmpNo);
        proc.setParam(QStringLiteral("AU_IP"), LocalIp);
        proc.exec();
        // A failed procedure becomes a DbError, so both kinds of failure take the same message
        // path.
        if (proc.failed())
            throw db::DbError(proc.errorText());
        tx.commit();
    } catch (const db::DbError &e) {
        ShowError(QStringLiteral("자료를 저장하지 못했습니다.\r\r에러내용:\r") + e.text());
        return false;
    }
    return true;
}

void TfrmHDI020::bbtSearchClick()
{
    if (!IsButtonUsable(bbtSearch))
        return;
    const QString day = workDate();
    if (!IsValidYmd(day)) {
        ShowInfo(InvalidInputMessage(QStringLiteral("근태일자")));
        mdtWorkDate->setFocus();
        Abort();
    }
    if (NoCaddyAttendance(day)) {
        // Centred on the screen and 100 pixels higher: on a 1000×700 screen it sits at (320, 210).
        panInfo->move((width() - panInfo->width()) / 2,
                      (height() - panInfo->height()) / 2 - 100);
        panInfo->raise();
        panInfo->show();
        const bool made = createDay(day);
        // The pause follows only a successful creation, and the panel is hidden before a failure
        // aborts.
        if (made)
            creationWait()();
        panInfo->hide();
        if (!made)
            Abort();
    }
    // Recorded only after the date is valid and the day exists; BeforeSaveRow reads it.
    m_searchedDate = day;
    qryQuery.setSql(QStringLiteral(
        "SELECT A.CADY_NO, B.CADY_NAME, B.TEAM, "
        "FN_GET_CODE_NAME(:CCH_CADY_GUBUN, B.CADY_GUBUN) AS CCH_CADY_GUBUN, A.WORK_GUBUN, "
        "A.REMARK FROM HE020MS A JOIN HE010MS B ON B.CADY_NO = A.CADY_NO "
        "WHERE A.WORK_DATE = :WORK_DATE ORDER BY A.CADY_NO"));
    qryQuery.bind(QStringLiteral("WORK_DATE"), day);
    // The code head of the caddy kind, passed to FN_GET_CODE_NAME in the select.
    qryQuery.bind(QStringLiteral("CCH_CADY_GUBUN"), QStringLiteral("H0010"));
    TCaddyInputScreen::bbtSearchClick();
}

// Empty on purpose, so the Add button does nothing on this screen.
void TfrmHDI020::bbtAddClick()
{
    // The day's list comes from the caddy master: a row is never added by hand here.
}

void TfrmHDI020::BeforeSaveRow(const TChangeEntry &)
{
    // Every saved row is tied to the day that was searched.
    prcSaveData.setParam(QStringLiteral("AWORK_DATE"), m_searchedDate);
}
