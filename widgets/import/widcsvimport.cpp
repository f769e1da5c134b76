// The CSV import page: form, source files, readers and the preview. The
// column assignment and the checks are in widcsvimport_zuordnung.cpp, the
// import formats in widcsvimport_format.cpp.

#include "widgets/import/widcsvimport.h"

#include "ui_widcsvimport.h"
#include "utils/import/dateicsv.h"
#include "utils/tzhtml.h"
#include "utils/tzicons.h"
#include "utils/tztexts.h"
#include "utils/tzwidgetutils.h"
#include "utils/tzzeichensatz.h"
#include "widgets/import/csvimportdelegate.h"
#include "widgets/infobox.h"
#include "widgets/tzcombobox.h"
#include "widgets/views/tztable.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFocusEvent>
#include <QHeaderView>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>

WidCSVImport::WidCSVImport(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::WidCSVImport)
    , m_delegate(new CSVImportDelegate)
{
    m_ui->setupUi(this);

    m_ui->But_format_speichern->setIcon(Tz::getIcon(Tz::IconStyleSpeichern));
    m_ui->But_format_loeschen->setIcon(Tz::getIcon(Tz::IconLoeschen));
    m_ui->But_format_neu->setIcon(Tz::getIcon(Tz::IconNeu));
    m_ui->But_neue_spalte->setIcon(Tz::getIcon(Tz::IconAdd));

    baueFormatMenues();

    const QString filter = tr("CSV-Dateien") + QStringLiteral(" (*.csv *.txt)");
    for (WidDateiSystemAuswahl *auswahl : {m_ui->DateiSystemAuswahl_quelldatei, m_ui->DateiSystemAuswahl_quelldatei_zwei})
        auswahl->setModus(WidDateiSystemAuswahl::DateiOeffnen, QString(), tr("Auswahl der Quelldatei"), QDir::home(),
                          filter);

    m_ui->Wid_quelldatei2->hide();
    m_ui->Tab_rechts->hide();
    initTabelle(m_ui->Tab_links);
    initTabelle(m_ui->Tab_rechts);

    // Nothing can be set before there is a file to read.
    setEinstellungenFrei(false);

    setFormatAuswahl(false, QString());

    connect(m_ui->Combo_format, QOverload<int>::of(&QComboBox::activated), this, &WidCSVImport::slotFormatChanged);
    connect(m_menuNeu, &QMenu::triggered, this, &WidCSVImport::slotFormatMenuAction);
    connect(m_menuSpeichern, &QMenu::triggered, this, &WidCSVImport::slotFormatMenuAction);
    connect(m_ui->But_format_speichern, &QToolButton::clicked, this, &WidCSVImport::slotFormatSpeichern);
    connect(m_ui->But_format_loeschen, &QPushButton::clicked, this, &WidCSVImport::slotFormatLoeschen);
    connect(m_ui->Check_zweite_datei, &QCheckBox::clicked, this, &WidCSVImport::slotZweiteDatei);
    connect(m_ui->SpinBox_zeilenbeginn, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &WidCSVImport::slotStartzeileChanged);
    connect(m_ui->Combo_trennzeichen, &ComboCSVTrenner::trennerChanged, this, &WidCSVImport::slotTrennzeichenChanged);
    connect(m_ui->Lineed_begrenzungszeichen, &QLineEdit::textChanged, this, &WidCSVImport::slotBegrenzungChanged);
    connect(m_ui->DateiSystemAuswahl_quelldatei, &WidDateiSystemAuswahl::fileChanged, this,
            &WidCSVImport::slotQuellDateiManuellChanged);
    connect(m_ui->DateiSystemAuswahl_quelldatei_zwei, &WidDateiSystemAuswahl::fileChanged, this,
            &WidCSVImport::slotQuellDateiZweiManuellChanged);
    connect(m_ui->DateiSystemAuswahl_quelldatei, &WidDateiSystemAuswahl::editingFinished, this,
            &WidCSVImport::quellDateiEingabeFertig);
    connect(m_ui->DateiSystemAuswahl_quelldatei_zwei, &WidDateiSystemAuswahl::editingFinished, this,
            &WidCSVImport::quellDateiZweiEingabeFertig);
    connect(m_ui->Tab_links->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &WidCSVImport::slotCheckNachladenLinks);
    connect(m_ui->Tab_rechts->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &WidCSVImport::slotCheckNachladenRechts);
    for (TzTable *table : {m_ui->Tab_links, m_ui->Tab_rechts}) {
        connect(table->getFrozenRowsTable(), &TzTable::buttonClicked, this, &WidCSVImport::slotTabHeaderButtonClicked);
        connect(table, &TzTable::buttonClicked, this, &WidCSVImport::slotTabButtonClicked);
    }
    connect(m_ui->Combo_zeichensatz, QOverload<int>::of(&QComboBox::activated), this,
            &WidCSVImport::slotZeichensatzChanged);
    connect(m_ui->But_neue_spalte, &QToolButton::clicked, this, &WidCSVImport::slotNeueSpalte);

    slotZweiteDatei();
}

