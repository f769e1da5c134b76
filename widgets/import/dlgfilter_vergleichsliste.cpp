// The comparison-list page of the filter dialog: the table of search
// patterns and target values with its input row, its checks, the choice of
// target values, sorting, the context menu and loading the distinct values
// of the source column from the file or pairs from a CSV file.

#include "widgets/import/dlgfilter.h"
#include "ui_dlgfilter.h"

#include "utils/import/dateicsv.h"
#include "utils/import/filterbedingungcontainer.h"
#include "utils/import/filtervergleichsliste.h"
#include "utils/tzfarben.h"
#include "utils/tzicons.h"
#include "utils/tztexts.h"
#include "widgets/import/dlgcsvimport.h"
#include "widgets/import/dlgnummernamenauswahl.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"
#include "widgets/tzinputdialog.h"
#include "widgets/tzprogressdialog.h"
#include "widgets/views/tztablemodel.h"

#include <QCoreApplication>
#include <QHash>
#include <QMenu>
#include <QSet>

namespace {

// The first two columns hold what the filter stores. The warning column is derived:
// checkVergleichsListe() rewrites it on each run, and its text never reaches the filter.
enum VergleichsSpalte { SpalteSuchmuster = 0, SpalteZielwert = 1, SpalteWarnung = 2 };

} // namespace

// Fills the three choice boxes and prepares an empty table. Each entry carries its numeric code as
// item data, so loading and saving work with the code and not with the translated text or the
// position in the box.
void DlgFilter::setupVergleichsListe()
{
    for (int code = 0; code <= 4; ++code)
        m_ui->Combo_vergleichsliste_suchart->addItem(DatenFilter::getVergleichsListeSuchTypText(code), code);
    for (int code = 0; code <= 1; ++code)
        m_ui->Combo_vergleichsliste_treffer->addItem(DatenFilter::getVergleichsListeTrefferText(code), code);
    for (int code = 0; code <= 4; ++code)
        m_ui->Combo_vergleichsliste_aktion->addItem(DatenFilter::getVergleichsListeAktionText(code), code);

    TzTable *tabelle = m_ui->Tab_vergleichsliste;
    tabelle->setColumnCount(3);
    // The target value column gets no name here, because its title contains the name of the
    // current column and is set in loadVergleichsListe().
    for (int spalte = 0; spalte < 3; ++spalte)
        tabelle->setColumnType(spalte, 0);
    tabelle->setColumnName(SpalteSuchmuster, tr("Suchmuster"));
    tabelle->setColumnName(SpalteWarnung, tr("Warnungen"));
    tabelle->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabelle->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tabelle->setSortingEnabled(false);
    // Warnings stay out of sight until checkVergleichsListe() finds one.
    tabelle->setColumnHidden(SpalteWarnung, true);
    ensureLeerzeile();

    m_ui->But_vergleichsliste_csvimport->setIcon(Tz::getIcon(Tz::IconImport));
    // Loading the distinct values reads from m_datei, so without a file the button has no purpose
    // and is hidden.
    m_ui->But_vergleichsliste_streuung->setVisible(m_datei != nullptr);
}

