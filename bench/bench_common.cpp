// The shared locker, team and closing look-ups on a club with years of history against the
// same look-ups on a club with a single day, and against their bare SQL run straight through
// the SQLite C API on the same connection. The ratios are the figures to read:
//   <routine>_History / <routine>_OneDay   goal <= 1.5 (indexes keep history out of the way)
//   <routine>_History / <routine>_Bare     goal <= 1.3 (what the routine adds to its SQL; the
//                                          bare statements are prepared once, as the
//                                          routines keep theirs)
//
// History length: GOLF_BENCH_DAYS days (default 365; the goal speaks of ten years, 3650 days,
// which takes several minutes to generate). SQLite only.

#include "BenchRatio.h"
#include "server/DemoData.h"
#include "common/LockerServices.h"
#include "server/Schema.h"
#include "support/TestDb.h"
#include "shell/TfrmZZD000.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QSqlDriver>

#include <cstdio>
#include <memory>

namespace {

// Builds two SQLite clubs once each, one with GOLF_BENCH_DAYS days of generated history and one
// with a single day, and times four shared look-ups on each. The same SQL is also stepped directly
// through the SQLite C API on the history club's connection. A single global data module serves
// whichever club the running benchmark uses and is rebuilt only when the club changes. The lockers
// and teams to look up come from the history club's kDay and are cycled round-robin in each loop.
// main gives benchratio::run the History/OneDay and History/Bare pairs with their limits, then
// drops the data module.
const QDate kUntil(2024, 6, 1);
const QString kDay = QStringLiteral("20240531");   // the last day of both databases

struct Club
{
    db::ConnectTarget dbTarget;
    bool ready = false;
};

// Returns a club with ready false when the schema cannot be created, after printing the reason.
// Otherwise it seeds the given days up to kUntil and runs ANALYZE so the planner has statistics,
// then keeps only the target for the data module.
Club makeClub(const QString &name, int days)
{
    Club club;
    qputenv("GOLF_TEST_BACKEND", "sqlite");
    db::Database setup(name);
    QString error;
    if (!TestDb::openWithSchema(setup, &error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(error));
        return club;
    }
    std::fprintf(stderr, "generating %d day(s) of history for %s...\n", days, qPrintable(name));
    server::seedVolume(setup, days, kUntil);
    setup.exec(QStringLiteral("ANALYZE"));
    club.dbTarget = TestDb::targetOf(setup);
    setup.close();
    club.ready = true;
    return club;
}

// Used as an int in g_current, with History 0 and OneDay 1.
enum Which { History, OneDay };

// An unset, non-numeric, zero or negative GOLF_BENCH_DAYS gives the default of 365 days.
int historyDays()
{
    const int days = qEnvironmentVariableIntValue("GOLF_BENCH_DAYS");
    return days > 0 ? days : 365;
}

Club &club(Which which)
{
    // Both statics are built on the first call, whichever club is asked for, history first; later
    // calls only choose between them.
    static Club history = makeClub(QStringLiteral("bench_history"), historyDays());
    static Club oneDay = makeClub(QStringLiteral("bench_oneday"), 1);
    return which == History ? history : oneDay;
}

// The data module on one of the two clubs (the routines read through it).
std::unique_ptr<TfrmZZD000> g_dm;
// -1 means no data module has been built yet.
int g_current = -1;

bool useClub(Which which)
{
    Club &c = club(which);
    if (!c.ready)
        return false;
    // The old module is destroyed before the new one is made, so the two clubs never share a live
    // module.
    if (g_current != which || !g_dm) {
        g_dm.reset();
        g_dm = std::make_unique<TfrmZZD000>(c.dbTarget);
        g_current = which;
    }
    return g_dm->ok();
}

// Lockers and teams of the day, to go round.
struct DayKeys
{
    QStringList lockers;
    QList<QPair<QString, QString>> teams;
};

const DayKeys &dayKeys()
{
    // Computed once, from the history club only. If that club is not ready the lists stay empty
    // and prepare skips every benchmark; the same keys are also used on the one-day club.
    static DayKeys keys = [] {
        DayKeys k;
        if (!useClub(History))
            return k;
        // One query object is reused: setting new SQL and binding again before the second open.
        db::Query q(g_dm->dbsDB);
        q.setSql(QStringLiteral("SELECT DISTINCT LOCKER_NO FROM HA010MS WHERE SALE_DATE = :D "
                                "ORDER BY LOCKER_NO"));
        q.bind("D", kDay);
        q.open();
        while (q.next())
            k.lockers << q.value(0);
        // Teams are ordered by tee time, then course.
        q.setSql(QStringLiteral("SELECT DISTINCT COME_COURSE, COME_TIME FROM HA010MS "
                                "WHERE SALE_DATE = :D ORDER BY COME_TIME, COME_COURSE"));
        q.bind("D", kDay);
        q.open();
        while (q.next())
            k.teams.append({q.value(0), q.value(1)});
        q.close();
        return k;
    }();
    return keys;
}

bool prepare(benchmark::State &state, Which which)
{
    // dayKeys() can switch the data module to History, so useClub(which) is evaluated last to
    // leave the module on the requested club.
    if (dayKeys().lockers.isEmpty() || dayKeys().teams.isEmpty() || !useClub(which)) {
        state.SkipWithError("no database");
        return false;
    }
    return true;
}

// --- The routines ----------------------------------------------------------------------------

void loadLockerInfo(benchmark::State &state, Which which)
{
    if (!prepare(state, which))
        return;
    const QStringList &lockers = dayKeys().lockers;
    // The index wraps modulo the list size, so with three lockers the iterations read lockers 0,
    // 1, 2, 0, 1, …
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadLockerInfo(kDay, lockers.at(i++ % lockers.size())));
}

