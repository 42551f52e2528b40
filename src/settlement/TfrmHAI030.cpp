/*
 * Runs the fee settlement screen for one locker visit on a business date. A locker number is
 * resolved to a visit, either directly or through a search dialog when the locker has several
 * visits that day. Searching then builds the bill list for the chosen settlement unit, either from
 * the stored bill or from fresh charges. Along the way it checks other cashiers' marks,
 * payer-group states and day closing. Every row shown is marked as this cashier's through
 * `callMarks`, and the marks accumulated in `m_marked` are handed back with code "2" on cancel, on
 * close or on destruction. Inquiry mode (`m_inquiry`) builds the same screen with fewer columns,
 * no tee-time lists and no operation buttons.
 */
#include "settlement/TfrmHAI030.h"

#include "common/LockerServices.h"
#include "common/PostPayDetail.h"
#include "common/widgets/CodeFillers.h"
#include "core/Globals.h"
#include "core/Utils.h"
#include "framework/FormHelpers.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"
#include "framework/controls/NumEdit.h"
#include "framework/report/ReportData.h"
#include "frontdesk/CheckinDialogs.h"
#include "receipts/ListReports.h"
#include "receipts/ViewerReports.h"
#include "shell/MessageBoxes.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace settlement;

namespace {

// The locker number is placed in front of this text when another cashier's mark is found.
const QString kBusy = QStringLiteral("번 락카가 현재 정산중입니다.\r확인하시기 바랍니다.");
const QString kDayClosed = QStringLiteral("선택하신 영업일자는 마감이 완료되었습니다");
const QString kDeposit = QStringLiteral("예약금이 존재한 팀입니다. 합산작업후 입금처리 하십시요");
// The paid locker number from the payer-group state query is placed in front of this text.
const QString kTeamPaid = QStringLiteral("번 팀이 현재 정산되어 있습니다. \r확인하시기 바랍니다.");
const QString kGroupBusy =
    QStringLiteral("이미 팀 정산중에 있습니다. \r확인하시고 정산하시기 바랍니다.");
const QString kSaveFailed = QStringLiteral("자료를 저장하지 못했습니다.\r\r에러내용:\r");

// Background of the rows in even course/tee-time blocks, applied by the list's style hook.
const QColor kEvenBlock(0xFF, 0xFB, 0xF0);
const QColor kPaidLocker(0x00, 0x00, 0xFF);

// Raised panel caption of fixed 22-pixel height, used above the side grids and the tee-time lists.
QLabel *heading(QWidget *parent, const QString &text)
{
    auto label = new QLabel(text, parent);
    label->setFixedHeight(22);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    return label;
}

// The list's 36 columns: headings, groups, what is shown and summed.
QList<TRealColumn> listColumns()
{
    // Column i takes field i of `listFields()`, so the list must hold at least 36 names in this
    // order.
    const QStringList &f = listFields();
    const QStringList prepay{QStringLiteral("선불금액")};
    const QStringList pay{QStringLiteral("정산금액")};
    const QStringList receipt{QStringLiteral("영수증")};
    // Money columns are 72 wide, right-aligned, formatted with thousands separators and summed in
    // the footer. The optional groups give the shared heading above them.
    auto amount = [&](int i, const QString &title, const QStringList &groups = {}) {
        return TRealColumn(f.at(i), title, 72).right().numberFormat(QStringLiteral("#,##0"))
            .sumFooter().under(groups).lock();
    };
    QList<TRealColumn> c;
    c << TRealColumn(f.at(0), QStringLiteral("락카번호"), 60).center().textFooter().lock()
      << TRealColumn(f.at(1), QStringLiteral("내장객명"), 80).lock()
      << amount(2, QStringLiteral("매출총액"))
      << amount(3, QStringLiteral("입장금액"), prepay).hide()
      << amount(4, QStringLiteral("카트금액"), prepay).hide()
      << amount(5, QStringLiteral("대여금액"), prepay).hide()
      << amount(6, QStringLiteral("합계"), prepay).hide()
      << amount(7, QStringLiteral("입장금액"), pay)
      << amount(8, QStringLiteral("카트금액"), pay)
      << amount(9, QStringLiteral("대여금액"), pay)
      << amount(10, QStringLiteral("업장후불"), pay)
      << amount(11, QStringLiteral("합계"), pay)
      << TRealColumn(f.at(12), QStringLiteral("입금여부"), 56).center().lock()
      << TRealColumn(f.at(13), QStringLiteral("락카순번"), 50).hide()
      << TRealColumn(f.at(14), QStringLiteral("회원번호"), 70).hide()
      << TRealColumn(f.at(15), QStringLiteral("정산번호"), 60).hide()
      << amount(16, QStringLiteral("골프라운지")).hide()
      << amount(17, QStringLiteral("그늘집1T")).hide()
      << amount(18, QStringLiteral("그늘집5T")).hide()
      << amount(19, QStringLiteral("그늘집15T")).hide()
      << amount(20, QStringLiteral("기타")).hide();
    // Nine hidden receipt columns take fields 21 to 29 in this order, which places the next column
    // at field 30.
    const QStringList receiptTitles{"수량", "단가", "부가세", "특소세", "교육세", "농특세",
                                    "체육기금", "기타매출", "입국료"};
    for (int i = 0; i < receiptTitles.size(); ++i)
        c << amount(21 + i, receiptTitles.at(i), receipt).hide();
    c << TRealColumn(f.at(30), QStringLiteral("요금구분"), 80).hide()
      << amount(31, QStringLiteral("골프용품점")).hide()
      << TRealColumn(f.at(32), QStringLiteral("비고"), 120).lock()
      << TRealColumn(f.at(33), QStringLiteral("구분"), 40).center().lock()
      << TRealColumn(f.at(34), QStringLiteral("시간"), 50).center().mask(QStringLiteral("99:99;0; "))
             .lock()
      << TRealColumn(f.at(35), QStringLiteral("카드할인"), 56).center().lock();
    return c;
}

} // namespace

