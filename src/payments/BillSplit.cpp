/*
 * ShareOut checks the row list and the unit before writing anything, and sums the listed amounts
 * with money::add so an overflow is refused. It then writes SplitEven's shares back in ascending
 * row order, so the highest listed row takes the rest.
 */
#include "payments/BillSplit.h"

#include "core/Money.h"

#include <algorithm>

namespace BillSplit {

Shares SplitEven(qint64 total, int parts, qint64 unit)
{
    Shares result;
    if (parts < 1) {
        result.refusal = kNoParts;
        return result;
    }
    if (unit < 1) {
        result.refusal = kNoUnit;
        return result;
    }
    // trunc(trunc(T / N) / U) is trunc(T / (N x U)) exactly, without the product overflowing;
    // |S x (N - 1)| never exceeds |T|.
    const qint64 share = total / parts / unit * unit;
    // Example: 10000 among 3 in units of 100. 10000/3 is 3333 and /100 is 33, so each share is
    // 3300 and the last gets 10000 - 6600 = 3400.
    result.amounts.fill(share, parts);
    result.amounts.last() = total - share * (parts - 1);
    return result;
}

QString ShareOut(QList<qint64> &column, const QList<int> &rows, qint64 unit)
{
    if (rows.isEmpty())
        return kNoParts;
    if (rows.size() > column.size())
        return kTooManyParts;
    QList<int> ordered = rows;
    std::sort(ordered.begin(), ordered.end());
    if (ordered.first() < 0 || ordered.last() >= column.size()
        || std::adjacent_find(ordered.begin(), ordered.end()) != ordered.end())
        return kTooManyParts;
    if (unit < 1)
        return kNoUnit;

    qint64 total = 0;
    for (int row : ordered) {
        const std::optional<qint64> sum = money::add(total, column.at(row));
        if (!sum)
            return kTooLarge;
        total = *sum;
    }
    // A zero sum would change nothing, so the split is skipped.
    if (total == 0)
        return {};
    const Shares shares = SplitEven(total, int(ordered.size()), unit);
    if (!shares.ok())
        return shares.refusal;
    for (int i = 0; i < ordered.size(); ++i)
        column[ordered.at(i)] = shares.amounts.at(i);
    return {};
}

} // namespace BillSplit
