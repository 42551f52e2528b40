/*
 * Issues and cancels cash receipts for one bill through the card gateway and records each outcome
 * in the database. SetVisit fixes the bill's keys before the form is first shown; the first
 * showEvent then runs Reload, which refreshes the issuable and issued totals from PR_HZH180_02 and
 * fills the history grid from IA035MS. The issue tab checks the amount against a freshly loaded
 * limit and the identification number, asks the gateway for approval, writes the row through
 * PR_DZM000_20 and prints, and cancels the approval again when that write fails. The cancel tab
 * works on the selected history row, retries the write up to kCancelWriteAttempts times and, when
 * all attempts fail, offers a new approval. Gateway journal entries are marked through the id read
 * right after each gateway call.
 */
#include "payments/TfrmHZH180.h"

#include "cardgateway/CardGateway.h"
#include "cardgateway/CardJournal.h"
#include "common/widgets/CodeFillers.h"
#include "core/Globals.h"
#include "core/Procedures.h"
#include "core/Utils.h"
#include "framework/FormHelpers.h"
#include "framework/TfrmZZI000.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"
#include "server/CashReceipts.h"
#include "shell/MessageBoxes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// Flag values sent to the Y/N inputs of PR_DZM000_20 and compared with the grid's AGREE_YN; kModeR
// is compared with Mode in showEvent.
const QString kYes = QStringLiteral("Y");
const QString kNo = QStringLiteral("N");
const QString kModeR = QStringLiteral("R");
// The kind combo's text of a receipt to a business (DETAIL_NAME of Z0017 "N" and the blank the
// combo filler adds).
const QString kBusiness = QStringLiteral("사업자 ");
// Writes of a cancellation the network has made, before the cashier is told.
constexpr int kCancelWriteAttempts = 3;

// Grid field names shared by the column setup, the query's aliases and every cell lookup, so all
// three must stay identical.
const QString kAmt = QStringLiteral("AGREE_AMT");
const QString kCardNo = QStringLiteral("CARD_NO");
const QString kAgreeDate = QStringLiteral("AGREE_DATE");
const QString kPaySeq = QStringLiteral("PAY_SEQ");
const QString kAgreeYn = QStringLiteral("AGREE_YN");
const QString kAgreeNo = QStringLiteral("AGREE_NO");

// Hints favouring Latin digits with prediction off for the identification inputs; edtEnter applies
// them again on each focus.
const Qt::InputMethodHints kIdentHints = Qt::ImhLatinOnly | Qt::ImhPreferNumbers
                                         | Qt::ImhNoPredictiveText;

