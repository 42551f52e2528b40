#pragma once
#include "core/Procedures.h"

namespace server {

// The front desk's writes around the check-in screen, one group per file:
//
//   RentalProcedures.cpp    PR_HAI010_05  a visit's rentals (remove all, add one)
//                           PR_HAI010_06  a visit's fee change, kept in the history HA015HS
//   CouponProcedures.cpp    PR_HAH011_01  package meal coupons: number, phone, one message each
//   PostPayProcedures.cpp   PR_HAI040_01  post-paid business-place bills moved to their locker
//   CheckinProcedures.cpp   PR_HAI010_01  a player visit saved (new, changed, re-keyed, removed)
//                           PR_CAI020_01  the walk-in reservation of a tee time without one
//   TeamProcedures.cpp      PR_HAI010_03/_04/_07  a team's cart charge, caddy/cart slots, remarks
void registerRentalProcedures(db::ProcRegistry &registry);
void registerCouponProcedures(db::ProcRegistry &registry);
void registerPostPayProcedures(db::ProcRegistry &registry);
void registerCheckinProcedures(db::ProcRegistry &registry);
void registerTeamProcedures(db::ProcRegistry &registry);

} // namespace server
