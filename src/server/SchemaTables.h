#pragma once
// How the schema's tables and views are described (Schema.cpp, FeeSchema.cpp): one entry a
// table, expanded here into the columns and indexes that Schema.h hands out. The descriptions
// create nothing; the database gets its tables from the step texts (SchemaSteps.h), and
// tests/server/tst_schema.cpp holds the two the same.
//
// Columns, separated by blanks, each one token:
//   NAME        TEXT
//   NAME:I      BIGINT
//   NAME:B      the large-object type of the backend (BLOB; BYTEA on PostgreSQL)
//   NAME!       NOT NULL although not part of the primary key (key columns are NOT NULL
//               anyway); after the type: "NAME:I!"
//   NAME{1-9}   NAME1 … NAME9, with the type and mark of the token for each ("IN_HOLE_{1-9}:I")
//   |           the columns after it were added by a later step (ALTER TABLE … ADD COLUMN): the
//               database has them after the audit columns, and so does the description
// Keys and indexes name columns separated by commas; several indexes of a kind are separated
// by semicolons and numbered in that order: "A,B;C" is <kind>_<table>_1 (A,B) and
// <kind>_<table>_2 (C).
//
// Adding a table is one entry in the list of its part; schemaObjects() and the checks follow.

#include "server/Schema.h"

#include <QList>
#include <QString>

#include <span>

namespace server {

struct SchemaTableDef
{
    const char *name;
    const char *columns;
    const char *key = "";      // the primary key PK_<table>, or "" for none
    const char *uniques = "";  // unique indexes UX_<table>_<n>
    const char *indexes = "";  // plain indexes IX_<table>_<n>
    bool audit = true;         // followed by U_EMP_NO, U_IP and U_DATE
};

// A view: its columns in the same notation, types left out (the queries are in the steps).
struct SchemaViewDef
{
    const char *name;
    const char *columns;
};

QList<SchemaColumn> tableColumns(const SchemaTableDef &table);
QList<SchemaIndex> tableIndexes(const SchemaTableDef &table);
QList<SchemaColumn> viewColumns(const SchemaViewDef &view);

// The entry of `name` in `list` (any case), or nullptr.
const SchemaTableDef *findSchemaTable(std::span<const SchemaTableDef> list, const QString &name);
const SchemaViewDef *findSchemaView(std::span<const SchemaViewDef> list, const QString &name);

// The fee tables, described in FeeSchema.cpp.
std::span<const SchemaTableDef> feeSchemaTables();

}  // namespace server
