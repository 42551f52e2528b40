// The main window: the menu by the employee's rights, tabs, the window menu, the open-screen
// limit, closing, the tab area size and the RFID reader.

#include "core/Globals.h"
#include "shell/MessageBoxes.h"
#include "app/ProgramTable.h"
#include "support/TestDb.h"
#include "app/TfrmH0Main.h"
#include "shell/TfrmZZD000.h"
#include "framework/TfrmZZI000.h"

#include <QtTest>

#include <QLocalServer>
#include <QLocalSocket>
#include <QMenuBar>
#include <QSerialPort>
#include <QStandardPaths>
#include <QTabWidget>

namespace {

// Cleared in init(); tests compare it with the exact screens whose close handling they expect to
// run.
QStringList g_closeLog;   // program ids whose close handling ran, in order

// A screen for the tests: records its close handling and the tags it receives.
class TestScreen : public TfrmZZI000
{
public:
    // The form name is "frm" plus the id. refuseClose makes FormCloseQuery refuse every close.
    explicit TestScreen(const QString &id, bool refuseClose = false)
        : TfrmZZI000(QStringLiteral("frm") + id), m_refuse(refuseClose)
    {
    }
    QStringList tags;
    // Records RfidTag at the moment the main window hands a read to this screen, so rfidReader can
    // compare the sequence delivered.
    void rfidTagRead() override { tags.append(RfidTag); }

protected:
    // Logs before deciding, so a refused close is logged too, as closeRefusedStillNotifies
    // expects.
    bool FormCloseQuery() override
    {
        g_closeLog.append(programId());
        if (m_refuse)
            return false;   // a screen that may not close now (stays in its tab)
        return TfrmZZI000::FormCloseQuery();
    }

private:
    bool m_refuse;
};

void registerTestScreen(const QString &id, bool refuseClose = false)
{
    // Replaces ProgramTable's factory for this id; init() and cleanup() reset the table so
    // registrations do not leak between tests. The lambda copies id and refuseClose because it
    // runs later, when a program is opened.
    ProgramTable::setFactory(id, [id, refuseClose] { return new TestScreen(id, refuseClose); });
}

QString projectId()
{
    // The upper-cased base name of the test executable. initTestCase files every menu, level and
    // grant row under it as PROJECT_ID.
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toUpper();
}

QMenu *topMenu(QMenuBar *bar, const QString &title)
{
    // Matches the full text, accelerator included, e.g. "접수(&A)"; nullptr when no top-level item
    // has that text.
    for (QAction *a : bar->actions()) {
        if (a->text() == title)
            return a->menu();
    }
    return nullptr;
}

QAction *programItem(TfrmZZMain &w, const QString &programId)
{
    // Program items are found by the object name "mmu" + id, e.g. "mmuHAI010"; nullptr when the
    // employee's rights left the item out.
    return w.mmuMenu->findChild<QAction *>(QStringLiteral("mmu") + programId);
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void caption();
    void menuGroups();
    void menuRights_data();
    void menuRights();
    void menuOrderAndHints();
    void dispatchTable();
    void idWithoutScreen_data();
    void idWithoutScreen();
    void programChosenTwice();
    void tabCaption_data();
    void tabCaption();
    void markers();
    void programLimit_data();
    void programLimit();
    void closeOneScreen_data();
    void closeOneScreen();
    void closeMainWindowClosesAll();
    void closeRefusedStillNotifies();
    void noLauncherListening();
    void tabAreaSize();
    void rfidDevice_data();
    void rfidDevice();
    void rfidPortCannotOpen();
    void rfidReader_data();
    void rfidReader();

private:
    void writeIni(const QString &file, const QString &key, const QString &value);
    void exec(const QString &sql, const QHash<QString, QString> &params = {});

    // Holds the ini files, the log folder and TMPDIR for the whole run; it is removed when the
    // test object is destroyed.
    QTemporaryDir m_dir;
    TfrmZZD000 *m_dm = nullptr;
};

// A null value removes the key, so a data row can ask for a missing setting. sync writes the file
// before a main window reads it.
void TestMainWindow::writeIni(const QString &file, const QString &key, const QString &value)
{
    QSettings ini(m_dir.filePath(file), QSettings::IniFormat);
    if (value.isNull())
        ini.remove(key);
    else
        ini.setValue(key, value);
    ini.sync();
}

void TestMainWindow::exec(const QString &sql, const QHash<QString, QString> &params)
{
    // A database error fails the current test with the statement text, instead of letting the
    // exception escape the test function.
    try {
        m_dm->dbsDB.exec(sql, params);
    } catch (const db::DbError &e) {
        QFAIL(qPrintable(sql + QStringLiteral(": ") + e.text()));
    }
}

void TestMainWindow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // AppFolder points at the temporary folder, so Main.ini, the executable's ini and the "log"
    // folder all land there.
    AppFolder = m_dir.path() + QLatin1Char('/');
    // On Unix QDir::tempPath() follows TMPDIR, so temporary files also stay inside the test
    // folder.
    qputenv("TMPDIR", m_dir.path().toLocal8Bit());

    db::Database setup(QStringLiteral("setup"));
    QString error;
    // The schema is created through a separate connection that is then closed; the data module
    // connects to the same target.
    QVERIFY2(TestDb::openWithSchema(setup, &error), qPrintable(error));
    const db::ConnectTarget dbTarget = TestDb::targetOf(setup);
    setup.close();
    m_dm = new TfrmZZD000(dbTarget);
    QVERIFY(m_dm->ok());

    EmpNo = QStringLiteral("T01");
    DbUserName = QStringLiteral("testuser");   // looked up in upper case
    const QString p = projectId();
    // caption() expects this name as SiteName and inside the window title.
    exec("INSERT INTO ZX010MS (HEAD, DETAIL, DETAIL_NAME) VALUES ('Z9999', 'TESTUSER', :N)",
         {{"N", QStringLiteral("시험CC")}});

