/*
 * Keeps vehicles in one map by FahrzeugID, with each access under m_mutex. Vehicles go in and out
 * as copies, so callers work on them without holding the lock.
 */
#include "tecdoc/tecdocfahrzeugcache.h"

TecDocFahrzeugCache *TecDocFahrzeugCache::instance()
{
    // Guards only the creation; the object is never deleted, so the returned pointer stays usable
    // until the process ends.
    static QMutex erstellMutex;
    static TecDocFahrzeugCache *cache = nullptr;
    QMutexLocker lock(&erstellMutex);
    if (!cache)
        cache = new TecDocFahrzeugCache();
    return cache;
}

bool TecDocFahrzeugCache::contains(const TecDocFahrzeug::FahrzeugID &id) const
{
    QMutexLocker lock(&m_mutex);
    return m_fahrzeuge.contains(id);
}

TecDocFahrzeug TecDocFahrzeugCache::getFahrzeug(const TecDocFahrzeug::FahrzeugID &id) const
{
    QMutexLocker lock(&m_mutex);
    return m_fahrzeuge.value(id, TecDocFahrzeug(QJsonObject()));
}

void TecDocFahrzeugCache::addFahrzeug(const TecDocFahrzeug &fahrzeug)
{
    if (!fahrzeug.isValid())
        return;
    QMutexLocker lock(&m_mutex);
    m_fahrzeuge.insert(fahrzeug.getFahrzeugID(), fahrzeug);
}

void TecDocFahrzeugCache::clear()
{
    QMutexLocker lock(&m_mutex);
    m_fahrzeuge.clear();
}

int TecDocFahrzeugCache::getAnzahl() const
{
    QMutexLocker lock(&m_mutex);
    return m_fahrzeuge.size();
}
