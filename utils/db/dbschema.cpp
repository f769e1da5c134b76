/*
 * Answers questions about the catalogue from the two lists that getSpalten and getTabellen supply.
 * A single id serves directly as a list position after a range check, while questions about a
 * whole table walk the entire column list and compare tabellenId. The name and id helpers build on
 * getSpalte and getTabelle, so an id outside the lists comes back as null, -1 or an empty text
 * instead of reading past the end.
 */
#include "utils/db/dbschema.h"

#include <array>

namespace DBSchema {

QList<int> getTabellenIds()
{
    QList<int> ids;
    ids.reserve(anzahlTabellen);
    for (int id = 0; id < anzahlTabellen; ++id)
        ids.append(id);
    return ids;
}

const DBSpalte *getSpalte(int spaltenId)
{
    const QVector<const DBSpalte *> &spalten = getSpalten();
    if (spaltenId < 0 || spaltenId >= spalten.size())
        return nullptr;
    return spalten.at(spaltenId);
}

const DBTabelle *getTabelle(int tabellenId)
{
    const QVector<const DBTabelle *> &tabellen = getTabellen();
    if (tabellenId < 0 || tabellenId >= tabellen.size())
        return nullptr;
    return tabellen.at(tabellenId);
}

int getTabellenIdOfSpalte(int spaltenId)
{
    const DBSpalte *spalte = getSpalte(spaltenId);
    return spalte ? spalte->tabellenId : -1;
}

QList<const DBSpalte *> getSpaltenOfTabelle(int tabellenId)
{
    QList<const DBSpalte *> result;
    for (const DBSpalte *spalte : getSpalten()) {
        if (spalte->tabellenId == tabellenId)
            result.append(spalte);
    }
    return result;
}

QList<DBSpaltenDefinition> getSpaltenDefinitionen(int tabellenId)
{
    QList<DBSpaltenDefinition> result;
    for (const DBSpalte *spalte : getSpalten()) {
        if (spalte->tabellenId != tabellenId)
            continue;
        DBSpaltenDefinition definition;
        definition.name = spalte->name;
        definition.typ = spalte->typ;
        definition.laenge = spalte->laenge;
        // Copied as a variant, so that "no default" (invalid) stays distinct from an empty text.
        definition.vorgabe = spalte->vorgabe;
        definition.nullable = spalte->nullable;
        result.append(definition);
    }
    return result;
}

QPair<int, int> getMandantenSpalte(int tabellenId)
{
    // Worked out for all tables in one pass on first use: the catalogue never
    // changes, and a table built once needs no lock against concurrent first
    // callers.
    using Paar = QPair<int, int>;
    static const std::array<Paar, anzahlTabellen> mandantenSpalten = [] {
        std::array<Paar, anzahlTabellen> result;
        // Tables without a tenant column keep this pair. Column id 0 is the pseudo column, so the
        // pair can't be mistaken for a real hit.
        result.fill(Paar(0, 0));
        for (const DBSpalte *spalte : getSpalten()) {
            // A record whose tabellenId lies outside the table range, such as the default -1, must
            // be passed over before the value indexes the array. Later records overwrite earlier
            // ones, so of two tenant columns in one table the higher column id would win.
            if (spalte->tabellenId >= 0 && spalte->tabellenId < anzahlTabellen
                && DBSpaltenRolle::isMandant(spalte->rolle))
                result[size_t(spalte->tabellenId)] = Paar(spalte->spaltenId, spalte->rolle);
        }
        return result;
    }();
    if (tabellenId < 0 || tabellenId >= anzahlTabellen)
        return Paar(0, 0);
    return mandantenSpalten[size_t(tabellenId)];
}

QString getSpaltenName(int spaltenId, bool mitTabelle)
{
    const DBSpalte *spalte = getSpalte(spaltenId);
    if (!spalte)
        return QString();
    if (mitTabelle && spalte->spaltenId != 0)
        return getTabellenName(spalte->tabellenId) + QLatin1Char('.') + spalte->name;
    return spalte->name;
}

QStringList getSpaltenNamen(const QList<int> &spaltenIds, bool mitTabelle)
{
    QStringList result;
    result.reserve(spaltenIds.size());
    // An unknown id still adds an empty entry, so position n of the result belongs to position n
    // of the input.
    for (int spaltenId : spaltenIds)
        result.append(getSpaltenName(spaltenId, mitTabelle));
    return result;
}

QString getTabellenName(int tabellenId)
{
    const DBTabelle *tabelle = getTabelle(tabellenId);
    return tabelle ? tabelle->name : QString();
}

QStringList getTabellenNamen(const QList<int> &tabellenIds)
{
    QStringList result;
    result.reserve(tabellenIds.size());
    for (int tabellenId : tabellenIds)
        result.append(getTabellenName(tabellenId));
    return result;
}

} // namespace DBSchema
