/*
 * Tests the vehicle selection dialog through its static calls, which return a vehicle id once the
 * user is done. These calls block while a dialog is open, so each test first tells m_lauf.benutzer
 * how to answer, by dialog name, and then makes the call. The answers record what they see in
 * local strings that are compared afterwards. One dialog instance serves the whole run and keeps
 * its lists, code and size, so cleanup() clears the code, and the order of the test functions
 * matters.
 */
#include "tecdoc/widgets/dlgtecdocfahrzeugauswahl.h"

#include "tests/support/widgeteingabe.h"
#include "tests/tecdoc/widgets/fahrzeugtesthilfe.h"
#include "utils/tzwidgetutils.h"
#include "widgets/views/tztable.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace FahrzeugTestHilfe;

// The one vehicle selection dialog of the run, reached through its static
// operations as the catalogue window reaches it. The dialog lives across the
// test functions, as it lives across the searches of a run.
class TestDlgTecDocFahrzeugAuswahl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void form();
    void codeAuswahlMitEinemTreffer();
    void codeAuswahlAbgebrochenZeigtAlles();
    void auswahlZeigtAuchEinenTreffer();
    void auswahlDirekt();
    void okOhneFahrzeug();
    void returnWaehlt();
    void zweiteNutzungBehaeltZustand();
    void codeOhneEingabe();
    void namenDesKatalogfensters();

private:
    // Pointers to the dialog's children, found by object name. The dialog owns them, and one stays
    // null if its name or type does not match the form.
    struct Teile
    {
        WidTecDocFahrzeugAuswahl *finder = nullptr;
        TzTable *herstellerModelle = nullptr;
        TzTable *fahrzeuge = nullptr;
        QLineEdit *suche = nullptr;
        QPushButton *ok = nullptr;
        QPushButton *abbrechen = nullptr;
    };
    static Teile teile(QDialog *dialog);
    static void klickeZelle(TzTable *tab, int row, int column, bool doppelt = false);

    Testlauf m_lauf;
    // Bound to a member of m_lauf, so it has to be declared after it.
    Katalog &m_katalog = m_lauf.katalog;
    // New for each test function, while the dialog lives on and is handed the current one with
    // each call.
    std::unique_ptr<TecDocConnector> m_connector;
};

TestDlgTecDocFahrzeugAuswahl::Teile TestDlgTecDocFahrzeugAuswahl::teile(QDialog *dialog)
{
    Teile t;
    t.finder = dialog->findChild<WidTecDocFahrzeugAuswahl *>(QStringLiteral("WidAuswahl"));
    t.herstellerModelle = dialog->findChild<TzTable *>(QStringLiteral("Tab_hersteller_modelle"));
    t.fahrzeuge = dialog->findChild<TzTable *>(QStringLiteral("Tab_fahrzeuge"));
    t.suche = dialog->findChild<QLineEdit *>(QStringLiteral("Lineed_suche"));
    t.ok = dialog->findChild<QPushButton *>(QStringLiteral("But_ok"));
    t.abbrechen = dialog->findChild<QPushButton *>(QStringLiteral("But_abbrechen"));
    return t;
}

// Clicks the centre of a cell. The window is activated first, and the cell has to be scrolled into
// view, because visualRect works in viewport coordinates. With doppelt the plain click still comes
// first, as with a real mouse.
void TestDlgTecDocFahrzeugAuswahl::klickeZelle(TzTable *tab, int row, int column, bool doppelt)
{
    aktivieren(tab);
    const QPoint mitte = tab->visualRect(tab->getModel()->index(row, column)).center();
    QTest::mouseClick(tab->viewport(), Qt::LeftButton, Qt::NoModifier, mitte);
    if (doppelt)
        QTest::mouseDClick(tab->viewport(), Qt::LeftButton, Qt::NoModifier, mitte);
}

void TestDlgTecDocFahrzeugAuswahl::initTestCase()
{
    QVERIFY2(m_lauf.start(), qPrintable(m_katalog.server.zertifikat().getFehler()));
    m_katalog.store->remove(QStringLiteral("Anpassen"));
}

void TestDlgTecDocFahrzeugAuswahl::init()
{
    m_lauf.beginne();
    m_connector = m_katalog.connector();
}

void TestDlgTecDocFahrzeugAuswahl::cleanup()
{
    // The outcome is kept and checked last: a failing QVERIFY2 leaves the function, and the code
    // and connector would then carry over into the next test.
    const QString fehler = m_lauf.beende();
    // The next search starts without a code, as after "Code löschen".
    DlgTecDocFahrzeugAuswahl::getInstance(m_connector.get())->getAuswahl()->setCode(QString(), {});
    m_connector.reset();
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
}

