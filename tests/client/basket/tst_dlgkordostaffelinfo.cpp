/*
 * Tests a dialog that lists an article's price tiers and returns one quantity. A dialog takes an
 * article and a sales position, fills its table on construction, and getMenge() then follows the
 * current row, whether that row was preset, clicked, reached by arrow key or made by typing
 * digits. Configuration and price display sit in shared settings: init() resets them, and a test
 * that needs other values changes them before it builds its dialog. Small helpers turn the table
 * into strings and row lists, so that a whole table is compared in one step.
 */
#include "client/basket/dlgkordostaffelinfo.h"

#include "tests/client/basket/artikeltesthilfe.h"
#include "tests/support/widgeteingabe.h"
#include "tests/widgets/views/tabellentesthilfe.h"
#include "widgets/views/tztable.h"
#include "widgets/views/widspaltenlabels.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QtTest>

using namespace ArtikelTest;
using D = DlgKordoStaffelInfo;

namespace {

// Multiplexer mode needs an online system and a supplier in the client section.
const QString kMultiplexer = QStringLiteral(
    R"(<multiplexer><lieferant id="9" name="Gamma Teile"/><onlinesystem typ="5"/></multiplexer>)");

// Gives null if the table is not there. form() checks for that once; the other tests use the
// pointer directly.
TzTable *tabelle(QDialog &dialog)
{
    return dialog.findChild<TzTable *>(QStringLiteral("Tab"));
}

// The rows as "quantity:price".
QStringList zeilen(const TzTable *tab)
{
    QStringList texte;
    for (int row = 0; row < tab->rowCount(); ++row) {
        texte << QStringLiteral("%1:%2")
                     .arg(tab->getMenge(row, D::SpalteMenge).toDouble())
                     .arg(tab->getPreis(row, D::SpaltePreis).toDouble());
    }
    return texte;
}

QList<int> fetteZeilen(const TzTable *tab)
{
    // Gives the rows shown in bold, normally none or one. No table row can have the number -2, so
    // a half bold row fails against whatever list a test expects.
    QList<int> rows;
    for (int row = 0; row < tab->rowCount(); ++row) {
        const bool mengeFett = tab->getItem(row, D::SpalteMenge)->isBold();
        const bool preisFett = tab->getItem(row, D::SpaltePreis)->isBold();
        if (mengeFett != preisFett)
            return {-2}; // a half bold row is a fault of its own
        if (mengeFett)
            rows << row;
    }
    return rows;
}

// Lets a data table of plain doubles express a missing position too; the dialog then receives a
// default-constructed wrapper.
KordoVerkaufsPositionsWrapper positionMit(int artikelId, double menge)
{
    // A negative quantity stands for "no position".
    if (menge < 0)
        return KordoVerkaufsPositionsWrapper();
    return position(artikelId, menge);
}

QString klartext(const QLabel *label)
{
    // The label may hold markup. Passing it through a text document leaves the readable text, so
    // the tests do not depend on the tags.
    QTextDocument dokument;
    dokument.setHtml(label->text());
    return dokument.toPlainText();
}

} // namespace

// The price tier dialog: which quantities it offers with which prices, where
// the position's own quantity goes, and which quantity the user's choice
// hands back.
class TestDlgKordoStaffelInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void form();
    void tiersAndOwnQuantity_data();
    void tiersAndOwnQuantity();
    void supplierQuantities_data();
    void supplierQuantities();
    void userChoosesQuantity_data();
    void userChoosesQuantity();
    void digitsTypedAreTheQuantity_data();
    void digitsTypedAreTheQuantity();
    void noRowNoQuantity();
    void articleMissing();
    void hiddenPricesStayHidden_data();
    void hiddenPricesStayHidden();
};

void TestDlgKordoStaffelInfo::initTestCase()
{
    WarenkorbTest::initProgramm();
    // Must run before the tests that type or expect numbers: "2,5" and the message naming the
    // comma as separator rely on this number format.
    TabellenTest::setzeDeutscheZahlen();
}

