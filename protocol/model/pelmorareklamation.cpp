/*
 * Converts a complaint between its XML element and its fields, and holds the setters and texts
 * that need more than an assignment. A new complaint starts from a document line, is filled
 * through the setters and is written by toXml. A stored one comes in through fromXml, and an id
 * above 0 then makes toXml write the document data as well. The error type governs the free text
 * on all routes: setFehler, fromXml and toXml keep it for one type alone. When fromXml returns
 * false, the fields read up to that point have already been replaced.
 */
#include "protocol/model/pelmorareklamation.h"

#include "protocol/model/xmlcodecs.h"
#include "utils/tzenums.h"

#include <QCoreApplication>

PelmoraReklamation::PelmoraReklamation(const PelmoraPosition &position)
{
    // A line without a server id (0 or below) leaves the position id at 0; nothing else is copied
    // from the line, so quantity and vehicle have to be set separately.
    if (position.hasId())
        m_positionsId = position.getId();
}

QString PelmoraReklamation::getFehlerText() const
{
    return Tz::getReklamationsFehlerText(m_fehlertyp, m_fehlertext);
}

void PelmoraReklamation::setFahrzeug(const PelmoraFahrzeug &fahrzeug)
{
    // The flag must change together with the vehicle: toXml goes by the flag alone and would
    // otherwise leave the vehicle out.
    m_fahrzeug = fahrzeug;
    m_hatFahrzeug = true;
}

void PelmoraReklamation::setFehler(int typ, const QString &text)
{
    m_fehlertyp = typ;
    // Changing to another type drops a text entered earlier, so it cannot reappear with a type it
    // does not belong to. This overload hides the base class's setFehler for the reading error,
    // hence the qualified PelmoraContent::setFehler calls in fromXml.
    m_fehlertext = typ == Tz::ReklamationsFehlerSonstiges ? text.simplified() : QString();
}

QString PelmoraReklamation::getHinweis()
{
    // The literals and the context "Tz" are the lookup key for the translation; if either is
    // changed without the translation files, the German source text is shown.
    return QCoreApplication::translate("Tz",
                                       "Eine Kopie des Fahrzeugscheins muss jeder Reklamation beigefügt werden.")
        + QLatin1Char('\n')
        + QCoreApplication::translate("Tz",
                                      "Einbaukosten können nur bei Vorlage der Einbaurechnungen erstattet werden.");
}

bool PelmoraReklamation::fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version)
{
    if (element.isNull() || element.tagName().toLower() != elementName(XmlElement::Reklamation))
        return false;

    m_reklamationsId = xmlInt(element, XmlAttribute::Reklamationsid);
    m_belegnummer = xmlAttribut(element, XmlAttribute::Belegnummer);
    m_datum = dateFromXml(xmlAttribut(element, XmlAttribute::Datum));
    m_lieferdatum = dateFromXml(xmlAttribut(element, XmlAttribute::Lieferdatum));
    m_auftragsnummer = xmlAttribut(element, XmlAttribute::Auftragsnummer);
    m_artikelnummer = xmlAttribut(element, XmlAttribute::Artikelnummer);
    m_herstellernummer = xmlAttribut(element, XmlAttribute::Herstellernummer);
    m_hersteller = xmlAttribut(element, XmlAttribute::Hersteller);
    m_beschreibung = xmlAttribut(element, XmlAttribute::Beschreibung);
    m_positionsId = xmlInt(element, XmlAttribute::Positionsid);
    m_menge = mengeFromXml(xmlAttribut(element, XmlAttribute::Menge), Menge::Stueck);

    // Reset first, so that an object read a second time does not keep the vehicle of the previous
    // complaint when the new element has none.
    m_hatFahrzeug = false;
    m_fahrzeug = PelmoraFahrzeug();
    const QDomElement fahrzeug = element.firstChildElement(elementName(XmlElement::Fahrzeug));
    if (!fahrzeug.isNull()) {
        m_hatFahrzeug = true;
        if (!m_fahrzeug.fromXml(fahrzeug, zeitDifferenz, version)) {
            // The vehicle's error text moves up to the complaint, because callers ask the
            // complaint for it and not the vehicle inside.
            PelmoraContent::setFehler(m_fahrzeug.getFehler());
            return false;
        }
    }

    m_grund = xmlAttribut(element, XmlAttribute::Grund);
    m_vorgangsnummer = xmlAttribut(element, XmlAttribute::Vorgangsnummer);
    m_fehlertyp = xmlInt(element, XmlAttribute::Fehlertyp);
    m_fehlertext.clear();
    // Unlike setFehler, the text is taken over as received, without simplifying its white space.
    if (m_fehlertyp == Tz::ReklamationsFehlerSonstiges)
        m_fehlertext = xmlAttribut(element, XmlAttribute::Fehlertext);
    m_einbaudatum = dateFromXml(xmlAttribut(element, XmlAttribute::Einbaudatum));
    m_einbaukm = xmlInt(element, XmlAttribute::Einbaukm);
    m_ausbaudatum = dateFromXml(xmlAttribut(element, XmlAttribute::Ausbaudatum));
    m_ausbaukm = xmlInt(element, XmlAttribute::Ausbaukm);
    // The costs of fitting are shown as an amount: one of no sense is not
    // made a 0,00.
    QString zahlenFehler;
    // The check reports through zahlenFehler: it stays empty for a usable amount, and otherwise
    // its content fills %1 in the message.
    m_einbaukosten = xmlPreisGeprueft(element, XmlAttribute::Einbaukosten, false, zahlenFehler);
    if (!zahlenFehler.isEmpty()) {
        PelmoraContent::setFehler(QCoreApplication::translate("PelmoraReklamation", "Die Reklamation enthält die "
                                                                                    "Angabe %1, die kein gültiger "
                                                                                    "Betrag ist.")
                                      .arg(zahlenFehler));
        return false;
    }
    m_bemerkung = xmlAttribut(element, XmlAttribute::Bemerkung);
    m_ablehnungsgrund = xmlAttribut(element, XmlAttribute::Ablehnungsgrund);
    const QDomElement status = element.firstChildElement(elementName(XmlElement::Kundenstatus));
    m_kundenstatusId = xmlInt(status, XmlAttribute::Id);
    m_kundenstatusText = xmlAttribut(status, XmlAttribute::Text);
    return true;
}

