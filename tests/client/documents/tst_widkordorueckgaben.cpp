/*
 * Drives the tab of lines to be returned by clicks, keys and direct calls, and checks it against a
 * test server. Lines reach the table by a search the server answers or through addPosition; a
 * credit note leaves through DlgKordoGutschrift, and its outcome shows in the table, in the
 * message boxes and in the requests received. A test sets its server answers first, then registers
 * a player with imDialog or imMenu, and only then triggers the dialog or menu. The server lives
 * through the whole run, while tab, answers, request log and settings are made anew before each
 * data row.
 */
#include "client/basket/kordopositionstable.h"
#include "client/documents/dlgkordogutschrift.h"
#include "client/documents/dlgkordopositionsauswahl.h"
#include "client/documents/widkordorueckgaben.h"
#include "protocol/model/pelmoraauftrag.h"
#include "protocol/model/pelmorabelegliste.h"
#include "tests/support/fensterpruefung.h"
#include "tests/support/mengentexte.h"
#include "tests/support/scannerstoss.h"
#include "tests/client/documents/reitertesthilfe.h"
#include "tests/client/positionstesthilfe.h"
#include "tests/support/wartenstopp.h"
#include "tests/support/widgeteingabe.h"
#include "tests/widgets/views/tabellentesthilfe.h"
#include "utils/tzclock.h"
#include "utils/tzhtml.h"
#include "widgets/tzvorauseingabe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <optional>

using namespace ReiterTest;
using Antwort = TestPelmoraServer::Antwort;
using T = KordoPositionsTable;

namespace {

// The hint for a search for "BP 100" that gives no line to return. It also follows a server error,
// so serverMessageOnTheSearch expects it as the second box.
const QString kKeineZeile = QStringLiteral("Für \"BP 100\" konnte keine Position für eine Rückgabe gefunden werden.");
// The day of the tests that set the clock. Their expected texts spell it out as "14.12.2026", so a
// change here needs the same change in those strings.
const QDate kTag(2026, 12, 14);

// How the reading anew of what is open fails after a refused credit note.
enum LeseAusfall { Verlassen = 0, Geschlossen = 1, Meldung = 2 };

// The three lines share the article number and differ in id and open quantity (501 has 3, 502 has
// 2, 503 has 1). So one search can find several of them, and a check on id or quantity still tells
// which row is meant.
QString zeile501()
{
    return zeileXml(501, QStringLiteral("BP 100"), QStringLiteral("3"));
}
QString zeile502()
{
    return zeileXml(502, QStringLiteral("BP 100"), QStringLiteral("2"));
}
QString zeile503()
{
    return zeileXml(503, QStringLiteral("BP 100"), QStringLiteral("1"));
}

// The answer to a credit note that was recorded, built with the model classes and written as
// client XML. The number AU-90 comes back in the tab's success message, so the texts expected
// further down depend on it.
QString auftragsAntwort()
{
    PelmoraAuftrag auftrag;
    auftrag.setId(90);
    auftrag.setBelegnummer(QStringLiteral("AU-90"));
    PelmoraBelegListe liste;
    liste.addAuftrag(auftrag);
    QDomDocument dokument;
    dokument.appendChild(liste.toXml(dokument, ClientKordo, PelmoraContent::getProtokollVersion()));
    // An indent of -1 writes the XML without added line breaks or blanks.
    return dokument.toString(-1);
}

// The ids of the lines of the credit requests the server received.
QList<QList<int>> gutschriftsIds(const QList<TestPelmoraServer::Empfang> &empfangen)
{
    // One inner list per credit request, in the order received. {{501, 502}} therefore means one
    // request with two lines, while an empty outer list means that no credit note was sent at all.
    QList<QList<int>> anfragen;
    for (const TestPelmoraServer::Empfang &empfang : empfangen) {
        // The log also holds the searches and the readings of open quantities; they carry no lines
        // to be returned and would show up as extra entries.
        if (empfang.requestKey != QLatin1String("createauftrag"))
            continue;
        QList<int> ids;
        // A line without a readable id gives 0, which matches none of the ids used here and so
        // fails the comparison.
        for (const QDomElement &e : auftragsZeilen(empfang.inhalt.documentElement()))
            ids << e.attribute(QStringLiteral("id")).toInt();
        anfragen << ids;
    }
    return anfragen;
}

} // namespace

// Qt Test runs the private slots in the order declared and pairs a test with its rows by the
// suffix _data. init and cleanup run around every single data row, so a row never sees the lines,
// answers or clock of the row before it.
class TestWidKordoRueckgaben : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formOfTheTab();
    void searchWithoutArticleNumber_data();
    void searchWithoutArticleNumber();
    void searchFindingOneLine();
    void searchFindingSeveralLines_data();
    void searchFindingSeveralLines();
    void searchFindingOnlyListedLines_data();
    void searchFindingOnlyListedLines();
    void serverMessageOnTheSearch();
    void enterInTheSearchFieldSearches();
    void scannedNumbersEachSearched_data();
    void scannedNumbersEachSearched();
    void lineHandedOverTwiceIsListedOnce();
    void creditRequestForAllLines_data();
    void creditRequestForAllLines();
    void creditRequestWithoutLines();
    void refusedReturnReadsWhatIsOpen_data();
    void refusedReturnReadsWhatIsOpen();
    void returnQuantityFromTheTableIsSent();
    void returnQuantityTexts_data();
    void returnQuantityTexts();
    void amountsFollowTheReturnQuantity_data();
    void amountsFollowTheReturnQuantity();
    void contextMenu_data();
    void contextMenu();
    void contextMenuBelowTheLastRow();
    void deleteKey();
    void clearForgetsTheLines();
    void focusGoesToTheSearchField();
    void typedEntriesKeptUntilSent_data();
    void typedEntriesKeptUntilSent();
    void partOfALineReturnedLeavesTheRest();
    void onlyLinesMarkedForReturnArePending();
    void refusedReturnWhoseReadingFails_data();
    void refusedReturnWhoseReadingFails();
    void returnFromAListNotReadAgain_data();
    void returnFromAListNotReadAgain();

private:
    // Shows the tab as the active window; without that, keyboard focus and the function keys would
    // not reach it. The tests that click or type call this, or zeigeAktiv with a size of their
    // own, before they do so.
    void zeige();
    // Types the pattern and clicks "Suchen".
    void suche(const QString &muster);
    // Marks the rows, then checks that the table reports the same list, so the rows must be given
    // in the order getSelectedRows returns them.
    void markiere(const QList<int> &rows);
    // Looked up at each call instead of being kept in a field, since init builds a new tab for
    // each data row and a kept pointer would go stale.
    T *tabelle() const { return kind<T>(m_tab, "Tab_positionen"); }
    QLineEdit *suchfeld() const { return kind<QLineEdit>(m_tab, "Lineed_artikelnummer"); }
    // The ids from the top row down. Comparisons with it check the order of the rows as well as
    // their number.
    QList<int> gelistet() const;
    // "id:open quantity" of the rows.
    QStringList offeneMengen() const;
    // The line above the table that says the open quantities could not be read again. It is hidden
    // as long as the rows stand as the server gave them.
    QLabel *ladefehler() const { return kind<QLabel>(m_tab, "Lblv_ladefehler"); }
    // 501 (BP 100, 3 open) looked up at 09:12, then at 09:20 a credit note
    // on it the server refuses, and the clerk leaves the wait for what is
    // open now.
    void verweigertUndVerlassen();

    // Started once for the whole run; init clears its answers and its log, so counts of requests
    // start at 0 in each row.
    TestPelmoraServer m_server;
    // Owned by the test without a parent: made in init, deleted in cleanup and null in between.
    WidKordoRueckgaben *m_tab = nullptr;
};

void TestWidKordoRueckgaben::initTestCase()
{
    initProgramm();
    // The server has to run before the profile is set, because the profile is made from it.
    QVERIFY(m_server.start());
    QVERIFY(WarenkorbTest::setProfilFuer(m_server));
}

void TestWidKordoRueckgaben::init()
{
    // Set again for each row, since typedEntriesKeptUntilSent switches to a server that cannot be
    // reached. Should that test end early, the next one would otherwise inherit the dead profile.
    QVERIFY(WarenkorbTest::setProfilFuer(m_server));
    PositionsTest::standardEinstellungen();
    setConfig();
    // The settings are a singleton and outlive the tab, so values a test changes have to be put
    // back here.
    KordoSettings::instance()->setLetzterDruckertyp(0);
    m_server.clearAntworten();
    m_server.clearEmpfangen();
    m_server.setAntwort(RequestPositionsAnfrage, Antwort::mitInhalt(listeXml({zeile501()})));
    m_server.setAntwort(RequestCreateAuftrag, Antwort::mitInhalt(auftragsAntwort()));
    // Built last, so that it starts with the settings and profile set above.
    m_tab = new WidKordoRueckgaben;
}

void TestWidKordoRueckgaben::cleanup()
{
    delete m_tab;
    // Leaves no dangling pointer should the next init end before it has made a new tab.
    m_tab = nullptr;
    // Some tests set the clock to a fixed day; without the reset the tests after them would run on
    // that day too.
    TzClock::reset();
}

void TestWidKordoRueckgaben::zeige()
{
    QVERIFY(zeigeAktiv(m_tab, QSize(800, 300)));
}

void TestWidKordoRueckgaben::suche(const QString &muster)
{
    // The text is typed over what the field holds. The tests read the list and the boxes right
    // after this method, so the request, its messages and a choice of lines have to end within the
    // click.
    ersetze(suchfeld(), muster);
    QTest::mouseClick(kind<QPushButton>(m_tab, "But_suchen"), Qt::LeftButton);
}

void TestWidKordoRueckgaben::markiere(const QList<int> &rows)
{
    // The namespace is needed: inside the class the method's own name hides the function of the
    // same name that the using directive brings in.
    ReiterTest::markiere(tabelle(), rows, T::SpArtikelnummer);
    QCOMPARE(tabelle()->getSelectedRows(), rows);
}

