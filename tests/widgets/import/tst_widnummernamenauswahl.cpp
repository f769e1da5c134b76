/*
 * Tests the searchable list of numbers and names, from filling and searching to keys, clicks and
 * header actions. Tests that need the visible list build a Liste, which fills the widget, shows it
 * in an active window and gives it the focus. Keys go to the search field, yet they move the
 * current row of the tree, and getNummer reads the number of that row. Each row has its filling
 * index as number, so it can be recognised after searching or sorting. Spies are created after the
 * preparation wherever signals are counted, so that they see only the step under test.
 */
#include "tests/support/widgeteingabe.h"
#include "widgets/import/widnummernamenauswahlbase.h"
#include "widgets/views/nummernamenmodel.h"
#include "widgets/views/tztreeview.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

class TestWidNummerNamenAuswahl : public QObject
{
    Q_OBJECT

private slots:
    void aufbau();
    void fuellenOhneSignale();
    void suche_data();
    void suche();
    void tasten_data();
    void tasten();
    void returnOhneZeile();
    void returnMitZeile();
    void sortierung();
    void leereSpaltenBleibenVersteckt();
    void klickInDieListe();
    void spalteVerschieben();
};

namespace {

// The list as the user has it in front of him: shown in a window, with many
// rows named after parts, numbered by their index.
struct Liste
{
    // Owns the whole widget tree. The three pointers below refer to children of this window and
    // are valid only as long as the Liste exists.
    QWidget fenster;
    WidNummerNamenAuswahlGenerisch *wid;
    QLineEdit *suche;
    TzTreeViewBase *baum;

    explicit Liste(const QStringList &namen)
    {
        wid = new WidNummerNamenAuswahlGenerisch(&fenster);
        auto *layout = new QVBoxLayout(&fenster);
        layout->addWidget(wid);
        fenster.resize(500, 400);
        // The inner widgets are found by object name, so renaming them in the form makes these
        // pointers null.
        suche = wid->findChild<QLineEdit *>(QStringLiteral("Line_suche"));
        baum = wid->findChild<TzTreeViewBase *>(QStringLiteral("TreeView"));
        // A row is its number plus the texts of the remaining columns. Two texts therefore go with
        // three headers, and index 4 becomes number 4 with "Gruppe 1".
        WidNummerNamenAuswahlGenerisch::Zeilen zeilen;
        for (int i = 0; i < namen.size(); ++i)
            zeilen.append(qMakePair(i, QStringList{namen.at(i), QStringLiteral("Gruppe %1").arg(i % 3)}));
        wid->setDaten({QStringLiteral("Nummer"), QStringLiteral("Name"), QStringLiteral("Gruppe")}, zeilen);
        fenster.show();
        // Key and focus checks need an active window, so the constructor waits for it before the
        // focus is set.
        fenster.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fenster));
        wid->setFocus();
    }

    // The row is the position as displayed, the number belongs to the entry. After a search for
    // "luft" the only row is 0 while its number is 3.
    int aktuelleZeile() const { return baum->currentIndex().isValid() ? baum->currentIndex().row() : -1; }
    // The argument is what getNummer returns when no row is current, so -1 stands for no
    // selection, like in aktuelleZeile().
    int aktuelleNummer() const { return wid->getNummer(-1); }
    // Column 1 holds the name, since column 0 is the number. Reading the tree's model gives the
    // filtered rows in their displayed order.
    QStringList angezeigteNamen() const
    {
        QStringList namen;
        for (int r = 0; r < baum->model()->rowCount(); ++r)
            namen << baum->model()->index(r, 1).data().toString();
        return namen;
    }
};

// The order matters: the expected numbers in suche_data() are positions in this list, for example
// 2 for "Ölfilter" and 5 for "Scheibenwischer".
QStringList teile()
{
    return {QStringLiteral("Bremsscheibe vorne"), QStringLiteral("Bremsbelag hinten"), QStringLiteral("Ölfilter"),
            QStringLiteral("Luftfilter"), QStringLiteral("Zündkerze"), QStringLiteral("Scheibenwischer"),
            QStringLiteral("Bremsflüssigkeit"), QStringLiteral("Keilriemen")};
}

