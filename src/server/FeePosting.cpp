/*
 * Writes front-desk charge lines into HA020MS for a visit keyed by sale date, locker number and
 * locker sequence: the green fee, rentals, a card discount and a team's cart fee. Each writing
 * entry point runs inside db::inTransaction. The posting functions first lock the visit's HA010MS
 * row, or every row of the team, with the dialect's FOR UPDATE suffix. They then price from
 * JB010MS, split taxes with the tax helpers, draw a SEQ_NO and insert through insertLine. Deletes
 * and updates touch settled or prepaid rows only through the green fee, after checking it has
 * none. postVisitGreenFee feeds the visit's own codes to determineFee.
 */
#include "server/FeePosting.h"

#include "server/Numbers.h"
#include "core/Utils.h"

#include <QHash>

#include <algorithm>

namespace server {

namespace {

// The HA010MS columns lockVisit reads, in the order of its SELECT.
struct VisitRow
{
    QString comeCourse, comeTime, memberNo, chargeGubun, rateGubun, roundGubun, payYn;
};

// The locker sequence as text, for the string parameter maps and text binds.
QString seqText(qint64 v)
{
    return QString::number(v);
}

// Reads and locks the visit; refuses a visit that does not exist.
VisitRow lockVisit(db::Database &db, const VisitKey &visit)
{
    // The FOR UPDATE suffix holds the row until the surrounding transaction ends, so this is only
    // called inside inTransaction.
    db::Query q(db);
    q.setSql(QStringLiteral(
                 "SELECT COME_COURSE, COME_TIME, MEMBER_NO, CHARGE_GUBUN, RATE_GUBUN, "
                 "ROUND_GUBUN, PAY_YN FROM HA010MS WHERE SALE_DATE = :SALE_DATE "
                 "AND LOCKER_NO = :LOCKER_NO AND LOCKER_SEQ = :LOCKER_SEQ%1")
                 .arg(db.dialect().forUpdate()));
    q.bind(QStringLiteral("SALE_DATE"), visit.saleDate);
    q.bind(QStringLiteral("LOCKER_NO"), visit.lockerNo);
    q.bind(QStringLiteral("LOCKER_SEQ"), seqText(visit.lockerSeq));
    q.open();
    // A missing visit throws, which ends the caller's work before anything is written.
    if (!q.next()) {
        throw db::DbError(QStringLiteral("내장객 정보가 없습니다. (%1 락카 %2-%3)")
                              .arg(visit.saleDate, visit.lockerNo)
                              .arg(visit.lockerSeq));
    }
    VisitRow v{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5),
               q.value(6)};
    q.close();
    return v;
}

// The next SEQ_NO within one visit, taken over the visit's three key columns; the callers draw it
// while holding the visit lock.
qint64 nextSeq(db::Database &db, const VisitKey &visit)
{
    return drawNextIn(db, QStringLiteral("HA020MS"), QStringLiteral("SEQ_NO"),
                      {{QStringLiteral("SALE_DATE"), visit.saleDate},
                       {QStringLiteral("LOCKER_NO"), visit.lockerNo},
                       {QStringLiteral("LOCKER_SEQ"), seqText(visit.lockerSeq)}});
}

// One HA020MS line. tax supplies quantity, sale amount and the tax split; dcAmt stays 0 unless a
// caller sets it.
struct ChargeLine
{
    QString menuGubun, menuCode;
    qint64 unitAmt = 0, dcRate = 0, dcAmt = 0;
    TaxBreakdown tax;
};

// Every line goes in with PREPAY_GUBUN 'D' and PAY_YN 'N', so kOpenRow counts it as open and this
// module may later change or remove it.
void insertLine(db::Database &db, const VisitKey &visit, const QString &course,
                const QString &time, qint64 seq, const ChargeLine &l, const PostAudit &audit)
{
    db::Query q(db);
    q.setSql(QStringLiteral(
                 "INSERT INTO HA020MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SEQ_NO, COME_COURSE, "
                 "COME_TIME, MENU_GUBUN, MENU_CODE, UNIT_AMT, SALE_QTY, DC_RATE, DC_AMT, "
                 "SALE_AMT, "
                 "PREPAY_GUBUN, PAY_YN, NET_AMT, VAT_AMT, EXCISE_AMT, EDU_AMT, VILLAGE_AMT, "
                 "SPORTS_AMT, U_EMP_NO, U_IP, U_DATE) VALUES (:SALE_DATE, :LOCKER_NO, "
                 ":LOCKER_SEQ, "
                 ":SEQ_NO, :COME_COURSE, :COME_TIME, :MENU_GUBUN, :MENU_CODE, :UNIT_AMT, "
                 ":SALE_QTY, :DC_RATE, :DC_AMT, :SALE_AMT, 'D', 'N', :NET_AMT, :VAT_AMT, "
                 ":EXCISE_AMT, :EDU_AMT, :VILLAGE_AMT, :SPORTS_AMT, :U_EMP_NO, :U_IP, %1)")
                 .arg(db.dialect().nowText()));
    q.bind(QStringLiteral("SALE_DATE"), visit.saleDate)
        .bind(QStringLiteral("LOCKER_NO"), visit.lockerNo)
        .bind(QStringLiteral("LOCKER_SEQ"), visit.lockerSeq)
        .bind(QStringLiteral("SEQ_NO"), seq)
        .bind(QStringLiteral("COME_COURSE"), course)
        .bind(QStringLiteral("COME_TIME"), time)
        .bind(QStringLiteral("MENU_GUBUN"), l.menuGubun)
        .bind(QStringLiteral("MENU_CODE"), l.menuCode)
        .bind(QStringLiteral("UNIT_AMT"), l.unitAmt)
        .bind(QStringLiteral("SALE_QTY"), l.tax.saleQty)
        .bind(QStringLiteral("DC_RATE"), l.dcRate)
        .bind(QStringLiteral("DC_AMT"), l.dcAmt)
        .bind(QStringLiteral("SALE_AMT"), l.tax.saleAmt)
        .bind(QStringLiteral("NET_AMT"), l.tax.netAmt)
        .bind(QStringLiteral("VAT_AMT"), l.tax.vatAmt)
        .bind(QStringLiteral("EXCISE_AMT"), l.tax.exciseAmt)
        .bind(QStringLiteral("EDU_AMT"), l.tax.eduAmt)
        .bind(QStringLiteral("VILLAGE_AMT"), l.tax.villageAmt)
        .bind(QStringLiteral("SPORTS_AMT"), l.tax.sportsAmt)
        .bind(QStringLiteral("U_EMP_NO"), audit.empNo)
        .bind(QStringLiteral("U_IP"), audit.ip);
    q.exec();
}

QHash<QString, QString> visitParams(const VisitKey &visit)
{
    return {{QStringLiteral("SALE_DATE"), visit.saleDate},
            {QStringLiteral("LOCKER_NO"), visit.lockerNo},
            {QStringLiteral("LOCKER_SEQ"), seqText(visit.lockerSeq)}};
}

// Its parameter names match visitParams, so that map can be bound as it is.
const QString kVisitWhere = QStringLiteral(
    "SALE_DATE = :SALE_DATE AND LOCKER_NO = :LOCKER_NO AND LOCKER_SEQ = :LOCKER_SEQ");
// A row this module may change or remove.
const QString kOpenRow = QStringLiteral(
    "COALESCE(PAY_YN, 'N') <> 'Y' AND COALESCE(PREPAY_GUBUN, 'D') <> 'P'");

} // namespace