// Copies the settings of the current filter into the page. The static_cast relies on the current
// container holding a comparison-list filter, so this may only run while such a filter is
// selected.
void DlgFilter::loadVergleichsListe()
{
    const auto *f = static_cast<const DatenFilter::FilterVergleichsListe *>(getCurrentContainer()->getFilter());
    {
        // Setting the source column from code must not look like a choice made by the user, so its
        // signal is held back.
        const QSignalBlocker sperre(m_ui->Combo_vergleichsliste_quellspalte);
        m_ui->Combo_vergleichsliste_quellspalte->setCurrentItemEnum(f->getQuellSpalte());
    }
    setzeDaten(m_ui->Combo_vergleichsliste_aktion, f->getAktion());
    setzeDaten(m_ui->Combo_vergleichsliste_suchart, f->getSuchTyp());
    setzeDaten(m_ui->Combo_vergleichsliste_treffer, f->getTreffer());
    m_ui->Check_vergleichsliste_filtern->setChecked(f->isFilterAbarbeiten());
    m_ui->Check_vergleichsliste_grossklein->setChecked(f->isGrossKleinIgnorieren());
    m_ui->Check_vergleichsliste_default_zielwert->setChecked(f->isDefaultZielwert());
    m_ui->Lineed_vergleichsliste_default_zielwert->setText(f->getDefaultZielwert());

    TzTable *tabelle = m_ui->Tab_vergleichsliste;
    tabelle->setColumnName(SpalteZielwert,
                           tr("Zielwert für") + QLatin1Char(' ') + m_arbeitsKopie.data()->getAttributName(m_spalte));
    const DatenFilter::FilterVergleichsListe::Liste liste = f->getListe();
    {
        // Filling the cells would otherwise report each one as an edit. The row count drops to 0
        // first so that rows of the previously shown filter are not carried over.
        const QSignalBlocker sperre(tabelle);
        tabelle->setRowCount(0);
        tabelle->setRowCount(liste.size());
        for (int row = 0; row < liste.size(); ++row) {
            tabelle->setString(row, SpalteSuchmuster, liste.at(row).first);
            tabelle->setString(row, SpalteZielwert, liste.at(row).second);
            tabelle->setEditable(row, SpalteSuchmuster, true, true);
            tabelle->setEditable(row, SpalteZielwert, true, true);
        }
    }
    // The stored list has no input row, so one is added after the last pair. The check and the
    // buttons follow because both treat the last row as that input row.
    ensureLeerzeile();
    checkVergleichsListe();
    setWerteButtons();
    setAbarbeitenText(m_ui->Check_vergleichsliste_filtern, f->getQuellSpalte());
    // Entries whose action is to ignore have no use for a target value, so that column is hidden.
    const bool ignorieren = f->getAktion() == DatenFilter::FilterVergleichsListe::AktionIgnorieren;
    tabelle->setColumnHidden(SpalteZielwert, ignorieren);
}

// Writes the page back into the current filter, with the same precondition on the filter type as
// loadVergleichsListe(), then adapts the visible columns to the action just stored.
void DlgFilter::saveVergleichsListe()
{
    auto *f = static_cast<DatenFilter::FilterVergleichsListe *>(getCurrentContainer()->getFilter());
    f->setQuellSpalte(m_ui->Combo_vergleichsliste_quellspalte->currentItemEnum(-1));
    f->setAktion(leseDaten(m_ui->Combo_vergleichsliste_aktion, f->getAktion()));
    f->setSuchTyp(leseDaten(m_ui->Combo_vergleichsliste_suchart, f->getSuchTyp()));
    f->setFilterAbarbeiten(m_ui->Check_vergleichsliste_filtern->isChecked());
    f->setGrossKleinIgnorieren(m_ui->Check_vergleichsliste_grossklein->isChecked());
    f->setTreffer(leseDaten(m_ui->Combo_vergleichsliste_treffer, f->getTreffer()));
    f->setDefaultZielwert(m_ui->Check_vergleichsliste_default_zielwert->isChecked(),
                          m_ui->Lineed_vergleichsliste_default_zielwert->text());

    // The ignore-case switch changes which patterns repeat each other.
    checkVergleichsListe();
    const TzTable *tabelle = m_ui->Tab_vergleichsliste;
    DatenFilter::FilterVergleichsListe::Liste liste;
    // The last row is the blank input row, which the check above guarantees, and is left out. With
    // three pairs the table has 4 rows, and rows 0 to 2 are stored.
    for (int row = 0; row < tabelle->rowCount() - 1; ++row)
        liste.append(qMakePair(tabelle->getString(row, SpalteSuchmuster), tabelle->getString(row, SpalteZielwert)));
    f->setListe(liste);

    // The filter already holds the new action at this point, so a change between ignoring and
    // another action shows or hides the target column at once.
    if (f->getAktion() == DatenFilter::FilterVergleichsListe::AktionIgnorieren) {
        m_ui->Tab_vergleichsliste->setColumnHidden(SpalteZielwert, true);
        m_ui->Tab_vergleichsliste->setColumnHidden(SpalteWarnung, true);
    } else {
        m_ui->Tab_vergleichsliste->setColumnHidden(SpalteZielwert, false);
        for (int spalte = 0; spalte < 3; ++spalte)
            m_ui->Tab_vergleichsliste->adjustColumn(spalte, 0);
    }
    setAbarbeitenText(m_ui->Check_vergleichsliste_filtern, f->getQuellSpalte());
}

