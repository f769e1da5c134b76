#pragma once

#include "protocol/client/pelmoraconfigtecdoc.h"
#include "protocol/model/vkekpreis.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUrl>

// The settings of one of the wholesaler's web shops as the server
// configuration carries them: appearance and behaviour switches, the
// traffic-light rules of the stock display, legal texts, TecDoc presets,
// payment-method prices, bank and PayPal details, shipping countries and the
// ids of outside web services. The ordering client keeps them only to hand
// them on; PelmoraConfig reads and writes them (readShop, writeShop).
// Reached as PelmoraConfig::Shop.
struct PelmoraConfigShop
{
    enum RechtsText : int {
        Barrierefreiheit = 1,
        Altoelverordnung = 2,
        Kundenhinweis = 3,
        Agb = 4,
        Impressum = 5,
        Widerrufsbelehrung = 6,
        Batterieverordnung = 7,
        Datenschutz = 8,
        Versandbedingungen = 9,
        Reklamationen = 10,
        Altteilpfand = 11
    };

    // Cases of the stock traffic light (1 is not used).
    enum AmpelFall : int {
        KeinBestand = 0,
        MindestbestandVorhanden = 2,
        Angebote = 3,
        KurzfristigBeschaffbar = 4,
        ExternVerfuegbar = 5,
        AndereFilialeVerfuegbar = 6
    };

    enum AmpelFarbe : int {
        Rot = 1,
        Gelb = 2,
        Gruen = 3
    };

    enum BildAnsicht : int {
        BildDetail = 0,
        BildListe = 1,
        BildEinspaltig = 2,
        BildZweispaltig = 3,
        BildDreispaltig = 4,
        BildVierspaltig = 5
    };

    enum NummernAnzeige : int {
        AnzeigeArtikelnummer = 0,
        AnzeigeHerstellernummer = 1,
        AnzeigeArtikelId = 2
    };

    // Every value but 0 searches the offers only.
    enum Suchraum : int {
        SuchraumKomplett = 0,
        SuchraumAngebote = 1
    };

    enum Wartungsarbeiten : int {
        KeineWartungsarbeiten = 0,
        WartungsarbeitenEndverbraucher = 1,
        WartungsarbeitenGesamt = 2
    };

    // A country the shop ships to, with the delivery charges offered there.
    struct Versandland
    {
        QString alpha3;
        QSet<int> zgids;
    };

    // The country is the standard country of the country registry.
    PelmoraConfigShop();

    // The legal-text type's key with "_endverbraucher" or
    // "_geschaeftskunden"; the empty text for other types.
    static QString rechtsTextTag(int typ, bool endverbraucher);
    // The type (1 to 11) whose tag equals tag, with the audience it names; -1
    // when none does.
    static int rechtsTextFromTag(const QString &tag, bool &endverbraucher);
    // "artikelnummer", "herstellernummer", "artikelid"; empty for others.
    static QString nummernAnzeigeToKey(int anzeige);

    QUrl url;
    bool artikelbeschreibungInUrl = false;
    int knr = 0;
    QString land;
    QMap<int, QString> rechtsTexteEndverbraucher;
    QMap<int, QString> rechtsTexteGeschaeftskunden;
    bool tecdoc = true;
    bool beschreibungstextzeile = false;
    bool auslaufartikelIgnorieren = false;
    bool motorcodesucheExakt = false;
    QList<int> fahrzeugherstellerids;
    int wartungsarbeiten = KeineWartungsarbeiten;
    QString wartungsarbeitenText;
    // AmpelFall -> the server's light for that case.
    QMap<int, int> ampelverhaltenEndverbraucher;
    QMap<int, int> ampelverhaltenGeschaeftskunden;
    int artikelnummernanzeige = AnzeigeArtikelnummer;
    bool listenpreisanzeige = true;
    bool verfuegbarkeitsanzeige = true;
    bool externverfuegbarkeitsanzeige = true;
    bool zusatzartikelnummernanzeige = false;
    bool passwortchange = true;
    bool bestellbestaetigungsemail = true;
    // AmpelFarbe -> text.
    QMap<int, QString> bestandstexte;
    QMap<int, QString> lieferzeithinweise;
    // BildAnsicht -> width in pixels.
    QMap<int, int> bilderbreiten;
    QList<Versandland> versandlaender;
    // Payment-method id -> its price.
    QMap<int, VkEkPreis> zahlungsarten;
    QString kontoinhaber;
    QString bank;
    QString iban;
    QString bic;
    bool direktzahlen = false;
    QString paypalClientId;
    int artikelSuchraum = SuchraumKomplett;
    int artikelSuchergebnis = 50;
    int artikelProSeite = 10;
    int artikelSortierung = PelmoraConfigTecDoc::SortierungBestand;
    bool artikelSortierungBrowser = true;
    bool wartemeldung = true;
    bool agbPflichtGewerbekunden = true;
    bool warenkorbArtikellisteEndverbraucher = false;
    bool warenkorbArtikelbemerkungEndverbraucher = false;
    bool warenkorbArtikelOhneBestandEndverbraucher = false;
    bool artikelOhneBilderAusblendenEndverbraucher = true;
    QString willkommenstext;
    bool kundeanlegen = true;
    bool sucheNurBeiAngemeldetenKunden = false;
    bool fahrzeugauswahlStartseite = false;
    bool baugruppenabweichung = false;
    PelmoraConfigTecDoc::EinspeiserVorgaben endverbraucherEinspeiser;
    PelmoraConfigTecDoc::SortierungsVorgaben endverbraucherSortierung;
    PelmoraConfigTecDoc::EinspeiserVorgaben geschaeftskundenEinspeiser;
    PelmoraConfigTecDoc::SortierungsVorgaben geschaeftskundenSortierung;
    QList<int> zustellgebuehrReihenfolge;
    QString googleAnalyticsAffiliation;
    QString googleConversionId;
    QString googleConversionLabel;
    QString trustedShopsId;
    QString idealoKnr;
};