WidCSVImport::~WidCSVImport()
{
    // The children go after this destructor, and the field that has the
    // focus reports its end of editing when it is taken away: no slot of
    // this page may run then, only half of it is left.
    for (QObject *kind : findChildren<QObject *>())
        QObject::disconnect(kind, nullptr, this, nullptr);
    m_datei.reset();
    m_dateiRechts.reset();
    m_delegate.reset();
    delete m_ui;
}

void WidCSVImport::initTabelle(TzTable *table)
{
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setSelectionMode(QAbstractItemView::NoSelection);
    // Tab leaves the preview at once, to the column choices behind it; the
    // arrow keys move within it. Walking every cell of a long file by Tab
    // would keep the keyboard from the choices for good.
    table->setTabKeyNavigation(false);
    table->setRowCount(2);
    table->setFrozenRows(2);
}

void WidCSVImport::setEinstellungenFrei(bool frei)
{
    m_ui->Wid_quelldatei2->setEnabled(frei);
    m_ui->Check_zweite_datei->setEnabled(frei);
    m_ui->Wid_einstellungen->setEnabled(frei);
    m_ui->Splitter->setEnabled(frei);
}

void WidCSVImport::setDelegate(CSVImportDelegate *delegate)
{
    m_delegate.reset(delegate ? delegate : new CSVImportDelegate);
    applyStammDatenQuelle();
}

TzTable *WidCSVImport::getTabelle(const QObject *sender, bool frozen) const
{
    for (TzTable *table : {m_ui->Tab_links, m_ui->Tab_rechts}) {
        if (sender == (frozen ? static_cast<QObject *>(table->getFrozenRowsTable()) : table))
            return table;
    }
    return nullptr;
}

DateiCSV *WidCSVImport::createDateiCSV() const
{
    return new DateiCSV(getImportFormatDaten());
}

bool WidCSVImport::isVerknuepft() const
{
    return m_datei && !m_datei->getVerknuepfungsSpalten().isEmpty();
}

DateiCSV *WidCSVImport::getDateiCSV()
{
    if (m_datei)
        return m_datei.get();
    m_datei.reset(createDateiCSV());

    TzTable *rechts = m_ui->Tab_rechts;
    if (isVerknuepft()) {
        // The second table shows the joined columns of the main reader's
        // records; a reader of its own would only repeat them.
        m_dateiRechts.reset();
        if (m_datei->getVerknuepfungsDaten().isEmpty()) {
            setSpaltenAnzahl(rechts, 0);
        } else {
            rechts->setRowCount(m_ui->Tab_links->rowCount());
            setSpaltenAnzahl(rechts, m_datei->getSpaltenAnzahlZweiteDatei());
        }
        return m_datei.get();
    }

    m_dateiRechts.reset(new DateiCSV);
    m_dateiRechts->setDateiName(m_ui->DateiSystemAuswahl_quelldatei_zwei->getPfad(), false);
    m_dateiRechts->setZeichensatz(m_ui->Combo_zeichensatz->currentData().toInt());
    const QChar trenner = m_ui->Combo_trennzeichen->getTrenner();
    m_dateiRechts->setTrennzeichen(trenner.isNull() ? QString() : QString(trenner),
                                   m_ui->Lineed_begrenzungszeichen->text().left(1), QString());
    m_dateiRechts->open(false);
    rechts->setRowCount(2);
    setSpaltenAnzahl(rechts, m_dateiRechts->getSpaltenAnzahl(false));
    return m_datei.get();
}

DateiCSV *WidCSVImport::getNeueDateiCSV()
{
    m_datei.reset();
    return getDateiCSV();
}

void WidCSVImport::ueberspringeVorlauf(DateiCSV *datei)
{
    while (datei->getStartZeile() - datei->getDatensatzNummer() > vorschauVorlauf) {
        if (datei->readNextRecord(false) != DateiBase::Gelesen)
            break;
    }
}

