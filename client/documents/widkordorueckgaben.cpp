/*
 * Holds a working list of delivered lines the customer wants to send back and turns them into
 * credit note requests. Lines come in by article search or through addPosition; requestGutschrift
 * first reads stale ones anew, then runs the dialog, and its outcome decides whether rows leave,
 * stay with a smaller open quantity or keep what was typed. Beside the table the tab keeps marks,
 * typed details, read times and stale flags, all by line id. Code that removes rows must therefore
 * call vergissNichtGelistete afterwards, or that state outlives its rows. A failed read leaves the
 * rows standing and flags them stale instead.
 */
#include "client/documents/widkordorueckgaben.h"
#include "ui_widkordorueckgaben.h"

#include "client/documents/dlgkordogutschrift.h"
#include "client/documents/dlgkordopositionsauswahl.h"
#include "client/documents/kordosendeausgang.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "protocol/client/pelmorapositionsliste.h"
#include "protocol/model/clienttype.h"
#include "utils/tzclock.h"
#include "utils/tzhtml.h"
#include "utils/tzicons.h"
#include "utils/tzrekursionssperre.h"
#include "utils/tztexts.h"
#include "utils/tzwidgetutils.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"
#include "widgets/tzvorauseingabe.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>

#include <algorithm>

namespace {

// Stored as the data of the menu's actions and compared once the menu has closed, so the choice
// does not depend on the order or the text of the entries.
enum MenuEintrag : int { MenuZurueckgeben = 1, MenuLoeschen = 2 };

} // namespace

WidKordoRueckgaben::WidKordoRueckgaben(QWidget *parent)
    : WidKordoReiter(parent), ui(new Ui::WidKordoRueckgaben)
{
    ui->setupUi(this);
    setSuchfeld(ui->Lineed_artikelnummer);
    ui->But_suchen->setIcon(Tz::getIcon(Tz::IconSuchen));
    ui->But_loeschen->setIcon(Tz::getIcon(Tz::IconLoeschen));
    ui->But_rueckgabe->setIcon(Tz::getIcon(Tz::IconGutschreiben));
    ui->But_reload->setIcon(Tz::getIcon(Tz::IconAktualisieren));
    Tz::setFunktionstaste(ui->But_rueckgabe, QKeySequence(Qt::Key_F12));
    Tz::setFunktionstaste(ui->But_loeschen, QKeySequence(Qt::Key_Delete));
    Tz::setFunktionstaste(ui->But_reload, QKeySequence(Qt::Key_F5));

    ui->Tab_positionen->setTabellenTyp(KordoPositionsTable::TypRueckgaben);

    // Enter presses "Suchen"; numbers a scanner types meanwhile are each
    // searched in their turn.
    m_vorauseingabe = new TzVorauseingabe(ui->Lineed_artikelnummer, this, this);
    m_vorauseingabe->setSuchknopf(ui->But_suchen);
    connect(m_vorauseingabe, &TzVorauseingabe::eingabeZurueck, this,
            [this]() { ui->Lineed_artikelnummer->setFocus(Qt::OtherFocusReason); });
    connect(ui->Tab_positionen, &TzTable::contextMenuRequested, this, &WidKordoRueckgaben::slotContextMenu);
    connect(ui->But_suchen, &QPushButton::clicked, this, &WidKordoRueckgaben::slotSuche);
    connect(ui->But_rueckgabe, &QPushButton::clicked, this, &WidKordoRueckgaben::slotGutschrift);
    connect(ui->But_loeschen, &QPushButton::clicked, this, &WidKordoRueckgaben::slotLoeschen);
    connect(ui->But_reload, &QPushButton::clicked, this, &WidKordoRueckgaben::slotReload);
    // A return quantity the clerk set marks the line for return.
    connect(ui->Tab_positionen, &TzTable::contentChanged, this, [this](int row, int col, const QVariant &) {
        // Marks are kept by id, so a line whose id is 0 or below cannot be marked here.
        if (col == KordoPositionsTable::SpRueckgabemenge && row >= 0 && row < ui->Tab_positionen->rowCount()
            && ui->Tab_positionen->getPositionsID(row) > 0)
            m_vorgemerkt.insert(ui->Tab_positionen->getPositionsID(row));
    });

    // Comes after the table and the label exist: besides emptying the list it hides the load error
    // line, by way of vergissNichtGelistete and zeigeLadefehler.
    clear();
}

