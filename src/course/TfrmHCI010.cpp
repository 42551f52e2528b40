/*
 * Builds and runs the starter's board form. The constructor lays out a search panel, two course
 * boards and four detail panes, and sets the SQL of the six queries. A search loads the tee times
 * into both boards and fills their team columns through hci010::fillTeams. It then enters the
 * first board that has rows and starts the timer, whose ticks call RefreshBoards. When a board
 * gets the focus or its current row changes, it becomes the active board (its "tag" property is 1)
 * and its current row is copied into m_team. LoadDetails, the F10/F11 handlers and the team sheet
 * all read m_team.
 */
#include "course/TfrmHCI010.h"

#include "common/CodeTables.h"
#include "common/LockerServices.h"
#include "core/Globals.h"
#include "core/Utils.h"
#include "course/TfrmHCP010.h"
#include "course/TfrmHZH130.h"
#include "framework/FormHelpers.h"
#include "framework/RefreshTimer.h"
#include "framework/controls/MaskEdit.h"
#include "shell/MessageBoxes.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// ShowInfo shows these texts. The first three are for failed reads of the tee times, the team
// columns and the detail panes. The rest are for the F10/F11 checks and the cancel confirmation.
const QString kTeeTimeFailed =
    QStringLiteral("티업시간정보를 불러오는중에 문제가 발생했습니다. 다시 조회하십시요");
const QString kTeamsFailed =
    QStringLiteral("내장정보를 불러오는중에 문제가 발생했습니다. 다시 조회하십시요");
const QString kDetailsFailed = QStringLiteral(
    "내장객기본정보, 캐디배치정보, 카트배치정보를 불러오는중에 문제가 발생했습니다. 다시 조회하십시요");
const QString kAlreadyAssigned = QStringLiteral("이미 배치작업이 확정되었습니다");
const QString kNotReady =
    QStringLiteral("경기진행 정보가 확정되지 않았습니다. 프론트에 문의하십시요");
const QString kNotAssigned = QStringLiteral("배치작업이 이루어지지 않았습니다");
const QString kAskCancel = QStringLiteral("정말 배치취소 하시겠습니까?");

// The colours of the active board and of its heading.
const QColor kActiveHeading(0x93, 0x91, 0xF2);
// Both activeColors and the cell style hook use this colour, so the current row looks the same
// whether or not the grid has the focus.
const QColor kCurrentRow(0x42, 0x88, 0xD5);
const QColor kActiveTitle(0xE0, 0xBE, 0x7E);
const QColor kActiveCell(0xFB, 0xD6, 0xBD);

// Starts from the inactive colours, so every field not set here matches the inactive board; only
// the cells, title and selection differ.
TRealColors activeColors()
{
    TRealColors c = TRealColors::buttonFace();
    c.cell = kActiveCell;
    c.text = Qt::black;
    c.title = kActiveTitle;
    c.titleText = Qt::black;
    c.selection = kCurrentRow;
    c.selectionText = Qt::white;
    return c;
}

void colourHeading(QLabel *label, const QColor &colour)
{
    // Without an auto-filled background the label does not paint its Window colour, and the
    // heading would keep the form's colour.
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, colour);
    label->setPalette(p);
}

// Only the two board headings are given object names; the four detail headings are created without
// one.
QLabel *paneHeading(QWidget *parent, const QString &text, const QString &name = {})
{
    auto label = new QLabel(text, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    label->setFixedHeight(22);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    return label;
}

} // namespace