void TestDlgKordoStaffelInfo::init()
{
    // Prices appear only if the user setting here and the second argument of setConfig both allow
    // them. Both live in shared state, so they are set again before each test and each data row.
    KordoSettings::instance()->setVerkaufspreiseAnzeigen(true);
    setConfig(1, true);
}

void TestDlgKordoStaffelInfo::form()
{
    D dialog(artikel(Zuendkerze), position(Zuendkerze, 20.0));
    QCOMPARE(dialog.objectName(), QStringLiteral("DlgKordoStaffelInfo"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Staffelinformation"));
    QVERIFY(!dialog.windowIcon().isNull());

    auto *spalten = dialog.findChild<WidSpaltenLabels *>(QStringLiteral("Wid_spalten"));
    QVERIFY(spalten);
    // One string per row with caption and value, so the comparison covers the number of rows and
    // their order as well.
    QStringList kopf;
    for (int row = 0; row < spalten->rowCount(); ++row)
        kopf << spalten->getCaptionLabel(row)->text() + QLatin1Char(' ') + klartext(spalten->getValueLabel(row));
    QCOMPARE(kopf, (QStringList{"Artikelnummer: ZK 16", "Hersteller: NGK", "Beschreibung: Zündkerze"}));

    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("Lblf_multiplexer_hinweis"))->text(),
             QStringLiteral("Es existieren Lieferanten mit diversen Staffelpreisen, welche erst nach Auswahl der "
                            "Menge ermittelt werden können. Welche Menge soll bei den Lieferanten angefragt "
                            "werden?"));
    // The dialog has not been shown yet, so isVisible() would be false for every child. isHidden()
    // is true only for a widget that was itself hidden.
    QVERIFY(dialog.findChild<QFrame *>(QStringLiteral("Frame_multiplexer_hinweis"))->isHidden());

    TzTable *tab = tabelle(dialog);
    QVERIFY(tab);
    QCOMPARE(tab->columnCount(), 2);
    QCOMPARE(tab->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Menge"));
    QCOMPARE(tab->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Preis"));
    // The rows are kept in ascending quantity, and a quantity of the user's own is slotted in
    // between; sorting by header would undo that.
    QVERIFY(!tab->isSortingEnabled());
    QVERIFY(tab->verticalHeader()->isHidden());
    QCOMPARE(tab->selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(!tab->showGrid());

    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("But_ok"));
    auto *abbrechen = dialog.findChild<QPushButton *>(QStringLiteral("But_abbrechen"));
    QCOMPARE(ok->text(), QStringLiteral("&OK"));
    QCOMPARE(abbrechen->text(), QStringLiteral("&Abbrechen"));
    QVERIFY(!ok->icon().isNull());
    QVERIFY(!abbrechen->icon().isNull());

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    WidgetEingabe::bild(&dialog, QStringLiteral("staffelinfo"));
}

void TestDlgKordoStaffelInfo::tiersAndOwnQuantity_data()
{
    QTest::addColumn<int>("artikel");
    QTest::addColumn<double>("menge");
    QTest::addColumn<QStringList>("zeilen");
    // Index of the row that is both bold and current, or -1 if there is none.
    QTest::addColumn<int>("markiert");

    // 20 is no tier, so it gets a row of its own between 10 and 50. Its price is that of the
    // highest tier not above it, here 4.5 from tier 10, and it becomes row 2.
    QTest::newRow("between two tiers") << int(Zuendkerze) << 20.0 << QStringList{"1:5", "10:4.5", "20:4.5", "50:4"}
                                       << 2;
    // The quantity equals a tier, so no row is added and the tier itself is marked.
    QTest::newRow("on a tier") << int(Zuendkerze) << 10.0 << QStringList{"1:5", "10:4.5", "50:4"} << 1;
    QTest::newRow("first tier") << int(Zuendkerze) << 1.0 << QStringList{"1:5", "10:4.5", "50:4"} << 0;
    // 60 lies above the last tier and goes to the end, with the price 4 of tier 50.
    QTest::newRow("above every tier") << int(Zuendkerze) << 60.0 << QStringList{"1:5", "10:4.5", "50:4", "60:4"}
                                      << 3;
    // 2 is less than the smallest tier, 5, so no price applies: no row is added and none is
    // marked.
    QTest::newRow("below every tier") << int(Oelfilter) << 2.0 << QStringList{"5:7", "10:6"} << -1;
    // Without a position the quantity the article was requested with (20).
    QTest::newRow("no position") << int(Zuendkerze) << -1.0 << QStringList{"1:5", "10:4.5", "20:4.5", "50:4"} << 2;
    // This article also has a supplier quantity of 25, as supplierQuantities_data() shows. Outside
    // multiplexer mode it must not turn up in the list.
    QTest::newRow("suppliers outside multiplexer mode") << int(Wasserpumpe) << 1.0 << QStringList{"1:40", "10:35"}
                                                        << 0;
}

void TestDlgKordoStaffelInfo::tiersAndOwnQuantity()
{
    QFETCH(int, artikel);
    QFETCH(double, menge);
    QFETCH(QStringList, zeilen);
    QFETCH(int, markiert);

    // The local variable artikel hides the function of that name, hence the qualified call;
    // ::zeilen below is written that way for the same reason.
    D dialog(ArtikelTest::artikel(artikel), positionMit(artikel, menge));
    const TzTable *tab = tabelle(dialog);
    QCOMPARE(::zeilen(tab), zeilen);
    QCOMPARE(fetteZeilen(tab), markiert < 0 ? QList<int>{} : QList<int>{markiert});
    QCOMPARE(tab->currentRow(), markiert);
    // OK depends on a current row, so the dialog cannot be accepted with it while there is no
    // quantity to return.
    QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("But_ok"))->isEnabled(), markiert >= 0);
    if (markiert >= 0) {
        QCOMPARE(tab->currentColumn(), int(D::SpalteMenge));
        // With no position the expected value is 20, the quantity the article was requested with,
        // and not the -1 of the data row.
        QCOMPARE(dialog.getMenge().toDouble(), menge < 0 ? 20.0 : menge);
    }
}

