#pragma once
// The card gateway's entry routines, the shared card and cash-receipt routines the payment
// screens call, the signature insert and the gateway's trace files.

#include "common/CardInfo.h"
#include "cardgateway/TPOSCard.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace db {
class Database;
}

// One cash-receipt issue or cancellation, exchanged with the cash-receipt screen.
struct TCashInfo
{
    int CashKind = 0;           // set to 1 by the cash-receipt screen; not read here
    QString SaleDate;
    QString LockerNo;
    QString LockerSeq;
    bool Individual = true;     // true: individual (income deduction); false: business
    QString IdentNo;            // telephone, registration or card number
    QString CashAmt;            // amount as text
    QString VatAmt;             // VAT as text
    QString AgreeDate;
    QString AgreeNo;
    QString ResultCode;
    QString ResultMsg;
    QString ReplyCardNo;
};

// Start-up: makes sure the terminal program runs (starting it from the program folder when
// needed), then reports card transactions the journal still holds open. Returns the
// construction's result code (empty when the terminal program runs or was started).
QString StartCardTerminal(const QString &programFolder, int vanKind = TPOSCard::KsnetVan);

bool CardTransaction(bool approve, const QString &businessDate, const QString &businessCode,
                     const QString &posNo, int lockerNo, int lockerSeq,
                     const QString &cardData, bool keyIn, qint64 amount, qint64 vat,
                     qint64 serviceCharge, int months, const QString &orgDate,
                     const QString &orgNo, const QString &terminalId,
                     const QString &programFolder, int vanKind, TCatResult &result);

bool CashReceiptTransaction(bool approve, const QString &businessDate,
                            const QString &businessCode, const QString &posNo, int lockerNo,
                            int lockerSeq, const QString &identNo, qint64 amount, qint64 vat,
                            bool individual, const QString &orgDate, const QString &orgNo,
                            const QString &terminalId, const QString &programFolder,
                            int vanKind, TCatResult &result);

// The shared routines of the payment screens (program folder, terminal identifier and the
// sign-pad setting come from the process-wide values).
bool CardApprove(const QString &lockerNo, const QString &lockerSeq, const QString &businessDate,
                 TCardInfo &card);
bool CardCancel(const QString &lockerNo, const QString &lockerSeq, const QString &businessDate,
                TCardInfo &card);
bool CashReceiptApprove(const QString &lockerNo, const QString &lockerSeq,
                        const QString &businessDate, TCashInfo &cash);
bool CashReceiptCancel(const QString &lockerNo, const QString &lockerSeq,
                       const QString &businessDate, TCashInfo &cash, const QString &orgDate,
                       const QString &orgNo);

// VAT included in a card amount: the whole-won part of amount - amount / 1.1.
qint64 CardVat(qint64 amount);

// Inserts the signature image of an approval (IA030DT); false on any error. The first form
// uses the program's connection.
bool SaveSignImage(const QString &saleDate, const QString &upjangCode, const QString &posNo,
                   const QString &imageFile, const QString &agreeNo, const QString &cardNo,
                   qint64 amount, const QString &paySeq, const QString &saleYN,
                   const QString &billNo);
bool SaveSignImage(db::Database &db, const QString &saleDate, const QString &upjangCode,
                   const QString &posNo, const QString &imageFile, const QString &agreeNo,
                   const QString &cardNo, qint64 amount, const QString &paySeq,
                   const QString &saleYN, const QString &billNo);

// Records the card row of an approval or cancellation the network has answered
// (PR_HZI010_03 with `inputs`, its parameters by name). The row is written on the autonomous
// connection and committed at once, so a later rollback of the payment save cannot take it
// away; only after that commit is the journal entry (by AAGREE_NO and AAGREE_DATE) marked
// recorded. Returns the row's payment sequence. Throws db::DbError when the row could not be
// written: the journal then still lists the approval for the cashier.
QString RecordCardRow(db::Database &db, const QString &programFolder,
                      const QHash<QString, QString> &inputs);

// The card journal at start-up: approvals and cancellations found in the card table are
// marked recorded; what is left (no answer, or never recorded) is shown to the cashier with
// what is needed to cancel or record it, and marked resolved when the cashier confirms it
// has been dealt with. Returns how many were shown. db may be null (no database check).
int ReportUnfinishedCardTransactions(const QString &programFolder, db::Database *db);

// Daily log: <folder>log/yyyymmdd.log, entries "[yyyy-mm-dd ampm hh:nn title]".
void WriteDailyLog(const QString &programFolder, const QString &title, const QString &text);
// Card log: <folder>CardLog/<business date>.log. text is code page 949 (masked already).
void WriteCardLog(const QString &programFolder, const QString &businessDate, int kind,
                  bool approve, bool reply, const QByteArray &text, bool hex);
// The card log is written when a debugger is attached, or for support when Tavo_H.ini
// [CARD] CARDLOG is 1 (CARDLOGHEX = 1 writes it in hexadecimal).
bool CardLogEnabled(const QString &programFolder);
bool CardLogHex(const QString &programFolder);
// "yyyy-mm-dd 오전 hh:nn" style text of a moment (12-hour clock), optionally with seconds.
QString AmPmTime(const QDateTime &moment, bool withSeconds);
