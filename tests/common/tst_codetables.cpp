/*
 * Checks the shared code-table and reference look-up routines against a fresh test database,
 * seeded in initTestCase with one code group of five rows. Data-driven slots pair a _data function
 * that lists the cases with a body that fetches each case and compares the routine's result. After
 * every test function, cleanup asserts that MessageSeam recorded no message, so each look-up must
 * report trouble only through its return value. Slots that need extra rows for all their data rows
 * seed them once behind a static flag. failuresGiveEmptyResults is declared last, so QtTest runs
 * it after the others; it destroys the database and reopens it at the end.
 */
#include "CommonTestDb.h"

#include "framework/controls/CodeCombo.h"
#include "common/widgets/CodeFillers.h"
#include "common/CodeTables.h"
#include "framework/grid/RealGrid.h"
#include "server/Server.h"

#include <QtTest>

// Code tables and reference look-ups on a fresh database: what is listed, what is named,
// which members count as active, events with and without golf remarks, gift-certificate kinds.

namespace {

// A code group of the test: DETAIL, DETAIL_NAME, ITEM1, ITEM2, ITEM15.
struct TestCode
{
    // Code value stored in DETAIL; the expected lists below hold these values, never the blank
    // one.
    const char *detail;
    const char16_t *name;
    const char *item1;
    const char *item2;
    const char *item15;
};

// Rows are inserted with SORT_SEQ 1 to 5 in this order, and the expected lists follow it. Row
// three is the only one with ITEM1 = N, and row five sets only ITEM15, so each filter below picks
// out a different subset.
const TestCode kCodes[] = {
    {"01", u"하나", "Y", "N", ""},
    {"02", u"둘", "Y", "Y", ""},
    {"03", u"셋", "N", "N", ""},
    {"  ", u"빈코드", "Y", "N", ""},   // blank DETAIL: not a code
    {"04", u"넷", "", "", "Z"},
};

// Builds a fifteen-slot filter in which slots 0, 1 and 14 stand for ITEM1, ITEM2 and ITEM15. The
// other slots stay empty, and the tests treat an empty slot as no condition: items({}, "N")
// matches 01 and 03 on ITEM2 alone.
CodeItems items(const QString &item1, const QString &item2 = {}, const QString &item15 = {})
{
    CodeItems out(15);
    out[0] = item1;
    out[1] = item2;
    out[14] = item15;
    return out;
}

} // namespace

class TestCodeTables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void fillCodeCombo_data();
    void fillCodeCombo();
    void fillCodeComboTwiceListsTwice();
    void fillCodeColumn_data();
    void fillCodeColumn();
    void getCodeName_data();
    void getCodeName();

    void activeMembers_data();
    void activeMembers();
    void activeMembersFirstByNumber();
    void memberName_data();
    void memberName();

    void employees();
    void empPassword_data();
    void empPassword();

    void eventInfo_data();
    void eventInfo();
    void ticketKind_data();
    void ticketKind();

    void failuresGiveEmptyResults();

private:
    // One database for every slot of the class, so rows inserted by one slot stay for the later
    // ones. Each slot therefore uses member, employee and event numbers of its own.
    CommonTestDb m_db;
};

void TestCodeTables::initTestCase()
{
    COMMON_DB_INIT(m_db);
    // Incremented before use, so the first row gets SORT_SEQ 1.
    int seq = 0;
    for (const TestCode &c : kCodes) {
        // Every row goes under group T0001. Groups C0101, K0006 and B0003, used further down, are
        // never inserted here; the tests expect a fresh database to hold them already.
        m_db.insert(QStringLiteral("ZX010MS"),
                    {{"HEAD", "T0001"},
                     {"DETAIL", QString::fromLatin1(c.detail)},
                     {"DETAIL_NAME", QString::fromUtf16(c.name)},
                     {"ITEM1", QString::fromLatin1(c.item1)},
                     {"ITEM2", QString::fromLatin1(c.item2)},
                     {"ITEM15", QString::fromLatin1(c.item15)},
                     {"SORT_SEQ", QString::number(++seq)}});
    }
}

void TestCodeTables::cleanupTestCase()
{
    m_db.destroy();
}

