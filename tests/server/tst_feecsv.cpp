/*
 * Tests the CSV fee loader and the demo fee table. The slots check line splitting, text decoding,
 * rejection of bad files, replacement of rules, code page 949 input and repeated demo seeding.
 * Every slot except demoSeedIsRepeatable shares m_db, which is opened once in initTestCase, so
 * rows loaded by earlier slots stay for later ones. A rejected file must write nothing and must
 * report its first bad line by 1-based number.
 */
#include "core/Cp949.h"
#include "server/FeeCsv.h"
#include "server/FeeEngine.h"
#include "server/FeeTax.h"
#include "core/Utils.h"
#include "tst_feefixture.h"

#include <QtTest>

// Loading fee rules, holidays, charge kinds and tax rules from CSV, and the demo fee table.

using namespace feetest;

class TestFeeCsv : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_db.close(); }

    void splitLine_data();
    void splitLine();
    void decodeText();
    void badLinesWriteNothing_data();
    void badLinesWriteNothing();
    void loadReplacesRules();
    void codePage949File();
    void demoSeedIsRepeatable();

private:
    qint64 count(const QString &table);
    // Opened with the fee schema in initTestCase and closed in cleanupTestCase;
    // demoSeedIsRepeatable uses its own connection instead.
    db::Database m_db{QStringLiteral("feecsv")};
};

void TestFeeCsv::initTestCase()
{
    QString error;
    QVERIFY2(openFeeDb(m_db, &error), qPrintable(error));
}

qint64 TestFeeCsv::count(const QString &table)
{
    // scalar returns text, so the count is converted to qint64 for comparison.
    return TextToInt64(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table));
}

void TestFeeCsv::splitLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("plain") << "a,b,c" << QStringList{"a", "b", "c"};
    // Unquoted fields are trimmed, while a quoted field keeps its spaces, as the "quoted blanks
    // kept" row shows.
    QTest::newRow("blanks trimmed") << " a , b " << QStringList{"a", "b"};
    QTest::newRow("comma in quotes") << "\"190,000\",x" << QStringList{"190,000", "x"};
    QTest::newRow("doubled quotes") << "\"say \"\"hi\"\"\",2" << QStringList{"say \"hi\"", "2"};
    // A trailing comma still yields an empty last field, so "a,," gives three fields.
    QTest::newRow("empty fields") << "a,," << QStringList{"a", "", ""};
    QTest::newRow("quoted blanks kept") << "\"  x  \"" << QStringList{"  x  "};
    QTest::newRow("Korean") << "HOLIDAY,20250101,신정" << QStringList{"HOLIDAY", "20250101", "신정"};
}

void TestFeeCsv::splitLine()
{
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    QCOMPARE(server::splitCsvLine(line), fields);
}

void TestFeeCsv::decodeText()
{
    const QString text = QStringLiteral("HOLIDAY,20250101,신정");
    // The same text must come back from plain UTF-8, UTF-8 after a byte order mark, and code page
    // 949 bytes, with no encoding passed in.
    QCOMPARE(server::decodeCsvText(text.toUtf8()), text);
    QCOMPARE(server::decodeCsvText(QByteArray("\xEF\xBB\xBF") + text.toUtf8()), text);
    QCOMPARE(server::decodeCsvText(toCp949(text)), text);
}

void TestFeeCsv::badLinesWriteNothing_data()
{
    QTest::addColumn<QString>("csv");
    QTest::addColumn<int>("line");
    QTest::newRow("unknown kind") << "FEE,99,*,,,,,1000\nFOO,1" << 2;
    QTest::newRow("day kind") << "FEE,99,X,,,,,1000" << 1;
    QTest::newRow("band backwards") << "FEE,99,1,,,0800,0700,1000" << 1;
    QTest::newRow("hour") << "FEE,99,1,,,2500,,1000" << 1;
    QTest::newRow("fee not a number") << "FEE,99,1,,,,,abc" << 1;
    QTest::newRow("negative fee") << "FEE,99,1,,,,,-1000" << 1;
    QTest::newRow("guest type") << "# rules\n\nFEE,99,1,,,,,1000,,,999" << 3;
    QTest::newRow("charge kind") << "FEE,ZZ,1,,,,,1000" << 1;
    QTest::newRow("round kind") << "FEE,99,1,A9,,,,1000" << 1;
    QTest::newRow("course") << "FEE,99,1,,XX,,,1000" << 1;
    // CRLF endings split lines like LF; the second rule repeats the first one's conditions and is
    // the line reported.
    QTest::newRow("same conditions twice") << "FEE,99,1,,,,,1000\r\nFEE,99,1,,,,,2000" << 2;
    QTest::newRow("period backwards") << "FEE,99,1,,,,,1000,,,,,,20251231,20250101" << 1;
    QTest::newRow("holiday date") << "HOLIDAY,20250230,없는날" << 1;
    QTest::newRow("holiday day kind") << "HOLIDAY,20250301,삼일절,9" << 1;
    QTest::newRow("Y or N") << "CHARGE,99,X,N,N" << 1;
    QTest::newRow("tax rate") << "TAX,21,%,12000,30%,300,3000,100" << 1;
    // Three good lines come before the bad one, and none of them may be kept.
    QTest::newRow("bad line after good ones")
        << "HOLIDAY,20250101,새해\nCHARGE,95,N,N,N\nFEE,99,1,,,,,1000\nFEE,99,2,,,,,x" << 4;
}

