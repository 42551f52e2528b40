/*
 * Answers the front desk's questions about business days, teams, locker visits, bills, course pars
 * and the locker board. Each question is one SQL statement run through the common query helpers
 * (firstValue, firstRow, forEachRow), with named parameters built by the small local helpers
 * below. Counters fall back to 0 when a read fails, and yes/no tests fall back to a default chosen
 * per routine. A locker status change is one conditional UPDATE built by prepareLockerStat; when
 * it touches no row, whyUnchanged reads the row back to sort out why. Each change and release
 * routine comes in two forms: one runs on a given connection and lets database errors reach the
 * caller, the other runs on the shared Temp query, catches std::exception and reports Failed or
 * -1.
 */
#include "common/LockerServices.h"

#include "common/SharedQuery.h"

#include "core/BusinessCodes.h"
#include "core/Globals.h"
#include "server/Numbers.h"
#include "shell/TfrmZZD000.h"

#include <QDate>

#include <exception>
#include <optional>

using common::Params;

namespace {

// Binds the business day under SALE_DATE; statements whose date column has another name
// (CX032MS.USE_DATE, HA011MS.POST_DATE) still use this parameter name.
Params dayParams(const QString &date)
{
    return {{QStringLiteral("SALE_DATE"), date}};
}

Params lockerParams(const QString &date, const QString &lockerNo)
{
    return {{QStringLiteral("SALE_DATE"), date}, {QStringLiteral("LOCKER_NO"), lockerNo}};
}

Params visitParams(const QString &date, const QString &lockerNo, const QString &lockerSeq)
{
    return {{QStringLiteral("SALE_DATE"), date},
            {QStringLiteral("LOCKER_NO"), lockerNo},
            {QStringLiteral("LOCKER_SEQ"), lockerSeq}};
}

// Team key; the statements compare it against COME_COURSE/COME_TIME of visits or
// POST_COURSE/POST_TIME of HA011MS.
Params teamParams(const QString &date, const QString &course, const QString &teeTime)
{
    return {{QStringLiteral("SALE_DATE"), date},
            {QStringLiteral("COURSE"), course},
            {QStringLiteral("TEE_TIME"), teeTime}};
}

// Reads the first column of the first row as an integer. Both fallback texts are "0", and a text
// that does not parse also gives 0, so a failed read cannot be told apart from a count of zero.
int countOf(const QString &sql, const Params &params)
{
    bool ok = false;
    const int n = common::firstValue(sql, params, QStringLiteral("0"), QStringLiteral("0"))
                      .toInt(&ok);
    return ok ? n : 0;
}

// True when the statement finds a row; `onError` when it fails.
bool anyRow(const QString &sql, const Params &params, bool onError)
{
    const std::optional<QStringList> row = common::firstRow(sql, params);
    if (!row)
        return onError;
    // An engaged but empty list means the statement ran and found nothing.
    return !row->isEmpty();
}

// Counts the distinct (COME_COURSE, COME_TIME) pairs of the day; an empty payYn drops the PAY_YN
// filter. The filter applies to rows before grouping, so a team with two paid and two unpaid
// players is counted by both CountPaidTeams and CountUnpaidTeams.
int countTeams(const QString &date, const QString &payYn)
{
    Params params = dayParams(date);
    QString where = QStringLiteral("SALE_DATE = :SALE_DATE");
    if (!payYn.isEmpty()) {
        where += QStringLiteral(" AND PAY_YN = :PAY_YN");
        params.insert(QStringLiteral("PAY_YN"), payYn);
    }
    // %1 here is only ever one of the two fixed texts above; the PAY_YN value itself goes in as a
    // bound parameter.
    return countOf(QStringLiteral("SELECT COUNT(*) FROM (SELECT COME_COURSE, COME_TIME "
                                  "FROM HA010MS WHERE %1 GROUP BY COME_COURSE, COME_TIME) T")
                       .arg(where),
                   params);
}

// Answers false when there is no data module, so callers then take their non-PostgreSQL SQL form.
bool isDatabasePostgres()
{
    TfrmZZD000 *dm = dataModule();
    return dm && dm->dbsDB.dialect().isPostgres();
}

// Next number of a day's bill, drawn from the day's counter and entered in the register.
QString nextBillNo(const QString &payGubun, const QString &date)
{
    // Returns empty when there is no data module, when the connection cannot be opened, or when
    // server::nextBillNo throws. The number comes back as plain decimal text with no padding.
    TfrmZZD000 *dm = dataModule();
    if (!dm || !OpenConnection())
        return {};
    try {
        return QString::number(server::nextBillNo(dm->dbsDB, date, payGubun));
    } catch (const std::exception &) {
        return {};
    }
}

// The one conditional statement of a state change. The holder columns follow the new state:
// set to the desk entering "M", cleared on leaving it. An automatic change out of "M" also
// requires the holder.
void prepareLockerStat(db::Query &q, const db::Dialect &dialect, const TLockerDesk &desk,
                       const QString &lockerNo, const QString &expected,
                       const QString &newStat, bool bySystem)
{
    const bool entersHold = newStat == QLatin1String("M");
    // Example: bySystem with expected "M" and newStat "I" adds the holder test, so the row changes
    // only for this desk's IP and employee. A change by hand, or any change that enters "M",
    // leaves the holder test out.
    const bool holderOnly = bySystem && expected == QLatin1String("M") && !entersHold;
    QString sql = QStringLiteral("UPDATE HA200MS SET LOCKER_STAT = :NEW_STAT, U_DATE = %1, "
                                 "U_EMP_NO = :U_EMP_NO, U_IP = :U_IP, ")
                      .arg(dialect.nowText());
    // Entering "M" writes this desk as the holder. Every other new state clears the holder,
    // including a move between two states that are not "M".
    sql += entersHold ? QStringLiteral("HOLD_IP = :HOLD_IP, HOLD_EMP_NO = :HOLD_EMP_NO ")
                      : QStringLiteral("HOLD_IP = NULL, HOLD_EMP_NO = NULL ");
    // The EXPECTED test makes the UPDATE a compare-and-set: if another desk has already moved the
    // locker out of the expected state, no row matches and nothing is written.
    sql += QStringLiteral("WHERE LOCKER_NO = :LOCKER_NO AND LOCKER_STAT = :EXPECTED");
    if (holderOnly)
        sql += QStringLiteral(" AND HOLD_IP = :DESK_IP AND HOLD_EMP_NO = :DESK_EMP_NO");
    q.setSql(sql);
    // U_IP is the desk's address even for a system change; only U_EMP_NO switches to "SYS".
    q.bind(QStringLiteral("NEW_STAT"), newStat)
        .bind(QStringLiteral("U_EMP_NO"), bySystem ? QStringLiteral("SYS") : desk.empNo)
        .bind(QStringLiteral("U_IP"), desk.ip)
        .bind(QStringLiteral("LOCKER_NO"), lockerNo)
        .bind(QStringLiteral("EXPECTED"), expected);
    // Only names that occur in the SQL text are bound. The HOLD_* and DESK_* parameters are bound
    // under the same conditions that added them to the statement above.
    if (entersHold) {
        q.bind(QStringLiteral("HOLD_IP"), desk.ip);
        q.bind(QStringLiteral("HOLD_EMP_NO"), desk.empNo);
    }
    if (holderOnly) {
        q.bind(QStringLiteral("DESK_IP"), desk.ip);
        q.bind(QStringLiteral("DESK_EMP_NO"), desk.empNo);
    }
}

// Why a conditional change found no row, read after the fact (the change itself is decided by
// the UPDATE alone).
TLockerChange whyUnchanged(db::Query &q, const TLockerDesk &desk, const QString &lockerNo,
                           const QString &expected, const QString &newStat, bool bySystem)
{
    // Reuses the query that just ran the UPDATE and replaces its SQL.
    q.setSql(QStringLiteral("SELECT LOCKER_STAT, HOLD_IP, HOLD_EMP_NO FROM HA200MS "
                            "WHERE LOCKER_NO = :LOCKER_NO"));
    q.bind(QStringLiteral("LOCKER_NO"), lockerNo);
    q.open();
    if (!q.next()) {
        q.close();
        return TLockerChange::NoLocker;
    }
    const QString stat = q.value(0);
    const TLockerDesk holder{q.value(1), q.value(2)};
    q.close();
    // Repeats prepareLockerStat's holder rule. The two must stay in step, or a refusal would be
    // judged against a condition the UPDATE never used.
    const bool holderOnly = bySystem && expected == QLatin1String("M")
                            && newStat != QLatin1String("M");
    // Without the holder test, only the expected-state check could have stopped the UPDATE.
    if (!holderOnly)
        return TLockerChange::OtherStat;
    // The locker has already left "M", so this desk's hold was cleared by another change.
    if (stat != QLatin1String("M"))
        return TLockerChange::HoldReleased;
    // A locker that is still "M" and held by this desk, yet was not updated, is reported as
    // OtherStat. A locker held by a different desk gives NotHolder.
    return holder == desk ? TLockerChange::OtherStat : TLockerChange::NotHolder;
}

TLockerChange changeOn(db::Query &q, const db::Dialect &dialect, const TLockerDesk &desk,
                       const QString &lockerNo, const QString &expected,
                       const QString &newStat, bool bySystem)
{
    // Empty arguments are refused before any SQL runs: an empty locker number gives NoLocker, an
    // empty state gives Failed.
    if (lockerNo.isEmpty())
        return TLockerChange::NoLocker;
    if (expected.isEmpty() || newStat.isEmpty())
        return TLockerChange::Failed;
    prepareLockerStat(q, dialect, desk, lockerNo, expected, newStat, bySystem);
    // exec returns the number of rows affected; any positive count means success.
    if (q.exec() > 0)
        return TLockerChange::Changed;
    return whyUnchanged(q, desk, lockerNo, expected, newStat, bySystem);
}

// The desk of a connection: its call context when it names one, else the signed-on desk.
TLockerDesk deskOf(const db::Database &db)
{
    // A context with either field set is used as a whole. A context with an IP but no employee
    // therefore yields a desk with an empty employee; EmpNo from the signed-on desk is not mixed
    // in.
    const db::CallContext &context = db.callContext();
    if (!context.ip.isEmpty() || !context.empNo.isEmpty())
        return {context.ip, context.empNo};
    return CurrentLockerDesk();
}

} // namespace

