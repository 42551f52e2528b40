#pragma once
// The business codes that several subsystems share, defined once: the golf front desk's
// business place and POS, the tender (pay) codes, the sales items of a visit and the suffixes
// of a visit's bill numbers. Codes are text, as stored in the tables.

#include <QLatin1StringView>

namespace biz {

// The golf front desk: business place (UPJANG_CODE) and POS (POS_NO) of its bills and card rows.
inline constexpr QLatin1StringView kFrontUpjang("2001");
inline constexpr QLatin1StringView kFrontPos("01");

// Tender (pay) codes of a bill's pay lines.
inline constexpr QLatin1StringView kPayCash("110");
inline constexpr QLatin1StringView kPayCard("120");
inline constexpr QLatin1StringView kPayRoomPost("130");       // hotel-room post-pay
inline constexpr QLatin1StringView kPayGroupPost("150");      // group post-pay
inline constexpr QLatin1StringView kPayGiftCertificate("160");
inline constexpr QLatin1StringView kPayCredit("170");
inline constexpr QLatin1StringView kPayReservationDeposit("440");

// Sales items (menu kinds) of a visit.
inline constexpr QLatin1StringView kMenuGreenFee("21");
inline constexpr QLatin1StringView kMenuCartFee("22");
inline constexpr QLatin1StringView kMenuRentFee("23");
inline constexpr QLatin1StringView kMenuOtherRent("20");   // other rentals, the card discount

// Suffix of a visit's bill number (locker number + locker sequence + suffix), also the kind
// of the bill-number counter: fee settlement and prepaid settlement.
inline constexpr QLatin1StringView kBillSettlement("D");
inline constexpr QLatin1StringView kBillPrepaid("P");

// The temporary locker of post-paid business-place bills not yet given to a visit.
inline constexpr QLatin1StringView kTempLocker("999");

// States of a text message in the outbox (SM010MS.STATUS): waiting, sent, given up.
inline constexpr QLatin1StringView kMessageWaiting("W");
inline constexpr QLatin1StringView kMessageSent("S");
inline constexpr QLatin1StringView kMessageGivenUp("F");

// The golf lounge and shade house 1T: business places whose bills are post-paid on a locker.
inline constexpr QLatin1StringView kLoungeUpjang("2002");
inline constexpr QLatin1StringView kShadeHouse1TUpjang("2003");

} // namespace biz
