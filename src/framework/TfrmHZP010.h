#pragma once
#include "framework/TfrmHZP000.h"

// Golf report layout on A4 landscape paper; otherwise as TfrmHZP000.
class TfrmHZP010 : public TfrmHZP000
{
    Q_OBJECT
public:
    explicit TfrmHZP010(const QString &name = QStringLiteral("frmHZP010"),
                        QObject *parent = nullptr);
};
