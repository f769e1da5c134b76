/*
 * Drives a tree view's item delegate through QtTest: which editor a cell gets, how typed values
 * are committed or dropped, and what is painted. Each test builds its own view through a small
 * wrapper, fills records, and then sends real key and mouse events or grabs the widget. Painting
 * is checked mainly through a delegate subclass that notes the arguments of its drawing steps
 * under the cell's text and then calls the base class, so screen output stays the same. Tests that
 * need focus, clicks or painting must show and activate the view first; those that call the
 * delegate directly do not.
 */
#include "utils/tzfarben.h"
#include "utils/tznumbers.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztreeitemdelegate.h"
#include "widgets/views/tztreeview.h"
#include "widgets/views/tzvalidator.h"

#include <QApplication>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QTimeEdit>
#include <QTimer>
#include <QtTest>

// QtTest runs initTestCase first and then the other private slots. A slot named X_data only fills
// a table, and X runs once per row of it, reading the row with QFETCH. The column names and types
// in both must agree, or the fetch aborts the test.
class TestTzTreeItemDelegate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void editors_data();
    void editors();
    void editorTakesCellBackground();
    void typingIntoTextCell_data();
    void typingIntoTextCell();
    void returnCommits_data();
    void returnCommits();
    void escapeDiscards();
    void editorClosedWhileItsValueIsChecked();
    void clickAfterEnterCommitsOnce_data();
    void clickAfterEnterCommitsOnce();
    void dateColumnWidens_data();
    void dateColumnWidens();
    void checkBoxes();
    void paintingData_data();
    void paintingData();
    void selectedBackgroundOnScreen();
    void checkIndicators();
    void decorationsLineUp();
    void sizeHintCountsPixmap();
};

namespace {

// What the delegate handed to the drawing steps of one cell.
struct Gezeichnet
{
    QStyleOptionViewItem option;
    QRect textRect;
    QRect decorationRect;
    // Means something only while check is true. The recorder does not reset the rectangle or the
    // state between cells, so for a cell without a box both can still be those of a cell drawn
    // earlier.
    QRect checkRect;
    Qt::CheckState checkState = Qt::Unchecked;
    bool check = false;
};

// Collects one Gezeichnet per cell over three separate calls. The check and the decoration arrive
// first and are parked in the letzte... members; drawDisplay then bundles them with the text and
// files them. This relies on the text being drawn after the other two steps of the same cell.
class AufzeichnenderDelegate : public TzTreeItemDelegate
{
public:
    using TzTreeItemDelegate::TzTreeItemDelegate;

    // Keyed by the displayed text, so a test has to give its cells different texts: a second cell
    // with the same text replaces the first. The members are mutable because the drawing functions
    // that fill them are const.
    mutable QHash<QString, Gezeichnet> zellen;
    mutable QRect letzteDekoration;
    mutable QRect letzterCheck;
    mutable Qt::CheckState letzterZustand = Qt::Unchecked;
    mutable bool check = false;

protected:
    void drawCheck(QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect,
                   Qt::CheckState state) const override
    {
        check = true;
        letzterCheck = rect;
        letzterZustand = state;
        TzTreeItemDelegate::drawCheck(painter, option, rect, state);
    }
    void drawDecoration(QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect,
                        const QPixmap &pixmap) const override
    {
        letzteDekoration = rect;
        TzTreeItemDelegate::drawDecoration(painter, option, rect, pixmap);
    }
    // Closes the record of a cell. Resetting check and letzteDekoration afterwards keeps them from
    // leaking into the next cell: after a cell with a box, one for which drawCheck is not called
    // is filed with check false, and one without a decoration step gets an empty rectangle.
    void drawDisplay(QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect,
                     const QString &text) const override
    {
        Gezeichnet g;
        g.option = option;
        g.textRect = rect;
        g.decorationRect = letzteDekoration;
        g.check = check;
        g.checkRect = letzterCheck;
        g.checkState = letzterZustand;
        zellen.insert(text, g);
        check = false;
        letzteDekoration = QRect();
        TzTreeItemDelegate::drawDisplay(painter, option, rect, text);
    }
};

// Counts the radio indicators the style draws, by state.
class RadioStil : public QProxyStyle
{
public:
    mutable int an = 0;
    mutable int aus = 0;