QList<int> TestWidKordoRueckgaben::gelistet() const
{
    QList<int> ids;
    for (int row = 0; row < tabelle()->rowCount(); ++row)
        ids << tabelle()->getPositionsID(row);
    return ids;
}

QStringList TestWidKordoRueckgaben::offeneMengen() const
{
    QStringList mengen;
    // KeinText leaves out the unit, so a row reads "501:3", which is the form of the expected
    // lists.
    for (int row = 0; row < tabelle()->rowCount(); ++row)
        mengen << QStringLiteral("%1:%2").arg(tabelle()->getPositionsID(row)).arg(
            tabelle()->getMenge(row, T::SpOffeneMenge).toString(Menge::KeinText));
    return mengen;
}

void TestWidKordoRueckgaben::formOfTheTab()
{
    QCOMPARE(m_tab->getAnzahlPositionen(), 0);
    // Shown and filled once before zeige, so that the picture is taken of a tab with two rows.
    // Waiting for the exposure makes sure that there is a window to take it from.
    m_tab->resize(800, 300);
    m_tab->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_tab));
    m_tab->addPosition(zeile(501, QStringLiteral("BP 100"), QStringLiteral("3")));
    m_tab->addPosition(zeile(502, QStringLiteral("OC 90"), QStringLiteral("2")));
    WidgetEingabe::bild(m_tab, QStringLiteral("rueckgaben"));
    QCOMPARE(m_tab->getAnzahlPositionen(), 2);
    zeige();
    QCOMPARE(kind<QLabel>(m_tab, "label")->text(), QStringLiteral("&Artikelnummer:"));
    QCOMPARE(kind<QLabel>(m_tab, "label")->buddy(), suchfeld());
    const QList<QPair<const char *, QString>> knoepfe = {{"But_suchen", QStringLiteral("&Suchen")},
                                                         {"But_loeschen", QStringLiteral("&Löschen")},
                                                         {"But_reload", QStringLiteral("A&ktualisieren (F5)")},
                                                         {"But_rueckgabe", QStringLiteral("&Rückgabe... (F12)")}};
    // None of the buttons may be a default button, neither set so nor made so by the focus. Enter
    // belongs to the search field, where it starts the search.
    for (const auto &knopf : knoepfe) {
        auto *button = kind<QPushButton>(m_tab, knopf.first);
        QCOMPARE(button->text(), knopf.second);
        QVERIFY(!button->icon().isNull());
        QVERIFY(!button->autoDefault());
        QVERIFY(!button->isDefault());
    }
    // The function keys leave the mnemonics working.
    const QStringList tot = FensterPruefung::wirkungsloseKuerzel(m_tab);
    // The helper returns the shortcuts that do nothing; joined into the message, they name
    // themselves when the check fails.
    QVERIFY2(tot.isEmpty(), qPrintable(tot.join(QLatin1Char('\n'))));
    // Nothing to say above lines as the server gave them.
    QVERIFY(!ladefehler()->isVisible());

    T *tab = tabelle();
    // In this type the table shows the quantity going back in place of the ordinary quantity.
    // Whole rows can be marked, several at a time, which deleting more than one line relies on.
    QCOMPARE(tab->getTabellenTyp(), int(T::TypRueckgaben));
    QVERIFY(!tab->isColumnHidden(T::SpRueckgabemenge));
    QVERIFY(tab->isColumnHidden(T::SpMenge));
    QCOMPARE(tab->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(tab->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(tab->isSortingEnabled());
}

void TestWidKordoRueckgaben::searchWithoutArticleNumber_data()
{
    QTest::addColumn<QString>("muster");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "   ";
}

// Blanks alone count as no number. The tab answers by itself with a hint, and the count of 0 shows
// that nothing went to the server.
void TestWidKordoRueckgaben::searchWithoutArticleNumber()
{
    QFETCH(QString, muster);
    zeige();
    Boxen boxen;
    suche(muster);
    QCOMPARE(boxen.texte(), QStringList{"Es muss eine Artikelnummer angegeben werden."});
    QCOMPARE(boxen.arten().value(0), TzMeldung::BoxArt::Hinweis);
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
}

void TestWidKordoRueckgaben::searchFindingOneLine()
{
    zeige();
    Boxen boxen;
    QSignalSpy zustaende(static_cast<WidKordoReiter *>(m_tab), &WidKordoReiter::stateChanged);
    // This player does nothing in the dialog. It is there so that gespielt() can show that a
    // single find is listed without asking the clerk to choose.
    const auto spieler = imDialog<DlgKordoPositionsAuswahl>([](DlgKordoPositionsAuswahl *) {});
    // The blanks around and within the number are surplus: the request has to carry "BP 100",
    // while the field keeps the text just as it was typed.
    suche(QStringLiteral("  BP   100 "));

    QVERIFY(boxen.gezeigt.isEmpty());
    QVERIFY(!spieler->gespielt());
    QCOMPARE(gelistet(), QList<int>{501});
    QCOMPARE(tabelle()->currentRow(), 0);
    QCOMPARE(suchfeld()->text(), QStringLiteral("  BP   100 "));
    // The request as the server read it; its progress reached the tab's signal.
    QCOMPARE(m_server.anzahlEmpfangen(), 1);
    const TestPelmoraServer::Empfang empfang = m_server.letzterEmpfang();
    QCOMPARE(empfang.requestKey, QStringLiteral("positionsanfrage"));
    const QDomElement anfrage = empfang.inhalt.documentElement();
    QCOMPARE(anfrage.attribute(QStringLiteral("suchmuster")), QStringLiteral("BP 100"));
    QCOMPARE(anfrage.attribute(QStringLiteral("typ")), QStringLiteral("artikel"));
    QVERIFY(!zustaende.isEmpty());
}

void TestWidKordoRueckgaben::searchFindingSeveralLines_data()
{
    QTest::addColumn<bool>("bestaetigen");
    QTest::addColumn<QList<int>>("gewaehlt");
    QTest::addColumn<QList<int>>("liste");
    QTest::addColumn<QString>("feld");

    // The indexes are rows of the choice: 0 and 2 of the three lines found are 501 and 503, and
    // 502 stays out. After the choice the field is empty.
    QTest::newRow("two chosen") << true << QList<int>{0, 2} << QList<int>{501, 503} << "";
    // The same rows are marked before the dialog is cancelled, so the empty list proves that the
    // marks are dropped. The field keeps the number for another try.
    QTest::newRow("cancelled") << false << QList<int>{0, 2} << QList<int>{} << "BP 100";
}

void TestWidKordoRueckgaben::searchFindingSeveralLines()
{
    QFETCH(bool, bestaetigen);
    QFETCH(QList<int>, gewaehlt);
    QFETCH(QList<int>, liste);
    QFETCH(QString, feld);

    m_server.setAntwort(RequestPositionsAnfrage,
                        Antwort::mitInhalt(listeXml({zeile501(), zeile502(), zeile503()})));
    zeige();
    Boxen boxen;
    // Noted inside the dialog and checked later, because the dialog is gone once suche returns.
    bool mehrfachSichtbar = false;
    const auto spieler = imDialog<DlgKordoPositionsAuswahl>([&](DlgKordoPositionsAuswahl *dlg) {
        auto *mehrfach = kind<QCheckBox>(dlg, "Check_mehrfachauswahl");
        mehrfachSichtbar = mehrfach->isVisible();
        // A check box reacts on its box and text only. The click goes near the left edge, as the
        // middle of a stretched check box may lie beside its text.
        QTest::mouseClick(mehrfach, Qt::LeftButton, Qt::NoModifier, QPoint(5, mehrfach->height() / 2));
        auto *tab = kind<T>(dlg, "Tab");
        // The first click has no modifier and so replaces whatever was marked when the dialog came
        // up; the further clicks hold Ctrl and add to it. For {0, 2} that is a plain click on row
        // 0, then Ctrl on row 2.
        for (int i = 0; i < gewaehlt.size(); ++i)
            QTest::mouseClick(tab->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                              zellMitte(tab, gewaehlt.at(i), T::SpArtikelnummer));
        QTest::mouseClick(kind<QPushButton>(dlg, bestaetigen ? "But_ok" : "But_abbrechen"), Qt::LeftButton);
    });
    suche(QStringLiteral("BP 100"));

    QVERIFY(spieler->gespielt());
    QVERIFY(!spieler->offenGelassen());
    QVERIFY(mehrfachSichtbar);
    QVERIFY(boxen.gezeigt.isEmpty());
    QCOMPARE(gelistet(), liste);
    QCOMPARE(suchfeld()->text(), feld);
}

void TestWidKordoRueckgaben::searchFindingOnlyListedLines_data()
{
    QTest::addColumn<QList<int>>("vorher"); // the lines listed before, one search each
    QTest::addColumn<QList<int>>("gefunden"); // what the search again finds
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("zeile"); // the row made current

    QTest::newRow("its one line, listed second")
        << QList<int>{502, 501} << QList<int>{501}
        << "Die Position für \"BP 100\" steht bereits in der Liste, in Zeile 2." << 1;
    // Listed as 503, 502, 501, the lines found sit at the indexes 2 and 0. The message gives the
    // rows in ascending order, "1 und 3", whatever the order in which the server found them, and
    // the topmost of them becomes current.
    QTest::newRow("its two lines, listed third and first")
        << QList<int>{503, 502, 501} << QList<int>{501, 503}
        << "Die Positionen für \"BP 100\" stehen bereits in der Liste, in den Zeilen 1 und 3." << 0;
}

// Searching again for a number whose lines are listed already says so and
// shows where, instead of "no position found", which is not true: the
// server found them. The list stays as it was.
void TestWidKordoRueckgaben::searchFindingOnlyListedLines()
{
    QFETCH(QList<int>, vorher);
    QFETCH(QList<int>, gefunden);
    QFETCH(QString, text);
    QFETCH(int, zeile);
    const QHash<int, QString> zeilen{{501, zeile501()}, {502, zeile502()}, {503, zeile503()}};
    zeige();
    Boxen boxen;
    // The server finds one line per search here, so each is listed without a choice and the rows
    // end up in the order of vorher. The box list has to stay empty up to this point, as the hint
    // checked below must be the first.
    for (const int id : vorher) {
        m_server.setAntwort(RequestPositionsAnfrage, Antwort::mitInhalt(listeXml({zeilen.value(id)})));
        suche(QStringLiteral("BP 100"));
    }
    QCOMPARE(gelistet(), vorher);
    QVERIFY(boxen.gezeigt.isEmpty());
    // The clerk stands on another row.
    tabelle()->setCurrentCell(zeile == 0 ? vorher.size() - 1 : 0, T::SpArtikelnummer);

    QStringList antwort;
    // The search pattern is the same as before; only the server's answer decides which of the
    // listed lines count as found again.
    for (const int id : gefunden)
        antwort << zeilen.value(id);
    m_server.setAntwort(RequestPositionsAnfrage, Antwort::mitInhalt(listeXml(antwort)));
    suche(QStringLiteral("BP 100"));
    QCOMPARE(boxen.texte(), QStringList{text});
    QCOMPARE(boxen.arten(), QList<TzMeldung::BoxArt>{TzMeldung::BoxArt::Hinweis});
    QCOMPARE(gelistet(), vorher);
    QCOMPARE(tabelle()->currentRow(), zeile);
}

// A server error gives two boxes in a fixed order: first the server's own text as an error, then
// the hint that no line was found. Nothing is listed.
void TestWidKordoRueckgaben::serverMessageOnTheSearch()
{
    m_server.setAntwort(RequestPositionsAnfrage, Antwort::mitFehlermeldung(QStringLiteral("Kunde gesperrt")));
    zeige();
    Boxen boxen;
    suche(QStringLiteral("BP 100"));
    QCOMPARE(boxen.gezeigt.size(), 2);
    QCOMPARE(boxen.arten(), (QList<TzMeldung::BoxArt>{TzMeldung::BoxArt::Fehler, TzMeldung::BoxArt::Hinweis}));
    QVERIFY(boxen.texte().first().contains(QStringLiteral("Kunde gesperrt")));
    QCOMPARE(boxen.texte().last(), kKeineZeile);
    QVERIFY(gelistet().isEmpty());
}

// After the key the result is waited for, while the tests that click "Suchen" read it at once.
void TestWidKordoRueckgaben::enterInTheSearchFieldSearches()
{
    zeige();
    ersetze(suchfeld(), QStringLiteral("BP 100"));
    QTest::keyClick(suchfeld(), Qt::Key_Return);
    QTRY_COMPARE(gelistet(), QList<int>{501});
}

void TestWidKordoRueckgaben::scannedNumbersEachSearched_data()
{
    // Adds the columns fetched below as momente, nummernJeStueck, zerstueckelt, runden and
    // ausgelastet. A row has to give its values in this order, with zweiZeilen last.
    ScannerStoss::legeSpaltenAn();
    QTest::addColumn<QString>("zweiZeilen");
    // Held as int because the moments are flags that rows combine with "|", and a row value must
    // have the very type of its column.
    const int warten = ScannerStoss::ImWarten;
    const int danach = ScannerStoss::NachSuche;
    // A count of 0 numbers per piece stands for the whole burst at once, 1 for one number at each
    // moment. The 2 is the number of rounds run on the same tab.
    QTest::newRow("the whole burst while the first search waits") << warten << 0 << false << 2 << false << "";
    QTest::newRow("each number while the one before is searched") << warten << 1 << false << 2 << false << "";
    QTest::newRow("each number once the search before has ended") << danach << 1 << false << 2 << false << "";
    // The cuts depend on a seed that grows with the round, so twelve rounds try twelve different
    // ways of cutting the burst.
    QTest::newRow("pieces cut anywhere, at either moment") << (warten | danach) << 0 << true << 12 << false << "";
    QTest::newRow("pieces cut anywhere, on a loaded machine") << (warten | danach) << 0 << true << 3 << true << "";
    // "OC 90" finds two lines: the choice comes up while the scanner types on.
    QTest::newRow("a choice of two lines in the burst") << warten << 0 << false << 2 << false << "OC 90";
    // The next number reaches the program only once the choice is being
    // built: it waits in the window system's queue as the choice comes up.
    QTest::newRow("each number as the choice before comes up")
        << (warten | ScannerStoss::VorFrage) << 1 << false << 2 << false << "OC 90";
}

// A scanner types five numbers into the search field, each with its Enter,
// faster than the server answers and than the animation of "Suchen" lasts:
// each number is searched, in the order scanned, none is lost or run into
// the next, and the field ends with the last number, selected, for the
// next one to replace. A choice of lines takes none of the keys typed
// before it showed; the numbers after it wait for it.
void TestWidKordoRueckgaben::scannedNumbersEachSearched()
{
    QFETCH(int, momente);
    QFETCH(int, nummernJeStueck);
    QFETCH(bool, zerstueckelt);
    QFETCH(int, runden);
    QFETCH(bool, ausgelastet);
    QFETCH(QString, zweiZeilen);
    const QStringList nummern{"BP 100", "OC 90", "C30005", "ZU 2", "PF 1"};
    zeige();
    Boxen boxen;
    // The object in the tab that holds back keys typed ahead. The test needs it twice: for a hook
    // at the end of a search, and to learn when nothing is left waiting.
    auto *vorauseingabe = m_tab->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    RechnerLast last(ausgelastet);
    for (int runde = 0; runde < runden; ++runde) {
        const QString wo = QStringLiteral("round %1").arg(runde);
        // The tab is used again in each round. Lines of the round before would count as already
        // listed and bring up a hint instead of a new row.
        m_tab->clear();
        m_server.clearAntworten();
        m_server.clearEmpfangen();
        // The seed is the round plus one: different in each round, yet the same from run to run,
        // so a failing round can be repeated.
        ScannerStoss scanner(nummern, momente, nummernJeStueck, zerstueckelt, quint32(runde + 1));
        // Each number finds one line of its own; the one named finds two.
        m_server.setAntwortHandler([&](const TestPelmoraServer::Empfang &e) {
            // Has to come before the answer is built and returned: the tab is still waiting at
            // this moment, which is just when the scanner is meant to type on.
            scanner.moment(ScannerStoss::ImWarten);
            const QString nummer = e.inhalt.documentElement().attribute(QStringLiteral("suchmuster"));
            // The id follows from the place of the number: "OC 90" is at index 1 and gets 601. If
            // it is the number with two lines, its second line gets 701.
            const int id = 600 + nummern.indexOf(nummer);
            QStringList zeilen{zeileXml(id, nummer, QStringLiteral("2"))};
            if (nummer == zweiZeilen)
                zeilen << zeileXml(id + 100, nummer, QStringLiteral("1"));
            return Antwort::mitInhalt(listeXml(zeilen));
        });
        // The second moment for the scanner: the search has ended, and the keys held back have yet
        // to be dealt with.
        vorauseingabe->setNachSucheHalt([&scanner]() { scanner.moment(ScannerStoss::NachSuche); });
        // What the choice shows before any key reaches it.
        const auto zustand = [](DlgKordoPositionsAuswahl *dlg) {
            // The check box, the current row and the number of marked rows put into one text. A
            // key that slipped through into the choice would change at least one of them if it
            // ticks, moves or marks.
            auto *tab = kind<T>(dlg, "Tab");
            return QStringLiteral("%1|%2|%3")
                .arg(kind<QCheckBox>(dlg, "Check_mehrfachauswahl")->isChecked())
                .arg(tab->currentRow())
                .arg(tab->getSelectedRows().size());
        };
        QString unberuehrt;
        if (!zweiZeilen.isEmpty()) {
            // A choice with two lines that is built but never shown gives the state no key has
            // touched, for comparison with the real one.
            DlgKordoPositionsAuswahl probe(zeilen({zeile501(), zeile502()}), zweiZeilen);
            unberuehrt = zustand(&probe);
        }
        // Hooks into the building of such a dialog. It comes after the probe above, which would
        // otherwise set off the scanner before the burst has begun.
        const BeimBauen<DlgKordoPositionsAuswahl> vorFrage([&scanner]() { scanner.moment(ScannerStoss::VorFrage); });
        QStringList gesuchtBeiAuswahl;
        QString auswahlZustand;
        std::unique_ptr<Spieler> auswahl;
        if (!zweiZeilen.isEmpty()) {
            // The clerk marks the second line and answers with Enter, typed
            // once the choice shows.
            auswahl = imDialog<DlgKordoPositionsAuswahl>([&](DlgKordoPositionsAuswahl *dlg) {
                // Notes which numbers were searched by the time the choice shows. With "OC 90"
                // these may only be "BP 100" and "OC 90"; the three numbers after it have to wait.
                for (const TestPelmoraServer::Empfang &e : m_server.empfangen())
                    gesuchtBeiAuswahl << e.inhalt.documentElement().attribute(QStringLiteral("suchmuster"));
                auto *tab = kind<T>(dlg, "Tab");
                auswahlZustand = zustand(dlg);
                // Row 1 is the second line found, 701 for "OC 90". That is why the list expected
                // below holds 701 instead of 601.
                tab->selectRow(1);
                // Sent by way of the window system like the scanner's own keys, so it takes the
                // same path as they do and not a short cut into the dialog.
                WidgetEingabe::tippeInsFenstersystem(QStringLiteral("\r"));
                // The keyboard may go back to the tab only after the dialog has closed; the
                // numbers still to come are meant for the search field.
                QTRY_VERIFY(!dlg->isVisible());
                // The keyboard goes back to the window below, as the window
                // manager gives it.
                WidgetEingabe::gibTastaturZurueck(m_tab);
            });
        }
        suchfeld()->setFocus();
        // Types the whole burst and returns an empty text on success. The function handed over
        // tells it when the tab has worked off the keys typed ahead, so the checks below see the
        // final state.
        const QString fehler = scanner.tippeInsFeld(suchfeld(), [vorauseingabe]() { return !vorauseingabe->isOffen(); });
        QVERIFY2(fehler.isEmpty(), qPrintable(wo + QStringLiteral(": ") + fehler));
        // The hook refers to the scanner, which ends with this round, so it is removed before the
        // scanner is gone.
        vorauseingabe->setNachSucheHalt(nullptr);
        QStringList gesucht;
        for (const TestPelmoraServer::Empfang &e : m_server.empfangen())
            gesucht << e.inhalt.documentElement().attribute(QStringLiteral("suchmuster"));
        // The order counts as well as the content: a lost number, a doubled one or two run
        // together all make the lists differ.
        QVERIFY2(gesucht == nummern, qPrintable(wo + QStringLiteral(": ") + gesucht.join(QLatin1Char('/'))));
        QList<int> ids;
        // With "OC 90" as the number with two lines this gives 600, 701, 602, 603, 604; without
        // one it gives 600 to 604.
        for (int i = 0; i < nummern.size(); ++i)
            ids << 600 + i + (nummern.at(i) == zweiZeilen ? 100 : 0);
        QCOMPARE(gelistet(), ids);
        QCOMPARE(boxen.texte(), QStringList());
        if (auswahl) {
            QVERIFY(auswahl->gespielt());
            QVERIFY(!auswahl->offenGelassen());
            // The part of the burst up to and including the number with two lines, so nothing
            // after it was searched while the choice was open.
            QCOMPARE(gesuchtBeiAuswahl, nummern.mid(0, nummern.indexOf(zweiZeilen) + 1));
            QCOMPARE(auswahlZustand, unberuehrt);
        }
        QCOMPARE(suchfeld()->text(), nummern.last());
        QCOMPARE(suchfeld()->selectedText(), nummern.last());
    }
}

// A line is known by its id. Handing 501 over again adds no row but makes the row it already has
// current, which is why row 1 is checked as current first.
void TestWidKordoRueckgaben::lineHandedOverTwiceIsListedOnce()
{
    zeige();
    m_tab->addPosition(zeile(501, QStringLiteral("BP 100"), QStringLiteral("3")));
    m_tab->addPosition(zeile(502, QStringLiteral("OC 90"), QStringLiteral("2")));
    QCOMPARE(tabelle()->currentRow(), 1);
    m_tab->addPosition(zeile(501, QStringLiteral("BP 100"), QStringLiteral("3")));
    QCOMPARE(gelistet(), (QList<int>{501, 502}));
    QCOMPARE(tabelle()->currentRow(), 0);
    QCOMPARE(m_tab->getAnzahlPositionen(), 2);
}

void TestWidKordoRueckgaben::creditRequestForAllLines_data()
{
    QTest::addColumn<Antwort>("antwort");
    QTest::addColumn<QList<int>>("bleiben");
    // A refused credit note keeps the dialog open with its entries.
    QTest::addColumn<bool>("offenNachSenden");

    // Both lines go back with their full open quantity, so nothing is left to list and the dialog
    // closes by itself.
    QTest::newRow("recorded") << Antwort::mitInhalt(auftragsAntwort()) << QList<int>{} << false;
    QTest::newRow("refused") << Antwort::mitFehlermeldung(QStringLiteral("Frist abgelaufen"))
                             << QList<int>{501, 502} << true;
}

void TestWidKordoRueckgaben::creditRequestForAllLines()
{
    QFETCH(Antwort, antwort);
    QFETCH(QList<int>, bleiben);
    QFETCH(bool, offenNachSenden);

    m_server.setAntwort(RequestCreateAuftrag, antwort);
    // What the server has open, as after a refusal the tab reads it again.
    m_server.setAntwort(RequestPositionsAnfrage,
                        Antwort::mitInhalt(listeXml({zeile501(), zeileXml(502, QStringLiteral("OC 90"),
                                                                          QStringLiteral("2"))})));
    zeige();
    m_tab->addPosition(zeile(501, QStringLiteral("BP 100"), QStringLiteral("3")));
    m_tab->addPosition(zeile(502, QStringLiteral("OC 90"), QStringLiteral("2")));
    Boxen boxen;
    QSignalSpy zustaende(static_cast<WidKordoReiter *>(m_tab), &WidKordoReiter::stateChanged);
    // Both values are noted while the dialog lives. Whether it is still visible right after
    // "Senden" tells a refusal from a success, and only a dialog left open needs "Abbrechen" to
    // end.
    int zeilenImDialog = 0;
    bool offen = false;
    const auto spieler = imDialog<DlgKordoGutschrift>([&zeilenImDialog, &offen](DlgKordoGutschrift *dlg) {
        zeilenImDialog = kind<TzTable>(dlg, "Tab_artikel")->rowCount();
        QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
        offen = dlg->isVisible();
        if (offen)
            QTest::mouseClick(kind<QPushButton>(dlg, "But_abbrechen"), Qt::LeftButton);
    });
    // The dialog runs after the key has been handled, so the test waits for the player instead of
    // checking at once.
    drueckeTaste(m_tab, Qt::Key_F12);

    QTRY_VERIFY(spieler->gespielt());
    QVERIFY(!spieler->offenGelassen());
    QCOMPARE(offen, offenNachSenden);
    QCOMPARE(zeilenImDialog, 2);
    // One request carries both lines; two requests with one line each would give {{501}, {502}}.
    QCOMPARE(gutschriftsIds(m_server.empfangen()), (QList<QList<int>>{{501, 502}}));
    QCOMPARE(gelistet(), bleiben);
    // One box either way: the success message or the refusal. The reading after the refusal finds
    // the same quantities as listed, so it adds no box of its own.
    QCOMPARE(boxen.gezeigt.size(), 1);
    // The dialog's reports reach the tab's signal.
    QVERIFY(!zustaende.isEmpty());
}

void TestWidKordoRueckgaben::refusedReturnReadsWhatIsOpen_data()
{
    QTest::addColumn<Antwort>("antwort");
    QTest::addColumn<QStringList>("offen");  // "id:open quantity" of the rows afterwards
    QTest::addColumn<int>("belegeChanged");  // the tab reports new documents
    QTest::addColumn<QStringList>("hinweis"); // the box after the refusal; empty: none

    // Another credit note came first: of 501 only 1 is open now, of 502
    // nothing; 503 is as it was.
    QTest::newRow("refused") << Antwort::mitFehlermeldung(QStringLiteral("Menge zu groß"))
                             << QStringList{"501:1", "503:1"} << 0
                             << QStringList{QStringLiteral("Für folgende Positionen ist beim Lieferanten nichts "
                                                           "mehr zur Rückgabe offen; sie wurden aus der Liste "
                                                           "genommen:")
                                            + Tz::listToHtml({QStringLiteral("BP 100 (Teil BP 100)")},
                                                             Tz::HtmlListePunkte)};
    // A recorded credit note empties the list and sends belegeChanged once. The refused one sends
    // it not at all, as no document has changed.
    QTest::newRow("recorded") << Antwort::mitInhalt(auftragsAntwort()) << QStringList() << 1 << QStringList();
}

// After a credit note the server refused, "Offene Menge" in "Rückgaben" says
// what the server has open now, not what it had when the lines were listed;
// a line with nothing open leaves the list, and the user is told. A credit
// note the server recorded is reported as a change of the documents.
void TestWidKordoRueckgaben::refusedReturnReadsWhatIsOpen()
{
    QFETCH(Antwort, antwort);
    QFETCH(QStringList, offen);
    QFETCH(int, belegeChanged);
    QFETCH(QStringList, hinweis);
    m_server.setAntwort(RequestCreateAuftrag, antwort);
    // This answers the reading after the refusal. 502 is missing from it, which the tab takes as
    // nothing open; 501 comes back with 1 instead of 3.
    m_server.setAntwort(RequestPositionsAnfrage,
                        Antwort::mitInhalt(listeXml({zeileXml(501, QStringLiteral("BP 100"), QStringLiteral("1")),
                                                     zeile503()})));
    zeige();
    for (const PelmoraPosition &position :
         {zeile(501, QStringLiteral("BP 100"), QStringLiteral("3")), zeile(502, QStringLiteral("BP 100"),
                                                                          QStringLiteral("2")),
          zeile(503, QStringLiteral("BP 100"), QStringLiteral("1"))})
        m_tab->addPosition(position);
    QSignalSpy geaendert(static_cast<WidKordoReiter *>(m_tab), &WidKordoReiter::belegeChanged);
    Boxen boxen;
    const auto spieler = imDialog<DlgKordoGutschrift>([](DlgKordoGutschrift *dlg) {
        QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
        // Only the refusal leaves the dialog open; after a success there is nothing left to
        // cancel.
        if (dlg->isVisible())
            QTest::mouseClick(kind<QPushButton>(dlg, "But_abbrechen"), Qt::LeftButton);
    });
    drueckeTaste(m_tab, Qt::Key_F12);
    QTRY_VERIFY(spieler->gespielt());

    QStringList gesehen;
    for (int row = 0; row < tabelle()->rowCount(); ++row)
        gesehen << QStringLiteral("%1:%2").arg(tabelle()->getPositionsID(row)).arg(
            tabelle()->getMenge(row, T::SpOffeneMenge).toString(Menge::KeinText));
    QCOMPARE(gesehen, offen);
    QCOMPARE(geaendert.size(), belegeChanged);
    // The refusal, then what the list says now.
    QCOMPARE(boxen.texte().mid(1).join(QLatin1Char('|')), hinweis.join(QLatin1Char('|')));
}

// With an empty list F12 ends at a hint: the dialog does not open, which the idle player shows,
// and no request is sent.
void TestWidKordoRueckgaben::creditRequestWithoutLines()
{
    zeige();
    Boxen boxen;
    const auto spieler = imDialog<DlgKordoGutschrift>([](DlgKordoGutschrift *) {});
    drueckeTaste(m_tab, Qt::Key_F12);
    QTRY_COMPARE(boxen.texte(), QStringList{"Es sind keine Positionen für die Rückgabe vorhanden."});
    QCOMPARE(boxen.arten().value(0), TzMeldung::BoxArt::Hinweis);
    QVERIFY(!spieler->gespielt());
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
}

void TestWidKordoRueckgaben::returnQuantityFromTheTableIsSent()
{
    zeige();
    m_tab->addPosition(zeile(501, QStringLiteral("BP 100"), QStringLiteral("3")));
    TabellenTest::tippeInZelle(tabelle(), 0, T::SpRueckgabemenge, QStringLiteral("1"));

    Boxen boxen;
    QString mengeImDialog;
    // The quantity is read before "Senden", as the dialog closes on success. "Abbrechen" is not
    // needed here, since the server records the credit note.
    const auto spieler = imDialog<DlgKordoGutschrift>([&mengeImDialog](DlgKordoGutschrift *dlg) {
        mengeImDialog = kind<QLineEdit>(dlg, "Lineed_menge")->text();
        QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
    });
    QTest::mouseClick(kind<QPushButton>(m_tab, "But_rueckgabe"), Qt::LeftButton);

    QVERIFY(spieler->gespielt());
    QCOMPARE(mengeImDialog, QStringLiteral("1"));
    const QList<QDomElement> gesendet = auftragsZeilen(m_server.letzterEmpfang().inhalt.documentElement());
    QCOMPARE(gesendet.size(), 1);
    QCOMPARE(gesendet.first().attribute(QStringLiteral("menge")), QStringLiteral("1"));
    // Of 3, 2 are still open: the line stays with them.
    QCOMPARE(gelistet(), QList<int>{501});
    QCOMPARE(tabelle()->getMenge(0, T::SpOffeneMenge).toString(Menge::KeinText), QStringLiteral("2"));
}

void TestWidKordoRueckgaben::returnQuantityTexts_data()
{
    // The texts come from a shared table of quantities, which also sets up the columns fetched
    // below: the text typed, whether the line counts pieces, the message expected and the value in
    // hundredths.
    MengenTexte::zeilen();
}

// Each text typed as a line's return quantity after one was taken: taken as
// typed, or refused with a message while the cell keeps the quantity it held;
// the credit note then asks for the quantity the cell holds.
void TestWidKordoRueckgaben::returnQuantityTexts()
{
    QFETCH(QString, getippt);
    QFETCH(bool, stueck);
    QFETCH(QString, meldung);
    QFETCH(qint64, cent);

    zeige();
    // Lines in pieces get 2000 open, lines in litres 2.0, so the same test covers both units.
    m_tab->addPosition(stueck ? zeile(501, QStringLiteral("BP 100"), QStringLiteral("2000")) : literZeile(503, 2.0));
    const Menge::Einheit einheit = stueck ? Menge::Stueck : Menge::Liter;
    // A first valid quantity, so that a refused text has something to fall back to. Held in
    // hundredths, 3 pieces are 300 and 0,5 litres are 50.
    TabellenTest::tippeInZelle(tabelle(), 0, T::SpRueckgabemenge, stueck ? QStringLiteral("3") : QStringLiteral("0,5"));
    const qint64 vorher = stueck ? 300 : 50;
    QCOMPARE(tabelle()->getMenge(0, T::SpRueckgabemenge).toCent(), vorher);

    Boxen boxen;
    TabellenTest::tippeInZelle(tabelle(), 0, T::SpRueckgabemenge, getippt);
    QCOMPARE(boxen.texte(), meldung.isEmpty() ? QStringList() : QStringList{meldung});
    // An expected message means the text is refused and the earlier quantity has to stay; without
    // a message the cell takes the value typed.
    const qint64 erwartet = meldung.isEmpty() ? cent : vorher;
    const Menge inDerZelle = tabelle()->getMenge(0, T::SpRueckgabemenge);
    QCOMPARE(inDerZelle.toCent(), erwartet);
    QCOMPARE(int(inDerZelle.getEinheit()), int(einheit));

    const auto spieler = imDialog<DlgKordoGutschrift>([](DlgKordoGutschrift *dlg) {
        QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
    });
    QTest::mouseClick(kind<QPushButton>(m_tab, "But_rueckgabe"), Qt::LeftButton);
    QVERIFY(spieler->gespielt());
    const QList<QDomElement> gesendet = auftragsZeilen(m_server.letzterEmpfang().inhalt.documentElement());
    QCOMPARE(gesendet.size(), 1);
    // The text sent is read back in the unit of the line and compared in hundredths, so the way
    // the number is written does not matter.
    QCOMPARE(Menge(gesendet.first().attribute(QStringLiteral("menge")), einheit).toCent(), erwartet);
}

void TestWidKordoRueckgaben::amountsFollowTheReturnQuantity_data()
{
    QTest::addColumn<QString>("geliefert");
    QTest::addColumn<QString>("offen");
    QTest::addColumn<QString>("getippt"); // empty: the quantity the line came with
    QTest::addColumn<QString>("netto");
    QTest::addColumn<QString>("brutto");

    // The net is 2 x 102,17 = 204,34, and 19 % of it is 38,82 when rounded, together 243,16.
    QTest::newRow("all open, all back") << "2" << "2" << "" << "204,34" << "243,16";
    QTest::newRow("all open, one back") << "2" << "2" << "1" << "102,17" << "121,58";
    // No quantity is typed here. The line comes with the open quantity as its return quantity, so
    // the amounts are those of one piece although two were delivered.
    QTest::newRow("one of two open") << "2" << "1" << "" << "102,17" << "121,58";
    // The VAT on the net of three (306,51 + 58,24), not three quarters of
    // the line's gross (486,32): what the credit note books.
    QTest::newRow("three of four back") << "4" << "4" << "3" << "306,51" << "364,75";
}

// A line's net and gross amounts in "Rückgaben" are those of the quantity
// going back, not of the whole delivery: the net of that quantity and the
// VAT on it, each in cents.
void TestWidKordoRueckgaben::amountsFollowTheReturnQuantity()
{
    QFETCH(QString, geliefert);
    QFETCH(QString, offen);
    QFETCH(QString, getippt);
    QFETCH(QString, netto);
    QFETCH(QString, brutto);
    zeige();
    const double stueck = geliefert.toDouble();
    // The prices of the whole line are unit price times quantity, written with a German comma. For
    // four pieces the gross is 486,32; three times the unit gross would be 364,74, a cent less
    // than the 364,75 expected, so that row tells the ways of reckoning apart.
    const QString xml =
        QStringLiteral("<position id=\"501\" typ=\"artikel\" artikelid=\"9501\" artikelnummer=\"BP 100\" "
                       "hersteller=\"Bosch\" beschreibung=\"Bremsbelag\" menge=\"%1\" offene_gutschriftsmenge=\"%2\" "
                       "status=\"geliefert\" mwst=\"19\" einzelpreis_netto=\"102,17\" einzelpreis_brutto=\"121,58\" "
                       "positionspreis_netto=\"%3\" positionspreis_brutto=\"%4\"/>")
            .arg(geliefert, offen, QLocale(QLocale::German).toString(102.17 * stueck, 'f', 2),
                 QLocale(QLocale::German).toString(121.58 * stueck, 'f', 2));
    m_tab->addPosition(zeilen({xml}).value(0));
    T *tab = tabelle();
    QCOMPARE(tab->rowCount(), 1);
    if (!getippt.isEmpty()) {
        tab->setFocus();
        tab->setCurrentCell(0, T::SpRueckgabemenge);
        // Typing in the current cell opens its editor, and Enter takes the value over. The amounts
        // are read only after the editor has closed, when the new quantity is in the table.
        QTest::keyClicks(tab, getippt);
        QWidget *editor = TabellenTest::delegateOf(tab)->getOpenEditor();
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!TabellenTest::delegateOf(tab)->getOpenEditor());
    }
    // Read as the model hands them to the view, so the check covers the text the clerk sees, with
    // its comma and two places.
    QCOMPARE(tab->getModel()->index(0, T::SpNetto).data().toString(), netto);
    QCOMPARE(tab->getModel()->index(0, T::SpBrutto).data().toString(), brutto);
}

