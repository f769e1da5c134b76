/*
 * Parses XML text for tests and flattens elements into sorted strings that can be compared as
 * plain lists.
 */
#include "tests/support/testxml.h"

#include <QDomNamedNodeMap>

namespace TestXml {

QDomElement parse(QDomDocument &document, const QString &xml)
{
    document.setContent(xml);
    return document.documentElement();
}

QStringList attributNamen(const QDomElement &element)
{
    QStringList namen;
    const QDomNamedNodeMap attribute = element.attributes();
    for (int i = 0; i < attribute.count(); ++i)
        namen.append(attribute.item(i).nodeName());
    namen.sort();
    return namen;
}

QStringList attributBaum(const QDomElement &element)
{
    QStringList attribute;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i)
        attribute.append(map.item(i).nodeName() + QLatin1Char('=') + map.item(i).nodeValue());
    attribute.sort();
    // An element x with b=2 and a=1 gives the line "x a=1 b=2"; one without attributes keeps the
    // blank after its tag. Children stay in document order, since only the attributes are sorted.
    QStringList zeilen{element.tagName() + QLatin1Char(' ') + attribute.join(QLatin1Char(' '))};
    for (QDomElement kind = element.firstChildElement(); !kind.isNull(); kind = kind.nextSiblingElement())
        zeilen.append(attributBaum(kind));
    return zeilen;
}

} // namespace TestXml