void TestCodeTables::cleanup()
{
    // Shared read routines never show a message of their own.
    QCOMPARE(MessageSeam::shown().size(), 0);
    // Cleared so that a message from one test function is not counted against the next.
    MessageSeam::clear();
}

void TestCodeTables::fillCodeCombo_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<CodeItems>("filter");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("names");

    // The blank-DETAIL row is absent from the list. Every combo display name is expected to carry
    // one trailing space, while the pick names from FillCodeColumn below carry none.
    QTest::newRow("all codes, blank DETAIL left out")
        << "T0001" << CodeItems{} << QStringList{"01", "02", "03", "04"}
        << QStringList{"하나 ", "둘 ", "셋 ", "넷 "};
    QTest::newRow("ITEM1 = Y") << "T0001" << items("Y") << QStringList{"01", "02"}
                               << QStringList{"하나 ", "둘 "};
    QTest::newRow("ITEM1 = Y and ITEM2 = N combine")
        << "T0001" << items("Y", "N") << QStringList{"01"} << QStringList{"하나 "};
    QTest::newRow("ITEM2 = N alone") << "T0001" << items({}, "N") << QStringList{"01", "03"}
                                     << QStringList{"하나 ", "셋 "};
    QTest::newRow("ITEM15") << "T0001" << items({}, {}, "Z") << QStringList{"04"}
                            << QStringList{"넷 "};
    // A quoted value that would match every row if it were spliced into SQL text must match none,
    // so the filter value is compared literally.
    QTest::newRow("filter value is bound, never SQL")
        << "T0001" << items("Y' OR '1'='1") << QStringList{} << QStringList{};
    // An unknown group still returns true, with an empty list; only a failing read counts as
    // failure (see failuresGiveEmptyResults).
    QTest::newRow("unknown group") << "X9999" << CodeItems{} << QStringList{} << QStringList{};
    // C0101 comes from the fresh database itself, not from initTestCase.
    QTest::newRow("reference group C0101") << "C0101" << CodeItems{}
                                           << QStringList{"IC", "OC"}
                                           << QStringList{"IN ", "OUT "};
}

void TestCodeTables::fillCodeCombo()
{
    QFETCH(QString, head);
    QFETCH(CodeItems, filter);
    QFETCH(QStringList, values);
    QFETCH(QStringList, names);

    TCodeCombo combo;
    // The filter is the optional third argument; an empty CodeItems applies no condition.
    QVERIFY(FillCodeCombo(&combo, head, filter));
    QCOMPARE(combo.valueList(), values);
    QCOMPARE(combo.displayList(), names);
}

void TestCodeTables::fillCodeComboTwiceListsTwice()
{
    // A fresh combo, so the doubled list can only come from the two calls below.
    TCodeCombo combo;
    QVERIFY(FillCodeCombo(&combo, QStringLiteral("T0001"), items("Y")));
    QVERIFY(FillCodeCombo(&combo, QStringLiteral("T0001"), items("Y")));
    // The second fill appends rather than replaces, so a caller that refills a combo must empty it
    // first or it gets duplicates.
    QCOMPARE(combo.valueList(), (QStringList{"01", "02", "01", "02"}));
}

void TestCodeTables::fillCodeColumn_data()
{
    QTest::addColumn<CodeItems>("filter");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("names");

    // The column already holds one entry: the codes are appended to it.
    QTest::newRow("all") << CodeItems{} << QStringList{"", "01", "02", "03", "04"}
                         << QStringList{"(없음)", "하나", "둘", "셋", "넷"};
    // Both conditions hold only for 01, so the column keeps its existing entry plus 01.
    QTest::newRow("ITEM1 = Y and ITEM2 = N") << items("Y", "N") << QStringList{"", "01"}
                                             << QStringList{"(없음)", "하나"};
}

