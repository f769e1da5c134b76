/*
 * Builds the XML element that describes an article picture for the shop, with one child element
 * for each usable area of the picture. The conversion goes one way: toXml serves the shop client
 * alone, and reading takes nothing over.
 */
#include "protocol/client/pelmoraartikelgrafik.h"

#include "protocol/model/xmlcodecs.h"

PelmoraArtikelGrafik::~PelmoraArtikelGrafik() = default;

bool PelmoraArtikelGrafik::fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version)
{
    // Any element is accepted and no member changes, so the result says nothing about the content.
    Q_UNUSED(element)
    Q_UNUSED(zeitDifferenz)
    Q_UNUSED(version)
    return true;
}

QDomElement PelmoraArtikelGrafik::toXml(QDomDocument &document, ClientType client, const TzVersion &version) const
{
    // Other clients get a null element, which a caller can tell by isNull().
    Q_UNUSED(version)
    if (client != ClientShop)
        return QDomElement();

    QDomElement element = createXmlElement(document, XmlElement::Artikelgrafik);
    setXmlAttribut(element, XmlAttribute::Anfrageid, m_anfrageId);
    setXmlAttribut(element, XmlAttribute::Hersteller, m_hersteller);
    setXmlAttribut(element, XmlAttribute::Bild, m_bild.toString());
    setXmlAttribut(element, XmlAttribute::Einspeiserid, m_einspeiserId);
    setXmlAttribut(element, XmlAttribute::Tecdocartikelnummer, m_tecDocArtikelnummer);
    setXmlAttribut(element, XmlAttribute::Beschreibung, m_beschreibung);
    for (auto it = m_hotSpots.constBegin(); it != m_hotSpots.constEnd(); ++it) {
        const QRect &bereich = it.value();
        // QRect is invalid when left exceeds right or top exceeds bottom, as a default-constructed
        // one does; such an article gets no element.
        if (!bereich.isValid())
            continue;
        QDomElement artikel = createXmlElement(document, XmlElement::Artikel);
        setXmlAttribut(artikel, XmlAttribute::Id, it.key());
        // QRect's right and bottom are the last pixel inside, as the shop expects.
        setXmlAttribut(artikel, XmlAttribute::X1, bereich.left());
        // For QRect(10, 20, 30, 40) the four values are x1 10, x2 39, y1 20 and y2 59.
        setXmlAttribut(artikel, XmlAttribute::X2, bereich.right());
        setXmlAttribut(artikel, XmlAttribute::Y1, bereich.top());
        setXmlAttribut(artikel, XmlAttribute::Y2, bereich.bottom());
        element.appendChild(artikel);
    }
    return element;
}
