/*
 * Shows the advertising texts and web addresses of the configuration as tabs and turns article
 * links clicked in them into artikelGewaehlt. baueWebTabs appends the tabs and files their views
 * either as shop tabs with a configuration index or as plain ones under a URL. It clears nothing,
 * so entferneWebTabs has to run before a rebuild. A click is traced back to its view through these
 * two collections, which decides how the link is handled. Shop pages are requested by POST with
 * the profile's login; without QtWebEngine the page handling is empty.
 */
#include "client/kordowebreiter.h"

#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraconfig.h"
#include "utils/tzeingabemuster.h"
#include "utils/tzfavicon.h"
#include "utils/tzfiles.h"
#include "utils/tzhtml.h"
#include "utils/tzicons.h"
#include "utils/tzlog.h"
#include "utils/tznumbers.h"
#include "utils/tzparameter.h"
#include "utils/tzprocess.h"
#include "utils/tzprogram.h"
#include "utils/tztexts.h"
#include "widgets/tzbusystatus.h"

#include <QDesktopServices>
#include <QDir>
#include <QIcon>
#include <QPixmap>
#include <QTabWidget>
#include <QToolButton>
#include <QUrlQuery>

#ifdef QT_WEBENGINEWIDGETS_LIB
#include "widgets/tzwebenginepage.h"
#include "widgets/tzwebengineview.h"

#include <QWebEngineDownloadItem>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#endif

namespace {

// Names both the query item read from shop links and the form field sent by buildShopAnfrage.
const QString kShopParameter = QStringLiteral("pelmoraparams");

// The shop's start parameters travel Base64-encoded in one query item.
QMap<QString, QString> leseShopParameter(const QUrlQuery &query)
{
    // Fetched fully encoded and decoded by hand, so that Base64 characters survive: "%2B" and a
    // bare "+" both end up as "+", and "%3D" as "=".
    const QString wert =
        QString::fromLatin1(QByteArray::fromPercentEncoding(query.queryItemValue(kShopParameter, QUrl::FullyEncoded).toLatin1()));
    return Tz::unserializeMap(wert, true);
}

// The path up to and including its last slash: "/shop/start.html" gives "/shop/", and so does
// "/shop/" itself. A path without a slash gives an empty text.
QString verzeichnisPfad(const QUrl &url)
{
    const QString pfad = url.path(QUrl::FullyDecoded);
    return pfad.left(pfad.lastIndexOf(QLatin1Char('/')) + 1);
}

// "/a/Liste.pdf" gives "pdf". A last part without a dot comes back whole, "/a/Liste" as "Liste",
// and a path ending in a slash gives an empty text. Case is kept, so callers compare without
// regard to it.
QString endung(const QUrl &url)
{
    const QString pfad = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).path(QUrl::FullyDecoded);
    const QString teil = pfad.mid(pfad.lastIndexOf(QLatin1Char('/')) + 1);
    return teil.mid(teil.lastIndexOf(QLatin1Char('.')) + 1);
}

} // namespace

// Tabs, fixed page and button belong to the caller and are used unchecked later on, so they have
// to outlive this object.
KordoWebReiter::KordoWebReiter(QTabWidget *tabs, QWidget *festeSeite, QToolButton *zurueck, QObject *parent)
    : QObject(parent)
    , m_tabs(tabs)
    , m_festeSeite(festeSeite)
    , m_zurueckButton(zurueck)
{
    connect(m_zurueckButton, &QToolButton::clicked, this, &KordoWebReiter::slotPageBack);
}

void KordoWebReiter::entferneWebTabs()
{
    // Keeps listeners of the tab widget from seeing the current tab change with each removal.
    const QSignalBlocker sperre(m_tabs);
    // Runs backwards because removeTab moves the later tabs down by one.
    for (int i = m_tabs->count() - 1; i >= 0; --i) {
        QWidget *seite = m_tabs->widget(i);
        m_tabs->removeTab(i);
        // removeTab does not delete the page. The fixed page has left the tab widget too but lives
        // on, so the caller has to add it again; the others are deleted from the event loop, as
        // one of them may still be delivering a signal.
        if (seite != m_festeSeite)
            seite->deleteLater();
    }
    m_webViews.clear();
    m_shopViews.clear();
}

