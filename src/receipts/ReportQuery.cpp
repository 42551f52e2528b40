/*
 * Copies a query's whole result into a ReportTable as text, taking the column names from the first
 * row fetched.
 */
#include "receipts/ReportQuery.h"

bool readReportTable(const QString &sql, const common::Params &params, ReportTable &table)
{
    table = ReportTable();
    bool first = true;
    const bool ok = common::forEachRow(sql, params, [&](db::Query &q) {
        if (first) {
            table.columns = q.fieldNames();
            first = false;
        }
        QStringList row;
        row.reserve(q.fieldCount());
        for (int i = 0; i < q.fieldCount(); ++i)
            row << q.value(i);
        table.rows.append(row);
        return true;
    });
    // A failed run drops any rows already read.
    if (!ok)
        table = ReportTable();
    return ok;
}
