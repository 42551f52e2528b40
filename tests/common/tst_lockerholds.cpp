/*
 * Tests the locker-hold rules in LockerServices against HA200MS. A desk is a workstation IP plus
 * the signed-on employee number; calls without a connection take it from the globals that signOn
 * sets, while the overloads that take a connection are given one. Each test starts from five
 * vacant lockers, 105 to 109, with desk A signed on; cleanup checks that no message was shown and
 * signs A back on. Results come back as TLockerChange values, which LockerChangeMessage turns into
 * text.
 */
#include "CommonTestDb.h"

#include "common/LockerServices.h"
#include "core/Globals.h"

#include <QtTest>

#include <atomic>
#include <thread>

// Lockers held by the desk that locked them: the holder recorded on entering "M" and cleared on
// leaving it, automatic changes out of "M" for the holder only (told why otherwise), releases
// by hand for anyone, ReleaseLockerHolds for one desk's holds, and two desks racing for one
// vacant locker on two connections.

namespace {

// A and B differ in both IP and employee; C is a third desk that takes a lock once it has been
// released.
const TLockerDesk kDeskA{QStringLiteral("10.0.0.7"), QStringLiteral("1001")};
const TLockerDesk kDeskB{QStringLiteral("10.0.0.8"), QStringLiteral("1002")};
const TLockerDesk kDeskC{QStringLiteral("10.0.0.9"), QStringLiteral("1003")};
// The same workstation as A with another employee signed on.
const TLockerDesk kDeskA2{QStringLiteral("10.0.0.7"), QStringLiteral("1009")};

// Switches the desk that connection-less LockerServices calls act for by assigning the LocalIp and
// EmpNo globals.
void signOn(const TLockerDesk &desk)
{
    LocalIp = desk.ip;
    EmpNo = desk.empNo;
}

}   // namespace

// Registers TLockerChange so QTest::addColumn and QFETCH can carry it in data rows.
Q_DECLARE_METATYPE(TLockerChange)

class TestLockerHolds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void holderRecorded_data();
    void holderRecorded();
    void automaticLeaveOfM_data();
    void automaticLeaveOfM();
    void lostHoldRefused();
    void releasedHoldRefused();
    void releaseByHandForAnyone();
    void otherChangesUnchanged();
    void messages_data();
    void messages();
    void releaseLockerHolds();
    void releaseLockerHoldsOnConnection();
    void raceForOneLocker();

private:
    QStringList row(const QString &lockerNo);
    CommonTestDb m_db;
};

void TestLockerHolds::initTestCase()
{
    COMMON_DB_INIT(m_db);
    try {
        // WHERE 1 = 0 reads no rows but still fails if the holder columns are missing. QFAIL in
        // initTestCase then stops the whole run with one clear message instead of failures in
        // every test.
        m_db.db().scalar(QStringLiteral("SELECT HOLD_IP, HOLD_EMP_NO FROM HA200MS WHERE 1 = 0"));
    } catch (const db::DbError &e) {
        QFAIL(qPrintable(QStringLiteral("HA200MS has no holder columns: ") + e.text()));
    }
}

void TestLockerHolds::cleanupTestCase()
{
    m_db.destroy();
}

void TestLockerHolds::init()
{
    signOn(kDeskA);
    // Clearing and reinserting before every test function means no hold or status carries over
    // between tests.
    m_db.clear({"HA200MS"});
    for (const char *no : {"105", "106", "107", "108", "109"})
        m_db.insert("HA200MS", {{"LOCKER_NO", no}, {"LOCKER_STAT", "V"}, {"BU_GUBUN", "0"}});
}

void TestLockerHolds::cleanup()
{
    QCOMPARE(MessageSeam::shown().size(), 0);
    MessageSeam::clear();
    signOn(kDeskA);
}

// LOCKER_STAT, HOLD_IP, HOLD_EMP_NO, U_EMP_NO, U_IP of a locker.
QStringList TestLockerHolds::row(const QString &lockerNo)
{
    db::Query q(m_db.db());
    q.setSql(
        QStringLiteral("SELECT LOCKER_STAT, HOLD_IP, HOLD_EMP_NO, U_EMP_NO, U_IP "
                       "FROM HA200MS WHERE LOCKER_NO = :NO"));
    q.bind(QStringLiteral("NO"), lockerNo);
    q.open();
    QStringList out;
    if (q.next()) {
        for (int i = 0; i < 5; ++i)
            out << q.value(i);
    }
    q.close();
    return out;
}

