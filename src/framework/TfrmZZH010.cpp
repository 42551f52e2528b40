/*
 * Adds a search row to the modal dialog base. bbtSearch is looked up inside the panel that was
 * just created, so panSearch must stay declared before it. Both the button and F3 reach
 * bbtSearchClick through runSearch.
 */
#include "framework/TfrmZZH010.h"

#include "framework/TfrmZZI000.h"

#include <QCloseEvent>
#include <QFrame>
#include <QPushButton>

TfrmZZH010::TfrmZZH010(const QString &name, QWidget *parent)
    : TfrmZZH000(name, parent)
    , panSearch(createSearchPanel())
    , bbtSearch(panSearch->findChild<QPushButton *>(QStringLiteral("bbtSearch")))
    , qryQuery(screenDb())
{
    ConnectClick(bbtSearch, [this] { runSearch(); });
    addHotkey(Qt::Key_F3, QStringLiteral("조회"), [this] { runSearch(); });
}

void TfrmZZH010::addSearchField(QWidget *widget, int stretch)
{
    addToSearchPanel(panSearch, widget, stretch);
}

void TfrmZZH010::bbtSearchClick()
{
    beginHandler(bbtSearch);
}

void TfrmZZH010::runSearch()
{
    RunHandler([this] { bbtSearchClick(); });
}

void TfrmZZH010::closeEvent(QCloseEvent *event)
{
    TfrmZZH000::closeEvent(event);
    // Only a close that the base handling let through closes the query.
    if (event->isAccepted())
        qryQuery.close();
}
