// The last step of the ordering road in the article-request tab: the basket,
// or the rows the user selected, go to the order dialog, which sends one
// order per supplier; the tab then takes out what the server confirmed,
// reports the orders and the suppliers that got none, and prints. Also the
// tab's request to be closed. Tests: tst_widkordoartikelanfrage_senden; what
// a send leaves when its answer is lost, the connection refused or the
// server frozen (its records, the lines that stay, what the next send and
// log-in say), tst_versandrelais; the main window's send, tst_pelmorakordoversand.

#include "client/widkordoartikelanfrage.h"
#include "ui_widkordoartikelanfrage.h"

#include "client/catalogues/dlgkordowarenkorb.h"
#include "client/documents/dlgkordobestellen.h"
#include "client/documents/kordobelegausgabe.h"
#include "client/kordowarenkoerbe.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/kordoversandvermerk.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "utils/tzhtml.h"
#include "utils/tzlog.h"
#include "utils/tzprogram.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"

#include <QHeaderView>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>

namespace {

// The name under which the user knows a supplier: the own wholesaler for 0,
// else the name the article's stock data, the delivery charges or the
// multiplexer list give.
QString getLieferantName(int lieferantId, const KordoVerkaufsPositionsWrapper &position)
{
    const PelmoraConfig &config = KordoSettings::instance()->getConfig();
    if (lieferantId < 1) {
        const QString firma = config.getKordo().getKontaktFirma().simplified();
        return firma.isEmpty() ? WidKordoArtikelAnfrage::tr("Filiale") : firma;
    }
    QString name = position->getLieferantName().simplified();
    if (name.isEmpty())
        name = config.getZustellGebuehrLieferantName(lieferantId).simplified();
    if (name.isEmpty()) {
        for (const MultiplexerLieferant &lieferant : KordoSettings::instance()->getKonfigMultiplexerLieferanten()) {
            if (lieferant.id == lieferantId)
                name = lieferant.name.simplified();
        }
    }
    return name.isEmpty() ? WidKordoArtikelAnfrage::tr("Lieferant %1").arg(lieferantId) : name;
}

// The suppliers of the offered article lines for which the server created
// no order (refused, not reached, or the outcome unknown), by id and name, in
// the order they first appear.
QList<QPair<int, QString>> getLieferantenOhneAuftrag(const QList<KordoVerkaufsPositionsWrapper> &angeboten,
                                                     const QSet<int> &bestaetigt)
{
    QList<QPair<int, QString>> lieferanten;
    QSet<int> gesehen;
    for (const KordoVerkaufsPositionsWrapper &position : angeboten) {
        if (position.isNull() || !position->isArtikel())
            continue;
        const int lieferantId = qMax(0, position->getLieferantId());
        if (bestaetigt.contains(lieferantId) || gesehen.contains(lieferantId))
            continue;
        gesehen.insert(lieferantId);
        lieferanten.append(qMakePair(lieferantId, getLieferantName(lieferantId, position)));
    }
    return lieferanten;
}

// A reason as a paragraph of the message.
QString absatz(const QString &text)
{
    return text.trimmed().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) + QStringLiteral("<br>");
}

// The part of the message about suppliers without an order, the reason first:
// one reason shared by all of them stands before their list, different
// reasons stand beside each name.
QString getOhneAuftragText(const QString &kopf, const QList<QPair<int, QString>> &lieferanten,
                           const QMap<int, QString> &gruende)
{
    if (lieferanten.isEmpty())
        return QString();
    QStringList verschieden;
    for (const auto &lieferant : lieferanten) {
        const QString grund = gruende.value(lieferant.first);
        if (!grund.isEmpty() && !verschieden.contains(grund))
            verschieden << grund;
    }
    QStringList punkte;
    for (const auto &lieferant : lieferanten) {
        const QString grund = gruende.value(lieferant.first).simplified();
        punkte << (verschieden.size() > 1 && !grund.isEmpty() ? lieferant.second + QStringLiteral(": ") + grund
                                                              : lieferant.second);
    }
    const QString vorn = verschieden.size() == 1 ? absatz(verschieden.first()) : QString();
    return vorn + kopf + Tz::listToHtml(punkte, Tz::HtmlListePunkte);
}

// An order's line in the message: its number and, for an order at a
// multiplexer supplier, the supplier's own order number.
QString getAuftragsZeile(const PelmoraAuftrag &auftrag)
{
    QString zeile = auftrag.getBelegnummer();
    if (auftrag.isMultiplexerAuftrag() && !auftrag.getMultiplexerLieferantBestellnummer().isEmpty()) {
        zeile += QStringLiteral(" (")
                 + WidKordoArtikelAnfrage::tr("%1 bei %2", "<Bestellnummer> bei <Lieferantname>")
                       .arg(auftrag.getMultiplexerLieferantBestellnummer(), auftrag.getMultiplexerLieferantName())
                 + QLatin1Char(')');
    }
    return zeile;
}

// The first part of the message after sending: the orders or inquiries
// created. With lines refused it says only that they were sent.
QString getVersandText(const QStringList &zeilen, bool anfrage, bool teilweise)
{
    if (zeilen.isEmpty())
        return QString();
    if (zeilen.size() == 1) {
        // The message is rich text, the number the server gave among it.
        const QString nummer = zeilen.first().toHtmlEscaped();
        if (anfrage) {
            return teilweise ? WidKordoArtikelAnfrage::tr("Die Anfrage %1 wurde versendet.").arg(nummer)
                             : WidKordoArtikelAnfrage::tr("Die Anfrage %1 wurde erfolgreich versendet.").arg(nummer);
        }
        return teilweise ? WidKordoArtikelAnfrage::tr("Der Auftrag %1 wurde versendet.").arg(nummer)
                         : WidKordoArtikelAnfrage::tr("Der Auftrag %1 wurde erfolgreich versendet.").arg(nummer);
    }
    QString kopf;
    if (anfrage) {
        kopf = teilweise ? WidKordoArtikelAnfrage::tr("Folgende Anfragen wurden versendet:")
                         : WidKordoArtikelAnfrage::tr("Folgende Anfragen wurden erfolgreich versendet:");
    } else {
        kopf = teilweise ? WidKordoArtikelAnfrage::tr("Folgende Aufträge wurden versendet:")
                         : WidKordoArtikelAnfrage::tr("Folgende Aufträge wurden erfolgreich versendet:");
    }
    return kopf + Tz::listToHtml(zeilen, Tz::HtmlListePunkte);
}