void WidCSVImport::reloadVorschau(bool spaltenNeu)
{
    // A new preview starts at the top; the scrolling that the new rows cause
    // must not load from the reader before it stands where the table begins.
    const QScopedValueRollback<bool> sperre(m_vorschauLaedt, true);
    m_ui->Tab_links->scrollToTop();
    m_ui->Tab_rechts->scrollToTop();
    m_datei.reset();
    DateiCSV *datei = getDateiCSV();
    datei->open(false);

    TzTable *links = m_ui->Tab_links;
    links->setRowCount(2);
    // A file that cannot be read as text (empty, a folder, a program) shows
    // no garbage and leaves the columns and their assignments as they are,
    // for the file the user picks next.
    if (!DateiBase::pruefeDatei(datei->getDateiName()).isEmpty()) {
        m_ui->Tab_rechts->setRowCount(2);
        return;
    }
    if (spaltenNeu) {
        const int zusatz = getBenoetigteZusatzSpalten(datei);
        m_eigeneSpaltenLinks = datei->getDateiSpaltenAnzahl();
        setSpaltenAnzahl(links, m_eigeneSpaltenLinks + zusatz);
    }
    links->setRowDarkerFactor(1, 130);

    ueberspringeVorlauf(datei);
    if (m_dateiRechts && !isVerknuepft())
        ueberspringeVorlauf(m_dateiRechts.get());

    loadVorschauZeilen(datei, vorschauBlock);

    for (TzTable *table : {m_ui->Tab_links, m_ui->Tab_rechts}) {
        adjustSpaltenBreiten(table);
        table->refreshAllCells();
    }
}

int WidCSVImport::fuelleZeilen(TzTable *table, DateiCSV *datei, int von, bool nurRechts)
{
    TzTable *rechts = m_ui->Tab_rechts;
    const bool verknuepft = !nurRechts && isVerknuepft();
    // The joined columns follow the first file's own and extra columns.
    const int breite = datei->getSpaltenAnzahl(false);
    int row = von;
    for (; row < table->rowCount(); ++row) {
        if (datei->readNextRecord(true) != DateiBase::Gelesen)
            break;
        for (int col = 0; col < table->columnCount(); ++col)
            table->setString(row, col, datei->getWert(col));
        updateZeilenPruefung(table, row);
        const int dunkel = datei->getDatensatzNummer() <= datei->getStartZeile() ? 130 : 100;
        table->setRowDarkerFactor(row, dunkel);
        if (verknuepft) {
            rechts->setRowDarkerFactor(row, dunkel);
            for (int col = 0; col < rechts->columnCount(); ++col)
                rechts->setString(row, col, datei->getWert(breite + col));
            updateZeilenPruefung(rechts, row);
        }
    }
    return row;
}

void WidCSVImport::loadVorschauZeilen(DateiCSV *datei, int anzahl)
{
    if (!datei)
        return;
    TzTable *links = m_ui->Tab_links;
    TzTable *rechts = m_ui->Tab_rechts;
    const bool verknuepft = isVerknuepft();

    const int von = links->rowCount();
    links->setRowCount(von + anzahl);
    if (verknuepft)
        rechts->setRowCount(von + anzahl);
    const int gefuellt = fuelleZeilen(links, datei, von, false);
    links->setRowCount(gefuellt);
    if (verknuepft)
        rechts->setRowCount(gefuellt);

    if (!verknuepft && m_dateiRechts) {
        const int vonRechts = rechts->rowCount();
        rechts->setRowCount(vonRechts + anzahl);
        rechts->setRowCount(fuelleZeilen(rechts, m_dateiRechts.get(), vonRechts, true));
    } else {
        rechts->setRowCount(links->rowCount());
    }
}

void WidCSVImport::nachladen(TzTable *table)
{
    QScrollBar *leiste = table->verticalScrollBar();
    if (m_vorschauLaedt || leiste->value() < leiste->maximum())
        return;
    // Not by blocking the scroll bar's signals: the view itself follows them.
    const QScopedValueRollback<bool> sperre(m_vorschauLaedt, true);
    loadVorschauZeilen(getDateiCSV(), vorschauBlock);
}

void WidCSVImport::folgeScrollen(TzTable *von, TzTable *nach)
{
    // The following table only scrolls; the batch is loaded once, by the
    // table the user scrolled. The view follows its scroll bar's signals, so
    // they are not blocked.
    const QScopedValueRollback<bool> sperre(m_scrollFolgt, true);
    nach->verticalScrollBar()->setValue(von->verticalScrollBar()->value());
}

void WidCSVImport::slotCheckNachladenLinks()
{
    if (m_scrollFolgt)
        return;
    if (m_ui->Tab_rechts->isVisible() && isVerknuepft())
        folgeScrollen(m_ui->Tab_links, m_ui->Tab_rechts);
    nachladen(m_ui->Tab_links);
}

