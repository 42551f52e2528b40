/*
 * Drives the scorecard, golf-record and tournament procedures through race::call against a test
 * database, then checks the stored rows with SQL after each call. Before each test, init empties
 * the five score and counter tables. Each test then calls a helper that builds a full default
 * parameter set and overlays its own values, so a case names only what it changes. An empty string
 * back from a procedure means it went through; any other text is the refusal, and the refusal
 * tests compare whole tables before and after. The concurrency tests run two desks on one target
 * for several rounds, and the demo test seeds a database of its own.
 */
#include "server/DemoData.h"
#include "server/Functions.h"
#include "core/Procedures.h"
#include "support/Desks.h"
#include "support/TestDb.h"

#include <QtTest>

// The records of play: a member's scorecard stored, replaced and deleted (and refused without a
// member number); golf records numbered per date with the identification number kept when its
// masked form comes back; a tournament stored on every save; its results numbered per
// tournament, their totals computed and a total that disagrees with its holes refused; two
// desks adding at once each get a number of their own.

using race::Desk;

namespace {

using Params = QHash<QString, QString>;

// Default game date in YYYYMMDD form, the form every date parameter here takes; record() lets a
// test pass another day.
const QString kDay = QStringLiteral("20260412");
// Tournament name shared by the tournament and result calls, so results find the tournament stored
// under this name and kDay.
const QString kGame = QStringLiteral("봄 월례회");
// Full identification number whose masked form maskedIdNo sends back, to see whether the stored
// number survives.
const QString kIdNo = QStringLiteral("7203151234567");

} // namespace

// QtTest runs init before every slot, so each slot starts from empty score tables and counters,
// while the connection opened in initTestCase lives for the whole run.
class TestScoreProcedures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_db.close(); }
    void init();

    void scorecardStoredReplacedDeleted();
    void scorecardRefused_data();
    void scorecardRefused();

    void golfRecordsNumberedPerDate();
    void golfRecordChangedAndDeleted();
    void maskedIdNo_data();
    void maskedIdNo();
    void golfRecordRefused_data();
    void golfRecordRefused();
    void twoDesksAddGolfRecords();
    void twoDesksSaveOneCard();

    void tournamentStoredOnEverySave();
    void resultTotals_data();
    void resultTotals();
    void resultsNumberedPerTournament();
    void resultRefused_data();
    void resultRefused();
    void twoDesksAddResults();

    void demoRecords();

private:
    // Runs a procedure on the shared connection under the context set in initTestCase and returns
    // its refusal text, or an empty string when it went through.
    QString call(const QString &name, const Params &params)
    {
        return race::call(m_db, name, params);
    }
    // card, record and result each build a complete parameter set with defaults and let values
    // overwrite or add keys, so a test passes only what differs.
    QString card(const QString &status, const Params &values);
    QString record(const QString &status, const Params &values, const QString &day = kDay);
    QString result(const QString &status, const Params &values);
    // Every row of the query, cells joined by ':' and rows by ','; the static form lets
    // demoRecords read its own database.
    QString column(const QString &sql) { return column(m_db, sql); }
    static QString column(db::Database &db, const QString &sql);
    // A connection name of its own, so it does not clash with the demo database opened in
    // demoRecords.
    db::Database m_db{QStringLiteral("scoreprocs")};
};

void TestScoreProcedures::initTestCase()
{
    QString error;
    QVERIFY2(TestDb::openWithSchema(m_db, &error), qPrintable(error));
    m_db.setCallContext({QStringLiteral("1001"), QStringLiteral("10.0.0.8"),
                         QStringLiteral("HCI020")});
}

void TestScoreProcedures::init()
{
    // NUMBER_COUNTER is emptied along with the data tables, so the first record or result of each
    // test is numbered 1 again.
    for (const char *table : {"NUMBER_COUNTER", "HD010MS", "HD020MS", "HD030MS", "HD030DT"})
        m_db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
}

QString TestScoreProcedures::card(const QString &status, const Params &values)
{
    // Default card: member 00123 on kDay, IN course IC and OUT course OC, with AU_EMP_NO and AU_IP
    // matching the call context.
    Params p{{"AGAME_DATE", kDay}, {"AMEMBER_NO", "00123"}, {"AMEMBER_NAME", "홍길동"},
             {"AIN_COURSE_GUBUN", "IC"}, {"AOUT_COURSE_GUBUN", "OC"},
             {"AU_EMP_NO", "1001"}, {"AU_IP", "10.0.0.8"}, {"AEDITSTATUS", status}};
    // Every IN hole defaults to 4 strokes and every OUT hole to 5, so a hole a test changes stands
    // out from the rest.
    for (int h = 1; h <= 9; ++h) {
        p.insert(QStringLiteral("AIN_HOLE_%1").arg(h), QStringLiteral("4"));
        p.insert(QStringLiteral("AOUT_HOLE_%1").arg(h), QStringLiteral("5"));
    }
    // Caller values overwrite defaults key by key; an empty string is sent as it is, not dropped,
    // which is how a test sends blank strokes.
    for (auto it = values.begin(); it != values.end(); ++it)
        p.insert(it.key(), it.value());
    // PR_HCI020_01 with AEDITSTATUS 1 stores or replaces the card of that date and member, and 3
    // deletes it; 2 is refused.
    return call(QStringLiteral("PR_HCI020_01"), p);
}

