#pragma once
// Number display formats of the screens: "#,##0" and "0," (thousands separators, whole number),
// "#,##0.00" (two decimals), "0" (plain). A "," anywhere in the format turns on thousands
// separators; the count of "0"/"#" after a "." gives the decimals.

#include <QString>

QString FormatNumber(double value, const QString &format);
// Formats number text ("1234", "-1234.5"); text that is not a number comes back unchanged.
QString FormatNumberText(const QString &text, const QString &format);
// Reads number text written with or without thousands separators; ok = false for other text.
double ParseNumberText(const QString &text, bool *ok = nullptr);
