#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The ISO 3166-1 country table, read once per process from the data file
// "iso-3166-1.csv" that ships beside the program. A missing file leaves it
// empty; the main window tells the user (see Land::isGeladen). Read-only after
// it is built, so lookups from any thread need no lock.
class LaenderTabelle
{
public:
    // Reads the given file; a missing or unreadable file gives an empty table.
    explicit LaenderTabelle(const QString &dateiName);

    // The table of the program's data file, built on the first call.
    static const LaenderTabelle &instance();
    static QString getDateiName();

    bool deuGeladen = false;
    // Alpha-3 (upper case) -> country name.
    QMap<QString, QString> namen;
    // Alpha-3 -> alpha-2 (upper case).
    QMap<QString, QString> alpha2;
    // Alpha-2 -> alpha-3.
    QMap<QString, QString> alpha3;
    // Every alpha-3 code, by name and then by code.
    QStringList codesNachName;
    // The same without the EU member states.
    QStringList nichtEUCodes;
};