WidKordoRueckgaben::~WidKordoRueckgaben() = default;

// The bookkeeping is pruned last because it is compared with the table: with no rows left, the
// marks, the typed details, the read times and the stale flags all go.
void WidKordoRueckgaben::clear()
{
    ui->Tab_positionen->setPositionen({});
    ui->Tab_positionen->adjustAllColumns(0, -1);
    ui->Lineed_artikelnummer->clear();
    ui->Tab_positionen->updatePreisSpalten();
    vergissNichtGelistete();
}

int WidKordoRueckgaben::getAnzahlPositionen() const
{
    return ui->Tab_positionen->rowCount();
}

// Goes through the listed rows instead of taking the size of m_vorgemerkt, so a mark whose line is
// not in the table does not count.
int WidKordoRueckgaben::getAnzahlVorgemerkt() const
{
    int anzahl = 0;
    for (const PelmoraPosition &position : ui->Tab_positionen->getPositionen()) {
        if (m_vorgemerkt.contains(position.getId()))
            ++anzahl;
    }
    return anzahl;
}

// Brings the state kept by id back in line with the table by cutting each set down to the listed
// ids. Call it after rows were removed, not before. It ends by refreshing the error line, since
// the stale line that gave its time may be among those gone.
void WidKordoRueckgaben::vergissNichtGelistete()
{
    QSet<int> gelistet;
    for (const PelmoraPosition &position : ui->Tab_positionen->getPositionen())
        gelistet.insert(position.getId());
    m_vorgemerkt.intersect(gelistet);
    m_angabenIds.intersect(gelistet);
    // The typed details are shared by the lines in m_angabenIds. When the last of these has left,
    // they are reset, so that they do not turn up in a later credit note about other lines.
    if (m_angabenIds.isEmpty())
        m_angaben = DlgKordoGutschrift::Angaben();
    m_veraltet.intersect(gelistet);
    // Erasing invalidates the iterator, so the loop goes on from the one erase returns and
    // advances by itself only when the entry stays.
    for (auto it = m_gelesenUm.begin(); it != m_gelesenUm.end();) {
        if (gelistet.contains(it.key()))
            ++it;
        else
            it = m_gelesenUm.erase(it);
    }
    zeigeLadefehler();
}

// Records a successful read: the lines get one common time and lose their stale flag. Rows should
// be in the table before this is called, because the error line it refreshes at the end is worked
// out from the table.
void WidKordoRueckgaben::merkeGelesen(const QList<PelmoraPosition> &positionen)
{
    const QDateTime jetzt = TzClock::jetzt();
    for (const PelmoraPosition &position : positionen) {
        m_gelesenUm.insert(position.getId(), jetzt);
        m_veraltet.remove(position.getId());
    }
    zeigeLadefehler();
}

// A line that is listed already is marked for return and selected, but its row, its quantities and
// its read time stay as they were. Only a new row takes gelesenUm, or the current time when the
// caller passes an invalid one.
void WidKordoRueckgaben::addPosition(const PelmoraPosition &position, const QDateTime &gelesenUm)
{
    // Handed over from a document to be returned.
    if (position.hasId())
        m_vorgemerkt.insert(position.getId());
    for (const PelmoraPosition &gelistet : ui->Tab_positionen->getPositionen()) {
        if (gelistet.isSame(position)) {
            ui->Tab_positionen->selectPosition(position);
            return;
        }
    }
    ui->Tab_positionen->addPosition(position);
    m_gelesenUm.insert(position.getId(), gelesenUm.isValid() ? gelesenUm : TzClock::jetzt());
    zeigeUnterbrocheneGutschriften();
}

