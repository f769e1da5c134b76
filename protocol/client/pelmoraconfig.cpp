#include "protocol/client/pelmoraconfig.h"

#include "protocol/model/xmlcodecs.h"
#include "utils/import/land.h"
#include "utils/tzfarben.h"

PelmoraConfig::PelmoraConfig() = default;

PelmoraConfig::PelmoraConfig(const QDomDocument &dokument)
{
    m_gueltig = load(dokument, 0);
}

PelmoraConfig::~PelmoraConfig() = default;

bool PelmoraConfig::load(const QDomDocument &dokument, int zeitDifferenz)
{
    return fromXml(dokument.documentElement(), zeitDifferenz, PelmoraContent::getProtokollVersion());
}

bool PelmoraConfig::fromXml(const QDomElement &element, int, const TzVersion &)
{
    if (element.isNull() || !isXmlElement(element, XmlElement::Config))
        return false;

    const QDomElement verhalten = element.firstChildElement(elementName(XmlElement::Verhalten));
    if (!verhalten.isNull()) {
        // A present section switches off what it does not name.
        m_verhalten.artikelrueckgaben = xmlBool(verhalten, XmlAttribute::Artikelrueckgaben);
        m_verhalten.pfandteilrueckgaben = xmlBool(verhalten, XmlAttribute::Pfandteilrueckgaben);
    }

    const QDomElement kordo = element.firstChildElement(elementName(XmlElement::Kordo));
    if (!kordo.isNull()) {
        const QDomElement reklamationen = kordo.firstChildElement(elementName(XmlElement::Reklamationen));
        m_kordo.reklamationen = !reklamationen.isNull() && xmlBool(reklamationen, XmlAttribute::Enable);
        const QDomElement kontakt = kordo.firstChildElement(elementName(XmlElement::Kontakt));
        if (!kontakt.isNull())
            Land::setCode(m_kordo.land, xmlAttribut(kontakt, XmlAttribute::Land));
    }
    return true;
}

QDomElement PelmoraConfig::toXml(QDomDocument &document, ClientType client, const TzVersion &) const
{
    QDomElement config = createXmlElement(document, XmlElement::Config);
    if (client != ClientDrittanbieter) {
        QDomElement verhalten = createXmlElement(document, XmlElement::Verhalten);
        setXmlFlag(verhalten, XmlAttribute::Artikelrueckgaben, m_verhalten.artikelrueckgaben);
        setXmlFlag(verhalten, XmlAttribute::Pfandteilrueckgaben, m_verhalten.pfandteilrueckgaben);
        config.appendChild(verhalten);
    }
    if (client == ClientFiliale || isKordoOderKesvanClient(client)) {
        QDomElement kordo = createXmlElement(document, XmlElement::Kordo);
        QDomElement reklamationen = createXmlElement(document, XmlElement::Reklamationen);
        setXmlFlag(reklamationen, XmlAttribute::Enable, m_kordo.reklamationen);
        kordo.appendChild(reklamationen);
        QDomElement kontakt = createXmlElement(document, XmlElement::Kontakt);
        setXmlAttribut(kontakt, XmlAttribute::Land, m_kordo.getLand());
        kordo.appendChild(kontakt);
        config.appendChild(kordo);
    }
    return config;
}

QString PelmoraConfig::Kordo::getLand() const
{
    return land.isEmpty() ? Land::getStandardLandCode() : land;
}

QColor PelmoraConfig::Kordo::getStandardFarbe(int clientType)
{
    if (clientType == ClientKordoApp || clientType == ClientKesvanApp)
        return Tz::getFarbe(Tz::FarbeAkzentApp);
    return Tz::getFarbeWeiss();
}
