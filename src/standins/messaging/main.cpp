// golf-sms-sender: the messaging-service stand-in. Sends the waiting messages of the outbox
// once, or every --interval seconds until stopped. Each message goes to the day's log file
// (log/sms-yyyyMMdd.log beside the executable unless --log-dir says otherwise) with the phone
// number masked. Run "golf-sms-sender --help" for the options.

#include "core/Db.h"
#include "core/Utils.h"
#include "server/Schema.h"
#include "server/Server.h"
#include "standins/messaging/SmsSender.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

namespace {

// One shared stdout stream serves every round. Qt::endl flushes it after each summary, so
// timer-driven output appears at once.
QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

// Writes the prefixed message to stderr and returns 1, so main can return it directly as the exit
// code.
int fail(const QString &message)
{
    QTextStream(stderr) << "golf-sms-sender: " << message << Qt::endl;
    return 1;
}

// An option that is not given leaves *value at its default and returns true. Zero is accepted, but
// text that is not a number, or a negative number, returns false. For example, "--batch 0" sets 0
// and "--interval -5" is refused.
bool positive(const QCommandLineParser &parser, const QString &option, int *value)
{
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    const int n = parser.value(option).toInt(&ok);
    if (!ok || n < 0)
        return false;
    *value = n;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Sends the waiting text messages of the outbox (SM010MS) and marks them sent.\n"
        "TARGET is a SQLite file path, or pg://host[:port]/dbname for PostgreSQL with --user;\n"
        "the PostgreSQL password comes from the environment (PGPASSWORD)."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("db"), QStringLiteral("database"), QStringLiteral("TARGET")});
    parser.addOption({QStringLiteral("user"), QStringLiteral("database user"), QStringLiteral("NAME")});
    parser.addOption({QStringLiteral("interval"),
                      QStringLiteral("send every N seconds until stopped (0: once, the default)"),
                      QStringLiteral("N")});
    parser.addOption({QStringLiteral("log-dir"),
                      QStringLiteral("folder of the send log (default: log beside the program)"),
                      QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("max-tries"),
                      QStringLiteral("failed tries before a message is given up (default 3)"),
                      QStringLiteral("N")});
    parser.addOption({QStringLiteral("batch"),
                      QStringLiteral("messages per round, oldest first (default 100, 0: all)"),
                      QStringLiteral("N")});
    parser.process(app);

    const QString target = parser.value(QStringLiteral("db"));
    if (target.isEmpty())
        return fail(QStringLiteral("--db is required"));
    int interval = 0;
    int maxTries = 3;
    int batch = 100;
    // "--max-tries 0" passes the number check but is refused here, because the sender needs at
    // least one try.
    if (!positive(parser, QStringLiteral("interval"), &interval)
        || !positive(parser, QStringLiteral("max-tries"), &maxTries)
        || !positive(parser, QStringLiteral("batch"), &batch) || maxTries < 1)
        return fail(QStringLiteral("--interval, --max-tries and --batch take whole numbers "
                                   "(--max-tries at least 1)"));

    server::registerServer();
    db::Database database(QStringLiteral("sms_sender"));
    database.setTarget(db::ConnectTarget::parse(target, parser.value(QStringLiteral("user")),
                                                qEnvironmentVariable("PGPASSWORD")));
    QString error;
    if (!database.open(&error))
        return fail(QStringLiteral("cannot open %1: %2").arg(database.dbTarget().describe(), error));
    // The sender writes this context's IP into U_IP of each row it updates.
    database.setCallContext({QStringLiteral("SYS"), GetLocalIp(), QStringLiteral("golf-sms-sender")});
    try {
        // Refuses to run against a schema that is not current. Carriage returns in the message
        // become spaces, so the error stays on one stderr line.
        if (server::schemaState(database) != server::SchemaState::Current)
            return fail(server::schemaVersionMessage(database).replace(QLatin1Char('\r'), u' '));
    } catch (const db::DbError &e) {
        return fail(e.text());
    }

    messaging::SmsSender sender(database, parser.value(QStringLiteral("log-dir")));
    sender.setMaxTries(maxTries);
    sender.setBatchSize(batch);
    // Prints a summary only when the round did something, or in one-shot mode, so a polling loop
    // stays quiet on empty rounds. Returns false on a database error.
    const auto round = [&]() -> bool {
        try {
            const messaging::SendRound r = sender.runOnce();
            if (r.sent || r.failed || r.skipped || interval == 0)
                out() << "sent " << r.sent << ", failed " << r.failed << ", skipped "
                      << r.skipped << Qt::endl;
            return true;
        } catch (const db::DbError &e) {
            fail(e.text());
            return false;
        }
    };
    // One-shot mode exits with 0 after a good round and 1 after a database error.
    if (interval == 0)
        return round() ? 0 : 1;

    // A round that fails (the database away for a while) is tried again at the next tick.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &app, [&] { round(); });
    // The interval is in seconds, so 30 gives 30000 ms. The first round runs right away instead of
    // waiting for the first tick.
    timer.start(interval * 1000);
    round();
    return app.exec();
}
