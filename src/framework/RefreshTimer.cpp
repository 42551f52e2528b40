/*
 * Emits refresh() once per interval while started, with the interval kept in whole seconds between
 * MinSeconds and MaxSeconds; QTimer timeouts and fireNow() take the same path, so a direct call
 * and a due interval behave alike.
 */
#include "framework/RefreshTimer.h"

#include <QScopeGuard>
#include <QTimer>

TRefreshTimer::TRefreshTimer(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(m_seconds * 1000);
    connect(m_timer, &QTimer::timeout, this, [this] { fireNow(); });
}

int TRefreshTimer::clampSeconds(int seconds)
{
    return qBound(MinSeconds, seconds, MaxSeconds);
}

void TRefreshTimer::setIntervalSeconds(int seconds)
{
    m_seconds = clampSeconds(seconds);
    m_timer->setInterval(m_seconds * 1000);   // restarts a running timer
}

void TRefreshTimer::start()
{
    m_timer->start();
}

void TRefreshTimer::stop()
{
    m_timer->stop();
}

bool TRefreshTimer::isActive() const
{
    return m_timer->isActive();
}

bool TRefreshTimer::fireNow()
{
    if (!m_timer->isActive() || m_running)
        return false;
    m_running = true;
    // The flag is cleared when fireNow returns, even if a slot connected to refresh() throws, so a
    // failed refresh cannot block the later ones.
    auto done = qScopeGuard([this] { m_running = false; });
    emit refresh();
    return true;
}