// Keeps the rule the rest of the page builds on: the last row is blank and takes new input. An
// empty table gets one row, a table whose last row has a pattern or a target value gets one more,
// and otherwise the count stays, so repeated calls add nothing. With 3 rows and text in row 2, the
// table grows to 4 rows and the new one is headed "4".
void DlgFilter::ensureLeerzeile()
{
    TzTable *tabelle = m_ui->Tab_vergleichsliste;
    // Callers often hold a blocker of their own. QSignalBlocker restores the previous state when
    // it ends, so signals stay blocked for them after this returns.
    const QSignalBlocker sperre(tabelle);
    const int anzahl = tabelle->rowCount();
    if (anzahl == 0)
        tabelle->setRowCount(1);
    else if (!tabelle->getString(anzahl - 1, SpalteSuchmuster).isEmpty()
             || !tabelle->getString(anzahl - 1, SpalteZielwert).isEmpty())
        tabelle->setRowCount(anzahl + 1);
    const int letzte = tabelle->rowCount() - 1;
    tabelle->setRowHeaderText(letzte, QString::number(tabelle->rowCount()));
    tabelle->setEditable(letzte, SpalteSuchmuster, true, true);
    tabelle->setEditable(letzte, SpalteZielwert, true, true);
}

// Rebuilds row numbers, warning texts and colours for the whole table from scratch. It changes
// neither patterns nor target values, so it can run after any edit, and it must run after rows
// were moved or removed because the warnings quote row numbers.
void DlgFilter::checkVergleichsListe()
{
    ensureLeerzeile();
    TzTable *tabelle = m_ui->Tab_vergleichsliste;
    const QSignalBlocker sperre(tabelle);
    // Target values are only tested when the column is limited to its list and such a list exists.
    const bool eingeschraenkt = m_nurWerteAusListe && hatWerteListe();
    QSet<QString> erlaubt;
    if (eingeschraenkt) {
        // Spacing and case do not count in this comparison: with "Rot Wein" in the list, " rot
        // wein" is accepted as well.
        for (const QString &wert : qAsConst(m_werteListe))
            erlaubt.insert(wert.simplified().toLower());
    }
    const bool grossKlein = m_ui->Check_vergleichsliste_grossklein->isChecked();
    const QString spaltenName = m_arbeitsKopie.data()->getAttributName(m_spalte);
    // Maps each pattern to the row number the user sees, counted from 1, so that a repeat can name
    // the row it matches.
    QHash<QString, int> gesehen;
    bool warnungen = false;
    // The blank input row at the end is not checked.
    for (int row = 0; row < tabelle->rowCount() - 1; ++row) {
        tabelle->setRowHeaderText(row, QString::number(row + 1));
        QString warnung;
        int markiert = -1;
        if (eingeschraenkt && !erlaubt.contains(tabelle->getString(row, SpalteZielwert).simplified().toLower())) {
            warnung = tr("Dies ist kein gültiger Wert für die Spalte %1").arg(spaltenName);
            markiert = SpalteZielwert;
        }
        // With ignore-case on, patterns are compared in upper case: "abc" in row 1 and "ABC" in
        // row 3 give row 3 the warning that names row 1. The cell keeps its own spelling.
        QString muster = tabelle->getString(row, SpalteSuchmuster);
        if (grossKlein)
            muster = muster.toUpper();
        // A row shows one warning at most, and an invalid target value takes precedence over a
        // repeated pattern.
        if (warnung.isEmpty() && gesehen.contains(muster)) {
            warnung = tr("In Zeile %1 existiert das gleiche Suchmuster").arg(gesehen.value(muster));
            markiert = SpalteSuchmuster;
        } else {
            gesehen.insert(muster, row + 1);
        }
        tabelle->setString(row, SpalteWarnung, warnung);
        // Clears the yellow of an earlier run, which would otherwise remain after the user has
        // corrected the row.
        for (int spalte = 0; spalte < 3; ++spalte)
            tabelle->resetColors(row, spalte);
        if (!warnung.isEmpty()) {
            warnungen = true;
            tabelle->setBackgroundColors(row, SpalteWarnung, Tz::getFarbeGelb());
            // markiert is a real column here, since both places that set a warning also set it.
            tabelle->setBackgroundColors(row, markiert, Tz::getFarbeGelb());
        }
    }
    const bool ignorieren =
        leseDaten(m_ui->Combo_vergleichsliste_aktion, -1) == DatenFilter::FilterVergleichsListe::AktionIgnorieren;
    // The column takes up space only when there is something to read, and not at all for the
    // ignore action.
    tabelle->setColumnHidden(SpalteWarnung, !warnungen || ignorieren);
    if (warnungen)
        tabelle->adjustColumn(SpalteWarnung, 0);
}

