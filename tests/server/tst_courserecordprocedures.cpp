/*
 * Tests PR_HGI010_01 on the carts in HG010MS and PR_HFI010_01 on the holes in HF010MS, through the
 * helpers cart and hole. Each helper returns the procedure's refusal text, which is empty when the
 * call succeeds. init rebuilds both tables, the code lists H0027 and C0101, and empties the team
 * tables before every test, so each test starts from carts 001/002 and holes IC 1/IC 2. snapshot
 * turns both tables into text, so the refusal tests can prove nothing was written. The clock is
 * fixed to kToday at 09:00 for the whole run, and Clock::reset in cleanupTestCase undoes it.
 */
#include "server/Server.h"
#include "core/Clock.h"
#include "core/Procedures.h"
#include "support/Desks.h"
#include "support/TestDb.h"

#include <QtTest>

// The carts (PR_HGI010_01) and the hole particulars (PR_HFI010_01): rows added, changed and
// deleted; the refusals (nothing written, a Korean message); keys that stay as stored; a cart
// on a team still out today that cannot be deleted; two desks adding one cart number at once.

using race::Desk;

namespace {

// Matches the fixed clock's date, so a team dated kToday counts as today's team in the delete
// check.
const QString kToday = QStringLiteral("20260315");
using Params = QHash<QString, QString>;

} // namespace

class TestCourseRecordProcedures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void cartAddChangeDelete();
    void cartRefused_data();
    void cartRefused();
    void cartKeyStays();
    void cartDeleteRefusedWhileOut_data();
    void cartDeleteRefusedWhileOut();
    void holeAddChangeDelete();
    void holeRefused_data();
    void holeRefused();
    void twoDesksAddSameCart();

private:
    // AREMARK is always sent as a null string, so a changed cart loses its stored remark; 002's
    // remark disappears in cartAddChangeDelete.
    QString cart(const QString &status, const QString &no, const QString &name = QStringLiteral("카트"),
                 const QString &run = QStringLiteral("Y"));
    // AGREEN_AREA is always "520", so any hole added through this helper carries 520 in the
    // snapshot.
    QString hole(const QString &status, const QString &course, const QString &hole,
                 const QString &par, const QString &yds = QStringLiteral("380"));
    QString snapshot();
    db::Database m_db{QStringLiteral("courserecords")};
};

void TestCourseRecordProcedures::initTestCase()
{
    QString error;
    QVERIFY2(TestDb::openWithSchema(m_db, &error), qPrintable(error));
    m_db.setCallContext({QStringLiteral("1001"), QStringLiteral("10.0.0.5"),
                         QStringLiteral("HGI010")});
    // Fixing the clock keeps "today" at kToday however long the run takes.
    Clock::setFixed(QDateTime(QDate::fromString(kToday, QStringLiteral("yyyyMMdd")),
                              QTime(9, 0)));
}

void TestCourseRecordProcedures::cleanupTestCase()
{
    Clock::reset();
    m_db.close();
}

void TestCourseRecordProcedures::init()
{
    // HA010MS and HA012MS are filled only by cartDeleteRefusedWhileOut; clearing them keeps its
    // team from blocking deletes in other tests.
    for (const char *table : {"HG010MS", "HF010MS", "HA010MS", "HA012MS"})
        m_db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // The code rows are replaced rather than added to, so a rerun does not duplicate them. H0027
    // holds the running flags Y and N, and C0101 holds the courses IC and OC. The refusal tests
    // rely on "X" and "XX" not being among them.
    m_db.exec(QStringLiteral("DELETE FROM ZX010MS WHERE HEAD IN ('H0027', 'C0101')"));
    m_db.exec(QStringLiteral("INSERT INTO ZX010MS (HEAD, DETAIL, DETAIL_NAME) VALUES "
                             "('H0027', 'Y', '운행'), ('H0027', 'N', '운행중지'), "
                             "('C0101', 'IC', 'IN'), ('C0101', 'OC', 'OUT')"));
    // Cart 001 is the duplicate and delete target, and 002 starts with run flag N and a remark, so
    // a change to it is visible.
    m_db.exec(QStringLiteral("INSERT INTO HG010MS (CART_NO, CART_NAME, RUN_YN, REMARK) VALUES "
                             "('001', '1호', 'Y', NULL), ('002', '2호', 'N', '수리')"));
    // Holes are seeded without GREEN_AREA, so their snapshot lines end in an empty field.
    m_db.exec(QStringLiteral("INSERT INTO HF010MS (COURSE_GUBUN, HOLE, PAR, YDS) VALUES "
                             "('IC', '1', 4, 400), ('IC', '2', 3, 180)"));
}

