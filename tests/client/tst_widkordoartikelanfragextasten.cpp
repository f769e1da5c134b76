#include "client/basket/dlgkordoartikelauswahl.h"
#include "client/basket/dlgkordomanuellerartikel.h"
#include "client/basket/dlgkordostaffelinfo.h"
#include "client/basket/kordotable.h"
#include "client/documents/dlgkordobestellen.h"
#include "client/widkordoartikelanfrage.h"
#include "tests/client/anfragereitertesthilfe.h"
#include "tests/client/documents/reitertesthilfe.h"
#include "tests/support/fensterfolge.h"
#include "tests/support/fremdprogramm.h"
#include "tests/support/sachbearbeiter.h"
#include "tests/support/scanvorfenster.h"
#include "tests/support/scannerstoss.h"
#include "tests/support/xtastatur.h"
#include "tests/support/xtastenzeiten.h"
#include "tests/widgets/import/csvimporttesthilfe.h"
#include "tecdoc/tecdocartikel.h"
#include "tecdoc/tecdocartikelinfo.h"
#include "utils/tzwarten.h"
#include "widgets/import/dlgcsvimport.h"
#include "widgets/infobox.h"
#include "widgets/tzcompleter.h"
#include "widgets/tzvorauseingabe.h"
#include "widgets/tzwartedialog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QLineEdit>
#include <QPushButton>
#include <QMessageBox>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QtTest>

#include <optional>
#include <utility>

using namespace AnfrageReiterTest;
using W = WidKordoArtikelAnfrage;

// The basket's number field as a clerk's barcode scanner types into it: keys
// typed through the X server, which reach the program while it works on the
// number before.
class TestWidKordoArtikelAnfrageXTasten : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void scannedBurstEachItsOwnLookUp_data();
    void scannedBurstEachItsOwnLookUp();
    void numberTypedIntoTheQuantityCellIsLookedUp_data();
    void numberTypedIntoTheQuantityCellIsLookedUp();
    void quantityTypedBeforeAScanStaysWithItsLine_data();
    void quantityTypedBeforeAScanStaysWithItsLine();
    void choiceTakesOnlyKeysPressedAfterIt_data();
    void choiceTakesOnlyKeysPressedAfterIt();
    void keysTypedIntoTheChoice_data();
    void keysTypedIntoTheChoice();
    void burstWhileTheWaitShows_data();
    void burstWhileTheWaitShows();
    void altLetterAnswersTheDuplicateQuestion_data();
    void altLetterAnswersTheDuplicateQuestion();
    void scansWaitForTheWindowsOfTheLookUps_data();
    void scansWaitForTheWindowsOfTheLookUps();
    void unknownArticleTypedByHand_data();
    void unknownArticleTypedByHand();
    void questionAnsweredByHand_data();
    void questionAnsweredByHand();
    void digitsIntoThePriceTiersAreTheQuantity_data();
    void digitsIntoThePriceTiersAreTheQuantity();
    void keyboardBackAfterTheWindowOfTheLookUp_data();
    void keyboardBackAfterTheWindowOfTheLookUp();
    void codeScannedAtARefusedQuantityIsLookedUp();
    void scanWhileAWindowStands_data();
    void scanWhileAWindowStands();
    void personsKeysBeforeAScanStayInTheWindow_data();
    void personsKeysBeforeAScanStayInTheWindow();
    void scanWhileAChoiceOfAnotherRoadStands_data();
    void scanWhileAChoiceOfAnotherRoadStands();
    void scanWhileAListOrAMenuIsOpen_data();
    void scanWhileAListOrAMenuIsOpen();
    void shortcutBehindTheReturnOfABoxActs_data();
    void shortcutBehindTheReturnOfABoxActs();
    void keysTypedBeforeAQuestionOfTheLookUp_data();
    void keysTypedBeforeAQuestionOfTheLookUp();

private:
    // The window is shown and has the X input focus in the number field.
    bool zeigeMitFokus();
    // The same, with "Exakte Suche" ticked; the keeper of the number field's
    // keys typed ahead, null when the window did not get the keyboard.
    TzVorauseingabe *zeigeExaktMitFokus();
    // Scans the codes, a scanner's 1 ms a key and the pause between them,
    // on a loaded machine where asked, while the clerk answers the window
    // of a look-up, and waits until the program is at rest: every key
    // typed, the window seen and gone, a line there, nothing typed ahead
    // waiting. False when it stood still.
    bool scanneBisBeantwortet(XTastatur &tastatur, const QStringList &codes, int pauseMs, bool ausgelastet,
                              const Sachbearbeiter &sachbearbeiter);
    // Sales prices are shown (a look-up of an article with price tiers
    // offers them) until what is returned goes.
    static auto zeigePreise()
    {
        const bool vorher = KordoSettings::instance()->isVerkaufspreiseAnzeigen();
        KordoSettings::instance()->setVerkaufspreiseAnzeigen(true);
        return qScopeGuard([vorher]() { KordoSettings::instance()->setVerkaufspreiseAnzeigen(vorher); });
    }
    // The search patterns of the article requests received, in turn.
    QStringList suchen() const;
    // The quantities of the basket's lines from the row on, as texts.
    QStringList mengen(int abZeile) const;
    // A quantity cell awaits the clerk's keys: the new line's, once W712/75
    // has been scanned, or that of the first of two lines the basket had
    // (W712/75 and OC98, 2 each), which he clicked into.
    bool zeigeMengenZelle(bool vorhandeneZeile, XTastatur &tastatur);
    QLineEdit *nummernfeld() const { return m_reiter->w<QLineEdit>(QStringLiteral("Lineed_artikelnummer")); }
    KordoTable *tabelle() const { return m_reiter->w<KordoTable>(QStringLiteral("Tab_artikel")); }

    AnfrageServer m_server;
    QList<TzMeldung::Box> m_boxen;
    std::unique_ptr<Reiter> m_reiter;
};

void TestWidKordoArtikelAnfrageXTasten::initTestCase()
{
    if (!XTastatur::verfuegbar())
        QFAIL("no X server with XTest: this test types through the X server");
    QVERIFY(m_server.starte());
    BestellTest::setBoxHook(m_boxen);
}

void TestWidKordoArtikelAnfrageXTasten::init()
{
    m_server.setzeZurueck(BestellTest::donnerstag());
    m_server.vergiss();
    m_boxen.clear();
    // A row whose order dialog sent the basket leaves the record of a send of
    // unknown outcome (a scan that a loaded X server stretched to a person's
    // pace stays in the dialog's field, and its Return sends): F12 in the
    // next row with the same article asked first whether to send it again.
    BestellTest::vergissVersandVermerke();
    m_reiter = std::make_unique<Reiter>();
    m_reiter->tab->updateConfig();
}

void TestWidKordoArtikelAnfrageXTasten::cleanup()
{
    m_reiter.reset();
}

bool TestWidKordoArtikelAnfrageXTasten::zeigeMitFokus()
{
    return m_reiter->zeigeMitFokus();
}

TzVorauseingabe *TestWidKordoArtikelAnfrageXTasten::zeigeExaktMitFokus()
{
    m_reiter->w<QCheckBox>(QStringLiteral("Check_exakt"))->setChecked(true);
    return zeigeMitFokus() ? m_reiter->tab->findChild<TzVorauseingabe *>() : nullptr;
}

bool TestWidKordoArtikelAnfrageXTasten::scanneBisBeantwortet(XTastatur &tastatur, const QStringList &codes,
                                                              int pauseMs, bool ausgelastet,
                                                              const Sachbearbeiter &sachbearbeiter)
{
    auto *vorauseingabe = m_reiter->tab->findChild<TzVorauseingabe *>();
    RechnerLast last(ausgelastet);
    tastatur.scanne(codes, 1, pauseMs);
    return XTastatur::warteAufRuhe(
        [&]() {
            return tastatur.isFertig() && !m_reiter->tab->isBeschaeftigt() && !vorauseingabe->isOffen()
                && !sachbearbeiter.gesehen.isEmpty() && !m_reiter->nummern().isEmpty()
                && !QApplication::activeModalWidget();
        },
        [&]() { return int(suchen().size() + sachbearbeiter.gesehen.size() + m_reiter->nummern().size()); });
}

QStringList TestWidKordoArtikelAnfrageXTasten::suchen() const
{
    return m_server.gesucht();
}

QStringList TestWidKordoArtikelAnfrageXTasten::mengen(int abZeile) const
{
    QStringList liste;
    const QList<KordoVerkaufsPositionsWrapper> positionen = m_reiter->tab->getWarenkorb().getPositionen();
    for (int row = abZeile; row < positionen.size(); ++row)
        liste << positionen.at(row)->getMenge().toString(QStringLiteral(","));
    return liste;
}

bool TestWidKordoArtikelAnfrageXTasten::zeigeMengenZelle(bool vorhandeneZeile, XTastatur &tastatur)
{
    if (vorhandeneZeile && !m_reiter->fuelle({QStringLiteral("W712/75"), QStringLiteral("OC98")}, 0, 5000))
        return false;
    m_server.vergiss();
    if (!zeigeMitFokus())
        return false;
    if (vorhandeneZeile) {
        const QRect zelle = tabelle()->visualRect(tabelle()->model()->index(0, W::SpalteMenge));
        QTest::mouseClick(tabelle()->viewport(), Qt::LeftButton, Qt::NoModifier, zelle.center());
        if (!QTest::qWaitFor([this]() {
                return tabelle()->hasFocus() && tabelle()->currentRow() == 0 && !m_reiter->tab->isBeschaeftigt();
            }))
            return false;
    } else {
        tastatur.tippe(QStringLiteral("W712/75\r"), 1);
        // The line is there and its quantity cell awaits the quantity.
        if (!QTest::qWaitFor([&]() {
                return tastatur.isFertig() && m_reiter->nummern() == QStringList{"W712/75"}
                    && !m_reiter->tab->isBeschaeftigt() && tabelle()->hasFocus();
            }))
            return false;
    }
    return tabelle()->currentColumn() == W::SpalteMenge;
}

void TestWidKordoArtikelAnfrageXTasten::scannedBurstEachItsOwnLookUp_data()
{
    QTest::addColumn<int>("verzoegerung");
    QTest::addColumn<bool>("ausgelastet");
    QTest::addColumn<int>("zeilen");
    QTest::newRow("1 ms, idle, new basket") << 1 << false << 0;
    QTest::newRow("5 ms, idle, new basket") << 5 << false << 0;
    QTest::newRow("1 ms, busy, new basket") << 1 << true << 0;
    QTest::newRow("5 ms, busy, new basket") << 5 << true << 0;
    QTest::newRow("1 ms, idle, 200 lines") << 1 << false << 200;
    QTest::newRow("5 ms, busy, 200 lines") << 5 << true << 200;
}

// A scanner's burst, each number with its Enter and the next at once, typed
// through the X server: each number is looked up once, in order, as its own
// line of quantity 1; no key is doubled, none lost, no two numbers run
// together, nothing lands in a quantity, no message.
void TestWidKordoArtikelAnfrageXTasten::scannedBurstEachItsOwnLookUp()
{
    QFETCH(int, verzoegerung);
    QFETCH(bool, ausgelastet);
    QFETCH(int, zeilen);
    const QStringList nummern{"W712/75", "C30005", "OC92",     "C30007",  "LA101",
                              "OS-64210", "SD-310", "FE-100", "CT1000K1", "0986479R59"};
    if (zeilen > 0) {
        QStringList vorher;
        for (int i = 0; i < zeilen; ++i)
            vorher << QStringLiteral("LAGER-%1").arg(1000 + i);
        QVERIFY(m_reiter->fuelle(vorher, 0, 5000));
        m_server.vergiss();
    }
    auto *check = m_reiter->w<QCheckBox>(QStringLiteral("Check_exakt"));
    check->setChecked(true);
    QVERIFY(zeigeMitFokus());
    RechnerLast last(ausgelastet);
    XTastatur tastatur;
    // Between two numbers the scanner pauses for 0, 30 or 250 ms, so that the next
    // number comes at every moment of the look-up before: while it waits
    // for the server, as it ends, once the new line is shown.
    tastatur.tippe(nummern.join(QLatin1Char('\r')) + QLatin1Char('\r'), verzoegerung, {0, 30, 250});
    // The program is at rest once every key is typed, the last number has
    // its line and the keys typed ahead are all given out.
    auto *vorauseingabe = m_reiter->tab->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    const auto ruhig = [&]() {
        return !m_reiter->tab->isBeschaeftigt() && !vorauseingabe->isOffen()
            && m_reiter->nummern().size() >= zeilen + nummern.size();
    };
    QTRY_VERIFY_WITH_TIMEOUT(tastatur.isFertig(), 10000);
    // What the server sent is read: every key has reached the program.
    QGuiApplication::sync();
    QTRY_VERIFY_WITH_TIMEOUT(ruhig(), 10000);
    QCOMPARE(suchen(), nummern);
    QCOMPARE(m_reiter->nummern().mid(zeilen), nummern);
    QCOMPARE(mengen(zeilen), QVector<QString>(nummern.size(), QStringLiteral("1")).toList());
    QCOMPARE(m_boxen.size(), 0);
    QVERIFY(nummernfeld()->text().isEmpty());
}

