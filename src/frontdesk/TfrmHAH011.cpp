/*
 * Lists every meal-coupon row of the package that a given reservation belongs to, lets the clerk
 * enter one phone number for all of them, and saves the changed rows through a stored procedure.
 * The first show runs one search. bbtSearchClick binds the trimmed RsvNo and the front business
 * place to packageQuery. Entering any row after the first copies the first row's phone number into
 * it and marks the row for saving. bbtSaveClick uses m_saved to learn whether SaveAll actually
 * ran. Only then does it list the package again and confirm the send.
 */
#include "frontdesk/TfrmHAH011.h"

#include "core/BusinessCodes.h"
#include "framework/grid/RealGrid.h"
#include "shell/MessageBoxes.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

// The one editable column. Each query fills it with '' so the clerk enters a fresh number, while
// SAVED_TEL_NO shows the stored one.
const QString kTelNo = QStringLiteral("TEL_NO");

} // namespace

TfrmHAH011::TfrmHAH011(QWidget *parent)
    : TfrmZZI080(QStringLiteral("frmHAH011"), parent)
    , wlbRsvNo(new QLabel(panSearch))
{
    setWindowTitle(QStringLiteral("PKG 모바일쿠폰"));

    auto caption = new QLabel(QStringLiteral("골프예약번호"), panSearch);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    wlbRsvNo->setObjectName(QStringLiteral("wlbRsvNo"));
    wlbRsvNo->setFrameShape(QFrame::Panel);
    wlbRsvNo->setFrameShadow(QFrame::Sunken);
    wlbRsvNo->setMinimumWidth(120);
    // Selectable, so the clerk can copy the reservation number shown.
    wlbRsvNo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    addSearchField(caption);
    addSearchField(wlbRsvNo);

    defineColumns();
    // The coupons of a package are given; rows are neither added nor removed here.
    rgrGrid->setInsertAllowed(false);
    rgrGrid->setDeleteAllowed(false);
    bbtAdd->hide();
    bbtDelete->hide();

    // The base save sends the changed rows to this procedure.
    prcProc.setName(QStringLiteral("PR_HAH011_01"));
    connect(rgrGrid, &TRealGrid::rowEnter, this,
            [this](int row) { RunHandler([&] { rgrGridRowEnter(row); }); });
}

void TfrmHAH011::defineColumns()
{
    // Every column is locked except TEL_NO, which takes at most 20 characters.
    rgrGrid->setColumns({
        TRealColumn(QStringLiteral("UPJANG_CODE"), QStringLiteral("업장코드"), 60).center().lock(),
        TRealColumn(QStringLiteral("GUBUN"), QStringLiteral("구분"), 120).lock(),
        TRealColumn(QStringLiteral("RSV_NO"), QStringLiteral("골프예약번호"), 100).center().lock(),
        TRealColumn(QStringLiteral("CHARGE_NAME"), QStringLiteral("요금구분"), 60).hide().lock(),
        TRealColumn(QStringLiteral("COME_DATE"), QStringLiteral("내장일자"), 80).center().lock(),
        TRealColumn(QStringLiteral("COME_TIME"), QStringLiteral("내장시간"), 60).center().lock(),
        TRealColumn(QStringLiteral("GUEST_NAME"), QStringLiteral("고객명"), 90).lock(),
        TRealColumn(kTelNo, QStringLiteral("쿠폰발송 핸드폰번호"), 130).center().maxLen(20),
        TRealColumn(QStringLiteral("COUPON_NO"), QStringLiteral("쿠폰번호"), 130).center().lock(),
        TRealColumn(QStringLiteral("REMARKS"), QStringLiteral("Remarks"), 50).hide().lock(),
        TRealColumn(QStringLiteral("SAVED_TEL_NO"), QStringLiteral("저장핸드폰번호"), 110)
            .center()
            .lock(),
    });
}

