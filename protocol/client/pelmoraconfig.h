#pragma once

#include "protocol/client/einlagerungsgebuehr.h"
#include "protocol/client/pelmoraconfigfahrzeugsuche.h"
#include "protocol/client/pelmoraconfigkordo.h"
#include "protocol/client/pelmoraconfigshop.h"
#include "protocol/client/pelmoraconfigtecdoc.h"
#include "protocol/model/pelmoracontent.h"
#include "protocol/model/webtour.h"
#include "protocol/model/webzustellgebuehr.h"
#include "tecdoc/tecdoczugangsdaten.h"
#include "utils/preis.h"
#include "utils/prozent.h"
#include "utils/zeit.h"

#include <QByteArray>
#include <QDate>
#include <QDomDocument>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>

class WebAdresse;

// The server configuration of one login session: the content of the "config"
// element the Pelmora server sends in reply to the request "config". It holds
// the wholesaler's behaviour switches, branches, tours, delivery charges,
// currency rates and the customer's addresses, the sections for the ordering
// client, the TecDoc access and the web shops, and the settings of the
// server's own services. The client settings keep one copy for the session
// and windows only read it; the same class writes itself back for every kind
// of peer, each section only for the peers it concerns.
class PelmoraConfig : public PelmoraContent
{
public:
    enum BestandAnzeige : int {
        BestandNichtAnzeigen = 0,
        BestandNurBeiMangel = 1,
        BestandImmerAnzeigen = 2
    };

    enum Steuerberechnung : int {
        SteuerberechnungNetto = 0,
        SteuerberechnungBrutto = 1
    };

    enum TourAuswahl : int {
        TourAuswahlNein = 0,
        TourAuswahlMitZustellGebuehr = 1,
        TourAuswahlAlle = 2
    };

    using Kordo = PelmoraConfigKordo;
    using TecDoc = PelmoraConfigTecDoc;
    using Shop = PelmoraConfigShop;
    using FahrzeugSuche = PelmoraConfigFahrzeugSuche;
    using ArtikelSortierung = PelmoraConfigTecDoc::ArtikelSortierung;

    // How the wholesaler's system behaves towards the customer: stock
    // display, tax calculation, returns and the tour choice.
    class Verhalten
    {
    public:
        int getBestandAnzeige() const { return m_bestand; }
        int getSteuerberechnung() const { return m_steuerberechnung; }
        Prozent getZusatzRabatt() const { return m_zusatzrabatt; }
        bool isPfandUmweltbeitragRabattierbar() const { return m_pfandteileumweltbeitragrabattierbar; }
        bool isArtikelRueckgabenErlaubt() const { return m_artikelrueckgaben; }
        bool isPfandteilRueckgabenErlaubt() const { return m_pfandteilrueckgaben; }
        bool isBestellungenGesperrteArtikelAnnehmen() const { return m_bestellungengesperrteartikelannehmen; }
        bool isBestellungenUngueltigeZustellGebuehrenAnnehmen() const
        {
            return m_bestellungenungueltigezustellgebuehrenannehmen;
        }
        bool isAuftragMitInkonsistenzenSperren() const { return m_auftragmitinkonsistenzensperren; }
        int getTourAuswahl() const { return m_tourauswahl; }

    private:
        friend class PelmoraConfig;

        int m_bestand = BestandNurBeiMangel;
        int m_steuerberechnung = SteuerberechnungNetto;
        Prozent m_zusatzrabatt;
        bool m_pfandteileumweltbeitragrabattierbar = false;
        bool m_artikelrueckgaben = true;
        bool m_pfandteilrueckgaben = true;
        bool m_bestellungengesperrteartikelannehmen = false;
        bool m_bestellungenungueltigezustellgebuehrenannehmen = false;
        bool m_auftragmitinkonsistenzensperren = true;
        int m_tourauswahl = TourAuswahlMitZustellGebuehr;
    };

    // Settings of the server's background service; the client keeps them only
    // to write them back.
    struct Daemon
    {
        Preis nachnahmegebuehrEk;
        Preis nachnahmegebuehrVk;
        bool einspeisercheck = true;
        bool herstellercheck = true;
        int verhaltenUnbekannterArtikel = 0;
        int artikelPreisupdateLimitTage = -1;
        int artikelKalkulationsLimitAnzahl = 200;
        int maxangebotstage = 14;
        int maxauftragsanfragentage = 100;
        bool gesperrteLieferscheineAusliefern = false;
    };

