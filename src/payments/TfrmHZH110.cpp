/*
 * Cancels, one after another, the card approvals of one bill and records each cancellation.
 * SetBill sets the date, locker, sequence and pay kind. A paint while armed queues FormPaint,
 * which loads the bill's still-open approvals into the read-only list and runs cancelRow on each
 * row. cancelRow asks the network to cancel through CardCancel, writes the cancellation row and
 * any signature image, prints a voucher and marks the row. m_running keeps a second run from
 * starting while one is under way, and OK or Close during a run call Abort first.
 */
#include "payments/TfrmHZH110.h"

#include "cardgateway/CardGateway.h"
#include "common/CardServices.h"
#include "common/SharedQuery.h"
#include "core/Globals.h"
#include "framework/FormHelpers.h"
#include "framework/TfrmZZI000.h"
#include "framework/grid/RealGrid.h"
#include "framework/report/ReportData.h"
#include "receipts/ReceiptForms.h"
#include "shell/MessageBoxes.h"

#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kNo = QStringLiteral("N");
const QString kYes = QStringLiteral("Y");
// The mark put in the CANCEL_YN column of a row whose cancellation was recorded.
const QString kCancelled = QStringLiteral("정상");
// The AEDITSTATUS value sent with every cancellation row.
const QString kCancelEdit = QStringLiteral("2");

// The card gateway's program folder (where its journal lives), with a trailing separator.
QString gatewayFolder()
{
    // AppFolder wins when it is set, otherwise appFile's folder is used. "C:/pos" becomes
    // "C:/pos/", while an empty folder stays empty rather than turning into "/".
    QString folder = AppFolder.isEmpty() ? appFile(QString()) : AppFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// Resets the flag when the scope ends, also when an exception leaves it.
class RunningFlag
{
public:
    // Setting the flag on construction and clearing it in the destructor ties it to the scope.
    // Copying is deleted, so only one object ever clears it.
    explicit RunningFlag(bool &flag) : m_flag(flag) { m_flag = true; }
    ~RunningFlag() { m_flag = false; }
    RunningFlag(const RunningFlag &) = delete;
    RunningFlag &operator=(const RunningFlag &) = delete;

private:
    bool &m_flag;
};

} // namespace

TfrmHZH110::TfrmHZH110(QWidget *parent)
    : TfrmZZH000(QStringLiteral("frmHZH110"), parent)
    , wlbLockerNo(MakeValueLabel(panMain, QStringLiteral("wlbLockerNo"), 80))
    , wlbComeName(MakeValueLabel(panMain, QStringLiteral("wlbComeName"), 120))
    , rgrGrid(new TRealGrid(panMain))
    , bbtRetry(MakeButton(panButtons, QStringLiteral("bbtRetry"), QStringLiteral("재시도")))
{
    setWindowTitle(QStringLiteral("신용카드 정보[승인취소]"));
    resize(640, 280);
    buildForm();
    addButton(bbtRetry, bbtOK);
    // The close button lies outside the visible part of this dialog: it takes no room, and
    // F12 and Esc still reach it.
    bbtClose->setFixedSize(0, 0);
    bbtClose->setFlat(true);
}

