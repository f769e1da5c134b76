#include "client/kordowarenkoerbe.h"

#include "client/basket/kordowarenkorbaenderung.h"
#include "client/widkordoartikelanfrage.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/kordoversandvermerk.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "utils/tzhtml.h"
#include "utils/tzicons.h"
#include "utils/tzlog.h"
#include "utils/tznumbers.h"
#include "utils/tzprogram.h"
#include "utils/tztexts.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"

#include <QTabWidget>
#include <QTimer>

namespace {

// How long after a change of a basket its crash copy is written.
constexpr int SicherungVerzoegerung = 500;

// What the customer who took the record's lines over and ordered them reads
// once the send's own order is found as well (plain text).
QString getDoppeltHinweis(const KordoVersandVermerk &vermerk, const PelmoraBeleg &beleg)
{
    return KordoWarenkoerbe::tr("Die Positionen %1 aus dem Warenkorb \"%2\" von Kunde %3 (Profil \"%4\") wurden für "
                                "diesen Kunden übernommen und bestellt (Auftrag %5), nachdem ihr Senden für Kunde %3 "
                                "unterbrochen worden war. Der Server hat aus jenem Senden für Kunde %3 ebenfalls einen "
                                "Auftrag angelegt: %6. Die Positionen stehen damit in beiden Aufträgen; bitte prüfen "
                                "Sie, welcher bleiben soll.")
        .arg(vermerk.getZeilenText(), vermerk.getQuelle(), QString::number(vermerk.getKunde()), vermerk.getProfil(),
             vermerk.getUebernommenBestellt().join(QStringLiteral(", ")), KordoVersandVermerk::getBelegText(beleg));
}

} // namespace

KordoWarenkoerbe::KordoWarenkoerbe(QTabWidget *tabs, std::function<bool()> istEmpfaenger, QObject *parent)
    : QObject(parent)
    , m_tabs(tabs)
    , m_istEmpfaenger(std::move(istEmpfaenger))
{
    m_sicherungTimer = new QTimer(this);
    m_sicherungTimer->setInterval(SicherungVerzoegerung);
    m_sicherungTimer->setSingleShot(true);
    // A copy a moment after a change must not hold up the window, however
    // large the baskets: it is written in the background.
    connect(m_sicherungTimer, &QTimer::timeout, this, [this]() {
        if (!m_sicherungBeendet && m_istEmpfaenger())
            m_ablage.sichereImHintergrund(getOffeneWarenkoerbe());
    });
    // The lock is taken before the tabs exist: only its holder keeps a copy.
    m_ablage.setKopie(m_istEmpfaenger());
    // Whatever road changed a line or a basket (a dialog's choice, a question
    // of the road, an import), the line or the basket itself reports it: the
    // copy follows what the tabs show, also where no row was drawn anew.
    connect(KordoWarenkorbAenderung::instance(), &KordoWarenkorbAenderung::geaendert, this,
            &KordoWarenkoerbe::slotWarenkorbChanged);
}

void KordoWarenkoerbe::entferneReiter(WidKordoArtikelAnfrage *reiter)
{
    // A basket tab may be taken away while one of its own signals is still
    // being delivered (its request failed and the session starts again, or
    // it asked to be closed), so it is deleted only once control is back in
    // the event loop.
    m_tabs->removeTab(m_tabs->indexOf(reiter));
    trenne(reiter);
    reiter->hide();
    // What its lines held goes back to the system once the tab is gone.
    connect(reiter, &QObject::destroyed, this, []() { Tz::gibSpeicherZurueckSpaeter(); });
    reiter->deleteLater();
}

void KordoWarenkoerbe::trenne(WidKordoArtikelAnfrage *reiter)
{
    disconnect(reiter, nullptr, this, nullptr);
    if (parent())
        disconnect(reiter, nullptr, parent(), nullptr);
}

void KordoWarenkoerbe::trenneAlle()
{
    disconnect(KordoWarenkorbAenderung::instance(), nullptr, this, nullptr);
    m_sicherungTimer->stop();
    for (WidKordoArtikelAnfrage *reiter : qAsConst(m_warenkorbReiter))
        trenne(reiter);
}

WidKordoArtikelAnfrage *KordoWarenkoerbe::addWarenkorbReiter(const QString &name)
{
    const QString caption =
        name == KordoWarenkorb::getAutosaveName() ? tr("Automatisch gespeicherter Warenkorb") : name;
    auto *reiter = new WidKordoArtikelAnfrage(caption, m_tabs);
    reiter->updateConfig();
    m_tabs->insertTab(0, reiter, Tz::getIcon(Tz::IconWarenkorb), caption);
    m_warenkorbReiter.prepend(reiter);
    emit reiterAngelegt(reiter);
    connect(reiter, &WidKordoArtikelAnfrage::schliessen, this, &KordoWarenkoerbe::slotCloseTab);
    connect(reiter, &WidKordoArtikelAnfrage::wantFocus, this, &KordoWarenkoerbe::slotWantFocus);
    connect(reiter, &WidKordoArtikelAnfrage::positionenGesendet, this, &KordoWarenkoerbe::slotSichereWarenkoerbe);
    connect(reiter, &WidKordoArtikelAnfrage::versandVermerkeChanged, this,
            &KordoWarenkoerbe::slotSichereWarenkoerbe);
    m_tabs->setCurrentIndex(0);
    refreshSchliessenButtons();
    return reiter;
}

void KordoWarenkoerbe::resetWarenkorbReiter(int anzahl, bool reiterBehalten)
{
    while (m_warenkorbReiter.size() > anzahl)
        entferneReiter(m_warenkorbReiter.takeFirst());
    if (m_warenkorbReiter.isEmpty() && anzahl != 0)
        addWarenkorbReiter(tr("Warenkorb"));
    if (!m_warenkorbReiter.isEmpty())
        m_warenkorbReiter.first()->clearWarenkorb();
    if (!reiterBehalten)
        emit dokumentReiterLeeren();
    refreshSchliessenButtons();
}

