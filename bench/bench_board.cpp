// One refresh of the starter's board (TfrmHCI010) on a day of 150 teams, against the bare
// queries it runs, in one run (goal <= 1.5x):
//   <backend>BoardRefresh   the team statement for "IC" and for "OC", each result put into the
//                           board rows of its tee time (75 rows a course, names and flags).
//   <backend>BareQueries    the same two statements opened and read to the end, nothing else.
// The day is seeded in the fixture: 75 tee times a course, a team of four on each, two caddy
// slots (every other team assigned) and a cart slot.
//
// SQLite: a copy of the club with seed-volume history (BenchHistory.h, ten years unless
// GOLF_BENCH_DAYS says otherwise), whose last day is replaced by the 150-team day.
// PostgreSQL, when GOLF_PG_PORT is set: a fresh test database on that server.

#include "BenchHistory.h"
#include "BenchRatio.h"
#include "core/Db.h"
#include "course/TfrmHCI010.h"
#include "framework/grid/RealGrid.h"
#include "support/TestDb.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// kDay must stay the day before kToday, written as yyyyMMdd: the history built for kToday ends on
// that day, and seed() clears it and refills it with the benchmark's teams.
const QDate kToday(2026, 6, 15);   // the history club's day: its history ends the day before
const QString kDay = QStringLiteral("20260614");
constexpr int kTeamsPerCourse = 75;

QString teeTime(int i)
{
    // Tee times are seven minutes apart from six o'clock and written as zero-padded HHMM, so the
    // 75 of a course are distinct and stay within the day: i = 0 gives "0600", and i = 74 gives
    // minute 878, which is "1438".
    const int minute = 6 * 60 + i * 7;
    return QStringLiteral("%1%2").arg(minute / 60, 2, 10, QLatin1Char('0')).arg(minute % 60, 2, 10,
                                                                                 QLatin1Char('0'));
}

// One per backend, built once. It holds the open database, the two grids already laid out with one
// row per tee time, and a ready flag. When ready is false, error holds the reason, or is empty
// when no PostgreSQL port was given.
struct Fixture
{
    db::Database db;
    // Holds the SQLite copy for as long as the fixture lives; the shared history file itself is
    // never written to.
    QTemporaryDir dir;
    bool ready = false;
    QString error;
    // The grids for "IC" and "OC". The constructor gives them their columns and tee-time rows, and
    // fillTeams writes the teams into those rows on every iteration.
    std::unique_ptr<TRealGrid> in, out;

    Fixture(bool pg, const QString &name) : db(name)
    {
        // With no port, the PostgreSQL fixture stays not ready with an empty error, which the
        // benchmarks report as "no server".
        if (pg && qEnvironmentVariableIntValue("GOLF_PG_PORT") == 0)
            return;
        qputenv("GOLF_TEST_BACKEND", pg ? "pg" : "sqlite");
        try {
            if (pg) {
                if (!TestDb::openWithSchema(db, &error))
                    return;
            } else if (!openHistoryCopy()) {
                return;
            }
            // Seeding comes first because the grid rows below are read from the tee times it
            // inserts.
            seed();
            in = std::make_unique<TRealGrid>();
            out = std::make_unique<TRealGrid>();
            // Each grid gets columns C0 to kColCourse. Each row has column 0 and kColCourse filled
            // from the tee-time statement and the cells in between left empty; those rows are the
            // board rows that the teams are placed into.
            for (auto [grid, course] : {std::pair{in.get(), "IC"}, std::pair{out.get(), "OC"}}) {
                QList<TRealColumn> columns;
                for (int c = 0; c <= hci010::kColCourse; ++c)
                    columns << TRealColumn(QStringLiteral("C%1").arg(c));
                grid->setColumns(columns);
                db::Query q(db);
                q.setSql(hci010::teeTimeSql());
                q.bind("USE_DATE", kDay);
                q.bind("COURSE_CODE", course);
                q.bind("CCH_TIME_STATUS_CODE", "C0103");
                q.open();
                while (q.next()) {
                    // This creates kColCourse + 1 empty strings, so the two assignments below
                    // index cells that already exist.
                    QStringList row(hci010::kColCourse + 1);
                    row[0] = q.value(0);
                    row[hci010::kColCourse] = q.value(1);
                    grid->appendRow(row);
                }
                q.close();
            }
            // Exactly 75 rows a course proves that the seeded tee times match the statement's
            // date, course and status filter; any other count leaves the fixture not ready.
            if (in->rowCount() != kTeamsPerCourse || out->rowCount() != kTeamsPerCourse) {
                error = QStringLiteral("the tee sheet was not seeded");
                return;
            }
        } catch (const db::DbError &e) {
            error = e.text();
            return;
        }
        ready = true;
    }

