#include "server/CourseProcedures.h"

namespace server {

void registerAssignProcedures(db::ProcRegistry &)
{
}

} // namespace server
