/*
 * Writes pictures into XML elements and reads them back in the encoding that fits the peer's
 * version. bildToXml and bildFromXml must switch at the same versions, 48 and 47, or one side
 * would look for the data in the wrong place or form. The list functions add the element and the
 * id and leave the encoding to that pair.
 */
#include "protocol/client/idbild.h"

#include "protocol/model/xmlcodecs.h"
#include "utils/tzcodecs.h"

void bildToXml(QDomDocument &document, QDomElement &element, const TzImage &bild, const TzVersion &version,
               bool umrahmt)
{
    if (bild.isNull())
        return;
    if (version >= TzVersion(48, 0, 0, 0)) {
        element.appendChild(document.createTextNode(bild.toBase64(TzImage::JPG, maxBildGroesse(), umrahmt)));
    } else if (version >= TzVersion(47, 0, 0, 0)) {
        setXmlAttribut(element, XmlAttribute::Data, bild.toBase64(TzImage::JPG));
    } else {
        setXmlAttribut(element, XmlAttribute::Data, Tz::byteArrayToHexOffset(bild.toByteArray(TzImage::JPG)));
    }
}

TzImage bildFromXml(const QDomElement &element, const TzVersion &version)
{
    const QString text =
        version >= TzVersion(48, 0, 0, 0) ? element.text() : xmlAttribut(element, XmlAttribute::Data);
    // Versions 47 and 48 differ only in where the Base64 stands, which is settled above, so one
    // branch decodes both.
    if (version >= TzVersion(47, 0, 0, 0))
        return TzImage(text);
    return TzImage(Tz::hexOffsetToByteArray(text));
}

void bilderToXml(QDomDocument &document, QDomElement &parent, const QList<IDBild> &bilder, const TzVersion &version)
{
    for (const IDBild &bild : bilder) {
        QDomElement element = createXmlElement(document, XmlElement::Bild);
        // Scaling happens here because bildToXml encodes the picture at the size it is given.
        bildToXml(document, element, bild.second.scaledToMax(maxBildKantenlaenge()), version, true);
        setXmlAttributWennPositiv(element, XmlAttribute::Id, bild.first);
        parent.appendChild(element);
    }
}

QList<IDBild> bilderFromXml(const QDomNodeList &elemente, const TzVersion &version)
{
    QList<IDBild> bilder;
    for (int i = 0; i < elemente.size(); ++i) {
        const QDomElement element = elemente.at(i).toElement();
        // Appended even when the picture is null, so entry i of the result belongs to element i of
        // the list.
        bilder.append(IDBild(xmlInt(element, XmlAttribute::Id), bildFromXml(element, version)));
    }
    return bilder;
}
