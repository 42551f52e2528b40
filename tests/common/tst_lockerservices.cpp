/*
 * Tests the locker, team and day query functions against a test database that is created once and
 * emptied of the listed tables before every test function. Each test seeds rows, mostly visit rows
 * in HA010MS through the visit helper, then compares what the service functions return, with
 * data-driven cases supplied by the matching _data functions. Cleanup fails any test after which a
 * message was shown through MessageSeam. lockerStatRace opens two more connections from worker
 * threads. The last test swaps the shared database for a broken one to check the fallback answers,
 * then reopens it.
 */
#include "CommonTestDb.h"

#include "core/Globals.h"
#include "common/LockerServices.h"

#include <QtTest>

#include <atomic>
#include <thread>

// Locker, team and day services on a fresh database: sequences and open visits, the
// settled-tests, counters of the closing screen, bill numbers, course records and the
// conditional locker-status update (two connections racing for one locker).

namespace {

const QString kDay = QStringLiteral("20240603");   // a Monday
// The day before kDay; rows dated here are noise that every date-filtered query must ignore.
const QString kOtherDay = QStringLiteral("20240602");

// Visits written "seq:payYn" for one locker ("1:N,2:Y").
QList<QPair<int, QString>> parseVisits(const QString &text)
{
    // Empty text yields an empty list because empty parts are skipped; "9:Y,10:N" yields {9,"Y"}
    // and {10,"N"}, the flag being everything after the first colon.
    QList<QPair<int, QString>> out;
    for (const QString &v : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out.append({v.section(QLatin1Char(':'), 0, 0).toInt(), v.section(QLatin1Char(':'), 1)});
    return out;
}

} // namespace

// Qt Test runs initTestCase once, then init, the slot and cleanup for each slot (once per data row
// for data-driven slots), and cleanupTestCase last.
class TestLockerServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void lockerVisits_data();
    void lockerVisits();
    void loadLockerInfo();
    void loadLockerInfoMissing();
    void prepay_data();
    void prepay();
    void billNumbers();
    void teamCounters();
    void isTeamPaid_data();
    void isTeamPaid();
    void isReservationPaid_data();
    void isReservationPaid();
    void dayStatus();
    void serverDayName_data();
    void serverDayName();
    void courseOperations();
    void coursePars();

    void lockerStat_data();
    void lockerStat();
    void lockerStatRace();

    void failuresGiveDocumentedResults();

private:
    // Inserts one HA010MS visit row with course IC and time 0700 unless extra overrides them.
    void visit(const QString &date, const QString &locker, int seq, const QString &payYn,
               const CommonTestDb::Values &extra = {});
    // Shared by every test function; init empties its tables, so no test may rely on rows left by
    // another.
    CommonTestDb m_db;
};

void TestLockerServices::initTestCase()
{
    COMMON_DB_INIT(m_db);
    // The services read these globals; lockerStat expects exactly these two values in U_EMP_NO and
    // U_IP after a user-made status change.
    EmpNo = QStringLiteral("1001");
    LocalIp = QStringLiteral("10.0.0.7");
}

void TestLockerServices::cleanupTestCase()
{
    m_db.destroy();
}

void TestLockerServices::init()
{
    // Only these tables are emptied, so a test that seeds any other table would leak rows into the
    // next test or data row.
    m_db.clear({"HA010MS", "HA060MS", "HA070MS", "HA071MS", "HA011MS", "HA200MS", "CA030MS",
                "FA010MS", "HC010MS", "CX032MS", "HE020MS", "HF010MS"});
}

void TestLockerServices::cleanup()
{
    // Any message shown during a test fails it, so even the fallback paths in
    // failuresGiveDocumentedResults must finish without showing one.
    QCOMPARE(MessageSeam::shown().size(), 0);
    MessageSeam::clear();
}

void TestLockerServices::visit(const QString &date, const QString &locker, int seq,
                               const QString &payYn, const CommonTestDb::Values &extra)
{
    CommonTestDb::Values values{{"SALE_DATE", date},
                                {"LOCKER_NO", locker},
                                {"LOCKER_SEQ", QString::number(seq)},
                                {"PAY_YN", payYn},
                                {"COME_COURSE", "IC"},
                                {"COME_TIME", "0700"}};
    // An extra column with a default's name replaces that default, e.g. {"COME_COURSE","OC"} turns
    // IC into OC; any other column, such as RSV_NO, is appended.
    for (const auto &e : extra) {
        bool replaced = false;
        for (auto &v : values) {
            if (v.first == e.first) {
                v.second = e.second;
                replaced = true;
            }
        }
        if (!replaced)
            values.append(e);
    }
    m_db.insert(QStringLiteral("HA010MS"), values);
}