void TestWidKordoRueckgaben::contextMenu_data()
{
    QTest::addColumn<QString>("eintrag");
    QTest::addColumn<QList<QList<int>>>("anfragen");
    QTest::addColumn<QList<int>>("bleiben");

    // Only the marked line goes into the request. It is returned in full, so its row leaves while
    // 501 and 503 stay.
    QTest::newRow("return the marked line") << "Zurückgeben..." << QList<QList<int>>{{502}}
                                            << QList<int>{501, 503};
    // Deleting takes the line off the list and sends nothing to the server.
    QTest::newRow("delete the marked line") << "Löschen" << QList<QList<int>>{} << QList<int>{501, 503};
    QTest::newRow("menu closed") << "" << QList<QList<int>>{} << QList<int>{501, 502, 503};
}

void TestWidKordoRueckgaben::contextMenu()
{
    QFETCH(QString, eintrag);
    QFETCH(QList<QList<int>>, anfragen);
    QFETCH(QList<int>, bleiben);

    zeige();
    for (const QString &xml : {zeile501(), zeile502(), zeile503()})
        m_tab->addPosition(zeilen({xml}).value(0));
    markiere({1});
    Boxen boxen;
    // Registered for each row of the data, as the check below also has to show that no dialog
    // comes up when an entry is deleted or the menu is just closed.
    const auto dialog = imDialog<DlgKordoGutschrift>([](DlgKordoGutschrift *dlg) {
        QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
    });
    QStringList eintraege;
    // Has to stand ready before the right click, since the menu waits for an answer while it is
    // open. It also collects the entries, so their texts and order can be checked.
    const auto menu = imMenu(eintrag, &eintraege);
    rechtsklick(tabelle(), zellMitte(tabelle(), 1, T::SpArtikelnummer));

    QVERIFY(menu->gespielt());
    QCOMPARE(eintraege, (QStringList{"Zurückgeben...", "Löschen"}));
    QCOMPARE(dialog->gespielt(), !anfragen.isEmpty());
    QCOMPARE(gutschriftsIds(m_server.empfangen()), anfragen);
    QCOMPARE(gelistet(), bleiben);
    // Deleting from the menu leaves the focus in the table.
    if (eintrag == QLatin1String("Löschen"))
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(tabelle()));
}

