#include "ServerProcedures.h"

namespace server {

void registerProcedures(db::ProcRegistry &registry)
{
    Q_UNUSED(registry);
}

} // namespace server