// Pads the index with zeros to three digits, so 7 gives "Artikel 007". None of the names contains
// "xyz", which tasten() uses to get an empty result.
QStringList viele(int anzahl)
{
    QStringList namen;
    for (int i = 0; i < anzahl; ++i)
        namen << QStringLiteral("Artikel %1").arg(i, 3, 10, QLatin1Char('0'));
    return namen;
}

} // namespace

void TestWidNummerNamenAuswahl::aufbau()
{
    Liste l(teile());
    QCOMPARE(l.wid->objectName(), QStringLiteral("WidNummerNamenAuswahlBase"));
    QVERIFY(l.suche->isVisible());
    // isVisible() is also false below a hidden parent. The window is shown here, so these parts
    // must be hidden within the widget itself.
    for (const char *name : {"But_erweitert", "Wid_spacer", "Wid_custom", "Wid_erweitert"})
        QVERIFY2(!l.wid->findChild<QWidget *>(QLatin1String(name))->isVisible(), name);
    QVERIFY(!l.baum->rootIsDecorated());
    QVERIFY(l.baum->isSortingEnabled());
    QVERIFY(l.baum->header()->sectionsMovable());
    QCOMPARE(l.baum->model()->rowCount(), 8);
    QCOMPARE(l.baum->model()->columnCount(), 3);
    // The constructor gave the focus to the outer widget, and it has to end up in the search
    // field.
    QTRY_VERIFY(l.suche->hasFocus());
}

void TestWidNummerNamenAuswahl::fuellenOhneSignale()
{
    WidNummerNamenAuswahlGenerisch wid;
    QSignalSpy selected(&wid, &WidNummerNamenAuswahlBase::selected);
    QSignalSpy aktiv(&wid, &WidNummerNamenAuswahlBase::activated);
    // Filling alone makes no row current and sends no signal. The number 4 differs from the
    // default -7, so the check below can tell the two apart.
    wid.setDaten({QStringLiteral("Nummer"), QStringLiteral("Name")}, {{4, {QStringLiteral("a")}}});
    QVERIFY(selected.isEmpty());
    QVERIFY(aktiv.isEmpty());
    QCOMPARE(wid.getNummer(-7), -7);
    QVERIFY(!wid.hasAuswahl());

    // Filling again after a search shows every new row.
    wid.setSuchText(QStringLiteral("a"), false);
    wid.setDaten({QStringLiteral("Nummer"), QStringLiteral("Name")},
                 {{1, {QStringLiteral("x")}}, {2, {QStringLiteral("y")}}});
    QCOMPARE(wid.getModel()->rowCount(), 2);
}

// Besides the rows and the current number, each case states whether something is selected and
// whether the header shows its sort indicator. Only the empty search shows it, because a search
// puts the hits into its own order.
void TestWidNummerNamenAuswahl::suche_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("angezeigt");
    QTest::addColumn<int>("nummer");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("sortAnzeige");

    QTest::newRow("leer: alle in Füllreihenfolge, erste aktuell")
        << QString() << teile() << 0 << true << true;
    QTest::newRow("ein Wort, bester Treffer zuerst")
        << QStringLiteral("filter")
        << QStringList{QStringLiteral("Ölfilter"), QStringLiteral("Luftfilter")} << 2 << true << false;
    // The three hits have the numbers 0, 1 and 6 and appear in that order, with the first one
    // current.
    QTest::newRow("Wortanfang schlägt Wortinneres")
        << QStringLiteral("brems")
        << QStringList{QStringLiteral("Bremsscheibe vorne"), QStringLiteral("Bremsbelag hinten"),
                       QStringLiteral("Bremsflüssigkeit")}
        << 0 << true << false;
    // The words may come in any order: "hinten brems" still finds "Bremsbelag hinten".
    QTest::newRow("zwei Wörter müssen beide vorkommen")
        << QStringLiteral("hinten brems") << QStringList{QStringLiteral("Bremsbelag hinten")} << 1 << true << false;
    QTest::newRow("Umlaut und ß") << QStringLiteral("zünd") << QStringList{QStringLiteral("Zündkerze")} << 4 << true
                                  << false;
    // Without a hit no row is current, so the number is the default -1 and the last selected
    // signal carries false.
    QTest::newRow("kein Treffer") << QStringLiteral("auspuff") << QStringList() << -1 << false << false;
    // All rows stay, as with the empty search, but the sort indicator is off because the field is
    // not empty.
    QTest::newRow("nur Zeichen, die die Suche weglässt")
        << QStringLiteral("!?") << teile() << 0 << true << false;
    // The search covers the number column too. No name or group contains a 5, so only the entry
    // with number 5 is left.
    QTest::newRow("Nummer") << QStringLiteral("5") << QStringList{QStringLiteral("Scheibenwischer")} << 5 << true
                            << false;
}

