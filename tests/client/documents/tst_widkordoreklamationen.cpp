/*
 * Runs the complaints tab of the client against a test server in the same program and checks what
 * the user sees and what the server is asked. A test sets the server's answer as XML, drives the
 * tab by mouse, keys or checkReload(), and then compares table rows, the line above the list,
 * message boxes and the requests received. Dialogs and boxes open inside the call that triggers
 * them, so the objects that play the user (imDialog, imMenu, Boxen, WartenStopp, Antragswache)
 * have to be set up before that call. The server is shared by the whole run, while init() gives
 * each test its default answers and a new tab.
 */
#include "client/basket/kordopositionstable.h"
#include "client/documents/dlgkordopositionsauswahl.h"
#include "client/documents/dlgkordoreklamationsantrag.h"
#include "client/documents/widkordoreklamationen.h"
#include "tests/support/fensterpruefung.h"
#include "tests/support/scannerstoss.h"
#include "tests/client/documents/reitertesthilfe.h"
#include "tests/support/wartenstopp.h"
#include "tests/support/widgeteingabe.h"
#include "tests/widgets/views/tabellentesthilfe.h"
#include "utils/tzclock.h"
#include "utils/tzicons.h"
#include "utils/tzdates.h"
#include "widgets/tzvorauseingabe.h"
#include "widgets/views/tztable.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace ReiterTest;
using Antwort = TestPelmoraServer::Antwort;
using W = WidKordoReklamationen;

namespace {

// What the server sends in place of a list while it is being serviced.
const QString kWartung = QStringLiteral("Wartung");

// Names the number "BP 100" in its text, so a test that compares with it has to search exactly
// that number.
const QString kKeineZeile =
    QStringLiteral("Für \"BP 100\" konnte keine Position für eine Reklamation gefunden werden.");

// Builds one complaint whose fields follow from its id, so tests can work out what to expect: id
// 71 gives number RE-71, date 2026-02-11 (10 + 71 % 10) and line id 571. The day stays between 10
// and 19 and so has two digits. Status 0 leaves out the kundenstatus element altogether, as
// opposed to sending one with the value 0.
QString reklamation(int id, const QString &artikelnummer, int status, const QString &statusText = QString())
{
    const QString kundenstatus =
        status != 0 ? QStringLiteral("<kundenstatus id=\"%1\" text=\"%2\"/>").arg(status).arg(statusText) : QString();
    // The id fills both places marked %1 with one arg(). The status element goes in last, so
    // nothing in it is taken for a placeholder by a later arg().
    return QStringLiteral("<reklamation reklamationsid=\"%1\" belegnummer=\"RE-%1\" datum=\"2026-02-%2\" "
                          "artikelnummer=\"%3\" hersteller=\"Bosch\" beschreibung=\"Teil %3\" positionsid=\"%4\" "
                          "menge=\"1\">%5</reklamation>")
        .arg(id)
        .arg(10 + id % 10)
        .arg(artikelnummer)
        .arg(500 + id)
        .arg(kundenstatus);
}

// An empty input still gives a well-formed list element with no entries, which is an answer of its
// own and not a failed load.
QString liste(const QStringList &reklamationen)
{
    return QStringLiteral("<reklamationsliste>") + reklamationen.join(QString())
        + QStringLiteral("</reklamationsliste>");
}

// The default list. Many tests expect the ids 71 and 72 in this order, and costsOfNoSense()
// changes the second entry by its index, so a new entry or another order affects them all.
QStringList zweiReklamationen()
{
    return {reklamation(71, QStringLiteral("BP 100"), 2, QStringLiteral("In Bearbeitung")),
            reklamation(72, QStringLiteral("OC 90"), 3, QStringLiteral("Anerkannt"))};
}

// The delivered line "BP 100" (id 501), delivered in the past so that the
// complaint's dates check out.
QString zeile501()
{
    return zeileXml(501, QStringLiteral("BP 100"), QStringLiteral("2"), QStringLiteral("lieferdatum=\"2026-01-05\""));
}
// Has the same article number as zeile501(), so one search finds both. The id 502 in the request
// then tells which of the two was chosen.
QString zeile502()
{
    return zeileXml(502, QStringLiteral("BP 100"), QStringLiteral("1"), QStringLiteral("lieferdatum=\"2026-01-06\""));
}

// Goes through the pages of a new complaint and sends it.
void sendeReklamation(DlgKordoReklamationsAntrag *dlg)
{
    auto *weiter = kind<QPushButton>(dlg, "But_weiter");
    // The number of pages is not fixed here: the loop goes on until the dialog hides "But_weiter"
    // on its last page. This relies on each page accepting what the dialog has filled in, since
    // nothing is entered on the way.
    while (weiter->isVisible())
        QTest::mouseClick(weiter, Qt::LeftButton);
    QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
}

// Plays the clerk in every complaint dialog that opens while it lives: notes
// the article and what the quantity field holds when the dialog shows, and
// drops the request with "Abbrechen".
class Antragswache : public QObject
{
public:
    // Polls every 5 ms, because a modal dialog runs its own event loop inside the call that opened
    // it and the test code gets no turn until it is closed. The timer still fires in that inner
    // loop and can act on the dialog.
    Antragswache()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            auto *dlg = qobject_cast<DlgKordoReklamationsAntrag *>(QApplication::activeModalWidget());
            // A dialog is handled once, and only when it is visible, so that the quantity is read
            // as the user first sees it. Without the comparison with m_letzter a dialog still open
            // at the next tick would be noted and cancelled again.
            if (!dlg || !dlg->isVisible() || dlg == m_letzter)
                return;
            // Set before the click, because the click can run an event loop of its own for the
            // question whether to drop the request.
            m_letzter = dlg;
            // One entry has the form article|quantity. The scanner test builds its expected
            // entries in the same form, so the two have to change together.
            m_gesehen << kind<QLabel>(dlg, "Lblv_artikelnummer")->text() + QLatin1Char('|')
                    + kind<QLineEdit>(dlg, "Lineed_menge")->text();
            // Looked up before the click closes the dialog; the window is needed afterwards to get
            // the keyboard back.
            QWidget *fenster = dlg->parentWidget() ? dlg->parentWidget()->window() : nullptr;
            QTest::mouseClick(kind<QPushButton>(dlg, "But_abbrechen"), Qt::LeftButton);
            // The keyboard goes back to the window below, as the window
            // manager gives it.
            if (fenster && !dlg->isVisible())
                WidgetEingabe::gibTastaturZurueck(fenster);
        });
        m_timer.start();
    }
    QStringList gesehen() const { return m_gesehen; }

private:
    QTimer m_timer;
    // A QPointer becomes null when its dialog is deleted. A later dialog that happens to get the
    // same address is therefore not mistaken for one already handled.
    QPointer<DlgKordoReklamationsAntrag> m_letzter;
    QStringList m_gesehen;
};

} // namespace

