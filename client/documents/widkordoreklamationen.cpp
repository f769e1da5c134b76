/*
 * Shows the customer's complaints and files new ones for a position found by article number. Two
 * maps stand behind the one table: reklamationen holds the complaints by their own ids,
 * unterbrochene the texts of submissions whose result is unknown, under negative ids. A reload
 * replaces the first map and then rebuilds the rows of the second. The search finds a position,
 * makes sure the list is current or asks the user, points out existing complaints, and then opens
 * the dialog and takes its result into the table. m_ladefehler is shared state: while it is not
 * empty, the list counts as not current.
 */
#include "client/documents/widkordoreklamationen.h"
#include "ui_widkordoreklamationen.h"

#include "client/documents/dlgkordopositionsauswahl.h"
#include "client/documents/dlgkordoreklamationsantrag.h"
#include "client/documents/kordosendeausgang.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "protocol/client/pelmorapositionsliste.h"
#include "protocol/client/pelmorareklamationsliste.h"
#include "protocol/model/clienttype.h"
#include "utils/tzclock.h"
#include "utils/tzdates.h"
#include "utils/tzhtml.h"
#include "utils/tzicons.h"
#include "utils/tznumbers.h"
#include "utils/tzrekursionssperre.h"
#include "utils/tztexts.h"
#include "utils/tzwidgetutils.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"
#include "widgets/tzvorauseingabe.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QToolTip>

namespace {

constexpr int StatusIconHoehe = 16;

// Counts reloads and searches in progress; the event loop runs while the
// server is asked.
int reklamationenReloadSperre = 0;
// Kept apart from the reload count because a search may load the list itself: with one common
// count that load would look like a nested one and be skipped.
int reklamationenSuchSperre = 0;

} // namespace

WidKordoReklamationen::WidKordoReklamationen(QWidget *parent)
    : WidKordoReloadReiter(parent), ui(new Ui::WidKordoReklamationen)
{
    ui->setupUi(this);
    setSuchfeld(ui->Lineed_artikelnummer);
    ui->But_suchen->setIcon(Tz::getIcon(Tz::IconSuchen));
    ui->But_reload->setIcon(Tz::getIcon(Tz::IconAktualisieren));
    ui->But_anzeigen->setIcon(Tz::getIcon(Tz::IconReklamation));
    Tz::setFunktionstaste(ui->But_anzeigen, QKeySequence(Qt::Key_F12));
    // The caption names the key, as on the deposit-parts tab.
    Tz::setFunktionstaste(ui->But_reload, QKeySequence(Qt::Key_F5));

    TzTable *tab = ui->Tab_reklamationen;
    // Enter presses "Suchen"; numbers a scanner types meanwhile are each
    // searched in their turn.
    m_vorauseingabe = new TzVorauseingabe(ui->Lineed_artikelnummer, this, this);
    m_vorauseingabe->setSuchknopf(ui->But_suchen);
    connect(m_vorauseingabe, &TzVorauseingabe::eingabeZurueck, this,
            [this]() { ui->Lineed_artikelnummer->setFocus(Qt::OtherFocusReason); });
    connect(tab, &TzTable::contextMenuRequested, this, &WidKordoReklamationen::slotContextMenu);
    connect(tab, &QAbstractItemView::doubleClicked, this, &WidKordoReklamationen::slotReklamationAnzeigen);
    connect(ui->But_suchen, &QPushButton::clicked, this, &WidKordoReklamationen::slotArtikelSuche);
    connect(ui->But_reload, &QPushButton::clicked, this, &WidKordoReklamationen::slotReload);
    connect(ui->But_anzeigen, &QPushButton::clicked, this, &WidKordoReklamationen::slotReklamationAnzeigen);

    // In the order of the column numbers.
    tab->setSpalten({{TzItem::TypInteger, QStringLiteral("ID")},
                     {TzItem::TypString, tr("Artikelnummer")},
                     {TzItem::TypString, tr("Hersteller")},
                     {TzItem::TypDatum, tr("Datum")},
                     {TzItem::TypString, tr("Status")}});
    // The hidden id ties a row to its data. It is negative for a submission without a known
    // result, and the code tells the two kinds of row apart by that sign.
    tab->setColumnHidden(SpId, true);
    tab->verticalHeader()->hide();
    // Tooltip events of an item view arrive at its viewport, so the filter has to sit there and
    // not on the table.
    tab->viewport()->installEventFilter(this);

    clear();
}

