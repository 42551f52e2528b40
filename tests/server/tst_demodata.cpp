/*
 * Seeds the demo data once into a fresh database that already has the schema, then checks, slot by
 * slot, the rows that the front desk, the menus, the tee sheet, lockers, billing and the day
 * closing read. Most checks are SQL counts over the one shared `m_db`, built from the helpers in
 * the anonymous namespace. The `_data` slots supply ids, SQL text or day offsets to the slot of
 * the same name. Qt Test runs the slots in the order they are declared, and `seedDemoTwice` and
 * `volume` add days and history to the database. So `greenFeeTaxes`, which runs last, also checks
 * the rows those two slots wrote.
 */
#include "server/DemoData.h"
#include "core/Db.h"
#include "server/DayCheck.h"
#include "core/Password.h"
#include "server/FeeTax.h"
#include "server/Schema.h"
#include "support/TestDb.h"

#include <QtTest>

// Demo and volume data on a fresh database: what the front desk and the menus rely on.

namespace {

// "CAST(A.X AS TEXT), CAST(A.Y AS TEXT), ..." for the columns named in `columns`.
QString asText(const char *alias, const char *columns)
{
    // The column list is split on single spaces, and empty pieces are skipped, so doubled or
    // trailing spaces add no empty cast. For example, alias "B" with columns "PAY_ENTR_AMT
    // SALE_QTY" yields "CAST(B.PAY_ENTR_AMT AS TEXT), CAST(B.SALE_QTY AS TEXT)".
    QStringList out;
    for (const QString &c : QString::fromLatin1(columns).split(u' ', Qt::SkipEmptyParts))
        out << QStringLiteral("CAST(%1.%2 AS TEXT)").arg(QLatin1String(alias), c);
    return out.join(QStringLiteral(", "));
}

// One menu entry that the main window can open: `id` is the Latin-1 program id and also the data
// row's name. `caption` is the UTF-16 program name the menu must show.
struct DispatchEntry
{
    const char *id;
    // An empty caption means the test only requires the program to be present with some non-empty
    // name. The exact name is not compared.
    const char16_t *caption;
};

// The program main window's dispatch table: every id must reach the demo employee's menu.
const DispatchEntry kDispatch[] = {
    {"HAI010", u"내장객 등록"},
    {"HAI020", u"선불정산"},
    {"HAI030", u"요금정산"},
    {"HAS030", u"요금정산조회 및 에러수정"},
    {"HAI040", u"락카후불 등록"},
    {"HAS050", u"내장현황 조회"},
    {"HAS060", u"단체내장객 현황 조회"},
    {"HAS070", u"선불정산현황"},
    {"HAS071", u"요금정산현황"},
    {"HAS072", u"요금정산현황 팀별조회"},
    {"HAS080", u"물품대여현황 조회"},
    {"HAS090", u"미정산 락카현황 조회"},
    {"HAS100", u"예약지 현황 조회"},
    {"HAS110", u"과거 내장 현황"},
    {"HAS120", u"회원별 CHECK_IN_OUT현황"},
    {"HAS130", u"골프 예약팀별 예상매출현황"},
    {"HBI010", u"일일영업 마감작업"},
    {"HBS020", u"일일영업현황 조회"},
    {"HBS030", u"일일업무보고서 출력"},
    {"HBS040", u"일일 매출현황 조회"},
    {"HCI010", u"경기진행 등록"},
    {"HCI020", u"스코어카드 등록"},
    {"HCI030", u"골프기록 등록"},
    {"HCI040", u"대회기록 등록"},
    {"HCI050", u"회원특기사항 등록"},
    {"HCI060", u"골프사고기록 등록"},
    {"HCS070", u"스코어 카드현황 조회"},
    {"HCS080", u"골프 기록현황 조회"},
    {"HCS090", u"대회 기록현황 조회"},
    {"HCS100", u"회원 특기사항 조회"},
    {"HCS110", u"일자별 회원특기사항 조회"},
    {"HCS120", u"골프사고 기록현황 조회"},
    {"HDI010", u"캐디신상 등록"},
    {"HDI020", u"캐디근태 등록"},
    {"HDI030", u"캐디PENALTY 등록"},
    {"HDS040", u"캐디 신상현황 조회"},
    {"HDS050", u"캐디 퇴사현황 조회"},
    {"HDS060", u"캐디 배치현황 조회"},
    {"HDS070", u"캐디 출역현황(월별) 조회"},
    {"HDS080", u"캐디 출역현황(년별) 조회"},
    {"HDS090", u"캐디 PENALTY현황 조회"},
    {"HES010", u"회원실적(전체)"},
    {"HES020", u"회원실적(개별)"},
    {"HES030", u"단체실적(전체)"},
    {"HES040", u"단체실적(개별)"},
    {"HFI010", u"코스제원등록"},
    {"HGI010", u"카트등록"},
    {"HGS020", u"카트 운행이력 조회"},
    {"HHS010", u"체육진흥기금별 현황"},
    {"HHS020", u"항목별 내장객 현황"},
    {"HHS030", u"요금구분별현황"},
    {"HHS040", u"요금구분별이용현황"},
    {"HHS050", u"요금구분별 매출현황"},
    {"HHS051", u"영업메뉴구분별 매출현황"},
    {"HHS060", u"이용객 현황"},
    {"HHS070", u"이용매출 현황"},
    {"HHS071", u"이용매출 현황"},
    {"HHS210", u""},
    {"HHS260", u""},
    {"HHS270", u""},
    {"HID010", u""},
    {"HID020", u""},
    {"HID030", u""},
    {"HXS010", u"요금모듈테스트"},
};

// Every day in the tests is an offset from this one fixed day, so results do not depend on the
// clock. The tee sheet uses days 0 to 6, the closed day is -4, the faulty day is -5, the volume
// history covers -3 to -1, and the reseeds use +1 and +10.
const QDate kToday(2025, 6, 11);   // a Wednesday

// Produces the zero-padded eight-digit text that the date columns are compared against. Because of
// the padding, text comparisons such as `BETWEEN :F AND :T` or `> :D` order days the same way as
// the dates they stand for.
QString ymd(const QDate &d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

// Runs a one-value query with named parameters and reads the value as a 64-bit integer. It serves
// both COUNT(*) and SUM queries, so the two sides of a sum comparison go through the same
// conversion.
qint64 count(db::Database &db, const QString &sql, const QHash<QString, QString> &params = {})
{
    return db.scalar(sql, params).toLongLong();
}

// The programs on the menu of an employee, as the main window builds it: visible groups,
// visible programs, the level's programs and the grants, less the revocations.
QHash<QString, QString> menuPrograms(db::Database &db, const QString &empNo)
{
    db::Query q(db);
    // Keeps programs whose group and program both have DISPLAY_SEQ above zero, and that come from
    // the employee's level (ZA130MS gives the level, ZA140MS lists its programs) or from a grant
    // (ZA150MS, ADD_YN 'Y'). The NOT IN on ADD_YN 'N' rows is ANDed after that OR, so a revocation
    // removes a program even when the level or a grant supplies it.
    q.setSql(QStringLiteral(
        "SELECT P.PROGRAM_ID, P.PROGRAM_NAME FROM ZA040MS G "
        "JOIN ZA050MS P ON P.PROJECT_ID = G.PROJECT_ID AND P.MENU_ID = G.MENU_ID "
        "WHERE G.PROJECT_ID = :PROJECT AND G.DISPLAY_SEQ > 0 AND P.DISPLAY_SEQ > 0 "
        "AND (P.PROGRAM_ID IN (SELECT L.PROGRAM_ID FROM ZA140MS L JOIN ZA130MS E "
        "     ON E.PROJECT_ID = L.PROJECT_ID AND E.PROJECT_LEVEL = L.PROJECT_LEVEL "
        "     WHERE E.EMP_NO = :EMP AND L.PROJECT_ID = :PROJECT) "
        "  OR P.PROGRAM_ID IN (SELECT A.PROGRAM_ID FROM ZA150MS A WHERE A.EMP_NO = :EMP "
        "     AND A.PROJECT_ID = :PROJECT AND A.ADD_YN = 'Y')) "
        "AND P.PROGRAM_ID NOT IN (SELECT R.PROGRAM_ID FROM ZA150MS R WHERE R.EMP_NO = :EMP "
        "     AND R.PROJECT_ID = :PROJECT AND R.ADD_YN = 'N')"));
    // The project id is fixed here, so every caller checks the same menu tree. Only the employee
    // number varies.
    q.bind(QStringLiteral("PROJECT"), QStringLiteral("TAVO_H"));
    q.bind(QStringLiteral("EMP"), empNo);
    q.open();
    QHash<QString, QString> out;
    // The result is keyed by program id. If the join yields a program twice, it becomes one entry
    // holding the last name read, so the size counts distinct programs.
    while (q.next())
        out.insert(q.value(0), q.value(1));
    return out;
}

int minutes(const QString &hhmm)
{
    // Reads "HHMM" text as minutes after midnight: "0607" gives 6*60+7 = 367. The input is
    // expected to be four digits, as tee times are stored.
    return hhmm.left(2).toInt() * 60 + hhmm.mid(2, 2).toInt();
}

} // namespace

// Every slot shares the one database in `m_db`. A `_data` slot fills the rows for the slot of the
// same name, which then runs once per row.
class TestDemoData : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void demoEmployeeMenu_data();
    void demoEmployeeMenu();
    void revocationsApply();
    void demoLogin();
    void cardTerminalAndSite();
    void teeSheetEverySevenMinutes_data();
    void teeSheetEverySevenMinutes();
    void reservations();
    void members();
    void lockers();
    void commonServices();
    void todaysVisits();
    void courseOperations_data();
    void courseOperations();
    void frontDeskData_data();
    void frontDeskData();
    void memberPhotos();
    void closingDays();
    void demoDaysCheck_data();
    void demoDaysCheck();
    void seedDemoTwice();
    void volume();
    void greenFeeTaxes();

private:
    // Created in initTestCase and released in cleanupTestCase, so the connection closes before the
    // test application ends.
    std::unique_ptr<db::Database> m_db;
};