void TestWidKordoRueckgaben::contextMenuBelowTheLastRow()
{
    zeige();
    m_tab->addPosition(zeile(501, QStringLiteral("BP 100"), QStringLiteral("3")));
    markiere({0});
    const auto menu = imMenu(QString());
    // The place of the last row in the viewport; 20 pixels below its bottom edge there is no row,
    // although one is still marked.
    const QRect letzte = tabelle()->visualRect(tabelle()->model()->index(0, T::SpArtikelnummer));
    rechtsklick(tabelle(), QPoint(letzte.center().x(), letzte.bottom() + 20));
    // Nothing selected: no menu either.
    tabelle()->clearSelection();
    rechtsklick(tabelle(), letzte.center());
    // Lets events still in the queue run, so that a menu opened with delay would show before the
    // check that there was none.
    QCoreApplication::processEvents();
    QVERIFY(!menu->gespielt());
    QCOMPARE(gelistet(), QList<int>{501});
}

void TestWidKordoRueckgaben::deleteKey()
{
    zeige();
    Boxen boxen;
    for (const QString &xml : {zeile501(), zeile502()})
        m_tab->addPosition(zeilen({xml}).value(0));
    // In the search field the key deletes text.
    ersetze(suchfeld(), QStringLiteral("BP"));
    // With the cursor at the front the key takes the "B" and leaves "P". The tab must not use the
    // key for deleting lines while the clerk edits text.
    suchfeld()->setCursorPosition(0);
    drueckeTaste(m_tab, Qt::Key_Delete);
    QCOMPARE(suchfeld()->text(), QStringLiteral("P"));

    // With the focus in the table the key is meant for lines. As none is marked, a hint comes up
    // and both lines stay.
    tabelle()->setFocus();
    tabelle()->clearSelection();
    drueckeTaste(m_tab, Qt::Key_Delete);
    QTRY_COMPARE(boxen.texte(), QStringList{"Es sind keine Positionen zum Löschen markiert."});
    QCOMPARE(gelistet(), (QList<int>{501, 502}));

    // A marked line goes without any question: the box counted below is still the earlier hint.
    // Afterwards the focus moves to the search field, unlike after deleting from the context menu.
    markiere({0});
    drueckeTaste(m_tab, Qt::Key_Delete);
    QTRY_COMPARE(gelistet(), QList<int>{502});
    QCOMPARE(boxen.gezeigt.size(), 1);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(suchfeld()));
}

