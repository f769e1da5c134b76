#pragma once

#include <QMap>
#include <QString>

// The ISO 639 language table, read once per process from the data file
// "iso-639.csv" that ships beside the program. A missing file leaves it empty.
// Read-only after it is built, so lookups from any thread need no lock.
class SprachenTabelle
{
public:
    // Reads the given file; a missing or unreadable file gives an empty table.
    explicit SprachenTabelle(const QString &dateiName);

    // The table of the program's data file, built on the first call.
    static const SprachenTabelle &instance();
    static QString getDateiName();

    // Alpha-3 (lower case) -> language name.
    QMap<QString, QString> namen;
    // Alpha-3 -> alpha-2 (lower case), for languages that have one.
    QMap<QString, QString> alpha2;
    // Alpha-2 -> alpha-3.
    QMap<QString, QString> alpha3;
};
