#include "server/CourseProcedures.h"

namespace server {

void registerCaddyProcedures(db::ProcRegistry &)
{
}

} // namespace server
