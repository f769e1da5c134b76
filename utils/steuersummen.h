#pragma once

#include "utils/mehrwertsteuer.h"
#include "utils/menge.h"
#include "utils/preis.h"
#include "utils/prozent.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QVector>

#include <cstring>

// The totals of a basket: net and gross sums after the basket discount, the
// list-price sums and the old-part tax of exchange parts. Lines are grouped by
// VAT rate kind and rate, because VAT is computed once per group, not per
// line; net lines get VAT on top, gross lines have it taken out. Every total
// is rounded to cents as it grows. A basket fills a fresh object whenever it
// needs its totals.
class SteuerSummen
{
public:
    struct Schluessel
    {
        int steuerSatz = MehrwertSteuer::Normal;
        MehrwertSteuer satz;

        bool operator<(const Schluessel &other) const
        {
            if (steuerSatz != other.steuerSatz)
                return steuerSatz < other.steuerSatz;
            return satz < other.satz;
        }
    };

    // Price modes of a line.
    enum PreisModus { Netto = 0, Brutto = 1 };

    // An exact count of hundred-millionths in 128 bits, kept byte-wise:
    // Qt's maps place their nodes at 8 bytes, where a 128-bit integer
    // wants 16 and is read wrongly aligned.
    class Einheiten
    {
    public:
        Einheiten() = default;
        Einheiten(__int128 wert) { std::memcpy(m_bytes, &wert, sizeof wert); }
        operator __int128() const
        {
            __int128 wert;
            std::memcpy(&wert, m_bytes, sizeof wert);
            return wert;
        }
        Einheiten &operator+=(__int128 wert) { return *this = Einheiten(__int128(*this) + wert); }
        Einheiten &operator-=(__int128 wert) { return *this = Einheiten(__int128(*this) - wert); }

    private:
        unsigned char m_bytes[sizeof(__int128)] = {};
    };
    struct Eintrag
    {
        int positionsTyp = 0;
        int preisModus = Netto;
        Menge menge;
        // Unit price times quantity; in cents for net lines.
        Preis nettoBetrag;
        // The line amount as given: the gross line total of a gross line.
        Preis zeilenBetrag;
        // Net list price times quantity; in cents for net lines.
        Preis listenBetrag;
        Prozent zweiterAnteil;
        // The share of the line that takes the discount (normally 100 or 0 %).
        Prozent rabattAnteil;
        // Decimals of gross unit prices.
        int nachkommastellen = 2;
        // List price times quantity before any rounding, in hundred-millionths.
        Einheiten listenEinheiten;
    };

    SteuerSummen() = default;

    // With mitRabatt the discount goes back to 0 as well.
    void clear(bool mitRabatt = false);
    void setRabatt(const Prozent &rabatt) { m_rabatt = rabatt; }
    const Prozent &getRabatt() const { return m_rabatt; }

    void addPosition(int positionsTyp, int preisModus, const Preis &einzelpreis, const Preis &zeilenBetrag,
                     const Menge &menge, const MehrwertSteuer &satz, int steuerSatz, const Preis &listenpreis,
                     const Prozent &zweiterAnteil, const Prozent &rabattAnteil, int nachkommastellen);
    // An exchange part: price times quantity joins the old-part base of the rate.
    void addAltteil(const Preis &preis, const MehrwertSteuer &satz, const Menge &menge);
    void removeAltteil(const Preis &preis, const MehrwertSteuer &satz, const Menge &menge);

    // A line already counted changes or goes without counting the others
    // again. That gives the totals of a fresh count only while every line's
    // list amount is whole cents (the list total is rounded as it grows,
    // which an amount taken out cannot undo otherwise): ask first.
    bool isAenderbar() const { return m_listenUngerade == 0; }
    static bool isGanzeCent(const Preis &listenpreis, const Menge &menge);
    // The index-th line of the group, counted in the order added, gives these
    // amounts now; it keeps its place.
    void replacePosition(int index, int positionsTyp, int preisModus, const Preis &einzelpreis,
                         const Preis &zeilenBetrag, const Menge &menge, const MehrwertSteuer &satz, int steuerSatz,
                         const Preis &listenpreis, const Prozent &zweiterAnteil, const Prozent &rabattAnteil,
                         int nachkommastellen);
    // The index-th line of the group goes; those behind it move up.
    void removePosition(const Schluessel &schluessel, int index);

