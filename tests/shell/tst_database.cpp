/*
 * Qt Test suite for the database layer. It checks the rewriting of named SQL parameters, the
 * parsing of connection targets, text-valued Query binding and reading, and nested scoped
 * transactions. It also checks registered stored procedures (run alone, inside a caller's
 * transaction, read-only and autonomous), validation of number and date inputs, and the messages
 * shown when a connection fails. Before each test function init() opens a new Database through
 * TestDb and creates table T1, and cleanup() destroys it. Procedures go into the process-wide
 * ProcRegistry behind static guards, because that registry refuses a second registration of a
 * name. Several tests branch on TestDb::isPostgres() where SQLite and PostgreSQL behave
 * differently.
 */
#include "core/Db.h"
#include "shell/MessageBoxes.h"
#include "core/Procedures.h"
#include "support/TestDb.h"
#include "shell/TfrmZZD000.h"

#include <QtTest>

using namespace db;

// Each private slot is one QtTest test function; a slot ending in _data supplies the rows for the
// slot of the same name without the suffix.
class TestDatabase : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls init before every test function and cleanup after it, so each test gets its own
    // connection.
    void init();
    void cleanup();
    void parseNamedSql_data();
    void parseNamedSql();
    void connectTargetParsed_data();
    void connectTargetParsed();
    void textInTextOut();
    void repeatedNameBindsOneValue();
    void statementReusedAcrossRunsAndReopen();
    void unknownParameterRefused();
    void bytesTravelWhole();
    void scopedTransactionRollsBack();
    void nestedScopesCommitOnce();
    void innerFailureDoomsOuter();
    void procedureIntrospection();
    void procedureOwnTransaction_data();
    void procedureOwnTransaction();
    void procedureInCallersTransaction();
    void secondCallClearsOutputs();
    void secondRegistrationRefused();
    void malformedNumberRefused_data();
    void malformedNumberRefused();
    void malformedDateRefused_data();
    void malformedDateRefused();
    void readOnlyProcedureTakesNoLock();
    void autonomousWriteSurvivesRollback();
    void autonomousWriteInsideSqliteSaveFailsAtOnce();
    void autonomousRefusalLeavesNothing();
    void callContextFillsAudit();
    void missingSqliteFileIsAnError();
    void connectionFailures_data();
    void connectionFailures();
    void tooManyConnectionsMessage_data();
    void tooManyConnectionsMessage();

private:
    // Owned per test function: built in init and released in cleanup.
    std::unique_ptr<Database> m_db;
};

void TestDatabase::init()
{
    m_db = std::make_unique<Database>(QStringLiteral("tst"));
    QString error;
    // If opening fails, QVERIFY2 returns from init with the error text as the failure message, and
    // the test function is reported as failed.
    QVERIFY2(TestDb::open(*m_db, &error), qPrintable(error));
    // T1 is the table nearly every test uses; the primary key on K is what makes the repeated K1
    // insert in statementReusedAcrossRunsAndReopen fail.
    m_db->exec(QStringLiteral("CREATE TABLE T1 (K TEXT PRIMARY KEY, AMT BIGINT, NOTE TEXT)"));
}

void TestDatabase::cleanup()
{
    m_db.reset();
}

void TestDatabase::parseNamedSql_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("positional");
    QTest::addColumn<QStringList>("order");
    // Each placeholder becomes "?", and order lists the names in order of appearance in upper
    // case: ":b" gives "B" and ":x" gives "X".
    QTest::newRow("two") << "SELECT * FROM T WHERE A = :A AND B = :b"
                         << "SELECT * FROM T WHERE A = ? AND B = ?" << QStringList{"A", "B"};
    // A name that appears twice is listed twice, so one bound value can be sent for each "?".
    QTest::newRow("repeated") << "SELECT :X, :x" << "SELECT ?, ?" << QStringList{"X", "X"};
    // Colons inside single or double quotes are not parameters.
    QTest::newRow("quoted colon") << "SELECT ':NOT', \"a:b\" FROM T WHERE A = :A"
                                  << "SELECT ':NOT', \"a:b\" FROM T WHERE A = ?" << QStringList{"A"};
    // In ":A::text" only ":A" is a parameter; the following "::" cast is kept as it is.
    QTest::newRow("cast") << "SELECT :A::text" << "SELECT ?::text" << QStringList{"A"};
    // The text after "--" up to the newline is a comment, so ":NO" is skipped and ":YES" after the
    // newline is taken.
    QTest::newRow("comment") << "SELECT 1 -- :NO\n, :YES" << "SELECT 1 -- :NO\n, ?"
                             << QStringList{"YES"};
    // A doubled quote does not end the literal, so ":NO" stays inside it and only ":A" after "||"
    // is replaced.
    QTest::newRow("escaped quote") << "SELECT 'it''s :NO' || :A" << "SELECT 'it''s :NO' || ?"
                                   << QStringList{"A"};
    QTest::newRow("time literal") << "SELECT '12:30'" << "SELECT '12:30'" << QStringList{};
}

