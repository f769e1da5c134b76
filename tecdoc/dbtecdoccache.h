#pragma once

#include "utils/db/dbdealerbase.h"

#include <QByteArray>
#include <QString>

// The accessor of the table of stored TecDoc answers: one row per request
// key with the answer text and the last day on which it may be used.
class DBTecDocCache : public DBDealerBase
{
public:
    static constexpr int TabellenId = 132;

    // Opens the SQLite file and makes the table when it is missing.
    explicit DBTecDocCache(const QString &datei);
    // The same on another connection kind of the database layer (for the
    // server's database).
    DBTecDocCache(int verbindungsArt, const QString &datei);
    ~DBTecDocCache() override;

    // The stored answer text; empty when missing or expired.
    QByteArray getResponse(const QString &schluessel);
    bool setResponse(const QString &schluessel, const QByteArray &antwort, int tage);
    // Removes the expired rows (or all) and gives the room back.
    bool clear(bool nurAbgelaufene);
    int getAnzahl();

private:
    void oeffnen();
};
