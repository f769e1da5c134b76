#include "client/basket/kordopositionstable.h"
#include "client/documents/dlgkordopositionsauswahl.h"
#include "client/documents/widkordorueckgaben.h"
#include "tests/client/documents/reitertesthilfe.h"
#include "tests/client/positionstesthilfe.h"
#include "tests/support/fensterfolge.h"
#include "tests/support/sachbearbeiter.h"
#include "tests/support/scannerstoss.h"
#include "tests/support/scanvorfenster.h"
#include "tests/support/xtastatur.h"
#include "utils/tzwarten.h"
#include "widgets/tzvorauseingabe.h"
#include "widgets/tzwartedialog.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QtTest>

#include <optional>

using namespace ReiterTest;
using Antwort = TestPelmoraServer::Antwort;
using T = KordoPositionsTable;

// The search field of "Rückgaben" as a clerk's barcode scanner types into
// it: keys typed through the X server, which reach the program while it
// still searches the number before.
class TestWidKordoRueckgabenXTasten : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void scannedBurstEachItsOwnReturnLine_data();
    void scannedBurstEachItsOwnReturnLine();
    void invoiceChoiceAnsweredByHand_data();
    void invoiceChoiceAnsweredByHand();
    void creditNoteRightAfterTheBoxOfANumberNotFound_data();
    void creditNoteRightAfterTheBoxOfANumberNotFound();
    void scanWhileTheCreditNoteStands_data();
    void scanWhileTheCreditNoteStands();

private:
    // The tab is shown and has the X input focus in its search field.
    bool zeigeMitFokus();
    T *tabelle() const { return kind<T>(m_tab, "Tab_positionen"); }
    QLineEdit *suchfeld() const { return kind<QLineEdit>(m_tab, "Lineed_artikelnummer"); }

    TestPelmoraServer m_server;
    WidKordoRueckgaben *m_tab = nullptr;
};

void TestWidKordoRueckgabenXTasten::initTestCase()
{
    if (!XTastatur::verfuegbar())
        QFAIL("no X server with XTest: this test types through the X server");
    initProgramm();
    QVERIFY(m_server.start());
}

void TestWidKordoRueckgabenXTasten::init()
{
    QVERIFY(WarenkorbTest::setProfilFuer(m_server));
    PositionsTest::standardEinstellungen();
    setConfig();
    m_server.clearAntworten();
    m_server.clearEmpfangen();
    m_tab = new WidKordoRueckgaben;
}

void TestWidKordoRueckgabenXTasten::cleanup()
{
    m_server.clearAntworten();
    delete m_tab;
    m_tab = nullptr;
}

bool TestWidKordoRueckgabenXTasten::zeigeMitFokus()
{
    m_tab->resize(1000, 500);
    m_tab->show();
    m_tab->activateWindow();
    if (!XTastatur::warteAufTastatur(m_tab, 10000))
        return false;
    suchfeld()->setFocus(Qt::OtherFocusReason);
    return XTastatur::warte(QStringLiteral("the keyboard in the search field"),
                            [this]() { return suchfeld()->hasFocus(); }, 5000);
}

void TestWidKordoRueckgabenXTasten::scannedBurstEachItsOwnReturnLine_data()
{
    QTest::addColumn<int>("verzoegerung");
    QTest::addColumn<bool>("ausgelastet");
    QTest::addColumn<int>("zeilen");
    QTest::addColumn<bool>("langsam");
    QTest::newRow("1 ms, idle, empty list") << 1 << false << 0 << false;
    QTest::newRow("5 ms, idle, empty list") << 5 << false << 0 << false;
    QTest::newRow("1 ms, busy, empty list") << 1 << true << 0 << false;
    QTest::newRow("5 ms, busy, empty list") << 5 << true << 0 << false;
    QTest::newRow("1 ms, idle, 200 lines") << 1 << false << 200 << false;
    QTest::newRow("5 ms, busy, 200 lines") << 5 << true << 200 << false;
    // The server answers so late that the window of the wait shows.
    QTest::newRow("1 ms, idle, slow server") << 1 << false << 0 << true;
    QTest::newRow("5 ms, busy, slow server") << 5 << true << 0 << true;
}

