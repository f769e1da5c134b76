#pragma once

#include <QList>
#include <QPair>
#include <QSignalSpy>
#include <QString>

// The state reports of the ordering-server connector as the tests compare them.
namespace ConnectorZustaende {

using Zustaende = QList<QPair<int, QString>>;

inline const QString kEmpfangen = QStringLiteral("Daten werden von Server empfangen: ");
inline const QString kWarten = QStringLiteral("Warten auf Antwort...");
inline const QString kEnde = QStringLiteral("Kommunikation mit Server beendet");

// The states a connector reported, without the receive percentages that
// arrive in between (how many there are depends on the network layer).
inline Zustaende zustaende(const QSignalSpy &spy)
{
    Zustaende liste;
    for (const QList<QVariant> &argumente : spy) {
        const int zustand = argumente.at(0).toInt();
        const QString text = argumente.at(1).toString();
        if (zustand == 0 && text.startsWith(kEmpfangen))
            continue;
        liste << qMakePair(zustand, text);
    }
    return liste;
}

} // namespace ConnectorZustaende
