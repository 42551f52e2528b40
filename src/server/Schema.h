#pragma once
#include "core/Db.h"

#include <QStringList>

namespace server {

// The schema is a list of numbered steps that only add (SchemaSteps.h): each one a released
// SQL text that never changes. The database remembers in SCHEMA_VERSION how far it has come.
// The same tables and columns on SQLite and PostgreSQL.
int latestSchemaVersion();
int currentSchemaVersion(db::Database &db);   // 0 for an empty database
// Creates or upgrades the schema to the latest step, each step in a transaction of its own.
// Returns the version reached. Throws db::DbError.
int upgradeSchema(db::Database &db);
// The same, up to and including step `targetVersion` only (a database as an older program
// left it). A database already past it is left as it is.
int upgradeSchema(db::Database &db, int targetVersion);

// Where the database stands against this program, checked at start-up.
enum class SchemaState {
    Current,  // at the latest version
    Older,    // an older version: golf-admin init upgrades it
    Newer,    // made by a newer program: this one must not use it
    Empty,    // no schema (no version recorded)
};
SchemaState schemaState(db::Database &db);
// "" when the database is at the latest version; otherwise the message that refuses the start
// and says what to do (the upgrade command names the database's target). Throws db::DbError.
QString schemaVersionMessage(db::Database &db);

// Every table and view the schema creates (upper case), for checks and tests.
QStringList schemaObjects();

// A column as the schema declares it: type "TEXT", "BIGINT" or "BLOB" (the large-object type
// of the backend); views list their columns with an empty type.
struct SchemaColumn
{
    QString name;
    QString type;
    bool notNull = false;  // NOT NULL: the primary key's columns and the few marked so
};
// The columns of one table or view of schemaObjects(), in order (empty for unknown names).
QList<SchemaColumn> schemaColumns(const QString &object);
bool isSchemaView(const QString &object);

// A key or index of a table as the schema declares it: the primary key PK_<table>, unique
// indexes UX_<table>_<n> and plain indexes IX_<table>_<n>.
struct SchemaIndex
{
    QString name;
    bool unique = false;  // the primary key and the UX_ indexes
    QStringList columns;  // in order
};
// The keys and indexes of one table of schemaObjects() (empty for views and unknown names).
QList<SchemaIndex> schemaIndexes(const QString &table);

// The reference codes of ZX010MS that the program relies on (idempotent).
void seedReferenceCodes(db::Database &db);

} // namespace server
