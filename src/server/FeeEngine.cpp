/*
 * Decides a player's green fee from the fee tables and offers it as the read-only procedure
 * PR_HZI010_01. determineFee works in a fixed order. One query reads the membership, the asked
 * charge kind's flags, the default charge kind and the date's holiday. The charge kind is then
 * settled and the day kind derived. The rules of that kind valid on the date are fetched and
 * ranked in code by ruleRank, and the lowest rank wins. Its three statements live in a
 * process-wide table keyed by the Database object's address, and an entry is dropped when that
 * connection's driver is destroyed. dayKindOf and effectiveFeeTable run their own queries on the
 * holiday calendar and the rule table.
 */
#include "server/FeeEngine.h"

#include "server/FeeTax.h"
#include "core/Utils.h"

#include <QDate>
#include <QHash>
#include <QSqlDriver>

#include <algorithm>

namespace server {

namespace {

// The discount kind used when no rule was found and neither the request nor the member record
// names one; it is the same '00' that the rule query falls back to.
const QString kDefaultRate = QStringLiteral("00");

// Returns an invalid QDate unless the text is eight characters that IsValidYmd accepts, so callers
// only test isValid(); "20240315" is cut into 2024, 03 and 15.
QDate dateOf(const QString &ymd)
{
    if (ymd.size() != 8 || !IsValidYmd(ymd))
        return {};
    return QDate(ymd.left(4).toInt(), ymd.mid(4, 2).toInt(), ymd.mid(6, 2).toInt());
}

// Accepts exactly four digits with the hour at most 23 and the minute at most 59: "0730" passes,
// while "2400" and "0960" fail.
bool validTime(const QString &hhmm)
{
    if (hhmm.size() != 4)
        return false;
    for (QChar c : hhmm) {
        if (!c.isDigit())
            return false;
    }
    return hhmm.left(2).toInt() <= 23 && hhmm.mid(2).toInt() <= 59;
}

// Minutes since midnight, e.g. "0730" gives 7*60+30 = 450; it checks nothing and is applied to the
// rules' stored TIME_FROM and TIME_TO as they are.
int minutesOf(const QString &hhmm)
{
    return hhmm.left(2).toInt() * 60 + hhmm.mid(2, 2).toInt();
}

// A holiday falls back to the weekend kind; a weekday or weekend is its own fallback, so for those
// kinds ruleRank's exact test always matches before the fallback test is reached.
QString dayFallback(const QString &dayKind)
{
    return dayKind == kDayHoliday ? kDayWeekend : dayKind;
}

// The player's facts and the date's holiday in one round trip.
const QString &classSql()
{
    // The constant one-row FROM with LEFT JOINs makes the query return a single row even when the
    // charge kind, the code or the member is unknown; determineFee reads the missing parts as
    // empty values. DEFAULT_CHARGE is the smallest kind flagged default, and HOLIDAY_DAY is empty
    // for a date not in the calendar.
    static const QString sql = QStringLiteral(
        "SELECT K.CHARGE_GUBUN AS KIND_CODE, K.MEMBER_YN, K.OWN_CLASS_YN, "
        "Z.DETAIL AS CODE_DETAIL, "
        "M.MEMBER_NO, M.GOLF_CODE, M.GOLF_RATE_CODE, M.USE_DATE_TO, M.CANCEL_DATE, "
        "(SELECT MIN(D.CHARGE_GUBUN) FROM HK030MS D WHERE D.DEFAULT_YN = 'Y') AS DEFAULT_CHARGE, "
        "(SELECT H.DAY_GUBUN FROM HK020MS H WHERE H.HOLIDAY_DATE = :SALE_DATE) AS HOLIDAY_DAY "
        "FROM (SELECT 1 AS ONE) X "
        "LEFT JOIN HK030MS K ON K.CHARGE_GUBUN = :CHARGE_GUBUN "
        "LEFT JOIN ZX010MS Z ON Z.HEAD = 'B0003' AND Z.DETAIL = :CHARGE_GUBUN "
        "LEFT JOIN BB010MS M ON M.MEMBER_NO = :MEMBER_NO");
    return sql;
}

// The charge kind's rules valid on the date, each with the names of the codes it would give;
// the best one is chosen in code (a handful of rows: cheaper than ranking them in SQL).
const QString &ruleSql()
{
    // Columns 0 to 19 are read by position in ruleRank and determineFee, so moving one means
    // renumbering both. APPLY is the rule's APPLY_CHARGE_GUBUN unless it is blank. FINAL_RATE
    // takes the asked kind, then the member's, then the rule's, then '00'. DATED is 'N' only for
    // the open range 00000000 to 99999999. A null USE_YN counts as switched on. RATE_FOUND is
    // empty when the final kind is not a B0021 code.
    static const QString sql = QStringLiteral(
        "SELECT R.RULE_NO, R.GREEN_FEE, R.APPLY, R.FINAL_RATE, R.GUEST_TYPE, R.BUSINESS_GUBUN, "
        "R.DETAIL_GUBUN, C.DETAIL_NAME AS CHARGE_NAME, B.DETAIL AS RATE_FOUND, "
        "B.DETAIL_NAME AS RATE_NAME, B.ITEM1 AS RATE_PERCENT, G.DETAIL_NAME AS GUEST_NAME, "
        "U.DETAIL_NAME AS BUSINESS_NAME, D.DETAIL_NAME AS DETAIL_NAME, R.DAY_GUBUN, "
        "R.ROUND_GUBUN, R.COURSE_CODE, R.TIME_FROM, R.TIME_TO, R.DATED "
        "FROM (SELECT RULE_NO, GREEN_FEE, COALESCE(NULLIF(APPLY_CHARGE_GUBUN, ''), CHARGE_GUBUN) "
        "AS APPLY, COALESCE(CAST(:RATE_GUBUN AS TEXT), CAST(:MEMBER_RATE AS TEXT), "
        "NULLIF(RATE_GUBUN, ''), '00') AS FINAL_RATE, GUEST_TYPE, BUSINESS_GUBUN, DETAIL_GUBUN, "
        "DAY_GUBUN, ROUND_GUBUN, COURSE_CODE, TIME_FROM, TIME_TO, "
        "CASE WHEN DATE_FROM = '00000000' AND DATE_TO = '99999999' THEN 'N' ELSE 'Y' END "
        "AS DATED FROM HK010MS WHERE CHARGE_GUBUN = :CHARGE_GUBUN "
        "AND COALESCE(USE_YN, 'Y') <> 'N' AND DATE_FROM <= :SALE_DATE "
        "AND DATE_TO >= :SALE_DATE) R "
        "LEFT JOIN ZX010MS C ON C.HEAD = 'B0003' AND C.DETAIL = R.APPLY "
        "LEFT JOIN ZX010MS B ON B.HEAD = 'B0021' AND B.DETAIL = R.FINAL_RATE "
        "LEFT JOIN ZX010MS G ON G.HEAD = 'Z0006' AND G.DETAIL = R.GUEST_TYPE "
        "LEFT JOIN ZX010MS U ON U.HEAD = 'C0021' AND U.DETAIL = R.BUSINESS_GUBUN "
        "LEFT JOIN ZX010MS D ON D.HEAD = 'C0102' AND D.DETAIL = R.DETAIL_GUBUN");
    return sql;
}

// How well a rule fits (smaller is better, compared in order); empty when it does not fit.
QList<int> ruleRank(const db::Query &q, const QString &day, const QString &round,
                    const QString &course, const QString &time)
{
    // Positions 14 to 18 are DAY_GUBUN, ROUND_GUBUN, COURSE_CODE, TIME_FROM and TIME_TO of
    // ruleSql.
    const QString ruleDay = q.value(14), ruleRound = q.value(15), ruleCourse = q.value(16);
    const QString from = q.value(17), to = q.value(18);
    // The day rank is 0 for the day kind itself, 1 for the weekend rule on a holiday and 2 for
    // '*'; any other named day kind does not fit at all.
    int dayRank = 2;
    if (ruleDay == day)
        dayRank = 0;
    else if (ruleDay == dayFallback(day))
        dayRank = 1;
    else if (ruleDay != kAnyValue)
        return {};
    if (ruleRound != kAnyValue && ruleRound != round)
        return {};
    if (ruleCourse != kAnyValue && ruleCourse != course)
        return {};
    // Band length in minutes, where smaller ranks better: with bands 0500-1200 (420) and 0600-0800
    // (120) and tee time 0700, the 120 band wins.
    int width = minutesOf(to) - minutesOf(from);
    // The band is half-open, so a tee time equal to TIME_TO does not fit. The text comparison
    // orders correctly because both sides are four-digit hhmm. With no tee time, negating the
    // width makes -420 rank ahead of -120, so the widest band wins.
    if (time.isEmpty())
        width = -width;   // no valid tee time: the whole-day rule
    else if (!(from <= time && time < to))
        return {};
    // QList's operator< compares field by field, so an earlier field decides alone: a '*'-round
    // rule loses to a named-round rule even when its day kind matches exactly and the other's is
    // '*'.
    return {ruleRound == kAnyValue ? 1 : 0, dayRank, ruleCourse == kAnyValue ? 1 : 0, width,
            q.value(19) == QLatin1String("Y") ? 0 : 1, q.value(0).toInt()};
}

// The statements of the determination, prepared once per connection: the desk calls it on
// every change of a player's row, and preparing these joins costs far more than running them.
// An entry goes with its connection (the driver's end); entries still there when the program
// ends are left to it.
struct Statements
{
    // The queries carry no SQL of their own: determineFee sets and runs player and rules, and
    // nameCodes sets and runs names, each time they are used.
    explicit Statements(db::Database &db) : player(db), rules(db), names(db) {}
    db::Query player;
    db::Query rules;
    db::Query names;
};

Statements &statementsFor(db::Database &db)
{
    // Never destroyed: a connection that outlives the statics (one held in a static itself)
    // still finds the table when its driver goes at exit.
    static auto &cache = *new QHash<const db::Database *, Statements *>;
    // The same Database object gets the same statements back; a second Database object, even on
    // the same connection, gets its own entry.
    if (Statements *s = cache.value(&db))
        return *s;
    // A closed database is refused here, before any entry is created.
    QSqlDriver *driver = db.isOpen() ? db.handle().driver() : nullptr;
    if (!driver)
        throw db::DbError(QStringLiteral("데이터베이스에 연결되어 있지 않습니다."));
    auto s = new Statements(db);
    cache.insert(&db, s);
    // Only the address is captured, because the Database may already be gone when its driver is
    // destroyed; removing the entry keeps a later Database at the same address from finding
    // statements of a dead connection.
    QObject::connect(driver, &QObject::destroyed, [key = &db] { delete cache.take(key); });
    return *s;
}

// Names of a charge kind and a discount kind when no rule applies.
void nameCodes(db::Database &db, FeeResult &r, bool *rateFound)
{
    // Called only when no rule fit, after determineFee has put the charge and discount kinds into
    // r. rateFound becomes true only when the discount row exists. An unknown charge kind leaves
    // chargeGubunName as it was.
    db::Query &q = statementsFor(db).names;
    q.setSql(QStringLiteral(
        "SELECT HEAD, DETAIL, DETAIL_NAME FROM ZX010MS "
        "WHERE (HEAD = 'B0003' AND DETAIL = :CHARGE_GUBUN) "
        "OR (HEAD = 'B0021' AND DETAIL = :RATE_GUBUN)"));
    q.bind(QStringLiteral("CHARGE_GUBUN"), r.chargeGubun);
    q.bind(QStringLiteral("RATE_GUBUN"), r.rateGubun);
    q.open();
    *rateFound = false;
    while (q.next()) {
        // The WHERE clause allows only two heads, so any row that is not B0003 is the discount
        // code.
        if (q.value(0) == QLatin1String("B0003")) {
            r.chargeGubunName = q.value(2);
        } else {
            r.rateGubunName = q.value(2);
            *rateFound = true;
        }
    }
    q.close();
}

} // namespace

QString weekdayKindOf(const QString &ymd)
{
    const QDate d = dateOf(ymd);
    if (!d.isValid())
        return {};
    // Qt numbers Monday 1 to Sunday 7, so days 6 and 7 are the weekend.
    return d.dayOfWeek() >= Qt::Saturday ? kDayWeekend : kDayWeekday;
}

QString dayKindOf(db::Database &db, const QString &ymd, QString *holidayName)
{
    // The name is cleared first, so it stays empty for an ordinary day, an invalid date or a
    // calendar row without a day kind.
    if (holidayName)
        holidayName->clear();
    const QString weekday = weekdayKindOf(ymd);
    if (weekday.isEmpty())
        return {};
    db::Query q(db);
    q.setSql(QStringLiteral(
        "SELECT DAY_GUBUN, HOLIDAY_NAME FROM HK020MS WHERE HOLIDAY_DATE = :HOLIDAY_DATE"));
    q.bind(QStringLiteral("HOLIDAY_DATE"), ymd);
    q.open();
    QString kind = weekday;
    // A calendar row with a blank DAY_GUBUN is ignored, and the weekday kind stands.
    if (q.next() && !q.value(0).trimmed().isEmpty()) {
        kind = q.value(0).trimmed();
        if (holidayName)
            *holidayName = q.value(1);
    }
    q.close();
    return kind;
}

FeeResult determineFee(db::Database &db, const FeeRequest &request)
{
    FeeResult r;
    // Only the first refusal is kept: a bad date together with a bad time reports the bad date.
    // Every later step still runs with the best fallback.
    auto refuse = [&r](const QString &message) {
        if (r.message.isEmpty())
            r.message = message;
    };

    const QString date = request.saleDate.trimmed();
    const QString time = request.comeTime.trimmed();
    const QString memberNo = request.memberNo.trimmed();
    const QString asked = request.chargeGubun.trimmed();
    const QString askedRate = request.rateGubun.trimmed();
    const bool dateOk = dateOf(date).isValid();
    const bool timeOk = validTime(time);
    if (!dateOk)
        refuse(FeeMessages::badDate);
    if (!timeOk)
        refuse(FeeMessages::badTime);

    // 1. The player's class, the charge kind asked for and the date's holiday.
    Statements &statements = statementsFor(db);
    db::Query &q = statements.player;
    q.setSql(classSql());
    q.bind(QStringLiteral("SALE_DATE"), date);
    q.bind(QStringLiteral("CHARGE_GUBUN"), asked);
    q.bind(QStringLiteral("MEMBER_NO"), memberNo);
    q.open();
    // The result of next() is not needed, because classSql yields one row whatever the inputs.
    q.next();
    // The asked kind counts as known if either HK030MS or the charge-kind code group has it.
    const bool askedKnown = !q.value(QStringLiteral("KIND_CODE")).isEmpty()
                            || !q.value(QStringLiteral("CODE_DETAIL")).isEmpty();
    const bool askedMemberKind = q.value(QStringLiteral("MEMBER_YN")) == QLatin1String("Y");
    const bool askedOwnClass = q.value(QStringLiteral("OWN_CLASS_YN")) == QLatin1String("Y");
    const QString defaultCharge = q.value(QStringLiteral("DEFAULT_CHARGE"));
    const QString holidayDay = q.value(QStringLiteral("HOLIDAY_DAY")).trimmed();
    bool activeMember = false;
    QString memberClass, memberRate;
    // Cancellation is tested before expiry, and the dates compare as yyyymmdd text. USE_DATE_TO
    // 20240310 on the sale date 20240310 is already expired. With an invalid date, any non-empty
    // cancel or end date refuses. A refused member keeps activeMember false and is priced as a
    // guest.
    if (!memberNo.isEmpty()) {
        const QString cancel = q.value(QStringLiteral("CANCEL_DATE")).trimmed();
        const QString useTo = q.value(QStringLiteral("USE_DATE_TO")).trimmed();
        if (q.value(QStringLiteral("MEMBER_NO")).isEmpty()) {
            refuse(FeeMessages::unknownMember);
        } else if (!cancel.isEmpty() && (!dateOk || cancel <= date)) {
            refuse(FeeMessages::cancelledMember);
        } else if (!useTo.isEmpty() && (!dateOk || useTo <= date)) {
            refuse(FeeMessages::expiredMember);
        } else {
            activeMember = true;
            memberClass = q.value(QStringLiteral("GOLF_CODE")).trimmed();
            memberRate = q.value(QStringLiteral("GOLF_RATE_CODE")).trimmed();
        }
    }
    q.close();

    // 2. The charge kind to price.
    const QString fallback = activeMember && !memberClass.isEmpty() ? memberClass : defaultCharge;
    // The fallback is the active member's class, else the default kind. Only a member asking for
    // another class's kind gets the class itself rather than the fallback.
    QString charge = asked;
    if (asked.isEmpty()) {
        charge = fallback;
    } else if (!askedKnown) {
        refuse(FeeMessages::unknownCharge);
        charge = fallback;
    } else if (askedMemberKind && !activeMember) {
        refuse(FeeMessages::memberOnlyCharge);
        charge = fallback;
    } else if (askedOwnClass && activeMember && asked != memberClass) {
        refuse(FeeMessages::otherClassCharge);
        charge = memberClass;
    }

    // 3. The day kind.
    r.dayGubun = holidayDay.isEmpty() ? weekdayKindOf(date) : holidayDay;

    // 4. and 5. The rule, the discount and the names.
    bool ruleFound = false;
    bool rateFound = false;
    // Without a valid date or any charge kind no rules are read, and the code falls through to
    // nameCodes and the noRule refusal.
    if (dateOk && !charge.isEmpty()) {
        db::Query &rules = statements.rules;
        rules.setSql(ruleSql());
        rules.bind(QStringLiteral("RATE_GUBUN"), askedRate);
        rules.bind(QStringLiteral("MEMBER_RATE"), memberRate);
        rules.bind(QStringLiteral("CHARGE_GUBUN"), charge);
        rules.bind(QStringLiteral("SALE_DATE"), date);
        rules.open();
        const QString round = request.roundGubun.trimmed();
        const QString course = request.comeCourse.trimmed();
        QList<int> best;
        while (rules.next()) {
            // An invalid tee time is passed as empty, so ruleRank ranks by band width instead of
            // refusing every band.
            const QList<int> rank = ruleRank(rules, r.dayGubun, round, course,
                                             timeOk ? time : QString());
            // Only a strictly lower rank replaces the current best.
            if (rank.isEmpty() || (ruleFound && !(rank < best)))
                continue;
            best = rank;
            ruleFound = true;
            // Every field is copied from the row that ranks best, so r holds the winner once the
            // loop ends.
            r.ruleNo = TextToInt64(rules.value(0));
            r.ruleFee = TextToInt64(rules.value(1));
            r.chargeGubun = rules.value(2);
            r.rateGubun = rules.value(3);
            r.guestType = rules.value(4);
            r.businessGubun = rules.value(5);
            r.detailGubun = rules.value(6);
            r.chargeGubunName = rules.value(7);
            rateFound = !rules.value(8).isEmpty();
            r.rateGubunName = rules.value(9);
            // The percentage from ITEM1 is clamped to 0..100 before use.
            r.discountPercent = std::clamp<qint64>(TextToInt64(rules.value(10)), 0, 100);
            r.guestTypeName = rules.value(11);
            r.businessGubunName = rules.value(12);
            r.detailGubunName = rules.value(13);
        }
        rules.close();
    }
    if (!ruleFound) {
        r.chargeGubun = charge;
        // The discount kind uses the same order as FINAL_RATE. Guest type, business and detail
        // stay empty, and ruleFee stays 0.
        r.rateGubun = !askedRate.isEmpty() ? askedRate
                                           : (!memberRate.isEmpty() ? memberRate : kDefaultRate);
        nameCodes(db, r, &rateFound);
    }
    // unknownRate is refused before noRule, so it is the message shown when both apply.
    if (!rateFound)
        refuse(FeeMessages::unknownRate);
    if (!ruleFound)
        refuse(FeeMessages::noRule);
    if (!rateFound)
        r.discountPercent = 0;
    // The discount is rounded half up; 123450 at 15% gives 18517.5, rounded to 18518, so the green
    // fee is 104932.
    r.greenFee = r.ruleFee - roundedShare(r.ruleFee, r.discountPercent, 100);
    return r;
}

// Ignores tee time, member and discount, and lists every charge kind's rules for the date's day
// kind, its fallback and '*'.
QList<FeeTableRow> effectiveFeeTable(db::Database &db, const QString &ymd)
{
    QList<FeeTableRow> out;
    const QString day = dayKindOf(db, ymd);
    // An invalid date yields an empty day kind and an empty table, without reading the rules.
    if (day.isEmpty())
        return out;
    db::Query q(db);
    q.setSql(QStringLiteral(
        "SELECT R.RULE_NO, R.CHARGE_GUBUN, C.DETAIL_NAME, R.DAY_GUBUN, R.ROUND_GUBUN, "
        "R.COURSE_CODE, R.TIME_FROM, R.TIME_TO, R.APPLY_CHARGE_GUBUN, R.RATE_GUBUN, "
        "R.GUEST_TYPE, R.BUSINESS_GUBUN, R.DETAIL_GUBUN, R.GREEN_FEE, "
        "CASE WHEN R.DAY_GUBUN = :DAY_GUBUN THEN 0 WHEN R.DAY_GUBUN = :DAY_FALLBACK THEN 1 "
        "ELSE 2 END AS DAY_RANK "
        "FROM HK010MS R LEFT JOIN ZX010MS C ON C.HEAD = 'B0003' AND C.DETAIL = R.CHARGE_GUBUN "
        "WHERE COALESCE(R.USE_YN, 'Y') <> 'N' AND R.DAY_GUBUN IN (:DAY_GUBUN, :DAY_FALLBACK, '*') "
        "AND R.DATE_FROM <= :SALE_DATE AND R.DATE_TO >= :SALE_DATE "
        "ORDER BY R.CHARGE_GUBUN, R.ROUND_GUBUN, R.COURSE_CODE, R.TIME_FROM, R.TIME_TO, "
        "DAY_RANK, R.RULE_NO"));
    q.bind(QStringLiteral("DAY_GUBUN"), day);
    q.bind(QStringLiteral("DAY_FALLBACK"), dayFallback(day));
    q.bind(QStringLiteral("SALE_DATE"), ymd);
    q.open();
    // The ORDER BY puts DAY_RANK after the five key columns, so rows with equal keys are adjacent
    // and the first has the best day kind; comparing with the previous key is enough.
    QString lastKey;
    while (q.next()) {
        // Same conditions: the first (best day kind) hides the others.
        const QString key = QStringList{q.value(1), q.value(4), q.value(5), q.value(6), q.value(7)}
                                .join(u'|');
        if (key == lastKey)
            continue;
        lastKey = key;
        FeeTableRow row;
        row.ruleNo = TextToInt64(q.value(0));
        row.chargeGubun = q.value(1);
        row.chargeGubunName = q.value(2);
        row.dayGubun = q.value(3);
        row.roundGubun = q.value(4);
        row.courseCode = q.value(5);
        row.timeFrom = q.value(6);
        row.timeTo = q.value(7);
        row.applyChargeGubun = q.value(8);
        row.rateGubun = q.value(9);
        row.guestType = q.value(10);
        row.businessGubun = q.value(11);
        row.detailGubun = q.value(12);
        row.greenFee = TextToInt64(q.value(13));
        out.append(row);
    }
    q.close();
    return out;
}

// A refusal does not fail the call: it comes back in AMSG alongside the best codes and fee.
// ruleFee, discountPercent, ruleNo and dayGubun are not returned.
void registerFeeProcedures(db::ProcRegistry &registry)
{
    // The fee determination of the check-in screen, the fee-change dialog and the fee-module
    // test screen. It only reads: outside a transaction it takes no write lock.
    db::ProcDecl p(QStringLiteral("PR_HZI010_01"), db::ProcKind::ReadOnly);
    const db::InParam saleDate = p.in("ASALE_DATE");
    const db::InParam memberNo = p.in("AMEMBER_NO");
    const db::InParam chargeGubun = p.in("ACHARGE_GUBUN");
    const db::InParam rateGubun = p.in("ARATE_GUBUN");
    const db::InParam roundGubun = p.in("AROUND_GUBUN");
    const db::InParam comeCourse = p.in("ACOME_COURSE");
    const db::InParam comeTime = p.in("ACOME_TIME");
    const db::OutParam retCharge = p.out("ARETURN_CHARGE_GUBUN");
    const db::OutParam retChargeName = p.out("ARETURN_CHARGE_GUBUN_NAME");
    const db::OutParam retRate = p.out("ARETURN_RATE_GUBUN");
    const db::OutParam retRateName = p.out("ARETURN_RATE_GUBUN_NAME");
    const db::OutParam guestType = p.out("AGUEST_TYPE");
    const db::OutParam guestTypeName = p.out("AGUEST_TYPE_NAME");
    const db::OutParam business = p.out("ABUSINESS_GUBUN");
    const db::OutParam businessName = p.out("ABUSINESS_GUBUN_NAME");
    const db::OutParam detail = p.out("ADETAIL_GUBUN");
    const db::OutParam detailName = p.out("ADETAIL_GUBUN_NAME");
    const db::OutParam greenFee = p.out("AGREEN_FEE");
    const db::OutParam msg = p.out("AMSG");
    // The parameter handles are captured by value because p and the locals end when registration
    // returns.
    registry.add(p, [=](db::ProcCall &call) {
        FeeRequest req;
        req.saleDate = call.text(saleDate);
        req.memberNo = call.text(memberNo);
        req.chargeGubun = call.text(chargeGubun);
        req.rateGubun = call.text(rateGubun);
        req.roundGubun = call.text(roundGubun);
        req.comeCourse = call.text(comeCourse);
        req.comeTime = call.text(comeTime);
        const FeeResult r = determineFee(call.db(), req);
        call.set(retCharge, r.chargeGubun);
        call.set(retChargeName, r.chargeGubunName);
        call.set(retRate, r.rateGubun);
        call.set(retRateName, r.rateGubunName);
        call.set(guestType, r.guestType);
        call.set(guestTypeName, r.guestTypeName);
        call.set(business, r.businessGubun);
        call.set(businessName, r.businessGubunName);
        call.set(detail, r.detailGubun);
        call.set(detailName, r.detailGubunName);
        call.set(greenFee, r.greenFee);
        call.set(msg, r.message);
    });
}

} // namespace server