// Has to stay the first test, as QtTest runs the slots in the order of their declaration. The size
// check needs a dialog without stored geometry, and the next test already finds one in the store.
void TestDlgTecDocFahrzeugAuswahl::form()
{
    DlgTecDocFahrzeugAuswahl *dialog = DlgTecDocFahrzeugAuswahl::getInstance(m_connector.get());
    QCOMPARE(DlgTecDocFahrzeugAuswahl::getInstance(m_connector.get()), dialog);
    QVERIFY(!dialog->parent());
    QVERIFY(dialog->isModal());
    QVERIFY(dialog->isHidden());
    // Without a stored geometry it opens as wide as the vehicles table wants,
    // within its screen.
    QCOMPARE(dialog->size(), Tz::getErsteGroesse(DlgTecDocFahrzeugAuswahl::ErsteGroesse, dialog->minimumSizeHint(),
                                                 dialog->screen()->availableGeometry()));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Fahrzeugauswahl"));
    QVERIFY(!dialog->windowIcon().isNull());
    // Masked, so the dialog may have further window flags as long as the common ones are all set.
    QCOMPARE(dialog->windowFlags() & Tz::getDialogWindowFlags(), Tz::getDialogWindowFlags());
    QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    const Teile t = teile(dialog);
    QCOMPARE(t.finder, dialog->getAuswahl());
    QCOMPARE(t.finder->sizePolicy().verticalStretch(), 1);
    QCOMPARE(t.finder->getConnector(), m_connector.get());
    QCOMPARE(t.ok->text(), QStringLiteral("&OK"));
    QCOMPARE(t.abbrechen->text(), QStringLiteral("&Abbrechen"));
    QVERIFY(!t.ok->icon().isNull());
    QVERIFY(!t.abbrechen->icon().isNull());
    // The finder holds the passenger cars of the connector's vehicle type.
    QCOMPARE(t.herstellerModelle->rowCount(), 6);
    QVERIFY(!dialog->getGewaehlteFahrzeugID().isValid());
}

// One match is enough for an answer: "akl" is typed, comes back as "AKL" and gives vehicle 5001.
// The input box is the one dialog shown, yet a geometry is stored for the hidden selection dialog.
void TestDlgTecDocFahrzeugAuswahl::codeAuswahlMitEinemTreffer()
{
    m_lauf.benutzer->gibCodeEin(QStringLiteral("akl"));
    QString code;
    QCOMPARE(DlgTecDocFahrzeugAuswahl::codeAuswahl(m_connector.get(), false, &code), pkw(5001));
    QCOMPARE(code, QStringLiteral("AKL"));
    // The dialog itself never showed.
    QCOMPARE(m_lauf.benutzer->gezeigt, QStringList{ "TzInputDialog" });
    QVERIFY(DlgTecDocFahrzeugAuswahl::getInstance(m_connector.get())->isHidden());
    QVERIFY(m_katalog.store->hasWindowGeometry(QStringLiteral("DlgTecDocFahrzeugAuswahl")));
}

// Cancelling the code input does not cancel the selection. The old code AGR is offered as the
// default, then dropped, and the dialog opens with all six rows and no code.
void TestDlgTecDocFahrzeugAuswahl::codeAuswahlAbgebrochenZeigtAlles()
{
    DlgTecDocFahrzeugAuswahl::getInstance(m_connector.get())->getAuswahl()->setCode(QStringLiteral("AGR"), {});
    m_lauf.benutzer->brichEingabeAb();
    QString zustand;
    // Registered before the call, because codeAuswahl does not return until the dialog closes. The
    // state goes into a string, since a failing QCOMPARE inside the lambda would leave just the
    // lambda.
    m_lauf.benutzer->beantworte(QStringLiteral("DlgTecDocFahrzeugAuswahl"), [&zustand](QDialog *dialog) {
        const Teile t = teile(dialog);
        zustand = QStringLiteral("%1 Zeilen, Code '%2'").arg(t.herstellerModelle->rowCount()).arg(t.finder->getCode());
        aktivieren(dialog);
        QTest::keyClicks(t.suche, QStringLiteral("passat"));
        WidgetEingabe::bild(dialog, QStringLiteral("dlgtecdocfahrzeugauswahl"));
        // The double click on the second vehicle both chooses it and closes the dialog, with no
        // click on OK.
        klickeZelle(t.fahrzeuge, 1, 1, true);
    });
    // Starts with a text so that the check for an empty code proves it was overwritten.
    QString code = QStringLiteral("alt");
    QCOMPARE(DlgTecDocFahrzeugAuswahl::codeAuswahl(m_connector.get(), false, &code), pkw(19035));
    QCOMPARE(m_lauf.benutzer->eingabeVorgaben, QStringList{ "AGR" });
    QCOMPARE(zustand, QStringLiteral("6 Zeilen, Code ''"));
    QVERIFY(code.isEmpty());
    QVERIFY(DlgTecDocFahrzeugAuswahl::getInstance(m_connector.get())->isHidden());
}