void TestDemoData::initTestCase()
{
    m_db = std::make_unique<db::Database>(QStringLiteral("tst_demo"));
    QString error;
    // If the database cannot be opened with its schema, QVERIFY2 leaves initTestCase before
    // seeding. Qt Test then skips the remaining slots.
    QVERIFY2(TestDb::openWithSchema(*m_db, &error), qPrintable(error));
    // seedDemo reports database failures as `db::DbError`. Catching it turns the error into a test
    // failure that shows the database's message, instead of an uncaught exception.
    try {
        server::seedDemo(*m_db, kToday);
    } catch (const db::DbError &e) {
        QFAIL(qPrintable(e.text()));
    }
}

void TestDemoData::cleanupTestCase()
{
    // Closes the database before the test object is destroyed.
    m_db.reset();
}

void TestDemoData::demoEmployeeMenu_data()
{
    QTest::addColumn<QString>("programId");
    QTest::addColumn<QString>("caption");
    // One row per dispatch entry, named by its program id, so a failing row reports which program
    // is missing.
    for (const DispatchEntry &e : kDispatch)
        QTest::newRow(e.id) << QString::fromLatin1(e.id) << QString::fromUtf16(e.caption);
}

void TestDemoData::demoEmployeeMenu()
{
    QFETCH(QString, programId);
    QFETCH(QString, caption);
    // Static, so the menu query runs only for the first row and every later row reuses the result.
    // Employee 1001 is the demo employee whose menu must hold the whole dispatch table.
    static const QHash<QString, QString> menu = menuPrograms(*m_db, QStringLiteral("1001"));
    // The program id is the failure message, which points straight at the program the menu lacks.
    QVERIFY2(menu.contains(programId), qPrintable(programId));
    // Even entries with no caption in the table must show some name on the menu.
    QVERIFY(!menu.value(programId).isEmpty());
    // The exact caption is compared only when the dispatch table gives one.
    if (!caption.isEmpty())
        QCOMPARE(menu.value(programId), caption);
}

void TestDemoData::revocationsApply()
{
    // Every program of the menu is one of the dispatch table's.
    QSet<QString> dispatch;
    // Collects the dispatch ids, so any menu program outside the table can be detected below.
    for (const DispatchEntry &e : kDispatch)
        dispatch.insert(QString::fromLatin1(e.id));
    const auto all = menuPrograms(*m_db, QStringLiteral("1001"));
    // The hash keys are unique and every key must be in the set. Given the table's ids are
    // distinct, equal sizes then mean the menu holds exactly the dispatch programs, no more and no
    // fewer.
    QCOMPARE(all.size(), int(std::size(kDispatch)));
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        QVERIFY2(dispatch.contains(it.key()), qPrintable(it.key()));
    // The second desk's level has the closing, its revocation takes it away again.
    const auto desk = menuPrograms(*m_db, QStringLiteral("1003"));
    // Employee 1003 keeps the desk's check-in program but not the closing. Since the comment above
    // says the level includes the closing, only the ADD_YN 'N' row can remove it.
    QVERIFY(desk.contains(QStringLiteral("HAI010")));
    QVERIFY(!desk.contains(QStringLiteral("HBI010")));
    // The course-operation program is also off the second desk's menu, while the starter below has
    // it.
    QVERIFY(!desk.contains(QStringLiteral("HCI010")));
    // The starter sees course operations only.
    const auto starter = menuPrograms(*m_db, QStringLiteral("1004"));
    // Employee 1004 has the course-operation program but not the settlement program HAI030, so one
    // level really does narrow the menu.
    QVERIFY(starter.contains(QStringLiteral("HCI010")));
    QVERIFY(!starter.contains(QStringLiteral("HAI030")));
}

void TestDemoData::demoLogin()
{
    // The stored password is read as text straight from the employee table.
    const QString stored = m_db->scalar(
        QStringLiteral("SELECT PASSWORD_CODE FROM ZA010MS WHERE EMP_NO = '1001'"));
    // The stored value must carry this scheme prefix, so verifyPassword can tell which hash to
    // apply.
    QVERIFY(stored.startsWith(QLatin1String("pbkdf2-sha256$")));
    // The demo password must verify, and a value one digit off must not. Together these show the
    // check depends on the password and does not simply accept any input.
    QVERIFY(verifyPassword(QStringLiteral("1234"), stored));
    QVERIFY(!verifyPassword(QStringLiteral("1235"), stored));
    // The demo employee's display name is compared exactly.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT EMP_NAME FROM ZA010MS WHERE EMP_NO = '1001'")),
             QStringLiteral("홍길동"));
}

void TestDemoData::cardTerminalAndSite()
{
    db::Query q(*m_db);
    // The POS terminal of place 2001, register 01, must exist with a ten-character card terminal
    // id and a non-empty receipt remark.
    q.setSql(QStringLiteral("SELECT CARD_TID, RECEIPT_REMARK1 FROM JA010DT "
                            "WHERE UPJANG_CODE = '2001' AND POS_NO = '01'"));
    q.open();
    QVERIFY(q.next());
    QCOMPARE(q.value(0).size(), 10);
    QVERIFY(!q.value(1).isEmpty());
    // Closes the query before the loop below runs its own one-value queries.
    q.close();
    // The site name of both database users, one row each.
    for (const char *user : {"GOLF", "TVUSER"}) {
        // Each database user name is bound as :U for both queries of the pass.
        const QHash<QString, QString> p{{QStringLiteral("U"), QString::fromLatin1(user)}};
        // Exactly one row per user, so the DETAIL_NAME query below reads that single row.
        QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM ZX010MS "
                                             "WHERE HEAD = 'Z9999' AND DETAIL = :U"), p),
                 1);
        QVERIFY(!m_db->scalar(QStringLiteral("SELECT DETAIL_NAME FROM ZX010MS "
                                             "WHERE HEAD = 'Z9999' AND DETAIL = :U"), p)
                     .isEmpty());
    }
    // Each of these eight place codes must have exactly one master row. A missing or duplicated
    // place fails its own comparison.
    for (const char *place : {"2001", "2002", "2003", "2004", "2005", "2006", "1901", "7901"}) {
        QCOMPARE(count(*m_db,
                       QStringLiteral("SELECT COUNT(*) FROM JA010MS WHERE UPJANG_CODE = :C"),
                       {{QStringLiteral("C"), QString::fromLatin1(place)}}),
                 1);
    }
    // Compared as text, so the stored unit amount must render exactly as "8000".
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT UNIT_AMT FROM JB010MS "
                                         "WHERE MENU_CODE = '2001210001'")),
             QStringLiteral("8000"));
}

void TestDemoData::teeSheetEverySevenMinutes_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("course");
    // Fourteen rows: seven days from the fixed day, times two course codes, named like "day+3 OC".
    for (int d = 0; d < 7; ++d) {
        for (const char *c : {"IC", "OC"})
            QTest::addRow("day+%d %s", d, c) << d << QString::fromLatin1(c);
    }
}