void TestWidKordoArtikelAnfrageXTasten::numberTypedIntoTheQuantityCellIsLookedUp_data()
{
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QStringList>("erwartet");
    QTest::addColumn<QStringList>("mengenErwartet");
    QTest::addColumn<int>("meldungen");
    QTest::addColumn<int>("verzoegerung");
    // The cell of the new line that awaits its quantity, or that of a line
    // the basket had, which the clerk clicked into.
    QTest::addColumn<bool>("vorhandeneZeile");
    // The clerk went to another program and came back before typing.
    QTest::addColumn<bool>("wegUndZurueck");
    const QStringList beide{"W712/75", "C30005"};
    // Letters first: the next number, not a quantity.
    QTest::newRow("number with letters") << QStringLiteral("C30005\r") << beide << QStringList{"1", "1"} << 0 << 1
                                         << false << false;
    // Digits first, letters later: as typed it is no quantity either.
    QTest::newRow("digits, then letters") << QStringLiteral("0986479R59\r")
                                          << QStringList{"W712/75", "0986479R59"} << QStringList{"1", "1"} << 0 << 1
                                          << false << false;
    QTest::newRow("letters inside digits") << QStringLiteral("12a3\r") << QStringList{"W712/75", "12A3"}
                                           << QStringList{"1", "1"} << 0 << 1 << false << false;
    // More digits than any line's quantity: an EAN.
    QTest::newRow("EAN") << QStringLiteral("9120000016007\r") << QStringList{"W712/75", "9120000016007"}
                         << QStringList{"1", "1"} << 0 << 1 << false << false;
    // A code of digits only that a quantity could be: scanned, it is a code
    // all the same, told by its keys.
    QTest::newRow("digits only, scanned") << QStringLiteral("4711\r") << QStringList{"W712/75", "4711"}
                                          << QStringList{"1", "1"} << 0 << 1 << false << false;
    // A quantity stays the line's quantity, also rolled over the keys; one
    // mistyped by hand is refused with the cell's message, and the line
    // keeps its quantity.
    QTest::newRow("a quantity") << QStringLiteral("3\r") << QStringList{"W712/75"} << QStringList{"3"} << 0 << 1
                                << false << false;
    QTest::newRow("a quantity mistyped") << QStringLiteral("1,2,\r") << QStringList{"W712/75"} << QStringList{"1"}
                                         << 1 << 100 << false << false;
    // The next number typed by hand, with Shift for its capitals, once the
    // line is there.
    QTest::newRow("number typed by hand") << QStringLiteral("BT-7\r") << QStringList{"W712/75", "BT-7"}
                                          << QStringList{"1", "1"} << 0 << 150 << false << false;
    // Scanned into the quantity of a line the basket had: a code whatever
    // its characters; the line keeps its quantity. Typed there by hand, a
    // quantity is the line's.
    QTest::newRow("digits only, scanned into a line there before")
        << QStringLiteral("4711\r") << QStringList{"W712/75", "OC98", "4711"} << QStringList{"2", "2", "1"} << 0 << 1
        << true << false;
    QTest::newRow("letters, scanned into a line there before")
        << QStringLiteral("C30005\r") << QStringList{"W712/75", "OC98", "C30005"} << QStringList{"2", "2", "1"} << 0
        << 1 << true << false;
    QTest::newRow("a quantity by hand into a line there before")
        << QStringLiteral("12\r") << QStringList{"W712/75", "OC98"} << QStringList{"12", "2"} << 0 << 100 << true
        << false;
    // The window lost the keyboard to another program and got it back with
    // a click (Alt+Tab under a window manager): the cell hands over as
    // before.
    QTest::newRow("letters, scanned after another program")
        << QStringLiteral("OC90OF\r") << QStringList{"W712/75", "OC90OF"} << QStringList{"1", "1"} << 0 << 1
        << false << true;
    QTest::newRow("digits only, scanned after another program")
        << QStringLiteral("4711\r") << QStringList{"W712/75", "4711"} << QStringList{"1", "1"} << 0 << 1 << false
        << true;
    QTest::newRow("EAN, scanned after another program")
        << QStringLiteral("9120000016007\r") << QStringList{"W712/75", "9120000016007"} << QStringList{"1", "1"} << 0
        << 1 << false << true;
    QTest::newRow("a quantity by hand after another program")
        << QStringLiteral("12\r") << QStringList{"W712/75"} << QStringList{"12"} << 0 << 100 << false << true;
}

// Scanned one by one: the first number's line is shown with its quantity
// cell awaiting the quantity when the clerk scans the next one (or he
// clicked into the quantity of the first of two lines the basket had). A text that is no
// quantity, and any code scanned, is the next number: looked up as its own
// line of quantity 1, the line before keeps its quantity, and no message
// comes. What the clerk types there by hand is the line's quantity.
void TestWidKordoArtikelAnfrageXTasten::numberTypedIntoTheQuantityCellIsLookedUp()
{
    QFETCH(QString, getippt);
    QFETCH(QStringList, erwartet);
    QFETCH(QStringList, mengenErwartet);
    QFETCH(int, meldungen);
    QFETCH(int, verzoegerung);
    QFETCH(bool, vorhandeneZeile);
    QFETCH(bool, wegUndZurueck);
    m_reiter->w<QCheckBox>(QStringLiteral("Check_exakt"))->setChecked(true);
    std::unique_ptr<FremdProgramm> fremd;
    if (wegUndZurueck) {
        fremd = std::make_unique<FremdProgramm>();
        QVERIFY(fremd->isDa());
    }
    XTastatur tastatur;
    QVERIFY(zeigeMengenZelle(vorhandeneZeile, tastatur));
    const QStringList gesuchtErwartet = vorhandeneZeile ? erwartet.mid(2) : erwartet;
    if (fremd) {
        QCOMPARE(fremd->wegUndZurueck(&m_reiter->reiter), QString());
        QTRY_VERIFY(tabelle()->hasFocus());
    }
    tastatur.setMitUmschalt(verzoegerung > 1);
    tastatur.tippe(getippt, verzoegerung);
    const auto stand = [&]() {
        return QStringLiteral("lines %1, quantities %2, messages %3, number field \"%4\"")
            .arg(m_reiter->nummern().join(QLatin1Char('/')), mengen(0).join(QLatin1Char('/')))
            .arg(m_boxen.size())
            .arg(nummernfeld()->text());
    };
    QTRY_VERIFY2(tastatur.isFertig() && m_reiter->nummern() == erwartet && !m_reiter->tab->isBeschaeftigt()
                     && mengen(0) == mengenErwartet && m_boxen.size() == meldungen,
                 qPrintable(stand()));
    QCOMPARE(suchen(), gesuchtErwartet);
}

void TestWidKordoArtikelAnfrageXTasten::quantityTypedBeforeAScanStaysWithItsLine_data()
{
    QTest::addColumn<QString>("menge");
    QTest::addColumn<int>("takt");
    // How long after his last key the scanner's first comes.
    QTest::addColumn<int>("pause");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("vorhandeneZeile");
    QTest::addColumn<bool>("ausgelastet");
    QTest::newRow("new line, 6, letters 100 ms later") << "6" << 100 << 100 << "1EL 020" << false << false;
    QTest::newRow("new line, 12, digits 1 s later, busy") << "12" << 100 << 1000 << "4711" << false << true;
    QTest::newRow("line there before, 6, digits 100 ms later, busy") << "6" << 100 << 100 << "4711" << true << true;
    QTest::newRow("line there before, 12, letters 1 s later") << "12" << 250 << 1000 << "1EL 020" << true << false;
    // He put his quantity right before the scan: no scanner deletes, yet the
    // code after it is one.
    QTest::newRow("new line, 7 corrected to 6, digits 100 ms later") << "7\b6" << 100 << 100 << "4711" << false << false;
}

// The clerk types a quantity by hand into the cell that awaits it (the new
// line's, or a line's he clicked into) and, without his Enter, scans the
// next box a moment later. His quantity is the line's, as his Enter would
// have made it, and the code is looked up on its own, a line of quantity 1;
// no message. The cell took every key since it opened for the code: "61EL
// 020" was looked up, the line kept its quantity, and the scanned article
// never came.
void TestWidKordoArtikelAnfrageXTasten::quantityTypedBeforeAScanStaysWithItsLine()
{
    QFETCH(QString, menge);
    QFETCH(int, takt);
    QFETCH(int, pause);
    QFETCH(QString, code);
    QFETCH(bool, vorhandeneZeile);
    QFETCH(bool, ausgelastet);
    m_reiter->w<QCheckBox>(QStringLiteral("Check_exakt"))->setChecked(true);
    XTastatur tastatur;
    QVERIFY(zeigeMengenZelle(vorhandeneZeile, tastatur));
    auto *vorauseingabe = m_reiter->tab->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    const QStringList vorher = m_reiter->nummern();
    const QStringList gesuchtVorher = suchen();
    bool ruhig = false;
    XTastenZeiten angekommen;
    {
        RechnerLast last(ausgelastet);
        tastatur.tippe(menge, takt);
        tastatur.tippe(code + QLatin1Char('\r'), 1, {}, pause);
        ruhig = XTastatur::warteAufRuhe(
            [&]() {
                return tastatur.isFertig() && !m_reiter->tab->isBeschaeftigt() && !vorauseingabe->isOffen()
                    && m_reiter->nummern().size() > vorher.size();
            },
            [&]() { return int(suchen().size() + m_reiter->nummern().size()); });
    }
    // The code is told from his quantity by a scanner's pace in the cell,
    // which takes text; a loaded X server stretched XTest's 1 ms to 10 ms
    // and more now and then.
    XTASTEN_SKIP_ABSEITS(angekommen, QStringList{code}, false,
                         ruhig && suchen() == gesuchtVorher + QStringList{code}
                             && m_reiter->nummern() == vorher + QStringList{code});
    // The lists say more than a timeout: compared first.
    QCOMPARE(suchen(), gesuchtVorher + QStringList{code});
    QCOMPARE(m_reiter->nummern(), vorher + QStringList{code});
    QStringList mengenErwartet{menge.section(QLatin1Char('\b'), -1)};
    if (vorhandeneZeile)
        mengenErwartet << QStringLiteral("2");
    QCOMPARE(mengen(0), mengenErwartet + QStringList{"1"});
    QCOMPARE(m_boxen.size(), 0);
    QVERIFY(nummernfeld()->text().isEmpty());
    QVERIFY(ruhig);
}

void TestWidKordoArtikelAnfrageXTasten::choiceTakesOnlyKeysPressedAfterIt_data()
{
    XTastatur::legeFragenZeilenAn();
}

// A scanned number that finds two articles asks which one: the numbers
// scanned after it, while the question comes up, never answer it, neither
// their letters nor their Enter. It waits for the clerk, who answers it
// after reading it (a key pressed apart from the burst, or a click); the
// chosen article becomes the line, and the numbers scanned meanwhile are
// each looked up afterwards as their own line of quantity 1, in order.
void TestWidKordoArtikelAnfrageXTasten::choiceTakesOnlyKeysPressedAfterIt()
{
    QFETCH(int, verzoegerung);
    QFETCH(bool, ausgelastet);
    QFETCH(bool, mitKlick);
    const QStringList nummern{"OC90", "C30005", "OC92"};
    m_server.mehrere.insert(QStringLiteral("OC90"), {QStringLiteral("OC90-S")});
    m_reiter->w<QCheckBox>(QStringLiteral("Check_exakt"))->setChecked(true);
    QVERIFY(zeigeMitFokus());
    RechnerLast last(ausgelastet);
    XTastatur tastatur;
    QStringList gesuchtBeiFrage;
    bool offenNachStoss = false;
    int zeileNachStoss = -2;
    int markiertNachStoss = -1;
    auto spieler = ReiterTest::imDialog<DlgKordoArtikelAuswahl>([&](DlgKordoArtikelAuswahl *dlg) {
        // Every key of the burst has reached the program.
        QVERIFY(tastatur.warteBisAngekommen());
        gesuchtBeiFrage = suchen();
        offenNachStoss = dlg->isVisible();
        auto *tab = ReiterTest::kind<TzTable>(dlg, "Tab");
        zeileNachStoss = tab->currentRow();
        markiertNachStoss = tab->getSelectedRows().size();
        if (!offenNachStoss)
            return;
        int wahl = -1;
        for (int row = 0; row < tab->rowCount(); ++row) {
            if (tab->getString(row, DlgKordoArtikelAuswahl::SpalteArtikelnummer) == QLatin1String("OC90-S"))
                wahl = row;
        }
        QVERIFY(wahl >= 0);
        tab->selectSingleRow(wahl);
        if (mitKlick) {
            QTest::mouseClick(ReiterTest::kind<QPushButton>(dlg, "But_ok"), Qt::LeftButton);
        } else {
            // Typed after reading the question, apart from the burst.
            tastatur.tippe(QStringLiteral("\r"), verzoegerung, {}, 300);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!dlg->isVisible(), 10000);
    });
    const QString stoss = nummern.join(QLatin1Char('\r')) + QLatin1Char('\r');
    tastatur.tippe(stoss, verzoegerung);
    auto *vorauseingabe = m_reiter->tab->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    // At rest: every key typed, the question answered, the keys typed
    // ahead given out and the lines there (or, where keys went astray, as
    // many as there will be).
    const bool ruhig = QTest::qWaitFor(
        [&]() {
            return tastatur.isFertig() && spieler->gespielt() && !m_reiter->tab->isBeschaeftigt()
                && !vorauseingabe->isOffen() && m_reiter->nummern().size() >= nummern.size();
        },
        10000);
    QVERIFY(spieler->gespielt());
    QVERIFY(!spieler->offenGelassen());
    // The question was up, untouched, with only the first number asked.
    QVERIFY(offenNachStoss);
    QCOMPARE(gesuchtBeiFrage, QStringList{"OC90"});
    QCOMPARE(markiertNachStoss, 1);
    QCOMPARE(suchen(), nummern);
    QCOMPARE(m_reiter->nummern(), (QStringList{"OC90-S", "C30005", "OC92"}));
    QCOMPARE(mengen(0), (QStringList{"1", "1", "1"}));
    QCOMPARE(m_boxen.size(), 0);
    QVERIFY(nummernfeld()->text().isEmpty());
    QVERIFY(ruhig);
}

void TestWidKordoArtikelAnfrageXTasten::keysTypedIntoTheChoice_data()
{
    QTest::addColumn<QString>("danach");
    QTest::addColumn<bool>("bewegt");
    QTest::addColumn<QStringList>("weitere");
    // A letter alone is the clerk's.
    QTest::newRow("a letter apart") << QString() << true << QStringList();
    // A scanner's code whose first key came a while before the rest (a
    // busy moment): the list may have taken that key, and gets its row back
    // once the code is told a scan.
    QTest::newRow("a scan whose first key came apart") << QStringLiteral("c92\r") << false << QStringList{"OC92"};
    // His letter, and a code scanned a moment after it: the letter stays
    // his (the list went on), the code alone is taken back.
    QTest::newRow("a letter, a scan 150 ms later") << QStringLiteral("C30007\r") << true << QStringList{"C30007"};
}

