#pragma once
// The post-paid detail of a settlement unit: the sales lines and payments of the post-paid
// business-place bills of a team ("A"), paying locker ("B") or group ("C"). The dialog that
// shows them belongs to the front desk, which registers its opener here at start-up, so that
// this library does not depend on it.

#include <QString>

#include <functional>

// What the dialog is opened with.
struct TPostPayDetailKey
{
    QString PayUnit;     // settlement unit "A", "B" or "C" (code group H0004)
    QString SaleDate;    // yyyymmdd
    QString LockerNo;
    QString LockerSeq;
};

using PostPayDetailOpener = std::function<void(const TPostPayDetailKey &)>;

// Registers the dialog opener (an empty function removes it).
void SetPostPayDetailOpener(PostPayDetailOpener opener);
bool HasPostPayDetailOpener();

// Opens the post-paid detail dialog modally with these inputs. False (and nothing opened)
// when no opener is registered or an input is missing.
bool ShowPostPayDetail(const QString &payUnit, const QString &saleDate, const QString &lockerNo,
                       const QString &lockerSeq);