// Base folder for the card journal: AppFolder when set, else appFile(QString()), with one trailing
// '/' added unless the result is empty.
QString gatewayFolder()
{
    QString folder = AppFolder.isEmpty() ? appFile(QString()) : AppFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// True only for a non-empty string of ASCII digits 0 to 9, so IdentProblem also rejects an empty
// card part before '='.
bool digitsOnly(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Runs `restore` when the scope ends, also when an exception leaves it.
class ScopeExit
{
public:
    explicit ScopeExit(std::function<void()> restore) : m_restore(std::move(restore)) {}
    ~ScopeExit() { m_restore(); }
    // Copying is deleted so no copy can run the same action a second time.
    ScopeExit(const ScopeExit &) = delete;
    ScopeExit &operator=(const ScopeExit &) = delete;

private:
    std::function<void()> m_restore;
};

// 90% of an amount, in whole won.
// What a receipt may cover of a payment by one of the club's prepaid cards (the server's rule).
qint64 ninetyPercent(qint64 amount)
{
    return server::CashReceiptLimit::prepaidCardShare(amount);
}

// Amount input that refuses negatives; the issue and cancel handlers still reject zero themselves.
TNumEdit *makeAmount(QWidget *parent, const QString &name)
{
    auto edit = Named(new TNumEdit(parent), name);
    edit->setAllowNegative(false);
    edit->setMinimumWidth(120);
    return edit;
}

QLineEdit *makeIdent(QWidget *parent, const QString &name)
{
    QLineEdit *edit = MakeEdit(parent, name, 100);
    edit->setInputMethodHints(kIdentHints);
    edit->setMinimumWidth(220);
    return edit;
}

// Wraps content in a captioned group box; the content is reparented into the box and stretched
// across it.
QGroupBox *panel(QWidget *parent, const QString &caption, QWidget *content)
{
    auto box = new QGroupBox(caption, parent);
    auto layout = new QHBoxLayout(box);
    layout->setContentsMargins(6, 2, 6, 4);
    content->setParent(box);
    layout->addWidget(content, 1);
    return box;
}

} // namespace

TfrmHZH180::TfrmHZH180(QWidget *parent)
    : TfrmZZH000(QStringLiteral("frmHZH180"), parent)
    , PageControl(Named(new QTabWidget(panMain), QStringLiteral("PageControl")))
    , tbs_Agree_Ok(Named(new QWidget, QStringLiteral("tbs_Agree_Ok")))
    , tbs_Agree_Cancel(Named(new QWidget, QStringLiteral("tbs_Agree_Cancel")))
    , AG_TwoTrack(makeIdent(tbs_Agree_Ok, QStringLiteral("AG_TwoTrack")))
    , AGC_TwoTrack(makeIdent(tbs_Agree_Cancel, QStringLiteral("AGC_TwoTrack")))
    , AG_TwoTrack_Ora(MakeEdit(tbs_Agree_Ok, QStringLiteral("AG_TwoTrack_Ora"), 100))
    , AGC_TwoTrack_Ora(MakeEdit(tbs_Agree_Cancel, QStringLiteral("AGC_TwoTrack_Ora"), 100))
    , AG_CASH_AMT(makeAmount(tbs_Agree_Ok, QStringLiteral("AG_CASH_AMT")))
    , AGC_CASH_AMT(makeAmount(tbs_Agree_Cancel, QStringLiteral("AGC_CASH_AMT")))
    , cboIndividual(Named(new TCodeCombo(tbs_Agree_Ok), QStringLiteral("cboIndividual")))
    , cboCIndividual(Named(new TCodeCombo(tbs_Agree_Cancel), QStringLiteral("cboCIndividual")))
    , bbt_Agree_OK(MakeButton(tbs_Agree_Ok, QStringLiteral("bbt_Agree_OK"),
                              QStringLiteral(" 현금영수증 승인")))
    , bbt_Agree_Cancel(MakeButton(tbs_Agree_Cancel, QStringLiteral("bbt_Agree_Cancel"),
                                  QStringLiteral(" 현금영수증 승인취소")))
    , chk_SunbulChk(Named(new QCheckBox(QStringLiteral("추가선불카드"), tbs_Agree_Ok),
                          QStringLiteral("chk_SunbulChk")))
    , edtSunbulAmt(makeAmount(tbs_Agree_Ok, QStringLiteral("edtSunbulAmt")))
    , edtSunbulCardNo(MakeEdit(tbs_Agree_Ok, QStringLiteral("edtSunbulCardNo"), 16))
    , panCancelWait(Named(new QLabel(QStringLiteral("현금영수증 승인 취소중입니다."), panMain),
                          QStringLiteral("panCancelWait")))
    , rgrSummary(Named(new TRealGrid(panMain), QStringLiteral("rgrSummary")))
    , sbtBillPrint(MakeButton(panButtons, QStringLiteral("sbtBillPrint"),
                              QStringLiteral("영수증 재발행")))
{
    setWindowTitle(QStringLiteral("현금영수증"));
    resize(520, 480);
    buildForm();
    addButton(sbtBillPrint, bbtOK);
    createStatusBar(2);

    // Both kind combos are filled before Reset, because Reset picks an item by index and needs the
    // items present.
    FillCodeCombo(cboIndividual, QStringLiteral("Z0017"));
    FillCodeCombo(cboCIndividual, QStringLiteral("Z0017"));
    PageControl->setCurrentWidget(tbs_Agree_Ok);
    // The first showEvent runs Reload, which loads the default identification number and calls
    // Reset again.
    Reset();

    ConnectClick(bbt_Agree_OK, [this] { bbt_Agree_OKClick(); });
    ConnectClick(bbt_Agree_Cancel, [this] { bbt_Agree_CancelClick(); });
    ConnectClick(sbtBillPrint, [this] { sbtBillPrintClick(); });
    connect(PageControl, &QTabWidget::currentChanged, this,
            [this] { RunHandler([this] { PageControlChange(); }); });
    connect(rgrSummary, &TRealGrid::rowEnter, this,
            [this] { RunHandler([this] { rgrSummaryRowChange(); }); });
    connect(chk_SunbulChk, &QCheckBox::toggled, this,
            [this](bool on) { RunHandler([this, on] { chk_SunbulChkClick(on); }); });
    connect(edtSunbulAmt, &TNumEdit::valueChanged, this,
            [this] { RunHandler([this] { edtSunbulAmtChange(); }); });

    // F5 and F6 switch tabs only while the tab widget is enabled and visible; setBusy disables it
    // during a gateway call, so the hotkeys cannot change tabs mid-request.
    addHotkey(Qt::Key_F5, QStringLiteral("승인탭"), [this] {
        if (PageControl->isEnabled() && PageControl->isVisible())
            PageControl->setCurrentWidget(tbs_Agree_Ok);
    });
    addHotkey(Qt::Key_F6, QStringLiteral("승인취소탭"), [this] {
        if (PageControl->isEnabled() && PageControl->isVisible())
            PageControl->setCurrentWidget(tbs_Agree_Cancel);
    });
}

void TfrmHZH180::buildForm()
{
    auto layout = new QVBoxLayout(panMain);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    // Builds one tab's grid: identification across the top, amount and kind below, the action
    // button spanning both rows on the right. The raw-text edit is not placed in the grid and
    // stays hidden; it only keeps a copy of the number sent.
    auto tab = [](QWidget *page, QLineEdit *ident, TNumEdit *amount, TCodeCombo *kind,
                  QLineEdit *raw, QPushButton *button) {
        auto grid = new QGridLayout(page);
        grid->setContentsMargins(6, 6, 6, 6);
        grid->addWidget(panel(page, QStringLiteral("신상정보"), ident), 0, 0, 1, 2);
        grid->addWidget(panel(page, QStringLiteral("발행금액"), amount), 1, 0);
        grid->addWidget(panel(page, QStringLiteral("발행구분"), kind), 1, 1);
        grid->addWidget(button, 0, 2, 2, 1);
        raw->setVisible(false);
        button->setMinimumHeight(48);
        return grid;
    };
    tab(tbs_Agree_Ok, AG_TwoTrack, AG_CASH_AMT, cboIndividual, AG_TwoTrack_Ora, bbt_Agree_OK);
    // The cast relies on tab() having installed a QGridLayout on this page just above.
    QGridLayout *okGrid = static_cast<QGridLayout *>(tbs_Agree_Ok->layout());
    auto sunbul = new QHBoxLayout;
    sunbul->addWidget(chk_SunbulChk);
    sunbul->addWidget(edtSunbulAmt);
    sunbul->addWidget(edtSunbulCardNo, 1);
    // The prepaid-card row sits under both rows across all three columns; its amount and number
    // stay hidden until chk_SunbulChkClick shows them.
    okGrid->addLayout(sunbul, 2, 0, 1, 3);
    edtSunbulAmt->setVisible(false);
    edtSunbulCardNo->setVisible(false);
    edtSunbulCardNo->setInputMethodHints(kIdentHints);
    tab(tbs_Agree_Cancel, AGC_TwoTrack, AGC_CASH_AMT, cboCIndividual, AGC_TwoTrack_Ora,
        bbt_Agree_Cancel);
    PageControl->addTab(tbs_Agree_Ok, QStringLiteral("현금 영수증 승인(F5)"));
    PageControl->addTab(tbs_Agree_Cancel, QStringLiteral("현금 영수증 승인취소(F6)"));
    layout->addWidget(PageControl);

    panCancelWait->setAlignment(Qt::AlignCenter);
    panCancelWait->setFrameShape(QFrame::Panel);
    panCancelWait->setVisible(false);
    layout->addWidget(panCancelWait);

    layout->addWidget(MakeCaption(panMain, QStringLiteral("현금 영수증 발행 History")));
    rgrSummary->setReadOnly(true);
    rgrSummary->setRowSelect(true);
    rgrSummary->setInsertAllowed(false);
    rgrSummary->setDeleteAllowed(false);
    rgrSummary->setColors(TRealColors::golf());
    // The hidden columns carry the row keys and approval data that cancellation, the stored-number
    // lookup and reprinting read from the current row.
    rgrSummary->setColumns({
        TRealColumn(kAmt, QStringLiteral("금액"), 90).right().numberFormat(QStringLiteral("#,##0")),
        TRealColumn(kCardNo, QStringLiteral("신 상 정 보"), 150),
        TRealColumn(kAgreeDate, QStringLiteral("승인일자"), 80).center(),
        TRealColumn(QStringLiteral("INDIVIDUAL_NAME"), QStringLiteral("발행구분"), 80).center(),
        TRealColumn(QStringLiteral("INDIVIDUAL_YN"), QStringLiteral("개인구분")).hide(),
        TRealColumn(QStringLiteral("SALE_DATE"), QStringLiteral("매출일자")).hide(),
        TRealColumn(QStringLiteral("UPJANG_CODE"), QStringLiteral("업장코드")).hide(),
        TRealColumn(QStringLiteral("POS_NO"), QStringLiteral("포스번호")).hide(),
        TRealColumn(QStringLiteral("BILL_NO"), QStringLiteral("영수증번호")).hide(),
        TRealColumn(kPaySeq, QStringLiteral("결제순번")).hide(),
        TRealColumn(kAgreeYn, QStringLiteral("승인구분")).hide(),
        TRealColumn(kAgreeNo, QStringLiteral("승인번호")).hide(),
    });
    layout->addWidget(rgrSummary, 1);
}

// --- Text rules ---------------------------------------------------------------------------

QString TfrmHZH180::IdentText(const QString &input)
{
    // Reduces scanned or typed input to the number itself. Text with '=' is kept whole as card
    // track data. Otherwise the part after the first '*' up to the next '+' is taken; e.g.
    // "X*01012345678+9" gives star 1, from 2, plus 13, so mid(2, 11) is "01012345678". Without '*'
    // the search starts at 0, and without '+' the rest is kept.
    const QString text = input.trimmed();
    if (text.contains(QLatin1Char('=')))
        return text;
    const qsizetype star = text.indexOf(QLatin1Char('*'));
    const qsizetype from = star < 0 ? 0 : star + 1;
    const qsizetype plus = text.indexOf(QLatin1Char('+'), from);
    return text.mid(from, plus < 0 ? -1 : plus - from);
}

QString TfrmHZH180::IdentProblem(const QString &identNo, bool business)
{
    if (identNo.isEmpty())
        return QStringLiteral("신상정보(휴대전화번호, 주민등록번호, 사업자등록번호 또는 "
                              "현금영수증카드 번호)를 입력해주세요!");
    // A number with '=' is judged only by its card part; the receipt kind plays no role for it.
    const qsizetype eq = identNo.indexOf(QLatin1Char('='));
    if (eq >= 0) {
        // Track data of a cash-receipt card: the card number before the separator.
        const QString card = identNo.left(eq);
        if (!digitsOnly(card) || card.size() < 13 || card.size() > 19)
            return QStringLiteral("현금영수증카드를 읽지 못했습니다. 다시 읽혀 주십시오.");
        return QString();
    }
    if (!digitsOnly(identNo))
        return QStringLiteral("신상정보에는 숫자만 입력할 수 있습니다.\r('-'나 문자 없이 "
                              "숫자만 입력해주세요.)");
    // Digits 13 to 19 long count as a card number for both kinds; a business also takes exactly
    // 10, an individual 10 or 11. E.g. 11 digits pass for an individual and fail for a business;
    // 12 digits fail for both.
    const qsizetype n = identNo.size();
    const bool card = n >= 13 && n <= 19;
    const bool ok = business ? (n == 10 || card) : (n == 10 || n == 11 || card);
    if (!ok)
        return business ? QStringLiteral("사업자 발행은 사업자등록번호 10자리 또는 현금영수증카드 "
                                         "번호로만 할 수 있습니다.\r입력한 번호(%1자리)를 "
                                         "확인해주세요.")
                              .arg(n)
                        : QStringLiteral("신상정보의 자릿수가 맞지 않습니다(%1자리).\r"
                                         "휴대전화번호 10~11자리, 주민등록번호 13자리 또는 "
                                         "현금영수증카드 번호를 입력해주세요.")
                              .arg(n);
    return QString();
}

// Integer division truncates, so the tax is what remains: 11000 gives 11000 - 10000 = 1000, and
// 1000 gives 1000 - 909 = 91. Both callers reach this only with amounts above zero.
qint64 TfrmHZH180::CashVat(qint64 amount)
{
    // The whole-won part of amount / 1.1 is amount * 10 / 11, rounded down.
    return amount - amount * 10 / 11;
}

// --- Figures, reset and reload -------------------------------------------------------------

bool TfrmHZH180::LoadFigures()
{
    // The outputs replace m_issuable, m_issued and m_defaultIdent only when the call succeeds. On
    // a database error the message is shown, false is returned and the earlier values stay;
    // callers, which ignore the result, carry on with those.
    try {
        db::StoredProc proc(screenDb());
        proc.setName(QStringLiteral("PR_HZH180_02"));
        proc.setParam(QStringLiteral("ASALE_DATE"), SaleDate);
        proc.setParam(QStringLiteral("AUPJANG_CODE"), UpjangCode);
        proc.setParam(QStringLiteral("APOS_NO"), PosNo);
        proc.setParam(QStringLiteral("ABILL_NO"), BillNo);
        proc.setParam(QStringLiteral("ALOCKER_NO"), LockerNo);
        proc.setParam(QStringLiteral("ALOCKER_SEQ"), LockerSeq);
        proc.exec();
        m_issuable = proc.param(QStringLiteral("AISSUABLE_AMT")).toLongLong();
        m_issued = proc.param(QStringLiteral("AISSUED_AMT")).toLongLong();
        m_defaultIdent = proc.param(QStringLiteral("AIDENT_NO"));
        return true;
    } catch (const db::DbError &e) {
        ShowError(QStringLiteral("현금영수증 발행금액을 읽지 못했습니다.\r\r에러내용:\r")
                  + e.text());
        return false;
    }
}

void TfrmHZH180::Reset()
{
    for (TCodeCombo *combo : {cboIndividual, cboCIndividual})
        combo->setCurrentIndex(combo->count() > 1 ? 1 : combo->count() - 1);
    // Only the issue field gets the default number; the cancel field is set from the history row
    // in Reload and rgrSummaryRowChange.
    AG_TwoTrack->setText(m_defaultIdent);
    AG_TwoTrack_Ora->clear();
    AGC_TwoTrack_Ora->clear();
}

void TfrmHZH180::Reload()
{
    // Figures are loaded before Reset so that Reset copies the fresh default number.
    LoadFigures();
    Reset();
    rgrSummary->clearRows();
    try {
        db::Query q(screenDb());
        // The kind name comes from code table Z0017 by a left join, so a row whose kind has no
        // entry still appears, with an empty name.
        q.setSql(QStringLiteral(
            "SELECT T.AGREE_AMT, FN_ZA010MS_04(T.CARD_NO) AS CARD_NO, T.AGREE_DATE, "
            "Z.DETAIL_NAME AS INDIVIDUAL_NAME, T.INDIVIDUAL_YN, T.SALE_DATE, T.UPJANG_CODE, "
            "T.POS_NO, T.BILL_NO, T.PAY_SEQ, T.AGREE_YN, T.AGREE_NO FROM IA035MS T "
            "LEFT JOIN ZX010MS Z ON Z.HEAD = 'Z0017' AND Z.DETAIL = T.INDIVIDUAL_YN "
            "WHERE T.SALE_DATE = :SALE_DATE AND T.UPJANG_CODE = :UPJANG_CODE "
            "AND T.POS_NO = :POS_NO AND T.BILL_NO = :BILL_NO ORDER BY T.PAY_SEQ"));
        q.bind(QStringLiteral("SALE_DATE"), SaleDate)
            .bind(QStringLiteral("UPJANG_CODE"), UpjangCode)
            .bind(QStringLiteral("POS_NO"), PosNo)
            .bind(QStringLiteral("BILL_NO"), BillNo);
        q.open();
        rgrSummary->fillAll(q);
    } catch (const db::DbError &e) {
        ShowError(QStringLiteral("현금영수증 발행내역을 읽지 못했습니다.\r\r에러내용:\r") + e.text());
    }
    // The first row is selected when none is, so the cancel tab starts from a row whenever history
    // exists.
    if (rgrSummary->rowCount() > 0 && rgrSummary->currentRow() < 0)
        rgrSummary->setCurrentRow(0);
    AG_CASH_AMT->setValue(m_issuable);
    AGC_CASH_AMT->setValue(m_issued);
    const int row = rgrSummary->currentRow();
    AGC_TwoTrack->setText(row >= 0 ? rgrSummary->cell(row, kCardNo) : QString());
    (onCancelTab() ? AGC_TwoTrack : AG_TwoTrack)->setFocus();
}

void TfrmHZH180::SetVisit(const QString &saleDate, const QString &lockerNo,
                          const QString &lockerSeq, const QString &comeName,
                          const QString &comeCourse, const QString &comeTime)
{
    // Business place and POS number are fixed here; the bill number is the locker number followed
    // by the locker sequence, e.g. "0123" and "2" give "01232". This must run before the first
    // show, whose Reload queries by these keys.
    UpjangCode = QStringLiteral("2001");
    PosNo = QStringLiteral("01");
    SaleDate = saleDate;
    LockerNo = lockerNo;
    LockerSeq = lockerSeq;
    BillNo = lockerNo + lockerSeq;
    ComeName = comeName;
    ComeCourse = comeCourse;
    ComeTime = comeTime;
}

void TfrmHZH180::showEvent(QShowEvent *event)
{
    TfrmZZH000::showEvent(event);
    // Only the first show loads; later shows keep the form as the cashier left it.
    if (m_shown)
        return;
    m_shown = true;
    Reload();
    if (onCancelTab()) {
        const int row = rgrSummary->currentRow();
        AGC_CASH_AMT->setValue(row >= 0 ? rgrSummary->cell(row, kAmt).toLongLong() : 0);
    } else if (Mode == kModeR) {
        // The payment just taken, as far as the bill may still issue for it.
        if (SunbulCardNo.trimmed().size() == 16) {
            // With a 16-character SunbulCardNo the amount offered is the prepaid card's share of
            // SunbulAmt, capped by m_issuable; a figure of zero or less leaves the amount Reload
            // set.
            const qint64 prepaid = SunbulAmt.trimmed().toLongLong();
            if (prepaid > 0)
                AG_CASH_AMT->setValue(qMin(ninetyPercent(prepaid), m_issuable));
        } else {
            // Otherwise the cash amount taken, capped by what the bill may still issue; e.g.
            // CashAmt 30000 with 50000 issuable gives 30000, 80000 gives 50000.
            AG_CASH_AMT->setValue(qMin(TextToInt64(CashAmt), m_issuable));
        }
    }
}

bool TfrmHZH180::onCancelTab() const
{
    return PageControl->currentWidget() == tbs_Agree_Cancel;
}

// Each tab switch resets that tab's amount, discarding any typed figure: the cancel tab takes the
// current row's amount (0 without a row), the issue tab the issuable total.
void TfrmHZH180::PageControlChange()
{
    if (onCancelTab()) {
        const int row = rgrSummary->currentRow();
        AGC_CASH_AMT->setValue(row >= 0 ? rgrSummary->cell(row, kAmt).toLongLong() : 0);
        AGC_TwoTrack->setFocus();
    } else {
        AG_CASH_AMT->setValue(m_issuable);
        AG_TwoTrack->setFocus();
    }
}

// On the cancel tab the amount and number follow the row; on the issue tab a row change only
// resets the amount to the issuable total.
void TfrmHZH180::rgrSummaryRowChange()
{
    const int row = rgrSummary->currentRow();
    if (onCancelTab()) {
        AGC_CASH_AMT->setValue(row >= 0 ? rgrSummary->cell(row, kAmt).toLongLong() : 0);
        AGC_TwoTrack->setText(row >= 0 ? rgrSummary->cell(row, kCardNo) : QString());
    } else {
        AG_CASH_AMT->setValue(m_issuable);
    }
}

void TfrmHZH180::chk_SunbulChkClick(bool checked)
{
    // Unchecking also empties both prepaid fields, so checking again starts from zero.
    edtSunbulAmt->setVisible(checked);
    edtSunbulCardNo->setVisible(checked);
    if (checked) {
        edtSunbulAmt->setFocus();
    } else {
        edtSunbulAmt->setValue(0);
        edtSunbulCardNo->clear();
    }
}

void TfrmHZH180::edtSunbulAmtChange()
{
    // The issue amount is replaced, not increased, by the prepaid card's share whenever the
    // prepaid amount changes with the box checked.
    if (!onCancelTab() && chk_SunbulChk->isChecked())
        AG_CASH_AMT->setValue(ninetyPercent(edtSunbulAmt->value()));
}

// --- Keys and colours ----------------------------------------------------------------------

void TfrmHZH180::edtEnter(QWidget *field)
{
    // Identification numbers are Latin letters and digits, whatever input method was on.
    if (field == AG_TwoTrack || field == AGC_TwoTrack || field == edtSunbulCardNo)
        field->setInputMethodHints(kIdentHints);
    TfrmZZH000::edtEnter(field);
}

void TfrmHZH180::edtExit(QWidget *field)
{
    // The base runs first, so the button-face colour set afterwards for number fields is the one
    // that stays.
    TfrmZZH000::edtExit(field);
    if (qobject_cast<TNumEdit *>(field))
        SetFieldColor(field, FormColors::clBtnFace);
}

bool TfrmHZH180::edtKeyDown(QWidget *field, QKeyEvent *event)
{
    // The tab is decided by where the field sits, not by the current page; fields on neither page
    // go straight to the base.
    const bool issueTab = tbs_Agree_Ok->isAncestorOf(field);
    QLineEdit *ident = issueTab ? AG_TwoTrack : AGC_TwoTrack;
    TNumEdit *amount = issueTab ? AG_CASH_AMT : AGC_CASH_AMT;
    const bool ours = tbs_Agree_Ok->isAncestorOf(field) || tbs_Agree_Cancel->isAncestorOf(field);
    if (!ours)
        return TfrmZZH000::edtKeyDown(field, event);
    if (isEnter(event)) {
        // Enter in the identification field runs the tab's action only when the amount is above
        // zero and a number is present; otherwise the key is swallowed and focus stays.
        if (field == ident) {
            if (amount->value() > 0 && !ident->text().trimmed().isEmpty())
                RunHandler([this, issueTab] {
                    issueTab ? bbt_Agree_OKClick() : bbt_Agree_CancelClick();
                });
            return true;
        }
        FocusNext(field);
        return true;
    }
    // Up from the amount returns to the identification field, and Down from the identification
    // field goes to the amount; elsewhere both keys move through the focus chain.
    if (event->key() == Qt::Key_Up) {
        if (field == amount)
            ident->setFocus();
        else
            focusNextPrevChild(false);
        return true;
    }
    if (event->key() == Qt::Key_Down) {
        if (field == ident)
            amount->setFocus();
        else
            FocusNext(field);
        return true;
    }
    return TfrmZZH000::edtKeyDown(field, event);
}

// --- Issue and cancellation ----------------------------------------------------------------

void TfrmHZH180::setBusy(bool busy, bool cancelling)
{
    // Every descendant of one page and the tab widget are disabled or enabled together; the wait
    // notice shows only while a cancellation is busy. repaint draws it at once, before the
    // synchronous gateway call that follows.
    QWidget *page = cancelling ? tbs_Agree_Cancel : tbs_Agree_Ok;
    for (QWidget *w : page->findChildren<QWidget *>())
        w->setEnabled(!busy);
    PageControl->setEnabled(!busy);
    panCancelWait->setVisible(busy && cancelling);
    if (busy)
        panCancelWait->repaint();
}

QHash<QString, QString> TfrmHZH180::receiptInputs(const TCashInfo &cash, bool issue,
                                                  const QString &identText) const
{
    // An empty identification text falls back to the number the gateway returned in ReplyCardNo.
    const QString ident = identText.trimmed().isEmpty() ? cash.ReplyCardNo : identText;
    // Prepaid values are sent only for an issue with the box checked and an amount above zero;
    // otherwise 0 and an empty card number.
    const bool sunbul = issue && chk_SunbulChk->isChecked() && edtSunbulAmt->value() > 0;
    return {{QStringLiteral("ASALE_DATE"), SaleDate},
            {QStringLiteral("AUPJANG_CODE"), UpjangCode},
            {QStringLiteral("APOS_NO"), PosNo},
            {QStringLiteral("ABILL_NO"), BillNo},
            {QStringLiteral("ASALE_YN"), kYes},
            {QStringLiteral("AAGREE_YN"), issue ? kYes : kNo},
            {QStringLiteral("AINDIVIDUAL_YN"), cash.Individual ? kYes : kNo},
            {QStringLiteral("ACARD_NO"), ident},
            {QStringLiteral("ATRACK_TWO"), QString()},
            {QStringLiteral("AAGREE_AMT"), cash.CashAmt},
            {QStringLiteral("AAGREE_NO"), cash.AgreeNo},
            {QStringLiteral("AAGREE_DATE"), cash.AgreeDate},
            {QStringLiteral("AU_EMP_NO"), EmpNo},
            {QStringLiteral("AU_IP"), LocalIp},
            {QStringLiteral("ALOCKER_NO"), LockerNo},
            {QStringLiteral("ALOCKER_SEQ"), LockerSeq},
            // A payment by a prepaid card that no tender line carries is recorded with the
            // issue, in its transaction.
            {QStringLiteral("ASUNBUL_AMT"), sunbul ? QString::number(edtSunbulAmt->value())
                                                   : QStringLiteral("0")},
            {QStringLiteral("ASUNBUL_CARDNO"), sunbul ? edtSunbulCardNo->text().trimmed()
                                                      : QString()}};
}

QString TfrmHZH180::writeReceipt(const QHash<QString, QString> &inputs)
{
    db::StoredProc proc(screenDb());
    proc.setName(QStringLiteral("PR_DZM000_20"));
    for (auto it = inputs.cbegin(); it != inputs.cend(); ++it)
        proc.setParam(it.key(), it.value());
    proc.exec();
    if (proc.failed())
        throw db::DbError(proc.errorText());
    // A run that reports no failure but returns no APAY_SEQ still counts as failed, because
    // printing needs the pay sequence.
    const QString paySeq = proc.param(QStringLiteral("APAY_SEQ")).trimmed();
    if (paySeq.isEmpty())
        throw db::DbError(QStringLiteral("현금영수증 결제순번을 받지 못했습니다."));
    return paySeq;
}

QString TfrmHZH180::recordReceipt(const QHash<QString, QString> &inputs, int attempts,
                                  QString *error)
{
    // Returns the first pay sequence written; each failure overwrites *error, so it holds the last
    // one. With attempts of zero or less nothing is tried and *error is left as it was.
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        try {
            return writeReceipt(inputs);
        } catch (const db::DbError &e) {
            *error = e.text();
        } catch (const std::exception &e) {
            *error = QString::fromLocal8Bit(e.what());
        }
    }
    return QString();
}

