#pragma once
// Hotel and building combos for room post-pay, filled from the look-ups in RoomServices.h.

#include "common/RoomServices.h"

class TCodeCombo;

// Empties the combo, then one entry per hotel that has rooms (display name + " ", value the
// business code), ordered by code. True when all were read.
bool FillHotelCombo(TCodeCombo *combo);
// Empties the combo, then one entry per building of the hotel that has rooms (display
// DONG_NAME + " ", value DONG_GUBUN). True when all were read.
bool FillBuildingCombo(const QString &hotelCode, TCodeCombo *combo);