void TestDatabase::parseNamedSql()
{
    QFETCH(QString, sql);
    QFETCH(QString, positional);
    QFETCH(QStringList, order);
    const ParsedSql p = db::parseNamedSql(sql);
    QCOMPARE(p.sql, positional);
    QCOMPARE(p.order, order);
}

void TestDatabase::connectTargetParsed_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("pg");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("database");
    // For a plain path the backend is not PostgreSQL and database is the path itself; host and
    // port are only compared for PostgreSQL rows, so the 5432 here is never checked.
    QTest::newRow("file") << "/var/golf/club.db" << false << "" << 5432 << "/var/golf/club.db";
    QTest::newRow("pg") << "pg://db.club.local:6543/golf" << true << "db.club.local" << 6543
                        << "golf";
    // A URL without a port is expected to give port 5432.
    QTest::newRow("postgresql default port") << "postgresql://10.0.0.5/golf" << true
                                             << "10.0.0.5" << 5432 << "golf";
}

void TestDatabase::connectTargetParsed()
{
    QFETCH(QString, target);
    QFETCH(bool, pg);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, database);
    // Besides the target the call passes two more texts; the last one, "pw", must not show up in
    // describe().
    const ConnectTarget s = ConnectTarget::parse(target, QStringLiteral("GOLF"), QStringLiteral("pw"));
    QCOMPARE(s.backend == Backend::PostgreSQL, pg);
    if (pg) {
        QCOMPARE(s.host, host);
        QCOMPARE(s.port, port);
    }
    QCOMPARE(s.database, database);
    // describe() must not contain the password text that was passed in.
    QVERIFY(!s.describe().contains(QLatin1String("pw")));
}

void TestDatabase::textInTextOut()
{
    Query q(*m_db);
    q.setSql(QStringLiteral("INSERT INTO T1 (K, AMT, NOTE) VALUES (:K, :AMT, :NOTE)"));
    // Every value is bound as text, including the amount; the empty NOTE is what the reads below
    // inspect.
    q.bind("K", "A").bind("AMT", "1500").bind("NOTE", "");
    QCOMPARE(q.exec(), 1);
    q.setSql(QStringLiteral("SELECT K, AMT, NOTE, AMT * 2 AS TWICE FROM T1 WHERE AMT > :MIN"));
    q.bind("MIN", "1000");
    q.open();
    QVERIFY(q.next());
    // Column lookup ignores case ("amt" finds AMT), and numbers come back as text, computed
    // columns included: 1500 * 2 reads as "3000".
    QCOMPARE(q.value("amt"), QStringLiteral("1500"));
    QCOMPARE(q.value("TWICE"), QStringLiteral("3000"));
    QCOMPARE(q.value("NOTE"), QString());  // an empty text was stored as NULL, reads as ""
    QVERIFY(q.isNull("NOTE"));
    QVERIFY(!q.next());
    // Checks at the SQL level that the empty text really became NULL rather than an empty string.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM T1 WHERE NOTE IS NULL")),
             QStringLiteral("1"));
}

void TestDatabase::repeatedNameBindsOneValue()
{
    // The same ":K" appears twice, and the one pair for K fills both places.
    m_db->exec(QStringLiteral("INSERT INTO T1 (K, AMT) VALUES (:K, :K)"), {{"K", "7"}});
    // K = '7' matches the inserted row, and NOTE = :K cannot match a NULL NOTE, so the OR rests on
    // K alone.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT AMT FROM T1 WHERE K = :K OR NOTE = :K"),
                          {{"K", "7"}}),
             QStringLiteral("7"));
}

