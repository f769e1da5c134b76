/*
 * Maps a vehicle to the attributes of one XML element and back. Both directions handle the same
 * thirteen attributes, so a field added to one needs its counterpart in the other. Neither the
 * peer's kind, its version nor the clock difference changes the result.
 */
#include "protocol/model/pelmorafahrzeug.h"

#include "protocol/model/xmlcodecs.h"

bool PelmoraFahrzeug::fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version)
{
    // The tag name is lowered before the comparison, so its case does not matter. A null or
    // differently named element is refused before m_fahrzeug is touched, so the vehicle held
    // before stays and no error text is set.
    Q_UNUSED(zeitDifferenz)
    Q_UNUSED(version)
    if (element.isNull() || element.tagName().toLower() != elementName(XmlElement::Fahrzeug))
        return false;
    // Starting from an empty vehicle keeps values of an earlier read from surviving in the new
    // one.
    m_fahrzeug = Fahrzeug();
    m_fahrzeug.setHersteller(xmlAttribut(element, XmlAttribute::Hersteller));
    m_fahrzeug.setModell(xmlAttribut(element, XmlAttribute::Modell));
    m_fahrzeug.setTyp(xmlAttribut(element, XmlAttribute::Typ));
    m_fahrzeug.setFahrzeugCode(xmlAttribut(element, XmlAttribute::Fahrzeugcode));
    m_fahrzeug.setFin(xmlAttribut(element, XmlAttribute::Fin));
    m_fahrzeug.setKennzeichen(xmlAttribut(element, XmlAttribute::Kennzeichen));
    m_fahrzeug.setMotorArt(xmlInt(element, XmlAttribute::Motorart));
    m_fahrzeug.setMotornummer(xmlAttribut(element, XmlAttribute::Motornummer));
    m_fahrzeug.setMotorcode(xmlAttribut(element, XmlAttribute::Motorcode));
    m_fahrzeug.setLeistung(xmlInt(element, XmlAttribute::Leistung));
    m_fahrzeug.setHubraum(xmlInt(element, XmlAttribute::Hubraum));
    m_fahrzeug.setGetriebeArt(xmlInt(element, XmlAttribute::Getriebeart));
    m_fahrzeug.setErstzulassung(dateFromXml(xmlAttribut(element, XmlAttribute::Erstzulassung)));
    return true;
}

QDomElement PelmoraFahrzeug::toXml(QDomDocument &document, ClientType client, const TzVersion &version) const
{
    Q_UNUSED(client)
    Q_UNUSED(version)
    QDomElement element = createXmlElement(document, XmlElement::Fahrzeug);
    setXmlAttribut(element, XmlAttribute::Hersteller, m_fahrzeug.getHersteller());
    setXmlAttribut(element, XmlAttribute::Modell, m_fahrzeug.getModell());
    setXmlAttribut(element, XmlAttribute::Typ, m_fahrzeug.getTyp());
    // The code goes out through formatNummer, not as stored, unlike the other text fields.
    setXmlAttribut(element, XmlAttribute::Fahrzeugcode, Fahrzeug::formatNummer(m_fahrzeug.getFahrzeugCode(), false));
    setXmlAttribut(element, XmlAttribute::Fin, m_fahrzeug.getFin());
    setXmlAttribut(element, XmlAttribute::Kennzeichen, m_fahrzeug.getKennzeichen());
    setXmlAttribut(element, XmlAttribute::Motorart, m_fahrzeug.getMotorArt());
    setXmlAttribut(element, XmlAttribute::Motornummer, m_fahrzeug.getMotornummer());
    setXmlAttribut(element, XmlAttribute::Motorcode, m_fahrzeug.getMotorcode());
    setXmlAttribut(element, XmlAttribute::Leistung, m_fahrzeug.getLeistung());
    setXmlAttribut(element, XmlAttribute::Hubraum, m_fahrzeug.getHubraum());
    setXmlAttribut(element, XmlAttribute::Getriebeart, m_fahrzeug.getGetriebeArt());
    // Without a first registration the attribute is left out, so no made-up date is sent.
    if (m_fahrzeug.hasErstzulassung())
        setXmlAttribut(element, XmlAttribute::Erstzulassung, dateToXml(m_fahrzeug.getErstzulassung()));
    return element;
}
