/*
 * Main window of the framework: it builds the menu bar from the database for the signed-on
 * employee and opens one tab per program, with the program's screen embedded in it. m_tabs,
 * pgcTabs and the window-menu entries are appended and removed together, so one index addresses
 * all three. OpenProgram appends a page and asks CreateProgramForm for the screen, and EmbedScreen
 * puts the screen into that last page; a screen leaves through closeRequested or its own
 * destruction, and both end in removeTab. RefreshMarkers repaints the active markers after each
 * change, the RFID reader passes 10-character tags to the active screen, and closeEvent closes the
 * screens before sending the closing notice.
 */
#include "framework/TfrmZZMain.h"

#include "framework/FormHelpers.h"
#include "core/Globals.h"
#include "shell/MessageBoxes.h"
#include "shell/TfrmZZD000.h"
#include "framework/TfrmZZI000.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLocalSocket>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSerialPort>
#include <QSettings>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// Property under which RefreshMarkers stores the marker index on each page and menu entry;
// tabImageIndex reads it back.
const char kImageIndex[] = "imageIndex";

QFont mainFont()
{
    QFont font;
    // The families are tried in turn, so a system without the first one falls back to the next;
    // the size is in pixels.
    font.setFamilies({QStringLiteral("굴림체"), QStringLiteral("GulimChe"),
                      QStringLiteral("NanumGothicCoding")});
    font.setPixelSize(12);
    return font;
}

// imlMenuImages: 0 an inactive tab or entry (a hollow grey square), 1 the active one (a solid
// blue square).
QIcon markerImage(bool active)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (active) {
        painter.setPen(QColor(0, 0, 128));
        painter.setBrush(QColor(51, 102, 204));
    } else {
        painter.setPen(QColor(128, 128, 128));
        painter.setBrush(Qt::NoBrush);
    }
    // With a one-pixel pen the half-pixel start puts the outline on pixel centres: the square
    // spans 3.5 to 12.5, centred at 8 in the 16-pixel image.
    painter.drawRect(QRectF(3.5, 3.5, 9, 9));
    return QIcon(pixmap);
}

QString executableBaseName()
{
    // completeBaseName keeps everything before the last dot, so "golf.app.exe" gives "golf.app";
    // BuildMenu upper-cases this as the project id, and readSettings looks for an ini file of that
    // name.
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

} // namespace

TfrmZZMain::TfrmZZMain(QWidget *parent)
    : QMainWindow(parent)
    , panTabs(new QFrame)
    , pgcTabs(new QTabWidget(panTabs))
    , mmuMenu(new QMenuBar(this))
    , mmuMenuWindow(new QMenu(QStringLiteral("창(&W)"), mmuMenu))
    , mmuMenuWindowClose(new QAction(QStringLiteral("종료"), mmuMenuWindow))
{
    setObjectName(QStringLiteral("frmZZMain"));
    setWindowTitle(QStringLiteral("골프 관리"));
    setMinimumSize(1024, 746);
    resize(1024, 746);
    setFont(mainFont());
    // Both marker images are made once and shared by every tab and menu entry.
    m_images[0] = markerImage(false);
    m_images[1] = markerImage(true);

    // panTabs: the workspace colour behind the tabs; pgcTabs fills it while a tab exists.
    panTabs->setObjectName(QStringLiteral("panTabs"));
    panTabs->setAutoFillBackground(true);
    panTabs->setBackgroundRole(QPalette::Dark);
    auto layout = new QVBoxLayout(panTabs);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pgcTabs);
    pgcTabs->setObjectName(QStringLiteral("pgcTabs"));
    // Children inherit the background role, and the text role follows it: without this the
    // screens in the tabs would take the workspace's contrast (white) text.
    pgcTabs->setBackgroundRole(QPalette::Window);
    pgcTabs->setMovable(false);
    // A tab's close button closes its screen as F12 does (the screen may refuse).
    pgcTabs->setTabsClosable(true);
    // Closing goes through the screen's own close, so a screen that refuses keeps its tab; the tab
    // goes only through closeRequested or the screen's destruction.
    connect(pgcTabs, &QTabWidget::tabCloseRequested, this, [this](int index) {
        if (TfrmZZI000 *screen = screenAt(index))
            screen->close();
    });
    // Hidden until OpenProgram shows it, so an empty workspace shows the dark background of
    // panTabs.
    pgcTabs->hide();
    setCentralWidget(panTabs);
    // currentChanged also fires when pgcTabs->removeTab moves the current tab, so the markers
    // follow removals as well as user switches.
    connect(pgcTabs, &QTabWidget::currentChanged, this, [this] { RefreshMarkers(); });

    // The menu bar ends with the window menu; its hidden first entry carries F12.
    mmuMenu->setObjectName(QStringLiteral("mmuMenu"));
    setMenuBar(mmuMenu);
    mmuMenuWindow->setObjectName(QStringLiteral("mmuMenuWindow"));
    // The window menu is added first, and BuildMenu inserts every group in front of it.
    mmuMenu->addMenu(mmuMenuWindow);
    mmuMenuWindowClose->setObjectName(QStringLiteral("mmuMenuWindowClose"));
    mmuMenuWindowClose->setShortcut(QKeySequence(Qt::Key_F12));
    mmuMenuWindowClose->setVisible(false);
    mmuMenuWindow->addAction(mmuMenuWindowClose);
    connect(mmuMenuWindowClose, &QAction::triggered, this, &TfrmZZMain::mmuMenuWindowCloseClick);
    // A hidden action takes no shortcut: the key is bound on the window itself.
    auto f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    f12->setObjectName(QStringLiteral("mmuMenuWindowCloseKey"));
    f12->setContext(Qt::WindowShortcut);
    // The hidden action and this shortcut both lead to the same slot.
    connect(f12, &QShortcut::activated, this, &TfrmZZMain::mmuMenuWindowCloseClick);
}

