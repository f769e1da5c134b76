#pragma once

#include "utils/tzicons.h"

#include <QList>
#include <QString>

// Small helpers for lists of ids: the server configuration, the tables and
// the TecDoc client sort id lists and drop repeated ids before they show or
// send them, and icon lists are keyed by their numbers.
namespace Tz {

// A sorted copy: order 0 ascending, 1 descending; any other order leaves the
// copy as it was.
QList<int> sortiert(const QList<int> &liste, int reihenfolge);
// A copy that keeps the first occurrence of every value, in input order.
QList<int> ohneDuplikate(const QList<int> &liste);
// The icons' numbers joined by "," (", " with mitLeerzeichen, the last one
// after "und" with mitUnd); never shortened.
QString joinIconList(const QList<Tz::Icon> &icons, bool mitLeerzeichen, bool mitUnd);

} // namespace Tz
