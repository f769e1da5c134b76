/*
 * Tests the article choice dialog by building it from fixture positions and inspecting its table,
 * labels and returned positions. Most tests construct the dialog, reach its widgets by object
 * name, find a row by article id because the dialog sorts the rows itself, and compare either
 * cells or the positions it hands back. The tests of user input run the dialog and click or type
 * into it from a lambda. User settings, the server configuration and the stored window geometry
 * are shared by all tests, so init() puts them back before each run, and a test that needs other
 * values sets them before it constructs the dialog.
 */
#include "client/basket/dlgkordoartikelauswahl.h"

#include "tests/client/basket/artikeltesthilfe.h"
#include "tests/support/widgeteingabe.h"
#include "tests/widgets/views/tabellentesthilfe.h"
#include "utils/tzfarben.h"
#include "utils/tzsettings.h"
#include "widgets/views/tztable.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QScreen>
#include <QtTest>

using namespace ArtikelTest;
using D = DlgKordoArtikelAuswahl;

// addColumn and QFETCH carry a value by its metatype; this is the type of the expected column set
// in visibleColumns.
Q_DECLARE_METATYPE(QSet<int>)

namespace {

// Ids 101 to 104 in fixture order, which is not the order on screen: sorted by stock, the rows
// stand 101, 103, 102, 104.
const QList<int> kAlle{BelagVorn, BelagHinten, Scheibe, Sattel};

// Gives null when the dialog has no such table; form() checks for that, the other tests rely on it
// being there.
TzTable *tabelle(QDialog &dialog)
{
    return dialog.findChild<TzTable *>(QStringLiteral("Tab"));
}

// Logical column numbers in ascending order, whatever place the header shows them at, so the
// result can be compared with a sorted list.
QList<int> sichtbareSpalten(const TzTable *tab)
{
    QList<int> sichtbar;
    for (int column = 0; column < tab->columnCount(); ++column) {
        if (!tab->isColumnHidden(column))
            sichtbar.append(column);
    }
    return sichtbar;
}

// A QSet has no defined order, so the expected columns are sorted before they are compared with
// those of sichtbareSpalten().
QList<int> sortiert(const QSet<int> &spalten)
{
    QList<int> liste = spalten.values();
    std::sort(liste.begin(), liste.end());
    return liste;
}

// Finds the row by the id in the first column, which holds its value although it is hidden. With
// repeated ids the topmost row wins; -1 means the article is not listed.
int zeileVon(const TzTable *tab, int artikelId)
{
    for (int row = 0; row < tab->rowCount(); ++row) {
        if (tab->getInteger(row, D::SpalteArtikelId) == artikelId)
            return row;
    }
    return -1;
}

// Keeps the order of the rows passed in, so a comparison also checks the order in which the table
// reports its selection.
QList<int> ids(const TzTable *tab, const QList<int> &rows)
{
    QList<int> liste;
    for (int row : rows)
        liste.append(tab->getInteger(row, D::SpalteArtikelId));
    return liste;
}

// An empty handle becomes 0, which is no id of the fixture. A position that is set must have an
// article, since the id is read through it.
QList<int> ids(const QList<KordoVerkaufsPositionsWrapper> &positionen)
{
    QList<int> liste;
    for (const KordoVerkaufsPositionsWrapper &p : positionen)
        liste.append(p.isNull() ? 0 : p->getArtikel()->getId());
    return liste;
}

// The click goes to the viewport, as that is the widget of a table view that receives the mouse.
// The modifier decides whether a click replaces, adds to or extends the selection.
void klickeZeile(TzTable *tab, int row, Qt::KeyboardModifiers modifier = Qt::NoModifier)
{
    QTest::mouseClick(tab->viewport(), Qt::LeftButton, modifier,
                      TabellenTest::zellRect(tab, row, D::SpalteBeschreibung).center());
}

// Radio buttons and check boxes react on their mark and text only.
void klickeMarke(QAbstractButton *knopf)
{
    // Six pixels from the left edge hits the mark; the middle of a button stretched by its layout
    // may lie beyond its text and do nothing.
    QTest::mouseClick(knopf, Qt::LeftButton, Qt::NoModifier, QPoint(6, knopf->height() / 2));
}

// The text as displayed, in contrast to getMenge() and getPreis(), which give the value behind the
// cell. The row must exist, so check the result of zeileVon() first.
QString text(const TzTable *tab, int row, int column)
{
    return tab->getItem(row, column)->getText();
}

} // namespace

