#pragma once
#include "core/Procedures.h"

namespace server {

// The card ledger's writes. A card row records what the network has already done, so it is
// written on the autonomous connection and committed at once: a later rollback of the payment
// save cannot take it away.
//
//   PR_HZI010_03  one card approval or cancellation row (IA030MS); output APAYSEQ is the
//                 row's payment sequence within its bill, drawn from the bill's counter.
void registerCardProcedures(db::ProcRegistry &registry);

} // namespace server
