/*
 * Runs check-in for one sale day. A search by work date fills two tee-time lists, one for course
 * "IC" and one for "OC". Picking a tee time loads that team into m_context: its player rows go
 * into the base form's rgrGrid, and the screen also shows the saved caddy, cart and discount
 * numbers, the charges per locker and the reservation and event tabs. Leaving a field works out
 * the member number, fee codes, locker and payer sequence. Saving first commits lockers picked on
 * the board ("M" to "I"), makes a walk-in reservation when there is none, saves the rows through
 * the base form, posts the cart charge, then reloads the lists. Picked lockers that were never
 * saved go back to "V" on cancel, on close and when a team loads with no rows.
 */
#include "frontdesk/TfrmHAI010.h"

#include "common/CodeTables.h"
#include "common/LockerServices.h"
#include "common/SharedQuery.h"
#include "common/widgets/CodeFillers.h"
#include "core/Globals.h"
#include "core/Utils.h"
#include "framework/FormHelpers.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"
#include "frontdesk/CheckinDialogs.h"
#include "frontdesk/TfrmHAH010.h"
#include "frontdesk/TfrmHAH011.h"
#include "frontdesk/TfrmHAH012.h"
#include "frontdesk/TfrmHZH030.h"
#include "frontdesk/TfrmHZH050.h"
#include "shell/MessageBoxes.h"
#include "shell/TfrmZZD000.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Name of a row cell read as a flag. A row whose TEMP cell is "Y" is kept when left blank, is not
// counted as an unsaved change, and stops the Enter prefill in rgrCourseKeyDown.
const QString kTemp = QStringLiteral("TEMP");
// Course codes of the two lists. reselectContext picks the out list only when ComeCourse equals
// kOut; any other code, empty included, selects the in list.
const QString kIn = QStringLiteral("IC");
const QString kOut = QStringLiteral("OC");
// Round code written into every new row by setRowDefaults, set in the combo when the name changes,
// and used by the reservation prefill.
const QString kRoundDefault = QStringLiteral("A2");

// Colours of the active course list.
const QColor kActiveHeading(0x93, 0x91, 0xF2);
// Cell, title and selected-row colours that markActive gives the active list; its read-only cells
// use the cell colour too, so the whole list shows one shade.
const QColor kActiveCells(0xFB, 0xD6, 0xBD);
const QColor kActiveTitles(0xE0, 0xBE, 0x7E);
const QColor kActiveRow(0x42, 0x88, 0xD5);

// Turns an ASCII column or parameter name into a QString. Latin-1 conversion means names must stay
// plain ASCII.
QString field(const char *name)
{
    return QString::fromLatin1(name);
}

// Event reservations.
bool isEventKind(const QString &kind)
{
    // Reservation kinds "03", "06" and "09" count as events for isEvent, which decides whether
    // BeforeSaveRow passes the member number as the event number. Only "03" loads the event tab,
    // in showReservation.
    return kind == QLatin1String("03") || kind == QLatin1String("06")
           || kind == QLatin1String("09");
}

// Splits an eight-character yyyymmdd value with dashes, e.g. "12345678" becomes "1234-56-78". Any
// other length, including empty or already dashed text, is returned unchanged.
QString dashedDate(const QString &ymd)
{
    return ymd.size() == 8 ? ymd.left(4) + QLatin1Char('-') + ymd.mid(4, 2) + QLatin1Char('-')
                                 + ymd.mid(6, 2)
                           : ymd;
}

// Builds a course list heading: a bold value label of fixed 22-pixel height whose background
// colour is later set by paintLabel.
QLabel *heading(QWidget *parent, const QString &name, const QString &text)
{
    auto label = MakeValueLabel(parent, name);
    label->setText(text);
    // Without auto-fill the label paints no background, so the Window colour that paintLabel sets
    // would not show.
    label->setAutoFillBackground(true);
    label->setFixedHeight(22);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

// Changes only the Window role of the label's palette, which shows only because heading turned on
// auto-fill.
void paintLabel(QLabel *label, const QColor &color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, color);
    label->setPalette(pal);
}

} // namespace

// --- The running indicator

TRoundAnimation::TRoundAnimation(QWidget *parent)
    : QLabel(parent)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("antRound"));
    // Twelve cells across 90 pixels make each cell 7.5 pixels wide.
    setFixedSize(90, 14);
    // Each 120 ms tick moves the frame through 0..11 and repaints, so one sweep takes 1.44 s.
    m_timer->setInterval(120);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_frame = (m_frame + 1) % 12;
        update();
    });
}

void TRoundAnimation::start()
{
    // A timer that is already running is not restarted, so the sweep goes on from its current
    // frame.
    if (!m_timer->isActive())
        m_timer->start();
    update();
}

void TRoundAnimation::stop()
{
    // Stopping resets the frame to 0 and repaints; with the timer stopped isRunning is false and
    // every cell paints grey.
    m_timer->stop();
    m_frame = 0;
    update();
}

bool TRoundAnimation::isRunning() const
{
    return m_timer->isActive();
}

void TRoundAnimation::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int cells = 12;
    // Width of one cell as a real number, so the twelve cells fill the width without a rounding
    // gap.
    const qreal w = qreal(width()) / cells;
    for (int i = 0; i < cells; ++i) {
        // Two neighbouring cells light up: the current frame and the one before it, since (m_frame
        // + 11) % 12 is m_frame - 1 wrapped. Frame 0 lights cells 0 and 11, frame 5 lights 4 and
        // 5.
        const bool lit = isRunning() && (i == m_frame || i == (m_frame + 11) % cells);
        // Each rectangle is inset by one pixel on every side, which leaves a two-pixel gap between
        // cells.
        p.fillRect(QRectF(i * w + 1, 1, w - 2, height() - 2),
                   lit ? QColor(0xE0, 0x40, 0x40) : QColor(0xD8, 0xD8, 0xD8));
    }
}

bool TCheckinContext::isEvent() const
{
    // The team counts as an event when its reservation kind is one of the three kinds isEventKind
    // accepts.
    return isEventKind(RsvGubun);
}

// --- Construction

TfrmHAI010::TfrmHAI010(QWidget *parent)
    : TfrmHZI000(QStringLiteral("frmHAI010"), parent)
    , lblWorkDate(MakeCaption(panSearch, QStringLiteral("영업일자"), QStringLiteral("lblWorkDate")))
    , mdtWorkDate(Named(new TMaskEdit(QStringLiteral("9999-99-99;0; "), panSearch),
                        QStringLiteral("mdtWorkDate")))
    , wlbYoil(MakeValueLabel(panSearch, QStringLiteral("wlbYoil")))
    , panCourse(Named(new QFrame(panSubMain), QStringLiteral("panCourse")))
    , lblInCourse(heading(panCourse, QStringLiteral("lblInCourse"),
                          QStringLiteral(" In Course [F5]            화상정보[F1]")))
    , rgrInCourse(Named(new TRealGrid(panCourse), QStringLiteral("rgrInCourse")))
    , lblOutCourse(heading(panCourse, QStringLiteral("lblOutCourse"),
                           QStringLiteral(" Out Course [F6]          화상정보[F1]")))
    , rgrOutCourse(Named(new TRealGrid(panCourse), QStringLiteral("rgrOutCourse")))
    , lblComeName(MakeCaption(panBody, QStringLiteral("내장객명"), QStringLiteral("lblComeName")))
    , edtComeName(MakeEdit(panBody, QStringLiteral("edtComeName"), 30))
    , sbtComeName(MakeSpeedButton(panBody, QStringLiteral("sbtComeName"), QStringLiteral("…"),
                                  QStringLiteral("회원 검색 (F1)")))
    , lblMemberNo(MakeCaption(panBody, QStringLiteral("회원번호"), QStringLiteral("lblMemberNo")))
    , edtMemberNo(MakeEdit(panBody, QStringLiteral("edtMemberNo"), 10))
    , lblLockerNo(MakeCaption(panBody, QStringLiteral("락카번호"), QStringLiteral("lblLockerNo")))
    , edtLockerNo(MakeEdit(panBody, QStringLiteral("edtLockerNo"), 3))
    , sbtLockerNo(MakeSpeedButton(panBody, QStringLiteral("sbtLockerNo"), QStringLiteral("…"),
                                  QStringLiteral("락카 배정")))
    , edtLockerSeq(MakeEdit(panBody, QStringLiteral("edtLockerSeq"), 0, true))
    , lblJibulLockerNo(MakeCaption(panBody, QStringLiteral("지불락카번호"),
                                   QStringLiteral("lblJibulLockerNo")))
    , edtJibulLockerNo(MakeEdit(panBody, QStringLiteral("edtJibulLockerNo"), 3))
    , edtJibulLockerSeq(MakeEdit(panBody, QStringLiteral("edtJibulLockerSeq"), 0, true))
    , edtChargeCode(MakeEdit(panBody, QStringLiteral("edtChargeCode"), 0, true))
    , wlbChargeCodeName(MakeValueLabel(panBody, QStringLiteral("wlbChargeCodeName")))
    , sbtChargeChange(MakeSpeedButton(panBody, QStringLiteral("sbtChargeChange"),
                                      QStringLiteral("변경(F99)"), QStringLiteral("요금변경")))
    , edtRateCode(MakeEdit(panBody, QStringLiteral("edtRateCode"), 0, true))
    , wlbRateCodeName(MakeValueLabel(panBody, QStringLiteral("wlbRateCodeName")))
    , edtGuestType(MakeEdit(panBody, QStringLiteral("edtGuestType"), 0, true))
    , wlbGuestTypeName(MakeValueLabel(panBody, QStringLiteral("wlbGuestTypeName")))
    , edtBusinessCode(MakeEdit(panBody, QStringLiteral("edtBusinessCode"), 0, true))
    , wlbBusinessCodeName(MakeValueLabel(panBody, QStringLiteral("wlbBusinessCodeName")))
    , edtDetailCode(MakeEdit(panBody, QStringLiteral("edtDetailCode"), 0, true))
    , wlbDetailCodeName(MakeValueLabel(panBody, QStringLiteral("wlbDetailCodeName")))
    , cboRound(Named(new TCodeCombo(panBody), QStringLiteral("cboRound")))
    , cboDome(Named(new TCodeCombo(panBody), QStringLiteral("cboDome")))
    , lblSex(MakeCaption(panBody, QStringLiteral("성별"), QStringLiteral("lblSex")))
    , cboSex(Named(new TCodeCombo(panBody), QStringLiteral("cboSex")))
    , panPost(Named(new QFrame(panBody), QStringLiteral("panPost")))
    , wnePostCady(Named(new TNumEdit(panPost), QStringLiteral("wnePostCady")))
    , wnePostCart(Named(new TNumEdit(panPost), QStringLiteral("wnePostCart")))
    , wneCartDC(Named(new TNumEdit(panPost), QStringLiteral("wneCartDC")))
    , wlbTeamInfo(MakeValueLabel(panPost, QStringLiteral("wlbTeamInfo")))
    , sbtRoundSave(MakeButton(panPost, QStringLiteral("sbtRoundSave"),
                              QStringLiteral("경기진행 정보 확정(F10)")))
    , sbtRoundDelete(MakeButton(panPost, QStringLiteral("sbtRoundDelete"),
                                QStringLiteral("경기진행 정보 취소(F11)")))
    , antRound(new TRoundAnimation(panPost))
    , rgrCharge(Named(new TRealGrid(panSubMain), QStringLiteral("rgrCharge")))
    , pclInfo(Named(new QTabWidget(panSubMain), QStringLiteral("pclInfo")))
    , wlbRsvNo(MakeValueLabel(nullptr, QStringLiteral("wlbRsvNo")))
    , wlbRsvAmt(Named(new TNumLabel, QStringLiteral("wlbRsvAmt")))
    , wlbRsvCnt(MakeValueLabel(nullptr, QStringLiteral("wlbRsvCnt")))
    , wlbAcceptName(MakeValueLabel(nullptr, QStringLiteral("wlbAcceptName")))
    , wlbAcceptTelNo(MakeValueLabel(nullptr, QStringLiteral("wlbAcceptTelNo")))
    , wlbInGuestName(MakeValueLabel(nullptr, QStringLiteral("wlbInGuestName")))
    , wlbInGuestTelNo(MakeValueLabel(nullptr, QStringLiteral("wlbInGuestTelNo")))
    , memRsvRemark(Named(new QPlainTextEdit, QStringLiteral("memRsvRemark")))
    , sbtRemarkSave(MakeButton(nullptr, QStringLiteral("sbtRemarkSave"), QStringLiteral("저장")))
    , chk_PkgFoodYN(Named(new QCheckBox(QStringLiteral("골프PKG 우천취소시 식음이용")),
                          QStringLiteral("chk_PkgFoodYN")))
    , wlbEventName(MakeValueLabel(nullptr, QStringLiteral("wlbEventName")))
    , wlbEventDateFrom(MakeValueLabel(nullptr, QStringLiteral("wlbEventDateFrom")))
    , wlbEventDateTo(MakeValueLabel(nullptr, QStringLiteral("wlbEventDateTo")))
    , wlbGroupNo(MakeValueLabel(nullptr, QStringLiteral("wlbGroupNo")))
    , wlbGroupName(MakeValueLabel(nullptr, QStringLiteral("wlbGroupName")))
    , wlbContractEmpNo(MakeValueLabel(nullptr, QStringLiteral("wlbContractEmpNo")))
    , wlbContractEmpName(MakeValueLabel(nullptr, QStringLiteral("wlbContractEmpName")))
    , wlbFacingEmpNo(MakeValueLabel(nullptr, QStringLiteral("wlbFacingEmpNo")))
    , wlbFacingEmpName(MakeValueLabel(nullptr, QStringLiteral("wlbFacingEmpName")))
    , wlbEventCancelDate(MakeValueLabel(nullptr, QStringLiteral("wlbEventCancelDate")))
    , wlbEventConFirmDate(MakeValueLabel(nullptr, QStringLiteral("wlbEventConFirmDate")))
    , memEventRemark(Named(new QPlainTextEdit, QStringLiteral("memEventRemark")))
    , bbtRent(MakeButton(panButtons, QStringLiteral("bbtRent"), QStringLiteral("물품대여(F7)")))
    , sbtviewprint(MakeButton(panButtons, QStringLiteral("sbtviewprint"),
                              QStringLiteral("락카건별출력")))
    , sbtviewprint_All(MakeButton(panButtons, QStringLiteral("sbtviewprint_All"),
                                  QStringLiteral("락카전체출력")))
    , bbtRsvInfo(MakeButton(panButtons, QStringLiteral("bbtRsvInfo"),
                            QStringLiteral("예약확인(&S)")))
    , btnPkgCoupon(MakeButton(panButtons, QStringLiteral("btnPkgCoupon"),
                              QStringLiteral("PKG모바일쿠폰")))
    , qryInCourse(screenDb())
    , qryOutCourse(screenDb())
    , qryCharge(screenDb())
    , qryChargeGubun(screenDb())
    , qryFoodchk(screenDb())
    , qryTemp(screenDb())
    , prcWalkIn(screenDb())
    , prcGolfCharge(screenDb())
    , prcCartFee(screenDb())
    , prcRoundInfo(screenDb())
    , prcRsvRemark(screenDb())
{
    // Member initialisers create every widget on its panel; value labels made with a null parent
    // are reparented later by buildInfoTabs.
    setWindowTitle(QStringLiteral("내장객 등록"));
    // The six list queries are handed to registerQuery; qryQuery and the procedures are not in
    // this loop.
    for (db::Query *q : {&qryInCourse, &qryOutCourse, &qryCharge, &qryChargeGubun, &qryFoodchk,
                         &qryTemp})
        registerQuery(q);
    // The build order matters. buildBody places panPost, which buildTeamPanel fills. buildLayout
    // needs rgrCharge and pclInfo, built just before it. fillCombos looks up rgrGrid columns made
    // by buildPlayerList.
    buildSearchPanel();
    buildCourseList(rgrInCourse);
    buildCourseList(rgrOutCourse);
    buildPlayerList();
    buildBody();
    buildChargeList();
    buildInfoTabs();
    buildLayout();
    buildButtons();
    fillCombos();
    // The player query gets its statement here; its parameters are bound per team by
    // bindPlayerQuery.
    qryQuery.setSql(playerListSql());
    // prcGolfCharge gets no name here; it is handed as it is to DetermineGolfCharge.
    prcSaveData.setName(QStringLiteral("PR_HAI010_01"));
    prcWalkIn.setName(QStringLiteral("PR_CAI020_01"));
    prcCartFee.setName(QStringLiteral("PR_HAI010_03"));
    prcRoundInfo.setName(QStringLiteral("PR_HAI010_04"));
    prcRsvRemark.setName(QStringLiteral("PR_HAI010_07"));
    // Value boxes keep one line's height however the layouts stretch.
    for (QLabel *label : findChildren<QLabel *>()) {
        // Frameless labels (captions) keep their size, and antRound keeps its 14-pixel height.
        if (label->frameShape() != QFrame::NoFrame && label != antRound)
            label->setFixedHeight(22);
    }
    // Starts with no active list and no team. setRoundButtons(false) starts the animation, so
    // antRound is stopped again at once.
    markActive(nullptr);
    setRoundButtons(false);
    antRound->stop();
    SetSearchMode(true);
    // Holds of an earlier check-in at this desk that ended without releasing them.
    if (screenDb().isOpen())
        ReleaseLockerHolds(LocalIp, EmpNo);
}

