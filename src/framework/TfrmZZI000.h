#pragma once
// Root of every tabbed screen.
//
// Frame: `panMain` (the screen's own controls; no layout here, the screen sets one),
// `panButtons` (40 pixels at the bottom with a line along its top, `bbtClose` "종료(F12)" at its
// right; buttons added by derived classes sit to its left), and the status bar `stbMessage`
// with four panels: program id, message, "사용자 : " + EmpName, role text.
//
// How a screen is written:
// - Construct with the component name ("frmHAI010"); the status bar shows "HAI010".
// - Add controls to `panMain` (and to `panSearch` in the search bases) with layouts.
// - Extend a button handler by overriding it and calling the base handler first: the base
//   clears the status message and stops the handler silently (Abort()) when its button is
//   hidden or disabled, which also makes the button's function key inert.
// - Stop a handler silently with Abort(); a db::DbError escaping a handler shows the default
//   database error box.
// - Function keys of its own: addHotkey(key, text, handler).
//
// Shown in a tab (the main window makes it a child, borderless) Close asks the main window to
// remove it through closeRequested(); shown as a window of its own it closes itself and is
// destroyed (create screens with new).

#include "core/Db.h"
#include "framework/FormHelpers.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
class QAction;
class QFrame;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QVBoxLayout;

class TfrmZZI000 : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmZZI000(const QString &name = QStringLiteral("frmZZI000"),
                        QWidget *parent = nullptr);
    ~TfrmZZI000() override;

    // The program id: the component name from its fourth character.
    QString programId() const { return ProgramIdOf(objectName()); }

    QFrame *const panMain;
    QFrame *const panButtons;
    QPushButton *const bbtClose;
    QStatusBar *const stbMessage;
    QMenu *const popHotkey;    // never opens; lists the function keys
    db::Query qryQuery;

    // Status panel 1. Repaints the status bar when the text differs from the current one.
    void SetStatusMessage(const QString &text);
    QString statusMessage() const;
    QString statusPanelText(int panel) const;
    int statusPanelWidth(int panel) const;

    // The [Role] of the executable's ini file, read at creation.
    int roleType() const { return m_roleType; }
    QString roleCode() const { return m_roleCode; }
    QString roleName() const { return m_roleName; }

    // A function key that runs `handler` (through RunHandler) while the focus is in the screen.
    QAction *addHotkey(const QKeySequence &key, const QString &text,
                       const std::function<void()> &handler);
    QAction *hotkey(const QKeySequence &key) const;

    // Buttons of `panButtons`: right-hand buttons go to the left of `before` (default: the
    // Close button); left-hand buttons (navigation) in order from the left edge.
    void addButton(QAbstractButton *button, QAbstractButton *before = nullptr);
    void addLeftButton(QAbstractButton *button);

    // The entry/exit colouring: attach an input field, or every input field inside a container.
    void attachField(QWidget *field);
    void attachFields(QWidget *container);
    // On enter: the tooltip colour (read-only fields grey 128,128,128); combos always coloured.
    virtual void edtEnter(QWidget *field);
    // On exit: white (read-only fields grey).
    virtual void edtExit(QWidget *field);
    // A key pressed in an attached field; true consumes it. Nothing here.
    virtual bool edtKeyDown(QWidget *field, QKeyEvent *event);

    // Queries closed when the screen closes (qryQuery is always among them).
    void registerQuery(db::Query *query);

    // Shown in a tab (no border) rather than as a window of its own.
    bool isTabbed() const { return !isWindow(); }

    // The screen as a modal window of its own (a picker): returns QDialog::Accepted or
    // Rejected. The screen is not destroyed by this close; its owner reads it and deletes it.
    // The screen's OK ends it with closeModal(QDialog::Accepted); Close, F12, Esc and the
    // window's close box end it with Rejected (through the close handling).
    int showModal(QWidget *owner = nullptr);
    // Ends showModal() with this result.
    void closeModal(int result);
    bool isModalShown() const { return m_modalLoop != nullptr; }

    // True while the screen holds changes not yet saved: closing it (Close, F12, the tab's
    // close button, the main window's close) asks first. None here.
    virtual bool HasPendingChanges() const { return false; }

    // Handlers.
    virtual void bbtCloseClick();

public slots:
    // The tab area's new size (sent by the main window whenever it resizes).
    void setTabAreaSize(int width, int height);
    // A 10-character tag from the RFID reader is in RfidTag. Empty here.
    virtual void rfidTagRead() {}

signals:
    // A screen in a tab asks the main window to remove its tab and destroy it.
    void closeRequested();

protected:
    // Clear the status message, then stop silently (Abort) when `button` is hidden or disabled.
    void beginHandler(QWidget *button);

    // Close handling: with pending changes asks "변경된 자료가 있습니다.\r정말 종료하시겠습니까?"
    // (No keeps the screen open); closes the queries; a window of its own may close, a tabbed
    // screen refuses and emits closeRequested().
    virtual bool FormCloseQuery();
    // Lays out the status bar panels.
    virtual void FormResize();

    void closeEvent(QCloseEvent *event) override;
    // The first show attaches every input field of the screen (attachFields(this)).
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

    // A search panel (40 pixels, fields at the left, `bbtSearch` "조회(F3)" at its right) put
    // above panMain; used by the search bases.
    QFrame *createSearchPanel();
    // Adds a field to a search panel before its Search button.
    static void addToSearchPanel(QFrame *panel, QWidget *widget, int stretch = 0);

    QVBoxLayout *formLayout() const { return m_formLayout; }

private:
    void readRole();
    void updateOwnWindowKeys();

    QVBoxLayout *m_formLayout = nullptr;
    QHBoxLayout *m_buttonRow = nullptr;
    int m_leftButtons = 0;
    QLabel *m_panels[4] = {};
    int m_panelWidths[4] = {};
    FieldFocusWatcher *m_watcher = nullptr;
    bool m_fieldsAttached = false;
    QList<db::Query *> m_queries;
    QAction *m_closeKey = nullptr;
    int m_roleType = 0;
    QString m_roleCode;
    QString m_roleName;
    class QEventLoop *m_modalLoop = nullptr;
    int m_modalResult = 0;
};

// The connection the screens use: the data module's, or an unopened stand-in before one
// exists (screens built in tests without a database).
db::Database &screenDb();