// The lines offered without those refused and the texts that belong to them.
QList<KordoVerkaufsPositionsWrapper> ohneAbgelehnte(const QList<KordoVerkaufsPositionsWrapper> &angeboten,
                                                    const QList<KordoVerkaufsPositionsWrapper> &abgelehnt)
{
    QSet<int> ids;
    for (const KordoVerkaufsPositionsWrapper &position : abgelehnt)
        ids.insert(position->getId());
    QList<KordoVerkaufsPositionsWrapper> bleibt;
    for (const KordoVerkaufsPositionsWrapper &position : angeboten) {
        if (position.isNull())
            continue;
        const bool text = position->getTyp() == KordoVerkaufsPosition::Text;
        const bool weg = text ? position->getBezugsId() > 0 && ids.contains(position->getBezugsId())
                              : std::any_of(abgelehnt.cbegin(), abgelehnt.cend(),
                                            [&position](const KordoVerkaufsPositionsWrapper &a) { return isSame(a, position); });
        if (!weg)
            bleibt.append(position);
    }
    return bleibt;
}

// A line sent is among these lines: the same article (by number for one
// the server did not know).
bool zeileUnter(const KordoVersandVermerk::Zeile &zeile, const QList<KordoVerkaufsPositionsWrapper> &positionen)
{
    return std::any_of(positionen.cbegin(), positionen.cend(), [&zeile](const KordoVerkaufsPositionsWrapper &p) {
        if (p.isNull() || !p->isArtikel())
            return false;
        const PelmoraArtikelWrapper artikel = p->getArtikel();
        if (zeile.artikelId > 0)
            return artikel->getId() == zeile.artikelId;
        return artikel->getId() < 1
               && artikel->getArtikelnummer().compare(zeile.artikelnummer, Qt::CaseInsensitive) == 0;
    });
}

// The article lines of one supplier as a send's record names them, for
// what changed since an earlier send of the basket.
QList<KordoVersandVermerk::Zeile> alsVermerkZeilen(const QList<KordoVerkaufsPositionsWrapper> &positionen,
                                                   int lieferantId)
{
    QList<KordoVersandVermerk::Zeile> zeilen;
    for (const KordoVerkaufsPositionsWrapper &position : positionen) {
        if (position.isNull() || !position->isArtikel() || qMax(0, position->getLieferantId()) != lieferantId)
            continue;
        const PelmoraArtikelWrapper artikel = position->getArtikel();
        KordoVersandVermerk::Zeile zeile;
        zeile.artikelId = qMax(0, artikel->getId());
        zeile.artikelnummer = artikel->getArtikelnummer();
        zeile.menge = position->getMenge();
        zeilen << zeile;
    }
    return zeilen;
}

// The sends of unknown outcome of the look whose order is not known: their
// requests may still reach the server, after any send that follows.
QString nochUnterwegsHinweis(const KordoVersandVermerk::Abgleich &abgleich)
{
    for (int i = 0; i < abgleich.vermerke.size(); ++i) {
        if (abgleich.belege.value(i).isEmpty() && abgleich.vermerke.at(i).getArt() == KordoVersandVermerk::Auftrag)
            return WidKordoArtikelAnfrage::tr("Die Anfrage eines Sendens ohne bekannten Auftrag kann auch nach einem "
                                              "erneuten Senden noch beim Server ankommen; dann stehen die Positionen "
                                              "in zwei Aufträgen. Pelmora kordo nennt einen solchen Auftrag, sobald "
                                              "er im Wartezustand steht.")
                   + QStringLiteral("<br>");
    }
    return QString();
}

} // namespace

void WidKordoArtikelAnfrage::slotSenden()
{
    // Only counted here: a dialog that is not run empties no outside basket.
    DlgKordoWarenkorb externeWarenkoerbe(this);
    const QStringList nichtGelesen = externeWarenkoerbe.getNichtGelesene();
    if (!nichtGelesen.isEmpty()) {
        // Sent without them, the user must know which articles may be missing.
        InfoBox::showWarnung(tr("Die Warenkörbe folgender Katalogsysteme konnten nicht gelesen werden; ihre Artikel "
                                "sind nicht berücksichtigt:")
                             + QLatin1Char('\n') + nichtGelesen.join(QLatin1Char('\n')));
    }
    if (externeWarenkoerbe.getAnzahl() > 0) {
        const int antwort = InfoBox::showInformation(
            tr("Es befinden sich noch Artikel im externen Warenkorb. Sollen diese Artikel zuerst noch übernommen "
               "werden?"),
            tr("Ja, Warenkorb anzeigen"), tr("Nein"), QString(), 0, -1);
        if (antwort == 0) {
            starteExternenWarenkorbImport(&externeWarenkoerbe);
            return;
        }
    }
    if (warenkorb.isEmpty()) {
        InfoBox::showInformation(tr("Es befinden sich keine Artikel im Warenkorb."));
        return;
    }
    sendWarenkorb(warenkorb);
}

void WidKordoArtikelAnfrage::slotMarkiertePositionenSenden()
{
    // The positions themselves, not copies: what the server confirms is then
    // found again in the tab's basket.
    KordoWarenkorb markiert;
    for (const int row : ui->Tab_artikel->getSelectedRows()) {
        const KordoVerkaufsPositionsWrapper position = warenkorb.getPosition(row);
        if (!position.isNull())
            markiert.appendPosition(position);
    }
    if (markiert.isEmpty()) {
        InfoBox::showInformation(tr("Es sind keine Artikel im Warenkorb markiert."));
        return;
    }
    sendWarenkorb(markiert);
}

