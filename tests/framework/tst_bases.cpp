// The base screens and dialogs, driven through the example screens.

#include "ExampleDb.h"
#include "ExampleScreens.h"

#include "framework/FormHelpers.h"
#include "core/Globals.h"
#include "shell/MessageBoxes.h"
#include "support/TestDb.h"
#include "framework/TfrmHZH999.h"
#include "shell/TfrmZZD000.h"
#include "framework/TfrmZZH000.h"
#include "framework/TfrmZZMain.h"
#include "framework/TfrmZZS020.h"
#include "core/Utils.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

// Qt Test fixture. Each private slot is one test, and Qt Test runs them in declaration order. The
// _data slots feed rows to the test of the same name. Every test reads and writes the shared
// database and message recorder, which init resets before each test.
class TestBases : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before every test: sets the login globals, points AppFolder into the temporary
    // directory, creates the database file, opens the data module on it, then creates the example
    // table and registers the example procedure.
    void initTestCase();
    // Runs before each test so that tests stay independent: clears recorded messages and procedure
    // calls, refills the table with three rows and removes the ini file written by roleText.
    void init();
    // Releases the data module, then stops the message recorder.
    void cleanupTestCase();

    // Frame of the tabbed screens.
    void statusPanels();
    // Rows of role type, role name and the expected text of status panel three.
    void roleText_data();
    void roleText();
    void closeAsWindowOrInTab();
    void entryExitColours();
    void f1PressesFieldButton();
    void inputMessages();
    // Rows pairing each way of ending a modal screen with the dialog code it must yield.
    void modalResult_data();
    void modalResult();
    void closeAsksWhenChangesPending_data();
    void closeAsksWhenChangesPending();

    // Search-then-edit cycle and the guard.
    void searchEditCycleAndGuard();
    void hiddenButtonKeyIsInert();

    // Dialogs.
    void dialogResults();
    void lookupDialogChoosesRow();

    // TfrmHZI000.
    void listRowEditedTwiceIsSentTwice();
    void listRowAddedThenDeletedIsNeverSent();
    void listFailingProcedureRollsBack();
    void listParameterWithoutValueStopsSearch();
    void listCancelAsksWhenChanged();
    void listChangeListViewer();
    void listRowCheckKeepsRow();
    void listSaveCommittedThenFault_data();
    void listSaveCommittedThenFault();

    // TfrmZZI080.
    void gridRowEditedTwiceIsSentOnce();
    void gridRowAddedThenDeletedIsNeverSent();
    void gridFailingProcedureRollsBack();
    void editGridVariants_data();
    void editGridVariants();
    void editGridFooterRule_data();
    void editGridFooterRule();
    void editGridEnablePanel();
    void editGridBlockCopy();
    void editGridErrFocus();

    // Inquiry bases.
    void inquiryNavigationAndColumnChooser();
    void inquiryDatesShowWeekdays();
    void weekdayLabelsTakeInstalledDayName_data();
    void weekdayLabelsTakeInstalledDayName();

private:
    // Finds a descendant of the given type by object name. A miss logs the name and returns
    // nullptr; most callers dereference the result at once, so the warning is what identifies the
    // missing control.
    template<typename T>
    T *child(QWidget *w, const QString &name)
    {
        // findChild searches recursively, so controls inside nested panels are found.
        T *c = w->findChild<T *>(name);
        if (!c)
            qWarning("no control %s", qPrintable(name));
        return c;
    }
    // Shows the widget, asks for activation and waits until it is the active window. Key clicks
    // reach the focused widget only once the window is active. Returns false when activation does
    // not happen within QTest's default wait.
    static bool showAndActivate(QWidget *w);
    // Filters the recorded messages by kind ("info", "question", "error"), keeping the order in
    // which they were shown.
    static QList<MessageSeam::Shown> messagesOf(const QString &kind);

    // Temporary directory that AppFolder points into; the role ini file is written and removed
    // there. It is deleted with the fixture.
    QTemporaryDir m_dir;
    // Data module kept open for the whole run; dbsDB() used by the tests and ExampleDb is reached
    // through it.
    std::unique_ptr<TfrmZZD000> m_dm;
};

bool TestBases::showAndActivate(QWidget *w)
{
    w->show();
    w->activateWindow();
    // False when the window manager does not activate the window in time; every caller wraps this
    // in QVERIFY.
    return QTest::qWaitForWindowActive(w);
}

QList<MessageSeam::Shown> TestBases::messagesOf(const QString &kind)
{
    QList<MessageSeam::Shown> out;
    for (const auto &m : MessageSeam::shown()) {
        if (m.kind == kind)
            out.append(m);
    }
    return out;
}

void TestBases::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The trailing slash matters because file names are appended directly to AppFolder, as when
    // the ini path is built.
    AppFolder = m_dir.path() + QLatin1Char('/');
    EmpNo = QStringLiteral("E0001");
    EmpName = QStringLiteral("홍길동");
    LocalIp = QStringLiteral("10.0.0.7");
    // From here on, message boxes go through MessageSeam, which the tests read with
    // shown()/lastMessage() and answer ahead of time with queueAnswer.
    MessageSeam::script();
    QString error;
    // freshTarget signals failure with an empty database name and puts the reason in error, which
    // the QVERIFY2 below prints.
    const db::ConnectTarget dbTarget = TestDb::freshTarget(&error);
    QVERIFY2(!dbTarget.database.isEmpty(), qPrintable(error));
    {
        // A SQLite file is made here; the data module opens only existing databases.
        db::Database maker(QStringLiteral("basesMaker"));
        maker.setTarget(dbTarget);
        // Only this connection may create the file; the data module opens existing databases only.
        maker.setCreateIfMissing(true);
        QVERIFY2(maker.open(&error), qPrintable(error));
        maker.close();
    }
    // The data module must exist before the table is created, because dbsDB() is its connection.
    m_dm = std::make_unique<TfrmZZD000>(dbTarget);
    QVERIFY(m_dm->ok());
    ExampleDb::createTable(dbsDB());
    // Makes the example save procedure callable. The tests read its recorded calls through
    // ExampleDb::calls().
    ExampleDb::registerProcedure();
}

void TestBases::init()
{
    MessageSeam::clear();
    // calls() yields the live list, so clearing it here empties what the next test reads.
    ExampleDb::calls().clear();
    // Three rows, so a full search shows A001 to A003 with names 품목1 to 품목3 and quantity 1 in row
    // 0, as the tests expect.
    ExampleDb::fillTable(dbsDB(), 3);
    // Same path that roleText writes: AppFolder + executable base name + ".ini". Removing it makes
    // panel three empty again for the other tests.
    QFile::remove(AppFolder + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                  + QStringLiteral(".ini"));
}

void TestBases::cleanupTestCase()
{
    // The data module goes first so that nothing can show a message after the recorder has
    // stopped.
    m_dm.reset();
    MessageSeam::stop();
}

// --- Frame

void TestBases::statusPanels()
{
    // A top-level screen with no parent; the QPointer lets the test delete it explicitly at the
    // end.
    QPointer<TfrmZXI900> screen = new TfrmZXI900;
    // Panel 0 holds the program id and panel 2 the user from EmpName. Panel 3, the role, is empty
    // and zero-wide because init removed the ini file.
    QCOMPARE(screen->statusPanelText(0), QStringLiteral("ZXI900"));
    QCOMPARE(screen->statusPanelText(2), QStringLiteral("사용자 : 홍길동"));
    QVERIFY(screen->statusPanelText(3).isEmpty());
    QCOMPARE(screen->statusPanelWidth(3), 0);
    QVERIFY(screen->statusPanelWidth(0) > 20);

    // The status text is replaced, and the base handlers clear it first.
    screen->SetStatusMessage(QStringLiteral("안내"));
    // SetStatusMessage replaces the text, and runCancel clears it before doing anything else.
    QCOMPARE(screen->statusMessage(), QStringLiteral("안내"));
    screen->runCancel();
    QVERIFY(screen->statusMessage().isEmpty());
    // The close button caption names its key, F12.
    QCOMPARE(child<QPushButton>(screen, QStringLiteral("bbtClose"))->text(),
             QStringLiteral("종료(F12)"));
    delete screen;
}