void TestLockerServices::lockerVisits_data()
{
    QTest::addColumn<QString>("visits");
    QTest::addColumn<QString>("nextSeq");
    QTest::addColumn<QString>("openSeq");
    QTest::addColumn<bool>("free");
    QTest::addColumn<int>("count");

    // nextSeq is the highest sequence plus one, openSeq is the latest visit's sequence only while
    // it is unpaid, and free means no visit of the day is open.
    QTest::newRow("not used that day") << "" << "1" << "" << true << 0;
    QTest::newRow("one open visit") << "1:N" << "2" << "1" << false << 1;
    QTest::newRow("visits 1 and 2, latest open") << "1:Y,2:N" << "3" << "2" << false << 2;
    // Visit 1 is still open, so the locker is not free, yet openSeq stays empty because only the
    // latest visit, here settled, is considered.
    QTest::newRow("latest settled, earlier open") << "1:N,2:Y" << "3" << "" << false << 2;
    QTest::newRow("all settled") << "1:Y,2:Y" << "3" << "" << true << 2;
    // The next sequence follows the highest one, 5+1=6, not the count, 3+1=4.
    QTest::newRow("gap in sequences") << "1:Y,2:Y,5:Y" << "6" << "" << true << 3;
    // Compared as text, "9" would sort after "10"; the expected 11 and 10 show the sequences are
    // compared as numbers.
    QTest::newRow("ten and more sort as numbers") << "9:Y,10:N" << "11" << "10" << false << 2;
}

void TestLockerServices::lockerVisits()
{
    QFETCH(QString, visits);
    QFETCH(QString, nextSeq);
    QFETCH(QString, openSeq);
    QFETCH(bool, free);
    QFETCH(int, count);

    for (const auto &v : parseVisits(visits))
        visit(kDay, QStringLiteral("105"), v.first, v.second);
    // Noise: the same locker on another day, another locker on the day.
    visit(kOtherDay, QStringLiteral("105"), 7, QStringLiteral("N"));
    visit(kDay, QStringLiteral("106"), 8, QStringLiteral("N"));

    // Each answer must count only locker 105 on kDay, ignoring the kOtherDay row with sequence 7
    // and locker 106.
    QCOMPARE(NextLockerSeq(kDay, QStringLiteral("105")), nextSeq);
    QCOMPARE(GetOpenLockerSeq(kDay, QStringLiteral("105")), openSeq);
    QCOMPARE(IsLockerFree(kDay, QStringLiteral("105")), free);
    QCOMPARE(CountLockerVisits(kDay, QStringLiteral("105")), count);
}

