#include "framework/report/ReportData.h"

#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

int ReportTable::columnIndex(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString ReportTable::value(int row, int column) const
{
    if (row < 0 || row >= rows.size() || column < 0)
        return {};
    const QStringList &cells = rows.at(row);
    return column < cells.size() ? cells.at(column) : QString();
}

QString ReportTable::value(int row, const QString &column) const
{
    return value(row, columnIndex(column));
}

ReportTable ReportTable::fromQuery(QSqlQuery &query)
{
    ReportTable table;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        table.columns << record.fieldName(i);
    while (query.next()) {
        QStringList row;
        row.reserve(table.columns.size());
        for (int i = 0; i < table.columns.size(); ++i) {
            const QVariant v = query.value(i);
            row << (v.isNull() ? QString() : v.toString());
        }
        table.rows << row;
    }
    return table;
}

QString formatReportNumber(double value, const QString &format)
{
    int decimals = 0;
    const int dot = format.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        decimals = int(format.size()) - dot - 1;
    const bool grouped = format.contains(QLatin1Char(','));
    const QString integerPart = dot >= 0 ? format.left(dot) : format;
    const bool blankZero = !format.isEmpty() && !integerPart.contains(QLatin1Char('0'))
                           && decimals == 0;
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    if (blankZero && rounded == 0)
        return {};
    QLocale locale(QLocale::C);
    locale.setNumberOptions(grouped ? QLocale::DefaultNumberOptions
                                    : QLocale::NumberOptions(QLocale::OmitGroupSeparator));
    if (decimals == 0)
        return locale.toString(qint64(std::llround(rounded)));
    return locale.toString(rounded, 'f', decimals);
}

double parseReportNumber(const QString &text, bool *ok)
{
    QString t = text;
    t.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    bool good = false;
    const double v = t.toDouble(&good);
    if (ok)
        *ok = good;
    return good ? v : 0.0;
}