void TestCodeTables::fillCodeColumn()
{
    QFETCH(CodeItems, filter);
    QFETCH(QStringList, values);
    QFETCH(QStringList, names);

    // Column 1 starts with one pick, "(없음)" for the empty value. The fill must turn the column
    // into a pick list, keep that entry first and leave column 0 alone.
    TRealGrid grid;
    grid.addColumn(TRealColumn(QStringLiteral("NAME")));
    grid.addColumn(TRealColumn(QStringLiteral("CODE")).picks({"(없음)"}, {""}));
    QVERIFY(FillCodeColumn(&grid, 1, QStringLiteral("T0001"), filter));
    QCOMPARE(grid.column(1).kind, TRealColumn::PickList);
    QCOMPARE(grid.column(1).pickValues, values);
    QCOMPARE(grid.column(1).pickDisplay, names);
    QVERIFY(grid.column(0).pickValues.isEmpty());
    // This two-column grid has no column 5, so the fill returns false.
    QVERIFY(!FillCodeColumn(&grid, 5, QStringLiteral("T0001")));
}

void TestCodeTables::getCodeName_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("code");
    QTest::addColumn<CodeItems>("filter");
    QTest::addColumn<QString>("name");

    QTest::newRow("code") << "T0001" << "02" << CodeItems{} << "둘";
    // Surrounding blanks are trimmed before the lookup, so " 02 " finds 02.
    QTest::newRow("code with blanks") << "T0001" << " 02 " << CodeItems{} << "둘";
    // A DETAIL of blanks trims to nothing and is treated like the empty code below.
    QTest::newRow("blank DETAIL is never named") << "T0001" << "  " << CodeItems{} << "";
    QTest::newRow("empty code") << "T0001" << "" << CodeItems{} << "";
    QTest::newRow("filter matches") << "T0001" << "01" << items("Y", "N") << "하나";
    // The filter also applies to naming: 02 has ITEM2 = Y, so with ITEM2 = N it gets no name.
    QTest::newRow("filter does not match") << "T0001" << "02" << items("Y", "N") << "";
    QTest::newRow("unknown code") << "T0001" << "99" << CodeItems{} << "";
    // B0003 is not seeded here, so code 99 and its name come from the fresh database.
    QTest::newRow("other group") << "B0003" << "99" << CodeItems{} << "일반";
}

void TestCodeTables::getCodeName()
{
    QFETCH(QString, head);
    QFETCH(QString, code);
    QFETCH(CodeItems, filter);
    QFETCH(QString, name);
    QCOMPARE(GetCodeName(head, code, filter), name);
}

void TestCodeTables::activeMembers_data()
{
    QTest::addColumn<QString>("memberNo");
    QTest::addColumn<int>("useToDays");     // USE_DATE_TO relative to the server's date
    QTest::addColumn<QString>("cancelDate");
    QTest::addColumn<bool>("active");

    // A member counts as active only with no CANCEL_DATE, a USE_DATE_TO after the server's date,
    // and a number starting 00 or 10. Rows starting 20 or 41 stay inactive even while they are
    // still valid.
    QTest::newRow("member 00, valid tomorrow") << "0011110000" << 1 << "" << true;
    QTest::newRow("member 10, valid next year") << "1011110000" << 365 << "" << true;
    // Zero days puts USE_DATE_TO on the server's own date, which already counts as inactive.
    QTest::newRow("valid until today is not active") << "0011120000" << 0 << "" << false;
    QTest::newRow("expired") << "0011130000" << -1 << "" << false;
    QTest::newRow("cancelled") << "0011140000" << 30 << "20240101" << false;
    QTest::newRow("number 20 never active by name") << "2011150000" << 30 << "" << false;
    QTest::newRow("number 41 (group)") << "4111160000" << 30 << "" << false;
}

void TestCodeTables::activeMembers()
{
    QFETCH(QString, memberNo);
    QFETCH(int, useToDays);
    QFETCH(QString, cancelDate);
    QFETCH(bool, active);

    // The name is built from the member number, so members inserted by earlier rows never share
    // it.
    const QString name = QStringLiteral("회원") + memberNo;
    m_db.insert(QStringLiteral("BB010MS"), {{"MEMBER_NO", memberNo},
                                            {"MEMBER_NAME", name},
                                            {"USE_DATE_TO", m_db.serverDay(useToDays)},
                                            {"CANCEL_DATE", cancelDate}});
    QCOMPARE(CountActiveMembersWithName(name), active ? 1 : 0);
    // The number lookup agrees with the count: it is empty whenever the count is 0.
    QCOMPARE(GetActiveMemberNoByName(name), active ? memberNo : QString());
    QCOMPARE(CountActiveMembersWithName(name + QStringLiteral(" ")), 0);   // exact name only
}

