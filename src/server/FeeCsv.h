#pragma once
// Loading the fee tables from a CSV file (golf-admin load-fees).
//
// One record per line, the first field naming its kind; fields separated by commas, a field
// in double quotes may hold commas ("190,000") and doubled quotes. Blank lines, lines starting
// with "#" and a heading line whose first field is "KIND" are skipped. The file is UTF-8 (a
// BOM is allowed) or, when it is not valid UTF-8, code page 949 as spreadsheet programs save
// Korean text.
//
//   FEE,charge,day,round,course,time_from,time_to,green_fee,apply_charge,rate,guest_type,
//       business,detail,date_from,date_to,remarks
//       day "1" weekday, "2" weekend, "3" holiday, "*" any; round and course "*" (or empty)
//       any; times hhmm, empty = "0000" and "2400"; green fee in won; dates yyyymmdd, empty =
//       no limit. Only charge, day and green_fee are required.
//   HOLIDAY,yyyymmdd,name[,day]          day kind of the date, "3" when empty
//   CHARGE,code,member_yn,own_class_yn,default_yn[,remarks]
//   TAX,menu,charge_pattern,excise_amt,edu_rate,village_rate,sports_amt,vat_rate[,remarks]
//       rates per-mille (300 = 30 %)
//
// FEE lines replace the whole fee-rule table (numbered in file order); HOLIDAY, CHARGE and TAX
// lines add or replace their row. Codes must exist in their code groups (B0003, B0021, H0002,
// C0101, Z0006, C0021, C0102). Everything is written in one transaction: a bad line writes
// nothing and throws db::DbError naming the line.

#include "core/Db.h"

#include <QByteArray>
#include <QStringList>

namespace server {

struct FeeCsvResult
{
    int feeRules = 0;
    int holidays = 0;
    int chargeKinds = 0;
    int taxRules = 0;
};

// The text of a CSV file: UTF-8, or code page 949 when it is not valid UTF-8.
QString decodeCsvText(const QByteArray &bytes);
// Splits one CSV line into fields (quotes removed, surrounding blanks of unquoted fields kept
// out).
QStringList splitCsvLine(const QString &line);

FeeCsvResult loadFeeCsv(db::Database &db, const QByteArray &content,
                        const QString &empNo = QStringLiteral("ADMIN"));

} // namespace server
