// The data module's cost against the bare driver call on the same data: a one-row look-up and
// a 1,000-row read, on SQLite (sqlite3 C API) and, when GOLF_PG_PORT is set, on PostgreSQL
// (libpq). Read the ratios: each "Bare" figure is the baseline of the "Query" figure above it.
//
// The cost of a durable commit: one small write transaction (one row inserted, committed)
// through the data module on SQLite, against the same through a bare sqlite3 connection to the
// same file in WAL mode, once with PRAGMA synchronous=NORMAL (the commit is not synced; a power
// cut may lose it) and once with synchronous=FULL (every commit synced, as the data module
// runs). Measured on the file system of the temporary folder: on a RAM disk both figures lie.

#include "BenchRatio.h"
#include "core/Db.h"
#include "support/TestDb.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QSqlDriver>

namespace {

struct Fixture
{
    db::Database db{QStringLiteral("bench")};
    bool ready = false;

    explicit Fixture(bool pg)
    {
        if (pg && qEnvironmentVariableIntValue("GOLF_PG_PORT") == 0)
            return;
        qputenv("GOLF_TEST_BACKEND", pg ? "pg" : "sqlite");
        QString error;
        if (!TestDb::open(db, &error))
            return;
        db.exec(QStringLiteral("CREATE TABLE BT (K TEXT PRIMARY KEY, NAME TEXT, AMT BIGINT)"));
        // The rows the commit benchmarks add, one per committed transaction.
        db.exec(QStringLiteral("CREATE TABLE CT (SEQ_NO BIGINT, NAME TEXT, AMT BIGINT)"));
        db::Transaction tx(db);
        db::Query q(db);
        for (int i = 0; i < 5000; ++i) {
            q.setSql(QStringLiteral("INSERT INTO BT VALUES (:K, :N, :A)"));
            q.bind("K", QStringLiteral("K%1").arg(i, 5, 10, QLatin1Char('0')))
                .bind("N", QStringLiteral("회원%1").arg(i))
                .bind("A", qint64(i) * 1000);
            q.exec();
        }
        tx.commit();
        ready = true;
    }
};

Fixture &sqliteFixture()
{
    static Fixture f(false);
    return f;
}

Fixture &pgFixture()
{
    static Fixture f(true);
    return f;
}

const char *kOne = "SELECT NAME, AMT FROM BT WHERE K = :K";
const char *kMany = "SELECT K, NAME, AMT FROM BT WHERE K >= :FROM ORDER BY K LIMIT 1000";

void queryOne(benchmark::State &state, Fixture &f)
{
    if (!f.ready) {
        state.SkipWithError("no database");
        return;
    }
    db::Query q(f.db);
    int i = 0;
    for (auto _ : state) {
        q.setSql(QString::fromLatin1(kOne));
        q.bind("K", QStringLiteral("K%1").arg(i++ % 5000, 5, 10, QLatin1Char('0')));
        q.open();
        q.next();
        benchmark::DoNotOptimize(q.value(0));
        q.close();
    }
}

void queryMany(benchmark::State &state, Fixture &f)
{
    if (!f.ready) {
        state.SkipWithError("no database");
        return;
    }
    db::Query q(f.db);
    for (auto _ : state) {
        q.setSql(QString::fromLatin1(kMany));
        q.bind("FROM", QStringLiteral("K01000"));
        q.open();
        int n = 0;
        while (q.next()) {
            benchmark::DoNotOptimize(q.value(0));
            benchmark::DoNotOptimize(q.value(1));
            benchmark::DoNotOptimize(q.value(2));
            ++n;
        }
        q.close();
        benchmark::DoNotOptimize(n);
    }
}

sqlite3 *sqliteHandle(Fixture &f)
{
    const QVariant h = f.db.handle().driver()->handle();
    return *static_cast<sqlite3 *const *>(h.data());
}

// The bare loops prepare their statement once, outside the timed loop, as the data module keeps
// its statements prepared while their text stays: each round resets, binds, steps and reads.
void bareSqliteOne(benchmark::State &state)
{
    Fixture &f = sqliteFixture();
    if (!f.ready) {
        state.SkipWithError("no database");
        return;
    }
    sqlite3 *h = sqliteHandle(f);
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT NAME, AMT FROM BT WHERE K = ?", -1, &st, nullptr)
        != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(h));
        return;
    }
    int i = 0;
    for (auto _ : state) {
        const QByteArray key = QStringLiteral("K%1").arg(i++ % 5000, 5, 10, QLatin1Char('0')).toUtf8();
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
        }
    }
    sqlite3_finalize(st);
}