void TestDatabase::statementReusedAcrossRunsAndReopen()
{
    // Both queries are prepared once and reused: each pass rebinds and reruns them, so after pass
    // i the count is i.
    Query ins(*m_db);
    ins.setSql(QStringLiteral("INSERT INTO T1 (K, AMT) VALUES (:K, :AMT)"));
    Query sel(*m_db);
    sel.setSql(QStringLiteral("SELECT COUNT(*), SUM(AMT) FROM T1 WHERE AMT >= :MIN"));
    for (int i = 1; i <= 5; ++i) {
        // bind also takes an int; i * 100 gives amounts 100 to 500.
        ins.bind("K", QStringLiteral("K%1").arg(i)).bind("AMT", i * 100);
        QCOMPARE(ins.exec(), 1);
        sel.bind("MIN", 0);
        sel.open();
        QVERIFY(sel.next());
        QCOMPARE(sel.value(0), QString::number(i));
        // sel is closed each pass so it can be opened again with new bindings.
        sel.close();
    }
    // A failing run inside a transaction leaves the statement usable afterwards.
    {
        // K1 already exists, so exec throws; tx is never committed, so it rolls back when the
        // scope ends.
        Transaction tx(*m_db);
        ins.bind("K", "K1").bind("AMT", 1);
        QVERIFY_THROWS_EXCEPTION(DbError, ins.exec());  // duplicate key
    }
    // After the connection is opened anew, the same objects still run.
    m_db->close();
    QVERIFY(m_db->open());
    // After the reopen, ins gets its SQL again, while sel is only rebound.
    ins.setSql(QStringLiteral("INSERT INTO T1 (K, AMT) VALUES (:K, :AMT)"));
    ins.bind("K", "K6").bind("AMT", 600);
    QCOMPARE(ins.exec(), 1);
    sel.bind("MIN", 500);
    sel.open();
    QVERIFY(sel.next());
    // Rows with AMT >= 500 are K5 (500) and K6 (600): a count of 2 and a sum of 1100. The failed
    // K1 insert added nothing.
    QCOMPARE(sel.value(0), QStringLiteral("2"));
    QCOMPARE(sel.value(1), QStringLiteral("1100"));
}

void TestDatabase::unknownParameterRefused()
{
    Query q(*m_db);
    q.setSql(QStringLiteral("SELECT K FROM T1 WHERE K = :K"));
    // Binding a name the SQL does not contain throws, and K is still listed as unbound afterwards.
    QVERIFY_THROWS_EXCEPTION(DbError, q.bind("K2", "x"));
    QCOMPARE(q.unboundParams(), QStringList{"K"});
    // A value that looks like SQL stays a value.
    q.bind("K", "x' OR '1'='1");
    q.open();
    QVERIFY(!q.next());
}

void TestDatabase::bytesTravelWhole()
{
    // The blob column type comes from the dialect, so the same test runs on either backend.
    const QString blob = m_db->dialect().blobType();
    m_db->exec(QStringLiteral("CREATE TABLE B1 (K TEXT, IMG %1)").arg(blob));
    QByteArray image;
    // 4096 bytes that cover every byte value 0 to 255 sixteen times, zero bytes included, so any
    // cut at a NUL or text conversion would break the comparison.
    for (int i = 0; i < 4096; ++i)
        image.append(char(i % 256));
    Query q(*m_db);
    q.setSql(QStringLiteral("INSERT INTO B1 (K, IMG) VALUES (:K, :IMG)"));
    q.bind("K", "sig").bindBytes("IMG", image);
    q.exec();
    q.setSql(QStringLiteral("SELECT IMG FROM B1 WHERE K = :K"));
    q.bind("K", "sig");
    q.open();
    QVERIFY(q.next());
    QCOMPARE(q.bytes("IMG"), image);
}

void TestDatabase::scopedTransactionRollsBack()
{
    {
        // No transaction is open yet, so this scope owns the one it starts.
        Transaction tx(*m_db);
        QVERIFY(tx.owns());
        m_db->exec(QStringLiteral("INSERT INTO T1 (K) VALUES ('A')"));
    }
    // Leaving the scope without commit rolled the insert back and ended the transaction.
    QVERIFY(!m_db->inTransaction());
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM T1")), QStringLiteral("0"));
}

void TestDatabase::nestedScopesCommitOnce()
{
    Transaction outer(*m_db);
    {
        // A scope opened while another is active does not own the transaction, so its commit does
        // not end it.
        Transaction inner(*m_db);
        QVERIFY(!inner.owns());
        m_db->exec(QStringLiteral("INSERT INTO T1 (K) VALUES ('A')"));
        inner.commit();
        QVERIFY(m_db->inTransaction());  // the inner commit does not end the transaction
    }
    // Only the owning scope's commit ends the transaction and makes row A stay.
    outer.commit();
    QVERIFY(!m_db->inTransaction());
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM T1")), QStringLiteral("1"));
}

