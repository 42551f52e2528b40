#include "SimulateDay.h"

#include "common/SettlementCalls.h"

#include "cardgateway/CardGateway.h"
#include "core/Db.h"
#include "core/Globals.h"
#include "core/Procedures.h"
#include "server/BillLedger.h"
#include "server/DayCheck.h"
#include "server/DemoData.h"
#include "server/FeeDemo.h"
#include "server/Numbers.h"
#include "server/Schema.h"
#include "server/Server.h"
#include "settlement/ChargeQuery.h"
#include "settlement/PrepaidQuery.h"
#include "shell/MessageBoxes.h"

#include <QCommandLineParser>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSettings>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Params = QHash<QString, QString>;

// Program code used as the call context of settlement and cancellation and passed to callMarks;
// kUpjang and kPos go into every card and cash-receipt row.
const QString kProgram = QStringLiteral("HAI030");
const QString kUpjang = QStringLiteral("2001");
const QString kPos = QStringLiteral("01");
// transaction, retrying, mark and approve stop once attempt reaches this value, so one call runs
// at most nine times: the first try and eight retries.
constexpr int kRetries = 8;          // a deadlock or a busy database: the whole transaction again
// Each Refusal raises Work::tries; on the 40th the team's task is dropped and counted as skipped,
// so a task is requeued at most 39 times.
constexpr int kConflictTries = 40;   // a visit held elsewhere: looked at again later, then skipped

// One stream on stdout for the report, used from the main thread and flushed explicitly at the end
// of runSimulateDay.
QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

// --- The plan of the day -------------------------------------------------------------------

struct Team
{
    // Position of the team in the plan; Work::team indexes Day::plan with it, so the plan file
    // keeps teams in index order.
    int index = 0;
    // IC or OC, chosen in planDay; together with time it identifies the team's visits in HA010MS.
    QString course;
    // Tee time as four-digit HHMM.
    QString time;
    // One locker per player; the first is the locker the settlement list is searched by and the
    // only one a card is taken on.
    QStringList lockers;
    QChar tender;        // 'C' cash, 'K' card, 'M' card and cash
    bool cancel = false; // settled, cancelled and settled again (cash teams only)
    bool prepay = false; // green fee and cart prepaid in cash at check-in, the rest settled
};

// writePlan and readPlan both use this path, so a resumed run needs the same --folder and --date
// as the run it continues.
QString planPath(const SimulateOptions &o)
{
    return QDir(o.folder).filePath(QStringLiteral("plan-%1.tsv").arg(o.date));
}

bool writePlan(const SimulateOptions &o, const QList<Team> &teams)
{
    // QSaveFile writes to a temporary file and replaces the plan only on commit, so a failed write
    // leaves any earlier plan whole. Each team is one tab-separated line: index, course, time,
    // comma-joined lockers, tender letter, cancel flag, prepay flag.
    QSaveFile f(planPath(o));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream s(&f);
    for (const Team &t : teams)
        s << t.index << '\t' << t.course << '\t' << t.time << '\t' << t.lockers.join(u',') << '\t'
          << t.tender << '\t' << (t.cancel ? 1 : 0) << '\t' << (t.prepay ? 1 : 0) << '\n';
    s.flush();
    return f.commit();
}

QList<Team> readPlan(const SimulateOptions &o)
{
    // A missing or unreadable file yields an empty list, which the caller reports as nothing to
    // resume. Lines with fewer than six fields are skipped; a missing seventh field reads as not
    // prepaid and an empty tender as cash.
    QList<Team> teams;
    QFile f(planPath(o));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return teams;
    QTextStream s(&f);
    while (!s.atEnd()) {
        const QStringList w = s.readLine().split(u'\t');
        if (w.size() < 6)
            continue;
        Team t;
        t.index = w[0].toInt();
        t.course = w[1];
        t.time = w[2];
        t.lockers = w[3].split(u',');
        t.tender = w[4].isEmpty() ? QChar(u'C') : w[4].at(0);
        t.cancel = w[5] == QLatin1String("1");
        t.prepay = w.value(6) == QLatin1String("1");
        teams << t;
    }
    return teams;
}

// Tee times and lockers nobody uses on the day yet; as many players to a team (up to four) as
// the free lockers allow.
QList<Team> planDay(db::Database &db, const SimulateOptions &o, QString *why)
{
    // Lockers from HA200MS that no visit on the date uses, sorted, so team i takes a contiguous
    // block of them.
    QStringList free;
    {
        db::Query q(db);
        q.setSql(QStringLiteral("SELECT LOCKER_NO FROM HA200MS WHERE LOCKER_NO NOT IN "
                                "(SELECT LOCKER_NO FROM HA010MS WHERE SALE_DATE = :D) "
                                "ORDER BY LOCKER_NO"));
        q.bind(QStringLiteral("D"), o.date);
        q.open();
        while (q.next())
            free << q.value(0).trimmed();
        q.close();
    }
    // course|time pairs already taken on the date; each planned team adds its own, so no two teams
    // share a slot.
    QSet<QString> used;
    {
        db::Query q(db);
        q.setSql(QStringLiteral("SELECT DISTINCT COME_COURSE, COME_TIME FROM HA010MS "
                                "WHERE SALE_DATE = :D"));
        q.bind(QStringLiteral("D"), o.date);
        q.open();
        while (q.next())
            used.insert(q.value(0).trimmed() + u'|' + q.value(1).trimmed());
        q.close();
    }
    // Players per team: the free lockers shared evenly, capped at four. With 30 free lockers and 8
    // teams, 30/8 gives 3; with 5 free and 10 teams it gives 0 and the plan is refused. max(1,
    // ...) keeps a zero team count from dividing by zero.
    const int size = std::min<qsizetype>(4, free.size() / std::max(1, o.teams));
    if (size < 1) {
        *why = QStringLiteral("%1 free lockers are too few for %2 teams")
                   .arg(free.size())
                   .arg(o.teams);
        return {};
    }
    // Seeded from --seed, so the same seed on the same database state gives the same plan.
    QRandomGenerator rng(o.seed);
    QList<Team> teams;
    // Minutes since midnight; tee slots start at 06:00 and step by four minutes, shared by both
    // courses.
    int minute = 6 * 60;
    for (int i = 0; i < o.teams; ++i) {
        Team t;
        t.index = i;
        do {
            // The course follows the parity of minute/7: minute 360 gives 51, odd, so OC at 0600;
            // minute 364 gives 52, so IC at 0604. Slots already taken are passed over.
            t.course = (minute / 7) % 2 ? QStringLiteral("OC") : QStringLiteral("IC");
            t.time = QStringLiteral("%1%2")
                         .arg(minute / 60, 2, 10, QLatin1Char('0'))
                         .arg(minute % 60, 2, 10, QLatin1Char('0'));
            minute += 4;
        } while (used.contains(t.course + u'|' + t.time) && minute < 24 * 60);
        // Once the counter reaches 24:00 the whole plan fails with why set, even if earlier teams
        // were placed.
        if (minute >= 24 * 60) {
            *why = QStringLiteral("no free tee times left for %1 teams").arg(o.teams);
            return {};
        }
        used.insert(t.course + u'|' + t.time);
        // Team i gets lockers i*size up to i*size+size-1; with size 3, team 2 gets the seventh to
        // ninth free lockers.
        t.lockers = free.mid(i * size, size);
        // Tender from a draw of 0 to 9: 0-3 cash, 4-6 card, 7-9 card and cash, so 40, 30 and 30
        // percent. A quarter of cash teams get cancel, and one in six of the rest get prepay, so
        // the two flags never meet.
        const int kind = int(rng.bounded(10));
        t.tender = kind < 4 ? u'C' : kind < 7 ? u'K' : u'M';
        t.cancel = t.tender == u'C' && rng.bounded(4) == 0;
        t.prepay = !t.cancel && rng.bounded(6) == 0;
        teams << t;
    }
    return teams;
}

// --- Figures -------------------------------------------------------------------------------

enum Op { OpCheckin, OpAssign, OpSettle, OpCancel, OpPrepaid, OpClosing, OpCard, OpCount };
// Report labels indexed by Op; the order must match the enum, and OpCount sizes both this array
// and Figures::ms.
const char *const kOpNames[OpCount] = {"check-in", "assignment", "settlement save",
                                      "cancellation", "prepaid", "closing",
                                      "card approval (terminal, one at a time)"};

// Totals shared by all workstation threads. The counters are atomics incremented without the
// mutex; the latency vectors and error texts are guarded by lock.
struct Figures
{
    std::atomic<int> teamsIn{0}, teamsSettled{0}, bills{0}, tenders{0}, cards{0},
        cashReceipts{0}, cancellations{0}, prepaid{0}, retries{0}, conflicts{0}, skipped{0},
        errors{0}, cardsRecovered{0}, assigned{0}, unassigned{0}, prepaidBills{0}, resourceBusy{0};
    std::mutex lock;
    std::vector<double> ms[OpCount];
    QStringList errorTexts;

    // Records one latency in milliseconds for an operation; the report takes percentiles from
    // these.
    void time(Op op, double millis)
    {
        std::lock_guard<std::mutex> g(lock);
        ms[op].push_back(millis);
    }
    // Every call counts toward errors, but only the first 20 texts are kept for the report.
    void error(const QString &text)
    {
        ++errors;
        std::lock_guard<std::mutex> g(lock);
        if (errorTexts.size() < 20)
            errorTexts << text;
    }
};

