#include "server/CourseProcedures.h"

#include "server/Settings.h"

#include <QHash>

#include <optional>

// The starter's assignment of caddies and carts to a team's slots (HA011MS caddy slots,
// HA012MS cart slots, made by the front desk with PR_HAI010_04):
//
//   PR_HCI010_01  "1" puts a caddy on one caddy slot, "2" clears every caddy slot of the team
//   PR_HCI010_02  "1" puts a cart on one cart slot,   "2" clears every cart slot of the team
//
// Clearing keeps the slots, so the team can be assigned again. Assigning refuses
//   - a slot that no longer exists (the front desk withdrew the team's game progress),
//   - a caddy that is not registered or not employed (JAEJIK_GUBUN 'C'), a cart that is not
//     registered,
//   - a caddy (cart) already out with another unfinished team of the same day whose tee time
//     lies less than a round's length away (the setting ROUND_MINUTES); the message names that team ("IN 07:10").
// The same caddy on two slots of one team is the starter's choice and is let through.
//
// Locks: the team's key is locked the way the front desk's game-progress procedure locks it
// (PostgreSQL advisory lock on the same key, so an assignment and a withdrawal of the same team
// never interleave) and the slot row is read FOR UPDATE; then the caddy's HE010MS row (the
// cart's HG010MS row) is locked FOR UPDATE before the other teams are looked at, so two
// starters putting one caddy on two teams at once are served one after the other and the
// second one sees the first one's slot. On SQLite the write transaction holds the whole file.
// Every refusal is decided before the write of the call.

namespace server {

namespace {

const QString kAssign = QStringLiteral("1");
const QString kClear = QStringLiteral("2");
const QString kEmployed = QStringLiteral("C");

using Params = QHash<QString, QString>;

struct Team
{
    QString date;
    QString course;
    QString time;
};

Params keyParams(const Team &team)
{
    return {{QStringLiteral("POST_DATE"), team.date},
            {QStringLiteral("POST_COURSE"), team.course},
            {QStringLiteral("POST_TIME"), team.time}};
}

// "IN 07:10" / "OUT 07:10": how a team is named to the starter.
QString teamName(const QString &course, const QString &time)
{
    const QString side = course.trimmed() == QLatin1String("OC") ? QStringLiteral("OUT")
                                                                 : QStringLiteral("IN");
    const QString t = time.trimmed();
    const QString shown = t.size() == 4 ? t.left(2) + QLatin1Char(':') + t.mid(2) : t;
    return side + QLatin1Char(' ') + shown;
}

// Minutes after midnight of a tee time "hhmm"; nothing when it is not one.
std::optional<int> minutesOf(const QString &time)
{
    const QString t = time.trimmed();
    if (t.size() != 4)
        return std::nullopt;
    bool okH = false, okM = false;
    const int h = t.left(2).toInt(&okH);
    const int m = t.mid(2).toInt(&okM);
    if (!okH || !okM || h < 0 || h > 23 || m < 0 || m > 59)
        return std::nullopt;
    return h * 60 + m;
}

// The team named by the three key inputs; refused when a part is missing or wrong.
std::optional<Team> teamOf(db::ProcCall &call, const db::InParam &date,
                           const db::InParam &course, const db::InParam &time)
{
    Team team{call.date(date), call.text(course).trimmed(), call.text(time).trimmed()};
    if (team.course.isEmpty()) {
        call.refuse(QStringLiteral("코스을(를) 먼저 선택하십시오."));
        return std::nullopt;
    }
    if (!minutesOf(team.time)) {
        call.refuse(QStringLiteral("티업시간을(를) 정확히 입력하십시오. (%1)").arg(team.time));
        return std::nullopt;
    }
    return team;
}

// Waits for any other workstation working on the same team: the key is the one the front
// desk's game-progress procedure locks (PostgreSQL; on SQLite the write transaction already
// holds the whole file).
void lockTeam(db::Database &db, const Team &team)
{
    db.requireTransaction(QStringLiteral("팀 잠금"));
    if (!db.dialect().isPostgres())
        return;
    db.scalar(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(:TEAM_KEY))"),
              {{QStringLiteral("TEAM_KEY"),
                QStringLiteral("HA016MS|%1|%2|%3").arg(team.date, team.course, team.time)}});
}

bool isDayClosed(db::Database &db, const QString &date)
{
    return db.scalar(QStringLiteral("SELECT CLOSE_YN FROM HC010MS WHERE SALE_DATE = :SALE_DATE"),
                     {{QStringLiteral("SALE_DATE"), date}})
               .trimmed()
           == QLatin1String("Y");
}

// The slot (team key, seqNo) of `table`, locked; false when it does not exist.
bool lockSlot(db::Database &db, const QString &table, const Team &team, const QString &seqNo)
{
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT SEQ_NO FROM %1 WHERE POST_DATE = :POST_DATE "
                            "AND POST_COURSE = :POST_COURSE AND POST_TIME = :POST_TIME "
                            "AND SEQ_NO = :SEQ_NO%2")
                 .arg(table, db.dialect().forUpdate()));
    q.bind(QStringLiteral("POST_DATE"), team.date)
        .bind(QStringLiteral("POST_COURSE"), team.course)
        .bind(QStringLiteral("POST_TIME"), team.time)
        .bind(QStringLiteral("SEQ_NO"), seqNo);
    q.open();
    const bool found = q.next();
    q.close();
    return found;
}

