#include "TestDb.h"

#include "Schema.h"
#include "Server.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdlib>

namespace TestDb {

bool isPostgres()
{
    return qEnvironmentVariable("GOLF_TEST_BACKEND") == QLatin1String("pg");
}

QString backendName()
{
    return isPostgres() ? QStringLiteral("pg") : QStringLiteral("sqlite");
}

namespace {

QTemporaryDir &tempDir()
{
    static QTemporaryDir dir;
    return dir;
}

db::ConnectSpec pgServer(const QString &database)
{
    db::ConnectSpec spec;
    spec.backend = db::Backend::PostgreSQL;
    spec.host = qEnvironmentVariable("GOLF_PG_HOST", QStringLiteral("127.0.0.1"));
    spec.port = qEnvironmentVariableIntValue("GOLF_PG_PORT");
    spec.userName = qEnvironmentVariable("GOLF_PG_USER", QStringLiteral("postgres"));
    spec.password = qEnvironmentVariable("GOLF_PG_PASSWORD");
    spec.database = database;
    return spec;
}

} // namespace

db::ConnectSpec freshSpec(QString *error)
{
    if (!isPostgres()) {
        db::ConnectSpec spec;
        spec.backend = db::Backend::SQLite;
        spec.database = tempDir().filePath(QUuid::createUuid().toString(QUuid::Id128) + ".db");
        return spec;
    }
    if (qEnvironmentVariableIntValue("GOLF_PG_PORT") == 0)
        std::exit(77);  // no server for this run: CTest reports the test as skipped
    const QString name = QStringLiteral("golf_test_%1")
                             .arg(QUuid::createUuid().toString(QUuid::Id128).left(16));
    db::Database admin(QStringLiteral("testdb_admin"));
    admin.setSpec(pgServer(QStringLiteral("postgres")));
    QString err;
    if (!admin.open(&err)) {
        if (error)
            *error = err;
        return {};
    }
    admin.exec(QStringLiteral("CREATE DATABASE ") + name);  // generated name, no user input
    admin.close();
    return pgServer(name);
}

bool open(db::Database &db, QString *error)
{
    QString err;
    const db::ConnectSpec spec = freshSpec(&err);
    if (spec.database.isEmpty()) {
        if (error)
            *error = err;
        return false;
    }
    db.setSpec(spec);
    db.setCreateIfMissing(spec.backend == db::Backend::SQLite);
    const bool ok = db.open(&err);
    db.setCreateIfMissing(false);
    if (!ok && error)
        *error = err;
    return ok;
}

bool openWithSchema(db::Database &db, QString *error)
{
    server::registerServer();
    if (!open(db, error))
        return false;
    try {
        server::upgradeSchema(db);
        server::seedReferenceCodes(db);
    } catch (const db::DbError &e) {
        if (error)
            *error = e.text();
        return false;
    }
    return true;
}

db::ConnectSpec specOf(const db::Database &db)
{
    return db.spec();
}

} // namespace TestDb
