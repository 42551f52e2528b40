#pragma once
// golf-admin's fee commands:
//   load-fees  --db TARGET --csv FILE   load fee rules, holidays, charge kinds and tax rules
//                                       from a CSV file (format: src/server/FeeCsv.h)
//   fee-table  --db TARGET [--date YMD] print the fee table in force on a date (default today)
// Each returns the process exit code and writes its report to `out`, failures to `err`.

#include "core/Db.h"

#include <QString>
#include <QTextStream>

namespace feeadmin {

// Lines for golf-admin's usage text.
extern const char *const kUsage;

int loadFees(db::Database &db, const QString &csvPath, QTextStream &out, QTextStream &err);
int printFeeTable(db::Database &db, const QString &ymd, QTextStream &out, QTextStream &err);

} // namespace feeadmin
