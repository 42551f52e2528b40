/*
 * Base for grid inquiry screens. The constructor puts the read-only grid and the hidden info panel
 * side by side in a splitter that fills panMain. It adds the four navigation buttons at the left,
 * puts Excel with the other buttons, and sends the grid's context menu through RunHandler to
 * popGridPopup. OpenQuery and CloseQuery open and close the query together with the grid.
 * isQueryActive reads the grid's state and decides whether the navigation buttons do anything.
 * Each completed search rebuilds popGrid from the grid's columns, and popGridPopup shows that
 * menu.
 */
#include "framework/TfrmZZS020.h"

#include "framework/excel/ExcelExport.h"
#include "framework/grid/RealGrid.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>

TfrmZZS020::TfrmZZS020(const QString &name, QWidget *parent)
    : TfrmZZS010(name, parent)
    , rgrGrid(new TRealGrid(panMain))
    , panInfo(new QFrame(panMain))
    , splInfo(new QSplitter(Qt::Horizontal, panMain))
    , sbtFirst(MakeSpeedButton(panButtons, QStringLiteral("sbtFirst"), QStringLiteral("|◀"),
                               QStringLiteral("처음 자료")))
    , sbtPrior(MakeSpeedButton(panButtons, QStringLiteral("sbtPrior"), QStringLiteral("◀"),
                               QStringLiteral("앞 자료")))
    , sbtNext(MakeSpeedButton(panButtons, QStringLiteral("sbtNext"), QStringLiteral("▶"),
                              QStringLiteral("다음 자료")))
    , sbtLast(MakeSpeedButton(panButtons, QStringLiteral("sbtLast"), QStringLiteral("▶|"),
                              QStringLiteral("마지막 자료")))
    , bbtExcel(MakeButton(panButtons, QStringLiteral("bbtExcel"), QStringLiteral("Excel")))
    , popGrid(new QMenu(this))
{
    rgrGrid->setObjectName(QStringLiteral("rgrGrid"));
    rgrGrid->setReadOnly(true);
    rgrGrid->setRowSelect(true);
    rgrGrid->setColumnsMovable(true);
    rgrGrid->setColumnsSizable(true);
    rgrGrid->setEnterMovesOn(true);
    rgrGrid->setTitleHeight(21);
    rgrGrid->setRowHeight(18);
    panInfo->setObjectName(QStringLiteral("panInfo"));
    panInfo->setFixedWidth(10);
    panInfo->hide();
    splInfo->setObjectName(QStringLiteral("splInfo"));
    // Neither side of the splitter can be dragged down to zero width.
    splInfo->setChildrenCollapsible(false);
    splInfo->addWidget(rgrGrid);
    splInfo->addWidget(panInfo);
    auto layout = new QHBoxLayout(panMain);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splInfo);

    popGrid->setObjectName(QStringLiteral("popGrid"));
    // With this policy a right-click reaches the grid as customContextMenuRequested, which the
    // lambda below handles.
    rgrGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(rgrGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { RunHandler([&] { popGridPopup(pos); }); });

    for (QToolButton *b : {sbtFirst, sbtPrior, sbtNext, sbtLast})
        addLeftButton(b);
    addButton(bbtExcel);
    ConnectClick(sbtFirst, [this] { sbtFirstClick(); });
    ConnectClick(sbtPrior, [this] { sbtPriorClick(); });
    ConnectClick(sbtNext, [this] { sbtNextClick(); });
    ConnectClick(sbtLast, [this] { sbtLastClick(); });
    ConnectClick(bbtExcel, [this] { bbtExcelClick(); });
    addHotkey(QKeySequence(Qt::CTRL | Qt::Key_F11), QStringLiteral("Excel"),
              [this] { bbtExcelClick(); });
}

void TfrmZZS020::OpenQuery()
{
    qryQuery.open();
    rgrGrid->fill(qryQuery, true);
}

bool TfrmZZS020::isQueryActive() const
{
    // Reports the grid's state, not the state of qryQuery.
    return rgrGrid->isActive();
}

void TfrmZZS020::CloseQuery()
{
    // Closes the grid first, then the query, which is the reverse of the order in OpenQuery.
    rgrGrid->close();
    qryQuery.close();
}

void TfrmZZS020::bbtSearchClick()
{
    TfrmZZS010::bbtSearchClick();
}

void TfrmZZS020::afterSearchClick()
{
    TfrmZZS010::afterSearchClick();
    // The chooser is rebuilt after every completed search, so it lists the columns of the new
    // result.
    rebuildColumnChooser();
}

void TfrmZZS020::rebuildColumnChooser()
{
    // clear() deletes the menu's actions and their toggled connections with them, so repeated
    // searches do not pile up handlers.
    popGrid->clear();
    for (int col : rgrGrid->columnsInDisplayOrder()) {
        QAction *item = popGrid->addAction(rgrGrid->columnTitle(col));
        item->setCheckable(true);
        item->setChecked(rgrGrid->isColumnVisible(col));
        // Each item controls the column number captured here; the menu order follows the display
        // order at the time of the rebuild.
        item->setData(col);
        connect(item, &QAction::toggled, this,
                [this, col](bool on) { rgrGrid->setColumnVisible(col, on); });
    }
}

void TfrmZZS020::popGridPopup(const QPoint &pos)
{
    // Before the first search popGrid has no items, so nothing opens.
    if (isGridGrouped() || popGrid->isEmpty())
        return;
    popGrid->popup(rgrGrid->viewport()->mapToGlobal(pos));
}

void TfrmZZS020::sbtFirstClick()
{
    // Navigation does nothing until a result is open.
    if (isQueryActive())
        rgrGrid->moveFirst();
}

void TfrmZZS020::sbtPriorClick()
{
    if (isQueryActive())
        rgrGrid->movePrior();
}

void TfrmZZS020::sbtNextClick()
{
    if (isQueryActive())
        rgrGrid->moveNext();
}

void TfrmZZS020::sbtLastClick()
{
    if (isQueryActive())
        rgrGrid->moveLast();
}

QString TfrmZZS020::ExportGridToExcel()
{
    ExcelExportContext context;
    context.grid = rgrGrid;
    context.caption = windowTitle();
    context.programId = statusPanelText(0);
    context.parent = this;
    context.setStatus = [this](const QString &text) { SetStatusMessage(text); };
    // The leading :: calls the free function of the same name, not this member.
    return ::ExportGridToExcel(context);
}

void TfrmZZS020::bbtExcelClick()
{
    // Builds the same context as ExportGridToExcel and hands it to RunExcelExport after
    // beginHandler.
    beginHandler(bbtExcel);
    ExcelExportContext context;
    context.grid = rgrGrid;
    context.caption = windowTitle();
    context.programId = statusPanelText(0);
    context.parent = this;
    context.setStatus = [this](const QString &text) { SetStatusMessage(text); };
    RunExcelExport(context);
}
