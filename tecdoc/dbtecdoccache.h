#pragma once

#include "utils/db/dbdealerbase.h"

#include <QByteArray>
#include <QString>

// The accessor of the table of stored TecDoc answers: one row per request key
// with the answer text (Base64 of its compact JSON) and the last day on which
// it may be used. Like every accessor it is made on the stack for one task and
// uses the process's shared connection to the file while it lives.
//
// The first accessor of a file in the process brings the table to the schema
// catalogue's definition: a table whose columns differ is dropped (its rows are
// only answers that can be asked again) and a missing one is created.
class DBTecDocCache : public DBDealerBase
{
public:
    static constexpr int TabellenId = 132;

    // Opens the SQLite file.
    explicit DBTecDocCache(const QString &datei);
    // The same on another connection kind of the database layer; the server's
    // database keeps the table with its own time expressions.
    DBTecDocCache(int verbindungsArt, const QString &datei);
    ~DBTecDocCache() override;

    static QString getTabellenName();

    // The stored answer text; empty when missing, expired or unreadable.
    QByteArray getResponse(const QString &schluessel);
    // Stores the answer text under the key, valid from today for tage days;
    // replaces an earlier row of the key.
    bool setResponse(const QString &schluessel, const QByteArray &antwort, int tage);
    // Removes the expired rows (or all) and gives the room back to the file.
    bool clear(bool nurAbgelaufene);
    int getAnzahl();

private:
    void oeffnen(const QString &datei);
    bool tabelleEinrichten();
};