void TestDlgKordoStaffelInfo::supplierQuantities_data()
{
    QTest::addColumn<bool>("multiplexer");
    QTest::addColumn<int>("artikel");
    QTest::addColumn<QList<double>>("mengen");
    QTest::addColumn<bool>("hinweis");

    // 1 and 10 are the article's own tiers, and 25 joins them from the suppliers. The row without
    // multiplexer mode has the same article with 1 and 10 alone.
    QTest::newRow("multiplexer with suppliers") << true << int(Wasserpumpe) << QList<double>{1, 10, 25} << true;
    // The mode alone changes nothing: an article without suppliers keeps its own tiers, its prices
    // and the dialog without the note.
    QTest::newRow("multiplexer, article without suppliers") << true << int(Zuendkerze) << QList<double>{1, 10, 50}
                                                            << false;
    QTest::newRow("no multiplexer") << false << int(Wasserpumpe) << QList<double>{1, 10} << false;
}

void TestDlgKordoStaffelInfo::supplierQuantities()
{
    QFETCH(bool, multiplexer);
    QFETCH(int, artikel);
    QFETCH(QList<double>, mengen);
    QFETCH(bool, hinweis);

    // Takes the place of the configuration from init(), and has to do so before the dialog reads
    // it.
    setConfig(1, true, multiplexer ? kMultiplexer : QString());
    // Makes sure the XML fragment really switched the mode, so that a wrong setup is not mistaken
    // for a fault of the dialog.
    QCOMPARE(KordoSettings::instance()->getConfig().getKordo().isMultiplexer(), multiplexer);
    D dialog(ArtikelTest::artikel(artikel), position(artikel, 1.0));
    const TzTable *tab = tabelle(dialog);

    QList<double> gezeigt;
    for (int row = 0; row < tab->rowCount(); ++row)
        gezeigt << tab->getMenge(row, D::SpalteMenge).toDouble();
    QCOMPARE(gezeigt, mengen);
    // One flag answers for both: with the note on show the price column is hidden, since supplier
    // prices are known only after a quantity is chosen.
    QCOMPARE(tab->isColumnHidden(D::SpaltePreis), hinweis);
    QCOMPARE(!dialog.findChild<QFrame *>(QStringLiteral("Frame_multiplexer_hinweis"))->isHidden(), hinweis);
    // Without the note the dialog shrinks to what it needs.
    QCOMPARE(dialog.size(), hinweis ? QSize(274, 368) : dialog.sizeHint());
    if (hinweis) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        WidgetEingabe::bild(&dialog, QStringLiteral("staffelinfo_multiplexer"));
    }
}