void TestDatabase::innerFailureDoomsOuter()
{
    Transaction outer(*m_db);
    m_db->exec(QStringLiteral("INSERT INTO T1 (K) VALUES ('A')"));
    {
        Transaction quiet(*m_db);  // left normally without commit: no harm done
    }
    try {
        // inner is destroyed while the throw unwinds. That marks the outer transaction as failed,
        // so outer.commit() below throws even though the catch swallowed the error.
        Transaction inner(*m_db);
        m_db->exec(QStringLiteral("INSERT INTO T1 (K) VALUES ('B')"));
        throw DbError(QStringLiteral("실패"));
    } catch (const DbError &) {
        // a caller that swallows the failure still cannot commit the half-done work
    }
    QVERIFY_THROWS_EXCEPTION(DbError, outer.commit());
    // By the time commit has thrown, row A written before the inner scope is gone as well, so the
    // whole outer work was undone.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM T1")), QStringLiteral("0"));
}

namespace {
// The registry is shared by the whole process and refuses a second registration of a name, so the
// static flag makes repeated calls from several tests harmless.
void registerTestProcedures()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Inserts a row; refuses through AERROR_MSG when ANOTE is "refuse"; throws when "throw".
    ProcRegistry::instance().add(
        QStringLiteral("PR_TST000_01"),
        {"AK", "AAMT", "ANOTE", "AU_EMP_NO", "AU_IP", "AERROR_MSG OUT", "ACOUNT OUT"},
        [](ProcCall &call) {
            // call.in returns the caller's text for a parameter; the insert runs on the connection
            // the call was given.
            call.db().exec(QStringLiteral("INSERT INTO T1 (K, AMT, NOTE) VALUES (:K, :A, :N)"),
                           {{"K", call.in("AK")}, {"A", call.in("AAMT")}, {"N", call.in("ANOTE")}});
            if (call.in("ANOTE") == QLatin1String("refuse"))
                call.refuse(QStringLiteral("거절되었습니다."));
            if (call.in("ANOTE") == QLatin1String("throw"))
                throw DbError(QStringLiteral("서버 오류"));
            // ACOUNT receives the row count after this call's own insert, so inside a caller's
            // transaction it includes rows not yet committed.
            call.out("ACOUNT", call.db().scalar(QStringLiteral("SELECT COUNT(*) FROM T1")));
        });
}
} // namespace

void TestDatabase::procedureIntrospection()
{
    registerTestProcedures();
    StoredProc p(*m_db);
    // The name is given in lower case and still resolves to PR_TST000_01, so lookup ignores case.
    p.setName(QStringLiteral("pr_tst000_01"));
    // Names keep their declared order with the " OUT" suffix removed; index 5 is AERROR_MSG, which
    // is flagged as output.
    QCOMPARE(p.paramNames(), (QStringList{"AK", "AAMT", "ANOTE", "AU_EMP_NO", "AU_IP",
                                          "AERROR_MSG", "ACOUNT"}));
    QVERIFY(p.params().at(5).output);
    QVERIFY(!p.params().at(0).output);
    // Both an unknown parameter name and an unknown procedure name throw DbError.
    QVERIFY_THROWS_EXCEPTION(DbError, p.setParam("ANOPE", "x"));
    QVERIFY_THROWS_EXCEPTION(DbError, p.setName("PR_NONE_01"));
}

void TestDatabase::procedureOwnTransaction_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("throws");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("rows");
    // A refusal gives no exception but sets errorText and undoes the insert (0 rows); a thrown
    // DbError also undoes it; only the normal run keeps its row.
    QTest::newRow("ok") << "fine" << false << "" << "1";
    QTest::newRow("refused in output") << "refuse" << false << "거절되었습니다." << "0";
    QTest::newRow("database error") << "throw" << true << "" << "0";
}

void TestDatabase::procedureOwnTransaction()
{
    QFETCH(QString, note);
    QFETCH(bool, throws);
    QFETCH(QString, error);
    QFETCH(QString, rows);
    registerTestProcedures();
    StoredProc p(*m_db);
    p.setName(QStringLiteral("PR_TST000_01"));
    p.setParam("AK", "X");
    p.setParam("AAMT", "10");
    p.setParam("ANOTE", note);
    if (throws)
        QVERIFY_THROWS_EXCEPTION(DbError, p.exec());
    else
        p.exec();
    QCOMPARE(p.errorText(), error);
    // Called outside any transaction, the procedure runs in one of its own, and that transaction
    // has ended in each of the three cases.
    QVERIFY(!m_db->inTransaction());
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM T1")), rows);
}

