/*
 * Shows documents as a tree of groups, with a level of days between if wanted, and the current
 * one's details beside it. The documents lie in m_belege by type and id; a row carries only these
 * two numbers, and getBeleg and getRecord translate between row and document. setBelege empties
 * the store and passes each document to addBeleg, which makes the rows and applies the search.
 * ladeBelegListe runs a query and on failure leaves an empty list with its reason in m_ladefehler.
 * m_gesucht remembers a document asked for while the list was missing, until zeigeWiederAn can
 * show it.
 */
#include "client/documents/widkordobelege.h"

#include "client/documents/kordobelegausgabe.h"
#include "ui_widkordobelege.h"

#include "client/basket/kordotagesbestellmengen.h"
#include "client/documents/kordobelegausgabe.h"
#include "protocol/client/kordosettings.h"
#include "protocol/model/clienttype.h"
#include "utils/tzclock.h"
#include "utils/tzdates.h"
#include "utils/tzhtml.h"
#include "utils/tzicons.h"
#include "utils/tzprogram.h"
#include "utils/tzwarten.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztreeitemdelegate.h"
#include "widgets/views/tztreemodel.h"
#include "widgets/views/tztreerecord.h"

#include <QGuiApplication>
#include <QtMath>
#include <QHeaderView>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>

namespace {

// Height of the marker picture of a document row.
constexpr int kMarkerHoehe = 11;

} // namespace

WidKordoBelege::WidKordoBelege(QWidget *parent) : WidKordoReloadReiter(parent), ui(new Ui::WidKordoBelege)
{
    ui->setupUi(this);
    setSuchfeld(ui->Lineed_volltextsuche);
    // The main window names its two document tabs; settings of the tree and
    // the table are stored under the names.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("WidKordoBelege"));

    ui->But_reload->setIcon(Tz::getIcon(Tz::IconAktualisieren));
    ui->But_bemerkung->setIcon(Tz::getIcon(Tz::IconTextBearbeiten));
    ui->But_kunde_wechseln->setIcon(Tz::getIcon(Tz::IconKundeBearbeiten));
    ui->But_loeschen->setIcon(Tz::getIcon(Tz::IconLoeschen));
    ui->But_in_warenkorb->setIcon(Tz::getIcon(Tz::IconWarenkorb));
    ui->But_bestellen->setIcon(Tz::getIcon(Tz::IconPlay));
    ui->But_drucken->setIcon(Tz::getIcon(Tz::IconDrucken));

    ui->Wid_bemerkung->setKlickbar(false, true);
    ui->Lblv_bemerkungs_icon->setPixmap(Tz::getPixmap(Tz::IconInformationGruen, 16));

    setupTree();
    ui->Tab->setTabellenTyp(KordoPositionsTable::TypAuftrag);
    ui->Tab->setSelectionMode(QAbstractItemView::NoSelection);
    buildDruckMenu();
    ui->But_drucken->setEnabled(false);
    ui->But_bemerkung->setEnabled(false);

    connect(m_druckMenu, &QMenu::triggered, this, &WidKordoBelege::slotDrucken);
    connect(ui->Wid_bemerkung, &WidBelegBemerkungen::bilderWanted, this, &WidKordoBelege::slotBilder);
    // clicked comes from the user's click and not from setChecked, so setting the box in code
    // neither reloads the list nor writes the setting.
    connect(ui->Check_gruppierung_nach_datum, &QCheckBox::clicked, this, [this]() {
        slotCheckTreeView();
        slotReload();
        KordoSettings::instance()->setBelegeNachDatumGruppieren(ui->Check_gruppierung_nach_datum->isChecked());
    });
    connect(ui->Check_gutschriften_separat, &QCheckBox::clicked, this, [this]() {
        slotReload();
        KordoSettings::instance()->setGutschriftenSeparatAnzeigen(ui->Check_gutschriften_separat->isChecked());
    });
    connect(ui->But_reload, &QPushButton::clicked, this, &WidKordoBelege::slotReload);
    connect(ui->TreeView, &TzTreeView::currentRecordChanged, this, &WidKordoBelege::slotCurrentRecordChanged);
    connect(ui->Tab, &TzTable::contextMenuRequested, this, &WidKordoBelege::slotContextMenu);
    connect(ui->Lineed_volltextsuche, &QLineEdit::textChanged, this, &WidKordoBelege::slotVolltextSuche);

    // The lines' columns are fitted to the room the table has; when that
    // changes (the tab is laid out or resized), they are fitted again, so
    // that the description is not left as narrow as a first layout made it.
    ui->Tab->viewport()->installEventFilter(this);

    ui->Splitter->setSizes({300, 900});
    ui->Lblv_ladefehler->hide();
    resetBelegDetails();
}