void TfrmHZH180::markJournal(const QString &entryId, const QString &resolution)
{
    // No-op for an empty id. An empty resolution marks the entry as recorded; any other text marks
    // it resolved with that text.
    if (entryId.isEmpty())
        return;
    CardJournal journal(gatewayFolder());
    if (resolution.isEmpty())
        journal.markRecordedId(entryId);
    else
        journal.markResolved(entryId, resolution);
}

void TfrmHZH180::printReceipt(const QString &paySeq)
{
    // Printout counts from every run, reprints included, add up in m_printouts.
    const ReceiptRun run = PrintCashReceipt(SaleDate, ComeName, ComeCourse, paySeq, LockerSeq,
                                            LockerNo, ComeTime);
    m_printouts += run.printouts;
}

QString TfrmHZH180::storedIdentOfCurrentRow() const
{
    // Reads the row's CARD_NO from the table by its full key including PAY_SEQ; empty without a
    // current row or on a database error.
    const int row = rgrSummary->currentRow();
    if (row < 0)
        return QString();
    try {
        return screenDb().scalar(
            QStringLiteral("SELECT CARD_NO FROM IA035MS WHERE SALE_DATE = :SALE_DATE "
                           "AND UPJANG_CODE = :UPJANG_CODE AND POS_NO = :POS_NO "
                           "AND BILL_NO = :BILL_NO AND PAY_SEQ = :PAY_SEQ"),
            {{QStringLiteral("SALE_DATE"), SaleDate},
             {QStringLiteral("UPJANG_CODE"), UpjangCode},
             {QStringLiteral("POS_NO"), PosNo},
             {QStringLiteral("BILL_NO"), BillNo},
             {QStringLiteral("PAY_SEQ"), rgrSummary->cell(row, kPaySeq)}});
    } catch (const db::DbError &) {
        return QString();
    }
}