void TestLockerServices::loadLockerInfo()
{
    m_db.insert("FA010MS", {{"EVENT_NO", "4120240001"}, {"EVENT_NAME", "한빛전자 친선골프"}});
    m_db.insert("CA030MS", {{"RSV_NO", "R0001"}, {"SEQ_NO", "1"}, {"DEPOSIT_AMT", "100000"}});
    m_db.insert("CA030MS", {{"RSV_NO", "R0001"}, {"SEQ_NO", "2"}, {"DEPOSIT_AMT", "-30000"}});
    m_db.insert("CA030MS", {{"RSV_NO", "R0002"}, {"SEQ_NO", "1"}, {"DEPOSIT_AMT", "55000"}});
    visit(kDay, "021", 1, "Y", {{"COME_NAME", "첫손님"}, {"RSV_NO", "R0002"}});
    visit(kDay, "021", 2, "N",
          {{"COME_COURSE", "OC"}, {"COME_TIME", "0732"}, {"COME_NAME", "홍길동"},
           {"MEMBER_NO", "0012345600"}, {"EVENT_NO", "4120240001"}, {"CHARGE_GUBUN", "00"},
           {"RSV_NO", "R0001"}, {"JIBUL_LOCKER_NO", "020"}, {"JIBUL_LOCKER_SEQ", "1"},
           {"PREPAY_TIME", "0650"}});
    visit(kOtherDay, "021", 3, "N");

    // Visit 2 is both the latest and the only open visit of kDay, so either rule selects it; the
    // sequence-3 row lies on kOtherDay and must be ignored.
    const TLockerInfo i = LoadLockerInfo(kDay, QStringLiteral("021"));
    QCOMPARE(i.LockerNo, QStringLiteral("021"));
    QCOMPARE(i.LockerSeq, QStringLiteral("2"));
    QCOMPARE(i.ComeCourse, QStringLiteral("OC"));
    // The course code and the come time are also returned in display form: OC as "OUT" and "0732"
    // as "07:32".
    QCOMPARE(i.ComeCourseName, QStringLiteral("OUT"));
    QCOMPARE(i.ComeTime, QStringLiteral("0732"));
    QCOMPARE(i.ComeTimeText, QStringLiteral("07:32"));
    QCOMPARE(i.ComeName, QStringLiteral("홍길동"));
    QCOMPARE(i.MemberNo, QStringLiteral("0012345600"));
    QCOMPARE(i.EventNo, QStringLiteral("4120240001"));
    // The event name is looked up in FA010MS through the visit's EVENT_NO.
    QCOMPARE(i.EventName, QStringLiteral("한빛전자 친선골프"));
    QCOMPARE(i.ChargeGubun, QStringLiteral("00"));
    QCOMPARE(i.ChargeName, QStringLiteral("정회원"));
    QCOMPARE(i.RsvNo, QStringLiteral("R0001"));
    // The deposit sums every CA030MS row of R0001: 100000 + (-30000) = 70000; R0002's 55000
    // belongs to visit 1 and is not included.
    QCOMPARE(i.RsvDeposit, qint64(70000));
    QCOMPARE(i.JibulLockerNo, QStringLiteral("020"));
    QCOMPARE(i.JibulLockerSeq, QStringLiteral("1"));
    QCOMPARE(i.PrepayTime, QStringLiteral("0650"));
    QCOMPARE(i.PayYN, QStringLiteral("N"));
}

void TestLockerServices::loadLockerInfoMissing()
{
    // Locker 022 has a visit only on kOtherDay, so every field comes back empty and the deposit
    // stays 0 even though R9 has a deposit row.
    visit(kOtherDay, "022", 1, "N", {{"COME_NAME", "어제손님"}, {"RSV_NO", "R9"}});
    m_db.insert("CA030MS", {{"RSV_NO", "R9"}, {"SEQ_NO", "1"}, {"DEPOSIT_AMT", "1000"}});
    const TLockerInfo i = LoadLockerInfo(kDay, QStringLiteral("022"));
    QVERIFY(i.LockerNo.isEmpty() && i.LockerSeq.isEmpty() && i.ComeName.isEmpty());
    QVERIFY(i.ComeTimeText.isEmpty() && i.PayYN.isEmpty() && i.RsvNo.isEmpty());
    QCOMPARE(i.RsvDeposit, qint64(0));
    // A visit without reservation has no deposit.
    visit(kDay, "023", 1, "N");
    // Without RSV_NO and CHARGE_GUBUN on the visit, the deposit is 0 and no charge name is found.
    QCOMPARE(LoadLockerInfo(kDay, QStringLiteral("023")).RsvDeposit, qint64(0));
    QCOMPARE(LoadLockerInfo(kDay, QStringLiteral("023")).ChargeName, QString());
}

void TestLockerServices::prepay_data()
{
    QTest::addColumn<QString>("prepayTime");
    QTest::addColumn<bool>("withRow");
    QTest::addColumn<bool>("hasPrepay");

    QTest::newRow("prepaid visit") << "0650" << true << true;
    QTest::newRow("not prepaid") << "" << true << false;
    QTest::newRow("no such visit") << "" << false << false;
}

