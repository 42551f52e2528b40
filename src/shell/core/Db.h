#pragma once
// The database layer: one connection, SQLite or PostgreSQL behind one code path.
//
// Every value crosses as text: parameters are bound as text (an empty text binds NULL) and
// every field reads as text (NULL reads as empty). Large objects are the one exception and
// travel as bytes. Statements use named parameters (":NAME"); a name used twice binds one value.

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>

struct pg_result;

namespace db {

enum class Backend { SQLite, PostgreSQL };

// What the first launch parameter names. "pg://host[:port]/dbname" (or "postgresql://...")
// selects PostgreSQL; anything else is the path of a SQLite file.
struct ConnectTarget
{
    Backend backend = Backend::SQLite;
    QString database;   // SQLite: file path; PostgreSQL: database name
    QString host;       // PostgreSQL only
    int port = 5432;
    QString userName;
    QString password;

    static ConnectTarget parse(const QString &target, const QString &user = {},
                             const QString &password = {});
    QString describe() const;  // for messages; never holds the password
};

// A database failure. text() is the server's message, shown to the user after the caller's
// own sentence ("자료를 저장하지 못했습니다.\r\r에러내용:\r" + text()).
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &text, const QString &nativeCode = {});
    QString text() const { return m_text; }
    QString nativeCode() const { return m_code; }

private:
    QString m_text;
    QString m_code;
};

// What differs between the two backends, in one place.
class Dialect
{
public:
    explicit Dialect(Backend backend) : m_backend(backend) {}
    Backend backend() const { return m_backend; }
    bool isPostgres() const { return m_backend == Backend::PostgreSQL; }

    QString todayYmd() const;        // SQL expression: the server's date as yyyymmdd
    QString nowText() const;         // SQL expression: yyyymmddhhmmss
    QString forUpdate() const;       // row lock suffix of a SELECT ("" on SQLite)
    QString beginWrite() const;      // statement that starts a write transaction
    QString blobType() const;        // column type of a large object
    QString autoKey() const;         // column type of a generated integer key

private:
    Backend m_backend;
};

// A named-parameter statement turned into positional form.
struct ParsedSql
{
    QString sql;              // with '?' in place of each :NAME
    QStringList order;        // parameter name (upper case) for each '?', in order
    QStringList names;        // distinct names in order of first appearance
};
ParsedSql parseNamedSql(const QString &sql);

class Database;
struct Cursor;

// Who is calling: the employee, the workstation and the screen. Procedures read it to record who
// did what and whose marks and holds they touch, without extra parameters.
struct CallContext
{
    QString empNo;
    QString ip;
    QString program;
};

// Runs after every successful open (the server registers its SQLite functions here).
void addOpenHook(std::function<void(Database &)> hook);

// A statement with named parameters. Reusable: setSql() replaces the statement and its values.
class Query
{
public:
    explicit Query(Database &db);
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    void setSql(const QString &sql);
    QString sql() const { return m_text; }
    QStringList paramNames() const { return m_parsed.names; }
    bool hasParam(const QString &name) const;

    // Binds a value by name (with or without the colon, any case). Unknown names are refused.
    Query &bind(const QString &name, const QString &value);
    Query &bind(const QString &name, qint64 value) { return bind(name, QString::number(value)); }
    Query &bind(const QString &name, int value) { return bind(name, QString::number(value)); }
    Query &bind(const QString &name, const char *value) { return bind(name, QString::fromUtf8(value)); }
    Query &bindBytes(const QString &name, const QByteArray &bytes);
    // Names left without a value, in order (they would bind NULL).
    QStringList unboundParams() const;

    // Runs a SELECT and positions before the first row. Throws DbError.
    void open();
    // Runs any other statement; returns the number of rows it changed. Throws DbError.
    int exec();

    bool next();
    bool isActive() const;
    QStringList fieldNames() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    bool hasField(const QString &name) const;
    QString value(int index) const;
    QString value(const QString &field) const;   // case-insensitive; throws for unknown fields
    QByteArray bytes(const QString &field) const;
    bool isNull(const QString &field) const;
    void close();

    // Convenience: first column of the first row ("" when there is none).
    QString scalar();

private:
    void prepareAndBind();
    void release();
    ::pg_result *runPg();
    QSqlQuery &runSqlite();
    int fieldIndex(const QString &field) const;

