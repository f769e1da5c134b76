/*
 * Checks a table model that holds numbered entries with texts and shows them filtered by a search
 * and ordered by rank or by column. Entries are addressed by their entry index, while rows are
 * what is currently shown; the two agree until a search or sort changes the view. Most tests fill
 * the model with the same six addresses through fuelle() and compare the shown numbers read by
 * nummern(). Signal spies, a real QTableView and Qt's model tester check that the model reports
 * its changes in a way views can follow.
 */
#include "widgets/views/nummernamenmodel.h"

#include "utils/tzicons.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

namespace {

// One sample entry: nummer goes to column 0, name and ort become the texts of columns 1 and 2.
struct Zeile {
    int nummer;
    QString name;
    QString ort;
};

// Addresses as the import screens list them: number, name, town.
const QList<Zeile> &adressen()
{
    // List position equals entry index, so number 8 is entry 3. Expected results depend on the
    // overlaps: 7 and 8 share a name, 1 and 7 share a town, and 42 is both a number and part of a
    // name. Changing a row here changes the expected lists of many tests.
    static const QList<Zeile> liste = {
        {1, QStringLiteral("Müller Str"), QStringLiteral("Hamburg")},
        {42, QStringLiteral("Strasse"), QStringLiteral("Köln")},
        {7, QStringLiteral("Meier"), QStringLiteral("Hamburg")},
        {8, QStringLiteral("Meier"), QStringLiteral("Berlin")},
        {9, QStringLiteral("AB Teile 42"), QStringLiteral("Bonn")},
        {11, QStringLiteral("Meierhof"), QStringLiteral("Aachen")},
    };
    return liste;
}

void fuelle(NummerNamenModel &model, bool nummernAusgeblendet = false)
{
    // Headers come first, because another number of captions throws away the entries.
    model.setHeaderTexts({QStringLiteral("Nr."), QStringLiteral("Name"), QStringLiteral("Ort")});
    model.setNummernAusgeblendet(nummernAusgeblendet);
    // The count creates empty entries for setEintrag() to fill; an index beyond it would be
    // ignored.
    model.setEintragAnzahl(adressen().size());
    for (int i = 0; i < adressen().size(); ++i) {
        const Zeile &zeile = adressen().at(i);
        model.setEintrag(i, zeile.nummer, QColor(), {zeile.name, zeile.ort});
    }
}

// Gives the numbers from top to bottom as shown, not in entry order. Entries that were never
// filled appear as 0.
QList<int> nummern(const NummerNamenModel &model)
{
    QList<int> liste;
    for (int row = 0; row < model.rowCount(); ++row)
        liste.append(model.getNummer(model.index(row, 0)));
    return liste;
}

} // namespace

// Slots ending in _data are not tests of their own: Qt Test calls them to get the rows for the
// slot of the same name, which then runs once per row.
class TestNummerNamenModel : public QObject
{
    Q_OBJECT

private slots:
    void emptySearchShowsAllInEntryOrder();
    void search_data();
    void search();
    void searchWithNumbersHidden();
    void searchWithoutHitKeepsBestNumber();
    void searchEmitsOneLayoutChange();
    void entryCountGrowsAndShrinks();
    void sort_data();
    void sort();
    void sortWithUnfilledEntries();
    void sortWithoutShownEntriesDoesNothing();
    void dataRoles();
    void readsOutsideTheRowsAreHarmless();
    void headerTexts();
    void setEintragReportsTheShownRow();
    void selectionFollowsItsEntry();
    void passesModelTester();
};

void TestNummerNamenModel::emptySearchShowsAllInEntryOrder()
{
    NummerNamenModel model;
    fuelle(model);
    model.setSuchText(QStringLiteral("hamburg"));
    // Leaves a sorted search result behind, so the empty search has both a filter and an order to
    // undo.
    model.sort(1, Qt::AscendingOrder);
    model.setSuchText(QString());
    QCOMPARE(nummern(model), QList<int>({1, 42, 7, 8, 9, 11}));
    QCOMPARE(model.getBesteNummer(), 1);
    // The sort column is kept although the rows are back in entry order, so it does not tell how
    // the rows are ordered at this point.
    QCOMPARE(model.getSortSpalte(), 1);

    // Nothing searchable is left of this text; every entry matches.
    model.setSuchText(QStringLiteral(" - "));
    QCOMPARE(nummern(model), QList<int>({1, 42, 7, 8, 9, 11}));
    // The text is returned as it was set, not in the reduced form used for matching.
    QCOMPARE(model.getSuchText(), QStringLiteral(" - "));
}

