/*
 * Tests a combo box whose items carry an integer enum besides their text, with headings,
 * separators and placeholders among them. The tests fill a combo, change its selection by code,
 * click, key or wheel, and compare the current enum, the rows and the two signals:
 * currentItemEnumChanged for changes of the selection, itemEnumActivated for choices by the user.
 * The popup's table holds the items as rows, so the row numbers in the tests count headings and
 * separators too. Tests that click or look at visible rows open the popup first, because rows are
 * hidden and laid out for it.
 */
#include "tests/support/widgeteingabe.h"
#include "utils/tzicons.h"
#include "widgets/tzcombobox.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztable.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QScreen>
#include <QtTest>

// Drives the keyed combo box as a user does: opens its popup, types into the
// search line, clicks rows, turns the wheel.
class TestTzComboBox : public QObject
{
    Q_OBJECT

private slots:
    void fillingAndQueries();
    void removeAndRetain();
    void firstItemAnnouncedWithItsEnum();
    void setCurrentItemEnum_data();
    void setCurrentItemEnum();
    void changedSelectionIsHeardTwice();
    void updateItemRefreshesCurrent();
    void popupHiddenItems();
    void searchLineFromTenRows_data();
    void searchLineFromTenRows();
    void longListScrolls();
    void popupWidthFitsLongestText();
    void clickActivates();
    void clickOnMarkerDoesNothing_data();
    void clickOnMarkerDoesNothing();
    void placeholdersGoWithRealChoice_data();
    void placeholdersGoWithRealChoice();
    void searchLineKeys();
    void hintFollowsMouseAndKeys();
    void hidingPopupRestoresRows();
    void wheel_data();
    void wheel();
    void deletedWhileOpen();
};

namespace {

using WidgetEingabe::bild;

// A combo of plain items with enums 10, 20, 30, ...
void fuelle(TzComboBox &combo, int anzahl)
{
    // The enums follow from the position: 40 items end with enum 400, at row 39 of a combo that
    // was empty before.
    for (int i = 0; i < anzahl; ++i)
        combo.addItem(QStringLiteral("Eintrag %1").arg(i + 1), (i + 1) * 10, QStringLiteral("Hinweis %1").arg(i + 1));
}

// The rectangle is in viewport coordinates, which is why clicks and mouse moves go to the table's
// viewport and not to the table.
QRect zelle(TzComboBox &combo, int row)
{
    TzTable *table = combo.getPopupTable();
    return table->visualRect(table->getModel()->index(row, 0));
}

void klickeZeile(TzComboBox &combo, int row)
{
    QTest::mouseClick(combo.getPopupTable()->viewport(), Qt::LeftButton, Qt::NoModifier, zelle(combo, row).center());
}

// Rows of the open popup that the user sees.
QList<int> sichtbar(TzComboBox &combo)
{
    return combo.getPopupTable()->getVisibleRows(false, false);
}

void drehe(TzComboBox &combo, int winkel)
{
    const QPoint pos = combo.rect().center();
    // The angle is in eighths of a degree, 120 for one notch of a common wheel. The pixel delta
    // stays empty, so the combo has only the angle to go by.
    QWheelEvent event(pos, combo.mapToGlobal(pos), QPoint(), QPoint(0, winkel), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&combo, &event);
}

} // namespace