WidKordoReklamationen::~WidKordoReklamationen() = default;

// Returns 0 for a status without an icon, which addReklamation takes as "set none". The ids 3, 5
// and 6 share the green light.
int WidKordoReklamationen::getStatusIcon(int statusId)
{
    switch (statusId) {
    case 1:
        return Tz::IconAmpelFragezeichen;
    case 2:
        return Tz::IconAmpelGelb;
    case 3:
    case 5:
    case 6:
        return Tz::IconAmpelGruen;
    case 4:
        return Tz::IconAmpelRot;
    default:
        return 0;
    }
}

void WidKordoReklamationen::clear()
{
    reklamationen.clear();
    // Only the texts on display go. The records themselves stay with KordoSendeAusgang, and the
    // next call of zeigeUnterbrocheneReklamationen builds the rows from them again.
    unterbrochene.clear();
    m_gelesenUm = QDateTime();
    m_listeVom = QDateTime();
    m_seitdemAufgenommen.clear();
    zeigeLadefehler(QString());
    ui->Tab_reklamationen->setRowCount(0);
    ui->Tab_reklamationen->adjustAllColumns(0, -1);
    ui->Lineed_artikelnummer->clear();
}

// Adds a row without looking for an older one with the same id: the map would replace its entry,
// but the table would show the complaint twice. Callers therefore empty both first, as ladeListe
// does, or check the map, as nimmAufgenommene does.
void WidKordoReklamationen::addReklamation(const PelmoraReklamation &reklamation)
{
    TzTable *tab = ui->Tab_reklamationen;
    const int row = tab->addRow();
    tab->setInteger(row, SpId, reklamation.getReklamationsId());
    tab->setString(row, SpArtikelnummer, reklamation.getArtikelnummer());
    tab->setString(row, SpHersteller, reklamation.getHersteller());
    tab->setDatum(row, SpDatum, reklamation.getDatum());
    tab->setString(row, SpStatus, reklamation.getKundenstatusText());
    const int icon = getStatusIcon(reklamation.getKundenstatusId());
    if (icon > 0)
        tab->setIcon(row, SpStatus, icon, StatusIconHoehe);
    tab->adjustAllColumns(0, -1);
    reklamationen.insert(reklamation.getReklamationsId(), reklamation);
}

void WidKordoReklamationen::updateConfig()
{
    // Marks the list as not loaded without touching it: rows and error line stay until the next
    // load.
    letzteAktualisierung = Datum();
}

void WidKordoReklamationen::slotReload()
{
    TzRekursionsSperre sperre(reklamationenReloadSperre);
    if (sperre.getTiefe() > 1)
        return;

    const PelmoraConfig::Kordo &kordo = KordoSettings::instance()->getConfig().getKordo();
    // Checked before anything is changed, so a supplier without complaints leaves the table and
    // the time of the last load as they were.
    if (!kordo.isReklamationenEnabled()) {
        InfoBox::showInformation(
            tr("Beim Lieferanten %1 sind die Reklamationen deaktiviert.").arg(kordo.getKontaktFirma()).simplified());
        return;
    }
    // The result is not needed here, because ladeListe has already shown a failure above the list.
    ladeListe();
}