// --- Business day and counters -----------------------------------------------------------

bool IsDayClosed(const QString &date)
{
    // Only an exact "Y" counts as closed; every other result reads as open.
    return common::firstValue(QStringLiteral("SELECT CLOSE_YN FROM HC010MS "
                                             "WHERE SALE_DATE = :SALE_DATE"),
                              dayParams(date))
           == QLatin1String("Y");
}

QString ServerDayName(const QString &date)
{
    // The database reads the date as yyyymmdd; a text that is no such date gives no name
    // (checked here: SQLite would roll 20240231 over into March).
    if (date.size() != 8)
        return {};
    for (QChar c : date) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
    }
    // QDate rejects impossible days such as 20240231, which the digit test above lets through.
    if (!QDate::fromString(date, QStringLiteral("yyyyMMdd")).isValid())
        return {};
    // Both dialects number weekdays from 0 for Sunday, so one CASE list serves both statements.
    const QString names = QStringLiteral("WHEN 0 THEN '일요일' WHEN 1 THEN '월요일' "
                                         "WHEN 2 THEN '화요일' WHEN 3 THEN '수요일' "
                                         "WHEN 4 THEN '목요일' WHEN 5 THEN '금요일' "
                                         "WHEN 6 THEN '토요일'");
    QString sql;
    if (isDatabasePostgres()) {
        sql = QStringLiteral("SELECT CASE CAST(EXTRACT(DOW FROM TO_DATE(:INPUT_DATE, "
                             "'YYYYMMDD')) AS INTEGER) %1 END")
                  .arg(names);
    } else {
        // SQLite cannot parse yyyymmdd text, so the text is rebuilt as yyyy-mm-dd before STRFTIME
        // reads it, e.g. 20240315 becomes 2024-03-15.
        const QString iso = QStringLiteral("(SUBSTR(:INPUT_DATE, 1, 4) || '-' || "
                                           "SUBSTR(:INPUT_DATE, 5, 2) || '-' || "
                                           "SUBSTR(:INPUT_DATE, 7, 2))");
        // '%w' is not a QString::arg marker, so only %1 and %2 are replaced and STRFTIME receives
        // its weekday format intact.
        sql = QStringLiteral("SELECT CASE CAST(STRFTIME('%w', %1) AS INTEGER) %2 END")
                  .arg(iso, names);
    }
    return common::firstValue(sql, {{QStringLiteral("INPUT_DATE"), date}});
}