// A scanner's burst, each number with its Enter and the next at once, typed
// through the X server; each number has one delivered line open for return.
// Each number is searched once, in order, and becomes its own return line
// with its open quantity as the return quantity: no key doubled, none lost,
// no two numbers run together, no quantity changed, no message.
void TestWidKordoRueckgabenXTasten::scannedBurstEachItsOwnReturnLine()
{
    QFETCH(int, verzoegerung);
    QFETCH(bool, ausgelastet);
    QFETCH(int, zeilen);
    QFETCH(bool, langsam);
    const QStringList nummern{"W712/75", "C30005", "OC92",     "C30007",  "LA101",
                              "OS-64210", "SD-310", "FE-100", "CT1000K1", "0986479R59"};
    TzWarteDialog::install();
    const int anzeigeVorher = TzWarten::setAnzeigeVerzoegerung(langsam ? 40 : TzWarten::getAnzeigeVerzoegerung());
    const auto zurueck = qScopeGuard([anzeigeVorher]() { TzWarten::setAnzeigeVerzoegerung(anzeigeVorher); });
    const int antwortVerzoegerung = langsam ? 250 : 0;
    for (int i = 0; i < zeilen; ++i)
        m_tab->addPosition(zeile(2000 + i, QStringLiteral("LAGER-%1").arg(1000 + i), QStringLiteral("3")));
    // The keyboard of the test types capitals as their key without Shift:
    // the letters arrive small, and the server takes either.
    m_server.setAntwortHandler([&nummern, antwortVerzoegerung](const TestPelmoraServer::Empfang &e) {
        const QString nummer = e.inhalt.documentElement().attribute(QStringLiteral("suchmuster")).toUpper();
        const int index = nummern.indexOf(nummer);
        Antwort antwort = Antwort::mitInhalt(
            listeXml(index < 0 ? QStringList() : QStringList{zeileXml(600 + index, nummer, QString::number(2 + index))}));
        antwort.verzoegerungMs = antwortVerzoegerung;
        return antwort;
    });
    Boxen boxen;
    QVERIFY(zeigeMitFokus());
    auto *vorauseingabe = m_tab->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    RechnerLast last(ausgelastet);
    XTastatur tastatur;
    // Between two numbers the scanner pauses for 0, 30 or 250 ms, so that the
    // next number comes at every moment of the search before: while it waits
    // for the server, as it ends, once the new line is shown.
    tastatur.tippe(nummern.join(QLatin1Char('\r')) + QLatin1Char('\r'), verzoegerung, {0, 30, 250});
    XTASTEN_TRY_VERIFY(tastatur.isFertig(), 10000);
    // What the server sent is read: every key has reached the program.
    QGuiApplication::sync();
    const auto ruhig = [&]() {
        return !vorauseingabe->isOffen() && m_server.empfangen().size() >= nummern.size()
            && tabelle()->rowCount() >= zeilen + nummern.size();
    };
    // The lists say more than a timeout: compared first. Ten look-ups of a
    // slow server take their time on a loaded machine (six in 15 s at load
    // 25 to 30): the wait goes on while they come.
    const bool zurRuhe = XTastatur::warteAufRuhe(
        ruhig, [&]() { return int(m_server.empfangen().size() + tabelle()->rowCount()); });
    QStringList gesucht;
    for (const TestPelmoraServer::Empfang &e : m_server.empfangen())
        gesucht << e.inhalt.documentElement().attribute(QStringLiteral("suchmuster")).toUpper();
    QCOMPARE(gesucht.join(QLatin1Char('|')), nummern.join(QLatin1Char('|')));
    QStringList gelistet;
    QStringList mengen;
    QStringList erwartet;
    for (int row = zeilen; row < tabelle()->rowCount(); ++row) {
        gelistet << tabelle()->getPosition(row)->getArtikelnummer();
        mengen << tabelle()->getPosition(row)->getGutschriftsmenge().toString(QStringLiteral(","));
        erwartet << QString::number(2 + row - zeilen);
    }
    QCOMPARE(gelistet.join(QLatin1Char('|')), nummern.join(QLatin1Char('|')));
    QCOMPARE(mengen, erwartet);
    QCOMPARE(boxen.texte(), QStringList());
    QVERIFY(zurRuhe);
    QCOMPARE(suchfeld()->text().toUpper(), nummern.last());
    QCOMPARE(suchfeld()->selectedText().toUpper(), nummern.last());
}

