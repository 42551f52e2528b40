#include "Procedures.h"

#include "Utils.h"

namespace db {

namespace {
QString norm(const QString &name)
{
    return name.trimmed().toUpper();
}
} // namespace

ProcCall::ProcCall(Database &db, const QString &name, const QList<ProcParam> &params,
                   QHash<QString, QString> &values)
    : m_db(db), m_name(name), m_params(params), m_values(values)
{
}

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
    return m_values.value(norm(param));
}

qint64 ProcCall::inInt(const QString &param) const
{
    return TextToInt64(in(param).trimmed());
}

void ProcCall::out(const QString &param, const QString &value)
{
    const ProcParam *p = find(param);
    if (!p || !p->output)
        throw DbError(QStringLiteral("%1: 출력 매개변수가 아닙니다: %2").arg(m_name, param));
    m_values.insert(p->name, value);
}

void ProcCall::refuse(const QString &message, const QString &code)
{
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
    static ProcRegistry registry;
    return registry;
}

void ProcRegistry::add(const QString &name, const QStringList &params, ProcBody body)
{
    Entry e;
    for (QString p : params) {
        p = p.trimmed();
        ProcParam pp;
        if (p.endsWith(QLatin1String(" OUT"), Qt::CaseInsensitive)) {
            pp.output = true;
            p.chop(4);
        } else if (p.endsWith(QLatin1String(":out"), Qt::CaseInsensitive)) {
            pp.output = true;
            p.chop(4);
        }
        pp.name = norm(p);
        e.params.append(pp);
    }
    e.body = std::move(body);
    m_entries.insert(norm(name), std::move(e));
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
        if (p.name == QLatin1String("AERROR_MSG") || p.name == QLatin1String("AERR_MSG")) {
            const QString v = values.value(p.name);
            if (!v.trimmed().isEmpty())
                return v;
        }
        hasMsg |= p.name == QLatin1String("AMSG");
        hasCode |= p.name == QLatin1String("AMSGCODE");
    }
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
    m_name = n;
    m_params = ProcRegistry::instance().params(n);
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
    Transaction tx(m_db);
    ProcCall call(m_db, m_name, m_params, m_values);
    body(call);  // a DbError leaves tx unfinished: rolled back (own) or doomed (caller's)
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