// Types 1, 2 and 3 put their own prefix before the role name. An empty name or an unknown type (7)
// gives empty text and a zero-width panel.
void TestBases::roleText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("business place") << 1 << QStringLiteral("클럽하우스")
                                    << QStringLiteral("사업장 - 클럽하우스");
    QTest::newRow("team") << 2 << QStringLiteral("프런트") << QStringLiteral("팀 - 프런트");
    QTest::newRow("outlet") << 3 << QStringLiteral("그늘집") << QStringLiteral("영업장 - 그늘집");
    QTest::newRow("team without name") << 2 << QString() << QString();
    QTest::newRow("unknown type") << 7 << QStringLiteral("무엇") << QString();
}

void TestBases::roleText()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    {
        // The QSettings object lives in its own block; its destruction writes the values to disk
        // before the screen constructed below reads them.
        QSettings ini(AppFolder
                          + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                          + QStringLiteral(".ini"),
                      QSettings::IniFormat);
        ini.setValue(QStringLiteral("Role/Type"), type);
        // A fixed code is written so that only type and name vary between rows.
        ini.setValue(QStringLiteral("Role/Code"), QStringLiteral("01"));
        ini.setValue(QStringLiteral("Role/Name"), name);
    }
    QPointer<TfrmZXI900> screen = new TfrmZXI900;
    // The expected text also settles the width: empty text means width 0, any text means more than
    // 20.
    QCOMPARE(screen->statusPanelText(3), expected);
    if (expected.isEmpty())
        QCOMPARE(screen->statusPanelWidth(3), 0);
    else
        QVERIFY(screen->statusPanelWidth(3) > 20);
    delete screen;
}

// Shows both ways a screen closes: on its own, or through the main window that hosts it.
void TestBases::closeAsWindowOrInTab()
{
    // A window of its own closes itself and is destroyed.
    QPointer<TfrmZXI900> own = new TfrmZXI900;
    QVERIFY(showAndActivate(own));
    child<QPushButton>(own, QStringLiteral("bbtClose"))->click();
    // Polls, because the screen is destroyed only after the click has returned.
    QTRY_VERIFY(own.isNull());

    // Inside a tab it asks the main window instead and stays until removed.
    QWidget tabArea;
    // Giving the screen a parent at construction makes it tabbed, as the next check confirms.
    QPointer<TfrmZXI900> tabbed = new TfrmZXI900(&tabArea);
    QVERIFY(tabbed->isTabbed());
    // closeRequested is how a tabbed screen asks its host to remove it. The count shows both the
    // button and close() raising it.
    QSignalSpy spy(tabbed.data(), &TfrmZZI000::closeRequested);
    tabArea.show();
    child<QPushButton>(tabbed, QStringLiteral("bbtClose"))->click();
    QCOMPARE(spy.count(), 1);
    // close() returns false because the close is refused, yet the request is still emitted, so the
    // count rises to 2.
    QVERIFY(!tabbed->close());     // the close request is refused as well
    QCOMPARE(spy.count(), 2);
    QVERIFY(!tabbed.isNull());
    // The host sizes a tabbed screen through setTabAreaSize; the screen takes exactly the given
    // size. tabbed is destroyed with tabArea at scope end.
    tabbed->setTabAreaSize(700, 500);
    QCOMPARE(tabbed->size(), QSize(700, 500));
}

// Calls the entry and exit handlers directly, then checks the same colouring through real focus
// once the screen is shown.
void TestBases::entryExitColours()
{
    QPointer<TfrmZXI900> screen = new TfrmZXI900;
    auto edit = new QLineEdit(screen->panMain);
    auto readOnly = new QLineEdit(screen->panMain);
    readOnly->setReadOnly(true);
    auto combo = new TCodeCombo(screen->panMain);
    combo->setEditable(false);

    // An editable field gets clInfoBk on entry and white on exit.
    screen->edtEnter(edit);
    QCOMPARE(FieldColor(edit), FormColors::clInfoBk);
    screen->edtExit(edit);
    QCOMPARE(FieldColor(edit), QColor(Qt::white));
    // A read-only field stays grey (128,128,128) on entry and on exit.
    screen->edtEnter(readOnly);
    QCOMPARE(FieldColor(readOnly), QColor(128, 128, 128));
    screen->edtExit(readOnly);
    QCOMPARE(FieldColor(readOnly), QColor(128, 128, 128));
    // A non-editable code combo is still coloured like an editable field on entry.
    screen->edtEnter(combo);
    QCOMPARE(FieldColor(combo), FormColors::clInfoBk);

    // Fields are attached when the screen is shown: the focus colours them.
    QVERIFY(showAndActivate(screen));
    screen->edtFindCode->setFocus();
    // Polled, because the colour follows the focus event.
    QTRY_COMPARE(FieldColor(screen->edtFindCode), FormColors::clInfoBk);
    delete screen;
}

// The extra tool button is named sbtFindCode, pairing it with edtFindCode. F1 in that field clicks
// the button, but only while the button is enabled.
void TestBases::f1PressesFieldButton()
{
    QPointer<TfrmZXI900> screen = new TfrmZXI900;
    auto button = new QToolButton(screen->panSearch);
    button->setObjectName(QStringLiteral("sbtFindCode"));
    // Counts clicks: one after the first F1, still one after F1 with the button disabled.
    QSignalSpy clicked(button, &QToolButton::clicked);
    QVERIFY(showAndActivate(screen));
    screen->edtFindCode->setFocus();
    QTest::keyClick(screen->edtFindCode, Qt::Key_F1);
    QCOMPARE(clicked.count(), 1);
    button->setEnabled(false);
    QTest::keyClick(screen->edtFindCode, Qt::Key_F1);
    QCOMPARE(clicked.count(), 1);
    delete screen;
}

void TestBases::inputMessages()
{
    // The label's accelerator ampersand and trailing " :" are dropped when the label text is put
    // into the message.
    QLabel label(QStringLiteral("&영업일자 :"));
    QCOMPARE(MissingInputMessage(&label), QStringLiteral("영업일자을(를) 먼저 입력하십시오."));
    QCOMPARE(InvalidInputMessage(QStringLiteral("락카번호")),
             QStringLiteral("락카번호을(를) 정확히 입력하십시오."));
    QLineEdit field;
    // Shows the missing-input message for the label; it is recorded with kind "info".
    ShowMissingInput(&label, &field);
    QCOMPARE(MessageSeam::lastMessage(), QStringLiteral("영업일자을(를) 먼저 입력하십시오."));
    QCOMPARE(MessageSeam::shown().last().kind, QStringLiteral("info"));
}

// --- Modal hosting

void TestBases::modalResult_data()
{
    // OK and F10 accept; Close, F12, Esc and the window close box all reject.
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("expected");
    QTest::newRow("OK button") << "OK button" << int(QDialog::Accepted);
    QTest::newRow("F10") << "F10" << int(QDialog::Accepted);
    QTest::newRow("Close button") << "Close button" << int(QDialog::Rejected);
    QTest::newRow("F12") << "F12" << int(QDialog::Rejected);
    QTest::newRow("Esc") << "Esc" << int(QDialog::Rejected);
    QTest::newRow("close box") << "close box" << int(QDialog::Rejected);
}

// showModal runs its own event loop, so each way is acted out from a zero-delay timer that fires
// inside that loop.
void TestBases::modalResult()
{
    QFETCH(QString, way);
    QFETCH(int, expected);

    // The owner window is shown so that the modal screen has a visible owner.
    QWidget owner;
    owner.show();
    QPointer<TfrmZXI920> screen = new TfrmZXI920;
    bool acted = false;
    // endedByWay records whether the chosen way alone hid the screen.
    bool endedByWay = false;
    // Acts while the modal loop runs; a way that fails to end it is ended here with -1.
    QTimer::singleShot(0, screen, [&] {
        acted = QTest::qWaitForWindowActive(screen);
        screen->edtName->setFocus();
        if (way == "OK button")
            screen->bbtOK->click();
        else if (way == "F10")
            QTest::keyClick(screen->edtName, Qt::Key_F10);
        else if (way == "Close button")
            screen->bbtClose->click();
        else if (way == "F12")
            QTest::keyClick(screen->edtName, Qt::Key_F12);
        else if (way == "Esc")
            QTest::keyClick(screen->edtName, Qt::Key_Escape);
        else if (way == "close box")
            screen->close();
        endedByWay = !screen->isVisible();
        if (!endedByWay)
            screen->closeModal(-1);
    });
    // Blocks until the screen ends its loop and returns the dialog code.
    const int result = screen->showModal(&owner);
    QVERIFY(acted);
    QVERIFY(endedByWay);
    QCOMPARE(result, expected);
    // showModal only hides the screen and leaves deleting it to its owner, which is this test.
    QVERIFY(!screen.isNull());      // the owner reads it, then deletes it
    QVERIFY(!screen->isVisible());
    QVERIFY(!screen->isModalShown());
    delete screen;
}