// Builds eight rows: 0 heading, 1 Alpha (7), 2 Beta (8), 3 separator, 4 placeholder, 5 a second 7,
// then 6 and 7 from addItems. The row numbers in the checks below refer to this order.
void TestTzComboBox::fillingAndQueries()
{
    TzComboBox combo;
    combo.addItem(QStringLiteral("Gruppe"), TzComboBox::ItemEnumUeberschrift);
    combo.addItem(QStringLiteral("Alpha"), 7, QStringLiteral("erster"));
    combo.addIconItem(Tz::IconOk, QStringLiteral("Beta"), 8);
    combo.insertSeparator(3);
    combo.addItem(QStringLiteral("Wahl treffen"), TzComboBox::ItemEnumPlatzhalter);
    combo.addItem(QStringLiteral("Alpha doppelt"), 7);
    // addItems numbers its texts from 0 by their place in the list, so rows 6 and 7 get the enums
    // 0 and 1.
    combo.addItems({QStringLiteral("Null"), QStringLiteral("Eins")});

    QCOMPARE(combo.count(), 8);
    // The heading and the separator are left out, the placeholder counts as an item, and the
    // doubled 7 is listed twice.
    QCOMPARE(combo.getItemEnums(), (QList<int>{7, 8, TzComboBox::ItemEnumPlatzhalter, 7, 0, 1}));
    QCOMPARE(combo.getSelectableItemEnums(), combo.getItemEnums());
    // Of two rows with the same enum the first one answers: 7 stands at rows 1 and 5.
    QCOMPARE(combo.getRowOfItemEnum(7), 1);
    QCOMPARE(combo.getRowOfItemEnum(99), -1);
    QCOMPARE(combo.getItemText(7), QStringLiteral("Alpha"));
    QCOMPARE(combo.getItemText(99), QString());
    QVERIFY(combo.hasItemPixmap(8));
    QVERIFY(!combo.hasItemPixmap(7));
    QVERIFY(!combo.hasItemPixmap(99));
    // Asked directly, the separator's enum is found, although getItemEnums leaves it out.
    QVERIFY(combo.containsItemEnum(TzComboBox::ItemEnumTrenner));

    // The text stands twice, the hint in its own column; the combo shows column 0.
    TzTable *table = combo.getPopupTable();
    QCOMPARE(table->getString(1, TzComboBox::SpalteTextKopie), QStringLiteral("Alpha"));
    QCOMPARE(table->getString(1, TzComboBox::SpalteHinweis), QStringLiteral("erster"));
    QCOMPARE(combo.itemText(2), QStringLiteral("Beta"));
    for (int column = 1; column < TzComboBox::SpaltenAnzahl; ++column)
        QVERIFY(table->isColumnHidden(column));

    // A separator is a disabled, one-pixel, darkened row; a heading is disabled too.
    QCOMPARE(table->rowHeight(3), 1);
    QVERIFY(!table->getItem(3, 0)->isEnabled());
    QCOMPARE(table->getModel()->getRecord(3)->getDarkerFactor(), 150);
    QVERIFY(!table->getItem(0, 0)->isEnabled());

    combo.setItemSuchText(8, QStringLiteral("extra"));
    QCOMPARE(table->getString(2, TzComboBox::SpalteSuchText), QStringLiteral("extra"));
    combo.setItemBold(8, true);
    QVERIFY(table->getItem(2, 0)->isBold());
    combo.setRowHeight(22);
    QCOMPARE(combo.getRowHeight(), 22);
}

void TestTzComboBox::removeAndRetain()
{
    TzComboBox combo;
    fuelle(combo, 4);
    combo.addItem(QStringLiteral("noch einmal 20"), 20);
    // Takes out every row with this enum, row 1 and the one added last, so three of five remain.
    combo.removeItemEnum(20);
    QCOMPARE(combo.getItemEnums(), (QList<int>{10, 30, 40}));
    combo.removeItemEnum(99);
    QCOMPARE(combo.count(), 3);

    // The order of the combo decides, not that of the argument, and an enum without a row, like
    // 77, is passed over.
    combo.retainItemEnums({40, 10, 77});
    QCOMPARE(combo.getItemEnums(), (QList<int>{10, 40}));
    combo.retainItemEnums({});
    QCOMPARE(combo.count(), 0);
    QVERIFY(!combo.hasCurrentItem());
    // Without a current item the argument comes back as the default.
    QCOMPARE(combo.currentItemEnum(-5), -5);
}

void TestTzComboBox::firstItemAnnouncedWithItsEnum()
{
    TzComboBox combo;
    QSignalSpy changed(&combo, &TzComboBox::currentItemEnumChanged);
    combo.addItem(QStringLiteral("Erster"), 42, QStringLiteral("Tipp"));
    QCOMPARE(combo.currentItemEnum(), 42);
    QCOMPARE(changed.count(), 1);
    // The signal must already carry 42, so the enum has to be in place before listeners hear of
    // the new row.
    QCOMPARE(changed.at(0).at(0).toInt(), 42);
    QCOMPARE(combo.toolTip(), QStringLiteral("Tipp"));
    combo.addItem(QStringLiteral("Zweiter"), 43);
    QCOMPARE(changed.count(), 1);
}