// Starts from the parameters the link carries. The profile's values are inserted last and so
// replace entries of the same name in the link.
QMap<QString, QString> KordoWebReiter::buildShopParameter(const QUrl &url)
{
    const QUrlQuery query(url);
    QMap<QString, QString> parameter;
    if (query.hasQueryItem(kShopParameter))
        parameter = leseShopParameter(query);
    KordoSettings *settings = KordoSettings::instance();
    const PelmoraClientSettings::Profil profil = settings->getAktuellesProfil();
    parameter.insert(QStringLiteral("pelmorapermalogin"), QString::number(profil.kundennummer));
    parameter.insert(QStringLiteral("pelmorapermapasswort"), profil.passwort);
    parameter.insert(QStringLiteral("pelmorapermashoweks"), Tz::boolToString(settings->isVerkaufspreiseAnzeigen()));
    return parameter;
}

// Takes only the shop's item out of the query; other items stay. Used wherever the address itself
// is passed on, as the parameters may hold login data.
QUrl KordoWebReiter::buildShopUrl(const QUrl &url)
{
    QUrlQuery query(url);
    query.removeAllQueryItems(kShopParameter);
    QUrl ergebnis(url);
    ergebnis.setQuery(query);
    return ergebnis;
}

#ifdef QT_WEBENGINEWIDGETS_LIB
// The parameters are read from the unstripped address, because buildShopUrl would already have
// removed those of the link. They travel in the body of the request instead.
QWebEngineHttpRequest KordoWebReiter::buildShopAnfrage(const QUrl &url)
{
    return QWebEngineHttpRequest::postRequest(
        buildShopUrl(url), { { kShopParameter, Tz::serializeMap(buildShopParameter(url), true) } });
}
#endif

// Replaces one placeholder per pass and searches the changed text again, since the positions have
// shifted. An opening without a closing "]]" ends the loop and stays in the text as it is.
QString KordoWebReiter::expandWerbeLinks(const QString &text)
{
    QString ergebnis = text;
    const QRegularExpression muster = Tz::getRegularExpression(Tz::MusterPlatzhalter);
    for (;;) {
        const QRegularExpressionMatch treffer = muster.match(ergebnis);
        if (!treffer.hasMatch())
            break;
        const int start = treffer.capturedStart();
        const int ende = ergebnis.indexOf(QStringLiteral("]]"), start + 2);
        if (ende < 0)
            break;
        // For "[[4711|Bremse]]" at position 5, ende is 18 and 11 characters are taken from
        // position 7: "4711|Bremse". The target becomes "artikelnummer:4711", the label "Bremse".
        // Without a bar the whole text serves as both.
        const QString innen = Tz::htmlToPlainText(ergebnis.mid(start + 2, ende - start - 2));
        const int strich = innen.indexOf(QLatin1Char('|'));
        const QString ziel = strich < 0 ? innen : innen.left(strich);
        const QString label = strich < 0 ? innen : innen.mid(strich + 1);
        QString href = ziel;
        if (!ziel.contains(QStringLiteral("://")) || ziel.startsWith(QStringLiteral("mailto:")))
            href = QStringLiteral("artikelnummer:") + ziel;
        // Both parts are escaped again, so that a quote or an angle bracket in them cannot break
        // the link's markup.
        const QString link = QStringLiteral("<a href=\"") + href.toHtmlEscaped() + QStringLiteral("\">")
                             + label.toHtmlEscaped() + QStringLiteral("</a>");
        // The length takes in the closing brackets: 18 + 2 - 5 = 15 characters in the example
        // above.
        ergebnis.replace(start, ende + 2 - start, link);
    }
    return ergebnis;
}

