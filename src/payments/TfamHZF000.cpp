/*
 * Builds and runs the payment frame: one row per tender (selector edit, speed button, amount
 * label) in a fixed order, each with a detail panel in a stacked widget, under a strip of totals.
 * Amounts flow one way. Panel edits or grid footers set a tender's amount label, and every label
 * change reruns recalcIpgum, which sums the rows into the received total. recalcPayNo then derives
 * the unpaid amount and emits totalsChanged. Choosing a tender goes through mayChooseTender
 * (offered flag, then a guard remembered once it agrees) and falls back to Cash. Enter in a panel
 * input runs the step registered for it in m_enterChain.
 */
#include "payments/TfamHZF000.h"

#include "common/CardServices.h"
#include "common/CodeTables.h"
#include "common/widgets/CodeFillers.h"
#include "common/widgets/RoomFillers.h"
#include "core/Utils.h"
#include "framework/FormHelpers.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"
#include "shell/MessageBoxes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace {

// kYes is passed as the first code item when gift-certificate kinds are loaded from K0006.
const QString kYes = QStringLiteral("Y");
const QString kAmountFormat = QStringLiteral("#,##0");
// Classes of gift certificates (K0006 ITEM2).
const QString kOtherTiket = QStringLiteral("N");
// The two class values are the item data of cboTiketGubun; cboTiketGubunChange and
// cboTiketKindChange compare the current value with kOtherTiket.
const QString kOwnTiket = QStringLiteral("Y");
const QString kTiketDeleteQuestion = QStringLiteral("선택하신 상품권을 삭제하시겠습니까?");
const QString kSunbulNoInvalid = QStringLiteral("선불카드 번호가 올바르지 않습니다. 확인바랍니다");

