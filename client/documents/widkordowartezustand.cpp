/*
 * Loads the pending documents from the server, shows them in groups and lets the clerk order from,
 * remark on, move or delete the selected one. Both ways of loading, the full ladeNeu and
 * zeigeNeueAuftraege, which asks for heads and then for the changed documents, end in
 * uebernimmListe, which fills the tree and records the loaded orders. m_ganzGeladen says whether
 * that record is complete; a failed load and clear() withdraw it. Actions that change a document
 * reload the list afterwards. A move to another customer is noted on disk before it is sent, so
 * that one of unknown outcome is checked against a fresh list before the next attempt.
 */
#include "client/documents/widkordowartezustand.h"
#include "ui_widkordobelege.h"

#include "client/basket/kordoconnector.h"
#include "client/documents/dlgkordoauftragskundenwechsel.h"
#include "client/documents/dlgkordobemerkung.h"
#include "client/documents/dlgkordobestellen.h"
#include "client/documents/kordosendeausgang.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmorabeleganfrage.h"
#include "protocol/client/pelmorabelegkundenwechsel.h"
#include "protocol/model/clienttype.h"
#include "protocol/model/messagedocument.h"
#include "protocol/model/pelmoraauftrag.h"
#include "utils/tzhtml.h"
#include "utils/tzicons.h"
#include "utils/tzrekursionssperre.h"
#include "utils/tztexts.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"
#include "widgets/views/tztreerecord.h"
#include "widgets/views/tztreeview.h"

#include <QHash>
#include <QMenu>
#include <QPair>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// One load at a time for every pending-documents tab; separate from the
// invoices tab's.
int wartezustandReloadSperre = 0;

// Change code of a document update that deletes the document.
constexpr int kUpdateLoeschen = 1;

// The top-level lines of the document that the predicate accepts.
template <typename Bedingung>
QList<PelmoraPosition> getPositionen(const PelmoraBelegWrapper &beleg, Bedingung bedingung)
{
    // A null document gives the same empty list as one without a matching line; accepted lines
    // keep the order in which the document returns them.
    QList<PelmoraPosition> positionen;
    if (beleg.isNull())
        return positionen;
    const QList<PelmoraPosition> alle = beleg->getPositionen(0);
    for (const PelmoraPosition &position : alle) {
        if (bedingung(position))
            positionen << position;
    }
    return positionen;
}

} // namespace

WidKordoWartezustand::WidKordoWartezustand(QWidget *parent) : WidKordoBelege(parent)
{
    // ladeNeu asks with a fixed date argument and reads no range from the form, so the choice of a
    // time range would have no effect in this tab.
    ui->Wid_zeitbereich->hide();
    ui->Check_gutschriften_separat->hide();
    ui->Check_gruppierung_nach_datum->setChecked(KordoSettings::instance()->isBelegeNachDatumGruppieren());
    // Today's orders and delivery notes are listed here, so this tab keeps
    // the register of what was ordered today.
    setTagesBestellmengenQuelle(true);

    // But_in_warenkorb is left out here: setWarenkorbNamen connects it, either directly or through
    // a menu, depending on how many baskets there are.
    connect(ui->But_bemerkung, &QToolButton::clicked, this, &WidKordoWartezustand::slotBemerkung);
    connect(ui->But_kunde_wechseln, &QPushButton::clicked, this, &WidKordoWartezustand::slotKundeWechseln);
    connect(ui->But_loeschen, &QPushButton::clicked, this, &WidKordoWartezustand::slotLoeschen);
    connect(ui->But_bestellen, &QPushButton::clicked, this, &WidKordoWartezustand::slotAuftragBestellen);
    connect(ui->Tab, &TzTable::contextMenuRequested, this, &WidKordoWartezustand::slotContextMenu);

    for (int gruppe : {0, 1, 2, 3})
        ensureGruppe(gruppe);
}

WidKordoWartezustand::~WidKordoWartezustand() = default;

void WidKordoWartezustand::slotReload()
{
    // The result is dropped here; code that has to know whether the list is fresh calls ladeNeu
    // itself.
    ladeNeu();
}