    // Groups: 접수 and 정산 shown, 관리 loses all its programs through revocations, 숨김 is
    // hidden (DISPLAY_SEQ 0), 빈그룹 has no program of the employee.
    const struct { const char *id; const char16_t *name; int seq; } groups[] = {
        {"G1", u"접수(&A)", 1}, {"G2", u"정산", 2}, {"G3", u"관리", 3}, {"G4", u"숨김", 0},
        {"G5", u"빈그룹", 4},
    };
    // DISPLAY_SEQ goes in as text, like every parameter of exec.
    for (const auto &g : groups) {
        exec("INSERT INTO ZA040MS (PROJECT_ID, MENU_ID, MENU_NAME, DISPLAY_SEQ) "
             "VALUES (:P, :M, :N, :S)",
             {{"P", p}, {"M", g.id}, {"N", QString::fromUtf16(g.name)},
              {"S", QString::number(g.seq)}});
    }
    // The same group ids in another project, with programs the employee has there.
    exec("INSERT INTO ZA040MS (PROJECT_ID, MENU_ID, MENU_NAME, DISPLAY_SEQ) "
         "VALUES ('OTHER', 'G9', '다른 프로젝트', 1)");
    // DISPLAY_SEQ orders the items in a group and 0 hides one: menuOrderAndHints expects HAI030
    // (1) before HAI020 (2), and HAS060 (0) never appears.
    const struct { const char *menu; const char *id; const char16_t *name; int seq; } programs[] = {
        {"G1", "HAS050", u"내장현황 조회", 1},
        {"G1", "HAI010", u"내장객 등록(&R)", 2},
        {"G1", "HAS060", u"단체내장객 현황 조회", 0},   // hidden item
        {"G1", "HAS070", u"선불정산현황", 3},           // no right
        {"G2", "HAI020", u"선불정산", 2},               // granted (Y)
        {"G2", "HAI030", u"요금정산(&S)", 1},           // by level
        {"G2", "HBI010", u"일일영업 마감작업", 3},      // by level, revoked (N)
        {"G2", "HAS030", u"요금정산조회 및 에러수정", 4}, // granted (Y) and revoked (N)
        {"G2", "HAS071", u"요금정산현황", 5},           // revoked (N) and granted (Y)
        {"G3", "HID010", u"정산중 표시 정리", 1},       // by level, revoked
        {"G3", "HID020", u"정산기록 정리", 2},          // granted, revoked
        {"G4", "HXS010", u"요금모듈테스트", 1},         // permitted, hidden group
        {"G5", "HGI010", u"카트등록", 1},               // right only in another project
    };
    for (const auto &pr : programs) {
        exec("INSERT INTO ZA050MS (PROJECT_ID, MENU_ID, PROGRAM_ID, PROGRAM_NAME, DISPLAY_SEQ) "
             "VALUES (:P, :M, :I, :N, :S)",
             {{"P", p}, {"M", pr.menu}, {"I", pr.id}, {"N", QString::fromUtf16(pr.name)},
              {"S", QString::number(pr.seq)}});
    }
    exec("INSERT INTO ZA050MS (PROJECT_ID, MENU_ID, PROGRAM_ID, PROGRAM_NAME, DISPLAY_SEQ) "
         "VALUES ('OTHER', 'G9', 'HGI010', '카트등록', 1)");

    // Levels: T01 is level 1 here and level 2 in the other project; T02 is level 2 here.
    exec("INSERT INTO ZA130MS (EMP_NO, PROJECT_ID, PROJECT_LEVEL) VALUES ('T01', :P, '1')",
         {{"P", p}});
    exec("INSERT INTO ZA130MS (EMP_NO, PROJECT_ID, PROJECT_LEVEL) VALUES ('T01', 'OTHER', '2')");
    exec("INSERT INTO ZA130MS (EMP_NO, PROJECT_ID, PROJECT_LEVEL) VALUES ('T02', :P, '2')",
         {{"P", p}});
    // Level 1 rights here. HBI010 and HID010 are revoked later, HAS060 is hidden by its
    // DISPLAY_SEQ 0 and HXS010 by its hidden group.
    for (const char *id : {"HAS050", "HAI010", "HAS060", "HAI030", "HBI010", "HID010", "HXS010"}) {
        exec("INSERT INTO ZA140MS (PROJECT_ID, PROJECT_LEVEL, PROGRAM_ID) VALUES (:P, '1', :I)",
             {{"P", p}, {"I", id}});
    }
    // Level 2 (not the employee's) has HAS070; the other project's level 2 has HGI010.
    exec("INSERT INTO ZA140MS (PROJECT_ID, PROJECT_LEVEL, PROGRAM_ID) VALUES (:P, '2', 'HAS070')",
         {{"P", p}});
    exec("INSERT INTO ZA140MS (PROJECT_ID, PROJECT_LEVEL, PROGRAM_ID) "
         "VALUES ('OTHER', '2', 'HGI010')");
    // OTHER's level 1 also has HGI010, so mixing T01's level here with the other project's table
    // would show the item; menuRights expects it absent.
    exec("INSERT INTO ZA140MS (PROJECT_ID, PROJECT_LEVEL, PROGRAM_ID) "
         "VALUES ('OTHER', '1', 'HGI010')");
    // The server's key keeps one row per employee and program; the revocation must also win
    // where a grant and a revocation of the same program both exist (data kept before that
    // key), so the rows here go to a table of the same columns without the key.
    exec("DROP TABLE ZA150MS");
    exec("CREATE TABLE ZA150MS (EMP_NO VARCHAR(20), PROJECT_ID VARCHAR(20), "
         "PROGRAM_ID VARCHAR(20), ADD_YN VARCHAR(1))");
    // Y adds a program beyond the level and N removes one. A pair with both must end hidden
    // whichever comes first, as HAS030 and HAS071 show.
    const struct { const char *emp; const char *id; const char *yn; } grants[] = {
        {"T01", "HAI020", "Y"},
        {"T01", "HBI010", "N"},
        {"T01", "HAS030", "Y"}, {"T01", "HAS030", "N"},   // granted, then revoked
        {"T01", "HID010", "N"},
        {"T01", "HID020", "Y"}, {"T01", "HID020", "N"},
        {"T01", "HAS071", "N"}, {"T01", "HAS071", "Y"},   // revoked and granted: out
        {"T02", "HAS070", "Y"},   // another employee's grant
        {"T02", "HAI010", "N"},   // another employee's revocation
    };
    // Every row uses this project, so T02's rows only check that another employee's grants and
    // revocations are ignored.
    for (const auto &g : grants) {
        exec("INSERT INTO ZA150MS (EMP_NO, PROJECT_ID, PROGRAM_ID, ADD_YN) "
             "VALUES (:E, :P, :I, :Y)",
             {{"E", g.emp}, {"P", p}, {"I", g.id}, {"Y", g.yn}});
    }
}

