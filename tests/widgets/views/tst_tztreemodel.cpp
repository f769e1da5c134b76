/*
 * Checks TzTreeModel together with its records and typed cells, by building small trees in code
 * and comparing the cell texts, row numbers and signals that result. Each test builds its own
 * model, usually through spalten(), which creates the typed columns before records are added; the
 * records then get values and the model is sorted, summed, edited or cut down. Expected results
 * are mostly formatted cell texts, read through texte() and preisText(), so they depend on the
 * German locale set in initTestCase(). That locale and the registered meta types are the only
 * state the tests share.
 */
#include "utils/tzfarben.h"
#include "utils/tznumbers.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztreemodel.h"

#include <QFont>
#include <QSignalSpy>
#include <QtTest>

#include <random>

// QtTest runs the private slots in the order of their declaration. A slot whose name ends in _data
// is not a test of its own: it fills the table for the slot with the same name, which then runs
// once per row and reads its values with QFETCH.
class TestTzTreeModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rowsAndNumbers();
    void indexAndParent();
    void sortOrder_data();
    void sortOrder();
    void sortManyEqualCells_data();
    void sortManyEqualCells();
    void sortModes_data();
    void sortModes();
    void sortHistory();
    void sortRange();
    void persistentIndexesFollowRecords();
    void sums();
    void sumsWhenRecordsLeave_data();
    void sumsWhenRecordsLeave();
    void sumWithPerQuantity();
    void sumOfTypedLeafPrice();
    void sumWhenLeafGetsChildrenByInsert();
    void priceInput_data();
    void priceInput();
    void setDataSignals();
    void dataRoles_data();
    void dataRoles();
    void flagsFromBits();
    void headerData();
    void columnCountChanges();
    void columnTypes();
    void removeColumnsKeepsCellsInStep();
    void clearKeepsSumColumns();
    void emitDataChangedReachesChildren();
    void subtreesAndText();
    void pixmapWidthCache();
};

namespace {

// A model with one column per type; rows are made by the caller.
void spalten(TzTreeModel &model, const QList<int> &typen)
{
    // New columns start as text columns, as columnCountChanges() shows, so the count comes first
    // and the loop then gives each existing column its type.
    model.setColumnCount(typen.size());
    for (int i = 0; i < typen.size(); ++i)
        model.setColumnType(i, typen.at(i));
}

// The text cells of column 0 of a record's children, in row order.
QStringList texte(const TzTreeRecord *record, int column = 0)
{
    // Reading the children in list order makes the returned list show the current sort order
    // directly, so one comparison checks a whole level.
    QStringList liste;
    for (const TzTreeRecord *child : record->getChildren())
        liste << child->getItem(column)->getText();
    return liste;
}

// Returns the formatted text, not the amount, so tests compare what a user would see: two decimals
// and a decimal comma, with 0,00 for an empty price. The column must hold price cells.
QString preisText(const TzTreeRecord *record, int column)
{
    return record->getItemPreis(column)->getText();
}

} // namespace

// QtTest calls this slot once before any test. Without the German collation the umlaut row of
// sortOrder_data() would depend on the machine the test runs on.
void TestTzTreeModel::initTestCase()
{
    // Text cells sort by the default locale's collation.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    // The expected texts throughout, such as 3,75 or 12,50, are in German notation. The returned
    // value is not needed here.
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
    // QSignalSpy stores signal arguments as QVariant and needs their types known to the meta type
    // system. sortOrder() reads a Qt::SortOrder back from the sorted signal, and headerData()
    // spies on a signal that carries a Qt::Orientation.
    qRegisterMetaType<Qt::SortOrder>();
    qRegisterMetaType<Qt::Orientation>();
}

// Follows the row numbers and depths of records through appending, inserting, removing and
// resizing. Each record must report the row at which its parent holds it, whichever of these calls
// moved it.
void TestTzTreeModel::rowsAndNumbers()
{
    TzTreeModel model;
    spalten(model, {TzItem::TypString, TzItem::TypGewicht, TzItem::TypPreis});
    TzTreeRecord *root = model.getRootRecord();
    // The root is not a visible row. Its depth of -1 makes the top level depth 0, so the
    // grandchild of a top-level record has depth 2.
    QCOMPARE(root->getDepth(), -1);
    QCOMPARE(root->getRow(), 0);

    QSignalSpy eingefuegt(&model, &QAbstractItemModel::rowsInserted);
    TzTreeRecord *a = root->addChild();
    TzTreeRecord *c = root->addChild();
    QCOMPARE(eingefuegt.count(), 2);
    // Inserts between a and c, so c moves from row 1 to row 2. Arguments 1 and 2 of rowsInserted,
    // read below, are the first and last new row.
    model.insertRows(1, 1);
    TzTreeRecord *b = root->getChild(1);
    QCOMPARE(eingefuegt.last().at(1).toInt(), 1);
    QCOMPARE(a->getRow(), 0);
    QCOMPARE(b->getRow(), 1);
    QCOMPARE(c->getRow(), 2);
    // Beyond the end appends and announces the appended rows.
    model.insertRows(99, 2);
    // Three rows existed, so row 99 is cut to 3 and the two new records are announced as rows 3 to
    // 4. Announcing 99 would leave attached views with rows that do not exist.
    QCOMPARE(eingefuegt.last().at(1).toInt(), 3);
    QCOMPARE(eingefuegt.last().at(2).toInt(), 4);
    QCOMPARE(model.rowCount(), 5);

    // Every record has one cell per column, the weight cell included, and
    // the cells after it keep their places.
    QCOMPARE(b->getItemCount(), 3);
    QCOMPARE(b->getItem(1)->getTyp(), int(TzItem::TypGewicht));
    QCOMPARE(b->getItem(2)->getTyp(), int(TzItem::TypPreis));
    QCOMPARE(b->getDepth(), 0);
    TzTreeRecord *enkel = b->addChild()->addChild();
    QCOMPARE(enkel->getDepth(), 2);
    // The list runs from the parent upwards and includes the root: the child of b, then b, then
    // the root.
    QCOMPARE(enkel->getAncestors().size(), 3);
    QCOMPARE(enkel->getAncestors().last(), root);

    // Runs outside the children change nothing.
    QSignalSpy entfernt(&model, &QAbstractItemModel::rowsRemoved);
    // Only rows 4 to 5 are asked for, but row 4 is the last of five. The run is refused as a whole
    // instead of being cut to the one row that exists, and no signal goes out.
    root->removeChildren(4, 2);
    root->removeChildren(-1, 1);
    root->removeChildren(0, 0);
    QCOMPARE(entfernt.count(), 0);
    QCOMPARE(model.rowCount(), 5);
    // Takes out b and c. The two records appended by insertRows(99, 2) move up from rows 3 and 4
    // to rows 1 and 2, and a keeps row 0. The pointers b, c and enkel must not be used from here
    // on.
    root->removeChildren(1, 2);
    QCOMPARE(entfernt.count(), 1);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(a->getRow(), 0);
    QCOMPARE(root->getChild(1)->getRow(), 1);
    QCOMPARE(root->getChild(2)->getRow(), 2);
    QVERIFY(!root->getChild(3));
    QVERIFY(!root->getChild(-1));

    // Growing appends records at the end and shrinking removes them there: 3 to 6 to 2. A row
    // outside the children gives a null record, not an assertion.
    root->setChildCount(6);
    QCOMPARE(model.rowCount(), 6);
    root->setChildCount(2);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.getTopLevelRecord(1)->getRow(), 1);
    QVERIFY(!model.getTopLevelRecord(2));
}

