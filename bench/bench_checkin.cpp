// The check-in screen's save of a four-player team through the server procedures, against the
// same rows written by bare INSERT statements, in one run (goal <= 3x):
//   <backend>SaveTeam     one transaction: four PR_HAI010_01 "2" (a new visit per player, each
//                         on a locker of its own, paying for itself; the visit's green fee is
//                         posted by the procedure), then PR_HAI010_03 (2 carts, 0% discount),
//                         committed.
//   <backend>InsertTeam   one transaction: the rows the save leaves behind (four HA010MS visits,
//                         their HA020MS green-fee and cart rows, the HA016MS team record) as
//                         plain INSERTs with values worked out beforehand, committed. The values
//                         are those of a team saved through the procedures while the fixture is
//                         made, with the date, tee time and lockers of each round put in.
// Every round takes a tee time and four lockers nobody used on that date, so that every save
// really inserts; the keys are picked before the timed loop (a new day's keys are read with the
// timer paused when the picked ones run out).
//
// SQLite: a copy of the club with seed-volume history kept in <build>/bench/data (the same file
// bench_startup builds; GOLF_BENCH_DAYS days, default 3650, built once, which takes a while).
// PostgreSQL, when GOLF_PG_PORT is set: a fresh test database with the demo club, no history.

#include "BenchHistory.h"
#include "BenchRatio.h"
#include "core/Db.h"
#include "core/Procedures.h"
#include "server/DemoData.h"
#include "server/Schema.h"
#include "server/Server.h"
#include "support/TestDb.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

const QDate kToday(2026, 6, 15);   // the demo club's day: the history ends the day before
const QString kEmp = QStringLiteral("1001");
const QString kIp = QStringLiteral("10.0.0.7");
constexpr int kPlayers = 4;

struct Team
{
    QString saleDate, course, time;
    QStringList lockers;
};

// Rows of one table as a saved team left them.
struct TableRows
{
    QString table;
    QStringList columns;
    QList<QStringList> rows;
    QString insertSql;
};

