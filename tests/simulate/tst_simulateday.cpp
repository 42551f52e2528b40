// golf-admin simulate-day run as support staff and the load scripts run it: a small busy day
// must close with a clean day check, and a day whose process was killed at a random step must
// close clean once the dead workstation's marks are removed and the day is resumed, with every
// card the terminal approved either in the card table or offered for recovery.

#include "cardgateway/CardJournal.h"
#include "core/Db.h"
#include "support/TestDb.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kDate = QStringLiteral("20261216");
// The workstations of simulate-day are 10.0.1.<n>; a killed process takes all of them down.
const QString kDeskIps = QStringLiteral("10.0.1.%");

struct Run
{
    int code = -2;           // -1: killed by a signal
    QString out;
    QString err;
};

int killRounds()
{
    const int n = qEnvironmentVariableIntValue("GOLF_KILL_ROUNDS");
    return n > 0 ? n : 3;
}

} // namespace

class TestSimulateDay : public QObject
{
    Q_OBJECT

private slots:
    void day_data();
    void day();

private:
    Run admin(const QStringList &args);
    QStringList dbArgs() const;
    db::ConnectTarget m_target;
};

Run TestSimulateDay::admin(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), m_target.password);
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("GOLF_BIN_DIR") + QStringLiteral("/golf-admin"), args);
    Run r;
    if (!p.waitForStarted(10000)) {
        r.err = QStringLiteral("golf-admin did not start: ") + p.errorString();
        return r;
    }
    if (!p.waitForFinished(240000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QStringList TestSimulateDay::dbArgs() const
{
    if (m_target.backend == db::Backend::SQLite)
        return {QStringLiteral("--db"), m_target.database};
    return {QStringLiteral("--db"),
            QStringLiteral("pg://%1:%2/%3").arg(m_target.host).arg(m_target.port).arg(
                m_target.database),
            QStringLiteral("--user"), m_target.userName};
}

void TestSimulateDay::day_data()
{
    QTest::addColumn<int>("teams");
    QTest::addColumn<int>("workstations");
    QTest::addColumn<int>("dieAfter");   // 0: the day runs through
    QTest::newRow("10 teams, 2 workstations") << 10 << 2 << 0;
    // Workstation 1 makes about a dozen steps for each team it takes: check-in, marks, card,
    // card row, save, marks again.
    QRandomGenerator rng(quint32(QDateTime::currentMSecsSinceEpoch()));
    for (int i = 0; i < killRounds(); ++i) {
        const int k = 2 + int(rng.bounded(40));
        QTest::addRow("killed after step %d (round %d)", k, i + 1) << 8 << 2 << k;
    }
}

void TestSimulateDay::day()
{
    QFETCH(int, teams);
    QFETCH(int, workstations);
    QFETCH(int, dieAfter);
    QString error;
    m_target = TestDb::freshTarget(&error);
    if (!error.isEmpty() && TestDb::isPostgres())
        QSKIP(qPrintable(error));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QStringList common = QStringList{QStringLiteral("simulate-day")} + dbArgs() +
                               QStringList{QStringLiteral("--date"), kDate,
                                           QStringLiteral("--teams"), QString::number(teams),
                                           QStringLiteral("--workstations"),
                                           QString::number(workstations),
                                           QStringLiteral("--folder"), folder.path()};
    Run first = admin(common + (dieAfter > 0 ? QStringList{QStringLiteral("--die-after-ops"),
                                                           QString::number(dieAfter)}
                                             : QStringList{}));
    Run last = first;
    if (dieAfter > 0 && first.code == -1) {
        // Support staff remove the dead workstations' marks, one visit at a time, as the
        // employee and the workstation that left each.
        db::Database db(QStringLiteral("simulate_marks"));
        db.setTarget(m_target);
        QVERIFY2(db.open(&error), qPrintable(error));
        QList<QStringList> marks;
        db::Query q(db);
        q.setSql(QStringLiteral("SELECT LOCKER_NO, LOCKER_SEQ, U_EMP_NO, U_IP FROM HA090MS "
                                "WHERE SALE_DATE = :D AND U_IP LIKE :I ORDER BY LOCKER_NO"));
        q.bind(QStringLiteral("D"), kDate).bind(QStringLiteral("I"), kDeskIps);
        q.open();
        while (q.next())
            marks.append({q.value(0).trimmed(), q.value(1).trimmed(), q.value(2).trimmed(),
                          q.value(3).trimmed()});
        q.close();
        db.close();
        for (const auto &m : std::as_const(marks)) {
            const Run removed = admin(
                QStringList{QStringLiteral("call")} + dbArgs() +
                QStringList{QStringLiteral("--emp"), m[2], QStringLiteral("--ip"), m[3],
                            QStringLiteral("PR_HAI030_06"), QStringLiteral("ASALE_DATE=") + kDate,
                            QStringLiteral("ALOCKER_NO=") + m[0],
                            QStringLiteral("ALOCKER_SEQ=") + m[1],
                            QStringLiteral("AEDITSTATUS=2")});
            QVERIFY2(removed.code == 0, qPrintable(removed.err + removed.out));
        }
        last = admin(common + QStringList{QStringLiteral("--resume")});
    }
    QVERIFY2(last.code == 0, qPrintable(QStringLiteral("exit %1\n%2%3\n(first run: exit %4)\n%5")
                                            .arg(last.code)
                                            .arg(last.out, last.err)
                                            .arg(first.code)
                                            .arg(first.out + first.err)));
    QVERIFY2(last.out.contains(QLatin1String("day check: clean")), qPrintable(last.out));
    QVERIFY2(last.out.contains(QStringLiteral("settled %1").arg(teams)) ||
                 last.out.contains(QLatin1String("(resumed)")),
             qPrintable(last.out));

    // Every approval the terminal gave is in the card table, or offered for recovery.
    db::Database db(QStringLiteral("simulate_cards"));
    db.setTarget(m_target);
    QVERIFY2(db.open(&error), qPrintable(error));
    const CardJournal journal(folder.path() + QLatin1Char('/'));
    const QList<CardJournal::Entry> open = journal.unfinished();
    int approved = 0;
    for (const CardJournal::Entry &e : journal.entries()) {
        if (e.kind != 0 || !e.approve || e.outcome != QLatin1String("approved"))
            continue;
        ++approved;
        const int rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM IA030MS WHERE "
                                                  "SALE_DATE = :D AND AGREE_NO = :N AND "
                                                  "SALE_YN = 'Y'"),
                                   {{QStringLiteral("D"), kDate}, {QStringLiteral("N"), e.agreeNo}})
                             .toInt();
        bool offered = false;
        for (const CardJournal::Entry &u : open)
            offered = offered || u.id == e.id;
        QVERIFY2(rows == 1 || (rows == 0 && offered),
                 qPrintable(QStringLiteral("approval %1 (%2): %3 card row(s)")
                                .arg(e.agreeNo, e.billNo)
                                .arg(rows)));
    }
    // Nothing doubled: one bill line per visit, every visit paid.
    const int visits = db.scalar(QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE SALE_DATE = "
                                                ":D AND COME_NAME LIKE :N"),
                                 {{QStringLiteral("D"), kDate},
                                  {QStringLiteral("N"), QStringLiteral("모의%")}})
                         .toInt();
    const int lines = db.scalar(QStringLiteral("SELECT COUNT(*) FROM HA070MS b JOIN HA010MS v ON "
                                               "v.SALE_DATE = b.SALE_DATE AND v.LOCKER_NO = "
                                               "b.LOCKER_NO AND v.LOCKER_SEQ = b.LOCKER_SEQ "
                                               "WHERE b.SALE_DATE = :D AND v.COME_NAME LIKE :N"),
                                {{QStringLiteral("D"), kDate},
                                 {QStringLiteral("N"), QStringLiteral("모의%")}})
                        .toInt();
    QVERIFY(visits >= teams);
    QCOMPARE(lines, visits);

    // Resumed once more, the finished day says so and is not an error.
    const Run again = admin(common + QStringList{QStringLiteral("--resume")});
    QVERIFY2(again.code == 0, qPrintable(again.out + again.err));
    QVERIFY2(again.out.contains(QLatin1String("already finished and closed")) &&
                 again.out.contains(QLatin1String("day check: clean")),
             qPrintable(again.out));
    qInfo("%d visit(s), %d approval(s), first run exit %d", visits, approved, first.code);
}

QTEST_GUILESS_MAIN(TestSimulateDay)
#include "tst_simulateday.moc"
