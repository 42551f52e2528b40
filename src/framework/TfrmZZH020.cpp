/*
 * Builds the grid lookup dialog on the search dialog. The constructor fills panMain with a
 * read-only, row-select grid, puts four navigation buttons at the left of the button row, and
 * wires a double-click or Enter on the grid to OK. OpenQuery and CloseQuery keep qryQuery and the
 * grid's result together, while isQueryActive asks the grid, not the query. hasChosenRow is the
 * single gate for picking a row, and the navigation handlers do nothing until a result is open.
 */
#include "framework/TfrmZZH020.h"

#include "framework/grid/RealGrid.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

TfrmZZH020::TfrmZZH020(const QString &name, QWidget *parent)
    : TfrmZZH010(name, parent)
    , rgrGrid(new TRealGrid(panMain))
    , sbtFirst(MakeSpeedButton(panButtons, QStringLiteral("sbtFirst"), QStringLiteral("|◀"),
                               QStringLiteral("처음 자료")))
    , sbtPrior(MakeSpeedButton(panButtons, QStringLiteral("sbtPrior"), QStringLiteral("◀"),
                               QStringLiteral("앞 자료")))
    , sbtNext(MakeSpeedButton(panButtons, QStringLiteral("sbtNext"), QStringLiteral("▶"),
                              QStringLiteral("다음 자료")))
    , sbtLast(MakeSpeedButton(panButtons, QStringLiteral("sbtLast"), QStringLiteral("▶|"),
                              QStringLiteral("마지막 자료")))
{
    resize(519, 294);
    rgrGrid->setObjectName(QStringLiteral("rgrGrid"));
    rgrGrid->setReadOnly(true);
    rgrGrid->setRowSelect(true);
    rgrGrid->setColumnsMovable(false);
    auto layout = new QHBoxLayout(panMain);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rgrGrid);

    for (QToolButton *b : {sbtFirst, sbtPrior, sbtNext, sbtLast})
        addLeftButton(b);
    ConnectClick(sbtFirst, [this] { sbtFirstClick(); });
    ConnectClick(sbtPrior, [this] { sbtPriorClick(); });
    ConnectClick(sbtNext, [this] { sbtNextClick(); });
    ConnectClick(sbtLast, [this] { sbtLastClick(); });

    // Turning off default and auto-default keeps Enter from pressing OK directly, so Enter reaches
    // the grid's keyDown handler below and picks only a chosen row.
    bbtOK->setDefault(false);
    bbtOK->setAutoDefault(false);
    connect(rgrGrid, &TRealGrid::cellDoubleClicked, this,
            [this](int, int) { RunHandler([this] { rgrGridDblClick(); }); });
    connect(rgrGrid, &TRealGrid::keyDown, this, [this](QKeyEvent *event) {
        // Only Return and Enter are handled here; every other key is left to the grid.
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
            return;
        // consumed starts true, so if RunHandler returns without the handler setting it, the Enter
        // still counts as consumed.
        bool consumed = true;
        RunHandler([&] { consumed = rgrGridKeyPress(event); });
        if (consumed)
            event->accept();
    });

    // FormCreate
    createStatusBar(2);
    SetStatusMessage(QString());
    // Panel 0 is looked up by the name createStatusBar gives it and is set only when found.
    if (auto panel0 = stbMessage->findChild<QLabel *>(QStringLiteral("stbMessagePanel0")))
        panel0->setText(programId());
}

void TfrmZZH020::OpenQuery()
{
    qryQuery.open();
    rgrGrid->fill(qryQuery, true);
}

bool TfrmZZH020::isQueryActive() const
{
    return rgrGrid->isActive();
}

void TfrmZZH020::CloseQuery()
{
    rgrGrid->close();
    qryQuery.close();
}

bool TfrmZZH020::hasChosenRow() const
{
    const int row = rgrGrid->currentRow();
    // Example: with 3 rows, a current row of -1 (none) or 3 fails the range test, and a row whose
    // first cell is empty fails too.
    return isQueryActive() && row >= 0 && row < rgrGrid->rowCount()
           && rgrGrid->columnCount() > 0 && !rgrGrid->cell(row, 0).isEmpty();
}

void TfrmZZH020::bbtSearchClick()
{
    TfrmZZH010::bbtSearchClick();
}

void TfrmZZH020::bbtOKClick()
{
    TfrmZZH010::bbtOKClick();
}

void TfrmZZH020::bbtCloseClick()
{
    TfrmZZH010::bbtCloseClick();
}

void TfrmZZH020::rgrGridDblClick()
{
    if (hasChosenRow())
        bbtOKClick();
}

bool TfrmZZH020::rgrGridKeyPress(QKeyEvent *)
{
    // This is the same gate as a double-click, but the true return accepts Enter whether or not OK
    // ran.
    if (hasChosenRow())
        bbtOKClick();
    return true;
}

void TfrmZZH020::sbtFirstClick()
{
    if (isQueryActive())
        rgrGrid->moveFirst();
}

void TfrmZZH020::sbtPriorClick()
{
    if (isQueryActive())
        rgrGrid->movePrior();
}

void TfrmZZH020::sbtNextClick()
{
    if (isQueryActive())
        rgrGrid->moveNext();
}

void TfrmZZH020::sbtLastClick()
{
    if (isQueryActive())
        rgrGrid->moveLast();
}

void TfrmZZH020::closeEvent(QCloseEvent *event)
{
    // The grid is closed only after the base close handling, which closes qryQuery, has accepted
    // the close.
    TfrmZZH010::closeEvent(event);
    if (event->isAccepted())
        rgrGrid->close();
}