// Works out afresh which listed lines belong to a credit note sent earlier whose outcome the
// client did not learn, and hands the table one hint for each. It depends on the rows present, so
// it is called after lines were added and after the dialog closed, as the dialog may have changed
// what is known.
void WidKordoRueckgaben::zeigeUnterbrocheneGutschriften()
{
    KordoPositionsTable *tab = ui->Tab_positionen;
    QHash<int, PelmoraPosition> gelistet;
    for (const PelmoraPosition &position : tab->getPositionen()) {
        if (position.hasId())
            gelistet.insert(position.getId(), position);
    }
    QHash<int, KordoPositionsTable::VersandHinweis> hinweise;
    // With no line that has an id there is nothing to look up, and the table is handed an empty
    // set of hints.
    const QList<KordoVersandVermerk> vermerke =
        gelistet.isEmpty() ? QList<KordoVersandVermerk>()
                           : KordoSendeAusgang::getUnbekannte(KordoVersandVermerk::Gutschrift, gelistet.keys());
    for (const KordoVersandVermerk &vermerk : vermerke) {
        const QString bericht = vermerk.getBericht();
        for (const KordoVersandVermerk::Zeile &zeile : vermerk.getZeilen()) {
            // One sending may have covered several lines, of which some are no longer in this
            // list.
            if (!gelistet.contains(zeile.positionsId))
                continue;
            // The server credits from the open quantity: less open than when
            // the send began is the credit note filed. The same quantity may
            // be a line read before the server filed it.
            const Menge jetzt = gelistet.value(zeile.positionsId).getOffeneGutschriftsmenge();
            // With 5 open when the send began and 3 open now, the credit note counts as filed.
            // With 5 then and 5 now the outcome stays unknown, and so it does when no quantity was
            // noted at the send, since there is nothing to compare with.
            const bool gutgeschrieben = !zeile.offen.isNull() && jetzt < zeile.offen;
            KordoPositionsTable::VersandHinweis hinweis;
            QString stand;
            QString folge;
            if (gutgeschrieben) {
                hinweis.icon = Tz::IconAmpelGruen;
                stand = tr("Bereits gesendet – die Gutschrift ist erfasst.");
                folge = tr("Laut Liste noch %1 offen statt %2.")
                            .arg(jetzt.toString(Menge::Name), zeile.offen.toString(Menge::Name));
            } else {
                hinweis.icon = Tz::IconAmpelRaute;
                stand = tr("Bereits gesendet – Ergebnis unbekannt.");
                folge = tr("Ob die Gutschrift beim Lieferanten erfasst wurde, ist nicht bekannt.");
            }
            // Sent again over already: what that made, and what this one would.
            hinweis.erklaerung = stand + QLatin1Char('\n') + bericht + QLatin1Char(' ') + folge + QLatin1Char(' ')
                                 + (vermerk.getErneutBestellt().isEmpty()
                                        ? tr("Vor einem erneuten Senden wird beim Lieferanten nachgesehen, damit die "
                                             "Gutschrift nicht doppelt erfasst wird.")
                                        : KordoVersandVermerk::getZweitText(KordoVersandVermerk::Gutschrift,
                                                                            gutgeschrieben,
                                                                            vermerk.getErneutBestellt()));
            // The hints are keyed by line, so when several sendings name the same line, the one
            // that comes last in vermerke is shown.
            hinweise.insert(zeile.positionsId, hinweis);
        }
    }
    tab->setVersandHinweise(hinweise);
}

// Leaves the rows, the marks and the typed details alone; nothing is loaded again.
void WidKordoRueckgaben::updateConfig()
{
    ui->Tab_positionen->setSummenFarben();
}

