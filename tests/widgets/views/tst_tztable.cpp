/*
 * Drives a TzTable with simulated keys, mouse clicks, context-menu events and direct calls, then
 * checks its cells, signals, selection, sorting, widths and painting. init() builds a new window
 * for every test, with the filled table and a line edit that serves as the other place for the
 * focus, and cleanup() deletes both. Tests with a partner ending in _data run once per row that it
 * adds and read the row through QFETCH. Many expected values rest on the filling, whose first
 * column reads A3, A1, B2, A2 from the top.
 */
#include "tabellentesthilfe.h"

#include "tests/support/zeichenprotokoll.h"

#include "utils/tzicons.h"
#include "widgets/views/tzheaderview.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace TabellenTest;

namespace {

// Opens the protected settings of the table that other parts of the table
// fill, so that the tests can set a fixed column width.
class FesteBreitenTabelle : public TzTable
{
public:
    using TzTable::TzTable;
    // Only stores the width. The column on screen keeps its old width until adjustColumn() reads
    // the entry.
    void setFesteBreite(int column, int width) { m_fixedColumnWidths.insert(column, width); }
};

// The row header's kept measure of a section beside the one its base class
// takes afresh.
class ZeilenVermesser : public TzHeaderView
{
public:
    ZeilenVermesser() : TzHeaderView(Qt::Vertical) {}
    // Both measuring methods need a subclass because sectionSizeFromContents() is protected. This
    // unqualified call ends in the override of TzHeaderView.
    QSize gemerkt(int row) const { return sectionSizeFromContents(row); }
    // The qualified name switches off virtual dispatch, so QHeaderView measures from the same
    // model, font and style. As both methods work on one object, a difference can only come from
    // the override.
    QSize gemessen(int row) const { return QHeaderView::sectionSizeFromContents(row); }
};

// Records the order in which the sort signals arrive.
struct SortProtokoll {
    // Holds entries such as "about 1" and "has 1", the number being the column. A complete sort
    // adds two of them, so a size of 4 stands for two sorts.
    QStringList eintraege;
    // The lambdas keep a plain pointer to this object and the connections last as long as the
    // table, so the log must not be moved or copied and must outlive the last sort it is to see.
    void verbinde(TzTable *table)
    {
        QObject::connect(table, &TzTable::aboutToSort, [this](int col) {
            eintraege << QStringLiteral("about %1").arg(col);
        });
        QObject::connect(table, &TzTable::hasSorted, [this](int col) { eintraege << QStringLiteral("has %1").arg(col); });
    }
};

} // namespace

// Qt Test runs the private slots in the order of their declaration, with init() and cleanup()
// around each test. Widgets are new each time, but font, palette and clipboard belong to the
// application and outlast a test, which is why tests that change the font or the palette put the
// old one back.
class TestTzTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void construction();
    void defaultRowHeight_data();
    void defaultRowHeight();
    void gridColourOnDarkPalette_data();
    void gridColourOnDarkPalette();
    void replacingTheModel();

    void copyKey();
    void pasteKey_data();
    void pasteKey();
    void backspaceOpensEmptyEditor();
    void returnMovesToTargetCell();
    void returnWithoutFocus();
    void backtabLeavesAtTheFirstCell();

    void buttonCellByMouse();
    void smallButtonOnlyInsideItsRect();
    void checkBoxByMouse();
    void checkBoxReleasedElsewhere();
    void mouseIgnoredOnReadOnlyTable();

    void sortByHeaderClick();
    void externalSortRunsOnce();
    void slotSortOutOfRange_data();
    void slotSortOutOfRange();
    void sortRowsRange();
    void sortIndicatorHiddenBySetRowCount();

    void currentCellAndTarget();
    void removeRowKeepsCurrentColumn();
    void removeRowsKeepsCurrentCell();
    void removeRowsIgnoresRepeatedRows();
    void drawnAfterChange_data();
    void drawnAfterChange();
    void moveSelectedRows_data();
    void moveSelectedRows();
    void swapRowsTakesSpans();
    void selectRowsSignalsOnce();

    void adjustColumn();
    void rowHeaderMeasuresLikeAPlainHeader();
    void columnsFromDefinitions();
    void overlayText();
    void restoreEditValue_data();
    void restoreEditValue();
    void mouseOverSignal();
    void contextMenus();
    void contextMenuByKey_data();
    void contextMenuByKey();

private:
    // Owns the table and the line edit as its children, so deleting it is enough to clear up.
    QWidget *m_fenster = nullptr;
    // Child of m_fenster. It must not be deleted separately and is valid only between init() and
    // cleanup().
    TzTable *m_table = nullptr;
};

void TestTzTable::initTestCase()
{
    // Runs once before the first table is filled, so it holds for all tests. Inputs such as "7,25"
    // in restoreEditValue_data() are written with a decimal comma.
    setzeDeutscheZahlen();
}

void TestTzTable::init()
{
    m_fenster = new QWidget;
    auto *layout = new QVBoxLayout(m_fenster);
    m_table = new TzTable(m_fenster);
    layout->addWidget(m_table);
    // Gives the tests a second widget that can take the keyboard. They find it with findChild(),
    // so it should stay the only line edit in the window outside an open cell editor.
    layout->addWidget(new QLineEdit(m_fenster));
    fuelleTabelle(m_table);
    // A widget reports hasFocus() only in an active window, so the focus tests depend on this
    // step. On failure QVERIFY leaves init() at once.
    QVERIFY(zeigeAktiv(m_fenster));
    m_table->setFocus();
}

void TestTzTable::cleanup()
{
    delete m_fenster;
    // Clearing both pointers keeps a stale address from surviving into the next init().
    m_fenster = nullptr;
    m_table = nullptr;
    loescheFreigegebene();
}

