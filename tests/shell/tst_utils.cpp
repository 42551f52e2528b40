/*
 * These tests check the shell's helpers. They cover date text written with and without dashes,
 * date validity and weekday names, digit filtering, reading text as a 64-bit integer, splitting
 * card track text, the clock behind today's date, CP949 byte length and conversion, password
 * scrambling and hashing, and host-name lookup. Every function here is called directly, with no
 * shared setup. The only state a test changes is the Clock, which todayFollowsTheClock fixes and
 * then resets.
 */
#include "core/Clock.h"
#include "core/Cp949.h"
#include "core/Password.h"
#include "core/Scramble.h"
#include "core/Utils.h"

#include <QtTest>

class TestUtils : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void formatYmd_data();
    void formatYmd();
    void unformatYmd_data();
    void unformatYmd();
    void dateChecks_data();
    void dateChecks();
    void weekdayName_data();
    void weekdayName();
    void digitsOnly_data();
    void digitsOnly();
    void textToInt64_data();
    void textToInt64();
    void tracks_data();
    void tracks();
    void todayFollowsTheClock();
    void cp949CountsBytes();
    void scrambleRoundTrip_data();
    void scrambleRoundTrip();
    void scrambleRejectsMalformed();
    void passwordHash();
    void localIpOfUnknownHost();
};

// FormatYmd inserts dashes only into an eight-digit text that is a real calendar date, and returns
// anything else unchanged. The leap rows cover every fourth year, a century year that is not a
// leap year and a 400th year that is one.
void TestUtils::formatYmd_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("no leap day 2003") << "20030229" << "20030229";
    QTest::newRow("leap day 2004") << "20040229" << "2004-02-29";
    QTest::newRow("already formatted") << "2004-02-29" << "2004-02-29";
    QTest::newRow("seven digits") << "2004022" << "2004022";
    QTest::newRow("month 13") << "20041301" << "20041301";
    QTest::newRow("century not leap") << "19000229" << "19000229";
    QTest::newRow("400 leap") << "20000229" << "2000-02-29";
    QTest::newRow("empty") << "" << "";
}

void TestUtils::formatYmd()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(FormatYmd(in), out);
}

// UnformatYmd drops the dashes only from a valid yyyy-MM-dd text with two-digit month and day;
// otherwise the input comes back unchanged.
void TestUtils::unformatYmd_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("valid") << "2003-05-06" << "20030506";
    QTest::newRow("one-digit month") << "2003-5-06" << "2003-5-06";
    QTest::newRow("invalid day") << "2003-02-30" << "2003-02-30";
    QTest::newRow("digits only") << "20030506" << "20030506";
}

void TestUtils::unformatYmd()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(UnformatYmd(in), out);
}

// The two checks differ. Dashed text passes IsDateText but not IsValidYmd, while blanks in the
// separator positions pass both. Year zero and month 13 fail both.
void TestUtils::dateChecks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isDateText");
    QTest::addColumn<bool>("isValidYmd");
    QTest::newRow("month 13 in ten chars") << "2003-13-01" << false << false;
    QTest::newRow("blanks inside") << "2003 05 06" << true << true;
    QTest::newRow("seven digits") << "2003056" << false << false;
    QTest::newRow("dashes") << "2003-05-06" << true << false;
    QTest::newRow("letters") << "2003ab06" << false << false;
    QTest::newRow("year zero") << "00000101" << false << false;
}

void TestUtils::dateChecks()
{
    QFETCH(QString, text);
    QFETCH(bool, isDateText);
    QFETCH(bool, isValidYmd);
    QCOMPARE(IsDateText(text), isDateText);
    QCOMPARE(IsValidYmd(text), isValidYmd);
}

// Only an eight-digit valid date gets a weekday name. Dashed or impossible dates give an empty
// string.
void TestUtils::weekdayName_data()
{
    QTest::addColumn<QString>("ymd");
    QTest::addColumn<QString>("name");
    QTest::newRow("tuesday") << "20030506" << "화요일";
    QTest::newRow("sunday") << "20261213" << "일요일";
    QTest::newRow("saturday") << "20261219" << "토요일";
    QTest::newRow("formatted is not 8") << "2003-05-06" << "";
    QTest::newRow("invalid") << "20030230" << "";
}

void TestUtils::weekdayName()
{
    QFETCH(QString, ymd);
    QFETCH(QString, name);
    QCOMPARE(WeekdayName(ymd), name);
}

// DigitsOnly keeps ASCII digits, and keeps a minus sign only in the first position; a later minus
// is dropped like any other character.
void TestUtils::digitsOnly_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("minus first") << "-1,234" << "-1234";
    QTest::newRow("minus inside") << "1-2" << "12";
    QTest::newRow("date") << "2003-05-06" << "20030506";
    QTest::newRow("hangul") << "12원" << "12";
}

void TestUtils::digitsOnly()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(DigitsOnly(in), out);
}

// TextToInt64 returns 0 on any failure, so failure and zero cannot be told apart. It accepts
// leading blanks but not trailing ones, and it does not accept commas.
void TestUtils::textToInt64_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<qint64>("out");
    QTest::newRow("blanks") << "   " << qint64(0);
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("trailing blank") << "12 " << qint64(0);
    QTest::newRow("leading blank") << " 12" << qint64(12);
    QTest::newRow("negative") << "-1234" << qint64(-1234);
    QTest::newRow("comma") << "1,234" << qint64(0);
    QTest::newRow("big") << "9223372036854775807" << qint64(9223372036854775807LL);
    QTest::newRow("overflow") << "9223372036854775808" << qint64(0);
}

