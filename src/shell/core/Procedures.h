#pragma once
// Stored procedures: C++ functions registered by name with their declared parameter list.
// A procedure runs on the caller's connection inside the caller's transaction; called while
// no transaction is open it runs in one of its own, so each call is atomic.

#include "Db.h"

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

// What a procedure body sees: its inputs, its outputs and the connection.
class ProcCall
{
public:
    ProcCall(Database &db, const QString &name, const QList<ProcParam> &params,
             QHash<QString, QString> &values);
    Database &db() { return m_db; }
    QString name() const { return m_name; }
    // Input value by name ("" when the caller left it empty). Unknown names are a fault.
    QString in(const QString &param) const;
    qint64 inInt(const QString &param) const;
    void out(const QString &param, const QString &value);
    // Refusal through an error output (AERROR_MSG, AERR_MSG or AMSG+AMSGCODE), whichever the
    // procedure declares.
    void refuse(const QString &message, const QString &code = QStringLiteral("9999"));

private:
    const ProcParam *find(const QString &param) const;
    Database &m_db;
    QString m_name;
    const QList<ProcParam> &m_params;
    QHash<QString, QString> &m_values;
};

using ProcBody = std::function<void(ProcCall &)>;

class ProcRegistry
{
public:
    static ProcRegistry &instance();
    // Parameters are written "ANAME" for inputs and "ANAME OUT" (or "ANAME:out") for outputs.
    void add(const QString &name, const QStringList &params, ProcBody body);
    bool contains(const QString &name) const;
    // The declared parameters, in order (empty list for an unknown procedure).
    QList<ProcParam> params(const QString &name) const;
    QStringList names() const;
    ProcBody body(const QString &name) const;

private:
    struct Entry
    {
        QList<ProcParam> params;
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
    Database &m_db;
    QString m_name;
    QList<ProcParam> m_params;
    QHash<QString, QString> m_values;
};

// Failure text from a procedure's outputs: non-empty AERROR_MSG or AERR_MSG, or AMSG when
// AMSGCODE is missing or not "0000".
QString procErrorText(const QList<ProcParam> &params, const QHash<QString, QString> &values);

} // namespace db
