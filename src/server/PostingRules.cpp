/*
 * Guards postings against a closed business day and orders them against the daily closing. On
 * PostgreSQL a posting takes a per-day advisory key in shared mode and reads the HC010MS status
 * row FOR SHARE. The closing takes the same key exclusively, then locks the row for update,
 * creating it if missing. Both locks last until the transaction ends. The file also checks whether
 * the caller holds a visit's settlement mark in HA090MS.
 */
#include "server/PostingRules.h"

#include "core/Db.h"
#include "core/Procedures.h"
#include "core/Utils.h"

namespace server {

namespace {

// The advisory key of a business day, shared by the postings and taken alone by the closing.
QString dayKey(const QString &saleDate)
{
    // Each sale date yields its own key string, which hashtext turns into the lock number.
    return QStringLiteral("HC010MS|%1").arg(saleDate);
}

} // namespace

QString closedDayRefusal(db::Database &db, const QString &saleDate)
{
    // Shared mode lets any number of postings hold the key together, and the xact variant releases
    // it at commit or rollback.
    if (db.dialect().isPostgres()) {
        db.scalar(QStringLiteral("SELECT pg_advisory_xact_lock_shared(hashtext(:DAY_KEY))"),
                  {{QStringLiteral("DAY_KEY"), dayKey(saleDate)}});
    }
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT CLOSE_YN FROM HC010MS WHERE SALE_DATE = :SALE_DATE%1")
                 .arg(db.dialect().isPostgres() ? QStringLiteral(" FOR SHARE") : QString()));
    q.bind(QStringLiteral("SALE_DATE"), saleDate);
    q.open();
    // A day with no status row counts as open. CLOSE_YN is trimmed, so a padded "Y " still reads
    // as closed, and any other value is open.
    const bool closed = q.next() && q.value(0).trimmed() == QLatin1String("Y");
    q.close();
    if (!closed)
        return {};
    return QStringLiteral("%1은(는) 마감된 영업일자입니다. 정산 자료를 저장할 수 없습니다.")
        .arg(FormatYmd(saleDate));
}

void requireOpenDay(db::Database &db, const QString &saleDate)
{
    const QString refusal = closedDayRefusal(db, saleDate);
    if (!refusal.isEmpty())
        throw db::DbError(refusal);
}

QString lockDayForClosing(db::Database &db, const QString &saleDate)
{
    // The exclusive key comes before the row lock, so postings that already read the day as open
    // finish first.
    advisoryLock(db, dayKey(saleDate));
    const QHash<QString, QString> day{{QStringLiteral("SALE_DATE"), saleDate}};
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT CLOSE_YN FROM HC010MS WHERE SALE_DATE = :SALE_DATE%1")
                 .arg(db.dialect().forUpdate()));
    q.bind(QStringLiteral("SALE_DATE"), saleDate);
    q.open();
    const bool found = q.next();
    // An empty result marks a missing row, which callers can tell apart from 'N'.
    const QString closeYn = found ? q.value(0).trimmed() : QString();
    q.close();
    // A day without its row gets it now, held by this transaction until it ends (no posting
    // can have one in flight: they hold the day's key shared, which the closing has alone).
    if (!found)
        db.exec(QStringLiteral("INSERT INTO HC010MS (SALE_DATE, CLOSE_YN) VALUES (:SALE_DATE, 'N')"),
                day);
    return closeYn;
}

void advisoryLock(db::Database &db, const QString &key)
{
    if (!db.dialect().isPostgres())
        return;
    db.scalar(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(:LOCK_KEY))"),
              {{QStringLiteral("LOCK_KEY"), key}});
}

bool holdsSettlementMark(db::ProcCall &call, const QString &saleDate, const QString &lockerNo,
                         const QString &lockerSeq)
{
    // COALESCE turns a NULL PROGRAM_ID into '', so NULL, '' and 'HAI030' all match. One matching
    // row is enough to return true.
    return TextToInt64(call.db().scalar(
               QStringLiteral("SELECT COUNT(*) FROM HA090MS WHERE SALE_DATE = :SALE_DATE AND "
                              "LOCKER_NO = :LOCKER_NO AND LOCKER_SEQ = :LOCKER_SEQ AND "
                              "U_EMP_NO = :U_EMP_NO AND U_IP = :U_IP AND "
                              "COALESCE(PROGRAM_ID, '') IN ('', 'HAI030')"),
               {{QStringLiteral("SALE_DATE"), saleDate},
                {QStringLiteral("LOCKER_NO"), lockerNo},
                {QStringLiteral("LOCKER_SEQ"), lockerSeq},
                {QStringLiteral("U_EMP_NO"), call.empNo()},
                {QStringLiteral("U_IP"), call.ip()}}))
           > 0;
}

} // namespace server
