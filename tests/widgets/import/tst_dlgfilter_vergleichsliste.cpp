/*
 * Tests the page for comparison lists in DlgFilter: a table with search patterns in column 0,
 * their targets in column 1 and warnings in column 2. Most tests use the helper Liste, enter cells
 * through the table's signal and read the pairs back from the dialog's working copy. Below the
 * entries the table keeps an empty row for the next one, which is not stored. Selection dialogs,
 * menus and the CSV import run while the triggering call is still waiting, so the code that
 * answers them has to be set up before that call.
 */
#include "tests/support/widgeteingabe.h"
#include "tests/widgets/import/auswahltesthilfe.h"
#include "tests/widgets/import/csvimporttesthilfe.h"
#include "tests/widgets/import/dlgfiltertesthilfe.h"
#include "utils/import/csvimportformat.h"
#include "utils/import/dateicsv.h"
#include "utils/import/filterbedingungcontainer.h"
#include "utils/import/filtervergleichsliste.h"
#include "utils/tzfarben.h"
#include "widgets/import/dlgcsvimport.h"
#include "widgets/import/dlgnummernamenauswahl.h"
#include "widgets/tzcombobox.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztable.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

using namespace DlgFilterTestHilfe;

class TestDlgFilterVergleichsListe : public QObject
{
    Q_OBJECT

private slots:
    void neueListe();
    void zielOhneSuchmuster_data();
    void zielOhneSuchmuster();
    void warnungen();
    void zielwertWaehlen();
    void ignorieren();
    void sortieren();
    void kontextMenue();
    void streuungLaden();
    void ohneDateiKeinStreuungsKnopf();
    void csvImport();
    void csvImportAbgebrochen();
};

namespace {

// The comparison list of a column, its dialog and the list's table.
struct Liste
{
    // Declared before dlg and so destroyed after it: the dialog never outlives the helper's hold
    // on the filter it was built on.
    TzSmartPointer<DatenFilter> filter;
    std::unique_ptr<DlgFilter> dlg;
    TzTable *tabelle = nullptr;

    explicit Liste(int spalte = Einkaufspreis, const QList<ImportAttribut> &attribute = ImportAttributTestListe::attribute(),
                   DateiCSV *datei = nullptr)
        : filter(new DatenFilter(attribute))
    {
        dlg.reset(new DlgFilter(spalte, filter, datei));
        dlg->show();
        // The kind has to be chosen before the table is used, since this is what turns the row
        // into a comparison list.
        waehleTyp(dlg.get(), DatenFilter::TypVergleichsListe);
        tabelle = kind<TzTable>(dlg.get(), "Tab_vergleichsliste");
    }

    // Typing into a cell and leaving it.
    void tippe(int row, int col, const QString &text)
    {
        tabelle->setString(row, col, text);
        emit tabelle->contentChanged(row, col, text);
    }

    // Reads the working copy, so edits show before OK. The column is fixed to Einkaufspreis and
    // the index to 0; a Liste built for another column cannot use it.
    QList<QPair<QString, QString>> gespeichert() const
    {
        return static_cast<const DatenFilter::FilterVergleichsListe *>(
                   dlg->getArbeitsKopie()->getContainer(Einkaufspreis, 0)->getFilter())
            ->getListe();
    }
    QString kopf(int row) const { return tabelle->model()->headerData(row, Qt::Vertical).toString(); }
};

// Gives Einkaufspreis the values Rot and Blau. With such a list, entering a pattern opens a dialog
// for choosing the target.
QList<ImportAttribut> mitWerten(bool nurListe)
{
    QList<ImportAttribut> liste = ImportAttributTestListe::attribute();
    for (ImportAttribut &a : liste) {
        if (a.id == Einkaufspreis) {
            a.werteListe = QStringList{QStringLiteral("Rot"), QStringLiteral("Blau")};
            a.nurWerteAusListe = nurListe;
        }
    }
    return liste;
}


} // namespace

