/*
 * Keeps an append-only journal of card and cash-receipt requests, one compact JSON object per line
 * in CardJournal/card-journal.log under the program folder. begin writes a line with a new id
 * before anything else is known; finish adds the answer under that id; markRecorded,
 * markRecordedBill, markRecordedId and markResolved add later status lines. Nothing is rewritten:
 * entries() replays every line in file order to rebuild each request, and unfinished() keeps those
 * still needing the cashier. Every write goes through append, which fsyncs the data for all lines
 * except finish's.
 */
#include "cardgateway/CardJournal.h"

#include "cardgateway/CatMessage.h"
#include "core/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Local time from Clock as 14 digits, the same format describe() parses back.
QString stamp()
{
    return Clock::now().toString(QStringLiteral("yyyyMMddhhmmss"));
}

// Groups digits by thousands and adds the won sign: -1234567 gives "1234567", a comma at 4 then at
// 1, then "-1,234,567원".
QString won(qint64 amount)
{
    QString digits = QString::number(qAbs(amount));
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return (amount < 0 ? QStringLiteral("-") : QString()) + digits + QStringLiteral("원");
}

// fsyncs the directory so the entry of a newly created file survives a crash; false when the
// directory cannot be opened.
bool syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

// The slash is added only to a non-empty folder, so an empty folder leaves the path relative to
// the working directory.
CardJournal::CardJournal(const QString &programFolder)
{
    QString folder = programFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    m_path = folder + QStringLiteral("CardJournal/card-journal.log");
}

