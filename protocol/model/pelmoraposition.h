#pragma once

#include "protocol/model/pelmoracontent.h"
#include "utils/gewicht.h"
#include "utils/mehrwertsteuer.h"
#include "utils/menge.h"
#include "utils/preis.h"
#include "utils/prozent.h"

#include <QDate>

class QDataStream;
#include <QList>
#include <QString>

// One line of a business document or order request: an article with
// quantity and prices, a text, a deposit, a delivery charge, a work value, a
// voucher, a down payment or a cost line. Lines nest (an article set carries
// its parts as sub-lines). Documents, order requests and position lists read
// and write their lines through this class; the credit-note dialog checks
// return quantities with it. Lines are plain values.
class PelmoraPosition : public PelmoraContent
{
public:
    // The article kinds 1 to 3 and the text kinds 4 and 5 share key and text;
    // the reader gives 3 and 4, the client creates text lines as 4.
    enum Typ {
        KeinTyp = 0,
        Artikel1 = 1,
        Artikel2 = 2,
        Artikel = 3,
        Text = 4,
        Text2 = 5,
        Pfand = 6,
        Altteilsteuer = 7,
        Zustellung = 8,
        Arbeitswert = 9,
        Leistung = 10,
        Einlagerung = 11,
        ArtikelSet = 12,
        Reifeneinlagerung = 13,
        Gutschein = 14,
        Anzahlung = 15,
        Sonderkosten = 16,
        Preisnachlasskosten = 17,
        Beschaffungskosten = 18,
        Einbaukosten = 19,
        Bonusauszahlung = 20,
        Umweltbeitrag = 21,
        Extrarabatt = 22,
        Zahlungsartkosten = 23
    };

    enum Status {
        Angefragt = 0,
        Reserviert = 1,
        Rueckstand = 2,
        Geliefert = 3,
        NeinVerkauf = 4,
        GeliefertStreckengeschaeft = 5,
        Bestellt = 6,
        Storniert = 7,
        Geloescht = 8,
        Multiplexer = 9
    };

    PelmoraPosition() = default;
    PelmoraPosition(const PelmoraPosition &) = default;
    PelmoraPosition &operator=(const PelmoraPosition &) = default;
    ~PelmoraPosition() override;