// The members are initialised in their declaration order in the header. The widgets are parented
// to panSearch, panMain or panButtons, and the queries all use screenDb().
TfrmHCI010::TfrmHCI010(QWidget *parent)
    : TfrmZZI010(QStringLiteral("frmHCI010"), parent)
    , lblWorkDate(MakeCaption(panSearch, QStringLiteral("경기일자"), QStringLiteral("lblWorkDate")))
    , mdtWorkDate(Named(new TMaskEdit(QStringLiteral("9999-99-99;0; "), panSearch),
                        QStringLiteral("mdtWorkDate")))
    , wlbYoil(MakeValueLabel(panSearch, QStringLiteral("wlbYoil")))
    , chbAutoSearch(Named(new QCheckBox(QStringLiteral("자동조회 여부"), panSearch),
                          QStringLiteral("chbAutoSearch")))
    , wneAutoSearchTime(Named(new QSpinBox(panSearch), QStringLiteral("wneAutoSearchTime")))
    , lblInCourse(paneHeading(panMain, QStringLiteral(" In Course [F5]     배치[F10]  배치취소[F11]"),
                              QStringLiteral("lblInCourse")))
    , lblOutCourse(paneHeading(panMain, QStringLiteral(" Out Course [F6]     배치[F10]  배치취소[F11]"),
                               QStringLiteral("lblOutCourse")))
    , rgrInCourse(Named(new TRealGrid(panMain), QStringLiteral("rgrInCourse")))
    , rgrOutCourse(Named(new TRealGrid(panMain), QStringLiteral("rgrOutCourse")))
    , rgrComeInfo(Named(new TRealGrid(panMain), QStringLiteral("rgrComeInfo")))
    , memRsvRemark(Named(new QPlainTextEdit(panMain), QStringLiteral("memRsvRemark")))
    , rgrCadyInfo(Named(new TRealGrid(panMain), QStringLiteral("rgrCadyInfo")))
    , rgrCartInfo(Named(new TRealGrid(panMain), QStringLiteral("rgrCartInfo")))
    , bbtTeamPrint(MakeButton(panButtons, QStringLiteral("bbtTeamPrint"),
                              QStringLiteral("팀배정표출력(F4)")))
    , bbtMemberInfo(MakeButton(panButtons, QStringLiteral("bbtMemberInfo"),
                               QStringLiteral("회원정보(F7)")))
    , bbtRefresh(MakeButton(panButtons, QStringLiteral("bbtRefresh"), QStringLiteral("다시보기(F9)")))
    , tmeAutoSearch(Named(new TRefreshTimer(this), QStringLiteral("tmeAutoSearch")))
    , qryTeeUpTime(screenDb())
    , qryComeCourse(screenDb())
    , qryCome(screenDb())
    , qryRemarks(screenDb())
    , qryCadyPost(screenDb())
    , qryCartPost(screenDb())
    , prcSaveCady(screenDb())
    , prcSaveCart(screenDb())
{
    setWindowTitle(QStringLiteral("경기진행 등록"));
    // Only the six queries are registered; the two stored procedures are not passed to
    // registerQuery.
    for (db::Query *q : {&qryTeeUpTime, &qryComeCourse, &qryCome, &qryRemarks, &qryCadyPost,
                         &qryCartPost})
        registerQuery(q);
    buildSearchPanel();
    // buildDetails creates panMain's layout and places the board grids and headings in it, so it
    // runs after the boards are set up.
    buildBoard();
    buildDetails();
    buildButtons();

    qryTeeUpTime.setSql(hci010::teeTimeSql());
    // fillTeams sets teamSql only when the query has no SQL; setting it here means the screen and
    // direct callers of fillTeams run the same statement.
    qryComeCourse.setSql(hci010::teamSql());
    // The players in check-in order, so that the sheet lists them as the board does.
    qryCome.setSql(QStringLiteral(
        "SELECT V.COME_NAME, V.MEMBER_NO, V.LOCKER_NO, B.DETAIL_NAME AS CHARGE_GUBUN_NAME, "
        "R.DETAIL_NAME AS ROUND_GUBUN_NAME, S.DETAIL_NAME AS SEX_GUBUN_NAME "
        "FROM HA010MS V "
        "LEFT JOIN ZX010MS B ON B.HEAD = :CCH_CHARGE_GUBUN AND B.DETAIL = V.CHARGE_GUBUN "
        "LEFT JOIN ZX010MS R ON R.HEAD = :CCH_ROUND_GUBUN AND R.DETAIL = V.ROUND_GUBUN "
        "LEFT JOIN ZX010MS S ON S.HEAD = :CCH_SEX_GUBUN AND S.DETAIL = V.SEX_GUBUN "
        "WHERE V.SALE_DATE = :SALE_DATE AND V.COME_COURSE = :COME_COURSE "
        "AND V.COME_TIME = :COME_TIME ORDER BY V.COME_SEQ, V.LOCKER_NO, V.LOCKER_SEQ"));
    // MAX folds several matching reservation rows into one value. COALESCE keeps rows whose
    // STATUS_CODE is NULL, because NULL <> 'RC' alone would drop them.
    qryRemarks.setSql(QStringLiteral(
        "SELECT MAX(REMARKS) FROM CA020MS WHERE COME_DATE = :SALE_DATE "
        "AND COURSE_CODE = :COME_COURSE AND COME_TIME = :COME_TIME "
        "AND COALESCE(STATUS_CODE, '') <> 'RC'"));
    // Rows with a NULL or blank CADY_NO are skipped by the same test teamSql uses for
    // CADY_POST_YN, so the pane is empty exactly when the flag is 'N'. The cart query does the
    // same for CART_NO.
    qryCadyPost.setSql(QStringLiteral(
        "SELECT SEQ_NO, CADY_NO, CADY_NAME, CADY_AMT FROM HA011MS "
        "WHERE POST_DATE = :POST_DATE AND POST_COURSE = :POST_COURSE AND POST_TIME = :POST_TIME "
        "AND CADY_NO IS NOT NULL AND CADY_NO <> '' ORDER BY SEQ_NO"));
    qryCartPost.setSql(QStringLiteral(
        "SELECT SEQ_NO, CART_NO, CART_NAME FROM HA012MS "
        "WHERE POST_DATE = :POST_DATE AND POST_COURSE = :POST_COURSE AND POST_TIME = :POST_TIME "
        "AND CART_NO IS NOT NULL AND CART_NO <> '' ORDER BY SEQ_NO"));

    // Timer ticks call RefreshBoards directly and ignore its result, so a failed refresh on a tick
    // shows no message.
    connect(tmeAutoSearch, &TRefreshTimer::refresh, this, [this] { RefreshBoards(); });
    connect(mdtWorkDate, &QLineEdit::textChanged, this, [this] { mdtWorkDateChange(); });
    mdtWorkDate->setText(TodayYmd());
    // Called once more so that m_workDate and the weekday label are set even if setText emitted no
    // textChanged.
    mdtWorkDateChange();

    // Focusing a board reaches eventFilter as FocusIn, which makes it the active board and loads
    // its team.
    addHotkey(Qt::Key_F5, QStringLiteral("In Course"), [this] {
        if (rgrInCourse->isEnabled())
            rgrInCourse->setFocus(Qt::ShortcutFocusReason);
    });
    addHotkey(Qt::Key_F6, QStringLiteral("Out Course"), [this] {
        if (rgrOutCourse->isEnabled())
            rgrOutCourse->setFocus(Qt::ShortcutFocusReason);
    });
    // F4 and F9 run the same methods as the buttons.
    addHotkey(Qt::Key_F4, QStringLiteral("팀배정표출력"), [this] { bbtTeamPrintClick(); });
    addHotkey(Qt::Key_F9, QStringLiteral("다시보기"), [this] { bbtRefreshClick(); });
    ConnectClick(bbtTeamPrint, [this] { bbtTeamPrintClick(); });
    ConnectClick(bbtRefresh, [this] { bbtRefreshClick(); });

    // The form starts with neither board active, so both boards and headings show the inactive
    // colours.
    setActiveGrid(nullptr);
    SetSearchMode(true);
}

