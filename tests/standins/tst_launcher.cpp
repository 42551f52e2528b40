// The launcher stand-in: its settings, the sign-on against the stored password hash, the start
// of the program with the four parameters, and the closing notice (also from a real Tavo_H).

#include "server/DemoData.h"
#include "core/Globals.h"
#include "shell/MessageBoxes.h"
#include "server/Server.h"
#include "support/TestDb.h"
#include "standins/launcher/Tfrm_0Main.h"
#include "framework/TfrmZZMain.h"

#include <QtTest>

#include <QLineEdit>
#include <QPushButton>

#include <unistd.h>

namespace {

// A program folder of its own for a copy of Tavo_H: ini files, log and the card terminal
// program are looked up beside the executable, and the test must not touch the build's.
QString copyProgram(const QString &folder)
{
    // The program's location comes from the GOLF_BIN_DIR environment variable. An empty return
    // tells the caller there is no built program to copy.
    const QString source = qEnvironmentVariable("GOLF_BIN_DIR") + QStringLiteral("/Tavo_H");
    if (!QFileInfo::exists(source))
        return {};
    const QString target = folder + QStringLiteral("/Tavo_H");
    // A hard link is tried first, which avoids copying the executable. Only when linking fails,
    // for instance across file systems, does it fall back to QFile::copy, and an empty string
    // comes back if both fail.
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0
        && !QFile::copy(source, target))
        return {};
    return target;
}

} // namespace

// Each private slot is a QtTest case. m_dir is the temporary folder shared by all cases, and m_db
// is the database target string of the demo data seeded once in initTestCase.
class TestLauncher : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void settings_data();
    void settings();
    void window();
    void signOn_data();
    void signOn();
    void closingNotice();
    void secondLauncherOwnName();
    void takesOverStaleName();
    void realProgramNotifies();

private:
    QString writeFakeProgram();

    // Becomes TMPDIR for the whole run, so QDir::tempPath(), the fake program's files and the
    // stale socket file of takesOverStaleName all end up inside it and go away with it.
    QTemporaryDir m_dir;
    QString m_db;
};

void TestLauncher::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Set before any launcher listens, so every later QDir::tempPath() lookup, including the
    // socket path in takesOverStaleName, resolves inside the test folder.
    qputenv("TMPDIR", m_dir.path().toLocal8Bit());
    // The process id in the socket name keeps two test runs at once from meeting on one launcher
    // name.
    qputenv("GOLF_LAUNCHER_SOCKET",
            QStringLiteral("golf-test-launcher-%1").arg(QCoreApplication::applicationPid())
                .toLocal8Bit());
    db::Database setup(QStringLiteral("setup"));
    QString error;
    QVERIFY2(TestDb::openWithSchema(setup, &error), qPrintable(error));
    server::seedDemo(setup, QDate::currentDate());
    // Employee 1001 gets the password every successful sign-on row types. signOn's '<hash>' row
    // expects the stored form to start with pbkdf2.
    QVERIFY(server::setEmployeePassword(setup, QStringLiteral("1001"), QStringLiteral("s3cret")));
    // Only the target string is kept. Each case opens its own connection or hands the string to
    // the launcher, so this setup connection is closed here.
    m_db = setup.dbTarget().database;
    setup.close();
}

void TestLauncher::init()
{
    // The message seam is scripted and emptied so each case counts only the boxes it caused.
    // args.txt is removed so a file left from an earlier row cannot satisfy the exists checks.
    MessageSeam::script();
    MessageSeam::clear();
    QFile::remove(m_dir.filePath("args.txt"));
}

void TestLauncher::cleanup()
{
    MessageSeam::stop();
}