// The plain screen delegates with its form name and takes payments (inquiry false).
TfrmHAI030::TfrmHAI030(QWidget *parent) : TfrmHAI030(QStringLiteral("frmHAI030"), false, parent)
{
}

TfrmHAI030::TfrmHAI030(const QString &name, bool inquiry, QWidget *parent)
    : TfrmZZI010(name, parent)
    , lblWorkDate(MakeCaption(panSearch, QStringLiteral("영업일자"), QStringLiteral("lblWorkDate")))
    , mdtWorkDate(Named(new TMaskEdit(QStringLiteral("9999-99-99;0; "), panSearch),
                        QStringLiteral("mdtWorkDate")))
    , wlbYoil(MakeValueLabel(panSearch, QStringLiteral("wlbYoil"), 40))
    , lblLockerNo(MakeCaption(panSearch, QStringLiteral("락카번호"), QStringLiteral("lblLockerNo")))
    , edtLockerNo(MakeEdit(panSearch, QStringLiteral("edtLockerNo"), 3))
    , sbtLockNo(MakeSpeedButton(panSearch, QStringLiteral("sbtLockNo"), QStringLiteral("..."),
                                QStringLiteral("락카번호 찾기(F1)")))
    , wlbLockerSeq(MakeValueLabel(panSearch, QStringLiteral("wlbLockerSeq"), 30))
    , wlbComeName(MakeValueLabel(panSearch, QStringLiteral("wlbComeName"), 70))
    , wlbMemberNo(MakeValueLabel(panSearch, QStringLiteral("wlbMemberNo"), 70))
    , wlbComeCourse(MakeValueLabel(panSearch, QStringLiteral("wlbComeCourse"), 50))
    , wlbComeTime(MakeValueLabel(panSearch, QStringLiteral("wlbComeTime"), 45))
    , wlbEventNo(MakeValueLabel(panSearch, QStringLiteral("wlbEventNo"), 60))
    , wlbEventName(MakeValueLabel(panSearch, QStringLiteral("wlbEventName"), 90))
    , wlbRsvNo(MakeValueLabel(panSearch, QStringLiteral("wlbRsvNo"), 90))
    , wneRsvAmt(Named(new TNumEdit(panSearch), QStringLiteral("wneRsvAmt")))
    , cboPayUnit(Named(new TCodeCombo(panSearch), QStringLiteral("cboPayUnit")))
    , rgrGrid(Named(new TRealGrid(panMain), QStringLiteral("rgrGrid")))
    , rgrCharge(Named(new TRealGrid(panMain), QStringLiteral("rgrCharge")))
    , rgrIpgum(Named(new TRealGrid(panMain), QStringLiteral("rgrIpgum")))
    , bbtHubulDetailA(MakeButton(panMain, QStringLiteral("bbtHubulDetailA"),
                                 QStringLiteral("업장후불 상세내역(F99)   ")))
    , bbtBillPrint(MakeButton(panMain, QStringLiteral("bbtBillPrint"),
                              QStringLiteral("영수증재발행")))
    , sbtviewprint(MakeButton(panButtons, QStringLiteral("sbtviewprint"),
                              QStringLiteral("팀정산금액출력")))
    , bbtHapsan(MakeButton(panButtons, QStringLiteral("bbtHapsan"), QStringLiteral("합산(F4)")))
    , bbt1aN(MakeButton(panButtons, QStringLiteral("bbt1aN"), QStringLiteral("1/N(F5)")))
    , bbtPayCancel(MakeButton(panButtons, QStringLiteral("bbtPayCancel"),
                              QStringLiteral("정산취소(F6)")))
    , bbtIpgum(MakeButton(panButtons, QStringLiteral("bbtIpgum"), QStringLiteral("입금처리(F7)")))
    , m_inquiry(inquiry)
{
    // `build()` must run before the connections below, because it creates the widgets that exist
    // only outside inquiry mode (the checkboxes, the remarks edit and the row panel).
    if (!inquiry)
        setWindowTitle(QStringLiteral("요금정산"));
    build();
    connect(mdtWorkDate, &QLineEdit::textChanged, this, [this] { mdtWorkDateChange(); });
    // Every change of the locker number forgets the visit shown for the previous one.
    connect(edtLockerNo, &QLineEdit::textChanged, this, [this] { clearVisitLabels(); });
    // The explicit call below fills the weekday even when `setText` does not change the text and
    // so emits no signal.
    mdtWorkDate->setText(TodayYmd());
    mdtWorkDateChange();
    FillCodeCombo(cboPayUnit, QStringLiteral("H0004"));
    // Index 0 is the team unit that `searchUnit` and `lockerEntered` fall back to; -1 leaves an
    // empty code list unselected.
    cboPayUnit->setCurrentIndex(cboPayUnit->count() > 0 ? 0 : -1);

    ConnectClick(sbtLockNo, [this] { sbtLockNoClick(); });
    ConnectClick(sbtviewprint, [this] { sbtviewprintClick(); });
    ConnectClick(bbtHubulDetailA, [this] { bbtHubulDetailAClick(); });
    // `sbtBillPrint` is created in `buildDetails`, so the check only guards against a missing
    // widget.
    if (sbtBillPrint)
        ConnectClick(sbtBillPrint, [this] { sbtBillPrintClick(); });
    if (!inquiry) {
        ConnectClick(bbtHapsan, [this] { bbtHapsanClick(); });
        ConnectClick(bbt1aN, [this] { bbt1aNClick(); });
        ConnectClick(bbtIpgum, [this] { bbtIpgumClick(); });
        ConnectClick(bbtPayCancel, [this] { bbtPayCancelClick(); });
        ConnectClick(bbtBillPrint, [this] { bbtBillPrintClick(); });
        ConnectClick(bbt_RemarkSave, [this] { bbt_RemarkSaveClick(); });
        ConnectClick(bbtCash, [this] { bbtCashClick(); });
        ConnectClick(bbtYesCancel, [this] { bbtYesCancelClick(); });
        ConnectClick(bbtNoCancel, [this] { bbtNoCancelClick(); });
        ConnectClick(bbt_Close2, [this] { bbt_Close2Click(); });
        // Double-clicks go through `RunHandler` like the other handlers.
        connect(rgrGrid, &TRealGrid::cellDoubleClicked, this,
                [this](int, int) { RunHandler([this] { rgrGridDblClick(); }); });
        // The keys press the buttons while they are usable.
        const QList<QPair<int, QPushButton *>> keys{{Qt::Key_F4, bbtHapsan},
                                                    {Qt::Key_F5, bbt1aN},
                                                    {Qt::Key_F6, bbtPayCancel},
                                                    {Qt::Key_F7, bbtIpgum}};
        // Each lambda captures the button pointer by value. `IsButtonUsable` keeps a hotkey inert
        // while its button is disabled or hidden, for example while `m_noSplit` disables 1/N.
        for (const auto &[key, button] : keys) {
            QPushButton *b = button;
            addHotkey(key, b->text(), [b] {
                if (IsButtonUsable(b))
                    b->click();
            });
        }
    }
    SetSearchMode(true);
}