TfrmHCI010::~TfrmHCI010()
{
    tmeAutoSearch->stop();
    DetachHandlers(this);
}

void TfrmHCI010::buildSearchPanel()
{
    mdtWorkDate->setFixedWidth(90);
    wlbYoil->setFixedWidth(40);
    wlbYoil->setAlignment(Qt::AlignCenter);
    chbAutoSearch->setChecked(true);
    // The interval comes from the timer's own limits; startAutoRefresh reads the value only when a
    // search succeeds.
    wneAutoSearchTime->setRange(TRefreshTimer::MinSeconds, TRefreshTimer::MaxSeconds);
    wneAutoSearchTime->setValue(TRefreshTimer::DefaultSeconds);
    wneAutoSearchTime->setFixedWidth(60);
    wneAutoSearchTime->setAlignment(Qt::AlignRight);
    addSearchField(lblWorkDate);
    addSearchField(mdtWorkDate);
    addSearchField(wlbYoil);
    addSearchField(chbAutoSearch);
    addSearchField(wneAutoSearchTime);
    addSearchField(MakeCaption(panSearch, QStringLiteral("초")));
}

void TfrmHCI010::setupBoardGrid(TRealGrid *grid)
{
    // The column order must match the hci010 indexes: TEE_TIME is column 0, COME_NAME1 to
    // COME_NAME5 are columns 1 to 5, CADY_POST_YN is 6, CART_POST_YN is 7 and the hidden
    // COURSE_CODE is 8.
    QList<TRealColumn> columns{
        TRealColumn(QStringLiteral("TEE_TIME"), QStringLiteral("티업시간"), 60)
            .center()
            .mask(QStringLiteral("99:99;0; ")),
    };
    const QStringList names{QStringLiteral("내장자1"), QStringLiteral("내장자2"),
                            QStringLiteral("내장자3"), QStringLiteral("내장자4"),
                            QStringLiteral("내장객5")};
    for (int i = 0; i < names.size(); ++i)
        columns << TRealColumn(QStringLiteral("COME_NAME%1").arg(i + 1), names.at(i), 62);
    columns << TRealColumn(QStringLiteral("CADY_POST_YN"), QStringLiteral("캐디배치여부"), 80).center()
            << TRealColumn(QStringLiteral("CART_POST_YN"), QStringLiteral("카트배치유무"), 80).center()
            << TRealColumn(QStringLiteral("COURSE_CODE"), QStringLiteral("코스코드"), 40).hide();
    grid->setColumns(columns);
    grid->setReadOnly(true);
    grid->setRowSelect(true);
    grid->setSortOnTitleClick(false);
    // A "tag" of 0 marks the board inactive; activeGrid looks for the board whose tag is 1.
    grid->setProperty("tag", 0);
    // The filter lets eventFilter see the board's FocusIn events.
    grid->installEventFilter(this);
    // The current row of the active board stands out whether the grid has the focus or not.
    grid->setCellStyleHook([this, grid](int row, int, QColor &bg, QColor &fg) {
        if (grid == activeGrid() && row == grid->currentRow()) {
            bg = kCurrentRow;
            fg = Qt::white;
        }
    });
    // rowEnter is wrapped in RunHandler so that a database error from the remarks query in
    // LoadDetails reaches the handler. keyDown is not wrapped here because boardKeyDown wraps each
    // key it handles.
    connect(grid, &TRealGrid::rowEnter, this,
            [this, grid](int row) { RunHandler([&] { rgrCourseRowEnter(grid, row); }); });
    connect(grid, &TRealGrid::keyDown, this,
            [this, grid](QKeyEvent *event) { boardKeyDown(grid, event); });
}