// Searches the delivered lines for the number in the field and adds what is found. Three cases
// follow from the lines that are not listed yet: one is added without a question, several go
// through the selection dialog, and with none left the clerk is told whether the lines are listed
// already or none was found.
void WidKordoRueckgaben::slotSuche()
{
    // Keys typed while the search runs belong to the next number; the
    // search takes the number the field held at the Enter.
    const TzVorauseingabe::KnopfSuche knopfSuche(m_vorauseingabe);
    // A number left in the field (found, or for another try) gives way to
    // the next one typed.
    const auto auswahl = qScopeGuard([feld = QPointer<QLineEdit>(ui->Lineed_artikelnummer)]() {
        // Runs on each way out of the method, the early returns included. The pointer is checked
        // because the field may have been destroyed while a dialog ran its event loop.
        if (feld)
            feld->selectAll();
    });
    // Dialogs opened below run an event loop in which the search can be triggered again; the
    // nested call ends here, so that two searches do not fill the table at once.
    TzRekursionsSperre sperre(m_suchSperre);
    if (sperre.getTiefe() > 1)
        return;

    const QString suchmuster = knopfSuche.getText().simplified();
    if (suchmuster.isEmpty()) {
        m_vorauseingabe->merkeFrage();
        InfoBox::showHinweis(tr("Es muss eine Artikelnummer angegeben werden."));
        return;
    }

    Tz::setBusyStatus(true);
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo, this);
    leiteStatusWeiter(&request);
    PelmoraPositionsListe liste = request.getPositionsListe(suchmuster);
    Tz::setBusyStatus(false);
    // Not a search result: the main window tells that the server is not
    // reachable, and the search field keeps the number for the next try.
    if (request.hasFehler())
        return;
    // Each question takes only the keys typed once it shows; numbers typed
    // before wait for its answer.
    if (request.hasServerMeldung()) {
        m_vorauseingabe->merkeFrage();
        // The search does not end with the message: the lines that came with the answer, if there
        // are some, are still handled below.
        InfoBox::showFehler(request.getServerMeldung());
    }

    // The rows of the found lines that the table lists already: the clerk
    // is shown where they are, not told that none was found.
    QList<int> schonGelistet;
    for (const PelmoraPosition &position : liste.getPositionen()) {
        for (int row = 0; position.hasId() && row < ui->Tab_positionen->rowCount(); ++row) {
            if (ui->Tab_positionen->getPositionsID(row) == position.getId() && !schonGelistet.contains(row))
                schonGelistet << row;
        }
    }
    // Rows were collected in the order of the server's answer. Sorted, the first one is the
    // topmost row, which gets selected, and the message names them in ascending order.
    std::sort(schonGelistet.begin(), schonGelistet.end());
    // Must follow the loop above, which needs the listed lines still in the answer. Of three lines
    // found with two listed already, one remains, and it is added without the selection dialog.
    liste.removePositionen(ui->Tab_positionen->getPositionen());
    const QList<PelmoraPosition> gefunden = liste.getPositionen();
    if (gefunden.size() == 1) {
        ui->Tab_positionen->addPosition(gefunden.constFirst());
        merkeGelesen(gefunden);
        // The hints are looked up by the ids in the table, so the new row has to be there first.
        zeigeUnterbrocheneGutschriften();
    } else if (gefunden.size() > 1) {
        DlgKordoPositionsAuswahl auswahl(gefunden, suchmuster, this);
        m_vorauseingabe->merkeFrage();
        // Cancelling changes nothing, and the number stays in the field. It is cleared only when
        // at least one line was taken over.
        if (auswahl.exec() == QDialog::Accepted) {
            const QList<PelmoraPosition> gewaehlt = auswahl.getMarkiertePositionen();
            ui->Tab_positionen->addPositionen(gewaehlt);
            merkeGelesen(gewaehlt);
            zeigeUnterbrocheneGutschriften();
            if (!gewaehlt.isEmpty())
                ui->Lineed_artikelnummer->clear();
        }
    } else if (!schonGelistet.isEmpty()) {
        ui->Tab_positionen->setCurrentRow(schonGelistet.constFirst());
        QList<int> zeilen;
        for (const int row : qAsConst(schonGelistet))
            zeilen << row + 1;
        m_vorauseingabe->merkeFrage();
        InfoBox::showHinweis(
            zeilen.size() == 1
                ? tr("Die Position für \"%1\" steht bereits in der Liste, in Zeile %2.")
                      .arg(suchmuster)
                      .arg(zeilen.first())
                : tr("Die Positionen für \"%1\" stehen bereits in der Liste, in den Zeilen %2.")
                      .arg(suchmuster, Tz::joinIntList(zeilen, true, true)));
    } else {
        m_vorauseingabe->merkeFrage();
        InfoBox::showHinweis(
            tr("Für \"%1\" konnte keine Position für eine Rückgabe gefunden werden.").arg(suchmuster));
    }
}