    // The benchmark works on a copy in the temporary folder. Seeding then deletes and inserts only
    // there, and every run starts from the same history file. On failure it returns false and
    // leaves the reason in error.
    bool openHistoryCopy()
    {
        const QString source = benchhistory::file(kToday, &error);
        if (source.isEmpty())
            return false;
        const QString copy = dir.filePath(QStringLiteral("club.db"));
        std::fprintf(stderr, "copying %s ...\n", qPrintable(source));
        if (!QFile::copy(source, copy)) {
            error = QStringLiteral("cannot copy ") + source;
            return false;
        }
        server::registerServer();
        db.setTarget(db::ConnectTarget::parse(copy));
        if (!db.open(&error))
            return false;
        server::upgradeSchema(db);   // the file may be older than the tables added since
        return true;
    }

    void seed()
    {
        // All deletes and inserts go into one transaction that is committed at the end.
        db::Transaction t(db);
        // The day's own teams (on the history club) give way to the 150 of the benchmark.
        const QHash<QString, QString> day{{QStringLiteral("D"), kDay}};
        // Each of the four tables loses the day's existing rows, so the day ends up with only the
        // 150 seeded teams.
        db.exec(QStringLiteral("DELETE FROM CX032MS WHERE USE_DATE = :D"), day);
        db.exec(QStringLiteral("DELETE FROM HA010MS WHERE SALE_DATE = :D"), day);
        db.exec(QStringLiteral("DELETE FROM HA011MS WHERE POST_DATE = :D"), day);
        db.exec(QStringLiteral("DELETE FROM HA012MS WHERE POST_DATE = :D"), day);
        // This counter runs across both courses, so the 600 visits get lockers 001 to 600 with no
        // repeats on the day.
        int locker = 1;
        for (const char *course : {"IC", "OC"}) {
            for (int i = 0; i < kTeamsPerCourse; ++i) {
                const QString time = teeTime(i);
                const QHash<QString, QString> key{{QStringLiteral("D"), kDay},
                                                  {QStringLiteral("C"), QLatin1String(course)},
                                                  {QStringLiteral("T"), time}};
                db.exec(QStringLiteral("INSERT INTO CX032MS (USE_DATE, COURSE_CODE, TEE_TIME, "
                                       "STATUS_CODE) VALUES (:D, :C, :T, 'RS')"),
                        key);
                // Four players a team, each on its own locker with LOCKER_SEQ 1 and COME_SEQ 1 to
                // 4.
                for (int seq = 1; seq <= 4; ++seq, ++locker) {
                    QHash<QString, QString> p = key;
                    p.insert(QStringLiteral("L"), QStringLiteral("%1").arg(locker, 3, 10, QLatin1Char('0')));
                    p.insert(QStringLiteral("S"), QString::number(seq));
                    p.insert(QStringLiteral("N"), QStringLiteral("내장객%1").arg(locker));
                    db.exec(QStringLiteral("INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, "
                                           "COME_COURSE, COME_TIME, COME_SEQ, COME_NAME) VALUES "
                                           "(:D, :L, 1, :C, :T, :S, :N)"),
                            p);
                }
                for (int seq = 1; seq <= 2; ++seq) {
                    QHash<QString, QString> p = key;
                    p.insert(QStringLiteral("S"), QString::number(seq));
                    // Only odd teams get caddy numbers, 2i + seq: team 1 gets C3 and C4, and team
                    // 3 gets C7 and C8. Even teams get empty slots, which makes every other team
                    // assigned.
                    p.insert(QStringLiteral("K"), i % 2 ? QStringLiteral("C%1").arg(i * 2 + seq) : QString());
                    db.exec(QStringLiteral("INSERT INTO HA011MS (POST_DATE, POST_COURSE, POST_TIME, "
                                           "SEQ_NO, CADY_NO, CADY_AMT) VALUES (:D, :C, :T, :S, :K, "
                                           "150000)"),
                            p);
                }
                QHash<QString, QString> p = key;
                // Carts follow the same rule: an odd team i gets K<i>, and an even team gets an
                // empty cart number.
                p.insert(QStringLiteral("K"), i % 2 ? QStringLiteral("K%1").arg(i) : QString());
                db.exec(QStringLiteral("INSERT INTO HA012MS (POST_DATE, POST_COURSE, POST_TIME, "
                                       "SEQ_NO, CART_NO) VALUES (:D, :C, :T, '1', :K)"),
                        p);
            }
        }
        t.commit();
    }
};