void TestTzComboBox::setCurrentItemEnum_data()
{
    QTest::addColumn<int>("itemEnum");
    QTest::addColumn<bool>("ergebnis");
    QTest::addColumn<int>("danach");

    QTest::newRow("item") << 30 << true << 30;
    // The rows that are refused expect 10, the enum chosen before the call.
    QTest::newRow("heading") << int(TzComboBox::ItemEnumUeberschrift) << false << 10;
    QTest::newRow("separator") << int(TzComboBox::ItemEnumTrenner) << false << 10;
    QTest::newRow("unknown") << 99 << false << 10;
    QTest::newRow("placeholder") << int(TzComboBox::ItemEnumPlatzhalter) << true
                                 << int(TzComboBox::ItemEnumPlatzhalter);
}

void TestTzComboBox::setCurrentItemEnum()
{
    QFETCH(int, itemEnum);
    QFETCH(bool, ergebnis);
    QFETCH(int, danach);

    TzComboBox combo;
    combo.addItem(QStringLiteral("Gruppe"), TzComboBox::ItemEnumUeberschrift);
    fuelle(combo, 3);
    combo.insertSeparator(2);
    combo.addItem(QStringLiteral("Bitte wählen"), TzComboBox::ItemEnumPlatzhalter);
    QVERIFY(combo.setCurrentItemEnum(10));

    QCOMPARE(combo.setCurrentItemEnum(itemEnum), ergebnis);
    QCOMPARE(combo.currentItemEnum(), danach);
}

void TestTzComboBox::changedSelectionIsHeardTwice()
{
    TzComboBox combo;
    fuelle(combo, 3);
    QSignalSpy changed(&combo, &TzComboBox::currentItemEnumChanged);
    QSignalSpy activated(&combo, &TzComboBox::itemEnumActivated);

    QVERIFY(combo.setCurrentItemEnum(30));
    // Listeners get a real change twice with the same enum, so a slot on this signal must bear
    // being run twice.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).toInt(), 30);
    QCOMPARE(changed.at(1).at(0).toInt(), 30);
    QCOMPARE(combo.toolTip(), QStringLiteral("Hinweis 3"));

    // The row that is current already is announced once more, not twice.
    changed.clear();
    QVERIFY(combo.setCurrentItemEnum(30));
    QCOMPARE(changed.count(), 1);

    changed.clear();
    QVERIFY(combo.setCurrentItemText(QStringLiteral("Eintrag 1")));
    QCOMPARE(combo.currentItemEnum(), 10);
    QCOMPARE(changed.count(), 2);
    QVERIFY(!combo.setCurrentItemText(QStringLiteral("eintrag 2")));
    QCOMPARE(combo.currentItemEnum(), 10);
    // Selection by code sends no itemEnumActivated; that signal is left to clicks, keys and the
    // wheel.
    QCOMPARE(activated.count(), 0);
}

void TestTzComboBox::updateItemRefreshesCurrent()
{
    TzComboBox combo;
    fuelle(combo, 2);
    // Enum 10 is current, as the first item added, so text and tooltip of the combo itself must
    // follow the update.
    combo.updateItem(QStringLiteral("Neu"), 10, QStringLiteral("neuer Hinweis"));
    QCOMPARE(combo.currentText(), QStringLiteral("Neu"));
    QCOMPARE(combo.toolTip(), QStringLiteral("neuer Hinweis"));
    QCOMPARE(combo.getPopupTable()->getString(0, TzComboBox::SpalteTextKopie), QStringLiteral("Neu"));

    // Unknown enums only change the popup flag.
    combo.updateItem(QStringLiteral("x"), 99, QString(), 1);
    QCOMPARE(combo.count(), 2);
    combo.updateItem(QStringLiteral("x"), 99, QString(), 0);
    QCOMPARE(combo.count(), 2);
}