// Exceptions are swallowed because a destructor must not throw. `m_marked` is empty here when
// `releaseMarks` already ran on cancel or close.
TfrmHAI030::~TfrmHAI030()
{
    // A screen destroyed without closing (the program ends) leaves no mark behind.
    if (!m_marked.isEmpty()) {
        try {
            callMarks(screenDb(), workDate(), m_marked, QStringLiteral("2"), EmpNo, LocalIp,
                      programId());
        } catch (...) {
        }
    }
    DetachHandlers(this);
}

// The search panel comes first because `buildDetails` and `buildButtons` rely on the panels and
// widgets the earlier steps create. The row panel exists only when payments are taken.
void TfrmHAI030::build()
{
    buildSearchPanel();
    buildLists();
    buildDetails();
    buildButtons();
    if (!m_inquiry)
        buildRowPanel();
}

void TfrmHAI030::buildSearchPanel()
{
    mdtWorkDate->setFixedWidth(90);
    wlbYoil->setAlignment(Qt::AlignCenter);
    edtLockerNo->setFixedWidth(50);
    wneRsvAmt->setReadOnly(true);
    wneRsvAmt->setDisplayFormat(QStringLiteral("#,##0"));
    wneRsvAmt->setFixedWidth(80);
    wneRsvAmt->setFocusPolicy(Qt::NoFocus);
    cboPayUnit->setMinimumWidth(90);

    // Two rows: the date, the locker and its visit; the unit and the order.
    auto fields = new QWidget(panSearch);
    // `put` places each widget in the next column of the given row. Row 0 fills columns 0 to 10,
    // and the checkboxes take 11 and 12.
    auto grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    int col = 0;
    auto put = [&](int row, QWidget *w) { grid->addWidget(w, row, col++); };
    put(0, lblWorkDate);
    put(0, mdtWorkDate);
    put(0, wlbYoil);
    put(0, lblLockerNo);
    put(0, edtLockerNo);
    put(0, sbtLockNo);
    put(0, wlbLockerSeq);
    put(0, MakeCaption(fields, QStringLiteral("내장객명")));
    put(0, wlbComeName);
    put(0, MakeCaption(fields, QStringLiteral("회원번호")));
    put(0, wlbMemberNo);
    // Row 1 restarts at column 0 and then jumps to 3, leaving column 2 (under the weekday) empty.
    col = 0;
    put(1, MakeCaption(fields, QStringLiteral("정산단위")));
    put(1, cboPayUnit);
    col = 3;
    put(1, MakeCaption(fields, QStringLiteral("내장코스")));
    put(1, wlbComeCourse);
    put(1, MakeCaption(fields, QStringLiteral("티업시간")));
    put(1, wlbComeTime);
    put(1, MakeCaption(fields, QStringLiteral("단체번호")));
    put(1, wlbEventNo);
    put(1, wlbEventName);
    put(1, MakeCaption(fields, QStringLiteral("예약번호")));
    put(1, wlbRsvNo);
    put(1, MakeCaption(fields, QStringLiteral("예약금")));
    put(1, wneRsvAmt);
    if (!m_inquiry) {
        chkArray = Named(new QCheckBox(QStringLiteral("락카번호순"), fields),
                         QStringLiteral("chkArray"));
        chk_receipt = Named(new QCheckBox(QStringLiteral("신규영수증"), fields),
                            QStringLiteral("chk_receipt"));
        grid->addWidget(chkArray, 0, 11);
        grid->addWidget(chk_receipt, 0, 12);
    }
    // The stretch goes to the first unused column, so all fields stay packed to the left.
    grid->setColumnStretch(grid->columnCount(), 1);
    panSearch->setMinimumHeight(60);
    addSearchField(fields, 1);
}

