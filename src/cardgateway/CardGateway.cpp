/*
 * Front-desk card and cash-receipt payments through the card terminal. The approve and cancel
 * entry points build a TPOSCard request through CardTransaction or CashReceiptTransaction, copy
 * the terminal's reply into the caller's TCardInfo or TCashInfo, and write progress to daily and
 * card log files under the program folder. A CardJournal kept in that folder holds open card
 * transactions. RecordCardRow lets an entry go once its row is committed. At terminal start-up,
 * RecoverUnfinishedCardTransactions first marks entries whose rows the database already holds,
 * then hands the rest to a recovery dialog or a message box. The record, cancel and checked
 * functions at the end are that dialog's actions.
 */
#include "cardgateway/CardGateway.h"

#include "core/BusinessCodes.h"
#include "cardgateway/CardJournal.h"
#include "core/Clock.h"
#include "core/Cp949.h"
#include "core/Db.h"
#include "core/Globals.h"
#include "shell/MessageBoxes.h"
#include "core/Procedures.h"
#include "shell/TfrmZZD000.h"
#include "cardgateway/TfrmCardRecovery.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <exception>

namespace {

// Adds a trailing slash so file names can be appended, e.g. "C:/golf" gives "C:/golf/". An empty
// folder stays empty, so the resulting paths are relative to the current folder.
QString folderOf(const QString &programFolder)
{
    QString folder = programFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// AppFolder when it is set, otherwise the result of appFile with an empty name.
QString programFolder()
{
    return folderOf(AppFolder.isEmpty() ? appFile(QString()) : AppFolder);
}

void appendFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    if (file.open(QIODevice::Append))
        file.write(data);   // write errors are ignored
}

// Surrounding blanks are ignored; text that is not a number gives 0 (QString::toInt), e.g. " 12 "
// gives 12 and "" gives 0. toInt64 below works the same way.
int toInt(const QString &text)
{
    return text.trimmed().toInt();
}

qint64 toInt64(const QString &text)
{
    return text.trimmed().toLongLong();
}

// Shared body of CardApprove and CardCancel. The request uses the front desk's business and POS
// codes, no card data and no key-in, a service charge of 0, and the VAT derived from the sale
// amount.
bool cardRequest(bool approve, const QString &lockerNo, const QString &lockerSeq,
                 const QString &businessDate, TCardInfo &card, const QString &orgDate,
                 const QString &billNo)
{
    try {
        TCatResult r;
        // The original approval date falls back to the business date when the caller gives none,
        // which is the case for every approval.
        const QString original = orgDate.trimmed().isEmpty() ? businessDate : orgDate.trimmed();
        const bool ok = CardTransaction(approve, businessDate, QString(biz::kFrontUpjang),
                                        QString(biz::kFrontPos), toInt(lockerNo), toInt(lockerSeq),
                                        QString(), false, card.SaleAmt, CardVat(card.SaleAmt), 0,
                                        card.HalbuMonth, original, card.OrgAgreeNo, CardTerminalId,
                                        programFolder(), TPOSCard::KsnetVan, r, billNo);
        // On refusal the message box shows the untrimmed code and message, and only those two
        // fields of the card are updated.
        if (!ok) {
            ShowError(r.ResultCode + QLatin1Char('\r') + r.ResultMsg);
            card.ResultCode = r.ResultCode;
            card.ResultMsg = r.ResultMsg;
            return false;
        }
        card.AgreeDate = r.AgreeDate.trimmed();
        card.AgreeNo = r.AgreeNo.trimmed();
        card.CardCompanyCode = r.CompanyCode.trimmed();
        card.CardCompanyName = r.CompanyName.trimmed();
        card.IssueCompanyCode = r.IssueCode.trimmed();
        card.IssueCompanyName = r.IssueName.trimmed();
        card.AgreeAmt = r.AgreeAmt;
        card.CardJoinNo = r.JoinNo.trimmed();
        card.ResultCode = r.ResultCode.trimmed();
        card.ResultMsg = r.ResultMsg.trimmed();
        card.ReplyCardNo = r.CardNo.trimmed();
        // A signature file is kept only when a sign pad port is configured and the terminal named
        // a file; the name is made absolute against the program folder.
        if (SignPadPort != 0 && !r.SignFileName.trimmed().isEmpty())
            card.SignFileName = programFolder() + r.SignFileName.trimmed();
        return true;
    } catch (const std::exception &e) {
        // Any standard exception becomes result code 9999 carrying the exception's text, with no
        // message box.
        card.ResultCode = QStringLiteral("9999");
        card.ResultMsg = QString::fromLocal8Bit(e.what());
        return false;
    }
}

// Shared body of CashReceiptApprove and CashReceiptCancel. Unlike cardRequest, the cash fields are
// left unchanged on every failure.
bool cashRequest(bool approve, const QString &lockerNo, const QString &lockerSeq,
                 const QString &businessDate, TCashInfo &cash, const QString &orgDate,
                 const QString &orgNo)
{
    try {
        TCatResult r;
        const bool ok = CashReceiptTransaction(
            approve, businessDate, QString(biz::kFrontUpjang), QString(biz::kFrontPos),
            toInt(lockerNo), toInt(lockerSeq), cash.IdentNo, toInt64(cash.CashAmt),
            toInt64(cash.VatAmt), cash.Individual, orgDate, orgNo, CardTerminalId,
            programFolder(), TPOSCard::KsnetVan, r);
        // A message equal to cat::outcomeUnknownMessage() gets the "result unknown" heading rather
        // than the "failed" one, separately for approval and cancellation.
        if (!ok) {
            // An exchange that broke off is no refusal: the receipt may have been issued.
            const bool unknown = r.ResultMsg == cat::outcomeUnknownMessage();
            QString head;
            if (unknown)
                head = approve ? QStringLiteral("현금영수증 승인 결과를 알 수 없습니다.\r")
                               : QStringLiteral("현금영수증 취소승인 결과를 알 수 없습니다.\r");
            else
                head = approve ? QStringLiteral("현금영수증 승인 실패 하였습니다.\r")
                               : QStringLiteral("현금영수증 취소승인 실패 하였습니다.\r");
            ShowError(head + r.ResultMsg.trimmed());
            return false;
        }
        // All reply fields are trimmed before they are stored.
        cash.AgreeDate = r.AgreeDate.trimmed();
        cash.AgreeNo = r.AgreeNo.trimmed();
        cash.ResultCode = r.ResultCode.trimmed();
        cash.ResultMsg = r.ResultMsg.trimmed();
        cash.ReplyCardNo = r.CardNo.trimmed();
        return true;
    } catch (const std::exception &e) {
        // Exceptions are reported through the result code 9999 and the exception's text, without a
        // message box.
        cash.ResultCode = QStringLiteral("9999");
        cash.ResultMsg = QString::fromLocal8Bit(e.what());
        return false;
    }
}

// True when the card or cash-receipt row of a journal entry is in the database.
bool foundInDatabase(db::Database &db, const CardJournal::Entry &e)
{
    // One COUNT query, chosen by the kind of entry and whether it has a bill number. The approval
    // number is bound last and is common to all three queries.
    try {
        db::Query q(db);
        if (e.kind == cat::CreditCard && !e.billNo.isEmpty()) {
            q.setSql(
                QStringLiteral("SELECT COUNT(*) FROM IA030MS "
                               "WHERE BILL_NO = :BILL_NO AND AGREE_NO = :AGREE_NO"));
            q.bind(QStringLiteral("BILL_NO"), e.billNo);
        } else if (e.kind == cat::CreditCard) {
            // Entries from before bills were kept: the locker's bills of that business date.
            q.setSql(
                QStringLiteral("SELECT COUNT(*) FROM IA030MS "
                               "WHERE SALE_DATE = :SALE_DATE AND AGREE_NO = :AGREE_NO "
                               "AND BILL_NO LIKE :BILL_HEAD"));
            q.bind(QStringLiteral("SALE_DATE"), e.businessDate);
            // The prefix is the locker number, then the sequence, then '_'; e.g. locker 12,
            // sequence 3 gives "123_".
            q.bind(QStringLiteral("BILL_HEAD"),
                   QString::number(e.lockerNo) + QString::number(e.lockerSeq) + QLatin1Char('_'));
        } else {
            q.setSql(QStringLiteral("SELECT COUNT(*) FROM IA035MS "
                                    "WHERE AGREE_DATE = :AGREE_DATE AND AGREE_NO = :AGREE_NO"));
            q.bind(QStringLiteral("AGREE_DATE"), e.agreeDate);
        }
        q.bind(QStringLiteral("AGREE_NO"), e.agreeNo);
        return q.scalar().toInt() > 0;
    } catch (const std::exception &) {
        // A failed query counts as "not found", so the entry stays open.
        return false;
    }
}

} // namespace

