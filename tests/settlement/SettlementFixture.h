/*
 * Clears the settlement tables and writes one business day into them through the given connection,
 * each statement binding the day key as :D. Visits, fee rows, outlet bills, stored bill lines and
 * one reservation deposit go in as fixed literals, so every test that calls seedDay starts from
 * the same rows. Rows left over from an earlier test are always deleted first.
 */
#pragma once
// The business day the settlement screens' tests search, on the data module's connection.
//
// IN 07:00  101/1 (player 1, pays for 101 102 103 100), 102/1, 103/1, 104/1 (no charges)
// IN 07:10  100/1 (paid for by 101)
// IN 07:20  401/1 (reservation R9 with a deposit)
// IN 07:30  501/1, 502/1 (reservation R5, one bill 7 paid as unit "B" on 501, 502's row unpaid)
// OUT 07:00 301/1 and 301/2 (one locker twice on the day)
// Group E1: 102, 103, 100.
//
// Charges (settled "D" unless said):
//   101  green 150000 (taxes), cart 25000, rental 10000; lounge 30000, other golf sales 5000
//   102  green 150000 prepaid, cart 25000; gate entry 3000, shade 1T 8000, shop 20000, other 1000
//   103  green 150000, rental item "20" 5000, card discount -8000; bill 3 unpaid "메모"
//   100  green 140000

#include "core/Db.h"

#include <QString>

