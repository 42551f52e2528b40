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

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <exception>

namespace {

QString folderOf(const QString &programFolder)
{
    QString folder = programFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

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

int toInt(const QString &text)
{
    return text.trimmed().toInt();
}

qint64 toInt64(const QString &text)
{
    return text.trimmed().toLongLong();
}

bool cardRequest(bool approve, const QString &lockerNo, const QString &lockerSeq,
                 const QString &businessDate, TCardInfo &card)
{
    try {
        TCatResult r;
        const bool ok = CardTransaction(approve, businessDate, QString(biz::kFrontUpjang),
                                        QString(biz::kFrontPos), toInt(lockerNo), toInt(lockerSeq),
                                        QString(), false, card.SaleAmt, CardVat(card.SaleAmt), 0,
                                        card.HalbuMonth, businessDate, card.OrgAgreeNo,
                                        CardTerminalId, programFolder(), TPOSCard::KsnetVan, r);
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
        if (SignPadPort != 0 && !r.SignFileName.trimmed().isEmpty())
            card.SignFileName = programFolder() + r.SignFileName.trimmed();
        return true;
    } catch (const std::exception &e) {
        card.ResultCode = QStringLiteral("9999");
        card.ResultMsg = QString::fromLocal8Bit(e.what());
        return false;
    }
}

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
        if (!ok) {
            ShowError((approve ? QStringLiteral("현금영수증 승인 실패 하였습니다.\r")
                               : QStringLiteral("현금영수증 취소승인 실패 하였습니다.\r"))
                      + r.ResultMsg.trimmed());
            return false;
        }
        cash.AgreeDate = r.AgreeDate.trimmed();
        cash.AgreeNo = r.AgreeNo.trimmed();
        cash.ResultCode = r.ResultCode.trimmed();
        cash.ResultMsg = r.ResultMsg.trimmed();
        cash.ReplyCardNo = r.CardNo.trimmed();
        return true;
    } catch (const std::exception &e) {
        cash.ResultCode = QStringLiteral("9999");
        cash.ResultMsg = QString::fromLocal8Bit(e.what());
        return false;
    }
}

// True when the card or cash-receipt row of a journal entry is in the database.
bool foundInDatabase(db::Database &db, const CardJournal::Entry &e)
{
    try {
        db::Query q(db);
        if (e.kind == cat::CreditCard) {
            q.setSql(QStringLiteral("SELECT COUNT(*) FROM IA030MS "
                                    "WHERE SALE_DATE = :SALE_DATE AND AGREE_NO = :AGREE_NO"));
            q.bind(QStringLiteral("SALE_DATE"), e.businessDate);
        } else {
            q.setSql(QStringLiteral("SELECT COUNT(*) FROM IA035MS "
                                    "WHERE AGREE_DATE = :AGREE_DATE AND AGREE_NO = :AGREE_NO"));
            q.bind(QStringLiteral("AGREE_DATE"), e.agreeDate);
        }
        q.bind(QStringLiteral("AGREE_NO"), e.agreeNo);
        return q.scalar().toInt() > 0;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

qint64 CardVat(qint64 amount)
{
    // amount - amount / 1.1 is exactly amount / 11; its whole-won part.
    return amount / 11;
}

QString AmPmTime(const QDateTime &moment, bool withSeconds)
{
    const QTime t = moment.time();
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    QString text = moment.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
                   + (t.hour() < 12 ? QStringLiteral("오전") : QStringLiteral("오후"))
                   + QLatin1Char(' ') + QStringLiteral("%1").arg(hour12, 2, 10, QLatin1Char('0'))
                   + QLatin1Char(':') + t.toString(QStringLiteral("mm"));
    if (withSeconds)
        text += QLatin1Char(':') + t.toString(QStringLiteral("ss.zzz"));
    return text;
}

void WriteDailyLog(const QString &programFolder, const QString &title, const QString &text)
{
    const QDateTime now = Clock::now();
    const QString folder = folderOf(programFolder) + QStringLiteral("log");
    QDir().mkpath(folder);
    const QString entry = QLatin1Char('[') + AmPmTime(now, false) + QLatin1Char(' ') + title
                          + QStringLiteral("]\r\n") + text + QStringLiteral("\r\n\r\n");
    appendFile(folder + QLatin1Char('/') + now.toString(QStringLiteral("yyyyMMdd"))
                   + QStringLiteral(".log"),
               entry.toUtf8());
}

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
    const QString body = hex ? QString::fromLatin1(text.toHex().toUpper()) : fromCp949(text);
    appendFile(folder + QLatin1Char('/') + businessDate + QStringLiteral(".log"),
               (head + body + QStringLiteral("\r\n\r\n")).toUtf8());
}

bool CardLogEnabled(const QString &programFolder)
{
    if (CardGateway::debuggerAttached())
        return true;
    QSettings ini(folderOf(programFolder) + QStringLiteral("Tavo_H.ini"), QSettings::IniFormat);
    return ini.value(QStringLiteral("CARD/CARDLOG"), 0).toInt() == 1;
}

bool CardLogHex(const QString &programFolder)
{
    QSettings ini(folderOf(programFolder) + QStringLiteral("Tavo_H.ini"), QSettings::IniFormat);
    return ini.value(QStringLiteral("CARD/CARDLOGHEX"), 0).toInt() == 1;
}

QString StartCardTerminal(const QString &programFolder, int vanKind)
{
    QString code;
    {
        TPOSCard card(programFolder, vanKind);
        code = card.ResultCode();
    }
    db::Database *db = dataModule() ? &dbsDB() : nullptr;
    ReportUnfinishedCardTransactions(programFolder, db && db->isOpen() ? db : nullptr);
    return code;
}

bool CardTransaction(bool approve, const QString &businessDate, const QString &businessCode,
                     const QString &posNo, int lockerNo, int lockerSeq,
                     const QString &cardData, bool keyIn, qint64 amount, qint64 vat,
                     qint64 serviceCharge, int months, const QString &orgDate,
                     const QString &orgNo, const QString &terminalId,
                     const QString &programFolder, int vanKind, TCatResult &result)
{
    TPOSCard card(programFolder, vanKind, terminalId, businessDate, businessCode, posNo,
                  lockerNo, lockerSeq);
    WriteDailyLog(programFolder, QStringLiteral("카드 1"), QStringLiteral("승인 요청 전"));
    const bool ok = card.RequestCard(approve, cardData, keyIn, amount, vat, serviceCharge, months,
                                     orgDate, orgNo);
    WriteDailyLog(programFolder, QStringLiteral("카드 2"),
                  ok ? QStringLiteral("승인 성공") : QStringLiteral("승인 거절"));
    if (ok) {
        result = card.result();
    } else {
        result.ResultCode = card.ResultCode();
        result.ResultMsg = card.ResultMsg();
    }
    return ok;
}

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
    result.AgreeDate = card.result().AgreeDate;
    result.AgreeNo = card.result().AgreeNo;
    result.ResultCode = card.ResultCode();
    result.ResultMsg = card.ResultMsg();
    result.CardNo = card.result().CardNo;
    return ok;
}

