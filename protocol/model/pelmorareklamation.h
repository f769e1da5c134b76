#pragma once

#include "protocol/model/pelmoracontent.h"
#include "protocol/model/pelmorafahrzeug.h"
#include "protocol/model/pelmoraposition.h"
#include "utils/menge.h"
#include "utils/preis.h"

#include <QDate>
#include <QString>

// A complaint about a faulty article that was fitted into a vehicle: the
// document line it came from, when and at what mileage it was fitted and
// removed, what went wrong, what the fitting cost, and the vehicle. The client
// files one with the server and reads the server's state of it back.
class PelmoraReklamation : public PelmoraContent
{
public:
    PelmoraReklamation() = default;
    // A complaint about a line of a document: it takes the line's id.
    explicit PelmoraReklamation(const PelmoraPosition &position);
    PelmoraReklamation(const PelmoraReklamation &) = default;
    PelmoraReklamation &operator=(const PelmoraReklamation &) = default;
    ~PelmoraReklamation() override = default;

    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;

    int getReklamationsId() const { return m_reklamationsId; }
    QString getBelegnummer() const { return m_belegnummer; }
    QString getAuftragsnummer() const { return m_auftragsnummer; }
    QString getArtikelnummer() const { return m_artikelnummer; }
    QString getHerstellernummer() const { return m_herstellernummer; }
    QString getHersteller() const { return m_hersteller; }
    QString getBeschreibung() const { return m_beschreibung; }
    int getPositionsId() const { return m_positionsId; }
    QDate getDatum() const { return m_datum; }
    QDate getLieferdatum() const { return m_lieferdatum; }
    Menge getMenge() const { return m_menge; }
    bool hatFahrzeug() const { return m_hatFahrzeug; }
    Fahrzeug getFahrzeug() const { return m_fahrzeug.getFahrzeug(); }
    QString getGrund() const { return m_grund.simplified(); }
    QString getVorgangsnummer() const { return m_vorgangsnummer.simplified(); }
    int getFehlertyp() const { return m_fehlertyp; }
    // The condition of the failure, or the customer's own words for type 0.
    QString getFehlerText() const;
    QDate getEinbaudatum() const { return m_einbaudatum; }
    int getEinbaukm() const { return m_einbaukm; }
    QDate getAusbaudatum() const { return m_ausbaudatum; }
    int getAusbaukm() const { return m_ausbaukm; }
    Preis getEinbaukosten() const { return m_einbaukosten; }
    QString getBemerkung() const { return m_bemerkung; }
    QString getAblehnungsgrund() const { return m_ablehnungsgrund; }
    int getKundenstatusId() const { return m_kundenstatusId; }
    QString getKundenstatusText() const { return m_kundenstatusText; }

    void setPositionsId(int positionsId) { m_positionsId = positionsId; }
    void setMenge(const Menge &menge) { m_menge = menge; }
    void setFahrzeug(const PelmoraFahrzeug &fahrzeug);
    void setGrund(const QString &grund) { m_grund = grund.simplified(); }
    void setVorgangsnummer(const QString &nummer) { m_vorgangsnummer = nummer.simplified(); }
    // The free text is kept only for type 0, which has no text of its own.
    void setFehler(int typ, const QString &text);
    void setEinbaudatum(const QDate &datum) { m_einbaudatum = datum; }
    void setEinbaukm(int km) { m_einbaukm = km; }
    void setAusbaudatum(const QDate &datum) { m_ausbaudatum = datum; }
    void setAusbaukm(int km) { m_ausbaukm = km; }
    void setEinbaukosten(const Preis &kosten) { m_einbaukosten = kosten; }
    void setBemerkung(const QString &bemerkung) { m_bemerkung = bemerkung.trimmed(); }

    // The notice shown with every complaint form.
    static QString getHinweis();

private:
    int m_reklamationsId = 0;
    QString m_belegnummer;
    QString m_auftragsnummer;
    QDate m_datum;
    QDate m_lieferdatum;
    QString m_artikelnummer;
    QString m_herstellernummer;
    QString m_hersteller;
    QString m_beschreibung;
    int m_positionsId = 0;
    Menge m_menge;
    bool m_hatFahrzeug = false;
    PelmoraFahrzeug m_fahrzeug;
    QString m_grund;
    QString m_vorgangsnummer;
    int m_fehlertyp = 0;
    QString m_fehlertext;
    QDate m_einbaudatum;
    int m_einbaukm = 0;
    QDate m_ausbaudatum;
    int m_ausbaukm = 0;
    Preis m_einbaukosten;
    QString m_bemerkung;
    QString m_ablehnungsgrund;
    int m_kundenstatusId = 0;
    QString m_kundenstatusText;
};
