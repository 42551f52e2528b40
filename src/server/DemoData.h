#pragma once
#include "core/Db.h"

#include <QDate>
#include <functional>

namespace server {

// A believable club for the given day and the days after it (see golf-admin seed-demo).
void seedDemo(db::Database &db, const QDate &today);

// The same club's masters and none of its days (site, codes, employees and menus, business
// places, lockers, members, the course with its carts and caddies): for tests that make their
// own day on it.
void seedDemoMasters(db::Database &db, const QDate &today);

// History for benchmarks: about 400 visits a day with their charges, bills and payments,
// for the given number of days before `until`. progress(done, total) is called now and then.
// Returns the number of rows written.
qint64 seedVolume(db::Database &db, int days, const QDate &until,
                  const std::function<void(int, int)> &progress = {});

} // namespace server