    // Reads "position" and "sonderkosten" elements with their sub-lines.
    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    // Writes the line with its details (prices, flags, status).
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;
    // The line with everything it holds (sub-lines, the reading's error
    // text), for a compact copy that liesKompakt makes the very same line
    // again; false when the stream breaks off or holds no such line.
    void schreibeKompakt(QDataStream &stream) const;
    bool liesKompakt(QDataStream &stream);
    // Documents and position lists write the details, order requests do not.
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version, bool mitDetails) const;

    // The open credit quantity also becomes the credit quantity; text, remark,
    // source number, the has-flags, level and sub-lines stay.
    void setPosition(int id, int typ, int status, int artikelId, const Menge &menge, const QString &artikelnummer,
                     const QString &beschreibung, const QString &hersteller, const QString &herstellernummer,
                     int einspeiserId, const Preis &listenpreis, const Preis &einzelpreisNetto,
                     const Preis &einzelpreisBrutto, const Preis &positionspreisNetto,
                     const Preis &positionspreisBrutto, const MehrwertSteuer &mwst, const Prozent &skontierbarkeit,
                     const Prozent &belegrabattierbarkeit, const Gewicht &einzelgewicht, bool paketfaehig,
                     bool sperrgut, bool gefahrgut, const QString &auftragsnummer, const QDate &lieferdatum,
                     const QString &lieferscheinnummer, const QDate &rechnungsdatum, const QString &rechnungsnummer,
                     const Menge &offeneGutschriftsmenge, const Prozent &wiedereinlagerungsgebuehr);
    void setIdMenge(int id, const Menge &menge);
    // A text line: kind 4, or 5 with zweiteArt.
    void setTextPosition(int id, const QString &text, bool zweiteArt, int status, const QString &auftragsnummer,
                         const QString &lieferscheinnummer, const QString &rechnungsnummer);
    // A copy one level below this line.
    void addUnterposition(const PelmoraPosition &position);
    // Accepted when not negative and not above the open quantity (to the cent).
    void setGutschriftsmenge(const Menge &menge);
    // What is still open after part of the line was credited; the quantity
    // to credit becomes all of it.
    void setOffeneGutschriftsmenge(const Menge &menge);
    void setZusatztext(const QString &text) { m_zusatztext = text; }
    void setBemerkung(const QString &text) { m_bemerkung = text; }
    void setQuellbelegnummer(const QString &nummer) { m_quellbelegnummer = nummer; }

    int getId() const { return m_id; }
    bool hasId() const { return m_id > 0; }
    int getTyp() const { return m_typ; }
    int getStatus() const { return m_status; }
    int getArtikelId() const { return m_artikelId; }
    QString getArtikelnummer() const { return m_artikelnummer; }
    QString getBeschreibung() const { return m_beschreibung; }
    QString getHersteller() const { return m_hersteller; }
    // Simplified; with ersatzweise the article number when there is none.
    QString getHerstellernummer(bool ersatzweiseArtikelnummer = false) const;
    int getEinspeiserId() const { return m_einspeiserId; }
    Menge getMenge() const { return m_menge; }
    Preis getListenpreis() const { return m_listenpreis; }
    bool hasEinzelpreis() const { return m_hatEinzelpreis; }
    Preis getEinzelpreisNetto() const { return m_einzelpreisNetto; }
    Preis getEinzelpreisBrutto() const { return m_einzelpreisBrutto; }
    Preis getPositionspreisNetto() const { return m_positionspreisNetto; }
    Preis getPositionspreisBrutto() const { return m_positionspreisBrutto; }
    bool hasMwst() const { return m_hatMwst; }
    MehrwertSteuer getMwst() const { return m_mwst; }
    bool hasSkontierbarkeit() const { return m_hatSkontierbarkeit; }
    Prozent getSkontierbarkeit() const { return m_skontierbarkeit; }
    bool hasBelegrabattierbarkeit() const { return m_hatBelegrabattierbarkeit; }
    Prozent getBelegrabattierbarkeit() const { return m_belegrabattierbarkeit; }
    Gewicht getEinzelgewicht() const { return m_einzelgewicht; }
    Prozent getWiedereinlagerungsgebuehr() const { return m_wiedereinlagerungsgebuehr; }
    QString getZusatztext() const { return m_zusatztext; }
    QString getBemerkung() const { return m_bemerkung; }
    Menge getOffeneGutschriftsmenge() const { return m_offeneGutschriftsmenge; }
    Menge getGutschriftsmenge() const { return m_gutschriftsmenge; }
    QString getAuftragsnummer() const { return m_auftragsnummer.simplified(); }
    QDate getLieferdatum() const { return m_lieferdatum; }
    QString getLieferscheinnummer() const { return m_lieferscheinnummer.simplified(); }
    QDate getRechnungsdatum() const { return m_rechnungsdatum; }
    QString getRechnungsnummer() const { return m_rechnungsnummer.simplified(); }
    QString getQuellbelegnummer() const { return m_quellbelegnummer; }
    int getEbene() const { return m_ebene; }
    // The direct sub-lines, or with rekursiv every sub-line before its own.
    QList<PelmoraPosition> getUnterpositionen(bool rekursiv = false) const;

    QString getTypText() const { return typText(m_typ); }
    QString getStatusText() const;
    // The gross line price, plus the totals of the sub-lines (not for sets),
    // rounded to cents after each addition; 0 for kinds outside the goods value.
    Preis getGesamtpreisBrutto() const;

    // What a quantity of this line is worth, as the credit note for its
    // return books it: the net unit price (the net line price by the line's
    // quantity, in cents), the net amount of the quantity at that price, in
    // cents, and the gross amount with the VAT on that net at the line's rate,
    // in cents (the totals' rule). Not a share of the line's gross price,
    // which can differ by a cent.
    struct Betrag
    {
        Preis einzelNetto;
        Preis netto;
        Preis brutto;
    };
    Betrag getBetrag(const Menge &menge) const;

    // The same line on the server (both ids above 0), or the very same object.
    bool isSame(const PelmoraPosition &other) const;
    bool isArtikel() const;
    // An article line saved on the server that is still asked for.
    bool isOffeneAnfrage() const;
    bool isMultiplexer() const { return m_status == Multiplexer; }
    bool isPaketfaehig() const { return m_paketfaehig; }
    bool isSperrgut() const { return m_sperrgut; }
    bool isGefahrgut() const { return m_gefahrgut; }
    bool hasWiedereinlagerungsgebuehr() const { return m_wiedereinlagerungsgebuehr.isPositive(); }
    // The reason why the quantity cannot be returned; empty when it can.
    QString checkRueckgabemenge(const Menge &menge) const;

    static QString typToKey(int typ);
    // "artikel" gives 3, "text" 4; unknown texts 0.
    static int typFromKey(const QString &key);
    static QString typText(int typ);
    static QString statusToKey(int status, const TzVersion &version = TzVersion(0));
    // 0 for unknown texts.
    static int statusFromKey(const QString &key);

private:
    bool isTextTyp() const { return m_typ == Text || m_typ == Text2; }

    int m_id = 0;
    int m_typ = KeinTyp;
    int m_status = Angefragt;
    int m_artikelId = 0;
    QString m_artikelnummer;
    QString m_beschreibung;
    QString m_hersteller;
    QString m_herstellernummer;
    int m_einspeiserId = 0;
    Menge m_menge;
    Preis m_listenpreis;
    bool m_hatEinzelpreis = false;
    Preis m_einzelpreisNetto;
    Preis m_einzelpreisBrutto;
    Preis m_positionspreisNetto;
    Preis m_positionspreisBrutto;
    bool m_hatMwst = false;
    MehrwertSteuer m_mwst;
    Prozent m_skontierbarkeit = Prozent::getHundert();
    bool m_hatSkontierbarkeit = false;
    Prozent m_belegrabattierbarkeit = Prozent::getHundert();
    bool m_hatBelegrabattierbarkeit = false;
    Gewicht m_einzelgewicht;
    bool m_paketfaehig = true;
    bool m_sperrgut = false;
    bool m_gefahrgut = false;
    Prozent m_wiedereinlagerungsgebuehr;
    QString m_zusatztext;
    QString m_bemerkung;
    Menge m_offeneGutschriftsmenge;
    Menge m_gutschriftsmenge;
    QString m_auftragsnummer;
    QDate m_lieferdatum;
    QString m_lieferscheinnummer;
    QDate m_rechnungsdatum;
    QString m_rechnungsnummer;
    QString m_quellbelegnummer;
    int m_ebene = 0;
    QList<PelmoraPosition> m_unterpositionen;
};
