/*
 * Reads the report hosts from the [ReportServer] group of the report settings file, afresh on each
 * call, with loopback fallbacks. It also joins a host with a report file name into its address.
 */
#include "standins/reportviewer/ViewerSettings.h"

#include "framework/report/ReportSettings.h"

#include <QSettings>

QString ViewerSettings::read(const QString &key, const QString &fallback)
{
    QSettings ini(ReportSettings::iniPath(), QSettings::IniFormat);
    // Whitespace-only values trim to empty and so take the fallback.
    const QString value = ini.value(QStringLiteral("ReportServer/") + key).toString().trimmed();
    return value.isEmpty() ? fallback : value;
}

QString ViewerSettings::base()
{
    return read(QStringLiteral("Base"), QStringLiteral("http://127.0.0.1:8080"));
}

QString ViewerSettings::salesBase()
{
    return read(QStringLiteral("SalesBase"), QStringLiteral("http://127.0.0.1"));
}

QString ViewerSettings::secondBase()
{
    return read(QStringLiteral("SecondBase"), QStringLiteral("http://127.0.0.1"));
}

QString reportAddress(const QString &base, const QString &fileName)
{
    QString host = base.trimmed();
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host + QStringLiteral("/REPORT/골프관리/") + fileName;
}
