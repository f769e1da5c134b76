/*
 * Drives a TzTable with simulated keys and clicks and checks what its item delegate does: which
 * editor opens, what is committed or discarded, and how cells are measured and painted. Each test
 * run gets a new window and table from init(), and cleanup() deletes them, so no cell content
 * carries over. A typical test sets the current cell, opens the editor with a key, fetches it
 * through offenerEditor() and types into it. Results of a commit are mostly awaited with the QTRY_
 * macros, because it may arrive only once the event loop runs.
 */
#include "tabellentesthilfe.h"

#include "utils/tzdates.h"
#include "utils/tzfarben.h"
#include "utils/tzicons.h"
#include "utils/tzwidgetutils.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>

using namespace TabellenTest;

namespace {

// A table as the client derives them: column 0 offers choices, column 1 is
// edited as multi-line text.
class AuswahlTabelle : public TzTable
{
public:
    using TzTable::TzTable;

    // The keys 10, 20 and 30 differ from the positions 0, 1 and 2 on purpose of comparison: a test
    // can tell whether a cell stores the key or the index.
    QList<ComboEintrag> getComboEintraege(int, int column) const override
    {
        if (column != SpArtikel)
            return {};
        return {{10, QStringLiteral("Rot"), QIcon()},
                {20, QStringLiteral("Grün"), QIcon()},
                {30, QStringLiteral("Sehr langes Blau"), QIcon()}};
    }
    bool isMehrzeilig(int, int column) const override { return column == SpAnzahl; }
};

// Asks the delegate instead of searching the viewport's children, where a closed editor can linger
// until its deferred deletion. The result is null when no editor is open, and it is only borrowed:
// tests that outlive the editor hold it in a QPointer.
QWidget *offenerEditor(const TzTable *table)
{
    return delegateOf(table)->getOpenEditor();
}

} // namespace

// Qt Test runs the private slots in the order of declaration and recognises initTestCase(), init()
// and cleanup() by name. A new test has to be declared here to run, and a slot with the suffix
// _data supplies the rows for the slot of the same name.
class TestTzTableItemDelegate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void typingAndReturnCommit_data();
    void typingAndReturnCommit();
    void escapeCancels();
    void numbersStayExact_data();
    void numbersStayExact();
    void editorsAreDeleted();
    void typingContinuesText_data();
    void typingContinuesText();
    void oneCharacterCellKeepsItsText();
    void returnMovesToTargetCell();
    void editorClosedWhileItsValueIsChecked();
    void clickAfterEnterCommitsOnce_data();
    void clickAfterEnterCommitsOnce();
    void dateAndTimeEditors();
    void dateBounds_data();
    void dateBounds();
    void dateColumnWidened_data();
    void dateColumnWidened();
    void editorTakesCellBackground();

    void choiceCells();
    void handedOverComboBox();
    void multiLineCells();

    void rectangles_data();
    void rectangles();
    void sizeHints();
    void sizeHintsInMesslauf();
    void paintsCurrentCellAndSelection();

private:
    // Owns the table and any further widget a test creates with it as parent, so deleting the
    // window is enough to remove them.
    QWidget *m_fenster = nullptr;
    TzTable *m_table = nullptr;
};

// Runs once, before the first test, because the expected texts such as 3,75 and 12,50 are written
// with a decimal comma.
void TestTzTableItemDelegate::initTestCase()
{
    setzeDeutscheZahlen();
}

void TestTzTableItemDelegate::init()
{
    m_fenster = new QWidget;
    m_table = new TzTable(m_fenster);
    m_table->resize(900, 300);
    fuelleTabelle(m_table);
    // Keyboard focus exists only in an active window, so the window has to be shown and active
    // before setFocus() can be waited for below.
    QVERIFY(zeigeAktiv(m_fenster));
    // No layout is set on the window here, so the table is given the window's actual size by hand
    // once it is shown.
    m_table->resize(m_fenster->size());
    m_table->setFocus();
    QTRY_VERIFY(m_table->hasFocus());
}

void TestTzTableItemDelegate::cleanup()
{
    // The table is a child of the window and goes with it, which is why both pointers are reset.
    // The call at the end then clears objects released for later deletion, so that none reaches
    // into the next test.
    delete m_fenster;
    m_fenster = nullptr;
    m_table = nullptr;
    loescheFreigegebene();
}

void TestTzTableItemDelegate::typingAndReturnCommit_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("tasten");
    QTest::addColumn<QString>("text");
    QTest::newRow("String") << int(SpArtikel) << QStringLiteral("Öl 5W30") << QStringLiteral("Öl 5W30");
    QTest::newRow("Integer") << int(SpAnzahl) << QStringLiteral("1234") << QStringLiteral("1234");
    // The expected text comes from an item of the same type, so the row does not fix how many
    // decimals a cell displays.
    TzItemDouble faktor;
    faktor.setDouble(3.75);
    QTest::newRow("Double with comma") << int(SpFaktor) << QStringLiteral("3,75") << faktor.toString();
    QTest::newRow("Menge") << int(SpMenge) << QStringLiteral("12") << QStringLiteral("12");
    QTest::newRow("Preis") << int(SpPreis) << QStringLiteral("12,5") << QStringLiteral("12,50");
    // The first key replaces the text in the editor, yet the formula still works on the stored
    // price: 60,00 is three times the 20,00 that row 1 starts with.
    QTest::newRow("Preis formula on the old price") << int(SpPreis) << QStringLiteral("*3") << QStringLiteral("60,00");
}

