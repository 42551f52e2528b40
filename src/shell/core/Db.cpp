/*
 * Puts SQLite (through Qt) and PostgreSQL (through libpq) behind one interface. A Query parses SQL
 * with :NAME parameters once per thread into '?' placeholders ($1..$n for PostgreSQL), binds
 * values by upper-cased name, then opens a Cursor or executes. Prepared statements outlive queries
 * in a per-connection pool tied to the connection's generation, which each successful open raises.
 * Database opens and sets up the connection, runs the open hooks and keeps one transaction level;
 * Transaction objects join an open transaction and mark it rollback-only when a joined scope
 * fails, while an autonomous peer connection commits on its own.
 */
#include "core/Db.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>

#include <libpq-fe.h>

#include <QMutex>

#include <unordered_map>

#include <exception>

namespace db {

// ---------------------------------------------------------------------------------------------
// ConnectTarget

ConnectTarget ConnectTarget::parse(const QString &target, const QString &user, const QString &password)
{
    ConnectTarget dbTarget;
    dbTarget.userName = user;
    dbTarget.password = password;
    const QString t = target.trimmed();
    if (t.startsWith(QLatin1String("pg://"), Qt::CaseInsensitive)
        || t.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)) {
        dbTarget.backend = Backend::PostgreSQL;
        const QUrl url(t.mid(t.indexOf(QLatin1String("://"))).prepend(QLatin1String("pg")));
        dbTarget.host = url.host();
        dbTarget.port = url.port(5432);
        dbTarget.database = url.path().mid(1);
    } else {
        dbTarget.backend = Backend::SQLite;
        dbTarget.database = t;
    }
    return dbTarget;
}

// An empty PostgreSQL host shows as localhost; user and password never appear in the text.
QString ConnectTarget::describe() const
{
    if (backend == Backend::SQLite)
        return database;
    return QStringLiteral("pg://%1:%2/%3").arg(host.isEmpty() ? QStringLiteral("localhost") : host)
        .arg(port).arg(database);
}

// The text also becomes what(), so a handler for std::runtime_error still sees it; nativeCode is
// the SQLSTATE on PostgreSQL and the driver's native code on SQLite.
DbError::DbError(const QString &text, const QString &nativeCode)
    : std::runtime_error(text.toStdString()), m_text(text), m_code(nativeCode)
{
}

// ---------------------------------------------------------------------------------------------
// Dialect

QString Dialect::todayYmd() const
{
    // Both forms give the local date as eight digits, year, month, day, so stored texts compare
    // alike on either backend.
    return isPostgres() ? QStringLiteral("to_char(localtimestamp, 'YYYYMMDD')")
                        : QStringLiteral("strftime('%Y%m%d', 'now', 'localtime')");
}

QString Dialect::nowText() const
{
    return isPostgres() ? QStringLiteral("to_char(localtimestamp, 'YYYYMMDDHH24MISS')")
                        : QStringLiteral("strftime('%Y%m%d%H%M%S', 'now', 'localtime')");
}

QString Dialect::forUpdate() const
{
    return isPostgres() ? QStringLiteral(" FOR UPDATE") : QString();
}

QString Dialect::beginWrite() const
{
    // BEGIN IMMEDIATE makes SQLite take its write lock at the start of the transaction rather than
    // at the first write.
    return isPostgres() ? QStringLiteral("BEGIN ISOLATION LEVEL READ COMMITTED")
                        : QStringLiteral("BEGIN IMMEDIATE");
}

QString Dialect::blobType() const
{
    return isPostgres() ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
}

QString Dialect::autoKey() const
{
    return isPostgres() ? QStringLiteral("BIGSERIAL PRIMARY KEY")
                        : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
}

// ---------------------------------------------------------------------------------------------
// Named parameters

namespace {

// The scanner of quotes and comments that the SQL rewriting steps share. When quoted text
// ('...'), a quoted identifier ("...") or a comment (-- to the end of the line, /* ... */)
// starts at position i, the position of its last character (the end of the text when it is
// not closed); otherwise -1. A doubled quote inside quotes is an escape, not the end.
int skipQuotedOrComment(const QString &sql, int i)
{
    const int n = int(sql.size());
    const QChar c = sql.at(i);
    // Example: for 'it''s' x starting at 0, the doubled quote at 3 and 4 is skipped and 6, the
    // closing quote, is returned.
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        int j = i + 1;
        while (j < n) {
            if (sql.at(j) == c) {
                if (j + 1 < n && sql.at(j + 1) == c) {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        return j;
    }
    if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
        // The span of a line comment includes its newline; with no newline it runs to the last
        // character.
        const int j = sql.indexOf(QLatin1Char('\n'), i);
        return j < 0 ? n - 1 : j;
    }
    if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
        const int j = sql.indexOf(QLatin1String("*/"), i + 2);
        return j < 0 ? n - 1 : j + 1;
    }
    return -1;
}

} // namespace

