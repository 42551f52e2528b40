#pragma once
// The statements of the settlement screens (fee settlement HAI030, settlement inquiry HAS030),
// written once for both and for both databases: fixed SQL text with named parameters, every
// value bound by the caller (settlement::bindVisit, settlement::bindCodes).
//
// A settlement unit is the set of visits of the business date that are settled together with
// the searched visit (SALE_DATE, LOCKER_NO, LOCKER_SEQ):
//   "A" team          same course and tee time
//   "B" paying locker same JIBUL_LOCKER_NO, JIBUL_LOCKER_SEQ
//   "C" group         same EVENT_NO
// A searched visit without a paying locker (group number) has no unit "B" ("C").
//
// The charge statement and the stored-bill statement give the same 36 fields in the same order
// (kListFields); the settlement list and the dialogs that read it address them by position.

#include "core/Db.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace settlement {

enum class Unit { Team, PayingLocker, Group };
enum class Order { TeeTime, LockerNo };

// "A", "B", "C" and back; an unknown code is the team.
Unit unitOf(const QString &code);
QString unitCode(Unit unit);

// The 36 fields of the settlement list, in order.
const QStringList &listFields();

// Columns of the list the screens and the payment dialogs address.
namespace col {
inline constexpr int LockerNo = 0;
inline constexpr int ComeName = 1;
inline constexpr int SaleTot = 2;
inline constexpr int PrepayFirst = 3;    // 3-6 prepaid: entry, cart, rental, total
inline constexpr int PayFirst = 7;       // 7-11 settled: entry, cart, rental, post-paid, total
inline constexpr int PayTot = 11;
inline constexpr int PayYn = 12;
inline constexpr int LockerSeq = 13;
inline constexpr int MemberNo = 14;
inline constexpr int PayNo = 15;
inline constexpr int LockerNoPlus = 30;
inline constexpr int Remarks = 32;
inline constexpr int ComeCourse = 33;
inline constexpr int ComeTime = 34;
inline constexpr int DcYn = 35;
inline constexpr int Count = 36;
} // namespace col

// The fresh computation of the unit's charges, one row per visit (qryTeamSaleAmtSum,
// qryJibulSaleAmtSum, qryEventSaleAmtSum and their locker-number forms). Parameters: the visit
// and the codes (bindCodes).
QString chargeSql(Unit unit, Order order);
// The stored bill of the searched visit: the bill rows sharing its bill number (qryQuery,
// qryQuery2). Parameters: the visit and DC_MENU_CODE.
QString storedBillSql(Order order);
// The paid lines of the searched visit's stored bill whose sales are no longer what their
// visits' charges come to (a sale entered after the payment: an outlet sale "1901"/"7901", a
// charge of the desk): LOCKER_NO, LOCKER_SEQ, SALE_TOT_AMT (as paid), NOW_TOT_AMT. Parameters:
// the visit and the codes.
QString lateSalesSql();
// The cashier's notice of those lines at a search, "" when there are none (or when they
// cannot be read: a notice never stops the search).
QString lateSalesNotice(db::Database &db, const QString &date, const QString &lockerNo,
                        const QString &lockerSeq);
// Head count of the unit by charge and rate code: CHARGE_NAME, RATE_NAME, LOCKER_COUNT.
// Parameters: the visit, CCH_CHARGE_GUBUN, CCH_RATE_GUBUN.
QString headCountSql(Unit unit);
// The teams of one course of the date (QryView_In / QryView_Out): COURSE_NAME, COME_TIME
// ("hh:mm"), COME_NAME1, CHARGE_GUBUN1, LOCKER_NO1..4, LOCKER_SEQ1..4, PAY_YN1..4. Parameters:
// SALE_DATE, COME_COURSE, CCH_COURSE_GUBUN_CODE, CCH_CHARGE_GUBUN_CODE.
QString teeTimeSql();
// The mark of the visit (QryCheckLocker): LOCKER_NO, U_IP, U_EMP_NO, PROGRAM_ID.
QString markSql();
// The payer group of the visit (qryCheckTeam): PAY_Y, LOCKER_NO_Y, PAY_N, LOCKER_NO_N.
QString payerGroupStateSql();
// Marks plus paid bill rows of the payer group of the visit (qryCheckJibul).
QString payerGroupBusySql();
// REMARKS of the visit (qryRemarks).
QString remarksSql();

// The visit's parameters SALE_DATE, LOCKER_NO, LOCKER_SEQ.
QHash<QString, QString> visitParams(const QString &date, const QString &lockerNo,
                                    const QString &lockerSeq);
// The codes of the settlement (sales items, business places, code heads) by parameter name.
const QHash<QString, QString> &codeParams();
// Binds every parameter of `query` that `params` or the codes of the settlement name. Values
// only: nothing is pasted into the text.
void bindAll(db::Query &query, const QHash<QString, QString> &params);

// Sales items and business places the charge statements count.
namespace code {
inline const QString GreenFee = QStringLiteral("21");
inline const QString CartFee = QStringLiteral("22");
inline const QString RentFee = QStringLiteral("23");
inline const QString RentFeeOther = QStringLiteral("20");
inline const QString Lounge = QStringLiteral("2002");
inline const QString Shade1T = QStringLiteral("2003");
inline const QString Shade5T = QStringLiteral("2004");
inline const QString Shade15T = QStringLiteral("2005");
inline const QString GolfShop = QStringLiteral("2006");
inline const QString EtcSale = QStringLiteral("1901");
inline const QString VirtualEntry = QStringLiteral("7901");
inline const QString CardDiscountMenu = QStringLiteral("2001210001");
} // namespace code

// --- In-settlement marks (PR_HAI030_06)

struct VisitKey
{
    QString lockerNo;
    QString lockerSeq;
};

// Calls PR_HAI030_06 with `status` ("1" mark, "2" unmark) for every visit, in key order, in
// one transaction (joined when one is open), as employee `empNo` at workstation `ip` from the
// screen `program` (the connection's call context names the screen for the call and is put
// back afterwards). Throws db::DbError on a refusal or a failure, after rolling back.
void callMarks(db::Database &db, const QString &date, QList<VisitKey> visits,
               const QString &status, const QString &empNo, const QString &ip,
               const QString &program);

} // namespace settlement