// Checks the starting state and the growth of the table. The first pattern makes a second row
// appear, yet only one pair is stored, because the empty row is left out.
void TestDlgFilterVergleichsListe::neueListe()
{
    Liste l;
    QCOMPARE(l.tabelle->rowCount(), 1);
    QCOMPARE(l.kopf(0), QStringLiteral("1"));
    QVERIFY(l.tabelle->isColumnHidden(2));
    QCOMPARE(l.tabelle->model()->headerData(1, Qt::Horizontal).toString(),
             QStringLiteral("Zielwert für Einkaufspreis"));
    QCOMPARE(kind<QCheckBox>(l.dlg.get(), "Check_vergleichsliste_filtern")->text(),
             QStringLiteral("Vorher alle Filter der Spalte Einkaufspreis abarbeiten"));
    QCOMPARE(kind<QComboBox>(l.dlg.get(), "Combo_vergleichsliste_suchart")->currentText(),
             QStringLiteral("exakt gleich"));
    QCOMPARE(kind<QComboBox>(l.dlg.get(), "Combo_vergleichsliste_aktion")->currentText(),
             QStringLiteral("Alles ersetzen durch Zielwert"));
    l.tippe(0, 0, QStringLiteral("A"));
    QCOMPARE(l.tabelle->rowCount(), 2);
    QCOMPARE(l.kopf(1), QStringLiteral("2"));
    QCOMPARE(l.gespeichert(), (QList<QPair<QString, QString>>{{QStringLiteral("A"), QString()}}));
    WidgetEingabe::bild(l.dlg.get(), QStringLiteral("dlgfilter_vergleichsliste"));
}

// The two search kinds differ in whether an empty pattern is accepted: at the start of a value it
// is refused, for an exact comparison it is allowed.
void TestDlgFilterVergleichsListe::zielOhneSuchmuster_data()
{
    QTest::addColumn<int>("suchTyp");
    QTest::addColumn<bool>("angenommen");
    QTest::newRow("am Anfang") << int(DatenFilter::SuchAnfang) << false;
    QTest::newRow("exakt gleich") << int(DatenFilter::SuchExakt) << true;
}

void TestDlgFilterVergleichsListe::zielOhneSuchmuster()
{
    QFETCH(int, suchTyp);
    QFETCH(bool, angenommen);

    Boxen boxen;
    Liste l;
    // The search kind is used directly as index of the combo box.
    waehle(kind<QComboBox>(l.dlg.get(), "Combo_vergleichsliste_suchart"), suchTyp);
    l.tippe(0, 1, QStringLiteral("Z"));
    QCOMPARE(l.tabelle->getString(0, 1), angenommen ? QStringLiteral("Z") : QString());
    if (angenommen) {
        QVERIFY(boxen.gesehen.isEmpty());
        QCOMPARE(l.gespeichert(), (QList<QPair<QString, QString>>{{QString(), QStringLiteral("Z")}}));
    } else {
        QCOMPARE(boxen.texte(), QStringList{QStringLiteral("Es muss zuerst ein Suchmuster eingegeben werden.")});
        QCOMPARE(boxen.gesehen.first().art, TzMeldung::BoxArt::Hinweis);
        // After the refusal the target is cleared and the cursor stands in the pattern column,
        // where the missing entry belongs.
        QCOMPARE(l.tabelle->currentIndex().column(), 0);
        QVERIFY(l.gespeichert().isEmpty());
    }
}

