// The loads of TecDocArtikel that ask the service on the first question:
// linked vehicles, the part-list graphic with its part articles, the articles
// of the part list and the successor articles.
//
// Every request may process events while it waits; an event handler may then
// delete the connector. So the connector is fetched anew through
// getConnector() before every request, and nothing of it is used after a
// failed one.

#include "tecdoc/tecdocartikel.h"

#include "tecdoc/tecdocconnector.h"
#include "tecdoc/tecdocsettings.h"

#include <algorithm>

namespace {

// One rectangle of the graphic under the point: area first, then id, so that
// sorting puts the smallest area (and among equal ones the smallest id) first.
using Treffer = QPair<qint64, int>;

} // namespace

// ---------------------------------------------------------------------------
// Linked vehicles

namespace {

// Why the vehicles of an article came without an answer.
QString ohneAntwortText(const TecDocConnector *connector, bool verlassen)
{
    return TecDocConnector::getOhneAntwortText(
        connector, verlassen, TecDocArtikel::tr("Die passenden Fahrzeuge wurden nicht geladen. %1"),
        TecDocArtikel::tr("Die passenden Fahrzeuge konnten nicht geladen werden. %1"));
}

} // namespace

void TecDocArtikel::ladeFahrzeugIds(const bool *stop)
{
    if (m_fahrzeugIdsGeladen)
        return;
    const QPointer<TecDocConnector> connector = getConnector();
    if (!connector)
        return;

    QList<int> typen;
    for (const TecDocFahrzeug::VehicleType typ : TecDocFahrzeug::getVehicleTypes())
        typen << int(typ);
    bool ok = false;
    const TzWarten::Anliegen anliegen(tr("Passende Fahrzeuge zu %1 werden gesucht").arg(m_artikelNummer));
    const TecDocConnector::Suchlauf suchlauf(connector);
    m_fahrzeugIds = connector->getArtikelVerknuepfungen(ok, m_legacyArtikelId, typen, stop);
    // Only an answer says which vehicles the article fits. A stopped request
    // read only part of it, and a part must not pass for all; a failed one,
    // or one whose wait the user left, said nothing: each is asked again.
    const bool verlassen = suchlauf.isVerlassen();
    m_fahrzeugIdsGeladen = ok && !(stop && *stop) && !verlassen;
    if (!m_fahrzeugIdsGeladen) {
        m_fahrzeugIds.clear();
        if (!(stop && *stop))
            m_fahrzeugeNichtGeladen = ohneAntwortText(connector, verlassen);
    } else {
        m_fahrzeugeNichtGeladen.clear();
    }
}

bool TecDocArtikel::hasFahrzeuge(const bool *stop)
{
    ladeFahrzeugIds(stop);
    return !m_fahrzeugIds.isEmpty();
}

void TecDocArtikel::ladeFahrzeuge(const bool *stop)
{
    if (m_fahrzeugeGeladen || !getConnector())
        return;

    m_abbrechen = false;
    const TzWarten::Anliegen anliegen(tr("Passende Fahrzeuge zu %1 werden gesucht").arg(m_artikelNummer));
    ladeFahrzeugIds(stop);
    m_fahrzeuge.clear();
    // The caller gave up while the ids were read, or the user stopped
    // waiting for them: they are incomplete.
    if ((stop && *stop) || !m_fahrzeugIdsGeladen)
        return;
    const QPointer<TecDocConnector> connector = getConnector();
    if (!connector)
        return;

    bool ok = true;
    bool verlassen = false;
    QList<TecDocFahrzeug> fahrzeuge;
    {
        const TecDocConnector::Suchlauf suchlauf(connector);
        fahrzeuge = connector->getFahrzeuge(ok, m_fahrzeugIds, &m_abbrechen);
        verlassen = suchlauf.isVerlassen();
    }
    if (ok && !m_abbrechen && !verlassen) {
        m_fahrzeuge = fahrzeuge;
        m_fahrzeugeGeladen = true;
        m_fahrzeugeNichtGeladen.clear();
    } else if (!m_abbrechen) {
        m_fahrzeugeNichtGeladen = ohneAntwortText(connector, verlassen);
    }
    // The dialog closed meanwhile: the next question loads again.
    if (m_abbrechen) {
        m_fahrzeugeGeladen = false;
        m_abbrechen = false;
    }
}