namespace fixture {

// The yyyyMMdd key that every seeded row carries; tests bind the same string when they search.
inline const QString kDay = QStringLiteral("20261214");

// Deletes first and then inserts, so it can run once per test without leaving duplicate keys
// behind.
inline void seedDay(db::Database &db)
{
    // Five of these tables (HA090MS, HC010MS, IA020MS, IA030MS, IA035MS) are only emptied, so the
    // day starts with no rows in them.
    for (const char *table : {"HA010MS", "HA020MS", "HA030MS", "HA070MS", "HA090MS", "HC010MS",
                              "CA030MS", "IA020MS", "IA030MS", "IA035MS"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // One binding serves all four statements that name :D; the CA030MS insert names no parameter
    // and passes none.
    const QHash<QString, QString> day{{QStringLiteral("D"), kDay}};
    // JIBUL_LOCKER_NO/SEQ is the visit that pays: 102, 103 and 100 point at 101/1, while 104, 401,
    // 501, 502 and the two 301 visits point at themselves. EVENT_NO 'E1' marks the group, and 501
    // is the only visit stored as paid.
    db.exec(QStringLiteral(
                "INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, COME_COURSE, COME_TIME, "
                "COME_SEQ, COME_NAME, MEMBER_NO, JIBUL_LOCKER_NO, JIBUL_LOCKER_SEQ, CHARGE_GUBUN, "
                "EVENT_NO, RSV_NO, PAY_YN, REMARKS) VALUES "
                "(:D, '101', 1, 'IC', '0700', 1, '김하나', 'M101', '101', 1, '00', '', 'R1', 'N', "
                "'일번 비고'), "
                "(:D, '102', 1, 'IC', '0700', 2, '이둘', '', '101', 1, '00', 'E1', 'R1', 'N', ''), "
                "(:D, '103', 1, 'IC', '0700', 3, '박셋', 'M103', '101', 1, '01', 'E1', 'R1', 'N', "
                "''), "
                "(:D, '104', 1, 'IC', '0700', 4, '최넷', '', '104', 1, '01', '', 'R1', 'N', ''), "
                "(:D, '100', 1, 'IC', '0710', 1, '정백', '', '101', 1, '00', 'E1', 'R2', 'N', ''), "
                "(:D, '401', 1, 'IC', '0720', 1, '예약금', '', '401', 1, '00', '', 'R9', 'N', ''), "
                "(:D, '501', 1, 'IC', '0730', 1, '오일', '', '501', 1, '00', '', 'R5', 'Y', ''), "
                "(:D, '502', 1, 'IC', '0730', 2, '오이', '', '501', 1, '00', '', 'R5', 'N', ''), "
                "(:D, '301', 1, 'OC', '0700', 1, '삼먼저', '', '301', 1, '00', '', 'R3', 'N', ''), "
                "(:D, '301', 2, 'OC', '0700', 2, '삼나중', '', '301', 2, '00', '', 'R3', 'N', '')"),
            day);
    // Fee rows per visit. Two visits have more than one row: 101/1 totals 185000 (150000 + 25000 +
    // 10000) and 103/1 totals 147000 (150000 + 5000 − 8000). Of the two 301 visits only 301/2 is
    // charged.
    db.exec(QStringLiteral(
                "INSERT INTO HA020MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SEQ_NO, MENU_GUBUN, "
                "MENU_CODE, SALE_QTY, SALE_AMT, PREPAY_GUBUN, NET_AMT, VAT_AMT, EXCISE_AMT, "
                "EDU_AMT, VILLAGE_AMT, SPORTS_AMT) VALUES "
                "(:D, '101', 1, 1, '21', 'G', 1, 150000, 'D', 100000, 10000, 21120, 6330, "
                "6330, 2000), "
                "(:D, '101', 1, 2, '22', 'C', 1, 25000, 'D', 0, 0, 0, 0, 0, 0), "
                "(:D, '101', 1, 3, '23', 'R', 1, 10000, 'D', 0, 0, 0, 0, 0, 0), "
                "(:D, '102', 1, 1, '21', 'G', 1, 150000, 'P', 100000, 10000, 21120, 6330, "
                "6330, 2000), "
                "(:D, '102', 1, 2, '22', 'C', 1, 25000, 'D', 0, 0, 0, 0, 0, 0), "
                "(:D, '103', 1, 1, '21', 'G', 1, 150000, 'D', 100000, 10000, 21120, 6330, "
                "6330, 2000), "
                "(:D, '103', 1, 2, '20', 'R2', 1, 5000, 'D', 0, 0, 0, 0, 0, 0), "
                "(:D, '103', 1, 3, '23', '2001210001', 1, -8000, 'D', 0, 0, 0, 0, 0, 0), "
                "(:D, '100', 1, 1, '21', 'G', 1, 140000, 'D', 90000, 9000, 21120, 6330, "
                "6330, 2000), "
                "(:D, '401', 1, 1, '21', 'G', 1, 150000, 'D', 100000, 10000, 21120, 6330, "
                "6330, 2000), "
                "(:D, '301', 2, 1, '21', 'G', 1, 150000, 'D', 100000, 10000, 21120, 6330, "
                "6330, 2000)"),
            day);
    // Outlet bills charged to a visit through DECI_LOCKER_NO/SEQ: 35000 to 101/1 (30000 + 5000)
    // and 32000 to 102/1 (3000 + 8000 + 20000 + 1000).
    db.exec(QStringLiteral(
                "INSERT INTO HA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, SALE_YN, SEQ_NO, "
                "SALE_AMT, DECI_LOCKER_NO, DECI_LOCKER_SEQ) VALUES "
                "(:D, '2002', '01', 'B1', 'Y', '1', 30000, '101', 1), "
                "(:D, '1901', '01', 'B2', 'Y', '1', 5000, '101', 1), "
                "(:D, '7901', '01', 'B3', 'Y', '1', 3000, '102', 1), "
                "(:D, '2003', '01', 'B4', 'Y', '1', 8000, '102', 1), "
                "(:D, '2006', '01', 'B5', 'Y', '1', 20000, '102', 1), "
                "(:D, '2009', '01', 'B6', 'Y', '1', 1000, '102', 1)"),
            day);
    // Stored bill lines. 103's unpaid line repeats its fee total of 147000. Bill 7 has the shape
    // of a merged save: 501's row carries the amounts and lists '501,502', while 502's row lists
    // only itself and holds zeros.
    db.exec(QStringLiteral(
                "INSERT INTO HA070MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, COME_NAME, PAY_UNIT, "
                "SALE_TOT_AMT, PREPAY_TOT_AMT, PAY_ENTR_AMT, PAY_TOT_AMT, PAY_YN, PAY_NO, "
                "LOCKER_NO_PLUS, REMARKS, IO_GUBUN, COME_TIME) VALUES "
                "(:D, '103', 1, '박셋', 'A', 147000, 0, 150000, 147000, 'N', 3, '103', '메모', "
                "'IC', '0700'), "
                "(:D, '501', 1, '오일', 'B', 180000, 0, 150000, 180000, 'Y', 7, '501,502', '', "
                "'IC', '0730'), "
                "(:D, '502', 1, '오이', 'B', 0, 0, 0, 0, 'N', 7, '502', '', 'IC', '0730')"),
            day);
    // The deposit that reservation R9, the reservation of visit 401/1, brings to its settlement.
    db.exec(QStringLiteral("INSERT INTO CA030MS (RSV_NO, SEQ_NO, DEPOSIT_AMT) "
                           "VALUES ('R9', 1, 50000)"));
}

} // namespace fixture
