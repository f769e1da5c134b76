/*
 * Tests a selection dialog that lists numbered rows, narrows them by a search text and returns the
 * number of the chosen row. The tests build their own dialog from a small set of rows and reach
 * its widgets by object name. Where the dialog has to run, a lambda with the user's input goes to
 * WidgetEingabe::fuehreAus, whose return value is compared with the dialog result. Afterwards
 * getNummer gives the chosen number, or its argument if no row was chosen. QtTest calls a slot
 * ending in _data first and then runs the test of the same stem once per row it added.
 */
#include "tests/support/widgeteingabe.h"
#include "widgets/import/dlgnummernamenauswahl.h"
#include "widgets/views/tztreeview.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TestDlgNummerNamenAuswahl : public QObject
{
    Q_OBJECT

private slots:
    void aufbau();
    void ohneVorgabe();
    void vorgabe_data();
    void vorgabe();
    void tasten_data();
    void tasten();
    void doppelklick();
    void abbrechenKnopf();
    void nummerVersteckt();
};

namespace {

const QStringList spalten = {QStringLiteral("Nummer"), QStringLiteral("Menge")};

// The values of a column as the filter dialog offers them, numbered by index.
QList<QPair<int, QStringList>> werte()
{
    // The position in this list is the number the tests expect back: Palette is 2, Liter 3, Satz 5
    // and Kanister 13. Inserting or reordering entries shifts these expectations.
    const QStringList texte = {QStringLiteral("Stück"), QStringLiteral("Karton"), QStringLiteral("Palette"),
                               QStringLiteral("Liter"), QStringLiteral("Meter"), QStringLiteral("Satz"),
                               QStringLiteral("Paar"), QStringLiteral("Rolle"), QStringLiteral("Kilogramm"),
                               QStringLiteral("Dose"), QStringLiteral("Eimer"), QStringLiteral("Fass"),
                               QStringLiteral("Beutel"), QStringLiteral("Kanister"), QStringLiteral("Tube")};
    QList<QPair<int, QStringList>> zeilen;
    for (int i = 0; i < texte.size(); ++i)
        zeilen.append(qMakePair(i, QStringList{texte.at(i)}));
    return zeilen;
}

// The lookup goes by object name, so renaming the widget in the dialog makes findChild return
// null; the callers use the result unchecked.
QLineEdit *suche(QDialog &dlg)
{
    return dlg.findChild<QLineEdit *>(QStringLiteral("Line_suche"));
}

QPushButton *knopf(QDialog &dlg, const char *name)
{
    return dlg.findChild<QPushButton *>(QLatin1String(name));
}

} // namespace

