#pragma once
// Small pieces every screen and dialog base shares: how a handler stops silently, the default
// box for a database error, the colouring of the focused input field, moving the focus on,
// F1 pressing the button named after a field, and the input messages built from a label.

#include <QColor>
#include <QKeySequence>
#include <QObject>
#include <QString>

#include <functional>

class QAbstractButton;
class QHBoxLayout;
class QAction;
class QLabel;
class QMenu;
class QWidget;

namespace db {
class Database;
class DbError;
}

// Colours of the screens.
namespace FormColors {
inline const QColor clInfoBk(255, 255, 225);        // focused input field
inline const QColor clWindow(Qt::white);
inline const QColor clBtnFace(240, 240, 240);
inline const QColor readOnlyEntered(128, 128, 128); // read-only field on enter and exit
inline const QColor lightYellow(255, 255, 204);     // focused field of the editable-grid bases
} // namespace FormColors

// Puts a button into a form's button row (`row` of `panel`): before `before`, or before
// `anchor` when `before` is not in the row.
void InsertRowButton(QWidget *panel, QHBoxLayout *row, QAbstractButton *button,
                     QAbstractButton *before, QWidget *anchor);

// The save of a screen: `save`, then the commit, then `afterCommit`, in one transaction (joined
// when one is open) under the hourglass. A database error before the commit rolls back, shows
// the save error box and stops the handler (Abort). A failure of `afterCommit` (a database
// error or any other exception) cannot take the save back: the box says the data was saved
// and the list was not read again (SavedButNotReloadedMessage), and the handler goes on.
// Returns false in that case.
bool SaveInTransaction(db::Database &db, const std::function<void()> &save,
                       const std::function<void()> &afterCommit = {});
// "자료는 저장되었으나 목록을 다시 읽지 못했습니다.\r\r에러내용:\r" + the error text.
QString SavedButNotReloadedMessage(const QString &errorText);

// The hourglass while a block runs (nothing without a widget application).
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_set = false;
};

// Stops the running handler without a message (the silent abort of the screens). Thrown by
// the guards and ErrFocus; caught by RunHandler.
struct HandlerAbort
{
};
[[noreturn]] void Abort();

// Runs a handler the way a button click or a function key runs it: a silent abort ends it
// quietly, a database error shows the default database error box, any other failure its text.
// Returns true when the handler ran to its end.
bool RunHandler(const std::function<void()> &handler);

// The default box for a database error that reaches the event loop.
void ShowDatabaseError(const db::DbError &error);

// The guard of every button handler: true when the button is shown and enabled. A null button
// counts as usable.
bool IsButtonUsable(const QWidget *button);

// --- Field colouring

// True for input fields that report themselves read-only (edits, memos, masked and numeric
// edits, spin boxes, anything with a "readOnly" property set).
bool IsReadOnlyField(const QWidget *field);
// The background of an input field (palette Base; combos also Button).
void SetFieldColor(QWidget *field, const QColor &color);
QColor FieldColor(const QWidget *field);
// True for the widgets that take the entry colouring (edits, memos, combos, spin boxes,
// date pickers).
bool IsInputField(const QWidget *widget);
// The input fields inside a container that take the entry colouring (a combo's own line edit
// and Qt's internal widgets are left out).
QList<QWidget *> InputFieldsOf(QWidget *container);
// The colours of a field gaining and losing the focus: the info colour, then the window colour;
// read-only fields (not combos) grey both times.
void ColorEnteredField(QWidget *field);
void ColorExitedField(QWidget *field);

// Calls `enter(field)` when a watched field gains focus, `exit(field)` when it loses it, and
// `key(field, event)` for each key press (returning true consumes the key).
class QKeyEvent;
class FieldFocusWatcher : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(QWidget *)>;
    using KeyHandler = std::function<bool(QWidget *, QKeyEvent *)>;
    FieldFocusWatcher(Handler enter, Handler exit, QObject *parent);
    void setKeyHandler(KeyHandler key) { m_key = std::move(key); }
    void watch(QWidget *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Handler m_enter;
    Handler m_exit;
    KeyHandler m_key;
};