bool WidKordoWartezustand::ladeNeu(PelmoraBelegListe *geladen)
{
    // The counter is shared by every instance and by zeigeNeueAuftraege. A load begun while
    // another is still waiting sees depth 2 and returns false, leaving the list and m_ganzGeladen
    // as they are, so false does not always mean that the server failed.
    TzRekursionsSperre sperre(wartezustandReloadSperre);
    if (sperre.getTiefe() > 1)
        return false;
    // The selection is taken before the tree is refilled; uebernimmListe uses it to show the same
    // document again.
    const PelmoraBelegWrapper vorher = getAktuellerBeleg();
    PelmoraBelegListe liste;
    if (!ladeBelegListe([](PelmoraClientRequest &request) { return request.getWartezustandBelege(1, Datum()); },
                        liste)) {
        // Without a complete load the record is no basis for a comparison: the next
        // zeigeNeueAuftraege loads everything, and getGeladeneBelege returns an empty list until
        // then.
        m_ganzGeladen = false;
        m_geladen.clear();
        return false;
    }
    uebernimmListe(PelmoraClientRequest::gruppiereBelege(liste, false), vorher);
    // Written only on success, so a caller must look at the return value before it draws
    // conclusions from the list.
    if (geladen)
        *geladen = liste;
    return true;
}

void WidKordoWartezustand::uebernimmListe(const QList<BelegGruppe> &gruppen, const PelmoraBelegWrapper &vorher)
{
    // The tree's signals stay blocked until the method returns, so slots connected to them run
    // neither for the half-filled tree nor for the selection being restored.
    const QSignalBlocker treeSperre(ui->TreeView);
    setBelege(gruppen);
    zeigeListeGanz();
    zeigeWiederAn(vorher);
    letzteAktualisierung = Datum::getJetzt();
    m_geladen.clear();
    // Only orders are recorded, although the list holds other documents too. getGeladeneBelege
    // relies on this when it dereferences auftrag() without a check.
    for (const BelegGruppe &gruppe : gruppen) {
        if (!gruppe.first.isNull() && gruppe.first->getTyp() == PelmoraBeleg::Auftrag)
            m_geladen << gruppe.first;
    }
    m_ganzGeladen = true;
}

namespace {

// Whether a document's head read now says what the loaded document says:
// what the list and the panel show of it and what tells of work on it.
bool gleicherKopf(const PelmoraBeleg &geladen, const PelmoraBeleg &kopf)
{
    // One differing field is enough to have the document loaded whole again, for example a gross
    // total of 12 where the loaded document says 10. A head carries no lines, so they take no part
    // in the comparison.
    if (geladen.getBelegnummer() != kopf.getBelegnummer() || geladen.getBelegdatum() != kopf.getBelegdatum()
        || geladen.getBestellnummer() != kopf.getBestellnummer() || geladen.getStatus() != kopf.getStatus()
        || geladen.getEndpreisBrutto() != kopf.getEndpreisBrutto()
        || geladen.getEndpreisNetto() != kopf.getEndpreisNetto() || geladen.getKommission() != kopf.getKommission()
        || geladen.getMitarbeiter() != kopf.getMitarbeiter()
        || geladen.getInBearbeitungSeit(2) != kopf.getInBearbeitungSeit(2)
        || geladen.hasNeueServerBemerkung() != kopf.hasNeueServerBemerkung())
        return false;
    return true;
}

} // namespace