void TestLockerServices::prepay()
{
    QFETCH(QString, prepayTime);
    QFETCH(bool, withRow);
    QFETCH(bool, hasPrepay);
    // Without the row, HasPrepayTime must answer false rather than fall back to its "settled"
    // answer for failed reads.
    if (withRow)
        visit(kDay, "030", 1, "N", {{"PREPAY_TIME", prepayTime}});
    QCOMPARE(HasPrepayTime(kDay, QStringLiteral("030"), QStringLiteral("1")), hasPrepay);

    // Inserted even when no visit row exists, which shows LoadPrePayInfo reads HA060MS by date,
    // locker and sequence alone.
    m_db.insert("HA060MS", {{"SALE_DATE", kDay}, {"LOCKER_NO", "030"}, {"LOCKER_SEQ", "1"},
                            {"PAY_UNIT", "B"}, {"PREPAY_ENTR", "Y"}, {"PREPAY_CART", "N"},
                            {"PREPAY_RENT", "Y"}, {"PAY_NO", "4"}});
    const TPrePayInfo p = LoadPrePayInfo(kDay, QStringLiteral("030"), QStringLiteral("1"));
    QCOMPARE(QStringList({p.PayUnit, p.PrepayEntr, p.PrepayCart, p.PrepayRent}),
             QStringList({"B", "Y", "N", "Y"}));
    // No HA060MS row for sequence 2, so the struct comes back with empty fields.
    const TPrePayInfo none = LoadPrePayInfo(kDay, QStringLiteral("030"), QStringLiteral("2"));
    QVERIFY(none.PayUnit.isEmpty() && none.PrepayEntr.isEmpty());
}

void TestLockerServices::billNumbers()
{
    // On a day without bills, both numbers start at 1.
    QCOMPARE(NextPrepayNo(kDay), QStringLiteral("1"));
    QCOMPARE(NextPostPayNo(kDay), QStringLiteral("1"));

    m_db.insert("HA060MS", {{"SALE_DATE", kDay}, {"LOCKER_NO", "001"}, {"LOCKER_SEQ", "1"},
                            {"PAY_NO", "3"}});
    m_db.insert("HA060MS", {{"SALE_DATE", kOtherDay}, {"LOCKER_NO", "001"}, {"LOCKER_SEQ", "1"},
                            {"PAY_NO", "40"}});
    m_db.insert("HA070MS", {{"SALE_DATE", kDay}, {"LOCKER_NO", "001"}, {"LOCKER_SEQ", "1"},
                            {"PAY_NO", "9"}, {"PAY_UNIT", "A"}});
    m_db.insert("HA070MS", {{"SALE_DATE", kDay}, {"LOCKER_NO", "002"}, {"LOCKER_SEQ", "1"},
                            {"PAY_NO", "9"}, {"PAY_UNIT", "A"}});
    // Prepay takes kDay's highest HA060MS number plus one, 3+1=4, ignoring kOtherDay's 40; the two
    // post-pay rows sharing number 9 give 9+1=10.
    QCOMPARE(NextPrepayNo(kDay), QStringLiteral("4"));
    QCOMPARE(NextPostPayNo(kDay), QStringLiteral("10"));
    QCOMPARE(GetPostPayUnit(kDay, QStringLiteral("002"), QStringLiteral("1")),
             QStringLiteral("A"));
    // Locker 002 has no sequence-2 post-pay row, so the unit is empty.
    QCOMPARE(GetPostPayUnit(kDay, QStringLiteral("002"), QStringLiteral("2")), QString());

    // A number in the register counts as used even when its bill rows are gone.
    m_db.insert("HA071MS", {{"SALE_DATE", kDay}, {"PAY_GUBUN", "D"}, {"PAY_NO", "12"}});
    m_db.insert("HA071MS", {{"SALE_DATE", kDay}, {"PAY_GUBUN", "P"}, {"PAY_NO", "5"}});
    // The D register entry raises the post-pay number from 10 to 12+1=13 and the P entry raises
    // prepay from 4 to 5+1=6, so each takes the larger of the bill rows and the register.
    QCOMPARE(NextPostPayNo(kDay), QStringLiteral("13"));
    QCOMPARE(NextPrepayNo(kDay), QStringLiteral("6"));
}