QString TestLauncher::writeFakeProgram()
{
    // Records its arguments and the launcher's socket name, one per line, then ends.
    const QString path = m_dir.filePath("fake_program.sh");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // Arguments go to args.tmp and are renamed to args.txt only at the end. signOn's polling
    // therefore sees args.txt only once it is complete.
    f.write("#!/bin/sh\n"
            "dir=$(dirname \"$0\")\n"
            ": > \"$dir/args.tmp\"\n"
            "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$dir/args.tmp\"; done\n"
            "printf '%s\\n' \"$GOLF_LAUNCHER_SOCKET\" >> \"$dir/args.tmp\"\n"
            "mv \"$dir/args.tmp\" \"$dir/args.txt\"\n");
    f.close();
    // Owner read, write and execute. Without the execute bit the launcher could not start the
    // script.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

void TestLauncher::settings_data()
{
    QTest::addColumn<QString>("ini");          // content of Tavo.ini
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("database");     // relative: to the ini's folder
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("empNo");
    QTest::addColumn<QString>("program");      // relative: to the ini's folder; empty: default

    QTest::newRow("from the settings file")
        << "[DATABASE]\nTARGET=club.db\nUSER=TVUSER\n" << QStringList{} << "club.db" << "TVUSER"
        << "" << "";
    // --db replaces the file's TARGET. With no USER key the expected user is GOLF.
    QTest::newRow("--db overrides, --emp prefills")
        << "[DATABASE]\nTARGET=club.db\n" << QStringList{"--db", "/data/demo.db", "--emp", "1001"}
        << "/data/demo.db" << "GOLF" << "1001" << "";
    // The ini is an empty string here, which is not null, so an empty Tavo.ini is written. This
    // differs from the last row, whose null string writes no file.
    QTest::newRow("option=value form")
        << "" << QStringList{"--db=/x/y.db", "--emp=1003"} << "/x/y.db" << "GOLF" << "1003" << "";
    QTest::newRow("PostgreSQL target kept as written")
        << "[DATABASE]\nTARGET=pg://db.club.local:5433/golf\nUSER=GOLF\n" << QStringList{}
        << "pg://db.club.local:5433/golf" << "GOLF" << "" << "";
    QTest::newRow("program path")
        << "[PROGRAM]\nPATH=bin/Tavo_H\n" << QStringList{} << "" << "GOLF" << "" << "bin/Tavo_H";
    QTest::newRow("no settings file") << QString() << QStringList{} << "" << "GOLF" << "" << "";
}

void TestLauncher::settings()
{
    QFETCH(QString, ini);
    QFETCH(QStringList, arguments);
    QFETCH(QString, database);
    QFETCH(QString, user);
    QFETCH(QString, empNo);
    QFETCH(QString, program);
    QTemporaryDir folder;
    const QString path = folder.filePath("Tavo.ini");
    if (!ini.isNull()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini.toUtf8());
    }
    const LauncherSettings s = LauncherSettings::read(path, arguments);
    const QDir base(folder.path());
    const bool relative = !database.isEmpty() && !database.startsWith('/')
                          && !database.startsWith(QLatin1String("pg://"));
    QCOMPARE(s.database, relative ? base.absoluteFilePath(database) : database);
    QCOMPARE(s.dbUser, user);
    QCOMPARE(s.empNo, empNo);
    // An empty expected program means Tavo_H beside the running executable, which here is the test
    // binary's folder.
    QCOMPARE(s.program, program.isEmpty()
                            ? QCoreApplication::applicationDirPath() + QStringLiteral("/Tavo_H")
                            : base.absoluteFilePath(program));
}

void TestLauncher::window()
{
    LauncherSettings s;
    s.database = m_db;
    s.empNo = QStringLiteral("1001");
    Tfrm_0Main w(s);
    QCOMPARE(w.edtEmpNo->text(), QStringLiteral("1001"));
    QCOMPARE(w.edtPassword->echoMode(), QLineEdit::Password);
    // The four launch parameters in order: database target, database user (GOLF since the settings
    // leave it unset), employee number and the name passed in.
    QCOMPARE(w.launchArguments(QStringLiteral("1001"), QStringLiteral("홍길동")),
             (QStringList{m_db, QStringLiteral("GOLF"), QStringLiteral("1001"),
                          QStringLiteral("홍길동")}));
    QVERIFY(w.findChild<QPushButton *>(QStringLiteral("bbtOk")));
}