void TestDlgKordoStaffelInfo::userChoosesQuantity_data()
{
    QTest::addColumn<int>("artikel");
    QTest::addColumn<double>("menge");
    // A word for the action, followed by a blank and the quantity of the target row where the
    // action needs one, as in "klick 10".
    QTest::addColumn<QString>("aktion");
    // The dialog's result code: 1 is accepted, 0 is rejected.
    QTest::addColumn<int>("ergebnis");
    QTest::addColumn<double>("gewaehlt");

    QTest::newRow("click a tier and OK") << int(Oelfilter) << 2.0 << "klick 10" << 1 << 10.0;
    QTest::newRow("double click a tier") << int(Oelfilter) << 2.0 << "doppelklick 5" << 1 << 5.0;
    QTest::newRow("own quantity and OK") << int(Zuendkerze) << 20.0 << "ok" << 1 << 20.0;
    QTest::newRow("own quantity and Return") << int(Zuendkerze) << 20.0 << "return" << 1 << 20.0;
    // The position's 20 is current in row 2, so one step down reaches row 3 with 50.
    QTest::newRow("arrow down and OK") << int(Zuendkerze) << 20.0 << "pfeil" << 1 << 50.0;
    // Cancelling does not clear the quantity: getMenge() still gives the 20 of the current row.
    // The result code has to tell the caller whether to use it.
    QTest::newRow("Abbrechen") << int(Zuendkerze) << 20.0 << "abbrechen" << 0 << 20.0;
    QTest::newRow("Escape") << int(Zuendkerze) << 20.0 << "escape" << 0 << 20.0;
}

void TestDlgKordoStaffelInfo::userChoosesQuantity()
{
    QFETCH(int, artikel);
    QFETCH(double, menge);
    QFETCH(QString, aktion);
    QFETCH(int, ergebnis);
    QFETCH(double, gewaehlt);

    D dialog(ArtikelTest::artikel(artikel), position(artikel, menge));
    TzTable *tab = tabelle(dialog);
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("But_ok"));
    // Finds the row by quantity, because a row the dialog adds shifts the indexes. Comparing
    // doubles for equality works here, as the quantities are small whole numbers that are stored
    // exactly.
    auto zeileVon = [tab](double m) {
        for (int row = 0; row < tab->rowCount(); ++row) {
            if (tab->getMenge(row, D::SpalteMenge).toDouble() == m)
                return row;
        }
        return -1;
    };

    bool offen = false;
    const int result = WidgetEingabe::fuehreAus(
        &dialog,
        [&] {
            const QString was = aktion.section(QLatin1Char(' '), 0, 0);
            // Actions without a quantity have no second section; the empty text converts to 0 and
            // their branches do not look at m.
            const double m = aktion.section(QLatin1Char(' '), 1, 1).toDouble();
            if (was == QLatin1String("klick")) {
                // The rows with "klick" use an article whose tiers all lie above the position's 2,
                // so nothing is current at first and OK has to be off.
                QVERIFY(!ok->isEnabled());
                // The click goes to the price cell on purpose of coverage: it must choose the
                // whole row, since the quantity is read from the row and not from the cell that
                // was hit.
                QTest::mouseClick(tab->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  TabellenTest::zellRect(tab, zeileVon(m), D::SpaltePreis).center());
                QVERIFY(ok->isEnabled());
                QTest::mouseClick(ok, Qt::LeftButton);
            } else if (was == QLatin1String("doppelklick")) {
                // No click on OK follows; the double click has to choose the tier and accept the
                // dialog by itself.
                TabellenTest::doppelklick(tab, TabellenTest::zellRect(tab, zeileVon(m), D::SpalteMenge).center());
            } else if (was == QLatin1String("ok")) {
                QTest::mouseClick(ok, Qt::LeftButton);
            } else if (was == QLatin1String("return")) {
                QTest::keyClick(&dialog, Qt::Key_Return);
            } else if (was == QLatin1String("pfeil")) {
                tab->setFocus();
                QTest::keyClick(tab, Qt::Key_Down);
                QTest::mouseClick(ok, Qt::LeftButton);
            } else if (was == QLatin1String("abbrechen")) {
                QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("But_abbrechen")), Qt::LeftButton);
            } else {
                // Takes "escape" and also any word not matched above, so a new action needs a
                // branch of its own before this one.
                QTest::keyClick(&dialog, Qt::Key_Escape);
            }
        },
        &offen);
    QVERIFY(!offen);
    QCOMPARE(result, ergebnis);
    QCOMPARE(dialog.getMenge().toDouble(), gewaehlt);
}