void TfrmHCI010::buildBoard()
{
    setupBoardGrid(rgrInCourse);
    setupBoardGrid(rgrOutCourse);
}

void TfrmHCI010::setupDetailGrid(TRealGrid *grid, const QList<TRealColumn> &columns)
{
    // Detail grids have no row selection and no "tag", so the style hook and setActiveGrid never
    // touch them.
    grid->setColumns(columns);
    grid->setReadOnly(true);
    grid->setSortOnTitleClick(false);
    grid->setBackgroundFetch(false);
}

void TfrmHCI010::buildDetails()
{
    setupDetailGrid(rgrComeInfo,
                    {TRealColumn(QStringLiteral("COME_NAME"), QStringLiteral("내장객명"), 80),
                     TRealColumn(QStringLiteral("MEMBER_NO"), QStringLiteral("회원번호"), 80),
                     TRealColumn(QStringLiteral("LOCKER_NO"), QStringLiteral("락카번호"), 60).center(),
                     TRealColumn(QStringLiteral("CHARGE_GUBUN_NAME"), QStringLiteral("요금구분"), 80),
                     TRealColumn(QStringLiteral("ROUND_GUBUN_NAME"), QStringLiteral("라운드구분"), 80),
                     TRealColumn(QStringLiteral("SEX_GUBUN_NAME"), QStringLiteral("성별"), 50).center()});
    setupDetailGrid(rgrCadyInfo,
                    {TRealColumn(QStringLiteral("SEQ_NO"), QStringLiteral("순번"), 40).center(),
                     TRealColumn(QStringLiteral("CADY_NO"), QStringLiteral("캐디번호"), 70).center(),
                     TRealColumn(QStringLiteral("CADY_NAME"), QStringLiteral("캐디명"), 90),
                     TRealColumn(QStringLiteral("CADY_AMT"), QStringLiteral("캐디금액"), 80)
                         .right()
                         .numberFormat(QStringLiteral("#,##0"))});
    setupDetailGrid(rgrCartInfo,
                    {TRealColumn(QStringLiteral("SEQ_NO"), QStringLiteral("순번"), 40).center(),
                     TRealColumn(QStringLiteral("CART_NO"), QStringLiteral("카트번호"), 70).center(),
                     TRealColumn(QStringLiteral("CART_NAME"), QStringLiteral("카트명"), 120)});
    memRsvRemark->setReadOnly(true);

    // Row 0 holds the board headings and row 1 the boards, with stretch 3. Row 2 holds the
    // details, spanning both columns with stretch 1. In the details the player pane is twice as
    // wide as each of the other three (4:2:2:2).
    auto layout = new QGridLayout(panMain);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(lblInCourse, 0, 0);
    layout->addWidget(lblOutCourse, 0, 1);
    layout->addWidget(rgrInCourse, 1, 0);
    layout->addWidget(rgrOutCourse, 1, 1);
    auto details = new QGridLayout;
    details->addWidget(paneHeading(panMain, QStringLiteral(" 내장객 기본정보")), 0, 0);
    details->addWidget(paneHeading(panMain, QStringLiteral(" 내장객 REMARKS")), 0, 1);
    details->addWidget(paneHeading(panMain, QStringLiteral(" 캐디 배치정보")), 0, 2);
    details->addWidget(paneHeading(panMain, QStringLiteral(" 카트배치정보")), 0, 3);
    details->addWidget(rgrComeInfo, 1, 0);
    details->addWidget(memRsvRemark, 1, 1);
    details->addWidget(rgrCadyInfo, 1, 2);
    details->addWidget(rgrCartInfo, 1, 3);
    details->setColumnStretch(0, 4);
    details->setColumnStretch(1, 2);
    details->setColumnStretch(2, 2);
    details->setColumnStretch(3, 2);
    layout->addLayout(details, 2, 0, 1, 2);
    layout->setRowStretch(1, 3);
    layout->setRowStretch(2, 1);
}

