/*
 * Reduces a list of articles to the distinct manufacturers, descriptions and criterion values it
 * offers, and tests a single article against a chosen set of them. Values are gathered in sets, so
 * duplicates collapse, and leave as lists ordered by the shared text sort. The test works only on
 * the instance's public fields and does not check them against what was collected.
 */
#include "tecdoc/widgets/tecdocartikelfilter.h"

#include "tecdoc/tecdocartikelinfo.h"

#include <algorithm>

namespace {

QStringList sortiert(const QSet<QString> &menge)
{
    QStringList liste(menge.cbegin(), menge.cend());
    TecDocArtikelFilter::sortiere(liste);
    return liste;
}

} // namespace

void TecDocArtikelFilter::sortiere(QStringList &texte)
{
    std::sort(texte.begin(), texte.end(), [](const QString &a, const QString &b) {
        const int vergleich = a.compare(b, Qt::CaseInsensitive);
        // Without the second comparison "ABC" and "abc" would count as equal, and std::sort over
        // texts taken from an unordered set could swap them between runs. The plain comparison
        // puts "ABC" first.
        return vergleich != 0 ? vergleich < 0 : a < b;
    });
}

TecDocArtikelFilter::Werte TecDocArtikelFilter::sammle(const QList<TecDocArtikelWrapper> &artikel,
                                                       bool nurVorhandene, const QSet<QString> &vorhandene)
{
    QSet<QString> hersteller;
    QSet<QString> beschreibungen;
    QMap<QString, QSet<QString>> kriterien;
    for (const TecDocArtikelWrapper &a : artikel) {
        if (a.isNull())
            continue;
        hersteller.insert(a->getHerstellerName());
        beschreibungen.insert(a->getGenerischerArtikelName());
        for (const TecDocArtikel::Kriterium &k : a->getKriterienListe(false, false))
            kriterien[k.getName()].insert(k.getWerteText(true));
    }

    Werte werte;
    werte.hersteller = sortiert(hersteller);
    werte.beschreibungen = sortiert(beschreibungen);
    for (auto it = kriterien.cbegin(); it != kriterien.cend(); ++it) {
        const bool vorhanden = vorhandene.contains(it.key());
        // Example with nurVorhandene false: a criterion with the single value "120" is dropped
        // unless vorhandene names it, while one with "120" and "140" stays.
        if (nurVorhandene ? !vorhanden : (!vorhanden && it.value().size() == 1))
            continue;
        werte.kriterien.insert(it.key(), sortiert(it.value()));
    }
    return werte;
}

bool TecDocArtikelFilter::isErpSichtbar(const TecDocArtikelWrapper &artikel)
{
    // The article is dereferenced unchecked, so callers must rule out a null one first, as passt
    // does.
    return artikel->hasStuecklistenGrafik() || artikel->hasArtikelInfo(true);
}

bool TecDocArtikelFilter::passt(const TecDocArtikelWrapper &artikel) const
{
    if (artikel.isNull())
        return false;
    if (artikelModus == 2 && !isErpSichtbar(artikel))
        return false;
    if (mitHersteller && artikel->getHerstellerName() != hersteller)
        return false;
    if (mitBeschreibung && artikel->getGenerischerArtikelName() != beschreibung)
        return false;
    // An empty list passes every article that got this far.
    for (const auto &paar : kriterien) {
        if (!artikel->hasKriterium(paar.first, paar.second))
            return false;
    }
    return true;
}
