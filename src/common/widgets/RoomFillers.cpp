/*
 * Fills hotel and building combos by passing the look-ups in RoomServices a visitor that adds each
 * entry to the combo.
 */
#include "common/widgets/RoomFillers.h"

#include "framework/controls/CodeCombo.h"

namespace {

// Adds (name + " ", code) per entry to the combo.
RoomListVisitor addTo(TCodeCombo *combo)
{
    // The combo pointer is captured as is; both fill functions check it for null before this is
    // built.
    return [combo](const QString &code, const QString &name) {
        combo->addItem(name + QLatin1Char(' '), code);
    };
}

} // namespace

bool FillHotelCombo(TCodeCombo *combo)
{
    if (!combo)
        return false;
    // Unlike the code fillers, the combo is emptied before the entries are added.
    combo->clearItems();
    return ForEachHotel(addTo(combo));
}

bool FillBuildingCombo(const QString &hotelCode, TCodeCombo *combo)
{
    if (!combo)
        return false;
    combo->clearItems();
    return ForEachBuilding(hotelCode, addTo(combo));
}
