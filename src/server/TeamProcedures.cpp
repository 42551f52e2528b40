/*
 * Serves three check-in procedures for a tee-time team: the cart charge spread over the team's
 * visits, the caddy and cart slots the starter fills, and a reservation's remarks and meal mark.
 * Both team procedures follow the same path: check the inputs, lock the team, refuse on a closed
 * day, read and row-lock what they compare against, and write only after every refusal has been
 * decided. The cart charge reads the team record, the visits and the existing cart rows, plans the
 * split, and rewrites the rows only when they differ and no other cashier's settlement holds a
 * visit it would touch. Shared helpers build the team key parameters, read and write HA016MS, and
 * format messages.
 */
#include "server/FrontDeskProcedures.h"

#include "server/FeePosting.h"
#include "core/Utils.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <optional>

// The team of a tee time at the check-in: its cart charge (PR_HAI010_03), its caddy and cart
// slots for the starter (PR_HAI010_04), and the remarks and meal mark of its reservation
// (PR_HAI010_07).
//
// The team record HA016MS keeps the numbers of the screen's team panel: the carts charged and
// their discount (written by the cart charge), the caddies sent out (written when the slots are
// made). The screen shows them again when the team is loaded, so that a later save sends the
// same numbers back, and a save of the same numbers leaves the team's cart rows untouched.
//
// The work of one team is serialized: on PostgreSQL by a transaction-scoped advisory lock on
// the team's key (taken before anything is read), on SQLite by the single writer. A refusal
// is decided before the first write, so a refused call leaves nothing behind even when its
// caller's transaction went on.

