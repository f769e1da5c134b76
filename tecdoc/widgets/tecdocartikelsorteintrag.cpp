#include "tecdoc/widgets/tecdocartikelsorteintrag.h"

#include "tecdoc/tecdocartikelinfo.h"
#include "tecdoc/widgets/widtecdocartikelinfo.h"

#include <algorithm>

namespace {

using Sortierung = WidTecDocArtikelSortierung::Sortierung;

} // namespace

TecDocArtikelSortEintrag::TecDocArtikelSortEintrag(WidTecDocArtikelInfo *eintrag, const Sortierung &sortierung,
                                                   const QList<int> &einspeiser, int modus)
    : TecDocArtikelSortEintrag(eintrag ? eintrag->getArtikel() : TecDocArtikelWrapper(), sortierung, einspeiser,
                               modus)
{
    m_eintrag = eintrag;
}

TecDocArtikelSortEintrag::TecDocArtikelSortEintrag(const TecDocArtikelWrapper &artikel, const Sortierung &sortierung,
                                                   const QList<int> &einspeiser, int modus)
    : m_artikel(artikel), m_sortierung(sortierung), m_einspeiser(einspeiser), m_modus(modus),
      m_schluessel(schluessel(artikel, sortierung, einspeiser, modus))
{
}

bool TecDocArtikelSortEintrag::operator<(const TecDocArtikelSortEintrag &other) const
{
    return std::lexicographical_compare(m_schluessel.cbegin(), m_schluessel.cend(), other.m_schluessel.cbegin(),
                                        other.m_schluessel.cend());
}

QList<qint64> TecDocArtikelSortEintrag::schluessel(const TecDocArtikelWrapper &artikel, const Sortierung &sortierung,
                                                   const QList<int> &einspeiser, int modus)
{
    QList<qint64> keys;
    if (sortierung.art < WidTecDocArtikelSortierung::Hersteller
        || sortierung.art > WidTecDocArtikelSortierung::BestandHersteller || artikel.isNull())
        return keys;

    TecDocArtikel &a = *artikel;
    const int index = einspeiser.indexOf(a.getEinspeiserId());
    const qint64 rang = index >= 0 ? index : Ende;

    // Only a record that names an article of the ordering server counts.
    const TecDocArtikel::ArtikelInfo *info = a.hasArtikelInfo(false) ? a.getArtikelInfo() : nullptr;
    qint64 lager = 0;
    qint64 status = 0;
    qint64 externStatus = 0;
    qint64 preis = Ende;
    if (info) {
        lager = info->getMenge().toCent() > 0 ? -3 : -1;
        status = -info->getStatus();
        externStatus = -info->getStatus2();
        const Preis p = modus == 0 && sortierung.preisTyp == WidTecDocArtikelSortierung::Verkaufspreis
                            ? info->getEinzelPreis()
                            : info->getPreis(0);
        if (p.toCent() > 0)
            preis = p.toCent();
    }

    switch (sortierung.art) {
    case WidTecDocArtikelSortierung::Hersteller:
        keys << rang << preis;
        break;
    case WidTecDocArtikelSortierung::Bestand:
        keys << lager << status << externStatus << preis;
        break;
    case WidTecDocArtikelSortierung::HerstellerBestand:
        keys << rang << lager << status << externStatus << preis;
        break;
    case WidTecDocArtikelSortierung::BestandHersteller:
        keys << lager << status << externStatus << rang << preis;
        break;
    default:
        break;
    }
    return keys;
}

void TecDocArtikelSortEintrag::sortiere(QList<TecDocArtikelSortEintrag> &eintraege)
{
    std::stable_sort(eintraege.begin(), eintraege.end());
}