void TestTzTable::construction()
{
    // A separate table without filling or window, so that the checks see what the constructor
    // alone has set.
    TzTable table;
    QVERIFY(table.getModel());
    // As a child of the table, the model is deleted together with it.
    QCOMPARE(table.getModel()->parent(), &table);
    QVERIFY(qobject_cast<TzHeaderView *>(table.horizontalHeader()));
    QVERIFY(qobject_cast<TzHeaderView *>(table.verticalHeader()));
    QVERIFY(table.horizontalHeader()->sectionsClickable());
    QCOMPARE(table.verticalHeader()->defaultAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(table.verticalHeader()->minimumSectionSize(), 15);
    QCOMPARE(table.verticalHeader()->styleSheet(),
             QStringLiteral("QHeaderView::section{padding-left:3px;padding-right:0px;padding-bottom:0px;"
                            "padding-top:0px;margin:0px;}"));
    QCOMPARE(table.horizontalHeader()->contextMenuPolicy(), Qt::CustomContextMenu);
    QVERIFY(!table.wordWrap());
    QCOMPARE(table.horizontalScrollMode(), QAbstractItemView::ScrollPerPixel);
    // With external sorting the model passes a sort request on through wantSort instead of sorting
    // by itself. externalSortRunsOnce() follows that path.
    QVERIFY(table.getModel()->isExternalSort());
    QVERIFY(qobject_cast<TzTableItemDelegate *>(table.itemDelegate()));
    QVERIFY(delegateOf(&table)->getHideCurrentCellSelection());
}

void TestTzTable::defaultRowHeight_data()
{
    QTest::addColumn<int>("pixel");
    // The two sizes lie on either side of the floor of 20: the small font must run into it, the
    // large one must go past it.
    QTest::newRow("small font keeps 20") << 6;
    QTest::newRow("large font") << 30;
}

void TestTzTable::defaultRowHeight()
{
    QFETCH(int, pixel);
    QFont font = QApplication::font();
    font.setPixelSize(pixel);
    const QFont alt = QApplication::font();
    // The table works out its row height while it is constructed, so the font has to be in place
    // before. It is put back right after, ahead of the comparisons, because a failing QCOMPARE
    // returns and would leave the font to later tests.
    QApplication::setFont(font);
    TzTable table;
    QApplication::setFont(alt);
    // The height is 1.2 times the font height, cut to a whole number, plus 2, but at least 20. A
    // font height of 10 gives 2 + 12 = 14 and so 20; a height of 16 gives 2 + 19 = 21.
    const int expected = qMax(20, 2 + int(1.2 * QFontMetrics(font).height()));
    QCOMPARE(table.verticalHeader()->defaultSectionSize(), expected);
    QCOMPARE(table.getRowHeight(), expected);
    // Makes sure that this row really tests the floor. Otherwise a taller font on some platform
    // could pass by the formula alone.
    if (pixel == 6)
        QCOMPARE(expected, 20);
}

void TestTzTable::gridColourOnDarkPalette_data()
{
    QTest::addColumn<int>("helligkeit");
    QTest::addColumn<QString>("styleSheet");
    // The two rows pin the limit: a base colour with lightness 49 gets a light grid line through
    // the style sheet, while 50 leaves the style sheet empty.
    QTest::newRow("lightness 49 is dark") << 49 << QStringLiteral("QTableView{gridline-color:#c0c0c0;}");
    QTest::newRow("lightness 50 keeps the grid") << 50 << QString();
}

void TestTzTable::gridColourOnDarkPalette()
{
    QFETCH(int, helligkeit);
    QFETCH(QString, styleSheet);
    const QPalette alt = QApplication::palette();
    QPalette palette = alt;
    // With hue and saturation at 0 the colour is a pure grey, so lightness is the only thing that
    // varies.
    palette.setColor(QPalette::Base, QColor::fromHsl(0, 0, helligkeit));
    QApplication::setPalette(palette);
    TzTable table;
    // The old palette returns before the comparison, since a failing QCOMPARE would leave the
    // function with the dark one still set.
    QApplication::setPalette(alt);
    QCOMPARE(table.styleSheet(), styleSheet);
}

void TestTzTable::replacingTheModel()
{
    // A QPointer turns null when its object is destroyed. That lets the test see that the table
    // deletes the old model and the old delegate.
    QPointer<TzTableModel> alt = m_table->getModel();
    QPointer<TzTableItemDelegate> altDelegate = delegateOf(m_table);
    // Leaves a sort indicator and a hidden column behind, the two pieces of state that must not
    // carry over to the new model.
    m_table->slotSort(SpAnzahl, Qt::AscendingOrder);
    m_table->setColumnHidden(2, true);

    auto *neu = new TzTableModel;
    neu->setColumnCount(3);
    neu->setRowCount(2);
    // The spy listens to the table, not to the model, so it counts only what the table passes on
    // from its new model.
    QSignalSpy checked(m_table, &TzTable::itemChecked);
    m_table->setTableModel(neu);
    // The old model must be gone when setTableModel() returns, without a turn of the event loop.
    QVERIFY(alt.isNull());
    QVERIFY(altDelegate.isNull());
    QCOMPARE(m_table->getModel(), neu);
    QVERIFY(neu->isExternalSort());
    QVERIFY(!m_table->isColumnHidden(2));
    QVERIFY(!m_table->horizontalHeader()->isSortIndicatorShown());

    // The new model's signals reach the table.
    neu->setData(neu->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    QCOMPARE(checked.count(), 1);

    // Setting the shown model again keeps it.
    m_table->setTableModel(neu);
    QCOMPARE(m_table->getModel(), neu);
    // Reads through the pointer: had the second call deleted the model as an old one, comparing
    // addresses alone would not show it.
    QCOMPARE(neu->rowCount(), 2);
}

void TestTzTable::copyKey()
{
    QClipboard *clipboard = QApplication::clipboard();
    // A known text in the clipboard shows whether the key wrote anything at all.
    clipboard->setText(QStringLiteral("vorher"));
    m_table->setCurrentCell(1, SpArtikel);
    QTest::keyClick(m_table, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("A1"));

    clipboard->setText(QStringLiteral("vorher"));
    // Copying an empty cell must leave the clipboard as it was, not empty it.
    m_table->setString(2, SpArtikel, QString());
    m_table->setCurrentCell(2, SpArtikel);
    QTest::keyClick(m_table, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("vorher"));
}

void TestTzTable::pasteKey_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("editable cell") << false << true << QStringLiteral("Hallo schöne Welt");
    // The cell itself is editable here, so only the setting of the whole table can stop the paste.
    // The next row turns this round.
    QTest::newRow("read-only table") << true << true << QStringLiteral("A3");
    QTest::newRow("cell not editable") << false << false << QStringLiteral("A3");
}

void TestTzTable::pasteKey()
{
    QFETCH(bool, readOnly);
    QFETCH(bool, editable);
    QFETCH(QString, erwartet);
    // Tabs, line breaks and runs of blanks each have to shrink to one blank, and those at both
    // ends must go, which leaves "Hallo schöne Welt".
    QApplication::clipboard()->setText(QStringLiteral("  \tHallo \n\n schöne   Welt \r\n"));
    m_table->setReadOnly(readOnly);
    m_table->setEditable(0, SpArtikel, editable);
    m_table->setCurrentCell(0, SpArtikel);
    // Created after the set-up calls, so that only the paste itself is counted.
    QSignalSpy changed(m_table, &TzTable::contentChanged);
    QTest::keyClick(m_table, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_table->getString(0, SpArtikel), erwartet);
    // A paste that goes through reports exactly one change; a refused one must stay silent.
    QCOMPARE(changed.count(), readOnly || !editable ? 0 : 1);
}

void TestTzTable::backspaceOpensEmptyEditor()
{
    m_table->setCurrentCell(0, SpArtikel);
    QTest::keyClick(m_table, Qt::Key_Backspace);
    QVERIFY(delegateOf(m_table)->getOpenEditor());
    auto *editor = qobject_cast<QLineEdit *>(delegateOf(m_table)->getOpenEditor());
    QVERIFY(editor);
    // Backspace opens the editor with empty text instead of the cell's "A3", so that typing starts
    // afresh.
    QCOMPARE(editor->text(), QString());
    // The key goes to the editor, which now handles input. Escape drops the empty text, and the
    // cell keeps its value because nothing was written to it before.
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(m_table->getString(0, SpArtikel), QStringLiteral("A3"));

    m_table->setEditable(1, SpArtikel, false);
    m_table->setCurrentCell(1, SpArtikel);
    QTest::keyClick(m_table, Qt::Key_Backspace);
    // On a cell that is not editable, Backspace must neither open an editor nor clear the text
    // directly.
    QVERIFY(!delegateOf(m_table)->getOpenEditor());
    QCOMPARE(m_table->getString(1, SpArtikel), QStringLiteral("A1"));
}

void TestTzTable::returnMovesToTargetCell()
{
    QSignalSpy returns(m_table, &TzTable::returnPressed);
    // Setting the current cell also makes it the target cell, so the Return below reports itself
    // but has nowhere else to go.
    m_table->setCurrentCell(0, SpArtikel);
    QTest::keyClick(m_table, Qt::Key_Return);
    QCOMPARE(returns.count(), 1);
    QCOMPARE(m_table->currentRow(), 0);
    QCOMPARE(m_table->currentColumn(), int(SpArtikel));

    // The target cell lies in a hidden column: Enter lands right of it.
    m_table->setColumnHidden(SpFaktor, true);
    m_table->setTargetCell(2, SpFaktor, false);
    // keyClick() delivers the key to the widget it is given, whoever has the focus. The table
    // therefore gets Enter while the line edit holds the keyboard.
    m_fenster->findChild<QLineEdit *>()->setFocus();
    QTest::keyClick(m_table, Qt::Key_Enter);
    QCOMPARE(returns.count(), 2);
    QCOMPARE(m_table->currentRow(), 2);
    QCOMPARE(m_table->currentColumn(), int(SpMenge));
    // Enter must also bring the focus back to the table. QTRY_VERIFY keeps the event loop turning
    // in case the change arrives late.
    QTRY_VERIFY(m_table->hasFocus());

    // With the current-cell flag off Enter stays where it is.
    m_table->setHideCurrentCellSelection(false);
    m_table->setTargetCell(3, SpArtikel, false);
    QTest::keyClick(m_table, Qt::Key_Return);
    // The target was row 3, but the current cell has to remain in row 2, where the Enter before
    // had put it.
    QCOMPARE(m_table->currentRow(), 2);
}

void TestTzTable::returnWithoutFocus()
{
    auto *andere = m_fenster->findChild<QLineEdit *>();
    m_table->setCurrentCell(0, SpArtikel);
    // Here the third argument is true, and the line edit must still have the focus after the move.
    // returnMovesToTargetCell() passes false and expects the table to take it.
    m_table->setTargetCell(1, SpAnzahl, true);
    andere->setFocus();
    QTRY_VERIFY(andere->hasFocus());
    QTest::keyClick(m_table, Qt::Key_Return);
    QCOMPARE(m_table->currentRow(), 1);
    QCOMPARE(m_table->currentColumn(), int(SpAnzahl));
    QVERIFY(andere->hasFocus());
}

// Shift+Tab walks back through the cells and, on the first one, leaves the
// table for the control before it rather than wrapping round to the last cell.
void TestTzTable::backtabLeavesAtTheFirstCell()
{
    auto *andere = m_fenster->findChild<QLineEdit *>();
    // Looks up the first two visible columns instead of assuming 0 and 1, since walking through
    // the cells passes over hidden ones. The test needs at least two visible columns.
    int erste = 0;
    while (m_table->isColumnHidden(erste))
        ++erste;
    int zweite = erste + 1;
    while (m_table->isColumnHidden(zweite))
        ++zweite;
    m_table->setCurrentCell(0, zweite);
    QTRY_VERIFY(m_table->hasFocus());
    // Key_Backtab is the key that Qt reports for Shift+Tab.
    QTest::keyClick(m_table, Qt::Key_Backtab);
    QVERIFY(m_table->hasFocus());
    QCOMPARE(m_table->currentRow(), 0);
    QCOMPARE(m_table->currentColumn(), erste);
    QTest::keyClick(m_table, Qt::Key_Backtab);
    // The line edit was created after the table, but the focus chain is a ring, so a step back
    // from the table reaches it.
    QTRY_VERIFY(andere->hasFocus());
}

void TestTzTable::buttonCellByMouse()
{
    m_table->setButton(1, SpArtikel, false, Tz::IconKeins, 16);
    QVERIFY(m_table->isButton(1, SpArtikel));
    QSignalSpy clicked(m_table, &TzTable::buttonClicked);
    const QPoint mitte = zellRect(m_table, 1, SpArtikel).center();

    // Press and release are sent separately so that the state in between can be checked: the
    // pressed index is set by the press and must be cleared again by the release.
    QTest::mousePress(m_table->viewport(), Qt::LeftButton, {}, mitte);
    QCOMPARE(m_table->getPressedButtonIndex(), m_table->getModel()->index(1, SpArtikel));
    QTest::mouseRelease(m_table->viewport(), Qt::LeftButton, {}, mitte);
    // The click is reported once for the pair, with row and column as its arguments.
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), 1);
    QCOMPARE(clicked.at(0).at(1).toInt(), int(SpArtikel));
    QVERIFY(!m_table->getPressedButtonIndex().isValid());

    // A right click or a disabled cell presses nothing.
    QTest::mouseClick(m_table->viewport(), Qt::RightButton, {}, mitte);
    m_table->getItem(1, SpArtikel)->setEnabled(false);
    QTest::mouseClick(m_table->viewport(), Qt::LeftButton, {}, mitte);
    QCOMPARE(clicked.count(), 1);

    // The cell is enabled again first, so that the missing button, and not the disabled state, is
    // what keeps the next click from counting.
    m_table->getItem(1, SpArtikel)->setEnabled(true);
    m_table->removeButton(1, SpArtikel, true);
    QTest::mouseClick(m_table->viewport(), Qt::LeftButton, {}, mitte);
    QCOMPARE(clicked.count(), 1);
}

