// One card approval through the gateway (module loaded from the program folder, journal,
// result file and daily log included) against a bare TCP exchange of the same request and
// reply bytes with the same terminal stand-in, on loopback with no terminal delay; and against
// that exchange plus one fdatasync, the least any approval that is kept on disk before its
// request goes out can cost.
// The stand-in comes from GOLF_BIN_DIR, else the program folder beside this benchmark.

#include "BenchRatio.h"
#include "cardgateway/CardGateway.h"
#include "core/Globals.h"
#include "cardgateway/TPOSCard.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Always ends in a slash, so program and module names can be appended directly.
QString binFolder()
{
    const QString env = qEnvironmentVariable("GOLF_BIN_DIR");
    if (!env.isEmpty())
        return env + QLatin1Char('/');
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/");
}

struct Terminal
{
    QTemporaryDir dir;
    QString folder;
    QProcess process;
    quint16 port = 0;
    bool ready = false;
    QString error;

    Terminal()
    {
        folder = dir.path() + QLatin1Char('/');
        const QString ini = folder + QStringLiteral("KSCAT.ini");
        {
            QSettings s(ini, QSettings::IniFormat);
            s.setValue(QStringLiteral("Terminal/DelayMs"), 0);
            s.setValue(QStringLiteral("Terminal/StateFile"), QString(folder + QStringLiteral("state")));
        }
        const QString module = folder + CardGateway::clientModule();
        if (!QFile::copy(binFolder() + CardGateway::clientModule(), module)) {
            error = QStringLiteral("client module not found in ") + binFolder();
            return;
        }
        process.setProgram(binFolder() + CardGateway::terminalProgram());
        process.setArguments({QStringLiteral("--port"), QStringLiteral("0"),
                              QStringLiteral("--config"), ini});
        process.start();
        QByteArray out;
        while (process.waitForReadyRead(10000)) {
            out += process.readAllStandardOutput();
            if (out.contains('\n'))
                break;
        }
        const QList<QByteArray> words = out.trimmed().split(' ');
        // Anything other than exactly those two words, including no output at all, leaves ready
        // false.
        if (words.size() != 2 || words[0] != "LISTENING") {
            error = QStringLiteral("terminal stand-in did not start");
            return;
        }
        port = quint16(words[1].toUInt());
        qputenv("GOLF_KSCAT_PORT", QByteArray::number(port));
        AppFolder = folder;
        CardTerminalId = QStringLiteral("BENCH01");
        QDir::setCurrent(folder);
        ready = true;
    }

    ~Terminal()
    {
        process.kill();
        process.waitForFinished(5000);
    }
};

Terminal &terminal()
{
    static Terminal t;
    return t;
}

// The request the gateway sends for the same approval.
QByteArray sampleRequest()
{
    // The request uses the same amount, VAT and terminal id as gatewayApproval, so the bare
    // exchanges send the gateway's request bytes.
    TPOSCard card(terminal().folder, 2, QStringLiteral("BENCH01"));
    card.RequestCard(true, QString(), false, 12000, CardVat(12000), 0, 0, {}, {});
    return card.BuildCatRequest();
}

// Opens one connection for each call and sends the request once. It then reads until the peer
// closes, an error happens or capacity is reached (recv of zero bytes ends the loop). It returns
// the bytes read, or -1 when connect fails.
int bareExchange(quint16 port, const QByteArray &request, char *reply, int capacity)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    int have = 0;
    for (;;) {
        const ssize_t n = recv(fd, reply + have, size_t(capacity - have), 0);
        if (n <= 0)
            break;
        have += int(n);
    }
    close(fd);
    return have;
}

void gatewayApproval(benchmark::State &state)
{
    Terminal &t = terminal();
    if (!t.ready) {
        state.SkipWithError(qPrintable(t.error));
        return;
    }
    // Every iteration is a full approval, and the first failure stops the benchmark with the
    // result code and message.
    for (auto _ : state) {
        TCatResult result;
        const bool ok = CardTransaction(true, QStringLiteral("20260303"), QStringLiteral("2001"),
                                        QStringLiteral("01"), 1, 1, QString(), false, 12000,
                                        CardVat(12000), 0, 0, {}, {}, QStringLiteral("BENCH01"),
                                        t.folder, TPOSCard::KsnetVan, result);
        if (!ok) {
            state.SkipWithError(qPrintable(result.ResultCode + QLatin1Char(' ') + result.ResultMsg));
            return;
        }
        benchmark::DoNotOptimize(result);
    }
}

void bareTcpExchange(benchmark::State &state)
{
    Terminal &t = terminal();
    if (!t.ready) {
        state.SkipWithError(qPrintable(t.error));
        return;
    }
    const QByteArray request = sampleRequest();
    char reply[1025];
    for (auto _ : state) {
        const int n = bareExchange(t.port, request, reply, sizeof reply - 1);
        // A reply shorter than 368 bytes, which includes -1 from a failed connect, skips the
        // benchmark.
        if (n < 368) {
            state.SkipWithError("no approval from the terminal stand-in");
            return;
        }
        benchmark::DoNotOptimize(reply);
    }
}

// The bare exchange with one line appended to a file and flushed to the disk first.
void bareTcpExchangeWithSync(benchmark::State &state)
{
    Terminal &t = terminal();
    if (!t.ready) {
        state.SkipWithError(qPrintable(t.error));
        return;
    }
    const QByteArray request = sampleRequest();
    const QByteArray path = QFile::encodeName(t.folder + QStringLiteral("bare-sync.log"));
    const QByteArray line(160, 'x');
    char reply[1025];
    for (auto _ : state) {
        // Each iteration opens the file, appends 160 bytes, runs fdatasync and closes it before
        // the request goes out, so the disk wait comes before the exchange.
        const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        const bool written = fd >= 0 && ::write(fd, line.constData(), size_t(line.size())) > 0
                             && ::fdatasync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        const int n = bareExchange(t.port, request, reply, sizeof reply - 1);
        if (!written || n < 368) {
            state.SkipWithError("no approval from the terminal stand-in, or no sync");
            return;
        }
        benchmark::DoNotOptimize(reply);
    }
}

} // namespace

BENCHMARK(gatewayApproval)->Unit(benchmark::kMicrosecond);
BENCHMARK(bareTcpExchange)->Unit(benchmark::kMicrosecond);
BENCHMARK(bareTcpExchangeWithSync)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // gatewayApproval is measured against both baselines: within 5x of the bare exchange, and
    // within 2x of the exchange with its sync.
    const int rc = benchratio::run(argc, argv,
                                   {{"gatewayApproval", "bareTcpExchange", 5.0},
                                    {"gatewayApproval", "bareTcpExchangeWithSync", 2.0}});
    return rc;
}