// A prepaid card's payment number: sixteen digits, nothing else.
bool isSunbulCardNo(const QString &number)
{
    // The test needs exactly sixteen characters, each one from '0' to '9'. For example, a
    // sixteen-digit number passes, while the same digits with dashes, or fifteen digits, fail.
    if (number.size() != 16)
        return false;
    for (const QChar c : number) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

TNumEdit *makeAmountEdit(QWidget *parent, const QString &name)
{
    auto edit = Named(new TNumEdit(parent), name);
    edit->setAllowNegative(false);
    // Amount edits accept 0 up to the largest qint64 and never accept a negative value.
    edit->setRange(0, std::numeric_limits<qint64>::max());
    return edit;
}

TNumEdit *makeCountEdit(QWidget *parent, const QString &name, qint64 maximum)
{
    // Count edits are capped at the given maximum and shown as plain integers.
    auto edit = Named(new TNumEdit(parent), name);
    edit->setAllowNegative(false);
    edit->setRange(0, maximum);
    edit->setDisplayFormat(QStringLiteral("0"));
    return edit;
}

TNumLabel *makeAmountLabel(QWidget *parent, const QString &name)
{
    auto label = Named(new TNumLabel(parent), name);
    label->setDisplayFormat(QStringLiteral("0,"));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumSize(90, 21);
    return label;
}

QLineEdit *makeSelector(QWidget *parent, const QString &name, const QString &text)
{
    auto edit = MakeEdit(parent, name, 0, true);
    edit->setText(text);
    // Reached by Tab or chosen by a click (on release, TfamHZF000::edtAccClick): a press alone
    // does not choose a tender.
    edit->setFocusPolicy(Qt::TabFocus);
    // The pointing cursor and the fixed colour mark the selector as something to click;
    // kSelectorIdle is the colour it returns to when it is not chosen.
    edit->setCursor(Qt::PointingHandCursor);
    edit->setMinimumWidth(90);
    SetFieldColor(edit, TfamHZF000::kSelectorIdle);
    return edit;
}

QFrame *makeDetailPanel(QWidget *parent, const QString &name)
{
    auto panel = Named(new QFrame(parent), name);
    panel->setFrameShape(QFrame::StyledPanel);
    return panel;
}

QLabel *panelCaption(QWidget *parent, const QString &text)
{
    auto label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

TRealGrid *makeGrid(QWidget *parent, const QString &name)
{
    // The grids are read-only: rows come only from the Enter steps, and row markers serve as the
    // delete or cancel targets. With title clicks not sorting, the row indexes passed to the
    // marker handlers stay in the order the rows were added.
    auto g = Named(new TRealGrid(parent), name);
    g->setReadOnly(true);
    g->setFooterVisible(true);
    g->setRowMarkerVisible(true);
    g->setColors(TRealColors::golf());
    g->setSortOnTitleClick(false);
    g->setMinimumHeight(110);
    return g;
}

} // namespace

// --- Construction

TfamHZF000::TfamHZF000(QWidget *parent)
    : TfrmZZF000(QStringLiteral("famIpgum"), parent),
      panInfo(Named(new QFrame(this), QStringLiteral("panInfo"))),
      wnlPayTotAmt(makeAmountLabel(panInfo, QStringLiteral("wnlPayTotAmt"))),
      wnlRsvAmt(makeAmountLabel(panInfo, QStringLiteral("wnlRsvAmt"))),
      wnlPayIpgumAmt(makeAmountLabel(panInfo, QStringLiteral("wnlPayIpgumAmt"))),
      wnlPayNoAmt(makeAmountLabel(panInfo, QStringLiteral("wnlPayNoAmt"))),
      panBody(Named(new QFrame(this), QStringLiteral("panBody"))),
      edtCash(makeSelector(panBody, QStringLiteral("edtCash"), QStringLiteral("현금"))),
      sbtCash(MakeSpeedButton(panBody, QStringLiteral("sbtCash"), QStringLiteral("…"),
                              QStringLiteral("현금"))),
      wnlCashAmt(makeAmountLabel(panBody, QStringLiteral("wnlCashAmt"))),
      edtCard(makeSelector(panBody, QStringLiteral("edtCard"), QStringLiteral("신용카드"))),
      sbtCard(MakeSpeedButton(panBody, QStringLiteral("sbtCard"), QStringLiteral("…"),
                              QStringLiteral("신용카드"))),
      wnlCardAmt(makeAmountLabel(panBody, QStringLiteral("wnlCardAmt"))),
      edtEasyCheck(
          makeSelector(panBody, QStringLiteral("edtEasyCheck"), QStringLiteral("이지체크"))),
      sbtEasyCheck(MakeSpeedButton(panBody, QStringLiteral("sbtEasyCheck"), QStringLiteral("…"),
                                   QStringLiteral("이지체크"))),
      wnlEasyCheckAmt(makeAmountLabel(panBody, QStringLiteral("wnlEasyCheckAmt"))),
      edtRoom(makeSelector(panBody, QStringLiteral("edtRoom"), QStringLiteral("객실후불"))),
      sbtRoom(MakeSpeedButton(panBody, QStringLiteral("sbtRoom"), QStringLiteral("…"),
                              QStringLiteral("객실후불"))),
      wnlRoomAmt(makeAmountLabel(panBody, QStringLiteral("wnlRoomAmt"))),
      edtEvent(makeSelector(panBody, QStringLiteral("edtEvent"), QStringLiteral("단체후불"))),
      sbtEvent(MakeSpeedButton(panBody, QStringLiteral("sbtEvent"), QStringLiteral("…"),
                               QStringLiteral("단체후불"))),
      wnlEventAmt(makeAmountLabel(panBody, QStringLiteral("wnlEventAmt"))),
      edtTiket(makeSelector(panBody, QStringLiteral("edtTiket"), QStringLiteral("상품권"))),
      sbtTiket(MakeSpeedButton(panBody, QStringLiteral("sbtTiket"), QStringLiteral("…"),
                               QStringLiteral("상품권"))),
      wnlTiketAmt(makeAmountLabel(panBody, QStringLiteral("wnlTiketAmt"))),
      edtCredit(makeSelector(panBody, QStringLiteral("edtCredit"), QStringLiteral("외상"))),
      sbtCredit(MakeSpeedButton(panBody, QStringLiteral("sbtCredit"), QStringLiteral("…"),
                                QStringLiteral("외상"))),
      wnlCreditAmt(makeAmountLabel(panBody, QStringLiteral("wnlCreditAmt"))),
      stkDetail(Named(new QStackedWidget(panBody), QStringLiteral("stkDetail"))),
      panCashDetail(makeDetailPanel(stkDetail, QStringLiteral("panCashDetail"))),
      wneCashAmt(makeAmountEdit(panCashDetail, QStringLiteral("wneCashAmt"))),
      gbxSunbulCard(Named(new QGroupBox(QStringLiteral("[선불카드]"), panCashDetail),
                          QStringLiteral("gbxSunbulCard"))),
      chkSunbulCardNo(Named(new QCheckBox(QStringLiteral("선불카드 결제번호 입력"), gbxSunbulCard),
                            QStringLiteral("chkSunbulCardNo"))),
      edtSunbulCardNo(MakeEdit(gbxSunbulCard, QStringLiteral("edtSunbulCardNo"), 16)),
      wneSunbulAmt(makeAmountEdit(gbxSunbulCard, QStringLiteral("wneSunbulAmt"))),
      wneSunbulCashAmt(makeAmountEdit(gbxSunbulCard, QStringLiteral("wneSunbulCashAmt"))),
      panCardDetail(makeDetailPanel(stkDetail, QStringLiteral("panCardDetail"))),
      wneCardAmt(makeAmountEdit(panCardDetail, QStringLiteral("wneCardAmt"))),
      edtCardNo(MakeEdit(panCardDetail, QStringLiteral("edtCardNo"), 40)),
      wmeCardValidThru(Named(new TMaskEdit(QStringLiteral("99-99;0; "), panCardDetail),
                             QStringLiteral("wmeCardValidThru"))),
      wneCardHalbuMonth(makeCountEdit(panCardDetail, QStringLiteral("wneCardHalbuMonth"), 99)),
      rgrCard(makeGrid(panCardDetail, QStringLiteral("rgrCard"))),
      panEasyCheckDetail(makeDetailPanel(stkDetail, QStringLiteral("panEasyCheckDetail"))),
      wneEasyCheckAmt(makeAmountEdit(panEasyCheckDetail, QStringLiteral("wneEasyCheckAmt"))),
      lblEasyCheckCardNo(MakeCaption(panEasyCheckDetail, QStringLiteral("카드번호"),
                                     QStringLiteral("lblEasyCheckCardNo"))),
      edtEasyCheckCardNo(MakeEdit(panEasyCheckDetail, QStringLiteral("edtEasyCheckCardNo"), 6)),
      lblEasyCheckValidThru(MakeCaption(panEasyCheckDetail, QStringLiteral("유효기간"),
                                        QStringLiteral("lblEasyCheckValidThru"))),
      mdtEasyCheckValidThru(Named(new TMaskEdit(QStringLiteral("99-99;0; "), panEasyCheckDetail),
                                  QStringLiteral("mdtEasyCheckValidThru"))),
      wneEasyCheckHalbuMonth(
          makeCountEdit(panEasyCheckDetail, QStringLiteral("wneEasyCheckHalbuMonth"), 99)),
      lblEasyCheckAgreeNo(MakeCaption(panEasyCheckDetail, QStringLiteral("승인번호"),
                                      QStringLiteral("lblEasyCheckAgreeNo"))),
      edtEasyCheckAgreeNo(MakeEdit(panEasyCheckDetail, QStringLiteral("edtEasyCheckAgreeNo"), 8)),
      wlbEasyCheckCardCompanyName(
          MakeValueLabel(panEasyCheckDetail, QStringLiteral("wlbEasyCheckCardCompanyName"), 100)),
      wlbEasyCheckJoinNo(
          MakeValueLabel(panEasyCheckDetail, QStringLiteral("wlbEasyCheckJoinNo"), 100)),
      rgrEasyCheck(makeGrid(panEasyCheckDetail, QStringLiteral("rgrEasyCheck"))),
      panRoomDetail(makeDetailPanel(stkDetail, QStringLiteral("panRoomDetail"))),
      wneRoomAmt(makeAmountEdit(panRoomDetail, QStringLiteral("wneRoomAmt"))),
      cboHotelGubun(Named(new TCodeCombo(panRoomDetail), QStringLiteral("cboHotelGubun"))),
      cboDongGubun(Named(new TCodeCombo(panRoomDetail), QStringLiteral("cboDongGubun"))),
      edtRoomNo(MakeEdit(panRoomDetail, QStringLiteral("edtRoomNo"), 10)),
      wlbRoomRsvNo(MakeValueLabel(panRoomDetail, QStringLiteral("wlbRoomRsvNo"), 100)),
      wlbRoomMemberNo(MakeValueLabel(panRoomDetail, QStringLiteral("wlbRoomMemberNo"), 100)),
      wlbRoomMemberName(MakeValueLabel(panRoomDetail, QStringLiteral("wlbRoomMemberName"), 100)),
      wlbRoomGuestName(MakeValueLabel(panRoomDetail, QStringLiteral("wlbRoomGuestName"), 100)),
      wlbRoomCheckinDate(MakeValueLabel(panRoomDetail, QStringLiteral("wlbRoomCheckinDate"), 100)),
      wlbRoomCheckoutDate(
          MakeValueLabel(panRoomDetail, QStringLiteral("wlbRoomCheckoutDate"), 100)),
      wlbRoomMobileTel(MakeValueLabel(panRoomDetail, QStringLiteral("wlbRoomMobileTel"), 100)),
      panEventDetail(makeDetailPanel(stkDetail, QStringLiteral("panEventDetail"))),
      wneEventAmt(makeAmountEdit(panEventDetail, QStringLiteral("wneEventAmt"))),
      panTiketDetail(makeDetailPanel(stkDetail, QStringLiteral("panTiketDetail"))),
      cboTiketGubun(Named(new TCodeCombo(panTiketDetail), QStringLiteral("cboTiketGubun"))),
      cboTiketKind(Named(new TCodeCombo(panTiketDetail), QStringLiteral("cboTiketKind"))),
      edtTiketNo(MakeEdit(panTiketDetail, QStringLiteral("edtTiketNo"), 10)),
      wnlTiketPubAmt(makeAmountLabel(panTiketDetail, QStringLiteral("wnlTiketPubAmt"))),
      wnlTiketRestAmt(makeAmountLabel(panTiketDetail, QStringLiteral("wnlTiketRestAmt"))),
      wneTiketUseAmt(makeAmountEdit(panTiketDetail, QStringLiteral("wneTiketUseAmt"))),
      wneTiketCount(makeCountEdit(panTiketDetail, QStringLiteral("wneTiketCount"), 99)),
      rgrTiket(makeGrid(panTiketDetail, QStringLiteral("rgrTiket"))),
      panCreditDetail(makeDetailPanel(stkDetail, QStringLiteral("panCreditDetail"))),
      wneCreditAmt(makeAmountEdit(panCreditDetail, QStringLiteral("wneCreditAmt"))),
      edtCreditRemark(MakeEdit(panCreditDetail, QStringLiteral("edtCreditRemark"), 100))
{
    // m_rows is indexed by Tender. Each entry holds the selector, the button, the amount label,
    // the detail panel, and the first input, which gets focus when the tender is chosen.
    m_rows[Cash] = {edtCash, sbtCash, wnlCashAmt, panCashDetail, wneCashAmt};
    m_rows[Card] = {edtCard, sbtCard, wnlCardAmt, panCardDetail, wneCardAmt};
    m_rows[EasyCheck] = {edtEasyCheck, sbtEasyCheck, wnlEasyCheckAmt, panEasyCheckDetail,
                         wneEasyCheckAmt};
    m_rows[Room] = {edtRoom, sbtRoom, wnlRoomAmt, panRoomDetail, wneRoomAmt};
    m_rows[Event] = {edtEvent, sbtEvent, wnlEventAmt, panEventDetail, wneEventAmt};
    // The Tiket entry's first input is the class combo, not an amount edit, because certificates
    // reach their amount through the grid.
    m_rows[Tiket] = {edtTiket, sbtTiket, wnlTiketAmt, panTiketDetail, cboTiketGubun};
    m_rows[Credit] = {edtCredit, sbtCredit, wnlCreditAmt, panCreditDetail, wneCreditAmt};

    // The usage count starts at 1, the same value resetTiketInputs restores.
    wneTiketCount->setValue(1);
    cboTiketGubun->addItem(QStringLiteral("타사상품권"), kOtherTiket);
    cboTiketGubun->addItem(QStringLiteral("자사상품권"), kOwnTiket);
    // The number and the use amount stay read-only until a class is chosen; cboTiketGubunChange
    // then sets them for that class.
    edtTiketNo->setReadOnly(true);
    wneTiketUseAmt->setReadOnly(true);

    // buildLayout and connectHandlers read m_rows, so they come after it is filled. recalcIpgum
    // then sets the received and unpaid labels from the starting amounts and emits totalsChanged
    // once.
    buildLayout();
    buildGrids();
    connectHandlers();
    recalcIpgum();
}

TfamHZF000::~TfamHZF000() = default;

void TfamHZF000::buildLayout()
{
    // The totals strip sits on top, and the body takes all the remaining height.
    auto main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(panInfo);
    main->addWidget(panBody, 1);

    auto info = new QHBoxLayout(panInfo);
    const QList<QPair<QString, TNumLabel *>> totals{{QStringLiteral("결제총액"), wnlPayTotAmt},
                                                    {QStringLiteral("예약금"), wnlRsvAmt},
                                                    {QStringLiteral("총입금액"), wnlPayIpgumAmt},
                                                    {QStringLiteral("미입금액"), wnlPayNoAmt}};
    // Each total is shown as a caption followed by its stretching value label.
    for (const auto &[caption, label] : totals) {
        info->addWidget(MakeCaption(panInfo, caption));
        info->addWidget(label, 1);
    }

    auto body = new QHBoxLayout(panBody);
    auto rows = new QGridLayout;
    // Grid row t holds tender t, and the stretch after the last row keeps the rows at the top.
    for (int t = 0; t < TenderCount; ++t) {
        rows->addWidget(m_rows[t].selector, t, 0);
        rows->addWidget(m_rows[t].button, t, 1);
        rows->addWidget(m_rows[t].amount, t, 2);
    }
    rows->setRowStretch(TenderCount, 1);
    body->addLayout(rows);
    body->addWidget(stkDetail, 1);
    // The stack pages are added in tender order, the same order as m_rows.
    for (int t = 0; t < TenderCount; ++t)
        stkDetail->addWidget(m_rows[t].panel);

    // Cash and prepaid card.
    {
        auto l = new QGridLayout(panCashDetail);
        l->addWidget(panelCaption(panCashDetail, QStringLiteral("현금")), 0, 0, 1, 2);
        l->addWidget(MakeCaption(panCashDetail, QStringLiteral("현금")), 1, 0);
        l->addWidget(wneCashAmt, 1, 1);
        // The prepaid-card box lives inside the cash panel; moveSelector shows or hides it.
        auto g = new QGridLayout(gbxSunbulCard);
        g->addWidget(chkSunbulCardNo, 0, 0, 1, 2);
        g->addWidget(MakeCaption(gbxSunbulCard, QStringLiteral("결제번호")), 1, 0);
        g->addWidget(edtSunbulCardNo, 1, 1);
        g->addWidget(MakeCaption(gbxSunbulCard, QStringLiteral("선불카드금액")), 2, 0);
        g->addWidget(wneSunbulAmt, 2, 1);
        g->addWidget(MakeCaption(gbxSunbulCard, QStringLiteral("현금금액")), 3, 0);
        g->addWidget(wneSunbulCashAmt, 3, 1);
        l->addWidget(gbxSunbulCard, 2, 0, 1, 2);
        l->setRowStretch(3, 1);
    }
    // Credit card.
    {
        auto l = new QGridLayout(panCardDetail);
        l->addWidget(panelCaption(panCardDetail, QStringLiteral("신용카드")), 0, 0, 1, 4);
        l->addWidget(MakeCaption(panCardDetail, QStringLiteral("결제금액")), 1, 0);
        l->addWidget(wneCardAmt, 1, 1);
        l->addWidget(MakeCaption(panCardDetail, QStringLiteral("카드번호")), 1, 2);
        l->addWidget(edtCardNo, 1, 3);
        l->addWidget(MakeCaption(panCardDetail, QStringLiteral("유효기간")), 2, 0);
        l->addWidget(wmeCardValidThru, 2, 1);
        l->addWidget(MakeCaption(panCardDetail, QStringLiteral("할부기간")), 2, 2);
        l->addWidget(wneCardHalbuMonth, 2, 3);
        l->addWidget(rgrCard, 3, 0, 1, 4);
        l->setRowStretch(3, 1);
    }
    // Card approved elsewhere.
    {
        auto l = new QGridLayout(panEasyCheckDetail);
        l->addWidget(panelCaption(panEasyCheckDetail, QStringLiteral("이지체크")), 0, 0, 1, 4);
        l->addWidget(MakeCaption(panEasyCheckDetail, QStringLiteral("결제금액")), 1, 0);
        l->addWidget(wneEasyCheckAmt, 1, 1);
        l->addWidget(lblEasyCheckCardNo, 1, 2);
        l->addWidget(edtEasyCheckCardNo, 1, 3);
        l->addWidget(lblEasyCheckValidThru, 2, 0);
        l->addWidget(mdtEasyCheckValidThru, 2, 1);
        l->addWidget(MakeCaption(panEasyCheckDetail, QStringLiteral("할부기간")), 2, 2);
        l->addWidget(wneEasyCheckHalbuMonth, 2, 3);
        l->addWidget(lblEasyCheckAgreeNo, 3, 0);
        l->addWidget(edtEasyCheckAgreeNo, 3, 1);
        l->addWidget(MakeCaption(panEasyCheckDetail, QStringLiteral("카드사")), 4, 0);
        l->addWidget(wlbEasyCheckCardCompanyName, 4, 1);
        l->addWidget(MakeCaption(panEasyCheckDetail, QStringLiteral("가맹번호")), 4, 2);
        l->addWidget(wlbEasyCheckJoinNo, 4, 3);
        l->addWidget(rgrEasyCheck, 5, 0, 1, 4);
        l->setRowStretch(5, 1);
    }
    // Hotel room post-pay.
    {
        auto l = new QGridLayout(panRoomDetail);
        l->addWidget(panelCaption(panRoomDetail, QStringLiteral("객실후불")), 0, 0, 1, 4);
        l->addWidget(MakeCaption(panRoomDetail, QStringLiteral("결제금액")), 1, 0);
        l->addWidget(wneRoomAmt, 1, 1);
        l->addWidget(MakeCaption(panRoomDetail, QStringLiteral("호텔")), 2, 0);
        l->addWidget(cboHotelGubun, 2, 1);
        l->addWidget(MakeCaption(panRoomDetail, QStringLiteral("동")), 2, 2);
        l->addWidget(cboDongGubun, 2, 3);
        l->addWidget(MakeCaption(panRoomDetail, QStringLiteral("객실번호")), 3, 0);
        l->addWidget(edtRoomNo, 3, 1);
        const QList<QPair<QString, QLabel *>> shown{
            {QStringLiteral("예약번호"), wlbRoomRsvNo},
            {QStringLiteral("회원번호"), wlbRoomMemberNo},
            {QStringLiteral("회원명"), wlbRoomMemberName},
            {QStringLiteral("투숙객"), wlbRoomGuestName},
            {QStringLiteral("입실일자"), wlbRoomCheckinDate},
            {QStringLiteral("퇴실일자"), wlbRoomCheckoutDate},
            {QStringLiteral("휴대전화"), wlbRoomMobileTel}};
        // The seven room values are placed two to a row: value i goes to row 4 + i/2, caption
        // column (i%2)*2. For example, i = 5 gives row 6, column 2, and the last value, i = 6,
        // gives row 7, column 0, so the stretch goes on row 8.
        int i = 0;
        for (const auto &[caption, label] : shown) {
            const int row = 4 + i / 2;
            const int col = (i % 2) * 2;
            l->addWidget(MakeCaption(panRoomDetail, caption), row, col);
            l->addWidget(label, row, col + 1);
            ++i;
        }
        l->setRowStretch(8, 1);
    }
    // Group post-pay.
    {
        auto l = new QGridLayout(panEventDetail);
        l->addWidget(panelCaption(panEventDetail, QStringLiteral("단체후불")), 0, 0, 1, 2);
        l->addWidget(MakeCaption(panEventDetail, QStringLiteral("결제금액")), 1, 0);
        l->addWidget(wneEventAmt, 1, 1);
        l->setRowStretch(2, 1);
    }
    // Gift certificate.
    {
        auto l = new QGridLayout(panTiketDetail);
        l->addWidget(panelCaption(panTiketDetail, QStringLiteral("상품권")), 0, 0, 1, 4);
        l->addWidget(MakeCaption(panTiketDetail, QStringLiteral("구분")), 1, 0);
        l->addWidget(cboTiketGubun, 1, 1);
        l->addWidget(MakeCaption(panTiketDetail, QStringLiteral("종류")), 1, 2);
        l->addWidget(cboTiketKind, 1, 3);
        l->addWidget(MakeCaption(panTiketDetail, QStringLiteral("상품권번호")), 2, 0);
        l->addWidget(edtTiketNo, 2, 1);
        l->addWidget(MakeCaption(panTiketDetail, QStringLiteral("발행금액")), 2, 2);
        l->addWidget(wnlTiketPubAmt, 2, 3);
        l->addWidget(MakeCaption(panTiketDetail, QStringLiteral("사용금액")), 3, 0);
        l->addWidget(wneTiketUseAmt, 3, 1);
        l->addWidget(MakeCaption(panTiketDetail, QStringLiteral("잔여금액")), 3, 2);
        l->addWidget(wnlTiketRestAmt, 3, 3);
        l->addWidget(MakeCaption(panTiketDetail, QStringLiteral("사용매수")), 4, 0);
        l->addWidget(wneTiketCount, 4, 1);
        l->addWidget(rgrTiket, 5, 0, 1, 4);
        l->setRowStretch(5, 1);
    }
    // Credit.
    {
        auto l = new QGridLayout(panCreditDetail);
        l->addWidget(panelCaption(panCreditDetail, QStringLiteral("외상")), 0, 0, 1, 2);
        l->addWidget(MakeCaption(panCreditDetail, QStringLiteral("결제금액")), 1, 0);
        l->addWidget(wneCreditAmt, 1, 1);
        l->addWidget(MakeCaption(panCreditDetail, QStringLiteral("비고")), 2, 0);
        l->addWidget(edtCreditRemark, 2, 1);
        l->setRowStretch(3, 1);
    }
}

void TfamHZF000::buildGrids()
{
    // Both card grids get the same columns, so colSaleAmt and the other column constants index
    // either grid. The SALE_AMT footer sum is what feeds each grid's amount label.
    for (TRealGrid *g : {rgrCard, rgrEasyCheck}) {
        g->setColumns({
            TRealColumn(QStringLiteral("CARD_NO"), QStringLiteral("카드번호"), 130),
            TRealColumn(QStringLiteral("CARD_COMPANY_NAME"), QStringLiteral("카드사명"), 90),
            TRealColumn(QStringLiteral("VALID_THRU"), QStringLiteral("유효 기간"), 60).center(),
            TRealColumn(QStringLiteral("HALBU_MONTH"), QStringLiteral("할부기간"), 60).right(),
            TRealColumn(QStringLiteral("SALE_AMT"), QStringLiteral("결제금액"), 90)
                .right()
                .numberFormat(kAmountFormat)
                .sumFooter(kAmountFormat),
            TRealColumn(QStringLiteral("AGREE_NO"), QStringLiteral("승인번호"), 80),
            TRealColumn(QStringLiteral("SALE_YN"), QStringLiteral("판매구분"), 60).center(),
            TRealColumn(QStringLiteral("AGREE_YN"), QStringLiteral("승인구분"), 60).center(),
            TRealColumn(QStringLiteral("ORG_AGREE_NO"), QStringLiteral("원승인번호"), 80),
            TRealColumn(QStringLiteral("CARD_COMPANY_CODE"), QStringLiteral("카드사(매입사)코드"),
                        80),
            TRealColumn(QStringLiteral("ISSUE_COMPANY_CODE"), QStringLiteral("발급사코드"), 70),
            TRealColumn(QStringLiteral("ISSUE_COMPANY_NAME"), QStringLiteral("발급사명"), 90),
            TRealColumn(QStringLiteral("CARD_JOIN_NO"), QStringLiteral("가맹번호"), 90),
            TRealColumn(QStringLiteral("AGREE_DATE"), QStringLiteral("카드승인일자"), 80),
            TRealColumn(QStringLiteral("NORMAL_AGREE_YN"), QStringLiteral("카드승인여부"), 70),
            TRealColumn(QStringLiteral("TRACK_TWO"), QStringLiteral("트랙2"), 80),
        });
    }
    // In the certificate grid, only USE_AMT has a sum footer; it becomes the Tiket amount.
    rgrTiket->setColumns({
        TRealColumn(QStringLiteral("TIKET_KIND_NAME"), QStringLiteral("상품권종류"), 140),
        TRealColumn(QStringLiteral("TIKET_NO"), QStringLiteral("상품권번호"), 100),
        TRealColumn(QStringLiteral("PUB_AMT"), QStringLiteral("발행금액"), 80)
            .right()
            .numberFormat(kAmountFormat),
        TRealColumn(QStringLiteral("REST_AMT"), QStringLiteral("잔여금액"), 80)
            .right()
            .numberFormat(kAmountFormat),
        TRealColumn(QStringLiteral("USE_AMT"), QStringLiteral("사용금액"), 80)
            .right()
            .numberFormat(kAmountFormat)
            .sumFooter(kAmountFormat),
    });
}

void TfamHZF000::connectHandlers()
{
    for (int t = 0; t < TenderCount; ++t) {
        // The selector's mouse releases are caught in eventFilter, which turns them into a choice.
        QLineEdit *sel = m_rows[t].selector;
        sel->installEventFilter(this);
        QToolButton *button = m_rows[t].button;
        connectClick(button, [this, button] { sbtAccClick(button); });
        // Any change of a row's amount label re-sums the received total.
        connect(m_rows[t].amount, &TNumLabel::valueChanged, this, [this] { recalcIpgum(); });
    }
    // A change of the received total, the grand total or the deposit recomputes the unpaid amount.
    connect(wnlPayIpgumAmt, &TNumLabel::valueChanged, this, [this] { recalcPayNo(); });
    connect(wnlPayTotAmt, &TNumLabel::valueChanged, this, [this] { recalcPayNo(); });
    connect(wnlRsvAmt, &TNumLabel::valueChanged, this, [this] { recalcPayNo(); });

    // Amounts typed straight into their labels.
    for (auto [edit, label] :
         {std::pair{wneCashAmt, wnlCashAmt}, std::pair{wneRoomAmt, wnlRoomAmt},
          std::pair{wneEventAmt, wnlEventAmt}, std::pair{wneCreditAmt, wnlCreditAmt}}) {
        connect(edit, &TNumEdit::valueChanged, label, [label](qint64 v) { label->setValue(v); });
    }
    // Grid tenders: the footer sum of the amount column.
    connect(rgrCard, &TRealGrid::afterCalcFooters, this,
            [this] { wnlCardAmt->setValue(rgrCard->footerAmount(colSaleAmt).value_or(0)); });
    connect(rgrEasyCheck, &TRealGrid::afterCalcFooters, this, [this] {
        wnlEasyCheckAmt->setValue(rgrEasyCheck->footerAmount(colSaleAmt).value_or(0));
    });
    connect(rgrTiket, &TRealGrid::afterCalcFooters, this,
            [this] { wnlTiketAmt->setValue(rgrTiket->footerAmount(colTiketUseAmt).value_or(0)); });

    // Row-marker clicks run through RunHandler, like the other handlers, so an Abort inside them
    // ends only that handler.
    connect(rgrCard, &TRealGrid::rowMarkerClicked, this,
            [this](int row) { RunHandler([&] { rgrCardRowMarkerClick(row); }); });
    connect(rgrEasyCheck, &TRealGrid::rowMarkerClicked, this,
            [this](int row) { RunHandler([&] { rgrEasyCheckRowMarkerClick(row); }); });
    connect(rgrTiket, &TRealGrid::rowMarkerClicked, this,
            [this](int row) { RunHandler([&] { rgrTiketRowMarkerClick(row); }); });

    connect(chkSunbulCardNo, &QCheckBox::toggled, this,
            [this](bool on) { RunHandler([&] { chkSunbulCardNoClick(on); }); });
    connect(wneSunbulAmt, &TNumEdit::valueChanged, this,
            [this] { RunHandler([&] { wneSunbulAmtChange(); }); });
    connect(wneSunbulCashAmt, &TNumEdit::valueChanged, this,
            [this] { RunHandler([&] { wneSunbulCashAmtChange(); }); });

    // Changing the hotel refills the building combo from that hotel and picks the first building
    // when there is one.
    connect(cboHotelGubun, &TCodeCombo::valueChanged, this, [this](const QString &hotel) {
        RunHandler([&] {
            FillBuildingCombo(hotel, cboDongGubun);
            if (cboDongGubun->count() > 0)
                cboDongGubun->setCurrentIndex(0);
        });
    });
    connect(cboTiketGubun, &TCodeCombo::valueChanged, this,
            [this] { RunHandler([&] { cboTiketGubunChange(); }); });
    connect(cboTiketKind, &TCodeCombo::valueChanged, this,
            [this] { RunHandler([&] { cboTiketKindChange(); }); });

    // What Enter does in each input of the detail panels.
    auto focus = [](QWidget *next) { return [next] { next->setFocus(); }; };
    // Each detail-panel input maps to its Enter step. An input with no entry here falls back to
    // the base edtKeyDown in edtKeyDown.
    m_enterChain = {
        {wneCardAmt, [this] { wneCardAmtEnter(); }},
        {edtCardNo, [this] { edtCardNoEnter(); }},
        {wmeCardValidThru, [this] { wmeCardValidThruEnter(); }},
        {wneCardHalbuMonth, [this] { wneCardHalbuMonthEnter(); }},
        {wneEasyCheckAmt, [this] { wneEasyCheckAmtEnter(); }},
        {edtEasyCheckCardNo, [this] { edtEasyCheckCardNoEnter(); }},
        {mdtEasyCheckValidThru, [this] { mdtEasyCheckValidThruEnter(); }},
        {wneEasyCheckHalbuMonth,
         [this] {
             // The instalment months are kept in m_easyCheck before focus moves on to the approval
             // number.
             m_easyCheck.HalbuMonth = int(wneEasyCheckHalbuMonth->value());
             edtEasyCheckAgreeNo->setFocus();
         }},
        {edtEasyCheckAgreeNo, [this] { edtEasyCheckAgreeNoEnter(); }},
        {wneRoomAmt, focus(cboHotelGubun)},
        {cboHotelGubun, focus(cboDongGubun)},
        {cboDongGubun, focus(edtRoomNo)},
        {edtRoomNo, [this] { edtRoomNoEnter(); }},
        {wneEventAmt, [] {}},   // the one input of its panel
        {cboTiketGubun, focus(cboTiketKind)},
        {cboTiketKind,
         [this] {
             // Enter on the kind reloads the kind's values even when the selection did not change,
             // then moves to the number.
             cboTiketKindChange();
             edtTiketNo->setFocus();
         }},
        {edtTiketNo, focus(wneTiketUseAmt)},
        {wneTiketUseAmt, focus(wneTiketCount)},
        {wneTiketCount, [this] { wneTiketCountEnter(); }},
        {wneCreditAmt, focus(edtCreditRemark)},
        {edtCreditRemark, focus(wneCreditAmt)},
        {edtSunbulCardNo, focus(wneSunbulAmt)},
    };
}

// --- Host values and totals

QString TfamHZF000::billNo() const
{
    // The card bill number is derived from the locker number, sequence and bill suffix given by
    // the host.
    return CardBillNo(m_lockerNo, m_lockerSeq, m_billSuffix);
}

void TfamHZF000::setPayTotAmt(qint64 amount)
{
    // The unpaid amount is recomputed at once, so a host reading payNoAmt right after the setter
    // gets the new value.
    wnlPayTotAmt->setValue(amount);
    recalcPayNo();
}

void TfamHZF000::setRsvAmt(qint64 amount)
{
    wnlRsvAmt->setValue(amount);
    recalcPayNo();
}

qint64 TfamHZF000::payNoAmt() const
{
    return wnlPayNoAmt->value();
}

qint64 TfamHZF000::payIpgumAmt() const
{
    return wnlPayIpgumAmt->value();
}

qint64 TfamHZF000::tenderAmount(Tender tender) const
{
    // A tender outside the range gives 0 here and nullptr in the accessors below.
    return tender >= 0 && tender < TenderCount ? m_rows[tender].amount->value() : 0;
}

TNumLabel *TfamHZF000::amountLabel(Tender tender) const
{
    return tender >= 0 && tender < TenderCount ? m_rows[tender].amount : nullptr;
}

QLineEdit *TfamHZF000::selector(Tender tender) const
{
    return tender >= 0 && tender < TenderCount ? m_rows[tender].selector : nullptr;
}

QToolButton *TfamHZF000::speedButton(Tender tender) const
{
    return tender >= 0 && tender < TenderCount ? m_rows[tender].button : nullptr;
}

QWidget *TfamHZF000::detailPanel(Tender tender) const
{
    return tender >= 0 && tender < TenderCount ? m_rows[tender].panel : nullptr;
}

QWidget *TfamHZF000::firstInput(Tender tender) const
{
    return tender >= 0 && tender < TenderCount ? m_rows[tender].first : nullptr;
}

void TfamHZF000::recalcIpgum()
{
    // Every row is summed, including hidden tenders, whose amounts setTenderOffered sets to 0 when
    // it hides them.
    qint64 sum = 0;
    for (const TenderRow &row : m_rows)
        sum += row.amount->value();
    wnlPayIpgumAmt->setValue(sum);
    recalcPayNo();
}

void TfamHZF000::recalcPayNo()
{
    // Example: a total of 100,000, a deposit of 20,000 and 70,000 received leave 10,000 unpaid.
    // Overpaying gives a negative value.
    wnlPayNoAmt->setValue(wnlPayTotAmt->value() - wnlRsvAmt->value() - wnlPayIpgumAmt->value());
    emit totalsChanged(wnlPayNoAmt->value());
}

// --- Selectors

int TfamHZF000::tenderOfSelector(const QWidget *w) const
{
    // The search compares pointers, and −1 means the widget is not a selector.
    for (int t = 0; t < TenderCount; ++t) {
        if (m_rows[t].selector == w)
            return t;
    }
    return -1;
}

int TfamHZF000::tenderOfField(const QWidget *field) const
{
    for (int t = 0; t < TenderCount; ++t) {
        // A field belongs to the tender whose panel contains it; −1 means it is in no panel.
        if (m_rows[t].panel->isAncestorOf(field))
            return t;
    }
    return -1;
}

void TfamHZF000::setTenderOffered(Tender tender, bool offered)
{
    // Cash, and any tender outside the range, cannot be changed here, so Cash stays available.
    if (tender <= Cash || tender >= TenderCount)
        return;
    m_offered[tender] = offered;
    const TenderRow &row = m_rows[tender];
    for (QWidget *w : {static_cast<QWidget *>(row.selector), static_cast<QWidget *>(row.button),
                       static_cast<QWidget *>(row.amount)}) {
        // Hidden tenders are also disabled, so neither Tab nor the button can reach them.
        w->setVisible(offered);
        w->setEnabled(offered);
    }
    if (offered)
        return;
    // The panel's own typed amount is set to 0, which the mirroring connection carries to the
    // label.
    for (TNumEdit *edit : {wneRoomAmt, wneEventAmt, wneCreditAmt}) {
        if (row.panel->isAncestorOf(edit))
            edit->setValue(0);
    }
    if (tender == Tiket)
        rgrTiket->clearRows();
    // The label is also set to 0 directly, which covers the grid-fed tenders.
    row.amount->setValue(0);
    // If the hidden tender's panel was showing, the cash panel takes its place.
    if (stkDetail->currentWidget() == row.panel)
        stkDetail->setCurrentWidget(panCashDetail);
}

bool TfamHZF000::tenderOffered(Tender tender) const
{
    return tender >= 0 && tender < TenderCount && m_offered[tender];
}

void TfamHZF000::setTenderGuard(Tender tender, std::function<bool()> guard)
{
    // Guards cannot be set on Cash or out-of-range tenders. Setting a guard clears any earlier
    // consent, so the new guard is asked at the next choice.
    if (tender <= Cash || tender >= TenderCount)
        return;
    m_guards[tender] = std::move(guard);
    m_allowed[tender] = false;
}

bool TfamHZF000::mayChooseTender(Tender tender)
{
    if (!tenderOffered(tender))
        return false;
    // A tender with no guard, or whose guard already agreed, passes without asking again.
    if (!m_guards[tender] || m_allowed[tender])
        return true;
    // A yes is remembered; a no is not, so the guard is asked again at the next attempt.
    m_allowed[tender] = m_guards[tender]();
    return m_allowed[tender];
}

void TfamHZF000::edtAccEnter(QWidget *selectorEdit)
{
    const int t = tenderOfSelector(selectorEdit);
    if (t < 0)
        return;
    // A hidden tender reached by focus sends the operator back to Cash.
    if (!tenderOffered(Tender(t))) {
        selectTender(Cash);
        return;
    }
    // A guarded tender reached without a choice (Tab) is not asked here, in the middle of a
    // focus change: its panel stays away until a click, Enter or an arrow chooses it.
    if (m_guards[t] && !m_allowed[t])
        return;
    // Passing the guard check here means the tender was already chosen, so its panel is shown.
    SetFieldColor(selectorEdit, FormColors::clWindow);
    stkDetail->setCurrentWidget(m_rows[t].panel);
    // The room panel refreshes the hotel list on every entry. The certificate kinds are loaded
    // only the first time, while the kind combo is still empty.
    if (t == Room)
        fillHotels();
    else if (t == Tiket && cboTiketKind->count() == 0)
        cboTiketGubunChange();
}

void TfamHZF000::edtAccExit(QWidget *selectorEdit)
{
    SetFieldColor(selectorEdit, kSelectorIdle);
}

bool TfamHZF000::edtAccKeyUp(QWidget *selectorEdit, int key)
{
    const int t = tenderOfSelector(selectorEdit);
    if (t < 0)
        return false;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter chooses the tender. A refused tender, hidden or turned down by its guard,
            // falls back to Cash.
            if (!mayChooseTender(Tender(t))) {
                selectTender(Cash);
                return true;
            }
            stkDetail->setCurrentWidget(m_rows[t].panel);
            // Enter then moves straight into the panel's first input.
            m_rows[t].first->setFocus();
            SetFieldColor(selectorEdit, FormColors::clWindow);
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            // The next tender offered, in the fixed order, wrapping round.
            const bool up = key == Qt::Key_Up;
            // Example: Down from the last tender wraps to index 0. Up adds TenderCount − 1, which
            // under the modulo steps back one, so Up from index 0 reaches the last tender. Hidden
            // tenders are skipped.
            int to = t;
            do
                to = (to + (up ? TenderCount - 1 : 1)) % TenderCount;
            while (!m_offered[to]);
            moveSelector(t, to, up);
            return true;
        }
        default:
            return false;
    }
}

