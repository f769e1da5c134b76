/*
 * Looks up replacements for an article, lets the user choose among them and puts the choice into
 * the basket. getErsatzartikel asks the server, builds positions from the answer and returns those
 * marked in the dialog. addErsatzartikel takes that list, adds its articles to warenkorb one after
 * the other and asks back where one is already there. It then redraws the rows concerned and
 * passes on a single result for the whole run.
 */
#include "client/widkordoartikelanfrage.h"
#include "ui_widkordoartikelanfrage.h"

#include "client/basket/dlgkordoartikelauswahl.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "protocol/model/clienttype.h"
#include "utils/tzwarten.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"

#include <QApplication>

// An empty list means there is nothing to take over: no article, no hit or a cancelled dialog.
// Without melden, a single hit is returned without a question.
QList<KordoVerkaufsPositionsWrapper> WidKordoArtikelAnfrage::getErsatzartikel(
    const KordoVerkaufsPositionsWrapper &position, bool melden, const QSet<int> &schonGewaehlt)
{
    QList<KordoVerkaufsPositionsWrapper> ergebnis;
    const PelmoraArtikelWrapper artikel = position.isNull() ? PelmoraArtikelWrapper() : position->getArtikel();
    if (artikel.isNull())
        return ergebnis;

    PelmoraArtikelAnfrage anfrage;
    // Index 0 ties id, search flag and quantity to one query; getArtikel(0) below reads the answer
    // to it.
    anfrage.addAnfrage(0, PelmoraArtikelAnfrage::ArtikelId);
    anfrage.setArtikelID(0, artikel->getId());
    anfrage.setErsatzartikelSuche(0, true);
    // The server prices and checks the stock for the quantity asked; without
    // one it would answer for an order of nothing.
    anfrage.setMenge(0, position->getMenge());
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo, this);
    leiteStatusWeiter(&request);
    setBusy(true);
    PelmoraArtikelListe liste;
    {
        // The request goes by the article's id: the wait names the article,
        // not "an article" whose data are asked for.
        const TzWarten::Anliegen anliegen(
            tr("Ersatzartikel zu „%1“ werden gesucht").arg(artikel->getArtikelnummer().simplified()));
        liste = request.getArtikelListe(anfrage);
    }

    int eigeneZeile = -1;
    for (const PelmoraArtikelWrapper &ersatz : liste.getArtikel(0)) {
        if (ersatz.isNull())
            continue;
        // The article itself keeps the caller's position instead of getting a new one. This test
        // comes before schonGewaehlt, so an id in that set doesn't drop it.
        if (ersatz->getId() == artikel->getId()) {
            // Listed once, however often the answer names it.
            if (eigeneZeile < 0) {
                eigeneZeile = ergebnis.size();
                ergebnis.append(position);
            }
            continue;
        }
        if (schonGewaehlt.contains(ersatz->getId()))
            continue;
        // Rounded up to whole sales units: 10 wanted with a unit of 4 gives 12.
        const Menge menge = position->getMenge().aufrundenAufVielfaches(ersatz->getVerkaufseinheit());
        ergebnis.append(KordoVerkaufsPositionsWrapper(new KordoVerkaufsPosition(ersatz, menge)));
    }
    setBusy(false);

    if (ergebnis.size() > 1) {
        // A question like the others of the road: neither the busy popup
        // nor an import's progress lies over it.
        BusyPause pause(this);
        // Override cursors are stacked, so every path from here must reach restoreOverrideCursor.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        DlgKordoArtikelAuswahl auswahl(ergebnis, artikel->getArtikelnummer(),
                                       DlgKordoArtikelAuswahl::ModusErsatzartikel, this);
        auswahl.selectArtikel(artikel->getId());
        const bool angenommen =
            frageImDialog(auswahl, auswahl.findChild<QWidget *>(QStringLiteral("But_abbrechen"))) == QDialog::Accepted;
        ergebnis = angenommen ? auswahl.getMarkiertePositionen() : QList<KordoVerkaufsPositionsWrapper>();
        QApplication::restoreOverrideCursor();
    } else if (melden) {
        InfoBox::showInformation(tr("Für den Artikel \"%1\" (%2) sind keine Ersatzartikel hinterlegt.")
                                     .arg(artikel->getArtikelnummer(), artikel->getBeschreibung()));
        ergebnis.clear();
    }
    return ergebnis;
}

void WidKordoArtikelAnfrage::addErsatzartikel(const KordoVerkaufsPositionsWrapper &position, bool melden)
{
    // Lives until the method ends, so its destructor also runs on the early return below.
    const SuchAbschluss abschluss(this);
    const QList<KordoVerkaufsPositionsWrapper> gewaehlt = getErsatzartikel(position, melden);
    if (gewaehlt.isEmpty())
        return;

    int neueZeile = -1;
    // Rows from this index on are new: with 3 lines before and 2 added, rows 3 and 4.
    const int bisher = warenkorb.getAnzahl();
    // Lines whose quantity grew; new lines come after those there were.
    QList<int> erhoeht;
    bool verlassen = false;
    for (const KordoVerkaufsPositionsWrapper &ersatz : gewaehlt) {
        const PelmoraArtikelWrapper artikel = ersatz->getArtikel();
        if (artikel.isNull())
            continue;
        // Searched anew on each pass, so a line added earlier in this loop counts as a duplicate
        // too.
        const int vorhanden = warenkorb.indexOfArtikel(artikel->getId());
        bool neueZeileGewuenscht = true;
        if (vorhanden >= 0) {
            const int antwort = frageDuplikat(artikel, vorhanden);
            // Cancelling ends the loop only; what was added before stays in the basket and is
            // still drawn below.
            if (antwort == DuplikatAbbrechen) {
                verlassen = true;
                break;
            }
            neueZeileGewuenscht = antwort == DuplikatNeu;
        }
        const int row = warenkorb.addArtikel(artikel, neueZeileGewuenscht);
        if (row >= 0)
            neueZeile = row;
        else if (vorhanden >= 0 && !neueZeileGewuenscht)
            erhoeht.append(vorhanden);
    }

    // Only the lines that changed are drawn again, not the whole basket.
    for (const int row : qAsConst(erhoeht)) {
        // A raised line may itself be new from this run; the next loop draws it.
        if (row < bisher)
            refreshPosition(row, false);
    }
    for (int row = bisher; row < warenkorb.getAnzahl(); ++row)
        refreshPosition(row, false);
    refreshZeilenTitel();
    refreshSummen();
    refreshSpalten();
    // Only one result is reported: cancelling outranks a new line, and that outranks a raised
    // quantity.
    if (verlassen)
        zeigeSuchEnde(SuchEnde::Verlassen);
    else if (neueZeile >= 0)
        zeigeSuchEnde(SuchEnde::NeueZeile, neueZeile);
    else if (!erhoeht.isEmpty())
        zeigeSuchEnde(SuchEnde::MengeErhoeht, erhoeht.constLast());
}