void TestTzTable::smallButtonOnlyInsideItsRect()
{
    // Makes the column wide enough to leave room in the cell beside the small button.
    m_table->setColumnWidth(SpArtikel, 120);
    m_table->setButton(0, SpArtikel, true, Tz::IconKeins, 16);
    QSignalSpy clicked(m_table, &TzTable::buttonClicked);
    const QRect button = delegateOf(m_table)->getButtonRect(m_table->getModel()->index(0, SpArtikel));
    const QRect zelle = zellRect(m_table, 0, SpArtikel);
    QVERIFY(zelle.contains(button));

    // A point five pixels inside the right edge is still in the cell but away from the button.
    const QPoint aussen(zelle.right() - 5, zelle.center().y());
    QTest::mouseClick(m_table->viewport(), Qt::LeftButton, {}, aussen);
    QCOMPARE(clicked.count(), 0);
    // The click beside the button still has to make the cell current; only buttonClicked stays
    // out.
    QCOMPARE(m_table->currentRow(), 0);
    QCOMPARE(m_table->currentColumn(), int(SpArtikel));

    QTest::mouseClick(m_table->viewport(), Qt::LeftButton, {}, button.center());
    QCOMPARE(clicked.count(), 1);
}

void TestTzTable::checkBoxByMouse()
{
    m_table->setCheckable(2, SpAnzahl, true);
    QSignalSpy checked(m_table, &TzTable::itemChecked);
    const QModelIndex index = m_table->getModel()->index(2, SpAnzahl);
    // The rectangle comes in viewport coordinates, so its centre can be clicked directly.
    const QRect box = delegateOf(m_table)->getCheckBoxRect(index, QStyleOptionViewItem());

    QTest::mouseClick(m_table->viewport(), Qt::LeftButton, {}, box.center());
    QCOMPARE(checked.count(), 1);
    // The third argument is the new state: true for this click, false for the next one.
    QCOMPARE(checked.at(0), (QVariantList{2, int(SpAnzahl), true}));
    QVERIFY(m_table->isChecked(2, SpAnzahl));

    QTest::mouseClick(m_table->viewport(), Qt::LeftButton, {}, box.center());
    QCOMPARE(checked.count(), 2);
    QCOMPARE(checked.at(1).at(2).toBool(), false);
    QVERIFY(!m_table->isChecked(2, SpAnzahl));

    // Beside the box the click only selects.
    const QRect zelle = zellRect(m_table, 2, SpAnzahl);
    QTest::mouseClick(m_table->viewport(), Qt::LeftButton, {}, QPoint(zelle.right() - 2, zelle.center().y()));
    QCOMPARE(checked.count(), 2);

    // Space toggles through the view; the table reports what the model reports.
    m_table->setCurrentCell(2, SpAnzahl);
    QTest::keyClick(m_table, Qt::Key_Space);
    // The spy counts on through the whole test. The third signal switches the box on again after
    // on and off, while the click beside it added none.
    QCOMPARE(checked.count(), 3);
    QVERIFY(m_table->isChecked(2, SpAnzahl));
}

