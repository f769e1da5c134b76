/*
 * Edits the chain of filters of one import column on a clone of the page's filter, so that
 * cancelling leaves the chain as it was. Each tree row stands for the container with the same
 * index, and the last row is the placeholder from which a new filter is made. Selecting a row
 * loads its conditions into tabs and its kind into a combo box that switches the page of settings;
 * edits go into the clone. Code that changes the chain has to refresh the tree, or rows and
 * containers no longer match. accept runs the checks and then assigns the clone to the page's
 * filter.
 */
#include "widgets/import/dlgfilter.h"
#include "ui_dlgfilter.h"

#include "utils/import/dateicsv.h"
#include "utils/import/filter.h"
#include "utils/import/filterbedingung.h"
#include "utils/import/filterbedingungcontainer.h"
#include "utils/tzfarben.h"
#include "utils/tzicons.h"
#include "utils/tzwidgetutils.h"
#include "widgets/import/widfilterteilbedingung.h"
#include "widgets/infobox.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztreerecord.h"

#include <QMenu>
#include <QToolButton>

DlgFilter::DlgFilter(int spalte, TzSmartPointer<DatenFilter> filter, DateiCSV *datei, QWidget *parent)
    : QDialog(parent), m_ui(new Ui::DlgFilter), m_filter(filter), m_spalte(spalte)
{
    m_ui->setupUi(this);
    if (datei)
        m_datei.reset(dynamic_cast<DateiCSV *>(datei->clone()));
    // All edits work on this clone; m_filter is written to only by accept and by copying a filter
    // in the context menu.
    m_arbeitsKopie = TzSmartPointer<DatenFilter>(m_filter.data()->clone());
    DatenFilter *arbeit = m_arbeitsKopie.data();
    const ImportAttribut attribut = arbeit->getAttribut(m_spalte);
    m_werteListe = attribut.werteListe;
    m_nurWerteAusListe = attribut.nurWerteAusListe;

    setWindowTitle(tr("Filter für die Spalte %1").arg(arbeit->getAttributName(m_spalte)));

    // Tabs that come with the form have to go: refreshTeilBedingungen counts the tabs against the
    // conditions and casts every tab to WidFilterTeilBedingung without a test.
    while (m_ui->TabWid_bedingungen->count() > 0)
        Tz::removeTab(m_ui->TabWid_bedingungen, 0);
    m_butBedingungNeu = new QToolButton(m_ui->TabWid_bedingungen);
    m_butBedingungNeu->setIcon(Tz::getIcon(Tz::IconAdd));
    m_butBedingungNeu->setAutoRaise(true);
    m_ui->TabWid_bedingungen->setCornerWidget(m_butBedingungNeu, Qt::TopLeftCorner);

    m_ui->TreeView->header()->hide();
    m_ui->TreeView->setColumnCount(1);
    m_ui->TreeView->setColumnType(0, 0);

    m_ui->But_ab->setIcon(Tz::getIcon(Tz::IconPfeilUnten));
    m_ui->But_auf->setIcon(Tz::getIcon(Tz::IconPfeilOben));
    m_ui->But_ab->setText(QString());
    m_ui->But_auf->setText(QString());
    m_ui->But_loeschen->setIcon(Tz::getIcon(Tz::IconLoeschen));
    m_ui->But_ok->setIcon(Tz::getIcon(Tz::IconOk));
    m_ui->But_abbrechen->setIcon(Tz::getIcon(Tz::IconAbbrechen));

    // Alphabetical by caption.
    for (const int typ : {DatenFilter::TypBerechnen, DatenFilter::TypEinfuegen, DatenFilter::TypErsetzen,
                          DatenFilter::TypFesterInhalt, DatenFilter::TypIgnorieren, DatenFilter::TypKopieren,
                          DatenFilter::TypLoeschen, DatenFilter::TypVergleichsListe,
                          DatenFilter::TypVorherigerDatensatz})
        m_ui->Combo_filtertyp->addItem(getFilterIcon(typ), DatenFilter::getFilterTypName(typ), typ);
    // The article kind is offered only while the master-data source is available. The kind is
    // stored as item data, so entries are looked up by kind and not by position.
    if (arbeit->getStammDatenQuelle().data()->istVerfuegbar())
        m_ui->Combo_filtertyp->addItem(getFilterIcon(DatenFilter::TypArtikelStammDaten),
                                       DatenFilter::getFilterTypName(DatenFilter::TypArtikelStammDaten),
                                       int(DatenFilter::TypArtikelStammDaten));

    setupEditoren();
    setupVergleichsListe();

    // Has to be read before ensureNeuerFilter below adds a placeholder. accept uses it to tell a
    // placeholder that was already in the chain from one the dialog added for itself.
    const int anzahl = arbeit->getContainerAnzahl(m_spalte, true, true);
    m_hatteNeuenFilter = anzahl > 0
                         && arbeit->getContainer(m_spalte, anzahl - 1)->getFilterTyp() == DatenFilter::TypUndefiniert;

    refreshFilterListe();
    slotBedingungen();
    slotEinfuegenOrtChanged();
    arbeit->ensureNeuerFilter(m_spalte);
    refreshFilterListe();

    // The tree's signal is not connected yet, so the selection alone shows nothing; the calls
    // after it load the first filter.
    setCurrentRow(0);
    showCurrentContainer();
    updateButtons();
    slotFilterTypChanged();

    // Connected after the first filling, so that setting up the controls does not run these slots.
    // activated, clicked and textEdited report only what the user does; code that sets a combo box
    // or check box itself therefore calls the matching slot by hand, as showCurrentContainer does.
    connect(m_ui->Check_bedingungen, &QCheckBox::clicked, this, &DlgFilter::slotBedingungen);
    connect(m_ui->Combo_filtertyp, QOverload<int>::of(&QComboBox::activated), this, &DlgFilter::slotFilterTypChanged);
    // This box, Combo_loeschen_art and the two radio buttons are connected a second time below, to
    // slotFilterInhaltChanged. Qt calls slots in the order of connection, so the page is adjusted
    // first and written back afterwards.
    connect(m_ui->Combo_einfuegen_ort, QOverload<int>::of(&QComboBox::activated), this,
            &DlgFilter::slotEinfuegenOrtChanged);
    connect(m_ui->Combo_loeschen_art, QOverload<int>::of(&QComboBox::activated), this,
            &DlgFilter::slotLoeschenArtChanged);
    connect(m_butBedingungNeu, &QToolButton::clicked, this, &DlgFilter::slotTeilBedingungNeu);
    connect(m_ui->TreeView, &TzTreeViewBase::currentIndexChanged, this, &DlgFilter::slotCurrentFilterChanged);
    // The flag of the signal is dropped because the slot reads the state from the item itself.
    connect(m_ui->TreeView, &TzTreeView::itemChecked, this,
            [this](const QModelIndex &index, bool) { slotTreeViewChecked(index); });
    connect(m_ui->TreeView, &TzTreeView::contextMenuRequested, this, &DlgFilter::slotTreeViewContextMenu);
    connect(m_ui->But_loeschen, &QPushButton::clicked, this, &DlgFilter::slotLoeschen);
    connect(m_ui->But_auf, &QPushButton::clicked, this, &DlgFilter::slotAufAb);
    connect(m_ui->But_ab, &QPushButton::clicked, this, &DlgFilter::slotAufAb);
    connect(m_ui->But_ok, &QPushButton::clicked, this, &DlgFilter::accept);
    connect(m_ui->But_abbrechen, &QPushButton::clicked, this, &DlgFilter::reject);
    connect(m_ui->Radio_loeschen_position, &QRadioButton::clicked, this, &DlgFilter::slotLoeschenPositionsArtChanged);
    connect(m_ui->Radio_loeschen_position_ende, &QRadioButton::clicked, this,
            &DlgFilter::slotLoeschenPositionsArtChanged);
    connect(m_ui->TabWid_bedingungen, &QTabWidget::tabCloseRequested, this, &DlgFilter::slotTabClose);

    // Every control of the kind pages writes its page back.
    for (QComboBox *combo : {m_ui->Combo_berechnen_ort, m_ui->Combo_berechnen_rundung, m_ui->Combo_einfuegen,
                             m_ui->Combo_einfuegen_ort, m_ui->Combo_vorheriger_inhalt_platzierung,
                             m_ui->Combo_loeschen_art, m_ui->Combo_ersetzen_zielwert, m_ui->Combo_ersetzen_suchart,
                             m_ui->Combo_kopieren_platzierung, m_ui->Combo_festerinhalt,
                             m_ui->Combo_artikel_platzierung, m_ui->Combo_vergleichsliste_suchart,
                             m_ui->Combo_vergleichsliste_aktion, m_ui->Combo_vergleichsliste_treffer})
        connect(combo, QOverload<int>::of(&QComboBox::activated), this, &DlgFilter::slotFilterInhaltChanged);
    for (QLineEdit *edit : {m_ui->Lineed_rundungsbasis, m_ui->Lineed_einfuegen, m_ui->Lineed_loeschen_einzelzeichen,
                            m_ui->Lineed_loeschen_ab_suchmuster, m_ui->Lineed_loeschen_bis_suchmuster,
                            m_ui->Lineed_ersetzen_suchmuster, m_ui->Lineed_ersetzen_zielwert,
                            m_ui->Lineed_festerinhalt, m_ui->Lineed_artikel_nicht_gefunden,
                            m_ui->Lineed_vergleichsliste_default_zielwert})
        connect(edit, &QLineEdit::textEdited, this, &DlgFilter::slotFilterInhaltChanged);
    // A combo box has a line edit only while it is editable. UniqueConnection keeps a line edit
    // that is already connected to this slot from calling it twice per keystroke.
    for (QComboBox *combo : {m_ui->Combo_einfuegen, m_ui->Combo_festerinhalt, m_ui->Combo_ersetzen_zielwert}) {
        if (combo->lineEdit())
            connect(combo->lineEdit(), &QLineEdit::textEdited, this, &DlgFilter::slotFilterInhaltChanged,
                    Qt::UniqueConnection);
    }
    connect(m_ui->widformellineedit, &WidFormelLineEdit::formelChanged, this, &DlgFilter::slotFilterInhaltChanged);
    // Unlike textEdited, valueChanged also fires when code changes the number, unless the signals
    // of the spin box are blocked at that moment.
    for (QSpinBox *spin :
         {m_ui->SpinBox_einfuegen_position, m_ui->SpinBox_loeschen_position_von, m_ui->SpinBox_loeschen_position_bis})
        connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this, &DlgFilter::slotFilterInhaltChanged);
    for (TzComboBox *combo : {m_ui->Combo_vorheriger_datensatz_quellspalte, m_ui->Combo_kopieren_quellspalte,
                              m_ui->Combo_artikelattribut, m_ui->Combo_vergleichsliste_quellspalte})
        connect(combo, &TzComboBox::currentItemEnumChanged, this, &DlgFilter::slotFilterInhaltChanged);
    for (QAbstractButton *knopf :
         std::initializer_list<QAbstractButton *>{m_ui->Check_vorheriger_datensatz_filter_abarbeiten,
                                                  m_ui->Check_position_von_rechts, m_ui->Check_loeschen_buchstaben,
                                                  m_ui->Check_loeschen_sonderzeichen,
                                                  m_ui->Check_loeschen_von_rechts_ab_suchmuster,
                                                  m_ui->Check_loeschen_von_rechts_bis_suchmuster,
                                                  m_ui->Check_loeschen_ziffern, m_ui->Radio_loeschen_position,
                                                  m_ui->Radio_loeschen_position_ende,
                                                  m_ui->Check_loeschen_position_von_rechts,
                                                  m_ui->Check_ersetzen_grossklein,
                                                  m_ui->Check_kopieren_filter_abarbeiten,
                                                  m_ui->Check_artikel_nicht_gefunden,
                                                  m_ui->Check_vergleichsliste_filtern,
                                                  m_ui->Check_vergleichsliste_grossklein,
                                                  m_ui->Check_vergleichsliste_default_zielwert})
        connect(knopf, &QAbstractButton::clicked, this, &DlgFilter::slotFilterInhaltChanged);
    // Second connection of this box: the loop above has already connected the write-back, which
    // therefore runs before this slot.
    connect(m_ui->Check_artikel_nicht_gefunden, &QCheckBox::clicked, this, &DlgFilter::slotArtikelStammDatenChanged);

    connect(m_ui->Tab_vergleichsliste, &TzTable::contentChanged, this, &DlgFilter::slotVergleichsListeValueChanged);
    connect(m_ui->Tab_vergleichsliste->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &DlgFilter::slotVergleichsListeSort);
    connect(m_ui->Tab_vergleichsliste, &TzTable::contextMenuRequested, this,
            &DlgFilter::slotVergleichsListeContextMenu);
    connect(m_ui->Tab_vergleichsliste, &TzTable::buttonClicked, this, &DlgFilter::slotVergleichsListeButtonClicked);
    connect(m_ui->But_vergleichsliste_streuung, &QPushButton::clicked, this,
            &DlgFilter::slotVergleichsListeStreuungLaden);
    connect(m_ui->But_vergleichsliste_csvimport, &QPushButton::clicked, this,
            &DlgFilter::slotVergleichsListeCSVImport);
}

