#pragma once
#include "core/Procedures.h"

namespace server {

// Registers every stored procedure of the server. Each area of the server adds its own
// registration function here.
void registerProcedures(db::ProcRegistry &registry);

} // namespace server
