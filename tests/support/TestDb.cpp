/*
 * Makes fresh test databases on the backend that GOLF_TEST_BACKEND picks. For SQLite this is a
 * uniquely named file in one temporary folder kept for the whole run; for PostgreSQL it is a new
 * database created through an admin connection to the server's "postgres" database. open connects
 * a Database to it, and openWithSchema also adds the schema and the reference codes. Failures come
 * back as false plus an error text.
 */
#include "support/TestDb.h"

#include "server/Schema.h"
#include "server/Server.h"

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
    // Static, so every SQLite file of the run shares one folder, which is removed when the program
    // ends.
    static QTemporaryDir dir;
    return dir;
}

db::ConnectTarget pgServer(const QString &database)
{
    db::ConnectTarget dbTarget;
    dbTarget.backend = db::Backend::PostgreSQL;
    dbTarget.host = qEnvironmentVariable("GOLF_PG_HOST", QStringLiteral("127.0.0.1"));
    // An unset variable gives 0, which freshTarget takes to mean no server.
    dbTarget.port = qEnvironmentVariableIntValue("GOLF_PG_PORT");
    dbTarget.userName = qEnvironmentVariable("GOLF_PG_USER", QStringLiteral("postgres"));
    dbTarget.password = qEnvironmentVariable("GOLF_PG_PASSWORD");
    dbTarget.database = database;
    return dbTarget;
}

} // namespace

db::ConnectTarget freshTarget(QString *error)
{
    if (!isPostgres()) {
        db::ConnectTarget dbTarget;
        dbTarget.backend = db::Backend::SQLite;
        dbTarget.database = tempDir().filePath(QUuid::createUuid().toString(QUuid::Id128) + ".db");
        return dbTarget;
    }
    if (qEnvironmentVariableIntValue("GOLF_PG_PORT") == 0)
        std::exit(77);  // no server for this run: CTest reports the test as skipped
    const QString name = QStringLiteral("golf_test_%1")
                             .arg(QUuid::createUuid().toString(QUuid::Id128).left(16));
    db::Database admin(QStringLiteral("testdb_admin"));
    admin.setTarget(pgServer(QStringLiteral("postgres")));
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
    // The procedures and the SQLite server functions, as the program registers them at start.
    server::registerServer();
    QString err;
    const db::ConnectTarget dbTarget = freshTarget(&err);
    // An empty database name is how freshTarget reports a failed admin connection.
    if (dbTarget.database.isEmpty()) {
        if (error)
            *error = err;
        return false;
    }
    db.setTarget(dbTarget);
    // Only SQLite may create the file on open, since the PostgreSQL database already exists. The
    // flag is reset after opening so that a later open on the same object creates nothing.
    db.setCreateIfMissing(dbTarget.backend == db::Backend::SQLite);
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

db::ConnectTarget targetOf(const db::Database &db)
{
    return db.dbTarget();
}

} // namespace TestDb
