/*
 * Shows the assembly groups of a vehicle as a tree that can be searched, and reports the chosen
 * group by its id. loadBaugruppen fetches the groups from the connector, builds the rows and then
 * runs the text search over them; setConnector has to come first, since nothing is loaded without
 * a connector. m_baugruppen holds the group data and m_records the tree row, both by id, and both
 * are filled and emptied together with the tree. The id 0 stands for the search without a group.
 * From the button or the context menu the user reaches the supplier dialog, whose result goes into
 * the settings and out as a signal.
 */
#include "tecdoc/widgets/widtecdocbaugruppen.h"

#include "ui_widtecdocbaugruppen.h"

#include "tecdoc/tecdocconnector.h"
#include "tecdoc/tecdocsettings.h"
#include "tecdoc/widgets/dlgtecdocbaugruppeneinspeiser.h"
#include "utils/tzicons.h"
#include "utils/tzlog.h"
#include "utils/tznumbers.h"
#include "utils/tztexts.h"
#include "widgets/infobox.h"
#include "widgets/tzwidgetdialog.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztreerecord.h"
#include "widgets/views/widspaltenlabels.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QPointer>

#include <utility>

WidTecDocBaugruppen::WidTecDocBaugruppen(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::WidTecDocBaugruppen>())
{
    ui->setupUi(this);
    ui->But_hersteller->setIcon(Tz::getIcon(Tz::IconMarke));
    ui->But_hersteller->hide();
    ui->Tree_baugruppen->header()->hide();
    // The groups' keyboard is the tree's: the widget given the focus (a
    // vehicle chosen) hands it on, where keys walk the groups.
    setFocusProxy(ui->Tree_baugruppen);

    connect(ui->Lineed_volltextsuche, &QLineEdit::textChanged, this,
            &WidTecDocBaugruppen::slotBaugruppenVolltextSuche);
    connect(ui->Tree_baugruppen, &TzTreeViewBase::selectionHasChanged, this,
            &WidTecDocBaugruppen::slotBaugruppeSelected);
    // A click on the group chosen changes no selection: it is told apart by
    // where the mouse went down, before the tree handles the press.
    ui->Tree_baugruppen->viewport()->installEventFilter(this);
    // Reports a group only if it is the current one, as a press elsewhere has already moved the
    // selection by the time these signals arrive.
    const auto erneut = [this](const QModelIndex &index) {
        const TzTreeRecord *record = ui->Tree_baugruppen->getRecord(index);
        if (record && record == ui->Tree_baugruppen->getCurrentRecord())
            emit baugruppeErneutGewaehlt(record->getItemInteger(SpalteID)->getInteger());
    };
    // When clicked arrives, the pressed row is current in either case, so only the flag from
    // eventFilter tells a repeated click from a first one. exchange resets it, so that one press
    // counts for one click.
    connect(ui->Tree_baugruppen, &QAbstractItemView::clicked, this, [this, erneut](const QModelIndex &index) {
        if (std::exchange(m_klickAufGewaehlte, false))
            erneut(index);
    });
    // Qt delivers the second press of a double click as MouseButtonDblClick, which eventFilter
    // does not look at, so this signal needs no flag.
    connect(ui->Tree_baugruppen, &QAbstractItemView::doubleClicked, this, erneut);
    connect(ui->But_hersteller, &QToolButton::clicked, this,
            &WidTecDocBaugruppen::slotBaugruppenHerstellerVerwaltung);
    ui->But_baugruppen_laden->setIcon(Tz::getIcon(Tz::IconAktualisieren));
    connect(ui->But_baugruppen_laden, &QToolButton::clicked, this, &WidTecDocBaugruppen::wantNeuLaden);
    ui->Wid_nicht_geladen->hide();
    disconnect(ui->Tree_baugruppen, &TzTreeView::contextMenuRequested, this,
               &WidTecDocBaugruppen::slotContextMenuRequested);

    // clear() reads m_connector, so the pointer has to be set before it.
    m_connector = nullptr;
    clear();

    TzTreeView *tree = ui->Tree_baugruppen;
    tree->setColumnCount(AnzahlSpalten);
    tree->setColumnType(SpalteName, TzItem::TypString);
    tree->setColumnType(SpalteID, TzItem::TypInteger);
    tree->setColumnType(SpalteSichtbar, TzItem::TypString);
    tree->setColumnName(SpalteName, tr("Baugruppe"));
    tree->setColumnName(SpalteID, QStringLiteral("ID"));
    tree->setColumnName(SpalteSichtbar, QStringLiteral("Sichtbar"));
    // The two hidden columns carry data for the code: the id that every lookup from a row uses,
    // and the visibility that the text search reads back.
    tree->setColumnVisible(SpalteID, false);
    tree->setColumnVisible(SpalteSichtbar, false);
}

