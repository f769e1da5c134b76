#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A primary key or an index of a catalogue table, its columns given by column
// id. The table builders turn it into a key clause or a CREATE INDEX statement.
class DBIndex
{
public:
    enum Art { PrimaerSchluessel = 0, Index = 1, UniqueIndex = 2 };

    DBIndex() = default;
    DBIndex(int tabellenId, const QList<int> &spaltenIds, int art = Index,
            const QString &bedingung = QString(), bool patternOps = true);
    DBIndex(int tabellenId, int spaltenId, int art = Index,
            const QString &bedingung = QString(), bool patternOps = true);

    int getTabellenId() const { return tabellenId; }
    QList<int> getSpaltenIds() const { return spaltenIds; }
    int getArt() const { return art; }
    QString getBedingung() const { return bedingung; }
    bool getPatternOps() const { return patternOps; }

    // A primary key is unique as well as a unique index.
    bool isUnique() const { return art == PrimaerSchluessel || art == UniqueIndex; }

    // The names of the columns in key order, each as table.column when mitTabelle.
    QStringList getSpaltenNamen(bool mitTabelle) const;

    int tabellenId = -1;
    QList<int> spaltenIds;
    int art = Index;
    QString bedingung;       // condition of a partial index, without WHERE
    bool patternOps = true;  // text columns indexed with pattern operator classes on PostgreSQL
};