// --- No work lost on close

namespace {
// A main window whose every program is the list example.
class ListMain : public TfrmZZMain
{
public:
    // Ignores the program id and hosts a new list screen through EmbedScreen for every program
    // opened.
    TfrmZZI000 *CreateProgramForm(const QString &) override
    {
        return EmbedScreen(new TfrmHXI900);
    }
};
} // namespace

// The four ways a hosted screen can be closed: the F12 key, the tab's close button, closing the
// main window, and the screen's own Close button.
void TestBases::closeAsksWhenChangesPending_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("F12") << "F12";
    QTest::newRow("tab close button") << "tab close button";
    QTest::newRow("main window close") << "main window close";
    QTest::newRow("screen's Close button") << "Close button";
}

// Each way is tried three times: with nothing pending (no question), with a pending edit answered
// No (everything stays), and answered Yes (the screen closes and nothing is saved).
void TestBases::closeAsksWhenChangesPending()
{
    QFETCH(QString, way);
    // The question uses a carriage return between its two sentences, so the comparisons must keep
    // the \r.
    const QString question = QStringLiteral("변경된 자료가 있습니다.\r정말 종료하시겠습니까?");

    ListMain main;
    main.resize(900, 700);
    QVERIFY(showAndActivate(&main));
    // Opens the program under a menu caption and program id; the new tab becomes active, so
    // activeScreen returns the list screen.
    QVERIFY(main.OpenProgram(QStringLiteral("품목(&I)"), QStringLiteral("HXI900")));
    QPointer<TfrmHXI900> screen = qobject_cast<TfrmHXI900 *>(main.activeScreen());
    QVERIFY(screen);
    screen->edtCodeFrom->setText(QStringLiteral("A001"));
    screen->bbtSearch->click();
    // A search from A001 loads all three rows.
    QCOMPARE(screen->rgrGrid->rowCount(), 3);

    auto closeIt = [&] {
        if (way == "F12") {
            screen->edtItemName->setFocus();
            QTest::keyClick(screen->edtItemName, Qt::Key_F12);
        } else if (way == "tab close button") {
            // tabButton(0, RightSide) is the close button of the first tab. The static_cast needs
            // the close button to be a QAbstractButton.
            auto button = main.pgcTabs->tabBar()->tabButton(0, QTabBar::RightSide);
            QVERIFY(button);
            static_cast<QAbstractButton *>(button)->click();
        } else if (way == "main window close") {
            main.close();
        } else {
            screen->bbtClose->click();
        }
    };

    // Nothing pending: closes without a question.
    closeIt();
    QTRY_VERIFY(screen.isNull());
    QVERIFY(MessageSeam::shown().isEmpty());
    // Closing the last screen leaves the host with no tabs.
    QCOMPARE(main.tabCount(), 0);

    // Shown again because the "main window close" way has hidden the main window.
    main.show();
    QVERIFY(main.OpenProgram(QStringLiteral("품목(&I)"), QStringLiteral("HXI900")));
    screen = qobject_cast<TfrmHXI900 *>(main.activeScreen());
    screen->edtCodeFrom->setText(QStringLiteral("A001"));
    screen->bbtSearch->click();
    // The new name stays in the field and has not been stored into the row or the change list.
    // Pending work is detected from the field anyway.
    screen->edtItemName->setText(QStringLiteral("고침"));   // typed, not yet stored

    // No: the screen, its tab and what was typed stay.
    MessageSeam::queueAnswer(false);
    closeIt();
    // Exactly one question: the No answer is consumed here and no other question is asked.
    QCOMPARE(messagesOf(QStringLiteral("question")).size(), 1);
    QCOMPARE(MessageSeam::lastMessage(), question);
    // A removed tab would go with the deferred deletes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!screen.isNull());
    QCOMPARE(main.tabCount(), 1);
    QCOMPARE(screen->edtItemName->text(), QStringLiteral("고침"));

    // Yes: it closes.
    MessageSeam::queueAnswer(true);
    closeIt();
    QCOMPARE(messagesOf(QStringLiteral("question")).size(), 2);
    QTRY_VERIFY(screen.isNull());
    QCOMPARE(main.tabCount(), 0);
    // Yes discards the typed change: the procedure was never called.
    QCOMPARE(ExampleDb::calls().size(), 0);
}

// --- Search-then-edit

void TestBases::searchEditCycleAndGuard()
{
    // Walks a screen through search mode (only the search fields and Search active) and edit mode
    // (the edit fields and Save active), and checks that keys are guarded by their buttons.
    QPointer<TfrmZXI900> screen = new TfrmZXI900;
    QVERIFY(showAndActivate(screen));
    auto save = child<QPushButton>(screen, QStringLiteral("bbtSave"));
    QVERIFY(screen->isSearchMode());
    QVERIFY(!save->isEnabled());
    QVERIFY(!screen->edtName->isEnabled());
    QVERIFY(screen->edtFindCode->isEnabled());

    // F2 while Save is disabled: the handler clears the status message, then stops
    // silently; the screen's own save never runs and nothing is shown.
    screen->SetStatusMessage(QStringLiteral("이전 안내"));
    screen->edtFindCode->setFocus();
    QTest::keyClick(screen->edtFindCode, Qt::Key_F2);
    // saves and searches count how often the screen's own save and search run.
    QCOMPARE(screen->saves, 0);
    QVERIFY(MessageSeam::shown().isEmpty());
    QVERIFY(screen->statusMessage().isEmpty());

    // A search that stops (Abort) stays in search mode.
    QTest::keyClick(screen->edtFindCode, Qt::Key_F3);
    QCOMPARE(screen->searches, 1);
    QVERIFY(screen->isSearchMode());
    QCOMPARE(MessageSeam::lastMessage(), QStringLiteral("품목코드을(를) 먼저 입력하십시오."));

    // A successful search switches to edit mode; F2 now saves, Close always works.
    screen->edtFindCode->setText(QStringLiteral("A001"));
    // A code is given now, so the search succeeds and the screen switches to edit mode.
    QTest::keyClick(screen->edtFindCode, Qt::Key_F3);
    QCOMPARE(screen->searches, 2);
    QVERIFY(!screen->isSearchMode());
    QVERIFY(save->isEnabled());
    QVERIFY(screen->edtName->isEnabled());
    QVERIFY(!screen->edtFindCode->isEnabled());
    QVERIFY(child<QPushButton>(screen, QStringLiteral("bbtClose"))->isEnabled());
    screen->edtName->setFocus();
    QTest::keyClick(screen->edtName, Qt::Key_F2);
    QCOMPARE(screen->saves, 1);

    // F3 is inert in edit mode; Cancel (F8) returns to search mode.
    QTest::keyClick(screen->edtName, Qt::Key_F3);
    // Still 2: F3 does nothing in edit mode.
    QCOMPARE(screen->searches, 2);
    // F8 cancels: back to search mode with Save disabled again.
    QTest::keyClick(screen->edtName, Qt::Key_F8);
    QVERIFY(screen->isSearchMode());
    QVERIFY(!save->isEnabled());
    delete screen;
}

// After a successful search Save is enabled, but hidden. F2 then does nothing, so a key acts only
// through a button that is shown.
void TestBases::hiddenButtonKeyIsInert()
{
    QPointer<TfrmZXI900> screen = new TfrmZXI900;
    QVERIFY(showAndActivate(screen));
    screen->edtFindCode->setText(QStringLiteral("A001"));
    screen->runSearch();
    QVERIFY(!screen->isSearchMode());
    // Only hidden, not disabled: enabled alone does not make F2 save.
    child<QPushButton>(screen, QStringLiteral("bbtSave"))->hide();
    screen->edtName->setFocus();
    QTest::keyClick(screen->edtName, Qt::Key_F2);
    QCOMPARE(screen->saves, 0);
    delete screen;
}

// --- Dialogs

