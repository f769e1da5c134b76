/*
 * Runs the tab for deposit parts against a TestPelmoraServer and checks what the clerk sees as
 * well as what the server receives. For each test the server gets its prepared answers first, then
 * a new tab is built, shown and loaded through checkReload(); table, totals and the recorded
 * requests are compared afterwards. The server lives for the whole run, while the tab, the answers
 * and the request list start afresh each time. Helpers that watch message boxes, menus or dialogs
 * have to exist before the step that opens these, because that step often returns only after the
 * window is closed again.
 */
#include "client/basket/kordopositionstable.h"
#include "client/documents/dlgkordogutschrift.h"
#include "client/documents/widkordopfandteile.h"
#include "client/documents/widkordosummen.h"
#include "protocol/model/pelmoraauftrag.h"
#include "protocol/model/pelmorabelegliste.h"
#include "tests/support/fensterpruefung.h"
#include "tests/client/documents/reitertesthilfe.h"
#include "tests/client/positionstesthilfe.h"
#include "tests/support/wartenstopp.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzclock.h"
#include "utils/tzfarben.h"

#include <QFrame>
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

// Compared in full with the text of the box, so both the supplier's name and the wording have to
// match what the tab shows.
const QString kAbgeschaltet =
    QStringLiteral("Beim Lieferanten Teilehandel Muster GmbH sind die Pfandrückgaben deaktiviert.");

// A deposit line with its net and gross line totals.
QString pfand(int id, const QString &nummer, const QString &netto, const QString &brutto)
{
    // The first arg() fills %1 with the id, the second fills %2 to %4 in a single pass. pfand(702,
    // "ALT 2", "5,50", "6,55") gives 5,50 as both unit price and net line price, which agree
    // because the quantity is 1. The texts go in without XML escaping, so they must not contain
    // characters such as & or quotes.
    return QStringLiteral("<position id=\"%1\" typ=\"pfand\" artikelnummer=\"%2\" hersteller=\"Varta\" "
                          "beschreibung=\"Pfand %2\" menge=\"1\" offene_gutschriftsmenge=\"1\" "
                          "einzelpreis_netto=\"%3\" positionspreis_netto=\"%3\" positionspreis_brutto=\"%4\" "
                          "mwst=\"19\" status=\"geliefert\"/>")
        .arg(id)
        .arg(nummer, netto, brutto);
}

QStringList dreiPfandteile()
{
    // The totals expected below come from these lines: 10 + 5,50 + 0,25 = 15,75 net and 11,90 +
    // 6,55 + 0,30 = 18,75 gross. The gross total is the sum of the rounded lines; 19 % on 15,75
    // would give 18,74 instead, so the numbers tell the two ways apart. The "ALT" part sits
    // between the two "BATT" parts, so that marking and filtering have to skip a row in the
    // middle.
    return {pfand(701, QStringLiteral("BATT 1"), QStringLiteral("10"), QStringLiteral("11,90")),
            pfand(702, QStringLiteral("ALT 2"), QStringLiteral("5,50"), QStringLiteral("6,55")),
            pfand(703, QStringLiteral("BATT 3"), QStringLiteral("0,25"), QStringLiteral("0,30"))};
}

QString auftragsAntwort()
{
    // The answer to a credit note is an order written by the model's own toXml(), so it follows
    // the protocol version of the build. toString(-1) adds no line breaks or indentation between
    // the elements.
    PelmoraAuftrag auftrag;
    auftrag.setId(91);
    auftrag.setBelegnummer(QStringLiteral("AU-91"));
    PelmoraBelegListe liste;
    liste.addAuftrag(auftrag);
    QDomDocument dokument;
    dokument.appendChild(liste.toXml(dokument, ClientKordo, PelmoraContent::getProtokollVersion()));
    return dokument.toString(-1);
}

