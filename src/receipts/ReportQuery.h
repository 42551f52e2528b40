#pragma once
// Filling a report's rows from a query of the shared data module.

#include "common/SharedQuery.h"
#include "framework/report/ReportData.h"

#include <QString>

// Runs the statement with the parameters whose names it uses and reads every row as text;
// false when the statement fails (the table is then empty).
bool readReportTable(const QString &sql, const common::Params &params, ReportTable &table);
