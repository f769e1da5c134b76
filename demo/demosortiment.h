#pragma once

#include "utils/menge.h"
#include "utils/preis.h"

#include <QDomDocument>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class QXmlStreamWriter;

// One article of the demo assortment with everything the demo server tells
// the client about it.
struct DemoArtikel
{
    struct Lager
    {
        int filialId = 0;
        Menge bestand;
    };
    struct Zusatz
    {
        int id = 0;
        Menge menge;
    };

    int id = 0;
    QString artikelnummer;
    QString herstellernummer;
    QString hersteller;
    int einspeiserId = 0;
    QString beschreibung;
    QString eancode;
    Preis listenpreis;
    // Net price per piece from a quantity on, ascending.
    QList<QPair<Menge, Preis>> staffeln;
    int gewicht = 0; // grams
    bool paketfaehig = false;
    bool sperrgut = false;
    bool gefahrgut = false;
    bool altteiltausch = false;
    Preis pfand;
    // Per piece, like the deposit.
    Preis umweltbeitrag;
    // Once per order line.
    Preis beschaffungskosten;
    Menge maximalverkaufsmenge;
    QList<Lager> bestaende;
    // The outside supplier's warehouse has it (see DemoSortiment::Extern).
    bool extern_ = false;
    QList<int> ersatzIds;
    QList<Zusatz> zusatz;

    // The net price of one piece at that quantity (the tier it falls in; the
    // first tier below every tier).
    Preis getNettoPreis(const Menge &menge) const;
    Menge getBestand(int filialId) const;
};

// The demo server's assortment: a few hundred articles made, always the
// same way, from the compact table demo/data/sortiment.csv; searched the way
// a server searches its articles, and written as the protocol's article
// element.
class DemoSortiment
{
public:
    struct Filiale
    {
        int id = 0;
        QString name;
    };
    struct Extern
    {
        QString name;
        int minuten = 0;
        QString meldung;
    };
    struct Lieferant
    {
        int id = 0;
        QString name;
        double preisFaktor = 1.0;
        int minuten = 0;
    };

    // Reads the table; false with a message naming the line when a line
    // cannot be read.
    bool lese(const QString &tabelle, QString *fehler = nullptr);
    // The table built into the demo.
    static QString getStandardTabelle();

    QList<DemoArtikel> getArtikel() const { return m_artikel; }
    int getAnzahl() const { return m_artikel.size(); }
    // Null when no article has that id.
    const DemoArtikel *findeId(int id) const;
    // The article of exactly this article number (blanks and case aside).
    const DemoArtikel *findeNummer(const QString &nummer) const;
    // The articles a search text names: those whose article number, maker's
    // number or EAN equal it without regard to blanks, punctuation and case;
    // when none does (with anfang always, after those), those whose article
    // number or maker's number begins with it. A maker's name or data
    // supplier id narrows the search. At most maxTreffer articles, each in
    // assortment order.
    QList<const DemoArtikel *> suche(const QString &muster, bool anfang, const QString &hersteller = QString(),
                                     int einspeiserId = 0, int maxTreffer = 50) const;
    QList<const DemoArtikel *> sucheEan(const QString &ean) const;

    Prozent getMwst() const;
    QList<Filiale> getFilialen() const { return m_filialen; }
    QList<Lieferant> getLieferanten() const { return m_lieferanten; }
    // Null when no supplier has that id.
    const Lieferant *findeLieferant(int id) const;
    // The supplier's net price of one piece at that quantity: the
    // assortment's price at that quantity times the supplier's factor, to
    // the cent. The article answer quotes it, the supplier's order charges it.
    static Preis getLieferantenPreis(const DemoArtikel &artikel, const Lieferant &lieferant, const Menge &menge);

    // Writes the article element for the answer to query anfrageId about
    // menge pieces; with mitLieferanten the suppliers of the multiplexer
    // profile state their prices and stock too. Written as text straight
    // away: an answer of thousands of articles built as a document first
    // cost the server more than all else of the exchange.
    void schreibe(QXmlStreamWriter &xml, const DemoArtikel &artikel, int anfrageId, const Menge &menge,
                  bool mitLieferanten) const;

    // Upper case, only letters and digits: how numbers are compared.
    static QString normalisiert(const QString &nummer);
    // The 13-digit EAN of a number of 12 digits, with its check digit.
    static QString ean13(qint64 zwoelfStellen);

private:
    bool leseArtikelZeile(const QStringList &felder, QString *fehler);
    void verknuepfe(const QHash<int, QPair<QString, QString>> &verweise);

    double m_mwst = 20.0;
    QList<Filiale> m_filialen;
    Extern m_extern;
    QList<Lieferant> m_lieferanten;
    QList<DemoArtikel> m_artikel;
    QHash<int, int> m_index;             // id -> position in m_artikel
    QHash<QString, QList<int>> m_nummern; // normalised number -> positions
};
