/*
 * Flattens a DOM element into one string by walking it recursively: the attributes in name order,
 * then the children in document order.
 */
#include "tests/support/xmlkanonisch.h"

#include <QDomNamedNodeMap>
#include <QMap>

QString kanonischesXml(const QDomElement &element)
{
    QMap<QString, QString> attribute;
    const QDomNamedNodeMap liste = element.attributes();
    for (int i = 0; i < liste.count(); ++i)
        attribute.insert(liste.item(i).nodeName(), liste.item(i).nodeValue());
    QString text = QLatin1Char('<') + element.tagName();
    // Name and value go in with one arg call, so a "%2" inside either stays as it is.
    for (auto it = attribute.constBegin(); it != attribute.constEnd(); ++it)
        text += QStringLiteral(" %1=\"%2\"").arg(it.key(), it.value());
    text += QLatin1Char('>');
    // Nodes such as comments add nothing.
    for (QDomNode kind = element.firstChild(); !kind.isNull(); kind = kind.nextSibling()) {
        if (kind.isElement())
            text += kanonischesXml(kind.toElement());
        else if (kind.isText())
            text += kind.nodeValue();
    }
    return text + QStringLiteral("</") + element.tagName() + QLatin1Char('>');
}