void TfrmHZH110::buildForm()
{
    auto layout = new QVBoxLayout(panMain);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto header = new QGridLayout;
    header->setHorizontalSpacing(6);
    header->addWidget(MakeCaption(panMain, QStringLiteral("락카번호")), 0, 0);
    header->addWidget(wlbLockerNo, 0, 1);
    header->addWidget(MakeCaption(panMain, QStringLiteral("내장객명")), 0, 2);
    header->addWidget(wlbComeName, 0, 3);
    header->setColumnStretch(4, 1);
    layout->addLayout(header);

    rgrGrid->setObjectName(QStringLiteral("rgrGrid"));
    rgrGrid->setReadOnly(true);
    rgrGrid->setRowSelect(true);
    rgrGrid->setInsertAllowed(false);
    rgrGrid->setDeleteAllowed(false);
    rgrGrid->setColors(TRealColors::golf());
    const QString amount = QStringLiteral("#,##0");
    // The column order here must match the col… enumerators and the SELECT in listSql, because
    // LoadList copies query values by position.
    rgrGrid->setColumns({
        TRealColumn(QStringLiteral("CARD_NO"), QStringLiteral("카드번호"), 140).textFooter(),
        TRealColumn(QStringLiteral("CARD_COMPANY_NAME"), QStringLiteral("카드사명"), 90),
        TRealColumn(QStringLiteral("VALID_THRU"), QStringLiteral("유효기간"), 60).center(),
        TRealColumn(QStringLiteral("HALBU_MONTH"), QStringLiteral("할부기간"), 60).right(),
        TRealColumn(QStringLiteral("SALE_AMT"), QStringLiteral("결제금액"), 90).right()
            .numberFormat(amount).sumFooter(amount),
        TRealColumn(QStringLiteral("AGREE_NO"), QStringLiteral("승인번호"), 80).center(),
        TRealColumn(QStringLiteral("SALE_YN"), QStringLiteral("판매구분")).hide(),
        TRealColumn(QStringLiteral("AGREE_YN"), QStringLiteral("승인구분")).hide(),
        TRealColumn(QStringLiteral("ORG_AGREE_NO"), QStringLiteral("원승인번호")).hide(),
        TRealColumn(QStringLiteral("CARD_COMPANY_CODE"), QStringLiteral("카드사(매입사)코드"))
            .hide(),
        TRealColumn(QStringLiteral("ISSUE_COMPANY_CODE"), QStringLiteral("발급사코드")).hide(),
        TRealColumn(QStringLiteral("ISSUE_COMPANY_NAME"), QStringLiteral("발급사명")).hide(),
        TRealColumn(QStringLiteral("CARD_JOIN_NO"), QStringLiteral("가맹번호")).hide(),
        TRealColumn(QStringLiteral("AGREE_DATE"), QStringLiteral("카드승인일자")).hide(),
        TRealColumn(QStringLiteral("NORMAL_AGREE_YN"), QStringLiteral("카드승인여부")).hide(),
        TRealColumn(QStringLiteral("TRACK_TWO"), QStringLiteral("트랙2")).hide(),
        TRealColumn(QStringLiteral("CANCEL_YN"), QStringLiteral("승인취소여부"), 80).center(),
    });
    rgrGrid->setFooterVisible(true);
    // The card-number column carries the footer caption, and SALE_AMT carries the sum.
    rgrGrid->setFooterText(colCardNo, QStringLiteral("합계"));
    layout->addWidget(rgrGrid, 1);
}

void TfrmHZH110::SetBill(const QString &saleDate, const QString &lockerNo,
                         const QString &lockerSeq, const QString &payGubun,
                         const QString &comeName)
{
    SaleDate = saleDate;
    LockerNo = lockerNo;
    LockerSeq = lockerSeq;
    PayGubun = payGubun;
    wlbLockerNo->setText(lockerNo);
    wlbComeName->setText(comeName);
}

QString TfrmHZH110::BillNo() const
{
    return CardBillNo(LockerNo, LockerSeq, PayGubun);
}

QString TfrmHZH110::listSql()
{
    // Approvals only: the cancellation rows of the bill are no approvals to cancel.
    return QStringLiteral(
        "SELECT FN_ZA010MS_04(T.CARD_NO) AS CARD_NO, T.CARD_COMPANY_NAME, T.VALID_THRU, "
        "T.HALBU_MONTH, T.SALE_AMT, T.AGREE_NO, T.SALE_YN, T.AGREE_YN, T.ORG_AGREE_NO, "
        "T.CARD_COMPANY_CODE, T.ISSUE_COMPANY_CODE, T.ISSUE_COMPANY_NAME, T.CARD_JOIN_NO, "
        "T.AGREE_DATE, T.NORMAL_AGREE_YN, FN_ZA010MS_04(T.TRACK_TWO) AS TRACK_TWO, "
        "NULL AS CANCEL_YN "
        "FROM IA030MS T "
        "WHERE T.SALE_DATE = :SALE_DATE AND T.UPJANG_CODE = :UPJANG_CODE "
        "AND T.POS_NO = :POS_NO "
        "AND T.BILL_NO = CAST(:LOCKER_NO AS TEXT) || CAST(:LOCKER_SEQ AS TEXT) "
        "|| CAST(:CCD_PAY_GUBUN AS TEXT) "
        "AND T.NORMAL_AGREE_YN = 'Y' AND T.SALE_AMT > 0 "
        "AND NOT EXISTS (SELECT 1 FROM IA030MS C WHERE C.SALE_DATE = T.SALE_DATE "
        "AND C.UPJANG_CODE = T.UPJANG_CODE AND C.POS_NO = T.POS_NO AND C.BILL_NO = T.BILL_NO "
        "AND C.NORMAL_AGREE_YN = 'Y' AND C.SALE_AMT < 0 AND C.CARD_NO = T.CARD_NO "
        "AND C.ORG_AGREE_NO = T.AGREE_NO) "
        "ORDER BY T.PAY_SEQ");
}

