/*
 * Runs the dialog as a real window and checks which order lines it hands back after clicks, double
 * clicks, keys and closing. The tests fill it with lines from gefunden(), or with none, reach its
 * widgets through Form by object name, and compare the ids that getMarkiertePositionen() returns
 * with the expected ones. Tests that send input first bring the window to the front with
 * zeigeAktiv(), except the one that clicks from inside exec(). The settings singleton outlives the
 * dialogs, so init() resets it before each test function.
 */
#include "client/documents/dlgkordopositionsauswahl.h"

#include "client/basket/kordopositionstable.h"
#include "tests/client/positionstesthilfe.h"
#include "tests/support/widgeteingabe.h"
#include "tests/widgets/views/tabellentesthilfe.h"
#include "utils/tzsettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace PositionsTest;

namespace {

// Three delivered lines of the same article number from different orders.
QList<PelmoraPosition> gefunden()
{
    const QList<PelmoraPosition> alle = fixturePositionen();
    // value() yields a default-built position for an index outside the list, so the result has
    // three entries even with a shorter fixture. The id comparison in form() is what shows that
    // the right lines came through.
    return {alle.value(ArtikelMitGebuehr), alle.value(ArtikelTeurer), alle.value(NeinVerkauf)};
}

// Looks the child widgets up once. The pointers belong to the dialog, so a Form must not be used
// after its dialog is gone.
struct Form {
    explicit Form(QDialog *dialog)
        : info(dialog->findChild<QLabel *>(QStringLiteral("Lblv_info")))
        , tab(dialog->findChild<KordoPositionsTable *>(QStringLiteral("Tab")))
        , mehrfach(dialog->findChild<QCheckBox *>(QStringLiteral("Check_mehrfachauswahl")))
        , ok(dialog->findChild<QPushButton *>(QStringLiteral("But_ok")))
        , abbrechen(dialog->findChild<QPushButton *>(QStringLiteral("But_abbrechen")))
    {
    }
    // findChild() returns null when name or type does not match. form() checks this before it
    // touches a widget, so a missing one is reported as a failure there instead of a crash.
    bool vollstaendig() const { return info && tab && mehrfach && ok && abbrechen; }

    QLabel *info;
    KordoPositionsTable *tab;
    QCheckBox *mehrfach;
    QPushButton *ok;
    QPushButton *abbrechen;
};

QPoint zeilenMitte(const KordoPositionsTable *tab, int row)
{
    return TabellenTest::zellRect(tab, row, KordoPositionsTable::SpBeschreibung).center();
}

// Returns false when the window does not become active in time. Callers verify the result, because
// key input and focus depend on an active window.
bool zeigeAktiv(QDialog *dialog)
{
    dialog->show();
    QApplication::setActiveWindow(dialog);
    return QTest::qWaitForWindowActive(dialog);
}

} // namespace

class TestDlgKordoPositionsAuswahl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this before every test function and every data row, so no row sees settings
    // changed by the one before.
    void init();
    void form();
    void okTakesThePreselectedRow();
    void acceptByRow_data();
    void acceptByRow();
    void cancel();
    void multipleChoice();
    void singleChoiceWhenHidden();
    void noLines();
    void windowGeometryKept();
};

void TestDlgKordoPositionsAuswahl::initTestCase()
{
    setzeDeutscheZahlen();
    QCOMPARE(gefunden().size(), 3);
}

void TestDlgKordoPositionsAuswahl::init()
{
    standardEinstellungen();
    // form() compares the size of a fresh dialog with fixed numbers, and windowGeometryKept()
    // leaves a different size behind.
    KordoSettings::instance()->getTzSettings()->remove(QStringLiteral("Anpassen"));
}