void TestLockerServices::teamCounters()
{
    // IC 0700: four settled players; OC 0707: one settled, two open; IC 0714: two open.
    int locker = 100;
    // Each flag character is one player on its own locker, numbered 101 upward across teams, with
    // the sequence restarting at 1 per team.
    auto team = [&](const QString &course, const QString &time, const QString &flags) {
        int seq = 0;
        for (QChar f : flags)
            visit(kDay, QString::number(++locker), ++seq, QString(f),
                  {{"COME_COURSE", course}, {"COME_TIME", time}});
    };
    team("IC", "0700", "YYYY");
    team("OC", "0707", "YNN");
    team("IC", "0714", "NN");
    visit(kOtherDay, "100", 1, "N", {{"COME_TIME", "0900"}});

    // 4+3+2 = 9 visitors in 3 course/time teams; paid counts teams with a settled player (IC 0700,
    // OC 0707), unpaid those with an open one (OC 0707, IC 0714), so a mixed team counts in both.
    QCOMPARE(CountVisitors(kDay), 9);
    QCOMPARE(CountTeams(kDay), 3);
    QCOMPARE(CountPaidTeams(kDay), 2);
    QCOMPARE(CountUnpaidTeams(kDay), 2);
    // A day without visits gives 0 for all four counts.
    QCOMPARE(CountVisitors(QStringLiteral("20240101")), 0);
    QCOMPARE(CountTeams(QStringLiteral("20240101")), 0);
    QCOMPARE(CountPaidTeams(QStringLiteral("20240101")), 0);
    QCOMPARE(CountUnpaidTeams(QStringLiteral("20240101")), 0);
}

void TestLockerServices::isTeamPaid_data()
{
    QTest::addColumn<QString>("course");
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("paid");

    QTest::newRow("all settled") << "IC" << "0700" << true;
    // One settled player is enough to count the team as paid.
    QTest::newRow("one of three settled") << "OC" << "0707" << true;
    QTest::newRow("all open") << "IC" << "0714" << false;
    // A team is identified by course and time together, so OC 0700 matches nothing.
    QTest::newRow("same time, other course") << "OC" << "0700" << false;
    QTest::newRow("no such team") << "IC" << "1200" << false;
}

void TestLockerServices::isTeamPaid()
{
    QFETCH(QString, course);
    QFETCH(QString, time);
    QFETCH(bool, paid);
    visit(kDay, "101", 1, "Y", {{"COME_COURSE", "IC"}, {"COME_TIME", "0700"}});
    visit(kDay, "102", 1, "N", {{"COME_COURSE", "OC"}, {"COME_TIME", "0707"}});
    visit(kDay, "103", 1, "Y", {{"COME_COURSE", "OC"}, {"COME_TIME", "0707"}});
    visit(kDay, "104", 1, "N", {{"COME_COURSE", "IC"}, {"COME_TIME", "0714"}});
    visit(kOtherDay, "105", 1, "Y", {{"COME_COURSE", "IC"}, {"COME_TIME", "0714"}});
    QCOMPARE(IsTeamPaid(kDay, course, time), paid);
}

void TestLockerServices::isReservationPaid_data()
{
    QTest::addColumn<QString>("locker");
    QTest::addColumn<bool>("paid");

    // A visit counts as paid when any visit with its RSV_NO is settled, whatever the date, as
    // locker 204 shows through its kOtherDay visit.
    QTest::newRow("a player of the booking settled") << "201" << true;
    QTest::newRow("the settled player himself") << "202" << true;
    QTest::newRow("booking settled on another day") << "204" << true;
    QTest::newRow("nobody of the booking settled") << "205" << false;
    // Locker 208's settled visit has no reservation either, yet 207 stays unpaid: an empty
    // reservation is not matched to other empty ones.
    QTest::newRow("no reservation") << "207" << false;
    QTest::newRow("no such visit") << "299" << false;
}

void TestLockerServices::isReservationPaid()
{
    QFETCH(QString, locker);
    QFETCH(bool, paid);
    visit(kDay, "201", 1, "N", {{"RSV_NO", "R100"}});
    visit(kDay, "202", 1, "Y", {{"RSV_NO", "R100"}});
    visit(kDay, "204", 1, "N", {{"RSV_NO", "R200"}});
    visit(kOtherDay, "204", 1, "Y", {{"RSV_NO", "R200"}});
    visit(kDay, "205", 1, "N", {{"RSV_NO", "R300"}});
    visit(kDay, "206", 1, "N", {{"RSV_NO", "R300"}});
    visit(kDay, "207", 1, "N");
    visit(kDay, "208", 1, "Y");   // settled visit without reservation
    QCOMPARE(IsReservationPaid(kDay, locker, QStringLiteral("1")), paid);
}