void TestDatabase::procedureInCallersTransaction()
{
    registerTestProcedures();
    StoredProc p(*m_db);
    p.setName(QStringLiteral("PR_TST000_01"));
    {
        Transaction tx(*m_db);
        p.setParam("AK", "A");
        p.setParam("ANOTE", "fine");
        p.exec();
        // The procedure sees its own insert, so ACOUNT is 1, and it leaves the caller's
        // transaction open.
        QCOMPARE(p.param("ACOUNT"), QStringLiteral("1"));
        QVERIFY(m_db->inTransaction());  // the procedure did not commit on its own
        p.setParam("AK", "B");
        p.setParam("ANOTE", "throw");
        // The exception leaves tx uncommitted, so leaving the scope undoes row A as well, and the
        // count after it is 0.
        QVERIFY_THROWS_EXCEPTION(DbError, p.exec());
        // the screen rolls back on the first error
    }
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM T1")), QStringLiteral("0"));
}

void TestDatabase::secondCallClearsOutputs()
{
    registerTestProcedures();
    StoredProc p(*m_db);
    p.setName(QStringLiteral("PR_TST000_01"));
    p.setParam("AK", "A");
    p.setParam("ANOTE", "refuse");
    p.exec();
    // The refusal shows through failed() without any exception.
    QVERIFY(p.failed());
    p.setParam("AK", "B");
    p.setParam("ANOTE", "fine");
    p.exec();
    QVERIFY(!p.failed());
    // A later successful call clears both the failed state and the refusal text left in
    // AERROR_MSG.
    QCOMPARE(p.param("AERROR_MSG"), QString());
}

namespace {
// Declared once, parameters beside the body, as the server's procedures are.
void registerSafetyProcedures()
{
    // Same once-only guard as registerTestProcedures.
    static bool done = false;
    if (done)
        return;
    done = true;
    auto &registry = ProcRegistry::instance();
    {
        // Writes its row first, then reads the amount and the date: a malformed value must
        // leave the row out.
        ProcDecl p(QStringLiteral("PR_TST000_02"));
        // Each in() or out() call declares a parameter and returns a handle; the lambda captures
        // the handles by value and uses them to read inputs and set outputs.
        const InParam key = p.in("AK");
        const InParam amount = p.in("AAMT");
        const InParam date = p.in("ADATE");
        const OutParam result = p.out("AAMT_OUT");
        registry.add(p, [=](ProcCall &call) {
            call.db().exec(QStringLiteral("INSERT INTO T1 (K) VALUES (:K)"),
                           {{"K", call.text(key)}});
            // number() parses the text into qint64 and throws DbError naming the parameter when it
            // is malformed; it runs after the insert, which is how the tests show a refusal also
            // undoes earlier writes.
            const qint64 amt = call.number(amount);
            // The date is only checked, not kept; the malformedDateRefused rows show that a blank
            // date passes here.
            call.date(date, true);
            call.set(result, amt);
        });
    }
    {
        // Read-only: run alone it opens no transaction, inside a caller's transaction it runs
        // within it, and on SQLite an attempt to write makes it fail.
        ProcDecl p(QStringLiteral("PR_TST000_03"), ProcKind::ReadOnly);
        const InParam note = p.in("ANOTE");
        const OutParam inTx = p.out("AIN_TX");
        const OutParam count = p.out("ACOUNT");
        registry.add(p, [=](ProcCall &call) {
            // Reports whether a transaction is active while the body runs, so tests can see which
            // transaction the call joined.
            call.set(inTx, call.db().inTransaction() ? QStringLiteral("Y") : QStringLiteral("N"));
            call.set(count, call.db().scalar(QStringLiteral("SELECT COUNT(*) FROM T1")));
            if (call.text(note) == QLatin1String("write"))
                call.db().exec(QStringLiteral("INSERT INTO T1 (K) VALUES ('RO')"));
        });
    }
    {
        // Autonomous: on PostgreSQL it commits at once beside an open save, while on SQLite it is
        // refused while a save is open.
        ProcDecl p(QStringLiteral("PR_TST000_04"), ProcKind::Autonomous);
        const InParam key = p.in("AK");
        const InParam note = p.in("ANOTE");
        // These two are declared without keeping a handle; the call context fills them, and a
        // value set by the caller takes precedence (see callContextFillsAudit).
        p.in("AU_EMP_NO");
        p.in("AU_IP");
        const OutParam err = p.out("AERROR_MSG");
        registry.add(p, [=](ProcCall &call) {
            call.db().exec(QStringLiteral("INSERT INTO T1 (K, NOTE) VALUES (:K, :N)"),
                           {{"K", call.text(key)}, {"N", call.empNo() + u'@' + call.ip()}});
            if (call.text(note) == QLatin1String("refuse"))
                call.refuse(QStringLiteral("거절되었습니다."));
            Q_UNUSED(err);
        });
    }
}

QString countT1(Database &db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM T1"));
}
} // namespace