// The keys reaching the choice of two articles that a scanned code opened:
// a letter typed apart from any burst is the clerk's and goes where he sees
// the focus: the list moves to the next article that starts with it, as a
// list does, and nothing of it waits for the number field. A scan is taken
// back from the list, its row as it was. Enter pressed apart answers with
// the article current then, and the numbers scanned meanwhile are looked up
// afterwards, in order. A code scanned a moment after his letter takes
// nothing of his back: the list stays where his letter moved it.
void TestWidKordoArtikelAnfrageXTasten::keysTypedIntoTheChoice()
{
    QFETCH(QString, danach);
    QFETCH(bool, bewegt);
    QFETCH(QStringList, weitere);
    m_server.mehrere.insert(QStringLiteral("OC90"), {QStringLiteral("OC90-S")});
    m_reiter->w<QCheckBox>(QStringLiteral("Check_exakt"))->setChecked(true);
    QVERIFY(zeigeMitFokus());
    XTastatur tastatur;
    QString zeileDanach;
    int zeileVorher = -2;
    int zeileNachBuchstabe = -3;
    bool offenNachBuchstabe = false;
    auto spieler = ReiterTest::imDialog<DlgKordoArtikelAuswahl>([&](DlgKordoArtikelAuswahl *dlg) {
        QVERIFY(tastatur.warteBisAngekommen());
        auto *tab = ReiterTest::kind<TzTable>(dlg, "Tab");
        zeileVorher = tab->currentRow();
        tastatur.tippe(QStringLiteral("o"), 1, {}, 300);
        if (!danach.isEmpty())
            tastatur.tippe(danach, 1, {}, 150);
        QVERIFY(tastatur.warteBisAngekommen());
        // A focus that takes no text gets the key after a scanner's gap.
        if (bewegt)
            QVERIFY(QTest::qWaitFor([&]() { return tab->currentRow() != zeileVorher; }, 5000));
        offenNachBuchstabe = dlg->isVisible();
        zeileNachBuchstabe = tab->currentRow();
        zeileDanach = tab->getString(qMax(0, zeileNachBuchstabe), DlgKordoArtikelAuswahl::SpalteArtikelnummer);
        tastatur.tippe(QStringLiteral("\r"), 1, {}, 300);
        QTRY_VERIFY_WITH_TIMEOUT(!dlg->isVisible(), 10000);
    });
    tastatur.tippe(QStringLiteral("OC90\rC30005\r"), 1);
    auto *vorauseingabe = m_reiter->tab->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    QTRY_VERIFY_WITH_TIMEOUT(tastatur.isFertig() && spieler->gespielt() && !m_reiter->tab->isBeschaeftigt()
                                 && !vorauseingabe->isOffen() && m_reiter->nummern().size() >= 2 + weitere.size(),
                             10000);
    QVERIFY(!spieler->offenGelassen());
    QVERIFY(offenNachBuchstabe);
    // Both articles start with the letter: the list went on to the other one.
    QCOMPARE(zeileNachBuchstabe, bewegt ? 1 - zeileVorher : zeileVorher);
    QCOMPARE(m_reiter->nummern(), (QStringList{zeileDanach, "C30005"} + weitere));
    QCOMPARE(suchen(), (QStringList{"OC90", "C30005"} + weitere));
    QCOMPARE(nummernfeld()->text(), QString());
}

void TestWidKordoArtikelAnfrageXTasten::burstWhileTheWaitShows_data()
{
    QTest::addColumn<int>("verzoegerung");
    QTest::addColumn<bool>("ausgelastet");
    QTest::newRow("1 ms, idle") << 1 << false;
    QTest::newRow("5 ms, idle") << 5 << false;
    QTest::newRow("1 ms, busy") << 1 << true;
    QTest::newRow("5 ms, busy") << 5 << true;
}

// A slow server: each look-up waits long enough for the window of the wait
// to show. A scanner's burst typed meanwhile, its keys arriving before,
// while and after that window shows and closes, still gives each number its
// own look-up, in order, as its own line of quantity 1. Once the last wait
// is over, the keyboard is back in the number field: a number the clerk
// scans later is looked up too.
void TestWidKordoArtikelAnfrageXTasten::burstWhileTheWaitShows()
{
    QFETCH(int, verzoegerung);
    QFETCH(bool, ausgelastet);
    const QStringList nummern{"W712/75", "C30005", "OC92", "C30007", "LA101"};
    TzWarteDialog::install();
    int fenster = 0;
    const TzWarten::Anzeige anzeige = TzWarten::setAnzeige(nullptr);
    TzWarten::setAnzeige([&](TzWarten &warten) {
        ++fenster;
        return anzeige(warten);
    });
    const int anzeigeVorher = TzWarten::setAnzeigeVerzoegerung(40);
    const auto handler = m_server.weitere;
    m_server.weitere = [handler](const TestPelmoraServer::Empfang &empfang) {
        Antwort antwort = handler(empfang);
        antwort.verzoegerungMs = 350;
        return antwort;
    };
    const auto zurueck = qScopeGuard([&]() {
        m_server.weitere = handler;
        TzWarten::setAnzeigeVerzoegerung(anzeigeVorher);
        TzWarten::setAnzeige(anzeige);
    });
    m_reiter->w<QCheckBox>(QStringLiteral("Check_exakt"))->setChecked(true);
    QVERIFY(zeigeMitFokus());
    auto *vorauseingabe = m_reiter->tab->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    XTastatur tastatur;
    const auto ruhig = [&](int anzahl) {
        return tastatur.isFertig() && !m_reiter->tab->isBeschaeftigt() && !vorauseingabe->isOffen()
            && TzWarten::getAktiveAnzahl() == 0 && m_reiter->nummern().size() >= anzahl;
    };
    {
        RechnerLast last(ausgelastet);
        // The numbers come at once, and 20 and 150 ms apart: while the
        // program waits for the server before the window shows, while it
        // shows, and as it closes.
        tastatur.tippe(nummern.join(QLatin1Char('\r')) + QLatin1Char('\r'), verzoegerung, {0, 20, 150});
        QTRY_VERIFY_WITH_TIMEOUT(tastatur.isFertig(), 10000);
        QGuiApplication::sync();
        QTRY_VERIFY_WITH_TIMEOUT(ruhig(nummern.size()), 15000);
    }
    QCOMPARE(suchen(), nummern);
    QCOMPARE(m_reiter->nummern(), nummern);
    QCOMPARE(mengen(0), QVector<QString>(nummern.size(), QStringLiteral("1")).toList());
    QCOMPARE(m_boxen.size(), 0);
    QVERIFY(fenster > 0);
    // Scanned later, apart from the burst: the keyboard is the number
    // field's again.
    tastatur.tippe(QStringLiteral("FE-100\r"), verzoegerung, {}, 100);
    QTRY_VERIFY_WITH_TIMEOUT(tastatur.isFertig() && ruhig(nummern.size() + 1), 10000);
    QCOMPARE(m_reiter->nummern(), nummern + QStringList{"FE-100"});
    QCOMPARE(mengen(0), QVector<QString>(nummern.size() + 1, QStringLiteral("1")).toList());
    QVERIFY(nummernfeld()->text().isEmpty());
}


void TestWidKordoArtikelAnfrageXTasten::altLetterAnswersTheDuplicateQuestion_data()
{
    // The hand's steps: "A"/"a" Alt down/up, "j"/"J" the letter down/up;
    // after "|" only once the question has gone.
    QTest::addColumn<QString>("schritte");
    QTest::newRow("Alt down, J down, J up, Alt up") << "AjJa";
    QTest::newRow("Alt up before J") << "AjaJ";
    QTest::newRow("J held until the question has gone") << "Aj|Ja";
    QTest::newRow("J a moment before Alt") << "jAJa";
}

// The duplicate question, a message box, answered with Alt+J as a hand
// presses it, 20 ms a step, through the X server: "Ja, erneut aufnehmen" is
// taken once, and no "j" lands in the number field, whichever key comes up
// first. A "j" pressed a moment before Alt is the box's key for "&Ja" as a
// message box takes it; it was kept as typed ahead instead (the question
// stayed, and the "j" came out in the number field after the next answer).
void TestWidKordoArtikelAnfrageXTasten::altLetterAnswersTheDuplicateQuestion()
{
    QFETCH(QString, schritte);
    // The real message box, not the answers of the other tests.
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
    const auto zurueck = qScopeGuard([this]() { BestellTest::setBoxHook(m_boxen); });
    QVERIFY(zeigeMitFokus());
    XTastatur tastatur;
    tastatur.tippe(QStringLiteral("OC90\r"), 5);
    auto *vorauseingabe = m_reiter->tab->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    QTRY_VERIFY_WITH_TIMEOUT(tastatur.isFertig() && m_reiter->nummern().size() == 1 && !m_reiter->tab->isBeschaeftigt()
                                 && !vorauseingabe->isOffen(),
                             10000);

    bool beantwortet = false;
    QString knopf;
    auto spieler = ReiterTest::imDialog<QMessageBox>([&](QMessageBox *box) {
        QTRY_VERIFY_WITH_TIMEOUT(box->isActiveWindow(), 10000);
        QList<XTastatur::Schritt> davor;
        QList<XTastatur::Schritt> danach;
        bool spaeter = false;
        for (const QChar schritt : schritte) {
            if (schritt == QLatin1Char('|')) {
                spaeter = true;
                continue;
            }
            const bool alt = schritt.toLower() == QLatin1Char('a');
            (spaeter ? danach : davor) << XTastatur::Schritt{alt ? QStringLiteral("Alt_L") : QStringLiteral("j"),
                                                             schritt.isUpper() == alt, 20};
        }
        // The hand comes after the eye: a person reads the question before
        // reaching for the keys, which a scanner's keys right after its
        // number never are.
        if (!davor.isEmpty())
            davor.first().pauseMs = 300;
        tastatur.druecke(davor);
        beantwortet = QTest::qWaitFor([box]() { return !box->isVisible(); }, 5000);
        tastatur.druecke(danach);
        if (box->clickedButton())
            knopf = box->clickedButton()->text();
        // Not answered: closed, so that the test goes on.
        if (box->isVisible())
            box->reject();
    });
    tastatur.tippe(QStringLiteral("OC90\r"), 5);
    QTRY_VERIFY_WITH_TIMEOUT(spieler->gespielt() && tastatur.warteBisAngekommen() && !m_reiter->tab->isBeschaeftigt()
                                 && !vorauseingabe->isOffen(),
                             10000);
    QVERIFY(beantwortet);
    QCOMPARE(knopf, QStringLiteral("&Ja, erneut aufnehmen"));
    QCOMPARE(m_reiter->nummern(), (QStringList{"OC90", "OC90"}));
    QCOMPARE(nummernfeld()->text(), QString());
}

void TestWidKordoArtikelAnfrageXTasten::scansWaitForTheWindowsOfTheLookUps_data()
{
    QTest::addColumn<int>("pause");
    QTest::addColumn<QString>("trifft");
    QTest::addColumn<bool>("ausgelastet");
    QTest::addColumn<int>("enterNach");
    const QStringList fenster{"nothing", "choice", "price tiers", "unknown codes"};
    // The next code at once, as the window comes up, and one by one, as a
    // clerk takes the next box from the shelf.
    for (const int pause : {0, 300, 2500}) {
        for (const QString &trifft : fenster) {
            for (const bool ausgelastet : {false, true}) {
                QTest::newRow(qPrintable(QStringLiteral("%1 ms, %2, %3")
                                             .arg(pause)
                                             .arg(trifft, ausgelastet ? QStringLiteral("busy") : QStringLiteral("idle"))))
                    << pause << trifft << ausgelastet << 0;
            }
        }
    }
    // A scanner that pauses a moment between two codes: the next one comes
    // as the window shows.
    QTest::newRow("50 ms, choice, idle") << 50 << "choice" << false << 0;
    QTest::newRow("50 ms, price tiers, busy") << 50 << "price tiers" << true << 0;
    // The code's Enter comes as a key of its own, half a second or more
    // after the code's last key (a scanner that sends its line end apart,
    // a busy machine).
    QTest::newRow("0 ms, choice, idle, Enter 500 ms late") << 0 << "choice" << false << 500;
    QTest::newRow("300 ms, price tiers, busy, Enter 500 ms late") << 300 << "price tiers" << true << 500;
    QTest::newRow("300 ms, unknown codes, idle, Enter 500 ms late") << 300 << "unknown codes" << false << 500;
    QTest::newRow("2500 ms, choice, busy, Enter 1000 ms late") << 2500 << "choice" << true << 1000;
    // Later still, as a loaded machine brings it: the next code's Enter
    // comes 2 s after it, while the duplicate question is up, whose buttons
    // answer to letters ("&Abbrechen" to the A of LA101).
    QTest::newRow("300 ms, duplicate question, idle, Enter 2000 ms late")
        << 300 << "duplicate question" << false << 2000;
    // The code after the choice's starts with digits, which a list that
    // has the keyboard would take for its own: at once, a moment later, and
    // with the choice's Enter late.
    QTest::newRow("0 ms, choice, digits next, idle, Enter 500 ms late") << 0 << "choice, digits next" << false << 500;
    for (const int pause : {0, 50}) {
        for (const bool ausgelastet : {false, true}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 ms, choice, digits next, %2")
                                         .arg(pause)
                                         .arg(ausgelastet ? QStringLiteral("busy") : QStringLiteral("idle"))))
                << pause << "choice, digits next" << ausgelastet << 0;
        }
    }
    // OC90 was looked up before: the list of earlier numbers offers it as
    // it is typed and has the keyboard as its Enter comes, a moment late,
    // and still as the choice comes up while the next code is typed. Where
    // the list goes before the choice has the keyboard, the server sends
    // the keys between to the list's window, which the choice blocks.
    for (const int pause : {0, 5, 10, 20}) {
        for (const int enterNach : {30, 500}) {
            for (const bool ausgelastet : {false, true}) {
                QTest::newRow(qPrintable(QStringLiteral("%1 ms, choice, digits next, OC90 recent, %2, Enter %3 ms late")
                                             .arg(pause)
                                             .arg(ausgelastet ? QStringLiteral("busy") : QStringLiteral("idle"))
                                             .arg(enterNach)))
                    << pause << "choice, digits next, OC90 recent" << ausgelastet << enterNach;
            }
        }
    }
}

