// The embeddable frame base (through an example frame), the refresh timer and the wait panel.

#include "ExampleFrames.h"

#include "framework/FormHelpers.h"
#include "shell/MessageBoxes.h"
#include "framework/RefreshTimer.h"
#include "framework/controls/WaitPanel.h"

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

// Tests TfamZXF900 embedded in a host window, TRefreshTimer's clamping and firing, and
// TWaitPanel's run with an injected delay.
class TestFrames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    // TfrmZZF000.
    void frameColoursFieldsAndChainsEnter();
    void frameDetailPanelsByName();
    void frameClickHooksRunAfterOwnHandler_data();
    void frameClickHooksRunAfterOwnHandler();

    // TRefreshTimer.
    void refreshIntervalClamped_data();
    void refreshIntervalClamped();
    void refreshFiresOnlyWhileRunning();

    // TWaitPanel.
    void waitPanelRunsActionWithInjectedDelay();

private:
    // A host window holding the example frame, shown and active.
    struct Host
    {
        // The window owns the layout and the frame. frame is a non-owning pointer set by showHost.
        QWidget window;
        TfamZXF900 *frame = nullptr;
    };
    static bool showHost(Host &host);
};

// Returns whether the window became active. The focus and key checks need an active window, so
// callers stop if it fails.
bool TestFrames::showHost(Host &host)
{
    auto layout = new QVBoxLayout(&host.window);
    host.frame = new TfamZXF900(&host.window);
    layout->addWidget(host.frame);
    host.window.show();
    host.window.activateWindow();
    return QTest::qWaitForWindowActive(&host.window);
}

void TestFrames::init()
{
    // Runs before each test, so the answers and messages seen by MessageSeam only concern that
    // test.
    MessageSeam::script();
    MessageSeam::clear();
}

void TestFrames::frameColoursFieldsAndChainsEnter()
{
    Host host;
    QVERIFY(showHost(host));
    TfamZXF900 *frame = host.frame;
    QVERIFY(!frame->isWindow());   // embedded, not a window of its own

    // Clicking sbtCash moves the focus to edtCashAmt, and the entered field takes clInfoBk.
    frame->sbtCash->click();
    QTRY_COMPARE(QApplication::focusWidget(), frame->edtCashAmt);
    QCOMPARE(FieldColor(frame->edtCashAmt), FormColors::clInfoBk);

    // Enter moves to the next input in the tab order and colours both fields.
    QTest::keyClick(frame->edtCashAmt, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), frame->edtCashNote);
    QCOMPARE(FieldColor(frame->edtCashAmt), FormColors::clWindow);
    QCOMPARE(FieldColor(frame->edtCashNote), FormColors::clInfoBk);
    // Return only moves the focus and inserts nothing.
    QVERIFY(frame->edtCashAmt->text().isEmpty());   // the key was consumed

    // A read-only selector is grey on entry.
    frame->edtCash->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), frame->edtCash);
    QCOMPARE(FieldColor(frame->edtCash), FormColors::readOnlyEntered);

    // The frame's function key works while the focus is inside it.
    QVERIFY(frame->hotkey(Qt::Key_F5));
    QTest::keyClick(frame->edtCash, Qt::Key_F5);
    QCOMPARE(frame->cardClicks, 1);
    QCOMPARE(TfrmZZF000::currentDetailPanel(frame->stkDetail), QStringLiteral("panCardDetail"));
}

void TestFrames::frameDetailPanelsByName()
{
    TfamZXF900 frame;
    // A new frame starts on panCashDetail.
    QCOMPARE(TfrmZZF000::currentDetailPanel(frame.stkDetail), QStringLiteral("panCashDetail"));
    QVERIFY(TfrmZZF000::showDetailPanel(frame.stkDetail, QStringLiteral("panCardDetail")));
    QCOMPARE(frame.stkDetail->currentWidget()->objectName(), QStringLiteral("panCardDetail"));
    // An unknown name returns false and leaves the current page as it was.
    QVERIFY(!TfrmZZF000::showDetailPanel(frame.stkDetail, QStringLiteral("panNone")));
    QCOMPARE(TfrmZZF000::currentDetailPanel(frame.stkDetail), QStringLiteral("panCardDetail"));
    QStackedWidget empty;
    // A stacked widget with no pages gives an empty name.
    QVERIFY(TfrmZZF000::currentDetailPanel(&empty).isEmpty());
}

void TestFrames::frameClickHooksRunAfterOwnHandler_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QStringList>("expected");
    const QStringList all{"frame", "host 1", "host 2"};
    QTest::newRow("click") << false << false << all;
    QTest::newRow("function key") << false << true << all;
    // When the frame's handler refuses, the host hooks do not run.
    QTest::newRow("frame refuses: hooks stop") << true << false << QStringList{"frame"};
}

