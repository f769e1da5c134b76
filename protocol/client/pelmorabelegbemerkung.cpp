/*
 * Carries a remark on one document, named by kind and id, between its fields and a belegbemerkung
 * element. The list setter for plain pictures and fromXml both hand over to the setBilder that
 * takes ids, so the pictures toXml writes have been through the scaling there. The e-mail address
 * is read but not written back.
 */
#include "protocol/client/pelmorabelegbemerkung.h"

#include "protocol/model/pelmorabeleg.h"
#include "protocol/model/xmlcodecs.h"
#include "utils/tzenums.h"

PelmoraBelegBemerkung::~PelmoraBelegBemerkung() = default;

void PelmoraBelegBemerkung::setBeleg(int typ, int id)
{
    m_typ = typ;
    m_id = id;
}

void PelmoraBelegBemerkung::setBilder(const QList<IDBild> &bilder)
{
    m_bilder.clear();
    for (const IDBild &bild : bilder)
        m_bilder.append(IDBild(bild.first, bild.second.scaledToMax(maxBildKantenlaenge())));
}

void PelmoraBelegBemerkung::setBilder(const QList<TzImage> &bilder)
{
    // Pictures that come without an id get 0.
    QList<IDBild> ohneIds;
    for (const TzImage &bild : bilder)
        ohneIds.append(IDBild(0, bild));
    setBilder(ohneIds);
}

bool PelmoraBelegBemerkung::fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version)
{
    Q_UNUSED(zeitDifferenz)
    if (!isXmlElement(element, XmlElement::Belegbemerkung))
        return false;
    const QString typText = xmlAttribut(element, XmlAttribute::Typ);
    bool ok = false;
    // The kind may come as a key or as a decimal number, and the key is tried first. Text that is
    // neither ends the reading before a field is changed, so the content stays as it was.
    int typ = PelmoraBeleg::typFromKey(typText, &ok);
    if (!ok) {
        typ = typText.toInt(&ok, 10);
        if (!ok)
            return false;
    }
    m_typ = typ;
    m_id = xmlInt(element, XmlAttribute::Id);
    const QString email = xmlAttribut(element, XmlAttribute::Email);
    // An address that fails the check does not fail the reading; m_email then keeps the value it
    // had.
    if (Tz::isEmailAdresse(email, false, false))
        m_email = email.toLower();
    m_text = xmlAttribut(element, XmlAttribute::Text).trimmed();
    setBilder(bilderFromXml(element.elementsByTagName(elementName(XmlElement::Bild)), version));
    return true;
}

QDomElement PelmoraBelegBemerkung::toXml(QDomDocument &document, ClientType client, const TzVersion &version) const
{
    Q_UNUSED(client)
    QDomElement element = createXmlElement(document, XmlElement::Belegbemerkung);
    setXmlAttribut(element, XmlAttribute::Id, m_id);
    setXmlAttribut(element, XmlAttribute::Typ, PelmoraBeleg::typToKey(m_typ));
    setXmlAttribut(element, XmlAttribute::Text, m_text);
    bilderToXml(document, element, m_bilder, version);
    return element;
}