void TestWidNummerNamenAuswahl::suche()
{
    QFETCH(QString, text);
    QFETCH(QStringList, angezeigt);
    QFETCH(int, nummer);
    QFETCH(bool, selected);
    QFETCH(bool, sortAnzeige);

    Liste l(teile());
    // Start from another search, so that the empty text is a change too.
    WidgetEingabe::tippe(l.suche, QStringLiteral("kerze"));
    QSignalSpy spySelected(l.wid, &WidNummerNamenAuswahlBase::selected);
    QSignalSpy spyChanged(l.wid, &WidNummerNamenAuswahlBase::selectionChanged);
    // Clearing is itself a change of the text. In the row with the empty text it is the only one,
    // and the signals expected below come from it.
    l.suche->clear();
    WidgetEingabe::tippe(l.suche, text);

    QCOMPARE(l.angezeigteNamen(), angezeigt);
    QCOMPARE(l.aktuelleNummer(), nummer);
    QCOMPARE(l.wid->hasAuswahl(), selected);
    QVERIFY(!spySelected.isEmpty());
    QCOMPARE(spySelected.last().at(0).toBool(), selected);
    // selectionChanged has to come at least as often as selected. More is allowed, so the exact
    // number is left open.
    QVERIFY(spyChanged.size() >= spySelected.size());
    QCOMPARE(l.baum->header()->isSortIndicatorShown(), sortAnzeige);
    QVERIFY(l.suche->hasFocus());
}

// Up and down move by one row, the page keys by 15, and both stop at the ends: 2 becomes 17, while
// 34 would reach 49 and stops at 39. Without a current row, shown as -1, no key selects one.
void TestWidNummerNamenAuswahl::tasten_data()
{
    QTest::addColumn<int>("zeilen");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("taste");
    QTest::addColumn<int>("ziel");

    QTest::newRow("hoch auf der ersten Zeile") << 40 << 0 << int(Qt::Key_Up) << 0;
    QTest::newRow("runter auf der letzten Zeile") << 40 << 39 << int(Qt::Key_Down) << 39;
    QTest::newRow("runter") << 40 << 3 << int(Qt::Key_Down) << 4;
    QTest::newRow("hoch") << 40 << 3 << int(Qt::Key_Up) << 2;
    QTest::newRow("Bild runter um 15") << 40 << 2 << int(Qt::Key_PageDown) << 17;
    QTest::newRow("Bild runter bis zur letzten") << 40 << 34 << int(Qt::Key_PageDown) << 39;
    QTest::newRow("Bild hoch um 15") << 40 << 30 << int(Qt::Key_PageUp) << 15;
    QTest::newRow("Bild hoch bis zur ersten") << 40 << 6 << int(Qt::Key_PageUp) << 0;
    QTest::newRow("Bild hoch auf der ersten") << 40 << 0 << int(Qt::Key_PageUp) << 0;
    QTest::newRow("Bild runter auf der letzten") << 40 << 39 << int(Qt::Key_PageDown) << 39;
    QTest::newRow("keine aktuelle Zeile: runter") << 40 << -1 << int(Qt::Key_Down) << -1;
    QTest::newRow("keine aktuelle Zeile: hoch") << 40 << -1 << int(Qt::Key_Up) << -1;
    QTest::newRow("keine aktuelle Zeile: Bild runter") << 40 << -1 << int(Qt::Key_PageDown) << -1;
    QTest::newRow("keine aktuelle Zeile: Bild hoch") << 40 << -1 << int(Qt::Key_PageUp) << -1;
}