void WidKordoArtikelAnfrage::slotSchliessen()
{
    m_erklaerteVermerke.clear();
    if (ui->Tab_artikel->rowCount() > 0) {
        // Lines whose send is of unknown outcome may stand in an order
        // already: the question says so before they are thrown away.
        QStringList erklaert;
        const QString hinweis = KordoWarenkoerbe::getVerwerfenHinweis({ this }, erklaert);
        const int antwort = InfoBox::showWarnung(
            TzMeldung::Reich(
                tr("Es befinden sich noch Positionen im Warenkorb. Wie soll mit diesen Positionen verfahren werden?")
                    + (hinweis.isEmpty() ? QString() : QStringLiteral("<br><br>") + hinweis)),
            tr("Positionen &verwerfen"), tr("&Abbrechen"), QString(), 1, 1);
        if (antwort != 0)
            return;
        m_erklaerteVermerke = erklaert;
    }
    emit schliessen(this);
}

bool WidKordoArtikelAnfrage::pruefeUnterbrochenenVersand(QStringList &bestaetigt,
                                                         const QList<KordoVerkaufsPositionsWrapper> &angeboten,
                                                         QSet<int> &erledigt, PelmoraBelegListe &bekannt)
{
    // Records whose lines are no longer in the basket concern it no more.
    const QList<KordoVerkaufsPositionsWrapper> positionen = warenkorb.getPositionen();
    const auto imKorb = [&positionen](const KordoVersandVermerk::Zeile &zeile) {
        return zeileUnter(zeile, positionen);
    };
    QList<KordoVersandVermerk> vermerke;
    QStringList ueberholt;
    for (const QString &id : qAsConst(m_versandVermerke)) {
        const KordoVersandVermerk vermerk = KordoVersandVermerk::get(id);
        const QList<KordoVersandVermerk::Zeile> zeilen = vermerk.getZeilen();
        if (vermerk.isGueltig() && std::any_of(zeilen.cbegin(), zeilen.cend(), imKorb))
            vermerke.append(vermerk);
        else
            ueberholt << id;
    }
    if (!ueberholt.isEmpty()) {
        // Their lines were taken out without the user deciding about the
        // send: one of unknown outcome waits for the next log-in to be named.
        KordoVersandVermerk::gibFreiOhneEntscheidung(ueberholt, {}, false);
        for (const QString &id : qAsConst(ueberholt))
            m_versandVermerke.removeAll(id);
        emit versandVermerkeChanged();
    }
    if (vermerke.isEmpty())
        return true;

    // What became of them: the server's pending documents. A failure to
    // read them is told in the question below, not once more by the session.
    // A record that takes an order keeps it: whatever the clerk does next,
    // the next look names it as that send's order.
    KordoVersandVermerk::Abgleich abgleich = gleicheAb(vermerke);
    abgleich.nimmGefundene();
    bekannt = abgleich.liste;
    const QList<PelmoraBelegWrapper> gefunden = abgleich.getGefundene();
    if (!gefunden.isEmpty())
        emit wantAuftragAnzeigen(gefunden.first()->getId());

    // The suppliers whose order the server holds, and the lines they hold.
    QSet<int> gefundeneLieferanten;
    QStringList gefundeneZeilen;
    for (int i = 0; i < abgleich.vermerke.size(); ++i) {
        const QList<PelmoraBelegWrapper> belege = abgleich.belege.value(i);
        if (belege.isEmpty())
            continue;
        const KordoVersandVermerk &vermerk = abgleich.vermerke.at(i);
        gefundeneLieferanten.insert(vermerk.getLieferantId());
        gefundeneZeilen << tr("%1: %2").arg(belege.first()->getBelegnummer(), vermerk.getZeilenText());
    }
    int artikelZeilen = 0;
    for (const KordoVerkaufsPositionsWrapper &position : angeboten)
        artikelZeilen += position->isArtikel() ? 1 : 0;
    int erledigteZeilen = 0;
    for (const KordoVerkaufsPositionsWrapper &position : KordoWarenkorb::getBestaetigte(angeboten, gefundeneLieferanten))
        erledigteZeilen += position->isArtikel() ? 1 : 0;
    // Some of the supplier orders are there, and lines of other suppliers
    // wait: only those go, unless the user says otherwise.
    const bool teilweise = !gefundeneLieferanten.isEmpty() && erledigteZeilen < artikelZeilen;

    // As often as the clerk sent it: each "Trotzdem senden" went over the
    // send before.
    int sendungen = 1;
    for (const KordoVersandVermerk &vermerk : qAsConst(vermerke))
        sendungen = qMax(sendungen, vermerk.getSendungen());
    // A quantity changed in the basket since a send is named as changed.
    QStringList geaendert;
    for (const KordoVersandVermerk &vermerk : qAsConst(abgleich.vermerke)) {
        const QStringList anders = KordoVersandVermerk::getAenderungen(
            vermerk.getZeilen(), alsVermerkZeilen(angeboten, vermerk.getLieferantId()), tr("jetzt"));
        if (!anders.isEmpty())
            geaendert << tr("seit dem Senden %1: %2").arg(vermerk.getGesendetAm(), anders.join(QStringLiteral("; ")));
    }
    // Once every send's order is known, nothing of them is unknown any more.
    bool alleBekannt = abgleich.geprueft;
    for (int i = 0; i < abgleich.vermerke.size(); ++i)
        alleBekannt = alleBekannt && !abgleich.belege.value(i).isEmpty();
    QString kopf;
    if (alleBekannt)
        kopf = sendungen == 1 ? tr("Dieser Warenkorb wurde schon einmal gesendet; der Server hat daraus einen Auftrag "
                                   "angelegt:")
                              : tr("Dieser Warenkorb wurde schon %1-mal gesendet; der Server hat daraus Aufträge "
                                   "angelegt:")
                                    .arg(sendungen);
    else
        kopf = sendungen == 1 ? tr("Dieser Warenkorb wurde schon einmal gesendet, ohne dass bekannt wurde, ob der "
                                   "Server den Auftrag angelegt hat:")
                              : tr("Dieser Warenkorb wurde schon %1-mal gesendet, ohne dass bekannt wurde, ob der "
                                   "Server einen Auftrag angelegt hat:")
                                    .arg(sendungen);
    kopf = kopf
        + abgleich.getHtml()
        + (geaendert.isEmpty() ? QString()
                               : tr("Im Warenkorb geänderte Positionen:")
                                     + Tz::listToHtml(geaendert, Tz::HtmlListePunkte))
        + nochUnterwegsHinweis(abgleich);
    if (teilweise) {
        const QString text = kopf
                             + tr("Folgende Positionen stehen bereits in Aufträgen des Servers; sie werden aus dem "
                                  "Warenkorb genommen wie nach einem erfolgreichen Senden:")
                             + Tz::listToHtml(gefundeneZeilen, Tz::HtmlListePunkte)
                             + tr("Sollen nur die übrigen Positionen gesendet werden?");
        const int antwort = InfoBox::showWarnung(TzMeldung::Reich(text), tr("Nur die &übrigen senden"),
                                                 tr("Trotzdem &alle senden"), tr("&Nicht senden"), 0, 2);
        if (antwort == 0) {
            Tz::logInfo(QStringLiteral("Nach unbekanntem Ergebnis nur die übrigen Positionen gesendet"), warenkorbName,
                        gefundeneZeilen.join(QStringLiteral("; ")));
            erledigt = gefundeneLieferanten;
            for (int i = 0; i < abgleich.vermerke.size(); ++i) {
                if (abgleich.belege.value(i).isEmpty())
                    bestaetigt << abgleich.vermerke.at(i).getId();
            }
            return true;
        }
        if (antwort != 1)
            return false;
    } else {
        const QString text =
            kopf
            + (gefunden.isEmpty() ? QString()
                                  : tr("Bitte prüfen Sie den Auftrag im Wartezustand, bevor Sie erneut senden.")
                                        + QStringLiteral("<br>"))
            + tr("Soll der Warenkorb trotzdem gesendet werden?");
        const int antwort = InfoBox::showWarnung(TzMeldung::Reich(text), tr("Trotzdem &senden"), tr("&Nicht senden"),
                                                 QString(), 1, 1);
        if (antwort != 0)
            return false;
    }
    // The clerk decided to send with what the server says; nothing of the
    // earlier sends is settled by it: their records stay, with the orders
    // they took or may have made, until their own outcome is known.
    Tz::logInfo(QStringLiteral("Erneutes Senden nach unbekanntem Ergebnis bestätigt"), warenkorbName);
    for (const KordoVersandVermerk &vermerk : qAsConst(vermerke))
        bestaetigt << vermerk.getId();
    return true;
}