void TestTzTable::checkBoxReleasedElsewhere()
{
    m_table->setCheckable(0, SpAnzahl, true);
    QSignalSpy checked(m_table, &TzTable::itemChecked);
    const QRect box = delegateOf(m_table)->getCheckBoxRect(m_table->getModel()->index(0, SpAnzahl),
                                                            QStyleOptionViewItem());
    QTest::mousePress(m_table->viewport(), Qt::LeftButton, {}, box.center());
    // The button comes up over a different cell. The press on the box must count exactly once all
    // the same, and for the cell where it began.
    QTest::mouseRelease(m_table->viewport(), Qt::LeftButton, {}, zellRect(m_table, 3, SpDatum).center());
    QCOMPARE(checked.count(), 1);
    QVERIFY(m_table->isChecked(0, SpAnzahl));
}

void TestTzTable::mouseIgnoredOnReadOnlyTable()
{
    m_table->setButton(0, SpArtikel, false, Tz::IconKeins, 16);
    m_table->setCheckable(1, SpAnzahl, true);
    // Set after the button and the check box are in place, so the clicks below hit working
    // controls that only the read-only state holds back.
    m_table->setReadOnly(true);
    QVERIFY(m_table->isReadOnly());
    QSignalSpy clicked(m_table, &TzTable::buttonClicked);
    QSignalSpy checked(m_table, &TzTable::itemChecked);
    QTest::mouseClick(m_table->viewport(), Qt::LeftButton, {}, zellRect(m_table, 0, SpArtikel).center());
    const QRect box = delegateOf(m_table)->getCheckBoxRect(m_table->getModel()->index(1, SpAnzahl),
                                                            QStyleOptionViewItem());
    QTest::mouseClick(m_table->viewport(), Qt::LeftButton, {}, box.center());
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(checked.count(), 0);
    // The stored state is checked as well as the signal, because a silent toggle would escape the
    // spy.
    QVERIFY(!m_table->isChecked(1, SpAnzahl));
}

void TestTzTable::sortByHeaderClick()
{
    // In Qt, switching sorting on sorts at once by the current indicator. The log is connected
    // only afterwards and so starts with the header click.
    m_table->setSortingEnabled(true);
    SortProtokoll protokoll;
    protokoll.verbinde(m_table);
    QSignalSpy current(m_table, &TzTable::currentCellChanged);
    m_table->setCurrentCell(0, SpArtikel);
    // Drops the signal from setCurrentCell() above, so the count below covers only what the sort
    // causes.
    current.clear();

    QHeaderView *header = m_table->horizontalHeader();
    // The middle of the section, in the coordinates of the header's viewport, away from the edges
    // where a drag would change the width.
    const QPoint section(header->sectionViewportPosition(SpArtikel) + header->sectionSize(SpArtikel) / 2,
                         header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, section);
    QCOMPARE(protokoll.eintraege, (QStringList{"about 0", "has 0"}));
    QCOMPARE(spalte(m_table, SpArtikel), (QStringList{"A1", "A2", "A3", "B2"}));
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorSection(), int(SpArtikel));
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(current.count(), 1);
    // A click on a header normally selects in Qt. Here it must sort only and leave no row
    // selected.
    QCOMPARE(m_table->getSelectedRows(), QList<int>());

    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, section);
    QCOMPARE(protokoll.eintraege.size(), 4);
    // A second click on the same section turns the order round and adds a second pair of log
    // entries.
    QCOMPARE(spalte(m_table, SpArtikel), (QStringList{"B2", "A3", "A2", "A1"}));
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(m_table->getSortierung(), TzTableModel::SortKey(SpArtikel, Qt::DescendingOrder));
}

void TestTzTable::externalSortRunsOnce()
{
    SortProtokoll protokoll;
    protokoll.verbinde(m_table);
    QSignalSpy wanted(m_table->getModel(), &TzTableModel::wantSort);

    // A sort request at the model comes back to the table once.
    m_table->getModel()->sort(SpAnzahl, Qt::DescendingOrder);
    QCOMPARE(wanted.count(), 1);
    // One pair of entries shows that the table's own sorting does not send another request through
    // the model, which would run the sort twice or without end.
    QCOMPARE(protokoll.eintraege, (QStringList{"about 1", "has 1"}));
    QCOMPARE(spalte(m_table, SpAnzahl), (QStringList{"30", "20", "10", "10"}));

    m_table->resort();
    QCOMPARE(protokoll.eintraege.size(), 4);
    // resort() takes the same way through wantSort, so the model's count rises along with the log.
    QCOMPARE(wanted.count(), 2);

    m_table->sortByColumn(SpArtikel, Qt::AscendingOrder);
    QCOMPARE(protokoll.eintraege.size(), 6);
    QCOMPARE(spalte(m_table, SpArtikel), (QStringList{"A1", "A2", "A3", "B2"}));
}