void TestTzComboBox::popupHiddenItems()
{
    TzComboBox combo;
    fuelle(combo, 3);
    // The last argument is the popup flag: 1 keeps the item in the combo but hides its row while
    // the popup is open.
    combo.addItem(QStringLiteral("Versteckt"), 99, QString(), 1);
    combo.show();

    combo.showPopup();
    QVERIFY(combo.getPopup()->isVisible());
    QCOMPARE(sichtbar(combo), (QList<int>{0, 1, 2}));
    QCOMPARE(combo.getSelectableItemEnums(), (QList<int>{10, 20, 30}));
    // A hidden row cannot become current while the popup is open; the same call succeeds below
    // once it is closed.
    QVERIFY(!combo.setCurrentItemEnum(99));
    combo.hidePopup();
    QVERIFY(!combo.getPopup()->isVisible());

    // Closed, the item can be chosen by code.
    QVERIFY(combo.setCurrentItemEnum(99));
    QCOMPARE(combo.currentText(), QStringLiteral("Versteckt"));

    combo.updateItem(QStringLiteral("Sichtbar"), 99, QString(), 0);
    combo.showPopup();
    QCOMPARE(sichtbar(combo), (QList<int>{0, 1, 2, 3}));
    combo.hidePopup();
}

void TestTzComboBox::searchLineFromTenRows_data()
{
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<bool>("mitMarkern");
    QTest::addColumn<bool>("suche");

    QTest::newRow("9 rows") << 9 << false << false;
    QTest::newRow("10 rows") << 10 << false << true;
    // Headings and separators are not counted.
    QTest::newRow("9 rows and markers") << 9 << true << false;
}

void TestTzComboBox::searchLineFromTenRows()
{
    QFETCH(int, anzahl);
    QFETCH(bool, mitMarkern);
    QFETCH(bool, suche);

    TzComboBox combo;
    if (mitMarkern) {
        // Makes eleven rows of which nine count, so the search line stays away.
        combo.addItem(QStringLiteral("Gruppe"), TzComboBox::ItemEnumUeberschrift);
        combo.insertSeparator(1);
    }
    fuelle(combo, anzahl);
    combo.show();
    combo.showPopup();
    QCOMPARE(combo.getSuchZeile()->isVisible(), suche);
    QCOMPARE(combo.getSuchZeile()->placeholderText(), QStringLiteral("Volltextsuche"));
    // Typing has to work at once, so the focus goes to the search line if there is one and else to
    // the table. QTRY_VERIFY waits because the focus may arrive only through the event loop.
    QWidget *fokus = suche ? static_cast<QWidget *>(combo.getSuchZeile()) : combo.getPopupTable();
    QTRY_VERIFY(fokus->hasFocus());
    QVERIFY(!combo.getKeinTrefferFrame()->isVisible());
    combo.hidePopup();
}

void TestTzComboBox::longListScrolls()
{
    TzComboBox combo;
    fuelle(combo, 40);
    combo.show();
    QVERIFY(combo.setCurrentItemEnum(400));
    combo.showPopup();
    TzTable *table = combo.getPopupTable();
    // What the table needs beyond its rows, so that the height without it can be measured in whole
    // rows.
    const int rahmen = table->height() - table->viewport()->height();
    // 30 rows at most, fewer where the screen has no room for them: the
    // list never runs beyond its edge (the test's screen is 600 px high).
    const QRect frei = combo.screen()->availableGeometry();
    QWidget *liste = table->window();
    QVERIFY2(frei.contains(QRect(liste->mapToGlobal(QPoint(0, 0)), liste->size())),
             qPrintable(QStringLiteral("%1 px high at %2").arg(liste->height()).arg(liste->mapToGlobal(QPoint(0, 0)).y())));
    QCOMPARE((table->height() - rahmen) % combo.getRowHeight(), 0);
    QVERIFY(table->height() - rahmen <= 30 * combo.getRowHeight());
    // The full 30 rows are demanded only where the screen has room for them and 200 px more.
    if (frei.height() >= 30 * combo.getRowHeight() + 200)
        QCOMPARE(table->height() - rahmen, 30 * combo.getRowHeight());
    QVERIFY(table->verticalScrollBar()->maximum() > 0);
    // The current row is scrolled into view.
    QCOMPARE(table->currentRow(), 39);
    QVERIFY(table->viewport()->rect().intersects(zelle(combo, 39)));
    combo.hidePopup();

    // A short list is as high as its rows, a separator counting one pixel.
    TzComboBox kurz;
    fuelle(kurz, 3);
    kurz.insertSeparator(1);
    kurz.show();
    kurz.showPopup();
    TzTable *kurzTable = kurz.getPopupTable();
    // The left side comes down to the viewport's height: three full rows and one pixel for the
    // separator.
    QCOMPARE(kurzTable->height() - (kurzTable->height() - kurzTable->viewport()->height()),
             3 * kurz.getRowHeight() + 1);
    QVERIFY(kurz.getPopup()->width() >= kurz.width());
    kurz.hidePopup();
}