void TestWidKordoRueckgabenXTasten::invoiceChoiceAnsweredByHand_data()
{
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<int>("takt");
    // His digit and Enter rolled over the keys, as fast as a scanner's.
    QTest::newRow("2 and Enter, 12 ms") << "2\r" << 12;
    QTest::newRow("3 and Enter, 18 ms") << "3\r" << 18;
}

// "0986479R58" was delivered with two invoices: the choice asks which one.
// The clerk marks the second and answers through the X server with a digit
// (the quantity he has in mind) and Enter, rolled over the keys. The two
// keys are his, the choice's, however fast: the list takes no digit, his
// Enter answers with the line marked, which is listed, and nothing of them
// reaches the search field or is searched.
void TestWidKordoRueckgabenXTasten::invoiceChoiceAnsweredByHand()
{
    QFETCH(QString, getippt);
    QFETCH(int, takt);
    const QString nummer = QStringLiteral("0986479R58");
    m_server.setAntwortHandler([&nummer](const TestPelmoraServer::Empfang &e) {
        if (e.inhalt.documentElement().attribute(QStringLiteral("suchmuster")).toUpper() != nummer)
            return Antwort::mitInhalt(listeXml({}));
        return Antwort::mitInhalt(listeXml({zeileXml(600, nummer, QStringLiteral("2")),
                                            zeileXml(700, nummer, QStringLiteral("1"))}));
    });
    Boxen boxen;
    QVERIFY(zeigeMitFokus());
    auto *vorauseingabe = m_tab->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    XTastatur tastatur;
    QString fehler;
    Sachbearbeiter sachbearbeiter(tastatur, [this]() { return QString::number(m_server.empfangen().size()); },
                                  [&](QDialog *dlg) {
                                      if (auto *auswahl = qobject_cast<DlgKordoPositionsAuswahl *>(dlg))
                                          kind<T>(auswahl, "Tab")->selectRow(1);
                                      fehler = Sachbearbeiter::tippeVonHand(tastatur, dlg, {{"Tab", getippt}}, takt,
                                                                            false);
                                  });
    tastatur.scanne({nummer}, 1, 0);
    QVERIFY(XTastatur::warteAufRuhe(
        [&]() {
            return tastatur.isFertig() && !vorauseingabe->isOffen() && !sachbearbeiter.gesehen.isEmpty()
                && !QApplication::activeModalWidget();
        },
        [&]() { return int(m_server.empfangen().size() + sachbearbeiter.gesehen.size() + tabelle()->rowCount()); }));
    QCOMPARE(fehler, QString());
    QCOMPARE(sachbearbeiter.gesehen, sachbearbeiter.gekommen);
    QCOMPARE(sachbearbeiter.fokusse, QStringList{"DlgKordoPositionsAuswahl Tab"});
    QStringList gesucht;
    for (const TestPelmoraServer::Empfang &e : m_server.empfangen())
        gesucht << e.inhalt.documentElement().attribute(QStringLiteral("suchmuster")).toUpper();
    QCOMPARE(gesucht, QStringList{nummer});
    QCOMPARE(tabelle()->rowCount(), 1);
    QCOMPARE(tabelle()->getPositionsID(0), 700);
    QCOMPARE(boxen.texte(), QStringList());
    QCOMPARE(suchfeld()->text(), QString());
}

void TestWidKordoRueckgabenXTasten::creditNoteRightAfterTheBoxOfANumberNotFound_data()
{
    // The number before the box: scanned, or typed by the clerk at 60 ms a
    // key; how long after the box showed he presses Return, and when F12
    // follows the Return's press (before its release: rolled over the keys);
    // how long after the Return the window system tells the program that the
    // tab has the keyboard again (0: as soon as it has it).
    QTest::addColumn<bool>("gescannt");
    QTest::addColumn<bool>("ausgelastet");
    QTest::addColumn<int>("returnNach");
    QTest::addColumn<int>("f12Nach");
    QTest::addColumn<int>("tastaturNach");
    QTest::newRow("scanned, Return after 300 ms, F12 after 130 ms") << true << false << 300 << 130 << 0;
    QTest::newRow("scanned, Return after 200 ms, F12 rolled") << true << false << 200 << 40 << 0;
    // F12 pressed with the Return: the server sends it to the box, which
    // is gone by the time the program reads it.
    QTest::newRow("scanned, Return after 300 ms, F12 with it") << true << false << 300 << 2 << 0;
    QTest::newRow("scanned, Return after 2 s, F12 with it") << true << false << 2000 << 2 << 0;
    QTest::newRow("scanned, busy, Return after 300 ms, F12 with it") << true << true << 300 << 2 << 0;
    QTest::newRow("scanned, busy, Return after 400 ms, F12 after 250 ms") << true << true << 400 << 250 << 0;
    QTest::newRow("typed, Return after 300 ms, F12 after 100 ms") << false << false << 300 << 100 << 0;
    // A busy machine's window manager: F12 waits for the tab to have the
    // keyboard, however long that takes.
    QTest::newRow("scanned, busy, F12 with the Return, the keyboard back 2 s later")
        << true << true << 300 << 2 << 2000;
}