void TestDlgKordoStaffelInfo::digitsTypedAreTheQuantity_data()
{
    QTest::addColumn<int>("artikel");
    QTest::addColumn<double>("menge");
    QTest::addColumn<bool>("multiplexer");
    // The keys typed into the dialog as it opens; \b is Backspace.
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QStringList>("zeilen");
    // The current row after the last key, -1 where the typed quantity is refused.
    QTest::addColumn<int>("aktuell");
    QTest::addColumn<QString>("hinweis");
    // What Enter takes then; 0: the dialog stays open.
    QTest::addColumn<double>("gewaehlt");

    // Taken where a tier fits: a row of its own with the price of its tier,
    // or the tier itself, also while the keyboard is on "Abbrechen" (no
    // quantity of the position among the tiers).
    QTest::newRow("12 between the tiers") << int(Zuendkerze) << 1.0 << false << "12"
                                          << QStringList{"1:5", "10:4.5", "12:4.5", "50:4"} << 2 << "" << 12.0;
    // Nothing is preset for a quantity of 2, so the list has no current row as the dialog opens.
    // The 5 still has to reach the list, make tier 5 current and turn Enter into OK.
    QTest::newRow("a tier, the keyboard on Abbrechen")
        << int(Oelfilter) << 2.0 << false << "5" << QStringList{"5:7", "10:6"} << 0 << "" << 5.0;
    // The prices read 0 because the column is withheld in this mode. 12 is slotted between the
    // article's 10 and the supplier's 25.
    QTest::newRow("among the suppliers' quantities")
        << int(Wasserpumpe) << 1.0 << true << "12" << QStringList{"1:0", "10:0", "12:0", "25:0"} << 2 << "" << 12.0;
    // Refused with the reason beside the list: no row current, Enter takes
    // nothing.
    QTest::newRow("below every tier")
        << int(Oelfilter) << 2.0 << false << "3" << QStringList{"5:7", "10:6"} << -1
        << "Für eine Menge von 3 Stück gibt es keine Staffel; die kleinste ist 5 Stück." << 0.0;
    // The row for the position's 20 stays in the list, but it is no longer current; otherwise
    // Enter would take 20 although 0 was typed.
    QTest::newRow("nothing") << int(Zuendkerze) << 20.0 << false << "0"
                             << QStringList{"1:5", "10:4.5", "20:4.5", "50:4"} << -1
                             << "Es muss eine positive Menge angegeben werden." << 0.0;
    // The digits arrive one by one, so "2" stands alone for a moment before "2,5" is complete. The
    // expected list has no row for 2 left over from that step.
    QTest::newRow("a part of a piece") << int(Zuendkerze) << 20.0 << false << "2,5"
                                       << QStringList{"1:5", "10:4.5", "20:4.5", "50:4"} << -1
                                       << "\"2,5\" ist keine gültige Menge: diese Menge wird in ganzen Zahlen "
                                          "angegeben, ohne Dezimaltrennzeichen (,)."
                                       << 0.0;
    // 6 lies between the tiers 4 and 20 and would have a price, but it is no multiple of 4, so the
    // sales unit decides against it.
    QTest::newRow("not a multiple of the sales unit")
        << int(Gluehkerze) << 4.0 << false << "6" << QStringList{"4:9", "20:8"} << -1
        << "Bei diesem Artikel kann nur ein Vielfaches von 4 Stück bestellt werden." << 0.0;
    // Put right with Backspace: the row made for the digits before goes.
    QTest::newRow("5 put right to 12") << int(Zuendkerze) << 20.0 << false << "5\b12"
                                       << QStringList{"1:5", "10:4.5", "12:4.5", "20:4.5", "50:4"} << 2 << "" << 12.0;
    // With the last digit removed nothing is typed any more, and the dialog returns to the
    // position's 20 as its current row, which Enter then takes.
    QTest::newRow("7 taken back") << int(Zuendkerze) << 20.0 << false << "7\b"
                                  << QStringList{"1:5", "10:4.5", "20:4.5", "50:4"} << 2 << "" << 20.0;
}

