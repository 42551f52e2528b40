/*
 * Seeds the demo hotel 3001 with three building rows in DZ021MS, six guest stays in DA010MS and
 * golf-charge transfer rows in DA050DT. Each stay comes from a counter n running 1 to 6. That
 * counter drives the reservation number, manage number, guest sex, checkout date and whether the
 * room gets a transfer.
 */
#include "server/DemoDataParts.h"

#include "core/BusinessCodes.h"

// The hotel: its buildings and the rooms in house, some set up to take golf charges.

namespace server::demo {

void seedHotel(db::Database &db, Rng &rng, const QDate &today)
{
    const QString hotel = QStringLiteral("3001");
    Inserter buildings(db, QStringLiteral("DZ021MS"),
                       {QStringLiteral("UPJANG_CODE"), QStringLiteral("EXIST_ROOM"),
                        QStringLiteral("DONG_GUBUN"), QStringLiteral("DONG_NAME")});
    buildings.add({hotel, QStringLiteral("Y"), QStringLiteral("A"), QStringLiteral("본관")});
    buildings.add({hotel, QStringLiteral("Y"), QStringLiteral("B"), QStringLiteral("별관")});
    buildings.add({hotel, QStringLiteral("N"), QStringLiteral("C"), QStringLiteral("부대시설")});

    Inserter guests(db, QStringLiteral("DA010MS"),
                    {QStringLiteral("UPJANG_CODE"), QStringLiteral("ROOM_NO"),
                     QStringLiteral("OUT_YN"), QStringLiteral("RSV_NO"),
                     QStringLiteral("MANAGE_NO"), QStringLiteral("MEMBER_NO"),
                     QStringLiteral("MEMBER_NAME"), QStringLiteral("GUEST_NAME"),
                     QStringLiteral("CHECKIN_DATE"), QStringLiteral("CHECKOUT_DATE"),
                     QStringLiteral("MOBILE_TEL")});
    Inserter transfers(db, QStringLiteral("DA050DT"),
                       {QStringLiteral("UPJANG_CODE"), QStringLiteral("RSV_NO"),
                        QStringLiteral("MANAGE_NO"), QStringLiteral("MENU_CODE"),
                        QStringLiteral("TO_UPJANG_CODE"), QStringLiteral("TO_RSV_NO"),
                        QStringLiteral("TO_MANAGE_NO")});
    const QStringList rooms{QStringLiteral("A0301"), QStringLiteral("A0302"),
                            QStringLiteral("A0515"), QStringLiteral("B0101"),
                            QStringLiteral("B0207"), QStringLiteral("A0710")};
    // n is 1-based; it builds the reservation "H" + yesterday's ymd + pad(n, 3) and the manage
    // number pad(n, 2), and feeds every per-room choice below.
    int n = 0;
    for (const QString &room : rooms) {
        ++n;
        const QString rsv = QStringLiteral("H") + ymd(today.addDays(-1)) + pad(n, 3);
        const QString manage = pad(n, 2);
        const bool out = n == 6;   // left this morning: not in house
        // The second argument asks for a female name, so rooms 3 (A0515) and 6 (A0710) get one.
        const QString name = personName(rng, n % 3 == 0);
        // Everyone checked in yesterday. Checkout is today for the departed room, otherwise today
        // plus 1 + n % 2: room 1 leaves in two days, room 2 tomorrow, room 3 in two days.
        guests.add({hotel, room, out ? QStringLiteral("Y") : QStringLiteral("N"), rsv, manage,
                    QString(), QString(), name, ymd(today.addDays(-1)),
                    ymd(today.addDays(out ? 0 : 1 + n % 2)), mobile(rng)});
        // Rooms 1-3 are set up to transfer golf charges (room 2 to room 1's folio);
        // rooms 4-5 are in house without a transfer.
        if (n <= 3) {
            // Room 2's target is spelled out as the "H" + yesterday + "001" reservation with
            // manage number "01", while rooms 1 and 3 point at their own reservation and manage
            // number.
            const QString toRsv = n == 2 ? QStringLiteral("H") + ymd(today.addDays(-1))
                                               + QStringLiteral("001")
                                         : rsv;
            transfers.add({hotel, rsv, manage, biz::kFrontUpjang, hotel, toRsv,
                           n == 2 ? QStringLiteral("01") : manage});
        }
    }
}

} // namespace server::demo