void TfamHZF000::moveSelector(int from, int to, bool up)
{
    // When the destination is refused, the prepaid box is hidden and Cash is selected instead.
    if (!mayChooseTender(Tender(to))) {
        gbxSunbulCard->setVisible(false);
        selectTender(Cash);
        return;
    }
    // The prepaid-card box shows when Cash is reached from its neighbours.
    gbxSunbulCard->setVisible(to == Cash && ((up && from == Card) || (!up && from == Credit)));
    // Focusing the selector runs edtAccEnter through edtEnter, which brings up its panel.
    m_rows[to].selector->setFocus();
    // Without a focus change (an inactive window) the panel still comes to the front.
    if (!m_rows[to].selector->hasFocus())
        edtAccEnter(m_rows[to].selector);
}

void TfamHZF000::edtAccClick(QWidget *selectorEdit)
{
    const int t = tenderOfSelector(selectorEdit);
    // Clicks on anything other than a selector are ignored.
    if (t >= 0)
        selectTender(Tender(t));
}

void TfamHZF000::sbtAccClick(QToolButton *button)
{
    // The loop finds the row that owns the clicked button and selects its tender.
    for (int t = 0; t < TenderCount; ++t) {
        if (m_rows[t].button == button)
            selectTender(Tender(t));
    }
}