// Gives each filled row a button for picking the target value. It has to run after
// ensureLeerzeile(), because a row that was the input row a moment ago now needs its button and
// the new last row must have none.
void DlgFilter::setWerteButtons()
{
    if (!hatWerteListe())
        return;
    TzTable *tabelle = m_ui->Tab_vergleichsliste;
    const QSignalBlocker sperre(tabelle);
    for (int row = 0; row < tabelle->rowCount(); ++row)
        tabelle->setButton(row, SpalteZielwert, true, Tz::IconBearbeiten, 11);
    tabelle->removeButton(tabelle->rowCount() - 1, SpalteZielwert, true);
}

// Lets the user pick a target value for the row from the list, with text as the initial search.
// Returns true only if a choice was confirmed and written; without a list, or after cancelling,
// the row is untouched and the result is false, which the caller uses to place the cursor.
bool DlgFilter::chooseZielwert(int row, const QString &text)
{
    if (!hatWerteListe())
        return false;
    QList<QPair<int, QStringList>> zeilen;
    // The position in m_werteListe serves as the number, so the number returned by the dialog
    // leads straight back to the value.
    for (int i = 0; i < m_werteListe.size(); ++i)
        zeilen.append(qMakePair(i, QStringList{m_werteListe.at(i)}));
    DlgNummerNamenAuswahl dialog(tr("Zur Verfügung stehende Werte"),
                                 {tr("Nummer"), m_arbeitsKopie.data()->getAttributName(m_spalte)}, zeilen, this);
    // The number is just a list position and means nothing to the user.
    dialog.setNummerAusblenden(true);
    dialog.setSuchText(text);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const int nummer = dialog.getNummer(-1);
    {
        const QSignalBlocker sperre(m_ui->Tab_vergleichsliste);
        // value() returns an empty string for a position outside the list, so the fallback -1
        // clears the cell instead of reading out of range.
        m_ui->Tab_vergleichsliste->setString(row, SpalteZielwert, m_werteListe.value(nummer));
    }
    // The write was done with signals blocked, so the check and the change notice have to be
    // triggered by hand.
    checkVergleichsListe();
    slotFilterInhaltChanged();
    return true;
}

void DlgFilter::slotVergleichsListeButtonClicked(int row, int col)
{
    Q_UNUSED(col)
    const TzTable *tabelle = m_ui->Tab_vergleichsliste;
    const QString ziel = tabelle->getString(row, SpalteZielwert);
    // The search starts from the current target value. If there is none, the pattern is used, as
    // the wanted value may resemble it.
    chooseZielwert(row, ziel.isEmpty() ? tabelle->getString(row, SpalteSuchmuster) : ziel);
}

