/*
 * Tests the formula field, the plain placeholder field and the placeholder button by typing,
 * clicking and setting text on real widgets. Rows from the _data functions reach their test
 * through QFETCH, one call per row. Message boxes do not wait for a user: init() installs a hook
 * that collects them in m_boxen, where the tests count and compare them. A test that opens the
 * selection dialog has to register its handler with imAuswahlDialog before the click, since the
 * checks after the click rely on what the handler did.
 */
#include "tests/support/widgeteingabe.h"
#include "tests/widgets/import/auswahltesthilfe.h"
#include "utils/tzfarben.h"
#include "utils/tzmeldung.h"
#include "widgets/import/butplatzhalterauswahl.h"
#include "widgets/import/dlgnummernamenauswahl.h"
#include "widgets/import/widformellineedit.h"
#include "widgets/tzcompleter.h"
#include "widgets/views/tztreeview.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QClipboard>
#include <QtTest>

#include <functional>

class TestWidFormelLineEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void knopfOhnePlatzhalter();
    void knopfSortiertUndWaehlt_data();
    void knopfSortiertUndWaehlt();
    void sortierungNachCodeEinheiten();
    void platzhalterAnfuegen_data();
    void platzhalterAnfuegen();
    void platzhalterAmCursor();
    void eingabeZeichen_data();
    void eingabeZeichen();
    void setFormelUndCompleter();
    void gueltigkeit_data();
    void gueltigkeit();
    void fokus();

private:
    // Boxes in the order they were reported. init() empties the list, so its size counts only the
    // boxes of the current test function or data row.
    QList<TzMeldung::Box> m_boxen;
};

namespace {

// The first text of each entry is the name shown in the dialog, the second the token that ends up
// in the formula: searching for "hilfs" finds "Hilfsspalte 1" and inserts H1.
QList<TzTextTripel> platzhalterListe()
{
    return {TzTextTripel(QStringLiteral("Menge"), QStringLiteral("MENGE")),
            TzTextTripel(QStringLiteral("Bonus"), QStringLiteral("BON")),
            TzTextTripel(QStringLiteral("Artikel"), QStringLiteral("LN")),
            TzTextTripel(QStringLiteral("Einkaufspreis"), QStringLiteral("EPN")),
            TzTextTripel(QStringLiteral("Hilfsspalte 1"), QStringLiteral("H1"))};
}


// Reads the model of the tree, not what is painted, so the rows come in their displayed order and
// a hidden column is included. A row becomes for example "0 Artikel LN", although the number
// column is hidden in the dialog.
QStringList zeilenDesDialogs(DlgNummerNamenAuswahl *dlg)
{
    auto *baum = dlg->findChild<TzTreeViewBase *>(QStringLiteral("TreeView"));
    QStringList zeilen;
    for (int r = 0; r < baum->model()->rowCount(); ++r)
        zeilen << QStringLiteral("%1 %2 %3")
                      .arg(baum->model()->index(r, 0).data().toString(), baum->model()->index(r, 1).data().toString(),
                           baum->model()->index(r, 2).data().toString());
    return zeilen;
}

// Asks for the Active colour group explicitly, so the result does not depend on whether the window
// has the focus.
QColor textFarbe(QLineEdit *edit)
{
    return edit->palette().color(QPalette::Active, QPalette::Text);
}

} // namespace

// Qt Test calls this before each test function and again before each data row, so no box is
// carried over from one row to the next.
void TestWidFormelLineEdit::init()
{
    m_boxen.clear();
    // The hook captures this and writes to m_boxen. It answers with the box's own escape button,
    // so the code under test goes on as if the user had backed out.
    TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
        m_boxen.append(box);
        return box.escapeButton;
    });
}

void TestWidFormelLineEdit::cleanup()
{
    // An empty hook replaces the lambda, which holds a pointer to this test object and must not be
    // called after the object is gone.
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
}