    // Settings of the server's request and order forwarding; kept only to be
    // written back.
    struct Router
    {
        int anfrageweiterleitungExternlagersortierung = 0;
        bool bestellungenIntervall = false;
        Zeit bestellungenIntervallVon;
        Zeit bestellungenIntervallBis;
        bool bestellungenIntervallLokalerLagerbestandRelevant = false;
        Zeit bestellungenIntervallLokalerLagerbestandRelevantVon;
        Zeit bestellungenIntervallLokalerLagerbestandRelevantBis;
        bool bestellungenOhneBenutzer = false;
        bool bestellungenDeaktivierteLieferantenAlsAuftragsbemerkung = true;
        Preis bestellungenMaximalerKundenAuftragswarenwert;
    };

    // Settings of the interfaces for outside ordering parties; kept only to be
    // written back.
    struct Drittanbieter
    {
        bool sammelkundenAuftragOhneAdresseErlauben = false;
        QString pelmoraZugriffsCodeUrl;
    };

    // Which delivery charge a TecCom delivery kind (Tz::TecComVersandart)
    // orders with.
    struct TecComVersandart
    {
        int teccom = 0;
        int zgid = 0;
    };

    // Login of the TecCom server and its delivery kinds. The password is plain
    // in memory and scrambled on the wire; it is never logged.
    struct TecComServer
    {
        QString username;
        QString password;
        QList<TecComVersandart> versandarten;
    };

    struct Filiale
    {
        // The branch may be chosen.
        bool enable = true;
        QString name;
    };

    // Every member at its default, not valid.
    PelmoraConfig();
    // Reads the reply of the request "config"; valid when its document
    // element is "config".
    explicit PelmoraConfig(const QDomDocument &doc);
    PelmoraConfig(const PelmoraConfig &) = default;
    PelmoraConfig &operator=(const PelmoraConfig &) = default;
    ~PelmoraConfig() override;

    // Reads the document element with the protocol version of this program;
    // does not change the validity flag.
    bool load(const QDomDocument &doc, int zeitDifferenz);

    // Adds what the element holds to the object; false only for an element
    // that is not "config".
    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    // The sections that concern the peer kind, for the peer's version.
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;

    bool isGueltig() const { return m_gueltig; }

    const Verhalten &getVerhalten() const { return m_verhalten; }
    const Kordo &getKordo() const { return m_kordo; }
    // The order dialog and the multiplexer settings change the kept copy.
    Kordo &getKordo() { return m_kordo; }
    const TecDoc &getTecDoc() const { return m_tecdoc; }
    const Daemon &getDaemon() const { return m_daemon; }
    const Router &getRouter() const { return m_router; }
    const Drittanbieter &getDrittanbieter() const { return m_drittanbieter; }
    const TecComServer &getTecComServer() const { return m_teccomServer; }
    bool isKistenkommissionierung() const { return m_kistenkommissionierung; }

    // (id, name) of the branches in ascending id; with nurFreigegebene only
    // those that may be chosen, the standard branch and a lone branch.
    QList<QPair<int, QString>> getFilialen(bool nurFreigegebene) const;
    int getFilialAnzahl(bool nurFreigegebene) const;
    int getStandardFiliale() const { return m_standardFiliale; }

    // An empty tour when none has the id.
    WebTour getTour(int id) const;
    // The tours of the delivery charge that have departures.
    QList<WebTour> getTourenFuerZustellGebuehr(int zgid) const;
    QList<WebTour> getTouren() const { return m_touren; }

    QList<WebZustellGebuehr> getZustellGebuehrListe() const { return m_zustellGebuehren; }
    int getZustellGebuehrAnzahl() const { return m_zustellGebuehren.size(); }
    // A default charge for an index outside the list.
    WebZustellGebuehr getZustellGebuehrAt(int index) const;
    // A default charge when none has the id.
    WebZustellGebuehr getZustellGebuehr(int id) const;
    QList<WebZustellGebuehr> getZustellGebuehrenFuerLieferant(int lieferantId) const;
    QSet<int> getZustellGebuehrLieferantIDs() const;
    // The name in the first charge that names the supplier.
    QString getZustellGebuehrLieferantName(int lieferantId) const;

    // Replace the entry with the same id in its place, or append.
    void setTour(const WebTour &tour);
    void setZustellGebuehr(const WebZustellGebuehr &zustellGebuehr);

    QDate getKurseDatum() const { return m_kurseDatum; }
    // Currency name -> rate.
    QMap<QString, double> getKurse() const { return m_kurse; }