// E.g. 11000 gives 1000 and 10999 gives 999; integer division truncates toward zero, so -11000
// gives -1000.
qint64 CardVat(qint64 amount)
{
    // amount - amount / 1.1 is exactly amount / 11; its whole-won part.
    return amount / 11;
}

// Date, a morning or afternoon label, a zero-padded 12-hour hour and minutes; with seconds,
// ":ss.zzz" is added, e.g. 13:07:05.120 gives the afternoon label, then "01:07:05.120".
QString AmPmTime(const QDateTime &moment, bool withSeconds)
{
    const QTime t = moment.time();
    // Hours 0 and 12 show as 12, e.g. 00:05 gives "12" with the morning label.
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    QString text = moment.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
                   + (t.hour() < 12 ? QStringLiteral("오전") : QStringLiteral("오후"))
                   + QLatin1Char(' ') + QStringLiteral("%1").arg(hour12, 2, 10, QLatin1Char('0'))
                   + QLatin1Char(':') + t.toString(QStringLiteral("mm"));
    if (withSeconds)
        text += QLatin1Char(':') + t.toString(QStringLiteral("ss.zzz"));
    return text;
}

// Appends a bracketed heading with the time, then the text, to one file per calendar day under
// <folder>log, creating the folder if needed.
void WriteDailyLog(const QString &programFolder, const QString &title, const QString &text)
{
    const QDateTime now = Clock::now();
    const QString folder = folderOf(programFolder) + QStringLiteral("log");
    QDir().mkpath(folder);
    const QString entry = QLatin1Char('[') + AmPmTime(now, false) + QLatin1Char(' ') + title
                          + QStringLiteral("]\r\n") + text + QStringLiteral("\r\n\r\n");
    // The file is named after the clock's date (yyyyMMdd), not after the business date.
    appendFile(folder + QLatin1Char('/') + now.toString(QStringLiteral("yyyyMMdd"))
                   + QStringLiteral(".log"),
               entry.toUtf8());
}

