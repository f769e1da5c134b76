#pragma once

#include "protocol/model/pelmorabeleg.h"

// An order as the server keeps it: the common document plus a delivery
// address, a cost centre and the multiplexer supplier that fulfils it. The
// server answers an order request with it; the documents tab shows it and
// decides from its lines whether a waiting order may still be deleted.
class PelmoraAuftrag : public PelmoraBeleg
{
public:
    PelmoraAuftrag() = default;
    PelmoraAuftrag(const PelmoraAuftrag &) = default;
    PelmoraAuftrag &operator=(const PelmoraAuftrag &) = default;
    ~PelmoraAuftrag() override;

    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;
    Typ getTyp() const override { return Auftrag; }
    // Delivery addresses become the delivery address, invoice addresses the
    // invoice address; other kinds are ignored.
    void setAdresse(const WebAdresse &adresse) override;
    QList<QDomElement> getAdressElemente(QDomDocument &document, ClientType client,
                                         const TzVersion &version) const override;

    // With ersatzweise the invoice address stands in for a missing delivery address.
    WebAdresse getLieferadresse(bool ersatzweise) const;
    bool hasLieferadresse() const { return !m_lieferadresse.isLeer(); }
    QString getKostenstelle() const { return m_kostenstelle; }
    int getMultiplexerLieferantId() const { return m_multiplexerLieferantId; }
    QString getMultiplexerLieferantName() const { return m_multiplexerLieferantName; }
    QString getMultiplexerLieferantBestellnummer() const { return m_multiplexerLieferantBestellnummer; }
    bool isMultiplexerAuftrag() const { return m_multiplexerLieferantId > 0; }

    void setKostenstelle(const QString &kostenstelle) { m_kostenstelle = kostenstelle; }
    void setMultiplexerLieferant(int id, const QString &name, const QString &bestellnummer);

    // 0 nothing handled yet (or no lines), 1 no line waits as an inquiry any
    // more, 2 some lines wait while others are handled.
    int getBearbeitungsstatus() const;
    // Whether the waiting order may still be deleted.
    bool isLoeschbar() const;

private:
    WebAdresse m_lieferadresse;
    QString m_kostenstelle;
    int m_multiplexerLieferantId = 0;
    QString m_multiplexerLieferantName;
    QString m_multiplexerLieferantBestellnummer;
};
