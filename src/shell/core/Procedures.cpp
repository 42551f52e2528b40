/*
 * Keeps a process-wide registry of procedures, each a name, an ordered parameter list and a C++
 * body, and runs them for StoredProc. ProcDecl builds the upper-cased, A-prefixed, duplicate-free
 * list that ProcRegistry::add stores. StoredProc::setName copies that list and the kind, and
 * setParam fills a value map. exec clears the outputs and hands the same map by reference to a
 * ProcCall, so whatever the body writes through out() is what errorText later reads. The kind
 * chooses the connection and the transaction the body runs in.
 */
#include "core/Procedures.h"

#include "core/Money.h"
#include "core/Utils.h"

#include <QSqlDriver>

#include <sqlite3.h>

namespace db {

namespace {
// Every name is trimmed and upper-cased before it is stored or looked up, so "asale_date " and
// "ASALE_DATE" are the same parameter.
QString norm(const QString &name)
{
    return name.trimmed().toUpper();
}

// Runs a read-only call outside a transaction. On SQLite the call reads inside a deferred
// transaction (it takes no write lock) that is rolled back afterwards, so a procedure declared
// read-only that writes changes nothing and is refused.
template<typename F>
void runReadOnly(Database &db, const QString &name, F &&work)
{
    if (db.backend() != Backend::SQLite) {
        work();
        return;
    }
    sqlite3 *h = nullptr;
    const QVariant handle = db.handle().driver()->handle();
    // The driver handle is used only when Qt reports its type as sqlite3*. Any other handle, or
    // none, runs the work without the guard.
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        h = *static_cast<sqlite3 *const *>(handle.data());
    if (!h) {
        work();
        return;
    }
    // The connection's running count of changed rows is taken before and after. For example, 120
    // before and 121 after means the body wrote one row.
    const sqlite3_int64 before = sqlite3_total_changes64(h);
    if (sqlite3_exec(h, "BEGIN DEFERRED", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(h)));
    try {
        work();
    } catch (...) {
        // The rollback result is ignored, so the body's own exception reaches the caller rather
        // than a rollback failure.
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    const bool wrote = sqlite3_total_changes64(h) != before;
    // The rollback runs even when nothing was written, to close the deferred transaction. Any rows
    // written are therefore already undone when the error is thrown.
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    if (wrote)
        throw DbError(QStringLiteral("%1: 조회 전용 프로시저는 자료를 바꿀 수 없습니다.").arg(name));
}
} // namespace

ProcDecl::ProcDecl(const QString &name, ProcKind kind) : m_name(norm(name)), m_kind(kind) {}

void ProcDecl::append(const QString &name, bool output)
{
    const QString n = norm(name);
    // The check comes after norm, so "aname" passes as "ANAME".
    if (!n.startsWith(QLatin1Char('A')))
        throw ProcRegistryError(QStringLiteral("%1: parameter %2 does not start with A")
                                    .arg(m_name, n).toStdString());
    for (const ProcParam &p : m_params) {
        if (p.name == n)
            throw ProcRegistryError(QStringLiteral("%1: parameter %2 declared twice")
                                        .arg(m_name, n).toStdString());
    }
    m_params.append({n, output});
}

InParam ProcDecl::in(const char *name)
{
    append(QString::fromLatin1(name), false);
    // The handle carries the normalised name, so later lookups made through it match exactly.
    return {m_params.last().name};
}

OutParam ProcDecl::out(const char *name)
{
    append(QString::fromLatin1(name), true);
    return {m_params.last().name};
}

ProcCall::ProcCall(Database &db, const QString &name, const QList<ProcParam> &params,
                   QHash<QString, QString> &values)
    : m_db(db), m_name(name), m_params(params), m_values(values)
{
}

// The returned pointer points into the parameter list held by reference, so it is valid only while
// that list is unchanged.
const ProcParam *ProcCall::find(const QString &param) const
{
    const QString n = norm(param);
    for (const ProcParam &p : m_params) {
        if (p.name == n)
            return &p;
    }
    return nullptr;
}

QString ProcCall::in(const QString &param) const
{
    if (!find(param))
        throw DbError(QStringLiteral("%1: 선언되지 않은 매개변수 %2").arg(m_name, param));
    // A declared parameter the caller never set reads as an empty string.
    return m_values.value(norm(param));
}

qint64 ProcCall::inInt(const QString &param) const
{
    const QString text = in(param).trimmed();
    // Blank text, spaces included, reads as 0 instead of being refused.
    if (text.isEmpty())
        return 0;
    // A sign and digits only: no separators, no decimals.
    const std::optional<qint64> value = money::parseDigits(text);
    if (!value) {
        throw DbError(QStringLiteral("%1: %2의 값 '%3'은(는) 숫자가 아닙니다.")
                          .arg(m_name, norm(param), text));
    }
    return *value;
}

QString ProcCall::date(const InParam &param, bool allowBlank) const
{
    const QString text = in(param.name).trimmed();
    if (text.isEmpty() && allowBlank)
        return text;
    // IsDateText strips separators before checking, so it would accept dashed text. This
    // eight-digit test keeps only pure yyyymmdd.
    bool digits = text.size() == 8;
    for (QChar c : text)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digits || !IsDateText(text)) {
        throw DbError(QStringLiteral("%1: %2의 값 '%3'은(는) 올바른 날짜(yyyymmdd)가 아닙니다.")
                          .arg(m_name, param.name, text));
    }
    return text;
}

QString ProcCall::empNo() const
{
    const QString given = find(QStringLiteral("AU_EMP_NO")) ? in(QStringLiteral("AU_EMP_NO"))
                                                            : QString();
    // If AU_EMP_NO is undeclared, empty or only spaces, the connection's call context supplies the
    // employee.
    return given.trimmed().isEmpty() ? context().empNo : given;
}

QString ProcCall::ip() const
{
    const QString given = find(QStringLiteral("AU_IP")) ? in(QStringLiteral("AU_IP")) : QString();
    return given.trimmed().isEmpty() ? context().ip : given;
}

void ProcCall::out(const QString &param, const QString &value)
{
    const ProcParam *p = find(param);
    // Writing an input or an undeclared name is a fault rather than a silent insert into the map.
    if (!p || !p->output)
        throw DbError(QStringLiteral("%1: 출력 매개변수가 아닙니다: %2").arg(m_name, param));
    // The value is stored under the declared, normalised name, so procErrorText finds it whatever
    // case the body used.
    m_values.insert(p->name, value);
}

void ProcCall::refuse(const QString &message, const QString &code)
{
    // Only the first declared output in this order is set. AMSGCODE gets the code only alongside
    // AMSG. With none of these outputs declared, the refusal becomes a thrown DbError.
    if (find(QStringLiteral("AERROR_MSG"))) {
        out(QStringLiteral("AERROR_MSG"), message);
    } else if (find(QStringLiteral("AERR_MSG"))) {
        out(QStringLiteral("AERR_MSG"), message);
    } else if (find(QStringLiteral("AMSG"))) {
        out(QStringLiteral("AMSG"), message);
        if (find(QStringLiteral("AMSGCODE")))
            out(QStringLiteral("AMSGCODE"), code);
    } else {
        throw DbError(message);
    }
}

ProcRegistry &ProcRegistry::instance()
{
    // A function-local static, so the registry is built on first use.
    static ProcRegistry registry;
    return registry;
}

void ProcRegistry::add(const ProcDecl &decl, ProcBody body)
{
    if (decl.name().isEmpty() || !body)
        throw ProcRegistryError("a procedure needs a name and a body");
    // Names arrive normalised from ProcDecl, so "pr_x" after "PR_X" counts as a duplicate.
    if (m_entries.contains(decl.name())) {
        throw ProcRegistryError(
            QStringLiteral("procedure %1 is registered twice").arg(decl.name()).toStdString());
    }
    m_entries.insert(decl.name(), Entry{decl.params(), decl.kind(), std::move(body)});
}

void ProcRegistry::add(const QString &name, const QStringList &params, ProcBody body,
                       ProcKind kind)
{
    ProcDecl decl(name, kind);
    for (QString p : params) {
        p = p.trimmed();
        bool output = false;
        // " OUT" and ":out" are both four characters long, so chop(4) removes either. For example,
        // "AFEE OUT" becomes "AFEE", marked as an output.
        if (p.endsWith(QLatin1String(" OUT"), Qt::CaseInsensitive)
            || p.endsWith(QLatin1String(":out"), Qt::CaseInsensitive)) {
            output = true;
            p.chop(4);
        }
        // The name is converted to Latin-1 because in() and out() take a C string. The byte array
        // outlives the call.
        const QByteArray n = p.trimmed().toLatin1();
        if (output)
            decl.out(n.constData());
        else
            decl.in(n.constData());
    }
    add(decl, std::move(body));
}

ProcKind ProcRegistry::kind(const QString &name) const
{
    // An unknown name yields a default Entry, so kind reads Write, params reads empty and body is
    // an empty function. setName checks contains before using any of these.
    return m_entries.value(norm(name)).kind;
}

bool ProcRegistry::contains(const QString &name) const
{
    return m_entries.contains(norm(name));
}

QList<ProcParam> ProcRegistry::params(const QString &name) const
{
    return m_entries.value(norm(name)).params;
}

QStringList ProcRegistry::names() const
{
    QStringList n = m_entries.keys();
    n.sort();
    return n;
}

ProcBody ProcRegistry::body(const QString &name) const
{
    return m_entries.value(norm(name)).body;
}

QString procErrorText(const QList<ProcParam> &params, const QHash<QString, QString> &values)
{
    bool hasMsg = false, hasCode = false;
    for (const ProcParam &p : params) {
        if (!p.output)
            continue;
        // A non-blank AERROR_MSG or AERR_MSG is returned at once. Blank ones are passed over, and
        // the loop keeps scanning for AMSG and AMSGCODE.
        if (p.name == QLatin1String("AERROR_MSG") || p.name == QLatin1String("AERR_MSG")) {
            const QString v = values.value(p.name);
            if (!v.trimmed().isEmpty())
                return v;
        }
        hasMsg |= p.name == QLatin1String("AMSG");
        hasCode |= p.name == QLatin1String("AMSGCODE");
    }
    // With AMSGCODE declared, the code decides. Blank or "0000" means success, whatever AMSG
    // holds; any other code returns AMSG, or the code itself when AMSG is empty (code "9999" with
    // empty AMSG gives "9999"). Without AMSGCODE, a non-blank AMSG is the failure.
    if (hasMsg) {
        const QString msg = values.value(QStringLiteral("AMSG"));
        if (hasCode) {
            const QString code = values.value(QStringLiteral("AMSGCODE")).trimmed();
            if (!code.isEmpty() && code != QLatin1String("0000"))
                return msg.isEmpty() ? code : msg;
        } else if (!msg.trimmed().isEmpty()) {
            return msg;
        }
    }
    return {};
}

StoredProc::StoredProc(Database &db) : m_db(db) {}

void StoredProc::setName(const QString &procName)
{
    const QString n = norm(procName);
    if (!ProcRegistry::instance().contains(n))
        throw DbError(QStringLiteral("프로시저가 없습니다: %1").arg(procName));
    // Switching procedures discards the old values, since the parameter list can differ.
    m_name = n;
    m_params = ProcRegistry::instance().params(n);
    m_kind = ProcRegistry::instance().kind(n);
    m_values.clear();
}

QStringList StoredProc::paramNames() const
{
    QStringList out;
    for (const ProcParam &p : m_params)
        out.append(p.name);
    return out;
}

bool StoredProc::hasParam(const QString &name) const
{
    const QString n = norm(name);
    for (const ProcParam &p : m_params) {
        if (p.name == n)
            return true;
    }
    return false;
}

void StoredProc::setParam(const QString &name, const QString &value)
{
    if (!hasParam(name))
        throw DbError(QStringLiteral("%1: 선언되지 않은 매개변수 %2").arg(m_name, name));
    m_values.insert(norm(name), value);
}

QString StoredProc::param(const QString &name) const
{
    return m_values.value(norm(name));
}

void StoredProc::clearParams()
{
    m_values.clear();
}

void StoredProc::exec()
{
    if (m_name.isEmpty())
        throw DbError(QStringLiteral("프로시저 이름이 지정되지 않았습니다."));
    const ProcBody body = ProcRegistry::instance().body(m_name);
    // Outputs start empty on every call, so a second call never shows the first one's message.
    for (const ProcParam &p : m_params) {
        if (p.output)
            m_values.remove(p.name);
    }
    switch (m_kind) {
    case ProcKind::ReadOnly:
        // Inside the caller's transaction the body runs directly, because SQLite cannot nest the
        // deferred BEGIN that runReadOnly would issue.
        if (m_db.inTransaction()) {
            ProcCall call(m_db, m_name, m_params, m_values);
            body(call);
        } else {
            runReadOnly(m_db, m_name, [&] {
                ProcCall call(m_db, m_name, m_params, m_values);
                body(call);
            });
        }
        return;
    case ProcKind::Autonomous:
        runBody(m_db.autonomous(), body);  // owns the twin's transaction: commits at once
        return;
    case ProcKind::Write:
        runBody(m_db, body);
        return;
    }
}

void StoredProc::runBody(Database &db, const ProcBody &body)
{
    Transaction tx(db);
    ProcCall call(db, m_name, m_params, m_values);
    body(call);  // a DbError leaves tx unfinished: rolled back (own) or doomed (caller's)
    // An error output rolls back only a transaction this call opened. Within the caller's
    // transaction, commit is called and the failure remains in the outputs for errorText.
    if (tx.owns() && failed())
        tx.rollback();
    else
        tx.commit();
}

QString StoredProc::errorText() const
{
    return procErrorText(m_params, m_values);
}

} // namespace db