void TestUtils::textToInt64()
{
    QFETCH(QString, in);
    QFETCH(qint64, out);
    QCOMPARE(TextToInt64(in), out);
    // Only rows with a nonzero result also check Int64ToText, against QString::number.
    if (out != 0)
        QCOMPARE(Int64ToText(out), QString::number(out));
}

// For a full track, the body drops the three leading and two trailing characters, and the number
// is everything before '='. With no '=', both equal the text. TrackCheck's result depends on its
// flag: four characters after '=' pass only with false, five pass with neither, and the
// thirteen-digit text passes only with true.
void TestUtils::tracks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("checkTrue");
    QTest::addColumn<bool>("checkFalse");
    QTest::newRow("full track") << "%B*9410123412341234=2512101+?" << "9410123412341234=2512101"
                                << "%B*9410123412341234" << false << false;
    QTest::newRow("typed id") << "8001011234567" << "8001011234567" << "8001011234567" << true
                              << false;
    QTest::newRow("four after =") << "1234=5678" << "1234=5678" << "1234" << false << true;
    QTest::newRow("five after =") << "1234=56789" << "1234=56789" << "1234" << false << false;
    QTest::newRow("short no =") << "1234" << "1234" << "1234" << true << true;
}

void TestUtils::tracks()
{
    QFETCH(QString, text);
    QFETCH(QString, body);
    QFETCH(QString, number);
    QFETCH(bool, checkTrue);
    QFETCH(bool, checkFalse);
    QCOMPARE(TrackBody(text), body);
    QCOMPARE(TrackNumber(text), number);
    QCOMPARE(TrackCheck(text, true), checkTrue);
    QCOMPARE(TrackCheck(text, false), checkFalse);
}

// TodayYmd reads the date from Clock rather than from the system. After reset, it again follows
// the system date.
void TestUtils::todayFollowsTheClock()
{
    Clock::setFixed(QDateTime(QDate(2003, 5, 6), QTime(23, 59)));
    QCOMPARE(TodayYmd(), QStringLiteral("20030506"));
    Clock::reset();
    QCOMPARE(TodayYmd(), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
}

// Each Hangul syllable takes two bytes in CP949 while ASCII takes one, so four syllables count 8.
void TestUtils::cp949CountsBytes()
{
    QCOMPARE(cp949Length(QStringLiteral("락카번호")), 8);
    QCOMPARE(toCp949(QStringLiteral("A가")), QByteArray("A\xB0\xA1"));
    QCOMPARE(fromCp949(QByteArray("\xB0\xA1" "B")), QStringLiteral("가B"));
}

// For every password here, up to 16 characters, the stored form is 64 characters long and
// descrambles back to the original. Flipping one key bit must change the result.
void TestUtils::scrambleRoundTrip_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("usual") << "golf2026";
    QTest::newRow("one char") << "x";
    QTest::newRow("sixteen") << "ABCDEFGHIJKLMNOP";
    QTest::newRow("blanks inside") << "a b";
}

void TestUtils::scrambleRoundTrip()
{
    QFETCH(QString, password);
    const ScrambleParams p = ScrambleParams::defaults();
    const QString stored = ScramblePass(password, p);
    QCOMPARE(stored.size(), 64);
    QCOMPARE(DescramblePass(stored, p), password);
    // Another key gives another password: the constants matter.
    ScrambleParams other = p;
    other.key ^= 0x0100;
    QVERIFY(DescramblePass(stored, other) != password);
}

// A stored text of the wrong length, or one made of the wrong characters, descrambles to an empty
// string. A password longer than 16 bytes cannot be scrambled and also gives an empty string.
void TestUtils::scrambleRejectsMalformed()
{
    const ScrambleParams p = ScrambleParams::defaults();
    QCOMPARE(DescramblePass(QStringLiteral("ABC"), p), QString());
    QCOMPARE(DescramblePass(QString(64, QLatin1Char('Z')), p), QString());
    QCOMPARE(ScramblePass(QStringLiteral("ABCDEFGHIJKLMNOPQ"), p), QString());  // 17 bytes
}

// The stored hash begins with the algorithm and iteration count. Hashing the same password twice
// gives different text, so a random salt is part of it.
void TestUtils::passwordHash()
{
    const QString h = hashPassword(QStringLiteral("1234"), 1000);
    QVERIFY(h.startsWith(QLatin1String("pbkdf2-sha256$1000$")));
    QVERIFY(verifyPassword(QStringLiteral("1234"), h));
    QVERIFY(!verifyPassword(QStringLiteral("12345"), h));
    QVERIFY(!verifyPassword(QStringLiteral("1234"), QStringLiteral("1234")));  // never plain text
    QVERIFY(hashPassword(QStringLiteral("1234"), 1000) != h);                  // salted
}

// A name under .invalid never resolves, so the lookup returns an empty string. localhost must give
// the IPv4 loopback address.
void TestUtils::localIpOfUnknownHost()
{
    QCOMPARE(FirstIpv4Of(QStringLiteral("no-such-host.invalid")), QString());
    QCOMPARE(FirstIpv4Of(QStringLiteral("localhost")), QStringLiteral("127.0.0.1"));
}

QTEST_GUILESS_MAIN(TestUtils)
#include "tst_utils.moc"