// The fixture is built on the first benchmark of its backend and kept until the program ends, so
// building the history, copying it and seeding stay outside every timed loop. Both benchmarks of a
// backend share its database.
Fixture &fixture(bool pg)
{
    static std::unique_ptr<Fixture> sqlite, postgres;
    std::unique_ptr<Fixture> &f = pg ? postgres : sqlite;
    if (!f)
        f = std::make_unique<Fixture>(pg, pg ? QStringLiteral("bench_board_pg")
                                             : QStringLiteral("bench_board_sqlite"));
    return *f;
}

void boardRefresh(benchmark::State &state, bool pg)
{
    Fixture &f = fixture(pg);
    if (!f.ready) {
        state.SkipWithError(qPrintable(f.error.isEmpty() ? QStringLiteral("no server") : f.error));
        return;
    }
    // One query is reused in every iteration and passed to both fillTeams calls.
    db::Query query(f.db);
    int written = 0;
    for (auto _ : state) {
        written = hci010::fillTeams(query, f.in.get(), kDay, QStringLiteral("IC"))
                  + hci010::fillTeams(query, f.out.get(), kDay, QStringLiteral("OC"));
        benchmark::DoNotOptimize(written);
    }
    // Only the last iteration's count is checked, since written is overwritten on each pass.
    if (written != 2 * kTeamsPerCourse)
        state.SkipWithError("not every team reached the board");
}

void bareQueries(benchmark::State &state, bool pg)
{
    Fixture &f = fixture(pg);
    if (!f.ready) {
        state.SkipWithError(qPrintable(f.error.isEmpty() ? QStringLiteral("no server") : f.error));
        return;
    }
    db::Query query(f.db);
    // The SQL is set once; each pass only rebinds the date and course and opens the query again.
    query.setSql(hci010::teamSql());
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const char *course : {"IC", "OC"}) {
            query.bind("SALE_DATE", kDay);
            query.bind("COURSE_CODE", course);
            query.open();
            while (query.next()) {
                // Eight columns of each row are read, and DoNotOptimize keeps those reads from
                // being dropped.
                for (int c = 0; c < 8; ++c)
                    benchmark::DoNotOptimize(query.value(c));
                ++rows;
            }
            query.close();
        }
    }
    if (rows != 2 * kTeamsPerCourse)
        state.SkipWithError("not every team was read");
}

void SqliteBoardRefresh(benchmark::State &s) { boardRefresh(s, false); }
void SqliteBareQueries(benchmark::State &s) { bareQueries(s, false); }
void PgBoardRefresh(benchmark::State &s) { boardRefresh(s, true); }
void PgBareQueries(benchmark::State &s) { bareQueries(s, true); }

// The PostgreSQL benchmarks are registered even without a server. Their skipped runs are left out
// by the collector, so their ratio prints "not measured".
BENCHMARK(SqliteBareQueries)->Unit(benchmark::kMillisecond);
BENCHMARK(SqliteBoardRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(PgBareQueries)->Unit(benchmark::kMillisecond);
BENCHMARK(PgBoardRefresh)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // A value that is already set is kept. Otherwise the offscreen platform lets QApplication
    // start with no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchratio::run(argc, argv,
                           {{"SqliteBoardRefresh", "SqliteBareQueries", 1.5},
                            {"PgBoardRefresh", "PgBareQueries", 1.5}});
}