void TestFeeCsv::badLinesWriteNothing()
{
    QFETCH(QString, csv);
    QFETCH(int, line);
    // Rule count and the 20250101 holiday name are captured before loading, since earlier rows and
    // slots may have changed them.
    const qint64 rules = count("HK010MS");
    const QString newYear = m_db.scalar(
        QStringLiteral("SELECT HOLIDAY_NAME FROM HK020MS WHERE HOLIDAY_DATE = '20250101'"));
    try {
        server::loadFeeCsv(m_db, csv.toUtf8());
        QFAIL("the file was accepted");
    } catch (const db::DbError &e) {
        // The message must begin with the line-number prefix built from the expected line.
        QVERIFY2(e.text().startsWith(QStringLiteral("%1번째 줄:").arg(line)), qPrintable(e.text()));
    }
    // A failed load must leave no transaction open and neither table changed.
    QVERIFY(!m_db.inTransaction());
    QCOMPARE(count("HK010MS"), rules);
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT HOLIDAY_NAME FROM HK020MS "
                                        "WHERE HOLIDAY_DATE = '20250101'")),
             newYear);
}

void TestFeeCsv::loadReplacesRules()
{
    // The # comment and the KIND header row load without being counted; quoted fields carry commas
    // into the fee and the remarks.
    const QString csv = QStringLiteral(
        "# 시험 요금표\n"
        "KIND,요금구분,요일,라운드,코스,시작,종료,입장료\n"
        "CHARGE,42,N,N,N,디너\n"
        "TAX,21,42,0,0,0,0,100,디너 면세\n"
        "HOLIDAY,20250611,창립기념일,3\n"
        "HOLIDAY,20250606,현충일(정정),\n"
        "FEE,99,*,,,,,\"100,000\",,,100,02,01,,,\n"
        "FEE,42,1,A1,OC,06:00,07:00,50000,,10,100,04,05,20250101,20251231,\"디너, 9홀\"\n");
    // The third argument is stored as U_EMP_NO on the written rules, checked below.
    const server::FeeCsvResult r = server::loadFeeCsv(m_db, csv.toUtf8(), QStringLiteral("1002"));
    QCOMPARE(r.feeRules, 2);
    QCOMPARE(r.holidays, 2);
    QCOMPARE(r.chargeKinds, 1);
    QCOMPARE(r.taxRules, 1);
    // Only the two FEE lines of this file remain, so loading replaces the whole rule table.
    QCOMPARE(count("HK010MS"), qint64(2));

    QString name;
    // The HOLIDAY line with a fourth field sets the day kind returned here, and its name is filled
    // in.
    QCOMPARE(server::dayKindOf(m_db, kWeekday, &name), QStringLiteral("3"));
    QCOMPARE(name, QStringLiteral("창립기념일"));
    // A HOLIDAY line with an empty fourth field still loads; only its name is checked.
    server::dayKindOf(m_db, kHoliday, &name);
    QCOMPARE(name, QStringLiteral("현충일(정정)"));

    server::FeeResult f = server::determineFee(
        m_db, {kWeekday, "", "", "", "A2", "IC", "0900"});
    QVERIFY2(f.ok(), qPrintable(f.message));
    // The "*" day rule of charge kind 99 matches here, and the quoted "100,000" becomes 100000.
    QCOMPARE(f.greenFee, qint64(100000));
    f = server::determineFee(m_db, {"20250612", "", "42", "", "A1", "OC", "0630"});
    QVERIFY2(f.ok(), qPrintable(f.message));
    // The rule lists 50000 but 45000 is expected, so the columns after the green fee affect the
    // result.
    QCOMPARE(f.greenFee, qint64(45000));
    QCOMPARE(f.businessGubun, QStringLiteral("04"));
    // Outside 20250101–20251231 the kind 42 rule no longer applies, and the kind 99 rule does not
    // match charge kind 42.
    f = server::determineFee(m_db, {"20260612", "", "42", "", "A1", "OC", "0630"});
    QCOMPARE(f.message, server::FeeMessages::noRule);   // outside the period

    QCOMPARE(m_db.scalar(QStringLiteral("SELECT REMARKS FROM HK010MS WHERE CHARGE_GUBUN = '42'")),
             QStringLiteral("디너, 9홀"));
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT U_EMP_NO FROM HK010MS WHERE CHARGE_GUBUN = '42'")),
             QStringLiteral("1002"));
    QCOMPARE(server::taxRuleFor(m_db, QStringLiteral("21"), QStringLiteral("42")).exciseAmt,
             qint64(0));

    // Holidays only: the rules stay.
    server::loadFeeCsv(m_db, QByteArrayLiteral("HOLIDAY,20250612,임시공휴일\n"));
    // A file holding only HOLIDAY lines leaves the rule table untouched.
    QCOMPARE(count("HK010MS"), qint64(2));
    QCOMPARE(server::dayKindOf(m_db, QStringLiteral("20250612")), QStringLiteral("3"));
}