// Sorts a copy and takes the nearest rank, index round(p*(n-1)), clamped to the last element. With
// 10 samples, p 0.5 gives index 5, and p 0.99 gives 8.91+0.5, so index 9; an empty vector gives 0.
double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

// A deadlock, a serialization failure or a busy SQLite file: the transaction is tried again.
bool isTransient(const db::DbError &e)
{
    // 40P01 and 40001 are the PostgreSQL SQLSTATEs for a deadlock and a serialization failure; 5,
    // 6, 517 and 261 are SQLite's busy, locked, busy-snapshot and busy-recovery result codes.
    static const QStringList codes{QStringLiteral("40P01"), QStringLiteral("40001"),
                                   QStringLiteral("5"), QStringLiteral("6"),
                                   QStringLiteral("517"), QStringLiteral("261")};
    if (codes.contains(e.nativeCode().trimmed()))
        return true;
    // When the native code is absent or different, the lowercased message text is searched for the
    // same conditions.
    const QString t = e.text().toLower();
    return t.contains(QLatin1String("database is locked")) ||
           t.contains(QLatin1String("database table is locked")) ||
           t.contains(QLatin1String("deadlock")) ||
           t.contains(QLatin1String("could not serialize")) ||
           t.contains(QLatin1String("40p01")) || t.contains(QLatin1String("40001"));
}

// --- The day's work ------------------------------------------------------------------------

enum class Task { Checkin, Prepay, Settle, Cancel };

struct Work
{
    Task task;
    // Index into Day::plan.
    int team;
    // Refusals this piece of work has met; raised only in doWork's Refusal handler and carried
    // along when the work is requeued.
    int tries = 0;
};

// State shared by all workstation threads: the plan, the figures, the card lock and a work queue.
// The queue ends the day by itself, because workers keep waiting while any task is in progress:
// that task may queue a follow-up.
class Day
{
public:
    Day(const SimulateOptions &o, QList<Team> teams) : opt(o), plan(std::move(teams)) {}

    // Refers to the caller's options, which must outlive the Day; runSimulateDay keeps them on its
    // stack until every thread has joined.
    const SimulateOptions &opt;
    QList<Team> plan;
    Figures fig;
    std::mutex cardLock;   // the card gateway and its journal: one request at a time

    // True the first time a team's settlement is cancelled: a team is cancelled once a day,
    // and a resumed day cancels none (the killed run may have done it).
    bool firstCancel(int team)
    {
        std::lock_guard<std::mutex> g(m_lock);
        if (opt.resume || m_cancelled.contains(team))
            return false;
        m_cancelled.insert(team);
        return true;
    }

    void push(Work w)
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_queue.push_back(w);
        // Wakes one waiting worker for the new task.
        m_cv.notify_one();
    }
    // The next piece of work; false once the queue is empty and nobody can add to it.
    bool next(Work *w)
    {
        // Each true return raises m_busy and must be matched by one done(). On an empty queue with
        // tasks still running it waits, since those tasks may push follow-ups; on an empty queue
        // with none running it returns false to every waiter.
        std::unique_lock<std::mutex> g(m_lock);
        for (;;) {
            if (!m_queue.empty()) {
                *w = m_queue.front();
                m_queue.pop_front();
                ++m_busy;
                return true;
            }
            if (m_busy == 0)
                return false;
            m_cv.wait(g);
        }
    }
    void done()
    {
        std::lock_guard<std::mutex> g(m_lock);
        --m_busy;
        // notify_all rather than one: when the last running task ends without pushing anything,
        // every waiting worker must wake to see that the day is over.
        m_cv.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_cv;
    std::deque<Work> m_queue;
    // Teams cancelled so far, so a cancel-flagged team is cancelled at most once even though it is
    // settled again after the cancellation.
    QSet<int> m_cancelled;
    // Tasks handed out by next() and not yet marked done().
    int m_busy = 0;
};

// Thrown by mark when setting marks to 1 fails for a reason other than a busy database, which is
// taken as another workstation holding the team; doWork catches it and requeues the task.
class Refusal
{
public:
    QString text;
};

class Workstation
{
public:
    // Each workstation has its own named connection and random stream. The employee number cycles
    // through 1001 to 1005: id 6 gives (6-1)%5 = 0, so 1001 again. The seed mixes --seed with the
    // id, so workstations draw different pauses and picks.
    Workstation(Day &day, int id)
        : m_day(day), m_id(id), m_db(QStringLiteral("simulate%1").arg(id)),
          m_emp(QString::number(1001 + (id - 1) % 5)), m_ip(QStringLiteral("10.0.1.%1").arg(id)),
          m_rng(day.opt.seed * 7919u + quint32(id))
    {
    }

    // Must run on the thread that then uses the connection, as runSimulateDay does; the password
    // comes from PGPASSWORD. Returns false with why set when the connection fails.
    bool open(QString *why)
    {
        m_db.setTarget(db::ConnectTarget::parse(m_day.opt.target, m_day.opt.user,
                                                qEnvironmentVariable("PGPASSWORD")));
        if (!m_db.open(why))
            return false;
        m_db.setCallContext({m_emp, m_ip, QStringLiteral("HAI010")});
        return true;
    }

    db::Database &db() { return m_db; }

    void run()
    {
        // Loops until the queue is finished. A db::DbError from a task is recorded and the task is
        // dropped, not requeued; done() follows each task so the queue's busy count falls.
        Work w;
        while (m_day.next(&w)) {
            think();
            try {
                doWork(w);
            } catch (const db::DbError &e) {
                m_day.fig.error(QStringLiteral("workstation %1, team %2: %3")
                                    .arg(m_id)
                                    .arg(w.team)
                                    .arg(e.text()));
            }
            m_day.done();
        }
    }

    // The closing of the day: the payment-code update, then the closing itself.
    void closeDay()
    {
        m_db.setCallContext({m_emp, m_ip, QStringLiteral("HBI010")});
        QElapsedTimer clock;
        clock.start();
        // Each procedure runs in a transaction of its own, the payment-code update first; if it
        // fails, the closing itself is not tried. The time is recorded whether or not the closing
        // succeeded.
        try {
            transaction([&] {
                callProc(QStringLiteral("PR_HBI010_03"), {{QStringLiteral("ASALE_DATE"), date()}});
            });
            transaction([&] {
                callProc(QStringLiteral("PR_HBI010_01"), {{QStringLiteral("ASALE_DATE"), date()}});
            });
        } catch (const db::DbError &e) {
            // A day a resumed run finds closed already is no fault of the day.
            if (!e.text().contains(QStringLiteral("이미 마감")))
                m_day.fig.error(QStringLiteral("closing: ") + e.text());
        }
        m_day.fig.time(OpClosing, double(clock.nsecsElapsed()) / 1e6);
    }

private:
    QString date() const { return m_day.opt.date; }