// Appends one request or reply of the terminal to <folder>CardLog/<businessDate>.log, with a
// heading naming card or cash receipt, approval or cancellation, request or reply, and the time
// with milliseconds.
void WriteCardLog(const QString &programFolder, const QString &businessDate, int kind,
                  bool approve, bool reply, const QByteArray &text, bool hex)
{
    const QString folder = folderOf(programFolder) + QStringLiteral("CardLog");
    QDir().mkpath(folder);
    const QString head = QStringLiteral("[KSNET - ")
                         + (kind == cat::CreditCard ? QStringLiteral("신용카드")
                                                    : QStringLiteral("현금영수증"))
                         + QLatin1Char(' ')
                         + (approve ? QStringLiteral("승인") : QStringLiteral("취소"))
                         + QLatin1Char(' ')
                         + (reply ? QStringLiteral("응답") : QStringLiteral("요청"))
                         + QStringLiteral(" : ") + AmPmTime(Clock::now(), true)
                         + QStringLiteral("]\r\n");
    // In hex mode the raw bytes are written as upper-case hex, otherwise they are decoded from
    // CP949.
    const QString body = hex ? QString::fromLatin1(text.toHex().toUpper()) : fromCp949(text);
    appendFile(folder + QLatin1Char('/') + businessDate + QStringLiteral(".log"),
               (head + body + QStringLiteral("\r\n\r\n")).toUtf8());
}

