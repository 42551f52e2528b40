#pragma once
// The card journal: an append-only file on the workstation, independent of the database, that
// keeps every card and cash-receipt request from before it is sent until its outcome has been
// recorded. An entry is flushed to disk before the request goes out and completed with the
// outcome after the reply, so an approval the network gave is never forgotten: not when the
// program dies during the exchange, nor when the row that should record it cannot be written.
// Card and identification numbers in it are masked.
//
// Lines are JSON objects: "begin" (the request), "end" (its outcome), "recorded" (the row of an
// approval or cancellation reached the database), "resolved" (the cashier has dealt with it).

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
        // Outcome: empty while the exchange had no answer; "approved", "refused" or
        // "unknown" (the request went out but no reply came back in time).
        QString outcome;
        QString resultCode;
        QString resultMsg;
        QString agreeNo;
        QString agreeDate;
        QString agreeTime;
        QString replyCardNo;        // masked
        QString finishedAt;
        bool recorded = false;
        bool resolved = false;
    };

    // The journal of a program folder: <folder>/CardJournal/card-journal.log
    explicit CardJournal(const QString &programFolder);
    QString path() const { return m_path; }

    // Appends the request; returns its id, or empty when it could not be made durable (the
    // request must then not be sent).
    QString begin(Entry entry);
    bool finish(const QString &id, const QString &outcome, const QString &resultCode,
                const QString &resultMsg, const QString &agreeNo, const QString &agreeDate,
                const QString &agreeTime, const QString &replyCardNo);
    // The payment screens call this once the card row of an approval or cancellation is
    // written (matched by approval number and date).
    bool markRecorded(const QString &agreeNo, const QString &agreeDate);
    bool markRecordedId(const QString &id);
    // The cashier has cancelled or recorded the transaction by hand.
    bool markResolved(const QString &id);

    // Every entry, in order of their requests.
    QList<Entry> entries() const;
    // Entries that need the cashier: no outcome, unknown outcome, or an approval or
    // cancellation that never reached the database; excluding resolved ones.
    QList<Entry> unfinished() const;
    // One line for the cashier: what, when, amount, locker, approval number, masked number.
    static QString describe(const Entry &entry);

private:
    bool append(const QByteArray &line);
    QString m_path;
};
