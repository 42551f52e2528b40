#pragma once
// Editable-grid input screen `TfrmZZI080`: TEditGridScreen in its plain variant (see there for
// how a screen is written).

#include "framework/TEditGridScreen.h"

class TfrmZZI080 : public TEditGridScreen
{
    Q_OBJECT
public:
    explicit TfrmZZI080(const QString &name = QStringLiteral("frmZZI080"),
                        QWidget *parent = nullptr)
        : TEditGridScreen(ZZI080, name, parent)
    {}
};
