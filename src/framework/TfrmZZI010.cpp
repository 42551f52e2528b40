/*
 * Search-then-edit screen behaviour on top of TfrmZZI000. The constructor adds the search panel
 * and the Save and Cancel buttons, and sends clicks and the F2, F3 and F8 keys to runSearch,
 * runSave and runCancel. Each run method wraps its handler in RunHandler. A Search that runs to
 * its end calls afterSearchClick, which switches to edit mode; Cancel goes back to search mode.
 * SetSearchMode flips the enabled state of every child widget by side, data (panMain, panButtons)
 * or search, and m_searchMode records which mode is current.
 */
#include "framework/TfrmZZI010.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>

// Members are initialised in declaration order, which puts panSearch before bbtSearch, the button
// looked up inside it; panButtons comes from the base and already exists.
TfrmZZI010::TfrmZZI010(const QString &name, QWidget *parent)
    : TfrmZZI000(name, parent)
    , panSearch(createSearchPanel())
    , bbtSearch(panSearch->findChild<QPushButton *>(QStringLiteral("bbtSearch")))
    , bbtSave(MakeButton(panButtons, QStringLiteral("bbtSave"), QStringLiteral("저장(F2)")))
    , bbtCancel(MakeButton(panButtons, QStringLiteral("bbtCancel"), QStringLiteral("취소(F8)")))
{
    addButton(bbtSave);
    addButton(bbtCancel);
    ConnectClick(bbtSearch, [this] { runSearch(); });
    ConnectClick(bbtSave, [this] { runSave(); });
    ConnectClick(bbtCancel, [this] { runCancel(); });
    addHotkey(Qt::Key_F2, QStringLiteral("저장"), [this] { runSave(); });
    addHotkey(Qt::Key_F3, QStringLiteral("조회"), [this] { runSearch(); });
    addHotkey(Qt::Key_F8, QStringLiteral("취소"), [this] { runCancel(); });
    // The screen starts in search mode before it is shown, so no focus is moved yet.
    SetSearchMode(true);
}

void TfrmZZI010::addSearchField(QWidget *widget, int stretch)
{
    addToSearchPanel(panSearch, widget, stretch);
}

// Widgets that belong to a composite control (a combo's edit, a grid's viewport and headers)
// follow their control and are not switched themselves.
static bool isPartOfControl(const QWidget *w, const QWidget *screen)
{
    // The walk stops at the screen, so containers above it never count; a plain QScrollArea is
    // excluded because it only hosts ordinary fields.
    for (const QWidget *p = w->parentWidget(); p && p != screen; p = p->parentWidget()) {
        if ((qobject_cast<const QAbstractScrollArea *>(p) && !qobject_cast<const QScrollArea *>(p))
            || qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p)
            || qobject_cast<const QStatusBar *>(p))
            return true;
    }
    return false;
}

void TfrmZZI010::SetSearchMode(bool search)
{
    m_searchMode = search;
    const auto widgets = findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (w->isWindow() || w == stbMessage || w->objectName().startsWith(QLatin1String("qt_"))
            || isPartOfControl(w, this))
            continue;
        const bool dataSide = panMain->isAncestorOf(w) || w->parentWidget() == panButtons;
        w->setEnabled(dataSide ? !search : search);
    }
    // panMain is not its own ancestor, so the loop sets it as a search-side widget, and in edit
    // mode that would disable it and every data field with it; it, panButtons and Close are
    // re-enabled whatever the loop did.
    bbtClose->setEnabled(true);
    panMain->setEnabled(true);
    panButtons->setEnabled(true);
    if (search && isVisible())
        FocusFirstIn(panSearch);
}

void TfrmZZI010::bbtSearchClick()
{
    beginHandler(bbtSearch);
}

void TfrmZZI010::afterSearchClick()
{
    if (IsButtonUsable(bbtSearch)) {
        SetSearchMode(false);
        FocusFirstIn(panMain);
    }
}

void TfrmZZI010::bbtSaveClick()
{
    beginHandler(bbtSave);
}

void TfrmZZI010::bbtCancelClick()
{
    beginHandler(bbtCancel);
    SetSearchMode(true);
}

void TfrmZZI010::runSearch()
{
    // Both steps run inside one RunHandler call, so the switch to edit mode comes only after the
    // screen's search handler has run to its end.
    RunHandler([this] {
        bbtSearchClick();
        afterSearchClick();
    });
}

void TfrmZZI010::runSave()
{
    RunHandler([this] { bbtSaveClick(); });
}

void TfrmZZI010::runCancel()
{
    RunHandler([this] { bbtCancelClick(); });
}