QString summenText(const WidSummen *summe, int art)
{
    // A missing field or label gives a readable text, so that a comparison fails with a message
    // instead of crashing on a null pointer. The first label found inside the frame counts.
    QFrame *feld = summe->getSummenFeld(art);
    QLabel *label = feld ? feld->findChild<QLabel *>() : nullptr;
    return label ? label->text() : QStringLiteral("<kein Feld>");
}

bool sichtbar(const WidSummen *summe, int art)
{
    // isVisibleTo() asks whether the field would show if the totals widget did, so the result does
    // not depend on the tab being on screen. A missing field counts as not visible.
    QFrame *feld = summe->getSummenFeld(art);
    return feld && feld->isVisibleTo(summe);
}

} // namespace

// QtTest runs the private slots in the order of their declaration, with init() and cleanup()
// around each data row; a slot ending in _data supplies the rows for the slot of the same name.
class TestWidKordoPfandteile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formOfTheTab();
    void loadFillsTableAndTotals_data();
    void loadFillsTableAndTotals();
    void depositReturnsSwitchedOff();
    void serverMessageIsNoEmptyList_data();
    void serverMessageIsNoEmptyList();
    void loadWithoutAnswerIsNoEmptyList_data();
    void loadWithoutAnswerIsNoEmptyList();
    void reloadNotNestedWhileWaiting();
    void creditForTheMarkedParts_data();
    void creditForTheMarkedParts();
    void creditWithoutMarkedParts();
    void filteredRowsAreNotCredited();
    void contextMenu();
    void updateConfigForcesTheNextLoad();
    void clearKeepsTheLoadTime();
    void focusGoesToTheSearchField();

private:
    // These are no slots, so QtTest does not run them as tests.
    void zeige();
    void lade();
    void markiere(const QList<int> &rows);
    // The children are looked up by object name on each call, because m_tab is a new widget in
    // every test. Renaming them in the tab breaks these lookups.
    T *tabelle() const { return kind<T>(m_tab, "Tab"); }
    WidKordoSummen *summe() const { return kind<WidKordoSummen>(m_tab, "Summe"); }
    QLineEdit *suchfeld() const { return kind<QLineEdit>(m_tab, "Lineed_volltextsuche"); }
    int anzahl(const QString &requestKey) const;
    QList<int> gelistet() const;

    // One server for all tests. Its answers and recorded requests carry over unless init() clears
    // them.
    TestPelmoraServer m_server;
    WidKordoPfandteile *m_tab = nullptr;
};

void TestWidKordoPfandteile::initTestCase()
{
    // The profile is made for the server, so the server is started before it. If a check fails
    // here, QtTest runs none of the tests.
    initProgramm();
    QVERIFY(m_server.start());
    QVERIFY(WarenkorbTest::setProfilFuer(m_server));
}

void TestWidKordoPfandteile::init()
{
    // Settings outlive a single test: some tests shorten the time-out to 300 or hide the sales
    // prices, so the starting values are set again each time.
    PositionsTest::standardEinstellungen();
    setConfig();
    KordoSettings::instance()->setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);
    KordoSettings::instance()->setLetzterDruckertyp(0);
    // Gives each test the same clock reading to start from; cleanup() hands the clock back.
    TzClock::setMonotonMillisekunden(1000000);
    m_server.clearAntworten();
    // The tests compare absolute numbers of requests and pick them by position, so the record has
    // to start empty.
    m_server.clearEmpfangen();
    m_server.setAntwort(RequestPositionsAnfrage, Antwort::mitInhalt(listeXml(dreiPfandteile())));
    m_server.setAntwort(RequestCreateAuftrag, Antwort::mitInhalt(auftragsAntwort()));
    // Built last, after settings and answers are in place.
    m_tab = new WidKordoPfandteile;
}

void TestWidKordoPfandteile::cleanup()
{
    // The tab goes before the clock is reset, and the pointer is cleared so that nothing reaches
    // the deleted widget.
    delete m_tab;
    m_tab = nullptr;
    TzClock::reset();
}

void TestWidKordoPfandteile::zeige()
{
    // A failed check in a helper leaves only the helper; the calling test is marked as failed but
    // runs on.
    QVERIFY(zeigeAktiv(m_tab, QSize(900, 300)));
}

