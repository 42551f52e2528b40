#pragma once
// The club with seed-volume history that the benchmarks measure on SQLite: one file per length,
// <build>/bench/data/startup_history_<days>.db, built the first time it is asked for (which
// takes a while for ten years) and shared by every benchmark. GOLF_BENCH_DAYS sets the length
// (default 3650 days); the history ends the day before `today`.

#include "core/Db.h"
#include "server/DemoData.h"
#include "server/Schema.h"
#include "server/Server.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace benchhistory {

inline int days()
{
    return qEnvironmentVariableIsSet("GOLF_BENCH_DAYS")
               ? qEnvironmentVariableIntValue("GOLF_BENCH_DAYS")
               : 3650;
}

inline bool makeDemo(const QString &path, const QDate &today, QString *error)
{
    server::registerServer();
    db::Database db(QStringLiteral("bench_history_demo"));
    db.setTarget(db::ConnectTarget::parse(path));
    db.setCreateIfMissing(true);
    if (!db.open(error))
        return false;
    try {
        server::upgradeSchema(db);
        server::seedReferenceCodes(db);
        server::seedDemo(db, today);
    } catch (const db::DbError &e) {
        *error = e.text();
        return false;
    }
    db.close();
    return true;
}

// The history file's path, built first when it is not there; empty (and *error) on failure.
inline QString file(const QDate &today, QString *error)
{
    const int length = days();
    const QString benchDir = QCoreApplication::applicationDirPath();
    QDir(benchDir).mkpath(QStringLiteral("data"));
    const QString path = QDir(benchDir).absoluteFilePath(
        QStringLiteral("data/startup_history_%1.db").arg(length));
    if (QFileInfo::exists(path))
        return path;
    const QString building = path + QStringLiteral(".building");
    QFile::remove(building);
    if (!makeDemo(building, today, error))
        return {};
    std::fprintf(stderr, "building %d days of history (once) ...\n", length);
    db::Database db(QStringLiteral("bench_history_volume"));
    db.setTarget(db::ConnectTarget::parse(building));
    if (!db.open(error))
        return {};
    try {
        server::seedVolume(db, length, today, [](int done, int total) {
            if (done % 100 == 0 || done == total)
                std::fprintf(stderr, "\r  %d / %d days", done, total);
        });
    } catch (const db::DbError &e) {
        *error = e.text();
        return {};
    }
    std::fprintf(stderr, "\n");
    db.close();
    QFile::rename(building, path);
    return path;
}

} // namespace benchhistory