// Takes all listed lines, whether marked for return or not; a credit note for selected rows only
// is started from the context menu.
void WidKordoRueckgaben::slotGutschrift()
{
    if (ui->Tab_positionen->isEmpty()) {
        InfoBox::showHinweis(tr("Es sind keine Positionen für die Rückgabe vorhanden."));
        return;
    }
    requestGutschrift(ui->Tab_positionen->getPositionen());
}

// Runs a credit note from the check for stale quantities to the update of the list. The lines
// arrive as copies, and the table may change while the server is asked or the dialog is open, so
// the steps after the dialog look the rows up again by id.
void WidKordoRueckgaben::requestGutschrift(const QList<PelmoraPosition> &gewaehlt)
{
    QList<PelmoraPosition> positionen = gewaehlt;
    // What the list shows of lines whose reading anew failed may be open no
    // more: the server is asked first, and a credit note on what it could
    // not confirm is the clerk's choice.
    const QDateTime stand = getVeraltetSeit(positionen);
    if (stand.isValid()) {
        if (ladeOffeneMengen()) {
            // The copies passed in still hold the old open quantities, so the lines are picked
            // again from the freshly loaded table. If ids 4, 7 and 9 were chosen and 7 is no
            // longer open, the dialog gets 4 and 9.
            QSet<int> ids;
            for (const PelmoraPosition &position : gewaehlt)
                ids.insert(position.getId());
            positionen.clear();
            for (const PelmoraPosition &position : ui->Tab_positionen->getPositionen()) {
                if (ids.contains(position.getId()))
                    positionen << position;
            }
            // Nothing of them is open any more; the clerk was told.
            if (positionen.isEmpty())
                return;
        } else if (!bestaetigeVeraltete(stand)) {
            return;
        }
    }
    // One line that the kept details belong to is enough for the dialog to start with them; lines
    // that are new to it do not prevent this.
    bool angabenFuerDiese = false;
    for (const PelmoraPosition &position : positionen) {
        if (position.hasId())
            m_vorgemerkt.insert(position.getId());
        angabenFuerDiese = angabenFuerDiese || m_angabenIds.contains(position.getId());
    }
    DlgKordoGutschrift dialog(positionen, this);
    if (angabenFuerDiese)
        dialog.setAngaben(m_angaben);
    leiteStatusWeiter(&dialog);
    if (dialog.exec() == QDialog::Accepted) {
        // When the credit note turned out to be filed already, the dialog itself says what is left
        // of each line. Otherwise the rest is calculated from the quantities just sent.
        if (dialog.isBereitsErfasst())
            behalteReste(dialog, positionen);
        else
            nimmGutgeschriebene(positionen, dialog.getMengen());
        emit belegeChanged();
    } else {
        // Has to come before the reload below: ladeOffeneMengen carries the return quantities over
        // from the table's rows, so quantities typed in the dialog would be lost if they were not
        // written there first.
        behalteAngaben(dialog, positionen);
        // Refused, often because less is open than the list said (another
        // credit note came first): the list says what is open now.
        if (dialog.isAbgewiesen())
            ladeOffeneMengen();
    }
    // The dialog looked on the server, or sent and learned nothing.
    zeigeUnterbrocheneGutschriften();
}

// Keeps the clerk's input after a dialog that was not accepted, so that the next attempt starts
// from it. Quantities go back into the rows, the other details into m_angaben.
void WidKordoRueckgaben::behalteAngaben(const DlgKordoGutschrift &dialog, const QList<PelmoraPosition> &positionen)
{
    const QHash<int, Menge> mengen = dialog.getMengen();
    KordoPositionsTable *tab = ui->Tab_positionen;
    for (PelmoraPosition position : tab->getPositionen()) {
        // Rows that were not part of the dialog, or whose quantity is the same, are not written
        // again.
        if (!mengen.contains(position.getId()) || position.getGutschriftsmenge() == mengen.value(position.getId()))
            continue;
        position.setGutschriftsmenge(mengen.value(position.getId()));
        tab->updatePosition(position);
    }
    const DlgKordoGutschrift::Angaben angaben = dialog.getAngaben();
    // The tab has a single set of details: those of the dialog left last replace earlier ones,
    // also for lines remembered from before.
    m_angaben = angaben;
    for (const PelmoraPosition &position : positionen) {
        if (position.hasId())
            m_angabenIds.insert(position.getId());
    }
}

