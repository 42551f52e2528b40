#pragma once
#include "core/Db.h"

#include <QDate>

namespace server {

// Demo rows the shared look-ups need beyond seedDemo's club: on the first settled bill of
// `today`, a card approval that the desk cancelled again (approval and its negative row), so
// that the approval list of a bill has a cancelled card to leave out. Idempotent; does
// nothing when `today` has no settled bill.
void seedCommonDemo(db::Database &db, const QDate &today);

} // namespace server
