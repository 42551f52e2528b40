// The fee determination PR_HZI010_01 on the demo fee table against a bare indexed SELECT of one
// fee row, on SQLite and, when GOLF_PG_PORT is set, on PostgreSQL. The baseline reads the row
// through its unique index, once through the data module ("Query") and once through the driver
// itself ("Bare"). The procedure is called the way the check-in screen calls it: through
// db::StoredProc outside a transaction.

#include "BenchRatio.h"
#include "core/Db.h"
#include "server/FeeDemo.h"
#include "server/FeeSchema.h"
#include "core/Procedures.h"
#include "support/TestDb.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QSqlDriver>

#include <memory>

namespace {

// Only the charge and day codes vary; the other key columns are pinned to constant values. The
// markers are positional '?' so bare SQLite can prepare the text as it stands, while queryRow
// rewrites them to named markers and barePgRow to $1 and $2.
const char *kRowSql =
    "SELECT GREEN_FEE, GUEST_TYPE FROM HK010MS WHERE CHARGE_GUBUN = ? AND DAY_GUBUN = ? "
    "AND ROUND_GUBUN = '*' AND COURSE_CODE = '*' AND TIME_FROM = '0000' AND TIME_TO = '2400' "
    "AND DATE_FROM = '00000000'";

// One seeded database per backend, shared by every benchmark of that backend. ready turns true
// only after the schema, the fee demo and the members are all in place, and each benchmark checks
// it before timing anything.
struct Fixture
{
    db::Database db;
    bool ready = false;

    Fixture(bool pg, const QString &name) : db(name)
    {
        // Without GOLF_PG_PORT the PostgreSQL fixture stays not ready, so its benchmarks skip
        // instead of failing.
        if (pg && qEnvironmentVariableIntValue("GOLF_PG_PORT") == 0)
            return;
        qputenv("GOLF_TEST_BACKEND", pg ? "pg" : "sqlite");
        QString error;
        if (!TestDb::openWithSchema(db, &error)) {
            std::fprintf(stderr, "no database: %s\n", qPrintable(error));
            return;
        }
        // The seeding date matches the first entry of kDates.
        server::seedFeeDemo(db, QDate(2025, 6, 11));
        // A club's worth of members.
        db::Transaction tx(db);
        // One statement, rebound for each of the 3,000 rows, all inside one transaction that
        // commits once at the end.
        db::Query q(db);
        q.setSql(QStringLiteral("INSERT INTO BB010MS (MEMBER_NO, MEMBER_NAME, GOLF_CODE, "
                                "USE_DATE_TO) VALUES (:NO, :NAME, :CODE, '20991231')"));
        for (int i = 0; i < 3000; ++i) {
            // Member numbers are a two-character prefix plus i padded to eight digits. For i = 0
            // (i % 3 == 0) the result is "1000000000" with code "03"; for i = 1 it is "0000000001"
            // with code "00". So two members in three carry prefix "00" and code "00".
            q.bind("NO", QStringLiteral("%1%2").arg(i % 3 ? "00" : "10")
                             .arg(i, 8, 10, QLatin1Char('0')))
                .bind("NAME", QStringLiteral("회원%1").arg(i))
                .bind("CODE", i % 3 ? "00" : "03");
            q.exec();
        }
        tx.commit();
        ready = true;
    }
};

// Made on first use and closed by main() while the application still exists: a connection
// left to the static destructors outlives the Qt SQL drivers and the application.
std::unique_ptr<Fixture> g_fixtures[2];

Fixture &fixture(bool pg)
{
    // Slot 0 holds the SQLite fixture and slot 1 the PostgreSQL fixture. Each is built on first
    // call, under a name of its own.
    std::unique_ptr<Fixture> &f = g_fixtures[pg ? 1 : 0];
    if (!f)
        f = std::make_unique<Fixture>(pg, pg ? QStringLiteral("bench_fee_pg")
                                             : QStringLiteral("bench_fee_sqlite"));
    return *f;
}

// The sale dates, cycled by the round number modulo 3.
const QString kDates[] = {QStringLiteral("20250611"), QStringLiteral("20250614"),
                          QStringLiteral("20250606")};

void procedure(benchmark::State &state, bool pg, bool member)
{
    Fixture &f = fixture(pg);
    if (!f.ready) {
        state.SkipWithError("no database");
        return;
    }
    // Every parameter is set again in each round, so one round's values never carry over into the
    // next.
    db::StoredProc proc(f.db);
    proc.setName(QStringLiteral("PR_HZI010_01"));
    int i = 0;
    for (auto _ : state) {
        proc.setParam("ASALE_DATE", kDates[i % 3]);
        // Members "00" + the number i of the seeding, for every i with i % 3 == 1.
        proc.setParam("AMEMBER_NO",
                      member ? QStringLiteral("00%1").arg(1 + (i % 1000) * 3, 8, 10,
                                                          QLatin1Char('0'))
                             : QString());
        proc.setParam("ACHARGE_GUBUN", QString());
        proc.setParam("ARATE_GUBUN", QString());
        proc.setParam("AROUND_GUBUN", QStringLiteral("A2"));
        proc.setParam("ACOME_COURSE", QStringLiteral("IC"));
        // Every fifth round (i % 5 == 0) uses the early time "0630"; all other rounds use "0930".
        proc.setParam("ACOME_TIME", i % 5 ? QStringLiteral("0930") : QStringLiteral("0630"));
        proc.exec();
        // The fee is read back as an output parameter after exec.
        benchmark::DoNotOptimize(proc.param("AGREEN_FEE"));
        ++i;
    }
}

void queryRow(benchmark::State &state, bool pg)
{
    Fixture &f = fixture(pg);
    if (!f.ready) {
        state.SkipWithError("no database");
        return;
    }
    db::Query q(f.db);
    QString sql = QString::fromLatin1(kRowSql);
    // Each replace takes the first '?' still left, so the order of these two lines must follow the
    // order of the markers in kRowSql.
    sql.replace(sql.indexOf(u'?'), 1, QStringLiteral(":CHARGE_GUBUN"));
    sql.replace(sql.indexOf(u'?'), 1, QStringLiteral(":DAY_GUBUN"));
    int i = 0;
    for (auto _ : state) {
        q.setSql(sql);
        // Even rounds read charge "01" on day "1" and odd rounds read charge "99" on day "2". The
        // bare baselines use the same alternation, so all three read the same rows.
        q.bind("CHARGE_GUBUN", i % 2 ? QStringLiteral("99") : QStringLiteral("01"));
        q.bind("DAY_GUBUN", QString::number(1 + i % 2));
        q.open();
        q.next();
        benchmark::DoNotOptimize(q.value(0));
        q.close();
        ++i;
    }
}

// The bare baselines prepare their statement once, outside the timed loop, as the data module
// keeps its statements prepared.
void bareSqliteRow(benchmark::State &state)
{
    Fixture &f = fixture(false);
    if (!f.ready) {
        state.SkipWithError("no database");
        return;
    }
    // The driver hands back a QVariant that holds the sqlite3 pointer. The cast is valid only
    // because fixture(false) is always the SQLite backend.
    sqlite3 *h = *static_cast<sqlite3 *const *>(f.db.handle().driver()->handle().data());
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(h, kRowSql, -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(h));
        return;
    }
    int i = 0;
    for (auto _ : state) {
        sqlite3_reset(st);
        // SQLITE_STATIC is enough here because the bound values are string literals.
        sqlite3_bind_text(st, 1, i % 2 ? "99" : "01", 2, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, i % 2 ? "2" : "1", 1, SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
        }
        ++i;
    }
    sqlite3_finalize(st);
}