// Takes the sent quantities off the list after a credit note went through. With 10 open and 4
// sent, the row stays with 6 open and loses its mark; with 10 sent the rest is 0 and the row is
// removed.
void WidKordoRueckgaben::nimmGutgeschriebene(const QList<PelmoraPosition> &positionen,
                                             const QHash<int, Menge> &gesendet)
{
    KordoPositionsTable *tab = ui->Tab_positionen;
    QList<PelmoraPosition> weg;
    for (const PelmoraPosition &position : positionen) {
        const int id = position.getId();
        m_angabenIds.remove(id);
        // The open quantity is taken from the row as it is now, since the copy in positionen was
        // made before the dialog ran. The pointer stays null when the line has left the table
        // meanwhile.
        const PelmoraPosition *gelistet = nullptr;
        for (int row = 0; row < tab->rowCount() && !gelistet; ++row) {
            if (tab->getPositionsID(row) == id)
                gelistet = tab->getPosition(row);
        }
        const Menge offen = gelistet ? gelistet->getOffeneGutschriftsmenge() : Menge();
        // A line that is no longer listed or has no sent quantity gets an empty Menge as its rest.
        const Menge rest = gesendet.contains(id) && gelistet ? offen - gesendet.value(id) : Menge();
        if (!rest.isPositive()) {
            weg << position;
            continue;
        }
        // The pointer is to const, so the new quantity is set on a copy, which then replaces the
        // row.
        PelmoraPosition bleibt = *gelistet;
        bleibt.setOffeneGutschriftsmenge(rest);
        tab->updatePosition(bleibt);
        // What was asked for is done; the remainder is only listed until the clerk marks it again.
        m_vorgemerkt.remove(id);
    }
    tab->removePositionen(weg);
    vergissNichtGelistete();
}

// Updates the list after the dialog found the credit note filed already. The lines fall into three
// groups: those in getReste stay and remain marked with their typed details, those in
// getNochOffene stay without a mark, and the others leave the table.
void WidKordoRueckgaben::behalteReste(const DlgKordoGutschrift &dialog, const QList<PelmoraPosition> &positionen)
{
    KordoPositionsTable *tab = ui->Tab_positionen;
    QSet<int> bleiben;
    // Both lists hold what the dialog's look on the server found open.
    merkeGelesen(dialog.getReste() + dialog.getNochOffene());
    for (const PelmoraPosition &rest : dialog.getReste()) {
        // No such row in the table: the line is not marked either, or the mark would have nothing
        // to belong to.
        if (!tab->updatePosition(rest))
            continue;
        bleiben.insert(rest.getId());
        // Still to go back, on a credit note of its own with what was typed
        // for it.
        m_vorgemerkt.insert(rest.getId());
        m_angabenIds.insert(rest.getId());
        m_angaben = dialog.getAngaben();
    }
    // What the server still has open of a line credited as the clerk asks
    // now stays listed with that quantity, as after a credit note of part of
    // a line: looked up, not marked for return.
    for (const PelmoraPosition &offen : dialog.getNochOffene()) {
        // This loop runs second, so a line that is in both lists ends with the values from
        // getNochOffene and without a mark.
        if (!tab->updatePosition(offen))
            continue;
        bleiben.insert(offen.getId());
        m_vorgemerkt.remove(offen.getId());
        m_angabenIds.remove(offen.getId());
    }
    QList<PelmoraPosition> weg;
    for (const PelmoraPosition &position : positionen) {
        if (bleiben.contains(position.getId()))
            continue;
        m_angabenIds.remove(position.getId());
        weg << position;
    }
    tab->removePositionen(weg);
    // Also drops the read times stored at the start for lines that turned out not to be listed.
    vergissNichtGelistete();
}