// Digits typed into the list of tiers are the quantity the user wants: the
// list's type-ahead jumped to a tier beginning with them ("12" took 10 at its
// "1"), and Enter took that tier.
void TestDlgKordoStaffelInfo::digitsTypedAreTheQuantity()
{
    QFETCH(int, artikel);
    QFETCH(double, menge);
    QFETCH(bool, multiplexer);
    QFETCH(QString, getippt);
    QFETCH(QStringList, zeilen);
    QFETCH(int, aktuell);
    QFETCH(QString, hinweis);
    QFETCH(double, gewaehlt);

    if (multiplexer)
        setConfig(1, true, kMultiplexer);
    D dialog(ArtikelTest::artikel(artikel), position(artikel, menge));
    const TzTable *tab = tabelle(dialog);
    const auto *hinweisLabel = dialog.findChild<QLabel *>(QStringLiteral("Lblv_mengen_hinweis"));
    QVERIFY(hinweisLabel);
    bool offen = false;
    const int result = WidgetEingabe::fuehreAus(
        &dialog,
        [&] {
            // The focus widget is asked for anew with each key, as real input would also go to
            // wherever the focus is by then.
            for (const QChar zeichen : getippt) {
                // Backspace has to be sent as a key of its own; the other characters go out as
                // text.
                if (zeichen == QLatin1Char('\b'))
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
                else
                    QTest::keyClicks(QApplication::focusWidget(), QString(zeichen));
            }
            QCOMPARE(::zeilen(tab), zeilen);
            QCOMPARE(tab->currentRow(), aktuell);
            QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("But_ok"))->isEnabled(), aktuell >= 0);
            // A hidden label counts as no hint, whatever text it still holds. isVisible() can be
            // used here because the dialog is running.
            QCOMPARE(hinweisLabel->isVisible() ? hinweisLabel->text() : QString(), hinweis);
            if (!hinweis.isEmpty())
                WidgetEingabe::bild(&dialog, QStringLiteral("staffelinfo_abgewiesen"));
            // Enter goes to the widget with the focus and not straight to OK, so the test covers
            // the route a user's key takes.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // Refused: Enter leaves the dialog open, Escape closes it.
            if (gewaehlt == 0.0 && dialog.isVisible())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        },
        &offen);
    QVERIFY(!offen);
    // A refused quantity has gewaehlt 0, and its run has to end as rejected.
    QCOMPARE(result, gewaehlt > 0.0 ? 1 : 0);
    if (gewaehlt > 0.0)
        QCOMPARE(dialog.getMenge().toDouble(), gewaehlt);
}

