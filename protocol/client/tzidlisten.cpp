#include "protocol/client/tzidlisten.h"

#include "utils/tztexts.h"

#include <QSet>

#include <algorithm>
#include <functional>

namespace Tz {

QList<int> sortiert(const QList<int> &liste, int reihenfolge)
{
    QList<int> kopie = liste;
    if (reihenfolge == 0)
        std::sort(kopie.begin(), kopie.end());
    else if (reihenfolge == 1)
        std::sort(kopie.begin(), kopie.end(), std::greater<int>());
    return kopie;
}

QList<int> ohneDuplikate(const QList<int> &liste)
{
    QList<int> ergebnis;
    QSet<int> gesehen;
    gesehen.reserve(liste.size());
    for (int wert : liste) {
        if (gesehen.contains(wert))
            continue;
        gesehen.insert(wert);
        ergebnis.append(wert);
    }
    return ergebnis;
}

QString joinIconList(const QList<Tz::Icon> &icons, bool mitLeerzeichen, bool mitUnd)
{
    QList<int> werte;
    werte.reserve(icons.size());
    for (Tz::Icon icon : icons)
        werte.append(int(icon));
    return joinIntList(werte, mitLeerzeichen, mitUnd, 0, false);
}

} // namespace Tz
