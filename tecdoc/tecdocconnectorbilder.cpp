// Supplier logos and article images of TecDocConnector.

#include "tecdoc/tecdocconnector.h"

#include "tecdoc/tecdocsettings.h"
#include "utils/tzfavicon.h"
#include "utils/tzweb.h"

#include <QPixmap>
#include <QPointer>

namespace {

// Seconds the single logo download may take.
const int LogoZeitlimit = 10;
// Seconds of the image batch's budget per missing image.
const int BildZeitlimit = 5;

} // namespace

TzImage TecDocConnector::getEinspeiserLogo(bool &ok, int einspeiserId, int groesse)
{
    // A logo kept from an earlier call reports success only when there is one:
    // a kept failure stays a failure.
    const auto vorhanden = m_einspeiserLogos.constFind(einspeiserId);
    if (vorhanden != m_einspeiserLogos.constEnd()) {
        ok = !vorhanden.value().isNull();
        return TzImage(vorhanden.value().copy());
    }
    if (m_settings) {
        const TzImage gespeichert = m_settings->getEinspeiserIcon(einspeiserId);
        if (!gespeichert.isNull()) {
            ok = true;
            return gespeichert;
        }
    }
    // Not kept: asked for again outside the run.
    if (isBilderlaufVerlassen()) {
        ok = false;
        return TzImage();
    }

    // Every step below may wait for the network while events run, and an
    // event handler may delete the connector meanwhile.
    QPointer<TecDocConnector> self(this);
    QImage logo;
    const QUrl webseite = getEinspeiserWebseite(ok, einspeiserId);
    if (!self)
        return TzImage();
    if (webseite.isValid()) {
        logo = Tz::getWebsiteIcon(webseite.toString(), groesse, 1);
        if (!self)
            return TzImage();
    }
    if (logo.isNull()) {
        const TzImage katalogLogo = getEinspeiserKatalogLogo(ok, einspeiserId);
        if (!self)
            return TzImage();
        if (!katalogLogo.isNull() && groesse > 0) {
            // The shorter side fills the square; the top-left part is kept.
            logo = katalogLogo.scaled(groesse, groesse, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                       .copy(0, 0, groesse, groesse);
        }
    }

    m_einspeiserLogos.insert(einspeiserId, logo);
    if (m_settings) {
        m_settings->setEinspeiserIcon(einspeiserId, TzImage(logo));
        m_settings->save();
    }
    return TzImage(logo);
}

TzImage TecDocConnector::getEinspeiserLogo(bool &ok, const QString &name, int groesse)
{
    QPointer<TecDocConnector> self(this);
    ensureEinspeiserLoaded();
    if (!self)
        return TzImage();
    return getEinspeiserLogo(ok, m_einspeiserIds.value(name.toUpper(), 0), groesse);
}

QIcon TecDocConnector::getEinspeiserIcon(bool &ok, int einspeiserId)
{
    QPointer<TecDocConnector> self(this);
    QIcon icon;
    for (int groesse : { 16, 24, 32 }) {
        const TzImage logo = getEinspeiserLogo(ok, einspeiserId, groesse);
        if (!self)
            break;
        icon.addPixmap(QPixmap::fromImage(logo), QIcon::Normal, QIcon::Off);
    }
    return icon;
}

TzImage TecDocConnector::getEinspeiserKatalogLogo(bool &ok, int einspeiserId)
{
    ok = false;
    // Kept only once the makers were read: no request is needed for it.
    const auto vorhanden = m_einspeiserKatalogLogos.constFind(einspeiserId);
    if (vorhanden != m_einspeiserKatalogLogos.constEnd()) {
        ok = !vorhanden.value().isNull();
        return TzImage(vorhanden.value().copy());
    }
    // Not kept: asked for again outside the run.
    if (isBilderlaufVerlassen())
        return TzImage();
    QPointer<TecDocConnector> self(this);
    ensureEinspeiserLoaded();
    if (!self)
        return TzImage();

    const QUrl adresse = m_einspeiserLogoUrls.value(einspeiserId);
    if (adresse.isEmpty())
        return TzImage();

    const Tz::UrlResponse antwort = Tz::sendUrlRequest(adresse, Tz::UrlRequest(LogoZeitlimit, 1, 1));
    if (!self)
        return TzImage();
    QImage logo;
    if (!antwort.data.isEmpty()) {
        ok = logo.loadFromData(antwort.data);
        if (ok && logo.width() > MaxKatalogLogoBreite)
            logo = logo.scaledToWidth(MaxKatalogLogoBreite, Qt::SmoothTransformation);
    }
    // A failed logo is kept as well: it is not asked for again while the
    // connector lives.
    m_einspeiserKatalogLogos.insert(einspeiserId, logo);
    return TzImage(logo);
}

bool TecDocConnector::isBilderlaufVerlassen() const
{
    return m_bilderlaufTiefe > 0 && m_bilderlaufErgebnis != TzWarten::Ergebnis::Fertig;
}

TecDocConnector::Bilderlauf::Bilderlauf(TecDocConnector *connector) : m_connector(connector)
{
    if (connector && connector->m_bilderlaufTiefe++ == 0)
        connector->m_bilderlaufErgebnis = TzWarten::Ergebnis::Fertig;
}

TecDocConnector::Bilderlauf::~Bilderlauf()
{
    if (m_connector && --m_connector->m_bilderlaufTiefe == 0)
        m_connector->m_bilderlaufErgebnis = TzWarten::Ergebnis::Fertig;
}

QList<QImage> TecDocConnector::getBilder(const QList<QUrl> &urls, TzWarten::Ergebnis *ergebnis)
{
    const auto nachVorne = [this](const QString &schluessel) {
        m_bilderNutzung.removeAll(schluessel);
        m_bilderNutzung.prepend(schluessel);
    };

    if (ergebnis)
        *ergebnis = TzWarten::Ergebnis::Fertig;
    QList<QImage> bilder;
    QList<int> fehlendePositionen;
    QList<QUrl> fehlende;
    bilder.reserve(urls.size());
    for (const QUrl &url : urls) {
        const QString schluessel = url.toString();
        const QImage bild = m_bilder.value(schluessel);
        if (bild.isNull()) {
            fehlendePositionen << bilder.size();
            fehlende << url;
        } else {
            nachVorne(schluessel);
        }
        bilder << bild;
    }

    if (!fehlende.isEmpty() && m_bilderlaufTiefe > 0 && m_bilderlaufErgebnis != TzWarten::Ergebnis::Fertig) {
        // The user did not wait for a picture of this run, or it did not
        // come in time: the rest are not asked for, and not loaded.
        if (ergebnis)
            *ergebnis = m_bilderlaufErgebnis;
        return bilder;
    }

    if (!fehlende.isEmpty()) {
        QPointer<TecDocConnector> self(this);
        TzWarten::Ergebnis wie = TzWarten::Ergebnis::Fertig;
        QString text;
        QList<QByteArray> daten;
        {
            const TzWarten::Benennung benennung(tr("TecDoc-Bildserver"));
            daten = Tz::sendUrlRequests(fehlende, 1, BildZeitlimit * fehlende.size(), &wie, &text);
        }
        if (ergebnis)
            *ergebnis = wie;
        if (!self)
            return bilder;
        if (wie != TzWarten::Ergebnis::Fertig) {
            m_bilderNichtGeladen = text;
            if (m_bilderlaufTiefe > 0)
                m_bilderlaufErgebnis = wie;
        }
        for (int i = 0; i < fehlende.size(); ++i) {
            const QByteArray body = daten.value(i);
            QImage bild;
            if (!body.isEmpty())
                bild.loadFromData(body);
            bilder[fehlendePositionen.at(i)] = bild;
            const QString schluessel = fehlende.at(i).toString();
            m_bilder.insert(schluessel, bild);
            nachVorne(schluessel);
        }
    }

    while (m_bilderNutzung.size() > MaxBilderImCache)
        m_bilder.remove(m_bilderNutzung.takeLast());
    return bilder;
}

QImage TecDocConnector::getBild(const QUrl &url, TzWarten::Ergebnis *ergebnis)
{
    return getBilder({ url }, ergebnis).value(0);
}
