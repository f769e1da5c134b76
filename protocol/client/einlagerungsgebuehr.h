#pragma once

#include "utils/prozent.h"

#include <QList>
#include <QMap>
#include <QString>

// The restocking fee a wholesaler charges on returned goods: percentages by
// the number of days since delivery or invoice, each further keyed by a
// second number of the wholesaler's own (0 being the plain rate). The server
// configuration carries it to the peers that price returns.
class EinlagerungsGebuehr
{
public:
    // The date from which the days are counted.
    enum GrenzDatum : int {
        Lieferdatum = 0,
        Rechnungsdatum = 1
    };

    int getGrenzDatum() const { return m_grenzDatum; }
    void setGrenzDatum(int grenzDatum) { m_grenzDatum = grenzDatum; }

    bool hasStaffel() const { return !m_staffeln.isEmpty(); }
    // The day limits of the table, ascending.
    QList<int> getTage() const { return m_staffeln.keys(); }
    // The rates of the largest day limit not above tage; empty below the
    // first limit.
    QMap<int, Prozent> getStaffel(int tage) const;
    // A valid 0 when the table has no such rate.
    Prozent getProzent(int tage, int schluessel) const;
    void setProzent(int tage, int schluessel, const Prozent &prozent);

    // "lieferdatum", "rechnungsdatum"; the empty text for other values.
    static QString grenzDatumToKey(int grenzDatum);
    // Exact comparison; 0 when the text is no key.
    static int grenzDatumFromKey(const QString &key);

private:
    int m_grenzDatum = Lieferdatum;
    QMap<int, QMap<int, Prozent>> m_staffeln;
};