// If several rows share the code, ORDER BY MENU_NAME DESC picks the highest name. With none, found
// stays false and the price stays 0.
MenuPrice menuPrice(db::Database &db, const QString &upjangCode, const QString &menuCode)
{
    MenuPrice m;
    db::Query q(db);
    q.setSql(QStringLiteral(
        "SELECT MENU_GUBUN_CODE, MENU_NAME, UNIT_AMT FROM JB010MS "
        "WHERE UPJANG_CODE = :UPJANG_CODE AND MENU_CODE = :MENU_CODE "
        "ORDER BY MENU_NAME DESC"));
    q.bind(QStringLiteral("UPJANG_CODE"), upjangCode);
    q.bind(QStringLiteral("MENU_CODE"), menuCode);
    q.open();
    if (q.next()) {
        m.found = true;
        m.upjangCode = upjangCode;
        m.menuCode = menuCode;
        m.menuGubun = q.value(0);
        m.menuName = q.value(1);
        m.unitAmt = TextToInt64(q.value(2));
    }
    q.close();
    return m;
}

// The smallest menu code of the group at the front. A group without menus gets a fixed default:
// the cart menu for the cart group, and the green-fee menu for any other group.
QString frontMenuCode(db::Database &db, const QString &menuGubun)
{
    const QString code = db.scalar(
        QStringLiteral("SELECT MIN(MENU_CODE) FROM JB010MS WHERE UPJANG_CODE = :UPJANG_CODE "
                       "AND MENU_GUBUN_CODE = :MENU_GUBUN_CODE"),
        {{QStringLiteral("UPJANG_CODE"), kFrontUpjang},
         {QStringLiteral("MENU_GUBUN_CODE"), menuGubun}});
    if (!code.isEmpty())
        return code;
    return menuGubun == kMenuCartFee ? kDefaultCartMenu : kDefaultGreenFeeMenu;
}

