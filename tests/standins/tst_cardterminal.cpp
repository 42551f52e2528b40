// The terminal stand-in checks every request against the message layout and answers by the
// rules of its settings file; the client module reaches it, gives up on time and reports
// what went wrong.

#include "core/Cp949.h"
#include "ExampleRequest.h"
#include "StandInFixture.h"

#include <QLibrary>
#include <QTcpSocket>
#include <QtTest>

namespace {

using KscatApproval = int (*)(char *, const char *, int, const char *, int, int);

// One exchange over a plain socket: the reply the terminal sends before closing.
QByteArray exchange(quint16 port, const QByteArray &request)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // A failed connection returns the text "no connection", which then fails every size and field
    // check.
    if (!socket.waitForConnected(5000))
        return "no connection";
    socket.write(request);
    socket.waitForBytesWritten(5000);
    QByteArray reply;
    // Reads until the terminal closes the connection or ten seconds pass with nothing new. The
    // readAll after the loop picks up bytes that arrived together with the close.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(10000))
        reply += socket.readAll();
    reply += socket.readAll();
    return reply;
}

// Overwrites value.size() bytes starting at the 1-based position pos, so with(good, 10, "0420")
// replaces bytes 10 to 13. The message is taken by value, so each call returns an edited copy and
// the argument is left as it was.
QByteArray with(QByteArray m, int pos, const QByteArray &value)
{
    m.replace(pos - 1, value.size(), value);
    return m;
}

} // namespace

