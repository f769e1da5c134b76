/*
 * Checks the cell, row and column functions of TzTable without user input: each test calls setters
 * on a freshly filled table and reads the result back through the table, the cell item or the
 * model. Signal spies on the model check that a change is announced once and for the right range.
 * The helper header fills the table with four rows, and several expected numbers rest on that,
 * such as 3 for the last row. Within a test the steps build on each other, so their order matters.
 */
#include "tabellentesthilfe.h"

#include "utils/tzicons.h"

#include <QPixmapCache>
#include <QScrollBar>

using namespace TabellenTest;

namespace {

// Gives every cell the same two choices, so that a combo key can be turned into a text without
// real data behind it.
class FarbTabelle : public TzTable
{
public:
    using TzTable::TzTable;
    QList<ComboEintrag> getComboEintraege(int, int) const override
    {
        return {{1, QStringLiteral("Filiale"), QIcon()}, {2, QStringLiteral("Zentrallager"), QIcon()}};
    }
};

} // namespace

class TestTzTableZellen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void typedValues();
    void valueSettersDropDisplayText();
    void priceUnit_data();
    void priceUnit();
    void comboKey_data();
    void comboKey();
    void flagsAndPixmaps();
    void rowsAndTheirSignals();
    void columnsAndTheirSignals();
    void columnTypeConversion();
    void readingTheTable();
    void selectedAndVisibleRows();
    void listStyleAndScrolling();
    void resortClearsSelection();

private:
    QWidget *m_fenster = nullptr;
    TzTable *m_table = nullptr;
};

void TestTzTableZellen::initTestCase()
{
    setzeDeutscheZahlen();
    // The signal spies store the arguments of headerDataChanged, and the orientation can be stored
    // and read back only if its type is known to the meta type system.
    qRegisterMetaType<Qt::Orientation>();
}

void TestTzTableZellen::init()
{
    m_fenster = new QWidget;
    m_table = new TzTable(m_fenster);
    fuelleTabelle(m_table);
    QVERIFY(zeigeAktiv(m_fenster));
    // The window has no layout, so the table has to be sized by hand. The tests on scrolling and
    // on rows in view depend on it filling the window.
    m_table->resize(m_fenster->size());
}

void TestTzTableZellen::cleanup()
{
    delete m_fenster;
    m_fenster = nullptr;
    m_table = nullptr;
}

void TestTzTableZellen::typedValues()
{
    m_table->setString(0, SpArtikel, QStringLiteral("Bremsscheibe"));
    QCOMPARE(m_table->getString(0, SpArtikel), QStringLiteral("Bremsscheibe"));

    m_table->setInteger(0, SpAnzahl, -42);
    QCOMPARE(m_table->getInteger(0, SpAnzahl), -42);

    m_table->setMenge(0, SpMenge, Menge(2.5));
    QCOMPARE(m_table->getMenge(0, SpMenge).toDouble(), 2.5);
    // The comma comes from the German number format set in initTestCase(); getMenge() still
    // returns the plain value 2.5.
    QCOMPARE(m_table->getItem(0, SpMenge)->getText(), QStringLiteral("2,5"));

    m_table->setPreis(0, SpPreis, Preis(1234.5));
    QCOMPARE(m_table->getPreis(0, SpPreis).toDouble(), 1234.5);

    const QDate minimum(2026, 1, 1);
    const QDate maximum(2026, 12, 31);
    m_table->setDatum(0, SpDatum, QDate(2026, 5, 17), minimum, maximum);
    QCOMPARE(m_table->getDatum(0, SpDatum), QDate(2026, 5, 17));
    // The cast relies on the item in this column being a TzItemDatum. The limits can be read only
    // from that type.
    auto *datum = static_cast<TzItemDatum *>(m_table->getItem(0, SpDatum));
    QCOMPARE(datum->getMinimum(), minimum);
    QCOMPARE(datum->getMaximum(), maximum);
    QCOMPARE(datum->getText(), QStringLiteral("17.05.2026"));

    m_table->setZeit(0, SpZeit, QTime(23, 5));
    QCOMPARE(m_table->getZeit(0, SpZeit).toQTime(), QTime(23, 5));
    QCOMPARE(m_table->getItem(0, SpZeit)->getText(), QStringLiteral("23:05"));

    // The column is switched to percent before the first percent value is written.
    m_table->setColumnType(SpFaktor, TzItem::TypProzent);
    m_table->setProzent(0, SpFaktor, Prozent(7.0));
    QCOMPARE(m_table->getProzent(0, SpFaktor).toDouble(), 7.0);
    // Takes a bare number instead of a Prozent; 12.5 is shown as "12,5 %".
    m_table->setProzentWert(1, SpFaktor, 12.5);
    QCOMPARE(m_table->getProzent(1, SpFaktor).toDouble(), 12.5);
    QCOMPARE(m_table->getItem(1, SpFaktor)->getText(), QStringLiteral("12,5 %"));
}