void TestLockerHolds::holderRecorded_data()
{
    QTest::addColumn<bool>("bySystem");
    QTest::newRow("automatic lock") << true;
    QTest::newRow("lock by hand") << false;
}

void TestLockerHolds::holderRecorded()
{
    QFETCH(bool, bySystem);
    // bySystem marks the change as automatic. U_EMP_NO is then SYS instead of the employee, while
    // the holder fields and U_IP record the desk either way.
    QVERIFY(
        SetLockerStat(QStringLiteral("105"), QStringLiteral("V"), QStringLiteral("M"), bySystem));
    QCOMPARE(row(QStringLiteral("105")),
             (QStringList{"M", "10.0.0.7", "1001", bySystem ? "SYS" : "1001", "10.0.0.7"}));
    QCOMPARE(GetLockerHolder(QStringLiteral("105")), kDeskA);

    // Leaving "M" clears the holder (by hand too).
    QVERIFY(SetLockerStat(QStringLiteral("105"), QStringLiteral("M"), QStringLiteral("V")));
    // Leaving M by hand clears both holder fields.
    QCOMPARE(row(QStringLiteral("105")).mid(0, 3), (QStringList{"V", "", ""}));
    QVERIFY(GetLockerHolder(QStringLiteral("105")).isEmpty());
}

void TestLockerHolds::automaticLeaveOfM_data()
{
    QTest::addColumn<int>("desk");   // 0: the holder A, 1: desk B, 2: A's workstation, other clerk
    QTest::addColumn<QString>("newStat");
    QTest::addColumn<TLockerChange>("result");
    QTest::addColumn<QString>("after");

    QTest::newRow("holder saves (M to I)") << 0 << "I" << TLockerChange::Changed << "I";
    QTest::newRow("holder abandons (M to V)") << 0 << "V" << TLockerChange::Changed << "V";
    QTest::newRow("other desk saves") << 1 << "I" << TLockerChange::NotHolder << "M";
    QTest::newRow("other desk abandons") << 1 << "V" << TLockerChange::NotHolder << "M";
    // The same IP with a different employee is not the holder: both parts of the desk must match.
    QTest::newRow("same workstation, other clerk") << 2 << "I" << TLockerChange::NotHolder << "M";
}

void TestLockerHolds::automaticLeaveOfM()
{
    QFETCH(int, desk);
    QFETCH(QString, newStat);
    QFETCH(TLockerChange, result);
    QFETCH(QString, after);

    // A locks automatically, so the holder is A before the desk switches.
    QVERIFY(SetLockerStat(QStringLiteral("105"), QStringLiteral("V"), QStringLiteral("M"), true));
    // A snapshot of all five columns, so a refusal can be shown to change nothing, not even
    // U_EMP_NO or U_IP.
    const QStringList before = row(QStringLiteral("105"));
    signOn(desk == 0 ? kDeskA : desk == 1 ? kDeskB : kDeskA2);
    QCOMPARE(ChangeLockerStat(QStringLiteral("105"), QStringLiteral("M"), newStat, true), result);
    QCOMPARE(GetLockerStat(QStringLiteral("105")), after);
    if (result == TLockerChange::Changed) {
        QCOMPARE(row(QStringLiteral("105")).mid(0, 3), (QStringList{after, "", ""}));
    } else {
        QCOMPARE(row(QStringLiteral("105")), before);   // nothing changed at all
        // The boolean SetLockerStat refuses the same move.
        QVERIFY(!SetLockerStat(QStringLiteral("105"), QStringLiteral("M"), newStat, true));
    }
}