void TestTzComboBox::popupWidthFitsLongestText()
{
    TzComboBox combo;
    combo.addItem(QStringLiteral("kurz"), 1);
    const QString lang = QStringLiteral("Ein sehr langer Eintrag, der breiter ist als das Feld selbst");
    combo.addItem(lang, 2);
    // The field is made far narrower than the text, so the width of the list must come from the
    // longest item.
    combo.resize(80, combo.sizeHint().height());
    combo.show();
    combo.showPopup();
    TzTable *table = combo.getPopupTable();
    const int text = QFontMetrics(table->font()).boundingRect(lang + QStringLiteral(" ...")).width();
    QVERIFY(table->width() >= text + 15);
    QCOMPARE(table->columnWidth(0), table->width());
    QVERIFY(combo.getPopup()->width() >= table->width());
    combo.hidePopup();
}

void TestTzComboBox::clickActivates()
{
    TzComboBox combo;
    fuelle(combo, 3);
    combo.show();
    QSignalSpy activated(&combo, &TzComboBox::itemEnumActivated);
    QSignalSpy changed(&combo, &TzComboBox::currentItemEnumChanged);

    combo.showPopup();
    klickeZeile(combo, 2);
    QVERIFY(!combo.getPopup()->isVisible());
    QCOMPARE(combo.currentItemEnum(), 30);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0).at(0).toInt(), 30);
    // A click changes the selection the same way as code does, hence two changes but one
    // activation.
    QCOMPARE(changed.count(), 2);
}

void TestTzComboBox::clickOnMarkerDoesNothing_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("heading") << 0;
    QTest::newRow("separator") << 2;
}

void TestTzComboBox::clickOnMarkerDoesNothing()
{
    QFETCH(int, row);

    TzComboBox combo;
    combo.addItem(QStringLiteral("Gruppe"), TzComboBox::ItemEnumUeberschrift);
    fuelle(combo, 2);
    combo.insertSeparator(2);
    combo.show();
    // Row 3, neither of the clicked ones, is current, so a click that moved the selection would
    // show.
    QVERIFY(combo.setCurrentItemEnum(20));
    QSignalSpy activated(&combo, &TzComboBox::itemEnumActivated);

    combo.showPopup();
    klickeZeile(combo, row);
    QVERIFY(combo.getPopup()->isVisible());
    QCOMPARE(combo.currentItemEnum(), 20);
    QCOMPARE(activated.count(), 0);
    combo.hidePopup();
}

void TestTzComboBox::placeholdersGoWithRealChoice_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<int>>("danach");
    QTest::addColumn<int>("gewaehlt");

    // Choosing row 1 removes both placeholders, rows 0 and 2, and leaves 10 and 20.
    QTest::newRow("real item") << 1 << QList<int>{10, 20} << 10;
    QTest::newRow("placeholder") << 0
                                 << QList<int>{TzComboBox::ItemEnumPlatzhalter, 10, TzComboBox::ItemEnumPlatzhalter, 20}
                                 << int(TzComboBox::ItemEnumPlatzhalter);
}