bool HasTeeTimes(const QString &date)
{
    // LIMIT 1 stops at the first slot found; a failed read answers false.
    return anyRow(QStringLiteral("SELECT 1 FROM CX032MS WHERE USE_DATE = :SALE_DATE LIMIT 1"),
                  dayParams(date), false);
}

int CountVisitors(const QString &date)
{
    // COUNT(LOCKER_NO) counts the day's visit rows with a non-null locker number, whether paid or
    // not.
    return countOf(QStringLiteral("SELECT COUNT(LOCKER_NO) FROM HA010MS "
                                  "WHERE SALE_DATE = :SALE_DATE"),
                   dayParams(date));
}

int CountTeams(const QString &date)
{
    return countTeams(date, {});
}

int CountPaidTeams(const QString &date)
{
    return countTeams(date, QStringLiteral("Y"));
}

int CountUnpaidTeams(const QString &date)
{
    return countTeams(date, QStringLiteral("N"));
}

bool NoCaddyAttendance(const QString &workDate)
{
    // A failed read or an empty row gives false. Only a count that succeeds and is 0 answers true.
    const std::optional<QStringList> row = common::firstRow(
        QStringLiteral("SELECT COUNT(CADY_NO) FROM HE020MS WHERE WORK_DATE = :WORK_DATE"),
        {{QStringLiteral("WORK_DATE"), workDate}});
    if (!row || row->isEmpty())
        return false;
    return row->first().toInt() == 0;
}

