#pragma once
// Stored procedures: C++ functions registered by name with their declared parameter list.
//
// A procedure is declared once, its parameters and its body side by side:
//
//     db::ProcDecl p(QStringLiteral("PR_HZI010_01"), db::ProcKind::ReadOnly);
//     const db::InParam saleDate = p.in("ASALE_DATE");
//     const db::OutParam greenFee = p.out("AGREEN_FEE");
//     registry.add(p, [=](db::ProcCall &call) { ... call.text(saleDate) ... });
//
// How a call runs depends on the kind:
// - Write: on the caller's connection inside the caller's transaction; called while no
//   transaction is open it runs in one of its own, so each call is atomic.
// - ReadOnly: on the caller's connection; outside a transaction no transaction is opened (no
//   write lock on SQLite, where the connection is also switched to read-only for the call).
// - Autonomous: on the connection's autonomous twin in a transaction of its own, committed at
//   once, so that a later rollback of the caller's save cannot take the rows away.

#include "core/Db.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace db {

struct ProcParam
{
    QString name;       // upper case, starts with "A"
    bool output = false;
};

enum class ProcKind { Write, ReadOnly, Autonomous };

// Handles of declared parameters: a body reads and writes through them, so each name is
// written once, in the declaration.
struct InParam
{
    QString name;
};
struct OutParam
{
    QString name;
};

class ProcDecl
{
public:
    explicit ProcDecl(const QString &name, ProcKind kind = ProcKind::Write);
    InParam in(const char *name);
    OutParam out(const char *name);
    QString name() const { return m_name; }
    ProcKind kind() const { return m_kind; }
    const QList<ProcParam> &params() const { return m_params; }

private:
    void append(const QString &name, bool output);
    QString m_name;
    ProcKind m_kind;
    QList<ProcParam> m_params;
};

// What a procedure body sees: its inputs, its outputs, the connection and who calls.
class ProcCall
{
public:
    ProcCall(Database &db, const QString &name, const QList<ProcParam> &params,
             QHash<QString, QString> &values);
    Database &db() { return m_db; }
    QString name() const { return m_name; }
    const CallContext &context() const { return m_db.callContext(); }
    // The employee and workstation of the call: AU_EMP_NO / AU_IP when the procedure declares
    // them and the caller filled them, else the connection's call context.
    QString empNo() const;
    QString ip() const;

    // Input value by name ("" when the caller left it empty). Unknown names are a fault.
    QString in(const QString &param) const;
    QString text(const InParam &param) const { return in(param.name); }
    // A whole number: blank is 0; anything but an optional sign and digits is refused with a
    // message that names the parameter.
    qint64 inInt(const QString &param) const;
    qint64 number(const InParam &param) const { return inInt(param.name); }
    // A date yyyymmdd: refused unless it is a real calendar date (blank only when allowBlank).
    QString date(const InParam &param, bool allowBlank = false) const;

    void out(const QString &param, const QString &value);
    void set(const OutParam &param, const QString &value) { out(param.name, value); }
    void set(const OutParam &param, qint64 value) { out(param.name, QString::number(value)); }
    // Refusal through an error output (AERROR_MSG, AERR_MSG or AMSG+AMSGCODE), whichever the
    // procedure declares; a procedure without one throws DbError.
    void refuse(const QString &message, const QString &code = QStringLiteral("9999"));

private:
    const ProcParam *find(const QString &param) const;
    Database &m_db;
    QString m_name;
    const QList<ProcParam> &m_params;
    QHash<QString, QString> &m_values;
};

using ProcBody = std::function<void(ProcCall &)>;

// A procedure registered twice, or declared badly. A fault of the program, found at start-up.
class ProcRegistryError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

class ProcRegistry
{
public:
    static ProcRegistry &instance();
    void add(const ProcDecl &decl, ProcBody body);
    // Short form for small procedures and tests: parameters written "ANAME" for inputs and
    // "ANAME OUT" (or "ANAME:out") for outputs.
    void add(const QString &name, const QStringList &params, ProcBody body,
             ProcKind kind = ProcKind::Write);
    bool contains(const QString &name) const;
    // The declared parameters, in order (empty list for an unknown procedure).
    QList<ProcParam> params(const QString &name) const;
    ProcKind kind(const QString &name) const;
    QStringList names() const;
    ProcBody body(const QString &name) const;

private:
    struct Entry
    {
        QList<ProcParam> params;
        ProcKind kind = ProcKind::Write;
        ProcBody body;
    };
    QHash<QString, Entry> m_entries;
};

// A procedure call from a screen (prcProc and its kin). The parameter list comes from the
// registry, as the screens' save cycle asks for it.
class StoredProc
{
public:
    explicit StoredProc(Database &db);
    void setName(const QString &procName);    // throws DbError for an unknown procedure
    QString name() const { return m_name; }
    QList<ProcParam> params() const { return m_params; }
    QStringList paramNames() const;
    bool hasParam(const QString &name) const;
    void setParam(const QString &name, const QString &value);  // throws for unknown names
    void setParam(const QString &name, qint64 value) { setParam(name, QString::number(value)); }
    QString param(const QString &name) const;
    void clearParams();
    // Runs the procedure. A DbError thrown by the body propagates; in its own transaction the
    // call is rolled back both then and when an error output is set.
    void exec();
    // The failure text of the error outputs, empty on success.
    QString errorText() const;
    bool failed() const { return !errorText().isEmpty(); }

private:
    void runBody(Database &db, const ProcBody &body);
    Database &m_db;
    QString m_name;
    ProcKind m_kind = ProcKind::Write;
    QList<ProcParam> m_params;
    QHash<QString, QString> m_values;
};

// Failure text from a procedure's outputs: non-empty AERROR_MSG or AERR_MSG, or AMSG when
// AMSGCODE is missing or not "0000".
QString procErrorText(const QList<ProcParam> &params, const QHash<QString, QString> &values);

} // namespace db
