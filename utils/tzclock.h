#pragma once

#include <QDate>
#include <QDateTime>

// The one clock of the library. Everything that asks for today or now goes
// through it, so date rules (log names, old-file removal, relative date texts)
// can be checked at a fixed moment instead of the real one.
class TzClock
{
public:
    // Current local date-time: the fixed moment when one is set, else the system clock.
    static QDateTime jetzt();
    static QDate heute();
    static qint64 getMillisekundenSeitEpoche();
    static qint64 getSekundenSeitEpoche();

    // Test hooks: freeze the clock at a moment, and go back to the system clock.
    static void setJetzt(const QDateTime &zeitpunkt);
    static void reset();
    static bool isFest();
};