// The first other unfinished team of the day that has `no` in `column` of `table` and tees off
// less than a round's length from `team`; "" when there is none. A team is finished once every
// one of its players has checked out (HA010MS.CHECKOUT_TIME); a team without players counts as
// still out.
QString busyWith(db::Database &db, const QString &table, const QString &column, const Team &team,
                 const QString &no)
{
    db::Query q(db);
    q.setSql(QStringLiteral(
                 "SELECT DISTINCT S.POST_COURSE, S.POST_TIME FROM %1 S "
                 "WHERE S.POST_DATE = :POST_DATE AND S.%2 = :NO "
                 "AND NOT (S.POST_COURSE = :POST_COURSE AND S.POST_TIME = :POST_TIME) "
                 "AND NOT (EXISTS (SELECT 1 FROM HA010MS V WHERE V.SALE_DATE = S.POST_DATE "
                 "AND V.COME_COURSE = S.POST_COURSE AND V.COME_TIME = S.POST_TIME) "
                 "AND NOT EXISTS (SELECT 1 FROM HA010MS V WHERE V.SALE_DATE = S.POST_DATE "
                 "AND V.COME_COURSE = S.POST_COURSE AND V.COME_TIME = S.POST_TIME "
                 "AND COALESCE(V.CHECKOUT_TIME, '') = '')) "
                 "ORDER BY S.POST_TIME, S.POST_COURSE")
                 .arg(table, column));
    q.bind(QStringLiteral("POST_DATE"), team.date)
        .bind(QStringLiteral("NO"), no)
        .bind(QStringLiteral("POST_COURSE"), team.course)
        .bind(QStringLiteral("POST_TIME"), team.time);
    q.open();
    const int mine = *minutesOf(team.time);
    const int round = roundMinutes(db);   // the club's setting, 5 hours unless changed
    QString found;
    while (q.next()) {
        const std::optional<int> other = minutesOf(q.value(1));
        // A tee time that cannot be read is treated as overlapping: better to ask the starter
        // than to send one caddy out twice.
        if (!other || qAbs(*other - mine) < round) {
            found = teamName(q.value(0), q.value(1));
            break;
        }
    }
    q.close();
    return found;
}

struct Kind
{
    const char *slotTable;      // HA011MS / HA012MS
    const char *noColumn;       // CADY_NO / CART_NO
    const char *nameColumn;     // CADY_NAME / CART_NAME
    const char *what;           // 캐디 / 카트
};

const Kind kCaddy{"HA011MS", "CADY_NO", "CADY_NAME", "캐디"};
const Kind kCart{"HA012MS", "CART_NO", "CART_NAME", "카트"};

