#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QSqlQuery;

// The rows a report prints: column names and rows of text, as every database value crosses
// as text. Filled by the caller from its query (fromQuery) or by hand.
struct ReportTable
{
    QStringList columns;
    QList<QStringList> rows;

    int rowCount() const { return int(rows.size()); }
    // Index of a column by name (case-insensitive), -1 when missing.
    int columnIndex(const QString &name) const;
    // The cell text; empty for a row or column that does not exist.
    QString value(int row, int column) const;
    QString value(int row, const QString &column) const;

    // Reads every remaining row of an executed query, each value as text (NULL -> empty).
    static ReportTable fromQuery(QSqlQuery &query);
};

// A callback that yields rows one by one: it fills `row` and returns true, or returns false
// when there are no more rows.
using ReportRowSource = std::function<bool(QStringList &row)>;

// Formats a number the way the layouts' display formats do:
//   "#,##0"  thousands separators, 0 printed as "0";
//   "#,###"  thousands separators, 0 printed as empty text;
//   "0" / "#" no separators; a part ".00" adds that many decimals.
// An empty format gives the number without separators. Whole numbers are printed through
// core/Money.h; formatReportAmount does so exactly for an amount.
QString formatReportNumber(double value, const QString &format);
QString formatReportAmount(qint64 amount, const QString &format);

// Reads a printed number back: blanks and thousands separators are ignored;
// text that is not a number counts as 0 (ok false).
double parseReportNumber(const QString &text, bool *ok = nullptr);
// The same text when it holds a whole number, exactly; nothing otherwise.
std::optional<qint64> parseReportAmount(const QString &text);