namespace server {

namespace {

// These are the AEDITSTATUS-like values of APOST_STATUS for PR_HAI010_04: "2" confirms the slots
// and "3" withdraws them. Any other value is refused.
const QString kConfirm = QStringLiteral("2");
const QString kWithdraw = QStringLiteral("3");
// With this limit a confirmed team gets at most "01" through "99" in each slot table.
constexpr qint64 kMaxSlots = 99;   // slot numbers have two characters

using Params = QHash<QString, QString>;

// The parameter names match the HA016MS, HA010MS and HA020MS columns, so the same map can be bound
// to each team query.
Params teamParams(const TeamKey &team)
{
    return {{QStringLiteral("SALE_DATE"), team.saleDate},
            {QStringLiteral("COME_COURSE"), team.comeCourse},
            {QStringLiteral("COME_TIME"), team.comeTime}};
}

// Used only inside refusal and error messages, to name the team as its date, course and time
// separated by spaces.
QString teamText(const TeamKey &team)
{
    return QStringLiteral("%1 %2 %3").arg(team.saleDate, team.comeCourse, team.comeTime);
}

// Waits for any other workstation working on the same team (PostgreSQL; on SQLite the write
// transaction already holds the whole file).
void lockTeam(db::Database &db, const TeamKey &team)
{
    // The advisory lock is scoped to the transaction, so one must already be open. The requirement
    // also holds on SQLite, where the open write transaction is what serializes the work.
    db.requireTransaction(QStringLiteral("팀 잠금"));
    if (!db.dialect().isPostgres())
        return;
    // The key text starts with the table name so that it cannot collide with advisory locks taken
    // for other purposes. hashtext turns it into the lock number, and the lock is held until the
    // transaction ends.
    db.scalar(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(:TEAM_KEY))"),
              {{QStringLiteral("TEAM_KEY"),
                QStringLiteral("HA016MS|%1|%2|%3")
                    .arg(team.saleDate, team.comeCourse, team.comeTime)}});
}

bool isDayClosed(db::Database &db, const QString &saleDate)
{
    // Only a CLOSE_YN of exactly "Y" after trimming counts as closed.
    return db.scalar(QStringLiteral("SELECT CLOSE_YN FROM HC010MS WHERE SALE_DATE = :SALE_DATE"),
                     {{QStringLiteral("SALE_DATE"), saleDate}})
               .trimmed()
           == QLatin1String("Y");
}

QString closedDayText(const QString &saleDate)
{
    return QStringLiteral("%1은(는) 마감된 영업일자입니다.").arg(saleDate);
}

struct TeamRecord
{
    // These fields mirror HA016MS.CADY_CNT, CART_CNT and CART_DC_RATE. They stay 0 when no record
    // has been read.
    qint64 cadyCnt = 0;
    qint64 cartCnt = 0;
    qint64 cartDc = 0;
};

// Returns nullopt when the team has no record. The dialect's forUpdate suffix row-locks the record
// so that its numbers cannot change before this call writes.
std::optional<TeamRecord> readTeamRecord(db::Database &db, const TeamKey &team)
{
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT CADY_CNT, CART_CNT, CART_DC_RATE FROM HA016MS "
                            "WHERE SALE_DATE = :SALE_DATE AND COME_COURSE = :COME_COURSE "
                            "AND COME_TIME = :COME_TIME%1")
                 .arg(db.dialect().forUpdate()));
    const Params p = teamParams(team);
    for (auto it = p.begin(); it != p.end(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    if (!q.next())
        return std::nullopt;
    // The values are read into locals before the query is closed, because closing the query ends
    // access to the row.
    TeamRecord r{TextToInt64(q.value(0)), TextToInt64(q.value(1)), TextToInt64(q.value(2))};
    q.close();
    return r;
}

// Writes the named numbers of the team record (the others stay; a new record has 0 there).
void saveTeamRecord(db::Database &db, const TeamKey &team, const QHash<QString, qint64> &numbers,
                    const PostAudit &audit)
{
    // Each key of numbers becomes both a column name in the SET list and a parameter name, so
    // callers must pass HA016MS column names only.
    Params p = teamParams(team);
    p.insert(QStringLiteral("U_EMP_NO"), audit.empNo);
    p.insert(QStringLiteral("U_IP"), audit.ip);
    QStringList sets;
    for (auto it = numbers.begin(); it != numbers.end(); ++it) {
        sets << QStringLiteral("%1 = :%1").arg(it.key());
        p.insert(it.key(), QString::number(it.value()));
    }
    const QString now = db.dialect().nowText();
    const int changed = db.exec(
        QStringLiteral("UPDATE HA016MS SET %1, U_EMP_NO = :U_EMP_NO, U_IP = :U_IP, U_DATE = %2 "
                       "WHERE SALE_DATE = :SALE_DATE AND COME_COURSE = :COME_COURSE "
                       "AND COME_TIME = :COME_TIME")
            .arg(sets.join(QStringLiteral(", ")), now),
        p);
    // When the update reached an existing record, the columns that were not named keep their
    // values, and nothing more is needed.
    if (changed > 0)
        return;
    // A new record has no earlier values, so every column the caller did not name is inserted as
    // 0. For example, the cart charge creates a record with CADY_CNT 0.
    for (const char *column : {"CADY_CNT", "CART_CNT", "CART_DC_RATE"}) {
        if (!p.contains(QLatin1String(column)))
            p.insert(QLatin1String(column), QStringLiteral("0"));
    }
    db.exec(QStringLiteral("INSERT INTO HA016MS (SALE_DATE, COME_COURSE, COME_TIME, CADY_CNT, "
                           "CART_CNT, CART_DC_RATE, U_EMP_NO, U_IP, U_DATE) VALUES (:SALE_DATE, "
                           ":COME_COURSE, :COME_TIME, :CADY_CNT, :CART_CNT, :CART_DC_RATE, "
                           ":U_EMP_NO, :U_IP, %1)")
                .arg(now),
            p);
}

// The team named by three inputs; refused when a part is missing.
std::optional<TeamKey> teamOf(db::ProcCall &call, const db::InParam &date,
                              const db::InParam &course, const db::InParam &time)
{
    // The course is checked before the time, so a call missing both is refused for the course
    // alone. The refusal is made here, and the caller only has to return.
    TeamKey team{call.date(date), call.text(course).trimmed(), call.text(time).trimmed()};
    if (team.comeCourse.isEmpty()) {
        call.refuse(QStringLiteral("코스을(를) 먼저 선택하십시오."));
        return std::nullopt;
    }
    if (team.comeTime.isEmpty()) {
        call.refuse(QStringLiteral("티업시간을(를) 먼저 선택하십시오."));
        return std::nullopt;
    }
    return team;
}

// --- The cart charge -------------------------------------------------------------------------

// The visit whose settlement has begun and whose fee the desk changed knowingly: the check-in
// sends it in place of the workstation address as locker number (three characters) followed
// by the locker sequence ("1012", "10112").
struct SettlingLocker
{
    QString lockerNo;
    qint64 lockerSeq = 0;
};

// For example, "1012" gives locker "101" with sequence 2, and "10112" gives locker "101" with
// sequence 12. An IPv4 or IPv6 address is recognized by its '.' or ':' and yields nullopt.
std::optional<SettlingLocker> settlingLockerOf(const QString &auIp)
{
    static const QRegularExpression re(QStringLiteral("^(\\S{3})(\\d{1,4})$"));
    const QString text = auIp.trimmed();
    if (text.contains(QLatin1Char('.')) || text.contains(QLatin1Char(':')))
        return std::nullopt;   // an address
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // A sequence of 0, as in "1010", is not a visit and yields nullopt.
    const qint64 seq = m.captured(2).toLongLong();
    if (seq < 1)
        return std::nullopt;
    return SettlingLocker{m.captured(1), seq};
}

QString visitKeyText(const QString &lockerNo, const QString &lockerSeq)
{
    // Builds the key that visits, cart rows and settlement marks share, such as "101|2" for locker
    // "101", sequence "2".
    return lockerNo + u'|' + lockerSeq;
}

struct TeamVisit
{
    QString lockerNo;
    QString lockerSeq;
    bool settled = false;
    QString key() const { return visitKeyText(lockerNo, lockerSeq); }
};

struct CartRow
{
    QString visit;
    qint64 saleAmt = 0;
    qint64 dcRate = 0;
    // This is the 'O' flag computed in the HA020MS query. Only open rows may be rewritten or
    // moved; all other rows count toward the fixed amount.
    bool open = false;   // neither settled nor prepaid
};

// How postTeamCartCharge shares a charge: the open visits (not settled, holding no settled or
// prepaid cart row) in the team's order, the first taking the remainder.
QList<std::pair<QString, qint64>> cartPlan(const QList<TeamVisit> &visits,
                                          const QSet<QString> &fixedVisits, qint64 rest)
{
    // For example, a rest of 10000 over three open visits gives a share of 3333 each, and the
    // first visit gets 10000 - 2*3333 = 3334. The amounts therefore always add up to rest exactly.
    QList<std::pair<QString, qint64>> plan;
    QStringList open;
    for (const TeamVisit &v : visits) {
        if (!v.settled && !fixedVisits.contains(v.key()))
            open << v.key();
    }
    // A zero rest, or a team with no open visit, yields an empty plan. The caller decides whether
    // an empty plan is an error.
    if (open.isEmpty() || rest == 0)
        return plan;
    const qint64 n = open.size();
    const qint64 share = rest / n;
    for (qint64 i = 0; i < n; ++i)
        plan.append({open.at(i), i == 0 ? rest - share * (n - 1) : share});
    return plan;
}

void registerCartCharge(db::ProcRegistry &registry)
{
    // The check-in's save posts the team's cart charge: carts x the cart price of the front
    // desk's cart menu (JB010MS, sales item "22") less the discount, to the won.
    db::ProcDecl p(QStringLiteral("PR_HAI010_03"), db::ProcKind::Write);
    const db::InParam saleDate = p.in("ASALE_DATE");
    const db::InParam comeCourse = p.in("ACOME_COURSE");
    const db::InParam comeTime = p.in("ACOME_TIME");
    const db::InParam cartCnt = p.in("ACART_CNT");
    const db::InParam cartDc = p.in("ACART_DC");
    p.in("AU_EMP_NO");
    const db::InParam auIp = p.in("AU_IP");
    // AMSG is declared as an output parameter, but this body never sets it.
    p.out("AMSG");
    registry.add(p, [=](db::ProcCall &call) {
        db::Database &db = call.db();
        const std::optional<TeamKey> team = teamOf(call, saleDate, comeCourse, comeTime);
        if (!team)
            return;
        // The range checks come before the lock, so bad input is refused without waiting on
        // another workstation.
        const qint64 carts = call.number(cartCnt);
        const qint64 dc = call.number(cartDc);
        if (carts < 0)
            return call.refuse(QStringLiteral("배치카트는 0대 이상이어야 합니다. (%1)").arg(carts));
        if (dc < 0 || dc > 100) {
            return call.refuse(
                QStringLiteral("카트할인율은 0에서 100 사이여야 합니다. (%1%)").arg(dc));
        }
        const std::optional<SettlingLocker> settling = settlingLockerOf(call.text(auIp));
        // When AU_IP names a settling locker it holds no address, so the audit takes the call
        // context's address instead of call.ip().
        const PostAudit audit{call.empNo(), settling ? call.context().ip : call.ip()};

        // The lock is taken before anything is read, so two saves of the same team cannot plan
        // from the same snapshot.
        lockTeam(db, *team);
        if (isDayClosed(db, team->saleDate))
            return call.refuse(closedDayText(team->saleDate) + QStringLiteral("\r카트요금을 "
                                                                              "변경할 수 없습니다."));
        const std::optional<TeamRecord> record = readTeamRecord(db, *team);
        const Params tp = teamParams(*team);

        // Visits are listed in check-in order (COME_SEQ), which decides which open visit receives
        // the remainder. A visit counts as settled only when PAY_YN is "Y".
        QList<TeamVisit> visits;
        {
            db::Query q(db);
            q.setSql(QStringLiteral("SELECT LOCKER_NO, LOCKER_SEQ, PAY_YN FROM HA010MS "
                                    "WHERE SALE_DATE = :SALE_DATE AND COME_COURSE = :COME_COURSE "
                                    "AND COME_TIME = :COME_TIME "
                                    "ORDER BY COME_SEQ, LOCKER_NO, LOCKER_SEQ%1")
                         .arg(db.dialect().forUpdate()));
            for (auto it = tp.begin(); it != tp.end(); ++it)
                q.bind(it.key(), it.value());
            q.open();
            while (q.next())
                visits.append({q.value(0), q.value(1), q.value(2) == QLatin1String("Y")});
            q.close();
        }
        QList<CartRow> rows;
        {
            db::Query q(db);
            // A NULL PAY_YN is treated as unpaid and a NULL PREPAY_GUBUN as not prepaid, so such
            // rows come out open ('O'). Every other row is fixed ('F').
            q.setSql(QStringLiteral(
                "SELECT LOCKER_NO, LOCKER_SEQ, SALE_AMT, DC_RATE, CASE WHEN "
                "COALESCE(PAY_YN, 'N') <> 'Y' AND COALESCE(PREPAY_GUBUN, 'D') <> 'P' "
                "THEN 'O' ELSE 'F' END FROM HA020MS WHERE SALE_DATE = :SALE_DATE "
                "AND COME_COURSE = :COME_COURSE AND COME_TIME = :COME_TIME "
                "AND MENU_GUBUN = :MENU_GUBUN"));
            for (auto it = tp.begin(); it != tp.end(); ++it)
                q.bind(it.key(), it.value());
            q.bind(QStringLiteral("MENU_GUBUN"), kMenuCartFee);
            q.open();
            while (q.next()) {
                rows.append({visitKeyText(q.value(0), q.value(1)), TextToInt64(q.value(2)),
                             TextToInt64(q.value(3)), q.value(4) == QLatin1String("O")});
            }
            q.close();
        }

        // A team whose cart rows came before its record (no numbers to show when loaded): a
        // save that sends no carts keeps them; numbers typed in take over.
        if (!record && carts == 0 && !rows.isEmpty())
            return;

        const CartCharge charge = priceCartCharge(db, carts, dc);
        // A charge for no carts needs no price, but one or more carts with no positive unit price
        // is refused.
        if (carts > 0 && charge.unitAmt <= 0)
            return call.refuse(QStringLiteral("카트요금(메뉴구분 22)이 등록되어 있지 않습니다."));
        qint64 fixed = 0;
        QSet<QString> fixedVisits;
        QHash<QString, QList<CartRow>> openByVisit;
        // Fixed rows keep their amounts, and their visits leave the plan. Open rows are grouped by
        // visit so that they can be compared with the plan.
        for (const CartRow &r : rows) {
            if (r.open) {
                openByVisit[r.visit].append(r);
            } else {
                fixed += r.saleAmt;
                fixedVisits.insert(r.visit);
            }
        }
        // For example, a new charge of 120000 with 40000 already settled leaves 80000 to spread.
        // If 150000 were already settled, rest would be -30000 and the call is refused.
        const qint64 rest = charge.saleAmt - fixed;
        if (rest < 0) {
            return call.refuse(QStringLiteral("이미 정산(선불)된 카트요금 %1원이 새 카트요금 %2원보다 "
                                              "많습니다.\r카트 대수와 할인율을 확인하십시오.")
                                   .arg(fixed)
                                   .arg(charge.saleAmt));
        }
        const QList<std::pair<QString, qint64>> plan = cartPlan(visits, fixedVisits, rest);
        // A team with no visits at all goes on with an empty plan. The posted total is then not
        // checked against the charge.
        if (plan.isEmpty() && rest != 0 && !visits.isEmpty()) {
            return call.refuse(QStringLiteral("카트요금 %1원을 받을 미정산 내장객이 없습니다. (%2)")
                                   .arg(rest)
                                   .arg(teamText(*team)));
        }

        // The rows already there stay when they are what the charge gives.
        bool same = true;
        QSet<QString> planned;
        // The rows stay unchanged only when each planned visit has exactly one open row with the
        // planned amount and the charge's rate, and no unplanned visit has an open row left over.
        for (const auto &[visit, amount] : plan) {
            planned.insert(visit);
            const QList<CartRow> have = openByVisit.value(visit);
            if (have.size() != 1 || have.first().saleAmt != amount
                || have.first().dcRate != charge.dcPercent)
                same = false;
        }
        for (auto it = openByVisit.begin(); it != openByVisit.end(); ++it) {
            if (!planned.contains(it.key()))
                same = false;
        }

        // When the rows already match, HA020MS is not written at all, and only the team record may
        // change.
        if (!same) {
            // Cart rows of a visit that a cashier holds in settlement change only when the
            // desk named that visit as the one it knowingly changes.
            QSet<QString> touched = planned;
            // The touched set covers the visits that would get new rows and those whose open rows
            // would be replaced or removed.
            for (auto it = openByVisit.begin(); it != openByVisit.end(); ++it)
                touched.insert(it.key());
            db::Query q(db);
            // This scans every settlement mark of the day and keeps only those on touched visits.
            q.setSql(QStringLiteral("SELECT LOCKER_NO, LOCKER_SEQ FROM HA090MS "
                                    "WHERE SALE_DATE = :SALE_DATE ORDER BY LOCKER_NO, LOCKER_SEQ"));
            q.bind(QStringLiteral("SALE_DATE"), team->saleDate);
            q.open();
            QStringList held;
            while (q.next()) {
                const QString key = visitKeyText(q.value(0), q.value(1));
                // Only the visit named through AU_IP is exempt, and only when both its locker and
                // its sequence match the mark.
                const bool named = settling && settling->lockerNo == q.value(0)
                                   && settling->lockerSeq == TextToInt64(q.value(1));
                if (touched.contains(key) && !named)
                    held << QStringLiteral("%1-%2").arg(q.value(0), q.value(1));
            }
            q.close();
            if (!held.isEmpty()) {
                return call.refuse(QStringLiteral("정산중인 락카(%1)의 카트요금은 바꿀 수 "
                                                  "없습니다.\r정산을 마치거나 취소한 뒤 "
                                                  "저장하십시오.")
                                       .arg(held.join(QStringLiteral(", "))));
            }
            postTeamCartCharge(db, *team, carts, dc, audit);
            // This total covers all of the team's cart rows, fixed and open, so after posting it
            // must equal the new charge.
            const qint64 posted = TextToInt64(db.scalar(
                QStringLiteral("SELECT COALESCE(SUM(SALE_AMT), 0) FROM HA020MS "
                               "WHERE SALE_DATE = :SALE_DATE AND COME_COURSE = :COME_COURSE "
                               "AND COME_TIME = :COME_TIME AND MENU_GUBUN = '22'"),
                tp));
            // Refusals are all decided before the first write. A mismatch found after posting
            // therefore throws instead of refusing.
            if (!visits.isEmpty() && posted != charge.saleAmt) {
                throw db::DbError(QStringLiteral("카트요금 %1원이 %2원으로 나뉘었습니다. (%3)")
                                      .arg(charge.saleAmt)
                                      .arg(posted)
                                      .arg(teamText(*team)));
            }
        }
        // The team record is written only when it is missing or its cart numbers changed. CADY_CNT
        // stays as the slot confirmation left it.
        if (!record || record->cartCnt != carts || record->cartDc != dc) {
            saveTeamRecord(db, *team,
                           {{QStringLiteral("CART_CNT"), carts},
                            {QStringLiteral("CART_DC_RATE"), dc}},
                           audit);
        }
    });
}

// --- Caddy and cart slots --------------------------------------------------------------------

struct Slot
{
    QString seqNo;
    // The value is trimmed when read, so a blank column also counts as free.
    QString assigned;   // caddy or cart number, "" while free
};

// The table and column names are spliced into the SQL, so only the fixed HA011MS/CADY_NO and
// HA012MS/CART_NO pairs are passed in. The slots come back in SEQ_NO order and row-locked where
// the dialect supports it.
QList<Slot> lockSlots(db::Database &db, const TeamKey &team, const QString &table,
                      const QString &assignedColumn)
{
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT SEQ_NO, %1 FROM %2 WHERE POST_DATE = :POST_DATE "
                            "AND POST_COURSE = :POST_COURSE AND POST_TIME = :POST_TIME "
                            "ORDER BY SEQ_NO%3")
                 .arg(assignedColumn, table, db.dialect().forUpdate()));
    q.bind(QStringLiteral("POST_DATE"), team.saleDate)
        .bind(QStringLiteral("POST_COURSE"), team.comeCourse)
        .bind(QStringLiteral("POST_TIME"), team.comeTime);
    q.open();
    QList<Slot> list;
    while (q.next())
        list.append({q.value(0), q.value(1).trimmed()});
    q.close();
    return list;
}