void TestTzTableItemDelegate::typingAndReturnCommit()
{
    QFETCH(int, column);
    QFETCH(QString, tasten);
    QFETCH(QString, text);
    // The spy is set up before the first key, so a commit that came too early or twice would be
    // counted too.
    QSignalSpy changed(m_table, &TzTable::contentChanged);
    m_table->setCurrentCell(1, column);

    // The first key opens the editor and replaces the cell's text.
    QTest::keyClicks(m_table, tasten.left(1));
    QWidget *editor = offenerEditor(m_table);
    QVERIFY(qobject_cast<QLineEdit *>(editor));
    QVERIFY(delegateOf(m_table)->getOpenEditor());
    // Only the first key goes to the table; the rest has to go to the editor it opened. For "*3"
    // the table receives "*" and the editor "3".
    QTest::keyClicks(editor, tasten.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    // Waits for the text, since the commit need not be finished when keyClick() returns. Only then
    // do the count of one signal and the closed editor mean anything.
    QTRY_COMPARE(m_table->getItem(1, column)->getText(), text);
    QCOMPARE(changed.count(), 1);
    QVERIFY(!delegateOf(m_table)->getOpenEditor());
}

void TestTzTableItemDelegate::escapeCancels()
{
    QSignalSpy changed(m_table, &TzTable::contentChanged);
    m_table->setCurrentCell(0, SpArtikel);
    QTest::keyClicks(m_table, QStringLiteral("X"));
    QWidget *editor = offenerEditor(m_table);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("YZ"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QVERIFY(!delegateOf(m_table)->getOpenEditor());
    QVERIFY(!offenerEditor(m_table));
    // Gives a commit that might still be queued the chance to arrive; without this the two checks
    // below could pass too early.
    QCoreApplication::processEvents();
    QCOMPARE(m_table->getString(0, SpArtikel), QStringLiteral("A3"));
    QCOMPARE(changed.count(), 0);
}

void TestTzTableItemDelegate::numbersStayExact_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<double>("wert");
    QTest::addColumn<QString>("editorText");
    QTest::newRow("2.5 shows as 2,5") << int(SpFaktor) << 2.5 << QStringLiteral("2,5");
    QTest::newRow("thousands without separator") << int(SpFaktor) << 1234567.125 << QStringLiteral("1234567,125");
    QTest::newRow("small fraction") << int(SpFaktor) << 0.1 << QStringLiteral("0,1");
    QTest::newRow("negative") << int(SpFaktor) << -7.75 << QStringLiteral("-7,75");
    // The sum 0.1 + 0.2 is not the same double as 0.3. The editor has to show all 17 digits, or
    // committing it unchanged would store a different number.
    QTest::newRow("more digits than the cell shows") << int(SpFaktor) << 0.1 + 0.2
                                                     << QStringLiteral("0,30000000000000004");
    QTest::newRow("integer") << int(SpAnzahl) << 1000.0 << QStringLiteral("1000");
}

void TestTzTableItemDelegate::numbersStayExact()
{
    QFETCH(int, column);
    QFETCH(double, wert);
    QFETCH(QString, editorText);
    // The cast to TzItemDouble holds only for the SpFaktor column. The other row uses whole
    // numbers, so its double converts to int without loss.
    if (column == SpFaktor)
        static_cast<TzItemDouble *>(m_table->getItem(2, column))->setDouble(wert);
    else
        m_table->setInteger(2, column, int(wert));
    m_table->setCurrentCell(2, column);

    // Opened with F2 and committed unchanged, the number stays as it was.
    QTest::keyClick(m_table, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(offenerEditor(m_table));
    QVERIFY(editor);
    // The text is compared as well as the number because QCOMPARE allows doubles a small
    // tolerance: only the text tells 0,30000000000000004 from 0,3.
    QCOMPARE(editor->text(), editorText);
    int pos = 0;
    QString text = editor->text();
    // The validator has to accept what the delegate itself wrote into the editor. validate() takes
    // both arguments by non-const reference, hence the local copies.
    QCOMPARE(editor->validator()->validate(text, pos), QValidator::Acceptable);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!delegateOf(m_table)->getOpenEditor());
    if (column == SpFaktor)
        QCOMPARE(static_cast<TzItemDouble *>(m_table->getItem(2, column))->getDouble(), wert);
    else
        QCOMPARE(m_table->getInteger(2, column), int(wert));
}

// Opens seven editors and closes them in three ways: five with Escape, one with Return and one by
// moving the current cell. Each QPointer turns null when its editor is destroyed, so a leaked one
// stays visible to the check.
void TestTzTableItemDelegate::editorsAreDeleted()
{
    m_table->setCurrentCell(0, SpArtikel);
    QList<QPointer<QWidget>> editoren;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(m_table, Qt::Key_F2);
        editoren << offenerEditor(m_table);
        QTest::keyClick(editoren.last(), Qt::Key_Escape);
    }
    QTest::keyClick(m_table, Qt::Key_F2);
    editoren << offenerEditor(m_table);
    QTest::keyClick(editoren.last(), Qt::Key_Return);
    QTRY_VERIFY(!delegateOf(m_table)->getOpenEditor());
    // A new current cell closes the editor as well.
    QTest::keyClick(m_table, Qt::Key_F2);
    editoren << offenerEditor(m_table);
    m_table->setCurrentCell(1, SpAnzahl);

    // Closed editors are released for later deletion, so this has to run before the pointers are
    // checked.
    loescheFreigegebene();
    for (const QPointer<QWidget> &editor : qAsConst(editoren))
        QVERIFY(editor.isNull());
    // Also catches a line edit that the test itself never got hold of.
    QCOMPARE(m_table->viewport()->findChildren<QLineEdit *>().size(), 0);
}

