// Start-up of the whole program to its main window with the full menu (Tavo_H started with
// the four parameters, the window shown offscreen and closed at once by GOLF_EXIT_AFTER_SHOW),
// as ratios from one run:
//   - on a database with years of seed-volume history against the same club without history
//     (goal <= 1.2x: history must not slow start-up);
//   - against a minimal Qt program that shows one window (goal <= 3x).
//
// The history database is built once and kept in <build>/bench/data (GOLF_BENCH_DAYS days,
// default 3650); building it the first time takes a while.
// The minimal program is startup_minimal_window beside this benchmark when it is built,
// otherwise this benchmark itself started with --minimal-window.

#include "BenchRatio.h"
#include "server/DemoData.h"
#include "server/Schema.h"
#include "server/Server.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

const QDate kToday(2026, 6, 15);   // a fixed club day: the history ends the day before

struct Fixture
{
    QTemporaryDir dir;
    QString program;          // copy of Tavo_H in a folder of its own
    QString emptyDb;          // the demo club without history
    QString historyDb;        // the same club with seed-volume history
    QString minimal;          // the minimal Qt program
    QStringList minimalArgs;
    QString error;

    Fixture()
    {
        const QString benchDir = QCoreApplication::applicationDirPath();
        const QString binDir = qEnvironmentVariable(
            "GOLF_BIN_DIR", QDir(benchDir).absoluteFilePath(QStringLiteral("../bin")));
        const QString source = binDir + QStringLiteral("/Tavo_H");
        if (!QFileInfo::exists(source)) {
            error = "Tavo_H not found in " + binDir + " (build it first)";
            return;
        }
        QDir(dir.path()).mkpath(QStringLiteral("program"));
        program = dir.filePath(QStringLiteral("program/Tavo_H"));
        if (::link(QFile::encodeName(source).constData(), QFile::encodeName(program).constData())
                != 0
            && !QFile::copy(source, program)) {
            error = "cannot copy Tavo_H";
            return;
        }

        const QString minimalExe = benchDir + QStringLiteral("/startup_minimal_window");
        if (QFileInfo::exists(minimalExe)) {
            minimal = minimalExe;
        } else {
            minimal = QCoreApplication::applicationFilePath();
            minimalArgs = {QStringLiteral("--minimal-window")};
        }

        emptyDb = dir.filePath(QStringLiteral("empty.db"));
        if (!makeDemo(emptyDb))
            return;
        const int days = qEnvironmentVariableIsSet("GOLF_BENCH_DAYS")
                             ? qEnvironmentVariableIntValue("GOLF_BENCH_DAYS")
                             : 3650;
        QDir(benchDir).mkpath(QStringLiteral("data"));
        historyDb = QDir(benchDir).absoluteFilePath(
            QStringLiteral("data/startup_history_%1.db").arg(days));
        if (!QFileInfo::exists(historyDb)) {
            const QString building = historyDb + QStringLiteral(".building");
            QFile::remove(building);
            if (!makeDemo(building))
                return;
            std::fprintf(stderr, "building %d days of history (once) ...\n", days);
            db::Database db(QStringLiteral("bench_volume"));
            db.setTarget(db::ConnectTarget::parse(building));
            if (!db.open(&error))
                return;
            try {
                server::seedVolume(db, days, kToday, [](int done, int total) {
                    if (done % 100 == 0 || done == total)
                        std::fprintf(stderr, "\r  %d / %d days", done, total);
                });
            } catch (const db::DbError &e) {
                error = e.text();
                return;
            }
            std::fprintf(stderr, "\n");
            db.close();
            QFile::rename(building, historyDb);
        }
    }

    bool makeDemo(const QString &path)
    {
        server::registerServer();
        db::Database db(QStringLiteral("bench_demo"));
        db.setTarget(db::ConnectTarget::parse(path));
        db.setCreateIfMissing(true);
        if (!db.open(&error))
            return false;
        try {
            server::upgradeSchema(db);
            server::seedReferenceCodes(db);
            server::seedDemo(db, kToday);
        } catch (const db::DbError &e) {
            error = e.text();
            return false;
        }
        db.close();
        return true;
    }

    bool runProgram(const QString &database, QString *failure) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("GOLF_EXIT_AFTER_SHOW"), QStringLiteral("1"));
        env.insert(QStringLiteral("TMPDIR"), dir.path());   // the single-instance lock
        env.insert(QStringLiteral("GOLF_LAUNCHER_SOCKET"), QStringLiteral("golf-bench-nobody"));
        p.setProcessEnvironment(env);
        p.start(program, {database, QStringLiteral("GOLF"), QStringLiteral("1001"),
                          QStringLiteral("홍길동")});
        return finish(p, failure);
    }

    bool runMinimal(QString *failure) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(minimal, minimalArgs);
        return finish(p, failure);
    }

    static bool finish(QProcess &p, QString *failure)
    {
        if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            *failure = QStringLiteral("did not start or did not end");
            return false;
        }
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            *failure = QStringLiteral("ended with code %1").arg(p.exitCode());
            return false;
        }
        return true;
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void runStartup(benchmark::State &state, bool history)
{
    Fixture &f = fixture();
    if (!f.error.isEmpty()) {
        state.SkipWithError(f.error.toLocal8Bit().constData());
        return;
    }
    const QString database = history ? f.historyDb : f.emptyDb;
    QString failure;
    if (!f.runProgram(database, &failure)) {   // warm the file cache once
        state.SkipWithError(failure.toLocal8Bit().constData());
        return;
    }
    for (auto _ : state) {
        if (!f.runProgram(database, &failure)) {
            state.SkipWithError(failure.toLocal8Bit().constData());
            return;
        }
    }
}

void BM_StartupHistory(benchmark::State &state)
{
    runStartup(state, true);
}

void BM_StartupEmpty(benchmark::State &state)
{
    runStartup(state, false);
}

void BM_MinimalQtWindow(benchmark::State &state)
{
    Fixture &f = fixture();
    QString failure;
    if (!f.runMinimal(&failure)) {
        state.SkipWithError(failure.toLocal8Bit().constData());
        return;
    }
    for (auto _ : state) {
        if (!f.runMinimal(&failure)) {
            state.SkipWithError(failure.toLocal8Bit().constData());
            return;
        }
    }
}

BENCHMARK(BM_StartupHistory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_StartupEmpty)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_MinimalQtWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The baseline program: one window shown, then the application ends.
int minimalWindow(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1024, 746);
    window.show();
    QTimer::singleShot(0, &window, [&] {
        window.close();
        app.quit();
    });
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--minimal-window") == 0)
        return minimalWindow(argc, argv);
    QCoreApplication app(argc, argv);
    return benchratio::run(argc, argv,
                           {{"BM_StartupHistory/iterations:10/real_time",
                             "BM_StartupEmpty/iterations:10/real_time", 1.2},
                            {"BM_StartupEmpty/iterations:10/real_time",
                             "BM_MinimalQtWindow/iterations:10/real_time", 3.0}});
}