// Returns true once table and map hold the server's list, and false when the complaints shown
// before were kept. slotArtikelSuche relies on this to decide whether it may judge by the list.
bool WidKordoReklamationen::ladeListe()
{
    Tz::setBusyStatus(true);
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo, this);
    leiteStatusWeiter(&request);
    const PelmoraReklamationsListe liste = request.getReklamationsListe();
    Tz::setBusyStatus(false);
    // A list the server could not give is no empty list: the complaints
    // shown before stay. Without an answer (no connection, none in time, or
    // the user did not wait for it) or with the server's message in its
    // place, the tab says so above the list, which is marked as the old
    // one, and it counts as not loaded, so that showing it again asks the
    // server again. The message itself is shown as the server sent it.
    if (request.hasFehler() || request.hasServerMeldung()) {
        // m_listeVom stays, since it dates the rows still on show. m_gelesenUm goes, because an
        // old list cannot prove that a submission did not arrive; the call of
        // zeigeUnterbrocheneReklamationen below then words those rows as unknown.
        m_gelesenUm = QDateTime();
        letzteAktualisierung = Datum();
        zeigeLadefehler(getLadefehlerText(request, tr("die Reklamationen")));
        zeigeUnterbrocheneReklamationen();
        if (request.hasServerMeldung()) {
            m_vorauseingabe->merkeFrage();
            InfoBox::showFehler(request.getServerMeldung());
        }
        return false;
    }
    letzteAktualisierung = Datum::getJetzt();
    // The new list takes the place of everything below the line, so the numbers collected for its
    // text are dropped with it.
    m_seitdemAufgenommen.clear();
    zeigeLadefehler(QString());
    m_listeVom = TzClock::jetzt();

    reklamationen.clear();
    unterbrochene.clear();
    ui->Tab_reklamationen->setRowCount(0);
    for (const PelmoraReklamation &reklamation : liste.getReklamationen())
        addReklamation(reklamation);
    // Has to be set before the next call, which compares it with the start of each submission. It
    // is kept in UTC for that comparison, while m_listeVom is local time for display.
    m_gelesenUm = TzClock::jetzt().toUTC();
    zeigeUnterbrocheneReklamationen();
    // Gives "Anzeigen" a row to work on right after a load. The rows of unanswered submissions
    // were appended last, so row 0 is one of the server's complaints if there are any. The article
    // number column is taken because the id column is hidden.
    if (!ui->Tab_reklamationen->isEmpty())
        ui->Tab_reklamationen->setCurrentCell(0, SpArtikelnummer);
    return true;
}

// Keeps the bare reason in m_ladefehler and shows it with a sentence on what the list below holds.
// The reason is stored without that sentence so that nimmAufgenommene can pass it in again and get
// the sentence rebuilt with the new numbers.
void WidKordoReklamationen::zeigeLadefehler(const QString &ladefehler)
{
    QLabel *zeile = ui->Lblv_ladefehler;
    m_ladefehler = ladefehler;
    if (ladefehler.isEmpty()) {
        zeile->clear();
        zeile->hide();
        return;
    }
    QString text = ladefehler;
    const QString stand = getStandZeit(m_listeVom);
    const QString nummern = m_seitdemAufgenommen.join(QStringLiteral(", "));
    const bool eine = m_seitdemAufgenommen.size() == 1;
    // Four cases follow from two questions: was a list ever loaded, and was a complaint filed here
    // since the failure? Loaded at 09:12 with nothing filed gives the plain time; with R-17 filed,
    // the time and "R-17"; never loaded but R-17 filed, only "R-17". With neither, the reason
    // stands alone.
    if (m_listeVom.isValid() && m_seitdemAufgenommen.isEmpty())
        text += QLatin1Char('\n') + getListenStandText(m_listeVom);
    else if (m_listeVom.isValid())
        text += QLatin1Char('\n')
                + (eine ? tr("Die Liste darunter ist der Stand vom %1 Uhr, dazu die hier aufgenommene Reklamation "
                             "%2.")
                        : tr("Die Liste darunter ist der Stand vom %1 Uhr, dazu die hier aufgenommenen Reklamationen "
                             "%2."))
                      .arg(stand, nummern);
    else if (!m_seitdemAufgenommen.isEmpty())
        text += QLatin1Char('\n')
                + (eine ? tr("Darunter steht nur die hier aufgenommene Reklamation %1.")
                        : tr("Darunter stehen nur die hier aufgenommenen Reklamationen %1."))
                      .arg(nummern);
    zeile->setText(text);
    zeile->show();
}