WidKordoArtikelAnfrage *KordoWarenkoerbe::getAktuellerWarenkorbReiter() const
{
    auto *aktuell = qobject_cast<WidKordoArtikelAnfrage *>(m_tabs->currentWidget());
    if (aktuell && m_warenkorbReiter.contains(aktuell))
        return aktuell;
    return m_warenkorbReiter.value(0, nullptr);
}

WidKordoArtikelAnfrage *KordoWarenkoerbe::getWarenkorbReiter(const QWidget *seite) const
{
    for (WidKordoArtikelAnfrage *reiter : m_warenkorbReiter) {
        if (reiter == seite)
            return reiter;
    }
    return nullptr;
}

void KordoWarenkoerbe::refreshSchliessenButtons()
{
    for (WidKordoArtikelAnfrage *reiter : qAsConst(m_warenkorbReiter))
        reiter->setSchliessenHidden(m_warenkorbReiter.size() < 2);
    emit reiterChanged();
    // Tabs came or went.
    slotWarenkorbChanged();
}

void KordoWarenkoerbe::slotWarenkorbChanged()
{
    // Not restarted by further changes: the copy is at most this late, also
    // while a long import changes the basket all the time.
    if (!m_sicherungBeendet && m_istEmpfaenger() && !m_sicherungTimer->isActive())
        m_sicherungTimer->start();
}

bool KordoWarenkoerbe::isSicherungGeschrieben() const
{
    return !m_sicherungTimer->isActive() && m_ablage.isHintergrundLeer();
}

void KordoWarenkoerbe::slotSichereWarenkoerbe()
{
    if (m_sicherungBeendet || !m_istEmpfaenger())
        return;
    m_ablage.sichere(getOffeneWarenkoerbe());
}

QList<KordoWarenkorbAblage::Korb> KordoWarenkoerbe::getOffeneWarenkoerbe() const
{
    QList<KordoWarenkorbAblage::Korb> koerbe;
    for (const WidKordoArtikelAnfrage *reiter : qAsConst(m_warenkorbReiter)) {
        const KordoWarenkorb &korb = reiter->getWarenkorb();
        koerbe.append({ reiter->getWarenkorbName(), korb.getEintraege(), korb.getUngeladeneEintraege(),
                        reiter->getVersandVermerke() });
    }
    return koerbe;
}

bool KordoWarenkoerbe::beendeSicherung()
{
    m_sicherungBeendet = true;
    m_sicherungTimer->stop();
    return m_ablage.beende();
}

void KordoWarenkoerbe::slotCloseTab(WidKordoArtikelAnfrage *anfrage)
{
    // The last basket tab stays: articles from outside always need a basket.
    if (m_warenkorbReiter.size() < 2 || !m_warenkorbReiter.removeOne(anfrage))
        return;
    // Thrown away with its lines: its sends need no more checking.
    anfrage->verwirfVersandVermerke();
    entferneReiter(anfrage);
    refreshSchliessenButtons();
    // The user threw its lines away: they leave the crash copy now.
    slotSichereWarenkoerbe();
}

void KordoWarenkoerbe::slotWantFocus(WidKordoArtikelAnfrage *anfrage)
{
    if (m_warenkorbReiter.contains(anfrage))
        m_tabs->setCurrentWidget(anfrage);
}

KordoWarenkorbAblage::Ruecknahme KordoWarenkoerbe::speichereWarenkoerbe()
{
    return m_ablage.speichere(getOffeneWarenkoerbe());
}

void KordoWarenkoerbe::verwirf(const QStringList &erklaert)
{
    for (WidKordoArtikelAnfrage *reiter : qAsConst(m_warenkorbReiter))
        reiter->verwirfVersandVermerke(erklaert);
    m_ablage.verwirf();
}

QString KordoWarenkoerbe::getVerwerfenHinweis(const QList<const WidKordoArtikelAnfrage *> &reiter,
                                              QStringList &erklaert)
{
    QStringList ids;
    for (const WidKordoArtikelAnfrage *korb : reiter)
        ids += korb->getVersandVermerke();
    bool unbekannt = false;
    for (const QString &id : qAsConst(ids))
        unbekannt = unbekannt || KordoVersandVermerk::get(id).isUnbekannt();
    if (!unbekannt)
        return QString();
    // The server is asked only when there is something to ask about.
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo);
    Tz::setBusyStatus(true);
    const QString hinweis = KordoVersandVermerk::getVerwerfenHinweis(ids, request, &erklaert);
    Tz::setBusyStatus(false);
    return hinweis;
}

