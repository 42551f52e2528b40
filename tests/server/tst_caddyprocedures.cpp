/*
 * Exercises the caddy procedures through race::call, which returns the refusal text, or an empty
 * string when the call went through. Each test function starts from empty tables via init(), seeds
 * rows directly with addCaddy or exec, calls a procedure and reads the result back with column().
 * column() flattens rows into a colon- and comma-joined string. The two race tests run two Desk
 * connections to the same database in each round and start them together. They then check that
 * numbering stayed gapless and that the day's rows were made only once.
 */
#include "server/Functions.h"
#include "core/Procedures.h"
#include "support/Desks.h"
#include "support/TestDb.h"

#include <QtTest>

// The caddy records: a new caddy numbered under the counter (two desks adding at once get
// different numbers), the day's attendance made once (two desks opening a new day at once),
// personal data sent back in its masked form keeping the stored value, the delete of a caddy on
// an open slot refused, and the penalties numbered and checked against their codes.

using race::Desk;

namespace {

using Params = QHash<QString, QString>;

// The work day of every row. Refusal texts show it as 2025-06-11.
const QString kDay = QStringLiteral("20250611");
// Stored as seeded; the list reads it back as 9001012****** through FN_ZA010MS_04.
const QString kIdNo = QStringLiteral("9001012345678");
const QString kAcct = QStringLiteral("110-1234-567890");

} // namespace

class TestCaddyProcedures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_db.close(); }
    void init();

    void newCaddyNumbered();
    void twoDesksAddCaddies();
    void maskedRoundTrip_data();
    void maskedRoundTrip();
    void caddyRefused_data();
    void caddyRefused();
    void deleteOnSlot_data();
    void deleteOnSlot();

    void attendanceCreatedOnce();
    void twoDesksOpenNewDay();
    void attendanceSaved();

    void penalties();
    void penaltyRefused_data();
    void penaltyRefused();

private:
    // Every procedure call goes through race::call on the shared connection, carrying the call
    // context set in initTestCase.
    QString call(const QString &name, const Params &params);
    // AEDITSTATUS picks the action. As these tests use it, "1" changes, "2" adds and "3" deletes a
    // caddy.
    QString saveCaddy(const QString &status, const Params &values);
    // Reads every column of every row as text, joining cells with ':' and rows with ','. An empty
    // column shows as nothing between colons, e.g. "0007:name::".
    QString column(const QString &sql, const Params &params = {});
    // Bypasses the procedure and the counter. It writes a fixed ID, account, mobile and address, a
    // hire date of 20200301, and jaejik C unless given.
    void addCaddy(const QString &no, const QString &name, const QString &jaejik = "C");
    db::Database m_db{QStringLiteral("caddyprocs")};
};

void TestCaddyProcedures::initTestCase()
{
    QString error;
    QVERIFY2(TestDb::openWithSchema(m_db, &error), qPrintable(error));
    // The first value appears as U_EMP_NO on caddies the procedure adds (1001 in
    // newCaddyNumbered).
    m_db.setCallContext({QStringLiteral("1001"), QStringLiteral("10.0.0.7"),
                         QStringLiteral("HDI010")});
}

void TestCaddyProcedures::init()
{
    // NUMBER_COUNTER is cleared along with the data, so numbering restarts at 0001 in each
    // function; twoDesksAddCaddies relies on this.
    for (const char *table : {"NUMBER_COUNTER", "HE010MS", "HE020MS", "HE030MS", "HA010MS",
                              "HA011MS"})
        m_db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
}

QString TestCaddyProcedures::call(const QString &name, const Params &params)
{
    return race::call(m_db, name, params);
}

QString TestCaddyProcedures::saveCaddy(const QString &status, const Params &values)
{
    Params p = values;
    p.insert(QStringLiteral("AEDITSTATUS"), status);
    return call(QStringLiteral("PR_HDI010_01"), p);
}

QString TestCaddyProcedures::column(const QString &sql, const Params &params)
{
    // Binds every parameter by name before opening. fieldNames() gives the column count, so SELECT
    // * works too.
    db::Query q(m_db);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    QStringList out;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.fieldNames().size(); ++i)
            cells << q.value(i);
        out << cells.join(QLatin1Char(':'));
    }
    q.close();
    return out.join(QLatin1Char(','));
}