DlgFilter::~DlgFilter()
{
    delete m_ui;
}

namespace {

// 0 stands for "no icon" and is the answer for the placeholder and for any kind not listed.
// getFilterIcon turns it into an empty QIcon, refreshFilterZeile passes it to the tree item.
int getFilterIconCode(int typ)
{
    switch (typ) {
    case DatenFilter::TypLoeschen:
        return Tz::IconFilterLoeschen;
    case DatenFilter::TypIgnorieren:
        return Tz::IconFilterIgnorieren;
    case DatenFilter::TypEinfuegen:
        return Tz::IconFilterEinfuegen;
    case DatenFilter::TypBerechnen:
        return Tz::IconFilterBerechnen;
    case DatenFilter::TypErsetzen:
        return Tz::IconFilterErsetzen;
    case DatenFilter::TypKopieren:
        return Tz::IconFilterKopieren;
    case DatenFilter::TypFesterInhalt:
        return Tz::IconFilterFesterInhalt;
    case DatenFilter::TypVorherigerDatensatz:
        return Tz::IconFilterSucheInSpalte;
    case DatenFilter::TypVergleichsListe:
        return Tz::IconFilterVergleichsliste;
    case DatenFilter::TypArtikelStammDaten:
        return Tz::IconFilterDbartikeldaten;
    default:
        return 0;
    }
}

} // namespace

