#pragma once
// The card journal: an append-only file on the workstation, independent of the database, that
// keeps every card and cash-receipt request from before it is sent until its outcome has been
// recorded. An entry is flushed to disk before the request goes out and completed with the
// outcome after the reply, so an approval the network gave is never forgotten: not when the
// program dies during the exchange, nor when the row that should record it cannot be written.
// Card and identification numbers in it are masked.
//
// Lines are JSON objects: "begin" (the request), "end" (its outcome), "recorded" (the row of an
// approval or cancellation reached the database; matched by bill and approval number, or by
// the entry's id), "resolved" (the cashier has dealt with it, and how).

#include <QList>
#include <QString>
#include <QtGlobal>

class CardJournal
{
public:
    struct Entry
    {
        QString id;
        QString startedAt;          // yyyyMMddhhmmss
        int kind = 0;               // 0 credit card, 1 cash receipt
        bool approve = true;        // false for a cancellation
        QString businessDate;
        int lockerNo = 0;
        int lockerSeq = 0;
        qint64 amount = 0;
        qint64 vat = 0;
        int months = 0;
        QString maskedNo;           // card data or identification number, masked
        QString orgDate;
        QString orgNo;
        QString terminalId;
        QString billNo;             // locker number + sequence + suffix; empty when not given
        // Outcome: empty while the exchange had no answer; "approved", "refused" or
        // "unknown" (the request went out but no reply came back in time).
        QString outcome;
        QString resultCode;
        QString resultMsg;
        QString agreeNo;
        QString agreeDate;
        QString agreeTime;
        QString replyCardNo;        // masked
        QString companyCode;        // acquirer
        QString companyName;
        QString issueCode;
        QString issueName;
        QString joinNo;             // merchant number
        QString finishedAt;
        bool recorded = false;
        bool resolved = false;
        QString resolution;         // how the cashier resolved it (see markResolved)
    };

    // The journal of a program folder: <folder>/CardJournal/card-journal.log
    explicit CardJournal(const QString &programFolder);
    QString path() const { return m_path; }

    // Appends the request; returns its id, or empty when it could not be made durable (the
    // request must then not be sent).
    QString begin(Entry entry);
    // finish writes the outcome without waiting for the disk: should the machine lose power
    // before the next synced line, the entry still stands open as "no answer", and a request
    // that was answered is never mistaken for a finished one.
    bool finish(const QString &id, const QString &outcome, const QString &resultCode,
                const QString &resultMsg, const QString &agreeNo, const QString &agreeDate,
                const QString &agreeTime, const QString &replyCardNo);
    // The outcome fields of `result` (outcome ... joinNo) complete entry id.
    bool finish(const QString &id, const Entry &result);
    // Once the card row of an approval or cancellation is committed: every approved entry of
    // that bill with that approval number is recorded. An entry that carries no bill matches
    // a bill made of its locker number and sequence with a one-letter suffix.
    bool markRecordedBill(const QString &billNo, const QString &agreeNo);
    // By approval number and date only, for callers that do not know the bill; RecordCardRow
    // marks by bill already, so a caller of it has no need of this.
    bool markRecorded(const QString &agreeNo, const QString &agreeDate);
    bool markRecordedId(const QString &id);
    // The cashier has dealt with the transaction; how: "recorded" (its row was written),
    // "cancelled" (cancelled at the network), "checked" (checked by hand, nothing to do).
    bool markResolved(const QString &id, const QString &how = QString());

    // Every entry, in order of their requests.
    QList<Entry> entries() const;
    // The entry with that id (id empty when there is none).
    Entry entry(const QString &id) const;
    // Entries that need the cashier: no outcome, unknown outcome, or an approval or
    // cancellation that never reached the database; excluding resolved ones.
    QList<Entry> unfinished() const;
    // One line for the cashier: what, when, amount, locker, approval number, masked number.
    static QString describe(const Entry &entry);
    // Whether the entry belongs to bill billNo (by its own bill, else by its locker).
    static bool sameBill(const Entry &entry, const QString &billNo);

private:
    // Appends one line. With sync the line is on the disk before this returns; without, it is
    // with the operating system (it survives the program's death) and reaches the disk with
    // the next synced line.
    bool append(const QByteArray &line, bool sync = true);
    QString m_path;
};
