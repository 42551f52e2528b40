/*
 * Builds the golf editable-grid screen on the HZI020 variant and relabels Search.
 */
#include "framework/TfrmHZI020.h"

#include <QPushButton>

TfrmHZI020::TfrmHZI020(const QString &name, QWidget *parent)
    : TEditGridScreen(HZI020, name, parent)
{
    bbtSearch->setText(QStringLiteral("Search(F3)"));
}
