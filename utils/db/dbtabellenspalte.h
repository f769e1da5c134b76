#pragma once

#include <QString>
#include <QVariant>

// A column of a live table as the database reports it back, for stores that
// compare their tables with the columns they expect.
struct DBTabellenSpalte
{
    QString name;
    int typ = 0;      // DBSpaltenTyp, 0 for a type the layer does not know
    int laenge = 0;   // only for CHAR and VARCHAR
    bool nullable = false;
    QVariant vorgabe; // the default, cleaned of casts; null for none
};