// With false as the third argument the dialog opens even for a single match. The state "1/1/0/1"
// reads: one model, one vehicle, row 0 current, hints visible. Since that row is already current,
// OK alone returns 5001.
void TestDlgTecDocFahrzeugAuswahl::auswahlZeigtAuchEinenTreffer()
{
    QString zustand;
    m_lauf.benutzer->beantworte(QStringLiteral("DlgTecDocFahrzeugAuswahl"), [&zustand](QDialog *dialog) {
        const Teile t = teile(dialog);
        const bool hinweise = !dialog->findChild<QGroupBox *>(QStringLiteral("Group_identifikationshinweise"))->isHidden();
        zustand = QStringLiteral("%1/%2/%3/%4")
                      .arg(t.herstellerModelle->rowCount())
                      .arg(t.fahrzeuge->rowCount())
                      .arg(t.fahrzeuge->currentRow())
                      .arg(hinweise);
        QTest::mouseClick(t.ok, Qt::LeftButton);
    });
    const DlgTecDocFahrzeugAuswahl::Hinweise hinweise{ { "Kennzeichen", "B-AB 123" }, { "Motor", "AKL" } };
    QCOMPARE(DlgTecDocFahrzeugAuswahl::auswahl(m_connector.get(), QStringLiteral("AKL"), false, hinweise), pkw(5001));
    QCOMPARE(zustand, QStringLiteral("1/1/0/1"));
    QCOMPARE(DlgTecDocFahrzeugAuswahl::getInstance(m_connector.get())->getGewaehlteFahrzeugID(), pkw(5001));
}

// With true as the third argument a single match is returned without any dialog, so the list of
// shown dialogs is still empty after the first call.
void TestDlgTecDocFahrzeugAuswahl::auswahlDirekt()
{
    QCOMPARE(DlgTecDocFahrzeugAuswahl::auswahl(m_connector.get(), QStringLiteral("AKL"), true, {}), pkw(5001));
    QCOMPARE(m_lauf.benutzer->gezeigt, QStringList());

    // Two vehicles: the dialog opens; cancelled it gives {-1, 0}.
    m_lauf.benutzer->beantworte(QStringLiteral("DlgTecDocFahrzeugAuswahl"), [](QDialog *dialog) {
        QTest::mouseClick(teile(dialog).abbrechen, Qt::LeftButton);
    });
    // This id counts as not valid, so callers can test a cancelled selection with isValid().
    QCOMPARE(DlgTecDocFahrzeugAuswahl::auswahl(m_connector.get(), QStringLiteral("AGR"), true, {}), ID(-1, 0));
    QCOMPARE(m_lauf.benutzer->gezeigt, QStringList{ "DlgTecDocFahrzeugAuswahl" });
}

// OK without a vehicle reports a message and keeps the dialog open, so the answer has to cancel it
// afterwards. The flag starts as false, so the test also fails if the dialog never opened.
void TestDlgTecDocFahrzeugAuswahl::okOhneFahrzeug()
{
    bool offenNachOk = false;
    m_lauf.benutzer->beantworte(QStringLiteral("DlgTecDocFahrzeugAuswahl"), [&offenNachOk](QDialog *dialog) {
        const Teile t = teile(dialog);
        QTest::mouseClick(t.ok, Qt::LeftButton);
        offenNachOk = dialog->isVisible();
        QTest::mouseClick(t.abbrechen, Qt::LeftButton);
    });
    // Two models and no vehicle shown.
    QCOMPARE(DlgTecDocFahrzeugAuswahl::auswahl(m_connector.get(), QStringLiteral("AFN"), false, {}), ID(-1, 0));
    QVERIFY(offenNachOk);
    QCOMPARE(m_lauf.benutzer->meldungen, QStringList{ "Es muss ein Fahrzeug ausgewählt werden." });
}