void TestTzTableZellen::valueSettersDropDisplayText()
{
    // The cell shows "viele" while the editor would start with "30", so display text and edit text
    // are separate.
    m_table->setDisplayText(0, SpAnzahl, QStringLiteral("viele"), QStringLiteral("30"));
    QCOMPARE(m_table->getItem(0, SpAnzahl)->getText(), QStringLiteral("viele"));
    QCOMPARE(m_table->getItem(0, SpAnzahl)->getEditValue().toString(), QStringLiteral("30"));

    // The same text again keeps the edit text that was set with it.
    m_table->setDisplayText(0, SpAnzahl, QStringLiteral("viele"), QStringLiteral("31"));
    QCOMPARE(m_table->getItem(0, SpAnzahl)->getEditValue().toString(), QStringLiteral("30"));

    // Writing a value removes the display text, otherwise the cell would go on showing "viele"
    // instead of 5.
    m_table->setInteger(0, SpAnzahl, 5);
    QCOMPARE(m_table->getItem(0, SpAnzahl)->getText(), QStringLiteral("5"));
    QVERIFY(!m_table->getItem(0, SpAnzahl)->hasOwnText());
}

void TestTzTableZellen::priceUnit_data()
{
    QTest::addColumn<double>("einheit");
    QTest::addColumn<QString>("text");
    QTest::newRow("per piece") << 1.0 << QStringLiteral("12,50");
    // The expected text comes from Preis itself, so this row checks that the table passes the unit
    // on, not how the text is laid out.
    QTest::newRow("per 100 pieces") << 100.0 << Preis(12.5).toString(false, Menge(100.0), 2);
}

void TestTzTableZellen::priceUnit()
{
    QFETCH(double, einheit);
    QFETCH(QString, text);
    m_table->setPreis(2, SpPreis, Preis(12.5), Menge(einheit));
    TzItem *item = m_table->getItem(2, SpPreis);
    QCOMPARE(item->getText(), text);
    // Only a unit other than 1 needs a text of its own; with unit 1 the cell shows its normal
    // price text.
    QCOMPARE(item->hasOwnText(), einheit != 1.0);
    // The editor gets the plain price either way.
    QCOMPARE(item->getEditValue().toString(), QStringLiteral("12,50"));
    QCOMPARE(m_table->getPreis(2, SpPreis).toDouble(), 12.5);
}

void TestTzTableZellen::comboKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("angezeigt");
    // A text passed by the caller wins over the text of the choice: key 2 shows Lager, not
    // Zentrallager.
    QTest::newRow("text given") << 2 << QStringLiteral("Lager") << QStringLiteral("Lager");
    QTest::newRow("text of the choice") << 2 << QString() << QStringLiteral("Zentrallager");
    // Key 7 is not among the choices, so the cell stays without text, yet the key itself is
    // stored.
    QTest::newRow("key not offered") << 7 << QString() << QString();
}

void TestTzTableZellen::comboKey()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, angezeigt);
    FarbTabelle table;
    fuelleTabelle(&table);
    // An empty text makes the table look the key up in getComboEintraege(); with key 2 that gives
    // Zentrallager.
    table.setComboKey(1, SpArtikel, key, text);
    QCOMPARE(table.getString(1, SpArtikel), angezeigt);
    QCOMPARE(table.getModel()->getItemEnum(1, SpArtikel), key);
}

