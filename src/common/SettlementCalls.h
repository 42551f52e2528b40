#pragma once
// The procedure calls of a fee settlement that every caller makes alike (the settlement screen,
// its payment dialog, golf-admin's simulated day), written once: the bill line of a settlement
// row and the seven calls that cancel one row's settlement. Widget-free; the caller runs them in
// its transaction through its own call function (which adds the employee and workstation).

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace settlementcalls {

using Params = QHash<QString, QString>;
using Call = std::function<void(const QString &procedure, const Params &params)>;

// The parameters of PR_HAI030_02 ("1") that come from one row of the settlement list (the
// list's 36 columns, settlement/ChargeQuery.h): every column of the bill line. The caller adds
// the date, the unit, the bill number and the status.
Params billLineParams(const QStringList &row);

// One row's settlement cancelled, in the order the settlement screen calls them: the charge
// stamp (PR_HAI030_01), the bill or the locker's line (PR_HAI030_02, only when the row has a
// bill number), the cards approved elsewhere (PR_HZI010_04), the room post-pay (PR_HZI010_07),
// the group post-pay (PR_HZI010_06), the certificates (PR_HZI010_05) and the tender lines
// (PR_HAI030_03). `mode` "2" a whole bill, "3" one locker.
void cancelRow(const Call &call, const QString &saleDate, const QString &lockerNo,
               const QString &lockerSeq, const QString &payNo, const QString &eventNo,
               const QString &mode);

} // namespace settlementcalls
