/*
 * Small shell helpers: date texts checked and converted between the database's eight digits and
 * the screen's dashed form, integer text through core/Money, the workstation's IPv4 address by
 * host-name lookup, and card-reader text sliced around its '*', '+' and '=' marks. Every date
 * check ends in validDate, which applies the Gregorian leap rules to years 1 to 9999.
 */
#include "core/Utils.h"

#include "core/Clock.h"
#include "core/Money.h"

#include <QDate>
#include <QHostInfo>
#include <QHostAddress>

namespace {

bool validDate(int year, int month, int day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int length = lengths[month - 1];
    // Under these rules, 1900 is not a leap year and 2000 is.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && leap)
        length = 29;
    return day <= length;
}

// Eight ASCII digits forming a valid date.
bool validDigits8(const QString &digits)
{
    if (digits.size() != 8)
        return false;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return validDate(digits.left(4).toInt(), digits.mid(4, 2).toInt(), digits.mid(6, 2).toInt());
}

} // namespace

QString TodayYmd()
{
    return Clock::today().toString(QStringLiteral("yyyyMMdd"));
}

QString DigitsOnly(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A '-' is kept only as the first character. Later ones, like the dashes of yyyy-mm-dd,
        // are dropped.
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (i == 0 && c == QLatin1Char('-')))
            out.append(c);
    }
    return out;
}

bool IsDateText(const QString &text)
{
    return validDigits8(DigitsOnly(text));
}

QString FormatYmd(const QString &text)
{
    const QString d = DigitsOnly(text);
    if (!validDigits8(d))
        return text;
    return d.left(4) + QLatin1Char('-') + d.mid(4, 2) + QLatin1Char('-') + d.mid(6, 2);
}

QString UnformatYmd(const QString &text)
{
    if (text.size() != 10 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-'))
        return text;
    const QString d = text.left(4) + text.mid(5, 2) + text.mid(8, 2);
    return validDigits8(d) ? d : text;
}

bool IsValidYmd(const QString &text)
{
    QString t = text;
    // Only spaces are removed, so dashed text fails the length check.
    t.remove(QLatin1Char(' '));
    if (t.size() != 8)
        return false;
    bool okY = false, okM = false, okD = false;
    const int y = t.left(4).toInt(&okY);
    const int m = t.mid(4, 2).toInt(&okM);
    const int d = t.mid(6, 2).toInt(&okD);
    if (!okY || !okM || !okD)
        return false;
    return validDate(y, m, d);
}

QString WeekdayName(const QString &ymd)
{
    static const char *names[] = {"일요일", "월요일", "화요일", "수요일", "목요일", "금요일", "토요일"};
    if (ymd.size() != 8 || !IsDateText(ymd))
        return {};
    const QDate date(ymd.left(4).toInt(), ymd.mid(4, 2).toInt(), ymd.mid(6, 2).toInt());
    // QDate numbers Monday 1 to Sunday 7, so % 7 maps Sunday to index 0 of the table.
    return QString::fromUtf8(names[date.dayOfWeek() % 7]);
}

QString Int64ToText(qint64 value)
{
    return money::plain(value);
}

qint64 TextToInt64(const QString &text)
{
    // Leading blanks, then only an optional sign and digits: no trailing blanks, no
    // separators. Anything else, and a value beyond qint64, reads 0.
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char(' '))
        ++start;
    return money::parseDigits(QStringView(text).mid(start)).value_or(0);
}

QString FirstIpv4Of(const QString &hostName)
{
    if (hostName.isEmpty())
        return {};
    const QHostInfo info = QHostInfo::fromName(hostName);
    for (const QHostAddress &a : info.addresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol) {
            const quint32 v = a.toIPv4Address();
            return QStringLiteral("%1.%2.%3.%4")
                .arg((v >> 24) & 0xff).arg((v >> 16) & 0xff).arg((v >> 8) & 0xff).arg(v & 0xff);
        }
    }
    return {};
}

QString GetLocalIp()
{
    // The host name is cut to 255 characters before the lookup.
    return FirstIpv4Of(QHostInfo::localHostName().left(255));
}

QString TrackBody(const QString &text)
{
    const int star = text.indexOf(QLatin1Char('*'));
    // Without a '*', the body starts at the beginning. It ends before the first '+' after that
    // point. For example, "x*1234+9" gives "1234".
    const int from = star < 0 ? 0 : star + 1;
    const int plus = text.indexOf(QLatin1Char('+'), from);
    return plus < 0 ? text.mid(from) : text.mid(from, plus - from);
}

QString TrackNumber(const QString &text)
{
    const int eq = text.indexOf(QLatin1Char('='));
    return eq < 0 ? text : text.left(eq);
}

bool TrackCheck(const QString &text, bool flag)
{
    const int eq = text.indexOf(QLatin1Char('='));
    if (flag)
        return eq < 0;
    // Without an '=', the whole text counts as what follows. For example, "123=4567" leaves 4
    // characters, which gives true.
    const int after = eq < 0 ? text.size() : text.size() - eq - 1;
    return after < 5;
}
