/*
 * Reduces a price to one piece, dividing by its unit quantity.
 */
#include "tecdoc/tecdocartikelinfo.h"

Preis TecDocArtikel::ArtikelInfo::preisMitEinheit(const Preis &preis, const Menge &einheit, int art)
{
    if (art == 1 || einheit.isNull())
        return preis;
    return preis / einheit;
}