QIcon DlgFilter::getFilterIcon(int typ)
{
    const int code = getFilterIconCode(typ);
    return code == 0 ? QIcon() : Tz::getIcon(code);
}

// Points into the working copy, so a change made through it takes effect there at once. Null when
// no row is current or the row lies beyond the chain, for instance while the tree has not caught
// up with a removal; callers then do nothing.
DatenFilter::FilterBedingungContainer *DlgFilter::getCurrentContainer() const
{
    const int row = getCurrentRow();
    if (row < 0 || row >= m_arbeitsKopie.data()->getContainerAnzahl(m_spalte, true, true))
        return nullptr;
    return m_arbeitsKopie.data()->getContainer(m_spalte, row);
}

int DlgFilter::getCurrentRow() const
{
    const TzTreeRecord *record = m_ui->TreeView->getCurrentRecord();
    return record ? record->getRow() : -1;
}

void DlgFilter::setCurrentRow(int row)
{
    m_ui->TreeView->setCurrentRecord(m_ui->TreeView->getTopLevelRecord(row));
}

// Brings the number of rows in line with the chain and rewrites each row. Needed after every
// insertion, removal or swap, since the row number serves as the container index.
void DlgFilter::refreshFilterListe()
{
    const int anzahl = m_arbeitsKopie.data()->getContainerAnzahl(m_spalte, true, true);
    m_ui->TreeView->setRowCount(anzahl);
    for (int row = 0; row < anzahl; ++row)
        refreshFilterZeile(row);
    m_ui->TreeView->doItemsLayout();
}