void TestWidKordoRueckgaben::clearForgetsTheLines()
{
    zeige();
    suche(QStringLiteral("BP 100"));
    QCOMPARE(gelistet(), QList<int>{501});
    m_tab->clear();
    QCOMPARE(m_tab->getAnzahlPositionen(), 0);
    QCOMPARE(suchfeld()->text(), QString());

    // The line can be found again, and the request carries only the lines
    // listed since.
    m_server.setAntwort(RequestPositionsAnfrage, Antwort::mitInhalt(listeXml({zeile502()})));
    // The search gives a different line than before. A request for {501, 502} further down would
    // show that clear had left the old line somewhere behind the table.
    suche(QStringLiteral("BP 100"));
    QCOMPARE(gelistet(), QList<int>{502});
    Boxen boxen;
    const auto spieler = imDialog<DlgKordoGutschrift>([](DlgKordoGutschrift *dlg) {
        QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
    });
    // Called directly, the slot returns only after the dialog has closed, so the player can be
    // checked without waiting.
    m_tab->slotGutschrift();
    QVERIFY(spieler->gespielt());
    QCOMPARE(gutschriftsIds(m_server.empfangen()), (QList<QList<int>>{{502}}));
}

void TestWidKordoRueckgaben::focusGoesToTheSearchField()
{
    zeige();
    suchfeld()->setText(QStringLiteral("BP 100"));
    // The focus starts in the table so that it really has to move. Giving it to the tab passes it
    // to the search field and marks the text there, ready to be replaced by the next number.
    tabelle()->setFocus();
    m_tab->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(suchfeld()));
    QCOMPARE(suchfeld()->selectedText(), QStringLiteral("BP 100"));
}