void TestCaddyProcedures::addCaddy(const QString &no, const QString &name, const QString &jaejik)
{
    m_db.exec(QStringLiteral("INSERT INTO HE010MS (CADY_NO, CADY_NAME, JAEJIK_GUBUN, ID_NO, "
                             "ACCT_NO, MOBILE_NO, HOME_ADDR1, IPSA_DATE) VALUES (:N, :M, :J, "
                             ":I, :A, '010-1234-5678', '서울시 중구', '20200301')"),
              {{"N", no}, {"M", name}, {"J", jaejik}, {"I", kIdNo}, {"A", kAcct}});
}

void TestCaddyProcedures::newCaddyNumbered()
{
    // 0007 is the highest numeric number, so new caddies continue from it.
    addCaddy(QStringLiteral("0007"), QStringLiteral("김캐디"));
    addCaddy(QStringLiteral("A1"), QStringLiteral("수기번호"));   // not a number: no floor
    // Added without a number, the caddy gets 0008, the given height and U_EMP_NO 1001.
    QCOMPARE(saveCaddy("2", {{"ACADY_NAME", QStringLiteral("이캐디")}, {"AHEIGHT", "165"}}),
             QString());
    // With no height given, 0 is stored.
    QCOMPARE(saveCaddy("2", {{"ACADY_NAME", QStringLiteral("박캐디")}}), QString());
    // LIKE '00%' leaves out A1. 0007 was inserted directly, so its HEIGHT and U_EMP_NO are empty.
    QCOMPARE(column(QStringLiteral("SELECT CADY_NO, CADY_NAME, HEIGHT, U_EMP_NO FROM HE010MS "
                                   "WHERE CADY_NO LIKE '00%' ORDER BY CADY_NO")),
             QStringLiteral("0007:김캐디::,0008:이캐디:165:1001,0009:박캐디:0:1001"));
    // A number given with the new row is used as it is, once.
    QCOMPARE(saveCaddy("2", {{"ACADY_NO", "0100"}, {"ACADY_NAME", QStringLiteral("최캐디")}}),
             QString());
    // The same given number a second time is refused with the already-registered text.
    QVERIFY(saveCaddy("2", {{"ACADY_NO", "0100"}, {"ACADY_NAME", QStringLiteral("또캐디")}})
                .contains(QStringLiteral("이미 등록")));
    // The counter moves past the given number: the next new caddy gets 0101, not 0010.
    QCOMPARE(saveCaddy("2", {{"ACADY_NAME", QStringLiteral("정캐디")}}), QString());
    QCOMPARE(column(QStringLiteral("SELECT CADY_NAME FROM HE010MS WHERE CADY_NO = '0101'")),
             QStringLiteral("정캐디"));
}

void TestCaddyProcedures::twoDesksAddCaddies()
{
    const db::ConnectTarget target = TestDb::targetOf(m_db);
    const int rounds = race::rounds();
    // Each round adds two caddies at once; race::rounds() decides how many rounds.
    for (int r = 0; r < rounds; ++r) {
        QSemaphore ready, go;
        // Each desk gets its own name, so the two desks' rows can be told apart. The inner lambda
        // runs on the connection the desk hands it.
        auto work = [](const QString &name) {
            return [name](db::Database &db) {
                return race::call(db, QStringLiteral("PR_HDI010_01"),
                                  {{"ACADY_NAME", name}, {"AEDITSTATUS", "2"}});
            };
        };
        Desk a(target, 0, ready, go, work(QStringLiteral("가%1").arg(r)));
        Desk b(target, 1, ready, go, work(QStringLiteral("나%1").arg(r)));
        // Both desks must end with empty failure and refusal texts; neither call may lose.
        QVERIFY(race::runTogether(ready, go, {&a, &b}));
        QVERIFY2(a.failure.isEmpty(), qPrintable(a.failure));
        QVERIFY2(b.failure.isEmpty(), qPrintable(b.failure));
        QCOMPARE(a.refusal, QString());
        QCOMPARE(b.refusal, QString());
    }
    // Every caddy added, each under a number of its own, the numbers without a gap.
    QCOMPARE(column(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT CADY_NO), MIN(CADY_NO), "
                                   "MAX(CADY_NO) FROM HE010MS")),
             QStringLiteral("%1:%1:0001:%2")
                 .arg(2 * rounds)
                 .arg(QString::number(2 * rounds).rightJustified(4, QLatin1Char('0'))));
}