    Database &m_db;
    QString m_text;
    ParsedSql m_parsed;
    QHash<QString, QVariant> m_values;
    QSet<QString> m_paramSet;
    std::unique_ptr<QSqlQuery> m_query;   // SQLite: the prepared statement, kept while the text stays
    QByteArray m_pgSql;                   // PostgreSQL: the text with $n placeholders
    QByteArray m_pgStmt;                  // PostgreSQL: name of the prepared statement, if any
    int m_runs = 0;
    quint64 m_preparedGen = 0;
    std::shared_ptr<Cursor> m_cursor;
    QStringList m_fields;
    QHash<QString, int> m_fieldIndex;
};

// The one connection. Tracks its transaction itself so that a transaction is started only
// when none is active.
class Database
{
public:
    explicit Database(const QString &connectionName = QStringLiteral("dbsDB"));
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    void setTarget(const ConnectTarget &dbTarget);
    const ConnectTarget &dbTarget() const { return m_target; }
    Backend backend() const { return m_target.backend; }
    const Dialect &dialect() const { return m_dialect; }

    // Opens the connection. A SQLite file that does not exist is an error, never a new
    // empty database (unless createIfMissing is set, which only the admin tool does).
    bool open(QString *errorText = nullptr);
    void setCreateIfMissing(bool create) { m_createIfMissing = create; }
    void close();
    bool isOpen() const;
    QSqlDatabase &handle() { return m_db; }
    QString connectionName() const { return m_name; }
    // Counts the opens: statements prepared on an earlier opening are not reused.
    quint64 generation() const { return m_generation; }

    bool inTransaction() const { return m_inTransaction; }
    // Throws DbError naming `what` unless a transaction is open (counters and row locks mean
    // nothing in autocommit).
    void requireTransaction(const QString &what) const;
    void begin();
    void commit();
    void rollback() noexcept;

    // Runs one statement with named parameters; returns rows changed.
    int exec(const QString &sql, const QHash<QString, QString> &params = {});
    // First column of the first row, "" when none.
    QString scalar(const QString &sql, const QHash<QString, QString> &params = {});
    // Runs SQL text that may hold several statements separated by ";" (schema scripts).
    void execScript(const QString &script);

    QStringList tables();

    void setCallContext(const CallContext &context) { m_context = context; }
    const CallContext &callContext() const { return m_context; }

    // A second connection to the same target for writes that must outlive this connection's
    // transaction (card and cash-receipt rows, signatures, prepaid top-ups): each use commits at
    // once. Opened on first use with this connection's call context. On SQLite the file has one
    // writer: while this connection holds its write transaction the call fails at once instead
    // of waiting for a lock this process itself holds.
    Database &autonomous();
    bool isAutonomousPeer() const { return m_peerOf != nullptr; }

private:
    friend class Transaction;
    void rawExec(const QString &statement);

    QString m_name;
    ConnectTarget m_target;
    Dialect m_dialect{Backend::SQLite};
    QSqlDatabase m_db;
    bool m_inTransaction = false;
    bool m_rollbackOnly = false;
    bool m_createIfMissing = false;
    quint64 m_generation = 0;
    CallContext m_context;
    std::unique_ptr<Database> m_peer;
    Database *m_peerOf = nullptr;
};

// Runs `work` on the autonomous connection of `db` in a transaction of its own and commits it.
// A DbError from `work` rolls that transaction back and propagates.
void runAutonomous(Database &db, const std::function<void(Database &)> &work);

// Scoped transaction: starts one when none is active and rolls it back unless committed.
// Nested scopes join the outer one; only the outermost commits. An inner scope left by an
// exception, or rolled back explicitly, dooms the whole transaction.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();
    bool owns() const { return m_owner; }

private:
    Database &m_db;
    int m_exceptions = 0;
    bool m_owner = false;
    bool m_done = false;
};

// Runs `work` inside a transaction: the caller's when one is open (joined), else one of its own
// that commits when `work` returns and rolls back when it throws. Every server write goes
// through this or a procedure call, so that a failure in its last statement leaves nothing of
// its first ones behind and its row locks hold until the end.
template<typename F>
auto inTransaction(Database &db, F &&work) -> decltype(work())
{
    Transaction tx(db);
    if constexpr (std::is_void_v<decltype(work())>) {
        work();
        tx.commit();
    } else {
        auto result = work();
        tx.commit();
        return result;
    }
}

} // namespace db
