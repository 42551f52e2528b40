#pragma once
#include "core/Procedures.h"

namespace server {

// The card ledger's writes. A card row records what the network has already done, so it is
// written on the autonomous connection and committed at once: a later rollback of the payment
// save cannot take it away.
//
//   PR_HZI010_03  one card approval ("1") or cancellation ("2") row (IA030MS); output APAYSEQ
//                 is the row's payment sequence within its bill, drawn from the bill's
//                 counter. A cancellation is stored negative, paired with its approval on the
//                 same bill by AORG_AGREE_NO and carrying the approval's stored card number;
//                 one without such an approval is refused. A row sent again (same bill,
//                 approval number and sign) returns its payment sequence and writes nothing.
void registerCardProcedures(db::ProcRegistry &registry);

} // namespace server
