#pragma once
// Locker, team and day services: business-day status and counters, locker visits and their
// sequences, settled-tests of teams and reservations, bill numbers, course operations and the
// locker board status.
//
// A visit is (SALE_DATE "yyyymmdd", LOCKER_NO, LOCKER_SEQ) of HA010MS; a team is (SALE_DATE,
// COME_COURSE, COME_TIME). Like the code routines these read through the data module
// (qryQuery; qryTemp for the locker status), open the connection when it is closed, close the
// query however they end and never show a message. Results on a missing row or a failure are
// as stated per routine; the settled-tests answer true on a failure so that a read error
// never lets a settled visit pass for an open one.

#include <QString>

#include <array>

namespace db {
class Database;
}

// One visit of a locker.
struct TLockerInfo
{
    QString LockerNo;
    QString LockerSeq;
    QString ComeCourse;        // course code (C0101)
    QString ComeCourseName;
    QString ComeTime;          // tee time hhmm
    QString ComeTimeText;      // tee time shown "hh:mm"
    QString ComeName;          // player name
    QString MemberNo;
    QString EventNo;
    QString EventName;
    QString ChargeGubun;       // charge kind (B0003)
    QString ChargeName;
    QString RsvNo;
    qint64 RsvDeposit = 0;     // reservation deposit (FN_DZH030_02)
    QString JibulLockerNo;     // paying locker
    QString JibulLockerSeq;
    QString PrepayTime;
    QString PayYN;             // "Y" settled, "N" open
};

// The prepaid settlement of a visit (HA060MS).
struct TPrePayInfo
{
    QString PayUnit;
    QString PrepayEntr;
    QString PrepayCart;
    QString PrepayRent;
};

// Par of holes 1 to 9 (index 0..8; 0 for a missing hole) and their sum (index 9).
using TCoursePars = std::array<int, 10>;

// --- Business day and counters
bool IsDayClosed(const QString &date);                 // false without a row or on error
QString ServerDayName(const QString &date);            // "월요일" …; empty for a bad date/error
bool HasTeeTimes(const QString &date);                 // false on error
int CountVisitors(const QString &date);                // 0 on error (all counters)
int CountTeams(const QString &date);
int CountPaidTeams(const QString &date);
int CountUnpaidTeams(const QString &date);
bool NoCaddyAttendance(const QString &workDate);       // false on error

// --- Locker visits
bool IsLockerFree(const QString &date, const QString &lockerNo);   // false on error
// Highest sequence + 1, "1" for a locker not used that day; empty on a failure (a visit
// written with it is refused by the key).
QString NextLockerSeq(const QString &date, const QString &lockerNo);
// Sequence of the locker's latest visit of the day when that visit is open; empty otherwise.
QString GetOpenLockerSeq(const QString &date, const QString &lockerNo);
int CountLockerVisits(const QString &date, const QString &lockerNo);
// The locker's latest visit of the day; all empty and 0 when there is none or on error.
TLockerInfo LoadLockerInfo(const QString &date, const QString &lockerNo);
// True when the visit has a prepay time, and on error.
bool HasPrepayTime(const QString &date, const QString &lockerNo, const QString &lockerSeq);
TPrePayInfo LoadPrePayInfo(const QString &date, const QString &lockerNo,
                           const QString &lockerSeq);
// Next bill numbers of the day (prepaid HA060MS, settlement HA070MS), drawn from the day's
// counter (never one already in a bill or in the bill-number register) and entered in the
// register at once: in the caller's transaction when one is open, else committed on the spot,
// so that two workstations never get the same number. Empty on a failure.
QString NextPrepayNo(const QString &date);
QString NextPostPayNo(const QString &date);
// The stored settlement unit of the visit's bill; empty when none.
QString GetPostPayUnit(const QString &date, const QString &lockerNo, const QString &lockerSeq);
// True when a visit with this visit's reservation number is settled, and on error.
bool IsReservationPaid(const QString &date, const QString &lockerNo, const QString &lockerSeq);
// True when a player of the team is settled; false for no such team; true on error.
bool IsTeamPaid(const QString &date, const QString &course, const QString &teeTime);

