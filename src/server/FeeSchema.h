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

#include "Db.h"
#include "Schema.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace server {

// The schema steps of the fee tables, in order; each one only adds and may run again on a
// database that already has its tables (it then adds nothing). The schema's list of steps
// runs them as its own numbered steps.
QList<std::function<void(db::Database &)>> feeSchemaSteps();

// The tables the fee steps create (upper case) and their columns, for the schema's checks.
QStringList feeSchemaObjects();
QList<SchemaColumn> feeSchemaColumns(const QString &object);

// Applies the fee steps when the database lacks the fee tables (tools and tests on a database
// whose schema does not run them yet). Each step in a transaction of its own.
void ensureFeeSchema(db::Database &db);

} // namespace server
