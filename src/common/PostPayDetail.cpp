/*
 * Keeps one process-wide callback that opens a post-pay detail view. A caller registers it with
 * SetPostPayDetailOpener. ShowPostPayDetail calls it only when one is set and none of the four
 * trimmed key fields is blank, and it reports whether it did.
 */
#include "common/PostPayDetail.h"

namespace {

PostPayDetailOpener &opener()
{
    static PostPayDetailOpener registered;
    return registered;
}

} // namespace

void SetPostPayDetailOpener(PostPayDetailOpener open)
{
    opener() = std::move(open);
}

bool HasPostPayDetailOpener()
{
    return bool(opener());
}

bool ShowPostPayDetail(const QString &payUnit, const QString &saleDate, const QString &lockerNo,
                       const QString &lockerSeq)
{
    if (!opener())
        return false;
    const TPostPayDetailKey key{payUnit.trimmed(), saleDate.trimmed(), lockerNo.trimmed(),
                                lockerSeq.trimmed()};
    if (key.PayUnit.isEmpty() || key.SaleDate.isEmpty() || key.LockerNo.isEmpty()
        || key.LockerSeq.isEmpty())
        return false;
    // A copy: the dialog may register another opener while it is open.
    const PostPayDetailOpener open = opener();
    open(key);
    return true;
}