void TestTzComboBox::placeholdersGoWithRealChoice()
{
    QFETCH(int, row);
    QFETCH(QList<int>, danach);
    QFETCH(int, gewaehlt);

    TzComboBox combo;
    combo.addItem(QStringLiteral("Bitte wählen"), TzComboBox::ItemEnumPlatzhalter);
    combo.addItem(QStringLiteral("Eins"), 10);
    combo.addItem(QStringLiteral("noch offen"), TzComboBox::ItemEnumPlatzhalter);
    combo.addItem(QStringLiteral("Zwei"), 20);
    combo.show();
    QSignalSpy activated(&combo, &TzComboBox::itemEnumActivated);

    combo.showPopup();
    klickeZeile(combo, row);
    QCOMPARE(combo.getItemEnums(), danach);
    QCOMPARE(activated.count(), 1);
    // Removing row 0 moves the chosen item from row 1 to row 0. The signal must name the enum that
    // is current afterwards, not one read by the old row.
    QCOMPARE(activated.at(0).at(0).toInt(), combo.currentItemEnum());
    QCOMPARE(combo.currentItemEnum(), gewaehlt);
}

// Rows after filling: 0 heading, 1 and 2 the items 10 and 20, 3 separator, 4 to 6 the items 30 to
// 50, 7 heading, 8 to 13 the B items. Eleven of the 14 rows count, enough for the search line,
// which passes the movement keys on to the table.
void TestTzComboBox::searchLineKeys()
{
    TzComboBox combo;
    combo.addItem(QStringLiteral("Gruppe A"), TzComboBox::ItemEnumUeberschrift);
    fuelle(combo, 5);
    combo.insertSeparator(3);
    combo.addItem(QStringLiteral("Gruppe B"), TzComboBox::ItemEnumUeberschrift);
    for (int i = 0; i < 6; ++i)
        combo.addItem(QStringLiteral("B %1").arg(i), 100 + i);
    combo.show();
    QVERIFY(combo.setCurrentItemEnum(20));
    QSignalSpy activated(&combo, &TzComboBox::itemEnumActivated);

    combo.showPopup();
    QLineEdit *suche = combo.getSuchZeile();
    QVERIFY(suche->isVisible());
    bild(combo.getPopup(), QStringLiteral("combo_popup"));
    TzTable *table = combo.getPopupTable();
    QCOMPARE(table->currentRow(), 2);

    // Down skips the separator, Up skips the heading at the top.
    QTest::keyClick(suche, Qt::Key_Down);
    QCOMPARE(table->currentRow(), 4);
    // From row 4 the first Up passes the separator to row 2, the second reaches row 1; a third
    // finds only the heading above and stays.
    QTest::keyClick(suche, Qt::Key_Up);
    QTest::keyClick(suche, Qt::Key_Up);
    QCOMPARE(table->currentRow(), 1);
    QTest::keyClick(suche, Qt::Key_Up);
    QCOMPARE(table->currentRow(), 1);
    // Keys still reach the line.
    QTest::keyClicks(suche, QStringLiteral("ab"));
    QCOMPARE(suche->text(), QStringLiteral("ab"));
    // Emptied again so that "ab" has no say in which rows the page keys can reach.
    suche->clear();
    QTest::keyClick(suche, Qt::Key_PageDown);
    QCOMPARE(table->currentRow(), combo.count() - 1);
    QTest::keyClick(suche, Qt::Key_PageUp);
    QCOMPARE(table->currentRow(), 1);

    QTest::keyClick(suche, Qt::Key_Return);
    QVERIFY(!combo.getPopup()->isVisible());
    QCOMPARE(combo.currentItemEnum(), 10);
    QCOMPARE(activated.count(), 1);
}