// Qt Test runs the private slots in the order of their declaration, with init() and cleanup()
// around each test and around each row of its _data() function. A test can therefore change the
// configuration, the answers or the rows without undoing it, as far as init() sets them again. The
// server profile is not among these.
class TestWidKordoReklamationen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formOfTheTab();
    void loadFillsTheTable();
    void statusIcons_data();
    void statusIcons();
    void complaintsSwitchedOff();
    void failedLoadKeepsTheOldList_data();
    void failedLoadKeepsTheOldList();
    void costsOfNoSense_data();
    void costsOfNoSense();
    void leftWaitSaysSoInTheTab_data();
    void leftWaitSaysSoInTheTab();
    void newComplaintAfterALeftLoad_data();
    void newComplaintAfterALeftLoad();
    void tabFocusGoesToTheNumberField();
    void searchWithoutArticleNumber_data();
    void searchWithoutArticleNumber();
    void searchFindingOneLine_data();
    void searchFindingOneLine();
    void searchFindingSeveralLines_data();
    void searchFindingSeveralLines();
    void searchFindingNoLine();
    void scannedNumbersEachOpenTheirComplaint_data();
    void scannedNumbersEachOpenTheirComplaint();
    void serverMessageOnTheSearch();
    void showRecordedComplaint_data();
    void showRecordedComplaint();
    void showWithoutCurrentRow();
    void rowWithoutStoredComplaint();
    void contextMenuBelowTheLastRow();
    void clearAndUpdateConfig();

private:
    void zeige();
    void suche(const QString &muster);
    // Looks the widget up by its object name at each call, so the tests depend on the names given
    // in the tab and not on its members.
    TzTable *tabelle() const { return kind<TzTable>(m_tab, "Tab_reklamationen"); }
    QLineEdit *suchfeld() const { return kind<QLineEdit>(m_tab, "Lineed_artikelnummer"); }
    QStringList spalte(int column) const;
    // Below the line of a failed load: the list loaded before (geladen) and
    // of when it is (geladenUm, as the line names it), or none and no time.
    void pruefeListeDarunter(bool geladen, const QString &geladenUm) const;
    // Counts the requests with exactly this key since the last clearEmpfangen(). "reklamation"
    // files a complaint and "reklamationsanfrage" asks for the list; the second is not counted
    // under the first.
    int anzahl(const QString &requestKey) const;

    TestPelmoraServer m_server;
    // Owned by the test: made in init() and deleted in cleanup(), so no rows, search text or load
    // state pass from one test to the next.
    WidKordoReklamationen *m_tab = nullptr;
};

// Runs once. The server is started before the profile is made from it, and that profile stays in
// force for the whole run. A test that switches to another one has to switch back itself.
void TestWidKordoReklamationen::initTestCase()
{
    initProgramm();
    QVERIFY(m_server.start());
    QVERIFY(WarenkorbTest::setProfilFuer(m_server));
}

void TestWidKordoReklamationen::init()
{
    // Turns the complaints on again after complaintsSwitchedOff(), which leaves them off in the
    // shared settings.
    setConfig();
    KordoSettings::instance()->setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);
    // The configuration, clock and answers are all in place before the tab is built, so even its
    // constructor finds the state of a fresh test. cleanup() gives the clock back.
    TzClock::setMonotonMillisekunden(1000000);
    m_server.clearAntworten();
    m_server.clearEmpfangen();
    m_server.setAntwort(RequestReklamationsAnfrage, Antwort::mitInhalt(liste(zweiReklamationen())));
    m_server.setAntwort(RequestPositionsAnfrage, Antwort::mitInhalt(listeXml({zeile501()})));
    m_server.setAntwort(RequestReklamation,
                        Antwort::mitInhalt(reklamation(88, QStringLiteral("BP 100"), 1, QStringLiteral("Neu"))));
    m_tab = new WidKordoReklamationen;
}

// Qt Test calls this after a failed test as well, so neither the tab nor the changed clock
// outlives a check that ended the test early.
void TestWidKordoReklamationen::cleanup()
{
    delete m_tab;
    m_tab = nullptr;
    TzClock::reset();
}

// Focus and key tests need an active window, not just a visible one. A QVERIFY in a helper leaves
// only the helper: on failure the test is marked as failed, but the calling function runs on.
void TestWidKordoReklamationen::zeige()
{
    QVERIFY(zeigeAktiv(m_tab, QSize(700, 300)));
}

// Returns only when the search and the dialogs it opened are over. Players for those dialogs must
// exist before this call, and results can be checked directly after it.
void TestWidKordoReklamationen::suche(const QString &muster)
{
    ersetze(suchfeld(), muster);
    QTest::mouseClick(kind<QPushButton>(m_tab, "But_suchen"), Qt::LeftButton);
}

QStringList TestWidKordoReklamationen::spalte(int column) const
{
    return TabellenTest::spalte(tabelle(), column);
}

void TestWidKordoReklamationen::pruefeListeDarunter(bool geladen, const QString &geladenUm) const
{
    // With a list loaded before, its rows must still be there and the line must end with their
    // time, for example "... Stand vom 05.03.2026 14:07 Uhr." Without one the table must be empty
    // and the word "Stand" must not occur at all, as there is no list it could refer to.
    const QString text = kind<QLabel>(m_tab, "Lblv_ladefehler")->text();
    if (geladen) {
        QCOMPARE(spalte(W::SpId), (QStringList{"71", "72"}));
        QVERIFY2(text.endsWith(QStringLiteral("\nDie Liste darunter ist der Stand vom %1 Uhr.").arg(geladenUm)),
                 qPrintable(text));
    } else {
        QVERIFY(tabelle()->isEmpty());
        QVERIFY2(!text.contains(QStringLiteral("Stand")), qPrintable(text));
    }
}

int TestWidKordoReklamationen::anzahl(const QString &requestKey) const
{
    return anzahlAnfragen(m_server, requestKey);
}

// The main window gives the tab the keyboard when it becomes current: a
// number typed (or scanned) then goes into the number field, as in
// "Rückgaben", instead of to no field at all.
void TestWidKordoReklamationen::tabFocusGoesToTheNumberField()
{
    zeige();
    ersetze(suchfeld(), QStringLiteral("OC90"));
    // Takes the focus away from the number field first. Otherwise the field could still have it
    // from the typing above, and the check after setFocus() on the tab would prove nothing.
    kind<QPushButton>(m_tab, "But_reload")->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(!suchfeld()->hasFocus());
    m_tab->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(suchfeld()->hasFocus());
    // What the field held is selected: the next number replaces it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("BT-84"));
    // Exact equality shows that the old text was replaced. Had it not been selected, the field
    // would hold "OC90" and "BT-84" together.
    QCOMPARE(suchfeld()->text(), QStringLiteral("BT-84"));
}