void TestBases::dialogResults()
{
    // The base dialog: OK is the default button with the F10 caption.
    TfrmZZH000 dialog;
    QCOMPARE(dialog.bbtOK->text(), QStringLiteral("확인(F10)"));
    QVERIFY(dialog.bbtOK->isDefault());
    dialog.show();
    // Clicking OK accepts and hides the dialog; Esc rejects and hides it.
    dialog.bbtOK->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());

    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());

    // A disabled OK keeps the dialog open, F10 included.
    dialog.show();
    // Activated before the key clicks so that F10, Esc and F12 reach the dialog.
    QVERIFY(showAndActivate(&dialog));
    dialog.bbtOK->setEnabled(false);
    // -1 is set as a mark: if F10 changed the result it would no longer be -1.
    dialog.setResult(-1);
    QTest::keyClick(&dialog, Qt::Key_F10);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), -1);

    // Closing only through the buttons: Esc does nothing, F12 closes.
    dialog.setCloseByButtonsOnly(true);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_F12);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestBases::lookupDialogChoosesRow()
{
    // A lookup dialog whose OK is not the default button, so Enter is handled by the dialog
    // itself.
    TfrmHXH900 dialog;
    QCOMPARE(dialog.statusPanelText(0), QStringLiteral("HXH900"));
    QVERIFY(!dialog.bbtOK->isDefault());
    QVERIFY(showAndActivate(&dialog));

    // Enter with no result open is consumed and does nothing.
    dialog.rgrGrid->setFocus();
    // Enter on the grid before any search is consumed without closing the dialog.
    QTest::keyClick(dialog.rgrGrid, Qt::Key_Return);
    QVERIFY(dialog.isVisible());

    // Enter in the name field lands on Search (past no other button) and runs it.
    dialog.edtName->setFocus();
    dialog.edtName->setText(QStringLiteral("품목"));
    // Enter in the name field moves to the Search button and runs it; the query becomes active
    // with all three rows.
    QTest::keyClick(dialog.edtName, Qt::Key_Return);
    QVERIFY(dialog.isQueryActive());
    QCOMPARE(dialog.rgrGrid->rowCount(), 3);

    // sbtLast moves to row 2, the last of three.
    dialog.sbtLast->click();
    QCOMPARE(dialog.rgrGrid->currentRow(), 2);
    dialog.rgrGrid->setFocus();
    // Enter on a grid with a result accepts and takes the current row's code: row 2 gives A003.
    QTest::keyClick(dialog.rgrGrid, Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedCode, QStringLiteral("A003"));
}

// --- TfrmHZI000

void TestBases::listRowEditedTwiceIsSentTwice()
{
    // List screen: the edit fields show the grid's current row. Leaving a row stores its edited
    // fields as one change-list entry. Save stores the current row first, then sends the entries
    // in order.
    QPointer<TfrmHXI900> screen = new TfrmHXI900;
    QVERIFY(showAndActivate(screen));
    screen->edtCodeFrom->setText(QStringLiteral("A001"));
    screen->bbtSearch->click();
    QVERIFY(!screen->isSearchMode());
    QCOMPARE(screen->rgrGrid->rowCount(), 3);
    QCOMPARE(screen->edtItemName->text(), QStringLiteral("품목1"));
    // The key field of a row loaded from the database is disabled; a new row's key is enabled.
    QVERIFY(!screen->edtItemCode->isEnabled());   // key of a loaded row
    QCOMPARE(screen->wneItemQty->value(), 1);

    screen->edtItemName->setText(QStringLiteral("첫수정"));
    // Moving to row 1 stores the first edit of row 0. Row 1's values are now shown.
    screen->rgrGrid->setCurrentRow(1);
    QCOMPARE(screen->edtItemName->text(), QStringLiteral("품목2"));
    screen->rgrGrid->setCurrentRow(0);
    // Returning shows the stored edit, not the database value.
    QCOMPARE(screen->edtItemName->text(), QStringLiteral("첫수정"));
    screen->edtItemName->setText(QStringLiteral("두번째"));
    // One entry: the second edit is still only in the fields, not stored.
    QCOMPARE(screen->changeList().count(), 1);

    MessageSeam::queueAnswer(true);
    // Save first asks for confirmation (answered Yes above), then stores the current row as a
    // second entry and sends both.
    screen->bbtSave->click();
    QCOMPARE(MessageSeam::shown().first().message, QStringLiteral("저장 하시겠습니까?"));
    const auto calls = ExampleDb::calls();
    // Two calls for the same row, each with status "1" and the logged-in EmpNo, sent in the order
    // the edits were stored.
    QCOMPARE(calls.size(), 2);
    for (const auto &c : calls) {
        QCOMPARE(c.code, QStringLiteral("A001"));
        QCOMPARE(c.status, QStringLiteral("1"));
        QCOMPARE(c.empNo, QStringLiteral("E0001"));
    }
    QCOMPARE(calls.at(0).name, QStringLiteral("첫수정"));
    QCOMPARE(calls.at(1).name, QStringLiteral("두번째"));
    // The later call wins in the database.
    QCOMPARE(ExampleDb::nameInDb(dbsDB(), QStringLiteral("A001")), QStringLiteral("두번째"));
    QCOMPARE(screen->statusMessage(), QStringLiteral("자료를 저장했습니다."));
    QVERIFY(screen->changeList().isEmpty());
    // After the save the list is reloaded, and the row that was current is selected again.
    QCOMPARE(screen->rgrGrid->currentRow(), 0);   // reloaded, the row reselected
    QCOMPARE(screen->rgrGrid->cell(0, 1), QStringLiteral("두번째"));
    delete screen;
}

// Checks which added and deleted rows reach the procedure, and with which status.
void TestBases::listRowAddedThenDeletedIsNeverSent()
{
    QPointer<TfrmHXI900> screen = new TfrmHXI900;
    QVERIFY(showAndActivate(screen));
    screen->edtCodeFrom->setText(QStringLiteral("A001"));
    screen->bbtSearch->click();

    // A row added and deleted again.
    screen->bbtAdd->click();
    QCOMPARE(screen->rgrGrid->rowCount(), 4);
    QVERIFY(screen->edtItemCode->isEnabled());    // the key of a new row
    screen->edtItemCode->setText(QStringLiteral("B001"));
    screen->edtItemName->setText(QStringLiteral("지울것"));
    MessageSeam::queueAnswer(true);
    // Deleting a row added since the search removes it with no change-list entry, so nothing is
    // sent for it.
    screen->bbtDelete->click();
    QCOMPARE(screen->rgrGrid->rowCount(), 3);
    QVERIFY(screen->changeList().isEmpty());

    // A row added and kept goes as new, its contents as last typed.
    screen->bbtAdd->click();
    screen->edtItemCode->setText(QStringLiteral("C001"));
    screen->edtItemName->setText(QStringLiteral("새품목"));
    // The quantity is sent as text: 7 goes out as "7".
    screen->wneItemQty->setValue(7);

    MessageSeam::queueAnswer(true);
    screen->bbtSave->click();
    const auto calls = ExampleDb::calls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.at(0).code, QStringLiteral("C001"));
    // An added row is sent with status "2".
    QCOMPARE(calls.at(0).status, QStringLiteral("2"));
    QCOMPARE(calls.at(0).qty, QStringLiteral("7"));
    // The database now has four rows, and the reloaded list shows all four.
    QCOMPARE(ExampleDb::rowCount(dbsDB()), 4);
    QCOMPARE(screen->rgrGrid->rowCount(), 4);
    // After the reload the added row C001 sorts last and its TEMP column reads "Y".
    QCOMPARE(screen->rgrGrid->cell(3, QStringLiteral("TEMP")), QStringLiteral("Y"));

    // Deleting a loaded row sends "3".
    ExampleDb::calls().clear();
    screen->rgrGrid->setCurrentRow(0);
    MessageSeam::queueAnswer(true);
    screen->bbtDelete->click();
    MessageSeam::queueAnswer(true);
    screen->bbtSave->click();
    QCOMPARE(ExampleDb::calls().size(), 1);
    // A loaded row that is deleted is sent with status "3".
    QCOMPARE(ExampleDb::calls().at(0).status, QStringLiteral("3"));
    QCOMPARE(ExampleDb::calls().at(0).code, QStringLiteral("A001"));
    QCOMPARE(ExampleDb::rowCount(dbsDB()), 3);
    delete screen;
}

