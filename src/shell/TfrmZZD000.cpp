/*
 * Sets up the program's data module: a constructor fills process-wide values, points the one
 * connection at its target, opens it and, on the launch path, checks the schema version, leaving
 * ok() to report whether start-up may go on. A file-scope pointer holds the latest module, so the
 * free functions dataModule(), dbsDB() and OpenConnection() reach it without being handed one. The
 * message helpers build the texts of the error boxes; connectionErrorMessage tells a full server
 * apart from other connection failures.
 */
#include "shell/TfrmZZD000.h"

#include "core/Globals.h"
#include "shell/MessageBoxes.h"
#include "core/Scramble.h"
#include "server/Schema.h"
#include "core/Utils.h"

#include <QCoreApplication>
#include <QSettings>

namespace {
// Set by each constructor; a destructor clears it only while it still points at that object, so
// destroying an older module does not lose a newer one.
TfrmZZD000 *g_instance = nullptr;

// Ends the folder with a slash so file names can be appended directly, e.g. "/opt/app" becomes
// "/opt/app/".
void fillAppFolder()
{
    QString folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    AppFolder = folder;
}
} // namespace

// Parameters in order: connection target, database user, employee number, employee name. EmpNo and
// EmpName are read with value() before the count check, so a short list yields empty texts; with
// any count other than four an error box shows and m_ok stays false.
TfrmZZD000::TfrmZZD000(const QStringList &params, QObject *parent)
    : QObject(parent), qryQuery(dbsDB), qryQuery2(dbsDB), prcProc(dbsDB), qryTemp(dbsDB)
{
    // Must be set before OpenConnection, which finds this module through dataModule().
    g_instance = this;
    setObjectName(QStringLiteral("frmZZD000"));
    if (AppFolder.isEmpty())
        fillAppFolder();
    LocalIp = GetLocalIp();
    EmpNo = params.value(2);
    EmpName = params.value(3);
    if (params.size() != 4) {
        ShowError(QStringLiteral("이 프로그램은 단독으로 실행되지 않습니다.\r"
                                 "메인 프로그램(Tavo.exe)으로 실행하십시오."));
        return;
    }
    DbUserName = params.at(1);
    dbsDB.setTarget(db::ConnectTarget::parse(params.at(0), params.at(1), ReadDbPassword(params.at(1))));
    // schemaMatches runs only when the connection opened, by short-circuit.
    m_ok = OpenConnection() && schemaMatches();
}

bool TfrmZZD000::schemaMatches()
{
    // Workstations of different versions must never run different business rules against one
    // database: an older database waits for its upgrade, a newer one for this program's.
    QString message;
    try {
        message = server::schemaVersionMessage(dbsDB);
    } catch (const db::DbError &e) {
        // A database error while reading the version gives the same text as a failed connection,
        // so the check fails and the connection closes.
        message = connectionErrorMessage(e.text());
    }
    if (message.isEmpty())
        return true;
    ShowError(message);
    dbsDB.close();
    return false;
}

// Leaves LocalIp, EmpNo and EmpName alone and skips the schema check; ok() reflects only whether
// the connection opened.
TfrmZZD000::TfrmZZD000(const db::ConnectTarget &dbTarget, QObject *parent)
    : QObject(parent), qryQuery(dbsDB), qryQuery2(dbsDB), prcProc(dbsDB), qryTemp(dbsDB)
{
    g_instance = this;
    setObjectName(QStringLiteral("frmZZD000"));
    if (AppFolder.isEmpty())
        fillAppFolder();
    dbsDB.setTarget(dbTarget);
    m_ok = OpenConnection();
}

TfrmZZD000::~TfrmZZD000()
{
    // The shared queries are closed before the connection they run on.
    qryQuery.close();
    qryQuery2.close();
    qryTemp.close();
    dbsDB.close();
    if (g_instance == this)
        g_instance = nullptr;
}

TfrmZZD000 *TfrmZZD000::instance()
{
    return g_instance;
}

TfrmZZD000 *dataModule()
{
    return g_instance;
}

db::Database &dbsDB()
{
    Q_ASSERT(g_instance);
    return g_instance->dbsDB;
}

QString ReadDbPassword(const QString &userName)
{
    const QString ini = appFile(QStringLiteral("TKUpdate.ini"));
    QSettings settings(ini, QSettings::IniFormat);
    // Trimmed, so a value of only spaces counts as empty and the user name becomes the password.
    const QString stored = settings.value(QStringLiteral("PROGRAM/PASS")).toString().trimmed();
    if (stored.isEmpty())
        return userName;
    return DescramblePass(stored, ScrambleParams::fromIni(ini));
}

QString connectionErrorMessage(const QString &serverText)
{
    // PostgreSQL refuses with SQLSTATE 53300 ("sorry, too many clients already") or with the
    // reserved-slots text when the server is full.
    const QString t = serverText.toLower();
    // Compared in lower case, so "Too Many Clients" matches too; the other phrases catch other
    // wordings of a full server.
    if (t.contains(QLatin1String("too many clients")) || t.contains(QLatin1String("53300"))
        || t.contains(QLatin1String("too many connections"))
        || t.contains(QLatin1String("remaining connection slots"))) {
        return QStringLiteral("현재 너무 많은 사용자가 사용 중이므로 연결할 수 없습니다.\r"
                              "잠시 후 다시 시도하십시오.");
    }
    return QStringLiteral("데이터베이스와 연결할 수 없습니다.\r\r에러내용:\r") + serverText;
}

bool OpenConnection()
{
    TfrmZZD000 *dm = dataModule();
    if (!dm)
        return false;
    // An already open connection returns true without resetting the call context.
    if (dm->dbsDB.isOpen())
        return true;
    QString error;
    if (!dm->dbsDB.open(&error)) {
        ShowError(connectionErrorMessage(error));
        return false;
    }
    // The call context is set only after a successful open, from the current EmpNo and LocalIp;
    // its third member stays empty.
    dm->dbsDB.setCallContext({EmpNo, LocalIp, {}});
    return true;
}

QString saveErrorMessage(const QString &serverText)
{
    return QStringLiteral("자료를 저장하지 못했습니다.\r\r에러내용:\r") + serverText;
}

QString procErrorMessage(const QString &serverText)
{
    return QStringLiteral("오류가 발생되었습니다.\r\r") + serverText;
}
