/*
 * Base for inquiry screens that can search, print and preview. The constructor creates the three
 * buttons, puts print and preview with the other buttons, and sends both clicks and hotkeys to
 * runSearch, runPrint and runPreview. Each run method calls its virtual handler inside RunHandler.
 * For a search, afterSearchClick runs in the same call, once bbtSearchClick has returned.
 */
#include "framework/TfrmZZS010.h"

#include <QFrame>
#include <QPushButton>

// bbtSearch is looked up among panSearch's children, so panSearch must be declared, and therefore
// initialized, before it.
TfrmZZS010::TfrmZZS010(const QString &name, QWidget *parent)
    : TfrmZZI000(name, parent)
    , panSearch(createSearchPanel())
    , bbtSearch(panSearch->findChild<QPushButton *>(QStringLiteral("bbtSearch")))
    , bbtPrint(MakeButton(panButtons, QStringLiteral("bbtPrint"), QStringLiteral("출력(F11)")))
    , bbtPreview(MakeButton(panButtons, QStringLiteral("bbtPreview"), QStringLiteral("미리보기")))
{
    addButton(bbtPrint);
    addButton(bbtPreview);
    ConnectClick(bbtSearch, [this] { runSearch(); });
    ConnectClick(bbtPrint, [this] { runPrint(); });
    ConnectClick(bbtPreview, [this] { runPreview(); });
    addHotkey(Qt::Key_F3, QStringLiteral("조회"), [this] { runSearch(); });
    addHotkey(Qt::Key_F11, QStringLiteral("출력"), [this] { runPrint(); });
    addHotkey(QKeySequence(Qt::SHIFT | Qt::Key_F11), QStringLiteral("미리보기"),
              [this] { runPreview(); });
}

void TfrmZZS010::addSearchField(QWidget *widget, int stretch)
{
    addToSearchPanel(panSearch, widget, stretch);
}

void TfrmZZS010::bbtSearchClick()
{
    beginHandler(bbtSearch);
}

void TfrmZZS010::bbtPrintClick()
{
    beginHandler(bbtPrint);
}

void TfrmZZS010::bbtPreviewClick()
{
    beginHandler(bbtPreview);
}

void TfrmZZS010::runSearch()
{
    RunHandler([this] {
        bbtSearchClick();
        afterSearchClick();
    });
}

void TfrmZZS010::runPrint()
{
    RunHandler([this] { bbtPrintClick(); });
}

void TfrmZZS010::runPreview()
{
    RunHandler([this] { bbtPreviewClick(); });
}