QStringList assignedOf(const QList<Slot> &list)
{
    QStringList out;
    for (const Slot &s : list) {
        if (!s.assigned.isEmpty())
            out << s.assigned;
    }
    return out;
}

void insertSlots(db::Database &db, const TeamKey &team, const QString &table, qint64 count,
                 const PostAudit &audit)
{
    db::Query q(db);
    q.setSql(QStringLiteral("INSERT INTO %1 (POST_DATE, POST_COURSE, POST_TIME, SEQ_NO, U_EMP_NO, "
                            "U_IP, U_DATE) VALUES (:POST_DATE, :POST_COURSE, :POST_TIME, :SEQ_NO, "
                            ":U_EMP_NO, :U_IP, %2)")
                 .arg(table, db.dialect().nowText()));
    // SEQ_NO is zero-padded to two characters: 1 becomes "01" and 12 becomes "12". A count of 0
    // inserts nothing, which is how a team with no carts gets no cart slots.
    for (qint64 i = 1; i <= count; ++i) {
        q.bind(QStringLiteral("POST_DATE"), team.saleDate)
            .bind(QStringLiteral("POST_COURSE"), team.comeCourse)
            .bind(QStringLiteral("POST_TIME"), team.comeTime)
            .bind(QStringLiteral("SEQ_NO"), QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')))
            .bind(QStringLiteral("U_EMP_NO"), audit.empNo)
            .bind(QStringLiteral("U_IP"), audit.ip);
        q.exec();
    }
}

void registerRoundInfo(db::ProcRegistry &registry)
{
    // Game progress: "2" makes the team's caddy slots (HA011MS) and cart slots (HA012MS) that
    // the starter fills, "3" takes them back while nobody has been assigned yet.
    db::ProcDecl p(QStringLiteral("PR_HAI010_04"), db::ProcKind::Write);
    const db::InParam postDate = p.in("APOST_DATE");
    const db::InParam postCourse = p.in("APOST_COURSE");
    const db::InParam postTime = p.in("APOST_TIME");
    const db::InParam cadyCnt = p.in("APOST_CADY_CNT");
    const db::InParam cartCnt = p.in("APOST_CART_CNT");
    const db::InParam postStatus = p.in("APOST_STATUS");
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    p.out("AMSG");
    registry.add(p, [=](db::ProcCall &call) {
        db::Database &db = call.db();
        // The status is checked first, because the counts are validated only when confirming.
        const QString status = call.text(postStatus).trimmed();
        if (status != kConfirm && status != kWithdraw) {
            return call.refuse(QStringLiteral("처리구분은 '2'(확정) 또는 '3'(취소)만 가능합니다. "
                                              "(%1)")
                                   .arg(status));
        }
        const std::optional<TeamKey> team = teamOf(call, postDate, postCourse, postTime);
        if (!team)
            return;
        const PostAudit audit{call.empNo(), call.ip()};
        const qint64 caddies = call.number(cadyCnt);
        const qint64 carts = call.number(cartCnt);
        // Withdrawing ignores the counts, so the screen's numbers need not be valid to take the
        // slots back.
        if (status == kConfirm) {
            if (caddies < 1 || caddies > kMaxSlots)
                return call.refuse(QStringLiteral("배치캐디는 1명에서 %1명 사이로 입력하십시오.")
                                       .arg(kMaxSlots));
            if (carts < 0 || carts > kMaxSlots)
                return call.refuse(QStringLiteral("배치카트는 0대에서 %1대 사이로 입력하십시오.")
                                       .arg(kMaxSlots));
        }

        lockTeam(db, *team);
        if (isDayClosed(db, team->saleDate))
            return call.refuse(closedDayText(team->saleDate)
                               + QStringLiteral("\r경기진행 정보를 바꿀 수 없습니다."));
        // Both slot lists are row-locked under the team lock before any decision, so the
        // assignment checks and the delete see the same rows.
        const QList<Slot> caddySlots = lockSlots(db, *team, QStringLiteral("HA011MS"),
                                                 QStringLiteral("CADY_NO"));
        const QList<Slot> cartSlots = lockSlots(db, *team, QStringLiteral("HA012MS"),
                                                QStringLiteral("CART_NO"));

        if (status == kWithdraw) {
            if (caddySlots.isEmpty() && cartSlots.isEmpty())
                return call.refuse(QStringLiteral("취소할 경기진행 정보가 없습니다."));
            // Any caddy assignment blocks the withdrawal before cart assignments are even looked
            // at, so the message names the caddies first.
            const QStringList caddyNos = assignedOf(caddySlots);
            if (!caddyNos.isEmpty()) {
                return call.refuse(QStringLiteral("캐디가 배정되어(%1) 경기진행 정보를 취소할 수 "
                                                  "없습니다.\r스타트에서 배정을 먼저 "
                                                  "취소하십시오.")
                                       .arg(caddyNos.join(QStringLiteral(", "))));
            }
            const QStringList cartNos = assignedOf(cartSlots);
            if (!cartNos.isEmpty()) {
                return call.refuse(QStringLiteral("카트가 배정되어(%1) 경기진행 정보를 취소할 수 "
                                                  "없습니다.\r스타트에서 배정을 먼저 "
                                                  "취소하십시오.")
                                       .arg(cartNos.join(QStringLiteral(", "))));
            }
            const Params slotKey{{QStringLiteral("POST_DATE"), team->saleDate},
                                 {QStringLiteral("POST_COURSE"), team->comeCourse},
                                 {QStringLiteral("POST_TIME"), team->comeTime}};
            // Both slot tables are cleared only after every assignment check has passed, so
            // nothing is deleted while any slot is assigned.
            for (const char *table : {"HA011MS", "HA012MS"}) {
                db.exec(QStringLiteral("DELETE FROM %1 WHERE POST_DATE = :POST_DATE "
                                       "AND POST_COURSE = :POST_COURSE AND POST_TIME = :POST_TIME")
                            .arg(QLatin1String(table)),
                        slotKey);
            }
            return;
        }

        // Any existing slot refuses the confirmation, so a second confirm cannot add a second set
        // of slots.
        if (!caddySlots.isEmpty() || !cartSlots.isEmpty())
            return call.refuse(QStringLiteral("이미 확정된 경기진행 정보가 있습니다."));
        const qint64 visits = TextToInt64(db.scalar(
            QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE SALE_DATE = :SALE_DATE "
                           "AND COME_COURSE = :COME_COURSE AND COME_TIME = :COME_TIME"),
            teamParams(*team)));
        if (visits == 0) {
            return call.refuse(QStringLiteral("내장객이 등록되지 않은 팀입니다. 내장객을 먼저 "
                                              "저장하십시오."));
        }
        // The carts come from the team record: the slots are the carts the team is charged.
        const std::optional<TeamRecord> record = readTeamRecord(db, *team);
        // A team without a record has no charged cart count to compare against, so the entered
        // carts are accepted and then saved.
        if (record && record->cartCnt != carts) {
            return call.refuse(QStringLiteral("배치카트(%1대)가 저장된 카트 대수(%2대)와 다릅니다.\r"
                                              "먼저 저장하십시오.")
                                   .arg(carts)
                                   .arg(record->cartCnt));
        }
        insertSlots(db, *team, QStringLiteral("HA011MS"), caddies, audit);
        insertSlots(db, *team, QStringLiteral("HA012MS"), carts, audit);
        // A new record also gets CART_CNT, so the record made here agrees with the cart slots just
        // inserted.
        if (!record || record->cadyCnt != caddies) {
            QHash<QString, qint64> numbers{{QStringLiteral("CADY_CNT"), caddies}};
            if (!record)
                numbers.insert(QStringLiteral("CART_CNT"), carts);
            saveTeamRecord(db, *team, numbers, audit);
        }
    });
}