void TestDemoData::teeSheetEverySevenMinutes()
{
    QFETCH(int, offset);
    QFETCH(QString, course);
    db::Query q(*m_db);
    // Only slots whose status has ITEM4 'Y' in the C0103 code rows are read. TEE_TIME is
    // four-digit text, so ordering by it is ordering by time.
    q.setSql(QStringLiteral(
        "SELECT T.TEE_TIME, T.BU_CODE FROM CX032MS T WHERE T.USE_DATE = :D "
        "AND T.COURSE_CODE = :C AND T.STATUS_CODE IN (SELECT DETAIL FROM ZX010MS "
        "WHERE HEAD = 'C0103' AND ITEM4 = 'Y') ORDER BY T.TEE_TIME"));
    q.bind(QStringLiteral("D"), ymd(kToday.addDays(offset)));
    q.bind(QStringLiteral("C"), course);
    q.open();
    QStringList times;
    // Starting at "1" means the first slot must already be in day part "1" or later. Text
    // comparison works here because the day parts are single characters.
    QString lastBu = QStringLiteral("1");
    while (q.next()) {
        times.append(q.value(0));
        QVERIFY(q.value(1) >= lastBu);   // day parts follow each other
        lastBu = q.value(1);
    }
    // At least 70 bookable slots on every day and course, starting at 0600.
    QVERIFY(times.size() >= 70);
    QCOMPARE(times.first(), QStringLiteral("0600"));
    // With exactly 7 minutes between slots from 0600 (360 minutes), the last slot must be at 14:50
    // or later. That takes at least 77 slots: 360+76*7 = 892, or 14:52, while 360+75*7 = 885 is
    // only 14:45.
    QVERIFY(minutes(times.last()) >= 14 * 60 + 50);
    // Every gap between neighbouring counted slots is exactly 7 minutes. A slot with a
    // non-counting status inside the day would leave a 14-minute gap and fail here.
    for (int i = 1; i < times.size(); ++i)
        QCOMPARE(minutes(times.at(i)) - minutes(times.at(i - 1)), 7);
    // The sheet must end in day part "3", so all three parts appear in order.
    QCOMPARE(lastBu, QStringLiteral("3"));
}

void TestDemoData::reservations()
{
    const QHash<QString, QString> today{{QStringLiteral("D"), ymd(kToday)}};
    // A group event today, confirmed and with golf remarks.
    db::Query q(*m_db);
    // For today's group bookings (RSV_GUBUN '03'), MEMBER_NO holds the event number. The inner
    // join requires the event to exist. The LEFT JOIN keeps events that have no remarks row, and
    // the emptiness check on the third column then fails them. Only the first row is checked.
    q.setSql(QStringLiteral("SELECT DISTINCT R.MEMBER_NO, E.CONFIRM_DATE, H.GOLF_REMARKS "
                            "FROM CA020MS R JOIN FA010MS E ON E.EVENT_NO = R.MEMBER_NO "
                            "LEFT JOIN FA010HH H ON H.EVENT_NO = E.EVENT_NO "
                            "WHERE R.COME_DATE = :D AND R.RSV_GUBUN = '03'"));
    q.bind(QStringLiteral("D"), ymd(kToday));
    q.open();
    QVERIFY(q.next());
    // The group booking's event number starts with "41".
    QVERIFY(q.value(0).startsWith(QLatin1String("41")));
    QVERIFY(!q.value(1).isEmpty());
    QVERIFY(!q.value(2).isEmpty());
    q.close();
    // At least four of today's bookings belong to groups.
    QVERIFY(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM CA020MS WHERE COME_DATE = :D "
                                        "AND RSV_GUBUN = '03'"), today) >= 4);
    // A walk-in, checked in, on a tee time of its own.
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM CA020MS WHERE COME_DATE = :D "
                                         "AND RSV_GUBUN = '10' AND STATUS_CODE = 'WI'"), today),
             1);
    // At least two of today's visits join a walk-in booking, with the walk-in mark on both the
    // visit and the booking.
    QVERIFY(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM HA010MS V JOIN CA020MS R "
                                        "ON R.RSV_NO = V.RSV_NO WHERE V.SALE_DATE = :D "
                                        "AND R.RSV_GUBUN = '10' AND V.RSV_GUBUN = '10'"), today)
            >= 2);
    // Members and guests, all on tee times of the sheet, the counting ones at most one per time.
    QVERIFY(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM CA020MS WHERE COME_DATE = :D "
                                        "AND (MEMBER_NO LIKE '00%' OR MEMBER_NO LIKE '10%')"),
                  today) > 5);
    QVERIFY(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM CA020MS WHERE COME_DATE = :D "
                                        "AND MEMBER_NO IS NULL"), today) > 5);
    // Over all days, not only today, every booking's date, course and time must be a slot on the
    // tee sheet.
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM CA020MS R WHERE NOT EXISTS "
                                         "(SELECT 1 FROM CX032MS T WHERE T.USE_DATE = R.COME_DATE "
                                         "AND T.COURSE_CODE = R.COURSE_CODE "
                                         "AND T.TEE_TIME = R.COME_TIME)")),
             0);
    // Among bookings whose status has ITEM7 'Y', no date, course and time occurs twice. Bookings
    // in other states may share a slot with a counting booking.
    QCOMPARE(count(*m_db, QStringLiteral(
                 "SELECT COUNT(*) FROM (SELECT COME_DATE, COURSE_CODE, COME_TIME FROM CA020MS "
                 "WHERE STATUS_CODE IN (SELECT DETAIL FROM ZX010MS WHERE HEAD = 'C0103' "
                 "AND ITEM7 = 'Y') GROUP BY COME_DATE, COURSE_CODE, COME_TIME "
                 "HAVING COUNT(*) > 1) X")),
             0);
    // Every day of the week has bookings, and some have deposits.
    for (int d = 0; d < 7; ++d) {
        QVERIFY(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM CA020MS WHERE COME_DATE = :D"),
                      {{QStringLiteral("D"), ymd(kToday.addDays(d))}})
                > 20);
    }
    // FN_DZH030_02 is a function inside the database. More than three bookings must give a
    // positive value from it.
    QVERIFY(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM CA020MS R WHERE "
                                        "FN_DZH030_02(R.RSV_NO) > 0")) > 3);
}

void TestDemoData::members()
{
    const QHash<QString, QString> today{{QStringLiteral("D"), ymd(kToday)}};
    // Active members: number prefix "00" or "10", end of use after the day, and no cancellation
    // date.
    const QString active = QStringLiteral(
        "SELECT COUNT(*) FROM BB010VE WHERE (MEMBER_NO LIKE '00%' OR MEMBER_NO LIKE '10%') "
        "AND USE_DATE_TO > :D AND CANCEL_DATE IS NULL");
    // At least 2000 active members.
    QVERIFY(count(*m_db, active, today) >= 2000);
    // Exactly one membership ends on the day itself, and more than ten have already ended. End
    // dates use the same eight-digit text form, so the comparisons follow the calendar.
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM BB010VE WHERE USE_DATE_TO = :D"),
                   today),
             1);
    QVERIFY(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM BB010VE WHERE USE_DATE_TO < :D"),
                  today) > 10);
    // More than ten members have numbers starting with "20".
    QVERIFY(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM BB010VE "
                                        "WHERE MEMBER_NO LIKE '20%'")) > 10);
    // Korean names of two or three syllables; some names are shared.
    const QString name = m_db->scalar(QStringLiteral("SELECT MEMBER_NAME FROM BB010VE "
                                                     "WHERE MEMBER_NO = '0000000100'"));
    // size() counts UTF-16 units. Hangul syllables are single units, so a two- or three-syllable
    // name has size 2 or 3.
    QVERIFY(name.size() == 3 || name.size() == 2);
    // More than ten names are held by more than one member.
    QVERIFY(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM (SELECT MEMBER_NAME FROM BB010VE "
                                        "GROUP BY MEMBER_NAME HAVING COUNT(*) > 1) X")) > 10);
    // The lot of a membership.
    QVERIFY(!m_db->scalar(QStringLiteral("SELECT SALEINLOT_CNT FROM AA010MS "
                                         "WHERE MEMBER_NO = '00000001'")).isEmpty());
}

void TestDemoData::lockers()
{
    // Locker numbers are compared as text, which matches numeric order only because every number
    // has three characters (checked at the end). With that, '101' to '352' covers 352-101+1 = 252
    // lockers, and '<= 100' covers '001' to '100', which is 100 lockers.
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM HA200MS "
                                         "WHERE LOCKER_NO BETWEEN '101' AND '352'")),
             252);
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM HA200MS WHERE LOCKER_NO <= '100'")),
             100);
    // At least three lockers have status 'O'.
    QVERIFY(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM HA200MS WHERE LOCKER_STAT = 'O'"))
            >= 3);
    // No locker number has a length other than three, which keeps the range counts above exact.
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM HA200MS "
                                         "WHERE LENGTH(LOCKER_NO) <> 3")),
             0);
}

