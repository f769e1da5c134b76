/*
 * Drives the filter dialog of one import column through its widgets and checks both what it shows
 * and what ends up in the DatenFilter behind it. A test gets a DatenFilter from neuerFilter, may
 * seed it with containers, opens a DlgFilter on it and then selects rows, picks types and clicks
 * buttons found by object name. The dialog edits its own state: an accepted OK writes the chain
 * back, while Cancel or a refused OK must leave the DatenFilter as it was. Where a message box is
 * expected, a Boxen object records it and supplies the answer, so it has to exist before the click
 * that raises the box.
 */
#include "tests/support/widgeteingabe.h"
#include "tests/widgets/import/dlgfiltertesthilfe.h"
#include "utils/import/filter.h"
#include "utils/import/filterbedingung.h"
#include "utils/import/filterbedingungcontainer.h"
#include "utils/import/filterkopieren.h"
#include "utils/import/filterberechnen.h"
#include "widgets/import/widfilterteilbedingung.h"
#include "widgets/import/widformellineedit.h"
#include "widgets/tzcombobox.h"
#include "utils/tzfarben.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztreerecord.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

using namespace DlgFilterTestHilfe;

// The class has no fields and its tests build their own DatenFilter, so one can be run alone.
// QTest pairs abgelehnt with abgelehnt_data by name; renaming one without the other would leave
// the QFETCH calls without data.
class TestDlgFilter : public QObject
{
    Q_OBJECT

private slots:
    void neueSpalte();
    void artikelStammDatenNurMitQuelle();
    void typWaehlen();
    void knoepfeBeiDreiFiltern();
    void verschiebenUndLoeschen();
    void ausschalten();
    void kopierenUndEinfuegen();
    void abbrechenLaesstFilterStehen();
    void abgelehnt_data();
    void abgelehnt();
    void bedingungOhneFilter();
    void bedingungen();
    void bedingungenJeElement();
};

namespace {

// An import whose master data can be looked up.
class StammDaten : public StammDatenQuelleBase
{
public:
    // The test needs no more than a source that reports itself available; no lookup is made
    // through it.
    bool istVerfuegbar() const override { return true; }
};

// The title depends on the selected row: "Neuer Filter" for the placeholder, "Filter" for a real
// one and "Filter (Inaktiv)" for one that is switched off.
QString gruppenTitel(const QWidget *dlg)
{
    return kind<QGroupBox>(dlg, "GroupBox")->title();
}

// Bold type marks the placeholder row. The record is dereferenced without a check, so row must
// exist in the list.
bool fett(const QWidget *dlg, int row)
{
    return liste(dlg)->getTopLevelRecord(row)->getItem(0)->isBold();
}

// A real filter has a check box to switch it on or off and the placeholder has none, so this tells
// the two kinds of row apart. Like fett, it needs an existing row.
bool checkbar(const QWidget *dlg, int row)
{
    return liste(dlg)->getTopLevelRecord(row)->getItem(0)->isCheckable();
}

// A chain of the purchase-price column as the page stores it.
void fuegeHinzu(DatenFilter &filter, int spalte, int typ)
{
    // Containers are read back in the order they were added, so the n-th call for a column gives
    // list row n, counted from 0. The returned container is dropped here; tests that have to
    // configure it call addContainer themselves.
    filter.addContainer(spalte, typ);
}

} // namespace

