// Amounts as text: strict reading (separators, sign, limits), the digits-only and rounding
// readers, and the written forms with and without separators and in the screens' formats.

#include "core/Money.h"

#include <QtTest>

#include <limits>

namespace {

// kMax and kMin are the two ends of the qint64 range. kMin's magnitude, 9,223,372,036,854,775,808,
// is one more than kMax, so no positive qint64 can hold it. Rows that use kMin therefore check
// that a reader or writer never passes through the positive magnitude.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

} // namespace

// Each foo_data/foo pair is a QtTest data-driven test. The _data slot declares columns and adds
// named rows, then QtTest runs the matching slot once per row, and QFETCH pulls that row's values
// into locals of the same name.
class TestMoney : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void parseDigits_data();
    void parseDigits();
    void parseRounded_data();
    void parseRounded();
    void format_data();
    void format();
    void formatPattern_data();
    void formatPattern();
    void add_data();
    void add();
};

// These rows fix the strict reader's rules. A single optional + or - comes first. Blanks may
// appear only around the whole text. Commas may appear only as thousands separators, where the
// first group has one to three digits and every later group has exactly three. No decimal point is
// allowed, and the value must fit in qint64.
void TestMoney::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("value");

    QTest::newRow("zero") << "0" << true << qint64(0);
    QTest::newRow("plain") << "1234567" << true << qint64(1234567);
    QTest::newRow("grouped") << "1,234,567" << true << qint64(1234567);
    QTest::newRow("grouped short first group") << "12,345" << true << qint64(12345);
    QTest::newRow("three digits") << "999" << true << qint64(999);
    QTest::newRow("negative") << "-1,234" << true << qint64(-1234);
    QTest::newRow("plus") << "+1,234" << true << qint64(1234);
    QTest::newRow("minus zero") << "-0" << true << qint64(0);
    // Leading zeros are accepted only in ungrouped text: "007" reads as 7, while "0,123" further
    // down is rejected.
    QTest::newRow("leading zeros") << "007" << true << qint64(7);
    QTest::newRow("surrounding spaces") << "  -1,234  " << true << qint64(-1234);
    QTest::newRow("tab and newline") << "\t42\n" << true << qint64(42);
    QTest::newRow("max") << "9223372036854775807" << true << kMax;
    QTest::newRow("max grouped") << "9,223,372,036,854,775,807" << true << kMax;
    QTest::newRow("min") << "-9223372036854775808" << true << kMin;
    QTest::newRow("min grouped") << "-9,223,372,036,854,775,808" << true << kMin;
    // 9,007,199,254,740,993 is 2^53 + 1, the first integer a double cannot hold exactly, so this
    // row fails if the text is read through a double.
    QTest::newRow("beyond 2^53") << "9,007,199,254,740,993" << true
                                 << qint64(9007199254740993LL);

    // Failing rows carry value 0 only to fill the column; parse() never compares it when ok is
    // false.
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("blanks") << "   " << false << qint64(0);
    QTest::newRow("sign only") << "-" << false << qint64(0);
    QTest::newRow("two signs") << "--5" << false << qint64(0);
    QTest::newRow("blank after sign") << "- 5" << false << qint64(0);
    QTest::newRow("blank inside") << "1 234" << false << qint64(0);
    // Group rule examples: "12,34" and "1,2345" break the three-digit rule after a comma, and
    // "1234,567" gives the first group four digits.
    QTest::newRow("group of two") << "12,34" << false << qint64(0);
    QTest::newRow("group of four") << "1,2345" << false << qint64(0);
    QTest::newRow("first group of four") << "1234,567" << false << qint64(0);
    QTest::newRow("mixed groups") << "1,234567" << false << qint64(0);
    QTest::newRow("leading separator") << ",123" << false << qint64(0);
    QTest::newRow("trailing separator") << "123," << false << qint64(0);
    QTest::newRow("double separator") << "1,,234" << false << qint64(0);
    QTest::newRow("grouped leading zero") << "0,123" << false << qint64(0);
    QTest::newRow("decimals") << "1234.5" << false << qint64(0);
    // Even ".00" is refused here; decimals are accepted only by parseRounded.
    QTest::newRow("zero decimals") << "1,234.00" << false << qint64(0);
    QTest::newRow("trailing dot") << "12." << false << qint64(0);
    QTest::newRow("letters") << "12a" << false << qint64(0);
    QTest::newRow("currency") << "1,000원" << false << qint64(0);
    QTest::newRow("exponent") << "1e3" << false << qint64(0);
    // The full-width digits are Unicode digits but not ASCII ones, so the row requires that only
    // '0'..'9' count. fromUtf8 is used because the literal is not ASCII.
    QTest::newRow("full-width digits") << QString::fromUtf8("１２３") << false << qint64(0);
    QTest::newRow("sign at the end") << "123-" << false << qint64(0);
    // These are kMax + 1 and, two rows down, kMin - 1. Both must be rejected rather than wrapped
    // around to the other end of the range.
    QTest::newRow("over max") << "9223372036854775808" << false << qint64(0);
    QTest::newRow("over max grouped") << "9,223,372,036,854,775,808" << false << qint64(0);
    QTest::newRow("under min") << "-9223372036854775809" << false << qint64(0);
    QTest::newRow("far over") << "99999999999999999999999" << false << qint64(0);
}

