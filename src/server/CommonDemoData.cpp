/*
 * Seeds, at most once per sale date, two card payment rows on the earliest settled paying visit of
 * that date: an approval and a negative cancellation that points back to it. The approval number
 * `kAgreeNo` on the date serves as the marker that seeding already ran. The bill is found from the
 * visit's locker. The pay sequence continues after any payment rows the bill already has. Both
 * rows are inserted inside one transaction, and every early return leaves without calling commit.
 */
#include "server/CommonDemoData.h"

namespace server {

namespace {

// Fixed approval number of the seeded approval; the idempotency check looks for it, and the
// cancellation row names it in ORG_AGREE_NO.
const QString kAgreeNo = QStringLiteral("90000001");
const QString kCancelNo = QStringLiteral("90000002");

} // namespace

void seedCommonDemo(db::Database &db, const QDate &today)
{
    const QString date = today.toString(QStringLiteral("yyyyMMdd"));
    db::Transaction tx(db);
    // One row with `kAgreeNo` on this date means an earlier run already seeded it, so the function
    // returns before writing anything.
    const QString done = db.scalar(QStringLiteral("SELECT COUNT(*) FROM IA030MS "
                                                  "WHERE SALE_DATE = :D AND AGREE_NO = :A"),
                                   {{QStringLiteral("D"), date}, {QStringLiteral("A"), kAgreeNo}});
    if (done.toInt() > 0)
        return;

    // The paying visit of the day's first settled team.
    db::Query bill(db);
    // Only a visit that is its own paying locker (LOCKER_NO/SEQ equal to JIBUL_LOCKER_NO/SEQ)
    // qualifies; the earliest by come time, course and locker wins.
    bill.setSql(QStringLiteral("SELECT LOCKER_NO, LOCKER_SEQ FROM HA010MS WHERE SALE_DATE = :D "
                               "AND PAY_YN = 'Y' AND LOCKER_NO = JIBUL_LOCKER_NO "
                               "AND LOCKER_SEQ = JIBUL_LOCKER_SEQ "
                               "ORDER BY COME_TIME, COME_COURSE, LOCKER_NO LIMIT 1"));
    bill.bind(QStringLiteral("D"), date);
    bill.open();
    // A date with no settled paying visit gets no rows.
    if (!bill.next())
        return;
    // Bill number is locker number + sequence + "D", e.g. locker "0123" with sequence "1" gives
    // "01231D".
    const QString billNo = bill.value(0) + bill.value(1) + QStringLiteral("D");
    bill.close();

    // With no payment rows yet, COALESCE yields 0, so the seeded rows take PAY_SEQ 1 and 2;
    // otherwise they follow the current maximum.
    const int paySeq = db.scalar(QStringLiteral("SELECT COALESCE(MAX(PAY_SEQ), 0) FROM IA030MS "
                                                "WHERE SALE_DATE = :D AND UPJANG_CODE = '2001' "
                                                "AND POS_NO = '01' AND BILL_NO = :B"),
                                 {{QStringLiteral("D"), date}, {QStringLiteral("B"), billNo}})
                           .toInt();

    // A Hyundai card swiped by mistake and cancelled at once.
    const QString cardNo = QStringLiteral("5409123412341234");
    const QString joinNo = db.scalar(QStringLiteral("SELECT ITEM2 FROM ZX010MS "
                                                    "WHERE HEAD = 'Z0021' AND DETAIL = '06'"));
    db::Query card(db);
    card.setSql(QStringLiteral(
        "INSERT INTO IA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, SALE_YN, "
        "AGREE_YN, SALE_AMT, CARD_NO, VALID_THRU, HALBU_MONTH, AGREE_NO, ORG_AGREE_NO, "
        "CARD_COMPANY_CODE, CARD_COMPANY_NAME, ISSUE_COMPANY_CODE, ISSUE_COMPANY_NAME, "
        "CARD_JOIN_NO, AGREE_DATE, NORMAL_AGREE_YN, U_EMP_NO, U_IP, U_DATE) VALUES (:D, '2001', "
        "'01', :B, :SEQ, :YN, :YN, :AMT, :CARD, '2812', '0', :AGREE, :ORG, '06', '현대카드', "
        "'06', '현대카드', :JOIN, :D, 'Y', '1001', '127.0.0.1', :STAMP)"));
    // The first row is the approval (SALE_YN/AGREE_YN "Y", +10000, no original number). The second
    // is its cancellation ("N", -10000, ORG_AGREE_NO = kAgreeNo), stamped one minute later.
    const struct { int seq; const char *yn; qint64 amount; QString agree, org, stamp; } rows[] = {
        {paySeq + 1, "Y", 10000, kAgreeNo, QString(), date + QStringLiteral("120100")},
        {paySeq + 2, "N", -10000, kCancelNo, kAgreeNo, date + QStringLiteral("120200")},
    };
    for (const auto &r : rows) {
        card.setSql(card.sql());
        card.bind(QStringLiteral("D"), date)
            .bind(QStringLiteral("B"), billNo)
            .bind(QStringLiteral("SEQ"), r.seq)
            .bind(QStringLiteral("YN"), r.yn)
            .bind(QStringLiteral("AMT"), r.amount)
            .bind(QStringLiteral("CARD"), cardNo)
            .bind(QStringLiteral("AGREE"), r.agree)
            .bind(QStringLiteral("ORG"), r.org)
            .bind(QStringLiteral("JOIN"), joinNo)
            .bind(QStringLiteral("STAMP"), r.stamp);
        card.exec();
    }
    // Both rows become visible together, and only once both inserts have run.
    tx.commit();
}

} // namespace server
