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
class ReportSettings
{
public:
    static QString iniPath();
    // An empty path returns to the default file.
    static void setIniPath(const QString &path);

    static QString company();
    static QString companyEng();
    static QString printerName();
    static bool pdfOutput();
    static QString pdfFolder();

private:
    static QString read(const QString &key, const QString &fallback = QString());
};