class TestCardTerminal : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_ini;
    std::unique_ptr<standin::Terminal> m_terminal;
    QLibrary m_module;
    // Resolved from m_module in initTestCase. It takes the reply buffer, an address, a port, the
    // request and its length, and a last int that every call here passes as 0. It returns the
    // reply's length or a negative code.
    KscatApproval m_approval = nullptr;

    // Writes the base settings plus any extra keys. The tests rewrite this file while the terminal
    // runs and expect the next request to follow it, and init calls it with no extras before every
    // test.
    void settings(const QList<QPair<QString, QVariant>> &extra = {})
    {
        QList<QPair<QString, QVariant>> values{
            {QStringLiteral("ApprovalDateTime"), QStringLiteral("20260303140510")},
            {QStringLiteral("StateFile"), m_dir.filePath(QStringLiteral("state"))},
        };
        standin::writeSettings(m_ini, values + extra);
    }

    // Goes through the loaded module rather than a raw socket. Port 27016 is passed, but the tests
    // rely on GOLF_KSCAT_PORT, set in init, to steer the module to the running terminal;
    // moduleCannotReachTerminal changes only that variable and gets -2.
    int call(const QByteArray &request, QByteArray *reply)
    {
        // The 1025 zero bytes leave room for a 400-byte reply and a terminator. The reply is cut
        // at the first NUL, so a call that writes nothing yields an empty reply.
        QByteArray buffer(1025, '\0');
        const int result = m_approval(buffer.data(), "127.0.0.1", 27016, request.constData(),
                                      int(request.size()), 0);
        *reply = buffer.left(buffer.indexOf('\0'));
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_ini = m_dir.filePath(QStringLiteral("KSCAT.ini"));
        settings();
        // The settings file must exist before the terminal is built from it.
        m_terminal = std::make_unique<standin::Terminal>(m_ini);
        QVERIFY(m_terminal->start());
        m_module.setFileName(standin::modulePath());
        QVERIFY2(m_module.load(), qPrintable(m_module.errorString()));
        m_approval = reinterpret_cast<KscatApproval>(m_module.resolve("KSCATApproval"));
        QVERIFY(m_approval);
    }

    void init()
    {
        settings();
        // Each test starts aimed at the shared terminal, with no override of the module's reply or
        // connect time limits, since some tests shorten those limits or redirect the port.
        qputenv("GOLF_KSCAT_PORT", QByteArray::number(m_terminal->port()));
        qunsetenv("GOLF_KSNETCOMM_TIMEOUT_MS");
        qunsetenv("GOLF_KSNETCOMM_CONNECT_MS");
    }

    void cleanup()
    {
        // Whatever came before, the terminal is still serving.
        QVERIFY(m_terminal->running());
    }

    void cleanupTestCase()
    {
        m_module.unload();
        m_terminal.reset();
    }

    void malformedRequestsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("fault");
        const QByteArray good = exampleRequest();
        // Each row changes one field of the good request with with(). Positions are 1-based, so
        // position 1 is the first digit of the four-digit length prefix.
        QTest::newRow("length prefix not digits") << with(good, 1, "04X2") << QByteArray("LENGTH");
        QTest::newRow("prefix disagrees with size") << QByteArray("0010") + good.mid(4, 10)
                                                    << QByteArray("LENGTH");
        QTest::newRow("missing STX") << with(good, 5, " ") << QByteArray("STX");
        QTest::newRow("missing ETX") << with(good, 455, " ") << QByteArray("ETX");
        QTest::newRow("missing CR") << with(good, 456, "\n") << QByteArray("CR");
        QTest::newRow("unknown kind") << with(good, 6, "XX") << QByteArray("KIND");
        QTest::newRow("unknown message type") << with(good, 10, "0100") << QByteArray("TYPE");
        QTest::newRow("no terminal identifier") << with(good, 15, "          ")
                                                << QByteArray("TID");
        QTest::newRow("field separator moved") << with(good, 192, " ") << QByteArray("FS");
        QTest::newRow("amount not digits") << with(good, 195, "00000001200A")
                                           << QByteArray("AMOUNT");
        QTest::newRow("amount zero") << with(good, 195, "000000000000") << QByteArray("AMOUNT");
        QTest::newRow("cancellation without original")
            << with(good, 10, "0420") << QByteArray("ORIGINAL");
        QTest::newRow("signature flag missing") << with(good, 454, " ") << QByteArray("SIGN");
        QTest::newRow("cash receipt with card usage")
            << with(with(good, 6, "HK"), 193, "05") << QByteArray("MONTHS");
    }
    void malformedRequestsAreRefused()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, fault);
        const QByteArray reply = exchange(m_terminal->port(), request);
        // A refusal is still a full 400-byte reply: X at 41, code 9001 at 42, a CP949 text at 63,
        // and at 79 the fault's name, space-padded to 16 bytes.
        QCOMPARE(reply.size(), 400);
        QCOMPARE(at(reply, 41, 1), QByteArray("X"));
        QCOMPARE(at(reply, 42, 4), QByteArray("9001"));
        QCOMPARE(fromCp949(at(reply, 63, 16)).trimmed(), QStringLiteral("전문 오류"));
        QCOMPARE(at(reply, 79, 16).trimmed(), fault);
    }

    void wellFormedRequestIsApproved()
    {
        const QByteArray reply = exchange(m_terminal->port(), exampleRequest());
        QCOMPARE(reply.size(), 400);
        // The prefix counts the bytes after itself: 4 + 396 = 400, with STX at 5 and with ETX and
        // CR at 399 and 400.
        QCOMPARE(at(reply, 1, 4), QByteArray("0396"));
        QCOMPARE(at(reply, 5, 1), QByteArray("\x02"));
        QCOMPARE(at(reply, 10, 4), QByteArray("0210"));
        QCOMPARE(at(reply, 15, 10), QByteArray("ABC       "));
        QCOMPARE(at(reply, 41, 5), QByteArray("O0000"));
        QCOMPARE(at(reply, 50, 12), QByteArray("260303140510"));
        // Card names at 144 and 162 are CP949 text, each preceded by a two-digit code at 142 and
        // 160.
        QCOMPARE(fromCp949(at(reply, 144, 16)).trimmed(), QStringLiteral("KB국민카드"));
        QCOMPARE(fromCp949(at(reply, 162, 16)).trimmed(), QStringLiteral("신한카드"));
        QCOMPARE(at(reply, 142, 2), QByteArray("01"));
        QCOMPARE(at(reply, 160, 2), QByteArray("04"));
        QCOMPARE(at(reply, 399, 2), QByteArray("\x03\x0D"));
    }

    void moduleExchange_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("at41");
        // An empty key keeps the base settings, so the example request is approved.
        QTest::newRow("approved") << QString() << QVariant() << 400 << QByteArray("O");
        // The example request's amount, 12000 as the cancellation rows spell it, is in this list,
        // so the request is refused.
        QTest::newRow("refused") << "RefuseAmounts" << QVariant(QStringLiteral("100,12000"))
                                 << 400 << QByteArray("X");
        // A 40-byte reply has no byte 41, so at41 is expected to be empty.
        QTest::newRow("cancelled at the pad") << "CancelAmounts" << QVariant(QStringLiteral("12000"))
                                              << 40 << QByteArray();
        QTest::newRow("card reader missing") << "NoReader" << QVariant(true) << -5 << QByteArray();
    }
    void moduleExchange()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(int, result);
        QFETCH(QByteArray, at41);
        if (!key.isEmpty())
            settings({{key, value}});
        QByteArray reply;
        QCOMPARE(call(exampleRequest(), &reply), result);
        // On success the result is the reply's length. On failure it is negative and nothing is
        // written; for -5, qMax gives a length of 0.
        QCOMPARE(int(reply.size()), qMax(result, 0));
        QCOMPARE(at(reply, 41, 1), at41);
    }

    void moduleGivesUpOnAHungTerminal()
    {
        // The terminal waits 5000 ms before answering, but the module waits only 200 ms, so the
        // call ends with -4 and an empty reply.
        settings({{QStringLiteral("DelayMs"), 5000}});
        qputenv("GOLF_KSNETCOMM_TIMEOUT_MS", "200");
        QByteArray reply;
        QCOMPARE(call(exampleRequest(), &reply), -4);
        QVERIFY(reply.isEmpty());
    }

    void moduleTimeOutFromItsSettingsFile()
    {
        // ksnetcomm.ini beside a copy of the module.
        QTemporaryDir folder;
        // The copy at its own path is loaded as a separate library and reads the ksnetcomm.ini
        // beside it. init has unset GOLF_KSNETCOMM_TIMEOUT_MS, so only the file sets the limit.
        const QString copy = folder.filePath(QStringLiteral("libksnetcomm.so"));
        QVERIFY(standin::copyFile(standin::modulePath(), copy));
        QSettings ini(folder.filePath(QStringLiteral("ksnetcomm.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("KSNETCOMM/TimeoutSeconds"), 0);
        ini.sync();
        QLibrary module(copy);
        QVERIFY(module.load());
        auto approval = reinterpret_cast<KscatApproval>(module.resolve("KSCATApproval"));
        QVERIFY(approval);
        settings({{QStringLiteral("DelayMs"), 3000}});
        QByteArray buffer(1025, '\0');
        const QByteArray request = exampleRequest();
        // The test expects -4 here, so a TimeoutSeconds of 0 must not let the call wait out the
        // 3000 ms delay.
        QCOMPARE(approval(buffer.data(), "127.0.0.1", 27016, request.constData(),
                          int(request.size()), 0),
                 -4);
        module.unload();
    }

    void moduleCannotReachTerminal()
    {
        // freePort gives a port with nothing listening, and the 100 ms connect limit keeps the
        // failure quick.
        qputenv("GOLF_KSCAT_PORT", QByteArray::number(standin::freePort()));
        qputenv("GOLF_KSNETCOMM_CONNECT_MS", "100");
        QByteArray reply;
        QCOMPARE(call(exampleRequest(), &reply), -2);
    }

    void moduleRefusesBadArguments()
    {
        QByteArray buffer(1025, '\0');
        const QByteArray request = exampleRequest();
        // An address that cannot be parsed and a request length of zero each give -1.
        QCOMPARE(m_approval(buffer.data(), "not an address", 27016, request.constData(),
                            int(request.size()), 0),
                 -1);
        QCOMPARE(m_approval(buffer.data(), "127.0.0.1", 27016, request.constData(), 0, 0), -1);
    }

    void cancellationMustNameARealApproval()
    {
        QByteArray reply;
        QCOMPARE(call(exampleRequest(), &reply), 400);
        // The approval number takes 12 bytes at 95. The rows trim it, and the cancel lambda pads
        // it back to 12 bytes when quoting it.
        const QByteArray number = at(reply, 95, 12);
        auto cancel = [](const QByteArray &no, const QByteArray &date, const QByteArray &amount) {
            QByteArray m = with(exampleRequest(), 10, "0420");
            m = with(m, 195, amount);
            // A cancellation is type 0420 with the amount at 195 and, at 273, the original number
            // left-justified to 12 bytes followed by its six-digit date.
            return with(m, 273, no.leftJustified(12, ' ') + date);
        };
        struct Row { QByteArray no, date, amount, code; };
        const QList<Row> rows{
            {"99999999", "260303", "000000012000", "7001"},   // unknown number
            {number.trimmed(), "260302", "000000012000", "7001"},   // wrong date
            {number.trimmed(), "260303", "000000011000", "7002"},   // other amount
            {number.trimmed(), "260303", "000000012000", "0000"},   // the real one
            {number.trimmed(), "260303", "000000012000", "7003"},   // twice
        };
        // The rows run in order against the same terminal: the fourth cancels the approval and the
        // fifth repeats it, so reordering them changes the expected codes.
        for (const Row &row : rows) {
            QCOMPARE(call(cancel(row.no, row.date, row.amount), &reply), 400);
            QCOMPARE(at(reply, 42, 4), row.code);
        }
    }

    void approvalsSurviveARestart()
    {
        QByteArray reply;
        QCOMPARE(call(exampleRequest(), &reply), 400);
        const QByteArray number = at(reply, 95, 12).trimmed();
        m_terminal->stop();
        m_terminal = std::make_unique<standin::Terminal>(m_ini);
        // The new Terminal is built on the same settings file and so reads the same StateFile. The
        // approval made before the stop can therefore still be cancelled, with O0000.
        QVERIFY(m_terminal->start());
        QByteArray m = with(exampleRequest(), 10, "0420");
        m = with(m, 273, number.leftJustified(12, ' ') + "260303");
        QCOMPARE(call(m, &reply), 400);
        QCOMPARE(at(reply, 41, 5), QByteArray("O0000"));
    }

    // Faults a person or a test can switch on in the settings file. All but "refuse" come after
    // the approval is booked: the network approved, the client does not learn it cleanly.
    void faults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("result");      // module result
        QTest::addColumn<QByteArray>("head"); // first bytes of what arrived
        QTest::addColumn<bool>("booked");     // an approval entered the terminal's record
        // Here the module returns 200, the number of bytes that arrived before the close.
        QTest::newRow("close mid-reply")
            << "close-mid-reply" << 200 << QByteArray("0396\x02") << true;
        QTest::newRow("hang") << "hang" << -4 << QByteArray() << true;
        QTest::newRow("garbage") << "garbage" << 400 << QByteArray("GARBLED-REPLY-") << true;
        QTest::newRow("refuse") << "refuse" << 400 << QByteArray("0396\x02") << false;
        QTest::newRow("none") << "none" << 400 << QByteArray("0396\x02") << true;
        // Fault names are matched without regard to case, so this row expects the same 200-byte
        // result as close-mid-reply.
        QTest::newRow("name in capitals") << "Close-Mid-Reply" << 200 << QByteArray("0396") << true;
    }
    void faults()
    {
        QFETCH(QString, fault);
        QFETCH(int, result);
        QFETCH(QByteArray, head);
        QFETCH(bool, booked);
        const QString state = m_dir.filePath(QStringLiteral("state"));
        // Removing the state file first leaves the record checked below holding only this call's
        // booking.
        QFile::remove(state);
        settings({{QStringLiteral("Fault"), fault}});
        // 300 ms bounds the hang row, which ends in -4 with nothing received.
        qputenv("GOLF_KSNETCOMM_TIMEOUT_MS", "300");
        QByteArray reply;
        QCOMPARE(call(exampleRequest(), &reply), result);
        QVERIFY(reply.startsWith(head));
        // Only the refuse row has a code to check, and it is matched the same case-insensitive way
        // as the fault name.
        if (fault.compare(QLatin1String("refuse"), Qt::CaseInsensitive) == 0)
            QCOMPARE(at(reply, 41, 5), QByteArray("X8035"));
        QFile record(state);
        const QByteArray lines = record.open(QIODevice::ReadOnly) ? record.readAll() : QByteArray();
        // A booked approval shows as a record that starts with A|IC|. A missing file reads as
        // empty, which counts as not booked.
        QCOMPARE(lines.startsWith("A|IC|"), booked);
    }

    void faultFromCommandLineAndEnvironment_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<QByteArray>("at41");
        QTest::newRow("option") << QStringList{QStringLiteral("--fault"), QStringLiteral("refuse")}
                                << QByteArray() << QByteArray("X");
        QTest::newRow("environment") << QStringList() << QByteArray("refuse") << QByteArray("X");
        // Option none with environment refuse must approve, so the command-line option takes
        // precedence over the environment.
        QTest::newRow("option wins")
            << QStringList{QStringLiteral("--fault"), QStringLiteral("none")}
            << QByteArray("refuse") << QByteArray("O");
    }
    void faultFromCommandLineAndEnvironment()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, environment);
        QFETCH(QByteArray, at41);
        QProcess terminal;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Drops any GOLF_KSCAT_FAULT inherited from the test's own environment, so only the row's
        // value reaches the process.
        env.remove(QStringLiteral("GOLF_KSCAT_FAULT"));
        if (!environment.isEmpty())
            env.insert(QStringLiteral("GOLF_KSCAT_FAULT"), QString::fromLatin1(environment));
        terminal.setProcessEnvironment(env);
        // Port 0 leaves the choice of port to the terminal, which prints LISTENING and the port as
        // its first line. The test reads up to the newline and connects there over a plain socket,
        // without the module.
        terminal.start(standin::terminalPath(),
                       QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                                   QStringLiteral("--config"), m_ini}
                           + arguments);
        QVERIFY(terminal.waitForStarted(10000));
        QByteArray out;
        while (!out.contains('\n') && terminal.waitForReadyRead(10000))
            out += terminal.readAllStandardOutput();
        const QList<QByteArray> words = out.trimmed().split(' ');
        QCOMPARE(words.value(0), QByteArray("LISTENING"));
        const QByteArray reply = exchange(quint16(words.value(1).toUInt()), exampleRequest());
        terminal.kill();
        terminal.waitForFinished(5000);
        QCOMPARE(at(reply, 41, 1), at41);
    }

    void faultNamesInHelpAndUnknownNameRefused()
    {
        QProcess help;
        help.start(standin::terminalPath(), {QStringLiteral("--help")});
        QVERIFY(help.waitForFinished(10000));
        const QByteArray text = help.readAllStandardOutput();
        // The help text must name each fault, both ways of choosing one, and the FaultBytes
        // setting.
        for (const char *name : {"close-mid-reply", "hang", "garbage", "refuse", "--fault",
                                 "GOLF_KSCAT_FAULT", "FaultBytes"})
            QVERIFY2(text.contains(name), name);
        QProcess wrong;
        wrong.start(standin::terminalPath(),
                    {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--fault"),
                     QStringLiteral("explode")});
        QVERIFY(wrong.waitForFinished(10000));
        // An unknown fault name stops the terminal with exit code 2 and a message on stderr that
        // repeats the name.
        QCOMPARE(wrong.exitCode(), 2);
        QVERIFY(wrong.readAllStandardError().contains("explode"));
    }

    void signatureInClientsFolder()
    {
        QTemporaryDir cwd;
        const QString before = QDir::currentPath();
        // The working directory moves to a temporary folder for the call and is restored right
        // after it, because sign.bmp is expected in the caller's current folder.
        QVERIFY(QDir::setCurrent(cwd.path()));
        QByteArray reply;
        // Sets an amount of 50001 and puts F in the signature flag position, 454.
        const QByteArray big = with(with(exampleRequest(), 195, "000000050001"), 454, "F");
        QCOMPARE(call(big, &reply), 400);
        QDir::setCurrent(before);
        QFile sign(cwd.filePath(QStringLiteral("sign.bmp")));
        QVERIFY(sign.open(QIODevice::ReadOnly));
        const QByteArray bmp = sign.readAll();
        QVERIFY(bmp.startsWith("BM"));
        // A 54-byte header plus 64 by 32 pixels at three bytes each: 54 + 6144 = 6198 bytes.
        QCOMPARE(bmp.size(), 54 + 64 * 32 * 3);
    }
};

QTEST_MAIN(TestCardTerminal)
#include "tst_cardterminal.moc"