void nextLockerSeq(benchmark::State &state, Which which)
{
    if (!prepare(state, which))
        return;
    const QStringList &lockers = dayKeys().lockers;
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(NextLockerSeq(kDay, lockers.at(i++ % lockers.size())));
}

// Cycles through the day's course and tee-time pairs, asking IsTeamPaid for each in turn.
void isTeamPaid(benchmark::State &state, Which which)
{
    if (!prepare(state, which))
        return;
    const auto &teams = dayKeys().teams;
    int i = 0;
    for (auto _ : state) {
        const auto &t = teams.at(i++ % teams.size());
        benchmark::DoNotOptimize(IsTeamPaid(kDay, t.first, t.second));
    }
}

// Each iteration calls the four closing counters once, matching the four statements of the bare
// version.
void closingCounters(benchmark::State &state, Which which)
{
    if (!prepare(state, which))
        return;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CountVisitors(kDay));
        benchmark::DoNotOptimize(CountTeams(kDay));
        benchmark::DoNotOptimize(CountPaidTeams(kDay));
        benchmark::DoNotOptimize(CountUnpaidTeams(kDay));
    }
}

// --- The same SQL, bare ----------------------------------------------------------------------

const char *kLockerInfoSql =
    "SELECT T1.LOCKER_NO, T1.LOCKER_SEQ, T1.COME_COURSE, C.DETAIL_NAME, "
    "T1.COME_TIME, T1.COME_NAME, T1.MEMBER_NO, T1.EVENT_NO, E.EVENT_NAME, "
    "T1.CHARGE_GUBUN, G.DETAIL_NAME, T1.RSV_NO, FN_DZH030_02(T1.RSV_NO), "
    "T1.JIBUL_LOCKER_NO, T1.JIBUL_LOCKER_SEQ, T1.PREPAY_TIME, T1.PAY_YN "
    "FROM HA010MS T1 "
    "LEFT JOIN ZX010MS C ON C.HEAD = 'C0101' AND C.DETAIL = T1.COME_COURSE "
    "LEFT JOIN ZX010MS G ON G.HEAD = 'B0003' AND G.DETAIL = T1.CHARGE_GUBUN "
    "LEFT JOIN FA010MS E ON E.EVENT_NO = T1.EVENT_NO "
    "WHERE T1.SALE_DATE = :SALE_DATE AND T1.LOCKER_NO = :LOCKER_NO "
    "ORDER BY T1.LOCKER_SEQ DESC LIMIT 1";
// MAX over no rows is NULL, so COALESCE makes the first seq of an unused locker 0 + 1 = 1.
const char *kNextSeqSql = "SELECT COALESCE(MAX(LOCKER_SEQ), 0) + 1 FROM HA010MS "
                          "WHERE SALE_DATE = :SALE_DATE AND LOCKER_NO = :LOCKER_NO";
const char *kTeamPaidSql = "SELECT 1 FROM HA010MS WHERE SALE_DATE = :SALE_DATE "
                           "AND COME_COURSE = :COURSE AND COME_TIME = :TEE_TIME "
                           "AND PAY_YN = 'Y' LIMIT 1";
