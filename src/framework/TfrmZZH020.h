#pragma once
// Modal grid lookup dialogs (519 x 294): the grid `rgrGrid` in `panMain` (read-only, whole rows
// selected, no column moving) filled from `qryQuery` 100 rows at a time, the navigation
// buttons, and a two-panel status bar (program id, message). OK is not the default button:
// a double-click on the grid, or Enter in it, presses OK when a result is open and the current
// row's first field is not empty.

#include "framework/TfrmZZH010.h"

class QToolButton;
class TRealGrid;

class TfrmZZH020 : public TfrmZZH010
{
    Q_OBJECT
public:
    explicit TfrmZZH020(const QString &name = QStringLiteral("frmZZH020"),
                        QWidget *parent = nullptr);

    TRealGrid *const rgrGrid;
    QToolButton *const sbtFirst;
    QToolButton *const sbtPrior;
    QToolButton *const sbtNext;
    QToolButton *const sbtLast;

    // cdsQuery: opens qryQuery and fills the grid.
    void OpenQuery();
    bool isQueryActive() const;
    void CloseQuery();

    void bbtSearchClick() override;
    void bbtOKClick() override;
    void bbtCloseClick() override;
    virtual void rgrGridDblClick();
    // Enter in the grid: OK when a row is chosen. Returns true (Enter is consumed).
    virtual bool rgrGridKeyPress(QKeyEvent *event);
    virtual void sbtFirstClick();
    virtual void sbtPriorClick();
    virtual void sbtNextClick();
    virtual void sbtLastClick();

protected:
    // True when a result is open and the current row's first field is not empty.
    bool hasChosenRow() const;
    void closeEvent(QCloseEvent *event) override;
};
