#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>

// Finds the icon ("favicon") of a web site, so that lists of suppliers, shops
// and outside systems can show it beside their names. Synchronous; runs on any
// thread and stops early when the calling thread is asked to stop.
namespace Tz {

// The site's icon scaled to size x size, or a null image when none was found.
// Every fetch waits at most two to three seconds; cacheMode as in UrlRequest.
QImage getWebsiteIcon(const QString &address, int size, int cacheMode);
QImage getWebsiteIcon(const QUrl &address, int size, int cacheMode);

// The icon addresses a page names in its link tags, in page order and
// without repeats, followed by the site's "/favicon.ico"; base is the page's
// own address.
QList<QUrl> getWebsiteIconUrls(const QByteArray &page, const QUrl &base);

} // namespace Tz