// The article choice: which columns it shows for which articles and
// settings, what each row says about stock and prices, in which order, and
// which positions come back for the rows the user picks.
class TestDlgKordoArtikelAuswahl : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls initTestCase() once at the start and init() before every test function and
    // every data row. A slot ending in _data supplies the rows for the slot of the same name and
    // runs before init() does.
    void initTestCase();
    void init();

    void form();
    void visibleColumns_data();
    void visibleColumns();
    void rowContents_data();
    void rowContents();
    void orderAndStartRow_data();
    void orderAndStartRow();
    void modeTexts_data();
    void modeTexts();
    void userPicksOneRow_data();
    void userPicksOneRow();
    void userPicksSeveralRows();
    void addOnsStartWithMultipleChoice();
    void selectArtikel();
    void positionsWithoutArticleAndRepeatedIds();
    void geometryKept();
    void firstShownOverItsWindow();
    void storedSizeDoesNotCutTheColumns();
    void hiddenPricesStayHidden_data();
    void hiddenPricesStayHidden();
};

// The expected texts such as "40,00" and "ab 12,34" have a decimal comma, so the number format is
// settled here before the first dialog is built.
void TestDlgKordoArtikelAuswahl::initTestCase()
{
    WarenkorbTest::initProgramm();
    TabellenTest::setzeDeutscheZahlen();
}

// Undoes what a previous test left behind: visibleColumns() and hiddenPricesStayHidden() switch
// the display settings, and closed dialogs leave geometry under "Anpassen/". Without the removal,
// the fixed size in form() and the first placing in firstShownOverItsWindow() would depend on the
// order of the tests. Stock mode 1 is "nur_bei_mangel".
void TestDlgKordoArtikelAuswahl::init()
{
    KordoSettings::instance()->setBestaendeAnzeigen(true);
    KordoSettings::instance()->setVerkaufspreiseAnzeigen(true);
    KordoSettings::getTzSettings()->removeStartingWith(QStringLiteral("Anpassen/"));
    setConfig(1, true);
}