namespace {

// The green fee of a visit already locked by the caller's transaction.
GreenFeePosting postLockedGreenFee(db::Database &db, const VisitKey &visit, const VisitRow &v,
                                   const QString &chargeGubun, qint64 greenFee,
                                   const PostAudit &audit, qint64 unitAmt, qint64 dcRate)
{
    {
        QHash<QString, QString> p = visitParams(visit);
        p.insert(QStringLiteral("MENU_GUBUN"), kMenuGreenFee);
        // The settled or prepaid green-fee rows, and the first row (kept and rewritten).
        db::Query rows(db);
        // One aggregate row: the number of green-fee rows that are not open, and the lowest SEQ_NO
        // among all of them. With no green-fee rows both are empty, so keep is empty.
        rows.setSql(QStringLiteral("SELECT SUM(CASE WHEN %2 THEN 0 ELSE 1 END), MIN(SEQ_NO) "
                                   "FROM HA020MS WHERE %1 AND MENU_GUBUN = :MENU_GUBUN")
                        .arg(kVisitWhere, kOpenRow));
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            rows.bind(it.key(), it.value());
        rows.open();
        rows.next();
        const QString closed = rows.value(0);
        const QString keep = rows.value(1);
        rows.close();
        // One settled or prepaid row is enough to refuse, even when open rows exist too.
        if (TextToInt64(closed) > 0) {
            throw db::DbError(
                QStringLiteral("정산 또는 선불 처리된 입장료는 다시 계산할 수 없습니다."));
        }
        GreenFeePosting out;
        out.tax = greenFeeBreakdown(db, chargeGubun, greenFee);
        ChargeLine line;
        line.menuGubun = kMenuGreenFee;
        // A negative unitAmt means the fee itself is the unit amount, giving no discount.
        // Otherwise a rule fee of 120000 with a green fee of 102000 records a DC_AMT of 18000.
        line.unitAmt = unitAmt < 0 ? greenFee : unitAmt;
        line.dcRate = dcRate;
        line.dcAmt = line.unitAmt - greenFee;
        line.tax = out.tax;

        // With no green-fee row yet, a new one is inserted with the front's green-fee menu code.
        if (keep.isEmpty()) {
            line.menuCode = frontMenuCode(db, kMenuGreenFee);
            out.seqNo = nextSeq(db, visit);
            insertLine(db, visit, v.comeCourse, v.comeTime, out.seqNo, line, audit);
            return out;
        }
        // Otherwise the lowest SEQ_NO is kept, the other green-fee rows are deleted (all open, as
        // just checked), and the kept row is rewritten. The visit then has one green-fee row,
        // whose SEQ_NO and menu code do not change.
        out.seqNo = TextToInt64(keep);
        p.insert(QStringLiteral("SEQ_NO"), keep);
        db.exec(QStringLiteral("DELETE FROM HA020MS WHERE %1 AND MENU_GUBUN = :MENU_GUBUN "
                               "AND SEQ_NO <> :SEQ_NO")
                    .arg(kVisitWhere),
                p);
        db::Query q(db);
        q.setSql(QStringLiteral(
                     "UPDATE HA020MS SET COME_COURSE = :COME_COURSE, COME_TIME = :COME_TIME, "
                     "UNIT_AMT = :UNIT_AMT, SALE_QTY = :SALE_QTY, DC_RATE = :DC_RATE, "
                     "DC_AMT = :DC_AMT, SALE_AMT = :SALE_AMT, NET_AMT = :NET_AMT, VAT_AMT = :VAT_AMT, "
                     "EXCISE_AMT = :EXCISE_AMT, EDU_AMT = :EDU_AMT, VILLAGE_AMT = :VILLAGE_AMT, "
                     "SPORTS_AMT = :SPORTS_AMT, U_EMP_NO = :U_EMP_NO, U_IP = :U_IP, U_DATE = %1 "
                     "WHERE %2 AND SEQ_NO = :SEQ_NO")
                     .arg(db.dialect().nowText(), kVisitWhere));
        // Course and time come from the locked visit row, so a changed tee time carries over to
        // the line.
        q.bind(QStringLiteral("COME_COURSE"), v.comeCourse)
            .bind(QStringLiteral("COME_TIME"), v.comeTime)
            .bind(QStringLiteral("UNIT_AMT"), line.unitAmt)
            .bind(QStringLiteral("SALE_QTY"), out.tax.saleQty)
            .bind(QStringLiteral("DC_RATE"), line.dcRate)
            .bind(QStringLiteral("DC_AMT"), line.dcAmt)
            .bind(QStringLiteral("SALE_AMT"), out.tax.saleAmt)
            .bind(QStringLiteral("NET_AMT"), out.tax.netAmt)
            .bind(QStringLiteral("VAT_AMT"), out.tax.vatAmt)
            .bind(QStringLiteral("EXCISE_AMT"), out.tax.exciseAmt)
            .bind(QStringLiteral("EDU_AMT"), out.tax.eduAmt)
            .bind(QStringLiteral("VILLAGE_AMT"), out.tax.villageAmt)
            .bind(QStringLiteral("SPORTS_AMT"), out.tax.sportsAmt)
            .bind(QStringLiteral("U_EMP_NO"), audit.empNo)
            .bind(QStringLiteral("U_IP"), audit.ip)
            .bind(QStringLiteral("SALE_DATE"), visit.saleDate)
            .bind(QStringLiteral("LOCKER_NO"), visit.lockerNo)
            .bind(QStringLiteral("LOCKER_SEQ"), visit.lockerSeq)
            .bind(QStringLiteral("SEQ_NO"), out.seqNo);
        q.exec();
        return out;
    }
}

} // namespace