WidKordoBelege::~WidKordoBelege()
{
    // The table is a child widget and outlives this body; without its filter it sends no more
    // events here once the members eventFilter reads are going.
    ui->Tab->viewport()->removeEventFilter(this);
}

bool WidKordoBelege::eventFilter(QObject *objekt, QEvent *event)
{
    if (event->type() == QEvent::Resize && objekt == ui->Tab->viewport()) {
        const auto *groesse = static_cast<QResizeEvent *>(event);
        // Only a new width changes the room for the columns: from 800x400 to 800x300 nothing is
        // fitted again. A table without rows has nothing to fit.
        if (groesse->size().width() != groesse->oldSize().width() && ui->Tab->rowCount() > 0)
            ui->Tab->adjustAllColumns(0, -1);
    }
    // The resize is not consumed: the table still has to handle it itself.
    return WidKordoReloadReiter::eventFilter(objekt, event);
}

void WidKordoBelege::setupTree()
{
    TzTreeView *tree = ui->TreeView;
    tree->setColumnCount(SpAnzahl);
    // The position in this list is the column number, so the order must follow the Sp constants
    // and the number of entries must equal SpAnzahl.
    const QList<QPair<QString, int>> spalten = {
        {tr("Beleg"), TzItem::TypString},   {tr("Bestellnummer"), TzItem::TypString},
        {tr("Datum"), TzItem::TypDatum},    {tr("Preis"), TzItem::TypPreis},
        {QString(), TzItem::TypInteger},    {QString(), TzItem::TypInteger}};
    for (int spalte = 0; spalte < spalten.size(); ++spalte) {
        tree->setColumnName(spalte, spalten.at(spalte).first);
        tree->setColumnType(spalte, spalten.at(spalte).second);
    }
    // Type and id are there for getBeleg and getRecord, not for the clerk. The order number stays
    // hidden until updateBestellnummerSpalte finds a document that has one.
    tree->setColumnVisible(SpId, false);
    tree->setColumnVisible(SpTyp, false);
    tree->setColumnVisible(SpBestellnummer, false);
    tree->addSummenSpalte(SpPreis);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setRootIsDecorated(false);
    tree->setSortingEnabled(true);
    // A click on a header sorts the documents within their groups; the groups
    // keep the order in which the tab made them.
    tree->setSortMode(TzTreeModel::SortUnterEbenen);
}

void WidKordoBelege::showBeleg(PelmoraBeleg::Typ belegtyp, int belegid)
{
    // value() gives a null document for an unknown type or id and adds no entry to the store.
    const PelmoraBelegWrapper beleg = m_belege.value(belegtyp).value(belegid);
    if (!beleg.isNull()) {
        showBelegDetails(beleg);
        return;
    }
    resetBelegDetails();
    // A list that was not loaded does not say that the document is not
    // there: an empty panel after a send read as an order without lines.
    if (belegid > 0 && !m_ladefehler.isEmpty()) {
        // Kept for zeigeWiederAn, which tries this document again after a later load.
        m_gesucht = qMakePair(int(belegtyp), belegid);
        zeigeNichtGeladen();
    }
}

void WidKordoBelege::setFokusAufBeleg(PelmoraBeleg::Typ belegtyp, int belegid)
{
    // A document without a row leaves the current row as it is; the tree takes the focus either
    // way.
    if (TzTreeRecord *record = getRecord(m_belege.value(belegtyp).value(belegid))) {
        // The panel already shows the document.
        const QSignalBlocker sperre(ui->TreeView);
        // With the signals blocked, slotCurrentRecordChanged does not run, so m_gesucht survives
        // as well.
        ui->TreeView->setCurrentRecord(record);
    }
    ui->TreeView->setFocus(Qt::OtherFocusReason);
}

void WidKordoBelege::clear()
{
    m_gesucht = {};
    m_listeVom = QDateTime();
    removeBelege();
    resetBelegDetails();
}

