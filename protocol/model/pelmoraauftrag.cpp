/*
 * Adds an order's own attributes and delivery address to what the base document reads and writes,
 * and judges from the statuses of its lines how far the order has been handled. Reading and
 * writing both go through the base first and then add the extra fields. The progress code and the
 * deletion check share one helper that reduces the lines to two flags, so both follow the same
 * view of what is open and what is handled.
 */
#include "protocol/model/pelmoraauftrag.h"

#include "protocol/model/xmlcodecs.h"

namespace {

// "Open": no lines, or a line still waits as an inquiry. "Handled": a line is
// reserved, in backlog or ordered.
struct Bearbeitung
{
    bool offen = false;
    bool bearbeitet = false;
};

// Different lines can set both flags, and a status outside the cases sets neither. An empty list
// starts as open, so an order without lines counts as untouched rather than finished.
Bearbeitung getBearbeitung(const QList<PelmoraPosition> &positionen)
{
    Bearbeitung ergebnis;
    ergebnis.offen = positionen.isEmpty();
    for (const PelmoraPosition &position : positionen) {
        switch (position.getStatus()) {
        case PelmoraPosition::Angefragt:
            ergebnis.offen = true;
            break;
        case PelmoraPosition::Reserviert:
        case PelmoraPosition::Rueckstand:
        case PelmoraPosition::Bestellt:
            ergebnis.bearbeitet = true;
            break;
        default:
            break;
        }
    }
    return ergebnis;
}

} // namespace

PelmoraAuftrag::~PelmoraAuftrag() = default;

bool PelmoraAuftrag::fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version)
{
    if (!fromXmlMitTyp(element, zeitDifferenz, version))
        return false;
    // Reached only once the base has accepted the element, so a refused element leaves these four
    // fields as they were.
    m_kostenstelle = xmlAttribut(element, XmlAttribute::Kostenstelle);
    m_multiplexerLieferantId = xmlInt(element, XmlAttribute::Multiplexerlieferantid);
    m_multiplexerLieferantName = xmlAttribut(element, XmlAttribute::Multiplexerlieferantname);
    m_multiplexerLieferantBestellnummer = xmlAttribut(element, XmlAttribute::Multiplexerlieferantbestellnummer);
    return true;
}

QDomElement PelmoraAuftrag::toXml(QDomDocument &document, ClientType client, const TzVersion &version) const
{
    QDomElement element = PelmoraBeleg::toXml(document, client, version);
    setXmlAttributWennNichtLeer(element, XmlAttribute::Kostenstelle, m_kostenstelle);
    // The three supplier attributes go out together or not at all: with the default id 0, a name
    // or order number that was set is not written.
    if (m_multiplexerLieferantId > 0) {
        setXmlAttribut(element, XmlAttribute::Multiplexerlieferantid, m_multiplexerLieferantId);
        setXmlAttribut(element, XmlAttribute::Multiplexerlieferantname, m_multiplexerLieferantName);
        setXmlAttribut(element, XmlAttribute::Multiplexerlieferantbestellnummer, m_multiplexerLieferantBestellnummer);
    }
    return element;
}

void PelmoraAuftrag::setAdresse(const WebAdresse &adresse)
{
    if (adresse.getTyp() == WebAdresse::Lieferadresse)
        m_lieferadresse = adresse;
    else if (adresse.getTyp() == WebAdresse::Rechnungsadresse)
        m_rechnungsadresse = adresse;
}

QList<QDomElement> PelmoraAuftrag::getAdressElemente(QDomDocument &document, ClientType client,
                                                     const TzVersion &version) const
{
    QList<QDomElement> elemente = PelmoraBeleg::getAdressElemente(document, client, version);
    if (!m_lieferadresse.isLeer())
        elemente.append(m_lieferadresse.toXml(document, client, version));
    return elemente;
}

WebAdresse PelmoraAuftrag::getLieferadresse(bool ersatzweise) const
{
    if (ersatzweise && m_lieferadresse.isLeer())
        return m_rechnungsadresse;
    return m_lieferadresse;
}

void PelmoraAuftrag::setMultiplexerLieferant(int id, const QString &name, const QString &bestellnummer)
{
    m_multiplexerLieferantId = id;
    m_multiplexerLieferantName = name;
    m_multiplexerLieferantBestellnummer = bestellnummer;
}

int PelmoraAuftrag::getBearbeitungsstatus() const
{
    // One inquiry line beside one ordered line sets both flags and gives 2; two ordered lines
    // leave the order not open and give 1.
    const Bearbeitung bearbeitung = getBearbeitung(getPositionen(1));
    if (!bearbeitung.offen)
        return 1;
    return bearbeitung.bearbeitet ? 2 : 0;
}

bool PelmoraAuftrag::isLoeschbar() const
{
    const Bearbeitung bearbeitung = getBearbeitung(getPositionen(1));
    // A mixed order, or one whose lines set neither flag, falls through to the check below.
    if (bearbeitung.offen && !bearbeitung.bearbeitet)
        return true;
    return isAllePositionenBestellt();
}