WidTecDocBaugruppen::~WidTecDocBaugruppen()
{
    // Done in the body while ui still exists; the child widgets themselves go later, in the
    // QWidget destructor.
    ui->Tree_baugruppen->viewport()->removeEventFilter(this);
}

// Only notes where the press landed and passes the event on, so the tree still handles it. With no
// current record the flag becomes false, so that a press beside the rows cannot count as a hit on
// null.
bool WidTecDocBaugruppen::eventFilter(QObject *objekt, QEvent *event)
{
    if (objekt == ui->Tree_baugruppen->viewport() && event->type() == QEvent::MouseButtonPress) {
        const TzTreeRecord *aktuell = ui->Tree_baugruppen->getCurrentRecord();
        const QModelIndex index = ui->Tree_baugruppen->indexAt(static_cast<QMouseEvent *>(event)->pos());
        m_klickAufGewaehlte = aktuell && ui->Tree_baugruppen->getRecord(index) == aktuell;
    }
    return QWidget::eventFilter(objekt, event);
}

void WidTecDocBaugruppen::setConnector(TecDocConnector *connector, const QSet<int> &einspeiserIds)
{
    // Has to be set before clear(), which takes the vehicle type from the settings of the new
    // connector. The tree stays empty until loadBaugruppen is called.
    m_connector = connector;
    m_einspeiserIds = einspeiserIds;
    clear();
}

void WidTecDocBaugruppen::clear()
{
    m_fahrzeugId = TecDocFahrzeug::FahrzeugID(-1, 0);
    if (m_connector && m_connector->getSettings())
        m_fahrzeugId.typ = static_cast<TecDocFahrzeug::VehicleType>(m_connector->getSettings()->getFahrzeugTyp());
    m_baugruppen.clear();
    // The map holds plain pointers to rows of the tree, so it must never outlast them.
    m_records.clear();
    ui->Tree_baugruppen->clearRecords();
}

// Adds a row below vater, or at the top level if vater is null, and registers it under its id.
// Children find their parent through this entry, so a row has to be created before the rows below
// it, and the id must not be registered yet.
TzTreeRecord *WidTecDocBaugruppen::neuerRecord(TzTreeRecord *vater, int id, const QString &name, bool sichtbar)
{
    TzTreeRecord *record = vater ? vater->addChild() : ui->Tree_baugruppen->addRecord();
    record->setInteger(SpalteID, id);
    record->setString(SpalteName, name);
    record->setString(SpalteSichtbar, Tz::boolToString(sichtbar));
    m_records.insert(id, record);
    return record;
}

