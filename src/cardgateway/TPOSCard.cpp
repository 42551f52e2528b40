/*
 * Runs one credit-card or cash-receipt transaction through the terminal vendor's client module
 * loaded from the program folder. The constructor keeps the shift's context and, for the KsnetVan
 * kind, starts the terminal program unless IsProcessRunning finds it already running. RequestCard
 * and RequestCash fill the request state and call ExecuteRequest, which resets the result and
 * calls ApproveByCat. ApproveByCat loads the module, builds and logs the masked request and opens
 * a CardJournal entry that must be on disk before the module is called. It then classifies the
 * reply and completes the entry with its outcome. After an approval, WriteCardDrvIni rewrites
 * CardDrv.ini. File-scope globals hold the terminal program's name, the last started pid, the last
 * journal id and the cached process look-up, shared by every instance.
 */
#include "cardgateway/TPOSCard.h"

#include "cardgateway/CardGateway.h"
#include "cardgateway/CardJournal.h"
#include "core/Clock.h"
#include "core/Cp949.h"
#include "core/Globals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QProcess>
#include <QRegularExpression>
#include <QWidget>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>


#include <exception>

namespace {

QString g_terminalProgram;
qint64 g_lastStartedPid = 0;
QString g_lastJournalId;
// The process found by the last successful look-up: looked at first next time, so the check
// before every transaction does not walk every process while the terminal program runs.
QString g_foundName;
QByteArray g_foundPid;

const QString kSignFile = QStringLiteral("sign.bmp");
// The module's name in the messages the cashier sees.
const QString kModuleDisplayName = QStringLiteral("ksnetcomm.dll");

using KscatApproval = int (*)(char *reply, const char *host, int port, const char *request,
                              int length, int flag);

// One byte of the buffer is held back. The kernel adds " (deleted)" (10 characters) to the link of
// an executable whose file was replaced or removed, so it is cut off to compare the name.
QString readLink(const QString &path)
{
    char buffer[4096];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    QString target = QFile::decodeName(QByteArray(buffer, int(n)));
    if (target.endsWith(QLatin1String(" (deleted)")))
        target.chop(10);
    return target;
}

QString fileName(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash >= 0 ? path.mid(slash + 1) : path;
}

// Brings the program's main window back to the front after the terminal had the focus.
void raiseApplicationWindow()
{
    // Without a QApplication, for example in a QCoreApplication-only process, there are no widgets
    // to raise.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    // The active window is preferred; otherwise the first visible top-level window without a
    // parent is raised.
    QWidget *window = QApplication::activeWindow();
    if (!window) {
        const QList<QWidget *> tops = QApplication::topLevelWidgets();
        for (QWidget *w : tops) {
            if (w->isVisible() && w->isWindow() && !w->parentWidget()) {
                window = w;
                break;
            }
        }
    }
    if (window) {
        window->raise();
        window->activateWindow();
    }
}

} // namespace

namespace CardGateway {

QString terminalProgram()
{
    // "KSCAT" is used until setTerminalProgram gives another name.
    return g_terminalProgram.isEmpty() ? QStringLiteral("KSCAT") : g_terminalProgram;
}

QString clientModule()
{
    return QStringLiteral("libksnetcomm.so");
}

void setTerminalProgram(const QString &name)
{
    g_terminalProgram = name;
}

qint64 lastStartedPid()
{
    return g_lastStartedPid;
}

QString lastJournalId()
{
    return g_lastJournalId;
}

// Reads the TracerPid line of /proc/self/status; a nonzero pid means a tracer is attached. Returns
// false when the file cannot be read or the line is missing.
bool debuggerAttached()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!status.atEnd()) {
        const QByteArray line = status.readLine();
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed().toLongLong() != 0;
    }
    return false;
}

} // namespace CardGateway