// The server finds nothing for the number: the clerk answers the box that
// says so with Return a moment after it showed and presses F12 right behind
// it to send the credit note for the line listed. The Return closes the
// box, F12 opens "Gutschrift senden" once, which has the keyboard in its
// first field and closes with Escape; no window is left that takes no key.
void TestWidKordoRueckgabenXTasten::creditNoteRightAfterTheBoxOfANumberNotFound()
{
    QFETCH(bool, gescannt);
    QFETCH(bool, ausgelastet);
    QFETCH(int, returnNach);
    QFETCH(int, f12Nach);
    QFETCH(int, tastaturNach);
    m_tab->addPosition(zeile(2000, QStringLiteral("LAGER-1000"), QStringLiteral("3")));
    m_server.setAntwortHandler(
        [](const TestPelmoraServer::Empfang &) { return Antwort::mitInhalt(listeXml(QStringList())); });
    QVERIFY(zeigeMitFokus());
    XTastatur tastatur;
    tastatur.setMitUmschalt(true);
    Fensterfolge folge;
    QStringList boxen;
    std::optional<XTastatur::SpaeteTastatur> spaet;
    folge.schritt("QMessageBox", [&]() {
        boxen << static_cast<QMessageBox *>(QApplication::activeModalWidget())->text();
        const QList<XTastatur::Schritt> hand{{QStringLiteral("Return"), true, returnNach},
                                             {QStringLiteral("F12"), true, f12Nach},
                                             {QStringLiteral("Return"), false, qMax(0, 90 - f12Nach)},
                                             {QStringLiteral("F12"), false, 80}};
        if (tastaturNach == 0) {
            tastatur.drueckeNebenher(hand);
            return;
        }
        // The program is busy while he presses them, and hears only that
        // long later that the tab has the keyboard again.
        spaet.emplace(returnNach + tastaturNach);
        tastatur.druecke(hand);
    });
    int gutschriften = 0;
    QString fokus;
    QString besteller;
    folge.schritt("DlgKordoGutschrift", [&]() {
        ++gutschriften;
        QWidget *dialog = QApplication::activeModalWidget();
        fokus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("Combo_besteller"));
        connect(qobject_cast<QDialog *>(dialog), &QDialog::finished, this,
                [&besteller, combo]() { besteller = combo->currentText(); });
        tastatur.tippe(QStringLiteral("Eva"), 60, {}, 150);
        tastatur.drueckeNebenher({{QStringLiteral("Escape"), true, 300}, {QStringLiteral("Escape"), false, 80}});
    });
    // A window the keys left open is closed, so that the test fails instead
    // of waiting; its name tells which.
    folge.setSpaetestens(8000);
    bool fertig = false;
    {
        RechnerLast last(ausgelastet);
        if (gescannt)
            tastatur.scanne({QStringLiteral("4711X")}, 2, 0);
        else
            tastatur.tippe(QStringLiteral("4711X\r"), 60);
        fertig = XTastatur::warte(
            QStringLiteral("the box and \"Gutschrift senden\" answered and closed"),
            [&]() { return (folge.isFertig() && !QApplication::activeModalWidget()) || !folge.liegengeblieben.isEmpty(); },
            12000);
    }
    QVERIFY(tastatur.warteBisAngekommen());
    QTest::qWait(0);
    QCOMPARE(folge.liegengeblieben, QStringList());
    QCOMPARE(boxen, QStringList{QStringLiteral("Für \"4711X\" konnte keine Position für eine Rückgabe gefunden werden.")});
    QCOMPARE(gutschriften, 1);
    QCOMPARE(fokus, QStringLiteral("Combo_besteller"));
    QCOMPARE(besteller, QStringLiteral("Eva"));
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(tabelle()->rowCount(), 1);
    QStringList gesucht;
    for (const TestPelmoraServer::Empfang &e : m_server.empfangen()) {
        if (e.inhalt.documentElement().hasAttribute(QStringLiteral("suchmuster")))
            gesucht << e.inhalt.documentElement().attribute(QStringLiteral("suchmuster")).toUpper();
    }
    QCOMPARE(gesucht, QStringList{QStringLiteral("4711X")});
    QCOMPARE(suchfeld()->text().toUpper(), QStringLiteral("4711X"));
    QVERIFY(fertig);
    // The keyboard is back in the tab's search field.
    XTASTEN_TRY_VERIFY(suchfeld()->hasFocus(), 10000);
}