// Two edited rows, the second named FAIL, which makes the example procedure fail with the 품목명
// error. The whole save is rolled back.
void TestBases::listFailingProcedureRollsBack()
{
    QPointer<TfrmHXI900> screen = new TfrmHXI900;
    QVERIFY(showAndActivate(screen));
    screen->edtCodeFrom->setText(QStringLiteral("A001"));
    screen->bbtSearch->click();
    screen->edtItemName->setText(QStringLiteral("바뀜"));
    screen->rgrGrid->setCurrentRow(1);
    screen->edtItemName->setText(QStringLiteral("FAIL"));
    // Moving to row 2 stores the FAIL edit, giving two entries.
    screen->rgrGrid->setCurrentRow(2);
    QCOMPARE(screen->changeList().count(), 2);

    MessageSeam::queueAnswer(true);
    screen->bbtSave->click();
    // Both calls were made: the first succeeded before the second failed.
    QCOMPARE(ExampleDb::calls().size(), 2);       // the first ran, the second failed
    const auto errors = messagesOf(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    // Exactly one error message, built with saveErrorMessage from the procedure's text.
    QCOMPARE(errors.at(0).message, saveErrorMessage(QStringLiteral("품목명이 올바르지 않습니다.")));
    // A001's first call is undone in the database, and no transaction is left open.
    QCOMPARE(ExampleDb::nameInDb(dbsDB(), QStringLiteral("A001")), QStringLiteral("품목1"));
    QVERIFY(!dbsDB().inTransaction());
    // The failing entry is dropped; the other stays for the next Save.
    QCOMPARE(screen->changeList().count(), 1);
    // The remaining entry is A001's; value reads a field of entry 0 by column name.
    QCOMPARE(screen->changeList().value(0, QStringLiteral("ITEM_CODE")), QStringLiteral("A001"));
    QVERIFY(screen->statusMessage() != QStringLiteral("자료를 저장했습니다."));

    ExampleDb::calls().clear();
    MessageSeam::queueAnswer(true);
    // The second save sends A001 alone and now commits it.
    screen->bbtSave->click();
    QCOMPARE(ExampleDb::calls().size(), 1);
    QCOMPARE(ExampleDb::nameInDb(dbsDB(), QStringLiteral("A001")), QStringLiteral("바뀜"));
    QVERIFY(screen->changeList().isEmpty());
    delete screen;
}

// A search statement whose named parameter has no value stops with a message that names the
// parameter.
void TestBases::listParameterWithoutValueStopsSearch()
{
    QPointer<TfrmHXI900> screen = new TfrmHXI900;
    QVERIFY(showAndActivate(screen));
    screen->edtCodeFrom->setText(QStringLiteral("A002"));
    screen->bbtSearch->click();
    // Searching from A002 gives two rows, A002 and A003.
    QCOMPARE(screen->rgrGrid->rowCount(), 2);
    MessageSeam::queueAnswer(true);
    // Cancel returns to search mode and empties the list.
    screen->bbtCancel->click();
    QVERIFY(screen->isSearchMode());
    QCOMPARE(screen->rgrGrid->rowCount(), 0);

    // Search without the code: the message, and the screen stays in search mode.
    screen->edtCodeFrom->clear();
    screen->bbtSearch->click();
    // An empty From code leaves :CODE_FROM without a value, so the message names CODE_FROM and no
    // rows are read.
    QCOMPARE(screen->statusMessage(), QStringLiteral("CODE_FROM 파라미터가 없습니다."));
    QCOMPARE(screen->rgrGrid->rowCount(), 0);
    QVERIFY(screen->isSearchMode());

    screen->edtCodeFrom->setText(QStringLiteral("A001"));
    screen->bbtSearch->click();
    QCOMPARE(screen->rgrGrid->rowCount(), 3);
    // With a list loaded, a statement whose parameter has no value leaves the list as it is.
    QVERIFY(screen->LoadList());
    // A statement with a parameter :X that no field on the screen supplies.
    screen->qryQuery.setSql(
        QStringLiteral("SELECT ITEM_CODE FROM TEST_ITEM WHERE ITEM_CODE = :X"));
    // The reload fails: the status names X, and the three rows already loaded stay as they were.
    QVERIFY(!screen->LoadList());
    QCOMPARE(screen->statusMessage(), QStringLiteral("X 파라미터가 없습니다."));
    QCOMPARE(screen->rgrGrid->rowCount(), 3);
    QCOMPARE(screen->rgrGrid->cell(2, 0), QStringLiteral("A003"));
    delete screen;
}

// Pending edits make Cancel and Close ask first; No keeps everything, Yes drops the edits.
void TestBases::listCancelAsksWhenChanged()
{
    QPointer<TfrmHXI900> screen = new TfrmHXI900;
    QVERIFY(showAndActivate(screen));
    screen->edtCodeFrom->setText(QStringLiteral("A001"));
    screen->bbtSearch->click();
    screen->edtItemName->setText(QStringLiteral("변경"));
    // Moving off row 0 stores its edit, so one change is pending.
    screen->rgrGrid->setCurrentRow(1);

    MessageSeam::queueAnswer(false);
    screen->bbtCancel->click();
    QCOMPARE(MessageSeam::lastMessage(),
             QStringLiteral("변경된 자료가 있습니다.\r정말 취소하시겠습니까?"));
    // No keeps edit mode and the pending entry.
    QVERIFY(!screen->isSearchMode());
    QCOMPARE(screen->changeList().count(), 1);

    MessageSeam::queueAnswer(false);
    screen->bbtClose->click();
    QCOMPARE(MessageSeam::lastMessage(),
             QStringLiteral("변경된 자료가 있습니다.\r정말 종료하시겠습니까?"));
    // Close answered No leaves the screen alive.
    QVERIFY(!screen.isNull());

    MessageSeam::queueAnswer(true);
    screen->bbtCancel->click();
    // Yes returns to search mode, drops the change list and empties the fields, without calling
    // the procedure.
    QVERIFY(screen->isSearchMode());
    QVERIFY(screen->changeList().isEmpty());
    QVERIFY(screen->edtItemName->text().isEmpty());
    QCOMPARE(ExampleDb::calls().size(), 0);
    delete screen;
}

// With requireName set, the row check refuses to leave a row whose name is empty. The row stays
// current with the typed values and nothing is stored.
void TestBases::listRowCheckKeepsRow()
{
    QPointer<TfrmHXI900> screen = new TfrmHXI900;
    screen->requireName = true;
    QVERIFY(showAndActivate(screen));
    screen->edtCodeFrom->setText(QStringLiteral("A001"));
    screen->bbtSearch->click();
    QCOMPARE(screen->rgrGrid->rowCount(), 3);
    screen->edtItemName->clear();
    screen->wneItemQty->setValue(7);

    // Refused: the row stays current with what was typed, nothing is added.
    const QString missing = QStringLiteral("품목명을(를) 먼저 입력하십시오.");
    // Next, Last and Add all have to pass the same row check. The message list is cleared each
    // time so that lastMessage belongs to this click.
    for (QAbstractButton *way : {static_cast<QAbstractButton *>(screen->sbtNext),
                                 static_cast<QAbstractButton *>(screen->sbtLast),
                                 static_cast<QAbstractButton *>(screen->bbtAdd)}) {
        MessageSeam::clear();
        way->click();
        QCOMPARE(MessageSeam::lastMessage(), missing);
        QCOMPARE(screen->rgrGrid->currentRow(), 0);
        QCOMPARE(screen->rgrGrid->rowCount(), 3);
        QVERIFY(screen->edtItemName->text().isEmpty());
        QCOMPARE(screen->wneItemQty->value(), 7);
        QVERIFY(screen->changeList().isEmpty());
    }
    // Arrow keys on the grid are held back by the same check.
    QTest::keyClick(screen->rgrGrid, Qt::Key_Down);
    QCOMPARE(screen->rgrGrid->currentRow(), 0);

    // Allowed: the row is stored and the next one shown.
    MessageSeam::clear();
    screen->edtItemName->setText(QStringLiteral("새이름"));
    // With a name the row passes: its values are stored into row 0 (name, quantity "7") and row 1
    // is shown.
    screen->sbtNext->click();
    QVERIFY(MessageSeam::shown().isEmpty());
    QCOMPARE(screen->rgrGrid->currentRow(), 1);
    QCOMPARE(screen->edtItemName->text(), QStringLiteral("품목2"));
    QCOMPARE(screen->rgrGrid->cell(0, 1), QStringLiteral("새이름"));
    QCOMPARE(screen->rgrGrid->cell(0, 2), QStringLiteral("7"));
    QCOMPARE(screen->changeList().count(), 1);
    delete screen;
}

// faultAfterCommit selects a failure after the commit: in the after-save step, or in the reload of
// the list.
void TestBases::listSaveCommittedThenFault_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("errorText");   // part of the message
    QTest::newRow("AfterSave fails") << "after save" << "후처리 오류";
    QTest::newRow("reload fails") << "reload" << "NO_SUCH_COLUMN";
}