// The caller gives the charge kind and amount, and the charge kind picks the tax split.
GreenFeePosting postGreenFee(db::Database &db, const VisitKey &visit, const QString &chargeGubun,
                             qint64 greenFee, const PostAudit &audit, qint64 unitAmt,
                             qint64 dcRate)
{
    return db::inTransaction(db, [&] {
        const VisitRow v = lockVisit(db, visit);
        return postLockedGreenFee(db, visit, v, chargeGubun, greenFee, audit, unitAmt, dcRate);
    });
}

// The visit's codes are read under the lock and priced in the same transaction. The line is posted
// even when fee carries a refusal message, which the caller finds in out.fee. The rule fee becomes
// the unit amount and the percentage becomes DC_RATE.
GreenFeePosting postVisitGreenFee(db::Database &db, const VisitKey &visit,
                                  const PostAudit &audit)
{
    return db::inTransaction(db, [&] {
        const VisitRow v = lockVisit(db, visit);
        FeeRequest req;
        req.saleDate = visit.saleDate;
        req.memberNo = v.memberNo;
        req.chargeGubun = v.chargeGubun;
        req.rateGubun = v.rateGubun;
        req.roundGubun = v.roundGubun;
        req.comeCourse = v.comeCourse;
        req.comeTime = v.comeTime;
        const FeeResult fee = determineFee(db, req);
        GreenFeePosting out = postLockedGreenFee(db, visit, v, fee.chargeGubun, fee.greenFee,
                                                 audit, fee.ruleFee, fee.discountPercent);
        out.fee = fee;
        return out;
    });
}