    // The person at the workstation between two pieces of work: --think-ms on average.
    void think()
    {
        const int ms = m_day.opt.thinkMs;
        // Sleeps for a uniform 0 to twice the value: 50 ms gives 0 to 100 ms, 50 on average. Zero
        // or less skips the pause.
        if (ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_rng.bounded(2 * ms + 1)));
    }

    // Workstation 1 of a kill trial dies here after its K-th step.
    void step()
    {
        if (m_id != 1 || m_day.opt.dieAfterOps <= 0)
            return;
        // SIGKILL cannot be caught, so nothing after this runs: no rollback, no destructor, no
        // report. Some step() calls sit inside a transaction before its commit and others after
        // one, so a kill trial stops at both kinds of point; stdout is flushed first so the output
        // so far survives.
        if (++m_steps >= m_day.opt.dieAfterOps) {
            std::fflush(stdout);
            std::raise(SIGKILL);
        }
    }

    void callProc(const QString &name, Params params)
    {
        // params comes by value, so adding AU_EMP_NO and AU_IP does not touch the caller's map.
        // Only parameters the procedure declares are set, so one map may carry keys a procedure
        // lacks. A failed call becomes a db::DbError, which transaction() can retry.
        db::StoredProc proc(m_db);
        proc.setName(name);
        params.insert(QStringLiteral("AU_EMP_NO"), m_emp);
        params.insert(QStringLiteral("AU_IP"), m_ip);
        for (auto it = params.begin(); it != params.end(); ++it) {
            if (proc.hasParam(it.key()))
                proc.setParam(it.key(), it.value());
        }
        proc.exec();
        if (proc.failed())
            throw db::DbError(proc.errorText());
    }

    // `work` in a transaction of its own; a deadlock or a busy database runs it again, after a
    // short random pause, a bounded number of times.
    template <typename F>
    void transaction(F work)
    {
        for (int attempt = 0;; ++attempt) {
            try {
                // A fresh db::Transaction on each attempt; when work throws, it leaves scope
                // without a commit. work must make the same calls when run again, so callers copy
                // their rows inside it and overwrite outputs such as usedNo.
                db::Transaction tx(m_db);
                work();
                tx.commit();
                return;
            } catch (const db::DbError &e) {
                // A non-transient error, or the ninth failure, goes to the caller.
                if (!isTransient(e) || attempt >= kRetries)
                    throw;
                ++m_day.fig.retries;
            }
            // The pause grows with the attempt: 5 to 24 ms after the first failure, 5 to 44 after
            // the second, up to 5 to 104 from the fifth on.
            std::this_thread::sleep_for(
                std::chrono::milliseconds(5 + m_rng.bounded(20 * (1 + std::min(attempt, 4)))));
        }
    }

    // Read-only statements meet a busy database too.
    template <typename F>
    void retrying(F work)
    {
        // The callers clear their outputs at the start of work, since a failed attempt may have
        // filled them part way; each pause is 5 to 44 ms.
        for (int attempt = 0;; ++attempt) {
            try {
                work();
                return;
            } catch (const db::DbError &e) {
                if (!isTransient(e) || attempt >= kRetries)
                    throw;
                ++m_day.fig.retries;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5 + m_rng.bounded(40)));
        }
    }

    void doWork(Work w)
    {
        // Moves a team along its chain: a check-in queues a prepay or a settle, a prepay queues a
        // settle, a settle of a cancel-flagged team queues one cancel, and a cancel queues a
        // settle again. Teams whose index ends in 3 (3, 13, 23) get a second settle queued at the
        // same moment, so two workstations compete for one team.
        const Team &t = m_day.plan[w.team];
        try {
            switch (w.task) {
            case Task::Checkin:
                if (!checkin(t))
                    break;
                if (t.prepay) {
                    m_day.push({Task::Prepay, w.team});
                } else {
                    m_day.push({Task::Settle, w.team});
                    if (t.index % 10 == 3)
                        m_day.push({Task::Settle, w.team});
                }
                break;
            case Task::Prepay:
                prepay(t);
                m_day.push({Task::Settle, w.team});
                // Now and then a second cashier looks up the same team at once: one of the
                // two holds it, the other is refused and looks again later.
                if (t.index % 10 == 3)
                    m_day.push({Task::Settle, w.team});
                break;
            case Task::Settle:
                if (settle(t) && t.cancel && m_day.firstCancel(t.index))
                    m_day.push({Task::Cancel, w.team});
                break;
            case Task::Cancel:
                if (cancel(t))
                    m_day.push({Task::Settle, w.team});
                break;
            }
        } catch (const Refusal &r) {
            // Held by another workstation: a person looks again a little later, then gives up.
            ++m_day.fig.conflicts;
            // The requeued task keeps its raised tries. The pause happens while this task still
            // counts as busy, so the queue cannot end before it is pushed back.
            if (++w.tries >= kConflictTries) {
                ++m_day.fig.skipped;
                m_day.fig.error(QStringLiteral("team %1 skipped: %2").arg(t.index).arg(r.text));
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10 + m_rng.bounded(40)));
            m_day.push(w);
        }
    }

    // The visits of the team (locker, sequence), by locker number; empty before check-in.
    QList<settlement::VisitKey> visitsOf(const Team &t)
    {
        QList<settlement::VisitKey> keys;
        retrying([&] {
            keys.clear();
            db::Query q(m_db);
            // Keyed by the tee slot, which planDay gives to one team only, so the result is that
            // team's players.
            q.setSql(QStringLiteral("SELECT LOCKER_NO, LOCKER_SEQ FROM HA010MS WHERE SALE_DATE = "
                                    ":D AND COME_COURSE = :C AND COME_TIME = :T "
                                    "ORDER BY LOCKER_NO"));
            q.bind(QStringLiteral("D"), date()).bind(QStringLiteral("C"), t.course);
            q.bind(QStringLiteral("T"), t.time);
            q.open();
            while (q.next())
                keys.append({q.value(0).trimmed(), q.value(1).trimmed()});
            q.close();
        });
        return keys;
    }

    // The check-in screen's save of the team: one visit per player (PR_HAI010_01 "2"), the
    // carts of the team (PR_HAI010_03), in one transaction; then the caddy and the cart of
    // the tee time as the assignment screen writes them.
    bool checkin(const Team &t)
    {
        // A team already checked in skips the whole check-in, assignment included; returning true
        // still queues its next task.
        if (!visitsOf(t).isEmpty())
            return true;   // a resumed day: the team came in before
        m_db.setCallContext({m_emp, m_ip, QStringLiteral("HAI010")});
        QElapsedTimer clock;
        clock.start();
        transaction([&] {
            // Every player's visit and the cart row share one transaction, so a retry or a failure
            // leaves no team half checked in.
            for (int p = 0; p < t.lockers.size(); ++p) {
                const QString &locker = t.lockers.at(p);
                callProc(QStringLiteral("PR_HAI010_01"),
                         {{QStringLiteral("ASALE_DATE"), date()},
                          {QStringLiteral("ACOME_COURSE"), t.course},
                          {QStringLiteral("ACOME_TIME"), t.time},
                          {QStringLiteral("ARSV_NO"), QString()},
                          {QStringLiteral("AVIP_YN"), QStringLiteral("N")},
                          {QStringLiteral("ARSV_GUBUN"), QStringLiteral("10")},
                          {QStringLiteral("ACOME_NAME"),
                           QStringLiteral("모의%1-%2").arg(t.index + 1).arg(p + 1)},
                          {QStringLiteral("AMEMBER_NO"), QString()},
                          {QStringLiteral("AEVENT_NO"), QString()},
                          {QStringLiteral("ALOCKER_NO"), locker},
                          {QStringLiteral("AJIBUL_LOCKER_NO"), locker},
                          {QStringLiteral("ACHARGE_GUBUN"), QStringLiteral("99")},
                          {QStringLiteral("ARATE_GUBUN"), QString()},
                          {QStringLiteral("AROUND_GUBUN"), QStringLiteral("A2")},
                          {QStringLiteral("ADOME_GUBUN"), QStringLiteral("1")},
                          {QStringLiteral("ASEX_GUBUN"), QStringLiteral("1")},
                          {QStringLiteral("ACHECKIN_TIME"), QString()},
                          {QStringLiteral("ACHECKOUT_TIME"), QString()},
                          {QStringLiteral("APAY_YN"), QStringLiteral("N")},
                          {QStringLiteral("ACOME_SEQ"), QString::number(p + 1)},
                          {QStringLiteral("ALOCKER_SEQ"), QString()},
                          {QStringLiteral("AJIBUL_LOCKER_SEQ"), QString()},
                          {QStringLiteral("AGUEST_TYPE"), QStringLiteral("100")},
                          {QStringLiteral("ABUSINESS_GUBUN"), QStringLiteral("02")},
                          {QStringLiteral("ADETAIL_GUBUN"), QStringLiteral("01")},
                          {QStringLiteral("AOLD_LOCKER_NO"), QString()},
                          {QStringLiteral("AOLD_LOCKER_SEQ"), QString()},
                          {QStringLiteral("AEDITSTATUS"), QStringLiteral("2")}});
            }
            db::StoredProc cart(m_db);
            cart.setName(QStringLiteral("PR_HAI010_03"));
            cart.setParam(QStringLiteral("ASALE_DATE"), date());
            cart.setParam(QStringLiteral("ACOME_COURSE"), t.course);
            cart.setParam(QStringLiteral("ACOME_TIME"), t.time);
            // One cart per two players, rounded up: 3 players give 2 carts, 4 give 2, 1 gives 1;
            // assign() uses the same count.
            cart.setParam(QStringLiteral("ACART_CNT"), QString::number((t.lockers.size() + 1) / 2));
            cart.setParam(QStringLiteral("ACART_DC"), QStringLiteral("0"));
            cart.setParam(QStringLiteral("AU_EMP_NO"), m_emp);
            cart.setParam(QStringLiteral("AU_IP"), m_ip);
            cart.exec();
            // This procedure reports a refusal through its AMSG output as well as by failing;
            // either becomes a db::DbError.
            const QString msg = cart.param(QStringLiteral("AMSG"));
            if (!msg.isEmpty())
                throw db::DbError(msg);
            if (cart.failed())
                throw db::DbError(cart.errorText());
        });
        // The check-in latency covers only the transaction above; the assignment that follows is
        // timed on its own.
        m_day.fig.time(OpCheckin, double(clock.nsecsElapsed()) / 1e6);
        ++m_day.fig.teamsIn;
        step();
        assign(t);
        return true;
    }

    // The front desk confirms the team's game progress (PR_HAI010_04 "2": one caddy slot and
    // a slot per cart); the starter then puts a caddy and the carts on the slots (the
    // assignment screen's PR_HCI010_01 / 02 "1" for each slot). A caddy or cart still out with
    // another team is refused: the starter tries another, a few times, then leaves the slot
    // open (counted, no error).
    void assign(const Team &t)
    {
        const int carts = int((t.lockers.size() + 1) / 2);
        m_db.setCallContext({m_emp, m_ip, QStringLiteral("HAI010")});
        transaction([&] {
            db::StoredProc round(m_db);
            round.setName(QStringLiteral("PR_HAI010_04"));
            round.setParam(QStringLiteral("APOST_DATE"), date());
            round.setParam(QStringLiteral("APOST_COURSE"), t.course);
            round.setParam(QStringLiteral("APOST_TIME"), t.time);
            round.setParam(QStringLiteral("APOST_CADY_CNT"), QStringLiteral("1"));
            round.setParam(QStringLiteral("APOST_CART_CNT"), QString::number(carts));
            round.setParam(QStringLiteral("APOST_STATUS"), QStringLiteral("2"));
            round.setParam(QStringLiteral("AU_EMP_NO"), m_emp);
            round.setParam(QStringLiteral("AU_IP"), m_ip);
            round.exec();
            const QString msg = round.param(QStringLiteral("AMSG"));
            if (!msg.isEmpty())
                throw db::DbError(msg);
            if (round.failed())
                throw db::DbError(round.errorText());
        });
        step();
        m_db.setCallContext({m_emp, m_ip, QStringLiteral("HZH130")});
        struct Kind
        {
            const char *proc, *slotSql, *poolSql, *noParam, *nameParam;
        };
        // Per kind: the procedure, the slot table read for the tee time, the pool of candidates
        // (caddies with JAEJIK_GUBUN C, or all carts) and the parameter names for the chosen
        // number and name.
        static const Kind kinds[] = {
            {"PR_HCI010_01", "SELECT SEQ_NO FROM HA011MS", "SELECT CADY_NO, CADY_NAME FROM HE010MS "
             "WHERE JAEJIK_GUBUN = 'C' ORDER BY CADY_NO", "ACADY_NO", "ACADY_NAME"},
            {"PR_HCI010_02", "SELECT SEQ_NO FROM HA012MS", "SELECT CART_NO, CART_NAME FROM HG010MS "
             "ORDER BY CART_NO", "ACART_NO", "ACART_NAME"}};
        QElapsedTimer clock;
        clock.start();
        for (const Kind &k : kinds) {
            QStringList seqs;
            QList<QPair<QString, QString>> pool;
            // Slots and pool are read once per kind; the pool is not narrowed by what other teams
            // hold, so refusals are expected.
            retrying([&] {
                seqs.clear();
                pool.clear();
                db::Query q(m_db);
                q.setSql(QLatin1String(k.slotSql) +
                         QStringLiteral(" WHERE POST_DATE = :D AND POST_COURSE = :C AND "
                                        "POST_TIME = :T ORDER BY SEQ_NO"));
                q.bind(QStringLiteral("D"), date()).bind(QStringLiteral("C"), t.course);
                q.bind(QStringLiteral("T"), t.time);
                q.open();
                while (q.next())
                    seqs << q.value(0).trimmed();
                q.close();
                q.setSql(QLatin1String(k.poolSql));
                q.open();
                while (q.next())
                    pool.append({q.value(0).trimmed(), q.value(1).trimmed()});
                q.close();
            });
            for (const QString &seq : std::as_const(seqs)) {
                bool placed = false;
                for (int attempt = 0; attempt < 3 && !placed && !pool.isEmpty(); ++attempt) {
                    // Drawn with replacement, so the same candidate can come up on the next
                    // attempt. An empty pool leaves the slot open at once.
                    const auto &[no, name] = pool.at(int(m_rng.bounded(quint32(pool.size()))));
                    try {
                        transaction([&] {
                            callProc(QLatin1String(k.proc),
                                     {{QStringLiteral("APOST_DATE"), date()},
                                      {QStringLiteral("APOST_COURSE"), t.course},
                                      {QStringLiteral("APOST_TIME"), t.time},
                                      {QStringLiteral("ASEQ_NO"), seq},
                                      {QLatin1String(k.noParam), no},
                                      {QLatin1String(k.nameParam), name},
                                      {QStringLiteral("ACADY_AMT"), QString()},
                                      {QStringLiteral("AEDITSTATUS"), QStringLiteral("1")}});
                        });
                        placed = true;
                        ++m_day.fig.assigned;
                    } catch (const db::DbError &e) {
                        // A busy database that outlasted transaction()'s own retries ends the
                        // whole assignment; any other error is read as the candidate being out
                        // with another team.
                        if (isTransient(e))
                            throw;
                        ++m_day.fig.resourceBusy;   // out with another team: another one
                    }
                }
                if (!placed)
                    ++m_day.fig.unassigned;
            }
        }
        // Covers only the slot placements, not the PR_HAI010_04 confirmation.
        m_day.fig.time(OpAssign, double(clock.nsecsElapsed()) / 1e6);
        step();
    }

    // The prepaid settlement of the team (HAI020 with the prepaid payment dialog TfrmHZH090),
    // row by row under one prepaid bill number, every kind flagged, in cash: the kinds
    // (PR_HAI020_01), the lines (PR_HAI020_02), the tender (PR_HAI020_03), one transaction a
    // row. A row already on a paid prepaid line is left alone (a resumed day).
    void prepay(const Team &t)
    {
        namespace pc = prepaid::col;
        const QList<settlement::VisitKey> visits = visitsOf(t);
        if (visits.isEmpty())
            return;
        // Prepaid comes before the fee settlement: a team a killed run settled already is left.
        int paid = 0;
        // Any visit of the tee time with PAY_YN Y means the fee settlement has run, so no prepaid
        // line is added on top of it.
        retrying([&] {
            paid = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE SALE_DATE = :D "
                                              "AND COME_COURSE = :C AND COME_TIME = :T AND "
                                              "PAY_YN = 'Y'"),
                               {{QStringLiteral("D"), date()},
                                {QStringLiteral("C"), t.course},
                                {QStringLiteral("T"), t.time}})
                       .toInt();
        });
        if (paid > 0)
            return;
        m_db.setCallContext({m_emp, m_ip, QStringLiteral("HAI020")});
        const QString yes = QStringLiteral("Y");
        QString payNo;
        // One pass per row. The team's prepaid rows are read again, sorted by locker, with the
        // paid HA060MS bill of each locker; rows already paid are flagged Y and the first bill
        // number found is adopted. The first unpaid row becomes current, and the loop ends when
        // there is none.
        for (;;) {
            QList<QStringList> rows;
            QHash<QString, QString> paidNo;   // locker -> its paid prepaid bill
            retrying([&] {
                rows.clear();
                paidNo.clear();
                db::Query q(m_db);
                q.setSql(prepaid::chargeSql(settlement::Unit::Team));
                // The team list is looked up from the first visit, the lowest locker number.
                settlement::bindAll(q, settlement::visitParams(date(), visits.first().lockerNo,
                                                               visits.first().lockerSeq));
                q.open();
                while (q.next()) {
                    QStringList row;
                    for (int c = 0; c < pc::Count; ++c)
                        row << q.value(c).trimmed();
                    rows << row;
                }
                q.close();
                std::sort(rows.begin(), rows.end(), [](const QStringList &a, const QStringList &b) {
                    return a[pc::LockerNo] < b[pc::LockerNo];
                });
                q.setSql(QStringLiteral("SELECT PAY_NO FROM HA060MS WHERE SALE_DATE = :D AND "
                                        "LOCKER_NO = :L AND LOCKER_SEQ = :S AND PAY_YN = 'Y'"));
                for (const QStringList &row : std::as_const(rows)) {
                    q.bind(QStringLiteral("D"), date()).bind(QStringLiteral("L"), row[pc::LockerNo]);
                    q.bind(QStringLiteral("S"), row[pc::LockerSeq]);
                    q.open();
                    if (q.next())
                        paidNo.insert(row[pc::LockerNo], q.value(0).trimmed());
                    q.close();
                }
            });
            int current = -1;
            for (int r = 0; r < rows.size(); ++r) {
                const QString no = paidNo.value(rows[r][pc::LockerNo]);
                if (!no.isEmpty()) {
                    rows[r][pc::PayYn] = yes;
                    if (payNo.isEmpty())
                        payNo = no;
                } else if (current < 0) {
                    current = r;
                }
            }
            if (current < 0)
                return;
            // Cash for the current row is its PrepayTot column; zero means no tender row is
            // written.
            const qint64 cash = rows[current][pc::PrepayTot].toLongLong();
            QElapsedTimer clock;
            clock.start();
            QString usedNo;
            transaction([&] {
                // A copy per attempt, so a retried transaction starts from the rows as read.
                QList<QStringList> work = rows;
                for (const QStringList &row : work)
                    callProc(QStringLiteral("PR_HAI020_01"),
                             {{QStringLiteral("ASALE_DATE"), date()},
                              {QStringLiteral("AEDITSTATUS"), QStringLiteral("1")},
                              {QStringLiteral("ALOCKER_NO"), row[pc::LockerNo]},
                              {QStringLiteral("ALOCKER_SEQ"), row[pc::LockerSeq]},
                              {QStringLiteral("APREPAY_ENTR_YN"), yes},
                              {QStringLiteral("APREPAY_CART_YN"), yes},
                              {QStringLiteral("APREPAY_RENT_YN"), yes}});
                work[current][pc::PayYn] = yes;
                // The team's first paid row draws a bill number from nextBillNo with P; later rows
                // reuse payNo, so every row of the team lands on one prepaid bill.
                usedNo = payNo.isEmpty()
                             ? QString::number(server::nextBillNo(m_db, date(), QStringLiteral("P")))
                             : payNo;
                for (const QStringList &row : work)
                    callProc(QStringLiteral("PR_HAI020_02"),
                             {{QStringLiteral("ASALE_DATE"), date()},
                              {QStringLiteral("AEDITSTATUS"), QStringLiteral("1")},
                              {QStringLiteral("ALOCKER_NO"), row[pc::LockerNo]},
                              {QStringLiteral("ALOCKER_SEQ"), row[pc::LockerSeq]},
                              {QStringLiteral("AMEMBER_NO"), row[pc::MemberNo]},
                              {QStringLiteral("ACOME_NAME"), row[pc::ComeName]},
                              {QStringLiteral("APAY_UNIT"), QStringLiteral("A")},
                              {QStringLiteral("ASALE_TOT_AMT"), row[pc::SaleTot]},
                              {QStringLiteral("APREPAY_TOT_AMT"), row[pc::PrepayTot]},
                              {QStringLiteral("APREPAY_ENTR"), yes},
                              {QStringLiteral("APREPAY_ENTR_AMT"), row[pc::Entr]},
                              {QStringLiteral("APREPAY_CART"), yes},
                              {QStringLiteral("APREPAY_CART_AMT"), row[pc::Cart]},
                              {QStringLiteral("APREPAY_RENT"), yes},
                              {QStringLiteral("APREPAY_RENT_AMT"), row[pc::Rent]},
                              {QStringLiteral("APAY_YN"), row[pc::PayYn]},
                              {QStringLiteral("APAY_NO"), usedNo}});
                if (cash > 0)
                    callProc(QStringLiteral("PR_HAI020_03"),
                             {{QStringLiteral("ASALE_DATE"), date()},
                              {QStringLiteral("ALOCKER_NO"), work[current][pc::LockerNo]},
                              {QStringLiteral("ALOCKER_SEQ"), work[current][pc::LockerSeq]},
                              {QStringLiteral("APAY_CODE"), QStringLiteral("110")},
                              {QStringLiteral("APAY_AMT"), QString::number(cash)},
                              {QStringLiteral("AMEMBER_NO"), work[current][pc::MemberNo]},
                              {QStringLiteral("AMEMBER_NAME"), work[current][pc::ComeName]},
                              {QStringLiteral("AREMARKS"), QString()},
                              {QStringLiteral("AEDITSTATUS"), QStringLiteral("1")}});
                step();
            });
            m_day.fig.time(OpPrepaid, double(clock.nsecsElapsed()) / 1e6);
            // Counted once per bill: only for the row that opened it, while payNo was still empty.
            if (payNo.isEmpty())
                ++m_day.fig.prepaidBills;
            payNo = usedNo;
            ++m_day.fig.prepaid;
            if (cash > 0)
                ++m_day.fig.tenders;
        }
    }

    // The team's list as the fee settlement lists it (the first locker searched).
    QList<QStringList> listOf(const Team &t, const QString &seq)
    {
        QList<QStringList> rows;
        retrying([&] {
            rows.clear();
            db::Query q(m_db);
            q.setSql(settlement::chargeSql(settlement::Unit::Team, settlement::Order::LockerNo));
            // Looked up by the team's first planned locker and the given sequence, in locker
            // order.
            settlement::bindAll(q, settlement::visitParams(date(), t.lockers.first(), seq));
            q.open();
            while (q.next()) {
                QStringList row;
                for (int c = 0; c < settlement::col::Count; ++c)
                    row << q.value(c).trimmed();
                rows << row;
            }
            q.close();
        });
        return rows;
    }

    void mark(const QList<settlement::VisitKey> &visits, const QString &status)
    {
        // Sets ("1") or removes ("2") the settlement marks on the given visits, retrying a busy
        // database up to kRetries times. A non-transient failure to set them means another
        // workstation holds the team and becomes a Refusal; a failure to remove them stays a
        // db::DbError.
        for (int attempt = 0;; ++attempt) {
            try {
                settlement::callMarks(m_db, date(), visits, status, m_emp, m_ip, kProgram);
                step();
                return;
            } catch (const db::DbError &e) {
                if (!isTransient(e)) {
                    if (status == QLatin1String("1"))
                        throw Refusal{e.text()};
                    throw;
                }
                if (attempt >= kRetries)
                    throw;
                ++m_day.fig.retries;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5 + m_rng.bounded(40)));
        }
    }

    // A card approval to be tendered: its amount and its approval number.
    struct Card
    {
        qint64 amount = 0;
        QString agreeNo;
    };

    // Approvals of the bill the network gave and the journal still holds without a row: a
    // cashier records them before a new approval (the payment frame asks first).
    void recordUnfinished(const QString &billKey)
    {
        std::lock_guard<std::mutex> g(m_day.cardLock);
        for (const CardJournal::Entry &e : UnfinishedCardTransactions(AppFolder, &m_db, billKey)) {
            // Only approvals of kind 0 that the network answered as approved are recorded;
            // anything else in the journal is left alone. The work runs under the card lock, like
            // every other gateway and journal use here.
            if (e.kind != 0 || !e.approve || e.outcome != QLatin1String("approved"))
                continue;
            RecordUnfinishedCard(m_db, AppFolder, e.id, billKey);
            ++m_day.fig.cardsRecovered;
        }
    }

    // An approval at the terminal and its card row, as the payment frame makes them.
    Card approve(const QString &locker, const QString &seq, qint64 amount)
    {
        // The bill key is locker, sequence and D: locker 012 with sequence 1 gives 0121D. The card
        // lock is held through the approval and the recording of its row, so the gateway sees one
        // request at a time.
        const QString billKey = locker + seq + QStringLiteral("D");
        std::lock_guard<std::mutex> g(m_day.cardLock);
        TCardInfo card;
        card.SaleYN = QStringLiteral("Y");
        card.AgreeYN = QStringLiteral("Y");
        card.NormalAgreeYN = QStringLiteral("Y");
        card.SaleAmt = amount;
        card.HalbuMonth = 0;
        QElapsedTimer clock;
        clock.start();
        const bool approved = CardApprove(locker, seq, date(), card, billKey);
        m_day.fig.time(OpCard, double(clock.nsecsElapsed()) / 1e6);
        // A decline becomes a non-transient db::DbError, which ends the team's settlement as an
        // error.
        if (!approved)
            throw db::DbError(QStringLiteral("카드 승인 거절: %1 %2").arg(card.ResultCode, card.ResultMsg));
        ++m_day.fig.cards;
        // A kill here leaves an approval with no card row; the next payment of the bill records it
        // through recordUnfinished.
        step();
        const Params inputs{
            {QStringLiteral("ASALE_DATE"), date()},
            {QStringLiteral("AUPJANG_CODE"), kUpjang},
            {QStringLiteral("APOS_NO"), kPos},
            {QStringLiteral("ABILL_NO"), billKey},
            {QStringLiteral("ASALE_YN"), card.SaleYN},
            {QStringLiteral("AAGREE_YN"), card.AgreeYN},
            {QStringLiteral("ASALE_AMT"), QString::number(card.SaleAmt)},
            {QStringLiteral("ACARD_NO"), card.ReplyCardNo},
            {QStringLiteral("AVALID_THRU"), QString()},
            {QStringLiteral("AHALBU_MONTH"), QString::number(card.HalbuMonth)},
            {QStringLiteral("AAGREE_NO"), card.AgreeNo},
            {QStringLiteral("AORG_AGREE_NO"), card.OrgAgreeNo},
            {QStringLiteral("ACARD_COMPANY_CODE"), card.CardCompanyCode},
            {QStringLiteral("ACARD_COMPANY_NAME"), card.CardCompanyName},
            {QStringLiteral("AISSUE_COMPANY_CODE"), card.IssueCompanyCode},
            {QStringLiteral("AISSUE_COMPANY_NAME"), card.IssueCompanyName},
            {QStringLiteral("ACARD_JOIN_NO"), card.CardJoinNo},
            {QStringLiteral("AAGREE_DATE"), card.AgreeDate},
            {QStringLiteral("ANORMAL_AGREE_YN"), card.NormalAgreeYN},
            {QStringLiteral("ATRACK_TWO"), QString()},
            {QStringLiteral("AU_EMP_NO"), m_emp},
            {QStringLiteral("AU_IP"), m_ip},
            {QStringLiteral("AEDITSTATUS"), QStringLiteral("1")}};
        // Retried like a transaction while the card lock is still held, so other workstations wait
        // for card work meanwhile.
        for (int attempt = 0;; ++attempt) {
            try {
                RecordCardRow(m_db, AppFolder, inputs);
                break;
            } catch (const db::DbError &e) {
                // The approval stays in the journal: the next look at this bill records it.
                if (!isTransient(e) || attempt >= kRetries)
                    throw;
                ++m_day.fig.retries;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5 + m_rng.bounded(40)));
        }
        step();
        return {card.SaleAmt, card.AgreeNo};
    }

    // The fee settlement of the team: its list, the marks, the cards, the payment dialog's save
    // (the payment save of TfrmHZH120: stamps, bill lines, tenders, receipt items), the marks
    // removed. False when there was nothing to settle.
    bool settle(const Team &t)
    {
        const QList<settlement::VisitKey> visits = visitsOf(t);
        if (visits.isEmpty()) {
            m_day.fig.error(QStringLiteral("team %1 has no visits to settle").arg(t.index));
            return false;
        }
        const QString seq = visits.first().lockerSeq;
        m_db.setCallContext({m_emp, m_ip, kProgram});
        QList<QStringList> rows = listOf(t, seq);
        if (rows.isEmpty())
            throw db::DbError(QStringLiteral("팀 %1의 목록이 비어 있습니다.").arg(t.index));
        // current is the row of the team's first planned locker, the only row a card is taken on;
        // a list without it is an error.
        int current = -1;
        for (int r = 0; r < rows.size(); ++r) {
            if (rows[r][settlement::col::LockerNo] == t.lockers.first())
                current = r;
        }
        if (current < 0)
            throw db::DbError(QStringLiteral("%1번 락카가 목록에 없습니다.").arg(t.lockers.first()));
        const auto allPaid = [](const QList<QStringList> &list) {
            return std::all_of(list.begin(), list.end(), [](const QStringList &row) {
                return row[settlement::col::PayYn] == QLatin1String("Y");
            });
        };
        // A team found fully paid is returned as settled with no marks, payments or counts.
        if (allPaid(rows))
            return true;   // settled before (a resumed day)

        // The marks go on every row of the list, not only on the planned lockers; a Refusal here
        // goes straight to doWork, before any mark needs removing.
        QList<settlement::VisitKey> keys;
        for (const QStringList &row : rows)
            keys.append({row[settlement::col::LockerNo], row[settlement::col::LockerSeq]});
        mark(keys, QStringLiteral("1"));
        bool settled = false;
        try {
            // Row by row, as a cashier pays each player's share, under one bill number: the
            // list is read again before each row (another workstation may have paid it).
            QString payNo;
            for (;;) {
                rows = listOf(t, seq);
                int open = -1;
                // open is the first unpaid row; payNo comes from a paid row before it, and every
                // row is then given that number so pay() reuses it. With three rows, the first
                // pass draws a new number for row 0; the second finds row 0 paid, adopts its
                // number and pays row 1 on the same bill.
                for (int r = 0; r < rows.size() && open < 0; ++r) {
                    if (rows[r][settlement::col::PayYn] != QLatin1String("Y"))
                        open = r;
                    else if (payNo.isEmpty())
                        payNo = rows[r][settlement::col::PayNo];
                }
                if (open < 0)
                    break;
                for (QStringList &row : rows)
                    row[settlement::col::PayNo] = payNo;
                payNo = pay(t, rows, open, open == current);
            }
            settled = true;
            ++m_day.fig.teamsSettled;
        } catch (...) {
            try {
                mark(keys, QStringLiteral("2"));
            } catch (const db::DbError &) {
            }
            throw;
        }
        mark(keys, QStringLiteral("2"));
        return settled;
    }

    // One row's payment (the dialog's save with `current` paid); returns the bill number.
    QString pay(const Team &t, QList<QStringList> rows, int current, bool cardRow)
    {
        namespace col = settlement::col;
        // Pays row current of a team list; the whole list goes in because every row's bill line is
        // written again. The due amount is paid by leftover cards of the bill, by a new card
        // approval, or in cash.
        const qint64 due = rows[current][col::PayTot].toLongLong();
        const QString locker = rows[current][col::LockerNo];
        const QString seq = rows[current][col::LockerSeq];
        const QString billKey = locker + seq + QStringLiteral("D");

        // Cards approved for this bill by a payment that was not saved are used first.
        recordUnfinished(billKey);
        QList<Card> cards;
        qint64 cardSum = 0;
        // Leftover approvals of this bill are tendered whole; if they add up to more than is due,
        // the payment stops with an error.
        retrying([&] {
            cards.clear();
            cardSum = 0;
            for (const server::CardApprovalRow &a :
                 server::unusedCardApprovals(m_db, date(), locker, seq, QStringLiteral("D"))) {
                cards.append({a.saleAmt, a.agreeNo});
                cardSum += a.saleAmt;
            }
        });
        if (cardSum > due)
            throw db::DbError(QStringLiteral("%1: 남은 카드 승인 %2원이 받을 금액 %3원보다 많습니다.")
                                  .arg(billKey)
                                  .arg(cardSum)
                                  .arg(due));
        // A new approval only when no leftover card covers part of the bill, something is due, the
        // team does not pay in cash, and this is the first locker's row.
        if (cards.isEmpty() && due > 0 && t.tender != u'C' && cardRow) {
            // K pays the whole due by card; M pays half, rounded down to thousands, at least 1000.
            // Due 87,500 gives 43,000 by card and 44,500 cash; due 1,500 gives 1,000 by card; due
            // 800 asks 1,000, which is more than due, so no card is taken and all is cash.
            const qint64 amount = t.tender == u'K' ? due : std::max<qint64>(1000, due / 2 / 1000 * 1000);
            if (amount <= due) {
                cards.append(approve(locker, seq, amount));
                cardSum += amount;
            }
        }
        // Whatever cards do not cover is cash; zero means no cash tender.
        const qint64 cash = due - cardSum;

        const QString memberNo = rows[current][col::MemberNo];
        const QString comeName = rows[current][col::ComeName];
        const auto tender = [&](const QString &code, qint64 amount) {
            callProc(QStringLiteral("PR_HAI030_03"),
                     {{QStringLiteral("ASALE_DATE"), date()},
                      {QStringLiteral("ALOCKER_NO"), locker},
                      {QStringLiteral("ALOCKER_SEQ"), seq},
                      {QStringLiteral("APAY_CODE"), code},
                      {QStringLiteral("APAY_AMT"), QString::number(amount)},
                      {QStringLiteral("AMEMBER_NO"), memberNo},
                      {QStringLiteral("AMEMBER_NAME"), comeName},
                      {QStringLiteral("AREMARKS"), QString()},
                      {QStringLiteral("AEDITSTATUS"), QStringLiteral("1")}});
        };
        QElapsedTimer clock;
        clock.start();
        QString usedNo;
        transaction([&] {
            // A copy per attempt so a retry starts from the list as read. Every row's 01 and 02
            // call is sent again with the current row flagged paid; the bill number comes from the
            // list or, for a bill's first row, from nextBillNo with D.
            QList<QStringList> work = rows;
            for (const QStringList &row : work)
                callProc(QStringLiteral("PR_HAI030_01"),
                         {{QStringLiteral("ASALE_DATE"), date()},
                          {QStringLiteral("ALOCKER_NO"), row[col::LockerNo]},
                          {QStringLiteral("ALOCKER_SEQ"), row[col::LockerSeq]},
                          {QStringLiteral("AEDITSTATUS"), QStringLiteral("1")}});
            work[current][col::PayYn] = QStringLiteral("Y");
            QString payNo = work[current][col::PayNo];
            if (payNo.isEmpty())
                payNo = QString::number(server::nextBillNo(m_db, date(), QStringLiteral("D")));
            usedNo = payNo;
            for (const QStringList &row : work) {
                Params p = settlementcalls::billLineParams(row);
                p.insert(QStringLiteral("ASALE_DATE"), date());
                p.insert(QStringLiteral("AEDITSTATUS"), QStringLiteral("1"));
                p.insert(QStringLiteral("APAY_UNIT"), QStringLiteral("A"));
                p.insert(QStringLiteral("APAY_NO"), payNo);
                callProc(QStringLiteral("PR_HAI030_02"), p);
            }
            // Tender code 110 for the cash, 120 for each card.
            if (cash > 0)
                tender(QStringLiteral("110"), cash);
            for (const Card &c : cards)
                tender(QStringLiteral("120"), c.amount);
            const QStringList &cur = work[current];
            // The item row takes these parameters from fixed column positions of the current row;
            // QStringList::value gives an empty string for a position past the row's end.
            static const std::pair<const char *, int> itemColumns[] = {
                {"ALOCKER_NO", col::LockerNo}, {"ALOCKER_SEQ", col::LockerSeq},
                {"ASALE_QTY", 21}, {"AEXCISE_AMT", 24}, {"AEDU_AMT", 25}, {"AVILLAGE_AMT", 26},
                {"ASPORTS_AMT", 27}, {"ACART_AMT", 8}, {"AVAT_AMT", 23},
                {"AETCSALE_FEE", 28}, {"AVIRTUALENTR_FEE", 29}, {"AGOLF_LOUNGE_AMT", 16},
                {"ASHADE_HOUSE1T_AMT", 17}, {"ASHADE_HOUSE5T_AMT", 18},
                {"ASHADE_HOUSE15T_AMT", 19}, {"AGOLFETC_AMT", 20}};
            Params items{{QStringLiteral("ASALE_DATE"), date()}};
            for (const auto &[param, c] : itemColumns)
                items.insert(QLatin1String(param), cur.value(c));
            callProc(QStringLiteral("PR_HAI030_05"), items);
            step();
        });
        m_day.fig.time(OpSettle, double(clock.nsecsElapsed()) / 1e6);
        // A bill is counted on the row that opened it, whose list row had no pay number yet.
        if (rows[current][col::PayNo].isEmpty())
            ++m_day.fig.bills;
        // One tender per card plus one for any cash, matching the calls made in the transaction.
        m_day.fig.tenders += int(cards.size()) + (cash > 0 ? 1 : 0);
        // After the commit, as the payment dialog opens the cash-receipt dialog: some guests
        // ask for a receipt of the cash (never on a team whose settlement will be cancelled:
        // its receipts would have to be cancelled first).
        if (cash > 0 && !t.cancel && m_rng.bounded(3) == 0)
            cashReceipt(locker, seq, cash);
        return usedNo;
    }

    // The cash-receipt dialog in mode "R" (TfrmHZH180): the issue at the terminal, then its row
    // (PR_DZM000_20), then the journal entry marked recorded.
    void cashReceipt(const QString &locker, const QString &seq, qint64 amount)
    {
        // Runs under the card lock like a card approval. A decline is thrown after the payment has
        // committed, so it ends settle's loop with later rows still open, and run records the
        // error. The bill number here is locker and sequence without D.
        std::lock_guard<std::mutex> g(m_day.cardLock);
        TCashInfo cash;
        cash.CashKind = 1;
        cash.SaleDate = date();
        cash.LockerNo = locker;
        cash.LockerSeq = seq;
        cash.Individual = true;
        cash.IdentNo = QStringLiteral("01012345678");
        cash.CashAmt = QString::number(amount);
        cash.VatAmt = QString::number(CardVat(amount));
        if (!CashReceiptApprove(locker, seq, date(), cash))
            throw db::DbError(QStringLiteral("현금영수증 승인 거절: %1 %2").arg(cash.ResultCode, cash.ResultMsg));
        // Taken right after the approval, while the card lock keeps other requests away; an empty
        // id leaves no journal entry to mark.
        const QString journalId = CardGateway::lastJournalId();
        step();
        const Params inputs{{QStringLiteral("ASALE_DATE"), date()},
                            {QStringLiteral("AUPJANG_CODE"), kUpjang},
                            {QStringLiteral("APOS_NO"), kPos},
                            {QStringLiteral("ABILL_NO"), locker + seq},
                            {QStringLiteral("ASALE_YN"), QStringLiteral("Y")},
                            {QStringLiteral("AAGREE_YN"), QStringLiteral("Y")},
                            {QStringLiteral("AINDIVIDUAL_YN"), QStringLiteral("Y")},
                            {QStringLiteral("ACARD_NO"), cash.IdentNo},
                            {QStringLiteral("ATRACK_TWO"), QString()},
                            {QStringLiteral("AAGREE_AMT"), cash.CashAmt},
                            {QStringLiteral("AAGREE_NO"), cash.AgreeNo},
                            {QStringLiteral("AAGREE_DATE"), cash.AgreeDate},
                            {QStringLiteral("ALOCKER_NO"), locker},
                            {QStringLiteral("ALOCKER_SEQ"), seq}};
        // An autonomous procedure: its own transaction, outside any save.
        retrying([&] { callProc(QStringLiteral("PR_DZM000_20"), inputs); });
        if (!journalId.isEmpty())
            CardJournal(AppFolder).markRecordedId(journalId);
        ++m_day.fig.cashReceipts;
    }

    // The whole settlement cancelled ("2") as the fee settlement does it: the marks, the seven
    // cancellation calls of every row in one transaction, the marks removed. Cash teams only:
    // their bills carry no card approval to cancel at the terminal.
    bool cancel(const Team &t)
    {
        namespace col = settlement::col;
        const QList<settlement::VisitKey> visits = visitsOf(t);
        if (visits.isEmpty())
            return false;
        m_db.setCallContext({m_emp, m_ip, kProgram});
        mark(visits, QStringLiteral("1"));
        bool cancelled = false;
        try {
            // Pay numbers come from HA070MS per visit; a visit without a row is left out, and
            // cancelRow then gets an empty pay number for it.
            QHash<QString, QString> payNos;
            retrying([&] {
                payNos.clear();
                db::Query q(m_db);
                q.setSql(QStringLiteral("SELECT LOCKER_NO, PAY_NO FROM HA070MS WHERE SALE_DATE = :D "
                                        "AND LOCKER_NO = :L AND LOCKER_SEQ = :S"));
                for (const settlement::VisitKey &v : visits) {
                    q.bind(QStringLiteral("D"), date()).bind(QStringLiteral("L"), v.lockerNo);
                    q.bind(QStringLiteral("S"), v.lockerSeq);
                    q.open();
                    if (q.next())
                        payNos.insert(v.lockerNo, q.value(1).trimmed());
                    q.close();
                }
            });
            // No paid visit means nothing to cancel: the marks are removed and false is returned,
            // so no second settle is queued.
            if (!payNos.isEmpty()) {
                QElapsedTimer clock;
                clock.start();
                const QString mode = QStringLiteral("2");
                transaction([&] {
                    for (const settlement::VisitKey &v : visits)
                        settlementcalls::cancelRow(
                            [this](const QString &name, const Params &p) { callProc(name, p); },
                            date(), v.lockerNo, v.lockerSeq, payNos.value(v.lockerNo), QString(),
                            mode);
                    step();
                });
                m_day.fig.time(OpCancel, double(clock.nsecsElapsed()) / 1e6);
                ++m_day.fig.cancellations;
                // The settle queued after a cancellation counts the team again, so a cancelled and
                // resettled team is counted once.
                --m_day.fig.teamsSettled;
                cancelled = true;
            }
        } catch (...) {
            try {
                mark(visits, QStringLiteral("2"));
            } catch (const db::DbError &) {
            }
            throw;
        }
        mark(visits, QStringLiteral("2"));
        return cancelled;
    }

    Day &m_day;
    int m_id;
    db::Database m_db;
    QString m_emp;
    QString m_ip;
    QRandomGenerator m_rng;
    // Counted only on workstation 1 of a kill trial.
    int m_steps = 0;
};