// A vanKind of zero or below becomes 2. An empty business date becomes today's date from Clock,
// which also serves as the original date of a cancellation that gives none.
TPOSCard::TPOSCard(const QString &programFolder, int vanKind, const QString &terminalId,
                   const QString &businessDate, const QString &businessCode,
                   const QString &posNo, int lockerNo, int lockerSeq)
    : m_programFolder(programFolder)
    , m_vanKind(vanKind <= 0 ? 2 : vanKind)
    , m_terminalId(terminalId)
    , m_businessDate(businessDate)
    , m_businessCode(businessCode)
    , m_posNo(posNo)
    , m_lockerNo(lockerNo)
    , m_lockerSeq(lockerSeq)
{
    // Paths are built by plain concatenation (folder + file name), so the trailing slash is
    // needed.
    if (!m_programFolder.endsWith(QLatin1Char('/')))
        m_programFolder += QLatin1Char('/');
    if (m_businessDate.isEmpty())
        m_businessDate = Clock::today().toString(QStringLiteral("yyyyMMdd"));
    if (m_vanKind == KsnetVan)
        startTerminal();
}

// A failure here is left in m_result, and while its code stands RequestCard and RequestCash return
// false without reaching the module. The program is started detached, so it outlives this object;
// its pid is kept for lastStartedPid.
void TPOSCard::startTerminal()
{
    const QString name = CardGateway::terminalProgram();
    if (IsProcessRunning(name))
        return;
    const QString path = m_programFolder + name;
    if (!QFileInfo::exists(path)) {
        m_result.ResultCode = QStringLiteral("eFIL");
        m_result.ResultMsg = QStringLiteral("KSCAT.exe 파일이 없습니다.");
        return;
    }
    qint64 pid = 0;
    if (!QProcess::startDetached(path, {}, m_programFolder, &pid)) {
        m_result.ResultCode = QStringLiteral("eEXE");
        m_result.ResultMsg = QStringLiteral("KSNET CAT 프로그램을 실행할 수 없습니다.");
        return;
    }
    g_lastStartedPid = pid;
}

namespace {

// The kernel's short name of process "pid" (empty when it is gone).
QByteArray shortNameOf(const char *pid)
{
    // comm ends in a newline, which trimmed removes. A process that has exited has no file, so the
    // result is empty.
    const QByteArray path = QByteArray("/proc/") + pid + "/comm";
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char buffer[64];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return n > 0 ? QByteArray(buffer, int(n)).trimmed() : QByteArray();
}

// Whether the process under base has the executable file name or full recorded name.
bool processMatches(const QString &base, const QString &exeName)
{
    // The executable's file name, or the process's full recorded name.
    const QString exe = readLink(base + QStringLiteral("/exe"));
    // The name is compared case-insensitively, both as a bare file name and as a full path, first
    // against the executable link and then against argv[0] from cmdline.
    if (!exe.isEmpty()
        && (fileName(exe).compare(exeName, Qt::CaseInsensitive) == 0
            || exe.compare(exeName, Qt::CaseInsensitive) == 0))
        return true;
    QFile cmdline(base + QStringLiteral("/cmdline"));
    if (cmdline.open(QIODevice::ReadOnly)) {
        const QString argv0 = QFile::decodeName(cmdline.readAll().split('\0').value(0));
        if (!argv0.isEmpty()
            && (fileName(argv0).compare(exeName, Qt::CaseInsensitive) == 0
                || argv0.compare(exeName, Qt::CaseInsensitive) == 0))
            return true;
    }
    // Processes of other users hide their executable; their short name still shows.
    return exe.isEmpty() && exeName.size() <= 15 && !exeName.contains(QLatin1Char('/'));
}

} // namespace