void TestDemoData::commonServices()
{
    // Card prefixes with their acquirer's merchant number.
    QVERIFY(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM ZX010MS P JOIN ZX010MS A "
                                        "ON A.HEAD = 'Z0021' AND A.DETAIL = P.ITEM2 "
                                        "WHERE P.HEAD = 'Z0023' AND A.ITEM2 IS NOT NULL")) >= 9);
    // Rooms in house, one with and one without a golf transfer.
    QVERIFY(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM DA010MS G JOIN DA050DT T "
                                        "ON T.UPJANG_CODE = G.UPJANG_CODE AND T.RSV_NO = G.RSV_NO "
                                        "AND T.MANAGE_NO = G.MANAGE_NO AND T.MENU_CODE = '2001' "
                                        "WHERE G.OUT_YN = 'N'")) >= 1);
    // At least one room with OUT_YN 'N' has no DA050DT row at all for its place and reservation.
    QVERIFY(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM DA010MS G WHERE G.OUT_YN = 'N' "
                                        "AND NOT EXISTS (SELECT 1 FROM DA050DT T WHERE "
                                        "T.UPJANG_CODE = G.UPJANG_CODE AND T.RSV_NO = G.RSV_NO)"))
            >= 1);
    // At least one DZ021MS row has EXIST_ROOM 'Y'.
    QVERIFY(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM DZ021MS WHERE EXIST_ROOM = 'Y'"))
            >= 1);
    // Events with and without golf remarks.
    QVERIFY(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM FA010MS E WHERE NOT EXISTS "
                                        "(SELECT 1 FROM FA010HH H WHERE H.EVENT_NO = E.EVENT_NO)"))
            >= 1);
    // At least three events join a BA040MS row through their member number.
    QVERIFY(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM FA010MS E JOIN BA040MS B "
                                        "ON B.MEMBER_NO = E.MEMBER_NO")) >= 3);
    // Gift-certificate kinds with a face amount.
    QVERIFY(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM ZX010MS WHERE HEAD = 'K0006' "
                                        "AND ITEM1 = 'Y' AND ITEM6 IS NOT NULL")) >= 3);
}

void TestDemoData::todaysVisits()
{
    const QHash<QString, QString> today{{QStringLiteral("D"), ymd(kToday)}};
    // At least ten visits on the day.
    QVERIFY(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE SALE_DATE = :D"),
                  today) >= 10);
    // Every open visit holds its locker; every visit has its green fee.
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM HA010MS V JOIN HA200MS L "
                                         "ON L.LOCKER_NO = V.LOCKER_NO WHERE V.SALE_DATE = :D "
                                         "AND V.PAY_YN = 'N' AND L.LOCKER_STAT <> 'I'"), today),
             0);
    // Each of today's visits must have an HA020MS line with MENU_GUBUN '21' under the same date,
    // locker and locker sequence.
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM HA010MS V WHERE V.SALE_DATE = :D "
                                         "AND NOT EXISTS (SELECT 1 FROM HA020MS C WHERE "
                                         "C.SALE_DATE = V.SALE_DATE AND C.LOCKER_NO = V.LOCKER_NO "
                                         "AND C.LOCKER_SEQ = V.LOCKER_SEQ "
                                         "AND C.MENU_GUBUN = '21')"),
                   today),
             0);
    // At least one of today's visits is already settled.
    QVERIFY(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE SALE_DATE = :D "
                                        "AND PAY_YN = 'Y'"), today) >= 1);
    // At least ten of today's visits join a booking through RSV_NO.
    QVERIFY(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM HA010MS V JOIN CA020MS R "
                                        "ON R.RSV_NO = V.RSV_NO WHERE V.SALE_DATE = :D"), today)
            >= 10);
}

// Today's teams stand at every stage of the starter's day, and the masters behind them are
// there: caddies with grades and attendance, carts, the pars of both courses.
void TestDemoData::courseOperations_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("minimum");
    // A team: today's checked-in players grouped by course and tee time.
    const QString team = QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT V.COME_COURSE, V.COME_TIME FROM HA010MS V "
        "WHERE V.SALE_DATE = :D GROUP BY V.COME_COURSE, V.COME_TIME HAVING %1) T");
    // A correlated count of rows in table `%1` on the team's date, course and time. `%2` adds an
    // optional extra filter, such as a non-null caddy or cart.
    const QString slotCount = QStringLiteral("(SELECT COUNT(*) FROM %1 S WHERE S.POST_DATE = :D AND "
                                         "S.POST_COURSE = V.COME_COURSE AND S.POST_TIME = "
                                         "V.COME_TIME%2)");
    // MIN over PAY_YN with missing values read as 'N': since 'N' sorts before 'Y', one unpaid
    // player makes the team unsettled. A team with Y and N gives 'N'; only an all-Y team gives
    // 'Y'.
    const QString unsettled = QStringLiteral("MIN(COALESCE(V.PAY_YN, 'N')) = 'N'");
    // A team that has checked in but has no HA011MS rows yet.
    QTest::newRow("waiting: checked in, no slots")
        << team.arg(unsettled + QStringLiteral(" AND ") + slotCount.arg("HA011MS", "") + " = 0")
        << 1;
    // HA011MS rows exist but none names a caddy, and no HA012MS row names a cart.
    QTest::newRow("slots made, nobody assigned")
        << team.arg(unsettled + " AND " + slotCount.arg("HA011MS", "") + " > 0 AND "
                    + slotCount.arg("HA011MS", " AND S.CADY_NO IS NOT NULL") + " = 0 AND "
                    + slotCount.arg("HA012MS", " AND S.CART_NO IS NOT NULL") + " = 0")
        << 1;
    // Assigned teams: the earliest is out on the course, the next waits for its tee time.
    QTest::newRow("assigned caddy and cart (out on the course and next)")
        << team.arg(unsettled + " AND " + slotCount.arg("HA011MS", " AND S.CADY_NO IS NOT NULL")
                    + " > 0 AND " + slotCount.arg("HA012MS", " AND S.CART_NO IS NOT NULL") + " > 0")
        << 2;
    // At least one team whose players have all paid.
    QTest::newRow("finished: settled")
        << team.arg(QStringLiteral("MIN(COALESCE(V.PAY_YN, 'N')) = 'Y'")) << 1;
    // Every counted assignment joins a personnel row with JAEJIK_GUBUN 'C' and an attendance row
    // on the same day with WORK_GUBUN '01' or '04'. At least three such rows.
    QTest::newRow("assigned caddies are employed and at work")
        << QStringLiteral("SELECT COUNT(*) FROM HA011MS S JOIN HE010MS C ON C.CADY_NO = S.CADY_NO "
                          "JOIN HE020MS A ON A.CADY_NO = S.CADY_NO AND A.WORK_DATE = S.POST_DATE "
                          "WHERE S.POST_DATE = :D AND C.JAEJIK_GUBUN = 'C' "
                          "AND A.WORK_GUBUN IN ('01', '04')")
        << 3;
    // At least three of today's cart assignments point at carts with RUN_YN 'Y'.
    QTest::newRow("assigned carts are running")
        << QStringLiteral("SELECT COUNT(*) FROM HA012MS S JOIN HG010MS C ON C.CART_NO = S.CART_NO "
                          "WHERE S.POST_DATE = :D AND C.RUN_YN = 'Y'")
        << 3;
    // `CAST(:D AS TEXT) <> ''` holds for any bound day. It lets this day-independent query carry
    // :D, which courseOperations always binds. At least four distinct caddy grades must have H0010
    // code rows.
    QTest::newRow("caddies with grades")
        << QStringLiteral("SELECT COUNT(DISTINCT C.CADY_GUBUN) FROM HE010MS C JOIN ZX010MS Z "
                          "ON Z.HEAD = 'H0010' AND Z.DETAIL = C.CADY_GUBUN WHERE CAST(:D AS TEXT) <> ''")
        << 4;
    // At least four distinct attendance kinds on the day, each with an H0013 code row.
    QTest::newRow("attendance kinds of the day")
        << QStringLiteral("SELECT COUNT(DISTINCT A.WORK_GUBUN) FROM HE020MS A JOIN ZX010MS Z "
                          "ON Z.HEAD = 'H0013' AND Z.DETAIL = A.WORK_GUBUN WHERE A.WORK_DATE = :D")
        << 4;
    // At least 30 carts with RUN_YN 'Y'. The day condition is the same always-true one.
    QTest::newRow("carts") << QStringLiteral("SELECT COUNT(*) FROM HG010MS WHERE "
                                             "CAST(:D AS TEXT) <> '' AND RUN_YN = 'Y'")
                           << 30;
    // At least 18 hole rows on IC or OC with positive par, yardage and green area.
    QTest::newRow("nine holes with a par on each course")
        << QStringLiteral("SELECT COUNT(*) FROM HF010MS WHERE CAST(:D AS TEXT) <> '' AND PAR > 0 "
                          "AND YDS > 0 AND GREEN_AREA > 0 AND COURSE_GUBUN IN ('IC', 'OC')")
        << 18;
}

