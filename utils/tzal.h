#pragma once

#include "utils/menge.h"
#include "utils/preis.h"

#include <QPair>
#include <QString>
#include <QStringList>

// Article helpers of the library. The base-price hint shows beside the price
// of a packaged article what it costs per reference unit (litre, kilogram,
// metre, square or cubic metre, single piece), from the article's content
// quantity or, when that is missing, from the content named in its text
// ("Motoröl 5W-30 5 Liter").
class TzAL
{
public:
    // The base price and the reference unit text; a valid 0 and an empty text
    // when no base price applies.
    static QPair<Preis, QString> getGrundPreisHinweis(const Preis &preis, const Menge &inhalt, QString text);
    // The content number standing before (or glued to) one of the unit words:
    // "5 Liter", "500ml", "2x500 ml"; 0 when there is none.
    static double getMengeVorEinheit(const QStringList &worte, const QStringList &einheiten);
};