bool WidKordoWartezustand::zeigeNeueAuftraege(const QList<int> &auftragsIds)
{
    // This has to come before the guard below: ladeNeu takes the same guard, would find depth 2
    // and would refuse to load.
    if (!m_ganzGeladen)
        return ladeNeu();
    TzRekursionsSperre sperre(wartezustandReloadSperre);
    if (sperre.getTiefe() > 1)
        return false;
    const PelmoraBelegWrapper vorher = getAktuellerBeleg();
    // A large open order's lines are not read again to show a new order of
    // one line beside it: the heads tell what is there and what changed.
    PelmoraBelegListe koepfe;
    if (!ladeBelegListe([](PelmoraClientRequest &request) { return request.getWartezustandKoepfe(); }, koepfe)) {
        m_ganzGeladen = false;
        m_geladen.clear();
        return false;
    }
    // The documents as the list holds them now (a remark or a document
    // loaded again since the load replaced its handle).
    QHash<QPair<int, int>, PelmoraBelegWrapper> da;
    // The key is the type together with the id, so an order and a delivery note with the same id
    // do not replace each other.
    for (const TzTreeRecord *record : ui->TreeView->getAllRecords()) {
        const PelmoraBelegWrapper beleg = getBeleg(record);
        if (!beleg.isNull())
            da.insert(qMakePair(int(beleg->getTyp()), beleg->getId()), beleg);
    }
    QList<BelegGruppe> gruppen = PelmoraClientRequest::gruppiereBelege(koepfe, false);
    PelmoraBelegAnfrage ganzLaden;
    QList<int> offen;
    for (int i = 0; i < gruppen.size(); ++i) {
        const PelmoraBelegWrapper &kopf = gruppen.at(i).first;
        if (kopf.isNull())
            continue;
        // A document not listed yet gives a null wrapper here and is therefore fetched whole. The
        // orders named by the caller are fetched in any case, even when their head looks
        // unchanged.
        const PelmoraBelegWrapper geladen = da.value(qMakePair(int(kopf->getTyp()), kopf->getId()));
        const bool neu = kopf->getTyp() == PelmoraBeleg::Auftrag && auftragsIds.contains(kopf->getId());
        if (!geladen.isNull() && !neu && gleicherKopf(*geladen, *kopf)) {
            // A head has no lines: the loaded document's lines say its group.
            gruppen[i] = BelegGruppe(geladen, PelmoraClientRequest::getWartezustandGruppe(*geladen));
            continue;
        }
        // Request indexes start at 1, while offen keeps the place in gruppen. If groups 1 and 3 of
        // four need loading, the requests are numbered 1 and 2 and offen holds {1, 3}.
        const int index = offen.size() + 1;
        ganzLaden.addAnfrage(index, kopf->getTyp());
        ganzLaden.setId(index, kopf->getId());
        offen << i;
    }
    if (!offen.isEmpty()) {
        PelmoraBelegListe ganz;
        if (!ladeBelegListe([&ganzLaden](PelmoraClientRequest &request) { return request.getBelegListe(ganzLaden); },
                            ganz)) {
            // Some groups still hold bare heads at this point, so nothing of this round is shown.
            // The record is given up, and the next call starts with a full load.
            m_ganzGeladen = false;
            m_geladen.clear();
            return false;
        }
        // The answer is matched by type and id and not by position, so neither its order nor a
        // missing document can put lines under the wrong head.
        QHash<QPair<int, int>, BelegGruppe> geholt;
        for (const BelegGruppe &gruppe : PelmoraClientRequest::gruppiereBelege(ganz, false)) {
            if (!gruppe.first.isNull())
                geholt.insert(qMakePair(int(gruppe.first->getTyp()), gruppe.first->getId()), gruppe);
        }
        // A document the server did not bring whole (gone meanwhile) is not
        // shown as one without lines.
        for (int k = offen.size() - 1; k >= 0; --k) {
            // Going backwards keeps the remaining places valid, since offen is ascending and
            // removeAt shifts only what follows. With {1, 3}, removing 3 leaves 1 in place;
            // removing 1 first would move group 3 to place 2.
            const int i = offen.at(k);
            const BelegGruppe vollstaendig =
                geholt.value(qMakePair(int(gruppen.at(i).first->getTyp()), gruppen.at(i).first->getId()));
            if (vollstaendig.first.isNull())
                gruppen.removeAt(i);
            else
                gruppen[i] = vollstaendig;
        }
    }
    uebernimmListe(gruppen, vorher);
    return true;
}

PelmoraBelegListe WidKordoWartezustand::getGeladeneBelege() const
{
    // Copies for the one send that asks; a packed order's copy shares its
    // packed lines.
    PelmoraBelegListe liste;
    // The dereference needs no check because uebernimmListe puts only orders into m_geladen. After
    // a failed load or clear() the loop has nothing to copy.
    for (const PelmoraBelegWrapper &beleg : m_geladen)
        liste.addAuftrag(*beleg.auftrag());
    return liste;
}

void WidKordoWartezustand::clear()
{
    // The record goes together with the display; otherwise the next zeigeNeueAuftraege would
    // compare heads with an emptied tree instead of loading in full.
    m_geladen.clear();
    m_ganzGeladen = false;
    WidKordoBelege::clear();
}

