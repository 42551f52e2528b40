#pragma once
// The club and the day of the visit road: a fresh schema with the reference codes, the demo
// club's masters only (site, codes, employees and menus, business places, lockers, course with
// carts and caddies, members, the fee table) and none of its days; then the road's own day: a
// tee sheet of four tee times and two reservations, nothing else. So every visit of the day is
// one the road itself makes, and the day can be closed when the road has settled them.
//
// IN  08:00  reservation kTeamOneRsv, four players (the road's first team)
// OUT 08:00  reservation kTeamTwoRsv, two players (the prepaid team)
// IN  08:07, OUT 08:07 open

#include "core/Db.h"
#include "server/DemoData.h"
#include "server/FeeDemo.h"
#include "server/Server.h"

#include <QDate>
#include <QString>

namespace visitroad {

// A Monday, no public holiday.
inline const QString kDay = QStringLiteral("20261214");
inline const QDate kDate(2026, 12, 14);
inline const QString kTeamOneRsv = QStringLiteral("202612140001");
inline const QString kTeamTwoRsv = QStringLiteral("202612140002");
inline const QString kEmp = QStringLiteral("1001");          // the demo desk employee
inline const QString kPassword = QStringLiteral("Road#Desk-2614");

// The demo club's masters, none of its days.
inline void seedClub(db::Database &db)
{
    server::seedDemoMasters(db, kDate);
    server::seedFeeDemo(db, kDate);
    server::setEmployeePassword(db, kEmp, kPassword);
}

inline void seedDay(db::Database &db)
{
    for (const char *course : {"IC", "OC"}) {
        for (const char *time : {"0800", "0807"})
            db.exec(QStringLiteral("INSERT INTO CX032MS (USE_DATE, COURSE_CODE, TEE_TIME, "
                                   "STATUS_CODE) VALUES (:D, :C, :T, 'OP')"),
                    {{"D", kDay}, {"C", QLatin1String(course)}, {"T", QLatin1String(time)}});
    }
    const QString rsv = QStringLiteral(
        "INSERT INTO CA020MS (RSV_NO, COME_DATE, COURSE_CODE, COME_TIME, STATUS_CODE, GUEST_NAME, "
        "MEMBER_NO, CHARGE_GUBUN, RATE_GUBUN, VIP_YN, GUEST_TYPE, PERSON_CNT, RSV_GUBUN, "
        "ACCEPT_NAME, REMARKS) VALUES (:N, :D, :C, '0800', 'RS', :G, '', '99', '', 'N', '100', "
        ":P, '01', '김신청', '')");
    db.exec(rsv, {{"N", kTeamOneRsv}, {"D", kDay}, {"C", "IC"}, {"G", "한예약"}, {"P", "4"}});
    db.exec(rsv, {{"N", kTeamTwoRsv}, {"D", kDay}, {"C", "OC"}, {"G", "두예약"}, {"P", "2"}});
}

} // namespace visitroad