void TestMainWindow::cleanupTestCase()
{
    // Deleting the data module closes its connection; the pointer is cleared so nothing uses it
    // afterwards.
    delete m_dm;
    m_dm = nullptr;
}

void TestMainWindow::init()
{
    // Message boxes are scripted and their record emptied, so each test sees only the messages its
    // own windows showed.
    MessageSeam::script();
    MessageSeam::clear();
    g_closeLog.clear();
    // Both ini files go, so a setting written by one test (PROGRAM_COUNT, RF15693) cannot reach
    // the next.
    QFile::remove(m_dir.filePath("Main.ini"));
    QFile::remove(m_dir.filePath(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                                 + ".ini"));
    ProgramTable::reset();
    // Without the variable the main window uses its default launcher name, as noLauncherListening
    // checks.
    qunsetenv("GOLF_LAUNCHER_SOCKET");
}

void TestMainWindow::cleanup()
{
    // Resets the factories again so a failed test leaves none behind. RfidTag is global and would
    // otherwise carry a tag into the next test.
    ProgramTable::reset();
    MessageSeam::stop();
    RfidTag.clear();
}

void TestMainWindow::caption()
{
    TfrmH0Main w;
    QVERIFY(w.ok());
    // The site name from ZX010MS appears in parentheses after the program's title.
    QCOMPARE(w.windowTitle(), QStringLiteral("골프 관리(시험CC)"));
    QCOMPARE(SiteName, QStringLiteral("시험CC"));
    QVERIFY(w.minimumSize() == QSize(1024, 746));
    // Constructing the window creates the "log" folder under AppFolder.
    QVERIFY(QDir(m_dir.filePath("log")).exists());
    QVERIFY(MessageSeam::shown().isEmpty());
}

void TestMainWindow::menuGroups()
{
    TfrmH0Main w;
    QVERIFY(w.ok());
    QCOMPARE(w.mmuMenu->objectName(), QStringLiteral("mmuMenu"));
    QStringList titles;
    for (QAction *a : w.mmuMenu->actions())
        titles << a->text();
    // 관리 lost every program, 숨김 is hidden, 빈그룹 has nothing for the employee.
    QCOMPARE(titles, (QStringList{QStringLiteral("접수(&A)"), QStringLiteral("정산"),
                                  QStringLiteral("창(&W)")}));
    // The window menu is always the last top-level entry. With no tab it holds only its 종료 item,
    // and tab entries are appended after that item.
    QCOMPARE(w.mmuMenu->actions().last()->menu(), w.mmuMenuWindow);
    QCOMPARE(w.mmuMenuWindow->objectName(), QStringLiteral("mmuMenuWindow"));
    QCOMPARE(w.mmuMenuWindow->actions().size(), 1);
    QCOMPARE(w.mmuMenuWindow->actions().first(), w.mmuMenuWindowClose);
    QCOMPARE(w.mmuMenuWindowClose->objectName(), QStringLiteral("mmuMenuWindowClose"));
    QCOMPARE(w.mmuMenuWindowClose->text(), QStringLiteral("종료"));
    QVERIFY(!w.mmuMenuWindowClose->isVisible());
    QCOMPARE(w.mmuMenuWindowClose->shortcut(), QKeySequence(Qt::Key_F12));
}

void TestMainWindow::menuRights_data()
{
    // Each row names one program from initTestCase's table and whether the employee's rights put
    // it in the menu.
    QTest::addColumn<QString>("programId");
    QTest::addColumn<bool>("shown");
    QTest::newRow("by level") << "HAS050" << true;
    // T02's revocation of HAI010 must not reach T01.
    QTest::newRow("by level, other employee revoked") << "HAI010" << true;
    QTest::newRow("hidden item") << "HAS060" << false;
    QTest::newRow("level of another employee") << "HAS070" << false;
    QTest::newRow("granted Y") << "HAI020" << true;
    QTest::newRow("level, revoked N") << "HBI010" << false;
    QTest::newRow("granted Y then revoked N") << "HAS030" << false;
    // The order of the Y and N rows does not matter: a revocation hides the program either way.
    QTest::newRow("revoked N and granted Y") << "HAS071" << false;
    QTest::newRow("group all revoked") << "HID010" << false;
    QTest::newRow("hidden group") << "HXS010" << false;
    QTest::newRow("right in another project only") << "HGI010" << false;
}

void TestMainWindow::menuRights()
{
    QFETCH(QString, programId);
    QFETCH(bool, shown);
    TfrmH0Main w;
    QVERIFY(w.ok());
    // An item exists only when it is shown, so its presence is compared with the expected flag.
    QCOMPARE(programItem(w, programId) != nullptr, shown);
}

