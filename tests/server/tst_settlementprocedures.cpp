/*
 * Calls PR_HAI030_06, which sets or removes a locker's in-settlement mark for a sale date, and
 * checks the marks left in HA090MS. A cashier is a workstation, an employee and a screen: they are
 * parsed from 'ip|emp|program' text and set as the connection's call context before the calls.
 * registerAll makes one call per locker inside a transaction and commits only when every call went
 * through. marks() reads the day's rows back in that same text form, so each case compares a
 * single string. The race test has two desks mark the same four lockers for several rounds and
 * expects exactly one of them to hold all four.
 */
#include "core/Procedures.h"
#include "support/Desks.h"
#include "support/TestDb.h"

#include <QtTest>

// The in-settlement marks: who holds a mark (workstation, employee, screen), what each caller
// may take and remove, a registration that meets another cashier's mark rolled back as a whole,
// and two cashiers registering one unit at the same moment: one holds every mark, the other is
// told and holds none.

using race::Desk;

namespace {

using Params = QHash<QString, QString>;

// Sale date used by every call and by marks().
const QString kDate = QStringLiteral("20261214");

// A cashier: workstation, employee and screen.
struct Owner
{
    QString ip, emp, program;
    // The call context takes employee, workstation and screen, in a different order from the
    // fields.
    db::CallContext context() const { return {emp, ip, program}; }
};

Owner ownerOf(const QString &text)
{
    // value() gives an empty string for a missing part, so '||' yields an owner whose three fields
    // are all empty.
    const QStringList parts = text.split(u'|');
    return {parts.value(0), parts.value(1), parts.value(2)};
}

// AU_EMP_NO and AU_IP are sent both as parameters and through the context; the screen reaches the
// procedure only through the context.
Params markParams(const QString &locker, const QString &seq, const Owner &owner,
                  const QString &status)
{
    return {{"ASALE_DATE", kDate}, {"ALOCKER_NO", locker}, {"ALOCKER_SEQ", seq},
            {"AU_EMP_NO", owner.emp}, {"AU_IP", owner.ip}, {"AEDITSTATUS", status}};
}

// "1", "2" for every locker in one transaction; the refusal, "" when it committed.
QString registerAll(db::Database &db, const Owner &owner, const QStringList &lockers,
                    const QString &status)
{
    // Set before the transaction, so every call inside it runs as this owner.
    db.setCallContext(owner.context());
    db::Transaction tx(db);
    for (const QString &locker : lockers) {
        const QString refusal = race::call(db, QStringLiteral("PR_HAI030_06"),
                                           markParams(locker, QStringLiteral("1"), owner, status));
        // Returning here leaves tx uncommitted; refusedRegistrationRollsBack shows that the
        // lockers already marked do not stay.
        if (!refusal.isEmpty())
            return refusal;
    }
    tx.commit();
    return {};
}

} // namespace

// m_db is shared by all slots, and init empties HA090MS before each one.
class TestSettlementProcedures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_db.close(); }
    void init();

    void declaredParameters();
    void ownership_data();
    void ownership();
    void refusedRegistrationRollsBack();
    void badInputs_data();
    void badInputs();
    void twoCashiersOneUnit_data();
    void twoCashiersOneUnit();

private:
    // "locker:ip|emp|program" of every mark of the day, in key order.
    QString marks();
    db::Database m_db{QStringLiteral("settlementprocs")};
};

void TestSettlementProcedures::initTestCase()
{
    QString error;
    QVERIFY2(TestDb::openWithSchema(m_db, &error), qPrintable(error));
}

void TestSettlementProcedures::init()
{
    m_db.exec(QStringLiteral("DELETE FROM HA090MS"));
}