void TestTzTableItemDelegate::typingContinuesText_data()
{
    QTest::addColumn<bool>("ersetzen");
    QTest::addColumn<QString>("text");
    QTest::newRow("bit 3 off continues") << false << QStringLiteral("abx");
    QTest::newRow("bit 3 on replaces") << true << QStringLiteral("x");
}

void TestTzTableItemDelegate::typingContinuesText()
{
    QFETCH(bool, ersetzen);
    QFETCH(QString, text);
    m_table->setString(0, SpArtikel, QStringLiteral("ab"));
    // The last argument decides what the first key does to the text "ab": with false an x gives
    // "abx", with true it gives "x".
    m_table->setEditable(0, SpArtikel, true, ersetzen);
    m_table->setCurrentCell(0, SpArtikel);
    QTest::keyClick(m_table, Qt::Key_X);
    auto *editor = qobject_cast<QLineEdit *>(offenerEditor(m_table));
    QVERIFY(editor);
    QCOMPARE(editor->text(), text);
    // The cursor has to stand at the end with nothing selected; otherwise the next key would go in
    // front of the text or overwrite it.
    QCOMPARE(editor->cursorPosition(), text.size());
    QVERIFY(!editor->hasSelectedText());
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(m_table->getString(0, SpArtikel), text);
}

// One character is the edge case: judged by its length, the text looks just like that of an editor
// opened by a first typed key. Here it was in the cell before, and it has to stay, unselected,
// with the cursor behind it.
void TestTzTableItemDelegate::oneCharacterCellKeepsItsText()
{
    m_table->setString(3, SpArtikel, QStringLiteral("a"));
    m_table->setEditable(3, SpArtikel, true, false);
    const QPoint mitte = zellRect(m_table, 3, SpArtikel).center();
    // The cell rectangle is in viewport coordinates and the viewport receives the mouse events, so
    // clicks go there and not to the table.
    QTest::mouseClick(m_table->viewport(), Qt::LeftButton, {}, mitte);
    QTest::mouseDClick(m_table->viewport(), Qt::LeftButton, {}, mitte);
    auto *editor = qobject_cast<QLineEdit *>(offenerEditor(m_table));
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("a"));
    QCOMPARE(editor->cursorPosition(), 1);
    QVERIFY(!editor->hasSelectedText());
}

void TestTzTableItemDelegate::returnMovesToTargetCell()
{
    m_table->setCurrentCell(0, SpArtikel);
    // Leaving row 0 by Enter has to lead to row 2, column SpMenge, and not to a neighbouring cell.
    m_table->setTargetCell(2, SpMenge, false);
    QTest::keyClicks(m_table, QStringLiteral("Z"));
    // This is the Enter key of the number pad, which has to commit just as Key_Return does in the
    // other tests.
    QTest::keyClick(offenerEditor(m_table), Qt::Key_Enter);
    QTRY_COMPARE(m_table->getString(0, SpArtikel), QStringLiteral("Z"));
    QCOMPARE(m_table->currentRow(), 2);
    QCOMPARE(m_table->currentColumn(), int(SpMenge));
    // The keyboard has to return to the table once the editor is gone, or the next key would not
    // reach the target cell.
    QVERIFY(m_table->hasFocus());
}