void TestDatabase::secondRegistrationRefused()
{
    registerSafetyProcedures();
    // Snapshot of the first registration, compared after the refused second one.
    const auto before = ProcRegistry::instance().params(QStringLiteral("PR_TST000_02"));
    // "pr_tst000_02" differs from the registered name only in case and is still refused as a
    // duplicate.
    QVERIFY_THROWS_EXCEPTION(ProcRegistryError,
                             ProcRegistry::instance().add(QStringLiteral("pr_tst000_02"), {"AX"},
                                                          [](ProcCall &) {}));
    // The first registration stands, untouched.
    QCOMPARE(ProcRegistry::instance().params(QStringLiteral("PR_TST000_02")).size(),
             before.size());
    // A parameter declared twice, or without the "A", is a fault of the declaration.
    ProcDecl twice(QStringLiteral("PR_TST000_99"));
    twice.in("AK");
    // "ak" differs from "AK" only in case, so it counts as the same parameter.
    QVERIFY_THROWS_EXCEPTION(ProcRegistryError, twice.in("ak"));
    QVERIFY_THROWS_EXCEPTION(ProcRegistryError, twice.out("K"));
}

void TestDatabase::malformedNumberRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("value");
    // Accepted: digits, surrounding blanks (trimmed), a leading minus, and blank, which reads as
    // 0. Refused: thousands separators, letters, a bare sign, decimals, and 20 nines, which is
    // past the qint64 maximum of about 9.22e18.
    QTest::newRow("digits") << "1200" << true << qint64(1200);
    QTest::newRow("blanks around") << " 7 " << true << qint64(7);
    QTest::newRow("negative") << "-3000" << true << qint64(-3000);
    QTest::newRow("blank is zero") << "" << true << qint64(0);
    QTest::newRow("separators") << "1,000" << false << qint64(0);
    QTest::newRow("letters") << "12a" << false << qint64(0);
    QTest::newRow("sign alone") << "-" << false << qint64(0);
    QTest::newRow("decimal") << "1.5" << false << qint64(0);
    QTest::newRow("too large") << "99999999999999999999" << false << qint64(0);
}

void TestDatabase::malformedNumberRefused()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, value);
    registerSafetyProcedures();
    StoredProc p(*m_db);
    p.setName(QStringLiteral("PR_TST000_02"));
    p.setParam("AK", "A");
    // ADATE is left unset and so is blank, which the date check accepts.
    p.setParam("AAMT", text);
    if (ok) {
        p.exec();
        QCOMPARE(p.param("AAMT_OUT").toLongLong(), value);
        QCOMPARE(countT1(*m_db), QStringLiteral("1"));
        return;
    }
    try {
        p.exec();
        QFAIL("a malformed number was accepted");
    } catch (const DbError &e) {
        // The error must name the parameter and contain the procedure layer's fixed not-a-number
        // text.
        QVERIFY2(e.text().contains(QLatin1String("AAMT")), qPrintable(e.text()));
        QVERIFY2(e.text().contains(QStringLiteral("숫자가 아닙니다")), qPrintable(e.text()));
    }
    QCOMPARE(countT1(*m_db), QStringLiteral("0"));  // nothing of the call stays
}

void TestDatabase::malformedDateRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    // Only eight digits in year-month-day order pass, and the day must exist in that month: the
    // leap-day row passes, the non-leap one fails, and dashed or six-digit forms fail.
    QTest::newRow("date") << "20261214" << true;
    QTest::newRow("blank allowed") << "" << true;
    QTest::newRow("leap day") << "20240229" << true;
    QTest::newRow("no such day") << "20250229" << false;
    QTest::newRow("formatted") << "2026-12-14" << false;
    QTest::newRow("short") << "261214" << false;
}

