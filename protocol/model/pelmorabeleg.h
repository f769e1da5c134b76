#pragma once

#include "protocol/client/idbild.h"
#include "protocol/model/pelmoracontent.h"
#include "protocol/model/pelmoraposition.h"
#include "protocol/model/webadresse.h"
#include "protocol/model/webzahlungsart.h"
#include "utils/datum.h"
#include "utils/gewicht.h"
#include "utils/preis.h"
#include "utils/prozent.h"
#include "utils/rabatt.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QUrl>

// A business document the server keeps for a customer: order, offer, packing
// slip, delivery note or invoice. This base holds what the five kinds share
// and reads and writes the element "beleg"; each kind says which one it is, so
// no document exists without a kind. The document tabs show it, copy its
// lines into the basket, print its pages and open its PDF.
class PelmoraBeleg : public PelmoraContent
{
public:
    enum Typ {
        Keiner = 0,
        Auftrag = 1,
        Angebot = 2,
        Packschein = 3,
        Lieferschein = 4,
        Rechnung = 5
    };

    enum Status {
        StatusKeiner = 0,
        Aktiv = 1,
        Geloescht = 2,
        Verrechnet = 3,
        Storniert = 4
    };

    // How far a delivery note or invoice has got on its way to the customer.
    enum Zustellung {
        ZustellungKeine = 0,
        Unterwegs = 1,
        Erledigt = 2
    };

    enum BemerkungTyp {
        BemerkungServer = 0,
        BemerkungClient = 1,
        BemerkungInformation = 2,
        BemerkungFehler = 3
    };

    // A parcel tracking number with the carrier's code (0: none).
    struct Trackingnummer
    {
        int dienstleister = 0;
        QString nummer;
        QUrl link;
    };

    // A document this one came from or led to.
    struct Verlauf
    {
        Typ typ = Keiner;
        int id = 0;
    };

    struct Bemerkung
    {
        int id = 0;
        // On the local clock.
        Datum erstellt;
        QString mitarbeiter;
        BemerkungTyp typ = BemerkungServer;
        QString text;
        QList<IDBild> bilder;
    };

    ~PelmoraBeleg() override;

    static QString typToKey(int typ);
    static Typ typFromKey(const QString &key, bool *ok = nullptr);
    static BemerkungTyp bemerkungTypFromKey(const QString &key);
    static QString bemerkungTypToKey(int typ);
    static Zustellung zustellungFromKey(const QString &key);
    static QString zustellungToKey(int zustellung);
    static Status statusFromKey(const QString &key);
    static QString statusToKey(int status);
    static QString statusText(int status);

    // Reads the common part into a freshly made document.
    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;
    // The text of the element toXml makes, the same character for character,
    // with the lines written one at a time: a document of twenty thousand
    // lines as nodes takes some 150 MB, its text a fifth of that.
    QString toXmlText(ClientType client, const TzVersion &version) const;

    virtual Typ getTyp() const = 0;
    // The base keeps any address as the invoice address.
    virtual void setAdresse(const WebAdresse &adresse);
    // The address elements in writing order; empty addresses are left out.
    virtual QList<QDomElement> getAdressElemente(QDomDocument &document, ClientType client,
                                                 const TzVersion &version) const;

