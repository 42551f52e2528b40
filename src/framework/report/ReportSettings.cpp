#include "ReportSettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

namespace {
QString &overridePath()
{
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

QString ReportSettings::company()
{
    return read(QStringLiteral("Company"));
}

QString ReportSettings::companyEng()
{
    return read(QStringLiteral("CompanyEng"));
}

QString ReportSettings::printerName()
{
    return read(QStringLiteral("Printer")).trimmed();
}

bool ReportSettings::pdfOutput()
{
    return read(QStringLiteral("Output")).trimmed().compare(QStringLiteral("pdf"),
                                                             Qt::CaseInsensitive)
           == 0;
}

QString ReportSettings::pdfFolder()
{
    const QString folder = read(QStringLiteral("PdfFolder")).trimmed();
    return folder.isEmpty() ? executableFolder() + QStringLiteral("/print") : folder;
}
