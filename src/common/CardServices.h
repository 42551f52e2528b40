#pragma once
// Card reference services: card-number analysis against the card-prefix table, the merchant
// number of an acquirer, the valid card approvals of a bill and the cash receipts issued.
//
// A card bill of a visit is identified in IA030MS by business place "2001", POS "01" and the
// bill number locker number + locker sequence + suffix ("D" fee settlement, "P" prepaid
// settlement), written together without separators.

#include "core/BusinessCodes.h"
#include "common/CardInfo.h"

#include <QList>
#include <QString>

// Business place and POS of the golf front desk's card rows.
inline constexpr QLatin1StringView kGolfFrontUpjang = biz::kFrontUpjang;
inline constexpr QLatin1StringView kGolfFrontPos = biz::kFrontPos;

// Bill number of a visit's card rows.
QString CardBillNo(const QString &lockerNo, const QString &lockerSeq, const QString &suffix);

// Fills the card number, validity, track text and the acquirer / issuer / merchant number
// from the card-prefix table (code group Z0023: ITEM1 prefix, ITEM2 acquirer, ITEM3 issuer,
// ITEM4 card length). The longest prefix whose card length matches wins; without a match
// (or when the table cannot be read) the acquirer is "999" "기타". False only for empty text.
bool AnalyzeCardNo(const QString &text, TCardInfo &card);
// ITEM2 of the acquirer's Z0021 row (the club's merchant number there); empty when none.
QString GetCardJoinNo(const QString &acquirerCode);

// Valid card approvals of the visit's bill: approvals made through the gateway, without those
// that a negative row of the same bill cancels (same card, its approval number as original
// approval number). 0 on error.
int CountCardApprovals(const QString &date, const QString &lockerNo, const QString &lockerSeq,
                       const QString &suffix);
// The same approvals, in the order the server returns them: SaleAmt, CardCompanyName,
// CardJoinNo, CardNo (display form), AgreeNo, ValidThru, HalbuMonth and SignImage. The list is
// replaced; at most maxCount records (< 0: no limit). True when every approval was read.
bool LoadCardApprovals(const QString &date, const QString &lockerNo, const QString &lockerSeq,
                       const QString &suffix, QList<TCardInfo> &cards, int maxCount = -1);

// Cash-receipt amount issued for a bill (sum of AGREE_AMT of IA035MS sales), 0 when not
// positive or on error.
qint64 GetCashReceiptIssued(const QString &saleDate, const QString &upjangCode,
                            const QString &posNo, const QString &billNo);
