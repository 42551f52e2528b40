/*
 * Reads the report output settings from an ini file and lets tests point to another file. Each
 * accessor opens a fresh QSettings on iniPath(), so a change to the file or to the override takes
 * effect on the next call. value() looks in the given section first, then in [Report], then uses
 * the fallback.
 */
#include "framework/report/ReportSettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

namespace {
QString &overridePath()
{
    // A function-local static, so one override is shared by every call; empty means the default
    // file.
    static QString path;
    return path;
}

QString executableFolder()
{
    return QCoreApplication::applicationDirPath();
}
} // namespace

QString ReportSettings::iniPath()
{
    if (!overridePath().isEmpty())
        return overridePath();
    // completeBaseName drops only the last suffix: "front.desk.exe" gives "front.desk.ini".
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    return exe.absolutePath() + QLatin1Char('/') + exe.completeBaseName()
           + QStringLiteral(".ini");
}

void ReportSettings::setIniPath(const QString &path)
{
    overridePath() = path;
}

QString ReportSettings::read(const QString &key, const QString &fallback)
{
    QSettings ini(iniPath(), QSettings::IniFormat);
    return ini.value(QStringLiteral("Report/") + key, fallback).toString();
}

QString ReportSettings::value(const QString &section, const QString &key,
                              const QString &fallback)
{
    // An empty section or "Report" itself goes straight to [Report] rather than reading it twice.
    if (!section.isEmpty() && section != QLatin1String("Report")) {
        QSettings ini(iniPath(), QSettings::IniFormat);
        const QVariant v = ini.value(section + QLatin1Char('/') + key);
        // isValid separates a missing key from an empty one, so an empty value in the own section
        // wins over [Report].
        if (v.isValid())
            return v.toString();
    }
    return read(key, fallback);
}

QString ReportSettings::company()
{
    return read(QStringLiteral("Company"));
}

QString ReportSettings::companyEng()
{
    return read(QStringLiteral("CompanyEng"));
}

QString ReportSettings::printerName(const QString &section)
{
    return value(section, QStringLiteral("Printer")).trimmed();
}

bool ReportSettings::pdfOutput(const QString &section)
{
    // Trimmed and compared case-insensitively; any other value, missing included, means printing.
    return value(section, QStringLiteral("Output"))
               .trimmed()
               .compare(QStringLiteral("pdf"), Qt::CaseInsensitive)
           == 0;
}

QString ReportSettings::pdfFolder(const QString &section)
{
    const QString folder = value(section, QStringLiteral("PdfFolder")).trimmed();
    // A value of blanks only also falls back to the print folder.
    return folder.isEmpty() ? executableFolder() + QStringLiteral("/print") : folder;
}