// Three codes scanned through the X server, each as one run of keys at 1 ms
// (idle) or 5 ms (busy) a key ended by Enter, the next one after the pause
// given. The first code's look-up (and for unknown codes the second's)
// opens a window: the choice of two articles, the price tiers, the window
// of an unknown article. The codes scanned while it is up never answer it
// nor go into its fields: the clerk finds it as it came up, answers it with
// Enter pressed apart, and the codes are looked up afterwards in order,
// each its own line of quantity 1.
void TestWidKordoArtikelAnfrageXTasten::scansWaitForTheWindowsOfTheLookUps()
{
    QFETCH(int, pause);
    QFETCH(QString, trifft);
    QFETCH(bool, ausgelastet);
    QFETCH(int, enterNach);
    const int verzoegerung = ausgelastet ? 5 : 1;
    QStringList nummern{"W712/75", "C30005", "LA101"};
    QStringList erwartet = nummern;
    QStringList mengenErwartet{"1", "1", "1"};
    if (trifft.startsWith(QLatin1String("choice"))) {
        if (trifft.contains(QLatin1String("digits next")))
            nummern[1] = QStringLiteral("0986479R59");
        if (trifft.endsWith(QLatin1String("OC90 recent"))) {
            auto *completer = qobject_cast<TzCompleter *>(nummernfeld()->completer());
            QVERIFY(completer);
            completer->addEintrag(QStringLiteral("OC90"));
        }
        erwartet = nummern;
        nummern.first() = QStringLiteral("OC90");
        erwartet.first() = QStringLiteral("OC90-S");
        m_server.mehrere.insert(QStringLiteral("OC90"), {QStringLiteral("OC90-S")});
    } else if (trifft == QLatin1String("price tiers")) {
        nummern.first() = QStringLiteral("OC91");
        erwartet.first() = QStringLiteral("OC91");
        mengenErwartet.first() = QStringLiteral("10");
        m_server.kinder.insert(QStringLiteral("OC91"),
                               QStringLiteral(R"(<staffel menge="10" nettopreis="8,00" bruttopreis="9,52"/>)"
                                              R"(<staffel menge="50" nettopreis="6,00" bruttopreis="7,14"/>)"));
    } else if (trifft == QLatin1String("unknown codes")) {
        nummern = QStringList{"ZZ123", "ZZ777", "LA101"};
        erwartet = nummern;
        m_server.unbekannt = {QStringLiteral("ZZ123"), QStringLiteral("ZZ777")};
    }
    // OC90 scanned a second time: the question whether to take it again, a
    // box of its own, which the clerk answers with Enter, its default ("Nein,
    // nur Menge erhöhen").
    const bool duplikat = trifft == QLatin1String("duplicate question");
    const TzMeldung::BoxHook boxenVorher = duplikat ? TzMeldung::setBoxHook(TzMeldung::BoxHook()) : TzMeldung::BoxHook();
    const auto boxenZurueck = qScopeGuard([&]() {
        if (duplikat)
            TzMeldung::setBoxHook(boxenVorher);
    });
    if (duplikat) {
        nummern = QStringList{"OC90", "OC90", "LA101"};
        erwartet = QStringList{"OC90", "LA101"};
        mengenErwartet = QStringList{"2", "1"};
    }
    const bool preiseVorher = KordoSettings::instance()->isVerkaufspreiseAnzeigen();
    KordoSettings::instance()->setVerkaufspreiseAnzeigen(true);
    const auto preiseZurueck =
        qScopeGuard([preiseVorher]() { KordoSettings::instance()->setVerkaufspreiseAnzeigen(preiseVorher); });
    const int fensterErwartet = trifft == QLatin1String("nothing") ? 0 : trifft == QLatin1String("unknown codes") ? 2 : 1;
    m_reiter->w<QCheckBox>(QStringLiteral("Check_exakt"))->setChecked(true);
    QVERIFY(zeigeMitFokus());
    auto *vorauseingabe = m_reiter->tab->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    XTastatur tastatur;
    // The clerk answers each window with Enter pressed apart: the choice's
    // second article, the tier of 10, the unknown article as the window
    // offers it (the number selected, to be typed over).
    QStringList angeboten;
    Sachbearbeiter sachbearbeiter(tastatur, [&]() { return suchen().join(QLatin1Char('/')); }, [&](QDialog *dlg) {
        if (auto *manuell = qobject_cast<DlgKordoManuellerArtikel *>(dlg))
            angeboten << ReiterTest::kind<QLineEdit>(manuell, "Lineed_artikelnummer")->selectedText();
        if (auto *auswahl = qobject_cast<DlgKordoArtikelAuswahl *>(dlg)) {
            auto *tab = ReiterTest::kind<TzTable>(auswahl, "Tab");
            for (int row = 0; row < tab->rowCount(); ++row) {
                if (tab->getString(row, DlgKordoArtikelAuswahl::SpalteArtikelnummer) == QLatin1String("OC90-S"))
                    tab->selectSingleRow(row);
            }
        } else if (auto *staffel = qobject_cast<DlgKordoStaffelInfo *>(dlg)) {
            auto *tab = ReiterTest::kind<TzTable>(staffel, "Tab");
            for (int row = 0; row < tab->rowCount(); ++row) {
                if (tab->getMenge(row, DlgKordoStaffelInfo::SpalteMenge) == Menge(10.0))
                    tab->setCurrentCell(row, DlgKordoStaffelInfo::SpalteMenge);
            }
        }
        tastatur.tippe(QStringLiteral("\r"), verzoegerung, {}, 300);
    });
    const QStringList &gekommen = sachbearbeiter.gekommen;
    const QStringList &gesehen = sachbearbeiter.gesehen;
    const QStringList &fokusse = sachbearbeiter.fokusse;
    const QStringList &gesuchtBeiFenster = sachbearbeiter.gesuchtBeiFenster;
    const auto ruhig = [&]() {
        return tastatur.isFertig() && !m_reiter->tab->isBeschaeftigt() && !vorauseingabe->isOffen()
            && gesehen.size() >= fensterErwartet && m_reiter->nummern().size() >= erwartet.size();
    };
    XTastenZeiten angekommen;
    bool zurRuhe = false;
    {
        RechnerLast last(ausgelastet);
        // Capitals with Shift, as the list of earlier numbers has them.
        tastatur.setMitUmschalt(trifft.endsWith(QLatin1String("OC90 recent")));
        tastatur.scanne(nummern, verzoegerung, pause, enterNach);
        zurRuhe = XTastatur::warteAufRuhe(
            ruhig, [&]() { return int(suchen().size() + gesehen.size() + m_reiter->nummern().size()); });
    }
    // A scan is told by its pace as it reaches the window (in the unknown
    // article's number field a scanner's own, in a list a busy scanner's).
    // A loaded Xvfb stretches the 5 ms of XTest's delays, which it keeps
    // from when it gets to each key, to 10 to 20 ms: those keys came as a
    // fast typist types, and the window rightly took them. The row then
    // tells what came and does not count against the keeper; where they
    // came at a scanner's pace, it holds.
    if (fensterErwartet > 0)
        XTASTEN_SKIP_ABSEITS(angekommen, nummern, trifft != QLatin1String("unknown codes"),
                             zurRuhe && m_reiter->nummern() == erwartet);
    QVERIFY(zurRuhe);
    // Each window was found as it came up, with only the codes before it
    // asked.
    QCOMPARE(gesehen, gekommen);
    // The keyboard is in the window's first field.
    const QMap<QString, QString> ersteFelder{{"choice", "DlgKordoArtikelAuswahl Tab"},
                                             {"price tiers", "DlgKordoStaffelInfo Tab"},
                                             {"unknown codes", "DlgKordoManuellerArtikel Lineed_artikelnummer"},
                                             // a box's buttons go by no name
                                             {"duplicate question", "QMessageBox "}};
    QCOMPARE(fokusse, QStringList(QVector<QString>(fensterErwartet, ersteFelder.value(trifft.section(QLatin1Char(','), 0, 0))).toList()));
    if (trifft == QLatin1String("unknown codes")) {
        // Also where a code scanned meanwhile was taken back from the field.
        QCOMPARE(angeboten, nummern.mid(0, 2));
        QCOMPARE(gesehen.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const QStringList felder = gesehen.at(i).split(QLatin1Char('|'));
            QVERIFY2(felder.contains(QStringLiteral("Lineed_artikelnummer=") + nummern.at(i)), qPrintable(gesehen.at(i)));
            for (const char *leer : {"Lineed_hersteller=", "Lineed_beschreibung=", "Lineed_hinweis="})
                QVERIFY2(felder.contains(QLatin1String(leer)), qPrintable(gesehen.at(i)));
        }
    }
    QStringList fragen;
    if (duplikat)
        fragen << nummern.mid(0, 2).join(QLatin1Char('/'));
    else if (fensterErwartet > 0)
        fragen << nummern.first();
    if (fensterErwartet > 1)
        fragen << nummern.mid(0, 2).join(QLatin1Char('/'));
    QCOMPARE(gesuchtBeiFenster, fragen);
    QCOMPARE(suchen(), nummern);
    QCOMPARE(m_reiter->nummern(), erwartet);
    QCOMPARE(mengen(0), mengenErwartet);
    QCOMPARE(m_boxen.size(), 0);
    QVERIFY(nummernfeld()->text().isEmpty());
}

void TestWidKordoArtikelAnfrageXTasten::unknownArticleTypedByHand_data()
{
    Sachbearbeiter::legeHandZeilenAn();
}

// An unknown code scanned opens its window, and the clerk describes the
// article by hand through the X server, as hurried as he is: the number
// right (the label says ZZ124, the scanner read ZZ123), typed over the one
// the window offers with the keyboard in it, then the maker, the
// description and a note, each field reached with a click (or Tab) the
// moment his last key is down, and "OK" the same. Every field holds exactly
// what he typed when the window takes it (his number in place of the code,
// never after it: "ZZ123ZZ124"), the line is the article so described, and
// none of it reaches the number field or is looked up.
void TestWidKordoArtikelAnfrageXTasten::unknownArticleTypedByHand()
{
    QFETCH(int, takt);
    QFETCH(bool, mitTab);
    QFETCH(bool, ausgelastet);
    m_server.unbekannt = {QStringLiteral("ZZ123")};
    m_reiter->w<QCheckBox>(QStringLiteral("Check_exakt"))->setChecked(true);
    QVERIFY(zeigeMitFokus());
    auto *vorauseingabe = m_reiter->tab->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    XTastatur tastatur;
    tastatur.setMitUmschalt(true);
    QString fehler;
    QString genommen;
    const QList<Sachbearbeiter::Schritt> schritte{{"Lineed_artikelnummer", "ZZ124"},
                                                  {"Lineed_hersteller", "Mann-Filter"},
                                                  {"Lineed_beschreibung", "Filter undicht"},
                                                  {"Lineed_hinweis", "Bem A"},
                                                  {"But_ok", {}}};
    Sachbearbeiter sachbearbeiter(tastatur, [&]() { return suchen().join(QLatin1Char('/')); }, [&](QDialog *dlg) {
        connect(dlg, &QDialog::finished, this, [&genommen, dlg]() { genommen = Sachbearbeiter::zustand(dlg); });
        fehler = Sachbearbeiter::tippeVonHand(tastatur, dlg, schritte, takt, mitTab);
    });
    {
        RechnerLast last(ausgelastet);
        tastatur.scanne({QStringLiteral("ZZ123")}, 1, 0);
        QVERIFY(XTastatur::warteAufRuhe(
            [&]() {
                return tastatur.isFertig() && !m_reiter->tab->isBeschaeftigt() && !vorauseingabe->isOffen()
                    && !genommen.isEmpty() && !m_reiter->nummern().isEmpty();
            },
            [&]() { return int(suchen().size() + sachbearbeiter.gesehen.size() + m_reiter->nummern().size()); }));
    }
    QCOMPARE(fehler, QString());
    const QStringList felder = genommen.split(QLatin1Char('|'));
    for (const QString &erwartet : {QStringLiteral("Lineed_artikelnummer=ZZ124"),
                                    QStringLiteral("Lineed_hersteller=Mann-Filter"),
                                    QStringLiteral("Lineed_beschreibung=Filter undicht"),
                                    QStringLiteral("Lineed_hinweis=Bem A")})
        QVERIFY2(felder.contains(erwartet), qPrintable(genommen));
    QCOMPARE(suchen(), QStringList{"ZZ123"});
    QCOMPARE(m_reiter->nummern(), QStringList{"ZZ124"});
    QCOMPARE(m_boxen.size(), 0);
    QVERIFY(nummernfeld()->text().isEmpty());
}

void TestWidKordoArtikelAnfrageXTasten::questionAnsweredByHand_data()
{
    QTest::addColumn<QString>("frage");
    QTest::addColumn<int>("takt");
    QTest::addColumn<bool>("ausgelastet");
    QTest::newRow("price tiers, 40 ms, idle") << "price tiers" << 40 << false;
    QTest::newRow("price tiers, 40 ms, busy") << "price tiers" << 40 << true;
    QTest::newRow("price tiers, 100 ms, busy") << "price tiers" << 100 << true;
    QTest::newRow("price tiers, 250 ms, idle") << "price tiers" << 250 << false;
    // His digits and Enter rolled over the keys, as fast as a scanner's.
    QTest::newRow("price tiers, 12 ms, idle") << "price tiers" << 12 << false;
    QTest::newRow("duplicate question, 12 ms, idle") << "duplicate question" << 12 << false;
    QTest::newRow("duplicate question, 18 ms, idle") << "duplicate question" << 18 << false;
}