void TestLockerHolds::lostHoldRefused()
{
    // A locks 105; B releases it by hand; C takes it. A's check-in then saves or abandons.
    QVERIFY(SetLockerStat(QStringLiteral("105"), QStringLiteral("V"), QStringLiteral("M"), true));
    signOn(kDeskB);
    // Without the automatic flag, B may release a hold that A owns.
    QCOMPARE(ChangeLockerStat(QStringLiteral("105"), QStringLiteral("M"), QStringLiteral("V")),
             TLockerChange::Changed);
    signOn(kDeskC);
    QVERIFY(SetLockerStat(QStringLiteral("105"), QStringLiteral("V"), QStringLiteral("M"), true));
    const QStringList held = row(QStringLiteral("105"));
    QCOMPARE(held.mid(0, 3), (QStringList{"M", "10.0.0.9", "1003"}));

    signOn(kDeskA);
    // Saving and abandoning are both refused to A, and C's hold stays exactly as it was.
    for (const char *to : {"I", "V"}) {
        const TLockerChange r = ChangeLockerStat(QStringLiteral("105"), QStringLiteral("M"),
                                                 QString::fromLatin1(to), true);
        QCOMPARE(r, TLockerChange::NotHolder);
        QVERIFY(LockerChangeMessage(r, QStringLiteral("105"))
                    .contains(QStringLiteral("다른 자리에서 이 락카를 잡았습니다.")));
        QCOMPARE(row(QStringLiteral("105")), held);
    }
    // C, the holder now, still can.
    signOn(kDeskC);
    QCOMPARE(
        ChangeLockerStat(QStringLiteral("105"), QStringLiteral("M"), QStringLiteral("I"), true),
        TLockerChange::Changed);
}

void TestLockerHolds::releasedHoldRefused()
{
    // A locks 105; B releases it by hand; nobody takes it. A's check-in saves: told, nothing.
    QVERIFY(SetLockerStat(QStringLiteral("105"), QStringLiteral("V"), QStringLiteral("M"), true));
    signOn(kDeskB);
    QVERIFY(SetLockerStat(QStringLiteral("105"), QStringLiteral("M"), QStringLiteral("V")));
    signOn(kDeskA);
    // The locker is back at V rather than M, so A gets HoldReleased instead of NotHolder, and the
    // status stays V.
    QCOMPARE(
        ChangeLockerStat(QStringLiteral("105"), QStringLiteral("M"), QStringLiteral("I"), true),
        TLockerChange::HoldReleased);
    QCOMPARE(GetLockerStat(QStringLiteral("105")), QStringLiteral("V"));
}

void TestLockerHolds::releaseByHandForAnyone()
{
    QVERIFY(SetLockerStat(QStringLiteral("105"), QStringLiteral("V"), QStringLiteral("M"), true));
    signOn(kDeskB);
    QCOMPARE(ChangeLockerStat(QStringLiteral("105"), QStringLiteral("M"), QStringLiteral("V")),
             TLockerChange::Changed);
    // Holder fields are cleared, and U_EMP_NO and U_IP name B as the last to change the locker.
    QCOMPARE(row(QStringLiteral("105")), (QStringList{"V", "", "", "1002", "10.0.0.8"}));
}

void TestLockerHolds::otherChangesUnchanged()
{
    // Changes that do not leave "M" automatically keep their old rules.
    QCOMPARE(
        ChangeLockerStat(QStringLiteral("105"), QStringLiteral("M"), QStringLiteral("I"), true),
        TLockerChange::HoldReleased);   // it is "V": the lock this desk expected is gone
    // The same mismatch by hand gives OtherStat; HoldReleased is reported only for automatic
    // changes that expect M.
    QCOMPARE(ChangeLockerStat(QStringLiteral("105"), QStringLiteral("M"), QStringLiteral("V")),
             TLockerChange::OtherStat);
    // Locker 399 was never inserted, and neither was the empty number below.
    QCOMPARE(ChangeLockerStat(QStringLiteral("399"), QStringLiteral("V"), QStringLiteral("M")),
             TLockerChange::NoLocker);
    QCOMPARE(ChangeLockerStat(QString(), QStringLiteral("V"), QStringLiteral("M")),
             TLockerChange::NoLocker);
    // An empty expected status is reported as Failed rather than as a status mismatch.
    QCOMPARE(ChangeLockerStat(QStringLiteral("105"), QString(), QStringLiteral("M")),
             TLockerChange::Failed);
    QCOMPARE(ChangeLockerStat(QStringLiteral("105"), QStringLiteral("V"), QStringLiteral("O")),
             TLockerChange::Changed);
    QCOMPARE(ChangeLockerStat(QStringLiteral("105"), QStringLiteral("O"), QStringLiteral("V")),
             TLockerChange::Changed);
    QCOMPARE(
        ChangeLockerStat(QStringLiteral("105"), QStringLiteral("V"), QStringLiteral("I"), true),
        TLockerChange::Changed);
    QCOMPARE(
        ChangeLockerStat(QStringLiteral("105"), QStringLiteral("I"), QStringLiteral("V"), true),
        TLockerChange::Changed);
}