// The check of a committed value may run an event loop (a message, a wait
// for the server), in which a key typed meanwhile moves the table on and so
// closes the editor. The editor stays alive until the commit is over, the
// value is taken once, and the editor goes afterwards.
void TestTzTableItemDelegate::editorClosedWhileItsValueIsChecked()
{
    int pruefungen = 0;
    // Stands in for a slow check: the slot runs an event loop of its own while the commit that
    // emitted the signal is still under way.
    connect(m_table, &TzTable::contentChanged, m_table, [this, &pruefungen]() {
        ++pruefungen;
        QEventLoop schleife;
        // The timer fires inside the nested loop, so Key_Up moves the table on in the middle of
        // the commit. The loop is ended by a second timer and not directly, so that events caused
        // by the key can still be handled inside it.
        QTimer::singleShot(0, m_table, [this, &schleife]() {
            QTest::keyClick(m_table, Qt::Key_Up);
            QTimer::singleShot(0, &schleife, &QEventLoop::quit);
        });
        schleife.exec();
    });
    m_table->setCurrentCell(1, SpMenge);
    QTest::keyClicks(m_table, QStringLiteral("1"));
    // The editor is deleted while the test waits for it, so a plain pointer would dangle; the
    // QPointer turns null and is itself the condition waited for below.
    QPointer<QWidget> editor = offenerEditor(m_table);
    QVERIFY(qobject_cast<QLineEdit *>(editor));
    QTest::keyClicks(editor, QStringLiteral("7"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(editor.isNull());
    // The keys "1" and "7" give "17", and the counter has to stay at 1: closing the editor during
    // the check must not hand the value over a second time.
    QCOMPARE(m_table->getItem(1, SpMenge)->getText(), QStringLiteral("17"));
    QCOMPARE(pruefungen, 1);
    QVERIFY(!delegateOf(m_table)->getOpenEditor());
}

// Enter, then at once a click elsewhere, before the commit of Enter came:
// the typed text goes to the check once, also one the editor's validator
// does not take as it stands (the check answers it with its message), and
// the keyboard stays where the click put it.
void TestTzTableItemDelegate::clickAfterEnterCommitsOnce_data()
{
    QTest::addColumn<QString>("tasten");
    QTest::newRow("a quantity") << QStringLiteral("17");
    QTest::newRow("a quantity mistyped") << QStringLiteral("1,2,");
}

void TestTzTableItemDelegate::clickAfterEnterCommitsOnce()
{
    QFETCH(QString, tasten);
    // A second widget that can take the focus, lying over the table's top left corner. It is
    // created after its parent was shown, so it needs its own show(), and raise() keeps it above
    // the table for the click.
    auto *anderes = new QLineEdit(m_fenster);
    anderes->setGeometry(0, 0, 100, 20);
    anderes->show();
    anderes->raise();
    QSignalSpy changed(m_table, &TzTable::contentChanged);
    m_table->setCurrentCell(1, SpMenge);
    QTest::keyClicks(m_table, tasten.left(1));
    QPointer<QWidget> editor = offenerEditor(m_table);
    QVERIFY(qobject_cast<QLineEdit *>(editor));
    QTest::keyClicks(editor, tasten.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    // Follows Return with no wait in between; waiting here would let the commit finish first and
    // lose the case being tested.
    QTest::mouseClick(anderes, Qt::LeftButton);
    QTRY_VERIFY(editor.isNull());
    QCOMPARE(changed.count(), 1);
    // Index 2 is the third argument of the signal, the typed text. It has to arrive unaltered, so
    // "1,2," is neither shortened nor dropped.
    QCOMPARE(changed.first().at(2).toString(), tasten);
    QVERIFY(anderes->hasFocus());
}

void TestTzTableItemDelegate::dateAndTimeEditors()
{
    // A null date makes the cell empty. A date editor cannot show "no date", so it is expected to
    // open on today's date.
    m_table->setDatum(0, SpDatum, QDate());
    m_table->setCurrentCell(0, SpDatum);
    QTest::keyClick(m_table, Qt::Key_F2);
    auto *datum = qobject_cast<QDateEdit *>(offenerEditor(m_table));
    QVERIFY(datum);
    QCOMPARE(datum->date(), Tz::getHeute());
    QVERIFY(datum->calendarPopup());
    datum->setDate(QDate(2026, 7, 1));
    QTest::keyClick(datum, Qt::Key_Return);
    QTRY_COMPARE(m_table->getDatum(0, SpDatum), QDate(2026, 7, 1));

    m_table->setCurrentCell(1, SpZeit);
    QTest::keyClick(m_table, Qt::Key_F2);
    auto *zeit = qobject_cast<QTimeEdit *>(offenerEditor(m_table));
    QVERIFY(zeit);
    QCOMPARE(zeit->displayFormat(), QStringLiteral("hh:mm"));
    // The time comes from the table's prepared content for row 1, so changing that content means
    // changing this value.
    QCOMPARE(zeit->time(), QTime(8, 15));
    QCOMPARE(zeit->buttonSymbols(), QAbstractSpinBox::NoButtons);
    zeit->setTime(QTime(17, 45));
    QTest::keyClick(zeit, Qt::Key_Return);
    QTRY_COMPARE(m_table->getZeit(1, SpZeit).toQTime(), QTime(17, 45));
}

// A null QDate means no bound on that side. In the first row 1 January 2020 is entered against a
// minimum of 15 January, and 15 January is stored.
void TestTzTableItemDelegate::dateBounds_data()
{
    QTest::addColumn<QDate>("minimum");
    QTest::addColumn<QDate>("maximum");
    QTest::addColumn<QDate>("eingabe");
    QTest::addColumn<QDate>("gespeichert");
    QTest::newRow("raised to the minimum") << QDate(2020, 1, 15) << QDate() << QDate(2020, 1, 1) << QDate(2020, 1, 15);
    QTest::newRow("lowered to the maximum") << QDate() << QDate(2020, 12, 31) << QDate(2021, 3, 1)
                                            << QDate(2020, 12, 31);
    QTest::newRow("inside the bounds") << QDate(2020, 1, 15) << QDate(2020, 12, 31) << QDate(2020, 6, 1)
                                       << QDate(2020, 6, 1);
    QTest::newRow("no bounds") << QDate() << QDate() << QDate(1999, 2, 3) << QDate(1999, 2, 3);
}

void TestTzTableItemDelegate::dateBounds()
{
    QFETCH(QDate, minimum);
    QFETCH(QDate, maximum);
    QFETCH(QDate, eingabe);
    QFETCH(QDate, gespeichert);
    m_table->setDatum(2, SpDatum, QDate(2020, 5, 5), minimum, maximum);
    m_table->setCurrentCell(2, SpDatum);
    QTest::keyClick(m_table, Qt::Key_F2);
    auto *datum = qobject_cast<QDateEdit *>(offenerEditor(m_table));
    QVERIFY(datum);
    // 5 May 2020 lies inside the bounds of each data row, so the editor has to open on it
    // unchanged.
    QCOMPARE(datum->date(), QDate(2020, 5, 5));
    datum->setDate(eingabe);
    QTest::keyClick(datum, Qt::Key_Return);
    QTRY_VERIFY(!delegateOf(m_table)->getOpenEditor());
    // Only the stored date is checked; whether the editor or the commit applies the bound is left
    // open.
    QCOMPARE(m_table->getDatum(2, SpDatum), gespeichert);
}

void TestTzTableItemDelegate::dateColumnWidened_data()
{
    QTest::addColumn<int>("breite");
    QTest::addColumn<int>("danach");
    QTest::newRow("80 becomes 90") << 80 << 90;
    QTest::newRow("120 stays") << 120 << 120;
}

// A click into an editable date cell widens its column to 90 if it is narrower and leaves a wider
// one alone: 80 becomes 90, 120 stays 120.
void TestTzTableItemDelegate::dateColumnWidened()
{
    QFETCH(int, breite);
    QFETCH(int, danach);
    m_table->setColumnWidth(SpDatum, breite);
    // The rectangle is computed after the width was set, because the new width moves the centre of
    // the cell.
    QTest::mouseClick(m_table->viewport(), Qt::LeftButton, {}, zellRect(m_table, 1, SpDatum).center());
    QCOMPARE(m_table->columnWidth(SpDatum), danach);

    // A date cell that is not editable keeps its width.
    m_table->setColumnWidth(SpDatum, 50);
    // Row 3 is used so that the click goes to a cell that is not already current. At 50 the column
    // is well below 90, so any widening would show.
    m_table->setEditable(3, SpDatum, false);
    QTest::mouseClick(m_table->viewport(), Qt::LeftButton, {}, zellRect(m_table, 3, SpDatum).center());
    QCOMPARE(m_table->columnWidth(SpDatum), 50);
}

void TestTzTableItemDelegate::editorTakesCellBackground()
{
    m_table->setBackgroundColors(0, SpArtikel, QColor(20, 20, 80));
    m_table->setCurrentCell(0, SpArtikel);
    QTest::keyClick(m_table, Qt::Key_F2);
    QWidget *editor = offenerEditor(m_table);
    QVERIFY(editor);
    // Both colour groups are checked because an editor whose window is not active paints with the
    // inactive one.
    QCOMPARE(editor->palette().color(QPalette::Active, QPalette::Base), QColor(20, 20, 80));
    QCOMPARE(editor->palette().color(QPalette::Inactive, QPalette::Base), QColor(20, 20, 80));
    // On the dark background (20, 20, 80) the text has to turn white to stay readable.
    QCOMPARE(editor->palette().color(QPalette::Text), QColor(Qt::white));
    // Without its own filled background the cell's painted text could show through the editor.
    QVERIFY(editor->autoFillBackground());
}

void TestTzTableItemDelegate::choiceCells()
{
    // A second table in the same window, owned by it; it is placed where m_table is and takes the
    // focus from it. Like any child added after its parent was shown, it needs show().
    auto *table = new AuswahlTabelle(m_fenster);
    fuelleTabelle(table);
    table->setGeometry(0, 0, 900, 300);
    table->show();
    table->setFocus();
    QTRY_VERIFY(table->hasFocus());
    table->setComboKey(1, SpArtikel, 20);
    QCOMPARE(table->getString(1, SpArtikel), QStringLiteral("Grün"));

    // Clicking into the cell makes room for the longest choice.
    table->setColumnWidth(SpArtikel, 30);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, zellRect(table, 1, SpArtikel).center());
    // The column starts at 30, too narrow for the texts, and ends at the width of the longest
    // choice plus 30.
    QCOMPARE(table->columnWidth(SpArtikel),
             Tz::getTextWidth(QFontMetrics(table->font()), QStringLiteral("Sehr langes Blau")) + 30);

    table->setCurrentCell(1, SpArtikel);
    QTest::keyClick(table, Qt::Key_F2);
    auto *combo = qobject_cast<QComboBox *>(offenerEditor(table));
    QVERIFY(combo);
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->maxVisibleItems(), 30);
    // Key 20 is the second entry, hence index 1.
    QCOMPARE(combo->currentIndex(), 1);

    // Choosing an entry commits at once.
    QSignalSpy changed(table, &TzTable::contentChanged);
    QTest::keyClick(combo, Qt::Key_Down);
    QTRY_COMPARE(table->getString(1, SpArtikel), QStringLiteral("Sehr langes Blau"));
    // The cell stores the key 30 and not the index 2 of the chosen entry.
    QCOMPARE(table->getModel()->getItemEnum(1, SpArtikel), 30);
    QCOMPARE(changed.count(), 1);
    QVERIFY(!delegateOf(table)->getOpenEditor());

    // A cell whose key is not offered starts on the first entry.
    table->setComboKey(2, SpArtikel, 99);
    QCOMPARE(table->getString(2, SpArtikel), QString());
    table->setCurrentCell(2, SpArtikel);
    QTest::keyClick(table, Qt::Key_F2);
    combo = qobject_cast<QComboBox *>(offenerEditor(table));
    QVERIFY(combo);
    QCOMPARE(combo->currentIndex(), 0);
    // Opening the editor has already replaced the stored key: 99 became 10, the key of the first
    // entry, without any key press in the combo box.
    QCOMPARE(table->getModel()->getItemEnum(2, SpArtikel), 10);
}

void TestTzTableItemDelegate::handedOverComboBox()
{
    // Has no parent when it is handed over. That guard turns null later shows that the table's
    // side takes over ownership, so the test must not delete it.
    auto *combo = new QComboBox;
    combo->addItems({QStringLiteral("null"), QStringLiteral("eins"), QStringLiteral("zwei")});
    QPointer<QComboBox> guard(combo);
    // This combo box carries no keys, so the stored number is the index: 2 selects "zwei", and one
    // step up gives 1, "eins".
    m_table->getModel()->setItemEnum(3, SpArtikel, 2);
    m_table->setCurrentCell(3, SpArtikel);
    m_table->editCell(3, SpArtikel, false, combo);
    QCOMPARE(offenerEditor(m_table), combo);
    QCOMPARE(combo->currentIndex(), 2);
    QTest::keyClick(combo, Qt::Key_Up);
    QTRY_COMPARE(m_table->getString(3, SpArtikel), QStringLiteral("eins"));
    QCOMPARE(m_table->getModel()->getItemEnum(3, SpArtikel), 1);
    loescheFreigegebene();
    QVERIFY(guard.isNull());

    // The next editor is the delegate's own again.
    m_table->editCell(3, SpArtikel);
    QVERIFY(qobject_cast<QLineEdit *>(offenerEditor(m_table)));
}

void TestTzTableItemDelegate::multiLineCells()
{
    auto *table = new AuswahlTabelle(m_fenster);
    fuelleTabelle(table);
    // The column normally holds integers; it has to be a text column before the string is set, as
    // this is the column AuswahlTabelle reports as multi-line.
    table->setColumnType(SpAnzahl, TzItem::TypString);
    table->setString(0, SpAnzahl, QStringLiteral("erste Zeile"));
    table->setEditable(0, SpAnzahl, true);
    // Wide enough to keep "erste Zeile" on one line, so the line counts below grow only through
    // the breaks typed in.
    table->setColumnWidth(SpAnzahl, 400);
    table->setGeometry(0, 0, 900, 300);
    table->show();
    table->setFocus();
    QTRY_VERIFY(table->hasFocus());
    // Read before the editor opens, since opening it raises the row by one default row height.
    const int hoehe = table->rowHeight(0);

    table->setCurrentCell(0, SpAnzahl);
    QTest::keyClick(table, Qt::Key_F2);
    auto *editor = qobject_cast<QPlainTextEdit *>(offenerEditor(table));
    QVERIFY(editor);
    QCOMPARE(table->rowHeight(0), hoehe + table->verticalHeader()->defaultSectionSize());
    QCOMPARE(editor->textCursor().position(), QStringLiteral("erste Zeile").size());

    const int schrift = QFontMetrics(table->verticalHeader()->font()).height();
    // Factors for the height after each added break, that is for 2 to 6 lines: the row has room
    // for four lines at least and grows from the fifth on. With five lines it is 5 font heights
    // plus 10, measured in the font of the vertical header.
    const int erwartet[] = {4, 4, 4, 5, 6};
    for (int zeilen = 1; zeilen <= 5; ++zeilen) {
        QCOMPARE(editor->document()->lineCount(), zeilen);
        // Shift+Return adds a line and keeps the editor open.
        QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(table->rowHeight(0), schrift * erwartet[zeilen - 1] + 10);
    }
    QCOMPARE(editor->document()->lineCount(), 6);

    QTest::keyClick(editor, Qt::Key_Escape);
    QVERIFY(!delegateOf(table)->getOpenEditor());
    // Escape has to take back the height as well as the five added breaks. The exact height is
    // left open; it only has to be below that of six lines.
    QVERIFY(table->rowHeight(0) < schrift * 6 + 10);
    QCOMPARE(table->getString(0, SpAnzahl), QStringLiteral("erste Zeile"));
}

// The button is a square centred vertically: (20 - 18) / 2 = 1 and (50 - 40) / 2 = 5 give the
// column "oben".
void TestTzTableItemDelegate::rectangles_data()
{
    QTest::addColumn<int>("hoehe");
    QTest::addColumn<int>("seite");
    QTest::addColumn<int>("links");
    QTest::addColumn<int>("oben");
    QTest::newRow("20-pixel row") << 20 << 18 << 3 << 1;
    QTest::newRow("50-pixel row") << 50 << 40 << 8 << 5;
}

void TestTzTableItemDelegate::rectangles()
{
    QFETCH(int, hoehe);
    QFETCH(int, seite);
    QFETCH(int, links);
    QFETCH(int, oben);
    // Without the grid line the cell is as high as its row.
    m_table->setShowGrid(false);
    m_table->setRowHeight(1, hoehe);
    const QModelIndex index = m_table->getModel()->index(1, SpMenge);
    // Read only after the grid and the row height are set, since all expected rectangles are
    // offsets from this one.
    const QRect zelle = m_table->visualRect(index);
    TzTableItemDelegate *delegate = delegateOf(m_table);
    QCOMPARE(delegate->getButtonRect(index), QRect(zelle.x() + links, zelle.y() + oben, seite, seite));

    QStyleOptionViewItem option;
    const int breite = m_table->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, m_table);
    const int hoeheBox = m_table->style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, m_table);
    const int top = zelle.y() + (zelle.height() - hoeheBox) / 2;
    // Beside a text the check box is indented by half its own width and centred vertically.
    QCOMPARE(delegate->getCheckBoxRect(index, option), QRect(zelle.x() + breite / 2, top, breite, hoeheBox));
    m_table->setDisplayText(1, SpMenge, QString(QLatin1String("")));
    // With the new display text the box moves to the horizontal centre of the cell; its vertical
    // position stays.
    QCOMPARE(delegate->getCheckBoxRect(index, option),
             QRect(zelle.x() + (zelle.width() - breite) / 2, top, breite, hoeheBox));
}