// Either failure comes after the commit: the data stays saved, and a single error tells the user
// that only the list was not reread.
void TestBases::listSaveCommittedThenFault()
{
    QFETCH(QString, fault);
    QFETCH(QString, errorText);

    QPointer<TfrmHXI900> screen = new TfrmHXI900;
    QVERIFY(showAndActivate(screen));
    screen->edtCodeFrom->setText(QStringLiteral("A001"));
    screen->bbtSearch->click();
    // Set after the search, so that only the save path meets the fault.
    screen->faultAfterCommit = fault;
    screen->edtItemName->setText(QStringLiteral("저장됨"));
    MessageSeam::queueAnswer(true);
    screen->bbtSave->click();

    QCOMPARE(ExampleDb::nameInDb(dbsDB(), QStringLiteral("A001")), QStringLiteral("저장됨"));
    const auto errors = messagesOf(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    // The message starts with the fixed text and its error heading, then the error text of the
    // chosen fault.
    QVERIFY2(errors.first().message.startsWith(
                 QStringLiteral("자료는 저장되었으나 목록을 다시 읽지 못했습니다.\r\r에러내용:\r")),
             qPrintable(errors.first().message));
    QVERIFY(errors.first().message.contains(errorText));
    // No message may say that saving failed.
    for (const auto &m : MessageSeam::shown())
        QVERIFY(!m.message.contains(QStringLiteral("저장하지 못했습니다")));
    // Nothing is left to be sent a second time.
    QVERIFY(screen->changeList().isEmpty());
    QCOMPARE(ExampleDb::calls().size(), 1);
    delete screen;
}

// Ctrl+F2 on the grid opens the change-list viewer as a modal dialog. The viewer shows the pending
// entries and the parameter names.
void TestBases::listChangeListViewer()
{
    QPointer<TfrmHXI900> screen = new TfrmHXI900;
    QVERIFY(showAndActivate(screen));
    screen->edtCodeFrom->setText(QStringLiteral("A001"));
    screen->bbtSearch->click();
    screen->edtItemName->setText(QStringLiteral("보기"));
    screen->rgrGrid->setCurrentRow(1);

    QString params;
    int rows = -1;
    // Fires inside the viewer's modal loop: it reads the parameter memo and the row count, then
    // closes the viewer. With no modal viewer, rows stays -1 and the comparison below fails.
    QTimer::singleShot(0, this, [&] {
        auto viewer = qobject_cast<TfrmHZH999 *>(QApplication::activeModalWidget());
        if (viewer) {
            params = viewer->memParam->toPlainText();
            rows = viewer->rgrGrid->rowCount();
            viewer->bbtClose->click();
        }
    });
    screen->rgrGrid->setFocus();
    QTest::keyClick(screen->rgrGrid, Qt::Key_F2, Qt::ControlModifier);
    QCOMPARE(rows, 1);
    // The parameter names, one per line, each with the prefix A: the three item columns and the
    // edit status.
    QCOMPARE(params.split(QLatin1Char('\n')),
             QStringList({QStringLiteral("AITEM_CODE"), QStringLiteral("AITEM_NAME"),
                          QStringLiteral("AITEM_QTY"), QStringLiteral("AEDITSTATUS")}));
    delete screen;
}

// --- TfrmZZI080

void TestBases::gridRowEditedTwiceIsSentOnce()
{
    // Editable grid screen: edits go straight into the grid, and each row has at most one
    // change-list entry. Editing a row twice sends one call with the latest values.
    QPointer<TfrmHXI910> screen = new TfrmHXI910;
    QVERIFY(showAndActivate(screen));
    screen->bbtSearch->click();
    TRealGrid *grid = screen->rgrGrid;
    QCOMPARE(grid->rowCount(), 3);
    // RowID numbers rows from 1: the third row holds "3".
    QCOMPARE(grid->cell(2, QStringLiteral("RowID")), QStringLiteral("3"));
    QCOMPARE(screen->bbtSave->text(), QStringLiteral("Save(F2)"));

    // Edit row 0 twice (as typed: the model's user edit), posting after each.
    const int name = grid->columnIndex(QStringLiteral("ITEM_NAME"));
    grid->setCurrentCell(0, name);
    // setData on the model stands for a user edit; it marks the row as changed.
    grid->gridModel()->setData(grid->gridModel()->index(0, name), QStringLiteral("하나"));
    grid->setCurrentCell(1, name);
    grid->setCurrentCell(0, name);
    grid->gridModel()->setData(grid->gridModel()->index(0, name), QStringLiteral("둘"));
    // post ends the edit in progress; the second edit updates row 0's entry, so the count stays 1.
    grid->post();
    QCOMPARE(screen->changeList().count(), 1);
    QVERIFY(screen->isChanged());

    MessageSeam::queueAnswer(true);
    screen->bbtSave->click();
    const auto calls = ExampleDb::calls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.at(0).code, QStringLiteral("A001"));
    QCOMPARE(calls.at(0).name, QStringLiteral("둘"));
    QCOMPARE(calls.at(0).status, QStringLiteral("1"));
    QCOMPARE(ExampleDb::nameInDb(dbsDB(), QStringLiteral("A001")), QStringLiteral("둘"));
    QCOMPARE(screen->statusMessage(), QStringLiteral("자료를 저장했습니다."));

    // Nothing left: Save says so.
    MessageSeam::clear();
    screen->bbtSave->click();
    // With nothing changed, Save reports that there is no changed data.
    QCOMPARE(MessageSeam::lastMessage(), QStringLiteral("변경된 데이타가 존재하지 않습니다."));
    delete screen;
}

// An added row that is deleted again leaves no entry. Saving a delete and an add sends the delete
// ("3") before the add ("2").
void TestBases::gridRowAddedThenDeletedIsNeverSent()
{
    QPointer<TfrmHXI910> screen = new TfrmHXI910;
    QVERIFY(showAndActivate(screen));
    screen->bbtSearch->click();
    TRealGrid *grid = screen->rgrGrid;

    screen->bbtAdd->click();
    QCOMPARE(grid->rowCount(), 4);
    grid->gridModel()->setData(grid->gridModel()->index(3, 0), QStringLiteral("D001"));
    grid->gridModel()->setData(grid->gridModel()->index(3, 1), QStringLiteral("임시"));
    grid->post();
    QCOMPARE(screen->changeList().count(), 1);
    // The added row is given RowID 4, one past the three loaded rows.
    QCOMPARE(grid->cell(3, QStringLiteral("RowID")), QStringLiteral("4"));

    grid->setCurrentRow(3);
    MessageSeam::queueAnswer(true);
    screen->bbtDelete->click();
    QCOMPARE(grid->rowCount(), 3);
    QVERIFY(screen->changeList().isEmpty());

    // A loaded row deleted goes as "3", and an added row as "2".
    grid->setCurrentRow(1);
    MessageSeam::queueAnswer(true);
    // Deletes row 1, A002, a loaded row, so an entry with status "3" is kept.
    screen->bbtDelete->click();
    screen->bbtAdd->click();
    const int last = grid->rowCount() - 1;
    grid->gridModel()->setData(grid->gridModel()->index(last, 0), QStringLiteral("E001"));
    grid->gridModel()->setData(grid->gridModel()->index(last, 1), QStringLiteral("새것"));
    MessageSeam::queueAnswer(true);
    // This save is sent without a post, unlike the earlier edits.
    screen->bbtSave->click();
    const auto calls = ExampleDb::calls();
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls.at(0).code, QStringLiteral("A002"));
    QCOMPARE(calls.at(0).status, QStringLiteral("3"));
    QCOMPARE(calls.at(1).code, QStringLiteral("E001"));
    QCOMPARE(calls.at(1).status, QStringLiteral("2"));
    // 3 rows minus A002 plus E001 leaves 3 rows in the database.
    QCOMPARE(ExampleDb::rowCount(dbsDB()), 3);
    delete screen;
}

