#pragma once
// Sharing an amount out among the players of a party ("1/N"), in whole won.
//
// A total T shared among N rows in units of U gives each row S = U x trunc(T / N / U) and the
// last row T - S x (N - 1), so the rows always add up to T exactly, whatever N and U. The
// truncation is toward zero, so a negative total shares out the same way with the sign turned.
//
// No widgets and no database: the 1/N dialogs (TfrmHZH070, TfrmHZH140) do their sums here.

#include <QList>
#include <QString>
#include <QtGlobal>

namespace BillSplit {

// Refusals, as the dialogs show them.
inline const QString kNoParts = QStringLiteral("1/N 할 고객이 없습니다.");
inline const QString kTooManyParts = QStringLiteral("1/N 인원이 목록의 고객 수보다 많습니다.");
inline const QString kNoUnit = QStringLiteral("1/N 단위를 선택하십시오.");
inline const QString kTooLarge = QStringLiteral("1/N 할 금액이 너무 큽니다.");

struct Shares
{
    QList<qint64> amounts;   // one per part, in order; empty when refused
    QString refusal;         // why nothing was shared, empty when shared
    bool ok() const { return refusal.isEmpty(); }
};

// The shares of `total` among `parts` rows in units of `unit`: parts - 1 equal shares and
// the rest for the last. Refused for fewer than one part or a unit below 1.
Shares SplitEven(qint64 total, int parts, qint64 unit);

// Shares out one column: the rows listed in `rows` (indexes into `column`, any order) give
// up their amounts, whose sum is shared among them with SplitEven; the last of them in list
// order takes the rest. Other rows keep their amounts; a sum of 0 leaves the column as it is.
// Returns the refusal ("" when done): no rows, more rows than the column has (or a row that
// is not in it, or one listed twice), a unit below 1, a sum beyond the range of qint64.
// A refused column is left unchanged.
QString ShareOut(QList<qint64> &column, const QList<int> &rows, qint64 unit);

} // namespace BillSplit