void TestTzTable::slotSortOutOfRange_data()
{
    QTest::addColumn<int>("column");
    // The nearest values outside the valid columns, one below and one above.
    QTest::newRow("-1") << -1;
    QTest::newRow("column count") << int(SpAnzahlSpalten);
}

void TestTzTable::slotSortOutOfRange()
{
    QFETCH(int, column);
    SortProtokoll protokoll;
    protokoll.verbinde(m_table);
    m_table->slotSort(column, Qt::AscendingOrder);
    // Not even the first signal may be sent: the column has to be checked before anything is
    // announced.
    QVERIFY(protokoll.eintraege.isEmpty());
    QCOMPARE(spalte(m_table, SpArtikel), (QStringList{"A3", "A1", "B2", "A2"}));
}

void TestTzTable::sortRowsRange()
{
    SortProtokoll protokoll;
    protokoll.verbinde(m_table);
    m_table->sortRows(1, 3, SpArtikel, Qt::DescendingOrder);
    QCOMPARE(protokoll.eintraege, (QStringList{"about 0", "has 0"}));
    // Both limits are included. Rows 1 to 3 held A1, B2, A2 and become B2, A2, A1, while A3 in row
    // 0 stays although a full descending sort would put it after B2.
    QCOMPARE(spalte(m_table, SpArtikel), (QStringList{"A3", "B2", "A2", "A1"}));
}

void TestTzTable::sortIndicatorHiddenBySetRowCount()
{
    m_table->slotSort(SpAnzahl);
    QVERIFY(m_table->horizontalHeader()->isSortIndicatorShown());
    QSignalSpy indicator(m_table->horizontalHeader(), &QHeaderView::sortIndicatorChanged);
    // A changed number of rows means that the shown order may no longer hold, so the indicator
    // goes.
    m_table->setRowCount(6);
    QVERIFY(!m_table->horizontalHeader()->isSortIndicatorShown());
    QCOMPARE(m_table->rowCount(), 6);
    m_table->setSortIndicatorShown(true);
    // The indicator was hidden, not reset: shown again, it still points to the same column. No
    // change signal may be sent on the way, as the spy checks next.
    QCOMPARE(m_table->horizontalHeader()->sortIndicatorSection(), int(SpAnzahl));
    QCOMPARE(indicator.count(), 0);
    // addRow() returns the index of the new row, which with six rows is 6.
    QCOMPARE(m_table->addRow(), 6);
    QCOMPARE(m_table->rowCount(), 7);
}

void TestTzTable::currentCellAndTarget()
{
    QSignalSpy current(m_table, &TzTable::currentCellChanged);
    m_table->setCurrentCell(2, SpMenge);
    QCOMPARE(current.count(), 1);
    QCOMPARE(current.at(0), (QVariantList{2, int(SpMenge)}));
    // The target follows the current cell, which is what Return relies on.
    QCOMPARE(m_table->getTargetCellIndex(), m_table->getModel()->index(2, SpMenge));

    // Each of the three calls has one value outside the table: row -1, row 4 of four, and a column
    // equal to the column count. All are ignored and send no signal.
    m_table->setCurrentCell(-1, 0);
    m_table->setCurrentCell(m_table->rowCount(), 0);
    m_table->setCurrentCell(0, SpAnzahlSpalten);
    QCOMPARE(m_table->currentRow(), 2);
    QCOMPARE(current.count(), 1);

    m_table->setTargetCell(9, 0, false);
    // A target outside the table gives an invalid index rather than the nearest cell.
    QVERIFY(!m_table->getTargetCellIndex().isValid());

    // Only the pair of -1 and -1 clears the current cell. A row of -1 with a valid column was
    // ignored above.
    m_table->setCurrentCell(-1, -1);
    QCOMPARE(m_table->currentRow(), -1);
    QCOMPARE(m_table->currentColumn(), -1);
}

void TestTzTable::removeRowKeepsCurrentColumn()
{
    m_table->setCurrentCell(3, SpMenge);
    m_table->removeRow(3);
    QCOMPARE(m_table->rowCount(), 3);
    // With the last row gone there is no row 3, so the current cell moves up to row 2 and keeps
    // its column.
    QCOMPARE(m_table->currentRow(), 2);
    QCOMPARE(m_table->currentColumn(), int(SpMenge));

    m_table->setCurrentCell(0, SpPreis);
    m_table->removeRow(0);
    // Removing the first row lets the next one move up: the row number stays 0, but the cell now
    // belongs to A1.
    QCOMPARE(m_table->currentRow(), 0);
    QCOMPARE(m_table->currentColumn(), int(SpPreis));
    QCOMPARE(m_table->getString(0, SpArtikel), QStringLiteral("A1"));
    // The target follows the renumbered current cell.
    QCOMPARE(m_table->getTargetCellIndex(), m_table->getModel()->index(0, SpPreis));
}

void TestTzTable::removeRowsKeepsCurrentCell()
{
    m_table->setCurrentCell(1, SpAnzahl);
    m_table->removeRows({3, 1});
    // Rows 1 and 3 held A1 and A2. The current row 1 is itself removed, and its number now stands
    // for B2, which becomes current.
    QCOMPARE(spalte(m_table, SpArtikel), (QStringList{"A3", "B2"}));
    QCOMPARE(m_table->currentRow(), 1);
    QCOMPARE(m_table->currentColumn(), int(SpAnzahl));

    m_table->removeRows({1, 0});
    QCOMPARE(m_table->rowCount(), 0);
    QVERIFY(m_table->isEmpty());
}

void TestTzTable::removeRowsIgnoresRepeatedRows()
{
    // Four entries on a four-row table, but only two rows are meant.
    m_table->removeRows({2, 2, 0, 0});
    // Rows 0 and 2 held A3 and B2. Taking the list literally would remove B2, then A2 that had
    // moved up into its place, and with the two zeros empty the table.
    QCOMPARE(spalte(m_table, SpArtikel), (QStringList{"A1", "A2"}));
}

void TestTzTable::drawnAfterChange_data()
{
    // Names the step whose repainting is tested. Any value other than "weg" and "her" ends in the
    // branch that refreshes a row.
    QTest::addColumn<QString>("schritt");

    QTest::newRow("the keyboard leaves the table: its current cell") << "weg";
    QTest::newRow("the keyboard comes to the table: its current cell") << "her";
    QTest::newRow("a row refreshed: that row") << "zeile";
}