void TestLauncher::signOn_data()
{
    QTest::addColumn<QString>("empNo");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");   // empty: signed on, program started
    // One message covers the wrong password, another employee's password, an unknown employee and
    // the typed hash. All four failures look alike on screen.
    const QString wrong = QStringLiteral("사원번호 또는 비밀번호가 맞지 않습니다.");
    QTest::newRow("right password") << "1001" << "s3cret" << "";
    // Blanks around the employee number are expected to be trimmed. The next row shows the
    // password is taken exactly, since one trailing blank makes it wrong.
    QTest::newRow("employee number with blanks") << " 1001 " << "s3cret" << "";
    QTest::newRow("wrong password") << "1001" << "s3cret " << wrong;
    QTest::newRow("another employee's password") << "1002" << "s3cret" << wrong;
    QTest::newRow("unknown employee") << "9999" << "s3cret" << wrong;
    // '<hash>' is replaced in signOn by the stored PASSWORD_CODE, so typing the stored hash must
    // not sign on.
    QTest::newRow("stored hash itself as password") << "1001" << "<hash>" << wrong;
    QTest::newRow("no employee number") << "" << "s3cret"
                                        << QStringLiteral("사원번호을(를) 먼저 입력하십시오.");
}

void TestLauncher::signOn()
{
    QFETCH(QString, empNo);
    QFETCH(QString, password);
    QFETCH(QString, message);
    // The hash is read on a connection of its own and checked for the pbkdf2 prefix before it is
    // typed.
    if (password == QLatin1String("<hash>")) {
        db::Database read(QStringLiteral("read"));
        read.setTarget(db::ConnectTarget::parse(m_db));
        QVERIFY(read.open());
        password = read.scalar(QStringLiteral("SELECT PASSWORD_CODE FROM ZA010MS WHERE EMP_NO = '1001'"));
        QVERIFY(password.startsWith(QLatin1String("pbkdf2")));
        read.close();
    }
    LauncherSettings s;
    s.database = m_db;
    s.program = writeFakeProgram();
    Tfrm_0Main w(s);
    QVERIFY(w.listen());
    w.show();
    w.edtEmpNo->setText(empNo);
    w.edtPassword->setText(password);
    // The spy has to exist before the click to count programStarted.
    QSignalSpy started(&w, &Tfrm_0Main::programStarted);
    QTest::mouseClick(w.bbtOk, Qt::LeftButton);

    // A refused sign-on shows exactly one message, keeps the window visible and never starts the
    // program, so no args.txt appears.
    if (!message.isEmpty()) {
        QCOMPARE(started.size(), 0);
        QCOMPARE(MessageSeam::shown().size(), 1);
        QCOMPARE(MessageSeam::lastMessage(), message);
        QVERIFY(w.isVisible());
        QVERIFY(!QFile::exists(m_dir.filePath("args.txt")));
        return;
    }
    QVERIFY(MessageSeam::shown().isEmpty());
    QCOMPARE(started.size(), 1);
    // On success the window hides and the password field is emptied.
    QVERIFY(!w.isVisible());
    QVERIFY(w.edtPassword->text().isEmpty());
    // The program runs in its own process, so the check polls until the script's rename makes
    // args.txt appear.
    QTRY_VERIFY(QFile::exists(m_dir.filePath("args.txt")));
    QFile args(m_dir.filePath("args.txt"));
    QVERIFY(args.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts);
    // Five lines: the four parameters, then GOLF_LAUNCHER_SOCKET as the child saw it, which must
    // equal the launcher's own server name.
    QCOMPARE(lines, (QStringList{m_db, QStringLiteral("GOLF"), QStringLiteral("1001"),
                                 QStringLiteral("홍길동"), w.serverName()}));
    // The program ended without a notice: the launcher comes back by itself.
    QTRY_VERIFY_WITH_TIMEOUT(w.isVisible(), 10000);
}

