#pragma once

#include "client/basket/kordowarenkorb.h"
#include "utils/gewicht.h"
#include "utils/steuersummen.h"

#include <QDate>
#include <QList>
#include <QVector>

#include <array>

// What the article-request tab remembers about its rows so that adding one
// row to a long basket costs the same as adding it to a short one: which rows
// fill the columns that are shown only when some row needs them (counted, not
// searched), and up to which row the row captions are right.
class KordoZeilenBuch
{
public:
    enum Merkmal : int {
        Lieferant = 0,
        Pfand,
        Umweltbeitrag,
        Beschaffungskosten,
        Altteilsteuer,
        Listenpreis,
        Lieferzeit,
        Ersatzartikel,
        // A substitute button on a row without stock of its own.
        ErsatzOhneBestand,
        // A text line: its row caption says "Text".
        Text,
        MerkmalAnzahl
    };

    // Rows beyond the new count are forgotten, new rows start without marks.
    void setAnzahl(int anzahl);
    // These rows (ascending) are taken out; those behind them move up with
    // their marks, and their captions must be written again.
    void entferneZeilen(const QList<int> &rows);
    int getAnzahl() const { return m_zeilen.size(); }
    void setMerkmal(int row, Merkmal merkmal, bool gesetzt);
    bool hat(Merkmal merkmal) const { return m_zaehler[merkmal] > 0; }
    bool hat(int row, Merkmal merkmal) const
    {
        return row >= 0 && row < m_zeilen.size() && (m_zeilen.at(row) & (1u << merkmal));
    }

    // Rows in front of this one show their caption; each row's mark Text
    // says which kind of caption it shows.
    int getTitelGueltig() const { return m_titelGueltig; }
    void setTitelGueltig(int anzahl) { m_titelGueltig = anzahl; }
    // The caption of this row and of those behind it must be written again.
    void verwerfeTitelAb(int row);

private:
    QVector<quint16> m_zeilen;
    std::array<int, MerkmalAnzahl> m_zaehler{};
    int m_titelGueltig = 0;
};

// The basket totals of the tab, kept up to date line by line: an appended
// line is added, a changed or deleted one gives the totals its new share in
// place of its old, so that a key in a long basket does not count every line
// again. Where that could not give what a fresh count gives (see
// KordoWarenkorb::replaceSteuerBeitrag, and weights below zero or beyond the
// largest), all lines are counted again in their order; what each line gives
// the totals is kept per row meanwhile, so that only the rows changed are
// worked out anew.
class KordoSummenBuch
{
public:
    // Any line may have changed: all are worked out anew.
    void verwerfe();
    // A line was drawn again; a counted one may have changed.
    void zeileGeaendert(int row);
    // These lines hold other articles now, wherever they stand.
    void positionenGeaendert(const QList<KordoVerkaufsPositionsWrapper> &positionen);
    // These rows (ascending) are taken out; those behind them move up with
    // what they give the totals.
    void entferneZeilen(const QList<int> &rows);
    const SteuerSummen &getSummen(const KordoWarenkorb &warenkorb);
    const Gewicht &getGewicht() const { return m_gewicht; }
    int getGezaehlt() const { return m_gezaehlt; }
    // Lines added to the totals by the last getSummen, for a test that a
    // change does not count the others again.
    int getZuletztGezaehlt() const { return m_zuletztGezaehlt; }
    // Rows whose share is kept, for a test that only changed lines are worked out.
    int getBekannt() const;

private:
    struct Beitrag
    {
        // The line the share was worked out from; none while unknown.
        const KordoVerkaufsPosition *position = nullptr;
        KordoWarenkorb::SteuerBeitrag steuer;
        Gewicht gewicht;
    };

    // Takes the counted share of the row out of the totals and, with neu,
    // puts that share in its place; false, with the totals untouched, where
    // only a count of all lines gives the same.
    bool ersetze(int row, const Beitrag *neu);

    bool m_gueltig = false;
    int m_gezaehlt = 0;
    int m_zuletztGezaehlt = 0;
    // Counted lines of a weight below zero: with them the weight, kept
    // within its bounds as it grows, depends on the order of the lines.
    int m_negativeGewichte = 0;
    SteuerSummen m_summen;
    Gewicht m_gewicht;
    QVector<Beitrag> m_beitraege;
    // What the shares were worked out with: the configuration's price mode
    // and charges, the country, and the day that picks the VAT rate.
    KordoWarenkorb::SteuerRahmen m_rahmen;
    QDate m_tag;
};