// Deletes only open lines of the menu group and returns what db.exec reports; it takes no visit
// lock.
int removeVisitCharges(db::Database &db, const VisitKey &visit, const QString &menuGubun)
{
    return db::inTransaction(db, [&] {
        QHash<QString, QString> p = visitParams(visit);
        p.insert(QStringLiteral("MENU_GUBUN"), menuGubun);
        return db.exec(QStringLiteral("DELETE FROM HA020MS WHERE %1 AND MENU_GUBUN = :MENU_GUBUN "
                                      "AND %2")
                           .arg(kVisitWhere, kOpenRow),
                       p);
    });
}

// Locks first, then refuses a menu that is not a front rental or a quantity below 1. The discount
// is taken on the gross: 15000 x 2 = 30000 at 10% gives 3000, so 27000 is taxed over quantity 2.
TaxBreakdown postRental(db::Database &db, const VisitKey &visit, const QString &menuCode,
                        const PostAudit &audit, qint64 qty, qint64 dcRate)
{
    return db::inTransaction(db, [&] {
        const VisitRow v = lockVisit(db, visit);
        const MenuPrice m = menuPrice(db, kFrontUpjang, menuCode);
        if (!m.found || m.menuGubun != kMenuRentFee)
            throw db::DbError(QStringLiteral("대여 메뉴가 아닙니다: %1").arg(menuCode));
        if (qty < 1)
            throw db::DbError(QStringLiteral("대여 수량이 올바르지 않습니다: %1").arg(qty));
        ChargeLine line;
        line.menuGubun = kMenuRentFee;
        line.menuCode = menuCode;
        line.unitAmt = m.unitAmt;
        line.dcRate = std::clamp<qint64>(dcRate, 0, 100);
        const qint64 gross = m.unitAmt * qty;
        line.dcAmt = roundedShare(gross, line.dcRate, 100);
        line.tax = breakdownCharge(taxRuleFor(db, kMenuRentFee, v.chargeGubun), gross - line.dcAmt,
                                   qty);
        insertLine(db, visit, v.comeCourse, v.comeTime, nextSeq(db, visit), line, audit);
        return line.tax;
    });
}

int removeRentals(db::Database &db, const VisitKey &visit)
{
    return removeVisitCharges(db, visit, kMenuRentFee);
}

qint64 cardDiscountAmount(db::Database &db)
{
    const MenuPrice m = menuPrice(db, kFrontUpjang, kCardDiscountMenu);
    // The menu's price when it is found and positive, else the built-in amount.
    return m.found && m.unitAmt > 0 ? m.unitAmt : kDefaultCardDiscount;
}

