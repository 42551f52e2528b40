#pragma once
// Test helpers around the card-terminal stand-in: a terminal process on a free port of
// 127.0.0.1 with its own settings file, and a program folder holding the client module.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QTcpServer>

#ifndef KSCAT_PATH
#error "KSCAT_PATH must name the terminal stand-in"
#endif
#ifndef KSNETCOMM_PATH
#error "KSNETCOMM_PATH must name the client module"
#endif

namespace standin {

inline QString terminalPath()
{
    return QStringLiteral(KSCAT_PATH);
}

inline QString modulePath()
{
    return QStringLiteral(KSNETCOMM_PATH);
}

// A port nobody listens on right now.
inline quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Writes [Terminal] settings of the stand-in.
inline void writeSettings(const QString &iniPath, const QList<QPair<QString, QVariant>> &values)
{
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.remove(QStringLiteral("Terminal"));
    ini.beginGroup(QStringLiteral("Terminal"));
    for (const auto &v : values)
        ini.setValue(v.first, v.second);
    ini.endGroup();
    ini.sync();
}

// The terminal stand-in as a child process. Its port goes to GOLF_KSCAT_PORT so the client
// module in this process talks to it.
class Terminal
{
public:
    explicit Terminal(const QString &iniPath) : m_iniPath(iniPath) {}
    ~Terminal() { stop(); }

    bool start(const QString &program = terminalPath())
    {
        m_process.setProgram(program);
        m_process.setArguments({QStringLiteral("--port"), QStringLiteral("0"),
                                QStringLiteral("--config"), m_iniPath});
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(10000))
            return false;
        QByteArray out;
        while (!out.contains('\n')) {
            if (!m_process.waitForReadyRead(10000))
                return false;
            out += m_process.readAllStandardOutput();
        }
        const QList<QByteArray> words = out.trimmed().split(' ');
        if (words.size() != 2 || words[0] != "LISTENING")
            return false;
        m_port = quint16(words[1].toUInt());
        qputenv("GOLF_KSCAT_PORT", QByteArray::number(m_port));
        return m_port != 0;
    }

    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    bool running() const { return m_process.state() == QProcess::Running; }
    quint16 port() const { return m_port; }
    QString iniPath() const { return m_iniPath; }

private:
    QString m_iniPath;
    QProcess m_process;
    quint16 m_port = 0;
};

// Copies a file, replacing any file of that name.
inline bool copyFile(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

} // namespace standin
