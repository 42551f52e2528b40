#pragma once
// Numbers that several workstations draw at once: bill numbers, payment sequences of card and
// cash-receipt rows, line sequences of a visit. Every one comes from a counter row
// (NUMBER_COUNTER) raised in one statement inside the caller's transaction, so two callers
// never get the same number: the second waits for the first one's row lock and then sees its
// number. A number drawn in a transaction that is rolled back was never used; the counter goes
// back with it. Each table that stores such a number also has a unique key over it.
//
// A counter never falls behind the numbers already stored (rows written before the counter
// existed, or by hand): the draw is one more than the larger of the counter and that floor.

#include "core/Db.h"

#include <QList>
#include <QString>

#include <utility>

namespace server {

// One more than max(counter `key`, floor). Joins the caller's transaction or runs in one of its
// own. Throws db::DbError.
qint64 drawNumber(db::Database &db, const QString &key, qint64 floor = 0);

// The next value of `column` within the rows of `table` that match `scope` (column = value
// pairs): drawn from the counter "<table>.<column>|<value>|..." with the stored highest value
// as floor. Table and column names are the program's own constants, never user input.
qint64 drawNextIn(db::Database &db, const QString &table, const QString &column,
                  const QList<std::pair<QString, QString>> &scope);

// The next bill number of a business date: payGubun "D" settlement (HA070MS), "P" prepaid
// (HA060MS). The number is entered in the bill-number register HA071MS at once, whose key
// (date, kind, number) refuses a number issued twice.
qint64 nextBillNo(db::Database &db, const QString &saleDate, const QString &payGubun);

} // namespace server