// Each row gives a search text, the numbers expected from top to bottom, and the best number,
// which is the first of them.
void TestNummerNamenModel::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<int>("best");

    QTest::newRow("sharp s matches ss") << "Straße" << QList<int>{42} << 42;
    QTest::newRow("hyphen dropped") << "A-B" << QList<int>{9} << 9;
    // Entry 42 matches by its number and ranks above entry 9, which has 42 only as a word in its
    // name.
    QTest::newRow("number before texts") << "42" << QList<int>{42, 9} << 42;
    // Typed without the blank, the text still finds "Müller Str".
    QTest::newRow("across a blank") << "müllerstr" << QList<int>{1} << 1;
    QTest::newRow("both words needed") << "meier hamburg" << QList<int>{7} << 7;
    // Entries 7 and 8 contain "Meier" as a whole word; 11 only begins with it in "Meierhof". Case
    // does not matter.
    QTest::newRow("whole word before word start") << "MEIER" << QList<int>{7, 8, 11} << 7;
    // "Hamburg" is the second word of "Meier Hamburg" but the third of "Müller Str Hamburg", so 7
    // overtakes 1 despite its later entry index.
    QTest::newRow("earlier word start first") << "ham" << QList<int>{7, 1} << 7;
    // The three hits sit at the same place in the name and rank equally, which leaves them in
    // entry order.
    QTest::newRow("inner parts") << "eier" << QList<int>{7, 8, 11} << 7;
    QTest::newRow("inner part only") << "hof" << QList<int>{11} << 11;
    QTest::newRow("umlaut kept") << "köln" << QList<int>{42} << 42;
    // One word may match as a whole while the other is found inside a word, here "er" in "Meier".
    QTest::newRow("whole word and inner part") << "berlin er" << QList<int>{8} << 8;
}

void TestNummerNamenModel::search()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, shown);
    QFETCH(int, best);

    NummerNamenModel model;
    fuelle(model);
    model.setSuchText(text);
    QCOMPARE(nummern(model), shown);
    QCOMPARE(model.getBesteNummer(), best);
    QCOMPARE(model.getRowOfNummer(best), 0);
    // A search with hits sets the sort column to -1, meaning order by match. The 1 below equals
    // Qt::DescendingOrder.
    QCOMPARE(model.getSortSpalte(), -1);
    QCOMPARE(model.getSortReihenfolge(), 1);
}

void TestNummerNamenModel::searchWithNumbersHidden()
{
    NummerNamenModel model;
    fuelle(model, true);
    // Entry 42 drops out because its number is no longer searched; 9 stays through the text of its
    // name. No text contains a 7, so the second search finds nothing.
    model.setSuchText(QStringLiteral("42"));
    QCOMPARE(nummern(model), QList<int>({9}));
    model.setSuchText(QStringLiteral("7"));
    QCOMPARE(nummern(model), QList<int>());
}

void TestNummerNamenModel::searchWithoutHitKeepsBestNumber()
{
    NummerNamenModel model;
    fuelle(model);
    model.setSuchText(QStringLiteral("bonn"));
    QCOMPARE(model.getBesteNummer(), 9);
    model.setSuchText(QStringLiteral("xyz"));
    QCOMPARE(model.rowCount(), 0);
    // The best number survives from the previous search although no row shows it. Code that wants
    // to jump to it has to expect -1 from getRowOfNummer().
    QCOMPARE(model.getBesteNummer(), 9);
    QCOMPARE(model.getRowOfNummer(9), -1);
}