void TestCaddyProcedures::maskedRoundTrip_data()
{
    QTest::addColumn<QString>("idNo");       // sent back
    QTest::addColumn<QString>("acctNo");
    QTest::addColumn<QString>("expected");   // ID_NO:ACCT_NO stored afterwards
    // Built with the server's own masking, so the rows follow its format.
    const QString maskedId = server::maskPersonalText(kIdNo);
    // Sending the masked form back keeps the stored number.
    QTest::newRow("masked form kept") << maskedId << kAcct << kIdNo + ":" + kAcct;
    // A leading blank still counts as the masked form.
    QTest::newRow("masked with blanks kept") << " " + maskedId << kAcct << kIdNo + ":" + kAcct;
    QTest::newRow("new number stored") << "8512312345678" << kAcct
                                       << "8512312345678:" + kAcct;
    // Empty values clear both columns.
    QTest::newRow("cleared") << "" << "" << ":";
    // A masked-looking value that isn't the stored number's mask is stored as sent.
    QTest::newRow("other masked number stored")
        << "8512312******" << kAcct << "8512312******:" + kAcct;
}

void TestCaddyProcedures::maskedRoundTrip()
{
    QFETCH(QString, idNo);
    QFETCH(QString, acctNo);
    QFETCH(QString, expected);
    addCaddy(QStringLiteral("0001"), QStringLiteral("김캐디"));
    // What the list holds: the personal columns read through FN_ZA010MS_04.
    const QString shown = column(QStringLiteral(
        "SELECT FN_ZA010MS_04(ID_NO), FN_ZA010MS_04(ACCT_NO), FN_ZA010MS_04(MOBILE_NO), "
        "FN_ZA010MS_04(HOME_ADDR1) FROM HE010MS"));
    // Only the ID number comes back masked. Account, mobile and address read as stored.
    QCOMPARE(shown, QStringLiteral("9001012******:%1:010-1234-5678:서울시 중구").arg(kAcct));
    // A change (status 1) with a new name, sending the other personal columns back as the list
    // showed them.
    QCOMPARE(saveCaddy("1", {{"ACADY_NO", "0001"}, {"ACADY_NAME", QStringLiteral("김새이름")},
                             {"AID_NO", idNo}, {"AACCT_NO", acctNo},
                             {"AMOBILE_NO", "010-1234-5678"},
                             {"AHOME_ADDR1", QStringLiteral("서울시 중구")}}),
             QString());
    QCOMPARE(column(QStringLiteral("SELECT ID_NO, ACCT_NO FROM HE010MS")), expected);
    QCOMPARE(column(QStringLiteral("SELECT CADY_NAME, MOBILE_NO, HOME_ADDR1 FROM HE010MS")),
             QStringLiteral("김새이름:010-1234-5678:서울시 중구"));
}

void TestCaddyProcedures::caddyRefused_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("cadyNo");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("birthday");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("message");
    // Each row breaks one rule, and the refusal only has to contain the message.
    QTest::newRow("no name") << "2" << "" << "" << "" << "" << "캐디명을(를) 먼저 입력하십시오.";
    QTest::newRow("bad date") << "2" << "" << "김" << "20250231" << ""
                              << "생년월일을(를) 정확히 입력하십시오.";
    // For the height, the refusal only has to name the AHEIGHT parameter.
    QTest::newRow("bad height") << "2" << "" << "김" << "" << "1m6" << "AHEIGHT";
    // A change of a caddy number that has no row.
    QTest::newRow("changed, unknown") << "1" << "0999" << "김" << "" << "" << "신상 자료가 없습니다";
    // An unknown AEDITSTATUS (9).
    QTest::newRow("bad status") << "9" << "0001" << "김" << "" << "" << "저장구분";
}