    int getId() const { return m_id; }
    Status getStatus() const { return m_status; }
    QString getStatusText() const { return statusText(m_status); }
    QDate getBelegdatum() const { return m_belegdatum; }
    QString getBelegnummer() const { return m_belegnummer; }
    QString getBestellnummer() const { return m_bestellnummer; }
    QString getBestellername() const { return m_bestellername; }
    QString getKommission() const { return m_kommission; }
    int getKundennummer() const { return m_kundennummer; }
    // zeitform 0 in UTC, 1 in local time, otherwise as stored.
    Datum getErstellt(int zeitform) const;
    Datum getInBearbeitungSeit(int zeitform) const;
    QString getMitarbeiter() const { return m_mitarbeiter; }
    Preis getEndpreisNetto() const { return m_endpreisNetto; }
    Preis getEndpreisBrutto() const { return m_endpreisBrutto; }
    Rabatt getBelegrabatt() const { return m_belegrabatt; }
    Prozent getSkonto(bool effektiv) const { return effektiv ? m_skontoEffektiv : m_skonto; }
    bool hasSkontoEffektiv() const { return m_skontoEffektiv.isPositive(); }
    QString getDruckausgabeText() const { return m_druckausgabeText; }
    QList<QByteArray> getDruckausgaben() const { return m_druckausgaben; }
    Preis getBezahlt() const { return m_bezahlt; }
    WebZahlungsArt getZahlungsart() const { return m_zahlungsart; }
    QString getZahlungsartLink() const { return m_zahlungsartLink; }
    QString getZahlungsartTransaktionsId() const { return m_zahlungsartTransaktionsId; }
    QList<Trackingnummer> getTrackingnummern() const { return m_trackingnummern; }
    QByteArray getPdf() const { return m_pdf; }
    QString getZugriffscode() const { return m_zugriffscode; }
    QString getTour() const { return m_tour.trimmed(); }
    bool isLieferung() const { return m_lieferung; }
    bool isAbholung() const { return m_abholung; }
    // How the goods go, as the order chose it: the delivery charges among
    // its lines ("Tour", "Paketdienst"), in the order of the lines; without
    // such a line, "Abholung" and "Lieferung" as the document is marked.
    QStringList getZustellarten() const;
    Zustellung getZustellung() const { return m_zustellung; }
    WebAdresse getRechnungsadresse() const { return m_rechnungsadresse; }
    QList<Verlauf> getVerlauf() const { return m_verlauf; }

    void setId(int id) { m_id = id; }
    void setStatus(Status status) { m_status = status; }
    void setBelegdatum(const QDate &datum) { m_belegdatum = datum; }
    void setBelegnummer(const QString &nummer) { m_belegnummer = nummer; }
    void setBestellnummer(const QString &nummer) { m_bestellnummer = nummer; }
    void setBestellername(const QString &name) { m_bestellername = name; }
    void setKommission(const QString &kommission) { m_kommission = kommission; }
    void setKundennummer(int kundennummer) { m_kundennummer = kundennummer; }
    void setErstellt(const Datum &erstellt) { m_erstellt = erstellt; }
    void setInBearbeitungSeit(const Datum &seit) { m_inBearbeitungSeit = seit; }
    void setMitarbeiter(const QString &mitarbeiter) { m_mitarbeiter = mitarbeiter; }
    void setEndpreisNetto(const Preis &preis) { m_endpreisNetto = preis; }
    void setEndpreisBrutto(const Preis &preis) { m_endpreisBrutto = preis; }
    void setBelegrabatt(const Rabatt &rabatt) { m_belegrabatt = rabatt; }
    void setSkonto(const Prozent &skonto, const Prozent &skontoEffektiv);
    void setDruckausgabeText(const QString &text) { m_druckausgabeText = text; }
    void setDruckausgaben(const QList<QByteArray> &seiten) { m_druckausgaben = seiten; }
    void setBezahlt(const Preis &bezahlt) { m_bezahlt = bezahlt; }
    void setZahlungsart(const WebZahlungsArt &zahlungsart) { m_zahlungsart = zahlungsart; }
    void setZahlungsartLink(const QString &link) { m_zahlungsartLink = link; }
    void setZahlungsartTransaktionsId(const QString &id) { m_zahlungsartTransaktionsId = id; }
    void addTrackingnummer(const Trackingnummer &nummer) { m_trackingnummern.append(nummer); }
    void setPdf(const QByteArray &pdf) { m_pdf = pdf; }
    void setZugriffscode(const QString &code) { m_zugriffscode = code; }
    void setTour(const QString &tour) { m_tour = tour; }
    void setLieferung(bool lieferung) { m_lieferung = lieferung; }
    void setAbholung(bool abholung) { m_abholung = abholung; }
    void setZustellung(Zustellung zustellung) { m_zustellung = zustellung; }
    void addVerlauf(const Verlauf &verlauf) { m_verlauf.append(verlauf); }
    void addBemerkung(const Bemerkung &bemerkung) { m_bemerkungen.append(bemerkung); }
    void addPosition(const PelmoraPosition &position);