// Checks that indexes and records translate into each other in both directions. The invalid index
// stands for the root, as Qt's item models expect for the top level.
void TestTzTreeModel::indexAndParent()
{
    TzTreeModel model;
    spalten(model, {TzItem::TypString, TzItem::TypString});
    TzTreeRecord *oben = model.getRootRecord()->addChild();
    model.getRootRecord()->addChild();
    TzTreeRecord *kind = oben->addChild();
    oben->addChild();

    const QModelIndex obenIndex = model.index(0, 0);
    QCOMPARE(model.getRecord(obenIndex), oben);
    QCOMPARE(oben->getModelIndex(1), model.index(0, 1));
    QVERIFY(!oben->getParentIndex().isValid());
    const QModelIndex kindIndex = model.index(0, 1, obenIndex);
    QCOMPARE(model.getRecord(kindIndex), kind);
    // The child's index is in column 1, but its parent index is in column 0. Views look for
    // children under column 0, so the parent must not take over the child's column.
    QCOMPARE(model.parent(kindIndex), obenIndex);
    QCOMPARE(kind->getParentIndex(), obenIndex);
    QVERIFY(!model.parent(obenIndex).isValid());
    QCOMPARE(model.rowCount(obenIndex), 2);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(obenIndex), 2);
    QVERIFY(!model.index(2, 0).isValid());
    QVERIFY(!model.index(-1, 0).isValid());
    QVERIFY(!model.index(0, -1).isValid());
    // An invalid index leads to the root record and the root gives an invalid index back, so code
    // can pass either one on without a special case for the top level.
    QCOMPARE(model.getRecord(QModelIndex()), model.getRootRecord());
    QVERIFY(!model.getRootRecord()->getModelIndex().isValid());

    // The cell of an index; negative rows and columns count as 0.
    QCOMPARE(model.getItem(kindIndex), kind->getItem(1));
    // An invalid index has row -1 and column -1. Both count as 0, which gives the first cell of
    // the first top-level record.
    QCOMPARE(model.getItem(QModelIndex()), oben->getItem(0));
}

void TestTzTreeModel::sortOrder_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QStringList>("werte");
    QTest::addColumn<int>("order");
    // Expected order as the creation positions of the records.
    QTest::addColumn<QList<int>>("erwartet");

    QTest::newRow("text ascending, equal cells keep their order")
        << int(TzItem::TypString) << QStringList{"b", "a", "b"} << int(Qt::AscendingOrder) << QList<int>{1, 0, 2};
    // Turning the ascending result 1, 0, 2 around would give 2, 0, 1. The expected 0, 2, 1 shows
    // that descending order must compare the other way round and still leave equal cells in their
    // old order.
    QTest::newRow("text descending, equal cells keep their order")
        << int(TzItem::TypString) << QStringList{"b", "a", "b"} << int(Qt::DescendingOrder) << QList<int>{0, 2, 1};
    QTest::newRow("case does not count, ascending")
        << int(TzItem::TypString) << QStringList{"B", "a", "b"} << int(Qt::AscendingOrder) << QList<int>{1, 0, 2};
    QTest::newRow("case does not count, descending")
        << int(TzItem::TypString) << QStringList{"b", "a", "B"} << int(Qt::DescendingOrder) << QList<int>{0, 2, 1};
    // In German collation Ö sorts with O, which gives Ofen, Öl, Zange. Compared by character code,
    // Öl would come after Zange.
    QTest::newRow("umlauts sort by the locale")
        << int(TzItem::TypString) << QStringList{"Zange", "Öl", "Ofen"} << int(Qt::AscendingOrder)
        << QList<int>{2, 1, 0};
    // As text, 10 would come before 9. The two cells with 10 are equal and stay in the order 0, 3.
    QTest::newRow("integers")
        << int(TzItem::TypInteger) << QStringList{"10", "9", "-1", "10"} << int(Qt::AscendingOrder)
        << QList<int>{2, 1, 0, 3};
    QTest::newRow("integers descending")
        << int(TzItem::TypInteger) << QStringList{"10", "9", "-1", "10"} << int(Qt::DescendingOrder)
        << QList<int>{0, 3, 1, 2};
    // 12,504 counts as 12,50, so records 0 and 2 are equal and keep their order behind 2,00.
    // Comparing the unrounded amounts descending would show the difference; here the point is that
    // equal cents tie.
    QTest::newRow("prices by cents")
        << int(TzItem::TypPreis) << QStringList{"12,50", "2,00", "12,504"} << int(Qt::AscendingOrder)
        << QList<int>{1, 0, 2};
    QTest::newRow("dates")
        << int(TzItem::TypDatum) << QStringList{"2024-03-01", "2023-12-31", "2024-01-15"}
        << int(Qt::DescendingOrder) << QList<int>{0, 2, 1};
}

