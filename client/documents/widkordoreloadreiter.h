#pragma once

#include "client/documents/widkordoreiter.h"
#include "utils/datum.h"

// The time of a tab's last load. It is a Datum for everything that reads it;
// assigning a time also takes a reading of the monotonic clock, so that the
// age of the load is measured in real elapsed time. The wall clock may be set
// back or forward after a load (by the user or by time synchronisation); an
// age taken from it would then keep a tab from reloading for as long as the
// clock went back, or reload it at once.
class LadeZeitpunkt : public Datum
{
public:
    LadeZeitpunkt() = default;

    // A valid time in the past counts as that much older than the assignment;
    // an invalid one (the empty Datum) marks the tab as never loaded.
    LadeZeitpunkt &operator=(const Datum &datum);

    // Milliseconds since the load by the monotonic clock; -1 when never loaded.
    qint64 getAlterMillisekunden() const;

private:
    bool m_geladen = false;
    // The monotonic reading at the time of the load (may lie before the
    // clock's start for a time assigned from the past).
    qint64 m_monoton = 0;
};

// Base of the tabs whose content comes from the ordering server. The main
// window calls checkReload on the tab that becomes current; the content is
// loaded again only when it is older than a minute, so that flicking through
// the tabs does not ask the server every time.
class WidKordoReloadReiter : public WidKordoReiter
{
    Q_OBJECT

public:
    // Content older than this many seconds is loaded again on activation.
    static constexpr qint64 ReloadNachSekunden = 60;

    explicit WidKordoReloadReiter(QWidget *parent = nullptr);
    ~WidKordoReloadReiter() override;

    // Reloads when the content is stale. A call that arrives while a reload
    // started here still waits for the server (its event loop runs) does
    // nothing.
    void checkReload();
    // Never loaded, reset by updateConfig, or loaded more than a minute ago.
    bool isVeraltet() const;

protected slots:
    // Loads the content; sets letzteAktualisierung to the current time after
    // a load. Derived tabs guard it against re-entry.
    virtual void slotReload() = 0;

protected:
    // Derived tabs write it directly: the current time after a load, the
    // empty Datum in updateConfig so that the next activation loads again.
    LadeZeitpunkt letzteAktualisierung;

private:
    int m_checkReloadSperre = 0;
};
