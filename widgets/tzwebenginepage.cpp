#include "widgets/tzwebenginepage.h"

#ifdef QT_WEBENGINEWIDGETS_LIB

TzWebEnginePage::TzWebEnginePage(QObject *parent) : QWebEnginePage(parent)
{
}

bool TzWebEnginePage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (!isMainFrame)
        return true;
    if (m_fensterSeite) {
        meldeLink(url);
        emit fensterErledigt();
        return false;
    }
    switch (type) {
    case NavigationTypeTyped:
    case NavigationTypeFormSubmitted:
    case NavigationTypeBackForward:
    case NavigationTypeReload:
    // A redirect answers a load the page has already accepted; reporting it
    // as a click would leave the page on the address that redirects.
    case NavigationTypeRedirect:
        return true;
    default:
        meldeLink(url);
        return false;
    }
}

void TzWebEnginePage::meldeLink(const QUrl &url)
{
    // Links to other schemes (javascript:, file:, data:, custom handlers)
    // would reach the desktop or the local disk from a web page. The article
    // links of the dealer's texts go to the window, which only looks the
    // article up.
    const QString schema = url.scheme().toLower();
    if (schema == QLatin1String("http") || schema == QLatin1String("https") || schema == QLatin1String("artikelnummer")
        || schema == QLatin1String("artikelid"))
        emit linkClicked(url);
}

#endif