void DlgFilter::refreshFilterZeile(int row)
{
    TzTreeRecord *record = m_ui->TreeView->getTopLevelRecord(row);
    if (!record || row >= m_arbeitsKopie.data()->getContainerAnzahl(m_spalte, true, true))
        return;
    const DatenFilter::FilterBedingungContainer *container = m_arbeitsKopie.data()->getContainer(m_spalte, row);
    const int typ = container->getFilterTyp();
    record->setString(0, container->getBeschreibung());
    TzItem *item = record->getItem(0);
    // The placeholder cannot be ticked and is set in bold. Real filters carry their active state
    // in the tick, and inactive ones are greyed as well.
    item->setCheckable(typ != DatenFilter::TypUndefiniert);
    item->setChecked(typ != DatenFilter::TypUndefiniert && container->isAktiv());
    item->setBold(typ == DatenFilter::TypUndefiniert);
    item->setIcon(getFilterIconCode(typ), 16);
    item->setTextColor(container->isAktiv() ? Tz::getFarbeSchwarz() : Tz::getFarbeGrau());
    m_ui->TreeView->refreshRecord(record);
}

// Loads the current container into the controls: conditions first, then the kind, then the page of
// that kind. The slots called on the way also write to the container, so each control has to be
// set before its slot runs.
void DlgFilter::showCurrentContainer()
{
    DatenFilter::FilterBedingungContainer *container = getCurrentContainer();
    if (!container)
        return;
    // The entry for "no kind yet" has to exist before findData below, or a placeholder would find
    // no entry. For a container with a kind, slotFilterTypChanged takes it out again, so the user
    // cannot turn a filter back into a placeholder.
    if (m_ui->Combo_filtertyp->itemData(0).toInt() != DatenFilter::TypUndefiniert)
        m_ui->Combo_filtertyp->insertItem(0, tr("Filter wählen"), int(DatenFilter::TypUndefiniert));

    // Ticked only when there is something to show: with the box ticked and no conditions,
    // slotBedingungen would add an empty condition merely because the row was selected.
    m_ui->Check_bedingungen->setChecked(container->getBedingungenAktiv() && container->getBedingungAnzahl() > 0);
    // Has to come before slotBedingungen, which goes by the number of tabs; until this call the
    // tabs are still those of the filter shown before.
    refreshTeilBedingungen();
    slotBedingungen();

    const int typ = container->getFilterTyp();
    setGruppenTitel();
    m_ui->Combo_filtertyp->setCurrentIndex(m_ui->Combo_filtertyp->findData(typ));
    slotFilterTypChanged();
    loadFilterInhalt();
}

