#pragma once

#include "utils/menge.h"
#include "utils/preis.h"

#include <QPair>
#include <QString>
#include <QStringList>

// The base price shown beside the price of a packaged article: the price per
// litre, kilogram, metre, square or cubic metre, or per single piece of a set.
// The content comes from the article's content quantity, or, when that is
// missing, from its name ("Motoröl 5W-30 5 Liter", "Schrauben 100 Stk.").
class TzAL
{
public:
    // The base price and its reference unit ("m", "l", "kg", "m²", "m³",
    // "Einzelstück"); a valid 0 and an empty unit when none applies.
    static QPair<Preis, QString> getGrundPreisHinweis(const Preis &preis, const Menge &inhalt, QString text);
    // The content number that stands before one of the unit words (also
    // written together, "500ml", or as a product, "2x500 ml"); 0 when none.
    static double getMengeVorEinheit(const QStringList &worte, const QStringList &einheiten);
};