void KordoWarenkoerbe::meldeUnterbrocheneSendungen()
{
    KordoSettings *settings = KordoSettings::instance();
    const KordoSettings::WarenkorbBesitzer aktuell = settings->getAktuellerBesitzer();
    QList<KordoVersandVermerk> vermerke;
    // Sends of other customers whose lines were taken over and ordered here:
    // whether they made an order as well is looked up with their customer.
    QList<KordoVersandVermerk> uebernommene;
    bool belege = false;
    for (const KordoVersandVermerk &vermerk : KordoVersandVermerk::getAlle()) {
        if (vermerk.getArt() == KordoVersandVermerk::Auftrag && vermerk.getUebernommenKunde() == aktuell.kunde
            && vermerk.getUebernommenProfil() == aktuell.profil && !vermerk.getUebernommenBestellt().isEmpty()
            && !vermerk.isUebernehmerGemeldet()) {
            uebernommene.append(vermerk);
            continue;
        }
        if (vermerk.getKunde() != aktuell.kunde || vermerk.getProfil() != aktuell.profil)
            continue;
        if (vermerk.getArt() == KordoVersandVermerk::Auftrag)
            vermerke.append(vermerk);
        else if (vermerk.isUnbekannt())
            belege = true;
    }
    // What another customer's log-in learnt of a send whose lines were
    // taken over and ordered here: gone once it was shown.
    const QStringList hinweise = KordoVersandVermerk::getHinweise(aktuell.profil, aktuell.kunde);
    if (vermerke.isEmpty() && !belege && hinweise.isEmpty() && uebernommene.isEmpty())
        return;

    PelmoraClientRequest request(settings->getAktuellesProfil(), ClientKordo, this);
    // Rich text as the rest of the box, also where a word is all it shows:
    // a box of plain text would show its quotes escaped.
    QStringList hinweisAbsaetze;
    for (const QString &hinweis : hinweise)
        hinweisAbsaetze << Tz::textToHtmlParagraphs(hinweis);
    // The same, found here before that customer logged in again.
    QList<KordoVersandVermerk> gemeldet;
    if (!uebernommene.isEmpty()) {
        const KordoVersandVermerk::Abgleich anderer = KordoVersandVermerk::gleicheAb(uebernommene, request);
        for (int i = 0; i < anderer.vermerke.size(); ++i) {
            if (anderer.belege.value(i).isEmpty())
                continue;
            hinweisAbsaetze << Tz::textToHtmlParagraphs(
                getDoppeltHinweis(anderer.vermerke.at(i), *anderer.belege.at(i).first().data()));
            gemeldet << anderer.vermerke.at(i);
        }
    }
    const QString hinweisText = hinweisAbsaetze.join(QString());
    const auto hinweiseGesagt = [&hinweise, &aktuell, &gemeldet]() {
        if (!hinweise.isEmpty())
            KordoVersandVermerk::entferneHinweise(aktuell.profil, aktuell.kunde, int(hinweise.size()));
        for (KordoVersandVermerk &vermerk : gemeldet)
            vermerk.setUebernehmerGemeldet();
    };
    if (vermerke.isEmpty() && !belege) {
        if (!hinweisText.isEmpty())
            InfoBox::showWarnung(TzMeldung::Reich(hinweisText));
        hinweiseGesagt();
        return;
    }

    // Credit notes and complaints: what the server filed of them.
    const QString belegText = belege ? KordoVersandVermerk::meldeUnterbrocheneBelege(request, aktuell.profil,
                                                                                      aktuell.kunde)
                                     : QString();
    if (vermerke.isEmpty()) {
        QString text = belegText;
        if (!hinweisText.isEmpty())
            text += (text.isEmpty() ? QString() : QStringLiteral("<br><br>")) + hinweisText;
        if (!text.isEmpty())
            InfoBox::showWarnung(TzMeldung::Reich(text));
        hinweiseGesagt();
        return;
    }

    // Whether the server made the orders: its pending documents say.
    KordoVersandVermerk::Abgleich abgleich = KordoVersandVermerk::gleicheAb(vermerke, request);
    // Where the decision is not certain the clerk says which order, if any,
    // the send made; until then its lines stay where they are.
    QSet<int> gewaehlt;
    QList<bool> spaeter;
    for (int i = 0; i < abgleich.vermerke.size(); ++i) {
        spaeter.append(false);
        if (abgleich.kandidaten.value(i).isEmpty())
            continue;
        KordoVersandVermerk &vermerk = abgleich.vermerke[i];
        const QList<PelmoraBelegWrapper> kandidaten = abgleich.kandidaten.at(i);
        QStringList texte;
        for (const PelmoraBelegWrapper &beleg : kandidaten)
            texte << KordoVersandVermerk::getBelegMitZeilen(*beleg.data());
        QList<PelmoraBelegWrapper> bleibt;
        for (const PelmoraBelegWrapper &beleg : kandidaten) {
            if (gewaehlt.contains(beleg->getId())) {
                abgleich.addAbgelehnt(i, *beleg.data(), true);
                continue;
            }
            // As the records stand after the clerk's answers so far: a send
            // said not to have made it, or to have made another, is none.
            const QStringList andere = vermerk.getAndereSendungen(*beleg.data());
            const int antwort = InfoBox::showWarnung(
                TzMeldung::Reich(
                    tr("Das Senden wurde unterbrochen: ob der Server den Auftrag angelegt hat, ist unbekannt.")
                        + QStringLiteral("<br>") + vermerk.getBericht().toHtmlEscaped() + QStringLiteral("<br><br>")
                        + tr("Im Wartezustand stehen Aufträge mit diesen Positionen, von denen Pelmora kordo nicht sicher "
                             "sagen kann, ob einer aus diesem Senden entstand:")
                        + Tz::listToHtml(texte, Tz::HtmlListePunkte)
                        + (andere.isEmpty() ? QString()
                                            : tr("Ebenso kann ihn eines dieser Senden derselben Positionen angelegt "
                                                 "haben, deren Ergebnis unbekannt ist:")
                                                  + Tz::listToHtml(andere, Tz::HtmlListePunkte))
                        + tr("Ist der Auftrag %1 aus diesem Senden des Warenkorbs \"%2\" entstanden? Bis Sie es "
                             "entschieden haben, bleiben die Positionen, wo sie sind.")
                              .arg(beleg->getBelegnummer(), vermerk.getQuelle().toHtmlEscaped())),
                tr("&Ja, dieser Auftrag"), tr("&Nein"), tr("&Später entscheiden"), 2, 2);
            if (antwort == 0) {
                // Its order: it made no other one.
                vermerk.setGenommen(beleg->getId(), KordoVersandVermerk::getBelegMitZeilen(*beleg.data()));
                bleibt = { beleg };
                break;
            }
            if (antwort != 1) {
                spaeter[i] = true;
                break;
            }
            // Not this send's: never offered for it again.
            vermerk.addAbgelehnten(beleg->getId());
            abgleich.addAbgelehnt(i, *beleg.data());
            Tz::logInfo(QStringLiteral("Auftrag nicht aus unterbrochenem Versand"), vermerk.getQuelle(),
                        beleg->getBelegnummer());
        }
        if (spaeter.at(i))
            continue;
        abgleich.kandidaten[i].clear();
        abgleich.belege[i] = bleibt;
        if (!bleibt.isEmpty())
            gewaehlt.insert(bleibt.first()->getId());
    }
    // Each record keeps the order it took; it becomes one of the client's
    // own documents as the record goes.
    abgleich.nimmGefundene();
    const QList<PelmoraBelegWrapper> gefunden = abgleich.getGefundene();
    if (!gefunden.isEmpty())
        emit wantAuftragAnzeigen(gefunden.first()->getId());

    // An order found holds the record's lines with their quantities: they
    // leave the stored basket as after a successful send, and the record
    // goes, so the basket is not offered again for them at every start.
    QStringList erhalten;
    // Whether lines left the stored baskets, and the numbers of their orders.
    bool herausgenommen = false;
    QStringList herausgenommenAus;
    // Lines taken over for another customer and ordered there, and now found
    // in this customer's order too: both customers are told, each with the
    // order each made.
    QStringList doppelt;
    for (int i = 0; i < abgleich.vermerke.size(); ++i) {
        if (abgleich.belege.value(i).isEmpty())
            continue;
        const KordoVersandVermerk &vermerk = abgleich.vermerke.at(i);
        erhalten << vermerk.getId();
        if (vermerk.isUebernommen() && !vermerk.getUebernommenBestellt().isEmpty()) {
            const QString dort = vermerk.getUebernommenBestellt().join(QStringLiteral(", "));
            doppelt << tr("Die Positionen wurden mit ihrem Warenkorb für Kunde %1 (Profil \"%2\") übernommen und dort "
                          "ebenfalls bestellt (Auftrag %3). Sie stehen damit in beiden Aufträgen; bitte prüfen Sie, "
                          "welcher bleiben soll.")
                           .arg(QString::number(vermerk.getUebernommenKunde()), vermerk.getUebernommenProfil(), dort)
                           .toHtmlEscaped();
            // Unless that customer's log-in found it already.
            if (!vermerk.isUebernehmerGemeldet()) {
                KordoVersandVermerk::merkeHinweis(vermerk.getUebernommenProfil(), vermerk.getUebernommenKunde(),
                                                  getDoppeltHinweis(vermerk, *abgleich.belege.at(i).first().data()));
            }
        }
        Tz::logInfo(QStringLiteral("Unterbrochener Versand beim Server angelegt"), vermerk.getQuelle(),
                    KordoVersandVermerk::getBelegText(*abgleich.belege.at(i).first().data()));
        for (const QString &name : settings->getWarenkorbNamen()) {
            QStringList versand = settings->getWarenkorbVersand(name);
            if (!versand.removeAll(vermerk.getId()))
                continue;
            QList<KordoSettings::Warenkorbeintrag> eintraege = settings->getWarenkorb(name);
            for (const KordoVersandVermerk::Zeile &zeile : vermerk.getZeilen()) {
                for (int e = 0; e < eintraege.size(); ++e) {
                    const KordoSettings::Warenkorbeintrag &eintrag = eintraege.at(e);
                    const bool gleich =
                        zeile.artikelId > 0
                            ? eintrag.first.type() != QVariant::Map && eintrag.first.toInt() == zeile.artikelId
                            : eintrag.first.type() == QVariant::Map
                                  && eintrag.first.toMap().value(QStringLiteral("artikelnummer")).toString()
                                         == zeile.artikelnummer;
                    if (gleich && eintrag.second == zeile.menge) {
                        eintraege.removeAt(e);
                        break;
                    }
                }
            }
            herausgenommen = true;
            const QString nummer = abgleich.belege.at(i).first()->getBelegnummer();
            if (!nummer.isEmpty() && !herausgenommenAus.contains(nummer))
                herausgenommenAus << nummer;
            if (eintraege.isEmpty()) {
                settings->removeWarenkorb(name);
            } else {
                const KordoSettings::WarenkorbBesitzer besitzer = settings->getWarenkorbBesitzer(name);
                settings->setWarenkorb(name, eintraege, nullptr, &besitzer);
                settings->setWarenkorbVersand(name, versand);
            }
        }
    }

    // The records of this customer's baskets still stored stay until the
    // basket is sent or thrown away: the clerk is told which basket holds
    // the lines. A basket another customer took over is that customer's now.
    QHash<QString, QString> gebunden;
    // Those of a basket taken over for another customer stay with it: the
    // clerk is told where the lines are, and they are not offered back.
    QHash<QString, QString> anderswo;
    for (const QString &name : settings->getWarenkorbNamen()) {
        const KordoSettings::WarenkorbBesitzer besitzer = settings->getWarenkorbBesitzer(name);
        const QString caption =
            name == KordoWarenkorb::getAutosaveName() ? tr("Automatisch gespeicherter Warenkorb") : name;
        const bool fremd =
            besitzer.isBekannt() && (besitzer.kunde != aktuell.kunde || besitzer.profil != aktuell.profil);
        for (const QString &id : settings->getWarenkorbVersand(name)) {
            if (fremd)
                anderswo.insert(id, tr("\"%1\" (Profil \"%2\", Kunde %3)")
                                        .arg(caption, besitzer.profil, QString::number(besitzer.kunde)));
            else
                gebunden.insert(id, caption);
        }
    }
    // A tab still open holds the lines of its own sends.
    for (WidKordoArtikelAnfrage *reiter : qAsConst(m_warenkorbReiter)) {
        for (const QString &id : reiter->getVersandVermerke())
            gebunden.insert(id, m_tabs->tabText(m_tabs->indexOf(reiter)));
    }
    // A record found on no order whose lines no basket holds stays until
    // the clerk has them back; one the clerk has not decided about stays
    // as well.
    QStringList frei;
    QStringList ohneKorb;
    QStringList koerbe;
    QStringList fremdeKoerbe;
    QStringList weitergegeben;
    QStringList weiterbestellt;
    // Sent again from their basket and ordered, while their own order is
    // not known: named until it is, or until the clerk says to stop.
    QStringList nachbestellt;
    bool unentschieden = false;
    for (int i = 0; i < abgleich.vermerke.size(); ++i) {
        const KordoVersandVermerk &vermerk = abgleich.vermerke.at(i);
        if (erhalten.contains(vermerk.getId())) {
            if (!gebunden.contains(vermerk.getId()) && !anderswo.contains(vermerk.getId()))
                frei << vermerk.getId();
            continue;
        }
        if (spaeter.value(i)) {
            unentschieden = true;
        } else if (gebunden.contains(vermerk.getId())) {
            if (!koerbe.contains(gebunden.value(vermerk.getId())))
                koerbe << gebunden.value(vermerk.getId());
        } else if (anderswo.contains(vermerk.getId())) {
            if (!fremdeKoerbe.contains(anderswo.value(vermerk.getId())))
                fremdeKoerbe << anderswo.value(vermerk.getId());
        } else if (vermerk.isUebernommen()) {
            // Taken over for another customer, who sent them or threw them
            // away: theirs, never offered back here.
            const QString wer = tr("Kunde %1 (Profil \"%2\")")
                                    .arg(QString::number(vermerk.getUebernommenKunde()),
                                         vermerk.getUebernommenProfil());
            const QStringList dort = vermerk.getUebernommenBestellt();
            if (!dort.isEmpty()) {
                weiterbestellt << tr("Die Positionen wurden mit ihrem Warenkorb für %1 übernommen und dort bestellt "
                                     "(Auftrag %2); hier werden sie nicht wieder angeboten.")
                                      .arg(wer, dort.join(QStringLiteral(", ")))
                                      .toHtmlEscaped();
            } else if (!weitergegeben.contains(wer)) {
                weitergegeben << wer;
            }
            if (abgleich.geprueft)
                frei << vermerk.getId();
        } else if (!vermerk.getErneutBestellt().isEmpty()) {
            // Their lines were ordered again: never offered back.
            nachbestellt << vermerk.getId();
        } else if (abgleich.geprueft) {
            ohneKorb << vermerk.getId();
        }
    }
    // The sends the server made an order of stand apart from those whose
    // outcome stays unknown: each with its order.
    QList<int> mitAuftrag;
    QList<int> ohneAuftrag;
    for (int i = 0; i < abgleich.vermerke.size(); ++i)
        (erhalten.contains(abgleich.vermerke.at(i).getId()) ? mitAuftrag : ohneAuftrag) << i;
    QString text;
    if (ohneAuftrag.isEmpty()) {
        text = (mitAuftrag.size() == 1 ? tr("Das Senden wurde unterbrochen, der Server hat den Auftrag aber erhalten.")
                                       : tr("Das Senden wurde unterbrochen, der Server hat die Aufträge aber erhalten."))
               + abgleich.getHtml(mitAuftrag);
    } else if (mitAuftrag.isEmpty()) {
        text = (ohneAuftrag.size() == 1
                    ? tr("Das Senden wurde unterbrochen: bei folgendem Auftrag ist unbekannt, ob der Server ihn "
                         "angelegt hat.")
                    : tr("Das Senden wurde unterbrochen: bei folgenden Aufträgen ist unbekannt, ob der Server sie "
                         "angelegt hat."))
               + abgleich.getHtml(ohneAuftrag);
    } else {
        text = (mitAuftrag.size() == 1
                    ? tr("Das Senden wurde unterbrochen. Aus folgendem Senden hat der Server den Auftrag erhalten:")
                    : tr("Das Senden wurde unterbrochen. Aus folgenden Sendungen hat der Server die Aufträge "
                         "erhalten:"))
               + abgleich.getHtml(mitAuftrag)
               + (ohneAuftrag.size() == 1 ? tr("Bei folgendem Auftrag ist unbekannt, ob der Server ihn angelegt hat:")
                                          : tr("Bei folgenden Aufträgen ist unbekannt, ob der Server sie angelegt "
                                               "hat:"))
               + abgleich.getHtml(ohneAuftrag);
    }
    if (herausgenommen && herausgenommenAus.isEmpty())
        text += tr("Die Positionen der erhaltenen Aufträge wurden aus den gespeicherten Warenkörben genommen, wie nach "
                   "einem erfolgreichen Senden.")
                + QLatin1Char(' ');
    else if (herausgenommen)
        text += (herausgenommenAus.size() == 1
                     ? tr("Die Positionen des erhaltenen Auftrags %1 wurden aus den gespeicherten Warenkörben "
                          "genommen, wie nach einem erfolgreichen Senden.")
                     : tr("Die Positionen der erhaltenen Aufträge %1 wurden aus den gespeicherten Warenkörben "
                          "genommen, wie nach einem erfolgreichen Senden."))
                    .arg(herausgenommenAus.join(QStringLiteral(", ")).toHtmlEscaped())
                + QLatin1Char(' ');
    if (!koerbe.isEmpty()) {
        QStringList namen;
        for (const QString &name : qAsConst(koerbe))
            namen << QStringLiteral("\"%1\"").arg(name.toHtmlEscaped());
        text += (koerbe.size() == 1 ? tr("Die Positionen stehen im gespeicherten Warenkorb %1.")
                                    : tr("Die Positionen stehen in den gespeicherten Warenkörben %1."))
                    .arg(namen.join(QStringLiteral(", ")))
                + QLatin1Char(' ')
                + tr("Die Positionen werden mit ihrem Warenkorb wieder angeboten. Bevor sie erneut gesendet werden, "
                     "fragt Pelmora kordo nach.");
    }
    if (!fremdeKoerbe.isEmpty()) {
        text += QLatin1Char(' ')
                + (fremdeKoerbe.size() == 1
                     ? tr("Die Positionen wurden mit ihrem Warenkorb für einen anderen Kunden übernommen und stehen "
                          "dort im gespeicherten Warenkorb %1.")
                     : tr("Die Positionen wurden mit ihren Warenkörben für andere Kunden übernommen und stehen dort "
                          "in den gespeicherten Warenkörben %1."))
                    .arg(fremdeKoerbe.join(QStringLiteral(", ")).toHtmlEscaped())
                + QLatin1Char(' ')
                + tr("Bevor sie von dort erneut gesendet werden, fragt Pelmora kordo nach.");
    }
    if (!weitergegeben.isEmpty()) {
        text += QLatin1Char(' ')
                + tr("Die Positionen wurden mit ihrem Warenkorb für %1 übernommen und stehen dort in keinem "
                   "Warenkorb mehr; hier werden sie nicht wieder angeboten.")
                      .arg(weitergegeben.join(QStringLiteral(", ")).toHtmlEscaped());
    }
    for (const QString &satz : qAsConst(weiterbestellt) + doppelt)
        text += QLatin1Char(' ') + satz;
    if (!herausgenommen && !frei.isEmpty() && koerbe.isEmpty() && ohneKorb.isEmpty() && fremdeKoerbe.isEmpty()
        && weitergegeben.isEmpty() && weiterbestellt.isEmpty() && doppelt.isEmpty() && !unentschieden)
        text += tr("Die Positionen stehen in keinem gespeicherten Warenkorb mehr.");
    if (unentschieden)
        text += QLatin1Char(' ')
                + tr("Wo Sie nicht entschieden haben, welcher Auftrag aus dem Senden entstand, bleiben die Positionen, "
                     "wo sie sind; bei der nächsten Anmeldung fragt Pelmora kordo erneut.");
    if (!ohneKorb.isEmpty()) {
        // Named until the clerk has the lines back: nothing else names them.
        text += QLatin1Char(' ')
                + tr("Die Positionen, für die kein Auftrag angelegt wurde, stehen in keinem gespeicherten Warenkorb "
                     "mehr: sie müssen erneut erfasst werden. Pelmora kordo kann sie in einen Warenkorb übernehmen; "
                     "bis dahin fragt es bei jeder Anmeldung erneut.");
    }
    if (!nachbestellt.isEmpty()) {
        // Nothing but a found order or the clerk's word ends such a record.
        text += QLatin1Char(' ')
                + (ohneKorb.isEmpty()
                       ? tr("Bei jeder Anmeldung sieht Pelmora kordo weiter nach, ob der Server aus dem Senden, dessen "
                            "Positionen erneut bestellt wurden, noch einen Auftrag angelegt hat, bis Sie das beenden.")
                       : tr("Bei jeder Anmeldung sieht Pelmora kordo weiter nach, ob der Server aus dem Senden, dessen "
                            "Positionen erneut bestellt wurden, noch einen Auftrag angelegt hat."));
    }
    if (!belegText.isEmpty())
        text += QStringLiteral("<br><br>") + belegText;
    if (!hinweisText.isEmpty())
        text += QStringLiteral("<br><br>") + hinweisText;
    if (!ohneKorb.isEmpty()) {
        if (InfoBox::showWarnung(TzMeldung::Reich(text), tr("Positionen in einen Warenkorb &übernehmen"), tr("&Später"),
                                 QString(), 0, 1)
            == 0) {
            for (const QString &id : qAsConst(ohneKorb))
                legeWarenkorbAn(KordoVersandVermerk::get(id));
        }
    } else if (!nachbestellt.isEmpty()) {
        if (InfoBox::showWarnung(TzMeldung::Reich(text), tr("&Weiter nachsehen"), tr("&Nicht mehr nachsehen"),
                                 QString(), 0, 0)
            == 1) {
            // The clerk's word: no order of these sends is looked for again.
            Tz::logInfo(QStringLiteral("Nachsehen nach Versand mit unbekanntem Ergebnis beendet"),
                        QStringLiteral("vom Anwender"), nachbestellt.join(QStringLiteral(", ")));
            frei += nachbestellt;
        }
    } else {
        InfoBox::showWarnung(TzMeldung::Reich(text));
    }
    hinweiseGesagt();
    KordoVersandVermerk::entferne(frei);
}