QString ymd(const QDate &d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

struct Fixture
{
    db::Database db;
    QTemporaryDir dir;
    bool ready = false;
    QString error;

    QList<Team> teams;     // keys not used yet, in order
    int nextTeam = 0;
    QDate keyDay = kToday; // the day the next keys are read from
    QList<TableRows> saved;
    Team savedTeam;

    Fixture(bool pg, const QString &name) : db(name)
    {
        if (pg && qEnvironmentVariableIntValue("GOLF_PG_PORT") == 0)
            return;
        qputenv("GOLF_TEST_BACKEND", pg ? "pg" : "sqlite");
        try {
            if (pg) {
                if (!TestDb::openWithSchema(db, &error))
                    return;
                server::seedDemo(db, kToday);
            } else {
                const QString source = benchhistory::file(kToday, &error);
                if (source.isEmpty())
                    return;
                const QString copy = dir.filePath(QStringLiteral("club.db"));
                std::fprintf(stderr, "copying %s ...\n", qPrintable(source));
                if (!QFile::copy(source, copy)) {
                    error = QStringLiteral("cannot copy ") + source;
                    return;
                }
                // The copy's write-back must not land in the timed commits.
                ::sync();
                server::registerServer();
                db.setTarget(db::ConnectTarget::parse(copy));
                if (!db.open(&error))
                    return;
                // The file may be older than the tables added since.
                server::upgradeSchema(db);
            }
            db.setCallContext({kEmp, kIp, QStringLiteral("HAI010")});
            refill();
            // One team saved through the procedures gives the rows the bare inserts write.
            savedTeam = take();
            saveTeam(savedTeam);
            for (const char *table : {"HA010MS", "HA020MS", "HA016MS"})
                saved.append(readRows(QLatin1String(table), savedTeam));
            // The bare inserts must leave as many rows as the save.
            const Team check = take();
            insertTeam(check);
            for (const TableRows &t : saved) {
                if (readRows(t.table, check).rows.size() != t.rows.size()) {
                    error = QStringLiteral("the bare inserts differ from the save in ") + t.table;
                    return;
                }
            }
            for (const TableRows &t : saved) {
                std::fprintf(stderr, "%s: %lld row(s) per team\n", qPrintable(t.table),
                             qint64(t.rows.size()));
            }
        } catch (const db::DbError &e) {
            error = e.text();
            return;
        }
        ready = true;
    }

    // Reads the keys of the next day: lockers without any visit on it, four to a team, and
    // tee times nobody played at.
    void refill()
    {
        for (int tries = 0; tries < 30 && nextTeam >= teams.size(); ++tries) {
            const QString day = ymd(keyDay);
            keyDay = keyDay.addDays(1);
            QStringList free;
            db::Query q(db);
            q.setSql(QStringLiteral("SELECT LOCKER_NO FROM HA200MS WHERE LOCKER_NO NOT IN "
                                    "(SELECT LOCKER_NO FROM HA010MS WHERE SALE_DATE = :D) "
                                    "ORDER BY LOCKER_NO"));
            q.bind("D", day);
            q.open();
            while (q.next())
                free << q.value(0);
            q.close();
            QSet<QString> used;
            q.setSql(QStringLiteral("SELECT DISTINCT COME_COURSE, COME_TIME FROM HA010MS "
                                    "WHERE SALE_DATE = :D"));
            q.bind("D", day);
            q.open();
            while (q.next())
                used.insert(q.value(0) + u'|' + q.value(1));
            q.close();
            int minute = 5 * 60;
            for (int i = 0; i + kPlayers <= free.size(); i += kPlayers) {
                Team t;
                t.saleDate = day;
                t.course = (i / kPlayers) % 2 ? QStringLiteral("OC") : QStringLiteral("IC");
                do {
                    t.time = QStringLiteral("%1%2")
                                 .arg(minute / 60, 2, 10, QLatin1Char('0'))
                                 .arg(minute % 60, 2, 10, QLatin1Char('0'));
                    ++minute;
                } while (used.contains(t.course + u'|' + t.time) && minute < 24 * 60);
                t.lockers = free.mid(i, kPlayers);
                teams.append(t);
            }
        }
    }

    Team take()
    {
        if (nextTeam >= teams.size())
            refill();
        if (nextTeam >= teams.size())
            throw db::DbError(QStringLiteral("no free lockers left"));
        return teams.at(nextTeam++);
    }
    bool hasKey() const { return nextTeam < teams.size(); }

    // --- The save through the procedures

    std::unique_ptr<db::StoredProc> visitProc, cartProc;

    void saveTeam(const Team &t)
    {
        if (!visitProc) {
            visitProc = std::make_unique<db::StoredProc>(db);
            visitProc->setName(QStringLiteral("PR_HAI010_01"));
            cartProc = std::make_unique<db::StoredProc>(db);
            cartProc->setName(QStringLiteral("PR_HAI010_03"));
        }
        db::StoredProc &v = *visitProc;
        db::Transaction tx(db);
        for (int p = 0; p < kPlayers; ++p) {
            const QString &locker = t.lockers.at(p);
            v.setParam("ASALE_DATE", t.saleDate);
            v.setParam("ACOME_COURSE", t.course);
            v.setParam("ACOME_TIME", t.time);
            v.setParam("ARSV_NO", QString());
            v.setParam("AVIP_YN", QStringLiteral("N"));
            v.setParam("ARSV_GUBUN", QStringLiteral("10"));
            v.setParam("ACOME_NAME", QStringLiteral("내장객%1").arg(p + 1));
            v.setParam("AMEMBER_NO", QString());
            v.setParam("AEVENT_NO", QString());
            v.setParam("ALOCKER_NO", locker);
            v.setParam("AJIBUL_LOCKER_NO", locker);
            v.setParam("ACHARGE_GUBUN", QStringLiteral("99"));
            v.setParam("ARATE_GUBUN", QString());
            v.setParam("AROUND_GUBUN", QStringLiteral("A2"));
            v.setParam("ADOME_GUBUN", QStringLiteral("1"));
            v.setParam("ASEX_GUBUN", QStringLiteral("1"));
            v.setParam("ACHECKIN_TIME", QString());
            v.setParam("ACHECKOUT_TIME", QString());
            v.setParam("APAY_YN", QStringLiteral("N"));
            v.setParam("ACOME_SEQ", p + 1);
            v.setParam("ALOCKER_SEQ", QString());
            v.setParam("AJIBUL_LOCKER_SEQ", QString());
            v.setParam("AGUEST_TYPE", QStringLiteral("100"));
            v.setParam("ABUSINESS_GUBUN", QStringLiteral("02"));
            v.setParam("ADETAIL_GUBUN", QStringLiteral("01"));
            v.setParam("AOLD_LOCKER_NO", QString());
            v.setParam("AOLD_LOCKER_SEQ", QString());
            v.setParam("AU_EMP_NO", kEmp);
            v.setParam("AU_IP", kIp);
            v.setParam("AEDITSTATUS", QStringLiteral("2"));
            v.exec();
            if (!v.errorText().isEmpty())
                throw db::DbError(v.errorText());
        }
        db::StoredProc &c = *cartProc;
        c.setParam("ASALE_DATE", t.saleDate);
        c.setParam("ACOME_COURSE", t.course);
        c.setParam("ACOME_TIME", t.time);
        c.setParam("ACART_CNT", QStringLiteral("2"));
        c.setParam("ACART_DC", QStringLiteral("0"));
        c.setParam("AU_EMP_NO", kEmp);
        c.setParam("AU_IP", kIp);
        c.exec();
        if (!c.errorText().isEmpty())
            throw db::DbError(c.errorText());
        tx.commit();
    }

    // --- The same rows by bare inserts

    TableRows readRows(const QString &table, const Team &t)
    {
        TableRows out;
        out.table = table;
        db::Query q(db);
        q.setSql(QStringLiteral("SELECT * FROM %1 WHERE SALE_DATE = :D AND COME_COURSE = :C "
                                "AND COME_TIME = :T")
                     .arg(table));
        q.bind("D", t.saleDate).bind("C", t.course).bind("T", t.time);
        q.open();
        out.columns = q.fieldNames();
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < out.columns.size(); ++i)
                row << q.value(i);
            out.rows.append(row);
        }
        q.close();
        QStringList names;
        for (const QString &c : out.columns)
            names << u':' + c.toUpper();
        out.insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, out.columns.join(QStringLiteral(", ")),
                                 names.join(QStringLiteral(", ")));
        return out;
    }

    // The saved team's rows with the keys of `t`, worked out before the timer runs.
    struct Prepared
    {
        QList<QPair<int, QHash<QString, QString>>> rows;   // table index, values
    };

    Prepared prepare(const Team &t) const
    {
        QHash<QString, QString> lockerMap;
        for (int p = 0; p < kPlayers; ++p)
            lockerMap.insert(savedTeam.lockers.at(p), t.lockers.at(p));
        Prepared out;
        for (int ti = 0; ti < saved.size(); ++ti) {
            const TableRows &table = saved.at(ti);
            for (const QStringList &row : table.rows) {
                QHash<QString, QString> values;
                for (int c = 0; c < table.columns.size(); ++c) {
                    const QString col = table.columns.at(c).toUpper();
                    QString value = row.at(c);
                    if (col == QLatin1String("SALE_DATE"))
                        value = t.saleDate;
                    else if (col == QLatin1String("COME_COURSE"))
                        value = t.course;
                    else if (col == QLatin1String("COME_TIME"))
                        value = t.time;
                    else if (col == QLatin1String("LOCKER_NO")
                             || col == QLatin1String("JIBUL_LOCKER_NO"))
                        value = lockerMap.value(value, value);
                    values.insert(col, value);
                }
                out.rows.append({ti, values});
            }
        }
        return out;
    }

    std::vector<std::unique_ptr<db::Query>> inserts;

    void insertPrepared(const Prepared &p)
    {
        if (inserts.empty()) {
            for (int i = 0; i < saved.size(); ++i)
                inserts.push_back(std::make_unique<db::Query>(db));
        }
        db::Transaction tx(db);
        for (const auto &[ti, values] : p.rows) {
            db::Query &q = *inserts[ti];
            q.setSql(saved.at(ti).insertSql);
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                q.bind(it.key(), it.value());
            q.exec();
        }
        tx.commit();
    }

    void insertTeam(const Team &t) { insertPrepared(prepare(t)); }
};