void TestTzComboBox::hintFollowsMouseAndKeys()
{
    TzComboBox combo;
    fuelle(combo, 3);
    combo.addItem(QStringLiteral("ohne"), 99);
    combo.show();
    combo.showPopup();
    TzTable *table = combo.getPopupTable();

    // Sent straight to the viewport with no button pressed: moving over a row is enough to make it
    // current and show its hint.
    QMouseEvent bewegung(QEvent::MouseMove, zelle(combo, 1).center(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(table->viewport(), &bewegung);
    QCOMPARE(table->currentRow(), 1);
    QVERIFY(combo.getHinweisLabel());
    QCOMPARE(combo.getHinweisLabel()->text(), QStringLiteral("Hinweis 2"));
    QVERIFY(combo.getHinweisLabel()->windowFlags() & Qt::ToolTip);
    QVERIFY(combo.getHinweisLabel()->styleSheet().startsWith(QStringLiteral("QLabel { color: #")));

    // A row without a hint shows none; the previous one is gone.
    combo.showItemHinweis(3, QPoint(0, 0));
    // The getter gives null while no hint is shown.
    QVERIFY(!combo.getHinweisLabel());
    combo.showItemHinweis(0, QPoint(0, 40));
    QVERIFY(combo.getHinweisLabel());
    // Only y is taken from the point; x comes from the table, 10 px left of its right edge.
    QCOMPARE(combo.getHinweisLabel()->pos().y(), 40);
    QCOMPARE(combo.getHinweisLabel()->pos().x(), table->mapToGlobal(QPoint(table->width(), 0)).x() - 10);

    combo.hidePopup();
    QVERIFY(!combo.getHinweisLabel());
}

void TestTzComboBox::hidingPopupRestoresRows()
{
    TzComboBox combo;
    fuelle(combo, 2);
    combo.addItem(QStringLiteral("Versteckt"), 99, QString(), 1);
    combo.show();
    combo.showPopup();
    QVERIFY(combo.getPopupTable()->isRowHidden(2));
    // A popup that closes by itself (a click elsewhere) is taken down the same way.
    combo.getPopup()->hide();
    // The row is hidden only for the time of the popup, so it is back however the popup was
    // closed.
    QVERIFY(!combo.getPopupTable()->isRowHidden(2));
    QVERIFY(combo.getSuchZeile()->text().isEmpty());
}

void TestTzComboBox::wheel_data()
{
    QTest::addColumn<bool>("an");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("winkel");
    QTest::addColumn<int>("danach");
    QTest::addColumn<int>("aktiviert");

    QTest::newRow("down one") << true << 10 << -120 << 20 << 1;
    QTest::newRow("up skips separator") << true << 30 << 120 << 20 << 1;
    // The selection stays at the last item, yet the turn is announced once.
    QTest::newRow("down from last stays") << true << 40 << -120 << 40 << 1;
    // 600 is five notches; from 30 only 20 and 10 lie above, so it ends at 10.
    QTest::newRow("up far clamps") << true << 30 << 600 << 10 << 1;
    // Half a notch moves nothing and announces nothing.
    QTest::newRow("small turn") << true << 20 << -60 << 20 << 0;
    QTest::newRow("switched off") << false << 10 << -120 << 10 << 0;
}

void TestTzComboBox::wheel()
{
    QFETCH(bool, an);
    QFETCH(int, start);
    QFETCH(int, winkel);
    QFETCH(int, danach);
    QFETCH(int, aktiviert);

    TzComboBox combo;
    fuelle(combo, 4);
    // The separator goes between 20 and 30, so one notch up from 30 has to step over row 2.
    combo.insertSeparator(2);
    combo.setWheelEnabled(an);
    QVERIFY(combo.setCurrentItemEnum(start));
    QSignalSpy activated(&combo, &TzComboBox::itemEnumActivated);

    drehe(combo, winkel);
    QCOMPARE(combo.currentItemEnum(), danach);
    QCOMPARE(activated.count(), aktiviert);
}

void TestTzComboBox::deletedWhileOpen()
{
    auto *combo = new TzComboBox;
    fuelle(*combo, 3);
    combo->show();
    combo->showPopup();
    combo->showItemHinweis(0, QPoint(0, 0));
    QPointer<QLabel> hinweis = combo->getHinweisLabel();
    QVERIFY(hinweis);
    delete combo;
    // The hint must be gone as soon as the delete returns, not at some later turn of the event
    // loop.
    QVERIFY(!hinweis);
}

QTEST_MAIN(TestTzComboBox)
#include "tst_tzcombobox.moc"