void TestDlgKordoPositionsAuswahl::form()
{
    // The searched number is shown as it was typed, markup included.
    DlgKordoPositionsAuswahl dialog(gefunden(), QStringLiteral("<b>BP 100</b>"));
    Form f(&dialog);
    QVERIFY(f.vollstaendig());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Positionsauswahl"));
    QCOMPARE(dialog.size(), QSize(761, 248));
    QCOMPARE(f.info->text(),
             QStringLiteral("Es wurden mehrere Positionen mit der Artikelnummer \"<b>BP 100</b>\" gefunden."));
    // text() is the same whatever the format is. Without the plain format the label would detect
    // the tags and draw the number in bold without them.
    QCOMPARE(f.info->textFormat(), Qt::PlainText);
    QCOMPARE(f.mehrfach->text(), QStringLiteral("&Mehrfachauswahl"));
    QVERIFY(!f.mehrfach->isChecked());
    QCOMPARE(f.ok->text(), QStringLiteral("&OK"));
    QCOMPARE(f.abbrechen->text(), QStringLiteral("&Abbrechen"));
    QVERIFY(f.ok->isDefault());
    QVERIFY(!f.ok->icon().isNull());
    QVERIFY(!f.abbrechen->icon().isNull());

    // The position choice kind: whole rows, one at a time, no prices.
    QCOMPARE(f.tab->getTabellenTyp(), int(KordoPositionsTable::TypPositionsAuswahl));
    QCOMPARE(f.tab->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(f.tab->selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(f.tab->isColumnHidden(KordoPositionsTable::SpBrutto));
    QVERIFY(f.tab->isColumnHidden(KordoPositionsTable::SpStatus));
    QVERIFY(!f.tab->isColumnHidden(KordoPositionsTable::SpOffeneMenge));
    QCOMPARE(ids(f.tab->getPositionen()), (QList<int>{601, 602, 607}));
    // Row 0 is chosen from the start, so OK returns a line without any click in the table.
    QCOMPARE(f.tab->getSelectedRows(), QList<int>{0});

    // Check box left of the buttons, all in one row under the table.
    dialog.show();
    // The layout has placed the widgets for certain only after the window was exposed; positions
    // are compared after this wait.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(f.mehrfach->geometry().right() < f.ok->geometry().left());
    QVERIFY(f.ok->geometry().right() < f.abbrechen->geometry().left());
    QVERIFY(f.tab->geometry().bottom() < f.ok->geometry().top());
    QVERIFY(f.info->geometry().bottom() < f.tab->geometry().top());
    WidgetEingabe::bild(&dialog, QStringLiteral("positionsauswahl"));
}

void TestDlgKordoPositionsAuswahl::okTakesThePreselectedRow()
{
    DlgKordoPositionsAuswahl dialog({gefunden().at(0), gefunden().at(1)}, QStringLiteral("BP 100"));
    Form f(&dialog);
    // Clicked as soon as the dialog runs.
    QTimer::singleShot(0, f.ok, [&f]() { QTest::mouseClick(f.ok, Qt::LeftButton); });
    // exec() blocks until the dialog closes, so the click had to be queued before it. The result 1
    // is QDialog::Accepted.
    QCOMPARE(dialog.exec(), 1);
    QCOMPARE(ids(dialog.getMarkiertePositionen()), QList<int>{601});
}

void TestDlgKordoPositionsAuswahl::acceptByRow_data()
{
    QTest::addColumn<bool>("doppelklick");
    QTest::newRow("double click") << true;
    QTest::newRow("Enter") << false;
}

void TestDlgKordoPositionsAuswahl::acceptByRow()
{
    QFETCH(bool, doppelklick);
    DlgKordoPositionsAuswahl dialog(gefunden(), QStringLiteral("BP 100"));
    Form f(&dialog);
    QVERIFY(zeigeAktiv(&dialog));
    // The spy counts how often the dialog was accepted; result() alone would not show a second
    // acceptance by the same action.
    QSignalSpy angenommen(&dialog, &QDialog::accepted);

    if (doppelklick) {
        TabellenTest::doppelklick(f.tab, zeilenMitte(f.tab, 2));
    } else {
        // The click moves the current row from the preselected 0 to 2, so Return has to deliver
        // 607 and not 601.
        QTest::mouseClick(f.tab->viewport(), Qt::LeftButton, Qt::NoModifier, zeilenMitte(f.tab, 2));
        QTest::keyClick(f.tab, Qt::Key_Return);
    }
    QCOMPARE(angenommen.count(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(ids(dialog.getMarkiertePositionen()), QList<int>{607});
}

void TestDlgKordoPositionsAuswahl::cancel()
{
    DlgKordoPositionsAuswahl dialog(gefunden(), QStringLiteral("BP 100"));
    Form f(&dialog);
    QVERIFY(zeigeAktiv(&dialog));
    QTest::mouseClick(f.abbrechen, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Rejected is also the result of a dialog that was never closed, so only this check shows that
    // the button ended it.
    QVERIFY(!dialog.isVisible());
}

void TestDlgKordoPositionsAuswahl::multipleChoice()
{
    DlgKordoPositionsAuswahl dialog(gefunden(), QStringLiteral("BP 100"));
    Form f(&dialog);
    QVERIFY(zeigeAktiv(&dialog));

    QTest::mouseClick(f.mehrfach, Qt::LeftButton);
    QVERIFY(f.mehrfach->isChecked());
    QCOMPARE(f.tab->selectionMode(), QAbstractItemView::ExtendedSelection);

    // Picked from the bottom up; the lines come back in row order.
    QTest::mouseClick(f.tab->viewport(), Qt::LeftButton, Qt::NoModifier, zeilenMitte(f.tab, 2));
    QTest::mouseClick(f.tab->viewport(), Qt::LeftButton, Qt::ControlModifier, zeilenMitte(f.tab, 0));
    // This last click makes row 1 the current one, which is why 602 is what remains once the box
    // is unticked below.
    QTest::mouseClick(f.tab->viewport(), Qt::LeftButton, Qt::ControlModifier, zeilenMitte(f.tab, 1));
    QCOMPARE(ids(dialog.getMarkiertePositionen()), (QList<int>{601, 602, 607}));

    // Unticked: only the current row stays chosen.
    QTest::mouseClick(f.mehrfach, Qt::LeftButton);
    QCOMPARE(f.tab->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(f.tab->currentRow(), 1);
    QCOMPARE(ids(dialog.getMarkiertePositionen()), QList<int>{602});

    QTest::mouseClick(f.ok, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestDlgKordoPositionsAuswahl::singleChoiceWhenHidden()
{
    DlgKordoPositionsAuswahl dialog(gefunden(), QStringLiteral("BP 100"));
    Form f(&dialog);
    dialog.setMehrfachAuswahlVisible(false);
    QVERIFY(zeigeAktiv(&dialog));
    QVERIFY(!f.mehrfach->isVisible());
    QVERIFY(!f.mehrfach->isChecked());

    QTest::mouseClick(f.tab->viewport(), Qt::LeftButton, Qt::NoModifier, zeilenMitte(f.tab, 0));
    // In the extended mode Control and Shift would add rows. With the box hidden the table stays
    // in single selection, so one row is left after the three clicks.
    QTest::mouseClick(f.tab->viewport(), Qt::LeftButton, Qt::ControlModifier, zeilenMitte(f.tab, 2));
    QTest::mouseClick(f.tab->viewport(), Qt::LeftButton, Qt::ShiftModifier, zeilenMitte(f.tab, 1));
    QCOMPARE(f.tab->getSelectedRows().size(), 1);
    QCOMPARE(dialog.getMarkiertePositionen().size(), 1);

    // Hiding a ticked choice unticks it.
    dialog.setMehrfachAuswahlVisible(true);
    QTest::mouseClick(f.mehrfach, Qt::LeftButton);
    QVERIFY(f.mehrfach->isChecked());
    dialog.setMehrfachAuswahlVisible(false);
    QVERIFY(!f.mehrfach->isChecked());
}

void TestDlgKordoPositionsAuswahl::noLines()
{
    // Nothing found or nothing current: the dialog still works and returns
    // no line.
    DlgKordoPositionsAuswahl dialog({}, QStringLiteral("X"));
    Form f(&dialog);
    QVERIFY(zeigeAktiv(&dialog));
    // Ticking and unticking runs the mode change both ways while there is no current row to keep.
    QTest::mouseClick(f.mehrfach, Qt::LeftButton);
    QTest::mouseClick(f.mehrfach, Qt::LeftButton);
    QTest::keyClick(f.tab, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.getMarkiertePositionen().isEmpty());
}

void TestDlgKordoPositionsAuswahl::windowGeometryKept()
{
    const QPoint position(20, 50);
    const QSize groesse(700, 320);
    {
        // The inner scope destroys this dialog before the settings are examined, so its geometry
        // has to be stored by then.
        DlgKordoPositionsAuswahl dialog(gefunden(), QStringLiteral("BP 100"));
        QVERIFY(zeigeAktiv(&dialog));
        dialog.move(position);
        dialog.resize(groesse);
        // The window system may apply the new size later, hence the comparison that waits.
        QTRY_COMPARE(dialog.size(), groesse);
    }
    QVERIFY(KordoSettings::instance()->getTzSettings()->hasWindowGeometry(QStringLiteral("DlgKordoPositionsAuswahl")));

    DlgKordoPositionsAuswahl wieder(gefunden(), QStringLiteral("BP 100"));
    // The second dialog is not shown; size and position must already be restored when its
    // constructor returns.
    QCOMPARE(wieder.size(), groesse);
    QCOMPARE(wieder.pos(), position);
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestDlgKordoPositionsAuswahl)

#include "tst_dlgkordopositionsauswahl.moc"