// Grid version of the failed save: row 0 is edited to a valid name and row 1 to FAIL. The
// procedure rejects FAIL and the save is rolled back.
void TestBases::gridFailingProcedureRollsBack()
{
    QPointer<TfrmHXI910> screen = new TfrmHXI910;
    QVERIFY(showAndActivate(screen));
    screen->bbtSearch->click();
    TRealGrid *grid = screen->rgrGrid;
    grid->setCurrentCell(0, 1);
    grid->gridModel()->setData(grid->gridModel()->index(0, 1), QStringLiteral("좋음"));
    grid->setCurrentCell(1, 1);
    grid->gridModel()->setData(grid->gridModel()->index(1, 1), QStringLiteral("FAIL"));
    grid->post();
    QCOMPARE(screen->changeList().count(), 2);

    MessageSeam::queueAnswer(true);
    screen->bbtSave->click();
    QCOMPARE(messagesOf(QStringLiteral("error")).size(), 1);
    QCOMPARE(MessageSeam::lastMessage(),
             saveErrorMessage(QStringLiteral("품목명이 올바르지 않습니다.")));
    QCOMPARE(ExampleDb::nameInDb(dbsDB(), QStringLiteral("A001")), QStringLiteral("품목1"));
    // One entry is left, row 0's (RowID 1): its call was undone with the rest.
    QCOMPARE(screen->changeList().count(), 1);
    QCOMPARE(screen->changeList().entries.at(0).rowId, 1);
}

// The two editable-grid variants differ in captions, messages and Cancel.
void TestBases::editGridVariants_data()
{
    QTest::addColumn<bool>("golf");
    QTest::addColumn<QString>("searchCaption");
    QTest::addColumn<QString>("nothingToSave");
    QTest::addColumn<bool>("cancelAsks");
    QTest::newRow("TfrmZZI080") << false << "조회(F3)" << "변경된 데이타가 존재하지 않습니다."
                                << false;
    QTest::newRow("TfrmHZI020") << true << "Search(F3)" << "변경된 자료가 없습니다." << true;
}

void TestBases::editGridVariants()
{
    QFETCH(bool, golf);
    QFETCH(QString, searchCaption);
    QFETCH(QString, nothingToSave);
    QFETCH(bool, cancelAsks);

    // The pointer has the common editable-grid type, so one test body serves both variants.
    QPointer<TEditGridScreen> screen;
    if (golf)
        screen = new TfrmHXI930;
    else
        screen = new TfrmHXI910;
    QVERIFY(showAndActivate(screen));
    QCOMPARE(screen->bbtSearch->text(), searchCaption);
    screen->bbtSearch->click();
    QCOMPARE(screen->rgrGrid->rowCount(), 3);

    // Saving with nothing changed shows the variant's message with kind "error".
    screen->bbtSave->click();
    QCOMPARE(messagesOf(QStringLiteral("error")).size(), 1);
    QCOMPARE(MessageSeam::lastMessage(), nothingToSave);

    // A pending change: the golf variant asks before Cancel drops it; No keeps everything.
    MessageSeam::clear();
    // A direct model edit of row 0's name makes the change pending.
    screen->rgrGrid->model()->setData(screen->rgrGrid->model()->index(0, 1), "바뀜");
    MessageSeam::queueAnswer(false);
    screen->bbtCancel->click();
    // Only the variant that asks consumes the queued No; the other cancels at once.
    QCOMPARE(messagesOf(QStringLiteral("question")).size(), cancelAsks ? 1 : 0);
    if (cancelAsks) {
        QCOMPARE(MessageSeam::lastMessage(),
                 QStringLiteral("변경된 자료가 있습니다. 정말 취소하시겠습니까?"));
        // No keeps edit mode and the edited cell.
        QVERIFY(!screen->isSearchMode());
        QCOMPARE(screen->rgrGrid->cell(0, 1), QStringLiteral("바뀜"));
        MessageSeam::queueAnswer(true);
        screen->bbtCancel->click();
        // Cancel disables and clears everything inside panMain.
        QVERIFY(!screen->rgrGrid->isEnabled());
        QCOMPARE(screen->rgrGrid->rowCount(), 0);
    }
    QVERIFY(screen->isSearchMode());
    QVERIFY(screen->changeList().isEmpty());
    QCOMPARE(ExampleDb::calls().size(), 0);
    delete screen;
}

// TfrmZZI080 writes whole-number sums into every visible sum footer but the last three
// visible columns; TfrmHZI020 into all of them.
void TestBases::editGridFooterRule_data()
{
    QTest::addColumn<bool>("golf");
    QTest::addColumn<QStringList>("footers");
    QTest::newRow("TfrmZZI080") << false << QStringList{"3", "3", "3.8", "3.8", "3.8"};
    QTest::newRow("TfrmHZI020") << true << QStringList{"3", "3", "3", "3", "3"};
}

void TestBases::editGridFooterRule()
{
    QFETCH(bool, golf);
    QFETCH(QStringList, footers);

    // Both bases are built straight from the class with the same screen name and are never shown.
    std::unique_ptr<TEditGridScreen> screen;
    if (golf)
        screen = std::make_unique<TfrmHZI020>(QStringLiteral("frmHXI940"));
    else
        screen = std::make_unique<TfrmZZI080>(QStringLiteral("frmHXI940"));
    QList<TRealColumn> columns;
    // Each column gets a sum footer with a one-decimal format.
    for (const char *f : {"A", "B", "C", "D", "E"})
        columns.append(TRealColumn(QString::fromLatin1(f)).sumFooter(QStringLiteral("#,##0.0")));
    screen->rgrGrid->setColumns(columns);
    screen->rgrGrid->setFooterVisible(true);
    screen->rgrGrid->appendRow({"1.5", "1.5", "1.5", "1.5", "1.5"});
    screen->rgrGrid->appendRow({"2.25", "2.25", "2.25", "2.25", "2.25"});
    // Footers are recalculated explicitly after the rows are appended.
    screen->rgrGrid->calcFooters();
    QStringList shown;
    for (int c = 0; c < 5; ++c)
        shown << screen->rgrGrid->footerText(c);
    QCOMPARE(shown, footers);
}

// Reading EnablePanel's arguments from the calls: the second enables or disables, the third
// recolours, the fourth clears.
void TestBases::editGridEnablePanel()
{
    TfrmZZI080 screen(QStringLiteral("frmHXI940"));
    auto panel = new QWidget(screen.panMain);
    auto edit = new QLineEdit(QStringLiteral("값"), panel);
    auto valueLabel = new QLabel(QStringLiteral("홍길동"), panel);
    // The value label has the object name wlbEmpName; the caption label has no name.
    valueLabel->setObjectName(QStringLiteral("wlbEmpName"));
    auto caption = new QLabel(QStringLiteral("사원명"), panel);
    auto check = new QCheckBox(panel);
    check->setChecked(true);
    auto combo = new QComboBox(panel);
    combo->addItems({QStringLiteral("가"), QStringLiteral("나")});
    combo->setCurrentIndex(1);

    // Disable, recolour and clear: inputs are disabled, their values reset (combo back to index 0,
    // check off), and labels stay enabled.
    screen.EnablePanel(panel, false, true, true);
    QVERIFY(!edit->isEnabled() && !check->isEnabled() && !combo->isEnabled());
    QVERIFY(valueLabel->isEnabled() && caption->isEnabled());   // labels stay enabled
    QVERIFY(edit->text().isEmpty());
    QVERIFY(!check->isChecked());
    QCOMPARE(combo->currentIndex(), 0);
    // Clearing empties the value label and leaves the caption's text alone.
    QVERIFY(valueLabel->text().isEmpty());                       // a value label is cleared
    QCOMPARE(caption->text(), QStringLiteral("사원명"));          // a caption is not
    QCOMPARE(FieldColor(edit), FormColors::clBtnFace);

    edit->setText(QStringLiteral("다시"));
    // With clearing off, enabling keeps the text while the field is recoloured to clWindow.
    screen.EnablePanel(panel, true, true, false);
    QVERIFY(edit->isEnabled() && check->isEnabled() && combo->isEnabled());
    QCOMPARE(edit->text(), QStringLiteral("다시"));               // not cleared
    QCOMPARE(FieldColor(edit), FormColors::clWindow);
    // With recolouring off the colour stays, although the field is now disabled.
    screen.EnablePanel(panel, false, false, false);
    QCOMPARE(FieldColor(edit), FormColors::clWindow);             // not recoloured
}