// Card logging is on when CARD/CARDLOG in Tavo_H.ini is 1; a missing file or key reads as 0, i.e.
// off.
bool CardLogEnabled(const QString &programFolder)
{
    // With a debugger attached the log is written regardless of the ini file.
    if (CardGateway::debuggerAttached())
        return true;
    QSettings ini(folderOf(programFolder) + QStringLiteral("Tavo_H.ini"), QSettings::IniFormat);
    return ini.value(QStringLiteral("CARD/CARDLOG"), 0).toInt() == 1;
}

// Hex mode follows CARD/CARDLOGHEX in the same ini file, off unless it is 1.
bool CardLogHex(const QString &programFolder)
{
    QSettings ini(folderOf(programFolder) + QStringLiteral("Tavo_H.ini"), QSettings::IniFormat);
    return ini.value(QStringLiteral("CARD/CARDLOGHEX"), 0).toInt() == 1;
}

// Returns the terminal's result code from a TPOSCard made for the folder and VAN kind, then runs
// the recovery of unfinished transactions.
QString StartCardTerminal(const QString &programFolder, int vanKind)
{
    QString code;
    {
        // The block ends the TPOSCard's lifetime before recovery starts.
        TPOSCard card(programFolder, vanKind);
        code = card.ResultCode();
    }
    // Recovery gets the database only when the data module exists and its connection is open;
    // otherwise it works from the journal alone.
    db::Database *db = dataModule() ? &dbsDB() : nullptr;
    RecoverUnfinishedCardTransactions(programFolder, db && db->isOpen() ? db : nullptr);
    return code;
}

// One card request through a TPOSCard made for this locker and bill, with a daily log line before
// and after it.
bool CardTransaction(bool approve, const QString &businessDate, const QString &businessCode,
                     const QString &posNo, int lockerNo, int lockerSeq, const QString &cardData,
                     bool keyIn, qint64 amount, qint64 vat, qint64 serviceCharge, int months,
                     const QString &orgDate, const QString &orgNo, const QString &terminalId,
                     const QString &programFolder, int vanKind, TCatResult &result,
                     const QString &billNo)
{
    TPOSCard card(programFolder, vanKind, terminalId, businessDate, businessCode, posNo,
                  lockerNo, lockerSeq);
    card.setBillNo(billNo);
    WriteDailyLog(programFolder, QStringLiteral("카드 1"), QStringLiteral("승인 요청 전"));
    const bool ok = card.RequestCard(approve, cardData, keyIn, amount, vat, serviceCharge, months,
                                     orgDate, orgNo);
    WriteDailyLog(programFolder, QStringLiteral("카드 2"),
                  ok ? QStringLiteral("승인 성공") : QStringLiteral("승인 거절"));
    // On success the whole terminal result is copied; on refusal only the code and message are
    // set, and the other fields of result keep what the caller passed in.
    if (ok) {
        result = card.result();
    } else {
        result.ResultCode = card.ResultCode();
        result.ResultMsg = card.ResultMsg();
    }
    return ok;
}

// One cash-receipt request through a TPOSCard made for this locker.
bool CashReceiptTransaction(bool approve, const QString &businessDate,
                            const QString &businessCode, const QString &posNo, int lockerNo,
                            int lockerSeq, const QString &identNo, qint64 amount, qint64 vat,
                            bool individual, const QString &orgDate, const QString &orgNo,
                            const QString &terminalId, const QString &programFolder,
                            int vanKind, TCatResult &result)
{
    TPOSCard card(programFolder, vanKind, terminalId, businessDate, businessCode, posNo,
                  lockerNo, lockerSeq);
    const bool ok = card.RequestCash(approve, identNo, amount, vat, individual, orgDate, orgNo);
    // These five fields are copied whether or not the request succeeded.
    result.AgreeDate = card.result().AgreeDate;
    result.AgreeNo = card.result().AgreeNo;
    result.ResultCode = card.ResultCode();
    result.ResultMsg = card.ResultMsg();
    result.CardNo = card.result().CardNo;
    return ok;
}