QStringList KordoWebReiter::getKatalogHosts()
{
    return { QStringLiteral("katalog.teiledienst.de"), QStringLiteral("shop.teiledienst.de"),
             QStringLiteral("web.teiledienst.de") };
}

// A link stays in its tab when it has the home address's host, lies in or below its directory and
// does not end like a file to download. With the home path "/shop/start.html",
// "/shop/teile/a.html" stays, while "/info/a.html" and "/shop/a.pdf" leave.
bool KordoWebReiter::isLinkImTab(const QUrl &link, const QUrl &heimUrl)
{
    if (heimUrl.isEmpty() || link.host() != heimUrl.host())
        return false;
    // The hosts are equal by now, so on a catalogue host this lifts the directory limit, not the
    // host limit.
    const bool katalog = getKatalogHosts().contains(link.host(), Qt::CaseInsensitive);
    if (!verzeichnisPfad(link).startsWith(verzeichnisPfad(heimUrl)) && !katalog)
        return false;
    static const QStringList dateiEndungen = { QStringLiteral("pdf"), QStringLiteral("png"), QStringLiteral("gif"),
                                               QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("zip") };
    return !dateiEndungen.contains(endung(link), Qt::CaseInsensitive);
}

#ifdef QT_WEBENGINEWIDGETS_LIB

// Runs once per tab, but the default profile is shared: the unique connection keeps a download
// from being handled once for each tab.
QWebEngineView *KordoWebReiter::addWebTab(const QString &caption, const QIcon &icon)
{
    // The web engine starts with the first web tab, not with the window:
    // a client without web pages never needs it.
    connect(QWebEngineProfile::defaultProfile(), &QWebEngineProfile::downloadRequested, this,
            &KordoWebReiter::slotDownloadRequested, Qt::UniqueConnection);
    auto *view = new TzWebEngineView(m_tabs);
    view->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    auto *seite = new TzWebEnginePage(view);
    view->setPage(seite);
    // Connected from the page, not the view, because slotAnchorClicked looks up its sender among
    // the views' pages.
    connect(seite, &TzWebEnginePage::linkClicked, this, &KordoWebReiter::slotAnchorClicked);
    connect(view, &QWebEngineView::loadStarted, this, &KordoWebReiter::slotPageLoadStarted);
    connect(view, &QWebEngineView::loadFinished, this, &KordoWebReiter::slotPageLoadFinished);
    m_tabs->addTab(view, icon, caption);
    return view;
}

// Sets linkIndex for a shop tab or heimHost for a plain one and leaves the other untouched, so the
// caller must preset both. Null when the page is in neither collection, as after entferneWebTabs.
QWebEngineView *KordoWebReiter::findWebView(QObject *seite, int *linkIndex, QString *heimHost) const
{
    for (const auto &eintrag : m_shopViews) {
        // The guarded pointer turns null when the view is deleted elsewhere; such entries are
        // passed over.
        if (eintrag.first && eintrag.first->page() == seite) {
            *linkIndex = eintrag.second;
            return eintrag.first;
        }
    }
    for (auto it = m_webViews.cbegin(); it != m_webViews.cend(); ++it) {
        if (it.value() && it.value()->page() == seite) {
            *heimHost = it.key().host().toLower();
            return it.value();
        }
    }
    return nullptr;
}

