#include "client/kordotecdocconnector.h"

#include "protocol/client/kordosettings.h"
#include "tecdoc/dbtecdoccache.h"

#include <memory>

namespace {

QList<int> ohneNullen(QList<int> liste)
{
    liste.removeAll(0);
    return liste;
}

} // namespace

KordoTecDocConnector::KordoTecDocConnector(const TecDocZugangsdaten &zugangsdaten, TzSettings *settings,
                                           QObject *parent)
    : TecDocConnectorCache(zugangsdaten, settings, parent)
{
}

KordoTecDocConnector::~KordoTecDocConnector() = default;

void KordoTecDocConnector::addZuletztBaugruppe(int key, int knotenId, int maxLaenge)
{
    if (knotenId <= 0)
        return;
    KordoSettings::instance()->setTecDocBaugruppen(key, addZuletzt(loadZuletztBaugruppen(key), knotenId, maxLaenge));
}

void KordoTecDocConnector::addZuletztEinspeiser(int key, int einspeiserId, int)
{
    if (einspeiserId <= 0)
        return;
    KordoSettings::instance()->setTecDocEinspeiser(
        key, addZuletzt(loadZuletztEinspeiser(key), einspeiserId, getMaxEinspeiser(key)));
}

QList<int> KordoTecDocConnector::loadZuletztBaugruppen(int key)
{
    return ohneNullen(KordoSettings::instance()->getTecDocBaugruppen(key));
}

QList<int> KordoTecDocConnector::loadZuletztEinspeiser(int key)
{
    return ohneNullen(KordoSettings::instance()->getTecDocEinspeiser(key));
}

bool KordoTecDocConnector::isVersionDirekt()
{
    return false;
}

DBTecDocCache *KordoTecDocConnector::getCacheDB()
{
    // Lives until the process ends; deleting it from a static destructor
    // would give its connection back to a pool that may be gone by then.
    static DBTecDocCache *cache = nullptr;
    if (cache)
        return cache;
    // Opening the accessor brings the file's table to the catalogue's
    // definition (a table of other columns is dropped and made anew); a file
    // whose table could not be made is not kept, so the next call tries again.
    auto neu = std::make_unique<DBTecDocCache>(getStandardCacheDatei());
    if (!neu->isOpen() || !neu->getTabellen().contains(DBTecDocCache::getTabellenName()))
        return nullptr;
    cache = neu.release();
    return cache;
}
