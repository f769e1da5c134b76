#pragma once

#include "utils/import/importattribut.h"

#include <QList>

// The attribute list the data-filter tests build their filters on: the
// "IGNORIEREN" entry first, article columns with placeholders, a price column
// (kind 9), a column whose key is no number but whose id is 7, a column
// without placeholder and a help column.
namespace ImportAttributTestListe {

enum Spalte {
    Ignorieren = -1,
    Artikelnummer = 1,
    Anzahl = 2,
    Einkaufspreis = 3,
    Verkaufspreis = 4,
    Bezeichnung = 5,
    Sieben = 7,
    OhnePlatzhalter = 8,
    Hilfsspalte = 1000
};

QList<ImportAttribut> attribute();

} // namespace ImportAttributTestListe