QString TestCourseRecordProcedures::cart(const QString &status, const QString &no,
                                         const QString &name, const QString &run)
{
    // The AEDITSTATUS values follow the tests: "2" adds a row, "1" changes a stored row, and "3"
    // deletes one.
    return race::call(m_db, QStringLiteral("PR_HGI010_01"),
                      {{"ACART_NO", no}, {"ACART_NAME", name}, {"ARUN_YN", run},
                       {"AREMARK", QString()}, {"AU_EMP_NO", "1001"}, {"AU_IP", "10.0.0.5"},
                       {"AEDITSTATUS", status}});
}

QString TestCourseRecordProcedures::hole(const QString &status, const QString &course,
                                         const QString &holeNo, const QString &par,
                                         const QString &yds)
{
    return race::call(m_db, QStringLiteral("PR_HFI010_01"),
                      {{"ACOURSE_GUBUN", course}, {"AHOLE", holeNo}, {"APAR", par},
                       {"AYDS", yds}, {"AGREEN_AREA", "520"}, {"AU_EMP_NO", "1001"},
                       {"AU_IP", "10.0.0.5"}, {"AEDITSTATUS", status}});
}

QString TestCourseRecordProcedures::snapshot()
{
    QStringList out;
    for (const char *sql : {"SELECT CART_NO, CART_NAME, RUN_YN, REMARK FROM HG010MS ORDER BY CART_NO",
                            "SELECT COURSE_GUBUN, HOLE, PAR, YDS, GREEN_AREA FROM HF010MS "
                            "ORDER BY COURSE_GUBUN, HOLE"}) {
        db::Query q(m_db);
        q.setSql(QLatin1String(sql));
        q.open();
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.fieldCount(); ++i)
                row << q.value(i);
            out << row.join(QLatin1Char('|'));
        }
    }
    return out.join(QLatin1Char('\n'));
}

void TestCourseRecordProcedures::cartAddChangeDelete()
{
    // This adds 003, changes 002 to run Y with no remark, and deletes 001. The two cart lines left
    // are therefore 002 and 003.
    QCOMPARE(cart("2", "003", "3호 카트"), QString());
    QCOMPARE(cart("1", "002", "2호 카트", "Y"), QString());
    QCOMPARE(cart("3", "001"), QString());
    QCOMPARE(snapshot().section('\n', 0, 1),
             QStringLiteral("002|2호 카트|Y|\n003|3호 카트|Y|"));
    // The saving employee and IP come from the AU_EMP_NO and AU_IP parameters the helper sends.
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT U_EMP_NO || '/' || U_IP FROM HG010MS "
                                        "WHERE CART_NO = '003'")),
             QStringLiteral("1001/10.0.0.5"));
    // Deleting a cart that is already gone leaves nothing to do.
    QCOMPARE(cart("3", "001"), QString());
}

void TestCourseRecordProcedures::cartRefused_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("no");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("message");
    // Cart 001 was seeded by init, so adding it again is refused.
    QTest::newRow("duplicate number") << "2" << "001" << "새 카트" << "Y"
                                      << "카트번호 001은(는) 이미 등록되어 있습니다.";
    QTest::newRow("empty number") << "2" << "" << "새 카트" << "Y" << "카트번호을(를) 입력하십시오.";
    // Five characters against the 4-character limit in the message; 21 characters of name against
    // a limit of 20.
    QTest::newRow("number too long") << "2" << "00001" << "새 카트" << "Y"
                                     << "카트번호은(는) 4자까지 입력할 수 있습니다.";
    QTest::newRow("name too long") << "2" << "009" << QString(21, QChar(u'가')) << "Y"
                                   << "카트명은(는) 20자까지 입력할 수 있습니다.";
    // "X" is not a detail under H0027, which init limits to Y and N.
    QTest::newRow("unknown running flag") << "2" << "009" << "새 카트" << "X"
                                          << "운행여부(X)가 등록되지 않은 코드입니다.";
    // Changing a cart that was never stored is refused instead of adding it.
    QTest::newRow("changed cart not stored") << "1" << "009" << "새 카트" << "Y"
                                             << "카트번호 009은(는) 등록되어 있지 않습니다.";
    QTest::newRow("bad edit status") << "7" << "001" << "카트" << "Y"
                                     << "저장구분(7)이 올바르지 않습니다.";
}

