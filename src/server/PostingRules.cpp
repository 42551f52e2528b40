#include "server/PostingRules.h"

#include "core/Db.h"
#include "core/Utils.h"

namespace server {

QString closedDayRefusal(db::Database &db, const QString &saleDate)
{
    if (db.dialect().isPostgres()) {
        db.scalar(QStringLiteral("SELECT pg_advisory_xact_lock_shared(hashtext(:DAY_KEY))"),
                  {{QStringLiteral("DAY_KEY"), QStringLiteral("HC010MS|%1").arg(saleDate)}});
    }
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT CLOSE_YN FROM HC010MS WHERE SALE_DATE = :SALE_DATE%1")
                 .arg(db.dialect().isPostgres() ? QStringLiteral(" FOR SHARE") : QString()));
    q.bind(QStringLiteral("SALE_DATE"), saleDate);
    q.open();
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

void advisoryLock(db::Database &db, const QString &key)
{
    if (!db.dialect().isPostgres())
        return;
    db.scalar(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(:LOCK_KEY))"),
              {{QStringLiteral("LOCK_KEY"), key}});
}

} // namespace server