const char *kVisitorsSql = "SELECT COUNT(LOCKER_NO) FROM HA010MS WHERE SALE_DATE = :SALE_DATE";
const char *kTeamsSql = "SELECT COUNT(*) FROM (SELECT COME_COURSE, COME_TIME FROM HA010MS "
                        "WHERE SALE_DATE = :SALE_DATE GROUP BY COME_COURSE, COME_TIME) T";
// Run twice, with 'Y' and with 'N', to stand for the paid and unpaid team counters.
const char *kPaidTeamsSql = "SELECT COUNT(*) FROM (SELECT COME_COURSE, COME_TIME FROM HA010MS "
                            "WHERE SALE_DATE = :SALE_DATE AND PAY_YN = :PAY_YN "
                            "GROUP BY COME_COURSE, COME_TIME) T";

sqlite3 *handle()
{
    // The Qt SQLite driver exposes its connection as a QVariant holding a sqlite3 pointer. Reading
    // it out lets the bare statements run on the routines' own connection, which ties this file to
    // SQLite.
    const QVariant h = g_dm->dbsDB.handle().driver()->handle();
    return *static_cast<sqlite3 *const *>(h.constData());
}

void bindText(sqlite3_stmt *st, const char *name, const QByteArray &value)
{
    // A name missing from the statement gives index 0 and is skipped. SQLITE_TRANSIENT makes
    // SQLite copy the bytes, so the temporary arrays from toUtf8 may go away after the call.
    const int i = sqlite3_bind_parameter_index(st, name);
    if (i > 0)
        sqlite3_bind_text(st, i, value.constData(), int(value.size()), SQLITE_TRANSIENT);
}

// One bare statement, prepared once before the timed loop (the routines keep their statements
// prepared too) and finalized after it. Each look-up resets, binds, reads every column of every
// row as text.
class Bare
{
public:
    // When preparation fails, any partial statement is finalized and the pointer nulled, so ok()
    // reports false.
    explicit Bare(const char *sql)
    {
        if (sqlite3_prepare_v2(handle(), sql, -1, &m_st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_st);
            m_st = nullptr;
        }
    }
    // sqlite3_finalize accepts null, so a statement that failed to prepare is destroyed without a
    // check; copies are deleted so no two objects finalize one statement.
    ~Bare() { sqlite3_finalize(m_st); }
    Bare(const Bare &) = delete;
    Bare &operator=(const Bare &) = delete;

    bool ok() const { return m_st != nullptr; }

    // Resets the statement and clears earlier bindings so no value from the previous look-up
    // carries over. It then steps until anything other than a row, so an error simply ends the
    // rows, and appends every column of every row as text. A NULL column reaches QString::fromUtf8
    // as a null pointer and yields an empty string.
    QStringList run(std::initializer_list<std::pair<const char *, QByteArray>> params)
    {
        QStringList out;
        sqlite3_reset(m_st);
        sqlite3_clear_bindings(m_st);
        for (const auto &p : params)
            bindText(m_st, p.first, p.second);
        while (sqlite3_step(m_st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(m_st); ++c)
                out << QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(m_st, c)));
        }
        return out;
    }

private:
    sqlite3_stmt *m_st = nullptr;
};

// Prepares the bare statements of a benchmark once; false (and the benchmark skipped) when one
// does not prepare.
bool prepared(benchmark::State &state, std::initializer_list<const Bare *> statements)
{
    // The first statement that failed to prepare skips the benchmark with the connection's latest
    // error message.
    for (const Bare *b : statements) {
        if (!b->ok()) {
            state.SkipWithError(sqlite3_errmsg(handle()));
            return false;
        }
    }
    return true;
}

void loadLockerInfoBare(benchmark::State &state)
{
    if (!prepare(state, History))
        return;
    const QStringList &lockers = dayKeys().lockers;
    // The day is converted once outside the loop; only the locker changes per iteration.
    const QByteArray day = kDay.toUtf8();
    Bare lockerInfo(kLockerInfoSql);
    if (!prepared(state, {&lockerInfo}))
        return;
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lockerInfo.run({{":SALE_DATE", day},
                                                 {":LOCKER_NO",
                                                  lockers.at(i++ % lockers.size()).toUtf8()}}));
    }
}

void nextLockerSeqBare(benchmark::State &state)
{
    if (!prepare(state, History))
        return;
    const QStringList &lockers = dayKeys().lockers;
    const QByteArray day = kDay.toUtf8();
    Bare nextSeq(kNextSeqSql);
    if (!prepared(state, {&nextSeq}))
        return;
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(nextSeq.run({{":SALE_DATE", day},
                                              {":LOCKER_NO",
                                               lockers.at(i++ % lockers.size()).toUtf8()}}));
    }
}

