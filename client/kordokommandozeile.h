#pragma once

#include "utils/menge.h"

#include <QString>
#include <QStringList>

// The article request another program can give the client on its command
// line: "artikelnummer=...", "einspeiserid=..." and "menge=...". Keys are
// case-sensitive; other arguments are ignored, a key given twice counts with
// its last value. The quantity is read and checked as one typed into the
// basket; one that is refused is never replaced by another: fehler says
// why, and the article is not handed on.
struct KordoKommandozeile
{
    QString artikelnummer;
    int einspeiserId = 0;
    Menge menge = Menge::getEins();
    QString fehler;

    static KordoKommandozeile parse(const QStringList &argumente);
};