// Handles an edit in the table: refuses a target value that lacks its pattern, chooses the cell to
// go to next, then checks the table and reports the change.
void DlgFilter::slotVergleichsListeValueChanged(int row, int col, const QVariant &variant)
{
    TzTable *tabelle = m_ui->Tab_vergleichsliste;
    const int suchTyp = leseDaten(m_ui->Combo_vergleichsliste_suchart, -1);
    // An empty pattern is accepted only with the exact search type. Emptying a target cell passes
    // as well, since the new text is empty.
    if (col == SpalteZielwert && tabelle->getString(row, SpalteSuchmuster).isEmpty()
        && suchTyp != DatenFilter::SuchExakt && !variant.toString().isEmpty()) {
        {
            // Clearing the cell must not count as another edit. The method then returns early,
            // because the row is left with no target value and the cursor goes back to the
            // pattern.
            const QSignalBlocker sperre(tabelle);
            tabelle->setString(row, SpalteZielwert, QString());
        }
        InfoBox::showHinweis(tr("Es muss zuerst ein Suchmuster eingegeben werden."), QString(), QString(), QString(),
                             0, -1);
        tabelle->setCurrentCell(row, SpalteSuchmuster);
        tabelle->setFocus();
        return;
    }
    const int letzte = tabelle->rowCount() - 1;
    // After a pattern, ignoring needs no target and moves on to the next row. An empty target
    // opens the value list first, and only a confirmed choice moves on; otherwise the cursor goes
    // to the target cell for typing.
    if (col == SpalteSuchmuster) {
        if (leseDaten(m_ui->Combo_vergleichsliste_aktion, -1) == DatenFilter::FilterVergleichsListe::AktionIgnorieren) {
            tabelle->setTargetCell(row + 1, SpalteSuchmuster);
        } else if (tabelle->getString(row, SpalteZielwert).trimmed().isEmpty()) {
            if (chooseZielwert(row, variant.toString()))
                tabelle->setTargetCell(row + 1, SpalteSuchmuster);
            else
                tabelle->setTargetCell(row, SpalteZielwert);
        } else {
            tabelle->setTargetCell(row, SpalteZielwert);
        }
    } else if (col == SpalteZielwert && row < letzte) {
        // After a target value the cursor moves down one row. If that row already has a pattern,
        // its target cell is next, so a prepared list can be filled downwards; otherwise its
        // pattern cell is.
        const bool hatMuster = !tabelle->getString(row + 1, SpalteSuchmuster).isEmpty();
        tabelle->setTargetCell(row + 1, hatMuster ? SpalteZielwert : SpalteSuchmuster);
    }
    checkVergleichsListe();
    setWerteButtons();
    slotFilterInhaltChanged();
}

// Sorts the filled rows by the given column and reverses the direction of the table's first sort
// key. With no key the previous order counts as ascending, so the sort runs descending.
void DlgFilter::slotVergleichsListeSort(int col)
{
    TzTable *tabelle = m_ui->Tab_vergleichsliste;
    // Fewer than 3 rows means at most one filled row besides the input row, so there is nothing to
    // sort.
    if (tabelle->rowCount() < 3)
        return;
    const TzTableModel::SortKeys schluessel = tabelle->getModel()->sortKeys();
    const Qt::SortOrder bisher = schluessel.isEmpty() ? Qt::AscendingOrder : schluessel.first().second;
    const Qt::SortOrder neu = bisher == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    {
        const QSignalBlocker sperre(tabelle);
        // The range ends before the input row, which must stay last. With 5 rows, rows 0 to 3 are
        // sorted.
        tabelle->sortRows(0, tabelle->rowCount() - 2, col, neu);
    }
    // Row headers and the row numbers quoted in warnings belong to the old order and are rebuilt.
    checkVergleichsListe();
    setWerteButtons();
    slotFilterInhaltChanged();
}

