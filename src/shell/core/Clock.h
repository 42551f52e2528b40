#pragma once
#include <QDate>
#include <QDateTime>

// The one source of "now" for business dates. Tests fix it; the program uses the system clock.
class Clock
{
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    // Fixes the clock at the given moment until reset().
    static void setFixed(const QDateTime &moment);
    static void reset();
};
