#pragma once
// Root of the embeddable frames (the payment frame TfamHZF000 and its kind): a panel that a
// host dialog or screen puts into its own layout, not a screen of its own.
//
// What a frame has:
// - The entry/exit colouring of its input fields, as on the screens (every input field is
//   attached at the first show; fields made later with attachField()).
// - Function keys of its own: addHotkey(key, text, handler), active while the focus is inside
//   the frame, listed in `popHotkey`.
// - The Enter chain: Enter in an attached field moves the focus to the next input in the tab
//   order and is consumed (edtKeyDown; a frame overriding it calls the base for the rest).
// - Detail panels stacked in a QStackedWidget and brought to the front by their object name:
//   showDetailPanel(stack, "panCashDetail").
// - Click hooks: the frame connects its own handler to a control with connectClick(); a host
//   adds behaviour after it with addClickHook(control, hook). One click runs the frame's
//   handler, then the hooks in the order they were added; Abort() in the frame's handler
//   stops the hooks too. clickControl() runs the same chain (for a function key).

#include "framework/FormHelpers.h"

#include <QFrame>
#include <QHash>

#include <functional>

class QAbstractButton;
class QAction;
class QKeyEvent;
class QMenu;
class QStackedWidget;

class TfrmZZF000 : public QFrame
{
    Q_OBJECT
public:
    explicit TfrmZZF000(const QString &name = QStringLiteral("famZZF000"),
                        QWidget *parent = nullptr);
    ~TfrmZZF000() override;

    QMenu *const popHotkey;    // never opens; lists the function keys

    QAction *addHotkey(const QKeySequence &key, const QString &text,
                       const std::function<void()> &handler);
    QAction *hotkey(const QKeySequence &key) const;

    // Entry/exit colouring and the key handling of input fields.
    void attachField(QWidget *field);
    void attachFields(QWidget *container);
    virtual void edtEnter(QWidget *field);
    virtual void edtExit(QWidget *field);
    // Enter and Return move to the next input (consumed); other keys are left alone.
    virtual bool edtKeyDown(QWidget *field, QKeyEvent *event);

    // Brings the page named `panelName` of `stack` to the front; false when it has none.
    static bool showDetailPanel(QStackedWidget *stack, const QString &panelName);
    // The object name of the page in front ("" for an empty stack).
    static QString currentDetailPanel(const QStackedWidget *stack);

    // The frame's own handler of a control's click (one per control; a second replaces it).
    void connectClick(QAbstractButton *control, const std::function<void()> &handler);
    // A host's addition to a control's click, run after the frame's handler.
    void addClickHook(QAbstractButton *control, const std::function<void()> &hook);
    // Runs the click chain of a control as a click does (through RunHandler); false when a
    // handler stopped it. Nothing runs for a hidden or disabled control.
    bool clickControl(QAbstractButton *control);

protected:
    // The first show attaches every input field of the frame.
    void showEvent(QShowEvent *event) override;

private:
    struct ClickChain
    {
        std::function<void()> handler;
        QList<std::function<void()>> hooks;
    };
    ClickChain &chainOf(QAbstractButton *control);

    FieldFocusWatcher *m_watcher = nullptr;
    QHash<QAbstractButton *, ClickChain> m_clicks;
    bool m_fieldsAttached = false;
};