KordoVersandVermerk::Abgleich WidKordoArtikelAnfrage::gleicheAb(const QList<KordoVersandVermerk> &vermerke)
{
    // A failure to read the documents is told in the caller's question, not
    // once more by the session.
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo, this);
    connect(&request, &PelmoraClientRequest::stateChanged, this,
            [this](PelmoraClientConnector::State state, const QString &text) {
                if (state == PelmoraClientConnector::Info)
                    emit stateChanged(state, text);
            });
    setBusy(true);
    const KordoVersandVermerk::Abgleich abgleich = KordoVersandVermerk::gleicheAb(vermerke, request);
    setBusy(false);
    return abgleich;
}

bool WidKordoArtikelAnfrage::pruefeFremdenVersand(const QList<KordoVerkaufsPositionsWrapper> &angeboten)
{
    // Sends of the same articles from another basket, or from an earlier run
    // of the program, whose outcome is unknown: the clerk learns which and
    // when before the lines go once more.
    const PelmoraClientSettings::Profil profil = KordoSettings::instance()->getAktuellesProfil();
    QList<KordoVersandVermerk> fremde;
    for (const KordoVersandVermerk &vermerk : KordoVersandVermerk::getAlle(KordoVersandVermerk::Auftrag)) {
        if (!vermerk.isUnbekannt() || !vermerk.gehoertZu(profil) || m_versandVermerke.contains(vermerk.getId()))
            continue;
        const QList<KordoVersandVermerk::Zeile> zeilen = vermerk.getZeilen();
        if (std::any_of(zeilen.cbegin(), zeilen.cend(),
                        [&angeboten](const KordoVersandVermerk::Zeile &zeile) { return zeileUnter(zeile, angeboten); }))
            fremde.append(vermerk);
    }
    if (fremde.isEmpty())
        return true;
    KordoVersandVermerk::Abgleich abgleich = gleicheAb(fremde);
    abgleich.nimmGefundene();
    // "Dieselben" only of the same lines: a send that shares some articles
    // or went with other quantities is named with what differs.
    QStringList anders;
    for (const KordoVersandVermerk &vermerk : qAsConst(fremde)) {
        const QStringList aenderungen = KordoVersandVermerk::getAenderungen(
            vermerk.getZeilen(), alsVermerkZeilen(angeboten, vermerk.getLieferantId()), tr("in diesem Warenkorb"));
        if (!aenderungen.isEmpty())
            anders << tr("%1: %2").arg(vermerk.getBeschreibung(), aenderungen.join(QStringLiteral("; ")));
    }
    const int antwort = InfoBox::showWarnung(
        TzMeldung::Reich(
            (anders.isEmpty() ? tr("Dieselben Artikel wurden schon gesendet, ohne dass bekannt wurde, ob der Server den "
                                   "Auftrag angelegt hat:")
                              : tr("Artikel dieses Warenkorbs wurden schon gesendet, ohne dass bekannt wurde, ob der "
                                   "Server den Auftrag angelegt hat:"))
                + abgleich.getHtml()
                + (anders.isEmpty() ? QString()
                                    : tr("Gesendet wurden sie mit anderen Positionen als in diesem Warenkorb:")
                                          + Tz::listToHtml(anders, Tz::HtmlListePunkte))
                + nochUnterwegsHinweis(abgleich)
                + tr("Bitte prüfen Sie den Wartezustand, damit nichts doppelt bestellt wird. Soll dieser Warenkorb "
                     "trotzdem gesendet werden?")),
        tr("Trotzdem &senden"), tr("&Nicht senden"), QString(), 1, 1);
    if (antwort != 0)
        return false;
    QStringList namen;
    for (const KordoVersandVermerk &vermerk : qAsConst(fremde))
        namen << vermerk.getQuelle();
    Tz::logInfo(QStringLiteral("Senden trotz unbekanntem Ergebnis eines anderen Versands bestätigt"), warenkorbName,
                namen.join(QStringLiteral(", ")));
    return true;
}

