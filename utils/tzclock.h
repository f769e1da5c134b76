#pragma once

#include <QDate>
#include <QDateTime>

// The one clock of the library. Everything that asks for today or now goes
// through it, so date rules (log names, old-file removal, relative date texts)
// can be checked at a fixed moment instead of the real one.
//
// Beside the wall clock it keeps a monotonic one for measuring how long ago
// something happened: the wall clock can be set back or forward (by the user
// or by time synchronisation), which would make an age negative or huge.
class TzClock
{
public:
    // Current local date-time: the fixed moment when one is set, else the system clock.
    static QDateTime jetzt();
    static QDate heute();
    static qint64 getMillisekundenSeitEpoche();
    static qint64 getSekundenSeitEpoche();
    // Milliseconds on a monotonic clock since an arbitrary start in this
    // process; never goes back, whatever happens to the wall clock. Only
    // differences between two readings mean anything.
    static qint64 getMonotonMillisekunden();
    // Now plus that many seconds, as jetzt() plus QDateTime::addSecs. While
    // an Augenblick lives, each distance is computed once.
    static QDateTime jetztPlusSekunden(qint64 sekunden);

    // Holds the wall clock still on this thread while it lives: jetzt() gives
    // the moment taken when the outermost one began. Work over many values
    // (the stock cells of a long table) thus asks the system for the time
    // and its zone once, not several times per value, and every value is
    // measured against the same moment. Other threads are not affected; a
    // fixed moment set for a test still comes first. Hold it over
    // computation only, never over waiting, a server exchange or a dialog:
    // log lines written meanwhile carry its moment too.
    class Augenblick
    {
    public:
        Augenblick();
        ~Augenblick();
        Augenblick(const Augenblick &) = delete;
        Augenblick &operator=(const Augenblick &) = delete;
    };
    // Which outermost Augenblick holds the clock on this thread: 0 while
    // none does, a number of its own for each one. What is derived from the
    // time zone (a local value rounded) may be kept under it and must be
    // made anew once the number changes.
    static quint64 getAugenblickNummer();

    // Test hooks: freeze the clock at a moment, and go back to the system clock.
    static void setJetzt(const QDateTime &zeitpunkt);
    // The wall clock starts at a moment and runs on from there at the
    // system's pace: for a whole road (a log-in, a send, a document made a
    // second later) that must not depend on the hour or the day it runs.
    // A fixed moment still comes first; reset() ends both.
    static void setJetztLaufend(const QDateTime &beginn);
    // The clock a program is given by its environment: "KORDO_UHR" holding
    // an ISO date-time (2026-12-14T07:45:00, local time) starts the wall
    // clock there, as setJetztLaufend. Nothing set, nothing changes; a text
    // that is no date-time is refused with false and a message in *fehler.
    static bool uebernimmUhrAusUmgebung(QString *fehler = nullptr);
    // Freezes the monotonic clock at a reading (not negative); tests move it
    // on by setting a larger one.
    static void setMonotonMillisekunden(qint64 millisekunden);
    // Both clocks run again: the wall clock is the system's, the monotonic
    // one the process's own.
    static void reset();
    static bool isFest();
};