// Enters one good pair, one with a target outside the list and one with a repeated pattern, then
// looks at the warning column and the colours.
void TestDlgFilterVergleichsListe::warnungen()
{
    Liste l(Einkaufspreis, mitWerten(true));
    // Set up anew before each pattern, because each one opens the selection dialog. It is rejected
    // so that the target can be typed by hand.
    imAuswahlDialog([](DlgNummerNamenAuswahl *dlg) { dlg->reject(); });
    l.tippe(0, 0, QStringLiteral("ABC"));
    // Matches the listed value "Rot" in spite of case and the trailing blank, so row 0 gets no
    // warning below.
    l.tippe(0, 1, QStringLiteral("rot "));
    imAuswahlDialog([](DlgNummerNamenAuswahl *dlg) { dlg->reject(); });
    l.tippe(1, 0, QStringLiteral("X"));
    l.tippe(1, 1, QStringLiteral("Gelb"));
    imAuswahlDialog([](DlgNummerNamenAuswahl *dlg) { dlg->reject(); });
    l.tippe(2, 0, QStringLiteral("abc"));
    l.tippe(2, 1, QStringLiteral("Blau"));
    QVERIFY(!l.tabelle->isColumnHidden(2));
    QCOMPARE(l.tabelle->getString(0, 2), QString());
    QCOMPARE(l.tabelle->getString(1, 2), QStringLiteral("Dies ist kein gültiger Wert für die Spalte Einkaufspreis"));
    QCOMPARE(l.tabelle->getItem(1, 1)->getBackgroundColor(), Tz::getFarbeGelb());
    // Case is ignored: abc repeats ABC of row 1.
    QCOMPARE(l.tabelle->getString(2, 2), QStringLiteral("In Zeile 1 existiert das gleiche Suchmuster"));
    QCOMPARE(l.tabelle->getItem(2, 0)->getBackgroundColor(), Tz::getFarbeGelb());
    // Compared exactly, they differ.
    klicke(kind<QCheckBox>(l.dlg.get(), "Check_vergleichsliste_grossklein"));
    QCOMPARE(l.tabelle->getString(2, 2), QString());
    // An invalid colour means that the cell has no background of its own any more, so the mark was
    // taken away along with the text.
    QVERIFY(!l.tabelle->getItem(2, 0)->getBackgroundColor().isValid());
    // Warnings are hints only: OK takes the list.
    kind<QPushButton>(l.dlg.get(), "But_ok")->click();
    QCOMPARE(l.dlg->result(), int(QDialog::Accepted));
}

// Checks both ways into the selection dialog: by itself after a new pattern, and by the button in
// the target cell.
void TestDlgFilterVergleichsListe::zielwertWaehlen()
{
    Liste l(Einkaufspreis, mitWerten(false));
    QString titel;
    QString suche;
    imAuswahlDialog([&](DlgNummerNamenAuswahl *dlg) {
        titel = dlg->windowTitle();
        auto *line = dlg->findChild<QLineEdit *>(QStringLiteral("Line_suche"));
        // The search starts with the pattern just entered. It is cleared before "blau" is typed;
        // Return then takes the match "Blau" as target.
        suche = line->text();
        line->clear();
        WidgetEingabe::tippe(line, QStringLiteral("blau"));
        QTest::keyClick(line, Qt::Key_Return);
    });
    l.tippe(0, 0, QStringLiteral("B"));
    QCOMPARE(titel, QStringLiteral("Zur Verfügung stehende Werte"));
    QCOMPARE(suche, QStringLiteral("B"));
    QCOMPARE(l.tabelle->getString(0, 1), QStringLiteral("Blau"));
    QCOMPARE(l.gespeichert(), (QList<QPair<QString, QString>>{{QStringLiteral("B"), QStringLiteral("Blau")}}));
    // Each target cell but the input row's has a value button.
    QVERIFY(l.tabelle->getItem(0, 1)->isButton());
    QVERIFY(!l.tabelle->getItem(1, 1)->isButton());

    imAuswahlDialog([&](DlgNummerNamenAuswahl *dlg) {
        suche = dlg->findChild<QLineEdit *>(QStringLiteral("Line_suche"))->text();
        dlg->reject();
    });
    // This time the search starts with the present target. Rejecting the dialog leaves "Blau" in
    // the cell.
    emit l.tabelle->buttonClicked(0, 1);
    QCOMPARE(suche, QStringLiteral("Blau"));
    QCOMPARE(l.tabelle->getString(0, 1), QStringLiteral("Blau"));
}