// Approval: no original date, so cardRequest uses the business date.
bool CardApprove(const QString &lockerNo, const QString &lockerSeq, const QString &businessDate,
                 TCardInfo &card, const QString &billNo)
{
    return cardRequest(true, lockerNo, lockerSeq, businessDate, card, QString(), billNo);
}

bool CardCancel(const QString &lockerNo, const QString &lockerSeq, const QString &businessDate,
                TCardInfo &card, const QString &orgDate, const QString &billNo)
{
    return cardRequest(false, lockerNo, lockerSeq, businessDate, card, orgDate, billNo);
}

bool CashReceiptApprove(const QString &lockerNo, const QString &lockerSeq,
                        const QString &businessDate, TCashInfo &cash)
{
    return cashRequest(true, lockerNo, lockerSeq, businessDate, cash, QString(), QString());
}

bool CashReceiptCancel(const QString &lockerNo, const QString &lockerSeq,
                       const QString &businessDate, TCashInfo &cash, const QString &orgDate,
                       const QString &orgNo)
{
    return cashRequest(false, lockerNo, lockerSeq, businessDate, cash, orgDate, orgNo);
}

// Uses the data module's database; returns false when there is no data module.
bool SaveSignImage(const QString &saleDate, const QString &upjangCode, const QString &posNo,
                   const QString &imageFile, const QString &agreeNo, const QString &cardNo,
                   qint64 amount, const QString &paySeq, const QString &saleYN,
                   const QString &billNo)
{
    if (!dataModule())
        return false;
    return SaveSignImage(dbsDB(), saleDate, upjangCode, posNo, imageFile, agreeNo, cardNo,
                         amount, paySeq, saleYN, billNo);
}

