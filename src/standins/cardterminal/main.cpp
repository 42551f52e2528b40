// Stand-in for the card-terminal program. Serves approval requests on 127.0.0.1 (port 27016
// unless told otherwise), one request and one reply per connection.
//
//   KSCAT [--port N] [--config FILE] [--fault NAME]
//
// The port may also come from GOLF_KSCAT_PORT, the settings file from GOLF_KSCAT_CONFIG, the
// fault from GOLF_KSCAT_FAULT; by default the settings file is KSCAT.ini beside the
// executable. With port 0 a free port is taken. Once listening, the terminal prints
// "LISTENING <port>" on its standard output. The faults (see faultHelp) let a person or a test
// provoke what a real terminal does on a bad day; a Fault key in the settings file overrides
// the option for the requests that follow.

#include "standins/cardterminal/CatTerminal.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>

namespace {

// A request's declared length plus its 4-digit header may not exceed 4096 bytes; a larger claim is
// refused at once instead of buffered.
constexpr int kMaxRequest = 4096;
// Started once per connection and never restarted, so the whole exchange, DelayMs and any hang
// included, must end within 30 seconds or the socket is aborted.
constexpr int kIdleMs = 30000;

QString g_configPath;
// Fixed at startup from option or environment; it is only the fallback passed to each
// Settings::load.
cat::Fault g_fault = cat::Fault::None;

const char *const faultHelp =
    "Card-terminal stand-in: serves approval requests on 127.0.0.1.\n"
    "\n"
    "Faults (--fault NAME, GOLF_KSCAT_FAULT=NAME, or Fault=NAME in [Terminal] of the settings\n"
    "file, which is read again before every request and wins over the other two):\n"
    "  none             answer normally (default)\n"
    "  close-mid-reply  approve, send only the first FaultBytes bytes of the reply (default\n"
    "                   200), then close the connection\n"
    "  hang             approve, then never answer (the connection stays open)\n"
    "  garbage          approve, then answer bytes that follow no message frame\n"
    "  refuse           the network refuses every request (RefuseCode, RefuseMessage1/2)\n"
    "Other settings: DelayMs, NoReader, RefuseAmounts, CancelAmounts, ApprovalDateTime,\n"
    "StateFile, LastRequestFile, SignAbove, SignFolder, CardNo.";
// One book for all connections; g_bookPath is the file it was last loaded from, empty until the
// first request.
cat::ApprovalBook g_book;
QString g_bookPath;

// Truncated on each request that reaches handle, so it holds the raw bytes of the most recent
// complete one.
void saveLastRequest(const cat::Settings &settings, const QByteArray &request)
{
    if (settings.lastRequestFile.isEmpty())
        return;
    QFile file(settings.lastRequestFile);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(request);
}

// The bitmap goes to the client process's working directory when found, else SignFolder, else the
// terminal's own working directory; an existing sign.bmp is replaced.
void writeSignature(QTcpSocket *socket, quint16 serverPort, const cat::Settings &settings)
{
    QString folder = cat::clientFolder(socket->peerPort(), serverPort);
    if (folder.isEmpty())
        folder = settings.signFolder.isEmpty() ? QDir::currentPath() : settings.signFolder;
    QFile file(QDir(folder).filePath(QStringLiteral("sign.bmp")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(cat::signatureBitmap());
}

// A socket no longer connected gets no bytes but is still asked to close.
void send(QTcpSocket *socket, const QByteArray &reply)
{
    if (socket->state() == QAbstractSocket::ConnectedState) {
        socket->write(reply);
        socket->flush();
    }
    socket->disconnectFromHost();
}

void handle(QTcpSocket *socket, quint16 serverPort, const QByteArray &request)
{
    // Read per request, so edits to the settings file take effect on the next request.
    const cat::Settings settings = cat::Settings::load(g_configPath, g_fault);
    saveLastRequest(settings, request);
    // The socket deletes itself once disconnected, and with DelayMs the finish may run after the
    // idle timer aborted it; the guard turns such a socket into null.
    QPointer<QTcpSocket> guard(socket);
    auto finish = [guard, request, settings, serverPort]() {
        // Reloads the book only when StateFile changed, which includes the first request.
        if (g_bookPath != settings.stateFile) {
            g_bookPath = settings.stateFile;
            g_book.load(g_bookPath);
        }
        // The answer is computed and booked before the socket is checked, so an approval is
        // recorded even when the client has left during the delay.
        const cat::Answer a = cat::answer(request, settings, g_book);
        if (!guard)
            return;
        if (a.closeWithoutReply) {
            guard->disconnectFromHost();
            return;
        }
        if (a.hang)
            return; // the idle timer ends the connection if the client never does
        if (a.signatureNeeded)
            writeSignature(guard, serverPort, settings);
        send(guard, a.reply);
    };
    if (settings.delayMs > 0)
        QTimer::singleShot(settings.delayMs, finish);
    else
        finish();
}

void serve(QTcpSocket *socket, quint16 serverPort)
{
    auto buffer = std::make_shared<QByteArray>();
    auto done = std::make_shared<bool>(false);
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    auto idle = new QTimer(socket);
    idle->setSingleShot(true);
    QObject::connect(idle, &QTimer::timeout, socket, [socket]() { socket->abort(); });
    idle->start(kIdleMs);
    // Bytes gather until the declared length is in; done makes each connection serve one request,
    // so later bytes are ignored.
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [=]() {
        buffer->append(socket->readAll());
        if (*done || buffer->size() < 4)
            return;
        bool ok = false;
        const int length = buffer->left(4).toInt(&ok);
        bool digits = ok;
        // All four header bytes must be digits; "0452" then waits for 456 bytes, while any other
        // accepted length still reaches answer, where checkRequest refuses it as LENGTH.
        for (int i = 0; i < 4; ++i)
            digits = digits && buffer->at(i) >= '0' && buffer->at(i) <= '9';
        if (!digits || length <= 0 || length + 4 > kMaxRequest) {
            *done = true;
            send(socket, cat::malformedReply(QStringLiteral("LENGTH")));
            return;
        }
        if (buffer->size() < length + 4)
            return;
        *done = true;
        handle(socket, serverPort, buffer->left(length + 4));
    });
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("KSCAT"));

    QCommandLineParser parser;
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("TCP port"),
                                  QStringLiteral("port"));
    QCommandLineOption configOption(QStringLiteral("config"), QStringLiteral("settings file"),
                                    QStringLiteral("file"));
    QCommandLineOption faultOption(QStringLiteral("fault"),
                                   QStringLiteral("fault to show: none, close-mid-reply, hang, "
                                                  "garbage or refuse (see above)"),
                                   QStringLiteral("name"));
    parser.setApplicationDescription(QString::fromUtf8(faultHelp));
    parser.addOption(portOption);
    parser.addOption(configOption);
    parser.addOption(faultOption);
    parser.addHelpOption();
    parser.process(app);