// Pins down the object names the other tests search by, the captions and the state of the table
// before any input. The exact size holds only without a stored one, which init() ensures.
void TestDlgKordoArtikelAuswahl::form()
{
    D dialog(positionen(kAlle), QStringLiteral("BP 10"), D::ModusArtikelnummer);
    QCOMPARE(dialog.objectName(), QStringLiteral("DlgKordoArtikelAuswahl"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Artikelauswahl"));
    QCOMPARE(dialog.size(), QSize(757, 248));

    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("But_ok"));
    auto *abbrechen = dialog.findChild<QPushButton *>(QStringLiteral("But_abbrechen"));
    // QVERIFY leaves the test function when it fails, so the pointers below are used only when
    // both buttons were found.
    QVERIFY(ok && abbrechen);
    QCOMPARE(ok->text(), QStringLiteral("&OK"));
    QVERIFY(ok->isDefault());
    QVERIFY(!ok->icon().isNull());
    QCOMPARE(abbrechen->text(), QStringLiteral("&Abbrechen"));
    QVERIFY(!abbrechen->icon().isNull());
    QCOMPARE(dialog.findChild<QCheckBox *>(QStringLiteral("Check_mehrfachauswahl"))->text(),
             QStringLiteral("&Mehrfachauswahl"));
    QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("Lblv_info")));

    TzTable *tab = tabelle(dialog);
    QVERIFY(tab);
    QCOMPARE(tab->columnCount(), 11);
    QStringList captions;
    for (int column = 0; column < tab->columnCount(); ++column)
        captions << tab->model()->headerData(column, Qt::Horizontal).toString();
    // This is the logical order, 0 to 10, and the numbers in visibleColumns_data() refer to it.
    // The order on screen differs and is checked in storedSizeDoesNotCutTheColumns().
    QCOMPARE(captions, (QStringList{"ArtikelID", "Artikelnummer", "Kurznummer", "Beschreibung", "Hersteller",
                                    "Extern", "Bestand", "Ersatzbestand", "Preis", "Hinweis",
                                    "Zusätzliche Beschreibung"}));
    QVERIFY(tab->verticalHeader()->isHidden());
    QCOMPARE(tab->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(tab->selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(tab->isSortingEnabled());
    QVERIFY(!tab->showGrid());
    QCOMPARE(tab->rowCount(), 4);
    // The long hint of BelagHinten must not push the other columns out of view, hence an upper
    // limit for this column.
    QVERIFY(tab->columnWidth(D::SpalteHinweis) <= 300);

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    WidgetEingabe::bild(&dialog, QStringLiteral("artikelauswahl"));
}

// Each row names the articles, the server's stock mode (0 off, 1 when short, 2 always), the user's
// stock setting, the server's permission for prices, the dialog mode (0 entered number, 1
// substitutes, 2 add-ons) and the columns expected. Column 0, the id, is in none of the sets.
void TestDlgKordoArtikelAuswahl::visibleColumns_data()
{
    QTest::addColumn<QList<int>>("artikel");
    QTest::addColumn<int>("bestandsAnzeige");
    QTest::addColumn<bool>("bestaende");
    QTest::addColumn<bool>("verkaufspreise");
    QTest::addColumn<int>("modus");
    QTest::addColumn<QSet<int>>("sichtbar");

    const QSet<int> alle{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // subtract() changes the set it is called on, so it works on a copy and alle stays whole for
    // the next row. For example, ohne({7}) gives 1 to 6 and 8 to 10.
    auto ohne = [&alle](const QSet<int> &weg) { return QSet<int>(alle).subtract(weg); };

    QTest::newRow("everything shown") << kAlle << 1 << true << true << 0 << alle;
    QTest::newRow("always show stock") << kAlle << 2 << true << true << 0 << alle;
    // Scheibe has no calculated price (no tier) and no supplier price.
    QTest::newRow("no calculated or supplier price")
        << QList<int>{Scheibe} << 1 << true << true << 0 << QSet<int>{1, 3, 4, 5, 6, 10};
    // Sattel has no price of its own, but its one supplier offers 20,00, and that is enough for
    // column 8. It has no external text, hint or sales text, so 5, 9 and 10 are absent.
    QTest::newRow("supplier price alone shows price")
        << QList<int>{Sattel} << 1 << true << true << 0 << QSet<int>{1, 3, 4, 6, 7, 8};
    QTest::newRow("substitutes never show replacement stock") << kAlle << 1 << true << true << 1 << ohne({7});
    QTest::newRow("add-ons show replacement stock") << kAlle << 1 << true << true << 2 << alle;
    // The server's mode 0 takes away all three stock columns, 5 to 7, whereas the user's own
    // setting in the next row takes away only column 5.
    QTest::newRow("stock display off") << kAlle << 0 << true << true << 0 << ohne({5, 6, 7});
    QTest::newRow("user hides stock") << kAlle << 1 << false << true << 0 << ohne({5});
    QTest::newRow("sales prices not permitted") << kAlle << 1 << true << false << 0 << ohne({8});
    // With nothing listed, the number, description, manufacturer and stock columns remain; these
    // four appear in every row here that does not switch the stock display off.
    QTest::newRow("no articles") << QList<int>{} << 1 << true << true << 0 << QSet<int>{1, 3, 4, 6};
}

void TestDlgKordoArtikelAuswahl::visibleColumns()
{
    QFETCH(QList<int>, artikel);
    QFETCH(int, bestandsAnzeige);
    QFETCH(bool, bestaende);
    QFETCH(bool, verkaufspreise);
    QFETCH(int, modus);
    QFETCH(QSet<int>, sichtbar);

    // Both settings are in place before the dialog is constructed, because its columns are
    // compared right after construction, without it being shown.
    setConfig(bestandsAnzeige, verkaufspreise);
    KordoSettings::instance()->setBestaendeAnzeigen(bestaende);
    D dialog(positionen(artikel), QStringLiteral("BP"), modus);
    QCOMPARE(sichtbareSpalten(tabelle(dialog)), sortiert(sichtbar));
}

// Stock, replacement stock and price each come as a text and a value, since the cell shows words
// or a prefix while it holds a number: "auf Nachfrage" goes with 0 and "ab 12,34" with 12.34.
void TestDlgKordoArtikelAuswahl::rowContents_data()
{
    QTest::addColumn<int>("artikel");
    QTest::addColumn<QString>("extern_");
    QTest::addColumn<QString>("bestand");
    QTest::addColumn<double>("bestandWert");
    QTest::addColumn<QString>("ersatz");
    QTest::addColumn<double>("ersatzWert");
    QTest::addColumn<QString>("preis");
    QTest::addColumn<double>("preisWert");
    QTest::addColumn<QString>("hinweis");
    QTest::addColumn<QString>("verkaufstext");
    QTest::addColumn<QColor>("bestandFarbe");
    QTest::addColumn<QColor>("externFarbe");

    // An invalid colour stands for a cell that must be neither green nor yellow; rowContents()
    // tells the two cases apart with isValid().
    const QColor keine;
    // Stock 5 for a sales unit of 1: the replacement stock behind it is not shown.
    QTest::newRow("stock above sales unit") << int(BelagVorn) << "" << "verfügbar" << 5.0 << "" << 0.0 << "40,00"
                                            << 40.0 << "Nur Vorderachse" << "" << Tz::getFarbeGruen() << keine;
    // The suppliers that can deliver offer 12,34 twice and 15,00; the one that
    // cannot (9,00) and the one without price add nothing.
    QTest::newRow("several supplier prices")
        << int(BelagHinten) << "" << "auf Nachfrage" << 0.0 << "" << 0.0 << "ab 12,34" << 12.34
        << "Lieferung in 2 Tagen; Auslauf & Restposten" << "" << keine << keine;
    // Stock 2 does not cover the sales unit of 4, so the cell names the amount and is yellow. The
    // replacement stock is 10 - 2 = 8, which covers it and reads just "verfügbar".
    QTest::newRow("replacement stock for a larger sales unit")
        << int(Scheibe) << "morgen" << "2 verfügbar" << 2.0 << "verfügbar" << 8.0 << "" << 0.0 << ""
        << "Satzpreis für 4 Stück" << Tz::getFarbeGelb() << Tz::getFarbeGruen();
    // The fixture's stock of -3 is shown and held as 0. A single supplier price appears without
    // the "ab" that BelagHinten gets for its differing prices.
    QTest::newRow("negative stock, one supplier price")
        << int(Sattel) << "" << "auf Nachfrage" << 0.0 << "verfügbar" << 2.0 << "20,00" << 20.0 << "" << ""
        << keine << keine;
}

// The dialog always lists all four articles, so each row is also checked for not taking over
// anything from its neighbours.
void TestDlgKordoArtikelAuswahl::rowContents()
{
    QFETCH(int, artikel);
    QFETCH(QString, extern_);
    QFETCH(QString, bestand);
    QFETCH(double, bestandWert);
    QFETCH(QString, ersatz);
    QFETCH(double, ersatzWert);
    QFETCH(QString, preis);
    QFETCH(double, preisWert);
    QFETCH(QString, hinweis);
    QFETCH(QString, verkaufstext);
    QFETCH(QColor, bestandFarbe);
    QFETCH(QColor, externFarbe);

    D dialog(positionen(kAlle), QStringLiteral("BP"), D::ModusArtikelnummer);
    const TzTable *tab = tabelle(dialog);
    const int row = zeileVon(tab, artikel);
    // Stops here when the article is missing, as the cell accesses below need a valid row.
    QVERIFY(row >= 0);

    QCOMPARE(text(tab, row, D::SpalteExtern), extern_);
    QCOMPARE(text(tab, row, D::SpalteBestand), bestand);
    QCOMPARE(tab->getMenge(row, D::SpalteBestand).toDouble(), bestandWert);
    QCOMPARE(text(tab, row, D::SpalteErsatzbestand), ersatz);
    QCOMPARE(tab->getMenge(row, D::SpalteErsatzbestand).toDouble(), ersatzWert);
    QCOMPARE(text(tab, row, D::SpaltePreis), preis);
    QCOMPARE(tab->getPreis(row, D::SpaltePreis).toDouble(), preisWert);
    QCOMPARE(text(tab, row, D::SpalteHinweis), hinweis);
    QCOMPARE(text(tab, row, D::SpalteVerkaufstext), verkaufstext);

    // Only partly or fully available cells are coloured.
    const auto farbe = [tab, row](int column) {
        // A cell without a background yields a default brush, whose colour is valid and black.
        // That is why the uncoloured case below is tested against green and yellow and not for an
        // invalid colour.
        return tab->model()->data(tab->model()->index(row, column), Qt::BackgroundRole).value<QBrush>().color();
    };
    for (const auto &zelle : {qMakePair(int(D::SpalteBestand), bestandFarbe), qMakePair(int(D::SpalteExtern), externFarbe)}) {
        if (zelle.second.isValid()) {
            QCOMPARE(farbe(zelle.first), zelle.second);
        } else {
            QVERIFY(farbe(zelle.first) != Tz::getFarbeGruen());
            QVERIFY(farbe(zelle.first) != Tz::getFarbeGelb());
        }
    }
}

// The start row is the article whose number equals the search text once case, blanks and
// punctuation are ignored; otherwise it is the top row. "bp-101" leads to BelagHinten, the third
// row, so there the match and not the fallback decides.
void TestDlgKordoArtikelAuswahl::orderAndStartRow_data()
{
    QTest::addColumn<QString>("suchText");
    QTest::addColumn<int>("aktuell");

    QTest::newRow("exact number") << "BP 100" << int(BelagVorn);
    QTest::newRow("case, blanks and punctuation differ") << "bp-101" << int(BelagHinten);
    QTest::newRow("only a prefix") << "BP 10" << int(BelagVorn);
    QTest::newRow("nothing matches") << "XY" << int(BelagVorn);
}

void TestDlgKordoArtikelAuswahl::orderAndStartRow()
{
    QFETCH(QString, suchText);
    QFETCH(int, aktuell);

    // The positions go in unsorted, so the order compared below can only come from the dialog.
    D dialog(positionen({Sattel, BelagHinten, Scheibe, BelagVorn}), suchText, D::ModusArtikelnummer);
    const TzTable *tab = tabelle(dialog);
    // Stock descending; equal stock (none at all) by article number.
    QList<int> alleZeilen;
    for (int row = 0; row < tab->rowCount(); ++row)
        alleZeilen << row;
    // Stock 5, 2, 0 and -3, the last counting as 0, so BelagHinten and Sattel tie and their
    // numbers decide.
    QCOMPARE(ids(tab, alleZeilen), (QList<int>{BelagVorn, Scheibe, BelagHinten, Sattel}));
    QCOMPARE(tab->currentRow(), zeileVon(tab, aktuell));
    QCOMPARE(tab->currentColumn(), int(D::SpalteArtikelnummer));
    // The start row must be selected as well as current: Return or OK without any click then
    // returns this article.
    QCOMPARE(ids(tab, tab->getSelectedRows()), QList<int>{aktuell});
}

// The search text contains angle brackets so that a label treating it as markup would show
// something else. An unknown mode such as 7 leaves the info empty and falls back to the plain
// title and single choice.
void TestDlgKordoArtikelAuswahl::modeTexts_data()
{
    QTest::addColumn<int>("modus");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<bool>("mehrfach");

    QTest::newRow("entered number") << 0 << "Es wurden mehrere Artikelnummern gefunden, die mit \"BP <1>\" beginnen."
                                    << "Artikelauswahl" << false;
    QTest::newRow("substitutes") << 1 << "Es wurden Ersatzartikel zu \"BP <1>\" gefunden:" << "Ersatzartikelauswahl"
                                 << false;
    QTest::newRow("add-ons") << 2 << "Es wurden Zusatzartikel für \"BP <1>\" gefunden:" << "Zusatzartikelauswahl"
                             << true;
    QTest::newRow("unknown mode") << 7 << "" << "Artikelauswahl" << false;
}

void TestDlgKordoArtikelAuswahl::modeTexts()
{
    QFETCH(int, modus);
    QFETCH(QString, info);
    QFETCH(QString, titel);
    QFETCH(bool, mehrfach);

    D dialog(positionen(kAlle), QStringLiteral("BP <1>"), modus);
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("Lblv_info"));
    QCOMPARE(label->text(), info);
    // The search text is shown as typed, never as markup.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(dialog.windowTitle(), titel);
    QCOMPARE(dialog.findChild<QCheckBox *>(QStringLiteral("Check_mehrfachauswahl"))->isChecked(), mehrfach);
    // The tick and the table's selection mode must agree from the start, not only after the user
    // has clicked the box.
    QCOMPARE(tabelle(dialog)->selectionMode(),
             mehrfach ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

// The result is 1 for accepted and 0 for rejected. After a rejection getMarkiertePositionen()
// still gives the selected row, so a caller has to look at the result before using the positions.
// Escape without a click leaves BelagVorn, preselected by "BP 100".
void TestDlgKordoArtikelAuswahl::userPicksOneRow_data()
{
    QTest::addColumn<QString>("weg");
    QTest::addColumn<int>("ergebnis");
    QTest::addColumn<QList<int>>("gewaehlt");

    QTest::newRow("click and OK") << "ok" << 1 << QList<int>{Sattel};
    QTest::newRow("click and Return") << "return" << 1 << QList<int>{Sattel};
    QTest::newRow("double click") << "doppelklick" << 1 << QList<int>{Sattel};
    // From the preselected BelagVorn one step down is Scheibe, the second row by stock.
    QTest::newRow("arrow down and Return") << "pfeil" << 1 << QList<int>{Scheibe};
    QTest::newRow("click and Abbrechen") << "abbrechen" << 0 << QList<int>{Sattel};
    QTest::newRow("Escape") << "escape" << 0 << QList<int>{BelagVorn};
}

void TestDlgKordoArtikelAuswahl::userPicksOneRow()
{
    QFETCH(QString, weg);
    QFETCH(int, ergebnis);
    QFETCH(QList<int>, gewaehlt);

    const QList<KordoVerkaufsPositionsWrapper> liste = positionen(kAlle);
    D dialog(liste, QStringLiteral("BP 100"), D::ModusArtikelnummer);
    TzTable *tab = tabelle(dialog);
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("But_ok"));
    auto *abbrechen = dialog.findChild<QPushButton *>(QStringLiteral("But_abbrechen"));

    bool offen = false;
    // The lambda acts on the running dialog, and each of its branches ends with an input that
    // closes it; the result is available only after that.
    const int result = WidgetEingabe::fuehreAus(
        &dialog,
        [&] {
            const int row = zeileVon(tab, Sattel);
            if (weg == QLatin1String("ok")) {
                klickeZeile(tab, row);
                QTest::mouseClick(ok, Qt::LeftButton);
            } else if (weg == QLatin1String("return")) {
                klickeZeile(tab, row);
                QTest::keyClick(tab, Qt::Key_Return);
            } else if (weg == QLatin1String("doppelklick")) {
                // Aims at the manufacturer column, while klickeZeile() uses the description: a
                // double click counts on other cells of the row too.
                TabellenTest::doppelklick(tab, TabellenTest::zellRect(tab, row, D::SpalteHersteller).center());
            } else if (weg == QLatin1String("pfeil")) {
                tab->setFocus();
                QTest::keyClick(tab, Qt::Key_Down);
                QTest::keyClick(tab, Qt::Key_Return);
            } else if (weg == QLatin1String("abbrechen")) {
                klickeZeile(tab, row);
                QTest::mouseClick(abbrechen, Qt::LeftButton);
            } else {
                QTest::keyClick(tab, Qt::Key_Escape);
            }
        },
        &offen);
    QVERIFY(!offen);
    QCOMPARE(result, ergebnis);

    // The dialog object outlives its closing, so the selection can still be read from its table.
    const QList<KordoVerkaufsPositionsWrapper> markiert = dialog.getMarkiertePositionen();
    QCOMPARE(ids(markiert), gewaehlt);
    // The caller's own positions come back, not copies.
    const KordoVerkaufsPosition *original = nullptr;
    // The ids in kAlle are distinct, so exactly one of the passed positions matches.
    for (const KordoVerkaufsPositionsWrapper &p : liste) {
        if (p->getArtikel()->getId() == gewaehlt.first())
            original = p.data();
    }
    QCOMPARE(markiert.first().data(), original);
}

// Follows the selection through ticking, unticking and ticking again. Control is held from the
// second click on, so only the check box decides whether a row is added or replaces the other.
void TestDlgKordoArtikelAuswahl::userPicksSeveralRows()
{
    D dialog(positionen(kAlle), QStringLiteral("BP 100"), D::ModusArtikelnummer);
    TzTable *tab = tabelle(dialog);
    auto *mehrfach = dialog.findChild<QCheckBox *>(QStringLiteral("Check_mehrfachauswahl"));
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("But_ok"));

    // Filled inside the lambda and compared after the dialog has closed, because a failing
    // QCOMPARE in a lambda leaves only the lambda and not the test.
    QList<int> nachAbwahl;
    const int result = WidgetEingabe::fuehreAus(&dialog, [&] {
        // Without the tick a second click replaces the first row.
        klickeZeile(tab, zeileVon(tab, Sattel));
        klickeZeile(tab, zeileVon(tab, Scheibe), Qt::ControlModifier);
        QCOMPARE(ids(tab, tab->getSelectedRows()), QList<int>{Scheibe});

        klickeMarke(mehrfach);
        QVERIFY(mehrfach->isChecked());
        // Adds Sattel to the selected Scheibe and makes it the current row, which is why Sattel is
        // the one left after unticking.
        klickeZeile(tab, zeileVon(tab, Sattel), Qt::ControlModifier);
        QCOMPARE(ids(tab, tab->getSelectedRows()), (QList<int>{Scheibe, Sattel}));

        // Unticking keeps only the current row.
        klickeMarke(mehrfach);
        nachAbwahl = ids(tab, tab->getSelectedRows());

        // Ticking again keeps Sattel selected, and the next click adds BelagVorn. Although clicked
        // last, BelagVorn is returned first, as it is the top row.
        klickeMarke(mehrfach);
        klickeZeile(tab, zeileVon(tab, BelagVorn), Qt::ControlModifier);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    QCOMPARE(result, 1);
    QCOMPARE(nachAbwahl, QList<int>{Sattel});
    // Top to bottom as the rows stand.
    QCOMPARE(ids(dialog.getMarkiertePositionen()), (QList<int>{BelagVorn, Sattel}));
}

// Add-on mode begins with the box ticked, so a shift click extends the selection without further
// preparation. "BP 102" preselects Scheibe in the second row, and BelagHinten stands right below
// it.
void TestDlgKordoArtikelAuswahl::addOnsStartWithMultipleChoice()
{
    D dialog(positionen(kAlle), QStringLiteral("BP 102"), D::ModusZusatzartikel);
    TzTable *tab = tabelle(dialog);
    const int result = WidgetEingabe::fuehreAus(&dialog, [&] {
        klickeZeile(tab, zeileVon(tab, BelagHinten), Qt::ShiftModifier);
        QTest::keyClick(tab, Qt::Key_Return);
    });
    QCOMPARE(result, 1);
    // From the preselected add-on down to the clicked one.
    QCOMPARE(ids(dialog.getMarkiertePositionen()), (QList<int>{Scheibe, BelagHinten}));
}

// The argument is an article id, not a row. "BP 100" preselects BelagVorn, so the call has to move
// both the selection and the current row.
void TestDlgKordoArtikelAuswahl::selectArtikel()
{
    D dialog(positionen(kAlle), QStringLiteral("BP 100"), D::ModusErsatzartikel);
    const TzTable *tab = tabelle(dialog);
    dialog.selectArtikel(Sattel);
    QCOMPARE(ids(tab, tab->getSelectedRows()), QList<int>{Sattel});
    QCOMPARE(tab->currentRow(), zeileVon(tab, Sattel));

    // An article that is not listed changes nothing.
    dialog.selectArtikel(4711);
    // Id 4711 is not in the fixture; the earlier choice must survive instead of being cleared.
    QCOMPARE(ids(tab, tab->getSelectedRows()), QList<int>{Sattel});
    QCOMPARE(ids(dialog.getMarkiertePositionen()), QList<int>{Sattel});
}

// Every position passed in gets a row, even one without an article, but the way back goes by
// article id. Callers must therefore expect empty handles and, for repeated ids, the same position
// more than once.
void TestDlgKordoArtikelAuswahl::positionsWithoutArticleAndRepeatedIds()
{
    // An empty handle, a position whose article handle is empty, and two
    // positions of one article: the later one is the one returned.
    const KordoVerkaufsPositionsWrapper erste = position(BelagVorn, 1.0);
    const KordoVerkaufsPositionsWrapper zweite = position(BelagVorn, 3.0);
    const QList<KordoVerkaufsPositionsWrapper> liste{
        KordoVerkaufsPositionsWrapper(), WarenkorbTest::position(PelmoraArtikelWrapper(), 1.0), erste, zweite};
    // Add-on mode starts with multiple choice, so all four rows can be selected at once below.
    D dialog(liste, QStringLiteral("BP 100"), D::ModusZusatzartikel);
    TzTable *tab = tabelle(dialog);
    QCOMPARE(tab->rowCount(), 4);

    tab->selectRows({0, 1, 2, 3});
    const QList<KordoVerkaufsPositionsWrapper> markiert = dialog.getMarkiertePositionen();
    QCOMPARE(markiert.size(), 4);
    int leer = 0;
    for (const KordoVerkaufsPositionsWrapper &p : markiert) {
        // Two of the four handles are empty, for the two entries without an article. The other two
        // both point to zweite, although one of their rows was built from erste.
        if (p.isNull())
            ++leer;
        else
            QCOMPARE(p.data(), zweite.data());
    }
    QCOMPARE(leer, 2);
}

// The inner block destroys the first dialog before the settings are read; its size must have been
// stored by then.
void TestDlgKordoArtikelAuswahl::geometryKept()
{
    {
        D dialog(positionen(kAlle), QStringLiteral("BP"), D::ModusArtikelnummer);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.resize(900, 420);
        // The window system may apply a new size later, so the comparison is repeated until it
        // holds or times out.
        QTRY_COMPARE(dialog.size(), QSize(900, 420));
    }
    // The key ends in the object name checked in form(); renaming the dialog would lose the sizes
    // users have stored.
    QVERIFY(KordoSettings::getTzSettings()->contains(QStringLiteral("Anpassen/WindowSize/DlgKordoArtikelAuswahl")));
    D wieder(positionen(kAlle), QStringLiteral("BP"), D::ModusArtikelnummer);
    // The stored size applies from construction on, before the dialog is shown.
    QCOMPARE(wieder.size(), QSize(900, 420));
}

// Without a stored place the dialog comes up over the window the user typed
// in, not in the screen's corner; once moved, it keeps its place.
void TestDlgKordoArtikelAuswahl::firstShownOverItsWindow()
{
    QWidget fenster;
    fenster.setGeometry(300, 200, 900, 500);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    {
        D dialog(positionen(kAlle), QStringLiteral("BP"), D::ModusArtikelnummer, &fenster);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Centred, or as near to it as the screen lets a wide list come.
        const QRect rahmen = dialog.frameGeometry();
        const QPoint mitte = fenster.frameGeometry().center();
        // Vertically the middles may differ by 20 pixels. Horizontally it is enough that the
        // dialog spans the window's middle, because a list wider than the window may have to shift
        // to stay on the screen, and the whole frame must lie within the available area.
        QVERIFY2(qAbs(rahmen.center().y() - mitte.y()) <= 20 && rahmen.left() <= mitte.x()
                     && rahmen.right() >= mitte.x() && dialog.screen()->availableGeometry().contains(rahmen),
                 qPrintable(QStringLiteral("the dialog at %1,%2, its window's middle at %3,%4")
                                .arg(dialog.x())
                                .arg(dialog.y())
                                .arg(fenster.frameGeometry().center().x())
                                .arg(fenster.frameGeometry().center().y())));
        dialog.move(20, 30);
        QTRY_COMPARE(dialog.pos(), QPoint(20, 30));
    }
    D wieder(positionen(kAlle), QStringLiteral("BP"), D::ModusArtikelnummer, &fenster);
    wieder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wieder));
    // The parent window is the same as before, yet the stored place takes precedence over
    // centring.
    QCOMPARE(wieder.pos(), QPoint(20, 30));
}

// A window stored smaller than the list (the size of an earlier, shorter
// list) opens wide enough for every column, as far as the screen allows; the
// price comes right after the stock, before the secondary columns.
void TestDlgKordoArtikelAuswahl::storedSizeDoesNotCutTheColumns()
{
    {
        D dialog(positionen(kAlle), QStringLiteral("BP"), D::ModusArtikelnummer);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Stores the smallest size the layout allows, which is too narrow for the columns.
        dialog.resize(dialog.minimumSizeHint());
        QTRY_COMPARE(dialog.size(), dialog.minimumSizeHint());
    }
    D wieder(positionen(kAlle), QStringLiteral("BP"), D::ModusArtikelnummer);
    wieder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wieder));
    auto *tab = wieder.findChild<TzTable *>(QStringLiteral("Tab"));
    QVERIFY(tab);
    // Nine tenths of the available width count as all the screen allows: on a screen 1920 pixels
    // wide, 1728. From there on a scroll bar is accepted.
    const int frei = wieder.screen()->availableGeometry().width() * 9 / 10;
    QVERIFY2(tab->horizontalScrollBar()->maximum() == 0 || wieder.width() >= frei,
             qPrintable(QStringLiteral("%1 px wide, the columns need %2 px").arg(wieder.width()).arg(tab->getColumnWidthSum())));
    QHeaderView *kopf = tab->horizontalHeader();
    // visualIndex() gives the place on screen and counts hidden columns too. By logical number
    // Extern (5) comes before Bestand (6) and Preis (8); on screen Bestand and Preis directly
    // follow Hersteller.
    QCOMPARE(kopf->visualIndex(D::SpalteBestand), kopf->visualIndex(D::SpalteHersteller) + 1);
    QCOMPARE(kopf->visualIndex(D::SpaltePreis), kopf->visualIndex(D::SpalteBestand) + 1);
    QVERIFY(kopf->visualIndex(D::SpaltePreis) < kopf->visualIndex(D::SpalteExtern));
    QVERIFY(kopf->visualIndex(D::SpaltePreis) < kopf->visualIndex(D::SpalteErsatzbestand));
}