void TestDemoData::courseOperations()
{
    QFETCH(QString, sql);
    QFETCH(int, minimum);
    // Every row's SQL uses :D, so the day is always bound. The message shows the count against the
    // minimum.
    const qint64 n = count(*m_db, sql, {{QStringLiteral("D"), ymd(kToday)}});
    QVERIFY2(n >= minimum, qPrintable(QStringLiteral("%1 < %2").arg(n).arg(minimum)));
}

void TestDemoData::frontDeskData_data()
{
    // A count over the demo data (":D" is the demo day) and the range it must fall in
    // (maximum -1: no upper bound).
    QTest::addColumn<QString>("sql");
    QTest::addColumn<qint64>("minimum");
    QTest::addColumn<qint64>("maximum");
    // A maximum of -1 turns off the upper check in frontDeskData. A row with minimum and maximum
    // both 0 therefore demands exactly zero.
    const qint64 any = -1;
    // Family numbers keep the first eight characters and end in "00" for the main member, so a
    // family member "xxxxxxxx02" must point at "xxxxxxxx00". Locker '999' is the temporary locker
    // of post-paid bills until DECI_LOCKER_NO is set. Bill checks compare SALE_AMT with the sum of
    // its IA010MS lines, and with its IA020MS payments only when payments exist. Coupon rows must
    // not come before the package's check-in date and must match a golf booking's date and time.
    const struct { const char *name; const char *sql; qint64 minimum; qint64 maximum; } rows[] = {
        // Members: families, photos, numbers, the anonymous corporate membership.
        {"families of three to five",
         "SELECT COUNT(*) FROM (SELECT MAIN_MEMBER_NO FROM BB010MS WHERE MEMBER_NO LIKE '00%' "
         "OR MEMBER_NO LIKE '10%' GROUP BY MAIN_MEMBER_NO HAVING COUNT(*) BETWEEN 3 AND 5) X",
         3, any},
        {"family members share the main number",
         "SELECT COUNT(*) FROM BB010MS WHERE (MEMBER_NO LIKE '00%' OR MEMBER_NO LIKE '10%') "
         "AND SUBSTR(MEMBER_NO, 9, 2) >= '02' AND MAIN_MEMBER_NO = SUBSTR(MEMBER_NO, 1, 8) || '00'",
         6, any},
        {"member numbers of ten characters",
         "SELECT COUNT(*) FROM BB010MS WHERE LENGTH(MEMBER_NO) <> 10", 0, 0},
        {"photos", "SELECT COUNT(*) FROM BX010MS WHERE MEMBER_PHOTO IS NOT NULL", 10, any},
        {"family members without a photo",
         "SELECT COUNT(*) FROM BB010MS B WHERE EXISTS (SELECT 1 FROM BB010MS F "
         "WHERE F.MAIN_MEMBER_NO = B.MAIN_MEMBER_NO AND F.MEMBER_NO <> B.MEMBER_NO) "
         "AND NOT EXISTS (SELECT 1 FROM BX010MS X WHERE X.MEMBER_NO = B.MEMBER_NO)", 1, any},
        {"anonymous corporate membership",
         "SELECT COUNT(*) FROM BB010MS WHERE (MEMBER_NO LIKE '00%' OR MEMBER_NO LIKE '10%') "
         "AND BUYING_CODE = 'C' AND HAVE_NAME_CHECK = 'U'", 1, any},
        {"restrictions still running",
         "SELECT COUNT(*) FROM CC060MS WHERE LIMIT_END_DATE > :D AND CANCEL_YN = 'N'", 3, any},
        // Reservations of every state, on every day of the week, with deposits.
        {"reservation states", "SELECT COUNT(DISTINCT STATUS_CODE) FROM CA020MS", 4, any},
        {"counting states",
         "SELECT COUNT(DISTINCT STATUS_CODE) FROM CA020MS WHERE STATUS_CODE IN (SELECT DETAIL "
         "FROM ZX010MS WHERE HEAD = 'C0103' AND ITEM7 = 'Y')", 2, any},
        {"states that do not count",
         "SELECT COUNT(DISTINCT STATUS_CODE) FROM CA020MS WHERE STATUS_CODE IN (SELECT DETAIL "
         "FROM ZX010MS WHERE HEAD = 'C0103' AND COALESCE(ITEM7, 'N') <> 'Y')", 2, any},
        {"cancelled bookings",
         "SELECT COUNT(*) FROM CA020MS WHERE STATUS_CODE = 'RC' AND COME_DATE >= :D", 7, any},
        {"held-back times on the sheet",
         "SELECT COUNT(*) FROM CX032MS T JOIN CA020MS R ON R.COME_DATE = T.USE_DATE "
         "AND R.COURSE_CODE = T.COURSE_CODE AND R.COME_TIME = T.TEE_TIME "
         "AND R.STATUS_CODE = T.STATUS_CODE WHERE T.STATUS_CODE = 'BK'", 1, any},
        {"booked days", "SELECT COUNT(DISTINCT COME_DATE) FROM CA020MS", 7, any},
        {"deposits on cancelled bookings",
         "SELECT COUNT(*) FROM CA030MS D JOIN CA020MS R ON R.RSV_NO = D.RSV_NO "
         "WHERE R.STATUS_CODE = 'RC'", 1, any},
        // Tournaments, the rental menu, the screen's menu entry.
        {"tournaments",
         "SELECT COUNT(*) FROM HD030MS WHERE GAME_NAME <> '' AND LENGTH(GAME_DATE) = 8", 3, any},
        {"tournaments to come", "SELECT COUNT(*) FROM HD030MS WHERE GAME_DATE > :D", 1, any},
        {"rental menu",
         "SELECT COUNT(*) FROM JB010MS WHERE UPJANG_CODE = '2001' AND MENU_GUBUN_CODE = '23' "
         "AND UNIT_AMT > 0", 5, any},
        {"post-pay screen on the menu",
         "SELECT COUNT(*) FROM ZA050MS WHERE PROGRAM_ID = 'HAI040'", 1, 1},
        // Lockers of both rooms and both parts of the day.
        {"women, morning", "SELECT COUNT(*) FROM HA200MS WHERE LOCKER_NO <= '100' "
                           "AND BU_GUBUN = '1'", 1, any},
        {"women, afternoon", "SELECT COUNT(*) FROM HA200MS WHERE LOCKER_NO <= '100' "
                             "AND BU_GUBUN = '2'", 1, any},
        {"women, all day", "SELECT COUNT(*) FROM HA200MS WHERE LOCKER_NO <= '100' "
                           "AND BU_GUBUN = '0'", 1, any},
        {"men, morning", "SELECT COUNT(*) FROM HA200MS WHERE LOCKER_NO BETWEEN '101' AND '352' "
                         "AND BU_GUBUN = '1'", 1, any},
        {"men, afternoon", "SELECT COUNT(*) FROM HA200MS WHERE LOCKER_NO BETWEEN '101' AND '352' "
                           "AND BU_GUBUN = '2'", 1, any},
        {"men, all day", "SELECT COUNT(*) FROM HA200MS WHERE LOCKER_NO BETWEEN '101' AND '352' "
                         "AND BU_GUBUN = '0'", 1, any},
        {"spare keys", "SELECT COUNT(*) FROM HA200MS WHERE LOCKER_NO >= '400'", 1, any},
        {"lockers with a row letter",
         "SELECT COUNT(*) FROM HA200MS WHERE DIVIDE_CODE IS NULL OR DISPLAY_SEQ IS NULL", 0, 0},
        {"held by a desk", "SELECT COUNT(*) FROM HA200MS WHERE LOCKER_STAT = 'M' "
                           "AND HOLD_IP IS NOT NULL AND HOLD_EMP_NO IS NOT NULL", 1, any},
        {"held by nobody", "SELECT COUNT(*) FROM HA200MS WHERE LOCKER_STAT = 'M' "
                           "AND (HOLD_IP IS NULL OR HOLD_EMP_NO IS NULL)", 0, 0},
        {"held lockers not handed out",
         "SELECT COUNT(*) FROM HA010MS V JOIN HA200MS L ON L.LOCKER_NO = V.LOCKER_NO "
         "WHERE V.SALE_DATE = :D AND L.LOCKER_STAT = 'M'", 0, 0},
        // Post-paid bills of the day on the temporary locker, with lines and payments.
        {"bills waiting on 999",
         "SELECT COUNT(*) FROM HA030MS WHERE SALE_DATE = :D AND TEMP_LOCKER_NO = '999' "
         "AND DECI_LOCKER_NO IS NULL", 1, any},
        {"bills moved from 999",
         "SELECT COUNT(*) FROM HA030MS H JOIN HA010MS V ON V.SALE_DATE = H.SALE_DATE "
         "AND V.LOCKER_NO = H.DECI_LOCKER_NO AND V.LOCKER_SEQ = H.DECI_LOCKER_SEQ "
         "WHERE H.SALE_DATE = :D AND H.TEMP_LOCKER_NO = '999' AND V.PAY_YN = 'N'", 1, any},
        {"places of the bills on 999",
         "SELECT COUNT(DISTINCT UPJANG_CODE) FROM HA030MS WHERE SALE_DATE = :D "
         "AND TEMP_LOCKER_NO = '999' AND UPJANG_CODE BETWEEN '2002' AND '2005'", 4, 4},
        {"bills without lines",
         "SELECT COUNT(*) FROM HA030MS H WHERE H.SALE_DATE = :D AND NOT EXISTS (SELECT 1 "
         "FROM IA010MS I WHERE I.SALE_DATE = H.SALE_DATE AND I.UPJANG_CODE = H.UPJANG_CODE "
         "AND I.POS_NO = H.POS_NO AND I.BILL_NO = H.BILL_NO)", 0, 0},
        {"lines not adding up to their bill",
         "SELECT COUNT(*) FROM HA030MS H WHERE H.SALE_DATE = :D AND H.SALE_AMT <> (SELECT "
         "SUM(I.SALE_AMT) FROM IA010MS I WHERE I.SALE_DATE = H.SALE_DATE "
         "AND I.UPJANG_CODE = H.UPJANG_CODE AND I.POS_NO = H.POS_NO AND I.BILL_NO = H.BILL_NO)",
         0, 0},
        {"payments not adding up to their bill",
         "SELECT COUNT(*) FROM HA030MS H WHERE H.SALE_DATE = :D AND EXISTS (SELECT 1 "
         "FROM IA020MS P WHERE P.SALE_DATE = H.SALE_DATE AND P.UPJANG_CODE = H.UPJANG_CODE "
         "AND P.POS_NO = H.POS_NO AND P.BILL_NO = H.BILL_NO) AND H.SALE_AMT <> (SELECT "
         "SUM(P.SALE_AMT) FROM IA020MS P WHERE P.SALE_DATE = H.SALE_DATE "
         "AND P.UPJANG_CODE = H.UPJANG_CODE AND P.POS_NO = H.POS_NO AND P.BILL_NO = H.BILL_NO)",
         0, 0},
        {"payments of post-paid bills",
         "SELECT COUNT(*) FROM IA020MS P JOIN HA030MS H ON H.SALE_DATE = P.SALE_DATE "
         "AND H.UPJANG_CODE = P.UPJANG_CODE AND H.POS_NO = P.POS_NO AND H.BILL_NO = P.BILL_NO "
         "WHERE P.SALE_DATE = :D", 1, any},
        // Golf-and-stay packages and their meal-coupon rows.
        {"packages", "SELECT COUNT(*) FROM CA010MS WHERE CHECKIN_DATE >= :D", 3, any},
        {"first rounds", "SELECT COUNT(*) FROM CA022MS WHERE UPJANG_CODE = '2001' "
                         "AND REMARKS = '1R'", 3, any},
        {"second rounds", "SELECT COUNT(*) FROM CA022MS WHERE UPJANG_CODE = '2001' "
                          "AND REMARKS = '2R'", 3, any},
        {"second round on the arrival day",
         "SELECT COUNT(*) FROM CA022MS C JOIN CA010MS P ON P.PKG_RSV_NO = C.PKG_RSV_NO "
         "WHERE C.REMARKS = '2R' AND C.COME_DATE = P.CHECKIN_DATE", 1, any},
        {"second round the day after",
         "SELECT COUNT(*) FROM CA022MS C JOIN CA010MS P ON P.PKG_RSV_NO = C.PKG_RSV_NO "
         "WHERE C.REMARKS = '2R' AND C.COME_DATE > P.CHECKIN_DATE", 1, any},
        {"dinner charge kinds",
         "SELECT COUNT(*) FROM CA022MS WHERE CHARGE_GUBUN IN ('42', '43')", 2, any},
        {"coupon rows before the arrival",
         "SELECT COUNT(*) FROM CA022MS C JOIN CA010MS P ON P.PKG_RSV_NO = C.PKG_RSV_NO "
         "WHERE C.COME_DATE < P.CHECKIN_DATE", 0, 0},
        {"coupon numbers given", "SELECT COUNT(*) FROM CA022MS WHERE COUPON_NO IS NOT NULL", 0, 0},
        {"coupon rows on a golf booking",
         "SELECT COUNT(*) FROM CA022MS C WHERE NOT EXISTS (SELECT 1 FROM CA020MS R "
         "WHERE R.RSV_NO = C.RSV_NO AND R.COME_DATE = C.COME_DATE "
         "AND R.COME_TIME = C.COME_TIME)", 0, 0},
    };
    // Row names come from the struct, so a failing case reports its own description.
    for (const auto &r : rows)
        QTest::newRow(r.name) << QString::fromLatin1(r.sql) << r.minimum << r.maximum;
}