// --- Course operations
bool HasGameProgress(const QString &date, const QString &course, const QString &teeTime);
bool HasCaddyAssigned(const QString &date, const QString &course, const QString &teeTime);
TCoursePars LoadCoursePars(const QString &courseKind);   // all 0 on error

// --- Locker board status (HA200MS.LOCKER_STAT: "V", "I", "M", "O")
// Empty for an empty locker number, an unknown locker or on error.
QString GetLockerStat(const QString &lockerNo);
// Moves the locker from `expected` to `newStat` in one conditional statement and tells
// whether it did: false when either status is empty, when the locker is not in the expected
// status (another workstation changed it first), for an automatic change out of "M" by a
// desk that does not hold the locker (see Locker holds below) or on error. U_EMP_NO becomes
// "SYS" when bySystem is set, otherwise the signed-on employee.
bool SetLockerStat(const QString &lockerNo, const QString &expected, const QString &newStat,
                   bool bySystem = false);
// The same on a given connection (throws db::DbError). Two connections racing for one locker
// can never both succeed. The desk is the connection's call context when it names one, else
// the signed-on desk.
bool SetLockerStat(db::Database &db, const QString &lockerNo, const QString &expected,
                   const QString &newStat, bool bySystem = false);

// --- Locker holds
// A locker in "M" (being registered) is held by the desk that moved it there: HOLD_IP and
// HOLD_EMP_NO of HA200MS name that desk's workstation and employee. Both are set whenever a
// locker enters "M" (automatically or by hand) and cleared whenever it leaves "M".
// An automatic change out of "M" ("M" -> "I" when the check-in saves its visits, "M" -> "V"
// when it abandons them) takes effect only for the holder: the one conditional UPDATE names
// the expected state and the holder, so a desk whose lock was released by hand elsewhere (and
// perhaps taken by a third desk) changes nothing. A change by hand out of "M" (the board's
// "(V) 공실 변경") works for anyone.
// SetLockerStat above follows the same rules; ChangeLockerStat also says why a change failed.

// A front desk: its workstation address and signed-on employee.
struct TLockerDesk
{
    QString ip;
    QString empNo;
    bool isEmpty() const { return ip.isEmpty() && empNo.isEmpty(); }
    bool operator==(const TLockerDesk &other) const = default;
};

// The signed-on desk (LocalIp, EmpNo).
TLockerDesk CurrentLockerDesk();

enum class TLockerChange {
    Changed,        // the change took effect
    NoLocker,       // no locker number or no such locker
    OtherStat,      // the locker is no longer in the expected state (another desk was first)
    HoldReleased,   // automatic change out of "M", but this desk's hold was released elsewhere
    NotHolder,      // automatic change out of "M", but another desk holds the locker
    Failed          // an empty state or a database error
};

// Moves the locker from `expected` to `newStat` for the signed-on desk (data module).
TLockerChange ChangeLockerStat(const QString &lockerNo, const QString &expected,
                               const QString &newStat, bool bySystem = false);
// The same on a given connection for a given desk (throws db::DbError).
TLockerChange ChangeLockerStat(db::Database &db, const TLockerDesk &desk,
                               const QString &lockerNo, const QString &expected,
                               const QString &newStat, bool bySystem = false);
// What to tell the clerk about a change that did not take effect (empty for Changed).
QString LockerChangeMessage(TLockerChange result, const QString &lockerNo);

// The desk holding a locker in "M"; empty when the locker is not in "M", unknown, or on error.
TLockerDesk GetLockerHolder(const QString &lockerNo);

// Releases ("M" -> "V", automatically) every locker held by the workstation `ip`, and when
// `empNo` is given only those its employee holds. Returns the number released, -1 on error.
// The check-in screen calls it when it closes or starts again, so that no lock of an
// abandoned check-in outlives it.
int ReleaseLockerHolds(const QString &ip, const QString &empNo = {});
// The same on a given connection (throws db::DbError).
int ReleaseLockerHolds(db::Database &db, const QString &ip, const QString &empNo = {});
