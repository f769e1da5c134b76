#pragma once

#include "protocol/client/kordosettings.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <optional>

// The baskets the main window keeps between sessions in the client settings:
// saved under their tab's name for the next session, and taken back when
// what they were saved for is cancelled, so that the store always matches
// the baskets the user left open. A stored basket that no open tab came from
// (declined at the log-in, or kept for another customer) is never
// overwritten: the tab's basket is stored beside it under a free name.
class KordoWarenkorbAblage
{
public:
    using Eintraege = QList<KordoSettings::Warenkorbeintrag>;
    struct Korb
    {
        QString name;
        Eintraege eintraege;
    };
    // What a save replaced: per name written, the earlier contents (none
    // when the name was free).
    using Ruecknahme = QList<QPair<QString, std::optional<Eintraege>>>;

    // Writes the baskets and returns what to put back.
    Ruecknahme speichere(const QList<Korb> &koerbe);
    // Puts the store back as it was before the save.
    void nimmZurueck(const Ruecknahme &ruecknahme);

    // The open tabs hold the baskets stored under these names: a save may
    // replace them.
    void addEigenen(const QString &name) { m_eigene.insert(name); }
    void clearEigene() { m_eigene.clear(); }

    // The name a basket of that name is stored under without replacing a
    // basket that is not the tab's own.
    QString getFreienNamen(const QString &name) const;

private:
    QSet<QString> m_eigene;
};