void TestLauncher::closingNotice()
{
    LauncherSettings s;
    s.database = m_db;
    Tfrm_0Main w(s);
    QVERIFY(w.listen());
    // The listening name must match TfrmZZMain::launcherServerName(), the name notifyLauncher
    // connects to.
    QCOMPARE(w.serverName(), TfrmZZMain::launcherServerName());
    QSignalSpy notices(&w, &Tfrm_0Main::closingNoticeReceived);
    QVERIFY(!w.isVisible());
    // The window starts hidden. A received notice must show it and put a non-empty text in
    // wlbMessage.
    QVERIFY(TfrmZZMain::notifyLauncher());
    QTRY_COMPARE(notices.size(), 1);
    QVERIFY(w.isVisible());
    QVERIFY(!w.wlbMessage->text().isEmpty());
}

void TestLauncher::secondLauncherOwnName()
{
    // A second launcher of the same user while the first listens gets a name of its own.
    LauncherSettings s;
    Tfrm_0Main first(s);
    QVERIFY(first.listen());
    Tfrm_0Main second(s);
    // The second listen must succeed although the name is taken. Its name must differ from the
    // first's yet begin with it.
    QVERIFY(second.listen());
    QVERIFY(second.serverName() != first.serverName());
    QVERIFY(second.serverName().startsWith(first.serverName()));
}

void TestLauncher::takesOverStaleName()
{
    // A socket file left behind by a launcher that ended abruptly: nobody answers on it.
    const QString name = TfrmZZMain::launcherServerName();
    // An empty regular file at the socket path under QDir::tempPath() plays the abandoned socket.
    // listen must still succeed and keep the base name.
    QFile stale(QDir::tempPath() + QLatin1Char('/') + name);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();
    LauncherSettings s;
    Tfrm_0Main w(s);
    QVERIFY(w.listen());
    QCOMPARE(w.serverName(), name);
}

void TestLauncher::realProgramNotifies()
{
    // The whole way: sign on, Tavo_H starts with the four parameters on the demo database,
    // shows its main window (offscreen), closes at once and sends its closing notice.
    QTemporaryDir folder;
    const QString program = copyProgram(folder.path());
    if (program.isEmpty())
        QSKIP("Tavo_H is not built");
    // GOLF_EXIT_AFTER_SHOW is set only around bbtOkClick, which starts the program, and unset
    // right after so no later process carries it.
    qputenv("GOLF_EXIT_AFTER_SHOW", "1");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    LauncherSettings s;
    s.database = m_db;
    s.program = program;
    s.empNo = QStringLiteral("1001");
    Tfrm_0Main w(s);
    QVERIFY(w.listen());
    w.show();
    w.edtPassword->setText(QStringLiteral("s3cret"));
    QSignalSpy notices(&w, &Tfrm_0Main::closingNoticeReceived);
    QVERIFY(w.bbtOkClick());
    qunsetenv("GOLF_EXIT_AFTER_SHOW");
    QVERIFY(!w.isVisible());
    // Up to 60 s: the real program has to start, open the demo database, show its window, exit and
    // send the notice.
    QTRY_VERIFY_WITH_TIMEOUT(notices.size() == 1, 60000);
    QVERIFY(w.isVisible());
    QVERIFY(MessageSeam::shown().isEmpty());
    // The program wrote its log folder and sign-pad settings beside itself.
    QVERIFY(QDir(folder.filePath("log")).exists());
    QVERIFY(QFile::exists(folder.filePath("Tavo_H.ini")));
}

QTEST_MAIN(TestLauncher)
#include "tst_launcher.moc"