void TestDlgFilterVergleichsListe::ignorieren()
{
    Liste l;
    // Index 4 drops matching records. Targets have no meaning then, so their column is hidden
    // along with the warnings.
    waehle(kind<QComboBox>(l.dlg.get(), "Combo_vergleichsliste_aktion"), 4);
    QVERIFY(l.tabelle->isColumnHidden(1));
    QVERIFY(l.tabelle->isColumnHidden(2));
    l.tippe(0, 0, QStringLiteral("X"));
    kind<QPushButton>(l.dlg.get(), "But_ok")->click();
    DatenFilter::WertMap gefiltert;
    // A true return means dropped: "X" is in the list and goes, "Y" is not and stays. The filter
    // handed in is used, so OK has to come first.
    QVERIFY(l.filter.data()->filterDatensatz({{Einkaufspreis, QStringLiteral("X")}}, gefiltert));
    QVERIFY(!l.filter.data()->filterDatensatz({{Einkaufspreis, QStringLiteral("Y")}}, gefiltert));
}

// Clicks on the header sort up and down in turn. The first click has a single entry to sort, the
// second gives C, B, A and the third A, B, C. The empty row stays last each time, and the stored
// pairs follow the new order.
void TestDlgFilterVergleichsListe::sortieren()
{
    Liste l;
    l.tippe(0, 0, QStringLiteral("B"));
    emit l.tabelle->horizontalHeader()->sectionClicked(0);
    QCOMPARE(l.tabelle->getString(0, 0), QStringLiteral("B"));
    l.tippe(1, 0, QStringLiteral("C"));
    l.tippe(2, 0, QStringLiteral("A"));
    emit l.tabelle->horizontalHeader()->sectionClicked(0);
    QCOMPARE(l.tabelle->getString(0, 0), QStringLiteral("C"));
    QCOMPARE(l.tabelle->getString(2, 0), QStringLiteral("A"));
    QCOMPARE(l.tabelle->getString(3, 0), QString());
    emit l.tabelle->horizontalHeader()->sectionClicked(0);
    QCOMPARE(l.tabelle->getString(0, 0), QStringLiteral("A"));
    QCOMPARE(l.tabelle->getString(3, 0), QString());
    QCOMPARE(l.gespeichert().first().first, QStringLiteral("A"));
    QCOMPARE(l.gespeichert().size(), 3);
}

void TestDlgFilterVergleichsListe::kontextMenue()
{
    Liste l;
    l.tippe(0, 0, QStringLiteral("A"));
    l.tippe(1, 0, QStringLiteral("B"));
    l.tabelle->selectRow(1);
    QStringList eintraege;
    // Names the entry to choose and collects the texts of the menu. It comes before the signal,
    // which opens the menu.
    imMenu(QStringLiteral("&Suchmuster in die Spalte Zielwert kopieren"), &eintraege);
    emit l.tabelle->contextMenuRequested(1, 0);
    QCOMPARE(eintraege, (QStringList{QStringLiteral("&Markiertes Suchmuster löschen"),
                                     QStringLiteral("&Suchmuster in die Spalte Zielwert kopieren"),
                                     QStringLiteral("&Festen Inhalt beim Zielwert setzen")}));
    QCOMPARE(l.gespeichert().at(1), qMakePair(QStringLiteral("B"), QStringLiteral("B")));

    // Takes in the empty row as well. With several rows selected the menu offers other texts than
    // for a single one.
    l.tabelle->selectAll();
    eintraege.clear();
    imMenu(QStringLiteral("&Alle markierten Suchmuster löschen"), &eintraege);
    emit l.tabelle->contextMenuRequested(0, 0);
    QCOMPARE(eintraege.at(2),
             QStringLiteral("Bei allen markierten Zeilen einen &festen Inhalt in der Spalte Zielwert setzen..."));
    // The input row went too; the check gives a new one.
    QCOMPARE(l.tabelle->rowCount(), 1);
    QVERIFY(l.gespeichert().isEmpty());
}