void TestWidKordoRueckgaben::typedEntriesKeptUntilSent_data()
{
    QTest::addColumn<bool>("senden"); // "Senden" to a server that refuses the connection before "Abbrechen"
    QTest::newRow("connection refused, then cancelled") << true;
    QTest::newRow("cancelled at once") << false;
}

// What the clerk typed into "Gutschrift senden" stays with the lines while
// the credit note is not recorded: the dialog opened again on them (F12, or
// "Artikel jetzt zurückgeben" as the window closes) shows every field and
// the quantity, and the credit note goes out with them. Once it is recorded,
// or the returns are thrown away, the next dialog starts empty.
void TestWidKordoRueckgaben::typedEntriesKeptUntilSent()
{
    QFETCH(bool, senden);
    // Kept for later, because the test goes back to the reachable server for the second dialog.
    const PelmoraClientSettings::Profil erreichbar = m_server.profil();
    zeige();
    m_tab->addPosition(zeile(501, QStringLiteral("SD-323"), QStringLiteral("2")));
    Boxen boxen;

    PelmoraClientSettings::Profil weg = erreichbar;
    // A server that cannot be reached fails the sending before any answer, so the credit note is
    // surely not recorded. The check for an empty text makes sure that the helper did provide such
    // an address.
    weg.server = TestPelmoraServer::unerreichbarerServer();
    QVERIFY(!weg.server.isEmpty());
    QVERIFY(WarenkorbTest::setAktuellesProfil(weg));
    auto spieler = imDialog<DlgKordoGutschrift>([senden](DlgKordoGutschrift *dlg) {
        ersetze(kind<QLineEdit>(dlg, "Lineed_menge"), QStringLiteral("1"));
        ersetze(kind<QLineEdit>(dlg, "Lineed_bestellnummer"), QStringLiteral("B 17"));
        ersetze(kind<QComboBox>(dlg, "Combo_besteller")->lineEdit(), QStringLiteral("Max Muster"));
        ersetze(kind<QComboBox>(dlg, "Combo_kommission")->lineEdit(), QStringLiteral("Lager Nord"));
        ersetze(kind<QComboBox>(dlg, "Combo_bemerkung")->lineEdit(), QStringLiteral("Falsch geliefert"));
        // When the connection fails the dialog stays open, so "Abbrechen" ends it in both cases.
        // The row that sends gets one box about the failure, the other none.
        if (senden)
            QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
        QTest::mouseClick(kind<QPushButton>(dlg, "But_abbrechen"), Qt::LeftButton);
    });
    drueckeTaste(m_tab, Qt::Key_F12);
    QTRY_VERIFY(spieler->gespielt());
    QVERIFY(!spieler->offenGelassen());
    // The test server must not have seen a credit note; otherwise the entries kept would belong to
    // one already sent.
    QCOMPARE(anzahlAnfragen(m_server, QStringLiteral("createauftrag")), 0);
    QCOMPARE(boxen.gezeigt.size(), senden ? 1 : 0);
    QCOMPARE(gelistet(), QList<int>{501});
    // The list shows the quantity typed.
    QCOMPARE(tabelle()->getMenge(0, T::SpRueckgabemenge).toString(Menge::KeinText), QStringLiteral("1"));

    QVERIFY(WarenkorbTest::setAktuellesProfil(erreichbar));
    QStringList gezeigt;
    // A new player for the second dialog. It reads the fields before it sends, as it is the first
    // sight of them that shows whether the entries were kept.
    spieler = imDialog<DlgKordoGutschrift>([&gezeigt](DlgKordoGutschrift *dlg) {
        gezeigt << kind<QLineEdit>(dlg, "Lineed_menge")->text()
                << kind<QLineEdit>(dlg, "Lineed_bestellnummer")->text()
                << kind<QComboBox>(dlg, "Combo_besteller")->currentText()
                << kind<QComboBox>(dlg, "Combo_kommission")->currentText()
                << kind<QComboBox>(dlg, "Combo_bemerkung")->currentText();
        QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
    });
    m_tab->slotGutschrift();
    QVERIFY(spieler->gespielt());
    QCOMPARE(gezeigt, (QStringList{"1", "B 17", "Max Muster", "Lager Nord", "Falsch geliefert"}));
    const QDomElement auftrag = m_server.letzterEmpfang().inhalt.documentElement();
    QCOMPARE(auftrag.attribute(QStringLiteral("bestellnummer")), QStringLiteral("B 17"));
    QCOMPARE(auftrag.attribute(QStringLiteral("bestellername")), QStringLiteral("Max Muster"));
    QCOMPARE(auftrag.attribute(QStringLiteral("kommission")), QStringLiteral("Lager Nord"));
    QCOMPARE(auftrag.attribute(QStringLiteral("bemerkung")), QStringLiteral("Falsch geliefert"));
    const QList<QDomElement> gesendet = auftragsZeilen(auftrag);
    QCOMPARE(gesendet.size(), 1);
    QCOMPARE(gesendet.first().attribute(QStringLiteral("menge")), QStringLiteral("1"));

    // Recorded: what is left of the line opens an empty dialog; so does a
    // line listed again after the returns were thrown away.
    const auto leer = [this]() {
        // Opens the dialog, reads two of its fields and cancels. It gives true only if the dialog
        // came up and both fields were empty, so a dialog that never opened does not pass as an
        // empty one.
        QStringList felder;
        const auto spieler = imDialog<DlgKordoGutschrift>([&felder](DlgKordoGutschrift *dlg) {
            felder << kind<QLineEdit>(dlg, "Lineed_bestellnummer")->text()
                   << kind<QComboBox>(dlg, "Combo_kommission")->currentText();
            QTest::mouseClick(kind<QPushButton>(dlg, "But_abbrechen"), Qt::LeftButton);
        });
        m_tab->slotGutschrift();
        return spieler->gespielt() && felder == QStringList{QString(), QString()};
    };
    // One of two pieces was returned, so the line is still listed and a dialog can be opened on
    // it.
    QCOMPARE(gelistet(), QList<int>{501});
    QVERIFY(leer());
    // Types an entry that would be kept after the cancelling. Only because of it does the empty
    // dialog after clear show that throwing the returns away drops the entries too.
    spieler = imDialog<DlgKordoGutschrift>([](DlgKordoGutschrift *dlg) {
        ersetze(kind<QLineEdit>(dlg, "Lineed_bestellnummer"), QStringLiteral("B 18"));
        QTest::mouseClick(kind<QPushButton>(dlg, "But_abbrechen"), Qt::LeftButton);
    });
    m_tab->slotGutschrift();
    QVERIFY(spieler->gespielt());
    m_tab->clear();
    m_tab->addPosition(zeile(501, QStringLiteral("SD-323"), QStringLiteral("1")));
    QVERIFY(leer());
}