// Adds complaints from an accepted dialog without asking the server again. The dialog hands over
// two, of which one may be empty: ids 0 and 57 add one row, for 57. An id already in the map is
// passed over, so no complaint gets a second row.
void WidKordoReklamationen::nimmAufgenommene(const QList<PelmoraReklamation> &aufgenommen)
{
    bool neu = false;
    for (const PelmoraReklamation &reklamation : aufgenommen) {
        if (reklamation.getReklamationsId() <= 0 || reklamationen.contains(reklamation.getReklamationsId()))
            continue;
        addReklamation(reklamation);
        neu = true;
        // Numbers are collected only while the error line shows, as nothing else uses them.
        if (!m_ladefehler.isEmpty() && !m_seitdemAufgenommen.contains(reklamation.getBelegnummer()))
            m_seitdemAufgenommen << reklamation.getBelegnummer();
    }
    // Not the server's list: the line above it says what it holds.
    if (neu && !m_ladefehler.isEmpty())
        zeigeLadefehler(m_ladefehler);
}

// Rebuilds the rows of submissions whose result is unknown. It removes the ones it made before, so
// it can be called again after a load or a dialog without doubling them; the server's own rows are
// not touched.
void WidKordoReklamationen::zeigeUnterbrocheneReklamationen()
{
    TzTable *tab = ui->Tab_reklamationen;
    // Runs from the bottom up, because removing a row shifts the ones below it and a forward loop
    // would skip the next.
    for (int row = tab->rowCount() - 1; row >= 0; --row) {
        if (tab->getInteger(row, SpId) < 0)
            tab->removeRow(row);
    }
    unterbrochene.clear();
    const QList<PelmoraReklamation> liste = reklamationen.values();
    for (const KordoVersandVermerk &vermerk : KordoSendeAusgang::getUnbekannte(KordoVersandVermerk::Reklamation)) {
        // The list holds what became of it: its own row tells.
        if (vermerk.findeReklamation(liste).getReklamationsId() > 0 || vermerk.getZeilen().isEmpty())
            continue;
        // constFirst needs an entry, which the check above ensures. Article number and
        // manufacturer in the row are those of the first line.
        const KordoVersandVermerk::Zeile zeile = vermerk.getZeilen().constFirst();
        QString text = vermerk.getBericht();
        KordoVersandVermerk::Befund befund;
        befund.stand = KordoVersandVermerk::Befund::NichtErfasst;
        // The record keeps whole seconds.
        const bool danachGelesen = m_gelesenUm.isValid() && m_gelesenUm.addSecs(-1) >= vermerk.getBeginn();
        // A complaint missing from the list proves something only if the list was read after the
        // sending. Sent at 09:12:05 and read at 09:12:06.4: one second less is 09:12:05.4, so it
        // did not arrive. Read at 09:12:05.8, it becomes 09:12:04.8, and the result stays unknown.
        text += QLatin1Char(' ')
                + (danachGelesen ? befund.getText(KordoVersandVermerk::Reklamation)
                                  : tr("Ob sie beim Lieferanten eingegangen ist, ist nicht bekannt."));
        // Sent again over already: what that made, and what this one would.
        text += QLatin1Char(' ')
                + (vermerk.getErneutBestellt().isEmpty()
                       ? tr("Vor einem erneuten Senden wird beim Lieferanten nachgesehen, damit die Reklamation nicht "
                            "doppelt erfasst wird.")
                       : KordoVersandVermerk::getZweitText(KordoVersandVermerk::Reklamation, false,
                                                           vermerk.getErneutBestellt()));
        // Counts -1, -2, -3 and so on, since the map grows by one with each pass. The ids hold
        // only until the next rebuild, which hands them out afresh, so they must not be kept
        // anywhere.
        const int id = -(unterbrochene.size() + 1);
        unterbrochene.insert(id, text);
        const int row = tab->addRow();
        tab->setInteger(row, SpId, id);
        tab->setString(row, SpArtikelnummer, zeile.artikelnummer);
        tab->setString(row, SpHersteller, zeile.hersteller);
        // The day is that of the local clock: a start at 23:30 UTC falls on the next day where the
        // clock is an hour ahead.
        tab->setDatum(row, SpDatum, vermerk.getBeginn().toLocalTime().date());
        tab->setString(row, SpStatus,
                       danachGelesen ? tr("Gesendet, nicht eingegangen") : tr("Gesendet, Ergebnis unbekannt"));
        tab->setIcon(row, SpStatus, Tz::IconAmpelRaute, StatusIconHoehe);
    }
    tab->adjustAllColumns(0, -1);
}

