#include "protocol/client/pelmorareklamationsliste.h"

#include "protocol/model/xmlcodecs.h"

#include <QCoreApplication>

PelmoraReklamationsListe::~PelmoraReklamationsListe() = default;

bool PelmoraReklamationsListe::fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version)
{
    m_reklamationen.clear();
    setFehler(QString());
    if (!isXmlElement(element, XmlElement::Reklamationsliste))
        return false;
    const QDomNodeList elemente = element.elementsByTagName(elementName(XmlElement::Reklamation));
    for (int i = 0; i < elemente.size(); ++i) {
        PelmoraReklamation reklamation;
        const QDomElement e = elemente.at(i).toElement();
        // A complaint that could not be read is named, the first one only:
        // the list is then refused as a whole instead of showing it with a
        // made-up figure.
        if (!reklamation.fromXml(e, zeitDifferenz, version) && getFehler().isEmpty()
            && !reklamation.getFehler().isEmpty()) {
            setFehler(QCoreApplication::translate("PelmoraReklamationsListe",
                                                  "Die Reklamation %1 konnte nicht gelesen werden. %2")
                          .arg(xmlAttribut(e, XmlAttribute::Belegnummer), reklamation.getFehler()));
        }
        m_reklamationen.append(reklamation);
    }
    return getFehler().isEmpty();
}

QDomElement PelmoraReklamationsListe::toXml(QDomDocument &document, ClientType client, const TzVersion &version) const
{
    QDomElement element = createXmlElement(document, XmlElement::Reklamationsliste);
    for (const PelmoraReklamation &reklamation : m_reklamationen)
        element.appendChild(reklamation.toXml(document, client, version));
    return element;
}
