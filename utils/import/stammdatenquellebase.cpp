/*
 * Gives a source without any articles: it reports itself unavailable, and every lookup returns the
 * not-found default record.
 */
#include "utils/import/stammdatenquellebase.h"

StammDatenQuelleBase::~StammDatenQuelleBase() = default;

bool StammDatenQuelleBase::istVerfuegbar() const
{
    return false;
}

StammDatenArtikel StammDatenQuelleBase::getArtikel(const QString &, const QString &, const QString &,
                                                   const QString &, int, const QString &)
{
    return StammDatenArtikel();
}