void TestMainWindow::menuOrderAndHints()
{
    TfrmH0Main w;
    QMenu *desk = topMenu(w.mmuMenu, QStringLiteral("접수(&A)"));
    QMenu *cash = topMenu(w.mmuMenu, QStringLiteral("정산"));
    QVERIFY(desk && cash);
    QStringList deskItems;
    for (QAction *a : desk->actions())
        deskItems << a->data().toString() + QLatin1Char('=') + a->text();
    QCOMPARE(deskItems, (QStringList{QStringLiteral("HAS050=내장현황 조회"),
                                     QStringLiteral("HAI010=내장객 등록(&R)")}));
    QStringList cashItems;
    for (QAction *a : cash->actions())
        cashItems << a->data().toString();
    // Ordered by DISPLAY_SEQ, not by insertion: HAI030 has 1 and HAI020 has 2. HBI010, HAS030 and
    // HAS071 are absent because of their revocations.
    QCOMPARE(cashItems, (QStringList{"HAI030", "HAI020"}));
}

void TestMainWindow::dispatchTable()
{
    // The ids the main window can open, in ProgramTable's order; HAS030 before HAI040 shows the
    // list is not sorted.
    const QStringList expected = {
        "HAI010", "HAI020", "HAI030", "HAS030", "HAI040", "HAS050", "HAS060", "HAS070", "HAS071",
        "HAS072", "HAS080", "HAS090", "HAS100", "HAS110", "HAS120", "HAS130", "HBI010", "HBS020",
        "HBS030", "HBS040", "HCI010", "HCI020", "HCI030", "HCI040", "HCI050", "HCI060", "HCS070",
        "HCS080", "HCS090", "HCS100", "HCS110", "HCS120", "HDI010", "HDI020", "HDI030", "HDS040",
        "HDS050", "HDS060", "HDS070", "HDS080", "HDS090", "HES010", "HES020", "HES030", "HES040",
        "HFI010", "HGI010", "HGS020", "HHS010", "HHS020", "HHS030", "HHS040", "HHS050", "HHS051",
        "HHS060", "HHS070", "HHS071", "HHS210", "HHS260", "HHS270", "HID010", "HID020", "HID030",
        "HXS010"};
    QCOMPARE(expected.size(), 64);
    QCOMPARE(ProgramTable::programIds(), expected);
    QVERIFY(ProgramTable::contains(QStringLiteral("HXS010")));
    // Lookup is case-sensitive.
    QVERIFY(!ProgramTable::contains(QStringLiteral("hxs010")));
    QVERIFY(!ProgramTable::contains(QStringLiteral("HZZ999")));
}

void TestMainWindow::idWithoutScreen_data()
{
    // Ids with no screen, including a lower-case spelling of one that has a screen.
    QTest::addColumn<QString>("programId");
    QTest::newRow("unknown id") << "HZZ999";
    QTest::newRow("lower case of a screen's id") << "hai010";
    QTest::newRow("empty") << "";
}

void TestMainWindow::idWithoutScreen()
{
    QFETCH(QString, programId);
    registerTestScreen(QStringLiteral("HAI010"));
    TfrmH0Main w;
    // A failed open leaves no tab, keeps the tab control hidden and shows no message.
    QVERIFY(!w.OpenProgram(QStringLiteral("없는 화면"), programId));
    QCOMPARE(w.tabCount(), 0);
    QCOMPARE(w.pgcTabs->count(), 0);
    QVERIFY(w.pgcTabs->isHidden());
    // The window menu still holds only 종료, so no entry was added for the failed id.
    QCOMPARE(w.mmuMenuWindow->actions().size(), 1);
    QVERIFY(MessageSeam::shown().isEmpty());

    // With a screen open the failed tab goes away and the open one stays active.
    QVERIFY(w.OpenProgram(QStringLiteral("내장객 등록"), QStringLiteral("HAI010")));
    QVERIFY(!w.OpenProgram(QStringLiteral("없는 화면"), programId));
    QCOMPARE(w.tabCount(), 1);
    QCOMPARE(w.pgcTabs->count(), 1);
    QVERIFY(!w.pgcTabs->isHidden());
    QCOMPARE(w.activeTab(), 0);
    // Image index 1 marks the active tab; markers() checks this in detail.
    QCOMPARE(w.tabImageIndex(0), 1);
    QVERIFY(MessageSeam::shown().isEmpty());
}

void TestMainWindow::programChosenTwice()
{
    registerTestScreen(QStringLiteral("HAI010"));
    registerTestScreen(QStringLiteral("HAS050"));
    TfrmH0Main w;
    QAction *checkIn = programItem(w, QStringLiteral("HAI010"));
    QAction *status = programItem(w, QStringLiteral("HAS050"));
    QVERIFY(checkIn && status);
    // Each trigger opens a tab and makes it active, so after two the second tab (index 1) is
    // active.
    checkIn->trigger();
    status->trigger();
    QCOMPARE(w.tabCount(), 2);
    QPointer<TfrmZZI000> first = w.screenAt(0);
    QVERIFY(first);
    // The screen is embedded as a child of its tab page, not as a separate window.
    QCOMPARE(first->parentWidget(), w.pgcTabs->widget(0));
    QVERIFY(!first->isWindow());
    QCOMPARE(w.activeTab(), 1);

    // Choosing an open program again brings its tab forward instead of opening a second one; the
    // QPointer shows the same screen survived.
    checkIn->trigger();
    QCOMPARE(w.tabCount(), 2);
    QCOMPARE(w.pgcTabs->count(), 2);
    QCOMPARE(w.activeTab(), 0);
    QCOMPARE(w.screenAt(0), first.data());
    QCOMPARE(w.windowMenuEntries().size(), 2);
    // The window menu holds 종료 plus one entry per tab: 1 + 2 = 3.
    QCOMPARE(w.mmuMenuWindow->actions().size(), 3);
    // The caption drops the accelerator part: "내장객 등록(&R)" is cut at "(&" and gives "내장객 등록".
    QCOMPARE(w.pgcTabs->tabText(0), QStringLiteral("내장객 등록"));
    QCOMPARE(w.tabProgramId(0), QStringLiteral("HAI010"));
    QCOMPARE(w.windowMenuEntries().at(0)->text(), QStringLiteral("내장객 등록"));
    QCOMPARE(w.windowMenuEntries().at(0)->data().toString(), QStringLiteral("HAI010"));

    // The window-menu entry brings its tab forward too, without a new tab.
    w.windowMenuEntries().at(1)->trigger();
    QCOMPARE(w.activeTab(), 1);
    QCOMPARE(w.tabCount(), 2);
    QCOMPARE(w.windowMenuEntries().size(), 2);
    QVERIFY(MessageSeam::shown().isEmpty());
}

