/*
 * Drives a widget that spreads a set of entries over two lists, the selected ones on the right
 * (positiv) and the others on the left (negativ). Most tests build an Auswahl, which fills a fresh
 * widget with five entries and finds its inner parts by object name. They then change the
 * distribution by setter, button or double click, and compare the ids on each side and the signals
 * changed, positiviert and negativiert. Tests that click or type call zeige() first, and the
 * signal spies are created after the starting distribution is set, so that only the step under
 * test is counted.
 */
#include "tabellentesthilfe.h"

#include "utils/tzfarben.h"
#include "utils/tzmeldung.h"
#include "widgets/views/widauswahllinksrechts.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace TabellenTest;

namespace {

// A shown chooser with the entries 1 Bremsen, 2 Filter, 3 Kupplung,
// 4 Auspuff, 5 Zündung, all on the right, and its form's parts.
struct Auswahl {
    // Owns the parts that the pointers below refer to; they are children of this widget and valid
    // only as long as it lives.
    WidAuswahlLinksRechts widget;
    TzTable *positiv = nullptr;
    TzTable *negativ = nullptr;
    QToolButton *butPositiv = nullptr;
    QToolButton *butNegativ = nullptr;
    QLineEdit *suchePositiv = nullptr;
    QLineEdit *sucheNegativ = nullptr;

    explicit Auswahl(const QSet<int> &gesperrt = QSet<int>())
    {
        // findChild() gives a null pointer if the form has no child of that name and type.
        // construction() checks the tables and buttons for this; the other tests use them
        // directly.
        positiv = widget.findChild<TzTable *>(QStringLiteral("Tab_positiv"));
        negativ = widget.findChild<TzTable *>(QStringLiteral("Tab_negativ"));
        butPositiv = widget.findChild<QToolButton *>(QStringLiteral("But_positiv"));
        butNegativ = widget.findChild<QToolButton *>(QStringLiteral("But_negativ"));
        suchePositiv = widget.findChild<QLineEdit *>(QStringLiteral("Lineed_volltextsuche_positiv"));
        sucheNegativ = widget.findChild<QLineEdit *>(QStringLiteral("Lineed_volltextsuche_negativ"));
        // Entries are passed by ascending id, which is not the order of their names. By name it
        // would be 4, 1, 2, 3, 5, so tests can tell a sorted list from an untouched one.
        widget.setEintraege(QList<QPair<int, QString>>{{1, QStringLiteral("Bremsen")},
                                                       {2, QStringLiteral("Filter")},
                                                       {3, QStringLiteral("Kupplung")},
                                                       {4, QStringLiteral("Auspuff")},
                                                       {5, QStringLiteral("Zündung")}},
                            gesperrt);
        widget.resize(500, 300);
    }

    // Returns the result for the caller to put into QVERIFY, which can end only the function it
    // stands in. The window must be active and not just visible, because keyboard focus depends on
    // it.
    bool zeige()
    {
        widget.show();
        QApplication::setActiveWindow(&widget);
        return QTest::qWaitForWindowActive(&widget);
    }

    // Reads column 1, the one that shows the entry's name, from top to bottom.
    static QStringList namen(const TzTable *table)
    {
        QStringList liste;
        for (int row = 0; row < table->rowCount(); ++row)
            liste.append(table->getString(row, 1));
        return liste;
    }

    // Clicks the rows of a list with Ctrl held after the first, as a user
    // picks several entries.
    static void waehle(TzTable *table, const QList<int> &rows)
    {
        // The first click has no modifier and so replaces an earlier selection; the later ones add
        // to it. Row numbers must be those at the time of the call, as clicking here does not move
        // entries.
        for (int i = 0; i < rows.size(); ++i) {
            const QRect rect = zellRect(table, rows.at(i), 1);
            // Sent to the viewport and not to the table itself, since item views take their mouse
            // events there and the cell's position is relative to it.
            QTest::mouseClick(table->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                              rect.center());
        }
    }

