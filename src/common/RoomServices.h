#pragma once
// Hotel rooms for room post-pay: the hotels and buildings with rooms, the guest staying in a
// room and the reservation the golf charges of that stay are transferred to. No widgets here:
// the combo fillers are in widgets/RoomFillers.h.

#include <QString>

#include <functional>

struct TRoomInfo
{
    QString UpjangCode;        // business code of the hotel
    QString RsvNo;             // reservation number
    QString ManageNo;          // management number
    QString MemberNo;
    QString MemberName;
    QString GuestName;
    QString CheckinDate;
    QString CheckoutDate;
    QString MobileTel;
    QString ToUpjangCode;      // the linked reservation (charge transfer)
    QString ToRsvNo;
    QString ToManageNo;
};

// Calls `add` with (code, name) per entry. True when all were read.
using RoomListVisitor = std::function<void(const QString &code, const QString &name)>;
// Each hotel that has rooms (its business code and name), ordered by code.
bool ForEachHotel(const RoomListVisitor &add);
// Each building of the hotel that has rooms (DONG_GUBUN, DONG_NAME), ordered by DONG_GUBUN.
bool ForEachBuilding(const QString &hotelCode, const RoomListVisitor &add);

// The guest in house in the room: fills the first nine fields and empties `message`; without
// such a guest (or on error) empties them and sets "선택하신 객실은 재실중이 아닙니다".
bool LoadRoomGuest(const QString &hotelCode, const QString &roomNo, TRoomInfo &room,
                   QString &message);
// The transfer set up for the stay: fills the last three fields and empties `message`;
// without one (or on error) empties them and sets the front's message.
bool LoadRoomTransfer(const QString &hotelCode, const QString &rsvNo, const QString &manageNo,
                      QString &message, TRoomInfo &room);

inline const char16_t kRoomNotInHouse[] = u"선택하신 객실은 재실중이 아닙니다";
inline const char16_t kRoomNoTransfer[] =
    u"선택하신 객실은 재실중이나 이체설정이 되어있지 않습니다. 객실프론트에 문의하십시요";