QString TestScoreProcedures::record(const QString &status, const Params &values,
                                    const QString &day)
{
    // No AID_NO, ASEQ_NO or AADDR2 by default; with status 2 the procedure numbers the row itself.
    Params p{{"AGAME_DATE", day}, {"AMEMBER_NAME", "김기록"}, {"ARECORD_GUBUN", "01"},
             {"ARECORD_COURSE", "IC"}, {"ARECORD_HOLE", "3"}, {"ARECORD_TIME", "0930"},
             {"ARECORD_ROAD", "165"}, {"AISSUE_YN", "Y"}, {"AEDITSTATUS", status}};
    for (auto it = values.begin(); it != values.end(); ++it)
        p.insert(it.key(), it.value());
    // PR_HCI030_01: status 2 adds a numbered record, 1 changes the row named by ASEQ_NO, 3 deletes
    // it.
    return call(QStringLiteral("PR_HCI030_01"), p);
}

QString TestScoreProcedures::result(const QString &status, const Params &values)
{
    // No totals are sent by default, so the server works them out from the holes: IN 4 × 9 = 36,
    // OUT 5 × 9 = 45, total 81.
    Params p{{"AGAME_NAME", kGame}, {"AGAME_DATE", kDay}, {"APLAY_NAME", "이선수"},
             {"AEDITSTATUS", status}};
    for (int h = 1; h <= 9; ++h) {
        p.insert(QStringLiteral("AIN_HOLE_%1").arg(h), QStringLiteral("4"));
        p.insert(QStringLiteral("AOUT_HOLE_%1").arg(h), QStringLiteral("5"));
    }
    for (auto it = values.begin(); it != values.end(); ++it)
        p.insert(it.key(), it.value());
    // PR_HCI040_02 is refused unless the tournament of AGAME_NAME and AGAME_DATE was stored
    // through PR_HCI040_01 first.
    return call(QStringLiteral("PR_HCI040_02"), p);
}

QString TestScoreProcedures::column(db::Database &db, const QString &sql)
{
    db::Query q(db);
    q.setSql(sql);
    q.open();
    QStringList out;
    while (q.next()) {
        QStringList cells;
        // Reads all columns of the row, whatever the SELECT names, so 'SELECT *' compares whole
        // rows.
        for (int i = 0; i < q.fieldNames().size(); ++i)
            cells << q.value(i);
        out << cells.join(QLatin1Char(':'));
    }
    q.close();
    // An empty string when the query returns no rows, as for an emptied table.
    return out.join(QLatin1Char(','));
}

// --- Scorecards

void TestScoreProcedures::scorecardStoredReplacedDeleted()
{
    // 123 strokes on OUT hole 9 are accepted; three digits are the most, as the refusal at 1000 in
    // scorecardRefused shows.
    QCOMPARE(card("1", {{"AIN_HOLE_1", "3"}, {"AOUT_HOLE_9", "123"},
                        {"ASCORE_REMARK", "첫 라운드"}}),
             QString());
    // IN_HOLE_2 keeps the default 4 while IN_HOLE_1 takes the 3 sent; U_EMP_NO and U_IP come back
    // as 1001 and 10.0.0.8.
    QCOMPARE(column("SELECT MEMBER_NAME, IN_COURSE_GUBUN, IN_HOLE_1, IN_HOLE_2, "
                    "OUT_COURSE_GUBUN, OUT_HOLE_9, SCORE_REMARK, U_EMP_NO, U_IP FROM HD010MS"),
             QStringLiteral("홍길동:IC:3:4:OC:123:첫 라운드:1001:10.0.0.8"));
    // Stored again: the same card replaced, courses swapped, blank strokes read as 0.
    QCOMPARE(card("1", {{"AIN_COURSE_GUBUN", "OC"}, {"AOUT_COURSE_GUBUN", "IC"},
                        {"AIN_HOLE_1", ""}, {"ASCORE_REMARK", ""}}),
             QString());
    // COUNT 1 shows the second save replaced the card of that date and member instead of adding
    // one; the empty remark is stored as null, which COALESCE shows as '-'.
    QCOMPARE(column("SELECT COUNT(*), MIN(IN_COURSE_GUBUN), MIN(IN_HOLE_1), MIN(OUT_HOLE_9), "
                    "COALESCE(MIN(SCORE_REMARK), '-') FROM HD010MS"),
             QStringLiteral("1:OC:0:5:-"));
    // Another member of the same day has a card of his own.
    QCOMPARE(card("1", {{"AMEMBER_NO", "00456"}}), QString());
    // Status 3 with the default member 00123 deletes only that member's card; 00456 keeps theirs.
    QCOMPARE(card("3", {}), QString());
    QCOMPARE(column("SELECT GAME_DATE, MEMBER_NO FROM HD010MS"), kDay + QStringLiteral(":00456"));
}