// Rebuilds the tree and returns whether the connector delivered the groups. The signals of the
// tree are blocked meanwhile, so that no receiver hears of a selection in a half-built tree; one
// call of slotBaugruppeSelected at the end reports the final state.
bool WidTecDocBaugruppen::loadBaugruppen(bool nurBaugruppen, const TecDocFahrzeug::FahrzeugID &fahrzeug,
                                         bool auswahlBehalten, const QSet<int> &ausgeblendet)
{
    if (!m_connector)
        return false;
    TzTreeView *tree = ui->Tree_baugruppen;

    // Read before clear() drops the rows. The value 0 means nothing to look for, and it matches no
    // group because ids below 1 are skipped further down.
    int gemerkt = 0;
    if (auswahlBehalten) {
        if (TzTreeRecord *aktuell = tree->getCurrentRecord())
            gemerkt = aktuell->getItemInteger(SpalteID)->getInteger();
    }

    tree->blockSignals(true);
    clear();
    if (!nurBaugruppen) {
        TzTreeRecord *ohne = neuerRecord(nullptr, 0, TecDocBaugruppe::getSucheOhneBaugruppeText(), true);
        ohne->setBold(true);
    }
    tree->setUpdatesEnabled(false);

    bool ok = false;
    QPointer<WidTecDocBaugruppen> self(this);
    // Keeps hold of the connector that was asked and turns null if that one is destroyed during
    // the wait, which then counts as a request broken off.
    const QPointer<TecDocConnector> connector = m_connector;
    ui->Wid_nicht_geladen->hide();
    const QList<TecDocBaugruppe> liste = m_connector->getBaugruppen(ok, fahrzeug);
    // The wait for the service may have ended with this widget.
    if (!self)
        return false;
    // An empty tree is no vehicle without assembly groups.
    if (!ok)
        zeigeNichtGeladen(getNichtGeladenText(
            connector, !connector || connector->getStatusCode() == TecDocConnector::NichtGewartet));
    if (fahrzeug.isValid())
        m_fahrzeugId = fahrzeug;

    TzTreeRecord *ziel = nullptr;
    QList<TecDocBaugruppe> offen = liste;
    // The list may name a child before its parent, so such groups wait for the next pass. With 20
    // (parent 10), 30 (parent 20) and 10 (parent 0), the first pass places only 10 and the second
    // places 20 and then 30. Each further pass has fewer groups left, so the loop ends.
    while (!offen.isEmpty()) {
        QList<TecDocBaugruppe> zurueckgestellt;
        for (const TecDocBaugruppe &gruppe : qAsConst(offen)) {
            const int id = gruppe.getId();
            // A node without a number would pose as the search without group.
            if (id < 1)
                continue;
            m_baugruppen.insert(id, gruppe);
            const bool sichtbar = !ausgeblendet.contains(id);
            // An id listed twice gets no second row. The first row keeps its name and place, and
            // only its visibility is set again.
            if (TzTreeRecord *vorhanden = m_records.value(id)) {
                tree->setRowHidden(vorhanden->getRow(), vorhanden->getParentIndex(), !sichtbar);
                vorhanden->setString(SpalteSichtbar, Tz::boolToString(sichtbar));
                if (id == gemerkt)
                    ziel = vorhanden;
                continue;
            }
            TzTreeRecord *vater = nullptr;
            if (gruppe.getVaterId() != 0) {
                vater = m_records.value(gruppe.getVaterId());
                if (!vater) {
                    zurueckgestellt << gruppe;
                    continue;
                }
            }
            // The row is not hidden here even if sichtbar is false; the text search after the loop
            // reads SpalteSichtbar and hides it.
            TzTreeRecord *record = neuerRecord(vater, id, gruppe.getName(), sichtbar);
            if (id == gemerkt)
                ziel = record;
        }
        // A pass that placed nothing leaves only groups whose parent is
        // missing or lies on a ring of groups; another pass would place
        // nothing either.
        if (zurueckgestellt.size() == offen.size()) {
            QStringList ids;
            for (const TecDocBaugruppe &gruppe : qAsConst(zurueckgestellt)) {
                ids << QString::number(gruppe.getId());
                // Groups without a row are taken out again, so that getBaugruppe does not return
                // one the tree cannot show.
                m_baugruppen.remove(gruppe.getId());
            }
            Tz::logWarning(QString::fromLatin1(Q_FUNC_INFO),
                           QStringLiteral("Baugruppen ohne erreichbare Vatergruppe werden nicht angezeigt"),
                           ids.join(QStringLiteral(", ")));
            break;
        }
        offen = zurueckgestellt;
    }

    tree->setUpdatesEnabled(true);
    // The search field may still hold a text from before, which has to apply to the new rows too.
    slotBaugruppenVolltextSucheAndCollapse(ui->Lineed_volltextsuche->text(), false);

    if (ziel) {
        tree->showRecordColumn(ziel, SpalteName);
    } else {
        tree->setCurrentRecord(nullptr);
        tree->collapseAll();
    }
    tree->adjustColumnWidths(0, -1);

    // This row exists only if nurBaugruppen is false, and a search text may have filtered it out;
    // a hidden row is not made current.
    TzTreeRecord *ohne = m_records.value(0);
    if (ohne && !tree->isRecordHidden(ohne)) {
        tree->setCurrentRecord(ohne);
        tree->showRecordColumn(ohne, SpalteName);
    }

    tree->blockSignals(false);
    // Called by hand because the blocked signals of the tree did not reach it.
    slotBaugruppeSelected();
    return ok;
}