// The card client module in the program folder and the terminal stand-in on a free port.
class Terminal
{
public:
    ~Terminal()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    bool start(const QString &folder, QString *why)
    {
        const QString bin = QCoreApplication::applicationDirPath();
        const QString module = QDir(bin).filePath(CardGateway::clientModule());
        const QString copy = QDir(folder).filePath(CardGateway::clientModule());
        // The old copy is removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(copy);
        if (!QFile::copy(module, copy)) {
            *why = QStringLiteral("cannot copy %1 to %2").arg(module, folder);
            return false;
        }
        const QString ini = QDir(folder).filePath(QStringLiteral("kscat.ini"));
        // Written only when missing, so a kscat.ini already in the folder is kept as it is.
        if (!QFile::exists(ini)) {
            QSettings s(ini, QSettings::IniFormat);
            s.setValue(QStringLiteral("Terminal/Approve"), true);
            s.sync();
        }
        m_process.setProgram(QDir(bin).filePath(QStringLiteral("KSCAT")));
        m_process.setArguments({QStringLiteral("--port"), QStringLiteral("0"),
                                QStringLiteral("--config"), ini});
        m_process.start();
        if (!m_process.waitForStarted(10000)) {
            *why = QStringLiteral("the terminal stand-in did not start: %1").arg(m_process.errorString());
            return false;
        }
        QByteArray text;
        while (!text.contains('\n')) {
            if (!m_process.waitForReadyRead(10000)) {
                *why = QStringLiteral("the terminal stand-in did not say its port");
                return false;
            }
            text += m_process.readAllStandardOutput();
        }
        const QList<QByteArray> words = text.trimmed().split(' ');
        if (words.size() != 2 || words[0] != "LISTENING") {
            *why = QStringLiteral("the terminal stand-in said: %1").arg(QString::fromUtf8(text));
            return false;
        }
        qputenv("GOLF_KSCAT_PORT", words[1]);
        return true;
    }

private:
    QProcess m_process;
};

