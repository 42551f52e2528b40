/*
 * Reads and writes single settings of Tavo_H.ini in the application folder, with one QSettings
 * object per call and keys written as "section/key".
 */
#include "common/LocalIni.h"

#include "core/Globals.h"

#include <QSettings>

namespace {

QString localIniPath()
{
    return AppFolder + QStringLiteral("Tavo_H.ini");
}

QString settingKey(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

} // namespace

QString ReadLocalIni(const QString &section, const QString &key, const QString &defaultValue)
{
    const QSettings ini(localIniPath(), QSettings::IniFormat);
    return ini.value(settingKey(section, key), defaultValue).toString();
}

void WriteLocalIni(const QString &section, const QString &key, const QString &value)
{
    QSettings ini(localIniPath(), QSettings::IniFormat);
    ini.setValue(settingKey(section, key), value);
    // Writes the value to the file before returning rather than when the object is destroyed.
    ini.sync();
}
