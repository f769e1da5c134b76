#include "protocol/client/pelmorareklamationsliste.h"

#include "protocol/model/xmlcodecs.h"

PelmoraReklamationsListe::~PelmoraReklamationsListe() = default;

bool PelmoraReklamationsListe::fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version)
{
    m_reklamationen.clear();
    if (!isXmlElement(element, XmlElement::Reklamationsliste))
        return false;
    const QDomNodeList elemente = element.elementsByTagName(elementName(XmlElement::Reklamation));
    for (int i = 0; i < elemente.size(); ++i) {
        PelmoraReklamation reklamation;
        reklamation.fromXml(elemente.at(i).toElement(), zeitDifferenz, version);
        m_reklamationen.append(reklamation);
    }
    return true;
}

QDomElement PelmoraReklamationsListe::toXml(QDomDocument &document, ClientType client, const TzVersion &version) const
{
    QDomElement element = createXmlElement(document, XmlElement::Reklamationsliste);
    for (const PelmoraReklamation &reklamation : m_reklamationen)
        element.appendChild(reklamation.toXml(document, client, version));
    return element;
}
