#include "server/CourseProcedures.h"

namespace server {

void registerCourseRecordProcedures(db::ProcRegistry &)
{
}

} // namespace server