void TestCodeTables::activeMembersFirstByNumber()
{
    const QString name = QStringLiteral("동명이인");
    const QString tomorrow = m_db.serverDay(1);
    // Four members share one name: three active ones and one with a 20 prefix. The count is 3, and
    // the lookup returns 0022220000, the lowest active number, even though it is inserted third.
    for (const char *no : {"1022220000", "2022220000", "0022220000", "0022229900"}) {
        m_db.insert(QStringLiteral("BB010MS"), {{"MEMBER_NO", QString::fromLatin1(no)},
                                                {"MEMBER_NAME", name},
                                                {"USE_DATE_TO", tomorrow}});
    }
    QCOMPARE(CountActiveMembersWithName(name), 3);
    QCOMPARE(GetActiveMemberNoByName(name), QStringLiteral("0022220000"));
    QCOMPARE(CountActiveMembersWithName(QStringLiteral("없는회원")), 0);
    // An unknown name gives 0 and an empty number, not a failure.
    QCOMPARE(GetActiveMemberNoByName(QStringLiteral("없는회원")), QString());
}

void TestCodeTables::memberName_data()
{
    QTest::addColumn<QString>("memberNo");
    QTest::addColumn<QString>("cancelDate");
    QTest::addColumn<bool>("named");

    QTest::newRow("member") << "0033330000" << "" << true;
    QTest::newRow("expired member is still named") << "2033330000" << "" << true;
    QTest::newRow("cancelled member") << "0033340000" << "20230101" << false;
}

void TestCodeTables::memberName()
{
    QFETCH(QString, memberNo);
    QFETCH(QString, cancelDate);
    QFETCH(bool, named);
    // Only the first four digits go into the name, so rows one and three both get the same name;
    // the lookup is by number, so the clash does not matter.
    const QString name = QStringLiteral("이름") + memberNo.left(4);
    // USE_DATE_TO lies 400 days back for every row, so naming ignores expiry and the 20 prefix and
    // drops only cancelled members.
    m_db.insert(QStringLiteral("BB010MS"), {{"MEMBER_NO", memberNo},
                                            {"MEMBER_NAME", name},
                                            {"USE_DATE_TO", m_db.serverDay(-400)},
                                            {"CANCEL_DATE", cancelDate}});
    QCOMPARE(GetMemberName(memberNo), named ? name : QString());
    // A number never inserted gives an empty name.
    QCOMPARE(GetMemberName(QStringLiteral("9999999999")), QString());
}

void TestCodeTables::employees()
{
    m_db.insert(QStringLiteral("ZA010MS"), {{"EMP_NO", "7001"}, {"EMP_NAME", "김직원"}});
    QCOMPARE(GetEmpName(QStringLiteral("7001")), QStringLiteral("김직원"));
    QCOMPARE(GetEmpName(QStringLiteral("7002")), QString());
    // An empty number gives an empty name rather than matching some row.
    QCOMPARE(GetEmpName(QString()), QString());
}

void TestCodeTables::empPassword_data()
{
    QTest::addColumn<QString>("empNo");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("right password") << "8001" << "Mgr#2024" << true;
    QTest::newRow("wrong password") << "8001" << "Mgr#2023" << false;
    // The check is case-sensitive.
    QTest::newRow("case counts") << "8001" << "mgr#2024" << false;
    QTest::newRow("empty password") << "8001" << "" << false;
    // 8002 has a password of its own, so 8001's password is refused for it.
    QTest::newRow("other employee's password") << "8002" << "Mgr#2024" << false;
    QTest::newRow("unknown employee") << "8999" << "Mgr#2024" << false;
    // An empty employee number is refused whatever the password.
    QTest::newRow("no employee") << "" << "Mgr#2024" << false;
}