void WidCSVImport::slotCheckNachladenRechts()
{
    if (m_scrollFolgt)
        return;
    if (isVerknuepft())
        folgeScrollen(m_ui->Tab_rechts, m_ui->Tab_links);
    nachladen(m_ui->Tab_rechts);
}

void WidCSVImport::adjustSpaltenBreiten(TzTable *table)
{
    for (int col = 0; col < table->columnCount(); ++col) {
        table->adjustColumn(col, 0);
        if (TzComboBox *combo = getSpaltenCombo(table, col)) {
            // The box's frame and arrow as its style draws them, so that the
            // chosen attribute reads whole; the cell's grid line beside it.
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.currentText = combo->currentText();
            const QSize inhalt(Tz::getTextWidth(combo->font(), option.currentText), combo->fontMetrics().height());
            const int kasten = combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, inhalt, combo).width();
            const int breite = qMax(Tz::getTextWidth(table->font(), combo->currentText()) + 30, kasten + 1);
            if (table->columnWidth(col) < breite)
                table->setColumnWidth(col, breite);
        }
    }
}

void WidCSVImport::slotNeueSpalte()
{
    TzTable *links = m_ui->Tab_links;
    setSpaltenAnzahl(links, links->columnCount() + 1);
    links->scrollToCell(0, links->columnCount() - 1);
}

int WidCSVImport::getBenoetigteZusatzSpalten(DateiCSV *datei)
{
    if (!datei->isOpen())
        datei->open(true);
    const int eigene = datei->getDateiSpaltenAnzahl();
    if (eigene < 1)
        return 0;
    QList<int> spalten;
    for (const auto &paar : qAsConst(m_geladeneSpaltenLinks))
        spalten.append(paar.first);
    for (const int spalte : qAsConst(m_zuordnungLinks))
        spalten.append(spalte);
    // Extra columns outlive a reload only while some column has an attribute.
    if (spalten.isEmpty())
        return 0;
    std::sort(spalten.begin(), spalten.end());
    const int groesste = spalten.last();
    const int fuerZuordnung = groesste >= eigene ? groesste - eigene + 1 : 0;
    // The extra columns the user added stay. Columns of an earlier file that
    // had more of its own are no extra columns: kept, they would show as
    // empty columns to which attributes could still be given.
    const int bisherige = m_ui->Tab_links->columnCount() - m_eigeneSpaltenLinks;
    return qMax(fuerZuordnung, qMax(0, bisherige));
}

void WidCSVImport::slotZweiteDatei()
{
    const bool zweite = m_ui->Check_zweite_datei->isChecked();
    m_ui->Lblv_quelldatei1->setText(zweite ? tr("1. &Quelldatei:") : tr("&Quelldatei:"));
    m_ui->Wid_quelldatei2->setVisible(zweite);
    m_ui->Tab_rechts->setVisible(zweite);
    reloadVorschau(false);
}

void WidCSVImport::slotQuellDateiManuellChanged()
{
    // Every keystroke arrives here. A typed path is taken when the user has
    // finished with it (Enter or leaving the field): asked at the keystroke
    // that completes it, the question about the assigned columns would get
    // the Enter meant for the field, answered "Nein" unread. A path written
    // otherwise (the browse dialog) is taken at once.
    WidDateiSystemAuswahl *auswahl = m_ui->DateiSystemAuswahl_quelldatei;
    if (auswahl->isGetippt())
        return;
    if (auswahl->isGueltig() && DateiBase::pruefeDatei(auswahl->getPfad()).isEmpty())
        wechsleQuellDatei();
}

void WidCSVImport::quellDateiEingabeFertig()
{
    WidDateiSystemAuswahl *auswahl = m_ui->DateiSystemAuswahl_quelldatei;
    if (auswahl->getPfad() == m_quellDatei)
        return;
    const QString fehler = DateiBase::pruefeDatei(auswahl->getPfad());
    if (fehler.isEmpty() && (auswahl->isGueltig() || m_zuordnungLinks.isEmpty())) {
        wechsleQuellDatei();
        return;
    }
    // The user means a path that names no file, or a file that is no text
    // table: nothing to read, but the columns and their assignments stay for
    // the file he names next. What is wrong with the file is said.
    m_quellDatei = auswahl->getPfad();
    setEinstellungenFrei(false);
    reloadVorschau(false);
    // The words name the file, whose name may look like markup.
    if (!fehler.isEmpty())
        InfoBox::showWarnung(fehler);
}