void barePgRow(benchmark::State &state)
{
    Fixture &f = fixture(true);
    if (!f.ready) {
        state.SkipWithError("no PostgreSQL server (set GOLF_PG_PORT)");
        return;
    }
    PGconn *c = *static_cast<PGconn *const *>(f.db.handle().driver()->handle().data());
    QByteArray sql(kRowSql);
    sql.replace(sql.indexOf('?'), 1, "$1");
    sql.replace(sql.indexOf('?'), 1, "$2");
    // The statement is prepared once, outside the timed loop. It is deallocated after the loop
    // because a benchmark function can run more than once on this same connection, and PostgreSQL
    // refuses to prepare a statement name that already exists.
    PGresult *prepared = PQprepare(c, "bench_fee_row", sql.constData(), 2, nullptr);
    const bool ok = PQresultStatus(prepared) == PGRES_COMMAND_OK;
    PQclear(prepared);
    if (!ok) {
        state.SkipWithError(PQerrorMessage(c));
        return;
    }
    int i = 0;
    for (auto _ : state) {
        const char *v[2] = {i % 2 ? "99" : "01", i % 2 ? "2" : "1"};
        PGresult *r = PQexecPrepared(c, "bench_fee_row", 2, v, nullptr, nullptr, 0);
        benchmark::DoNotOptimize(QString::fromUtf8(PQgetvalue(r, 0, 0)));
        PQclear(r);
        ++i;
    }
    PQclear(PQexec(c, "DEALLOCATE bench_fee_row"));
}

void sqliteProcGuest(benchmark::State &s) { procedure(s, false, false); }
void sqliteProcMember(benchmark::State &s) { procedure(s, false, true); }
void sqliteQueryRow(benchmark::State &s) { queryRow(s, false); }
void pgProcGuest(benchmark::State &s) { procedure(s, true, false); }
void pgProcMember(benchmark::State &s) { procedure(s, true, true); }
void pgQueryRow(benchmark::State &s) { queryRow(s, true); }

} // namespace

BENCHMARK(sqliteProcGuest);
BENCHMARK(sqliteProcMember);
BENCHMARK(sqliteQueryRow);
BENCHMARK(bareSqliteRow);
BENCHMARK(pgProcGuest);
BENCHMARK(pgProcMember);
BENCHMARK(pgQueryRow);
BENCHMARK(barePgRow);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A limit of 3.0 caps the procedure against the Query baseline. The pairs with 0 report the
    // procedure against the bare driver with no goal.
    const int code = benchratio::run(argc, argv,
                                     {{"sqliteProcGuest", "sqliteQueryRow", 3.0},
                                      {"sqliteProcMember", "sqliteQueryRow", 3.0},
                                      {"sqliteProcGuest", "bareSqliteRow", 0},
                                      {"pgProcGuest", "pgQueryRow", 3.0},
                                      {"pgProcMember", "pgQueryRow", 3.0},
                                      {"pgProcGuest", "barePgRow", 0}});
    // Both connections close here, while app still exists.
    for (std::unique_ptr<Fixture> &f : g_fixtures)
        f.reset();
    return code;
}