void WidKordoBelege::updateConfig()
{
    ui->Tab->setSummenFarben();
    ui->Summe->updateFarben();
    letzteAktualisierung = Datum();
}

TzTreeRecord *WidKordoBelege::ensureGruppe(int gruppe)
{
    TzTreeRecord *record = nullptr;
    for (const auto &eintrag : qAsConst(m_gruppen)) {
        if (eintrag.first == gruppe) {
            record = eintrag.second;
            break;
        }
    }
    if (!record) {
        record = ui->TreeView->addRecord();
        record->setString(SpBeleg, PelmoraClientRequest::getBelegGruppenTitel(gruppe));
        record->getItem(SpBeleg)->setBold(true);
        m_gruppen.append(qMakePair(gruppe, record));
    }
    // Done for a group that exists already too: one the clerk has closed opens again when a
    // document is added to it.
    ui->TreeView->expand(record->getModelIndex(0));
    return record;
}

void WidKordoBelege::removeGruppe(int gruppe)
{
    for (int i = 0; i < m_gruppen.size(); ++i) {
        if (m_gruppen.at(i).first != gruppe)
            continue;
        // Taken out of m_gruppen before its row is removed, so that the list never holds a pointer
        // to a removed row. Only the rows go: the documents stay in m_belege.
        const TzTreeRecord *record = m_gruppen.takeAt(i).second;
        ui->TreeView->removeTopLevelRecord(record->getRow());
        return;
    }
}

void WidKordoBelege::removeAlleGruppen()
{
    m_gruppen.clear();
    ui->TreeView->clearRecords();
}

void WidKordoBelege::addBeleg(const PelmoraBelegWrapper &beleg, int gruppe)
{
    if (beleg.isNull())
        return;
    // A document of the same type and id is replaced in the store; the tree still gets a new row.
    m_belege[beleg->getTyp()].insert(beleg->getId(), beleg);

    TzTreeRecord *eltern = ensureGruppe(gruppe);
    // Days are looked up among the children of this one group, so the same date can stand under
    // two groups, each with its own day row.
    if (ui->Check_gruppierung_nach_datum->isChecked()) {
        TzTreeRecord *tag = nullptr;
        for (TzTreeRecord *kind : eltern->getChildren()) {
            if (kind->getItemDatum(SpDatum)->getDatum() == beleg->getBelegdatum()) {
                tag = kind;
                break;
            }
        }
        if (!tag) {
            // A day row gets neither type nor id. getBeleg therefore finds no document for it, and
            // that is how filterGruppe tells it from a document row.
            tag = eltern->addChild();
            tag->setDatum(SpDatum, beleg->getBelegdatum());
            tag->setString(SpBeleg, Tz::dateToString(beleg->getBelegdatum()));
        }
        eltern = tag;
    }

    TzTreeRecord *record = eltern->addChild();
    record->setInteger(SpTyp, beleg->getTyp());
    record->setInteger(SpId, beleg->getId());
    record->setDatum(SpDatum, beleg->getBelegdatum());
    record->setString(SpBeleg, beleg->getBelegnummer());
    record->setString(SpBestellnummer, beleg->getBestellnummer());
    record->setSumme(SpPreis, beleg->getEndpreisBrutto(), Menge::getEins());

    // Must come before zeigeListeGanz, which leaves hidden columns out of the width.
    updateBestellnummerSpalte();

    if (beleg->hasNeueServerBemerkung())
        ui->TreeView->setPixmap(record->getModelIndex(SpBeleg),
                                Tz::getPixmap(Tz::IconInformationGruen, kMarkerHoehe),
                                QStringLiteral("important_text"));
    else
        ui->TreeView->setPixmap(record->getModelIndex(SpBeleg), Tz::getPixmap(Tz::IconLeer, kMarkerHoehe),
                                QStringLiteral("notext"));
    // Texts, picture and visible columns all count towards the width, so the fit follows after
    // they are set.
    zeigeListeGanz();

    // A running search applies to the new row at once: a document that does not match is added
    // hidden.
    filterRecord(record, ui->Lineed_volltextsuche->text());
    // The new document's sum went into its groups whether it is shown or not.
    if (!ui->Lineed_volltextsuche->text().simplified().isEmpty())
        filterAlleGruppen(ui->Lineed_volltextsuche->text());
}

