#pragma once
// The framework main window: the menu bar built from the database for the signed-on employee,
// one tab per open screen, the "창(&W)" window menu, the open-screen limit, the RFID reader and
// the closing notice to the launcher.
//
// How the program's main window uses it:
// - Derive, run the program's own start-up checks in the constructor, then call FormCreate()
//   (false: the program must end without showing the window).
// - Override CreateProgramForm(id): create the screen (no parent), EmbedScreen() it and return
//   it; nullptr when the id has no screen (the tab goes away again without a message).
//
// Screens talk to the main window through TfrmZZI000: closeRequested() removes the screen's tab
// and destroys it, setTabAreaSize() receives the tab area size, rfidTagRead() is called on the
// active screen when a 10-character tag is in RfidTag.
//
// Settings (in AppFolder):
// - Main.ini [MAIN] PROGRAM_COUNT: most screens open at once (default 10; a value that is not
//   a whole number of at least 1 counts as the default).
// - <executable name>.ini [RF15693] PORT: the reader's port number, 0 or missing = no reader.
//   [RF15693] DEVICE (optional): the serial device to open for that port; without it port N
//   is /dev/ttyS{N-1} on Linux (COM1 = /dev/ttyS0) and COMN elsewhere.
//
// The closing notice: a local socket named launcherServerName() (the launcher listens on it);
// the line "CLOSING" is written each time the main window is asked to close. Nothing is sent
// when no launcher listens.

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QSerialPort;
class QTabWidget;
class TfrmZZI000;

class TfrmZZMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmZZMain(QWidget *parent = nullptr);
    ~TfrmZZMain() override;

    QWidget *const panTabs;          // application-workspace colour behind the tabs
    QTabWidget *const pgcTabs;       // one tab per open screen (with a close button); hidden
                                     // while empty
    QMenuBar *const mmuMenu;
    QMenu *const mmuMenuWindow;      // "창(&W)"
    QAction *const mmuMenuWindowClose; // "종료" (hidden, F12)

    // The framework set-up of the creation: log folder, settings, BuildMenu, caption, RFID
    // reader. False when the program must end (no open database connection).
    bool FormCreate();

    // The new screen for a program id, embedded in the last tab, or nullptr. The base has no
    // screens.
    virtual TfrmZZI000 *CreateProgramForm(const QString &programId);
    // Makes the screen the content of the last tab (position 0,0, the tab's size, no border),
    // shows it and moves the focus to its first control. Returns the screen.
    TfrmZZI000 *EmbedScreen(TfrmZZI000 *screen);
    // Opens a program's screen in a new tab, or brings its tab forward (then false).
    bool OpenProgram(const QString &programName, const QString &programId);
    // Builds the menu bar from the database (once). False when the connection is not open.
    bool BuildMenu();

    // --- State, for the program and its tests
    int programLimit() const { return m_programLimit; }
    int tabCount() const;
    int activeTab() const;
    TfrmZZI000 *screenAt(int tab) const;
    TfrmZZI000 *activeScreen() const;
    QString tabProgramId(int tab) const;   // the tab's hint
    int tabImageIndex(int tab) const;      // marker of the tab: 0 inactive, 1 active
    // The window-menu entries of the open screens, in tab order (without "종료").
    QList<QAction *> windowMenuEntries() const;
    // The marker images (imlMenuImages): 0 inactive, 1 active.
    QIcon menuImage(int index) const;

    int rfidPortNumber() const { return m_rfidPort; }
    QString rfidDeviceName() const { return m_rfidDevice; }
    bool isRfidOpen() const;

    // The tab caption of a program name: the part before the first "(&", else the whole name.
    static QString tabCaptionOf(const QString &programName);
    // The serial device of an RFID port number and the optional DEVICE setting.
    static QString rfidDeviceFor(int portNumber, const QString &device = {});
    // The local socket name the launcher listens on: GOLF_LAUNCHER_SOCKET when set (the
    // launcher passes its own name to the program it starts), otherwise "Tfrm_0Main-" plus the
    // user's id.
    static QString launcherServerName();
    // Sends the closing notice when a launcher listens. True when it was delivered.
    static bool notifyLauncher();

public Q_SLOTS:
    // "종료" (F12): asks the active tab's screen to close.
    void mmuMenuWindowCloseClick();

Q_SIGNALS:
    // After each closing notice attempt (delivered: a launcher took it).
    void launcherNotified(bool delivered);
    // After a 10-character tag went to the active screen.
    void rfidTagDelivered(const QString &tag);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Marker refresh: image 0 everywhere, image 1 on the active tab and its menu entry.
    void RefreshMarkers();
    // The receive handler of the RFID reader.
    void comRfidRxChar();
    // Opens the reader on the configured port; shows the error box when it cannot.
    void OpenRfidReader();

private:
    struct Tab
    {
        QWidget *page = nullptr;
        QPointer<TfrmZZI000> screen;
        QString programId;
        QAction *menuEntry = nullptr;
    };

    void readSettings();
    int indexOfPage(const QWidget *page) const;
    int indexOfScreen(const QObject *screen) const;
    // Removes a tab with its window-menu entry; the page and its screen are destroyed once the
    // screen's own close handling has returned.
    void removeTab(int index);
    void screenCloseRequested();
    void sendTabAreaSize();

    QList<Tab> m_tabs;
    QIcon m_images[2];
    int m_programLimit = 10;
    int m_rfidPort = 0;
    QString m_rfidDevice;
    QSerialPort *m_serial = nullptr;
    bool m_menuBuilt = false;
};
