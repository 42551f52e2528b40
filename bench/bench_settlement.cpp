// The cashier's in-settlement marks of a unit of four visits, taken and withdrawn in one
// transaction each, against the bare statements (goal <= 2.0x):
//   <backend>MarkUnit   PR_HAI030_06 "1" for the four visits, commit; "2" for them, commit
//                       (the procedure's upsert under the key, its owner checks and the call
//                       context of the screen)
//   <backend>BareMarks  a plain INSERT of the four rows, commit; a plain DELETE of them, commit
// SQLite: a fresh test database in a temporary folder. PostgreSQL, when GOLF_PG_PORT is set: a
// fresh test database on that server.

#include "BenchRatio.h"
#include "core/Db.h"
#include "core/Procedures.h"
#include "support/TestDb.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>

namespace {

const QString kDay = QStringLiteral("20261214");
const QStringList kUnit{QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103"),
                        QStringLiteral("104")};

struct Fixture
{
    db::Database db;
    bool ready = false;
    QString error;

    Fixture(bool pg, const QString &name) : db(name)
    {
        if (pg && qEnvironmentVariableIntValue("GOLF_PG_PORT") == 0)
            return;
        qputenv("GOLF_TEST_BACKEND", pg ? "pg" : "sqlite");
        if (!TestDb::openWithSchema(db, &error))
            return;
        db.setCallContext({QStringLiteral("1001"), QStringLiteral("10.0.0.1"),
                           QStringLiteral("HAI030")});
        ready = true;
    }
};

Fixture &fixture(bool pg)
{
    static std::unique_ptr<Fixture> sqlite, postgres;
    std::unique_ptr<Fixture> &f = pg ? postgres : sqlite;
    if (!f)
        f = std::make_unique<Fixture>(pg, pg ? QStringLiteral("bench_settlement_pg")
                                             : QStringLiteral("bench_settlement_sqlite"));
    return *f;
}

void callUnit(db::Database &db, const QString &status)
{
    db::Transaction tx(db);
    db::StoredProc proc(db);
    proc.setName(QStringLiteral("PR_HAI030_06"));
    for (const QString &locker : kUnit) {
        proc.clearParams();
        proc.setParam(QStringLiteral("ASALE_DATE"), kDay);
        proc.setParam(QStringLiteral("ALOCKER_NO"), locker);
        proc.setParam(QStringLiteral("ALOCKER_SEQ"), QStringLiteral("1"));
        proc.setParam(QStringLiteral("AU_EMP_NO"), QStringLiteral("1001"));
        proc.setParam(QStringLiteral("AU_IP"), QStringLiteral("10.0.0.1"));
        proc.setParam(QStringLiteral("AEDITSTATUS"), status);
        proc.exec();
    }
    tx.commit();
}

void markUnit(benchmark::State &state, bool pg)
{
    Fixture &f = fixture(pg);
    if (!f.ready) {
        state.SkipWithError(qPrintable(f.error.isEmpty() ? QStringLiteral("no server") : f.error));
        return;
    }
    for (auto _ : state) {
        callUnit(f.db, QStringLiteral("1"));
        callUnit(f.db, QStringLiteral("2"));
    }
    if (f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM HA090MS")) != QLatin1String("0"))
        state.SkipWithError("marks were left behind");
}

void bareMarks(benchmark::State &state, bool pg)
{
    Fixture &f = fixture(pg);
    if (!f.ready) {
        state.SkipWithError(qPrintable(f.error.isEmpty() ? QStringLiteral("no server") : f.error));
        return;
    }
    db::Query insert(f.db);
    insert.setSql(QStringLiteral("INSERT INTO HA090MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, U_EMP_NO, "
                                 "U_IP, PROGRAM_ID) VALUES (:D, :L, 1, '1001', '10.0.0.1', "
                                 "'HAI030')"));
    db::Query remove(f.db);
    remove.setSql(QStringLiteral("DELETE FROM HA090MS WHERE SALE_DATE = :D AND LOCKER_NO = :L "
                                 "AND LOCKER_SEQ = 1"));
    for (auto _ : state) {
        for (db::Query *q : {&insert, &remove}) {
            db::Transaction tx(f.db);
            for (const QString &locker : kUnit) {
                q->bind(QStringLiteral("D"), kDay);
                q->bind(QStringLiteral("L"), locker);
                q->exec();
            }
            tx.commit();
        }
    }
}

void SqliteBareMarks(benchmark::State &s) { bareMarks(s, false); }
void SqliteMarkUnit(benchmark::State &s) { markUnit(s, false); }
void PgBareMarks(benchmark::State &s) { bareMarks(s, true); }
void PgMarkUnit(benchmark::State &s) { markUnit(s, true); }

BENCHMARK(SqliteBareMarks)->Unit(benchmark::kMicrosecond);
BENCHMARK(SqliteMarkUnit)->Unit(benchmark::kMicrosecond);
BENCHMARK(PgBareMarks)->Unit(benchmark::kMicrosecond);
BENCHMARK(PgMarkUnit)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return benchratio::run(argc, argv,
                           {{"SqliteMarkUnit", "SqliteBareMarks", 2.0},
                            {"PgMarkUnit", "PgBareMarks", 2.0}});
}
