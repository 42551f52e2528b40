#pragma once
// The approval request sent to the card terminal and the reading of its reply. Both are byte
// strings in code page 949; positions and lengths count bytes.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace cat {

constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char FS = 0x1C;
constexpr char CR = 0x0D;

constexpr int kRequestLength = 456;
// A reply counts as an approval only when it is longer than this (and has "O" at 41).
constexpr int kMinApprovalReply = 367;
// A reply of this length or shorter carries no details (cancelled at the pad, refused).
constexpr int kMaxBareReply = 95;
// Reply capacity of the client module's buffer.
constexpr int kReplyBuffer = 1025;

enum TransactionKind { CreditCard = 0, CashReceipt = 1 };

// What a request says; filled from the gateway's state.
struct Request
{
    int kind = CreditCard;
    bool approve = true;
    QString terminalId;
    QString cardData;           // credit card: the caller's card data; cash: identification no.
    bool keyIn = false;
    qint64 amount = 0;
    qint64 vat = 0;
    qint64 serviceCharge = 0;
    int months = 0;             // credit card: instalment months; cash: usage digit
    QString orgDate;            // yyyymmdd, cancellations only
    QString orgNo;              // cancellations only
};

QByteArray buildRequest(const Request &request, const QDateTime &now);

// What the gateway reads from a reply.
struct Reply
{
    bool approved = false;
    QString resultCode;
    QString resultMsg;
    QString cardNo;
    QString agreeNo;
    QString joinNo;
    QString agreeDate;          // yyyymmdd
    QString agreeTime;          // hhnnss
    QString issueCode;
    QString issueName;
    QString companyCode;        // acquirer
    QString companyName;
    QString transactionUid;
};

// Reads the module's reply (text up to the first zero byte) given the module call's result.
// The caller checks the reply's frame first (replyFrame): fields are read where they stand.
Reply readReply(const QByteArray &reply, int callResult);

// The frame of a reply: four decimal digits giving the length of the rest, STX, ..., ETX, CR.
// A reply the terminal program stopped sending part-way (it closed the connection, or the
// module gave up) is CutShort; bytes that do not follow the frame at all are Garbled. Neither
// says what the network did with the request.
enum class ReplyFrame { Complete, CutShort, Garbled };
ReplyFrame replyFrame(const QByteArray &reply);

// Module results that mean the request went out and no usable answer came back: the network
// may have approved it. Other results below 1 mean nothing was sent.
constexpr int kModuleTimedOut = -4;
constexpr int kModuleNoReply = -5;
bool requestWentOut(int callResult);

// Message for an exchange whose outcome is unknown: the cashier checks the approval at the
// card company (or on the unfinished-transactions list) before trying again.
QString outcomeUnknownMessage();

// Text in code page 949 cut to at most maxBytes bytes without splitting a character.
QByteArray fitCp949(const QString &value, int maxBytes);

// Message shown when the module call fails.
QString terminalUnreachableMessage();

// Field of a message: 1-based byte position and length, decoded and trimmed.
QString field(const QByteArray &message, int pos, int len);

// Masking of card and identification numbers for anything written outside the database:
// a card number keeps its first six and last four digits, any other number its last four,
// everything after "=" (track data) is hidden.
QString maskNumber(const QString &number);
// The request and reply with their number fields masked, for the card log.
QByteArray maskRequest(const QByteArray &request);
QByteArray maskReply(const QByteArray &reply);

} // namespace cat