bool WidKordoWartezustand::enthaelt(const PelmoraBelegListe &liste, const PelmoraBeleg &beleg)
{
    // The list is held in a variable because both iterators below must come from the same
    // container. A document is recognised by type and id, so a freshly loaded copy counts as the
    // same one.
    const QList<PelmoraBelegWrapper> belege = liste.getBelege();
    return std::any_of(belege.cbegin(), belege.cend(), [&beleg](const PelmoraBelegWrapper &geladen) {
        return !geladen.isNull() && geladen->getTyp() == beleg.getTyp() && geladen->getId() == beleg.getId();
    });
}

bool WidKordoWartezustand::pruefeUnterbrochenenWechsel(const PelmoraBeleg &beleg)
{
    // Returns true when a move may be sent now: either no move of unknown outcome is noted for
    // this document, or a fresh list shows the document still here. In the other cases the user
    // has been told why, and the caller just stops.
    const QList<KordoVersandVermerk> vermerke =
        KordoSendeAusgang::getUnbekannteKundenwechsel(beleg.getTyp(), beleg.getId());
    if (vermerke.isEmpty())
        return true;
    // The document leaves this list as the server moves it. (The caller
    // holds the document: the reload does not take it away.)
    const PelmoraBeleg &vorher = beleg;
    PelmoraBelegListe liste;
    // False also covers a load turned away because another one is running. The notes are kept in
    // both cases, so the next attempt checks again.
    if (!ladeNeu(&liste)) {
        InfoBox::showFehler(tr("Es konnte nicht nachgesehen werden, ob der Beleg %1 schon verschoben wurde. Er wird "
                               "daher jetzt nicht verschoben.")
                                .arg(vorher.getBelegnummer()));
        return false;
    }
    // There is at least one note here. Several can exist for one document; the last supplies the
    // report and the target customer for the message, while the ids of all of them are collected
    // to be removed together.
    const KordoVersandVermerk &letzter = vermerke.last();
    QStringList ids;
    for (const KordoVersandVermerk &vermerk : vermerke)
        ids << vermerk.getId();
    // Absence from the fresh list is taken as proof that the earlier move went through. Returning
    // false keeps the caller from sending it a second time.
    if (!enthaelt(liste, vorher)) {
        InfoBox::showInformation(letzter.getBericht() + QStringLiteral("\n\n")
                                 + tr("Der Beleg %1 steht nicht mehr im Wartezustand: der Server hat ihn zur "
                                      "Kundennummer %2 verschoben.")
                                       .arg(vorher.getBelegnummer(), QString::number(letzter.getZielkunde())));
        KordoVersandVermerk::entferne(ids);
        return false;
    }
    // Still here: the earlier move did not go through; this one replaces it.
    KordoVersandVermerk::entferne(ids);
    return true;
}

void WidKordoWartezustand::setWarenkorbNamen(const QStringList &namen)
{
    // The old connection is cut first because this method can run repeatedly: two connections
    // would put the document into the basket twice on one click, and a leftover one would fire
    // beside the menu.
    QPushButton *knopf = ui->But_in_warenkorb;
    disconnect(knopf, &QPushButton::clicked, this, &WidKordoWartezustand::slotBelegInWarenkorb);
    QMenu *altesMenu = knopf->menu();
    knopf->setMenu(nullptr);
    // Deletion waits for the event loop, so a menu whose action is still being handled is not
    // destroyed underneath it.
    if (altesMenu)
        altesMenu->deleteLater();

    // With no name or a single one there is nothing to choose: the click goes straight to the
    // slot, which then uses tab 0.
    if (namen.size() < 2) {
        connect(knopf, &QPushButton::clicked, this, &WidKordoWartezustand::slotBelegInWarenkorb);
        return;
    }
    auto *menu = new QMenu(knopf);
    for (int i = 0; i < namen.size(); ++i) {
        QAction *action = menu->addAction(Tz::getIcon(Tz::IconWarenkorb), namen.at(i));
        // The index travels with the action and is read back in slotBelegInWarenkorb; with three
        // names the entries carry 0, 1 and 2.
        action->setData(i);
        connect(action, &QAction::triggered, this, &WidKordoWartezustand::slotBelegInWarenkorb);
    }
    knopf->setMenu(menu);
}