void TfrmHCI010::buildButtons()
{
    // Each button is inserted before bbtSave in the button panel.
    addButton(bbtTeamPrint, bbtSave);
    addButton(bbtMemberInfo, bbtSave);
    addButton(bbtRefresh, bbtSave);
    // The board saves nothing itself: its Save button is not shown and F2 does nothing.
    bbtSave->setVisible(false);
}

void TfrmHCI010::mdtWorkDateChange()
{
    m_workDate = mdtWorkDate->text();
    // A partial or invalid date leaves the weekday label empty.
    wlbYoil->setText(IsValidYmd(m_workDate) ? DayNameOf(m_workDate) : QString());
}

bool TfrmHCI010::edtKeyDown(QWidget *field, QKeyEvent *event)
{
    // Enter in the date field moves the focus on and searches only when the next widget is the
    // search button. The key is consumed either way; other keys go to the base class.
    if (field == mdtWorkDate
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (FocusNext(field) == bbtSearch)
            runSearch();
        return true;
    }
    return TfrmZZI010::edtKeyDown(field, event);
}

// --- Active board

TRealGrid *TfrmHCI010::activeGrid() const
{
    // The In board is checked first. setActiveGrid sets at most one tag to 1, so the order matters
    // only if the tags were set elsewhere.
    if (rgrInCourse->property("tag").toInt() == 1)
        return rgrInCourse;
    if (rgrOutCourse->property("tag").toInt() == 1)
        return rgrOutCourse;
    return nullptr;
}

QLabel *TfrmHCI010::headingOf(TRealGrid *grid) const
{
    // Any grid other than the In board, nullptr included, maps to the Out heading; callers pass
    // only the two boards.
    return grid == rgrInCourse ? lblInCourse : lblOutCourse;
}

// Passing nullptr makes both boards inactive. Each viewport is repainted so the style hook adds or
// removes the current-row colour at once.
void TfrmHCI010::setActiveGrid(TRealGrid *grid)
{
    for (TRealGrid *g : {rgrInCourse, rgrOutCourse}) {
        const bool active = g == grid;
        g->setProperty("tag", active ? 1 : 0);
        g->setColors(active ? activeColors() : TRealColors::buttonFace());
        colourHeading(headingOf(g), active ? kActiveHeading : FormColors::clBtnFace);
        g->viewport()->update();
    }
}

void TfrmHCI010::rgrCourseEnter(TRealGrid *grid)
{
    setActiveGrid(grid);
    takeTeamOf(grid);
}

void TfrmHCI010::rgrCourseRowEnter(TRealGrid *grid, int)
{
    // Nothing is loaded while bbtCancel has the focus. Row changes in the inactive board do not
    // replace the team shown.
    if (bbtCancel->hasFocus() || grid != activeGrid())
        return;
    grid->viewport()->update();
    takeTeamOf(grid);
}

// With no current row, for example on an empty board, m_team is reset and the panes are cleared.
// Otherwise the key is the work date plus the row's hidden course and its time. A time without a
// team still runs LoadDetails, which gives empty panes.
void TfrmHCI010::takeTeamOf(TRealGrid *grid)
{
    const int row = grid->currentRow();
    if (row < 0 || row >= grid->rowCount()) {
        m_team = {};
        clearDetails();
        return;
    }
    m_team.PostDate = m_workDate;
    m_team.PostCourse = grid->cell(row, hci010::kColCourse);
    m_team.PostTime = grid->cell(row, hci010::kColTime);
    LoadDetails();
}

bool TfrmHCI010::eventFilter(QObject *watched, QEvent *event)
{
    // The event is always passed on to the base filter, so the board still receives its focus.
    if (event->type() == QEvent::FocusIn
        && (watched == rgrInCourse || watched == rgrOutCourse)) {
        auto grid = static_cast<TRealGrid *>(watched);
        RunHandler([&] { rgrCourseEnter(grid); });
    }
    return TfrmZZI010::eventFilter(watched, event);
}

// --- Search and refresh

