#pragma once

#include "utils/db/dbspalte.h"

#include <QString>
#include <QVariant>

// A column as table creation needs it: what CREATE TABLE writes of a catalogue
// column.
struct DBSpaltenDefinition
{
    QString name;
    int typ = DBSpaltenTyp::Integer;
    int laenge = 0;
    QVariant vorgabe; // invalid: no default
    bool nullable = false;
};