// Returning 1 of 2 BT-84 leaves the line listed with the one still open, as
// the server now has it, ready for the next return.
void TestWidKordoRueckgaben::partOfALineReturnedLeavesTheRest()
{
    zeige();
    m_tab->addPosition(zeile(501, QStringLiteral("BT-84"), QStringLiteral("2")));
    m_tab->addPosition(zeile(502, QStringLiteral("OC 90"), QStringLiteral("2")));
    Boxen boxen;
    const auto spieler = imDialog<DlgKordoGutschrift>([](DlgKordoGutschrift *dlg) {
        // Only the first line is cut down to 1; the second keeps its 2. The request therefore
        // reads 501=1 and 502=2.
        TabellenTest::tippeInZelle(kind<TzTable>(dlg, "Tab_artikel"), 0, DlgKordoGutschrift::SpMenge, QStringLiteral("1"));
        QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
    });
    drueckeTaste(m_tab, Qt::Key_F12);
    QTRY_VERIFY(spieler->gespielt());
    QVERIFY(!spieler->offenGelassen());
    QCOMPARE(boxen.texte(), QStringList{"Die Gutschrift wurde erfolgreich im Auftrag AU-90 erfasst."});
    QStringList gesendet;
    for (const QDomElement &e : auftragsZeilen(m_server.letzterEmpfang().inhalt.documentElement()))
        gesendet << e.attribute(QStringLiteral("id")) + QLatin1Char('=') + e.attribute(QStringLiteral("menge"));
    QCOMPARE(gesendet, (QStringList{"501=1", "502=2"}));

    // 502 went back in full and leaves the list. Of 501, 2 - 1 = 1 is left, and the return
    // quantity follows that rest.
    QCOMPARE(gelistet(), QList<int>{501});
    QCOMPARE(tabelle()->getMenge(0, T::SpOffeneMenge).toString(Menge::KeinText), QStringLiteral("1"));
    QCOMPARE(tabelle()->getMenge(0, T::SpRueckgabemenge).toString(Menge::KeinText), QStringLiteral("1"));
    QCOMPARE(tabelle()->getString(0, T::SpArtikelnummer), QStringLiteral("BT-84"));
    // What is left was not marked for return.
    QCOMPARE(m_tab->getAnzahlVorgemerkt(), 0);
}

// A line only looked up is no pending return; one handed over from a
// document, one whose return quantity the clerk set and one a credit note
// was begun on are.
void TestWidKordoRueckgaben::onlyLinesMarkedForReturnArePending()
{
    // The count of pending lines goes 0, 1, 2, 2, 3 and at last 1 through this test; the search
    // alone never raises it.
    zeige();
    suche(QStringLiteral("BP 100"));
    QCOMPARE(gelistet(), QList<int>{501});
    QCOMPARE(m_tab->getAnzahlVorgemerkt(), 0);

    // The quantity set in the list.
    T *tab = tabelle();
    TabellenTest::tippeInZelle(tab, 0, T::SpRueckgabemenge, QStringLiteral("2"));
    QCOMPARE(m_tab->getAnzahlVorgemerkt(), 1);

    // Handed over from a document.
    m_tab->addPosition(zeile(502, QStringLiteral("BP 100"), QStringLiteral("2")));
    QCOMPARE(m_tab->getAnzahlVorgemerkt(), 2);

    // Looked up, then a credit note begun on it and cancelled.
    m_server.setAntwort(RequestPositionsAnfrage, Antwort::mitInhalt(listeXml({zeile503()})));
    suche(QStringLiteral("BP 100"));
    QCOMPARE(gelistet(), (QList<int>{501, 502, 503}));
    QCOMPARE(m_tab->getAnzahlVorgemerkt(), 2);
    // Row 2 is 503, the line that was only looked up. Opening the credit note on it is enough to
    // make it pending, and cancelling does not take that back.
    markiere({2});
    const auto menu = imMenu(QStringLiteral("Zurückgeben..."));
    const auto spieler = imDialog<DlgKordoGutschrift>([](DlgKordoGutschrift *dlg) {
        QTest::mouseClick(kind<QPushButton>(dlg, "But_abbrechen"), Qt::LeftButton);
    });
    rechtsklick(tab, zellMitte(tab, 2, T::SpArtikelnummer));
    QVERIFY(menu->gespielt());
    QVERIFY(spieler->gespielt());
    QCOMPARE(m_tab->getAnzahlVorgemerkt(), 3);

    // Deleted lines are pending no more.
    markiere({0, 1});
    // The two rows marked are 501 and 502, both pending, so the count falls from 3 to 1.
    QTest::mouseClick(kind<QPushButton>(m_tab, "But_loeschen"), Qt::LeftButton);
    QCOMPARE(gelistet(), QList<int>{503});
    QCOMPARE(m_tab->getAnzahlVorgemerkt(), 1);
}

void TestWidKordoRueckgaben::refusedReturnWhoseReadingFails_data()
{
    QTest::addColumn<int>("ausfall");
    QTest::addColumn<QTime>("uebergeben"); // 502 handed over from a document list of that time; null: none
    QTest::addColumn<QString>("anfang");   // how the line above the list begins (%1: the server)
    QTest::addColumn<QString>("stand");    // the time it names

    // The %1 is replaced by the server's text when the test runs, as the address of the test
    // server is known only then.
    const QString verlassen =
        QStringLiteral("Nicht mehr auf die Antwort von Pelmora-Server %1 gewartet; die offenen Mengen wurden nicht "
                       "geladen.\nMit \"Aktualisieren\" werden sie erneut abgefragt.");
    QTest::newRow("wait left") << int(Verlassen) << QTime() << verlassen << "09:12";
    // The list now mixes lines of 09:12 with one of 09:05. The text names the older time, since
    // not every row is as fresh as the newest one.
    QTest::newRow("wait left, a line of an older document list")
        << int(Verlassen) << QTime(9, 5) << verlassen << "09:05";
    // The beginning ends at the colon: the reason that follows it is not compared, only how the
    // text begins and ends.
    QTest::newRow("connection closed")
        << int(Geschlossen) << QTime()
        << "Keine Verbindung zum Server, die offenen Mengen konnten nicht geladen werden: " << "09:12";
    QTest::newRow("server message")
        << int(Meldung) << QTime()
        << "Der Server hat die Anfrage abgelehnt, die offenen Mengen konnten nicht geladen werden: Folgender Fehler "
           "wurde vom Server gemeldet:\nKunde gesperrt\nMit \"Aktualisieren\" werden sie erneut abgefragt."
        << "09:12";
}

// A credit note the server refused, often because less is open than the
// list says: when what is open cannot be read again, the list does not
// read as the server's word of now. The line above it says that it could
// not be read again, of when the list is and how to read it again, and
// "Aktualisieren" (F5) that reaches the server takes the line back.
void TestWidKordoRueckgaben::refusedReturnWhoseReadingFails()
{
    QFETCH(int, ausfall);
    QFETCH(QTime, uebergeben);
    QFETCH(QString, anfang);
    QFETCH(QString, stand);

    // The room the main window gives the tab on a laptop's 1366x768 screen.
    QVERIFY(zeigeAktiv(m_tab, QSize(1260, 380)));
    TzClock::setJetztLaufend(QDateTime(kTag, QTime(9, 12)));
    suche(QStringLiteral("BP 100"));
    // The time handed over with the line is that of the document list it came from, not the time
    // on the clock.
    if (uebergeben.isValid())
        m_tab->addPosition(zeile(502, QStringLiteral("OC 90"), QStringLiteral("2")), QDateTime(kTag, uebergeben));
    const QStringList vorher = uebergeben.isValid() ? QStringList{"501:3", "502:2"} : QStringList{"501:3"};
    QCOMPARE(offeneMengen(), vorher);

    // The clock moves on before the refusal, so that the time in the text can be told from the
    // time of the failed reading: it has to say 09:12 and not 09:20.
    TzClock::setJetztLaufend(QDateTime(kTag, QTime(9, 20)));
    m_server.setAntwort(RequestCreateAuftrag, Antwort::mitFehlermeldung(QStringLiteral("Menge zu groß")));
    std::optional<WartenStopp> nutzer;
    if (ausfall == Verlassen) {
        // The server stays silent, so the reading would go on waiting; the helper stands for the
        // clerk who leaves the wait on that request.
        m_server.setAntwort(RequestPositionsAnfrage, Antwort::stille());
        nutzer.emplace(&m_server, QStringLiteral("/positionsanfrage"));
    } else if (ausfall == Geschlossen) {
        // The connection is closed in place of an answer, which is a failure the tab notices by
        // itself.
        Antwort zu;
        zu.schliessen = true;
        m_server.setAntwort(RequestPositionsAnfrage, zu);
    } else {
        m_server.setAntwort(RequestPositionsAnfrage, Antwort::mitFehlermeldung(QStringLiteral("Kunde gesperrt")));
    }
    Boxen boxen;
    const auto spieler = imDialog<DlgKordoGutschrift>([](DlgKordoGutschrift *dlg) {
        QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
        QTest::mouseClick(kind<QPushButton>(dlg, "But_abbrechen"), Qt::LeftButton);
    });
    drueckeTaste(m_tab, Qt::Key_F12);
    QTRY_VERIFY(spieler->gespielt());
    // Ended here so that it does not break off the reading that F5 starts further down.
    nutzer.reset();

    // The first search is one request, the reading after the refusal at least one more. Without
    // this check an unchanged list could also mean that nothing was asked.
    QVERIFY(anzahlAnfragen(m_server, QStringLiteral("positionsanfrage")) >= 2);
    // The refusal of the credit note always gives a box. A server message on the reading brings a
    // second one, while a wait left or a connection closed is told only in the line above the
    // list.
    QCOMPARE(boxen.texte().size(), ausfall == Meldung ? 2 : 1);
    QVERIFY(boxen.texte().last().contains(ausfall == Meldung ? QStringLiteral("Kunde gesperrt")
                                                              : QStringLiteral("Menge zu groß")));
    // The lines stay as they were, under a line that says so.
    QCOMPARE(offeneMengen(), vorher);
    QVERIFY(ladefehler()->isVisible());
    const QString text = ladefehler()->text();
    QVERIFY2(text.startsWith(QString(anfang).replace(QLatin1String("%1"), m_server.serverText())), qPrintable(text));
    // The ending is compared too: how to read the list again, and of when it is. Both have to
    // stand there whatever the reason named before them.
    QVERIFY2(text.endsWith(QStringLiteral("\nMit \"Aktualisieren\" werden sie erneut abgefragt.\nDie Liste darunter "
                                          "ist der Stand vom 14.12.2026 %1 Uhr.")
                               .arg(stand)),
             qPrintable(text));
    // The text takes several lines; at this window size none of it may be cut off.
    const QStringList abgeschnitten = FensterPruefung::abgeschnitteneTexte(m_tab);
    QVERIFY2(abgeschnitten.isEmpty(), qPrintable(abgeschnitten.join(QLatin1Char('\n'))));
    WidgetEingabe::bild(m_tab, QStringLiteral("rueckgaben-nicht-neu-gelesen-")
                                      + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '),
                                                                                             QLatin1Char('-')));

    // Read again at 09:25: of 501 one is open now; the line goes.
    TzClock::setJetztLaufend(QDateTime(kTag, QTime(9, 25)));
    m_server.setAntwort(RequestPositionsAnfrage,
                        Antwort::mitInhalt(listeXml({zeileXml(501, QStringLiteral("BP 100"), QStringLiteral("1")),
                                                     zeileXml(502, QStringLiteral("OC 90"), QStringLiteral("2"))})));
    drueckeTaste(m_tab, Qt::Key_F5);
    QTRY_VERIFY(!ladefehler()->isVisible());
    const QStringList nachher = uebergeben.isValid() ? QStringList{"501:1", "502:2"} : QStringList{"501:1"};
    QCOMPARE(offeneMengen(), nachher);
    // The reading by F5 succeeds quietly: the quantity of 501 falls from 3 to 1 without a further
    // box.
    QCOMPARE(boxen.gezeigt.size(), ausfall == Meldung ? 2 : 1);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(suchfeld()));
}

