#pragma once

#include "utils/import/csvimportformat.h"
#include "utils/import/datenfilter.h"
#include "utils/import/importattribut.h"
#include "utils/tzsmartpointer.h"

#include <QDomDocument>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QWidget>

#include <memory>

class CSVImportDelegate;
class DateiCSV;
class QAction;
class QMenu;
class TzComboBox;
class TzTable;

namespace Ui {
class WidCSVImport;
}

// The page on which the user sets up a CSV import: one file, or two files
// joined through attributes assigned in both, how lines split into fields,
// which file column feeds which attribute and the filters of each column.
// The preview shows the records as the data filter turns them and reads only
// as far as the user scrolls. The whole set-up can be kept as an import
// format (in the host's store or in a file).
class WidCSVImport : public QWidget
{
    Q_OBJECT

public:
    // Help columns appended to the host's attributes: ids from 1000 on,
    // placeholders "H1" ... for formulas.
    static constexpr int hilfsSpaltenAnzahl = 20;
    static constexpr int ersteHilfsSpaltenId = 1000;
    // Records the preview reads per batch.
    static constexpr int vorschauBlock = 100;
    // Records before the start line the preview shows at most.
    static constexpr int vorschauVorlauf = 5;

    explicit WidCSVImport(QWidget *parent = nullptr);
    ~WidCSVImport() override;

    // Source files and preview.
    DateiCSV *getDateiCSV();
    DateiCSV *getNeueDateiCSV();
    void reloadVorschau(bool spaltenNeu);
    void loadVorschauZeilen(DateiCSV *datei, int anzahl);
    int getBenoetigteZusatzSpalten(DateiCSV *datei);
    void adjustSpaltenBreiten(TzTable *table);
    void updateQuellDatei();

    // Column assignment, filters and checks.
    void setImportAttribute(const QList<ImportAttribut> &attribute);
    QList<ImportAttribut> getImportAttribute() const { return m_attribute; }
    void setPflichtAttribute(const QList<int> &ids) { m_pflichtAttribute = ids; }
    void setSpaltenAnzahl(TzTable *table, int anzahl);
    void setSpaltenZuordnung(TzTable *table, int col, int attributId);
    int getSpaltenAttribut(TzTable *table, int col) const;
    TzComboBox *getSpaltenCombo(TzTable *table, int col) const;
    void updateZuordnungen();
    void updateFilterButton(TzTable *table, int col);
    void resetZuordnung();
    QMap<int, QString> getZeilenWerte(TzTable *table, int row) const;
    QMap<int, QPair<int, QString>> getZeilenStatus(TzTable *table, int row) const;
    QMap<int, QString> getZeilenAnzeigeTexte(TzTable *table, int row) const;
    void updateZeilenPruefung(TzTable *table, int row);
    void applyStammDatenQuelle();
    bool checkImport();
    bool checkFilterVerweise();
    QMap<int, int> getZuordnungLinks() const { return m_zuordnungLinks; }
    QMap<int, int> getZuordnungRechts() const { return m_zuordnungRechts; }
    CSVImportFormat::SpaltenListe getSpaltenListeLinks() const;
    CSVImportFormat::SpaltenListe getSpaltenListeRechts() const;
    TzSmartPointer<DatenFilter> getDatenFilter() const { return m_datenFilter; }
    // Takes the hooks of a kind of import over; null brings the neutral ones.
    void setDelegate(CSVImportDelegate *delegate);

    // Import formats.
    CSVImportFormat getImportFormatDaten() const;
    QDomDocument getImportFormat() const;
    void setImportFormat(const QDomDocument &dokument);
    void applyGeladeneZuordnung();
    void setFormatAuswahl(bool sichtbar, const QString &kontext);
    void loadFormatAusDatei();
    void exportFormatInDatei();

signals:
    void wantFormatSpeichern();
    void wantFormatLoeschen();

public slots:
    void slotFormatChanged();
    void slotZweiteDatei();
    void slotComboActivated();
    void slotStartzeileChanged(int);
    void slotTrennzeichenChanged(QChar trenner);
    void slotQuellDateiManuellChanged();
    void slotQuellDateiZweiManuellChanged();
    void slotCheckNachladenLinks();
    void slotCheckNachladenRechts();
    void slotBegrenzungChanged(const QString &);
    void slotZeichensatzChanged();
    void slotTabHeaderButtonClicked(int row, int col);
    void slotTabButtonClicked(int row, int col);
    void slotNeueSpalte();
    void slotFormatMenuAction(QAction *action);
    void slotFormatSpeichern();
    void slotFormatLoeschen();

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    DateiCSV *createDateiCSV() const;
    bool isVerknuepft() const;
    void initTabelle(TzTable *table);
    TzTable *getTabelle(const QObject *sender, bool frozen) const;
    // Records before the start line that the reader still has to skip for the
    // preview: it starts at most vorschauVorlauf records before the data.
    static void ueberspringeVorlauf(DateiCSV *datei);
    // Fills rows from r on with the next records of the reader; returns the
    // rows filled.
    int fuelleZeilen(TzTable *table, DateiCSV *datei, int von, bool nurRechts);
    void nachladen(TzTable *table);
    void folgeScrollen(TzTable *von, TzTable *nach);
    void pruefeAlleZeilen(TzTable *table);
    QList<TzComboBox *> &combos(TzTable *table);
    const QList<TzComboBox *> &combos(TzTable *table) const;
    int getEigeneSpaltenAnzahl(TzTable *table) const;
    // The path fields report every keystroke; the page acts on a path only
    // once it names a readable file, or once the user has finished editing.
    void quellDateiEingabeFertig();
    void quellDateiZweiEingabeFertig();
    void wechsleQuellDatei();
    // An attribute on a column the new file lacks would read an empty field
    // on every line (a quantity of 7 imported as 1): such assignments are
    // dropped before the file is read, and the user learns which.
    void entferneFehlendeSpalten();
    // Settings, second file and preview can be used only with a file to read.
    void setEinstellungenFrei(bool frei);
    void baueFormatMenues();
    // The steps of checkImport; the first that fails has shown its message.
    bool pruefeImport();

    Ui::WidCSVImport *m_ui;
    QList<ImportAttribut> m_attribute;
    QList<int> m_pflichtAttribute;
    QMap<int, int> m_zuordnungLinks;
    QMap<int, int> m_zuordnungRechts;
    TzSmartPointer<DatenFilter> m_datenFilter;
    QString m_kontext;
    bool m_zuordnungGeladen = false;
    CSVImportFormat::SpaltenListe m_geladeneSpaltenLinks;
    CSVImportFormat::SpaltenListe m_geladeneSpaltenRechts;
    std::unique_ptr<DateiCSV> m_datei;
    std::unique_ptr<DateiCSV> m_dateiRechts;
    std::unique_ptr<CSVImportDelegate> m_delegate;
    // The combo box of each column, by table; the table's cell widgets go
    // with a model reset, these are kept by the page.
    QList<TzComboBox *> m_combosLinks;
    QList<TzComboBox *> m_combosRechts;
    // While the preview is rebuilt, scrolling loads nothing.
    bool m_vorschauLaedt = false;
    // While one joined table makes the other follow its scrolling.
    bool m_scrollFolgt = false;
    // The paths the page last acted on, and the first file's own column
    // count at the last column recomputation: the columns beyond it are the
    // extra columns the user added.
    QString m_quellDatei;
    QString m_quellDateiZwei;
    int m_eigeneSpaltenLinks = 0;
    QMenu *m_menuNeu = nullptr;
    QMenu *m_menuSpeichern = nullptr;
};
