#pragma once
// The card terminal's side of the approval exchange: settings, the check of a request
// against the message layout, the record of approvals and the reply.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace cat {

constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char FS = 0x1C;
constexpr char CR = 0x0D;
constexpr int kRequestLength = 456;
constexpr int kReplyLength = 400;
constexpr int kShortReplyLength = 40;

// Faults the terminal can be told to show, for tests and for trying the program by hand. Each
// fault but Refuse comes after the approval is made and booked: the network has approved,
// the program does not get to know it.
enum class Fault {
    None,
    CloseMidReply,   // "close-mid-reply": sends the first FaultBytes bytes, then closes
    Hang,            // "hang": never answers, keeps the connection open
    Garbage,         // "garbage": answers bytes that follow no frame
    Refuse,          // "refuse": the network refuses every request
};
// The fault of a name above ("" or "none": None); ok false for an unknown name.
Fault faultFromName(const QString &name, bool *ok = nullptr);

// Rules read from the terminal's settings file (section [Terminal]) before every request,
// so a running terminal can be steered by editing the file.
struct Settings
{
    int delayMs = 0;                 // DelayMs: wait before answering
    bool noReader = false;           // NoReader: behave as if the card reader were missing
    QList<qint64> refuseAmounts;     // RefuseAmounts: amounts the network refuses
    QList<qint64> cancelAmounts;     // CancelAmounts: amounts the customer cancels at the pad
    QString refuseCode = QStringLiteral("8035");
    QString refuseLine1 = QStringLiteral("한도초과");
    QString refuseLine2 = QStringLiteral("거래거절");
    QString cardNo = QStringLiteral("943012******1234");   // the card the reader "reads"
    QString issuerCode = QStringLiteral("01");
    QString issuerName = QStringLiteral("KB국민카드");
    QString acquirerCode = QStringLiteral("04");
    QString acquirerName = QStringLiteral("신한카드");
    QString merchantNo = QStringLiteral("00912345678");
    qint64 signAbove = 50000;        // SignAbove: card approvals above this are signed
    QDateTime approvalTime;          // ApprovalDateTime (yyyyMMddhhmmss): fixed, else now
    QString stateFile;               // StateFile: record of approvals
    QString lastRequestFile;         // LastRequestFile: copy of the last request (support)
    QString signFolder;              // SignFolder: where sign.bmp goes when the client's
                                     // current directory cannot be found
    Fault fault = Fault::None;       // Fault: see Fault (else --fault / GOLF_KSCAT_FAULT)
    int faultBytes = 200;            // FaultBytes: how much of the reply close-mid-reply sends

    // fallbackFault applies when the file names no Fault.
    static Settings load(const QString &iniPath, Fault fallbackFault = Fault::None);
};

// Outcome of checking a request's layout; field names the first fault.
struct Check
{
    bool ok = false;
    QString field;
};
Check checkRequest(const QByteArray &request);

// Field of a request (1-based byte position, length), trimmed of spaces.
QByteArray field(const QByteArray &message, int pos, int len);

// Approvals made by this terminal, kept in a file so a cancellation must name a real one.
class ApprovalBook
{
public:
    void load(const QString &path);
    enum class Match { Found, Missing, AlreadyCancelled, AmountDiffers };
    Match find(const QByteArray &kind, const QString &no, const QString &yymmdd,
               qint64 amount) const;
    void addApproval(const QByteArray &kind, const QString &no, const QString &yymmdd,
                     qint64 amount);
    void addCancellation(const QByteArray &kind, const QString &no, const QString &yymmdd);
    QString nextNumber();

private:
    void append(const QString &line);
    struct Entry
    {
        qint64 amount = 0;
        bool cancelled = false;
    };
    QString m_path;
    QHash<QString, Entry> m_entries;
    int m_count = 0;
};

// What the terminal answers to one complete request. signatureNeeded is set for card
// approvals above 50,000 won (SignAbove); closeWithoutReply when the reader is "missing".
struct Answer
{
    QByteArray reply;
    bool signatureNeeded = false;
    bool closeWithoutReply = false;
    bool hang = false;               // send nothing, keep the connection open
};
Answer answer(const QByteArray &request, const Settings &settings, ApprovalBook &book);

// Refusal for a request that does not follow the layout.
QByteArray malformedReply(const QString &field);

// A small signature picture (24-bit BMP).
QByteArray signatureBitmap();

// Current directory of the local process owning the TCP connection from clientPort to
// serverPort on 127.0.0.1; empty when it cannot be found.
QString clientFolder(quint16 clientPort, quint16 serverPort);

} // namespace cat
