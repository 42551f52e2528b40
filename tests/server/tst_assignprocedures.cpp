/*
 * Exercises the caddy (PR_HCI010_01) and cart (PR_HCI010_02) assignment procedures through
 * race::call, which gives back refusal text, or an empty string when the call goes through. init
 * runs before every test and resets players, slots, caddies, carts and the round length. It leaves
 * team IC 0800 with caddy slots 01 and 02 and cart slot 01. The refusal cases compare a snapshot
 * of every slot row before and after, so a refused call must leave nothing written. The
 * concurrency test runs two Desks on their own connections, released together by semaphores, over
 * many rounds.
 */
#include "core/Procedures.h"
#include "support/Desks.h"
#include "server/Settings.h"
#include "support/TestDb.h"

#include <QtTest>

// The starter's assignment of caddies and carts: a slot filled with the registered name and its
// amount kept, a team's assignment cleared with its slots kept, the refusals (withdrawn slot,
// unknown or resigned caddy, unknown cart, a caddy or cart out with another team within a
// round's length) leaving the database as it was, what is let through (a team far enough
// apart, a finished team, another day, the same caddy twice on one team), and two starters
// putting one caddy (cart) on two teams at the same moment: one wins, the other is told.

using race::Desk;

namespace {

using Params = QHash<QString, QString>;

// The day every team is placed on. kEmp and kIp are the audit values sent with each call and
// expected back in the rows.
const QString kDate = QStringLiteral("20250611");
const QString kEmp = QStringLiteral("1001");
const QString kIp = QStringLiteral("10.0.0.7");

struct TeamAt
{
    QString course;
    QString time;
};

// The team every test assigns to, unless it names another.
const TeamAt kTeam{QStringLiteral("IC"), QStringLiteral("0800")};

// Caddy or cart: which procedure and which columns.
struct KindOf
{
    QString proc, table, noParam, nameParam, noColumn;
};

// Any kind other than "cady" gets the cart procedure, table and columns.
KindOf kindOf(const QString &kind)
{
    if (kind == QLatin1String("cady"))
        return {QStringLiteral("PR_HCI010_01"), QStringLiteral("HA011MS"),
                QStringLiteral("ACADY_NO"), QStringLiteral("ACADY_NAME"),
                QStringLiteral("CADY_NO")};
    return {QStringLiteral("PR_HCI010_02"), QStringLiteral("HA012MS"), QStringLiteral("ACART_NO"),
            QStringLiteral("ACART_NAME"), QStringLiteral("CART_NO")};
}

// The name sent is a fixed dummy, and the snapshot later expects the registered name, so the
// procedure must not store what it was sent. The caddy amount 1 likewise must not replace the
// slot's 130000. Status "1" means assign.
Params assignParams(const QString &kind, const QString &date, const TeamAt &team,
                    const QString &seq, const QString &no)
{
    const KindOf k = kindOf(kind);
    Params p{{"APOST_DATE", date}, {"APOST_COURSE", team.course}, {"APOST_TIME", team.time},
             {"ASEQ_NO", seq}, {k.noParam, no}, {k.nameParam, QStringLiteral("보낸이름")},
             {"AU_EMP_NO", kEmp}, {"AU_IP", kIp}, {"AEDITSTATUS", QStringLiteral("1")}};
    if (kind == QLatin1String("cady"))
        p.insert(QStringLiteral("ACADY_AMT"), QStringLiteral("1"));
    return p;
}

// Slot numbers are two-digit and zero-padded: i = 1 gives "01". Only caddy slots carry an amount
// (130000), which an assignment has to keep.
void addSlots(db::Database &db, const QString &date, const TeamAt &team, int caddies, int carts)
{
    for (int i = 1; i <= caddies; ++i)
        db.exec(QStringLiteral("INSERT INTO HA011MS (POST_DATE, POST_COURSE, POST_TIME, SEQ_NO, "
                               "CADY_AMT) VALUES (:D, :C, :T, :S, 130000)"),
                {{"D", date}, {"C", team.course}, {"T", team.time},
                 {"S", QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'))}});
    for (int i = 1; i <= carts; ++i)
        db.exec(QStringLiteral("INSERT INTO HA012MS (POST_DATE, POST_COURSE, POST_TIME, SEQ_NO) "
                               "VALUES (:D, :C, :T, :S)"),
                {{"D", date}, {"C", team.course}, {"T", team.time},
                 {"S", QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'))}});
}

} // namespace

class TestAssignProcedures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_db.close(); }
    void init();

    void declaredParameters();
    void assignKeepsAmountAndClearKeepsSlots();
    void refused_data();
    void refused();
    void letThrough_data();
    void letThrough();
    void twoStartersOneResource_data();
    void twoStartersOneResource();
    void roundLengthSetting_data();
    void roundLengthSetting();

private:
    QString call(const QString &proc, const Params &params);
    QString snapshot();
    db::Database m_db{QStringLiteral("assignprocs")};
};

void TestAssignProcedures::initTestCase()
{
    QString error;
    QVERIFY2(TestDb::openWithSchema(m_db, &error), qPrintable(error));
    // The call context gives the employee, IP and screen id to every call made on this connection.
    m_db.setCallContext({kEmp, kIp, QStringLiteral("HCI010")});
}

void TestAssignProcedures::init()
{
    // GOLF_SETTING is not cleared here. The round length is reset below by an UPDATE, which only
    // works while the ROUND_MINUTES row exists.
    for (const char *table : {"HA010MS", "HA011MS", "HA012MS", "HE010MS", "HG010MS", "HC010MS"})
        m_db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // Two caddies have JAEJIK_GUBUN "C" and one has "H". The "H" caddy is the one refused as no
    // longer in service.
    const struct { const char *no, *name, *jaejik; } caddies[] = {
        {"000101", "김캐디", "C"}, {"000102", "이캐디", "C"}, {"000109", "박퇴직", "H"}};
    for (const auto &c : caddies)
        m_db.exec(QStringLiteral("INSERT INTO HE010MS (CADY_NO, CADY_NAME, JAEJIK_GUBUN) "
                                 "VALUES (:N, :M, :J)"),
                  {{"N", c.no}, {"M", QString::fromUtf8(c.name)}, {"J", c.jaejik}});
    for (const char *no : {"C01", "C02"})
        m_db.exec(QStringLiteral("INSERT INTO HG010MS (CART_NO, CART_NAME, RUN_YN) "
                                 "VALUES (:N, :M, 'Y')"),
                  {{"N", no}, {"M", QStringLiteral("카트") + QLatin1String(no)}});
    addSlots(m_db, kDate, kTeam, 2, 1);
    m_db.exec(QStringLiteral("UPDATE GOLF_SETTING SET SETTING_VALUE = '300' "
                             "WHERE SETTING_KEY = 'ROUND_MINUTES'"));
}

QString TestAssignProcedures::call(const QString &proc, const Params &params)
{
    return race::call(m_db, proc, params);
}

// Every slot row of the day, in key order.
QString TestAssignProcedures::snapshot()
{
    QStringList out;
    // The cart query adds a constant empty seventh column, so rows from both tables have seven
    // fields joined by '|'.
    for (const char *sql :
         {"SELECT POST_DATE, POST_COURSE, POST_TIME, SEQ_NO, CADY_NO, CADY_NAME, CADY_AMT "
          "FROM HA011MS ORDER BY 1, 2, 3, 4",
          "SELECT POST_DATE, POST_COURSE, POST_TIME, SEQ_NO, CART_NO, CART_NAME, '' "
          "FROM HA012MS ORDER BY 1, 2, 3, 4"}) {
        db::Query q(m_db);
        q.setSql(QLatin1String(sql));
        q.open();
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < 7; ++c)
                row << q.value(c);
            out << row.join(u'|');
        }
    }
    return out.join(u'\n');
}

void TestAssignProcedures::declaredParameters()
{
    // Lists the registered parameters in declared order and marks outputs with " OUT". Neither
    // procedure is expected to declare any output, and only the caddy one takes an amount.
    auto names = [](const QString &proc) {
        QStringList out;
        for (const db::ProcParam &p : db::ProcRegistry::instance().params(proc)) {
            out << (p.output ? p.name + QStringLiteral(" OUT") : p.name);
        }
        return out;
    };
    QCOMPARE(names(QStringLiteral("PR_HCI010_01")),
             QStringList({"APOST_DATE", "APOST_COURSE", "APOST_TIME", "ASEQ_NO", "ACADY_NO",
                          "ACADY_NAME", "ACADY_AMT", "AU_EMP_NO", "AU_IP", "AEDITSTATUS"}));
    QCOMPARE(names(QStringLiteral("PR_HCI010_02")),
             QStringList({"APOST_DATE", "APOST_COURSE", "APOST_TIME", "ASEQ_NO", "ACART_NO",
                          "ACART_NAME", "AU_EMP_NO", "AU_IP", "AEDITSTATUS"}));
}

void TestAssignProcedures::assignKeepsAmountAndClearKeepsSlots()
{
    QCOMPARE(call("PR_HCI010_01", assignParams("cady", kDate, kTeam, "01", "000101")), QString());
    QCOMPARE(call("PR_HCI010_01", assignParams("cady", kDate, kTeam, "02", "000102")), QString());
    QCOMPARE(call("PR_HCI010_02", assignParams("cart", kDate, kTeam, "01", "C01")), QString());
    // The registered names, the front desk's amount, the starter's audit.
    QCOMPARE(snapshot(),
             QStringLiteral("20250611|IC|0800|01|000101|김캐디|130000\n"
                            "20250611|IC|0800|02|000102|이캐디|130000\n"
                            "20250611|IC|0800|01|C01|카트C01|"));
    QCOMPARE(m_db.scalar("SELECT MIN(U_EMP_NO) || '|' || MAX(U_IP) FROM HA011MS"),
             kEmp + u'|' + kIp);

    // Choosing again replaces the caddy of the slot.
    QCOMPARE(call("PR_HCI010_01", assignParams("cady", kDate, kTeam, "02", "000101")), QString());
    QCOMPARE(m_db.scalar("SELECT CADY_NO FROM HA011MS WHERE SEQ_NO = '02'"),
             QStringLiteral("000101"));

    // "2" with only the team key: no slot keeps a caddy (cart), the slots stay.
    const Params clear{{"APOST_DATE", kDate}, {"APOST_COURSE", kTeam.course},
                       {"APOST_TIME", kTeam.time}, {"AU_EMP_NO", kEmp}, {"AU_IP", kIp},
                       {"AEDITSTATUS", "2"}};
    QCOMPARE(call("PR_HCI010_01", clear), QString());
    QCOMPARE(call("PR_HCI010_02", clear), QString());
    QCOMPARE(snapshot(), QStringLiteral("20250611|IC|0800|01|||130000\n"
                                        "20250611|IC|0800|02|||130000\n"
                                        "20250611|IC|0800|01|||"));
    // ... and the team can be assigned again.
    QCOMPARE(call("PR_HCI010_01", assignParams("cady", kDate, kTeam, "01", "000102")), QString());
}

void TestAssignProcedures::refused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("seq");
    QTest::addColumn<QString>("no");
    QTest::addColumn<QString>("other");     // another team "course time" holding `no`, or ""
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("expected");  // part of the refusal
    QTest::newRow("caddy slot withdrawn") << "cady" << "05" << "000101" << "" << "1"
                                          << "배치 자리(순번 05)가 없습니다";
    QTest::newRow("cart slot withdrawn") << "cart" << "02" << "C01" << "" << "1"
                                         << "카트 배치 자리(순번 02)가 없습니다";
    QTest::newRow("unknown caddy") << "cady" << "01" << "009999" << "" << "1"
                                   << "등록되지 않은 캐디입니다";
    QTest::newRow("resigned caddy") << "cady" << "01" << "000109" << "" << "1"
                                    << "재직 중인 캐디가 아닙니다";
    QTest::newRow("unknown cart") << "cart" << "01" << "C99" << "" << "1"
                                  << "등록되지 않은 카트입니다";
    // The other team at IC 1000 is 120 minutes after IC 0800, inside the 300-minute round set by
    // init. OC 0301 is 299 minutes earlier and still refused, while letThrough's IC 0300, exactly
    // 300 minutes, goes through.
    QTest::newRow("caddy out with a later team") << "cady" << "01" << "000101" << "IC 1000"
                                                 << "1"
                                                 << "캐디 김캐디(000101)은(는) 이미 IN 10:00 팀에";
    QTest::newRow("caddy out with an earlier team") << "cady" << "01" << "000101" << "OC 0301"
                                                    << "1" << "이미 OUT 03:01 팀에";
    QTest::newRow("cart out with another team") << "cart" << "01" << "C01" << "OC 0730" << "1"
                                                << "카트 카트C01(C01)은(는) 이미 OUT 07:30 팀에";
    QTest::newRow("no caddy number") << "cady" << "01" << "" << "" << "1"
                                     << "캐디번호을(를) 먼저 입력하십시오";
    QTest::newRow("unknown status") << "cady" << "01" << "000101" << "" << "3"
                                    << "처리구분은 '1'(배치) 또는 '2'(배치취소)만";
}

void TestAssignProcedures::refused()
{
    QFETCH(QString, kind);
    QFETCH(QString, seq);
    QFETCH(QString, no);
    QFETCH(QString, other);
    QFETCH(QString, status);
    QFETCH(QString, expected);
    // The other team gets its own slots and the same caddy or cart first, through the same
    // procedure, and that call must succeed.
    if (!other.isEmpty()) {
        const TeamAt team{other.section(u' ', 0, 0), other.section(u' ', 1, 1)};
        addSlots(m_db, kDate, team, 1, 1);
        QCOMPARE(call(kindOf(kind).proc, assignParams(kind, kDate, team, "01", no)), QString());
    }
    const QString before = snapshot();
    Params p = assignParams(kind, kDate, kTeam, seq, no);
    // The status replaces the "1" from assignParams, so "3" tests an unknown processing code.
    p.insert(QStringLiteral("AEDITSTATUS"), status);
    const QString refusal = call(kindOf(kind).proc, p);
    QVERIFY2(refusal.contains(expected), qPrintable(refusal));
    QCOMPARE(snapshot(), before);
}

void TestAssignProcedures::letThrough_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("date");     // the other team's date
    QTest::addColumn<QString>("other");    // "course time" of the other team ("" = this team)
    QTest::addColumn<bool>("finished");    // every player of the other team checked out
    // OC 1300 is 300 minutes after 0800, exactly one round, so the caddy counts as free again.
    QTest::newRow("caddy, team a round later") << "cady" << "20250611" << "OC 1300" << false;
    QTest::newRow("caddy, team a round earlier") << "cady" << "20250611" << "IC 0300" << false;
    // IC 0700 is only an hour earlier, but every player of that team has checked out.
    QTest::newRow("caddy, finished team") << "cady" << "20250611" << "IC 0700" << true;
    QTest::newRow("caddy, another day") << "cady" << "20250612" << "IC 0800" << false;
    QTest::newRow("caddy, twice on one team") << "cady" << "20250611" << "" << false;
    QTest::newRow("cart, finished team") << "cart" << "20250611" << "OC 0800" << true;
    QTest::newRow("cart, team a round later") << "cart" << "20250611" << "IC 1300" << false;
}

