#pragma once
#include "core/Procedures.h"

namespace server {

// The course's writes: the starter's assignments and the records of caddies, carts and holes,
// one group per file:
//
//   AssignProcedures.cpp      PR_HCI010_01/_02  a team's caddy and cart slots filled, cleared
//   CaddyProcedures.cpp       PR_HDI010_01  caddy records; PR_HDI020_01/_02 attendance;
//                             PR_HDI030_01  penalties
//   CourseRecordProcedures.cpp PR_HGI010_01  carts; PR_HFI010_01  course particulars
//   NoteProcedures.cpp        PR_HCI050_01  member profiles; PR_HCI060_01  accidents
//   ScoreProcedures.cpp       PR_HCI020_01  scorecards; PR_HCI030_01  golf records;
//                             PR_HCI040_01/_02  tournaments and their results
void registerAssignProcedures(db::ProcRegistry &registry);
void registerCaddyProcedures(db::ProcRegistry &registry);
void registerCourseRecordProcedures(db::ProcRegistry &registry);
void registerNoteProcedures(db::ProcRegistry &registry);
void registerScoreProcedures(db::ProcRegistry &registry);

} // namespace server