void WidKordoWartezustand::slotBelegInWarenkorb()
{
    const PelmoraBelegWrapper beleg = getAktuellerBeleg();
    if (beleg.isNull())
        return;
    // Text lines and lines without a positive quantity do not count. A document made up only of
    // those gets the warning below and is not handed on.
    const QList<PelmoraPosition> positionen = getPositionen(beleg, [](const PelmoraPosition &position) {
        return position.isArtikel() && position.getMenge().isPositive();
    });
    if (positionen.isEmpty()) {
        InfoBox::showWarnung(tr("Dieser Beleg beinhaltet keine Positionen, die angefragt werden können."));
        return;
    }
    int lasche = 0;
    // From the menu the sender is the action with its tab index. From a plain button click the
    // cast gives null and tab 0 stays.
    if (const auto *action = qobject_cast<const QAction *>(sender()))
        lasche = action->data().toInt();
    emit wantBelegInWarenkorb(beleg, lasche);
}

void WidKordoWartezustand::slotAuftragBestellen()
{
    // An empty line stands for the whole document; slotContextMenu passes a single line instead.
    orderBeleg(PelmoraPosition());
}

void WidKordoWartezustand::orderBeleg(const PelmoraPosition &position)
{
    const PelmoraBelegWrapper beleg = getAktuellerBeleg();
    if (beleg.isNull())
        return;
    // This list only decides whether the dialog opens at all. It looks at the whole document even
    // when one line was picked; the dialog gets the document and that line.
    const QList<PelmoraPosition> offen =
        getPositionen(beleg, [](const PelmoraPosition &zeile) { return zeile.isOffeneAnfrage(); });
    if (offen.isEmpty()) {
        InfoBox::showWarnung(tr("Dieser Beleg beinhaltet keine bestellbaren Positionen."));
        return;
    }

    DlgKordoBestellen dlg(beleg, position, this);
    leiteStatusWeiter(&dlg);
    // 1 is the value of QDialog::Accepted.
    if (dlg.exec() != 1)
        return;
    const QList<PelmoraAuftrag> auftraege = dlg.getAuftraege().getAuftraege();
    if (auftraege.isEmpty())
        return;
    // The reload has to come first, as the new order is not in the list before it. If the dialog
    // produced several orders, the first one is shown.
    slotReload();
    showBeleg(PelmoraBeleg::Auftrag, auftraege.first().getId());
    // The button that sent is hidden for the new order, and the focus would
    // fall to the first field of the tab; the clerk goes on from the list,
    // on the order just made.
    ui->TreeView->setFocus(Qt::OtherFocusReason);
}

void WidKordoWartezustand::slotContextMenu(int row, int col)
{
    const PelmoraBelegWrapper beleg = getAktuellerBeleg();
    // The row and column are checked against the table as it is now, and a call without a selected
    // document ends here too.
    if (row < 0 || row >= ui->Tab->rowCount() || col < 0 || col >= ui->Tab->columnCount() || beleg.isNull())
        return;
    // The line is found by the id stored in the row, so the row number need not match the line's
    // place in the document.
    const PelmoraPosition position = beleg->getPositionById(ui->Tab->getPositionsID(row));
    QMenu menu(this);
    // An empty line would stand for the whole document here.
    if (position.hasId() && beleg->isPositionAenderbar(position)) {
        QAction *action = menu.addAction(
            Tz::getIcon(Tz::IconPlay),
            Tz::appendEllipsis(tr("&Artikel %1 bestellen").arg(position.getArtikelnummer())));
        action->setData(1);
        // The line is captured by value, so the action has its own copy. The document is not
        // captured: orderBeleg takes the one selected when the action runs.
        connect(action, &QAction::triggered, this, [this, position]() { orderBeleg(position); });
    }
    if (!menu.isEmpty())
        menu.exec(ui->Tab->getContextMenuPosition());
}

void WidKordoWartezustand::slotBemerkung()
{
    const PelmoraBelegWrapper beleg = getAktuellerBeleg();
    if (beleg.isNull())
        return;
    // The dialog sends, and stays with what was entered until the server
    // has the remark.
    DlgKordoBemerkung dlg(this);
    dlg.setBeleg(beleg);
    leiteStatusWeiter(&dlg);
    // A cancelled dialog leaves the list alone; after an accepted one the reload fetches the
    // document with its new remark.
    if (dlg.exec() == QDialog::Accepted)
        slotReload();
}