// A question of a look-up, answered by hand through the X server at the
// clerk's pace, digits and Enter. A code with price tiers scanned: he picks
// the tier of 50, typing its quantity into the list of tiers and Enter; the
// list goes to the tier, and his Enter answers with it. A code scanned a
// second time: he types a "3" (a quantity he has in mind) and Enter into
// the duplicate question, whose buttons take no digit; his Enter answers
// with its default ("Nein, nur Menge erhöhen"). However fast his keys, they
// are his, the question's: nothing of them reaches the number field or a
// quantity, and nothing is looked up.
void TestWidKordoArtikelAnfrageXTasten::questionAnsweredByHand()
{
    QFETCH(QString, frage);
    QFETCH(int, takt);
    QFETCH(bool, ausgelastet);
    const bool duplikat = frage == QLatin1String("duplicate question");
    m_server.kinder.insert(QStringLiteral("OC91"),
                           QStringLiteral(R"(<staffel menge="10" nettopreis="8,00" bruttopreis="9,52"/>)"
                                          R"(<staffel menge="50" nettopreis="6,00" bruttopreis="7,14"/>)"));
    const bool preiseVorher = KordoSettings::instance()->isVerkaufspreiseAnzeigen();
    KordoSettings::instance()->setVerkaufspreiseAnzeigen(true);
    // The duplicate question is the real message box.
    const TzMeldung::BoxHook boxenVorher = duplikat ? TzMeldung::setBoxHook(TzMeldung::BoxHook()) : TzMeldung::BoxHook();
    const auto zurueck = qScopeGuard([&]() {
        KordoSettings::instance()->setVerkaufspreiseAnzeigen(preiseVorher);
        if (duplikat)
            TzMeldung::setBoxHook(boxenVorher);
    });
    m_reiter->w<QCheckBox>(QStringLiteral("Check_exakt"))->setChecked(true);
    QVERIFY(zeigeMitFokus());
    auto *vorauseingabe = m_reiter->tab->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    XTastatur tastatur;
    QString fehler;
    Sachbearbeiter sachbearbeiter(tastatur, [&]() { return suchen().join(QLatin1Char('/')); }, [&](QDialog *dlg) {
        if (!duplikat) {
            fehler = Sachbearbeiter::tippeVonHand(tastatur, dlg, {{"Tab", "50\r"}}, takt, false);
            return;
        }
        // The box's buttons have no names to go by: typed where its
        // keyboard is, and closed when it stays, so that the test goes on.
        tastatur.tippe(QStringLiteral("3\r"), takt, {}, 300);
        if (!QTest::qWaitFor([dlg]() { return !dlg->isVisible(); }, 5000)) {
            fehler = QStringLiteral("the window stayed: ") + Sachbearbeiter::zustand(dlg);
            dlg->done(QDialog::Rejected);
        }
    });
    const QStringList codes = duplikat ? QStringList{"OC90", "OC90"} : QStringList{"OC91"};
    QVERIFY(scanneBisBeantwortet(tastatur, codes, 300, ausgelastet, sachbearbeiter));
    QCOMPARE(fehler, QString());
    QCOMPARE(sachbearbeiter.gesehen, sachbearbeiter.gekommen);
    QCOMPARE(sachbearbeiter.fokusse,
             QStringList{duplikat ? QStringLiteral("QMessageBox ") : QStringLiteral("DlgKordoStaffelInfo Tab")});
    QCOMPARE(m_reiter->nummern(), QStringList{codes.first()});
    QCOMPARE(mengen(0), QStringList{duplikat ? QStringLiteral("2") : QStringLiteral("50")});
    QCOMPARE(suchen(), codes);
    QCOMPARE(m_boxen.size(), 0);
    QVERIFY(nummernfeld()->text().isEmpty());
}

void TestWidKordoArtikelAnfrageXTasten::digitsIntoThePriceTiersAreTheQuantity_data()
{
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<int>("takt");
    QTest::addColumn<bool>("ausgelastet");
    // What the window says to the keys typed before a Backspace ("\b"),
    // where it refuses them.
    QTest::addColumn<QString>("abgewiesen");
    QTest::addColumn<QString>("menge");
    QTest::newRow("12, 100 ms, idle") << "12\r" << 100 << false << "" << "12";
    QTest::newRow("12, 250 ms, busy") << "12\r" << 250 << true << "" << "12";
    // A fast typist's keys rolled over, as fast as a scanner's.
    QTest::newRow("12, 12 ms, idle") << "12\r" << 12 << false << "" << "12";
    // Nothing is no quantity: refused, the window stays for him to put it
    // right.
    QTest::newRow("0 refused, then 3, 100 ms, idle")
        << "0\r\b3\r" << 100 << false << "Es muss eine positive Menge angegeben werden." << "3";
}

// A code with the price tiers 1, 5, 10 and 25 scanned: the clerk types the
// quantity he wants into the list of tiers and Enter, by hand through the X
// server at his pace. The line gets that quantity, at the price of its tier;
// one that no tier can take is refused in the window, which stays, and Enter
// takes no tier. The list's type-ahead jumped to "10" at his "1", found
// nothing for "12", and his Enter took 10.
void TestWidKordoArtikelAnfrageXTasten::digitsIntoThePriceTiersAreTheQuantity()
{
    QFETCH(QString, getippt);
    QFETCH(int, takt);
    QFETCH(bool, ausgelastet);
    QFETCH(QString, abgewiesen);
    QFETCH(QString, menge);
    m_server.kinder.insert(QStringLiteral("OC95"),
                           QStringLiteral(R"(<staffel menge="5" nettopreis="9,00" bruttopreis="10,71"/>)"
                                          R"(<staffel menge="10" nettopreis="8,00" bruttopreis="9,52"/>)"
                                          R"(<staffel menge="25" nettopreis="7,00" bruttopreis="8,33"/>)"));
    const auto preiseZurueck = zeigePreise();
    auto *vorauseingabe = zeigeExaktMitFokus();
    QVERIFY(vorauseingabe);
    XTastatur tastatur;
    QString fehler;
    QString gesagt;
    Sachbearbeiter sachbearbeiter(tastatur, [&]() { return suchen().join(QLatin1Char('/')); }, [&](QDialog *dlg) {
        const QStringList teile = getippt.split(QLatin1Char('\b'));
        // He reads the window before his first key.
        tastatur.tippe(teile.first(), takt, {}, 300);
        if (teile.size() > 1) {
            const auto *hinweis = dlg->findChild<QLabel *>(QStringLiteral("Lblv_mengen_hinweis"));
            if (!tastatur.warteBisAngekommen(20000) || !hinweis
                || !QTest::qWaitFor([hinweis]() { return hinweis->isVisible(); }, 5000)) {
                fehler = QStringLiteral("nothing refused: ") + Sachbearbeiter::zustand(dlg);
            } else {
                gesagt = hinweis->text();
                // Still open, and no tier current for his Enter.
                if (!dlg->isVisible() || ReiterTest::kind<TzTable>(dlg, "Tab")->currentRow() >= 0)
                    fehler = QStringLiteral("a tier taken: ") + Sachbearbeiter::zustand(dlg);
            }
            tastatur.tippe(QStringLiteral("\b") + teile.at(1), takt);
        }
        if (!QTest::qWaitFor([dlg]() { return !dlg->isVisible(); }, 10000)) {
            fehler += QStringLiteral("the window stayed: ") + Sachbearbeiter::zustand(dlg);
            dlg->done(QDialog::Rejected);
        }
    });
    QVERIFY(scanneBisBeantwortet(tastatur, {QStringLiteral("OC95")}, 0, ausgelastet, sachbearbeiter));
    QCOMPARE(fehler, QString());
    QCOMPARE(gesagt, abgewiesen);
    QCOMPARE(sachbearbeiter.gesehen, sachbearbeiter.gekommen);
    QCOMPARE(sachbearbeiter.fokusse, QStringList{"DlgKordoStaffelInfo Tab"});
    QCOMPARE(m_reiter->nummern(), QStringList{"OC95"});
    QCOMPARE(mengen(0), QStringList{menge});
    QCOMPARE(suchen(), QStringList{"OC95"});
    QCOMPARE(m_boxen.size(), 0);
    QVERIFY(nummernfeld()->text().isEmpty());
}

void TestWidKordoArtikelAnfrageXTasten::keyboardBackAfterTheWindowOfTheLookUp_data()
{
    QTest::addColumn<QString>("fenster");
    QTest::addColumn<bool>("mitKlick");
    QTest::newRow("choice, click") << "choice" << true;
    QTest::newRow("choice, Enter") << "choice" << false;
    QTest::newRow("add-ons, click") << "add-ons" << true;
    QTest::newRow("add-ons, Enter") << "add-ons" << false;
    QTest::newRow("price tiers, click") << "price tiers" << true;
    QTest::newRow("unknown article, Enter") << "unknown article" << false;
}

// A window a look-up opened ("Artikelauswahl", "Zusatzartikelauswahl", the
// price tiers, the unknown article) closes, answered with a click or with
// Enter: on an X server without a window manager (this test's Xvfb) the
// keyboard goes back to the basket's window, as a window manager hands it
// on. The next code typed by hand is looked up as its own line, and F12
// sends the basket. The keyboard was left to no window: the code reached
// no line (the quantity cell took it as a quantity, or nothing did), and
// shortcuts did nothing.
void TestWidKordoArtikelAnfrageXTasten::keyboardBackAfterTheWindowOfTheLookUp()
{
    QFETCH(QString, fenster);
    QFETCH(bool, mitKlick);
    QString code = QStringLiteral("OC90");
    QString zeile = QStringLiteral("OC90-S");
    if (fenster == QLatin1String("choice")) {
        m_server.mehrere.insert(code, {zeile});
    } else if (fenster == QLatin1String("add-ons")) {
        code = zeile = QStringLiteral("ZR-1");
        m_server.ids.insert(QStringLiteral("SPANNROLLE"), 900);
        m_server.kinder.insert(code, QStringLiteral(R"(<zusatzartikel id="900"/>)"));
    } else if (fenster == QLatin1String("price tiers")) {
        code = zeile = QStringLiteral("OC91");
        m_server.kinder.insert(code, QStringLiteral(R"(<staffel menge="10" nettopreis="8,00" bruttopreis="9,52"/>)"
                                                    R"(<staffel menge="50" nettopreis="6,00" bruttopreis="7,14"/>)"));
    } else {
        code = zeile = QStringLiteral("ZZ123");
        m_server.unbekannt = {code};
    }
    const auto preiseZurueck = zeigePreise();
    auto *vorauseingabe = zeigeExaktMitFokus();
    QVERIFY(vorauseingabe);
    XTastatur tastatur;
    QStringList gekommen;
    int sendeDialoge = 0;
    Sachbearbeiter sachbearbeiter(tastatur, [&]() { return suchen().join(QLatin1Char('/')); }, [&](QDialog *dlg) {
        // The order dialog of F12: it came, which is all this test asks.
        if (dlg->inherits("DlgKordoBestellen")) {
            ++sendeDialoge;
            dlg->reject();
            return;
        }
        gekommen << QString::fromLatin1(dlg->metaObject()->className());
        QTRY_VERIFY(dlg->isActiveWindow());
        if (auto *auswahl = qobject_cast<DlgKordoArtikelAuswahl *>(dlg)) {
            auto *tab = ReiterTest::kind<TzTable>(auswahl, "Tab");
            for (int row = 0; row < tab->rowCount(); ++row) {
                if (tab->getString(row, DlgKordoArtikelAuswahl::SpalteArtikelnummer) == zeile)
                    tab->selectSingleRow(row);
            }
        }
        if (!mitKlick) {
            tastatur.tippe(QStringLiteral("\r"), 1, {}, 300);
            return;
        }
        auto *ok = dlg->findChild<QPushButton *>(QStringLiteral("But_ok"));
        QVERIFY(ok);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    const auto ruhig = [&](int zeilen) {
        return tastatur.isFertig() && !m_reiter->tab->isBeschaeftigt() && !vorauseingabe->isOffen()
            && !QApplication::activeModalWidget() && m_reiter->nummern().size() >= zeilen;
    };
    tastatur.tippe(code + QLatin1Char('\r'), 1);
    QTRY_VERIFY_WITH_TIMEOUT(ruhig(1), 10000);
    QCOMPARE(gekommen.size(), 1);
    QCOMPARE(m_reiter->nummern().value(0), zeile);
    // The next code, typed by hand at 40 ms a key.
    const int vorher = m_reiter->nummern().size();
    tastatur.tippe(QStringLiteral("LA101\r"), 40, {}, 200);
    QTRY_VERIFY_WITH_TIMEOUT(ruhig(vorher + 1), 10000);
    QCOMPARE(m_reiter->nummern().mid(vorher), QStringList{"LA101"});
    QCOMPARE(m_boxen.size(), 0);
    // F12 sends the basket: its order dialog comes.
    tastatur.druecke({{QStringLiteral("F12"), true, 200}, {QStringLiteral("F12"), false, 20}});
    QTRY_COMPARE_WITH_TIMEOUT(sendeDialoge, 1, 10000);
    QCOMPARE(m_boxen.size(), 0);
    QTRY_COMPARE(QApplication::activeWindow(), &m_reiter->reiter);
}

// The clerk mistypes the new line's quantity by hand ("1,2,") and scans the
// next code right after, before he has read the message that refuses it. The
// message waits for him, untouched by the code's keys, its Enter among
// them; once he has answered it, the code is looked up as its own line, and
// the line keeps its quantity. The code's Enter closed the message unread,
// and the code was lost.
void TestWidKordoArtikelAnfrageXTasten::codeScannedAtARefusedQuantityIsLookedUp()
{
    // The real message box.
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
    const auto zurueck = qScopeGuard([this]() { BestellTest::setBoxHook(m_boxen); });
    m_reiter->w<QCheckBox>(QStringLiteral("Check_exakt"))->setChecked(true);
    QVERIFY(zeigeMitFokus());
    auto *vorauseingabe = m_reiter->tab->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    XTastatur tastatur;
    tastatur.tippe(QStringLiteral("W712/75\r"), 1);
    QTRY_VERIFY(tastatur.isFertig() && m_reiter->nummern() == QStringList{"W712/75"}
                && !m_reiter->tab->isBeschaeftigt() && tabelle()->hasFocus());
    // He answers the message with Enter once he has read it.
    Sachbearbeiter sachbearbeiter(tastatur, [&]() { return suchen().join(QLatin1Char('/')); },
                                  [&](QDialog *) { tastatur.tippe(QStringLiteral("\r"), 1, {}, 300); });
    tastatur.tippe(QStringLiteral("1,2,\r"), 100);
    // The next box from the shelf, scanned as the message comes up.
    tastatur.tippe(QStringLiteral("C30005\r"), 1, {}, 300);
    const bool ruhig = XTastatur::warteAufRuhe(
        [&]() {
            return tastatur.isFertig() && !m_reiter->tab->isBeschaeftigt() && !vorauseingabe->isOffen()
                && !sachbearbeiter.gesehen.isEmpty() && !QApplication::activeModalWidget()
                && m_reiter->nummern().size() >= 2;
        },
        [&]() { return int(suchen().size() + sachbearbeiter.gesehen.size() + m_reiter->nummern().size()); });
    // The lists say more than a timeout: compared first.
    QCOMPARE(m_reiter->nummern(), (QStringList{"W712/75", "C30005"}));
    QCOMPARE(sachbearbeiter.gesehen, sachbearbeiter.gekommen);
    QCOMPARE(sachbearbeiter.gesehen.size(), 1);
    QVERIFY2(sachbearbeiter.gesehen.first().startsWith(QLatin1String("QMessageBox|")),
             qPrintable(sachbearbeiter.gesehen.first()));
    QCOMPARE(mengen(0), (QStringList{"1", "1"}));
    QCOMPARE(suchen(), (QStringList{"W712/75", "C30005"}));
    QVERIFY(ruhig);
}

void TestWidKordoArtikelAnfrageXTasten::scanWhileAWindowStands_data()
{
    // The window: a box that only informs ("Löschen" with no line), one that
    // warns (Enter in the empty number field), one that reports an error or
    // asks a question as the answer of another road comes in, and the
    // choice of substitutes that a sale from the catalogue opens.
    QTest::addColumn<QString>("fenster");
    QTest::addColumn<bool>("ausgelastet");
    for (const char *fenster : {"information", "warning", "error", "question", "substitutes of a sale"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, idle").arg(QLatin1String(fenster)))) << fenster << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, busy").arg(QLatin1String(fenster)))) << fenster << true;
    }
}