void KordoWebReiter::slotAnchorClicked(const QUrl &url)
{
    int linkIndex = -1;
    QString heimHost;
    QWebEngineView *view = findWebView(sender(), &linkIndex, &heimHost);
    if (!view)
        return;
    m_letzterLink = url;
    const PelmoraConfigKordo &kordo = KordoSettings::instance()->getConfig().getKordo();

    const QUrl ziel = url;
    const QUrlQuery query(url);
    const QString text = url.toString();
    // A shop link with parameters that do not select an article skips the branches below and goes
    // on to the navigation at the end.
    if (linkIndex >= 0 && query.hasQueryItem(kShopParameter)) {
        const QMap<QString, QString> parameter = leseShopParameter(query);
        if (parameter.value(QStringLiteral("wa")) == QLatin1String("aa")) {
            KordoArtikelUebergabe artikel;
            artikel.artikelId = parameter.value(QStringLiteral("a")).toInt();
            emit artikelGewaehlt(artikel);
            return;
        }
    } else if (text.startsWith(QStringLiteral("artikelnummer:"), Qt::CaseInsensitive)) {
        KordoArtikelUebergabe artikel;
        // "artikelnummer:" has 14 characters, so "artikelnummer:4711" leaves "4711".
        artikel.artikelnummer = text.mid(14);
        emit artikelGewaehlt(artikel);
        return;
    } else if (text.startsWith(QStringLiteral("artikelid:"), Qt::CaseInsensitive)
               || query.hasQueryItem(QStringLiteral("kesvanitemid"))) {
        KordoArtikelUebergabe artikel;
        if (text.startsWith(QStringLiteral("artikelid:"), Qt::CaseInsensitive)) {
            artikel.artikelId = text.mid(10).toInt();
        } else {
            // A missing or unreadable number becomes 0, so a link without a supplier passes
            // lieferantId 0.
            artikel.artikelId = query.queryItemValue(QStringLiteral("kesvanitemid")).toInt();
            artikel.lieferantId = query.queryItemValue(QStringLiteral("kesvansupplierid")).toInt();
        }
        emit artikelGewaehlt(artikel);
        return;
    }

    // A shop tab knows its address by index; a plain tab has to find it by the host it was filed
    // under.
    const QUrl heimUrl = linkIndex >= 0 ? kordo.getWerbeUrl(linkIndex) : kordo.findWerbeUrl(heimHost);
    if (!isLinkImTab(ziel, heimUrl)) {
        // Leaving the tab: whatever shop parameters the link carries stay behind.
        QDesktopServices::openUrl(buildShopUrl(ziel));
    } else if (linkIndex >= 0) {
        // Following a link in the shop needs a new POST, as a plain load would leave out the
        // profile's parameters.
        view->load(buildShopAnfrage(ziel));
    } else {
        view->load(ziel);
    }
}

void KordoWebReiter::slotPageLoadStarted()
{
    Tz::setBusyStatus(true);
}

// Also emitted for a failed load, so the busy status is taken back whatever the result.
void KordoWebReiter::slotPageLoadFinished(bool)
{
    Tz::setBusyStatus(false);
    slotCheckBackButton();
}

// Looks at the tab in front, not at the one that finished loading, since the button acts on the
// former. On a page that is no web view the button keeps its state.
void KordoWebReiter::slotCheckBackButton()
{
    auto *view = qobject_cast<QWebEngineView *>(m_tabs->currentWidget());
    if (view)
        m_zurueckButton->setEnabled(view->history()->canGoBack());
}

void KordoWebReiter::slotPageBack()
{
    // Checked again, because the button's state dates from the last slotCheckBackButton and the
    // tab may have changed since.
    auto *view = qobject_cast<QWebEngineView *>(m_tabs->currentWidget());
    if (view && view->history()->canGoBack())
        view->back();
}

// The name offered by the site is not used: a fresh UUID avoids clashes in the temporary folder,
// and the ending comes from the MIME type, "application/pdf" giving ".pdf". Folder and name have
// to be set before accept, without which the download is dropped.
void KordoWebReiter::slotDownloadRequested(QWebEngineDownloadItem *download)
{
    const QString mime = download->mimeType();
    const QString dateiEndung = QLatin1Char('.') + mime.mid(mime.lastIndexOf(QLatin1Char('/')) + 1);
    download->setDownloadDirectory(Tz::getTempDir().absolutePath());
    download->setDownloadFileName(Tz::getSichererDateiName(Tz::createUuid(false) + dateiEndung));
    connect(download, &QWebEngineDownloadItem::finished, this, &KordoWebReiter::slotDownloadFinished);
    download->accept();
}