void TestDatabase::malformedDateRefused()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    registerSafetyProcedures();
    StoredProc p(*m_db);
    p.setName(QStringLiteral("PR_TST000_02"));
    p.setParam("AK", "A");
    p.setParam("ADATE", text);
    if (ok) {
        p.exec();
    } else {
        try {
            p.exec();
            QFAIL("a malformed date was accepted");
        } catch (const DbError &e) {
            QVERIFY2(e.text().contains(QLatin1String("ADATE")), qPrintable(e.text()));
        }
    }
    // Either the insert stays or the whole call is undone; a refused date never leaves a partial
    // row.
    QCOMPARE(countT1(*m_db), ok ? QStringLiteral("1") : QStringLiteral("0"));
}

void TestDatabase::readOnlyProcedureTakesNoLock()
{
    registerSafetyProcedures();
    StoredProc p(*m_db);
    p.setName(QStringLiteral("PR_TST000_03"));
    // Called with no transaction open it reports "N", because a read-only call starts none of its
    // own.
    p.exec();
    QCOMPARE(p.param("AIN_TX"), QStringLiteral("N"));
    {
        // Inside a save it reads what the save has written so far.
        Transaction tx(*m_db);
        m_db->exec(QStringLiteral("INSERT INTO T1 (K) VALUES ('A')"));
        p.exec();
        QCOMPARE(p.param("AIN_TX"), QStringLiteral("Y"));
        // Inside the caller's transaction it sees row A, which is not yet committed.
        QCOMPARE(p.param("ACOUNT"), QStringLiteral("1"));
    }
    // Row A was rolled back when tx left its scope, so T1 is empty again here.
    if (!TestDb::isPostgres()) {
        // On SQLite a read-only procedure that writes is stopped, and the connection is
        // writable again afterwards.
        p.setParam("ANOTE", "write");
        QVERIFY_THROWS_EXCEPTION(DbError, p.exec());
        QCOMPARE(countT1(*m_db), QStringLiteral("0"));
        m_db->exec(QStringLiteral("INSERT INTO T1 (K) VALUES ('B')"));
        // After the refused write a plain insert succeeds, so the connection was not left
        // read-only.
        QCOMPARE(countT1(*m_db), QStringLiteral("1"));
    }
}

void TestDatabase::autonomousWriteSurvivesRollback()
{
    registerSafetyProcedures();
    StoredProc p(*m_db);
    p.setName(QStringLiteral("PR_TST000_04"));
    p.setParam("AK", "CARD");
    if (!TestDb::isPostgres()) {
        // SQLite: the card row is written before the save starts, as the payment flow does.
        p.exec();
        Transaction tx(*m_db);
        m_db->exec(QStringLiteral("INSERT INTO T1 (K) VALUES ('BILL')"));
        tx.rollback();
    } else {
        Transaction tx(*m_db);
        m_db->exec(QStringLiteral("INSERT INTO T1 (K) VALUES ('BILL')"));
        p.exec();  // commits at once on the second connection
        tx.rollback();
    }
    // BILL was rolled back and CARD was kept, so the first and only row of T1 is CARD.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT K FROM T1")), QStringLiteral("CARD"));
}

void TestDatabase::autonomousWriteInsideSqliteSaveFailsAtOnce()
{
    if (TestDb::isPostgres())
        QSKIP("PostgreSQL takes an autonomous write beside an open save");
    registerSafetyProcedures();
    StoredProc p(*m_db);
    p.setName(QStringLiteral("PR_TST000_04"));
    p.setParam("AK", "CARD");
    // A save is open on this process's own SQLite connection when the autonomous call is made.
    Transaction tx(*m_db);
    try {
        p.exec();
        QFAIL("an autonomous write joined or waited for this process's own save");
    } catch (const DbError &e) {
        // Refused before trying: not the busy-timeout failure of a locked file.
        QVERIFY2(e.text().contains(QStringLiteral("저장 트랜잭션 밖에서")), qPrintable(e.text()));
    }
    QVERIFY(m_db->inTransaction());  // the save itself is untouched and can go on
    m_db->exec(QStringLiteral("INSERT INTO T1 (K) VALUES ('BILL')"));
    tx.commit();
    // CARD was never written, so after the committed save T1 holds only BILL.
    QCOMPARE(countT1(*m_db), QStringLiteral("1"));
}

void TestDatabase::autonomousRefusalLeavesNothing()
{
    registerSafetyProcedures();
    StoredProc p(*m_db);
    p.setName(QStringLiteral("PR_TST000_04"));
    p.setParam("AK", "CARD");
    p.setParam("ANOTE", "refuse");
    // The refusal arrives through errorText, not as an exception; the insert is undone, and the
    // autonomous connection is left with no transaction open.
    p.exec();
    QCOMPARE(p.errorText(), QStringLiteral("거절되었습니다."));
    QCOMPARE(countT1(*m_db), QStringLiteral("0"));
    QVERIFY(!m_db->autonomous().inTransaction());
}