void TestTzTable::drawnAfterChange()
{
    QFETCH(QString, schritt);
    // A screenful of rows, as a long basket shows them.
    m_table->setRowCount(40);
    for (int row = 0; row < m_table->rowCount(); ++row)
        m_table->setString(row, SpArtikel, QStringLiteral("A%1").arg(row));
    m_table->setCurrentCell(5, SpMenge);
    auto *feld = m_fenster->findChild<QLineEdit *>();
    // The focus has to start on the opposite side of the step: on the line edit when the table is
    // to receive it, otherwise on the table.
    QWidget *vorher = schritt == QLatin1String("her") ? static_cast<QWidget *>(feld) : m_table;
    vorher->setFocus();
    QTRY_VERIFY(vorher->hasFocus());
    ZeichenProtokoll protokoll(m_fenster);
    // Gets the painting left over from filling and focusing out of the way. Once the screen is up
    // to date the log is emptied, so that what it holds later comes from the tested step alone.
    protokoll.zeichneAusstehendes();
    QTRY_VERIFY(ZeichenProtokoll::zeigtAktuell(m_table->viewport()));
    protokoll.vergiss();

    // Both focus steps may repaint only the current cell, since its look is what depends on the
    // focus.
    QRect erwartet = zellRect(m_table, 5, SpMenge);
    if (schritt == QLatin1String("weg")) {
        feld->setFocus();
        QVERIFY(feld->hasFocus());
    } else if (schritt == QLatin1String("her")) {
        m_table->setFocus();
        QVERIFY(m_table->hasFocus());
    } else {
        // Row 7 is not the current row 5, so a repaint of the current cell by mistake would fall
        // outside the expected strip.
        m_table->refreshRow(7);
        erwartet = QRect(0, m_table->rowViewportPosition(7), m_table->viewport()->width(), m_table->rowHeight(7));
    }
    protokoll.zeichneAusstehendes();
    const QRegion gemalt = protokoll.gemalt(m_table->viewport());
    // Something must have been drawn at all; the next check only limits where.
    QVERIFY(!gemalt.isEmpty());
    // The bounding rectangle spans everything painted, so even one distant cell pushes it out of
    // the expected area.
    QVERIFY2(erwartet.contains(gemalt.boundingRect()),
             qPrintable(QStringLiteral("drawn %1,%2 %3x%4, changed only %5,%6 %7x%8")
                            .arg(gemalt.boundingRect().x())
                            .arg(gemalt.boundingRect().y())
                            .arg(gemalt.boundingRect().width())
                            .arg(gemalt.boundingRect().height())
                            .arg(erwartet.x())
                            .arg(erwartet.y())
                            .arg(erwartet.width())
                            .arg(erwartet.height())));
    // Nothing stale: the screen shows the table as it draws itself now.
    QVERIFY(ZeichenProtokoll::zeigtAktuell(m_table->viewport()));
}

void TestTzTable::moveSelectedRows_data()
{
    QTest::addColumn<bool>("runter");
    QTest::addColumn<QList<int>>("ausgewaehlt");
    QTest::addColumn<QList<int>>("danach");
    QTest::addColumn<QStringList>("artikel");
    // From A3, A1, B2, A2, x the lower row goes first: A2 changes places with x, then A1 with B2.
    // Starting at the top works here too, but with adjacent selected rows it would push one past
    // the other.
    QTest::newRow("down: rows 1 and 3") << true << QList<int>{1, 3} << QList<int>{2, 4}
                                        << QStringList{"A3", "B2", "A1", "x", "A2"};
    // Row 4 cannot go lower, and row 3 must not jump over it, so the whole block stays.
    QTest::newRow("down: block at the bottom stays") << true << QList<int>{3, 4} << QList<int>{3, 4}
                                                     << QStringList{"A3", "A1", "B2", "A2", "x"};
    // Row 0 is already at the top and stays. B2 from row 2 changes places with A1, and the
    // selection becomes rows 0 and 1.
    QTest::newRow("up: rows 0 and 2") << false << QList<int>{0, 2} << QList<int>{0, 1}
                                      << QStringList{"A3", "B2", "A1", "A2", "x"};
}

void TestTzTable::moveSelectedRows()
{
    QFETCH(bool, runter);
    QFETCH(QList<int>, ausgewaehlt);
    QFETCH(QList<int>, danach);
    QFETCH(QStringList, artikel);
    // The fifth row gives A2 a neighbour below, so that a move down from row 3 is possible.
    const int neu = m_table->addRow();
    m_table->setString(neu, SpArtikel, QStringLiteral("x"));
    // Several separate rows can be selected only in a mode that allows it.
    m_table->setSelectionMode(QAbstractItemView::MultiSelection);
    m_table->selectRows(ausgewaehlt);
    QCOMPARE(m_table->getSelectedRows(), ausgewaehlt);
    if (runter)
        m_table->moveSelectedRowsDown();
    else
        m_table->moveSelectedRowsUp();
    // The selection has to travel with the contents, so that a repeated call moves the same
    // articles on.
    QCOMPARE(m_table->getSelectedRows(), danach);
    QCOMPARE(spalte(m_table, SpArtikel), artikel);
}

void TestTzTable::swapRowsTakesSpans()
{
    // Spans belong to the view and not to the model, so exchanging the contents alone would leave
    // this one at row 0.
    m_table->setSpan(0, SpMenge, 1, 3);
    m_table->swapRows(0, 2);
    QCOMPARE(m_table->getString(0, SpArtikel), QStringLiteral("B2"));
    QCOMPARE(m_table->getString(2, SpArtikel), QStringLiteral("A3"));
    QCOMPARE(m_table->columnSpan(0, SpMenge), 1);
    QCOMPARE(m_table->columnSpan(2, SpMenge), 3);
}

void TestTzTable::selectRowsSignalsOnce()
{
    m_table->setSelectionMode(QAbstractItemView::MultiSelection);
    QSignalSpy changed(m_table, &TzTable::selectionHasChanged);
    QSignalSpy rows(m_table, &TzTable::selectedRowsChanged);
    m_table->selectRows({0, 2, 3});
    // Three rows picked in one call must count as one change, so that a listener does not react to
    // half a selection.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(rows.count(), 1);
    QCOMPARE(rows.at(0).at(0).toInt(), 3);
    QCOMPARE(m_table->getSelectedRowCount(), 3);
    // Replaces the earlier selection even in multi-selection mode, where a plain select would add
    // to it.
    m_table->selectSingleRow(1);
    QCOMPARE(m_table->getSelectedRows(), QList<int>{1});
}

