#include "ServerProcedures.h"

#include "CardProcedures.h"
#include "FeeEngine.h"

namespace server {

void registerProcedures(db::ProcRegistry &registry)
{
    registerFeeProcedures(registry);
    registerCardProcedures(registry);
}

} // namespace server