void KordoWarenkoerbe::legeWarenkorbAn(const KordoVersandVermerk &vermerk)
{
    if (!vermerk.isGueltig())
        return;
    KordoSettings *settings = KordoSettings::instance();
    QList<KordoSettings::Warenkorbeintrag> eintraege;
    for (const KordoVersandVermerk::Zeile &zeile : vermerk.getZeilen()) {
        // An article the server did not know is kept as typed by hand.
        const QVariant artikel = zeile.artikelId > 0 ? QVariant(zeile.artikelId)
                                                     : QVariant(KordoSettings::handArtikelEintrag(
                                                           0, zeile.artikelnummer, QString(), QString()));
        KordoSettings::Warenkorbeintrag eintrag(artikel, zeile.menge);
        eintrag.artikelnummer = zeile.artikelnummer;
        eintrag.lieferantId = vermerk.getLieferantId();
        eintraege << eintrag;
    }
    const QStringList vergeben = settings->getWarenkorbNamen();
    const QString basis = vermerk.getQuelle().trimmed().isEmpty() ? tr("Warenkorb") : vermerk.getQuelle().trimmed();
    const QString name = KordoSettings::getNummerierterWarenkorbName(
        basis, [&vergeben](const QString &n) { return vergeben.contains(n); });
    const KordoSettings::WarenkorbBesitzer besitzer{ vermerk.getProfil(), vermerk.getKunde() };
    QString fehler;
    if (!settings->setWarenkorb(name, eintraege, &fehler, &besitzer)) {
        InfoBox::showFehler(fehler);
        return;
    }
    // The send stays unknown: before the lines go again the server is asked.
    settings->setWarenkorbVersand(name, { vermerk.getId() });
    PelmoraClientSettings::getTzSettings()->sync();
    Tz::logInfo(QStringLiteral("Positionen eines unterbrochenen Versands in Warenkorb übernommen"), name,
                vermerk.getId());
}

