/*
 * Carries the request to move one document to another customer as the attributes of a single
 * belegkundenwechsel element. The setters fill the document and the target in pairs, and toXml
 * writes all four fields whatever their values. fromXml leaves the fields alone when the element
 * has another name and otherwise overwrites them all.
 */
#include "protocol/client/pelmorabelegkundenwechsel.h"

#include "protocol/model/pelmorabeleg.h"
#include "protocol/model/xmlcodecs.h"

PelmoraBelegKundenWechsel::~PelmoraBelegKundenWechsel() = default;

void PelmoraBelegKundenWechsel::setBeleg(int typ, int id)
{
    m_typ = typ;
    m_id = id;
}

void PelmoraBelegKundenWechsel::setZielkunde(int kundennummer, const QString &passwort)
{
    // Number and password are set in one call, as the password belongs to that customer.
    m_zielkundennummer = kundennummer;
    m_zielkundenpasswort = passwort;
}

bool PelmoraBelegKundenWechsel::fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version)
{
    Q_UNUSED(zeitDifferenz)
    Q_UNUSED(version)
    if (!isXmlElement(element, XmlElement::Belegkundenwechsel))
        return false;
    bool ok = false;
    m_id = xmlInt(element, XmlAttribute::Id);
    // This call alone decides the result; the id and the customer number are stored without a
    // check of their own.
    m_typ = PelmoraBeleg::typFromKey(xmlAttribut(element, XmlAttribute::Typ), &ok);
    m_zielkundennummer = xmlInt(element, XmlAttribute::Zielkundennummer);
    m_zielkundenpasswort = xmlAttribut(element, XmlAttribute::Zielkundenpasswort);
    return ok;
}

QDomElement PelmoraBelegKundenWechsel::toXml(QDomDocument &document, ClientType client,
                                             const TzVersion &version) const
{
    Q_UNUSED(client)
    Q_UNUSED(version)
    QDomElement element = createXmlElement(document, XmlElement::Belegkundenwechsel);
    setXmlAttribut(element, XmlAttribute::Id, m_id);
    setXmlAttribut(element, XmlAttribute::Typ, PelmoraBeleg::typToKey(m_typ));
    setXmlAttribut(element, XmlAttribute::Zielkundennummer, m_zielkundennummer);
    setXmlAttribut(element, XmlAttribute::Zielkundenpasswort, m_zielkundenpasswort);
    return element;
}