QList<TecDocFahrzeug> TecDocArtikel::getFahrzeuge(const bool *stop)
{
    ladeFahrzeuge(stop);
    return m_fahrzeuge;
}

// ---------------------------------------------------------------------------
// Part-list graphic

bool TecDocArtikel::ladeStuecklistenGrafik()
{
    if (m_stuecklistenGrafik.isNull() && isStuecklistenStatus()) {
        if (TecDocConnector *connector = getConnector()) {
            const int fahrzeugTyp = connector->getSettings() ? connector->getSettings()->getFahrzeugTyp() : 0;
            bool ok = false;
            const TecDocPartListCSGWrapper grafik = connector->getPartListCSG(ok, m_legacyArtikelId, fahrzeugTyp);
            if (ok)
                m_stuecklistenGrafik = grafik;
        }
    }
    // Also after a failure: the graphic is asked for once per record.
    if (m_stuecklistenGrafik.isNull())
        m_stuecklistenGrafik = TecDocPartListCSGWrapper(new TecDocPartListCSG());
    return m_stuecklistenGrafik->hasTeile();
}

QMap<int, QRect> TecDocArtikel::getGrafikBereiche()
{
    if (!ladeStuecklistenGrafik())
        return QMap<int, QRect>();
    return m_stuecklistenGrafik->getBereiche();
}

QStringList TecDocArtikel::getGrafikArtikelDaten(int id)
{
    if (!ladeStuecklistenGrafik())
        return QStringList();
    return m_stuecklistenGrafik->getArtikelDaten(id);
}

bool TecDocArtikel::hasStuecklistenGrafik()
{
    return isStuecklistenStatus() && !m_bilder.isEmpty() && hasGrafikBereiche();
}

int TecDocArtikel::getGrafikArtikelId(const QPoint &punkt, double skalierung)
{
    const QMap<int, QRect> bereiche = getGrafikBereiche();
    // A view without size has nothing under any point.
    if (!(skalierung > 0.0))
        return 0;
    const QPoint p = skalierung != 1.0 ? punkt / skalierung : punkt;

    QList<Treffer> treffer;
    for (auto it = bereiche.constBegin(); it != bereiche.constEnd(); ++it) {
        if (it.value().contains(p))
            treffer << Treffer(qint64(it.value().width()) * it.value().height(), it.key());
    }
    if (treffer.isEmpty())
        return 0;
    std::sort(treffer.begin(), treffer.end());
    return treffer.first().second;
}

TecDocArtikelWrapper TecDocArtikel::getGrafikArtikel(int id)
{
    if (!ladeStuecklistenGrafik() || id < 1)
        return TecDocArtikelWrapper();

    if (!m_grafikArtikel.contains(id)) {
        if (TecDocConnector *connector = getConnector()) {
            bool ok = false;
            const TecDocArtikelWrapper artikel = connector->getArtikelByID(ok, id, 0);
            // An id the service does not know is not asked again; a failed
            // lookup is.
            if (ok)
                m_grafikArtikel.insert(id, artikel);
        }
    }
    const auto it = m_grafikArtikel.constFind(id);
    if (it == m_grafikArtikel.constEnd() || it.value().isNull())
        return TecDocArtikelWrapper();
    return it.value();
}