void TestDlgNummerNamenAuswahl::aufbau()
{
    DlgNummerNamenAuswahl dlg(QStringLiteral("Zur Verfügung stehende Werte"), spalten, werte());
    QCOMPARE(dlg.objectName(), QStringLiteral("DlgNummerNamenAuswahl"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Zur Verfügung stehende Werte"));
    QCOMPARE(knopf(dlg, "But_ok")->text(), QStringLiteral("&OK"));
    QCOMPARE(knopf(dlg, "But_abbrechen")->text(), QStringLiteral("&Abbrechen"));
    QVERIFY(!knopf(dlg, "But_ok")->icon().isNull());
    // QDialog lets Enter press an auto-default button, so this property matters for what Return
    // does in the search field.
    QVERIFY(!knopf(dlg, "But_ok")->autoDefault());
    // Both states exist only while the dialog is open. They are stored in the lambda and checked
    // after it, because a failing QVERIFY inside would leave just the lambda, not the test.
    bool fokusInSuche = false;
    bool hinweisVersteckt = false;
    WidgetEingabe::fuehreAus(&dlg, [&]() {
        WidgetEingabe::bild(&dlg, QStringLiteral("dlgnummernamenauswahl"));
        // Focus arrives through the event loop, so it is waited for instead of being read once.
        fokusInSuche = QTest::qWaitFor([&]() { return suche(dlg)->hasFocus(); });
        hinweisVersteckt = !dlg.findChild<QLabel *>(QStringLiteral("Lblv_hinweis"))->isVisible();
    });
    QVERIFY(fokusInSuche);
    QVERIFY(hinweisVersteckt);
}

void TestDlgNummerNamenAuswahl::ohneVorgabe()
{
    DlgNummerNamenAuswahl dlg(QStringLiteral("Titel"), spalten, werte());
    dlg.setNummerAusblenden(true);
    // OK may be pressed without a choice: with no search text the dialog is accepted, yet
    // getNummer hands back its argument, here -1.
    bool okAn = false;
    const int ergebnis = WidgetEingabe::fuehreAus(&dlg, [&]() {
        okAn = knopf(dlg, "But_ok")->isEnabled();
        QTest::mouseClick(knopf(dlg, "But_ok"), Qt::LeftButton);
    });
    QVERIFY(okAn);
    QCOMPARE(ergebnis, int(QDialog::Accepted));
    QCOMPARE(dlg.getNummer(-1), -1);
}

void TestDlgNummerNamenAuswahl::vorgabe_data()
{
    QTest::addColumn<QString>("vorgabe");
    QTest::addColumn<bool>("okAn");
    QTest::addColumn<int>("nummer");

    // Lower-case "palette" has to find "Palette", so the search ignores case.
    QTest::newRow("passt") << QStringLiteral("palette") << true << 2;
    // "kan" occurs in "Kanister" alone, at position 13; "Karton" does not contain it.
    QTest::newRow("passt zum Teil") << QStringLiteral("kan") << true << 13;
    QTest::newRow("passt nicht") << QStringLiteral("Container") << false << -1;
}

void TestDlgNummerNamenAuswahl::vorgabe()
{
    QFETCH(QString, vorgabe);
    QFETCH(bool, okAn);
    QFETCH(int, nummer);

    DlgNummerNamenAuswahl dlg(QStringLiteral("Titel"), spalten, werte());
    dlg.setNummerAusblenden(true);
    // The dialog is never run here: the search text has to select the row and set the state of OK
    // at once. Without a match OK is disabled and getNummer returns the fallback.
    dlg.setSuchText(vorgabe);
    QCOMPARE(suche(dlg)->text(), vorgabe);
    QCOMPARE(knopf(dlg, "But_ok")->isEnabled(), okAn);
    QCOMPARE(dlg.getNummer(-1), nummer);
}

void TestDlgNummerNamenAuswahl::tasten_data()
{
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<int>("taste");
    QTest::addColumn<int>("ergebnis");
    QTest::addColumn<bool>("offen");
    QTest::addColumn<int>("nummer");

    QTest::newRow("Return auf einer Zeile") << QStringLiteral("liter") << int(Qt::Key_Return)
                                            << int(QDialog::Accepted) << false << 3;
    // Rejected is also what a dialog reports that was still open after the input, so the separate
    // open flag is needed to tell this case from Escape.
    QTest::newRow("Pfeil schliesst nicht") << QStringLiteral("liter") << int(Qt::Key_Down) << int(QDialog::Rejected)
                                      << true << -2;
    // "zzz" matches no row, so Return must not accept the dialog, in line with OK being disabled
    // when nothing matches.
    QTest::newRow("Return ohne Treffer bleibt offen") << QStringLiteral("zzz") << int(Qt::Key_Return)
                                                      << int(QDialog::Rejected) << true << -2;
    QTest::newRow("Escape") << QStringLiteral("liter") << int(Qt::Key_Escape) << int(QDialog::Rejected) << false
                            << -2;
}

void TestDlgNummerNamenAuswahl::tasten()
{
    QFETCH(QString, getippt);
    QFETCH(int, taste);
    QFETCH(int, ergebnis);
    QFETCH(bool, offen);
    QFETCH(int, nummer);

    DlgNummerNamenAuswahl dlg(QStringLiteral("Titel"), spalten, werte());
    dlg.setNummerAusblenden(true);
    bool nochOffen = false;
    const int antwort = WidgetEingabe::fuehreAus(
        &dlg,
        [&]() {
            // Keys are sent only once the search field has the focus, so that the typing starts
            // from the state a user would find.
            QTRY_VERIFY(suche(dlg)->hasFocus());
            WidgetEingabe::tippe(suche(dlg), getippt);
            QTest::keyClick(suche(dlg), Qt::Key(taste));
        },
        &nochOffen);
    QCOMPARE(antwort, ergebnis);
    QCOMPARE(nochOffen, offen);
    // The number counts only after acceptance; the -2 in the other data rows is a filler that is
    // not compared.
    if (ergebnis == QDialog::Accepted)
        QCOMPARE(dlg.getNummer(-2), nummer);
}

void TestDlgNummerNamenAuswahl::doppelklick()
{
    DlgNummerNamenAuswahl dlg(QStringLiteral("Titel"), spalten, werte());
    dlg.setNummerAusblenden(true);
    const int antwort = WidgetEingabe::fuehreAus(&dlg, [&]() {
        auto *baum = dlg.findChild<TzTreeViewBase *>(QStringLiteral("TreeView"));
        // visualRect gives viewport coordinates, which is why both clicks go to the viewport and
        // not to the tree itself. Row 5 in column 1 holds "Satz", so the expected number is 5;
        // column 0 is hidden and offers no area to click.
        const QRect zelle = baum->visualRect(baum->model()->index(5, 1));
        QTest::mouseClick(baum->viewport(), Qt::LeftButton, Qt::NoModifier, zelle.center());
        QTest::mouseDClick(baum->viewport(), Qt::LeftButton, Qt::NoModifier, zelle.center());
    });
    QCOMPARE(antwort, int(QDialog::Accepted));
    QCOMPARE(dlg.getNummer(-1), 5);
}

void TestDlgNummerNamenAuswahl::abbrechenKnopf()
{
    DlgNummerNamenAuswahl dlg(QStringLiteral("Titel"), spalten, werte());
    // Starts as true so that the final check fails unless fuehreAus has really reported the dialog
    // as closed.
    bool offen = true;
    const int antwort = WidgetEingabe::fuehreAus(
        &dlg, [&]() { QTest::mouseClick(knopf(dlg, "But_abbrechen"), Qt::LeftButton); }, &offen);
    QCOMPARE(antwort, int(QDialog::Rejected));
    QVERIFY(!offen);
}

void TestDlgNummerNamenAuswahl::nummerVersteckt()
{
    // The placeholders of a formula field: the number column is hidden, yet
    // a typed number still finds its row.
    QList<QPair<int, QStringList>> zeilen;
    const QStringList namen = {QStringLiteral("Artikelnummer"), QStringLiteral("Bezeichnung"),
                               QStringLiteral("Einkaufspreis"), QStringLiteral("Menge"),
                               QStringLiteral("Verkaufspreis")};
    // The third column holds the first three letters in capitals, for example "MEN" for "Menge".
    // No visible text contains a digit, so typing "3" can match through the hidden number alone.
    for (int i = 0; i < namen.size(); ++i)
        zeilen.append(qMakePair(i, QStringList{namen.at(i), namen.at(i).left(3).toUpper()}));
    DlgNummerNamenAuswahl dlg(QStringLiteral("Zur Verfügung stehende Werte"),
                              {QStringLiteral("Nummer"), QStringLiteral("Beschreibung"), QStringLiteral("Platzhalter")},
                              zeilen);
    dlg.setNummerAusblenden(true);
    auto *baum = dlg.findChild<TzTreeViewBase *>(QStringLiteral("TreeView"));
    QVERIFY(baum->isColumnHidden(0));
    const int antwort = WidgetEingabe::fuehreAus(&dlg, [&]() {
        WidgetEingabe::tippe(suche(dlg), QStringLiteral("3"));
        // "Menge" was row 3 and must now be row 0, which shows that the model behind the tree is
        // narrowed by the search. Return then has to deliver the original number 3, not the
        // position in the narrowed view.
        QCOMPARE(baum->model()->index(0, 1).data().toString(), QStringLiteral("Menge"));
        QTest::keyClick(suche(dlg), Qt::Key_Return);
    });
    QCOMPARE(antwort, int(QDialog::Accepted));
    QCOMPARE(dlg.getNummer(-1), 3);
}

// The class with Q_OBJECT is defined in a .cpp file, so the generated .moc file has to be included
// after it.
QTEST_MAIN(TestDlgNummerNamenAuswahl)
#include "tst_dlgnummernamenauswahl.moc"