// has_value is compared first, so a wrongly accepted or rejected text fails the test before
// *parsed is read. The value is dereferenced only on rows expected to succeed, because an empty
// optional holds nothing.
void TestMoney::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, value);
    const std::optional<qint64> parsed = money::parse(text);
    QCOMPARE(parsed.has_value(), ok);
    if (ok)
        QCOMPARE(*parsed, value);
}

// This is a narrower reader than parse: an optional sign and ASCII digits, with no separators, no
// blanks at either end and no point. It keeps the same qint64 limits at both ends.
void TestMoney::parseDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("value");

    QTest::newRow("digits") << "1234" << true << qint64(1234);
    QTest::newRow("minus") << "-1234" << true << qint64(-1234);
    QTest::newRow("plus") << "+1234" << true << qint64(1234);
    QTest::newRow("max") << "9223372036854775807" << true << kMax;
    QTest::newRow("min") << "-9223372036854775808" << true << kMin;

    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("sign only") << "+" << false << qint64(0);
    QTest::newRow("separators") << "1,234" << false << qint64(0);
    QTest::newRow("leading blank") << " 12" << false << qint64(0);
    QTest::newRow("trailing blank") << "12 " << false << qint64(0);
    QTest::newRow("decimals") << "12.0" << false << qint64(0);
    QTest::newRow("over max") << "9223372036854775808" << false << qint64(0);
    QTest::newRow("under min") << "-9223372036854775809" << false << qint64(0);
}

void TestMoney::parseDigits()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, value);
    const std::optional<qint64> parsed = money::parseDigits(text);
    QCOMPARE(parsed.has_value(), ok);
    if (ok)
        QCOMPARE(*parsed, value);
}

// parseRounded takes parse's grouped whole part plus a point with optional fraction digits, and
// rounds half away from zero. For example, 2.49 gives 2, 2.5 gives 3, -2.5 gives -3 and -0.4 gives
// 0. Either side of the point may be empty, but not both, since "." alone fails.
void TestMoney::parseRounded_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("value");

    QTest::newRow("whole") << "1,234" << true << qint64(1234);
    QTest::newRow("zero decimals") << "1,234.00" << true << qint64(1234);
    QTest::newRow("below half") << "2.49" << true << qint64(2);
    QTest::newRow("half up") << "2.5" << true << qint64(3);
    QTest::newRow("negative half away") << "-2.5" << true << qint64(-3);
    QTest::newRow("negative to zero") << "-0.4" << true << qint64(0);
    QTest::newRow("no whole part") << ".5" << true << qint64(1);
    QTest::newRow("no fraction digits") << "7." << true << qint64(7);
    // 9007199254740992.5 must round to 2^53 + 1. Through a double the value would snap to 2^53, so
    // rounding has to work on the digits themselves.
    QTest::newRow("beyond 2^53") << "9007199254740992.5" << true << qint64(9007199254740993LL);
    // These round exactly onto kMax and kMin: ...806.5 rounds up by one, and -...807.5 rounds away
    // from zero by one. The two failing rows at the end move each input one step further, so the
    // rounded result leaves the range.
    QTest::newRow("max") << "9223372036854775806.5" << true << kMax;
    QTest::newRow("min") << "-9223372036854775807.5" << true << kMin;

    QTest::newRow("dot only") << "." << false << qint64(0);
    QTest::newRow("two dots") << "1.2.3" << false << qint64(0);
    QTest::newRow("letters in fraction") << "1.5a" << false << qint64(0);
    // The whole part keeps parse's grouping rule even when a fraction follows.
    QTest::newRow("bad groups") << "12,34.5" << false << qint64(0);
    QTest::newRow("rounds over max") << "9223372036854775807.5" << false << qint64(0);
    QTest::newRow("rounds under min") << "-9223372036854775808.5" << false << qint64(0);
}