// --- Reservation remarks and meal mark -------------------------------------------------------

void registerRsvRemark(db::ProcRegistry &registry)
{
    // The reservation's remarks (CA020MS.REMARKS) and the golf package's meal on rain
    // cancellation (CA022MS.FOOD_YN "Y", else null) on every package row of the reservation;
    // a reservation without a package row gets the front desk's row when the mark is set.
    db::ProcDecl p(QStringLiteral("PR_HAI010_07"), db::ProcKind::Write);
    const db::InParam rsvNo = p.in("ARSV_NO");
    const db::InParam remarks = p.in("AREMARKS");
    const db::InParam foodYn = p.in("AFOOD_YN");
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    registry.add(p, [=](db::ProcCall &call) {
        db::Database &db = call.db();
        // A missing reservation number throws a DbError instead of refusing the call.
        const QString rsv = call.text(rsvNo).trimmed();
        if (rsv.isEmpty())
            throw db::DbError(QStringLiteral("예약번호가 없습니다. 예약된 티업시간을 선택하십시오."));
        db::Query q(db);
        // The reservation row is locked, and its date, time, charge kind and guest are kept for a
        // package row this call may insert.
        q.setSql(QStringLiteral("SELECT COME_DATE, COME_TIME, CHARGE_GUBUN, GUEST_NAME "
                                "FROM CA020MS WHERE RSV_NO = :RSV_NO%1")
                     .arg(db.dialect().forUpdate()));
        q.bind(QStringLiteral("RSV_NO"), rsv);
        q.open();
        if (!q.next())
            throw db::DbError(QStringLiteral("예약 정보가 없습니다. (예약번호 %1)").arg(rsv));
        const QString comeDate = q.value(0), comeTime = q.value(1), charge = q.value(2),
                      guest = q.value(3);
        q.close();

        // Only "Y" or "y" sets the meal mark; any other value clears it.
        const bool food = call.text(foodYn).trimmed().compare(QLatin1String("Y"),
                                                              Qt::CaseInsensitive)
                          == 0;
        const QString now = db.dialect().nowText();
        db.exec(QStringLiteral("UPDATE CA020MS SET REMARKS = :REMARKS, U_EMP_NO = :U_EMP_NO, "
                               "U_IP = :U_IP, U_DATE = %1 WHERE RSV_NO = :RSV_NO")
                    .arg(now),
                {{QStringLiteral("REMARKS"), call.text(remarks)},
                 {QStringLiteral("U_EMP_NO"), call.empNo()},
                 {QStringLiteral("U_IP"), call.ip()},
                 {QStringLiteral("RSV_NO"), rsv}});

        db::Query u(db);
        // The mark is spliced in as the literal 'Y' or NULL and applied to every package row of
        // the reservation in one update.
        u.setSql(QStringLiteral("UPDATE CA022MS SET FOOD_YN = %1, U_EMP_NO = :U_EMP_NO, "
                                "U_IP = :U_IP, U_DATE = %2 WHERE RSV_NO = :RSV_NO")
                     .arg(food ? QStringLiteral("'Y'") : QStringLiteral("NULL"), now));
        u.bind(QStringLiteral("U_EMP_NO"), call.empNo())
            .bind(QStringLiteral("U_IP"), call.ip())
            .bind(QStringLiteral("RSV_NO"), rsv);
        // An insert happens only when the mark is being set and the reservation has no package row
        // at all. Clearing the mark never creates a row.
        if (u.exec() > 0 || !food)
            return;
        // The new package row is filed under the front desk's business code (kFrontUpjang) and
        // copies its visit details from the reservation read above.
        db.exec(QStringLiteral("INSERT INTO CA022MS (RSV_NO, UPJANG_CODE, FOOD_YN, COME_DATE, "
                               "COME_TIME, CHARGE_GUBUN, GUEST_NAME, U_EMP_NO, U_IP, U_DATE) "
                               "VALUES (:RSV_NO, :UPJANG_CODE, 'Y', :COME_DATE, :COME_TIME, "
                               ":CHARGE_GUBUN, :GUEST_NAME, :U_EMP_NO, :U_IP, %1)")
                    .arg(now),
                {{QStringLiteral("RSV_NO"), rsv},
                 {QStringLiteral("UPJANG_CODE"), kFrontUpjang},
                 {QStringLiteral("COME_DATE"), comeDate},
                 {QStringLiteral("COME_TIME"), comeTime},
                 {QStringLiteral("CHARGE_GUBUN"), charge},
                 {QStringLiteral("GUEST_NAME"), guest},
                 {QStringLiteral("U_EMP_NO"), call.empNo()},
                 {QStringLiteral("U_IP"), call.ip()}});
    });
}

} // namespace

// Registers the cart charge, the slot confirmation and withdrawal, and the reservation remark
// procedures on the given registry.
void registerTeamProcedures(db::ProcRegistry &registry)
{
    registerCartCharge(registry);
    registerRoundInfo(registry);
    registerRsvRemark(registry);
}

} // namespace server