    // A radio button with neither State_On nor State_Off is drawn but not counted. Passing every
    // element on to the proxied style keeps the drawing itself unchanged.
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element == PE_IndicatorRadioButton) {
            if (option->state & State_On)
                ++an;
            else if (option->state & State_Off)
                ++aus;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

// A tree view with one column per entry of the type list. It lives on the stack of the test, so
// each test and each data row starts with a fresh view, and widgets parented to the view go away
// with it.
struct Ansicht
{
    TzTreeView view;

    explicit Ansicht(const QList<int> &typen)
    {
        view.setColumnCount(typen.size());
        for (int i = 0; i < typen.size(); ++i)
            view.setColumnType(i, typen.at(i));
        view.resize(600, 300);
    }

    // Returns false if the window does not become active in time, hence the QVERIFY around each
    // call. The tests need the active window because key input, hasFocus and the Active colour
    // group depend on it.
    bool zeigen()
    {
        view.show();
        QApplication::setActiveWindow(&view);
        return QTest::qWaitForWindowActive(&view);
    }

    // Finds the open editor without knowing its index. Hidden ones are skipped because the view
    // hides a closed editor and deletes it later, so it may still be a child of the viewport. The
    // search is recursive and would also find the line edit inside a date or time editor; the
    // tests use it for text and quantity cells, whose editor is itself a QLineEdit.
    template<typename T>
    T *editor() const
    {
        const QList<T *> editoren = view.viewport()->findChildren<T *>();
        for (T *e : editoren) {
            if (e->isVisible())
                return e;
        }
        return nullptr;
    }
};

} // namespace

void TestTzTreeItemDelegate::initTestCase()
{
    // Text cells sort by the default locale's collation.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    // The expected texts further down are German forms, such as "12,50" for a price and "2,5" for
    // a double. Fixing the locale before the first test makes them independent of the machine's
    // settings.
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
    qRegisterMetaType<Qt::SortOrder>();
    qRegisterMetaType<Qt::Orientation>();
}

void TestTzTreeItemDelegate::editors_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("klasse");
    QTest::addColumn<QString>("validator");
    // Holds the integer value of Qt::Alignment. Vertical centring is 128; adding 1 for left gives
    // 129, 2 for right gives 130 and 4 for horizontal centring gives 132. The date and time rows
    // carry 0, which is not compared because their editors are not a QLineEdit.
    QTest::addColumn<int>("ausrichtung");
    // Input the validator has to accept as it stands. An empty string skips this check, as in the
    // rows for text and double.
    QTest::addColumn<QString>("gutEingabe");

    QTest::newRow("text") << int(TzItem::TypString) << "QLineEdit" << "" << 129 << "";
    QTest::newRow("integer") << int(TzItem::TypInteger) << "QLineEdit" << "QIntValidator" << 130 << "12";
    QTest::newRow("double") << int(TzItem::TypDouble) << "QLineEdit" << "QDoubleValidator" << 130 << "";
    QTest::newRow("quantity, negatives allowed") << int(TzItem::TypMenge) << "QLineEdit" << "MengenValidator" << 132
                                                 << "-2,5";
    QTest::newRow("percentage over 100") << int(TzItem::TypProzent) << "QLineEdit" << "ProzentValidator" << 132
                                         << "150";
    QTest::newRow("price formula") << int(TzItem::TypPreis) << "QLineEdit" << "PreisValidator" << 130 << "10*3";
    QTest::newRow("price, negative") << int(TzItem::TypPreis) << "QLineEdit" << "PreisValidator" << 130 << "-5";
    QTest::newRow("weight, negative") << int(TzItem::TypGewicht) << "QLineEdit" << "GewichtsValidator" << 132
                                      << "-1,5 kg";
    QTest::newRow("date") << int(TzItem::TypDatum) << "QDateEdit" << "" << 0 << "";
    QTest::newRow("date-time") << int(TzItem::TypDatumZeit) << "QDateTimeEdit" << "" << 0 << "";
    QTest::newRow("time") << int(TzItem::TypZeit) << "QTimeEdit" << "" << 0 << "";
    QTest::newRow("time with seconds") << int(TzItem::TypZeitSekunden) << "QTimeEdit" << "" << 0 << "";
}

