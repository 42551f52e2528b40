/*
 * Guards against a second running copy and prepares the card and sign-pad environment at start-up.
 * SingleInstance holds a lock file; a later start that fails to take it signals the holder over a
 * local socket named the same, and the holder emits activationRequested. The Startup functions run
 * in prepareWorkstation's order: the card terminal row must be present before anything else is
 * done, and the card gateway starter, if one was installed, runs last. Their results go into
 * globals.
 */
#include "shell/Startup.h"

#include "core/Globals.h"
#include "shell/MessageBoxes.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSettings>
#include <QStandardPaths>

SingleInstance::SingleInstance(const QString &name, QObject *parent) : QObject(parent), m_name(name)
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

bool SingleInstance::acquire()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    // The lock file lives in the user's temporary folder under the instance name; tryLock waits up
    // to 100 ms.
    m_lock = std::make_unique<QLockFile>(dir + QLatin1Char('/') + m_name + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(100)) {
        QLocalSocket socket;
        socket.connectToServer(m_name);
        // The running instance is signalled only if it answers within a second; false is returned
        // either way.
        if (socket.waitForConnected(1000)) {
            socket.write("activate\n");
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
        }
        return false;
    }
    // A server name left behind by an earlier process is removed before listening.
    // UserAccessOption limits connections to the same user.
    QLocalServer::removeServer(m_name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->listen(m_name);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        // The message itself is never read: each connection emits one activation request, and its
        // socket deletes itself on disconnect.
        while (QLocalSocket *s = m_server->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            Q_EMIT activationRequested();
        }
    });
    return true;
}

namespace Startup {

namespace {
std::function<void(const QString &)> g_cardStarter;
}

bool checkCardTerminal(db::Database &db)
{
    // The globals are cleared first, so a failed or empty read leaves them empty and the check
    // below fails.
    CardTerminalId.clear();
    ReceiptRemark.clear();
    try {
        db::Query q(db);
        q.setSql(QStringLiteral("SELECT CARD_TID, RECEIPT_REMARK1 FROM JA010DT "
                                "WHERE UPJANG_CODE = :UPJANG_CODE AND POS_NO = :POS_NO"));
        q.bind(QStringLiteral("UPJANG_CODE"), QStringLiteral("2001"));
        q.bind(QStringLiteral("POS_NO"), QStringLiteral("01"));
        q.open();
        if (q.next()) {
            CardTerminalId = q.value(0);
            ReceiptRemark = q.value(1);
        }
    } catch (const db::DbError &) {
        // An unreadable row counts as no row.
    }
    // An id made only of whitespace counts as missing.
    if (CardTerminalId.trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("신용카드 정보가 설정되지 않았습니다. 전산실에 문의하십시요"));
        return false;
    }
    return true;
}

int readSignPadPort(const QString &iniPath)
{
    {
        QSettings ini(iniPath, QSettings::IniFormat);
        if (ini.contains(QStringLiteral("PAD/SIGNPADPORT"))
            && ini.value(QStringLiteral("PAD/SIGNPADPORT")).toString().isEmpty()) {
            // Removing the file drops every other key in it as well. The file is then recreated
            // below with SIGNPADPORT=0, so an empty value ends up as port 0.
            QFile::remove(iniPath);
        }
    }
    if (!QFile::exists(iniPath)) {
        QSettings ini(iniPath, QSettings::IniFormat);
        ini.setValue(QStringLiteral("PAD/SIGNPADPORT"), QStringLiteral("0"));
        ini.sync();
    }
    QSettings ini(iniPath, QSettings::IniFormat);
    bool ok = false;
    const int port = ini.value(QStringLiteral("PAD/SIGNPADPORT"), QStringLiteral("0"))
                         .toString().trimmed().toInt(&ok);
    // Text such as "COM3" fails toInt and gives 0.
    return ok ? port : 0;
}

QString kiccFolder()
{
    return appFile(QStringLiteral("Kicc/KiccDSC"));
}

bool registerSignatureControl(const QString &appFolder)
{
    // appFolder is joined without a separator, so it must end with one.
    const QString control = appFolder + QStringLiteral("KiccDSC.ocx");
    const QString record = kiccFolder() + QStringLiteral("/registered");
    // The record is written once; while it exists, later starts return false without touching it.
    if (QFile::exists(record) || !QFile::exists(control))
        return false;
    QFile f(record);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(control.toUtf8() + '\n');
    return true;
}

void setCardTerminalStarter(std::function<void(const QString &)> starter)
{
    g_cardStarter = std::move(starter);
}

bool prepareWorkstation(db::Database &db)
{
    if (!checkCardTerminal(db))
        return false;
    // The folder must exist before the registration record can be written into it. The
    // registration result is not used.
    QDir().mkpath(kiccFolder());
    registerSignatureControl(AppFolder);
    SignPadPort = readSignPadPort(appFile(QStringLiteral("Tavo_H.ini")));
    if (g_cardStarter)
        g_cardStarter(AppFolder);
    return true;
}

} // namespace Startup