void WidCSVImport::wechsleQuellDatei()
{
    m_quellDatei = m_ui->DateiSystemAuswahl_quelldatei->getPfad();
    if (!m_zuordnungLinks.isEmpty() && m_ui->Combo_format->currentIndex() < 0) {
        const int antwort = InfoBox::showWarnung(
            tr("Im Moment sind Spaltenzuweisungen festgelegt. Sollen diese für die neue Datei weiterhin genutzt "
               "werden?"),
            tr("&Ja"), tr("&Nein"), QString(), 1, 1);
        if (antwort != 0) {
            resetZuordnung();
            updateZuordnungen();
        }
    }
    updateQuellDatei();
}

void WidCSVImport::slotQuellDateiZweiManuellChanged()
{
    if (m_ui->DateiSystemAuswahl_quelldatei_zwei->isGueltig())
        updateQuellDatei();
}

void WidCSVImport::quellDateiZweiEingabeFertig()
{
    if (m_ui->DateiSystemAuswahl_quelldatei_zwei->getPfad() != m_quellDateiZwei)
        updateQuellDatei();
}

void WidCSVImport::updateQuellDatei()
{
    m_quellDatei = m_ui->DateiSystemAuswahl_quelldatei->getPfad();
    m_quellDateiZwei = m_ui->DateiSystemAuswahl_quelldatei_zwei->getPfad();
    const bool gueltig =
        m_ui->DateiSystemAuswahl_quelldatei->isGueltig() && DateiBase::pruefeDatei(m_quellDatei).isEmpty();
    setEinstellungenFrei(gueltig);
    if (gueltig)
        entferneFehlendeSpalten();
    reloadVorschau(true);
    applyGeladeneZuordnung();
    updateZuordnungen();
}

void WidCSVImport::entferneFehlendeSpalten()
{
    const std::unique_ptr<DateiCSV> neu(createDateiCSV());
    neu->open(true);
    if (!neu->isOpen())
        return;
    const int eigene = neu->getDateiSpaltenAnzahl();
    neu->closeDatei();
    if (eigene < 1)
        return;
    const auto name = [this](int id) {
        for (const ImportAttribut &attribut : qAsConst(m_attribute)) {
            if (attribut.id == id)
                return attribut.bezeichnung;
        }
        return QString::number(id);
    };
    QStringList entfernt;
    // Columns of the earlier file that the new one lacks. The extra columns
    // the user added behind the file's own stay with what they hold. A
    // format being applied replaces the columns' assignments anyway.
    TzTable *links = m_ui->Tab_links;
    const int bisEnde = m_zuordnungGeladen ? 0 : qMin(m_eigeneSpaltenLinks, links->columnCount());
    for (int col = eigene; col < bisEnde; ++col) {
        const int id = getSpaltenAttribut(links, col);
        if (id < 0)
            continue;
        entfernt << name(id);
        setSpaltenZuordnung(links, col, -1);
    }
    // A stored format names columns by position; beyond the file's own
    // columns only a filter of the attribute can give such a column a value.
    if (m_zuordnungGeladen) {
        for (auto it = m_geladeneSpaltenLinks.begin(); it != m_geladeneSpaltenLinks.end();) {
            const bool ohneFilter =
                m_datenFilter.isNull() || m_datenFilter->getContainerAnzahl(it->second, false, false) == 0;
            if (it->first >= eigene && it->second >= 0 && ohneFilter) {
                entfernt << name(it->second);
                it = m_geladeneSpaltenLinks.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (entfernt.isEmpty())
        return;
    updateZuordnungen();
    InfoBox::showInformation(tr("Die Datei \"%1\" hat nur %2. Diese Zuweisungen wurden entfernt, weil "
                                            "ihre Spalte in der Datei fehlt: %3")
                                             .arg(QDir::toNativeSeparators(m_quellDatei))
                                             .arg(Tz::getAnzahlText(eigene, tr("eine Spalte"), tr("%d Spalten")))
                                             .arg(entfernt.join(QStringLiteral(", "))));
}

void WidCSVImport::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (m_ui->DateiSystemAuswahl_quelldatei->getPfad().isEmpty())
        m_ui->DateiSystemAuswahl_quelldatei->setFocus();
}

void WidCSVImport::slotTrennzeichenChanged(QChar)
{
    reloadVorschau(true);
    applyGeladeneZuordnung();
}

void WidCSVImport::slotBegrenzungChanged(const QString &)
{
    reloadVorschau(true);
    applyGeladeneZuordnung();
}

void WidCSVImport::slotZeichensatzChanged()
{
    reloadVorschau(true);
}

void WidCSVImport::slotStartzeileChanged(int)
{
    reloadVorschau(false);
}
