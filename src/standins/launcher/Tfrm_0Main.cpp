/*
 * Signs a staff member on against the database and starts the configured program detached, handing
 * it the database target, the database user, the employee number and the employee name.
 * LauncherSettings::read builds the settings from the ini file and then from the command line, and
 * the window keeps a copy of them. After a verified sign-on, bbtOkClick makes sure the local
 * server listens and passes its name in GOLF_LAUNCHER_SOCKET. It then starts the program, hides
 * the window and starts a one-second timer that polls the child's process id. The window comes
 * back through showAgain when a client sends a CLOSING line on the local socket, or when the poll
 * finds the process gone.
 */
#include "standins/launcher/Tfrm_0Main.h"

#include "core/Db.h"
#include "shell/MessageBoxes.h"
#include "server/Server.h"
#include "shell/TfrmZZD000.h"
#include "framework/TfrmZZMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

namespace {

// A SQLite file named relative to `base`; PostgreSQL targets stay as they are.
QString resolveTarget(const QString &target, const QString &base)
{
    // An empty target stays empty, so the form can report that no database is set instead of
    // pointing at the base folder.
    if (target.isEmpty())
        return target;
    if (db::ConnectTarget::parse(target).backend != db::Backend::SQLite)
        return target;
    const QFileInfo info(target);
    if (info.isAbsolute())
        return target;
    // Example: target golf.db with base /opt/tavo gives /opt/tavo/golf.db.
    return QDir(base).absoluteFilePath(target);
}

// On Unix, kill with signal 0 sends nothing and only checks the process. Success, or EPERM (the
// process exists but belongs to another user), counts as alive. A pid of zero or less is never
// alive, which also keeps kill from being called with 0.
bool processAlive(qint64 pid)
{
    if (pid <= 0)
        return false;
#ifdef Q_OS_UNIX
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#else
    return true;
#endif
}

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text = {})
{
    auto label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

// Ini values come first and command-line options override them. Relative paths in the ini resolve
// against the ini's folder, while --db resolves against the current working directory. An empty
// USER keeps the default GOLF.
LauncherSettings LauncherSettings::read(const QString &iniPath, const QStringList &arguments)
{
    LauncherSettings s;
    const QString iniFolder = QFileInfo(iniPath).absolutePath();
    QSettings ini(iniPath, QSettings::IniFormat);
    s.database = resolveTarget(ini.value(QStringLiteral("DATABASE/TARGET")).toString().trimmed(),
                               iniFolder);
    const QString user = ini.value(QStringLiteral("DATABASE/USER")).toString().trimmed();
    if (!user.isEmpty())
        s.dbUser = user;
    const QString program = ini.value(QStringLiteral("PROGRAM/PATH")).toString().trimmed();
    // Without PROGRAM/PATH the program is Tavo_H in the launcher's own folder.
    s.program = program.isEmpty()
                    ? QCoreApplication::applicationDirPath() + QStringLiteral("/Tavo_H")
                    : QDir(iniFolder).absoluteFilePath(program);

    // --db <target> / --db=<target>, --emp <no> / --emp=<no>
    for (int i = 0; i < arguments.size(); ++i) {
        const QString arg = arguments.at(i);
        // Accepts both "--db x" and "--db=x". The first form advances i past the value, so the
        // loop does not read it again as an option. A bare "--db" as the last argument matches
        // neither form and is ignored. "--dbx" is not taken for "--db".
        auto valueOf = [&](const QString &option, QString *value) {
            if (arg == option && i + 1 < arguments.size()) {
                *value = arguments.at(++i);
                return true;
            }
            if (arg.startsWith(option + QLatin1Char('='))) {
                *value = arg.mid(option.size() + 1);
                return true;
            }
            return false;
        };
        QString value;
        // When an option is given twice the later value wins, since each match overwrites the
        // field.
        if (valueOf(QStringLiteral("--db"), &value))
            s.database = resolveTarget(value.trimmed(), QDir::currentPath());
        else if (valueOf(QStringLiteral("--emp"), &value))
            s.empNo = value.trimmed();
    }
    return s;
}

Tfrm_0Main::Tfrm_0Main(const LauncherSettings &settings, QWidget *parent)
    : QWidget(parent)
    , edtEmpNo(new QLineEdit(this))
    , edtPassword(new QLineEdit(this))
    , bbtOk(new QPushButton(QStringLiteral("확인"), this))
    , bbtClose(new QPushButton(QStringLiteral("종료"), this))
    , wlbDatabase(makeLabel(this, QStringLiteral("wlbDatabase")))
    , wlbMessage(makeLabel(this, QStringLiteral("wlbMessage")))
    , m_settings(settings)
{
    setObjectName(QStringLiteral("frm_0Main"));
    setWindowTitle(QStringLiteral("골프 관리 - 로그인"));
    edtEmpNo->setObjectName(QStringLiteral("edtEmpNo"));
    // The field holds at most eight characters, so a longer --emp value is cut off in the field.
    edtEmpNo->setMaxLength(8);
    edtEmpNo->setText(settings.empNo);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    bbtOk->setObjectName(QStringLiteral("bbtOk"));
    bbtOk->setDefault(true);
    bbtClose->setObjectName(QStringLiteral("bbtClose"));

    auto title = makeLabel(this, QStringLiteral("wlbTitle"), QStringLiteral("골프 관리"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(24);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);

    // The database line is set once from the settings passed in. It shows the parsed target's
    // description, or a not-set note when the target is empty.
    wlbDatabase->setText(QStringLiteral("데이터베이스 : ")
                         + (settings.database.isEmpty()
                                ? QStringLiteral("(설정 없음)")
                                : db::ConnectTarget::parse(settings.database).describe()));
    wlbDatabase->setWordWrap(true);
    wlbMessage->setWordWrap(true);

    auto form = new QFormLayout;
    form->addRow(makeLabel(this, QStringLiteral("wlbEmpNo"), QStringLiteral("사원번호")), edtEmpNo);
    form->addRow(makeLabel(this, QStringLiteral("wlbPassword"), QStringLiteral("비밀번호")),
                 edtPassword);
    auto buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bbtOk);
    buttons->addWidget(bbtClose);
    auto layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(form);
    layout->addWidget(wlbDatabase);
    layout->addWidget(wlbMessage);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    // Enter in the password field submits just like OK. Enter in the employee-number field only
    // moves the focus to the password.
    connect(bbtOk, &QPushButton::clicked, this, [this] { bbtOkClick(); });
    connect(edtPassword, &QLineEdit::returnPressed, this, [this] { bbtOkClick(); });
    connect(edtEmpNo, &QLineEdit::returnPressed, edtPassword, qOverload<>(&QWidget::setFocus));
    connect(bbtClose, &QPushButton::clicked, this, &QWidget::close);

    // The timer is created stopped: bbtOkClick starts it after a launch and programGone stops it.
    // The m_pid test makes a tick do nothing once the pid has been cleared.
    m_watch = new QTimer(this);
    m_watch->setInterval(1000);
    connect(m_watch, &QTimer::timeout, this, [this] {
        if (m_pid && !processAlive(m_pid))
            programGone();
    });

    // A prefilled employee number (from --emp) puts the cursor straight into the password field.
    if (settings.empNo.isEmpty())
        edtEmpNo->setFocus();
    else
        edtPassword->setFocus();
}

Tfrm_0Main::~Tfrm_0Main() = default;

// Returns true at once when already listening. The server object is created only once, so its
// newConnection connection is not made twice when listen is called again. UserAccessOption limits
// the socket to the current user.
bool Tfrm_0Main::listen()
{
    if (m_server && m_server->isListening())
        return true;
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &Tfrm_0Main::readNotice);
    }
    // Listening replaces a socket file of the same name, so look first: when another launcher
    // of this user answers on the name, take a name of our own; a file nobody answers on was
    // left behind by a launcher that ended abruptly and is taken over.
    const QString name = TfrmZZMain::launcherServerName();
    QLocalSocket probe;
    probe.connectToServer(name);
    // The probe waits up to 300 ms. Example: when the name already answers, a launcher with pid
    // 4321 listens on the name followed by "-4321".
    if (probe.waitForConnected(300)) {
        probe.disconnectFromServer();
        return m_server->listen(name + QLatin1Char('-')
                                + QString::number(QCoreApplication::applicationPid()));
    }
    // Nobody answered, so a leftover socket file is removed first; otherwise listening on the name
    // could fail.
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