// Ctrl held: Down marks the anchor cell, Right widens the block, releasing Down on another row
// copies the block's editable cells there and counts the row as changed.
void TestBases::editGridBlockCopy()
{
    QPointer<TfrmHXI910> screen = new TfrmHXI910;
    QVERIFY(showAndActivate(screen));
    screen->bbtSearch->click();
    TRealGrid *grid = screen->rgrGrid;
    QCOMPARE(grid->rowCount(), 3);
    // Builds a QKeyEvent and calls the screen's handler directly, with no event loop or focus
    // involved.
    auto key = [&](QEvent::Type type, int k, Qt::KeyboardModifiers mods) {
        QKeyEvent event(type, k, mods);
        if (type == QEvent::KeyPress)
            screen->GridKeyDown(&event);
        else
            screen->GridKeyUp(&event);
    };
    // The current cell moves between the key events, as it would while keys are pressed.
    grid->setCurrentCell(0, 1);
    key(QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier);
    grid->setCurrentCell(0, 2);
    key(QEvent::KeyRelease, Qt::Key_Right, Qt::ControlModifier);
    key(QEvent::KeyPress, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(screen->blockAnchorRow(), 0);
    grid->setCurrentCell(2, 2);
    key(QEvent::KeyRelease, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(screen->blockTargetRow(), 2);

    // Row 2 receives row 0's name and quantity; its code in column 0 lies outside the block and
    // stays A003.
    QCOMPARE(grid->cell(2, 0), QStringLiteral("A003"));   // outside the block
    QCOMPARE(grid->cell(2, 1), QStringLiteral("품목1"));
    QCOMPARE(grid->cell(2, 2), QStringLiteral("1"));
    QCOMPARE(grid->cell(1, 1), QStringLiteral("품목2"));  // rows between are left alone
    // The target row is marked Changed, so the copy is saved like a typed edit.
    QCOMPARE(grid->rowState(2), TRealGridModel::Changed);
    QVERIFY(screen->isChanged());

    // Releasing Ctrl ends the block.
    key(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    // Both the anchor and the target go back to -1 when Ctrl is released.
    QCOMPARE(screen->blockAnchorRow(), -1);
    QCOMPARE(screen->blockTargetRow(), -1);
    delete screen;
}

// ErrFocus moves focus to the given grid column and stops the running handler without a message.
void TestBases::editGridErrFocus()
{
    QPointer<TfrmHXI910> screen = new TfrmHXI910;
    QVERIFY(showAndActivate(screen));
    screen->bbtSearch->click();
    screen->bbtSave->setFocus();
    bool after = false;
    // RunHandler runs the lambda as a handler and returns false when the handler was stopped. The
    // flag shows that nothing after ErrFocus ran.
    QVERIFY(!RunHandler([&] {
        screen->ErrFocus(screen->rgrGrid, 2);
        after = true;
    }));
    QVERIFY(!after);                                   // the handler stopped there
    QVERIFY(MessageSeam::shown().isEmpty());           // silently
    QCOMPARE(screen->rgrGrid->currentColumn(), 2);
    // Polled, because the focus change arrives through the event loop.
    QTRY_VERIFY(screen->rgrGrid->hasFocus());
    delete screen;
}

// --- Inquiry

void TestBases::inquiryNavigationAndColumnChooser()
{
    // 250 rows, more than the first fetch reads, so navigation has to fetch the rest.
    ExampleDb::fillTable(dbsDB(), 250);
    QPointer<TfrmHXS900> screen = new TfrmHXS900;
    QVERIFY(showAndActivate(screen));
    screen->bbtSearch->click();
    QVERIFY(screen->isQueryActive());
    // The first fetch reads at least 100 rows; sbtLast reads all 250 and selects row 249.
    QVERIFY(screen->rgrGrid->rowCount() >= 100);
    screen->sbtLast->click();
    QCOMPARE(screen->rgrGrid->rowCount(), 250);
    QCOMPARE(screen->rgrGrid->currentRow(), 249);
    screen->sbtPrior->click();
    QCOMPARE(screen->rgrGrid->currentRow(), 248);
    screen->sbtFirst->click();
    QCOMPARE(screen->rgrGrid->currentRow(), 0);
    screen->sbtNext->click();
    QCOMPARE(screen->rgrGrid->currentRow(), 1);

    // Column chooser: one ticked item per column; unticking hides the column.
    const auto items = screen->popGrid->actions();
    // One chooser action per grid column, all checked. Triggering the action for column 1 hides
    // that column.
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(1)->text(), QStringLiteral("품목명"));
    QVERIFY(items.at(1)->isChecked());
    items.at(1)->trigger();
    QVERIFY(!screen->rgrGrid->isColumnVisible(1));

    // Cancel (F8) closes the result and resets the footers.
    QVERIFY(screen->rgrGrid->footerText(2) != QStringLiteral("0"));
    screen->mdtWorkDate->setFocus();
    QTest::keyClick(screen->mdtWorkDate, Qt::Key_F8);
    QVERIFY(!screen->isQueryActive());
    // F8 closes the query and sets the footer back to "0".
    QCOMPARE(screen->rgrGrid->footerText(2), QStringLiteral("0"));
    delete screen;
}

void TestBases::inquiryDatesShowWeekdays()
{
    QPointer<TfrmHXS900> screen = new TfrmHXS900;
    // The From date starts as today, and its label shows DayNameOf for today.
    QCOMPARE(screen->fromDate(), TodayYmd());
    QCOMPARE(screen->wlbYoil->text(), DayNameOf(TodayYmd()));

    // Setting the To date updates only the To label.
    screen->mdtWorkDateTo->setText(QStringLiteral("20240105"));
    QCOMPARE(screen->toDate(), QStringLiteral("20240105"));
    QCOMPARE(screen->wlbYoilTo->text(), QStringLiteral("금요일"));
    // An impossible date empties its own label and leaves the other date's label as it was.
    screen->mdtWorkDate->setText(QStringLiteral("20241399"));
    QVERIFY(screen->wlbYoil->text().isEmpty());
    QCOMPARE(screen->wlbYoilTo->text(), QStringLiteral("금요일"));
    delete screen;
}

// Which screen to build, and which date field and label to check, for the inquiry screen's two
// dates and a list screen with added fields.
void TestBases::weekdayLabelsTakeInstalledDayName_data()
{
    QTest::addColumn<QString>("screenKind");
    QTest::addColumn<QString>("dateField");
    QTest::addColumn<QString>("label");
    QTest::newRow("inquiry from") << "inquiry" << "mdtWorkDate" << "wlbYoil";
    QTest::newRow("inquiry to") << "inquiry" << "mdtWorkDateTo" << "wlbYoilTo";
    QTest::newRow("list with fields") << "list" << "mdtWorkDate" << "wlbYoil";
}

// The program installs the server's calendar; the labels show its day name, not the local
// weekday (here a holiday the server knows).
void TestBases::weekdayLabelsTakeInstalledDayName()
{
    QFETCH(QString, screenKind);
    QFETCH(QString, dateField);
    QFETCH(QString, label);

    QStringList asked;
    // Records each date asked about; it returns the holiday name for one date and the same other
    // name for every other date.
    SetDayNameFunction([&](const QString &ymd) {
        asked << ymd;
        return ymd == QLatin1String("20240101") ? QStringLiteral("신정") : QStringLiteral("평일");
    });
    auto restore = qScopeGuard([] { SetDayNameFunction({}); });

    std::unique_ptr<TfrmZZI000> screen;
    if (screenKind == QLatin1String("inquiry")) {
        screen = std::make_unique<TfrmHXS900>();
    } else {
        // The list base is given a masked date field named mdtWorkDate and a label named wlbYoil
        // inside panBody.
        auto list = new TfrmHZI000(QStringLiteral("frmHXI901"));
        auto date = new TMaskEdit(QStringLiteral("9999-99-99;0; "), list->panBody);
        date->setObjectName(QStringLiteral("mdtWorkDate"));
        (new QLabel(list->panBody))->setObjectName(QStringLiteral("wlbYoil"));
        // From here the unique_ptr owns the list screen, and with it the added controls.
        screen.reset(list);
        screen->show();   // the list base finds its date field when first shown
    }
    auto date = child<TMaskEdit>(screen.get(), dateField);
    auto yoil = child<QLabel>(screen.get(), label);
    QVERIFY(date && yoil);
    // Even today's label comes from the installed source.
    QCOMPARE(yoil->text(), QStringLiteral("평일"));   // today, through the installed source
    date->setText(QStringLiteral("20240101"));
    QCOMPARE(yoil->text(), QStringLiteral("신정"));
    QVERIFY(asked.contains(QStringLiteral("20240101")));

    // Without a source the local calendar's weekday is shown.
    SetDayNameFunction({});
    date->setText(QStringLiteral("20240105"));
    QCOMPARE(yoil->text(), QStringLiteral("금요일"));
}

// Creates the QApplication and runs every test slot of TestBases. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestBases)
#include "tst_bases.moc"