void TestMainWindow::tabCaption_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("accelerator at the end") << "요금정산(&S)" << "요금정산";
    QTest::newRow("no accelerator") << "선불정산" << "선불정산";
    // The cut starts at the first "(&" and drops everything after it: "가(&A)나(&B)" gives "가".
    QTest::newRow("cut at the first") << "가(&A)나(&B)" << "가";
    // Plain parentheses stay; only "(&" starts the cut.
    QTest::newRow("parenthesis without ampersand") << "캐디 출역현황(월별) 조회"
                                                   << "캐디 출역현황(월별) 조회";
}

void TestMainWindow::tabCaption()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    // The caption is checked through the static helper and also through a real tab and its
    // window-menu entry.
    QCOMPARE(TfrmZZMain::tabCaptionOf(name), caption);
    registerTestScreen(QStringLiteral("HAS050"));
    TfrmH0Main w;
    QVERIFY(w.OpenProgram(name, QStringLiteral("HAS050")));
    QCOMPARE(w.pgcTabs->tabText(0), caption);
    QCOMPARE(w.windowMenuEntries().at(0)->text(), caption);
}

void TestMainWindow::markers()
{
    for (const char *id : {"HAI010", "HAS050", "HAI030"})
        registerTestScreen(QString::fromLatin1(id));
    TfrmH0Main w;
    w.OpenProgram(QStringLiteral("가"), QStringLiteral("HAI010"));
    w.OpenProgram(QStringLiteral("나"), QStringLiteral("HAS050"));
    w.OpenProgram(QStringLiteral("다"), QStringLiteral("HAI030"));
    // True when the tab at index active has image 1 and every other tab image 0, in both the tab
    // icon and the menu entry, and each tab's entry sits at index i + 1 of the window menu.
    auto check = [&w](int active) {
        for (int i = 0; i < w.tabCount(); ++i) {
            const int image = i == active ? 1 : 0;
            if (w.tabImageIndex(i) != image)
                return false;
            if (w.windowMenuEntries().at(i)->property("imageIndex").toInt() != image)
                return false;
            // The entry of a tab is the window menu's item at the tab's index + 1.
            if (w.mmuMenuWindow->actions().at(i + 1) != w.windowMenuEntries().at(i))
                return false;
            const QIcon expected = w.menuImage(image);
            // Icons are compared as 16-pixel images, since QIcon has no equality operator.
            if (w.pgcTabs->tabIcon(i).pixmap(16).toImage() != expected.pixmap(16).toImage())
                return false;
        }
        return true;
    };
    // The last tab opened (index 2) is active.
    QVERIFY(check(2));
    w.pgcTabs->setCurrentIndex(0);   // a click on a tab
    QVERIFY(check(0));
    w.windowMenuEntries().at(1)->trigger();
    QVERIFY(check(1));
    // The two markers must look different; otherwise the pixel check above would pass for any
    // index.
    QVERIFY(w.menuImage(0).pixmap(16).toImage() != w.menuImage(1).pixmap(16).toImage());
}

void TestMainWindow::programLimit_data()
{
    QTest::addColumn<QString>("setting");   // null: no Main.ini
    QTest::addColumn<int>("limit");
    QTest::newRow("one") << "1" << 1;
    QTest::newRow("three") << "3" << 3;
    // A missing or non-numeric PROGRAM_COUNT falls back to 10.
    QTest::newRow("missing: 10") << QString() << 10;
    QTest::newRow("not a number: 10") << "abc" << 10;
}

void TestMainWindow::programLimit()
{
    QFETCH(QString, setting);
    QFETCH(int, limit);
    // A null setting skips the write, so the "missing" row runs with no Main.ini at all, since
    // init removed it.
    if (!setting.isNull())
        writeIni(QStringLiteral("Main.ini"), QStringLiteral("MAIN/PROGRAM_COUNT"), setting);
    // limit + 1 ids: the first limit ids fill the tabs and the last one is refused. With limit 3,
    // ids 0-2 are opened and id 3 is refused.
    const QStringList ids = ProgramTable::programIds().mid(0, limit + 1);
    for (const QString &id : ids)
        registerTestScreen(id);
    TfrmH0Main w;
    QCOMPARE(w.programLimit(), limit);
    for (int i = 0; i < limit; ++i)
        QVERIFY(w.OpenProgram(ids.at(i), ids.at(i)));
    QVERIFY(MessageSeam::shown().isEmpty());

    // One over the limit: OpenProgram fails with an error message naming the limit, and no tab is
    // added.
    QVERIFY(!w.OpenProgram(ids.last(), ids.last()));
    QCOMPARE(MessageSeam::shown().size(), 1);
    QCOMPARE(MessageSeam::shown().first().kind, QStringLiteral("error"));
    QCOMPARE(MessageSeam::lastMessage(),
             QStringLiteral("최대 %1개의 프로그램만 동시에 실행할 수 있습니다.").arg(limit));
    QCOMPARE(w.tabCount(), limit);
    QCOMPARE(w.windowMenuEntries().size(), limit);
    QCOMPARE(w.tabProgramId(0), ids.first());
    QVERIFY(w.screenAt(0));

    // An open program is still brought forward at the limit, without a message.
    MessageSeam::clear();
    // At the limit OpenProgram returns false for an open program too, yet it still activates that
    // program's tab and shows no message.
    QVERIFY(!w.OpenProgram(ids.first(), ids.first()));
    QCOMPARE(w.activeTab(), 0);
    QVERIFY(MessageSeam::shown().isEmpty());
}