// A window stands before the clerk, whatever opened it, and a code is
// scanned while it stands: the code neither answers the window nor changes
// what it shows (its selection stays), and nothing of it is lost. The
// clerk answers the window himself, with Escape after reading it; then the
// code is looked up in the basket, as its own line. The substitutes' window
// left with Escape books none of its articles, and the catalogue that sold
// the article stays open with it.
void TestWidKordoArtikelAnfrageXTasten::scanWhileAWindowStands()
{
    QFETCH(QString, fenster);
    QFETCH(bool, ausgelastet);
    // The real boxes, as the clerk sees them.
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
    const auto zurueck = qScopeGuard([this]() { BestellTest::setBoxHook(m_boxen); });
    m_server.ids.insert(QStringLiteral("W714/76"), 5002);
    m_server.kinder.insert(QStringLiteral("W714/75"), QStringLiteral(R"(<ersatzartikel id="5002"/>)"));
    m_server.ersatz.insert(QStringLiteral("W714/75"), {QStringLiteral("W714/76")});
    m_server.ids.insert(QStringLiteral("W714/75"), 5001);
    m_reiter->w<QCheckBox>(QStringLiteral("Check_exakt"))->setChecked(true);
    QVERIFY(zeigeMitFokus());
    auto *vorauseingabe = m_reiter->tab->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    XTastatur tastatur;
    // The article a sale from the catalogue brings.
    TecDocArtikelWrapper verkauft;
    ScanVorFenster sachbearbeiter(tastatur, QStringLiteral("C30005"), ausgelastet,
                                  [vorauseingabe]() { return vorauseingabe->hatEingabe(); },
                                  [this]() { return suchen(); });
    if (fenster == QLatin1String("information")) {
        auto *loeschen = m_reiter->w<QPushButton>(QStringLiteral("But_loeschen"));
        tastatur.klicke(loeschen->mapToGlobal(loeschen->rect().center()));
    } else if (fenster == QLatin1String("warning")) {
        tastatur.tippe(QStringLiteral("\r"), 40);
    } else if (fenster == QLatin1String("error")) {
        QTimer::singleShot(0, m_reiter->tab, []() {
            InfoBox::showFehler(QStringLiteral("Der Warenkorb konnte nicht exportiert werden."));
        });
    } else if (fenster == QLatin1String("question")) {
        QTimer::singleShot(0, m_reiter->tab, []() {
            InfoBox::showWarnung(QStringLiteral("Soll der Auftrag trotzdem gesendet werden?"),
                                 QStringLiteral("Trotzdem &senden"), QStringLiteral("&Nicht senden"), QString(), 0, 1);
        });
    } else {
        // The catalogue hands the article it sells to the basket.
        QJsonObject json;
        json.insert(QStringLiteral("articleNumber"), QStringLiteral("W 714/75"));
        verkauft = TecDocArtikelWrapper(new TecDocArtikel(5001, json, nullptr));
        verkauft->getArtikelInfo()->setPelmoraArtikelId(5001);
        QTimer::singleShot(0, m_reiter->tab, [this, verkauft]() {
            m_reiter->tab->slotArtikelVerkaufen(verkauft, TecDocFahrzeug(QJsonObject()), 0);
        });
    }
    QVERIFY(QTest::qWaitFor([&sachbearbeiter]() { return sachbearbeiter.isFertig(); }, 10000));
    QVERIFY2(sachbearbeiter.standNachScan, qPrintable(QStringLiteral("the scan answered %1").arg(sachbearbeiter.fenster)));
    QCOMPARE(sachbearbeiter.nachScan, sachbearbeiter.vorher);
    QCOMPARE(sachbearbeiter.gesuchtNachScan, QStringList());
    QVERIFY(sachbearbeiter.verlassen);
    QCOMPARE(sachbearbeiter.danach, QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(tastatur.isFertig() && !QApplication::activeModalWidget()
                                 && !m_reiter->tab->isBeschaeftigt() && !vorauseingabe->isOffen(),
                             10000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_reiter->nummern().isEmpty(), 10000);
    QCOMPARE(suchen(), QStringList{"C30005"});
    QCOMPARE(m_reiter->nummern(), QStringList{"C30005"});
    QCOMPARE(mengen(0), QStringList{"1"});
    // The sale left in its window put nothing into the basket: the
    // catalogue keeps its article and stays open.
    if (verkauft.isNotNull())
        QVERIFY(verkauft->isVerkaufAbgelehnt());
}

void TestWidKordoArtikelAnfrageXTasten::personsKeysBeforeAScanStayInTheWindow_data()
{
    // The window: the order dialog of F12 (the orderer's name, its first
    // field) or the window of an unknown code scanned (its number, offered
    // marked to be typed over).
    QTest::addColumn<QString>("fenster");
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<int>("takt");
    // How long after his last key the scanner's first comes.
    QTest::addColumn<int>("pause");
    QTest::addColumn<bool>("ausgelastet");
    // A long name: the middle of all the run's gaps is a person's. Busy
    // once, for the fast hand: a load kept up while he types costs CPU.
    QTest::newRow("order dialog, 40 ms, scan 100 ms later, busy") << "order dialog" << "Meier-Schulz" << 40 << 100
                                                                  << true;
    QTest::newRow("order dialog, 250 ms, scan 250 ms later, idle") << "order dialog" << "Meier" << 250 << 250 << false;
    QTest::newRow("unknown article, 100 ms, scan 200 ms later, idle") << "unknown article" << "ZZ124" << 100 << 200
                                                                     << false;
}

// The clerk types into the field of a window at his pace, and the next box
// is scanned a moment after his last key, before he has left the window.
// His keys stay in the field as he typed them; the scan alone is taken back
// (its Enter answers nothing) and is looked up as its own line once he has
// left the window with Escape. The scan took his keys back with it: the
// field was empty again, and his name and the code were looked up as one
// number.
void TestWidKordoArtikelAnfrageXTasten::personsKeysBeforeAScanStayInTheWindow()
{
    QFETCH(QString, fenster);
    QFETCH(QString, getippt);
    QFETCH(int, takt);
    QFETCH(int, pause);
    QFETCH(bool, ausgelastet);
    const bool bestellen = fenster == QLatin1String("order dialog");
    if (bestellen) {
        // No orderer's name of an earlier row that the field would offer.
        BestellTest::vergissEingaben();
        QVERIFY(m_reiter->fuelle({QStringLiteral("OC90")}));
    }
    m_server.vergiss();
    if (!bestellen)
        m_server.unbekannt = {QStringLiteral("ZZ123")};
    auto *vorauseingabe = zeigeExaktMitFokus();
    QVERIFY(vorauseingabe);
    const QStringList vorher = m_reiter->nummern();
    XTastatur tastatur;
    // Capitals with Shift, his and the scanner's.
    tastatur.setMitUmschalt(true);
    ScanVorFenster sachbearbeiter(tastatur, QStringLiteral("C30005"), ausgelastet,
                                  [vorauseingabe]() { return vorauseingabe->hatEingabe(); },
                                  [this]() { return suchen(); });
    sachbearbeiter.setVonHand(getippt, takt, pause);
    XTastenZeiten angekommen;
    if (bestellen)
        tastatur.druecke({{QStringLiteral("F12"), true}, {QStringLiteral("F12"), false, 30}});
    else
        tastatur.scanne({QStringLiteral("ZZ123")}, 1, 0);
    const bool fertig = QTest::qWaitFor([&sachbearbeiter]() { return sachbearbeiter.isFertig(); }, 20000);
    // The scan reaches the window's field, which takes text: a loaded X
    // server that stretched its keys to a typist's pace made them his.
    XTASTEN_SKIP_ABSEITS(angekommen, QStringList{"C30005"}, false, fertig && sachbearbeiter.standNachScan);
    // A box answered instead of the window is named.
    QStringList boxen;
    for (const TzMeldung::Box &box : qAsConst(m_boxen))
        boxen << box.text;
    QVERIFY2(fertig, qPrintable(QStringLiteral("no window came; boxes: ") + boxen.join(QStringLiteral(" | "))));
    QCOMPARE(sachbearbeiter.fenster,
             bestellen ? QStringLiteral("DlgKordoBestellen") : QStringLiteral("DlgKordoManuellerArtikel"));
    QVERIFY2(sachbearbeiter.standNachScan, "the scan answered the window");
    QCOMPARE(sachbearbeiter.feldNachScan, getippt);
    QCOMPARE(sachbearbeiter.gesuchtNachScan, bestellen ? QStringList() : QStringList{"ZZ123"});
    QVERIFY(sachbearbeiter.verlassen);
    QCOMPARE(sachbearbeiter.danach, QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(tastatur.isFertig() && !QApplication::activeModalWidget()
                                 && !m_reiter->tab->isBeschaeftigt() && !vorauseingabe->isOffen()
                                 && m_reiter->nummern().size() > vorher.size(),
                             10000);
    const QStringList gesucht = (bestellen ? QStringList() : QStringList{"ZZ123"}) + QStringList{"C30005"};
    QCOMPARE(suchen(), gesucht);
    QCOMPARE(m_reiter->nummern(), vorher + QStringList{"C30005"});
    QCOMPARE(mengen(vorher.size()), QStringList{"1"});
    QCOMPARE(m_boxen.size(), 0);
}

void TestWidKordoArtikelAnfrageXTasten::scanWhileAChoiceOfAnotherRoadStands_data()
{
    // The road that opens a list of choices: a sale from the catalogue, or
    // an import of a CSV file that asks about its lines (W712/75, the
    // article the window asks about, OC98).
    QTest::addColumn<QString>("weg");
    QTest::addColumn<QString>("fenster");
    QTest::addColumn<bool>("ausgelastet");
    // The basket's lines at the end.
    QTest::addColumn<QStringList>("zeilen");
    const QStringList importiert{"W712/75", "OC98", "C30005"};
    // The sale's tiers left: nothing sold; its add-ons left: the article
    // alone. Busy once for each road: the lists take the keys alike.
    for (const bool ausgelastet : {false, true}) {
        const QString last = ausgelastet ? QStringLiteral("busy") : QStringLiteral("idle");
        QTest::newRow(qPrintable(QStringLiteral("sale, price tiers, %1").arg(last)))
            << "sale" << "DlgKordoStaffelInfo" << ausgelastet << QStringList{"C30005"};
        QTest::newRow(qPrintable(QStringLiteral("CSV import, price tiers, %1").arg(last)))
            << "CSV import" << "DlgKordoStaffelInfo" << ausgelastet << importiert;
    }
    QTest::newRow("sale, add-ons, idle") << "sale" << "DlgKordoArtikelAuswahl" << false
                                         << QStringList{"ZR-1", "C30005"};
    QTest::newRow("CSV import, choice of articles, idle") << "CSV import" << "DlgKordoArtikelAuswahl" << false
                                                          << importiert;
}

// A list of choices that another road than a look-up of the number field
// opens (the price tiers, the add-ons of an article sold from the catalogue,
// the price tiers and the choice of articles of a CSV import's line) stands
// before the clerk, and a code is scanned: it moves nothing in the list and
// answers nothing. He leaves the window with Escape; the code is looked up
// in the basket once the road is over, as its own line after the road's.
void TestWidKordoArtikelAnfrageXTasten::scanWhileAChoiceOfAnotherRoadStands()
{
    QFETCH(QString, weg);
    QFETCH(QString, fenster);
    QFETCH(bool, ausgelastet);
    QFETCH(QStringList, zeilen);
    const bool staffel = fenster == QLatin1String("DlgKordoStaffelInfo");
    const auto preiseZurueck = zeigePreise();
    // The article the road brings: with price tiers, with an add-on article,
    // or (imported) a number that finds two articles.
    const QString nummer = staffel ? QStringLiteral("OC91") : QStringLiteral("ZR-1");
    if (staffel)
        m_server.kinder.insert(nummer, QStringLiteral(R"(<staffel menge="10" nettopreis="8,00" bruttopreis="9,52"/>)"
                                                      R"(<staffel menge="50" nettopreis="6,00" bruttopreis="7,14"/>)"));
    else if (weg == QLatin1String("sale"))
        m_server.kinder.insert(nummer, QStringLiteral(R"(<zusatzartikel id="900"/>)"));
    else
        m_server.mehrere.insert(nummer, {QStringLiteral("ZR-1B")});
    m_server.ids.insert(QStringLiteral("SPANNROLLE"), 900);
    // An id of its own for each article: the program keeps what it learnt
    // of an id.
    const int id = staffel ? 5003 : 5004;
    m_server.ids.insert(nummer, id);
    auto *vorauseingabe = zeigeExaktMitFokus();
    QVERIFY(vorauseingabe);
    XTastatur tastatur;
    ScanVorFenster sachbearbeiter(tastatur, QStringLiteral("C30005"), ausgelastet,
                                  [vorauseingabe]() { return vorauseingabe->hatEingabe(); },
                                  [this]() { return suchen(); });
    sachbearbeiter.setFensterArt(fenster);
    QTemporaryDir ordner;
    const QString datei = QDir(ordner.path()).filePath(QStringLiteral("korb.csv"));
    if (weg == QLatin1String("sale")) {
        QJsonObject json;
        json.insert(QStringLiteral("articleNumber"), nummer);
        TecDocArtikelWrapper artikel(new TecDocArtikel(id, json, nullptr));
        artikel->getArtikelInfo()->setPelmoraArtikelId(id);
        QTimer::singleShot(0, m_reiter->tab, [this, artikel]() {
            m_reiter->tab->slotArtikelVerkaufen(artikel, TecDocFahrzeug(QJsonObject()), 0);
        });
    } else {
        CSVImportTestHilfe::schreibe(datei, "Nummer;Menge\nW712/75;1\n" + nummer.toLatin1() + ";1\nOC98;1\n");
        QTimer::singleShot(0, m_reiter->tab, [this, datei]() {
            bool gesehen = false;
            CSVImportTestHilfe::imDialog<DlgCSVImport>(m_reiter->tab, &gesehen, [datei](DlgCSVImport *dlg) {
                CSVImportTestHilfe::waehleDatei(dlg, datei);
                CSVImportTestHilfe::setzeStartzeile(dlg, 2);
                CSVImportTestHilfe::zuordnen(dlg->getSeite(), CSVImportTestHilfe::links(dlg), 0,
                                             CSVImportTestHilfe::Artikelnummer);
                CSVImportTestHilfe::zuordnen(dlg->getSeite(), CSVImportTestHilfe::links(dlg), 1,
                                             CSVImportTestHilfe::AttrMenge);
                QTest::mouseClick(CSVImportTestHilfe::kind<QPushButton>(dlg, "But_importieren"), Qt::LeftButton);
            });
            m_reiter->tab->slotStartCSVImport();
        });
    }
    QVERIFY(QTest::qWaitFor([&sachbearbeiter]() { return sachbearbeiter.isFertig(); }, 20000));
    const bool import = weg == QLatin1String("CSV import");
    QCOMPARE(sachbearbeiter.fenster, fenster);
    QVERIFY2(sachbearbeiter.standNachScan, "the scan answered the window");
    QCOMPARE(sachbearbeiter.nachScan, sachbearbeiter.vorher);
    QCOMPARE(sachbearbeiter.gesuchtNachScan, import ? (QStringList{"W712/75", nummer, "OC98"}) : QStringList());
    QVERIFY(sachbearbeiter.verlassen);
    // The import's report follows it (closed by the test).
    QCOMPARE(sachbearbeiter.danach, import ? QStringList{"DlgKordoImportBericht"} : QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(tastatur.isFertig() && !QApplication::activeModalWidget()
                                 && !m_reiter->tab->isBeschaeftigt() && !vorauseingabe->isOffen()
                                 && m_reiter->nummern().contains(QStringLiteral("C30005")),
                             10000);
    QCOMPARE(m_reiter->nummern(), zeilen);
    QCOMPARE(mengen(0), QVector<QString>(zeilen.size(), QStringLiteral("1")).toList());
    QCOMPARE(suchen().mid(import ? 3 : 0), QStringList{"C30005"});
    QCOMPARE(m_boxen.size(), 0);
}

void TestWidKordoArtikelAnfrageXTasten::scanWhileAListOrAMenuIsOpen_data()
{
    // What the clerk opened with a click: the list of the order dialog's
    // delivery kinds, or the menu "Externe Warenkörbe" of the basket, whose
    // entries answer to letters ("&CSV-Import" to the C of a code).
    QTest::addColumn<QString>("offen");
    QTest::addColumn<bool>("ausgelastet");
    // Instead of the scan, the clerk's own Down and Enter at his pace.
    QTest::addColumn<bool>("vonHand");
    for (const char *offen : {"delivery kinds", "menu"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, idle").arg(QLatin1String(offen)))) << offen << false << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, busy").arg(QLatin1String(offen)))) << offen << true << false;
    }
    QTest::newRow("delivery kinds, by hand") << "delivery kinds" << false << true;
}

// A combo box's open list and a menu are windows of their own (popups): a
// code scanned while one is open neither moves its entry nor chooses one,
// and is never lost. The clerk closes it with Escape (and leaves the order
// dialog with Escape); then the code is looked up in the basket as its own
// line. His own keys are the list's: Down and Enter choose the next kind.
// The code's letters went into the list and its Enter chose the entry
// current there; in the order dialog every key went past the open list to
// the dialog's field, Enter and Escape were dropped, and the list stayed.
void TestWidKordoArtikelAnfrageXTasten::scanWhileAListOrAMenuIsOpen()
{
    QFETCH(QString, offen);
    QFETCH(bool, ausgelastet);
    QFETCH(bool, vonHand);
    const bool liste = offen == QLatin1String("delivery kinds");
    QVERIFY(m_reiter->fuelle({QStringLiteral("OC90")}));
    m_server.vergiss();
    auto *vorauseingabe = zeigeExaktMitFokus();
    QVERIFY(vorauseingabe);
    const QStringList vorher = m_reiter->nummern();
    XTastatur tastatur;
    // The clerk's steps, one at each look while the program runs (the order
    // dialog and the menu run loops of their own): open, scan, look, close.
    enum Schritt { Dialog, Oeffnen, Scannen, Ansehen, Schliessen, Verlassen, Fertig };
    Schritt schritt = liste ? Dialog : Oeffnen;
    QElapsedTimer seit;
    seit.start();
    QPointer<QDialog> bestellen;
    QPointer<QComboBox> arten;
    QPointer<QWidget> popup;
    int artVorher = -1;
    // The kind chosen once the list has closed.
    int artDanach = -1;
    int zeileVorher = -1;
    std::optional<RechnerLast> last;
    // What stood once the scan's keys were in.
    bool offenNachScan = false;
    int zeileNachScan = -2;
    QString modalNachScan;
    QStringList gesuchtNachScan;
    QString fehler;
    const auto weiter = [&](Schritt naechster) {
        schritt = naechster;
        seit.restart();
    };
    QTimer clerk;
    clerk.setInterval(5);
    connect(&clerk, &QTimer::timeout, this, [&]() {
        if (schritt != Fertig && seit.elapsed() > 10000) {
            fehler = QStringLiteral("step %1 did not come about").arg(int(schritt));
            if (QWidget *p = QApplication::activePopupWidget())
                p->close();
            if (bestellen)
                bestellen->reject();
            last.reset();
            weiter(Fertig);
            return;
        }
        switch (schritt) {
        case Dialog:
            bestellen = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!bestellen || !bestellen->inherits("DlgKordoBestellen")
                || QGuiApplication::focusWindow() != bestellen->windowHandle())
                return;
            arten = bestellen->findChild<QComboBox *>(QStringLiteral("Combo_zustellung"));
            if (!arten || !arten->isVisible() || arten->count() < 2) {
                fehler = QStringLiteral("no list of delivery kinds to open");
                bestellen->reject();
                weiter(Fertig);
                return;
            }
            artVorher = arten->currentIndex();
            weiter(Oeffnen);
            return;
        case Oeffnen: {
            QWidget *knopf = arten ? static_cast<QWidget *>(arten.data())
                                   : m_reiter->w<QToolButton>(QStringLiteral("But_warenkorb"));
            tastatur.klicke(knopf->mapToGlobal(knopf->rect().center()));
            weiter(Scannen);
            return;
        }
        case Scannen:
            popup = QApplication::activePopupWidget();
            if (!popup || !popup->isVisible())
                return;
            zeileVorher = arten ? arten->view()->currentIndex().row() : -1;
            last.emplace(ausgelastet);
            if (vonHand)
                tastatur.drueckeNebenher({{QStringLiteral("Down"), true, 300},
                                          {QStringLiteral("Down"), false, 80},
                                          {QStringLiteral("Return"), true, 250},
                                          {QStringLiteral("Return"), false, 80}});
            else
                tastatur.scanne({QStringLiteral("C30005")}, ausgelastet ? 5 : 1, 0);
            weiter(Ansehen);
            return;
        case Ansehen:
            if (!tastatur.isFertig() || (!vorauseingabe->hatEingabe() && popup && popup->isVisible()
                                         && seit.elapsed() < 5000))
                return;
            if (vonHand) {
                offenNachScan = popup && popup->isVisible();
                last.reset();
                weiter(Schliessen);
                return;
            }
            last.reset();
            offenNachScan = popup && popup->isVisible();
            zeileNachScan = arten ? arten->view()->currentIndex().row() : -1;
            modalNachScan = QApplication::activeModalWidget()
                ? QString::fromLatin1(QApplication::activeModalWidget()->metaObject()->className())
                : QString();
            gesuchtNachScan = suchen();
            tastatur.drueckeNebenher({{QStringLiteral("Escape"), true, 300}, {QStringLiteral("Escape"), false, 30}});
            weiter(Schliessen);
            return;
        case Schliessen:
            if (popup && popup->isVisible())
                return;
            artDanach = arten ? arten->currentIndex() : -1;
            if (!bestellen) {
                weiter(Fertig);
                return;
            }
            tastatur.drueckeNebenher({{QStringLiteral("Escape"), true, 300}, {QStringLiteral("Escape"), false, 30}});
            weiter(Verlassen);
            return;
        case Verlassen:
            if (!bestellen || !bestellen->isVisible())
                weiter(Fertig);
            return;
        case Fertig:
            return;
        }
    });
    clerk.start();
    if (liste)
        tastatur.drueckeNebenher({{QStringLiteral("F12"), true}, {QStringLiteral("F12"), false, 30}});
    QTRY_VERIFY_WITH_TIMEOUT(schritt == Fertig, 40000);
    QCOMPARE(fehler, QString());
    if (vonHand) {
        // His Enter chose the kind below, and closed the list.
        QVERIFY(!offenNachScan);
        QCOMPARE(artDanach, artVorher + 1);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget() && !vorauseingabe->isOffen(), 10000);
        QCOMPARE(suchen(), QStringList());
        QCOMPARE(m_reiter->nummern(), vorher);
        QCOMPARE(m_boxen.size(), 0);
        return;
    }
    // Open as it was, nothing chosen, no window the menu's letters open.
    QVERIFY2(offenNachScan, "the scan closed the list or the menu");
    QCOMPARE(zeileNachScan, zeileVorher);
    QCOMPARE(modalNachScan, liste ? QStringLiteral("DlgKordoBestellen") : QString());
    QCOMPARE(gesuchtNachScan, QStringList());
    QCOMPARE(artDanach, artVorher);
    QTRY_VERIFY_WITH_TIMEOUT(tastatur.isFertig() && !QApplication::activeModalWidget()
                                 && !m_reiter->tab->isBeschaeftigt() && !vorauseingabe->isOffen()
                                 && m_reiter->nummern().size() > vorher.size(),
                             10000);
    QCOMPARE(suchen(), QStringList{"C30005"});
    QCOMPARE(m_reiter->nummern(), vorher + QStringList{"C30005"});
    QCOMPARE(mengen(vorher.size()), QStringList{"1"});
    // The quantity he types next is that of the code's line, as after any
    // code added: it is not looked up as a number.
    tastatur.tippe(QStringLiteral("2\r"), 150);
    QVERIFY(tastatur.warteBisAngekommen());
    XTASTEN_TRY_COMPARE(mengen(vorher.size()), QStringList{"2"}, 10000);
    QCOMPARE(suchen(), QStringList{"C30005"});
    QCOMPARE(m_reiter->nummern(), vorher + QStringList{"C30005"});
    QCOMPARE(m_boxen.size(), 0);
}

