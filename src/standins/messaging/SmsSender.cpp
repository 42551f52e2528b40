/*
 * Delivers queued outbox messages by writing each one to a daily log file, with phone numbers
 * masked. runOnce lists the waiting rows through waiting(), then handles each one with
 * takeAndSend. takeAndSend claims the row with a conditional update and writes the log inside the
 * same transaction. A SendFailure thrown there rolls the claim back, and countFailure then records
 * the try in a transaction of its own. countFailure moves the row to given up once its try count
 * reaches m_maxTries. Only SendFailure is caught per message, so any other exception leaves
 * runOnce.
 */
#include "standins/messaging/SmsSender.h"

#include "core/BusinessCodes.h"

#include "core/Clock.h"
#include "core/Globals.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace messaging {
namespace {

const QString kWaiting(biz::kMessageWaiting);
const QString kSent(biz::kMessageSent);
const QString kGivenUp(biz::kMessageGivenUp);
const QString kSenderEmp = QStringLiteral("SYS");

const QRegularExpression &mobilePattern()
{
    // The lookbehind and lookahead refuse a digit on either side, so a run of digits longer than a
    // mobile number is left unmasked. The hyphens are optional, so "01012345678" and
    // "010-1234-5678" both match.
    static const QRegularExpression re(
        QStringLiteral("(?<![0-9])01[016789]-?[0-9]{3,4}-?[0-9]{4}(?![0-9])"));
    return re;
}

QString digitsOf(const QString &text)
{
    QString digits;
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    return digits;
}

// A send that did not go through; the message's transaction is rolled back.
struct SendFailure
{
    QString text;
};

} // namespace

// Example: "010-1234-5678" has 11 digits and gives "010-****-5678"; the 10 digits of "0111234567"
// give "011-***-4567". With fewer than eight digits only stars come back, at least four: "12345"
// gives "*****" and "" gives "****".
QString maskPhone(const QString &phone)
{
    const QString digits = digitsOf(phone);
    if (digits.size() < 8)
        return QString(qMax<qsizetype>(digits.size(), 4), QLatin1Char('*'));
    return digits.left(3) + QLatin1Char('-') + QString(digits.size() - 7, QLatin1Char('*'))
           + QLatin1Char('-') + digits.right(4);
}

// Copies the text between matches unchanged and passes each match through maskPhone. For example,
// "call 01012345678" becomes "call 010-****-5678".
QString maskPhonesIn(const QString &text)
{
    QString out;
    qsizetype from = 0;
    auto it = mobilePattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(from, m.capturedStart() - from) + maskPhone(m.captured());
        from = m.capturedEnd();
    }
    return out + text.mid(from);
}

// The pattern is anchored, so the whole trimmed string must be the number, with no other text
// around it.
bool isMobileNumber(const QString &phone)
{
    static const QRegularExpression whole(
        QStringLiteral("^01[016789]-?[0-9]{3,4}-?[0-9]{4}$"));
    return whole.match(phone.trimmed()).hasMatch();
}

// An empty logFolder selects the default log folder.
SmsSender::SmsSender(db::Database &db, const QString &logFolder)
    : m_db(db), m_logFolder(logFolder.isEmpty() ? defaultLogFolder() : logFolder)
{
}

QString SmsSender::defaultLogFolder()
{
    return appFile(QStringLiteral("log"));
}

QString SmsSender::logFileOf(const QString &ymd) const
{
    return QDir(m_logFolder).filePath(QStringLiteral("sms-") + ymd + QStringLiteral(".log"));
}

// Each listed message ends up counted exactly once, as sent, skipped or failed.
SendRound SmsSender::runOnce()
{
    SendRound round;
    for (const OutboxMessage &message : waiting()) {
        try {
            if (takeAndSend(message))
                ++round.sent;
            else
                ++round.skipped;
        } catch (const SendFailure &failure) {
            countFailure(message, failure.text);
            ++round.failed;
        }
    }
    return round;
}

QList<OutboxMessage> SmsSender::waiting()
{
    db::Query q(m_db);
    // Oldest first by MSG_NO. A positive batch size appends a LIMIT, for example " LIMIT 100",
    // while 0 reads every waiting row. The list is a snapshot, and takeAndSend claims each row
    // again individually.
    q.setSql(QStringLiteral("SELECT MSG_NO, MSG_KIND, REF_KEY, PHONE_NO, MSG_TEXT, TRY_CNT "
                            "FROM SM010MS WHERE STATUS = :STATUS ORDER BY MSG_NO")
             + (m_batch > 0 ? QStringLiteral(" LIMIT %1").arg(m_batch) : QString()));
    q.bind(QStringLiteral("STATUS"), kWaiting);
    q.open();
    QList<OutboxMessage> list;
    while (q.next()) {
        OutboxMessage m;
        m.msgNo = q.value(0).toLongLong();
        m.kind = q.value(1);
        m.refKey = q.value(2);
        m.phoneNo = q.value(3);
        m.text = q.value(4);
        m.tryCount = q.value(5).toInt();
        list.append(m);
    }
    q.close();
    return list;
}