void TestMainWindow::closeOneScreen_data()
{
    // Three ways of closing the active screen; each must run that screen's close handling and no
    // other.
    QTest::addColumn<QString>("how");
    QTest::newRow("window menu 종료") << "menu";
    QTest::newRow("F12") << "key";
    QTest::newRow("screen's own button") << "button";
}

void TestMainWindow::closeOneScreen()
{
    QFETCH(QString, how);
    for (const char *id : {"HAI010", "HAS050", "HAI030"})
        registerTestScreen(QString::fromLatin1(id));
    TfrmH0Main w;
    // The window is shown and exposed so key and mouse clicks reach a real window.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.OpenProgram(QStringLiteral("가"), QStringLiteral("HAI010"));
    w.OpenProgram(QStringLiteral("나"), QStringLiteral("HAS050"));
    w.OpenProgram(QStringLiteral("다"), QStringLiteral("HAI030"));
    // The middle tab is made active so the checks can tell the closed screen from its neighbours.
    w.pgcTabs->setCurrentIndex(1);
    QPointer<TfrmZZI000> middle = w.activeScreen();
    QVERIFY(middle);

    if (how == QLatin1String("menu")) {
        w.mmuMenuWindowClose->trigger();
    } else if (how == QLatin1String("key")) {
        w.activateWindow();
        // F12 reaches the main window's shortcut only once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(middle, Qt::Key_F12);
    } else {
        QTest::mouseClick(middle->bbtClose, Qt::LeftButton);
    }
    // Only the active screen's close handling ran.
    QCOMPARE(g_closeLog, QStringList{QStringLiteral("HAS050")});
    QCOMPARE(w.tabCount(), 2);
    QCOMPARE(w.pgcTabs->count(), 2);
    QCOMPARE(w.tabProgramId(0), QStringLiteral("HAI010"));
    QCOMPARE(w.tabProgramId(1), QStringLiteral("HAI030"));
    QCOMPARE(w.windowMenuEntries().size(), 2);
    QCOMPARE(w.mmuMenuWindow->actions().size(), 3);
    QCOMPARE(w.windowMenuEntries().at(1)->data().toString(), QStringLiteral("HAI030"));
    // Whichever tab is active now carries the active marker.
    QCOMPARE(w.tabImageIndex(w.activeTab()), 1);
    QTRY_VERIFY(middle.isNull());   // destroyed once its close handling returned

    // The last ones: the page control hides when no tab is left.
    w.mmuMenuWindowClose->trigger();
    w.mmuMenuWindowClose->trigger();
    QCOMPARE(w.tabCount(), 0);
    QVERIFY(w.pgcTabs->isHidden());
    QCOMPARE(w.mmuMenuWindow->actions().size(), 1);
    // Nothing open: 종료 does nothing.
    w.mmuMenuWindowClose->trigger();
    // Three closes ran in all: the middle screen and the two remaining ones. The trigger with no
    // tab open added none.
    QCOMPARE(g_closeLog.size(), 3);
}

void TestMainWindow::closeMainWindowClosesAll()
{
    for (const char *id : {"HAI010", "HAS050", "HAI030"})
        registerTestScreen(QString::fromLatin1(id));
    QLocalServer launcher;
    const QString name = QStringLiteral("golf-test-launcher-%1").arg(QCoreApplication::applicationPid());
    // removeServer clears a leftover socket of that name first, so listen can succeed; the name
    // includes the process id.
    QLocalServer::removeServer(name);
    QVERIFY(launcher.listen(name));
    qputenv("GOLF_LAUNCHER_SOCKET", name.toLocal8Bit());

    // Created on the heap and deleted by hand after closing, so the screens can be checked
    // afterwards.
    auto w = new TfrmH0Main;
    w->show();
    w->OpenProgram(QStringLiteral("가"), QStringLiteral("HAI010"));
    w->OpenProgram(QStringLiteral("나"), QStringLiteral("HAS050"));
    w->OpenProgram(QStringLiteral("다"), QStringLiteral("HAI030"));
    w->pgcTabs->setCurrentIndex(0);
    QList<QPointer<TfrmZZI000>> screens;
    for (int i = 0; i < 3; ++i)
        screens << w->screenAt(i);

    int tabsAtNotice = -1;
    QStringList closedAtNotice;
    bool delivered = false;
    // Records the state when the launcher is notified: by then every tab is closed and all three
    // close handlers have run.
    connect(w, &TfrmZZMain::launcherNotified, this, [&](bool ok) {
        tabsAtNotice = w->tabCount();
        closedAtNotice = g_closeLog;
        delivered = ok;
    });
    QVERIFY(w->close());
    QCOMPARE(tabsAtNotice, 0);
    QCOMPARE(closedAtNotice.size(), 3);
    // Compared as a set, so the test does not depend on the order the screens close in.
    QCOMPARE(QSet<QString>(closedAtNotice.begin(), closedAtNotice.end()),
             (QSet<QString>{"HAI010", "HAS050", "HAI030"}));
    QVERIFY(delivered);

    QTRY_VERIFY(launcher.hasPendingConnections());
    QLocalSocket *socket = launcher.nextPendingConnection();
    // Waits until a line is readable or the peer has disconnected; either way the line "CLOSING"
    // must be there.
    QTRY_VERIFY(socket->canReadLine() || socket->state() != QLocalSocket::ConnectedState);
    QCOMPARE(socket->readLine().trimmed(), QByteArray("CLOSING"));
    delete w;
    // By now every screen is gone.
    for (const auto &s : screens)
        QVERIFY(s.isNull());
}

