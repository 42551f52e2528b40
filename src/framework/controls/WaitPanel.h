#pragma once
// The panel shown while a long action runs (`panWait`): a caption over a running animation,
// in front of its parent, until the action ends. A step that must pause (the "wait one
// second" before a device answers) calls TWaitPanel::delay(), which keeps the animation
// running meanwhile.
//
// The pause is a function the program may replace: tests install one that returns at once
// and counts the pauses (setDelayFunction), so no test waits on the clock.

#include <QFrame>

#include <functional>

class QLabel;
class QTimer;

class TWaitPanel : public QFrame
{
    Q_OBJECT
public:
    using DelayFunction = std::function<void(int milliseconds)>;

    explicit TWaitPanel(QWidget *parent = nullptr);

    QLabel *const wlbCaption;

    // Shows the panel with `caption`, runs `action`, then hides it (also when the action
    // throws; the exception goes on to the caller).
    void run(const QString &caption, const std::function<void()> &action);
    bool isRunning() const { return m_running; }
    // The animation's frame: advances every 100 ms while the panel runs.
    int animationFrame() const { return m_frame; }
    // Advances the animation by one frame (the animation timer calls it).
    void step();

    // Pauses `milliseconds` with the event loop running (user input held back).
    static void delay(int milliseconds);
    static void waitOneSecond() { delay(1000); }
    // Replaces the pause; an empty function restores the real one.
    static void setDelayFunction(DelayFunction function);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *m_animation;
    int m_frame = 0;
    bool m_running = false;
};