void WidKordoBelege::updateBestellnummerSpalte()
{
    bool mitBestellnummer = false;
    const QList<TzTreeRecord *> records = ui->TreeView->getAllRecords();
    for (const TzTreeRecord *record : records) {
        // Group and day rows are passed over by the getBeleg test. A single document with an order
        // number is enough to show the column; when none is left, it is hidden again.
        if (!getBeleg(record).isNull() && !record->getItemString(SpBestellnummer)->getString().isEmpty()) {
            mitBestellnummer = true;
            break;
        }
    }
    ui->TreeView->setColumnVisible(SpBestellnummer, mitBestellnummer);
}

void WidKordoBelege::setBelege(const QList<BelegGruppe> &belege)
{
    removeBelege();
    // The day's quantities are shared beyond this tab, so only the tab marked as their source
    // refills them. They are emptied first, or a reload would count the same documents twice.
    if (m_tagesBestellmengenQuelle)
        KordoTagesBestellmengen::clear();
    // Read once before the loop, so that all documents are compared with the same day even when
    // midnight passes meanwhile.
    const QDate heute = Tz::getHeute();
    for (const BelegGruppe &paar : belege) {
        addBeleg(paar.first, paar.second);
        // addBeleg ignores a null document by itself, but the lines below would dereference it.
        if (!m_tagesBestellmengenQuelle || paar.first.isNull())
            continue;
        const int typ = paar.first->getTyp();
        if ((typ == PelmoraBeleg::Auftrag || typ == PelmoraBeleg::Lieferschein)
            && paar.first->getBelegdatum() == heute)
            KordoTagesBestellmengen::addBeleg(paar.first);
    }
    if (!ui->Lineed_volltextsuche->text().isEmpty()) {
        // The search text stays in force, since addBeleg has applied it to every row; selected, it
        // is replaced by the next key typed.
        ui->Lineed_volltextsuche->selectAll();
        ui->Lineed_volltextsuche->setFocus();
    }
    planePacken();
}

void WidKordoBelege::removeBelege()
{
    m_belege.clear();
    resetBelegDetails();
    // The group rows stay, without children: ensureGruppe finds them again, and the groups keep
    // their order over a reload.
    for (const auto &eintrag : qAsConst(m_gruppen))
        eintrag.second->setChildCount(0);
    // Documents of many lines take hundreds of megabytes while loaded.
    Tz::gibSpeicherZurueckSpaeter();
}

PelmoraBelegWrapper WidKordoBelege::getBeleg(const TzTreeRecord *record) const
{
    if (!record)
        return PelmoraBelegWrapper();
    // Group and day rows lead to no entry in the store and give a null document; callers rely on
    // this to recognise them.
    const int typ = record->getItemInteger(SpTyp)->getInteger();
    const int id = record->getItemInteger(SpId)->getInteger();
    return m_belege.value(typ).value(id);
}

TzTreeRecord *WidKordoBelege::getRecord(const PelmoraBelegWrapper &beleg) const
{
    if (beleg.isNull())
        return nullptr;
    const QList<TzTreeRecord *> records = ui->TreeView->getAllRecords();
    for (TzTreeRecord *record : records) {
        // Compared by type and id, not by object, so the row is still found after
        // reloadAktuellerBeleg has put a newer object in the store. Rows hidden by the search are
        // found too.
        if (record->getItemInteger(SpTyp)->getInteger() == beleg->getTyp()
            && record->getItemInteger(SpId)->getInteger() == beleg->getId())
            return record;
    }
    return nullptr;
}

// Fetches the current document once more and swaps it in the store. On false the previous one
// stays in place; on true the row and the panel are not redrawn here.
bool WidKordoBelege::reloadAktuellerBeleg(int flags)
{
    if (m_aktuellerBeleg.isNull())
        return false;
    const TzWarten::Anliegen anliegen(
        tr("%1 wird geladen").arg(KordoBelegAusgabe::getBelegBezeichnung(*m_aktuellerBeleg)));
    Tz::setBusyStatus(true);
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo, this);
    leiteStatusWeiter(&request);
    // Only the lowest bit of flags counts: 1 and 3 pass true, 0 and 2 pass false.
    const PelmoraBelegWrapper beleg =
        request.getBeleg(m_aktuellerBeleg->getTyp(), m_aktuellerBeleg->getId(), (flags & 1) != 0);
    Tz::setBusyStatus(false);

    if (request.hasFehler())
        return false;
    if (request.hasServerMeldung()) {
        InfoBox::showFehler(request.getServerMeldung());
        return false;
    }
    if (beleg.isNull())
        return false;
    m_belege[beleg->getTyp()].insert(beleg->getId(), beleg);
    m_aktuellerBeleg = beleg;
    return true;
}