QString TestSettlementProcedures::marks()
{
    db::Query q(m_db);
    q.setSql(QStringLiteral("SELECT LOCKER_NO, U_IP, U_EMP_NO, PROGRAM_ID, U_DATE FROM HA090MS "
                            "WHERE SALE_DATE = :D ORDER BY LOCKER_NO, LOCKER_SEQ"));
    q.bind(QStringLiteral("D"), kDate);
    q.open();
    QStringList out;
    while (q.next()) {
        out << q.value(0) + u':' + q.value(1) + u'|' + q.value(2) + u'|' + q.value(3);
        // 14 characters is the length of a stored time such as 20261214080000; a mark without one
        // adds '(no time)' and fails the comparison.
        if (q.value(4).size() != 14)
            out << QStringLiteral("(no time)");
    }
    // Rows are joined by spaces; the result is empty when the day has no mark.
    return out.join(u' ');
}

void TestSettlementProcedures::declaredParameters()
{
    QStringList names;
    // Parameter names in declared order, with ' OUT' added to output ones; the expected list has
    // no output parameter.
    for (const db::ProcParam &p : db::ProcRegistry::instance().params("PR_HAI030_06"))
        names << (p.output ? p.name + QStringLiteral(" OUT") : p.name);
    QCOMPARE(names, QStringList({"ASALE_DATE", "ALOCKER_NO", "ALOCKER_SEQ", "AU_EMP_NO", "AU_IP",
                                 "AEDITSTATUS"}));
}

void TestSettlementProcedures::ownership_data()
{
    QTest::addColumn<QString>("held");      // the mark before the call ("" none)
    QTest::addColumn<QString>("caller");    // ip|emp|program of the call
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("refusal");   // part of the refusal, "" when it goes through
    QTest::addColumn<QString>("after");     // the mark afterwards ("" none)

    const QString a = QStringLiteral("10.0.0.1|1001|HAI030");
    const QString aInquiry = QStringLiteral("10.0.0.1|1001|HAS030");
    const QString otherDesk = QStringLiteral("10.0.0.2|1001|HAI030");
    const QString otherEmp = QStringLiteral("10.0.0.1|1002|HAI030");
    const QString otherInquiry = QStringLiteral("10.0.0.2|1002|HAS030");
    // The refusal names locker 101, the one every row uses.
    const QString taken = QStringLiteral("101번 락카가 현재 정산중입니다.");

    QTest::newRow("settlement marks a free visit") << "" << a << "1" << "" << a;
    QTest::newRow("inquiry marks a free visit") << "" << aInquiry << "1" << "" << aInquiry;
    // Status 1 from the same ip, employee and screen goes through and keeps the single mark.
    QTest::newRow("settlement marks its own visit again") << a << a << "1" << "" << a;
    QTest::newRow("inquiry keeps the settlement's mark") << a << aInquiry << "1" << "" << a;
    // With the same ip and employee, the settlement screen replaces its own inquiry's mark with
    // its program.
    QTest::newRow("settlement takes over its inquiry's mark") << aInquiry << a << "1" << "" << a;
    QTest::newRow("another workstation is refused") << a << otherDesk << "1" << taken << a;
    QTest::newRow("another employee is refused") << a << otherEmp << "1" << taken << a;
    // A mark held by another cashier's inquiry still refuses a settlement.
    QTest::newRow("another inquiry's mark refuses the settlement")
        << otherInquiry << a << "1" << taken << otherInquiry;
    // An inquiry that meets another cashier's mark is not refused, and the mark does not change.
    QTest::newRow("inquiry leaves another cashier's mark alone")
        << a << otherInquiry << "1" << "" << a;
    QTest::newRow("settlement removes its own mark") << a << a << "2" << "" << "";
    QTest::newRow("inquiry removes its own mark") << aInquiry << aInquiry << "2" << "" << "";
    // Status 2 from an inquiry goes through but leaves a settlement's mark in place.
    QTest::newRow("inquiry never frees the settlement's mark") << a << aInquiry << "2" << "" << a;
    QTest::newRow("settlement leaves its inquiry's mark") << aInquiry << a << "2" << "" << aInquiry;
    QTest::newRow("another workstation frees nothing") << a << otherDesk << "2" << "" << a;
    QTest::newRow("another employee frees nothing") << a << otherEmp << "2" << "" << a;
    // '||' stands for a mark row inserted directly with no ip, employee or screen; it refuses like
    // another cashier's mark and stays.
    QTest::newRow("a mark without owner refuses") << "||" << a << "1" << taken << "||";
    // Removing where there is no mark is not refused.
    QTest::newRow("removing a free visit") << "" << a << "2" << "" << "";
}

