#pragma once
#include "core/Procedures.h"

namespace server {

// The course's writes: the starter's assignments and the records of caddies, carts and holes,
// one group per file:
//
//   AssignProcedures.cpp      PR_HCI010_01/_02  a team's caddy and cart slots filled, cleared
//   CaddyProcedures.cpp       PR_HDI010_01  caddy records; PR_HDI020_01/_02 attendance;
//                             PR_HDI030_01  penalties
//   CourseRecordProcedures.cpp PR_HGI010_01  carts; PR_HFI010_01  course specifications
void registerAssignProcedures(db::ProcRegistry &registry);
void registerCaddyProcedures(db::ProcRegistry &registry);
void registerCourseRecordProcedures(db::ProcRegistry &registry);

} // namespace server
