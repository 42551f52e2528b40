/*
 * Gives the TfrmZZH020 lookup dialog the golf grid colours and an Enter key that walks focus
 * forward and presses Search on reaching it.
 */
#include "framework/TfrmHZH000.h"

#include "framework/grid/RealGrid.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPushButton>

TfrmHZH000::TfrmHZH000(const QString &name, QWidget *parent)
    : TfrmZZH020(name, parent)
{
    rgrGrid->setColors(TRealColors::golf());
}

bool TfrmHZH000::edtKeyDown(QWidget *field, QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    QWidget *next = FocusNext(field);
    // Buttons other than Search are stepped over; the guard gives up after 50 steps.
    for (int guard = 0; next && next != bbtSearch && qobject_cast<QAbstractButton *>(next)
                        && guard < 50;
         ++guard)
        next = FocusNext(next);
    if (next == bbtSearch)
        runSearch();
    return true;
}