void TestAssignProcedures::letThrough()
{
    QFETCH(QString, kind);
    QFETCH(QString, date);
    QFETCH(QString, other);
    QFETCH(bool, finished);
    const QString no = kind == QLatin1String("cady") ? QStringLiteral("000101")
                                                     : QStringLiteral("C01");
    const KindOf k = kindOf(kind);
    // With no other team, the resource first goes to slot 02 of this team, then to slot 01 below.
    if (other.isEmpty()) {
        QCOMPARE(call(k.proc, assignParams(kind, kDate, kTeam, "02", no)), QString());
    } else {
        const TeamAt team{other.section(u' ', 0, 0), other.section(u' ', 1, 1)};
        addSlots(m_db, date, team, 1, 1);
        QCOMPARE(call(k.proc, assignParams(kind, date, team, "01", no)), QString());
        // Two players; a finished team has both checked out, an unfinished one has one still out.
        for (int i = 1; i <= 2; ++i)
            m_db.exec(QStringLiteral("INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, "
                                     "COME_COURSE, COME_TIME, COME_SEQ, COME_NAME, CHECKOUT_TIME) "
                                     "VALUES (:D, :L, 1, :C, :T, :S, '손님', :O)"),
                      {{"D", date}, {"L", QStringLiteral("20%1").arg(i)}, {"C", team.course},
                       {"T", team.time}, {"S", QString::number(i)},
                       {"O", finished || i == 1 ? QStringLiteral("1130") : QString()}});
    }
    // In every case the call on slot 01 must go through and the slot must then hold the number.
    QCOMPARE(call(k.proc, assignParams(kind, kDate, kTeam, "01", no)), QString());
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE POST_DATE = :D AND "
                                        "POST_COURSE = 'IC' AND POST_TIME = '0800' AND "
                                        "SEQ_NO = '01'")
                             .arg(k.noColumn, k.table),
                         {{"D", kDate}}),
             no);
}