    // The option wins over the environment; an unknown name ends the program with exit code 2.
    QString faultName = qEnvironmentVariable("GOLF_KSCAT_FAULT");
    if (parser.isSet(faultOption))
        faultName = parser.value(faultOption);
    bool known = true;
    g_fault = cat::faultFromName(faultName, &known);
    if (!known) {
        std::fprintf(stderr,
                     "KSCAT: unknown fault \"%s\" (none, close-mid-reply, hang, "
                     "garbage, refuse)\n",
                     qPrintable(faultName));
        return 2;
    }

    int port = 27016;
    // The option wins over GOLF_KSCAT_PORT, which wins over 27016; a non-numeric value becomes 0,
    // which lets the system pick a free port.
    if (const QByteArray env = qgetenv("GOLF_KSCAT_PORT"); !env.isEmpty())
        port = env.toInt();
    if (parser.isSet(portOption))
        port = parser.value(portOption).toInt();

    // The option wins over GOLF_KSCAT_CONFIG, which wins over KSCAT.ini beside the executable.
    g_configPath = QCoreApplication::applicationDirPath() + QStringLiteral("/KSCAT.ini");
    if (const QByteArray env = qgetenv("GOLF_KSCAT_CONFIG"); !env.isEmpty())
        g_configPath = QString::fromLocal8Bit(env);
    if (parser.isSet(configOption))
        g_configPath = parser.value(configOption);

    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, quint16(port))) {
        std::fprintf(stderr, "KSCAT: cannot listen on 127.0.0.1:%d: %s\n", port,
                     qPrintable(server.errorString()));
        return 1;
    }
    const quint16 serverPort = server.serverPort();
    // Drains every pending connection on each signal, since several may arrive together.
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, serverPort]() {
        while (QTcpSocket *socket = server.nextPendingConnection())
            serve(socket, serverPort);
    });
    std::printf("LISTENING %u\n", unsigned(serverPort));
    // Flushed at once so a parent reading through a pipe learns the port, which it needs when port
    // 0 was asked for.
    std::fflush(stdout);
    return app.exec();
}
