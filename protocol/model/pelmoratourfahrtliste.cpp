/*
 * Reads and writes the list by handing each departure element to PelmoraTourFahrt, and thins it
 * out by order deadline on request.
 */
#include "protocol/model/pelmoratourfahrtliste.h"

#include "protocol/model/xmlcodecs.h"

PelmoraTourFahrtListe::~PelmoraTourFahrtListe() = default;

bool PelmoraTourFahrtListe::fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version)
{
    // Cleared before the element check, so a wrong element leaves the list empty and not with old
    // departures.
    m_tourFahrten.clear();
    if (!isXmlElement(element, XmlElement::Tourfahrtliste))
        return false;
    const QDomNodeList fahrten = element.elementsByTagName(elementName(XmlElement::Tourfahrt));
    for (int i = 0; i < fahrten.size(); ++i) {
        PelmoraTourFahrt fahrt;
        fahrt.fromXml(fahrten.at(i).toElement(), zeitDifferenz, version);
        m_tourFahrten.append(fahrt);
    }
    return true;
}

QDomElement PelmoraTourFahrtListe::toXml(QDomDocument &document, ClientType client, const TzVersion &version) const
{
    QDomElement element = createXmlElement(document, XmlElement::Tourfahrtliste);
    for (const PelmoraTourFahrt &fahrt : m_tourFahrten)
        element.appendChild(fahrt.toXml(document, client, version));
    return element;
}

void PelmoraTourFahrtListe::removeAbgelaufene()
{
    const Datum jetzt = Datum::getJetzt();
    // Runs backwards because removeAt shifts the later entries down, which have been checked by
    // then.
    for (int i = m_tourFahrten.size() - 1; i >= 0; --i) {
        const Datum schluss = m_tourFahrten.at(i).getBestellannahmeschluss();
        // A deadline equal to now still counts as open.
        if (schluss.isValid() && schluss < jetzt)
            m_tourFahrten.removeAt(i);
    }
}