void TestScoreProcedures::scorecardRefused_data()
{
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // Messages are matched with contains, so each row gives only the fragment that identifies its
    // check; where the fragment is a parameter name, the refusal is expected to name that
    // parameter.
    QTest::newRow("no member number") << "AMEMBER_NO" << "  " << "회원번호을(를) 먼저 입력하십시오.";
    QTest::newRow("strokes over three digits") << "AIN_HOLE_4" << "1000" << "IN 4홀의 타수(1000)";
    QTest::newRow("negative strokes") << "AOUT_HOLE_2" << "-1" << "OUT 2홀의 타수(-1)";
    QTest::newRow("strokes not a number") << "AIN_HOLE_1" << "4a" << "AIN_HOLE_1";
    QTest::newRow("unknown course") << "AOUT_COURSE_GUBUN" << "XX" << "OUT 코스(XX)";
    // 41 characters, one more than the limit the message states.
    QTest::newRow("remark too long") << "ASCORE_REMARK" << QString(41, QChar(u'가'))
                                     << "특기사항은(는) 40자까지";
    // 20260231 has the shape of a date but no such day exists.
    QTest::newRow("bad date") << "AGAME_DATE" << "20260231" << "AGAME_DATE";
    // Status 2 is refused for scorecards, while 1 and 3 go through in
    // scorecardStoredReplacedDeleted.
    QTest::newRow("row-wise status") << "AEDITSTATUS" << "2" << "저장구분(2)";
}

void TestScoreProcedures::scorecardRefused()
{
    QFETCH(QString, param);
    QFETCH(QString, value);
    QFETCH(QString, message);
    // A stored card for member 00999 gives the refused call something to leave untouched; the
    // refused call itself targets the default member 00123.
    QCOMPARE(card("1", {{"AMEMBER_NO", "00999"}}), QString());
    const QString before = column("SELECT * FROM HD010MS");
    // AIN_HOLE_9 set to 9 makes the refused card unlike any stored one, so a row written by
    // mistake would show in the comparison.
    const QString refusal = card("1", {{param, value}, {"AIN_HOLE_9", "9"}});
    QVERIFY2(refusal.contains(message), qPrintable(refusal));
    // Whole rows compared before and after show the refusal wrote nothing, not even part of the
    // card.
    QCOMPARE(column("SELECT * FROM HD010MS"), before);
}

// --- Golf records

void TestScoreProcedures::golfRecordsNumberedPerDate()
{
    // The first record of kDay is numbered 1.
    QCOMPARE(record("2", {{"AMEMBER_NAME", "첫째"}}), QString());
    // A number the row carries is not used for a new row.
    QCOMPARE(record("2", {{"AMEMBER_NAME", "둘째"}, {"ASEQ_NO", "1"}}), QString());
    // Another date starts numbering of its own at 1.
    QCOMPARE(record("2", {{"AMEMBER_NAME", "다음날"}}, QStringLiteral("20260413")), QString());
    QCOMPARE(column("SELECT GAME_DATE, SEQ_NO, MEMBER_NAME FROM HD020MS "
                    "ORDER BY GAME_DATE, SEQ_NO"),
             QStringLiteral("20260412:1:첫째,20260412:2:둘째,20260413:1:다음날"));
    // A row written by hand before the counter is never numbered again.
    m_db.exec(QStringLiteral("INSERT INTO HD020MS (GAME_DATE, SEQ_NO, MEMBER_NAME) "
                             "VALUES ('20260412', 7, '수기')"));
    // This record gets 8: one past the hand-written 7, although the counter for the date stood at
    // 2.
    QCOMPARE(record("2", {{"AMEMBER_NAME", "셋째"}}), QString());
    QCOMPARE(column("SELECT MAX(SEQ_NO) FROM HD020MS WHERE GAME_DATE = '20260412'"),
             QStringLiteral("8"));
}