// Column 0 holds the value to sort by and column 1 the creation position. After the sort, column 1
// read from top to bottom is the permutation that the data row expects.
void TestTzTreeModel::sortOrder()
{
    QFETCH(int, typ);
    QFETCH(QStringList, werte);
    QFETCH(int, order);
    QFETCH(QList<int>, erwartet);

    TzTreeModel model;
    spalten(model, {typ, TzItem::TypInteger});
    QList<TzTreeRecord *> records;
    for (int i = 0; i < werte.size(); ++i) {
        TzTreeRecord *record = model.getRootRecord()->addChild();
        // Dates are parsed from ISO text here and set as QDate, so the row does not depend on how
        // a date cell reads text. The other types parse the text themselves.
        if (typ == TzItem::TypDatum)
            record->setDatum(0, QDate::fromString(werte.at(i), Qt::ISODate));
        else
            record->getItem(0)->setValue(werte.at(i));
        record->setInteger(1, i);
        records << record;
    }
    QSignalSpy sortiert(&model, &TzTreeModel::sorted);
    model.sort(0, Qt::SortOrder(order));
    QList<int> ist;
    for (const TzTreeRecord *record : model.getRootRecord()->getChildren())
        ist << record->getItemInteger(1)->getInteger();
    QCOMPARE(ist, erwartet);
    // Sorting must also renumber the records. If the list were reordered without that, getRow()
    // and the indexes made from it would point to the old places.
    for (int row = 0; row < records.size(); ++row)
        QCOMPARE(model.getTopLevelRecord(row)->getRow(), row);
    // One sort gives one sorted signal, carrying the column and the order that were asked for.
    QCOMPARE(sortiert.count(), 1);
    QCOMPARE(sortiert.first().at(0).toInt(), 0);
    QCOMPARE(sortiert.first().at(1).value<Qt::SortOrder>(), Qt::SortOrder(order));
}

void TestTzTreeModel::sortManyEqualCells_data()
{
    QTest::addColumn<int>("order");
    QTest::newRow("ascending") << int(Qt::AscendingOrder);
    QTest::newRow("descending") << int(Qt::DescendingOrder);
}

void TestTzTreeModel::sortManyEqualCells()
{
    // Long runs of equal cells are where an ordering that is not strict would
    // make the sort read past its range; the runs must also keep their order.
    QFETCH(int, order);
    TzTreeModel model;
    spalten(model, {TzItem::TypString, TzItem::TypInteger});
    // The fixed seed gives the same sequence on every run, so a failure can be repeated.
    std::mt19937 zufall(4711);
    // Bremse and bremse compare as equal, so the 3000 records form only three groups, each of them
    // many hundreds of rows long.
    const QStringList werte{"Bremse", "bremse", "Achse", "Zylinder"};
    const int anzahl = 3000;
    model.getRootRecord()->setChildCount(anzahl);
    for (int i = 0; i < anzahl; ++i) {
        TzTreeRecord *record = model.getTopLevelRecord(i);
        record->setString(0, werte.at(int(zufall() % werte.size())));
        record->setInteger(1, i);
    }
    // The first text sort builds the groups, the integer sort turns all rows into descending
    // creation order, and the second text sort must keep that order inside each group. Of two
    // equal texts created at 5 and 9, the one from 9 must come first.
    model.sort(0, Qt::SortOrder(order));
    model.sort(1, Qt::DescendingOrder);
    model.sort(0, Qt::SortOrder(order));

    // After the second text sort, equal texts come in descending creation
    // order, which the integer sort left them in.
    for (int row = 1; row < anzahl; ++row) {
        const TzTreeRecord *vorher = model.getTopLevelRecord(row - 1);
        const TzTreeRecord *jetzt = model.getTopLevelRecord(row);
        const QString a = vorher->getItem(0)->getText();
        const QString b = jetzt->getItem(0)->getText();
        if (a.compare(b, Qt::CaseInsensitive) == 0) {
            // Strictly greater is right because column 1 holds each position once; an equal value
            // would mean that a record appears twice.
            QVERIFY2(vorher->getItemInteger(1)->getInteger() > jetzt->getItemInteger(1)->getInteger(),
                     qPrintable(QStringLiteral("row %1").arg(row)));
        } else if (order == Qt::AscendingOrder) {
            QVERIFY(QString::localeAwareCompare(a, b) < 0);
        } else {
            QVERIFY(QString::localeAwareCompare(a, b) > 0);
        }
    }
}

// The columns list the expected texts of the top level and of a level two steps further down. The
// last one tells whether the sort is announced and remembered.
void TestTzTreeModel::sortModes_data()
{
    QTest::addColumn<int>("modus");
    QTest::addColumn<QStringList>("obenErwartet");
    QTest::addColumn<QStringList>("untenErwartet");
    QTest::addColumn<bool>("signal");

    QTest::newRow("top level only") << int(TzTreeModel::SortTopLevel) << QStringList{"a", "b"}
                                    << QStringList{"z", "y"} << true;
    QTest::newRow("whole tree") << int(TzTreeModel::SortGanzerBaum) << QStringList{"a", "b"}
                                << QStringList{"y", "z"} << true;
    QTest::newRow("below the top level") << int(TzTreeModel::SortUnterEbenen) << QStringList{"b", "a"}
                                         << QStringList{"y", "z"} << false;
}

// The top level starts as b, a and the lowest level as z, y, both the wrong way round. Each mode
// therefore shows which of the two it touches.
void TestTzTreeModel::sortModes()
{
    QFETCH(int, modus);
    QFETCH(QStringList, obenErwartet);
    QFETCH(QStringList, untenErwartet);
    QFETCH(bool, signal);

    TzTreeModel model;
    spalten(model, {TzItem::TypString});
    model.setSortMode(modus);
    TzTreeRecord *b = model.getRootRecord()->addChild();
    b->setString(0, "b");
    model.getRootRecord()->addChild()->setString(0, "a");
    TzTreeRecord *mitte = b->addChild();
    mitte->setString(0, "m");
    mitte->addChild()->setString(0, "z");
    mitte->addChild()->setString(0, "y");

    QSignalSpy sortiert(&model, &TzTreeModel::sorted);
    model.sort(0, Qt::AscendingOrder);
    QCOMPARE(texte(model.getRootRecord()), obenErwartet);
    QCOMPARE(texte(mitte), untenErwartet);
    // A sort that leaves the top level alone emits no signal and adds nothing to the history.
    QCOMPARE(sortiert.count(), signal ? 1 : 0);
    QCOMPARE(model.getSortHistory().isEmpty(), !signal);

    // Nothing to sort: no signal.
    sortiert.clear();
    model.sort(-1, Qt::AscendingOrder);
    QCOMPARE(sortiert.count(), 0);
}

