/*
 * Sets up the server once per process and checks or stores employee passwords held in
 * ZA010MS.PASSWORD_CODE. registerServer adds a database open hook and fills the shared procedure
 * registry. The two password functions each run a single statement keyed by the trimmed employee
 * number.
 */
#include "server/Server.h"

#include "server/Functions.h"
#include "core/Password.h"
#include "core/Procedures.h"
#include "server/ServerProcedures.h"

namespace server {

void registerServer()
{
    // The static flag makes every later call return at once, so the open hook and the procedures
    // are added only once.
    static bool done = false;
    if (done)
        return;
    done = true;
    db::addOpenHook([](db::Database &db) {
        if (db.backend() == db::Backend::SQLite)
            registerSqliteFunctions(db);
    });
    registerProcedures(db::ProcRegistry::instance());
}

bool FN_ZA010MS_02(db::Database &db, const QString &empNo, const QString &password)
{
    if (empNo.trimmed().isEmpty())
        return false;
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT PASSWORD_CODE FROM ZA010MS WHERE EMP_NO = :EMP_NO"));
    q.bind(QStringLiteral("EMP_NO"), empNo.trimmed());
    q.open();
    if (!q.next())
        return false;
    return verifyPassword(password, q.value(0));
}

bool setEmployeePassword(db::Database &db, const QString &empNo, const QString &password)
{
    // exec returns the number of rows changed, so an employee number that matches no row gives
    // false.
    return db.exec(QStringLiteral("UPDATE ZA010MS SET PASSWORD_CODE = :HASH WHERE EMP_NO = :EMP_NO"),
                   {{QStringLiteral("HASH"), hashPassword(password)},
                    {QStringLiteral("EMP_NO"), empNo.trimmed()}})
           > 0;
}

} // namespace server