// Writes one line plus a newline with O_APPEND, so each line lands at the current end of the file.
// Returns false if the folder, the open, the write, the sync or the close fails.
bool CardJournal::append(const QByteArray &line, bool sync)
{
    const QString folder = QFileInfo(m_path).absolutePath();
    // Checked before the open, because only the write that creates the file needs the folder made
    // and synced.
    const bool fresh = !QFileInfo::exists(m_path);
    if (fresh && !QDir().mkpath(folder))
        return false;
    // Mode 0600 applies only when the file is created.
    const int fd = ::open(QFile::encodeName(m_path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray data = line + '\n';
    qsizetype written = 0;
    bool ok = true;
    // A write may take fewer bytes than asked, so this loops until the whole line is out. EINTR is
    // retried; any other error or a zero count stops with failure.
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + written, size_t(data.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        written += n;
    }
    // fdatasync only when sync is set; close is still called and its result still counts when the
    // sync failed.
    ok = ok && (!sync || ::fdatasync(fd) == 0);
    ok = ::close(fd) == 0 && ok;
    if (ok && fresh)
        ok = syncFolder(folder);
    return ok;
}

// Gets a fresh UUID as its id and returns it, or an empty string when the line could not be
// written. Amount and VAT are stored as strings so a 64-bit value is not forced through a JSON
// double. The card number passes through cat::maskNumber before it is written.
QString CardJournal::begin(Entry e)
{
    e.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (e.startedAt.isEmpty())
        e.startedAt = stamp();
    QJsonObject o{
        {QStringLiteral("t"), QStringLiteral("begin")},
        {QStringLiteral("id"), e.id},
        {QStringLiteral("at"), e.startedAt},
        {QStringLiteral("kind"), e.kind},
        {QStringLiteral("approve"), e.approve},
        {QStringLiteral("businessDate"), e.businessDate},
        {QStringLiteral("lockerNo"), e.lockerNo},
        {QStringLiteral("lockerSeq"), e.lockerSeq},
        {QStringLiteral("amount"), QString::number(e.amount)},
        {QStringLiteral("vat"), QString::number(e.vat)},
        {QStringLiteral("months"), e.months},
        {QStringLiteral("no"), cat::maskNumber(e.maskedNo)},
        {QStringLiteral("orgDate"), e.orgDate},
        {QStringLiteral("orgNo"), e.orgNo},
        {QStringLiteral("tid"), e.terminalId},
        {QStringLiteral("bill"), e.billNo},
    };
    return append(QJsonDocument(o).toJson(QJsonDocument::Compact)) ? e.id : QString();
}

// Copies only the answer fields into an Entry. The company, issuer and join-number fields stay
// empty in the written line.
bool CardJournal::finish(const QString &id, const QString &outcome, const QString &resultCode,
                         const QString &resultMsg, const QString &agreeNo,
                         const QString &agreeDate, const QString &agreeTime,
                         const QString &replyCardNo)
{
    Entry e;
    e.outcome = outcome;
    e.resultCode = resultCode;
    e.resultMsg = resultMsg;
    e.agreeNo = agreeNo;
    e.agreeDate = agreeDate;
    e.agreeTime = agreeTime;
    e.replyCardNo = replyCardNo;
    return finish(id, e);
}

// Written without fdatasync. The agreement number is trimmed so it compares equal to the trimmed
// numbers in recorded lines.
bool CardJournal::finish(const QString &id, const Entry &r)
{
    QJsonObject o{
        {QStringLiteral("t"), QStringLiteral("end")},
        {QStringLiteral("id"), id},
        {QStringLiteral("at"), stamp()},
        {QStringLiteral("outcome"), r.outcome},
        {QStringLiteral("code"), r.resultCode},
        {QStringLiteral("msg"), r.resultMsg},
        {QStringLiteral("agreeNo"), r.agreeNo.trimmed()},
        {QStringLiteral("agreeDate"), r.agreeDate},
        {QStringLiteral("agreeTime"), r.agreeTime},
        {QStringLiteral("cardNo"), cat::maskNumber(r.replyCardNo)},
        {QStringLiteral("company"), r.companyCode},
        {QStringLiteral("companyName"), r.companyName},
        {QStringLiteral("issuer"), r.issueCode},
        {QStringLiteral("issuerName"), r.issueName},
        {QStringLiteral("joinNo"), r.joinNo},
    };
    return append(QJsonDocument(o).toJson(QJsonDocument::Compact), false);
}

// This line has no id. entries() applies it to every approved entry with the same agreement
// number, and also the same date when the date is not empty.
bool CardJournal::markRecorded(const QString &agreeNo, const QString &agreeDate)
{
    QJsonObject o{
        {QStringLiteral("t"), QStringLiteral("recorded")},
        {QStringLiteral("at"), stamp()},
        {QStringLiteral("agreeNo"), agreeNo.trimmed()},
        {QStringLiteral("agreeDate"), agreeDate.trimmed()},
    };
    return append(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// The bill key is present even when empty, so entries() matches this line through sameBill and not
// by date.
bool CardJournal::markRecordedBill(const QString &billNo, const QString &agreeNo)
{
    QJsonObject o{
        {QStringLiteral("t"), QStringLiteral("recorded")},
        {QStringLiteral("at"), stamp()},
        {QStringLiteral("bill"), billNo.trimmed()},
        {QStringLiteral("agreeNo"), agreeNo.trimmed()},
    };
    return append(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// With no stored bill, the bill must be locker number and sequence followed by one letter. Locker
// 12, sequence 3 gives head "123": "123A" matches, while "123" and "1234" do not.
bool CardJournal::sameBill(const Entry &e, const QString &billNo)
{
    const QString bill = billNo.trimmed();
    if (!e.billNo.isEmpty())
        return e.billNo == bill;
    const QString head = QString::number(e.lockerNo) + QString::number(e.lockerSeq);
    return bill.size() == head.size() + 1 && bill.startsWith(head) && bill.back().isLetter();
}

// Matches the single entry with this id whatever its outcome.
bool CardJournal::markRecordedId(const QString &id)
{
    QJsonObject o{
        {QStringLiteral("t"), QStringLiteral("recorded")},
        {QStringLiteral("at"), stamp()},
        {QStringLiteral("id"), id},
    };
    return append(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// how becomes the entry's resolution text, and a resolved entry never appears in unfinished().
bool CardJournal::markResolved(const QString &id, const QString &how)
{
    QJsonObject o{
        {QStringLiteral("t"), QStringLiteral("resolved")},
        {QStringLiteral("at"), stamp()},
        {QStringLiteral("id"), id},
        {QStringLiteral("how"), how},
    };
    return append(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Returns an empty list when the file cannot be opened. byId maps each begin id to its index so
// later lines update the entry in place. A repeated end line overwrites the earlier answer.
QList<CardJournal::Entry> CardJournal::entries() const
{
    QList<Entry> list;
    QHash<QString, qsizetype> byId;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return list;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        // A line cut short by a crash is not valid JSON and is skipped.
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        const QString type = o.value(QStringLiteral("t")).toString();
        const QString id = o.value(QStringLiteral("id")).toString();
        // A duplicate begin id would point byId at the newer entry only.
        if (type == QLatin1String("begin")) {
            Entry e;
            e.id = id;
            e.startedAt = o.value(QStringLiteral("at")).toString();
            e.kind = o.value(QStringLiteral("kind")).toInt();
            e.approve = o.value(QStringLiteral("approve")).toBool();
            e.businessDate = o.value(QStringLiteral("businessDate")).toString();
            e.lockerNo = o.value(QStringLiteral("lockerNo")).toInt();
            e.lockerSeq = o.value(QStringLiteral("lockerSeq")).toInt();
            e.amount = o.value(QStringLiteral("amount")).toString().toLongLong();
            e.vat = o.value(QStringLiteral("vat")).toString().toLongLong();
            e.months = o.value(QStringLiteral("months")).toInt();
            e.maskedNo = o.value(QStringLiteral("no")).toString();
            e.orgDate = o.value(QStringLiteral("orgDate")).toString();
            e.orgNo = o.value(QStringLiteral("orgNo")).toString();
            e.terminalId = o.value(QStringLiteral("tid")).toString();
            e.billNo = o.value(QStringLiteral("bill")).toString();
            byId.insert(id, list.size());
            list.append(e);
        } else if (type == QLatin1String("end") && byId.contains(id)) {
            Entry &e = list[byId.value(id)];
            e.outcome = o.value(QStringLiteral("outcome")).toString();
            e.resultCode = o.value(QStringLiteral("code")).toString();
            e.resultMsg = o.value(QStringLiteral("msg")).toString();
            e.agreeNo = o.value(QStringLiteral("agreeNo")).toString();
            e.agreeDate = o.value(QStringLiteral("agreeDate")).toString();
            e.agreeTime = o.value(QStringLiteral("agreeTime")).toString();
            e.replyCardNo = o.value(QStringLiteral("cardNo")).toString();
            e.companyCode = o.value(QStringLiteral("company")).toString();
            e.companyName = o.value(QStringLiteral("companyName")).toString();
            e.issueCode = o.value(QStringLiteral("issuer")).toString();
            e.issueName = o.value(QStringLiteral("issuerName")).toString();
            e.joinNo = o.value(QStringLiteral("joinNo")).toString();
            e.finishedAt = o.value(QStringLiteral("at")).toString();
        } else if (type == QLatin1String("recorded")) {
            // A line with an id marks only that entry, even when the id is unknown, and never
            // falls through to matching by number.
            if (!id.isEmpty()) {
                if (byId.contains(id))
                    list[byId.value(id)].recorded = true;
                continue;
            }
            const QString no = o.value(QStringLiteral("agreeNo")).toString();
            if (no.isEmpty())
                continue;
            const QJsonValue bill = o.value(QStringLiteral("bill"));
            // Lines without a bill: by number, and by date when the line names one.
            const QString date = o.value(QStringLiteral("agreeDate")).toString();
            // Only entries already read are matched, so a recorded line never marks a request
            // begun after it.
            for (Entry &e : list) {
                if (e.outcome != QLatin1String("approved") || e.agreeNo != no)
                    continue;
                // An undefined bill means a markRecorded line, which matches by date. Any bill
                // value, even an empty one, goes through sameBill.
                if (bill.isUndefined() ? (date.isEmpty() || e.agreeDate == date)
                                       : sameBill(e, bill.toString()))
                    e.recorded = true;
            }
        } else if (type == QLatin1String("resolved") && byId.contains(id)) {
            Entry &e = list[byId.value(id)];
            e.resolved = true;
            e.resolution = o.value(QStringLiteral("how")).toString();
        }
    }
    return list;
}

// Replays the whole file on each call. An unknown id yields a default Entry, which has an empty
// id.
CardJournal::Entry CardJournal::entry(const QString &id) const
{
    const QList<Entry> all = entries();
    for (const Entry &e : all) {
        if (e.id == id)
            return e;
    }
    return {};
}

// Returns entries with no end line or an "unknown" outcome, plus "approved" ones not yet recorded,
// unless resolved. Entries with any other outcome drop out.
QList<CardJournal::Entry> CardJournal::unfinished() const
{
    QList<Entry> open;
    const QList<Entry> all = entries();
    for (const Entry &e : all) {
        if (e.resolved)
            continue;
        const bool noAnswer = e.outcome.isEmpty() || e.outcome == QLatin1String("unknown");
        const bool notRecorded = e.outcome == QLatin1String("approved") && !e.recorded;
        if (noAnswer || notRecorded)
            open.append(e);
    }
    return open;
}

// Builds one Korean line for the cashier. Kind 0 reads as credit card, any other kind as cash
// receipt. If startedAt does not parse, the date part comes out empty.
QString CardJournal::describe(const Entry &e)
{
    const QString what = (e.kind == 0 ? QStringLiteral("신용카드") : QStringLiteral("현금영수증"))
                         + QLatin1Char(' ')
                         + (e.approve ? QStringLiteral("승인") : QStringLiteral("취소"));
    const QDateTime at = QDateTime::fromString(e.startedAt, QStringLiteral("yyyyMMddhhmmss"));
    QString line = at.toString(QStringLiteral("yyyy-MM-dd hh:mm")) + QLatin1Char(' ') + what
                   + QLatin1Char(' ') + won(e.amount)
                   + QStringLiteral(", 락카 %1-%2").arg(e.lockerNo).arg(e.lockerSeq)
                   + QStringLiteral(", 영업일 ") + e.businessDate;
    if (!e.billNo.isEmpty())
        line += QStringLiteral(", 전표 ") + e.billNo;
    // The card number from the reply is preferred over the one masked at begin.
    if (!e.maskedNo.isEmpty() || !e.replyCardNo.isEmpty())
        line += QStringLiteral(", 번호 ")
                + (e.replyCardNo.isEmpty() ? e.maskedNo : e.replyCardNo);
    if (!e.approve)
        line += QStringLiteral(", 원승인 ") + e.orgNo + QLatin1Char('(') + e.orgDate
                + QLatin1Char(')');
    // The closing phrase depends on the outcome: approved but not saved, no answer so the result
    // is unknown, or no result written after the request. Any other outcome also gets the last
    // phrase.
    if (e.outcome == QLatin1String("approved"))
        line += QStringLiteral(", 승인번호 ") + e.agreeNo + QLatin1Char('(') + e.agreeDate
                + QStringLiteral(") : 승인되었으나 자료에 저장되지 않았습니다");
    else if (e.outcome == QLatin1String("unknown"))
        line += (e.agreeNo.isEmpty() ? QString()
                                     : QStringLiteral(", 승인번호 ") + e.agreeNo + QLatin1Char('(')
                                           + e.agreeDate + QLatin1Char(')'))
                + QStringLiteral(" : 응답을 받지 못해 승인 여부를 알 수 없습니다");
    else
        line += QStringLiteral(" : 요청 후 결과가 기록되지 않았습니다");
    return line;
}
