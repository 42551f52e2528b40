/*
 * Drives the profile procedure PR_HCI050_01 and the accident procedure PR_HCI060_01 through
 * race::call, which returns an empty string on success and the refusal text otherwise. Each slot
 * starts from init's state: empty profile, accident and counter tables, and one member in BB010MS.
 * The helpers add the AEDITSTATUS flag, default the accident day, and read results back through
 * column as joined text. Refusal slots snapshot the table with SELECT * before the call and
 * compare it afterwards. The concurrent slot releases two Desk objects through shared semaphores.
 */
#include "server/DemoDataParts.h"
#include "server/Functions.h"
#include "core/Procedures.h"
#include "support/Desks.h"
#include "support/TestDb.h"

#include <QtTest>

// The member profiles and the accidents: a profile written over and deleted with "2", refusals
// that leave the stored rows alone, accidents numbered per day under the counter (two desks
// adding accidents of one day at once get two numbers), and the registration numbers of victim
// and offender sent back in their masked form keeping the stored numbers.

using race::Desk;

namespace {

using Params = QHash<QString, QString>;

// The day every accident call uses unless it sends its own ATROB_DATE.
const QString kDay = QStringLiteral("20250611");
// The member that init registers in BB010MS before each slot, so profile saves for it can pass the
// member check.
const QString kMember = QStringLiteral("0012345600");
// Full registration numbers that addAccident stores; the masked forms sent back are compared
// against them.
const QString kLossId = QStringLiteral("7203151234567");
const QString kOffenseId = QStringLiteral("6811021234567");

} // namespace

class TestNoteProcedures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_db.close(); }
    void init();

    void profileWrittenAndDeleted();
    void profileRefused_data();
    void profileRefused();

    void accidentsNumberedPerDay();
    void twoDesksAddAccidents();
    void accidentChangedAndDeleted();
    void maskedRoundTrip_data();
    void maskedRoundTrip();
    void accidentRefused_data();
    void accidentRefused();

    void demoNotes();

private:
    QString call(const QString &name, const Params &params);
    QString saveProfile(const QString &status, const Params &values);
    QString saveAccident(const QString &status, const Params &values);
    QString column(const QString &sql, const Params &params = {});
    void addAccident(const QString &date, int seq);
    db::Database m_db{QStringLiteral("noteprocs")};
};

// The call context supplies the employee number and client address that the procedures stamp into
// U_EMP_NO and U_IP, which later expectations read back.
void TestNoteProcedures::initTestCase()
{
    QString error;
    QVERIFY2(TestDb::openWithSchema(m_db, &error), qPrintable(error));
    m_db.setCallContext({QStringLiteral("1001"), QStringLiteral("10.0.0.7"),
                         QStringLiteral("HCI060")});
}

// Runs before every slot. Emptying NUMBER_COUNTER as well as the tables restarts each day's
// numbering at 1, and accidentRefused relies on the counter starting empty.
void TestNoteProcedures::init()
{
    for (const char *table : {"NUMBER_COUNTER", "HD040MS", "HD050MS", "BB010MS"})
        m_db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    m_db.exec(QStringLiteral("INSERT INTO BB010MS (MEMBER_NO, MEMBER_NAME) VALUES (:N, '홍길동')"),
              {{"N", kMember}});
}

QString TestNoteProcedures::call(const QString &name, const Params &params)
{
    return race::call(m_db, name, params);
}

// The status always overrides any AEDITSTATUS in values: 1 writes the profile, 2 deletes it, and 3
// is refused.
QString TestNoteProcedures::saveProfile(const QString &status, const Params &values)
{
    Params p = values;
    p.insert(QStringLiteral("AEDITSTATUS"), status);
    return call(QStringLiteral("PR_HCI050_01"), p);
}

