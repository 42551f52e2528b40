#pragma once
// The fee tables: what the desk's fee determination, the green-fee taxes and the charge
// postings read. The same on SQLite and PostgreSQL; times and dates are text, money is BIGINT
// won, rates are BIGINT per-mille (300 = 30 %).
//
//   HK010MS  fee rules: the green fee of a charge kind for a day kind, round kind, course,
//            tee-time band and validity period, with the codes the visit receives
//   HK020MS  holiday calendar: dates that count as public holidays (or another day kind)
//   HK030MS  charge kinds: which kinds need a member, which only the member's own class may
//            take, and the kind a guest receives when nothing else is asked
//   HK040MS  tax rules per sales item and charge-kind pattern (LIKE pattern: "0%" member
//            kinds, "%" every kind, "40" one kind)

#include "server/Schema.h"

#include <QList>
#include <QStringList>

namespace server {

// The tables step 3 of the schema creates (upper case), their columns, keys and indexes, for
// the schema's checks (Schema.h). A database gets them from server::upgradeSchema. The same
// as schemaObjects(), schemaColumns() and schemaIndexes() give for these tables (the fee
// tables are described like every other table, SchemaTables.h); unknown names give nothing.
QStringList feeSchemaObjects();
QList<SchemaColumn> feeSchemaColumns(const QString &object);
QList<SchemaIndex> feeSchemaIndexes(const QString &object);

} // namespace server
