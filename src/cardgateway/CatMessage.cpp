/*
 * Builds the fixed-layout request sent to the card terminal's client module, checks the frame of
 * its reply, reads the reply's fields and masks card and identification numbers for the card log.
 * buildRequest joins fixed-width fields and puts the body's length in front as four digits.
 * replyFrame decides whether readReply may take fields at their fixed 1-based byte positions
 * through field. maskRequest and maskReply overwrite the number field in place with maskNumber's
 * output, and a reply whose frame is not Complete also has every long digit run masked. Widths
 * count code page 949 bytes, so text is cut with fitCp949.
 */
#include "cardgateway/CatMessage.h"

#include "core/Cp949.h"

#include <algorithm>

namespace cat {

namespace {

// Zero-padded on the left, and cut to the first width digits when longer: number(5, 4) gives
// "0005".
QByteArray number(qint64 value, int width)
{
    return QByteArray::number(value).rightJustified(width, '0', true);
}

// Text in code page 949, left-aligned, space-padded and cut to width bytes; a two-byte
// character that does not fit whole is left out rather than split.
QByteArray text(const QString &value, int width)
{
    return fitCp949(value, width).leftJustified(width, ' ');
}

QByteArray spaces(int width)
{
    return QByteArray(width, ' ');
}

// The field at pos (as much of it as the message holds) replaced by value.
QByteArray withField(QByteArray message, int pos, int len, const QString &value)
{
    // have is what is left of the field inside the message: in a 160-byte message, pos 155 and len
    // 37 give have 6, and only those six bytes are replaced. text() pads or cuts the value to
    // exactly have bytes, so the message never changes length. A pos past the end gives have <= 0
    // and the message comes back unchanged.
    const int have = int(std::min<qsizetype>(len, message.size() - (pos - 1)));
    if (have > 0)
        message.replace(pos - 1, have, text(value, have));
    return message;
}

// Every run of seven or more digits masked: for text whose fields cannot be trusted to stand
// where the layout puts them.
QByteArray maskDigitRuns(QByteArray text)
{
    // The scan moves over whole digit runs; runs shorter than seven are kept. maskNumber returns
    // as many characters as it gets for plain digits, so replacing a run leaves i and end pointing
    // at the right bytes.
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) < '0' || text.at(i) > '9') {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && text.at(end) >= '0' && text.at(end) <= '9')
            ++end;
        if (end - i >= 7) {
            const QByteArray masked =
                maskNumber(QString::fromLatin1(text.mid(i, end - i))).toLatin1();
            text.replace(i, end - i, masked);
        }
        i = end;
    }
    return text;
}

} // namespace

// A card request totals kRequestLength: a 452-byte body from STX to CR plus the four-digit length.
// A cash request has the same length because its usage digit is a single digit (0 or 1 from
// RequestCash).
QByteArray buildRequest(const Request &r, const QDateTime &now)
{
    const bool card = r.kind == CreditCard;
    QByteArray m;
    m.reserve(kRequestLength);
    m += STX;
    m += card ? "IC" : "HK";
    m += "01";
    m += r.approve ? "0200" : "0420";
    m += "N";
    m += text(r.terminalId, 10);
    m += spaces(4);
    // "MMddhhmmsszzz" gives 13 characters; left(12) keeps the milliseconds' first two digits.
    m += now.toString(QStringLiteral("MMddhhmmsszzz")).left(12).toLatin1();
    m += (card && r.keyIn) ? "K" : " ";
    m += spaces(40);
    // Marks a cash receipt that carries an identification number; without one the byte is a space.
    m += (!card && !r.cardData.isEmpty()) ? "9" : " ";
    m += spaces(72);
    m += text(r.cardData, 37);
    m += FS;
    if (card) {
        // Instalment months in two digits: 3 gives "03", and a lump sum (0) gives "00".
        m += number(r.months, 2);
    } else {
        // Cash: "0" for an approval, "1" for a cancellation, then the usage digit without padding.
        m += r.approve ? "0" : "1";
        m += QByteArray::number(r.months);
    }
    m += number(r.amount, 12);
    m += number(r.serviceCharge, 12);
    m += number(r.vat, 12);
    // A cash receipt sends the supply amount: 11000 with vat 1000 and no service charge gives
    // "000000010000".
    m += card ? number(0, 12) : number(r.amount - r.serviceCharge - r.vat, 12);
    m += number(0, 12);
    m += spaces(18);
    if (r.approve) {
        m += spaces(18);
    } else {
        // A cancellation carries the original approval number and date; mid(2, 6) drops the
        // century from yyyymmdd, leaving yymmdd.
        m += text(r.orgNo, 12);
        m += text(r.orgDate.mid(2, 6), 6);
    }
    m += spaces(163);
    // Cards over 50000 get "F"; TPOSCard uses the same threshold when it keeps the signature file.
    m += card ? (r.amount > 50000 ? "F" : "X") : " ";
    m += ETX;
    m += CR;
    return number(m.size(), 4) + m;
}

// With maxBytes 5 and bytes "AB" followed by two two-byte characters (6 bytes), cut goes 0, 1, 2,
// 4; the next character would end at 6, so the result is 4 bytes. A trail byte is never tested
// because it is skipped together with its lead.
QByteArray fitCp949(const QString &value, int maxBytes)
{
    QByteArray bytes = toCp949(value);
    if (bytes.size() <= maxBytes)
        return bytes;
    // Walk the bytes from the start: a lead byte (0x81..0xFE) opens a two-byte character.
    int cut = 0;
    while (cut < maxBytes) {
        const auto b = static_cast<unsigned char>(bytes.at(cut));
        const int width = (b >= 0x81 && b <= 0xFE) ? 2 : 1;
        if (cut + width > maxBytes)
            break;
        cut += width;
    }
    bytes.truncate(cut);
    return bytes;
}

