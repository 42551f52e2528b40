// golf-admin: creates and upgrades the database, seeds codes and demo data, and keeps
// passwords. Run "golf-admin help" for the commands.

#include "core/Db.h"
#include "server/DayCheck.h"
#include "server/DemoData.h"
#include "FeeCommands.h"
#include "SimulateDay.h"
#include "server/FeeDemo.h"
#include "core/Password.h"
#include "core/Procedures.h"
#include "server/Schema.h"
#include "core/Scramble.h"
#include "server/Server.h"
#include "server/Settings.h"
#include "core/Utils.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSet>
#include <QSettings>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

// The one stdout stream shared by every command, so output from the helpers appears in call order;
// each Qt::endl also flushes it.
QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

// The one stderr stream, also used for seed-volume's progress, which starts each update with "\r"
// so it rewrites a single line while the final summary goes to stdout.
QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

// Printed together with feeadmin::kUsage for "help", for no command at all, and for an unknown
// command.
const char *kUsage =
    "usage: golf-admin <command> [options]\n"
    "\n"
    "commands:\n"
    "  init          --db TARGET          create or upgrade the schema and the reference codes\n"
    "  seed-demo     --db TARGET          a demo club for today and the next days\n"
    "  seed-volume   --db TARGET --days N history for benchmarks (about 400 visits a day)\n"
    "  set-password  --db TARGET --emp NO  store a salted hash of the password read from stdin\n"
    "  write-pass    --ini FILE           write TKUpdate.ini [PROGRAM] PASS for the database\n"
    "                                     password read from stdin (scrambled form)\n"
    "  procedures                         list every procedure with its parameters\n"
    "  call          --db TARGET --emp NO [--ip ADDR] PROC NAME=VALUE ...\n"
    "                                     run one procedure in its own transaction as that\n"
    "                                     employee and workstation; prints its outputs\n"
    "  setting       --db TARGET [--emp NO] [KEY [VALUE]]\n"
    "                                     list the club's settings, show one, or change one\n"
    "  simulate-day  --db TARGET --date YMD --teams N --workstations W [--folder DIR]\n"
    "                [--resume] [--die-after-ops K]  a busy day run by W workstations\n"
    "                                     through the procedures, closed and checked\n"
    "  check         --db TARGET --date YMD\n"
    "                                     the consistency check of one business day: prints\n"
    "                                     each finding (kind, bill or visit, description)\n"
    "                                     and the count of each kind found; exit code 0\n"
    "                                     consistent, 3 findings, 2 bad input (the kinds:\n"
    "                                     golf-admin check --kinds)\n"
    "\n"
    "TARGET is a SQLite file path, or pg://host[:port]/dbname for PostgreSQL with\n"
    "--user NAME; the PostgreSQL password comes from the environment (PGPASSWORD).\n";

// Reads one line from stdin with its line ending removed and shows no prompt; at end of input the
// result is empty, which set-password refuses and write-pass stores as an empty PASS.
QString readSecretLine()
{
    QTextStream in(stdin);
    return in.readLine();
}

// Writes the message to stderr after the "golf-admin: " prefix and returns the code, so a caller
// can write "return fail(...)" to end with that exit code (1 unless another is given).
int fail(const QString &message, int code = 1)
{
    err() << "golf-admin: " << message << Qt::endl;
    return code;
}

// Exit codes of "call": 0 done, 1 the database failed, 2 bad command line, 3 the procedure
// refused.
constexpr int kCallBadInput = 2;
// Used both when exec throws and when the procedure reports a failure after it has run.
constexpr int kCallRefused = 3;

// Walks the registry in the order its names() gives, tags read-only and autonomous procedures, and
// marks each parameter "in" or "out". main calls registerServer first; otherwise the registry
// would list nothing.
void listProcedures()
{
    const db::ProcRegistry &registry = db::ProcRegistry::instance();
    for (const QString &name : registry.names()) {
        const db::ProcKind kind = registry.kind(name);
        out() << name
              << (kind == db::ProcKind::ReadOnly     ? " (read-only)"
                  : kind == db::ProcKind::Autonomous ? " (commits at once)"
                                                     : "")
              << Qt::endl;
        for (const db::ProcParam &p : registry.params(name))
            out() << "  " << (p.output ? "out " : "in  ") << p.name << Qt::endl;
    }
}

