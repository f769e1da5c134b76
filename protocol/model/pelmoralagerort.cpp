/*
 * Reads and writes the attributes of one storage place. Reading is a single template, so an
 * element of a parsed document and one taken from a stream fill the place by the same rules;
 * writing depends on the kind of peer.
 */
#include "protocol/model/pelmoralagerort.h"

#include "protocol/model/xmlcodecs.h"
#include "protocol/model/xmlstromelement.h"

bool PelmoraLagerOrt::fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version)
{
    Q_UNUSED(zeitDifferenz)
    Q_UNUSED(version)
    return lese(element);
}

// The place is reset before the name is checked, so a refused element leaves it empty and not with
// its former values.
template <class Element>
bool PelmoraLagerOrt::lese(const Element &element)
{
    *this = PelmoraLagerOrt();
    if (!isXmlElement(element, XmlElement::Lagerort))
        return false;
    m_filialId = xmlInt(element, XmlAttribute::Filialid);
    m_filialName = xmlAttribut(element, XmlAttribute::Filialname);
    m_id = xmlInt(element, XmlAttribute::Id);
    m_name = xmlAttribut(element, XmlAttribute::Name);
    m_sektor = xmlAttribut(element, XmlAttribute::Sektor);
    m_bestand = Menge(xmlAttribut(element, XmlAttribute::Bestand));
    return true;
}

// The template's body is in this source file, so each element type used elsewhere needs an
// explicit instantiation here, or the program does not link.
template bool PelmoraLagerOrt::lese(const QDomElement &element);
template bool PelmoraLagerOrt::lese(const XmlStromElement &element);

QDomElement PelmoraLagerOrt::toXml(QDomDocument &document, ClientType client, const TzVersion &version) const
{
    // Callers must expect a null element here and test for it before using the result.
    Q_UNUSED(version)
    if (client != ClientFiliale && client != ClientKesvanApp)
        return QDomElement();
    QDomElement element = createXmlElement(document, XmlElement::Lagerort);
    setXmlAttribut(element, XmlAttribute::Filialid, m_filialId);
    setXmlAttribut(element, XmlAttribute::Filialname, m_filialName);
    setXmlAttribut(element, XmlAttribute::Bestand, preisToXml(m_bestand));
    setXmlAttribut(element, XmlAttribute::Name, m_name);
    setXmlAttribut(element, XmlAttribute::Id, m_id);
    setXmlAttribut(element, XmlAttribute::Sektor, m_sektor);
    return element;
}

void PelmoraLagerOrt::setFiliale(int filialId, const QString &filialName)
{
    m_filialId = filialId;
    m_filialName = filialName;
}

void PelmoraLagerOrt::setLagerOrt(int id, const QString &name, const QString &sektor)
{
    m_id = id;
    m_name = name;
    m_sektor = sektor;
}