// "2": every slot of the team loses its caddy (cart); the slots stay.
void clearTeam(db::ProcCall &call, const Kind &kind, const Team &team)
{
    db::Database &db = call.db();
    lockTeam(db, team);
    Params p = keyParams(team);
    p.insert(QStringLiteral("U_EMP_NO"), call.empNo());
    p.insert(QStringLiteral("U_IP"), call.ip());
    db.exec(QStringLiteral("UPDATE %1 SET %2 = NULL, %3 = NULL, U_EMP_NO = :U_EMP_NO, "
                           "U_IP = :U_IP, U_DATE = %4 WHERE POST_DATE = :POST_DATE "
                           "AND POST_COURSE = :POST_COURSE AND POST_TIME = :POST_TIME")
                .arg(QLatin1String(kind.slotTable), QLatin1String(kind.noColumn),
                     QLatin1String(kind.nameColumn), db.dialect().nowText()),
            p);
}

struct Resource
{
    QString no;
    QString name;
};

// The caddy (cart) named by `no`, its master row locked; refused when it cannot be assigned.
std::optional<Resource> lockResource(db::ProcCall &call, const Kind &kind, const QString &no)
{
    db::Database &db = call.db();
    const bool caddy = &kind == &kCaddy;
    db::Query q(db);
    q.setSql(caddy ? QStringLiteral("SELECT CADY_NAME, JAEJIK_GUBUN FROM HE010MS "
                                    "WHERE CADY_NO = :NO%1")
                         .arg(db.dialect().forUpdate())
                   : QStringLiteral("SELECT CART_NAME, '' FROM HG010MS WHERE CART_NO = :NO%1")
                         .arg(db.dialect().forUpdate()));
    q.bind(QStringLiteral("NO"), no);
    q.open();
    if (!q.next()) {
        q.close();
        call.refuse(QStringLiteral("등록되지 않은 %1입니다. (%1번호 %2)")
                        .arg(QString::fromUtf8(kind.what), no));
        return std::nullopt;
    }
    Resource r{no, q.value(0).trimmed()};
    const QString employed = q.value(1).trimmed();
    q.close();
    if (caddy && employed != kEmployed) {
        call.refuse(QStringLiteral("재직 중인 캐디가 아닙니다. (%1 %2)").arg(no, r.name));
        return std::nullopt;
    }
    return r;
}

// "1": the caddy (cart) `no` on slot `seqNo` of the team. The slot keeps its amount: the caddy
// fee is the front desk's, prepared with the slot.
void assignSlot(db::ProcCall &call, const Kind &kind, const Team &team, const QString &seqNo,
                const QString &no, const QString &givenName)
{
    db::Database &db = call.db();
    const QString what = QString::fromUtf8(kind.what);
    if (seqNo.isEmpty())
        return call.refuse(QStringLiteral("순번을(를) 먼저 입력하십시오."));
    if (no.isEmpty())
        return call.refuse(QStringLiteral("%1번호을(를) 먼저 입력하십시오.").arg(what));

    lockTeam(db, team);
    if (isDayClosed(db, team.date)) {
        return call.refuse(QStringLiteral("%1은(는) 마감된 영업일자입니다.\r%2를 배치할 수 "
                                          "없습니다.")
                               .arg(team.date, what));
    }
    if (!lockSlot(db, QLatin1String(kind.slotTable), team, seqNo)) {
        return call.refuse(QStringLiteral("%1 팀의 %2 배치 자리(순번 %3)가 없습니다.\r프론트에서 "
                                          "경기진행 정보가 취소되었거나 바뀌었습니다. 다시 "
                                          "조회하십시오.")
                               .arg(teamName(team.course, team.time), what, seqNo));
    }
    const std::optional<Resource> resource = lockResource(call, kind, no);
    if (!resource)
        return;
    const QString other = busyWith(db, QLatin1String(kind.slotTable),
                                   QLatin1String(kind.noColumn), team, no);
    if (!other.isEmpty()) {
        return call.refuse(QStringLiteral("%1 %2(%3)은(는) 이미 %4 팀에 배치되어 있습니다.")
                               .arg(what, resource->name.isEmpty() ? givenName : resource->name,
                                    no, other));
    }

    Params p = keyParams(team);
    p.insert(QStringLiteral("SEQ_NO"), seqNo);
    p.insert(QStringLiteral("NO"), no);
    // The registered name; the one sent along only when the register has none.
    p.insert(QStringLiteral("NAME"), resource->name.isEmpty() ? givenName : resource->name);
    p.insert(QStringLiteral("U_EMP_NO"), call.empNo());
    p.insert(QStringLiteral("U_IP"), call.ip());
    db.exec(QStringLiteral("UPDATE %1 SET %2 = :NO, %3 = :NAME, U_EMP_NO = :U_EMP_NO, "
                           "U_IP = :U_IP, U_DATE = %4 WHERE POST_DATE = :POST_DATE "
                           "AND POST_COURSE = :POST_COURSE AND POST_TIME = :POST_TIME "
                           "AND SEQ_NO = :SEQ_NO")
                .arg(QLatin1String(kind.slotTable), QLatin1String(kind.noColumn),
                     QLatin1String(kind.nameColumn), db.dialect().nowText()),
            p);
}

