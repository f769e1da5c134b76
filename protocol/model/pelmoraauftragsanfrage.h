/*
 * Holds an order as a plain value object that is filled piece by piece and then turned into XML.
 * The constructor fixes the type, the setters and add methods collect the header data, the lines
 * and the delivery charges, and toXml() is const, so writing does not use the object up. fromXml()
 * is the way back from an element, after which the getters give the content. Delivery charges are
 * spread over one list and three maps, which belong together through the id of the charge.
 */
#pragma once

#include "protocol/model/pelmoracontent.h"
#include "protocol/model/pelmoraposition.h"
#include "protocol/model/webadresse.h"
#include "protocol/model/webzahlungsart.h"
#include "utils/datum.h"
#include "utils/mehrwertsteuer.h"
#include "utils/menge.h"
#include "utils/preis.h"
#include "utils/rabatt.h"
#include "utils/tzimage.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

// What the client orders: one inquiry, order, drop-shipment order, order at a
// multiplexer supplier or credit-note request, with its lines, addresses,
// payment method, tour departure, delivery charges, remark and pictures. The
// order dialog builds one per supplier; the server answers with the order it
// made of it.
class PelmoraAuftragsAnfrage : public PelmoraContent
{
public:
    enum Typ {
        Anfrage = 0,
        Bestellung = 1,
        Streckenbestellung = 2,
        Multiplexer = 3,
        Gutschrift = 4
    };

    // How much of the shipping address the server passes on; only read.
    enum Versandadressdaten {
        // Kept apart from 0 on purpose: 0 already means Reduziert, so a zero-initialised value
        // would claim a reduced address where nothing was stated.
        VersandadressdatenNichtAngegeben = -1,
        Reduziert = 0,
        Komplett = 1
    };

    // The type is chosen here because the class has no setter for it; assigning another object
    // takes over that object's type along with everything else.
    explicit PelmoraAuftragsAnfrage(Typ typ = Anfrage);
    // Copying is member by member. As copy operations and destructor are declared, the compiler
    // adds no move operations, so std::move() on an object of this class copies too.
    PelmoraAuftragsAnfrage(const PelmoraAuftragsAnfrage &) = default;
    PelmoraAuftragsAnfrage &operator=(const PelmoraAuftragsAnfrage &) = default;
    ~PelmoraAuftragsAnfrage() override;

    // Takes an int rather than a Typ, so a number from elsewhere can be passed without a cast.
    static QString typToKey(int typ);
    static Versandadressdaten versandadressdatenFromKey(const QString &key);

    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;

    void setBemerkung(const QString &bemerkung) { m_bemerkung = bemerkung; }
    void setBestellername(const QString &name) { m_bestellername = name; }
    void setBestellnummer(const QString &nummer) { m_bestellnummer = nummer; }
    // simplified() trims the ends and folds inner white space to one blank: "  Bau   7 " is stored
    // as "Bau 7". The name and number setters above store their text as given.
    void setKommission(const QString &kommission) { m_kommission = kommission.simplified(); }
    void setErsatzartikel(bool erlaubt) { m_ersatzartikel = erlaubt; }
    // A default QDate is invalid, so passing QDate() takes a wish back; test isValid() on the
    // getter's result before using it.
    void setWunschlieferdatum(const QDate &datum) { m_wunschlieferdatum = datum; }
    void setDruckausgabe(int art) { m_druckausgabe = art; }
    void setPositionsIds(bool positionsIds) { m_positionsIds = positionsIds; }
    // A negative id is ignored.
    void setMultiplexerLieferantId(int id);
    // The address is written under the element of its kind, so each setter
    // gives the copy the kind of its role.
    void setLieferadresse(const WebAdresse &adresse);
    void setRechnungsadresse(const WebAdresse &adresse);
    // Id and departure are passed in one call so that the two getters describe the same trip.
    void setTourFahrt(int id, const Datum &abfahrt);
    void setReferer(const QUrl &referer, const QString &info);
    void setKostenstelle(const QString &kostenstelle) { m_kostenstelle = kostenstelle; }
    void setWunschfilialId(int filialId) { m_wunschfilialId = filialId; }
    void setTeillieferung(bool teillieferung);
    void setBelegrabatt(const Rabatt &rabatt) { m_belegrabatt = rabatt; }
    void setZahlungsart(const WebZahlungsArt &zahlungsart) { m_zahlungsart = zahlungsart; }
    // Pictures are only appended: adding the same one twice keeps it twice, in the order of the
    // calls.
    void addBild(const TzImage &bild) { m_bilder.append(bild); }

    // An article line numbered nummer, with one text sub-line per text.
    void addArtikelPosition(int nummer, int artikelId, const Menge &menge, const QString &artikelnummer,
                            const QString &beschreibung, const QString &hersteller, const QStringList &texte);
    // An article the server does not know: a line without article id, which
    // the wholesaler's staff identify by its numbers and texts.
    void addManuellePosition(int nummer, const QString &artikelnummer, const Menge &menge,
                             const QString &beschreibung, const QString &hersteller, const QStringList &texte)
    {
        // Article id 0 is what marks the line as manual, so real article ids must not be 0.
        // Number, amount and texts take the same path as for a known article.
        addArtikelPosition(nummer, 0, menge, artikelnummer, beschreibung, hersteller, texte);
    }
    // A line naming a line of the server by its id; only with positionsIds.
    void addPositionsId(int id);
    // This overload also names an amount for the line, where the one above passes the id alone.
    void addPositionsId(int id, const Menge &menge);
    void addZustellGebuehr(int id);
    void addZustellGebuehr(int id, bool brutto, const Preis &preis);
    // Name and tax are filed under the id of the charge, independently of the list of charges; a
    // second call for the same id replaces the first value.
    void setZustellGebuehrName(int id, const QString &name) { m_zustellGebuehrNamen.insert(id, name); }
    void setZustellGebuehrMwst(int id, const MehrwertSteuer &mwst) { m_zustellGebuehrMwst.insert(id, mwst); }