QString KordoWarenkoerbe::getFremderVersandHinweis(const QStringList &namen)
{
    KordoSettings *settings = KordoSettings::instance();
    QList<KordoVersandVermerk> vermerke;
    for (const QString &name : namen) {
        for (const QString &id : settings->getWarenkorbVersand(name)) {
            const KordoVersandVermerk vermerk = KordoVersandVermerk::get(id);
            if (vermerk.isGueltig() && vermerk.isUnbekannt() && vermerk.getArt() == KordoVersandVermerk::Auftrag)
                vermerke.append(vermerk);
        }
    }
    if (vermerke.isEmpty())
        return QString();
    // What the server of the send's customer says of them, before the
    // lines change hands.
    PelmoraClientRequest request(settings->getAktuellesProfil(), ClientKordo, this);
    Tz::setBusyStatus(true);
    const KordoVersandVermerk::Abgleich abgleich = KordoVersandVermerk::gleicheAb(vermerke, request);
    Tz::setBusyStatus(false);
    return tr("Positionen dieser Warenkörbe gingen an den Server, ohne dass bekannt wurde, ob dort ein Auftrag "
              "angelegt wurde:")
           + abgleich.getHtml()
           + tr("Werden sie übernommen, nehmen sie diese Frage mit: bevor sie erneut gesendet werden, sieht Pelmora "
                "kordo beim Kunden des Sendens nach.")
           + QStringLiteral("<br><br>");
}

