#include "server/Numbers.h"
#include "core/Procedures.h"
#include "server/Server.h"
#include "support/Desks.h"
#include "support/TestDb.h"
#include "core/Utils.h"

#include <QProcess>
#include <QSet>
#include <QThread>
#include <QtTest>

#include <atomic>

// Numbers that two workstations draw at once: bill numbers and per-key sequences come from a
// counter raised inside the caller's transaction; no number is handed out twice.

namespace {

const QString kDay = QStringLiteral("20261214");

QStringList registerOf(db::Database &db, const QString &gubun)
{
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT PAY_NO FROM HA071MS WHERE SALE_DATE = :D AND PAY_GUBUN = :G "
                            "ORDER BY PAY_NO"));
    q.bind(QStringLiteral("D"), kDay).bind(QStringLiteral("G"), gubun);
    q.open();
    QStringList out;
    while (q.next())
        out << q.value(0);
    return out;
}

// One workstation drawing bill numbers in a loop on its own connection; every third save
// fails and rolls back. Keeps the numbers of the saves that committed.
class Drawer : public QThread
{
public:
    Drawer(const db::ConnectTarget &target, int rounds, int id)
        : m_target(target), m_rounds(rounds), m_id(id)
    {
    }
    QList<qint64> committed;
    QString error;

protected:
    void run() override
    {
        db::Database db(QStringLiteral("drawer%1").arg(m_id));
        db.setTarget(m_target);
        if (!db.open(&error))
            return;
        try {
            for (int i = 0; i < m_rounds; ++i) {
                db::Transaction tx(db);
                const qint64 no = server::nextBillNo(db, kDay, QStringLiteral("D"));
                db.exec(QStringLiteral("INSERT INTO HA070MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, "
                                       "PAY_NO) VALUES (:D, :L, 1, :N)"),
                        {{QStringLiteral("D"), kDay},
                         {QStringLiteral("L"), QStringLiteral("%1-%2").arg(m_id).arg(i)},
                         {QStringLiteral("N"), QString::number(no)}});
                if (i % 3 == 2) {
                    tx.rollback();
                    continue;
                }
                tx.commit();
                committed << no;
            }
        } catch (const db::DbError &e) {
            error = e.text();
        }
    }

private:
    db::ConnectTarget m_target;
    int m_rounds;
    int m_id;
};

} // namespace

class TestNumbers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_db.close(); }
    void init();

    void drawFollowsCounterAndFloor();
    void billNumbersSkipUsedOnes();
    void rolledBackDrawLeavesNoRow();
    void secondWorkstationWaitsForTheFirst_data();
    void secondWorkstationWaitsForTheFirst();
    void twoWorkstationsDrawingAtOnce();
    void workstationKilledMidSave();
    void cardRowsOfOneBillAtOnce();

private:
    db::Database m_db{QStringLiteral("numbers")};
};

void TestNumbers::initTestCase()
{
    server::registerServer();
    QString error;
    QVERIFY2(TestDb::openWithSchema(m_db, &error), qPrintable(error));
}

void TestNumbers::init()
{
    for (const char *t : {"NUMBER_COUNTER", "HA071MS", "HA070MS", "HA060MS", "IA030MS"})
        m_db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
}

void TestNumbers::drawFollowsCounterAndFloor()
{
    QCOMPARE(server::drawNumber(m_db, QStringLiteral("K")), qint64(1));
    QCOMPARE(server::drawNumber(m_db, QStringLiteral("K")), qint64(2));
    // Rows stored without the counter raise it; a lower floor does not lower it.
    QCOMPARE(server::drawNumber(m_db, QStringLiteral("K"), 40), qint64(41));
    QCOMPARE(server::drawNumber(m_db, QStringLiteral("K"), 5), qint64(42));
    // Counters are per key.
    QCOMPARE(server::drawNumber(m_db, QStringLiteral("OTHER")), qint64(1));
    QVERIFY(!m_db.inTransaction());
}