TfrmHAI010::~TfrmHAI010() = default;

void TfrmHAI010::buildSearchPanel()
{
    // Work date edit, then the weekday label beside it, added to the base form's search panel in
    // that order.
    mdtWorkDate->setFixedWidth(90);
    wlbYoil->setFixedWidth(60);
    wlbYoil->setAlignment(Qt::AlignCenter);
    addSearchField(lblWorkDate);
    addSearchField(mdtWorkDate);
    addSearchField(wlbYoil);
}

void TfrmHAI010::buildCourseList(TRealGrid *list)
{
    // Visible columns show the tee time and reservation; the hidden ones carry the reservation
    // data that loadContext and showReservation read from the current row.
    list->setColumns({
        TRealColumn(field("TEE_TIME"), QStringLiteral("티업시간"), 58).center().mask(
            QStringLiteral("99:99;0; ")),
        TRealColumn(field("GUEST_NAME"), QStringLiteral("예약자"), 76),
        TRealColumn(field("MEMBER_NO"), QStringLiteral("회원번호"), 88).center(),
        TRealColumn(field("CHARGE_GUBUN_NAME"), QStringLiteral("요금구분"), 66),
        TRealColumn(field("VIP_YN_NAME"), QStringLiteral("VIP여부")).hide(),
        TRealColumn(field("CHECKIN_YN"), QStringLiteral("내장여부"), 54).center(),
        TRealColumn(field("RSV_NO"), QStringLiteral("예약번호")).hide(),
        TRealColumn(field("RSV_AMT"), QStringLiteral("예약금")).hide(),
        TRealColumn(field("COURSE_CODE"), QStringLiteral("코스코드")).hide(),
        TRealColumn(field("CHARGE_GUBUN"), QStringLiteral("요금구분코드")).hide(),
        TRealColumn(field("RATE_GUBUN"), QStringLiteral("할인구분")).hide(),
        TRealColumn(field("VIP_YN"), QStringLiteral("Vip여부코드")).hide(),
        TRealColumn(field("GUEST_TYPE"), QStringLiteral("우대구분")).hide(),
        TRealColumn(field("PERSON_CNT"), QStringLiteral("예약인원")).hide(),
        TRealColumn(field("RSV_GUBUN"), QStringLiteral("예약구분")).hide(),
        TRealColumn(field("ACCEPT_NAME"), QStringLiteral("신청자명")).hide(),
        TRealColumn(field("ACCEPT_TEL_NO"), QStringLiteral("신청자연락처")).hide(),
        TRealColumn(field("REMARKS"), QStringLiteral("참고사항")).hide(),
        TRealColumn(field("IN_GUEST_NAME"), QStringLiteral("내장객명")).hide(),
        TRealColumn(field("MOBILE_NO"), QStringLiteral("내장객연락처")).hide(),
        TRealColumn(field("CHASU"), QStringLiteral("차수"), 36).center(),
    });
    // Read-only whole-row lists that take keyboard focus. The event filter lets a focus-in enter
    // the list (see eventFilter).
    list->setReadOnly(true);
    list->setRowSelect(true);
    list->setFocusPolicy(Qt::StrongFocus);
    list->installEventFilter(this);
    connect(list, &TRealGrid::rowEnter, this, [this, list](int) {
        // Row changes are ignored while a list is being filled or reselected (m_courseLoading),
        // and in the list that is not active, so moving in the other list loads no team.
        if (m_courseLoading || list != m_activeCourse)
            return;
        // RunHandler runs the reaction on the row that was just entered.
        RunHandler([&] { rgrCourseRowEnter(list); });
    });
    // Keys go to rgrCourseKeyDown with the list they came from.
    connect(list, &TRealGrid::keyDown, this,
            [this, list](QKeyEvent *event) { RunHandler([&] { rgrCourseKeyDown(list, event); }); });
}

void TfrmHAI010::buildPlayerList()
{
    // maxLen values match the edits bound to these columns. OLD_LOCKER_NO and OLD_LOCKER_SEQ come
    // from aliases in playerListSql, so they keep the loaded locker after the visible one is
    // edited.
    rgrGrid->setColumns({
        TRealColumn(field("COME_NAME"), QStringLiteral("내장객명"), 80).maxLen(30),
        TRealColumn(field("MEMBER_NO"), QStringLiteral("회원번호"), 80).center().maxLen(10),
        TRealColumn(field("LOCKER_NO"), QStringLiteral("락카번호"), 56).center().maxLen(3),
        TRealColumn(field("JIBUL_LOCKER_NO"), QStringLiteral("지불락카"), 56).center().maxLen(3),
        TRealColumn(field("CHARGE_GUBUN"), QStringLiteral("요금구분"), 70),
        TRealColumn(field("RATE_GUBUN"), QStringLiteral("할인구분"), 70),
        TRealColumn(field("ROUND_GUBUN"), QStringLiteral("라운드구분"), 66),
        TRealColumn(field("DOME_GUBUN"), QStringLiteral("내외구분"), 56),
        TRealColumn(field("SEX_GUBUN"), QStringLiteral("성별"), 40).center(),
        TRealColumn(field("CHECKIN_TIME"), QStringLiteral("CHECK IN"), 60).center().mask(
            QStringLiteral("99:99;0; ")),
        TRealColumn(field("CHECKOUT_TIME"), QStringLiteral("CHECK OUT"), 66).center().mask(
            QStringLiteral("99:99;0; ")),
        TRealColumn(field("PAY_YN"), QStringLiteral("정산여부"), 56).center(),
        TRealColumn(field("COME_SEQ"), QStringLiteral("내장순번")).hide(),
        TRealColumn(field("LOCKER_SEQ"), QStringLiteral("락카순번")).hide(),
        TRealColumn(field("JIBUL_LOCKER_SEQ"), QStringLiteral("지불락카순번")).hide(),
        TRealColumn(field("GUEST_TYPE"), QStringLiteral("우대구분")).hide(),
        TRealColumn(field("BUSINESS_GUBUN"), QStringLiteral("영업구분")).hide(),
        TRealColumn(field("DETAIL_GUBUN"), QStringLiteral("세부구분")).hide(),
        TRealColumn(field("OLD_LOCKER_NO"), QStringLiteral("구락카번호")).hide(),
        TRealColumn(field("OLD_LOCKER_SEQ"), QStringLiteral("구락카순번")).hide(),
    });
    // At most four rows can be inserted, matching the fixed four-row height buildLayout gives
    // panGrid, so no scroll bar is needed.
    rgrGrid->setMaxInsertRows(4);
    rgrGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An empty row left behind is removed once the list has moved on.
    connect(rgrGrid, &TRealGrid::rowExit, this, [this](int row) {
        // The row is removed only outside loading, when its index is still valid, when it has none
        // of the four player values, when it is not flagged TEMP, and when it is not the row that
        // is current again.
        if (isLoading() || row < 0 || row >= rgrGrid->rowCount() || !isBlankRow(row)
            || rgrGrid->cell(row, kTemp) == QLatin1String("Y")
            || row == rgrGrid->currentRow())
            return;
        rgrGrid->removeRow(row);
    });
}