QStringList WidKordoArtikelAnfrage::beendeFruehereVersande(const QList<KordoVersandVermerk> &vorige,
                                                           const QList<PelmoraAuftrag> &auftraege,
                                                           const QSet<int> &bestaetigt,
                                                           const PelmoraBelegListe &gelesen,
                                                           const QList<KordoVerkaufsPositionsWrapper> &gesendet)
{
    const PelmoraClientSettings::Profil profil = KordoSettings::instance()->getAktuellesProfil();
    // What the send read as it began decides, as any look does, which of
    // the sends of unknown outcome made an order since the look before
    // "Trotzdem senden": that one is named as its order now, not only at the
    // next log-in.
    QList<KordoVersandVermerk> ungewiss;
    for (const KordoVersandVermerk &wieGesehen : vorige) {
        const KordoVersandVermerk vermerk = KordoVersandVermerk::get(wieGesehen.getId());
        if (bestaetigt.contains(wieGesehen.getLieferantId()) && vermerk.isGueltig() && vermerk.getGenommen() <= 0
            && vermerk.gehoertZu(profil))
            ungewiss << vermerk;
    }
    KordoVersandVermerk::Abgleich blick;
    if (!ungewiss.isEmpty() && gelesen.getAnzahl() > 0) {
        blick = KordoVersandVermerk::gleicheAb(ungewiss, gelesen);
        blick.nimmGefundene();
    }
    QStringList saetze;
    QStringList fertig;
    QStringList offen;
    // The earlier sends here: an order one of them made is named under it,
    // not once more as that of a send another one went over.
    QStringList alleIds;
    for (const KordoVersandVermerk &wieGesehen : vorige)
        alleIds << wieGesehen.getId();
    QStringList bekannteAuftraege;
    QString einzigerBekannter;
    // The sends whose outcome stays unknown: what was seen of each, and the
    // orders made now of its lines.
    struct Ungewiss
    {
        KordoVersandVermerk vermerk;
        QStringList gesehen;
        QStringList erneut;
        QString mitAnderen;
    };
    QList<Ungewiss> ungewisse;
    // An order an earlier send made, under that send, with what it sent
    // otherwise than the lines sent now.
    const auto fruehererEintrag = [&gesendet](const KordoVersandVermerk::FruehereSendung &davor, int lieferantId) {
        const QStringList anders =
            KordoVersandVermerk::getAenderungen(davor.zeilen, alsVermerkZeilen(gesendet, lieferantId), tr("jetzt"));
        return tr("%1 aus dem Senden %2").arg(davor.auftrag, KordoVersandVermerk::getAmUm(davor.beginn))
               + (anders.isEmpty() ? QString()
                                   : QStringLiteral(" ")
                                         + tr("(mit anderen Positionen: %1)").arg(anders.join(QStringLiteral("; "))));
    };
    for (const KordoVersandVermerk &wieGesehen : vorige) {
        if (!bestaetigt.contains(wieGesehen.getLieferantId()))
            continue;
        const QString id = wieGesehen.getId();
        // As it stands now; one whose order was known went as the send began.
        KordoVersandVermerk vermerk = KordoVersandVermerk::get(id);
        if (!vermerk.isGueltig())
            vermerk = wieGesehen;
        // What the list read for this send holds of it: its order, or
        // orders that may be its.
        QStringList jetztGesehen;
        for (int i = 0; i < blick.vermerke.size(); ++i) {
            if (blick.vermerke.at(i).getId() != id)
                continue;
            for (const PelmoraBelegWrapper &beleg : blick.belege.at(i) + blick.kandidaten.at(i))
                jetztGesehen << KordoVersandVermerk::getBelegMitZeilen(*beleg.data());
        }
        QStringList nummern;
        for (const PelmoraAuftrag &auftrag : auftraege) {
            if (qMax(0, auftrag.getMultiplexerLieferantId()) == vermerk.getLieferantId())
                nummern << auftrag.getBelegnummer();
        }
        if (nummern.isEmpty())
            continue;
        m_versandVermerke.removeAll(id);
        // The order it took, else those the last look found of it, with
        // their lines.
        const QStringList gesehen =
            vermerk.getGenommen() > 0 && !vermerk.getGenommenText().isEmpty() ? QStringList{ vermerk.getGenommenText() }
            : !jetztGesehen.isEmpty()                                         ? jetztGesehen
                                                                              : vermerk.getZuletztGesehen();
        const QString wann = vermerk.getGesendetAm();
        if (!vermerk.gehoertZu(profil)) {
            // Another customer's send whose lines were taken over: it stays
            // for that customer (gibFrei keeps it), knowing the orders made
            // here, so that an order it still makes is named to both.
            const QString wer = tr("Kunde %1 (Profil \"%2\")").arg(QString::number(vermerk.getKunde()), vermerk.getProfil());
            if (vermerk.isUebernommen())
                vermerk.setUebernommenBestellt(nummern);
            if (vermerk.getGenommen() > 0 && !gesehen.isEmpty()) {
                saetze << tr("Die Positionen stehen auch im Auftrag von %1, den der Server aus dem für diesen Kunden "
                             "unterbrochenen Senden %2 angelegt hat: %3. Bitte prüfen Sie, welcher Auftrag bleiben "
                             "soll.")
                              .arg(wer, wann, gesehen.first());
                // Told here: that customer's log-in leaves no word for this one.
                if (vermerk.isUebernommen())
                    vermerk.setUebernehmerGemeldet();
            } else if (!gesehen.isEmpty()) {
                saetze << tr("Aus dem für %1 unterbrochenen Senden %2 kann einer dieser Aufträge stammen: %3. Dann "
                             "stehen die Positionen in zwei Aufträgen.")
                              .arg(wer, wann, gesehen.join(QStringLiteral("; ")));
            } else {
                saetze << tr("Ob das für %1 unterbrochene Senden %2 einen Auftrag angelegt hat, ist weiter unbekannt. "
                             "Legt der Server daraus noch einen an, stehen die Positionen in zwei Aufträgen; beide "
                             "Kunden erfahren es bei ihrer nächsten Anmeldung.")
                              .arg(wer, wann);
            }
            continue;
        }
        // What the lines it sent and those sent now differ in.
        const QStringList anders = KordoVersandVermerk::getAenderungen(
            vermerk.getZeilen(), alsVermerkZeilen(gesendet, vermerk.getLieferantId()), tr("jetzt"));
        const QString mitAnderen =
            anders.isEmpty() ? QString()
                             : QStringLiteral(" ")
                                   + tr("(mit anderen Positionen: %1)").arg(anders.join(QStringLiteral("; ")));
        // The orders the sends before it made, as far as it knows them:
        // they hold the lines as well, whether or not their records are
        // still here.
        for (const KordoVersandVermerk::FruehereSendung &davor : vermerk.getFruehereSendungen()) {
            if (davor.auftrag.isEmpty() || alleIds.contains(davor.id))
                continue;
            const QString eintrag = fruehererEintrag(davor, vermerk.getLieferantId());
            if (!bekannteAuftraege.contains(eintrag))
                bekannteAuftraege << eintrag;
        }
        if (vermerk.getGenommen() > 0) {
            // Its order is known: the record has done its work (it went as
            // the send began).
            if (!gesehen.isEmpty()) {
                const QString eintrag = tr("%1 aus dem Senden %2").arg(gesehen.first(), wann) + mitAnderen;
                if (!bekannteAuftraege.contains(eintrag))
                    bekannteAuftraege << eintrag;
                einzigerBekannter = tr("Die Positionen stehen auch im Auftrag aus dem früheren Senden %1: %2. Bitte "
                                       "prüfen Sie, welcher Auftrag bleiben soll.")
                                        .arg(wann + mitAnderen, gesehen.first());
            }
            fertig << id;
            continue;
        }
        // Still unknown: the record stays, bound to no basket (below).
        QStringList erneut;
        for (const QString &nummer : qAsConst(nummern))
            erneut << nummer + mitAnderen;
        ungewisse.append({ vermerk, gesehen, erneut, mitAnderen });
        offen << id;
    }
    // Every order that holds the lines besides those made now, each under
    // the send that made it, and how many there are.
    const int bekannt = int(bekannteAuftraege.size());
    if (bekannt == 1 && !einzigerBekannter.isEmpty()) {
        saetze << einzigerBekannter;
    } else if (bekannt == 1) {
        saetze << tr("Die Positionen stehen auch im Auftrag %1. Bitte prüfen Sie, welcher Auftrag bleiben soll.")
                      .arg(bekannteAuftraege.first());
    } else if (bekannt > 0) {
        saetze << tr("Die Positionen stehen auch in den Aufträgen aus früheren Sendungen: %1. Mit dem jetzt "
                     "gesendeten Auftrag stehen sie damit in %2 Aufträgen; bitte prüfen Sie, welche bleiben sollen.")
                      .arg(bekannteAuftraege.join(QStringLiteral("; ")),
                           KordoVersandVermerk::getAnzahlText(bekannt + 1));
    }
    // The sends whose outcome stays unknown, each by when it began and,
    // where two began in the same minute, by what it sent.
    for (Ungewiss &eines : ungewisse) {
        KordoVersandVermerk &vermerk = eines.vermerk;
        const QStringList &gesehen = eines.gesehen;
        // It knows every order that holds its lines by now: the ones made
        // now and those of the other sends, so that an order it still makes
        // is counted with all of them.
        // Those of the sends before it it names itself.
        QStringList andere = bekannteAuftraege;
        for (const KordoVersandVermerk::FruehereSendung &davor : vermerk.getFruehereSendungen()) {
            if (!davor.auftrag.isEmpty())
                andere.removeAll(fruehererEintrag(davor, vermerk.getLieferantId()));
        }
        vermerk.setErneutBestellt(eines.erneut + andere);
        QString wann = vermerk.getGesendetAm();
        const bool gleicheMinute =
            std::count_if(ungewisse.cbegin(), ungewisse.cend(), [&vermerk](const Ungewiss &anderes) {
                return anderes.vermerk.getGesendetAm() == vermerk.getGesendetAm();
            }) > 1;
        if (gleicheMinute)
            wann += QStringLiteral(" (") + vermerk.getZeilenText() + QLatin1Char(')');
        wann += eines.mitAnderen;
        // The orders that would then hold the lines: those made now, those
        // known, and the one it may still make.
        const QString gesamt = KordoVersandVermerk::getAnzahlText(bekannt + 2);
        saetze << (gesehen.isEmpty()
                       ? tr("Ob das frühere Senden %1 einen Auftrag angelegt hat, ist weiter unbekannt. Legt der "
                            "Server daraus noch einen an, stehen die Positionen in %2 Aufträgen; Pelmora kordo nennt "
                            "ihn dann.")
                             .arg(wann, gesamt)
                       : tr("Aus dem früheren Senden %1 kann einer dieser Aufträge stammen: %2. Dann stehen die "
                            "Positionen in %3 Aufträgen.")
                             .arg(wann, gesehen.join(QStringLiteral("; ")), gesamt));
    }
    KordoVersandVermerk::gibFrei(fertig, false);
    KordoVersandVermerk::gibFreiOhneEntscheidung(offen, {}, false);
    return saetze;
}