// Follows the history step by step. It is ordered from newest to oldest, holds a column only once
// and keeps at most three entries.
void TestTzTreeModel::sortHistory()
{
    TzTreeModel model;
    spalten(model, {TzItem::TypString, TzItem::TypString, TzItem::TypString, TzItem::TypString});
    model.getRootRecord()->setChildCount(2);
    model.sort(0, Qt::AscendingOrder);
    model.sort(1, Qt::DescendingOrder);
    // Column 0 is already in the history as ascending. Sorting by it again moves it to the front
    // with its new order instead of adding a second entry, so the list is 0 descending, 1
    // descending.
    model.sort(0, Qt::DescendingOrder);
    model.sort(2, Qt::AscendingOrder);
    const QList<QPair<int, Qt::SortOrder>> erwartet{
        {2, Qt::AscendingOrder}, {0, Qt::DescendingOrder}, {1, Qt::DescendingOrder}};
    QCOMPARE(model.getSortHistory(), erwartet);
    // The fourth column pushes out the oldest entry, column 1. What remains is 3, 2, 0, so the
    // last entry is column 0.
    model.sort(3, Qt::AscendingOrder);
    QCOMPARE(model.getSortHistory().size(), 3);
    QCOMPARE(model.getSortHistory().last().first, 0);

    // Several keys at once enter from the last to the first.
    model.sortRecords({{1, Qt::AscendingOrder}, {3, Qt::DescendingOrder}}, true);
    const QList<QPair<int, Qt::SortOrder>> mehrere{
        {1, Qt::AscendingOrder}, {3, Qt::DescendingOrder}, {2, Qt::AscendingOrder}};
    QCOMPARE(model.getSortHistory(), mehrere);

    // Removing a column forgets the history.
    model.removeColumns(3, 1);
    QVERIFY(model.getSortHistory().isEmpty());
}

// The last two arguments are the first row and the row after the last one. With a null record the
// rows of the top level are sorted.
void TestTzTreeModel::sortRange()
{
    TzTreeModel model;
    spalten(model, {TzItem::TypString});
    for (const char *text : {"e", "d", "c", "b", "a"})
        model.getRootRecord()->addChild()->setString(0, QString::fromLatin1(text));
    // Rows 1 to 3 hold d, c, b and are sorted; e in row 0 and a in row 4 stay where they are
    // because the end is exclusive.
    model.sortRecords({{0, Qt::AscendingOrder}}, false, nullptr, 1, 4);
    QCOMPARE(texte(model.getRootRecord()), (QStringList{"e", "b", "c", "d", "a"}));
    // An end beyond the children sorts up to the last one.
    model.sortRecords({{0, Qt::AscendingOrder}}, false, nullptr, 3, 99);
    QCOMPARE(texte(model.getRootRecord()), (QStringList{"e", "b", "c", "a", "d"}));
    // A negative end means all rows from the start on.
    model.sortRecords({{0, Qt::AscendingOrder}}, false, nullptr, 0, -5);
    QCOMPARE(texte(model.getRootRecord()), (QStringList{"a", "b", "c", "d", "e"}));
    for (int row = 0; row < 5; ++row)
        QCOMPARE(model.getTopLevelRecord(row)->getRow(), row);
}

// Views keep their selection and expanded rows as persistent indexes, so a sort has to move these
// along with the records and not leave them on the old rows.
void TestTzTreeModel::persistentIndexesFollowRecords()
{
    TzTreeModel model;
    spalten(model, {TzItem::TypString, TzItem::TypString});
    for (const char *text : {"c", "a", "b"}) {
        TzTreeRecord *record = model.getRootRecord()->addChild();
        record->setString(0, QString::fromLatin1(text));
        record->addChild()->setString(0, QStringLiteral("Kind von %1").arg(QLatin1String(text)));
    }
    // Two cases: an index of a record that moves itself, and one of a child that keeps row 0 while
    // its parent moves from row 0 to row 2.
    const QPersistentModelIndex c(model.index(0, 1));
    const QPersistentModelIndex kindVonC(model.index(0, 0, model.index(0, 0)));
    model.sort(0, Qt::AscendingOrder);
    QVERIFY(c.isValid());
    QCOMPARE(c.row(), 2);
    QCOMPARE(c.column(), 1);
    QCOMPARE(model.getRecord(c)->getItem(0)->getText(), QStringLiteral("c"));
    QCOMPARE(kindVonC.parent().row(), 2);
    QCOMPARE(model.getRecord(kindVonC)->getItem(0)->getText(), QStringLiteral("Kind von c"));
}

// In a sum column a record with children shows the total of the prices below it. setSumme() on a
// leaf must carry the change up through every ancestor.
void TestTzTreeModel::sums()
{
    TzTreeModel model;
    spalten(model, {TzItem::TypString, TzItem::TypPreis});
    model.addSummenSpalte(1);
    TzTreeRecord *root = model.getRootRecord();
    TzTreeRecord *oben = root->addChild();
    TzTreeRecord *mitte = oben->addChild();
    TzTreeRecord *a = mitte->addChild();
    TzTreeRecord *b = mitte->addChild();
    TzTreeRecord *einzeln = oben->addChild();
    a->setSumme(1, Preis(1.5));
    b->setSumme(1, Preis(2.25));
    einzeln->setSumme(1, Preis(10.0));
    // 1.50 and 2.25 give 3.75 for mitte, and the 10.00 of its sibling brings oben to 13.75. The
    // root has only oben below it and shows the same.
    QCOMPARE(preisText(mitte, 1), QStringLiteral("3,75"));
    QCOMPARE(preisText(oben, 1), QStringLiteral("13,75"));
    QCOMPARE(preisText(root, 1), QStringLiteral("13,75"));

    // A leaf set to 0 takes its price out of every ancestor, the root included.
    a->setSumme(1, Preis(0.0));
    QCOMPARE(preisText(mitte, 1), QStringLiteral("2,25"));
    QCOMPARE(preisText(oben, 1), QStringLiteral("12,25"));
    QCOMPARE(preisText(root, 1), QStringLiteral("12,25"));

    // A new child is counted at once (it holds 0); a full recount agrees.
    TzTreeRecord *neu = oben->addChild();
    neu->setSumme(1, Preis(0.75));
    QCOMPARE(preisText(oben, 1), QStringLiteral("13,00"));
    oben->updateSummen();
    QCOMPARE(preisText(oben, 1), QStringLiteral("13,00"));
    QCOMPARE(preisText(root, 1), QStringLiteral("13,00"));

    // Columns that are not sum columns stay as they are.
    TzTreeModel ohne;
    spalten(ohne, {TzItem::TypPreis});
    TzTreeRecord *p = ohne.getRootRecord()->addChild();
    p->addChild()->setSumme(0, Preis(4.0));
    QCOMPARE(preisText(p, 0), QStringLiteral("0,00"));
}