// Empty means nothing arrived (CutShort); one to three bytes cannot hold the length and count as
// Garbled. rest must be at least 3 for STX, ETX and CR. With "0005" in front, a complete reply is
// 9 bytes: 8 is CutShort and 10 is Garbled.
ReplyFrame replyFrame(const QByteArray &reply)
{
    if (reply.size() < 4)
        return reply.isEmpty() ? ReplyFrame::CutShort : ReplyFrame::Garbled;
    int rest = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = reply.at(i);
        if (c < '0' || c > '9')
            return ReplyFrame::Garbled;
        rest = rest * 10 + (c - '0');
    }
    // Checked only when a fifth byte exists, so a reply made of the length alone falls through to
    // CutShort.
    if (reply.size() > 4 && reply.at(4) != STX)
        return ReplyFrame::Garbled;
    if (rest < 3)
        return ReplyFrame::Garbled;
    if (reply.size() < rest + 4)
        return ReplyFrame::CutShort;
    if (reply.size() > rest + 4)
        return ReplyFrame::Garbled;
    if (reply.at(reply.size() - 2) != ETX || reply.at(reply.size() - 1) != CR)
        return ReplyFrame::Garbled;
    return ReplyFrame::Complete;
}

bool requestWentOut(int callResult)
{
    return callResult == kModuleTimedOut || callResult == kModuleNoReply;
}

QString outcomeUnknownMessage()
{
    return QStringLiteral(
        "카드 단말기의 응답을 끝까지 받지 못해 승인 여부를 알 수 없습니다.\r"
        "카드사 승인 내역(미완료 카드 거래)을 확인한 뒤 다시 시도하십시오.");
}

// pos is 1-based: field(m, 63, 16) decodes bytes 62 to 77 counted from zero. Past the end it
// yields a shorter or empty string.
QString field(const QByteArray &message, int pos, int len)
{
    return fromCp949(message.mid(pos - 1, len)).trimmed();
}

QString terminalUnreachableMessage()
{
    return QStringLiteral("KSCAT 프로그램이 실행(서비스 시작)되지 않았거나, IC리더가 연결되지 "
                          "않았습니다(전산실에 문의).");
}

// A failed call returns its own number as the code, e.g. -3 gives "-3". An approval needs more
// than kMinApprovalReply bytes and 'O' in byte 41; a reply with 'O' that is shorter goes on to the
// refusal paths below. The reply's yymmdd date gets "20" in front.
Reply readReply(const QByteArray &reply, int callResult)
{
    Reply r;
    if (callResult < 1) {
        r.resultCode = QString::number(callResult);
        r.resultMsg = terminalUnreachableMessage();
        return r;
    }
    if (reply.size() > kMinApprovalReply && reply.at(40) == 'O') {
        r.approved = true;
        r.resultMsg = field(reply, 63, 16);
        r.cardNo = field(reply, 337, 30);
        r.agreeNo = field(reply, 95, 12);
        r.joinNo = field(reply, 127, 15);
        r.agreeDate = QStringLiteral("20") + field(reply, 50, 6);
        r.agreeTime = field(reply, 56, 6);
        r.issueCode = field(reply, 142, 2);
        r.issueName = field(reply, 144, 16);
        r.companyCode = field(reply, 160, 2);
        r.companyName = field(reply, 162, 16);
        r.transactionUid = field(reply, 107, 20);
        return r;
    }
    if (reply.size() <= kMaxBareReply) {
        r.resultCode = QStringLiteral("eCAN");
        r.resultMsg = QStringLiteral("기타 오류(사용자 취소 또는 KSNET 거절 등)");
        return r;
    }
    r.resultCode = field(reply, 42, 4);
    r.resultMsg = field(reply, 63, 16) + QLatin1Char('\r') + field(reply, 79, 16);
    return r;
}

// Stars count as positions, so masking an already masked number gives it back unchanged. 16
// positions keep 6 at the head and 4 at the tail: "1234567890123456=..." gives
// "123456******3456=****". 13 digits keep only the last four, and four or fewer are all starred.
// Characters that are not positions, such as '-', stay where they are.
QString maskNumber(const QString &number)
{
    const qsizetype eq = number.indexOf(QLatin1Char('='));
    const QString body = eq >= 0 ? number.left(eq) : number;
    // Positions of the number count digits and digits masked already.
    auto isPosition = [](QChar c) { return c.isDigit() || c == QLatin1Char('*'); };
    int positions = 0;
    for (const QChar c : body)
        positions += isPosition(c) ? 1 : 0;
    const int keepHead = positions >= 14 ? 6 : 0;
    const int keepTail = positions > 4 ? 4 : 0;
    QString out;
    int seen = 0;
    for (const QChar c : body) {
        if (isPosition(c)) {
            ++seen;
            const bool keep = seen <= keepHead || seen > positions - keepTail;
            out += keep ? c : QLatin1Char('*');
        } else {
            out += c;
        }
    }
    if (eq >= 0)
        out += QStringLiteral("=****");
    return out;
}

// The card data field starts at byte 155: the four-digit length and the 150 fixed bytes
// buildRequest writes before it.
QByteArray maskRequest(const QByteArray &request)
{
    return withField(request, 155, 37, maskNumber(field(request, 155, 37)));
}

// The card number is masked at the same position readReply reads it from.
QByteArray maskReply(const QByteArray &reply)
{
    const QByteArray masked = withField(reply, 337, 30, maskNumber(field(reply, 337, 30)));
    return replyFrame(reply) == ReplyFrame::Complete ? masked : maskDigitRuns(masked);
}

} // namespace cat