Fixture &fixture(bool pg)
{
    if (pg) {
        static Fixture postgres(true, QStringLiteral("bench_checkin_pg"));
        return postgres;
    }
    static Fixture sqlite(false, QStringLiteral("bench_checkin_sqlite"));
    return sqlite;
}

bool ready(benchmark::State &state, Fixture &f, bool pg)
{
    if (f.ready)
        return true;
    const QString why = f.error.isEmpty() && pg ? QStringLiteral("no PostgreSQL server (set "
                                                                 "GOLF_PG_PORT)")
                                                : QStringLiteral("no database: ") + f.error;
    state.SkipWithError(why.toStdString().c_str());
    return false;
}

void saveTeam(benchmark::State &state, bool pg)
{
    Fixture &f = fixture(pg);
    if (!ready(state, f, pg))
        return;
    try {
        for (auto _ : state) {
            if (!f.hasKey()) {
                state.PauseTiming();
                f.refill();
                state.ResumeTiming();
            }
            f.saveTeam(f.take());
        }
    } catch (const db::DbError &e) {
        state.SkipWithError(e.text().toStdString().c_str());
    }
}

void insertTeam(benchmark::State &state, bool pg)
{
    Fixture &f = fixture(pg);
    if (!ready(state, f, pg))
        return;
    try {
        // The values of every team still picked are worked out before the loop, and again with
        // the timer paused when a new day's keys are read.
        QList<Fixture::Prepared> batch;
        qsizetype next = 0;
        auto prepareAll = [&] {
            if (!f.hasKey())
                f.refill();
            batch.clear();
            next = 0;
            while (f.hasKey())
                batch.append(f.prepare(f.take()));
        };
        prepareAll();
        for (auto _ : state) {
            if (next >= batch.size()) {
                state.PauseTiming();
                prepareAll();
                state.ResumeTiming();
            }
            f.insertPrepared(batch.at(next++));
        }
    } catch (const db::DbError &e) {
        state.SkipWithError(e.text().toStdString().c_str());
    }
}

void sqliteSaveTeam(benchmark::State &s) { saveTeam(s, false); }
void sqliteInsertTeam(benchmark::State &s) { insertTeam(s, false); }
void pgSaveTeam(benchmark::State &s) { saveTeam(s, true); }
void pgInsertTeam(benchmark::State &s) { insertTeam(s, true); }

} // namespace

BENCHMARK(sqliteSaveTeam)->Unit(benchmark::kMillisecond);
BENCHMARK(sqliteInsertTeam)->Unit(benchmark::kMillisecond);
BENCHMARK(pgSaveTeam)->Unit(benchmark::kMillisecond);
BENCHMARK(pgInsertTeam)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return benchratio::run(argc, argv,
                           {{"sqliteSaveTeam", "sqliteInsertTeam", 3.0},
                            {"pgSaveTeam", "pgInsertTeam", 3.0}});
}