// Fills the patterns from the different values of a column in a CSV file. The first column holds
// A, B, A, an empty value and a.
void TestDlgFilterVergleichsListe::streuungLaden()
{
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("werte.csv"));
    QFile datei(pfad);
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.write("A;1\nB;2\nA;3\n;4\na;5\n");
    // Closed before the reader is used, so that the buffered text is really in the file.
    datei.close();

    TzSmartPointer<DatenFilter> filter = neuerFilter();
    CSVImportFormat format;
    format.ersteDatei = pfad;
    format.zeichensatzName = QStringLiteral("UTF-8");
    format.trenner = QLatin1Char(';');
    format.begrenzer = QLatin1Char('"');
    format.startZeile = 0;
    format.datenFilter = filter;
    // File column 0 belongs to Artikelnummer and column 1 to Einkaufspreis. Verkaufspreis has
    // none, which the first click relies on.
    format.spaltenListe = {{0, Artikelnummer}, {1, Einkaufspreis}};
    DateiCSV leser(format);

    Boxen boxen;
    // The answer for the next message box. 0 goes on with the action, and 1 further down cancels
    // it.
    boxen.antworten = {0};
    DlgFilter dlg(Einkaufspreis, filter, &leser);
    dlg.show();
    waehleTyp(&dlg, DatenFilter::TypVergleichsListe);
    auto *tabelle = kind<TzTable>(&dlg, "Tab_vergleichsliste");
    auto *quelle = kind<TzComboBox>(&dlg, "Combo_vergleichsliste_quellspalte");
    auto *knopf = kind<QPushButton>(&dlg, "But_vergleichsliste_streuung");
    QVERIFY(knopf->isVisible());

    // A column the file does not have.
    quelle->setCurrentItemEnum(Verkaufspreis);
    knopf->click();
    QCOMPARE(boxen.texte(), QStringList{QStringLiteral("Die Spalte Verkaufspreis ist keiner Spalte in der Datei zugewiesen.")});

    quelle->setCurrentItemEnum(Artikelnummer);
    tabelle->setString(0, 0, QStringLiteral("a"));
    emit tabelle->contentChanged(0, 0, QStringLiteral("a"));
    boxen.gesehen.clear();
    boxen.antworten = {0};
    knopf->click();
    QCOMPARE(boxen.gesehen.size(), 1);
    QVERIFY(boxen.gesehen.first().text.startsWith(
        QStringLiteral("Es werden nun alle verschiedenen Werte, die in der Spalte Artikelnummer vorkommen")));
    QStringList muster;
    for (int row = 0; row < tabelle->rowCount(); ++row)
        muster << tabelle->getString(row, 0);
    // "a" is there already and blocks "A" while case is ignored.
    QCOMPARE(muster, (QStringList{QStringLiteral("a"), QStringLiteral("B"), QString()}));

    klicke(kind<QCheckBox>(&dlg, "Check_vergleichsliste_grossklein"));
    // With case respected, "A" differs from "a" and is added behind the two present patterns. "B"
    // is not added again and the empty value is still left out.
    boxen.antworten = {0};
    knopf->click();
    muster.clear();
    for (int row = 0; row < tabelle->rowCount(); ++row)
        muster << tabelle->getString(row, 0);
    QCOMPARE(muster, (QStringList{QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("A"), QString()}));

    // Cancelled, nothing is read.
    boxen.antworten = {1};
    knopf->click();
    QCOMPARE(tabelle->rowCount(), 4);
}

// The helper has shown the dialog and passes no file, so the button is missing for that reason and
// not because its window is hidden.
void TestDlgFilterVergleichsListe::ohneDateiKeinStreuungsKnopf()
{
    Liste l;
    QVERIFY(!kind<QPushButton>(l.dlg.get(), "But_vergleichsliste_streuung")->isVisible());
}

