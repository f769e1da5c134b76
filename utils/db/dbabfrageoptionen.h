#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One entry of ORDER BY: a column or expression and its direction.
struct DBSortierung
{
    enum Richtung { Aufsteigend = 0, Absteigend = 1 };

    QString spalte;
    int richtung = Aufsteigend;
};

// The aggregate that wraps the single column of a SELECT.
namespace DBAggregat {
enum Aggregat : int { Keins = 0, Count = 1, Min = 2, Max = 3, MaxPlusEins = 4, Sum = 5 };
} // namespace DBAggregat

// The options of a SELECT built by DBDealerBase: everything besides columns,
// tables and condition.
struct DBAbfrageOptionen
{
    int limit = 0;   // 0 or less: no limit
    int offset = 0;  // 0 or less: no offset
    bool distinct = false;
    QStringList distinctOn;  // PostgreSQL DISTINCT ON; empty for a plain DISTINCT
    int aggregat = DBAggregat::Keins;
    QList<DBSortierung> sortierung;
    QStringList gruppierung;
    QString having;
};