// --- Locker visits ---------------------------------------------------------------------------

bool IsLockerFree(const QString &date, const QString &lockerNo)
{
    // Free means the locker has no open (PAY_YN 'N') visit that day; settled visits do not block
    // it. A failed read answers false, so the locker is treated as taken.
    const std::optional<QStringList> row = common::firstRow(
        QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE SALE_DATE = :SALE_DATE "
                       "AND LOCKER_NO = :LOCKER_NO AND PAY_YN = 'N'"),
        lockerParams(date, lockerNo));
    if (!row || row->isEmpty())
        return false;
    return row->first().toInt() == 0;
}

QString NextLockerSeq(const QString &date, const QString &lockerNo)
{
    // COALESCE starts a locker that was not used that day at 1. Example: existing visits 1 and 2
    // give "3".
    return common::firstValue(QStringLiteral("SELECT COALESCE(MAX(LOCKER_SEQ), 0) + 1 "
                                             "FROM HA010MS WHERE SALE_DATE = :SALE_DATE "
                                             "AND LOCKER_NO = :LOCKER_NO"),
                              lockerParams(date, lockerNo), QStringLiteral("1"));
}

QString GetOpenLockerSeq(const QString &date, const QString &lockerNo)
{
    // Only the highest sequence is looked at. If visit 2 is settled while visit 1 is still open,
    // the answer is empty.
    const std::optional<QStringList> row = common::firstRow(
        QStringLiteral("SELECT LOCKER_SEQ, PAY_YN FROM HA010MS WHERE SALE_DATE = :SALE_DATE "
                       "AND LOCKER_NO = :LOCKER_NO ORDER BY LOCKER_SEQ DESC LIMIT 1"),
        lockerParams(date, lockerNo));
    if (!row || row->size() < 2 || row->at(1) != QLatin1String("N"))
        return {};
    return row->at(0);
}