void TfrmHZH110::LoadList()
{
    // Clearing first keeps a retry from appending the same approvals twice.
    rgrGrid->clearRows();
    db::Database &db = screenDb();
    // With the database closed the list stays empty, and the footers are still recalculated, to 0.
    if (db.isOpen()) {
        db::Query q(db);
        try {
            q.setSql(listSql());
            common::bindParams(q, {{QStringLiteral("SALE_DATE"), SaleDate},
                                   {QStringLiteral("UPJANG_CODE"), QString(kGolfFrontUpjang)},
                                   {QStringLiteral("POS_NO"), QString(kGolfFrontPos)},
                                   {QStringLiteral("LOCKER_NO"), LockerNo},
                                   {QStringLiteral("LOCKER_SEQ"), LockerSeq},
                                   {QStringLiteral("CCD_PAY_GUBUN"), PayGubun}});
            q.open();
            while (q.next()) {
                QStringList values;
                // Copies positions 0 up to and including colCancelYN, so the SELECT must list the
                // columns in exactly this order.
                for (int i = 0; i <= colCancelYN; ++i)
                    values << q.value(i);
                rgrGrid->appendRow(values);
            }
        } catch (const db::DbError &) {
            // The list keeps what was read before the failure.
        }
        q.close();
    }
    rgrGrid->calcFooters();
}

void TfrmHZH110::paintEvent(QPaintEvent *event)
{
    TfrmZZH000::paintEvent(event);
    // A paint does nothing during a run, while a run is already queued, or while not armed.
    if (m_running || m_queued || !m_armed)
        return;
    // The run shows boxes and prints: it starts after the paint, from the event loop.
    m_armed = false;
    m_queued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_queued = false;
            // The dialog may have closed before the queued call arrives; in that case no run
            // starts.
            if (isVisible())
                RunHandler([this] { FormPaint(); });
        },
        Qt::QueuedConnection);
}

void TfrmHZH110::changeEvent(QEvent *event)
{
    // The cashier went to another window: the next paint retries. Boxes of a run do not
    // count, the run is still going on when they take the focus.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && !m_running
        && m_runs > 0)
        m_armed = true;
    TfrmZZH000::changeEvent(event);
}

void TfrmHZH110::bbtOKClick()
{
    // A run in progress is aborted before the base handler acts on OK.
    if (m_running)
        Abort();
    TfrmZZH000::bbtOKClick();
}

void TfrmHZH110::bbtCloseClick()
{
    if (m_running)
        Abort();
    TfrmZZH000::bbtCloseClick();
}

void TfrmHZH110::FormPaint()
{
    // A call during a run returns at once. RunningFlag clears m_running even when a step throws,
    // and m_runs counts the runs started, for changeEvent.
    if (m_running)
        return;
    RunningFlag running(m_running);
    ++m_runs;
    LoadList();
    // The loop stops at the first row whose cancellation could not be recorded, and later rows
    // stay uncancelled. A cancellation the network refuses returns true, so the loop moves on to
    // the next card.
    for (int row = 0; row < rgrGrid->rowCount(); ++row) {
        if (!cancelRow(row))
            return;
    }
}

void TfrmHZH110::fillCard(int row)
{
    const auto cell = [&](int col) { return rgrGrid->cell(row, col); };
    // Resetting first leaves nothing from the previous row in m_card. SaleYN and AgreeYN are "N",
    // and OrgAgreeNo is the approval that is being cancelled.
    m_card = TCardInfo();
    m_card.CardNo = cell(colCardNo);
    m_card.CardCompanyName = cell(colCardCompanyName);
    m_card.ValidThru = cell(colValidThru);
    // Text that cannot be read gives 0 for the months and for the amount.
    m_card.HalbuMonth = cell(colHalbuMonth).trimmed().toInt();
    m_card.SaleAmt = cell(colSaleAmt).trimmed().toLongLong();
    m_card.AgreeNo = cell(colAgreeNo);
    m_card.SaleYN = kNo;
    m_card.AgreeYN = kNo;
    m_card.OrgAgreeNo = cell(colAgreeNo);
    m_card.CardCompanyCode = cell(colCardCompanyCode);
    m_card.IssueCompanyCode = cell(colIssueCompanyCode);
    m_card.IssueCompanyName = cell(colIssueCompanyName);
    m_card.CardJoinNo = cell(colCardJoinNo);
    m_card.AgreeDate = cell(colAgreeDate);
    m_card.NormalAgreeYN = cell(colNormalAgreeYN);
    m_card.TrackTwo = cell(colTrackTwo);
}