// A column without filters shows a single row, the placeholder from which a first filter is made.
void TestDlgFilter::neueSpalte()
{
    TzSmartPointer<DatenFilter> filter = neuerFilter();
    DlgFilter dlg(Einkaufspreis, filter, nullptr);
    QCOMPARE(dlg.objectName(), QStringLiteral("DlgFilter"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Filter für die Spalte Einkaufspreis"));
    QCOMPARE(zeilen(&dlg), QStringList{QStringLiteral("Neuer Filter")});
    QVERIFY(fett(&dlg, 0));
    QVERIFY(!checkbar(&dlg, 0));
    QCOMPARE(gruppenTitel(&dlg), QStringLiteral("Neuer Filter"));
    auto *typ = kind<QComboBox>(&dlg, "Combo_filtertyp");
    QCOMPARE(typ->currentText(), QStringLiteral("Filter wählen"));
    QStringList texte;
    // Comparing the complete list fixes the order too: the prompt comes first, then the types
    // alphabetically. It also proves that the master-data type is missing while no source is set.
    for (int i = 0; i < typ->count(); ++i)
        texte << typ->itemText(i);
    QCOMPARE(texte, (QStringList{QStringLiteral("Filter wählen"), QStringLiteral("Berechnen"),
                                 QStringLiteral("Einfügen"), QStringLiteral("Ersetzen"), QStringLiteral("Fester Inhalt"),
                                 QStringLiteral("Ignorieren"), QStringLiteral("Kopieren"), QStringLiteral("Löschen"),
                                 QStringLiteral("Vergleichsliste"), QStringLiteral("Vorheriger Datensatz")}));
    QCOMPARE(kind<QStackedWidget>(&dlg, "WidgetStack")->currentWidget()->objectName(), QStringLiteral("page_leer"));
    // The placeholder is no filter yet, so it can be neither moved nor deleted. Passing the name
    // to QVERIFY2 shows which button failed.
    for (const char *name : {"But_auf", "But_ab", "But_loeschen"})
        QVERIFY2(!kind<QPushButton>(&dlg, name)->isEnabled(), name);
    QCOMPARE(kind<QTabWidget>(&dlg, "TabWid_bedingungen")->count(), 0);
    QVERIFY(!kind<QCheckBox>(&dlg, "Check_bedingungen")->isChecked());
    QCOMPARE(kind<QLabel>(&dlg, "Lblf_filtertyp")->text(), QStringLiteral("Führe folgende Änderung durch:"));
    // The page's filter stays untouched until OK.
    QCOMPARE(filter.data()->getContainerAnzahl(Einkaufspreis, true, true), 0);
}

void TestDlgFilter::artikelStammDatenNurMitQuelle()
{
    TzSmartPointer<DatenFilter> filter = neuerFilter();
    // The source goes in before the dialog is built, so that it is there when the type list is
    // filled. The smart pointer takes the new object, so the test does not delete it.
    filter.data()->setStammDatenQuelle(TzSmartPointer<StammDatenQuelleBase>(new StammDaten), 1, -1, -1, -1, -1);
    DlgFilter dlg(Einkaufspreis, filter, nullptr);
    auto *typ = kind<QComboBox>(&dlg, "Combo_filtertyp");
    // The entry is looked for at the end because it is appended after the alphabetical types;
    // sorted in, it would stand directly below the prompt. The item data carries the type number,
    // which is checked apart from the visible text.
    QCOMPARE(typ->itemText(typ->count() - 1), QStringLiteral("Artikel-Stammdaten"));
    QCOMPARE(typ->itemData(typ->count() - 1).toInt(), int(DatenFilter::TypArtikelStammDaten));
}

void TestDlgFilter::typWaehlen()
{
    TzSmartPointer<DatenFilter> filter = neuerFilter();
    DlgFilter dlg(Einkaufspreis, filter, nullptr);
    // Choosing a type on the placeholder turns that row into a real filter and adds a fresh
    // placeholder below it. One row becomes two, and the selection stays on row 0, the filter just
    // made.
    waehleTyp(&dlg, DatenFilter::TypLoeschen);
    QCOMPARE(zeilen(&dlg).size(), 2);
    QCOMPARE(zeilen(&dlg).at(1), QStringLiteral("Neuer Filter"));
    QVERIFY(checkbar(&dlg, 0));
    QVERIFY(liste(&dlg)->getTopLevelRecord(0)->getItem(0)->isChecked());
    QVERIFY(!fett(&dlg, 0));
    QVERIFY(fett(&dlg, 1));
    QCOMPARE(liste(&dlg)->getCurrentRecord()->getRow(), 0);
    auto *typ = kind<QComboBox>(&dlg, "Combo_filtertyp");
    // The prompt entry is gone while a real filter is selected, so a filter cannot be set back to
    // having no type.
    QCOMPARE(typ->findText(QStringLiteral("Filter wählen")), -1);
    QCOMPARE(typ->currentText(), QStringLiteral("Löschen"));
    QCOMPARE(kind<QStackedWidget>(&dlg, "WidgetStack")->currentWidget()->objectName(),
             QStringLiteral("page_loeschen"));
    QCOMPARE(gruppenTitel(&dlg), QStringLiteral("Filter"));
    // There are two rows but just one real filter. The placeholder does not count as a neighbour
    // to swap with, so both move buttons stay off.
    QVERIFY(!kind<QPushButton>(&dlg, "But_auf")->isEnabled());
    QVERIFY(!kind<QPushButton>(&dlg, "But_ab")->isEnabled());
    QVERIFY(kind<QPushButton>(&dlg, "But_loeschen")->isEnabled());

    // The new placeholder offers the choice again.
    waehleZeile(&dlg, 1);
    QCOMPARE(typ->currentText(), QStringLiteral("Filter wählen"));
    QVERIFY(!kind<QPushButton>(&dlg, "But_loeschen")->isEnabled());
}

void TestDlgFilter::knoepfeBeiDreiFiltern()
{
    TzSmartPointer<DatenFilter> filter = neuerFilter();
    for (const int typ : {DatenFilter::TypLoeschen, DatenFilter::TypFesterInhalt, DatenFilter::TypErsetzen})
        fuegeHinzu(*filter.data(), Einkaufspreis, typ);
    DlgFilter dlg(Einkaufspreis, filter, nullptr);
    QCOMPARE(zeilen(&dlg).size(), 4);
    // The pairs stand for up and down. Row 0 can go down, row 1 both ways and row 2 only up,
    // although the placeholder still follows in row 3: it has to remain last.
    const QList<QList<bool>> erwartet = {{false, true}, {true, true}, {true, false}};
    for (int row = 0; row < 3; ++row) {
        waehleZeile(&dlg, row);
        QCOMPARE(kind<QPushButton>(&dlg, "But_auf")->isEnabled(), erwartet.at(row).at(0));
        QCOMPARE(kind<QPushButton>(&dlg, "But_ab")->isEnabled(), erwartet.at(row).at(1));
    }
}

void TestDlgFilter::verschiebenUndLoeschen()
{
    TzSmartPointer<DatenFilter> filter = neuerFilter();
    for (const int typ : {DatenFilter::TypLoeschen, DatenFilter::TypFesterInhalt, DatenFilter::TypErsetzen})
        fuegeHinzu(*filter.data(), Einkaufspreis, typ);
    DlgFilter dlg(Einkaufspreis, filter, nullptr);
    // The labels at the start serve as the reference for later orders. Three different types are
    // seeded so that a swapped pair can be noticed.
    const QStringList vorher = zeilen(&dlg);

    // Moving down swaps rows 0 and 1 and the selection follows the moved filter to row 1. That is
    // why But_auf can be clicked next without selecting again, and why it restores the starting
    // order.
    waehleZeile(&dlg, 0);
    kind<QPushButton>(&dlg, "But_ab")->click();
    QCOMPARE(zeilen(&dlg), (QStringList{vorher.at(1), vorher.at(0), vorher.at(2), vorher.at(3)}));
    QCOMPARE(liste(&dlg)->getCurrentRecord()->getRow(), 1);
    kind<QPushButton>(&dlg, "But_auf")->click();
    QCOMPARE(zeilen(&dlg), vorher);
    QCOMPARE(liste(&dlg)->getCurrentRecord()->getRow(), 0);

    // Deleting the middle filter closes the gap: rows 0, 1, 2, 3 become the former 0, 2, 3, with
    // the placeholder still at the end.
    waehleZeile(&dlg, 1);
    kind<QPushButton>(&dlg, "But_loeschen")->click();
    QCOMPARE(zeilen(&dlg), (QStringList{vorher.at(0), vorher.at(2), vorher.at(3)}));

    // Not until OK does the shortened chain reach the DatenFilter. The placeholder is not stored,
    // so three rows give two containers, numbered 0 and 1 without a gap.
    kind<QPushButton>(&dlg, "But_ok")->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(filter.data()->getContainerAnzahl(Einkaufspreis, true, true), 2);
    QCOMPARE(filter.data()->getContainer(Einkaufspreis, 0)->getFilterTyp(), int(DatenFilter::TypLoeschen));
    QCOMPARE(filter.data()->getContainer(Einkaufspreis, 1)->getFilterTyp(), int(DatenFilter::TypErsetzen));
}

void TestDlgFilter::ausschalten()
{
    TzSmartPointer<DatenFilter> filter = neuerFilter();
    fuegeHinzu(*filter.data(), Einkaufspreis, DatenFilter::TypFesterInhalt);
    DlgFilter dlg(Einkaufspreis, filter, nullptr);
    TzTreeView *baum = liste(&dlg);
    // Setting the check state through the model does what a click on the row's check box would do,
    // without depending on where the box is drawn.
    baum->model()->setData(baum->model()->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    QCOMPARE(gruppenTitel(&dlg), QStringLiteral("Filter (Inaktiv)"));
    QCOMPARE(baum->getTopLevelRecord(0)->getItem(0)->getTextColor(), Tz::getFarbeGrau());
    kind<QPushButton>(&dlg, "But_ok")->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // A filter that is switched off is still stored, with its flag cleared; it is not dropped from
    // the chain.
    QCOMPARE(filter.data()->getContainerAnzahl(Einkaufspreis, true, true), 1);
    QVERIFY(!filter.data()->getContainer(Einkaufspreis, 0)->isAktiv());
    // Switched off, it leaves the value alone.
    DatenFilter::WertMap gefiltert;
    // The result map still receives the column when no filter has acted on it: 12 goes in and 12
    // comes out, with false as the return value.
    QVERIFY(!filter.data()->filterDatensatz({{Einkaufspreis, QStringLiteral("12")}}, gefiltert));
    QCOMPARE(gefiltert.value(Einkaufspreis), QStringLiteral("12"));
}

void TestDlgFilter::kopierenUndEinfuegen()
{
    TzSmartPointer<DatenFilter> filter = neuerFilter();
    fuegeHinzu(*filter.data(), Einkaufspreis, DatenFilter::TypLoeschen);
    {
        // The block destroys the first dialog before the second one opens. The copied container is
        // kept by the DatenFilter, so it outlives the dialog and is there even though the dialog
        // was rejected.
        DlgFilter dlg(Einkaufspreis, filter, nullptr);
        QStringList eintraege;
        QList<bool> aktiv;
        // The menu handler has to be set up before the signal is emitted, because the menu is
        // opened and answered during the emit. Both lists are compared straight afterwards.
        imMenu(QStringLiteral("Filter &kopieren"), &eintraege, &aktiv);
        emit liste(&dlg)->contextMenuRequested(liste(&dlg)->model()->index(0, 0));
        QCOMPARE(eintraege, (QStringList{QStringLiteral("Filter &kopieren"), QStringLiteral("Filter &einfügen")}));
        // The flags follow the order of the entries. Pasting is disabled as long as nothing has
        // been copied; in the second dialog the same entry is enabled.
        QCOMPARE(aktiv, (QList<bool>{true, false}));
        dlg.reject();
    }
    QVERIFY(filter.data()->getKopierterContainer());

    fuegeHinzu(*filter.data(), Anzahl, DatenFilter::TypFesterInhalt);
    DlgFilter dlg(Anzahl, filter, nullptr);
    QList<bool> aktiv;
    QStringList eintraege;
    imMenu(QStringLiteral("Filter &einfügen"), &eintraege, &aktiv);
    emit liste(&dlg)->contextMenuRequested(liste(&dlg)->model()->index(0, 0));
    QCOMPARE(aktiv, (QList<bool>{true, true}));
    // One filter and the placeholder make two rows; pasting on row 0 gives three. The pasted
    // filter goes directly below the clicked row, ahead of the placeholder, and becomes the
    // selected one.
    QCOMPARE(zeilen(&dlg).size(), 3);
    QCOMPARE(zeilen(&dlg).at(2), QStringLiteral("Neuer Filter"));
    QCOMPARE(liste(&dlg)->getCurrentRecord()->getRow(), 1);
    QCOMPARE(kind<QComboBox>(&dlg, "Combo_filtertyp")->currentText(), QStringLiteral("Löschen"));
    kind<QPushButton>(&dlg, "But_ok")->click();
    QCOMPARE(filter.data()->getContainerAnzahl(Anzahl, true, true), 2);
    const DatenFilter::FilterBedingungContainer *eingefuegt = filter.data()->getContainer(Anzahl, 1);
    QCOMPARE(eingefuegt->getFilterTyp(), int(DatenFilter::TypLoeschen));
    // The column is held twice, by the container and by the filter inside it. The copy came from
    // Einkaufspreis, so both have to be changed to Anzahl on pasting; if one kept the old value,
    // the two would contradict each other.
    QCOMPARE(eingefuegt->getSpalte(), int(Anzahl));
    QCOMPARE(eingefuegt->getFilter()->getSpalte(), int(Anzahl));
    QCOMPARE(filter.data()->getContainerAnzahl(Einkaufspreis, true, true), 1);
}

void TestDlgFilter::abbrechenLaesstFilterStehen()
{
    TzSmartPointer<DatenFilter> filter = neuerFilter();
    fuegeHinzu(*filter.data(), Einkaufspreis, DatenFilter::TypFesterInhalt);
    // Comparing the JSON text catches changes to settings as well as to the number of filters,
    // which a count alone would miss.
    const QByteArray vorher = filter.data()->toJson().toJson(QJsonDocument::Compact);
    DlgFilter dlg(Einkaufspreis, filter, nullptr);
    // With one filter seeded, row 1 is the placeholder. The test adds a filter there and then
    // deletes the stored one in row 0, so Cancel has both an addition and a removal to throw away.
    waehleZeile(&dlg, 1);
    waehleTyp(&dlg, DatenFilter::TypLoeschen);
    waehleZeile(&dlg, 0);
    kind<QPushButton>(&dlg, "But_loeschen")->click();
    kind<QPushButton>(&dlg, "But_abbrechen")->click();
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(filter.data()->toJson().toJson(QJsonDocument::Compact), vorher);
}

void TestDlgFilter::abgelehnt_data()
{
    // The number picks the branch in both switch blocks of abgelehnt: the first creates the faulty
    // setup, the second mends it. A new row needs a branch in each, since the default branches do
    // nothing.
    QTest::addColumn<int>("fall");
    QTest::addColumn<QString>("meldung");

    QTest::newRow("Kopieren der eigenen Spalte mit ihren Filtern")
        << 0 << QStringLiteral("Bei der aktuellen Filterkonfiguration entstehen nicht auflösbare Rückbezüglichkeiten.");
    QTest::newRow("zwei Spalten kopieren einander")
        << 1 << QStringLiteral("Bei der aktuellen Filterkonfiguration entstehen nicht auflösbare Rückbezüglichkeiten.");
    QTest::newRow("Ignorieren ohne Bedingung")
        << 2
        << QStringLiteral(
               "Für die sinnvolle Nutzung des Ignorieren-Filters muss mindestens eine Bedingung definiert werden.");
    QTest::newRow("Berechnen mit falscher Formel")
        << 3 << QStringLiteral("Die Formel des Berechnenfilters ist nicht korrekt.");
    // The message quotes the formula in upper case, although the test types "ek +".
    QTest::newRow("Bedingung mit falscher Formel") << 4 << QStringLiteral("Die Formel \"EK +\" ist nicht korrekt.");
}

// Each data row runs through the same two rounds on one dialog: OK is refused with a warning, then
// the fault is mended and OK goes through. This also shows that a refusal leaves the dialog
// usable.
void TestDlgFilter::abgelehnt()
{
    QFETCH(int, fall);
    QFETCH(QString, meldung);

    TzSmartPointer<DatenFilter> filter = neuerFilter();
    // Half of the loop is stored beforehand: Anzahl copies from Einkaufspreis. The dialog later
    // adds the other half. This must happen before the JSON is taken below, or the comparison
    // after the refusal would fail. The cast holds because the container was just created with
    // TypKopieren.
    if (fall == 1) {
        auto *kopieren = static_cast<DatenFilter::FilterKopieren *>(
            filter.data()->addContainer(Anzahl, DatenFilter::TypKopieren)->getFilter());
        kopieren->setQuellSpalte(Einkaufspreis);
    }
    const QByteArray vorher = filter.data()->toJson().toJson(QJsonDocument::Compact);
    Boxen boxen;
    DlgFilter dlg(Einkaufspreis, filter, nullptr);
    // The dialog has to be shown, since isVisible is later used to tell a refused OK from one that
    // closed it.
    dlg.show();
    switch (fall) {
    case 0:
        // The source column is left at its preset, which is the dialog's own column, so the filter
        // would depend on its own result.
        waehleTyp(&dlg, DatenFilter::TypKopieren);
        break;
    case 1:
        waehleTyp(&dlg, DatenFilter::TypKopieren);
        kind<TzComboBox>(&dlg, "Combo_kopieren_quellspalte")->setCurrentItemEnum(Anzahl);
        break;
    case 2:
        waehleTyp(&dlg, DatenFilter::TypIgnorieren);
        break;
    case 3:
        waehleTyp(&dlg, DatenFilter::TypBerechnen);
        WidgetEingabe::tippe(kind<WidFormelLineEdit>(&dlg, "widformellineedit")->lineEdit(), QStringLiteral("EK*"));
        break;
    case 4: {
        waehleTyp(&dlg, DatenFilter::TypFesterInhalt);
        // Ticking the box creates the first condition and with it the WidFilterTeilBedingung
        // editor. The lookup in the next line would find none before this click.
        klicke(kind<QCheckBox>(&dlg, "Check_bedingungen"));
        auto *teil = kind<WidFilterTeilBedingung>(&dlg, "WidFilterTeilBedingung");
        klicke(teil->findChild<QRadioButton *>(QStringLiteral("Radio_formelvergleich")));
        WidgetEingabe::tippe(teil->findChild<WidFormelLineEdit *>(QStringLiteral("Formel1"))->lineEdit(),
                             QStringLiteral("ek +"));
        WidgetEingabe::tippe(teil->findChild<WidFormelLineEdit *>(QStringLiteral("Formel2"))->lineEdit(),
                             QStringLiteral("1"));
        break;
    }
    default:
        break;
    }
    kind<QPushButton>(&dlg, "But_ok")->click();
    // Comparing with a one-element list also makes sure that the refusal raises a single box.
    QCOMPARE(boxen.texte(), QStringList{meldung});
    QCOMPARE(boxen.gesehen.first().art, TzMeldung::BoxArt::Warnung);
    QVERIFY(dlg.isVisible());
    QCOMPARE(filter.data()->toJson().toJson(QJsonDocument::Compact), vorher);

    // Mended, the same dialog accepts.
    boxen.gesehen.clear();
    switch (fall) {
    case 0:
        // The source remains the column itself. Toggling this option is enough to break the loop.
        klicke(kind<QCheckBox>(&dlg, "Check_kopieren_filter_abarbeiten"));
        break;
    case 1:
        // No filter is set on Artikelnummer, so the chain now ends there: Anzahl copies from
        // Einkaufspreis, which copies from Artikelnummer.
        kind<TzComboBox>(&dlg, "Combo_kopieren_quellspalte")->setCurrentItemEnum(Artikelnummer);
        break;
    case 2: {
        // Ticking the box adds an empty condition, and the search text then gives it something to
        // test.
        klicke(kind<QCheckBox>(&dlg, "Check_bedingungen"));
        auto *teil = kind<WidFilterTeilBedingung>(&dlg, "WidFilterTeilBedingung");
        WidgetEingabe::tippe(teil->findChild<QLineEdit *>(QStringLiteral("Lineed_search")), QStringLiteral("X"));
        break;
    }
    case 3:
        WidgetEingabe::tippe(kind<WidFormelLineEdit>(&dlg, "widformellineedit")->lineEdit(), QStringLiteral("2"));
        break;
    case 4: {
        auto *teil = kind<WidFilterTeilBedingung>(&dlg, "WidFilterTeilBedingung");
        WidgetEingabe::tippe(teil->findChild<WidFormelLineEdit *>(QStringLiteral("Formel1"))->lineEdit(),
                             QStringLiteral("2"));
        break;
    }
    default:
        break;
    }
    kind<QPushButton>(&dlg, "But_ok")->click();
    // The record was cleared after the first round, so an empty list means that the second OK
    // raised no box. The changed JSON then proves that the accepted filter was stored.
    QCOMPARE(boxen.texte(), QStringList());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(filter.data()->toJson().toJson(QJsonDocument::Compact) != vorher);
}

void TestDlgFilter::bedingungOhneFilter()
{
    TzSmartPointer<DatenFilter> filter = neuerFilter();
    fuegeHinzu(*filter.data(), Einkaufspreis, DatenFilter::TypFesterInhalt);
    Boxen boxen;
    DlgFilter dlg(Einkaufspreis, filter, nullptr);
    dlg.show();
    // Row 1 is the placeholder, which can take conditions before it has a type. Going back to row
    // 0 puts the selection elsewhere, so the later jump to row 1 must come from the dialog.
    waehleZeile(&dlg, 1);
    klicke(kind<QCheckBox>(&dlg, "Check_bedingungen"));
    waehleZeile(&dlg, 0);

    // An answer is the index of a button in the box: 0 discards the condition, 1 cancels.
    // Cancelling keeps the dialog open and selects row 1 with its condition still in place.
    boxen.antworten = {1};
    kind<QPushButton>(&dlg, "But_ok")->click();
    QCOMPARE(boxen.gesehen.size(), 1);
    QCOMPARE(boxen.gesehen.first().text,
             QStringLiteral("Es wurde eine Bedingung festgelegt, der noch kein Filter zugeordnet wurde. Soll diese "
                            "Bedingung verworfen werden?"));
    // Just the first two entries of the button list are compared. Default and escape button are
    // both 1, so neither Enter nor Esc discards the condition by accident.
    QCOMPARE(boxen.gesehen.first().buttons.mid(0, 2),
             (QStringList{QStringLiteral("Ja, &verwerfen"), QStringLiteral("&Abbrechen")}));
    QCOMPARE(boxen.gesehen.first().defaultButton, 1);
    QCOMPARE(boxen.gesehen.first().escapeButton, 1);
    QVERIFY(dlg.isVisible());
    QCOMPARE(liste(&dlg)->getCurrentRecord()->getRow(), 1);
    QCOMPARE(kind<QTabWidget>(&dlg, "TabWid_bedingungen")->count(), 1);

    boxen.antworten = {0};
    kind<QPushButton>(&dlg, "But_ok")->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));

    // A second dialog on the same DatenFilter shows whether the condition was really dropped: its
    // placeholder starts without tabs and with the box unticked.
    DlgFilter wieder(Einkaufspreis, filter, nullptr);
    waehleZeile(&wieder, 1);
    QCOMPARE(kind<QTabWidget>(&wieder, "TabWid_bedingungen")->count(), 0);
    QVERIFY(!kind<QCheckBox>(&wieder, "Check_bedingungen")->isChecked());
}

void TestDlgFilter::bedingungen()
{
    TzSmartPointer<DatenFilter> filter = neuerFilter();
    fuegeHinzu(*filter.data(), Einkaufspreis, DatenFilter::TypFesterInhalt);
    Boxen boxen;
    DlgFilter dlg(Einkaufspreis, filter, nullptr);
    dlg.show();
    // show() merely requests the window. Waiting until it is exposed lets the clicks and the
    // picture below work on a dialog that is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto *tabs = kind<QTabWidget>(&dlg, "TabWid_bedingungen");
    auto *check = kind<QCheckBox>(&dlg, "Check_bedingungen");
    auto *caption = kind<QLabel>(&dlg, "Lblf_filtertyp");

    klicke(check);
    QCOMPARE(tabs->count(), 1);
    QVERIFY(tabs->isVisible());
    QCOMPARE(tabs->tabText(0), QStringLiteral("Leere Bedingung"));
    // A single condition has no close button. The tabs become closable with the second one and
    // lose that again when one is left, while the caption switches between its singular and plural
    // wording.
    QVERIFY(!tabs->tabsClosable());
    QCOMPARE(caption->text(), QStringLiteral("Wenn die Bedingung erfüllt ist, führe folgende Änderung durch:"));

    auto *teil = qobject_cast<WidFilterTeilBedingung *>(tabs->widget(0));
    WidgetEingabe::tippe(teil->findChild<QLineEdit *>(QStringLiteral("Lineed_search")), QStringLiteral("A&B"));
    // QTabBar reads a single ampersand as a shortcut marker, so the search text A&B has to be
    // doubled in the tab title to appear unchanged.
    QCOMPARE(tabs->tabText(0), QStringLiteral("\"A&&B\" am Anfang"));

    klicke(qobject_cast<QToolButton *>(tabs->cornerWidget(Qt::TopLeftCorner)));
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->currentIndex(), 1);
    QVERIFY(tabs->tabsClosable());
    QCOMPARE(caption->text(), QStringLiteral("Wenn alle Bedingungen erfüllt sind, führe folgende Änderung durch:"));
    QApplication::processEvents();
    WidgetEingabe::bild(&dlg, QStringLiteral("dlgfilter_bedingungen"));

    boxen.antworten = {1};
    // The signal is emitted directly instead of clicking the small close button. Answer 1 keeps
    // both tabs; answer 0 below removes tab 0, so the empty condition moves up to index 0.
    emit tabs->tabCloseRequested(0);
    QCOMPARE(boxen.gesehen.last().text, QStringLiteral("Soll diese Teilbedingung gelöscht werden?"));
    QCOMPARE(boxen.gesehen.last().buttons.mid(0, 2),
             (QStringList{QStringLiteral("&Ja, löschen"), QStringLiteral("&Abbrechen")}));
    QCOMPARE(tabs->count(), 2);
    boxen.antworten = {0};
    emit tabs->tabCloseRequested(0);
    QCOMPARE(tabs->count(), 1);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Leere Bedingung"));
    QVERIFY(!tabs->tabsClosable());
    QCOMPARE(caption->text(), QStringLiteral("Wenn die Bedingung erfüllt ist, führe folgende Änderung durch:"));

    // Off keeps them; on brings the same back.
    klicke(check);
    // Unticking hides the tabs and returns the caption to its wording without a condition, but the
    // conditions are kept.
    QVERIFY(!tabs->isVisible());
    QCOMPARE(caption->text(), QStringLiteral("Führe folgende Änderung durch:"));
    klicke(check);
    QCOMPARE(tabs->count(), 1);
    QVERIFY(tabs->isVisible());

    // The editor in teil belonged to the tab closed above and must not be used again, so the
    // remaining one is fetched from the tabs.
    WidgetEingabe::tippe(qobject_cast<WidFilterTeilBedingung *>(tabs->widget(0))
                             ->findChild<QLineEdit *>(QStringLiteral("Lineed_search")),
                         QStringLiteral("X"));
    kind<QPushButton>(&dlg, "But_ok")->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    const DatenFilter::FilterBedingungContainer *container = filter.data()->getContainer(Einkaufspreis, 0);
    QCOMPARE(container->getBedingungAnzahl(), 1);
    QVERIFY(container->getBedingungenAktiv());
    QCOMPARE(container->getBedingung(0)->getSuchMuster(), QStringLiteral("X"));
    // The fixed content goes only where the condition holds.
    DatenFilter::WertMap gefiltert;
    // The pattern X is tested at the start of the value. X1 matches and is replaced by the fixed
    // content, which was never filled in; Y1 does not match and comes through unchanged. The
    // second call overwrites the entry left in the map by the first.
    filter.data()->filterDatensatz({{Einkaufspreis, QStringLiteral("X1")}}, gefiltert);
    QCOMPARE(gefiltert.value(Einkaufspreis), QString());
    filter.data()->filterDatensatz({{Einkaufspreis, QStringLiteral("Y1")}}, gefiltert);
    QCOMPARE(gefiltert.value(Einkaufspreis), QStringLiteral("Y1"));
}

