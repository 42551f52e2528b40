/*
 * Reads hotel room data for room post-pay through the shared query helpers in SharedQuery.h. The
 * hotel and building lists pass each row's first two columns to a visitor and stop on nothing but
 * the end of the rows. The guest and transfer look-ups read only the first row and copy its
 * columns into a caller's TRoomInfo. The guest look-up fills the first nine fields and the
 * transfer look-up the last three, so one TRoomInfo can hold both. Each look-up always rewrites
 * `message`.
 */
#include "common/RoomServices.h"

#include "core/BusinessCodes.h"

#include "common/SharedQuery.h"

#include <optional>

namespace {

// Passes columns 0 and 1 of every row to `add`; the callback returns true so no row is skipped,
// and the result is forEachRow's, false when the statement or the reading failed.
bool forEachPair(const QString &sql, const common::Params &params, const RoomListVisitor &add)
{
    return common::forEachRow(sql, params, [&add](db::Query &q) {
        add(q.value(0), q.value(1));
        return true;
    });
}

} // namespace

bool ForEachHotel(const RoomListVisitor &add)
{
    // GROUP BY with MAX gives one row per UPJANG_CODE even when DZ021MS holds several buildings
    // with rooms for it; the LEFT JOIN keeps a code that has no JA010MS row, which then comes with
    // no name.
    return forEachPair(QStringLiteral("SELECT D.UPJANG_CODE, MAX(J.UPJANG_NAME) FROM DZ021MS D "
                                      "LEFT JOIN JA010MS J ON J.UPJANG_CODE = D.UPJANG_CODE "
                                      "WHERE D.EXIST_ROOM = 'Y' GROUP BY D.UPJANG_CODE "
                                      "ORDER BY D.UPJANG_CODE"),
                       {}, add);
}

bool ForEachBuilding(const QString &hotelCode, const RoomListVisitor &add)
{
    return forEachPair(QStringLiteral("SELECT DONG_GUBUN, DONG_NAME FROM DZ021MS "
                                      "WHERE UPJANG_CODE = :UPJANG_CODE AND EXIST_ROOM = 'Y' "
                                      "ORDER BY DONG_GUBUN"),
                       {{QStringLiteral("UPJANG_CODE"), hotelCode}}, add);
}

bool LoadRoomGuest(const QString &hotelCode, const QString &roomNo, TRoomInfo &room,
                   QString &message)
{
    // Only rooms not checked out (OUT_YN = 'N') qualify, and the ordering puts the latest check-in
    // first, with RSV_NO breaking ties, so firstRow takes that stay.
    const std::optional<QStringList> row = common::firstRow(
        QStringLiteral("SELECT UPJANG_CODE, RSV_NO, MANAGE_NO, MEMBER_NO, MEMBER_NAME, "
                       "GUEST_NAME, CHECKIN_DATE, CHECKOUT_DATE, MOBILE_TEL FROM DA010MS "
                       "WHERE UPJANG_CODE = :UPJANG_CODE AND ROOM_NO = :ROOM_NO "
                       "AND OUT_YN = 'N' ORDER BY CHECKIN_DATE DESC, RSV_NO DESC"),
        {{QStringLiteral("UPJANG_CODE"), hotelCode}, {QStringLiteral("ROOM_NO"), roomNo}});
    // No row (an empty list) and a failure (nullopt) both count as not found, as does a row of
    // fewer than nine fields; `at` then yields empty text, so every guest field is emptied rather
    // than left from an earlier call.
    const bool found = row && row->size() >= 9;
    const auto at = [&](int i) { return found ? row->at(i) : QString(); };
    room.UpjangCode = at(0);
    room.RsvNo = at(1);
    room.ManageNo = at(2);
    room.MemberNo = at(3);
    room.MemberName = at(4);
    room.GuestName = at(5);
    room.CheckinDate = at(6);
    room.CheckoutDate = at(7);
    room.MobileTel = at(8);
    // Both branches write `message`, so a caller's earlier text never survives the call.
    if (found)
        message.clear();
    else
        message = QString::fromUtf16(kRoomNotInHouse);
    return found;
}

bool LoadRoomTransfer(const QString &hotelCode, const QString &rsvNo, const QString &manageNo,
                      QString &message, TRoomInfo &room)
{
    const std::optional<QStringList> row = common::firstRow(
        QStringLiteral("SELECT TO_UPJANG_CODE, TO_RSV_NO, TO_MANAGE_NO FROM DA050DT "
                       "WHERE UPJANG_CODE = :UPJANG_CODE AND RSV_NO = :RSV_NO "
                       "AND MANAGE_NO = :MANAGE_NO AND MENU_CODE = :MENU_CODE"),
        {{QStringLiteral("UPJANG_CODE"), hotelCode},
         {QStringLiteral("RSV_NO"), rsvNo},
         {QStringLiteral("MANAGE_NO"), manageNo},
         // A room's charges moved to the golf front desk carry its business place as menu code.
         {QStringLiteral("MENU_CODE"), QString(biz::kFrontUpjang)}});
    // Same rule with three columns; only the To fields are written, so the guest fields a
    // LoadRoomGuest call put in `room` keep their values.
    const bool found = row && row->size() >= 3;
    room.ToUpjangCode = found ? row->at(0) : QString();
    room.ToRsvNo = found ? row->at(1) : QString();
    room.ToManageNo = found ? row->at(2) : QString();
    if (found)
        message.clear();
    else
        message = QString::fromUtf16(kRoomNoTransfer);
    return found;
}
