#pragma once
// Editable-grid input screens, golf variant: as TfrmZZI080, with `bbtSearch` "Search(F3)",
// the message "변경된 자료가 없습니다." for a Save without changes, a question before Cancel
// discards changes, and Cancel disabling and clearing everything inside `panMain`.

#include "framework/TEditGridScreen.h"

class TfrmHZI020 : public TEditGridScreen
{
    Q_OBJECT
public:
    explicit TfrmHZI020(const QString &name = QStringLiteral("frmHZI020"),
                        QWidget *parent = nullptr);
};
