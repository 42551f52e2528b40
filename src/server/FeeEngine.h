#pragma once
// Fee determination: which charge kind, discount kind, guest type, business kind and detail
// kind apply to a player, and the green fee, decided from the fee tables (FeeSchema.h).
//
// How a fee is decided:
// 1. The player's class. A member number is looked up in BB010MS: an unknown number, a
//    cancelled membership (CANCEL_DATE on or before the date) or one whose USE_DATE_TO is not
//    later than the date is refused, and the player is priced as a guest. An active member's
//    class is GOLF_CODE, the discount kind of the record GOLF_RATE_CODE.
// 2. The charge kind to price: the kind the desk asks for; none asked gives the member's class,
//    or the guest default kind (HK030MS.DEFAULT_YN). Refused, with the class (member) or the
//    default kind (guest) priced instead: a kind that is not a charge kind, a member kind
//    (HK030MS.MEMBER_YN) for a player who is not an active member, another class's kind
//    (HK030MS.OWN_CLASS_YN) for a member.
// 3. The day kind: the holiday calendar's day kind for the date, else "2" on Saturday and
//    Sunday, "1" on other days.
// 4. The fee rule (HK010MS) of that charge kind valid on the date whose day kind, round kind,
//    course and tee-time band fit; the most specific wins: a named round before "*", then the
//    day kind itself before the weekend rule on a holiday before "*", a named course before
//    "*", the narrower time band (the wider one when the tee time is not valid), a rule with
//    a validity period before an open-ended one, the lower rule number. The rule may turn the
//    kind into another (APPLY_CHARGE_GUBUN: the early bird) and gives guest type, business
//    kind and detail kind.
// 5. The discount kind: the one asked for, else the member's record's, else the rule's, else
//    "00". Its percentage is ITEM1 of code group B0021; the green fee is the rule's fee less
//    that percentage, the discount rounded half up to the won.
// A refusal leaves its message (the first one found) while every code keeps the best answer.

#include "core/Db.h"
#include "core/Procedures.h"

#include <QList>
#include <QString>

namespace server {

// Day kinds of the fee rules and the holiday calendar.
inline const QString kDayWeekday = QStringLiteral("1");
inline const QString kDayWeekend = QStringLiteral("2");
inline const QString kDayHoliday = QStringLiteral("3");
inline const QString kAnyValue = QStringLiteral("*");

struct FeeRequest
{
    QString saleDate;     // yyyymmdd
    QString memberNo;     // empty or ten characters
    QString chargeGubun;  // asked for (B0003), may be empty
    QString rateGubun;    // asked for (B0021), may be empty
    QString roundGubun;   // H0002
    QString comeCourse;   // C0101
    QString comeTime;     // hhmm
};

struct FeeResult
{
    QString chargeGubun, chargeGubunName;
    QString rateGubun, rateGubunName;
    QString guestType, guestTypeName;
    QString businessGubun, businessGubunName;
    QString detailGubun, detailGubunName;
    qint64 greenFee = 0;      // after the discount
    qint64 ruleFee = 0;       // the rule's fee before the discount
    qint64 discountPercent = 0;
    qint64 ruleNo = 0;        // 0: no rule applied
    QString dayGubun;
    QString message;          // empty: determined without refusal
    bool ok() const { return message.isEmpty(); }
};

// Refusal texts.
namespace FeeMessages {
inline const QString badDate = QStringLiteral("영업일자가 올바르지 않습니다.");
inline const QString badTime = QStringLiteral("내장시간이 올바르지 않습니다.");
inline const QString unknownMember = QStringLiteral("등록되지 않은 회원번호입니다.");
inline const QString cancelledMember = QStringLiteral("해지된 회원입니다.");
inline const QString expiredMember = QStringLiteral("회원 이용기간이 지났습니다.");
inline const QString unknownCharge = QStringLiteral("등록되지 않은 요금구분입니다.");
inline const QString memberOnlyCharge =
    QStringLiteral("회원이 아닌 분에게는 적용할 수 없는 요금구분입니다.");
inline const QString otherClassCharge = QStringLiteral("회원의 요금구분과 다른 회원 요금구분입니다.");
inline const QString unknownRate = QStringLiteral("등록되지 않은 할인구분입니다.");
inline const QString noRule = QStringLiteral("요금표에 해당하는 요금이 없습니다.");
} // namespace FeeMessages

FeeResult determineFee(db::Database &db, const FeeRequest &request);

// The day kind of a date: the holiday calendar's, else weekend or weekday ("" for an invalid
// date). The holiday's name goes to `holidayName` when asked.
QString dayKindOf(db::Database &db, const QString &ymd, QString *holidayName = nullptr);
// Weekend or weekday from the calendar alone ("" for an invalid date).
QString weekdayKindOf(const QString &ymd);

// One line of the fee table in force on a date.
struct FeeTableRow
{
    qint64 ruleNo = 0;
    QString chargeGubun, chargeGubunName;
    QString dayGubun, roundGubun, courseCode, timeFrom, timeTo;
    QString applyChargeGubun, rateGubun, guestType, businessGubun, detailGubun;
    qint64 greenFee = 0;
};
// The rules that apply on the date (valid, switched on, of the date's day kind with the
// fallbacks of step 4), a rule hidden by a more specific day kind for the same conditions left
// out; ordered by charge kind, round, course and tee time.
QList<FeeTableRow> effectiveFeeTable(db::Database &db, const QString &ymd);

// Registers PR_HZI010_01.
void registerFeeProcedures(db::ProcRegistry &registry);

} // namespace server
