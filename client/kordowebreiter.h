#pragma once

#include "client/kordoinstanzsperre.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

class PelmoraConfigKordo;
class QIcon;
class QTabWidget;
class QToolButton;
class QWebEngineDownloadItem;
class QWebEngineHttpRequest;
class QWebEngineView;

// The dealer's web pages in the main window's upper tab widget: advertising
// texts and web-shop links of the server configuration. The pages follow no
// clicked link by themselves; this decides: an article link goes to the
// current basket (artikelGewaehlt), a shop link reloads the shop logged in,
// a link on the page's own site stays in its tab, anything else opens in
// the system's browser. Downloads are saved in the temporary folder.
class KordoWebReiter : public QObject
{
    Q_OBJECT

public:
    // The pages go into tabs; festeSeite is a page of the window there that
    // is never deleted; zurueck is the back button beside the tabs.
    KordoWebReiter(QTabWidget *tabs, QWidget *festeSeite, QToolButton *zurueck, QObject *parent = nullptr);

    // The shop's start parameters for a link: those the link carries in
    // "pelmoraparams" and the current profile's login.
    static QMap<QString, QString> buildShopParameter(const QUrl &url);
    // The link without "pelmoraparams": the login never travels in an address,
    // where histories, logs and referrers would keep it.
    static QUrl buildShopUrl(const QUrl &url);
    // Loads a shop page with the login: a POST of "pelmoraparams" to buildShopUrl.
    static QWebEngineHttpRequest buildShopAnfrage(const QUrl &url);
    // Turns the [[target|label]] markup of an advertising text into links.
    static QString expandWerbeLinks(const QString &text);
    // Whether a link clicked in a web tab stays there (see the home URL).
    static bool isLinkImTab(const QUrl &link, const QUrl &heimUrl);
    // Hosts of the outside catalogue service that stay in their tab on any path.
    static QStringList getKatalogHosts();

    QWebEngineView *addWebTab(const QString &caption, const QIcon &icon);
    // One tab per advertising text and per valid web link of the
    // configuration; true when an advertising text became the current tab.
    bool baueWebTabs(const PelmoraConfigKordo &kordo);
    // Takes every tab away and deletes every page but the window's own.
    void entferneWebTabs();

    // The file of the last finished download of a web page.
    QString getLetzterDownload() const { return m_letzterDownload; }

public slots:
    void slotAnchorClicked(const QUrl &url);
    void slotPageLoadStarted();
    void slotPageLoadFinished(bool ok);
    void slotPageBack();
    void slotCheckBackButton();
    void slotDownloadRequested(QWebEngineDownloadItem *download);
    void slotDownloadFinished();

signals:
    // A link names an article for the current basket.
    void artikelGewaehlt(const KordoArtikelUebergabe &artikel);

private:
    QWebEngineView *findWebView(QObject *seite, int *linkIndex, QString *heimHost) const;

    QTabWidget *m_tabs;
    QWidget *m_festeSeite;
    QToolButton *m_zurueckButton;
    QMap<QUrl, QPointer<QWebEngineView>> m_webViews;
    QList<QPair<QPointer<QWebEngineView>, int>> m_shopViews;
    QUrl m_letzterLink;
    QString m_letzterDownload;
};
