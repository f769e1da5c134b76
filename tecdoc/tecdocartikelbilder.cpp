// The image and document views of TecDocArtikel.

#include "tecdoc/tecdocartikel.h"

#include "tecdoc/tecdocconnector.h"
#include "tecdoc/tecdocsettings.h"

#include <algorithm>

namespace {

bool isSicher(const QUrl &url)
{
    return url.scheme() == QLatin1String("https");
}

enum class Richtung { Hoehe, Breite };

QImage skaliert(const QImage &bild, int wert, Richtung richtung)
{
    // A size below 1 means unscaled, matching waehleGroesse, which takes the largest size for it;
    // null images pass through, so a list keeps its length and order.
    if (wert < 1 || bild.isNull())
        return bild;
    return richtung == Richtung::Hoehe ? bild.scaledToHeight(wert, Qt::SmoothTransformation)
                                       : bild.scaledToWidth(wert, Qt::SmoothTransformation);
}

QList<QImage> skaliert(QList<QImage> bilder, int wert, Richtung richtung)
{
    for (QImage &bild : bilder)
        bild = skaliert(bild, wert, richtung);
    return bilder;
}

} // namespace

// Picks the smallest size that is at least the wanted one, or the largest when none is wanted.
// From {400, 100, 200}, 150 gives 200, 0 gives 400 and 500 gives -1.
int TecDocArtikel::waehleGroesse(const QList<int> &groessen, int gewuenscht)
{
    if (groessen.isEmpty())
        return -1;
    // std::lower_bound needs ascending order, and the keys may come in any.
    QList<int> sortiert = groessen;
    std::sort(sortiert.begin(), sortiert.end());
    if (gewuenscht <= 0)
        return sortiert.last();
    const auto it = std::lower_bound(sortiert.cbegin(), sortiert.cend(), gewuenscht);
    return it == sortiert.cend() ? -1 : *it;
}

// Pictures without a large enough size, or dropped by nurSicher, leave no gap, so an index here
// need not match one in m_bilder.
QList<QUrl> TecDocArtikel::getBildUrls(int groesse, bool nurSicher) const
{
    QList<QUrl> urls;
    for (const Bild &bild : m_bilder) {
        const int gewaehlt = waehleGroesse(bild.urls.keys(), groesse);
        if (gewaehlt < 0)
            continue;
        const QUrl url = bild.urls.value(gewaehlt);
        if (!nurSicher || isSicher(url))
            urls << url;
    }
    return urls;
}

QList<QImage> TecDocArtikel::ladeBilder(const QList<QUrl> &urls, int anzahl, TzWarten::Ergebnis *ergebnis) const
{
    // Set before the early returns, so that having nothing to load counts as finished.
    if (ergebnis)
        *ergebnis = TzWarten::Ergebnis::Fertig;
    TecDocConnector *connector = getConnector();
    if (!connector || anzahl <= 0 || urls.isEmpty())
        return {};
    if (connector->getSettings() && connector->getSettings()->getBilder() == 0)
        return {};
    // mid() stops at the end of the list, so anzahl may exceed the number of URLs.
    const QList<QUrl> geladen = urls.mid(0, anzahl);
    // Named so that it lives until the return and spans the getBilder call.
    const TzWarten::Anliegen anliegen(geladen.size() == 1 ? tr("Das Bild zu %1 wird geladen").arg(m_artikelNummer)
                                                          : tr("Die Bilder zu %1 werden geladen").arg(m_artikelNummer));
    return connector->getBilder(geladen, ergebnis);
}

QList<QImage> TecDocArtikel::getBilderHoehe(int hoehe, int anzahl, TzWarten::Ergebnis *ergebnis) const
{
    // The height both selects the URL and sets the final scale: 150 may load the 200 entry and
    // shrink it.
    return skaliert(ladeBilder(getBildUrls(hoehe, false), anzahl, ergebnis), hoehe, Richtung::Hoehe);
}

QList<QImage> TecDocArtikel::getBilderBreite(int breite, int anzahl, TzWarten::Ergebnis *ergebnis) const
{
    return skaliert(ladeBilder(getBildUrls(breite, false), anzahl, ergebnis), breite, Richtung::Breite);
}

QList<QMap<int, QUrl>> TecDocArtikel::getBilder360Urls(int groesse) const
{
    QList<QMap<int, QUrl>> saetze;
    for (const Bild360 &satz : m_bilder360) {
        const int gewaehlt = waehleGroesse(satz.urls.keys(), groesse);
        if (gewaehlt >= 0)
            saetze << satz.urls.value(gewaehlt);
    }
    return saetze;
}

QList<QList<QImage>> TecDocArtikel::getBilder360(int breite, TzWarten::Ergebnis *ergebnis) const
{
    if (ergebnis)
        *ergebnis = TzWarten::Ergebnis::Fertig;
    QList<QList<QImage>> saetze;
    const QList<QMap<int, QUrl>> urls = getBilder360Urls(breite);
    // Declared outside both loops, so one run covers the frames of all sets.
    const TecDocConnector::Bilderlauf lauf(getConnector());
    const TzWarten::Anliegen anliegen(tr("Die Bilder zu %1 werden geladen").arg(m_artikelNummer));
    for (const QMap<int, QUrl> &frames : urls) {
        // QMap iterates by ascending key, which fixes the frame order.
        QList<QImage> bilder;
        // Frame by frame: the connector may go away while one is loading.
        for (const QUrl &url : frames) {
            TecDocConnector *connector = getConnector();
            // Sets already loaded are dropped too, so no partial list is returned.
            if (!connector)
                return {};
            TzWarten::Ergebnis wie = TzWarten::Ergebnis::Fertig;
            bilder << skaliert(connector->getBild(url, &wie), breite, Richtung::Breite);
            // Only a result other than Fertig is copied: a later good frame cannot hide an earlier
            // failure, and the last failure is the one reported.
            if (ergebnis && wie != TzWarten::Ergebnis::Fertig)
                *ergebnis = wie;
        }
        saetze << bilder;
    }
    return saetze;
}

QList<QPair<QUrl, QString>> TecDocArtikel::getDokumente(bool nurSicher) const
{
    QList<QPair<QUrl, QString>> dokumente;
    for (const Dokument &dokument : m_dokumente) {
        if (!nurSicher || isSicher(dokument.url))
            dokumente << qMakePair(dokument.url, dokument.beschreibung);
    }
    return dokumente;
}