// Returns empty when not listening, and bbtOkClick then leaves GOLF_LAUNCHER_SOCKET unset.
QString Tfrm_0Main::serverName() const
{
    return m_server && m_server->isListening() ? m_server->serverName() : QString();
}

// The order of this list is the order of the started program's arguments: database target,
// database user, employee number, employee name.
QStringList Tfrm_0Main::launchArguments(const QString &empNo, const QString &empName) const
{
    return {m_settings.database, m_settings.dbUser, empNo, empName};
}

// Checks in this order: employee number entered, database set, connection opened, password
// verified. Each failure shows an error and returns false before anything is started.
bool Tfrm_0Main::bbtOkClick()
{
    wlbMessage->clear();
    const QString empNo = edtEmpNo->text().trimmed();
    if (empNo.isEmpty()) {
        ShowError(QStringLiteral("사원번호을(를) 먼저 입력하십시오."));
        edtEmpNo->setFocus();
        return false;
    }
    if (m_settings.database.isEmpty()) {
        ShowError(QStringLiteral("데이터베이스가 설정되지 않았습니다.\r"
                                 "Tavo.ini [DATABASE] TARGET 또는 --db 로 지정하십시오."));
        return false;
    }

    // The password check: the stored salted hash of ZA010MS, never decoded.
    bool verified = false;
    QString empName;
    {
        // The connection lives only inside this block and is closed on every way out of it, before
        // the program is started.
        db::Database connection(QStringLiteral("launcher"));
        connection.setTarget(db::ConnectTarget::parse(m_settings.database, m_settings.dbUser,
                                                  ReadDbPassword(m_settings.dbUser)));
        QString error;
        if (!connection.open(&error)) {
            ShowError(connectionErrorMessage(error));
            return false;
        }
        try {
            // FN_ZA010MS_02 decides on the password. The employee name is only looked up once it
            // has succeeded.
            verified = server::FN_ZA010MS_02(connection, empNo, edtPassword->text());
            if (verified) {
                empName = connection.scalar(
                    QStringLiteral("SELECT EMP_NAME FROM ZA010MS WHERE EMP_NO = :EMP_NO"),
                    {{QStringLiteral("EMP_NO"), empNo}});
            }
        } catch (const db::DbError &e) {
            // A database error during the check is reported like a failed connection.
            connection.close();
            ShowError(connectionErrorMessage(e.text()));
            return false;
        }
        connection.close();
    }
    if (!verified) {
        // One message covers both a wrong number and a wrong password. Only the password is
        // cleared, so the number can be kept.
        ShowError(QStringLiteral("사원번호 또는 비밀번호가 맞지 않습니다."));
        edtPassword->clear();
        edtPassword->setFocus();
        return false;
    }

    // Listens again in case the listen at startup failed. A failure here does not stop the launch;
    // the program just gets no socket name.
    listen();
    QProcess process;
    process.setProgram(m_settings.program);
    process.setArguments(launchArguments(empNo, empName));
    process.setWorkingDirectory(QFileInfo(m_settings.program).absolutePath());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!serverName().isEmpty())
        env.insert(QStringLiteral("GOLF_LAUNCHER_SOCKET"), serverName());
    process.setProcessEnvironment(env);
    qint64 pid = 0;
    // startDetached lets the program outlive this local QProcess object, and fills pid with its
    // process id for the watch.
    if (!process.startDetached(&pid)) {
        ShowError(QStringLiteral("프로그램(%1)을 실행할 수 없습니다.").arg(m_settings.program));
        return false;
    }
    m_pid = pid;
    edtPassword->clear();
    // The window is hidden rather than closed, so the launcher keeps running and listening while
    // the program runs.
    hide();
    m_watch->start();
    Q_EMIT programStarted(pid);
    return true;
}

// Takes every pending connection; each socket deletes itself once it disconnects. Whole lines are
// read as they arrive. A line equal to CLOSING after trimming emits closingNoticeReceived and
// brings the window back, and any other line is dropped. read() is also called once right away,
// for data that arrived before the readyRead connection was made.
void Tfrm_0Main::readNotice()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto read = [this, socket] {
            while (socket->canReadLine()) {
                if (socket->readLine().trimmed() == "CLOSING") {
                    Q_EMIT closingNoticeReceived();
                    showAgain(QStringLiteral("골프 관리 프로그램이 종료를 알려 왔습니다."));
                }
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        read();
    }
}

// Clears the pid and stops the poll, so this runs once per launch. If a CLOSING notice has already
// shown the window, its message is left as it is.
void Tfrm_0Main::programGone()
{
    m_pid = 0;
    m_watch->stop();
    if (!isVisible())
        showAgain(QStringLiteral("골프 관리 프로그램이 종료되었습니다."));
}

// raise and activateWindow bring the window in front of others. Focus goes to the password,
// because the employee number is still filled in.
void Tfrm_0Main::showAgain(const QString &message)
{
    wlbMessage->setText(message);
    show();
    raise();
    activateWindow();
    edtPassword->setFocus();
}
