/*
 * Read-only viewer for a change list. The constructor lays out a stretching grid over an 80-pixel
 * memo and hides OK. showChangeList rebuilds the grid's columns and rows from the list and writes
 * the matching procedure parameter names into the memo, one per line.
 */
#include "framework/TfrmHZH999.h"

#include "framework/grid/RealGrid.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmHZH999::TfrmHZH999(QWidget *parent)
    : TfrmZZH000(QStringLiteral("frmHZH999"), parent)
    , rgrGrid(new TRealGrid(panMain))
    , memParam(new QPlainTextEdit(panMain))
{
    setWindowTitle(QStringLiteral("GridBack DisPlay"));
    resize(997, 284);
    rgrGrid->setObjectName(QStringLiteral("rgrGrid"));
    rgrGrid->setReadOnly(true);
    memParam->setObjectName(QStringLiteral("memParam"));
    memParam->setReadOnly(true);
    memParam->setMaximumHeight(80);
    auto layout = new QVBoxLayout(panMain);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(rgrGrid, 1);
    layout->addWidget(memParam);
    bbtOK->hide();
}

void TfrmHZH999::showChangeList(const TChangeList &list)
{
    QList<TRealColumn> columns;
    QStringList params;
    for (const QString &title : list.columns) {
        columns.append(TRealColumn(title, title, 130));
        // Example: the title CODE gives ACODE, the name listed in the memo.
        params.append(QStringLiteral("A") + title);
    }
    rgrGrid->setColumns(columns);
    rgrGrid->clearRows();
    for (const TChangeEntry &entry : list.entries)
        rgrGrid->appendRow(entry.values);
    rgrGrid->resetRowStates();
    memParam->setPlainText(params.join(QLatin1Char('\n')));
}
