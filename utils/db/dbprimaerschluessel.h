#pragma once

#include <QString>
#include <QStringList>

// The primary key of a live table: the key constraint's name and its columns
// in key order.
struct DBPrimaerSchluessel
{
    QString name;
    QStringList spalten;
};