void TestTzTable::adjustColumn()
{
    // A child of the window, so cleanup() deletes it. It lies outside the layout, which leaves its
    // size alone.
    auto *table = new FesteBreitenTabelle(m_fenster);
    fuelleTabelle(table);
    table->show();
    // Qt's own floor for section sizes lies above the table's floor of 10.
    table->horizontalHeader()->setMinimumSectionSize(1);
    // The stored width of 5 lies under the table's floor, so adjusting the column must give 10.
    table->setFesteBreite(SpAnzahl, 5);
    table->setFesteBreite(SpFaktor, 77);
    table->adjustColumn(SpAnzahl, 0);
    QCOMPARE(table->columnWidth(SpAnzahl), 10);
    table->adjustAllColumns(1, SpFaktor);
    QCOMPARE(table->columnWidth(SpAnzahl), 10);
    // The column named as second argument of adjustAllColumns() must not get its fixed width of
    // 77. It gets it only from the single adjustColumn() call that follows.
    QVERIFY(table->columnWidth(SpFaktor) != 77);
    table->adjustColumn(SpFaktor, 1);
    QCOMPARE(table->columnWidth(SpFaktor), 77);
    QVERIFY(!table->isSpaltenBreiteAutomatisch(SpFaktor));

    // Mode 1 caps a long text at the width of twenty W.
    table->setString(0, SpArtikel, QString(200, QLatin1Char('M')));
    table->adjustColumn(SpArtikel, 1);
    QCOMPARE(table->columnWidth(SpArtikel), QFontMetrics(table->font()).boundingRect(QString(20, QLatin1Char('W'))).width());
    // Mode 0 has no such cap: the 200 letters M must come out wider than 100 of them.
    table->adjustColumn(SpArtikel, 0);
    QVERIFY(table->columnWidth(SpArtikel) > QFontMetrics(table->font()).boundingRect(QString(100, QLatin1Char('M'))).width());

    table->setColumnVisible(SpMenge, false);
    table->setFesteBreite(SpMenge, 50);
    // Adjusting a hidden column must not bring it back through its stored width. Qt reports a
    // width of 0 while it is hidden.
    table->adjustColumn(SpMenge, 0);
    QCOMPARE(table->columnWidth(SpMenge), 0);
    table->setColumnVisible(SpMenge, true);
    QVERIFY(table->columnWidth(SpMenge) > 0);
}

void TestTzTable::overlayText()
{
    m_table->setOverlayText(QStringLiteral("Keine Daten"));
    auto *label = m_table->findChild<QLabel *>();
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Keine Daten"));
    // The overlay takes two thirds of the width and half the height of the table. Whole-number
    // division can shift its centre a little, hence the tolerance of two pixels below.
    QCOMPARE(label->width(), m_table->width() * 2 / 3);
    QCOMPARE(label->height(), m_table->height() / 2);
    QVERIFY((label->geometry().center() - m_table->rect().center()).manhattanLength() <= 2);
    QCOMPARE(label->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    QCOMPARE(label->palette().color(QPalette::WindowText).alpha(), 50);
    // A short text gets the largest font, half as high as the label. The longer text below must
    // force a smaller one.
    QCOMPARE(label->font().pixelSize(), label->height() / 2);

    m_table->setOverlayText(QStringLiteral("Diese Liste enthält leider noch überhaupt keine Einträge"));
    // Looked up again, since the table may have made a new label for the new text. The count
    // further down makes sure that no old one is left.
    label = m_table->findChild<QLabel *>();
    QVERIFY(label->font().pixelSize() < label->height() / 2);
    // The font shrinks until the text leaves 80 pixels of the width free, but not below 8 pixels,
    // where a text that is still too wide is accepted.
    QVERIFY(QFontMetrics(label->font()).boundingRect(label->text()).width() < label->width() - 80
            || label->font().pixelSize() == 8);
    QCOMPARE(m_table->findChildren<QLabel *>().size(), 1);

    m_fenster->resize(1200, 500);
    // The layout passes the new size on through events, so the label follows a little later.
    QTRY_COMPARE(label->width(), m_table->width() * 2 / 3);

    // Text made of blanks counts as none, and the label has to be gone by the time the call
    // returns.
    m_table->setOverlayText(QStringLiteral("   "));
    QVERIFY(!m_table->findChild<QLabel *>());
}

void TestTzTable::restoreEditValue_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("eingabe");
    // One row for each kind of column, because text and value must both come back whatever type
    // the cell holds.
    QTest::newRow("String") << int(SpArtikel) << QStringLiteral("neu");
    QTest::newRow("Integer") << int(SpAnzahl) << QStringLiteral("99");
    QTest::newRow("Double") << int(SpFaktor) << QStringLiteral("7,25");
    QTest::newRow("Menge") << int(SpMenge) << QStringLiteral("12");
    QTest::newRow("Preis") << int(SpPreis) << QStringLiteral("99,99");
    QTest::newRow("Datum") << int(SpDatum) << QStringLiteral("2030-01-01");
    QTest::newRow("Zeit") << int(SpZeit) << QStringLiteral("23:59");
}

void TestTzTable::restoreEditValue()
{
    QFETCH(int, column);
    QFETCH(QString, eingabe);
    m_table->setCurrentCell(1, column);
    const QString vorher = m_table->getItem(1, column)->getText();
    const QVariant wertVorher = m_table->getItem(1, column)->getValue();

    // A screen that refuses the new value takes it back from its handler.
    connect(m_table, &TzTable::contentChanged, m_table, [this]() { m_table->restoreEditValue(); });
    // Date and time go in as real QDate and QTime values; the other columns receive the typed
    // text.
    QVariant wert(eingabe);
    if (column == SpDatum)
        wert = QDate::fromString(eingabe, Qt::ISODate);
    else if (column == SpZeit)
        wert = QTime::fromString(eingabe, QStringLiteral("hh:mm"));
    // The handler runs inside this call, so the old value must be back when it returns. If
    // restoring reported contentChanged each time, the handler would call itself without end.
    m_table->getModel()->setData(m_table->getModel()->index(1, column), wert, Qt::EditRole);
    QCOMPARE(m_table->getItem(1, column)->getText(), vorher);
    QCOMPARE(m_table->getItem(1, column)->getValue(), wertVorher);
}

void TestTzTable::mouseOverSignal()
{
    QSignalSpy over(m_table, &TzTable::mouseOverIndex);
    // Sends the move straight to the viewport, so the real pointer does not matter and each event
    // is handled before the call returns.
    auto bewege = [this](const QPoint &pos) {
        QMouseEvent event(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_table->viewport(), &event);
    };
    bewege(zellRect(m_table, 1, 0).center());
    QCOMPARE(over.count(), 0);

    m_table->setMouseOverSignal(true);
    // Without mouse tracking Qt reports moves only while a button is held down.
    QVERIFY(m_table->viewport()->hasMouseTracking());
    bewege(zellRect(m_table, 1, 0).center());
    bewege(zellRect(m_table, 1, 3).center());
    bewege(zellRect(m_table, 2, 3).center());
    // Three moves give two signals, because the second one stays in row 1 and only changes the
    // column.
    QCOMPARE(over.count(), 2);
    QCOMPARE(over.at(0).at(0).toModelIndex().row(), 1);
    QCOMPARE(over.at(1).at(0).toModelIndex().row(), 2);
}