void WidTecDocBaugruppen::zeigeNichtGeladen(const QString &text)
{
    ui->Lblv_nicht_geladen->setText(text);
    ui->Wid_nicht_geladen->show();
}

// The state lives in the notice widget alone. isHidden looks at its own flag, so the answer is
// also right while the whole widget is not on screen.
bool WidTecDocBaugruppen::isNichtGeladen() const
{
    return !ui->Wid_nicht_geladen->isHidden();
}

QString WidTecDocBaugruppen::getNichtGeladenText() const
{
    return isNichtGeladen() ? ui->Lblv_nicht_geladen->text() : QString();
}

// connector may be null: loadBaugruppen passes it on, with verlassen set, when the connector was
// destroyed during the wait.
QString WidTecDocBaugruppen::getNichtGeladenText(const TecDocConnector *connector, bool verlassen)
{
    return TecDocConnector::getOhneAntwortText(connector, verlassen, tr("Die Baugruppen wurden nicht geladen. %1"),
                                               tr("Die Baugruppen konnten nicht geladen werden. %1"));
}

// An unknown id gives a default-constructed group, not an error.
TecDocBaugruppe WidTecDocBaugruppen::getBaugruppe(int baugruppenId) const
{
    return m_baugruppen.value(baugruppenId);
}

// Returns 0 for no selection, for the row without a group and, with nurBlaetter, for a group that
// has groups below it. A caller cannot tell these cases apart by the number.
int WidTecDocBaugruppen::getBaugruppenID(bool nurBlaetter) const
{
    const TzTreeRecord *record = ui->Tree_baugruppen->getCurrentRecord();
    if (!record)
        return 0;
    if (nurBlaetter && record->hasChildren())
        return 0;
    return record->getItemInteger(SpalteID)->getInteger();
}

bool WidTecDocBaugruppen::hasBaugruppen() const
{
    return ui->Tree_baugruppen->rowCount() > 0;
}

// Counts direct children only. An id below 1 means the top level, where the row with the id 0 is
// counted as well if it was loaded; an unknown id gives 0.
int WidTecDocBaugruppen::getAnzahlUnterBaugruppen(int baugruppenId) const
{
    if (baugruppenId < 1)
        return ui->Tree_baugruppen->rowCount();
    const TzTreeRecord *record = m_records.value(baugruppenId);
    return record ? record->getChildCount() : 0;
}

// Takes the selection away without emitting baugruppeSelected. The previous blocking state is put
// back instead of false, so that a caller who had blocked the tree finds it still blocked.
void WidTecDocBaugruppen::deselectBaugruppe()
{
    const bool vorher = ui->Tree_baugruppen->blockSignals(true);
    ui->Tree_baugruppen->setCurrentRecord(nullptr);
    ui->Tree_baugruppen->clearSelection();
    ui->Tree_baugruppen->blockSignals(vorher);
}

// The tree's signals stay on, so a changed selection is reported as if the user had made it. An
// unknown id changes nothing.
void WidTecDocBaugruppen::selectBaugruppe(int baugruppenId)
{
    TzTreeRecord *record = m_records.value(baugruppenId);
    if (!record)
        return;
    ui->Tree_baugruppen->setCurrentRecord(record);
    ui->Tree_baugruppen->showRecordColumn(record, SpalteName);
}

// Leaves the selection alone if the row is hidden by the presets or the search text, where
// selectBaugruppe would still choose it.
void WidTecDocBaugruppen::selectVisibleBaugruppe(int baugruppenId)
{
    TzTreeRecord *record = m_records.value(baugruppenId);
    if (record && !ui->Tree_baugruppen->isRecordHidden(record))
        selectBaugruppe(baugruppenId);
}