// The load as the main window runs it when the tab becomes current.
void TestWidKordoPfandteile::lade()
{
    // Asks the server only if the tab counts as outdated. Tests that need a request right after a
    // load use F5 or the reload button instead.
    m_tab->checkReload();
}

void TestWidKordoPfandteile::markiere(const QList<int> &rows)
{
    // The qualifier is needed because the member function of the same name hides the one in the
    // namespace.
    ReiterTest::markiere(tabelle(), rows, T::SpArtikelnummer);
    // Compared in order, so callers pass the rows ascending, as in {0, 2}.
    QCOMPARE(tabelle()->getSelectedRows(), rows);
}

int TestWidKordoPfandteile::anzahl(const QString &requestKey) const
{
    return anzahlAnfragen(m_server, requestKey);
}

QList<int> TestWidKordoPfandteile::gelistet() const
{
    // Goes through all rows, including those hidden by the search, in the order of the table.
    QList<int> ids;
    for (int row = 0; row < tabelle()->rowCount(); ++row)
        ids << tabelle()->getPositionsID(row);
    return ids;
}

void TestWidKordoPfandteile::formOfTheTab()
{
    // Building the tab must not ask the server yet; it only counts as outdated, so that the first
    // checkReload() loads.
    QVERIFY(tabelle()->isEmpty());
    QVERIFY(m_tab->isVeraltet());
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
    m_tab->resize(900, 300);
    m_tab->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_tab));
    lade();
    WidgetEingabe::bild(m_tab, QStringLiteral("pfandteile"));
    zeige();
    QCOMPARE(kind<QLabel>(m_tab, "label")->text(), QStringLiteral("Vo&lltextsuche:"));
    // As the label's buddy, the search field gets the focus when the label's mnemonic Alt+L is
    // pressed.
    QCOMPARE(kind<QLabel>(m_tab, "label")->buddy(), suchfeld());
    const QList<QPair<const char *, QString>> knoepfe = {
        {"But_reload", QStringLiteral("&Aktualisieren (F5)")}, {"But_rueckgabe", QStringLiteral("&Rückgabe... (F12)")}};
    for (const auto &knopf : knoepfe) {
        auto *button = kind<QPushButton>(m_tab, knopf.first);
        QCOMPARE(button->text(), knopf.second);
        QVERIFY(!button->icon().isNull());
        // Neither button may react to the Enter key as a dialog's default button would, for
        // instance while the clerk types in the search field.
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
    // The function keys leave the mnemonics working.
    const QStringList tot = FensterPruefung::wirkungsloseKuerzel(m_tab);
    QVERIFY2(tot.isEmpty(), qPrintable(tot.join(QLatin1Char('\n'))));
    QCOMPARE(suchfeld()->nextInFocusChain(), static_cast<QWidget *>(kind<QPushButton>(m_tab, "But_reload")));
    QCOMPARE(tabelle()->getTabellenTyp(), int(T::TypPfandteile));
    // Several whole rows can be marked, which lets one credit note cover several parts.
    QCOMPARE(tabelle()->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(tabelle()->selectionBehavior(), QAbstractItemView::SelectRows);
}

void TestWidKordoPfandteile::loadFillsTableAndTotals_data()
{
    QTest::addColumn<bool>("verkaufspreise");
    QTest::newRow("sales prices shown") << true;
    QTest::newRow("sales prices hidden") << false;
}

void TestWidKordoPfandteile::loadFillsTableAndTotals()
{
    QFETCH(bool, verkaufspreise);
    // The tab already exists at this point, so it has to take up the setting when it is shown or
    // loaded, not only when it is built.
    KordoSettings::instance()->setVerkaufspreiseAnzeigen(verkaufspreise);
    zeige();
    // Set up before the load, or the change of state would be missed.
    QSignalSpy zustaende(static_cast<WidKordoReiter *>(m_tab), &WidKordoReiter::stateChanged);
    lade();

    QCOMPARE(gelistet(), (QList<int>{701, 702, 703}));
    // The texts are checked in both data rows: the totals are worked out even while their fields
    // are hidden.
    QCOMPARE(summenText(summe(), WidSummen::EinkaufspreisNetto), QStringLiteral("Summe: 15,75 €"));
    QCOMPARE(summenText(summe(), WidSummen::EinkaufspreisBrutto), QStringLiteral("Summe (brutto): 18,75 €"));
    // The purchase totals follow the display of sales prices; list prices
    // have no totals here.
    QCOMPARE(sichtbar(summe(), WidSummen::EinkaufspreisNetto), verkaufspreise);
    QCOMPARE(sichtbar(summe(), WidSummen::EinkaufspreisBrutto), verkaufspreise);
    QVERIFY(!sichtbar(summe(), WidSummen::ListenpreisNetto));
    QVERIFY(!sichtbar(summe(), WidSummen::ListenpreisBrutto));
    QCOMPARE(tabelle()->isColumnHidden(T::SpNetto), !verkaufspreise);
    QVERIFY(!m_tab->isVeraltet());
    QVERIFY(!zustaende.isEmpty());

    const TestPelmoraServer::Empfang empfang = m_server.letzterEmpfang();
    QCOMPARE(empfang.requestKey, QStringLiteral("positionsanfrage"));
    const QDomElement anfrage = empfang.inhalt.documentElement();
    QCOMPARE(anfrage.attribute(QStringLiteral("typ")), QStringLiteral("pfand"));
    // With nothing in the search field the request must carry no search pattern at all.
    QVERIFY(!anfrage.hasAttribute(QStringLiteral("suchmuster")));

    // Within the minute the tab is not asked again; F5 loads at once.
    lade();
    QCOMPARE(m_server.anzahlEmpfangen(), 1);
    // The list was loaded just now, so a second request can only come from the key, not from the
    // list being outdated.
    drueckeTaste(m_tab, Qt::Key_F5);
    QTRY_COMPARE(m_server.anzahlEmpfangen(), 2);
    QCOMPARE(gelistet(), (QList<int>{701, 702, 703}));
}

void TestWidKordoPfandteile::depositReturnsSwitchedOff()
{
    zeige();
    lade();
    QCOMPARE(gelistet().size(), 3);
    // The last argument switches the deposit returns off. updateConfig() then makes the tab
    // outdated, otherwise the loads below would stop at the recent load time and show no box.
    setConfig(true, true, false);
    m_tab->updateConfig();

    Boxen boxen;
    lade();
    lade();
    // Each activation tells it again, since the tab never counts as loaded.
    QCOMPARE(boxen.texte(), (QStringList{kAbgeschaltet, kAbgeschaltet}));
    QCOMPARE(boxen.arten().value(0), TzMeldung::BoxArt::Information);
    // Still the one request from the first load: neither activation reaches the server, and the
    // rows already listed stay.
    QCOMPARE(m_server.anzahlEmpfangen(), 1);
    QCOMPARE(gelistet().size(), 3);
    QVERIFY(m_tab->isVeraltet());
}

void TestWidKordoPfandteile::serverMessageIsNoEmptyList_data()
{
    QTest::addColumn<Antwort>("antwort");
    // The number of boxes the answer is expected to bring up.
    QTest::addColumn<int>("boxen");

    QTest::newRow("server message") << Antwort::mitFehlermeldung(QStringLiteral("Kein Zugriff")) << 1;
}

// The server's message in place of the list is shown in its box, and, as a
// load without answer, leaves no empty list with "Summe: 0,00 €" behind it:
// the line above the list says that the deposit parts were not loaded, and
// the tab counts as not loaded; the next load that brings the list takes
// the line back.
void TestWidKordoPfandteile::serverMessageIsNoEmptyList()
{
    QFETCH(Antwort, antwort);
    QFETCH(int, boxen);

    zeige();
    lade();
    QCOMPARE(gelistet().size(), 3);
    m_server.setAntwort(RequestPositionsAnfrage, antwort);
    Boxen gezeigt;
    QSignalSpy zustaende(static_cast<WidKordoReiter *>(m_tab), &WidKordoReiter::stateChanged);
    // The button asks at once, while lade() would send nothing so soon after the first load.
    QTest::mouseClick(kind<QPushButton>(m_tab, "But_reload"), Qt::LeftButton);

    QCOMPARE(gezeigt.gezeigt.size(), boxen);
    QCOMPARE(gezeigt.arten().first(), TzMeldung::BoxArt::Fehler);
    // Only the end is compared: the server's message stands on the last line, below an
    // introduction from the client.
    QVERIFY(gezeigt.texte().first().endsWith(QStringLiteral("\nKein Zugriff")));
    QVERIFY(tabelle()->isEmpty());
    auto *ladefehler = kind<QLabel>(m_tab, "Lblv_ladefehler");
    QVERIFY(ladefehler->isVisible());
    QCOMPARE(ladefehler->text(), abgelehntZeile(QStringLiteral("die Pfandteile"), QStringLiteral("Kein Zugriff")));
    QCOMPARE(summenText(summe(), WidSummen::EinkaufspreisNetto), QStringLiteral("Summe: unbekannt"));
    QCOMPARE(summenText(summe(), WidSummen::EinkaufspreisBrutto), QStringLiteral("Summe (brutto): unbekannt"));
    QVERIFY(m_tab->isVeraltet());
    QVERIFY(!zustaende.isEmpty());
    WidgetEingabe::bild(m_tab, QStringLiteral("pfandteile-abgelehnt"));

    m_server.setAntwort(RequestPositionsAnfrage, Antwort::mitInhalt(listeXml(dreiPfandteile())));
    // No button is needed here: after the refused load the tab is outdated, so checkReload() asks
    // again by itself.
    lade();
    QCOMPARE(gelistet(), (QList<int>{701, 702, 703}));
    QVERIFY(!ladefehler->isVisible());
    QCOMPARE(summenText(summe(), WidSummen::EinkaufspreisNetto), QStringLiteral("Summe: 15,75 €"));
    QVERIFY(!m_tab->isVeraltet());
}

void TestWidKordoPfandteile::loadWithoutAnswerIsNoEmptyList_data()
{
    // The rows carry two columns: verlassen chooses how the waiting ends, anfang is the expected
    // start of the line above the list.
    ReiterTest::ladeOhneAntwortZeilen();
}

// A load that brought no answer shows no empty list with "Summe: 0,00 €" as
// if the customer had no deposit parts: the line above the list says why
// there is none, the totals are unknown, and the tab counts as not loaded,
// so that showing it again asks the server again.
void TestWidKordoPfandteile::loadWithoutAnswerIsNoEmptyList()
{
    QFETCH(bool, verlassen);
    QFETCH(QString, anfang);

    zeige();
    lade();
    QCOMPARE(gelistet().size(), 3);
    auto *ladefehler = kind<QLabel>(m_tab, "Lblv_ladefehler");
    QVERIFY(!ladefehler->isVisible());
    m_server.setAntwort(RequestPositionsAnfrage, Antwort::stille());
    // The wait ends in one of two ways: through the WartenStopp if verlassen is set, otherwise
    // through a time-out shortened to 300. The optional keeps the helper alive just for the click
    // and creates none in the time-out case.
    std::optional<WartenStopp> nutzer;
    if (verlassen)
        nutzer.emplace(&m_server);
    else
        KordoSettings::instance()->setServerTimeOut(300);
    Boxen gezeigt;
    QTest::mouseClick(kind<QPushButton>(m_tab, "But_reload"), Qt::LeftButton);
    nutzer.reset();

    // Unlike a message from the server, a missing answer opens no box; the line above the list is
    // the only notice.
    QVERIFY(gezeigt.gezeigt.isEmpty());
    QVERIFY(tabelle()->isEmpty());
    QVERIFY(ladefehler->isVisible());
    // The beginning and the end of the line are checked separately, which leaves room for further
    // text between them.
    const QString erwartet = anfang.arg(QStringLiteral("die Pfandteile"), m_server.serverText());
    QVERIFY2(ladefehler->text().startsWith(erwartet), qPrintable(ladefehler->text()));
    QVERIFY2(ladefehler->text().endsWith(QStringLiteral("\nMit \"Aktualisieren\" werden sie erneut abgefragt.")),
             qPrintable(ladefehler->text()));
    QCOMPARE(summenText(summe(), WidSummen::EinkaufspreisNetto), QStringLiteral("Summe: unbekannt"));
    QCOMPARE(summenText(summe(), WidSummen::EinkaufspreisBrutto), QStringLiteral("Summe (brutto): unbekannt"));
    QVERIFY(m_tab->isVeraltet());
    WidgetEingabe::bild(m_tab, QStringLiteral("pfandteile-ohne-antwort-") + QString::fromLatin1(QTest::currentDataTag()));

    // Shown again, the tab asks again, and the answer replaces the line.
    KordoSettings::instance()->setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);
    m_server.setAntwort(RequestPositionsAnfrage, Antwort::mitInhalt(listeXml(dreiPfandteile())));
    // Counted relative to this point, because the first load and the unanswered one are already on
    // record.
    const int vorher = m_server.anzahlEmpfangen();
    lade();
    QCOMPARE(m_server.anzahlEmpfangen(), vorher + 1);
    QCOMPARE(gelistet(), (QList<int>{701, 702, 703}));
    QVERIFY(!ladefehler->isVisible());
    QCOMPARE(summenText(summe(), WidSummen::EinkaufspreisNetto), QStringLiteral("Summe: 15,75 €"));
    QVERIFY(!m_tab->isVeraltet());
}

