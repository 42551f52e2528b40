/*
 * Shows a framed caption panel, centred over its parent, while a caller's action runs
 * synchronously. A 100 ms timer advances an eight-dot animation. The timer fires only when the
 * event loop gets a turn, which delay gives it by running a nested loop that holds back user
 * input. run shows the panel and paints it at once, then runs the action; a scope guard stops the
 * timer and hides the panel however the action exits. The pause itself is a single process-wide
 * function object that can be replaced.
 */
#include "framework/controls/WaitPanel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

// A function-local static, built on first use and shared by every panel; while it is empty, delay
// runs the real event-loop pause.
static TWaitPanel::DelayFunction &delayFunction()
{
    static TWaitPanel::DelayFunction function;
    return function;
}

TWaitPanel::TWaitPanel(QWidget *parent)
    : QFrame(parent)
    , wlbCaption(new QLabel(this))
    , m_animation(new QTimer(this))
{
    setObjectName(QStringLiteral("panWait"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setMinimumSize(240, 80);
    wlbCaption->setObjectName(QStringLiteral("wlbCaption"));
    wlbCaption->setAlignment(Qt::AlignCenter);
    auto layout = new QVBoxLayout(this);
    layout->addWidget(wlbCaption);
    layout->addStretch(1);
    m_animation->setInterval(100);
    connect(m_animation, &QTimer::timeout, this, &TWaitPanel::step);
    hide();
}

void TWaitPanel::run(const QString &caption, const std::function<void()> &action)
{
    wlbCaption->setText(caption);
    // Centring uses the panel's current size, which is at least 240 by 80 pixels.
    if (parentWidget())
        move((parentWidget()->width() - width()) / 2, (parentWidget()->height() - height()) / 2);
    show();
    raise();
    m_frame = 0;
    m_running = true;
    m_animation->start();
    // repaint paints at once instead of at the next event-loop turn, so the caption is visible
    // even if the action never yields.
    repaint();
    auto end = qScopeGuard([this] {
        m_animation->stop();
        m_running = false;
        hide();
    });
    action();
}

void TWaitPanel::step()
{
    ++m_frame;
    update();
}

void TWaitPanel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    // Eight dots along the bottom, one of them lit per frame.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int dots = 8;
    const int size = 8;
    const int left = (width() - dots * size * 2) / 2;
    for (int i = 0; i < dots; ++i) {
        // Exactly one dot is lit, chosen by m_frame modulo 8: frame 9 lights dot 1.
        painter.setBrush(i == m_frame % dots ? palette().highlight() : palette().mid());
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(left + i * size * 2, height() - 2 * size - 4, size, size);
    }
}

void TWaitPanel::delay(int milliseconds)
{
    if (delayFunction()) {
        delayFunction()(milliseconds);
        return;
    }
    QEventLoop loop;
    // The single-shot timer quits the nested loop; timers and paints keep running meanwhile, so
    // the animation goes on.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void TWaitPanel::setDelayFunction(DelayFunction function)
{
    delayFunction() = std::move(function);
}
