/*
 * Holds single document lines in the order received and finds or removes them by id, handing out
 * copies so that changing a returned line leaves the list as it is.
 */
#include "protocol/client/pelmorapositionsliste.h"

#include "protocol/model/xmlcodecs.h"

PelmoraPositionsListe::~PelmoraPositionsListe() = default;

bool PelmoraPositionsListe::fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version)
{
    // Cleared before the check, so an element of another kind leaves the list empty.
    m_positionen.clear();
    if (!isXmlElement(element, XmlElement::Positionsliste))
        return false;
    for (QDomElement kind = element.firstChildElement(); !kind.isNull(); kind = kind.nextSiblingElement()) {
        if (!isXmlElement(kind, XmlElement::Position))
            continue;
        // A fresh object for each line keeps values of the previous one from leaking in. If the
        // second of three lines fails, the result is false with one line kept.
        PelmoraPosition position;
        if (!position.fromXml(kind, zeitDifferenz, version))
            return false;
        m_positionen.append(position);
    }
    return true;
}

QDomElement PelmoraPositionsListe::toXml(QDomDocument &document, ClientType client, const TzVersion &version) const
{
    QDomElement element = createXmlElement(document, XmlElement::Positionsliste);
    for (const PelmoraPosition &position : m_positionen)
        element.appendChild(position.toXml(document, client, version, true));
    return element;
}

PelmoraPosition PelmoraPositionsListe::getPosition(int index) const
{
    return m_positionen.value(index);
}

PelmoraPosition PelmoraPositionsListe::getPositionById(int id) const
{
    for (const PelmoraPosition &position : m_positionen) {
        if (position.getId() == id)
            return position;
    }
    // A caller can tell a miss by comparing the id of the result with the one it asked for.
    return PelmoraPosition();
}

void PelmoraPositionsListe::removePosition(const PelmoraPosition &position)
{
    for (int i = 0; i < m_positionen.size(); ++i) {
        if (m_positionen.at(i).getId() == position.getId()) {
            m_positionen.removeAt(i);
            return;
        }
    }
}

void PelmoraPositionsListe::removePositionen(const QList<PelmoraPosition> &positionen)
{
    // Each entry takes out at most one line: removing 7 and 8 from 7, 7, 8 leaves one 7.
    for (const PelmoraPosition &position : positionen)
        removePosition(position);
}