    // Net total with the discount.
    Preis getSumme() const;
    Preis getSummeBrutto(bool mitRabatt = true) const;
    Preis getListenpreis() const { return m_listenpreis; }
    // Gross list total plus the old-part tax.
    Preis getListenpreisBrutto() const;
    Preis getAltteilsteuer() const;

    QList<Schluessel> getSchluessel() const { return m_gruppen.keys(); }
    QVector<Eintrag> getEintraege(const Schluessel &schluessel) const { return m_gruppen.value(schluessel); }
    Preis getNetto(const Schluessel &schluessel, int preisModus, bool mitRabatt) const;
    Preis getMwst(const Schluessel &schluessel, int preisModus, bool mitRabatt) const;
    // The group's amounts of one price mode, summed per discountable share,
    // in the text order of the shares' hundredths.
    QList<QPair<Prozent, Preis>> getAnteilSummen(const Schluessel &schluessel, int preisModus) const;

private:
    // The share sums with the discount taken off where it applies.
    QList<Preis> getReduzierteSummen(const Schluessel &schluessel, int preisModus, bool mitRabatt) const;

    // The amounts of a group's lines of one price mode, summed as they are
    // added, so that the totals of a long basket do not go over every line
    // again each time one is added.
    // Amounts are summed in whole hundred-millionths, so that a line taken
    // out again leaves the sum a fresh count of the other lines gives.
    struct AnteilSumme
    {
        Prozent anteil;
        Einheiten einheiten;
        int zeilen = 0;
    };
    struct AnteilSummen
    {
        // Every line: the one sum without a discount.
        Einheiten alle;
        int zeilen = 0;
        // Per discountable share, keyed by its hundredths as text.
        QMap<QString, AnteilSumme> jeAnteil;
    };
    static Eintrag getEintrag(int positionsTyp, int preisModus, const Preis &einzelpreis, const Preis &zeilenBetrag,
                              const Menge &menge, const Preis &listenpreis, const Prozent &zweiterAnteil,
                              const Prozent &rabattAnteil, int nachkommastellen);
    // Adds (richtung 1) or takes out (-1) what the line gives the sums
    // that do not depend on the order of the lines.
    void bucheBetrag(const Schluessel &schluessel, const Eintrag &eintrag, int richtung);

    Prozent m_rabatt;
    Preis m_listenpreis;
    // The list total exactly, and how many lines' list amounts are not
    // whole cents.
    Einheiten m_listenEinheiten;
    int m_listenUngerade = 0;
    QMap<MehrwertSteuer, Einheiten> m_altteile;
    QMap<Schluessel, QVector<Eintrag>> m_gruppen;
    // The emptied lists of the groups before the last clear, with their
    // room: a long basket counted again fills them without growing them
    // anew line by line.
    QMap<Schluessel, QVector<Eintrag>> m_leereGruppen;
    // The key text of the last line's discountable share: most lines share
    // one, and the text is made only when it changes.
    qint64 m_anteilCent = 0;
    QString m_anteilText;
    // By group, then by price mode.
    QMap<Schluessel, QMap<int, AnteilSummen>> m_anteilSummen;
    // The gross list total without old-part tax, while it is known.
    mutable Preis m_listenBruttoSumme;
    mutable bool m_listenBruttoGueltig = true;
};

// Plain numbers only: a basket's totals move their lines in memory as the
// lists grow instead of copying them one by one.
Q_DECLARE_TYPEINFO(SteuerSummen::Eintrag, Q_MOVABLE_TYPE);