void DlgFilter::setGruppenTitel()
{
    const DatenFilter::FilterBedingungContainer *container = getCurrentContainer();
    if (!container)
        return;
    if (container->getFilterTyp() == DatenFilter::TypUndefiniert)
        m_ui->GroupBox->setTitle(tr("Neuer Filter"));
    else
        m_ui->GroupBox->setTitle(container->isAktiv() ? tr("Filter") : tr("Filter (Inaktiv)"));
}

void DlgFilter::updateButtons()
{
    const DatenFilter::FilterBedingungContainer *container = getCurrentContainer();
    const bool echt = container && container->getFilterTyp() != DatenFilter::TypUndefiniert;
    const int row = getCurrentRow();
    m_ui->But_loeschen->setEnabled(echt);
    m_ui->But_auf->setEnabled(echt && row > 0);
    // The placeholder holds the last row, so the last real filter is at rowCount - 2 and must not
    // move below it. With three filters and the placeholder there are 4 rows: row 2 gives 2 + 2 =
    // 4 and disables the button, row 1 gives 3 and leaves it enabled.
    m_ui->But_ab->setEnabled(echt && m_ui->TreeView->rowCount() != row + 2);
}

void DlgFilter::slotCurrentFilterChanged()
{
    showCurrentContainer();
    updateButtons();
}

// Runs when the user picks a kind and also when a container is shown. It switches the page, stores
// the kind, reloads the page and makes sure that a placeholder follows; only a kind that differs
// from the container's is written back with its settings at the end.
void DlgFilter::slotFilterTypChanged()
{
    const int typ = m_ui->Combo_filtertyp->currentData().isValid() ? m_ui->Combo_filtertyp->currentData().toInt()
                                                                    : int(DatenFilter::TypUndefiniert);
    // The number of the kind is the index into this array, so the pages have to stand in the order
    // of the enum values. A new kind needs its page at the matching place and a higher upper bound
    // in the test below.
    QWidget *seiten[] = {m_ui->page_leer,        m_ui->page_loeschen,         m_ui->page_ignorieren,
                         m_ui->page_einfuegen,   m_ui->page_berechnung,       m_ui->page_ersetzen,
                         m_ui->page_kopieren,    m_ui->page_festerinhalt,     m_ui->page_vorheriger_datensatz,
                         m_ui->page_vergleichsliste, m_ui->page_artikelstammdaten};
    if (typ >= 0 && typ <= DatenFilter::TypArtikelStammDaten)
        m_ui->WidgetStack->setCurrentWidget(seiten[typ]);
    switch (typ) {
    // With a value list the text is picked in a combo box, otherwise typed into a line edit; the
    // focus goes to the one that applies.
    case DatenFilter::TypEinfuegen:
        if (hatWerteListe())
            m_ui->Combo_einfuegen->setFocus();
        else
            m_ui->Lineed_einfuegen->setFocus();
        break;
    case DatenFilter::TypBerechnen:
        m_ui->widformellineedit->setFocus();
        break;
    case DatenFilter::TypErsetzen:
        m_ui->Lineed_ersetzen_suchmuster->setFocus();
        break;
    case DatenFilter::TypFesterInhalt:
        if (hatWerteListe())
            m_ui->Combo_festerinhalt->setFocus();
        else
            m_ui->Lineed_festerinhalt->setFocus();
        break;
    default:
        break;
    }
    if (typ != DatenFilter::TypUndefiniert) {
        // Once a kind is set, the entry "Filter wählen" is no longer a valid choice. Removing it
        // keeps the selected entry and only shifts its index.
        const int leer = m_ui->Combo_filtertyp->findData(int(DatenFilter::TypUndefiniert));
        if (leer >= 0)
            m_ui->Combo_filtertyp->removeItem(leer);
    }

    // Only a newly chosen kind is written back from its page: showing a
    // stored filter again (when the dialog opens or the user clicks it in the
    // list) must leave it as it was, also where the page cannot show a value
    // exactly (an empty value of a value list).
    DatenFilter::FilterBedingungContainer *container = getCurrentContainer();
    // Compared before setFilterTyp, after which both kinds would always be equal.
    const bool neuerTyp = container && container->getFilterTyp() != typ;
    if (container) {
        container->setFilterTyp(typ);
        // The flag holds just for the load that follows and marks a page opened for a freshly
        // chosen kind, as opposed to a stored filter being shown again.
        m_neuerTypWirdGezeigt = neuerTyp;
        loadFilterInhalt();
        m_neuerTypWirdGezeigt = false;
        // A new filter is no longer the placeholder.
        setGruppenTitel();
    }
    const int row = getCurrentRow();
    // If the placeholder has just become a filter, the chain needs a new one. With two filters and
    // the placeholder in row 2, choosing a kind there makes it the third filter, and a new
    // placeholder appears in row 3 while row 2 stays current.
    m_arbeitsKopie.data()->ensureNeuerFilter(m_spalte);
    refreshFilterListe();
    // A new list row must not take the current row away.
    if (getCurrentRow() != row && row >= 0) {
        // Without the block the tree would report the change of row, and slotCurrentFilterChanged
        // would come back into this method through showCurrentContainer.
        const QSignalBlocker sperre(m_ui->TreeView);
        setCurrentRow(row);
    }
    updateButtons();
    // Stores the settings the page starts with, so that a new filter is complete even if the user
    // touches no control.
    if (neuerTyp)
        slotFilterInhaltChanged();
}

