#pragma once

#include "tecdoc/tecdocfahrzeug.h"

#include <QMap>
#include <QMutex>

// The process-wide store of vehicles loaded by id. Every connector and thread
// shares it, so a vehicle asked once is answered from here for the rest of the
// run (until the TecDoc settings page empties it together with the answer
// cache). Only valid vehicles are stored.
class TecDocFahrzeugCache
{
public:
    static TecDocFahrzeugCache *instance();

    bool contains(const TecDocFahrzeug::FahrzeugID &id) const;
    // A copy of the stored vehicle; the empty (not valid) vehicle when missing.
    TecDocFahrzeug getFahrzeug(const TecDocFahrzeug::FahrzeugID &id) const;
    // Stores a valid vehicle, replacing one with the same id.
    void addFahrzeug(const TecDocFahrzeug &fahrzeug);
    void clear();
    int getAnzahl() const;

private:
    TecDocFahrzeugCache() = default;

    mutable QMutex m_mutex;
    QMap<TecDocFahrzeug::FahrzeugID, TecDocFahrzeug> m_fahrzeuge;
};