// The cached pid is checked first, against the short name and then processMatches. If the pid now
// belongs to another program, that check fails and the cache is cleared before the full scan. The
// scan reads only numeric entries of /proc and stops at the first match, which becomes the new
// cache. For "KSCAT" the compared short name is "kscat".
bool TPOSCard::IsProcessRunning(const QString &exeName)
{
    if (exeName.isEmpty())
        return false;
    if (!g_foundPid.isEmpty() && g_foundName == exeName) {
        const QByteArray shortName = QFile::encodeName(fileName(exeName)).left(15).toLower();
        if (shortNameOf(g_foundPid.constData()).toLower() == shortName
            && processMatches(QStringLiteral("/proc/") + QLatin1String(g_foundPid), exeName))
            return true;
        g_foundPid.clear();
    }
    // The kernel's short name of a process is the first 15 bytes of its executable's file
    // name: only processes whose short name fits are looked at closely.
    const QByteArray shortName = QFile::encodeName(fileName(exeName)).left(15).toLower();
    // Plain directory reading: this runs before every transaction, over every process.
    DIR *proc = ::opendir("/proc");
    if (!proc)
        return false;
    bool found = false;
    while (!found) {
        const dirent *entry = ::readdir(proc);
        if (!entry)
            break;
        const char *name = entry->d_name;
        if (*name < '0' || *name > '9')
            continue;
        if (shortNameOf(name).toLower() != shortName)
            continue;
        const QString base = QStringLiteral("/proc/") + QLatin1String(name);
        found = processMatches(base, exeName);
        if (found) {
            g_foundName = exeName;
            g_foundPid = QByteArray(name);
        }
    }
    ::closedir(proc);
    return found;
}

// Any result code still standing from the constructor or an earlier refused or failed request
// makes this return false; an approval leaves the code empty. Months below 2 become 0, a lump sum:
// 1 gives 0 and 3 stays 3.
bool TPOSCard::RequestCard(bool approve, const QString &cardData, bool keyIn, qint64 amount,
                           qint64 vat, qint64 serviceCharge, int months,
                           const QString &orgDate, const QString &orgNo)
{
    if (!m_result.ResultCode.isEmpty())
        return false;
    m_kind = cat::CreditCard;
    m_approve = approve;
    m_cardData = cardData;
    m_keyIn = keyIn;
    m_amount = amount;
    m_vat = vat;
    m_serviceCharge = serviceCharge;
    m_months = months < 2 ? 0 : months;
    m_orgDate = orgDate;
    m_orgNo = orgNo;
    return ExecuteRequest();
}

// The usage digit is 0 for an individual and 1 otherwise. buildRequest uses keyIn only for credit
// cards, so for a cash receipt it changes nothing in the request.
bool TPOSCard::RequestCash(bool approve, const QString &identNo, qint64 amount, qint64 vat,
                           bool individual, const QString &orgDate, const QString &orgNo)
{
    if (!m_result.ResultCode.isEmpty())
        return false;
    m_kind = cat::CashReceipt;
    m_approve = approve;
    m_cardData = identNo;
    m_keyIn = identNo.size() <= 13;
    m_amount = amount;
    m_vat = vat;
    m_serviceCharge = 0;
    m_months = individual ? 0 : 1;
    m_orgDate = orgDate;
    m_orgNo = orgNo;
    return ExecuteRequest();
}

// m_cardNo is the part before "=", without any track data. An approval sends no original date or
// number; a cancellation without an original date takes the business date. The result and both
// journal ids are reset first, so a failure before the journal entry leaves lastJournalId empty.
// CardDrv.ini is written only after an approval.
bool TPOSCard::ExecuteRequest()
{
    const qsizetype eq = m_cardData.indexOf(QLatin1Char('='));
    m_cardNo = eq >= 0 ? m_cardData.left(eq) : m_cardData;
    if (m_approve) {
        m_orgDate.clear();
        m_orgNo.clear();
    } else if (m_orgDate.isEmpty()) {
        m_orgDate = m_businessDate;
    }
    m_result = TCatResult();
    m_journalId.clear();
    g_lastJournalId.clear();

    const bool ok = ApproveByCat();
    if (ok)
        WriteCardDrvIni();
    return ok;
}

