#include "ServerProcedures.h"

#include "FeeEngine.h"

namespace server {

void registerProcedures(db::ProcRegistry &registry)
{
    Q_UNUSED(registry);
    registerFeeProcedures(registry);
}

} // namespace server