void TestCodeTables::empPassword()
{
    // Seeded once because QtTest runs this body once per data row against the same database;
    // inserting on every row would add the same employees again.
    static bool seeded = false;
    if (!seeded) {
        seeded = true;
        m_db.insert(QStringLiteral("ZA010MS"), {{"EMP_NO", "8001"}, {"EMP_NAME", "박매니저"}});
        m_db.insert(QStringLiteral("ZA010MS"), {{"EMP_NO", "8002"}, {"EMP_NAME", "최매니저"}});
        // Passwords are written through the server routine, not inserted directly, so
        // CheckEmpPassword must verify against the stored form that routine produces.
        QVERIFY(server::setEmployeePassword(m_db.db(), QStringLiteral("8001"),
                                            QStringLiteral("Mgr#2024")));
        QVERIFY(server::setEmployeePassword(m_db.db(), QStringLiteral("8002"),
                                            QStringLiteral("other")));
        // The stored form is a salted hash, never the password.
        const QString stored = m_db.db().scalar(
            QStringLiteral("SELECT PASSWORD_CODE FROM ZA010MS WHERE EMP_NO = '8001'"));
        // Only checks that the plain text does not appear anywhere in the stored column.
        QVERIFY(!stored.contains(QStringLiteral("Mgr#2024")));
    }
    QFETCH(QString, empNo);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    QCOMPARE(CheckEmpPassword(empNo, password), accepted);
}

void TestCodeTables::eventInfo_data()
{
    QTest::addColumn<QString>("eventNo");
    QTest::addColumn<QStringList>("fields");

    // Fields are listed in the order eventInfo packs them: name, first and last date, member
    // number and name, contract salesperson number and name, facing salesperson number and name,
    // cancel date, confirm date and golf remarks.
    QTest::newRow("event with golf remarks")
        << "4120240001"
        << QStringList{"한빛전자 친선골프", "20240601", "20240602", "4100000100",
                       "(주)한빛전자", "S001", "박영업", "S002", "최지원", "", "20240520",
                       "IN 코스 6팀"};
    // S009 has no name, the event has a cancel date but no confirm date, and the absent FA010HH
    // row leaves the remarks empty.
    QTest::newRow("event without golf remarks")
        << "4120240002"
        << QStringList{"대성건설 초청", "20240603", "20240603", "4100000200", "(주)대성건설",
                       "S002", "최지원", "S009", "", "20240530", "", ""};
    // An unknown or empty event number gives twelve empty fields rather than an error.
    QTest::newRow("unknown event") << "4199999999" << QStringList(12, QString());
    QTest::newRow("no event number") << "" << QStringList(12, QString());
}

void TestCodeTables::eventInfo()
{
    // Seeded on the first data row only, for the same reason as in empPassword.
    static bool seeded = false;
    if (!seeded) {
        seeded = true;
        // BA040MS supplies the member names and AD010MS the salesperson names that LoadEventInfo
        // joins in by number.
        m_db.insert("BA040MS", {{"MEMBER_NO", "4100000100"}, {"MEMBER_NAME", "(주)한빛전자"}});
        m_db.insert("BA040MS", {{"MEMBER_NO", "4100000200"}, {"MEMBER_NAME", "(주)대성건설"}});
        m_db.insert("AD010MS", {{"SALES_EMP_NO", "S001"}, {"SALES_EMP_NAME", "박영업"}});
        m_db.insert("AD010MS", {{"SALES_EMP_NO", "S002"}, {"SALES_EMP_NAME", "최지원"}});
        m_db.insert("FA010MS", {{"EVENT_NO", "4120240001"}, {"EVENT_NAME", "한빛전자 친선골프"},
                                {"DATE_FROM", "20240601"}, {"DATE_TO", "20240602"},
                                {"MEMBER_NO", "4100000100"}, {"EMP_CONTRACT_NO", "S001"},
                                {"EMP_FACING_NO", "S002"}, {"CONFIRM_DATE", "20240520"}});
        // Only the first event gets a FA010HH row, which carries its golf remarks.
        m_db.insert("FA010HH", {{"EVENT_NO", "4120240001"}, {"GOLF_REMARKS", "IN 코스 6팀"}});
        // Facing salesperson unknown to AD010MS: the number without a name.
        m_db.insert("FA010MS", {{"EVENT_NO", "4120240002"}, {"EVENT_NAME", "대성건설 초청"},
                                {"DATE_FROM", "20240603"}, {"DATE_TO", "20240603"},
                                {"MEMBER_NO", "4100000200"}, {"EMP_CONTRACT_NO", "S002"},
                                {"EMP_FACING_NO", "S009"}, {"CANCEL_DATE", "20240530"}});
    }
    QFETCH(QString, eventNo);
    QFETCH(QStringList, fields);
    const TEventInfo e = LoadEventInfo(eventNo);
    // Packed in the same order as the data rows, so a mismatch shows which field differs.
    const QStringList got{e.EventName,     e.DateFrom,        e.DateTo,      e.MemberNo,
                          e.MemberName,    e.EmpContractNo,   e.EmpContractName,
                          e.EmpFacingNo,   e.EmpFacingName,   e.CancelDate,  e.ConfirmDate,
                          e.GolfRemarks};
    QCOMPARE(got, fields);
}