void TestTzTreeItemDelegate::editors()
{
    QFETCH(int, typ);
    QFETCH(QString, klasse);
    QFETCH(QString, validator);
    QFETCH(int, ausrichtung);
    QFETCH(QString, gutEingabe);

    Ansicht a({typ});
    TzTreeRecord *record = a.view.addRecord();
    record->getItem(0)->setEditable(true);
    QVERIFY(a.zeigen());
    const QModelIndex index = record->getModelIndex();
    a.view.setCurrentIndex(index);
    a.view.edit(index);
    // indexWidget also returns the editor that edit() has opened, and null if none was opened, for
    // instance because the cell is not editable.
    QWidget *editor = a.view.indexWidget(index);
    QVERIFY(editor);
    // Compares the exact class name rather than using a cast, since QDateEdit and QTimeEdit both
    // derive from QDateTimeEdit and a cast to the base would accept either of them.
    QCOMPARE(QString::fromLatin1(editor->metaObject()->className()), klasse);
    if (auto *zeile = qobject_cast<QLineEdit *>(editor)) {
        QCOMPARE(int(zeile->alignment()), ausrichtung);
        const QValidator *v = zeile->validator();
        // Also guards the validate call below. QCOMPARE leaves the function on a mismatch, and
        // each row with an input names a validator, so v cannot be null there.
        QCOMPARE(v ? QString::fromLatin1(v->metaObject()->className()) : QString(), validator);
        if (!gutEingabe.isEmpty()) {
            // validate takes text and position by non-const reference and may change them, so it
            // works on local copies.
            QString text = gutEingabe;
            int pos = text.size();
            QCOMPARE(v->validate(text, pos), QValidator::Acceptable);
        }
    }
    // QTimeEdit has to be tried first because it is a QDateTimeEdit as well. The same holds for
    // QDateEdit, which the comparison with klasse keeps out of the second branch: a date editor
    // must have the calendar popup that the date-time editor must not have.
    if (auto *zeit = qobject_cast<QTimeEdit *>(editor)) {
        QCOMPARE(zeit->displayFormat(), QStringLiteral("hh:mm"));
        QCOMPARE(zeit->buttonSymbols(), QAbstractSpinBox::NoButtons);
    } else if (auto *datumZeit = qobject_cast<QDateTimeEdit *>(editor); datumZeit && klasse == "QDateTimeEdit") {
        QVERIFY(!datumZeit->calendarPopup());
        QCOMPARE(datumZeit->buttonSymbols(), QAbstractSpinBox::NoButtons);
    }
    if (auto *datum = qobject_cast<QDateEdit *>(editor))
        QVERIFY(datum->calendarPopup());
}

void TestTzTreeItemDelegate::editorTakesCellBackground()
{
    Ansicht a({TzItem::TypString, TzItem::TypString});
    TzTreeRecord *record = a.view.addRecord();
    record->getItem(0)->setBackgroundColors(QColor(20, 20, 120));
    QStyleOptionViewItem option;
    // Calls the delegate directly, so no view has to be shown. The editor's parent is the
    // viewport, but the scoped pointer is declared after the view and is therefore destroyed
    // first; the editor then removes itself from its parent and is not deleted twice.
    QScopedPointer<QWidget> mitFarbe(
        a.view.getDelegate()->createEditor(a.view.viewport(), option, record->getModelIndex(0)));
    QCOMPARE(mitFarbe->palette().color(QPalette::Base), QColor(20, 20, 120));
    // The text colour is not fixed here but taken from the same helper, which gets the cell's
    // background and the view's normal text colour. For the dark blue used here the text has to
    // stay readable in the editor too.
    QCOMPARE(mitFarbe->palette().color(QPalette::Text),
             Tz::getReadableTextColor(QColor(20, 20, 120), a.view.palette().color(QPalette::Text)));
    QVERIFY(mitFarbe->autoFillBackground());
    // Counterpart: the second cell of the same record has no background of its own, so the editor
    // must not fill one in.
    QScopedPointer<QWidget> ohne(
        a.view.getDelegate()->createEditor(a.view.viewport(), option, record->getModelIndex(1)));
    QVERIFY(!ohne->autoFillBackground());
}

void TestTzTreeItemDelegate::typingIntoTextCell_data()
{
    // Passed as the second argument of setEditable. With "ab" in the cell and the key x, false
    // leads to "abx" and true to "x".
    QTest::addColumn<bool>("ersetzen");
    QTest::addColumn<QString>("text");
    QTest::newRow("typing goes on after the text") << false << "abx";
    QTest::newRow("typing replaces the text") << true << "x";
}

void TestTzTreeItemDelegate::typingIntoTextCell()
{
    QFETCH(bool, ersetzen);
    QFETCH(QString, text);

    Ansicht a({TzItem::TypString});
    TzTreeRecord *record = a.view.addRecord();
    record->setString(0, QStringLiteral("ab"));
    record->getItem(0)->setEditable(true, ersetzen);
    QVERIFY(a.zeigen());
    a.view.setCurrentIndex(record->getModelIndex());
    // The key goes to the view, not to an editor: it has to open the editor and also arrive in it
    // as the first character typed.
    QTest::keyClick(&a.view, Qt::Key_X);
    auto *zeile = a.editor<QLineEdit>();
    QVERIFY(zeile);
    QCOMPARE(zeile->text(), text);
    // The cursor at the end and no selection together mean that the next key is appended. Were the
    // text left selected, a second key would wipe out the first.
    QCOMPARE(zeile->cursorPosition(), text.size());
    QVERIFY(!zeile->hasSelectedText());
}