void TestNummerNamenModel::searchEmitsOneLayoutChange()
{
    NummerNamenModel model;
    fuelle(model);
    // Spies start after filling, since changing the entry count emits layout changes too. One pair
    // per search means views adapt their indexes once.
    QSignalSpy vorher(&model, &QAbstractItemModel::layoutAboutToBeChanged);
    QSignalSpy nachher(&model, &QAbstractItemModel::layoutChanged);
    model.setSuchText(QStringLiteral("meier"));
    QCOMPARE(vorher.count(), 1);
    QCOMPARE(nachher.count(), 1);
}

void TestNummerNamenModel::entryCountGrowsAndShrinks()
{
    NummerNamenModel model;
    fuelle(model);
    model.setSuchText(QStringLiteral("meier"));
    QCOMPARE(nummern(model), QList<int>({7, 8, 11}));

    QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
    // Grows from six entries to eight. The three entries hidden by the search stay hidden, so five
    // rows are shown: three hits and two new ones.
    model.setEintragAnzahl(8);
    QCOMPARE(layout.count(), 1);
    // The search and its order stay; the new, empty entries come last.
    QCOMPARE(nummern(model), QList<int>({7, 8, 11, 0, 0}));
    QCOMPARE(model.data(model.index(3, 1)).toString(), QString());

    // Setting the same count again emits nothing.
    model.setEintragAnzahl(8);
    QCOMPARE(layout.count(), 1);

    // Shrinking does not keep the filter: the three remaining entries are all shown, in entry
    // order, though two of them do not match "meier".
    model.setEintragAnzahl(3);
    QCOMPARE(nummern(model), QList<int>({1, 42, 7}));
    QCOMPARE(model.getEintragAnzahl(), 3);

    model.clear();
    QCOMPARE(model.rowCount(), 0);
    // After clear() new entries start out empty; nothing of the old content comes back.
    model.setEintragAnzahl(2);
    QCOMPARE(nummern(model), QList<int>({0, 0}));
}

void TestNummerNamenModel::sort_data()
{
    QTest::addColumn<int>("column");
    // Passed as int and cast in sort(): 0 is Qt::AscendingOrder, 1 is Qt::DescendingOrder.
    QTest::addColumn<int>("order");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("number ascending") << 0 << 0 << QList<int>{1, 7, 8, 9, 11, 42};
    QTest::newRow("number descending") << 0 << 1 << QList<int>{42, 11, 9, 8, 7, 1};
    // 7 and 8 are both "Meier" and keep their entry order.
    QTest::newRow("name ascending") << 1 << 0 << QList<int>{9, 7, 8, 11, 1, 42};
    // The two Hamburg entries stay as 1, 7 in descending order too: equal texts are not reversed.
    QTest::newRow("town descending") << 2 << 1 << QList<int>{42, 1, 7, 9, 8, 11};
    QTest::newRow("column 11 is the number") << 11 << 0 << QList<int>{1, 7, 8, 9, 11, 42};
    // No entry has a text for column 10, so all compare equal and entry order remains.
    QTest::newRow("empty text column") << 10 << 0 << QList<int>{1, 42, 7, 8, 9, 11};
}

void TestNummerNamenModel::sort()
{
    QFETCH(int, column);
    QFETCH(int, order);
    QFETCH(QList<int>, expected);

    NummerNamenModel model;
    fuelle(model);
    model.sort(column, Qt::SortOrder(order));
    QCOMPARE(nummern(model), expected);
    // The column is kept as it was passed: 11 sorts like 0 but is still reported as 11.
    QCOMPARE(model.getSortSpalte(), column);
    QCOMPARE(model.getSortReihenfolge(), order);
}

void TestNummerNamenModel::sortWithUnfilledEntries()
{
    // Entries that were never filled have no model behind them; the sort must
    // not reach through that pointer. They go last in either order.
    NummerNamenModel model;
    fuelle(model);
    // Adds the empty entries 6, 7 and 8. The next line fills 7, leaving an empty entry on either
    // side of it, so seven filled entries belong in rows 0 to 6 and the empty ones in rows 7 and
    // 8.
    model.setEintragAnzahl(9);
    model.setEintrag(7, 3, QColor(), {QStringLiteral("Zander"), QStringLiteral("Ulm")});
    // -1 stands for the order by match, which has to cope with empty entries as well.
    for (int column : {0, 1, 2, -1}) {
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            model.sort(column, order);
            const QList<int> liste = nummern(model);
            QCOMPARE(liste.size(), 9);
            QCOMPARE(liste.at(7), 0);
            QCOMPARE(liste.at(8), 0);
            QVERIFY(liste.indexOf(3) < 7);
        }
    }
}