// Runs the caller's query with the busy display, the status messages and the error handling shared
// by all lists. It fills liste but not the tree: on success the caller still has to put the
// documents there.
bool WidKordoBelege::ladeBelegListe(const std::function<PelmoraBelegListe(PelmoraClientRequest &)> &anfrage,
                                    PelmoraBelegListe &liste, bool *abgebrochen)
{
    Tz::setBusyStatus(true);
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo, this);
    leiteStatusWeiter(&request);
    {
        // While the query runs the tree reports no change of row, so slotCurrentRecordChanged
        // cannot touch the panel or m_gesucht. The inner block ends this before the result is
        // dealt with.
        const QSignalBlocker sperre(ui->TreeView);
        liste = anfrage(request);
    }
    Tz::setBusyStatus(false);

    // Set ahead of the error check, so that the caller learns of a cancelled load on both ways
    // out.
    if (abgebrochen)
        *abgebrochen = request.isAbgebrochen();
    // The server's message in place of the list brings none: the tab is no
    // empty list of documents, and says so as after a connection error.
    if (request.hasFehler() || request.hasServerMeldung()) {
        m_listeVom = QDateTime();
        // Before zeigeLadefehler: removeBelege resets the details, and afterwards that could undo
        // what zeigeNichtGeladen shows for the document in m_gesucht.
        removeBelege();
        zeigeLadefehler(getLadefehlerText(request, tr("die Belege")));
        if (request.hasServerMeldung())
            InfoBox::showFehler(request.getServerMeldung());
        return false;
    }
    m_listeVom = TzClock::jetzt();
    // The empty text ends an earlier error: the line goes and the groups show their sums again.
    zeigeLadefehler(QString());
    return true;
}

void WidKordoBelege::zeigeLadefehler(const QString &ladefehler)
{
    // A group that could not be loaded has no sum: an empty cell, never
    // 0,00 beside documents that are there.
    for (const auto &eintrag : qAsConst(m_gruppen)) {
        if (TzItemPreis *preis = eintrag.second->getItemPreis(SpPreis)) {
            if (ladefehler.isEmpty())
                preis->resetText();
            else
                preis->setText(QString(), QString());
        }
    }
    ui->TreeView->getModel()->refreshAll();
    m_ladefehler = ladefehler;
    zeigeZeile();
    if (ladefehler.isEmpty())
        return;
    // The document asked for is still not there.
    if (m_gesucht.second > 0 && m_aktuellerBeleg.isNull())
        zeigeNichtGeladen();
}

void WidKordoBelege::setZusatzZeile(const QString &text)
{
    // Held apart from m_ladefehler, so a successful load that clears the error leaves this line
    // standing.
    m_zusatzZeile = text;
    zeigeZeile();
}

void WidKordoBelege::zeigeZeile()
{
    QStringList zeilen;
    // The load error comes first, the extra line below it. An empty one is dropped without leaving
    // a blank line, and with both empty the label is hidden.
    for (const QString &zeile : {m_ladefehler, m_zusatzZeile}) {
        if (!zeile.isEmpty())
            zeilen << zeile;
    }
    ui->Lblv_ladefehler->setText(zeilen.join(QLatin1Char('\n')));
    ui->Lblv_ladefehler->setVisible(!zeilen.isEmpty());
}

void WidKordoBelege::zeigeWiederAn(const PelmoraBelegWrapper &vorher)
{
    // The document in m_gesucht has its turn only when no real one was shown before; an id below 1
    // counts as none.
    if ((vorher.isNull() || vorher->getId() < 1) && m_gesucht.second > 0) {
        const QPair<int, int> gesucht = m_gesucht;
        // Cleared before the call, because showBeleg sets it anew when the list is still not
        // loaded.
        m_gesucht = {};
        showBeleg(PelmoraBeleg::Typ(gesucht.first), gesucht.second);
        return;
    }
    if (vorher.isNull() || vorher->getId() < 1)
        resetBelegDetails();
    else
        showBeleg(vorher->getTyp(), vorher->getId());
}