bool hasCardDiscount(db::Database &db, const VisitKey &visit)
{
    QHash<QString, QString> p = visitParams(visit);
    p.insert(QStringLiteral("MENU_CODE"), kCardDiscountMenu);
    // Sums SALE_AMT over card-discount lines of any status; the discount counts as present only
    // when that sum is non-zero.
    return TextToInt64(db.scalar(QStringLiteral("SELECT COALESCE(SUM(SALE_AMT), 0) FROM HA020MS "
                                                "WHERE %1 AND MENU_CODE = :MENU_CODE")
                                     .arg(kVisitWhere),
                                 p))
           != 0;
}

// Adds at most one card discount per visit and returns false when one is present. The check and
// the insert run under the visit lock, so two calls cannot both add it. The line is negative and
// carries no DC fields.
bool applyCardDiscount(db::Database &db, const VisitKey &visit, const PostAudit &audit)
{
    return db::inTransaction(db, [&] {
        const VisitRow v = lockVisit(db, visit);
        if (hasCardDiscount(db, visit))
            return false;
        const qint64 amount = -cardDiscountAmount(db);
        ChargeLine line;
        line.menuGubun = kMenuOtherRent;
        line.menuCode = kCardDiscountMenu;
        line.unitAmt = amount;
        line.tax = breakdownCharge(taxRuleFor(db, kMenuOtherRent, v.chargeGubun), amount);
        insertLine(db, visit, v.comeCourse, v.comeTime, nextSeq(db, visit), line, audit);
        return true;
    });
}

// Removes only open card-discount lines; settled or prepaid ones stay.
int removeCardDiscount(db::Database &db, const VisitKey &visit)
{
    return db::inTransaction(db, [&] {
        QHash<QString, QString> p = visitParams(visit);
        p.insert(QStringLiteral("MENU_CODE"), kCardDiscountMenu);
        return db.exec(QStringLiteral("DELETE FROM HA020MS WHERE %1 AND MENU_CODE = :MENU_CODE "
                                      "AND %2")
                           .arg(kVisitWhere, kOpenRow),
                       p);
    });
}

// Negative carts count as 0, and the percentage is clamped to 0..100. A missing cart menu gives a
// price of 0. For example, 80000 x 2 = 160000 at 10% gives a discount of 16000 and a sale of
// 144000.
CartCharge priceCartCharge(db::Database &db, qint64 carts, qint64 dcPercent)
{
    CartCharge c;
    c.carts = std::max<qint64>(carts, 0);
    c.dcPercent = std::clamp<qint64>(dcPercent, 0, 100);
    c.unitAmt = menuPrice(db, kFrontUpjang, frontMenuCode(db, kMenuCartFee)).unitAmt;
    c.grossAmt = c.unitAmt * c.carts;
    c.dcAmt = roundedShare(c.grossAmt, c.dcPercent, 100);
    c.saleAmt = c.grossAmt - c.dcAmt;
    return c;
}