void WidKordoRueckgaben::slotReload()
{
    ladeOffeneMengen();
    ui->Lineed_artikelnummer->setFocus(Qt::OtherFocusReason);
}

// Asks the server anew for the open quantities of the listed lines, one request per distinct
// article number: two lines of number A and one of number B take two requests. The answers are
// gathered first and the table is replaced only when all of them came, so it does not end up half
// old and half new. Returns false when the list was not renewed.
bool WidKordoRueckgaben::ladeOffeneMengen()
{
    TzRekursionsSperre sperre(m_ladeSperre);
    // A nested call reports false without flagging lines as stale, because the outer one is still
    // at work on them.
    if (sperre.getTiefe() > 1)
        return false;
    KordoPositionsTable *tab = ui->Tab_positionen;
    const QList<PelmoraPosition> gelistet = tab->getPositionen();
    QStringList nummern;
    for (const PelmoraPosition &position : gelistet) {
        const QString nummer = position.getArtikelnummer().simplified();
        if (position.hasId() && !nummer.isEmpty() && !nummern.contains(nummer))
            nummern << nummer;
    }
    QHash<int, PelmoraPosition> jetzt;
    Tz::setBusyStatus(true);
    for (const QString &nummer : qAsConst(nummern)) {
        PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo, this);
        leiteStatusWeiter(&request);
        const PelmoraPositionsListe liste = request.getPositionsListe(nummer);
        // Without the server's word the list stays as it was, and says of
        // when it is: what it shows may be open no more.
        if (request.hasFehler() || request.hasServerMeldung()) {
            // The loop is left early here, so the busy display has to be ended on this way out
            // too.
            Tz::setBusyStatus(false);
            m_ladefehler = getLadefehlerText(request, tr("die offenen Mengen"));
            if (!request.hasFehler())
                InfoBox::showFehler(request.getServerMeldung());
            // One failed request makes all lines with an id stale, including those whose number
            // was answered before, because the answers gathered so far are thrown away.
            for (const PelmoraPosition &position : gelistet) {
                if (position.hasId())
                    m_veraltet.insert(position.getId());
            }
            // The ids come from the rows as they were before the requests. This removes those that
            // have left the table since, and shows the error line for the rest.
            vergissNichtGelistete();
            return false;
        }
        // An answer can hold further lines of the same article. They are gathered as well but not
        // added, since the loop below only looks up ids that are listed.
        for (const PelmoraPosition &position : liste.getPositionen())
            jetzt.insert(position.getId(), position);
    }
    Tz::setBusyStatus(false);
    // Builds the new rows in the order of the old ones. Lines without an id cannot be matched with
    // an answer and are taken over unchanged.
    QList<PelmoraPosition> neu;
    QStringList nichtMehrOffen;
    for (const PelmoraPosition &position : gelistet) {
        if (!position.hasId()) {
            neu << position;
            continue;
        }
        if (!jetzt.contains(position.getId())) {
            nichtMehrOffen << tr("%1 (%2)").arg(position.getArtikelnummer(), position.getBeschreibung()).simplified();
            continue;
        }
        PelmoraPosition aktuell = jetzt.value(position.getId());
        // What the user set to send back stays, as far as it is still open.
        aktuell.setGutschriftsmenge(position.getGutschriftsmenge());
        neu << aktuell;
    }
    // The table is replaced first because both calls below compare with its rows. The message
    // comes last, when the marks and flags already fit the new list.
    tab->setPositionen(neu);
    tab->updatePreisSpalten();
    merkeGelesen(neu);
    vergissNichtGelistete();
    if (!nichtMehrOffen.isEmpty()) {
        InfoBox::showHinweis(
            TzMeldung::Reich(tr("Für folgende Positionen ist beim Lieferanten nichts mehr zur Rückgabe offen; sie "
                                "wurden aus der Liste genommen:")
                             + Tz::listToHtml(nichtMehrOffen, Tz::HtmlListePunkte)));
    }
    return true;
}

