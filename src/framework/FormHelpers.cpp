/*
 * Shared helpers for the framework's screens. Handlers run through RunHandler, which turns
 * HandlerAbort into a silent stop and database or standard exceptions into messages; focus
 * watchers, hotkeys and click connections all route through it. Focus helpers walk Qt's focus
 * chain to skip hidden, disabled or proxied widgets. Field colouring, widget factories and
 * input-message builders work from widget types, object-name prefixes and label captions.
 * SaveInTransaction handles a failure before commit differently from a failure in the follow-up
 * after commit.
 */
#include "framework/FormHelpers.h"

#include "core/Db.h"
#include "shell/MessageBoxes.h"
#include "shell/TfrmZZD000.h"
#include "core/Utils.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

// Throws HandlerAbort, which RunHandler and SaveInTransaction treat as a deliberate, silent stop.
void Abort()
{
    throw HandlerAbort{};
}

// Returns true only when the handler finishes. HandlerAbort gives false with no message, a
// db::DbError shows its text, and another std::exception shows its what() decoded as UTF-8.
// Exceptions of any other type pass on to the caller.
bool RunHandler(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const HandlerAbort &) {
    } catch (const db::DbError &e) {
        ShowDatabaseError(e);
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    return false;
}

void ShowDatabaseError(const db::DbError &error)
{
    ShowError(error.text());
}

// A null button counts as usable. A button that is its own window only needs to be enabled. Any
// other button must also be visible relative to its window, so one on a hidden page fails even
// before the window is shown.
bool IsButtonUsable(const QWidget *button)
{
    if (!button)
        return true;
    const QWidget *top = button->window();
    return button->isEnabled() && (button == top || button->isVisibleTo(top));
}

// The four editor kinds are recognised by type. Any other widget is read-only only if it has a
// "readOnly" property that converts to true. Null is never read-only.
bool IsReadOnlyField(const QWidget *field)
{
    if (!field)
        return false;
    if (auto edit = qobject_cast<const QLineEdit *>(field))
        return edit->isReadOnly();
    if (auto memo = qobject_cast<const QTextEdit *>(field))
        return memo->isReadOnly();
    if (auto memo = qobject_cast<const QPlainTextEdit *>(field))
        return memo->isReadOnly();
    if (auto spin = qobject_cast<const QAbstractSpinBox *>(field))
        return spin->isReadOnly();
    const QVariant readOnly = field->property("readOnly");
    return readOnly.isValid() && readOnly.toBool();
}

bool IsInputField(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)
           || qobject_cast<const QPlainTextEdit *>(widget)
           || qobject_cast<const QComboBox *>(widget)
           || qobject_cast<const QAbstractSpinBox *>(widget);
}

// Colours the Base role, and for combo boxes the Button role as well, so the box face takes the
// colour too.
void SetFieldColor(QWidget *field, const QColor &color)
{
    if (!field)
        return;
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, color);
    if (qobject_cast<QComboBox *>(field))
        palette.setColor(QPalette::Button, color);
    field->setPalette(palette);
}

QColor FieldColor(const QWidget *field)
{
    return field ? field->palette().color(QPalette::Base) : QColor();
}

FieldFocusWatcher::FieldFocusWatcher(Handler enter, Handler exit, QObject *parent)
    : QObject(parent), m_enter(std::move(enter)), m_exit(std::move(exit))
{}

void FieldFocusWatcher::watch(QWidget *field)
{
    if (field)
        field->installEventFilter(this);
}

