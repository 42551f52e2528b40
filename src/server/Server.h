#pragma once
#include "core/Db.h"

namespace server {

// Registers the stored procedures and the server functions. Call once at start-up, before
// the connection opens; later calls do nothing.
void registerServer();

// Employee password check against the stored salted hash (ZA010MS.PASSWORD_CODE).
bool FN_ZA010MS_02(db::Database &db, const QString &empNo, const QString &password);
// Stores a new salted hash for the employee. Returns false when there is no such employee.
bool setEmployeePassword(db::Database &db, const QString &empNo, const QString &password);

} // namespace server