void TestTzTreeItemDelegate::returnCommits_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("vorher");
    QTest::addColumn<QString>("tippen");
    QTest::addColumn<QString>("nachher");

    QTest::newRow("text") << int(TzItem::TypString) << "alt" << "neu" << "neu";
    // Only "*2" is typed, without a left operand. The expected 25,00 is 12,50 times 2, so the
    // operator has to act on the price the cell held before.
    QTest::newRow("price formula") << int(TzItem::TypPreis) << "12,50" << "*2" << "25,00";
    // The digits fill the sections in turn: 09 goes into the hours, the editor moves on, and 30
    // goes into the minutes.
    QTest::newRow("time") << int(TzItem::TypZeit) << "08:15" << "0930" << "09:30";
    QTest::newRow("integer") << int(TzItem::TypInteger) << "1" << "42" << "42";
    // Nothing is typed, yet Return still has to report the content once, as the signal count in
    // the test is the same for all rows. The value must survive the way into the editor and back
    // unchanged.
    QTest::newRow("double, committed unchanged") << int(TzItem::TypDouble) << "2,5" << "" << "2,5";
    QTest::newRow("double, decimal comma") << int(TzItem::TypDouble) << "2,5" << "1234,75" << "1234,75";
}

void TestTzTreeItemDelegate::returnCommits()
{
    QFETCH(int, typ);
    QFETCH(QString, vorher);
    QFETCH(QString, tippen);
    QFETCH(QString, nachher);

    Ansicht a({TzItem::TypString, typ});
    TzTreeRecord *oben = a.view.addRecord();
    // The edited record has a parent above and a sibling below. If Return moved the current cell
    // up or down, the later comparison of currentIndex would show it.
    TzTreeRecord *record = oben->addChild();
    oben->addChild();
    record->getItem(1)->setValue(vorher);
    record->getItem(1)->setEditable(true);
    // Makes sure the starting value was taken and is shown in the expected form; otherwise a wrong
    // result further down could come from the setup instead of the commit.
    QCOMPARE(record->getItem(1)->getText(), vorher);
    QVERIFY(a.zeigen());
    a.view.setCurrentRecord(record);
    const QModelIndex index = record->getModelIndex(1);
    a.view.setCurrentIndex(index);
    QSignalSpy inhalt(&a.view, &TzTreeView::contentChanged);

    // Only a row that is laid out has a rectangle; for one inside a collapsed parent visualRect is
    // empty and the clicks would miss the cell. It is therefore read after the view is shown and
    // the record made current.
    const QRect zelle = a.view.visualRect(index);
    // A double click follows a first click, as the view expects.
    QTest::mouseClick(a.view.viewport(), Qt::LeftButton, Qt::NoModifier, zelle.center());
    QTest::mouseDClick(a.view.viewport(), Qt::LeftButton, Qt::NoModifier, zelle.center());
    QWidget *editor = a.view.indexWidget(index);
    QVERIFY(editor);
    QWidget *tippziel = editor;
    if (auto *zeile = qobject_cast<QLineEdit *>(editor)) {
        // Makes typing replace the old value, so the result does not depend on where the double
        // click left the cursor or the selection.
        zeile->selectAll();
    } else if (auto *zeit = qobject_cast<QDateTimeEdit *>(editor)) {
        // Digits overwrite the selected section and move on to the next.
        zeit->setSelectedSection(QDateTimeEdit::HourSection);
    }
    QTest::keyClicks(tippziel, tippen);
    QTest::keyClick(tippziel, Qt::Key_Return);
    // The commit of Return reaches the view through the event loop, not within keyClick. The macro
    // keeps processing events until the editor is gone; the value and the signal count can be
    // compared only after that.
    QTRY_VERIFY(!a.view.indexWidget(index));
    QCOMPARE(record->getItem(1)->getText(), nachher);
    QCOMPARE(inhalt.count(), 1);
    QCOMPARE(a.view.currentIndex(), index);
    // Once the editor has closed, the keyboard has to be back with the tree, so that the user can
    // go on without a click.
    QTRY_VERIFY(a.view.hasFocus());
}

void TestTzTreeItemDelegate::escapeDiscards()
{
    Ansicht a({TzItem::TypString});
    TzTreeRecord *record = a.view.addRecord();
    record->setString(0, QStringLiteral("alt"));
    record->getItem(0)->setEditable(true);
    QVERIFY(a.zeigen());
    a.view.setCurrentIndex(record->getModelIndex());
    // Opens the editor and changes its text at once, so there is something to discard when Escape
    // is pressed.
    QTest::keyClick(&a.view, Qt::Key_N);
    auto *zeile = a.editor<QLineEdit>();
    QVERIFY(zeile);
    QTest::keyClick(zeile, Qt::Key_Escape);
    QTRY_VERIFY(!a.view.indexWidget(record->getModelIndex()));
    QCOMPARE(record->getItem(0)->getText(), QStringLiteral("alt"));
}