void TestLockerHolds::messages_data()
{
    QTest::addColumn<TLockerChange>("result");
    QTest::addColumn<QString>("message");
    // Each message starts with the locker number followed by a blank line made of two carriage
    // returns; Changed has no message at all.
    QTest::newRow("changed") << TLockerChange::Changed << "";
    QTest::newRow("no locker") << TLockerChange::NoLocker
                               << "락카번호 105\r\r등록되지 않은 락카입니다.";
    QTest::newRow("other state")
        << TLockerChange::OtherStat
        << "락카번호 105\r\r다른 자리에서 이 락카의 상태를 먼저 바꾸었습니다.\r"
           "락카를 다시 선택하십시오.";
    QTest::newRow("hold released")
        << TLockerChange::HoldReleased
        << "락카번호 105\r\r이 자리에서 잡은 등록중(락)이 다른 자리에서 해제되었습니다.\r"
           "락카를 다시 선택하십시오.";
    QTest::newRow("not holder") << TLockerChange::NotHolder
                                << "락카번호 105\r\r다른 자리에서 이 락카를 잡았습니다.\r"
                                   "이 자리의 등록중(락)은 해제되었으니 락카를 다시 선택하십시오.";
    QTest::newRow("failed") << TLockerChange::Failed
                            << "락카번호 105\r\r락카 상태를 바꾸지 못했습니다.";
}

void TestLockerHolds::messages()
{
    QFETCH(TLockerChange, result);
    QFETCH(QString, message);
    QCOMPARE(LockerChangeMessage(result, QStringLiteral("105")), message);
}

void TestLockerHolds::releaseLockerHolds()
{
    // A holds 105 and 106, A's workstation with another clerk 107, B 108; 109 is out of order.
    QVERIFY(SetLockerStat(QStringLiteral("105"), QStringLiteral("V"), QStringLiteral("M"), true));
    // 106 is locked by hand, yet it still counts as A's hold: the holder is recorded on entering M
    // either way.
    QVERIFY(SetLockerStat(QStringLiteral("106"), QStringLiteral("V"), QStringLiteral("M")));
    signOn(kDeskA2);
    QVERIFY(SetLockerStat(QStringLiteral("107"), QStringLiteral("V"), QStringLiteral("M"), true));
    signOn(kDeskB);
    QVERIFY(SetLockerStat(QStringLiteral("108"), QStringLiteral("V"), QStringLiteral("M"), true));
    QVERIFY(SetLockerStat(QStringLiteral("109"), QStringLiteral("V"), QStringLiteral("O")));
    signOn(kDeskA);

    // Only 105 and 106 match both A's IP and employee, hence 2.
    QCOMPARE(ReleaseLockerHolds(kDeskA.ip, kDeskA.empNo), 2);
    // The release is recorded as an automatic change by the releasing desk, so U_EMP_NO is SYS.
    QCOMPARE(row(QStringLiteral("105")), (QStringList{"V", "", "", "SYS", "10.0.0.7"}));
    QCOMPARE(GetLockerStat(QStringLiteral("106")), QStringLiteral("V"));
    QCOMPARE(GetLockerStat(QStringLiteral("107")), QStringLiteral("M"));
    QCOMPARE(GetLockerStat(QStringLiteral("108")), QStringLiteral("M"));
    // 109 is in status O, which is not a hold, so it is untouched.
    QCOMPARE(GetLockerStat(QStringLiteral("109")), QStringLiteral("O"));
    QCOMPARE(ReleaseLockerHolds(kDeskA.ip, kDeskA.empNo), 0);   // nothing left: idempotent

    // The whole workstation, whoever is signed on.
    QCOMPARE(ReleaseLockerHolds(kDeskA.ip), 1);
    // Given only an IP, holds from that workstation go whatever the employee: 107 is released
    // here.
    QCOMPARE(GetLockerStat(QStringLiteral("107")), QStringLiteral("V"));
    QCOMPARE(GetLockerStat(QStringLiteral("108")), QStringLiteral("M"));
    // An empty IP releases nothing rather than every hold.
    QCOMPARE(ReleaseLockerHolds(QString()), 0);
    // B's hold survives all the releases above.
    QCOMPARE(GetLockerHolder(QStringLiteral("108")), kDeskB);
}