// Fills ATROB_DATE with kDay only when the caller left it out. Status 2 adds an accident under a
// new number, 1 changes the one named by ASEQ_NO, and 3 deletes it.
QString TestNoteProcedures::saveAccident(const QString &status, const Params &values)
{
    Params p = values;
    if (!p.contains(QStringLiteral("ATROB_DATE")))
        p.insert(QStringLiteral("ATROB_DATE"), kDay);
    p.insert(QStringLiteral("AEDITSTATUS"), status);
    return call(QStringLiteral("PR_HCI060_01"), p);
}

// Runs a query and flattens the result: cells are joined by ':' and rows by ',', so rows (1, a)
// and (2, empty) come back as "1:a,2:". Row order is the query's own, which is why reads of
// several rows carry ORDER BY.
QString TestNoteProcedures::column(const QString &sql, const Params &params)
{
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

// Writes an accident straight into HD050MS with full registration numbers, past the procedure and
// its counter, so the counter never learns of the number.
void TestNoteProcedures::addAccident(const QString &date, int seq)
{
    m_db.exec(QStringLiteral("INSERT INTO HD050MS (TROB_DATE, SEQ_NO, TROB_NAME, LOSS_NAME, "
                             "LOSS_ID_NO, OFFENSE_NAME, OFFENSE_ID_NO) VALUES (:D, :S, '타구 사고', "
                             "'박영호', :L, '이준석', :O)"),
              {{"D", date}, {"S", QString::number(seq)}, {"L", kLossId}, {"O", kOffenseId}});
}

// --- Member profile

void TestNoteProcedures::profileWrittenAndDeleted()
{
    // A full save. The empty approach distance is read back as 0, the remark keeps its line break,
    // and U_EMP_NO takes the context's employee number.
    const Params first{{"AMEMBER_NO", kMember}, {"AMEMBER_NAME", QStringLiteral("홍길동")},
                       {"ACAR_NO", QStringLiteral("12가3456")}, {"ADRIVER_ROAD_1", "230"},
                       {"AAPPROACH_ROAD", ""}, {"ACHARACTER_GUBUN", "01"},
                       {"ACADY_CARE_GUBUN", "02"}, {"AMEMBER_REMARK", "첫줄\r\n둘째줄"}};
    QCOMPARE(saveProfile("1", first), QString());
    QCOMPARE(column(QStringLiteral("SELECT MEMBER_NAME, CAR_NO, DRIVER_ROAD_1, APPROACH_ROAD, "
                                   "CHARACTER_GUBUN, CADY_CARE_GUBUN, MEMBER_REMARK, U_EMP_NO "
                                   "FROM HD040MS")),
             QStringLiteral("홍길동:12가3456:230:0:01:02:첫줄\r\n둘째줄:1001"));
    // "1" again writes over the stored profile: every field takes what was sent.
    QCOMPARE(saveProfile("1", {{"AMEMBER_NO", kMember}, {"AMEMBER_NAME", ""},
                               {"AUSE_BALL", QStringLiteral("프로V1")}, {"ASPEED_GUBUN", "03"}}),
             QString());
    // COUNT(*) of 1 shows the profile was written over, not added again. The member name is still
    // the stored one although an empty name was sent, while the unsent car number comes back empty
    // and the unsent distance as 0.
    QCOMPARE(column(QStringLiteral("SELECT COUNT(*), MAX(MEMBER_NAME), MAX(CAR_NO), "
                                   "MAX(DRIVER_ROAD_1), MAX(USE_BALL), MAX(SPEED_GUBUN) "
                                   "FROM HD040MS")),
             QStringLiteral("1:홍길동::0:프로V1:03"));
    // "2" deletes it; deleting a profile that is gone is no failure.
    QCOMPARE(saveProfile("2", {{"AMEMBER_NO", kMember}}), QString());
    QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM HD040MS")), QStringLiteral("0"));
    QCOMPARE(saveProfile("2", {{"AMEMBER_NO", kMember}}), QString());
}

// Each row must be refused with text containing the message. A blank member number counts as none,
// a distance that is not a number is named by its parameter AIRON_ROAD, and status 3 is refused
// here.
void TestNoteProcedures::profileRefused_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<Params>("values");
    QTest::addColumn<QString>("message");
    QTest::newRow("no member number") << "1" << Params{{"AMEMBER_NO", " "}}
                                      << "회원번호을(를) 먼저 입력하십시오.";
    QTest::newRow("unknown member") << "1" << Params{{"AMEMBER_NO", "0099999900"}}
                                    << "회원번호 0099999900은(는) 등록된 회원이 아닙니다.";
    QTest::newRow("code not in its group")
        << "1" << Params{{"AMEMBER_NO", kMember}, {"ALANG_USE_GUBUN", "09"}}
        << "언어구사수준(09)이(가) 등록되지 않은 코드입니다.";
    QTest::newRow("distance not a number")
        << "1" << Params{{"AMEMBER_NO", kMember}, {"AIRON_ROAD", "150m"}} << "AIRON_ROAD";
    QTest::newRow("negative distance")
        << "1" << Params{{"AMEMBER_NO", kMember}, {"ADRIVER_ROAD_2", "-5"}}
        << "드라이버 비거리2에는 0보다 작은 값을 입력할 수 없습니다.";
    QTest::newRow("the row delete of the lists is no profile delete")
        << "3" << Params{{"AMEMBER_NO", kMember}} << "저장구분(3)이 올바르지 않습니다.";
}