ParsedSql parseNamedSql(const QString &sql)
{
    ParsedSql out;
    out.sql.reserve(sql.size());
    const int n = int(sql.size());
    // A name must start with a letter or underscore, so ":1" or ": x" stay plain text; later
    // characters may also be digits or '$'.
    auto isNameStart = [](QChar c) { return c.isLetter() || c == QLatin1Char('_'); };
    auto isNameChar = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
    };
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (const int j = skipQuotedOrComment(sql, i); j >= 0) {
            // Quoted text, identifier or comment: copied as it stands.
            out.sql += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && sql.at(i + 1) == QLatin1Char(':')) {
            out.sql += QLatin1String("::");  // PostgreSQL cast
            ++i;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameStart(sql.at(i + 1))) {
            int j = i + 1;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            // Names are upper-cased, so :emp_no and :EMP_NO are one parameter. For "a = :x OR b =
            // :x" order is [X, X], names is [X] and the text becomes "a = ? OR b = ?".
            const QString name = sql.mid(i + 1, j - i - 1).toUpper();
            out.order.append(name);
            if (!out.names.contains(name))
                out.names.append(name);
            out.sql += QLatin1Char('?');
            // j - 1 because the loop's ++i moves on to the first character after the name.
            i = j - 1;
        } else {
            out.sql += c;
        }
    }
    return out;
}

namespace {

QString normName(const QString &name)
{
    // " emp", ":emp" and "EMP" all normalize to EMP.
    QString n = name.trimmed();
    if (n.startsWith(QLatin1Char(':')))
        n.remove(0, 1);
    return n.toUpper();
}

// '?' placeholders become $1..$n for libpq (outside quotes and comments, which parseNamedSql
// copied verbatim).
QByteArray toPgPositional(const QString &sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    // The n-th '?' becomes $n, matching the n-th entry of ParsedSql::order: "a = ? OR b = ?"
    // becomes "a = $1 OR b = $2".
    int k = 0;
    const int n = int(sql.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (const int j = skipQuotedOrComment(sql, i); j >= 0) {
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++k);
        } else {
            out += c;
        }
    }
    return out.toUtf8();
}

PGconn *pgConn(QSqlDatabase &db)
{
    const QVariant h = db.driver()->handle();
    // The driver hands out its libpq connection (type name "pg_conn*" or "PGconn*").
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0
                         && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return nullptr;
    // The variant holds a PGconn pointer; any other driver or handle type gives null, which
    // callers report as not connected.
    return *static_cast<PGconn *const *>(h.data());
}

QString pgError(PGconn *conn, PGresult *res, QString *code)
{
    QString text;
    if (res) {
        text = QString::fromUtf8(PQresultErrorMessage(res)).trimmed();
        if (const char *state = PQresultErrorField(res, PG_DIAG_SQLSTATE))
            *code = QString::fromLatin1(state);
    }
    // The result's own message is preferred; the connection's message is used when there is no
    // result or it has no text.
    if (text.isEmpty() && conn)
        text = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    return text;
}

} // namespace

// The result of a statement, read row by row.
struct Cursor
{
    virtual ~Cursor() = default;
    virtual bool next() = 0;
    virtual bool isNull(int i) const = 0;
    virtual QString text(int i) const = 0;
    virtual QByteArray bytes(int i) const = 0;
    QStringList fields;
};

namespace {

struct SqliteCursor : Cursor
{
    explicit SqliteCursor(QSqlQuery *q) : query(q)
    {
        // Names are upper-cased here as in PgCursor, so field lookups agree on both backends.
        const QSqlRecord rec = q->record();
        for (int i = 0; i < rec.count(); ++i)
            fields.append(rec.fieldName(i).toUpper());
    }
    bool next() override { return query->next(); }
    bool isNull(int i) const override { return query->isNull(i); }
    QString text(int i) const override
    {
        const QVariant v = query->value(i);
        if (v.isNull())
            return {};
        if (v.typeId() == QMetaType::Double) {
            // Whole numbers computed by SQLite (sums, averages) read without ".0".
            const double d = v.toDouble();
            // A sum of 150.0 reads "150"; 2.5 stays "2.5".
            if (d == double(qint64(d)))
                return QString::number(qint64(d));
        }
        return v.toString();
    }
    QByteArray bytes(int i) const override { return query->value(i).toByteArray(); }
    QSqlQuery *query;
};

struct PgCursor : Cursor
{
    // Owns the result and frees it in the destructor; row starts at -1 so the first next() moves
    // to row 0, and a result of zero rows answers false at once.
    explicit PgCursor(PGresult *r) : res(r), rows(PQntuples(r))
    {
        const int n = PQnfields(r);
        for (int i = 0; i < n; ++i)
            fields.append(QString::fromUtf8(PQfname(r, i)).toUpper());
    }
    ~PgCursor() override { PQclear(res); }
    bool next() override { return ++row < rows; }
    bool isNull(int i) const override { return PQgetisnull(res, row, i); }
    QString text(int i) const override
    {
        if (PQgetisnull(res, row, i))
            return {};
        return QString::fromUtf8(PQgetvalue(res, row, i), PQgetlength(res, row, i));
    }
    QByteArray bytes(int i) const override
    {
        if (PQgetisnull(res, row, i))
            return {};
        size_t len = 0;
        // Results come in text format (pgRun asks for format 0), so bytea arrives escaped and is
        // turned back into raw bytes here.
        unsigned char *raw = PQunescapeBytea(
            reinterpret_cast<const unsigned char *>(PQgetvalue(res, row, i)), &len);
        QByteArray out(reinterpret_cast<const char *>(raw), qsizetype(len));
        PQfreemem(raw);
        return out;
    }
    PGresult *res;
    int rows;
    int row = -1;
};

} // namespace


