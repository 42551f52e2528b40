/*
 * Implements the shared payment dialog around the famIpgum frame. Each time the dialog is shown,
 * it copies the visit's sale date, locker, sequence and bill suffix into the frame. Close and OK
 * run checks that end the handler through Abort when they fail. The save helpers post tender lines
 * through callProc inside runSave. postTender adds each posted amount to m_posted, which runSave
 * zeroes first and checkAllPosted compares with the frame's received total. RowsOfGrid and
 * WriteBack carry a host list's cells in and out as plain strings.
 */
#include "payments/PaymentDialog.h"

#include "common/SharedQuery.h"
#include "core/Globals.h"
#include "core/Procedures.h"
#include "framework/FormHelpers.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"
#include "shell/MessageBoxes.h"
#include "shell/TfrmZZD000.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QStringList>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// kUpjang and kPos are sent unchanged as AUPJANG_CODE and APOS_NO with every row that
// postEasyChecks writes.
const QString kUpjang = QStringLiteral("2001");
const QString kPos = QStringLiteral("01");

} // namespace

// famIpgum is built in the initializer list as a child of panMain, so every member function can
// use it from the first show on.
TPaymentDialog::TPaymentDialog(const QString &name, const QString &billSuffix, QWidget *parent)
    : TfrmZZH000(name, parent)
    , famIpgum(Named(new TfamHZF000(panMain), QStringLiteral("famIpgum")))
    , m_billSuffix(billSuffix)
{
    setWindowTitle(QStringLiteral("입금처리"));
    resize(1000, 640);
}

void TPaymentDialog::showEvent(QShowEvent *event)
{
    // The inputs are pushed into the frame on every show, not in the constructor, because the host
    // sets SaleDate and the other inputs after creating the dialog.
    famIpgum->setSaleDate(SaleDate);
    famIpgum->setLockerNo(LockerNo);
    famIpgum->setLockerSeq(LockerSeq);
    famIpgum->setBillSuffix(m_billSuffix);
    TfrmZZH000::showEvent(event);
    // Cash is selected only for a show the program asked for (show or exec), so a show coming from
    // the window system leaves the operator's current tender alone.
    if (!event->spontaneous())
        famIpgum->selectTender(TfamHZF000::Cash);
}

TPaymentDialog::Rows TPaymentDialog::RowsOfGrid(const TRealGrid *grid)
{
    // Every cell's text is copied, row by row, with the column count taken from the model, so
    // every row has the same width; an empty grid gives an empty list.
    Rows rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            row << grid->cell(r, c);
        rows << row;
    }
    return rows;
}

void TPaymentDialog::WriteBack(TRealGrid *grid, const Rows &rows, const QList<int> &columns)
{
    // Only the listed columns are written, and only as far as the shorter of rows and grid rows. A
    // column missing from a row's list writes an empty string through value(c).
    for (int r = 0; r < rows.size() && r < grid->rowCount(); ++r) {
        for (int c : columns)
            grid->setCell(r, c, rows[r].value(c));
    }
}

void TPaymentDialog::bbtCloseClick()
{
    beginHandler(bbtClose);
    // Approved card rows were already written when they were approved, so closing with them would
    // leave those approvals without a payment; the operator must cancel them first.
    if (famIpgum->rgrCard->rowCount() > 0) {
        ShowInfo(QStringLiteral("신용카드 승인건이 존재합니다. 취소후 다시 시도하십시요"));
        // Abort ends the handler here, so the base close below is reached only when no card row
        // exists.
        Abort();
    }
    TfrmZZH000::bbtCloseClick();
}

void TPaymentDialog::bbtOKClick()
{
    beginHandler(bbtOK);
    // The checks run in this order, and the first one that fails shows its message and aborts, so
    // one OK press gives at most one message.
    checkSunbulCard();
    checkOffered();
    checkBalanced();
    TfrmZZH000::bbtOKClick();
}

void TPaymentDialog::checkSunbulCard()
{
    TfamHZF000 *f = famIpgum;
    // Only the length is tested here: a ticked box with an empty number fails because 0 is not 16.
    if (f->chkSunbulCardNo->isChecked() && f->edtSunbulCardNo->text().size() != 16) {
        ShowError(QStringLiteral("선불카드번호 입력이 잘못되었습니다. 확인해보세요."));
        f->edtSunbulCardNo->setFocus();
        Abort();
    }
}