void WidTecDocBaugruppen::setFocusVolltextSuche()
{
    ui->Lineed_volltextsuche->setFocus(Qt::OtherFocusReason);
}

void WidTecDocBaugruppen::setEinspeiserVerwaltung(bool anzeigen, bool aktionen)
{
    m_aktionen = aktionen;
    ui->But_hersteller->setVisible(anzeigen);
    // Disconnecting first keeps repeated calls with anzeigen set from adding up connections, each
    // of which would open the menu once more.
    disconnect(ui->Tree_baugruppen, &TzTreeView::contextMenuRequested, this,
               &WidTecDocBaugruppen::slotContextMenuRequested);
    if (anzeigen) {
        connect(ui->Tree_baugruppen, &TzTreeView::contextMenuRequested, this,
                &WidTecDocBaugruppen::slotContextMenuRequested);
    }
}

void WidTecDocBaugruppen::slotBaugruppenVolltextSuche(QString string)
{
    slotBaugruppenVolltextSucheAndCollapse(string, true);
}

// The filter runs first and decides by the text alone; the presets come after it, as a match could
// otherwise bring a hidden group back. Typing passes collapse_all_items as true, loading as false.
void WidTecDocBaugruppen::slotBaugruppenVolltextSucheAndCollapse(QString string, bool collapse_all_items)
{
    TzTreeView *tree = ui->Tree_baugruppen;
    tree->filterRecords(string, QSet<int>{ SpalteName }, collapse_all_items, true, 3);

    // Groups hidden by the presets stay hidden whatever they match.
    tree->setUpdatesEnabled(false);
    for (TzTreeRecord *record : qAsConst(m_records)) {
        if (!Tz::stringToBool(record->getItemString(SpalteSichtbar)->getString()))
            tree->setRowHidden(record->getRow(), record->getParentIndex(), true);
    }
    tree->setUpdatesEnabled(true);
}

// Emits 0 both for no selection and for the row without a group. If the settings ask for leaf
// groups, the chosen group is also opened, so that the user sees the groups below it.
void WidTecDocBaugruppen::slotBaugruppeSelected()
{
    TzTreeRecord *record = ui->Tree_baugruppen->getCurrentRecord();
    if (record && m_connector && m_connector->getSettings() && m_connector->getSettings()->isBaugruppenBlaetter())
        ui->Tree_baugruppen->expand(record->getModelIndex(0));
    emit baugruppeSelected(record ? record->getItemInteger(SpalteID)->getInteger() : 0);
}

void WidTecDocBaugruppen::slotContextMenuRequested(QModelIndex modelindex)
{
    const TzTreeRecord *record = ui->Tree_baugruppen->getRecord(modelindex);
    if (!record)
        return;
    const int id = record->getItemInteger(SpalteID)->getInteger();
    // The row without a group has no suppliers to manage, so it gets no menu.
    if (id < 1)
        return;

    QMenu menu(this);
    QAction *verwalten = menu.addAction(Tz::getIcon(Tz::IconMarke), Tz::appendEllipsis(tr("Einspeiser verwalten")));
    verwalten->setData(0);
    QAction *relevante = menu.addAction(Tz::getIcon(Tz::IconListeSortiert),
                                        Tz::appendEllipsis(tr("Relevante Hersteller anzeigen")));
    relevante->setData(1);
    const QAction *gewaehlt = menu.exec(ui->Tree_baugruppen->getContextMenuPosition());
    // exec returns null when the menu is closed without a choice.
    if (!gewaehlt)
        return;
    if (gewaehlt->data().toInt() == 0)
        execEinspeiserVerwaltung(id);
    else if (gewaehlt->data().toInt() == 1)
        showRelevanteHersteller(id);
}

void WidTecDocBaugruppen::slotBaugruppenHerstellerVerwaltung()
{
    // The button belongs to no row, so it passes 0 instead of a group.
    execEinspeiserVerwaltung(0);
}