void TestMoney::parseRounded()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, value);
    const std::optional<qint64> parsed = money::parseRounded(text);
    QCOMPARE(parsed.has_value(), ok);
    if (ok)
        QCOMPARE(*parsed, value);
}

// Each amount has a grouped form, with commas every three digits counted from the right and the
// minus sign before the first digit, and a plain form with no separators.
void TestMoney::format_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("grouped");
    QTest::addColumn<QString>("plain");

    QTest::newRow("zero") << qint64(0) << "0" << "0";
    QTest::newRow("three digits") << qint64(999) << "999" << "999";
    QTest::newRow("four digits") << qint64(1000) << "1,000" << "1000";
    QTest::newRow("millions") << qint64(1234567) << "1,234,567" << "1234567";
    QTest::newRow("negative") << qint64(-1234567) << "-1,234,567" << "-1234567";
    QTest::newRow("negative small") << qint64(-5) << "-5" << "-5";
    QTest::newRow("beyond 2^53") << qint64(9007199254740993LL) << "9,007,199,254,740,993"
                                 << "9007199254740993";
    QTest::newRow("max") << kMax << "9,223,372,036,854,775,807" << "9223372036854775807";
    QTest::newRow("min") << kMin << "-9,223,372,036,854,775,808" << "-9223372036854775808";
}

// Besides comparing both written forms, the test reads each back with money::parse. So every row,
// including kMin and kMax, also checks that writing and then reading returns the same amount.
void TestMoney::format()
{
    QFETCH(qint64, amount);
    QFETCH(QString, grouped);
    QFETCH(QString, plain);
    QCOMPARE(money::format(amount), grouped);
    QCOMPARE(money::plain(amount), plain);
    // Both written forms read back to the same amount.
    QCOMPARE(money::parse(grouped), std::optional<qint64>(amount));
    QCOMPARE(money::parse(plain), std::optional<qint64>(amount));
}

// Rows show how patterns behave. A comma anywhere turns on thousands grouping, so "0," still gives
// 1,234,567. "0" or an empty pattern gives plain digits. Each character after the point adds one
// decimal place printed as zero; in "0.#" the '#' still prints, giving "-5.0".
void TestMoney::formatPattern_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");

    QTest::newRow("#,##0") << qint64(1234567) << "#,##0" << "1,234,567";
    QTest::newRow("0,") << qint64(-1234567) << "0," << "-1,234,567";
    QTest::newRow("0") << qint64(1234567) << "0" << "1234567";
    QTest::newRow("empty pattern") << qint64(-1234) << "" << "-1234";
    QTest::newRow("zero") << qint64(0) << "#,##0" << "0";
    QTest::newRow("two decimals") << qint64(1234) << "#,##0.00" << "1,234.00";
    QTest::newRow("one decimal plain") << qint64(-5) << "0.#" << "-5.0";
    // The value is above 2^53, so the pattern path must also format exactly rather than through a
    // double.
    QTest::newRow("large") << qint64(9007199254740993LL) << "#,##0" << "9,007,199,254,740,993";
}

void TestMoney::formatPattern()
{
    QFETCH(qint64, amount);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QCOMPARE(money::format(amount, pattern), text);
}

// money::add returns an empty optional when the exact sum leaves qint64. The rows land exactly on
// each end of the range and then step one past it.
void TestMoney::add_data()
{
    QTest::addColumn<qint64>("a");
    QTest::addColumn<qint64>("b");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("sum");

    QTest::newRow("small") << qint64(1500) << qint64(-500) << true << qint64(1000);
    QTest::newRow("beyond 2^53") << qint64(9007199254740992LL) << qint64(1) << true
                                 << qint64(9007199254740993LL);
    QTest::newRow("to max") << kMax - 1 << qint64(1) << true << kMax;
    QTest::newRow("to min") << kMin + 1 << qint64(-1) << true << kMin;
    QTest::newRow("over max") << kMax << qint64(1) << false << qint64(0);
    QTest::newRow("under min") << kMin << qint64(-1) << false << qint64(0);
}

// Same pattern as parse(): presence is checked first, and the sum is read only on rows that expect
// one.
void TestMoney::add()
{
    QFETCH(qint64, a);
    QFETCH(qint64, b);
    QFETCH(bool, ok);
    QFETCH(qint64, sum);
    const std::optional<qint64> result = money::add(a, b);
    QCOMPARE(result.has_value(), ok);
    if (ok)
        QCOMPARE(*result, sum);
}

// QTEST_GUILESS_MAIN builds a main() with a QCoreApplication that runs every private slot. The
// .moc include supplies the meta-object code for a Q_OBJECT class declared inside this .cpp.
QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
