#pragma once
// Posting a visit's front charges (HA020MS): the green fee with its tax breakdown, rentals,
// the card-discount item and the team's cart charge. The check-in, fee-change, rental and cart
// procedures call these; each joins the caller's transaction (or, called without one, runs in a
// transaction of its own, so that it is all or nothing) and throws db::DbError when it refuses.
//
// Common rules:
// - A row that is settled (PAY_YN "Y") or prepaid (PREPAY_GUBUN "P") is never changed or
//   removed here; re-posting a settled or prepaid green fee is refused.
// - New rows are deferred (PREPAY_GUBUN "D"), unsettled (PAY_YN "N"), numbered SEQ_NO from
//   the visit's line counter (Numbers.h), and carry NET_AMT and VAT_AMT (and the green-fee
//   taxes) from the tax breakdown of FeeTax.h.
// - The visit row is locked first (FOR UPDATE on PostgreSQL) so that two workstations posting
//   to one visit wait for each other.

#include "core/BusinessCodes.h"
#include "core/Db.h"
#include "server/FeeEngine.h"
#include "server/FeeTax.h"

#include <QString>

namespace server {

inline const QString kFrontUpjang{biz::kFrontUpjang};
// Menu codes used when JB010MS names none of the kind.
inline const QString kDefaultGreenFeeMenu = QStringLiteral("2001211001");
inline const QString kDefaultCartMenu = QStringLiteral("2001220001");
// The card-discount item: a rental-menu code whose row reduces the deferred rental.
inline const QString kCardDiscountMenu = QStringLiteral("2001210001");
constexpr qint64 kDefaultCardDiscount = 8000;

struct VisitKey
{
    QString saleDate;
    QString lockerNo;
    qint64 lockerSeq = 0;
};

struct TeamKey
{
    QString saleDate;
    QString comeCourse;
    QString comeTime;
};

struct PostAudit
{
    QString empNo;
    QString ip;
};

struct MenuPrice
{
    bool found = false;
    QString upjangCode, menuCode, menuGubun, menuName;
    qint64 unitAmt = 0;
};

// A menu of JB010MS (the greatest MENU_NAME when a code has several rows).
MenuPrice menuPrice(db::Database &db, const QString &upjangCode, const QString &menuCode);
// The menu code of a kind at the front desk: the lowest code of that MENU_GUBUN_CODE, or the
// default above.
QString frontMenuCode(db::Database &db, const QString &menuGubun);

// --- Green fee ("21")

struct GreenFeePosting
{
    FeeResult fee;          // what determined it (postVisitGreenFee only)
    TaxBreakdown tax;
    qint64 seqNo = 0;
};

// Posts or re-posts the visit's green-fee row: SALE_AMT = greenFee, UNIT_AMT = the fee before
// the discount (unitAmt, or greenFee when unitAmt < 0), DC_RATE = dcRate, with the breakdown for
// the charge kind. An existing unsettled deferred row is updated in place (other green-fee rows
// of the visit that are neither settled nor prepaid are removed); a settled or prepaid one is
// refused.
GreenFeePosting postGreenFee(db::Database &db, const VisitKey &visit, const QString &chargeGubun,
                             qint64 greenFee, const PostAudit &audit, qint64 unitAmt = -1,
                             qint64 dcRate = 0);
// Determines the fee from the visit's stored codes (member number, charge and discount kind,
// round, course, tee time) and posts it. A refusal of the determination stays in fee.message;
// the best answer is posted all the same.
GreenFeePosting postVisitGreenFee(db::Database &db, const VisitKey &visit,
                                  const PostAudit &audit);
// Removes the visit's unsettled deferred rows of a sales item; returns how many.
int removeVisitCharges(db::Database &db, const VisitKey &visit, const QString &menuGubun);

// --- Rentals ("23")

// Adds one rental line of a front-desk menu (JB010MS, kind "23"): SALE_AMT = unit x qty less
// dcRate %, the discount rounded half up to the won. Refused for a menu that is not a rental.
TaxBreakdown postRental(db::Database &db, const VisitKey &visit, const QString &menuCode,
                        const PostAudit &audit, qint64 qty = 1, qint64 dcRate = 0);
// Removes the visit's unsettled deferred rentals ("23"); the card-discount item stays.
int removeRentals(db::Database &db, const VisitKey &visit);

// --- Card discount ("2001210001", item "20")

// The discount: UNIT_AMT of the item in JB010MS, else 8,000 won.
qint64 cardDiscountAmount(db::Database &db);
// True when the visit's rows of the item sum to a non-zero amount (DC_YN "Y").
bool hasCardDiscount(db::Database &db, const VisitKey &visit);
// Posts the negative discount line unless the visit already has the discount; returns whether
// it posted.
bool applyCardDiscount(db::Database &db, const VisitKey &visit, const PostAudit &audit);
// Removes the unsettled deferred discount lines; returns how many.
int removeCardDiscount(db::Database &db, const VisitKey &visit);

// --- Cart charge ("22")

struct CartCharge
{
    qint64 carts = 0;
    qint64 dcPercent = 0;
    qint64 unitAmt = 0;     // per cart (JB010MS)
    qint64 grossAmt = 0;    // carts x unit
    qint64 dcAmt = 0;       // grossAmt x dcPercent, rounded half up to the won
    qint64 saleAmt = 0;     // grossAmt - dcAmt
};

// The team's cart charge for a cart count and a discount percent (0 to 100).
CartCharge priceCartCharge(db::Database &db, qint64 carts, qint64 dcPercent);

// (Re)posts the team's cart charge: the team's unsettled deferred cart rows are removed, and
// the charge less what settled or prepaid cart rows already hold is shared out over the team's
// visits that are not settled and hold no such row (in the order of COME_SEQ, locker number,
// locker sequence), the first of them taking the remainder of the division. Returns the rows
// posted (0 when nobody is left to charge or nothing is left to share).
int postTeamCartCharge(db::Database &db, const TeamKey &team, qint64 carts, qint64 dcPercent,
                       const PostAudit &audit);

} // namespace server
