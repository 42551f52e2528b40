#pragma once
// Grid inquiry screens: the result grid `rgrGrid` filling `panMain` (read-only, whole rows
// selected, columns movable and sizable), a hidden 10-pixel `panInfo` at its right, the
// navigation buttons `sbtFirst`, `sbtPrior`, `sbtNext`, `sbtLast` at the left of the buttons
// and `bbtExcel` "Excel" (Ctrl+F11), and the column chooser `popGrid` on the grid.
//
// The result (the client dataset `cdsQuery`) is the grid's: a screen sets up `qryQuery`, then calls
// OpenQuery(), which opens it and fills the grid 100 rows at a time.

#include "framework/TfrmZZS010.h"

class QMenu;
class QSplitter;
class QToolButton;
class TRealGrid;

class TfrmZZS020 : public TfrmZZS010
{
    Q_OBJECT
public:
    explicit TfrmZZS020(const QString &name = QStringLiteral("frmZZS020"),
                        QWidget *parent = nullptr);

    TRealGrid *const rgrGrid;
    QFrame *const panInfo;
    QSplitter *const splInfo;
    QToolButton *const sbtFirst;
    QToolButton *const sbtPrior;
    QToolButton *const sbtNext;
    QToolButton *const sbtLast;
    QPushButton *const bbtExcel;
    QMenu *const popGrid;

    // cdsQuery: opens qryQuery and fills the grid from it (first packet at once).
    void OpenQuery();
    bool isQueryActive() const;
    void CloseQuery();

    void bbtSearchClick() override;
    virtual void bbtExcelClick();
    virtual void sbtFirstClick();
    virtual void sbtPriorClick();
    virtual void sbtNextClick();
    virtual void sbtLastClick();
    // Opens the column chooser at a position of the grid (not while rows are grouped).
    virtual void popGridPopup(const QPoint &pos);
    // Rebuilds popGrid: one item per column, hidden ones too, ticked when visible.
    void rebuildColumnChooser();

    // Writes the grid to an .xls file; returns its name or empty.
    QString ExportGridToExcel();

protected:
    void afterSearchClick() override;
    // The grid shows grouped rows (the column chooser then stays shut). Never here.
    virtual bool isGridGrouped() const { return false; }
};
