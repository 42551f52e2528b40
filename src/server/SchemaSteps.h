#pragma once
// The numbered steps of the schema (Schema.h). Each step is a released SQL text compiled in
// from schema/NN-*.sql; a released text never changes, a later version only adds a step.
//
// The text is the same on SQLite and PostgreSQL except for one placeholder: {BLOB}, the
// large-object type of the backend. Statements end with ";" at the end of a line; function
// bodies in $$ quotes are kept whole; lines that start with "--" are comments. A statement may
// name :NOW, bound to the server's time when the step runs (yyyymmddhhmmss).
//
// Every step after the first can run again on a database that already has it (CREATE ... IF NOT
// EXISTS, DROP ... IF EXISTS); "ALTER TABLE t ADD COLUMN c ..." is skipped when t already has c,
// as SQLite knows no IF NOT EXISTS there.
//
// A change to the schema: a new file schema/NN-what.sql, a new entry at the end of
// schemaSteps(), the description in Schema.cpp (or FeeSchema.cpp) brought up to date, and the
// new step's digest pinned in tests/server/tst_schema.cpp.

#include "core/Db.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace server {

struct SchemaStep
{
    int version;
    const char *file;   // under :/schema/
    bool postgresOnly;  // on SQLite the step runs nothing and only records its number
};

// Every step, in order: version 1, 2, 3, ...
const QList<SchemaStep> &schemaSteps();

// The statements of a step's text as released, in order: comments left out, placeholders kept,
// no closing ";". Throws db::DbError when the text is missing from the program.
QStringList schemaStepStatements(const SchemaStep &step);

// Runs the statements of a step on `db` (for a PostgreSQL-only step on SQLite: none), in the
// caller's transaction. Throws db::DbError.
void applySchemaStep(db::Database &db, const SchemaStep &step);

}  // namespace server