void TestDlgKordoStaffelInfo::noRowNoQuantity()
{
    // Every tier lies above the quantity and the user picks none: OK does
    // nothing, Return means Abbrechen, and no quantity is made up.
    D dialog(artikel(Oelfilter), position(Oelfilter, 2.0));
    // "No quantity" is an invalid value rather than 0, so a caller can tell the two apart, and
    // this already holds before the dialog is run.
    QVERIFY(!dialog.getMenge().isValid());

    const int result = WidgetEingabe::fuehreAus(&dialog, [&] {
        // The button is disabled, so the click is swallowed; the next two lines confirm that the
        // dialog is still open and no row became current.
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        QCOMPARE(tabelle(dialog)->currentRow(), -1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QCOMPARE(result, 0);
    QVERIFY(!dialog.getMenge().isValid());
}

void TestDlgKordoStaffelInfo::articleMissing()
{
    // The braces matter: with round brackets this line would declare a function named dialog
    // instead of creating one.
    D dialog{PelmoraArtikelWrapper(), KordoVerkaufsPositionsWrapper()};
    // A quantity typed has no tier to go to.
    QTest::keyClicks(&dialog, QStringLiteral("12"));
    // With no article there are no tiers, and the typed 12 must not add a row, because a new row
    // takes its price from a tier.
    QCOMPARE(tabelle(dialog)->rowCount(), 0);
    QVERIFY(dialog.findChild<QFrame *>(QStringLiteral("Frame_multiplexer_hinweis"))->isHidden());
    QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("But_ok"))->isEnabled());
    QVERIFY(!dialog.getMenge().isValid());
}

void TestDlgKordoStaffelInfo::hiddenPricesStayHidden_data()
{
    QTest::addColumn<bool>("nutzer");
    QTest::addColumn<bool>("server");
    QTest::addColumn<QStringList>("zeilen");

    // The four rows are the same in each case, and only the prices change: a single refusal, by
    // user or by server, is enough to turn them all into 0.
    QTest::newRow("shown") << true << true << QStringList{"1:5", "10:4.5", "20:4.5", "50:4"};
    QTest::newRow("user hides prices") << false << true << QStringList{"1:0", "10:0", "20:0", "50:0"};
    QTest::newRow("server forbids prices") << true << false << QStringList{"1:0", "10:0", "20:0", "50:0"};
}

void TestDlgKordoStaffelInfo::hiddenPricesStayHidden()
{
    QFETCH(bool, nutzer);
    QFETCH(bool, server);
    QFETCH(QStringList, zeilen);

    // The tiers stay a choice of quantities; their prices are neither shown
    // nor held in a column the user could switch on again.
    KordoSettings::instance()->setVerkaufspreiseAnzeigen(nutzer);
    // Both permissions have to be set before the constructor, as the table is filled there.
    setConfig(1, server);
    D dialog(artikel(Zuendkerze), position(Zuendkerze, 20.0));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const TzTable *tab = tabelle(dialog);
    QCOMPARE(::zeilen(tab), zeilen);
    // The two checks complement each other: the rows above show that no price is held in the
    // table, this one that the column is out of sight.
    QCOMPARE(tab->isColumnHidden(D::SpaltePreis), !(nutzer && server));
    if (!nutzer)
        WidgetEingabe::bild(&dialog, QStringLiteral("staffelinfo_ohne_preise"));
    // Row 1 is the tier 10, while the position's 20 in row 2 was current before. The 10 at the end
    // therefore proves that the click took effect without a price column.
    QTest::mouseClick(tab->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tab->visualRect(tab->model()->index(1, D::SpalteMenge)).center());
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
    // The dialog was opened with show(), so there is no return value from a run, and the outcome
    // is read from result().
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.getMenge().toDouble(), 10.0);
}

QTEST_MAIN(TestDlgKordoStaffelInfo)

#include "tst_dlgkordostaffelinfo.moc"