void TfrmHCI010::loadTeeTimes(TRealGrid *grid, const QString &course)
{
    grid->clearRows();
    qryTeeUpTime.bind(QStringLiteral("USE_DATE"), m_workDate);
    qryTeeUpTime.bind(QStringLiteral("COURSE_CODE"), course);
    qryTeeUpTime.bind(QStringLiteral("CCH_TIME_STATUS_CODE"), QStringLiteral("C0103"));
    qryTeeUpTime.open();
    while (qryTeeUpTime.next()) {
        QStringList row(hci010::kColCourse + 1);
        row[hci010::kColTime] = qryTeeUpTime.value(0);
        row[hci010::kColCourse] = qryTeeUpTime.value(1);
        grid->appendRow(row);
    }
    qryTeeUpTime.close();
}

// The steps run in order: validate, stop the timer, load the tee times, fill the teams, leave
// search mode, enter a board, start the timer. Each failure puts the focus back on the date and
// calls Abort, which ends the search while the form is still in search mode with the timer
// stopped.
void TfrmHCI010::bbtSearchClick()
{
    TfrmZZI010::bbtSearchClick();
    m_workDate = mdtWorkDate->text();
    if (m_workDate.trimmed().isEmpty()) {
        ShowMissingInput(lblWorkDate, mdtWorkDate);
        Abort();
    }
    if (!IsValidYmd(m_workDate)) {
        ShowInvalidInput(lblWorkDate, mdtWorkDate);
        Abort();
    }
    // Stopped so that no tick runs fillTeams on the boards while they are cleared and reloaded.
    tmeAutoSearch->stop();
    try {
        WaitCursor wait;
        loadTeeTimes(rgrInCourse, QLatin1String(kInCourse));
        loadTeeTimes(rgrOutCourse, QLatin1String(kOutCourse));
    } catch (const db::DbError &) {
        // Closing here means the next open of qryTeeUpTime starts from a closed query.
        qryTeeUpTime.close();
        ShowInfo(kTeeTimeFailed);
        mdtWorkDate->setFocus(Qt::OtherFocusReason);
        Abort();
    }
    if (!RefreshBoards()) {
        ShowInfo(kTeamsFailed);
        mdtWorkDate->setFocus(Qt::OtherFocusReason);
        Abort();
    }
    // Edit state, then the board that has rows.
    SetSearchMode(false);
    // The In board is preferred. If neither board has rows, no board is entered and none becomes
    // active.
    if (rgrInCourse->rowCount() > 0) {
        rgrInCourse->setCurrentRow(0);
        rgrInCourse->setFocus(Qt::OtherFocusReason);
        rgrCourseEnter(rgrInCourse);
    } else if (rgrOutCourse->rowCount() > 0) {
        rgrOutCourse->setCurrentRow(0);
        rgrOutCourse->setFocus(Qt::OtherFocusReason);
        rgrCourseEnter(rgrOutCourse);
    }
    startAutoRefresh();
}

// The checkbox and interval are read only here, so changes to them take effect at the next search.
void TfrmHCI010::startAutoRefresh()
{
    if (chbAutoSearch->isChecked()) {
        tmeAutoSearch->setIntervalSeconds(wneAutoSearchTime->value());
        tmeAutoSearch->start();
    } else {
        tmeAutoSearch->stop();
    }
}

// Both courses share qryComeCourse. If the In course throws, the Out course is not refreshed in
// that call. Rows are only updated in place, never added.
bool TfrmHCI010::RefreshBoards()
{
    try {
        hci010::fillTeams(qryComeCourse, rgrInCourse, m_workDate, QLatin1String(kInCourse));
        hci010::fillTeams(qryComeCourse, rgrOutCourse, m_workDate, QLatin1String(kOutCourse));
    } catch (const db::DbError &) {
        qryComeCourse.close();
        return false;
    }
    return true;
}

void TfrmHCI010::bbtRefreshClick()
{
    beginHandler(bbtRefresh);
    // Unlike a timer tick, the button reports a failed refresh.
    if (!RefreshBoards())
        ShowInfo(kTeamsFailed);
}

// --- Details

void TfrmHCI010::clearDetails()
{
    rgrComeInfo->close();
    rgrCadyInfo->close();
    rgrCartInfo->close();
    memRsvRemark->clear();
}