void TfamHZF000::selectTender(Tender tender)
{
    if (tender < 0 || tender >= TenderCount)
        return;
    // A refused tender becomes Cash, so the frame always ends with some tender selected.
    if (!mayChooseTender(tender))
        tender = Cash;
    // Every selector goes back to idle first, so only the chosen one ends up highlighted.
    for (const TenderRow &row : m_rows)
        SetFieldColor(row.selector, kSelectorIdle);
    QLineEdit *sel = m_rows[tender].selector;
    sel->setFocus();
    // Without a focus change (an inactive window) the panel still comes to the front.
    if (!sel->hasFocus())
        edtAccEnter(sel);
    // Focus moves on to the first input only after the selector's focus has shown the panel, so
    // selecting a tender leaves the operator typing in its panel.
    m_rows[tender].first->setFocus();
    SetFieldColor(sel, FormColors::clWindow);
}

void TfamHZF000::edtEnter(QWidget *field)
{
    // Selectors get their own focus handling; every other field keeps the base colouring.
    if (tenderOfSelector(field) >= 0)
        edtAccEnter(field);
    else
        TfrmZZF000::edtEnter(field);
}

void TfamHZF000::edtExit(QWidget *field)
{
    if (tenderOfSelector(field) >= 0)
        edtAccExit(field);
    else
        TfrmZZF000::edtExit(field);
}