int CountLockerVisits(const QString &date, const QString &lockerNo)
{
    return countOf(QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE SALE_DATE = :SALE_DATE "
                                  "AND LOCKER_NO = :LOCKER_NO"),
                   lockerParams(date, lockerNo));
}

TLockerInfo LoadLockerInfo(const QString &date, const QString &lockerNo)
{
    // The LEFT JOINs keep the visit even when its course code, charge kind or event has no
    // matching name row.
    const std::optional<QStringList> row = common::firstRow(
        QStringLiteral("SELECT T1.LOCKER_NO, T1.LOCKER_SEQ, T1.COME_COURSE, C.DETAIL_NAME, "
                       "T1.COME_TIME, T1.COME_NAME, T1.MEMBER_NO, T1.EVENT_NO, E.EVENT_NAME, "
                       "T1.CHARGE_GUBUN, G.DETAIL_NAME, T1.RSV_NO, FN_DZH030_02(T1.RSV_NO), "
                       "T1.JIBUL_LOCKER_NO, T1.JIBUL_LOCKER_SEQ, T1.PREPAY_TIME, T1.PAY_YN "
                       "FROM HA010MS T1 "
                       "LEFT JOIN ZX010MS C ON C.HEAD = 'C0101' AND C.DETAIL = T1.COME_COURSE "
                       "LEFT JOIN ZX010MS G ON G.HEAD = 'B0003' AND G.DETAIL = T1.CHARGE_GUBUN "
                       "LEFT JOIN FA010MS E ON E.EVENT_NO = T1.EVENT_NO "
                       "WHERE T1.SALE_DATE = :SALE_DATE AND T1.LOCKER_NO = :LOCKER_NO "
                       "ORDER BY T1.LOCKER_SEQ DESC LIMIT 1"),
        lockerParams(date, lockerNo));
    TLockerInfo info;
    // The 17 selected columns are read by position below, so the select list and these indexes
    // must change together.
    if (!row || row->size() < 17)
        return info;
    const QStringList &v = *row;
    info.LockerNo = v.at(0);
    info.LockerSeq = v.at(1);
    info.ComeCourse = v.at(2);
    info.ComeCourseName = v.at(3);
    info.ComeTime = v.at(4);
    // Formats hhmm as hh:mm, e.g. "0735" gives "07:35".
    if (!info.ComeTime.isEmpty())
        info.ComeTimeText = info.ComeTime.left(2) + QLatin1Char(':') + info.ComeTime.mid(2, 2);
    info.ComeName = v.at(5);
    info.MemberNo = v.at(6);
    info.EventNo = v.at(7);
    info.EventName = v.at(8);
    info.ChargeGubun = v.at(9);
    info.ChargeName = v.at(10);
    info.RsvNo = v.at(11);
    // A deposit text that is not an integer gives 0 through toLongLong.
    info.RsvDeposit = v.at(12).toLongLong();
    info.JibulLockerNo = v.at(13);
    info.JibulLockerSeq = v.at(14);
    info.PrepayTime = v.at(15);
    info.PayYN = v.at(16);
    return info;
}

bool HasPrepayTime(const QString &date, const QString &lockerNo, const QString &lockerSeq)
{
    const std::optional<QStringList> row = common::firstRow(
        QStringLiteral("SELECT PREPAY_TIME FROM HA010MS WHERE SALE_DATE = :SALE_DATE "
                       "AND LOCKER_NO = :LOCKER_NO AND LOCKER_SEQ = :LOCKER_SEQ"),
        visitParams(date, lockerNo, lockerSeq));
    // A failed read answers true, so the visit is treated as prepaid. No row, or a time that is
    // blank after trimming, answers false.
    if (!row)
        return true;
    return !row->isEmpty() && !row->first().trimmed().isEmpty();
}

