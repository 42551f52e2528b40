// The approval request and reply layouts, byte by byte, without a terminal.

#include "cardgateway/CardGateway.h"
#include "cardgateway/CatMessage.h"
#include "core/Clock.h"
#include "core/Cp949.h"
#include "ExampleRequest.h"
#include "cardgateway/TPOSCard.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// A reply of the given length with fields placed at their byte positions.
QByteArray reply(int length, char flag, const QByteArray &code = "0000")
{
    QByteArray r(length, ' ');
    // Positions here are 1-based, as in the layout, so `pos - 1` is the offset. A field that would
    // run past the reply's end is dropped whole rather than cut, so short replies simply lack
    // later fields. With length 95, the 12-byte field at 95 would need bytes up to offset 106, so
    // it is left out.
    auto put = [&r](int pos, const QByteArray &v) {
        if (pos - 1 + v.size() <= r.size())
            r.replace(pos - 1, v.size(), v);
    };
    // Position 41 carries the approval flag. readReply counts 'O' as approved only when the reply
    // is long enough (see replyBoundaries).
    put(41, QByteArray(1, flag));
    put(42, code);
    put(50, "260303");
    put(56, "140510");
    // The two 16-byte message fields at 63 and 79. A refusal reports both, trimmed and joined by
    // '\r'; an approval reports only the first.
    put(63, toCp949(QStringLiteral("정상승인")).leftJustified(16, ' '));
    put(79, toCp949(QStringLiteral("감사합니다")).leftJustified(16, ' '));
    // The approval number at 95 is read back as agreeNo after trimming, and the 20-byte field at
    // 107 is read back as transactionUid.
    put(95, "30001234    ");
    put(107, "26030314051030001234");
    put(127, "00912345678    ");
    // Issuer code and name at 142 and 144, then acquirer code and name at 160 and 162. Names are
    // CP949, padded with spaces to 16 bytes.
    put(142, "01");
    put(144, toCp949(QStringLiteral("KB국민카드")).leftJustified(16, ' '));
    put(160, "04");
    put(162, toCp949(QStringLiteral("신한카드")).leftJustified(16, ' '));
    // The card number field at 337 is 30 bytes and ends at 366, so it is present in a 367-byte
    // reply too.
    put(337, QByteArray("943012******1234").leftJustified(30, ' '));
    return r;
}

} // namespace

