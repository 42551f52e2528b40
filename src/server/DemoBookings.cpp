#include "server/DemoDataParts.h"

#include "core/BusinessCodes.h"

#include <QHash>

#include <algorithm>

// Bookings: salespeople, groups and their events, and for each day the tee sheet with its
// reservations, the group teams, a walk-in and the deposits.

namespace server::demo {

QList<DemoEvent> seedEvents(db::Database &db, const QDate &today)
{
    Inserter groups(db, QStringLiteral("BA040MS"),
                    {QStringLiteral("MEMBER_NO"), QStringLiteral("MEMBER_NAME")});
    Inserter sales(db, QStringLiteral("AD010MS"),
                   {QStringLiteral("SALES_EMP_NO"), QStringLiteral("SALES_EMP_NAME")});
    Inserter events(db, QStringLiteral("FA010MS"),
                    {QStringLiteral("EVENT_NO"), QStringLiteral("EVENT_NAME"),
                     QStringLiteral("DATE_FROM"), QStringLiteral("DATE_TO"),
                     QStringLiteral("MEMBER_NO"), QStringLiteral("EMP_CONTRACT_NO"),
                     QStringLiteral("EMP_FACING_NO"), QStringLiteral("CANCEL_DATE"),
                     QStringLiteral("CONFIRM_DATE")});
    Inserter remarks(db, QStringLiteral("FA010HH"),
                     {QStringLiteral("EVENT_NO"), QStringLiteral("GOLF_REMARKS")});

    // Salespeople and groups are the same every time; the events belong to the day.
    const bool mastersThere = !db.scalar(QStringLiteral("SELECT COUNT(*) FROM AD010MS "
                                                        "WHERE SALES_EMP_NO = 'S001'"))
                                   .startsWith(QLatin1Char('0'));
    if (!mastersThere) {
        sales.add({QStringLiteral("S001"), QStringLiteral("박영업")});
        sales.add({QStringLiteral("S002"), QStringLiteral("최지원")});
        sales.add({QStringLiteral("S003"), QStringLiteral("정수민")});
    }

    const QString day = today.toString(QStringLiteral("yyMMdd"));
    const struct {
        const char16_t *name; const char16_t *group; int from; int to;
        bool cancelled; bool confirmed; const char16_t *golf;
    } table[] = {
        {u"한빛전자 임직원 친선골프", u"(주)한빛전자 골프회", 0, 0, false, true,
         u"IN 코스 08:00부터 6팀. 시상식 라운지 18시. 단체 사진 촬영 예정."},
        {u"대성건설 협력사 초청 골프", u"(주)대성건설", 2, 2, false, true, nullptr},
        {u"서해화학 동호회 월례회", u"서해화학 골프동호회", 0, 3, false, false,
         u"미확정: 인원 변동 가능"},
        {u"누리통신 VIP 고객 초청", u"(주)누리통신", 1, 1, true, true, u"취소됨"},
        {u"가람식품 창립기념 골프대회", u"(주)가람식품", 5, 5, false, true,
         u"OUT 코스 샷건 방식 검토. 기념품 증정."},
    };
    QList<DemoEvent> out;
    int seq = 0;
    for (const auto &e : table) {
        ++seq;
        const QString eventNo = QStringLiteral("41") + day + pad(seq, 2);
        const QString groupNo = QStringLiteral("41") + pad(seq, 6) + QStringLiteral("00");
        if (!mastersThere)
            groups.add({groupNo, QString::fromUtf16(e.group)});
        events.add({eventNo, QString::fromUtf16(e.name), ymd(today.addDays(e.from)),
                    ymd(today.addDays(e.to)), groupNo, QStringLiteral("S001"),
                    seq % 2 ? QStringLiteral("S002") : QStringLiteral("S003"),
                    e.cancelled ? ymd(today.addDays(-1)) : QString(),
                    e.confirmed ? ymd(today.addDays(-14)) : QString()});
        if (e.golf)
            remarks.add({eventNo, QString::fromUtf16(e.golf)});
        out.append({eventNo, QString::fromUtf16(e.name), groupNo, e.from, e.cancelled});
    }
    return out;
}

void seedDemoDay(Writers &w, Rng &rng, const QDate &day, int offset,
                 const QList<MemberRef> &members, const QList<DemoEvent> &events,
                 const TeeCodes &codes, Inserter &deposits)
{
    const QString date = ymd(day);
    const bool weekend = day.dayOfWeek() >= 6;
    const QString stamp = ymd(day.addDays(-std::min(offset + 3, 20))) + QStringLiteral("100000");
    // Fill rate falls with the distance from today.
    const int fill = qMax(25, (weekend ? 85 : 70) - offset * 8);
    const QList<int> tees = teeTimes();
    int rsvSeq = 0;
    bool walkInDone = false;

    // Event teams on the first day of each event that is not cancelled: the first event of
    // the day from 08:00 on the IN course (six teams), a second one from 12:00 on OUT (three
    // teams), events of the other days from 07:00 on OUT.
    QHash<QString, QString> eventAt;   // course+tee -> event index
    int eventsToday = 0;
    for (int e = 0; e < events.size(); ++e) {
        if (events.at(e).firstDay != offset || events.at(e).cancelled)
            continue;
        const bool first = eventsToday++ == 0;
        const QString course = first && offset == 0 ? QStringLiteral("IC") : QStringLiteral("OC");
        const int start = !first ? 12 * 60 : offset == 0 ? 8 * 60 : 7 * 60;
        const int teams = first ? 6 : 3;
        for (int i = 0; i < teams; ++i) {
            int t = kFirstTee;
            while (t < start)
                t += kTeeStep;
            eventAt.insert(course + hhmm(t + i * kTeeStep), num(e));
        }
    }

    for (const QString &course : {QStringLiteral("IC"), QStringLiteral("OC")}) {
        for (int tee : tees) {
            const QString key = course + hhmm(tee);
            Team team;
            team.course = course;
            team.tee = tee;
            const bool isEvent = eventAt.contains(key);
            const bool booked = isEvent || rng.chance(fill);
            // Today a walk-in team takes the first open time of the OUT course.
            const bool walkIn = !booked && offset == 0 && !walkInDone
                                && course == QLatin1String("OC");
            w.teeSheet.add({date, course, hhmm(tee),
                            walkIn ? codes.walkIn : booked ? codes.booked : codes.open,
                            buCode(tee)});
            if (walkIn) {
                walkInDone = true;
                team.rsvNo = rsvNumber(day, ++rsvSeq);
                team.rsvGubun = QStringLiteral("10");
                const QString name = personName(rng, false);
                w.addReservation(date, team, codes.walkIn, name, QString(),
                                 QStringLiteral("99"), 3, QString(),
                                 QStringLiteral("0000000000"), QStringLiteral("W/I 내장"),
                                 date + QStringLiteral("055000"));
                continue;
            }
            if (!booked)
                continue;
            team.rsvNo = rsvNumber(day, ++rsvSeq);
            QString guest, memberNo, charge = QStringLiteral("99"), remarks;
            const QString tel = mobile(rng);
            if (isEvent) {
                const DemoEvent &ev = events.at(eventAt.value(key).toInt());
                team.rsvGubun = QStringLiteral("03");
                team.eventNo = ev.no;
                guest = ev.name;
                memberNo = ev.no;
                remarks = QStringLiteral("단체");
            } else if (!members.isEmpty() && rng.chance(40)) {
                const MemberRef &m = rng.pick(members);
                guest = m.name;
                memberNo = m.no;
                charge = m.charge;
            } else {
                guest = personName(rng, rng.chance(20));
                charge = tee < 7 * 60 ? QStringLiteral("88") : QStringLiteral("99");
                if (rng.chance(3))
                    charge = QStringLiteral("40");   // protocol guests
            }
            if (rng.chance(8))
                remarks = QStringLiteral("카트 2대 요청");
            w.addReservation(date, team, codes.booked, guest, memberNo, charge, 4, guest, tel,
                             remarks, stamp);
            if (!isEvent && rsvSeq % 9 == 0)
                deposits.add({team.rsvNo, QStringLiteral("1"), QStringLiteral("100000"),
                              ymd(day.addDays(-7)), biz::kPayCash, guest});
        }
    }
}

} // namespace server::demo