void TestWidFormelLineEdit::knopfOhnePlatzhalter()
{
    ButPlatzhalterAuswahl knopf;
    QVERIFY(knopf.text().isEmpty());
    QVERIFY(!knopf.icon().isNull());
    QSignalSpy gewaehlt(&knopf, &ButPlatzhalterAuswahl::platzhalterSelected);

    // Three clicks without placeholders, each giving one warning: first with the default text,
    // then with a text of its own, then with the default again.
    knopf.click();
    knopf.setHinweis(QStringLiteral("Erst eine Spalte zuordnen"));
    knopf.click();
    // An empty hint does not give an empty box, it brings the default text back.
    knopf.setHinweis(QString());
    knopf.click();

    QCOMPARE(m_boxen.size(), 3);
    const QStringList texte = {QStringLiteral("Es stehen keine Platzhalter zur Auswahl"),
                               QStringLiteral("Erst eine Spalte zuordnen"),
                               QStringLiteral("Es stehen keine Platzhalter zur Auswahl")};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(m_boxen.at(i).art, TzMeldung::BoxArt::Warnung);
        QCOMPARE(m_boxen.at(i).text, texte.at(i));
    }
    // Without placeholders a click only warns, no selection is reported.
    QVERIFY(gewaehlt.isEmpty());
}

void TestWidFormelLineEdit::knopfSortiertUndWaehlt_data()
{
    QTest::addColumn<QString>("suche");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("gewaehlt");

    QTest::newRow("Bonus gewählt") << QStringLiteral("bonus") << true << QStringList{QStringLiteral("BON")};
    QTest::newRow("abgebrochen") << QStringLiteral("bonus") << false << QStringList();
}

// Opens the dialog through the button, looks at its rows and then picks or cancels, depending on
// the row's ok flag.
void TestWidFormelLineEdit::knopfSortiertUndWaehlt()
{
    QFETCH(QString, suche);
    QFETCH(bool, ok);
    QFETCH(QStringList, gewaehlt);

    ButPlatzhalterAuswahl knopf;
    knopf.setPlatzhalter({TzTextTripel(QStringLiteral("Menge"), QStringLiteral("MENGE")),
                          TzTextTripel(QStringLiteral("Bonus"), QStringLiteral("BON")),
                          TzTextTripel(QStringLiteral("Artikel"), QStringLiteral("LN"))});
    QSignalSpy spy(&knopf, &ButPlatzhalterAuswahl::platzhalterSelected);
    // The handler fills these locals by reference while the click below is being processed, so
    // they have to be declared before it.
    QStringList gesehen;
    QString titel;
    bool nummerVersteckt = false;
    imAuswahlDialog([&](DlgNummerNamenAuswahl *dlg) {
        titel = dlg->windowTitle();
        // Read before anything is typed, because the search text narrows the rows.
        gesehen = zeilenDesDialogs(dlg);
        nummerVersteckt = dlg->findChild<TzTreeViewBase *>(QStringLiteral("TreeView"))->isColumnHidden(0);
        WidgetEingabe::bild(dlg, QStringLiteral("platzhalterauswahl"));
        WidgetEingabe::tippe(dlg->findChild<QLineEdit *>(QStringLiteral("Line_suche")), suche);
        // Both data rows type the same search text. Only the button pressed decides whether BON is
        // reported or nothing.
        dlg->findChild<QPushButton *>(ok ? "But_ok" : "But_abbrechen")->click();
    });
    knopf.click();
    QCOMPARE(titel, QStringLiteral("Zur Verfügung stehende Werte"));
    // The entries went in as Menge, Bonus, Artikel. They come out sorted by name, and the numbers
    // 0 to 2 follow the sorted order, not the order of filling.
    QCOMPARE(gesehen, (QStringList{QStringLiteral("0 Artikel LN"), QStringLiteral("1 Bonus BON"),
                                   QStringLiteral("2 Menge MENGE")}));
    QVERIFY(nummerVersteckt);
    // Collecting the argument of each signal checks count and value in one comparison: cancelling
    // must give an empty list, picking exactly one BON.
    QStringList erhalten;
    for (const auto &aufruf : spy)
        erhalten << aufruf.at(0).toString();
    QCOMPARE(erhalten, gewaehlt);
}

// Sorting compares code units: "Z" is 0x5A and "a" is 0x61, so "Zahl" comes before "artikel". A
// dictionary order would turn the two around.
void TestWidFormelLineEdit::sortierungNachCodeEinheiten()
{
    ButPlatzhalterAuswahl knopf;
    knopf.setPlatzhalter({TzTextTripel(QStringLiteral("artikel"), QStringLiteral("A")),
                          TzTextTripel(QStringLiteral("Zahl"), QStringLiteral("Z"))});
    QCOMPARE(knopf.getPlatzhalter().first().first, QStringLiteral("Zahl"));
    knopf.clearPlatzhalter();
    QVERIFY(knopf.getPlatzhalter().isEmpty());
}