TfrmZZMain::~TfrmZZMain()
{
    // The pages and screens die with the child widgets after this body: they must not call
    // back into a half-destroyed window.
    disconnect(pgcTabs, nullptr, this, nullptr);
    for (const Tab &tab : std::as_const(m_tabs)) {
        tab.page->removeEventFilter(this);
        if (tab.screen)
            disconnect(tab.screen, nullptr, this, nullptr);
    }
    m_tabs.clear();
    // A port still open at destruction is closed explicitly before the child clean-up deletes it.
    if (m_serial && m_serial->isOpen())
        m_serial->close();
}

bool TfrmZZMain::FormCreate()
{
    // mkpath also creates missing parent folders and succeeds when the folder already exists; its
    // result is not checked.
    QDir().mkpath(appFile(QStringLiteral("log")));
    hide();
    // Settings come first because the port and device must be known before the reader is opened
    // below.
    readSettings();
    if (!BuildMenu())
        return false;
    // SiteName is filled by BuildMenu, so the caption gets it only after the menu has been built.
    setWindowTitle(windowTitle() + QLatin1Char('(') + SiteName + QLatin1Char(')'));
    // Port 0 means no reader: no port is opened and no error is shown.
    if (m_rfidPort > 0)
        OpenRfidReader();
    return true;
}

void TfrmZZMain::readSettings()
{
    QSettings mainIni(appFile(QStringLiteral("Main.ini")), QSettings::IniFormat);
    bool ok = false;
    // Example: a PROGRAM_COUNT of " 5 " gives 5; "0", "abc" or a missing key fail the check and
    // give 10.
    const int limit = mainIni.value(QStringLiteral("MAIN/PROGRAM_COUNT")).toString().trimmed()
                          .toInt(&ok);
    m_programLimit = ok && limit >= 1 ? limit : 10;

    QSettings ownIni(appFile(executableBaseName() + QStringLiteral(".ini")), QSettings::IniFormat);
    const int port = ownIni.value(QStringLiteral("RF15693/PORT")).toString().trimmed().toInt(&ok);
    // Non-numeric, zero and negative ports all become 0.
    m_rfidPort = ok && port > 0 ? port : 0;
    m_rfidDevice = rfidDeviceFor(m_rfidPort,
                                 ownIni.value(QStringLiteral("RF15693/DEVICE")).toString().trimmed());
}