void TestWidKordoPfandteile::reloadNotNestedWhileWaiting()
{
    // A second click while the server is still asked starts no second request.
    KordoSettings::instance()->setServerTimeOut(300);
    m_server.setAntwort(RequestPositionsAnfrage, Antwort::stille());
    zeige();
    QPushButton *reload = kind<QPushButton>(m_tab, "But_reload");
    // Started before the first click, since that click returns only when the waiting is over. The
    // timer fires after 50 ms, well within the time-out of 300, so the second click falls into the
    // middle of the wait.
    QTimer::singleShot(50, reload, [reload]() { reload->click(); });
    reload->click();
    QCOMPARE(m_server.anzahlEmpfangen(), 1);
}

void TestWidKordoPfandteile::creditForTheMarkedParts_data()
{
    QTest::addColumn<Antwort>("antwort");
    // The number of list requests in the whole test: 2 if the credit note is recorded and the list
    // fetched again, 1 if it is refused and the list stays.
    QTest::addColumn<int>("ladungen");

    QTest::newRow("recorded, reloaded") << Antwort::mitInhalt(auftragsAntwort()) << 2;
    QTest::newRow("refused, kept") << Antwort::mitFehlermeldung(QStringLiteral("Pfand bereits erstattet")) << 1;
}

void TestWidKordoPfandteile::creditForTheMarkedParts()
{
    QFETCH(Antwort, antwort);
    QFETCH(int, ladungen);

    m_server.setAntwort(RequestCreateAuftrag, antwort);
    zeige();
    lade();
    markiere({0, 2});
    // What the server lists after the credit note.
    m_server.setAntwort(RequestPositionsAnfrage, Antwort::mitInhalt(listeXml({dreiPfandteile().at(1)})));

    Boxen boxen;
    QStringList imDialogGelistet;
    bool offen = false;
    // The function runs while the dialog is open, so it is registered before F12 is pressed. It
    // copies what it sees into variables of the test, which are compared once the dialog is
    // closed.
    const auto spieler = imDialog<DlgKordoGutschrift>([&imDialogGelistet, &offen](DlgKordoGutschrift *dlg) {
        auto *tab = kind<TzTable>(dlg, "Tab_artikel");
        for (int row = 0; row < tab->rowCount(); ++row)
            imDialogGelistet << tab->getString(row, DlgKordoGutschrift::SpArtikelnummer);
        QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
        // A refused credit note keeps the dialog with its entries; the clerk
        // closes it.
        offen = dlg->isVisible();
        if (offen)
            QTest::mouseClick(kind<QPushButton>(dlg, "But_abbrechen"), Qt::LeftButton);
    });
    drueckeTaste(m_tab, Qt::Key_F12);

    QTRY_VERIFY(spieler->gespielt());
    QVERIFY(!spieler->offenGelassen());
    // The dialog stays open exactly in the refused case, the one with a single load.
    QCOMPARE(offen, ladungen == 1);
    QCOMPARE(imDialogGelistet, (QStringList{"BATT 1", "BATT 3"}));
    QList<int> ids;
    // Request 0 is the first load, request 1 the credit note; a reload would come after both.
    for (const QDomElement &e : auftragsZeilen(m_server.empfangen().at(1).inhalt.documentElement()))
        ids << e.attribute(QStringLiteral("id")).toInt();
    QCOMPARE(ids, (QList<int>{701, 703}));
    QCOMPARE(anzahl(QStringLiteral("positionsanfrage")), ladungen);
    QCOMPARE(gelistet(), ladungen == 2 ? QList<int>{702} : (QList<int>{701, 702, 703}));
}

