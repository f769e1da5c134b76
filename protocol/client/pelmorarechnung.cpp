/*
 * Adds invoice number, payment, due and discount dates to the common document and derives from
 * dates and amounts whether the invoice is paid or a credit note.
 */
#include "protocol/client/pelmorarechnung.h"

#include "protocol/model/xmlcodecs.h"
#include "utils/tzdates.h"

PelmoraRechnung::~PelmoraRechnung() = default;

bool PelmoraRechnung::fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version)
{
    // The common part checks the kind first; when it refuses, the four invoice fields keep their
    // old values.
    if (!fromXmlMitTyp(element, zeitDifferenz, version))
        return false;
    m_komplettBezahltDatum = Tz::stringToDate(xmlAttribut(element, XmlAttribute::KomplettBezahltDatum));
    m_rechnungsnummer = xmlAttribut(element, XmlAttribute::Rechnungsnummer);
    m_faelligkeitsdatum = Tz::stringToDate(xmlAttribut(element, XmlAttribute::Faelligkeitsdatum));
    m_skontodatum = Tz::stringToDate(xmlAttribut(element, XmlAttribute::Skontodatum));
    return true;
}

QDomElement PelmoraRechnung::toXml(QDomDocument &document, ClientType client, const TzVersion &version) const
{
    QDomElement element = PelmoraBeleg::toXml(document, client, version);
    // Worked out from date and amounts, since fromXml stores no paid flag of its own.
    const bool bezahlt = isBezahlt();
    setXmlFlag(element, XmlAttribute::KomplettBezahlt, bezahlt);
    if (bezahlt)
        setXmlAttribut(element, XmlAttribute::KomplettBezahltDatum, Tz::dateToIsoString(m_komplettBezahltDatum));
    setXmlAttribut(element, XmlAttribute::Rechnungsnummer, m_rechnungsnummer);
    if (m_faelligkeitsdatum.isValid())
        setXmlAttribut(element, XmlAttribute::Faelligkeitsdatum, Tz::dateToIsoString(m_faelligkeitsdatum));
    if (m_skontodatum.isValid())
        setXmlAttribut(element, XmlAttribute::Skontodatum, Tz::dateToIsoString(m_skontodatum));
    return element;
}

Preis PelmoraRechnung::getOffenerBetrag() const
{
    // A gross total of 119.00 with 100.00 paid leaves 19.00 open.
    return getEndpreisBrutto() - getBezahlt();
}

bool PelmoraRechnung::isBezahlt() const
{
    // Either sign is enough: a payment date settles the invoice even if an amount is still open,
    // and an open amount of zero settles it without a date.
    return m_komplettBezahltDatum.isValid() || getOffenerBetrag().isNull();
}

bool PelmoraRechnung::isGutschrift() const
{
    // The sign of the gross total alone decides, so a total of zero is no credit note.
    return getEndpreisBrutto().isNegative();
}