// Gives the oldest read time among the stale lines: of two read at 9:10 and 9:25 it returns 9:10.
// An invalid result means that none of the lines is known to be stale, and callers test for just
// that. A stale line without a valid read time does not change the result.
QDateTime WidKordoRueckgaben::getVeraltetSeit(const QList<PelmoraPosition> &positionen) const
{
    QDateTime seit;
    for (const PelmoraPosition &position : positionen) {
        if (!m_veraltet.contains(position.getId()))
            continue;
        const QDateTime gelesen = m_gelesenUm.value(position.getId());
        if (!seit.isValid() || (gelesen.isValid() && gelesen < seit))
            seit = gelesen;
    }
    return seit;
}

// Visibility depends on the listed rows, not on m_ladefehler, which keeps its last text. The line
// therefore goes as soon as the last stale row was deleted or read again, without anyone resetting
// the text.
void WidKordoRueckgaben::zeigeLadefehler()
{
    QLabel *zeile = ui->Lblv_ladefehler;
    const QDateTime stand = getVeraltetSeit(ui->Tab_positionen->getPositionen());
    if (!stand.isValid()) {
        zeile->clear();
        zeile->hide();
        return;
    }
    zeile->setText(m_ladefehler + QLatin1Char('\n') + getListenStandText(stand));
    zeile->show();
}

// Asked when the reload before a credit note failed. True only for the first button, which goes on
// with the quantities as listed; with any other result requestGutschrift stops before the dialog
// opens.
bool WidKordoRueckgaben::bestaetigeVeraltete(const QDateTime &stand)
{
    return InfoBox::showWarnung(tr("Die offenen Mengen wurden nicht geladen; ob beim Lieferanten noch zur Rückgabe "
                                   "offen ist, was die Liste vom %1 Uhr zeigt, ist daher nicht bekannt.")
                                        .arg(getStandZeit(stand))
                                    + QStringLiteral("\n\n")
                                    + tr("Soll die Rückgabe trotzdem mit diesen Mengen angefragt werden?"),
                                tr("Rückgabe &anfragen"), tr("&Abbrechen"), QString(), 1, 1)
           == 0;
}

// Takes the marked lines off this tab's list only; no request goes to the server, and a new search
// can bring them back while they are open there.
void WidKordoRueckgaben::slotLoeschen()
{
    const QList<PelmoraPosition> markiert = ui->Tab_positionen->getMarkiertePositionen();
    if (markiert.isEmpty()) {
        InfoBox::showHinweis(tr("Es sind keine Positionen zum Löschen markiert."));
        return;
    }
    ui->Tab_positionen->removePositionen(markiert);
    vergissNichtGelistete();
    ui->Lineed_artikelnummer->setFocus(Qt::OtherFocusReason);
}

// The clicked row is only checked for being a row of the table. Both entries act on the marked
// lines, which may be more than the one clicked.
void WidKordoRueckgaben::slotContextMenu(int row, int)
{
    KordoPositionsTable *tab = ui->Tab_positionen;
    if (row < 0 || row >= tab->rowCount() || tab->getSelectedRows().isEmpty())
        return;

    QMenu menu(this);
    QAction *zurueckgeben =
        menu.addAction(Tz::getIcon(Tz::IconGutschreiben), Tz::appendEllipsis(tr("Zurückgeben")));
    zurueckgeben->setData(MenuZurueckgeben);
    QAction *loeschen = menu.addAction(Tz::getIcon(Tz::IconLoeschen), tr("Löschen"));
    loeschen->setData(MenuLoeschen);

    const QAction *gewaehlt = menu.exec(tab->getContextMenuPosition());
    // The menu was closed without a choice.
    if (!gewaehlt)
        return;
    // The marked lines are read after the menu closed: the table may have
    // changed while it was open.
    const QList<PelmoraPosition> markiert = tab->getMarkiertePositionen();
    if (markiert.isEmpty())
        return;
    if (gewaehlt->data().toInt() == MenuZurueckgeben)
        requestGutschrift(markiert);
    else if (gewaehlt->data().toInt() == MenuLoeschen) {
        tab->removePositionen(markiert);
        // As after the button: the marks and details of the removed lines have to go with them.
        vergissNichtGelistete();
    }
}