bool CardApprove(const QString &lockerNo, const QString &lockerSeq, const QString &businessDate,
                 TCardInfo &card)
{
    return cardRequest(true, lockerNo, lockerSeq, businessDate, card);
}

bool CardCancel(const QString &lockerNo, const QString &lockerSeq, const QString &businessDate,
                TCardInfo &card)
{
    return cardRequest(false, lockerNo, lockerSeq, businessDate, card);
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

QString RecordCardRow(db::Database &db, const QString &programFolder,
                      const QHash<QString, QString> &inputs)
{
    db::StoredProc proc(db);
    proc.setName(QStringLiteral("PR_HZI010_03"));
    for (auto it = inputs.begin(); it != inputs.end(); ++it)
        proc.setParam(it.key(), it.value());
    proc.exec();
    if (proc.failed())
        throw db::DbError(proc.errorText());
    CardJournal(folderOf(programFolder))
        .markRecorded(inputs.value(QStringLiteral("AAGREE_NO")),
                      inputs.value(QStringLiteral("AAGREE_DATE")));
    return proc.param(QStringLiteral("APAYSEQ"));
}

int ReportUnfinishedCardTransactions(const QString &programFolder, db::Database *db)
{
    CardJournal journal(folderOf(programFolder));
    QList<CardJournal::Entry> open = journal.unfinished();
    if (db) {
        for (qsizetype i = open.size() - 1; i >= 0; --i) {
            const CardJournal::Entry &e = open.at(i);
            if (e.outcome == QLatin1String("approved") && foundInDatabase(*db, e)) {
                journal.markRecordedId(e.id);
                open.removeAt(i);
            }
        }
    }
    if (open.isEmpty())
        return 0;
    QStringList lines;
    for (const CardJournal::Entry &e : open)
        lines << CardJournal::describe(e);
    ShowInfo(QStringLiteral("마치지 못한 카드 거래가 있습니다.\r카드사 승인 내역을 확인하여 "
                            "취소하거나 자료에 등록하십시오.\r\r")
             + lines.join(QLatin1Char('\r')));
    if (AskYesNo(QStringLiteral("위 거래를 모두 처리하셨습니까?\r'예'를 누르면 다음 시작 때 다시 "
                                "알리지 않습니다."))) {
        for (const CardJournal::Entry &e : open)
            journal.markResolved(e.id);
    }
    return int(open.size());
}
