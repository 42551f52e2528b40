// The card tenders of the payment frame: credit cards approved and cancelled at once through the
// card gateway, each answer written as its card row, and cards approved elsewhere, only listed.

#include "payments/TfamHZF000.h"

#include "cardgateway/CardGateway.h"
#include "cardgateway/TPOSCard.h"
#include "cardgateway/TfrmCardRecovery.h"
#include "common/CardServices.h"
#include "core/Globals.h"
#include "core/Money.h"
#include "core/Utils.h"
#include "framework/FormHelpers.h"
#include "framework/controls/MaskEdit.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"
#include "receipts/ReceiptPrinting.h"
#include "shell/MessageBoxes.h"
#include "shell/TfrmZZD000.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include <exception>

namespace {

const QString kYes = QStringLiteral("Y");
const QString kNo = QStringLiteral("N");
const QString kAmountFormat = QStringLiteral("#,##0");

const QString kCardCancelQuestion = QStringLiteral("선택하신 신용카드건을 승인취소 하시겠습니까?");
const QString kEasyCheckDeleteQuestion =
    QStringLiteral("선택하신 이지체크 카드건을 삭제하시겠습니까?");
const QString kSignFailApproval = QStringLiteral(
    "주의\r\r\r\r신용카드 승인 후 전자서명 자료를 등록하지 못했습니다.\r\r고객에게 서명받으세요.");
const QString kSignFailCancel = QStringLiteral(
    "주의\r\r\r\r신용카드 취소승인 후 전자서명 자료를 등록하지 못했습니다.\r\r고객에게 "
    "서명받으세요.");

// The card gateway's program folder (where its journal lives), with a trailing separator.
QString cardFolder()
{
    // Uses the path appFile gives for an empty name when AppFolder is unset. The separator is
    // added only to a non-empty folder, so an empty result stays empty and never becomes "/".
    QString folder = AppFolder.isEmpty() ? appFile(QString()) : AppFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// Amount text for messages. The "#,##0" pattern asks for thousands grouping with no decimals, and
// the suffix is appended after it.
QString won(qint64 amount)
{
    return money::format(amount, kAmountFormat) + QStringLiteral("원");
}

bool isDigits(const QString &text)
{
    // Empty text counts as not digits, so callers need no separate empty check.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        // Only ASCII 0-9 pass. Spaces, '-', full-width digits and any other character reject the
        // whole text.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Validity as YYMM: four digits and a real month.
bool isValidThru(const QString &text)
{
    // Only the month (the last two characters) is range-checked, and any two digits pass as the
    // year. For example, "2513" fails on month 13, while "9901" passes.
    if (text.size() != 4 || !isDigits(text))
        return false;
    const int month = text.mid(2, 2).toInt();
    return month >= 1 && month <= 12;
}

QString errorText(const std::exception &e)
{
    // A database error carries its own text. Any other exception falls back to what(), decoded in
    // the local 8-bit encoding.
    if (auto dbError = dynamic_cast<const db::DbError *>(&e))
        return dbError->text();
    return QString::fromLocal8Bit(e.what());
}

QString text(const TRealGrid *g, int row, int col)
{
    return g->cell(row, col).trimmed();
}

} // namespace

// --- Credit card

bool TfamHZF000::checkCardAmount(TNumEdit *edit, qint64 amount)
{
    QString message;
    // A zero or negative amount is reported as missing input. An amount above the unpaid balance
    // payNoAmt() is refused, and the balance shown is clamped at zero: a balance of -500 is shown
    // as 0.
    if (amount <= 0)
        message = MissingInputMessage(QStringLiteral("결제금액"));
    else if (amount > payNoAmt())
        message = QStringLiteral("결제금액(%1)이 미입금액(%2)보다 많습니다.")
                      .arg(won(amount), won(qMax<qint64>(payNoAmt(), 0)));
    if (message.isEmpty())
        return true;
    ShowInfo(message);
    // Focus and selection go back to the amount so the cashier can type over it. Every refusal in
    // these checks leaves the caller to return without storing anything.
    edit->setFocus();
    edit->selectAll();
    return false;
}

bool TfamHZF000::checkCardNoText(QLineEdit *edit)
{
    const QString textValue = edit->text().trimmed();
    // Swiped input arrives as number=rest. Only the part before the first '=' is checked, so
    // "123456789012=2612" checks the twelve digits "123456789012".
    const qsizetype eq = textValue.indexOf(QLatin1Char('='));
    const QString number = eq < 0 ? textValue : textValue.left(eq);
    // The easy check field accepts a number of 1 digit or more. The credit card field needs at
    // least 12 digits. Both allow at most 19.
    const int minLength = edit == edtEasyCheckCardNo ? 1 : 12;
    if (isDigits(number) && number.size() >= minLength && number.size() <= 19)
        return true;
    ShowInfo(QStringLiteral("카드번호는 공백이나 '-' 없이 숫자로만 입력하십시오."));
    edit->setFocus();
    edit->selectAll();
    return false;
}

bool TfamHZF000::checkValidThru(TMaskEdit *edit)
{
    if (isValidThru(edit->text()))
        return true;
    ShowInfo(QStringLiteral("유효기간은 년월(YY-MM) 네 자리로 입력하십시오."));
    edit->setFocus();
    return false;
}

void TfamHZF000::wneCardAmtEnter()
{
    if (!checkCardAmount(wneCardAmt, wneCardAmt->value()))
        return;
    // The amount is stored in m_card only after it passed the check.
    m_card.SaleAmt = wneCardAmt->value();
    wneCardHalbuMonth->setFocus();
}

void TfamHZF000::edtCardNoEnter()
{
    const QString textValue = edtCardNo->text().trimmed();
    // An empty card number is accepted here. Focus moves on to the instalment months without
    // touching m_card.
    if (textValue.isEmpty()) {
        wneCardHalbuMonth->setFocus();
        return;
    }
    if (!checkCardNoText(edtCardNo))
        return;
    // AnalyzeCardNo fills m_card from the typed or swiped text. The fields are then rewritten with
    // the analysed number and validity.
    AnalyzeCardNo(textValue, m_card);
    edtCardNo->setText(m_card.CardNo);
    wmeCardValidThru->setText(m_card.ValidThru);
    // Validity can be edited only for a keyed-in number. A swiped number brings its own validity,
    // so the field is disabled.
    wmeCardValidThru->setEnabled(m_card.KeyIn);
    if (m_card.KeyIn)
        wmeCardValidThru->setFocus();
    else
        wneCardHalbuMonth->setFocus();
}

void TfamHZF000::wmeCardValidThruEnter()
{
    if (!checkValidThru(wmeCardValidThru))
        return;
    m_card.ValidThru = wmeCardValidThru->text();
    // A keyed-in card gets its TrackTwo built as number=YYMM, for example "123456789012=2612".
    // cardOfRow later recognises keyed-in rows by exactly four characters after '='.
    if (m_card.KeyIn)
        m_card.TrackTwo = m_card.CardNo + QLatin1Char('=') + m_card.ValidThru;
    wneCardHalbuMonth->setFocus();
}

void TfamHZF000::clearCardInputs()
{
    wneCardAmt->setValue(0);
    edtCardNo->clear();
    wmeCardValidThru->clear();
    wmeCardValidThru->setEnabled(true);
    wneCardHalbuMonth->setValue(0);
    // m_card is reset so that a later approval cannot reuse the reply values of an earlier card.
    m_card = TCardInfo();
    wneCardAmt->setFocus();
}

QHash<QString, QString> TfamHZF000::cardRowInputs(const TCardInfo &card, const QString &cardNo,
                                                  const QString &editStatus) const
{
    // These are the named inputs of RecordCardRow. The card number comes from the caller:
    // approvals pass the reply number and cancellations pass the row's number. Validity and track
    // two are always written empty. In this file, editStatus is "1" for approvals and "2" for
    // cancellations.
    return {
        {QStringLiteral("ASALE_DATE"), m_saleDate},
        {QStringLiteral("AUPJANG_CODE"), QString(kGolfFrontUpjang)},
        {QStringLiteral("APOS_NO"), QString(kGolfFrontPos)},
        {QStringLiteral("ABILL_NO"), billNo()},
        {QStringLiteral("ASALE_YN"), card.SaleYN},
        {QStringLiteral("AAGREE_YN"), card.AgreeYN},
        {QStringLiteral("ASALE_AMT"), QString::number(card.SaleAmt)},
        {QStringLiteral("ACARD_NO"), cardNo},
        {QStringLiteral("AVALID_THRU"), QString()},
        {QStringLiteral("AHALBU_MONTH"), QString::number(card.HalbuMonth)},
        {QStringLiteral("AAGREE_NO"), card.AgreeNo},
        {QStringLiteral("AORG_AGREE_NO"), card.OrgAgreeNo},
        {QStringLiteral("ACARD_COMPANY_CODE"), card.CardCompanyCode},
        {QStringLiteral("ACARD_COMPANY_NAME"), card.CardCompanyName},
        {QStringLiteral("AISSUE_COMPANY_CODE"), card.IssueCompanyCode},
        {QStringLiteral("AISSUE_COMPANY_NAME"), card.IssueCompanyName},
        {QStringLiteral("ACARD_JOIN_NO"), card.CardJoinNo},
        {QStringLiteral("AAGREE_DATE"), card.AgreeDate},
        {QStringLiteral("ANORMAL_AGREE_YN"), card.NormalAgreeYN},
        {QStringLiteral("ATRACK_TWO"), QString()},
        {QStringLiteral("AU_EMP_NO"), EmpNo},
        {QStringLiteral("AU_IP"), LocalIp},
        {QStringLiteral("AEDITSTATUS"), editStatus},
    };
}

bool TfamHZF000::resolveUnfinishedCards()
{
    // A card of this bill that the network may have charged without its row (the program
    // stopped, the row could not be written, the answer never came) is settled before a new
    // approval, so that one payment is never charged twice.
    db::Database &db = dbsDB();
    const QString folder = cardFolder();
    // There are no open journal entries for this bill, so approval may go ahead.
    if (UnfinishedCardTransactions(folder, &db, billNo()).isEmpty())
        return true;
    // A scripted run shows no recovery dialog, so any open entry refuses the approval.
    if (!MessageSeam::isScripted()) {
        TfrmCardRecovery dialog(folder, &db, billNo(), window());
        dialog.exec();
        // This is checked again after the dialog, because the cashier may close it with entries
        // still open.
        if (UnfinishedCardTransactions(folder, &db, billNo()).isEmpty())
            return true;
    }
    ShowInfo(QStringLiteral("이 계산서에 마치지 못한 카드 거래가 있습니다.\r\r"
                            "먼저 기록하거나 승인취소한 뒤 다시 승인하십시오."));
    return false;
}

QString TfamHZF000::writeCardRow(const QHash<QString, QString> &inputs)
{
    // Returns the pay sequence of the new row, which saveSignature stores with the image. Callers
    // catch std::exception from here and treat it as the row not being written.
    return RecordCardRow(dbsDB(), cardFolder(), inputs);
}

void TfamHZF000::saveSignature(const TCardInfo &card, const QString &paySeq, const QString &saleYN,
                               const QString &failText)
{
    if (card.SignFileName.isEmpty())
        return;
    if (SaveSignImage(m_saleDate, QString(kGolfFrontUpjang), QString(kGolfFrontPos),
                      card.SignFileName, card.AgreeNo, card.CardNo, card.SaleAmt, paySeq, saleYN,
                      billNo())) {
        // The image file is removed only after it is stored. A failed save keeps the file on disk
        // and shows failText instead.
        QFile::remove(card.SignFileName);
    } else {
        ShowError(failText);
    }
}

void TfamHZF000::addCardRow(TRealGrid *g, const TCardInfo &card, const QString &firstColumn,
                            const QString &marker)
{
    // The values follow the grid's column order. The first column takes firstColumn, the card
    // number chosen by the caller.
    const QStringList values{firstColumn,
                             card.CardCompanyName,
                             card.ValidThru,
                             QString::number(card.HalbuMonth),
                             QString::number(card.SaleAmt),
                             card.AgreeNo,
                             card.SaleYN,
                             card.AgreeYN,
                             card.OrgAgreeNo,
                             card.CardCompanyCode,
                             card.IssueCompanyCode,
                             card.IssueCompanyName,
                             card.CardJoinNo,
                             card.AgreeDate,
                             card.NormalAgreeYN,
                             card.TrackTwo};
    // row stays -1 when appendRow itself throws, so the handler then removes nothing.
    int row = -1;
    // If marking or footers throw after the append, the half-added row is removed and the sums are
    // recalculated before rethrowing. This keeps the grid from listing a row its caller saw fail.
    try {
        row = g->appendRow(values);
        g->setRowMarker(row, marker);
        g->calcFooters();
    } catch (...) {
        if (row >= 0 && row < g->rowCount())
            g->removeRow(row);
        g->calcFooters();
        throw;
    }
}

void TfamHZF000::addStandingCard(const TCardInfo &card)
{
    // Lists a card that is already on record, keyed by its own CardNo and carrying the cancel
    // marker, like a fresh approval.
    addCardRow(rgrCard, card, card.CardNo, QStringLiteral("취소"));
}

TCardInfo TfamHZF000::cardOfRow(const TRealGrid *g, int row) const
{
    TCardInfo card;
    // A null grid or an out-of-range row gives an empty TCardInfo. SignFileName is never read from
    // the grid.
    if (!g || row < 0 || row >= g->rowCount())
        return card;
    card.CardNo = text(g, row, colCardNo);
    card.CardCompanyName = text(g, row, colCardCompanyName);
    card.ValidThru = text(g, row, colValidThru);
    card.HalbuMonth = text(g, row, colHalbuMonth).toInt();
    card.SaleAmt = TextToInt64(text(g, row, colSaleAmt));
    card.AgreeNo = text(g, row, colAgreeNo);
    card.SaleYN = text(g, row, colSaleYN);
    card.AgreeYN = text(g, row, colAgreeYN);
    card.OrgAgreeNo = text(g, row, colOrgAgreeNo);
    card.CardCompanyCode = text(g, row, colCardCompanyCode);
    card.IssueCompanyCode = text(g, row, colIssueCompanyCode);
    card.IssueCompanyName = text(g, row, colIssueCompanyName);
    card.CardJoinNo = text(g, row, colCardJoinNo);
    card.AgreeDate = text(g, row, colAgreeDate);
    card.NormalAgreeYN = text(g, row, colNormalAgreeYN);
    card.TrackTwo = text(g, row, colTrackTwo);
    // KeyIn is restored from the stored track two: exactly four characters after '=' mark a
    // keyed-in number=YYMM. If there is no '=', or the tail is longer, KeyIn stays false.
    const qsizetype eq = card.TrackTwo.indexOf(QLatin1Char('='));
    card.KeyIn = eq >= 0 && card.TrackTwo.mid(eq + 1).size() == 4;
    return card;
}

void TfamHZF000::wneCardHalbuMonthEnter()
{
    // Amount and months are read again from the fields, because either may have changed after its
    // own Enter.
    m_card.SaleAmt = wneCardAmt->value();
    m_card.HalbuMonth = int(wneCardHalbuMonth->value());
    if (!checkCardAmount(wneCardAmt, m_card.SaleAmt))
        return;
    // Validity is checked here only for a keyed-in number that is still on screen.
    if (m_card.KeyIn && !edtCardNo->text().trimmed().isEmpty() && !checkValidThru(wmeCardValidThru))
        return;
    // CardApprove is passed the sale date, locker number and locker sequence, so approval is
    // refused without them.
    if (m_saleDate.isEmpty() || m_lockerNo.isEmpty() || m_lockerSeq.isEmpty()) {
        ShowError(
            QStringLiteral("영업일자와 락카번호가 정해지지 않아 카드 승인을 할 수 없습니다."));
        return;
    }
    // Marks m_card as a normal sale approval. OrgAgreeNo is cleared so no original approval number
    // from an earlier card carries over.
    m_card.SaleYN = kYes;
    m_card.AgreeYN = kYes;
    m_card.OrgAgreeNo.clear();
    m_card.NormalAgreeYN = kYes;

    if (!resolveUnfinishedCards())
        return;

    if (!CardApprove(m_lockerNo, m_lockerSeq, m_saleDate, m_card, billNo())) {
        // Refused: the gateway has shown the network's reason.
        showGatewayFailure(m_card);
        // After a refusal the amount is kept, while the number, validity and months are cleared
        // for a new attempt.
        edtCardNo->clear();
        wmeCardValidThru->clear();
        wmeCardValidThru->setEnabled(true);
        wneCardHalbuMonth->setValue(0);
        wneCardHalbuMonth->setFocus();
        return;
    }

    // The card is charged from here on: it gets its row, or it is cancelled again.
    const TCardInfo approved = m_card;
    // The gateway journal entry of this approval is read right away. reverseUnrecordedApproval can
    // then cancel it through that entry.
    const QString journalId = CardGateway::lastJournalId();
    QString paySeq;
    try {
        paySeq = writeCardRow(cardRowInputs(approved, approved.ReplyCardNo, QStringLiteral("1")));
    } catch (const std::exception &e) {
        clearCardInputs();
        reverseUnrecordedApproval(approved, journalId, errorText(e));
        return;
    }

    // The signature is stored only after the row exists, because it needs the row's pay sequence.
    saveSignature(approved, paySeq, kYes, kSignFailApproval);
    try {
        // If listing fails, the row is already written. m_card is reset and the exception goes on
        // to the caller.
        addCardRow(rgrCard, approved, approved.ReplyCardNo, QStringLiteral("취소"));
    } catch (...) {
        m_card = TCardInfo();
        throw;
    }
    clearCardInputs();
}

void TfamHZF000::showGatewayFailure(const TCardInfo &card)
{
    // The gateway shows the network's refusals itself, but not a failure of its own.
    if (card.ResultCode == QLatin1String("9999"))
        ShowError(QStringLiteral("카드 단말기와 통신하지 못했습니다.\r\r") + card.ResultMsg);
}

void TfamHZF000::reverseUnrecordedApproval(const TCardInfo &approval, const QString &journalId,
                                           const QString &errorText)
{
    ShowError(QStringLiteral("카드 승인 자료를 저장하지 못해 방금 승인을 취소합니다.\r"
                             "카드를 준비해 주세요.\r\r에러내용:\r") +
              errorText);

    // Cancelled through its journal entry, both entries are settled with it; without an entry
    // (none was made) the cancellation goes out directly.
    bool cancelled = false;
    if (!journalId.isEmpty()) {
        cancelled = CancelUnfinishedCard(cardFolder(), journalId);
    } else {
        // A direct cancellation sends the approval's values flagged "N", with its approval number
        // as the original and no signature.
        TCardInfo cancel = approval;
        cancel.SaleYN = kNo;
        cancel.AgreeYN = kNo;
        cancel.OrgAgreeNo = approval.AgreeNo;
        cancel.SignFileName.clear();
        cancelled =
            CardCancel(m_lockerNo, m_lockerSeq, m_saleDate, cancel, approval.AgreeDate, billNo());
    }
    if (!cancelled) {
        // The approval stays open in the card journal and is reported again at start-up.
        ShowError(QStringLiteral("카드 승인을 취소하지 못했습니다.\r"
                                 "카드사에 연락하여 아래 승인을 취소하십시오.\r\r"
                                 "승인일자 %1, 승인번호 %2, 금액 %3\r\r"
                                 "이 승인은 카드 거래 기록에 남아 프로그램을 시작할 때 다시 "
                                 "알려 드립니다.")
                      .arg(FormatYmd(approval.AgreeDate), approval.AgreeNo, won(approval.SaleAmt)));
        return;
    }
    ShowInfo(QStringLiteral("카드 승인(승인번호 %1, 금액 %2)을 취소했습니다.\r"
                            "다시 결제하십시오.")
                 .arg(approval.AgreeNo, won(approval.SaleAmt)));
}

void TfamHZF000::rgrCardRowMarkerClick(int row)
{
    if (row < 0 || row >= rgrCard->rowCount())
        return;
    if (!AskYesNo(kCardCancelQuestion))
        return;
    // card becomes the cancellation request, while original keeps the row's approval values for
    // the row and voucher.
    TCardInfo card = cardOfRow(rgrCard, row);
    const TCardInfo original = card;
    card.OrgAgreeNo = original.AgreeNo;
    card.SignFileName.clear();
    // The original approval date is passed along. On success, card carries the cancellation's
    // approval number and date, and the code below reads them from it.
    if (!CardCancel(m_lockerNo, m_lockerSeq, m_saleDate, card, original.AgreeDate, billNo())) {
        showGatewayFailure(card);  // a refusal the gateway has shown already
        return;
    }

    // The cancellation stands at the network: its row (the approval's values, the
    // cancellation's approval number), its signature and the customer's voucher.
    TCardInfo cancelRow = original;
    cancelRow.SaleYN = kNo;
    cancelRow.AgreeYN = kNo;
    cancelRow.AgreeNo = card.AgreeNo;
    cancelRow.OrgAgreeNo = original.AgreeNo;
    try {
        const QString paySeq =
            writeCardRow(cardRowInputs(cancelRow, original.CardNo, QStringLiteral("2")));
        // The signature belongs to the cancellation row, which is a sale-flag "N" row.
        cancelRow.SignFileName = card.SignFileName;
        saveSignature(cancelRow, paySeq, kNo, kSignFailCancel);
    } catch (const std::exception &e) {
        // The card is cancelled all the same: the row leaves the grid, the journal keeps the
        // cancellation for the cashier.
        ShowError(QStringLiteral("카드 승인은 취소되었으나 취소 자료를 저장하지 못했습니다.\r"
                                 "취소 내역(승인번호 %1)은 카드 거래 기록에 남아 프로그램을 "
                                 "시작할 때 다시 알려 드립니다.\r\r에러내용:\r")
                      .arg(card.AgreeNo) +
                  errorText(e));
    }

    // The voucher uses the cancellation's date, company, join number and approval number, with the
    // original's months, validity and amount. The reply number is preferred when the gateway gave
    // one.
    PrintCardCancelVoucher(card.AgreeDate, card.CardCompanyName, card.CardJoinNo,
                           original.HalbuMonth, original.ValidThru, card.AgreeNo, original.SaleAmt,
                           card.ReplyCardNo.isEmpty() ? original.CardNo : card.ReplyCardNo);

    // The row leaves the grid even when writing the cancellation row failed, because the card is
    // already cancelled at the network.
    rgrCard->removeRow(row);
    rgrCard->calcFooters();
    clearCardInputs();
}

// --- Card approved elsewhere

void TfamHZF000::wneEasyCheckAmtEnter()
{
    if (!checkCardAmount(wneEasyCheckAmt, wneEasyCheckAmt->value()))
        return;
    m_easyCheck.SaleAmt = wneEasyCheckAmt->value();
    edtEasyCheckCardNo->setFocus();
}

void TfamHZF000::edtEasyCheckCardNoEnter()
{
    const QString textValue = edtEasyCheckCardNo->text().trimmed();
    // Unlike the credit card field, an easy check number is required.
    if (textValue.isEmpty()) {
        ShowMissingInput(lblEasyCheckCardNo, edtEasyCheckCardNo);
        return;
    }
    if (!checkCardNoText(edtEasyCheckCardNo))
        return;
    // The company name and join number shown next to the number come from the analysis.
    AnalyzeCardNo(textValue, m_easyCheck);
    edtEasyCheckCardNo->setText(m_easyCheck.CardNo);
    mdtEasyCheckValidThru->setText(m_easyCheck.ValidThru);
    wlbEasyCheckCardCompanyName->setText(m_easyCheck.CardCompanyName);
    wlbEasyCheckJoinNo->setText(m_easyCheck.CardJoinNo);
    if (m_easyCheck.KeyIn)
        mdtEasyCheckValidThru->setFocus();
    else
        wneEasyCheckHalbuMonth->setFocus();
}

void TfamHZF000::mdtEasyCheckValidThruEnter()
{
    if (!checkValidThru(mdtEasyCheckValidThru))
        return;
    m_easyCheck.ValidThru = mdtEasyCheckValidThru->text();
    wneEasyCheckHalbuMonth->setFocus();
}

void TfamHZF000::edtEasyCheckAgreeNoEnter()
{
    // The required fields are checked in screen order, and only the first empty one is reported
    // and focused.
    const QList<QPair<QLabel *, QWidget *>> required{{lblEasyCheckCardNo, edtEasyCheckCardNo},
                                                     {lblEasyCheckValidThru, mdtEasyCheckValidThru},
                                                     {lblEasyCheckAgreeNo, edtEasyCheckAgreeNo}};
    for (const auto &[label, input] : required) {
        // The validity control is read through its own type; every other required input here is a
        // QLineEdit, hence the cast.
        const QString value = input == mdtEasyCheckValidThru
                                  ? mdtEasyCheckValidThru->text()
                                  : static_cast<QLineEdit *>(input)->text();
        if (value.trimmed().isEmpty()) {
            ShowMissingInput(label, input);
            return;
        }
    }
    if (!checkCardNoText(edtEasyCheckCardNo) || !checkValidThru(mdtEasyCheckValidThru))
        return;
    if (!checkCardAmount(wneEasyCheckAmt, wneEasyCheckAmt->value()))
        return;

    // The record as the inputs show it now (any of them may have been changed since its Enter).
    if (m_easyCheck.CardNo != edtEasyCheckCardNo->text().trimmed())
        AnalyzeCardNo(edtEasyCheckCardNo->text().trimmed(), m_easyCheck);
    m_easyCheck.SaleAmt = wneEasyCheckAmt->value();
    m_easyCheck.ValidThru = mdtEasyCheckValidThru->text();
    m_easyCheck.HalbuMonth = int(wneEasyCheckHalbuMonth->value());
    m_easyCheck.AgreeNo = edtEasyCheckAgreeNo->text().trimmed();
    m_easyCheck.SaleYN = kYes;
    m_easyCheck.AgreeYN = kYes;
    m_easyCheck.OrgAgreeNo.clear();
    // The agreement date is the sale date. NormalAgreeYN "N" and an empty TrackTwo mark a card
    // approved elsewhere.
    m_easyCheck.AgreeDate = m_saleDate;
    m_easyCheck.NormalAgreeYN = kNo;
    m_easyCheck.TrackTwo.clear();
    try {
        // The card is only listed, with the delete marker. No gateway call and no database write
        // happen here.
        addCardRow(rgrEasyCheck, m_easyCheck, m_easyCheck.CardNo, QStringLiteral("삭제"));
    } catch (...) {
        // If listing fails, m_easyCheck is reset and the exception goes on to the caller.
        m_easyCheck = TCardInfo();
        throw;
    }
    clearEasyCheckInputs();
}

void TfamHZF000::clearEasyCheckInputs()
{
    wneEasyCheckAmt->setValue(0);
    edtEasyCheckCardNo->clear();
    mdtEasyCheckValidThru->clear();
    wneEasyCheckHalbuMonth->setValue(0);
    edtEasyCheckAgreeNo->clear();
    wlbEasyCheckCardCompanyName->clear();
    wlbEasyCheckJoinNo->clear();
    m_easyCheck = TCardInfo();
    wneEasyCheckAmt->setFocus();
}

void TfamHZF000::rgrEasyCheckRowMarkerClick(int row)
{
    if (row < 0 || row >= rgrEasyCheck->rowCount())
        return;
    if (!AskYesNo(kEasyCheckDeleteQuestion))
        return;
    // Only the grid row goes away. The card was approved elsewhere, so there is nothing to cancel
    // at the gateway.
    rgrEasyCheck->removeRow(row);
    rgrEasyCheck->calcFooters();
}