// Checks the request layout from cat::buildRequest and TPOSCard::BuildCatRequest, reply parsing
// and framing, masking, VAT and time formatting, all with no terminal connected.
class TestCatMessage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Several tests fix the clock. Resetting it after each test keeps that moment from leaking
    // into the next one.
    void cleanup() { Clock::reset(); }

    void requestExampleByteForByte()
    {
        cat::Request r;
        r.terminalId = QStringLiteral("ABC");
        r.amount = 12000;
        // CardVat(12000) is 1090, the VAT sent with the example request.
        r.vat = CardVat(12000);
        // buildRequest takes the moment as an argument, so this path does not depend on the clock.
        const QByteArray built = cat::buildRequest(r, exampleMoment());
        QCOMPARE(built.size(), cat::kRequestLength);
        QCOMPARE(built, exampleRequest());
    }

    void requestThroughGatewayState()
    {
        // The same request from the gateway object and the injected clock.
        Clock::setFixed(exampleMoment());
        QTemporaryDir folder;
        TPOSCard card(folder.path(), 2, QStringLiteral("ABC"), QStringLiteral("20260303"),
                      QStringLiteral("2001"), QStringLiteral("01"), 101, 1);
        // The temporary folder has no client module, so RequestCard fails with eDL1. The request
        // is still built from the stored state, with the moment taken from the clock fixed above,
        // and must match the example byte for byte.
        QVERIFY(!card.RequestCard(true, QString(), false, 12000, CardVat(12000), 0, 0, {}, {}));
        QCOMPARE(card.ResultCode(), QStringLiteral("eDL1"));
        QCOMPARE(card.BuildCatRequest(), exampleRequest());
    }

    void originalApproval_data()
    {
        QTest::addColumn<bool>("approve");
        QTest::addColumn<QString>("orgNo");
        QTest::addColumn<QString>("orgDate");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("approval ignores original")
            << true << "30001234" << "20260303" << QByteArray("0200") << QByteArray(18, ' ');
        QTest::newRow("cancellation") << false << "30001234" << "20260303" << QByteArray("0420")
                                      << QByteArray("30001234    260303");
        // With an empty original date, the cancellation takes the business date given to the
        // constructor. "7" is left-justified to 12 bytes, and the six-digit date follows.
        QTest::newRow("cancellation, date defaults to business date")
            << false << "7" << "" << QByteArray("0420") << QByteArray("7           260215");
    }
    void originalApproval()
    {
        QFETCH(bool, approve);
        QFETCH(QString, orgNo);
        QFETCH(QString, orgDate);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, expected);
        QTemporaryDir folder;
        TPOSCard card(folder.path(), 2, QStringLiteral("ABC"), QStringLiteral("20260215"));
        // The return value is ignored; only the request it leaves behind is checked.
        card.RequestCard(approve, QString(), false, 30000, CardVat(30000), 0, 0, orgDate, orgNo);
        const QByteArray m = card.BuildCatRequest();
        QCOMPARE(m.size(), cat::kRequestLength);
        // The four-byte type at 10 is 0200 for an approval and 0420 for a cancellation.
        QCOMPARE(at(m, 10, 4), type);
        QCOMPARE(at(m, 273, 18), expected);
        // Everything from 291 up to the signature flag stays blank: 291 + 163 = 454.
        QCOMPARE(at(m, 291, 163), QByteArray(163, ' '));
    }

    void cashReceiptForBusiness()
    {
        QTemporaryDir folder;
        TPOSCard card(folder.path(), 2, QStringLiteral("ABC"), QStringLiteral("20260303"));
        // A business cash receipt (individual false) for 33000, of which 3000 is VAT.
        card.RequestCash(true, QStringLiteral("1234567890"), 33000, 3000, false, {}, {});
        const QByteArray m = card.BuildCatRequest();
        QCOMPARE(m.size(), cat::kRequestLength);
        // "HK" at 6 marks a cash receipt.
        QCOMPARE(at(m, 6, 2), QByteArray("HK"));
        // Position 41 has no key-in flag for cash, while 82 is '9' because an identification
        // number is given.
        QCOMPARE(at(m, 41, 1), QByteArray(" "));
        QCOMPARE(at(m, 82, 1), QByteArray("9"));
        QCOMPARE(at(m, 155, 37), QByteArray("1234567890") + QByteArray(27, ' '));
        // The FS separator at 192 closes the 37-byte field that starts at 155, since 155 + 37 =
        // 192.
        QCOMPARE(at(m, 192, 1), QByteArray("\x1C"));
        QCOMPARE(at(m, 193, 2), QByteArray("01"));
        // Amounts are 12 zero-padded digits: the total at 195, VAT at 219, and at 231 the total
        // less VAT, 33000 - 3000 = 30000.
        QCOMPARE(at(m, 195, 12), QByteArray("000000033000"));
        QCOMPARE(at(m, 219, 12), QByteArray("000000003000"));
        QCOMPARE(at(m, 231, 12), QByteArray("000000030000"));
        // Cash receipts carry no signature flag at 454.
        QCOMPARE(at(m, 454, 1), QByteArray(" "));
    }

    void cashReceiptUsageAndDirection_data()
    {
        QTest::addColumn<bool>("approve");
        QTest::addColumn<bool>("individual");
        QTest::addColumn<QString>("ident");
        QTest::addColumn<QByteArray>("usage");
        QTest::addColumn<QByteArray>("identFlag");
        // The usage code at 193 combines direction and kind: 00 individual approval, 10 individual
        // cancellation, 11 business cancellation, and 01 business approval, as
        // cashReceiptForBusiness shows.
        QTest::newRow("individual approval") << true << true << "01012345678" << QByteArray("00")
                                             << QByteArray("9");
        QTest::newRow("individual cancellation")
            << false << true << "01012345678" << QByteArray("10") << QByteArray("9");
        QTest::newRow("business cancellation")
            << false << false << "1234567890" << QByteArray("11") << QByteArray("9");
        // An empty identification leaves 82 blank, while the usage code still follows direction
        // and kind.
        QTest::newRow("no identification") << true << true << "" << QByteArray("00")
                                           << QByteArray(" ");
    }
    void cashReceiptUsageAndDirection()
    {
        QFETCH(bool, approve);
        QFETCH(bool, individual);
        QFETCH(QString, ident);
        QFETCH(QByteArray, usage);
        QFETCH(QByteArray, identFlag);
        QTemporaryDir folder;
        TPOSCard card(folder.path(), 2, QStringLiteral("T1"), QStringLiteral("20260303"));
        card.RequestCash(approve, ident, 11000, 1000, individual, QStringLiteral("20260301"),
                         QStringLiteral("123"));
        const QByteArray m = card.BuildCatRequest();
        QCOMPARE(at(m, 193, 2), usage);
        QCOMPARE(at(m, 82, 1), identFlag);
    }

    void terminalIdentifierWidth_data()
    {
        QTest::addColumn<QString>("tid");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("12 characters cut to 10") << "ABCDEFGHIJKL" << QByteArray("ABCDEFGHIJ");
        QTest::newRow("10 characters") << "1234567890" << QByteArray("1234567890");
        QTest::newRow("short padded") << "T1" << QByteArray("T1        ");
        // Hangul takes two bytes; a syllable that would straddle the end is left out whole.
        QTest::newRow("five syllables fill 10 bytes")
            << QStringLiteral("가나다라마바") << toCp949(QStringLiteral("가나다라마"));
        // "A" plus four syllables is 9 bytes. The fifth syllable would need bytes 10 and 11, so it
        // is dropped and one space pads the field to 10.
        QTest::newRow("syllable across the end left out")
            << QStringLiteral("A가나다라마") << toCp949(QStringLiteral("A가나다라")) + ' ';
        // Three ASCII bytes plus one two-byte syllable make 5 bytes, followed by five spaces.
        QTest::newRow("mixed, fits")
            << QStringLiteral("PC1번") << toCp949(QStringLiteral("PC1번")) + QByteArray(5, ' ');
    }
    void terminalIdentifierWidth()
    {
        QFETCH(QString, tid);
        QFETCH(QByteArray, expected);
        cat::Request r;
        r.terminalId = tid;
        r.amount = 1000;
        const QByteArray m = cat::buildRequest(r, exampleMoment());
        QCOMPARE(m.size(), cat::kRequestLength);
        QCOMPARE(at(m, 15, 10), expected);
        // Bytes 25 to 28 stay blank, so the terminal field never spills past its 10 bytes.
        QCOMPARE(at(m, 25, 4), QByteArray(4, ' '));
        // The field reads back as whole characters: no half syllable, no replacement mark.
        QVERIFY(tid.startsWith(fromCp949(at(m, 15, 10)).trimmed()));
    }

    void hangulCutInEveryTextField_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("len");
        QTest::newRow("card data, 37 bytes") << int(cat::CreditCard) << 155 << 37;
        QTest::newRow("identification, 37 bytes") << int(cat::CashReceipt) << 155 << 37;
        QTest::newRow("terminal, 10 bytes") << int(cat::CreditCard) << 15 << 10;
    }
    void hangulCutInEveryTextField()
    {
        QFETCH(int, kind);
        QFETCH(int, pos);
        QFETCH(int, len);
        // Single bytes first, as many as make the field end in the middle of a syllable.
        const int singles = len % 2 == 0 ? 1 : 2;
        // U+AC00 takes two bytes in CP949, and 40 of them overflow every field tested here.
        const QString value = QStringLiteral("12").left(singles) + QString(40, QChar(0xAC00));
        cat::Request r;
        r.kind = kind;
        // The same value goes into the terminal id and the card data, so one row can check
        // whichever field pos names. kind decides whether 155 is handled as card data or
        // identification.
        r.terminalId = value;
        r.cardData = value;
        r.amount = 1000;
        const QByteArray m = cat::buildRequest(r, exampleMoment());
        QCOMPARE(m.size(), cat::kRequestLength);
        const QByteArray f = at(m, pos, len);
        QCOMPARE(f.size(), len);
        QCOMPARE(f.back(), ' '); // the last byte would have been half a syllable
        // Characters kept are singles + (len - singles) / 2: 1 + 9/2 = 5, or 2 + 35/2 = 19.
        QCOMPARE(fromCp949(f).trimmed(), value.left(singles + (len - singles) / 2));
        // The fields after it stand where they belong.
        QCOMPARE(at(m, 192, 1), QByteArray(1, cat::FS));
        QCOMPARE(at(m, 25, 4), QByteArray(4, ' '));
    }

    void fitCp949_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("kept");
        QTest::newRow("fits") << QStringLiteral("가나") << 4 << QStringLiteral("가나");
        // A limit of 3 keeps one two-byte syllable; the second would need bytes 3 and 4.
        QTest::newRow("odd limit") << QStringLiteral("가나") << 3 << QStringLiteral("가");
        // A single byte cannot hold any syllable, so nothing is kept.
        QTest::newRow("one byte") << QStringLiteral("가") << 1 << QString();
        QTest::newRow("ascii then hangul") << QStringLiteral("AB가") << 3 << QStringLiteral("AB");
        QTest::newRow("zero") << QStringLiteral("A") << 0 << QString();
    }
    void fitCp949()
    {
        QFETCH(QString, value);
        QFETCH(int, max);
        QFETCH(QString, kept);
        // The result holds at most max bytes of whole characters. No padding is added: "odd limit"
        // must decode to exactly one syllable, with no trailing space.
        const QByteArray bytes = cat::fitCp949(value, max);
        QVERIFY(bytes.size() <= max);
        QCOMPARE(fromCp949(bytes), kept);
    }

    void instalmentMonths_data()
    {
        QTest::addColumn<int>("months");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("lump sum") << 0 << QByteArray("00");
        // One month is sent as a lump sum, "00", the same as zero.
        QTest::newRow("one month is a lump sum") << 1 << QByteArray("00");
        QTest::newRow("two months") << 2 << QByteArray("02");
        QTest::newRow("twelve months") << 12 << QByteArray("12");
    }
    void instalmentMonths()
    {
        QFETCH(int, months);
        QFETCH(QByteArray, expected);
        QTemporaryDir folder;
        TPOSCard card(folder.path(), 2, QStringLiteral("ABC"));
        card.RequestCard(true, QString(), false, 60000, CardVat(60000), 0, months, {}, {});
        QCOMPARE(at(card.BuildCatRequest(), 193, 2), expected);
    }

    void keyInFlag_data()
    {
        QTest::addColumn<bool>("cash");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("keyIn");
        QTest::addColumn<QByteArray>("pos41");
        // For cash in these rows, key-in follows the number's length: 13 and 11 digits count as
        // keyed in, 16 digits do not. Position 41 stays blank for cash either way.
        QTest::newRow("cash, 13 digits") << true << "8001011234567" << true << QByteArray(" ");
        QTest::newRow("cash, 16 digits") << true << "9410123456781234" << false
                                         << QByteArray(" ");
        QTest::newRow("cash, 11 digits") << true << "01012345678" << true << QByteArray(" ");
        // For a card, the keyIn argument is passed through, and only a typed card puts 'K' at 41.
        QTest::newRow("card, typed") << false << "9410123456781234=2912" << true
                                     << QByteArray("K");
        QTest::newRow("card, read") << false << "" << false << QByteArray(" ");
    }
    void keyInFlag()
    {
        QFETCH(bool, cash);
        QFETCH(QString, number);
        QFETCH(bool, keyIn);
        QFETCH(QByteArray, pos41);
        QTemporaryDir folder;
        TPOSCard card(folder.path(), 2, QStringLiteral("ABC"));
        if (cash)
            card.RequestCash(true, number, 10000, 909, true, {}, {});
        else
            card.RequestCard(true, number, keyIn, 10000, 909, 0, 0, {}, {});
        QCOMPARE(card.keyIn(), keyIn);
        // The stored card number drops everything from '=' on, the track part.
        QCOMPARE(card.cardNo(), number.section(QLatin1Char('='), 0, 0));
        QCOMPARE(at(card.BuildCatRequest(), 41, 1), pos41);
    }

    void signatureFlag_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QByteArray>("flag");
        // The boundary is inclusive: 50000 still gets 'X' at 454, and only 50001 gets 'F'.
        QTest::newRow("50,000") << qint64(50000) << QByteArray("X");
        QTest::newRow("50,001") << qint64(50001) << QByteArray("F");
    }
    void signatureFlag()
    {
        QFETCH(qint64, amount);
        QFETCH(QByteArray, flag);
        cat::Request r;
        r.terminalId = QStringLiteral("ABC");
        r.amount = amount;
        QCOMPARE(at(cat::buildRequest(r, exampleMoment()), 454, 1), flag);
    }

    void replyBoundaries_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("callResult");
        QTest::addColumn<bool>("approved");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        // A refusal's message is both reply message fields, trimmed and joined by '\r'.
        const QString refusal = QStringLiteral("정상승인\r감사합니다");
        // The fixed message reported when no reply text can be read.
        const QString bare = QStringLiteral("기타 오류(사용자 취소 또는 KSNET 거절 등)");
        // An approval reports an empty code and only the first message field.
        QTest::newRow("368 bytes with O") << reply(368, 'O') << 368 << true << ""
                                          << "정상승인";
        // 367 bytes with 'O' is still a refusal, because approval needs at least 368 bytes. The
        // code 0000 is then reported as it stands.
        QTest::newRow("367 bytes with O is a refusal")
            << reply(367, 'O', "0000") << 367 << false << "0000" << refusal;
        QTest::newRow("400 bytes with X") << reply(400, 'X', "8035") << 400 << false << "8035"
                                          << refusal;
        // 96 bytes is the shortest reply whose code and messages are read. At 95 the same fields
        // are present (the second message ends at 94), yet eCAN and the fixed message are
        // reported.
        QTest::newRow("96 bytes") << reply(96, 'X', "1234") << 96 << false << "1234" << refusal;
        QTest::newRow("95 bytes") << reply(95, 'X', "1234") << 95 << false << "eCAN" << bare;
        QTest::newRow("empty reply") << QByteArray() << 1 << false << "eCAN" << bare;
        // Call results 0 and -2 take precedence over the text. The code is the number as text and
        // the message is terminalUnreachableMessage, even with a full approved reply at -2.
        QTest::newRow("module result 0") << QByteArray() << 0 << false << "0"
                                         << cat::terminalUnreachableMessage();
        QTest::newRow("module result -2") << reply(400, 'O') << -2 << false << "-2"
                                          << cat::terminalUnreachableMessage();
    }
    void replyBoundaries()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, callResult);
        QFETCH(bool, approved);
        QFETCH(QString, code);
        QFETCH(QString, message);
        const cat::Reply r = cat::readReply(text, callResult);
        QCOMPARE(r.approved, approved);
        QCOMPARE(r.resultCode, code);
        QCOMPARE(r.resultMsg, message);
        // A reply that is not approved never yields an approval number.
        if (!approved)
            QVERIFY(r.agreeNo.isEmpty());
    }

    void replyFrames_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("frame");
        // A frame is four ASCII digits giving the byte count after them (total - 4), then STX at
        // offset 4, with ETX and CR as the last two bytes. For 400 bytes the prefix is "0396".
        auto framed = [](int total) {
            QByteArray r = reply(total, 'O');
            r.replace(0, 4, QByteArray::number(total - 4).rightJustified(4, '0'));
            r[4] = cat::STX;
            r[total - 2] = cat::ETX;
            r[total - 1] = cat::CR;
            return r;
        };
        const QByteArray whole = framed(400);
        QTest::newRow("whole reply") << whole << int(cat::ReplyFrame::Complete);
        // A 40-byte frame is complete too: completeness comes from the frame, not from the reply
        // layout's length.
        QTest::newRow("short framed reply") << framed(40) << int(cat::ReplyFrame::Complete);
        // Prefixes of a valid frame, empty included, are CutShort. Even 368 bytes with 'O' at 41
        // count as cut short here, though readReply alone would approve that length.
        QTest::newRow("cut after 399 bytes") << whole.left(399) << int(cat::ReplyFrame::CutShort);
        QTest::newRow("cut after 368 bytes, O at 41")
            << whole.left(368) << int(cat::ReplyFrame::CutShort);
        // Two bytes cannot hold the length, so this is Garbled, unlike the empty input.
        QTest::newRow("cut in the length") << whole.left(2) << int(cat::ReplyFrame::Garbled);
        QTest::newRow("nothing") << QByteArray() << int(cat::ReplyFrame::CutShort);
        // reply() leaves spaces in the first four bytes, so there is no length to read.
        QTest::newRow("no length in front") << reply(400, 'O') << int(cat::ReplyFrame::Garbled);
        QTest::newRow("longer than its length") << whole + "xx" << int(cat::ReplyFrame::Garbled);
        QTest::newRow("no STX") << QByteArray(whole).replace(4, 1, " ")
                                << int(cat::ReplyFrame::Garbled);
        QTest::newRow("no ETX") << QByteArray(whole).replace(398, 1, " ")
                                << int(cat::ReplyFrame::Garbled);
    }
    void replyFrames()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, frame);
        QCOMPARE(int(cat::replyFrame(text)), frame);
    }

    void maskedReplyCutShort_data()
    {
        QTest::addColumn<int>("cut");
        QTest::newRow("inside the card number") << 350;
        QTest::newRow("after the card number") << 380;
        QTest::newRow("whole") << 400;
    }
    void maskedReplyCutShort()
    {
        QFETCH(int, cut);
        QByteArray rep = reply(400, 'O');
        // The same framing built by hand: the length 0396, then STX.
        rep.replace(0, 5, QByteArray("0396\x02"));
        rep[398] = cat::ETX;
        rep[399] = cat::CR;
        // Offset 336 is position 337 in reply(), where the unmasked 16-digit number goes.
        rep.replace(336, 30, QByteArray("9410123456781234").leftJustified(30, ' '));
        // The output keeps the input's length whatever the cut. A cut at 350 ends inside the 337
        // to 366 field, after 14 digits of the number.
        const QByteArray masked = cat::maskReply(rep.left(cut));
        QCOMPARE(masked.size(), cut);
        // Not even the part of the number that arrived.
        QVERIFY(!masked.contains("94101234567"));
        QVERIFY(!masked.contains("3456781"));
    }

    void replyWithHangulNames()
    {
        // A whole approved reply. Fields come back trimmed, and names are decoded from CP949.
        const cat::Reply r = cat::readReply(reply(400, 'O'), 400);
        QVERIFY(r.approved);
        // The six-digit date at 50 is read back as eight digits, and the time at 56 as it stands.
        QCOMPARE(r.agreeDate, QStringLiteral("20260303"));
        QCOMPARE(r.agreeTime, QStringLiteral("140510"));
        QCOMPARE(r.agreeNo, QStringLiteral("30001234"));
        QCOMPARE(r.transactionUid, QStringLiteral("26030314051030001234"));
        QCOMPARE(r.joinNo, QStringLiteral("00912345678"));
        QCOMPARE(r.issueCode, QStringLiteral("01"));
        QCOMPARE(r.issueName, QStringLiteral("KB국민카드"));
        QCOMPARE(r.companyCode, QStringLiteral("04"));
        QCOMPARE(r.companyName, QStringLiteral("신한카드"));
        QCOMPARE(r.cardNo, QStringLiteral("943012******1234"));
        QCOMPARE(r.resultMsg, QStringLiteral("정상승인"));
    }

    void nameFillingWholeField()
    {
        // Eight Hangul syllables fill the 16-byte issuer name; the acquirer code follows.
        QByteArray r = reply(400, 'O');
        const QByteArray name = toCp949(QStringLiteral("가나다라마바사아"));
        QCOMPARE(name.size(), 16);
        // Offset 143 is position 144 in reply(), the issuer name, which the eight syllables fill
        // with no trailing space.
        r.replace(143, 16, name);
        const cat::Reply parsed = cat::readReply(r, 400);
        QCOMPARE(parsed.issueName, QStringLiteral("가나다라마바사아"));
        // A full-width name must not swallow the acquirer code at 160 or shift it.
        QCOMPARE(parsed.companyCode, QStringLiteral("04"));
    }

    void vat_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<qint64>("vat");
        // CardVat is the amount divided by 11 with the fraction dropped: 12000 / 11 = 1090.9 gives
        // 1090, and 50001 / 11 = 4545.5 gives 4545.
        QTest::newRow("12,000") << qint64(12000) << qint64(1090);
        QTest::newRow("11,000") << qint64(11000) << qint64(1000);
        QTest::newRow("1,100") << qint64(1100) << qint64(100);
        QTest::newRow("50,001") << qint64(50001) << qint64(4545);
        QTest::newRow("zero") << qint64(0) << qint64(0);
    }
    void vat()
    {
        QFETCH(qint64, amount);
        QFETCH(qint64, vat);
        QCOMPARE(CardVat(amount), vat);
    }

    void masking_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("masked");
        // Sixteen digits keep the first six and the last four. A track part after '=' is masked
        // whole.
        QTest::newRow("card") << "9410123456781234" << "941012******1234";
        QTest::newRow("card with track") << "9410123456781234=2912101" << "941012******1234=****";
        // Other lengths keep only the last four digits. Separators stay in place, and four digits
        // or fewer are masked entirely.
        QTest::newRow("registration number") << "8001011234567" << "*********4567";
        QTest::newRow("phone") << "010-1234-5678" << "***-****-5678";
        QTest::newRow("business number") << "1234567890" << "******7890";
        QTest::newRow("short") << "1234" << "****";
        // An input already holding mask characters comes back unchanged.
        QTest::newRow("masked by the network") << "943012******1234" << "943012******1234";
        QTest::newRow("empty") << "" << "";
    }
    void masking()
    {
        QFETCH(QString, number);
        QFETCH(QString, masked);
        QCOMPARE(cat::maskNumber(number), masked);
    }

    void maskedRequestAndReply()
    {
        cat::Request r;
        r.kind = cat::CashReceipt;
        r.terminalId = QStringLiteral("ABC");
        r.cardData = QStringLiteral("8001011234567");
        r.amount = 11000;
        // maskRequest keeps the request's length and replaces the 13-digit identification at 155
        // with its masked form.
        const QByteArray m = cat::maskRequest(cat::buildRequest(r, exampleMoment()));
        QCOMPARE(m.size(), cat::kRequestLength);
        QVERIFY(!m.contains("8001011234567"));
        QCOMPARE(at(m, 155, 13), QByteArray("*********4567"));
        QByteArray rep = reply(400, 'O');
        rep.replace(336, 30, QByteArray("9410123456781234").leftJustified(30, ' '));
        const QByteArray masked = cat::maskReply(rep);
        QVERIFY(!masked.contains("9410123456781234"));
        QCOMPARE(masked.size(), rep.size());
    }

    void amPmTime_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("text");
        // A 12-hour clock with a morning or afternoon marker: 00:05 shows as 12 with the morning
        // marker, noon as 12 with the afternoon marker, and 14:05 as 02.
        QTest::newRow("after midnight") << QTime(0, 5, 1, 20) << "2026-03-03 오전 12:05:01.020";
        QTest::newRow("morning") << QTime(9, 30, 0) << "2026-03-03 오전 09:30:00.000";
        QTest::newRow("noon") << QTime(12, 0, 0) << "2026-03-03 오후 12:00:00.000";
        QTest::newRow("afternoon") << QTime(14, 5, 9, 371) << "2026-03-03 오후 02:05:09.371";
    }
    void amPmTime()
    {
        QFETCH(QTime, time);
        QFETCH(QString, text);
        const QDateTime moment(QDate(2026, 3, 3), time);
        QCOMPARE(AmPmTime(moment, true), text);
        // Without the flag, the last 7 characters are dropped, so "02:05:09.371" becomes "02:05".
        QCOMPARE(AmPmTime(moment, false), text.left(text.size() - 7));
    }
};

QTEST_MAIN(TestCatMessage)
#include "tst_catmessage.moc"
