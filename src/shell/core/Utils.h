#pragma once
#include <QString>
#include <QtGlobal>

// Dates: "YYYYMMDD" in the database, "YYYY-MM-DD" on screen.
QString TodayYmd();
QString DigitsOnly(const QString &text);
QString FormatYmd(const QString &text);
QString UnformatYmd(const QString &text);
bool IsDateText(const QString &text);
bool IsValidYmd(const QString &text);
QString WeekdayName(const QString &ymd);

// Numbers (the integer work is core/Money.h's). TextToInt64 reads leading blanks, an optional
// sign and digits; any other text, blank text and values beyond qint64 read 0.
QString Int64ToText(qint64 value);
qint64 TextToInt64(const QString &text);

// Workstation: first IPv4 address of this computer's host name, empty when it does not resolve.
QString GetLocalIp();
// The same for a given host name (the seam GetLocalIp uses).
QString FirstIpv4Of(const QString &hostName);

// Card-reader text.
QString TrackBody(const QString &text);
QString TrackNumber(const QString &text);
bool TrackCheck(const QString &text, bool flag);
