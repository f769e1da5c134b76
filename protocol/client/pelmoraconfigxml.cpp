/*
 * Finds elements in the configuration's XML tree and reads or writes single attributes, with the
 * caller choosing what a missing flag or number means.
 */
#include "protocol/client/pelmoraconfigxml.h"

#include "protocol/model/xmlcodecs.h"
#include "utils/tznumbers.h"

#include <QDomNodeList>

namespace PelmoraConfigXml {

QDomElement child(const QDomElement &parent, XmlElement name)
{
    return parent.firstChildElement(elementName(name));
}

QList<QDomElement> descendants(const QDomElement &parent, XmlElement name)
{
    QList<QDomElement> ergebnis;
    // The node list follows changes in the tree, so the hits are copied out; callers may then
    // alter the tree while they loop.
    const QDomNodeList knoten = parent.elementsByTagName(elementName(name));
    ergebnis.reserve(knoten.size());
    for (int i = 0; i < knoten.size(); ++i)
        ergebnis << knoten.at(i).toElement();
    return ergebnis;
}

QList<QDomElement> descendants(const QDomElement &parent, XmlElement name, XmlElement ausser)
{
    const QString ausserName = elementName(ausser);
    QList<QDomElement> ergebnis;
    for (const QDomElement &element : descendants(parent, name)) {
        bool drinnen = false;
        // Climbs from the hit's parent up to parent itself, which is not tested: a parent named
        // ausser excludes nothing.
        for (QDomNode vorfahr = element.parentNode(); !vorfahr.isNull() && vorfahr != parent;
             vorfahr = vorfahr.parentNode()) {
            if (vorfahr.isElement() && vorfahr.toElement().tagName() == ausserName) {
                drinnen = true;
                break;
            }
        }
        if (!drinnen)
            ergebnis << element;
    }
    return ergebnis;
}

QDomElement anhaengen(QDomDocument &document, QDomElement &parent, XmlElement name)
{
    QDomElement element = createXmlElement(document, name);
    parent.appendChild(element);
    return element;
}

bool flag(const QDomElement &element, XmlAttribute attribut, bool fehlt)
{
    // The default passes through the same text conversion as a real value. It applies only when
    // the attribute is missing; an empty one is converted as it stands.
    return Tz::stringToBool(element.attribute(attributeName(attribut), Tz::boolToString(fehlt)));
}

int zahl(const QDomElement &element, XmlAttribute attribut, int fehlt)
{
    // With fehlt 50, a missing attribute gives 50 but "abc" gives 0.
    if (!hasXmlAttribut(element, attribut))
        return fehlt;
    return xmlInt(element, attribut);
}

void setZahlFlag(QDomElement &element, XmlAttribute attribut, bool flag)
{
    setXmlAttribut(element, attribut, flag ? 1 : 0);
}

} // namespace PelmoraConfigXml