void TestDatabase::callContextFillsAudit()
{
    registerSafetyProcedures();
    // The context supplies the employee number and address used for AU_EMP_NO and AU_IP whenever
    // the caller does not set them.
    m_db->setCallContext({QStringLiteral("1001"), QStringLiteral("10.0.0.7"), QStringLiteral("HAI030")});
    StoredProc p(*m_db);
    p.setName(QStringLiteral("PR_TST000_04"));
    p.setParam("AK", "A");
    p.exec();  // the autonomous connection carries the same caller
    p.setParam("AK", "B");
    p.setParam("AU_EMP_NO", "2002");
    p.exec();  // an audit value given by the screen wins
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT NOTE FROM T1 WHERE K = 'A'")),
             QStringLiteral("1001@10.0.0.7"));
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT NOTE FROM T1 WHERE K = 'B'")),
             QStringLiteral("2002@10.0.0.7"));
}

void TestDatabase::missingSqliteFileIsAnError()
{
    Database d(QStringLiteral("missing"));
    const QString path = QDir::temp().filePath(QStringLiteral("golf-no-such-file.db"));
    // Ensures the file is absent first, so the check that it was not created means something.
    QFile::remove(path);
    d.setTarget(ConnectTarget::parse(path));
    QString error;
    QVERIFY(!d.open(&error));
    // The error text names the path that could not be opened.
    QVERIFY(error.contains(path));
    QVERIFY(!QFile::exists(path));  // never silently created
}

void TestDatabase::connectionFailures_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("unreachable server") << "unreachable";
    QTest::newRow("wrong password") << "password";
}

void TestDatabase::connectionFailures()
{
    QFETCH(QString, what);
    ConnectTarget dbTarget;
    if (what == QLatin1String("unreachable")) {
        // Loopback port 1 is used as a target the test expects nothing to accept, so the
        // connection attempt fails.
        dbTarget = ConnectTarget::parse(QStringLiteral("pg://127.0.0.1:1/golf"), "golf", "x");
    } else {
        if (!TestDb::isPostgres())
            QSKIP("needs the PostgreSQL server");
        // The test server asks for passwords on TCP connections.
        dbTarget = TestDb::targetOf(*m_db);
        // Prefixing the real password makes it wrong while keeping host, port and user valid.
        dbTarget.password = QStringLiteral("wrong-") + dbTarget.password;
    }
    // From here MessageSeam records the messages that are shown so they can be checked; stop()
    // ends that at the close.
    MessageSeam::script();
    // Building this object makes the connection attempt; ok() reports whether it succeeded.
    TfrmZZD000 dm(dbTarget);
    QVERIFY(!dm.ok());
    // Exactly one message is shown, and it is of the error kind.
    QCOMPARE(MessageSeam::shown().size(), 1);
    QCOMPARE(MessageSeam::shown().first().kind, QStringLiteral("error"));
    // The message starts with a fixed heading whose parts are separated by "\r" characters,
    // followed by the error detail.
    QVERIFY(MessageSeam::lastMessage().startsWith(
        QStringLiteral("데이터베이스와 연결할 수 없습니다.\r\r에러내용:\r")));
    QVERIFY(MessageSeam::lastMessage().size() > 30);  // carries the server's reason
    MessageSeam::stop();
}

void TestDatabase::tooManyConnectionsMessage_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("tooMany");
    // Three server texts about exhausted connections count as "too many"; a password failure does
    // not.
    QTest::newRow("clients") << "FATAL:  sorry, too many clients already" << true;
    QTest::newRow("reserved") << "FATAL:  remaining connection slots are reserved" << true;
    QTest::newRow("role limit") << "FATAL:  too many connections for role \"golf\"" << true;
    QTest::newRow("other") << "FATAL:  password authentication failed" << false;
}

void TestDatabase::tooManyConnectionsMessage()
{
    QFETCH(QString, server);
    QFETCH(bool, tooMany);
    // For the "too many" texts the message starts with a fixed notice and does not end with the
    // server text; for other texts it ends with the server text as given.
    const QString m = connectionErrorMessage(server);
    QCOMPARE(m.startsWith(QStringLiteral("현재 너무 많은 사용자가")), tooMany);
    QCOMPARE(m.endsWith(server), !tooMany);
}

// QTEST_GUILESS_MAIN supplies main() with a QCoreApplication, and the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