void bareSqliteMany(benchmark::State &state)
{
    Fixture &f = sqliteFixture();
    if (!f.ready) {
        state.SkipWithError("no database");
        return;
    }
    sqlite3 *h = sqliteHandle(f);
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT K, NAME, AMT FROM BT WHERE K >= ? ORDER BY K LIMIT 1000",
                           -1, &st, nullptr)
        != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(h));
        return;
    }
    for (auto _ : state) {
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, "K01000", 6, SQLITE_STATIC);
        int n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 3; ++c) {
                benchmark::DoNotOptimize(QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(st, c))));
            }
            ++n;
        }
        benchmark::DoNotOptimize(n);
    }
    sqlite3_finalize(st);
}

PGconn *pgHandle(Fixture &f)
{
    const QVariant h = f.db.handle().driver()->handle();
    return *static_cast<PGconn *const *>(h.data());
}

// Prepares `sql` once under `name` on the connection; false (and the benchmark skipped) when
// the server refuses.
bool pgPrepare(benchmark::State &state, PGconn *c, const char *name, const char *sql, int params)
{
    PGresult *r = PQprepare(c, name, sql, params, nullptr);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok)
        state.SkipWithError(PQerrorMessage(c));
    PQclear(r);
    return ok;
}

void pgDeallocate(PGconn *c, const char *name)
{
    const QByteArray sql = QByteArray("DEALLOCATE ") + name;
    PQclear(PQexec(c, sql.constData()));
}

void barePgOne(benchmark::State &state)
{
    Fixture &f = pgFixture();
    if (!f.ready) {
        state.SkipWithError("no PostgreSQL server (set GOLF_PG_PORT)");
        return;
    }
    PGconn *c = pgHandle(f);
    if (!pgPrepare(state, c, "bench_one", "SELECT NAME, AMT FROM BT WHERE K = $1", 1))
        return;
    int i = 0;
    for (auto _ : state) {
        const QByteArray key = QStringLiteral("K%1").arg(i++ % 5000, 5, 10, QLatin1Char('0')).toUtf8();
        const char *v[1] = {key.constData()};
        PGresult *r = PQexecPrepared(c, "bench_one", 1, v, nullptr, nullptr, 0);
        benchmark::DoNotOptimize(QString::fromUtf8(PQgetvalue(r, 0, 0)));
        PQclear(r);
    }
    pgDeallocate(c, "bench_one");
}

void barePgMany(benchmark::State &state)
{
    Fixture &f = pgFixture();
    if (!f.ready) {
        state.SkipWithError("no PostgreSQL server (set GOLF_PG_PORT)");
        return;
    }
    PGconn *c = pgHandle(f);
    if (!pgPrepare(state, c, "bench_many",
                   "SELECT K, NAME, AMT FROM BT WHERE K >= $1 ORDER BY K LIMIT 1000", 1))
        return;
    for (auto _ : state) {
        const char *v[1] = {"K01000"};
        PGresult *r = PQexecPrepared(c, "bench_many", 1, v, nullptr, nullptr, 0);
        const int rows = PQntuples(r);
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < 3; ++col)
                benchmark::DoNotOptimize(QString::fromUtf8(PQgetvalue(r, row, col)));
        }
        PQclear(r);
    }
    pgDeallocate(c, "bench_many");
}

const char *kCommitSql = "INSERT INTO CT (SEQ_NO, NAME, AMT) VALUES (?, ?, ?)";

// One committed transaction of one row through the data module: a scoped transaction (BEGIN
// IMMEDIATE on SQLite), the insert through a statement kept prepared, the commit.
void commitOne(benchmark::State &state, Fixture &f)
{
    if (!f.ready) {
        state.SkipWithError("no database");
        return;
    }
    db::Query q(f.db);
    QString sql = QString::fromLatin1(kCommitSql);
    for (const char *name : {":SEQ_NO", ":NAME", ":AMT"})
        sql.replace(sql.indexOf(u'?'), 1, QLatin1String(name));
    qint64 i = 0;
    for (auto _ : state) {
        db::Transaction tx(f.db);
        q.setSql(sql);
        q.bind("SEQ_NO", i).bind("NAME", QStringLiteral("회원")).bind("AMT", i * 1000);
        q.exec();
        tx.commit();
        ++i;
    }
}

