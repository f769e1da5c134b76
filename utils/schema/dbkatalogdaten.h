#pragma once

#include <QString>

// The rows the schema catalogue is built from, held as constant plain data so
// that nothing runs before the first use and the build stays cheap. Only the
// catalogue build reads them; everybody else uses the DBSchema lookups.
namespace DBKatalogDaten {

enum VorgabeArt : signed char {
    VorgabeKeine,
    VorgabeZahl,
    VorgabeText,
    VorgabeWahrheitswert, // vorgabeZahl 1 or 0, stored as the flag text
};

struct SpaltenZeile
{
    short tabellenId;
    short spaltenId;
    const char *name;
    signed char typ;
    short laenge;
    bool nullable;
    VorgabeArt vorgabeArt;
    int vorgabeZahl;
    const char *vorgabeText;
    signed char rolle;
    short referenzSpalte;
    signed char referenzArt;
};

// How a partial index's condition is put together from the names of the
// columns bedingungSpalte1 and bedingungSpalte2 (both of the index's table).
enum BedingungsForm : signed char {
    BedingungKeine,
    BedingungFlagFalsch,              // c1='F'
    BedingungFlagFalschStatus45,      // c1='F' AND c2 IN (4,5)
    BedingungFlagFalschStatus23,      // c1='F' AND c2 IN (2,3)
    BedingungFlagFalschSpaltePositiv, // c1='F' AND c2 > 0
    BedingungFlagFalschOderStatus8,   // c1='F' OR status = 8
    BedingungSpaltePositiv,           // c1 > 0
    BedingungSpalteNichtNull,         // c1 IS NOT NULL
    BedingungSpalteNichtMinusEinsUndNull, // c1 != -1 AND c2 IS NULL
};

struct TabellenZeile
{
    short id;
    const char *name;
    signed char schluesselAnzahl;
    short schluessel[6];
    short sequenzSpalte;
};

struct IndexZeile
{
    short tabellenId;
    signed char art;
    bool patternOps;
    signed char spaltenAnzahl;
    short spalten[7];
    BedingungsForm bedingungsForm;
    short bedingungSpalte1;
    short bedingungSpalte2;
};

// Columns 1 to 2391 in catalogue order, in three parts.
extern const SpaltenZeile spaltenTeil1[];
extern const int spaltenTeil1Anzahl;
extern const SpaltenZeile spaltenTeil2[];
extern const int spaltenTeil2Anzahl;
extern const SpaltenZeile spaltenTeil3[];
extern const int spaltenTeil3Anzahl;

// Tables in id order, and their further indexes grouped by table.
extern const TabellenZeile tabellen[];
extern const int tabellenAnzahl;
extern const IndexZeile indexe[];
extern const int indexAnzahl;

} // namespace DBKatalogDaten
