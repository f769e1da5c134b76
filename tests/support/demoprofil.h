#pragma once

// The demo's connection profile changed in "Verbindungen…" as the dialog
// stores it, written straight into the client settings file of a demo's
// folder (the tests of the demo server and of scripts/run --demo).

#include <QHash>
#include <QSettings>
#include <QString>
#include <QVariant>

namespace DemoProfil {

// The profile used last, renamed to neuerName with the customer number
// kunde, and made the one used last; an empty name deletes it. False when
// the file holds no profile used last.
inline bool benenneUm(const QString &einstellungen, const QString &neuerName, int kunde)
{
    QSettings client(einstellungen, QSettings::IniFormat);
    const QString alt = client.value(QStringLiteral("Profile")).toString();
    if (alt.isEmpty() || !client.childGroups().contains(QStringLiteral("Profiles")))
        return false;
    QHash<QString, QVariant> werte;
    client.beginGroup(QStringLiteral("Profiles/") + alt);
    for (const QString &schluessel : client.childKeys())
        werte.insert(schluessel, client.value(schluessel));
    client.endGroup();
    if (werte.isEmpty())
        return false;
    client.remove(QStringLiteral("Profiles"));
    client.setValue(QStringLiteral("Profile"), neuerName);
    if (!neuerName.isEmpty()) {
        werte.insert(QStringLiteral("Kundennummer"), kunde);
        for (auto it = werte.cbegin(); it != werte.cend(); ++it)
            client.setValue(QStringLiteral("Profiles/%1/%2").arg(neuerName, it.key()), it.value());
    }
    client.sync();
    return client.status() == QSettings::NoError;
}

} // namespace DemoProfil