QDomElement PelmoraReklamation::toXml(QDomDocument &document, ClientType client, const TzVersion &version) const
{
    QDomElement element = createXmlElement(document, XmlElement::Reklamation);
    // The document data come from the server; a new complaint has none yet.
    if (m_reklamationsId > 0) {
        setXmlAttribut(element, XmlAttribute::Reklamationsid, m_reklamationsId);
        setXmlAttribut(element, XmlAttribute::Belegnummer, m_belegnummer);
        // An unknown date is left out here, whereas the fitting and removal dates further down are
        // written in every case.
        if (m_datum.isValid())
            setXmlAttribut(element, XmlAttribute::Datum, dateToXml(m_datum));
        if (m_lieferdatum.isValid())
            setXmlAttribut(element, XmlAttribute::Lieferdatum, dateToXml(m_lieferdatum));
        setXmlAttribut(element, XmlAttribute::Auftragsnummer, m_auftragsnummer);
        setXmlAttribut(element, XmlAttribute::Artikelnummer, m_artikelnummer);
        setXmlAttribut(element, XmlAttribute::Herstellernummer, m_herstellernummer);
        setXmlAttribut(element, XmlAttribute::Hersteller, m_hersteller);
        setXmlAttribut(element, XmlAttribute::Beschreibung, m_beschreibung);
    }
    setXmlAttribut(element, XmlAttribute::Positionsid, m_positionsId);
    setXmlAttribut(element, XmlAttribute::Menge, preisToXml(m_menge));
    if (m_hatFahrzeug)
        element.appendChild(m_fahrzeug.toXml(document, client, version));
    setXmlAttribut(element, XmlAttribute::Grund, m_grund);
    setXmlAttribut(element, XmlAttribute::Vorgangsnummer, m_vorgangsnummer);
    setXmlAttribut(element, XmlAttribute::Fehlertyp, m_fehlertyp);
    if (m_fehlertyp == Tz::ReklamationsFehlerSonstiges)
        setXmlAttribut(element, XmlAttribute::Fehlertext, m_fehlertext);
    setXmlAttribut(element, XmlAttribute::Einbaudatum, dateToXml(m_einbaudatum));
    setXmlAttribut(element, XmlAttribute::Einbaukm, m_einbaukm);
    setXmlAttribut(element, XmlAttribute::Ausbaudatum, dateToXml(m_ausbaudatum));
    setXmlAttribut(element, XmlAttribute::Ausbaukm, m_ausbaukm);
    setXmlAttribut(element, XmlAttribute::Einbaukosten, preisToXmlFixed(m_einbaukosten));
    setXmlAttribut(element, XmlAttribute::Bemerkung, m_bemerkung);
    if (!m_ablehnungsgrund.isEmpty())
        setXmlAttribut(element, XmlAttribute::Ablehnungsgrund, m_ablehnungsgrund);
    // Id 0 stands for no customer status, so a status text without an id is not written.
    if (m_kundenstatusId != 0) {
        QDomElement status = createXmlElement(document, XmlElement::Kundenstatus);
        setXmlAttribut(status, XmlAttribute::Id, m_kundenstatusId);
        setXmlAttribut(status, XmlAttribute::Text, m_kundenstatusText);
        element.appendChild(status);
    }
    return element;
}
