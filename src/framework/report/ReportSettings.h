#pragma once
#include <QString>

// Where printouts go and what the page footers say, from the ini file named after the
// executable in its folder (<folder>/<executable name>.ini), or from the file set with
// setIniPath() (tests, tools).
//
// [Report]
//   Company     operator's name in Korean on page footers       (default "")
//   CompanyEng  operator's name in English on page footers      (default "")
//   Printer     printer name; empty = the system's default printer
//   Output      "printer" (default) or "pdf": print and preview write PDF files instead
//   PdfFolder   folder of those PDF files (default: <executable folder>/print)
//
// A kind of printout with a printer of its own (receipts) reads Printer, Output and PdfFolder
// from its own section first and falls back to [Report] for a key that is missing there.
class ReportSettings
{
public:
    static QString iniPath();
    // An empty path returns to the default file.
    static void setIniPath(const QString &path);

    static QString company();
    static QString companyEng();
    static QString printerName(const QString &section = QString());
    static bool pdfOutput(const QString &section = QString());
    static QString pdfFolder(const QString &section = QString());

    // [section] key, then [Report] key, then the fallback.
    static QString value(const QString &section, const QString &key,
                         const QString &fallback = QString());

private:
    static QString read(const QString &key, const QString &fallback = QString());
};
