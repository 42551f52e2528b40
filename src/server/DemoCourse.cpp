/*
 * Fills the locker, course-hole, cart and caddie tables of the demo database. seedLockers lays out
 * fixed numbering ranges and takes each locker's status and holder from outOfOrderLockers and
 * heldLockers. seedCourse draws hole sizes, equipment counts and caddie details from the passed
 * generator in a fixed sequence, so adding, removing or reordering a draw changes every value
 * drawn after it.
 */
#include "server/DemoDataParts.h"

// Course and staff: the locker keys, the holes of both courses, the carts and the caddies.

namespace server::demo {

void seedLockers(db::Database &db)
{
    Inserter lockers(db, QStringLiteral("HA200MS"),
                     {QStringLiteral("LOCKER_NO"), QStringLiteral("DIVIDE_CODE"),
                      QStringLiteral("LOCKER_STAT"), QStringLiteral("BU_GUBUN"),
                      QStringLiteral("DISPLAY_SEQ"), QStringLiteral("U_DATE"),
                      QStringLiteral("U_EMP_NO"), QStringLiteral("U_IP"),
                      QStringLiteral("HOLD_IP"), QStringLiteral("HOLD_EMP_NO")});
    const QSet<int> &outOfOrder = outOfOrderLockers();
    const QSet<int> &held = heldLockers();
    // An out-of-order locker is O even when it is also held, a held one is M, and every other is
    // V. A held locker records the holding desk's employee and address both as last updater and as
    // holder; the rest carry the seed employee and address with empty hold fields.
    auto add = [&](int n, const QString &divide, const QString &bu) {
        const bool isHeld = held.contains(n);
        lockers.add({pad(n, 3), divide,
                     outOfOrder.contains(n) ? QStringLiteral("O")
                     : isHeld               ? QStringLiteral("M")
                                            : QStringLiteral("V"),
                     bu, num(n), QString(), isHeld ? kHoldingDeskEmp : kSeedEmp,
                     isHeld ? kHoldingDeskIp : kSeedIp, isHeld ? kHoldingDeskIp : QString(),
                     isHeld ? kHoldingDeskEmp : QString()});
    };
    // The last rows of each room belong to one part of the day: the morning desk hands out
    // "1", the afternoon desk "2", both "0".
    auto part = [](int n, int morningFrom, int afternoonFrom) {
        // afternoonFrom is tested first. For the women's room, part(85, 81, 91) is "1", part(95,
        // 81, 91) is "2" and part(40, 81, 91) is "0".
        return n >= afternoonFrom ? QStringLiteral("2")
               : n >= morningFrom ? QStringLiteral("1")
                                  : QStringLiteral("0");
    };
    // Women's keys split into divide A (1 to 50) and B (51 to 100).
    for (int n = 1; n <= 100; ++n)    // women
        add(n, n <= 50 ? QStringLiteral("A") : QStringLiteral("B"), part(n, 81, 91));
    // Men's divide letters step every 64 keys from C: 101 to 164 is C, 165 to 228 is D, 229 to 292
    // is E and 293 to 352 is F. For example, 340 gives (340 - 101) / 64 = 3, which is F.
    for (int n = 101; n <= 352; ++n)  // men
        add(n, QString(QChar(u'C' + (n - 101) / 64)), part(n, 321, 337));
    for (int n = 400; n <= 430; ++n)  // spare keys, first part of the day only
        add(n, QStringLiteral("V"), QStringLiteral("1"));
    for (int n = 431; n <= 450; ++n)  // spare keys, second part
        add(n, QStringLiteral("V"), QStringLiteral("2"));
}

void seedCourse(db::Database &db, Rng &rng)
{
    // The holes of both courses with their particulars: length from the back tee, the
    // other tees shorter, areas in square metres (and pyeong), the bunkers and the equipment.
    Inserter holes(db, QStringLiteral("HF010MS"),
                   {QStringLiteral("COURSE_GUBUN"), QStringLiteral("HOLE"),
                    QStringLiteral("PAR"), QStringLiteral("YDS"), QStringLiteral("AREA1"),
                    QStringLiteral("AREA2"), QStringLiteral("GREEN_AREA"),
                    QStringLiteral("GREEN_COL_AREA"), QStringLiteral("TEE_AREA_TOT"),
                    QStringLiteral("TEE_YDS1"), QStringLiteral("TEE_YDS2"),
                    QStringLiteral("TEE_YDS3"), QStringLiteral("TEE_YDS4"),
                    QStringLiteral("TEE_AREA1"), QStringLiteral("TEE_AREA2"),
                    QStringLiteral("TEE_AREA3"), QStringLiteral("TEE_AREA4"),
                    QStringLiteral("FW_AREA"), QStringLiteral("ROUGH_AREA_TOT"),
                    QStringLiteral("ROUGH_AREA1"), QStringLiteral("ROUGH_AREA2"),
                    QStringLiteral("BUK_AREA_TOT"), QStringLiteral("BUK_GN_AREA1"),
                    QStringLiteral("BUK_GN_AREA2"), QStringLiteral("BUK_FW_AREA1"),
                    QStringLiteral("POND_AREA"), QStringLiteral("POND_TON"),
                    QStringLiteral("POND_DEEP"), QStringLiteral("HAZARD"),
                    QStringLiteral("CCTV_QTY"), QStringLiteral("TOP_QTY"),
                    QStringLiteral("MAP_QTY"), QStringLiteral("WASH_QTY"),
                    QStringLiteral("TONG_QTY")});
    // Both nine-hole courses total par 36. Par picks the yardage band, and par 3 holes get a
    // smaller fairway and no fairway bunker.
    const int pars[2][9] = {{4, 4, 3, 5, 4, 4, 3, 4, 5}, {4, 5, 4, 3, 4, 4, 5, 3, 4}};
    for (int c = 0; c < 2; ++c) {
        for (int h = 0; h < 9; ++h) {
            const int par = pars[c][h];
            const int yards = par == 3 ? rng.range(150, 210)
                                       : par == 4 ? rng.range(340, 430) : rng.range(480, 560);
            const int green = rng.range(450, 700);
            const int collar = rng.range(120, 220);
            const int tees[4] = {rng.range(180, 260), rng.range(140, 200), rng.range(90, 140),
                                 rng.range(100, 160)};
            const int teeTotal = tees[0] + tees[1] + tees[2] + tees[3];
            const int fairway = par == 3 ? rng.range(800, 1500) : rng.range(6000, 11000);
            const int roughA = rng.range(4000, 9000);
            const int roughB = rng.range(2000, 6000);
            const int bunkerGreen1 = rng.range(150, 300);
            const int bunkerGreen2 = rng.chance(60) ? rng.range(100, 250) : 0;
            const int bunkerFw = par == 3 ? 0 : rng.range(200, 450);
            const bool pond = rng.chance(30);
            const int pondArea = pond ? rng.range(800, 3000) : 0;
            // AREA1 is the sum of every surface drawn for the hole, and AREA2 converts it with
            // integer arithmetic; for example, 20000 gives 20000 * 3025 / 10000 = 6050.
            const int total = green + collar + teeTotal + fairway + roughA + roughB
                              + bunkerGreen1 + bunkerGreen2 + bunkerFw + pondArea;
            // TEE_YDS1 is the drawn length, and the other three subtract fresh random offsets.
            // HAZARD is the pond area plus the fairway bunker area, and POND_TON is twice the pond
            // area. TOP_QTY is 1 on holes 1, 4 and 7 (h % 3 == 0), and MAP_QTY is 1 on holes 2 and
            // 6 (h % 4 == 1).
            holes.add({c == 0 ? QStringLiteral("IC") : QStringLiteral("OC"), num(h + 1),
                       num(par), num(yards), num(total), num(total * 3025 / 10000), num(green),
                       num(collar), num(teeTotal), num(yards), num(yards - rng.range(20, 40)),
                       num(yards - rng.range(50, 80)), num(yards - rng.range(60, 100)),
                       num(tees[0]), num(tees[1]), num(tees[2]), num(tees[3]), num(fairway),
                       num(roughA + roughB), num(roughA), num(roughB),
                       num(bunkerGreen1 + bunkerGreen2 + bunkerFw), num(bunkerGreen1),
                       num(bunkerGreen2), num(bunkerFw), num(pondArea),
                       num(pond ? pondArea * 2 : 0), num(pond ? rng.range(2, 4) : 0),
                       num(pondArea + bunkerFw), num(rng.range(1, 2)), num(h % 3 == 0 ? 1 : 0),
                       num(h % 4 == 1 ? 1 : 0), num(rng.range(1, 2)), num(rng.range(1, 3))});
        }
    }
    // Every cart gets RUN_YN Y and an empty remark except 13 (N) and 27 (R).
    Inserter carts(db, QStringLiteral("HG010MS"),
                   {QStringLiteral("CART_NO"), QStringLiteral("CART_NAME"),
                    QStringLiteral("RUN_YN"), QStringLiteral("REMARK")});
    // Carts 13 and 27 are off the road: one waits for a battery, one is in the workshop.
    for (int n = 1; n <= 40; ++n)
        carts.add({pad(n, 3), QStringLiteral("%1호 카트").arg(n),
                   n == 13 ? QStringLiteral("N") : n == 27 ? QStringLiteral("R")
                                                           : QStringLiteral("Y"),
                   n == 13   ? QStringLiteral("배터리 교체")
                   : n == 27 ? QStringLiteral("브레이크 수리")
                             : QString()});
    // The caddies: 33 employed, 3 who left; grades "H0010" from head caddy to trainee by
    // their year of entry, the class (RIDER) by that year too.
    Inserter caddies(db, QStringLiteral("HE010MS"),
                     {QStringLiteral("CADY_NO"), QStringLiteral("CADY_NAME"),
                      QStringLiteral("JAEJIK_GUBUN"), QStringLiteral("IPSA_DATE"),
                      QStringLiteral("TEAM"), QStringLiteral("MOBILE_NO"),
                      QStringLiteral("CADY_GUBUN"), QStringLiteral("RIDER"),
                      QStringLiteral("TOISA_DATE")});
    // Caddies 34 to 36 are the ones who left, with JAEJIK_GUBUN H and a leave date; the rest are C
    // with no leave date.
    for (int n = 1; n <= 36; ++n) {
        const QString name = personName(rng, n % 7 != 0);
        const int year = rng.range(10, 23);
        // Grade goes by position in the loop: 1 to 2 get 01, 3 to 10 get 02, 11 to 30 get 03, and
        // 31 to 36 get 04.
        const QString grade = n <= 2    ? QStringLiteral("01")
                              : n <= 10 ? QStringLiteral("02")
                              : n <= 30 ? QStringLiteral("03")
                                        : QStringLiteral("04");
        const bool left = n > 33;
        // Teams take six caddies each, as 1 + (n - 1) / 6 gives teams 1 to 6. The entry date is
        // "20", pad(year, 2) and a fixed month-day suffix, and RIDER is year - 9, so a drawn year
        // of 15 gives RIDER 6.
        caddies.add({pad(n, 4), name, left ? QStringLiteral("H") : QStringLiteral("C"),
                     QStringLiteral("20%1%2").arg(pad(year, 2)).arg(QStringLiteral("0301")),
                     num(1 + (n - 1) / 6), mobile(rng), grade, num(year - 9),
                     left ? QStringLiteral("20240930") : QString()});
    }
}

} // namespace server::demo