// The expected sums start from 3.75 for mitte and 13.75 for oben and the root. A value for a
// record that itself leaves the tree is only a filler and is not compared.
void TestTzTreeModel::sumsWhenRecordsLeave_data()
{
    QTest::addColumn<QString>("was");
    QTest::addColumn<QString>("mitte");
    QTest::addColumn<QString>("oben");
    QTest::addColumn<QString>("root");

    // Without the leaf of 1.50, mitte falls to 2.25 and both levels above it to 12.25.
    QTest::newRow("a priced leaf") << "leaf" << "2,25" << "12,25" << "12,25";
    QTest::newRow("a record with children") << "subtree" << "3,75" << "10,00" << "10,00";
    QTest::newRow("all children of a record") << "children" << "0,00" << "10,00" << "10,00";
    QTest::newRow("the top level") << "top" << "3,75" << "13,75" << "0,00";
}

void TestTzTreeModel::sumsWhenRecordsLeave()
{
    QFETCH(QString, was);
    QFETCH(QString, mitte);
    QFETCH(QString, oben);
    QFETCH(QString, root);

    TzTreeModel model;
    spalten(model, {TzItem::TypString, TzItem::TypPreis});
    model.addSummenSpalte(1);
    TzTreeRecord *wurzel = model.getRootRecord();
    TzTreeRecord *o = wurzel->addChild();
    TzTreeRecord *m = o->addChild();
    m->addChild()->setSumme(1, Preis(1.5));
    m->addChild()->setSumme(1, Preis(2.25));
    o->addChild()->setSumme(1, Preis(10.0));

    // The sums are already right while the views hear of the removal.
    QString mitteBeimEntfernen;
    // The handler reads the sum of m at the moment the removal is announced, before the rows are
    // gone. It must already be the new total, since a view may read the ancestors' cells again at
    // that point.
    connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [&] { mitteBeimEntfernen = preisText(m, 1); });
    if (was == QLatin1String("leaf"))
        m->removeChildren(0, 1);
    else if (was == QLatin1String("subtree"))
        o->removeChildren(0, 1);
    else if (was == QLatin1String("children"))
        m->setChildCount(0);
    else
        wurzel->setChildCount(0);
    // In the other two cases m has left the tree together with an ancestor or on its own, so its
    // pointer must not be used after the removal. The same holds for o in the top case below.
    if (was != QLatin1String("top") && was != QLatin1String("subtree")) {
        QCOMPARE(preisText(m, 1), mitte);
        QCOMPARE(mitteBeimEntfernen, mitte);
    }
    if (was != QLatin1String("top"))
        QCOMPARE(preisText(o, 1), oben);
    QCOMPARE(preisText(wurzel, 1), root);
}

// A price can be shown per quantity. The quantity changes the displayed text only: the edit value
// stays 12,50, so opening an editor and confirming it does not change the price.
void TestTzTreeModel::sumWithPerQuantity()
{
    TzTreeModel model;
    spalten(model, {TzItem::TypPreis});
    model.addSummenSpalte(0);
    TzTreeRecord *oben = model.getRootRecord()->addChild();
    TzTreeRecord *blatt = oben->addChild();
    blatt->setSumme(0, Preis(12.5), Menge(100.0, Menge::Stueck));
    QCOMPARE(preisText(blatt, 0), Preis(12.5).toString(false, Menge(100.0, Menge::Stueck), 2));
    QVERIFY(preisText(blatt, 0) != QStringLiteral("12,50"));
    QCOMPARE(blatt->getItemPreis(0)->getEditValue().toString(), QStringLiteral("12,50"));
    // Setting the price without a quantity removes the earlier one, and the text is the plain
    // price again.
    blatt->setSumme(0, Preis(12.5));
    QCOMPARE(preisText(blatt, 0), QStringLiteral("12,50"));
    QCOMPARE(preisText(oben, 0), QStringLiteral("12,50"));
}

void TestTzTreeModel::sumOfTypedLeafPrice()
{
    TzTreeModel model;
    spalten(model, {TzItem::TypString, TzItem::TypPreis});
    model.addSummenSpalte(1);
    TzTreeRecord *oben = model.getRootRecord()->addChild();
    TzTreeRecord *a = oben->addChild();
    a->addChild()->setSumme(1, Preis(1.0));
    TzTreeRecord *b = oben->addChild();
    b->setSumme(1, Preis(2.0));

    QSignalSpy geaendert(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.setData(b->getModelIndex(1), QStringLiteral("*3")));
    QCOMPARE(preisText(b, 1), QStringLiteral("6,00"));
    QCOMPARE(preisText(oben, 1), QStringLiteral("7,00"));
    QCOMPARE(preisText(model.getRootRecord(), 1), QStringLiteral("7,00"));
    // The ancestors' cells are announced along with the typed one.
    QList<QModelIndex> angekuendigt;
    // Argument 0 of dataChanged is the top left index. The order of the signals is left open; only
    // the presence of both cells is checked.
    for (const auto &args : geaendert)
        angekuendigt << args.at(0).toModelIndex();
    QVERIFY(angekuendigt.contains(oben->getModelIndex(1)));
    QVERIFY(angekuendigt.contains(b->getModelIndex(1)));
}

// Rows can also come through the model's own insertRows(), not just through addChild(). The leaf
// then turns into a sum record, so its 5.00 has to leave every ancestor: 6.00 becomes 1.00.
void TestTzTreeModel::sumWhenLeafGetsChildrenByInsert()
{
    TzTreeModel model;
    spalten(model, {TzItem::TypPreis});
    model.addSummenSpalte(0);
    TzTreeRecord *oben = model.getRootRecord()->addChild();
    TzTreeRecord *blatt = oben->addChild();
    blatt->setSumme(0, Preis(5.0));
    oben->addChild()->setSumme(0, Preis(1.0));
    QCOMPARE(preisText(oben, 0), QStringLiteral("6,00"));
    // The former leaf holds the sum of its new (empty) children, and its
    // price no longer counts above it.
    model.insertRows(0, 2, blatt->getModelIndex());
    QCOMPARE(preisText(blatt, 0), QStringLiteral("0,00"));
    QCOMPARE(preisText(oben, 0), QStringLiteral("1,00"));
}