void TestFrames::frameClickHooksRunAfterOwnHandler()
{
    QFETCH(bool, refused);
    QFETCH(bool, byKey);
    QFETCH(QStringList, expected);

    Host host;
    QVERIFY(showHost(host));
    TfamZXF900 *frame = host.frame;
    frame->cardRefused = refused;
    QStringList ran;
    // The frame's own handler is seen through its count; the host's hooks record themselves.
    frame->addClickHook(frame->sbtCard, [&] {
        ran << QStringLiteral("host 1");
        QCOMPARE(TfrmZZF000::currentDetailPanel(frame->stkDetail),
                 QStringLiteral("panCardDetail"));   // the frame's handler ran first
    });
    frame->addClickHook(frame->sbtCard, [&] { ran << QStringLiteral("host 2"); });
    if (byKey) {
        frame->edtCard->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), frame->edtCard);
        QTest::keyClick(frame->edtCard, Qt::Key_F5);
    } else {
        frame->sbtCard->click();
    }
    // cardClicks counts runs of the frame's own handler, so "frame" is added only when that
    // handler ran.
    if (frame->cardClicks == 1)
        ran.prepend(QStringLiteral("frame"));
    QCOMPARE(ran, expected);

    // A disabled control runs nothing.
    ran.clear();
    // A disabled control makes clickControl return false; neither the handler nor the hooks run,
    // and the count stays at 1.
    frame->sbtCard->setEnabled(false);
    QVERIFY(!frame->clickControl(frame->sbtCard));
    QVERIFY(ran.isEmpty());
    QCOMPARE(frame->cardClicks, 1);
}

void TestFrames::refreshIntervalClamped_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("expected");
    // The interval is clamped to 10..360 seconds.
    QTest::newRow("inside") << 45 << 45;
    QTest::newRow("lowest") << 10 << 10;
    QTest::newRow("too short") << 9 << 10;
    QTest::newRow("zero") << 0 << 10;
    QTest::newRow("highest") << 360 << 360;
    QTest::newRow("too long") << 361 << 360;
}

void TestFrames::refreshIntervalClamped()
{
    QFETCH(int, seconds);
    QFETCH(int, expected);
    QObject screen;
    // The timer is parented to screen and freed with it.
    auto timer = new TRefreshTimer(&screen);
    QCOMPARE(timer->intervalSeconds(), TRefreshTimer::DefaultSeconds);
    timer->setIntervalSeconds(seconds);
    QCOMPARE(timer->intervalSeconds(), expected);
    auto clock = timer->findChild<QTimer *>();
    QVERIFY(clock);
    // The interval is kept in seconds, while the child QTimer uses milliseconds: 45 becomes 45000.
    QCOMPARE(clock->interval(), expected * 1000);
}

void TestFrames::refreshFiresOnlyWhileRunning()
{
    TRefreshTimer timer;
    int refreshes = 0;
    // It starts as true, so the check below proves the nested call ran and returned false.
    bool reentered = true;
    connect(&timer, &TRefreshTimer::refresh, &timer, [&] {
        ++refreshes;
        reentered = timer.fireNow();   // falls due while this refresh still runs
    });
    // fireNow returns true only when it emits refresh, and it emits only while the timer runs.
    QVERIFY(!timer.fireNow());
    QCOMPARE(refreshes, 0);

    timer.start();
    QVERIFY(timer.isActive());
    QVERIFY(timer.fireNow());
    QCOMPARE(refreshes, 1);
    // The nested fireNow inside the handler emitted nothing, since the count is 1.
    QVERIFY(!reentered);
    QVERIFY(timer.fireNow());
    QCOMPARE(refreshes, 2);

    timer.stop();
    QVERIFY(!timer.fireNow());
    QCOMPARE(refreshes, 2);
}

void TestFrames::waitPanelRunsActionWithInjectedDelay()
{
    QList<int> waits;
    // The injected function records each requested delay instead of waiting. The scope guard puts
    // the default back even when a QVERIFY returns early.
    TWaitPanel::setDelayFunction([&](int ms) { waits << ms; });
    auto restore = qScopeGuard([] { TWaitPanel::setDelayFunction({}); });

    QWidget screen;
    screen.resize(600, 400);
    screen.show();
    // The parent is shown and exposed, so that the panel's visibility is meaningful.
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    TWaitPanel panel(&screen);
    QVERIFY(!panel.isVisible());
    bool seenRunning = false;
    panel.run(QStringLiteral("카드 승인 중입니다."), [&] {
        // While the action runs, the panel is visible, marked as running, and its animation timer
        // is active.
        seenRunning = panel.isVisible() && panel.isRunning()
                      && panel.findChild<QTimer *>()->isActive();
        QCOMPARE(panel.wlbCaption->text(), QStringLiteral("카드 승인 중입니다."));
        TWaitPanel::waitOneSecond();
        TWaitPanel::delay(250);
    });
    QVERIFY(seenRunning);
    // waitOneSecond asks the delay function for 1000 ms.
    QCOMPARE(waits, (QList<int>{1000, 250}));
    QVERIFY(!panel.isVisible());
    QVERIFY(!panel.isRunning());
    QVERIFY(!panel.findChild<QTimer *>()->isActive());

    const int frame = panel.animationFrame();
    // step moves the animation on by one frame.
    panel.step();
    QCOMPARE(panel.animationFrame(), frame + 1);

    // A failing action still takes the panel away; the failure reaches the caller.
    bool thrown = false;
    try {
        panel.run(QStringLiteral("처리 중"), [] { throw std::runtime_error("fail"); });
    } catch (const std::runtime_error &) {
        thrown = true;
    }
    QVERIFY(thrown);
    QVERIFY(!panel.isVisible());
    QVERIFY(!panel.isRunning());
}

QTEST_MAIN(TestFrames)
#include "tst_frames.moc"