// A placeholder is accepted in an empty field or directly after an operator, a semicolon or an
// opening bracket. In the other rows the text stays as it was and one error box appears.
void TestWidFormelLineEdit::platzhalterAnfuegen_data()
{
    QTest::addColumn<QString>("vorher");
    QTest::addColumn<QString>("nachher");
    QTest::addColumn<bool>("fehler");

    QTest::newRow("leer") << QString() << QStringLiteral("H1") << false;
    QTest::newRow("nach Rechenzeichen") << QStringLiteral("LN /") << QStringLiteral("LN /H1") << false;
    QTest::newRow("nach Semikolon") << QStringLiteral("MAX(LN;") << QStringLiteral("MAX(LN;H1") << false;
    QTest::newRow("nach Klammer auf") << QStringLiteral("(") << QStringLiteral("(H1") << false;
    QTest::newRow("nach Minus und Mal") << QStringLiteral("2*-") << QStringLiteral("2*-H1") << false;
    QTest::newRow("nach Operand") << QStringLiteral("LN") << QStringLiteral("LN") << true;
    // The last character decides, and here it is the space, not the slash before it. "LN /"
    // without the space accepts the placeholder.
    QTest::newRow("Leerzeichen am Ende") << QStringLiteral("LN / ") << QStringLiteral("LN / ") << true;
    QTest::newRow("nach Klammer zu") << QStringLiteral("(LN)") << QStringLiteral("(LN)") << true;
    QTest::newRow("nach Prozent") << QStringLiteral("LN %") << QStringLiteral("LN %") << true;
    QTest::newRow("nach Präfix") << QStringLiteral("LN / #") << QStringLiteral("LN / #") << true;
}

void TestWidFormelLineEdit::platzhalterAnfuegen()
{
    QFETCH(QString, vorher);
    QFETCH(QString, nachher);
    QFETCH(bool, fehler);

    // The window is the parent of the field and deletes it at the end of the test. It has to be
    // shown for the focus check further down.
    QWidget fenster;
    auto *formel = new WidFormelLineEdit(&fenster);
    formel->setPlatzhalter(platzhalterListe(), QLatin1Char('#'), QString());
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    formel->lineEdit()->setText(vorher);
    // The picked placeholder goes to the end, wherever the cursor stands.
    formel->lineEdit()->setCursorPosition(0);

    // The search leaves "Hilfsspalte 1", and Return in the search field takes it without the OK
    // button.
    imAuswahlDialog([](DlgNummerNamenAuswahl *dlg) {
        WidgetEingabe::tippe(dlg->findChild<QLineEdit *>(QStringLiteral("Line_suche")), QStringLiteral("hilfs"));
        QTest::keyClick(dlg->findChild<QLineEdit *>(QStringLiteral("Line_suche")), Qt::Key_Return);
    });
    formel->getButton()->click();

    QCOMPARE(formel->text(), nachher);
    QCOMPARE(m_boxen.size(), fehler ? 1 : 0);
    if (fehler) {
        QCOMPARE(m_boxen.first().art, TzMeldung::BoxArt::Fehler);
        QCOMPARE(m_boxen.first().text,
                 QStringLiteral("An der aktuellen Stelle kann der Platzhalter nicht eingefügt werden. Eventell "
                                "fehlt davor ein Klammer- oder Rechenzeichen."));
    } else {
        // The cursor stands behind the inserted token, ready for typing on: "LN /" becomes "LN
        // /H1" with the cursor at 6.
        QCOMPARE(formel->lineEdit()->cursorPosition(), nachher.size());
        // The window may not be active again yet after the dialog.
        QTRY_COMPARE(fenster.focusWidget(), formel->lineEdit());
    }
}

