#include "protocol/client/pelmoratourfahrtanfrage.h"

#include "protocol/model/xmlcodecs.h"
#include "utils/tzdates.h"

PelmoraTourFahrtAnfrage::~PelmoraTourFahrtAnfrage() = default;

void PelmoraTourFahrtAnfrage::setZeitraum(const QDate &von, const QDate &bis)
{
    m_datumVon = von;
    m_datumBis = bis;
}

void PelmoraTourFahrtAnfrage::setZgid(int zgid)
{
    if (m_zgid >= 0)
        m_zgid = zgid;
}

bool PelmoraTourFahrtAnfrage::fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version)
{
    Q_UNUSED(zeitDifferenz)
    Q_UNUSED(version)
    if (!isXmlElement(element, XmlElement::Tourfahrtanfrage))
        return false;
    m_datum = Tz::stringToDate(xmlAttribut(element, XmlAttribute::Datum));
    if (!m_datum.isValid()) {
        m_datumVon = Tz::stringToDate(xmlAttribut(element, XmlAttribute::Datumvon));
        m_datumBis = Tz::stringToDate(xmlAttribut(element, XmlAttribute::Datumbis));
    }
    m_zgid = xmlInt(element, XmlAttribute::Zgid);
    return true;
}

QDomElement PelmoraTourFahrtAnfrage::toXml(QDomDocument &document, ClientType client, const TzVersion &version) const
{
    Q_UNUSED(client)
    Q_UNUSED(version)
    QDomElement element = createXmlElement(document, XmlElement::Tourfahrtanfrage);
    if (m_datum.isValid()) {
        setXmlAttribut(element, XmlAttribute::Datum, Tz::dateToIsoString(m_datum));
    } else {
        setXmlAttribut(element, XmlAttribute::Datumvon, Tz::dateToIsoString(m_datumVon));
        setXmlAttribut(element, XmlAttribute::Datumbis, Tz::dateToIsoString(m_datumBis));
    }
    setXmlAttributWennPositiv(element, XmlAttribute::Zgid, m_zgid);
    return element;
}