void TestCaddyProcedures::caddyRefused()
{
    QFETCH(QString, status);
    QFETCH(QString, cadyNo);
    QFETCH(QString, name);
    QFETCH(QString, birthday);
    QFETCH(QString, height);
    QFETCH(QString, message);
    addCaddy(QStringLiteral("0001"), QStringLiteral("김캐디"));
    // A snapshot of the whole table, compared after the refusal to show nothing changed.
    const QString before = column(QStringLiteral("SELECT * FROM HE010MS"));
    const QString refusal = saveCaddy(status, {{"ACADY_NO", cadyNo}, {"ACADY_NAME", name},
                                               {"ABIRTHDAY", birthday}, {"AHEIGHT", height}});
    QVERIFY2(refusal.contains(message), qPrintable(refusal));
    QCOMPARE(column(QStringLiteral("SELECT * FROM HE010MS")), before);
    // A refused add must take no number, so the counter table stays empty.
    QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM NUMBER_COUNTER")), QStringLiteral("0"));
}

void TestCaddyProcedures::deleteOnSlot_data()
{
    QTest::addColumn<QString>("slotCaddy");   // caddy on the team's slot, "" = none
    QTest::addColumn<QString>("payYn");       // the team's visits
    QTest::addColumn<bool>("refused");
    // Refused only when caddy 0001 is on a slot of a team that hasn't paid (PAY_YN 'N').
    QTest::newRow("on a slot of a team playing") << "0001" << "N" << true;
    QTest::newRow("on a slot of a finished team") << "0001" << "Y" << false;
    QTest::newRow("another caddy on the slot") << "0002" << "N" << false;
    QTest::newRow("no slot") << "" << "N" << false;
}

void TestCaddyProcedures::deleteOnSlot()
{
    QFETCH(QString, slotCaddy);
    QFETCH(QString, payYn);
    QFETCH(bool, refused);
    addCaddy(QStringLiteral("0001"), QStringLiteral("김캐디"));
    addCaddy(QStringLiteral("0002"), QStringLiteral("이캐디"));
    // Visit 101 takes payYn and visit 102 is always paid. Both are on the IC 0800 time of kDay,
    // and the slot row uses the same date, course and time.
    m_db.exec(QStringLiteral("INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, COME_COURSE, "
                             "COME_TIME, PAY_YN) VALUES (:D, '101', 1, 'IC', '0800', :P), "
                             "(:D, '102', 1, 'IC', '0800', 'Y')"),
              {{"D", kDay}, {"P", payYn}});
    if (!slotCaddy.isEmpty()) {
        m_db.exec(QStringLiteral("INSERT INTO HA011MS (POST_DATE, POST_COURSE, POST_TIME, SEQ_NO, "
                                 "CADY_NO) VALUES (:D, 'IC', '0800', '01', :C)"),
                  {{"D", kDay}, {"C", slotCaddy}});
    }
    // Delete 0001 (status 3).
    const QString refusal = saveCaddy("3", {{"ACADY_NO", "0001"}});
    if (refused) {
        // The text names the team by dashed date, course and time, and puts \r before the second
        // sentence.
        QCOMPARE(refusal, QStringLiteral("캐디번호 0001은(는) 경기가 끝나지 않은 팀(2025-06-11 IC "
                                         "0800)에 배정되어 있어 삭제할 수 없습니다.\r스타트에서 "
                                         "배정을 먼저 취소하십시오."));
    } else {
        QCOMPARE(refusal, QString());
    }
    // A refused delete keeps both caddies; otherwise only 0002 remains.
    QCOMPARE(column(QStringLiteral("SELECT CADY_NO FROM HE010MS ORDER BY CADY_NO")),
             refused ? QStringLiteral("0001,0002") : QStringLiteral("0002"));
}