// The inputs are typed over a price of 12,50. An empty result marks an input that must be refused.
void TestTzTreeModel::priceInput_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("ergebnis");

    QTest::newRow("times works on the shown price") << "*2" << "25,00";
    // 12.50 divided by 4 is 3.125, which is shown rounded as 3,13.
    QTest::newRow("divided by") << "/4" << "3,13";
    QTest::newRow("plus") << "+ 1,5" << "14,00";
    // The percentage is taken of the old price: 10% of 12.50 is 1.25, which leaves 11.25.
    QTest::newRow("minus a percentage") << "-10%" << "11,25";
    // A minus sign without a percent sign is read as the sign of a new price and not as a
    // subtraction, because otherwise no negative price could be typed.
    QTest::newRow("minus alone is a new price") << "-5" << "-5,00";
    QTest::newRow("a formula from a digit") << "20+5" << "25,00";
    QTest::newRow("a plain price") << "7,1" << "7,10";
    QTest::newRow("white space is simplified") << "  *  2 " << "25,00";
    QTest::newRow("no formula keeps the price") << "zwölf" << "";
}

void TestTzTreeModel::priceInput()
{
    QFETCH(QString, eingabe);
    QFETCH(QString, ergebnis);

    TzTreeModel model;
    spalten(model, {TzItem::TypPreis});
    TzTreeRecord *record = model.getRootRecord()->addChild();
    record->getItemPreis(0)->setPreis(Preis(12.5));
    QSignalSpy inhalt(&model, &TzTreeModel::contentChanged);
    // setData() must return false for a refused input, which tells the view that nothing was
    // stored. The old price then stays and contentChanged is not emitted.
    QCOMPARE(model.setData(record->getModelIndex(), eingabe), !ergebnis.isEmpty());
    if (ergebnis.isEmpty()) {
        QCOMPARE(preisText(record, 0), QStringLiteral("12,50"));
        QCOMPARE(inhalt.count(), 0);
        return;
    }
    QCOMPARE(preisText(record, 0), ergebnis);
    QCOMPARE(inhalt.count(), 1);
    // The signal carries the resulting price, not the typed formula: for *2 it is 25,00.
    QCOMPARE(inhalt.first().at(1).value<QVariant>().toString(), ergebnis);
}

// The handlers write into one list, so the test checks the order across different signals, which
// separate spies could not show. dataChanged comes first, then the signal that tells what kind of
// edit it was.
void TestTzTreeModel::setDataSignals()
{
    TzTreeModel model;
    spalten(model, {TzItem::TypString, TzItem::TypInteger});
    TzTreeRecord *record = model.getRootRecord()->addChild();
    QStringList folge;
    connect(&model, &QAbstractItemModel::dataChanged, this, [&] { folge << "dataChanged"; });
    connect(&model, &TzTreeModel::contentChanged, this, [&](const QModelIndex &, const QVariant &wert) {
        folge << "content " + wert.toString();
    });
    connect(&model, &TzTreeModel::itemChecked, this, [&](const QModelIndex &index, bool checked) {
        folge << QStringLiteral("checked %1 %2").arg(index.column()).arg(checked);
    });

    QVERIFY(model.setData(record->getModelIndex(1), QStringLiteral("42")));
    QCOMPARE(record->getItemInteger(1)->getInteger(), 42);
    // The check state is set whether the cell is checkable or not.
    QVERIFY(model.setData(record->getModelIndex(0), int(Qt::Checked), Qt::CheckStateRole));
    record->getItem(0)->setCheckable(true);
    QVERIFY(record->getItem(0)->isChecked());
    QVERIFY(model.setData(record->getModelIndex(0), int(Qt::Unchecked), Qt::CheckStateRole));
    QVERIFY(!record->getItem(0)->isChecked());
    // An invalid index is refused without any signal, so the list below holds just two entries for
    // each of the three successful calls.
    QVERIFY(!model.setData(QModelIndex(), QStringLiteral("x")));
    QCOMPARE(folge, (QStringList{"dataChanged", "content 42", "dataChanged", "checked 0 1", "dataChanged",
                                 "checked 0 0"}));
}

// The numbers are Qt::Alignment values. All contain AlignVCenter, 128; adding AlignLeft, 1, gives
// 129, AlignRight, 2, gives 130 and AlignHCenter, 4, gives 132.
void TestTzTreeModel::dataRoles_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<int>("ausrichtung");
    QTest::newRow("text") << int(TzItem::TypString) << 129;
    QTest::newRow("integer") << int(TzItem::TypInteger) << 130;
    QTest::newRow("double") << int(TzItem::TypDouble) << 130;
    QTest::newRow("quantity") << int(TzItem::TypMenge) << 132;
    QTest::newRow("percentage") << int(TzItem::TypProzent) << 132;
    QTest::newRow("price") << int(TzItem::TypPreis) << 130;
    QTest::newRow("date") << int(TzItem::TypDatum) << 132;
    QTest::newRow("date-time") << int(TzItem::TypDatumZeit) << 129;
    QTest::newRow("time with seconds") << int(TzItem::TypZeitSekunden) << 130;
    QTest::newRow("weight") << int(TzItem::TypGewicht) << 132;
}