// Empty for a row of the server's list, because its id has no entry in unterbrochene. The tooltip
// code uses that to tell the rows apart.
QString WidKordoReklamationen::getUnterbrochenText(int row) const
{
    const TzTable *tab = ui->Tab_reklamationen;
    if (row < 0 || row >= tab->rowCount())
        return QString();
    return unterbrochene.value(tab->getInteger(row, SpId));
}

bool WidKordoReklamationen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->Tab_reklamationen->viewport() && event->type() == QEvent::ToolTip) {
        const auto *hilfe = static_cast<QHelpEvent *>(event);
        // The event's position is relative to the viewport, which is what indexAt expects. A row
        // without such a text falls through to the base class, so the usual tooltip handling still
        // applies.
        const QModelIndex index = ui->Tab_reklamationen->indexAt(hilfe->pos());
        const QString text = index.isValid() ? getUnterbrochenText(index.row()) : QString();
        if (!text.isEmpty()) {
            QToolTip::showText(hilfe->globalPos(), Tz::textToHtmlParagraphs(text), ui->Tab_reklamationen->viewport(),
                               ui->Tab_reklamationen->visualRect(index));
            return true;
        }
    }
    return WidKordoReloadReiter::eventFilter(watched, event);
}

// Returns a position without an id whenever there is nothing to go on with: no answer, no match, a
// cancelled dialog or no single choice. Apart from the cancelled choice the user is told of it
// here or by the main window, so the caller can just stop.
PelmoraPosition WidKordoReklamationen::suchePosition(const QString &suchmuster)
{
    Tz::setBusyStatus(true);
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo, this);
    leiteStatusWeiter(&request);
    const PelmoraPositionsListe liste = request.getPositionsListe(suchmuster);
    Tz::setBusyStatus(false);
    // Not a search result: the main window tells that the server is not
    // reachable.
    if (request.hasFehler())
        return PelmoraPosition();
    // Each question takes only the keys typed once it shows; numbers typed
    // before wait for its answer.
    if (request.hasServerMeldung()) {
        m_vorauseingabe->merkeFrage();
        InfoBox::showFehler(request.getServerMeldung());
    }

    const QList<PelmoraPosition> gefunden = liste.getPositionen();
    // A single match is taken without a question; several go to the selection dialog below.
    if (gefunden.size() == 1)
        return gefunden.constFirst();
    m_vorauseingabe->merkeFrage();
    if (gefunden.isEmpty()) {
        InfoBox::showHinweis(
            tr("Für \"%1\" konnte keine Position für eine Reklamation gefunden werden.").arg(suchmuster));
        return PelmoraPosition();
    }
    DlgKordoPositionsAuswahl auswahl(gefunden, suchmuster, this);
    auswahl.setMehrfachAuswahlVisible(false);
    if (auswahl.exec() != QDialog::Accepted)
        return PelmoraPosition();
    const QList<PelmoraPosition> gewaehlt = auswahl.getMarkiertePositionen();
    return gewaehlt.size() == 1 ? gewaehlt.constFirst() : PelmoraPosition();
}

// Looks only at the complaints in the list, not at submissions without a known result. A position
// without a valid id matches none; otherwise complaints that have no position either would all
// seem to belong to it.
QList<PelmoraReklamation> WidKordoReklamationen::getVorhandene(int positionsId) const
{
    QList<PelmoraReklamation> vorhandene;
    for (const PelmoraReklamation &reklamation : reklamationen) {
        if (positionsId > 0 && reklamation.getPositionsId() == positionsId)
            vorhandene.append(reklamation);
    }
    return vorhandene;
}

