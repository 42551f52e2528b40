#pragma once
// The club's settings (GOLF_SETTING): values that every workstation must read alike, so they
// live in the database rather than in a workstation's ini file. Each known setting has a
// default, used when its row is missing or does not hold a valid value: a whole number within
// a range, a number of exactly so many digits (kept as text: leading zeros count), or a
// calendar date yyyymmdd that may also be left empty.

#include <QList>
#include <QString>

namespace db { class Database; }

namespace server {

struct SettingDef
{
    enum Kind { Number, Digits, Date };
    const char *key;
    Kind kind;
    const char *defaultValue;
    int minimum;   // Number: the range; Digits: the length (minimum = maximum); Date: unused
    int maximum;
    const char *meaning;

    bool accepts(const QString &text) const;
    QString rule() const;   // "60-720" / "6 digits" / "yyyymmdd or empty", for golf-admin
};

// Every known setting, in the order golf-admin lists them.
const QList<SettingDef> &knownSettings();
const SettingDef *findSetting(const QString &key);

// The setting's value: the stored one when the setting accepts it, else the default. An
// unknown key throws db::DbError.
QString settingText(db::Database &db, const QString &key);
int settingValue(db::Database &db, const QString &key);   // a Number setting

// Stores a value after checking it against the setting's range; returns an empty text when
// stored, else why not (in Korean, for the support staff).
QString setSettingValue(db::Database &db, const QString &key, const QString &value,
                        const QString &empNo, const QString &ip);

// How long a team is out on the course, in minutes (ROUND_MINUTES, 5 hours by default).
int roundMinutes(db::Database &db);

// The last business day the sales-accounting system has taken over (ACCOUNTING_CLOSED_THROUGH,
// yyyymmdd; empty by default: none). The golf front can neither close nor re-open a day up to
// it.
QString accountingClosedThrough(db::Database &db);
bool accountingHasTaken(db::Database &db, const QString &saleDate);

} // namespace server
