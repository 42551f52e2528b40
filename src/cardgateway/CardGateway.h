#pragma once
// The card gateway's entry routines, the shared card and cash-receipt routines the payment
// screens call, the signature insert and the gateway's trace files.

#include "common/CardInfo.h"
#include "cardgateway/CardJournal.h"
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
                     const QString &programFolder, int vanKind, TCatResult &result,
                     const QString &billNo = QString());

bool CashReceiptTransaction(bool approve, const QString &businessDate,
                            const QString &businessCode, const QString &posNo, int lockerNo,
                            int lockerSeq, const QString &identNo, qint64 amount, qint64 vat,
                            bool individual, const QString &orgDate, const QString &orgNo,
                            const QString &terminalId, const QString &programFolder,
                            int vanKind, TCatResult &result);

// The shared routines of the payment screens (program folder, terminal identifier and the
// sign-pad setting come from the process-wide values). billNo (locker number + sequence +
// suffix) goes into the card journal so the row written later is matched to its request.
// A cancellation names the approval's own date: an approval made after midnight carries the
// network's date, not the business date; when orgDate is empty the business date is sent.
// When the exchange broke off after the request went out the result is false with the message
// to check the approval first, and the journal keeps the request open.
bool CardApprove(const QString &lockerNo, const QString &lockerSeq, const QString &businessDate,
                 TCardInfo &card, const QString &billNo = QString());
bool CardCancel(const QString &lockerNo, const QString &lockerSeq, const QString &businessDate,
                TCardInfo &card, const QString &orgDate = QString(),
                const QString &billNo = QString());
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

// Unfinished card transactions and their resolution, for the payment frame and start-up.
//
// The entries of the journal that still need the cashier: no answer, unknown
// outcome, or an approval or cancellation whose row is not in the database. With billNo only
// that bill's; with db, entries whose row the card table holds (same bill and approval number)
// are marked recorded first and left out.
QList<CardJournal::Entry> UnfinishedCardTransactions(const QString &programFolder,
                                                     db::Database *db = nullptr,
                                                     const QString &billNo = QString());
// Writes the card row of an unfinished approval or cancellation through RecordCardRow and marks
// the entry resolved ("recorded"). billNo is used when the entry carries none. Returns the
// payment sequence; throws db::DbError when the row cannot be written (the entry stays open)
// or the entry has no approval number to record.
QString RecordUnfinishedCard(db::Database &db, const QString &programFolder,
                             const QString &entryId, const QString &billNo = QString());
// Cancels an unfinished, unrecorded approval at the network (CardCancel with its own approval
// date; programFolder is the program's folder, where CardCancel keeps its journal). When the
// network cancels it both the approval and the cancellation are marked resolved
// ("cancelled"): no row is written for either. False when refused or unknown; the cashier has
// been told why.
bool CancelUnfinishedCard(const QString &programFolder, const QString &entryId);
// The cashier checked the transaction by hand and nothing is left to do.
bool CheckedUnfinishedCard(const QString &programFolder, const QString &entryId);
// Start-up: the unfinished transactions in the recovery dialog (when there is a screen and
// the message boxes are not scripted), else as ReportUnfinishedCardTransactions. Returns how
// many were open.
int RecoverUnfinishedCardTransactions(const QString &programFolder, db::Database *db);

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
