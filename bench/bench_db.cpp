// The data module's cost against the bare driver call on the same data: a one-row look-up and
// a 1,000-row read, on SQLite (sqlite3 C API) and, when GOLF_PG_PORT is set, on PostgreSQL
// (libpq). Read the ratios: each "Bare" figure is the baseline of the "Query" figure above it.

#include "BenchRatio.h"
#include "Db.h"
#include "TestDb.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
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

void bareSqliteOne(benchmark::State &state)
{
    Fixture &f = sqliteFixture();
    sqlite3 *h = sqliteHandle(f);
    int i = 0;
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(h, "SELECT NAME, AMT FROM BT WHERE K = ?", -1, &st, nullptr);
        const QByteArray key = QStringLiteral("K%1").arg(i++ % 5000, 5, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_text(st, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
        }
        sqlite3_finalize(st);
    }
}

void bareSqliteMany(benchmark::State &state)
{
    Fixture &f = sqliteFixture();
    sqlite3 *h = sqliteHandle(f);
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(h, "SELECT K, NAME, AMT FROM BT WHERE K >= ? ORDER BY K LIMIT 1000", -1,
                           &st, nullptr);
        sqlite3_bind_text(st, 1, "K01000", 6, SQLITE_STATIC);
        int n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 3; ++c) {
                benchmark::DoNotOptimize(QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(st, c))));
            }
            ++n;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(n);
    }
}

PGconn *pgHandle(Fixture &f)
{
    const QVariant h = f.db.handle().driver()->handle();
    return *static_cast<PGconn *const *>(h.data());
}

void barePgOne(benchmark::State &state)
{
    Fixture &f = pgFixture();
    if (!f.ready) {
        state.SkipWithError("no PostgreSQL server (set GOLF_PG_PORT)");
        return;
    }
    PGconn *c = pgHandle(f);
    int i = 0;
    for (auto _ : state) {
        const QByteArray key = QStringLiteral("K%1").arg(i++ % 5000, 5, 10, QLatin1Char('0')).toUtf8();
        const char *v[1] = {key.constData()};
        PGresult *r = PQexecParams(c, "SELECT NAME, AMT FROM BT WHERE K = $1", 1, nullptr, v,
                                   nullptr, nullptr, 0);
        benchmark::DoNotOptimize(QString::fromUtf8(PQgetvalue(r, 0, 0)));
        PQclear(r);
    }
}

void barePgMany(benchmark::State &state)
{
    Fixture &f = pgFixture();
    if (!f.ready) {
        state.SkipWithError("no PostgreSQL server (set GOLF_PG_PORT)");
        return;
    }
    PGconn *c = pgHandle(f);
    for (auto _ : state) {
        const char *v[1] = {"K01000"};
        PGresult *r = PQexecParams(c, "SELECT K, NAME, AMT FROM BT WHERE K >= $1 ORDER BY K "
                                      "LIMIT 1000", 1, nullptr, v, nullptr, nullptr, 0);
        const int rows = PQntuples(r);
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < 3; ++col)
                benchmark::DoNotOptimize(QString::fromUtf8(PQgetvalue(r, row, col)));
        }
        PQclear(r);
    }
}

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
                            {"pgQueryOne", "barePgOne", 1.3},
                            {"pgQueryMany", "barePgMany", 1.3}});
}