void TestMainWindow::closeRefusedStillNotifies()
{
    registerTestScreen(QStringLiteral("HAI010"));
    registerTestScreen(QStringLiteral("HAS050"), true);   // refuses
    QLocalServer launcher;
    const QString name = QStringLiteral("golf-test-refuse-%1").arg(QCoreApplication::applicationPid());
    QLocalServer::removeServer(name);
    QVERIFY(launcher.listen(name));
    qputenv("GOLF_LAUNCHER_SOCKET", name.toLocal8Bit());

    TfrmH0Main w;
    w.show();
    w.OpenProgram(QStringLiteral("가"), QStringLiteral("HAI010"));
    w.OpenProgram(QStringLiteral("나"), QStringLiteral("HAS050"));
    w.pgcTabs->setCurrentIndex(0);   // HAI010 closes, then HAS050 becomes active and refuses
    QSignalSpy notified(&w, &TfrmZZMain::launcherNotified);
    // close returns false because HAS050 refused. HAI010 had already closed and stays closed.
    QVERIFY(!w.close());
    QCOMPARE(g_closeLog, (QStringList{"HAI010", "HAS050"}));
    QCOMPARE(w.tabCount(), 1);
    QCOMPARE(w.tabProgramId(0), QStringLiteral("HAS050"));
    QVERIFY(w.isVisible());
    // The launcher is still notified once, with success, although the window stays open.
    QCOMPARE(notified.size(), 1);
    QCOMPARE(notified.first().first().toBool(), true);
    QTRY_VERIFY(launcher.hasPendingConnections());
}

void TestMainWindow::noLauncherListening()
{
    qputenv("GOLF_LAUNCHER_SOCKET",
             QStringLiteral("golf-test-nobody-%1").arg(QCoreApplication::applicationPid())
                 .toLocal8Bit());
    // With nobody listening on the name, notifyLauncher fails; close still succeeds and reports
    // false through the signal.
    QVERIFY(!TfrmZZMain::notifyLauncher());
    TfrmH0Main w;
    w.show();
    QSignalSpy notified(&w, &TfrmZZMain::launcherNotified);
    QVERIFY(w.close());
    QCOMPARE(notified.size(), 1);
    QCOMPARE(notified.first().first().toBool(), false);

    // The variable is unset first, so the default server name is what gets checked.
    qunsetenv("GOLF_LAUNCHER_SOCKET");
    QVERIFY(TfrmZZMain::launcherServerName().startsWith(QStringLiteral("Tfrm_0Main")));
}

void TestMainWindow::tabAreaSize()
{
    registerTestScreen(QStringLiteral("HAI010"));
    registerTestScreen(QStringLiteral("HAS050"));
    TfrmH0Main w;
    // Started smaller and then enlarged, to see that the screens follow the tab area.
    w.resize(1100, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.OpenProgram(QStringLiteral("가"), QStringLiteral("HAI010"));
    w.OpenProgram(QStringLiteral("나"), QStringLiteral("HAS050"));
    // QTRY, because the screen only takes the page's size once the layout has run.
    QTRY_COMPARE(w.screenAt(1)->size(), w.pgcTabs->currentWidget()->size());
    QCOMPARE(w.screenAt(1)->pos(), QPoint(0, 0));

    w.resize(1300, 900);
    // Waits until the layout has spread the tab area over the wider window.
    QTRY_VERIFY(w.pgcTabs->currentWidget()->width() > 1100);
    const QSize area = w.pgcTabs->currentWidget()->size();
    // Every screen gets the size, also the one of the tab behind.
    QTRY_COMPARE(w.screenAt(0)->size(), area);
    QTRY_COMPARE(w.screenAt(1)->size(), area);
}

void TestMainWindow::rfidDevice_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("expected");
    // COM n maps to /dev/ttyS(n-1), e.g. COM4 to /dev/ttyS3.
    QTest::newRow("COM1") << 1 << "" << "/dev/ttyS0";
    QTest::newRow("COM4") << 4 << "" << "/dev/ttyS3";
    // A device given explicitly wins over the port number.
    QTest::newRow("device given") << 2 << "/dev/ttyUSB0" << "/dev/ttyUSB0";
    // Port 0 means no reader and gives an empty device.
    QTest::newRow("none") << 0 << "" << "";
}

void TestMainWindow::rfidDevice()
{
    QFETCH(int, port);
    QFETCH(QString, device);
    QFETCH(QString, expected);
    QCOMPARE(TfrmZZMain::rfidDeviceFor(port, device), expected);
}

