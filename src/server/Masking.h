#pragma once
// Personal data shown masked and saved back: a screen that displays the display form of an
// identification or card number (FN_ZA010MS_04) and saves its row again must never replace
// the stored number with the mask. Procedures that write such columns pass the incoming value
// through keepUnmasked.

#include <QString>

namespace server {

// True when the text is the display form of `stored` and not `stored` itself (the display
// form hides part of it).
bool isMaskedFormOf(const QString &incoming, const QString &stored);

// The value to store: `stored` when `incoming` is only its masked display form, otherwise
// `incoming` (a real change, or an unchanged whole value).
QString keepUnmasked(const QString &incoming, const QString &stored);

} // namespace server