// The same through a connection of its own to the same file, at the given synchronous level,
// with BEGIN IMMEDIATE, the insert and COMMIT each prepared once.
void bareSqliteCommit(benchmark::State &state, const char *synchronous)
{
    Fixture &f = sqliteFixture();
    if (!f.ready) {
        state.SkipWithError("no database");
        return;
    }
    sqlite3 *h = nullptr;
    const QByteArray path = QFile::encodeName(f.db.dbTarget().database);
    if (sqlite3_open_v2(path.constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(h));
        sqlite3_close(h);
        return;
    }
    const QByteArray pragmas = QByteArray("PRAGMA busy_timeout = 15000; "
                                          "PRAGMA journal_mode = WAL; PRAGMA synchronous = ")
                               + synchronous;
    sqlite3_stmt *begin = nullptr, *insert = nullptr, *commit = nullptr;
    if (sqlite3_exec(h, pragmas.constData(), nullptr, nullptr, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(h, "BEGIN IMMEDIATE", -1, &begin, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(h, kCommitSql, -1, &insert, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(h, "COMMIT", -1, &commit, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(h));
    } else {
        const QByteArray name = QStringLiteral("회원").toUtf8();
        sqlite3_int64 i = 0;
        for (auto _ : state) {
            sqlite3_reset(begin);
            sqlite3_step(begin);
            sqlite3_reset(insert);
            sqlite3_bind_int64(insert, 1, i);
            sqlite3_bind_text(insert, 2, name.constData(), int(name.size()), SQLITE_STATIC);
            sqlite3_bind_int64(insert, 3, i * 1000);
            if (sqlite3_step(insert) != SQLITE_DONE) {
                state.SkipWithError(sqlite3_errmsg(h));
                break;
            }
            sqlite3_reset(commit);
            if (sqlite3_step(commit) != SQLITE_DONE) {
                state.SkipWithError(sqlite3_errmsg(h));
                break;
            }
            ++i;
        }
    }
    sqlite3_finalize(begin);
    sqlite3_finalize(insert);
    sqlite3_finalize(commit);
    sqlite3_close(h);
}

void sqliteCommitOne(benchmark::State &s) { commitOne(s, sqliteFixture()); }
void bareSqliteCommitNormal(benchmark::State &s) { bareSqliteCommit(s, "NORMAL"); }
void bareSqliteCommitFull(benchmark::State &s) { bareSqliteCommit(s, "FULL"); }

void sqliteQueryOne(benchmark::State &s) { queryOne(s, sqliteFixture()); }
void sqliteQueryMany(benchmark::State &s) { queryMany(s, sqliteFixture()); }
void pgQueryOne(benchmark::State &s)
{
    if (qEnvironmentVariableIntValue("GOLF_PG_PORT") == 0) {
        s.SkipWithError("no PostgreSQL server (set GOLF_PG_PORT)");
        return;
    }
    queryOne(s, pgFixture());
}
void pgQueryMany(benchmark::State &s)
{
    if (qEnvironmentVariableIntValue("GOLF_PG_PORT") == 0) {
        s.SkipWithError("no PostgreSQL server (set GOLF_PG_PORT)");
        return;
    }
    queryMany(s, pgFixture());
}

} // namespace

BENCHMARK(sqliteQueryOne);
BENCHMARK(bareSqliteOne);
BENCHMARK(sqliteQueryMany);
BENCHMARK(bareSqliteMany);
// A commit waits for the disk, which costs no processor time: timed by the wall clock.
BENCHMARK(sqliteCommitOne)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(bareSqliteCommitNormal)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(bareSqliteCommitFull)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(pgQueryOne);
BENCHMARK(barePgOne);
BENCHMARK(pgQueryMany);
BENCHMARK(barePgMany);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return benchratio::run(argc, argv,
                           {{"sqliteQueryOne", "bareSqliteOne", 1.3},
                            {"sqliteQueryMany", "bareSqliteMany", 1.3},
                            // What a durable commit costs over an unsynced one (no goal: the
                            // price of durability), and the data module against the same
                            // durability bare.
                            {"sqliteCommitOne/real_time", "bareSqliteCommitNormal/real_time", 0},
                            {"sqliteCommitOne/real_time", "bareSqliteCommitFull/real_time", 1.3},
                            {"bareSqliteCommitFull/real_time", "bareSqliteCommitNormal/real_time",
                             0},
                            {"pgQueryOne", "barePgOne", 1.3},
                            {"pgQueryMany", "barePgMany", 1.3}});
}