void TestWidKordoPfandteile::creditWithoutMarkedParts()
{
    zeige();
    lade();
    // Makes sure that no row is marked, whatever the load left behind.
    tabelle()->clearSelection();
    Boxen boxen;
    // Does nothing in the dialog; it is there only to show that none was opened.
    const auto spieler = imDialog<DlgKordoGutschrift>([](DlgKordoGutschrift *) {});
    m_tab->slotGutschrift();
    QCOMPARE(boxen.texte(), QStringList{"Es sind keine Pfandteile zum Gutschreiben markiert."});
    QCOMPARE(boxen.arten().value(0), TzMeldung::BoxArt::Hinweis);
    QVERIFY(!spieler->gespielt());
    QCOMPARE(anzahl(QStringLiteral("createauftrag")), 0);
}

void TestWidKordoPfandteile::filteredRowsAreNotCredited()
{
    zeige();
    lade();
    suchfeld()->setFocus();
    QTest::keyClicks(suchfeld(), QStringLiteral("BATT"));
    // The filter may take effect a little after the typing, hence the waiting. "BATT" hides row 1
    // with "ALT 2"; the row stays in the table.
    QTRY_VERIFY(tabelle()->isRowHidden(1));
    tabelle()->setFocus();
    tabelle()->selectAll();

    Boxen boxen;
    // This list hides the function of the same name, so the call below needs the namespace.
    QList<int> imDialog;
    const auto spieler = ReiterTest::imDialog<DlgKordoGutschrift>([&imDialog](DlgKordoGutschrift *dlg) {
        auto *tab = kind<TzTable>(dlg, "Tab_artikel");
        for (int row = 0; row < tab->rowCount(); ++row)
            imDialog << tab->getInteger(row, DlgKordoGutschrift::SpId);
    });
    m_tab->slotGutschrift();
    QVERIFY(spieler->gespielt());
    // Part 702 must be missing even though everything was selected: a row the clerk can't see must
    // not be credited.
    QCOMPARE(imDialog, (QList<int>{701, 703}));
}

