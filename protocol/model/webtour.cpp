/*
 * Keeps the weekly timetable as lists of departures by weekday and answers questions about it.
 * fromXml distributes the flat departure elements over the lists, getAbfahrten filters one day's
 * list, and getAbfahrtAm and toXml build on it, passing Zeit() to get the whole day. Queries work
 * on copies and leave the timetable as it is.
 */
#include "protocol/model/webtour.h"

#include "protocol/model/xmlcodecs.h"
#include "utils/tzclock.h"

namespace {

// The arrival as the timetable shows it: on the nearest quarter of an hour.
// Rounded on a UTC date so that a clock change of the day cannot move it.
Zeit aufViertelstunde(const Zeit &zeit)
{
    Datum zeitpunkt(QDateTime(TzClock::heute(), zeit.toQTime(), Qt::UTC));
    zeitpunkt.runden(Datum::Viertelstunde);
    return zeitpunkt.getTime();
}

} // namespace

QList<int> WebTour::getWochentage() const
{
    return m_abfahrten.keys();
}

QList<WebTour::Abfahrt> WebTour::getAbfahrten(int wochentag, const Zeit &ab) const
{
    // value() gives a copy, empty for a weekday without departures, and does not add the weekday
    // to the map as operator[] would.
    QList<Abfahrt> abfahrten = m_abfahrten.value(wochentag);
    if (ab.isMitternacht())
        return abfahrten;
    for (int i = abfahrten.size() - 1; i >= 0; --i) {
        const Abfahrt &eintrag = abfahrten.at(i);
        // With ab at 10:00, a departure at 11:00 with a deadline of 09:00 is dropped, while one at
        // 11:00 without a deadline stays. A time equal to ab stays too.
        const Zeit &bezug = eintrag.bestellannahmeschluss.isMitternacht() ? eintrag.abfahrt
                                                                         : eintrag.bestellannahmeschluss;
        if (bezug.toQTime() < ab.toQTime())
            abfahrten.removeAt(i);
    }
    return abfahrten;
}

Datum WebTour::getAbfahrtAm(const Datum &zeitpunkt) const
{
    // Starts from a copy so that the date stays and only the time is replaced: for a tour from
    // 08:00 to 10:30, a Monday at 08:00 becomes the same Monday at 10:30.
    Datum ankunft(zeitpunkt);
    QTime zeit(0, 0, 0, 0);
    const QList<Abfahrt> abfahrten = getAbfahrten(zeitpunkt.getDate().dayOfWeek(), Zeit());
    for (const Abfahrt &eintrag : abfahrten) {
        // The first match in timetable order wins.
        if (eintrag.abfahrt == zeitpunkt.getTime()) {
            zeit = eintrag.ankunft.toQTime();
            break;
        }
    }
    ankunft.setTime(zeit);
    return ankunft;
}

bool WebTour::fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version)
{
    Q_UNUSED(zeitDifferenz)
    Q_UNUSED(version)
    m_id = 0;
    // After a wrong element the id is 0, while name and timetable keep their old contents.
    if (!isXmlElement(element, XmlElement::Tour))
        return false;

    m_id = xmlInt(element, XmlAttribute::Id);
    m_name = xmlAttribut(element, XmlAttribute::Name).trimmed();
    m_zgid = xmlInt(element, XmlAttribute::Zgid);

    const QDomNodeList fahrten = element.elementsByTagName(elementName(XmlElement::Tourfahrt));
    for (int i = 0; i < fahrten.size(); ++i) {
        const QDomElement fahrt = fahrten.at(i).toElement();
        Abfahrt eintrag;
        eintrag.abfahrt = Zeit::fromString(xmlAttribut(fahrt, XmlAttribute::Abfahrt));
        eintrag.ankunft = Zeit::fromString(xmlAttribut(fahrt, XmlAttribute::Ankunft));
        eintrag.bestellannahmeschluss = Zeit::fromString(xmlAttribut(fahrt, XmlAttribute::Bestellannahmeschluss));
        // A tour cannot arrive before it leaves; such an entry is a typing error.
        if (eintrag.ankunft.toQTime() < eintrag.abfahrt.toQTime())
            continue;
        // operator[] creates the weekday's list at its first entry; skipped entries therefore
        // leave no empty weekday behind for getWochentage.
        m_abfahrten[xmlInt(fahrt, XmlAttribute::Wochentag)].append(eintrag);
    }
    return true;
}

QDomElement WebTour::toXml(QDomDocument &document, ClientType client, const TzVersion &version) const
{
    Q_UNUSED(client)
    Q_UNUSED(version)
    QDomElement element = createXmlElement(document, XmlElement::Tour);
    setXmlAttribut(element, XmlAttribute::Id, m_id);
    setXmlAttribut(element, XmlAttribute::Name, m_name.trimmed());
    setXmlAttribut(element, XmlAttribute::Zgid, m_zgid);

    const QList<int> wochentage = getWochentage();
    for (int wochentag : wochentage) {
        const QList<Abfahrt> abfahrten = getAbfahrten(wochentag, Zeit());
        for (const Abfahrt &eintrag : abfahrten) {
            QDomElement fahrt = createXmlElement(document, XmlElement::Tourfahrt);
            // Each entry repeats its weekday, from which fromXml rebuilds the grouping.
            setXmlAttribut(fahrt, XmlAttribute::Wochentag, wochentag);
            setXmlAttribut(fahrt, XmlAttribute::Abfahrt, eintrag.abfahrt.toString());
            setXmlAttribut(fahrt, XmlAttribute::Ankunft, aufViertelstunde(eintrag.ankunft).toString());
            setXmlAttribut(fahrt, XmlAttribute::Bestellannahmeschluss, eintrag.bestellannahmeschluss.toString());
            element.appendChild(fahrt);
        }
    }
    return element;
}