void TestCaddyProcedures::attendanceCreatedOnce()
{
    addCaddy(QStringLiteral("0001"), QStringLiteral("김캐디"));
    addCaddy(QStringLiteral("0002"), QStringLiteral("이캐디"));
    addCaddy(QStringLiteral("0003"), QStringLiteral("퇴직캐디"), QStringLiteral("H"));
    // Hired 20250701, after kDay, so 0002 gets no row. 0003 with jaejik H gets none either, which
    // leaves only 0001 with WORK_GUBUN 01.
    m_db.exec(QStringLiteral("UPDATE HE010MS SET IPSA_DATE = '20250701' WHERE CADY_NO = '0002'"));
    const Params day{{"AWORK_DATE", kDay}};
    QCOMPARE(call(QStringLiteral("PR_HDI020_01"), day), QString());
    QCOMPARE(column(QStringLiteral("SELECT CADY_NO, WORK_GUBUN FROM HE020MS ORDER BY CADY_NO")),
             QStringLiteral("0001:01"));
    // A day with rows is left as the clerk made it.
    m_db.exec(QStringLiteral("UPDATE HE020MS SET WORK_GUBUN = '02'"));
    // A caddy added after the day was made must not be picked up by a second call.
    addCaddy(QStringLiteral("0004"), QStringLiteral("신입캐디"));
    QCOMPARE(call(QStringLiteral("PR_HDI020_01"), day), QString());
    QCOMPARE(column(QStringLiteral("SELECT CADY_NO, WORK_GUBUN FROM HE020MS ORDER BY CADY_NO")),
             QStringLiteral("0001:02"));
    // An impossible date is refused.
    QVERIFY(!call(QStringLiteral("PR_HDI020_01"), {{"AWORK_DATE", "20250231"}}).isEmpty());
}

void TestCaddyProcedures::twoDesksOpenNewDay()
{
    // Five caddies, 0001 to 0005, all hired before the test days, so each day expects five rows.
    for (int n = 1; n <= 5; ++n)
        addCaddy(QString::number(n).rightJustified(4, QLatin1Char('0')), QStringLiteral("캐디"));
    const db::ConnectTarget target = TestDb::targetOf(m_db);
    const int rounds = race::rounds();
    for (int r = 0; r < rounds; ++r) {
        // A new day each round, counted from 2025-07-01, so an earlier round's rows never make the
        // day already exist.
        const QString day = QDate(2025, 7, 1).addDays(r).toString(QStringLiteral("yyyyMMdd"));
        QSemaphore ready, go;
        // Both desks run the same call for the same day.
        auto work = [day](db::Database &db) {
            return race::call(db, QStringLiteral("PR_HDI020_01"), {{"AWORK_DATE", day}});
        };
        Desk a(target, 0, ready, go, work);
        Desk b(target, 1, ready, go, work);
        QVERIFY(race::runTogether(ready, go, {&a, &b}));
        QVERIFY2(a.failure.isEmpty(), qPrintable(a.failure));
        QVERIFY2(b.failure.isEmpty(), qPrintable(b.failure));
        QCOMPARE(a.refusal, QString());
        QCOMPARE(b.refusal, QString());
        // Five rows, one per caddy: the day was made once, although both desks asked.
        QCOMPARE(column(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT CADY_NO) FROM HE020MS "
                                       "WHERE WORK_DATE = :D"),
                        {{"D", day}}),
                 QStringLiteral("5:5"));
    }
}

void TestCaddyProcedures::attendanceSaved()
{
    addCaddy(QStringLiteral("0001"), QStringLiteral("김캐디"));
    addCaddy(QStringLiteral("0002"), QStringLiteral("이캐디"));
    QCOMPARE(call(QStringLiteral("PR_HDI020_01"), {{"AWORK_DATE", kDay}}), QString());
    // The remark carries the caddy number, so each row's final remark shows which save reached it.
    auto save = [&](const QString &status, const QString &no, const QString &kind) {
        return call(QStringLiteral("PR_HDI020_02"),
                    {{"AWORK_DATE", kDay}, {"ACADY_NO", no}, {"AWORK_GUBUN", kind},
                     {"AREMARK", QStringLiteral("비고") + no}, {"AEDITSTATUS", status}});
    };
    // The row for 0001 made by PR_HDI020_01 is changed to 03.
    QCOMPARE(save("1", "0001", "03"), QString());
    // The row for 0002 is deleted, then added again as 02.
    QCOMPARE(save("3", "0002", ""), QString());
    QCOMPARE(save("2", "0002", "02"), QString());
    // A second add of the same row is refused. So are an add for an unregistered caddy and a
    // change of a row that doesn't exist.
    QVERIFY(save("2", "0002", "02").contains(QStringLiteral("이미 등록")));
    QVERIFY(save("2", "0099", "02").contains(QStringLiteral("등록되지 않은 캐디")));
    QVERIFY(save("1", "0099", "02").contains(QStringLiteral("근태 자료가 없습니다")));
    QCOMPARE(column(QStringLiteral("SELECT CADY_NO, WORK_GUBUN, REMARK FROM HE020MS "
                                   "ORDER BY CADY_NO")),
             QStringLiteral("0001:03:비고0001,0002:02:비고0002"));
}