// Article 4711 with order 20815 gives "4711 aus dem Auftrag 20815". An order number of blanks
// alone counts as none and leaves "4711".
QString WidKordoReklamationen::getPositionsText(const PelmoraPosition &position)
{
    const QString auftrag = position.getAuftragsnummer().simplified();
    return auftrag.isEmpty() ? position.getArtikelnummer()
                             : tr("%1 aus dem Auftrag %2").arg(position.getArtikelnummer(), auftrag);
}

// True only for answer 0, the first button; any other answer stops the filing.
bool WidKordoReklamationen::bestaetigeOhneListe(const PelmoraPosition &position)
{
    m_vorauseingabe->merkeFrage();
    return InfoBox::showWarnung(tr("Die Reklamationen wurden nicht geladen; ob für die Position %1 schon eine "
                                   "Reklamation vorliegt, ist daher nicht bekannt.")
                                        .arg(getPositionsText(position))
                                    + QStringLiteral("\n\n")
                                    + tr("Soll trotzdem eine Reklamation für diese Position angelegt werden?"),
                                tr("Reklamation &anlegen"), tr("&Abbrechen"), QString(), 1, 1)
           == 0;
}

// True when another complaint may be filed, at once if the position has none. It judges by the
// loaded list, so slotArtikelSuche refreshes an outdated one before it calls this.
bool WidKordoReklamationen::bestaetigeWeitere(const PelmoraPosition &position)
{
    const QList<PelmoraReklamation> vorhandene = getVorhandene(position.getId());
    if (vorhandene.isEmpty())
        return true;
    QStringList zeilen;
    for (const PelmoraReklamation &vorhanden : vorhandene) {
        zeilen << tr("%1 vom %2 über %3, Status \"%4\"")
                      .arg(vorhanden.getBelegnummer(), Tz::dateToString(vorhanden.getDatum(), 0),
                           vorhanden.getMenge().toString(Menge::Name, -1), vorhanden.getKundenstatusText());
    }
    const QString text =
        (vorhandene.size() == 1 ? tr("Für die Position %1 liegt bereits eine Reklamation vor:")
                                : tr("Für die Position %1 liegen bereits Reklamationen vor:"))
            .arg(getPositionsText(position))
        + QStringLiteral("\n\u2022 ") + zeilen.join(QStringLiteral("\n\u2022 ")) + QStringLiteral("\n\n")
        + tr("Soll eine weitere Reklamation für diese Position angelegt werden?");
    m_vorauseingabe->merkeFrage();
    const int antwort = InfoBox::showWarnung(text, tr("&Weitere Reklamation anlegen"), tr("Reklamation &anzeigen"),
                                             tr("&Abbrechen"), 2, 2);
    // Answer 1 opens the last of the complaints listed and still returns false: looking at it ends
    // this attempt. The number is still in the search field then, so the search can be repeated.
    if (antwort == 1)
        zeigeReklamation(vorhandene.constLast().getReklamationsId());
    return antwort == 0;
}