void TestCourseRecordProcedures::cartRefused()
{
    QFETCH(QString, status);
    QFETCH(QString, no);
    QFETCH(QString, name);
    QFETCH(QString, run);
    QFETCH(QString, message);
    const QString before = snapshot();
    const QString refusal = cart(status, no, name, run);
    // The refusal only has to contain the expected text, so a row may give just the distinctive
    // part of the message.
    QVERIFY2(refusal.contains(message), qPrintable(refusal));
    // Comparing whole snapshots proves the refusal wrote nothing to either table.
    QCOMPARE(snapshot(), before);
    // The refused call must leave no transaction open on the shared connection.
    QVERIFY(!m_db.inTransaction());
}

void TestCourseRecordProcedures::cartKeyStays()
{
    // A change names its row by the number: only the other columns change.
    QCOMPARE(cart("1", "001", "새 이름", "N"), QString());
    // A count of 1 with the new name shows the row was updated in place, with no second row for
    // 001. The total of 2 below confirms it.
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) || ':' || MIN(CART_NAME) FROM HG010MS "
                                        "WHERE CART_NO = '001'")),
             QStringLiteral("1:새 이름"));
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM HG010MS")), QStringLiteral("2"));
    // A hole, likewise by course and hole.
    QCOMPARE(hole("1", "IC", "2", "4", "350"), QString());
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT PAR || '/' || YDS FROM HF010MS WHERE "
                                        "COURSE_GUBUN = 'IC' AND HOLE = '2'")),
             QStringLiteral("4/350"));
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM HF010MS")), QStringLiteral("2"));
}

void TestCourseRecordProcedures::cartDeleteRefusedWhileOut_data()
{
    QTest::addColumn<QString>("postDate");
    QTest::addColumn<QString>("payYn");
    QTest::addColumn<bool>("refused");
    // Only a team dated today with PAY_YN 'N' blocks the delete; a settled team or another day's
    // team does not.
    QTest::newRow("today, team out") << kToday << "N" << true;
    QTest::newRow("today, team settled") << kToday << "Y" << false;
    QTest::newRow("another day, team out") << "20260314" << "N" << false;
}

void TestCourseRecordProcedures::cartDeleteRefusedWhileOut()
{
    QFETCH(QString, postDate);
    QFETCH(QString, payYn);
    QFETCH(bool, refused);
    // Both teams share postDate, and only the first team's PAY_YN varies; the second is always
    // settled.
    m_db.exec(QStringLiteral("INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, COME_COURSE, "
                             "COME_TIME, COME_SEQ, COME_NAME, PAY_YN) VALUES "
                             "(:D, '101', 1, 'IC', '0700', 1, '손님1', :P), "
                             "(:D, '102', 1, 'IC', '0700', 2, '손님2', 'Y')"),
              {{"D", postDate}, {"P", payYn}});
    // Cart 001 is assigned to course IC at 0700 on postDate, the same time as the teams above.
    m_db.exec(QStringLiteral("INSERT INTO HA012MS (POST_DATE, POST_COURSE, POST_TIME, SEQ_NO, "
                             "CART_NO, CART_NAME) VALUES (:D, 'IC', '0700', '01', '001', '1호')"),
              {{"D", postDate}});
    const QString refusal = cart("3", "001");
    if (refused) {
        // The refusal names the assignment's course and time, IC and 0700 shown as 07:00, and the
        // cart row stays.
        QCOMPARE(refusal, QStringLiteral("카트번호 001은(는) 경기가 끝나지 않은 오늘의 팀(IC 07:00)에 "
                                         "배치되어 있어 삭제할 수 없습니다."));
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM HG010MS WHERE CART_NO = '001'")),
                 QStringLiteral("1"));
    } else {
        QCOMPARE(refusal, QString());
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM HG010MS WHERE CART_NO = '001'")),
                 QStringLiteral("0"));
    }
}

void TestCourseRecordProcedures::holeAddChangeDelete()
{
    // Hole OC 9 is added and IC 1 is deleted.
    QCOMPARE(hole("2", "OC", "9", "5", "540"), QString());
    QCOMPARE(hole("3", "IC", "1", "4"), QString());
    QCOMPARE(snapshot().section('\n', 2),
             QStringLiteral("IC|2|3|180|\nOC|9|5|540|520"));
}