// Three code heads are bound for the name joins. The player list and each of the two post lists
// has its own try block, so one failure does not stop the others. All failures together give a
// single kDetailsFailed message.
bool TfrmHCI010::LoadDetails()
{
    bool ok = true;
    try {
        qryCome.bind(QStringLiteral("CCH_CHARGE_GUBUN"), QStringLiteral("B0003"));
        qryCome.bind(QStringLiteral("CCH_ROUND_GUBUN"), QStringLiteral("H0002"));
        qryCome.bind(QStringLiteral("CCH_SEX_GUBUN"), QStringLiteral("Z0008"));
        qryCome.bind(QStringLiteral("SALE_DATE"), m_team.PostDate);
        qryCome.bind(QStringLiteral("COME_COURSE"), m_team.PostCourse);
        qryCome.bind(QStringLiteral("COME_TIME"), m_team.PostTime);
        qryCome.open();
        rgrComeInfo->fillAll(qryCome);
    } catch (const db::DbError &) {
        qryCome.close();
        rgrComeInfo->close();
        ok = false;
    }
    // A failure of the remarks is not one of the list failures: it reaches the handler's
    // database error box.
    qryRemarks.bind(QStringLiteral("SALE_DATE"), m_team.PostDate);
    qryRemarks.bind(QStringLiteral("COME_COURSE"), m_team.PostCourse);
    qryRemarks.bind(QStringLiteral("COME_TIME"), m_team.PostTime);
    memRsvRemark->setPlainText(qryRemarks.scalar());
    qryRemarks.close();
    // The caddy and cart queries take the same three bindings, so one loop serves both pairs.
    for (auto [query, grid] : {std::pair{&qryCadyPost, rgrCadyInfo}, std::pair{&qryCartPost, rgrCartInfo}}) {
        try {
            query->bind(QStringLiteral("POST_DATE"), m_team.PostDate);
            query->bind(QStringLiteral("POST_COURSE"), m_team.PostCourse);
            query->bind(QStringLiteral("POST_TIME"), m_team.PostTime);
            query->open();
            grid->fillAll(*query);
        } catch (const db::DbError &) {
            query->close();
            grid->close();
            ok = false;
        }
    }
    if (!ok)
        ShowInfo(kDetailsFailed);
    return ok;
}

// --- F10 / F11

void TfrmHCI010::boardKeyDown(TRealGrid *grid, QKeyEvent *event)
{
    // Only unmodified F10 and F11 are handled; Shift+F10 and similar combinations reach no handler
    // here. Accepting the key stops the grid from handling it further.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
        return;
    if (event->key() == Qt::Key_F10) {
        event->accept();
        RunHandler([&] { AssignTeam(grid); });
    } else if (event->key() == Qt::Key_F11) {
        event->accept();
        RunHandler([&] { CancelAssignment(grid); });
    }
}

bool TfrmHCI010::OpenAssignDialog(const TTeamKey &team)
{
    TfrmHZH130 dialog(this);
    dialog.Team = team;
    return RunAssignDialog(dialog);
}

void TfrmHCI010::AssignTeam(TRealGrid *grid)
{
    // The checks run in order: search mode, valid row, caddy flag already "Y", then
    // HasCaddyAssigned for the team. A "Y" in column 6 gives kAlreadyAssigned and no dialog opens.
    if (isSearchMode())
        Abort();
    const int row = grid->currentRow();
    if (row < 0 || row >= grid->rowCount())
        Abort();
    if (grid->cell(row, hci010::kColCady) == QLatin1String("Y")) {
        ShowInfo(kAlreadyAssigned);
        Abort();
    }
    const TTeamKey team{m_workDate, grid->cell(row, hci010::kColCourse),
                        grid->cell(row, hci010::kColTime)};
    if (!HasCaddyAssigned(team.PostDate, team.PostCourse, team.PostTime)) {
        ShowInfo(kNotReady);
        Abort();
    }
    // The timer is paused while the dialog is open, and restarted afterwards only if it was
    // running before.
    const bool wasRunning = tmeAutoSearch->isActive();
    tmeAutoSearch->stop();
    bool ok = false;
    try {
        ok = OpenAssignDialog(team);
    } catch (...) {
        if (wasRunning)
            tmeAutoSearch->start();
        throw;
    }
    // The flags are set locally rather than read back. The row check guards against rows having
    // disappeared meanwhile. The sheet prints only when all three lists loaded.
    if (ok && row < grid->rowCount()) {
        grid->setCell(row, hci010::kColCady, QStringLiteral("Y"));
        grid->setCell(row, hci010::kColCart, QStringLiteral("Y"));
        m_team = team;
        if (LoadDetails())
            PrintTeamSheet();
    }
    if (wasRunning)
        tmeAutoSearch->start();
}

void TfrmHCI010::procParams(db::StoredProc &proc, const QString &name)
{
    // The name is set only when it differs. The parameters are cleared on every call, so a reused
    // procedure does not keep the previous team's values.
    if (proc.name() != name)
        proc.setName(name);
    proc.clearParams();
    proc.setParam(QStringLiteral("APOST_DATE"), m_team.PostDate);
    proc.setParam(QStringLiteral("APOST_COURSE"), m_team.PostCourse);
    proc.setParam(QStringLiteral("APOST_TIME"), m_team.PostTime);
    proc.setParam(QStringLiteral("AU_EMP_NO"), EmpNo);
    proc.setParam(QStringLiteral("AU_IP"), LocalIp);
    proc.setParam(QStringLiteral("AEDITSTATUS"), QStringLiteral("2"));
}