void TestScoreProcedures::golfRecordChangedAndDeleted()
{
    QCOMPARE(record("2", {{"AMEMBER_NAME", "첫째"}}), QString());
    QCOMPARE(record("2", {{"AMEMBER_NAME", "둘째"}}), QString());
    // Status 1 changes row 2; the empty distance is stored as null (shown as -1 by COALESCE), and
    // the address keeps its leading and trailing blanks.
    QCOMPARE(record("1", {{"ASEQ_NO", "2"}, {"AMEMBER_NAME", "둘째 고침"}, {"ARECORD_ROAD", ""},
                          {"AISSUE_YN", "N"}, {"AADDR2", "  긴 주소 그대로  "}}),
             QString());
    QCOMPARE(column("SELECT MEMBER_NAME, COALESCE(RECORD_ROAD, -1), ISSUE_YN, ADDR2, U_EMP_NO "
                    "FROM HD020MS WHERE SEQ_NO = 2"),
             QStringLiteral("둘째 고침:-1:N:  긴 주소 그대로  :1001"));
    // Status 3 deletes only row 1; row 2 keeps its number, with no renumbering.
    QCOMPARE(record("3", {{"ASEQ_NO", "1"}}), QString());
    QCOMPARE(column("SELECT SEQ_NO FROM HD020MS"), QStringLiteral("2"));
}

void TestScoreProcedures::maskedIdNo_data()
{
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("stored");
    // Built with server::maskPersonalText instead of written out, so these rows follow whatever
    // masking that function applies.
    const QString masked = server::maskPersonalText(kIdNo);
    QTest::newRow("masked form kept") << masked << kIdNo;
    // Trailing blanks after the masked form are still taken as the masked form.
    QTest::newRow("masked form with blanks kept") << masked + "  " << kIdNo;
    QTest::newRow("new number stored") << "8001011234567" << "8001011234567";
    // An empty identification number clears the stored one; COALESCE reads it back as an empty
    // string.
    QTest::newRow("cleared") << "" << "";
}

void TestScoreProcedures::maskedIdNo()
{
    QFETCH(QString, sent);
    QFETCH(QString, stored);
    // Every row starts from a record that holds the full number.
    QCOMPARE(record("2", {{"AID_NO", kIdNo}}), QString());
    // What the list shows.
    QCOMPARE(column("SELECT FN_ZA010MS_04(ID_NO) FROM HD020MS"), QStringLiteral("7203151******"));
    // The change also renames the member, so MEMBER_NAME shows the update went through while ID_NO
    // shows what was kept.
    QCOMPARE(record("1", {{"ASEQ_NO", "1"}, {"AID_NO", sent}, {"AMEMBER_NAME", "이름 고침"}}),
             QString());
    QCOMPARE(column("SELECT COALESCE(ID_NO, '') || '/' || MEMBER_NAME FROM HD020MS"),
             stored + QStringLiteral("/이름 고침"));
}

void TestScoreProcedures::golfRecordRefused_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("no name") << "2" << "AMEMBER_NAME" << " " << "내장객명을(를) 먼저 입력하십시오.";
    QTest::newRow("bad time") << "2" << "ARECORD_TIME" << "2460" << "기록시간을(를) 정확히";
    QTest::newRow("hole 0") << "2" << "ARECORD_HOLE" << "0" << "홀번호(0)는 1부터 9까지";
    QTest::newRow("unknown kind") << "2" << "ARECORD_GUBUN" << "99" << "기록구분(99)";
    QTest::newRow("bad certificate flag") << "2" << "AISSUE_YN" << "X" << "증명서발급여부(X)";
    QTest::newRow("distance not a number") << "2" << "ARECORD_ROAD" << "1km" << "ARECORD_ROAD";
    QTest::newRow("name too long") << "2" << "AMEMBER_NAME" << QString(31, QChar(u'가'))
                                   << "내장객명은(는) 30자까지";
    // Status 1 on a sequence number that no row has is refused.
    QTest::newRow("changed row gone") << "1" << "ASEQ_NO" << "5" << "골프기록(순번 5)이 없습니다";
    // Status 4 is none of 1, 2 and 3 used elsewhere for golf records.
    QTest::newRow("bad status") << "4" << "ASEQ_NO" << "1" << "저장구분(4)";
}

void TestScoreProcedures::golfRecordRefused()
{
    QFETCH(QString, status);
    QFETCH(QString, param);
    QFETCH(QString, value);
    QFETCH(QString, message);
    // Record 1 is stored first, so the counter row for kDay exists and the comparison below covers
    // it.
    QCOMPARE(record("2", {}), QString());
    const QString before = column("SELECT * FROM HD020MS");
    const QString counters = column("SELECT * FROM NUMBER_COUNTER");
    const QString refusal = record(status, {{param, value}});
    QVERIFY2(refusal.contains(message), qPrintable(refusal));
    QCOMPARE(column("SELECT * FROM HD020MS"), before);
    // A refused add leaves NUMBER_COUNTER as it was, so no number is used up.
    QCOMPARE(column("SELECT * FROM NUMBER_COUNTER"), counters);
}