void TestWidKordoReklamationen::formOfTheTab()
{
    // A tab that was never loaded is empty and counts as out of date; that is what makes the first
    // checkReload() ask the server.
    QVERIFY(tabelle()->isEmpty());
    QVERIFY(m_tab->isVeraltet());
    m_tab->resize(700, 300);
    m_tab->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_tab));
    m_tab->checkReload();
    WidgetEingabe::bild(m_tab, QStringLiteral("reklamationen"));
    zeige();
    QCOMPARE(kind<QLabel>(m_tab, "label")->text(), QStringLiteral("A&rtikelnummer:"));
    // The buddy makes the label's mnemonic work: Alt+R moves the keyboard to the number field.
    QCOMPARE(kind<QLabel>(m_tab, "label")->buddy(), suchfeld());
    const QList<QPair<const char *, QString>> knoepfe = {{"But_suchen", QStringLiteral("&Suchen")},
                                                         {"But_reload", QStringLiteral("&Aktualisieren (F5)")},
                                                         {"But_anzeigen", QStringLiteral("&Details anzeigen...")}};
    for (const auto &knopf : knoepfe) {
        auto *button = kind<QPushButton>(m_tab, knopf.first);
        QCOMPARE(button->text(), knopf.second);
        QVERIFY(!button->icon().isNull());
        // In a dialog, Qt lets Enter press a default or autoDefault button. Neither property may
        // be set, so that Enter in the number field stays with the field.
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
    // The function keys leave the mnemonics working.
    const QStringList tot = FensterPruefung::wirkungsloseKuerzel(m_tab);
    QVERIFY2(tot.isEmpty(), qPrintable(tot.join(QLatin1Char('\n'))));

    TzTable *tab = tabelle();
    QCOMPARE(tab->columnCount(), int(W::SpAnzahl));
    QStringList titel;
    // Walks the enum up to SpAnzahl, so a new or moved column shows up here as a difference in the
    // titles.
    for (int spalte = 0; spalte < W::SpAnzahl; ++spalte)
        titel << tab->model()->headerData(spalte, Qt::Horizontal).toString();
    QCOMPARE(titel, (QStringList{"ID", "Artikelnummer", "Hersteller", "Datum", "Status"}));
    // The id column is hidden from the user but stays filled. The tests read it to tell the rows
    // apart, and the tab uses it to find the complaint that belongs to a row.
    QVERIFY(tab->isColumnHidden(W::SpId));
    QVERIFY(!tab->verticalHeader()->isVisible());
    QCOMPARE(tab->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(tab->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(tab->isSortingEnabled());
}

void TestWidKordoReklamationen::loadFillsTheTable()
{
    zeige();
    // stateChanged belongs to the base class WidKordoReiter. The spy is set up before the load, as
    // it records only what is emitted after its construction.
    QSignalSpy zustaende(static_cast<WidKordoReiter *>(m_tab), &WidKordoReiter::stateChanged);
    m_tab->checkReload();

    QCOMPARE(anzahl(QStringLiteral("reklamationsanfrage")), 1);
    // The request for the list carries no content: the server gets an empty document without a
    // root element.
    QVERIFY(m_server.letzterEmpfang().inhalt.documentElement().isNull());
    QCOMPARE(spalte(W::SpId), (QStringList{"71", "72"}));
    QCOMPARE(spalte(W::SpArtikelnummer), (QStringList{"BP 100", "OC 90"}));
    QCOMPARE(spalte(W::SpHersteller), (QStringList{"Bosch", "Bosch"}));
    // The day 11 comes from the helper: 10 + 71 % 10.
    QCOMPARE(tabelle()->getDatum(0, W::SpDatum), QDate(2026, 2, 11));
    QCOMPARE(spalte(W::SpStatus), (QStringList{"In Bearbeitung", "Anerkannt"}));
    // The first row becomes current, in the article column because the id column before it is
    // hidden. So "Details anzeigen" has a row to work on straight after a load.
    QCOMPARE(tabelle()->currentRow(), 0);
    QCOMPARE(tabelle()->currentColumn(), int(W::SpArtikelnummer));
    QVERIFY(!m_tab->isVeraltet());
    QVERIFY(!zustaende.isEmpty());

    // Within the minute nothing is asked; F5 and the button load at once,
    // each time from an empty table.
    m_tab->checkReload();
    QCOMPARE(anzahl(QStringLiteral("reklamationsanfrage")), 1);
    drueckeTaste(m_tab, Qt::Key_F5);
    // The key may take effect only after a turn of the event loop, hence the retrying comparison.
    // The count goes from 1 to 2 with F5 and to 3 with the button.
    QTRY_COMPARE(anzahl(QStringLiteral("reklamationsanfrage")), 2);
    QTest::mouseClick(kind<QPushButton>(m_tab, "But_reload"), Qt::LeftButton);
    QCOMPARE(anzahl(QStringLiteral("reklamationsanfrage")), 3);
    // Two rows after three loads: a reload replaces the list and does not append to it.
    QCOMPARE(spalte(W::SpId), (QStringList{"71", "72"}));
}

// An icon of 0 stands for no icon. The last two rows cover a complaint without a status and a
// status the tab does not know; both leave the cell without a picture and the load still succeeds.
void TestWidKordoReklamationen::statusIcons_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("icon");

    QTest::newRow("1 asked") << 1 << int(Tz::IconAmpelFragezeichen);
    QTest::newRow("2 in work") << 2 << int(Tz::IconAmpelGelb);
    QTest::newRow("3 granted") << 3 << int(Tz::IconAmpelGruen);
    QTest::newRow("4 refused") << 4 << int(Tz::IconAmpelRot);
    QTest::newRow("5 like granted") << 5 << int(Tz::IconAmpelGruen);
    QTest::newRow("6 like granted") << 6 << int(Tz::IconAmpelGruen);
    QTest::newRow("0 none") << 0 << 0;
    QTest::newRow("9 unknown") << 9 << 0;
}

void TestWidKordoReklamationen::statusIcons()
{
    QFETCH(int, status);
    QFETCH(int, icon);

    // Checks the mapping itself first and then the cell after a real load, so a failure shows
    // which of the two is wrong. The tab is not shown here; checkReload() loads all the same.
    QCOMPARE(W::getStatusIcon(status), icon);
    m_server.setAntwort(RequestReklamationsAnfrage,
                        Antwort::mitInhalt(liste({reklamation(71, QStringLiteral("BP 100"), status, "x")})));
    m_tab->checkReload();
    QCOMPARE(tabelle()->rowCount(), 1);
    QCOMPARE(tabelle()->hasPixmap(0, W::SpStatus), icon != 0);
    if (icon != 0) {
        // QPixmap has no comparison operator, so both pictures are compared as images, at the 16
        // pixels used in the table.
        QCOMPARE(tabelle()->getItem(0, W::SpStatus)->getPixmap().toImage(),
                 Tz::getPixmap(icon, 16).toImage());
    }
}

void TestWidKordoReklamationen::complaintsSwitchedOff()
{
    zeige();
    m_tab->checkReload();
    setConfig(true, false);
    // Makes the loaded tab out of date. Without it checkReload() would find the list still fresh
    // and would not get as far as the check for switched-off complaints.
    m_tab->updateConfig();
    Boxen boxen;
    // Called twice on purpose: the refusal does not count as a load, so the tab stays out of date
    // and reports it again each time.
    m_tab->checkReload();
    m_tab->checkReload();
    const QString text = QStringLiteral("Beim Lieferanten Teilehandel Muster GmbH sind die Reklamationen deaktiviert.");
    QCOMPARE(boxen.texte(), (QStringList{text, text}));
    QCOMPARE(boxen.arten().value(0), TzMeldung::BoxArt::Information);
    // The single request is the load from before the switch. While the complaints are off nothing
    // is sent, and the two rows loaded earlier stay in the table.
    QCOMPARE(anzahl(QStringLiteral("reklamationsanfrage")), 1);
    QCOMPARE(tabelle()->rowCount(), 2);
    QVERIFY(m_tab->isVeraltet());
}

void TestWidKordoReklamationen::failedLoadKeepsTheOldList_data()
{
    QTest::addColumn<bool>("erreichbar"); // the server answers with its message
    QTest::addColumn<bool>("geladen");    // a list was loaded before
    QTest::addColumn<QString>("anfang");  // how the line above the list begins

    QTest::newRow("server message on a reload") << true << true << abgelehntZeile("die Reklamationen", kWartung);
    QTest::newRow("server message on the first load") << true << false
                                                      << abgelehntZeile("die Reklamationen", kWartung);
    // The server's message is set in this row too but cannot arrive, since the request goes to a
    // server out of reach. The text after the colon is left open, as startsWith() compares only
    // the beginning.
    QTest::newRow("server gone") << false << true
                                 << "Keine Verbindung zum Server, die Reklamationen konnten nicht geladen werden: ";
}

// A list the server could not give is no empty list: the complaints shown
// before stay. Whether the server is out of reach or sent its message in
// place of the list (shown in its box), the tab says so above the list,
// with the time of the list below it, and showing the tab again asks again;
// the next load that brings the list takes the line back.
void TestWidKordoReklamationen::failedLoadKeepsTheOldList()
{
    QFETCH(bool, erreichbar);
    QFETCH(bool, geladen);
    QFETCH(QString, anfang);

    zeige();
    // Taken before the first load and formatted as the line shows it. The line must name the time
    // of the list that is kept, not the time of the failed attempt.
    const QString geladenUm = Tz::getLocale().toString(TzClock::jetzt(), QStringLiteral("dd.MM.yyyy HH:mm"));
    if (geladen) {
        m_tab->checkReload();
        QCOMPARE(spalte(W::SpId), (QStringList{"71", "72"}));
    }
    m_server.setAntwort(RequestReklamationsAnfrage, Antwort::mitFehlermeldung(kWartung));
    if (!erreichbar) {
        // A copy of the working profile with only the server replaced, so nothing but the
        // connection differs from the case that works.
        PelmoraClientSettings::Profil profil = m_server.profil();
        profil.server = TestPelmoraServer::unerreichbarerServer();
        QVERIFY(WarenkorbTest::setAktuellesProfil(profil));
    }
    Boxen boxen;
    QSignalSpy zustaende(m_tab, &WidKordoReiter::stateChanged);
    // With a fresh list checkReload() would not ask again within the minute, so the button forces
    // the second load. Without a list the tab is out of date and checkReload() is enough.
    if (geladen)
        QTest::mouseClick(kind<QPushButton>(m_tab, "But_reload"), Qt::LeftButton);
    else
        m_tab->checkReload();
    // Put back before the first check. init() does not set the profile, so a check that failed
    // earlier than this would leave the following tests with the server out of reach.
    QVERIFY(WarenkorbTest::setProfilFuer(m_server));
    auto *ladefehler = kind<QLabel>(m_tab, "Lblv_ladefehler");
    // The server's own message appears in one error box. A lost connection opens no box and is
    // reported through the state signal and the line in the tab.
    if (erreichbar) {
        QCOMPARE(boxen.gezeigt.size(), 1);
        QCOMPARE(boxen.arten().first(), TzMeldung::BoxArt::Fehler);
        QVERIFY(boxen.texte().first().endsWith(QLatin1Char('\n') + kWartung));
    } else {
        QVERIFY(boxen.gezeigt.isEmpty());
        QCOMPARE(zustaende.last().at(0).toInt(), int(PelmoraClientConnector::Fehler));
    }
    QVERIFY(ladefehler->isVisible());
    const QString text = ladefehler->text();
    QVERIFY2(text.startsWith(anfang), qPrintable(text));
    pruefeListeDarunter(geladen, geladenUm);
    // A failed load leaves the tab out of date even when old rows are shown. This is why the plain
    // checkReload() below asks again at once.
    QVERIFY(m_tab->isVeraltet());
    WidgetEingabe::bild(m_tab, QStringLiteral("reklamationen-nicht-geladen-") + QString::fromLatin1(QTest::currentDataTag()));

    m_server.setAntwort(RequestReklamationsAnfrage, Antwort::mitInhalt(liste(zweiReklamationen())));
    m_tab->checkReload();
    QCOMPARE(spalte(W::SpId), (QStringList{"71", "72"}));
    QVERIFY(!ladefehler->isVisible());
    QVERIFY(!m_tab->isVeraltet());
}

// The values fail in different ways. "inf" and "NaN" are accepted by common number parsing, "-5"
// is a number but no cost, and "1e308" is still finite as a double, so a test for infinity alone
// would let it through. "49,90" with a decimal comma is the counterpart that has to pass.
void TestWidKordoReklamationen::costsOfNoSense_data()
{
    QTest::addColumn<QString>("einbaukosten"); // of complaint 72
    QTest::addColumn<bool>("genommen");

    QTest::newRow("infinite") << "inf" << false;
    QTest::newRow("not a number") << "NaN" << false;
    QTest::newRow("negative") << "-5" << false;
    QTest::newRow("beyond any amount") << "1e308" << false;
    QTest::newRow("no figure") << "abc" << false;
    QTest::newRow("sane") << "49,90" << true;
}

// The costs of fitting of a complaint that make no sense were read as 0,00
// and shown so in the complaint; now the list is refused in words that name
// the complaint and the figure, and the tab keeps none of it.
void TestWidKordoReklamationen::costsOfNoSense()
{
    QFETCH(QString, einbaukosten);
    QFETCH(bool, genommen);
    QStringList reklamationen = zweiReklamationen();
    // Changes complaint 72 only; 71 stays correct. The empty table at the end therefore shows that
    // one bad figure refuses the whole list and not just its own entry.
    reklamationen[1].replace(QStringLiteral("menge=\"1\""),
                             QStringLiteral("menge=\"1\" einbaukosten=\"%1\"").arg(einbaukosten));
    m_server.setAntwort(RequestReklamationsAnfrage, Antwort::mitInhalt(liste(reklamationen)));
    Boxen boxen;
    zeige();
    m_tab->checkReload();
    if (genommen) {
        QVERIFY(boxen.gezeigt.isEmpty());
        QCOMPARE(spalte(W::SpId), (QStringList{"71", "72"}));
        return;
    }
    QCOMPARE(boxen.gezeigt.size(), 1);
    QCOMPARE(boxen.arten().first(), TzMeldung::BoxArt::Fehler);
    const QString erwartet =
        QStringLiteral("Die Antwort von Pelmora-Server %1 enthält Reklamationen, die nicht gelesen werden konnten. "
                       "Die Reklamation RE-72 konnte nicht gelesen werden. Die Reklamation enthält die Angabe "
                       "einbaukosten=\"%2\", die kein gültiger Betrag ist. Die Antwort wurde nicht übernommen. "
                       "Wenden Sie sich an Ihren Großhändler.")
            .arg(m_server.serverText(), einbaukosten);
    // Compared with contains(), so the box may put other text around this passage. The passage
    // itself has to name complaint RE-72 and repeat the figure as it was sent.
    QVERIFY2(boxen.texte().first().contains(erwartet), qPrintable(boxen.texte().first()));
    QVERIFY(spalte(W::SpId).isEmpty());
    QVERIFY(kind<QLabel>(m_tab, "Lblv_ladefehler")->isVisible());
}

void TestWidKordoReklamationen::leftWaitSaysSoInTheTab_data()
{
    QTest::addColumn<bool>("geladen");
    // The server holds the request as a frozen one does.
    QTest::newRow("tab opened, wait left") << false;
    QTest::newRow("Aktualisieren (F5), wait left") << true;
}

// The user left the wait for the list: the tab says so above the list, not
// only the status line, which the next report overwrites. An empty list is
// then no list of the server's; an old one is marked with its time. Shown
// again, the tab asks again, and the answer replaces the line.
void TestWidKordoReklamationen::leftWaitSaysSoInTheTab()
{
    QFETCH(bool, geladen);

    zeige();
    auto *ladefehler = kind<QLabel>(m_tab, "Lblv_ladefehler");
    if (geladen) {
        m_tab->checkReload();
        QCOMPARE(spalte(W::SpId), (QStringList{"71", "72"}));
    }
    QVERIFY(!ladefehler->isVisible());
    // From here on the server takes the request and does not answer, so the load ends only because
    // the user leaves the wait.
    m_server.setAntwort(RequestReklamationsAnfrage, Antwort::stille());
    const QString geladenUm = Tz::getLocale().toString(TzClock::jetzt(), QStringLiteral("dd.MM.yyyy HH:mm"));
    {
        // Plays the user who leaves the wait. The block limits its life to this one load, so the
        // load further down runs to its end.
        WartenStopp nutzer(&m_server);
        Boxen gezeigt;
        if (geladen)
            QTest::keyClick(m_tab, Qt::Key_F5);
        else
            m_tab->checkReload();
        QVERIFY(gezeigt.gezeigt.isEmpty());
    }
    // With a list loaded before, the first load and F5 make 2 requests; otherwise the left one is
    // the only one. The last checkReload() adds one more in both cases, giving 3 or 2.
    QCOMPARE(anzahl(QStringLiteral("reklamationsanfrage")), geladen ? 2 : 1);
    QVERIFY(ladefehler->isVisible());
    const QString text = ladefehler->text();
    QVERIFY2(text.startsWith(QStringLiteral("Nicht mehr auf die Antwort von Pelmora-Server %1 gewartet; die "
                                            "Reklamationen wurden nicht geladen.\nMit \"Aktualisieren\" werden "
                                            "sie erneut abgefragt.")
                                 .arg(m_server.serverText())),
             qPrintable(text));
    pruefeListeDarunter(geladen, geladenUm);
    QVERIFY(m_tab->isVeraltet());
    WidgetEingabe::bild(m_tab, QStringLiteral("reklamationen-verlassen-") + QString::fromLatin1(QTest::currentDataTag()));

    m_server.setAntwort(RequestReklamationsAnfrage, Antwort::mitInhalt(liste(zweiReklamationen())));
    m_tab->checkReload();
    QCOMPARE(anzahl(QStringLiteral("reklamationsanfrage")), geladen ? 3 : 2);
    QCOMPARE(spalte(W::SpId), (QStringList{"71", "72"}));
    QVERIFY(!ladefehler->isVisible());
    QVERIFY(!m_tab->isVeraltet());
}

void TestWidKordoReklamationen::newComplaintAfterALeftLoad_data()
{
    QTest::addColumn<bool>("meldung");     // the load failed on the server's message, not a left wait
    QTest::addColumn<bool>("geladen");     // a list was loaded before the load failed
    QTest::addColumn<bool>("antwort");     // the server answers the list when the complaint is searched
    QTest::addColumn<bool>("anlegen");     // the clerk files it without the list
    QTest::addColumn<QStringList>("ids");  // the rows then
    QTest::addColumn<QString>("zeile");    // the end of the line above them; empty: none

    // In the expected rows 71 and 72 come from the list and 88 is the complaint just filed. The
    // ids therefore show whether the list was read, kept or missing when the new row was added.
    QTest::newRow("no list before, read anew") << false << false << true << true << QStringList{"71", "72", "88"}
                                                << QString();
    QTest::newRow("no list before, left again")
        << false << false << false << true << QStringList{"88"}
        << "\nDarunter steht nur die hier aufgenommene Reklamation RE-88.";
    // The %1 is filled with the time of the first load only when the line is compared, since that
    // time is not known while the rows are built.
    QTest::newRow("list before, left again")
        << false << true << false << true << QStringList{"71", "72", "88"}
        << "\nDie Liste darunter ist der Stand vom %1 Uhr, dazu die hier aufgenommene Reklamation RE-88.";
    // Refusing to file leaves the table empty, and the line keeps its ordinary ending, as there is
    // no new complaint to mention.
    QTest::newRow("no list before, left again, not filed")
        << false << false << false << false << QStringList() << "\nMit \"Aktualisieren\" werden sie erneut abgefragt.";
    QTest::newRow("list before, server message, read anew")
        << true << true << true << true << QStringList{"71", "72", "88"} << QString();
    QTest::newRow("list before, server message again")
        << true << true << false << true << QStringList{"71", "72", "88"}
        << "\nDie Liste darunter ist der Stand vom %1 Uhr, dazu die hier aufgenommene Reklamation RE-88.";
}

// The list was not loaded (the clerk left its wait, or the server sent its
// message in its place) when a complaint is searched: it is read before the
// complaint, which is shown beside those the line has. Failed again, the
// clerk is asked whether to file it without knowing them, and the complaint
// recorded is no list of the customer's complaints: the line above says
// what stands below it, never one complaint as if it were all.
void TestWidKordoReklamationen::newComplaintAfterALeftLoad()
{
    QFETCH(bool, meldung);
    QFETCH(bool, geladen);
    QFETCH(bool, antwort);
    QFETCH(bool, anlegen);
    QFETCH(QStringList, ids);
    QFETCH(QString, zeile);

    zeige();
    const QString geladenUm = Tz::getLocale().toString(TzClock::jetzt(), QStringLiteral("dd.MM.yyyy HH:mm"));
    if (geladen) {
        m_tab->checkReload();
        QCOMPARE(spalte(W::SpId), (QStringList{"71", "72"}));
    }
    m_server.setAntwort(RequestReklamationsAnfrage,
                        meldung ? Antwort::mitFehlermeldung(kWartung) : Antwort::stille());
    {
        // The clerk closes the box of the server's message, or leaves the wait.
        Boxen gesehen;
        // A pointer, because the wait is left only in the cases without a server message. It ends
        // with the block and does not touch the search that follows.
        std::unique_ptr<WartenStopp> nutzer;
        if (!meldung)
            nutzer = std::make_unique<WartenStopp>(&m_server);
        if (geladen)
            QTest::keyClick(m_tab, Qt::Key_F5);
        else
            m_tab->checkReload();
        QCOMPARE(gesehen.gezeigt.size(), meldung ? 1 : 0);
    }
    auto *ladefehler = kind<QLabel>(m_tab, "Lblv_ladefehler");
    QVERIFY(ladefehler->isVisible());
    // If the server is to fail again nothing is changed: the silent or refusing answer set above
    // stays in force for the next request.
    if (antwort)
        m_server.setAntwort(RequestReklamationsAnfrage, Antwort::mitInhalt(liste(zweiReklamationen())));

    // The clerk stops waiting for the list once more, or the server answers,
    // or it sends its message again.
    std::unique_ptr<WartenStopp> nochmal;
    // Bound to the request for the list. The search also sends a request for the delivered lines,
    // and leaving that one would end the search before the question about filing is reached.
    if (!antwort && !meldung)
        nochmal = std::make_unique<WartenStopp>(&m_server, QStringLiteral("/reklamationsanfrage"));
    const auto spieler = imDialog<DlgKordoReklamationsAntrag>(sendeReklamation);
    Boxen boxen;
    // Answers are used in the order the boxes open: 0 is the first button, 1 the second. If the
    // server sends its message again, that box comes before the question and needs an answer in
    // front. Filing after a second message thus starts with 0 and 0, refusing after a left wait
    // with 1.
    boxen.antworten << (anlegen ? 0 : 1);
    if (!antwort && meldung)
        boxen.antworten.prepend(0);
    suche(QStringLiteral("BP 100"));
    nochmal.reset();
    const QString ohneListe = QStringLiteral("Die Reklamationen wurden nicht geladen; ob für die Position BP 100 schon "
                                             "eine Reklamation vorliegt, ist daher nicht bekannt.\n\nSoll trotzdem "
                                             "eine Reklamation für diese Position angelegt werden?");
    const QString aufgenommen =
        QStringLiteral("Die Reklamation wurde unter der Nummer RE-88 beim Lieferanten aufgenommen.");
    const QString gemeldet = QStringLiteral("Folgender Fehler wurde vom Server gemeldet:\n") + kWartung;
    // Builds the expected boxes in their order: the server's message, the question about filing
    // without the list, the confirmation. If the list was read after all, only the confirmation
    // remains.
    QStringList texte;
    if (!antwort && meldung)
        texte << gemeldet;
    if (!antwort)
        texte << ohneListe;
    if (anlegen)
        texte << aufgenommen;
    QCOMPARE(boxen.texte(), texte);
    QCOMPARE(spieler->gespielt(), anlegen);
    QCOMPARE(anzahl(QStringLiteral("reklamation")), anlegen ? 1 : 0);
    // The earlier load, if there was one, the failed load, and the new attempt that the search
    // makes before the complaint: 3 or 2. This holds whether or not the complaint is filed.
    QCOMPARE(anzahl(QStringLiteral("reklamationsanfrage")), geladen ? 3 : 2);
    QCOMPARE(spalte(W::SpId), ids);
    QCOMPARE(ladefehler->isVisible(), !zeile.isEmpty());
    if (!zeile.isEmpty()) {
        const QString text = ladefehler->text();
        const QString anfang =
            meldung ? abgelehntZeile(QStringLiteral("die Reklamationen"), kWartung)
                    : QStringLiteral("Nicht mehr auf die Antwort von Pelmora-Server %1 gewartet; die "
                                     "Reklamationen wurden nicht geladen.")
                          .arg(m_server.serverText());
        QVERIFY2(text.startsWith(anfang), qPrintable(text));
        QVERIFY2(text.endsWith(zeile.arg(geladenUm)), qPrintable(text));
        // Filing a complaint does not count as loading. As long as the line is shown the tab stays
        // out of date and asks again at the next occasion.
        QVERIFY(m_tab->isVeraltet());
    }
    WidgetEingabe::bild(m_tab, QStringLiteral("reklamationen-neu-nach-verlassen-")
                                   + QString::fromLatin1(QTest::currentDataTag()));
}

void TestWidKordoReklamationen::searchWithoutArticleNumber_data()
{
    QTest::addColumn<QString>("muster");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "   ";
}

void TestWidKordoReklamationen::searchWithoutArticleNumber()
{
    QFETCH(QString, muster);
    zeige();
    Boxen boxen;
    suche(muster);
    QCOMPARE(boxen.texte(), QStringList{"Es muss eine Artikelnummer angegeben werden."});
    QCOMPARE(boxen.arten().value(0), TzMeldung::BoxArt::Hinweis);
    // Counts requests of any kind. Showing the tab does not load by itself, so even a single
    // request would have come from the search.
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
}

void TestWidKordoReklamationen::searchFindingOneLine_data()
{
    QTest::addColumn<bool>("senden");
    QTest::newRow("complaint sent") << true;
    QTest::newRow("complaint dropped") << false;
}

void TestWidKordoReklamationen::searchFindingOneLine()
{
    QFETCH(bool, senden);

    zeige();
    // With the list loaded, the search has no reason to read it first. The count of 1 at the end
    // confirms that neither sending nor dropping a complaint asks for the list again.
    m_tab->checkReload();
    Boxen boxen;
    // Dropping the complaint is confirmed with the first button.
    boxen.antworten << 0;
    QString artikel;
    const auto spieler = imDialog<DlgKordoReklamationsAntrag>([&artikel, senden](DlgKordoReklamationsAntrag *dlg) {
        artikel = kind<QLabel>(dlg, "Lblv_artikelnummer")->text();
        if (senden)
            sendeReklamation(dlg);
        else
            QTest::mouseClick(kind<QPushButton>(dlg, "But_abbrechen"), Qt::LeftButton);
    });
    // The blank in front and the double blank inside must be gone from the request: the server is
    // asked for "BP 100".
    suche(QStringLiteral(" BP  100"));

    QVERIFY(spieler->gespielt());
    QVERIFY(!spieler->offenGelassen());
    QCOMPARE(artikel, QStringLiteral("BP 100"));
    // Index 0 is the request for the list from checkReload(), index 1 the search for the line.
    QCOMPARE(m_server.empfangen().at(1).inhalt.documentElement().attribute(QStringLiteral("suchmuster")),
             QStringLiteral("BP 100"));
    // The field is emptied whether the complaint was sent or dropped, ready for the next number. A
    // search that opens no complaint keeps its text, as the tests below check.
    QCOMPARE(suchfeld()->text(), QString());
    if (senden) {
        QCOMPARE(anzahl(QStringLiteral("reklamation")), 1);
        QCOMPARE(m_server.letzterEmpfang().inhalt.documentElement().attribute(QStringLiteral("positionsid")),
                 QStringLiteral("501"));
        // Added as the last row, without a reload.
        QCOMPARE(spalte(W::SpId), (QStringList{"71", "72", "88"}));
        QCOMPARE(boxen.texte().last(),
                 QStringLiteral("Die Reklamation wurde unter der Nummer RE-88 beim Lieferanten aufgenommen."));
        QCOMPARE(boxen.arten().last(), TzMeldung::BoxArt::Information);
    } else {
        // The one box is the question whether to drop the request, answered with the 0 queued
        // above. Nothing is sent and no row is added.
        QCOMPARE(anzahl(QStringLiteral("reklamation")), 0);
        QCOMPARE(spalte(W::SpId), (QStringList{"71", "72"}));
        QCOMPARE(boxen.gezeigt.size(), 1);
    }
    QCOMPARE(anzahl(QStringLiteral("reklamationsanfrage")), 1);
}

void TestWidKordoReklamationen::searchFindingSeveralLines_data()
{
    QTest::addColumn<bool>("waehlen");
    QTest::newRow("second line chosen") << true;
    QTest::newRow("choice cancelled") << false;
}

void TestWidKordoReklamationen::searchFindingSeveralLines()
{
    QFETCH(bool, waehlen);

    m_server.setAntwort(RequestPositionsAnfrage, Antwort::mitInhalt(listeXml({zeile501(), zeile502()})));
    zeige();
    Boxen boxen;
    // Starts as true, the value the check rejects, so the test fails if the dialog never sets it.
    // Multiple choice has to be hidden here because a complaint is for one line.
    bool mehrfachSichtbar = true;
    const auto auswahl = imDialog<DlgKordoPositionsAuswahl>([&](DlgKordoPositionsAuswahl *dlg) {
        mehrfachSichtbar = kind<QCheckBox>(dlg, "Check_mehrfachauswahl")->isVisible();
        auto *tab = kind<KordoPositionsTable>(dlg, "Tab");
        // Table views take mouse events on their viewport, and the cell's position is given
        // relative to it. Row 1 is the second line, id 502.
        QTest::mouseClick(tab->viewport(), Qt::LeftButton, Qt::NoModifier,
                          zellMitte(tab, 1, KordoPositionsTable::SpArtikelnummer));
        QTest::mouseClick(kind<QPushButton>(dlg, waehlen ? "But_ok" : "But_abbrechen"), Qt::LeftButton);
    });
    // The complaint dialog is played only once the choice is over.
    std::unique_ptr<Spieler> antrag;
    QString positionsid;
    // Runs while suche() is still waiting inside the first dialog. It stops itself once the choice
    // has been played and then sets up the player for the complaint. The lambda uses local
    // variables by reference, which works because suche() does not return before the dialogs are
    // closed.
    QTimer warte;
    warte.setInterval(5);
    connect(&warte, &QTimer::timeout, this, [&]() {
        if (!auswahl->gespielt())
            return;
        warte.stop();
        antrag = imDialog<DlgKordoReklamationsAntrag>([](DlgKordoReklamationsAntrag *dlg) { sendeReklamation(dlg); });
    });
    warte.start();
    suche(QStringLiteral("BP 100"));

    QVERIFY(auswahl->gespielt());
    QVERIFY(!mehrfachSichtbar);
    QVERIFY(boxen.texte().filter(QStringLiteral("konnte keine Position")).isEmpty());
    if (waehlen) {
        QVERIFY(antrag && antrag->gespielt());
        QCOMPARE(m_server.letzterEmpfang().requestKey, QStringLiteral("reklamation"));
        QCOMPARE(m_server.letzterEmpfang().inhalt.documentElement().attribute(QStringLiteral("positionsid")),
                 QStringLiteral("502"));
        // No load was tried in this test, so the table holds nothing but the new complaint. The
        // list is read ahead of a complaint when an earlier load has failed, as
        // newComplaintAfterALeftLoad() shows.
        QCOMPARE(spalte(W::SpId), QStringList{"88"});
    } else {
        // The player may have been set up after the cancelled choice, so it is enough that it
        // never found a complaint dialog to play.
        QVERIFY(!antrag || !antrag->gespielt());
        QVERIFY(boxen.gezeigt.isEmpty());
        QCOMPARE(anzahl(QStringLiteral("reklamation")), 0);
        QCOMPARE(suchfeld()->text(), QStringLiteral("BP 100"));
    }
}

void TestWidKordoReklamationen::searchFindingNoLine()
{
    m_server.setAntwort(RequestPositionsAnfrage, Antwort::mitInhalt(listeXml({})));
    zeige();
    Boxen boxen;
    // A player that does nothing: it is there only so that the test can tell whether a complaint
    // dialog opened.
    const auto antrag = imDialog<DlgKordoReklamationsAntrag>([](DlgKordoReklamationsAntrag *) {});
    suche(QStringLiteral("BP 100"));
    QCOMPARE(boxen.texte(), QStringList{kKeineZeile});
    QCOMPARE(boxen.arten().value(0), TzMeldung::BoxArt::Hinweis);
    QVERIFY(!antrag->gespielt());
    // The number stays in the field so that the user can correct it.
    QCOMPARE(suchfeld()->text(), QStringLiteral("BP 100"));
}

void TestWidKordoReklamationen::scannedNumbersEachOpenTheirComplaint_data()
{
    ScannerStoss::legeSpaltenAn();
    // The moments are bits that can be combined with |. The values of a row follow the order in
    // which the test fetches them: moments, numbers per piece, cut anywhere, rounds, loaded
    // machine. The fourth row thus runs 10 rounds with pieces cut anywhere, sent during the wait
    // or after a search.
    const int warten = ScannerStoss::ImWarten;
    const int danach = ScannerStoss::NachSuche;
    QTest::newRow("the whole burst while the first search waits") << warten << 0 << false << 2 << false;
    QTest::newRow("each number while the one before is searched") << warten << 1 << false << 2 << false;
    QTest::newRow("each number once the search before has ended") << danach << 1 << false << 2 << false;
    QTest::newRow("pieces cut anywhere, at either moment") << (warten | danach) << 0 << true << 10 << false;
    QTest::newRow("pieces cut anywhere, on a loaded machine") << (warten | danach) << 0 << true << 3 << true;
    // The next number reaches the program only once the complaint is being
    // built: it waits in the window system's queue as the complaint comes up.
    QTest::newRow("each number as the complaint before comes up") << int(ScannerStoss::VorFrage) << 1 << false << 2
                                                                  << false;
    QTest::newRow("pieces cut anywhere, at any moment")
        << (warten | danach | ScannerStoss::VorFrage) << 0 << true << 10 << false;
}

// A scanner types four numbers into the search field, each with its Enter,
// faster than the server answers: each number is searched in its turn and
// opens the complaint on its line, with nothing of the numbers typed before
// it showed in its quantity; the next number waits until it is answered.
void TestWidKordoReklamationen::scannedNumbersEachOpenTheirComplaint()
{
    QFETCH(int, momente);
    QFETCH(int, nummernJeStueck);
    QFETCH(bool, zerstueckelt);
    QFETCH(int, runden);
    QFETCH(bool, ausgelastet);
    const QStringList nummern{"BP 100", "OC 90", "C30005", "ZU 2"};
    const QString geliefert = QStringLiteral("lieferdatum=\"2026-01-05\"");
    // Line ids follow the position in the list: 600 for "BP 100" up to 603 for "ZU 2". A garbled
    // number is not found, counts as index -1 and still gets a line, 599. The search then goes on,
    // and the mistake shows in the comparison of the requests.
    const auto zeileFuer = [&](const QString &nummer) {
        return zeileXml(600 + nummern.indexOf(nummer), nummer, QStringLiteral("3"), geliefert);
    };
    // What each complaint shows before any key reaches it.
    QStringList unberuehrt;
    // Takes the untouched quantity from a dialog that is built but never shown, so the test needs
    // no fixed value. Any scanned character that gets into a real dialog's quantity makes a
    // difference to this.
    for (const QString &nummer : nummern) {
        DlgKordoReklamationsAntrag probe(zeilen({zeileFuer(nummer)}).first());
        unberuehrt << nummer + QLatin1Char('|') + kind<QLineEdit>(&probe, "Lineed_menge")->text();
    }
    zeige();
    auto *vorauseingabe = m_tab->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    RechnerLast last(ausgelastet);
    for (int runde = 0; runde < runden; ++runde) {
        const QString wo = QStringLiteral("round %1").arg(runde);
        Boxen boxen;
        // Each drop of a complaint is confirmed.
        for (int i = 0; i < nummern.size(); ++i)
            boxen.antworten << 0;
        // Removes the fixed answers of init(); in each round the handler below builds the answer
        // from the number that was searched.
        m_server.clearAntworten();
        m_server.clearEmpfangen();
        // The last value changes from round to round but is the same in each run, 1 for the first
        // round, so a failing round can be repeated.
        ScannerStoss scanner(nummern, momente, nummernJeStueck, zerstueckelt, quint32(runde + 1));
        // The scanner gets its turn before the answer is returned, so its keys arrive while the
        // tab is still waiting for this search.
        m_server.setAntwortHandler([&](const TestPelmoraServer::Empfang &e) {
            scanner.moment(ScannerStoss::ImWarten);
            return Antwort::mitInhalt(
                listeXml({zeileFuer(e.inhalt.documentElement().attribute(QStringLiteral("suchmuster")))}));
        });
        vorauseingabe->setNachSucheHalt([&scanner]() { scanner.moment(ScannerStoss::NachSuche); });
        Antragswache wache;
        // Hooks into the building of the complaint dialog, the moment just before it can take
        // keys. It lives for one round, like the scanner it refers to.
        const BeimBauen<DlgKordoReklamationsAntrag> vorFrage([&scanner]() { scanner.moment(ScannerStoss::VorFrage); });
        suchfeld()->setFocus();
        // Types until all numbers are out and the type-ahead reports nothing left open. The result
        // is an error text and is empty on success.
        const QString fehler = scanner.tippeInsFeld(suchfeld(), [vorauseingabe]() { return !vorauseingabe->isOffen(); });
        QVERIFY2(fehler.isEmpty(), qPrintable(wo + QStringLiteral(": ") + fehler));
        // The hook refers to the scanner of this round by reference, so it is taken off before the
        // scanner goes out of scope.
        vorauseingabe->setNachSucheHalt(nullptr);
        // Collects every request of the round, not only the searches. A lost, doubled or swapped
        // number fails the comparison, and so would an unexpected request for the list.
        QStringList gesucht;
        for (const TestPelmoraServer::Empfang &e : m_server.empfangen())
            gesucht << e.requestKey + QLatin1Char(':') + e.inhalt.documentElement().attribute(QStringLiteral("suchmuster"));
        QStringList erwartet;
        for (const QString &nummer : nummern)
            erwartet << QStringLiteral("positionsanfrage:") + nummer;
        QVERIFY2(gesucht == erwartet, qPrintable(wo + QStringLiteral(": ") + gesucht.join(QLatin1Char('/'))));
        QVERIFY2(wache.gesehen() == unberuehrt, qPrintable(wo + QStringLiteral(": ") + wache.gesehen().join(QLatin1Char('/'))));
        // One question for each number, four in all: each complaint was dropped once and no other
        // box came between them.
        QCOMPARE(boxen.texte(),
                 QVector<QString>(nummern.size(), QStringLiteral("Soll der Reklamationsantrag wirklich verworfen werden?"))
                     .toList());
        QCOMPARE(suchfeld()->text(), QString());
    }
}

void TestWidKordoReklamationen::serverMessageOnTheSearch()
{
    m_server.setAntwort(RequestPositionsAnfrage, Antwort::mitFehlermeldung(QStringLiteral("Kunde gesperrt")));
    zeige();
    Boxen boxen;
    suche(QStringLiteral("BP 100"));
    // The order matters: first the server's error, then the hint that no line was found, since a
    // refused search leaves the tab without a line just as an empty result does.
    QCOMPARE(boxen.arten(), (QList<TzMeldung::BoxArt>{TzMeldung::BoxArt::Fehler, TzMeldung::BoxArt::Hinweis}));
    QVERIFY(boxen.texte().first().contains(QStringLiteral("Kunde gesperrt")));
    QCOMPARE(boxen.texte().last(), kKeineZeile);
}

void TestWidKordoReklamationen::showRecordedComplaint_data()
{
    QTest::addColumn<QString>("weg");
    QTest::newRow("double click") << "doppelklick";
    QTest::newRow("F12") << "F12";
    QTest::newRow("button") << "knopf";
    QTest::newRow("context menu") << "menu";
}

void TestWidKordoReklamationen::showRecordedComplaint()
{
    QFETCH(QString, weg);

    zeige();
    m_tab->checkReload();
    tabelle()->setFocus();
    // Row 1 is complaint 72. The keyboard and the button work on the current row, the mouse on the
    // cell under it, so the click point below lies in the same row and all four ways must show
    // RE-72.
    tabelle()->setCurrentCell(1, W::SpArtikelnummer);
    Boxen boxen;
    QString titel;
    bool sendenSichtbar = true;
    const auto ansicht = imDialog<DlgKordoReklamationsAntrag>([&](DlgKordoReklamationsAntrag *dlg) {
        titel = dlg->windowTitle();
        sendenSichtbar = kind<QPushButton>(dlg, "But_senden")->isVisible();
        QTest::mouseClick(kind<QPushButton>(dlg, "But_close"), Qt::LeftButton);
    });
    QStringList eintraege;
    std::unique_ptr<Spieler> menu;
    const QPoint punkt = zellMitte(tabelle(), 1, W::SpHersteller);
    if (weg == QLatin1String("doppelklick")) {
        TabellenTest::doppelklick(tabelle(), punkt);
    } else if (weg == QLatin1String("F12")) {
        drueckeTaste(m_tab, Qt::Key_F12);
    } else if (weg == QLatin1String("knopf")) {
        QTest::mouseClick(kind<QPushButton>(m_tab, "But_anzeigen"), Qt::LeftButton);
    } else {
        // Set up before the right click, because the open menu holds up the call until an entry is
        // chosen. It also notes the entries, which are compared further down.
        menu = imMenu(QStringLiteral("&Details anzeigen..."), &eintraege);
        rechtsklick(tabelle(), punkt);
    }

    // The dialog may open only after a turn of the event loop, so the check waits for it.
    QTRY_VERIFY(ansicht->gespielt());
    QVERIFY(!ansicht->offenGelassen());
    QCOMPARE(titel, QStringLiteral("Reklamation RE-72"));
    QVERIFY(!sendenSichtbar);
    if (menu)
        QCOMPARE(eintraege, QStringList{"&Details anzeigen..."});
    QVERIFY(boxen.gezeigt.isEmpty());
    // Showing a recorded complaint must not file it again.
    QCOMPARE(anzahl(QStringLiteral("reklamation")), 0);
}

void TestWidKordoReklamationen::showWithoutCurrentRow()
{
    zeige();
    Boxen boxen;
    const auto ansicht = imDialog<DlgKordoReklamationsAntrag>([](DlgKordoReklamationsAntrag *) {});
    // Nothing has been loaded, so there is no current row; the button then does nothing, not even
    // show a message.
    QTest::mouseClick(kind<QPushButton>(m_tab, "But_anzeigen"), Qt::LeftButton);
    QVERIFY(!ansicht->gespielt());
    QVERIFY(boxen.gezeigt.isEmpty());
}

void TestWidKordoReklamationen::rowWithoutStoredComplaint()
{
    zeige();
    m_tab->checkReload();
    // A row whose id names no stored complaint.
    tabelle()->setInteger(0, W::SpId, 999);
    // The hidden id ties a row to its stored complaint. 999 is neither 71 nor 72, so the lookup
    // fails, and the tab has to say so instead of opening a dialog without data.
    tabelle()->setCurrentCell(0, W::SpArtikelnummer);
    Boxen boxen;
    const auto ansicht = imDialog<DlgKordoReklamationsAntrag>([](DlgKordoReklamationsAntrag *) {});
    QTest::mouseClick(kind<QPushButton>(m_tab, "But_anzeigen"), Qt::LeftButton);
    QCOMPARE(boxen.texte(), QStringList{"Die Reklamation konnte nicht gefunden werden."});
    QCOMPARE(boxen.arten().value(0), TzMeldung::BoxArt::Fehler);
    QVERIFY(!ansicht->gespielt());
}

void TestWidKordoReklamationen::contextMenuBelowTheLastRow()
{
    zeige();
    m_tab->checkReload();
    const auto menu = imMenu(QString());
    // Row 1 is the last one. The click goes 20 pixels below its lower edge, into the empty part of
    // the table.
    const QRect letzte = tabelle()->visualRect(tabelle()->model()->index(1, W::SpArtikelnummer));
    rechtsklick(tabelle(), QPoint(letzte.center().x(), letzte.bottom() + 20));
    // Gives a menu that is opened with a delay the chance to appear before its absence is checked.
    QCoreApplication::processEvents();
    QVERIFY(!menu->gespielt());
}

void TestWidKordoReklamationen::clearAndUpdateConfig()
{
    zeige();
    m_tab->checkReload();
    suchfeld()->setText(QStringLiteral("BP"));
    m_tab->clear();
    QVERIFY(tabelle()->isEmpty());
    QCOMPARE(suchfeld()->text(), QString());
    // Cleared rows leave nothing to show.
    Boxen boxen;
    QTest::mouseClick(kind<QPushButton>(m_tab, "But_anzeigen"), Qt::LeftButton);
    QVERIFY(boxen.gezeigt.isEmpty());

    // Clearing removes rows and search text but does not make the tab out of date; only
    // updateConfig() does. Without that call the next checkReload() would ask nothing and the
    // table would stay empty.
    QVERIFY(!m_tab->isVeraltet());
    m_tab->updateConfig();
    QVERIFY(m_tab->isVeraltet());
    m_tab->checkReload();
    // One request from the first load and one after updateConfig(); clear() itself sends none.
    QCOMPARE(anzahl(QStringLiteral("reklamationsanfrage")), 2);
    QCOMPARE(tabelle()->rowCount(), 2);
}

// Provides main() with a QApplication, which widgets need. The moc file has to be included below
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestWidKordoReklamationen)
#include "tst_widkordoreklamationen.moc"
