/*
 * Plays the card terminal's side of one approval exchange over fixed-width byte messages. A
 * request is first checked field by field against the 456-byte layout. answer then picks, in
 * order, a malformed-request refusal, a silent close, a customer cancel, a configured refusal, a
 * cancellation lookup in the approval book, or an approval, and only after booking does it damage
 * the reply for a configured fault. Replies are built by framing a space-filled buffer and writing
 * fields at 1-based positions, with text cut to whole code page 949 characters. ApprovalBook keeps
 * approvals and cancellations in memory and in an append-only file that load replays.
 */
#include "standins/cardterminal/CatTerminal.h"

#include "core/Cp949.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>

#include <unistd.h>

#include <algorithm>

namespace cat {

namespace {

// QSettings reads an unquoted INI value containing commas as a string list, so the parts are
// joined back with commas to give the text as written; a missing key gives fallback.
QString text(const QSettings &ini, const QString &key, const QString &fallback)
{
    const QVariant v = ini.value(key);
    if (!v.isValid())
        return fallback;
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

// Parses a comma-separated list of amounts, dropping empty and non-numeric parts, so "1000,
// x,,2000" gives [1000, 2000] and a missing key gives an empty list.
QList<qint64> amounts(const QSettings &ini, const QString &key)
{
    QList<qint64> list;
    const QStringList parts = text(ini, key, {}).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &p : parts) {
        bool ok = false;
        const qint64 v = p.trimmed().toLongLong(&ok);
        if (ok)
            list.append(v);
    }
    return list;
}

// True only for a non-empty run of ASCII digits, so a blank field fails every check that uses it.
bool isDigits(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return false;
    for (char c : bytes) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Bytes of a text in code page 949, cut to at most len bytes without splitting a character.
QByteArray fit(const QString &value, int len)
{
    QByteArray out;
    for (const QChar ch : value) {
        const QByteArray b = toCp949(QString(ch));
        // Each character is encoded alone and the loop stops at the first one that would overflow,
        // so a 16-byte field takes at most 8 two-byte Hangul characters and never half of one.
        if (out.size() + b.size() > len)
            break;
        out += b;
    }
    return out;
}

// Writes at most len bytes of value from 1-based position pos; a shorter value leaves the rest of
// the field as it was (spaces from frame), so fields end up left-justified and space-padded.
void put(QByteArray &message, int pos, int len, const QByteArray &value)
{
    const int n = int(std::min<qsizetype>(len, value.size()));
    for (int i = 0; i < n; ++i)
        message[pos - 1 + i] = value[i];
}

void put(QByteArray &message, int pos, int len, const QString &value)
{
    put(message, pos, len, fit(value, len));
}

// Builds total bytes of spaces with a 4-digit length of what follows the header, STX at index 4,
// and ETX and CR as the last two bytes; for total 400 the header reads "0396", ETX sits at index
// 398 and CR at 399.
QByteArray frame(int total)
{
    QByteArray message(total, ' ');
    put(message, 1, 4, QByteArray::number(total - 4).rightJustified(4, '0'));
    message[4] = STX;
    message[total - 2] = ETX;
    message[total - 1] = CR;
    return message;
}

// Head of a reply: echoes the request's kind, terminal and time, with the reply message type.
QByteArray replyHead(const QByteArray &request, int total)
{
    QByteArray reply = frame(total);
    const QByteArray kind = request.mid(5, 2);
    // A cancellation (0420) is answered with 0430 and anything else with 0210; a kind shorter than
    // two bytes falls back to "IC".
    const QByteArray type = request.mid(9, 4) == "0420" ? "0430" : "0210";
    put(reply, 6, 2, kind.size() == 2 ? kind : QByteArray("IC"));
    put(reply, 8, 2, QByteArray("01"));
    // The 40-byte short reply gets type, "N" and terminal id but not the request time at position
    // 29, which only goes into replies longer than 45 bytes.
    if (total >= 40) {
        put(reply, 10, 4, type);
        put(reply, 14, 1, QByteArray("N"));
        put(reply, 15, 10, request.mid(14, 10));
        if (total > 45)
            put(reply, 29, 12, request.mid(28, 12));
    }
    return reply;
}

// Full-length refusal: "X" at position 41 where an approval has "O", the refusal code at 42, date
// and time of when, and two 16-byte display lines.
QByteArray refusal(const QByteArray &request, const QDateTime &when, const QString &code,
                   const QString &line1, const QString &line2)
{
    QByteArray reply = replyHead(request, kReplyLength);
    put(reply, 41, 1, QByteArray("X"));
    put(reply, 42, 4, code);
    put(reply, 50, 6, when.toString(QStringLiteral("yyMMdd")));
    put(reply, 56, 6, when.toString(QStringLiteral("hhmmss")));
    put(reply, 63, 16, line1);
    put(reply, 79, 16, line2);
    return reply;
}

// Keeps the first three and last four characters and stars the rest, e.g. "01012345678" becomes
// "010****5678"; seven characters or fewer stay unchanged.
QString maskedIdent(const QString &ident)
{
    QString masked = ident;
    for (int i = 3; i < masked.size() - 4; ++i)
        masked[i] = QLatin1Char('*');
    return masked;
}

} // namespace

// Matching ignores case and surrounding spaces, so " Hang " gives Hang. ok stays true for an empty
// name and "none"; any other unknown name sets it false and still returns None.
Fault faultFromName(const QString &name, bool *ok)
{
    const QString n = name.trimmed().toLower();
    if (ok)
        *ok = true;
    if (n == QLatin1String("close-mid-reply"))
        return Fault::CloseMidReply;
    if (n == QLatin1String("hang"))
        return Fault::Hang;
    if (n == QLatin1String("garbage"))
        return Fault::Garbage;
    if (n == QLatin1String("refuse"))
        return Fault::Refuse;
    if (ok && !n.isEmpty() && n != QLatin1String("none"))
        *ok = false;
    return Fault::None;
}

// Every key is optional and a missing key keeps the member's default, so a missing settings file
// yields the defaults with fallbackFault.
Settings Settings::load(const QString &iniPath, Fault fallbackFault)
{
    Settings s;
    s.fault = fallbackFault;
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Terminal"));
    s.delayMs = ini.value(QStringLiteral("DelayMs"), 0).toInt();
    s.noReader = ini.value(QStringLiteral("NoReader"), false).toBool();
    s.refuseAmounts = amounts(ini, QStringLiteral("RefuseAmounts"));
    s.cancelAmounts = amounts(ini, QStringLiteral("CancelAmounts"));
    s.refuseCode = text(ini, QStringLiteral("RefuseCode"), s.refuseCode);
    s.refuseLine1 = text(ini, QStringLiteral("RefuseMessage1"), s.refuseLine1);
    s.refuseLine2 = text(ini, QStringLiteral("RefuseMessage2"), s.refuseLine2);
    s.cardNo = text(ini, QStringLiteral("CardNo"), s.cardNo);
    s.issuerCode = text(ini, QStringLiteral("IssuerCode"), s.issuerCode);
    s.issuerName = text(ini, QStringLiteral("IssuerName"), s.issuerName);
    s.acquirerCode = text(ini, QStringLiteral("AcquirerCode"), s.acquirerCode);
    s.acquirerName = text(ini, QStringLiteral("AcquirerName"), s.acquirerName);
    s.merchantNo = text(ini, QStringLiteral("MerchantNo"), s.merchantNo);
    s.signAbove = ini.value(QStringLiteral("SignAbove"), s.signAbove).toLongLong();
    // An ApprovalDateTime that does not parse as yyyyMMddhhmmss leaves approvalTime invalid, and
    // answer then uses the current time.
    const QString fixed = text(ini, QStringLiteral("ApprovalDateTime"), {});
    if (!fixed.isEmpty())
        s.approvalTime = QDateTime::fromString(fixed, QStringLiteral("yyyyMMddhhmmss"));
    // The default record file sits beside the settings file, e.g. /opt/kscat/KSCAT.ini gives
    // /opt/kscat/KSCAT.state.
    const QString folder = QFileInfo(iniPath).absolutePath() + QLatin1Char('/');
    s.stateFile = text(ini, QStringLiteral("StateFile"), folder + QStringLiteral("KSCAT.state"));
    s.lastRequestFile = text(ini, QStringLiteral("LastRequestFile"), {});
    s.signFolder = text(ini, QStringLiteral("SignFolder"), {});
    // A Fault key overrides fallbackFault even when its value is empty; an unknown name there
    // becomes None rather than an error.
    if (ini.contains(QStringLiteral("Fault")))
        s.fault = faultFromName(text(ini, QStringLiteral("Fault"), {}));
    s.faultBytes = ini.value(QStringLiteral("FaultBytes"), s.faultBytes).toInt();
    return s;
}

// pos is 1-based: field(m, 15, 10) reads indices 14 to 23.
QByteArray field(const QByteArray &message, int pos, int len)
{
    return message.mid(pos - 1, len).trimmed();
}

// Checks run in layout order and stop at the first fault, whose name goes into the refusal; a
// passing request is exactly 456 bytes beginning "0452", with STX at index 4 and ETX and CR as the
// last two bytes.
Check checkRequest(const QByteArray &request)
{
    auto fault = [](const char *name) { return Check{false, QString::fromLatin1(name)}; };
    if (request.size() != kRequestLength)
        return fault("LENGTH");
    if (request.left(4) != QByteArray::number(kRequestLength - 4).rightJustified(4, '0'))
        return fault("LENGTH");
    if (request[4] != STX)
        return fault("STX");
    if (request[kRequestLength - 2] != ETX)
        return fault("ETX");
    if (request[kRequestLength - 1] != CR)
        return fault("CR");
    // Only kinds IC and HK with task "01" are served; type 0200 is an approval and 0420 a
    // cancellation.
    const QByteArray kind = request.mid(5, 2);
    if (kind != "IC" && kind != "HK")
        return fault("KIND");
    if (request.mid(7, 2) != "01")
        return fault("TASK");
    const QByteArray type = request.mid(9, 4);
    if (type != "0200" && type != "0420")
        return fault("TYPE");
    if (request[13] != 'N')
        return fault("N");
    if (field(request, 15, 10).isEmpty())
        return fault("TID");
    // The request time at positions 29 to 40 must be 12 digits.
    if (!isDigits(request.mid(28, 12)))
        return fault("TIME");
    if (request[191] != FS)
        return fault("FS");
    // Months at positions 193 and 194: any two digits for IC; for HK the first must be '0' on an
    // approval and '1' on a cancellation, the second '0' or '1'.
    const QByteArray months = request.mid(192, 2);
    if (kind == "IC" ? !isDigits(months)
                     : (months[0] != (type == "0200" ? '0' : '1')
                        || (months[1] != '0' && months[1] != '1')))
        return fault("MONTHS");
    // Five 12-digit amount fields at positions 195, 207, 219, 231 and 243 must all be digits, and
    // the first, which answer matches against lists and the book, must be above zero.
    for (int pos = 195; pos <= 243; pos += 12) {
        if (!isDigits(request.mid(pos - 1, 12)))
            return fault("AMOUNT");
    }
    if (request.mid(194, 12).toLongLong() <= 0)
        return fault("AMOUNT");
    // A cancellation must name the original approval number (positions 273 to 284) and its
    // six-digit date (285 to 290).
    if (type == "0420"
        && (field(request, 273, 12).isEmpty() || !isDigits(request.mid(284, 6))))
        return fault("ORIGINAL");
    // The flag at position 454 must be F or X for IC and a space for HK.
    const char flag = request[453];
    if (kind == "IC" ? (flag != 'F' && flag != 'X') : flag != ' ')
        return fault("SIGN");
    return {true, {}};
}

// Replays the record file: "A|kind|no|yymmdd|amount" adds or replaces an approval as not
// cancelled, and "C|kind|no|yymmdd" marks an existing one cancelled. Every line with at least four
// parts counts towards m_count, even a cancellation of an unknown key. A missing file leaves an
// empty book but keeps the path, so later appends create it.
void ApprovalBook::load(const QString &path)
{
    m_path = path;
    m_entries.clear();
    m_count = 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    while (!file.atEnd()) {
        const QStringList p = QString::fromUtf8(file.readLine()).trimmed().split(QLatin1Char('|'));
        if (p.size() < 4)
            continue;
        ++m_count;
        const QString key = p[1] + QLatin1Char('|') + p[2] + QLatin1Char('|') + p[3];
        if (p[0] == QLatin1String("A") && p.size() >= 5)
            m_entries.insert(key, {p[4].toLongLong(), false});
        else if (p[0] == QLatin1String("C") && m_entries.contains(key))
            m_entries[key].cancelled = true;
    }
}

// The key joins kind, number and date with '|', so the same number under IC and HK are separate
// entries; the outcomes are tested in the order missing, cancelled, amount.
ApprovalBook::Match ApprovalBook::find(const QByteArray &kind, const QString &no,
                                       const QString &yymmdd, qint64 amount) const
{
    const QString key = QString::fromLatin1(kind) + QLatin1Char('|') + no + QLatin1Char('|')
                        + yymmdd;
    const auto it = m_entries.constFind(key);
    if (it == m_entries.constEnd())
        return Match::Missing;
    if (it->cancelled)
        return Match::AlreadyCancelled;
    if (it->amount != amount)
        return Match::AmountDiffers;
    return Match::Found;
}

// A repeated key replaces the earlier entry and clears its cancelled mark.
void ApprovalBook::addApproval(const QByteArray &kind, const QString &no, const QString &yymmdd,
                               qint64 amount)
{
    const QString key = QString::fromLatin1(kind) + QLatin1Char('|') + no + QLatin1Char('|')
                        + yymmdd;
    m_entries.insert(key, {amount, false});
    append(QStringLiteral("A|") + key + QLatin1Char('|') + QString::number(amount));
}

// The C line is written even when the key is unknown, which load also counts but ignores.
void ApprovalBook::addCancellation(const QByteArray &kind, const QString &no,
                                   const QString &yymmdd)
{
    const QString key = QString::fromLatin1(kind) + QLatin1Char('|') + no + QLatin1Char('|')
                        + yymmdd;
    if (m_entries.contains(key))
        m_entries[key].cancelled = true;
    append(QStringLiteral("C|") + key);
}

// E.g. process id 12345 with m_count 2 gives 30000000 + 345 × 10000 + 3 = 33450003; since every
// booked line raises m_count, successive numbers from one book differ.
QString ApprovalBook::nextNumber()
{
    // Numbers go on from the process id so that terminals sharing no state rarely collide.
    return QString::number(30000000 + (qint64(getpid()) % 1000) * 10000 + m_count + 1);
}

// Every append raises m_count, so the next number moves on even without a file; with a file, the
// line is flushed and synced before answer returns and the reply goes out.
void ApprovalBook::append(const QString &line)
{
    ++m_count;
    if (m_path.isEmpty())
        return;
    QFile file(m_path);
    if (file.open(QIODevice::Append | QIODevice::Text)) {
        file.write(line.toUtf8() + '\n');
        file.flush();
        ::fsync(file.handle());
    }
}

// Built from a request of spaces, so the reply's kind, terminal and time are spaces and its type
// is 0210; the code is 9001 and the second line names the failed check.
QByteArray malformedReply(const QString &fieldName)
{
    QByteArray request(kRequestLength, ' ');
    QByteArray reply = refusal(request, QDateTime::currentDateTime(), QStringLiteral("9001"),
                               QStringLiteral("전문 오류"), fieldName);
    put(reply, 6, 2, QByteArray("  "));
    return reply;
}

Answer answer(const QByteArray &request, const Settings &settings, ApprovalBook &book)
{
    Answer result;
    // A malformed request is refused before settings matter, so NoReader and faults never apply to
    // it.
    const Check check = checkRequest(request);
    if (!check.ok) {
        result.reply = malformedReply(check.field);
        return result;
    }
    if (settings.noReader) {
        result.closeWithoutReply = true;
        return result;
    }
    const QByteArray kind = request.mid(5, 2);
    const bool approve = request.mid(9, 4) == "0200";
    const qint64 amount = request.mid(194, 12).toLongLong();
    const QDateTime when = settings.approvalTime.isValid() ? settings.approvalTime
                                                           : QDateTime::currentDateTime();

    // Cancel amounts are checked before refuse amounts, so an amount in both lists is cancelled;
    // the 40-byte reply carries USERCANCEL in the terminal id field.
    if (settings.cancelAmounts.contains(amount)) {
        // The customer pressed cancel on the pad: a short reply without details.
        QByteArray reply = replyHead(request, kShortReplyLength);
        put(reply, 15, 10, QByteArray("USERCANCEL"));
        result.reply = reply;
        return result;
    }
    // Refusals leave the book untouched, so nothing is booked for a refused request.
    if (settings.refuseAmounts.contains(amount) || settings.fault == Fault::Refuse) {
        result.reply = refusal(request, when, settings.refuseCode, settings.refuseLine1,
                               settings.refuseLine2);
        return result;
    }

    const QString orgNo = QString::fromLatin1(field(request, 273, 12));
    const QString orgDate = QString::fromLatin1(request.mid(284, 6));
    // A cancellation goes ahead only when the book holds the original with the same kind, number,
    // date and amount, not yet cancelled; each other outcome is refused with its own code.
    if (!approve) {
        switch (book.find(kind, orgNo, orgDate, amount)) {
        case ApprovalBook::Match::Found:
            break;
        case ApprovalBook::Match::Missing:
            result.reply = refusal(request, when, QStringLiteral("7001"),
                                   QStringLiteral("원거래 없음"), QStringLiteral("취소불가"));
            return result;
        case ApprovalBook::Match::AlreadyCancelled:
            result.reply = refusal(request, when, QStringLiteral("7003"),
                                   QStringLiteral("기취소 거래"), QStringLiteral("취소불가"));
            return result;
        case ApprovalBook::Match::AmountDiffers:
            result.reply = refusal(request, when, QStringLiteral("7002"),
                                   QStringLiteral("금액 불일치"), QStringLiteral("취소불가"));
            return result;
        }
    }

    const QString number = book.nextNumber();
    const QString yymmdd = when.toString(QStringLiteral("yyMMdd"));
    QByteArray reply = replyHead(request, kReplyLength);
    put(reply, 41, 1, QByteArray("O"));
    put(reply, 42, 4, QByteArray("0000"));
    put(reply, 50, 6, yymmdd);
    put(reply, 56, 6, when.toString(QStringLiteral("hhmmss")));
    put(reply, 63, 16, approve ? QStringLiteral("정상승인") : QStringLiteral("취소완료"));
    put(reply, 79, 16, QStringLiteral("감사합니다"));
    put(reply, 95, 12, number);
    // A 20-byte transaction id: 12 time digits followed by the 8-digit number.
    put(reply, 107, 20, when.toString(QStringLiteral("yyMMddhhmmss")) + number);
    // IC replies carry the configured merchant, issuer, acquirer and card; HK replies echo the
    // identifier from positions 155 to 191 of the request, masked.
    if (kind == "IC") {
        put(reply, 127, 15, settings.merchantNo);
        put(reply, 142, 2, settings.issuerCode);
        put(reply, 144, 16, settings.issuerName);
        put(reply, 160, 2, settings.acquirerCode);
        put(reply, 162, 16, settings.acquirerName);
        put(reply, 337, 30, settings.cardNo);
    } else {
        put(reply, 337, 30, maskedIdent(QString::fromLatin1(field(request, 155, 37))));
    }
    // A cancellation marks the original's key, not the new number it was answered with.
    if (approve)
        book.addApproval(kind, number, yymmdd, amount);
    else
        book.addCancellation(kind, orgNo, orgDate);

    result.reply = reply;
    // Only IC approvals strictly above SignAbove need a signature: with 50000, an amount of 50000
    // needs none and 50001 does.
    result.signatureNeeded = kind == "IC" && approve && amount > settings.signAbove;
    switch (settings.fault) {
    case Fault::CloseMidReply:
        // Clamping keeps at least one byte missing: FaultBytes 200 sends 200 of 400 bytes, 1000
        // sends 399, a negative value sends none.
        result.reply = reply.left(std::clamp(settings.faultBytes, 0, int(reply.size()) - 1));
        break;
    case Fault::Hang:
        result.reply.clear();
        result.hang = true;
        break;
    case Fault::Garbage: {
        // No length in front, no STX: but an "O" where an approval has it.
        QByteArray junk(int(reply.size()), '#');
        for (int i = 0; i < junk.size(); ++i)
            junk[i] = "GARBLED-REPLY-"[i % 14];
        junk[40] = 'O';
        result.reply = junk;
        break;
    }
    case Fault::None:
    case Fault::Refuse:
        break;
    }
    return result;
}

// 64 by 32 pixels at 24 bits: the 14-byte file header plus the 40-byte info header give the
// 54-byte offset, and each 192-byte row is already a multiple of four, so there is no padding and
// the file is 6198 bytes. A positive height stores rows bottom-up, so y 0 is the bottom row and
// the stroke rises from bottom-left to top-right.
QByteArray signatureBitmap()
{
    const int width = 64;
    const int height = 32;
    const int rowSize = width * 3;
    const int imageSize = rowSize * height;
    QByteArray bmp;
    auto le16 = [&bmp](quint16 v) { bmp.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto le32 = [&bmp](quint32 v) {
        for (int i = 0; i < 4; ++i)
            bmp.append(char((v >> (8 * i)) & 0xFF));
    };
    bmp.append("BM");
    le32(54 + imageSize);
    le32(0);
    le32(54);
    le32(40);
    le32(width);
    le32(height);
    le16(1);
    le16(24);
    le32(0);
    le32(imageSize);
    // 2835 pixels per metre, about 72 dots per inch.
    le32(2835);
    le32(2835);
    le32(0);
    le32(0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A stroke from corner to corner on white paper.
            const bool ink = std::abs(x / 2 - y) <= 1;
            const char c = ink ? char(0) : char(0xFF);
            bmp.append(c).append(c).append(c);
        }
    }
    return bmp;
}

// Reads only the kernel's IPv4 TCP table, finds the client's end of the connection and its socket
// inode, then the process holding that socket and its working directory.
QString clientFolder(quint16 clientPort, quint16 serverPort)
{
    QFile tcp(QStringLiteral("/proc/net/tcp"));
    if (!tcp.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Ports appear as four uppercase hex digits after the address, e.g. client port 50000 as
    // ":C350" and server port 27016 as ":6988"; the row wanted has the client port as local and
    // the server port as remote.
    const QString local = QStringLiteral(":%1").arg(clientPort, 4, 16, QLatin1Char('0')).toUpper();
    const QString remote = QStringLiteral(":%1").arg(serverPort, 4, 16, QLatin1Char('0')).toUpper();
    QString inode;
    // Skips the header row.
    tcp.readLine();
    while (!tcp.atEnd()) {
        // After simplified, the fields are slot, local, remote, state, queues, timer, retransmits,
        // uid, timeout and inode, so f[9] is the inode.
        const QStringList f = QString::fromLatin1(tcp.readLine()).simplified().split(QLatin1Char(' '));
        // An earlier connection between the same ports may linger (TIME_WAIT, no inode):
        // only a live one counts.
        if (f.size() > 9 && f[1].endsWith(local) && f[2].endsWith(remote)
            && f[9] != QLatin1String("0")) {
            inode = f[9];
            break;
        }
    }
    if (inode.isEmpty() || inode == QLatin1String("0"))
        return {};
    const QByteArray wanted = "socket:[" + inode.toLatin1() + "]";
    // Scans the descriptors of every numeric /proc entry for a link to "socket:[inode]"; processes
    // whose descriptors cannot be read are passed over because entryList or readlink fails, and
    // with no match the result is empty.
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &pid : pids) {
        bool numeric = false;
        pid.toInt(&numeric);
        if (!numeric)
            continue;
        const QString fdDir = QStringLiteral("/proc/") + pid + QStringLiteral("/fd");
        const QStringList fds = QDir(fdDir).entryList(QDir::Files | QDir::System);
        for (const QString &fd : fds) {
            char target[256];
            const QByteArray link = (fdDir + QLatin1Char('/') + fd).toLocal8Bit();
            // readlink does not terminate the buffer, so only its n bytes are used.
            const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
            if (n > 0 && QByteArray(target, int(n)) == wanted) {
                char cwd[4096];
                const QByteArray cwdLink = QStringLiteral("/proc/%1/cwd").arg(pid).toLocal8Bit();
                const ssize_t m = ::readlink(cwdLink.constData(), cwd, sizeof cwd - 1);
                return m > 0 ? QString::fromLocal8Bit(cwd, int(m)) : QString();
            }
        }
    }
    return {};
}

} // namespace cat