void TestTzTableItemDelegate::sizeHints()
{
    TzTableItemDelegate *delegate = delegateOf(m_table);
    QStyleOptionViewItem option;
    option.font = m_table->font();
    option.fontMetrics = QFontMetrics(option.font);
    const QModelIndex index = m_table->getModel()->index(0, SpArtikel);
    const int basis = delegate->sizeHint(option, index).width();
    QVERIFY(basis > 0);

    // A check box or small button makes room for itself beside the text.
    m_table->setCheckable(0, SpArtikel, true);
    const QRect box = delegate->getCheckBoxRect(index, option);
    const int mitBox = delegate->sizeHint(option, index).width();
    // The expected width is the larger of the plain Qt hint and the end of the box plus text plus
    // 10. QRect::right() is the last pixel inside, hence the + 1, and the cell's x is subtracted
    // because the box is given in viewport coordinates.
    QCOMPARE(mitBox, qMax(QItemDelegate().sizeHint(option, index).width(),
                          box.right() + 1 - m_table->visualRect(index).x()
                              + Tz::getTextWidth(option.fontMetrics, QStringLiteral("A3")) + 10));

    m_table->setSpan(0, SpArtikel, 1, 2);
    // A cell spanning two columns reports no width, so it cannot widen its first column on its
    // own.
    QCOMPARE(delegate->sizeHint(option, index).width(), 0);

    // A bold text gets the room it is painted in.
    const QString text(30, QLatin1Char('W'));
    m_table->setString(1, SpArtikel, text);
    const QModelIndex lang = m_table->getModel()->index(1, SpArtikel);
    const int normal = delegate->sizeHint(option, lang).width();
    m_table->getItem(1, SpArtikel)->setBold(true);
    QFont fett = option.font;
    fett.setBold(true);
    const int mehr = QFontMetrics(fett).horizontalAdvance(text) - option.fontMetrics.horizontalAdvance(text);
    // Makes sure the bold font really is wider here; otherwise the comparison below would prove
    // nothing.
    QVERIFY(mehr > 10);
    QCOMPARE(delegate->sizeHint(option, lang).width(), normal + mehr);
    m_table->getItem(1, SpArtikel)->setBold(false);
    // Back to normal, the cell has to report its old width: the bold measurement must not stick.
    QCOMPARE(delegate->sizeHint(option, lang).width(), normal);
}