void TestMainWindow::rfidPortCannotOpen()
{
    const QString ini = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                        + QStringLiteral(".ini");
    writeIni(ini, QStringLiteral("RF15693/PORT"), QStringLiteral("3"));
    // A device path in the temporary folder that does not exist, so opening fails every time.
    writeIni(ini, QStringLiteral("RF15693/DEVICE"), m_dir.filePath("no-such-tty"));
    TfrmH0Main w;
    QVERIFY(w.ok());   // the program goes on without the reader
    // The port number is kept although opening failed, and the message names it as COM3.
    QCOMPARE(w.rfidPortNumber(), 3);
    QVERIFY(!w.isRfidOpen());
    QCOMPARE(MessageSeam::shown().size(), 1);
    QCOMPARE(MessageSeam::shown().first().kind, QStringLiteral("error"));
    QCOMPARE(MessageSeam::lastMessage(),
             QStringLiteral("RFID리더 포트(COM3)를 열 수 없습니다.\r"
                            "해당 포트를 다른 장치나 프로그램에서 사용중일 수 있습니다."));

    // Port 0: no reader and no message.
    MessageSeam::clear();
    writeIni(ini, QStringLiteral("RF15693/PORT"), QStringLiteral("0"));
    TfrmH0Main none;
    QVERIFY(!none.isRfidOpen());
    QVERIFY(MessageSeam::shown().isEmpty());
}

void TestMainWindow::rfidReader_data()
{
    QTest::addColumn<QStringList>("writes");     // each written as one burst
    QTest::addColumn<bool>("tabOpen");
    QTest::addColumn<QStringList>("delivered");  // tags the active screen received
    // Only the first 10 characters of a burst become the tag.
    QTest::newRow("12 in one burst: first 10")
        << QStringList{"ABCDEFGHIJKL"} << true << QStringList{"ABCDEFGHIJ"};
    QTest::newRow("exactly 10") << QStringList{"0123456789"} << true << QStringList{"0123456789"};
    // Each read sets RfidTag to its first 10 characters, but only a read of at least 10 reaches
    // the screen, so two reads of 5 deliver nothing.
    QTest::newRow("10 split in two reads") << QStringList{"ABCDE", "FGHIJ"} << true
                                           << QStringList{};
    QTest::newRow("9") << QStringList{"123456789"} << true << QStringList{};
    QTest::newRow("two tags") << QStringList{"1111111111", "2222222222"} << true
                              << QStringList{"1111111111", "2222222222"};
    // Without a tab RfidTag stays empty and nothing is delivered.
    QTest::newRow("no tab open") << QStringList{"0123456789"} << false << QStringList{};
}

void TestMainWindow::rfidReader()
{
    QFETCH(QStringList, writes);
    QFETCH(bool, tabOpen);
    QFETCH(QStringList, delivered);
    // socat provides the pseudo-terminal pair; the test is skipped where socat is not installed.
    const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
    if (socat.isEmpty())
        QSKIP("socat is not installed");

    // A pseudo-terminal pair: the reader's end for the main window, the other for the test.
    QProcess pair;
    pair.setProgram(socat);
    // "-d -d" makes socat log the PTY names and "starting data transfer" on stderr, which the loop
    // below parses.
    pair.setArguments({"-d", "-d", "pty,raw,echo=0", "pty,raw,echo=0"});
    pair.start();
    QVERIFY(pair.waitForStarted());
    QStringList ptys;
    QByteArray log;
    // Accumulates stderr across polls until both PTY names are known and socat is transferring,
    // for up to 10 s.
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 log += pair.readAllStandardError();
                                 ptys.clear();
                                 static const QRegularExpression re(
                                     QStringLiteral("PTY is (\\S+)"));
                                 auto it = re.globalMatch(QString::fromLocal8Bit(log));
                                 while (it.hasNext())
                                     ptys << it.next().captured(1);
                                 return ptys.size() == 2 && log.contains("starting data transfer");
                             }()),
                             10000);

    const QString ini = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                        + QStringLiteral(".ini");
    // Port 5 with an explicit device: the device wins, so the reader opens the first PTY.
    writeIni(ini, QStringLiteral("RF15693/PORT"), QStringLiteral("5"));
    writeIni(ini, QStringLiteral("RF15693/DEVICE"), ptys.at(0));
    registerTestScreen(QStringLiteral("HAI010"));
    {
        TfrmH0Main w;
        QVERIFY(w.isRfidOpen());
        QVERIFY(MessageSeam::shown().isEmpty());
        if (tabOpen)
            QVERIFY(w.OpenProgram(QStringLiteral("가"), QStringLiteral("HAI010")));
        auto reader = w.findChild<QSerialPort *>(QStringLiteral("comRfid"));
        QVERIFY(reader);
        // The reader runs at 19200 baud, 8 data bits, no parity, one stop bit, no flow control.
        QCOMPARE(reader->baudRate(), 19200);
        QCOMPARE(reader->dataBits(), QSerialPort::Data8);
        QCOMPARE(reader->parity(), QSerialPort::NoParity);
        QCOMPARE(reader->stopBits(), QSerialPort::OneStop);
        QCOMPARE(reader->flowControl(), QSerialPort::NoFlowControl);
        QSignalSpy reads(reader, &QIODevice::readyRead);

        QFile other(ptys.at(1));
        // Unbuffered, so each chunk is written at once instead of being held in QFile's buffer.
        QVERIFY(other.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        for (const QString &chunk : writes) {
            const qsizetype before = reads.size();
            QCOMPARE(other.write(chunk.toLatin1()), qint64(chunk.size()));
            // The main window's handler runs before the spy: wait for this burst's event,
            // then see what it made of it.
            QTRY_VERIFY(reads.size() > before);
            // With a tab open RfidTag holds the burst's first 10 characters, whatever its length;
            // without one it stays empty.
            QCOMPARE(RfidTag, tabOpen ? chunk.left(10) : QString());
        }
        // With no tab activeScreen is null, and the comparison is with an empty list.
        auto screen = static_cast<TestScreen *>(w.activeScreen());
        QCOMPARE(screen ? screen->tags : QStringList{}, delivered);
        other.close();
    }
    // The window was destroyed at the block's end, so the reader port closes before socat stops.
    pair.terminate();
    pair.waitForFinished(3000);
}

// QTEST_MAIN creates the application object the widgets need and runs every private slot as a
// test.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