void TestWidNummerNamenAuswahl::tasten()
{
    QFETCH(int, zeilen);
    QFETCH(int, start);
    QFETCH(int, taste);
    QFETCH(int, ziel);

    Liste l(viele(zeilen));
    if (start >= 0) {
        // Set before the spy exists, so this change is not counted as a move.
        l.baum->setCurrentIndex(l.baum->model()->index(start, 0));
    } else {
        // Nothing matches: no row is current.
        WidgetEingabe::tippe(l.suche, QStringLiteral("xyz"));
        QCOMPARE(l.aktuelleZeile(), -1);
    }
    QSignalSpy selected(l.wid, &WidNummerNamenAuswahlBase::selected);
    // The key goes to the search field, not to the tree. The field keeps the focus while the
    // current row moves.
    QTest::keyClick(l.suche, Qt::Key(taste));
    QCOMPARE(l.aktuelleZeile(), ziel);
    // A move reports the new row; no move reports nothing.
    QCOMPARE(selected.size(), ziel == start ? 0 : 1);
    // The list is unfiltered and in filling order here, so the number equals the row.
    if (ziel != start)
        QCOMPARE(l.aktuelleNummer(), ziel);
    QVERIFY(l.suche->hasFocus());
}

void TestWidNummerNamenAuswahl::returnOhneZeile()
{
    Liste l(teile());
    WidgetEingabe::tippe(l.suche, QStringLiteral("auspuff"));
    QSignalSpy aktiv(l.wid, &WidNummerNamenAuswahlBase::activated);
    QSignalSpy ohne(l.wid, &WidNummerNamenAuswahlBase::activatedOhneTreffer);
    QTest::keyClick(l.suche, Qt::Key_Return);
    QCOMPARE(aktiv.size(), 0);
    QCOMPARE(ohne.size(), 1);
    // After Return without a hit the search text is selected as a whole, so the next typed
    // character replaces it.
    QCOMPARE(l.suche->selectedText(), QStringLiteral("auspuff"));
}

void TestWidNummerNamenAuswahl::returnMitZeile()
{
    Liste l(teile());
    WidgetEingabe::tippe(l.suche, QStringLiteral("luft"));
    QSignalSpy aktiv(l.wid, &WidNummerNamenAuswahlBase::activated);
    QSignalSpy ohne(l.wid, &WidNummerNamenAuswahlBase::activatedOhneTreffer);
    // Enter on the numeric keypad is a key code of its own and has to work like the Return key
    // used in the test above.
    QTest::keyClick(l.suche, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(aktiv.size(), 1);
    QCOMPARE(ohne.size(), 0);
    QCOMPARE(l.aktuelleNummer(), 3);
}

void TestWidNummerNamenAuswahl::sortierung()
{
    Liste l(teile());
    // A search switches the sort indicator off. Each part name contains an "e", so there are
    // enough rows left to show an order.
    WidgetEingabe::tippe(l.suche, QStringLiteral("e"));
    QVERIFY(!l.baum->header()->isSortIndicatorShown());

    // A click on the name header sorts by name and shows the indicator again.
    const QHeaderView *kopf = l.baum->header();
    // The middle of the section, because a press near its edge would start resizing the column
    // instead of sorting.
    const int x = kopf->sectionViewportPosition(1) + kopf->sectionSize(1) / 2;
    QTest::mouseClick(kopf->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, kopf->height() / 2));
    QVERIFY(kopf->isSortIndicatorShown());
    QCOMPARE(kopf->sortIndicatorSection(), 1);
    QStringList namen = l.angezeigteNamen();
    QStringList sortiert = namen;
    // QString compares by code units here, so ascending order puts "Ölfilter" after "Zündkerze".
    std::sort(sortiert.begin(), sortiert.end());
    // The test does not prescribe the direction of the first click. It takes it from the header
    // and turns the expected list around if needed.
    if (kopf->sortIndicatorOrder() == Qt::DescendingOrder)
        std::reverse(sortiert.begin(), sortiert.end());
    QCOMPARE(namen, sortiert);
}

