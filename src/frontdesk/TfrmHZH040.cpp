/*
 * Searches reservations by guest name and a play-date range and opens a report window for the same
 * conditions. The constructor adds the name and two date fields joined by a "∼" label, the extra
 * print button and a fifteen-column list. bbtSearchClick runs the base search step, builds a query
 * that turns code values into names through FN_GET_CODE_NAME with bound code heads, and opens the
 * list. sbtviewprintClick turns the typed conditions into the report's parameter text with
 * reportParamText, reuses or creates the report window, and reopens it with those conditions.
 */
#include "frontdesk/TfrmHZH040.h"

#include "framework/controls/MaskEdit.h"
#include "framework/grid/RealGrid.h"
#include "receipts/ViewerReports.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

TfrmHZH040::TfrmHZH040(QWidget *parent)
    : TCheckinLookup(QStringLiteral("frmHZH040"), parent)
    , edtRsvName(new QLineEdit(panSearch))
    , mdtRsvDateFrom(new TMaskEdit(QStringLiteral("9999-99-99;0; "), panSearch))
    , mdtRsvDateTo(new TMaskEdit(QStringLiteral("9999-99-99;0; "), panSearch))
    , sbtviewprint(MakeButton(panButtons, QStringLiteral("sbtviewprint"),
                              QStringLiteral("예약확인 출력")))
{
    setWindowTitle(QStringLiteral("예약확인"));
    resize(1000, 460);
    edtRsvName->setObjectName(QStringLiteral("edtRsvName"));
    edtRsvName->setMaxLength(30);
    mdtRsvDateFrom->setObjectName(QStringLiteral("mdtRsvDateFrom"));
    mdtRsvDateTo->setObjectName(QStringLiteral("mdtRsvDateTo"));
    mdtRsvDateFrom->setFixedWidth(90);
    mdtRsvDateTo->setFixedWidth(90);
    addCaptionedField(QStringLiteral("예약자명"), QStringLiteral("labRsvName"), edtRsvName);
    addCaptionedField(QStringLiteral("예약일자"), QStringLiteral("labRsvDate"), mdtRsvDateFrom);
    // The tilde label sits between the two date fields in the search row.
    auto tilde = new QLabel(QStringLiteral("∼"), panSearch);
    tilde->setObjectName(QStringLiteral("labRsvDateTo"));
    addSearchField(tilde);
    addSearchField(mdtRsvDateTo);

    sbtviewprint->setMinimumWidth(110);
    addButton(sbtviewprint);
    // The extra button is wired here; OK and search come from the base lookup.
    ConnectClick(sbtviewprint, [this] { sbtviewprintClick(); });

    const QString dateMask = QStringLiteral("9999-99-99;0; ");
    const QString timeMask = QStringLiteral("99:99;0; ");
    rgrGrid->setColumns({
        TRealColumn(QStringLiteral("COME_DATE"), QStringLiteral("예약일자"), 75)
            .center()
            .mask(dateMask),
        TRealColumn(QStringLiteral("COURSE_NAME"), QStringLiteral("코스"), 45).center(),
        TRealColumn(QStringLiteral("COME_TIME"), QStringLiteral("티업시간"), 55)
            .center()
            .mask(timeMask),
        TRealColumn(QStringLiteral("RSV_NO"), QStringLiteral("예약번호"), 100).center(),
        TRealColumn(QStringLiteral("GUEST_NAME"), QStringLiteral("예약자명"), 80),
        TRealColumn(QStringLiteral("MEMBER_NO"), QStringLiteral("회원번호"), 80).center(),
        TRealColumn(QStringLiteral("CHARGE_NAME"), QStringLiteral("요금구분"), 70),
        TRealColumn(QStringLiteral("RATE_NAME"), QStringLiteral("할인구분"), 70),
        TRealColumn(QStringLiteral("VIP_NAME"), QStringLiteral("VIP여부"), 50).center(),
        TRealColumn(QStringLiteral("PERSON_CNT"), QStringLiteral("예약인원"), 55).right(),
        TRealColumn(QStringLiteral("RSV_AMT"), QStringLiteral("예약금"), 80)
            .right()
            .numberFormat(QStringLiteral("#,##0")),
        TRealColumn(QStringLiteral("I_EMP_NO"), QStringLiteral("최초입력자사번"), 90).center(),
        TRealColumn(QStringLiteral("I_EMP_NAME"), QStringLiteral("최초입력자명"), 80),
        TRealColumn(QStringLiteral("U_EMP_NO"), QStringLiteral("최종수정자사번"), 90).center(),
        TRealColumn(QStringLiteral("U_EMP_NAME"), QStringLiteral("최종수정자명"), 80),
    });
    setSearchFields({edtRsvName, mdtRsvDateFrom, mdtRsvDateTo}, {edtRsvName});
}

