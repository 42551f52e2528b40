#include "server/ServerProcedures.h"

#include "server/CardProcedures.h"
#include "server/FeeEngine.h"
#include "server/FrontDeskProcedures.h"

namespace server {

void registerProcedures(db::ProcRegistry &registry)
{
    registerFeeProcedures(registry);
    registerCardProcedures(registry);
    registerRentalProcedures(registry);
    registerCouponProcedures(registry);
    registerPostPayProcedures(registry);
    registerCheckinProcedures(registry);
    registerTeamProcedures(registry);
}

} // namespace server