bool prepareDatabase(const SimulateOptions &o, QString *why)
{
    // Opens a connection of its own and creates the database when missing. It refuses a schema
    // newer than this program and upgrades an older one. The demo club is seeded only when ZA010MS
    // has no employees, with its visits on the day before the simulated date, which planDay does
    // not read.
    db::Database database(QStringLiteral("simulate_setup"));
    database.setTarget(
        db::ConnectTarget::parse(o.target, o.user, qEnvironmentVariable("PGPASSWORD")));
    database.setCreateIfMissing(true);
    if (!database.open(why))
        return false;
    try {
        if (server::schemaState(database) == server::SchemaState::Newer) {
            *why = server::schemaVersionMessage(database);
            return false;
        }
        server::upgradeSchema(database);
        const int employees =
            database.scalar(QStringLiteral("SELECT COUNT(*) FROM ZA010MS")).toInt();
        if (employees == 0) {
            // The demo club: codes, members, fees, lockers, courses; its own visits lie on
            // the day before the simulated one.
            const QDate day = QDate::fromString(o.date, QStringLiteral("yyyyMMdd")).addDays(-1);
            server::seedReferenceCodes(database);
            server::seedDemo(database, day);
            server::seedFeeDemo(database, day);
        }
    } catch (const db::DbError &e) {
        *why = e.text();
        return false;
    }
    return true;
}

} // namespace