void TestTzTableZellen::flagsAndPixmaps()
{
    // Fetched once and used to the end, so the test also relies on these setters changing the item
    // in place.
    TzItem *item = m_table->getItem(1, SpArtikel);
    m_table->setBold(1, SpArtikel, true);
    QVERIFY(item->isBold());
    m_table->setRowBold(2, true);
    for (int column = 0; column < SpAnzahlSpalten; ++column)
        QVERIFY(m_table->getItem(2, column)->isBold());

    // The tick is stored but reads as false until the cell becomes checkable, and then shows
    // without being set again.
    m_table->setChecked(1, SpArtikel, true);
    QVERIFY(!m_table->isChecked(1, SpArtikel));
    m_table->setCheckable(1, SpArtikel, true);
    QVERIFY(m_table->isChecked(1, SpArtikel));

    m_table->setEditable(1, SpArtikel, false, false);
    QVERIFY(!m_table->isEditable(1, SpArtikel));
    QVERIFY(!item->isReplaceOnTyping());
    m_table->setEditable(1, SpArtikel, true, true, true);
    QVERIFY(m_table->isEditable(1, SpArtikel));
    QVERIFY(item->isReplaceOnTyping());

    m_table->setButton(1, SpArtikel, true, Tz::IconOk, 16);
    QVERIFY(m_table->isButton(1, SpArtikel));
    QVERIFY(item->isSmallButton());
    QVERIFY(m_table->hasPixmap(1, SpArtikel));
    QCOMPARE(item->getPixmap().height(), 16);
    // The last argument decides about the icon: false removes only the button and keeps the icon,
    // true removes both.
    m_table->removeButton(1, SpArtikel, false);
    QVERIFY(!m_table->isButton(1, SpArtikel));
    QVERIFY(!item->isSmallButton());
    QVERIFY(m_table->hasPixmap(1, SpArtikel));
    m_table->setButton(1, SpArtikel, false, Tz::IconOk, 16);
    m_table->removeButton(1, SpArtikel, true);
    QVERIFY(!m_table->hasPixmap(1, SpArtikel));

    m_table->setIcon(1, SpArtikel, Tz::IconOk, 20);
    QCOMPARE(item->getPixmap().height(), 20);
    // Tz::IconKeins removes the icon that was there.
    m_table->setIcon(1, SpArtikel, Tz::IconKeins, 20);
    QVERIFY(!m_table->hasPixmap(1, SpArtikel));

    QPixmap rot(8, 8);
    rot.fill(Qt::red);
    m_table->setPixmap(1, SpArtikel, rot, QStringLiteral("tabelle-test-rot"));
    QVERIFY(m_table->hasPixmap(1, SpArtikel));
    // The key given to setPixmap() has to make the pixmap available in Qt's global pixmap cache
    // too.
    QPixmap cached;
    QVERIFY(QPixmapCache::find(QStringLiteral("tabelle-test-rot"), &cached));
    m_table->clearPixmap(1, SpArtikel);
    QVERIFY(!m_table->hasPixmap(1, SpArtikel));

    m_table->setBackgroundColors(1, SpArtikel, Qt::yellow, Qt::green);
    QCOMPARE(item->getBackgroundColor(), QColor(Qt::yellow));
    QCOMPARE(item->getSecondBackgroundColor(), QColor(Qt::green));
    // An invalid colour as second argument means no second colour, so the green one has to go.
    m_table->setBackgroundColors(1, SpArtikel, Qt::yellow, QColor());
    QVERIFY(!item->hasSecondBackgroundColor());
    m_table->resetColors(1, SpArtikel);
    QVERIFY(!item->hasBackgroundColor());
}

void TestTzTableZellen::rowsAndTheirSignals()
{
    QSignalSpy data(m_table->getModel(), &TzTableModel::dataChanged);
    QSignalSpy header(m_table->getModel(), &TzTableModel::headerDataChanged);

    m_table->setRowTextColor(2, Qt::blue);
    QVERIFY(m_table->hasRowColor(2));
    QCOMPARE(m_table->getRowColor(2), QColor(Qt::blue));
    // One signal for the whole row, from its first to its last column, not one for each cell.
    QCOMPARE(data.count(), 1);
    QCOMPARE(data.at(0).at(0).toModelIndex().row(), 2);
    QCOMPARE(data.at(0).at(1).toModelIndex().column(), SpAnzahlSpalten - 1);
    m_table->resetRowTextColor(2);
    QVERIFY(!m_table->hasRowColor(2));
    QVERIFY(!m_table->getRowColor(2).isValid());
    QCOMPARE(data.count(), 2);

    m_table->setRowDarkerFactor(1, 150);
    QCOMPARE(m_table->getModel()->getDarkerFactor(m_table->getModel()->index(1, 0)), 150);

    m_table->setRowHeaderText(3, QStringLiteral("Summe"));
    QCOMPARE(header.count(), 1);
    QCOMPARE(qvariant_cast<Qt::Orientation>(header.at(0).at(0)), Qt::Vertical);
    // First and last section are both 3, so only this one row header is announced.
    QCOMPARE(header.at(0).at(1).toInt(), 3);
    QCOMPARE(header.at(0).at(2).toInt(), 3);
    QCOMPARE(m_table->getModel()->headerData(3, Qt::Vertical).toString(), QStringLiteral("Summe"));

    // Two empty rows go in before row 1, so the table grows from 4 to 6 rows and A1 moves from row
    // 1 to row 3.
    m_table->insertRows(1, 2);
    QCOMPARE(m_table->rowCount(), 6);
    QCOMPARE(m_table->getString(3, SpArtikel), QStringLiteral("A1"));
    QCOMPARE(m_table->getString(1, SpArtikel), QString());
}