void TestNumbers::billNumbersSkipUsedOnes()
{
    // A bill number is one more than any in the bills of the day or in the register.
    m_db.exec(QStringLiteral("INSERT INTO HA070MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, PAY_NO) "
                             "VALUES (:D, '001', 1, 9)"),
              {{QStringLiteral("D"), kDay}});
    m_db.exec(QStringLiteral("INSERT INTO HA071MS (SALE_DATE, PAY_GUBUN, PAY_NO) "
                             "VALUES (:D, 'P', 4)"),
              {{QStringLiteral("D"), kDay}});
    QCOMPARE(server::nextBillNo(m_db, kDay, QStringLiteral("D")), qint64(10));
    QCOMPARE(server::nextBillNo(m_db, kDay, QStringLiteral("D")), qint64(11));
    QCOMPARE(server::nextBillNo(m_db, kDay, QStringLiteral("P")), qint64(5));
    QCOMPARE(registerOf(m_db, QStringLiteral("D")), (QStringList{"10", "11"}));
    // A number entered in the register by another path is refused by the register's key.
    m_db.exec(QStringLiteral("INSERT INTO HA071MS (SALE_DATE, PAY_GUBUN, PAY_NO) "
                             "VALUES (:D, 'D', 12)"),
              {{QStringLiteral("D"), kDay}});
    m_db.exec(QStringLiteral("UPDATE NUMBER_COUNTER SET LAST_NO = 0"));
    QCOMPARE(server::nextBillNo(m_db, kDay, QStringLiteral("D")), qint64(13));
}

void TestNumbers::rolledBackDrawLeavesNoRow()
{
    {
        db::Transaction tx(m_db);
        QCOMPARE(server::nextBillNo(m_db, kDay, QStringLiteral("D")), qint64(1));
    }  // rolled back: the number was never used, nothing of it stays
    QVERIFY(registerOf(m_db, QStringLiteral("D")).isEmpty());
    QCOMPARE(server::nextBillNo(m_db, kDay, QStringLiteral("D")), qint64(1));
    QCOMPARE(registerOf(m_db, QStringLiteral("D")), QStringList{"1"});
}

void TestNumbers::secondWorkstationWaitsForTheFirst_data()
{
    QTest::addColumn<bool>("firstCommits");
    QTest::addColumn<qint64>("secondGets");
    QTest::newRow("first commits") << true << qint64(2);
    QTest::newRow("first rolls back") << false << qint64(1);
}

void TestNumbers::secondWorkstationWaitsForTheFirst()
{
    QFETCH(bool, firstCommits);
    QFETCH(qint64, secondGets);
    // The first workstation holds its draw in an open save; the second draws meanwhile.
    db::Transaction tx(m_db);
    QCOMPARE(server::nextBillNo(m_db, kDay, QStringLiteral("D")), qint64(1));
    std::atomic<qint64> second{-1};
    QString error;
    const db::ConnectTarget target = TestDb::targetOf(m_db);
    QThread *other = QThread::create([&] {
        db::Database db(QStringLiteral("second"));
        db.setTarget(target);
        if (!db.open(&error))
            return;
        try {
            second = server::nextBillNo(db, kDay, QStringLiteral("D"));
        } catch (const db::DbError &e) {
            error = e.text();
        }
    });
    other->start();
    QVERIFY(!other->wait(300));  // it waits for the first one's lock
    if (firstCommits)
        tx.commit();
    else
        tx.rollback();
    QVERIFY(other->wait(30000));
    delete other;
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(second.load(), secondGets);
    QCOMPARE(registerOf(m_db, QStringLiteral("D")).size(), firstCommits ? 2 : 1);
}

void TestNumbers::twoWorkstationsDrawingAtOnce()
{
    const int rounds = race::rounds(30);
    const db::ConnectTarget target = TestDb::targetOf(m_db);
    Drawer a(target, rounds, 1);
    Drawer b(target, rounds, 2);
    a.start();
    b.start();
    QVERIFY(a.wait(120000));
    QVERIFY(b.wait(120000));
    QVERIFY2(a.error.isEmpty(), qPrintable(a.error));
    QVERIFY2(b.error.isEmpty(), qPrintable(b.error));
    QSet<qint64> seen;
    for (qint64 n : a.committed + b.committed) {
        QVERIFY2(!seen.contains(n), qPrintable(QStringLiteral("number %1 twice").arg(n)));
        seen.insert(n);
    }
    // The register holds exactly the numbers of the saves that committed, and so do the bills.
    QStringList expected;
    QList<qint64> sorted(seen.begin(), seen.end());
    std::sort(sorted.begin(), sorted.end());
    for (qint64 n : sorted)
        expected << QString::number(n);
    QCOMPARE(registerOf(m_db, QStringLiteral("D")), expected);
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(DISTINCT PAY_NO) FROM HA070MS")),
             QString::number(seen.size()));
}

