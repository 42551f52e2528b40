#include "framework/controls/NumberFormat.h"

#include <QtMath>

namespace {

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

QString groupThousands(const QString &digits)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out.append(QLatin1Char(','));
        out.append(digits.at(i));
    }
    return out;
}

} // namespace

QString FormatNumber(double value, const QString &format)
{
    const int decimals = decimalsOf(format);
    const bool thousands = format.contains(QLatin1Char(','));
    QString text;
    if (decimals == 0)
        text = QString::number(qRound64(value));
    else
        text = QString::number(value, 'f', decimals);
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
    if (negative) {
        // No "-0".
        bool allZero = true;
        for (QChar c : text) {
            if (c.isDigit() && c != QLatin1Char('0'))
                allZero = false;
        }
        negative = !allZero;
    }
    if (thousands)
        whole = groupThousands(whole);
    return (negative ? QStringLiteral("-") : QString()) + whole + fraction;
}

double ParseNumberText(const QString &text, bool *ok)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    bool good = false;
    double v = 0;
    if (!t.isEmpty())
        v = t.toDouble(&good);
    if (!good)
        v = 0;
    if (ok)
        *ok = good;
    return v;
}

QString FormatNumberText(const QString &text, const QString &format)
{
    bool ok = false;
    const double v = ParseNumberText(text, &ok);
    return ok ? FormatNumber(v, format) : text;
}
