/*
 * Tests how a TzTable keeps its frozen rows and columns on screen by means of further tables laid
 * over it. Freezing columns creates an overlay that shares the main table's model, and freezing
 * rows uses a strip obtained from getFrozenRowsTable(); with both in use, the overlay has a strip
 * of its own for the corner. The tests change the main table and check that the overlays follow in
 * size, scroll position, hidden state, order and selection, or they act on an overlay and expect
 * the main table to respond. Each test starts with a new window holding a filled 60 by 12 table,
 * which init() builds and cleanup() deletes.
 */
#include "tabellentesthilfe.h"

#include <QContextMenuEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace TabellenTest;

namespace {

// The tests count on these sizes: row 59 is the last one, and eight steps right from column 3 end
// in column 11, the last column.
constexpr int Zeilen = 60;
constexpr int Spalten = 12;

// A table larger than its window in both directions; every cell says where
// it stands ("r3c5"), column 1 counts down so that sorting turns the rows
// upside down.
void fuelleGross(TzTable *table)
{
    // Types are set before the cells, since column 1 takes integers and the others strings. Row 0
    // holds 60 in column 1 and row 59 holds 1, so an ascending sort puts "r59c0" at the top.
    table->setColumnCount(Spalten);
    for (int column = 0; column < Spalten; ++column) {
        table->setColumnType(column, column == 1 ? TzItem::TypInteger : TzItem::TypString);
        table->setColumnName(column, QStringLiteral("Spalte %1").arg(column));
    }
    table->setRowCount(Zeilen);
    for (int row = 0; row < Zeilen; ++row) {
        for (int column = 0; column < Spalten; ++column) {
            if (column == 1)
                table->setInteger(row, column, Zeilen - row);
            else
                table->setString(row, column, QStringLiteral("r%1c%2").arg(row).arg(column));
        }
    }
    // One width for all columns makes the expected overlay widths easy to work out: two frozen
    // columns are 180 pixels wide.
    for (int column = 0; column < Spalten; ++column)
        table->setColumnWidth(column, 90);
}

// The overlay that shows the frozen columns: the table's direct child
// table that is not its frozen-rows table.
TzTable *spaltenOverlay(const TzTable *table)
{
    // The search must stay with direct children: the overlay can own a frozen-rows table itself,
    // and a recursive search would return that corner as a candidate too.
    const auto kinder = table->findChildren<TzTable *>(QString(), Qt::FindDirectChildrenOnly);
    for (TzTable *kind : kinder) {
        if (kind != table->getFrozenRowsTable())
            return kind;
    }
    // Null means that no columns are frozen; spaltenAusUndWiederAn() relies on this to show that
    // the overlay is gone.
    return nullptr;
}

// The position is in viewport coordinates of the given table. A point beside the cells gives an
// invalid index and so an empty string.
QString textAt(const TzTable *table, const QPoint &pos)
{
    const QModelIndex index = table->indexAt(pos);
    return index.isValid() ? table->getItem(index.row(), index.column())->getText() : QString();
}

// What the user sees at a point of the main table's viewport: the topmost
// table there, asked for its cell under the point.
QString sichtbarerText(TzTable *table, const QPoint &viewportPos)
{
    // childAt() wants window coordinates, so the point travels through global ones. It returns the
    // deepest visible child, usually a viewport, and the loop climbs from there to the table that
    // owns it.
    const QPoint global = table->viewport()->mapToGlobal(viewportPos);
    QWidget *widget = table->window()->childAt(table->window()->mapFromGlobal(global));
    while (widget && !qobject_cast<TzTable *>(widget))
        widget = widget->parentWidget();
    auto *oben = qobject_cast<TzTable *>(widget);
    if (!oben)
        return QString();
    // The point is mapped again, now into the found table's viewport, because an overlay starts
    // elsewhere and scrolls differently from the main table.
    return textAt(oben, oben->viewport()->mapFromGlobal(global));
}

} // namespace

// The table is a child of the window, so the window is the one object that has to be deleted. The
// overlays hang below the table and go with it.
class TestTzTableFrozen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void anzahlSignale();
    void spaltenAusUndWiederAn();
    void zeilenStreifenBleibt();
    void eckeBeiBeidem();
    void geometrie();
    void bleibtBeimScrollen();
    void folgtSpaltenbreitenUndVersteckten();
    void folgtZeilenhoehen();
    void folgtSortierung();
    void folgtFilterUndVerschieben();
    void auswahlInBeideRichtungen();
    void klicksImStreifen();