    // Remarks; an index outside the list gives the field of an empty remark.
    int getBemerkungAnzahl() const { return m_bemerkungen.size(); }
    Datum getBemerkungErstellt(int index, int zeitform) const;
    QString getBemerkungMitarbeiter(int index) const;
    QString getBemerkungText(int index) const;
    BemerkungTyp getBemerkungTyp(int index) const;
    QList<IDBild> getBemerkungBilder(int index) const;
    // The pictures of all remarks, remark after remark.
    QList<IDBild> getBemerkungBilder() const;
    QList<int> getBemerkungBildIds() const;
    bool hasBemerkungBilder() const;
    // The last remark came from the server after the document was made.
    bool hasNeueServerBemerkung() const;

    // The lines held compactly, packed (about a tenth of what they take as
    // lines): a document of many lines that no one shows need not keep them
    // spread out. Every reader of the lines sees the same as before,
    // unpacked for its call; entpackePositionen() takes them out for good,
    // for a showing. Neither changes anything a caller sees.
    void packePositionen();
    void entpackePositionen();
    bool isPositionenGepackt() const { return !m_gepacktePositionen.isEmpty(); }

    // Lines: flag 0 the top-level lines, any other value all lines depth first,
    // each before its sub-lines.
    QList<PelmoraPosition> getPositionen(int flag) const;
    // The same for any list of lines.
    static QList<PelmoraPosition> getPositionen(const QList<PelmoraPosition> &positionen, int flag);
    int getPositionAnzahl(int flag) const;
    // A new, empty line for an index outside the list.
    PelmoraPosition getPosition(int index, int flag) const;
    PelmoraPosition getPositionById(int id) const;

    Gewicht getGesamtgewicht() const;
    Preis getListenpreisSummeNetto() const;
    Preis getListenpreisSummeBrutto() const;
    Preis getWarenwert(bool ohneGefahrgut, bool ohneSperrgut) const;
    // Never below 0.
    Preis getOffenerBetrag() const;

    bool hasGefahrgut() const;
    bool hasSperrgut() const;
    bool hasNichtPaketfaehig() const;
    bool isAllePositionenAngefragt() const;
    bool isAllePositionenBestellt() const;
    bool hasEinheitlicheAuftragsnummer() const;
    // Whether the line (or, for a line without id, the whole document) may
    // still be changed: only waiting lines of orders and offers.
    bool isPositionAenderbar(const PelmoraPosition &position) const;
    bool isSame(const PelmoraBeleg &other) const;

protected:
    PelmoraBeleg() = default;
    PelmoraBeleg(const PelmoraBeleg &) = default;
    PelmoraBeleg &operator=(const PelmoraBeleg &) = default;

    // The reader of the kinds: the element's "typ" must be the kind's own key
    // (else false, nothing read), then the common part.
    bool fromXmlMitTyp(const QDomElement &element, int zeitDifferenz, const TzVersion &version);

    WebAdresse m_rechnungsadresse;

private:
    // The top-level lines, unpacked for the call when they are held packed.
    QList<PelmoraPosition> positionen() const;

    int m_id = 0;
    Status m_status = StatusKeiner;
    QDate m_belegdatum;
    QString m_belegnummer;
    QString m_bestellnummer;
    QString m_bestellername;
    QString m_kommission;
    int m_kundennummer = 0;
    Datum m_erstellt;
    Datum m_inBearbeitungSeit;
    QString m_mitarbeiter;
    Preis m_endpreisNetto;
    Preis m_endpreisBrutto;
    Rabatt m_belegrabatt;
    Prozent m_skonto;
    Prozent m_skontoEffektiv;
    QString m_druckausgabeText;
    QList<QByteArray> m_druckausgaben;
    Preis m_bezahlt;
    WebZahlungsArt m_zahlungsart{0};
    QString m_zahlungsartLink;
    QString m_zahlungsartTransaktionsId;
    QList<Trackingnummer> m_trackingnummern;
    QByteArray m_pdf;
    QString m_zugriffscode;
    QString m_tour;
    bool m_lieferung = false;
    bool m_abholung = false;
    Zustellung m_zustellung = ZustellungKeine;
    QList<Verlauf> m_verlauf;
    QList<Bemerkung> m_bemerkungen;
    QList<PelmoraPosition> m_positionen;
    // The lines while they are held packed (m_positionen is empty then).
    QByteArray m_gepacktePositionen;
    // Set while toXmlText has toXml write an empty stand-in for the lines.
    mutable bool m_zeilenErsetzt = false;
};

Q_DECLARE_METATYPE(PelmoraBeleg::Typ)
