#include "client/kordowarenkorbablage.h"

#include "utils/tzlog.h"
#include "utils/tzsettings.h"

QString KordoWarenkorbAblage::getFreienNamen(const QString &name) const
{
    const QStringList vergeben = KordoSettings::instance()->getWarenkorbNamen();
    if (m_eigene.contains(name) || !vergeben.contains(name))
        return name;
    QString frei = name;
    for (int n = 2; vergeben.contains(frei) && !m_eigene.contains(frei); ++n)
        frei = QStringLiteral("%1 (%2)").arg(name).arg(n);
    return frei;
}

KordoWarenkorbAblage::Ruecknahme KordoWarenkorbAblage::speichere(const QList<Korb> &koerbe)
{
    KordoSettings *settings = KordoSettings::instance();
    Ruecknahme ruecknahme;
    for (const Korb &korb : koerbe) {
        if (korb.eintraege.isEmpty())
            continue;
        const QString name = getFreienNamen(korb.name);
        std::optional<Eintraege> vorher;
        if (settings->getWarenkorbNamen().contains(name))
            vorher = settings->getWarenkorb(name);
        QString fehler;
        if (!settings->setWarenkorb(name, korb.eintraege, &fehler)) {
            // The tab's name was checked when it was made; the crash copy,
            // which numbers its baskets, still holds the lines.
            Tz::logWarning(QStringLiteral("Warenkorb nicht gespeichert"), name, fehler);
            continue;
        }
        m_eigene.insert(name);
        ruecknahme.append(qMakePair(name, vorher));
    }
    // On disk before the tabs are emptied: the process may die any moment.
    PelmoraClientSettings::getTzSettings()->sync();
    return ruecknahme;
}

void KordoWarenkorbAblage::nimmZurueck(const Ruecknahme &ruecknahme)
{
    KordoSettings *settings = KordoSettings::instance();
    for (const auto &eintrag : ruecknahme) {
        if (eintrag.second)
            settings->setWarenkorb(eintrag.first, *eintrag.second);
        else
            settings->removeWarenkorb(eintrag.first);
    }
    PelmoraClientSettings::getTzSettings()->sync();
}
