#include "client/kordowarenkorbablage.h"

#include "utils/tzlog.h"
#include "utils/tzsettings.h"

#include <algorithm>

namespace {

// The entries of the basket that are only in its tab.
KordoWarenkorbAblage::Eintraege nurImReiter(const KordoWarenkorbAblage::Korb &korb)
{
    KordoWarenkorbAblage::Eintraege rest = korb.eintraege;
    for (const KordoSettings::Warenkorbeintrag &eintrag : korb.gespeichert)
        rest.removeOne(eintrag);
    return rest;
}

} // namespace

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

void KordoWarenkorbAblage::schreibeKopie(const QList<Korb> &koerbe)
{
    if (!m_kopie) {
        PelmoraClientSettings::getTzSettings()->sync();
        return;
    }
    QList<QPair<QString, Eintraege>> kopie;
    QList<QStringList> versand;
    for (const Korb &korb : koerbe) {
        const Eintraege eintraege = nurImReiter(korb);
        if (!eintraege.isEmpty()) {
            kopie.append(qMakePair(korb.name, eintraege));
            versand.append(korb.versand);
        }
    }
    // Written without a return to the event loop since the store changed,
    // so this one sync puts both into the file together.
    KordoSettings::instance()->setWarenkorbSicherung(kopie, getBesitzer(), versand);
}

void KordoWarenkorbAblage::sichere(const QList<Korb> &offen)
{
    if (m_kopie && !m_ausgesetzt)
        schreibeKopie(offen);
}

KordoWarenkorbAblage::Ruecknahme KordoWarenkorbAblage::speichere(const QList<Korb> &koerbe)
{
    KordoSettings *settings = KordoSettings::instance();
    Ruecknahme ruecknahme;
    QList<Korb> nichtGespeichert;
    for (const Korb &korb : koerbe) {
        if (korb.eintraege.isEmpty())
            continue;
        const QString name = getFreienNamen(korb.name);
        std::optional<Eintraege> vorher;
        if (settings->getWarenkorbNamen().contains(name))
            vorher = settings->getWarenkorb(name);
        QString fehler;
        if (!settings->setWarenkorb(name, korb.eintraege, &fehler, getBesitzer())) {
            // The tab's name was checked when it was made; the crash copy,
            // which numbers its baskets, still holds the lines.
            Tz::logWarning(QStringLiteral("Warenkorb nicht gespeichert"), name, fehler);
            nichtGespeichert.append(korb);
            continue;
        }
        m_vorherVersand.insert(name, settings->getWarenkorbVersand(name));
        settings->setWarenkorbVersand(name, korb.versand);
        m_eigene.insert(name);
        ruecknahme.append(qMakePair(name, vorher));
    }
    // On disk before the tabs are emptied: the process may die any moment.
    m_ausgesetzt = true;
    schreibeKopie(nichtGespeichert);
    return ruecknahme;
}

void KordoWarenkorbAblage::verwirf()
{
    m_ausgesetzt = true;
    schreibeKopie({});
}

void KordoWarenkorbAblage::nimmZurueck(const Ruecknahme &ruecknahme, const QList<Korb> &offen)
{
    KordoSettings *settings = KordoSettings::instance();
    for (const auto &eintrag : ruecknahme) {
        if (eintrag.second) {
            settings->setWarenkorb(eintrag.first, *eintrag.second, nullptr, getBesitzer());
            settings->setWarenkorbVersand(eintrag.first, m_vorherVersand.value(eintrag.first));
        } else {
            settings->removeWarenkorb(eintrag.first);
        }
    }
    m_ausgesetzt = false;
    schreibeKopie(offen);
}

void KordoWarenkorbAblage::beginneNeu(const QList<Korb> &offen)
{
    m_ausgesetzt = false;
    sichere(offen);
}

void KordoWarenkorbAblage::beginneLaden()
{
    m_ausgesetzt = true;
}

void KordoWarenkorbAblage::uebernimmGeladene(const QStringList &namen, const QList<Korb> &offen)
{
    KordoSettings *settings = KordoSettings::instance();
    for (const QString &name : namen) {
        m_eigene.insert(name);
        const auto korb =
            std::find_if(offen.cbegin(), offen.cend(), [&name](const Korb &k) { return k.name == name; });
        // What did not come back stays stored, so that the next session can
        // offer it again; the rest is in the tab now and would come twice.
        // A basket that stands in no tab stays stored as it was.
        if (korb == offen.cend())
            continue;
        if (korb->gespeichert.isEmpty()) {
            settings->removeWarenkorb(name);
        } else {
            settings->setWarenkorb(name, korb->gespeichert, nullptr, getBesitzer());
            // The tab holds the send records now.
            settings->setWarenkorbVersand(name, {});
        }
    }
    m_ausgesetzt = false;
    schreibeKopie(offen);
}

void KordoWarenkorbAblage::beende()
{
    if (m_kopie)
        KordoSettings::instance()->removeWarenkorbSicherung();
    m_kopie = false;
}