private:
    QWidget *m_fenster = nullptr;
    TzTable *m_table = nullptr;
};

void TestTzTableFrozen::initTestCase()
{
    setzeDeutscheZahlen();
}

void TestTzTableFrozen::init()
{
    // The window must be shown and active before the focus is set, because the scroll test sends
    // real key presses to the table.
    m_fenster = new QWidget;
    auto *layout = new QVBoxLayout(m_fenster);
    m_table = new TzTable(m_fenster);
    layout->addWidget(m_table);
    fuelleGross(m_table);
    QVERIFY(zeigeAktiv(m_fenster));
    m_table->setFocus();
}

void TestTzTableFrozen::cleanup()
{
    // Deleting the window takes the table along. Both pointers are cleared so that nothing keeps
    // an address from the previous test, and loescheFreigegebene() runs last, after the window is
    // gone.
    delete m_fenster;
    m_fenster = nullptr;
    m_table = nullptr;
    loescheFreigegebene();
}

void TestTzTableFrozen::anzahlSignale()
{
    QSignalSpy spalten(m_table, &TzTable::numFrozenColsChanged);
    QSignalSpy zeilen(m_table, &TzTable::numFrozenRowsChanged);

    // The counts go 0, 2, 2, 3, 0, 0. Two of the five calls change nothing and must stay silent,
    // which leaves three signals, each with the old count first and the new one second.
    m_table->setFrozenColumns(2);
    m_table->setFrozenColumns(2);
    m_table->setFrozenColumns(3);
    m_table->setFrozenColumns(0);
    m_table->setFrozenColumns(0);
    QCOMPARE(spalten.size(), 3);
    QCOMPARE(spalten.at(0), (QList<QVariant>{0, 2}));
    QCOMPARE(spalten.at(1), (QList<QVariant>{2, 3}));
    QCOMPARE(spalten.at(2), (QList<QVariant>{3, 0}));

    m_table->setFrozenRows(3);
    m_table->setFrozenRows(3);
    m_table->setFrozenRows(0);
    QCOMPARE(zeilen.size(), 2);
    QCOMPARE(zeilen.at(0), (QList<QVariant>{0, 3}));
    QCOMPARE(zeilen.at(1), (QList<QVariant>{3, 0}));
    // Freezing rows must not report a column change, so the column spy still stands at three.
    QCOMPARE(spalten.size(), 3);
}

void TestTzTableFrozen::spaltenAusUndWiederAn()
{
    m_table->setFrozenColumns(2);
    // A QPointer turns null when its object is destroyed. That lets the test see below that the
    // overlay is really deleted, and at once, since no event loop runs between the call and the
    // check.
    QPointer<TzTable> overlay = spaltenOverlay(m_table);
    QVERIFY(overlay);
    QCOMPARE(overlay->getModel(), m_table->getModel());
    QCOMPARE(overlay->parentWidget(), m_table);
    // Without focus of its own the overlay leaves the keyboard with the main table. Its row header
    // is hidden because the main table's stays visible to its left, while the captions are its
    // own.
    QCOMPARE(overlay->focusPolicy(), Qt::NoFocus);
    QVERIFY(overlay->verticalHeader()->isHidden());
    QVERIFY(!overlay->horizontalHeader()->isHidden());

    m_table->setFrozenColumns(0);
    QVERIFY(!overlay);
    QVERIFY(!spaltenOverlay(m_table));
    // The mirroring connections outlive the overlay and must do nothing now.
    m_table->setRowHeight(3, 50);
    m_table->verticalHeader()->moveSection(3, 5);
    m_table->setColumnWidth(0, 150);
    m_table->selectRows({1, 2});
    QCOMPARE(m_table->rowHeight(3), 50);

    // The model survives the overlays: it belongs to the main table.
    m_table->setFrozenColumns(1);
    QVERIFY(spaltenOverlay(m_table));
    m_table->setFrozenColumns(0);
    QCOMPARE(m_table->getItem(0, 0)->getText(), QStringLiteral("r0c0"));
}

