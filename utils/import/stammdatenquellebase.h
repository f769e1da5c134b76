#pragma once

#include "utils/gewicht.h"
#include "utils/menge.h"
#include "utils/preis.h"

#include <QString>

// The master data of one article as a master-data source delivers it to the
// data filter. The default record (gefunden false) means no article was found.
struct StammDatenArtikel
{
    bool gefunden = false;
    int interneArtikelId = 0;
    QString artikelnummer;
    QString hersteller;
    int sonstigeNummer = 0;
    QString eanCode;
    QString beschreibung;
    Preis listenpreis;
    Preis gewichteterEinkaufspreis;
    Preis gewichteterEinkaufspreisInklZielbonus;
    QString verkaufstext;
    Menge verkaufseinheit;
    int hauptlieferantNummer = 0;
    QString hauptlieferantName;
    Preis hauptlieferantEinkaufspreis;
    Preis hauptlieferantEinkaufspreisInklZielbonus;
    Preis kalkulationslieferantEinkaufspreis;
    Preis kalkulationslieferantEinkaufspreisInklZielbonus;
    Menge hauptlieferantBestelleinheit;
    Menge hauptlieferantBestellteiler;
    QString hauptlieferantArtikelnummer;
    QString hauptlieferantEinkaufswarengruppe;
    QString hauptlieferantEinkaufswarengruppenbeschreibung;
    QString hauptlieferantKonditionsschluessel;
    Menge hauptlieferantBestand;
    QString sonstiges;
    QString verkaeuferhinweis;
    QString wareneingangshinweis;
    Menge bestand;
    QString eigeneWarengruppe;
    Menge mindestbestand;
    Menge idealbestand;
    Preis pfand;
    Menge verkauftDiesesJahr;
    Menge verkauftVorjahr;
    Gewicht gewicht;
    Menge preiseinheit;
};

// Where the data filter looks article master data up (the Artikel-Stammdaten
// filter). Data filters share one source through a TzSmartPointer. This base
// knows no articles; an import that can look articles up derives from it and
// receives the texts of the five key columns its delegate named.
class StammDatenQuelleBase
{
public:
    StammDatenQuelleBase() = default;
    virtual ~StammDatenQuelleBase();

    StammDatenQuelleBase(const StammDatenQuelleBase &) = delete;
    StammDatenQuelleBase &operator=(const StammDatenQuelleBase &) = delete;

    // Whether master data can be looked up at all; the filter dialog offers
    // the master-data filter only then.
    virtual bool istVerfuegbar() const;
    virtual StammDatenArtikel getArtikel(const QString &key1, const QString &key2, const QString &key3,
                                         const QString &key4, int parameter, const QString &key5);
};
