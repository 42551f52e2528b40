/*
 * Gathers every area's procedure registrations into the single call that registerServer makes
 * against the shared registry.
 */
#include "server/ServerProcedures.h"

#include "server/CardProcedures.h"
#include "server/FeeEngine.h"
#include "server/CourseProcedures.h"
#include "server/FrontDeskProcedures.h"

namespace server {

// These five registration functions are declared here rather than through an included header; each
// one adds its own area's procedures.
void registerCashReceiptProcedures(db::ProcRegistry &registry);  // CashReceiptProcedures.cpp
void registerSettlementProcedures(db::ProcRegistry &registry);  // SettlementProcedures.cpp
void registerPostingProcedures(db::ProcRegistry &registry);  // PostingProcedures.cpp
void registerTenderProcedures(db::ProcRegistry &registry);  // TenderProcedures.cpp
void registerClosingProcedures(db::ProcRegistry &registry);  // ClosingProcedures.cpp

// Every area adds its procedures to the same registry object; this order only decides the order of
// the add calls.
void registerProcedures(db::ProcRegistry &registry)
{
    registerFeeProcedures(registry);
    registerCardProcedures(registry);
    registerCashReceiptProcedures(registry);
    registerRentalProcedures(registry);
    registerCouponProcedures(registry);
    registerPostPayProcedures(registry);
    registerCheckinProcedures(registry);
    registerTeamProcedures(registry);
    registerAssignProcedures(registry);
    registerCaddyProcedures(registry);
    registerCourseRecordProcedures(registry);
    registerNoteProcedures(registry);
    registerScoreProcedures(registry);
    registerSettlementProcedures(registry);
    registerPostingProcedures(registry);
    registerTenderProcedures(registry);
    registerClosingProcedures(registry);
}

} // namespace server