// A stored profile goes in first, so the refusal is checked against a real row whose SELECT *
// snapshot must be unchanged after the call.
void TestNoteProcedures::profileRefused()
{
    QFETCH(QString, status);
    QFETCH(Params, values);
    QFETCH(QString, message);
    m_db.exec(QStringLiteral("INSERT INTO HD040MS (MEMBER_NO, MEMBER_NAME, CAR_NO, IRON_ROAD) "
                             "VALUES (:N, '홍길동', '11허1111', 140)"),
              {{"N", kMember}});
    const QString before = column(QStringLiteral("SELECT * FROM HD040MS"));
    const QString refusal = saveProfile(status, values);
    QVERIFY2(refusal.contains(message), qPrintable(refusal));
    QCOMPARE(column(QStringLiteral("SELECT * FROM HD040MS")), before);
}

// --- Accidents

void TestNoteProcedures::accidentsNumberedPerDay()
{
    addAccident(QStringLiteral("20250610"), 7);   // another day's numbers are its own
    // The first two additions on kDay get 1 and 2, unshifted by the other day's 7. The post code
    // is stored with its dash dropped.
    QCOMPARE(saveAccident("2", {{"ATROB_NAME", QStringLiteral("카트 전복")},
                                {"ATROB_TIME", "1035"}, {"ATROB_COURSE", "OC"},
                                {"ATROB_HOLE", "4"}, {"ALOSS_ZIP_CODE", "135-080"}}),
             QString());
    QCOMPARE(saveAccident("2", {{"ATROB_NAME", QStringLiteral("낙뢰")}}), QString());
    // A number already stored (written before the counter knew it) is never drawn again.
    addAccident(kDay, 5);
    // Numbering resumes at 6, past the stored 5, leaving 3 and 4 unused.
    QCOMPARE(saveAccident("2", {{"ATROB_NAME", QStringLiteral("벌 쏘임")}}), QString());
    QCOMPARE(column(QStringLiteral("SELECT TROB_DATE, SEQ_NO, TROB_NAME FROM HD050MS "
                                   "ORDER BY TROB_DATE, SEQ_NO")),
             QStringLiteral("20250610:7:타구 사고,20250611:1:카트 전복,20250611:2:낙뢰,"
                            "20250611:5:타구 사고,20250611:6:벌 쏘임"));
    // The first accident keeps time, course and hole as sent, and is stamped with the call
    // context's employee number and address.
    QCOMPARE(column(QStringLiteral("SELECT TROB_TIME, TROB_COURSE, TROB_HOLE, LOSS_ZIP_CODE, "
                                   "U_EMP_NO, U_IP FROM HD050MS WHERE TROB_DATE = :D "
                                   "AND SEQ_NO = 1"),
                    {{"D", kDay}}),
             QStringLiteral("1035:OC:4:135080:1001:10.0.0.7"));
}