void refuseStatus(db::ProcCall &call, const QString &status)
{
    call.refuse(QStringLiteral("처리구분은 '1'(배치) 또는 '2'(배치취소)만 가능합니다. (%1)")
                    .arg(status));
}

} // namespace

void registerAssignProcedures(db::ProcRegistry &registry)
{
    {
        db::ProcDecl p(QStringLiteral("PR_HCI010_01"), db::ProcKind::Write);
        const db::InParam postDate = p.in("APOST_DATE");
        const db::InParam postCourse = p.in("APOST_COURSE");
        const db::InParam postTime = p.in("APOST_TIME");
        const db::InParam seqNo = p.in("ASEQ_NO");
        const db::InParam cadyNo = p.in("ACADY_NO");
        const db::InParam cadyName = p.in("ACADY_NAME");
        p.in("ACADY_AMT");   // the slot's amount as the screen read it; the slot keeps its own
        p.in("AU_EMP_NO");
        p.in("AU_IP");
        const db::InParam editStatus = p.in("AEDITSTATUS");
        registry.add(p, [=](db::ProcCall &call) {
            const QString status = call.text(editStatus).trimmed();
            if (status != kAssign && status != kClear)
                return refuseStatus(call, status);
            const std::optional<Team> team = teamOf(call, postDate, postCourse, postTime);
            if (!team)
                return;
            if (status == kClear)
                return clearTeam(call, kCaddy, *team);
            assignSlot(call, kCaddy, *team, call.text(seqNo).trimmed(),
                       call.text(cadyNo).trimmed(), call.text(cadyName).trimmed());
        });
    }
    {
        db::ProcDecl p(QStringLiteral("PR_HCI010_02"), db::ProcKind::Write);
        const db::InParam postDate = p.in("APOST_DATE");
        const db::InParam postCourse = p.in("APOST_COURSE");
        const db::InParam postTime = p.in("APOST_TIME");
        const db::InParam seqNo = p.in("ASEQ_NO");
        const db::InParam cartNo = p.in("ACART_NO");
        const db::InParam cartName = p.in("ACART_NAME");
        p.in("AU_EMP_NO");
        p.in("AU_IP");
        const db::InParam editStatus = p.in("AEDITSTATUS");
        registry.add(p, [=](db::ProcCall &call) {
            const QString status = call.text(editStatus).trimmed();
            if (status != kAssign && status != kClear)
                return refuseStatus(call, status);
            const std::optional<Team> team = teamOf(call, postDate, postCourse, postTime);
            if (!team)
                return;
            if (status == kClear)
                return clearTeam(call, kCart, *team);
            assignSlot(call, kCart, *team, call.text(seqNo).trimmed(),
                       call.text(cartNo).trimmed(), call.text(cartName).trimmed());
        });
    }
}

} // namespace server