void TfrmHZH040::bbtSearchClick()
{
    TCheckinLookup::bbtSearchClick();
    // Trimmed so that a date field left blank compares as empty below.
    const QString from = mdtRsvDateFrom->text().trimmed();
    const QString to = mdtRsvDateTo->text().trimmed();
    // Code heads are bound rather than written into the SQL; the status filter keeps only
    // reservations whose status is listed under head C0103 with ITEM7 = 'Y', and the LEFT JOINs
    // keep a reservation whose entering or changing employee is not found, with a blank name.
    qryQuery.setSql(QStringLiteral(
        "SELECT R.COME_DATE, FN_GET_CODE_NAME(:CCH_COURSE_CODE, R.COURSE_CODE) AS COURSE_NAME, "
        "R.COME_TIME, R.RSV_NO, R.GUEST_NAME, R.MEMBER_NO, "
        "FN_GET_CODE_NAME(:CCH_CHARGE_GUBUN_CODE, R.CHARGE_GUBUN) AS CHARGE_NAME, "
        "FN_GET_CODE_NAME(:CCH_RATE_GUBUN_CODE, R.RATE_GUBUN) AS RATE_NAME, "
        "FN_GET_CODE_NAME(:CCH_VIP_YN, R.VIP_YN) AS VIP_NAME, R.PERSON_CNT, "
        "FN_DZH030_02(R.RSV_NO) AS RSV_AMT, R.I_EMP_NO, I.EMP_NAME AS I_EMP_NAME, "
        "R.U_EMP_NO, U.EMP_NAME AS U_EMP_NAME "
        "FROM CA020MS R "
        "LEFT JOIN ZA010MS I ON I.EMP_NO = R.I_EMP_NO "
        "LEFT JOIN ZA010MS U ON U.EMP_NO = R.U_EMP_NO "
        "WHERE R.GUEST_NAME LIKE :GUEST_NAME "
        "  AND R.COME_DATE BETWEEN :COME_DATE_FROM AND :COME_DATE_TO "
        "  AND R.STATUS_CODE IN (SELECT Z.DETAIL FROM ZX010MS Z "
        "                        WHERE Z.HEAD = :CCH_RSV_STATUS_CODE AND Z.ITEM7 = 'Y') "
        "ORDER BY R.COME_DATE DESC, R.COURSE_CODE, R.COME_TIME"));
    qryQuery.bind(QStringLiteral("GUEST_NAME"), ContainsPattern(edtRsvName->text()));
    // An empty bound becomes an extreme 8-character value, so a range with only one date filled is
    // open on the other side: only "to" filled returns every reservation up to that day.
    qryQuery.bind(QStringLiteral("COME_DATE_FROM"),
                  from.isEmpty() ? QStringLiteral("00000000") : from);
    qryQuery.bind(QStringLiteral("COME_DATE_TO"), to.isEmpty() ? QStringLiteral("99999999") : to);
    qryQuery.bind(QStringLiteral("CCH_COURSE_CODE"), QStringLiteral("C0101"));
    qryQuery.bind(QStringLiteral("CCH_CHARGE_GUBUN_CODE"), QStringLiteral("B0003"));
    qryQuery.bind(QStringLiteral("CCH_RATE_GUBUN_CODE"), QStringLiteral("B0021"));
    qryQuery.bind(QStringLiteral("CCH_VIP_YN"), QStringLiteral("C0010"));
    qryQuery.bind(QStringLiteral("CCH_RSV_STATUS_CODE"), QStringLiteral("C0103"));
    openLookup();
}

QString TfrmHZH040::reportParamText() const
{
    // Built from the fields as typed, so the dates go in without the "00000000"/"99999999"
    // fill-ins of the search; a name of Lee gives "/rp [%Lee%] [" then each date's text in its own
    // brackets.
    return QStringLiteral("/rp [%") + edtRsvName->text() + QStringLiteral("%")
           + QStringLiteral("]") + QStringLiteral(" [") + mdtRsvDateFrom->text() + QStringLiteral("]")
           + QStringLiteral(" [") + mdtRsvDateTo->text() + QStringLiteral("]");
}

void TfrmHZH040::sbtviewprintClick()
{
    beginHandler(sbtviewprint);
    // Called before the viewer lookup on each click.
    registerReceiptViewerReports();
    // The program-wide window of the report when start-up made one, else a new one.
    TfrmHZR040 *window = viewerInstance<TfrmHZR040>();
    if (!window)
        window = createViewer<TfrmHZR040>();
    window->ParamText = reportParamText();
    // Showing the window again opens the report with the new conditions.
    if (window->isVisible())
        window->hide();
    window->show();
    // This dialog runs modally: as a window of the dialog the report can be read and printed
    // while the dialog stays open.
    if (QWindow *handle = window->windowHandle())
        handle->setTransientParent(windowHandle());
    // Raised and activated so a window that already existed comes to the front.
    window->raise();
    window->activateWindow();
}
