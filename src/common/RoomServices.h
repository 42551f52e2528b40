#pragma once
// Hotel rooms for room post-pay: the hotels and buildings with rooms, the guest staying in a
// room and the reservation the golf charges of that stay are transferred to.

#include <QString>

class TCodeCombo;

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

// Empties the combo, then one entry per hotel that has rooms (display name + " ", value the
// business code), ordered by code. True when all were read.
bool FillHotelCombo(TCodeCombo *combo);
// Empties the combo, then one entry per building of the hotel that has rooms (display
// DONG_NAME + " ", value DONG_GUBUN). True when all were read.
bool FillBuildingCombo(const QString &hotelCode, TCodeCombo *combo);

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