void TestSettlementProcedures::ownership()
{
    QFETCH(QString, held);
    QFETCH(QString, caller);
    QFETCH(QString, status);
    QFETCH(QString, refusal);
    QFETCH(QString, after);
    if (held == QLatin1String("||")) {
        // U_DATE is given, so marks() adds no '(no time)' and the comparison turns only on the
        // owner.
        m_db.exec(QStringLiteral("INSERT INTO HA090MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, U_DATE) "
                                 "VALUES (:D, '101', 1, '20261214080000')"),
                  {{"D", kDate}});
    } else if (!held.isEmpty()) {
        // The held mark is set through the same procedure, so it carries its time and program.
        QCOMPARE(registerAll(m_db, ownerOf(held), {QStringLiteral("101")}, QStringLiteral("1")),
                 QString());
    }
    const QString told = registerAll(m_db, ownerOf(caller), {QStringLiteral("101")}, status);
    if (refusal.isEmpty())
        QCOMPARE(told, QString());
    else
        QVERIFY2(told.contains(refusal), qPrintable(told));
    // The expected text is '101:' followed by the after owner, or empty when no mark should
    // remain.
    QCOMPARE(marks(), after.isEmpty() ? QString() : QStringLiteral("101:") + after);
}

void TestSettlementProcedures::refusedRegistrationRollsBack()
{
    const Owner a = ownerOf(QStringLiteral("10.0.0.1|1001|HAI030"));
    const Owner b = ownerOf(QStringLiteral("10.0.0.2|1002|HAI030"));
    // b holds 103, the third of a's four lockers, so a has marked 101 and 102 before it meets the
    // refusal.
    QCOMPARE(registerAll(m_db, b, {QStringLiteral("103")}, QStringLiteral("1")), QString());
    const QString told = registerAll(m_db, a, {"101", "102", "103", "104"}, QStringLiteral("1"));
    // The refusal of the first locker that fails is returned whole.
    QCOMPARE(told, QStringLiteral("103번 락카가 현재 정산중입니다."));
    // Nothing of the refused registration stays; the other cashier keeps the visit.
    QCOMPARE(marks(), QStringLiteral("103:10.0.0.2|1002|HAI030"));
}

void TestSettlementProcedures::badInputs_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("locker");
    QTest::addColumn<QString>("seq");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("refusal");
    // Status 3 is neither 1 (mark) nor 2 (remove).
    QTest::newRow("unknown status") << kDate << "101" << "1" << "3" << "처리구분은";
    QTest::newRow("no locker") << kDate << " " << "1" << "1" << "락카번호을(를) 먼저";
    // Month 13 makes no date; the refusal names the parameter.
    QTest::newRow("bad date") << "20261332" << "101" << "1" << "1" << "ASALE_DATE";
    QTest::newRow("bad sequence") << kDate << "101" << "x" << "1" << "ALOCKER_SEQ";
}

void TestSettlementProcedures::badInputs()
{
    QFETCH(QString, date);
    QFETCH(QString, locker);
    QFETCH(QString, seq);
    QFETCH(QString, status);
    QFETCH(QString, refusal);
    const Owner a = ownerOf(QStringLiteral("10.0.0.1|1001|HAI030"));
    m_db.setCallContext(a.context());
    // The call runs inside a transaction, as registerAll's calls do; it is rolled back after the
    // check.
    db::Transaction tx(m_db);
    Params p = markParams(locker, seq, a, status);
    // markParams always sends kDate, so the date is overwritten here.
    p.insert(QStringLiteral("ASALE_DATE"), date);
    const QString told = race::call(m_db, QStringLiteral("PR_HAI030_06"), p);
    QVERIFY2(told.contains(refusal), qPrintable(told));
    tx.rollback();
    QCOMPARE(marks(), QString());
}

