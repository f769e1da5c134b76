/*
 * Reads one departure of a tour from XML and writes it back, together with the documents it
 * carries. Reading fails only on a wrong element, before any field is touched. Writing depends on
 * the client and leaves out times that are not set, so the output need not hold everything that
 * was read.
 */
#include "protocol/model/pelmoratourfahrt.h"

#include "protocol/model/xmlcodecs.h"

namespace {

// Leaves the attribute out for an invalid time instead of writing an empty one.
void setZeitpunkt(QDomElement &element, XmlAttribute attribut, const Datum &zeitpunkt)
{
    if (zeitpunkt.isValid())
        setXmlAttribut(element, attribut, zeitpunkt.toIsoString());
}

} // namespace

PelmoraTourFahrt::~PelmoraTourFahrt() = default;

bool PelmoraTourFahrt::fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version)
{
    if (!isXmlElement(element, XmlElement::Tourfahrt))
        return false;
    m_id = xmlInt(element, XmlAttribute::Id);
    m_name = xmlAttribut(element, XmlAttribute::Name);
    m_bemerkung = xmlAttribut(element, XmlAttribute::Bemerkung);
    m_bestellannahmeschluss = Datum(xmlAttribut(element, XmlAttribute::Bestellannahmeschluss));
    m_geplant = Datum(xmlAttribut(element, XmlAttribute::Geplant));
    m_abfahrt = Datum(xmlAttribut(element, XmlAttribute::Abfahrt));
    m_ankunft = Datum(xmlAttribut(element, XmlAttribute::Ankunft));
    // The carried documents are a bonus: a departure stays usable for the
    // order dialog even when its document list does not read.
    m_belege.fromXml(element.firstChildElement(), zeitDifferenz, version);
    return true;
}

QDomElement PelmoraTourFahrt::toXml(QDomDocument &document, ClientType client, const TzVersion &version) const
{
    QDomElement element = createXmlElement(document, XmlElement::Tourfahrt);
    setXmlAttribut(element, XmlAttribute::Id, m_id);
    setXmlAttribut(element, XmlAttribute::Name, m_name);
    setZeitpunkt(element, XmlAttribute::Geplant, m_geplant);
    setZeitpunkt(element, XmlAttribute::Abfahrt, m_abfahrt);
    setZeitpunkt(element, XmlAttribute::Bestellannahmeschluss, m_bestellannahmeschluss);
    // Arrival and remark exclude each other in the output: these clients get the arrival and no
    // remark, all others the remark and no arrival.
    if (isKordoOderKesvanClient(client) || client == ClientDrittanbieter)
        setZeitpunkt(element, XmlAttribute::Ankunft, m_ankunft);
    else
        setXmlAttribut(element, XmlAttribute::Bemerkung, m_bemerkung);
    // The list has to remain the first child element, because fromXml takes whichever comes first
    // without looking for a name.
    if (m_belege.getAnzahl() > 0)
        element.appendChild(m_belege.toXml(document, client, version));
    return element;
}
