// The CSV import page: which column feeds which attribute, the filter button
// of each column, the row checks of the hooks and the check before the import.

#include "widgets/import/widcsvimport.h"

#include "ui_widcsvimport.h"
#include "utils/import/dateicsv.h"
#include "utils/tzfarben.h"
#include "utils/tzicons.h"
#include "widgets/import/csvimportdelegate.h"
#include "widgets/import/dlgfilter.h"
#include "widgets/infobox.h"
#include "widgets/tzcombobox.h"
#include "widgets/views/tztable.h"

#include <QEvent>
#include <QPointer>
#include <QSignalBlocker>

namespace {

// A column's choice that takes the focus brings its column into view: the
// frozen rows scroll with the table, and a choice beyond the viewport would
// otherwise hold the focus unseen.
class ZuordnungSichtbar : public QObject
{
public:
    // The combo box is the parent, so this object is deleted together with it. That is why
    // setSpaltenAnzahl can create one per combo box without keeping the pointer.
    ZuordnungSichtbar(TzTable *table, int spalte, QWidget *combo)
        : QObject(combo)
        , m_table(table)
        , m_spalte(spalte)
    {
        combo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A combo box that setSpaltenAnzahl has removed lives on until deleteLater takes effect,
        // and its column may be gone by then. The column test and the QPointer keep a late focus
        // event from scrolling to a missing column or using a deleted table.
        if (event->type() == QEvent::FocusIn && m_table && m_spalte < m_table->columnCount())
            m_table->scrollTo(m_table->model()->index(0, m_spalte));
        // The base class returns false, so the event still reaches the combo box and it takes the
        // focus as usual.
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<TzTable> m_table;
    int m_spalte;
};

} // namespace

// Builds the list that the combo boxes, the filter and the name lookups share: the ignore entry,
// then the given attributes, then the helper columns. Combo boxes copy their entries from it when
// setSpaltenAnzahl creates them, so those that already exist are not refilled here.
void WidCSVImport::setImportAttribute(const QList<ImportAttribut> &attribute)
{
    m_attribute.clear();
    // This entry has to stay first: setSpaltenAnzahl selects index 0 for a new column and relies
    // on that meaning id -1.
    m_attribute.append(ImportAttribut(-1, tr("IGNORIEREN"), QStringLiteral("ignorieren"), QString(), 1));
    m_attribute.append(attribute);
    for (int n = 1; n <= hilfsSpaltenAnzahl; ++n) {
        // The ids run on without a gap: n = 1 gets ersteHilfsSpaltenId itself with the placeholder
        // H1, n = 2 the next id with H2.
        m_attribute.append(ImportAttribut(ersteHilfsSpaltenId - 1 + n, tr("Hilfsspalte %1").arg(n),
                                          QStringLiteral("hilfsspalte") + QString::number(n),
                                          QStringLiteral("H") + QString::number(n), 2));
    }
    // The filter is created from the finished list, so it also knows the helper columns. As it is
    // a new object, the delegate has to be given it again, which the next call does.
    m_datenFilter = TzSmartPointer<DatenFilter>(new DatenFilter(m_attribute));
    applyStammDatenQuelle();
}

// Any table other than Tab_links is taken for the right one, so pass only the two preview tables,
// not their frozen rows tables. The position in the list is the column number.
QList<TzComboBox *> &WidCSVImport::combos(TzTable *table)
{
    return table == m_ui->Tab_links ? m_combosLinks : m_combosRechts;
}

const QList<TzComboBox *> &WidCSVImport::combos(TzTable *table) const
{
    return table == m_ui->Tab_links ? m_combosLinks : m_combosRechts;
}

TzComboBox *WidCSVImport::getSpaltenCombo(TzTable *table, int col) const
{
    const QList<TzComboBox *> &liste = combos(table);
    return col >= 0 && col < liste.size() ? liste.at(col) : nullptr;
}

// Returns -1 both for a column set to be ignored and for one that has no combo box.
int WidCSVImport::getSpaltenAttribut(TzTable *table, int col) const
{
    const TzComboBox *combo = getSpaltenCombo(table, col);
    return combo ? combo->currentItemEnum(-1) : -1;
}

// Counts the columns a table gets from its own file. The right table uses its own reader if there
// is one, otherwise the second file linked to the left reader. setSpaltenZuordnung shades the
// columns from this number on.
int WidCSVImport::getEigeneSpaltenAnzahl(TzTable *table) const
{
    if (table == m_ui->Tab_links)
        return m_datei ? m_datei->getDateiSpaltenAnzahl() : 0;
    if (m_dateiRechts)
        return m_dateiRechts->getDateiSpaltenAnzahl();
    return isVerknuepft() ? m_datei->getSpaltenAnzahlZweiteDatei() : 0;
}

// Adds or removes columns at the right end and leaves the assignments of the remaining ones as
// they are. The list is a reference to the member, so takeLast and append change the page's own
// state.
void WidCSVImport::setSpaltenAnzahl(TzTable *table, int anzahl)
{
    anzahl = qMax(0, anzahl);
    QList<TzComboBox *> &liste = combos(table);
    TzTable *frozen = table->getFrozenRowsTable();
    // Read before setColumnCount changes it, as the loop for the new columns needs the old number.
    const int alt = table->columnCount();
    while (liste.size() > anzahl) {
        // Removal runs from the right, so the index of each remaining combo box still equals its
        // column.
        const int col = liste.size() - 1;
        // Later: the combo box may be the one whose signal runs right now.
        const QPointer<TzComboBox> combo = liste.takeLast();
        // The widget is detached while the column still exists, because its model index is no
        // longer valid after setColumnCount. Qt may dispose of the old widget here, hence the
        // QPointer and the test that follows.
        if (col < table->columnCount())
            frozen->setIndexWidget(table->model()->index(0, col), nullptr);
        if (combo) {
            combo->hide();
            combo->deleteLater();
        }
    }
    table->setColumnCount(anzahl);
    // Without columns the model drops its rows as well; the two header rows
    // always stay.
    if (table->rowCount() < 2)
        table->setRowCount(2);

    // Only new columns get a combo box. Going from 3 to 5 columns starts at 3 and fills 3 and 4;
    // going from 5 to 3 leaves 3 entries in the list, so the loop does not run.
    for (int col = qMin(alt, liste.size()); col < anzahl; ++col) {
        auto *combo = new TzComboBox(frozen);
        for (const ImportAttribut &attribut : qAsConst(m_attribute))
            combo->addItem(attribut.bezeichnung, attribut.id);
        combo->setCurrentIndex(0);
        frozen->setIndexWidget(table->model()->index(0, col), combo);
        table->getItem(1, col)->setButton(true, false);
        // The signal activated comes only from a choice by the user. The selections made in
        // setSpaltenZuordnung therefore do not lead back into slotComboActivated.
        connect(combo, QOverload<int>::of(&QComboBox::activated), this, &WidCSVImport::slotComboActivated);
        new ZuordnungSichtbar(table, col, combo);
        liste.append(combo);
        // Row 0 only grows here, up to the tallest combo box.
        if (table->rowHeight(0) < combo->sizeHint().height())
            table->setRowHeight(0, combo->sizeHint().height());
    }
    // Tab goes from the preview to the columns' choices, left to right, and
    // on from the last one.
    QWidget *vorher = table;
    for (TzComboBox *combo : qAsConst(liste)) {
        QWidget::setTabOrder(vorher, combo);
        vorher = combo;
    }
    // Setting each column to the attribute it already has looks pointless, but it gives new
    // columns their colour and button state, and it renews the shading of old ones when the number
    // of the file's own columns has changed.
    for (int col = 0; col < anzahl; ++col)
        setSpaltenZuordnung(table, col, getSpaltenAttribut(table, col));
    // The checks read the assignments, so they come after the loop above.
    pruefeAlleZeilen(table);
    table->refreshAllCells();
    adjustSpaltenBreiten(table);
}

// Brings combo box, header cell, column colour and filter button of one column into the same
// state. It does not touch m_zuordnungLinks and m_zuordnungRechts; updateZuordnungen rebuilds
// those from the combo boxes.
void WidCSVImport::setSpaltenZuordnung(TzTable *table, int col, int attributId)
{
    TzComboBox *combo = getSpaltenCombo(table, col);
    if (!combo)
        return;
    combo->setCurrentItemEnum(attributId);
    // The index is read back after the selection, so the cell in row 0 holds what the combo box
    // really shows.
    table->setComboKey(0, col, combo->currentIndex(), QString());
    // With 4 columns of its own, a table has columns 0 to 3 at the factor 100 and those from 4 on
    // at 120.
    table->setColumnDarkerFactor(col, col >= getEigeneSpaltenAnzahl(table) ? 120 : 100);
    TzItem *knopf = table->getItem(1, col);
    // Asks the combo box and not attributId, so button and colour follow the entry that is
    // actually selected.
    if (combo->currentItemEnum(-1) == -1) {
        knopf->setEnabled(false);
        table->resetColumnColor(col);
    } else {
        table->setColumnColor(col, Tz::getFarbe(2));
        knopf->setEnabled(true);
    }
    updateFilterButton(table, col);
}

// The text belongs to the attribute, not to the column: both tables read the same m_datenFilter,
// so a filter appears wherever its attribute is assigned.
void WidCSVImport::updateFilterButton(TzTable *table, int col)
{
    const int id = getSpaltenAttribut(table, col);
    if (id == -1) {
        table->setString(1, col, QString());
        table->clearPixmap(1, col);
    } else {
        table->setString(1, col, m_datenFilter.isNull() ? QString() : m_datenFilter->getFilterBeschreibung(id));
    }
    table->refreshRow(1);
}

// Works only as a slot, because table and column are found through sender().
void WidCSVImport::slotComboActivated()
{
    TzTable *table = nullptr;
    int spalte = -1;
    for (TzTable *t : {m_ui->Tab_links, m_ui->Tab_rechts}) {
        // The cast pointer is only compared, not used. indexOf gives -1 if the table's list does
        // not contain it, and otherwise the column.
        spalte = combos(t).indexOf(static_cast<TzComboBox *>(sender()));
        if (spalte >= 0) {
            table = t;
            break;
        }
    }
    if (!table)
        return;
    const int id = getSpaltenAttribut(table, spalte);
    setSpaltenZuordnung(table, spalte, id);
    // One column per attribute and table: the attribute moves here.
    if (id != -1) {
        // If column 1 holds attribute 5 and the user picks 5 in column 3, column 1 goes back to
        // -1. The ignore entry is exempt, as many columns may share it. The other table keeps its
        // assignment, since the same attribute on both sides links the files.
        for (int col = 0; col < table->columnCount(); ++col) {
            if (col != spalte && getSpaltenAttribut(table, col) == id)
                setSpaltenZuordnung(table, col, -1);
        }
    }
    pruefeAlleZeilen(table);
    table->refreshAllCells();
    // The maps are rebuilt once all columns are settled and before the preview is reloaded, so
    // whatever reads them from here on gets the new assignment.
    updateZuordnungen();
    reloadVorschau(false);
    table->scrollToCell(0, spalte);
}

// The maps lead from attribute id to column and leave out negative ids such as -1. An id found
// twice in a table would keep the column furthest to the right, because insert replaces the
// earlier value.
void WidCSVImport::updateZuordnungen()
{
    m_zuordnungLinks.clear();
    m_zuordnungRechts.clear();
    for (int col = 0; col < m_ui->Tab_links->columnCount(); ++col) {
        const int id = getSpaltenAttribut(m_ui->Tab_links, col);
        if (id >= 0)
            m_zuordnungLinks.insert(id, col);
    }
    for (int col = 0; col < m_ui->Tab_rechts->columnCount(); ++col) {
        const int id = getSpaltenAttribut(m_ui->Tab_rechts, col);
        if (id >= 0)
            m_zuordnungRechts.insert(id, col);
    }
}

// Turns the map round: id 7 on column 3 becomes the pair (3, 7). The pairs are ordered by
// attribute id, not by column, as QMap iterates by key.
CSVImportFormat::SpaltenListe WidCSVImport::getSpaltenListeLinks() const
{
    CSVImportFormat::SpaltenListe liste;
    for (auto it = m_zuordnungLinks.cbegin(); it != m_zuordnungLinks.cend(); ++it)
        liste.append(qMakePair(it.value(), it.key()));
    return liste;
}

CSVImportFormat::SpaltenListe WidCSVImport::getSpaltenListeRechts() const
{
    CSVImportFormat::SpaltenListe liste;
    for (auto it = m_zuordnungRechts.cbegin(); it != m_zuordnungRechts.cend(); ++it)
        liste.append(qMakePair(it.value(), it.key()));
    return liste;
}

// Opens the filter dialog for the attribute of the clicked column. An ignored column has no
// attribute to filter, and a dialog that is not accepted leaves button text and preview as they
// are.
void WidCSVImport::slotTabHeaderButtonClicked(int, int col)
{
    TzTable *table = getTabelle(sender(), true);
    if (!table)
        return;
    const int id = getSpaltenAttribut(table, col);
    if (id < 0 || m_datenFilter.isNull())
        return;
    DlgFilter dlg(id, m_datenFilter, getDateiCSV(), this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    updateFilterButton(table, col);
    reloadVorschau(false);
}

void WidCSVImport::resetZuordnung()
{
    if (!m_datenFilter.isNull())
        m_datenFilter->clearFilter();
    for (TzTable *table : {m_ui->Tab_links, m_ui->Tab_rechts}) {
        for (int col = 0; col < table->columnCount(); ++col)
            setSpaltenZuordnung(table, col, -1);
        pruefeAlleZeilen(table);
        table->refreshAllCells();
    }
    // Deselecting the format must not look like a choice by the user, so the box sends no signals
    // until the function ends.
    const QSignalBlocker sperre(m_ui->Combo_format);
    m_ui->Combo_format->setCurrentIndex(-1);
}

// Gathers one row as the delegate expects it, cell text by attribute id. Ignored columns are left
// out, so the delegate sees only assigned attributes.
QMap<int, QString> WidCSVImport::getZeilenWerte(TzTable *table, int row) const
{
    QMap<int, QString> werte;
    for (int col = 0; col < table->columnCount(); ++col) {
        const int id = getSpaltenAttribut(table, col);
        if (id != -1)
            werte.insert(id, table->getString(row, col));
    }
    return werte;
}

QMap<int, QPair<int, QString>> WidCSVImport::getZeilenStatus(TzTable *table, int row) const
{
    return m_delegate->checkZeile(getZeilenWerte(table, row));
}

QMap<int, QString> WidCSVImport::getZeilenAnzeigeTexte(TzTable *table, int row) const
{
    return m_delegate->getAnzeigeTexte(getZeilenWerte(table, row));
}

// Data starts at row 2; row 0 holds the combo boxes and row 1 the filter buttons.
void WidCSVImport::pruefeAlleZeilen(TzTable *table)
{
    for (int row = 2; row < table->rowCount(); ++row)
        updateZeilenPruefung(table, row);
}

void WidCSVImport::updateZeilenPruefung(TzTable *table, int row)
{
    const int startZeile = m_datei ? m_datei->getStartZeile() : 0;
    // Rows before the start line are shown but not checked. With a start line value of 3 and a
    // vorschauVorlauf of at least 3, rows 2 to 4 only have their colours reset and checking begins
    // at row 5. Without a reader it begins at row 2.
    if (row < 2 + qMin(startZeile, vorschauVorlauf)) {
        for (int col = 0; col < table->columnCount(); ++col)
            table->resetColors(row, col);
        return;
    }
    // The check covers the whole row at once, since the delegate gets all values together; the
    // results are then spread over the columns.
    const QMap<int, QString> werte = getZeilenWerte(table, row);
    const CSVImportDelegate::ZeilenStatus status = m_delegate->checkZeile(werte);
    const QMap<int, QString> texte = m_delegate->getAnzeigeTexte(werte);

    for (int col = 0; col < table->columnCount(); ++col) {
        if (!getSpaltenCombo(table, col))
            continue;
        const int id = getSpaltenAttribut(table, col);
        TzItem *item = table->getItem(row, col);
        const auto text = texte.constFind(id);
        if (text != texte.cend()) {
            table->setDisplayText(row, col, text.value(), QString());
            item->setRichText(true);
        } else {
            item->setRichText(false);
        }

        const auto eintrag = status.constFind(id);
        // An ignored column, or one the delegate says nothing about, counts as in order. The test
        // for the end comes first because eintrag may only be read when an entry exists.
        const int stufe = id == -1 || eintrag == status.cend() ? CSVImportDelegate::StatusOk : eintrag->first;
        if (stufe == CSVImportDelegate::StatusWarnung || stufe == CSVImportDelegate::StatusFehler) {
            const bool warnung = stufe == CSVImportDelegate::StatusWarnung;
            table->setBackgroundColors(row, col, warnung ? Tz::getFarbeGelb() : Tz::getFarbeRot());
            // The button appears only when there is a message to show; slotTabButtonClicked
            // displays it.
            if (!eintrag->second.isEmpty())
                table->setButton(row, col, true, warnung ? Tz::IconInformationGelb : Tz::IconInformationRot, 11);
        } else if (stufe == CSVImportDelegate::StatusOk) {
            // Rows are checked again after each new assignment, so colour and button of an earlier
            // result have to be removed.
            table->resetColors(row, col);
            table->removeButton(row, col, true);
        }
    }
}

void WidCSVImport::slotTabButtonClicked(int row, int col)
{
    // Clicks on the filter buttons of the frozen rows arrive here as well.
    TzTable *table = getTabelle(sender(), false);
    if (!table || row < 2)
        return;
    const int id = getSpaltenAttribut(table, col);
    // The message is not stored in the cell but worked out again from the row's present values. A
    // column without a result yields 0 and an empty text.
    const QPair<int, QString> eintrag = getZeilenStatus(table, row).value(id, qMakePair(0, QString()));
    if (eintrag.first == CSVImportDelegate::StatusWarnung)
        InfoBox::showWarnung(eintrag.second);
    else if (eintrag.first == CSVImportDelegate::StatusFehler)
        InfoBox::showFehler(eintrag.second);
}

// Filter and delegate may be set in either order; nothing happens until both are there.
void WidCSVImport::applyStammDatenQuelle()
{
    if (!m_datenFilter.isNull() && m_delegate)
        m_delegate->uebergibStammDatenQuelle(*m_datenFilter);
}

// Wraps pruefeImport so that each of its many early exits passes through the one reload below.
bool WidCSVImport::checkImport()
{
    const bool ergebnis = pruefeImport();
    // The check read with a reader of its own start; the preview goes on
    // with one that stands where the table ends.
    if (!ergebnis)
        reloadVorschau(false);
    return ergebnis;
}

// Stops at the first problem, so the user gets one message at a time. The order goes from the
// files over the assignment and the filters to the records, and the delegate has the last word.
bool WidCSVImport::pruefeImport()
{
    // What is wrong with a file the user named, before anything is said
    // about the columns of a file that cannot be read.
    for (const WidDateiSystemAuswahl *auswahl :
         {m_ui->DateiSystemAuswahl_quelldatei, m_ui->DateiSystemAuswahl_quelldatei_zwei}) {
        if (auswahl == m_ui->DateiSystemAuswahl_quelldatei_zwei && !m_ui->Check_zweite_datei->isChecked())
            continue;
        const QString fehler = DateiBase::pruefeDatei(auswahl->getPfad());
        if (!fehler.isEmpty()) {
            InfoBox::showWarnung(fehler);
            return false;
        }
    }
    DateiCSV *datei = getNeueDateiCSV();
    if (!datei->isGueltig()) {
        InfoBox::showWarnung(tr("Es ist keine gültige CSV-Datei angegeben."));
        return false;
    }
    // Ignored columns are not in the map, so empty means that nothing is assigned. Here and for
    // the mandatory attributes only the left table counts.
    if (m_zuordnungLinks.isEmpty()) {
        InfoBox::showWarnung(tr("Alle Spalten haben derzeit die Zuordnung IGNORIEREN. Um den Import starten zu "
                                "können, müssen erst Spaltenzuweisungen durchgeführt werden."));
        return false;
    }
    for (const int id : qAsConst(m_pflichtAttribute)) {
        if (m_zuordnungLinks.contains(id))
            continue;
        QString name;
        for (const ImportAttribut &attribut : qAsConst(m_attribute)) {
            if (attribut.id == id) {
                name = attribut.bezeichnung;
                break;
            }
        }
        InfoBox::showWarnung(tr("Das Attribut \"%1\" wurde keiner Spalte zugewiesen. Für den Import ist dieses "
                                "Attribut allerdings zwingende Voraussetzung.")
                                 .arg(name));
        return false;
    }
    // Both files must be usable and the second one switched on before a common assignment is
    // demanded; a single file needs no link.
    if (m_ui->DateiSystemAuswahl_quelldatei->isGueltig() && m_ui->Check_zweite_datei->isChecked()
        && m_ui->DateiSystemAuswahl_quelldatei_zwei->isGueltig() && datei->getVerknuepfungsSpalten().isEmpty()) {
        InfoBox::showWarnung(tr("Die linke und rechte Datei müssen mindestens eine identische Spaltenzuordnung "
                                "bekommen, damit die Datensätze der beiden Dateien verknüpft werden können."));
        return false;
    }
    if (!checkFilterVerweise())
        return false;

    if (datei->hasImportierbareDatensaetze()) {
        QString fehler;
        QString warnung;
        // Three outcomes: accepted without a warning starts the import, accepted with a warning
        // leaves it to the user, and refused shows the error text if there is one.
        if (m_delegate->checkZuordnung(datei->getAttributIds(), fehler, warnung)) {
            if (warnung.isEmpty())
                return true;
            // Only the answer 0 goes on with the import; any other counts as cancelling.
            return InfoBox::showWarnung(warnung, tr("&Import trotzdem durchführen"), tr("&Abbrechen"), QString(), 1, 1)
                   == 0;
        }
        if (!fehler.isEmpty())
            InfoBox::showWarnung(fehler);
        return false;
    }

    QString meldung = tr("Es stehen keine importierbaren Datensätze zur Verfügung.");
    if (!m_datenFilter.isNull() && m_datenFilter->hatIgnorierenFilter())
        meldung += QLatin1Char(' ')
                   + tr("Ein Grund hierfür kann sein, dass bei einer Spalte ein Ignorieren-Filter hinterlegt ist.");
    // A start line of 1 skips nothing and is not mentioned; with 5, the message names 5 as a
    // possible cause.
    const int spin = m_ui->SpinBox_zeilenbeginn->value();
    if (spin > 1)
        meldung += QLatin1Char(' ') + tr("Eventuell ist der Wert %1 für die Startzeile nicht korrekt.").arg(spin);
    InfoBox::showWarnung(meldung);
    return false;
}

// Looks for attributes that the filters of assigned left columns refer to but that have no column
// themselves. If the filter of one column refers to 4 and 6 and only 4 is assigned, 6 remains and
// is named. The first column with such a gap ends the check.
bool WidCSVImport::checkFilterVerweise()
{
    if (m_datenFilter.isNull())
        return true;
    for (auto it = m_zuordnungLinks.cbegin(); it != m_zuordnungLinks.cend(); ++it) {
        QSet<int> fehlend = m_datenFilter->getGefilterteReferenzen(it.key(), m_zuordnungLinks);
        fehlend.unite(m_datenFilter->getUngefilterteReferenzen(it.key(), m_zuordnungLinks));
        for (auto zugeordnet = m_zuordnungLinks.cbegin(); zugeordnet != m_zuordnungLinks.cend(); ++zugeordnet)
            fehlend.remove(zugeordnet.key());
        if (fehlend.isEmpty())
            continue;
        QString meldung = tr("Die Filtereinstellungen der Spalte %1 verweisen auf folgende Attribute, die keiner "
                             "Spalte in der Datei zugeordnet sind:")
                              .arg(m_datenFilter->getAttributName(it.key()))
                          + QStringLiteral("\n\n");
        // In the order the user sees the attributes.
        for (const ImportAttribut &attribut : qAsConst(m_attribute)) {
            if (fehlend.contains(attribut.id))
                meldung += attribut.bezeichnung + QLatin1Char('\n');
        }
        InfoBox::showWarnung(meldung);
        return false;
    }
    return true;
}