bool WidKordoWartezustand::getKundenwechselVerbindung(const PelmoraClientSettings::Profil &aktuell,
                                                      const PelmoraClientSettings::Profil &ziel,
                                                      PelmoraClientSettings::Profil &verbindung, QString *fehler)
{
    // Server names are compared without surrounding blanks and without regard to case, so "
    // Server1" and "server1" are the same. The target must also be a different, named profile with
    // a server entered.
    if (ziel.name.isEmpty() || ziel.name == aktuell.name || ziel.server.isEmpty()
        || ziel.server.trimmed().compare(aktuell.server.trimmed(), Qt::CaseInsensitive) != 0) {
        // The caller may pass no string for the message. On false, verbindung is left untouched
        // and must not be used.
        if (fehler)
            *fehler = tr("Ein Beleg kann nur zu einem anderen Verbindungsprofil desselben Servers verschoben "
                         "werden.");
        return false;
    }
    // The request is sent under the current profile; the target customer's number and password
    // travel in its content, as slotKundeWechseln puts them there.
    verbindung = aktuell;
    // SSL is used as soon as one of the two profiles asks for it. If only the target has it, the
    // connection uses SSL with the target's certificate. If both have it, the certificate is kept
    // only when they agree; two different ones leave the field empty.
    verbindung.ssl = aktuell.ssl || ziel.ssl;
    if (aktuell.ssl && ziel.ssl)
        verbindung.zertifikat = aktuell.zertifikat == ziel.zertifikat ? aktuell.zertifikat : QString();
    else
        verbindung.zertifikat = aktuell.ssl ? aktuell.zertifikat : ziel.zertifikat;
    return true;
}

void WidKordoWartezustand::slotKundeWechseln()
{
    const PelmoraBelegWrapper beleg = getAktuellerBeleg();
    // The null test must stand first, as the check dereferences the document. The local wrapper
    // also keeps the document alive while that check reloads the list.
    if (beleg.isNull() || !pruefeUnterbrochenenWechsel(*beleg))
        return;
    DlgKordoAuftragsKundenWechsel dlg(this);
    if (dlg.exec() != QDialog::Accepted)
        return;

    KordoSettings *settings = KordoSettings::instance();
    // The dialog returns only a name; server, customer number and password are read from the
    // settings. A profile that does not fit is turned down before anything is noted or sent.
    const PelmoraClientSettings::Profil ziel = settings->getProfil(dlg.getProfilName());
    PelmoraClientSettings::Profil verbindung;
    QString fehler;
    if (!getKundenwechselVerbindung(settings->getAktuellesProfil(), ziel, verbindung, &fehler)) {
        InfoBox::showFehler(fehler);
        return;
    }

    PelmoraBelegKundenWechsel wechsel;
    wechsel.setBeleg(beleg->getTyp(), beleg->getId());
    wechsel.setZielkunde(ziel.kundennummer, ziel.passwort);
    MessageDocument anfrage(ClientKordo, 0);
    anfrage.setContent(&wechsel, PelmoraContent::getProtokollVersion());

    // On disk before the request goes out: a move cut off by a kill, a
    // stopped wait or a time-out is known as such afterwards.
    KordoVersandVermerk vermerk = KordoSendeAusgang::beginneKundenwechsel(tr("Wartezustand"), *beleg, ziel);
    // Without a note begun, nothing is sent, because an interrupted move could not be recognised
    // later.
    if (!KordoSendeAusgang::istBegonnen(vermerk))
        return;
    KordoConnector connector(verbindung, anfrage, this);
    leiteStatusWeiter(&connector);
    connector.setWarteHinweis(KordoSendeAusgang::getWarteHinweis(KordoVersandVermerk::Kundenwechsel));
    Tz::setBusyStatus(true);
    const bool ok = connector.send(RequestBelegKundenwechsel);
    Tz::setBusyStatus(false);

    // The note follows three outcomes: a confirmed move removes it, an unknown outcome keeps it
    // for pruefeUnterbrochenenWechsel, and a definite failure removes it, since nothing is left to
    // find out.
    if (ok) {
        vermerk.entferne();
        InfoBox::showInformation(
            tr("Der Beleg wurde zur Kundennummer %1 verschoben.").arg(QString::number(ziel.kundennummer)));
        slotReload();
    } else if (connector.isErgebnisUnbekannt()) {
        // It went out: the list, read anew, shows whether the document left it.
        vermerk.setUnbekannt(connector.getFehler());
        // A wait left or timed out is said in the connector's own words.
        const bool netzwerk = connector.hasNetzwerkFehler() && !connector.isAbgebrochen() && !connector.isTimeOut();
        const QString grund =
            KordoSendeAusgang::getGrund(connector.getFehler(), netzwerk, true, connector.getHttpStatus());
        const QString nummer = beleg->getBelegnummer();
        const QString kunde = QString::number(ziel.kundennummer);
        PelmoraBelegListe liste;
        // The load must be tested before the list: after a failed load the list is empty, and the
        // document would wrongly seem to have moved. If the load fails or the document is still
        // there, the note stays and the outcome is reported as unknown.
        if (ladeNeu(&liste) && !enthaelt(liste, *beleg)) {
            vermerk.entferne();
            InfoBox::showWarnung(grund + QStringLiteral("\n\n")
                                 + tr("Der Beleg %1 steht nicht mehr im Wartezustand: der Server hat ihn zur "
                                      "Kundennummer %2 verschoben.")
                                       .arg(nummer, kunde));
        } else {
            InfoBox::showWarnung(grund + QStringLiteral("\n\n")
                                 + tr("Ob der Beleg %1 zur Kundennummer %2 verschoben wird, ist unbekannt. Vor einem "
                                      "erneuten Verschieben sieht Pelmora kordo im Wartezustand nach.")
                                       .arg(nummer, kunde));
        }
    } else {
        // Here the move is known not to have happened, so the note would only cause a needless
        // check before the next attempt.
        vermerk.entferne();
        if (connector.hasServerMeldung())
            InfoBox::showWarnung(connector.getServerMeldung());
    }
}