void TestWidKordoPfandteile::contextMenu()
{
    zeige();
    lade();
    const QPoint zeile0 = zellMitte(tabelle(), 0, T::SpArtikelnummer);
    // The rectangle is in viewport coordinates; 20 pixels below its bottom edge lies the empty
    // area under the last row.
    const QRect letzte = tabelle()->visualRect(tabelle()->model()->index(2, T::SpArtikelnummer));

    // Below the last row, and without a marked row: no menu.
    {
        const auto menu = imMenu(QString());
        // Each click lacks one condition only: the first has a marked row but no row under the
        // mouse, the second has a row under the mouse but none marked.
        markiere({0});
        rechtsklick(tabelle(), QPoint(letzte.center().x(), letzte.bottom() + 20));
        tabelle()->clearSelection();
        rechtsklick(tabelle(), zeile0);
        QCoreApplication::processEvents();
        QVERIFY(!menu->gespielt());
    }

    markiere({1});
    Boxen boxen;
    QStringList eintraege;
    const auto menu = imMenu(QStringLiteral("&Pfand gutschreiben..."), &eintraege);
    // Holds the visibility as a number: 1 for a visible quantity field, 0 for a hidden one, and
    // nothing at all if the dialog never came.
    QList<int> imDialog;
    const auto spieler = ReiterTest::imDialog<DlgKordoGutschrift>([&imDialog](DlgKordoGutschrift *dlg) {
        imDialog << dlg->findChild<QLineEdit *>(QStringLiteral("Lineed_menge"))->isVisible();
    });
    rechtsklick(tabelle(), zellMitte(tabelle(), 1, T::SpArtikelnummer));
    QVERIFY(menu->gespielt());
    QCOMPARE(eintraege, QStringList{"&Pfand gutschreiben..."});
    QVERIFY(spieler->gespielt());
    // One deposit part: the dialog's form of one line.
    QCOMPARE(imDialog, QList<int>{1});
    // Opening the dialog from the menu and leaving it without sending must not create an order.
    QCOMPARE(anzahl(QStringLiteral("createauftrag")), 0);
}