    // Needs the exact name, case included, and gives -1 if the list does not hold it. Tests look
    // rows up this way because sorting and moving change the row numbers.
    static int zeileVon(const TzTable *table, const QString &name)
    {
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->getString(row, 1) == name)
                return row;
        }
        return -1;
    }
};

} // namespace

// Each test builds its own widget, so none depends on the distribution another one left behind.
class TestWidAuswahlLinksRechts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void construction();
    void settingLists_data();
    void settingLists();
    void sameEntriesKeepDistribution();
    void newEntriesStartOver();
    void buttonsMoveSelectedEntries();
    void lockedEntriesStay_data();
    void lockedEntriesStay();
    void doubleClickMovesEntry();
    void reorderingWithinAList();
    void searchLines();
    void captionsAndZusatz();
};

void TestWidAuswahlLinksRechts::initTestCase()
{
    setzeDeutscheZahlen();
}

void TestWidAuswahlLinksRechts::construction()
{
    Auswahl auswahl;
    // Must come first: the checks below go through these pointers.
    QVERIFY(auswahl.positiv && auswahl.negativ && auswahl.butPositiv && auswahl.butNegativ);
    QVERIFY(auswahl.zeige());
    QCOMPARE(auswahl.widget.findChild<QLabel *>(QStringLiteral("Lblf_negativ"))->text(), QStringLiteral("Abgewählt:"));
    QCOMPARE(auswahl.widget.findChild<QLabel *>(QStringLiteral("Lblf_positiv"))->text(), QStringLiteral("Ausgewählt:"));
    QVERIFY(auswahl.butPositiv->text().isEmpty());
    QVERIFY(!auswahl.butPositiv->icon().isNull());
    // Both search lines are off until a setVolltextSuche call turns them on. The check means
    // something only after zeige(), since no child of an unshown window is visible.
    QVERIFY(!auswahl.suchePositiv->isVisible());
    QVERIFY(!auswahl.sucheNegativ->isVisible());
    QCOMPARE(auswahl.sucheNegativ->placeholderText(), QStringLiteral("Volltextsuche"));
    for (TzTable *table : {auswahl.positiv, auswahl.negativ}) {
        QVERIFY(!table->horizontalHeader()->isVisible());
        QVERIFY(!table->verticalHeader()->isVisible());
        // Of the three columns only the name in column 1 shows at first. Column 2 takes the
        // additional value of an entry and appears once it gets a caption, see
        // captionsAndZusatz().
        QVERIFY(table->isColumnHidden(0));
        QVERIFY(!table->isColumnHidden(1));
        QVERIFY(table->isColumnHidden(2));
        QCOMPARE(table->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
        // Sorting being enabled does not mean the list is sorted yet: the next check expects 1 to
        // 5 as passed in, where the names would give 4, 1, 2, 3, 5.
        QVERIFY(table->isSortingEnabled());
    }
    // Every entry starts on the selected side, in the order given.
    QCOMPARE(auswahl.widget.getPositivIds(), (QList<int>{1, 2, 3, 4, 5}));
    QVERIFY(auswahl.widget.getNegativIds().isEmpty());
    // Nothing selected: both buttons are off.
    QVERIFY(!auswahl.butPositiv->isEnabled());
    // Each button depends on the selection in the list it moves entries away from.
    QVERIFY(!auswahl.butNegativ->isEnabled());
}

void TestWidAuswahlLinksRechts::settingLists_data()
{
    QTest::addColumn<bool>("positivSetzen");
    // True sets the right list from ids, false the left one. The last two columns are the expected
    // ids on both sides.
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<bool>("sortieren");
    QTest::addColumn<QList<int>>("positiv");
    QTest::addColumn<QList<int>>("negativ");

    // Id 7 belongs to no entry and is ignored. Unsorted, the others keep the order given, 3 before
    // 1, and the entries not named go to the other side.
    QTest::newRow("right, unknown id dropped") << true << QList<int>{3, 7, 1} << false << QList<int>{3, 1}
                                               << QList<int>{2, 4, 5};
    // Same ids, but sorted by name: Bremsen (1) before Kupplung (3), and on the left Auspuff (4),
    // Filter (2), Zündung (5). Both lists are sorted, not only the one that was set.
    QTest::newRow("right, sorted by name") << true << QList<int>{3, 7, 1} << true << QList<int>{1, 3}
                                           << QList<int>{4, 2, 5};
    // An empty list is a valid setting: nothing stays on the left, and 1 and 4, which the test put
    // there, come back to the right.
    QTest::newRow("left empty: all right") << false << QList<int>{} << true << QList<int>{4, 1, 2, 3, 5}
                                           << QList<int>{};
    QTest::newRow("left, sorted") << false << QList<int>{5, 2} << true << QList<int>{4, 1, 3}
                                  << QList<int>{2, 5};
}

void TestWidAuswahlLinksRechts::settingLists()
{
    QFETCH(bool, positivSetzen);
    QFETCH(QList<int>, ids);
    QFETCH(bool, sortieren);
    QFETCH(QList<int>, positiv);
    QFETCH(QList<int>, negativ);

    Auswahl auswahl;
    // Start from a mixed distribution.
    auswahl.widget.setNegativIds({1, 4}, false);
    // The spies start after the mixed distribution is set, so its signals are not counted.
    QSignalSpy changed(&auswahl.widget, &WidAuswahlLinksRechts::changed);
    QSignalSpy positiviert(&auswahl.widget, &WidAuswahlLinksRechts::positiviert);
    if (positivSetzen)
        auswahl.widget.setPositivIds(ids, sortieren);
    else
        auswahl.widget.setNegativIds(ids, sortieren);
    // Compared with its order, which works because the only unsorted row sets this side. A row
    // that sets the left side unsorted would leave the rest here, in no particular order.
    QCOMPARE(auswahl.widget.getPositivIds(), positiv);
    // The rest of the known entries arrive in no particular order unless sorted.
    const QList<int> links = auswahl.widget.getNegativIds();
    if (sortieren)
        QCOMPARE(links, negativ);
    else
        QCOMPARE(QSet<int>(links.cbegin(), links.cend()), QSet<int>(negativ.cbegin(), negativ.cend()));
    // Setting one side must neither lose an entry nor take in the unknown id 7.
    QCOMPARE(auswahl.widget.getAllIds(), (QSet<int>{1, 2, 3, 4, 5}));
    // Only a re-sort speaks, through the tables' sort signals.
    QCOMPARE(changed.count(), sortieren ? 2 : 0);
    // Setting a whole list does not report single entries, even where some change to the right
    // side, as id 1 does in the first row. The signal belongs to moves by button, double click or
    // setPositiv().
    QCOMPARE(positiviert.count(), 0);
}

void TestWidAuswahlLinksRechts::sameEntriesKeepDistribution()
{
    Auswahl auswahl({2});
    // Called without the second argument. The name order expected at the end of this test shows
    // that the lists are then sorted.
    auswahl.widget.setNegativIds({1, 3});
    QSignalSpy changed(&auswahl.widget, &WidAuswahlLinksRechts::changed);
    // Same ids and locks in another order with another name: nothing changes.
    auswahl.widget.setEintraege(QList<QPair<int, QString>>{{5, QStringLiteral("x")},
                                                           {4, QStringLiteral("Auspuff")},
                                                           {3, QStringLiteral("Kupplung")},
                                                           {2, QStringLiteral("Filter")},
                                                           {1, QStringLiteral("Bremsen")}},
                                {2});
    QCOMPARE(changed.count(), 0);
    // A restart would have put all five entries back on the right.
    QCOMPARE(auswahl.widget.getNegativIds(), (QList<int>{1, 3}));
    // Entry 5 still reads Zündung although the call passed x for it. Ids and locks alone decide
    // whether the entries count as the same, so a new name by itself does not reach the lists.
    QCOMPARE(Auswahl::namen(auswahl.positiv), (QStringList{QStringLiteral("Auspuff"), QStringLiteral("Filter"),
                                                           QStringLiteral("Zündung")}));
}

void TestWidAuswahlLinksRechts::newEntriesStartOver()
{
    Auswahl auswahl;
    // Moves two entries away from the start, so that the return of all five to the right can be
    // seen.
    auswahl.widget.setNegativIds({1, 3});
    QSignalSpy changed(&auswahl.widget, &WidAuswahlLinksRechts::changed);
    // Another lock is a new start as well.
    auswahl.widget.setEintraege(QList<QPair<int, QString>>{{1, QStringLiteral("Bremsen")},
                                                           {2, QStringLiteral("Filter")},
                                                           {3, QStringLiteral("Kupplung")},
                                                           {4, QStringLiteral("Auspuff")},
                                                           {5, QStringLiteral("Zündung")}},
                                {3});
    // The whole refill is reported once and not per entry.
    QCOMPARE(changed.count(), 1);
    // Back in the order passed in, without sorting by name.
    QCOMPARE(auswahl.widget.getPositivIds(), (QList<int>{1, 2, 3, 4, 5}));
    QVERIFY(auswahl.widget.getNegativIds().isEmpty());
    const int row = Auswahl::zeileVon(auswahl.positiv, QStringLiteral("Kupplung"));
    // A locked entry is recognised by its grey row; an unlocked one has no row colour of its own.
    QCOMPARE(auswahl.positiv->getRowColor(row), Tz::getFarbeGrau());
    QVERIFY(!auswahl.positiv->hasRowColor(Auswahl::zeileVon(auswahl.positiv, QStringLiteral("Filter"))));
}

void TestWidAuswahlLinksRechts::buttonsMoveSelectedEntries()
{
    Auswahl auswahl;
    // Leaves Bremsen, Kupplung and Zündung on the right, Auspuff and Filter on the left.
    auswahl.widget.setNegativIds({2, 4});
    auswahl.widget.setVolltextSuchePositivVisible(true);
    QVERIFY(auswahl.zeige());
    QSignalSpy positiviert(&auswahl.widget, &WidAuswahlLinksRechts::positiviert);
    QSignalSpy negativiert(&auswahl.widget, &WidAuswahlLinksRechts::negativiert);
    QSignalSpy changed(&auswahl.widget, &WidAuswahlLinksRechts::changed);

    // Right to left: Bremsen and Zündung.
    Auswahl::waehle(auswahl.positiv, {Auswahl::zeileVon(auswahl.positiv, QStringLiteral("Bremsen")),
                                      Auswahl::zeileVon(auswahl.positiv, QStringLiteral("Zündung"))});
    // A selection on the right enables only the button that leads to the left.
    QVERIFY(auswahl.butNegativ->isEnabled());
    QVERIFY(!auswahl.butPositiv->isEnabled());
    QTest::mouseClick(auswahl.butNegativ, Qt::LeftButton);
    // The arrivals are sorted in and not appended: Bremsen stands between Auspuff and Filter.
    QCOMPARE(Auswahl::namen(auswahl.negativ), (QStringList{QStringLiteral("Auspuff"), QStringLiteral("Bremsen"),
                                                           QStringLiteral("Filter"), QStringLiteral("Zündung")}));
    QCOMPARE(Auswahl::namen(auswahl.positiv), (QStringList{QStringLiteral("Kupplung")}));
    // One signal for each entry moved, with its id as argument, in the order of the rows: Bremsen
    // (1), then Zündung (5).
    QCOMPARE(negativiert.count(), 2);
    QCOMPARE(negativiert.at(0).at(0).toInt(), 1);
    QCOMPARE(negativiert.at(1).at(0).toInt(), 5);
    QVERIFY(positiviert.isEmpty());
    // Only a lower bound, so the test does not fix how many changed signals a move of several
    // entries sends.
    QVERIFY(changed.count() >= 1);
    // The selection is gone after the move, and with it the reason for the button to be enabled.
    QCOMPARE(auswahl.positiv->getSelectedRowCount(), 0);
    QVERIFY(!auswahl.butNegativ->isEnabled());

    // Left to right: the arriving list's search line is cleared first.
    auswahl.suchePositiv->setText(QStringLiteral("Kup"));
    Auswahl::waehle(auswahl.negativ, {Auswahl::zeileVon(auswahl.negativ, QStringLiteral("Filter"))});
    QVERIFY(auswahl.butPositiv->isEnabled());
    QTest::mouseClick(auswahl.butPositiv, Qt::LeftButton);
    // If Kup stayed in the search line, Filter would arrive in a list that hides it, because its
    // name does not match.
    QVERIFY(auswahl.suchePositiv->text().isEmpty());
    QCOMPARE(positiviert.count(), 1);
    QCOMPARE(positiviert.at(0).at(0).toInt(), 2);
    QCOMPARE(auswahl.widget.getPositivIds(), (QList<int>{2, 3}));
    QCOMPARE(auswahl.negativ->getSelectedRowCount(), 0);
    QVERIFY(!auswahl.butPositiv->isEnabled());

    // Moving an entry onto the side it is on already does nothing.
    auswahl.widget.setPositiv(2, true);
    // Still the one signal from the button, since entry 2 was on the right already.
    QCOMPARE(positiviert.count(), 1);
    auswahl.widget.setPositiv(2, false);
    // Two from the button and one from this call: setPositiv() reports a real move just as a click
    // does.
    QCOMPARE(negativiert.count(), 3);
    QCOMPARE(auswahl.widget.getPositivIds(), (QList<int>{3}));
}

void TestWidAuswahlLinksRechts::lockedEntriesStay_data()
{
    QTest::addColumn<QList<int>>("gesperrt");
    QTest::addColumn<QStringList>("gewaehlt");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<QList<int>>("bewegt");

    // Locked and free entries are selected together. The free ones still move, the locked ones
    // stay, and a single name gets its own wording, in contrast to the list in the next row.
    QTest::newRow("one locked") << QList<int>{3} << QStringList{QStringLiteral("Kupplung"), QStringLiteral("Filter")}
                                << QStringLiteral("Der Eintrag \"Kupplung\" kann nicht verschoben werden.")
                                << QList<int>{2};
    QTest::newRow("two locked") << QList<int>{1, 3}
                                << QStringList{QStringLiteral("Bremsen"), QStringLiteral("Kupplung"),
                                               QStringLiteral("Filter")}
                                << QStringLiteral("Folgende Einträge können nicht verschoben werden:\nBremsen\nKupplung")
                                << QList<int>{2};
    // A lock matters only if its entry is selected: 3 is locked here but not picked, so Filter
    // moves without a message.
    QTest::newRow("none locked") << QList<int>{3} << QStringList{QStringLiteral("Filter")} << QString()
                                 << QList<int>{2};
}

void TestWidAuswahlLinksRechts::lockedEntriesStay()
{
    QFETCH(QList<int>, gesperrt);
    QFETCH(QStringList, gewaehlt);
    QFETCH(QString, meldung);
    QFETCH(QList<int>, bewegt);

    Auswahl auswahl(QSet<int>(gesperrt.cbegin(), gesperrt.cend()));
    // Puts the list into name order first: Auspuff, Bremsen, Filter, Kupplung, Zündung.
    auswahl.widget.resort();
    QVERIFY(auswahl.zeige());
    // Collects the message boxes in gezeigt. It has to exist before the click that may raise one.
    Boxen boxen;
    QSignalSpy negativiert(&auswahl.widget, &WidAuswahlLinksRechts::negativiert);

    QList<int> rows;
    for (const QString &name : gewaehlt)
        rows.append(Auswahl::zeileVon(auswahl.positiv, name));
    // The table names the entries in free order, Kupplung before Filter for instance; sorted rows
    // let the clicks run from top to bottom.
    std::sort(rows.begin(), rows.end());
    Auswahl::waehle(auswahl.positiv, rows);
    QTest::mouseClick(auswahl.butNegativ, Qt::LeftButton);

    QCOMPARE(auswahl.widget.getNegativIds(), bewegt);
    // No signal may be sent for a locked entry, so the count equals the number of entries that
    // really moved.
    QCOMPARE(negativiert.count(), bewegt.size());
    for (int id : gesperrt)
        QVERIFY(auswahl.widget.getPositivIds().contains(id));
    if (meldung.isEmpty()) {
        QVERIFY(boxen.gezeigt.isEmpty());
    } else {
        // One box for the whole selection, even with two locked entries.
        QCOMPARE(boxen.gezeigt.size(), 1);
        QCOMPARE(boxen.gezeigt.first().art, TzMeldung::BoxArt::Warnung);
        QCOMPARE(boxen.gezeigt.first().text, meldung);
        QCOMPARE(boxen.gezeigt.first().escapeButton, -1);
    }
}

void TestWidAuswahlLinksRechts::doubleClickMovesEntry()
{
    Auswahl auswahl;
    auswahl.widget.setNegativIds({4});
    QVERIFY(auswahl.zeige());
    QSignalSpy negativiert(&auswahl.widget, &WidAuswahlLinksRechts::negativiert);
    QSignalSpy positiviert(&auswahl.widget, &WidAuswahlLinksRechts::positiviert);

    // Calculated right before the double click, since the position depends on the rows as they
    // stand.
    const QRect rect = zellRect(auswahl.positiv, Auswahl::zeileVon(auswahl.positiv, QStringLiteral("Filter")), 1);
    doppelklick(auswahl.positiv, rect.center());
    // The button shows its press before the entry moves.
    QVERIFY(auswahl.butNegativ->isDown());
    // The move follows later, from the event loop, so the test has to wait for it. The pressed
    // button must be checked before this line, as waiting lets the press end.
    QTRY_COMPARE(negativiert.count(), 1);
    QCOMPARE(negativiert.first().first().toInt(), 2);
    QCOMPARE(auswahl.widget.getNegativIds(), (QList<int>{4, 2}));

    // The same way back, from the left list. Auspuff is looked up anew because Filter has joined
    // it there.
    const QRect links = zellRect(auswahl.negativ, Auswahl::zeileVon(auswahl.negativ, QStringLiteral("Auspuff")), 1);
    doppelklick(auswahl.negativ, links.center());
    QTRY_COMPARE(positiviert.count(), 1);
    QCOMPARE(positiviert.first().first().toInt(), 4);
    QCOMPARE(auswahl.widget.getNegativIds(), (QList<int>{2}));
}

void TestWidAuswahlLinksRechts::reorderingWithinAList()
{
    Auswahl auswahl;
    QVERIFY(auswahl.zeige());
    QSignalSpy changed(&auswahl.widget, &WidAuswahlLinksRechts::changed);
    // Row 3 holds entry 4, as the list is still in the order 1 to 5.
    Auswahl::waehle(auswahl.positiv, {3});
    auswahl.widget.slotSwapCurrentPositivUp();
    QCOMPARE(auswahl.widget.getPositivIds(), (QList<int>{1, 2, 4, 3, 5}));
    // Works on the same entry without a new click, so the selection has moved up with it: 4 now
    // passes 2 as well.
    auswahl.widget.slotSwapCurrentPositivUp();
    QCOMPARE(auswahl.widget.getPositivIds(), (QList<int>{1, 4, 2, 3, 5}));
    auswahl.widget.slotSwapCurrentPositivDown();
    QCOMPARE(auswahl.widget.getPositivIds(), (QList<int>{1, 2, 4, 3, 5}));
    // One signal for each of the three swaps.
    QCOMPARE(changed.count(), 3);
    // The selection followed entry 4 from row 3 to 2, to 1 and back to 2.
    QCOMPARE(auswahl.positiv->getSelectedRows(), (QList<int>{2}));

    // Unsorted on purpose: sorted by name, Bremsen (1) would stand before Zündung (5) and row 1
    // would hold the wrong entry for moving up.
    auswahl.widget.setNegativIds({5, 1}, false);
    Auswahl::waehle(auswahl.negativ, {1});
    auswahl.widget.slotSwapCurrentNegativUp();
    QCOMPARE(auswahl.widget.getNegativIds(), (QList<int>{1, 5}));
    auswahl.widget.slotSwapCurrentNegativDown();
    QCOMPARE(auswahl.widget.getNegativIds(), (QList<int>{5, 1}));
}

void TestWidAuswahlLinksRechts::searchLines()
{
    Auswahl auswahl;
    // The second argument asks for the keyboard focus, as the check below shows. Only the left
    // line gets it.
    auswahl.widget.setVolltextSucheNegativVisible(true, true);
    auswahl.widget.setVolltextSuchePositivVisible(true, false);
    QVERIFY(auswahl.zeige());
    QVERIFY(auswahl.sucheNegativ->isVisible());
    QVERIFY(auswahl.suchePositiv->isVisible());
    // Waits, because the focus may arrive only after the window has become active.
    QTRY_VERIFY(auswahl.sucheNegativ->hasFocus());

    // Typing filters that list only; hidden rows still count as entries.
    QTest::keyClicks(auswahl.suchePositiv, QStringLiteral("kup"));
    // Lower-case kup finds Kupplung, so the filter ignores case.
    QCOMPARE(auswahl.positiv->getVisibleRows(false, false).size(), 1);
    QCOMPARE(auswahl.widget.getPositivIds().size(), 5);
    auswahl.suchePositiv->clear();
    QCOMPARE(auswahl.positiv->getVisibleRows(false, false).size(), 5);
    auswahl.widget.setVolltextSuchePositivVisible(false);
    QVERIFY(!auswahl.suchePositiv->isVisible());
}

void TestWidAuswahlLinksRechts::captionsAndZusatz()
{
    // Built without Auswahl, because these entries carry an additional value. The widget is not
    // shown, so the header checks below use isHidden(); isVisible() would be false in any case.
    WidAuswahlLinksRechts widget;
    auto *positiv = widget.findChild<TzTable *>(QStringLiteral("Tab_positiv"));
    auto *negativ = widget.findChild<TzTable *>(QStringLiteral("Tab_negativ"));
    widget.setEintraege(QList<WidAuswahlLinksRechts::Eintrag>{{7, QStringLiteral("Nord"), 0},
                                                               {8, QStringLiteral("Süd"), 12}});
    // An additional value of 0 shows as an empty cell, 12 as its digits.
    QCOMPARE(positiv->getItem(0, 2)->getText(), QString());
    QCOMPARE(positiv->getItem(1, 2)->getText(), QStringLiteral("12"));

    // With only the first caption the header appears, but column 2 stays hidden for want of one.
    widget.setSpaltenNamen(QStringLiteral("Filiale"), QString());
    QVERIFY(positiv->isColumnHidden(2));
    QVERIFY(!positiv->horizontalHeader()->isHidden());
    // Read from the left table, while the checks before looked at the right one: both lists get
    // the captions.
    QCOMPARE(negativ->getModel()->getColumnName(1), QStringLiteral("Filiale"));
    widget.setSpaltenNamen(QStringLiteral("Filiale"), QStringLiteral("Nummer"));
    QVERIFY(!negativ->isColumnHidden(2));
    // Without any caption the header goes again, and column 2 with it, as at the start.
    widget.setSpaltenNamen(QString(), QString());
    QVERIFY(positiv->horizontalHeader()->isHidden());
    QVERIFY(positiv->isColumnHidden(2));

    // One caption comes without a colon and one with it. Both labels end in exactly one, so it is
    // added only where it is missing.
    widget.setUeberschriften(QStringLiteral("Verfügbar"), QStringLiteral("Gewählt:"));
    QCOMPARE(widget.findChild<QLabel *>(QStringLiteral("Lblf_negativ"))->text(), QStringLiteral("Verfügbar:"));
    QCOMPARE(widget.findChild<QLabel *>(QStringLiteral("Lblf_positiv"))->text(), QStringLiteral("Gewählt:"));
}

QTEST_MAIN(TestWidAuswahlLinksRechts)
#include "tst_widauswahllinksrechts.moc"