// The check of a committed value may run an event loop (a message, a wait
// for the server), in which a key typed meanwhile moves the tree on and so
// closes the editor. The editor stays alive until the commit is over, the
// value is taken once, and the editor goes afterwards.
void TestTzTreeItemDelegate::editorClosedWhileItsValueIsChecked()
{
    Ansicht a({TzItem::TypString, TzItem::TypMenge});
    TzTreeRecord *oben = a.view.addRecord();
    TzTreeRecord *record = oben->addChild();
    record->getItem(1)->setEditable(true);
    QVERIFY(a.zeigen());
    a.view.setCurrentRecord(record);
    a.view.setCurrentIndex(record->getModelIndex(1));
    int pruefungen = 0;
    // Stands in for a slow check. The slot blocks in its own event loop; from inside it the first
    // timer sends Key_Up to the tree, which takes the current cell away from the one being
    // committed, and the second timer ends the loop on a later pass. The reference to schleife
    // stays valid because exec does not return before quit is called.
    connect(&a.view, &TzTreeView::contentChanged, &a.view, [&a, &pruefungen]() {
        ++pruefungen;
        QEventLoop schleife;
        QTimer::singleShot(0, &a.view, [&a, &schleife]() {
            QTest::keyClick(&a.view, Qt::Key_Up);
            QTimer::singleShot(0, &schleife, &QEventLoop::quit);
        });
        schleife.exec();
    });
    // The 1 opens the editor and becomes its first character, the 7 then goes to the editor
    // itself, which gives the expected "17".
    QTest::keyClick(&a.view, Qt::Key_1);
    // A QPointer turns null when the editor is deleted, so the test can wait for the actual
    // deletion and not just for the editor being hidden.
    QPointer<QLineEdit> editor = a.editor<QLineEdit>();
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("7"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(editor.isNull());
    QCOMPARE(record->getItem(1)->getText(), QStringLiteral("17"));
    QCOMPARE(pruefungen, 1);
    QVERIFY(!a.view.indexWidget(record->getModelIndex(1)));
}

// Enter, then at once a click elsewhere, before the commit of Enter came:
// the typed text goes to the check once, also one the editor's validator
// does not take as it stands (the check answers it with its message), and
// the keyboard stays where the click put it.
void TestTzTreeItemDelegate::clickAfterEnterCommitsOnce_data()
{
    QTest::addColumn<QString>("tasten");
    QTest::newRow("a quantity") << QStringLiteral("17");
    // The second comma makes the text no valid quantity. It still has to reach contentChanged
    // exactly as typed.
    QTest::newRow("a quantity mistyped") << QStringLiteral("1,2,");
}

void TestTzTreeItemDelegate::clickAfterEnterCommitsOnce()
{
    QFETCH(QString, tasten);
    Ansicht a({TzItem::TypString, TzItem::TypMenge});
    TzTreeRecord *oben = a.view.addRecord();
    TzTreeRecord *record = oben->addChild();
    oben->addChild();
    record->getItem(1)->setEditable(true);
    // A child of the view and not of its viewport, so the search for the open editor below, which
    // looks under the viewport, cannot return this line edit by mistake.
    auto *anderes = new QLineEdit(&a.view);
    anderes->setGeometry(0, 0, 100, 20);
    QVERIFY(a.zeigen());
    anderes->show();
    anderes->raise();
    a.view.setCurrentRecord(record);
    a.view.setCurrentIndex(record->getModelIndex(1));
    QSignalSpy inhalt(&a.view, &TzTreeView::contentChanged);
    // The first character goes to the view to open the editor, the rest goes to the editor: "17"
    // is sent as "1" and "7", "1,2," as "1" and ",2,".
    QTest::keyClicks(&a.view, tasten.left(1));
    QPointer<QLineEdit> editor = a.editor<QLineEdit>();
    QVERIFY(editor);
    QTest::keyClicks(editor, tasten.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    // Has to follow Return directly. An event loop pass in between, such as a QTRY macro or qWait,
    // would deliver the pending commit first, and the click would no longer compete with it.
    QTest::mouseClick(anderes, Qt::LeftButton);
    QTRY_VERIFY(editor.isNull());
    QCOMPARE(inhalt.count(), 1);
    // The second argument of contentChanged carries the typed text.
    QCOMPARE(inhalt.first().at(1).toString(), tasten);
    QVERIFY(anderes->hasFocus());
}

void TestTzTreeItemDelegate::dateColumnWidens_data()
{
    QTest::addColumn<int>("breite");
    QTest::addColumn<bool>("editierbar");
    QTest::addColumn<int>("danach");
    // A click widens a date column to 90 pixels if it is narrower, whether or not the cell can be
    // edited: 60 and 80 both become 90. Exactly 90 and the wider 120 stay as they are, so the
    // column never shrinks.
    QTest::newRow("narrow, not editable") << 60 << false << 90;
    QTest::newRow("narrow, editable") << 80 << true << 90;
    QTest::newRow("exactly 90") << 90 << false << 90;
    QTest::newRow("wide enough") << 120 << false << 120;
}

void TestTzTreeItemDelegate::dateColumnWidens()
{
    QFETCH(int, breite);
    QFETCH(bool, editierbar);
    QFETCH(int, danach);

    Ansicht a({TzItem::TypString, TzItem::TypDatum});
    TzTreeRecord *record = a.view.addRecord();
    record->setDatum(1, QDate(2024, 5, 17));
    record->getItem(1)->setEditable(editierbar);
    // The date column is the last one. With stretching on, the header would size it to fill the
    // view and the width set below would not hold.
    a.view.header()->setStretchLastSection(false);
    QVERIFY(a.zeigen());
    a.view.setColumnWidth(1, breite);
    // Read after the width is set, so that the centre lies inside the cell at its new width.
    const QRect zelle = a.view.visualRect(record->getModelIndex(1));
    QTest::mouseClick(a.view.viewport(), Qt::LeftButton, Qt::NoModifier, zelle.center());
    QCOMPARE(a.view.columnWidth(1), danach);
}

void TestTzTreeItemDelegate::checkBoxes()
{
    Ansicht a({TzItem::TypString});
    TzTreeRecord *record = a.view.addRecord();
    record->setString(0, QStringLiteral("Lieferung"));
    record->getItem(0)->setCheckable(true);
    TzTreeRecord *ohne = a.view.addRecord();
    ohne->setString(0, QStringLiteral("ohne"));
    QVERIFY(a.zeigen());
    QSignalSpy geprueft(&a.view, &TzTreeView::itemChecked);

    // Space toggles through the delegate.
    a.view.setCurrentIndex(record->getModelIndex());
    QTest::keyClick(&a.view, Qt::Key_Space);
    QVERIFY(record->getItem(0)->isChecked());
    QCOMPARE(geprueft.count(), 1);

    // A click on the box toggles it back; one on a cell without box does not
    // check it.
    const QRect zelle = a.view.visualRect(record->getModelIndex());
    // The box starts after this margin, and half the indicator width leads to its middle. With a
    // frame margin of 2 and an indicator 13 wide, the click lands 3 + 6 = 9 pixels right of the
    // cell's left edge.
    const int rand = a.view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &a.view) + 1;
    const int breite = a.view.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &a.view);
    QTest::mouseClick(a.view.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(zelle.left() + rand + breite / 2, zelle.center().y()));
    QVERIFY(!record->getItem(0)->isChecked());
    QCOMPARE(geprueft.count(), 2);
    const QRect andere = a.view.visualRect(ohne->getModelIndex());
    QTest::mouseClick(a.view.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(andere.left() + rand + breite / 2, andere.center().y()));
    // The count staying at 2 shows that the click at the same spot in a cell without a box sent no
    // signal.
    QCOMPARE(geprueft.count(), 2);
}