void TestCourseRecordProcedures::holeRefused_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("course");
    QTest::addColumn<QString>("holeNo");
    QTest::addColumn<QString>("par");
    QTest::addColumn<QString>("message");
    // Holes must be 1 to 9, so 0, 10 and an empty hole number are all refused; the last two rows
    // check only the start of the message.
    QTest::newRow("hole 0") << "2" << "IC" << "0" << "4" << "홀번호(0)는 1부터 9까지 입력할 수 있습니다.";
    QTest::newRow("hole 10") << "2" << "IC" << "10" << "4" << "홀번호(10)는 1부터 9까지";
    QTest::newRow("hole empty") << "2" << "IC" << "" << "4" << "홀번호()는 1부터 9까지";
    // A par of 0 is refused with the same message as a missing par.
    QTest::newRow("par 0") << "2" << "IC" << "5" << "0" << "5번 홀의 PAR을(를) 입력하십시오.";
    QTest::newRow("par empty") << "2" << "IC" << "5" << "" << "5번 홀의 PAR을(를) 입력하십시오.";
    // Only the parameter name APAR is expected in the message for a par that is not a number.
    QTest::newRow("par not a number") << "2" << "IC" << "5" << "4a" << "APAR";
    QTest::newRow("duplicate hole") << "2" << "IC" << "1" << "4" << "1번 홀은 이미 등록되어 있습니다.";
    QTest::newRow("changed hole not stored") << "1" << "IC" << "7" << "4"
                                             << "7번 홀은 등록되어 있지 않습니다.";
    // Course "" and "XX" give different refusals, since only OC and IC are coded under C0101.
    QTest::newRow("no course") << "2" << "" << "5" << "4" << "코스을(를) 먼저 선택하십시오.";
    QTest::newRow("unknown course") << "2" << "XX" << "5" << "4"
                                    << "코스(XX)가 등록되지 않은 코드입니다.";
}

void TestCourseRecordProcedures::holeRefused()
{
    QFETCH(QString, status);
    QFETCH(QString, course);
    QFETCH(QString, holeNo);
    QFETCH(QString, par);
    QFETCH(QString, message);
    const QString before = snapshot();
    const QString refusal = hole(status, course, holeNo, par);
    QVERIFY2(refusal.contains(message), qPrintable(refusal));
    QCOMPARE(snapshot(), before);
}

void TestCourseRecordProcedures::twoDesksAddSameCart()
{
    const db::ConnectTarget target = TestDb::targetOf(m_db);
    for (int round = 0; round < race::rounds(); ++round) {
        // Each round removes cart 050 first, so both desks try to add a number that is not yet
        // stored.
        m_db.exec(QStringLiteral("DELETE FROM HG010MS WHERE CART_NO = '050'"));
        QSemaphore ready, go;
        // add(i) copies i into its closure, so desk i saves the name "i번 데스크 카트" from IP 10.0.0.i;
        // for example, desk 2 saves from 10.0.0.2.
        auto add = [&](int i) {
            return [i](db::Database &db) {
                return race::call(db, QStringLiteral("PR_HGI010_01"),
                                  {{"ACART_NO", "050"},
                                   {"ACART_NAME", QStringLiteral("%1번 데스크 카트").arg(i)},
                                   {"ARUN_YN", "Y"}, {"AREMARK", QString()},
                                   {"AU_EMP_NO", "1001"},
                                   {"AU_IP", QStringLiteral("10.0.0.%1").arg(i)},
                                   {"AEDITSTATUS", "2"}});
            };
        };
        Desk a(target, 1, ready, go, add(1));
        Desk b(target, 2, ready, go, add(2));
        QVERIFY(race::runTogether(ready, go, {&a, &b}));
        QVERIFY2(a.failure.isEmpty(), qPrintable(a.failure));
        QVERIFY2(b.failure.isEmpty(), qPrintable(b.failure));
        // One desk's cart stands; the other is told the number is taken.
        QVERIFY2(a.refusal.isEmpty() != b.refusal.isEmpty(),
                 qPrintable(QStringLiteral("round %1: '%2' / '%3'").arg(round).arg(a.refusal, b.refusal)));
        const QString told = a.refusal.isEmpty() ? b.refusal : a.refusal;
        QCOMPARE(told, QStringLiteral("카트번호 050은(는) 이미 등록되어 있습니다."));
        const QString winnerIp = a.refusal.isEmpty() ? QStringLiteral("10.0.0.1")
                                                     : QStringLiteral("10.0.0.2");
        // One row for 050, saved from the winner's IP, shows the refused desk wrote nothing.
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) || ':' || MIN(U_IP) FROM HG010MS "
                                            "WHERE CART_NO = '050'")),
                 QStringLiteral("1:") + winnerIp);
    }
}

QTEST_GUILESS_MAIN(TestCourseRecordProcedures)
#include "tst_courserecordprocedures.moc"
