/*
 * Describes one key or index of a catalogue table and resolves its column ids to names through
 * DBSchema; the single-column constructor passes a one-element list to the other one.
 */
#include "utils/db/dbindex.h"

#include "utils/db/dbschema.h"

DBIndex::DBIndex(int tabellenId, const QList<int> &spaltenIds, int art, const QString &bedingung, bool patternOps)
    : tabellenId(tabellenId)
    , spaltenIds(spaltenIds)
    , art(art)
    , bedingung(bedingung)
    , patternOps(patternOps)
{
}

DBIndex::DBIndex(int tabellenId, int spaltenId, int art, const QString &bedingung, bool patternOps)
    : DBIndex(tabellenId, QList<int>{spaltenId}, art, bedingung, patternOps)
{
}

QStringList DBIndex::getSpaltenNamen(bool mitTabelle) const
{
    return DBSchema::getSpaltenNamen(spaltenIds, mitTabelle);
}