void TPaymentDialog::checkOffered()
{
    // held collects the captions of tenders that are not offered but still carry a nonzero amount.
    // The message then names them together with the captions of every offered tender.
    QStringList held;
    for (int t = 0; t < TfamHZF000::TenderCount; ++t) {
        const auto tender = TfamHZF000::Tender(t);
        if (!famIpgum->tenderOffered(tender) && famIpgum->tenderAmount(tender) != 0)
            held << famIpgum->selector(tender)->text();
    }
    if (held.isEmpty())
        return;
    QStringList offered;
    for (int t = 0; t < TfamHZF000::TenderCount; ++t) {
        if (famIpgum->tenderOffered(TfamHZF000::Tender(t)))
            offered << famIpgum->selector(TfamHZF000::Tender(t))->text();
    }
    ShowInfo(QStringLiteral("%1은(는) 여기서 받을 수 없습니다.\r%2만 받을 수 있습니다.")
                 .arg(held.join(QStringLiteral(", ")), offered.join(QStringLiteral(", "))));
    Abort();
}

void TPaymentDialog::checkBalanced()
{
    // payNoAmt is the total less the deposit less the amount received. For example, 50,000 −
    // 10,000 − 40,000 = 0 passes, while an overpayment gives a negative value and is refused as
    // well.
    if (famIpgum->payNoAmt() != 0) {
        ShowInfo(QStringLiteral("입금액이 정확하지 않습니다"));
        Abort();
    }
}

bool TPaymentDialog::runSave(const std::function<void()> &save,
                             const std::function<void()> &afterCommit)
{
    // m_posted is zeroed so that a save repeated after a rollback does not count the lines of the
    // earlier attempt.
    m_posted = 0;
    try {
        // False from here only when the follow-up failed: the save itself stands.
        SaveInTransaction(dbsDB(), save, afterCommit);
        return true;
    } catch (const HandlerAbort &) {
        return false;
    }
}

void TPaymentDialog::callProc(const QString &name, Params params)
{
    // The registry is checked first, so a procedure the server lacks raises a DbError that names
    // it. Because it is thrown inside the save, it takes the normal rollback path.
    if (!db::ProcRegistry::instance().contains(name))
        throw db::DbError(
            QStringLiteral("서버에 %1 절차가 없어 입금 자료를 저장할 수 없습니다.").arg(name));
    common::callProcedure(dbsDB(), name, std::move(params));
}

void TPaymentDialog::postTender(const QString &proc, const QString &payCode, qint64 amount,
                                const QString &remarks, const Params &extra)
{
    // Every tender line carries the visit keys, member and player name, with AEDITSTATUS fixed at
    // "1".
    Params p{{QStringLiteral("ASALE_DATE"), SaleDate},
             {QStringLiteral("ALOCKER_NO"), LockerNo},
             {QStringLiteral("ALOCKER_SEQ"), LockerSeq},
             {QStringLiteral("APAY_CODE"), payCode},
             {QStringLiteral("APAY_AMT"), QString::number(amount)},
             {QStringLiteral("AMEMBER_NO"), MemberNo},
             {QStringLiteral("AMEMBER_NAME"), ComeName},
             {QStringLiteral("AREMARKS"), remarks},
             {QStringLiteral("AEDITSTATUS"), QStringLiteral("1")}};
    // Extra entries are inserted after the base ones, so an extra key with the same name replaces
    // the base value.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        p.insert(it.key(), it.value());
    callProc(proc, p);
    // The amount is counted only after callProc returns, so a call that throws adds nothing.
    m_posted += amount;
}

void TPaymentDialog::postCash(const QString &proc)
{
    TfamHZF000 *f = famIpgum;
    const qint64 cash = f->tenderAmount(TfamHZF000::Cash);
    // Without cash, no cash line is posted, even when a prepaid amount is entered.
    if (cash <= 0)
        return;
    // Prepaid split, for example: cash 30,000 with prepaid 20,000 posts 20,000 with the card
    // number as remarks, then 10,000 plain. When prepaid equals or exceeds the cash, only the
    // prepaid line is posted.
    const qint64 prepaid = f->chkSunbulCardNo->isChecked() ? f->wneSunbulAmt->value() : 0;
    if (prepaid > 0) {
        postTender(proc, QStringLiteral("110"), prepaid, f->edtSunbulCardNo->text().trimmed());
        if (cash - prepaid > 0)
            postTender(proc, QStringLiteral("110"), cash - prepaid);
    } else {
        postTender(proc, QStringLiteral("110"), cash);
    }
}

