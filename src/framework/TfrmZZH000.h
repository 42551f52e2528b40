#pragma once
// Modal dialogs: `panMain` (the dialog's controls; the dialog sets its layout) and
// `panButtons` with `bbtOK` "확인(F10)" (the default button, not a tab stop) and `bbtClose`
// "종료(F12)" (Esc triggers it). Fixed border, 414 x 149, centred on its owner.
//
// bbtOKClick closes with Accepted and bbtCloseClick with Rejected, each only while its button
// is shown and enabled. A dialog checks its input by overriding bbtOKClick: beginHandler(bbtOK),
// its checks (Abort() to stay open), then the base handler. Callers create the dialog, run
// exec() and read its result fields after an OK.

#include "core/Db.h"
#include "framework/FormHelpers.h"

#include <QDialog>

class QFrame;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QVBoxLayout;

class TfrmZZH000 : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmZZH000(const QString &name = QStringLiteral("frmZZH000"),
                        QWidget *parent = nullptr);
    ~TfrmZZH000() override;

    QString programId() const { return ProgramIdOf(objectName()); }

    QFrame *const panMain;
    QFrame *const panButtons;
    QPushButton *const bbtOK;
    QPushButton *const bbtClose;
    QMenu *const popHotkey;

    virtual void bbtOKClick();
    virtual void bbtCloseClick();

    // Entry/exit colouring as on the screens.
    void attachField(QWidget *field);
    void attachFields(QWidget *container);
    virtual void edtEnter(QWidget *field);
    virtual void edtExit(QWidget *field);
    // A key pressed in an attached field; true consumes it. Nothing here.
    virtual bool edtKeyDown(QWidget *field, QKeyEvent *event);

    QAction *addHotkey(const QKeySequence &key, const QString &text,
                       const std::function<void()> &handler);
    void addButton(QAbstractButton *button, QAbstractButton *before = nullptr);
    void addLeftButton(QAbstractButton *button);

    // The status message (only dialogs with a status bar show it).
    virtual void SetStatusMessage(const QString &text);
    QString statusMessage() const;
    QString statusPanelText(int panel) const;

    // When set, the dialog closes only through its buttons (and their keys): the window's
    // close box and Esc do nothing.
    void setCloseByButtonsOnly(bool only) { m_buttonsOnly = only; }
    bool closeByButtonsOnly() const { return m_buttonsOnly; }

    void reject() override;

protected:
    void beginHandler(QWidget *button);
    void closeEvent(QCloseEvent *event) override;
    // The first show attaches every input field of the screen (attachFields(this)).
    void showEvent(QShowEvent *event) override;
    // A status bar of `panels` panels (the first shows the program id, the second the message).
    void createStatusBar(int panels);
    QVBoxLayout *formLayout() const { return m_formLayout; }
    QFrame *createSearchPanel();
    static void addToSearchPanel(QFrame *panel, QWidget *widget, int stretch = 0);

    QStatusBar *stbMessage = nullptr;

private:
    QVBoxLayout *m_formLayout = nullptr;
    QHBoxLayout *m_buttonRow = nullptr;
    int m_leftButtons = 0;
    QList<QLabel *> m_panels;
    FieldFocusWatcher *m_watcher = nullptr;
    bool m_fieldsAttached = false;
    bool m_buttonsOnly = false;
    bool m_closingByButton = false;
};
