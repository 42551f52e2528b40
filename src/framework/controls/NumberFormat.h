#pragma once
// Number display formats of the screens: "#,##0" and "0," (thousands separators, whole number),
// "#,##0.00" (two decimals), "0" (plain). A "," anywhere in the format turns on thousands
// separators; the count of "0"/"#" after a "." gives the decimals.
//
// Whole numbers (amounts, counts) go through core/Money.h exactly; only figures with decimals
// (rates, averages) are handled as double.

#include <QString>

#include <optional>

// Formats a figure; in a whole-number format it is rounded half away from zero.
QString FormatNumber(double value, const QString &format);
// Formats number text ("1234", "1,234", "-1234.5"); text that is not a number comes back
// unchanged. Whole text, and any text in a whole-number format, is formatted exactly.
QString FormatNumberText(const QString &text, const QString &format);
// Reads number text written with or without thousands separators; ok = false for other text.
double ParseNumberText(const QString &text, bool *ok = nullptr);
// The same text when it holds a whole number (no decimals), exactly; nothing otherwise.
std::optional<qint64> ParseWholeText(const QString &text);
