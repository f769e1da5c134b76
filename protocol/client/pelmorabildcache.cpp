/*
 * Keeps pictures by id behind a mutex, so that entries which carry only the id of a picture can be
 * completed. store fills the map, getBilder and hasBilder look it up; each of them locks anew for
 * every entry, so another thread may get in between two entries of one list.
 */
#include "protocol/client/pelmorabildcache.h"

#include <QMutexLocker>

PelmoraBildCache *PelmoraBildCache::instance()
{
    static QMutex instanzMutex;
    static PelmoraBildCache *instanz = nullptr;
    QMutexLocker lock(&instanzMutex);
    // Never destroyed: pictures may be asked for until the process ends.
    if (!instanz)
        instanz = new PelmoraBildCache;
    return instanz;
}

void PelmoraBildCache::store(const QList<Bild> &bilder)
{
    for (const Bild &bild : bilder) {
        if (bild.second.isNull())
            continue;
        QMutexLocker lock(&m_mutex);
        m_bilder.insert(bild.first, bild.second);
    }
}

QList<PelmoraBildCache::Bild> PelmoraBildCache::getBilder(const QList<Bild> &bilder) const
{
    QList<Bild> ergebnis;
    ergebnis.reserve(bilder.size());
    for (const Bild &bild : bilder) {
        // Works on a copy: an entry with its own image passes without a look at the cache, and the
        // result keeps the order and length of the list.
        Bild eintrag = bild;
        if (eintrag.second.isNull()) {
            QMutexLocker lock(&m_mutex);
            const auto gefunden = m_bilder.constFind(eintrag.first);
            if (gefunden != m_bilder.constEnd())
                eintrag.second = gefunden.value();
        }
        ergebnis.append(eintrag);
    }
    return ergebnis;
}

bool PelmoraBildCache::hasBilder(const QList<Bild> &bilder) const
{
    for (const Bild &bild : bilder) {
        QMutexLocker lock(&m_mutex);
        if (!m_bilder.contains(bild.first))
            return false;
    }
    return true;
}

void PelmoraBildCache::clear()
{
    QMutexLocker lock(&m_mutex);
    m_bilder = QMap<int, TzImage>();
}
