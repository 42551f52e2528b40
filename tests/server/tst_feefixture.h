#pragma once
// Shared set-up of the fee tests: a fresh database with the schema, the reference codes, the
// fee tables and the demo fee table (holidays of 2024 to 2026), and helpers that add members.

#include "core/Db.h"
#include "server/FeeDemo.h"
#include "support/TestDb.h"

#include <QDate>
#include <QtTest>

namespace feetest {

// Business dates of the cases: a Wednesday, a Saturday, a public holiday on a Friday
// (현충일) and one on a Monday (추석).
inline const QString kWeekday = QStringLiteral("20250611");
inline const QString kSaturday = QStringLiteral("20250614");
inline const QString kHoliday = QStringLiteral("20250606");
inline const QString kChuseok = QStringLiteral("20251006");

inline bool openFeeDb(db::Database &db, QString *error)
{
    if (!TestDb::openWithSchema(db, error))
        return false;
    try {
        server::seedFeeDemo(db, QDate(2025, 6, 11));
    } catch (const db::DbError &e) {
        *error = e.text();
        return false;
    }
    return true;
}

inline void addMember(db::Database &db, const QString &no, const QString &golfCode,
                      const QString &rateCode = {},
                      const QString &useTo = QStringLiteral("20991231"),
                      const QString &cancel = {})
{
    db.exec(QStringLiteral("INSERT INTO BB010MS (MEMBER_NO, MAIN_MEMBER_NO, MEMBER_NAME, "
                           "GOLF_CODE, GOLF_RATE_CODE, USE_DATE_TO, CANCEL_DATE) VALUES (:NO, "
                           ":MAIN, :NAME, :CODE, :RATE, :USE_TO, :CANCEL)"),
            {{QStringLiteral("NO"), no},
             {QStringLiteral("MAIN"), no.left(8) + QStringLiteral("00")},
             {QStringLiteral("NAME"), QStringLiteral("회원") + no.right(3)},
             {QStringLiteral("CODE"), golfCode},
             {QStringLiteral("RATE"), rateCode},
             {QStringLiteral("USE_TO"), useTo},
             {QStringLiteral("CANCEL"), cancel}});
}

} // namespace feetest