void TestWidKordoPfandteile::updateConfigForcesTheNextLoad()
{
    zeige();
    lade();
    QVERIFY(!m_tab->isVeraltet());
    // The tab was loaded a moment ago, so it can only be outdated because of this call.
    m_tab->updateConfig();
    QVERIFY(m_tab->isVeraltet());
    QColor farbe;
    // Returns whether the column has a colour and writes it to farbe; after the change of
    // configuration it has to be the net price colour.
    QVERIFY(tabelle()->getModel()->getColumnColor(T::SpNetto, farbe));
    QCOMPARE(farbe, Tz::getFarbe(Tz::FarbeNettoPreis));
    lade();
    // The first load and this one; updateConfig() itself sends nothing.
    QCOMPARE(m_server.anzahlEmpfangen(), 2);
}

void TestWidKordoPfandteile::clearKeepsTheLoadTime()
{
    zeige();
    lade();
    suchfeld()->setText(QStringLiteral("BATT"));
    m_tab->clear();
    QVERIFY(tabelle()->isEmpty());
    QCOMPARE(suchfeld()->text(), QString());
    // An emptied tab shows zero, not "unbekannt", which is kept for loads that failed.
    QCOMPARE(summenText(summe(), WidSummen::EinkaufspreisNetto), QStringLiteral("Summe: 0,00 €"));
    // Emptying the tab does not touch the load time, so the tab still counts as loaded although
    // its list is empty.
    QVERIFY(!m_tab->isVeraltet());
    // Nothing is left to credit.
    Boxen boxen;
    m_tab->slotGutschrift();
    QCOMPARE(boxen.texte(), QStringList{"Es sind keine Pfandteile zum Gutschreiben markiert."});
}

void TestWidKordoPfandteile::focusGoesToTheSearchField()
{
    zeige();
    // Text is needed for the last check: in an empty field nothing could be selected.
    suchfeld()->setText(QStringLiteral("BATT"));
    tabelle()->setFocus();
    // Focus given to the tab itself is passed on to the search field, even when the table had it
    // before.
    m_tab->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(suchfeld()));
    // The whole text is selected, so that typing replaces the old search.
    QCOMPARE(suchfeld()->selectedText(), QStringLiteral("BATT"));
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestWidKordoPfandteile)
#include "tst_widkordopfandteile.moc"
