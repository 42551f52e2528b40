/*
 * Masks personal text for display and installs three SQL scalar functions on a SQLite connection,
 * so SQL that names the PostgreSQL functions of the same names runs on either backend. The two
 * look-up functions each prepare a nested statement on the calling statement's own connection.
 * They bind the arguments as UTF-8 text, step once, and copy the value out before the statement is
 * finalized. The masking function is a thin wrapper around maskPersonalText, which the procedures
 * also call directly. registerSqliteFunctions must run on a SQLite connection before SQL that
 * names these functions is prepared there.
 */
#include "server/Functions.h"

#include <sqlite3.h>

#include <QSqlDriver>

namespace server {

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool allDigits(const QString &s)
{
    for (QChar c : s) {
        if (!isDigit(c)) return false;
    }
    // An empty string is not all digits, so an empty card part or identification number never
    // matches.
    return !s.isEmpty();
}

// Keeps the first `keep` digits, every later digit becomes "*"; other characters stay.
QString maskDigitsAfter(const QString &s, int keep)
{
    QString out = s;
    int seen = 0;
    for (qsizetype i = 0; i < out.size(); ++i) {
        // The && short-circuits, so seen counts digits only: with keep 4, "1234-5678" becomes
        // "1234-****".
        if (isDigit(out.at(i)) && ++seen > keep) out[i] = QLatin1Char('*');
    }
    return out;
}

// Trims blanks (only the space character, as the PostgreSQL twin does).
QString trimBlanks(const QString &s)
{
    // Only U+0020 is stripped; tabs and other whitespace stay and make the text fail the pattern
    // checks below.
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b) == QLatin1Char(' ')) ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' ')) --e;
    return s.mid(b, e - b);
}

bool isIdentificationNumber(const QString &t)
{
    // Accepts "1234561234567" or "123456-1234567"; any other length or dash position is not an
    // identification number.
    if (t.size() == 13) return allDigits(t);
    return t.size() == 14 && t.at(6) == QLatin1Char('-') && allDigits(t.left(6)) &&
           allDigits(t.mid(7));
}

bool isCardNumber(const QString &t)
{
    // A leading digit is required, so text starting with a dash is left alone; later blanks and
    // dashes are skipped in the count, so "1234 5678 9012 3456" has 16 digits and matches.
    if (t.isEmpty() || !isDigit(t.at(0))) return false;
    int digits = 0;
    for (QChar c : t) {
        if (isDigit(c))
            ++digits;
        else if (c != QLatin1Char(' ') && c != QLatin1Char('-'))
            return false;
    }
    return digits >= 14 && digits <= 19;
}

// --- SQLite bindings ---------------------------------------------------------------------------

QString argText(sqlite3_value *v)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    // A SQL NULL yields a null QString; the byte count bounds the copy instead of the terminator.
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context *ctx, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed when
    // this function returns.
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Runs a one-value query on the connection of the calling statement; binds ?1.. as text.
// Returns SQLITE_ROW with the statement positioned, or an error code (statement finalized).
struct Nested
{
    sqlite3_stmt *stmt = nullptr;
    // Finalizing in the destructor releases the statement on every return path; finalizing a null
    // pointer is a no-op, so a failed prepare is covered too.
    ~Nested() { sqlite3_finalize(stmt); }
};

bool prepareNested(sqlite3_context *ctx, Nested &n, const char *sql)
{
    sqlite3 *h = sqlite3_context_db_handle(ctx);
    // On a prepare failure the function result is already set to the connection's error, so
    // callers only return.
    if (sqlite3_prepare_v2(h, sql, -1, &n.stmt, nullptr) != SQLITE_OK) {
        sqlite3_result_error(ctx, sqlite3_errmsg(h), -1);
        return false;
    }
    return true;
}