void TestWidFormelLineEdit::platzhalterAmCursor()
{
    // The plain placeholder field puts the pick where the cursor stands.
    WidPlatzhalterLineEdit feld;
    feld.setPlatzhalter(platzhalterListe(), QStringLiteral("Hinweis"));
    // The known placeholders are the tokens, not the display names. As a set they have no order.
    QCOMPARE(feld.getBekanntePlatzhalter(),
             (QSet<QString>{QStringLiteral("MENGE"), QStringLiteral("BON"), QStringLiteral("LN"),
                            QStringLiteral("EPN"), QStringLiteral("H1")}));
    QCOMPARE(feld.getButton()->getHinweis(), QStringLiteral("Hinweis"));
    // An empty list with an empty hint resets both: no token is known any more and the button has
    // its default text again.
    feld.setPlatzhalter({}, QString());
    QVERIFY(feld.getBekanntePlatzhalter().isEmpty());
    QCOMPARE(feld.getButton()->getHinweis(), QStringLiteral("Es stehen keine Platzhalter zur Auswahl"));

    // Setting text trims both ends and reduces inner runs of spaces to one.
    feld.setText(QStringLiteral("  A  +   B "));
    QCOMPARE(feld.text(), QStringLiteral("A + B"));
    // Position 2 lies between the space and the plus sign. The token goes in there without added
    // spaces, giving "A X+ B", and the cursor moves behind it to 3.
    feld.lineEdit()->setCursorPosition(2);
    feld.slotPlatzhalterSelected(QStringLiteral("X"));
    QCOMPARE(feld.text(), QStringLiteral("A X+ B"));
    QCOMPARE(feld.lineEdit()->cursorPosition(), 3);
    QCOMPARE(feld.lineEdit()->placeholderText(), QStringLiteral("Formel oder fester Wert"));
}

// The field shows the text as typed, while the formula is its upper-case form. A refused character
// is dropped on its own and the following ones still arrive, so "1=2" leaves "12".
void TestWidFormelLineEdit::eingabeZeichen_data()
{
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("angezeigt");
    QTest::addColumn<QString>("formel");

    QTest::newRow("klein getippt") << QStringLiteral("ln / #epn") << QStringLiteral("ln / #epn")
                                   << QStringLiteral("LN / #EPN");
    QTest::newRow("Umlaut verweigert") << QStringLiteral("aä") << QStringLiteral("a") << QStringLiteral("A");
    QTest::newRow("Gleich verweigert") << QStringLiteral("1=2") << QStringLiteral("12") << QStringLiteral("12");
    QTest::newRow("Unterstrich verweigert") << QStringLiteral("h_1") << QStringLiteral("h1") << QStringLiteral("H1");
    QTest::newRow("Zahlen deutsch") << QStringLiteral("1.000,5%") << QStringLiteral("1.000,5%")
                                    << QStringLiteral("1.000,5%");
    QTest::newRow("max") << QStringLiteral("max(ln;2)") << QStringLiteral("max(ln;2)")
                         << QStringLiteral("MAX(LN;2)");
}

void TestWidFormelLineEdit::eingabeZeichen()
{
    QFETCH(QString, getippt);
    QFETCH(QString, angezeigt);
    QFETCH(QString, formel);

    WidFormelLineEdit feld;
    feld.setPlatzhalter(platzhalterListe(), QLatin1Char('#'), QString());
    QSignalSpy spy(&feld, &WidFormelLineEdit::formelChanged);
    WidgetEingabe::tippe(feld.lineEdit(), getippt);
    QCOMPARE(feld.text(), angezeigt);
    QCOMPARE(feld.getFormel(), formel);
    QVERIFY(!spy.isEmpty());
    // Only the last signal is compared, since typing may report intermediate formulas as well.
    QCOMPARE(spy.last().at(0).toString(), formel);

    // Pasted text goes through the same check.
    feld.lineEdit()->clear();
    QApplication::clipboard()->setText(getippt);
    feld.lineEdit()->paste();
    // A paste may be refused as a whole, which leaves the field empty. If text arrives, it has to
    // satisfy the validator.
    QVERIFY(feld.lineEdit()->hasAcceptableInput() || feld.text().isEmpty());
    QVERIFY(!feld.text().contains(QChar(0x00e4)));
}