void TestScoreProcedures::twoDesksAddGolfRecords()
{
    // Each desk connects on its own to the same database as m_db.
    const db::ConnectTarget target = TestDb::targetOf(m_db);
    // Every round adds one record per desk on kDay.
    const int rounds = race::rounds();
    for (int r = 0; r < rounds; ++r) {
        // Both desks get the same ready and go semaphores, so runTogether can hold them until both
        // are prepared and then release them at once.
        QSemaphore ready, go;
        // Names differ per desk and round; only the date, the name and status 2 are sent.
        auto work = [](const QString &name) {
            return [name](db::Database &db) {
                return race::call(db, QStringLiteral("PR_HCI030_01"),
                                  {{"AGAME_DATE", kDay}, {"AMEMBER_NAME", name},
                                   {"AEDITSTATUS", "2"}});
            };
        };
        Desk a(target, 0, ready, go, work(QStringLiteral("가%1").arg(r)));
        Desk b(target, 1, ready, go, work(QStringLiteral("나%1").arg(r)));
        QVERIFY(race::runTogether(ready, go, {&a, &b}));
        // A database error (failure) and a procedure refusal are checked separately; neither may
        // occur.
        QVERIFY2(a.failure.isEmpty(), qPrintable(a.failure));
        QVERIFY2(b.failure.isEmpty(), qPrintable(b.failure));
        QCOMPARE(a.refusal, QString());
        QCOMPARE(b.refusal, QString());
    }
    // With 2 rounds this reads 4:4:1:4: four rows with four distinct numbers from 1 to 4, so no
    // number was given twice or skipped.
    QCOMPARE(column("SELECT COUNT(*), COUNT(DISTINCT SEQ_NO), MIN(SEQ_NO), MAX(SEQ_NO) "
                    "FROM HD020MS"),
             QStringLiteral("%1:%1:1:%1").arg(2 * rounds));
}

// Two desks saving the same member's card of one day at once: both go through (a save replaces
// the card), and the one card left is one desk's whole card, never holes of both.
void TestScoreProcedures::twoDesksSaveOneCard()
{
    const db::ConnectTarget target = TestDb::targetOf(m_db);
    const int rounds = race::rounds();
    for (int r = 0; r < rounds; ++r) {
        QSemaphore ready, go;
        auto work = [](const QString &strokes) {
            // Every hole of a desk's card has that desk's stroke count, 4 or 6.
            return [strokes](db::Database &db) {
                Params p{{"AGAME_DATE", kDay}, {"AMEMBER_NO", "00123"},
                         {"AMEMBER_NAME", "홍길동"}, {"AIN_COURSE_GUBUN", "IC"},
                         {"AOUT_COURSE_GUBUN", "OC"}, {"AEDITSTATUS", "1"}};
                for (int h = 1; h <= 9; ++h) {
                    p.insert(QStringLiteral("AIN_HOLE_%1").arg(h), strokes);
                    p.insert(QStringLiteral("AOUT_HOLE_%1").arg(h), strokes);
                }
                return race::call(db, QStringLiteral("PR_HCI020_01"), p);
            };
        };
        Desk a(target, 0, ready, go, work(QStringLiteral("4")));
        Desk b(target, 1, ready, go, work(QStringLiteral("6")));
        QVERIFY(race::runTogether(ready, go, {&a, &b}));
        QVERIFY2(a.failure.isEmpty(), qPrintable(a.failure));
        QVERIFY2(b.failure.isEmpty(), qPrintable(b.failure));
        QCOMPARE(a.refusal, QString());
        QCOMPARE(b.refusal, QString());
        // One row with 1:4:6 or 1:6:4 would pair one desk's IN holes with the other's OUT holes;
        // COUNT 1 shows the two saves left a single card.
        const QString card = column("SELECT COUNT(*), MIN(IN_HOLE_1), MAX(OUT_HOLE_9) "
                                    "FROM HD010MS");
        QVERIFY2(card == QLatin1String("1:4:4") || card == QLatin1String("1:6:6"),
                 qPrintable(card));
    }
}

// --- Tournaments

void TestScoreProcedures::tournamentStoredOnEverySave()
{
    // Each save sends both courses, AU_EMP_NO and AU_IP.
    const auto master = [this](const QString &in, const QString &out) {
        return call(QStringLiteral("PR_HCI040_01"),
                    {{"AGAME_NAME", kGame}, {"AGAME_DATE", kDay}, {"AIN_COURSE_GUBUN", in},
                     {"AOUT_COURSE_GUBUN", out}, {"AU_EMP_NO", "1001"}, {"AU_IP", "10.0.0.8"}});
    };
    QCOMPARE(master("IC", "OC"), QString());
    // Saved again with the courses swapped: the one row takes the newer values.
    QCOMPARE(master("OC", "IC"), QString());
    QCOMPARE(column("SELECT GAME_NAME, GAME_DATE, IN_COURSE_GUBUN, OUT_COURSE_GUBUN, U_EMP_NO "
                    "FROM HD030MS"),
             kGame + ":" + kDay + ":OC:IC:1001");
    // An unknown IN course is refused.
    QVERIFY(master("XX", "IC").contains(QStringLiteral("IN COURSE(XX)")));
    // A blank tournament name is refused.
    QVERIFY(call(QStringLiteral("PR_HCI040_01"), {{"AGAME_NAME", " "}, {"AGAME_DATE", kDay}})
                .contains(QStringLiteral("대회명을(를) 먼저 입력하십시오.")));
    // After both refusals the row is still as the second save left it.
    QCOMPARE(column("SELECT COUNT(*), MIN(IN_COURSE_GUBUN) FROM HD030MS"), QStringLiteral("1:OC"));
}

