#pragma once
// Golf grid lookup dialogs: TfrmZZH020 in the golf grid colours. Enter in a field moves on,
// past any button but Search; landing on `bbtSearch` presses it.

#include "framework/TfrmZZH020.h"

class TfrmHZH000 : public TfrmZZH020
{
    Q_OBJECT
public:
    explicit TfrmHZH000(const QString &name = QStringLiteral("frmHZH000"),
                        QWidget *parent = nullptr);

    bool edtKeyDown(QWidget *field, QKeyEvent *event) override;
};
