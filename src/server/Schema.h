#pragma once
#include "Db.h"

#include <QStringList>

namespace server {

// The schema is a list of numbered steps that only add; the database remembers in
// SCHEMA_VERSION how far it has come. The same tables and columns on SQLite and PostgreSQL.
int latestSchemaVersion();
int currentSchemaVersion(db::Database &db);   // 0 for an empty database
// Creates or upgrades the schema to the latest step, each step in a transaction of its own.
// Returns the version reached. Throws db::DbError.
int upgradeSchema(db::Database &db);
// Every table and view the schema creates (upper case), for checks and tests.
QStringList schemaObjects();

// A column as the schema declares it: type "TEXT", "BIGINT" or "BLOB" (the large-object type
// of the backend); views list their columns with an empty type.
struct SchemaColumn
{
    QString name;
    QString type;
};
// The columns of one table or view of schemaObjects(), in order (empty for unknown names).
QList<SchemaColumn> schemaColumns(const QString &object);
bool isSchemaView(const QString &object);

// The reference codes of ZX010MS that the program relies on (idempotent).
void seedReferenceCodes(db::Database &db);

} // namespace server
