/*
 * Seeds the demo booking data: the sales staff, client groups and their events, the tournaments,
 * the golftel packages, and for each demo day the tee sheet with its reservations and deposits.
 * Every row goes through an Inserter on the given database. The staff, groups, tournaments and
 * packages are each written only when the guarding count finds none there yet. The events are
 * written on every call and numbered by today's date. seedDemoDay reads the events that seedEvents
 * returns to place the group teams. seedPackages reads the bookings that the day seeding has left
 * in CA020MS, so it can find work only after them.
 */
#include "server/DemoDataParts.h"

#include "core/BusinessCodes.h"

#include <QHash>

#include <algorithm>

// Bookings: salespeople, groups and their events, and for each day the tee sheet with its
// reservations, the group teams, a walk-in and the deposits.

namespace server::demo {

// Gives back one DemoEvent per table row, in table order, with the first day kept as an offset
// from today. seedDemoDay matches that offset against its own day offset.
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
        // Event numbers carry the date, so each day's run adds a new set, while group numbers
        // depend only on the row ("41" + the padded sequence + "00") and repeat.
        const QString eventNo = QStringLiteral("41") + day + pad(seq, 2);
        const QString groupNo = QStringLiteral("41") + pad(seq, 6) + QStringLiteral("00");
        if (!mastersThere)
            groups.add({groupNo, QString::fromUtf16(e.group)});
        // The contract salesperson is always S001. The facing one alternates by row: odd rows get
        // S002, even rows get S003. A cancelled event is dated the day before today, and a
        // confirmed one fourteen days before.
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

// Lays out one day's tee sheet over both courses and every tee time. Each time becomes an event
// team, a booked team, today's walk-in, a held or cancelled booking, or stays open. The deposits
// inserter is shared across days; rsvSeq and the walk-in flag start afresh for each day.
void seedDemoDay(Writers &w, Rng &rng, const QDate &day, int offset,
                 const QList<MemberRef> &members, const QList<DemoEvent> &events,
                 const TeeCodes &codes, Inserter &deposits)
{
    const QString date = ymd(day);
    const bool weekend = day.dayOfWeek() >= 6;
    // The bookings are stamped a few days before the day, capped at 20: offset 0 gives 3 days
    // before, offset 30 gives 20.
    const QString stamp = ymd(day.addDays(-std::min(offset + 3, 20))) + QStringLiteral("100000");
    // Fill rate falls with the distance from today.
    const int fill = qMax(25, (weekend ? 85 : 70) - offset * 8);
    const QList<int> tees = teeTimes();
    int rsvSeq = 0;
    bool walkInDone = false;
    // Held-back times and cancelled bookings come from a stream of their own.
    Rng extra(quint32(day.toJulianDay()) ^ 0x9e3779b9u);
    int cancellations = 0;

    // Event teams on the first day of each event that is not cancelled: the first event of
    // the day from 08:00 on the IN course (six teams), a second one from 12:00 on OUT (three
    // teams), events of the other days from 07:00 on OUT.
    QHash<QString, QString> eventAt;   // course+tee -> event index
    int eventsToday = 0;
    for (int e = 0; e < events.size(); ++e) {
        if (events.at(e).firstDay != offset || events.at(e).cancelled)
            continue;
        // The counter advances only for events that start on this day and are not cancelled. On a
        // day other than today, the first such event also gets six teams, from 07:00 on OC.
        const bool first = eventsToday++ == 0;
        const QString course = first && offset == 0 ? QStringLiteral("IC") : QStringLiteral("OC");
        const int start = !first ? 12 * 60 : offset == 0 ? 8 * 60 : 7 * 60;
        const int teams = first ? 6 : 3;
        for (int i = 0; i < teams; ++i) {
            int t = kFirstTee;
            // Walks from the first tee in kTeeStep steps to the first time at or after the start.
            // The teams then take consecutive times from there.
            while (t < start)
                t += kTeeStep;
            // Only keys that equal a course plus one of teeTimes() are ever looked up below. The
            // index is stored as text and read back with toInt.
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
            // Of the free times a few are held back for an agency, and some carry a booking
            // that was cancelled.
            const int roll = extra.range(0, 99);
            const bool held = !booked && !walkIn && !codes.blocked.isEmpty() && roll < 4;
            const bool cancelled = !booked && !walkIn && !codes.cancelled.isEmpty() && roll >= 4
                                   && roll < 12;
            w.teeSheet.add({date, course, hhmm(tee),
                            walkIn ? codes.walkIn
                            : booked ? codes.booked
                            : held   ? codes.blocked
                                     : codes.open,
                            buCode(tee)});
            if (held || cancelled) {
                // Held and cancelled slots still use up a reservation number, so rsvSeq counts
                // every reservation of the day.
                team.rsvNo = rsvNumber(day, ++rsvSeq);
                const bool female = extra.chance(25);
                const QString guest = held ? QStringLiteral("여행사 보류")
                                           : personName(extra, female);
                const QString tel = mobile(extra);
                w.addReservation(date, team, held ? codes.blocked : codes.cancelled, guest,
                                 QString(), QStringLiteral("99"), 4, guest, tel,
                                 held ? QStringLiteral("블록: 여행사 패키지 보류")
                                      : QStringLiteral("고객 요청 취소"),
                                 stamp);
                // Every third cancellation had paid a deposit that is still to be refunded.
                if (cancelled && ++cancellations % 3 == 1)
                    deposits.add({team.rsvNo, QStringLiteral("1"), QStringLiteral("50000"),
                                  ymd(day.addDays(-10)), biz::kPayCash, guest});
                continue;
            }
            if (walkIn) {
                walkInDone = true;
                team.rsvNo = rsvNumber(day, ++rsvSeq);
                team.rsvGubun = QStringLiteral("10");
                const QString name = personName(rng, false);
                // The walk-in is recorded as made at 05:50 on the day itself, not with the earlier
                // stamp.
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
                // For an event team, the member number field holds the event number rather than a
                // member's number.
                memberNo = ev.no;
                remarks = QStringLiteral("단체");
            } else if (!members.isEmpty() && rng.chance(40)) {
                const MemberRef &m = rng.pick(members);
                guest = m.name;
                memberNo = m.no;
                charge = m.charge;
            } else {
                guest = personName(rng, rng.chance(20));
                // A guest without a member number is charged kind 88 before 07:00 and 99 after. A
                // 3 in 100 chance then replaces either with 40.
                charge = tee < 7 * 60 ? QStringLiteral("88") : QStringLiteral("99");
                if (rng.chance(3))
                    charge = QStringLiteral("40");   // protocol guests
            }
            if (rng.chance(8))
                remarks = QStringLiteral("카트 2대 요청");
            w.addReservation(date, team, codes.booked, guest, memberNo, charge, 4, guest, tel,
                             remarks, stamp);
            // rsvSeq includes the held, cancelled and walk-in numbers, so this deposit goes to the
            // non-event bookings whose number happens to be a multiple of nine.
            if (!isEvent && rsvSeq % 9 == 0)
                deposits.add({team.rsvNo, QStringLiteral("1"), QStringLiteral("100000"),
                              ymd(day.addDays(-7)), biz::kPayCash, guest});
        }
    }
}

// Runs only while HD030MS is empty. Its six games are dated from 60 days before today to 40 days
// after.
void seedTournaments(db::Database &db, const QDate &today)
{
    if (!db.scalar(QStringLiteral("SELECT COUNT(*) FROM HD030MS")).startsWith(QLatin1Char('0')))
        return;
    Inserter games(db, QStringLiteral("HD030MS"),
                   {QStringLiteral("GAME_NAME"), QStringLiteral("GAME_DATE"),
                    QStringLiteral("IN_COURSE_GUBUN"), QStringLiteral("OUT_COURSE_GUBUN"),
                    QStringLiteral("U_EMP_NO"), QStringLiteral("U_IP"), QStringLiteral("U_DATE")});
    const struct { const char16_t *name; int days; const char *in; const char *out; } table[] = {
        {u"클럽챔피언십 예선", -60, "IC", "OC"},
        {u"클럽챔피언십 본선", -53, "IC", "OC"},
        {u"시니어 회원 친선대회", -21, "OC", "IC"},
        {u"이사장배 월례회", -7, "IC", "OC"},
        {u"부부 동반 골프대회", 3, "IC", "OC"},
        {u"가을 회원 친선대회", 40, "OC", "IC"},
    };
    const QString stamp = ymd(today.addDays(-90)) + QStringLiteral("100000");
    for (const auto &g : table)
        games.add({QString::fromUtf16(g.name), ymd(today.addDays(g.days)),
                   QString::fromLatin1(g.in), QString::fromLatin1(g.out), kSeedEmp, kSeedIp,
                   stamp});
}

// Skips the whole run when any package number with today's prefix exists, so it adds packages at
// most once per day.
void seedPackages(db::Database &db, const QDate &today)
{
    const QString prefix = QStringLiteral("P") + today.toString(QStringLiteral("yyMMdd"));
    if (!db.scalar(QStringLiteral("SELECT COUNT(*) FROM CA010MS WHERE PKG_RSV_NO LIKE :P"),
                   {{QStringLiteral("P"), prefix + QLatin1Char('%')}})
             .startsWith(QLatin1Char('0')))
        return;
    // Guests' bookings from ten o'clock on (the early teams are already in), not yet part of a
    // package, by day.
    QHash<QString, QList<QStringList>> byDay;   // date -> [rsv no, time, guest, tel]
    {
        db::Query q(db);
        // Candidates are non-member bookings of gubun '01' in a status that C0103 flags with ITEM7
        // 'Y', none of them already on a coupon. Times are compared as four-digit text, which
        // orders like the clock.
        q.setSql(QStringLiteral(
            "SELECT R.COME_DATE, R.RSV_NO, R.COME_TIME, R.GUEST_NAME, R.MOBILE_NO FROM CA020MS R "
            "WHERE R.COME_DATE BETWEEN :F AND :T AND R.COME_TIME >= '1000' "
            "AND R.MEMBER_NO IS NULL AND R.RSV_GUBUN = '01' "
            "AND R.STATUS_CODE IN (SELECT DETAIL FROM ZX010MS WHERE HEAD = 'C0103' "
            "AND ITEM7 = 'Y') AND NOT EXISTS (SELECT 1 FROM CA022MS C WHERE C.RSV_NO = R.RSV_NO) "
            "ORDER BY R.COME_DATE, R.COME_TIME, R.COURSE_CODE"));
        q.bind(QStringLiteral("F"), ymd(today));
        q.bind(QStringLiteral("T"), ymd(today.addDays(6)));
        q.open();
        while (q.next())
            byDay[q.value(0)].append({q.value(1), q.value(2), q.value(3), q.value(4)});
    }
    Inserter packages(db, QStringLiteral("CA010MS"),
                      {QStringLiteral("PKG_RSV_NO"), QStringLiteral("UPJANG_CODE"),
                       QStringLiteral("GUEST_NAME"), QStringLiteral("CHECKIN_DATE"),
                       QStringLiteral("CHECKOUT_DATE"), QStringLiteral("U_EMP_NO"),
                       QStringLiteral("U_IP"), QStringLiteral("U_DATE")});
    Inserter coupons(db, QStringLiteral("CA022MS"),
                     {QStringLiteral("RSV_NO"), QStringLiteral("UPJANG_CODE"),
                      QStringLiteral("FOOD_YN"), QStringLiteral("PKG_RSV_NO"),
                      QStringLiteral("REMARKS"), QStringLiteral("COME_DATE"),
                      QStringLiteral("COME_TIME"), QStringLiteral("CHARGE_GUBUN"),
                      QStringLiteral("GUEST_NAME"), QStringLiteral("TEL_NO"),
                      QStringLiteral("U_EMP_NO"), QStringLiteral("U_IP"),
                      QStringLiteral("U_DATE")});
    const QString stamp = ymd(today.addDays(-5)) + QStringLiteral("140000");
    // check-in day, second round the next day (else the same afternoon), package charge kind
    const struct { int day; bool nextDay; const char *charge; } table[] = {
        {0, true, "42"}, {0, false, "43"}, {1, true, "41"}, {1, true, "43"},
        {2, false, "42"}, {3, true, "41"},
    };
    QSet<QString> used;
    // Returns the first candidate of that date not yet used whose time is strictly later than the
    // given one. Returns an empty list when none is left, so no booking goes into two packages.
    auto take = [&](const QString &date, const QString &after) -> QStringList {
        for (const QStringList &r : byDay.value(date)) {
            if (!used.contains(r.at(0)) && r.at(1) > after) {
                used.insert(r.at(0));
                return r;
            }
        }
        return {};
    };
    int seq = 0;
    for (const auto &p : table) {
        const QDate checkIn = today.addDays(p.day);
        const QString in = ymd(checkIn);
        // Two rounds the next day: the first in the afternoon of the arrival, the second the
        // next morning. Two rounds on one day: the morning and, after a break, the afternoon.
        const QStringList first = take(in, p.nextDay ? QStringLiteral("1159")
                                                     : QStringLiteral("0959"));
        // A row without a first round is skipped and does not use up a package number.
        if (first.isEmpty())
            continue;
        const QString secondDate = p.nextDay ? ymd(checkIn.addDays(1)) : in;
        // The time text is turned into minutes, so "1030" becomes 630.
        const int firstTee = first.at(1).left(2).toInt() * 60 + first.at(1).mid(2, 2).toInt();
        // On the same day the second round must come later than 4 h 30 after the first: a 10:00
        // first round (600 + 270 = 870) needs a second round after 14:30.
        const QStringList second = take(secondDate, p.nextDay ? QStringLiteral("0959")
                                                              : hhmm(firstTee + 4 * 60 + 30));
        const QString pkgNo = prefix + pad(++seq, 4);
        const QString guest = first.at(2);
        const QString charge = QString::fromLatin1(p.charge);
        // Checkout is always the day after check-in, even when both rounds fall on the check-in
        // day.
        packages.add({pkgNo, QStringLiteral("3001"), guest, in, ymd(checkIn.addDays(1)),
                      kReservationDesk, kSeedIp, stamp});
        coupons.add({first.at(0), biz::kFrontUpjang, QStringLiteral("Y"), pkgNo,
                     QStringLiteral("1R"), in, first.at(1), charge, guest, QString(),
                     kReservationDesk, kSeedIp, stamp});
        // The booking is the package's: its guest and charge kind.
        db.exec(QStringLiteral("UPDATE CA020MS SET CHARGE_GUBUN = :C, REMARKS = :R "
                               "WHERE RSV_NO = :N"),
                {{QStringLiteral("C"), charge}, {QStringLiteral("R"), QStringLiteral("골프텔 패키지 1R")},
                 {QStringLiteral("N"), first.at(0)}});
        // With no second round the package keeps its one 1R coupon.
        if (second.isEmpty())
            continue;
        coupons.add({second.at(0), biz::kFrontUpjang, QStringLiteral("Y"), pkgNo,
                     QStringLiteral("2R"), secondDate, second.at(1), charge, guest, QString(),
                     kReservationDesk, kSeedIp, stamp});
        // The second booking also takes the first booking's guest as both its guest and its accept
        // name, so the two rounds read as one guest's package.
        db.exec(QStringLiteral("UPDATE CA020MS SET CHARGE_GUBUN = :C, GUEST_NAME = :G, "
                               "ACCEPT_NAME = :G, REMARKS = :R WHERE RSV_NO = :N"),
                {{QStringLiteral("C"), charge}, {QStringLiteral("G"), guest},
                 {QStringLiteral("R"), QStringLiteral("골프텔 패키지 2R")},
                 {QStringLiteral("N"), second.at(0)}});
    }
}

} // namespace server::demo