TecDocArtikelWrapper TecDocArtikel::getGrafikArtikel(const QPoint &punkt, double skalierung, bool *beantwortet)
{
    if (beantwortet)
        *beantwortet = true;
    const int id = getGrafikArtikelId(punkt, skalierung);
    if (id <= 0 || !m_stuecklistenGrafik->hasTeile())
        return TecDocArtikelWrapper();
    const TecDocArtikelWrapper artikel = getGrafikArtikel(id);
    // Only an answer is kept, also one without the article.
    if (beantwortet)
        *beantwortet = m_grafikArtikel.contains(id);
    return artikel;
}

// ---------------------------------------------------------------------------
// Part-list articles

bool TecDocArtikel::ladeStuecklistenArtikel()
{
    if (!m_stuecklistenArtikel.isEmpty())
        return true;
    if (m_stuecklistenNummern.isEmpty())
        return false;

    // Kept only when every number was searched: a list with gaps would count
    // as complete on the next question.
    QList<TecDocArtikelWrapper> gefunden;
    for (const QString &nummer : qAsConst(m_stuecklistenNummern)) {
        TecDocConnector *connector = getConnector();
        if (!connector)
            return false;
        bool ok = false;
        gefunden << connector->searchArtikel(ok, TecDocConnector::SucheArtikelnummer, true, nummer,
                                             { m_einspeiserId }, TecDocFahrzeug::FahrzeugID(), 0);
        if (!ok)
            return false;
    }
    m_stuecklistenArtikel = gefunden;
    return true;
}

QList<TecDocArtikelWrapper> TecDocArtikel::getStuecklistenArtikel(bool *ganz)
{
    // The parts of the graphic and of the part-list numbers are one search:
    // a wait for one of them that the user left ends it, no further part is
    // asked for, and no part list with gaps is shown. A part whose lookup
    // failed ends it the same way.
    if (ganz)
        *ganz = false;
    const TecDocConnector::Suchlauf suchlauf(getConnector());
    QList<TecDocArtikelWrapper> liste;
    if (ladeStuecklistenGrafik()) {
        const QList<int> teile = m_stuecklistenGrafik->getTeile();
        for (const int id : teile) {
            const TecDocArtikelWrapper artikel = getGrafikArtikel(id);
            // Only an answer is kept, also one without the article.
            if (suchlauf.isVerlassen() || (id > 0 && !m_grafikArtikel.contains(id)))
                return QList<TecDocArtikelWrapper>();
            if (artikel.isNotNull())
                liste << artikel;
        }
    }

    const bool geladen = ladeStuecklistenArtikel();
    if (suchlauf.isVerlassen() || (!geladen && !m_stuecklistenNummern.isEmpty()))
        return QList<TecDocArtikelWrapper>();
    if (ganz)
        *ganz = true;
    if (geladen) {
        for (const TecDocArtikelWrapper &artikel : qAsConst(m_stuecklistenArtikel)) {
            if (artikel.isNull())
                continue;
            const bool vorhanden = std::any_of(liste.cbegin(), liste.cend(), [&artikel](const TecDocArtikelWrapper &a) {
                return a.isSameArtikel(artikel);
            });
            if (!vorhanden)
                liste << artikel;
        }
    }
    return liste;
}

bool TecDocArtikel::hasStueckliste()
{
    return ladeStuecklistenGrafik() || !m_stuecklistenNummern.isEmpty();
}

// ---------------------------------------------------------------------------
// Successors

TecDocArtikelWrapper TecDocArtikel::getNachfolger(int index)
{
    const ArtikelVerweis verweis = m_ersetztDurchArtikel.value(index, ArtikelVerweis(0, QString()));
    TecDocConnector *connector = getConnector();
    if (!connector)
        return TecDocArtikelWrapper();

    bool ok = false;
    const QList<TecDocArtikelWrapper> gefunden =
        connector->searchArtikel(ok, TecDocConnector::SucheArtikelnummer, true, verweis.second, { verweis.first },
                                 TecDocFahrzeug::FahrzeugID(), 0);
    if (!ok || gefunden.isEmpty())
        return TecDocArtikelWrapper();
    return gefunden.first();
}
