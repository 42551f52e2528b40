#pragma once
// The change-list viewer ("GridBack DisPlay", 997 x 284): shows a pending change list in its
// grid (the same columns, 130 pixels each, the same titles and rows) and lists in `memParam`
// the procedure parameter each column maps to ("A" + title).

#include "framework/ChangeList.h"
#include "framework/TfrmZZH000.h"

class QPlainTextEdit;
class TRealGrid;

class TfrmHZH999 : public TfrmZZH000
{
    Q_OBJECT
public:
    explicit TfrmHZH999(QWidget *parent = nullptr);

    TRealGrid *const rgrGrid;
    QPlainTextEdit *const memParam;

    void showChangeList(const TChangeList &list);
};
