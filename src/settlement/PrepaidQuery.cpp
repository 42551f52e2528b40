/*
 * Builds the prepaid screen's two statements as fixed text: the fresh charges of the visits in the
 * searched visit's settlement unit, and the stored prepaid bill of the searched visit. chargeSql
 * joins the searched visit K to every visit V of the same business date that shares its unit. It
 * then joins the per-visit sums of that day's charge rows and, where present, the per-visit outlet
 * sales. storedBillSql reads the bill rows under the searched visit's settlement number. Every
 * value, the item and business-place codes included, stays a named parameter for
 * settlement::bindAll.
 */
#include "settlement/PrepaidQuery.h"

namespace prepaid {

namespace {

// The visits V of the searched visit K's unit.
QString unitJoin(settlement::Unit unit)
{
    switch (unit) {
    case settlement::Unit::PayingLocker:
        // The K.JIBUL_LOCKER_NO <> '' test makes a searched visit without a paying locker match
        // nobody. Without it, every visit whose paying locker is also blank would join in.
        return QStringLiteral("V.JIBUL_LOCKER_NO = K.JIBUL_LOCKER_NO "
                              "AND V.JIBUL_LOCKER_SEQ = K.JIBUL_LOCKER_SEQ "
                              "AND K.JIBUL_LOCKER_NO <> ''");
    case settlement::Unit::Group:
        // Same guard for the group: an empty EVENT_NO on the searched visit gives an empty unit.
        return QStringLiteral("V.EVENT_NO = K.EVENT_NO AND K.EVENT_NO <> ''");
    case settlement::Unit::Team:
        break;
    }
    // Team, and any value not matched above, pairs visits on course and tee time.
    return QStringLiteral("V.COME_COURSE = K.COME_COURSE AND V.COME_TIME = K.COME_TIME");
}

QString itemSum(const QString &item)
{
    // The item is a parameter name, not a value: itemSum("CCD_MENU_GUBUN_CART_FEE") compares
    // MENU_GUBUN with :CCD_MENU_GUBUN_CART_FEE. Only charge rows of that item add up, and a NULL
    // amount counts as 0.
    return QStringLiteral("SUM(CASE WHEN S.MENU_GUBUN = :%1 THEN COALESCE(S.SALE_AMT, 0) "
                          "ELSE 0 END)")
        .arg(item);
}

} // namespace

const QStringList &listFields()
{
    // Same order as prepaid::col and as the select lists of both statements below.
    static const QStringList fields{"LOCKER_NO", "COME_NAME", "SALE_TOT_AMT", "PREPAY_TOT_AMT",
                                    "ENTR_FEE", "CART_FEE", "RENT_FEE", "PAY_YN",
                                    "LOCKER_SEQ", "MEMBER_NO", "PAY_NO"};
    return fields;
}

QString chargeSql(settlement::Unit unit)
{
    // Per visit: its charge rows of the date, prepaid or not.
    const QString charges =
        QStringLiteral("SELECT S.LOCKER_NO, S.LOCKER_SEQ, ")
        + itemSum(QStringLiteral("CCD_MENU_GUBUN_GREEN_FEE")) + QStringLiteral(" AS GREEN, ")
        + itemSum(QStringLiteral("CCD_MENU_GUBUN_CART_FEE")) + QStringLiteral(" AS CART, ")
        + itemSum(QStringLiteral("CCD_MENU_GUBUN_RENT_FEE"))
        + QStringLiteral(" AS RENT FROM HA020MS S WHERE S.SALE_DATE = :SALE_DATE "
                         "GROUP BY S.LOCKER_NO, S.LOCKER_SEQ");
    // Per visit: the other golf sales and gate entry fees charged to it.
    const QString outlets = QStringLiteral(
        "SELECT H.DECI_LOCKER_NO, H.DECI_LOCKER_SEQ, SUM(COALESCE(H.SALE_AMT, 0)) AS ENTR_SALE "
        "FROM HA030MS H WHERE H.SALE_DATE = :SALE_DATE "
        "AND H.UPJANG_CODE IN (:TCC_GOLF_ETCSALE, :TCC_GOLF_VIRTUALENTR) "
        "GROUP BY H.DECI_LOCKER_NO, H.DECI_LOCKER_SEQ");
    // Example: GREEN 100000, outlet sales 20000, CART 50000, RENT 0 give ENTR_FEE 120000 and
    // SALE_TOT_AMT = PREPAY_TOT_AMT = 170000. The outlet join is LEFT, so a visit with no outlet
    // sales adds 0. The charge join is inner, so a unit visit with no charge row that date is left
    // out.
    const QString entr = QStringLiteral("(C.GREEN + COALESCE(O.ENTR_SALE, 0))");
    const QString total = QStringLiteral("(%1 + C.CART + C.RENT)").arg(entr);
    // A single arg call with five values fills %1..%5 in one pass, so text already put in is not
    // scanned for markers again.
    return QStringLiteral(
               "SELECT V.LOCKER_NO, V.COME_NAME, %1 AS SALE_TOT_AMT, %1 AS PREPAY_TOT_AMT, "
               "%2 AS ENTR_FEE, C.CART AS CART_FEE, C.RENT AS RENT_FEE, 'N' AS PAY_YN, "
               "V.LOCKER_SEQ, V.MEMBER_NO, '' AS PAY_NO "
               "FROM HA010MS K JOIN HA010MS V ON V.SALE_DATE = K.SALE_DATE AND %3 "
               "JOIN (%4) C ON C.LOCKER_NO = V.LOCKER_NO AND C.LOCKER_SEQ = V.LOCKER_SEQ "
               "LEFT JOIN (%5) O ON O.DECI_LOCKER_NO = V.LOCKER_NO "
               "AND O.DECI_LOCKER_SEQ = V.LOCKER_SEQ "
               "WHERE K.SALE_DATE = :SALE_DATE AND K.LOCKER_NO = :LOCKER_NO "
               "AND K.LOCKER_SEQ = :LOCKER_SEQ")
        .arg(total, entr, unitJoin(unit), charges, outlets);
}

QString storedBillSql()
{
    // The subquery finds the searched visit's own PAY_NO. When that visit has no stored row, no
    // bill row matches and the list comes back empty.
    return QStringLiteral(
        "SELECT B.LOCKER_NO, B.COME_NAME, B.SALE_TOT_AMT, B.PREPAY_TOT_AMT, B.PREPAY_ENTR_AMT, "
        "B.PREPAY_CART_AMT, B.PREPAY_RENT_AMT, B.PAY_YN, B.LOCKER_SEQ, B.MEMBER_NO, B.PAY_NO "
        "FROM HA060MS B WHERE B.SALE_DATE = :SALE_DATE AND B.PAY_NO = "
        "(SELECT K.PAY_NO FROM HA060MS K WHERE K.SALE_DATE = :SALE_DATE "
        "AND K.LOCKER_NO = :LOCKER_NO AND K.LOCKER_SEQ = :LOCKER_SEQ)");
}

} // namespace prepaid
