/*
 * Runs the race harness: each Desk thread opens its own connection, releases `ready`, blocks on
 * `go`, then runs its work inside a transaction. runTogether starts the desks, takes `ready` once
 * per desk, then releases `go` as many times, so every desk's work begins together.
 */
#include "support/Desks.h"

#include "core/Procedures.h"

namespace race {

int rounds(int fallback)
{
    const int n = qEnvironmentVariableIntValue("GOLF_RACE_ROUNDS");
    return n > 0 ? n : fallback;
}

QString call(db::Database &db, const QString &name, const QHash<QString, QString> &params)
{
    db::StoredProc proc(db);
    proc.setName(name);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        proc.setParam(it.key(), it.value());
    try {
        proc.exec();
    } catch (const db::DbError &e) {
        // An empty error text becomes a placeholder so a thrown error never reads as "" (success).
        return e.text().isEmpty() ? QStringLiteral("(empty error)") : e.text();
    }
    return proc.errorText();
}

Desk::Desk(const db::ConnectTarget &target, int id, QSemaphore &ready, QSemaphore &go, Work work,
           std::optional<db::CallContext> context)
    : m_target(target), m_id(id), m_ready(ready), m_go(go), m_work(std::move(work)),
      m_context(context.value_or(db::CallContext{QStringLiteral("1001"),
                                                 QStringLiteral("10.0.0.%1").arg(id),
                                                 QStringLiteral("HAI010")}))
{
}

void Desk::run()
{
    db::Database db(QStringLiteral("desk%1").arg(m_id));
    db.setTarget(m_target);
    QString error;
    const bool opened = db.open(&error);
    // Released even when opening failed; otherwise runTogether would block forever in
    // ready.acquire(n).
    m_ready.release();
    m_go.acquire();
    if (!opened) {
        failure = error;
        return;
    }
    db.setCallContext(m_context);
    try {
        db::Transaction tx(db);
        refusal = m_work(db);
        if (refusal.isEmpty())
            tx.commit();
    } catch (const db::DbError &e) {
        failure = e.text();
    }
}

bool runTogether(QSemaphore &ready, QSemaphore &go, std::initializer_list<Desk *> desks,
                 int timeoutMs)
{
    for (Desk *d : desks)
        d->start();
    const int n = int(desks.size());
    ready.acquire(n);
    go.release(n);
    bool ended = true;
    for (Desk *d : desks)
        ended = d->wait(timeoutMs) && ended;
    return ended;
}

} // namespace race