void TestTzTreeItemDelegate::paintingData_data()
{
    QTest::addColumn<QColor>("hintergrund");
    QTest::addColumn<QColor>("textFarbe");
    QTest::addColumn<bool>("aktiv");
    QTest::addColumn<bool>("ausgewaehlt");
    QTest::addColumn<bool>("recordFett");
    // An empty string stands for the view's normal text colour, which is known only at run time.
    QTest::addColumn<QString>("erwarteterText");
    QTest::addColumn<bool>("mitHighlight");

    // An invalid colour, which the test takes as "not set": it then leaves the item's background
    // or text colour alone.
    const QColor ohne;
    QTest::newRow("plain") << ohne << ohne << true << false << false << "" << false;
    QTest::newRow("own text colour") << ohne << QColor(Qt::red) << true << false << false << "#ff0000" << false;
    QTest::newRow("disabled is grey") << ohne << ohne << false << false << false << "#a0a0a4" << false;
    QTest::newRow("own colour beats disabled") << ohne << QColor(Qt::blue) << false << false << false << "#0000ff"
                                               << false;
    QTest::newRow("dark background, white text") << QColor(10, 10, 80) << ohne << true << false << false
                                                 << "#ffffff" << false;
    QTest::newRow("selected on light yellow") << QColor(255, 255, 200) << ohne << true << true << false << ""
                                              << true;
    QTest::newRow("selected on white") << ohne << ohne << true << true << true << "" << false;
}