void TestDlgFilter::bedingungenJeElement()
{
    TzSmartPointer<DatenFilter> filter = neuerFilter();
    DatenFilter::FilterBedingungContainer *erster = filter.data()->addContainer(Einkaufspreis, DatenFilter::TypFesterInhalt);
    // Whether conditions apply is a flag of its own beside the list of conditions, so the test
    // sets it as well as adding them.
    erster->setBedingungenAktiv(true);
    erster->addBedingung()->setSuchMuster(QStringLiteral("A"));
    erster->addBedingung()->setSuchMuster(QStringLiteral("B"));
    erster->addBedingung()->setSuchMuster(QStringLiteral("C"));
    DatenFilter::FilterBedingungContainer *zweiter = filter.data()->addContainer(Einkaufspreis, DatenFilter::TypLoeschen);
    zweiter->setBedingungenAktiv(true);
    zweiter->addBedingung()->setSuchMuster(QStringLiteral("Z"));

    DlgFilter dlg(Einkaufspreis, filter, nullptr);
    auto *tabs = kind<QTabWidget>(&dlg, "TabWid_bedingungen");
    // No row has been selected yet, so the three tabs show that the dialog opens on the first
    // filter.
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(2), QStringLiteral("\"C\" am Anfang"));
    // The tabs are exchanged with the selection: three for row 0, one for row 1, and three again
    // on return, with their order kept. The placeholder in row 2 must show none and clear the
    // check box, or conditions of the previous row would seem to belong to it.
    waehleZeile(&dlg, 1);
    QCOMPARE(tabs->count(), 1);
    QCOMPARE(tabs->tabText(0), QStringLiteral("\"Z\" am Anfang"));
    waehleZeile(&dlg, 0);
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(1), QStringLiteral("\"B\" am Anfang"));
    waehleZeile(&dlg, 2);
    QCOMPARE(tabs->count(), 0);
    QVERIFY(!kind<QCheckBox>(&dlg, "Check_bedingungen")->isChecked());
}

// QTEST_MAIN supplies main() with the QApplication that widgets need. The moc include below it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestDlgFilter)
#include "tst_dlgfilter.moc"