// FocusIn calls the enter handler and FocusOut the exit handler, each under RunHandler so an
// exception never leaves the filter. A key press is swallowed only when m_key returns true; if
// m_key throws, consumed stays false and the key goes on.
bool FieldFocusWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        auto field = qobject_cast<QWidget *>(watched);
        const auto &handler = event->type() == QEvent::FocusIn ? m_enter : m_exit;
        if (field && handler)
            RunHandler([&] { handler(field); });
    } else if (event->type() == QEvent::KeyPress && m_key) {
        auto field = qobject_cast<QWidget *>(watched);
        bool consumed = false;
        if (field)
            RunHandler([&] { consumed = m_key(field, static_cast<QKeyEvent *>(event)); });
        if (consumed)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

// A proxied widget is skipped because its focus proxy appears in the chain on its own.
static bool canTakeTabFocus(const QWidget *w)
{
    return w && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
           && !w->focusProxy();
}

// Goes once around the focus chain from `from`, ignoring widgets in other windows. Returns nullptr
// when the walk comes back to `from`, for example when `from` is the only focusable widget.
QWidget *NextFocusWidget(QWidget *from)
{
    if (!from)
        return nullptr;
    QWidget *w = from->nextInFocusChain();
    while (w && w != from) {
        if (canTakeTabFocus(w) && w->window() == from->window())
            return w;
        w = w->nextInFocusChain();
    }
    return nullptr;
}

QWidget *FocusNext(QWidget *from)
{
    QWidget *next = NextFocusWidget(from);
    if (next)
        next->setFocus(Qt::TabFocusReason);
    return next;
}

// Gives focus to the first tab-focusable descendant in chain order. If there is none, the
// container takes the focus itself.
void FocusFirstIn(QWidget *container)
{
    if (!container)
        return;
    QWidget *w = container->nextInFocusChain();
    while (w && w != container) {
        if (container->isAncestorOf(w) && canTakeTabFocus(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
        w = w->nextInFocusChain();
    }
    container->setFocus(Qt::TabFocusReason);
}

// Pairs a field with its button through the name after the three-letter prefix: for "edtCadyNo" it
// looks for "sbtCadyNo", then "bbtCadyNo". Names of three characters or fewer are refused. Only a
// usable button is clicked.
bool PressFieldButton(QWidget *field, QWidget *screen)
{
    if (!field || !screen || field->objectName().size() <= 3)
        return false;
    const QString rest = field->objectName().mid(3);
    auto button = screen->findChild<QAbstractButton *>(QStringLiteral("sbt") + rest);
    if (!button)
        button = screen->findChild<QAbstractButton *>(QStringLiteral("bbt") + rest);
    if (!button || !IsButtonUsable(button))
        return false;
    button->click();
    return true;
}

// Adding the action to the owner makes its shortcut work under `context`; adding it to the menu is
// optional. Each trigger runs the handler under RunHandler.
QAction *AddHotkey(QWidget *owner, QMenu *menu, const QKeySequence &key, const QString &text,
                   const std::function<void()> &handler, Qt::ShortcutContext context)
{
    auto action = new QAction(text, owner);
    action->setShortcut(key);
    action->setShortcutContext(context);
    action->setVisible(true);
    QObject::connect(action, &QAction::triggered, owner, [handler] { RunHandler(handler); });
    owner->addAction(action);
    if (menu)
        menu->addAction(action);
    return action;
}

QLabel *MakeCaption(QWidget *parent, const QString &text, const QString &name)
{
    auto label = new QLabel(text, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLabel *MakeValueLabel(QWidget *parent, const QString &name, int minWidth)
{
    auto label = Named(new QLabel(parent), name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumHeight(21);
    if (minWidth > 0)
        label->setMinimumWidth(minWidth);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLineEdit *MakeEdit(QWidget *parent, const QString &name, int maxLength, bool readOnly)
{
    auto edit = Named(new QLineEdit(parent), name);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setReadOnly(readOnly);
    return edit;
}

QPushButton *MakeButton(QWidget *parent, const QString &name, const QString &caption,
                        bool tabStop)
{
    auto button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setMinimumSize(80, 25);
    button->setAutoDefault(false);
    if (!tabStop)
        button->setFocusPolicy(Qt::ClickFocus);
    return button;
}

QToolButton *MakeSpeedButton(QWidget *parent, const QString &name, const QString &text,
                             const QString &hint)
{
    auto button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setFixedSize(25, 25);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Deletes every FieldFocusWatcher under the screen, then cuts each connection from a descendant
// whose receiver or context is the screen. Connections whose context is the sender itself, such as
// those made by ConnectClick, are not matched.
void DetachHandlers(QWidget *screen)
{
    const auto watchers = screen->findChildren<FieldFocusWatcher *>();
    for (FieldFocusWatcher *w : watchers)
        delete w;
    const auto children = screen->findChildren<QObject *>();
    for (QObject *child : children)
        QObject::disconnect(child, nullptr, screen, nullptr);
}

// Because the button is the context object, the connection ends when the button is destroyed.
void ConnectClick(QAbstractButton *button, const std::function<void()> &handler)
{
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [handler] { RunHandler(handler); });
}

// Example: "&Name :" loses the ampersand to give "Name :". Trimming leaves "Name :", chopping the
// colon gives "Name ", and the final trim gives "Name".
QString LabelCaption(const QLabel *label)
{
    if (!label)
        return {};
    QString text = label->text();
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

QString MissingInputMessage(const QString &caption)
{
    return caption + QStringLiteral("을(를) 먼저 입력하십시오.");
}

QString MissingInputMessage(const QLabel *label)
{
    return MissingInputMessage(LabelCaption(label));
}

QString InvalidInputMessage(const QString &caption)
{
    return caption + QStringLiteral("을(를) 정확히 입력하십시오.");
}

QString InvalidInputMessage(const QLabel *label)
{
    return InvalidInputMessage(LabelCaption(label));
}

// After the message, focus returns to the field so the user can correct it.
void ShowMissingInput(const QLabel *label, QWidget *field)
{
    ShowInfo(MissingInputMessage(label));
    if (field)
        field->setFocus(Qt::OtherFocusReason);
}

void ShowInvalidInput(const QLabel *label, QWidget *field)
{
    ShowInfo(InvalidInputMessage(label));
    if (field)
        field->setFocus(Qt::OtherFocusReason);
}

// Drops the first three characters, so "frmHZH130" gives "HZH130".
QString ProgramIdOf(const QString &componentName)
{
    return componentName.mid(3);
}

// The function-local static exists before first use and stays empty until SetDayNameFunction
// installs one.
static DayNameFunction &dayNameFunction()
{
    static DayNameFunction function;
    return function;
}

void SetDayNameFunction(DayNameFunction function)
{
    dayNameFunction() = std::move(function);
}

QString DayNameOf(const QString &ymd)
{
    if (dayNameFunction())
        return dayNameFunction()(ymd);
    return WeekdayName(ymd);
}

// Sets the cursor only under a QApplication, not a core-only application. m_set stops the
// destructor from restoring a cursor that was never pushed.
WaitCursor::WaitCursor()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_set = true;
    }
}

WaitCursor::~WaitCursor()
{
    if (m_set)
        QApplication::restoreOverrideCursor();
}

// Skips the line edit inside an editable combo box, whose parent is the combo, and Qt's internal
// "qt_" children, so each combo is counted once.
QList<QWidget *> InputFieldsOf(QWidget *container)
{
    QList<QWidget *> fields;
    if (!container)
        return fields;
    for (QWidget *w : container->findChildren<QWidget *>()) {
        if (IsInputField(w) && !qobject_cast<QComboBox *>(w->parentWidget())
            && !w->objectName().startsWith(QLatin1String("qt_")))
            fields.append(w);
    }
    return fields;
}

// A read-only field that is not a combo keeps readOnlyEntered on both enter and exit. Other fields
// turn clInfoBk on enter and clWindow on exit.
void ColorEnteredField(QWidget *field)
{
    if (!qobject_cast<QComboBox *>(field) && IsReadOnlyField(field))
        SetFieldColor(field, FormColors::readOnlyEntered);
    else
        SetFieldColor(field, FormColors::clInfoBk);
}

void ColorExitedField(QWidget *field)
{
    if (!qobject_cast<QComboBox *>(field) && IsReadOnlyField(field))
        SetFieldColor(field, FormColors::readOnlyEntered);
    else
        SetFieldColor(field, FormColors::clWindow);
}

QString SavedButNotReloadedMessage(const QString &errorText)
{
    return QStringLiteral("자료는 저장되었으나 목록을 다시 읽지 못했습니다.\r\r에러내용:\r")
           + errorText;
}

// Save and commit run under a wait cursor. A DbError before commit rolls back, shows
// saveErrorMessage and calls Abort, so the caller's RunHandler stops quietly. Other exceptions and
// HandlerAbort before commit propagate unchanged.
bool SaveInTransaction(db::Database &db, const std::function<void()> &save,
                       const std::function<void()> &afterCommit)
{
    db::Transaction tx(db);
    QString failure;
    bool failed = false;
    // `committed` separates a failed save from a failed follow-up, since after commit there is
    // nothing left to roll back.
    bool committed = false;
    {
        WaitCursor wait;
        try {
            save();
            tx.commit();
            committed = true;
            if (afterCommit)
                afterCommit();
        } catch (const db::DbError &e) {
            if (!committed)
                tx.rollback();
            failed = true;
            failure = e.text();
        } catch (const std::exception &e) {
            if (!committed)
                throw;
            failed = true;
            failure = QString::fromLocal8Bit(e.what());
        } catch (const HandlerAbort &) {
            if (!committed)
                throw;
            // After commit, a HandlerAbort from afterCommit still counts as success.
            return true;   // the follow-up stopped itself, silently
        }
    }
    // A follow-up failure reports that the data was saved but not reloaded, and returns false
    // instead of aborting.
    if (failed && committed) {
        ShowError(SavedButNotReloadedMessage(failure));
        return false;
    }
    if (failed) {
        ShowError(saveErrorMessage(failure));
        Abort();
    }
    return true;
}

// Inserts before `before` when it is in the row, else before `anchor`. If neither is found,
// indexOf gives -1 and insertWidget appends the button at the end.
void InsertRowButton(QWidget *panel, QHBoxLayout *row, QAbstractButton *button,
                     QAbstractButton *before, QWidget *anchor)
{
    button->setParent(panel);
    int at = row->indexOf(before ? static_cast<QWidget *>(before) : anchor);
    if (at < 0)
        at = row->indexOf(anchor);
    row->insertWidget(at, button);
}