void TestNummerNamenModel::sortWithoutShownEntriesDoesNothing()
{
    NummerNamenModel model;
    fuelle(model);
    model.setSuchText(QStringLiteral("xyz"));
    QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
    model.sort(1, Qt::DescendingOrder);
    QCOMPARE(layout.count(), 0);
    // Neither the 1 requested here nor the -1 that a search with hits leaves: with no rows, sort()
    // does not even record its column.
    QCOMPARE(model.getSortSpalte(), 0);
}

void TestNummerNamenModel::dataRoles()
{
    NummerNamenModel model;
    model.setHeaderTexts({QStringLiteral("Nr."), QStringLiteral("Name")});
    model.setEintragAnzahl(2);
    // The last argument is the column that carries the icon, so column 0 of the same row has none.
    model.setEintrag(0, 12, QColor(Qt::yellow), {QStringLiteral("Bremsscheibe")}, Tz::IconAmpelGruen, 1);
    model.setEintrag(1, 13, QColor(), {QStringLiteral("Bremsbelag")});

    const QModelIndex nummer = model.index(0, 0);
    const QModelIndex name = model.index(0, 1);
    QCOMPARE(model.data(nummer).toString(), QStringLiteral("12"));
    QCOMPARE(model.data(name, Qt::EditRole).toString(), QStringLiteral("Bremsscheibe"));
    QCOMPARE(model.data(nummer, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
    QCOMPARE(model.data(name, Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft));
    QCOMPARE(model.data(name, Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    // An invalid QColor gives no background value at all, so the view keeps its own colour.
    QVERIFY(!model.data(model.index(1, 1), Qt::BackgroundRole).isValid());

    const QPixmap icon = model.data(name, Qt::DecorationRole).value<QPixmap>();
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.height(), 16);
    QVERIFY(!model.data(nummer, Qt::DecorationRole).isValid());
    QVERIFY(!model.data(model.index(1, 1), Qt::DecorationRole).isValid());
    QVERIFY(!model.data(name, Qt::ToolTipRole).isValid());

    QCOMPARE(model.flags(name), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // Edit and display roles report success, yet the text stays as it was, as the last check
    // shows. Contents are changed through setEintrag() instead.
    QVERIFY(model.setData(name, QStringLiteral("neu"), Qt::EditRole));
    QVERIFY(model.setData(name, QStringLiteral("neu"), Qt::DisplayRole));
    QVERIFY(!model.setData(name, QStringLiteral("neu"), Qt::ToolTipRole));
    QCOMPARE(model.data(name).toString(), QStringLiteral("Bremsscheibe"));
}

void TestNummerNamenModel::readsOutsideTheRowsAreHarmless()
{
    NummerNamenModel model;
    fuelle(model);
    // Out of range, index() returns an invalid index, so the data() calls below must cope with
    // one.
    QVERIFY(!model.index(99, 1).isValid());
    QVERIFY(!model.index(0, 3).isValid());
    QVERIFY(!model.data(model.index(99, 1)).isValid());
    QVERIFY(!model.data(model.index(-1, 1)).isValid());
    // -1 means no such row, as opposed to the 0 of an entry that exists but was never filled.
    QCOMPARE(model.getNummer(model.index(99, 0)), -1);
    QCOMPARE(model.getNummer(QModelIndex()), -1);
    QCOMPARE(model.getRowOfNummer(1234), -1);
    QVERIFY(!model.headerData(5, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    // An entry index that does not exist is logged and changes nothing.
    model.setEintrag(99, 5, QColor(), {QStringLiteral("x")});
    model.setEintrag(-1, 5, QColor(), {QStringLiteral("x")});
    QCOMPARE(model.getEintragAnzahl(), adressen().size());
    QCOMPARE(model.getRowOfNummer(5), -1);
}

void TestNummerNamenModel::headerTexts()
{
    NummerNamenModel model;
    fuelle(model);
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nr."));
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
    QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft));

    // Same number of captions: new texts, entries kept.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy header(&model, &QAbstractItemModel::headerDataChanged);
    model.setHeaderTexts({QStringLiteral("Nummer"), QStringLiteral("Firma"), QStringLiteral("Stadt")});
    QCOMPARE(reset.count(), 0);
    // One signal covers the whole header; its arguments are orientation, first and last section,
    // here 0 to 2.
    QCOMPARE(header.count(), 1);
    QCOMPARE(header.at(0).at(1).toInt(), 0);
    QCOMPARE(header.at(0).at(2).toInt(), 2);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Firma"));
    QCOMPARE(model.rowCount(), adressen().size());

    // Another number of captions: every entry goes.
    model.setHeaderTexts({QStringLiteral("Nr."), QStringLiteral("Name")});
    // A reset rather than a layout change: indexes held by a view become invalid, and entries have
    // to be set again.
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.getEintragAnzahl(), 0);
}

void TestNummerNamenModel::setEintragReportsTheShownRow()
{
    NummerNamenModel model;
    fuelle(model);
    model.setSuchText(QStringLiteral("meier"));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Entry 3 (number 8) is shown in row 1 now.
    model.setEintrag(3, 8, QColor(Qt::red), {QStringLiteral("Meier"), QStringLiteral("Bremen")});
    // A single signal spans the whole row, from column 0 to 2. The entry keeps its place, as
    // setEintrag() does not run the search again.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(1, 0));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(1, 2));
    QCOMPARE(model.data(model.index(1, 2)).toString(), QStringLiteral("Bremen"));

    // An entry the search hides has no row to report.
    model.setEintrag(0, 1, QColor(), {QStringLiteral("Müller"), QStringLiteral("Kiel")});
    QCOMPARE(changed.count(), 1);
}

void TestNummerNamenModel::selectionFollowsItsEntry()
{
    NummerNamenModel model;
    fuelle(model);
    QTableView view;
    view.setModel(&model);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    // The user clicks the row of number 8, then searches.
    const QRect zelle = view.visualRect(model.index(3, 1));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, zelle.center());
    QCOMPARE(view.currentIndex(), model.index(3, 1));

    model.setSuchText(QStringLiteral("berlin"));
    QCOMPARE(nummern(model), QList<int>({8}));
    // The current cell moves from row 3 to row 0 and keeps column 1: the model remaps persistent
    // indexes during the layout change, and the view's selection rests on them.
    QCOMPARE(view.currentIndex(), model.index(0, 1));
    QCOMPARE(view.selectionModel()->selectedRows().size(), 1);
    QCOMPARE(model.getNummer(view.selectionModel()->selectedRows().first()), 8);

    const QPersistentModelIndex gemerkt(model.index(0, 2));
    model.setSuchText(QStringLiteral("hamburg"));
    // Number 8 is in Berlin, so this search hides it. Its persistent index must turn invalid, or
    // the selection would pass to another entry.
    QVERIFY(!gemerkt.isValid());
    QVERIFY(view.selectionModel()->selectedRows().isEmpty());

    // Removes entries while a view is attached and a search is active; the two that remain are
    // both shown.
    model.setEintragAnzahl(2);
    QCOMPARE(view.model()->rowCount(), 2);
}

void TestNummerNamenModel::passesModelTester()
{
    NummerNamenModel model;
    // Attached before filling, so it checks the model at every change signal and reports
    // violations as test failures. That is why the test has no comparisons of its own.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fuelle(model);
    model.setSuchText(QStringLiteral("meier"));
    model.sort(2, Qt::AscendingOrder);
    // From here on the steps cover empty entries, filling one of them, leaving the search,
    // shrinking, and finally the reset caused by another number of captions.
    model.setEintragAnzahl(9);
    model.setEintrag(8, 5, QColor(), {QStringLiteral("Neu"), QStringLiteral("Ort")});
    model.setSuchText(QString());
    model.setEintragAnzahl(2);
    model.setHeaderTexts({QStringLiteral("Nr.")});
}

// The view and the pixmaps need the application object that this main() creates.
QTEST_MAIN(TestNummerNamenModel)
#include "tst_nummernamenmodel.moc"