void DlgFilter::slotFilterInhaltChanged()
{
    DatenFilter::FilterBedingungContainer *container = getCurrentContainer();
    if (!container)
        return;
    // sender() is the control that was changed. When slotFilterTypChanged calls this method
    // directly, it is whatever set off that slot, or null if no signal did.
    saveFilterInhalt(sender());
    const int row = getCurrentRow();
    // The description in the tree is made from the settings, so the row is rewritten after each
    // change.
    refreshFilterZeile(row);
    m_ui->TreeView->refreshRecord(m_ui->TreeView->getCurrentRecord());
}

void DlgFilter::slotAufAb()
{
    // The sender gives the direction: 1 for down, -1 for up. Any other caller gets 0, which only
    // refreshes the list.
    const int richtung = sender() == m_ui->But_ab ? 1 : (sender() == m_ui->But_auf ? -1 : 0);
    const int row = getCurrentRow();
    const int anzahl = m_arbeitsKopie.data()->getContainerAnzahl(m_spalte, true, true);
    const int ziel = row + richtung;
    if (richtung != 0 && row >= 0 && ziel >= 0 && ziel < anzahl) {
        m_arbeitsKopie.data()->swapContainer(m_spalte, row, ziel);
        refreshFilterListe();
        // The selection moves along with the filter. Moving row 2 up swaps containers 2 and 1 and
        // makes row 1 current, so a further click moves the same filter on.
        setCurrentRow(ziel);
    } else {
        refreshFilterListe();
    }
    updateButtons();
}

void DlgFilter::slotLoeschen()
{
    const DatenFilter::FilterBedingungContainer *container = getCurrentContainer();
    // The placeholder is left alone; only a container with a kind is removed.
    if (container && container->getFilterTyp() != DatenFilter::TypUndefiniert)
        m_arbeitsKopie.data()->removeContainer(m_spalte, getCurrentRow());
    refreshFilterListe();
    if (!m_ui->TreeView->getCurrentRecord())
        setCurrentRow(qMax(0, m_ui->TreeView->rowCount() - 1));
    // Needed even if the current row number has not changed: after row 1 of four is deleted, row 1
    // holds the former row 2, while the controls still show the deleted filter.
    showCurrentContainer();
    updateButtons();
}

void DlgFilter::slotTreeViewChecked(const QModelIndex &index)
{
    const TzTreeRecord *record = m_ui->TreeView->getRecord(index);
    if (!record)
        return;
    const int row = record->getRow();
    if (row < 0 || row >= m_arbeitsKopie.data()->getContainerAnzahl(m_spalte, true, true))
        return;
    const TzItem *item = record->getItem(0);
    // The ticked row need not be the current one, so the container is fetched by the row of the
    // index. The current filter is shown again below because its group title tells whether it is
    // active.
    m_arbeitsKopie.data()->getContainer(m_spalte, row)->setAktiv(item && item->isChecked());
    refreshFilterZeile(row);
    m_ui->TreeView->refreshRecord(m_ui->TreeView->getCurrentRecord());
    showCurrentContainer();
}