// Reads pairs from a file through the import dialog and merges them with the list, which already
// holds A with the target "alt".
void TestDlgFilterVergleichsListe::csvImport()
{
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("paare.csv"));
    CSVImportTestHilfe::schreibe(datei, "Muster;Ziel\nX;1\nY;5\nX;2\n;leer\nA;neu\n");
    Liste l;
    l.tippe(0, 0, QStringLiteral("A"));
    l.tippe(0, 1, QStringLiteral("alt"));
    auto *knopf = kind<QPushButton>(l.dlg.get(), "But_vergleichsliste_csvimport");
    QVERIFY(knopf->isVisible());

    // Set when the import dialog has been met. Without this check the test could miss that the
    // dialog never opened and its steps never ran.
    bool gesehen = false;
    CSVImportTestHilfe::imDialog<DlgCSVImport>(this, &gesehen, [datei](DlgCSVImport *import) {
        const QList<ImportAttribut> attribute = import->getSeite()->getImportAttribute();
        QCOMPARE(attribute.mid(1, 2),
                 (QList<ImportAttribut>{ImportAttribut(0, QStringLiteral("Suchmuster"), QStringLiteral("suchmuster"),
                                                       QString(), 0),
                                        ImportAttribut(1, QStringLiteral("Zielwert"), QStringLiteral("zielwert"),
                                                       QString(), 0)}));
        CSVImportTestHilfe::waehleDatei(import, datei);
        CSVImportTestHilfe::setzeStartzeile(import, 2);
        CSVImportTestHilfe::zuordnen(import->getSeite(), CSVImportTestHilfe::links(import), 0, 0);
        CSVImportTestHilfe::zuordnen(import->getSeite(), CSVImportTestHilfe::links(import), 1, 1);
        klicke(kind<QPushButton>(import, "But_importieren"));
    });
    klicke(knopf);
    QVERIFY(gesehen);

    // X twice keeps one row with the later target; A was there and is
    // overwritten; an empty pattern is left out.
    QCOMPARE(l.gespeichert(), (QList<QPair<QString, QString>>{{QStringLiteral("A"), QStringLiteral("neu")},
                                                             {QStringLiteral("X"), QStringLiteral("2")},
                                                             {QStringLiteral("Y"), QStringLiteral("5")}}));
    // Three pairs and the empty row for the next entry, which gets the following number in the
    // header.
    QCOMPARE(l.tabelle->rowCount(), 4);
    QCOMPARE(l.kopf(3), QStringLiteral("4"));
    QCOMPARE(l.tabelle->getString(3, 0), QString());
}

// First an import that is refused, then one that is cancelled. The list must be the same as before
// in the end.
void TestDlgFilterVergleichsListe::csvImportAbgebrochen()
{
    Liste l;
    l.tippe(0, 0, QStringLiteral("A"));
    bool gesehen = false;
    CSVImportTestHilfe::imDialog<DlgCSVImport>(this, &gesehen, [](DlgCSVImport *import) {
        // Without a column for the search pattern the import does not start.
        Boxen boxen;
        klicke(kind<QPushButton>(import, "But_importieren"));
        QCOMPARE(boxen.texte().size(), 1);
        // After the message the import dialog is still open, so the user can assign the missing
        // column or cancel.
        QVERIFY(import->isVisible());
        klicke(kind<QPushButton>(import, "But_abbrechen"));
    });
    klicke(kind<QPushButton>(l.dlg.get(), "But_vergleichsliste_csvimport"));
    QVERIFY(gesehen);
    QCOMPARE(l.gespeichert(), (QList<QPair<QString, QString>>{{QStringLiteral("A"), QString()}}));
}

QTEST_MAIN(TestDlgFilterVergleichsListe)
#include "tst_dlgfilter_vergleichsliste.moc"