void TestCodeTables::ticketKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("number");
    QTest::addColumn<qint64>("amount");

    // Kinds 201 and 102 are expected in the fresh database: 201 carries a certificate number, 102
    // an amount but no number.
    QTest::newRow("other company's certificate") << "201" << "2010000000" << qint64(50000);
    QTest::newRow("own certificate without number") << "102" << "" << qint64(100000);
    // An unknown or empty kind gives an empty number and a zero amount.
    QTest::newRow("unknown kind") << "999" << "" << qint64(0);
    QTest::newRow("empty kind") << "" << "" << qint64(0);
}

void TestCodeTables::ticketKind()
{
    QFETCH(QString, kind);
    QFETCH(QString, number);
    QFETCH(qint64, amount);
    const TTiketInfo t = LoadTicketKind(kind);
    QCOMPARE(t.TiketNo, number);
    QCOMPARE(t.TiketAmt, amount);
}

void TestCodeTables::failuresGiveEmptyResults()
{
    {
        // No data module at all.
        m_db.destroy();
        // With the database destroyed, the fill must return false and the naming must return an
        // empty string, not throw.
        TCodeCombo combo;
        QVERIFY(!FillCodeCombo(&combo, QStringLiteral("C0101")));
        QCOMPARE(GetCodeName(QStringLiteral("C0101"), QStringLiteral("IC")), QString());
    }
    {
        // A database without the tables: every read fails.
        BrokenTestDb broken;
        QString error;
        // The broken database must itself be created, so the failures below come from the missing
        // tables and not from setup.
        QVERIFY2(broken.create(&error), qPrintable(error));
        TCodeCombo combo;
        // A pre-existing item shows that a failed fill leaves the combo as it was instead of
        // clearing it.
        combo.addItem(QStringLiteral("kept "), QStringLiteral("K"));
        QVERIFY(!FillCodeCombo(&combo, QStringLiteral("C0101")));
        QCOMPARE(combo.valueList(), QStringList{"K"});
        TRealGrid grid;
        grid.addColumn(TRealColumn(QStringLiteral("CODE")));
        // A read failure on a grid column is also reported as false.
        QVERIFY(!FillCodeColumn(&grid, 0, QStringLiteral("C0101")));
        QCOMPARE(GetCodeName(QStringLiteral("C0101"), QStringLiteral("IC")), QString());
        QCOMPARE(CountActiveMembersWithName(QStringLiteral("홍길동")), 0);
        QCOMPARE(GetActiveMemberNoByName(QStringLiteral("홍길동")), QString());
        QCOMPARE(GetMemberName(QStringLiteral("0011110000")), QString());
        QCOMPARE(GetEmpName(QStringLiteral("7001")), QString());
        // A failed read refuses the password rather than accepting it.
        QVERIFY(!CheckEmpPassword(QStringLiteral("8001"), QStringLiteral("Mgr#2024")));
        QCOMPARE(LoadEventInfo(QStringLiteral("4120240001")).EventName, QString());
        const TTiketInfo t = LoadTicketKind(QStringLiteral("201"));
        // A failed read gives an empty number and zero amount, the same as an unknown kind.
        QVERIFY(t.TiketNo.isEmpty() && t.TiketAmt == 0);
    }
    // Reopened after the broken database has gone out of scope; the C0101 lookup then succeeds
    // again, so the earlier failures left no lasting state.
    QVERIFY(m_db.reopen());
    QCOMPARE(GetCodeName(QStringLiteral("C0101"), QStringLiteral("IC")), QStringLiteral("IN"));
}

// Generates main, which runs the slots in declaration order.
QTEST_MAIN(TestCodeTables)
#include "tst_codetables.moc"