int runSimulateDay(const QStringList &arguments)
{
    // Parses the simulate-day arguments into SimulateOptions; a usage error returns 2 before
    // anything is touched.
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("simulate-day"));
    for (const char *name : {"db", "user", "date", "teams", "workstations", "folder", "seed",
                             "die-after-ops", "think-ms"})
        parser.addOption({QLatin1String(name), QLatin1String(name), QStringLiteral("VALUE")});
    parser.addOption({QStringLiteral("resume"), QStringLiteral("finish a day a killed run left")});
    parser.addOption({QStringLiteral("no-close"), QStringLiteral("leave the day open")});
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "golf-admin: %s\n", qPrintable(parser.errorText()));
        return 2;
    }
    SimulateOptions o;
    o.target = parser.value(QStringLiteral("db"));
    o.user = parser.value(QStringLiteral("user"));
    o.date = parser.value(QStringLiteral("date"));
    o.folder = parser.value(QStringLiteral("folder"));
    bool ok = true;
    // An unset option keeps its default; a set one that is not a number or is negative clears ok,
    // which fails the whole command below.
    const auto number = [&](const char *name, int fallback) {
        if (!parser.isSet(QLatin1String(name)))
            return fallback;
        bool good = false;
        const int n = parser.value(QLatin1String(name)).toInt(&good);
        ok = ok && good && n >= 0;
        return n;
    };
    o.teams = number("teams", o.teams);
    o.workstations = number("workstations", o.workstations);
    // The seed goes through int, so a value above the int range fails to parse and the command is
    // refused.
    o.seed = quint32(number("seed", int(o.seed)));
    // Zero for both means no kill trial and no pauses.
    o.dieAfterOps = number("die-after-ops", 0);
    o.thinkMs = number("think-ms", 0);
    o.resume = parser.isSet(QStringLiteral("resume"));
    o.close = !parser.isSet(QStringLiteral("no-close"));
    if (!ok || o.target.isEmpty() || o.teams < 1 || o.workstations < 1 ||
        !QDate::fromString(o.date, QStringLiteral("yyyyMMdd")).isValid()) {
        std::fprintf(stderr, "golf-admin: simulate-day needs --db TARGET --date yyyymmdd "
                             "--teams N --workstations W (positive numbers)\n");
        return 2;
    }
    // The default folder is golf-simulate-<date> under the system temp directory.
    if (o.folder.isEmpty())
        o.folder = QDir::temp().filePath(QStringLiteral("golf-simulate-%1").arg(o.date));
    return runSimulateDay(o);
}

