/*
 * Measures the age of a tab's content by the monotonic clock and loads it again on activation once
 * it is stale; an activation that arrives during that load returns at once.
 */
#include "client/documents/widkordoreloadreiter.h"

#include "utils/tzclock.h"
#include "utils/tzrekursionssperre.h"

LadeZeitpunkt &LadeZeitpunkt::operator=(const Datum &datum)
{
    Datum::operator=(datum);
    m_geladen = isValid();
    if (!m_geladen)
        return *this;
    const qint64 alter = getMillisekundenBis(Datum::getJetzt());
    // A time ahead of the clock counts as now.
    m_monoton = TzClock::getMonotonMillisekunden() - qMax<qint64>(0, alter);
    return *this;
}

qint64 LadeZeitpunkt::getAlterMillisekunden() const
{
    if (!m_geladen)
        return -1;
    return TzClock::getMonotonMillisekunden() - m_monoton;
}

WidKordoReloadReiter::WidKordoReloadReiter(QWidget *parent) : WidKordoReiter(parent)
{
}

WidKordoReloadReiter::~WidKordoReloadReiter() = default;

bool WidKordoReloadReiter::isVeraltet() const
{
    const qint64 alter = letzteAktualisierung.getAlterMillisekunden();
    if (alter < 0)
        return true;
    // Whole seconds are compared: at 60999 ms the content still counts as fresh, from 61000 ms on
    // it is stale.
    return alter / 1000 > ReloadNachSekunden;
}

void WidKordoReloadReiter::checkReload()
{
    TzRekursionsSperre sperre(m_checkReloadSperre);
    if (sperre.getTiefe() > 1)
        return;
    if (isVeraltet())
        slotReload();
}