// Takes the current member state and Clock's time at the moment of the call.
QByteArray TPOSCard::BuildCatRequest() const
{
    cat::Request r;
    r.kind = m_kind;
    r.approve = m_approve;
    r.terminalId = m_terminalId;
    r.cardData = m_cardData;
    r.keyIn = m_keyIn;
    r.amount = m_amount;
    r.vat = m_vat;
    r.serviceCharge = m_serviceCharge;
    r.months = m_months;
    r.orgDate = m_orgDate;
    r.orgNo = m_orgNo;
    return cat::buildRequest(r, Clock::now());
}

// Module failures (eDL1 to eDL4) happen before the journal entry, so nothing was sent and no entry
// is left open. A non-null return from resolve is cast to the assumed signature of KSCATApproval.
bool TPOSCard::ApproveByCat()
{
    const QString modulePath = m_programFolder + CardGateway::clientModule();
    if (!QFileInfo::exists(modulePath)) {
        m_result.ResultCode = QStringLiteral("eDL1");
        m_result.ResultMsg = QStringLiteral("ksnetcomm.dll 파일이 없습니다.");
        return false;
    }
    QLibrary library(modulePath);
    KscatApproval approval = nullptr;
    try {
        if (!library.load()) {
            m_result.ResultCode = QStringLiteral("eDL2");
            m_result.ResultMsg = QStringLiteral("신용카드 모듈(%1)을 열 수 없습니다.\r파일이 깨졌거나 "
                                                "바이러스 감염 등일 수 있습니다.")
                                     .arg(kModuleDisplayName);
            return false;
        }
        approval = reinterpret_cast<KscatApproval>(library.resolve("KSCATApproval"));
        if (!approval) {
            library.unload();
            m_result.ResultCode = QStringLiteral("eDL3");
            m_result.ResultMsg = QStringLiteral("신용카드 모듈 함수를 불러올 수 없습니다.\r오래된 "
                                                "파일(%1)이거나 파일이 깨졌을 수 있습니다.")
                                     .arg(kModuleDisplayName);
            return false;
        }
    } catch (...) {
        m_result.ResultCode = QStringLiteral("eDL4");
        m_result.ResultMsg = QStringLiteral("신용카드 모듈(%1)을 여는 동안 에러가 발생했습니다.")
                                 .arg(kModuleDisplayName);
        return false;
    }

    // sign.bmp is removed through a path relative to the working directory. Any signature file
    // found after an approval was then written during this call.
    m_result.ResultCode.clear();
    m_result.ResultMsg.clear();
    QFile::remove(kSignFile);

    const QByteArray request = BuildCatRequest();
    const bool cardLog = CardLogEnabled(m_programFolder);
    const bool hex = CardLogHex(m_programFolder);
    if (cardLog)
        WriteCardLog(m_programFolder, m_businessDate, m_kind, m_approve, false,
                     cat::maskRequest(request), hex);

    // The request is on record, flushed to disk, before it goes out.
    CardJournal journal(m_programFolder);
    // The entry repeats the request's fields, with the bill number from m_billNo, so the cashier
    // can match it to a bill later.
    CardJournal::Entry entry;
    entry.kind = m_kind;
    entry.approve = m_approve;
    entry.businessDate = m_businessDate;
    entry.lockerNo = m_lockerNo;
    entry.lockerSeq = m_lockerSeq;
    entry.amount = m_amount;
    entry.vat = m_vat;
    entry.months = m_months;
    entry.maskedNo = m_cardData;
    entry.orgDate = m_orgDate;
    entry.orgNo = m_orgNo;
    entry.terminalId = m_terminalId;
    entry.billNo = m_billNo;
    m_journalId = journal.begin(entry);
    g_lastJournalId = m_journalId;
    // Without a durable entry, the request is not sent: the module is unloaded and eJRN is
    // returned with the journal's path.
    if (m_journalId.isEmpty()) {
        library.unload();
        m_result.ResultCode = QStringLiteral("eJRN");
        m_result.ResultMsg = QStringLiteral("카드 거래 기록 파일(%1)에 쓸 수 없어 승인을 요청하지 "
                                            "않았습니다.")
                                 .arg(journal.path());
        return false;
    }

    // The buffer is zeroed, one byte larger than the module's capacity. The reply is the text up
    // to the first zero byte, at most kReplyBuffer bytes.
    QByteArray buffer(cat::kReplyBuffer + 1, '\0');
    // The module is called with the loopback address, a fixed port, the request and its length.
    const int callResult = approval(buffer.data(), "127.0.0.1", 27016, request.constData(),
                                    int(request.size()), 0);
    raiseApplicationWindow();
    const qsizetype end = buffer.indexOf('\0');
    const QByteArray reply = buffer.left(std::min<qsizetype>(end < 0 ? buffer.size() : end,
                                                            cat::kReplyBuffer));

    // With an empty or blank reply, the log records the call's result number instead.
    if (cardLog) {
        if (reply.trimmed().isEmpty())
            WriteCardLog(m_programFolder, m_businessDate, m_kind, m_approve, true,
                         toCp949(QStringLiteral("응답 에러 : %1").arg(callResult)), false);
        else
            WriteCardLog(m_programFolder, m_businessDate, m_kind, m_approve, true,
                         cat::maskReply(reply), hex);
    }

    // Only a whole reply is read. A reply cut short or garbled, a time-out and a connection
    // closed without a reply all came after the request went out: the network may have
    // approved it, so the outcome is unknown and the journal entry stays open.
    const cat::ReplyFrame frame =
        callResult >= 1 ? cat::replyFrame(reply) : cat::ReplyFrame::Complete;
    const bool unknown =
        callResult >= 1 ? frame != cat::ReplyFrame::Complete : cat::requestWentOut(callResult);
    cat::Reply r;
    CardJournal::Entry outcome;
    if (unknown) {
        m_result.ResultCode = callResult < 1                       ? QString::number(callResult)
                              : frame == cat::ReplyFrame::CutShort ? QStringLiteral("eCUT")
                                                                   : QStringLiteral("eBAD");
        m_result.ResultMsg = cat::outcomeUnknownMessage();
        outcome.outcome = QStringLiteral("unknown");
        // What a cut reply carried already helps the cashier find the approval.
        if (frame == cat::ReplyFrame::CutShort && reply.size() >= 106 && reply.at(40) == 'O') {
            outcome.agreeNo = cat::field(reply, 95, 12);
            outcome.agreeDate = QStringLiteral("20") + cat::field(reply, 50, 6);
            outcome.agreeTime = cat::field(reply, 56, 6);
        }
    } else {
        r = cat::readReply(reply, callResult);
        m_result.ResultCode = r.resultCode;
        m_result.ResultMsg = r.resultMsg;
        outcome.outcome = r.approved ? QStringLiteral("approved") : QStringLiteral("refused");
    }
    // r stays default (not approved) on the unknown path, so only a whole reply that reads as an
    // approval fills the result.
    if (r.approved) {
        m_result.CardNo = r.cardNo;
        m_result.AgreeNo = r.agreeNo;
        m_result.JoinNo = r.joinNo;
        m_result.AgreeDate = r.agreeDate;
        m_result.AgreeTime = r.agreeTime;
        m_result.IssueCode = r.issueCode;
        m_result.IssueName = r.issueName;
        m_result.CompanyCode = r.companyCode;
        m_result.CompanyName = r.companyName;
        m_result.AgreeAmt = m_amount;
        TransactionUid = r.transactionUid;
        // The signature file is kept only above 50000, the same threshold at which buildRequest
        // flags the card request.
        m_result.SignFileName = (m_amount > 50000 && QFileInfo::exists(kSignFile)) ? kSignFile
                                                                                   : QString();
        outcome.agreeNo = m_result.AgreeNo;
        outcome.agreeDate = m_result.AgreeDate;
        outcome.agreeTime = m_result.AgreeTime;
        outcome.replyCardNo = m_result.CardNo;
        outcome.companyCode = m_result.CompanyCode;
        outcome.companyName = m_result.CompanyName;
        outcome.issueCode = m_result.IssueCode;
        outcome.issueName = m_result.IssueName;
        outcome.joinNo = m_result.JoinNo;
    }
    outcome.resultCode = m_result.ResultCode;
    outcome.resultMsg = m_result.ResultMsg;
    // Every path past begin completes the entry. An "unknown" outcome keeps it among
    // CardJournal::unfinished() for the cashier.
    journal.finish(m_journalId, outcome);

    library.unload();
    return r.approved;
}