void TestTzTableZellen::columnsAndTheirSignals()
{
    QSignalSpy data(m_table->getModel(), &TzTableModel::dataChanged);
    QSignalSpy header(m_table->getModel(), &TzTableModel::headerDataChanged);

    // The default depends on the column type: text is left, prices are right and quantities are
    // centred.
    QCOMPARE(m_table->getColumnAlignment(SpArtikel), Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(m_table->getColumnAlignment(SpPreis), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(m_table->getColumnAlignment(SpMenge), Qt::AlignHCenter | Qt::AlignVCenter);
    // Only the horizontal part is given; the vertical centring is added by the table.
    m_table->setColumnAlignment(SpArtikel, Qt::AlignRight);
    QCOMPARE(m_table->getColumnAlignment(SpArtikel), Qt::AlignRight | Qt::AlignVCenter);

    m_table->setColumnName(SpMenge, QStringLiteral("Bestellmenge"));
    QCOMPARE(header.count(), 1);
    QCOMPARE(m_table->getModel()->getColumnName(SpMenge), QStringLiteral("Bestellmenge"));

    m_table->setColumnColor(SpMenge, Qt::cyan);
    QCOMPARE(data.count(), 1);
    QCOMPARE(data.at(0).at(0).toModelIndex().column(), int(SpMenge));
    // The single signal reaches down to row 3, the last of the four rows.
    QCOMPARE(data.at(0).at(1).toModelIndex().row(), 3);
    m_table->resetColumnColor(SpMenge);
    QCOMPARE(data.count(), 2);

    m_table->setColumnDarkerFactor(SpMenge, 120);
    // The count is still 2, so changing the darker factor does not send dataChanged.
    QCOMPARE(data.count(), 2);
    QCOMPARE(m_table->getModel()->getDarkerFactor(m_table->getModel()->index(0, SpMenge)), 120);

    // Drops the signal counted for setColumnName(), so that the 2 below belongs to
    // refreshHeaders() alone.
    header.clear();
    m_table->refreshHeaders();
    QCOMPARE(header.count(), 2);
}

void TestTzTableZellen::columnTypeConversion()
{
    m_table->setString(0, SpArtikel, QStringLiteral("12"));
    TzItem *vorher = m_table->getItem(0, SpArtikel);
    m_table->setColumnType(SpArtikel, TzItem::TypString);
    // Compares addresses: setting the type the column already has must not replace its items.
    QCOMPARE(m_table->getItem(0, SpArtikel), vorher);

    m_table->setColumnType(SpArtikel, TzItem::TypInteger);
    QCOMPARE(m_table->getColumnType(SpArtikel), int(TzItem::TypInteger));
    QCOMPARE(m_table->getItem(0, SpArtikel)->getTyp(), int(TzItem::TypInteger));
    // The text "12" is carried over as the number 12 when the column changes its type.
    QCOMPARE(m_table->getInteger(0, SpArtikel), 12);
}

void TestTzTableZellen::readingTheTable()
{
    // Two columns without any row count as empty, both for the table and for the single column.
    TzTable leer;
    leer.setColumnCount(2);
    QVERIFY(leer.isEmpty());
    QVERIFY(leer.isColumnEmpty(0));
    QVERIFY(!leer.getFrozenRowsTable());

    QVERIFY(!m_table->isEmpty());
    // The column becomes a text column first, because an empty string is what makes its cells
    // empty here.
    m_table->setColumnType(SpFaktor, TzItem::TypString);
    for (int row = 0; row < m_table->rowCount(); ++row)
        m_table->setString(row, SpFaktor, QString());
    QVERIFY(m_table->isColumnEmpty(SpFaktor));
    // One filled cell is enough to make the column count as not empty.
    m_table->setString(2, SpFaktor, QStringLiteral("x"));
    QVERIFY(!m_table->isColumnEmpty(SpFaktor));

    int summe = 0;
    for (int column = 0; column < m_table->columnCount(); ++column)
        summe += m_table->columnWidth(column);
    QCOMPARE(m_table->getColumnWidthSum(), summe);
    // Read before hiding, as Qt reports a width of 0 for a hidden column.
    const int breite = m_table->columnWidth(SpMenge);
    m_table->setColumnVisible(SpMenge, false);
    QCOMPARE(m_table->getColumnWidthSum(), summe - breite);
    QCOMPARE(m_table->getRowHeight(), m_table->verticalHeader()->defaultSectionSize());
    QCOMPARE(m_table->getColumnType(SpPreis), int(TzItem::TypPreis));
}

void TestTzTableZellen::selectedAndVisibleRows()
{
    m_table->setSelectionMode(QAbstractItemView::MultiSelection);
    // Row 3 is selected first and row 1 through two cells, yet the result is {1, 3}: sorted and
    // without duplicates.
    m_table->selectionModel()->select(m_table->getModel()->index(3, 1), QItemSelectionModel::Select);
    m_table->selectionModel()->select(m_table->getModel()->index(1, 2), QItemSelectionModel::Select);
    m_table->selectionModel()->select(m_table->getModel()->index(1, 4), QItemSelectionModel::Select);
    QCOMPARE(m_table->getSelectedRows(), (QList<int>{1, 3}));
    // A hidden row is left out although its cells are still selected.
    m_table->setRowHidden(3, true);
    QCOMPARE(m_table->getSelectedRows(), QList<int>{1});

    // With whole-row selection only fully selected rows count.
    m_table->setRowHidden(3, false);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    QCOMPARE(m_table->getSelectedRows(), QList<int>());
    m_table->selectRows({2, 0});
    QCOMPARE(m_table->getSelectedRows(), (QList<int>{0, 2}));

    m_table->setRowHidden(0, true);
    // One disabled cell is enough for the second argument of getVisibleRows() to drop the row: {1,
    // 2, 3} becomes {1, 3}.
    m_table->getItem(2, SpZeit)->setEnabled(false);
    QCOMPARE(m_table->getVisibleRows(false, false), (QList<int>{1, 2, 3}));
    QCOMPARE(m_table->getVisibleRows(false, true), (QList<int>{1, 3}));

    // Far more rows than fit in the window, so the first argument can show its effect of limiting
    // the result to rows in view. Row 0 is still hidden, so the list starts at 1.
    m_table->setRowCount(60);
    m_table->scrollToTop();
    QCoreApplication::processEvents();
    const QList<int> imBild = m_table->getVisibleRows(true, false);
    QVERIFY(!imBild.isEmpty());
    QCOMPARE(imBild.first(), 1);
    QVERIFY(imBild.last() < 59);
    // Asking again without scrolling has to give the same rows.
    QCOMPARE(imBild, m_table->getVisibleRows(true, false));
    for (int row : imBild)
        QVERIFY(m_table->visualRect(m_table->getModel()->index(row, 0)).intersects(m_table->viewport()->rect()));
}

void TestTzTableZellen::listStyleAndScrolling()
{
    m_table->setListStyle(7);
    QVERIFY(!m_table->showGrid());
    // The argument is added to the font height, with 15 as the lower limit: a font 14 pixels high
    // gives 21, one 6 pixels high gives 15 instead of 13.
    QCOMPARE(m_table->getRowHeight(), qMax(15, QFontMetrics(m_table->font()).height() + 7));
    QVERIFY(m_table->horizontalHeader()->stretchLastSection());
    QCOMPARE(m_table->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(!delegateOf(m_table)->getHideCurrentCellSelection());
    m_table->setHideCurrentCellSelection(true);
    QVERIFY(delegateOf(m_table)->getHideCurrentCellSelection());

    // 80 rows make the table scrollable, so reaching row 79 has to move the scroll bar away from
    // 0.
    m_table->setRowCount(80);
    QCOMPARE(m_table->verticalScrollBar()->value(), 0);
    m_table->scrollToCell(79, 0);
    QVERIFY(m_table->verticalScrollBar()->value() > 0);
    QVERIFY(m_table->viewport()->rect().contains(zellRect(m_table, 79, 0).center()));
}

void TestTzTableZellen::resortClearsSelection()
{
    QSignalSpy sortiert(m_table, &TzTable::hasSorted);
    m_table->slotSort(SpArtikel, Qt::AscendingOrder);
    // Changes A1 to Z9 in the sorted table. The row stays at the top until resort(), and the count
    // of 2 below shows that this call does not sort by itself.
    m_table->setString(0, SpArtikel, QStringLiteral("Z9"));
    // Row 1 holds A2 now but A3 after sorting, so a selection kept by row number would point to
    // another article.
    m_table->selectRow(1);
    QVERIFY(!m_table->getSelectedRows().isEmpty());
    m_table->resort();
    QCOMPARE(sortiert.count(), 2);
    QCOMPARE(spalte(m_table, SpArtikel), (QStringList{"A2", "A3", "B2", "Z9"}));
    QVERIFY(m_table->getSelectedRows().isEmpty());
}

QTEST_MAIN(TestTzTableZellen)
#include "tst_tztablezellen.moc"
