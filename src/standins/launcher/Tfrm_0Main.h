#pragma once
// Stand-in for the launcher (the main program Tavo): signs the staff member on and starts the
// clubhouse program Tavo_H with its four parameters, then waits for its closing notice.
//
// Settings: Tavo.ini beside the executable,
//   [DATABASE] TARGET = the database (a SQLite file, relative to the ini's folder, or
//                       pg://host[:port]/dbname)
//   [DATABASE] USER   = the database user handed to the program (default GOLF)
//   [PROGRAM]  PATH   = the program to start (default Tavo_H beside the launcher)
// Command line: --db <target> overrides TARGET, --emp <no> prefills the employee number.
//
// The closing notice arrives on a local socket; the launcher listens on
// TfrmZZMain::launcherServerName() (or that name plus its process id when another launcher of
// the same user already listens) and hands its name to the program in GOLF_LAUNCHER_SOCKET.

#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QLocalServer;
class QPushButton;
class QTimer;

struct LauncherSettings
{
    QString database;                          // launch parameter 1
    QString dbUser = QStringLiteral("GOLF");   // launch parameter 2
    QString program;                           // the program to start
    QString empNo;                             // prefilled employee number

    // Reads the settings file, then applies the command-line options (--db, --emp).
    static LauncherSettings read(const QString &iniPath, const QStringList &arguments);
};

class Tfrm_0Main : public QWidget
{
    Q_OBJECT
public:
    explicit Tfrm_0Main(const LauncherSettings &settings, QWidget *parent = nullptr);
    ~Tfrm_0Main() override;

    QLineEdit *const edtEmpNo;
    QLineEdit *const edtPassword;
    QPushButton *const bbtOk;
    QPushButton *const bbtClose;
    QLabel *const wlbDatabase;
    QLabel *const wlbMessage;

    const LauncherSettings &settings() const { return m_settings; }
    // Starts listening for the closing notice. False when no name could be taken.
    bool listen();
    QString serverName() const;

    // Checks the employee number and password against the database and starts the program.
    // True when the program was started.
    bool bbtOkClick();

    // The four launch parameters for a signed-on employee.
    QStringList launchArguments(const QString &empNo, const QString &empName) const;
    // Process id of the program last started (0 when none).
    qint64 programPid() const { return m_pid; }

Q_SIGNALS:
    void programStarted(qint64 pid);
    void closingNoticeReceived();

private:
    void readNotice();
    void programGone();
    void showAgain(const QString &message);

    LauncherSettings m_settings;
    QLocalServer *m_server = nullptr;
    QTimer *m_watch = nullptr;
    qint64 m_pid = 0;
};