// Prices appear only when both the user's setting and the server's configuration permit them;
// either one alone is enough to hide them.
void TestDlgKordoArtikelAuswahl::hiddenPricesStayHidden_data()
{
    QTest::addColumn<bool>("nutzer");
    QTest::addColumn<bool>("server");
    QTest::addColumn<bool>("preise");

    QTest::newRow("shown") << true << true << true;
    QTest::newRow("user hides prices") << false << true << false;
    QTest::newRow("server forbids prices") << true << false << false;
}

void TestDlgKordoArtikelAuswahl::hiddenPricesStayHidden()
{
    QFETCH(bool, nutzer);
    QFETCH(bool, server);
    QFETCH(bool, preise);

    // A counter screen: the calculated and the supplier prices must not
    // show, not even in a column the user could switch on again.
    KordoSettings::instance()->setVerkaufspreiseAnzeigen(nutzer);
    setConfig(1, server);
    D dialog(positionen(kAlle), QStringLiteral("BP 10"), D::ModusArtikelnummer);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const TzTable *tab = tabelle(dialog);
    QCOMPARE(tab->isColumnHidden(D::SpaltePreis), !preise);
    if (!nutzer)
        WidgetEingabe::bild(&dialog, QStringLiteral("artikelauswahl_ohne_preise"));
    // Looks at the value as well as the text of every row, since a hidden column could still hold
    // either. Three of the four articles have a price, so the flag does become true when prices
    // are permitted.
    bool irgendeinPreis = false;
    for (int row = 0; row < tab->rowCount(); ++row)
        irgendeinPreis = irgendeinPreis || tab->getPreis(row, D::SpaltePreis).isPositive()
            || !text(tab, row, D::SpaltePreis).isEmpty();
    QCOMPARE(irgendeinPreis, preise);
}

// Creates the QApplication that widgets need before it runs the tests.
QTEST_MAIN(TestDlgKordoArtikelAuswahl)

#include "tst_dlgkordoartikelauswahl.moc"