    Typ getTyp() const { return m_typ; }
    int getMultiplexerLieferantId() const { return m_multiplexerLieferantId; }
    QString getBemerkung() const { return m_bemerkung; }
    QUrl getReferer() const { return m_referer; }
    QString getRefererInfo() const { return m_refererInfo; }
    QString getBestellername() const { return m_bestellername; }
    QString getBestellnummer() const { return m_bestellnummer; }
    QString getKostenstelle() const { return m_kostenstelle; }
    QString getKommission() const { return m_kommission; }
    bool isBelegrabattGesetzt() const { return m_belegrabattGesetzt; }
    Rabatt getBelegrabatt() const { return m_belegrabatt; }
    QDate getWunschlieferdatum() const { return m_wunschlieferdatum; }
    int getWunschfilialId() const { return m_wunschfilialId; }
    bool isErsatzartikel() const { return m_ersatzartikel; }
    bool isTeillieferung() const { return m_teillieferung; }
    // Ask this together with isTeillieferung(): both start as false, so a false there does not by
    // itself show that a choice was made.
    bool isTeillieferungGesetzt() const { return m_teillieferungGesetzt; }
    bool isAuslandsMwst() const { return m_auslandsMwst; }
    Versandadressdaten getVersandadressdaten() const { return m_versandadressdaten; }
    int getDruckausgabe() const { return m_druckausgabe; }
    bool isPositionsIds() const { return m_positionsIds; }
    QList<PelmoraPosition> getPositionen(int flag) const;
    // Counts the list the same flag yields, so an index from 0 to this count minus 1 fits
    // getPositionen() only with that same flag.
    int getPositionAnzahl(int flag) const { return getPositionen(flag).size(); }
    QList<int> getZustellGebuehren() const { return m_zustellGebuehren; }
    // The getters for lists and maps return by value. Qt shares the data until one side changes
    // it, so the copy is cheap and changing it leaves the order untouched.
    QMap<int, QPair<bool, Preis>> getZustellGebuehrPreise() const { return m_zustellGebuehrPreise; }
    QMap<int, QString> getZustellGebuehrNamen() const { return m_zustellGebuehrNamen; }
    QMap<int, MehrwertSteuer> getZustellGebuehrMwst() const { return m_zustellGebuehrMwst; }
    int getTourFahrtId() const { return m_tourFahrtId; }
    Datum getTourFahrtAbfahrt() const { return m_tourFahrtAbfahrt; }
    WebAdresse getLieferadresse() const { return m_lieferadresse; }
    WebAdresse getRechnungsadresse() const { return m_rechnungsadresse; }
    WebZahlungsArt getZahlungsart() const { return m_zahlungsart; }
    QString getGutscheinCode() const { return m_gutscheinCode; }
    Preis getGutscheinBetrag() const { return m_gutscheinBetrag; }
    QList<TzImage> getBilder() const { return m_bilder; }

private:
    bool leseEinzelelemente(const QDomElement &element, int zeitDifferenz, const TzVersion &version);

    Typ m_typ;
    int m_multiplexerLieferantId = 0;
    QString m_bemerkung;
    QUrl m_referer;
    QString m_refererInfo;
    QString m_bestellername;
    QString m_bestellnummer;
    QString m_kostenstelle;
    QString m_kommission;
    bool m_belegrabattGesetzt = false;
    Rabatt m_belegrabatt;
    QDate m_wunschlieferdatum;
    int m_wunschfilialId = 0;
    bool m_ersatzartikel = false;
    bool m_teillieferung = false;
    bool m_teillieferungGesetzt = false;
    bool m_auslandsMwst = false;
    // Must start as "not stated"; leaving it to zero would read as Reduziert.
    Versandadressdaten m_versandadressdaten = VersandadressdatenNichtAngegeben;
    int m_druckausgabe = 0;
    bool m_positionsIds = false;
    QList<PelmoraPosition> m_positionen;
    // The list keeps the order of the charges, which the maps below cannot do: a QMap is sorted by
    // its key.
    QList<int> m_zustellGebuehren;
    QMap<int, QPair<bool, Preis>> m_zustellGebuehrPreise;
    QMap<int, QString> m_zustellGebuehrNamen;
    QMap<int, MehrwertSteuer> m_zustellGebuehrMwst;
    int m_tourFahrtId = 0;
    Datum m_tourFahrtAbfahrt;
    WebAdresse m_lieferadresse;
    WebAdresse m_rechnungsadresse;
    WebZahlungsArt m_zahlungsart{0};
    QString m_gutscheinCode;
    Preis m_gutscheinBetrag;
    QList<TzImage> m_bilder;
};