void TestAssignProcedures::twoStartersOneResource_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("one caddy") << "cady";
    QTest::newRow("one cart") << "cart";
}

void TestAssignProcedures::twoStartersOneResource()
{
    QFETCH(QString, kind);
    const KindOf k = kindOf(kind);
    const QString no = kind == QLatin1String("cady") ? QStringLiteral("000102")
                                                     : QStringLiteral("C02");
    // The two teams are 10 minutes apart, well within a round, so only one of them may hold the
    // caddy or cart.
    const TeamAt teams[2] = {{QStringLiteral("IC"), QStringLiteral("0900")},
                             {QStringLiteral("OC"), QStringLiteral("0910")}};
    const db::ConnectTarget target = TestDb::targetOf(m_db);
    int wins[2] = {0, 0};
    const int rounds = race::rounds();
    for (int r = 0; r < rounds; ++r) {
        // Each round starts from fresh slots for both teams, with neither holding the resource,
        // set up inside one transaction.
        db::inTransaction(m_db, [&] {
            m_db.exec(QStringLiteral("DELETE FROM HA011MS"));
            m_db.exec(QStringLiteral("DELETE FROM HA012MS"));
            for (const TeamAt &t : teams)
                addSlots(m_db, kDate, t, 1, 1);
        });
        // Both desks wait on these so that their procedure calls start as close together as
        // possible.
        QSemaphore ready, go;
        auto work = [&](int i) {
            return [&, i](db::Database &db) {
                return race::call(db, k.proc, assignParams(kind, kDate, teams[i], "01", no));
            };
        };
        // Each Desk opens its own connection from the target, so the two calls run as separate
        // sessions. A failure fails the round, while a refusal is the expected loss.
        Desk a(target, 1, ready, go, work(0));
        Desk b(target, 2, ready, go, work(1));
        QVERIFY(race::runTogether(ready, go, {&a, &b}));
        QVERIFY2(a.failure.isEmpty(), qPrintable(a.failure));
        QVERIFY2(b.failure.isEmpty(), qPrintable(b.failure));
        const bool aWon = a.refusal.isEmpty();
        const bool bWon = b.refusal.isEmpty();
        // Exactly one desk must go through. A draw or a double win prints both refusals with the
        // round number.
        QVERIFY2(aWon != bWon, qPrintable(QStringLiteral("round %1: '%2' / '%3'")
                                              .arg(r).arg(a.refusal, b.refusal)));
        // The loser is told which team has it.
        const QString told = aWon ? b.refusal : a.refusal;
        // The winner's team is printed with IC as IN and OC as OUT, as in the loser's refusal.
        const QString winner = aWon ? QStringLiteral("IN 09:00") : QStringLiteral("OUT 09:10");
        QVERIFY2(told.contains(QStringLiteral("이미 %1 팀에").arg(winner)), qPrintable(told));
        // One slot of the day holds it.
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :N")
                                 .arg(k.table, k.noColumn),
                             {{"N", no}}),
                 QStringLiteral("1"));
        // The tally only shows how the wins fell between the two desks. It is not asserted.
        ++wins[aWon ? 0 : 1];
    }
    qInfo("first starter won %d, second %d of %d rounds", wins[0], wins[1], rounds);
}