void DlgFilter::slotTreeViewContextMenu(const QModelIndex &index)
{
    Q_UNUSED(index)
    QMenu menu(this);
    const DatenFilter::FilterBedingungContainer *container = getCurrentContainer();
    QAction *kopieren = menu.addAction(Tz::getIcon(Tz::IconKopieren), tr("Filter &kopieren"));
    kopieren->setEnabled(container && container->getFilterTyp() != DatenFilter::TypUndefiniert);
    QAction *einfuegen = menu.addAction(tr("Filter &einfügen"));
    // Pasting depends on the page's filter and not on this dialog, so a filter copied in the
    // dialog of another column can be inserted here.
    einfuegen->setEnabled(m_filter.data()->getKopierterContainer() != nullptr);
    const QAction *gewaehlt = menu.exec(m_ui->TreeView->getContextMenuPosition());
    if (gewaehlt == kopieren && container) {
        // Kept in the page's filter too: it outlives a cancel and serves the
        // dialogs of the other columns.
        m_filter.data()->setKopierterContainer(container);
        // The working copy gets it as well, because accept assigns that copy over the page's
        // filter.
        m_arbeitsKopie.data()->setKopierterContainer(container);
    } else if (gewaehlt == einfuegen && m_filter.data()->getKopierterContainer()) {
        // Inserts a clone made for the working copy, so the copied filter itself stays unchanged
        // and can be pasted again.
        DatenFilter::FilterBedingungContainer *kopie =
            m_filter.data()->getKopierterContainer()->clone(m_arbeitsKopie.data());
        const int row = m_arbeitsKopie.data()->insertContainer(m_spalte, kopie);
        refreshFilterListe();
        setCurrentRow(row);
        showCurrentContainer();
        updateButtons();
    }
}

// Runs the checks one after the other; each one that fails returns with the dialog open and the
// page's filter untouched. Discarded conditions, however, are gone from the working copy even if a
// later check then stops the user.
void DlgFilter::accept()
{
    DatenFilter *arbeit = m_arbeitsKopie.data();
    if (arbeit->hatRueckbezuege()) {
        InfoBox::showWarnung(tr("Bei der aktuellen Filterkonfiguration entstehen nicht auflösbare Rückbezüglichkeiten."),
                             QString(), QString(), QString(), 0, -1);
        return;
    }
    if (arbeit->hatBedingungOhneFilter()) {
        // Conditions without a filter sit on the placeholder, so its row is selected to show the
        // user what the question is about.
        setCurrentRow(m_ui->TreeView->rowCount() - 1);
        const int antwort = InfoBox::showWarnung(tr("Es wurde eine Bedingung festgelegt, der noch kein Filter "
                                                    "zugeordnet wurde. Soll diese Bedingung verworfen werden?"),
                                                 tr("Ja, &verwerfen"), tr("&Abbrechen"), QString(), 1, 1);
        // Only 0, the first button, discards the conditions; any other answer goes back to
        // editing.
        if (antwort != 0)
            return;
        // The test above takes no column, so the placeholders of all attributes are searched, not
        // just the one of m_spalte.
        for (const ImportAttribut &attribut : arbeit->getAttribute()) {
            for (int i = 0; i < arbeit->getContainerAnzahl(attribut.id, true, true); ++i) {
                DatenFilter::FilterBedingungContainer *container = arbeit->getContainer(attribut.id, i);
                if (container->getFilterTyp() != DatenFilter::TypUndefiniert || !container->getBedingungenAktiv())
                    continue;
                // Removes the first condition until none is left, which avoids an index that
                // shifts with each removal.
                while (container->getBedingungAnzahl() > 0)
                    container->removeBedingung(0);
            }
        }
        // The tabs still refer to the conditions just removed, so they have to be rebuilt from the
        // container.
        showCurrentContainer();
    }
    // The engine lets an Ignorieren filter without any condition pass, as it
    // then drops every record; here that is taken for a slip.
    const int anzahl = arbeit->getContainerAnzahl(m_spalte, true, true);
    for (int i = 0; i < anzahl; ++i) {
        const DatenFilter::FilterBedingungContainer *container = arbeit->getContainer(m_spalte, i);
        if (container->getFilterTyp() == DatenFilter::TypIgnorieren
            && (!container->getBedingungenAktiv() || container->getBedingungAnzahl() == 0)) {
            InfoBox::showWarnung(tr("Für die sinnvolle Nutzung des Ignorieren-Filters muss mindestens eine Bedingung "
                                    "definiert werden."),
                                 QString(), QString(), QString(), 0, -1);
            return;
        }
    }
    QString meldung;
    if (!arbeit->check(m_spalte, meldung)) {
        InfoBox::showWarnung(meldung, QString(), QString(), QString(), 0, -1);
        return;
    }

    // The new-filter element the dialog added for its own use is no part of
    // the chain.
    const int letzte = arbeit->getContainerAnzahl(m_spalte, true, true) - 1;
    // Opened with two filters, the chain has three elements through the added placeholder; the one
    // at index 2 goes and two are left. A placeholder that was there before the dialog opened
    // stays, and so does one that still has conditions.
    if (!m_hatteNeuenFilter && letzte >= 0) {
        const DatenFilter::FilterBedingungContainer *container = arbeit->getContainer(m_spalte, letzte);
        if (container->getFilterTyp() == DatenFilter::TypUndefiniert && container->getBedingungAnzahl() == 0)
            arbeit->removeContainer(m_spalte, letzte);
    }
    *m_filter.data() = *arbeit;
    // The result was assigned into the existing object instead of replacing the pointer, so
    // everyone who shares this filter sees the new chain. Closing comes last, when the page can
    // already read it.
    QDialog::accept();
}