// golf-admin call: NAME=VALUE arguments bound by name; AU_EMP_NO and AU_IP default to the
// call's employee and workstation.
// "setting": no key lists every setting with its value; a key shows its value; a key and a
// value store the value after the setting's range check (exit code 2 when refused).
int settingCommand(db::Database &database, const QStringList &args, const QString &emp)
{
    // Only a database at exactly this program's schema version is read or changed; carriage
    // returns in the message become spaces so it prints on one line.
    if (server::schemaState(database) != server::SchemaState::Current)
        return fail(server::schemaVersionMessage(database).replace(QLatin1Char('\r'), u' '));
    // args[0] is "setting" itself, so three entries at most means a key and one value.
    if (args.size() > 3)
        return fail(QStringLiteral("setting takes a key and at most one value"), 2);
    // Keys are matched in upper case, so the setting can be named in either case on the command
    // line.
    const QString key = args.value(1).trimmed().toUpper();
    if (key.isEmpty()) {
        // Each value is read from the database through settingText, next to the setting's rule,
        // default and meaning.
        for (const server::SettingDef &def : server::knownSettings())
            out() << def.key << " = " << server::settingText(database, QLatin1String(def.key))
                  << "  (" << def.rule() << ", default " << def.defaultValue << "; "
                  << def.meaning << ")" << Qt::endl;
        return 0;
    }
    // An unknown key ends with exit code 2 before anything is written.
    if (!server::findSetting(key))
        return fail(QStringLiteral("no setting %1").arg(key), 2);
    if (args.size() == 3) {
        // An employee is needed only to change a value; it is passed on with this machine's
        // address.
        if (emp.trimmed().isEmpty())
            return fail(QStringLiteral("--emp is required to change a setting"), 2);
        const QString why = server::setSettingValue(database, key, args.value(2), emp.trimmed(),
                                                    GetLocalIp());
        // A non-empty text is the reason the value was refused, for example by the range check,
        // and is printed with exit code 2.
        if (!why.isEmpty())
            return fail(why, 2);
    }
    // After a change the value is read back from the database, so the line shows what is now
    // stored.
    out() << key << " = " << server::settingText(database, key) << Qt::endl;
    return 0;
}

// "check": the day's findings, one a line; exit code 0 when there are none.
constexpr int kCheckFindings = 3;

int checkCommand(db::Database &database, const QString &date)
{
    if (server::schemaState(database) != server::SchemaState::Current)
        return fail(server::schemaVersionMessage(database).replace(QLatin1Char('\r'), u' '));
    // The findings come back in the check's own order and are printed unsorted.
    const QList<server::DayFinding> findings = server::checkDay(database, date);
    // One finding a line, tab-separated: kind name, key (bill or visit), and description with
    // carriage returns turned into spaces so a finding never spans lines.
    for (const server::DayFinding &f : findings)
        out() << server::dayFindingKindName(f.kind) << '\t' << f.key << '\t'
              << QString(f.description).replace(QLatin1Char('\r'), u' ') << Qt::endl;
    if (findings.isEmpty()) {
        out() << FormatYmd(date) << ": consistent" << Qt::endl;
        return 0;
    }
    // Counts findings per kind in the order of dayFindingKinds and skips kinds with none. Example:
    // two findings of kind A and one of kind B print "3 finding(s) (A 2, B 1)".
    QStringList kinds;
    for (const server::DayFinding::Kind kind : server::dayFindingKinds()) {
        const auto n = std::count_if(findings.cbegin(), findings.cend(),
                                     [kind](const server::DayFinding &f) {
                                         return f.kind == kind;
                                     });
        if (n > 0)
            kinds << QStringLiteral("%1 %2").arg(server::dayFindingKindName(kind)).arg(n);
    }
    out() << FormatYmd(date) << ": " << findings.size() << " finding(s) ("
          << kinds.join(QStringLiteral(", ")) << ")" << Qt::endl;
    return kCheckFindings;
}