// Prepares an In or Out course tee-time list. Each tee row holds up to four players, with locker
// number, visit sequence and paid flag suffixed 1 to 4.
void TfrmHAI030::setupTeeGrid(TRealGrid *grid)
{
    QList<TRealColumn> c{
        TRealColumn(QStringLiteral("COURSE_NAME"), QStringLiteral("코스"), 40).center(),
        TRealColumn(QStringLiteral("COME_TIME"), QStringLiteral("타입시간"), 50).center(),
        TRealColumn(QStringLiteral("COME_NAME1"), QStringLiteral("내장객명"), 64),
        TRealColumn(QStringLiteral("CHARGE_GUBUN1"), QStringLiteral("요금구분")).hide()};
    for (int i = 1; i <= 4; ++i)
        c << TRealColumn(QStringLiteral("LOCKER_NO%1").arg(i),
                         QStringLiteral("락카번호%1").arg(i), 50)
                 .center();
    for (int i = 1; i <= 4; ++i)
        c << TRealColumn(QStringLiteral("LOCKER_SEQ%1").arg(i)).hide()
          << TRealColumn(QStringLiteral("PAY_YN%1").arg(i)).hide();
    grid->setColumns(c);
    grid->setReadOnly(true);
    grid->setSortOnTitleClick(false);
    // The filter lets `eventFilter` redirect focus from this list to the settlement list.
    grid->installEventFilter(this);
    // A player whose bill row is paid: the locker in blue.
    grid->setCellStyleHook([grid](int row, int col, QColor &bg, QColor &fg) {
        const QString field = grid->fieldName(col);
        if (!field.startsWith(QLatin1String("LOCKER_NO")))
            return;
        // The column's last digit picks the matching flag. For example, `LOCKER_NO3` reads
        // `PAY_YN3`, and "Y" paints that cell blue on white. This relies on single-digit suffixes
        // 1 to 4.
        if (grid->cell(row, QStringLiteral("PAY_YN") + field.right(1)) == QLatin1String("Y")) {
            bg = kPaidLocker;
            fg = Qt::white;
        }
    });
}

void TfrmHAI030::setupListGrid()
{
    QList<TRealColumn> columns = listColumns();
    // Inquiry keeps fields 0 to 29 and drops the six trailing columns from field 30 on.
    if (m_inquiry)
        columns = columns.mid(0, 30);
    rgrGrid->setColumns(columns);
    rgrGrid->setFooterVisible(true);
    rgrGrid->setFooterText(col::LockerNo, QStringLiteral("Sum"));
    rgrGrid->setReadOnly(true);
    rgrGrid->setSortOnTitleClick(false);
    // Only the background is changed, and only for rows that `paintBlocks` recorded in
    // `m_evenBlockRows`.
    rgrGrid->setCellStyleHook([this](int row, int, QColor &bg, QColor &) {
        if (m_evenBlockRows.contains(row))
            bg = kEvenBlock;
    });
}

void TfrmHAI030::buildLists()
{
    setupListGrid();
    rgrCharge->setColumns({TRealColumn(QStringLiteral("CHARGE_NAME"), QStringLiteral("요금구분"), 90),
                           TRealColumn(QStringLiteral("RATE_NAME"), QStringLiteral("할인구분"), 90),
                           TRealColumn(QStringLiteral("LOCKER_COUNT"), QStringLiteral("인원"), 50)
                               .right()});
    rgrCharge->setReadOnly(true);
    rgrIpgum->setColumns({TRealColumn(QStringLiteral("PAY_NAME"), QStringLiteral("입금구분"), 100),
                          TRealColumn(QStringLiteral("PAY_AMT"), QStringLiteral("금액"), 90)
                              .right()
                              .numberFormat(QStringLiteral("#,##0"))});
    rgrIpgum->setReadOnly(true);
    // The tee-time lists exist only when payments are taken, and `fillTeeTimes`, `clearLists` and
    // `buildDetails` test `rgrGrid_In` for that.
    if (!m_inquiry) {
        rgrGrid_In = Named(new TRealGrid(panMain), QStringLiteral("rgrGrid_In"));
        rgrGrid_Out = Named(new TRealGrid(panMain), QStringLiteral("rgrGrid_Out"));
        setupTeeGrid(rgrGrid_In);
        setupTeeGrid(rgrGrid_Out);
    }
}

void TfrmHAI030::buildDetails()
{
    // Remarks and cash-receipt widgets stay null in inquiry mode, which the later null checks
    // depend on.
    if (!m_inquiry) {
        edt_Remaks = MakeEdit(panMain, QStringLiteral("edt_Remaks"), 100);
        bbt_RemarkSave = MakeButton(panMain, QStringLiteral("bbt_RemarkSave"),
                                    QStringLiteral("저장"));
        bbtCash = MakeButton(panMain, QStringLiteral("bbtCash"), QStringLiteral("현금영수증"));
    }
    sbtBillPrint = MakeSpeedButton(panMain, QStringLiteral("sbtBillPrint"),
                                   QStringLiteral("정산단위별 이용내역"),
                                   QStringLiteral("정산단위별 이용내역"));
    sbtBillPrint->setToolButtonStyle(Qt::ToolButtonTextOnly);
    sbtBillPrint->setMinimumWidth(130);

    auto detail = new QWidget(panMain);
    auto dl = new QVBoxLayout(detail);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->addWidget(heading(detail, QStringLiteral("요금구분별 인원")));
    dl->addWidget(rgrCharge, 1);
    dl->addWidget(heading(detail, QStringLiteral("입금현황")));
    dl->addWidget(rgrIpgum, 1);
    dl->addWidget(bbtHubulDetailA);
    dl->addWidget(bbtBillPrint);
    if (bbtCash)
        dl->addWidget(bbtCash);
    dl->addWidget(sbtBillPrint);
    detail->setFixedWidth(240);

    auto center = new QWidget(panMain);
    auto cl = new QVBoxLayout(center);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->addWidget(rgrGrid, 1);
    if (edt_Remaks) {
        auto remarks = new QHBoxLayout;
        remarks->addWidget(MakeCaption(center, QStringLiteral("비고")));
        remarks->addWidget(edt_Remaks, 1);
        remarks->addWidget(bbt_RemarkSave);
        cl->addLayout(remarks);
    }

    // The layout runs left to right: tee-time lists (when present), the settlement list with
    // remarks, then the fixed 240-wide detail column.
    auto main = new QHBoxLayout(panMain);
    main->setContentsMargins(4, 4, 4, 4);
    if (rgrGrid_In) {
        auto tee = new QWidget(panMain);
        auto tl = new QVBoxLayout(tee);
        tl->setContentsMargins(0, 0, 0, 0);
        tl->addWidget(heading(tee, QStringLiteral(" In Course")));
        tl->addWidget(rgrGrid_In, 1);
        tl->addWidget(heading(tee, QStringLiteral(" Out Course")));
        tl->addWidget(rgrGrid_Out, 1);
        tee->setFixedWidth(380);
        main->addWidget(tee);
    }
    main->addWidget(center, 1);
    main->addWidget(detail);
}

