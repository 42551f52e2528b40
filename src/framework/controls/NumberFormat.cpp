#include "framework/controls/NumberFormat.h"

#include "core/Money.h"

#include <QtMath>

namespace {

// Counts the run of '0' or '#' right after the first '.': "#,##0.00" gives 2, "0.0x0" gives 1, and
// a format with no '.' gives 0.
int decimalsOf(const QString &format)
{
    const int dot = int(format.indexOf(QLatin1Char('.')));
    if (dot < 0)
        return 0;
    int n = 0;
    for (int i = dot + 1; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('0') || c == QLatin1Char('#'))
            ++n;
        else
            break;
    }
    return n;
}

// Figures with decimals only; whole numbers are grouped by money::format.
QString groupThousands(const QString &digits)
{
    QString out;
    // One extra character per three digits is at least the number of commas needed.
    out.reserve(digits.size() + digits.size() / 3);
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes before each position where the count of digits left is a multiple of three:
        // for "1234567", n = 7, so commas go before i = 1 and i = 4, giving "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out.append(QLatin1Char(','));
        out.append(digits.at(i));
    }
    return out;
}

// The screens' number text: blanks around it, thousands separators anywhere.
QString withoutSeparators(const QString &text)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    return t;
}

} // namespace

QString FormatNumber(double value, const QString &format)
{
    const int decimals = decimalsOf(format);
    // Whole-number formats: the rounded value is an amount like any other.
    constexpr double kWholeRange = 9.2e18;
    // Whole formats take the exact amount path while the value lies within about ±9.2e18; qRound64
    // rounds half away from zero, so 2.5 becomes 3. Larger values fall through to the double text
    // path with no decimals.
    if (decimals == 0 && value > -kWholeRange && value < kWholeRange)
        return money::format(qRound64(value), format);

    // Fixed notation with exactly the format's decimals: 1234.567 with 2 decimals gives "1234.57".
    // The sign is removed so that grouping sees only digits.
    QString text = QString::number(value, 'f', decimals);
    bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    QString whole = text;
    QString fraction;
    const int dot = int(text.indexOf(QLatin1Char('.')));
    if (dot >= 0) {
        whole = text.left(dot);
        fraction = text.mid(dot);
    }
    // A negative value that rounds to all zeros, such as -0.004 with 2 decimals ("-0.00"), loses
    // its sign.
    if (negative) {
        // No "-0".
        bool allZero = true;
        for (QChar c : text) {
            if (c.isDigit() && c != QLatin1Char('0'))
                allZero = false;
        }
        negative = !allZero;
    }
    if (format.contains(QLatin1Char(',')))
        whole = groupThousands(whole);
    return (negative ? QStringLiteral("-") : QString()) + whole + fraction;
}

std::optional<qint64> ParseWholeText(const QString &text)
{
    return money::parse(withoutSeparators(text));
}

double ParseNumberText(const QString &text, bool *ok)
{
    bool good = false;
    double v = 0;
    if (const std::optional<qint64> whole = ParseWholeText(text)) {
        good = true;
        v = double(*whole);
    } else {
        const QString t = withoutSeparators(text);
        if (!t.isEmpty())
            v = t.toDouble(&good);
        if (!good)
            v = 0;
    }
    if (ok)
        *ok = good;
    return v;
}

QString FormatNumberText(const QString &text, const QString &format)
{
    if (const std::optional<qint64> whole = ParseWholeText(text))
        return money::format(*whole, format);
    // In a whole-number format, text with decimals is rounded by money::parseRounded rather than
    // through a double, so long amounts keep every digit.
    if (decimalsOf(format) == 0) {
        if (const std::optional<qint64> rounded = money::parseRounded(withoutSeparators(text)))
            return money::format(*rounded, format);
    }
    bool ok = false;
    const double v = ParseNumberText(text, &ok);
    return ok ? FormatNumber(v, format) : text;
}
