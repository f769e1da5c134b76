#pragma once

#include "protocol/model/pelmorabeleg.h"

// An invoice, or with a negative total a credit note. Besides the common
// document it carries its number and the days it was paid, falls due and
// allows a cash discount; its open amount and paid state sort it into the
// open and paid invoices of the invoices tab.
class PelmoraRechnung : public PelmoraBeleg
{
public:
    PelmoraRechnung() = default;
    PelmoraRechnung(const PelmoraRechnung &) = default;
    PelmoraRechnung &operator=(const PelmoraRechnung &) = default;
    ~PelmoraRechnung() override;

    // False when the element is of another kind (nothing read) or the common
    // part fails (the invoice's own fields then stay as they were).
    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;
    Typ getTyp() const override { return Rechnung; }

    QString getRechnungsnummer() const { return m_rechnungsnummer; }
    bool hasRechnungsnummer() const { return !m_rechnungsnummer.isEmpty(); }
    QDate getKomplettBezahltDatum() const { return m_komplettBezahltDatum; }
    QDate getFaelligkeitsdatum() const { return m_faelligkeitsdatum; }
    QDate getSkontodatum() const { return m_skontodatum; }
    bool hasSkontodatum() const { return m_skontodatum.isValid(); }

    void setRechnungsnummer(const QString &nummer) { m_rechnungsnummer = nummer; }
    void setKomplettBezahltDatum(const QDate &datum) { m_komplettBezahltDatum = datum; }
    void setFaelligkeitsdatum(const QDate &datum) { m_faelligkeitsdatum = datum; }
    void setSkontodatum(const QDate &datum) { m_skontodatum = datum; }

    // The gross total minus the amount paid, unrounded; may be negative.
    Preis getOffenerBetrag() const;
    // Paid in full on a known day, or nothing open to the cent.
    bool isBezahlt() const;
    // A negative total makes the invoice a credit note.
    bool isGutschrift() const;

private:
    QDate m_komplettBezahltDatum;
    QString m_rechnungsnummer;
    QDate m_faelligkeitsdatum;
    QDate m_skontodatum;
};