void KordoWarenkoerbe::bieteGespeicherteWarenkoerbeAn()
{
    // A send cut off in the last session comes first, plainly, with what the
    // server made of it.
    meldeUnterbrocheneSendungen();
    KordoSettings *settings = KordoSettings::instance();
    const KordoSettings::WarenkorbBesitzer aktuell = settings->getAktuellerBesitzer();
    // Each basket is offered to its own customer; one stored by an older
    // client, which kept no owner, to whoever logs in.
    QStringList eigene;
    QStringList fremde;
    QStringList eigeneTexte;
    QStringList fremdeTexte;
    int anzahl = 0;
    // The user's own baskets that a crash copy left: not stored by the user.
    int ausSicherung = 0;
    QStringList sicherungTexte;
    for (const QString &name : settings->getWarenkorbNamen()) {
        const int positionen = settings->getWarenkorb(name).size();
        if (positionen < 1)
            continue;
        const KordoSettings::WarenkorbBesitzer besitzer = settings->getWarenkorbBesitzer(name);
        const bool eigen =
            !besitzer.isBekannt() || (besitzer.kunde == aktuell.kunde && besitzer.profil == aktuell.profil);
        const QString caption = name == KordoWarenkorb::getAutosaveName() ? tr("Automatisch gespeicherter Warenkorb")
                                                                          : name;
        QString menge = Tz::getAnzahlText(positionen, tr("1 Position"), tr("%d Positionen"));
        if (!settings->getWarenkorbVersand(name).isEmpty())
            menge += QStringLiteral(", ") + tr("Senden unterbrochen, Ergebnis unbekannt");
        const QString text = besitzer.isBekannt()
                                 ? tr("\"%1\" (Profil \"%2\", Kunde %3): %4")
                                       .arg(caption, besitzer.profil, QString::number(besitzer.kunde), menge)
                                 : tr("\"%1\" (ohne Angabe von Profil und Kunde): %2").arg(caption, menge);
        if (eigen) {
            eigene << name;
            eigeneTexte << text;
            const bool gesichert = settings->isWarenkorbAusSicherung(name);
            sicherungTexte << (gesichert ? text + QStringLiteral(", ") + tr("aus der Sicherungskopie")
                                         : text + QStringLiteral(", ") + tr("gespeichert"));
            ausSicherung += gesichert ? 1 : 0;
            anzahl += positionen;
        } else {
            fremde << name;
            fremdeTexte << text;
        }
    }
    QStringList namen;
    if (anzahl > 0) {
        // Several baskets are named as such: their positions are not those
        // of one basket. Baskets a crash copy left are no baskets the user
        // stored, and are not called so.
        const QString tausend = Tz::insertTausenderTrenner(anzahl, Tz::getTausenderTrenner());
        // The question for several baskets, for one position, for several
        // positions of one basket.
        const auto frage = [&](const QString &koerbe, const QString &eine, const QString &viele) {
            return eigene.size() > 1 ? koerbe.arg(tausend).arg(eigene.size()) : Tz::getAnzahlText(anzahl, eine, viele);
        };
        // True whenever they are offered: also after the user declined them
        // once and ended the program as wanted.
        const QString abgestuerzt = tr("Pelmora kordo wurde nicht ordnungsgemäß beendet.") + QLatin1Char(' ');
        QString text;
        if (ausSicherung == eigene.size()) {
            text = abgestuerzt
                   // Found and kept, not yet back in a basket: that is
                   // what the answer decides.
                   + frage(tr("In der Sicherungskopie der offenen Warenkörbe wurden %1 Positionen in %2 Warenkörben "
                              "gefunden. Sollen diese nun geladen werden?"),
                           tr("In der Sicherungskopie des offenen Warenkorbs wurde eine Position gefunden. "
                              "Soll diese nun geladen werden?"),
                           tr("In der Sicherungskopie des offenen Warenkorbs wurden %d Positionen gefunden. "
                              "Sollen diese nun geladen werden?"))
                   + Tz::listToHtml(eigeneTexte, Tz::HtmlListePunkte);
        } else if (ausSicherung > 0) {
            text = abgestuerzt
                   + tr("%1 Positionen in %2 Warenkörben liegen bereit, aus der Sicherungskopie der offenen Warenkörbe "
                        "oder in einer früheren Sitzung gespeichert. Sollen diese nun geladen werden?")
                         .arg(tausend)
                         .arg(eigene.size())
                   + Tz::listToHtml(sicherungTexte, Tz::HtmlListePunkte);
        } else {
            text = frage(tr("In der letzten Sitzung wurden %1 Positionen in %2 Warenkörben gespeichert. Sollen diese "
                            "nun geladen werden?"),
                         tr("In der letzten Sitzung wurde eine Position des Warenkorbs gespeichert. Soll diese nun "
                            "geladen werden?"),
                         tr("In der letzten Sitzung wurden %d Positionen des Warenkorbs gespeichert. Sollen diese nun "
                            "geladen werden?"))
                   + Tz::listToHtml(eigeneTexte, Tz::HtmlListePunkte);
        }
        const QString laden = eigene.size() == 1 ? tr("&Ja, Warenkorb laden") : tr("&Ja, Warenkörbe laden");
        if (InfoBox::showInformation(TzMeldung::Reich(text), laden, tr("&Nein"), QString(), 0, 1) == 0) {
            namen = eigene;
        } else {
            // Lines of a client that was killed, or of a send of unknown
            // outcome, are not left without a word: they stay stored.
            QStringList bleiben;
            bool versand = false;
            for (int i = 0; i < eigene.size(); ++i) {
                const bool offenerVersand = !settings->getWarenkorbVersand(eigene.at(i)).isEmpty();
                versand = versand || offenerVersand;
                if (offenerVersand || m_ausSicherung.contains(eigene.at(i)))
                    bleiben << eigeneTexte.at(i);
            }
            if (!bleiben.isEmpty()) {
                InfoBox::showInformation(
                    TzMeldung::Reich(
                        tr("Die Positionen werden nicht geladen. Sie bleiben gespeichert und werden bei der nächsten "
                           "Anmeldung wieder angeboten:")
                        + Tz::listToHtml(bleiben, Tz::HtmlListePunkte)
                        + (versand ? tr("Bevor Positionen, deren Senden unterbrochen wurde, erneut gesendet werden, sieht "
                                        "Pelmora kordo im Wartezustand nach.")
                                   : QString())));
            }
        }
    }
    m_ausSicherung.clear();
    // Baskets of other customers stay theirs unless the user takes them over
    // on purpose: an order for the wrong customer is easily sent.
    if (!fremde.isEmpty()) {
        const QString text =
            tr("Für andere Kunden sind Warenkörbe gespeichert:") + Tz::listToHtml(fremdeTexte, Tz::HtmlListePunkte)
            + getFremderVersandHinweis(fremde)
            + tr("Sie bleiben für diese Kunden gespeichert und werden bei deren Anmeldung angeboten. Sollen sie "
                 "stattdessen für den Kunden %1 (Profil \"%2\") geladen werden?")
                  .arg(QString::number(aktuell.kunde), aktuell.profil.toHtmlEscaped());
        if (InfoBox::showInformation(TzMeldung::Reich(text), tr("&Gespeichert lassen"),
                                     tr("Für Kunden %1 &übernehmen").arg(aktuell.kunde), QString(), 0, 0)
            == 1) {
            namen += fremde;
            // The records of their sends go with the lines: the send's
            // customer learns where they are, and is not offered them back.
            for (const QString &name : qAsConst(fremde)) {
                for (const QString &id : settings->getWarenkorbVersand(name)) {
                    KordoVersandVermerk vermerk = KordoVersandVermerk::get(id);
                    if (vermerk.isGueltig())
                        vermerk.setUebernommen(aktuell.profil, aktuell.kunde);
                }
            }
        }
    }
    if (namen.isEmpty())
        return;
    m_ablage.beginneLaden();
    resetWarenkorbReiter(0, true);
    // The tabs in the order the user had them (a new tab comes first, so
    // the last comes first here), then filled from the first on.
    QList<WidKordoArtikelAnfrage *> geladen;
    for (int i = namen.size() - 1; i >= 0; --i)
        geladen.prepend(addWarenkorbReiter(namen.at(i)));
    for (int i = 0; i < namen.size(); ++i) {
        WidKordoArtikelAnfrage *reiter = geladen.at(i);
        reiter->loadWarenkorb(namen.at(i), { m_tabs->tabText(m_tabs->indexOf(reiter)), i + 1, int(namen.size()) });
    }
    // Only now that every line stands in a tab may the stored baskets go,
    // in the same write that puts them into the crash copy.
    m_ablage.uebernimmGeladene(namen, getOffeneWarenkoerbe());
    for (WidKordoArtikelAnfrage *reiter : qAsConst(geladen)) {
        const KordoWarenkorb &korb = reiter->getWarenkorb();
        if (!korb.getOhneLieferant().isEmpty()) {
            InfoBox::showWarnung(
                TzMeldung::Reich(
                    tr("Im Warenkorb \"%1\" können diese Positionen nicht mehr beim gewählten Lieferanten bestellt "
                       "werden:")
                        .arg(m_tabs->tabText(m_tabs->indexOf(reiter)).toHtmlEscaped())
                    + Tz::listToHtml(korb.getOhneLieferant(), Tz::HtmlListePunkte)
                    + tr("Sie stehen nun bei der Filiale und zu deren Preis im Warenkorb. Einen anderen Lieferanten "
                         "wählen Sie in der Bestandsauskunft der Position.")));
        }
        if (!korb.hasUngeladeneEintraege())
            continue;
        const QString caption = m_tabs->tabText(m_tabs->indexOf(reiter));
        const QStringList artikel = korb.getUngeladeneArtikel();
        QString text;
        if (!korb.getFehler().isEmpty())
            text = korb.getFehler().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))
                   + QStringLiteral("<br><br>");
        if (!artikel.isEmpty())
            text += tr("Aus dem gespeicherten Warenkorb \"%1\" konnten folgende Artikel nicht geladen werden:")
                        .arg(caption.toHtmlEscaped())
                    + Tz::listToHtml(artikel, Tz::HtmlListePunkte);
        text += korb.getFehler().isEmpty()
                    ? tr("Sie stehen als Textzeilen im Warenkorb und bleiben für die nächste Sitzung gespeichert.")
                    : tr("Der Warenkorb bleibt für die nächste Sitzung gespeichert.");
        InfoBox::showWarnung(TzMeldung::Reich(text));
    }
}