void WidKordoArtikelAnfrage::verwirfVersandVermerke(const QStringList &erklaert)
{
    KordoVersandVermerk::gibFreiOhneEntscheidung(m_versandVermerke, erklaert + m_erklaerteVermerke, false);
    m_versandVermerke.clear();
    m_erklaerteVermerke.clear();
}

void WidKordoArtikelAnfrage::sendWarenkorb(KordoWarenkorb &zuSenden)
{
    // The order a send of unknown outcome may have made is shown in its tab
    // while the question about it stands: however the road ends, unless with
    // new orders (which the window shows), the clerk's keys come back here.
    bool neueAuftraege = false;
    const auto tastatur = qScopeGuard([this, &neueAuftraege]() {
        if (!neueAuftraege)
            holeTastaturZurueck();
    });
    // A send of this basket whose outcome is unknown may have made an order
    // already: the user sees first what the server says.
    QStringList bestaetigt;
    QSet<int> erledigt;
    PelmoraBelegListe bekannt;
    if (!m_versandVermerke.isEmpty()
        && !pruefeUnterbrochenenVersand(bestaetigt, zuSenden.getPositionen(), erledigt, bekannt))
        return;
    if (!pruefeFremdenVersand(zuSenden.getPositionen()))
        return;
    // Without a look just now, the documents the clerk last saw listed.
    if (bekannt.getAnzahl() == 0 && m_bekannteBelege)
        bekannt = m_bekannteBelege();
    if (!erledigt.isEmpty()) {
        // The lines the server holds in its orders leave the basket as after
        // a successful send, with the records of those orders.
        const QList<KordoVerkaufsPositionsWrapper> vorher = zuSenden.getPositionen();
        warenkorb.removeGesendete(vorher, erledigt);
        if (&zuSenden != &warenkorb)
            zuSenden.removeGesendete(vorher, erledigt);
        refreshPositionen();
        QStringList weg;
        for (const QString &id : qAsConst(m_versandVermerke)) {
            if (!bestaetigt.contains(id))
                weg << id;
        }
        KordoVersandVermerk::gibFrei(weg, false);
        for (const QString &id : qAsConst(weg))
            m_versandVermerke.removeAll(id);
        emit versandVermerkeChanged();
        emit positionenGesendet();
        if (zuSenden.isEmpty())
            return;
    }

    // A total beyond any figure (each price and quantity within reason,
    // their product not) would go out wrapped around.
    const SteuerSummen summen = zuSenden.getSteuerSummen();
    if (!TzZahl::isImSinn(summen.getSumme().toDouble()) || !TzZahl::isImSinn(summen.getSummeBrutto().toDouble())) {
        InfoBox::showFehler(tr("Die Summe des Warenkorbs ist größer als jede sinnvolle Summe (mehr als eine Billion "
                               "Euro). Bitte prüfen Sie Mengen und Preise. Es wurde nichts gesendet."));
        return;
    }

    // Taken before anything changes: the basket sent may be the tab's own.
    const QList<KordoVerkaufsPositionsWrapper> angeboten = zuSenden.getPositionen();
    DlgKordoBestellen dlg(zuSenden, warenkorbName);
    dlg.setBekannteBelege(bekannt);
    // Sent again after a send that made no order: the dialog opens as the
    // clerk left it, the entries of this run's last try first, else those
    // the records of sends of unknown outcome kept.
    QList<KordoVersandVermerk> vorige;
    for (const QString &id : qAsConst(bestaetigt)) {
        const KordoVersandVermerk vermerk = KordoVersandVermerk::get(id);
        if (vermerk.isGueltig())
            vorige << vermerk;
    }
    // The latest of each supplier last: it knows those before it.
    std::stable_sort(vorige.begin(), vorige.end(), [](const KordoVersandVermerk &a, const KordoVersandVermerk &b) {
        return a.getBeginn() < b.getBeginn();
    });
    // The new records remember the sends they go over.
    dlg.setFruehereVersande(vorige);
    const QList<KordoVerkaufsPositionsWrapper> imKorb = warenkorb.getPositionen();
    QList<KordoVersandVermerk> eingaben;
    for (const KordoVersandVermerk &entwurf : qAsConst(m_eingaben)) {
        const QList<KordoVersandVermerk::Zeile> zeilen = entwurf.getZeilen();
        if (std::any_of(zeilen.cbegin(), zeilen.cend(),
                        [&imKorb](const KordoVersandVermerk::Zeile &zeile) { return zeileUnter(zeile, imKorb); }))
            eingaben << entwurf;
    }
    if (eingaben.isEmpty())
        eingaben = vorige;
    if (!eingaben.isEmpty())
        dlg.uebernimmEingaben(eingaben);
    leiteStatusWeiter(&dlg);
    // The record of each request is with the basket in its crash copy
    // before the request goes out.
    QStringList begonnen;
    connect(&dlg, &DlgKordoBestellen::versandBeginnt, this, [this, &begonnen, &vorige](const QString &id) {
        // The earlier sends of the supplier whose order is known have done
        // their work: the clerk sends the lines again knowing it, and the
        // new record names that order. Those of unknown outcome stay as they
        // are: a send going out settles nothing of theirs, and their
        // requests may still reach the server.
        const int lieferantId = KordoVersandVermerk::get(id).getLieferantId();
        QStringList bekannt;
        for (const KordoVersandVermerk &vorher : qAsConst(vorige)) {
            if (vorher.getLieferantId() == lieferantId && vorher.getGenommen() > 0
                && m_versandVermerke.contains(vorher.getId()))
                bekannt << vorher.getId();
        }
        KordoVersandVermerk::gibFrei(bekannt, false);
        for (const QString &alt : qAsConst(bekannt))
            m_versandVermerke.removeAll(alt);
        begonnen << id;
        m_versandVermerke.append(id);
        emit versandVermerkeChanged();
    });

    QList<int> auftragsIds;
    const int ergebnis = dlg.exec();
    // Whatever ended a try without an order, the next one starts from what
    // the clerk entered; a dialog closed without a try changes nothing.
    if (dlg.isSendenVersucht())
        m_eingaben = dlg.getEingaben();
    // Requests refused or never sent made nothing: their records are gone,
    // here as in the settings (the dialog removed them there), so that
    // neither the next send nor the log-in asks about them; the lines and
    // the clerk's entries stay for the next send. One that went out without
    // its answer keeps its record. Test: tst_versandrelais
    // (ohneBelegOhneVermerk).
    const QStringList bleiben = dlg.getUnbekannteVermerke() + dlg.getErledigteVermerke();
    for (const QString &id : qAsConst(begonnen)) {
        if (!bleiben.contains(id))
            m_versandVermerke.removeAll(id);
    }
    if (ergebnis == QDialog::Accepted) {
        KordoSettings *settings = KordoSettings::instance();
        // Taking thousands of sent lines out of the table takes a moment:
        // the user sees that the send is still at work.
        Tz::setBusyStatus(true, tr("Der Warenkorb wird nach dem Senden aktualisiert"));
        const QList<PelmoraAuftrag> auftraege = dlg.getAuftraege().getAuftraege();

        // Only the lines of suppliers whose order the server created leave
        // the basket; a refused or unanswered request loses nothing.
        const QSet<int> bestaetigt = dlg.getBestaetigteLieferanten();
        // Lines the server took into its order as not sold were not ordered:
        // they stay, with the texts that belong to them.
        const QList<KordoVerkaufsPositionsWrapper> gesendet = ohneAbgelehnte(angeboten, dlg.getAbgelehntePositionen());

        // The export feeds the merchandise system with what was ordered: the
        // lines of the confirmed orders, not those of refused suppliers nor
        // the rows the user did not send.
        if (settings->isAutomatischerWarenkorbExport() && !auftraege.isEmpty()) {
            QString bearbeiter = dlg.getBesteller();
            const QList<KordoVerkaufsPositionsWrapper> bestellt = KordoWarenkorb::getBestaetigte(gesendet, bestaetigt);
            exportWarenkorb(settings->getWarenkorbExportTyp(), true, bearbeiter, &bestellt);
        }

        const QStringList frueher = beendeFruehereVersande(
            vorige, auftraege, bestaetigt,
            dlg.isVorhandeneGelesen() ? dlg.getVorhandeneBelege() : PelmoraBelegListe(), gesendet);
        warenkorb.removeGesendete(gesendet, bestaetigt);
        refreshPositionen();
        emit positionenGesendet();
        // The records of the orders created leave the basket with their
        // lines; they go only once the clerk has read the box below: a kill
        // before then leaves them for the next start to name the orders.
        const QStringList erledigt = dlg.getErledigteVermerke();
        if (!erledigt.isEmpty() || !frueher.isEmpty()) {
            for (const QString &id : erledigt)
                m_versandVermerke.removeAll(id);
            emit versandVermerkeChanged();
        }
        if (ui->Tab_artikel->rowCount() == 0) {
            ui->Tab_artikel->verticalHeader()->hide();
            ui->Tab_artikel->setColumnVisible(SpalteFilialBestand, false);
        }
        Tz::setBusyStatus(false);

        QStringList zeilen;
        for (const PelmoraAuftrag &auftrag : auftraege) {
            auftragsIds << auftrag.getId();
            zeilen << getAuftragsZeile(auftrag);
        }
        const QSet<int> unbekannt = dlg.getUnbekannteLieferanten();
        QList<QPair<int, QString>> ohneAuftrag;
        QList<QPair<int, QString>> ungewiss;
        for (const auto &lieferant : getLieferantenOhneAuftrag(angeboten, bestaetigt))
            (unbekannt.contains(lieferant.first) ? ungewiss : ohneAuftrag).append(lieferant);
        const QMap<int, QString> gruende = dlg.getFehlerGruende();
        const bool preiseSichtbar = settings->isVerkaufspreiseAnzeigen();
        const int druckerTyp = dlg.getDruckerTyp();

        const QStringList abgelehnt = dlg.getAbgelehnteZeilen();

        // What failed comes first, each with its reason; then what was sent.
        QString text = getOhneAuftragText(
            dlg.isAnfrage() ? tr("Ob für folgende Lieferanten eine Anfrage angekommen ist, ist unbekannt. Ihre "
                                 "Positionen bleiben im Warenkorb; bevor er erneut gesendet wird, sieht Pelmora "
                                 "kordo im Wartezustand nach:")
                            : tr("Ob für folgende Lieferanten ein Auftrag angelegt wurde, ist unbekannt. Ihre "
                                 "Positionen bleiben im Warenkorb; bevor er erneut gesendet wird, sieht Pelmora "
                                 "kordo im Wartezustand nach:"),
            ungewiss, gruende);
        text += getOhneAuftragText(
            tr("Für folgende Lieferanten wurde kein Auftrag erzeugt, ihre Positionen bleiben im Warenkorb:"),
            ohneAuftrag, gruende);
        const QString versandt = getVersandText(zeilen, dlg.isAnfrage(), !abgelehnt.isEmpty());
        if (!versandt.isEmpty())
            text += (text.isEmpty() ? QString() : QStringLiteral("<br>")) + versandt;
        if (!abgelehnt.isEmpty()) {
            text += QStringLiteral("<br>")
                    + tr("Folgende Positionen hat der Server nicht angenommen, sie bleiben im Warenkorb:")
                    + Tz::listToHtml(abgelehnt, Tz::HtmlListePunkte);
            const QStringList gruendeServer = dlg.getAblehnungsGruende();
            if (!gruendeServer.isEmpty())
                text += tr("Begründung des Servers:") + Tz::listToHtml(gruendeServer, Tz::HtmlListePunkte);
        }
        // The lines ordered now may stand in an order of a send this one
        // went over, or come to stand in one: the clerk reads it here too.
        for (const QString &satz : frueher)
            text += QStringLiteral("<br>") + satz.toHtmlEscaped();
        if (!zeilen.isEmpty() && druckerTyp != KordoBelegAusgabe::NichtDrucken && !preiseSichtbar) {
            text += QStringLiteral("<br>")
                    + tr("Die Druckfunktion steht nicht zur Verfügung, da die Sichtbarkeit von Verkaufspreisen "
                         "deaktiviert ist.");
        }
        if (!ohneAuftrag.isEmpty() || !ungewiss.isEmpty() || !abgelehnt.isEmpty() || !frueher.isEmpty())
            InfoBox::showWarnung(TzMeldung::Reich(text));
        else if (!text.isEmpty())
            InfoBox::showInformation(TzMeldung::Reich(text));
        KordoVersandVermerk::gibFrei(erledigt, false);

        if (!auftraege.isEmpty() && preiseSichtbar) {
            if (druckerTyp == KordoBelegAusgabe::NichtDrucken) {
                settings->setLetzterDruckertyp(KordoBelegAusgabe::NichtDrucken);
            } else {
                // The orders at multiplexer suppliers are not the wholesaler's
                // documents to print.
                // What does not come out is named by its number: the clerk
                // has just read it in the success message.
                for (const PelmoraAuftrag &auftrag : auftraege) {
                    if (!auftrag.isMultiplexerAuftrag())
                        KordoBelegAusgabe::printBeleg(PelmoraBeleg::Auftrag, auftrag.getId(), druckerTyp,
                                                      auftrag.getBelegnummer());
                }
            }
        }
    }

    refreshSummen();
    refreshSpalten();
    // The order's request and answer held several times the basket's memory.
    Tz::gibSpeicherZurueckSpaeter();
    neueAuftraege = !auftragsIds.isEmpty();
    if (neueAuftraege)
        emit neueAuftraegeErzeugt(auftragsIds);
}