void TestDemoData::frontDeskData()
{
    QFETCH(QString, sql);
    QFETCH(qint64, minimum);
    QFETCH(qint64, maximum);
    db::Query q(*m_db);
    q.setSql(sql);
    // Unlike courseOperations, these rows do not all use :D, so the day is bound only when the SQL
    // has that parameter.
    if (q.hasParam(QStringLiteral("D")))
        q.bind(QStringLiteral("D"), ymd(kToday));
    // Each row's SQL yields a single count, read as a 64-bit integer.
    const qint64 n = q.scalar().toLongLong();
    QVERIFY2(n >= minimum, qPrintable(QString::number(n)));
    // The upper bound is checked only when it is not -1.
    if (maximum >= 0)
        QVERIFY2(n <= maximum, qPrintable(QString::number(n)));
}

void TestDemoData::memberPhotos()
{
    // Small JFIF pictures, and one stored photo that is no picture.
    db::Query q(*m_db);
    // Ordered by member number, so failures are reported in a stable order.
    q.setSql(QStringLiteral("SELECT MEMBER_NO, MEMBER_PHOTO FROM BX010MS ORDER BY MEMBER_NO"));
    q.open();
    int pictures = 0;
    int others = 0;
    while (q.next()) {
        // Read as raw bytes, since a photo is binary data and not text.
        const QByteArray bytes = q.bytes(QStringLiteral("MEMBER_PHOTO"));
        // Each stored photo is under 3 KiB (3072 bytes). The message names the member.
        QVERIFY2(bytes.size() < 3 * 1024, qPrintable(q.value(0)));
        // A picture counts when it starts with the JPEG start-of-image marker, has the JFIF
        // identifier of the APP0 segment at bytes 6 to 9, and ends with the end-of-image marker.
        // Anything else counts as "other".
        if (bytes.startsWith("\xff\xd8\xff") && bytes.mid(6, 4) == "JFIF"
            && bytes.endsWith("\xff\xd9"))
            ++pictures;
        else
            ++others;
    }
    QVERIFY(pictures >= 10);
    // Exactly one stored photo fails the picture test, matching the one non-picture described
    // above.
    QCOMPARE(others, 1);
    // Members of one family, most of them with a photo.
    QVERIFY(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM BX010MS X JOIN BB010MS B "
                                        "ON B.MEMBER_NO = X.MEMBER_NO JOIN BB010MS M "
                                        "ON M.MEMBER_NO = B.MAIN_MEMBER_NO "
                                        "WHERE B.MEMBER_NO <> M.MEMBER_NO")) >= 10);
}