void TestWidKordoArtikelAnfrageXTasten::shortcutBehindTheReturnOfABoxActs_data()
{
    // How long after the box showed the clerk presses Return, when F12
    // follows the Return's press (before its release: rolled over the keys,
    // or with it), and whether every core is busy.
    QTest::addColumn<int>("returnNach");
    QTest::addColumn<int>("f12Nach");
    QTest::addColumn<bool>("ausgelastet");
    // He reads the box first: a key within half a second of the scan's
    // last goes on from it, typed before he saw the box.
    QTest::newRow("Return after 700 ms, F12 rolled, idle") << 700 << 40 << false;
    QTest::newRow("Return after 700 ms, F12 rolled, busy") << 700 << 40 << true;
    QTest::newRow("Return after 700 ms, F12 with it, busy") << 700 << 2 << true;
    QTest::newRow("Return after 1 s, F12 after 60 ms, busy") << 1000 << 60 << true;
}

// A box comes by itself (an error of another road) and a code with price
// tiers is scanned as it comes up: the code waits for the box's answer. The clerk closes
// the box with Return and presses F12 right behind it. The code is looked
// up and its price tiers come as a question of its own; he types his
// quantity there. F12 then does what it does in the basket, once: the
// order dialog opens over the line, with his quantity. F12 reached the
// basket's window while the tiers' question blocked it, and was lost.
void TestWidKordoArtikelAnfrageXTasten::shortcutBehindTheReturnOfABoxActs()
{
    QFETCH(int, returnNach);
    QFETCH(int, f12Nach);
    QFETCH(bool, ausgelastet);
    // The real boxes, as the clerk sees them.
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
    const auto zurueck = qScopeGuard([this]() { BestellTest::setBoxHook(m_boxen); });
    m_server.kinder.insert(QStringLiteral("OC95"),
                           QStringLiteral(R"(<staffel menge="5" nettopreis="9,00" bruttopreis="10,71"/>)"
                                          R"(<staffel menge="10" nettopreis="8,00" bruttopreis="9,52"/>)"));
    const auto preiseZurueck = zeigePreise();
    // The server answers the code as a real one does, not within the 40 ms
    // between the Return and F12: on an idle machine without a window
    // manager the tiers' window, active at once, would otherwise show before
    // F12 and take it as a key typed at it.
    if (!ausgelastet)
        m_server.artikelVerzoegerungMs = 300;
    auto *vorauseingabe = zeigeExaktMitFokus();
    QVERIFY(vorauseingabe);
    XTastatur tastatur;
    Fensterfolge folge;
    QStringList boxen;
    folge.schritt("QMessageBox", [&]() {
        boxen << static_cast<QMessageBox *>(QApplication::activeModalWidget())->text();
        tastatur.drueckeNebenher({{QStringLiteral("Return"), true, returnNach},
                                  {QStringLiteral("F12"), true, f12Nach},
                                  {QStringLiteral("Return"), false, qMax(0, 90 - f12Nach)},
                                  {QStringLiteral("F12"), false, 80}});
    });
    QStringList staffeln;
    folge.schritt("DlgKordoStaffelInfo", [&]() {
        staffeln << Sachbearbeiter::zustand(static_cast<QDialog *>(QApplication::activeModalWidget()));
        // He reads the tiers, then types his quantity.
        tastatur.tippe(QStringLiteral("5\r"), 100, {}, 300);
    });
    int bestellen = 0;
    folge.schritt("DlgKordoBestellen", [&]() {
        ++bestellen;
        tastatur.drueckeNebenher({{QStringLiteral("Escape"), true, 300}, {QStringLiteral("Escape"), false, 80}});
    });
    // A window the keys left open is closed, so that the test fails instead
    // of waiting; its name and what each box said tell which.
    folge.setSpaetestens(8000);
    QStringList gesagt;
    QTimer zuhoerer;
    zuhoerer.setInterval(5);
    connect(&zuhoerer, &QTimer::timeout, this, [&gesagt]() {
        const auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && (gesagt.isEmpty() || gesagt.last() != box->text()))
            gesagt << box->text();
    });
    zuhoerer.start();
    {
        RechnerLast last(ausgelastet);
        // The code is scanned as the box is being built: its keys straddle
        // the moment it shows.
        bool gescannt = false;
        const BeimBauen<QMessageBox> scan([&]() {
            if (!std::exchange(gescannt, true))
                tastatur.scanne({QStringLiteral("OC95")}, 1, 0);
        });
        QTimer::singleShot(0, m_reiter->tab, []() {
            InfoBox::showFehler(QStringLiteral("Der Warenkorb konnte nicht exportiert werden."));
        });
        XTASTEN_TRY_VERIFY((folge.isFertig() && !QApplication::activeModalWidget() && tastatur.isFertig()
                            && !vorauseingabe->isOffen())
                               || !folge.liegengeblieben.isEmpty(),
                           20000);
    }
    QVERIFY2(folge.liegengeblieben.isEmpty(),
             qPrintable(QStringLiteral("left open: %1; the boxes said: %2")
                            .arg(folge.liegengeblieben.join(QLatin1Char(',')), gesagt.join(QStringLiteral(" / ")))));
    QCOMPARE(boxen, QStringList{QStringLiteral("Der Warenkorb konnte nicht exportiert werden.")});
    QCOMPARE(staffeln.size(), 1);
    QCOMPARE(bestellen, 1);
    QCOMPARE(suchen(), QStringList{"OC95"});
    QCOMPARE(m_reiter->nummern(), QStringList{"OC95"});
    QCOMPARE(mengen(0), QStringList{"5"});
    QVERIFY(nummernfeld()->text().isEmpty());
}

