#pragma once
// How the shared read routines reach the database: the data module's queries, the connection
// opened first when it is closed, the query closed again however the routine ends.

#include "core/Db.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace common {

using Params = QHash<QString, QString>;

enum class SharedQuery { Query, Temp };

// The data module's qryQuery (or qryTemp) with the connection open; nullptr when there is no
// data module or the connection cannot be opened (OpenConnection has then said why).
db::Query *sharedQuery(SharedQuery which = SharedQuery::Query);

// Closes the query when the scope ends, also when an exception leaves it.
class QueryCloser
{
public:
    explicit QueryCloser(db::Query &query) : m_query(query) {}
    ~QueryCloser() { m_query.close(); }
    QueryCloser(const QueryCloser &) = delete;
    QueryCloser &operator=(const QueryCloser &) = delete;

private:
    db::Query &m_query;
};

// Runs a SELECT on the shared query and calls `row` for each row until it returns false.
// Returns false when the statement or the reading failed (rows handled so far stay handled).
bool forEachRow(const QString &sql, const Params &params,
                const std::function<bool(db::Query &)> &row,
                SharedQuery which = SharedQuery::Query);

// The first row's fields (all of them, as text); an empty list when there is no row;
// std::nullopt on a failure.
std::optional<QStringList> firstRow(const QString &sql, const Params &params,
                                    SharedQuery which = SharedQuery::Query);

// The first field of the first row; `onMissing` when there is no row, `onError` on a failure.
QString firstValue(const QString &sql, const Params &params, const QString &onMissing = {},
                   const QString &onError = {}, SharedQuery which = SharedQuery::Query);

// Binds the values whose names the statement uses (the others are left out).
void bindParams(db::Query &query, const Params &params);

// Runs procedure `name` on `db` as the signed-on employee at this workstation (AU_EMP_NO,
// AU_IP), with those of `params` the procedure has. A refusal (its error output) throws a
// db::DbError with its text, as a database failure does.
void callProcedure(db::Database &db, const QString &name, Params params);

} // namespace common
