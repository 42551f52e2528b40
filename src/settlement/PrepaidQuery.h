#pragma once
// The statements of the prepaid settlement screen (HAI020), for both databases: fixed SQL text
// with named parameters, bound with settlement::bindAll (the searched visit SALE_DATE,
// LOCKER_NO, LOCKER_SEQ and the codes of the settlement).
//
// Both give the eleven fields of the prepaid list in its column order (prepaid::col); the
// prepaid payment dialog (TfrmHZH090) reads and writes the list by these positions.

#include "settlement/ChargeQuery.h"

#include <QString>
#include <QStringList>

namespace prepaid {

// Columns of the prepaid list.
namespace col {
inline constexpr int LockerNo = 0;
inline constexpr int ComeName = 1;
inline constexpr int SaleTot = 2;
inline constexpr int PrepayTot = 3;
inline constexpr int Entr = 4;
inline constexpr int Cart = 5;
inline constexpr int Rent = 6;
inline constexpr int PayYn = 7;
inline constexpr int LockerSeq = 8;
inline constexpr int MemberNo = 9;
inline constexpr int PayNo = 10;
inline constexpr int Count = 11;
} // namespace col

// The field names of the list, in order (those of the charge statement).
const QStringList &listFields();

// The charges of every visit of the searched visit's unit that has a charge row on the date
// (qryTeamSaleAmtSum, qryJibulSaleAmtSum, qryEventSaleAmtSum), whatever is prepaid already:
//   ENTR_FEE       green fee (item "21") + other golf sales (1901) + gate entry (7901)
//   CART_FEE       cart fee (item "22"), RENT_FEE rental (item "23")
//   SALE_TOT_AMT = PREPAY_TOT_AMT = the three together; PAY_YN 'N'; PAY_NO empty.
// A visit without a paying locker (group number) has no unit "B" ("C"). No ordering.
QString chargeSql(settlement::Unit unit);

// The stored prepaid bill of the searched visit: every HA060MS row of the business date under
// the visit's prepaid settlement number (qryQuery). No ordering.
QString storedBillSql();

} // namespace prepaid
