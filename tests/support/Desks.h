#pragma once
// Desks racing on one database: each on a connection of its own, opened before the race, let
// go at the same moment by a semaphore, each doing its work in a transaction of its own that
// commits when the work does not refuse. The tests then look at what the database holds.

#include "core/Db.h"

#include <QHash>
#include <QSemaphore>
#include <QString>
#include <QThread>

#include <functional>
#include <initializer_list>
#include <optional>

namespace race {

// The rounds of a race test: GOLF_RACE_ROUNDS when set, else `fallback`. Keep the fallback
// small: the suite runs every race test on every build; the long runs set the variable.
int rounds(int fallback = 8);

// Calls a stored procedure on `db`: its refusal (the db::DbError it throws, or its error
// output), "" when it went through.
QString call(db::Database &db, const QString &name, const QHash<QString, QString> &params);

class Desk : public QThread
{
public:
    // The work's refusal ("" to commit); a db::DbError it throws counts as a failure.
    using Work = std::function<QString(db::Database &)>;

    // Without `context` the desk calls as employee 1001 at workstation 10.0.0.<id> on the
    // check-in screen (HAI010).
    Desk(const db::ConnectTarget &target, int id, QSemaphore &ready, QSemaphore &go, Work work,
         std::optional<db::CallContext> context = std::nullopt);

    QString refusal;   // the work's refusal, "" when its transaction committed
    QString failure;   // anything else: no connection, a database error, a failed commit

protected:
    void run() override;

private:
    db::ConnectTarget m_target;
    int m_id;
    QSemaphore &m_ready;
    QSemaphore &m_go;
    Work m_work;
    db::CallContext m_context;
};

// Starts the desks (all built on `ready` and `go`), lets them go together once every one has
// opened its connection, and waits for them; false when one has not ended within `timeoutMs`.
bool runTogether(QSemaphore &ready, QSemaphore &go, std::initializer_list<Desk *> desks,
                 int timeoutMs = 60000);

} // namespace race
