#pragma once
// The automatic refresh of a screen (the dispatch board and its kind): every interval, from 10
// to 360 seconds (30 unless set; values outside are brought to the nearest end), refresh() is
// emitted while the timer runs. The screen owns it (its parent) and connects its reload.
//
// A refresh still running when the next one falls due (its message box open) is not started
// again. fireNow() runs a refresh at once, as the interval running out does; tests use it
// instead of waiting.

#include <QObject>

class QTimer;

class TRefreshTimer : public QObject
{
    Q_OBJECT
public:
    static constexpr int MinSeconds = 10;
    static constexpr int MaxSeconds = 360;
    static constexpr int DefaultSeconds = 30;

    explicit TRefreshTimer(QObject *parent = nullptr);

    // Clamped to MinSeconds..MaxSeconds; a running timer starts its new interval now.
    void setIntervalSeconds(int seconds);
    int intervalSeconds() const { return m_seconds; }
    static int clampSeconds(int seconds);

    void start();
    void stop();
    bool isActive() const;

    // A refresh now, as at the end of an interval; false (nothing emitted) while the timer is
    // stopped or a refresh is still running.
    bool fireNow();

signals:
    void refresh();

private:
    QTimer *m_timer;
    int m_seconds = DefaultSeconds;
    bool m_running = false;
};