// Measuring many cells at once (fitting a column) measures each kind of cell
// once; every cell still gets the size it gets on its own, whatever was
// measured before it, and a cell changed after the pass is measured anew.
void TestTzTableItemDelegate::sizeHintsInMesslauf()
{
    // Adds rows 4 to 11 to be filled below. Odd rows get "A1" and even rows the long text, so
    // equal cells recur between different ones.
    m_table->setRowCount(12);
    for (int row = 4; row < 12; ++row) {
        // Repeated texts, alike and not, in every column.
        m_table->setString(row, SpArtikel, row % 2 ? QStringLiteral("A1") : QStringLiteral("Langer Artikeltext"));
        m_table->setInteger(row, SpAnzahl, 10 * (row % 3));
        m_table->setMenge(row, SpMenge, Menge(1.0 + row % 2));
        m_table->setPreis(row, SpPreis, Preis(10.0));
    }
    // The same text bold, with a small or a whole button and a picture, in a
    // check box (with and without text), as rich text, spanned and in a
    // taller row: each a kind of its own.
    m_table->getItem(5, SpArtikel)->setBold(true);
    m_table->setButton(6, SpArtikel, true, Tz::IconBild, 11);
    m_table->setButton(7, SpArtikel, false, Tz::IconBild, 16);
    m_table->setCheckable(8, SpArtikel, true);
    m_table->setCheckable(9, SpAnzahl, true);
    // Leaves the check box of this cell without text, in contrast to the one in row 8.
    m_table->getItem(9, SpAnzahl)->setValue(QVariant());
    m_table->getItem(10, SpArtikel)->setRichText(true);
    m_table->setString(10, SpArtikel, QStringLiteral("<b>A1</b>"));
    m_table->setSpan(11, SpArtikel, 1, 2);
    m_table->setRowHeight(4, 3 * m_table->rowHeight(4));
    // The same button sits in the row of triple height and in one of normal height, so a size
    // measured for one must not be reused for the other.
    m_table->setButton(4, SpMenge, true, Tz::IconBild, 11);
    m_table->setButton(5, SpMenge, true, Tz::IconBild, 11);

    TzTableItemDelegate *delegate = delegateOf(m_table);
    QStyleOptionViewItem option;
    option.font = m_table->font();
    option.fontMetrics = QFontMetrics(option.font);
    const auto alle = [&]() {
        QList<QSize> groessen;
        for (int row = 0; row < m_table->rowCount(); ++row) {
            for (int column = 0; column < SpAnzahlSpalten; ++column)
                groessen << delegate->sizeHint(option, m_table->getModel()->index(row, column));
        }
        return groessen;
    };
    // Measured without a Messlauf, this is the reference for both passes below.
    const QList<QSize> einzeln = alle();
    {
        // Lives until the closing brace, which ends the pass before the cells are changed.
        const TzTableItemDelegate::Messlauf messlauf(delegate);
        QCOMPARE(alle(), einzeln);
        // Last row first: what is known then does not change the answers.
        QList<QSize> rueckwaerts;
        for (int row = m_table->rowCount() - 1; row >= 0; --row) {
            for (int column = SpAnzahlSpalten - 1; column >= 0; --column)
                rueckwaerts.prepend(delegate->sizeHint(option, m_table->getModel()->index(row, column)));
        }
        QCOMPARE(rueckwaerts, einzeln);
    }
    m_table->getItem(1, SpArtikel)->setBold(true);
    m_table->setString(3, SpArtikel, QStringLiteral("Ein viel längerer Artikeltext"));
    const QList<QSize> geaendert = alle();
    // Confirms that the two changes alter at least one size; otherwise stale sizes in the second
    // pass would go unnoticed.
    QVERIFY(geaendert != einzeln);
    // A new pass on the same delegate has to give the changed sizes and not those kept from the
    // first pass.
    const TzTableItemDelegate::Messlauf messlauf(delegate);
    QCOMPARE(alle(), geaendert);
}