void TestWidNummerNamenAuswahl::leereSpaltenBleibenVersteckt()
{
    WidNummerNamenAuswahlGenerisch wid;
    auto *baum = wid.findChild<TzTreeViewBase *>(QStringLiteral("TreeView"));
    // A column with an empty title is hidden but still counts, so the result is 3 and the columns
    // behind it keep their index.
    QCOMPARE(wid.setSpalten({QStringLiteral("Nummer"), QString(), QStringLiteral("Gruppe")}), 3);
    QVERIFY(!baum->isColumnHidden(0));
    QVERIFY(baum->isColumnHidden(1));
    QVERIFY(!baum->isColumnHidden(2));
    QCOMPARE(wid.setSpalten({QStringLiteral("Nummer"), QStringLiteral("Name"), QStringLiteral("Gruppe")}), 3);
    // Giving the column a title later does not show it again.
    QVERIFY(baum->isColumnHidden(1));

    wid.setNummerAusblenden(true);
    QVERIFY(baum->isColumnHidden(0));
    // View and model both keep track of the hidden number column, and they have to agree in both
    // directions.
    QVERIFY(wid.getModel()->isNummernAusgeblendet());
    wid.setNummerAusblenden(false);
    QVERIFY(!baum->isColumnHidden(0));
    QVERIFY(!wid.getModel()->isNummernAusgeblendet());
}

void TestWidNummerNamenAuswahl::klickInDieListe()
{
    Liste l(viele(30));
    QSignalSpy selected(l.wid, &WidNummerNamenAuswahlBase::selected);
    // visualRect gives viewport coordinates, so the click has to go to the viewport and not to the
    // tree itself.
    const QRect rechteck = l.baum->visualRect(l.baum->model()->index(4, 1));
    QTest::mouseClick(l.baum->viewport(), Qt::LeftButton, Qt::NoModifier, rechteck.center());
    QCOMPARE(l.aktuelleNummer(), 4);
    QCOMPARE(selected.size(), 1);
    QVERIFY(selected.last().at(0).toBool());
    // The click lands in the tree, but the focus has to return to the search field so that typing
    // goes on there.
    QTRY_VERIFY(l.suche->hasFocus());

    QSignalSpy aktiv(l.wid, &WidNummerNamenAuswahlBase::activated);
    const QRect zweite = l.baum->visualRect(l.baum->model()->index(7, 1));
    QTest::mouseClick(l.baum->viewport(), Qt::LeftButton, Qt::NoModifier, zweite.center());
    QTest::mouseDClick(l.baum->viewport(), Qt::LeftButton, Qt::NoModifier, zweite.center());
    // A click and a double click on the same row activate it once in all, so the single click must
    // only select.
    QCOMPARE(aktiv.size(), 1);
    QCOMPARE(l.aktuelleNummer(), 7);
}

void TestWidNummerNamenAuswahl::spalteVerschieben()
{
    std::unique_ptr<Liste> l(new Liste(teile()));
    QSignalSpy verschoben(l->wid, &WidNummerNamenAuswahlBase::headerSectionMoved);
    // moveSection takes visual positions: the last column moves from place 2 to place 1.
    l->baum->header()->moveSection(2, 1);
    QCOMPARE(verschoben.size(), 1);
    QCOMPARE(verschoben.first().at(0).toInt(), 2);
    // visualIndex takes the logical column, which stays 2 for the group column wherever it is
    // shown.
    QCOMPARE(l->baum->header()->visualIndex(2), 1);
    // Nothing of it is stored: a new list has the form's order again.
    l.reset(new Liste(teile()));
    QCOMPARE(l->baum->header()->visualIndex(2), 2);
}

QTEST_MAIN(TestWidNummerNamenAuswahl)
#include "tst_widnummernamenauswahl.moc"