void TestWidKordoRueckgabenXTasten::scanWhileTheCreditNoteStands_data()
{
    QTest::addColumn<bool>("ausgelastet");
    QTest::newRow("idle") << false;
    QTest::newRow("busy") << true;
}

// The clerk sends the credit note of the line listed (F12), and a code is
// scanned while "Gutschrift senden" stands: it types nothing into the
// dialog's fields and does not send it. He leaves the dialog with Escape;
// then the code is searched in "Rückgaben", as its own line.
void TestWidKordoRueckgabenXTasten::scanWhileTheCreditNoteStands()
{
    QFETCH(bool, ausgelastet);
    m_tab->addPosition(zeile(2000, QStringLiteral("LAGER-1000"), QStringLiteral("3")));
    m_server.setAntwortHandler([](const TestPelmoraServer::Empfang &e) {
        const QString nummer = e.inhalt.documentElement().attribute(QStringLiteral("suchmuster")).toUpper();
        return Antwort::mitInhalt(listeXml(nummer.isEmpty() ? QStringList()
                                                            : QStringList{zeileXml(601, nummer, QStringLiteral("2"))}));
    });
    QVERIFY(zeigeMitFokus());
    auto *vorauseingabe = m_tab->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    const auto gesucht = [this]() {
        QStringList liste;
        for (const TestPelmoraServer::Empfang &e : m_server.empfangen()) {
            if (e.inhalt.documentElement().hasAttribute(QStringLiteral("suchmuster")))
                liste << e.inhalt.documentElement().attribute(QStringLiteral("suchmuster")).toUpper();
        }
        return liste;
    };
    XTastatur tastatur;
    ScanVorFenster sachbearbeiter(tastatur, QStringLiteral("4711X"), ausgelastet,
                                  [vorauseingabe]() { return vorauseingabe->hatEingabe(); }, gesucht);
    tastatur.druecke({{QStringLiteral("F12"), true}, {QStringLiteral("F12"), false, 30}});
    QVERIFY(QTest::qWaitFor([&sachbearbeiter]() { return sachbearbeiter.isFertig(); }, 10000));
    QCOMPARE(sachbearbeiter.fenster, QStringLiteral("DlgKordoGutschrift"));
    QVERIFY2(sachbearbeiter.standNachScan, "the scan answered the window");
    QCOMPARE(sachbearbeiter.nachScan, sachbearbeiter.vorher);
    QCOMPARE(sachbearbeiter.gesuchtNachScan, QStringList());
    QVERIFY(sachbearbeiter.verlassen);
    QCOMPARE(sachbearbeiter.danach, QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(tastatur.isFertig() && !QApplication::activeModalWidget() && !vorauseingabe->isOffen()
                                 && tabelle()->rowCount() >= 2,
                             10000);
    // Nothing was sent; the code is its own line.
    QCOMPARE(gesucht(), QStringList{QStringLiteral("4711X")});
    QCOMPARE(tabelle()->rowCount(), 2);
    QCOMPARE(tabelle()->getPosition(1)->getArtikelnummer().toUpper(), QStringLiteral("4711X"));
}

QTEST_MAIN(TestWidKordoRueckgabenXTasten)
#include "tst_widkordorueckgabenxtasten.moc"