bool SmsSender::takeAndSend(const OutboxMessage &listed)
{
    // The claim, the re-read and the log write share this transaction, so a rollback leaves the
    // row waiting.
    db::Transaction tx(m_db);
    db::Query q(m_db);
    q.setSql(QStringLiteral("UPDATE SM010MS SET STATUS = :SENT, SENT_DATE = %1, "
                            "U_EMP_NO = :U_EMP_NO, U_IP = :U_IP, U_DATE = %1 "
                            "WHERE MSG_NO = :MSG_NO AND STATUS = :WAITING")
                 .arg(m_db.dialect().nowText()));
    q.bind(QStringLiteral("SENT"), kSent)
        .bind(QStringLiteral("U_EMP_NO"), kSenderEmp)
        .bind(QStringLiteral("U_IP"), m_db.callContext().ip)
        .bind(QStringLiteral("MSG_NO"), listed.msgNo)
        .bind(QStringLiteral("WAITING"), kWaiting);
    // exec returns the number of rows changed. Only 1 means this sender moved the row from waiting
    // to sent.
    if (q.exec() != 1) {
        tx.rollback();
        return false;   // another sender took it
    }
    // The row as it stands now that it is ours (the desk may have redirected it meanwhile).
    OutboxMessage message = listed;
    // Sends the row's current phone number and text. If the row can no longer be read, the listed
    // values are kept.
    q.setSql(QStringLiteral("SELECT PHONE_NO, MSG_TEXT FROM SM010MS WHERE MSG_NO = :MSG_NO"));
    q.bind(QStringLiteral("MSG_NO"), listed.msgNo);
    q.open();
    if (q.next()) {
        message.phoneNo = q.value(0);
        message.text = q.value(1);
    }
    q.close();

    QString error;
    // A number that is not a mobile number fails without consulting the hook. The log is written
    // only when neither check reported an error.
    if (!isMobileNumber(message.phoneNo))
        error = QStringLiteral("수신번호가 핸드폰번호가 아닙니다.");
    else if (m_fault)
        error = m_fault(message);
    if (error.isEmpty())
        error = writeLog(message);
    // Rolling back before throwing puts the row back to waiting, so countFailure's guard on the
    // waiting status still finds it.
    if (!error.isEmpty()) {
        tx.rollback();
        throw SendFailure{error};
    }
    tx.commit();
    return true;
}

// Runs in its own transaction after the send was rolled back. The guard on the waiting status
// skips a row that another sender has taken meanwhile. Example with three tries allowed: TRY_CNT 2
// becomes 3, 3 >= 3, so the row is given up; TRY_CNT 0 becomes 1 and the row stays waiting.
void SmsSender::countFailure(const OutboxMessage &message, const QString &error)
{
    db::inTransaction(m_db, [&] {
        db::Query q(m_db);
        q.setSql(QStringLiteral("UPDATE SM010MS SET TRY_CNT = TRY_CNT + 1, LAST_ERROR = :ERROR, "
                                "STATUS = CASE WHEN TRY_CNT + 1 >= CAST(:MAX_TRIES AS BIGINT) "
                                "THEN :GIVEN_UP ELSE :WAITING END, "
                                "U_EMP_NO = :U_EMP_NO, U_IP = :U_IP, U_DATE = %1 "
                                "WHERE MSG_NO = :MSG_NO AND STATUS = :WAITING")
                     .arg(m_db.dialect().nowText()));
        // The error text never carries a whole phone number either.
        q.bind(QStringLiteral("ERROR"), maskPhonesIn(error).left(200))
            .bind(QStringLiteral("MAX_TRIES"), m_maxTries)
            .bind(QStringLiteral("GIVEN_UP"), kGivenUp)
            .bind(QStringLiteral("WAITING"), kWaiting)
            .bind(QStringLiteral("U_EMP_NO"), kSenderEmp)
            .bind(QStringLiteral("U_IP"), m_db.callContext().ip)
            .bind(QStringLiteral("MSG_NO"), message.msgNo);
        q.exec();
    });
}

// Returns empty on success, otherwise an error text that makes takeAndSend fail. Carriage returns
// and line feeds in the text become spaces, so each message takes one log line. The day of the
// file comes from the same clock reading as the line's time stamp. A short write or a failed flush
// counts as a failure.
QString SmsSender::writeLog(const OutboxMessage &message)
{
    if (!QDir().mkpath(m_logFolder))
        return QStringLiteral("로그 폴더를 만들 수 없습니다.");
    const QDateTime now = Clock::now();
    QString text = message.text;
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString line = now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QStringLiteral(" #")
                         + QString::number(message.msgNo) + QLatin1Char(' ') + message.kind
                         + QLatin1Char(' ') + message.refKey + QStringLiteral(" -> ")
                         + maskPhone(message.phoneNo) + QStringLiteral(" : ")
                         + maskPhonesIn(text) + QLatin1Char('\n');
    QFile file(logFileOf(now.toString(QStringLiteral("yyyyMMdd"))));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return QStringLiteral("로그 파일을 열 수 없습니다.");
    const QByteArray bytes = line.toUtf8();
    const bool ok = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    return ok ? QString() : QStringLiteral("로그 파일에 쓸 수 없습니다.");
}

} // namespace messaging
