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
        return n >= afternoonFrom ? QStringLiteral("2")
               : n >= morningFrom ? QStringLiteral("1")
                                  : QStringLiteral("0");
    };
    for (int n = 1; n <= 100; ++n)    // women
        add(n, n <= 50 ? QStringLiteral("A") : QStringLiteral("B"), part(n, 81, 91));
    for (int n = 101; n <= 352; ++n)  // men
        add(n, QString(QChar(u'C' + (n - 101) / 64)), part(n, 321, 337));
    for (int n = 400; n <= 430; ++n)  // spare keys, first part of the day only
        add(n, QStringLiteral("V"), QStringLiteral("1"));
    for (int n = 431; n <= 450; ++n)  // spare keys, second part
        add(n, QStringLiteral("V"), QStringLiteral("2"));
}

void seedCourse(db::Database &db, Rng &rng)
{
    Inserter holes(db, QStringLiteral("HF010MS"),
                   {QStringLiteral("COURSE_GUBUN"), QStringLiteral("HOLE"),
                    QStringLiteral("PAR"), QStringLiteral("YDS")});
    const int pars[2][9] = {{4, 4, 3, 5, 4, 4, 3, 4, 5}, {4, 5, 4, 3, 4, 4, 5, 3, 4}};
    for (int c = 0; c < 2; ++c) {
        for (int h = 0; h < 9; ++h) {
            const int par = pars[c][h];
            const int yards = par == 3 ? rng.range(150, 210)
                                       : par == 4 ? rng.range(340, 430) : rng.range(480, 560);
            holes.add({c == 0 ? QStringLiteral("IC") : QStringLiteral("OC"), num(h + 1),
                       num(par), num(yards)});
        }
    }
    Inserter carts(db, QStringLiteral("HG010MS"),
                   {QStringLiteral("CART_NO"), QStringLiteral("CART_NAME"),
                    QStringLiteral("RUN_YN"), QStringLiteral("REMARK")});
    for (int n = 1; n <= 40; ++n)
        carts.add({pad(n, 3), QStringLiteral("%1호 카트").arg(n),
                   n == 13 ? QStringLiteral("N") : QStringLiteral("Y"),
                   n == 13 ? QStringLiteral("배터리 교체") : QString()});
    Inserter caddies(db, QStringLiteral("HE010MS"),
                     {QStringLiteral("CADY_NO"), QStringLiteral("CADY_NAME"),
                      QStringLiteral("JAEJIK_GUBUN"), QStringLiteral("IPSA_DATE"),
                      QStringLiteral("TEAM"), QStringLiteral("MOBILE_NO")});
    for (int n = 1; n <= 36; ++n)
        caddies.add({pad(n, 4), personName(rng, n % 7 != 0),
                     n > 33 ? QStringLiteral("H") : QStringLiteral("C"),
                     QStringLiteral("20%1%2").arg(pad(rng.range(10, 23), 2))
                         .arg(QStringLiteral("0301")),
                     num(1 + (n - 1) / 6), mobile(rng)});
}

} // namespace server::demo