void TestTzTableFrozen::zeilenStreifenBleibt()
{
    // Unlike the column overlay, the rows strip is kept when the count returns to 0: the same
    // object shrinks to height 0 and is used again for the next count.
    m_table->setFrozenRows(3);
    TzTable *streifen = m_table->getFrozenRowsTable();
    QVERIFY(streifen);
    QCOMPARE(streifen->height(), 3 * m_table->rowHeight(0));
    QVERIFY(streifen->horizontalHeader()->isHidden());
    QCOMPARE(streifen->selectionMode(), QAbstractItemView::NoSelection);

    m_table->setFrozenRows(0);
    QCOMPARE(m_table->getFrozenRowsTable(), streifen);
    QCOMPARE(streifen->height(), 0);
    m_table->setFrozenRows(2);
    QCOMPARE(m_table->getFrozenRowsTable(), streifen);
    QCOMPARE(streifen->height(), 2 * m_table->rowHeight(0));
}

void TestTzTableFrozen::eckeBeiBeidem()
{
    m_table->setFrozenRows(1);
    m_table->setFrozenColumns(2);
    TzTable *spalten = spaltenOverlay(m_table);
    QVERIFY(spalten);
    // The corner, where frozen rows and frozen columns cross, is the overlay's own frozen-rows
    // table. It has the same model, so it shows the same cells without a copy.
    TzTable *ecke = spalten->getFrozenRowsTable();
    QVERIFY(ecke);
    QCOMPARE(ecke->height(), m_table->rowHeight(0));
    QCOMPARE(ecke->getModel(), m_table->getModel());

    // The corner follows a later change of the frozen rows.
    m_table->setFrozenRows(2);
    QCOMPARE(ecke->height(), 2 * m_table->rowHeight(0));
}

void TestTzTableFrozen::geometrie()
{
    m_table->setFrozenRows(2);
    m_table->setFrozenColumns(2);
    const int f = m_table->frameWidth();
    TzTable *zeilen = m_table->getFrozenRowsTable();
    TzTable *spalten = spaltenOverlay(m_table);
    const int kopf = m_table->horizontalHeader()->height();
    // The strip begins at the frame below the captions and also covers the row header. Its width
    // is that of viewport and header less one frame width.
    QCOMPARE(zeilen->geometry(), QRect(f, kopf + f,
                                       m_table->viewport()->width() + m_table->verticalHeader()->width() - f,
                                       2 * m_table->rowHeight(0)));
    // The overlay begins where the viewport begins, right of the row header, but reaches up over
    // the captions, hence the added header height. 180 is two columns of 90.
    QCOMPARE(spalten->geometry(), QRect(f + m_table->verticalHeader()->width(), f, 180,
                                        kopf + m_table->viewport()->height()));

    // A frozen column shows where the main table shows it.
    const QRect haupt = m_table->visualRect(m_table->getModel()->index(5, 1));
    const QRect overlay = spalten->visualRect(m_table->getModel()->index(5, 1));
    // The two rectangles are relative to different viewports, so both corners are mapped to the
    // main table before they are compared.
    QCOMPARE(spalten->viewport()->mapTo(m_table, overlay.topLeft()),
             m_table->viewport()->mapTo(m_table, haupt.topLeft()));

    // The window grows: the strips grow with it.
    m_fenster->resize(1000, 500);
    // The resize reaches the table through layout and resize events, so the height is polled; the
    // width is checked once the height has arrived.
    QTRY_COMPARE(spalten->height(), kopf + m_table->viewport()->height());
    QCOMPARE(zeilen->width(), m_table->viewport()->width() + m_table->verticalHeader()->width() - f);
}