void TestTzTreeModel::dataRoles()
{
    QFETCH(int, typ);
    QFETCH(int, ausrichtung);

    TzTreeModel model;
    spalten(model, {typ});
    TzTreeRecord *record = model.getRootRecord()->addChild();
    const QModelIndex index = record->getModelIndex();
    TzItem *item = record->getItem(0);

    QCOMPARE(model.data(index, Qt::TextAlignmentRole).toInt(), ausrichtung);
    // The header takes its alignment from the column type, so a heading lines up with the cells
    // below it.
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), ausrichtung);
    QCOMPARE(model.data(index, Qt::DisplayRole), item->getDisplayValue());
    QCOMPARE(model.data(index, Qt::EditRole), item->getEditValue());
    QCOMPARE(model.data(index, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(model.data(index, Qt::BackgroundRole).value<QColor>(), Tz::getFarbeWeiss());
    // Font, decoration and tooltip stay invalid until something is set, so the view falls back to
    // its own defaults. The background differs: it gives white from the start.
    QVERIFY(!model.data(index, Qt::FontRole).isValid());
    QVERIFY(!model.data(index, Qt::DecorationRole).isValid());
    QVERIFY(!model.data(index, Qt::ToolTipRole).isValid());
    QVERIFY(!model.data(QModelIndex(), Qt::DisplayRole).isValid());

    item->setBackgroundColors(QColor(255, 255, 200));
    QCOMPARE(model.data(index, Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 200));
    item->setBold(true);
    QCOMPARE(model.data(index, Qt::FontRole).value<QFont>().weight(), int(QFont::Bold));
    QPixmap bild(24, 16);
    bild.fill(Qt::red);
    item->setPixmap(bild);
    QCOMPARE(model.data(index, Qt::DecorationRole).value<QPixmap>().size(), QSize(24, 16));
    // Checked only counts for a checkable cell.
    item->setChecked(true);
    QCOMPARE(model.data(index, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    item->setCheckable(true);
    QCOMPARE(model.data(index, Qt::CheckStateRole).toInt(), int(Qt::Checked));
}

// Each flag follows its own bit of the cell. Disabling a cell takes away ItemIsEnabled alone; it
// stays selectable, editable and checkable as far as the flags go.
void TestTzTreeModel::flagsFromBits()
{
    TzTreeModel model;
    spalten(model, {TzItem::TypString});
    TzTreeRecord *record = model.getRootRecord()->addChild();
    const QModelIndex index = record->getModelIndex();
    TzItem *item = record->getItem(0);
    QCOMPARE(model.flags(index), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setEditable(true);
    item->setCheckable(true);
    QCOMPARE(model.flags(index), Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
    item->setEnabled(false);
    QCOMPARE(model.flags(index), Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
    QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
}

// Headers exist only for horizontal sections inside the column range. Section 2 of two columns,
// the vertical header and roles without a value all give an invalid QVariant.
void TestTzTreeModel::headerData()
{
    TzTreeModel model;
    spalten(model, {TzItem::TypString, TzItem::TypPreis});
    QSignalSpy kopf(&model, &QAbstractItemModel::headerDataChanged);
    model.setHeaderText(1, QStringLiteral("Betrag"));
    QCOMPARE(kopf.count(), 1);
    QCOMPARE(kopf.first().at(1).toInt(), 1);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Betrag"));
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString());
    QVERIFY(!model.headerData(2, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).isValid());
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
}

// Changing the column count must keep every record in step, the root and the deepest child
// included, because cells are looked up by column number.
void TestTzTreeModel::columnCountChanges()
{
    TzTreeModel model;
    model.setColumnCount(2);
    TzTreeRecord *oben = model.getRootRecord()->addChild();
    TzTreeRecord *kind = oben->addChild();
    QSignalSpy eingefuegt(&model, &QAbstractItemModel::columnsInserted);
    model.setColumnCount(3);
    QCOMPARE(eingefuegt.count(), 1);
    QCOMPARE(eingefuegt.first().at(1).toInt(), 2);
    QCOMPARE(eingefuegt.first().at(2).toInt(), 2);
    for (const TzTreeRecord *record : {model.getRootRecord(), oben, kind}) {
        QCOMPARE(record->getItemCount(), 3);
        QCOMPARE(record->getItem(2)->getTyp(), int(TzItem::TypString));
    }
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QString());

    QSignalSpy entfernt(&model, &QAbstractItemModel::columnsRemoved);
    model.setColumnCount(1);
    // Going from three columns to one announces each removed column on its own, hence two signals.
    QCOMPARE(entfernt.count(), 2);
    QCOMPARE(kind->getItemCount(), 1);

    // The last column goes with a reset; a count below 1 clears everything.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Clearing removes the rows as well, so oben and kind must not be used after this call.
    model.setColumnCount(0);
    QCOMPARE(model.columnCount(), 0);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(reset.count() >= 1);
    // A record may exist while there are no columns. It then has no cells, and receives them when
    // columns are added later.
    TzTreeRecord *neu = model.getRootRecord()->addChild();
    QCOMPARE(neu->getItemCount(), 0);
    model.setColumnCount(2);
    QCOMPARE(neu->getItemCount(), 2);
    QCOMPARE(model.getRootRecord()->getItemCount(), 2);
}

// A new type replaces the cell of every record in that column and carries the old content over as
// text. Pointers to the former cells must be fetched again after setColumnType().
void TestTzTreeModel::columnTypes()
{
    TzTreeModel model;
    model.setColumnCount(2);
    TzTreeRecord *oben = model.getRootRecord()->addChild();
    TzTreeRecord *kind = oben->addChild();
    oben->setString(1, QStringLiteral("12"));
    kind->setString(1, QStringLiteral("x"));
    oben->getItem(1)->setBold(true);
    model.setColumnType(1, TzItem::TypInteger);
    QCOMPARE(model.getColumnType(1), int(TzItem::TypInteger));
    // The text 12 becomes the number 12, while x cannot be read as a number and becomes 0.
    QCOMPARE(oben->getItemInteger(1)->getInteger(), 12);
    QCOMPARE(kind->getItemInteger(1)->getInteger(), 0);
    // A new cell starts afresh.
    QVERIFY(!oben->getItem(1)->isBold());
    // A code without a cell class is refused.
    model.setColumnType(1, 12);
    QCOMPARE(model.getColumnType(1), int(TzItem::TypInteger));
    QCOMPARE(oben->getItem(1)->getTyp(), int(TzItem::TypInteger));

    // The add-column family appends to the record and every descendant.
    oben->addColumnPreis(Preis(3.0));
    QCOMPARE(oben->getItemPreis(2)->getPreis().toDouble(), 3.0);
    QCOMPARE(kind->getItemPreis(2)->getPreis().toDouble(), 3.0);
    oben->addColumnZeit(Zeit(QTime(8, 15, 30)), 1, true);
    QCOMPARE(kind->getItem(3)->getTyp(), int(TzItem::TypZeitSekunden));
    QCOMPARE(kind->getItem(3)->getText(), QStringLiteral("00:00:00"));
}

// Types, header texts and cells are all addressed by column number, so removing column 1 must
// shift all three together. The former column 2 is then column 1 everywhere, in child records too.
void TestTzTreeModel::removeColumnsKeepsCellsInStep()
{
    TzTreeModel model;
    spalten(model, {TzItem::TypString, TzItem::TypInteger, TzItem::TypPreis});
    TzTreeRecord *oben = model.getRootRecord()->addChild();
    oben->addChild()->setInteger(1, 5);
    model.setHeaderText(2, QStringLiteral("Preis"));
    QVERIFY(model.removeColumns(1, 1));
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.getColumnType(1), int(TzItem::TypPreis));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Preis"));
    QCOMPARE(oben->getChild(0)->getItem(1)->getTyp(), int(TzItem::TypPreis));
    // Only one column is left from column 1 on. As with rows, a run that reaches past the end is
    // refused whole and not cut short.
    QVERIFY(!model.removeColumns(1, 5));
    QVERIFY(!model.removeColumns(-1, 1));
    QCOMPARE(model.columnCount(), 2);
}

// clear() announces a single reset in place of many row removals. The mark of a sum column
// survives although no column is left, so a model filled again with the same columns needs no new
// addSummenSpalte().
void TestTzTreeModel::clearKeepsSumColumns()
{
    TzTreeModel model;
    spalten(model, {TzItem::TypPreis});
    model.addSummenSpalte(0);
    model.getRootRecord()->addChild()->addChild()->setSumme(0, Preis(2.0));
    // Puts an entry into the history, so that the check for an empty history after clear() proves
    // something.
    model.sort(0);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy entfernt(&model, &QAbstractItemModel::rowsRemoved);
    model.clear();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(entfernt.count(), 0);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
    QVERIFY(model.getSortHistory().isEmpty());
    QVERIFY(model.isSummenSpalte(0));
}

// dataChanged covers rows of one parent only, so a refresh of a tree needs a signal for each group
// of children. Each signal spans the first to the last child and all columns.
void TestTzTreeModel::emitDataChangedReachesChildren()
{
    TzTreeModel model;
    spalten(model, {TzItem::TypString, TzItem::TypString});
    TzTreeRecord *a = model.getRootRecord()->addChild();
    model.getRootRecord()->addChild();
    TzTreeRecord *c = model.getRootRecord()->addChild();
    a->addChild();
    a->addChild();
    c->addChild();
    QSignalSpy geaendert(&model, &QAbstractItemModel::dataChanged);
    model.refreshAll();
    // The children of a and c, then the top level itself.
    QCOMPARE(geaendert.count(), 3);
    QCOMPARE(geaendert.at(0).at(0).toModelIndex(), a->getChild(0)->getModelIndex(0));
    QCOMPARE(geaendert.at(0).at(1).toModelIndex(), a->getChild(1)->getModelIndex(1));
    QCOMPARE(geaendert.at(1).at(0).toModelIndex(), c->getChild(0)->getModelIndex(0));
    QCOMPARE(geaendert.at(2).at(0).toModelIndex(), a->getModelIndex(0));
    QCOMPARE(geaendert.at(2).at(1).toModelIndex(), c->getModelIndex(1));

    // One row: just that row.
    geaendert.clear();
    // a has two children, but a range of a single row does not reach down to them, so one signal
    // is enough.
    model.emitDataChanged(a->getModelIndex(0), a->getModelIndex(1));
    QCOMPARE(geaendert.count(), 1);

    // With no rows or columns there is no valid index to put into dataChanged; the refresh is a
    // model reset instead.
    TzTreeModel leer;
    QSignalSpy reset(&leer, &QAbstractItemModel::modelReset);
    leer.refreshAll();
    QCOMPARE(reset.count(), 1);
}

// Subtrees are listed depth first, each record before its children. The root leaves itself out of
// its own subtree, and collectSubtrees() keeps the order of the records it is given.
void TestTzTreeModel::subtreesAndText()
{
    TzTreeModel model;
    spalten(model, {TzItem::TypString, TzItem::TypString});
    TzTreeRecord *a = model.getRootRecord()->addChild();
    TzTreeRecord *a1 = a->addChild();
    TzTreeRecord *a11 = a1->addChild();
    TzTreeRecord *b = model.getRootRecord()->addChild();
    a11->setString(1, QStringLiteral("Bremsscheibe"));
    QCOMPARE(model.getAllRecords(), (QList<TzTreeRecord *>{a, a1, a11, b}));
    QCOMPARE(a->getSubtree(), (QList<TzTreeRecord *>{a, a1, a11}));
    QCOMPARE(model.getRootRecord()->getSubtree(), (QList<TzTreeRecord *>{a, a1, a11, b}));
    QCOMPARE(TzTreeRecord::collectSubtrees({b, a1}), (QList<TzTreeRecord *>{b, a1, a11}));
    // The search ignores case and looks only in the listed columns. The last argument extends it
    // to the descendants: a has no such text itself, but a11 two levels below it does.
    QVERIFY(a11->containsText(QStringLiteral("SSCH"), {1}, false));
    QVERIFY(!a11->containsText(QStringLiteral("SSCH"), {0}, false));
    QVERIFY(!a->containsText(QStringLiteral("ssch"), {1}, false));
    QVERIFY(a->containsText(QStringLiteral("ssch"), {0, 1}, true));
}

// The widest pixmap among the children is cached per parent and column. Code that only changes a
// pixmap must not count on the new width until children are added or removed.
void TestTzTreeModel::pixmapWidthCache()
{
    TzTreeModel model;
    spalten(model, {TzItem::TypString, TzItem::TypString});
    TzTreeRecord *oben = model.getRootRecord()->addChild();
    oben->addChild();
    TzTreeRecord *mitBild = oben->addChild();
    QPixmap bild(24, 24);
    bild.fill(Qt::blue);
    mitBild->getItem(0)->setPixmap(bild);
    QCOMPARE(oben->getMaxChildPixmapWidth(0), 24);
    QCOMPARE(oben->getMaxChildPixmapWidth(1), 0);
    // A changed pixmap alone keeps the cached width; new children empty it.
    QPixmap breit(40, 24);
    breit.fill(Qt::blue);
    mitBild->getItem(0)->setPixmap(breit);
    QCOMPARE(oben->getMaxChildPixmapWidth(0), 24);
    // The new child has no pixmap, but adding it empties the cache, and the next call finds the
    // width of 40 set before.
    oben->addChild();
    QCOMPARE(oben->getMaxChildPixmapWidth(0), 40);
    // Row 1 is mitBild, the only child with a pixmap. Its removal empties the cache too, so the
    // width drops to 0.
    oben->removeChildren(1, 1);
    QCOMPARE(oben->getMaxChildPixmapWidth(0), 0);
}

// QTEST_MAIN creates the application object, which QPixmap needs before it can be used. The moc
// file is included at the end because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_MAIN(TestTzTreeModel)
#include "tst_tztreemodel.moc"
