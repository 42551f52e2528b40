// The fee settlement's search of one team, the statements the screen runs for it in the order it
// runs them (the visit's mark, its payer group, the stored bill, the team's charges, the head
// count, the remarks and the two tee-time lists), one run each:
//   SqliteSearchHistory  on a copy of the club with seed-volume history (BenchHistory.h, ten
//                        years unless GOLF_BENCH_DAYS says otherwise)
//   SqliteSearchOneDay   on the same club without history (the demo day only)
//   SqliteBareHistory    the same statements on the history copy through bare sqlite3, each
//                        prepared once outside the timed loop, values bound by name
// Goals: history / one day <= 1.2x (the search does not slow down as the years pile up), and
// history / bare <= 1.5x (the data module's price).

#include "BenchHistory.h"
#include "BenchRatio.h"
#include "core/Db.h"
#include "settlement/ChargeQuery.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

using namespace settlement;

const QDate kToday(2026, 6, 15);   // the history club's day: its history ends the day before
const QString kDay = QStringLiteral("20260615");

struct Statement
{
    QString sql;
    QHash<QString, QString> params;
};

// The searched visit: the first player of the day's first team.
QHash<QString, QString> firstVisit(db::Database &db)
{
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT LOCKER_NO, LOCKER_SEQ, COME_COURSE FROM HA010MS "
                            "WHERE SALE_DATE = :D ORDER BY COME_TIME, COME_COURSE, COME_SEQ"));
    q.bind(QStringLiteral("D"), kDay);
    q.open();
    if (!q.next())
        return {};
    QHash<QString, QString> visit = visitParams(kDay, q.value(0), q.value(1));
    visit.insert(QStringLiteral("COME_COURSE"), q.value(2));
    return visit;
}

QList<Statement> searchStatements(const QHash<QString, QString> &visit)
{
    QList<Statement> list{{markSql(), visit},
                          {payerGroupStateSql(), visit},
                          {storedBillSql(Order::TeeTime), visit},
                          {chargeSql(Unit::Team, Order::TeeTime), visit},
                          {headCountSql(Unit::Team), visit},
                          {remarksSql(), visit}};
    for (const char *course : {"IC", "OC"}) {
        QHash<QString, QString> p = visit;
        p.insert(QStringLiteral("COME_COURSE"), QLatin1String(course));
        list.append({teeTimeSql(), p});
    }
    return list;
}

struct Club
{
    db::Database db;
    QTemporaryDir dir;
    QString path;
    QList<Statement> statements;
    bool ready = false;
    QString error;

    Club(const QString &name, bool history) : db(name)
    {
        QString source;
        if (history) {
            source = benchhistory::file(kToday, &error);
            if (source.isEmpty())
                return;
        } else {
            source = dir.filePath(QStringLiteral("oneday.db"));
            if (!benchhistory::makeDemo(source, kToday, &error))
                return;
        }
        path = dir.filePath(QStringLiteral("club.db"));
        if (history) {
            std::fprintf(stderr, "copying %s ...\n", qPrintable(source));
            if (!QFile::copy(source, path)) {
                error = QStringLiteral("cannot copy ") + source;
                return;
            }
        } else {
            path = source;
        }
        server::registerServer();
        db.setTarget(db::ConnectTarget::parse(path));
        if (!db.open(&error))
            return;
        try {
            server::upgradeSchema(db);
            const QHash<QString, QString> visit = firstVisit(db);
            if (visit.isEmpty()) {
                error = QStringLiteral("no visit on the day");
                return;
            }
            statements = searchStatements(visit);
        } catch (const db::DbError &e) {
            error = e.text();
            return;
        }
        ready = true;
    }
};

// Closed before the application object goes (main), not by the static destructors after it.
std::unique_ptr<Club> g_withHistory, g_oneDay;

Club &club(bool history)
{
    std::unique_ptr<Club> &c = history ? g_withHistory : g_oneDay;
    if (!c)
        c = std::make_unique<Club>(history ? QStringLiteral("bench_search_history")
                                           : QStringLiteral("bench_search_oneday"),
                                   history);
    return *c;
}

void search(benchmark::State &state, bool history)
{
    Club &c = club(history);
    if (!c.ready) {
        state.SkipWithError(qPrintable(c.error));
        return;
    }
    db::Query q(c.db);
    qint64 rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const Statement &s : c.statements) {
            q.setSql(s.sql);
            bindAll(q, s.params);
            q.open();
            while (q.next()) {
                for (int i = 0; i < q.fieldCount(); ++i)
                    benchmark::DoNotOptimize(q.value(i));
                ++rows;
            }
            q.close();
        }
    }
    state.counters["rows"] = double(rows);
}

void bare(benchmark::State &state)
{
    Club &c = club(true);
    if (!c.ready) {
        state.SkipWithError(qPrintable(c.error));
        return;
    }
    sqlite3 *h = nullptr;
    if (sqlite3_open_v2(c.path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK) {
        state.SkipWithError("cannot open the history copy");
        return;
    }
    struct Prepared
    {
        sqlite3_stmt *st = nullptr;
        QList<QPair<int, QByteArray>> values;
    };
    QList<Prepared> prepared;
    for (const Statement &s : c.statements) {
        Prepared p;
        const QByteArray sql = s.sql.toUtf8();
        if (sqlite3_prepare_v2(h, sql.constData(), -1, &p.st, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(h));
            sqlite3_close(h);
            return;
        }
        for (int i = 1; i <= sqlite3_bind_parameter_count(p.st); ++i) {
            const QString name = QString::fromUtf8(sqlite3_bind_parameter_name(p.st, i)).mid(1)
                                     .toUpper();
            const QString value = s.params.contains(name) ? s.params.value(name)
                                                          : codeParams().value(name);
            p.values.append({i, value.toUtf8()});
        }
        prepared.append(p);
    }
    qint64 rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (Prepared &p : prepared) {
            sqlite3_reset(p.st);
            for (const auto &v : p.values)
                sqlite3_bind_text(p.st, v.first, v.second.constData(), int(v.second.size()),
                                  SQLITE_STATIC);
            while (sqlite3_step(p.st) == SQLITE_ROW) {
                for (int i = 0; i < sqlite3_column_count(p.st); ++i)
                    benchmark::DoNotOptimize(sqlite3_column_text(p.st, i));
                ++rows;
            }
        }
    }
    state.counters["rows"] = double(rows);
    for (Prepared &p : prepared)
        sqlite3_finalize(p.st);
    sqlite3_close(h);
}

void SqliteSearchHistory(benchmark::State &s) { search(s, true); }
void SqliteSearchOneDay(benchmark::State &s) { search(s, false); }
void SqliteBareHistory(benchmark::State &s) { bare(s); }

BENCHMARK(SqliteSearchOneDay)->Unit(benchmark::kMillisecond);
BENCHMARK(SqliteBareHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(SqliteSearchHistory)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rc = benchratio::run(argc, argv,
                                   {{"SqliteSearchHistory", "SqliteSearchOneDay", 1.2},
                                    {"SqliteSearchHistory", "SqliteBareHistory", 1.5}});
    g_withHistory.reset();
    g_oneDay.reset();
    return rc;
}
