/*
 * Builds the table records from constant rows on the first call of getTabellen() and returns that
 * same list afterwards. Each record gets its name, primary key and sequence column from its own
 * row, then its further indexes from a second array. Both arrays are walked in step, so their
 * tables must come in the same order. Partial-index conditions need column names, which are looked
 * up through DBSchema during the build.
 */
#include "utils/db/dbschema.h"
#include "utils/schema/dbkatalogdaten.h"
#include "utils/tznumbers.h"

namespace {

QString spaltenName(int spaltenId)
{
    const DBSpalte *spalte = DBSchema::getSpalte(spaltenId);
    return spalte ? spalte->getName() : QString();
}

// Partial-index conditions are composed from the catalogue's column names, so
// that they always name the columns the catalogue creates.
QString bedingungAus(const DBKatalogDaten::IndexZeile &zeile)
{
    using namespace DBKatalogDaten;
    // Both names are looked up whatever the form, so an id without a column must yield an empty
    // name here.
    const QString c1 = spaltenName(zeile.bedingungSpalte1);
    const QString c2 = spaltenName(zeile.bedingungSpalte2);
    const QString flagFalsch = c1 + QStringLiteral("='") + Tz::boolToString(false) + QStringLiteral("'");
    switch (zeile.bedingungsForm) {
    case BedingungFlagFalsch:
        return flagFalsch;
    case BedingungFlagFalschStatus45:
        return flagFalsch + QStringLiteral(" AND ") + c2 + QStringLiteral(" IN (4,5)");
    case BedingungFlagFalschStatus23:
        return flagFalsch + QStringLiteral(" AND ") + c2 + QStringLiteral(" IN (2,3)");
    case BedingungFlagFalschSpaltePositiv:
        return flagFalsch + QStringLiteral(" AND ") + c2 + QStringLiteral(" > 0");
    case BedingungFlagFalschOderStatus8:
        // The column name status is fixed text in this form; c2 is not used.
        return flagFalsch + QStringLiteral(" OR status = 8");
    case BedingungSpaltePositiv:
        return c1 + QStringLiteral(" > 0");
    case BedingungSpalteNichtNull:
        return c1 + QStringLiteral(" IS NOT NULL");
    case BedingungSpalteNichtMinusEinsUndNull:
        return c1 + QStringLiteral(" != ") + QString::number(-1) + QStringLiteral(" AND ") + c2
               + QStringLiteral(" IS NULL");
    case BedingungKeine:
        break;
    }
    return QString();
}

// The row arrays have a fixed size, so the count tells how many leading entries are valid.
QList<int> spaltenListe(const short *spalten, int anzahl)
{
    QList<int> result;
    result.reserve(anzahl);
    for (int i = 0; i < anzahl; ++i)
        result.append(spalten[i]);
    return result;
}

QVector<const DBTabelle *> baueTabellen()
{
    using namespace DBKatalogDaten;

    // Never freed, like the column records: pointers handed out stay valid.
    DBTabelle *datensaetze = new DBTabelle[size_t(tabellenAnzahl)];

    QVector<const DBTabelle *> liste;
    liste.reserve(tabellenAnzahl);
    int naechsterIndex = 0;
    for (int i = 0; i < tabellenAnzahl; ++i) {
        const TabellenZeile &zeile = DBKatalogDaten::tabellen[i];
        DBTabelle &tabelle = datensaetze[i];
        const DBIndex schluessel = zeile.schluesselAnzahl > 0
                                       ? DBIndex(zeile.id, spaltenListe(zeile.schluessel, zeile.schluesselAnzahl),
                                                 DBIndex::PrimaerSchluessel, QString(), true)
                                       : DBIndex();
        tabelle.setDefinition(zeile.id, QString::fromLatin1(zeile.name), schluessel);
        tabelle.sequenzSpalte = zeile.sequenzSpalte;
        // The position carries over from table to table. With index rows for tables 3, 3, 7, table
        // 3 takes two and table 7 the third. A row whose table was already passed, or does not
        // exist, stops the position there, and it and all later rows are left out.
        for (; naechsterIndex < indexAnzahl && indexe[naechsterIndex].tabellenId == zeile.id; ++naechsterIndex) {
            const IndexZeile &index = indexe[naechsterIndex];
            tabelle.indexe.append(DBIndex(zeile.id, spaltenListe(index.spalten, index.spaltenAnzahl), index.art,
                                          bedingungAus(index), index.patternOps));
        }
        liste.append(&tabelle);
    }
    return liste;
}

} // namespace

const QVector<const DBTabelle *> &DBSchema::getTabellen()
{
    // A function-local static: concurrent first callers wait for the one build.
    static const QVector<const DBTabelle *> tabellen = baueTabellen();
    return tabellen;
}