// ---------------------------------------------------------------------------------------------
// Statement pool: the prepared statements a connection keeps between queries. A procedure
// makes its queries anew at each call; the statement of a text already run on the connection
// is taken from here instead of being prepared again. A statement is in the pool only while no
// query holds it. The pool belongs to one opening of its connection and is emptied when the
// connection closes and when a statement changes the schema.

namespace {

// The limit counts statements across all texts of one connection; kPoolPerText caps copies of one
// text, for queries running it at the same time.
constexpr int kPoolLimit = 256;         // statements kept per connection
constexpr int kPoolPerText = 4;         // of one text
constexpr int kSeenLimit = 4096;        // texts remembered as run once

struct StatementPool
{
    // The Database generation this pool was filled under; a mismatch means the connection
    // reopened.
    quint64 generation = 0;
    int size = 0;
    std::unordered_map<std::string, std::vector<std::unique_ptr<QSqlQuery>>> sqlite;
    std::unordered_map<std::string, std::vector<QByteArray>> pg;
    // Lets a text be prepared only from its second run, so one-off texts cost no prepare.
    QSet<QByteArray> pgSeen;            // texts run once, prepared when they come back
};

QMutex &poolMutex()
{
    static QMutex mutex;
    return mutex;
}

std::unordered_map<const Database *, StatementPool> &pools()
{
    // Keyed by Database address and shared by all threads, so every access goes through poolMutex.
    static std::unordered_map<const Database *, StatementPool> all;
    return all;
}

// The connection's pool for its current opening (each connection is used by one thread; the
// map itself is shared).
StatementPool &poolOf(Database &db)
{
    QMutexLocker lock(&poolMutex());
    StatementPool &pool = pools()[&db];
    // A pool from an earlier opening is replaced by an empty one, so statements of a closed
    // connection are never handed out.
    if (pool.generation != db.generation()) {
        pool = StatementPool();
        pool.generation = db.generation();
    }
    return pool;
}

void deallocatePg(Database &db, const QByteArray &name)
{
    if (PGconn *conn = pgConn(db.handle())) {
        // Inside an aborted transaction the server keeps it until the connection ends.
        if (PQtransactionStatus(conn) != PQTRANS_INERROR)
            PQclear(PQexec(conn, QByteArray("DEALLOCATE " + name).constData()));
    }
}

// Drops every pooled statement of the connection (before it closes, or when the schema
// changes under them).
void emptyPool(Database &db, bool connectionOpen)
{
    // The pool is moved out and erased under the lock; DEALLOCATE then runs unlocked, and only
    // when the connection is still open, on the same opening, on PostgreSQL. SQLite statements are
    // freed when dropped goes out of scope.
    StatementPool dropped;
    {
        QMutexLocker lock(&poolMutex());
        auto it = pools().find(&db);
        if (it == pools().end())
            return;
        dropped = std::move(it->second);
        pools().erase(it);
    }
    if (connectionOpen && dropped.generation == db.generation()
        && db.backend() == Backend::PostgreSQL) {
        for (const auto &entry : dropped.pg) {
            for (const QByteArray &name : entry.second)
                deallocatePg(db, name);
        }
    }
}

bool changesSchema(const QString &sql)
{
    // Checks only the first six characters of the trimmed, upper-cased text: "create index" and
    // "drop table" match, while text starting with a comment does not.
    const QString head = sql.trimmed().left(6).toUpper();
    return head.startsWith(QLatin1String("CREATE")) || head.startsWith(QLatin1String("ALTER"))
           || head.startsWith(QLatin1String("DROP"));
}

std::unique_ptr<QSqlQuery> takeSqlite(Database &db, const QString &sql)
{
    StatementPool &pool = poolOf(db);
    auto it = pool.sqlite.find(sql.toStdString());
    if (it == pool.sqlite.end() || it->second.empty())
        return nullptr;
    // Last in, first out; the statement leaves the pool while a query holds it.
    std::unique_ptr<QSqlQuery> q = std::move(it->second.back());
    it->second.pop_back();
    --pool.size;
    return q;
}

// False when the pool is full: the caller frees the statement.
bool giveSqlite(Database &db, const QString &sql, std::unique_ptr<QSqlQuery> &q)
{
    StatementPool &pool = poolOf(db);
    auto &list = pool.sqlite[sql.toStdString()];
    // Refused when either limit is reached; the statement is then not finished and stays with the
    // caller.
    if (pool.size >= kPoolLimit || int(list.size()) >= kPoolPerText)
        return false;
    // finish() drops the pending result so the statement can be executed again later.
    q->finish();
    list.push_back(std::move(q));
    ++pool.size;
    return true;
}

QByteArray takePg(Database &db, const QByteArray &sql)
{
    StatementPool &pool = poolOf(db);
    auto it = pool.pg.find(sql.toStdString());
    if (it == pool.pg.end() || it->second.empty())
        return {};
    QByteArray name = it->second.back();
    it->second.pop_back();
    --pool.size;
    return name;
}

bool givePg(Database &db, const QByteArray &sql, const QByteArray &name)
{
    StatementPool &pool = poolOf(db);
    auto &list = pool.pg[sql.toStdString()];
    if (pool.size >= kPoolLimit || int(list.size()) >= kPoolPerText)
        return false;
    list.push_back(name);
    ++pool.size;
    return true;
}

// True when the text ran on the connection before (and remembers it now).
bool seenBefore(Database &db, const QByteArray &sql)
{
    StatementPool &pool = poolOf(db);
    // The first run of a text records it and answers false; the second answers true. At kSeenLimit
    // texts the whole set is cleared, not just the oldest.
    if (pool.pgSeen.contains(sql))
        return true;
    if (pool.pgSeen.size() >= kSeenLimit)
        pool.pgSeen.clear();
    pool.pgSeen.insert(sql);
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Query

Query::Query(Database &db) : m_db(db) {}

Query::~Query()
{
    // close() before release(), so the statement can go back to the pool.
    close();
    release();
}

namespace {

// A statement text is parsed once per thread: the screens run the same few texts over and over,
// and a query object often switches between several of them.
struct ParsedEntry
{
    ParsedSql parsed;
    QSet<QString> names;
};

const ParsedEntry &parsedOnce(const QString &sql)
{
    thread_local QHash<QString, ParsedEntry> cache;
    auto it = cache.constFind(sql);
    if (it != cache.constEnd())
        return *it;
    if (cache.size() >= 512)   // texts built with values in them would grow it without end
        cache.clear();
    ParsedEntry entry;
    entry.parsed = parseNamedSql(sql);
    // Kept as a set so bind can check names without scanning the list.
    entry.names = QSet<QString>(entry.parsed.names.begin(), entry.parsed.names.end());
    return *cache.insert(sql, std::move(entry));
}

} // namespace

void Query::setSql(const QString &sql)
{
    close();
    // The same text with a parsed statement keeps its prepared statement; a new text releases the
    // old one to the pool first. Values are cleared in every case, so binding must follow setSql.
    if (sql != m_text || m_parsed.sql.isEmpty()) {
        release();
        m_text = sql;
        const ParsedEntry &entry = parsedOnce(sql);
        m_parsed = entry.parsed;
        m_pgSql.clear();
        m_paramSet = entry.names;
    }
    m_values.clear();
}

bool Query::hasParam(const QString &name) const
{
    return m_parsed.names.contains(normName(name));
}

Query &Query::bind(const QString &name, const QString &value)
{
    // Throws for a name the SQL does not contain, so a typo fails loudly rather than running with
    // NULL.
    const QString n = normName(name);
    if (!m_paramSet.contains(n))
        throw DbError(QStringLiteral("알 수 없는 매개변수입니다: %1").arg(name));
    // An empty text is NULL, as the server has always treated it.
    m_values.insert(n, value.isEmpty() ? QVariant() : QVariant(value));
    return *this;
}

Query &Query::bindBytes(const QString &name, const QByteArray &bytes)
{
    const QString n = normName(name);
    if (!m_paramSet.contains(n))
        throw DbError(QStringLiteral("알 수 없는 매개변수입니다: %1").arg(name));
    // Unlike bind, only a null array is NULL; an empty non-null array stays an empty value.
    m_values.insert(n, bytes.isNull() ? QVariant() : QVariant(bytes));
    return *this;
}

QStringList Query::unboundParams() const
{
    // Listed in order of first appearance; such parameters would run as NULL.
    QStringList out;
    for (const QString &n : m_parsed.names) {
        if (!m_values.contains(n))
            out.append(n);
    }
    return out;
}

void Query::prepareAndBind()
{
    // Binds nothing itself: drops the open result, requires an open connection, forgets statements
    // of an earlier opening and empties the pool before schema-changing text.
    close();
    if (!m_db.isOpen())
        throw DbError(QStringLiteral("데이터베이스에 연결되어 있지 않습니다."));
    if (m_preparedGen != m_db.generation())
        release();  // the connection was opened anew: its prepared statements are gone
    if (changesSchema(m_parsed.sql))
        emptyPool(m_db, true);
}

namespace {

[[noreturn]] void throwPg(PGconn *conn, PGresult *res)
{
    // The result is freed before throwing, so callers need no cleanup on failure.
    QString code;
    const QString text = pgError(conn, res, &code);
    if (res)
        PQclear(res);
    throw DbError(text, code);
}

// Runs the statement on PostgreSQL with its values as real parameters (text, or binary for
// large objects): as a prepared statement when stmtName is given, otherwise in one round trip.
PGresult *pgRun(PGconn *conn, const QByteArray &sql, const QByteArray &stmtName,
                const ParsedSql &parsed, const QHash<QString, QVariant> &values)
{
    const int n = int(parsed.order.size());
    std::vector<QByteArray> storage;
    storage.resize(size_t(n));
    std::vector<const char *> vals(size_t(n), nullptr);
    std::vector<int> lens(size_t(n), 0);
    std::vector<int> formats(size_t(n), 0);
    // A NULL keeps a null pointer and length 0, which libpq sends as SQL NULL. Byte arrays go as
    // binary (format 1), all else as UTF-8 text; storage keeps the bytes alive until the call
    // returns.
    for (int i = 0; i < n; ++i) {
        const QVariant v = values.value(parsed.order.at(i));
        if (v.isNull())
            continue;
        if (v.typeId() == QMetaType::QByteArray) {
            storage[size_t(i)] = v.toByteArray();
            formats[size_t(i)] = 1;
        } else {
            storage[size_t(i)] = v.toString().toUtf8();
        }
        vals[size_t(i)] = storage[size_t(i)].constData();
        lens[size_t(i)] = int(storage[size_t(i)].size());
    }
    // No parameter types are given, so the server infers them; the final 0 requests text results.
    PGresult *res = stmtName.isEmpty()
        ? PQexecParams(conn, sql.constData(), n, nullptr, vals.data(), lens.data(),
                       formats.data(), 0)
        : PQexecPrepared(conn, stmtName.constData(), n, vals.data(), lens.data(),
                         formats.data(), 0);
    // A missing result is treated as a fatal error.
    const ExecStatusType st = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
        throwPg(conn, res);
    return res;
}

[[noreturn]] void throwSqlite(const QSqlQuery &q)
{
    const QSqlError e = q.lastError();
    // The server's own text is preferred over Qt's wrapped message.
    throw DbError(e.databaseText().isEmpty() ? e.text() : e.databaseText(), e.nativeErrorCode());
}

} // namespace

void Query::release()
{
    // The cursor goes first because a SqliteCursor points at m_query.
    m_cursor.reset();
    // Only statements of the present opening go back to the pool; older ones are dropped without
    // touching the server.
    const bool current = m_db.isOpen() && m_preparedGen == m_db.generation();
    // The statement goes back to the connection's pool for the next query of the same text.
    if (m_query && current && !giveSqlite(m_db, m_parsed.sql, m_query))
        m_query.reset();
    m_query.reset();
    if (!m_pgStmt.isEmpty() && current && !givePg(m_db, m_pgSql, m_pgStmt))
        deallocatePg(m_db, m_pgStmt);
    m_pgStmt.clear();
    m_runs = 0;
    // m_runs restarts and the generation is stamped, so the next text starts as a one-off.
    m_preparedGen = m_db.generation();
}

::pg_result *Query::runPg()
{
    PGconn *conn = pgConn(m_db.handle());
    if (!conn)
        throw DbError(QStringLiteral("데이터베이스에 연결되어 있지 않습니다."));
    if (m_pgSql.isEmpty())
        m_pgSql = toPgPositional(m_parsed.sql);
    // A text run before on this connection is prepared once and reused (from the pool when
    // an earlier query left it there); a one-off runs in a single round trip.
    if (m_pgStmt.isEmpty())
        m_pgStmt = takePg(m_db, m_pgSql);
    // Example: the first query ever of a text finds no pooled name, seenBefore answers false and
    // m_runs is 0, so it runs once via PQexecParams; a second run of the same query, or of the
    // text by another query, prepares it.
    const bool again = seenBefore(m_db, m_pgSql) || m_runs > 0;
    // No prepare in an aborted transaction, where the server rejects commands; the statement then
    // runs unprepared and fails with the server's own error.
    if (m_pgStmt.isEmpty() && again && PQtransactionStatus(conn) != PQTRANS_INERROR) {
        static quint64 counter = 0;
        // The counter is shared by all connections, giving names golf_q1, golf_q2 and so on.
        const QByteArray name = "golf_q" + QByteArray::number(++counter);
        PGresult *prep = PQprepare(conn, name.constData(), m_pgSql.constData(),
                                   int(m_parsed.order.size()), nullptr);
        // A failed prepare leaves m_pgStmt empty and the run falls back to a single round trip.
        if (prep && PQresultStatus(prep) == PGRES_COMMAND_OK)
            m_pgStmt = name;
        PQclear(prep);
    }
    ++m_runs;
    return pgRun(conn, m_pgSql, m_pgStmt, m_parsed, m_values);
}

QSqlQuery &Query::runSqlite()
{
    // A pooled statement of the same text is reused before a new one is prepared.
    if (!m_query)
        m_query = takeSqlite(m_db, m_parsed.sql);
    if (!m_query) {
        auto q = std::make_unique<QSqlQuery>(m_db.handle());
        q->setForwardOnly(true);
        if (!q->prepare(m_parsed.sql))
            throwSqlite(*q);
        m_query = std::move(q);
    }
    for (int i = 0; i < m_parsed.order.size(); ++i) {
        const QVariant v = m_values.value(m_parsed.order.at(i));
        // Values are bound by position from order; a NULL is bound as a typed null text.
        m_query->bindValue(i, v.isNull() ? QVariant(QMetaType::fromType<QString>()) : v);
    }
    if (!m_query->exec())
        throwSqlite(*m_query);
    // The result stays in m_query, where the SqliteCursor reads it.
    return *m_query;
}

void Query::open()
{
    prepareAndBind();
    std::shared_ptr<Cursor> cursor;
    if (m_db.backend() == Backend::PostgreSQL)
        cursor = std::make_shared<PgCursor>(runPg());
    else
        cursor = std::make_shared<SqliteCursor>(&runSqlite());
    // The field map is rebuilt only when the column list changes; with two columns named CODE,
    // CODE maps to the first.
    if (m_fields != cursor->fields) {
        m_fields = cursor->fields;
        m_fieldIndex.clear();
        for (int i = 0; i < m_fields.size(); ++i) {
            if (!m_fieldIndex.contains(m_fields.at(i)))
                m_fieldIndex.insert(m_fields.at(i), i);
        }
    }
    m_cursor = cursor;
}

int Query::exec()
{
    prepareAndBind();
    if (m_db.backend() == Backend::PostgreSQL) {
        PGresult *res = runPg();
        // PQcmdTuples is empty for statements without a row count, which toInt reads as 0.
        const int rows = QByteArray(PQcmdTuples(res)).toInt();
        PQclear(res);
        return rows;
    }
    QSqlQuery &q = runSqlite();
    const int rows = q.numRowsAffected();
    q.finish();
    // SQLite's -1 for an unknown count becomes 0.
    return rows < 0 ? 0 : rows;
}

bool Query::next()
{
    return m_cursor ? m_cursor->next() : false;
}

bool Query::isActive() const
{
    return bool(m_cursor);
}

bool Query::hasField(const QString &name) const
{
    return m_fieldIndex.contains(name.toUpper());
}

int Query::fieldIndex(const QString &field) const
{
    const auto it = m_fieldIndex.constFind(field.toUpper());
    // Unlike value(int), which answers empty out of range, a missing name throws.
    if (it == m_fieldIndex.constEnd())
        throw DbError(QStringLiteral("필드가 없습니다: %1").arg(field));
    return it.value();
}

QString Query::value(int index) const
{
    if (!m_cursor || index < 0 || index >= m_fields.size())
        return {};
    return m_cursor->text(index);
}

QString Query::value(const QString &field) const
{
    return value(fieldIndex(field));
}

QByteArray Query::bytes(const QString &field) const
{
    const int i = fieldIndex(field);
    // Without an open result this answers empty, but an unknown field still throws.
    return m_cursor ? m_cursor->bytes(i) : QByteArray();
}

bool Query::isNull(const QString &field) const
{
    const int i = fieldIndex(field);
    return m_cursor ? m_cursor->isNull(i) : true;
}

void Query::close()
{
    // Only the result is dropped; the prepared statement stays with the query for its next run.
    m_cursor.reset();
    if (m_query)
        m_query->finish();
}

QString Query::scalar()
{
    open();
    // First column of the first row; empty when there is no row or the value is NULL.
    const QString v = next() ? value(0) : QString();
    close();
    return v;
}

// ---------------------------------------------------------------------------------------------
// Database

Database::Database(const QString &connectionName) : m_name(connectionName) {}

Database::~Database()
{
    // The pool is emptied again with connectionOpen false; m_db is reset before removeDatabase, as
    // Qt requires no live handle to a connection being removed.
    close();
    emptyPool(*this, false);
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

void Database::setTarget(const ConnectTarget &dbTarget)
{
    // Takes effect at the next open; an open connection is left as it is.
    m_target = dbTarget;
    m_dialect = Dialect(dbTarget.backend);
}

namespace {
QList<std::function<void(Database &)>> &openHooks()
{
    // Process-wide; each hook runs after every successful open of any Database, autonomous peers
    // included.
    static QList<std::function<void(Database &)>> hooks;
    return hooks;
}
} // namespace

void addOpenHook(std::function<void(Database &)> hook)
{
    openHooks().append(std::move(hook));
}

bool Database::open(QString *errorText)
{
    if (isOpen())
        return true;
    auto fail = [&](const QString &text) {
        if (errorText)
            *errorText = text;
        m_db.close();
        return false;
    };
    // A registration left under this name is removed so the driver can be added anew.
    if (QSqlDatabase::contains(m_name)) {
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    if (m_target.backend == Backend::SQLite) {
        if (m_target.database.isEmpty())
            return fail(QStringLiteral("데이터베이스 파일이 지정되지 않았습니다."));
        // Without m_createIfMissing a missing file is refused instead of letting SQLite create an
        // empty one.
        if (!m_createIfMissing && !QFileInfo::exists(m_target.database))
            return fail(QStringLiteral("데이터베이스 파일이 없습니다: %1").arg(m_target.database));
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(m_target.database);
        m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
    } else {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        if (!m_target.host.isEmpty())
            m_db.setHostName(m_target.host);
        m_db.setPort(m_target.port);
        m_db.setDatabaseName(m_target.database);
        m_db.setUserName(m_target.userName);
        m_db.setPassword(m_target.password);
        m_db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    }
    if (!m_db.open()) {
        const QSqlError e = m_db.lastError();
        QString text = e.databaseText().trimmed();
        if (text.isEmpty())
            text = e.text().trimmed();
        return fail(text);
    }
    try {
        if (m_target.backend == Backend::SQLite) {
            rawExec(QStringLiteral("PRAGMA busy_timeout = 15000"));
            // WAL lets readers go on while one connection writes.
            rawExec(QStringLiteral("PRAGMA journal_mode = WAL"));
            // A committed payment must survive a power cut: every commit reaches the disk.
            rawExec(QStringLiteral("PRAGMA synchronous = FULL"));
            rawExec(QStringLiteral("PRAGMA foreign_keys = ON"));
        } else {
            rawExec(QStringLiteral("SET client_encoding = 'UTF8'"));
            rawExec(QStringLiteral("SET client_min_messages = WARNING"));
        }
        m_inTransaction = false;
        m_rollbackOnly = false;
        // The generation rises only after setup succeeded, so a failed open never makes stale
        // pooled statements look current.
        ++m_generation;
        // A hook that throws DbError makes the open fail and closes the connection.
        for (const auto &hook : openHooks())
            hook(*this);
    } catch (const DbError &e) {
        return fail(e.text());
    }
    return true;
}

void Database::close()
{
    // The peer closes first; the pool is emptied while the connection is still open, so PostgreSQL
    // statements can be deallocated, then an open transaction is rolled back.
    if (m_peer)
        m_peer->close();
    emptyPool(*this, isOpen());
    if (m_db.isValid() && m_db.isOpen()) {
        if (m_inTransaction)
            rollback();
        m_db.close();
    }
    m_inTransaction = false;
}

bool Database::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

void Database::rawExec(const QString &statement)
{
    // Runs without parameters or pooling; a schema change still empties the pool first.
    if (changesSchema(statement))
        emptyPool(*this, true);
    if (m_target.backend == Backend::PostgreSQL) {
        PGconn *conn = pgConn(m_db);
        if (!conn)
            throw DbError(QStringLiteral("데이터베이스에 연결되어 있지 않습니다."));
        PGresult *res = PQexec(conn, statement.toUtf8().constData());
        const ExecStatusType st = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            QString code;
            const QString text = pgError(conn, res, &code);
            if (res)
                PQclear(res);
            throw DbError(text, code);
        }
        PQclear(res);
        return;
    }
    QSqlQuery q(m_db);
    if (!q.exec(statement)) {
        const QSqlError e = q.lastError();
        throw DbError(e.databaseText().isEmpty() ? e.text() : e.databaseText(), e.nativeErrorCode());
    }
}

void Database::requireTransaction(const QString &what) const
{
    if (!m_inTransaction)
        throw DbError(QStringLiteral("%1: 트랜잭션 밖에서는 실행할 수 없습니다.").arg(what));
}

Database &Database::autonomous()
{
    if (m_peerOf)
        return *this;  // already the autonomous connection: its own transaction serves
    // Inside a transaction this connection holds SQLite's write lock from BEGIN IMMEDIATE, so a
    // second connection could not write.
    if (m_target.backend == Backend::SQLite && m_inTransaction) {
        throw DbError(QStringLiteral(
            "저장 중인 작업이 끝나지 않아 즉시 기록해야 할 자료를 기록할 수 없습니다.\r"
            "(이 작업은 저장 트랜잭션 밖에서 해야 합니다.)"));
    }
    if (!m_peer) {
        m_peer = std::make_unique<Database>(m_name + QStringLiteral("#autonomous"));
        m_peer->m_peerOf = this;
    }
    // Target and call context are refreshed on every call so the peer follows this connection; it
    // opens once and stays open until close().
    m_peer->setTarget(m_target);
    m_peer->setCallContext(m_context);
    if (!m_peer->isOpen()) {
        QString error;
        if (!m_peer->open(&error))
            throw DbError(QStringLiteral("즉시 기록용 연결을 열 수 없습니다: %1").arg(error));
    }
    return *m_peer;
}

void runAutonomous(Database &db, const std::function<void(Database &)> &work)
{
    // If work throws, the Transaction's destructor rolls the peer back and the exception passes
    // on; the main connection's transaction is untouched either way.
    Database &peer = db.autonomous();
    Transaction tx(peer);
    work(peer);
    tx.commit();
}

void Database::begin()
{
    // No nesting: a second begin is ignored, and Transaction tracks who owns the level.
    if (m_inTransaction)
        return;
    rawExec(m_dialect.beginWrite());
    m_inTransaction = true;
    m_rollbackOnly = false;
}

void Database::commit()
{
    if (!m_inTransaction)
        return;
    // A joined scope marked the transaction failed, so commit turns into rollback and throws.
    if (m_rollbackOnly) {
        rollback();
        throw DbError(QStringLiteral("트랜잭션이 취소되어 저장하지 않았습니다."));
    }
    try {
        rawExec(QStringLiteral("COMMIT"));
    } catch (...) {
        // A failed COMMIT is rolled back so the connection never stays inside a transaction.
        rollback();
        throw;
    }
    m_inTransaction = false;
}

void Database::rollback() noexcept
{
    if (!m_inTransaction)
        return;
    // Flags are cleared before ROLLBACK, so even a failing ROLLBACK leaves the object outside a
    // transaction; errors are swallowed to keep noexcept.
    m_inTransaction = false;
    m_rollbackOnly = false;
    try {
        rawExec(QStringLiteral("ROLLBACK"));
    } catch (...) {
    }
}

int Database::exec(const QString &sql, const QHash<QString, QString> &params)
{
    Query q(*this);
    q.setSql(sql);
    // Values go through bind, so an empty text becomes NULL and an unknown name throws.
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bind(it.key(), it.value());
    return q.exec();
}

QString Database::scalar(const QString &sql, const QHash<QString, QString> &params)
{
    Query q(*this);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bind(it.key(), it.value());
    return q.scalar();
}

void Database::execScript(const QString &script)
{
    // Statements end with ";" at the end of a line; function bodies in $$ quotes are kept whole.
    QString current;
    bool inDollar = false;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (!inDollar && (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--"))))
            continue;
        current += line + QLatin1Char('\n');
        // A line with one "$$" enters or leaves a body; "$$ ... $$" on one line counts two and
        // changes nothing. Blank and "--" lines are skipped only outside bodies.
        if (line.count(QLatin1String("$$")) % 2 == 1)
            inDollar = !inDollar;
        if (!inDollar && trimmed.endsWith(QLatin1Char(';'))) {
            rawExec(current.trimmed());
            current.clear();
        }
    }
    // Trailing text without a closing ';' still runs as the last statement.
    if (!current.trimmed().isEmpty())
        rawExec(current.trimmed());
}

QStringList Database::tables()
{
    Query q(*this);
    if (m_target.backend == Backend::PostgreSQL) {
        // Names come upper-cased, matching the upper-cased field names used elsewhere.
        q.setSql(QStringLiteral("SELECT upper(table_name) FROM information_schema.tables "
                                "WHERE table_schema = current_schema() ORDER BY 1"));
    } else {
        q.setSql(QStringLiteral("SELECT upper(name) FROM sqlite_master "
                                "WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite_%' "
                                "ORDER BY 1"));
    }
    QStringList out;
    q.open();
    while (q.next())
        out.append(q.value(0));
    return out;
}

// ---------------------------------------------------------------------------------------------
// Transaction

Transaction::Transaction(Database &db) : m_db(db), m_exceptions(std::uncaught_exceptions())
{
    if (!db.inTransaction()) {
        db.begin();
        m_owner = true;
    }
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    // Owner not committed: rollback. A joined scope left normally changes nothing; left by an
    // exception, it dooms the owner's commit.
    if (m_owner)
        m_db.rollback();
    else if (std::uncaught_exceptions() > m_exceptions)
        m_db.m_rollbackOnly = true;  // a failure inside the joined scope: nothing may commit
}

void Transaction::commit()
{
    if (m_done)
        return;
    m_done = true;
    // Only the owner commits; a joined commit just marks this scope done and leaves the decision
    // to the outer scope.
    if (m_owner)
        m_db.commit();
}

void Transaction::rollback()
{
    if (m_done)
        return;
    m_done = true;
    // A joined rollback cannot end the transaction, so it marks it rollback-only; the owner's
    // commit then rolls back and throws.
    if (m_owner)
        m_db.rollback();
    else
        m_db.m_rollbackOnly = true;
}

} // namespace db
