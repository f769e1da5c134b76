/*
 * Answers favicon lookups from the client settings' shared store. An invalid URL is turned away
 * before it gets there, as not found or as an empty image.
 */
#include "client/faviconworkerkordo.h"

#include "protocol/client/kordosettings.h"

FaviconWorkerKordo::FaviconWorkerKordo(int size, QObject *parent)
    : FaviconWorker(size, parent)
{
}

bool FaviconWorkerKordo::hasFavicon(const QUrl &url, int size)
{
    if (!url.isValid())
        return false;
    return KordoSettings::instance()->hasFavicon(url, size);
}

TzImage FaviconWorkerKordo::loadFavicon(const QUrl &url, int size)
{
    if (!url.isValid())
        return TzImage();
    return KordoSettings::instance()->getFavicon(url, size, false);
}
