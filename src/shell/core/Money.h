#pragma once
// Amounts of money: whole won in a qint64, read from and written to text without ever passing
// through a floating-point number. Every screen, grid footer, report and receipt that reads or
// shows a whole amount goes through here; each caller keeps its own rule for what it accepts
// around the number (blank text, misplaced separators) and hands the number itself to us.

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace money {

// Reads an amount: optional surrounding white space, an optional '-' or '+', then digits,
// either without separators ("1234567") or grouped by threes with ',' ("1,234,567"; "12,34"
// and "1,2345" are refused, as is a first group starting with 0). No decimals, no letters, no
// blank between sign and digits. Empty text and values outside qint64 are refused.
std::optional<qint64> parse(QStringView text);

// The strictest form: an optional '-' or '+' and at least one digit, nothing else (no blanks,
// no separators). For parameters and stored values.
std::optional<qint64> parseDigits(QStringView text);

// As parse(), but a fraction part (".5", "1,234.50", "2.") is allowed and rounded half away
// from zero to whole won, exactly ("2.5" -> 3, "-2.5" -> -3, "-0.4" -> 0).
std::optional<qint64> parseRounded(QStringView text);

// "-1,234,567": thousands separators.
QString format(qint64 amount);
// "-1234567": no separators.
QString plain(qint64 amount);
// In a screen's display format: a ',' anywhere turns on thousands separators ("#,##0", "0,"),
// otherwise plain ("0"); the count of '0'/'#' right after a '.' gives decimals, printed as
// zeros ("#,##0.00" -> "1,234.00").
QString format(qint64 amount, QStringView pattern);

// a + b, or nothing when the sum leaves qint64.
std::optional<qint64> add(qint64 a, qint64 b);

} // namespace money
