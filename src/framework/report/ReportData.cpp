/*
 * Turns query results into a table of text cells and converts between numbers and the text of the
 * layouts' display formats. ReportTable::fromQuery copies the column names from the query record,
 * then each remaining row as strings, and the value() lookups return empty text for anything
 * outside the table. The formatters first reduce a format string to a count of decimals, a
 * grouping flag and a blank-zero flag. Whole numbers then go through the money functions, and
 * other numbers go through the C locale. The parsers strip commas and spaces, try an exact whole
 * amount first and fall back to a double.
 */
#include "framework/report/ReportData.h"

#include "core/Money.h"

#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

int ReportTable::columnIndex(const QString &name) const
{
    // A linear scan, so when two columns differ only in case the first one wins.
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString ReportTable::value(int row, int column) const
{
    // A missing column name arrives here as -1 from columnIndex and gives empty text.
    if (row < 0 || row >= rows.size() || column < 0)
        return {};
    const QStringList &cells = rows.at(row);
    // Rows filled by hand may be shorter than columns, and their missing cells read as empty.
    return column < cells.size() ? cells.at(column) : QString();
}

QString ReportTable::value(int row, const QString &column) const
{
    return value(row, columnIndex(column));
}

ReportTable ReportTable::fromQuery(QSqlQuery &query)
{
    ReportTable table;
    // The record is read before next(), so the column names are known even for a query with no
    // rows; rows the caller already consumed are not read back.
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        table.columns << record.fieldName(i);
    while (query.next()) {
        QStringList row;
        row.reserve(table.columns.size());
        for (int i = 0; i < table.columns.size(); ++i) {
            const QVariant v = query.value(i);
            // NULL and an empty string both become empty text and cannot be told apart afterwards.
            row << (v.isNull() ? QString() : v.toString());
        }
        table.rows << row;
    }
    return table;
}

namespace {

struct ReportFormat
{
    int decimals = 0;
    bool grouped = false;
    bool blankZero = false;   // "#,###": nothing printed for 0
};

ReportFormat reportFormat(const QString &format)
{
    ReportFormat f;
    // Every character after the first dot counts as a decimal: in "#,##0.00" the dot is at 5 of 8
    // characters, giving 2.
    const qsizetype dot = format.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        f.decimals = int(format.size() - dot - 1);
    f.grouped = format.contains(QLatin1Char(','));
    const QString integerPart = dot >= 0 ? format.left(dot) : format;
    // "#,###" gives true and "#,##0" gives false; "#.##" gives false because it has decimals.
    f.blankZero = !format.isEmpty() && !integerPart.contains(QLatin1Char('0')) && f.decimals == 0;
    return f;
}

// The layouts' number text: blanks and thousands separators anywhere.
QString withoutSeparators(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    return t;
}

} // namespace

QString formatReportAmount(qint64 amount, const QString &format)
{
    const ReportFormat f = reportFormat(format);
    if (f.blankZero && amount == 0)
        return {};
    QString text = f.grouped ? money::format(amount) : money::plain(amount);
    // The amount is whole, so its decimals are appended as zeros: 1234 with "#,##0.00" gives the
    // grouped text of 1234 followed by ".00".
    if (f.decimals > 0)
        text += QLatin1Char('.') + QString(f.decimals, QLatin1Char('0'));
    return text;
}

QString formatReportNumber(double value, const QString &format)
{
    const ReportFormat f = reportFormat(format);
    const double scale = std::pow(10.0, f.decimals);
    // Rounding to the format's decimals comes first, so the later checks see the printed value:
    // 0.4 with "#,###" rounds to 0 and prints as empty text.
    const double rounded = std::round(value * scale) / scale;
    // The bound keeps llround inside qint64's range of about 9.22e18; larger values and NaN, which
    // fails both comparisons, take the locale path.
    constexpr double kWholeRange = 9.2e18;
    if (f.decimals == 0 && rounded > -kWholeRange && rounded < kWholeRange)
        return formatReportAmount(std::llround(rounded), format);
    if (f.blankZero && rounded == 0)
        return {};
    // The C locale gives '.' as the decimal point and ',' as the group separator whatever the
    // user's locale, which matches what the parsers strip.
    QLocale locale(QLocale::C);
    locale.setNumberOptions(f.grouped ? QLocale::DefaultNumberOptions
                                      : QLocale::NumberOptions(QLocale::OmitGroupSeparator));
    return locale.toString(rounded, 'f', f.decimals);
}

std::optional<qint64> parseReportAmount(const QString &text)
{
    return money::parse(withoutSeparators(text));
}

double parseReportNumber(const QString &text, bool *ok)
{
    bool good = false;
    double v = 0.0;
    if (const std::optional<qint64> amount = parseReportAmount(text)) {
        good = true;
        v = double(*amount);
    } else {
        v = withoutSeparators(text).toDouble(&good);
    }
    if (ok)
        *ok = good;
    return good ? v : 0.0;
}
