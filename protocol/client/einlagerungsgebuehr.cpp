/*
 * Finds a percentage in a two-level map, first by day limit and then by key, and turns the date
 * choice into text and back.
 */
#include "protocol/client/einlagerungsgebuehr.h"

QMap<int, Prozent> EinlagerungsGebuehr::getStaffel(int tage) const
{
    // upperBound gives the first limit above tage; the one before it applies.
    auto it = m_staffeln.upperBound(tage);
    // With limits 10 and 30, day 9 has no rates, days 10 to 29 use limit 10, and day 30 onwards
    // uses limit 30. An empty table also ends here, because its begin equals its end.
    if (it == m_staffeln.cbegin())
        return QMap<int, Prozent>();
    --it;
    return it.value();
}

Prozent EinlagerungsGebuehr::getProzent(int tage, int schluessel) const
{
    return getStaffel(tage).value(schluessel, Prozent());
}

void EinlagerungsGebuehr::setProzent(int tage, int schluessel, const Prozent &prozent)
{
    // Creates the day limit if it is new and overwrites a rate already there.
    m_staffeln[tage][schluessel] = prozent;
}

QString EinlagerungsGebuehr::grenzDatumToKey(int grenzDatum)
{
    switch (grenzDatum) {
    case Lieferdatum:
        return QStringLiteral("lieferdatum");
    case Rechnungsdatum:
        return QStringLiteral("rechnungsdatum");
    default:
        return QString();
    }
}

int EinlagerungsGebuehr::grenzDatumFromKey(const QString &key)
{
    if (key == grenzDatumToKey(Rechnungsdatum))
        return Rechnungsdatum;
    return Lieferdatum;
}