QHash<QString, QString> TfrmHZH110::cancelInputs(int row) const
{
    const auto cell = [&](int col) { return rgrGrid->cell(row, col); };
    // Every field comes from the list row except AAGREE_NO, which reads m_card as CardCancel left
    // it. This must therefore be called before fillCard refills m_card.
    return {{QStringLiteral("ASALE_DATE"), SaleDate},
            {QStringLiteral("AUPJANG_CODE"), QString(kGolfFrontUpjang)},
            {QStringLiteral("APOS_NO"), QString(kGolfFrontPos)},
            {QStringLiteral("ABILL_NO"), BillNo()},
            {QStringLiteral("ASALE_YN"), kNo},
            {QStringLiteral("AAGREE_YN"), kNo},
            {QStringLiteral("ASALE_AMT"), cell(colSaleAmt)},
            {QStringLiteral("ACARD_NO"), cell(colCardNo)},
            {QStringLiteral("AVALID_THRU"), cell(colValidThru)},
            {QStringLiteral("AHALBU_MONTH"), cell(colHalbuMonth)},
            {QStringLiteral("AAGREE_NO"), m_card.AgreeNo},
            {QStringLiteral("AORG_AGREE_NO"), cell(colAgreeNo)},
            {QStringLiteral("ACARD_COMPANY_CODE"), cell(colCardCompanyCode)},
            {QStringLiteral("ACARD_COMPANY_NAME"), cell(colCardCompanyName)},
            {QStringLiteral("AISSUE_COMPANY_CODE"), cell(colIssueCompanyCode)},
            {QStringLiteral("AISSUE_COMPANY_NAME"), cell(colIssueCompanyName)},
            {QStringLiteral("ACARD_JOIN_NO"), cell(colCardJoinNo)},
            {QStringLiteral("AAGREE_DATE"), cell(colAgreeDate)},
            {QStringLiteral("ANORMAL_AGREE_YN"), cell(colNormalAgreeYN)},
            {QStringLiteral("ATRACK_TWO"), cell(colTrackTwo)},
            {QStringLiteral("AU_EMP_NO"), EmpNo},
            {QStringLiteral("AU_IP"), LocalIp},
            {QStringLiteral("AEDITSTATUS"), kCancelEdit}};
}

QString TfrmHZH110::writeCardRow(const QHash<QString, QString> &inputs)
{
    // Returns the pay sequence of the written row, which SaveSignImage receives.
    return RecordCardRow(screenDb(), gatewayFolder(), inputs);
}

bool TfrmHZH110::cancelRow(int row)
{
    fillCard(row);
    // The prompt to present a card appears only when the bill has more than one approval.
    if (rgrGrid->rowCount() > 1)
        ShowInfo(QStringLiteral("%1 카드를 준비해 주세요.").arg(m_card.CardNo));
    // The network knows the approval by its own date (an approval after midnight is not on the
    // business date); the journal files the cancellation under this bill.
    const QString approvalDate = m_card.AgreeDate;
    // When the network does not cancel, the row's mark is cleared and true lets the loop go on.
    // Nothing is written or printed for that row.
    if (!CardCancel(LockerNo, LockerSeq, SaleDate, m_card, approvalDate, BillNo())) {
        rgrGrid->setCell(row, colCancelYN, QString());
        return true;
    }

    // The network has cancelled: record it at once.
    const QString cancelNo = m_card.AgreeNo;
    // An empty failure text after the try block means the cancellation was recorded.
    QString failure;
    try {
        const QHash<QString, QString> inputs = cancelInputs(row);
        const QString paySeq = writeCardRow(inputs);   // marks the journal entry recorded
        // A signature is saved only when CardCancel left a sign file. The file is deleted only
        // after a successful save, and a failed save warns without stopping the run.
        if (!m_card.SignFileName.isEmpty()) {
            if (SaveSignImage(SaleDate, QString(kGolfFrontUpjang), QString(kGolfFrontPos),
                              m_card.SignFileName, cancelNo, m_card.CardNo, m_card.SaleAmt,
                              paySeq, kYes, BillNo())) {
                QFile::remove(m_card.SignFileName);
            } else {
                ShowError(QStringLiteral("주의\r\r\r\r신용카드 취소승인 후 전자서명 자료를 등록하지 "
                                         "못했습니다.\r\r고객에게 서명받으세요."));
            }
        }
    } catch (const db::DbError &e) {
        failure = e.text().isEmpty() ? QStringLiteral("(내용 없음)") : e.text();
    }

    // The voucher of the cancellation names the approval it cancels.
    fillCard(row);
    printVoucher();
    // m_card is cleared so that no card data stays on the dialog after the row is done.
    m_card = TCardInfo();
    if (failure.isEmpty()) {
        rgrGrid->setCell(row, colCancelYN, kCancelled);
        return true;
    }
    // Recording failed after the network cancelled: the row is left unmarked and false stops the
    // run. The message gives the card, the original approval and the cancellation number.
    rgrGrid->setCell(row, colCancelYN, QString());
    ShowError(QStringLiteral("신용카드 취소승인은 카드사에서 처리되었으나 취소내역을 자료에 "
                             "기록하지 못했습니다.\r\r카드번호: %1\r원승인번호: %2\r"
                             "취소승인번호: %3\r\r취소전표는 출력되었습니다. 이 거래는 카드 거래 "
                             "기록에 남아 있으니 관리자에게 알려 주십시오.\r\r에러내용:\r%4")
                  .arg(rgrGrid->cell(row, colCardNo), rgrGrid->cell(row, colAgreeNo), cancelNo,
                       failure));
    return false;
}