// --- Focus and keys

// The next widget after `from` in the tab order that can take the focus (visible, enabled,
// accepting Tab focus); null when there is none.
QWidget *NextFocusWidget(QWidget *from);
// Moves the focus on from `from` as a Tab key press does; returns the new focus widget.
QWidget *FocusNext(QWidget *from);
// Focuses `container` and on to its first field (as a Tab key press into it).
void FocusFirstIn(QWidget *container);

// F1 in a field whose name from the fourth character is N: the speed button "sbt" + N when the
// screen has one, otherwise the button "bbt" + N, is clicked when shown and enabled.
// Returns true when a button was pressed.
bool PressFieldButton(QWidget *field, QWidget *screen);

// A hidden function-key item: an action with a shortcut on `owner` (active while the focus is
// inside it), also listed in `menu` (the never-opened popHotkey). The handler runs through
// RunHandler.
// Dialogs, being windows of their own, take Qt::WindowShortcut.
QAction *AddHotkey(QWidget *owner, QMenu *menu, const QKeySequence &key, const QString &text,
                   const std::function<void()> &handler,
                   Qt::ShortcutContext context = Qt::WidgetWithChildrenShortcut);

// A push button of the button panels: object name, caption, 80 x 25 at least, no tab stop
// unless asked.
class QPushButton;
class QToolButton;
QPushButton *MakeButton(QWidget *parent, const QString &name, const QString &caption,
                        bool tabStop = false);
// A speed button (sbt...): 25 x 25, the caption as its hint.
QToolButton *MakeSpeedButton(QWidget *parent, const QString &name, const QString &text,
                             const QString &hint);

// The small makers of every screen's layout.
class QLabel;
class QLineEdit;
// Gives the widget its object name and returns it.
template<class T>
T *Named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}
// A caption beside a field, right-aligned; named only when a name is given.
QLabel *MakeCaption(QWidget *parent, const QString &text, const QString &name = {});
// A value label (wlb...): a sunken panel 21 high whose text can be selected.
QLabel *MakeValueLabel(QWidget *parent, const QString &name, int minWidth = 0);
// A line edit with its length (0: no limit).
QLineEdit *MakeEdit(QWidget *parent, const QString &name, int maxLength, bool readOnly = false);

// Before a screen's widgets are destroyed: removes its focus watchers and cuts every
// connection from its children to it, so that no handler of a half-destroyed screen runs.
void DetachHandlers(QWidget *screen);

// Connects a button's click to a handler run through RunHandler.
void ConnectClick(QAbstractButton *button, const std::function<void()> &handler);

// --- Input messages

// The caption of a label as a message shows it: accelerator marks and a trailing colon removed.
QString LabelCaption(const QLabel *label);
// caption + "을(를) 먼저 입력하십시오."
QString MissingInputMessage(const QString &caption);
QString MissingInputMessage(const QLabel *label);
// caption + "을(를) 정확히 입력하십시오."
QString InvalidInputMessage(const QString &caption);
QString InvalidInputMessage(const QLabel *label);
// Information box with the message, then the focus to `field` (when given).
void ShowMissingInput(const QLabel *label, QWidget *field = nullptr);
void ShowInvalidInput(const QLabel *label, QWidget *field = nullptr);

// --- Names and dates

// The program id of a component name: from its fourth character ("frmHAI010" -> "HAI010").
QString ProgramIdOf(const QString &componentName);

// The day name shown beside a business date (the weekday labels). The golf services install
// the database's own day name; until then the weekday name of the date is used.
using DayNameFunction = std::function<QString(const QString &ymd)>;
void SetDayNameFunction(DayNameFunction function);
QString DayNameOf(const QString &ymd);