void TfrmHZH180::bbt_Agree_OKClick()
{
    SetStatusMessage(QString());
    // Checks run in this order: prepaid card, amount against a freshly loaded limit, amount above
    // zero, then the identification number; each failure shows its message, focuses the field and
    // returns before any gateway call.
    if (!IsButtonUsable(bbt_Agree_OK))
        return;
    const bool sunbul = chk_SunbulChk->isChecked();
    // With the box checked the card must be exactly 16 ASCII digits; the text is not trimmed
    // first.
    if (sunbul && !(edtSunbulCardNo->text().size() == 16 && digitsOnly(edtSunbulCardNo->text()))) {
        ShowError(QStringLiteral("선불카드가 올바르게 입력되지 않았습니다. 확인바랍니다.!"));
        edtSunbulCardNo->setFocus();
        return;
    }
    const qint64 amount = AG_CASH_AMT->value();
    // The figure as it stands now (another cashier may have issued in the meantime), with the
    // prepaid-card payment recorded together with this receipt; in mode "R" too: the payment
    // has been committed before this dialog opened. The server holds the same rule.
    LoadFigures();
    // The limit is the issuable total plus the prepaid card's share of the prepaid amount when the
    // box is checked, and m_issuable alone otherwise.
    const qint64 limit = m_issuable + (sunbul ? ninetyPercent(edtSunbulAmt->value()) : 0);
    if (amount > limit) {
        ShowError(QStringLiteral("현금 영수증 발행가능한 금액보다 많은 금액을 입력하였습니다!"));
        AG_CASH_AMT->setFocus();
        return;
    }
    if (amount <= 0) {
        ShowError(QStringLiteral("영수증 발행 금액을 입력해주세요!"));
        AG_CASH_AMT->setFocus();
        return;
    }
    const QString identNo = IdentText(AG_TwoTrack->text());
    // The normalised number is written back to the visible and the hidden field, so the cashier
    // sees what is sent and receiptInputs reads it.
    AG_TwoTrack->setText(identNo);
    AG_TwoTrack_Ora->setText(identNo);
    // The kind is decided by comparing the combo's display text, trailing blank included.
    const bool business = cboIndividual->currentText() == kBusiness;
    const QString problem = IdentProblem(identNo, business);
    if (!problem.isEmpty()) {
        ShowError(problem);
        AG_TwoTrack->setFocus();
        AG_TwoTrack->selectAll();
        return;
    }

    TCashInfo cash;
    cash.CashKind = 1;
    cash.SaleDate = SaleDate;
    cash.LockerNo = LockerNo;
    cash.LockerSeq = LockerSeq;
    cash.Individual = !business;
    cash.IdentNo = identNo;
    cash.CashAmt = QString::number(amount);
    cash.VatAmt = QString::number(CashVat(amount));

    setBusy(true, false);
    // Re-enables the issue page on every exit from here, exceptions from the database calls
    // included; the explicit setBusy calls re-enable earlier, before the dialogs that follow.
    const ScopeExit enable([this] { setBusy(false, false); });
    bool approved = false;
    try {
        approved = CashReceiptApprove(LockerNo, LockerSeq, SaleDate, cash);
    } catch (const std::exception &e) {
        // A thrown gateway error becomes a failed approval with its text as the message.
        cash.ResultMsg = QString::fromLocal8Bit(e.what());
    }
    if (!approved) {
        // The gateway has shown the network's answer; a failure of its own is shown here.
        if (!cash.ResultMsg.trimmed().isEmpty())
            ShowError(cash.ResultMsg);
        Reset();
        setBusy(false, false);
        AG_CASH_AMT->setValue(m_issuable);
        AG_CASH_AMT->setFocus();
        return;
    }
    // Read straight after the approval, before the compensating cancellation can replace the last
    // journal id.
    const QString approveId = CardGateway::lastJournalId();

    // The network has issued: record it at once.
    QString error;
    // A single write attempt: on failure the approval is cancelled at once rather than retried.
    const QString paySeq =
        recordReceipt(receiptInputs(cash, true, AG_TwoTrack->text()), 1, &error);
    if (!paySeq.isEmpty()) {
        markJournal(approveId);
        printReceipt(paySeq);
    } else {
        if (!error.isEmpty())
            ShowError(QStringLiteral("오류가 발생되었습니다.\r\r") + error);
        ShowError(QStringLiteral("현금영수증 승인후 데이타 저장시 오류가 발생되었습니다.\r\r"
                                 "데이타가 저장되지 못한 관계로 승인취소 요청을 합니다."));
        TCashInfo undo = cash;
        bool cancelled = false;
        try {
            // cash.AgreeNo and cash.AgreeDate as they stand after the approval identify what is
            // cancelled; the call works on undo, so cash itself is not changed.
            cancelled = CashReceiptCancel(LockerNo, LockerSeq, SaleDate, undo, cash.AgreeDate,
                                          cash.AgreeNo);
        } catch (const std::exception &) {
            cancelled = false;
        }
        if (cancelled) {
            // Neither the receipt nor its cancellation has a row: both are settled.
            markJournal(CardGateway::lastJournalId(), QStringLiteral("cancelled"));
            markJournal(approveId, QStringLiteral("cancelled"));
            ShowInfo(QStringLiteral("현금 영수증 승인이 취소되었습니다."));
        } else {
            ShowError(QStringLiteral("현금영수증 취소 승인시 오류가 발생되었습니다.\r\r"
                                     "전산실로 문의하십시요."));
        }
    }

    // Reached after a written issue and after a compensated one alike: figures and history are
    // reloaded and the base OK runs in both cases.
    Reset();
    setBusy(false, false);
    Reload();
    TfrmZZH000::bbtOKClick();
}