void TestTzTableItemDelegate::paintsCurrentCellAndSelection()
{
    const QColor gelb(255, 255, 160);
    m_table->setBackgroundColors(1, SpFaktor, gelb);
    // Makes the whole of row 1 selected when one of its cells becomes current, which the colours
    // checked below depend on.
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setCurrentCell(1, SpMenge);
    QCOMPARE(m_table->getSelectedRows(), QList<int>{1});
    QTRY_VERIFY(m_table->hasFocus());

    // A white cell takes the highlight colour itself when selected.
    const QColor gemischt = m_table->palette().color(QPalette::Normal, QPalette::Highlight);
    // Grabs the viewport anew on each call, so it sees changes such as setListStyle(). The offset
    // dx counts from the cell's left edge: 0 hits the frame, 2 lies inside it.
    auto pixel = [this](int row, int column, int dx) {
        const QRect zelle = zellRect(m_table, row, column);
        const QImage bild = m_table->viewport()->grab().toImage();
        return QColor(bild.pixel(zelle.x() + dx, zelle.center().y()));
    };

    // The current cell: own background and a black frame; the rest of its row
    // shows its background mixed with the highlight colour.
    QCOMPARE(pixel(1, SpMenge, 0), QColor(Qt::black));
    QCOMPARE(pixel(1, SpMenge, 2), QColor(Qt::white));
    QCOMPARE(pixel(1, SpPreis, 2), gemischt);
    QCOMPARE(pixel(1, SpFaktor, 2), Tz::mixFarben(gelb, gemischt));
    // Row 2 is not selected, which shows that the highlight stays within row 1.
    QCOMPARE(pixel(2, SpPreis, 2), QColor(Qt::white));

    // The list look paints the current cell like its row, without frame.
    m_table->setListStyle(0);
    QCOMPARE(pixel(1, SpMenge, 0), gemischt);
    QCOMPARE(pixel(1, SpMenge, 2), gemischt);
}

// Supplies main() with an application object for widgets. The moc file has to be included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestTzTableItemDelegate)
#include "tst_tztableitemdelegate.moc"