void TestDlgTecDocFahrzeugAuswahl::returnWaehlt()
{
    m_lauf.benutzer->beantworte(QStringLiteral("DlgTecDocFahrzeugAuswahl"), [](QDialog *dialog) {
        const Teile t = teile(dialog);
        // The window must be active before setFocus, or the table would not get the keyboard
        // focus.
        aktivieren(dialog);
        t.fahrzeuge->setFocus();
        // Code AGR lists two vehicles with 5003 current, so one step down reaches 5004, and Return
        // accepts it like OK.
        QTest::keyClick(t.fahrzeuge, Qt::Key_Down);
        QTest::keyClick(t.fahrzeuge, Qt::Key_Return);
    });
    QCOMPARE(DlgTecDocFahrzeugAuswahl::auswahl(m_connector.get(), QStringLiteral("AGR"), false, {}), pkw(5004));
}

// The first call leaves code AGR and a size of 800 by 500 behind, even though it is cancelled. The
// second call must find both again.
void TestDlgTecDocFahrzeugAuswahl::zweiteNutzungBehaeltZustand()
{
    m_lauf.benutzer->beantworte(QStringLiteral("DlgTecDocFahrzeugAuswahl"), [](QDialog *dialog) {
        dialog->resize(800, 500);
        QTest::mouseClick(teile(dialog).abbrechen, Qt::LeftButton);
    });
    QVERIFY(!DlgTecDocFahrzeugAuswahl::auswahl(m_connector.get(), QStringLiteral("AGR"), false, {}).isValid());
    QCOMPARE(m_katalog.store->getWindowSize(QStringLiteral("DlgTecDocFahrzeugAuswahl")), QSize(800, 500));

    // A later use with another connector: the text form of a vehicle id
    // changes nothing, so the dialog shows the lists and code of the first use.
    m_connector = m_katalog.connector();
    QString zustand;
    QSize groesse;
    m_lauf.benutzer->beantworte(QStringLiteral("DlgTecDocFahrzeugAuswahl"), [&](QDialog *dialog) {
        const Teile t = teile(dialog);
        groesse = dialog->size();
        zustand = t.finder->getCode() + QLatin1Char('/') + t.herstellerModelle->getString(0, 3) + QLatin1Char('/')
                  + QString::number(t.fahrzeuge->rowCount());
        QTest::mouseClick(t.ok, Qt::LeftButton);
    });
    // OK returns 5003, the first vehicle of the kept AGR list, and not the 5004 named in the text:
    // "P:5004" neither filters nor selects.
    QCOMPARE(DlgTecDocFahrzeugAuswahl::auswahl(m_connector.get(), QStringLiteral("P:5004"), false, {}), pkw(5003));
    QCOMPARE(zustand, QStringLiteral("AGR/GOLF IV/2"));
    QCOMPARE(groesse, QSize(800, 500));
}

// With true as the second argument the passed code is used without asking, so the input box does
// not appear. The two matches still open the dialog, and the caller's "agr" stays in lower case,
// unlike a typed code.
void TestDlgTecDocFahrzeugAuswahl::codeOhneEingabe()
{
    QString bekannt;
    m_lauf.benutzer->beantworte(QStringLiteral("DlgTecDocFahrzeugAuswahl"), [&bekannt](QDialog *dialog) {
        const Teile t = teile(dialog);
        bekannt = QString::number(t.fahrzeuge->rowCount());
        QTest::mouseClick(t.ok, Qt::LeftButton);
    });
    QString code = QStringLiteral("agr");
    QCOMPARE(DlgTecDocFahrzeugAuswahl::codeAuswahl(m_connector.get(), true, &code), pkw(5003));
    QCOMPARE(bekannt, QStringLiteral("2"));
    QCOMPARE(code, QStringLiteral("agr"));
    QCOMPARE(m_lauf.benutzer->gezeigt, QStringList{ "DlgTecDocFahrzeugAuswahl" });
}

// Two further static calls lead to the same selection: one asks for the code, the other takes it
// as an argument. Both codes have a single match here, so no answer for the selection dialog is
// set up.
void TestDlgTecDocFahrzeugAuswahl::namenDesKatalogfensters()
{
    m_lauf.benutzer->gibCodeEin(QStringLiteral("AKL"));
    QCOMPARE(DlgTecDocFahrzeugAuswahl::getFahrzeugID(m_connector.get()), pkw(5001));
    QCOMPARE(DlgTecDocFahrzeugAuswahl::getFahrzeugIDByCode(m_connector.get(), QStringLiteral("0603 454"), true, {}),
             pkw(19034));
}

QTEST_MAIN(TestDlgTecDocFahrzeugAuswahl)
#include "tst_dlgtecdocfahrzeugauswahl.moc"