QStringList WidKordoBelege::getSuchTexte(const PelmoraBeleg &beleg)
{
    // The date goes in as the same text the day rows show, so it can be searched for as it is read
    // there.
    QStringList texte{beleg.getBelegnummer(), Tz::dateToString(beleg.getBelegdatum()), beleg.getBestellnummer(),
                      beleg.getBestellername(), beleg.getMitarbeiter()};
    const QList<PelmoraPosition> positionen = beleg.getPositionen(1);
    for (const PelmoraPosition &position : positionen)
        texte << position.getArtikelnummer() << position.getBeschreibung() << position.getHersteller()
              << position.getHerstellernummer(false);
    return texte;
}

void WidKordoBelege::filterRecord(TzTreeRecord *record, const QString &text)
{
    if (!record)
        return;
    // Surrounding blanks go and runs of blanks shrink to one: "  Lager   Nord " searches for
    // "Lager Nord".
    const QString suche = text.simplified();
    // Group and day rows, which have no document, stay visible here; filterGruppe decides about
    // them afterwards.
    bool sichtbar = true;
    const PelmoraBelegWrapper beleg = getBeleg(record);
    if (!suche.isEmpty() && !beleg.isNull()) {
        sichtbar = false;
        const QStringList texte = getSuchTexte(*beleg.data());
        for (const QString &eintrag : texte) {
            // The whole search text must stand within one entry: "rohr 20" finds the description
            // "Kupferrohr 20 mm", but not a line with "Rohr" in the description and 20 only in the
            // article number.
            if (eintrag.contains(suche, Qt::CaseInsensitive)) {
                sichtbar = true;
                break;
            }
        }
    }
    ui->TreeView->setRowHidden(record->getRow(), record->getParentIndex(), !sichtbar);
}

// Works from the bottom up and needs the document rows already filtered by filterRecord. A day
// computes its own sum before its group reads it: with days of 100 and 50, and the second day's
// documents all hidden, that day returns false and is skipped, and the group shows 100.
bool WidKordoBelege::filterGruppe(TzTreeRecord *gruppe, bool gefiltert)
{
    Preis summe(0.0);
    bool mitBelegen = false;
    for (TzTreeRecord *kind : gruppe->getChildren()) {
        if (getBeleg(kind).isNull()) {
            if (!filterGruppe(kind, gefiltert))
                continue;
        } else if (ui->TreeView->isRecordHidden(kind)) {
            continue;
        }
        if (const TzItemPreis *preis = kind->getItemPreis(SpPreis))
            summe = summe + preis->getPreis();
        mitBelegen = true;
    }
    // Set on the row alone: each level sums the rows shown below it. After
    // a failed load there is no sum to show.
    if (TzItemPreis *preis = gruppe->getItemPreis(SpPreis)) {
        preis->setPreis(summe);
        if (!m_ladefehler.isEmpty())
            preis->setText(QString(), QString());
    }
    // An empty group disappears only during a search; without one it stays as a heading.
    const bool sichtbar = mitBelegen || !gefiltert;
    ui->TreeView->setRowHidden(gruppe->getRow(), gruppe->getParentIndex(), !sichtbar);
    return sichtbar;
}

void WidKordoBelege::filterAlleGruppen(const QString &text)
{
    const bool gefiltert = !text.simplified().isEmpty();
    for (const auto &eintrag : qAsConst(m_gruppen))
        filterGruppe(eintrag.second, gefiltert);
    ui->TreeView->getModel()->refreshAll();
}

void WidKordoBelege::slotVolltextSuche(const QString &text)
{
    Tz::setBusyStatus(true);
    // Taken before the filter runs, to check afterwards whether the clerk's row is still shown.
    TzTreeRecord *aktuell = ui->TreeView->getCurrentRecord();
    const QList<TzTreeRecord *> records = ui->TreeView->getAllRecords();
    for (TzTreeRecord *record : records)
        filterRecord(record, text);
    filterAlleGruppen(text);
    if (aktuell && ui->TreeView->isRecordHidden(aktuell)) {
        TzTreeRecord *eltern = aktuell->getParent();
        // Climbs to the nearest row still shown, from the document to its day and then its group.
        // A parent of negative depth is no row and ends the climb.
        while (eltern && eltern->getDepth() >= 0 && ui->TreeView->isRecordHidden(eltern))
            eltern = eltern->getParent();
        if (eltern && eltern->getDepth() >= 0) {
            ui->TreeView->setCurrentRecord(eltern);
        } else {
            // Nothing shown is current any more; the details go with it.
            ui->TreeView->setCurrentRecord(nullptr);
            resetBelegDetails();
        }
    }
    Tz::setBusyStatus(false);
}