void TfrmHZH110::printVoucher()
{
    QString course;
    QString time;
    // The visit is looked up by the approval date as the sale date, together with the locker and
    // name shown in the labels. The lowest LOCKER_SEQ comes first.
    const std::optional<QStringList> visit = common::firstRow(
        QStringLiteral("SELECT COME_COURSE, COME_TIME FROM HA010MS WHERE SALE_DATE = :SALE_DATE "
                       "AND LOCKER_NO = :LOCKER_NO AND COME_NAME = :COME_NAME "
                       "ORDER BY LOCKER_SEQ"),
        {{QStringLiteral("SALE_DATE"), m_card.AgreeDate},
         {QStringLiteral("LOCKER_NO"), wlbLockerNo->text()},
         {QStringLiteral("COME_NAME"), wlbComeName->text()}});
    if (visit && visit->size() >= 2) {
        course = visit->at(0).left(3);
        const QString t = visit->at(1);
        // A time such as "0715" becomes "07:15", and the course keeps its first three characters.
        if (!t.isEmpty())
            time = t.mid(0, 2) + QLatin1Char(':') + t.mid(2, 2);
    }

    TfrmHAR110 form;
    form.setLabelText(QStringLiteral("qrlComeDate"), m_card.AgreeDate);
    form.setLabelText(QStringLiteral("qrlComeName"), wlbComeName->text());
    form.setLabelText(QStringLiteral("qrlComeCourse"), course);
    form.setLabelText(QStringLiteral("qrlComeTime"), time);
    form.setLabelText(QStringLiteral("qrlLockerNo"), wlbLockerNo->text());
    form.setLabelText(QStringLiteral("qrlCardCompanyName"), m_card.CardCompanyName);
    form.setLabelText(QStringLiteral("qrlCardJoinNo"), m_card.CardJoinNo);
    form.setLabelText(QStringLiteral("qrlCardNo"), receiptCardNo(m_card.CardNo));
    form.setLabelText(QStringLiteral("qrlAgreeNo"), m_card.AgreeNo);
    form.setLabelText(QStringLiteral("qrlValidThru"), m_card.ValidThru);
    form.setLabelText(QStringLiteral("qrlAgreeAmt"),
                      formatReportAmount(m_card.SaleAmt, QStringLiteral("#,###")));
    form.setLabelText(QStringLiteral("qrlHalbu"), QString::number(m_card.HalbuMonth));
    form.setLabelText(QStringLiteral("qrlCEO"), ReceiptRemark);
    // With no approval number, nothing is printed.
    if (form.labelText(QStringLiteral("qrlAgreeNo")).isEmpty())
        return;
    // The two copies print in turn. A failed print stops the loop, so a failure on the first copy
    // also skips the second, and each copy that printed is added to m_printouts.
    for (const QString &copy : {kSubmitCopy, kCustomerCopy}) {
        form.setLabelText(QStringLiteral("qrlSup"), copy);
        if (!form.print()) {
            // The cancellation stands; only the paper is missing.
            ShowError(QStringLiteral("취소전표를 출력하지 못했습니다.\r\r") + form.lastError());
            return;
        }
        m_printouts.append({form.objectName().mid(3), copy, form.lastOutputFile()});
    }
}