// Offers deleting, copying the pattern to the target value and setting one fixed target value,
// each for all selected rows. The menu texts differ for one row and for several.
void DlgFilter::slotVergleichsListeContextMenu()
{
    TzTable *tabelle = m_ui->Tab_vergleichsliste;
    const QList<int> zeilen = tabelle->getSelectedRows();
    if (zeilen.isEmpty())
        return;
    const bool eine = zeilen.size() == 1;
    QMenu menu(this);
    QAction *loeschen = menu.addAction(Tz::getIcon(Tz::IconLoeschen), eine ? tr("&Markiertes Suchmuster löschen")
                                                                          : tr("&Alle markierten Suchmuster löschen"));
    QAction *kopieren = menu.addAction(Tz::getIcon(Tz::IconKopieren),
                                       eine ? tr("&Suchmuster in die Spalte Zielwert kopieren")
                                            : tr("All&e markierten Suchmuster in die Spalte Zielwert kopieren"));
    QAction *fest = menu.addAction(
        Tz::getIcon(Tz::IconFilterFesterInhalt),
        eine ? tr("&Festen Inhalt beim Zielwert setzen")
             : Tz::appendEllipsis(tr("Bei allen markierten Zeilen einen &festen Inhalt in der Spalte Zielwert setzen")));
    const QAction *gewaehlt = menu.exec(tabelle->getContextMenuPosition());
    // exec() returns null when the menu is closed without a choice.
    if (!gewaehlt)
        return;
    {
        // Signals stay blocked for the whole change, so many rows lead to a single check and a
        // single change notice at the end.
        const QSignalBlocker sperre(tabelle);
        if (gewaehlt == loeschen) {
            // The selection may include the input row; the check below adds a new one if it is
            // gone.
            tabelle->removeRows(zeilen);
        } else if (gewaehlt == kopieren) {
            for (const int row : zeilen)
                tabelle->setString(row, SpalteZielwert, tabelle->getString(row, SpalteSuchmuster));
        } else if (gewaehlt == fest) {
            bool ok = false;
            const QString text = TzInputDialog::getText(this, tr("Festen Inhalt vorgeben"), tr("Fester Inhalt"),
                                                        QString(), &ok, true, false, 0, QSize());
            // Cancelling leaves the table as it was and skips the notice. An empty text that was
            // confirmed is applied and clears the cells.
            if (!ok)
                return;
            for (const int row : zeilen)
                tabelle->setString(row, SpalteZielwert, text);
        }
    }
    checkVergleichsListe();
    setWerteButtons();
    slotFilterInhaltChanged();
}

// Reads the source column through the whole file and adds each distinct value not yet in the table
// as a new pattern with an empty target value.
void DlgFilter::slotVergleichsListeStreuungLaden()
{
    if (!m_datei)
        return;
    const int quelle = m_ui->Combo_vergleichsliste_quellspalte->currentItemEnum(-1);
    const QString name = m_arbeitsKopie.data()->getAttributName(quelle);
    // A negative position means the attribute has no column in the file, so there would be nothing
    // to read.
    if (m_datei->getSpalte(quelle) < 0) {
        InfoBox::showWarnung(tr("Die Spalte %1 ist keiner Spalte in der Datei zugewiesen.").arg(name), QString(),
                             QString(), QString(), 0, -1);
        return;
    }
    const int antwort = InfoBox::showInformation(
        tr("Es werden nun alle verschiedenen Werte, die in der Spalte %1 vorkommen, in die Tabelle geladen. Je nach "
           "Größe der Datei kann das bis zu mehreren Minuten dauern.")
            .arg(name),
        tr("&OK"), tr("&Abbrechen"), QString(), 1, 1);
    // Any answer other than 0, the first button, ends here, before the file is opened.
    if (antwort != 0)
        return;
    Tz::setBusyStatus(true, tr("Daten werden geladen"));
    // The list keeps the order of first appearance, and the set makes the repeat test fast: A, B,
    // A gives A, B.
    QStringList werte;
    QSet<QString> bekannt;
    m_datei->open(true);
    // Reading follows the filter checkbox as it stands on the page, even if it has not been saved
    // yet.
    const bool filtern = m_ui->Check_vergleichsliste_filtern->isChecked();
    while (m_datei->readNextRecord(filtern) == 0) {
        const QString wert = m_datei->getAttributWert(quelle);
        if (!bekannt.contains(wert)) {
            bekannt.insert(wert);
            werte.append(wert);
        }
    }
    TzTable *tabelle = m_ui->Tab_vergleichsliste;
    // The distinct values were collected with case respected, so "Rot" and "ROT" may both be
    // there. With ignore-case on, the second finds the first already in the table and is skipped.
    const Qt::CaseSensitivity cs =
        m_ui->Check_vergleichsliste_grossklein->isChecked() ? Qt::CaseInsensitive : Qt::CaseSensitive;
    {
        const QSignalBlocker sperre(tabelle);
        for (const QString &wert : qAsConst(werte)) {
            bool vorhanden = false;
            // The loop includes the blank input row, so an empty value from the file matches it
            // and is not added.
            for (int row = 0; row < tabelle->rowCount() && !vorhanden; ++row)
                vorhanden = QString::compare(tabelle->getString(row, SpalteSuchmuster), wert, cs) == 0;
            if (vorhanden)
                continue;
            // The value goes into the input row, and a new one is appended at once so that the
            // next value has a place. With 4 rows it lands in row 3 and the table grows to 5.
            tabelle->setString(tabelle->rowCount() - 1, SpalteSuchmuster, wert);
            ensureLeerzeile();
        }
    }
    setWerteButtons();
    checkVergleichsListe();
    for (int spalte = 0; spalte < 3; ++spalte)
        tabelle->adjustColumn(spalte, 0);
    slotFilterInhaltChanged();
    Tz::setBusyStatus(false);
}