bool TfrmZZMain::BuildMenu()
{
    TfrmZZD000 *dm = dataModule();
    // A missing or closed connection is the only false result; FormCreate passes it on.
    if (!dm || !dm->dbsDB.isOpen())
        return false;
    if (m_menuBuilt)
        return true;
    // The flag is set before any query, so a build that fails with a database error is not retried
    // on a later call.
    m_menuBuilt = true;

    const QString projectId = executableBaseName().toUpper();
    try {
        // qryQuery serves the site lookup and then the group list, so the site query is closed
        // before the query is reused.
        db::Query &site = dm->qryQuery;
        site.setSql(QStringLiteral("SELECT DETAIL_NAME FROM ZX010MS "
                                   "WHERE HEAD = 'Z9999' AND DETAIL = :DETAIL"));
        site.bind(QStringLiteral("DETAIL"), DbUserName.toUpper());
        // The site name is looked up by the database user name in upper case.
        SiteName = site.scalar();
        site.close();

        db::Query &groups = dm->qryQuery;
        groups.setSql(QStringLiteral("SELECT MENU_ID, MENU_NAME FROM ZA040MS "
                                     "WHERE PROJECT_ID = :PROJECT_ID AND DISPLAY_SEQ > 0 "
                                     "ORDER BY DISPLAY_SEQ"));
        groups.bind(QStringLiteral("PROJECT_ID"), projectId);
        groups.open();
        // The employee's programs: those of the level plus the grants, less the revocations
        // (the difference comes last, so a revocation wins over a grant).
        db::Query &programs = dm->qryQuery2;
        while (groups.next()) {
            const QString menuId = groups.value(0);
            auto group = new QMenu(groups.value(1), mmuMenu);
            group->setObjectName(QStringLiteral("mmuGroup") + menuId);
            // Inserting in front of the window menu's action keeps the window menu at the right
            // end, however many groups come.
            mmuMenu->insertMenu(mmuMenuWindow->menuAction(), group);

            programs.setSql(QStringLiteral(
                "SELECT A.MENU_ID, A.PROGRAM_ID, A.PROGRAM_NAME FROM ZA050MS A "
                "WHERE A.PROJECT_ID = :PROJECT_ID AND A.MENU_ID = :MENU_ID "
                "AND A.DISPLAY_SEQ > 0 "
                "AND A.PROGRAM_ID IN ("
                "  SELECT B.PROGRAM_ID FROM ZA140MS B, ZA130MS C "
                "   WHERE B.PROJECT_ID = :PROJECT_ID AND C.PROJECT_ID = :PROJECT_ID "
                "     AND C.EMP_NO = :EMP_NO AND B.PROJECT_LEVEL = C.PROJECT_LEVEL "
                "  UNION "
                "  SELECT D.PROGRAM_ID FROM ZA150MS D "
                "   WHERE D.EMP_NO = :EMP_NO AND D.PROJECT_ID = :PROJECT_ID AND D.ADD_YN = 'Y') "
                "AND NOT EXISTS (SELECT 1 FROM ZA150MS E "
                "   WHERE E.EMP_NO = :EMP_NO AND E.PROJECT_ID = :PROJECT_ID "
                "     AND E.PROGRAM_ID = A.PROGRAM_ID AND E.ADD_YN = 'N') "
                "ORDER BY A.DISPLAY_SEQ"));
            programs.bind(QStringLiteral("PROJECT_ID"), projectId);
            programs.bind(QStringLiteral("MENU_ID"), menuId);
            programs.bind(QStringLiteral("EMP_NO"), EmpNo);
            programs.open();
            while (programs.next()) {
                const QString programId = programs.value(1);
                // The menu text is the program name, from which OpenProgram later cuts the
                // caption; the id travels in the action's data.
                QAction *item = group->addAction(programs.value(2));
                item->setObjectName(QStringLiteral("mmu") + programId);
                item->setData(programId);
                item->setStatusTip(programId);
                connect(item, &QAction::triggered, this, [this, item] {
                    OpenProgram(item->text(), item->data().toString());
                });
            }
            programs.close();
            // A group with no program for this employee is removed again, so no empty menu
            // appears.
            if (group->actions().isEmpty())
                delete group;
        }
        groups.close();
    } catch (const db::DbError &error) {
        dm->qryQuery.close();
        dm->qryQuery2.close();
        ShowDatabaseError(error);
    }
    return true;
}

QString TfrmZZMain::tabCaptionOf(const QString &programName)
{
    // Example: "Members(&M)" gives "Members"; a name without "(&" comes back whole.
    const int at = programName.indexOf(QLatin1String("(&"));
    return at >= 0 ? programName.left(at) : programName;
}

