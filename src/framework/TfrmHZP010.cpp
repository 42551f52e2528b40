/*
 * Golf report layout on landscape paper, through the protected constructor.
 */
#include "framework/TfrmHZP010.h"

TfrmHZP010::TfrmHZP010(const QString &name, QObject *parent)
    : TfrmHZP000(name, QPageLayout::Landscape, parent)
{
}