void TPaymentDialog::checkAllPosted(qint64 besidesTenders) const
{
    const qint64 taken = famIpgum->payIpgumAmt();
    // Example: the lines posted total 50,000, the deposit posted among them is 10,000 and the
    // frame received 40,000, so the check passes.
    if (m_posted - besidesTenders != taken)
        throw db::DbError(QStringLiteral("받은 결제 %1원 중 %2원만 저장되어 입금을 저장할 수 "
                                         "없습니다. 결제수단을 확인해주세요.")
                              .arg(taken)
                              .arg(m_posted - besidesTenders));
}

void TPaymentDialog::postCardTenders(const QString &proc)
{
    // Each approved card row and each easy-check row becomes one line with pay code 120. The
    // amount is taken from the colSaleAmt text, and text that is not a number posts 0.
    for (int r = 0; r < famIpgum->rgrCard->rowCount(); ++r)
        postTender(proc, QStringLiteral("120"),
                   famIpgum->rgrCard->cell(r, TfamHZF000::colSaleAmt).toLongLong());
    for (int r = 0; r < famIpgum->rgrEasyCheck->rowCount(); ++r)
        postTender(proc, QStringLiteral("120"),
                   famIpgum->rgrEasyCheck->cell(r, TfamHZF000::colSaleAmt).toLongLong(),
                   QStringLiteral("이지체크"));
}

void TPaymentDialog::postEasyChecks(bool withTrack)
{
    const TRealGrid *g = famIpgum->rgrEasyCheck;
    using F = TfamHZF000;
    // Each easy-check row is sent as one PR_HZI010_04 call with every cell trimmed. The bill
    // number is LockerNo, LockerSeq and the suffix joined together. When withTrack is false, the
    // valid-thru and track-two fields are sent empty.
    for (int r = 0; r < g->rowCount(); ++r) {
        const auto at = [&](int col) { return g->cell(r, col).trimmed(); };
        callProc(QStringLiteral("PR_HZI010_04"),
                 {{QStringLiteral("ASALE_DATE"), SaleDate},
                  {QStringLiteral("AUPJANG_CODE"), kUpjang},
                  {QStringLiteral("APOS_NO"), kPos},
                  {QStringLiteral("ABILL_NO"), LockerNo + LockerSeq + m_billSuffix},
                  {QStringLiteral("ASALE_YN"), at(F::colSaleYN)},
                  {QStringLiteral("AAGREE_YN"), at(F::colAgreeYN)},
                  {QStringLiteral("ASALE_AMT"), at(F::colSaleAmt)},
                  {QStringLiteral("ACARD_NO"), at(F::colCardNo)},
                  {QStringLiteral("AVALID_THRU"), withTrack ? at(F::colValidThru) : QString()},
                  {QStringLiteral("AHALBU_MONTH"), at(F::colHalbuMonth)},
                  {QStringLiteral("AAGREE_NO"), at(F::colAgreeNo)},
                  {QStringLiteral("AORG_AGREE_NO"), at(F::colOrgAgreeNo)},
                  {QStringLiteral("ACARD_COMPANY_CODE"), at(F::colCardCompanyCode)},
                  {QStringLiteral("ACARD_COMPANY_NAME"), at(F::colCardCompanyName)},
                  {QStringLiteral("AISSUE_COMPANY_CODE"), at(F::colIssueCompanyCode)},
                  {QStringLiteral("AISSUE_COMPANY_NAME"), at(F::colIssueCompanyName)},
                  {QStringLiteral("ACARD_JOIN_NO"), at(F::colCardJoinNo)},
                  {QStringLiteral("AAGREE_DATE"), at(F::colAgreeDate)},
                  {QStringLiteral("ANORMAL_AGREE_YN"), at(F::colNormalAgreeYN)},
                  {QStringLiteral("ATRACK_TWO"), withTrack ? at(F::colTrackTwo) : QString()},
                  {QStringLiteral("AEDITSTATUS"), QStringLiteral("1")}});
    }
}