void TestCaddyProcedures::penalties()
{
    addCaddy(QStringLiteral("0001"), QStringLiteral("김캐디"));
    // APENALTY is always sent as 999.
    auto save = [&](const QString &status, const QString &seq, const QString &code) {
        return call(QStringLiteral("PR_HDI030_01"),
                    {{"ACADY_NO", "0001"}, {"AWORK_DATE", kDay}, {"ASEQ_NO", seq},
                     {"APENALTY_GUBUN", code}, {"APENALTY", "999"},
                     {"AREMARK", QStringLiteral("비고") + code}, {"AEDITSTATUS", status}});
    };
    // Two adds without ASEQ_NO get seqs 1 and 2.
    QCOMPARE(save("2", "", "01"), QString());
    QCOMPARE(save("2", "", "02"), QString());
    QCOMPARE(save("1", "1", "03"), QString());
    // Seq 1 is changed to code 03. PENALTY holds 2 and 3 rather than the sent 999, so the stored
    // value doesn't come from the APENALTY parameter.
    QCOMPARE(column(QStringLiteral("SELECT SEQ_NO, PENALTY_GUBUN, PENALTY, REMARK FROM HE030MS "
                                   "ORDER BY SEQ_NO")),
             QStringLiteral("1:03:2:비고03,2:02:3:비고02"));
    // After seq 1 is deleted, the next add gets 3, not the freed 1.
    QCOMPARE(save("3", "1", ""), QString());
    QCOMPARE(save("2", "", "04"), QString());
    QCOMPARE(column(QStringLiteral("SELECT SEQ_NO, PENALTY_GUBUN FROM HE030MS ORDER BY SEQ_NO")),
             QStringLiteral("2:02,3:04"));
}

void TestCaddyProcedures::penaltyRefused_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("cadyNo");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    // Each row breaks one rule. The whole refusal text must match, and the table stays empty.
    QTest::newRow("unknown code") << "2" << "0001" << kDay << "77"
                                  << "PENALTY코드(77)은(는) 등록되지 않은 코드입니다.";
    QTest::newRow("no code") << "2" << "0001" << kDay << ""
                             << "PENALTY코드을(를) 먼저 입력하십시오.";
    QTest::newRow("no date") << "2" << "0001" << "" << "01" << "등록일자을(를) 먼저 입력하십시오.";
    QTest::newRow("bad date") << "2" << "0001" << "20250632" << "01"
                              << "등록일자을(를) 정확히 입력하십시오.";
    QTest::newRow("no caddy") << "2" << "" << kDay << "01" << "캐디번호을(를) 먼저 입력하십시오.";
    QTest::newRow("unknown caddy") << "2" << "0099" << kDay << "01"
                                   << "캐디번호 0099은(는) 등록되지 않은 캐디입니다.";
    // A change of seq 5, which was never added; the text names the caddy, the dashed date and the
    // seq.
    QTest::newRow("changed, missing") << "1" << "0001" << kDay << "01"
                                      << "캐디번호 0001의 2025-06-11 PENALTY(순번 5) 자료가 "
                                         "없습니다. 다시 조회하십시오.";
}

void TestCaddyProcedures::penaltyRefused()
{
    QFETCH(QString, status);
    QFETCH(QString, cadyNo);
    QFETCH(QString, date);
    QFETCH(QString, code);
    QFETCH(QString, message);
    addCaddy(QStringLiteral("0001"), QStringLiteral("김캐디"));
    // ASEQ_NO is sent only for a change; adds leave it empty.
    const QString refusal = call(QStringLiteral("PR_HDI030_01"),
                                 {{"ACADY_NO", cadyNo}, {"AWORK_DATE", date},
                                  {"ASEQ_NO", status == "1" ? "5" : ""},
                                  {"APENALTY_GUBUN", code}, {"AEDITSTATUS", status}});
    QCOMPARE(refusal, message);
    QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM HE030MS")), QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(TestCaddyProcedures)
#include "tst_caddyprocedures.moc"
