// The program as a whole process: started with the four parameters on the demo database it
// reaches its main window (offscreen), closes it at once through the measuring switch and sends
// the closing notice to the launcher's socket.

#include "DemoData.h"
#include "TestDb.h"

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

private:
    QTemporaryDir m_dir;
    QString m_program;
    QString m_db;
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

QTEST_MAIN(TestStartupProcess)
#include "tst_startup_process.moc"