// The team is every visit sharing sale date, course and tee time, and all of them are locked.
// Settled or prepaid cart rows keep their amounts. Open cart rows are deleted, and what the new
// charge leaves is spread over visits that are neither settled nor holding a fixed row.
int postTeamCartCharge(db::Database &db, const TeamKey &team, qint64 carts, qint64 dcPercent,
                       const PostAudit &audit)
{
    return db::inTransaction(db, [&] {
        const QHash<QString, QString> teamParams{{QStringLiteral("SALE_DATE"), team.saleDate},
                                                 {QStringLiteral("COME_COURSE"), team.comeCourse},
                                                 {QStringLiteral("COME_TIME"), team.comeTime},
                                                 {QStringLiteral("MENU_GUBUN"), kMenuCartFee}};
        struct Member
        {
            VisitKey key;
            QString chargeGubun;
            bool settled = false;
        };
        QList<Member> visits;
        {
            db::Query q(db);
            q.setSql(QStringLiteral(
                         "SELECT LOCKER_NO, LOCKER_SEQ, CHARGE_GUBUN, PAY_YN FROM HA010MS "
                         "WHERE SALE_DATE = :SALE_DATE AND COME_COURSE = :COME_COURSE "
                         "AND COME_TIME = :COME_TIME ORDER BY COME_SEQ, LOCKER_NO, LOCKER_SEQ%1")
                         .arg(db.dialect().forUpdate()));
            q.bind(QStringLiteral("SALE_DATE"), team.saleDate)
                .bind(QStringLiteral("COME_COURSE"), team.comeCourse)
                .bind(QStringLiteral("COME_TIME"), team.comeTime);
            q.open();
            while (q.next()) {
                visits.append({{team.saleDate, q.value(0), TextToInt64(q.value(1))}, q.value(2),
                               q.value(3) == QLatin1String("Y")});
            }
            q.close();
        }

        // What settled or prepaid cart rows already hold, and whose they are.
        QHash<QString, qint64> fixedByVisit;
        qint64 fixed = 0;
        {
            db::Query q(db);
            q.setSql(QStringLiteral(
                         "SELECT LOCKER_NO, LOCKER_SEQ, SALE_AMT FROM HA020MS "
                         "WHERE SALE_DATE = :SALE_DATE AND COME_COURSE = :COME_COURSE "
                         "AND COME_TIME = :COME_TIME AND MENU_GUBUN = :MENU_GUBUN AND NOT (%1)")
                         .arg(kOpenRow));
            for (auto it = teamParams.begin(); it != teamParams.end(); ++it)
                q.bind(it.key(), it.value());
            q.open();
            while (q.next()) {
                fixedByVisit[q.value(0) + u'|' + q.value(1)] += TextToInt64(q.value(2));
                fixed += TextToInt64(q.value(2));
            }
            q.close();
        }
        db.exec(QStringLiteral("DELETE FROM HA020MS WHERE SALE_DATE = :SALE_DATE "
                               "AND COME_COURSE = :COME_COURSE AND COME_TIME = :COME_TIME "
                               "AND MENU_GUBUN = :MENU_GUBUN AND %1")
                    .arg(kOpenRow),
                teamParams);

        QList<Member> open;
        for (const Member &m : visits) {
            const QString key = m.key.lockerNo + u'|' + QString::number(m.key.lockerSeq);
            if (!m.settled && !fixedByVisit.contains(key))
                open.append(m);
        }
        const CartCharge charge = priceCartCharge(db, carts, dcPercent);
        const qint64 rest = charge.saleAmt - fixed;
        // When nothing is posted, the open cart rows are already deleted, so the team keeps only
        // its fixed rows.
        if (open.isEmpty() || rest == 0)
            return 0;
        const qint64 n = open.size();
        // Integer division truncates, and the first open visit takes the remainder: 100000 over 3
        // gives 33333 each, and the first gets 100000 - 66666 = 33334.
        const qint64 share = rest / n;
        const QString menu = frontMenuCode(db, kMenuCartFee);
        // Tax rules are read once per charge kind within this call.
        QHash<QString, TaxRule> rules;
        int posted = 0;
        for (qint64 i = 0; i < n; ++i) {
            const Member &m = open.at(i);
            if (!rules.contains(m.chargeGubun))
                rules.insert(m.chargeGubun, taxRuleFor(db, kMenuCartFee, m.chargeGubun));
            const qint64 amount = i == 0 ? rest - share * (n - 1) : share;
            ChargeLine line;
            line.menuGubun = kMenuCartFee;
            line.menuCode = menu;
            line.unitAmt = amount;
            // DC_RATE is recorded for reference while dcAmt stays 0, because the amount is already
            // after the discount.
            line.dcRate = charge.dcPercent;
            line.tax = breakdownCharge(rules.value(m.chargeGubun), amount);
            // Each line takes the team's course and time, and draws its SEQ_NO within its own
            // visit.
            insertLine(db, m.key, team.comeCourse, team.comeTime, nextSeq(db, m.key), line, audit);
            ++posted;
        }
        return posted;
    });
}

} // namespace server
