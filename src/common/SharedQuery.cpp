/*
 * Gives the shared read routines and the procedure calls their database access. Reads use the data
 * module's qryQuery or qryTemp, and the connection is opened first when it is closed. forEachRow
 * is the base that firstRow and firstValue build on. Read failures come back as false, nullopt or
 * `onError`, never as exceptions, while callProcedure throws a db::DbError on a refusal.
 */
#include "common/SharedQuery.h"

#include "core/Globals.h"
#include "core/Procedures.h"
#include "shell/TfrmZZD000.h"

#include <exception>

namespace common {

// Returns nullptr when there is no data module, or when the connection is closed and
// OpenConnection fails; any value but Temp selects qryQuery.
db::Query *sharedQuery(SharedQuery which)
{
    TfrmZZD000 *dm = dataModule();
    if (!dm)
        return nullptr;
    if (!dm->dbsDB.isOpen() && !OpenConnection())
        return nullptr;
    return which == SharedQuery::Temp ? &dm->qryTemp : &dm->qryQuery;
}

// Names the statement does not declare are skipped, so one Params map can serve statements with
// fewer parameters.
void bindParams(db::Query &query, const Params &params)
{
    for (auto it = params.begin(); it != params.end(); ++it) {
        if (query.hasParam(it.key()))
            query.bind(it.key(), it.value());
    }
}

// `params` is taken by value, so adding AU_EMP_NO and AU_IP, which replace any entries of the same
// name, leaves the caller's map unchanged.
void callProcedure(db::Database &db, const QString &name, Params params)
{
    db::StoredProc proc(db);
    proc.setName(name);
    params.insert(QStringLiteral("AU_EMP_NO"), EmpNo);
    params.insert(QStringLiteral("AU_IP"), LocalIp);
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        if (proc.hasParam(it.key()))
            proc.setParam(it.key(), it.value());
    }
    proc.exec();
    // A failed exec becomes a db::DbError carrying the procedure's error text.
    if (proc.failed())
        throw db::DbError(proc.errorText());
}

bool forEachRow(const QString &sql, const Params &params,
                const std::function<bool(db::Query &)> &row, SharedQuery which)
{
    db::Query *q = sharedQuery(which);
    if (!q)
        return false;
    // The shared query may still be open from an earlier use, so it is closed before new SQL is
    // set; the closer closes it again on every exit.
    QueryCloser closer(*q);
    try {
        q->close();
        q->setSql(sql);
        bindParams(*q, params);
        q->open();
        while (q->next()) {
            if (!row(*q))
                break;
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

std::optional<QStringList> firstRow(const QString &sql, const Params &params, SharedQuery which)
{
    QStringList values;
    const bool ok = forEachRow(
        sql, params,
        [&values](db::Query &q) {
            // Copies every field of the first row, then returns false to stop; with no row
            // `values` stays empty.
            for (int i = 0; i < q.fieldCount(); ++i)
                values.append(q.value(i));
            return false;
        },
        which);
    if (!ok)
        return std::nullopt;
    return values;
}

// A failure gives `onError` and an empty row list gives `onMissing`, so a caller can tell the two
// apart.
QString firstValue(const QString &sql, const Params &params, const QString &onMissing,
                   const QString &onError, SharedQuery which)
{
    const std::optional<QStringList> row = firstRow(sql, params, which);
    if (!row)
        return onError;
    if (row->isEmpty())
        return onMissing;
    return row->first();
}

} // namespace common