void TestNumbers::workstationKilledMidSave()
{
    // A workstation dies (SIGKILL) with its payment save half written: the card row it
    // committed first stays, nothing of the save does, and the next save takes the same bill
    // number without waiting for a lock the dead one held.
    const int rounds = qEnvironmentVariableIntValue("GOLF_KILL_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("GOLF_KILL_ROUNDS")
                           : 3;
    const db::ConnectTarget t = TestDb::targetOf(m_db);
    const QString target = t.backend == db::Backend::SQLite
                               ? t.database
                               : QStringLiteral("pg://%1:%2/%3").arg(t.host).arg(t.port).arg(
                                     t.database);
    for (int round = 1; round <= rounds; ++round) {
        QProcess helper;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPASSWORD"), t.password);
        helper.setProcessEnvironment(env);
        helper.start(QStringLiteral(KILLHELPER_PATH),
                     {target, t.userName, QString::number(round)});
        QVERIFY(helper.waitForStarted());
        QByteArray said;
        while (!said.contains("HALF") && helper.state() == QProcess::Running) {
            helper.waitForReadyRead(1000);
            said += helper.readAllStandardOutput();
        }
        QVERIFY2(said.contains("HALF"), helper.readAllStandardError().constData());
        helper.kill();  // SIGKILL: no rollback, no clean close
        QVERIFY(helper.waitForFinished());

        QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM IA030MS")),
                 QString::number(round));
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM HA070MS")), QStringLiteral("0"));
        QVERIFY(registerOf(m_db, QStringLiteral("D")).isEmpty());
    }
    // The card approvals wait for the cashier on a bill that does not exist; the next save
    // gets the first number of the day.
    QCOMPARE(server::nextBillNo(m_db, kDay, QStringLiteral("D")), qint64(1));
}

void TestNumbers::cardRowsOfOneBillAtOnce()
{
    // Two cashiers record card approvals of one bill at the same moment: every row gets its own
    // payment sequence, none is lost, and the amounts add up.
    const int rounds = 15;
    const db::ConnectTarget target = TestDb::targetOf(m_db);
    QString errors[2];
    auto cashier = [&](int id) {
        db::Database db(QStringLiteral("cashier%1").arg(id));
        db.setTarget(target);
        if (!db.open(&errors[id]))
            return;
        try {
            db::StoredProc card(db);
            card.setName(QStringLiteral("PR_HZI010_03"));
            for (int i = 0; i < rounds; ++i) {
                card.setParam(QStringLiteral("ASALE_DATE"), kDay);
                card.setParam(QStringLiteral("AUPJANG_CODE"), QStringLiteral("2001"));
                card.setParam(QStringLiteral("APOS_NO"), QStringLiteral("01"));
                card.setParam(QStringLiteral("ABILL_NO"), QStringLiteral("0101D"));
                card.setParam(QStringLiteral("AAGREE_NO"), QStringLiteral("%1%2").arg(id).arg(i));
                card.setParam(QStringLiteral("ASALE_AMT"), QStringLiteral("1000"));
                card.setParam(QStringLiteral("AEDITSTATUS"), QStringLiteral("1"));
                card.exec();
            }
        } catch (const db::DbError &e) {
            errors[id] = e.text();
        }
    };
    QThread *a = QThread::create(cashier, 0);
    QThread *b = QThread::create(cashier, 1);
    a->start();
    b->start();
    QVERIFY(a->wait(120000));
    QVERIFY(b->wait(120000));
    delete a;
    delete b;
    QVERIFY2(errors[0].isEmpty(), qPrintable(errors[0]));
    QVERIFY2(errors[1].isEmpty(), qPrintable(errors[1]));
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(DISTINCT PAY_SEQ) || '/' || MAX(PAY_SEQ) "
                                        "|| '/' || SUM(SALE_AMT) FROM IA030MS")),
             QStringLiteral("%1/%1/%2").arg(2 * rounds).arg(2 * rounds * 1000));
}

QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
