/*
 * Turns an article into a short list of integers and orders articles by comparing those lists. The
 * constructors and the static key function share one builder, so a stored record and a key list
 * asked for directly follow the same rules. Smaller keys come first, which is why values that
 * should lead are negated and missing ones get a very large number. A record keeps the keys from
 * its construction: if dealer data, supplier list or mode change later, a new record has to be
 * built before sorting again.
 */
#include "tecdoc/widgets/tecdocartikelsorteintrag.h"

#include "tecdoc/tecdocartikelinfo.h"
#include "tecdoc/widgets/widtecdocartikelinfo.h"

#include <algorithm>
#include <vector>

namespace {

using Sortierung = WidTecDocArtikelSortierung::Sortierung;

} // namespace

// A null entry is allowed: it leads to a null article, which gets no keys. The delegated
// constructor does all the work, and only the widget pointer is added afterwards.
TecDocArtikelSortEintrag::TecDocArtikelSortEintrag(WidTecDocArtikelInfo *eintrag, const Sortierung &sortierung,
                                                   const QList<int> &einspeiser, int modus)
    : TecDocArtikelSortEintrag(eintrag ? eintrag->getArtikel() : TecDocArtikelWrapper(), sortierung, einspeiser,
                               modus)
{
    m_eintrag = eintrag;
}

TecDocArtikelSortEintrag::TecDocArtikelSortEintrag(const TecDocArtikelWrapper &artikel, const Sortierung &sortierung,
                                                   const QList<int> &einspeiser, int modus)
    : m_artikel(artikel), m_sortierung(sortierung), m_einspeiser(einspeiser), m_modus(modus)
{
    m_anzahlSchluessel = baueSchluessel(artikel, sortierung, einspeiser, modus, m_schluessel);
}

QList<qint64> TecDocArtikelSortEintrag::getSchluessel() const
{
    QList<qint64> keys;
    // Only the first m_anzahlSchluessel slots carry keys; the rest of the array is filler and must
    // not be handed out.
    for (int i = 0; i < m_anzahlSchluessel; ++i)
        keys << m_schluessel[i];
    return keys;
}

bool TecDocArtikelSortEintrag::operator<(const TecDocArtikelSortEintrag &other) const
{
    // Both ranges end at the record's own key count. A record without keys is therefore less than
    // any record with keys, and two such records are equal.
    return std::lexicographical_compare(m_schluessel.cbegin(), m_schluessel.cbegin() + m_anzahlSchluessel,
                                        other.m_schluessel.cbegin(),
                                        other.m_schluessel.cbegin() + other.m_anzahlSchluessel);
}

QList<qint64> TecDocArtikelSortEintrag::schluessel(const TecDocArtikelWrapper &artikel, const Sortierung &sortierung,
                                                   const QList<int> &einspeiser, int modus)
{
    Schluessel keys{};
    const int anzahl = baueSchluessel(artikel, sortierung, einspeiser, modus, keys);
    return QList<qint64>(keys.cbegin(), keys.cbegin() + anzahl);
}

int TecDocArtikelSortEintrag::baueSchluessel(const TecDocArtikelWrapper &artikel, const Sortierung &sortierung,
                                             const QList<int> &einspeiser, int modus, Schluessel &keys)
{
    // No keys for a sort kind outside this range or a null article. If that holds for a whole
    // list, all its records are equal and the stable sort leaves the list as it was. The check
    // relies on Hersteller and BestandHersteller being the lowest and highest sortable kinds.
    if (sortierung.art < WidTecDocArtikelSortierung::Hersteller
        || sortierung.art > WidTecDocArtikelSortierung::BestandHersteller || artikel.isNull())
        return 0;

    TecDocArtikel &a = *artikel;
    const int index = einspeiser.indexOf(a.getEinspeiserId());
    // The position in the list is the rank: with suppliers 30, 5, 12 an article of supplier 5 gets
    // 1, and one of supplier 99 gets Ende.
    const qint64 rang = index >= 0 ? index : Ende;

    // Only a record that names an article of the ordering server counts.
    const TecDocArtikel::ArtikelInfo *info = a.hasArtikelInfo(false) ? a.getArtikelInfo() : nullptr;
    // Ascending order puts -3 (in stock) before -1 (known, but no stock) before 0 (no dealer
    // record).
    qint64 lager = 0;
    qint64 status = 0;
    qint64 externStatus = 0;
    qint64 preis = Ende;
    if (info) {
        lager = info->getMenge().toCent() > 0 ? -3 : -1;
        // Negated, so that the higher status number sorts first.
        status = -info->getStatus();
        externStatus = -info->getStatus2();
        // The sale price counts only in mode 0 with that price type chosen; every other
        // combination compares by getPreis(0).
        const Preis p = modus == 0 && sortierung.preisTyp == WidTecDocArtikelSortierung::Verkaufspreis
                            ? info->getEinzelPreis()
                            : info->getPreis(0);
        // A price of zero or less keeps Ende, otherwise an article without a price would lead the
        // list as the cheapest.
        if (p.toCent() > 0)
            preis = p.toCent();
    }

    switch (sortierung.art) {
    case WidTecDocArtikelSortierung::Hersteller:
        keys = { rang, preis };
        return 2;
    case WidTecDocArtikelSortierung::Bestand:
        // Price decides only when everything before it is equal: { -3, -2, 0, 1250 } sorts before
        // { -1, -2, 0, 900 }, although the second article is cheaper. The returned count must
        // match the number of values listed here.
        keys = { lager, status, externStatus, preis };
        return 4;
    case WidTecDocArtikelSortierung::HerstellerBestand:
        keys = { rang, lager, status, externStatus, preis };
        return 5;
    default:
        // Unlike HerstellerBestand, the supplier rank only separates articles of equal
        // availability.
        keys = { lager, status, externStatus, rang, preis };
        return 5;
    }
}

QVector<int> TecDocArtikelSortEintrag::reihenfolge(const QVector<TecDocArtikelSortEintrag> &eintraege)
{
    // The keys are sorted in one contiguous block: comparing the records
    // themselves would drag their handles through the cache on every step.
    struct Platz
    {
        Schluessel werte;
        int anzahl;
        int index;
    };
    std::vector<Platz> plaetze;
    plaetze.reserve(size_t(eintraege.size()));
    for (int i = 0; i < eintraege.size(); ++i) {
        const TecDocArtikelSortEintrag &e = eintraege.at(i);
        plaetze.push_back({ e.m_schluessel, e.m_anzahlSchluessel, i });
    }
    std::stable_sort(plaetze.begin(), plaetze.end(), [](const Platz &a, const Platz &b) {
        return std::lexicographical_compare(a.werte.cbegin(), a.werte.cbegin() + a.anzahl, b.werte.cbegin(),
                                            b.werte.cbegin() + b.anzahl);
    });
    // Position k of the result holds the old index of the record that belongs at k: single keys
    // 30, 10, 20 give 1, 2, 0.
    QVector<int> indizes;
    indizes.reserve(eintraege.size());
    for (const Platz &p : plaetze)
        indizes.append(p.index);
    return indizes;
}

void TecDocArtikelSortEintrag::sortiere(QVector<TecDocArtikelSortEintrag> &eintraege)
{
    QVector<TecDocArtikelSortEintrag> sortiert;
    sortiert.reserve(eintraege.size());
    // The indexes refer to the unsorted vector, so the records are copied into a second one and
    // swapped in only at the end.
    for (int index : reihenfolge(eintraege))
        sortiert.append(eintraege.at(index));
    eintraege.swap(sortiert);
}
