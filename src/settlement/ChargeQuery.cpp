/*
 * Builds the SQL text for a settlement screen's visit queries and fills their named parameters,
 * then runs one stored procedure over a set of visits. chargeSql works out each visit's fees live,
 * from the charge rows (HA020MS) and the outlet sales (HA030MS) of every visit in the searched
 * visit's unit. storedBillSql instead reads the saved bill rows (HA070MS) that share the searched
 * visit's PAY_NO, and both return the columns listFields names, in that order. bindAll fills every
 * query from the caller's values first and from the fixed table in codeParams second.
 * lateSalesNotice compares saved bill totals with current sales, and callMarks calls the procedure
 * for each visit in sorted key order inside one transaction.
 */
#include "settlement/ChargeQuery.h"

#include "core/Money.h"
#include "core/Procedures.h"
#include "server/DayCheck.h"

#include <algorithm>

namespace settlement {

namespace {

// The other visits V of the searched visit K's unit.
QString unitJoin(Unit unit)
{
    // Unit::Team and any value not listed fall through to the course-and-time join below. For
    // example, PayingLocker keeps the visits V whose JIBUL_LOCKER_NO and JIBUL_LOCKER_SEQ equal
    // K's.
    switch (unit) {
    case Unit::PayingLocker:
        return QStringLiteral("V.JIBUL_LOCKER_NO = K.JIBUL_LOCKER_NO "
                              "AND V.JIBUL_LOCKER_SEQ = K.JIBUL_LOCKER_SEQ");
    case Unit::Group:
        // When K has an empty event number, no V matches, so a group search from such a visit
        // returns no rows.
        return QStringLiteral("V.EVENT_NO = K.EVENT_NO AND K.EVENT_NO <> ''");
    case Unit::Team:
        break;
    }
    // Team visits are those on the same COME_COURSE at the same COME_TIME as K.
    return QStringLiteral("V.COME_COURSE = K.COME_COURSE AND V.COME_TIME = K.COME_TIME");
}

// FROM the searched visit K and the visits V of its unit.
QString unitFrom(Unit unit)
{
    // Both sides are tied to one SALE_DATE, so a unit never spans days. K is one of its own V
    // whenever its join columns are non-null.
    return QStringLiteral("FROM HA010MS K JOIN HA010MS V ON V.SALE_DATE = K.SALE_DATE AND %1 ")
        .arg(unitJoin(unit));
}

// Picks K by the three visit-key parameters that visitParams supplies.
const QString kSearchedVisit = QStringLiteral(
    "K.SALE_DATE = :SALE_DATE AND K.LOCKER_NO = :LOCKER_NO AND K.LOCKER_SEQ = :LOCKER_SEQ");

// A sum over the charge rows S of one side and some sales items. A charge without a side
// (not yet taken into a settlement) is deferred: it is settled at departure.
QString sideSum(const QString &side, const QString &items, const QString &column = {})
{
    // Only the literal "PREPAID" selects the prepaid test. Any other side, "DEFERRED" included,
    // takes the complement, so rows with a NULL, blank or other PREPAY_GUBUN all count as
    // deferred.
    const QString test = side == QLatin1String("PREPAID")
                             ? QStringLiteral("COALESCE(S.PREPAY_GUBUN, '') = :PREPAID")
                             : QStringLiteral("COALESCE(S.PREPAY_GUBUN, '') <> :PREPAID");
    // `items` is spliced in as a list of bind names, and `column` defaults to SALE_AMT. For
    // example, sideSum("DEFERRED", green, "VAT_AMT") sums VAT_AMT over the non-prepaid green-fee
    // rows, with NULLs counted as 0.
    return QStringLiteral("SUM(CASE WHEN %1 AND S.MENU_GUBUN IN (%2) "
                          "THEN COALESCE(S.%3, 0) ELSE 0 END)")
        .arg(test, items, column.isEmpty() ? QStringLiteral("SALE_AMT") : column);
}

// A sum over the outlet sales H of some business places (or of all but some).
QString outletSum(const QString &condition)
{
    // The condition text is spliced in as given, and a NULL amount adds 0.
    return QStringLiteral("SUM(CASE WHEN %1 THEN COALESCE(H.SALE_AMT, 0) ELSE 0 END)")
        .arg(condition);
}

} // namespace

// The map is built once, as a function-local static. Its keys are upper case because bindAll looks
// parameter names up upper-cased and uses this table only for names the caller did not supply.
const QHash<QString, QString> &codeParams()
{
    static const QHash<QString, QString> codes{
        {QStringLiteral("CCD_MENU_GUBUN_GREEN_FEE"), code::GreenFee},
        {QStringLiteral("CCD_MENU_GUBUN_CART_FEE"), code::CartFee},
        {QStringLiteral("CCD_MENU_GUBUN_RENT_FEE"), code::RentFee},
        {QStringLiteral("CCD_MENU_GUBUN_RENT_OTHER"), code::RentFeeOther},
        {QStringLiteral("TCC_GOLF_LOUNGE"), code::Lounge},
        {QStringLiteral("TCC_SHADE_HOUSE_1T"), code::Shade1T},
        {QStringLiteral("TCC_SHADE_HOUSE_5T"), code::Shade5T},
        {QStringLiteral("TCC_SHADE_HOUSE_15T"), code::Shade15T},
        {QStringLiteral("TCC_GOLF_SHOP"), code::GolfShop},
        {QStringLiteral("TCC_GOLF_ETCSALE"), code::EtcSale},
        {QStringLiteral("TCC_GOLF_VIRTUALENTR"), code::VirtualEntry},
        {QStringLiteral("DC_MENU_CODE"), code::CardDiscountMenu},
        {QStringLiteral("PREPAID"), QStringLiteral("P")},
        {QStringLiteral("DEFERRED"), QStringLiteral("D")},
        {QStringLiteral("PAID"), QStringLiteral("Y")},
        {QStringLiteral("UNPAID"), QStringLiteral("N")},
        {QStringLiteral("CCH_CHARGE_GUBUN"), QStringLiteral("B0003")},
        {QStringLiteral("CCH_RATE_GUBUN"), QStringLiteral("B0021")},
        {QStringLiteral("CCH_COURSE_GUBUN_CODE"), QStringLiteral("C0101")},
        {QStringLiteral("CCH_CHARGE_GUBUN_CODE"), QStringLiteral("B0003")},
    };
    return codes;
}

// Case and surrounding spaces are ignored, so " b " gives PayingLocker. An empty or unknown code
// gives Team.
Unit unitOf(const QString &code)
{
    const QString c = code.trimmed().toUpper();
    if (c == QLatin1String("B"))
        return Unit::PayingLocker;
    if (c == QLatin1String("C"))
        return Unit::Group;
    return Unit::Team;
}

// Inverse of unitOf: for each of the three units, unitOf(unitCode(u)) returns u.
QString unitCode(Unit unit)
{
    switch (unit) {
    case Unit::PayingLocker:
        return QStringLiteral("B");
    case Unit::Group:
        return QStringLiteral("C");
    case Unit::Team:
        break;
    }
    return QStringLiteral("A");
}

// chargeSql and storedBillSql both return exactly these column names in this order, so a caller
// can read either result with the same list.
const QStringList &listFields()
{
    static const QStringList fields{
        "LOCKER_NO", "COME_NAME", "SALE_TOT_AMT",
        "P_ENTR_FEE", "P_CART_FEE", "P_RENT_FEE", "PREPAY_TOT_AMT",
        "D_ENTR_FEE", "D_CART_FEE", "D_RENT_FEE", "D_HUBL_FEE", "PAY_TOT_AMT",
        "PAY_YN", "LOCKER_SEQ", "MEMBER_NO", "PAY_NO",
        "GOLF_LOUNGE", "SHADE_HOUSE_1T", "SHADE_HOUSE_5T", "SHADE_HOUSE_15T", "GOLF_ETC",
        "SALE_QTY", "NET_AMT", "VAT_AMT", "EXCISE_AMT", "EDU_AMT", "VILLAGE_AMT", "SPORTS_AMT",
        "GOLF_ETCSALE_FEE", "GOLF_VIRTUALENTR_FEE",
        "LOCKER_NO_PLUS", "GOLF_SHOP", "REMARKS", "COME_COURSE", "COME_TIME", "DC_YN"};
    return fields;
}

QString chargeSql(Unit unit, Order order)
{
    // These are bind names, not values. They are spliced into the SQL and later bound from
    // codeParams by bindAll. rentBoth covers both rental items, so each side's rental sum takes
    // both.
    const QString green = QStringLiteral(":CCD_MENU_GUBUN_GREEN_FEE");
    const QString cart = QStringLiteral(":CCD_MENU_GUBUN_CART_FEE");
    const QString rentBoth = QStringLiteral(":CCD_MENU_GUBUN_RENT_FEE, :CCD_MENU_GUBUN_RENT_OTHER");
    const QString entryOutlets = QStringLiteral("(:TCC_GOLF_ETCSALE, :TCC_GOLF_VIRTUALENTR)");
    // Per visit: the two sides' fees, the settled green fee's taxes and the card discount. The
    // rentals of both items on either side (the prepaid rental marks both prepaid); the sales
    // of a visit come to server::visitSalesSql() (DayCheck.h), the figure the day check holds
    // a paid line's sales against.
    const QString charges =
        QStringLiteral("SELECT S.LOCKER_NO, S.LOCKER_SEQ, ")
        + sideSum(QStringLiteral("PREPAID"), green) + QStringLiteral(" AS P_GREEN, ")
        + sideSum(QStringLiteral("PREPAID"), cart) + QStringLiteral(" AS P_CART, ")
        + sideSum(QStringLiteral("PREPAID"), rentBoth) + QStringLiteral(" AS P_RENT, ")
        + sideSum(QStringLiteral("DEFERRED"), green) + QStringLiteral(" AS D_GREEN, ")
        + sideSum(QStringLiteral("DEFERRED"), cart) + QStringLiteral(" AS D_CART, ")
        + sideSum(QStringLiteral("DEFERRED"), rentBoth) + QStringLiteral(" AS D_RENT, ")
        + QStringLiteral("SUM(CASE WHEN COALESCE(S.PREPAY_GUBUN, '') <> :PREPAID "
                         "AND S.MENU_GUBUN = %1 "
                         "THEN 1 ELSE 0 END) AS D_GREEN_ROWS, ")
              .arg(green)
        + sideSum(QStringLiteral("DEFERRED"), green, QStringLiteral("SALE_QTY"))
        + QStringLiteral(" AS D_QTY, ")
        + sideSum(QStringLiteral("DEFERRED"), green, QStringLiteral("NET_AMT"))
        + QStringLiteral(" AS D_NET, ")
        + sideSum(QStringLiteral("DEFERRED"), green, QStringLiteral("VAT_AMT"))
        + QStringLiteral(" AS D_VAT, ")
        + sideSum(QStringLiteral("DEFERRED"), green, QStringLiteral("EXCISE_AMT"))
        + QStringLiteral(" AS D_EXCISE, ")
        + sideSum(QStringLiteral("DEFERRED"), green, QStringLiteral("EDU_AMT"))
        + QStringLiteral(" AS D_EDU, ")
        + sideSum(QStringLiteral("DEFERRED"), green, QStringLiteral("VILLAGE_AMT"))
        + QStringLiteral(" AS D_VILLAGE, ")
        + sideSum(QStringLiteral("DEFERRED"), green, QStringLiteral("SPORTS_AMT"))
        + QStringLiteral(" AS D_SPORTS, ")
        + QStringLiteral("SUM(CASE WHEN S.MENU_CODE = :DC_MENU_CODE THEN COALESCE(S.SALE_AMT, 0) "
                         "ELSE 0 END) AS DC_AMT "
                         "FROM HA020MS S WHERE S.SALE_DATE = :SALE_DATE "
                         "GROUP BY S.LOCKER_NO, S.LOCKER_SEQ");
    // Per visit: the outlet sales charged to it.
    const QString outlets =
        QStringLiteral("SELECT H.DECI_LOCKER_NO, H.DECI_LOCKER_SEQ, ")
        + outletSum(QStringLiteral("H.UPJANG_CODE = :TCC_GOLF_ETCSALE"))
        + QStringLiteral(" AS ETC_SALE, ")
        + outletSum(QStringLiteral("H.UPJANG_CODE = :TCC_GOLF_VIRTUALENTR"))
        + QStringLiteral(" AS VIRTUAL_ENTR, ")
        + outletSum(QStringLiteral("H.UPJANG_CODE NOT IN %1").arg(entryOutlets))
        + QStringLiteral(" AS HUBL, ")
        + outletSum(QStringLiteral("H.UPJANG_CODE = :TCC_GOLF_LOUNGE"))
        + QStringLiteral(" AS LOUNGE, ")
        + outletSum(QStringLiteral("H.UPJANG_CODE = :TCC_SHADE_HOUSE_1T"))
        + QStringLiteral(" AS SHADE1T, ")
        + outletSum(QStringLiteral("H.UPJANG_CODE = :TCC_SHADE_HOUSE_5T"))
        + QStringLiteral(" AS SHADE5T, ")
        + outletSum(QStringLiteral("H.UPJANG_CODE = :TCC_SHADE_HOUSE_15T"))
        + QStringLiteral(" AS SHADE15T, ")
        + outletSum(QStringLiteral("H.UPJANG_CODE = :TCC_GOLF_SHOP"))
        + QStringLiteral(" AS SHOP, ")
        + outletSum(QStringLiteral("H.UPJANG_CODE NOT IN (:TCC_GOLF_ETCSALE, "
                                   ":TCC_GOLF_VIRTUALENTR, :TCC_GOLF_LOUNGE, "
                                   ":TCC_SHADE_HOUSE_1T, :TCC_SHADE_HOUSE_5T, "
                                   ":TCC_SHADE_HOUSE_15T, :TCC_GOLF_SHOP)"))
        + QStringLiteral(" AS GOLF_ETC FROM HA030MS H WHERE H.SALE_DATE = :SALE_DATE "
                         "GROUP BY H.DECI_LOCKER_NO, H.DECI_LOCKER_SEQ");
    // Outlet entry sales are added to a side's green fee only when that fee is nonzero. For
    // example, P_GREEN 0, D_GREEN 150000, ETC_SALE 10000 and VIRTUAL_ENTR 5000 give P_ENTR_FEE 0
    // and D_ENTR_FEE 165000.
    const QString entry = QStringLiteral("COALESCE(O.ETC_SALE, 0) + COALESCE(O.VIRTUAL_ENTR, 0)");
    // Unit "A" shows whether each visit's bill row is paid; a payer group or a group is
    // settled anew, and only its visits with a settled green fee are listed.
    const bool team = unit == Unit::Team;
    // For Team, a bill row whose PAY_YN is not :PAID, or a visit with no bill row at all (LEFT
    // JOIN), shows :UNPAID. The other units always show :UNPAID.
    const QString payYn = team ? QStringLiteral("CASE WHEN B.PAY_YN = :PAID THEN :PAID "
                                                "ELSE :UNPAID END")
                               : QStringLiteral(":UNPAID");
    // The inner JOIN on C drops visits that have no charge rows that day, while outlets and the
    // bill row are optional. D_HUBL_FEE is every outlet except the two entry outlets, so lounge,
    // shade-house and shop sales sit inside it as well as in their own columns. GOLF_ETC is what
    // remains outside all seven listed outlets. Outside Team, D_GREEN_ROWS counts deferred
    // green-fee rows whatever their amount, so a zero-amount row still lists the visit.
    const QString inner =
        QStringLiteral(
            "SELECT V.LOCKER_NO, V.LOCKER_SEQ, V.COME_NAME, V.MEMBER_NO, V.COME_COURSE, "
            "V.COME_TIME, "
            "CASE WHEN C.P_GREEN = 0 THEN 0 ELSE C.P_GREEN + %1 END AS P_ENTR_FEE, "
            "C.P_CART AS P_CART_FEE, C.P_RENT AS P_RENT_FEE, "
            "CASE WHEN C.D_GREEN = 0 THEN 0 ELSE C.D_GREEN + %1 END AS D_ENTR_FEE, "
            "C.D_CART AS D_CART_FEE, C.D_RENT AS D_RENT_FEE, COALESCE(O.HUBL, 0) AS D_HUBL_FEE, "
            "%2 AS PAY_YN, COALESCE(CAST(B.PAY_NO AS TEXT), ' ') AS PAY_NO, "
            "COALESCE(O.LOUNGE, 0) AS GOLF_LOUNGE, COALESCE(O.SHADE1T, 0) AS SHADE_HOUSE_1T, "
            "COALESCE(O.SHADE5T, 0) AS SHADE_HOUSE_5T, "
            "COALESCE(O.SHADE15T, 0) AS SHADE_HOUSE_15T, COALESCE(O.GOLF_ETC, 0) AS GOLF_ETC, "
            "C.D_QTY AS SALE_QTY, C.D_NET AS NET_AMT, C.D_VAT AS VAT_AMT, "
            "C.D_EXCISE AS EXCISE_AMT, C.D_EDU AS EDU_AMT, C.D_VILLAGE AS VILLAGE_AMT, "
            "C.D_SPORTS AS SPORTS_AMT, COALESCE(O.ETC_SALE, 0) AS GOLF_ETCSALE_FEE, "
            "COALESCE(O.VIRTUAL_ENTR, 0) AS GOLF_VIRTUALENTR_FEE, "
            "COALESCE(O.SHOP, 0) AS GOLF_SHOP, B.REMARKS, "
            "CASE WHEN C.DC_AMT <> 0 THEN 'Y' ELSE '' END AS DC_YN ")
            .arg(entry, payYn)
        + unitFrom(unit)
        + QStringLiteral("JOIN (%1) C ON C.LOCKER_NO = V.LOCKER_NO AND C.LOCKER_SEQ = V.LOCKER_SEQ "
                         "LEFT JOIN (%2) O ON O.DECI_LOCKER_NO = V.LOCKER_NO "
                         "AND O.DECI_LOCKER_SEQ = V.LOCKER_SEQ "
                         "LEFT JOIN HA070MS B ON B.SALE_DATE = V.SALE_DATE "
                         "AND B.LOCKER_NO = V.LOCKER_NO AND B.LOCKER_SEQ = V.LOCKER_SEQ "
                         "WHERE ")
              .arg(charges, outlets)
        + kSearchedVisit + (team ? QString() : QStringLiteral(" AND C.D_GREEN_ROWS > 0"));
    // Every Team row shares K's course and time, so the Team order in effect sorts by locker key.
    // The other units can span courses and times, so they sort by those first.
    QString orderBy;
    if (order == Order::LockerNo)
        orderBy = QStringLiteral("X.LOCKER_NO, X.LOCKER_SEQ");
    else if (team)
        orderBy = QStringLiteral("X.COME_TIME, X.LOCKER_NO, X.LOCKER_SEQ");
    else
        orderBy = QStringLiteral("X.COME_COURSE, X.COME_TIME, X.LOCKER_NO, X.LOCKER_SEQ");
    // The totals are formed here from the inner columns. For example, P fees 100000/0/0 with D
    // fees 0/20000/10000/35000 give SALE_TOT_AMT 165000, PREPAY_TOT_AMT 100000 and PAY_TOT_AMT
    // 65000. LOCKER_NO_PLUS repeats LOCKER_NO.
    return QStringLiteral(
               "SELECT X.LOCKER_NO, X.COME_NAME, "
               "X.P_ENTR_FEE + X.P_CART_FEE + X.P_RENT_FEE + X.D_ENTR_FEE + X.D_CART_FEE "
               "+ X.D_RENT_FEE + X.D_HUBL_FEE AS SALE_TOT_AMT, "
               "X.P_ENTR_FEE, X.P_CART_FEE, X.P_RENT_FEE, "
               "X.P_ENTR_FEE + X.P_CART_FEE + X.P_RENT_FEE AS PREPAY_TOT_AMT, "
               "X.D_ENTR_FEE, X.D_CART_FEE, X.D_RENT_FEE, X.D_HUBL_FEE, "
               "X.D_ENTR_FEE + X.D_CART_FEE + X.D_RENT_FEE + X.D_HUBL_FEE AS PAY_TOT_AMT, "
               "X.PAY_YN, X.LOCKER_SEQ, X.MEMBER_NO, X.PAY_NO, "
               "X.GOLF_LOUNGE, X.SHADE_HOUSE_1T, X.SHADE_HOUSE_5T, X.SHADE_HOUSE_15T, X.GOLF_ETC, "
               "X.SALE_QTY, X.NET_AMT, X.VAT_AMT, X.EXCISE_AMT, X.EDU_AMT, X.VILLAGE_AMT, "
               "X.SPORTS_AMT, X.GOLF_ETCSALE_FEE, X.GOLF_VIRTUALENTR_FEE, "
               "X.LOCKER_NO AS LOCKER_NO_PLUS, X.GOLF_SHOP, X.REMARKS, X.COME_COURSE, "
               "X.COME_TIME, X.DC_YN FROM (%1) X ORDER BY %2")
        .arg(inner, orderBy);
}

// Returns the saved amounts rather than recomputing them, but DC_YN is still read live from the
// charge rows. If the searched visit has no bill row, the subquery yields NULL, and B.PAY_NO =
// NULL matches nothing, so the result is empty. IO_GUBUN is returned under the name COME_COURSE.
QString storedBillSql(Order order)
{
    return QStringLiteral(
               "SELECT B.LOCKER_NO, B.COME_NAME, B.SALE_TOT_AMT, "
               "B.PREPAY_ENTR_AMT AS P_ENTR_FEE, B.PREPAY_CART_AMT AS P_CART_FEE, "
               "B.PREPAY_RENT_AMT AS P_RENT_FEE, B.PREPAY_TOT_AMT, "
               "B.PAY_ENTR_AMT AS D_ENTR_FEE, B.PAY_CART_AMT AS D_CART_FEE, "
               "B.PAY_RENT_AMT AS D_RENT_FEE, B.PAY_HUBL_AMT AS D_HUBL_FEE, B.PAY_TOT_AMT, "
               "B.PAY_YN, B.LOCKER_SEQ, B.MEMBER_NO, B.PAY_NO, "
               "B.LOUNGE_AMT AS GOLF_LOUNGE, B.SHADE_HOUSE1T_AMT AS SHADE_HOUSE_1T, "
               "B.SHADE_HOUSE5T_AMT AS SHADE_HOUSE_5T, B.SHADE_HOUSE15T_AMT AS SHADE_HOUSE_15T, "
               "B.ETC_AMT AS GOLF_ETC, B.SALE_QTY, B.NET_AMT, B.VAT_AMT, B.EXCISE_AMT, "
               "B.EDU_AMT, B.VILLAGE_AMT, B.SPORTS_AMT, B.ETCSALE_FEE AS GOLF_ETCSALE_FEE, "
               "B.VIRTUALENTR_FEE AS GOLF_VIRTUALENTR_FEE, B.LOCKER_NO_PLUS, B.GOLF_SHOP, "
               "B.REMARKS, B.IO_GUBUN AS COME_COURSE, B.COME_TIME, "
               "CASE WHEN COALESCE((SELECT SUM(R.SALE_AMT) FROM HA020MS R "
               "WHERE R.SALE_DATE = B.SALE_DATE AND R.LOCKER_NO = B.LOCKER_NO "
               "AND R.LOCKER_SEQ = B.LOCKER_SEQ AND R.MENU_CODE = :DC_MENU_CODE), 0) <> 0 "
               "THEN 'Y' ELSE '' END AS DC_YN "
               "FROM HA070MS B WHERE B.SALE_DATE = :SALE_DATE AND B.PAY_NO = "
               "(SELECT K.PAY_NO FROM HA070MS K WHERE K.SALE_DATE = :SALE_DATE "
               "AND K.LOCKER_NO = :LOCKER_NO AND K.LOCKER_SEQ = :LOCKER_SEQ) "
               "ORDER BY %1")
        .arg(order == Order::LockerNo
                 ? QStringLiteral("B.LOCKER_NO, B.LOCKER_SEQ")
                 : QStringLiteral("B.IO_GUBUN, B.COME_TIME, B.LOCKER_NO, B.LOCKER_SEQ"));
}

// Lists the paid bill rows in the searched visit's PAY_NO whose saved SALE_TOT_AMT differs from
// the current figure of server::visitSalesSql(), joined by its LOCKER_NO and LOCKER_SEQ. A missing
// figure on either side counts as 0. lateSalesNotice reads columns 0–3 by position, so their order
// must stay.
QString lateSalesSql()
{
    return QStringLiteral(
               "SELECT B.LOCKER_NO, B.LOCKER_SEQ, COALESCE(B.SALE_TOT_AMT, 0) AS SALE_TOT_AMT, "
               "COALESCE(F.SALE_TOT_AMT, 0) AS NOW_TOT_AMT FROM HA070MS B LEFT JOIN (%1) F "
               "ON F.LOCKER_NO = B.LOCKER_NO AND F.LOCKER_SEQ = B.LOCKER_SEQ "
               "WHERE B.SALE_DATE = :SALE_DATE AND B.PAY_YN = :PAID AND B.PAY_NO = "
               "(SELECT K.PAY_NO FROM HA070MS K WHERE K.SALE_DATE = :SALE_DATE "
               "AND K.LOCKER_NO = :LOCKER_NO AND K.LOCKER_SEQ = :LOCKER_SEQ) "
               "AND COALESCE(B.SALE_TOT_AMT, 0) <> COALESCE(F.SALE_TOT_AMT, 0) "
               "ORDER BY B.LOCKER_NO, B.LOCKER_SEQ")
        .arg(server::visitSalesSql());
}

// Returns an empty string when no paid visit changed or when the query fails. Otherwise it returns
// a header, one "\r"-separated line per visit and a closing line. For example, billed 150000 and
// now 165000 give a line whose last amount is 15000.
QString lateSalesNotice(db::Database &db, const QString &date, const QString &lockerNo,
                        const QString &lockerSeq)
{
    QStringList lines;
    try {
        db::Query q(db);
        q.setSql(lateSalesSql());
        // SALE_DATE and the locker key come from visitParams, and :PAID comes from codeParams.
        bindAll(q, visitParams(date, lockerNo, lockerSeq));
        q.open();
        while (q.next()) {
            const qint64 billed = q.value(2).toLongLong();
            const qint64 now = q.value(3).toLongLong();
            lines << QStringLiteral("락카 %1-%2: 정산 매출 %3원, 현재 매출 %4원 (정산 후 %5원)")
                         .arg(q.value(0).trimmed(), q.value(1).trimmed(),
                              money::format(billed), money::format(now),
                              money::format(now - billed));
        }
        q.close();
    } catch (const db::DbError &) {
        return {};   // a notice only: the search goes on
    }
    if (lines.isEmpty())
        return {};
    return QStringLiteral("정산 후에 바뀐 매출이 있습니다.\r%1\r정산을 취소하고 다시 "
                          "정산하십시오.")
        .arg(lines.join(QStringLiteral("\r")));
}

// Returns one row per CHARGE_GUBUN and RATE_GUBUN pair among the unit's visits, with the number of
// visits in each pair. MAX is needed because the looked-up names are not grouped columns. A code
// missing from ZX010MS gives a NULL name.
QString headCountSql(Unit unit)
{
    return QStringLiteral("SELECT MAX(C.DETAIL_NAME) AS CHARGE_NAME, "
                          "MAX(R.DETAIL_NAME) AS RATE_NAME, COUNT(*) AS LOCKER_COUNT ")
        + unitFrom(unit)
        + QStringLiteral("LEFT JOIN ZX010MS C ON C.HEAD = :CCH_CHARGE_GUBUN "
                         "AND C.DETAIL = V.CHARGE_GUBUN "
                         "LEFT JOIN ZX010MS R ON R.HEAD = :CCH_RATE_GUBUN "
                         "AND R.DETAIL = V.RATE_GUBUN WHERE ")
        + kSearchedVisit
        + QStringLiteral(" GROUP BY V.CHARGE_GUBUN, V.RATE_GUBUN "
                         "ORDER BY V.CHARGE_GUBUN, V.RATE_GUBUN");
}

// Pivots each tee time on :COME_COURSE into one row. Player slots 1–4 come from COME_SEQ, and the
// loop adds LOCKER_NO1…PAY_YN4. Only slot 1 gets a name and a charge name, and a visit with
// COME_SEQ outside 1–4 still forms its group but fills no slot. :COME_COURSE is not in visitParams
// or codeParams, so the caller must pass it to bindAll.
QString teeTimeSql()
{
    QString players;
    for (int seq = 1; seq <= 4; ++seq) {
        players += QStringLiteral(
                       ", MAX(CASE WHEN V.COME_SEQ = %1 THEN V.LOCKER_NO END) AS LOCKER_NO%1"
                       ", MAX(CASE WHEN V.COME_SEQ = %1 THEN V.LOCKER_SEQ END) AS LOCKER_SEQ%1"
                       ", MAX(CASE WHEN V.COME_SEQ = %1 THEN COALESCE(B.PAY_YN, :UNPAID) END) "
                       "AS PAY_YN%1")
                       .arg(seq);
    }
    // COME_TIME is cut as two pairs of characters, so "0730" becomes "07:30". A visit with no bill
    // row shows :UNPAID.
    return QStringLiteral(
               "SELECT MAX(Z.DETAIL_NAME) AS COURSE_NAME, "
               "SUBSTR(V.COME_TIME, 1, 2) || ':' || SUBSTR(V.COME_TIME, 3, 2) AS COME_TIME, "
               "MAX(CASE WHEN V.COME_SEQ = 1 THEN V.COME_NAME END) AS COME_NAME1, "
               "MAX(CASE WHEN V.COME_SEQ = 1 THEN G.DETAIL_NAME END) AS CHARGE_GUBUN1%1 "
               "FROM HA010MS V "
               "LEFT JOIN HA070MS B ON B.SALE_DATE = V.SALE_DATE AND B.LOCKER_NO = V.LOCKER_NO "
               "AND B.LOCKER_SEQ = V.LOCKER_SEQ "
               "LEFT JOIN ZX010MS Z ON Z.HEAD = :CCH_COURSE_GUBUN_CODE "
               "AND Z.DETAIL = V.COME_COURSE "
               "LEFT JOIN ZX010MS G ON G.HEAD = :CCH_CHARGE_GUBUN_CODE "
               "AND G.DETAIL = V.CHARGE_GUBUN "
               "WHERE V.SALE_DATE = :SALE_DATE AND V.COME_COURSE = :COME_COURSE "
               "GROUP BY V.COME_COURSE, V.COME_TIME ORDER BY V.COME_COURSE, V.COME_TIME")
        .arg(players);
}

// Reads the HA090MS rows for one visit key on :SALE_DATE.
QString markSql()
{
    return QStringLiteral("SELECT LOCKER_NO, U_IP, U_EMP_NO, PROGRAM_ID FROM HA090MS "
                          "WHERE SALE_DATE = :SALE_DATE AND LOCKER_NO = :LOCKER_NO "
                          "AND LOCKER_SEQ = :LOCKER_SEQ");
}

namespace {

// The visits V of the searched visit K's payer group, joined to rows of `table` T.
QString payerGroupJoin(const QString &table)
{
    // Joins each row T of `table` to its own visit V, and keeps it when V shares the searched K's
    // paying locker on :SALE_DATE.
    return QStringLiteral("FROM %1 T JOIN HA010MS V ON V.SALE_DATE = T.SALE_DATE "
                          "AND V.LOCKER_NO = T.LOCKER_NO AND V.LOCKER_SEQ = T.LOCKER_SEQ "
                          "JOIN HA010MS K ON K.SALE_DATE = V.SALE_DATE AND %2 "
                          "WHERE T.SALE_DATE = :SALE_DATE AND K.LOCKER_NO = :LOCKER_NO "
                          "AND K.LOCKER_SEQ = :LOCKER_SEQ")
        .arg(table, unitJoin(Unit::PayingLocker));
}

} // namespace

// Returns a single row. PAY_Y and LOCKER_NO_Y are set when any bill row in the payer group is
// paid, and PAY_N and LOCKER_NO_N when any is not, with a NULL PAY_YN counted as not paid. Both
// pairs can be set together, and each locker shown is the MAX of its kind. Visits without a bill
// row do not count.
QString payerGroupStateSql()
{
    return QStringLiteral("SELECT MAX(CASE WHEN T.PAY_YN = :PAID THEN :PAID END) AS PAY_Y, "
                          "MAX(CASE WHEN T.PAY_YN = :PAID THEN T.LOCKER_NO END) AS LOCKER_NO_Y, "
                          "MAX(CASE WHEN COALESCE(T.PAY_YN, '') <> :PAID THEN :UNPAID END) "
                          "AS PAY_N, "
                          "MAX(CASE WHEN COALESCE(T.PAY_YN, '') <> :PAID THEN T.LOCKER_NO END) "
                          "AS LOCKER_NO_N ")
        + payerGroupJoin(QStringLiteral("HA070MS"));
}

// Returns one number: the group's HA090MS rows plus its paid bill rows. Zero means neither exists.
// The second join already ends in a WHERE clause, so the added PAY_YN test extends it.
QString payerGroupBusySql()
{
    return QStringLiteral("SELECT (SELECT COUNT(*) %1) + (SELECT COUNT(*) %2 AND T.PAY_YN = :PAID)")
        .arg(payerGroupJoin(QStringLiteral("HA090MS")), payerGroupJoin(QStringLiteral("HA070MS")));
}

QString remarksSql()
{
    return QStringLiteral("SELECT REMARKS FROM HA010MS WHERE SALE_DATE = :SALE_DATE "
                          "AND LOCKER_NO = :LOCKER_NO AND LOCKER_SEQ = :LOCKER_SEQ");
}

// The keys are upper case to match bindAll's lookup.
QHash<QString, QString> visitParams(const QString &date, const QString &lockerNo,
                                    const QString &lockerSeq)
{
    return {{QStringLiteral("SALE_DATE"), date},
            {QStringLiteral("LOCKER_NO"), lockerNo},
            {QStringLiteral("LOCKER_SEQ"), lockerSeq}};
}

// For each name the query uses, the caller's params win over codeParams, and a name in neither map
// stays unbound. Names are upper-cased first, so a parameter written as "sale_date" is bound as
// "SALE_DATE".
void bindAll(db::Query &query, const QHash<QString, QString> &params)
{
    const QHash<QString, QString> &codes = codeParams();
    for (const QString &name : query.paramNames()) {
        const QString upper = name.toUpper();
        if (params.contains(upper))
            query.bind(upper, params.value(upper));
        else if (codes.contains(upper))
            query.bind(upper, codes.value(upper));
    }
}

// `visits` is taken by value, so the sort leaves the caller's list untouched. PR_HAI030_06 runs
// once per visit, with the same date, employee, IP and status, inside one db::inTransaction call.
void callMarks(db::Database &db, const QString &date, QList<VisitKey> visits,
               const QString &status, const QString &empNo, const QString &ip,
               const QString &program)
{
    // Always in key order, so that two workstations never wait on each other in a circle.
    std::sort(visits.begin(), visits.end(), [](const VisitKey &a, const VisitKey &b) {
        if (a.lockerNo != b.lockerNo)
            return a.lockerNo < b.lockerNo;
        // The sequence is compared as a number, so "10" sorts after "9". A non-numeric sequence
        // converts to 0. The locker number is compared as text.
        return a.lockerSeq.toLongLong() < b.lockerSeq.toLongLong();
    });
    // The program name is put into the call context only for these calls. The saved context is put
    // back both after success and before any exception is rethrown.
    const db::CallContext saved = db.callContext();
    db::CallContext context = saved;
    context.program = program;
    db.setCallContext(context);
    try {
        db::inTransaction(db, [&] {
            db::StoredProc proc(db);
            proc.setName(QStringLiteral("PR_HAI030_06"));
            for (const VisitKey &visit : visits) {
                proc.clearParams();
                proc.setParam(QStringLiteral("ASALE_DATE"), date);
                proc.setParam(QStringLiteral("ALOCKER_NO"), visit.lockerNo);
                proc.setParam(QStringLiteral("ALOCKER_SEQ"), visit.lockerSeq);
                proc.setParam(QStringLiteral("AU_EMP_NO"), empNo);
                proc.setParam(QStringLiteral("AU_IP"), ip);
                proc.setParam(QStringLiteral("AEDITSTATUS"), status);
                proc.exec();
                // A failed call becomes a DbError thrown inside the transaction lambda, which
                // stops the loop at that visit.
                if (proc.failed())
                    throw db::DbError(proc.errorText());
            }
        });
    } catch (...) {
        db.setCallContext(saved);
        throw;
    }
    db.setCallContext(saved);
}

} // namespace settlement