void TestLockerServices::dayStatus()
{
    // A day is closed only with a row whose CLOSE_YN is "Y"; a day without a row counts as open.
    m_db.insert("HC010MS", {{"SALE_DATE", kDay}, {"CLOSE_YN", "Y"}});
    m_db.insert("HC010MS", {{"SALE_DATE", kOtherDay}, {"CLOSE_YN", "N"}});
    QVERIFY(IsDayClosed(kDay));
    QVERIFY(!IsDayClosed(kOtherDay));
    QVERIFY(!IsDayClosed(QStringLiteral("20240604")));

    m_db.insert("CX032MS", {{"USE_DATE", kDay}, {"COURSE_CODE", "IC"}, {"TEE_TIME", "0700"}});
    QVERIFY(HasTeeTimes(kDay));
    QVERIFY(!HasTeeTimes(kOtherDay));

    m_db.insert("HE020MS", {{"WORK_DATE", kDay}, {"CADY_NO", "C001"}, {"WORK_GUBUN", "01"}});
    // NoCaddyAttendance is true when the date has no HE020MS row.
    QVERIFY(!NoCaddyAttendance(kDay));
    QVERIFY(NoCaddyAttendance(kOtherDay));
}

void TestLockerServices::serverDayName_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("name");

    // Valid yyyyMMdd text gives the weekday name; an impossible date, a wrong length or separators
    // give an empty string.
    QTest::newRow("monday") << "20240603" << "월요일";
    QTest::newRow("sunday") << "20240609" << "일요일";
    QTest::newRow("saturday") << "20240608" << "토요일";
    // 2024 is a leap year, so this date is valid, while the same day in 2023 is not.
    QTest::newRow("leap day") << "20240229" << "목요일";
    QTest::newRow("no such day") << "20240231" << "";
    QTest::newRow("february 29 of a common year") << "20230229" << "";
    QTest::newRow("month 13") << "20241301" << "";
    QTest::newRow("short") << "202406" << "";
    QTest::newRow("formatted") << "2024-06-03" << "";
    QTest::newRow("empty") << "" << "";
}

void TestLockerServices::serverDayName()
{
    QFETCH(QString, date);
    QFETCH(QString, name);
    QCOMPARE(ServerDayName(date), name);
}

void TestLockerServices::courseOperations()
{
    // Both checks match on date, course and time; one HA011MS row with a caddy number makes both
    // true.
    QVERIFY(!HasGameProgress(kDay, QStringLiteral("IC"), QStringLiteral("0700")));
    QVERIFY(!HasCaddyAssigned(kDay, QStringLiteral("IC"), QStringLiteral("0700")));
    m_db.insert("HA011MS", {{"POST_DATE", kDay}, {"POST_COURSE", "IC"}, {"POST_TIME", "0700"},
                            {"SEQ_NO", "1"}, {"CADY_NO", "C001"}});
    QVERIFY(HasGameProgress(kDay, QStringLiteral("IC"), QStringLiteral("0700")));
    QVERIFY(HasCaddyAssigned(kDay, QStringLiteral("IC"), QStringLiteral("0700")));
    QVERIFY(!HasGameProgress(kDay, QStringLiteral("OC"), QStringLiteral("0700")));
    QVERIFY(!HasGameProgress(kOtherDay, QStringLiteral("IC"), QStringLiteral("0700")));
}

void TestLockerServices::coursePars()
{
    // Holes 1 to 8 of IC; hole 9 exists only for OC, so it must not leak into IC's result.
    const int pars[] = {4, 5, 3, 4, 4, 3, 5, 4};
    for (int h = 1; h <= 8; ++h)
        m_db.insert("HF010MS", {{"COURSE_GUBUN", "IC"}, {"HOLE", QString::number(h)},
                                {"PAR", QString::number(pars[h - 1])}});
    m_db.insert("HF010MS", {{"COURSE_GUBUN", "OC"}, {"HOLE", "9"}, {"PAR", "5"}});

    const TCoursePars ic = LoadCoursePars(QStringLiteral("IC"));
    for (int h = 0; h < 8; ++h)
        QCOMPARE(ic[h], pars[h]);
    // Index 8, hole 9, has no IC row and stays 0; index 9 holds the total 4+5+3+4+4+3+5+4 = 32.
    QCOMPARE(ic[8], 0);
    QCOMPARE(ic[9], 32);
    // An unknown course gives a value equal to a default-built TCoursePars.
    QVERIFY(LoadCoursePars(QStringLiteral("XX")) == TCoursePars{});
}

