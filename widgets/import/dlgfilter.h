#pragma once

#include "utils/import/datenfilter.h"
#include "utils/tzsmartpointer.h"

#include <QDialog>
#include <QIcon>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class DateiCSV;
class QAbstractButton;
class QComboBox;
class QToolButton;

namespace Ui {
class DlgFilter;
}

// Edits the filter chain of one import column: the chain as a list on the
// left (moved, deleted, switched on and off, copied and pasted), the chosen
// element on the right with its conditions, its kind and the editor of the
// kind's settings. It works on a private deep copy of the page's data filter
// and copies it back only when the checks on OK pass.
class DlgFilter : public QDialog
{
    Q_OBJECT

public:
    // datei may be null; the dialog reads a copy of it for the distinct
    // values of a comparison list.
    DlgFilter(int spalte, TzSmartPointer<DatenFilter> filter, DateiCSV *datei, QWidget *parent = nullptr);
    ~DlgFilter() override;

    // The working copy, for those who look at the edit before OK.
    DatenFilter *getArbeitsKopie() const { return m_arbeitsKopie.data(); }

    static QIcon getFilterIcon(int typ);

public slots:
    void accept() override;

private slots:
    void slotBedingungen();
    void slotTeilBedingungNeu();
    void slotFilterTypChanged();
    void slotEinfuegenOrtChanged();
    void slotLoeschenArtChanged();
    void slotCurrentFilterChanged();
    void slotTreeViewChecked(const QModelIndex &index);
    void slotLoeschen();
    void slotAufAb();
    void slotBeschrifteTabs();
    void slotFilterInhaltChanged();
    void slotLoeschenPositionsArtChanged();
    void slotTabClose(int index);
    void slotVergleichsListeStreuungLaden();
    void slotVergleichsListeCSVImport();
    void slotVergleichsListeValueChanged(int row, int col, const QVariant &variant);
    void slotVergleichsListeSort(int col);
    void slotVergleichsListeContextMenu();
    void slotVergleichsListeButtonClicked(int row, int col);
    void slotTreeViewContextMenu(const QModelIndex &index);
    void slotArtikelStammDatenChanged();

private:
    DatenFilter::FilterBedingungContainer *getCurrentContainer() const;
    int getCurrentRow() const;
    void setCurrentRow(int row);
    void refreshFilterListe();
    void refreshFilterZeile(int row);
    void showCurrentContainer();
    void updateButtons();
    void setGruppenTitel();
    void refreshTeilBedingungen();
    void setFiltertypText();

    // Kind editors.
    void setupEditoren();
    void loadFilterInhalt();
    void saveFilterInhalt(QObject *sender);
    void updateLoeschenTexte();
    // "Vorher alle Filter der Spalte ... abarbeiten" for the source column.
    void setAbarbeitenText(QAbstractButton *check, int spalte);
    // A combo box set to the item with that data without a signal (none
    // current when no item has it), and read back.
    static void setzeDaten(QComboBox *combo, int daten);
    static int leseDaten(const QComboBox *combo, int standard);
    bool hatWerteListe() const { return !m_werteListe.isEmpty(); }
    void zeigeWert(QComboBox *combo, const QString &text, bool einfuegen);
    QString getWert(QComboBox *combo) const;

    // Comparison list.
    void setupVergleichsListe();
    void loadVergleichsListe();
    void saveVergleichsListe();
    void ensureLeerzeile();
    void checkVergleichsListe();
    void setWerteButtons();
    bool chooseZielwert(int row, const QString &text);

    Ui::DlgFilter *m_ui;
    TzSmartPointer<DatenFilter> m_filter;
    TzSmartPointer<DatenFilter> m_arbeitsKopie;
    int m_spalte = -1;
    QStringList m_werteListe;
    bool m_nurWerteAusListe = false;
    std::unique_ptr<DateiCSV> m_datei;
    QToolButton *m_butBedingungNeu = nullptr;
    // Whether the column's chain already ended in a new-filter element when
    // the dialog opened; if not, the one the dialog adds goes again on OK, so
    // that an unchanged chain is stored as it was.
    bool m_hatteNeuenFilter = false;
    // True while the page of a newly chosen kind shows the kind's defaults.
    bool m_neuerTypWirdGezeigt = false;
    // What the page showed of the stored values that the page cannot show
    // exactly; an unchanged field keeps the stored value.
    QString m_gezeigteRundungsbasis;
    QString m_gezeigteFormel;
};
