#pragma once

#include "utils/menge.h"

#include <QString>
#include <QStringList>

// The article request another program can give the client on its command
// line: "artikelnummer=...", "einspeiserid=..." and "menge=...". Keys are
// case-sensitive; other arguments are ignored, a key given twice counts with
// its last value.
struct KordoKommandozeile
{
    QString artikelnummer;
    int einspeiserId = 0;
    Menge menge = Menge::getEins();

    static KordoKommandozeile parse(const QStringList &argumente);
};