void TfrmHAI030::buildButtons()
{
    // Each operation button is inserted relative to `bbtSave`, which is then hidden.
    for (QPushButton *b : {bbtHapsan, bbt1aN, bbtPayCancel, bbtIpgum, sbtviewprint})
        addButton(b, bbtSave);
    // This screen saves nothing of its own: the bill is written by the operations.
    bbtSave->hide();
    // The inquiry takes no payment: its operation buttons stay disabled.
    if (m_inquiry) {
        // `SetSearchMode` reads this property and disables the widget again after each mode switch
        // of the base class.
        for (QPushButton *b : {bbtHapsan, bbt1aN, bbtPayCancel, bbtIpgum})
            b->setProperty("keepDisabled", true);
    }
}

// Builds the hidden confirmation frame over the main panel, with a caption, the locker number and
// sequence, a message line and YES/NO/close buttons.
void TfrmHAI030::buildRowPanel()
{
    // Over the lists, on the main panel (enabled with it in the edit state).
    panCancel = Named(new QFrame(panMain), QStringLiteral("panCancel"));
    panCancel->setFrameShape(QFrame::Panel);
    panCancel->setFrameShadow(QFrame::Raised);
    panCancel->setAutoFillBackground(true);
    lbl_DcCancelGubun = Named(new QLabel(panCancel), QStringLiteral("lbl_DcCancelGubun"));
    lbl_DcCancelGubun->setAlignment(Qt::AlignCenter);
    QFont bold = lbl_DcCancelGubun->font();
    bold.setBold(true);
    // The font is enlarged in whichever unit it is set in: 3 more pixels when pixel-sized,
    // otherwise 2 more points.
    if (bold.pixelSize() > 0)
        bold.setPixelSize(bold.pixelSize() + 3);
    else
        bold.setPointSizeF(bold.pointSizeF() + 2);
    lbl_DcCancelGubun->setFont(bold);
    Panel2 = Named(new QLabel(panCancel), QStringLiteral("Panel2"));
    Panel2->setAlignment(Qt::AlignCenter);
    panLockerNumber = MakeValueLabel(panCancel, QStringLiteral("panLockerNumber"), 60);
    panLockerSeq = MakeValueLabel(panCancel, QStringLiteral("panLockerSeq"), 30);
    bbtYesCancel = MakeButton(panCancel, QStringLiteral("bbtYesCancel"), QStringLiteral("YES"));
    bbtNoCancel = MakeButton(panCancel, QStringLiteral("bbtNoCancel"), QStringLiteral("NO"));
    bbt_Close2 = MakeButton(panCancel, QStringLiteral("bbt_Close2"), QStringLiteral("종료"));
    auto layout = new QVBoxLayout(panCancel);
    layout->addWidget(lbl_DcCancelGubun);
    auto locker = new QHBoxLayout;
    locker->addStretch();
    locker->addWidget(MakeCaption(panCancel, QStringLiteral("락카번호")));
    locker->addWidget(panLockerNumber);
    locker->addWidget(panLockerSeq);
    locker->addStretch();
    layout->addLayout(locker);
    layout->addWidget(Panel2);
    auto answers = new QHBoxLayout;
    answers->addWidget(bbtYesCancel);
    answers->addWidget(bbtNoCancel);
    answers->addWidget(bbt_Close2);
    layout->addLayout(answers);
    panCancel->resize(340, 150);
    panCancel->hide();
}

// The base switch can enable any widget, so the overrides below are applied after it.
void TfrmHAI030::SetSearchMode(bool search)
{
    TfrmZZI010::SetSearchMode(search);
    // All descendants are scanned, not only direct children.
    for (QWidget *w : findChildren<QWidget *>()) {
        if (w->property("keepDisabled").toBool())
            w->setEnabled(false);
    }
    // A visit with a reservation deposit keeps unit "A" until the next locker entry.
    if (search && wneRsvAmt->value() != 0)
        cboPayUnit->setEnabled(false);
    // A deposit team is merged, not shared out.
    if (!search && m_noSplit)
        bbt1aN->setEnabled(false);
    // Returning to search always closes the confirmation frame when it exists.
    if (search && panCancel)
        hideRowPanel();
}

QString TfrmHAI030::workDate() const
{
    return mdtWorkDate->text();
}

QString TfrmHAI030::lockerNo() const
{
    return edtLockerNo->text().trimmed();
}

QString TfrmHAI030::lockerSeq() const
{
    return wlbLockerSeq->text().trimmed();
}

QString TfrmHAI030::payUnit() const
{
    return cboPayUnit->value();
}

void TfrmHAI030::mdtWorkDateChange()
{
    const QString date = workDate();
    // An invalid or partly typed date leaves the weekday blank.
    wlbYoil->setText(IsValidYmd(date) ? DayNameOf(date) : QString());
}

// Called on every text change of the locker number. Resetting the deposit to 0 also lifts the unit
// lock that `SetSearchMode` applies while a deposit is shown.
void TfrmHAI030::clearVisitLabels()
{
    for (QLabel *l : {wlbLockerSeq, wlbComeName, wlbMemberNo, wlbComeCourse, wlbComeTime,
                      wlbEventNo, wlbEventName, wlbRsvNo})
        l->clear();
    wneRsvAmt->setValue(0);
}