// Reads the signature image and inserts it with the sale into IA030DT. Returns false when the file
// cannot be opened or anything throws; on true the row has been committed.
bool SaveSignImage(db::Database &db, const QString &saleDate, const QString &upjangCode,
                   const QString &posNo, const QString &imageFile, const QString &agreeNo,
                   const QString &cardNo, qint64 amount, const QString &paySeq,
                   const QString &saleYN, const QString &billNo)
{
    try {
        QFile file(imageFile);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray image = file.readAll();
        // The signature belongs to an approval that stands at the network: it is committed at
        // once, whatever later becomes of the payment save.
        db::runAutonomous(db, [&](db::Database &adb) {
            db::Query q(adb);
            q.setSql(QStringLiteral(
                         "INSERT INTO IA030DT (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, SALE_YN, "
                         "PAY_SEQ, SALE_AMT, CARD_NO, AGREE_NO, SIGN_IMAGE, U_EMP_NO, U_DATE, U_IP) "
                         "VALUES (:SALE_DATE, :UPJANG_CODE, :POS_NO, :BILL_NO, :SALE_YN, :PAY_SEQ, "
                         ":SALE_AMT, :CARD_NO, :AGREE_NO, :SIGN_IMAGE, :U_EMP_NO, ")
                     + db.dialect().nowText() + QStringLiteral(", :U_IP)"));
            q.bind(QStringLiteral("SALE_DATE"), saleDate);
            q.bind(QStringLiteral("UPJANG_CODE"), upjangCode);
            q.bind(QStringLiteral("POS_NO"), posNo);
            q.bind(QStringLiteral("BILL_NO"), billNo);
            q.bind(QStringLiteral("SALE_YN"), saleYN);
            q.bind(QStringLiteral("PAY_SEQ"), paySeq);
            // The amount is bound as text, e.g. 11000 as "11000".
            q.bind(QStringLiteral("SALE_AMT"), QString::number(amount));
            q.bind(QStringLiteral("CARD_NO"), cardNo);
            q.bind(QStringLiteral("AGREE_NO"), agreeNo);
            q.bindBytes(QStringLiteral("SIGN_IMAGE"), image);
            q.bind(QStringLiteral("U_EMP_NO"), EmpNo);
            q.bind(QStringLiteral("U_IP"), LocalIp);
            q.exec();
        });
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Runs PR_HZI010_03 with every input as a parameter and returns its APAYSEQ output. A failed call
// throws DbError before the journal is touched.
QString RecordCardRow(db::Database &db, const QString &programFolder,
                      const QHash<QString, QString> &inputs)
{
    db::StoredProc proc(db);
    proc.setName(QStringLiteral("PR_HZI010_03"));
    // The keys must carry the procedure's A-prefixed parameter names, as RecordUnfinishedCard
    // builds them.
    for (auto it = inputs.begin(); it != inputs.end(); ++it)
        proc.setParam(it.key(), it.value());
    proc.exec();
    if (proc.failed())
        throw db::DbError(proc.errorText());
    // While the autonomous connection is inside a transaction, the row may still be rolled back,
    // so the journal entry is kept open.
    if (db.autonomous().inTransaction())
        return proc.param(QStringLiteral("APAYSEQ")); // not committed yet: the journal waits
    // The row is committed (the procedure runs on the autonomous connection): only now does
    // the journal let go of the request.
    CardJournal(folderOf(programFolder))
        .markRecordedBill(inputs.value(QStringLiteral("ABILL_NO")),
                          inputs.value(QStringLiteral("AAGREE_NO")));
    return proc.param(QStringLiteral("APAYSEQ"));
}

namespace {

// The journal's open entries, less those whose row the database holds (marked recorded).
QList<CardJournal::Entry> reconciled(CardJournal &journal, db::Database *db)
{
    // Without a database every unfinished entry is returned as it stands.
    QList<CardJournal::Entry> open = journal.unfinished();
    if (db) {
        // Iterating backwards keeps removeAt from shifting entries not yet visited. Only entries
        // whose outcome is "approved" are looked up.
        for (qsizetype i = open.size() - 1; i >= 0; --i) {
            const CardJournal::Entry &e = open.at(i);
            if (e.outcome == QLatin1String("approved") && foundInDatabase(*db, e)) {
                journal.markRecordedId(e.id);
                open.removeAt(i);
            }
        }
    }
    return open;
}

// Finds an unfinished entry by id; an Entry with an empty id means it is not open (already
// resolved or unknown), which every caller tests.
CardJournal::Entry openEntry(const CardJournal &journal, const QString &id)
{
    const QList<CardJournal::Entry> open = journal.unfinished();
    for (const CardJournal::Entry &e : open) {
        if (e.id == id)
            return e;
    }
    // Value-initialised entry: its id is empty.
    return {};
}

} // namespace

// Shows the open entries in one message box and returns how many there were, or 0 without showing
// anything.
int ReportUnfinishedCardTransactions(const QString &programFolder, db::Database *db)
{
    CardJournal journal(folderOf(programFolder));
    const QList<CardJournal::Entry> open = reconciled(journal, db);
    if (open.isEmpty())
        return 0;
    QStringList lines;
    for (const CardJournal::Entry &e : open)
        lines << CardJournal::describe(e);
    ShowInfo(QStringLiteral("마치지 못한 카드 거래가 있습니다.\r카드사 승인 내역을 확인하여 "
                            "취소하거나 자료에 등록하십시오.\r\r")
             + lines.join(QLatin1Char('\r')));
    // Yes resolves every listed entry; No leaves them to be shown again at the next start. The
    // count returned is the same either way.
    if (AskYesNo(QStringLiteral("위 거래를 모두 처리하셨습니까?\r'예'를 누르면 다음 시작 때 다시 "
                                "알리지 않습니다."))) {
        for (const CardJournal::Entry &e : open)
            journal.markResolved(e.id);
    }
    return int(open.size());
}

// With an empty bill number every open entry is returned; otherwise only those
// CardJournal::sameBill matches.
QList<CardJournal::Entry> UnfinishedCardTransactions(const QString &programFolder, db::Database *db,
                                                     const QString &billNo)
{
    CardJournal journal(folderOf(programFolder));
    QList<CardJournal::Entry> list;
    const QList<CardJournal::Entry> open = reconciled(journal, db);
    for (const CardJournal::Entry &e : open) {
        if (billNo.isEmpty() || CardJournal::sameBill(e, billNo))
            list.append(e);
    }
    return list;
}

// Records an open approved or cancelled card entry as an IA030MS row and resolves it as
// "recorded". Throws DbError when the entry is not open, has no approval number, or has no bill
// number.
QString RecordUnfinishedCard(db::Database &db, const QString &programFolder, const QString &entryId,
                             const QString &billNo)
{
    const QString folder = folderOf(programFolder);
    CardJournal journal(folder);
    const CardJournal::Entry e = openEntry(journal, entryId);
    if (e.id.isEmpty())
        throw db::DbError(QStringLiteral("처리할 카드 거래가 없습니다(이미 처리되었습니다)."));
    // Cash receipts and entries without an approval number cannot be written as card rows.
    if (e.kind != cat::CreditCard || e.agreeNo.trimmed().isEmpty())
        throw db::DbError(
            QStringLiteral("승인번호가 없는 거래는 기록할 수 없습니다.\r"
                           "카드사 승인 내역을 확인하십시오."));
    // The entry's own bill number wins; the caller's applies only to entries kept without one.
    const QString bill = e.billNo.isEmpty() ? billNo.trimmed() : e.billNo;
    if (bill.isEmpty())
        throw db::DbError(QStringLiteral("전표번호를 알 수 없어 기록할 수 없습니다."));
    const QString yn = e.approve ? QStringLiteral("Y") : QStringLiteral("N");
    // A cancellation row names the approval it cancels and that approval's date.
    const QHash<QString, QString> inputs{
        {QStringLiteral("ASALE_DATE"), e.businessDate},
        {QStringLiteral("AUPJANG_CODE"), QString(biz::kFrontUpjang)},
        {QStringLiteral("APOS_NO"), QString(biz::kFrontPos)},
        {QStringLiteral("ABILL_NO"), bill},
        {QStringLiteral("ASALE_YN"), yn},
        {QStringLiteral("AAGREE_YN"), yn},
        {QStringLiteral("ASALE_AMT"), QString::number(e.approve ? e.amount : -e.amount)},
        {QStringLiteral("ACARD_NO"), e.replyCardNo},
        {QStringLiteral("AVALID_THRU"), QString()},
        {QStringLiteral("AHALBU_MONTH"), QString::number(e.months)},
        {QStringLiteral("AAGREE_NO"), e.agreeNo},
        {QStringLiteral("AORG_AGREE_NO"), e.approve ? QString() : e.orgNo},
        {QStringLiteral("ACARD_COMPANY_CODE"), e.companyCode},
        {QStringLiteral("ACARD_COMPANY_NAME"), e.companyName},
        {QStringLiteral("AISSUE_COMPANY_CODE"), e.issueCode},
        {QStringLiteral("AISSUE_COMPANY_NAME"), e.issueName},
        {QStringLiteral("ACARD_JOIN_NO"), e.joinNo},
        {QStringLiteral("AAGREE_DATE"), e.approve ? e.agreeDate : e.orgDate},
        {QStringLiteral("ANORMAL_AGREE_YN"), QStringLiteral("Y")},
        {QStringLiteral("ATRACK_TWO"), QString()},
        {QStringLiteral("AU_EMP_NO"), EmpNo},
        {QStringLiteral("AU_IP"), LocalIp},
        {QStringLiteral("AEDITSTATUS"), QStringLiteral("1")},
    };
    // Throws on failure, leaving the entry open. When the row commits, RecordCardRow has already
    // marked it by bill and approval number; marking by id below also covers entries whose bill
    // came from the caller.
    const QString paySeq = RecordCardRow(db, folder, inputs);
    journal.markRecordedId(e.id);
    journal.markResolved(e.id, QStringLiteral("recorded"));
    WriteDailyLog(folder, QStringLiteral("카드 복구"),
                  QStringLiteral("기록 : ") + CardJournal::describe(e));
    return paySeq;
}

// Cancels an open approval at the terminal and resolves both the approval and its cancellation as
// "cancelled"; no row is written. Returns false, after a message box, when the entry is not open
// or is not a credit-card approval with an approval number.
bool CancelUnfinishedCard(const QString &programFolder, const QString &entryId)
{
    const QString folder = folderOf(programFolder);
    CardJournal journal(folder);
    const CardJournal::Entry e = openEntry(journal, entryId);
    if (e.id.isEmpty()) {
        ShowError(QStringLiteral("처리할 카드 거래가 없습니다(이미 처리되었습니다)."));
        return false;
    }
    if (e.kind != cat::CreditCard || !e.approve || e.agreeNo.trimmed().isEmpty()) {
        ShowError(
            QStringLiteral("승인번호가 있는 신용카드 승인만 승인취소할 수 있습니다.\r"
                           "카드사 승인 내역을 확인하십시오."));
        return false;
    }
    TCardInfo card;
    card.SaleYN = QStringLiteral("N");
    card.AgreeYN = QStringLiteral("N");
    card.SaleAmt = e.amount;
    card.HalbuMonth = e.months;
    card.OrgAgreeNo = e.agreeNo;
    card.NormalAgreeYN = QStringLiteral("Y");
    // The approval's date, or the business date when the entry has none, names the transaction
    // being cancelled.
    const QString agreeDate = e.agreeDate.isEmpty() ? e.businessDate : e.agreeDate;
    // A refusal has already been shown by cardRequest.
    if (!CardCancel(QString::number(e.lockerNo), QString::number(e.lockerSeq), e.businessDate, card,
                    agreeDate, e.billNo))
        return false;
    // Neither the approval nor its cancellation has a row: both are settled.
    const QString cancelId = CardGateway::lastJournalId();
    // The id CardGateway reports for its last journal entry is resolved too, when there is one.
    if (!cancelId.isEmpty())
        journal.markResolved(cancelId, QStringLiteral("cancelled"));
    journal.markResolved(e.id, QStringLiteral("cancelled"));
    WriteDailyLog(folder, QStringLiteral("카드 복구"),
                  QStringLiteral("승인취소 ") + card.AgreeNo + QStringLiteral(" : ")
                      + CardJournal::describe(e));
    return true;
}

// Resolves an open entry as "checked" after the user has verified it elsewhere; false when it is
// not open or cannot be marked.
bool CheckedUnfinishedCard(const QString &programFolder, const QString &entryId)
{
    const QString folder = folderOf(programFolder);
    CardJournal journal(folder);
    const CardJournal::Entry e = openEntry(journal, entryId);
    if (e.id.isEmpty())
        return false;
    if (!journal.markResolved(e.id, QStringLiteral("checked")))
        return false;
    WriteDailyLog(folder, QStringLiteral("카드 복구"),
                  QStringLiteral("확인 : ") + CardJournal::describe(e));
    return true;
}

// Returns the number of unfinished entries left after reconciliation with the database.
int RecoverUnfinishedCardTransactions(const QString &programFolder, db::Database *db)
{
    const QList<CardJournal::Entry> open = UnfinishedCardTransactions(programFolder, db);
    // The dialog is used only under a QApplication with real message boxes; a core application or
    // scripted messages get the message-box report.
    const bool screen =
        qobject_cast<QApplication *>(QCoreApplication::instance()) && !MessageSeam::isScripted();
    // With nothing open, the report shows nothing and returns 0.
    if (!screen || open.isEmpty())
        return ReportUnfinishedCardTransactions(programFolder, db);
    TfrmCardRecovery dialog(programFolder, db);
    dialog.exec();
    // The count is taken before the dialog, whatever the user resolved in it.
    return int(open.size());
}