// setFormel tidies the spaces and converts to upper case before it shows, reports and remembers
// the formula.
void TestWidFormelLineEdit::setFormelUndCompleter()
{
    WidFormelLineEdit feld;
    QSignalSpy spy(&feld, &WidFormelLineEdit::formelChanged);
    feld.setFormel(QStringLiteral("  a  +  b "));
    QCOMPARE(feld.text(), QStringLiteral("A + B"));
    QCOMPARE(spy.last().at(0).toString(), QStringLiteral("A + B"));
    // This is the first formula again once it is tidied, so it adds no entry: three calls leave
    // two entries in the completer.
    feld.setFormel(QStringLiteral("a + b"));
    feld.setFormel(QStringLiteral("ln*2"));
    QCOMPARE(feld.getCompleter()->getEintraege().size(), 2);
    QVERIFY(feld.getCompleter()->getEintraege().contains(QStringLiteral("A + B")));
    QVERIFY(feld.getCompleter()->getEintraege().contains(QStringLiteral("LN*2")));
    // Typed formulas do not enter the completer.
    WidgetEingabe::tippe(feld.lineEdit(), QStringLiteral("+1"));
    QCOMPARE(feld.getCompleter()->getEintraege().size(), 2);
    QCOMPARE(feld.lineEdit()->completer(), feld.getCompleter());
}

// Validity ignores case, and the prefix is accepted only before a known token: "#EPN" is valid,
// "#XY" is not. MAX needs more than one value.
void TestWidFormelLineEdit::gueltigkeit_data()
{
    QTest::addColumn<QString>("formel");
    QTest::addColumn<bool>("gueltig");

    QTest::newRow("Platzhalter geteilt") << QStringLiteral("LN / #EPN") << true;
    QTest::newRow("klein geschrieben") << QStringLiteral("ln*menge") << true;
    QTest::newRow("Zahl mit Komma") << QStringLiteral("EPN * 1,19") << true;
    QTest::newRow("MAX mit zwei Werten") << QStringLiteral("MAX(LN;H1)") << true;
    QTest::newRow("MAX mit einem Wert") << QStringLiteral("MAX(LN)") << false;
    QTest::newRow("unbekannter Platzhalter") << QStringLiteral("LN + XY") << false;
    QTest::newRow("Rechenzeichen am Ende") << QStringLiteral("LN +") << false;
    QTest::newRow("Klammer offen") << QStringLiteral("(LN + 1") << false;
    QTest::newRow("Präfix vor Unbekanntem") << QStringLiteral("#XY") << false;
    QTest::newRow("zwei Platzhalter ohne Zeichen") << QStringLiteral("LN EPN") << false;
}

void TestWidFormelLineEdit::gueltigkeit()
{
    QFETCH(QString, formel);
    QFETCH(bool, gueltig);

    WidFormelLineEdit feld;
    feld.setPlatzhalter(platzhalterListe(), QLatin1Char('#'), QString());
    // Taken before any text is set, as the reference for the valid colour. It is not a fixed
    // value, because it comes from the palette in use.
    const QColor gebaut = textFarbe(feld.lineEdit());
    feld.lineEdit()->setText(formel);
    QCOMPARE(textFarbe(feld.lineEdit()), gueltig ? gebaut : QColor(219, 31, 31));
    // Correcting it brings the colour back the field was built with.
    feld.lineEdit()->setText(QStringLiteral("LN"));
    QCOMPARE(textFarbe(feld.lineEdit()), gebaut);
}

void TestWidFormelLineEdit::fokus()
{
    QWidget fenster;
    auto *andere = new QLineEdit(&fenster);
    auto *formel = new WidFormelLineEdit(&fenster);
    auto *layout = new QVBoxLayout(&fenster);
    layout->addWidget(andere);
    layout->addWidget(formel);
    fenster.show();
    // hasFocus() is true only in the active window, so the test activates it and waits before it
    // checks any focus.
    fenster.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fenster));
    // The focus starts in the other field, so that finding it in the formula field later proves
    // that it moved.
    andere->setFocus();
    QTRY_VERIFY(andere->hasFocus());
    // The focus is given to the outer widget and has to arrive in the line edit inside it.
    formel->setFocus();
    QTRY_VERIFY(formel->lineEdit()->hasFocus());
    WidgetEingabe::bild(&fenster, QStringLiteral("widformellineedit"));
}

// The class with Q_OBJECT is defined in this .cpp, so the generated moc code has to be included
// after it.
QTEST_MAIN(TestWidFormelLineEdit)
#include "tst_widformellineedit.moc"