void TfrmHAI010::buildBody()
{
    // Each edit or combo is passed to bindField with a title that matches the title of its
    // player-list column.
    const struct
    {
        QWidget *field;
        const char16_t *title;
    } bound[] = {
        {edtComeName, u"내장객명"},       {edtMemberNo, u"회원번호"},
        {edtLockerNo, u"락카번호"},       {edtJibulLockerNo, u"지불락카"},
        {edtChargeCode, u"요금구분"},     {edtRateCode, u"할인구분"},
        {cboRound, u"라운드구분"},        {cboDome, u"내외구분"},
        {cboSex, u"성별"},                {edtLockerSeq, u"락카순번"},
        {edtJibulLockerSeq, u"지불락카순번"}, {edtGuestType, u"우대구분"},
        {edtBusinessCode, u"영업구분"},   {edtDetailCode, u"세부구분"},
    };
    for (const auto &b : bound)
        bindField(b.field, QString::fromUtf16(b.title));
    // The locker edit takes no typing; it gets a value only from the locker board through
    // sbtLockerNoClick.
    edtLockerNo->setEnabled(false);
    // Sequence fields are filled only by setLockerSequence and setPayerSequence, so they take no
    // focus.
    for (QLineEdit *seq : {edtLockerSeq, edtJibulLockerSeq}) {
        seq->setFixedWidth(28);
        seq->setAlignment(Qt::AlignCenter);
        seq->setFocusPolicy(Qt::NoFocus);
    }
    // Code fields are filled by setCodes, ApplyReservationRules and the reservation prefill, never
    // by typing.
    for (QLineEdit *code : {edtChargeCode, edtRateCode, edtGuestType, edtBusinessCode,
                            edtDetailCode}) {
        code->setFixedWidth(44);
        code->setFocusPolicy(Qt::NoFocus);
    }
    for (QLabel *name : {wlbChargeCodeName, wlbRateCodeName, wlbGuestTypeName,
                         wlbBusinessCodeName, wlbDetailCodeName})
        name->setMinimumWidth(90);
    edtLockerNo->setFixedWidth(48);
    edtJibulLockerNo->setFixedWidth(48);
    sbtComeName->setFocusPolicy(Qt::NoFocus);
    sbtLockerNo->setFocusPolicy(Qt::NoFocus);
    sbtChargeChange->setFocusPolicy(Qt::NoFocus);
    sbtChargeChange->setToolButtonStyle(Qt::ToolButtonTextOnly);
    sbtChargeChange->setFixedWidth(72);

    auto grid = new QGridLayout(panBody);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // Builds one grid cell of widgets in a row; stretch pushes them left, while the name cell
    // leaves it out so the edit can widen.
    auto line = [](std::initializer_list<QWidget *> widgets, bool stretch = true) {
        auto l = new QHBoxLayout;
        l->setSpacing(3);
        for (QWidget *w : widgets)
            l->addWidget(w);
        if (stretch)
            l->addStretch(1);
        return l;
    };
    // Six rows of caption and field pairs in columns 0 to 3. r ends at 6, the stretch row.
    int r = 0;
    grid->addWidget(lblComeName, r, 0);
    grid->addLayout(line({edtComeName, sbtComeName}, false), r, 1);
    grid->addWidget(lblMemberNo, r, 2);
    grid->addWidget(edtMemberNo, r, 3);
    ++r;
    grid->addWidget(lblLockerNo, r, 0);
    grid->addLayout(line({edtLockerNo, sbtLockerNo, edtLockerSeq}), r, 1);
    grid->addWidget(lblJibulLockerNo, r, 2);
    grid->addLayout(line({edtJibulLockerNo, edtJibulLockerSeq}), r, 3);
    ++r;
    grid->addWidget(MakeCaption(panBody, QStringLiteral("요금구분")), r, 0);
    grid->addLayout(line({edtChargeCode, wlbChargeCodeName, sbtChargeChange}), r, 1);
    grid->addWidget(MakeCaption(panBody, QStringLiteral("할인구분")), r, 2);
    grid->addLayout(line({edtRateCode, wlbRateCodeName}), r, 3);
    ++r;
    grid->addWidget(MakeCaption(panBody, QStringLiteral("라운드구분")), r, 0);
    grid->addWidget(cboRound, r, 1);
    grid->addWidget(MakeCaption(panBody, QStringLiteral("내외구분")), r, 2);
    grid->addWidget(cboDome, r, 3);
    ++r;
    grid->addWidget(lblSex, r, 0);
    grid->addWidget(cboSex, r, 1);
    grid->addWidget(MakeCaption(panBody, QStringLiteral("우대구분")), r, 2);
    grid->addLayout(line({edtGuestType, wlbGuestTypeName}), r, 3);
    ++r;
    grid->addWidget(MakeCaption(panBody, QStringLiteral("영업구분")), r, 0);
    grid->addLayout(line({edtBusinessCode, wlbBusinessCodeName}), r, 1);
    grid->addWidget(MakeCaption(panBody, QStringLiteral("세부구분")), r, 2);
    grid->addLayout(line({edtDetailCode, wlbDetailCodeName}), r, 3);
    ++r;
    grid->setRowStretch(r, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The team panel sits in column 4 and spans all six field rows.
    buildTeamPanel(panBody);
    grid->addWidget(panPost, 0, 4, r, 1);
    // From the player list into its fields, in the order the desk fills them.
    QWidget *chain[] = {rgrGrid,  edtComeName,      edtMemberNo, cboRound,    cboDome,
                        cboSex,   edtJibulLockerNo, wnePostCady, wnePostCart, wneCartDC};
    // Links each widget in the chain to the next, e.g. pressing Tab in cboSex goes to
    // edtJibulLockerNo and skips the locker edit, which is disabled.
    for (size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

// The parameter is not used; the panel built is always panPost.
void TfrmHAI010::buildTeamPanel(QWidget *)
{
    panPost->setFrameShape(QFrame::StyledPanel);
    for (TNumEdit *n : {wnePostCady, wnePostCart, wneCartDC}) {
        // Whole numbers only, right-aligned in a 44-pixel box.
        n->setDisplayFormat(QStringLiteral("0"));
        n->setFixedWidth(44);
        n->setAlignment(Qt::AlignRight);
    }
    // Counts of caddies and carts run 0..99; the cart discount is a percentage 0..100.
    wnePostCady->setRange(0, 99);
    wnePostCart->setRange(0, 99);
    wneCartDC->setRange(0, 100);
    auto grid = new QGridLayout(panPost);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);
    const struct
    {
        const char16_t *caption;
        TNumEdit *edit;
        const char16_t *unit;
    } rows[] = {{u"배치캐디", wnePostCady, u"명"},
                {u"배치카트", wnePostCart, u"대"},
                {u"카트할인율", wneCartDC, u"%"}};
    int r = 0;
    // Each row is a caption, its number edit and a unit caption.
    for (const auto &row : rows) {
        grid->addWidget(MakeCaption(panPost, QString::fromUtf16(row.caption)), r, 0);
        grid->addWidget(row.edit, r, 1);
        grid->addWidget(MakeCaption(panPost, QString::fromUtf16(row.unit)), r, 2);
        ++r;
    }
    wlbTeamInfo->setAlignment(Qt::AlignCenter);
    wlbTeamInfo->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
    // The settled-team notice, both round buttons and the animation each span the panel's three
    // columns below the numbers.
    grid->addWidget(wlbTeamInfo, r++, 0, 1, 3);
    grid->addWidget(sbtRoundSave, r++, 0, 1, 3);
    grid->addWidget(sbtRoundDelete, r++, 0, 1, 3);
    grid->addWidget(antRound, r++, 0, 1, 3, Qt::AlignHCenter);
    grid->setRowStretch(r, 1);
}

void TfrmHAI010::buildChargeList()
{
    // Header group shared by the four entry-amount columns, so they appear under one title.
    const QStringList entry{QStringLiteral("입장금액")};
    // The locker column gets a text footer and each amount column a summed footer.
    rgrCharge->setColumns({
        TRealColumn(field("LOCKER_NO"), QStringLiteral("락카번호"), 54)
            .center()
            .under({QStringLiteral("락카번호")})
            .textFooter(),
        TRealColumn(field("GREEN_FEE"), QStringLiteral("GREEN FEE"), 70)
            .right()
            .numberFormat(QStringLiteral("#,##0"))
            .under(entry)
            .sumFooter(),
        TRealColumn(field("GOLF_ETCSALE_AMT"), QStringLiteral("기타매출"), 60)
            .right()
            .numberFormat(QStringLiteral("#,##0"))
            .under(entry)
            .sumFooter(),
        TRealColumn(field("GOLF_VIRTUALENTR"), QStringLiteral("입장료"), 56)
            .right()
            .numberFormat(QStringLiteral("#,##0"))
            .under(entry)
            .sumFooter(),
        TRealColumn(field("COME_AMT"), QStringLiteral("합계"), 70)
            .right()
            .numberFormat(QStringLiteral("#,##0"))
            .under(entry)
            .sumFooter(),
        TRealColumn(field("CART_FEE"), QStringLiteral("카트금액"), 62)
            .right()
            .numberFormat(QStringLiteral("#,##0"))
            .under({QStringLiteral("카트금액")})
            .sumFooter(),
        TRealColumn(field("RENT_FEE"), QStringLiteral("대여금액"), 62)
            .right()
            .numberFormat(QStringLiteral("#,##0"))
            .under({QStringLiteral("대여금액")})
            .sumFooter(),
    });
    rgrCharge->setReadOnly(true);
    rgrCharge->setRowSelect(true);
    rgrCharge->setFooterVisible(true);
    rgrCharge->setFocusPolicy(Qt::NoFocus);
    // After every footer recalculation, the locker column's footer is set to "Sum".
    connect(rgrCharge, &TRealGrid::afterCalcFooters, this,
            [this] { rgrCharge->setFooterText(field("LOCKER_NO"), QStringLiteral("Sum")); });
}

void TfrmHAI010::buildInfoTabs()
{
    // 예약기본사항
    auto basic = new QWidget;
    // Widgets created in the constructor with no parent are moved onto this tab before they are
    // laid out.
    basic->setObjectName(QStringLiteral("tabRsvBasic"));
    for (QWidget *w : std::initializer_list<QWidget *>{
             wlbRsvNo, wlbRsvAmt, wlbRsvCnt, wlbAcceptName, wlbAcceptTelNo, wlbInGuestName,
             wlbInGuestTelNo, memRsvRemark, sbtRemarkSave, chk_PkgFoodYN})
        w->setParent(basic);
    // Reservation deposit shown with thousand separators, e.g. 50000 as "50,000".
    wlbRsvAmt->setDisplayFormat(QStringLiteral("#,##0"));
    wlbRsvAmt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    memRsvRemark->setFixedHeight(46);
    auto g = new QGridLayout(basic);
    g->setContentsMargins(6, 6, 6, 6);
    g->setVerticalSpacing(3);
    int r = 0;
    g->addWidget(MakeCaption(basic, QStringLiteral("예약번호")), r, 0);
    g->addWidget(wlbRsvNo, r, 1);
    g->addWidget(MakeCaption(basic, QStringLiteral("예약금")), r, 2);
    g->addWidget(wlbRsvAmt, r, 3);
    g->addWidget(MakeCaption(basic, QStringLiteral("인원")), r, 4);
    auto cnt = new QHBoxLayout;
    cnt->addWidget(wlbRsvCnt);
    cnt->addWidget(MakeCaption(basic, QStringLiteral("명")));
    cnt->addStretch(1);
    g->addLayout(cnt, r, 5);
    ++r;
    g->addWidget(MakeCaption(basic, QStringLiteral("신청자")), r, 0);
    g->addWidget(wlbAcceptName, r, 1);
    g->addWidget(MakeCaption(basic, QStringLiteral("연락처")), r, 2);
    g->addWidget(wlbAcceptTelNo, r, 3, 1, 3);
    ++r;
    g->addWidget(MakeCaption(basic, QStringLiteral("내장객")), r, 0);
    g->addWidget(wlbInGuestName, r, 1);
    g->addWidget(MakeCaption(basic, QStringLiteral("휴대폰")), r, 2);
    g->addWidget(wlbInGuestTelNo, r, 3, 1, 3);
    ++r;
    g->addWidget(MakeCaption(basic, QStringLiteral("참고사항")), r, 0, Qt::AlignTop);
    g->addWidget(memRsvRemark, r, 1, 1, 4);
    g->addWidget(sbtRemarkSave, r, 5, Qt::AlignTop);
    ++r;
    g->addWidget(chk_PkgFoodYN, r, 1, 1, 5);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    pclInfo->addTab(basic, QStringLiteral("예약기본사항"));

    // 임시락카번호정보: nothing to show.
    auto temp = new QWidget;
    temp->setObjectName(QStringLiteral("tabTempLocker"));
    pclInfo->addTab(temp, QStringLiteral("임시락카번호정보"));

    // 연회정보
    auto event = new QWidget;
    event->setObjectName(QStringLiteral("tabEvent"));
    // The event fields are reparented onto this tab; showReservation fills them for kind "03".
    for (QWidget *w : std::initializer_list<QWidget *>{
             wlbEventName, wlbEventDateFrom, wlbEventDateTo, wlbGroupNo, wlbGroupName,
             wlbContractEmpNo, wlbContractEmpName, wlbFacingEmpNo, wlbFacingEmpName,
             wlbEventCancelDate, wlbEventConFirmDate, memEventRemark})
        w->setParent(event);
    // The event note is shown only; the reservation note above stays editable and has its own save
    // button.
    memEventRemark->setReadOnly(true);
    memEventRemark->setFixedHeight(40);
    auto e = new QGridLayout(event);
    e->setContentsMargins(6, 6, 6, 6);
    e->setVerticalSpacing(3);
    r = 0;
    e->addWidget(MakeCaption(event, QStringLiteral("연회명")), r, 0);
    e->addWidget(wlbEventName, r, 1, 1, 3);
    ++r;
    e->addWidget(MakeCaption(event, QStringLiteral("연회기간")), r, 0);
    auto period = new QHBoxLayout;
    period->addWidget(wlbEventDateFrom);
    period->addWidget(MakeCaption(event, QStringLiteral("~")));
    period->addWidget(wlbEventDateTo);
    period->addStretch(1);
    e->addLayout(period, r, 1, 1, 3);
    ++r;
    e->addWidget(MakeCaption(event, QStringLiteral("단체")), r, 0);
    e->addWidget(wlbGroupNo, r, 1);
    e->addWidget(wlbGroupName, r, 2, 1, 2);
    ++r;
    e->addWidget(MakeCaption(event, QStringLiteral("계약사원")), r, 0);
    e->addWidget(wlbContractEmpNo, r, 1);
    e->addWidget(wlbContractEmpName, r, 2, 1, 2);
    ++r;
    e->addWidget(MakeCaption(event, QStringLiteral("대응사원")), r, 0);
    e->addWidget(wlbFacingEmpNo, r, 1);
    e->addWidget(wlbFacingEmpName, r, 2, 1, 2);
    ++r;
    e->addWidget(MakeCaption(event, QStringLiteral("취소일자")), r, 0);
    e->addWidget(wlbEventCancelDate, r, 1);
    e->addWidget(MakeCaption(event, QStringLiteral("확정일자")), r, 2);
    e->addWidget(wlbEventConFirmDate, r, 3);
    ++r;
    e->addWidget(MakeCaption(event, QStringLiteral("참고사항")), r, 0, Qt::AlignTop);
    e->addWidget(memEventRemark, r, 1, 1, 3);
    e->setColumnStretch(1, 1);
    e->setColumnStretch(3, 1);
    pclInfo->addTab(event, QStringLiteral("연회정보"));
}

void TfrmHAI010::buildLayout()
{
    // Left: the two course lists. Right: the players, their fields with the team panel, and
    // the charges beside the reservation tabs.
    auto courseLayout = new QVBoxLayout(panCourse);
    // The in-course and out-course lists share the panel's height equally, each under its heading.
    courseLayout->setContentsMargins(0, 0, 4, 0);
    courseLayout->setSpacing(0);
    courseLayout->addWidget(lblInCourse);
    courseLayout->addWidget(rgrInCourse, 1);
    courseLayout->addSpacing(4);
    courseLayout->addWidget(lblOutCourse);
    courseLayout->addWidget(rgrOutCourse, 1);
    panCourse->setFixedWidth(430);

    // The base form's layout still holds panGrid and panBody; it is emptied and deleted because a
    // widget can have only one layout, and a new one is set on panSubMain below.
    QLayout *old = panSubMain->layout();
    old->removeWidget(panGrid);
    old->removeWidget(panBody);
    delete old;
    // Clears width limits on panBody so it can stretch in the new layout.
    panBody->setMinimumWidth(0);
    panBody->setMaximumWidth(QWIDGETSIZE_MAX);
    // The player list shows four rows without scrolling.
    panGrid->setFixedHeight(21 + 4 * 18 + 4);

    // Charges and reservation tabs side by side, taking the space left under the players and their
    // fields.
    auto bottom = new QHBoxLayout;
    bottom->setSpacing(4);
    bottom->addWidget(rgrCharge, 1);
    bottom->addWidget(pclInfo, 1);
    auto right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(panGrid);
    right->addWidget(panBody);
    right->addLayout(bottom, 1);
    auto sub = new QHBoxLayout(panSubMain);
    sub->setContentsMargins(4, 4, 4, 4);
    sub->setSpacing(4);
    sub->addWidget(panCourse);
    sub->addLayout(right, 1);
}

void TfrmHAI010::buildButtons()
{
    // Extra buttons are added beside bbtAdd on the base form's button bar.
    addButton(bbtRsvInfo, bbtAdd);
    addButton(btnPkgCoupon, bbtAdd);
    addButton(sbtviewprint, bbtAdd);
    addButton(sbtviewprint_All, bbtAdd);
    addButton(bbtRent, bbtAdd);
    // The delete tooltip says a save must follow a delete in locker-status mode.
    bbtDelete->setToolTip(QStringLiteral("삭제(락카상태)시 필히 저장하셔야 합니다"));
    ConnectClick(bbtRent, [this] { bbtRentClick(); });
    ConnectClick(sbtviewprint, [this] { sbtviewprintClick(); });
    ConnectClick(sbtviewprint_All, [this] { sbtviewprint_AllClick(); });
    ConnectClick(bbtRsvInfo, [this] { bbtRsvInfoClick(); });
    ConnectClick(btnPkgCoupon, [this] { btnPkgCouponClick(); });
    ConnectClick(sbtComeName, [this] { sbtComeNameClick(); });
    ConnectClick(sbtLockerNo, [this] { sbtLockerNoClick(); });
    ConnectClick(sbtChargeChange, [this] { sbtChargeChangeClick(); });
    ConnectClick(sbtRoundSave, [this] { sbtRoundSaveClick(); });
    ConnectClick(sbtRoundDelete, [this] { sbtRoundDeleteClick(); });
    ConnectClick(sbtRemarkSave, [this] { sbtRemarkSaveClick(); });
    addHotkey(Qt::Key_F5, QStringLiteral("In Course"), [this] {
        // Focusing the list also reaches rgrCourseEnter through eventFilter. The direct call
        // covers a list that already has focus; a second call for the same team returns at its
        // sameTeam check.
        rgrInCourse->setFocus();
        rgrCourseEnter(rgrInCourse);
    });
    addHotkey(Qt::Key_F6, QStringLiteral("Out Course"), [this] {
        rgrOutCourse->setFocus();
        rgrCourseEnter(rgrOutCourse);
    });
    addHotkey(Qt::Key_F7, QStringLiteral("물품대여"), [this] { bbtRentClick(); });
    addHotkey(Qt::Key_F10, QStringLiteral("경기진행 정보 확정"), [this] {
        // Hotkeys click the round buttons only when IsButtonUsable allows it, so a disabled button
        // is never triggered by F10 or F11.
        if (IsButtonUsable(sbtRoundSave))
            sbtRoundSave->click();
    });
    addHotkey(Qt::Key_F11, QStringLiteral("경기진행 정보 취소"), [this] {
        if (IsButtonUsable(sbtRoundDelete))
            sbtRoundDelete->click();
    });
}

void TfrmHAI010::fillCombos()
{
    // Without an open database the combos and code columns stay empty.
    if (!screenDb().isOpen())
        return;
    FillCodeCombo(cboRound, QStringLiteral("H0002"));
    FillCodeCombo(cboDome, QStringLiteral("H0003"));
    FillCodeCombo(cboSex, QStringLiteral("Z0008"), {QStringLiteral("Y")});
    // Selects the second round entry when there are two or more, otherwise the last: a count of 1
    // gives index 0 and a count of 0 gives -1.
    cboRound->setCurrentIndex(cboRound->count() > 1 ? 1 : cboRound->count() - 1);
    cboDome->setCurrentIndex(cboDome->count() > 0 ? 0 : -1);
    cboSex->setCurrentIndex(cboSex->count() > 0 ? 0 : -1);
    const struct
    {
        const char *field;
        const char *head;
    } picks[] = {{"CHARGE_GUBUN", "B0003"}, {"RATE_GUBUN", "B0021"},
                 {"ROUND_GUBUN", "H0002"},  {"DOME_GUBUN", "H0003"},
                 {"GUEST_TYPE", "Z0006"},   {"BUSINESS_GUBUN", "C0021"},
                 {"DETAIL_GUBUN", "C0102"}};
    // Each code column of the player list gets the entries of its code head, which displayText
    // later shows in refreshCodeLabels.
    for (const auto &p : picks)
        FillCodeColumn(rgrGrid, rgrGrid->columnIndex(field(p.field)), QString::fromLatin1(p.head));
    FillCodeColumn(rgrGrid, rgrGrid->columnIndex(field("SEX_GUBUN")), QStringLiteral("Z0008"),
                   {QStringLiteral("Y")});
}

// --- Statements

QString TfrmHAI010::courseListSql()
{
    // Returns one row per tee time of the date and course whose status, under the head bound to
    // CCH_TIME_STATUS_CODE, has ITEM4 'Y'. The left joins keep tee times without a reservation,
    // leaving their reservation cells empty. CHECKIN_YN is 'Y' when HA010MS already has any visit
    // for that course and time. Two matching reservations on one tee time give two rows, ordered
    // by RSV_NO.
    return QStringLiteral(
        "SELECT T.TEE_TIME, R.GUEST_NAME, R.MEMBER_NO, B.DETAIL_NAME AS CHARGE_GUBUN_NAME, "
        "V.DETAIL_NAME AS VIP_YN_NAME, "
        "CASE WHEN COALESCE(L.CNT, 0) > 0 THEN 'Y' ELSE ' ' END AS CHECKIN_YN, "
        "R.RSV_NO, CASE WHEN R.RSV_NO IS NULL THEN 0 ELSE FN_DZH030_02(R.RSV_NO) END AS RSV_AMT, "
        "T.COURSE_CODE, R.CHARGE_GUBUN, R.RATE_GUBUN, R.VIP_YN, R.GUEST_TYPE, R.PERSON_CNT, "
        "R.RSV_GUBUN, R.ACCEPT_NAME, R.ACCEPT_TEL_NO, R.REMARKS, R.GUEST_NAME AS IN_GUEST_NAME, "
        "FN_ZA010MS_04(R.MOBILE_NO) AS MOBILE_NO, A.SALEINLOT_CNT AS CHASU "
        "FROM CX032MS T "
        "LEFT JOIN CA020MS R ON R.COME_DATE = T.USE_DATE AND R.COURSE_CODE = T.COURSE_CODE "
        " AND R.COME_TIME = T.TEE_TIME AND R.STATUS_CODE IN "
        " (SELECT DETAIL FROM ZX010MS WHERE HEAD = :CCH_RSV_STATUS_CODE AND ITEM7 = 'Y') "
        "LEFT JOIN ZX010MS B ON B.HEAD = :CCH_CHARGE_GUBUN AND B.DETAIL = R.CHARGE_GUBUN "
        "LEFT JOIN ZX010MS V ON V.HEAD = :CCH_VIP_YN AND V.DETAIL = R.VIP_YN "
        "LEFT JOIN (SELECT COME_COURSE, COME_TIME, COUNT(*) AS CNT FROM HA010MS "
        " WHERE SALE_DATE = :COME_DATE GROUP BY COME_COURSE, COME_TIME) L "
        " ON L.COME_COURSE = T.COURSE_CODE AND L.COME_TIME = T.TEE_TIME "
        "LEFT JOIN AA010MS A ON A.MEMBER_NO = SUBSTR(R.MEMBER_NO, 1, 8) "
        "WHERE T.USE_DATE = :COME_DATE AND T.COURSE_CODE = :COURSE_CODE "
        " AND T.STATUS_CODE IN "
        " (SELECT DETAIL FROM ZX010MS WHERE HEAD = :CCH_TIME_STATUS_CODE AND ITEM4 = 'Y') "
        "ORDER BY T.TEE_TIME, R.RSV_NO");
}

QString TfrmHAI010::playerListSql()
{
    // Returns the players saved for one sale date, course and tee time, in visit order. The loaded
    // locker number and sequence are also returned under OLD_* names.
    return QStringLiteral(
        "SELECT COME_NAME, MEMBER_NO, LOCKER_NO, JIBUL_LOCKER_NO, CHARGE_GUBUN, RATE_GUBUN, "
        "ROUND_GUBUN, DOME_GUBUN, SEX_GUBUN, CHECKIN_TIME, CHECKOUT_TIME, PAY_YN, COME_SEQ, "
        "LOCKER_SEQ, JIBUL_LOCKER_SEQ, GUEST_TYPE, BUSINESS_GUBUN, DETAIL_GUBUN, "
        "LOCKER_NO AS OLD_LOCKER_NO, LOCKER_SEQ AS OLD_LOCKER_SEQ "
        "FROM HA010MS WHERE SALE_DATE = :SALE_DATE AND COME_COURSE = :COME_COURSE "
        "AND COME_TIME = :COME_TIME ORDER BY COME_SEQ, LOCKER_NO");
}

QString TfrmHAI010::chargeSql()
{
    // Subquery summing HA020MS sale amounts for the visit's locker and sequence under one menu
    // code; COALESCE gives 0 when there are none.
    const auto menuSum = [](const char *param) {
        return QStringLiteral(
                   "COALESCE((SELECT SUM(C.SALE_AMT) FROM HA020MS C WHERE C.SALE_DATE = "
                   "V.SALE_DATE AND C.COME_COURSE = V.COME_COURSE AND C.COME_TIME = V.COME_TIME "
                   "AND C.LOCKER_NO = V.LOCKER_NO AND C.LOCKER_SEQ = V.LOCKER_SEQ "
                   "AND C.MENU_GUBUN = :%1), 0)")
            .arg(QLatin1String(param));
    };
    // Subquery summing HA030MS amounts assigned to the visit's locker and sequence under one
    // UPJANG_CODE, 0 when none.
    const auto postPaySum = [](const char *param) {
        return QStringLiteral(
                   "COALESCE((SELECT SUM(P.SALE_AMT) FROM HA030MS P WHERE P.SALE_DATE = "
                   "V.SALE_DATE AND P.DECI_LOCKER_NO = V.LOCKER_NO AND P.DECI_LOCKER_SEQ = "
                   "V.LOCKER_SEQ AND P.UPJANG_CODE = :%1), 0)")
            .arg(QLatin1String(param));
    };
    // COME_AMT adds only the green fee and the two HA030MS amounts, e.g. 100000 + 5000 + 2000 =
    // 107000. The cart and rent fees stay as separate columns.
    return QStringLiteral(
               "SELECT X.LOCKER_NO, X.GREEN_FEE, X.GOLF_ETCSALE_AMT, X.GOLF_VIRTUALENTR, "
               "X.GREEN_FEE + X.GOLF_ETCSALE_AMT + X.GOLF_VIRTUALENTR AS COME_AMT, X.CART_FEE, "
               "X.RENT_FEE FROM (SELECT V.COME_SEQ, V.LOCKER_NO, %1 AS GREEN_FEE, "
               "%2 AS CART_FEE, %3 AS RENT_FEE, %4 AS GOLF_ETCSALE_AMT, %5 AS GOLF_VIRTUALENTR "
               "FROM HA010MS V WHERE V.SALE_DATE = :SALE_DATE AND V.COME_COURSE = :COME_COURSE "
               "AND V.COME_TIME = :COME_TIME) X ORDER BY X.COME_SEQ, X.LOCKER_NO")
        .arg(menuSum("CCD_MENU_GUBUN_GREEN_FEE"), menuSum("CCD_MENU_GUBUN_CART_FEE"),
             menuSum("CCD_MENU_GUBUN_RENT_FEE"), postPaySum("TCC_GOLF_ETCSALE"),
             postPaySum("TCC_GOLF_VIRTUALENTR"));
}

// --- Small helpers

bool TfrmHAI010::focusIn(std::initializer_list<const QWidget *> widgets) const
{
    // True when the focused widget is one of the given widgets or lies inside one; false when
    // nothing has focus.
    const QWidget *focus = QApplication::focusWidget();
    for (const QWidget *w : widgets) {
        if (focus && (focus == w || w->isAncestorOf(focus)))
            return true;
    }
    return false;
}

void TfrmHAI010::setField(QLineEdit *edit, const QString &text)
{
    // Skips setText when the text already matches.
    if (edit->text() != text)
        edit->setText(text);
}

void TfrmHAI010::setRowCell(const QString &name, const QString &value)
{
    // Writes a cell of the current player row; does nothing when there is no valid current row.
    const int row = rgrGrid->currentRow();
    if (row >= 0 && row < rgrGrid->rowCount())
        rgrGrid->setCell(row, name, value);
}

int TfrmHAI010::rowOfComeSeq(int comeSeq) const
{
    // Returns the first row whose COME_SEQ matches, or -1. A non-numeric cell reads as 0 through
    // toInt, so asking for 0 also matches an empty sequence.
    for (int r = 0; r < rgrGrid->rowCount(); ++r) {
        if (rgrGrid->cell(r, field("COME_SEQ")).toInt() == comeSeq)
            return r;
    }
    return -1;
}

bool TfrmHAI010::isBlankRow(int row) const
{
    // The defaults of a new row (round, in/out, sex, its number) are no player yet.
    for (const char *name : {"COME_NAME", "MEMBER_NO", "LOCKER_NO", "JIBUL_LOCKER_NO"}) {
        if (!rgrGrid->cell(row, field(name)).isEmpty())
            return false;
    }
    return true;
}

bool TfrmHAI010::HasPendingChanges() const
{
    // Changes tracked by the base form come first.
    if (TfrmHZI000::HasPendingChanges())
        return true;
    // Rows typed on the screen are listed as changes only when they are saved.
    for (int r = 0; r < rgrGrid->rowCount(); ++r) {
        // Any row with player data and no TEMP flag counts as unsaved, even when nothing about it
        // is tracked yet. A new row holding only its defaults does not count.
        if (rgrGrid->cell(r, kTemp) != QLatin1String("Y") && !isBlankRow(r))
            return true;
    }
    return false;
}

void TfrmHAI010::setEditButtons(bool enabled)
{
    // The rent, add, delete and save buttons are enabled or disabled together.
    for (QPushButton *b : {bbtRent, bbtAdd, bbtDelete, bbtSave})
        b->setEnabled(enabled);
}

void TfrmHAI010::setRoundButtons(bool recorded)
{
    // A team with recorded game progress can only cancel it, and the animation stops. A team
    // without it can only confirm, and the animation runs as a cue.
    sbtRoundSave->setEnabled(!recorded);
    sbtRoundDelete->setEnabled(recorded);
    if (recorded)
        antRound->stop();
    else
        antRound->start();
}

QString TfrmHAI010::lockerDivideCode(const QString &lockerNo)
{
    // Reads DIVIDE_CODE of the locker from HA200MS through the shared temporary query, with empty
    // default values.
    return common::firstValue(
        QStringLiteral("SELECT DIVIDE_CODE FROM HA200MS WHERE LOCKER_NO = :LOCKER_NO"),
        {{QStringLiteral("LOCKER_NO"), lockerNo}}, {}, {}, common::SharedQuery::Temp);
}

// --- Course lists

void TfrmHAI010::markActive(TRealGrid *list)
{
    // A null list deactivates both lists and paints both headings in button-face colour.
    m_activeCourse = list;
    for (TRealGrid *g : {rgrInCourse, rgrOutCourse}) {
        const bool active = g == list;
        // The list's "tag" property is set to 1 when active and 0 otherwise.
        g->setProperty("tag", active ? 1 : 0);
        QLabel *label = g == rgrInCourse ? lblInCourse : lblOutCourse;
        if (active) {
            TRealColors colors;
            colors.cell = kActiveCells;
            colors.title = kActiveTitles;
            colors.selection = kActiveRow;
            colors.selectionText = QColor(Qt::white);
            colors.readOnlyCell = kActiveCells;
            g->setColors(colors);
            paintLabel(label, kActiveHeading);
        } else {
            g->setColors(TRealColors::buttonFace());
            paintLabel(label, FormColors::clBtnFace);
        }
    }
}

bool TfrmHAI010::fillCourseList(TRealGrid *list, const QString &course)
{
    // Each list has its own query, so refilling one leaves the other's data open.
    db::Query &q = list == rgrInCourse ? qryInCourse : qryOutCourse;
    try {
        q.setSql(courseListSql());
        // Both status parameters are bound to the same code head.
        q.bind(QStringLiteral("CCH_CHARGE_GUBUN"), QStringLiteral("B0003"));
        q.bind(QStringLiteral("CCH_VIP_YN"), QStringLiteral("C0010"));
        q.bind(QStringLiteral("COME_DATE"), workDate());
        q.bind(QStringLiteral("CCH_RSV_STATUS_CODE"), QStringLiteral("C0103"));
        q.bind(QStringLiteral("COURSE_CODE"), course);
        q.bind(QStringLiteral("CCH_TIME_STATUS_CODE"), QStringLiteral("C0103"));
        q.open();
        // rowEnter is ignored while fillAll moves the current row; the scope guard puts the
        // earlier value back even if fillAll throws.
        const bool was = m_courseLoading;
        m_courseLoading = true;
        auto restore = qScopeGuard([&] { m_courseLoading = was; });
        list->fillAll(q);
    } catch (const db::DbError &) {
        q.close();
        return false;
    }
    return true;
}

bool TfrmHAI010::fillCourseLists()
{
    // Short-circuits: when the in list fails, the out list is not refreshed.
    return fillCourseList(rgrInCourse, kIn) && fillCourseList(rgrOutCourse, kOut);
}

void TfrmHAI010::clearContext()
{
    // A default context is empty, which loadCharges and the sameTeam and prefill checks test
    // through isEmpty.
    m_context = TCheckinContext();
}

void TfrmHAI010::rgrCourseEnter(TRealGrid *list)
{
    // Nothing happens in search mode, for a null list, or while lists are filling.
    if (isSearchMode() || !list || m_courseLoading)
        return;
    // The list is the active one, a team is loaded, and the current row has that team's tee time
    // and course.
    const bool sameTeam = list == m_activeCourse && !m_context.isEmpty()
                          && list->currentRow() >= 0
                          && list->cell(list->currentRow(), field("TEE_TIME"))
                                 == m_context.ComeTime
                          && list->cell(list->currentRow(), field("COURSE_CODE"))
                                 == m_context.ComeCourse;
    // The list is marked active before the check, so even a return to the same team repaints both
    // lists.
    markActive(list);
    // Coming back to the list of the team being edited keeps its edits.
    if (sameTeam)
        return;
    // Another team: load it through the row-enter path, which may ask about unsaved edits.
    rgrCourseRowEnter(list);
}

void TfrmHAI010::rgrCourseRowEnter(TRealGrid *list)
{
    // Skips loading while the cancel button has focus, because bbtCancelClick is clearing the
    // lists. Also skips when the list has no current row.
    if (focusIn({bbtCancel}) || list->rowCount() == 0 || list->currentRow() < 0)
        return;
    const int row = list->currentRow();
    const QString course = list->cell(row, field("COURSE_CODE"));
    const QString time = list->cell(row, field("TEE_TIME"));
    // The row of the team already loaded for today with unsaved edits: keep them rather than
    // reload.
    if (course == m_context.ComeCourse && time == m_context.ComeTime
        && m_context.SaleDate == workDate() && HasPendingChanges()) {
        return;
    }
    // Moving to another tee time drops the edits of this one: ask first.
    if (HasPendingChanges() && !m_context.isEmpty()
        && !AskYesNo(QStringLiteral("저장하지 않은 내장객 정보가 있습니다.\r"
                                    "다른 티타임으로 이동하시겠습니까?"))) {
        // Puts the highlight back on the team being edited, with rowEnter blocked, so the refusal
        // does not load another team.
        reselectContext();
        return;
    }
    // Context first, so loadTeam binds and reads the new tee time.
    loadContext(list);
    loadTeam();
}

void TfrmHAI010::loadContext(TRealGrid *list)
{
    // A fee change of another team's visit does not speak for this team's saves.
    SettleLocker.clear();
    // Every field comes from the current row of the list that was entered; SaleDate is the work
    // date, not a list value.
    const int row = list->currentRow();
    const auto cell = [&](const char *name) { return list->cell(row, field(name)); };
    m_context.SaleDate = workDate();
    m_context.ComeCourse = cell("COURSE_CODE");
    m_context.ComeTime = cell("TEE_TIME");
    m_context.RsvNo = cell("RSV_NO");
    m_context.GuestName = cell("GUEST_NAME");
    m_context.MemberNo = cell("MEMBER_NO");
    m_context.ChargeGubun = cell("CHARGE_GUBUN");
    m_context.RateGubun = cell("RATE_GUBUN");
    m_context.VipYn = cell("VIP_YN");
    m_context.RsvGubun = cell("RSV_GUBUN");
    // Fills the reservation tab from the same row.
    showReservation(list, row);
}

void TfrmHAI010::showReservation(TRealGrid *list, int row)
{
    const auto cell = [&](const char *name) { return list->cell(row, field(name)); };
    wlbRsvNo->setText(cell("RSV_NO"));
    // RSV_AMT is parsed from text into the number label.
    wlbRsvAmt->setValue(TextToInt64(cell("RSV_AMT")));
    wlbRsvCnt->setText(cell("PERSON_CNT"));
    wlbAcceptName->setText(cell("ACCEPT_NAME"));
    wlbAcceptTelNo->setText(cell("ACCEPT_TEL_NO"));
    wlbInGuestName->setText(cell("IN_GUEST_NAME"));
    wlbInGuestTelNo->setText(cell("MOBILE_NO"));
    memRsvRemark->setPlainText(cell("REMARKS"));
    // The package food flag is read from CA022MS only when there is a reservation number; a
    // missing row or a database error leaves the box unchecked.
    bool food = false;
    if (!m_context.RsvNo.isEmpty()) {
        try {
            qryFoodchk.setSql(
                QStringLiteral("SELECT FOOD_YN FROM CA022MS WHERE RSV_NO = :RSV_NO"));
            qryFoodchk.bind(QStringLiteral("RSV_NO"), m_context.RsvNo);
            qryFoodchk.open();
            food = qryFoodchk.next() && qryFoodchk.value(0) == QLatin1String("Y");
            qryFoodchk.close();
        } catch (const db::DbError &) {
            qryFoodchk.close();
        }
    }
    chk_PkgFoodYN->setChecked(food);
    // The event tab is cleared for every team and filled only for kind "03".
    clearEventTab();
    if (m_context.RsvGubun == QLatin1String("03")) {
        m_event = LoadEventInfo(m_context.MemberNo);
        // m_eventShown turns on the event date, cancel and confirm checks in CheckRow; it holds
        // only when a name or start date was found.
        m_eventShown = !m_event.EventName.isEmpty() || !m_event.DateFrom.isEmpty();
        wlbEventName->setText(m_event.EventName);
        // Event dates are read as yyyymmdd and shown dashed; the raw values stay in m_event for
        // CheckRow.
        wlbEventDateFrom->setText(dashedDate(m_event.DateFrom));
        wlbEventDateTo->setText(dashedDate(m_event.DateTo));
        wlbGroupNo->setText(m_event.MemberNo);
        wlbGroupName->setText(m_event.MemberName);
        wlbContractEmpNo->setText(m_event.EmpContractNo);
        wlbContractEmpName->setText(m_event.EmpContractName);
        wlbFacingEmpNo->setText(m_event.EmpFacingNo);
        wlbFacingEmpName->setText(m_event.EmpFacingName);
        wlbEventCancelDate->setText(dashedDate(m_event.CancelDate));
        wlbEventConFirmDate->setText(dashedDate(m_event.ConfirmDate));
        memEventRemark->setPlainText(m_event.GolfRemarks);
    }
}

void TfrmHAI010::clearEventTab()
{
    // Resets the event data and the flag too, so a team that is not an event is never checked
    // against a former team's event.
    m_event = TEventInfo();
    m_eventShown = false;
    for (QLabel *l : {wlbEventName, wlbEventDateFrom, wlbEventDateTo, wlbGroupNo, wlbGroupName,
                      wlbContractEmpNo, wlbContractEmpName, wlbFacingEmpNo, wlbFacingEmpName,
                      wlbEventCancelDate, wlbEventConFirmDate})
        l->clear();
    memEventRemark->clear();
}

void TfrmHAI010::bindPlayerQuery()
{
    // The statement is set again before binding, so qryQuery always carries the player SQL when
    // LoadList runs.
    qryQuery.setSql(playerListSql());
    qryQuery.bind(QStringLiteral("SALE_DATE"), m_context.SaleDate);
    qryQuery.bind(QStringLiteral("COME_COURSE"), m_context.ComeCourse);
    qryQuery.bind(QStringLiteral("COME_TIME"), m_context.ComeTime);
}

void TfrmHAI010::loadTeam()
{
    // LoadList returning false stops the load quietly; a database error shows a message asking for
    // a new search.
    bindPlayerQuery();
    try {
        if (!LoadList())
            return;
    } catch (const db::DbError &) {
        ShowInfo(QStringLiteral("내장정보를 불러오는중에 문제가 발생했습니다. 다시 조회하십시요"));
        return;
    }
    // A team with no saved players gets one empty row with defaults. Lockers picked earlier and
    // never saved are set back from "M" to "V".
    if (rgrGrid->rowCount() == 0) {
        addEmptyRow();
        releasePickedLockers();
    }
    // Order: fields of the current row, team numbers, charges, settled state, then the round
    // buttons from the recorded game progress.
    ShowCurrentRow();
    loadTeamRecord();
    loadCharges();
    showTeamState();
    setRoundButtons(HasGameProgress(m_context.SaleDate, m_context.ComeCourse,
                                    m_context.ComeTime));
}

void TfrmHAI010::loadTeamRecord()
{
    // The team's numbers as last saved; a team without a record starts with none.
    const std::optional<QStringList> row = common::firstRow(
        QStringLiteral("SELECT CADY_CNT, CART_CNT, CART_DC_RATE FROM HA016MS "
                       "WHERE SALE_DATE = :SALE_DATE AND COME_COURSE = :COME_COURSE "
                       "AND COME_TIME = :COME_TIME"),
        {{QStringLiteral("SALE_DATE"), m_context.SaleDate},
         {QStringLiteral("COME_COURSE"), m_context.ComeCourse},
         {QStringLiteral("COME_TIME"), m_context.ComeTime}},
        common::SharedQuery::Temp);
    const QStringList values = row.value_or(QStringList());
    wnePostCady->setValue(TextToInt64(values.value(0)));
    wnePostCart->setValue(TextToInt64(values.value(1)));
    wneCartDC->setValue(TextToInt64(values.value(2)));
}

void TfrmHAI010::loadCharges()
{
    // Cleared first, so an empty context or a failed query leaves the charge list empty.
    rgrCharge->clearRows();
    if (m_context.isEmpty())
        return;
    try {
        qryCharge.setSql(chargeSql());
        // Each parameter name bound here matches a placeholder that chargeSql builds with menuSum
        // or postPaySum.
        qryCharge.bind(QStringLiteral("CCD_MENU_GUBUN_GREEN_FEE"), QStringLiteral("21"));
        qryCharge.bind(QStringLiteral("CCD_MENU_GUBUN_CART_FEE"), QStringLiteral("22"));
        qryCharge.bind(QStringLiteral("CCD_MENU_GUBUN_RENT_FEE"), QStringLiteral("23"));
        qryCharge.bind(QStringLiteral("TCC_GOLF_ETCSALE"), QStringLiteral("1901"));
        qryCharge.bind(QStringLiteral("TCC_GOLF_VIRTUALENTR"), QStringLiteral("7901"));
        qryCharge.bind(QStringLiteral("SALE_DATE"), m_context.SaleDate);
        qryCharge.bind(QStringLiteral("COME_COURSE"), m_context.ComeCourse);
        qryCharge.bind(QStringLiteral("COME_TIME"), m_context.ComeTime);
        qryCharge.open();
        rgrCharge->fillAll(qryCharge);
        // Recalculating footers also fires afterCalcFooters, which writes "Sum" under the locker
        // column.
        rgrCharge->calcFooters();
    } catch (const db::DbError &) {
        qryCharge.close();
        rgrCharge->clearRows();
    }
}

void TfrmHAI010::showTeamState()
{
    // A team is settled only when one is loaded and IsTeamPaid says so.
    const bool settled = !m_context.isEmpty()
                         && IsTeamPaid(m_context.SaleDate, m_context.ComeCourse,
                                       m_context.ComeTime);
    wlbTeamInfo->setText(settled ? QStringLiteral("정산 완료 팀") : QString());
    // A closed day stays closed whichever team is loaded.
    setEditButtons(!settled && !m_dayClosed);
}

void TfrmHAI010::reselectContext()
{
    // Selects the list of the context's course and moves to the team's tee time with rowEnter
    // blocked, so nothing reloads.
    TRealGrid *list = m_context.ComeCourse == kOut ? rgrOutCourse : rgrInCourse;
    const bool was = m_courseLoading;
    m_courseLoading = true;
    auto restore = qScopeGuard([&] { m_courseLoading = was; });
    markActive(list);
    // The first row with the team's tee time becomes current; when none matches, the current row
    // stays as it was.
    for (int r = 0; r < list->rowCount(); ++r) {
        if (list->cell(r, field("TEE_TIME")) == m_context.ComeTime) {
            list->setCurrentRow(r);
            break;
        }
    }
    // setFocus runs while m_courseLoading is still set, so a focus-in handled during it returns at
    // rgrCourseEnter's check.
    list->setFocus();
}

void TfrmHAI010::rgrCourseKeyDown(TRealGrid *list, QKeyEvent *event)
{
    // On a closed day every key in a course list shows the closed-day message and does nothing
    // else.
    if (m_dayClosed) {
        ShowInfo(QStringLiteral("선택하신 영업일자는 마감이 완료되었습니다"));
        return;
    }
    const int key = event->key();
    // Enter loads the current tee time when no team is loaded. A single row that is not flagged
    // TEMP is then filled from the reservation, and typing continues in the name field.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        if (list->currentRow() >= 0 && m_context.isEmpty())
            rgrCourseEnter(list);
        if (rgrGrid->rowCount() == 1 && rgrGrid->cell(0, kTemp) != QLatin1String("Y"))
            prefillFromReservation();
        edtComeName->setFocus();
        return;
    }
    // F1 opens the photo view for the reservation's member number.
    if (key == Qt::Key_F1) {
        event->accept();
        ShowMemberPhotos(m_context.MemberNo);
    }
}

void TfrmHAI010::prefillFromReservation()
{
    // The first row is made current so the field edits land in it.
    rgrGrid->setCurrentRow(0);
    cboRound->setValue(kRoundDefault);
    edtComeName->setText(m_context.GuestName);
    edtMemberNo->setText(m_context.MemberNo);
    edtChargeCode->setText(m_context.ChargeGubun);
    edtRateCode->setText(m_context.RateGubun);
    refreshCodeLabels();
    // One cart is preset; DetermineFee then works from the copied member number and charge codes.
    wnePostCart->setValue(1);
    DetermineFee();
}

// --- Search, save, cancel

void TfrmHAI010::bbtSearchClick()
{
    // The base search runs first. Each failed check after it shows its message and calls Abort.
    TfrmZZI010::bbtSearchClick();
    const QString date = mdtWorkDate->text().trimmed();
    if (date.isEmpty()) {
        ShowMissingInput(lblWorkDate, mdtWorkDate);
        Abort();
    }
    if (!IsValidYmd(date)) {
        ShowInvalidInput(lblWorkDate, mdtWorkDate);
        Abort();
    }
    if (!HasTeeTimes(date)) {
        ShowInfo(QStringLiteral("선택하신 영업일자에 예약준비 작업이 되어있지 않습니다"));
        mdtWorkDate->setFocus();
        Abort();
    }
    // Lists are filled only after the date is known to have tee times.
    if (!fillCourseLists()) {
        ShowInfo(QStringLiteral("예약정보를 불러오는중에 문제가 발생했습니다. 다시 조회하십시요"));
        mdtWorkDate->setFocus();
        Abort();
    }
    // The context is cleared before binding, so the player list is loaded with empty sale date,
    // course and time values.
    clearContext();
    markActive(nullptr);
    bindPlayerQuery();
    if (!LoadList())
        Abort();
    // The closed-day flag is set last; afterSearchClick and showTeamState read it.
    m_dayClosed = IsDayClosed(date);
}

void TfrmHAI010::afterSearchClick()
{
    TfrmHZI000::afterSearchClick();
    // The first non-empty list, in before out, is focused at row 0 and entered, which loads its
    // first tee time.
    setEditButtons(!m_dayClosed);
    TRealGrid *first = rgrInCourse->rowCount() > 0    ? rgrInCourse
                       : rgrOutCourse->rowCount() > 0 ? rgrOutCourse
                                                      : nullptr;
    if (first) {
        first->setFocus();
        first->setCurrentRow(0);
        rgrCourseEnter(first);
    }
}

void TfrmHAI010::SetSearchMode(bool search)
{
    // Entering search mode also drops the team context and both list highlights.
    TfrmHZI000::SetSearchMode(search);
    if (search) {
        clearContext();
        markActive(nullptr);
    }
}

bool TfrmHAI010::CanLeaveRow(int row)
{
    // Leaving a row is allowed without checks when focus went to cancel, delete, save or a course
    // list, and for an invalid or blank row. Otherwise the current fields must pass CheckRow.
    if (focusIn({bbtCancel, bbtDelete, bbtSave, rgrInCourse, rgrOutCourse}))
        return true;
    if (row < 0 || row >= rgrGrid->rowCount() || isBlankRow(row))
        return true;
    return CheckRow();
}

bool TfrmHAI010::CheckRow()
{
    // Shows the message, moves focus when a widget is given, and returns false, so each check
    // below is a single return.
    const auto stop = [](const QString &message, QWidget *focus) {
        ShowInfo(message);
        if (focus)
            focus->setFocus();
        return false;
    };
    if (edtComeName->text().trimmed().isEmpty())
        return stop(MissingInputMessage(QStringLiteral("내장객명")), edtComeName);
    // The locker edit is disabled and cannot take focus, so its messages move focus nowhere.
    if (edtLockerNo->text().trimmed().isEmpty())
        return stop(MissingInputMessage(QStringLiteral("락카번호")), nullptr);
    if (edtJibulLockerNo->text().trimmed().isEmpty())
        return stop(MissingInputMessage(QStringLiteral("지불락카번호")), edtJibulLockerNo);
    if (edtChargeCode->text().trimmed().isEmpty())
        return stop(QStringLiteral("골프요금 정보가 없습니다"), edtComeName);
    // Locker numbers must be exactly three characters, e.g. "12" fails here even though it was not
    // empty.
    if (edtLockerNo->text().size() != 3)
        return stop(InvalidInputMessage(QStringLiteral("락카번호")), nullptr);
    if (edtJibulLockerNo->text().size() != 3)
        return stop(InvalidInputMessage(QStringLiteral("지불락카번호")), edtJibulLockerNo);
    // The sequence stays empty when setLockerSequence found the locker in use, so that case is
    // stopped here.
    if (edtLockerSeq->text().trimmed().isEmpty())
        return stop(QStringLiteral("사용가능한 락카번호를 입력하십시요[중복락카]"), nullptr);
    if (edtJibulLockerSeq->text().trimmed().isEmpty())
        return stop(QStringLiteral("사용가능한 지불락카번호를 입력하십시요"), edtJibulLockerNo);
    // Event checks apply only when event data was found. The dates are compared as text, which
    // orders correctly when both are yyyymmdd, e.g. "20231231" < "20240101".
    if (m_eventShown) {
        const QString date = workDate();
        if (date < m_event.DateFrom || date > m_event.DateTo)
            return stop(QStringLiteral("연회기간에 벗어납니다. 대응직원에 문의하십시요"),
                        edtComeName);
        if (!m_event.CancelDate.trimmed().isEmpty())
            return stop(QStringLiteral("취소된 연회입니다. 대응직원에 문의하십시요"), edtComeName);
        if (m_event.ConfirmDate.trimmed().isEmpty())
            return stop(QStringLiteral("확정되지 않은 연회입니다. 대응직원에 문의하십시요"),
                        edtComeName);
    }
    return true;
}

void TfrmHAI010::bbtAddClick()
{
    // A blank current row means there is already a free row, so no second one is added.
    beginHandler(bbtAdd);
    const int row = rgrGrid->currentRow();
    if (rgrGrid->rowCount() > 0 && row >= 0 && isBlankRow(row))
        return;
    // The row being left must be complete before another is added.
    if (rgrGrid->rowCount() > 0 && !CheckRow())
        return;
    const int before = rgrGrid->rowCount();
    TfrmHZI000::bbtAddClick();
    // When the base adds no row, nothing else happens.
    if (rgrGrid->rowCount() == before)
        return;
    const int added = rgrGrid->currentRow();
    // For an event reservation ("03"), a charge code in this list, or one starting with '9' (e.g.
    // "95"), a new row copies the five codes of the first row.
    static const QStringList copied{QStringLiteral("20"), QStringLiteral("21"),
                                    QStringLiteral("22"), QStringLiteral("30"),
                                    QStringLiteral("40"), QStringLiteral("41"),
                                    QStringLiteral("42"), QStringLiteral("43")};
    const QString charge = m_context.ChargeGubun;
    if (added > 0
        && (m_context.RsvGubun == QLatin1String("03") || copied.contains(charge)
            || charge.startsWith(QLatin1Char('9')))) {
        for (const char *name :
             {"CHARGE_GUBUN", "RATE_GUBUN", "BUSINESS_GUBUN", "DETAIL_GUBUN", "GUEST_TYPE"})
            rgrGrid->setCell(added, field(name), rgrGrid->cell(0, field(name)));
    }
    // The new row gets the default round, in/out and sex, and a visit number one past its index;
    // the third row gets "3".
    setRowDefaults(added);
    rgrGrid->setCell(added, field("COME_SEQ"), QString::number(added + 1));
    ShowCurrentRow();
    edtComeName->setFocus();
}

void TfrmHAI010::addEmptyRow()
{
    // The visit number follows the row index, as in bbtAddClick.
    const int row = rgrGrid->appendRow();
    rgrGrid->setCell(row, field("COME_SEQ"), QString::number(row + 1));
    // The combos show these; the row holds them too, so that what is shown is saved.
    setRowDefaults(row);
    rgrGrid->setCurrentRow(row);
}

void TfrmHAI010::setRowDefaults(int row)
{
    // Defaults shown by the combos: round kRoundDefault, in/out "1", sex "1".
    rgrGrid->setCell(row, field("ROUND_GUBUN"), kRoundDefault);
    rgrGrid->setCell(row, field("DOME_GUBUN"), QStringLiteral("1"));
    rgrGrid->setCell(row, field("SEX_GUBUN"), QStringLiteral("1"));
}

void TfrmHAI010::bbtDeleteClick()
{
    beginHandler(bbtDelete);
    // The row and locker are taken before deleting, because the base delete changes both.
    const int count = rgrGrid->rowCount();
    const int row = rgrGrid->currentRow();
    const QString locker = row >= 0 ? rgrGrid->cell(row, field("LOCKER_NO")) : QString();
    // Deleting the last row or an empty list renumbers nothing, so the base delete runs alone.
    if (count == 0 || row == count - 1) {
        TfrmHZI000::bbtDeleteClick();
    } else {
        // Total HA030MS amount on the work date assigned to the locker; "0" is the default for no
        // row and for a null value.
        const QString postPay = common::firstValue(
            QStringLiteral("SELECT COALESCE(SUM(SALE_AMT), 0) FROM HA030MS "
                           "WHERE SALE_DATE = :SALE_DATE AND DECI_LOCKER_NO = :LOCKER_NO"),
            {{QStringLiteral("SALE_DATE"), workDate()}, {QStringLiteral("LOCKER_NO"), locker}},
            QStringLiteral("0"), QStringLiteral("0"), common::SharedQuery::Temp);
        // A positive amount only warns; the delete still goes ahead.
        if (!locker.isEmpty() && TextToInt64(postPay) > 0)
            ShowInfo(QStringLiteral("업장후불내역이 존재합니다. 확인하시기 바랍니다."));
        TfrmHZI000::bbtDeleteClick();
        if (rgrGrid->rowCount() < count) {
            // The players after the deleted one move up.
            for (int r = qMax(row, 0); r < rgrGrid->rowCount(); ++r) {
                rgrGrid->setCell(r, field("COME_SEQ"), QString::number(r + 1));
                logRow(QStringLiteral("1"), r);
            }
            ShowCurrentRow();
        }
    }
    // Only when a row was really removed: the locker leaves the picked list and both its "M" and
    // "I" statuses are set to "V".
    if (rgrGrid->rowCount() < count && !locker.isEmpty()) {
        dropPickedLocker(locker);
        ChangeLockerStat(locker, QStringLiteral("M"), QStringLiteral("V"), true);
        ChangeLockerStat(locker, QStringLiteral("I"), QStringLiteral("V"), true);
    }
}

void TfrmHAI010::bbtSaveClick()
{
    beginHandler(bbtSave);
    // Checks the current row, then that no locker number appears twice in the list; rows without a
    // locker are skipped.
    if (rgrGrid->rowCount() > 0) {
        if (!CheckRow())
            return;
        QSet<QString> seen;
        for (int r = 0; r < rgrGrid->rowCount(); ++r) {
            const QString locker = rgrGrid->cell(r, field("LOCKER_NO"));
            if (locker.isEmpty())
                continue;
            if (seen.contains(locker)) {
                ShowInfo(QStringLiteral("입력하신 정보중 중복락카번호가 발견되었습니다"));
                return;
            }
            seen.insert(locker);
        }
    }
    // The picked lockers are taken ("M" -> "I") before the question.
    for (const QString &locker : std::as_const(m_pickedLockers))
        ChangeLockerStat(locker, QStringLiteral("M"), QStringLiteral("I"), true);
    // After the commit the picks are no longer tracked, so a later cancel or close does not
    // release them.
    m_pickedLockers.clear();

    // m_cartPosted is reset before each save; SaveChanges sets it once the base save has passed.
    m_cartPosted = false;
    // The guard runs on every way out of this method, including an exception, and refreshes only
    // when the cart posting stage was reached.
    auto refresh = qScopeGuard([this] {
        if (!m_cartPosted)
            return;
        // After every save that reached the cart charge: charges, both lists, the tee time.
        try {
            loadCharges();
            fillCourseLists();
            reselectContext();
            showTeamState();
            setRoundButtons(HasGameProgress(m_context.SaleDate, m_context.ComeCourse,
                                            m_context.ComeTime));
        } catch (const db::DbError &) {
            // The lists keep what they showed; the save itself is reported by the base.
        }
    });
    // The base save calls SaveChanges, which decides walk-in creation and cart posting.
    TfrmHZI000::bbtSaveClick();
    // The settling visit named by a fee change served this save; a later save does not
    // speak for it again.
    if (m_cartPosted)
        SettleLocker.clear();
    // A save that removed every row leaves blank fields and one new empty row to type into.
    if (rgrGrid->rowCount() == 0 && !isSearchMode()) {
        clearBoundFields();
        addEmptyRow();
        ShowCurrentRow();
    }
}

bool TfrmHAI010::SaveChanges()
{
    // Copy of the context, restored when anything in the save throws.
    const TCheckinContext before = m_context;
    try {
        // No reservation number means a walk-in; refusing aborts before anything is written.
        if (m_context.RsvNo.isEmpty()) {
            if (!AskYesNo(QStringLiteral("W/I으로 등록하시겠습니까?")))
                Abort();   // nothing written; the rows stay as typed
            createWalkIn();
        }
        // The base saves the rows; BeforeSaveRow adds this team's parameters to each row.
        TfrmHZI000::SaveChanges();
        // Set before posting, so the lists are refreshed even when the cart posting fails.
        m_cartPosted = true;
        postCartCharge();
    } catch (...) {
        // Rolled back: a walk-in reservation made in this transaction no longer exists.
        m_context = before;
        throw;
    }
    return true;
}

void TfrmHAI010::createWalkIn()
{
    // Values for the walk-in come from the first player row; the person count is the number of
    // rows, e.g. three rows give "3".
    const auto first = [this](const char *name) { return rgrGrid->cell(0, field(name)); };
    prcWalkIn.clearParams();
    const QList<QPair<const char *, QString>> params{
        {"ARSV_NO", QString()},
        {"ASTATUS_CODE", QStringLiteral("WI")},
        {"AACCEPT_NO", first("MEMBER_NO")},
        {"AMEMBER_NO", first("MEMBER_NO")},
        {"AGUEST_TYPE", first("GUEST_TYPE")},
        {"ACHARGE_GUBUN", first("CHARGE_GUBUN")},
        {"ARATE_GUBUN", first("RATE_GUBUN")},
        {"ACOME_DATE", m_context.SaleDate},
        {"ACOME_TIME", m_context.ComeTime},
        {"ACOURSE_CODE", m_context.ComeCourse},
        {"AGUEST_NAME", first("COME_NAME")},
        {"AGUEST_ID_NO", QString()},
        {"AGUEST_TEL_NO", QStringLiteral("0000000000")},
        {"AVIP_YN", QString()},
        {"AMOBILE_NO", QString()},
        {"APERSON_CNT", QString::number(rgrGrid->rowCount())},
        {"AACCEPT_NAME", QString()},
        {"AACCEPT_TEL_NO", QString()},
        {"ARSV_GUBUN", QStringLiteral("10")},
        {"ARSV_WAY", QString()},
        {"AAUTO_CANCEL_YN", QString()},
        {"AREMARKS", QStringLiteral("W/I 내장")},
        {"AU_EMP_NO", EmpNo},
        {"AU_IP", LocalIp},
        {"AEDITSTATUS", QStringLiteral("2")},
    };
    for (const auto &p : params)
        prcWalkIn.setParam(field(p.first), p.second);
    // ARSV_NO goes in empty and is read back after exec as the new reservation number.
    prcWalkIn.exec();
    // Any code other than "0000" becomes a DbError carrying the procedure's message, which unwinds
    // the save.
    if (prcWalkIn.param(QStringLiteral("AMSGCODE")) != QLatin1String("0000"))
        throw db::DbError(QStringLiteral("W/I처리중에 문제가 발생했습니다 : ")
                          + prcWalkIn.param(QStringLiteral("AMSG")));
    // The later rows and cart posting use the new reservation, with VIP flag "N" and kind "10".
    m_context.RsvNo = prcWalkIn.param(QStringLiteral("ARSV_NO"));
    m_context.VipYn = QStringLiteral("N");
    m_context.RsvGubun = QStringLiteral("10");
}

void TfrmHAI010::BeforeSaveRow(const TChangeEntry &)
{
    // Every saved row gets the same team parameters from the context; the event number is the
    // member number only for event kinds.
    prcSaveData.setParam(QStringLiteral("ASALE_DATE"), m_context.SaleDate);
    prcSaveData.setParam(QStringLiteral("ACOME_COURSE"), m_context.ComeCourse);
    prcSaveData.setParam(QStringLiteral("ACOME_TIME"), m_context.ComeTime);
    prcSaveData.setParam(QStringLiteral("ARSV_NO"), m_context.RsvNo);
    prcSaveData.setParam(QStringLiteral("AVIP_YN"), m_context.VipYn);
    prcSaveData.setParam(QStringLiteral("ARSV_GUBUN"), m_context.RsvGubun);
    prcSaveData.setParam(QStringLiteral("AEVENT_NO"),
                         m_context.isEvent() ? m_context.MemberNo : QString());
}

void TfrmHAI010::postCartCharge()
{
    // Parameters are cleared first, so nothing is left over from an earlier posting.
    prcCartFee.clearParams();
    prcCartFee.setParam(QStringLiteral("ASALE_DATE"), m_context.SaleDate);
    prcCartFee.setParam(QStringLiteral("ACOME_COURSE"), m_context.ComeCourse);
    prcCartFee.setParam(QStringLiteral("ACOME_TIME"), m_context.ComeTime);
    prcCartFee.setParam(QStringLiteral("ACART_CNT"), wnePostCart->value());
    prcCartFee.setParam(QStringLiteral("ACART_DC"), wneCartDC->value());
    prcCartFee.setParam(QStringLiteral("AU_EMP_NO"), EmpNo);
    // The visit whose fee was changed while its settlement is under way: locker and sequence
    // (a sequence may have two digits).
    prcCartFee.setParam(QStringLiteral("AU_IP"),
                        SettleLocker.size() >= 4 ? SettleLocker : LocalIp);
    prcCartFee.exec();
    const QString msg = prcCartFee.param(QStringLiteral("AMSG"));
    // Any message from the procedure is shown and turned into a DbError with no text, so the save
    // fails and SaveChanges restores the context.
    if (!msg.isEmpty()) {
        ShowInfo(msg);
        throw db::DbError(QString());
    }
}

void TfrmHAI010::bbtCancelClick()
{
    // Focus moves to cancel first, so rgrCourseRowEnter and edtExit see cancel focused and skip
    // their work while the screen is cleared.
    bbtCancel->setFocus();
    beginHandler(bbtCancel);
    if (HasPendingChanges()
        && !AskYesNo(QStringLiteral("변경된 자료가 있습니다.\r정말 취소하시겠습니까?")))
        return;
    {
        // The lists are cleared with rowEnter blocked, so emptying them loads no team.
        const bool was = m_courseLoading;
        m_courseLoading = true;
        rgrInCourse->clearRows();
        rgrOutCourse->clearRows();
        m_courseLoading = was;
    }
    markActive(nullptr);
    rgrCharge->clearRows();
    // Context and picks are dropped before the base cancel discards the rows.
    clearContext();
    releasePickedLockers();
    discardAndCancel();
}

bool TfrmHAI010::FormCloseQuery()
{
    // Unsaved lockers are released only when the base agrees to close.
    if (!TfrmHZI000::FormCloseQuery())
        return false;
    releasePickedLockers();
    if (screenDb().isOpen())
        ReleaseLockerHolds(LocalIp, EmpNo);
    return true;
}

// --- Picked lockers

void TfrmHAI010::releasePickedLockers()
{
    // Every picked but unsaved locker goes from "M" back to "V".
    for (const QString &locker : std::as_const(m_pickedLockers))
        ChangeLockerStat(locker, QStringLiteral("M"), QStringLiteral("V"), true);
    m_pickedLockers.clear();
}

void TfrmHAI010::dropPickedLocker(const QString &lockerNo)
{
    // Only forgets the locker; its status is left as it is.
    m_pickedLockers.removeAll(lockerNo);
}

// --- The player fields

void TfrmHAI010::ShowCurrentRow()
{
    // After the base shows the row in the fields, the code name labels are refreshed for it.
    TfrmHZI000::ShowCurrentRow();
    refreshCodeLabels();
}

void TfrmHAI010::refreshCodeLabels()
{
    // Each label shows the display text of its code column for the current row, or stays empty
    // when the row or its code is empty.
    const int row = rgrGrid->currentRow();
    const bool has = row >= 0 && row < rgrGrid->rowCount();
    const struct
    {
        QLabel *label;
        const char *name;
    } labels[] = {{wlbChargeCodeName, "CHARGE_GUBUN"},
                  {wlbRateCodeName, "RATE_GUBUN"},
                  {wlbGuestTypeName, "GUEST_TYPE"},
                  {wlbBusinessCodeName, "BUSINESS_GUBUN"},
                  {wlbDetailCodeName, "DETAIL_GUBUN"}};
    for (const auto &l : labels) {
        QString text;
        if (has && !rgrGrid->cell(row, field(l.name)).isEmpty())
            text = rgrGrid->displayText(row, field(l.name));
        l.label->setText(text);
    }
}

void TfrmHAI010::edtChange(QWidget *changed)
{
    // The base handles the change first; nothing more happens while loading or in search mode.
    TfrmHZI000::edtChange(changed);
    if (isLoading() || isSearchMode())
        return;
    if (changed == edtComeName) {
        onNameChanged();
    } else if (changed == edtMemberNo) {
        onMemberNoChanged();
    } else if (changed == edtLockerNo) {
        // A changed locker or payer locker invalidates its sequence until the sequence is looked
        // up again.
        setField(edtLockerSeq, QString());
    } else if (changed == edtJibulLockerNo) {
        setField(edtJibulLockerSeq, QString());
    } else if (changed == cboRound && cboRound->hasFocus()) {
        DetermineFee();
    }
}

void TfrmHAI010::onNameChanged()
{
    // A name typed by the user re-enables the name rule; a name set by sbtComeNameClick keeps it
    // suppressed.
    if (!m_settingName)
        m_suppressNameRule = false;
    // A member number starting "41" survives a name change; any other is cleared.
    if (!edtMemberNo->text().startsWith(QStringLiteral("41")))
        setField(edtMemberNo, QString());
    cboRound->setValue(kRoundDefault);
}

void TfrmHAI010::onMemberNoChanged()
{
    // Codes are cleared on a member change except for reservation kind "03", whose codes are kept.
    if (m_context.RsvGubun != QLatin1String("03"))
        clearCodes();
    warnRestrictedMember();
}

void TfrmHAI010::clearCodes()
{
    for (QLineEdit *e : {edtChargeCode, edtRateCode, edtGuestType, edtBusinessCode, edtDetailCode})
        setField(e, QString());
    for (QLabel *l : {wlbChargeCodeName, wlbRateCodeName, wlbGuestTypeName, wlbBusinessCodeName,
                      wlbDetailCodeName})
        l->clear();
}

void TfrmHAI010::warnRestrictedMember()
{
    // Nothing is checked for an empty member number.
    const QString memberNo = edtMemberNo->text();
    if (memberNo.isEmpty())
        return;
    TfrmZZD000 *dm = dataModule();
    // Today's date comes from the data module's database dialect, or from an SQLite dialect when
    // there is no data module; it is put into the statement as text.
    const QString today = dm ? dm->dbsDB.dialect().todayYmd()
                             : db::Dialect(db::Backend::SQLite).todayYmd();
    const QString found = common::firstValue(
        QStringLiteral("SELECT MEMBER_NO FROM CC060MS WHERE MEMBER_NO = :MEMBER_NO "
                       "AND COALESCE(CANCEL_YN, 'N') <> 'Y' "
                       "AND %1 BETWEEN LIMIT_BGN_DATE AND LIMIT_END_DATE")
            .arg(today),
        {{QStringLiteral("MEMBER_NO"), memberNo}}, {}, {}, common::SharedQuery::Temp);
    // Warns only when the found number is ten characters long; an empty result does not warn.
    if (found.size() == 10)
        ShowError(QStringLiteral("골프 예약제한된 골프회원입니다. 확인하시기 바랍니다."));
}

void TfrmHAI010::edtExit(QWidget *left)
{
    // The base runs first. Leaving a field toward cancel, close or a course list triggers none of
    // these rules.
    TfrmHZI000::edtExit(left);
    if (isLoading() || isSearchMode()
        || focusIn({bbtCancel, bbtClose, rgrInCourse, rgrOutCourse}))
        return;
    RunHandler([&] {
        if (left == edtComeName) {
            if (!edtComeName->text().trimmed().isEmpty())
                onNameExit();
        } else if (left == edtMemberNo) {
            // With neither name nor member number typed, nothing is looked up. Otherwise the fee
            // is worked out first and the reservation rules may then override its codes.
            if (edtComeName->text().trimmed().isEmpty() && edtMemberNo->text().isEmpty())
                return;   // nothing typed on this row yet
            DetermineFee();
            ApplyReservationRules();
        } else if (left == cboSex) {
            // Leaving the sex combo with a value opens the locker board.
            if (!cboSex->value().isEmpty())
                sbtLockerNoClick();
        } else if (left == edtJibulLockerNo) {
            // An empty payer locker defaults to the player's own locker, then its sequence is
            // looked up.
            if (edtJibulLockerNo->text().trimmed().isEmpty())
                setField(edtJibulLockerNo, edtLockerNo->text());
            if (!edtJibulLockerNo->text().isEmpty())
                setPayerSequence();
        }
    });
}

void TfrmHAI010::onNameExit()
{
    // After a pick in the member search, the name rule does not overwrite the chosen member
    // number.
    if (m_suppressNameRule)
        return;
    const QString name = edtComeName->text().trimmed();
    const int members = CountActiveMembersWithName(name);
    // With zero or one active member of that name, the member number becomes the result of
    // GetActiveMemberNoByName. With two or more, the search opens only while no charge code is
    // set.
    if (members < 2)
        setField(edtMemberNo, GetActiveMemberNoByName(name));
    else if (edtChargeCode->text().isEmpty())
        sbtComeNameClick();
}

bool TfrmHAI010::edtKeyDown(QWidget *pressed, QKeyEvent *event)
{
    // F1 in the name field opens the member search and the key counts as handled; other keys go to
    // the base.
    if (pressed == edtComeName && event->key() == Qt::Key_F1) {
        RunHandler([this] { sbtComeNameClick(); });
        return true;
    }
    return TfrmHZI000::edtKeyDown(pressed, event);
}

void TfrmHAI010::sbtComeNameClick()
{
    if (isSearchMode())
        return;
    QString memberNo;
    QString memberName = edtComeName->text().trimmed();
    QString personalName;
    if (!SearchMember(memberNo, memberName, personalName)) {
        edtComeName->setFocus();
        return;
    }
    if (!personalName.isEmpty()) {
        // An anonymous corporate membership: the user's own name, kept as chosen.
        m_settingName = true;
        edtComeName->setText(personalName);
        m_settingName = false;
        m_suppressNameRule = true;
        setField(edtMemberNo, memberNo);
    } else {
        m_settingName = true;
        edtComeName->setText(memberName);
        m_settingName = false;
        m_suppressNameRule = true;
        setField(edtMemberNo, memberNo);
        edtMemberNo->setFocus();
    }
    // The fee is worked out again for the member just chosen.
    DetermineFee();
}

void TfrmHAI010::DetermineFee()
{
    // The query mixes the team context with the current field values, so the codes already shown
    // are part of it.
    TGolfChargeQuery query;
    query.SaleDate = m_context.SaleDate;
    query.MemberNo = edtMemberNo->text();
    query.ChargeGubun = edtChargeCode->text();
    query.RateGubun = edtRateCode->text();
    query.RoundGubun = cboRound->value();
    query.ComeCourse = m_context.ComeCourse;
    query.ComeTime = m_context.ComeTime;
    TGolfCharge fee;
    try {
        fee = DetermineGolfCharge(prcGolfCharge, query);
    } catch (const db::DbError &) {
        ShowInfo(GolfChargeFailedMessage());
        return;
    }
    // Codes are written before any message from the fee lookup is shown.
    setCodes(fee);
    if (!fee.Msg.isEmpty())
        ShowInfo(fee.Msg);
}

void TfrmHAI010::setCodes(const TGolfCharge &fee)
{
    // Edits are written through setField; the name labels are always set, even to empty.
    setField(edtChargeCode, fee.ChargeGubun);
    setField(edtRateCode, fee.RateGubun);
    setField(edtGuestType, fee.GuestType);
    setField(edtBusinessCode, fee.BusinessGubun);
    setField(edtDetailCode, fee.DetailGubun);
    wlbChargeCodeName->setText(fee.ChargeGubunName);
    wlbRateCodeName->setText(fee.RateGubunName);
    wlbGuestTypeName->setText(fee.GuestTypeName);
    wlbBusinessCodeName->setText(fee.BusinessGubunName);
    wlbDetailCodeName->setText(fee.DetailGubunName);
}

void TfrmHAI010::ApplyReservationRules()
{
    // Reads the first reservation of the tee time by RSV_NO that does not have status "RC", with
    // its charge name.
    const std::optional<QStringList> row = common::firstRow(
        QStringLiteral("SELECT R.MEMBER_NO, R.CHARGE_GUBUN, B.DETAIL_NAME FROM CA020MS R "
                       "LEFT JOIN ZX010MS B ON B.HEAD = 'B0003' AND B.DETAIL = R.CHARGE_GUBUN "
                       "WHERE R.COME_DATE = :SALE_DATE AND R.COURSE_CODE = :COME_COURSE "
                       "AND R.COME_TIME = :COME_TIME AND COALESCE(R.STATUS_CODE, '') <> 'RC' "
                       "ORDER BY R.RSV_NO"),
        {{QStringLiteral("SALE_DATE"), m_context.SaleDate},
         {QStringLiteral("COME_COURSE"), m_context.ComeCourse},
         {QStringLiteral("COME_TIME"), m_context.ComeTime}},
        common::SharedQuery::Temp);
    if (!row || row->isEmpty())
        return;
    const QString rsvMember = row->value(0);
    const QString c = row->value(1);
    const QString chargeName = row->value(2);
    // Branches go by the first two characters of the reservation's member number.
    const QString r = rsvMember.left(2);
    if (r == QLatin1String("41")) {
        setField(edtMemberNo, rsvMember);
        setField(edtChargeCode, c);
        setField(edtGuestType, QStringLiteral("310"));
        refreshCodeLabels();
    } else if (r == QLatin1String("10") && edtMemberNo->text().isEmpty()) {
        setField(edtChargeCode, c);
        setField(edtGuestType, QStringLiteral("100"));
        refreshCodeLabels();
        DetermineFee();
    } else if (r == QLatin1String("44") && c.startsWith(QStringLiteral("20"))) {
        setField(edtMemberNo, rsvMember);
        setField(edtChargeCode, c);
        setField(edtGuestType, QStringLiteral("701"));
        refreshCodeLabels();
        wlbChargeCodeName->setText(chargeName);
        DetermineFee();
    }
    // Read after the branches, which may have put the reservation's member number in.
    const QString member = edtMemberNo->text();
    const auto setCharge = [this](const QString &code, const QString &name) {
        setField(edtChargeCode, code);
        wlbChargeCodeName->setText(name);
    };
    // The reservation charge then overrides: "88" stays "88"; "00" or "01" become "95" and "04"
    // stays "04" unless the member starts "00". For example c "01" with member "4100000001" gives
    // "95".
    if (c == QLatin1String("88"))
        setCharge(QStringLiteral("88"), QStringLiteral("조조할인"));
    else if ((c == QLatin1String("00") || c == QLatin1String("01"))
             && !member.startsWith(QStringLiteral("00")))
        setCharge(QStringLiteral("95"), QStringLiteral("회원동반"));
    else if (c == QLatin1String("04") && !member.startsWith(QStringLiteral("00")))
        setCharge(QStringLiteral("04"), QStringLiteral("위임장"));
}

void TfrmHAI010::sbtLockerNoClick()
{
    if (isSearchMode())
        return;
    // The locker board is filtered by the sex text, so a sex must be chosen first.
    if (cboSex->value().isEmpty()) {
        ShowInfo(InvalidInputMessage(QStringLiteral("성별")));
        cboSex->setFocus();
        return;
    }
    const QString current = edtLockerNo->text().trimmed();
    QString chosen;
    // A cancelled board leaves the locker and picks as they were.
    if (!ChooseLockerOnBoard(current, mdtWorkDate->text().trimmed(),
                             cboSex->currentText().trimmed(), chosen))
        return;
    // A different choice forgets the old pick without changing its status, and records the new one
    // once.
    if (chosen != current) {
        if (!current.isEmpty())
            dropPickedLocker(current);
        if (!chosen.isEmpty() && !m_pickedLockers.contains(chosen))
            m_pickedLockers.append(chosen);
    }
    // An empty choice changes nothing shown, though the old locker has already left the picked
    // list.
    if (chosen.isEmpty())
        return;
    edtLockerNo->setText(chosen);
    // The sequence is looked up right after the locker is set.
    setLockerSequence();
}

bool TfrmHAI010::ChooseLockerOnBoard(const QString &currentLocker, const QString &saleDate,
                                     const QString &sexText, QString &chosen)
{
    // The board is deleted when this method returns.
    auto board = std::make_unique<TfrmHAH010>();
    board->setCurrentLockerNo(currentLocker);
    board->setSaleDate(saleDate);
    board->setSexText(sexText);
    if (board->showModal(window()) != QDialog::Accepted)
        return false;
    // Read after an accepted board; it may be empty.
    chosen = board->chosenLockerNo();
    return true;
}

void TfrmHAI010::setLockerSequence()
{
    const QString locker = edtLockerNo->text().trimmed();
    if (locker.isEmpty())
        return;
    // A free locker gets its next sequence. A busy one shows a message and keeps the sequence
    // empty, which edtChange already cleared, so CheckRow then blocks the row.
    if (IsLockerFree(m_context.SaleDate, locker))
        setField(edtLockerSeq, NextLockerSeq(m_context.SaleDate, locker));
    else
        ShowInfo(QStringLiteral("입력하신 락카번호는 현재 사용중입니다"));
}

void TfrmHAI010::setPayerSequence()
{
    const QString payer = edtJibulLockerNo->text().trimmed();
    QString seq;
    // The last row holding the payer locker gives its sequence, so a locker from this team counts
    // before the database.
    for (int r = 0; r < rgrGrid->rowCount(); ++r) {
        if (rgrGrid->cell(r, field("LOCKER_NO")) == payer)
            seq = rgrGrid->cell(r, field("LOCKER_SEQ"));
    }
    if (seq.isEmpty())
        seq = GetOpenLockerSeq(m_context.SaleDate, payer);
    setField(edtJibulLockerSeq, seq);
    // An empty result means no open visit for that locker: a message is shown and focus returns to
    // the payer field.
    if (seq.isEmpty()) {
        ShowInfo(QStringLiteral(
            "입력하신 지불락카번호는 정산이 완료되었거나 존재하지 않는 락카번호입니다"));
        edtJibulLockerNo->setFocus();
    }
}

bool TfrmHAI010::eventFilter(QObject *watched, QEvent *event)
{
    // A focus-in on either course list enters it. The event is always passed on to the base filter
    // as well.
    if (event->type() == QEvent::FocusIn
        && (watched == rgrInCourse || watched == rgrOutCourse)) {
        auto list = static_cast<TRealGrid *>(watched);
        RunHandler([&] { rgrCourseEnter(list); });
    }
    return TfrmHZI000::eventFilter(watched, event);
}