void WidKordoReklamationen::slotArtikelSuche()
{
    // Keys typed while the search runs belong to the next number; the
    // search takes the number the field held at the Enter.
    const TzVorauseingabe::KnopfSuche knopfSuche(m_vorauseingabe);
    // A number left in the field (found, or for another try) gives way to
    // the next one typed.
    const auto auswahl = qScopeGuard([feld = QPointer<QLineEdit>(ui->Lineed_artikelnummer)]() {
        // Runs on every way out of the slot, the early returns included. The QPointer is null if
        // the field was destroyed in the meantime.
        if (feld)
            feld->selectAll();
    });
    TzRekursionsSperre sperre(reklamationenSuchSperre);
    if (sperre.getTiefe() > 1)
        return;

    const QString suchmuster = knopfSuche.getText().simplified();
    if (suchmuster.isEmpty()) {
        m_vorauseingabe->merkeFrage();
        InfoBox::showHinweis(tr("Es muss eine Artikelnummer angegeben werden."));
        return;
    }

    const PelmoraPosition position = suchePosition(suchmuster);
    if (!position.hasId())
        return;
    // A complaint about the line sent without answer shows in the list
    // once it arrived: the list is read again before another one is filed.
    if (DlgKordoReklamationsAntrag::isErgebnisUnbekannt(position.getId()) && !ladeListe())
        return;
    // The complaints the line has are shown before another is filed; a list
    // that was not loaded knows none of them, and is read first.
    if (!m_ladefehler.isEmpty()) {
        // Depth 2 means a reload is already waiting for the server further up the stack. The list
        // is then not requested a second time, and the user is asked straight away, as after a
        // failed load. The lock lasts to the end of this block, so F5 starts no reload while that
        // question is open.
        TzRekursionsSperre laden(reklamationenReloadSperre);
        if ((laden.getTiefe() > 1 || !ladeListe()) && !bestaetigeOhneListe(position))
            return;
    }
    if (!bestaetigeWeitere(position))
        return;
    // Emptied only here, past every question, so that a declined or failed attempt leaves the
    // number in the field.
    ui->Lineed_artikelnummer->clear();
    DlgKordoReklamationsAntrag antrag(position, this);
    // Read after any reload above, so the dialog gets the complaints of the latest list.
    antrag.setVorhandeneReklamationen(getVorhandene(position.getId()));
    leiteStatusWeiter(&antrag);
    m_vorauseingabe->merkeFrage();
    const bool angenommen = antrag.exec() == QDialog::Accepted;
    const PelmoraReklamation reklamation = antrag.getReklamation();
    // The complaint that had arrived, beside one of the further quantity.
    const PelmoraReklamation eingegangene = antrag.getEingegangene();
    // Comes before the rows of unknown results are rebuilt: that step looks each record up among
    // the complaints, and drops the row of a submission that has turned up there. In the other
    // order the row would stay beside the complaint it became.
    if (angenommen)
        nimmAufgenommene({eingegangene, reklamation});
    // The dialog looked on the server, or sent and learned nothing.
    zeigeUnterbrocheneReklamationen();
    // An accepted dialog without a valid id has no number to report, so no confirmation follows.
    if (!angenommen || reklamation.getReklamationsId() <= 0)
        return;
    ui->Lineed_artikelnummer->clear();
    m_vorauseingabe->merkeFrage();
    if (antrag.isBereitsEingegangen()) {
        InfoBox::showInformation(antrag.getEingangsBericht());
    } else {
        InfoBox::showInformation(tr("Die Reklamation wurde unter der Nummer %1 beim Lieferanten aufgenommen.")
                                     .arg(reklamation.getBelegnummer()));
    }
}

// Serves the button, the double click and the context menu. It works on the current row, whichever
// kind that is, since zeigeReklamation decides by the id.
void WidKordoReklamationen::slotReklamationAnzeigen()
{
    const TzTable *tab = ui->Tab_reklamationen;
    const int row = tab->currentRow();
    if (row < 0)
        return;
    zeigeReklamation(tab->getInteger(row, SpId));
}

void WidKordoReklamationen::zeigeReklamation(int reklamationsId)
{
    // Asked first, because a submission without a known result has no complaint to open, only its
    // text.
    if (unterbrochene.contains(reklamationsId)) {
        InfoBox::showInformation(unterbrochene.value(reklamationsId));
        return;
    }
    const auto gefunden = reklamationen.constFind(reklamationsId);
    if (gefunden == reklamationen.constEnd()) {
        InfoBox::showFehler(tr("Die Reklamation konnte nicht gefunden werden."));
        return;
    }
    // Here the dialog is opened with a complaint instead of a position. Its result is not read, so
    // the list stays as it is.
    DlgKordoReklamationsAntrag ansicht(gefunden.value(), this);
    ansicht.exec();
}

void WidKordoReklamationen::slotContextMenu(int row, int)
{
    if (row < 0)
        return;
    QMenu menu(this);
    QAction *details =
        menu.addAction(Tz::getIcon(Tz::IconReklamation), Tz::appendEllipsis(tr("&Details anzeigen")));
    details->setData(1);
    // exec returns null when the menu is dismissed, which matches no action.
    if (menu.exec(ui->Tab_reklamationen->getContextMenuPosition()) == details)
        slotReklamationAnzeigen();
}
