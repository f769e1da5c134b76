/*
 * Fills the three texts and orders triples by the third alone, so those with equal third texts
 * rank as equal.
 */
#include "utils/tztexttripel.h"

TzTextTripel::TzTextTripel(const QString &erster, const QString &zweiter, const QString &dritter)
    : first(erster.simplified())
    , second(zweiter.simplified())
    , third(dritter.isEmpty() ? erster : dritter)
{
}

bool TzTextTripel::operator<(const TzTextTripel &other) const
{
    return QString::compare(third, other.third, Qt::CaseSensitive) < 0;
}