void TestSettlementProcedures::twoCashiersOneUnit_data()
{
    QTest::addColumn<bool>("sameOrder");
    QTest::newRow("rows in the same order") << true;
    QTest::newRow("rows in the opposite order") << false;
}

void TestSettlementProcedures::twoCashiersOneUnit()
{
    QFETCH(bool, sameOrder);
    // One unit of four lockers, marked in this order by the first cashier.
    const QStringList unit{"101", "102", "103", "104"};
    QStringList reversed = unit;
    std::reverse(reversed.begin(), reversed.end());
    const Owner owners[2] = {ownerOf(QStringLiteral("10.0.0.1|1001|HAI030")),
                             ownerOf(QStringLiteral("10.0.0.2|1002|HAI030"))};
    const db::ConnectTarget target = TestDb::targetOf(m_db);
    // Counted per cashier and only printed at the end; neither cashier has to win any given number
    // of rounds.
    int wins[2] = {0, 0};
    const int rounds = race::rounds();
    for (int r = 0; r < rounds; ++r) {
        // Each round starts with no marks, because init runs once per data row, not once per
        // round.
        m_db.exec(QStringLiteral("DELETE FROM HA090MS"));
        QSemaphore ready, go;
        auto work = [&](int i) {
            // The second cashier goes in reverse order only for the opposite-order row.
            const QStringList lockers = (i == 1 && !sameOrder) ? reversed : unit;
            // Marks the lockers one by one and returns the first refusal it meets.
            return [&, i, lockers](db::Database &db) {
                for (const QString &locker : lockers) {
                    const QString refusal = race::call(
                        db, QStringLiteral("PR_HAI030_06"),
                        markParams(locker, QStringLiteral("1"), owners[i], QStringLiteral("1")));
                    if (!refusal.isEmpty())
                        return refusal;
                }
                return QString();
            };
        };
        // Each desk gets its owner's context, so its marks carry that owner's ip, employee and
        // screen.
        Desk a(target, 1, ready, go, work(0), owners[0].context());
        Desk b(target, 2, ready, go, work(1), owners[1].context());
        QVERIFY(race::runTogether(ready, go, {&a, &b}));
        // Opposite orders may meet in a deadlock the server breaks: that cashier fails
        // with the database's error, which the screen shows the same way.
        const QString aTold = a.refusal + a.failure;
        const QString bTold = b.refusal + b.failure;
        if (sameOrder) {
            QVERIFY2(a.failure.isEmpty(), qPrintable(a.failure));
            QVERIFY2(b.failure.isEmpty(), qPrintable(b.failure));
        }
        const bool aWon = aTold.isEmpty();
        const bool bWon = bTold.isEmpty();
        // Exactly one cashier must go through in each round.
        QVERIFY2(aWon != bWon, qPrintable(QStringLiteral("round %1: '%2' / '%3'")
                                              .arg(r)
                                              .arg(aTold, bTold)));
        const QString loser = aWon ? bTold : aTold;
        // In the same order the loser must have met the winner's mark, so its text ends with the
        // locked-locker refusal for whichever locker that was.
        if (sameOrder)
            QVERIFY2(loser.endsWith(QStringLiteral("번 락카가 현재 정산중입니다.")),
                     qPrintable(loser));
        // The winner holds the whole unit, the loser nothing.
        const Owner &winner = owners[aWon ? 0 : 1];
        QStringList expected;
        for (const QString &locker : unit)
            expected << locker + u':' + winner.ip + u'|' + winner.emp + u'|' + winner.program;
        // All four lockers, in key order, under the winner's ip, employee and screen, and no row
        // for the loser.
        QCOMPARE(marks(), expected.join(u' '));
        ++wins[aWon ? 0 : 1];
    }
    qInfo("first cashier won %d, second %d of %d rounds", wins[0], wins[1], rounds);
}

// No GUI is needed, so QTEST_GUILESS_MAIN starts only a core application.
QTEST_GUILESS_MAIN(TestSettlementProcedures)
#include "tst_settlementprocedures.moc"