bool TfrmZZMain::OpenProgram(const QString &programName, const QString &programId)
{
    // A program is open at most once: when its id is found in a tab, that tab becomes current and
    // the result is false.
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs.at(i).programId == programId) {
            pgcTabs->setCurrentIndex(i);
            RefreshMarkers();
            return false;
        }
    }
    // Example: with a limit of 10 and 10 tabs open, an eleventh program is refused with a message.
    if (m_tabs.size() >= m_programLimit) {
        ShowError(QStringLiteral("최대 %1개의 프로그램만 동시에 실행할 수 있습니다.")
                      .arg(m_programLimit));
        return false;
    }

    const QString caption = tabCaptionOf(programName);
    pgcTabs->show();
    auto page = new QWidget;
    page->setObjectName(QStringLiteral("tab") + programId);
    page->installEventFilter(this);
    // The tab is appended to m_tabs before the screen exists, so an EmbedScreen call made inside
    // CreateProgramForm finds it as the last tab.
    Tab tab;
    tab.page = page;
    tab.programId = programId;
    m_tabs.append(tab);
    const int index = pgcTabs->addTab(page, caption);
    pgcTabs->setTabToolTip(index, programId);
    pgcTabs->setCurrentIndex(index);

    TfrmZZI000 *screen = nullptr;
    RunHandler([&] { screen = CreateProgramForm(programId); });
    // The page is looked up again because creating the screen may already have removed its tab,
    // for example when the screen was destroyed inside CreateProgramForm.
    const int at = indexOfPage(page);
    if (!screen || at < 0) {
        // A screen that never got a parent belongs to no page, so it is deleted here; a screen
        // inside the page goes with the page.
        if (screen && !screen->parent())
            screen->deleteLater();
        if (at >= 0)
            removeTab(at);
        RefreshMarkers();
        return false;
    }
    // An override that already called EmbedScreen has set the tab's screen; a screen that was only
    // returned is embedded here.
    if (m_tabs.at(at).screen != screen)
        EmbedScreen(screen);

    QAction *entry = mmuMenuWindow->addAction(caption);
    entry->setData(programId);
    entry->setStatusTip(programId);
    // Choosing the entry opens the same id again, which finds the open tab and only brings it
    // forward.
    connect(entry, &QAction::triggered, this, [this, entry] {
        OpenProgram(entry->text(), entry->data().toString());
    });
    m_tabs[at].menuEntry = entry;
    RefreshMarkers();
    return true;
}

TfrmZZI000 *TfrmZZMain::CreateProgramForm(const QString &programId)
{
    Q_UNUSED(programId)
    return nullptr;
}

