/*
 * Implements the embeddable frame. A focus watcher passes the entry, exit and key events of
 * attached fields to the virtual edtEnter, edtExit and edtKeyDown. Function keys are added as
 * actions listed in popHotkey. Each button's clicks run through a chain made of one handler plus
 * hooks. A chain is created on first use, connected once to the button's clicked signal, and
 * removed when the button is destroyed. Fields are attached at the first show.
 */
#include "framework/TfrmZZF000.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QShowEvent>
#include <QStackedWidget>

TfrmZZF000::TfrmZZF000(const QString &name, QWidget *parent)
    : QFrame(parent)
    , popHotkey(new QMenu(this))
{
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
    popHotkey->setObjectName(QStringLiteral("popHotkey"));
    // The lambdas call the virtuals at event time, so a derived frame's overrides are the ones
    // that run.
    m_watcher = new FieldFocusWatcher([this](QWidget *w) { edtEnter(w); },
                                      [this](QWidget *w) { edtExit(w); }, this);
    m_watcher->setKeyHandler([this](QWidget *w, QKeyEvent *e) { return edtKeyDown(w, e); });
}

TfrmZZF000::~TfrmZZF000()
{
    // No handler of the half-destroyed frame may run while its widgets are taken down.
    DetachHandlers(this);
}

QAction *TfrmZZF000::addHotkey(const QKeySequence &key, const QString &text,
                               const std::function<void()> &handler)
{
    return AddHotkey(this, popHotkey, key, text, handler);
}

QAction *TfrmZZF000::hotkey(const QKeySequence &key) const
{
    // Returns the first action whose shortcut equals the key, or nullptr.
    for (QAction *action : popHotkey->actions()) {
        if (action->shortcut() == key)
            return action;
    }
    return nullptr;
}

void TfrmZZF000::attachField(QWidget *field)
{
    m_watcher->watch(field);
}

void TfrmZZF000::attachFields(QWidget *container)
{
    for (QWidget *w : InputFieldsOf(container))
        attachField(w);
}

void TfrmZZF000::edtEnter(QWidget *field)
{
    ColorEnteredField(field);
}

void TfrmZZF000::edtExit(QWidget *field)
{
    ColorExitedField(field);
}

bool TfrmZZF000::edtKeyDown(QWidget *field, QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    FocusNext(field);
    return true;
}

void TfrmZZF000::showEvent(QShowEvent *event)
{
    // Attaches only at the first show; a field created later needs attachField().
    if (!m_fieldsAttached) {
        m_fieldsAttached = true;
        attachFields(this);
    }
    QFrame::showEvent(event);
}

bool TfrmZZF000::showDetailPanel(QStackedWidget *stack, const QString &panelName)
{
    for (int i = 0; i < stack->count(); ++i) {
        // If several pages share the name, the first one is shown.
        if (stack->widget(i)->objectName() == panelName) {
            stack->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

QString TfrmZZF000::currentDetailPanel(const QStackedWidget *stack)
{
    return stack->currentWidget() ? stack->currentWidget()->objectName() : QString();
}

TfrmZZF000::ClickChain &TfrmZZF000::chainOf(QAbstractButton *control)
{
    auto it = m_clicks.find(control);
    // An existing chain is returned without connecting again, so one click runs the chain once.
    if (it != m_clicks.end())
        return *it;
    connect(control, &QAbstractButton::clicked, this, [this, control] {
        clickControl(control);
    });
    // Removing the entry keeps the hash free of destroyed controls.
    connect(control, &QObject::destroyed, this, [this, control] { m_clicks.remove(control); });
    // operator[] inserts an empty chain, which the caller then fills.
    return m_clicks[control];
}

void TfrmZZF000::connectClick(QAbstractButton *control, const std::function<void()> &handler)
{
    // Assignment replaces an earlier handler and keeps the hooks.
    chainOf(control).handler = handler;
}

void TfrmZZF000::addClickHook(QAbstractButton *control, const std::function<void()> &hook)
{
    chainOf(control).hooks.append(hook);
}

bool TfrmZZF000::clickControl(QAbstractButton *control)
{
    // A control that was never given a handler or hook has no chain, so this returns false.
    if (!IsButtonUsable(control) || !m_clicks.contains(control))
        return false;
    // A copy: a handler may add hooks or take the control away.
    const ClickChain chain = m_clicks.value(control);
    // The handler and hooks run as one unit inside RunHandler, so an Abort() in the handler also
    // skips the hooks.
    return RunHandler([&] {
        if (chain.handler)
            chain.handler();
        for (const auto &hook : chain.hooks)
            hook();
    });
}