void TestScoreProcedures::resultTotals_data()
{
    QTest::addColumn<QString>("inTotal");
    QTest::addColumn<QString>("outTotal");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("refusal");   // "" = stored as 37:45:82
    // The nines: IN 4 x 9 with a 5 on hole 1 = 37, OUT 5 x 9 = 45.
    QTest::newRow("totals left to the server") << "" << "" << "" << "";
    QTest::newRow("totals that agree") << "37" << "45" << "82" << "";
    QTest::newRow("IN total disagrees") << "36" << "45" << "81"
                                        << "IN 합계(36)가 홀별 타수의 합(37)과 다릅니다.";
    // OUT 0 with TOT 37 agrees with IN + OUT (37 + 0), so only the OUT check can refuse it.
    QTest::newRow("OUT total disagrees") << "37" << "0" << "37"
                                         << "OUT 합계(0)가 홀별 타수의 합(45)과 다릅니다.";
    // Both nine totals agree, 37 + 45 = 82, so only the grand total of 80 is at fault.
    QTest::newRow("total disagrees") << "37" << "45" << "80"
                                     << "TOT(80)가 IN 합계와 OUT 합계의 합(82)과 다릅니다.";
    // With both nine totals left empty, a total of 8 is still checked against the computed 82.
    QTest::newRow("total alone disagrees") << "" << "" << "8" << "TOT(8)";
}

void TestScoreProcedures::resultTotals()
{
    QFETCH(QString, inTotal);
    QFETCH(QString, outTotal);
    QFETCH(QString, total);
    QFETCH(QString, refusal);
    // The tournament must be stored before any of its results.
    QCOMPARE(call(QStringLiteral("PR_HCI040_01"), {{"AGAME_NAME", kGame}, {"AGAME_DATE", kDay},
                                                   {"AIN_COURSE_GUBUN", "IC"},
                                                   {"AOUT_COURSE_GUBUN", "OC"}}),
             QString());
    // Hole 1 raised to 5 gives IN 4 × 8 + 5 = 37.
    const QString said = result("2", {{"AIN_HOLE_1", "5"}, {"AIN_HOLE_TOT", inTotal},
                                      {"AOUT_HOLE_TOT", outTotal}, {"AHOLE_TOT", total}});
    if (refusal.isEmpty()) {
        QCOMPARE(said, QString());
        // SEQ_NO 1 is the first result of the tournament.
        QCOMPARE(column("SELECT SEQ_NO, IN_HOLE_1, IN_HOLE_TOT, OUT_HOLE_TOT, HOLE_TOT "
                        "FROM HD030DT"),
                 QStringLiteral("1:5:37:45:82"));
    } else {
        QVERIFY2(said.contains(refusal), qPrintable(said));
        // A refused result leaves HD030DT empty.
        QCOMPARE(column("SELECT COUNT(*) FROM HD030DT"), QStringLiteral("0"));
    }
}

void TestScoreProcedures::resultsNumberedPerTournament()
{
    // Two tournaments on the same day, so results are numbered per tournament and not per date.
    for (const QString &game : {kGame, QStringLiteral("가을 월례회")}) {
        QCOMPARE(call(QStringLiteral("PR_HCI040_01"), {{"AGAME_NAME", game}, {"AGAME_DATE", kDay}}),
                 QString());
    }
    QCOMPARE(result("2", {{"APLAY_NAME", "가"}}), QString());
    // ASEQ_NO 1 sent with status 2 is ignored: the row gets 2.
    QCOMPARE(result("2", {{"APLAY_NAME", "나"}, {"ASEQ_NO", "1"}}), QString());
    // The second tournament starts its own numbering at 1.
    QCOMPARE(result("2", {{"APLAY_NAME", "다"}, {"AGAME_NAME", "가을 월례회"}}), QString());
    // Sorting by name in descending order lists kGame's rows first.
    QCOMPARE(column("SELECT GAME_NAME, SEQ_NO, PLAY_NAME FROM HD030DT "
                    "ORDER BY GAME_NAME DESC, SEQ_NO"),
             kGame + ":1:가," + kGame + ":2:나,가을 월례회:1:다");
    // Changed: the totals follow the holes sent; deleted: one row of one tournament.
    QCOMPARE(result("1", {{"ASEQ_NO", "2"}, {"APLAY_NAME", "나 고침"}, {"AOUT_HOLE_9", "9"}}),
             QString());
    // OUT hole 9 sent as 9 gives OUT 5 × 8 + 9 = 49 and total 36 + 49 = 85; the IN holes went at
    // their defaults, so IN stays 36.
    QCOMPARE(column("SELECT PLAY_NAME, OUT_HOLE_TOT, HOLE_TOT FROM HD030DT WHERE SEQ_NO = 2"),
             QStringLiteral("나 고침:49:85"));
    // Deleting row 1 with the default kGame removes only kGame's row 1; the autumn tournament's
    // row 1 stays.
    QCOMPARE(result("3", {{"ASEQ_NO", "1"}}), QString());
    QCOMPARE(column("SELECT GAME_NAME, SEQ_NO FROM HD030DT ORDER BY GAME_NAME DESC, SEQ_NO"),
             kGame + ":2,가을 월례회:1");
}