// "check --kinds": every kind of finding the check knows, one a line, in its order.
int listCheckKinds()
{
    for (const server::DayFinding::Kind kind : server::dayFindingKinds())
        out() << server::dayFindingKindName(kind) << Qt::endl;
    return 0;
}

int callProcedure(db::Database &database, const QStringList &args, const QString &emp,
                  const QString &ip)
{
    // args[0] is "call"; the procedure name is args[1], upper-cased to match the registry.
    const QString procName = args.value(1).trimmed().toUpper();
    if (procName.isEmpty())
        return fail(QStringLiteral("call: the procedure name is missing"), kCallBadInput);
    if (!db::ProcRegistry::instance().contains(procName))
        return fail(QStringLiteral("call: no procedure %1 (see golf-admin procedures)").arg(procName),
                    kCallBadInput);
    if (emp.trimmed().isEmpty())
        return fail(QStringLiteral("call: --emp is required"), kCallBadInput);
    // The employee must exist exactly once; the count comes back as text and is compared with "1".
    if (database.scalar(QStringLiteral("SELECT COUNT(*) FROM ZA010MS WHERE EMP_NO = :EMP_NO"),
                        {{QStringLiteral("EMP_NO"), emp.trimmed()}})
        != QLatin1String("1"))
        return fail(QStringLiteral("call: no employee %1").arg(emp), kCallBadInput);
    db::StoredProc proc(database);
    proc.setName(procName);
    QSet<QString> given;
    for (const QString &arg : args.mid(2)) {
        // Splits at the first '=', so a value may itself hold '=': "X=a=b" sets X to "a=b". An
        // argument without '=' (index -1) or with nothing before it (index 0) is refused.
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        const QString name = arg.left(eq).trimmed().toUpper();
        if (eq <= 0 || name.isEmpty())
            return fail(QStringLiteral("call: '%1' is not NAME=VALUE").arg(arg), kCallBadInput);
        bool isInput = false;
        bool known = false;
        // Scans every declared parameter to learn whether the name exists and whether it is an
        // input.
        for (const db::ProcParam &p : proc.params()) {
            if (p.name == name) {
                known = true;
                isInput = !p.output;
            }
        }
        if (!known)
            return fail(QStringLiteral("call: %1 has no parameter %2; its parameters: %3")
                            .arg(procName, name, proc.paramNames().join(QLatin1Char(' '))),
                        kCallBadInput);
        // Outputs are set by the procedure and cannot be given on the command line.
        if (!isInput)
            return fail(QStringLiteral("call: %1 is an output of %2").arg(name, procName),
                        kCallBadInput);
        // A name given twice is refused rather than letting the later value win.
        if (given.contains(name))
            return fail(QStringLiteral("call: %1 is given twice").arg(name), kCallBadInput);
        given.insert(name);
        proc.setParam(name, arg.mid(eq + 1));
    }
    // The defaults fill AU_EMP_NO and AU_IP only when the procedure has them and they were not
    // given, so an explicit NAME=VALUE overrides --emp and --ip.
    if (proc.hasParam(QStringLiteral("AU_EMP_NO")) && !given.contains(QStringLiteral("AU_EMP_NO")))
        proc.setParam(QStringLiteral("AU_EMP_NO"), emp.trimmed());
    if (proc.hasParam(QStringLiteral("AU_IP")) && !given.contains(QStringLiteral("AU_IP")))
        proc.setParam(QStringLiteral("AU_IP"), ip);
    // The call context names the employee, the workstation and this program for the database
    // layer.
    database.setCallContext({emp.trimmed(), ip, QStringLiteral("golf-admin")});
    try {
        proc.exec();  // its own transaction: rolled back on a refusal or an error
    } catch (const db::DbError &e) {
        return fail(e.text(), kCallRefused);
    }
    // Outputs are printed even when the procedure then reports a failure, so whatever it set
    // before refusing is visible.
    for (const db::ProcParam &p : proc.params()) {
        if (p.output)
            out() << p.name << "=" << proc.param(p.name) << Qt::endl;
    }
    if (proc.failed())
        return fail(proc.errorText(), kCallRefused);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // simulate-day has options of its own.
    if (app.arguments().value(1) == QLatin1String("simulate-day"))
        return runSimulateDay(app.arguments().mid(1));
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("what to do"));
    parser.addOption({QStringLiteral("db"), QStringLiteral("database"), QStringLiteral("TARGET")});
    parser.addOption({QStringLiteral("user"), QStringLiteral("database user"), QStringLiteral("NAME")});
    parser.addOption({QStringLiteral("days"), QStringLiteral("days of history"), QStringLiteral("N")});
    parser.addOption({QStringLiteral("emp"), QStringLiteral("employee number"), QStringLiteral("NO")});
    parser.addOption({QStringLiteral("ini"), QStringLiteral("ini file"), QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("date"), QStringLiteral("today, yyyymmdd"), QStringLiteral("YMD")});
    parser.addOption({QStringLiteral("csv"), QStringLiteral("fee CSV file"), QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("ip"), QStringLiteral("workstation address"), QStringLiteral("ADDR")});
    parser.addOption({QStringLiteral("kinds"), QStringLiteral("check: list the kinds of finding")});
    // process() ends the program itself on an unknown option or a bad value.
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    const QString command = args.value(0);
    // No command prints the usage and exits 1; "help" prints it and exits 0.
    if (command.isEmpty() || command == QLatin1String("help")) {
        out() << kUsage << feeadmin::kUsage;
        return command.isEmpty() ? 1 : 0;
    }

    // write-pass runs before the registry and any database, so it needs neither.
    if (command == QLatin1String("write-pass")) {
        const QString ini = parser.value(QStringLiteral("ini"));
        if (ini.isEmpty())
            return fail(QStringLiteral("--ini is required"));
        const QString password = readSecretLine();
        const QString stored = ScramblePass(password, ScrambleParams::fromIni(ini));
        // An empty scrambled form for a non-empty password is taken as a refusal of the password's
        // length or characters.
        if (stored.isEmpty() && !password.isEmpty())
            return fail(QStringLiteral("the password must be at most 16 ASCII characters"));
        QSettings settings(ini, QSettings::IniFormat);
        settings.setValue(QStringLiteral("PROGRAM/PASS"), stored);
        // Writes the ini file now rather than when the QSettings object goes away.
        settings.sync();
        out() << "PASS written to " << ini << Qt::endl;
        return 0;
    }

    try {
        // The procedures must be registered before they are listed and before any database
        // command; a registration error ends with exit code 1.
        server::registerServer();
    } catch (const db::ProcRegistryError &e) {
        return fail(QString::fromUtf8(e.what()));
    }
    if (command == QLatin1String("procedures")) {
        listProcedures();
        return 0;
    }
    // Listing the kinds needs no database.
    if (command == QLatin1String("check") && parser.isSet(QStringLiteral("kinds")))
        return listCheckKinds();

    const QString target = parser.value(QStringLiteral("db"));
    if (target.isEmpty())
        return fail(QStringLiteral("--db is required"), command == QLatin1String("call") ? 2 : 1);
    db::Database database(QStringLiteral("golf_admin"));
    database.setTarget(db::ConnectTarget::parse(target, parser.value(QStringLiteral("user")),
                                            qEnvironmentVariable("PGPASSWORD")));
    // Only init creates a missing database; every other command fails to open one that does not
    // exist.
    database.setCreateIfMissing(command == QLatin1String("init"));
    QString error;
    if (!database.open(&error))
        return fail(QStringLiteral("cannot open %1: %2").arg(database.dbTarget().describe(), error));

    // today is the current date unless --date is given; an unparsable --date exits 2 for check and
    // 1 for the rest.
    QDate today = QDate::currentDate();
    if (parser.isSet(QStringLiteral("date")))
        today = QDate::fromString(parser.value(QStringLiteral("date")), QStringLiteral("yyyyMMdd"));
    if (!today.isValid())
        return fail(QStringLiteral("--date must be yyyymmdd"),
                    command == QLatin1String("check") ? 2 : 1);

    try {
        // A database made by a newer program is never changed by this one; procedures run only
        // against a database of exactly this program's version.
        const server::SchemaState state = server::schemaState(database);
        // call needs exactly this schema version; the other commands are stopped only by a newer
        // one.
        if (state == server::SchemaState::Newer
            || (command == QLatin1String("call") && state != server::SchemaState::Current))
            return fail(server::schemaVersionMessage(database).replace(QLatin1Char('\r'), u' '),
                        command == QLatin1String("call") ? kCallBadInput : 1);
        if (command == QLatin1String("init")) {
            // Printed as the version before and after, e.g. "schema version 3 -> 5" when two
            // upgrades were applied.
            const int before = server::currentSchemaVersion(database);
            const int after = server::upgradeSchema(database);
            server::seedReferenceCodes(database);
            out() << "schema version " << before << " -> " << after << ", "
                  << server::schemaObjects().size() << " tables and views" << Qt::endl;
        } else if (command == QLatin1String("seed-demo")) {
            // The schema and reference codes are brought up to date first so the demo rows have
            // what they depend on.
            server::upgradeSchema(database);
            server::seedReferenceCodes(database);
            server::seedDemo(database, today);
            server::seedFeeDemo(database, today);
            out() << "demo club seeded for " << today.toString(QStringLiteral("yyyy-MM-dd"))
                  << Qt::endl;
        } else if (command == QLatin1String("load-fees")) {
            return feeadmin::loadFees(database, parser.value(QStringLiteral("csv")), out(), err());
        } else if (command == QLatin1String("fee-table")) {
            return feeadmin::printFeeTable(database, today.toString(QStringLiteral("yyyyMMdd")),
                                           out(), err());
        } else if (command == QLatin1String("seed-volume")) {
            bool ok = false;
            const int days = parser.value(QStringLiteral("days")).toInt(&ok);
            if (!ok || days < 1)
                return fail(QStringLiteral("--days must be a positive number"));
            server::upgradeSchema(database);
            server::seedReferenceCodes(database);
            QElapsedTimer timer;
            timer.start();
            // Reports every 30th day and the last one: with --days 100 it shows 30, 60, 90 and
            // 100.
            const qint64 rows = server::seedVolume(database, days, today, [](int done, int total) {
                if (done % 30 == 0 || done == total) {
                    err() << "\r" << done << " / " << total << " days" << Qt::flush;
                }
            });
            // At least 1 ms so the rate never divides by zero. Example: 5000 rows in 2500 ms give
            // 2.5 s and 2000 rows/s.
            const double secs = std::max<qint64>(1, timer.elapsed()) / 1000.0;
            err() << Qt::endl;
            out() << rows << " rows in " << secs << " s (" << qint64(rows / secs)
                  << " rows/s)" << Qt::endl;
        } else if (command == QLatin1String("call")) {
            QString ip = parser.value(QStringLiteral("ip")).trimmed();
            // Without --ip the call is made as this machine's address.
            if (ip.isEmpty())
                ip = GetLocalIp();
            return callProcedure(database, args, parser.value(QStringLiteral("emp")), ip);
        } else if (command == QLatin1String("setting")) {
            return settingCommand(database, args, parser.value(QStringLiteral("emp")));
        } else if (command == QLatin1String("check")) {
            // check requires an explicit --date and validates it itself, since today falls back to
            // the current date when the option is absent.
            const QString date = parser.value(QStringLiteral("date")).trimmed();
            if (!IsValidYmd(date))
                return fail(QStringLiteral("check needs --date yyyymmdd"), 2);
            return checkCommand(database, date);
        } else if (command == QLatin1String("set-password")) {
            const QString emp = parser.value(QStringLiteral("emp"));
            if (emp.isEmpty())
                return fail(QStringLiteral("--emp is required"));
            const QString password = readSecretLine();
            if (password.isEmpty())
                return fail(QStringLiteral("an empty password is not accepted"));
            // False means no employee has that number.
            if (!server::setEmployeePassword(database, emp, password))
                return fail(QStringLiteral("no employee %1").arg(emp));
            out() << "password stored for " << emp << Qt::endl;
        } else {
            // An unknown command prints the usage and exits 1.
            out() << kUsage << feeadmin::kUsage;
            return 1;
        }
    } catch (const db::DbError &e) {
        return fail(e.text());
    }
    return 0;
}
