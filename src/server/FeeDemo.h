#pragma once
#include "core/Db.h"

#include <QDate>
#include <QString>

namespace server {

// A believable fee table for the demo club (golf-admin seed-demo): members, associates,
// weekday members, family, proxies, guests, member companions, groups, packages, protocol and
// the early bird, on weekdays, weekends and holidays, for 18 and 9 holes; and the public
// holidays of the years around `today`. Needs the reference codes. A fee-rule table that
// already has rules is left as it is; holidays are only added.
void seedFeeDemo(db::Database &db, const QDate &today = QDate::currentDate());

// The demo fee rules as a fee CSV text (FeeCsv.h), without holidays.
QString demoFeeCsv();

} // namespace server