// The day check's verdict and its findings, one a line.
static void printDayCheck(QTextStream &s, const QList<server::DayFinding> &findings)
{
    // Prints clean or the number of findings, then one tab-separated line per finding.
    s << "day check: " << (findings.isEmpty() ? QStringLiteral("clean")
                                             : QStringLiteral("%1 finding(s)").arg(findings.size()))
      << "\n";
    for (const server::DayFinding &d : findings)
        s << "  " << server::dayFindingKindName(d.kind) << "\t" << d.key << "\t" << d.description
          << "\n";
}

int runSimulateDay(const SimulateOptions &options)
{
    // Copied so the folder can be made absolute. A fresh run prepares the database; a resumed one
    // goes on to the terminal and the saved plan without it.
    SimulateOptions o = options;
    MessageSeam::script();
    server::registerServer();
    if (!QDir().mkpath(o.folder)) {
        std::fprintf(stderr, "golf-admin: cannot make %s\n", qPrintable(o.folder));
        return 1;
    }
    o.folder = QDir(o.folder).absolutePath();
    // AppFolder, with its trailing slash, is where the card client module and kscat.ini are
    // placed, and it is handed to the card journal calls.
    AppFolder = o.folder + u'/';
    CardTerminalId = QStringLiteral("SIMDAY");
    QString why;
    if (!o.resume && !prepareDatabase(o, &why)) {
        std::fprintf(stderr, "golf-admin: %s\n", qPrintable(why));
        return 1;
    }
    Terminal terminal;
    if (!terminal.start(o.folder, &why)) {
        std::fprintf(stderr, "golf-admin: %s\n", qPrintable(why));
        return 1;
    }

    QList<Team> plan;
    // A resumed run reuses the plan file; a day already closed is reported with a fresh day check
    // and ends with 0 or 3, and no work is done.
    if (o.resume) {
        plan = readPlan(o);
        if (plan.isEmpty()) {
            std::fprintf(stderr, "golf-admin: no plan of %s in %s to resume\n", qPrintable(o.date),
                         qPrintable(o.folder));
            return 2;
        }
        // A day that was finished and closed has nothing left to resume: said, and checked.
        db::Database closed(QStringLiteral("simulate_closed"));
        closed.setTarget(db::ConnectTarget::parse(o.target, o.user, qEnvironmentVariable("PGPASSWORD")));
        if (!closed.open(&why)) {
            std::fprintf(stderr, "golf-admin: %s\n", qPrintable(why));
            return 1;
        }
        try {
            const QString closeYn = closed.scalar(
                QStringLiteral("SELECT CLOSE_YN FROM HC010MS WHERE SALE_DATE = :D"),
                {{QStringLiteral("D"), o.date}});
            if (closeYn.trimmed() == QLatin1String("Y")) {
                const QList<server::DayFinding> findings = server::checkDay(closed, o.date);
                QTextStream &s = out();
                s << "simulated day " << o.date << ": already finished and closed, nothing to "
                  << "resume\n";
                printDayCheck(s, findings);
                return findings.isEmpty() ? 0 : 3;
            }
        } catch (const db::DbError &e) {
            std::fprintf(stderr, "golf-admin: %s\n", qPrintable(e.text()));
            return 1;
        }
    } else {
        db::Database setup(QStringLiteral("simulate_plan"));
        setup.setTarget(db::ConnectTarget::parse(o.target, o.user, qEnvironmentVariable("PGPASSWORD")));
        if (!setup.open(&why)) {
            std::fprintf(stderr, "golf-admin: %s\n", qPrintable(why));
            return 1;
        }
        try {
            // The plan is written before any work starts, so a run killed at any step can be
            // resumed from it.
            plan = planDay(setup, o, &why);
        } catch (const db::DbError &e) {
            why = e.text();
        }
        if (plan.isEmpty() || !writePlan(o, plan)) {
            std::fprintf(stderr, "golf-admin: cannot plan the day: %s\n", qPrintable(why));
            return 1;
        }
    }

    Day day(o, plan);
    std::vector<std::unique_ptr<Workstation>> desks;
    for (int i = 1; i <= o.workstations; ++i)
        desks.push_back(std::make_unique<Workstation>(day, i));
    // Check-ins are queued before the threads start, because a worker that found the queue empty
    // with nothing busy would return at once.
    for (const Team &t : plan)
        day.push({Task::Checkin, t.index});

    QElapsedTimer wall;
    wall.start();
    std::vector<std::thread> threads;
    std::atomic<int> openFailures{0};
    for (auto &d : desks) {
        Workstation *w = d.get();
        // Each thread opens its own connection; one that cannot open is recorded and exits while
        // the others go on.
        threads.emplace_back([w, &day, &openFailures] {
            QString error;
            if (!w->open(&error)) {
                ++openFailures;
                day.fig.error(QStringLiteral("cannot open: ") + error);
                return;
            }
            w->run();
        });
    }
    for (std::thread &t : threads)
        t.join();
    // The work time stops before the closing, so throughput counts only the day's tasks.
    const double workSeconds = double(wall.nsecsElapsed()) / 1e9;

    // The day is closed only when every workstation opened; otherwise a partial day is left open.
    if (o.close && openFailures == 0) {
        // Workstation 1's connection was made on its thread; the closing runs on a thread too.
        std::thread closer([&] { desks.front()->closeDay(); });
        closer.join();
    }
    const double wallSeconds = double(wall.nsecsElapsed()) / 1e9;

    QList<server::DayFinding> findings;
    bool checked = false;
    {
        // The check gets a connection of its own, opened after every workstation is done.
        db::Database check(QStringLiteral("simulate_check"));
        check.setTarget(db::ConnectTarget::parse(o.target, o.user, qEnvironmentVariable("PGPASSWORD")));
        if (check.open(&why)) {
            try {
                findings = server::checkDay(check, o.date);
                checked = true;
            } catch (const db::DbError &e) {
                day.fig.error(QStringLiteral("day check: ") + e.text());
            }
        } else {
            day.fig.error(QStringLiteral("day check: ") + why);
        }
    }

    Figures &f = day.fig;
    QTextStream &s = out();
    s << "simulated day " << o.date << ": " << o.workstations << " workstation(s), "
      << plan.size() << " teams" << (o.resume ? " (resumed)" : "");
    if (o.thinkMs > 0)
        s << ", " << o.thinkMs << " ms between pieces of work on average";
    s << "\n";
    s << "teams checked in " << f.teamsIn << ", settled " << f.teamsSettled << "\n";
    s << "bills " << f.bills << ", tenders " << f.tenders << ", cards " << f.cards
      << " (recovered from the journal " << f.cardsRecovered << "), cash receipts "
      << f.cashReceipts << ", cancellations " << f.cancellations << ", prepaid lines " << f.prepaid << " on " << f.prepaidBills << " prepaid bill(s)"
      << "\n";
    s << "caddies and carts assigned " << f.assigned << ", refused (out with another team) "
      << f.resourceBusy << ", slots left open " << f.unassigned << "\n";
    s << "retries " << f.retries << ", conflicts " << f.conflicts << " (skipped " << f.skipped
      << "), errors " << f.errors << "\n";
    // Throughput is settled teams over the work time, not the wall time that includes the closing.
    s << "wall time " << QString::number(wallSeconds, 'f', 2) << " s, throughput "
      << QString::number(workSeconds > 0 ? f.teamsSettled / workSeconds : 0, 'f', 2)
      << " teams settled/s\n";
    // Ops with no samples, such as the closing under --no-close, are left out.
    for (int op = 0; op < OpCount; ++op) {
        const std::vector<double> &v = f.ms[op];
        if (v.empty())
            continue;
        s << "  " << kOpNames[op] << ": n " << v.size() << ", median "
          << QString::number(percentile(v, 0.5), 'f', 1) << " ms, p99 "
          << QString::number(percentile(v, 0.99), 'f', 1) << " ms\n";
    }
    for (const QString &e : std::as_const(f.errorTexts))
        s << "error: " << e << "\n";
    if (checked)
        printDayCheck(s, findings);
    s.flush();
    // 1 when any error was recorded or the check did not run; otherwise 3 for findings and 0 for a
    // clean day.
    if (f.errors > 0 || !checked)
        return 1;
    return findings.isEmpty() ? 0 : 3;
}