// Imports pairs from a CSV file into the table, updating rows whose pattern is known and appending
// the others.
void DlgFilter::slotVergleichsListeCSVImport()
{
    enum { AttributSuchmuster = 0, AttributZielwert = 1 };
    const QList<ImportAttribut> attribute{
        ImportAttribut(AttributSuchmuster, tr("Suchmuster"), QStringLiteral("suchmuster"), QString(), 0),
        ImportAttribut(AttributZielwert, tr("Zielwert"), QStringLiteral("zielwert"), QString(), 0)};

    // A pattern already in the list gets the file's target value instead of
    // a second row; of several equal patterns the last row takes it.
    TzTable *tabelle = m_ui->Tab_vergleichsliste;
    // The input row is entered under the empty pattern, but the import skips empty patterns and so
    // never finds it. Keys are compared with case respected, whatever the ignore-case switch says.
    QHash<QString, int> zeilen;
    for (int row = 0; row < tabelle->rowCount(); ++row)
        zeilen.insert(tabelle->getString(row, SpalteSuchmuster), row);

    DlgCSVImport import(attribute, {AttributSuchmuster}, this);
    if (import.exec() != QDialog::Accepted)
        return;

    DateiCSV *datei = import.getDateiCSV();
    datei->open(true);
    TzProgressDialog fortschritt(tr("CSV-Import"), this);
    fortschritt.slotSetLabelText(Tz::appendEllipsis(tr("Daten werden eingelesen")));
    // Progress is measured in file size and advanced by record length, so the number of records
    // need not be known beforehand.
    fortschritt.setRange(0, datei->getDateiGroesse());
    {
        const QSignalBlocker sperre(tabelle);
        int gelesen = 0;
        while (datei->readNextRecord(true) == DateiBase::Gelesen) {
            fortschritt.incProgressUm(datei->getDatensatzLaenge());
            // Events are processed only at every 100th record, which keeps the window responsive
            // at little cost. Cancelling is noticed there too; rows taken over so far remain and
            // go through the checks below.
            if (++gelesen % 100 == 0) {
                QCoreApplication::processEvents();
                if (fortschritt.wasCanceled())
                    break;
            }
            const QString muster = datei->getAttributWert(AttributSuchmuster);
            if (muster.isEmpty())
                continue;
            const QString ziel = datei->getAttributWert(AttributZielwert);
            const auto vorhanden = zeilen.constFind(muster);
            // A known pattern keeps its row, and a new one takes the input row.
            const int row = vorhanden != zeilen.cend() ? vorhanden.value() : tabelle->rowCount() - 1;
            tabelle->setString(row, SpalteSuchmuster, muster);
            tabelle->setString(row, SpalteZielwert, ziel);
            // Remembering the new row lets later records of the same file find it: "A;1" followed
            // by "A;2" gives one row A with target 2. The iterator is compared before the insert,
            // which may invalidate it.
            if (vorhanden == zeilen.cend()) {
                zeilen.insert(muster, row);
                ensureLeerzeile();
            }
        }
    }
    fortschritt.finish(true);

    checkVergleichsListe();
    setWerteButtons();
    for (int spalte = 0; spalte < 3; ++spalte)
        tabelle->adjustColumn(spalte, 0);
    slotFilterInhaltChanged();
}