// Four days back: every team settled through the posting procedures and closed, the day
// check finds nothing. Five days back: not closed (its faults: demoDaysCheck).
void TestDemoData::closingDays()
{
    // Four days before the fixed day is the closed demo day.
    const QString closed = ymd(kToday.addDays(-4));
    const QHash<QString, QString> c{{QStringLiteral("D"), closed}};
    // The day's close row must say 'Y'.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT CLOSE_YN FROM HC010MS WHERE SALE_DATE = :D"), c),
             QStringLiteral("Y"));
    QVERIFY(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE SALE_DATE = :D"), c)
            >= 10);
    // Unpaid visits, including those with PAY_YN missing, must number zero on the closed day.
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE SALE_DATE = :D "
                                         "AND COALESCE(PAY_YN, 'N') <> 'Y'"), c),
             0);
    // The accounting lines are the front's own sales on the bills.
    QCOMPARE(count(*m_db, QStringLiteral("SELECT SUM(SALE_AMT) FROM IA010MS WHERE SALE_DATE = :D "
                                         "AND UPJANG_CODE = '2001'"), c),
             count(*m_db, QStringLiteral("SELECT (SELECT SUM(PAY_ENTR_AMT + PAY_CART_AMT + "
                                         "PAY_RENT_AMT) FROM HA070MS WHERE SALE_DATE = :D) + "
                                         "(SELECT SUM(PREPAY_TOT_AMT) FROM HA060MS WHERE "
                                         "SALE_DATE = :D)"), c));
    // Recoded by the closing: the prepaid card and the card approved elsewhere.
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM HA050MS WHERE SALE_DATE = :D "
                                         "AND PAY_CODE IN ('170', '125')"), c),
             2);
    // The day check must return no findings. value(0) gives a default finding on an empty list, so
    // the message expression has a value even when the check passes.
    QList<server::DayFinding> findings = server::checkDay(*m_db, closed);
    QVERIFY2(findings.isEmpty(), qPrintable(findings.value(0).description));

    // Five days before is the day kept unclosed.
    const QString faulty = ymd(kToday.addDays(-5));
    // MAX over no rows is NULL, so COALESCE turns a missing close row into 'N'. Either no row or a
    // row without 'Y' passes.
    QVERIFY(m_db->scalar(QStringLiteral("SELECT COALESCE(MAX(CLOSE_YN), 'N') FROM HC010MS "
                                        "WHERE SALE_DATE = :D"),
                         {{QStringLiteral("D"), faulty}})
            != QLatin1String("Y"));
}

// Every day of the demo checks clean but the one kept faulty on purpose, which shows one fault
// of each kind it was given, each once.
void TestDemoData::demoDaysCheck_data()
{
    QTest::addColumn<int>("offset");
    // Fourteen expected findings on the faulty day, each as kind name and key. The comparison in
    // demoDaysCheck depends on their order.
    QTest::addColumn<QStringList>("findings");   // kind and key, in the check's order
    QTest::newRow("five days before: the faulty day")
        << -5
        << QStringList{QStringLiteral("bill-unbalanced D1"),
                       QStringLiteral("card-mismatch 4041D"),
                       QStringLiteral("cash-receipt-over 4051"),
                       QStringLiteral("mark-left 406-1"),
                       QStringLiteral("paid-without-line 407-1"),
                       QStringLiteral("prepaid-without-line 408-1"),
                       QStringLiteral("tender-without-mirror 4041D/1"),
                       QStringLiteral("stray-mirror 4071D/1"),
                       QStringLiteral("register-empty D3"),
                       QStringLiteral("line-arithmetic 403-1"),
                       QStringLiteral("charges-not-taken 402-1"),
                       QStringLiteral("card-cancel-unpaired 4021D/30000100"),
                       QStringLiteral("receipt-items 406-1"),
                       QStringLiteral("bill-key-clash 4011")};
    // Offsets -4 to 6 are eleven more rows, each expecting no findings. With the faulty day, that
    // makes twelve rows.
    for (int offset = -4; offset <= 6; ++offset)
        QTest::newRow(qPrintable(QStringLiteral("day %1").arg(offset))) << offset << QStringList{};
}

void TestDemoData::demoDaysCheck()
{
    QFETCH(int, offset);
    QFETCH(QStringList, findings);
    QStringList found;
    QStringList described;
    // Each finding becomes "kind key" for the comparison. The same text plus the description goes
    // into the failure message.
    for (const server::DayFinding &f : server::checkDay(*m_db, ymd(kToday.addDays(offset)))) {
        found << server::dayFindingKindName(f.kind) + u' ' + f.key;
        described << found.last() + u' ' + f.description;
    }
    // QStringList equality is order-sensitive, so a missing, extra or reordered finding fails. The
    // message lists everything the check actually reported.
    QVERIFY2(found == findings, qPrintable(described.join(u'\n')));
}

void TestDemoData::seedDemoTwice()
{
    // Nineteen tables whose row counts must stay the same when the same day is seeded again.
    const QStringList tables{QStringLiteral("ZA010MS"), QStringLiteral("ZA050MS"),
                             QStringLiteral("BB010MS"), QStringLiteral("CX032MS"),
                             QStringLiteral("CA020MS"), QStringLiteral("HA010MS"),
                             QStringLiteral("HA011MS"), QStringLiteral("HA012MS"),
                             QStringLiteral("HE020MS"), QStringLiteral("HF010MS"),
                             QStringLiteral("HA200MS"), QStringLiteral("ZX010MS"),
                             QStringLiteral("BX010MS"), QStringLiteral("HD030MS"),
                             QStringLiteral("CA010MS"), QStringLiteral("CA022MS"),
                             QStringLiteral("HA030MS"), QStringLiteral("IA010MS"),
                             QStringLiteral("JB010MS")};
    QHash<QString, qint64> before;
    // Row counts taken before the second seeding.
    for (const QString &t : tables)
        before.insert(t, count(*m_db, QStringLiteral("SELECT COUNT(*) FROM ") + t));
    try {
        // Seeding the same day again must add nothing. Database errors become a test failure, as
        // in initTestCase.
        server::seedDemo(*m_db, kToday);
    } catch (const db::DbError &e) {
        QFAIL(qPrintable(e.text()));
    }
    for (const QString &t : tables)
        QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM ") + t), before.value(t));
    // A day later only the new seventh day is added, and that day's first players.
    const qint64 events = count(*m_db, QStringLiteral("SELECT COUNT(*) FROM FA010MS"));
    // Moving the day one ahead covers days 1 to 7. Only day 7 is new, so the sheet goes from seven
    // distinct dates to eight.
    server::seedDemo(*m_db, kToday.addDays(1));
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(DISTINCT USE_DATE) FROM CX032MS")), 8);
    // The one-day move adds no events.
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM FA010MS")), events);
    // The new fixed day gets at least ten visits.
    QVERIFY(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE SALE_DATE = :D"),
                  {{QStringLiteral("D"), ymd(kToday.addDays(1))}})
            >= 10);
    // Ten days later a new week with its own events.
    server::seedDemo(*m_db, kToday.addDays(10));
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(DISTINCT USE_DATE) FROM CX032MS")), 15);
    QVERIFY(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM FA010MS")) > events);
    QVERIFY(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM CA020MS WHERE COME_DATE = :D "
                                        "AND RSV_GUBUN = '03'"),
                  {{QStringLiteral("D"), ymd(kToday.addDays(10))}})
            >= 4);
    // The employees are not seeded again on any of the moves.
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM ZA010MS")),
             before.value(QStringLiteral("ZA010MS")));
}