void isTeamPaidBare(benchmark::State &state)
{
    if (!prepare(state, History))
        return;
    const auto &teams = dayKeys().teams;
    const QByteArray day = kDay.toUtf8();
    Bare teamPaid(kTeamPaidSql);
    if (!prepared(state, {&teamPaid}))
        return;
    int i = 0;
    for (auto _ : state) {
        const auto &t = teams.at(i++ % teams.size());
        benchmark::DoNotOptimize(teamPaid.run({{":SALE_DATE", day},
                                               {":COURSE", t.first.toUtf8()},
                                               {":TEE_TIME", t.second.toUtf8()}}));
    }
}

// Three statements prepared once cover the four counters, with the paid-teams statement run for
// 'Y' and then 'N'.
void closingCountersBare(benchmark::State &state)
{
    if (!prepare(state, History))
        return;
    const QByteArray day = kDay.toUtf8();
    Bare visitors(kVisitorsSql);
    Bare teams(kTeamsSql);
    Bare paidTeams(kPaidTeamsSql);
    if (!prepared(state, {&visitors, &teams, &paidTeams}))
        return;
    for (auto _ : state) {
        benchmark::DoNotOptimize(visitors.run({{":SALE_DATE", day}}));
        benchmark::DoNotOptimize(teams.run({{":SALE_DATE", day}}));
        benchmark::DoNotOptimize(paidTeams.run({{":SALE_DATE", day}, {":PAY_YN", "Y"}}));
        benchmark::DoNotOptimize(paidTeams.run({{":SALE_DATE", day}, {":PAY_YN", "N"}}));
    }
}

void LoadLockerInfo_History(benchmark::State &s) { loadLockerInfo(s, History); }
void LoadLockerInfo_OneDay(benchmark::State &s) { loadLockerInfo(s, OneDay); }
void LoadLockerInfo_Bare(benchmark::State &s) { loadLockerInfoBare(s); }
void NextLockerSeq_History(benchmark::State &s) { nextLockerSeq(s, History); }
void NextLockerSeq_OneDay(benchmark::State &s) { nextLockerSeq(s, OneDay); }
void NextLockerSeq_Bare(benchmark::State &s) { nextLockerSeqBare(s); }
void IsTeamPaid_History(benchmark::State &s) { isTeamPaid(s, History); }
void IsTeamPaid_OneDay(benchmark::State &s) { isTeamPaid(s, OneDay); }
void IsTeamPaid_Bare(benchmark::State &s) { isTeamPaidBare(s); }
void ClosingCounters_History(benchmark::State &s) { closingCounters(s, History); }
void ClosingCounters_OneDay(benchmark::State &s) { closingCounters(s, OneDay); }
void ClosingCounters_Bare(benchmark::State &s) { closingCountersBare(s); }

} // namespace

// Grouped per database so that the data module moves between the two only twice.
BENCHMARK(LoadLockerInfo_History);
BENCHMARK(LoadLockerInfo_Bare);
BENCHMARK(NextLockerSeq_History);
BENCHMARK(NextLockerSeq_Bare);
BENCHMARK(IsTeamPaid_History);
BENCHMARK(IsTeamPaid_Bare);
BENCHMARK(ClosingCounters_History);
BENCHMARK(ClosingCounters_Bare);
// The one-day runs come last, after every history and bare run, so the data module switches clubs
// only once more.
BENCHMARK(LoadLockerInfo_OneDay);
BENCHMARK(NextLockerSeq_OneDay);
BENCHMARK(IsTeamPaid_OneDay);
BENCHMARK(ClosingCounters_OneDay);

int main(int argc, char **argv)
{
    // The offscreen platform lets QApplication start without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rc = benchratio::run(
        argc, argv,
        {{"LoadLockerInfo_History", "LoadLockerInfo_OneDay", 1.5},
         {"LoadLockerInfo_History", "LoadLockerInfo_Bare", 1.3},
         {"NextLockerSeq_History", "NextLockerSeq_OneDay", 1.5},
         {"NextLockerSeq_History", "NextLockerSeq_Bare", 1.3},
         {"IsTeamPaid_History", "IsTeamPaid_OneDay", 1.5},
         {"IsTeamPaid_History", "IsTeamPaid_Bare", 1.3},
         {"ClosingCounters_History", "ClosingCounters_OneDay", 1.5},
         {"ClosingCounters_History", "ClosingCounters_Bare", 1.3}});
    // The data module is released while the application object still exists.
    g_dm.reset();
    return rc;
}
