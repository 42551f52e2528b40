#pragma once
// Test databases. The backend comes from GOLF_TEST_BACKEND ("sqlite", the default, or "pg").
// SQLite: a fresh file in a temporary folder. PostgreSQL: a fresh database on the server named
// by GOLF_PG_HOST / GOLF_PG_PORT / GOLF_PG_USER (set by scripts/test); when the backend is "pg"
// but no server is configured the test program ends with code 77, which CTest counts as skipped.

#include "core/Db.h"

#include <QString>

namespace TestDb {

bool isPostgres();
QString backendName();
// Opens a fresh, empty database on `db`. Fails the test (returns false) with a message when the
// backend cannot be reached.
bool open(db::Database &db, QString *error = nullptr);
// Fresh database with the schema and the reference codes.
bool openWithSchema(db::Database &db, QString *error = nullptr);
// The connection settings of a fresh, empty database (for tests that open a second connection
// to the same database, call targetOf(db) instead).
db::ConnectTarget freshTarget(QString *error = nullptr);
// Connection settings that reach the same database as `db` (for a second connection).
db::ConnectTarget targetOf(const db::Database &db);

} // namespace TestDb