// Leaves the tab with the line above the list visible and 501 listed with 3. The server goes on
// refusing credit notes and keeping silent on readings, so a caller sets the answers it needs
// afterwards.
void TestWidKordoRueckgaben::verweigertUndVerlassen()
{
    zeige();
    TzClock::setJetztLaufend(QDateTime(kTag, QTime(9, 12)));
    suche(QStringLiteral("BP 100"));
    QCOMPARE(offeneMengen(), QStringList{"501:3"});
    TzClock::setJetztLaufend(QDateTime(kTag, QTime(9, 20)));
    m_server.setAntwort(RequestCreateAuftrag, Antwort::mitFehlermeldung(QStringLiteral("Menge zu groß")));
    m_server.setAntwort(RequestPositionsAnfrage, Antwort::stille());
    Boxen boxen;
    // Lives until the end of this method. A later wait that is to be left needs a helper of its
    // own.
    WartenStopp nutzer(&m_server, QStringLiteral("/positionsanfrage"));
    const auto spieler = imDialog<DlgKordoGutschrift>([](DlgKordoGutschrift *dlg) {
        QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
        QTest::mouseClick(kind<QPushButton>(dlg, "But_abbrechen"), Qt::LeftButton);
    });
    drueckeTaste(m_tab, Qt::Key_F12);
    QTRY_VERIFY(spieler->gespielt());
    QCOMPARE(boxen.gezeigt.size(), 1);
    QVERIFY(ladefehler()->isVisible());
}

void TestWidKordoRueckgaben::returnFromAListNotReadAgain_data()
{
    QTest::addColumn<bool>("antwort");   // the server answers what is open before the dialog
    QTest::addColumn<int>("wahl");       // to the question, should it come: 0 ask anyway, 1 cancel
    QTest::addColumn<QString>("menge");  // the quantity the dialog offers; empty: no dialog
    QTest::addColumn<QStringList>("danach"); // the rows afterwards
    QTest::addColumn<bool>("zeile");     // the line above them stays

    // A choice of -1 means that no question is expected. The server now has 1 open, the dialog
    // offers that 1, and returning it empties the list.
    QTest::newRow("read before the dialog") << true << -1 << "1" << QStringList() << false;
    // Cancelled at the question: no dialog, no credit note, and both the row and the line above it
    // stay.
    QTest::newRow("left again, cancelled") << false << 1 << "" << QStringList{"501:3"} << true;
    // The clerk asks anyway, so the dialog offers the 3 of the old list. Once the credit note is
    // recorded, the row and the line above it are gone.
    QTest::newRow("left again, asked as listed") << false << 0 << "3" << QStringList() << false;
}

// F12 on a list whose reading anew failed reads it again before the credit
// note; what the server could not confirm goes out only when the clerk
// chooses so, told that it may be open no more.
void TestWidKordoRueckgaben::returnFromAListNotReadAgain()
{
    QFETCH(bool, antwort);
    QFETCH(int, wahl);
    QFETCH(QString, menge);
    QFETCH(QStringList, danach);
    QFETCH(bool, zeile);

    verweigertUndVerlassen();
    // A failed check in the helper returns from the helper alone. Without this test the rest would
    // run on a tab that is not in the state it needs.
    if (QTest::currentTestFailed())
        return;
    m_server.setAntwort(RequestCreateAuftrag, Antwort::mitInhalt(auftragsAntwort()));
    std::optional<WartenStopp> nutzer;
    if (antwort)
        m_server.setAntwort(RequestPositionsAnfrage, Antwort::mitInhalt(listeXml({zeileXml(
                                                         501, QStringLiteral("BP 100"), QStringLiteral("1"))})));
    else
        nutzer.emplace(&m_server, QStringLiteral("/positionsanfrage"));
    // Counted after the helper has run, so that exactly one more reading can be asked for: F12 has
    // to read once, not skip it and not repeat it.
    const int gefragt = anzahlAnfragen(m_server, QStringLiteral("positionsanfrage"));
    Boxen boxen;
    // The answer has to be in place before the question comes up, as the box is answered while F12
    // is being handled.
    if (wahl >= 0)
        boxen.antworten << wahl;
    QString angeboten;
    const auto spieler = imDialog<DlgKordoGutschrift>([&angeboten](DlgKordoGutschrift *dlg) {
        angeboten = kind<QLineEdit>(dlg, "Lineed_menge")->text();
        QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
    });
    drueckeTaste(m_tab, Qt::Key_F12);
    // What to wait for depends on the row: if the clerk cancels there is no dialog, and the
    // question is the last thing to happen.
    if (menge.isEmpty())
        QTRY_COMPARE(boxen.gezeigt.size(), 1);
    else
        QTRY_VERIFY(spieler->gespielt());
    nutzer.reset();

    QCOMPARE(anzahlAnfragen(m_server, QStringLiteral("positionsanfrage")), gefragt + 1);
    QStringList texte;
    if (wahl >= 0) {
        texte << QStringLiteral("Die offenen Mengen wurden nicht geladen; ob beim Lieferanten noch zur Rückgabe "
                                "offen ist, was die Liste vom 14.12.2026 09:12 Uhr zeigt, ist daher nicht bekannt."
                                "\n\nSoll die Rückgabe trotzdem mit diesen Mengen angefragt werden?");
        QCOMPARE(boxen.gezeigt.first().buttons, (QStringList{"Rückgabe &anfragen", "&Abbrechen", QString()}));
        // Escape has to mean button 1, "Abbrechen", so that closing the question in haste sends
        // nothing.
        QCOMPARE(boxen.gezeigt.first().escapeButton, 1);
        QCOMPARE(boxen.gezeigt.first().art, TzMeldung::BoxArt::Warnung);
        WidgetEingabe::bildVonBox(boxen.gezeigt.first(), QStringLiteral("rueckgaben-frage-nicht-neu-gelesen"));
    }
    // The success message follows the question, if there was one; the order of the texts is
    // compared as well.
    if (!menge.isEmpty())
        texte << QStringLiteral("Die Gutschrift wurde erfolgreich im Auftrag AU-90 erfasst.");
    QCOMPARE(boxen.texte(), texte);
    QCOMPARE(spieler->gespielt(), !menge.isEmpty());
    QCOMPARE(angeboten, menge);
    // After cancelling, the last request received is no credit note, so its lines are not looked
    // at.
    const QList<QDomElement> gesendet =
        menge.isEmpty() ? QList<QDomElement>() : auftragsZeilen(m_server.letzterEmpfang().inhalt.documentElement());
    QCOMPARE(gesendet.size(), menge.isEmpty() ? 0 : 1);
    if (!menge.isEmpty())
        QCOMPARE(gesendet.first().attribute(QStringLiteral("menge")), menge);
    // The helper already sent one credit note, the refused one. So 1 means nothing was added and 2
    // means the new one went out.
    QCOMPARE(anzahlAnfragen(m_server, QStringLiteral("createauftrag")), menge.isEmpty() ? 1 : 2);
    QCOMPARE(offeneMengen(), danach);
    QCOMPARE(ladefehler()->isVisible(), zeile);
}

// The class with Q_OBJECT stands in a .cpp file, so its moc output has to be included at the end;
// without it the program would not link.
QTEST_MAIN(TestWidKordoRueckgaben)
#include "tst_widkordorueckgaben.moc"
