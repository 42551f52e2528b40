#pragma once
// An example embeddable frame, written the way the program's frames are written: two tender
// rows (a selector edit and its speed button) whose detail panels share one stack.

#include "framework/TfrmZZF000.h"

class QLineEdit;
class QStackedWidget;
class QToolButton;

class TfamZXF900 : public TfrmZZF000
{
    Q_OBJECT
public:
    explicit TfamZXF900(QWidget *parent = nullptr);

    QLineEdit *edtCash;
    QToolButton *sbtCash;
    QLineEdit *edtCard;
    QToolButton *sbtCard;
    QStackedWidget *stkDetail;
    QLineEdit *edtCashAmt;
    QLineEdit *edtCashNote;
    QLineEdit *edtCardAmt;
    // When set, the card button refuses (its handler stops).
    bool cardRefused = false;
    int cardClicks = 0;

    void sbtCashClick();
    void sbtCardClick();
};