TPrePayInfo LoadPrePayInfo(const QString &date, const QString &lockerNo,
                           const QString &lockerSeq)
{
    const std::optional<QStringList> row = common::firstRow(
        QStringLiteral("SELECT PAY_UNIT, PREPAY_ENTR, PREPAY_CART, PREPAY_RENT FROM HA060MS "
                       "WHERE SALE_DATE = :SALE_DATE AND LOCKER_NO = :LOCKER_NO "
                       "AND LOCKER_SEQ = :LOCKER_SEQ"),
        visitParams(date, lockerNo, lockerSeq));
    TPrePayInfo info;
    if (!row || row->size() < 4)
        return info;
    info.PayUnit = row->at(0);
    info.PrepayEntr = row->at(1);
    info.PrepayCart = row->at(2);
    info.PrepayRent = row->at(3);
    return info;
}

QString NextPrepayNo(const QString &date)
{
    // The bill kind chooses which of the day's numberings server::nextBillNo draws from.
    return nextBillNo(biz::kBillPrepaid, date);
}

QString NextPostPayNo(const QString &date)
{
    return nextBillNo(biz::kBillSettlement, date);
}

QString GetPostPayUnit(const QString &date, const QString &lockerNo, const QString &lockerSeq)
{
    return common::firstValue(QStringLiteral("SELECT PAY_UNIT FROM HA070MS "
                                             "WHERE SALE_DATE = :SALE_DATE "
                                             "AND LOCKER_NO = :LOCKER_NO "
                                             "AND LOCKER_SEQ = :LOCKER_SEQ"),
                              visitParams(date, lockerNo, lockerSeq));
}

bool IsReservationPaid(const QString &date, const QString &lockerNo, const QString &lockerSeq)
{
    // MAX over PAY_YN makes one 'Y' among the reservation's visits enough, because 'Y' sorts after
    // 'N'. The outer query has no date filter, so visits with that RSV_NO on any day count.
    const std::optional<QStringList> row = common::firstRow(
        QStringLiteral("SELECT MAX(R.PAY_YN) FROM HA010MS R WHERE R.RSV_NO = ("
                       "SELECT V.RSV_NO FROM HA010MS V WHERE V.SALE_DATE = :SALE_DATE "
                       "AND V.LOCKER_NO = :LOCKER_NO AND V.LOCKER_SEQ = :LOCKER_SEQ)"),
        visitParams(date, lockerNo, lockerSeq));
    if (!row)
        return true;
    return !row->isEmpty() && row->first() == QLatin1String("Y");
}

bool IsTeamPaid(const QString &date, const QString &course, const QString &teeTime)
{
    // A failed read counts the team as paid.
    return anyRow(QStringLiteral("SELECT 1 FROM HA010MS WHERE SALE_DATE = :SALE_DATE "
                                 "AND COME_COURSE = :COURSE AND COME_TIME = :TEE_TIME "
                                 "AND PAY_YN = 'Y' LIMIT 1"),
                  teamParams(date, course, teeTime), true);
}

// --- Course operations -----------------------------------------------------------------------

bool HasGameProgress(const QString &date, const QString &course, const QString &teeTime)
{
    // Any HA011MS row for the team's course and tee time counts as progress; a failed read answers
    // false.
    return anyRow(QStringLiteral("SELECT 1 FROM HA011MS WHERE POST_DATE = :SALE_DATE "
                                 "AND POST_COURSE = :COURSE AND POST_TIME = :TEE_TIME LIMIT 1"),
                  teamParams(date, course, teeTime), false);
}

bool HasCaddyAssigned(const QString &date, const QString &course, const QString &teeTime)
{
    // Counts the team's HA011MS rows with a non-null SEQ_NO; a failed read gives 0 and therefore
    // false.
    return countOf(QStringLiteral("SELECT COUNT(SEQ_NO) FROM HA011MS "
                                  "WHERE POST_DATE = :SALE_DATE AND POST_COURSE = :COURSE "
                                  "AND POST_TIME = :TEE_TIME"),
                   teamParams(date, course, teeTime))
           > 0;
}

