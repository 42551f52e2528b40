#include "server/ServerProcedures.h"

#include "server/CardProcedures.h"
#include "server/FeeEngine.h"

namespace server {

void registerProcedures(db::ProcRegistry &registry)
{
    registerFeeProcedures(registry);
    registerCardProcedures(registry);
}

} // namespace server