void TestScoreProcedures::resultRefused_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // The refusal shows the date as 2026-04-12, although it was sent as 20260412.
    QTest::newRow("tournament not stored") << "2" << "AGAME_NAME" << "없는 대회"
                                           << "대회(없는 대회, 2026-04-12)가 등록되어 있지 않습니다.";
    QTest::newRow("no participant") << "2" << "APLAY_NAME" << "" << "참가자을(를) 먼저 입력하십시오.";
    // 1000 strokes on an OUT hole are refused, as for scorecards.
    QTest::newRow("strokes over three digits") << "2" << "AOUT_HOLE_3" << "1000" << "OUT 3홀의 타수";
    QTest::newRow("changed row gone") << "1" << "ASEQ_NO" << "9" << "대회 결과(순번 9)가 없습니다.";
    // Seven digits do not make a date; the refusal names the parameter.
    QTest::newRow("bad date") << "2" << "AGAME_DATE" << "2026041" << "AGAME_DATE";
}

void TestScoreProcedures::resultRefused()
{
    QFETCH(QString, status);
    QFETCH(QString, param);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QCOMPARE(call(QStringLiteral("PR_HCI040_01"), {{"AGAME_NAME", kGame}, {"AGAME_DATE", kDay}}),
             QString());
    // A stored row 1 means the before-and-after comparison also covers an existing result.
    QCOMPARE(result("2", {}), QString());
    const QString before = column("SELECT * FROM HD030DT");
    const QString refusal = result(status, {{param, value}});
    QVERIFY2(refusal.contains(message), qPrintable(refusal));
    QCOMPARE(column("SELECT * FROM HD030DT"), before);
}

void TestScoreProcedures::twoDesksAddResults()
{
    // Stored once before the rounds; each desk stores it again in every round.
    QCOMPARE(call(QStringLiteral("PR_HCI040_01"), {{"AGAME_NAME", kGame}, {"AGAME_DATE", kDay}}),
             QString());
    const db::ConnectTarget target = TestDb::targetOf(m_db);
    const int rounds = race::rounds();
    for (int r = 0; r < rounds; ++r) {
        QSemaphore ready, go;
        // Each desk saves as the screen does: the tournament first, then its row.
        auto work = [](const QString &name) {
            return [name](db::Database &db) {
                // The master save runs first on every desk; a refusal there ends the work and is
                // returned as the desk's refusal.
                const QString master = race::call(db, QStringLiteral("PR_HCI040_01"),
                                                  {{"AGAME_NAME", kGame}, {"AGAME_DATE", kDay},
                                                   {"AIN_COURSE_GUBUN", "IC"},
                                                   {"AOUT_COURSE_GUBUN", "OC"}});
                if (!master.isEmpty())
                    return master;
                // Only hole 1 is sent, as 4, which is why MIN(HOLE_TOT) in the final check is 4.
                return race::call(db, QStringLiteral("PR_HCI040_02"),
                                  {{"AGAME_NAME", kGame}, {"AGAME_DATE", kDay},
                                   {"APLAY_NAME", name}, {"AIN_HOLE_1", "4"},
                                   {"AEDITSTATUS", "2"}});
            };
        };
        Desk a(target, 0, ready, go, work(QStringLiteral("가%1").arg(r)));
        Desk b(target, 1, ready, go, work(QStringLiteral("나%1").arg(r)));
        QVERIFY(race::runTogether(ready, go, {&a, &b}));
        QVERIFY2(a.failure.isEmpty(), qPrintable(a.failure));
        QVERIFY2(b.failure.isEmpty(), qPrintable(b.failure));
        QCOMPARE(a.refusal, QString());
        QCOMPARE(b.refusal, QString());
    }
    // With 3 rounds, for instance, this reads 6:6:1:6:4: six results numbered 1 to 6, none twice.
    QCOMPARE(column("SELECT COUNT(*), COUNT(DISTINCT SEQ_NO), MIN(SEQ_NO), MAX(SEQ_NO), "
                    "MIN(HOLE_TOT) FROM HD030DT"),
             QStringLiteral("%1:%1:1:%1:4").arg(2 * rounds));
}