void TestTzTable::contextMenus()
{
    QSignalSpy writable(m_table, &TzTable::contextMenuRequested);
    QSignalSpy readOnly(m_table, &TzTable::contextMenuReadOnlyRequested);
    QSignalSpy header(m_table, &TzTable::contextMenuHeaderRequested);
    auto menu = [this](const QPoint &pos) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, m_table->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(m_table->viewport(), &event);
    };
    menu(zellRect(m_table, 2, SpMenge).center());
    QCOMPARE(writable.count(), 1);
    QCOMPARE(writable.at(0), (QVariantList{2, int(SpMenge)}));
    // On a read-only table the same request arrives through the other signal, so a listener can
    // offer a smaller menu. The writable count must stay at 1.
    m_table->setReadOnly(true);
    menu(zellRect(m_table, 1, SpArtikel).center());
    QCOMPARE(readOnly.count(), 1);
    QCOMPARE(readOnly.at(0), (QVariantList{1, int(SpArtikel)}));
    QCOMPARE(writable.count(), 1);

    QHeaderView *h = m_table->horizontalHeader();
    // The header menu runs modally; the user closes it without a choice.
    QTimer::singleShot(0, [] {
        // Armed before the menu opens: the menu blocks the test in its own event loop, and only a
        // timer running there can close it.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    // Raised directly in place of a right click, two pixels inside the section. The table is still
    // read-only at this point, and the header menu has to appear regardless.
    emit h->customContextMenuRequested(QPoint(h->sectionViewportPosition(SpPreis) + 2, 2));
    QCOMPARE(header.count(), 1);
    QCOMPARE(header.at(0).at(0).toInt(), int(SpPreis));
}

void TestTzTable::contextMenuByKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("readOnly");

    QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier) << false;
    QTest::newRow("shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << false;
    QTest::newRow("menu key, read-only") << int(Qt::Key_Menu) << int(Qt::NoModifier) << true;
}

void TestTzTable::contextMenuByKey()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, readOnly);

    m_table->setReadOnly(readOnly);
    QSignalSpy writable(m_table, &TzTable::contextMenuRequested);
    QSignalSpy readOnlyMenu(m_table, &TzTable::contextMenuReadOnlyRequested);
    // The pointer rests far from the table; the menu belongs to the cell the
    // keys went to.
    QCursor::setPos(m_fenster->mapToGlobal(QPoint(-500, -500)));
    m_table->setFocus();
    QTest::keyClick(m_table, Qt::Key_Down);
    QTest::keyClick(m_table, Qt::Key_Down);
    const QModelIndex aktuell = m_table->currentIndex();
    QVERIFY(aktuell.isValid());
    if (key == Qt::Key_Menu) {
        // The platform turns the menu key into a context-menu request for the
        // focus widget, at the centre of its input rectangle.
        const QPoint punkt = m_table->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        // Sent to the table itself, which has the focus, and not to the viewport as in
        // contextMenus().
        QContextMenuEvent ereignis(QContextMenuEvent::Keyboard, punkt, m_table->mapToGlobal(punkt));
        QApplication::sendEvent(m_table, &ereignis);
    } else {
        // Shift+F10 arrives as an ordinary key press, so here the table has to open the menu by
        // itself.
        QTest::keyClick(m_table, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }

    QSignalSpy &gemeldet = readOnly ? readOnlyMenu : writable;
    // The signal for the other state must stay silent, so no listener gets both.
    QCOMPARE((readOnly ? writable : readOnlyMenu).count(), 0);
    QCOMPARE(gemeldet.count(), 1);
    QCOMPARE(gemeldet.at(0), (QVariantList{aktuell.row(), aktuell.column()}));
    const QRect zelle = m_table->visualRect(aktuell);
    // The menu belongs at the lower left corner of the current cell, in screen coordinates. A
    // position taken from the pointer would lie far outside the window.
    QCOMPARE(m_table->getContextMenuPosition(), m_table->viewport()->mapToGlobal(zelle.bottomLeft()));
}

void TestTzTable::rowHeaderMeasuresLikeAPlainHeader()
{
    // The row header keeps the measure of each caption; what it gives must
    // be what the plain header measures whatever changes: the captions, the
    // number of rows, the font.
    auto *zeilen = new ZeilenVermesser;
    // The table takes ownership of the new header, so the test does not delete it.
    m_table->setVerticalHeader(zeilen);
    m_table->setRowCount(300);
    for (int row = 0; row < 300; ++row)
        m_table->setRowHeaderText(row, QStringLiteral("%1. Artikel").arg(row + 1));
    zeilen->show();
    // Compares the kept and the fresh measure for each row and stops at the first difference.
    const auto gleich = [&]() {
        for (int row = 0; row < m_table->rowCount(); ++row) {
            if (zeilen->gemerkt(row) != zeilen->gemessen(row))
                return false;
        }
        return true;
    };
    QVERIFY(gleich());
    // The second pass matters: the first one may only fill the kept measures, while this one has
    // to read them back.
    QVERIFY(gleich());
    const int vorher = zeilen->gemerkt(250).width();

    // Only one caption changes. Its kept measure has to be dropped, and the check on the width
    // shows that the new text is really measured.
    m_table->setRowHeaderText(250, QStringLiteral("251. Artikel mit langem Text"));
    QVERIFY(gleich());
    QVERIFY(zeilen->gemerkt(250).width() > vorher);

    m_table->setRowCount(120);
    QVERIFY(gleich());

    QFont gross = zeilen->font();
    gross.setPointSize(gross.pointSize() * 2);
    // A new font makes all kept measures wrong at once, although no caption has changed.
    zeilen->setFont(gross);
    QVERIFY(gleich());
    // Two empty sizes would also be equal, so this makes sure that something was measured.
    QVERIFY(zeilen->gemerkt(0).height() > 0);
}

void TestTzTable::columnsFromDefinitions()
{
    // Reads the titles from the model's header data, the same source the header draws from.
    const auto titel = [this]() {
        QStringList liste;
        for (int column = 0; column < m_table->columnCount(); ++column)
            liste << m_table->model()->headerData(column, Qt::Horizontal).toString();
        return liste;
    };

    // Fewer columns than the table had: the others go.
    m_table->setSpalten({{TzItem::TypPreis, QStringLiteral("Preis")}, {TzItem::TypInteger, QStringLiteral("Nr")}});
    QCOMPARE(m_table->columnCount(), 2);
    QCOMPARE(titel(), (QStringList{"Preis", "Nr"}));
    QCOMPARE(m_table->getColumnType(0), int(TzItem::TypPreis));
    QCOMPARE(m_table->getColumnType(1), int(TzItem::TypInteger));
    // Writing and reading a price shows that the new type is in effect for the cells and not just
    // noted for the column.
    m_table->setPreis(0, 0, Preis(2.5));
    QCOMPARE(m_table->getPreis(0, 0), Preis(2.5));

    // More columns: the new ones are typed too, a default definition is text.
    m_table->setSpalten({{TzItem::TypMenge, QStringLiteral("Menge")}, {}, {TzItem::TypDatum, QStringLiteral("Tag")}});
    QCOMPARE(titel(), (QStringList{"Menge", "", "Tag"}));
    QCOMPARE(m_table->getColumnType(0), int(TzItem::TypMenge));
    // The empty definition in the middle has to give a text column with an empty title, not be
    // skipped, or the date column would move to index 1.
    QCOMPARE(m_table->getColumnType(1), int(TzItem::TypString));
    QCOMPARE(m_table->getColumnType(2), int(TzItem::TypDatum));
}

// Creates the QApplication that the widgets need and runs the slots. The moc output is included
// after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestTzTable)
#include "tst_tztable.moc"