// In each of race::rounds() rounds, two Desk objects add an accident on kDay at once. runTogether
// releases them through the ready and go semaphores and must report success, and each desk's
// failure and refusal text must be empty. With 5 rounds the final query must read "10:10:1:10".
void TestNoteProcedures::twoDesksAddAccidents()
{
    const db::ConnectTarget target = TestDb::targetOf(m_db);
    const int rounds = race::rounds();
    for (int r = 0; r < rounds; ++r) {
        QSemaphore ready, go;
        // Returns a callable that adds one accident under the given name on whichever db::Database
        // the desk passes it; the names differ by desk and round.
        auto work = [](const QString &name) {
            return [name](db::Database &db) {
                return race::call(db, QStringLiteral("PR_HCI060_01"),
                                  {{"ATROB_DATE", kDay}, {"ATROB_NAME", name},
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
    // Every accident stored, each under a number of its own, the numbers without a gap.
    QCOMPARE(column(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT SEQ_NO), MIN(SEQ_NO), "
                                   "MAX(SEQ_NO) FROM HD050MS WHERE TROB_DATE = :D"),
                    {{"D", kDay}}),
             QStringLiteral("%1:%1:1:%1").arg(2 * rounds));
}

// Status 1 rewrites accident 2 with only the fields sent, so the victim name addAccident stored
// comes back empty. Status 3 then removes accident 1.
void TestNoteProcedures::accidentChangedAndDeleted()
{
    addAccident(kDay, 1);
    addAccident(kDay, 2);
    QCOMPARE(saveAccident("1", {{"ASEQ_NO", "2"}, {"ATROB_NAME", QStringLiteral("낙구 사고")},
                                {"ATROB_INJURY", QStringLiteral("이마 찰과상")},
                                {"ACOME_NAME3", QStringLiteral("최민수")}}),
             QString());
    QCOMPARE(saveAccident("3", {{"ASEQ_NO", "1"}}), QString());
    QCOMPARE(column(QStringLiteral("SELECT SEQ_NO, TROB_NAME, LOSS_NAME, TROB_INJURY, COME_NAME3 "
                                   "FROM HD050MS ORDER BY SEQ_NO")),
             QStringLiteral("2:낙구 사고::이마 찰과상:최민수"));
}

// Each row sends back a victim and an offender number and gives what both columns must hold
// afterwards. A mask matching the stored number keeps the full number, with or without its dash
// and surrounding spaces. A full new number replaces it with its dash dropped, and empty text
// clears it.
void TestNoteProcedures::maskedRoundTrip_data()
{
    QTest::addColumn<QString>("lossId");       // sent back
    QTest::addColumn<QString>("offenseId");
    QTest::addColumn<QString>("expected");     // LOSS_ID_NO:OFFENSE_ID_NO stored afterwards
    const QString maskedLoss = server::maskPersonalText(kLossId);
    const QString maskedOffense = server::maskPersonalText(kOffenseId);
    const QString both = kLossId + ":" + kOffenseId;
    QTest::newRow("masked forms kept") << maskedLoss << maskedOffense << both;
    QTest::newRow("masked with the dash kept")
        << "720315-1******" << " 681102-1****** " << both;
    QTest::newRow("new number stored") << "8512312345678" << maskedOffense
                                       << "8512312345678:" + kOffenseId;
    QTest::newRow("new number with the dash stored") << maskedLoss << "851231-2345678"
                                                     << kLossId + ":8512312345678";
    QTest::newRow("cleared") << "" << "" << ":";
}

// The check before the save shows what the list reads: the first seven characters kept and the
// rest starred.
void TestNoteProcedures::maskedRoundTrip()
{
    QFETCH(QString, lossId);
    QFETCH(QString, offenseId);
    QFETCH(QString, expected);
    addAccident(kDay, 1);
    // What the list holds: the numbers read through FN_ZA010MS_04.
    QCOMPARE(column(QStringLiteral("SELECT FN_ZA010MS_04(LOSS_ID_NO), "
                                   "FN_ZA010MS_04(OFFENSE_ID_NO) FROM HD050MS")),
             QStringLiteral("7203151******:6811021******"));
    QCOMPARE(saveAccident("1", {{"ASEQ_NO", "1"}, {"ATROB_NAME", QStringLiteral("타구 사고")},
                                {"ALOSS_ID_NO", lossId}, {"AOFFENSE_ID_NO", offenseId}}),
             QString());
    QCOMPARE(column(QStringLiteral("SELECT LOSS_ID_NO, OFFENSE_ID_NO FROM HD050MS")), expected);
}

// Inputs the accident procedure must refuse: an impossible calendar date, time 2460, a course
// missing from the code table, hole 10, a four-digit post code, and a 41-character name against
// the 40 limit. Also refused are a short registration number, a masked number on a new row with no
// stored number behind it, and a mask that does not match the stored offender. So are changes to a
// missing or unnamed accident, and an unknown status.
void TestNoteProcedures::accidentRefused_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<Params>("values");
    QTest::addColumn<QString>("message");
    QTest::newRow("bad date") << "2" << Params{{"ATROB_DATE", "20250231"}}
                              << "사고일자을(를) 정확히 입력하십시오.";
    QTest::newRow("bad time") << "2" << Params{{"ATROB_TIME", "2460"}}
                              << "사고시간을(를) 정확히 입력하십시오.";
    QTest::newRow("course not a course") << "2" << Params{{"ATROB_COURSE", "XC"}}
                                         << "사고코스(XC)이(가) 등록되지 않은 코드입니다.";
    QTest::newRow("hole of two digits") << "2" << Params{{"ATROB_HOLE", "10"}}
                                        << "사고홀을(를) 정확히 입력하십시오.";
    QTest::newRow("post code short") << "2" << Params{{"AOFFENSE_ZIP_CODE", "1350"}}
                                     << "우편번호(가해자)을(를) 정확히 입력하십시오.";
    QTest::newRow("name too long") << "2" << Params{{"ATROB_NAME", QString(41, QChar(u'가'))}}
                                   << "사고명은(는) 40자까지 입력할 수 있습니다.";
    QTest::newRow("registration number short") << "2" << Params{{"ALOSS_ID_NO", "720315"}}
                                               << "주민등록번호(피해자)을(를) 정확히 입력하십시오.";
    QTest::newRow("masked number on a new row") << "2" << Params{{"ALOSS_ID_NO", "7203151******"}}
                                                << "주민등록번호(피해자)을(를) 정확히 입력하십시오.";
    QTest::newRow("another number's mask")
        << "1" << Params{{"ASEQ_NO", "1"}, {"AOFFENSE_ID_NO", "6811022******"}}
        << "주민등록번호(가해자)을(를) 정확히 입력하십시오.";
    QTest::newRow("changed, gone") << "1" << Params{{"ASEQ_NO", "9"}}
                                   << "2025-06-11 순번 9의 사고 기록이 없습니다";
    QTest::newRow("changed without a number") << "1" << Params{} << "순번()이 올바르지 않습니다.";
    QTest::newRow("bad status") << "4" << Params{{"ASEQ_NO", "1"}} << "저장구분(4)";
}

// The refused call must leave HD050MS as it was and NUMBER_COUNTER empty, so even a refused
// addition draws no number.
void TestNoteProcedures::accidentRefused()
{
    QFETCH(QString, status);
    QFETCH(Params, values);
    QFETCH(QString, message);
    addAccident(kDay, 1);
    const QString before = column(QStringLiteral("SELECT * FROM HD050MS"));
    const QString refusal = saveAccident(status, values);
    QVERIFY2(refusal.contains(message), qPrintable(refusal));
    QCOMPARE(column(QStringLiteral("SELECT * FROM HD050MS")), before);
    QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM NUMBER_COUNTER")), QStringLiteral("0"));
}

// --- Demo

void TestNoteProcedures::demoNotes()
{
    // Adds members with a null, a dated and an empty cancel date, plus a fourth with none. The
    // expected profiles show that an empty date counts as not cancelled, and that the fourth
    // member gets no profile.
    m_db.exec(QStringLiteral("INSERT INTO BB010MS (MEMBER_NO, MEMBER_NAME, CANCEL_DATE) VALUES "
                             "('0012345601', '김영희', NULL), ('0012345602', '탈퇴', '20240101'), "
                             "('0012345603', '이철수', ''), ('1099999901', '법인', NULL)"));
    const QDate today(2025, 6, 20);
    server::demo::seedCourseNotes(m_db, today);
    // Profiles of the members not cancelled, each code one the screen's combos list.
    QCOMPARE(column(QStringLiteral("SELECT MEMBER_NO FROM HD040MS ORDER BY MEMBER_NO")),
             QStringLiteral("0012345600,0012345601,0012345603"));
    // Each profile code must exist in its ZX010MS group; the count of profiles with any code
    // missing must be 0.
    QCOMPARE(column(QStringLiteral(
                 "SELECT COUNT(*) FROM HD040MS P WHERE NOT EXISTS (SELECT 1 FROM ZX010MS Z "
                 "WHERE Z.HEAD = 'H0015' AND Z.DETAIL = P.CHARACTER_GUBUN) OR NOT EXISTS "
                 "(SELECT 1 FROM ZX010MS Z WHERE Z.HEAD = 'H0016' AND Z.DETAIL = P.SPEED_GUBUN) "
                 "OR NOT EXISTS (SELECT 1 FROM ZX010MS Z WHERE Z.HEAD = 'H0017' "
                 "AND Z.DETAIL = P.ROUNDING_GUBUN) OR NOT EXISTS (SELECT 1 FROM ZX010MS Z "
                 "WHERE Z.HEAD = 'H0025' AND Z.DETAIL = P.CADY_CARE_GUBUN) OR NOT EXISTS "
                 "(SELECT 1 FROM ZX010MS Z WHERE Z.HEAD = 'H0025' "
                 "AND Z.DETAIL = P.LANG_USE_GUBUN)")),
             QStringLiteral("0"));
    // One accident, its numbers shown masked; the procedures go on from it.
    QCOMPARE(column(QStringLiteral("SELECT TROB_DATE, SEQ_NO, TROB_COURSE, "
                                   "FN_ZA010MS_04(LOSS_ID_NO), FN_ZA010MS_04(OFFENSE_ID_NO) "
                                   "FROM HD050MS")),
             QStringLiteral("20250608:1:OC:7203151******:6811021******"));
    // Sending back the masked forms the list shows keeps the seeded full numbers.
    QCOMPARE(saveAccident("1", {{"ATROB_DATE", "20250608"}, {"ASEQ_NO", "1"},
                                {"ATROB_NAME", QStringLiteral("타구 사고")},
                                {"ALOSS_ID_NO", "7203151******"},
                                {"AOFFENSE_ID_NO", "6811021******"}}),
             QString());
    // A new accident on the seeded day gets number 2, after the seeded 1, and has no registration
    // numbers.
    QCOMPARE(saveAccident("2", {{"ATROB_DATE", "20250608"}, {"ATROB_NAME", QStringLiteral("낙뢰")}}),
             QString());
    QCOMPARE(column(QStringLiteral("SELECT SEQ_NO, LOSS_ID_NO, OFFENSE_ID_NO FROM HD050MS "
                                   "ORDER BY SEQ_NO")),
             QStringLiteral("1:7203151234567:6811021234567,2::"));
    // Seeding again adds nothing.
    server::demo::seedCourseNotes(m_db, today);
    // After the second seed there are still three profiles and two accidents, the one added by the
    // procedure included.
    QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM HD040MS")), QStringLiteral("3"));
    QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM HD050MS")), QStringLiteral("2"));
}

QTEST_GUILESS_MAIN(TestNoteProcedures)
#include "tst_noteprocedures.moc"