// Any reservation of the package finds its PKG_RSV_NO through the subquery. If no row matches, the
// subquery yields NULL and the list is empty. A REMARKS value other than '1R' or '2R' leaves
// UPJANG_CODE and GUBUN null.
QString TfrmHAH011::packageQuery()
{
    // Business place 2001 holds the coupon rows; the meal outlet shown is the lounge (2002) or
    // 소담한식당 (3016). A second round on the package's check-in date eats dinner there.
    return QStringLiteral(
        "SELECT CASE WHEN T1.REMARKS = '1R' THEN '2002' "
        "            WHEN T1.REMARKS = '2R' THEN CASE WHEN T1.COME_DATE = T2.CHECKIN_DATE "
        "                                             THEN '3016' ELSE '2002' END "
        "       END AS UPJANG_CODE, "
        "       CASE WHEN T1.REMARKS = '1R' THEN CASE WHEN T1.CHARGE_GUBUN IN ('42', '43') "
        "                                             THEN '소담한식당(석식)' "
        "                                             ELSE '골프라운지(조식)' END "
        "            WHEN T1.REMARKS = '2R' THEN CASE WHEN T1.COME_DATE = T2.CHECKIN_DATE "
        "                                             THEN '소담한식당(석식)' "
        "                                             ELSE '골프라운지(조식)' END "
        "       END AS GUBUN, "
        "       T1.RSV_NO, T1.CHARGE_GUBUN AS CHARGE_NAME, T1.COME_DATE, T1.COME_TIME, "
        "       T1.GUEST_NAME, '' AS TEL_NO, T1.COUPON_NO, T1.REMARKS, "
        "       T1.TEL_NO AS SAVED_TEL_NO "
        "  FROM CA022MS T1 "
        "  LEFT OUTER JOIN CA010MS T2 ON T2.PKG_RSV_NO = T1.PKG_RSV_NO "
        " WHERE T1.UPJANG_CODE = :UPJANG_CODE "
        "   AND T1.PKG_RSV_NO = (SELECT T3.PKG_RSV_NO FROM CA022MS T3 "
        "                         WHERE T3.RSV_NO = :RSV_NO AND T3.UPJANG_CODE = :UPJANG_CODE) "
        " ORDER BY T1.COME_DATE, T1.COME_TIME, T1.RSV_NO");
}

void TfrmHAH011::showEvent(QShowEvent *event)
{
    TfrmZZI080::showEvent(event);
    // m_shown limits the automatic search to the first show, so later shows keep the rows and any
    // edits.
    if (!m_shown) {
        m_shown = true;
        runSearch();
    }
}

void TfrmHAH011::bbtSearchClick()
{
    // The label shows RsvNo as given, while the query binds it trimmed.
    wlbRsvNo->setText(RsvNo);
    qryQuery.setSql(packageQuery());
    qryQuery.bind(QStringLiteral("RSV_NO"), RsvNo.trimmed())
        .bind(QStringLiteral("UPJANG_CODE"), QString(biz::kFrontUpjang));
    TfrmZZI080::bbtSearchClick();
}

void TfrmHAH011::rgrGridRowEnter(int row)
{
    // Row 0 is the source. Entering row 0, or a row outside the grid, copies nothing.
    if (row <= 0 || row >= rgrGrid->rowCount())
        return;
    const QString first = rgrGrid->cell(0, kTelNo);
    // A first-row value of one character or fewer, an empty one for example, is not spread.
    if (first.size() <= 1)
        return;
    rgrGrid->post();
    // A row that already holds the number is left alone and is not marked as changed.
    if (rgrGrid->cell(row, kTelNo) == first)
        return;
    rgrGrid->setCell(row, kTelNo, first);
    // A value set here is the clerk's input as much as a typed one: the row goes to the save.
    if (rgrGrid->rowState(row) != TRealGridModel::Inserted)
        rgrGrid->setRowState(row, TRealGridModel::Changed);
    // The same after-post step runs here as for a typed edit.
    GridAfterPost(row);
}

void TfrmHAH011::SaveAll()
{
    // m_saved is set only once the base SaveAll has returned, which is how bbtSaveClick tells a
    // real save from a declined or empty one.
    TfrmZZI080::SaveAll();
    m_saved = true;
}

void TfrmHAH011::bbtSaveClick()
{
    // Reset first, so a flag left over from an earlier save cannot count.
    m_saved = false;
    TfrmZZI080::bbtSaveClick();
    if (!m_saved)
        return;   // nothing changed, or the clerk said No
    m_saved = false;
    // The list is queried again in search mode. The new blank phone column and SAVED_TEL_NO then
    // show what was stored.
    SetSearchMode(true);
    bbtSearchClick();
    afterSearchClick();
    ShowInfo(QStringLiteral("쿠폰발송이 완료되었습니다."));
}