// --- Demo data

void TestScoreProcedures::demoRecords()
{
    // A database of its own, so the seeded rows stay apart from m_db, whose tables init empties.
    db::Database demo(QStringLiteral("scoreprocs_demo"));
    QString error;
    QVERIFY2(TestDb::openWithSchema(demo, &error), qPrintable(error));
    // A fixed today, so 'before today' is the constant '20260520' in the queries below.
    const QDate today(2026, 5, 20);
    try {
        // seedDemo reports database errors by throwing db::DbError; its text becomes the failure
        // message.
        server::seedDemo(demo, today);
    } catch (const db::DbError &e) {
        QFAIL(qPrintable(e.text()));
    }
    const auto count = [&demo](const QString &sql) { return demo.scalar(sql).toInt(); };
    // Scorecards of members, before today, each hole played.
    QVERIFY(count("SELECT COUNT(*) FROM HD010MS") >= 8);
    // Counts any card dated today or later, any card with IN hole 5 or OUT hole 9 under 1, and any
    // card whose member number and name do not appear together in BB010VE; none may be counted.
    QCOMPARE(count("SELECT COUNT(*) FROM HD010MS H WHERE H.GAME_DATE >= '20260520' "
                   "OR H.IN_HOLE_5 < 1 OR H.OUT_HOLE_9 < 1 OR NOT EXISTS (SELECT 1 FROM "
                   "BB010VE B WHERE B.MEMBER_NO = H.MEMBER_NO AND B.MEMBER_NAME = H.MEMBER_NAME)"),
             0);
    // Exactly three golf records are seeded.
    QCOMPARE(count("SELECT COUNT(*) FROM HD020MS"), 3);
    // Results of two tournaments already played, totals that agree with their holes.
    QCOMPARE(count("SELECT COUNT(DISTINCT D.GAME_NAME || D.GAME_DATE) FROM HD030DT D "
                   "JOIN HD030MS G ON G.GAME_NAME = D.GAME_NAME AND G.GAME_DATE = D.GAME_DATE "
                   "WHERE D.GAME_DATE < '20260520'"),
             2);
    // Counts any result whose nine totals or grand total disagree with its holes; none may be
    // counted.
    QCOMPARE(count("SELECT COUNT(*) FROM HD030DT WHERE IN_HOLE_TOT <> IN_HOLE_1 + IN_HOLE_2 + "
                   "IN_HOLE_3 + IN_HOLE_4 + IN_HOLE_5 + IN_HOLE_6 + IN_HOLE_7 + IN_HOLE_8 + "
                   "IN_HOLE_9 OR OUT_HOLE_TOT <> OUT_HOLE_1 + OUT_HOLE_2 + OUT_HOLE_3 + "
                   "OUT_HOLE_4 + OUT_HOLE_5 + OUT_HOLE_6 + OUT_HOLE_7 + OUT_HOLE_8 + OUT_HOLE_9 "
                   "OR HOLE_TOT <> IN_HOLE_TOT + OUT_HOLE_TOT"),
             0);
    // Seeded again, nothing doubles; a record added after the demo ones takes the next number.
    const QString before = column(demo, "SELECT (SELECT COUNT(*) FROM HD010MS) || '/' || "
                                        "(SELECT COUNT(*) FROM HD020MS) || '/' || "
                                        "(SELECT COUNT(*) FROM HD030DT)");
    server::seedDemo(demo, today);
    QCOMPARE(column(demo, "SELECT (SELECT COUNT(*) FROM HD010MS) || '/' || "
                          "(SELECT COUNT(*) FROM HD020MS) || '/' || "
                          "(SELECT COUNT(*) FROM HD030DT)"),
             before);
    // The earliest date of the seeded golf records; the record added there is expected to get 3,
    // after the seeded numbers.
    const QString day = demo.scalar(QStringLiteral("SELECT MIN(GAME_DATE) FROM HD020MS"));
    QCOMPARE(race::call(demo, QStringLiteral("PR_HCI030_01"),
                        {{"AGAME_DATE", day}, {"AMEMBER_NAME", "추가"}, {"AEDITSTATUS", "2"}}),
             QString());
    QCOMPARE(demo.scalar(QStringLiteral("SELECT SEQ_NO FROM HD020MS WHERE MEMBER_NAME = '추가'")),
             QStringLiteral("3"));
    // Closed here, since cleanupTestCase closes only m_db.
    demo.close();
}

// QTEST_MAIN builds the application object and runs the slots; the .moc include supplies the
// meta-object code that a Q_OBJECT class defined in a .cpp file needs.
QTEST_MAIN(TestScoreProcedures)
#include "tst_scoreprocedures.moc"
