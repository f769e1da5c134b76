// The tour departures a basket offers for a date: from the server, a month at
// a time, when it knows concrete departures, else built from the weekly
// timetables of the configured tours. Each basket looks a date up once.

#include "client/basket/kordowarenkorb.h"

#include "protocol/client/pelmoraclientrequest.h"
#include "protocol/model/clienttype.h"
#include "protocol/model/webtour.h"
#include "utils/datum.h"
#include "utils/tzdates.h"
#include "utils/tzversion.h"
#include "utils/zeit.h"

namespace {

// From this protocol version on the server answers tour departure queries.
const TzVersion TourFahrtenVersion(52, 0, 0, 0);

// The date at the time of a timetable entry; a time that is not set (the
// timetable writes midnight for it) gives no date-time.
Datum amTag(const QDate &datum, const Zeit &zeit)
{
    if (zeit.isMitternacht())
        return Datum();
    return Datum(datum, zeit.toQTime());
}

// A departure of a timetable without an order deadline can be ordered for
// until it leaves; the cached day was built at an earlier time.
PelmoraTourFahrtListe ohneAbgefahrene(const PelmoraTourFahrtListe &liste)
{
    const Datum jetzt = Datum::getJetzt();
    PelmoraTourFahrtListe offen;
    for (const PelmoraTourFahrt &fahrt : liste.getTourFahrten()) {
        const Datum geplant = fahrt.getGeplant();
        if (!fahrt.getBestellannahmeschluss().isValid() && geplant.isValid() && geplant < jetzt)
            continue;
        offen.append(fahrt);
    }
    return offen;
}

} // namespace

PelmoraTourFahrtListe KordoWarenkorb::getTourFahrten(const QDate &datum, int zgid, QObject *melder)
{
    if (!datum.isValid())
        return PelmoraTourFahrtListe();
    const TourSchluessel schluessel(datum, zgid);
    if (!m_tourCache.contains(schluessel)) {
        if (!(KordoSettings::instance()->getServerVersion() < TourFahrtenVersion))
            ladeTourMonat(datum, zgid, melder);
        else
            baueTourTag(datum, zgid);
    }
    PelmoraTourFahrtListe offen = m_tourCache.value(schluessel);
    offen.removeAbgelaufene();
    if (KordoSettings::instance()->getServerVersion() < TourFahrtenVersion)
        return ohneAbgefahrene(offen);
    return offen;
}

void KordoWarenkorb::ladeTourMonat(const QDate &datum, int zgid, QObject *melder)
{
    const QDate erster(datum.year(), datum.month(), 1);
    const QDate letzter(datum.year(), datum.month(), datum.daysInMonth());
    // A failed request leaves the month as looked up without departures, so
    // paging through its days does not ask the server again and again.
    for (QDate tag = erster; tag <= letzter; tag = tag.addDays(1))
        m_tourCache.insert(TourSchluessel(tag, zgid), PelmoraTourFahrtListe());

    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo);
    verbindeMelder(request, melder);
    const PelmoraTourFahrtListe antwort = request.getTourFahrtListe(erster, letzter, zgid);
    if (request.hasFehler() || request.hasServerMeldung())
        return;
    for (const PelmoraTourFahrt &fahrt : antwort.getTourFahrten()) {
        // A departure planned outside the month would leave its day looking
        // complete with only this departure; its own month brings it.
        const QDate tag = fahrt.getGeplantDatum();
        if (tag < erster || tag > letzter)
            continue;
        m_tourCache[TourSchluessel(tag, zgid)].append(fahrt);
    }
}

void KordoWarenkorb::baueTourTag(const QDate &datum, int zgid)
{
    const Zeit ab = datum == Tz::getHeute() ? Zeit::getJetzt() : Zeit();
    PelmoraTourFahrtListe liste;
    for (const WebTour &tour : KordoSettings::instance()->getTouren(zgid, false)) {
        for (const WebTour::Abfahrt &abfahrt : tour.getAbfahrten(datum.dayOfWeek(), ab)) {
            PelmoraTourFahrt fahrt;
            fahrt.setId(tour.getId());
            fahrt.setName(tour.getName().trimmed());
            fahrt.setGeplant(Datum(datum, abfahrt.abfahrt.toQTime()));
            fahrt.setAnkunft(Datum(datum, abfahrt.ankunft.toQTime()));
            // Midnight means "no deadline" in a timetable; as the date at
            // midnight it would close the departure for the whole day.
            fahrt.setBestellannahmeschluss(amTag(datum, abfahrt.bestellannahmeschluss));
            liste.append(fahrt);
        }
    }
    m_tourCache.insert(TourSchluessel(datum, zgid), liste);
}