void KordoWebReiter::slotDownloadFinished()
{
    auto *download = qobject_cast<QWebEngineDownloadItem *>(sender());
    // finished also comes for a cancelled or interrupted download, which leaves nothing to show.
    if (!download || download->state() != QWebEngineDownloadItem::DownloadCompleted)
        return;
    // Saved, never opened by itself: what a page sends may be a program. The
    // folder with the file is shown instead.
    m_letzterDownload = QDir(download->downloadDirectory()).absoluteFilePath(download->downloadFileName());
    QDesktopServices::openUrl(QUrl::fromLocalFile(download->downloadDirectory()));
}

// Returns whether a text tab was made and brought to the front. Tabs with addresses do not count,
// so with those alone the result is false and the choice of the current tab is left to the caller.
bool KordoWebReiter::baueWebTabs(const PelmoraConfigKordo &kordo)
{
    bool erster = true;
    for (const QString &name : kordo.getWerbeTextNamen(false)) {
        const PelmoraConfigKordo::WerbeText werbetext = kordo.getWerbeText(name);
        const QString caption = werbetext.titel.trimmed().isEmpty() ? tr("Werbetext") : werbetext.titel;
        QWebEngineView *view = addWebTab(caption, Tz::getIcon(Tz::IconText));
        view->setHtml(expandWerbeLinks(werbetext.text), QUrl());
        view->history()->clear();
        // A text has no address of its own, so its caption serves as the key.
        m_webViews.insert(QUrl(caption), view);
        if (erster) {
            m_tabs->setCurrentWidget(view);
            erster = false;
        }
    }
    for (int i = 0; i < kordo.getWerbeUrlAnzahl(); ++i) {
        // Skipped entries still use up their index, so i keeps matching the configuration when
        // slotAnchorClicked asks for it.
        if (!kordo.isWerbeUrlGueltig(i))
            continue;
        const QImage favicon = Tz::getWebsiteIcon(kordo.getWerbeUrlHost(i), 16, 0);
        QWebEngineView *view = addWebTab(kordo.getWerbeUrlTitel(i), QIcon(QPixmap::fromImage(favicon)));
        const QUrl url = kordo.getWerbeUrl(i);
        // Logged without the shop's parameters, which may be part of the configured address.
        if (Tz::isTzOffice())
            Tz::logInternInfo(QStringLiteral("Kordo-URL-") + QString::number(i + 1), buildShopUrl(url).toString());
        if (kordo.hasWerbeUrl(i)) {
            m_shopViews << qMakePair(QPointer<QWebEngineView>(view), i);
            view->load(buildShopAnfrage(url));
        } else {
            m_webViews.insert(url, view);
            view->load(url);
        }
    }
    return !erster;
}

#else

QWebEngineView *KordoWebReiter::addWebTab(const QString &, const QIcon &)
{
    return nullptr;
}

QWebEngineView *KordoWebReiter::findWebView(QObject *, int *, QString *) const
{
    return nullptr;
}

// The same answer as for a configuration without texts, so callers need no case of their own.
bool KordoWebReiter::baueWebTabs(const PelmoraConfigKordo &)
{
    return false;
}

// The bodies have to exist even here: the constructor connects slotPageBack in either build.
void KordoWebReiter::slotAnchorClicked(const QUrl &) {}
void KordoWebReiter::slotPageLoadStarted() {}
void KordoWebReiter::slotPageLoadFinished(bool) {}
void KordoWebReiter::slotCheckBackButton() {}
void KordoWebReiter::slotPageBack() {}
void KordoWebReiter::slotDownloadRequested(QWebEngineDownloadItem *) {}
void KordoWebReiter::slotDownloadFinished() {}

#endif