void TestLockerServices::lockerStat_data()
{
    QTest::addColumn<QString>("locker");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("newStat");
    QTest::addColumn<bool>("bySystem");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("after");

    // Locker "300" is vacant ("V") before each case.
    QTest::newRow("vacant to being registered") << "300" << "V" << "M" << false << true << "M";
    QTest::newRow("by the system") << "300" << "V" << "I" << true << true << "I";
    QTest::newRow("status differs: refused") << "300" << "M" << "I" << false << false << "V";
    QTest::newRow("empty expected status") << "300" << "" << "M" << false << false << "V";
    QTest::newRow("empty new status") << "300" << "V" << "" << false << false << "V";
    QTest::newRow("unknown locker") << "399" << "V" << "M" << false << false << "";
    QTest::newRow("no locker number") << "" << "V" << "M" << false << false << "";
}

void TestLockerServices::lockerStat()
{
    QFETCH(QString, locker);
    QFETCH(QString, expected);
    QFETCH(QString, newStat);
    QFETCH(bool, bySystem);
    QFETCH(bool, changed);
    QFETCH(QString, after);

    // Old audit values let the test tell whether the update touched this row.
    m_db.insert("HA200MS", {{"LOCKER_NO", "300"}, {"LOCKER_STAT", "V"}, {"U_EMP_NO", "OLD"},
                            {"U_IP", "0.0.0.0"}, {"U_DATE", "20000101000000"}});
    m_db.insert("HA200MS", {{"LOCKER_NO", "301"}, {"LOCKER_STAT", "V"}});

    QCOMPARE(SetLockerStat(locker, expected, newStat, bySystem), changed);
    QCOMPARE(GetLockerStat(locker), after);
    // The neighbouring locker stays "V", so the update is limited to the one locker number.
    QCOMPARE(GetLockerStat(QStringLiteral("301")), QStringLiteral("V"));   // one row only

    db::Query q(m_db.db());
    q.setSql(QStringLiteral("SELECT U_EMP_NO, U_IP, U_DATE FROM HA200MS WHERE LOCKER_NO = '300'"));
    q.open();
    QVERIFY(q.next());
    if (changed) {
        // A change writes "SYS" for a system update, otherwise EmpNo, plus LocalIp; U_DATE
        // compares as text, which orders correctly because both are fixed-width digit strings.
        QCOMPARE(q.value(0), bySystem ? QStringLiteral("SYS") : QStringLiteral("1001"));
        QCOMPARE(q.value(1), QStringLiteral("10.0.0.7"));
        QVERIFY(q.value(2) > QStringLiteral("20200101000000"));
    } else {
        QCOMPARE(q.value(0), QStringLiteral("OLD"));
        QCOMPARE(q.value(2), QStringLiteral("20000101000000"));
    }
}

void TestLockerServices::lockerStatRace()
{
    // Two workstations (each its own connection, in its own thread) try to take the same
    // vacant locker at the same moment, round after round: exactly one wins every round.
    const int rounds = 25;
    for (int i = 0; i < rounds; ++i)
        m_db.insert("HA200MS", {{"LOCKER_NO", QString::number(500 + i)}, {"LOCKER_STAT", "V"}});

    // ready counts desks past connecting, round is the index released by the main thread, done
    // counts finished attempts (two per round) and failed stops the main loop.
    std::atomic<int> ready{0};
    std::atomic<int> round{-1};
    std::atomic<int> done{0};
    std::atomic<bool> failed{false};
    // Each list is written only by its own thread and read after both joins.
    QList<int> wins[2];
    QString errors[2];   // read after the threads are joined
    const db::ConnectTarget dbTarget = TestDb::targetOf(m_db.db());

    auto desk = [&](int who) {
        // A distinct connection name per desk, on the same target as m_db, so the two updates race
        // as separate connections.
        db::Database conn(QStringLiteral("race_desk_%1").arg(who));
        conn.setTarget(dbTarget);
        QString error;
        if (!conn.open(&error)) {
            errors[who] = error;
            failed = true;
            // ready is counted even on failure, so the main thread's wait on it ends; failed then
            // breaks the round loop.
            ++ready;
            return;
        }
        ++ready;
        for (int r = 0; r < rounds; ++r) {
            while (round.load() < r)
                std::this_thread::yield();
            try {
                // Both desks ask for "V" to "M" on the same locker, so only a conditional update
                // that sees "V" can succeed.
                if (SetLockerStat(conn, QString::number(500 + r), QStringLiteral("V"),
                                  QStringLiteral("M")))
                    wins[who].append(r);
            } catch (const db::DbError &e) {
                errors[who] = e.text();
                failed = true;
            }
            ++done;
        }
        conn.close();
    };
    std::thread a(desk, 0);
    std::thread b(desk, 1);
    while (ready.load() < 2)
        std::this_thread::yield();
    for (int r = 0; r < rounds; ++r) {
        round.store(r);   // both desks start the round together
        // Waiting for both attempts keeps the desks in step, so each locker is contested at nearly
        // the same moment.
        while (done.load() < 2 * (r + 1) && !failed.load())
            std::this_thread::yield();
        if (failed.load()) {
            // Releasing every remaining round lets a desk still waiting run to its end, so the
            // joins return.
            round.store(rounds);
            break;
        }
    }
    a.join();
    b.join();
    QVERIFY2(errors[0].isEmpty(), qPrintable(errors[0]));
    QVERIFY2(errors[1].isEmpty(), qPrintable(errors[1]));
    for (int r = 0; r < rounds; ++r) {
        // Zero winners means both were refused; two means both changed the same vacant locker.
        const int winners = int(wins[0].contains(r)) + int(wins[1].contains(r));
        QVERIFY2(winners == 1, qPrintable(QStringLiteral("round %1: %2 winners").arg(r).arg(winners)));
        QCOMPARE(GetLockerStat(QString::number(500 + r)), QStringLiteral("M"));
    }
}