void TestWidKordoArtikelAnfrageXTasten::keysTypedBeforeAQuestionOfTheLookUp_data()
{
    // The question the look-up of the code raises: the price tiers, the
    // choice of articles, the unknown article's window, the duplicate
    // question (the basket holds the article, 2 of it).
    QTest::addColumn<QString>("frage");
    // What the clerk types for the line right after the code's Enter, at his
    // pace, while the server is still asked (a "\r" ends it); without its
    // Enter he presses it once he is back in the basket.
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<int>("takt");
    // How he answers the question once he has read it: Escape, or OK with
    // the first tier or the article OC90-S chosen.
    QTest::addColumn<QString>("antwort");
    QTest::addColumn<bool>("ausgelastet");
    QTest::addColumn<QStringList>("nummernErwartet");
    QTest::addColumn<QStringList>("mengenErwartet");
    QTest::addColumn<QStringList>("gesuchtErwartet");
    // What he types by hand once he is back in the basket (the next code).
    QTest::addColumn<QString>("danach");
    const QStringList tiers{"OC91"};
    QTest::newRow("price tiers, person 150 ms, Escape")
        << "price tiers" << "5\r" << 150 << "Escape" << false << QStringList() << QStringList() << tiers << QString();
    QTest::newRow("price tiers, person 60 ms, OK, busy")
        << "price tiers" << "5\r" << 60 << "OK" << true << tiers << QStringList{"5"} << tiers << QString();
    QTest::newRow("price tiers, fast typist 15 ms, OK")
        << "price tiers" << "12\r" << 15 << "OK" << false << tiers << QStringList{"12"} << tiers << QString();
    QTest::newRow("price tiers, fast typist 15 ms without Enter, OK")
        << "price tiers" << "12" << 15 << "OK" << false << tiers << QStringList{"12"} << tiers << QString();
    QTest::newRow("price tiers, person 100 ms without Enter, OK, busy")
        << "price tiers" << "5" << 100 << "OK" << true << tiers << QStringList{"5"} << tiers << QString();
    // A code scanned meanwhile waits for the question, and is looked up as
    // its own line afterwards, a code of digits too.
    QTest::newRow("price tiers, scanned code, Escape")
        << "price tiers" << "4711\r" << 1 << "Escape" << false << QStringList{"4711"} << QStringList{"1"}
        << QStringList{"OC91", "4711"} << QString();
    // Left with Escape, the tier box books nothing and leaves the code
    // marked in the number field: the next code typed replaces it and is
    // looked up alone, not glued to the one turned down.
    QTest::newRow("price tiers, nothing typed, Escape, the next code by hand")
        << "price tiers" << "" << 100 << "Escape" << false << QStringList{"C30023"} << QStringList{"1"}
        << QStringList{"OC91", "C30023"} << "C30023";
    QTest::newRow("unknown article, nothing typed, Escape, the next code by hand, busy")
        << "unknown article" << "" << 100 << "Escape" << true << QStringList{"C30023"} << QStringList{"1"}
        << QStringList{"ZZ123", "C30023"} << "C30023";
    QTest::newRow("choice, person 100 ms, OK")
        << "choice" << "3\r" << 100 << "OK" << false << QStringList{"OC90-S"} << QStringList{"3"}
        << QStringList{"OC90"} << QString();
    QTest::newRow("choice, person 60 ms, Escape, busy")
        << "choice" << "3\r" << 60 << "Escape" << true << QStringList() << QStringList() << QStringList{"OC90"}
        << QString();
    QTest::newRow("unknown article, person 100 ms, Escape")
        << "unknown article" << "1\r" << 100 << "Escape" << false << QStringList() << QStringList()
        << QStringList{"ZZ123"} << QString();
    QTest::newRow("unknown article, fast typist 20 ms, Escape, busy")
        << "unknown article" << "1\r" << 20 << "Escape" << true << QStringList() << QStringList()
        << QStringList{"ZZ123"} << QString();
    QTest::newRow("duplicate question, person 100 ms, Escape")
        << "duplicate question" << "5\r" << 100 << "Escape" << false << QStringList{"OC90"} << QStringList{"5"}
        << QStringList{"OC90"} << QString();
}

// The clerk scans a code and types its quantity at once, while the server
// is still asked; the look-up raises a question, which shows after his
// keys. The question came by itself: it takes only the keys typed once it
// showed. His quantity neither answers it nor lands in its fields; it is
// the quantity of the line the look-up brings, with its Enter (without it,
// his Enter later takes it). A question left with Escape books nothing and
// leaves the code marked for the next one to replace; his quantity makes no
// line of its own: it was never an article number. A code scanned meanwhile
// is looked up after the question as its own line. The quantity typed
// before the price tiers showed went to the question or was looked up
// after it ("5" and "1" sent as the numbers of unknown articles), and the
// tier box left with Escape left the code in the number field.
void TestWidKordoArtikelAnfrageXTasten::keysTypedBeforeAQuestionOfTheLookUp()
{
    QFETCH(QString, frage);
    QFETCH(QString, getippt);
    QFETCH(int, takt);
    QFETCH(QString, antwort);
    QFETCH(bool, ausgelastet);
    QFETCH(QStringList, nummernErwartet);
    QFETCH(QStringList, mengenErwartet);
    QFETCH(QStringList, gesuchtErwartet);
    QFETCH(QString, danach);
    QString code = QStringLiteral("OC91");
    if (frage == QLatin1String("price tiers")) {
        m_server.kinder.insert(code, QStringLiteral(R"(<staffel menge="10" nettopreis="8,00" bruttopreis="9,52"/>)"
                                                    R"(<staffel menge="50" nettopreis="6,00" bruttopreis="7,14"/>)"));
    } else if (frage == QLatin1String("choice")) {
        code = QStringLiteral("OC90");
        m_server.mehrere.insert(code, {QStringLiteral("OC90-S")});
    } else if (frage == QLatin1String("unknown article")) {
        code = QStringLiteral("ZZ123");
        m_server.unbekannt = {code};
    } else {
        code = QStringLiteral("OC90");
        QVERIFY(m_reiter->fuelle({code}, 0, 700));
        m_server.ids.insert(code, 700);
        m_server.vergiss();
    }
    const bool duplikat = frage == QLatin1String("duplicate question");
    // The duplicate question is the real message box.
    const TzMeldung::BoxHook boxenVorher =
        duplikat ? TzMeldung::setBoxHook(TzMeldung::BoxHook()) : TzMeldung::BoxHook();
    const auto boxenZurueck = qScopeGuard([&]() {
        if (duplikat)
            TzMeldung::setBoxHook(boxenVorher);
    });
    const auto preiseZurueck = zeigePreise();
    // The answer comes long after his keys.
    m_server.artikelVerzoegerungMs = 1200;
    auto *vorauseingabe = zeigeExaktMitFokus();
    QVERIFY(vorauseingabe);
    XTastatur tastatur;
    tastatur.setMitUmschalt(takt > 1);
    QString fehler;
    Sachbearbeiter sachbearbeiter(tastatur, [&]() { return suchen().join(QLatin1Char('/')); }, [&](QDialog *dlg) {
        if (antwort == QLatin1String("OK")) {
            auto *tab = ReiterTest::kind<TzTable>(dlg, "Tab");
            int wahl = 0;
            for (int row = 0; row < tab->rowCount(); ++row) {
                if (qobject_cast<DlgKordoArtikelAuswahl *>(dlg)
                    && tab->getString(row, DlgKordoArtikelAuswahl::SpalteArtikelnummer) == QLatin1String("OC90-S"))
                    wahl = row;
            }
            tab->selectSingleRow(wahl);
            QTest::mouseClick(ReiterTest::kind<QPushButton>(dlg, "But_ok"), Qt::LeftButton);
        } else {
            // He reads the window, then leaves it.
            tastatur.druecke({{QStringLiteral("Escape"), true, 300}, {QStringLiteral("Escape"), false, 30}});
        }
        if (!QTest::qWaitFor([dlg]() { return !dlg->isVisible(); }, 10000)) {
            fehler = QStringLiteral("the window stayed: ") + Sachbearbeiter::zustand(dlg);
            dlg->done(QDialog::Rejected);
        }
    });
    bool ruhig = false;
    {
        RechnerLast last(ausgelastet);
        tastatur.scanne({code}, 1, 0);
        if (!getippt.isEmpty())
            tastatur.tippe(getippt, takt, {}, 150);
        ruhig = XTastatur::warteAufRuhe(
            [&]() {
                return tastatur.isFertig() && !m_reiter->tab->isBeschaeftigt() && !vorauseingabe->isOffen()
                    && !sachbearbeiter.gesehen.isEmpty() && !QApplication::activeModalWidget()
                    && suchen().size() >= gesuchtErwartet.size() - (danach.isEmpty() ? 0 : 1);
            },
            [&]() { return int(suchen().size() + sachbearbeiter.gesehen.size() + m_reiter->nummern().size()); });
    }
    // His Enter, once he sees the basket, where he typed none.
    if (ruhig && !getippt.isEmpty() && !getippt.endsWith(QLatin1Char('\r'))) {
        tastatur.tippe(QStringLiteral("\r"), takt, {}, 200);
        ruhig = tastatur.warteBisAngekommen(20000)
            && QTest::qWaitFor([&]() { return !m_reiter->tab->isBeschaeftigt() && !vorauseingabe->isOffen(); }, 5000);
    }
    const auto stand = [&]() {
        return QStringLiteral("lines %1, quantities %2, looked up %3, number field \"%4\", windows %5")
            .arg(m_reiter->nummern().join(QLatin1Char('/')), mengen(0).join(QLatin1Char('/')),
                 suchen().join(QLatin1Char('/')), nummernfeld()->text(),
                 sachbearbeiter.gekommen.join(QLatin1String(" // ")));
    };
    // A look-up left and nothing booked after it: the code he left stands
    // marked in the number field, the keyboard in it, to be typed over.
    const auto codeMarkiert = [&]() {
        return nummernfeld()->hasFocus() && nummernfeld()->text().toUpper() == code
            && nummernfeld()->selectedText() == nummernfeld()->text();
    };
    if (ruhig && !danach.isEmpty()) {
        QVERIFY2(codeMarkiert(), qPrintable(stand()));
        tastatur.tippe(danach + QLatin1Char('\r'), 100, {}, 300);
        ruhig = tastatur.warteBisAngekommen(20000)
            && QTest::qWaitFor([&]() { return !m_reiter->tab->isBeschaeftigt() && !vorauseingabe->isOffen()
                                              && m_reiter->nummern().size() >= nummernErwartet.size(); }, 10000);
    }
    QCOMPARE(fehler, QString());
    // The question came once, and his keys typed before it neither
    // answered it nor stood in it.
    QCOMPARE(sachbearbeiter.gekommen.size(), 1);
    QCOMPARE(sachbearbeiter.gesehen, sachbearbeiter.gekommen);
    if (frage == QLatin1String("unknown article"))
        QVERIFY2(sachbearbeiter.gekommen.first().contains(QStringLiteral("|Lineed_artikelnummer=ZZ123|")),
                 qPrintable(sachbearbeiter.gekommen.first()));
    QVERIFY2(suchen() == gesuchtErwartet, qPrintable(stand()));
    QVERIFY2(m_reiter->nummern() == nummernErwartet, qPrintable(stand()));
    QVERIFY2(mengen(0) == mengenErwartet, qPrintable(stand()));
    // Where the last thing booked a line the field is empty; where the
    // clerk left the question and nothing came after it, his code waits.
    // (The duplicate question's Escape is its "Nein, nur Menge erhöhen".)
    const bool nichtsDanach =
        antwort == QLatin1String("Escape") && danach.isEmpty() && !duplikat && nummernErwartet.isEmpty();
    QVERIFY2(nichtsDanach ? codeMarkiert() : nummernfeld()->text().isEmpty(), qPrintable(stand()));
    QCOMPARE(m_boxen.size(), 0);
    QVERIFY(ruhig);
}

QTEST_MAIN(TestWidKordoArtikelAnfrageXTasten)
#include "tst_widkordoartikelanfragextasten.moc"