    // The addresses of the customer element; an address whose reader refused
    // it is listed as well.
    QList<WebAdresse> getLieferAdressen() const;
    QList<WebAdresse> getRechnungsAdressen() const;

    TecDocZugangsdaten getTecDocZugangsdaten() const;

    // Ascending; [1] when no shop is held, so that one shop is always written.
    QList<int> getShopKeys() const;
    // Reads one "shop" element into the shop map under key, replacing what
    // the key held.
    void readShop(const QDomElement &element, int key);
    QDomElement writeShop(QDomDocument &doc, int key, ClientType empfaenger) const;

    bool isSslEnabled() const { return m_sslEnable; }
    // Secrets of the server's own TLS; never logged.
    QByteArray getSslKey() const { return m_sslKey; }
    QByteArray getSslCertificate() const { return m_sslCertificate; }
    QByteArray getSslPassphrase() const { return m_sslPassphrase; }

    // Only written; the configuration reply does not carry it.
    const EinlagerungsGebuehr &getEinlagerungsGebuehr() const { return m_einlagerungsGebuehr; }
    void setEinlagerungsGebuehr(const EinlagerungsGebuehr &gebuehr) { m_einlagerungsGebuehr = gebuehr; }

    // The assembly-group presets below parent ("endverbraucher",
    // "geschaeftskunden"), shared by the TecDoc and the shop sections.
    static void readBaugruppenVorgaben(const QDomElement &parent, TecDoc::EinspeiserVorgaben &endverbraucherEinspeiser,
                                       TecDoc::SortierungsVorgaben &endverbraucherSortierung,
                                       TecDoc::EinspeiserVorgaben &geschaeftskundenEinspeiser,
                                       TecDoc::SortierungsVorgaben &geschaeftskundenSortierung);
    static void writeBaugruppenVorgaben(QDomDocument &document, QDomElement &parent,
                                        const TecDoc::EinspeiserVorgaben &endverbraucherEinspeiser,
                                        const TecDoc::SortierungsVorgaben &endverbraucherSortierung,
                                        const TecDoc::EinspeiserVorgaben &geschaeftskundenEinspeiser,
                                        const TecDoc::SortierungsVorgaben &geschaeftskundenSortierung);
    // Exact comparison; "bestand" (1) for every other text.
    static int artikelSortierungFromKey(const QString &key);
    // "bestand", "hersteller", "preis"; the empty text for other values.
    static QString artikelSortierungToKey(int sortierung);

    static QString bestandAnzeigeToKey(int bestand);
    static QString tourAuswahlToKey(int tourAuswahl);

private:
    void readAllgemein(const QDomElement &root, int zeitDifferenz, const TzVersion &version);
    void readVerhalten(const QDomElement &element);
    void readTecComServer(const QDomElement &element);
    void writeAllgemein(QDomDocument &document, QDomElement &root, ClientType client,
                        const TzVersion &version) const;

    // Server-side sections.
    void readDienste(const QDomElement &root);
    void writeDienste(QDomDocument &document, QDomElement &root) const;

    // The client section with its multiplexer.
    void readKordo(const QDomElement &kordo);
    void readMultiplexer(const QDomElement &multiplexer);
    void writeKordo(QDomDocument &document, QDomElement &root, ClientType client, const TzVersion &version) const;
    void writeKordoBilder(QDomDocument &document, QDomElement &kordo, ClientType client,
                          const TzVersion &version) const;
    void writeMultiplexer(QDomDocument &document, QDomElement &kordo) const;

    void readTecDoc(const QDomElement &tecdoc);
    void writeTecDoc(QDomDocument &document, QDomElement &root) const;

    Verhalten m_verhalten;
    Daemon m_daemon;
    Router m_router;
    Kordo m_kordo;
    QMap<int, Shop> m_shops;
    Drittanbieter m_drittanbieter;
    TecDoc m_tecdoc;
    TecComServer m_teccomServer;
    bool m_kistenkommissionierung = false;
    QMap<int, Filiale> m_filialen;
    int m_standardFiliale = 0;
    QList<WebTour> m_touren;
    QList<WebZustellGebuehr> m_zustellGebuehren;
    EinlagerungsGebuehr m_einlagerungsGebuehr;
    bool m_gueltig = false;
    bool m_sslEnable = false;
    QByteArray m_sslKey;
    QByteArray m_sslCertificate;
    QByteArray m_sslPassphrase;
    QDate m_kurseDatum;
    QMap<QString, double> m_kurse;
    QDomDocument m_kunde;
};
