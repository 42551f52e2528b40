// The program as a whole process: started with the four parameters on the demo database it
// reaches its main window (offscreen), closes it at once through the measuring switch and sends
// the closing notice to the launcher's socket. A start that fails says why and ends with the
// code of its step; a second start hands over to the running program and ends normally.

#include "server/DemoData.h"
#include "app/ExitCodes.h"
#include "support/TestDb.h"

#include <QtTest>

#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

class TestStartupProcess : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void startsAndNotifies_data();
    void startsAndNotifies();
    void failedStartEndsWithItsCode_data();
    void failedStartEndsWithItsCode();
    void secondStartHandsOver();

private:
    QProcessEnvironment environment(bool scriptMessages) const;

    QTemporaryDir m_dir;
    QString m_program;
    QString m_db;
    QString m_dbWithoutTerminal;   // the demo club without the workstation's card terminal row
};

void TestStartupProcess::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The single-instance lock and the local sockets live in the temporary folder: the same
    // one for this test (the launcher's side) and the program.
    qputenv("TMPDIR", m_dir.path().toLocal8Bit());
    const QString source = qEnvironmentVariable("GOLF_BIN_DIR") + QStringLiteral("/Tavo_H");
    if (!QFileInfo::exists(source))
        QSKIP("Tavo_H is not built");
    // A program folder of its own: the ini files, the log folder and the card terminal program
    // are looked up beside the executable.
    QDir(m_dir.path()).mkpath(QStringLiteral("program"));
    m_program = m_dir.filePath("program/Tavo_H");
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(m_program).constData())
        != 0)
        QVERIFY(QFile::copy(source, m_program));

    db::Database setup(QStringLiteral("setup"));
    QString error;
    QVERIFY2(TestDb::openWithSchema(setup, &error), qPrintable(error));
    server::seedDemo(setup, QDate::currentDate());
    m_db = setup.dbTarget().database;
    setup.close();

    db::Database bare(QStringLiteral("setup_no_terminal"));
    QVERIFY2(TestDb::openWithSchema(bare, &error), qPrintable(error));
    server::seedDemo(bare, QDate::currentDate());
    bare.exec(QStringLiteral("DELETE FROM JA010DT"));
    m_dbWithoutTerminal = bare.dbTarget().database;
    bare.close();
}

QProcessEnvironment TestStartupProcess::environment(bool scriptMessages) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("GOLF_LAUNCHER_SOCKET"), QStringLiteral("golf-test-nobody"));
    if (scriptMessages)
        env.insert(QStringLiteral("GOLF_SCRIPT_MESSAGES"), QStringLiteral("1"));
    return env;
}

void TestStartupProcess::startsAndNotifies_data()
{
    QTest::addColumn<bool>("launcherListens");
    QTest::newRow("launcher listens") << true;
    QTest::newRow("no launcher") << false;
}

void TestStartupProcess::startsAndNotifies()
{
    QFETCH(bool, launcherListens);
    const QString name = QStringLiteral("golf-test-startup-%1").arg(QCoreApplication::applicationPid());
    QLocalServer launcher;
    if (launcherListens) {
        QLocalServer::removeServer(name);
        QVERIFY(launcher.listen(name));
    }

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("GOLF_EXIT_AFTER_SHOW"), QStringLiteral("1"));
    env.insert(QStringLiteral("GOLF_LAUNCHER_SOCKET"), name);
    program.setProcessEnvironment(env);
    program.setProgram(m_program);
    program.setArguments({m_db, QStringLiteral("GOLF"), QStringLiteral("1001"),
                          QStringLiteral("홍길동")});
    program.start();
    QVERIFY(program.waitForStarted());
    // The launcher's side runs in this event loop while the program starts up.
    QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning, 60000);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    if (!launcherListens)
        return;
    QTRY_VERIFY(launcher.hasPendingConnections());
    QLocalSocket *socket = launcher.nextPendingConnection();
    QTRY_VERIFY(socket->canReadLine());
    QCOMPARE(socket->readLine().trimmed(), QByteArray("CLOSING"));
    QVERIFY(QDir(m_dir.filePath("program/log")).exists());
}

void TestStartupProcess::failedStartEndsWithItsCode_data()
{
    QTest::addColumn<QString>("database");   // "demo", "no terminal" or a path
    QTest::addColumn<int>("parameters");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QString standalone = QStringLiteral("error: 이 프로그램은 단독으로 실행되지 않습니다.");
    QTest::newRow("three parameters") << "demo" << 3 << ExitCode::DataModuleFailed << standalone;
    QTest::newRow("five parameters") << "demo" << 5 << ExitCode::DataModuleFailed << standalone;
    QTest::newRow("none") << "demo" << 0 << ExitCode::DataModuleFailed << standalone;
    QTest::newRow("database missing") << "missing.db" << 4 << ExitCode::DataModuleFailed
                                      << "error: 데이터베이스와 연결할 수 없습니다.";
    QTest::newRow("no card terminal row")
        << "no terminal" << 4 << ExitCode::WorkstationFailed
        << "info: 신용카드 정보가 설정되지 않았습니다. 전산실에 문의하십시요";
}

void TestStartupProcess::failedStartEndsWithItsCode()
{
    QFETCH(QString, database);
    QFETCH(int, parameters);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QVERIFY(exitCode != ExitCode::Normal);
    QString target = database == QLatin1String("demo")          ? m_db
                     : database == QLatin1String("no terminal") ? m_dbWithoutTerminal
                                                                : m_dir.filePath(database);
    const QStringList all{target, QStringLiteral("GOLF"), QStringLiteral("1001"),
                          QStringLiteral("홍길동"), QStringLiteral("extra")};

    QProcess program;
    program.setProcessEnvironment(environment(true));
    program.setProgram(m_program);
    program.setArguments(all.mid(0, parameters));
    program.start();
    QVERIFY(program.waitForStarted());
    QVERIFY2(program.waitForFinished(60000), "the program waits: a message box was shown");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    const QString said = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(said.contains(message), qPrintable(said));
    QCOMPARE(program.exitCode(), exitCode);
    // A database that is not there is never made by a failed start.
    if (database.endsWith(QLatin1String(".db")))
        QVERIFY(!QFileInfo::exists(target));
}

void TestStartupProcess::secondStartHandsOver()
{
    // The first program holds the workstation once its main window has made the log folder.
    QVERIFY(QDir(m_dir.filePath("program/log")).removeRecursively());
    QProcess first;
    first.setProcessEnvironment(environment(true));
    first.setProgram(m_program);
    const QStringList params{m_db, QStringLiteral("GOLF"), QStringLiteral("1001"),
                             QStringLiteral("홍길동")};
    first.setArguments(params);
    first.start();
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QDir(m_dir.filePath("program/log")).exists()
                                 || first.state() == QProcess::NotRunning,
                             60000);
    QCOMPARE(first.state(), QProcess::Running);

    QProcess second;
    second.setProcessEnvironment(environment(true));
    second.setProgram(m_program);
    second.setArguments(params);
    second.start();
    QVERIFY(second.waitForFinished(60000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), ExitCode::Normal);
    QCOMPARE(first.state(), QProcess::Running);

    first.terminate();
    if (!first.waitForFinished(10000)) {
        first.kill();
        first.waitForFinished();
    }
}

QTEST_MAIN(TestStartupProcess)
#include "tst_startup_process.moc"