void TestLockerServices::failuresGiveDocumentedResults()
{
    // The braces end the broken database's life before m_db is reopened.
    m_db.destroy();   // one data module at a time
    {
        BrokenTestDb broken;
        QString error;
        QVERIFY2(broken.create(&error), qPrintable(error));
        const QString l = QStringLiteral("101");
        const QString s = QStringLiteral("1");
        // While reading fails, counts come back 0, strings empty and checks false, except the
        // settled-tests below.
        QVERIFY(!IsDayClosed(kDay));
        QVERIFY(!HasTeeTimes(kDay));
        QCOMPARE(CountVisitors(kDay), 0);
        QCOMPARE(CountTeams(kDay), 0);
        QCOMPARE(CountPaidTeams(kDay), 0);
        QCOMPARE(CountUnpaidTeams(kDay), 0);
        QVERIFY(!NoCaddyAttendance(kDay));
        QVERIFY(!IsLockerFree(kDay, l));
        QCOMPARE(NextLockerSeq(kDay, l), QString());
        QCOMPARE(GetOpenLockerSeq(kDay, l), QString());
        QCOMPARE(CountLockerVisits(kDay, l), 0);
        const TLockerInfo info = LoadLockerInfo(kDay, l);
        QVERIFY(info.LockerNo.isEmpty() && info.RsvDeposit == 0);
        QCOMPARE(NextPrepayNo(kDay), QString());
        QCOMPARE(NextPostPayNo(kDay), QString());
        QCOMPARE(GetPostPayUnit(kDay, l, s), QString());
        QVERIFY(LoadPrePayInfo(kDay, l, s).PayUnit.isEmpty());
        // Settled-tests answer "settled" when they cannot read.
        QVERIFY(HasPrepayTime(kDay, l, s));
        QVERIFY(IsReservationPaid(kDay, l, s));
        QVERIFY(IsTeamPaid(kDay, QStringLiteral("IC"), QStringLiteral("0700")));
        QVERIFY(!HasGameProgress(kDay, QStringLiteral("IC"), QStringLiteral("0700")));
        QVERIFY(!HasCaddyAssigned(kDay, QStringLiteral("IC"), QStringLiteral("0700")));
        QVERIFY(LoadCoursePars(QStringLiteral("IC")) == TCoursePars{});
        QCOMPARE(GetLockerStat(l), QString());
        QVERIFY(!SetLockerStat(l, QStringLiteral("V"), QStringLiteral("M")));
    }
    // The reopened database answers normally again: locker 101 has no visits, so its next sequence
    // is 1.
    QVERIFY(m_db.reopen());
    QCOMPARE(NextLockerSeq(kDay, QStringLiteral("101")), QStringLiteral("1"));
}

// The moc include is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestLockerServices)
#include "tst_lockerservices.moc"