void TfrmHZH180::bbt_Agree_CancelClick()
{
    SetStatusMessage(QString());
    if (!IsButtonUsable(bbt_Agree_Cancel))
        return;
    const qint64 amount = AGC_CASH_AMT->value();
    LoadFigures();
    // The cancel amount may not exceed the freshly loaded issued total; e.g. 30000 issued allows
    // any amount from 1 to 30000.
    if (amount > m_issued) {
        ShowError(QStringLiteral("기 발행 영수증 금액보다 많은 금액을 취소할수 없습니다!"));
        AGC_CASH_AMT->setFocus();
        return;
    }
    if (amount <= 0) {
        ShowError(QStringLiteral("영수증 취소 발행 금액을 입력해주세요!"));
        AGC_CASH_AMT->setFocus();
        return;
    }
    const int row = rgrSummary->currentRow();
    // Only a history row marked as an approval and carrying an approval number can be cancelled.
    if (row < 0 || rgrSummary->cell(row, kAgreeYn) != kYes
        || rgrSummary->cell(row, kAgreeNo).trimmed().isEmpty()) {
        ShowError(QStringLiteral("취소할 현금영수증 승인내역을 발행 History에서 선택해주세요!"));
        rgrSummary->setFocus();
        return;
    }
    // The history shows the number masked: the row's stored number stands for it.
    const QString shown = rgrSummary->cell(row, kCardNo);
    QString identNo = IdentText(AGC_TwoTrack->text());
    // When the field still shows the row's masked text, the stored number is fetched instead; a
    // typed number is used as entered and written back.
    const bool fromRow = identNo == shown.trimmed();
    if (fromRow)
        identNo = storedIdentOfCurrentRow();
    else
        AGC_TwoTrack->setText(identNo);
    AGC_TwoTrack_Ora->setText(fromRow ? shown : identNo);
    const bool business = cboCIndividual->currentText() == kBusiness;
    // A number taken from the row is checked by the individual length rule even for a business
    // receipt; an empty stored number fails as missing.
    const QString problem = IdentProblem(identNo, business && !fromRow);
    if (!problem.isEmpty()) {
        ShowError(problem);
        AGC_TwoTrack->setFocus();
        return;
    }

    TCashInfo cash;
    cash.CashKind = 1;
    cash.SaleDate = SaleDate;
    cash.LockerNo = LockerNo;
    cash.LockerSeq = LockerSeq;
    cash.Individual = !business;
    cash.IdentNo = identNo;
    cash.CashAmt = QString::number(amount);
    cash.VatAmt = QString::number(CashVat(amount));
    // The row's approval number and date identify the receipt to cancel.
    const QString orgNo = rgrSummary->cell(row, kAgreeNo).trimmed();
    const QString orgDate = rgrSummary->cell(row, kAgreeDate).trimmed();

    setBusy(true, true);
    const ScopeExit enable([this] { setBusy(false, true); });
    bool cancelled = false;
    try {
        cancelled = CashReceiptCancel(LockerNo, LockerSeq, SaleDate, cash, orgDate, orgNo);
    } catch (const std::exception &e) {
        cash.ResultMsg = QString::fromLocal8Bit(e.what());
    }
    if (!cancelled) {
        if (!cash.ResultMsg.trimmed().isEmpty())
            ShowError(cash.ResultMsg);
        Reset();
        setBusy(false, true);
        AGC_CASH_AMT->setValue(m_issued);
        AGC_CASH_AMT->setFocus();
        return;
    }
    // Read straight after the cancellation so the entry marked is this call's own.
    const QString cancelId = CardGateway::lastJournalId();

    // The network has cancelled: the row is written, and written again when that fails.
    QString error;
    // Written up to kCancelWriteAttempts times, because the network cancellation has already
    // happened and is not reversed automatically.
    const QString paySeq = recordReceipt(receiptInputs(cash, false, identNo),
                                         kCancelWriteAttempts, &error);
    if (!paySeq.isEmpty()) {
        markJournal(cancelId);
        printReceipt(paySeq);
    } else {
        ShowError(QStringLiteral("현금영수증 취소 승인후 데이타 저장시 오류가 발생되었습니다.\r\r"
                                 "취소승인번호: %1\r\r취소는 국세청 전송분에 반영되었고 카드 거래 "
                                 "기록에 남아 있습니다. 관리자에게 알려 주십시오.\r\r에러내용:\r%2")
                      .arg(cash.AgreeNo, error));
        // When every write fails, the journal entry stays unmarked and the cashier may approve the
        // same amount again; the copy drops the cancellation's number and date, and the new
        // approval's outcome is only reported, not written.
        if (ConfirmYesNo(QStringLiteral("취소된 현금영수증을 다시 승인(재발행)하시겠습니까?\r\r"
                                        "데이타에는 취소 전 영수증이 그대로 남아 있습니다."))) {
            TCashInfo again = cash;
            again.AgreeNo.clear();
            again.AgreeDate.clear();
            bool reissued = false;
            try {
                reissued = CashReceiptApprove(LockerNo, LockerSeq, SaleDate, again);
            } catch (const std::exception &) {
                reissued = false;
            }
            if (reissued)
                ShowInfo(QStringLiteral("현금 영수증 취소승인이 취소되었습니다."));
            else
                ShowError(QStringLiteral("현금영수증 취소 승인시 오류가 발생되었습니다.\r\r"
                                         "전산실로 문의하십시요."));
        }
    }
    // Figures and history are reloaded after a successful network cancellation, whether or not its
    // row was written.
    Reset();
    setBusy(false, true);
    Reload();
}

void TfrmHZH180::sbtBillPrintClick()
{
    // Reprints the pay sequence of the selected history row, with the button disabled and a status
    // message shown while the print runs.
    const int row = rgrSummary->currentRow();
    if (rgrSummary->rowCount() == 0 || row < 0) {
        ShowInfo(QStringLiteral("출력할 자료가 없습니다."));
        return;
    }
    SetStatusMessage(QStringLiteral("선택된 현금영수증 자료를 출력중입니다."));
    sbtBillPrint->setEnabled(false);
    printReceipt(rgrSummary->cell(row, kPaySeq));
    SetStatusMessage(QString());
    sbtBillPrint->setEnabled(true);
}
