/*
 * Turns the query for document lines into its XML element and back, with the kind of line as a
 * keyword and the wanted states joined into one attribute.
 */
#include "protocol/client/pelmorapositionsanfrage.h"

#include "protocol/model/pelmoraposition.h"
#include "protocol/model/xmlcodecs.h"
#include "utils/tznumbers.h"

#include <QStringList>

namespace {

const QString &pfandKey()
{
    static const QString key = QStringLiteral("pfand");
    return key;
}

const QString &artikelKey()
{
    static const QString key = QStringLiteral("artikel");
    return key;
}

const QChar statusTrenner = QLatin1Char('+');

} // namespace

PelmoraPositionsAnfrage::~PelmoraPositionsAnfrage() = default;

bool PelmoraPositionsAnfrage::fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version)
{
    // The reset comes before the tag check, so a refused element leaves a default query and not
    // the previous one.
    Q_UNUSED(zeitDifferenz)
    Q_UNUSED(version)
    *this = PelmoraPositionsAnfrage();
    if (element.isNull() || element.tagName().toLower() != elementName(XmlElement::Positionsanfrage))
        return false;

    // Anything but an explicit article query asks for deposits, as a missing
    // attribute does.
    m_typ = xmlAttribut(element, XmlAttribute::Typ) == artikelKey() ? Artikel : Pfand;
    m_suchmuster = xmlAttribut(element, XmlAttribute::Suchmuster);
    m_offeneGutschriftsmenge = Tz::stringToBool(xmlAttribut(element, XmlAttribute::OffeneGutschriftsmenge));
    const QStringList teile =
        xmlAttribut(element, XmlAttribute::Status).split(statusTrenner, Qt::SkipEmptyParts);
    // Blank parts are dropped and the set swallows repeats: "a+ b++a" yields the states of a and b
    // once each.
    for (const QString &teil : teile) {
        const QString key = teil.trimmed();
        if (!key.isEmpty())
            m_status.insert(PelmoraPosition::statusFromKey(key));
    }
    return true;
}

QDomElement PelmoraPositionsAnfrage::toXml(QDomDocument &document, ClientType client, const TzVersion &version) const
{
    Q_UNUSED(client)
    Q_UNUSED(version)
    QDomElement element = createXmlElement(document, XmlElement::Positionsanfrage);
    // Any type other than Pfand goes out as an article query, whereas fromXml takes any unknown
    // keyword as a deposit query.
    setXmlAttribut(element, XmlAttribute::Typ, m_typ == Pfand ? pfandKey() : artikelKey());
    setXmlAttributWennNichtLeer(element, XmlAttribute::Suchmuster, m_suchmuster);
    // The flag is written only when set, so a missing attribute is how false travels.
    if (m_offeneGutschriftsmenge)
        setXmlFlag(element, XmlAttribute::OffeneGutschriftsmenge, true);
    if (!m_status.isEmpty()) {
        QStringList keys;
        // A QSet has no fixed order, so equal queries may list their states differently; do not
        // compare the texts.
        for (const int status : m_status)
            keys.append(PelmoraPosition::statusToKey(status));
        setXmlAttribut(element, XmlAttribute::Status, keys.join(statusTrenner));
    }
    return element;
}