TCoursePars LoadCoursePars(const QString &courseKind)
{
    // Holes outside 1..9 are skipped, a later row for the same hole overwrites an earlier one, and
    // a hole with no row stays 0. Example: pars 4,4,3,5,4,4,3,4,5 give pars[9] = 36.
    TCoursePars pars{};
    const bool ok = common::forEachRow(
        QStringLiteral("SELECT HOLE, PAR FROM HF010MS WHERE COURSE_GUBUN = :COURSE_GUBUN"),
        {{QStringLiteral("COURSE_GUBUN"), courseKind}}, [&pars](db::Query &q) {
            const int hole = q.value(0).trimmed().toInt();
            if (hole >= 1 && hole <= 9)
                pars[hole - 1] = q.value(1).toInt();
            return true;
        });
    // A failed query throws away any rows already read and returns all zeros, the sum included.
    if (!ok)
        return TCoursePars{};
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += pars[i];
    pars[9] = sum;
    return pars;
}

// --- Locker board status ---------------------------------------------------------------------

QString GetLockerStat(const QString &lockerNo)
{
    if (lockerNo.isEmpty())
        return {};
    // Runs on the Temp shared query, like the other locker-board routines of this file.
    return common::firstValue(QStringLiteral("SELECT LOCKER_STAT FROM HA200MS "
                                             "WHERE LOCKER_NO = :LOCKER_NO"),
                              {{QStringLiteral("LOCKER_NO"), lockerNo}}, {}, {},
                              common::SharedQuery::Temp);
}

bool SetLockerStat(db::Database &db, const QString &lockerNo, const QString &expected,
                   const QString &newStat, bool bySystem)
{
    // Succeeds only for Changed; every refusal reason becomes false.
    return ChangeLockerStat(db, deskOf(db), lockerNo, expected, newStat, bySystem)
           == TLockerChange::Changed;
}

bool SetLockerStat(const QString &lockerNo, const QString &expected, const QString &newStat,
                   bool bySystem)
{
    return ChangeLockerStat(lockerNo, expected, newStat, bySystem) == TLockerChange::Changed;
}

// --- Locker holds ----------------------------------------------------------------------------

TLockerDesk CurrentLockerDesk()
{
    // LocalIp and EmpNo come from the globals of the signed-on session.
    return {LocalIp, EmpNo};
}

TLockerChange ChangeLockerStat(db::Database &db, const TLockerDesk &desk,
                               const QString &lockerNo, const QString &expected,
                               const QString &newStat, bool bySystem)
{
    // A fresh query on the given connection; database errors from exec reach the caller.
    db::Query q(db);
    return changeOn(q, db.dialect(), desk, lockerNo, expected, newStat, bySystem);
}

TLockerChange ChangeLockerStat(const QString &lockerNo, const QString &expected,
                               const QString &newStat, bool bySystem)
{
    // Repeats changeOn's argument checks so the shared query is not touched for input that would
    // be refused anyway.
    if (lockerNo.isEmpty())
        return TLockerChange::NoLocker;
    if (expected.isEmpty() || newStat.isEmpty())
        return TLockerChange::Failed;
    // When the shared Temp query is unavailable, nothing runs.
    db::Query *q = common::sharedQuery(common::SharedQuery::Temp);
    if (!q)
        return TLockerChange::Failed;
    // The closer closes the shared query on every exit, including the catch.
    common::QueryCloser closer(*q);
    try {
        // Closing first drops any result set a previous user left open before the SQL is replaced.
        q->close();
        return changeOn(*q, dataModule()->dbsDB.dialect(), CurrentLockerDesk(), lockerNo,
                        expected, newStat, bySystem);
    } catch (const std::exception &) {
        return TLockerChange::Failed;
    }
}