void TestTzTableFrozen::bleibtBeimScrollen()
{
    m_table->setFrozenRows(2);
    m_table->setFrozenColumns(1);
    TzTable *zeilen = m_table->getFrozenRowsTable();
    TzTable *spalten = spaltenOverlay(m_table);
    // The places are noted before scrolling, so that the comparison below shows that the strips
    // themselves stay put while their contents move.
    const QRect zeilenOrt = zeilen->geometry();
    const QRect spaltenOrt = spalten->geometry();

    // Page down and End-wards by keys, as the user scrolls.
    m_table->setCurrentCell(2, 3);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(m_table, Qt::Key_PageDown);
    QVERIFY(m_table->verticalScrollBar()->value() > 10);
    QCOMPARE(spalten->verticalScrollBar()->value(), m_table->verticalScrollBar()->value());
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(m_table, Qt::Key_Right);
    QVERIFY(m_table->horizontalScrollBar()->value() > 0);
    // Each strip follows in one direction: the rows strip scrolls sideways with the main table but
    // stays at vertical position 0, and the overlay scrolls vertically.
    QCOMPARE(zeilen->horizontalScrollBar()->value(), m_table->horizontalScrollBar()->value());
    QCOMPARE(zeilen->verticalScrollBar()->value(), 0);
    QCOMPARE(zeilen->geometry(), zeilenOrt);
    QCOMPARE(spalten->geometry(), spaltenOrt);

    // What the user sees: the first two rows at the top, column 0 at the
    // left, the scrolled cells elsewhere.
    const int hoehe = m_table->rowHeight(0);
    // Two frozen rows cover the first 2 * hoehe pixels of the viewport. Two pixels further down
    // lies the first row of the main table that the user can see there.
    const int obersteHauptzeile = m_table->rowAt(2 * hoehe + 2);
    QVERIFY(obersteHauptzeile > 10);
    const int rechts = m_table->viewport()->width() - 20;
    const int rechteSpalte = m_table->columnAt(rechts);
    QVERIFY(rechteSpalte > 5);
    // The four corners of the picture are probed: x = 5 falls on the frozen column and rechts on
    // the scrolled ones, while y = 2 falls on the frozen rows and 2 * hoehe + 2 below them.
    QCOMPARE(sichtbarerText(m_table, QPoint(rechts, 2)), QStringLiteral("r0c%1").arg(rechteSpalte));
    QCOMPARE(sichtbarerText(m_table, QPoint(rechts, hoehe + 2)), QStringLiteral("r1c%1").arg(rechteSpalte));
    QCOMPARE(sichtbarerText(m_table, QPoint(rechts, 2 * hoehe + 2)),
             QStringLiteral("r%1c%2").arg(obersteHauptzeile).arg(rechteSpalte));
    QCOMPARE(sichtbarerText(m_table, QPoint(5, 2 * hoehe + 2)), QStringLiteral("r%1c0").arg(obersteHauptzeile));
    QCOMPARE(sichtbarerText(m_table, QPoint(5, 2)), QStringLiteral("r0c0"));

    // Scrolling in the strip by the wheel moves the main table too.
    QWheelEvent rad(QPointF(5, 5), spalten->viewport()->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    const int vorher = m_table->verticalScrollBar()->value();
    QApplication::sendEvent(spalten->viewport(), &rad);
    QVERIFY(m_table->verticalScrollBar()->value() > vorher);
    QCOMPARE(spalten->verticalScrollBar()->value(), m_table->verticalScrollBar()->value());
}

void TestTzTableFrozen::folgtSpaltenbreitenUndVersteckten()
{
    // Column 1 is hidden before freezing, so of the two frozen columns one is visible and the
    // overlay is 90 wide instead of 180.
    m_table->setColumnVisible(1, false);
    m_table->setFrozenColumns(2);
    m_table->setFrozenRows(1);
    TzTable *spalten = spaltenOverlay(m_table);
    TzTable *zeilen = m_table->getFrozenRowsTable();
    QVERIFY(spalten->isColumnHidden(1));
    QVERIFY(zeilen->isColumnHidden(1));
    QCOMPARE(spalten->width(), 90);

    m_table->setColumnWidth(0, 140);
    QCOMPARE(spalten->columnWidth(0), 140);
    QCOMPARE(zeilen->columnWidth(0), 140);
    QCOMPARE(spalten->width(), 140);
    // The overlay copies the widths of its frozen columns, and column 5 is not one of them; the
    // rows strip shows all columns and has to follow. The test asks for less than 90 and compares
    // with the width the main table really took, instead of assuming 30.
    const int ungefroren = spalten->columnWidth(5);
    m_table->setColumnWidth(5, 30);
    QCOMPARE(spalten->columnWidth(5), ungefroren);
    QVERIFY(m_table->columnWidth(5) < 90);
    QCOMPARE(zeilen->columnWidth(5), m_table->columnWidth(5));

    // Showing and hiding after freezing.
    m_table->setColumnVisible(1, true);
    QVERIFY(!spalten->isColumnHidden(1));
    QVERIFY(!zeilen->isColumnHidden(1));
    // The hidden column comes back with its old width: 140 + 90 = 230. Hiding column 0 then leaves
    // 90.
    QCOMPARE(spalten->columnWidth(1), 90);
    QCOMPARE(spalten->width(), 230);
    m_table->setColumnVisible(0, false);
    QVERIFY(spalten->isColumnHidden(0));
    QVERIFY(zeilen->isColumnHidden(0));
    QCOMPARE(spalten->width(), 90);

    // The list look stretches the last column; hiding still reaches the strips.
    m_table->setListStyle();
    m_table->setColumnVisible(0, true);
    m_table->setColumnVisible(7, false);
    // These two are polled because the change may arrive through the event loop.
    QTRY_VERIFY(!spalten->isColumnHidden(0));
    QTRY_VERIFY(zeilen->isColumnHidden(7));

    // Freezing more columns takes their widths.
    m_table->setColumnWidth(2, 60);
    // The count rises from 2 to 3 and the existing overlay is widened, so the pointer stays valid.
    // Column 0 still has its 140 from before it was hidden.
    m_table->setFrozenColumns(3);
    QCOMPARE(spalten->columnWidth(2), 60);
    QCOMPARE(spalten->width(), 140 + 90 + 60);
}

void TestTzTableFrozen::folgtZeilenhoehen()
{
    // This height is set before freezing and has to be taken over when the strips are set up; the
    // ones below are set afterwards and have to be passed on.
    m_table->setRowHeight(1, 40);
    m_table->setFrozenRows(2);
    m_table->setFrozenColumns(1);
    TzTable *zeilen = m_table->getFrozenRowsTable();
    TzTable *spalten = spaltenOverlay(m_table);
    const int normal = m_table->rowHeight(0);
    QCOMPARE(zeilen->rowHeight(1), 40);
    QCOMPARE(zeilen->height(), normal + 40);
    QCOMPARE(spalten->rowHeight(1), 40);

    m_table->setRowHeight(0, 33);
    QCOMPARE(zeilen->rowHeight(0), 33);
    // The strip is as high as its frozen rows together: 33 + 40 = 73.
    QCOMPARE(zeilen->height(), 73);
    QCOMPARE(spalten->rowHeight(0), 33);
    // The overlay shows every row and takes the new height of row 20. The rows strip ends after
    // row 1, so there row 20 keeps its normal height and the strip stays at 73.
    m_table->setRowHeight(20, 50);
    QCOMPARE(spalten->rowHeight(20), 50);
    QCOMPARE(zeilen->rowHeight(20), normal);
    QCOMPARE(zeilen->height(), 73);
}

void TestTzTableFrozen::folgtSortierung()
{
    // No sort yet: switching sorting on sorts by the indicator at once.
    m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_table->setSortingEnabled(true);
    m_table->setRowHeight(Zeilen - 1, 44); // the row that a sort by column 1 brings to the top
    // Row 58 holds 2 in column 1, so the sort brings it to row 1, inside the two frozen rows.
    m_table->setRowHidden(Zeilen - 2, true);
    m_table->setFrozenRows(2);
    m_table->setFrozenColumns(2);
    TzTable *zeilen = m_table->getFrozenRowsTable();
    TzTable *spalten = spaltenOverlay(m_table);
    QCOMPARE(m_table->getItem(0, 0)->getText(), QStringLiteral("r0c0"));

    // The user clicks the caption of column 1 in the frozen strip.
    QSignalSpy sortiert(m_table, &TzTable::hasSorted);
    // The click lands 20 pixels inside the section, away from its edge, where a header takes the
    // press as the start of a resize.
    const QPoint kopf(spalten->horizontalHeader()->sectionViewportPosition(1) + 20,
                      spalten->horizontalHeader()->height() / 2);
    QTest::mouseClick(spalten->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier, kopf);
    // The click in the overlay must sort the shared model exactly once, and the sort indicator
    // must then agree in both headers.
    QCOMPARE(sortiert.size(), 1);
    QCOMPARE(m_table->getItem(0, 0)->getText(), QStringLiteral("r%1c0").arg(Zeilen - 1));
    QCOMPARE(m_table->horizontalHeader()->sortIndicatorSection(), 1);
    QCOMPARE(spalten->horizontalHeader()->sortIndicatorSection(), 1);

    // The record kept its height and its hidden state in every view.
    QCOMPARE(m_table->rowHeight(0), 44);
    QVERIFY(m_table->isRowHidden(1));
    QCOMPARE(spalten->rowHeight(0), 44);
    QVERIFY(spalten->isRowHidden(1));
    QCOMPARE(zeilen->rowHeight(0), 44);
    QVERIFY(zeilen->isRowHidden(1));
    // Row 0 is 44 high and the second frozen row is hidden and adds nothing, so the strip shrinks
    // to 44.
    QTRY_COMPARE(zeilen->height(), 44);
    for (int row = 2; row < Zeilen; ++row) {
        QCOMPARE(spalten->rowHeight(row), m_table->rowHeight(row));
        QCOMPARE(spalten->isRowHidden(row), m_table->isRowHidden(row));
    }
    QCOMPARE(sichtbarerText(m_table, QPoint(5, 2)), QStringLiteral("r%1c0").arg(Zeilen - 1));
}

void TestTzTableFrozen::folgtFilterUndVerschieben()
{
    m_table->setFrozenColumns(1);
    m_table->setFrozenRows(1);
    TzTable *spalten = spaltenOverlay(m_table);
    TzTable *zeilen = m_table->getFrozenRowsTable();

    // No cell of row 0 contains "r1", so the search hides the one frozen row and the strip falls
    // to height 0. An empty search text brings back all rows and the strip's height.
    m_table->slotVolltextSuche(QStringLiteral("r1"));
    for (int row = 0; row < Zeilen; ++row)
        QCOMPARE(spalten->isRowHidden(row), m_table->isRowHidden(row));
    QVERIFY(m_table->isRowHidden(0));
    QVERIFY(zeilen->isRowHidden(0));
    QCOMPARE(zeilen->height(), 0);
    m_table->slotVolltextSuche(QString());
    for (int row = 0; row < Zeilen; ++row)
        QVERIFY(!spalten->isRowHidden(row));
    QCOMPARE(zeilen->height(), m_table->rowHeight(0));

    // Moves of columns and rows are repeated in the strips.
    m_table->horizontalHeader()->moveSection(4, 2);
    QCOMPARE(zeilen->horizontalHeader()->visualIndex(4), 2);
    m_table->verticalHeader()->moveSection(7, 3);
    QCOMPARE(spalten->verticalHeader()->visualIndex(7), 3);
}

void TestTzTableFrozen::auswahlInBeideRichtungen()
{
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setFrozenColumns(1);
    TzTable *spalten = spaltenOverlay(m_table);
    // The mode was set before freezing, so the new overlay has to take it over; without it the
    // Ctrl+click below could not add a second row.
    QCOMPARE(spalten->selectionMode(), QAbstractItemView::ExtendedSelection);

    // Click and Ctrl+click in the frozen strip.
    QTest::mouseClick(spalten->viewport(), Qt::LeftButton, Qt::NoModifier, zellRect(spalten, 2, 0).center());
    QTest::mouseClick(spalten->viewport(), Qt::LeftButton, Qt::ControlModifier, zellRect(spalten, 4, 0).center());
    QCOMPARE(m_table->getSelectedRows(), (QList<int>{2, 4}));
    QCOMPARE(spalten->getSelectedRows(), (QList<int>{2, 4}));

    // And in the main table.
    QSignalSpy mitte(m_table, &TzTable::selectedRowsChanged);
    // A plain click replaces the selection, so rows 2 and 4 must disappear from the overlay as
    // well.
    QTest::mouseClick(m_table->viewport(), Qt::LeftButton, Qt::NoModifier, zellRect(m_table, 5, 3).center());
    QCOMPARE(m_table->getSelectedRows(), QList<int>{5});
    QCOMPARE(spalten->getSelectedRows(), QList<int>{5});
    QVERIFY(!mitte.isEmpty());
}

void TestTzTableFrozen::klicksImStreifen()
{
    m_table->setFrozenColumns(2);
    TzTable *spalten = spaltenOverlay(m_table);
    // The spies sit on the main table although the clicks go to the overlay: users of the table
    // connect to one object and need not know about the strips.
    QSignalSpy klick(m_table, &TzTable::clickedCell);
    QSignalSpy doppel(m_table, &TzTable::doubleClickedCell);
    QSignalSpy menue(m_table, &TzTable::contextMenuRequested);
    const QPoint pos = zellRect(spalten, 3, 1).center();
    QTest::mouseClick(spalten->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    QCOMPARE(klick.size(), 1);
    QCOMPARE(klick.first(), (QList<QVariant>{3, 1}));
    QTest::mouseDClick(spalten->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    QCOMPARE(doppel.size(), 1);
    QCOMPARE(doppel.first(), (QList<QVariant>{3, 1}));
    // A simulated right click does not create a context menu event, since that normally comes from
    // the platform. It is therefore built by hand, with the position given both locally and
    // globally.
    QContextMenuEvent ereignis(QContextMenuEvent::Mouse, pos, spalten->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(spalten->viewport(), &ereignis);
    QCOMPARE(menue.size(), 1);
    QCOMPARE(menue.first(), (QList<QVariant>{3, 1}));
}

QTEST_MAIN(TestTzTableFrozen)
#include "tst_tztablefrozen.moc"