TfrmZZI000 *TfrmZZMain::EmbedScreen(TfrmZZI000 *screen)
{
    // With no tab to embed into, the screen is returned unchanged.
    if (!screen || m_tabs.isEmpty())
        return screen;
    // The last tab is the one OpenProgram has just appended.
    Tab &tab = m_tabs.last();
    tab.screen = screen;
    // Qt::Widget as the flags makes the screen a plain child instead of a window, so it has no
    // frame of its own.
    screen->setParent(tab.page, Qt::Widget);
    screen->move(0, 0);
    const QSize area = tab.page->size();
    screen->setTabAreaSize(area.width(), area.height());
    connect(screen, &TfrmZZI000::closeRequested, this, &TfrmZZMain::screenCloseRequested);
    QWidget *page = tab.page;
    // The page is captured rather than an index, so the tab is found at whatever position it holds
    // when the screen goes.
    connect(screen, &QObject::destroyed, this, [this, page] {
        // A screen that went away by itself takes its tab along.
        const int at = indexOfPage(page);
        // removeTab disconnects the screen first, so a screen that left through closeRequested
        // does not reach this a second time.
        if (at >= 0)
            removeTab(at);
    });
    screen->show();

    // The focus moves on into the screen, to its first control that takes the Tab key.
    for (QWidget *w = screen->nextInFocusChain(); w && w != screen; w = w->nextInFocusChain()) {
        if (screen->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
            && w->isVisibleTo(screen)) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    return screen;
}

void TfrmZZMain::removeTab(int index)
{
    // Indexes out of range, including -1 for an empty tab list, are ignored.
    if (index < 0 || index >= m_tabs.size())
        return;
    // Taken from m_tabs before pgcTabs->removeTab, whose currentChanged calls RefreshMarkers; that
    // loop is bounded by both counts, so the shorter list keeps it in range.
    const Tab tab = m_tabs.takeAt(index);
    if (tab.menuEntry) {
        mmuMenuWindow->removeAction(tab.menuEntry);
        tab.menuEntry->deleteLater();
    }
    // Disconnecting also drops the destroyed handler, so the later deletion of the page and its
    // screen cannot remove another tab.
    if (tab.screen)
        disconnect(tab.screen, nullptr, this, nullptr);
    tab.page->removeEventFilter(this);
    pgcTabs->removeTab(index);
    tab.page->hide();
    // The screen may still be inside its own close handling.
    tab.page->deleteLater();
    if (m_tabs.isEmpty())
        pgcTabs->hide();
    RefreshMarkers();
}

void TfrmZZMain::screenCloseRequested()
{
    int index = indexOfScreen(sender());
    // When the sender is not among the tabs, for instance on a direct call, the active tab is
    // removed.
    if (index < 0)
        index = activeTab();
    removeTab(index);
}

void TfrmZZMain::mmuMenuWindowCloseClick()
{
    // Does nothing when no tab is open or the active tab has no screen.
    if (TfrmZZI000 *screen = activeScreen())
        screen->close();
}

void TfrmZZMain::RefreshMarkers()
{
    const int active = pgcTabs->currentIndex();
    // Example: with three tabs and the second active, the images are 0, 1, 0 on the tabs and the
    // window-menu entries alike.
    for (int i = 0; i < m_tabs.size() && i < pgcTabs->count(); ++i) {
        const int image = i == active ? 1 : 0;
        pgcTabs->setTabIcon(i, m_images[image]);
        m_tabs[i].page->setProperty(kImageIndex, image);
        if (QAction *entry = m_tabs.at(i).menuEntry) {
            entry->setIcon(m_images[image]);
            entry->setProperty(kImageIndex, image);
        }
    }
}

void TfrmZZMain::sendTabAreaSize()
{
    if (m_tabs.isEmpty())
        return;
    // All pages of pgcTabs share one page area, so the current page's size is sent to every
    // screen, including those in hidden tabs.
    const QWidget *current = pgcTabs->currentWidget();
    if (!current)
        return;
    const QSize area = current->size();
    for (const Tab &tab : std::as_const(m_tabs)) {
        if (tab.screen)
            tab.screen->setTabAreaSize(area.width(), area.height());
    }
}

bool TfrmZZMain::eventFilter(QObject *watched, QEvent *event)
{
    // Only resizes of the current page matter, and only when that page belongs to a tab; the other
    // screens get the same size through sendTabAreaSize.
    if (event->type() == QEvent::Resize && watched == pgcTabs->currentWidget()
        && indexOfPage(static_cast<QWidget *>(watched)) >= 0)
        sendTabAreaSize();
    return QMainWindow::eventFilter(watched, event);
}

void TfrmZZMain::closeEvent(QCloseEvent *event)
{
    // Each closed screen makes the next tab active.
    const int open = m_tabs.size();
    // The count is taken beforehand because each close shrinks m_tabs. A screen that refuses stays
    // active, so the later rounds ask it again and its tab remains.
    for (int i = 0; i < open; ++i) {
        if (TfrmZZI000 *screen = activeScreen())
            screen->close();
    }
    // Any screen still open keeps the window from closing.
    const bool mayClose = m_tabs.isEmpty();
    // The notice is sent on every close request, whether or not the window then closes.
    Q_EMIT launcherNotified(notifyLauncher());
    if (mayClose)
        event->accept();
    else
        event->ignore();
}

// --- RFID reader

QString TfrmZZMain::rfidDeviceFor(int portNumber, const QString &device)
{
    // An explicit DEVICE setting wins over the port number.
    if (!device.isEmpty())
        return device;
    if (portNumber <= 0)
        return {};
#ifdef Q_OS_WIN
    // Example: port 3 gives "COM3" here and "/dev/ttyS2" on other systems, which count their
    // devices from 0.
    return QStringLiteral("COM%1").arg(portNumber);
#else
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
#endif
}

void TfrmZZMain::OpenRfidReader()
{
    // Opening again replaces the previous port, which is closed first.
    if (m_serial) {
        m_serial->close();
        delete m_serial;
        m_serial = nullptr;
    }
    auto serial = new QSerialPort(this);
    serial->setObjectName(QStringLiteral("comRfid"));
    serial->setPortName(m_rfidDevice);
    // Line settings: 19200 baud, 8 data bits, no parity, one stop bit, no flow control.
    serial->setBaudRate(QSerialPort::Baud19200);
    serial->setDataBits(QSerialPort::Data8);
    serial->setParity(QSerialPort::NoParity);
    serial->setStopBits(QSerialPort::OneStop);
    serial->setFlowControl(QSerialPort::NoFlowControl);
    // On failure the port object is deleted and m_serial stays null, so isRfidOpen reports false.
    if (!serial->open(QIODevice::ReadWrite)) {
        delete serial;
        ShowError(QStringLiteral("RFID리더 포트(COM%1)를 열 수 없습니다.\r"
                                 "해당 포트를 다른 장치나 프로그램에서 사용중일 수 있습니다.")
                      .arg(m_rfidPort));
        return;
    }
    m_serial = serial;
    connect(m_serial, &QSerialPort::readyRead, this, &TfrmZZMain::comRfidRxChar);
}

bool TfrmZZMain::isRfidOpen() const
{
    return m_serial && m_serial->isOpen();
}

void TfrmZZMain::comRfidRxChar()
{
    // Each receive event is judged on its own bytes.
    RfidTag = QString::fromLatin1(m_serial->readAll());
    // With no tab open the bytes are discarded and RfidTag is emptied.
    if (m_tabs.isEmpty()) {
        RfidTag.clear();
        return;
    }
    // Example: from 12 bytes the first 10 are kept and delivered; 7 bytes stay in RfidTag but
    // reach no screen.
    if (RfidTag.size() > 10)
        RfidTag.truncate(10);
    TfrmZZI000 *screen = activeScreen();
    // A tag is delivered only when an active screen exists; rfidTagRead runs before the signal.
    if (RfidTag.size() == 10 && screen) {
        screen->rfidTagRead();
        Q_EMIT rfidTagDelivered(RfidTag);
    }
}

// --- Closing notice

QString TfrmZZMain::launcherServerName()
{
    // An unset or empty variable falls back to a per-user name.
    const QString given = qEnvironmentVariable("GOLF_LAUNCHER_SOCKET");
    if (!given.isEmpty())
        return given;
#ifdef Q_OS_UNIX
    // Example: user id 1000 gives "Tfrm_0Main-1000".
    return QStringLiteral("Tfrm_0Main-%1").arg(uint(::getuid()));
#else
    return QStringLiteral("Tfrm_0Main-") + qEnvironmentVariable("USERNAME");
#endif
}

bool TfrmZZMain::notifyLauncher()
{
    QLocalSocket socket;
    socket.connectToServer(launcherServerName(), QIODevice::WriteOnly);
    // With no server listening, the connection attempt gives up after 500 ms and nothing is sent.
    if (!socket.waitForConnected(500))
        return false;
    socket.write("CLOSING\n");
    // The notice also counts as delivered when the bytes left before the wait and nothing is
    // pending.
    const bool written = socket.waitForBytesWritten(1000) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    // Waits only when the disconnect did not complete at once.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(500);
    return written;
}

// --- State

int TfrmZZMain::tabCount() const
{
    return int(m_tabs.size());
}

int TfrmZZMain::activeTab() const
{
    // Gives -1 with no tabs, whatever index pgcTabs reports.
    return m_tabs.isEmpty() ? -1 : pgcTabs->currentIndex();
}

TfrmZZI000 *TfrmZZMain::screenAt(int tab) const
{
    // Null for an index out of range and for a tab whose screen is gone or not yet embedded.
    return tab >= 0 && tab < m_tabs.size() ? m_tabs.at(tab).screen.data() : nullptr;
}

TfrmZZI000 *TfrmZZMain::activeScreen() const
{
    return screenAt(activeTab());
}

QString TfrmZZMain::tabProgramId(int tab) const
{
    return tab >= 0 && tab < m_tabs.size() ? m_tabs.at(tab).programId : QString();
}

int TfrmZZMain::tabImageIndex(int tab) const
{
    // Gives -1 out of range; a page without the property gives 0.
    return tab >= 0 && tab < m_tabs.size() ? m_tabs.at(tab).page->property(kImageIndex).toInt()
                                           : -1;
}

QList<QAction *> TfrmZZMain::windowMenuEntries() const
{
    QList<QAction *> entries;
    for (const Tab &tab : m_tabs) {
        if (tab.menuEntry)
            entries.append(tab.menuEntry);
    }
    return entries;
}

QIcon TfrmZZMain::menuImage(int index) const
{
    // Any index other than 1 gives the inactive image.
    return index == 1 ? m_images[1] : m_images[0];
}

int TfrmZZMain::indexOfPage(const QWidget *page) const
{
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs.at(i).page == page)
            return i;
    }
    return -1;
}

int TfrmZZMain::indexOfScreen(const QObject *screen) const
{
    // A null sender gives -1 without a search.
    if (!screen)
        return -1;
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs.at(i).screen == screen)
            return i;
    }
    return -1;
}