bool TfamHZF000::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release inside the selector counts, so pressing, dragging off and
    // releasing elsewhere chooses nothing.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto w = qobject_cast<QWidget *>(watched);
        auto mouse = static_cast<QMouseEvent *>(event);
        if (w && mouse->button() == Qt::LeftButton && tenderOfSelector(w) >= 0 &&
            w->rect().contains(mouse->position().toPoint())) {
            RunHandler([&] { edtAccClick(w); });
        }
    }
    // The event is always passed on, so the base filter still sees selector events.
    return TfrmZZF000::eventFilter(watched, event);
}

bool TfamHZF000::edtKeyDown(QWidget *field, QKeyEvent *event)
{
    const int key = event->key();
    // Keys on a selector are handled at key-down by edtAccKeyUp; its return value tells whether
    // the key was consumed.
    if (tenderOfSelector(field) >= 0)
        return edtAccKeyUp(field, key);

    // Escape in a panel input returns focus to that tender's selector; outside the panels it is
    // not consumed.
    if (key == Qt::Key_Escape) {
        const int t = tenderOfField(field);
        if (t < 0)
            return false;
        m_rows[t].selector->setFocus();
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;

    // The Enter chains of the detail panels; elsewhere Enter moves on.
    const auto step = m_enterChain.constFind(field);
    if (step == m_enterChain.cend())
        return TfrmZZF000::edtKeyDown(field, event);
    (*step)();
    return true;
}

// --- Hotel room post-pay

void TfamHZF000::fillHotels()
{
    // The current hotel and building are remembered before the refill, so reopening the panel
    // keeps the operator's choice when it still exists.
    const QString hotel = cboHotelGubun->value();
    const QString building = cboDongGubun->value();
    FillHotelCombo(cboHotelGubun);
    if (cboHotelGubun->count() == 0)
        return;
    // An unknown or empty previous hotel falls back to the first one. Restoring the hotel can
    // refill the buildings through the hotel connection, so the building is set after it.
    if (!cboHotelGubun->setValue(hotel))
        cboHotelGubun->setCurrentIndex(0);
    if (!building.isEmpty())
        cboDongGubun->setValue(building);
}

void TfamHZF000::clearRoomLabels()
{
    for (QLabel *l : {wlbRoomRsvNo, wlbRoomMemberNo, wlbRoomMemberName, wlbRoomGuestName,
                      wlbRoomCheckinDate, wlbRoomCheckoutDate, wlbRoomMobileTel})
        l->clear();
}

void TfamHZF000::edtRoomNoEnter()
{
    const QString roomNo = edtRoomNo->text().trimmed();
    // An empty room number is refused before any lookup.
    if (roomNo.isEmpty()) {
        ShowInfo(MissingInputMessage(QStringLiteral("객실번호")));
        edtRoomNo->setFocus();
        return;
    }
    const QString hotel = cboHotelGubun->value();
    // The room key is the building code followed by the room number. For example, building "A"
    // with room "101" gives "A101".
    const QString roomKey = cboDongGubun->value() + roomNo;
    TRoomInfo room;
    QString message;
    QString transferMessage;
    // The transfer lookup runs only when the guest lookup gave no message, and the first message
    // found becomes the refusal.
    LoadRoomGuest(hotel, roomKey, room, message);
    if (message.isEmpty())
        LoadRoomTransfer(hotel, room.RsvNo, room.ManageNo, transferMessage, room);
    const QString refusal = !message.isEmpty() ? message : transferMessage;
    if (!refusal.isEmpty()) {
        // On a refusal, the labels and m_room are cleared, so no guest from an earlier room
        // remains on screen or in memory.
        clearRoomLabels();
        m_room = TRoomInfo();
        ShowInfo(refusal);
        edtRoomNo->setFocus();
        return;
    }
    // The accepted guest is kept in m_room, and focus goes back to the room amount.
    m_room = room;
    wlbRoomRsvNo->setText(room.RsvNo);
    wlbRoomMemberNo->setText(room.MemberNo);
    wlbRoomMemberName->setText(room.MemberName);
    wlbRoomGuestName->setText(room.GuestName);
    wlbRoomCheckinDate->setText(FormatYmd(room.CheckinDate));
    wlbRoomCheckoutDate->setText(FormatYmd(room.CheckoutDate));
    wlbRoomMobileTel->setText(room.MobileTel);
    wneRoomAmt->setFocus();
}

// --- Gift certificates

void TfamHZF000::cboTiketGubunChange()
{
    const QString gubun = cboTiketGubun->value();
    {
        // Signals are blocked so that clearing and refilling do not run cboTiketKindChange for
        // each item. Index −1 leaves no kind chosen.
        const QSignalBlocker block(cboTiketKind);
        cboTiketKind->clearItems();
        // Without a class, the kind list stays empty.
        if (!gubun.isEmpty())
            FillCodeCombo(cboTiketKind, QStringLiteral("K0006"), CodeItems{kYes, gubun});
        cboTiketKind->setCurrentIndex(-1);
    }
    // Other issuers' certificates take their number and amount from the kind, so those inputs
    // become read-only; our own certificates are typed.
    const bool other = gubun == kOtherTiket;
    edtTiketNo->setReadOnly(other);
    wneTiketUseAmt->setReadOnly(other);
    ColorExitedField(edtTiketNo);
    ColorExitedField(wneTiketUseAmt);
    resetTiketInputs();
}

void TfamHZF000::cboTiketKindChange()
{
    const QString kind = cboTiketKind->value();
    // An empty kind uses a default TTiketInfo instead of a lookup.
    const TTiketInfo info = kind.isEmpty() ? TTiketInfo() : LoadTicketKind(kind);
    // Other issuers' certificates are used whole, under the number their kind carries; our own
    // are numbered one by one and may be used in part.
    if (cboTiketGubun->value() == kOtherTiket)
        edtTiketNo->setText(info.TiketNo);
    // The published, remaining and use amounts all start at the kind's amount, so by default the
    // certificate is used whole.
    wnlTiketPubAmt->setValue(info.TiketAmt);
    wnlTiketRestAmt->setValue(info.TiketAmt);
    wneTiketUseAmt->setValue(info.TiketAmt);
}

void TfamHZF000::resetTiketInputs()
{
    edtTiketNo->clear();
    wnlTiketPubAmt->setValue(0);
    wnlTiketRestAmt->setValue(0);
    wneTiketUseAmt->setValue(0);
    wneTiketCount->setValue(1);
}

void TfamHZF000::wneTiketCountEnter()
{
    const QString number = edtTiketNo->text().trimmed();
    // refuse shows the message and focuses the field to correct. Because it returns void, each
    // "return refuse(...)" stops the step at the first failed check.
    auto refuse = [](const QString &message, QWidget *focus) {
        ShowInfo(message);
        focus->setFocus();
    };
    if (number.isEmpty())
        return refuse(QStringLiteral("상품권번호를 입력하십시요"), edtTiketNo);
    if (wnlTiketPubAmt->value() == 0)
        return refuse(QStringLiteral("발행금액이 존재하지 않습니다"), edtTiketNo);
    if (wnlTiketRestAmt->value() == 0)
        return refuse(QStringLiteral("잔액이 부족하여 사용할 수 없습니다"), edtTiketNo);
    if (wneTiketCount->value() == 0)
        return refuse(QStringLiteral("사용매수를 입력하십시요"), wneTiketCount);
    if (wneTiketUseAmt->value() <= 0)
        return refuse(MissingInputMessage(QStringLiteral("사용금액")), wneTiketUseAmt);
    // A use amount above the remaining amount is refused. For example, 60,000 against 50,000
    // remaining.
    if (wneTiketUseAmt->value() > wnlTiketRestAmt->value())
        return refuse(QStringLiteral("사용금액이 잔여금액보다 많습니다."), wneTiketUseAmt);

    const QStringList values{
        cboTiketKind->currentText().trimmed(), number, QString::number(wnlTiketPubAmt->value()),
        QString::number(wnlTiketRestAmt->value()), QString::number(wneTiketUseAmt->value())};
    // Each counted certificate becomes its own row. For example, a count of 3 with a use of 50,000
    // adds three identical rows, and the footer sums to 150,000.
    for (qint64 i = 0; i < wneTiketCount->value(); ++i) {
        const int row = rgrTiket->appendRow(values);
        // The row marker reads 삭제, and clicking it runs rgrTiketRowMarkerClick, which asks before
        // removing the row.
        rgrTiket->setRowMarker(row, QStringLiteral("삭제"));
    }
    // Recomputing the footers fires afterCalcFooters, which updates the certificate amount label
    // and so the received total.
    rgrTiket->calcFooters();
    resetTiketInputs();
    // The inputs are reset and focus returns to the class, ready for the next certificate.
    cboTiketGubun->setFocus();
}

void TfamHZF000::rgrTiketRowMarkerClick(int row)
{
    // Stray marker clicks outside the rows are ignored, and a row is removed only after a yes.
    if (row < 0 || row >= rgrTiket->rowCount())
        return;
    if (!AskYesNo(kTiketDeleteQuestion))
        return;
    rgrTiket->removeRow(row);
    rgrTiket->calcFooters();
}

// --- Cash and prepaid card

void TfamHZF000::chkSunbulCardNoClick(bool checked)
{
    if (checked) {
        edtSunbulCardNo->setFocus();
    } else {
        // Unticking clears the number, so any later prepaid change fails the number check.
        edtSunbulCardNo->clear();
        wneCashAmt->setFocus();
    }
}

void TfamHZF000::wneSunbulAmtChange()
{
    // While the number is not sixteen digits, a change of the prepaid amount shows an error and
    // leaves the cash label as it was.
    if (!isSunbulCardNo(edtSunbulCardNo->text())) {
        ShowError(kSunbulNoInvalid);
        edtSunbulCardNo->setFocus();
        return;
    }
    // The cash label becomes the prepaid amount plus the cash part, for example 20,000 + 10,000 =
    // 30,000. This replaces the value mirrored from wneCashAmt.
    wnlCashAmt->setValue(wneSunbulAmt->value() + wneSunbulCashAmt->value());
}

void TfamHZF000::wneSunbulCashAmtChange()
{
    // A change of the cash part updates the label only with a valid number; otherwise it is
    // ignored without a message.
    if (isSunbulCardNo(edtSunbulCardNo->text()))
        wnlCashAmt->setValue(wneSunbulAmt->value() + wneSunbulCashAmt->value());
}
