/*
 * Fills a code combo, or a grid column's pick list, with the (detail, name) pairs that ForEachCode
 * reads for a code group.
 */
#include "common/widgets/CodeFillers.h"

#include "framework/controls/CodeCombo.h"
#include "framework/grid/RealGrid.h"

// A null combo returns false before anything is read.
bool FillCodeCombo(TCodeCombo *combo, const QString &head, const CodeItems &items)
{
    if (!combo)
        return false;
    return ForEachCode(head, items, [combo](const QString &detail, const QString &name) {
        combo->addItem(name + QLatin1Char(' '), detail);
    });
}

bool FillCodeColumn(TRealGrid *grid, int column, const QString &head, const CodeItems &items)
{
    if (!grid || column < 0 || column >= grid->columnCount())
        return false;
    // The column is copied, changed and written back even when reading failed, so entries read
    // before the error are kept; earlier pick entries are not removed.
    TRealColumn c = grid->column(column);
    c.kind = TRealColumn::PickList;
    const bool ok = ForEachCode(head, items, [&c](const QString &detail, const QString &name) {
        c.pickDisplay.append(name);
        c.pickValues.append(detail);
    });
    grid->setColumn(column, c);
    return ok;
}
