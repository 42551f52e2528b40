#pragma once
// Code combos and grid pick lists filled from the code table ZX010MS (look-ups in
// CodeTables.h). Like the look-ups, they never show a message of their own.

#include "common/CodeTables.h"

class TCodeCombo;
class TRealGrid;

// Appends one entry per code of the group (display DETAIL_NAME + " ", value DETAIL) in the
// order the codes were entered. The combo is not cleared first. False when reading stopped
// on an error (the entries added so far stay).
bool FillCodeCombo(TCodeCombo *combo, const QString &head, const CodeItems &items = {});
// The same for the pick list of a grid column (display DETAIL_NAME without the blank).
bool FillCodeColumn(TRealGrid *grid, int column, const QString &head,
                    const CodeItems &items = {});
