/*
 * Issues sequence numbers from NUMBER_COUNTER rows, each keyed by text naming the table, column
 * and scope. drawNumber advances one counter with a single upsert. drawNextIn and nextBillNo first
 * read the highest number already stored and pass it as the floor, so an issued number is always
 * above the stored ones even if the counter lags behind the data. Each function opens its own
 * db::Transaction and commits it before returning.
 */
#include "server/Numbers.h"

#include "core/BusinessCodes.h"
#include "core/Utils.h"

namespace server {

qint64 drawNumber(db::Database &db, const QString &key, qint64 floor)
{
    db::Transaction tx(db);
    db::Query q(db);
    // One statement creates or advances the counter: with no row and floor 8 it stores 9; with
    // LAST_NO 5 and floor 8 it stores 9; with LAST_NO 10 and floor 8 it stores 11.
    q.setSql(QStringLiteral(
                 "INSERT INTO NUMBER_COUNTER (COUNTER_KEY, LAST_NO, U_DATE) "
                 "VALUES (:KEY, CAST(:FLOOR AS BIGINT) + 1, %1) "
                 "ON CONFLICT (COUNTER_KEY) DO UPDATE SET LAST_NO = CASE "
                 "WHEN NUMBER_COUNTER.LAST_NO >= CAST(:FLOOR AS BIGINT) "
                 "THEN NUMBER_COUNTER.LAST_NO ELSE CAST(:FLOOR AS BIGINT) END + 1, U_DATE = %1 "
                 "RETURNING LAST_NO")
                 .arg(db.dialect().nowText()));
    q.bind(QStringLiteral("KEY"), key);
    // A negative floor is raised to 0, so the first number drawn is at least 1.
    q.bind(QStringLiteral("FLOOR"), floor < 0 ? 0 : floor);
    q.open();
    // RETURNING yields the new LAST_NO; no row back is reported as a failure to issue.
    if (!q.next())
        throw db::DbError(QStringLiteral("번호를 발급하지 못했습니다: %1").arg(key));
    const qint64 number = TextToInt64(q.value(0));
    q.close();
    tx.commit();
    return number;
}

qint64 drawNextIn(db::Database &db, const QString &table, const QString &column,
                  const QList<std::pair<QString, QString>> &scope)
{
    db::Transaction tx(db);
    QString where;
    // The key joins table, column and each scope value: table T, column N and scope values a and b
    // give "T.N|a|b".
    QString key = table + QLatin1Char('.') + column;
    QHash<QString, QString> params;
    int n = 0;
    for (const auto &[col, value] : scope) {
        const QString p = QStringLiteral("P%1").arg(++n);
        where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND "))
                 + col + QStringLiteral(" = :") + p;
        params.insert(p, value);
        key += QLatin1Char('|') + value;
    }
    // The floor is the highest value in the scope, 0 when it has no rows.
    const qint64 floor = TextToInt64(
        db.scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(column, table) + where,
                  params));
    const qint64 number = drawNumber(db, key, floor);
    tx.commit();
    return number;
}

qint64 nextBillNo(db::Database &db, const QString &saleDate, const QString &payGubun)
{
    // Prepaid bills take their floor from HA060MS, all others from HA070MS.
    const QString table = payGubun == biz::kBillPrepaid ? QStringLiteral("HA060MS")
                                                         : QStringLiteral("HA070MS");
    db::Transaction tx(db);
    const QHash<QString, QString> params{{QStringLiteral("SALE_DATE"), saleDate},
                                         {QStringLiteral("PAY_GUBUN"), payGubun}};
    // The floor covers both the day's bills and the numbers already issued in HA071MS for this day
    // and pay kind.
    const qint64 floor = TextToInt64(db.scalar(
        QStringLiteral("SELECT COALESCE(MAX(PAY_NO), 0) FROM (SELECT PAY_NO FROM %1 "
                       "WHERE SALE_DATE = :SALE_DATE UNION ALL SELECT PAY_NO FROM HA071MS "
                       "WHERE SALE_DATE = :SALE_DATE AND PAY_GUBUN = :PAY_GUBUN) T")
            .arg(table),
        params));
    const qint64 number =
        drawNumber(db, QStringLiteral("HA071MS.PAY_NO|%1|%2").arg(saleDate, payGubun), floor);
    const db::CallContext &who = db.callContext();
    // Recording the issued number in HA071MS keeps it in the floor of later calls, even if no bill
    // row is written with it.
    db.exec(QStringLiteral("INSERT INTO HA071MS (SALE_DATE, PAY_GUBUN, PAY_NO, U_EMP_NO, U_IP, "
                           "U_DATE) VALUES (:SALE_DATE, :PAY_GUBUN, :PAY_NO, :U_EMP_NO, :U_IP, %1)")
                .arg(db.dialect().nowText()),
            {{QStringLiteral("SALE_DATE"), saleDate},
             {QStringLiteral("PAY_GUBUN"), payGubun},
             {QStringLiteral("PAY_NO"), QString::number(number)},
             {QStringLiteral("U_EMP_NO"), who.empNo},
             {QStringLiteral("U_IP"), who.ip}});
    tx.commit();
    return number;
}

} // namespace server