void TestFeeCsv::codePage949File()
{
    const QString csv = QStringLiteral("HOLIDAY,20251225,기독탄신일\n");
    // Raw code page 949 bytes with no marker must decode to the same holiday name.
    server::loadFeeCsv(m_db, toCp949(csv));
    QString name;
    server::dayKindOf(m_db, QStringLiteral("20251225"), &name);
    QCOMPARE(name, QStringLiteral("기독탄신일"));
}

void TestFeeCsv::demoSeedIsRepeatable()
{
    db::Database fresh(QStringLiteral("feecsv_fresh"));
    QString error;
    QVERIFY2(TestDb::openWithSchema(fresh, &error), qPrintable(error));
    server::seedFeeDemo(fresh, QDate(2026, 3, 1));
    const QString rules = fresh.scalar(QStringLiteral("SELECT COUNT(*) FROM HK010MS"));
    const QString holidays = fresh.scalar(QStringLiteral("SELECT COUNT(*) FROM HK020MS"));
    // One rule is expected for each FEE line that follows a newline in the demo CSV.
    QCOMPARE(rules.toInt(), int(server::demoFeeCsv().count(QStringLiteral("\nFEE,"))));
    QVERIFY(holidays.toInt() >= 24 + 20);
    // Both 20260217 and 20270101 must come out as day kind 3 after seeding at 2026-03-01.
    QCOMPARE(server::dayKindOf(fresh, QStringLiteral("20260217")), QStringLiteral("3"));
    QCOMPARE(server::dayKindOf(fresh, QStringLiteral("20270101")), QStringLiteral("3"));
    // A club's own change survives a second seeding.
    fresh.exec(QStringLiteral("UPDATE HK010MS SET GREEN_FEE = 1 WHERE RULE_NO = 1"));
    fresh.exec(QStringLiteral("UPDATE HK020MS SET HOLIDAY_NAME = '우리 휴일' "
                              "WHERE HOLIDAY_DATE = '20260101'"));
    server::seedFeeDemo(fresh, QDate(2026, 3, 1));
    QCOMPARE(fresh.scalar(QStringLiteral("SELECT COUNT(*) FROM HK010MS")), rules);
    QCOMPARE(fresh.scalar(QStringLiteral("SELECT COUNT(*) FROM HK020MS")), holidays);
    QCOMPARE(fresh.scalar(QStringLiteral("SELECT GREEN_FEE FROM HK010MS WHERE RULE_NO = 1")),
             QStringLiteral("1"));
    QCOMPARE(fresh.scalar(QStringLiteral("SELECT HOLIDAY_NAME FROM HK020MS "
                                         "WHERE HOLIDAY_DATE = '20260101'")),
             QStringLiteral("우리 휴일"));
    fresh.close();
}

QTEST_GUILESS_MAIN(TestFeeCsv)
#include "tst_feecsv.moc"
