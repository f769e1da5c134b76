#pragma once

#include "utils/onlinesystemdaten.h"

#include <QString>

// One supplier the client can order from in multiplexer mode, as the server
// configuration lists it: the supplier's id and name, the access data of the
// outside ordering system through which it is reached, and its settings
// (delivery charges, their links to the client's own, a hint and the data
// suppliers it covers). The multiplexer settings edit copies of these.
struct MultiplexerLieferant
{
    int id = 0;
    QString name;
    OnlineSystemDaten onlineSystemDaten;
    MultiplexerLieferantEinstellungen einstellungen;
};