// The card number goes in masked. Type is 1 for a card and 2 for a cash receipt; Approval is 1 for
// an approval and 0 for a cancellation.
void TPOSCard::WriteCardDrvIni() const
{
    // A plain rewrite of the one section: the card journal, not this file, is what must
    // survive a crash, so there is no locking or syncing here.
    const QList<QPair<QString, QString>> values{
        {QStringLiteral("LastTime"), Clock::now().toString(QStringLiteral("yyyyMMddhhmmss"))},
        {QStringLiteral("Approval"), m_approve ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("Type"), m_kind == cat::CreditCard ? QStringLiteral("1") : QStringLiteral("2")},
        {QStringLiteral("CardNo"), cat::maskNumber(m_cardData)},
        {QStringLiteral("Upjang"), m_businessCode},
        {QStringLiteral("PosNo"), m_posNo},
        {QStringLiteral("Amt"), QString::number(m_amount)},
        {QStringLiteral("CompanyCode"), m_result.CompanyCode},
        {QStringLiteral("CompanyName"), m_result.CompanyName},
        {QStringLiteral("IssueCode"), m_result.IssueCode},
        {QStringLiteral("IssueName"), m_result.IssueName},
        {QStringLiteral("ApprovalNo"), m_result.AgreeNo},
        {QStringLiteral("JoinNo"), m_result.JoinNo},
        {QStringLiteral("ApprovalDate"), m_result.AgreeDate},
        {QStringLiteral("ApprovalTime"), m_result.AgreeTime},
        {QStringLiteral("SignFileName"), m_result.SignFileName},
        {QStringLiteral("Card_UTID"), TransactionUid},
    };
    // Quoted when an ini reader would otherwise split or cut it.
    static const QRegularExpression awkward(QStringLiteral("[,;=\"\\\\]|^\\s|\\s$"));
    // The file is written with CRLF line ends and encoded as UTF-8.
    QString text = QStringLiteral("[Approval]\r\n");
    for (const auto &v : values) {
        QString value = v.second;
        // "A,B" is written as "\"A,B\"", and x"y as "\"x\\\"y\"": backslashes are escaped first,
        // so the escapes added for quotes are not doubled.
        if (value.contains(awkward)) {
            value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
            value.replace(QLatin1Char('"'), QStringLiteral("\\\""));
            value = QLatin1Char('"') + value + QLatin1Char('"');
        }
        text += v.first + QLatin1Char('=') + value + QStringLiteral("\r\n");
    }
    // Written over in place and then cut to length: emptying the file first would make the
    // file system push it to the disk at close, on every transaction.
    QFile file(m_programFolder + QStringLiteral("CardDrv.ini"));
    // ReadWrite creates the file when it is missing and keeps existing bytes. Only after a full
    // write is the old, longer tail cut off by resize.
    if (file.open(QIODevice::ReadWrite)) {
        const QByteArray bytes = text.toUtf8();
        if (file.write(bytes) == bytes.size()) // write errors are ignored
            file.resize(bytes.size());
    }
}