void TfrmHCI010::CancelAssignment(TRealGrid *grid)
{
    if (isSearchMode())
        Abort();
    const int row = grid->currentRow();
    if (row < 0 || row >= grid->rowCount())
        Abort();
    // A time without a team has no assignment either.
    if (grid->cell(row, hci010::kColCady) != QLatin1String("Y")) {
        ShowInfo(kNotAssigned);
        Abort();
    }
    if (!AskYesNo(kAskCancel))
        Abort();
    // m_team is set before the procedures run because procParams reads the team key from it.
    m_team = {m_workDate, grid->cell(row, hci010::kColCourse), grid->cell(row, hci010::kColTime)};
    const bool wasRunning = tmeAutoSearch->isActive();
    tmeAutoSearch->stop();
    bool saved = false;
    {
        WaitCursor wait;
        // A failed() result is turned into a DbError so that both procedures share one rollback
        // path. commit runs only after both have succeeded.
        try {
            db::Transaction transaction(screenDb());
            procParams(prcSaveCady, QStringLiteral("PR_HCI010_01"));
            prcSaveCady.exec();
            if (prcSaveCady.failed())
                throw db::DbError(prcSaveCady.errorText());
            procParams(prcSaveCart, QStringLiteral("PR_HCI010_02"));
            prcSaveCart.exec();
            if (prcSaveCart.failed())
                throw db::DbError(prcSaveCart.errorText());
            transaction.commit();
            saved = true;
        } catch (const db::DbError &e) {
            // The transaction's scope has rolled back both calls.
            ShowError(QStringLiteral("자료를 저장하지 못했습니다.\r\r에러내용:\r") + e.text());
        }
        // The flags become "N" only after a commit. LoadDetails runs either way, so the panes show
        // what the database holds after the attempt.
        if (saved && row < grid->rowCount()) {
            grid->setCell(row, hci010::kColCady, QStringLiteral("N"));
            grid->setCell(row, hci010::kColCart, QStringLiteral("N"));
        }
        LoadDetails();
    }
    // The timer restarts before Abort so that a failed cancellation does not leave auto refresh
    // stopped.
    if (wasRunning)
        tmeAutoSearch->start();
    // A failed cancellation ends the handler here, its box already shown.
    if (!saved)
        Abort();
}

// --- Team sheet

void TfrmHCI010::FillTeamSheet(TfrmHCP010 &sheet) const
{
    sheet.setComeDate(m_team.PostDate);
    sheet.setComeCourse(GetCodeName(QStringLiteral("C0101"), m_team.PostCourse));
    sheet.setComeTime(m_team.PostTime);
    sheet.clearLines();
    for (int n = 0; n < TfrmHCP010::kLines; ++n) {
        if (n < rgrComeInfo->rowCount())
            sheet.setPlayer(n, rgrComeInfo->cell(n, QStringLiteral("COME_NAME")),
                            rgrComeInfo->cell(n, QStringLiteral("MEMBER_NO")),
                            rgrComeInfo->cell(n, QStringLiteral("LOCKER_NO")));
        if (n < rgrCadyInfo->rowCount())
            sheet.setCady(n, rgrCadyInfo->cell(n, QStringLiteral("CADY_NO")),
                          rgrCadyInfo->cell(n, QStringLiteral("CADY_NAME")));
        if (n < rgrCartInfo->rowCount())
            sheet.setCart(n, rgrCartInfo->cell(n, QStringLiteral("CART_NO")));
    }
}

// m_lastSheetFile changes only after a successful print, so a failure keeps the previous file.
bool TfrmHCI010::PrintTeamSheet()
{
    TfrmHCP010 sheet;
    FillTeamSheet(sheet);
    if (!sheet.print()) {
        ShowError(QStringLiteral("팀배정표를 출력하지 못했습니다.\r\r에러내용:\r") + sheet.lastError());
        return false;
    }
    m_lastSheetFile = sheet.lastOutputFile();
    return true;
}

void TfrmHCI010::bbtTeamPrintClick()
{
    beginHandler(bbtTeamPrint);
    // With no caddy rows in the pane the button prints nothing.
    if (rgrCadyInfo->rowCount() == 0)
        Abort();
    PrintTeamSheet();
}

// --- Cancel

void TfrmHCI010::bbtCancelClick()
{
    beginHandler(bbtCancel);
    tmeAutoSearch->stop();
    rgrInCourse->clearRows();
    rgrOutCourse->clearRows();
    setActiveGrid(nullptr);
    clearDetails();
    m_team = {};
    TfrmZZI010::bbtCancelClick();
}