// Conditions.

void DlgFilter::slotBedingungen()
{
    DatenFilter::FilterBedingungContainer *container = getCurrentContainer();
    if (!container)
        return;
    const bool an = m_ui->Check_bedingungen->isChecked();
    // Unticking only switches the conditions off: they stay in the container and return when the
    // box is ticked again.
    container->setBedingungenAktiv(an);
    m_ui->TabWid_bedingungen->setVisible(an);
    // Ticking the box on a filter without conditions starts a first one, so there is a tab to fill
    // in.
    if (an && m_ui->TabWid_bedingungen->count() == 0) {
        container->addBedingung();
        refreshTeilBedingungen();
    }
    // Called last because the text depends on the number of tabs, which may just have gone from
    // none to one.
    setFiltertypText();
}

void DlgFilter::setFiltertypText()
{
    if (!m_ui->Check_bedingungen->isChecked())
        m_ui->Lblf_filtertyp->setText(tr("Führe folgende Änderung durch:"));
    else if (m_ui->TabWid_bedingungen->count() < 2)
        m_ui->Lblf_filtertyp->setText(tr("Wenn die Bedingung erfüllt ist, führe folgende Änderung durch:"));
    else
        m_ui->Lblf_filtertyp->setText(tr("Wenn alle Bedingungen erfüllt sind, führe folgende Änderung durch:"));
}

// Matches the tabs to the current container and reuses those present. Changing from a filter with
// three conditions to one with a single condition removes two tabs and points the remaining one at
// the new condition.
void DlgFilter::refreshTeilBedingungen()
{
    DatenFilter::FilterBedingungContainer *container = getCurrentContainer();
    if (!container)
        return;
    QTabWidget *tabs = m_ui->TabWid_bedingungen;
    const int anzahl = container->getBedingungAnzahl();
    while (tabs->count() < anzahl) {
        // The number of tabs so far is the index of the next condition without a tab: with one tab
        // and three conditions, tabs for conditions 1 and 2 are added.
        auto *wid = new WidFilterTeilBedingung(container->getBedingung(tabs->count()), tabs);
        connect(wid, &WidFilterTeilBedingung::changed, this, &DlgFilter::slotBeschrifteTabs);
        tabs->addTab(wid, QString());
    }
    while (tabs->count() > anzahl)
        Tz::removeTab(tabs, tabs->count() - 1);
    // Reused tabs still belong to the filter shown before, so each one is bound to its condition
    // again; otherwise input would go to the wrong filter.
    for (int i = 0; i < anzahl; ++i)
        static_cast<WidFilterTeilBedingung *>(tabs->widget(i))->setBedingung(container->getBedingung(i));
    slotBeschrifteTabs();
}

void DlgFilter::slotBeschrifteTabs()
{
    QTabWidget *tabs = m_ui->TabWid_bedingungen;
    for (int i = 0; i < tabs->count(); ++i) {
        auto *wid = static_cast<WidFilterTeilBedingung *>(tabs->widget(i));
        QString text = wid->getBeschreibung();
        // A single & in a tab caption marks a shortcut key and is not displayed; doubled, "A & B"
        // appears as typed.
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        tabs->setTabText(i, text);
    }
    // The only remaining condition cannot be closed; the check box is the way to do without
    // conditions.
    tabs->setTabsClosable(tabs->count() > 1);
}

void DlgFilter::slotTeilBedingungNeu()
{
    DatenFilter::FilterBedingungContainer *container = getCurrentContainer();
    if (!container)
        return;
    container->addBedingung();
    refreshTeilBedingungen();
    m_ui->TabWid_bedingungen->setCurrentIndex(m_ui->TabWid_bedingungen->count() - 1);
    setFiltertypText();
}

void DlgFilter::slotTabClose(int index)
{
    const int antwort = InfoBox::showWarnung(tr("Soll diese Teilbedingung gelöscht werden?"), tr("&Ja, löschen"),
                                             tr("&Abbrechen"), QString(), 1, 1);
    if (antwort != 0)
        return;
    DatenFilter::FilterBedingungContainer *container = getCurrentContainer();
    if (!container || index < 0 || index >= container->getBedingungAnzahl())
        return;
    // Condition and tab are removed at the same index, so the tabs after it move up together with
    // their conditions and need no new binding.
    container->removeBedingung(index);
    Tz::removeTab(m_ui->TabWid_bedingungen, index);
    slotBeschrifteTabs();
    setFiltertypText();
}
