#pragma once
// Stand-in for the club's text-message service: takes the waiting messages of the outbox
// SM010MS, "sends" each one by writing it to the day's log file (<log folder>/sms-yyyyMMdd.log)
// and marks it sent.
//
// Each message is taken by one conditional update from "W" (waiting) to "S" (sent, with
// SENT_DATE) inside a transaction that also writes the log line: of two senders running at
// once only the one whose update changed the row sends it; the other sees no row and skips
// it. A send that fails rolls the update back, then counts the try (TRY_CNT, LAST_ERROR); after
// `maxTries` failed tries the message is given up ("F").
//
// Phone numbers never appear whole in the log: the receiver shows as 010-****-5678, and any
// mobile number inside the message text is masked the same way.

#include "core/Db.h"

#include <QString>

#include <functional>

namespace messaging {

// The display form of a phone number for logs: the first three and last four digits, "*" for
// each digit between ("010-****-5678", "011-***-4567"). Anything with fewer than eight digits
// shows only stars.
QString maskPhone(const QString &phone);
// The text with every mobile number in it (hyphens optional) masked by maskPhone.
QString maskPhonesIn(const QString &text);
// True for a number the service can deliver to: a Korean mobile number, 10 or 11 digits
// starting 010, 011, 016, 017, 018 or 019, hyphens optional.
bool isMobileNumber(const QString &phone);

struct OutboxMessage
{
    qint64 msgNo = 0;
    QString kind;
    QString refKey;
    QString phoneNo;
    QString text;
    int tryCount = 0;
};

struct SendRound
{
    int sent = 0;      // sent and marked "S"
    int failed = 0;    // a try failed (counted; "F" once the tries are used up)
    int skipped = 0;   // taken by another sender meanwhile
};

class SmsSender
{
public:
    // Failure of the network for one message: the error text, or empty when it goes through.
    using FaultHook = std::function<QString(const OutboxMessage &)>;

    SmsSender(db::Database &db, const QString &logFolder);

    // The log folder of the program folder: <folder of the executable>/log.
    static QString defaultLogFolder();

    void setMaxTries(int tries) { m_maxTries = tries < 1 ? 1 : tries; }
    int maxTries() const { return m_maxTries; }
    // Messages looked at per round (oldest first); 0 takes every waiting one.
    void setBatchSize(int messages) { m_batch = messages < 0 ? 0 : messages; }
    // Test seam: a refusal of the network before a message would go out.
    void setFaultHook(FaultHook hook) { m_fault = std::move(hook); }

    // One round over the waiting messages. Throws db::DbError when the outbox cannot be read.
    SendRound runOnce();

    // The log file of the day of `ymd` (yyyyMMdd).
    QString logFileOf(const QString &ymd) const;

private:
    QList<OutboxMessage> waiting();
    // Takes the message and sends it in one transaction; true when sent, false when another
    // sender had it; a failed send throws SendFailure.
    bool takeAndSend(const OutboxMessage &message);
    void countFailure(const OutboxMessage &message, const QString &error);
    QString writeLog(const OutboxMessage &message);

    db::Database &m_db;
    QString m_logFolder;
    int m_maxTries = 3;
    int m_batch = 100;
    FaultHook m_fault;
};

} // namespace messaging