void WidKordoBelege::slotCheckTreeView()
{
    // Grouped by day, the day rows already name the date in SpBeleg. The set of columns has
    // changed, so the list is fitted again.
    ui->TreeView->setColumnVisible(SpDatum, !ui->Check_gruppierung_nach_datum->isChecked());
    zeigeListeGanz();
}

void WidKordoBelege::zeigeListeGanz()
{
    // Fits the columns of the list to its texts and keeps the list that
    // wide, so that the splitter never cuts off a date or an amount; at most
    // two fifths of the screen. The library's fit leaves room in every cell
    // for a check box, which no document row has: that room goes to the
    // lines beside the list.
    TzTreeView *tree = ui->TreeView;
    // Gives the starting widths; the loop below only narrows them.
    tree->adjustColumnWidths(0);
    const QList<TzTreeRecord *> records = tree->getAllRecords();
    // Room on both sides of the text: a margin of 2 gives 2 * (2 + 1) = 6 pixels.
    const int rand = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
    const int erste = tree->header()->logicalIndex(0);
    // Starts with the frame and a scroll bar, counted even while none is shown, so that its
    // appearance covers no text.
    int breite = 2 * tree->frameWidth() + tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree);
    for (int spalte = 0; spalte < tree->header()->count(); ++spalte) {
        if (tree->isColumnHidden(spalte))
            continue;
        int noetig = tree->header()->sectionSizeHint(spalte);
        // A click widens a date column to the room an edited date needs.
        if (tree->getModel()->getColumnType(spalte) == TzItem::TypDatum)
            noetig = qMax(noetig, int(TzTreeItemDelegate::DatumsBreite));
        // Rows the search hides count too: they come back without a new fit.
        for (TzTreeRecord *record : records) {
            const TzItem *item = record->getItem(spalte);
            if (!item)
                continue;
            // Measured in the row's own style, since the bold group titles are wider than plain
            // text.
            QFont schrift = tree->font();
            schrift.setBold(record->isBold() || item->isBold());
            schrift.setItalic(item->isItalic());
            // As the delegate lays the text out: in fractions of a pixel, rounded up.
            const QString text = record->getModelIndex(spalte).data().toString();
            // With a margin of 6, a text of 80.3 pixels needs 81 + 6 = 87. A picture of 16 brings
            // it to 87 + 16 + 6 = 109, and at depth 2 with an indentation of 20 the first column
            // needs 149.
            int zelle = qCeil(QFontMetricsF(schrift).horizontalAdvance(text)) + rand;
            TzTreeRecord *eltern = record->getParent();
            const int bild = item->hasPixmap() ? item->getPixmap().width()
                                               : (eltern ? eltern->getMaxChildPixmapWidth(spalte) : 0);
            if (bild > 0)
                zelle += bild + rand;
            if (spalte == erste)
                zelle += tree->indentation() * record->getDepth();
            noetig = qMax(noetig, zelle);
        }
        // The last column may be stretched over the rest of the view: what
        // it needs counts, not what it fills.
        const int gesetzt = qMin(noetig, tree->columnWidth(spalte));
        if (gesetzt < tree->columnWidth(spalte))
            tree->setColumnWidth(spalte, gesetzt);
        breite += gesetzt;
    }
    QScreen *schirm = screen() ? screen() : QGuiApplication::primaryScreen();
    // A minimum, so the splitter can still make the list wider. On a screen 1920 wide the limit is
    // 1920 * 2 / 5 = 768: a list needing 600 gets 600, one needing 900 gets 768.
    tree->setMinimumWidth(qMin(breite, schirm->availableGeometry().width() * 2 / 5));
}

void WidKordoBelege::slotCurrentRecordChanged(TzTreeRecord *record)
{
    // The clerk went on to another row.
    m_gesucht = {};
    // For a group or day row getBeleg gives a null document, and showBelegDetails is called with
    // that; only the lack of any row resets the panel directly.
    if (!record)
        resetBelegDetails();
    else
        showBelegDetails(getBeleg(record));
}