void TestLockerHolds::releaseLockerHoldsOnConnection()
{
    QVERIFY(SetLockerStat(QStringLiteral("105"), QStringLiteral("V"), QStringLiteral("M"), true));
    // The overload takes the connection and the desk, so B holds 106 while the globals still name
    // A.
    QCOMPARE(ChangeLockerStat(m_db.db(), kDeskB, QStringLiteral("106"), QStringLiteral("V"),
                              QStringLiteral("M"), true),
             TLockerChange::Changed);
    // Only B's 106 is released; A's 105 stays M.
    QCOMPARE(ReleaseLockerHolds(m_db.db(), kDeskB.ip, kDeskB.empNo), 1);
    QCOMPARE(GetLockerStat(QStringLiteral("106")), QStringLiteral("V"));
    QCOMPARE(GetLockerStat(QStringLiteral("105")), QStringLiteral("M"));
}

void TestLockerHolds::raceForOneLocker()
{
    // Two desks, each on its own connection in its own thread, choose the same vacant locker at
    // the same moment, round after round: exactly one wins, and the locker is held by it.
    const int rounds = qEnvironmentVariableIntValue("GOLF_RACE_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("GOLF_RACE_ROUNDS")
                           : 20;
    // One vacant locker per round, numbered from 5000, so every round starts from a fresh locker.
    m_db.clear({"HA200MS"});
    for (int i = 0; i < rounds; ++i)
        m_db.insert("HA200MS", {{"LOCKER_NO", QString::number(5000 + i)}, {"LOCKER_STAT", "V"}});

    const TLockerDesk desks[2] = {kDeskA, kDeskB};
    // ready counts threads that have tried to open their connection, round is the highest round
    // allowed to start, done counts finished attempts over both threads (round r is complete at 2
    // * (r + 1)), and failed stops the main loop early.
    std::atomic<int> ready{0};
    std::atomic<int> round{-1};
    std::atomic<int> done{0};
    std::atomic<bool> failed{false};
    // Each thread writes only its own slot, so no lock is needed.
    QList<int> wins[2];
    QString errors[2];   // read after the threads are joined
    // Both threads connect to the same database as m_db, each under its own connection name.
    const db::ConnectTarget dbTarget = TestDb::targetOf(m_db.db());

    auto desk = [&](int who) {
        db::Database conn(QStringLiteral("hold_race_desk_%1").arg(who));
        conn.setTarget(dbTarget);
        QString error;
        // A failed open still increments ready, so the main thread does not wait forever.
        if (!conn.open(&error)) {
            errors[who] = error;
            failed = true;
            ++ready;
            return;
        }
        // The call context carries the desk, so SetLockerStat on this connection records this desk
        // as holder, independent of the globals.
        conn.setCallContext({desks[who].empNo, desks[who].ip, QStringLiteral("HAH010")});
        ++ready;
        for (int r = 0; r < rounds; ++r) {
            // Spins until the main thread releases round r, so both attempts start together.
            while (round.load() < r)
                std::this_thread::yield();
            try {
                if (SetLockerStat(conn, QString::number(5000 + r), QStringLiteral("V"),
                                  QStringLiteral("M"), true))
                    wins[who].append(r);
            } catch (const db::DbError &e) {
                errors[who] = e.text();
                failed = true;
            }
            // Counted even after an exception, so the main thread's wait for this round can still
            // finish.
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
        // Waits for both attempts of this round, or stops early on failure.
        while (done.load() < 2 * (r + 1) && !failed.load())
            std::this_thread::yield();
        if (failed.load()) {
            // Moving round past the last one releases any thread still waiting, so both threads
            // can be joined.
            round.store(rounds);
            break;
        }
    }
    a.join();
    b.join();
    QVERIFY2(errors[0].isEmpty(), qPrintable(errors[0]));
    QVERIFY2(errors[1].isEmpty(), qPrintable(errors[1]));
    for (int r = 0; r < rounds; ++r) {
        const bool aWon = wins[0].contains(r);
        const bool bWon = wins[1].contains(r);
        // Exactly one desk must win each round; the message reports how many won.
        QVERIFY2(
            aWon != bWon,
            qPrintable(QStringLiteral("round %1: %2 winners").arg(r).arg(int(aWon) + int(bWon))));
        const QString lockerNo = QString::number(5000 + r);
        QCOMPARE(GetLockerStat(lockerNo), QStringLiteral("M"));
        // The winner is also the recorded holder of that round's locker.
        QCOMPARE(GetLockerHolder(lockerNo), aWon ? kDeskA : kDeskB);
    }
}

// Generates main, which runs the slots in declaration order.
QTEST_MAIN(TestLockerHolds)
#include "tst_lockerholds.moc"
