#pragma once
#include <QString>

// The report hosts, from the program's report settings file (ReportSettings::iniPath()):
//
// [ReportServer]
//   Base        the report server                          (default "http://127.0.0.1:8080")
//   SalesBase   the host of the daily golf sales report    (default "http://127.0.0.1")
//   SecondBase  the second report host (daily visitors)    (default "http://127.0.0.1")
//
// A blank value counts as missing.
class ViewerSettings
{
public:
    static QString base();
    static QString salesBase();
    static QString secondBase();

private:
    static QString read(const QString &key, const QString &fallback);
};

// The address of a report file on a host: base (trailing "/" dropped) + "/REPORT/골프관리/" +
// file name, e.g. "http://10.0.0.5:8080/REPORT/골프관리/팀이용내역영수증.mrd".
QString reportAddress(const QString &base, const QString &fileName);
