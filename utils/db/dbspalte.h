#pragma once

#include <QString>
#include <QVariant>

// Type code of a catalogue column. The SQL type name per driver is chosen by the
// table builders of the database layer.
namespace DBSpaltenTyp {
enum Typ : int {
    Id = 1,         // auto-numbered key
    Integer = 2,
    SmallInt = 3,
    BigInt = 4,
    Text = 5,       // unlimited length, case-insensitive on PostgreSQL
    Char = 6,       // fixed length, length in laenge
    VarChar = 7,    // maximum length in laenge
    Date = 8,
    Timestamp = 9,  // whole seconds
    TzBool = 10,    // the texts "T" and "F"
    Time = 11,
    Double = 12,
};
} // namespace DBSpaltenTyp

// Semantic role of a catalogue column; 0 for none. Only the three tenant roles
// change what the database layer does.
namespace DBSpaltenRolle {
enum Rolle : int {
    Keine = 0,
    Erzeugt = 1,
    Geaendert = 2,
    Artikelnummer = 3,
    Beschreibung = 4,
    Mitarbeiter = 5,
    Gewicht = 6,
    Mwst = 7,
    MwstSatz = 8,
    Rabatt = 9,
    AufschlagProzent = 10,
    AufschlagPreis = 11,
    Einkaufspreis = 12,
    Preiseinheit = 13,
    Bemerkung = 14,
    SystemUser = 15,
    Skontierbarkeit = 16,
    Mandant = 17,             // filled with the configured tenant
    MandantGemeinsam = 18,    // tenant 0 holds the common rows
    MandantMitGemeinsam = 19, // a tenant sees its own rows and those of tenant 0
};

inline bool isMandant(int rolle)
{
    return rolle == Mandant || rolle == MandantGemeinsam || rolle == MandantMitGemeinsam;
}
} // namespace DBSpaltenRolle

// One column of the schema catalogue. The catalogue creates every record once
// and never changes it; the database layer addresses columns by spaltenId.
class DBSpalte
{
public:
    int getTabellenId() const { return tabellenId; }
    int getSpaltenId() const { return spaltenId; }
    QString getName() const { return name; }
    int getReferenzSpalte() const { return referenzSpalte; }
    int getReferenzArt() const { return referenzArt; }
    int getRolle() const { return rolle; }
    int getTyp() const { return typ; }
    // An invalid variant means the column has no default; an empty text is a
    // default of its own.
    QVariant getVorgabe() const { return vorgabe; }
    bool isNullable() const { return nullable; }
    int getLaenge() const { return laenge; }

    int tabellenId = -1;
    int spaltenId = 0;
    QString name;
    int referenzSpalte = 0; // 0: refers to no column
    int referenzArt = 0;    // 0 to 3, carried as catalogue data only
    int rolle = DBSpaltenRolle::Keine;
    int typ = DBSpaltenTyp::Integer;
    QVariant vorgabe;
    bool nullable = false;
    int laenge = 0;         // only for Char and VarChar
};
