#pragma once

#include "utils/db/dbspalte.h"
#include "utils/db/dbspaltendefinition.h"
#include "utils/db/dbtabelle.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// The schema catalogue of the merchandise-management database: every table and
// column by numeric id. The lists are built once per process on first use
// (concurrent first callers wait for that one build) and are read-only from
// then on, so the lookups take no lock. Lookups hand out pointers into the
// catalogue; the records live until the process ends.
namespace DBSchema {

constexpr int anzahlSpalten = 2392;  // column ids 0 to 2391, 0 being the pseudo column
constexpr int anzahlTabellen = 156;  // table ids 0 to 155

// Defaults of the three-character country and language columns.
inline constexpr char vorgabeLand[] = "DEU";
inline constexpr char vorgabeSprache[] = "deu";

// The column list: the record at position n has spaltenId n. Position 0 is the
// pseudo column "''", which stands for an empty text in a select list and for
// "no column" wherever a column id is expected.
const QVector<const DBSpalte *> &getSpalten();

// The table list: the record at position n has id n.
const QVector<const DBTabelle *> &getTabellen();

QList<int> getTabellenIds();

// Null for an id outside the lists, negative ids included.
const DBSpalte *getSpalte(int spaltenId);
const DBTabelle *getTabelle(int tabellenId);

// -1 for an id outside the column list.
int getTabellenIdOfSpalte(int spaltenId);

// The columns of a table in ascending column id.
QList<const DBSpalte *> getSpaltenOfTabelle(int tabellenId);
QList<DBSpaltenDefinition> getSpaltenDefinitionen(int tabellenId);

// (column id, role) of the table's tenant column, (0, 0) when it has none.
QPair<int, int> getMandantenSpalte(int tabellenId);

// The column name for SQL; with mitTabelle as table.column, except the pseudo
// column 0, which always stays "''". Empty for an id outside the list.
QString getSpaltenName(int spaltenId, bool mitTabelle);
QStringList getSpaltenNamen(const QList<int> &spaltenIds, bool mitTabelle);

// Empty for an id outside the list.
QString getTabellenName(int tabellenId);
QStringList getTabellenNamen(const QList<int> &tabellenIds);

} // namespace DBSchema
