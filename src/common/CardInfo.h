#pragma once
// One card payment, approval or cancellation: shared by the card routines, the payment
// frame, the card gateway, the card cancellation dialog and the receipts.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct TCardInfo
{
    bool KeyIn = false;          // card number typed (no track data); enables the validity input
    QString SaleYN;              // "Y" sale, "N" cancellation (판매구분)
    QString AgreeYN;             // "Y" approval, "N" cancellation (승인구분)
    qint64 SaleAmt = 0;          // amount in won
    QString CardNo;              // card number as typed or as shown in the row
    QString ValidThru;           // validity YYMM
    int HalbuMonth = 0;          // instalment months (0 = lump sum)
    QString AgreeNo;             // approval number
    qint64 AgreeAmt = 0;         // amount the network reports as approved
    QString OrgAgreeNo;          // original approval number (cancellations)
    QString CardCompanyCode;     // acquirer code
    QString CardCompanyName;     // acquirer name
    QString IssueCompanyCode;    // issuer code
    QString IssueCompanyName;    // issuer name
    QString CardJoinNo;          // merchant number at the acquirer
    QString AgreeDate;           // approval date yyyymmdd
    QString NormalAgreeYN;       // "Y" approved through the gateway, "N" approved elsewhere
    QString TrackTwo;            // track-2 text, or number + "=" + validity for a typed card
    QString SignFileName;        // full path of the signature image of an approval, else empty
    QString ResultCode;          // gateway result code
    QString ResultMsg;           // gateway result message
    QByteArray SignImage;        // signature image of a stored approval (receipt reprints)
    QString ReplyCardNo;         // card number as returned by the network
};
