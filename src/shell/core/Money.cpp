/*
 * Converts between whole-won amounts held in qint64 and their text forms using integer arithmetic
 * only. Each parser first strips an optional sign with takeSign. It then reads the digits with
 * magnitudeOf into an unsigned magnitude capped at kLimit, and withSign turns that into a qint64.
 * Formatting runs the other way: digitsOf yields the unsigned digits, groupThousands adds the
 * separators, and the sign goes on last.
 */
#include "core/Money.h"

#include <QtNumeric>

#include <limits>

namespace money {

namespace {

// The magnitude of the most negative qint64; the largest magnitude any amount can have.
constexpr quint64 kLimit = quint64(std::numeric_limits<qint64>::max()) + 1;

// The value of a run of ASCII digits, grouped by threes with ',' when `groups` allows it;
// nothing for any other text or a value beyond kLimit.
std::optional<quint64> magnitudeOf(QStringView s, bool groups)
{
    // The magnitude is held unsigned so that kLimit, the size of the qint64 minimum, still fits.
    quint64 value = 0;
    qsizetype run = 0;   // digits since the start or the last separator
    bool grouped = false;
    for (const QChar c : s) {
        if (c == QLatin1Char(',')) {
            // The first group has one to three digits and does not start with 0; every
            // later group has exactly three.
            if (!groups || run == 0 || run > 3 || (grouped && run != 3))
                return std::nullopt;
            // s.front() is the first character of the whole run, so "0,123" is refused when its
            // first separator is reached.
            if (!grouped && s.front() == QLatin1Char('0'))
                return std::nullopt;
            grouped = true;
            run = 0;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const unsigned digit = c.unicode() - u'0';
        // This tests value*10+digit <= kLimit without overflowing. With value 922337203685477580,
        // digit 8 gives exactly kLimit and passes, while digit 9 is refused.
        if (value > (kLimit - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
        ++run;
    }
    // This refuses empty text, a trailing ',' and a short last group, as in "1,23".
    if (run == 0 || (grouped && run != 3))
        return std::nullopt;
    return value;
}

std::optional<qint64> withSign(quint64 magnitude, bool negative)
{
    if (!negative)
        return magnitude < kLimit ? std::optional<qint64>(qint64(magnitude)) : std::nullopt;
    if (magnitude == kLimit)
        return std::numeric_limits<qint64>::min();
    return -qint64(magnitude);
}

// Takes a leading '-' or '+' off `text`; true for '-'.
bool takeSign(QStringView &text)
{
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    if (c != QLatin1Char('-') && c != QLatin1Char('+'))
        return false;
    text = text.mid(1);
    return c == QLatin1Char('-');
}

QString groupThousands(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    out.reserve(n + n / 3);
    for (qsizetype i = 0; i < n; ++i) {
        // A comma goes before each digit that has a multiple of three digits left. For "1234567"
        // (n=7) that is i=1 and i=4, giving "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out.append(QLatin1Char(','));
        out.append(digits.at(i));
    }
    return out;
}

// The digits of |amount|, also for the most negative qint64.
QString digitsOf(qint64 amount)
{
    // Negating (amount+1) avoids overflow: for the qint64 minimum it yields the maximum, and
    // adding 1 gives kLimit.
    const quint64 magnitude = amount < 0 ? quint64(-(amount + 1)) + 1 : quint64(amount);
    return QString::number(magnitude);
}

} // namespace

std::optional<qint64> parse(QStringView text)
{
    QStringView t = text.trimmed();
    const bool negative = takeSign(t);
    const std::optional<quint64> magnitude = magnitudeOf(t, true);
    if (!magnitude)
        return std::nullopt;
    return withSign(*magnitude, negative);
}

std::optional<qint64> parseDigits(QStringView text)
{
    // Unlike parse, this keeps the text untrimmed, so any blank fails in magnitudeOf.
    QStringView t = text;
    const bool negative = takeSign(t);
    const std::optional<quint64> magnitude = magnitudeOf(t, false);
    if (!magnitude)
        return std::nullopt;
    return withSign(*magnitude, negative);
}

std::optional<qint64> parseRounded(QStringView text)
{
    QStringView t = text.trimmed();
    const bool negative = takeSign(t);
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    const QStringView whole = dot < 0 ? t : t.left(dot);
    const QStringView fraction = dot < 0 ? QStringView() : t.mid(dot + 1);
    // This refuses "." and "-.". With ".5" the whole part is empty, so the magnitude starts at 0
    // and rounds up to 1.
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    // A second '.' lands in the fraction and is refused here.
    for (const QChar c : fraction) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    quint64 magnitude = 0;
    if (!whole.isEmpty()) {
        const std::optional<quint64> m = magnitudeOf(whole, true);
        if (!m)
            return std::nullopt;
        magnitude = *m;
    }
    // Only the first fraction digit decides the rounding: "2.49" gives 2 and "2.5" gives 3. The
    // sign is applied afterwards, so "-2.5" gives -3.
    if (!fraction.isEmpty() && fraction.front() >= QLatin1Char('5')) {
        if (magnitude == kLimit)
            return std::nullopt;
        ++magnitude;
    }
    return withSign(magnitude, negative);
}

QString format(qint64 amount)
{
    const QString digits = groupThousands(digitsOf(amount));
    // The sign is added after grouping, so it never sits next to a separator.
    return amount < 0 ? QLatin1Char('-') + digits : digits;
}

QString plain(qint64 amount)
{
    return QString::number(amount);
}

QString format(qint64 amount, QStringView pattern)
{
    QString text = pattern.contains(QLatin1Char(',')) ? format(amount) : plain(amount);
    const qsizetype dot = pattern.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return text;
    qsizetype decimals = 0;
    // Counting stops at the first other character, so "#,##0.00" gives 2 decimals. "0." gives
    // none, and no '.' is appended.
    for (qsizetype i = dot + 1; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c != QLatin1Char('0') && c != QLatin1Char('#'))
            break;
        ++decimals;
    }
    if (decimals > 0)
        text += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return text;
}

std::optional<qint64> add(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (qAddOverflow(a, b, &sum))
        return std::nullopt;
    return sum;
}

} // namespace money