void TestTzTreeItemDelegate::paintingData()
{
    QFETCH(QColor, hintergrund);
    QFETCH(QColor, textFarbe);
    QFETCH(bool, aktiv);
    QFETCH(bool, ausgewaehlt);
    QFETCH(bool, recordFett);
    QFETCH(QString, erwarteterText);
    QFETCH(bool, mitHighlight);

    Ansicht a({TzItem::TypString, TzItem::TypPreis});
    a.view.setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *delegate = new AufzeichnenderDelegate(a.view.getModel(), &a.view, &a.view);
    a.view.setItemDelegate(delegate);
    TzTreeRecord *record = a.view.addRecord();
    record->setString(0, QStringLiteral("Zelle"));
    TzItem *item = record->getItem(0);
    if (hintergrund.isValid())
        item->setBackgroundColors(hintergrund);
    if (textFarbe.isValid())
        item->setTextColor(textFarbe);
    item->setEnabled(aktiv);
    record->setBold(recordFett);
    record->getItemPreis(1)->setPreis(Preis(7.0));
    QVERIFY(a.zeigen());
    const QColor highlight = a.view.palette().color(QPalette::Active, QPalette::Highlight);
    const QColor normalText = a.view.palette().color(QPalette::Text);
    if (ausgewaehlt)
        a.view.selectionModel()->select(record->getModelIndex(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Drops what was recorded while the view was being shown, before the selection was made. The
    // grab then paints synchronously, so the entries read below belong to the final state.
    delegate->zellen.clear();
    a.view.grab();

    QVERIFY(delegate->zellen.contains(QStringLiteral("Zelle")));
    const Gezeichnet g = delegate->zellen.value(QStringLiteral("Zelle"));
    QCOMPARE(g.option.palette.color(QPalette::Text).name(),
             erwarteterText.isEmpty() ? normalText.name() : erwarteterText);
    // The text colour must be the same in the inactive group, so that the cell does not change its
    // colour when the window loses focus.
    QCOMPARE(g.option.palette.color(QPalette::Inactive, QPalette::Text), g.option.palette.color(QPalette::Text));
    QCOMPARE(g.option.font.weight(), recordFett ? int(QFont::Bold) : int(QFont::Normal));
    // Holds for the rows with a disabled item as well: the cell is drawn in the enabled state, and
    // the grey comes from the palette's text colour alone.
    QVERIFY(g.option.state & QStyle::State_Enabled);
    QVERIFY(g.option.state & QStyle::State_Active);
    QCOMPARE(bool(g.option.state & QStyle::State_Selected), ausgewaehlt);
    // A selected cell with its own background gets a mix of that colour and the highlight, so both
    // remain recognisable; without a background the plain highlight is expected.
    const QColor erwartetHighlight = mitHighlight ? Tz::mixFarben(hintergrund, highlight) : highlight;
    QCOMPARE(g.option.palette.color(QPalette::Active, QPalette::Highlight), erwartetHighlight);
    if (mitHighlight)
        QCOMPARE(g.option.palette.color(QPalette::Disabled, QPalette::Highlight), erwartetHighlight);
    QCOMPARE(g.option.displayAlignment, Qt::AlignLeft | Qt::AlignVCenter);
    QVERIFY(!g.check);

    // Looked up by the formatted price. If that text was never drawn, value() returns a default
    // entry, whose left alignment fails the comparison below.
    const Gezeichnet preis = delegate->zellen.value(QStringLiteral("7,00"));
    QCOMPARE(preis.option.displayAlignment, Qt::AlignRight | Qt::AlignVCenter);
}

void TestTzTreeItemDelegate::selectedBackgroundOnScreen()
{
    Ansicht a({TzItem::TypString});
    a.view.setSelectionBehavior(QAbstractItemView::SelectRows);
    TzTreeRecord *gelb = a.view.addRecord();
    gelb->setString(0, QStringLiteral("gelb"));
    gelb->getItem(0)->setBackgroundColors(QColor(255, 255, 0));
    TzTreeRecord *weiss = a.view.addRecord();
    weiss->setString(0, QStringLiteral("weiss"));
    QVERIFY(a.zeigen());
    a.view.selectionModel()->select(gelb->getModelIndex(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    a.view.selectionModel()->select(weiss->getModelIndex(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Grabs the viewport and not the whole view, because visualRect gives viewport coordinates; in
    // an image of the view the header would shift them.
    const QImage bild = a.view.viewport()->grab().toImage();
    const QColor highlight = a.view.palette().color(QPalette::Active, QPalette::Highlight);
    const QRect g = a.view.visualRect(gelb->getModelIndex());
    const QRect w = a.view.visualRect(weiss->getModelIndex());
    // Right of the short texts, inside the cells.
    QCOMPARE(bild.pixelColor(g.right() - 20, g.center().y()), Tz::mixFarben(QColor(255, 255, 0), highlight));
    QCOMPARE(bild.pixelColor(w.right() - 20, w.center().y()), highlight);
}

void TestTzTreeItemDelegate::checkIndicators()
{
    Ansicht a({TzItem::TypString});
    auto *stil = new RadioStil;
    // setStyle does not take ownership of the style, so the view is made its parent and deletes
    // it.
    stil->setParent(&a.view);
    a.view.setStyle(stil);
    auto *delegate = new AufzeichnenderDelegate(a.view.getModel(), &a.view, &a.view);
    a.view.setItemDelegate(delegate);
    TzTreeRecord *an = a.view.addRecord();
    an->setString(0, QStringLiteral("an"));
    TzTreeRecord *aus = a.view.addRecord();
    aus->setString(0, QStringLiteral("aus"));
    TzTreeRecord *ohne = a.view.addRecord();
    ohne->setString(0, QStringLiteral("ohne"));
    an->getItem(0)->setCheckable(true);
    aus->getItem(0)->setCheckable(true);
    an->getItem(0)->setChecked(true);
    // Sets the checked bit without making the cell checkable, which is the case the last check
    // comparison is about.
    ohne->getItem(0)->setChecked(true);
    QVERIFY(a.zeigen());
    a.view.grab();
    // Checkable cells without the radio look get check boxes in their state;
    // a cell that is not checkable gets none, whatever its checked bit says.
    QCOMPARE(stil->an + stil->aus, 0);
    QVERIFY(delegate->zellen.value(QStringLiteral("an")).check);
    QCOMPARE(delegate->zellen.value(QStringLiteral("an")).checkState, Qt::Checked);
    QVERIFY(delegate->zellen.value(QStringLiteral("aus")).check);
    QCOMPARE(delegate->zellen.value(QStringLiteral("aus")).checkState, Qt::Unchecked);
    QVERIFY(!delegate->zellen.value(QStringLiteral("an")).checkRect.isEmpty());
    QVERIFY(!delegate->zellen.value(QStringLiteral("ohne")).check);
    // The text starts right of the box.
    QVERIFY(delegate->zellen.value(QStringLiteral("an")).textRect.x()
            >= delegate->zellen.value(QStringLiteral("an")).checkRect.right());
}

void TestTzTreeItemDelegate::decorationsLineUp()
{
    Ansicht a({TzItem::TypString});
    auto *delegate = new AufzeichnenderDelegate(a.view.getModel(), &a.view, &a.view);
    a.view.setItemDelegate(delegate);
    TzTreeRecord *oben = a.view.addRecord();
    oben->setString(0, QStringLiteral("oben"));
    // Only "zwei" gets this pixmap, but its siblings have to reserve the same 24 pixels, so that
    // the three texts start at the same x.
    QPixmap bild(24, 24);
    bild.fill(Qt::darkGreen);
    const QStringList namen{"eins", "zwei", "drei"};
    for (const QString &name : namen) {
        TzTreeRecord *kind = oben->addChild();
        kind->setString(0, name);
        if (name == QLatin1String("zwei"))
            kind->getItem(0)->setPixmap(bild);
    }
    QVERIFY(a.zeigen());
    // Children of a collapsed record are not painted and so would leave no entries in zellen.
    a.view.expandAll();
    a.view.grab();
    const int x = delegate->zellen.value(QStringLiteral("zwei")).textRect.x();
    for (const QString &name : namen) {
        const Gezeichnet g = delegate->zellen.value(name);
        QCOMPARE(g.decorationRect.width(), 24);
        QCOMPARE(g.textRect.x(), x);
    }
    // The top level has no sibling with a pixmap: no room is left.
    QCOMPARE(delegate->zellen.value(QStringLiteral("oben")).decorationRect.width(), 0);
}

void TestTzTreeItemDelegate::sizeHintCountsPixmap()
{
    Ansicht a({TzItem::TypString});
    TzTreeRecord *record = a.view.addRecord();
    record->setString(0, QStringLiteral("mit Bild"));
    TzTreeRecord *ohne = a.view.addRecord();
    ohne->setString(0, QStringLiteral("ohne Bild"));
    QPixmap bild(16, 16);
    bild.fill(Qt::red);
    record->getItem(0)->setPixmap(bild);
    QStyleOptionViewItem option;
    option.initFrom(&a.view);
    // A plain QItemDelegate serves as the yardstick, given the same option and index. The pixmap,
    // 16 pixels wide, has to add exactly 16 to its width and nothing to its height; without a
    // pixmap both hints must be equal.
    QItemDelegate basis;
    const QSize mit = a.view.getDelegate()->sizeHint(option, record->getModelIndex());
    QCOMPARE(mit.width(), basis.sizeHint(option, record->getModelIndex()).width() + 16);
    QCOMPARE(mit.height(), basis.sizeHint(option, record->getModelIndex()).height());
    QCOMPARE(a.view.getDelegate()->sizeHint(option, ohne->getModelIndex()),
             basis.sizeHint(option, ohne->getModelIndex()));
}

// Provides main with the QApplication that widgets need. The test class is declared in a source
// file, so the moc output for its Q_OBJECT has to be included after it.
QTEST_MAIN(TestTzTreeItemDelegate)
#include "tst_tztreeitemdelegate.moc"
