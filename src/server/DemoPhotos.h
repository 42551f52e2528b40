#pragma once
// Member photos for the demo data (BX010MS.MEMBER_PHOTO): a few small JPEG portraits.

#include <QByteArray>
#include <QList>

namespace server::demo {

// Small baseline JPEG (JFIF) portraits, each under 2 KB, differing by colour.
QList<QByteArray> demoPhotos();

} // namespace server::demo