// With `allLabels` false, only sequence, course, time, name and member number are written, and the
// event, reservation and deposit fields keep their values.
void TfrmHAI030::showVisit(const TLockerInfo &info, bool allLabels)
{
    wlbLockerSeq->setText(info.LockerSeq);
    wlbComeCourse->setText(info.ComeCourseName);
    wlbComeTime->setText(info.ComeTimeText);
    wlbComeName->setText(info.ComeName);
    wlbMemberNo->setText(info.MemberNo);
    if (!allLabels)
        return;
    wlbEventNo->setText(info.EventNo);
    wlbEventName->setText(info.EventName);
    wlbRsvNo->setText(info.RsvNo);
    wneRsvAmt->setValue(info.RsvDeposit);
}

void TfrmHAI030::edtExit(QWidget *field)
{
    TfrmZZI010::edtExit(field);
    // `m_inLockerExit` blocks re-entry while `lockerEntered` or `sbtLockNoClick` is itself
    // changing the locker number. Outside search mode, leaving the field does nothing.
    if (field == edtLockerNo && !lockerNo().isEmpty() && !m_inLockerExit && isSearchMode())
        RunHandler([this] { lockerEntered(); });
}

bool TfrmHAI030::edtKeyDown(QWidget *field, QKeyEvent *event)
{
    // F1 in the locker field is consumed even when the search button is unusable.
    if (field == edtLockerNo && event->key() == Qt::Key_F1) {
        if (IsButtonUsable(sbtLockNo))
            sbtLockNo->click();
        return true;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter moves through the search fields, and it clicks Search only when focus lands on the
    // Search button.
    if (enter && panSearch->isAncestorOf(field)) {
        QWidget *next = FocusNext(field);
        if (next == bbtSearch && IsButtonUsable(bbtSearch))
            bbtSearch->click();
        return true;
    }
    return TfrmZZI010::edtKeyDown(field, event);
}

void TfrmHAI030::lockerEntered()
{
    // The scope guard clears the flag on every exit, including the early return after a cancelled
    // search and any exception raised inside.
    m_inLockerExit = true;
    const auto done = qScopeGuard([this] { m_inLockerExit = false; });
    const QString date = workDate();
    const QString locker = lockerNo();
    // Zero or one visit is loaded directly. Two or more visits open the search dialog, and
    // cancelling it returns focus to the locker field.
    if (CountLockerVisits(date, locker) < 2) {
        showVisit(LoadLockerInfo(date, locker), true);
    } else {
        TLockerInfo info;
        if (!SearchLockerVisit(date, locker, info)) {
            edtLockerNo->setFocus();
            return;
        }
        // The number is set before `showVisit`, because the text change clears the visit labels
        // through `clearVisitLabels`.
        edtLockerNo->setText(info.LockerNo);
        showVisit(info, true);
    }
    if (edt_Remaks) {
        // A remarks query error leaves the field empty instead of stopping the locker entry.
        try {
            db::Query q(screenDb());
            q.setSql(remarksSql());
            bindAll(q, visitParams(date, lockerNo(), lockerSeq()));
            q.open();
            edt_Remaks->setText(q.next() ? q.value(0) : QString());
            q.close();
        } catch (const db::DbError &) {
            edt_Remaks->clear();
        }
    }
    if (wneRsvAmt->value() != 0) {
        // A reservation deposit is settled with the whole team.
        cboPayUnit->setCurrentIndex(0);
        cboPayUnit->setEnabled(false);
        runSearch();
        return;
    }
    cboPayUnit->setEnabled(true);
    cboPayUnit->setFocus();
}

// Picks a visit from the day's full list (empty locker filter). Only the basic visit labels are
// written here.
void TfrmHAI030::sbtLockNoClick()
{
    beginHandler(sbtLockNo);
    TLockerInfo info;
    if (!SearchLockerVisit(workDate(), QString(), info)) {
        edtLockerNo->setFocus();
        return;
    }
    // The flag keeps `edtExit` from starting `lockerEntered` while the number is written.
    // `showVisit` comes after `setText`, whose change signal clears the labels.
    m_inLockerExit = true;
    edtLockerNo->setText(info.LockerNo);
    m_inLockerExit = false;
    showVisit(info, false);
    cboPayUnit->setEnabled(true);
    cboPayUnit->setFocus();
}

// Returns the locker of the first mark row, but only when that mark was not made by this
// terminal's IP and employee number. An absent row or this cashier's own mark gives an empty
// string.
QString TfrmHAI030::otherCashiersMark()
{
    db::Query q(screenDb());
    q.setSql(markSql());
    bindAll(q, visitParams(workDate(), lockerNo(), lockerSeq()));
    q.open();
    QString found;
    if (q.next()) {
        const bool mine = q.value(1) == LocalIp && q.value(2) == EmpNo;
        if (!mine)
            found = q.value(0);
    }
    q.close();
    return found;
}

// The payer group of a unit other than the team: partly paid, or busy elsewhere.
bool TfrmHAI030::payerGroupFallsBack()
{
    // Both queries bind the same visit parameters, so they are computed once.
    const QHash<QString, QString> visit = visitParams(workDate(), lockerNo(), lockerSeq());
    db::Query q(screenDb());
    q.setSql(payerGroupStateSql());
    bindAll(q, visit);
    q.open();
    QString paidLocker;
    bool partly = false;
    if (q.next()) {
        // "Partly paid" means flag 0 is "Y" while flag 2 is "N". Column 1 names the paid locker
        // used in the message.
        partly = q.value(0) == QLatin1String("Y") && q.value(2) == QLatin1String("N");
        paidLocker = q.value(1);
    }
    q.close();
    if (partly) {
        ShowError(paidLocker + kTeamPaid);
        return true;
    }
    q.setSql(payerGroupBusySql());
    bindAll(q, visit);
    q.open();
    // A missing row counts as zero busy entries.
    const qint64 busy = q.next() ? q.value(0).toLongLong() : 0;
    q.close();
    if (busy > 0) {
        ShowError(kGroupBusy);
        return true;
    }
    return false;
}

void TfrmHAI030::bbtSearchClick()
{
    TfrmZZI010::bbtSearchClick();
    searchUnit();
}

// Runs the checks in order and then builds the lists. The recursion below re-runs every check with
// unit 0.
void TfrmHAI030::searchUnit()
{
    const QString date = workDate();
    const QString locker = lockerNo();
    if (!IsValidYmd(date)) {
        ShowInvalidInput(lblWorkDate, mdtWorkDate);
        Abort();
    }
    // 1. Another cashier settles the visit.
    if (!otherCashiersMark().isEmpty()) {
        ShowError(locker + kBusy);
        Abort();
    }
    // 2. A payer group or group that is partly paid or busy is settled by team.
    if (cboPayUnit->currentIndex() > 0 && payerGroupFallsBack()) {
        cboPayUnit->setCurrentIndex(0);
        searchUnit();
        return;
    }
    // 3. A visit and an open day.
    if (lockerSeq().isEmpty()) {
        ShowInvalidInput(lblLockerNo, edtLockerNo);
        Abort();
    }
    if (IsDayClosed(date)) {
        ShowInfo(kDayClosed);
        mdtWorkDate->setFocus();
        Abort();
    }
    // 4. The day's teams.
    fillTeeTimes();
    // 5. The stored bill once the reservation is paid, else the fresh charges of the unit.
    Unit unit = unitOf(payUnit());
    // The no-split state is recomputed on every search.
    m_noSplit = false;
    bool fromBill = false;
    if (IsReservationPaid(date, locker, lockerSeq())) {
        const QString stored = GetPostPayUnit(date, locker, lockerSeq());
        // The stored unit replaces the chosen one only when it is non-empty and `setValue` accepts
        // it. The combo then shows the unit the bill was made under.
        if (!stored.isEmpty() && cboPayUnit->setValue(stored))
            unit = unitOf(stored);
        fillList(true, unit);
        // A paid reservation whose stored-bill query returns no rows still falls through to the
        // charge list below.
        fromBill = rgrGrid->rowCount() > 0;
        // Sales entered after the bill was paid are told before anything else.
        const QString late = fromBill ? lateSalesNotice(screenDb(), date, locker, lockerSeq())
                                      : QString();
        if (!late.isEmpty())
            ShowInfo(late);
    }
    // A visit without a bill line of its own (another visit of the reservation paid, or its
    // settlement cancelled) is listed from its charges.
    if (!fromBill) {
        fillList(false, unit);
        // Only the charge list of a deposit visit blocks 1/N. A stored bill leaves `m_noSplit`
        // false.
        if (wneRsvAmt->value() != 0) {
            ShowInfo(kDeposit);
            m_noSplit = true;
            bbt1aN->setEnabled(false);
        }
    }
    // 6. The rows are this cashier's while they are shown.
    registerRows();
    fillHeadCount(unit);
    rgrGrid->setFocus();
    afterListFilled();
}

void TfrmHAI030::fillTeeTimes()
{
    // In inquiry mode there are no tee-time lists to fill.
    if (!rgrGrid_In)
        return;
    // "IC" and "OC" are the course codes bound for the In and Out lists.
    const QList<QPair<TRealGrid *, QString>> lists{{rgrGrid_In, QStringLiteral("IC")},
                                                   {rgrGrid_Out, QStringLiteral("OC")}};
    for (const auto &[grid, course] : lists) {
        grid->clearRows();
        try {
            db::Query q(screenDb());
            q.setSql(teeTimeSql());
            bindAll(q, {{QStringLiteral("SALE_DATE"), workDate()},
                        {QStringLiteral("COME_COURSE"), course}});
            q.open();
            grid->fillAll(q);
        } catch (const db::DbError &) {
            grid->clearRows();
        }
    }
}

void TfrmHAI030::fillList(bool fromBill, Unit unit)
{
    rgrGrid->clearRows();
    // `chkArray` is null in inquiry mode, so the list is then ordered by tee time.
    const Order order = chkArray && chkArray->isChecked() ? Order::LockerNo : Order::TeeTime;
    try {
        db::Query q(screenDb());
        // The stored bill ignores the unit, and only the charge query depends on it.
        q.setSql(fromBill ? storedBillSql(order) : chargeSql(unit, order));
        bindAll(q, visitParams(workDate(), lockerNo(), lockerSeq()));
        q.open();
        rgrGrid->fillAll(q);
    } catch (const db::DbError &) {
        rgrGrid->clearRows();
    }
    // Blocks and footers are recomputed even when the query failed, so tint and sums match the
    // empty list.
    paintBlocks();
    rgrGrid->calcFooters();
}

// Rows of one course and tee time form a block; the even blocks 2 to 30 are tinted.
void TfrmHAI030::paintBlocks()
{
    m_evenBlockRows.clear();
    int block = 0;
    QString previous;
    for (int r = 0; r < rgrGrid->rowCount(); ++r) {
        // The key joins course and time. Example: rows with keys A, A, B, C, C fall into blocks 1,
        // 1, 2, 3, 3, so only row 2 is tinted. Blocks past 30 are never tinted.
        const QString key = rgrGrid->cell(r, col::ComeCourse) + u'|'
                            + rgrGrid->cell(r, col::ComeTime);
        if (r == 0 || key != previous)
            ++block;
        previous = key;
        if (block % 2 == 0 && block >= 2 && block <= 30)
            m_evenBlockRows.append(r);
    }
    // The viewport is repainted so the style hook applies the new row set.
    rgrGrid->viewport()->update();
}

void TfrmHAI030::fillHeadCount(Unit unit)
{
    rgrCharge->clearRows();
    try {
        db::Query q(screenDb());
        q.setSql(headCountSql(unit));
        bindAll(q, visitParams(workDate(), lockerNo(), lockerSeq()));
        q.open();
        rgrCharge->fillAll(q);
    } catch (const db::DbError &) {
        rgrCharge->clearRows();
    }
}

void TfrmHAI030::registerRows()
{
    // Each row's locker number and sequence form one key, and rows may repeat keys.
    QList<VisitKey> rows;
    for (int r = 0; r < rgrGrid->rowCount(); ++r)
        rows.append({rgrGrid->cell(r, col::LockerNo), rgrGrid->cell(r, col::LockerSeq)});
    // An empty list registers nothing and leaves `m_marked` unchanged.
    if (rows.isEmpty())
        return;
    try {
        callMarks(screenDb(), workDate(), rows, QStringLiteral("1"), EmpNo, LocalIp,
                  programId());
    } catch (const db::DbError &e) {
        // Nothing of this registration holds: no row is shown that another cashier may pay.
        clearLists();
        ShowError(kSaveFailed + e.text());
        Abort();
    }
    // Registered keys are added to `m_marked` without duplicates, so marks from several searches
    // accumulate until `releaseMarks`.
    for (const VisitKey &k : rows) {
        const bool known = std::any_of(m_marked.cbegin(), m_marked.cend(), [&](const VisitKey &m) {
            return m.lockerNo == k.lockerNo && m.lockerSeq == k.lockerSeq;
        });
        if (!known)
            m_marked.append(k);
    }
}

// Hands back every accumulated mark with code "2". `m_marked` is cleared only after the call
// succeeds, so a failed release keeps the keys for the next attempt or the destructor.
void TfrmHAI030::releaseMarks()
{
    if (m_marked.isEmpty())
        return;
    try {
        callMarks(screenDb(), workDate(), m_marked, QStringLiteral("2"), EmpNo, LocalIp,
                  programId());
    } catch (const db::DbError &e) {
        ShowError(kSaveFailed + e.text());
        Abort();
    }
    m_marked.clear();
}

// Empties every list and recomputes the footers, so the footer sums reset as well.
void TfrmHAI030::clearLists()
{
    rgrGrid->clearRows();
    rgrGrid->calcFooters();
    m_evenBlockRows.clear();
    rgrCharge->clearRows();
    if (rgrGrid_In) {
        rgrGrid_In->clearRows();
        rgrGrid_Out->clearRows();
    }
}

void TfrmHAI030::bbtCancelClick()
{
    beginHandler(bbtCancel);
    // Marks are handed back before the lists are cleared and before the base cancel runs.
    releaseMarks();
    clearLists();
    TfrmZZI010::bbtCancelClick();
}

// Releases marks before the base class decides whether the screen may close.
bool TfrmHAI030::FormCloseQuery()
{
    releaseMarks();
    clearLists();
    return TfrmZZI010::FormCloseQuery();
}

void TfrmHAI030::sbtviewprintClick()
{
    beginHandler(sbtviewprint);
    const QString date = workDate();
    // Prints the team's settlement amounts for the current visit. The condition caption joins the
    // date label, the formatted date and the weekday.
    TfrmHAP038 report;
    report.setLabelText(QStringLiteral("qrlCondition"),
                        LabelCaption(lblWorkDate) + QStringLiteral(" ") + QStringLiteral(": ")
                            + QStringLiteral(" ") + FormatYmd(date) + QStringLiteral(" ")
                            + wlbYoil->text());
    report.setParam(QStringLiteral("sale_date"), date);
    report.setParam(QStringLiteral("Locker_No"), lockerNo());
    report.setParam(QStringLiteral("locker_seq"), lockerSeq());
    report.open();
    // Five consecutive footer sums starting at `col::PayFirst` fill `qrlSum1` to `qrlSum5`. A
    // footer without a value prints as 0.
    for (int i = 0; i < 5; ++i) {
        const qint64 sum = rgrGrid->footerAmount(col::PayFirst + i).value_or(0);
        report.setLabelText(QStringLiteral("qrlSum%1").arg(i + 1),
                            formatReportNumber(double(sum), QStringLiteral("#,###")));
    }
    m_lastPreviewPages = report.prepare();
    report.preview(this);
}

// Example: locker "12", sequence "1" gives "/rp [<date text>] [12] [1]". Unit indexes 0, 1 and 2
// each open their own viewer, and any other index opens nothing.
void TfrmHAI030::sbtBillPrintClick()
{
    beginHandler(sbtBillPrint);
    const QString params = QStringLiteral("/rp [") + workDate() + QStringLiteral("]")
                           + QStringLiteral(" [") + lockerNo() + QStringLiteral("]")
                           + QStringLiteral(" [") + lockerSeq() + QStringLiteral("]");
    switch (cboPayUnit->currentIndex()) {
    case 0:
        openViewer<TfrmHAR035>(params);
        break;
    case 1:
        openViewer<TfrmHAR036>(params);
        break;
    case 2:
        openViewer<TfrmHAR037>(params);
        break;
    default:
        break;
    }
}

void TfrmHAI030::bbtHubulDetailAClick()
{
    beginHandler(bbtHubulDetailA);
    ShowPostPayDetail(payUnit(), workDate(), lockerNo(), lockerSeq());
}

bool TfrmHAI030::eventFilter(QObject *watched, QEvent *event)
{
    // Entering a tee-time list moves on to the settlement list.
    if (event->type() == QEvent::FocusIn && (watched == rgrGrid_In || watched == rgrGrid_Out)
        && rgrGrid->isEnabled())
        rgrGrid->setFocus(Qt::OtherFocusReason);
    return TfrmZZI010::eventFilter(watched, event);
}