// Lets the user edit the suppliers per group, saves the result, reports it and loads the tree
// anew. The dialog and the signal both run foreign code that may end this widget or take the
// connector away, so both are checked after each.
void WidTecDocBaugruppen::execEinspeiserVerwaltung(int baugruppenId)
{
    if (!m_connector)
        return;
    QPointer<WidTecDocBaugruppen> self(this);
    DlgTecDocBaugruppenEinspeiser dialog(m_connector, m_fahrzeugId, m_einspeiserIds, m_aktionen, this);
    dialog.selectBaugruppe(baugruppenId);
    // The order of the tests matters: a dialog that is already rejected is never opened, and
    // m_connector is read after exec only if self shows that this widget still exists.
    if (dialog.isRejected() || dialog.exec() != QDialog::Accepted || !self || !m_connector)
        return;

    const QMap<int, QList<int>> vorgaben = dialog.getEinspeiserVorgaben();
    TecDocSettings *settings = m_connector->getSettings();
    if (settings) {
        // The dialog edits the suppliers only; the sort modes stay as they were.
        settings->setBaugruppenVorgaben(vorgaben, settings->getBaugruppenSortierung());
    }
    emit baugruppenEinspeiserChanged(vorgaben);
    if (!self || !m_connector)
        return;

    // Read after the signal, so that the hidden groups follow what the settings hold now. Without
    // settings the result of the dialog is used directly.
    const QMap<int, QList<int>> gespeichert = settings ? settings->getBaugruppenVorgaben() : vorgaben;
    const bool behalten = settings ? settings->isBaugruppe() : true;
    loadBaugruppen(true, m_fahrzeugId, behalten, TecDocBaugruppe::getAusgeblendeteBaugruppen(gespeichert));
}

// Shows how often each supplier was chosen in this group; each pair holds the supplier id and the
// count. An empty list gives a message instead, speaking of buying in mode 1 and of selling
// otherwise.
void WidTecDocBaugruppen::showRelevanteHersteller(int baugruppenId)
{
    if (baugruppenId < 1 || !m_connector)
        return;
    const TecDocBaugruppe gruppe = getBaugruppe(baugruppenId);
    const QList<QPair<int, int>> liste = m_connector->getZuletztEinspeiserIDs(baugruppenId);
    if (liste.isEmpty()) {
        const bool client = m_connector->getSettings() && m_connector->getSettings()->getModus() == 1;
        const QString text = client
            ? tr("In der Baugruppe \"%1\" wurde bisher noch kein Artikel gekauft. Daher können auch noch keine "
                 "relevanten Hersteller ermittelt werden.")
            : tr("In der Baugruppe \"%1\" wurde bisher noch kein Artikel verkauft. Daher können auch noch keine "
                 "relevanten Hersteller ermittelt werden.");
        InfoBox::showInformation(text.arg(gruppe.getName()));
        return;
    }

    auto *labels = new WidSpaltenLabels();
    for (const QPair<int, int> &paar : liste)
        labels->addRow(m_connector->getEinspeiserName(paar.first), QString::number(paar.second));
    TzWidgetDialog dialog(tr("Relevante Hersteller"), Tz::IconMarke, labels, this);
    dialog.hideAbbrechen();
    // The hint is passed with markup, so the name of the group is escaped; a name with < or &
    // would otherwise be read as HTML.
    dialog.setHinweis(tr("In der Baugruppe \"%1\" wurden folgende Hersteller so oft in der Vergangenheit für einen "
                         "Geschäftsvorfall ausgewählt:")
                              .arg(gruppe.getName().toHtmlEscaped())
                          + QStringLiteral("<br>"),
                      true);
    // Taken after the rows and the hint are set, so that the height fits them. Only the width is
    // fixed: a hint of 250 by 180 becomes 400 by 180.
    QSize groesse = dialog.minimumSizeHint();
    groesse.setWidth(400);
    dialog.resize(groesse);
    dialog.exec();
}

// A single-line edit ignores the up and down keys, so they arrive here from the search field. They
// move the selection in the tree while the focus stays in the field, and the user can go on
// typing.
void WidTecDocBaugruppen::keyPressEvent(QKeyEvent *event)
{
    if (ui->Lineed_volltextsuche->hasFocus()) {
        if (event->key() == Qt::Key_Up)
            ui->Tree_baugruppen->selectPreviousRecord();
        else if (event->key() == Qt::Key_Down)
            ui->Tree_baugruppen->selectNextRecord();
    }
    QWidget::keyPressEvent(event);
}