QString LockerChangeMessage(TLockerChange result, const QString &lockerNo)
{
    // Every message starts with the locker number followed by two carriage returns.
    const QString head = QStringLiteral("락카번호 ") + lockerNo + QStringLiteral("\r\r");
    switch (result) {
    case TLockerChange::Changed:
        return {};
    case TLockerChange::NoLocker:
        return head + QStringLiteral("등록되지 않은 락카입니다.");
    case TLockerChange::OtherStat:
        return head + QStringLiteral("다른 자리에서 이 락카의 상태를 먼저 바꾸었습니다.\r"
                                     "락카를 다시 선택하십시오.");
    case TLockerChange::HoldReleased:
        return head + QStringLiteral("이 자리에서 잡은 등록중(락)이 다른 자리에서 "
                                     "해제되었습니다.\r락카를 다시 선택하십시오.");
    case TLockerChange::NotHolder:
        return head + QStringLiteral("다른 자리에서 이 락카를 잡았습니다.\r"
                                     "이 자리의 등록중(락)은 해제되었으니 락카를 다시 "
                                     "선택하십시오.");
    // Failed, and any value the switch does not return for, falls through to the generic text
    // below.
    case TLockerChange::Failed:
        break;
    }
    return head + QStringLiteral("락카 상태를 바꾸지 못했습니다.");
}

TLockerDesk GetLockerHolder(const QString &lockerNo)
{
    // The LOCKER_STAT = 'M' filter makes a locker in any other state return no row, and so an
    // empty desk, just like an unknown locker.
    if (lockerNo.isEmpty())
        return {};
    const std::optional<QStringList> row = common::firstRow(
        QStringLiteral("SELECT HOLD_IP, HOLD_EMP_NO FROM HA200MS WHERE LOCKER_NO = :LOCKER_NO "
                       "AND LOCKER_STAT = 'M'"),
        {{QStringLiteral("LOCKER_NO"), lockerNo}}, common::SharedQuery::Temp);
    if (!row || row->size() < 2)
        return {};
    return {row->at(0), row->at(1)};
}

namespace {

// Sets back to "V" every "M" row held from this IP. The employee test is added only when empNo is
// given; with an empty empNo, the holds of every employee at that workstation are freed. U_IP
// records the releasing workstation, which is the holder's own address.
void prepareRelease(db::Query &q, const db::Dialect &dialect, const QString &ip,
                    const QString &empNo)
{
    QString sql = QStringLiteral("UPDATE HA200MS SET LOCKER_STAT = 'V', U_DATE = %1, "
                                 "U_EMP_NO = 'SYS', U_IP = :U_IP, HOLD_IP = NULL, "
                                 "HOLD_EMP_NO = NULL WHERE LOCKER_STAT = 'M' "
                                 "AND HOLD_IP = :HOLD_IP")
                      .arg(dialect.nowText());
    if (!empNo.isEmpty())
        sql += QStringLiteral(" AND HOLD_EMP_NO = :HOLD_EMP_NO");
    q.setSql(sql);
    q.bind(QStringLiteral("U_IP"), ip).bind(QStringLiteral("HOLD_IP"), ip);
    if (!empNo.isEmpty())
        q.bind(QStringLiteral("HOLD_EMP_NO"), empNo);
}

} // namespace

int ReleaseLockerHolds(db::Database &db, const QString &ip, const QString &empNo)
{
    // An empty ip releases nothing and returns 0 before any SQL runs.
    if (ip.isEmpty())
        return 0;
    db::Query q(db);
    prepareRelease(q, db.dialect(), ip, empNo);
    // The affected row count is the number of lockers released.
    return q.exec();
}

int ReleaseLockerHolds(const QString &ip, const QString &empNo)
{
    if (ip.isEmpty())
        return 0;
    db::Query *q = common::sharedQuery(common::SharedQuery::Temp);
    // -1 marks a failure, as distinct from 0, which means nothing was held.
    if (!q)
        return -1;
    common::QueryCloser closer(*q);
    try {
        q->close();
        prepareRelease(*q, dataModule()->dbsDB.dialect(), ip, empNo);
        return q->exec();
    } catch (const std::exception &) {
        return -1;
    }
}