// QtTest calls init before each test slot and runs the slots in declared order, so
// roundLengthSetting comes last.
QTEST_GUILESS_MAIN(TestAssignProcedures)
// The round's length is the club's setting: a caddy on a team two hours away is out with it
// under the default 5 hours and free under 90 minutes; a stored value that is not a whole
// number in range falls back to the default, and golf-admin's store refuses it.
void TestAssignProcedures::roundLengthSetting_data()
{
    QTest::addColumn<QString>("stored");    // SETTING_VALUE, "-" for no row at all
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("storable");
    QTest::newRow("default 300") << "300" << true << true;
    QTest::newRow("90 minutes") << "90" << false << true;
    QTest::newRow("180 minutes") << "180" << true << true;
    QTest::newRow("no row") << "-" << true << false;
    QTest::newRow("not a number") << "abc" << true << false;
    QTest::newRow("below the range") << "30" << true << false;
    QTest::newRow("above the range") << "900" << true << false;
}

void TestAssignProcedures::roundLengthSetting()
{
    QFETCH(QString, stored);
    QFETCH(bool, refused);
    QFETCH(bool, storable);
    // With the row deleted, the procedure has to fall back to its default length.
    if (stored == QLatin1String("-")) {
        m_db.exec(QStringLiteral("DELETE FROM GOLF_SETTING WHERE SETTING_KEY = 'ROUND_MINUTES'"));
    } else {
        // setSettingValue returns an empty string when it stores the value and a reason when it
        // refuses. Here only 300, 90 and 180 are accepted.
        const QString why = server::setSettingValue(m_db, QStringLiteral("ROUND_MINUTES"), stored,
                                                    kEmp, kIp);
        QCOMPARE(why.isEmpty(), storable);
        if (!storable)   // written past the check, as a hand-edited row would be
            m_db.exec(QStringLiteral("UPDATE GOLF_SETTING SET SETTING_VALUE = :V "
                                     "WHERE SETTING_KEY = 'ROUND_MINUTES'"),
                      {{"V", stored}});
    }
    // IC 1000 is 120 minutes after IC 0800. With 300 or 180 minutes the caddy is still out and
    // refused, and with 90 it is free. The invalid values fall back to 300 and are refused.
    const TeamAt other{QStringLiteral("IC"), QStringLiteral("1000")};
    addSlots(m_db, kDate, other, 1, 1);
    QCOMPARE(call(QStringLiteral("PR_HCI010_01"),
                  assignParams(QStringLiteral("cady"), kDate, other, "01", "000101")),
             QString());
    const QString answer = call(QStringLiteral("PR_HCI010_01"),
                                assignParams(QStringLiteral("cady"), kDate, kTeam, "01",
                                             "000101"));
    QVERIFY2(answer.contains(QStringLiteral("이미 IN 10:00 팀에")) == refused, qPrintable(answer));
    // init only updates an existing ROUND_MINUTES row, so after the delete the row is put back
    // through the store, which must accept 300 here.
    if (stored == QLatin1String("-"))
        QCOMPARE(server::setSettingValue(m_db, QStringLiteral("ROUND_MINUTES"),
                                         QStringLiteral("300"), kEmp, kIp),
                 QString());
}

#include "tst_assignprocedures.moc"