void fnGetCodeName(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // A NULL head or code gives an empty string rather than NULL, the same as the not-found
    // result.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
        return;
    }
    Nested n;
    if (!prepareNested(ctx, n,
                       "SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = ?1 "
                       "AND TRIM(DETAIL) = TRIM(?2) AND TRIM(DETAIL) <> '' "
                       "ORDER BY SORT_SEQ, DETAIL LIMIT 1"))
        return;
    const QByteArray head = argText(argv[0]).toUtf8();
    const QByteArray code = argText(argv[1]).toUtf8();
    // Both values are bound as text whatever their SQL type, so a numeric code 12 is compared as
    // "12".
    sqlite3_bind_text(n.stmt, 1, head.constData(), int(head.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(n.stmt, 2, code.constData(), int(code.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(n.stmt);
    if (rc == SQLITE_ROW) {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(n.stmt, 0));
        // The column text is copied with SQLITE_TRANSIENT because Nested finalizes the statement,
        // and that buffer with it, when this function returns.
        if (p)
            sqlite3_result_text(ctx, p, sqlite3_column_bytes(n.stmt, 0), SQLITE_TRANSIENT);
        else
            sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
    } else if (rc == SQLITE_DONE) {
        // No matching row, or a code that trims to empty (excluded by the query's <> ''), gives
        // "".
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
    } else {
        sqlite3_result_error(ctx, sqlite3_errmsg(sqlite3_context_db_handle(ctx)), -1);
    }
}

void fnReservationDeposit(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        // A NULL reservation number gives 0, the same as a reservation with no deposit rows.
        sqlite3_result_int64(ctx, 0);
        return;
    }
    Nested n;
    if (!prepareNested(ctx, n,
                       "SELECT COALESCE(SUM(DEPOSIT_AMT), 0) FROM CA030MS WHERE RSV_NO = ?1"))
        return;
    const QByteArray rsv = argText(argv[0]).toUtf8();
    sqlite3_bind_text(n.stmt, 1, rsv.constData(), int(rsv.size()), SQLITE_TRANSIENT);
    // COALESCE over an aggregate returns exactly one row, so anything but SQLITE_ROW is an error.
    if (sqlite3_step(n.stmt) == SQLITE_ROW)
        sqlite3_result_int64(ctx, sqlite3_column_int64(n.stmt, 0));
    else
        sqlite3_result_error(ctx, sqlite3_errmsg(sqlite3_context_db_handle(ctx)), -1);
}

void fnMask(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        // NULL stays NULL here, unlike the look-ups, which turn NULL into "" or 0.
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, maskPersonalText(argText(argv[0])));
}

sqlite3 *sqliteHandle(db::Database &db)
{
    const QVariant h = db.handle().driver() ? db.handle().driver()->handle() : QVariant();
    // The Qt driver handle is used only when it carries the type name sqlite3*; otherwise nullptr
    // is returned, which registerSqliteFunctions turns into a DbError.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3 *const *>(h.constData());
}

}  // namespace

QString maskPersonalText(const QString &text)
{
    // A null string is returned as is, so FN_ZA010MS_04 keeps NULL; an empty string falls through
    // every rule unchanged.
    if (text.isNull()) return text;
    const QString t = trimBlanks(text);
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    // Text containing = is judged only as track-2 data: "1234567890123456=2512" gives
    // "123456789012****=****", while "ab=c" or a 12-digit card part comes back untouched, blanks
    // included.
    if (eq >= 0) {
        const QString card = t.left(eq);
        if (card.size() >= 13 && card.size() <= 19 && allDigits(card))
            return maskDigitsAfter(card, 12) + QLatin1Char('=') +
                   QString(t.size() - eq - 1, QLatin1Char('*'));
        return text;
    }
    // For example, "123456-1234567" keeps seven digits and becomes "123456-1******".
    if (isIdentificationNumber(t)) return maskDigitsAfter(t, 7);
    // "1234-5678-9012-3456" becomes "1234-5678-9012-****"; a masked result is built from the
    // trimmed text.
    if (isCardNumber(t)) return maskDigitsAfter(t, 12);
    return text;
}

void registerSqliteFunctions(db::Database &db)
{
    // PostgreSQL defines these functions in its schema, so nothing is registered there.
    if (db.backend() != db::Backend::SQLite) return;
    sqlite3 *h = sqliteHandle(db);
    if (!h) throw db::DbError(QStringLiteral("SQLite 연결을 찾을 수 없습니다."));
    struct Fn
    {
        const char *name;
        int args;
        int flags;
        void (*call)(sqlite3_context *, int, sqlite3_value **);
    };
    // The look-ups read tables, so only the mask is deterministic.
    const Fn fns[] = {
        {"FN_GET_CODE_NAME", 2, SQLITE_UTF8, fnGetCodeName},
        {"FN_DZH030_02", 1, SQLITE_UTF8, fnReservationDeposit},
        {"FN_ZA010MS_04", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, fnMask},
    };
    for (const Fn &f : fns) {
        // Functions are registered in array order; a failure throws with SQLite's message and
        // leaves the earlier ones registered on the connection.
        if (sqlite3_create_function_v2(h, f.name, f.args, f.flags, nullptr, f.call, nullptr,
                                       nullptr, nullptr) != SQLITE_OK)
            throw db::DbError(QString::fromUtf8(sqlite3_errmsg(h)));
    }
}

}  // namespace server
