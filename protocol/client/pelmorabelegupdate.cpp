/*
 * Carries changes to documents as a list of entries, each with an update code, a kind and an id.
 * fromXml takes a belegupdates container or one bare element and passes the parts to leseEintrag,
 * which appends them to what is already held. toXml picks between the same two forms by the number
 * of entries. The kind travels as a number here, not as a key.
 */
#include "protocol/client/pelmorabelegupdate.h"

#include "protocol/model/xmlcodecs.h"

PelmoraBelegUpdate::PelmoraBelegUpdate(int update, int typ, int id)
{
    m_eintraege.append(Eintrag{update, typ, id});
}

PelmoraBelegUpdate::~PelmoraBelegUpdate() = default;

bool PelmoraBelegUpdate::fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version)
{
    Q_UNUSED(zeitDifferenz)
    Q_UNUSED(version)
    if (element.isNull())
        return false;
    if (!isXmlElement(element, XmlElement::Belegupdates))
        return leseEintrag(element);
    // Stops at the first entry refused, and those before it stay in the list: if the second of
    // three is refused, the first is kept and the third is not read.
    const QDomNodeList belege = element.elementsByTagName(elementName(XmlElement::Beleg));
    for (int i = 0; i < belege.size(); ++i) {
        if (!leseEintrag(belege.at(i).toElement()))
            return false;
    }
    return true;
}

bool PelmoraBelegUpdate::leseEintrag(const QDomElement &element)
{
    Eintrag eintrag;
    // Such an entry is written back as a beleg element with update 1 and typ 1.
    if (isXmlElement(element, XmlElement::Auftrag)) {
        // An order element stands for deleting that order.
        eintrag.update = 1;
        eintrag.typ = 1;
    } else if (isXmlElement(element, XmlElement::Beleg)) {
        eintrag.typ = xmlInt(element, XmlAttribute::Typ);
        eintrag.update = xmlInt(element, XmlAttribute::Update);
    }
    eintrag.id = xmlInt(element, XmlAttribute::Id);
    // Tested before the append, so no entry read from XML carries the update code 0.
    if (eintrag.update == 0)
        return false;
    m_eintraege.append(eintrag);
    return true;
}

QDomElement PelmoraBelegUpdate::toXml(QDomDocument &document, ClientType client, const TzVersion &version) const
{
    Q_UNUSED(client)
    Q_UNUSED(version)
    const auto belegElement = [&document](const Eintrag &eintrag) {
        QDomElement element = createXmlElement(document, XmlElement::Beleg);
        setXmlAttribut(element, XmlAttribute::Id, eintrag.id);
        setXmlAttribut(element, XmlAttribute::Typ, eintrag.typ);
        setXmlAttribut(element, XmlAttribute::Update, eintrag.update);
        return element;
    };
    // Exactly one entry goes out bare, without the container; an empty list gives an empty
    // container.
    if (m_eintraege.size() == 1)
        return belegElement(m_eintraege.first());
    QDomElement element = createXmlElement(document, XmlElement::Belegupdates);
    for (const Eintrag &eintrag : m_eintraege)
        element.appendChild(belegElement(eintrag));
    return element;
}