void TestDemoData::volume()
{
    QList<int> calls;
    // Adds three history days before the fixed day. The progress callback must always report a
    // total of 3. The return value is the number of rows written.
    const qint64 rows = server::seedVolume(*m_db, 3, kToday,
                                           [&](int done, int total) {
                                               QCOMPARE(total, 3);
                                               calls.append(done);
                                           });
    // The last progress call reports all three days done.
    QCOMPARE(calls.last(), 3);
    const QHash<QString, QString> range{{QStringLiteral("F"), ymd(kToday.addDays(-3))},
                                        {QStringLiteral("T"), ymd(kToday.addDays(-1))}};
    const qint64 visits = count(*m_db, QStringLiteral("SELECT COUNT(*) FROM HA010MS "
                                                      "WHERE SALE_DATE BETWEEN :F AND :T"), range);
    // 1080 to 1320 visits over three days, that is 360 to 440 a day on average.
    QVERIFY2(visits >= 1080 && visits <= 1320, qPrintable(QString::number(visits)));
    // More than four rows are written per visit.
    QVERIFY(rows > visits * 4);
    // The demo days are left alone.
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE SALE_DATE = :D "
                                         "AND PAY_YN = 'N'"), {{QStringLiteral("D"), ymd(kToday)}})
                 > 0,
             true);
    // Each day is closed.
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM HC010MS WHERE CLOSE_YN = 'Y' "
                                         "AND SALE_DATE BETWEEN :F AND :T"), range),
             3);

    // Bills: the lines of a bill add up to the payments of its visits.
    QHash<QString, QString> billOfVisit;   // date|locker|seq -> date|pay no
    QHash<QString, qint64> billTotal;
    QHash<QString, qint64> paid;
    {
        db::Query q(*m_db);
        q.setSql(QStringLiteral("SELECT SALE_DATE, LOCKER_NO, LOCKER_SEQ, PAY_NO, PAY_TOT_AMT, "
                                "PAY_ENTR_AMT, PAY_CART_AMT, PAY_RENT_AMT, PAY_HUBL_AMT "
                                "FROM HA070MS WHERE SALE_DATE BETWEEN :F AND :T"));
        q.bind(QStringLiteral("F"), range.value("F"));
        q.bind(QStringLiteral("T"), range.value("T"));
        q.open();
        while (q.next()) {
            const QString bill = q.value(0) + '|' + q.value(3);
            billOfVisit.insert(q.value(0) + '|' + q.value(1) + '|' + q.value(2), bill);
            // Several visits may share one PAY_NO, so their totals add into one bill.
            billTotal[bill] += q.value(4).toLongLong();
            // Each settlement row's total is the sum of its entrance, cart, rental and
            // PAY_HUBL_AMT parts.
            QCOMPARE(q.value(4).toLongLong(), q.value(5).toLongLong() + q.value(6).toLongLong()
                                                  + q.value(7).toLongLong()
                                                  + q.value(8).toLongLong());
        }
        // One settlement row per visit: a duplicate key would shrink the map below the visit
        // count.
        QCOMPARE(billOfVisit.size(), int(visits));
        // The same query object is reused with new SQL, so both parameters are bound again.
        q.setSql(QStringLiteral("SELECT SALE_DATE, LOCKER_NO, LOCKER_SEQ, PAY_AMT FROM HA050MS "
                                "WHERE SALE_DATE BETWEEN :F AND :T"));
        q.bind(QStringLiteral("F"), range.value("F"));
        q.bind(QStringLiteral("T"), range.value("T"));
        q.open();
        while (q.next()) {
            const QString visit = q.value(0) + '|' + q.value(1) + '|' + q.value(2);
            // Every payment must belong to a visit that has a settlement row. Otherwise the
            // payment would be added under an empty bill key.
            QVERIFY2(billOfVisit.contains(visit), qPrintable(visit));
            paid[billOfVisit.value(visit)] += q.value(3).toLongLong();
        }
    }
    // More than 200 distinct bills over the three days.
    QVERIFY(billTotal.size() > 200);
    // A bill with no payments reads 0 from `paid` and fails unless its total is 0 too.
    for (auto it = billTotal.cbegin(); it != billTotal.cend(); ++it)
        QVERIFY2(paid.value(it.key()) == it.value(), qPrintable(it.key()));

    // Card payments and card approvals agree; green fees split into their taxes.
    QCOMPARE(count(*m_db, QStringLiteral("SELECT SUM(PAY_AMT) FROM HA050MS WHERE PAY_CODE = '120' "
                                         "AND SALE_DATE BETWEEN :F AND :T"), range),
             count(*m_db, QStringLiteral("SELECT SUM(SALE_AMT) FROM IA030MS WHERE "
                                         "UPJANG_CODE = '2001' AND SALE_DATE BETWEEN :F AND :T"),
                   range));
    // Across every date, not only the history, each green-fee line (MENU_GUBUN '21') splits
    // exactly into net amount and its five taxes.
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM HA020MS WHERE MENU_GUBUN = '21' "
                                         "AND SALE_AMT <> NET_AMT + VAT_AMT + EXCISE_AMT "
                                         "+ EDU_AMT "
                                         "+ VILLAGE_AMT + SPORTS_AMT")),
             0);
    // Bill numbers are unique per date (one PAY_NO per bill, never shared across teams).
    QCOMPARE(count(*m_db, QStringLiteral(
                 "SELECT COUNT(*) FROM (SELECT SALE_DATE, PAY_NO FROM HA070MS "
                 "GROUP BY SALE_DATE, PAY_NO "
                 "HAVING COUNT(DISTINCT IO_GUBUN || COME_TIME) > 1) X")),
             0);
    // Days already there are skipped.
    QCOMPARE(server::seedVolume(*m_db, 3, kToday), 0);
}

void TestDemoData::greenFeeTaxes()
{
    // Every green-fee row and every bill line, on the demo days and in the history, holds the
    // taxes the server's split gives for its amount and its visit's charge kind: members
    // without the sports fund, the others with it.
    struct Row
    {
        // Label naming the table, date, locker and sequence, used in failure messages.
        QString what;
        QString charge;
        qint64 amount = 0;
        // Defaults to one, and is overwritten by the stored SALE_QTY.
        qint64 qty = 1;
        // Six amounts in the order net, VAT, excise, education, village and sports fund, the same
        // order as `expected` below.
        QList<qint64> parts;
    };
    QList<Row> rows;
    db::Query q(*m_db);
    // Amounts as text on both sides: HA070MS keeps some of them as text (a merged bill joins
    // several), and PostgreSQL does not unite BIGINT with TEXT.
    q.setSql(QString::fromLatin1(
        "SELECT 'HA020MS ' || C.SALE_DATE || ' ' || C.LOCKER_NO || '-' || C.LOCKER_SEQ, "
        "V.CHARGE_GUBUN, ") + asText("C", "SALE_AMT SALE_QTY NET_AMT VAT_AMT EXCISE_AMT EDU_AMT "
                                     "VILLAGE_AMT SPORTS_AMT") +
        QString::fromLatin1(" FROM HA020MS C JOIN HA010MS V "
        "ON V.SALE_DATE = C.SALE_DATE AND V.LOCKER_NO = C.LOCKER_NO "
        "AND V.LOCKER_SEQ = C.LOCKER_SEQ WHERE C.MENU_GUBUN = '21' "
        "UNION ALL "
        "SELECT 'HA070MS ' || B.SALE_DATE || ' ' || B.LOCKER_NO || '-' || B.LOCKER_SEQ, "
        "V.CHARGE_GUBUN, ") + asText("B", "PAY_ENTR_AMT SALE_QTY NET_AMT VAT_AMT EXCISE_AMT EDU_AMT "
                                     "VILLAGE_AMT SPORTS_AMT") +
        QString::fromLatin1(" FROM HA070MS B JOIN HA010MS V "
        "ON V.SALE_DATE = B.SALE_DATE AND V.LOCKER_NO = B.LOCKER_NO "
        "AND V.LOCKER_SEQ = B.LOCKER_SEQ"));
    q.open();
    while (q.next()) {
        // The label, the charge kind, the amount and the quantity come first. All values arrive as
        // text and are read as integers.
        Row r{q.value(0), q.value(1), q.value(2).toLongLong(), q.value(3).toLongLong(), {}};
        // Columns 4 to 9 are the six stored parts.
        for (int i = 4; i < 10; ++i)
            r.parts.append(q.value(i).toLongLong());
        rows.append(r);
    }
    q.close();
    // More than 1000 rows, since the volume history of the previous slot is included.
    QVERIFY(rows.size() > 1000);
    int members = 0;
    int others = 0;
    for (const Row &r : rows) {
        // The expected split is recomputed from the visit's charge kind, the amount and the
        // quantity, and must match the stored parts exactly.
        const server::TaxBreakdown b = server::greenFeeBreakdown(*m_db, r.charge, r.amount, r.qty);
        const QList<qint64> expected{b.netAmt, b.vatAmt, b.exciseAmt, b.eduAmt, b.villageAmt,
                                     b.sportsAmt};
        QVERIFY2(r.parts == expected, qPrintable(r.what + QLatin1Char(' ') + r.charge));
        // Charge kinds starting with '0' are counted as members and all others as non-members. The
        // conditional picks which counter to increment.
        ++(r.charge.startsWith(QLatin1Char('0')) ? members : others);
    }
    // Both groups must occur, so the split is checked both with and without the sports fund.
    QVERIFY(members > 0);
    QVERIFY(others > 0);
}

// Builds `main` around a QCoreApplication with no GUI. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDemoData)
#include "tst_demodata.moc"