void WidKordoWartezustand::slotLoeschen()
{
    const PelmoraBelegWrapper beleg = getAktuellerBeleg();
    if (beleg.isNull() || beleg->getTyp() != PelmoraBeleg::Auftrag)
        return;
    const PelmoraAuftrag *auftrag = beleg.auftrag();
    const QString nummer = beleg->getBelegnummer();
    // This answers from the loaded copy and spares a request; the server can still refuse below if
    // the order has changed since.
    if (!auftrag || !auftrag->isLoeschbar()) {
        InfoBox::showWarnung(tr("Der Auftrag %1 kann nicht gelöscht werden, da sich Positionen bereits in der "
                                "Verarbeitung befinden oder Rückgaben enthalten sind.")
                                 .arg(nummer));
        return;
    }
    // Only 0, the first button "Ja", goes on to delete.
    if (InfoBox::showWarnung(tr("Soll der Auftrag %1 wirklich gelöscht werden?").arg(nummer), tr("Ja"), tr("Nein"),
                             QString(), 1, 1)
        != 0)
        return;

    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo, this);
    leiteStatusWeiter(&request);
    request.deleteAuftrag(PelmoraBeleg::Auftrag, beleg->getId(), kUpdateLoeschen);
    // The call returns nothing that is used here; the outcome is read from the request. A message
    // from the server counts as a refusal even when no error is set, so success needs both to be
    // absent.
    if (!request.hasFehler() && !request.hasServerMeldung()) {
        InfoBox::showInformation(tr("Der Auftrag %1 wurde gelöscht.").arg(nummer));
    } else if (request.isErgebnisUnbekannt()) {
        // It went out: the list, read anew, shows whether the order is there.
        InfoBox::showFehler(KordoSendeAusgang::getGrund(request.getFehler(), request.hasNetzwerkFehler(), true,
                                                        request.getHttpStatus())
                            + QStringLiteral("\n")
                            + tr("Ob der Auftrag %1 gelöscht wurde, ist unbekannt; die Liste wird neu geladen.")
                                  .arg(nummer));
        slotReload();
        return;
    } else {
        QString text = tr("Der Auftrag %1 konnte nicht gelöscht werden.").arg(nummer);
        if (request.hasServerMeldung())
            text += QLatin1Char('\n') + request.getServerMeldung();
        InfoBox::showFehler(text);
    }
    // Reached after success and after a definite failure. A refusal by server message without an
    // error also reloads, since the shown order may be out of date; after an error the list stays
    // as it is. The unknown outcome has already reloaded and returned above.
    if (!request.hasFehler())
        slotReload();
}
