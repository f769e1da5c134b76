/*
 * Converts an address between its members and a delivery or invoice address element. Reading
 * settles the kind and the country first and stops with a stored error message if either is
 * unacceptable; the remaining attributes are taken over after that with no further way to fail.
 * Writing does not repeat the country check, so a value given to setLand goes out as it is.
 */
#include "protocol/model/webadresse.h"

#include "protocol/model/xmlcodecs.h"
#include "utils/import/land.h"
#include "utils/tzenums.h"

#include <QCoreApplication>

WebAdresse::~WebAdresse() = default;

// A country alone makes the address count as filled, and fromXml assigns one even where the
// element names none.
bool WebAdresse::isLeer() const
{
    return m_vorname.isEmpty() && m_name.isEmpty() && m_zusatz.isEmpty() && m_strasse.isEmpty() && m_plz.isEmpty()
           && m_ort.isEmpty() && m_land.isEmpty() && m_telefon.isEmpty() && m_handy.isEmpty() && m_telefax.isEmpty()
           && m_email.isEmpty() && m_ustidnr.isEmpty() && m_steuernummer.isEmpty();
}

bool WebAdresse::fromXml(const QDomElement &element, int, const TzVersion &)
{
    // The tag name decides the kind. It is stored before the country is checked, so a read that
    // fails there has already changed m_typ, while the other address fields keep their old values.
    if (isXmlElement(element, XmlElement::Rechnungsadresse)) {
        m_typ = Rechnungsadresse;
    } else if (isXmlElement(element, XmlElement::Lieferadresse)) {
        m_typ = Lieferadresse;
    } else {
        setFehler(QCoreApplication::translate("WebAdresse", "Kein gültiges Adresselement."));
        return false;
    }

    // The default applies when the attribute is absent. An attribute that is present but blank has
    // length 0 after trimming and is refused.
    QString land = Land::getStandardLand().getCode();
    if (hasXmlAttribut(element, XmlAttribute::Land)) {
        land = xmlAttribut(element, XmlAttribute::Land).trimmed();
        if (land.size() != 3) {
            setFehler(QCoreApplication::translate(
                "WebAdresse",
                "Das angegebene Land in der Adresse ist kein dreistelliger Code nach ISO-3166-1-Kodierung."));
            return false;
        }
        // Looked up in upper case, so "deu" is checked as "DEU".
        if (!Land::isBekannt(land.toUpper())) {
            setFehler(QCoreApplication::translate("WebAdresse", "Das angegebene Land in der Adresse ist ungültig."));
            return false;
        }
    }
    m_land = Land::toAlpha3(land);

    m_anrede = Tz::parseAnrede(xmlAttribut(element, XmlAttribute::Anrede), Tz::AnredeFirma);
    m_vorname = xmlAttribut(element, XmlAttribute::Vorname);
    m_name = xmlAttribut(element, XmlAttribute::Name);
    m_zusatz = xmlAttribut(element, XmlAttribute::Zusatz);
    m_strasse = xmlAttribut(element, XmlAttribute::Strasse);
    m_plz = xmlAttribut(element, XmlAttribute::Plz);
    m_ort = xmlAttribut(element, XmlAttribute::Ort);
    m_telefon = xmlAttribut(element, XmlAttribute::Telefon);
    m_telefax = xmlAttribut(element, XmlAttribute::Telefax);
    m_handy = xmlAttribut(element, XmlAttribute::Handy);
    m_email = xmlAttribut(element, XmlAttribute::Email);
    m_ustidnr = xmlAttribut(element, XmlAttribute::Ustidnr);
    // Inner runs of blanks shrink to one as well: " 12  ab " becomes "12 AB".
    m_steuernummer = xmlAttribut(element, XmlAttribute::Steuernummer).simplified().toUpper();
    return true;
}

QDomElement WebAdresse::toXml(QDomDocument &document, ClientType, const TzVersion &) const
{
    // m_typ is a plain int: any value other than Rechnungsadresse, 7 for instance, is written as a
    // delivery address.
    QDomElement element = createXmlElement(
        document, m_typ == Rechnungsadresse ? XmlElement::Rechnungsadresse : XmlElement::Lieferadresse);
    setXmlAttribut(element, XmlAttribute::Anrede, Tz::getAnredeText(m_anrede));
    setXmlAttribut(element, XmlAttribute::Vorname, m_vorname);
    setXmlAttribut(element, XmlAttribute::Name, m_name);
    setXmlAttribut(element, XmlAttribute::Zusatz, m_zusatz);
    setXmlAttribut(element, XmlAttribute::Strasse, m_strasse);
    setXmlAttribut(element, XmlAttribute::Plz, m_plz);
    setXmlAttribut(element, XmlAttribute::Ort, m_ort);
    setXmlAttribut(element, XmlAttribute::Land, m_land);
    setXmlAttribut(element, XmlAttribute::Telefon, m_telefon);
    setXmlAttribut(element, XmlAttribute::Telefax, m_telefax);
    setXmlAttribut(element, XmlAttribute::Handy, m_handy);
    setXmlAttribut(element, XmlAttribute::Email, m_email);
    setXmlAttribut(element, XmlAttribute::Ustidnr, m_ustidnr);
    setXmlAttribut(element, XmlAttribute::Steuernummer, m_steuernummer);
    return element;
}
