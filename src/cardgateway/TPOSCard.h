#pragma once
// One credit-card or cash-receipt transaction against the card-terminal program. Created,
// used once and freed; everything runs on the user-interface thread and blocks while the
// terminal program answers.

#include "cardgateway/CatMessage.h"

#include <QString>
#include <QtGlobal>

// Results of a transaction, read from the object afterwards.
struct TCatResult
{
    QString ResultCode;
    QString ResultMsg;
    QString AgreeNo;
    QString AgreeDate;          // yyyymmdd
    QString AgreeTime;          // hhnnss
    QString CompanyCode;        // acquirer
    QString CompanyName;
    QString IssueCode;
    QString IssueName;
    QString JoinNo;             // merchant number
    qint64 AgreeAmt = 0;
    QString SignFileName;       // "sign.bmp" or empty
    QString CardNo;             // card number as the network shows it
};

class TPOSCard
{
public:
    static constexpr int KsnetVan = 3;

    TPOSCard(const QString &programFolder, int vanKind, const QString &terminalId = {},
             const QString &businessDate = {}, const QString &businessCode = {},
             const QString &posNo = {}, int lockerNo = 0, int lockerSeq = 0);

    bool RequestCard(bool approve, const QString &cardData, bool keyIn, qint64 amount,
                     qint64 vat, qint64 serviceCharge, int months, const QString &orgDate,
                     const QString &orgNo);
    bool RequestCash(bool approve, const QString &identNo, qint64 amount, qint64 vat,
                     bool individual, const QString &orgDate, const QString &orgNo);

    // Bill the transaction belongs to (locker number + sequence + suffix), kept in the journal
    // so the card row written for it can be matched to its request.
    void setBillNo(const QString &billNo) { m_billNo = billNo; }
    QString billNo() const { return m_billNo; }

    // The request text for the present state (code page 949 bytes).
    QByteArray BuildCatRequest() const;

    // True when a running process has this executable name (case ignored).
    static bool IsProcessRunning(const QString &exeName);

    const TCatResult &result() const { return m_result; }
    QString ResultCode() const { return m_result.ResultCode; }
    QString ResultMsg() const { return m_result.ResultMsg; }
    QString programFolder() const { return m_programFolder; }
    QString businessDate() const { return m_businessDate; }
    QString cardNo() const { return m_cardNo; }
    bool keyIn() const { return m_keyIn; }
    int months() const { return m_months; }
    QString orgDate() const { return m_orgDate; }
    QString orgNo() const { return m_orgNo; }
    // Journal entry of the last request (empty when nothing was sent).
    QString journalId() const { return m_journalId; }

private:
    bool ExecuteRequest();
    bool ApproveByCat();
    void WriteCardDrvIni() const;
    void startTerminal();

    QString m_programFolder;
    int m_vanKind = KsnetVan;
    QString m_terminalId;
    QString m_businessDate;
    QString m_businessCode;
    QString m_posNo;
    int m_lockerNo = 0;
    int m_lockerSeq = 0;
    QString m_billNo;

    int m_kind = cat::CreditCard;
    bool m_approve = true;
    QString m_cardData;
    QString m_cardNo;
    bool m_keyIn = false;
    qint64 m_amount = 0;
    qint64 m_vat = 0;
    qint64 m_serviceCharge = 0;
    int m_months = 0;
    QString m_orgDate;
    QString m_orgNo;

    TCatResult m_result;
    QString m_journalId;
};

// Names of the outside programs on this platform, and seams for tests.
namespace CardGateway {
// File name of the terminal program in the program folder (also its process name).
QString terminalProgram();
// File name of the client module in the program folder.
QString clientModule();
// Tests: use another terminal program name (empty restores the default).
void setTerminalProgram(const QString &name);
// Process id of the terminal program the gateway last started (0 when none).
qint64 lastStartedPid();
// Journal entry of the last request sent from this process (empty when none was sent).
QString lastJournalId();
// True when a debugger is attached to this process.
bool debuggerAttached();
} // namespace CardGateway
