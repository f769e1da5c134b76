#include "tecdoc/widgets/dlgtecdockatalog.h"

#include "tecdoc/widgets/widtecdocartikelinfo.h"
#include "tecdoc/widgets/widtecdocartikelliste.h"
#include "tests/support/scannerstoss.h"
#include "tests/support/scanvorfenster.h"
#include "tests/support/wartefensternutzer.h"
#include "tests/support/xtastatur.h"
#include "tests/tecdoc/widgets/artikellistetesthilfe.h"
#include "tests/tecdoc/widgets/baugruppentesthilfe.h"
#include "tests/tecdoc/widgets/fahrzeugtesthilfe.h"
#include "utils/tzsettings.h"
#include "widgets/tzvorauseingabe.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// The line edit of the window's number field.
QLineEdit *nummernfeld(const DlgTecDocKatalog *dlg)
{
    const auto *nummer = dlg->findChild<QComboBox *>(QStringLiteral("Combo_artikelnummer"));
    return nummer ? nummer->lineEdit() : nullptr;
}

// The article numbers the window's list shows, top to bottom.
QStringList gezeigteNummern(const WidTecDocArtikelListe *liste)
{
    QStringList nummern;
    if (!liste)
        return nummern;
    for (const WidTecDocArtikelInfo *eintrag : liste->getEintraege())
        nummern << eintrag->getArtikel()->getArtikelNummer();
    return nummern;
}

} // namespace

// The number search of the parts catalogue as a clerk's barcode scanner
// types into it: keys typed through the X server, which reach the program
// while it still searches the number before and builds its list.
class TestDlgTecDocKatalogXTasten : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void scannedBurstEachItsOwnSearch_data();
    void scannedBurstEachItsOwnSearch();
    void capitalsTypedWithShiftKeepTheirCase_data();
    void capitalsTypedWithShiftKeepTheirCase();
    void scanWhileTheArticleWindowStands_data();
    void scanWhileTheArticleWindowStands();

private:
    // The catalogue's window on the test server, shown.
    std::unique_ptr<DlgTecDocKatalog> oeffneKatalog();
    // The search patterns of the number searches received, as they came.
    QStringList suchenWieGesendet() const;
    // The search patterns of the number searches received, in turn (a
    // search of many articles reads them page by page).
    QStringList suchen() const;

    FahrzeugTestHilfe::Testlauf m_lauf;
    TestTecDocServer *m_server = nullptr;
    TecDocSettings *m_settings = nullptr;
    // How many articles the server finds for a number (one, unless named).
    QHash<QString, int> m_treffer;
    // How late the server answers a search.
    int m_antwortNach = 0;
};

void TestDlgTecDocKatalogXTasten::initTestCase()
{
    if (!XTastatur::verfuegbar())
        QFAIL("no X server with XTest: this test types through the X server");
    QVERIFY2(m_lauf.start(), "catalogue test server did not start");
    m_server = &m_lauf.katalog.server;
    m_settings = TecDocSettings::instance(m_lauf.katalog.store, TecDocSettings::Anfordern);
    QVERIFY(m_settings);
}

void TestDlgTecDocKatalogXTasten::init()
{
    m_lauf.beginne();
    BaugruppenTestHilfe::katalogFensterGrundstand(m_lauf.katalog.store, m_settings, *m_server);
    m_treffer.clear();
    m_antwortNach = 0;
    // Each number finds articles of that number, cycling through the
    // fixture's records. The keyboard of the test types capitals as their
    // key without Shift: the letters arrive small, and the catalogue takes
    // either.
    const QJsonArray vorlagen = ArtikelListeTestHilfe::fixtureArtikel();
    m_server->setBeantworter(QStringLiteral("getArticles"), [this, vorlagen](const QJsonObject &p) {
        if (p.contains(QStringLiteral("assemblyGroupFacetOptions")))
            return TestTecDocServer::json(BaugruppenTestHilfe::baum());
        const QString nummer = p.value(QStringLiteral("searchQuery")).toString().toUpper();
        QJsonArray artikel;
        for (int i = 0; i < m_treffer.value(nummer, 1); ++i) {
            QJsonObject json = vorlagen.at(i % vorlagen.size()).toObject();
            json.insert(QStringLiteral("articleNumber"), nummer);
            json.insert(QStringLiteral("dataSupplierId"), 10);
            artikel.append(json);
        }
        TestHttpServer::Reply antwort =
            TestTecDocServer::seite(p, QStringLiteral("totalMatchingArticles"), QStringLiteral("articles"), artikel);
        antwort.delayMs = m_antwortNach;
        return antwort;
    });
}

void TestDlgTecDocKatalogXTasten::cleanup()
{
    const QString rest = m_lauf.beende();
    QVERIFY2(rest.isEmpty(), qPrintable(rest));
}

QStringList TestDlgTecDocKatalogXTasten::suchenWieGesendet() const
{
    QStringList liste;
    for (const TestTecDocServer::Aufruf &aufruf : m_server->aufrufe(QStringLiteral("getArticles"))) {
        if (!aufruf.parameter.contains(QStringLiteral("assemblyGroupFacetOptions"))
            && aufruf.parameter.value(QStringLiteral("page")).toInt() <= 1)
            liste << aufruf.parameter.value(QStringLiteral("searchQuery")).toString();
    }
    return liste;
}

QStringList TestDlgTecDocKatalogXTasten::suchen() const
{
    QStringList liste;
    for (const QString &muster : suchenWieGesendet())
        liste << muster.toUpper();
    return liste;
}

std::unique_ptr<DlgTecDocKatalog> TestDlgTecDocKatalogXTasten::oeffneKatalog()
{
    auto *c = new TecDocConnector(TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("k") },
                                  m_lauf.katalog.store);
    auto dlg = std::make_unique<DlgTecDocKatalog>(c, nullptr, false);
    dlg->setEinspeiserIDs({ 10, 30 });
    dlg->show();
    return dlg;
}

void TestDlgTecDocKatalogXTasten::scannedBurstEachItsOwnSearch_data()
{
    QTest::addColumn<int>("verzoegerung");
    QTest::addColumn<bool>("ausgelastet");
    QTest::addColumn<int>("artikel");
    // The pause between two numbers (none: 0, 30 and 250 ms by turns), and
    // how long after a number's last key its Enter comes as a key of its
    // own (none: at the scanner's pace).
    QTest::addColumn<int>("pause");
    QTest::addColumn<int>("enterNach");
    QTest::newRow("1 ms, idle, empty list") << 1 << false << 0 << -1 << 0;
    QTest::newRow("5 ms, idle, empty list") << 5 << false << 0 << -1 << 0;
    QTest::newRow("1 ms, busy, empty list") << 1 << true << 0 << -1 << 0;
    QTest::newRow("5 ms, busy, empty list") << 5 << true << 0 << -1 << 0;
    // Each card of a list takes its time to build (a list of 200 some
    // seconds, the more on a loaded machine): one such row keeps the test's
    // time in bounds.
    QTest::newRow("1 ms, idle, 200 articles") << 1 << false << 200 << -1 << 0;
    // Scanned one by one, as a clerk takes the next box from the shelf.
    QTest::newRow("1 ms, idle, 2500 ms apart") << 1 << false << 0 << 2500 << 0;
    // Each Enter half a second after its number (a scanner that sends its
    // line end apart, a busy machine).
    QTest::newRow("5 ms, busy, 300 ms apart, Enter 500 ms late") << 5 << true << 0 << 300 << 500;
}

// A scanner's burst, each number with its Enter and the next at once, typed
// through the X server into the number field. The numbers find one article
// each, or the first finds 200: the next numbers come while its list is
// built, card by card, and into the window showing it; one finds nothing.
// Each number is searched once, in order, none doubled, lost or run into
// the next; the list shows the last number's article, the field the last
// number, selected for the next scan, the recent numbers each number found
// once, and no message comes.
void TestDlgTecDocKatalogXTasten::scannedBurstEachItsOwnSearch()
{
    QFETCH(int, verzoegerung);
    QFETCH(bool, ausgelastet);
    QFETCH(int, artikel);
    QFETCH(int, pause);
    QFETCH(int, enterNach);
    const QStringList nummern{ "0986479098", "4711XX", "0 986 478 546", "W712/75", "OS-64210", "CT1000K1" };
    auto dlg = oeffneKatalog();
    QLineEdit *feld = nummernfeld(dlg.get());
    QVERIFY(feld);
    auto *vorauseingabe = dlg->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    const auto ruhig = [&](int gesucht) {
        return dlg->getBusyZaehler() == 0 && !vorauseingabe->isOffen() && suchen().size() >= gesucht;
    };
    // A number the catalogue does not know stays in the field until the
    // next one replaces it.
    m_treffer.insert(QStringLiteral("4711XX"), 0);
    if (artikel > 0) {
        m_treffer.insert(nummern.first(), artikel);
        // The compact cards, the quicker to build.
        m_settings->setMinAnsicht(true);
    }
    QVERIFY(FahrzeugTestHilfe::aktivieren(dlg.get()));
    feld->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(feld->hasFocus());
    RechnerLast last(ausgelastet);
    XTastatur tastatur;
    // Between two numbers the scanner pauses for 0, 30 or 250 ms, so that the
    // next number comes at every moment of the search before: while it waits
    // for the server, while the list is built, once it is shown.
    if (pause < 0)
        tastatur.tippe(nummern.join(QLatin1Char('\r')) + QLatin1Char('\r'), verzoegerung, { 0, 30, 250 });
    else
        tastatur.scanne(nummern, verzoegerung, pause, enterNach);
    QTRY_VERIFY_WITH_TIMEOUT(tastatur.isFertig(), 30000);
    // What the server sent is read: every key has reached the program.
    QGuiApplication::sync();
    // The searches say more than a timeout: compared first.
    const bool zurRuhe = QTest::qWaitFor([&]() { return ruhig(nummern.size()); }, 20000);
    QCOMPARE(suchen().join(QLatin1Char('|')), nummern.join(QLatin1Char('|')));
    QVERIFY(zurRuhe);
    QCOMPARE(gezeigteNummern(dlg->getArtikelListe()), QStringList{ nummern.last() });
    QCOMPARE(feld->text().toUpper(), nummern.last());
    QCOMPARE(feld->selectedText().toUpper(), nummern.last());
    QStringList zuletzt;
    for (const QString &gesucht : m_settings->getSuchnummern())
        zuletzt.prepend(gesucht.toUpper());
    QStringList gefunden = nummern;
    gefunden.removeAll(QStringLiteral("4711XX"));
    QCOMPARE(zuletzt, gefunden);
    QCOMPARE(m_lauf.benutzer->meldungen, QStringList());
}

void TestDlgTecDocKatalogXTasten::capitalsTypedWithShiftKeepTheirCase_data()
{
    QTest::addColumn<int>("verzoegerung");
    QTest::addColumn<bool>("ausgelastet");
    // How long the server takes over each search; 0: at once, else the
    // window of the wait shows meanwhile.
    QTest::addColumn<int>("antwortNach");
    // The pause between two codes (none: the next code at once).
    QTest::addColumn<int>("pause");
    // The recent numbers hold the codes in small letters, as a scanner that
    // sends no Shift left them.
    QTest::addColumn<bool>("kleinBekannt");
    QTest::newRow("1 ms, idle") << 1 << false << 0 << -1 << false;
    QTest::newRow("5 ms, idle") << 5 << false << 0 << -1 << false;
    QTest::newRow("1 ms, busy") << 1 << true << 0 << -1 << false;
    QTest::newRow("5 ms, busy") << 5 << true << 0 << -1 << false;
    QTest::newRow("1 ms, idle, window of the wait") << 1 << false << 300 << -1 << false;
    QTest::newRow("5 ms, busy, window of the wait") << 5 << true << 300 << -1 << false;
    QTest::newRow("1 ms, idle, known in small letters") << 1 << false << 0 << -1 << true;
    QTest::newRow("5 ms, busy, known in small letters") << 5 << true << 0 << -1 << true;
    QTest::newRow("1 ms, idle, 2500 ms apart, known in small letters") << 1 << false << 0 << 2500 << true;
    QTest::newRow("5 ms, busy, window of the wait, known in small letters") << 5 << true << 300 << -1 << true;
}

// A scanner that sends Shift for the capitals of its codes, the next code
// at once while the catalogue still searches the one before, or one by one:
// each code is searched, shown and kept among the recent numbers as it was
// scanned, its capitals and all, also where the recent numbers hold it in
// small letters already.
void TestDlgTecDocKatalogXTasten::capitalsTypedWithShiftKeepTheirCase()
{
    QFETCH(int, verzoegerung);
    QFETCH(bool, ausgelastet);
    QFETCH(int, antwortNach);
    QFETCH(int, pause);
    QFETCH(bool, kleinBekannt);
    const QStringList nummern{ "C30005", "0986479R58", "OC90OF" };
    if (kleinBekannt) {
        for (const QString &code : nummern)
            QVERIFY(m_settings->addSuchnummer(code.toLower()));
    }
    m_antwortNach = antwortNach;
    // The window of the wait shows at once; nobody stops the wait.
    std::optional<WarteFensterNutzer> nutzer;
    if (antwortNach > 0)
        nutzer.emplace([](const QString &) { return false; });
    auto dlg = oeffneKatalog();
    QLineEdit *feld = nummernfeld(dlg.get());
    QVERIFY(feld);
    auto *vorauseingabe = dlg->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    QVERIFY(FahrzeugTestHilfe::aktivieren(dlg.get()));
    feld->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(feld->hasFocus());
    RechnerLast last(ausgelastet);
    XTastatur tastatur;
    tastatur.setMitUmschalt(true);
    if (pause < 0)
        tastatur.tippe(nummern.join(QLatin1Char('\r')) + QLatin1Char('\r'), verzoegerung);
    else
        tastatur.scanne(nummern, verzoegerung, pause);
    QTRY_VERIFY_WITH_TIMEOUT(tastatur.isFertig(), 30000);
    QGuiApplication::sync();
    const bool zurRuhe = QTest::qWaitFor(
        [&]() { return dlg->getBusyZaehler() == 0 && !vorauseingabe->isOffen() && suchen().size() >= nummern.size(); },
        20000);
    QCOMPARE(suchenWieGesendet(), nummern);
    QVERIFY(zurRuhe);
    QCOMPARE(feld->text(), nummern.last());
    QStringList zuletzt = m_settings->getSuchnummern().mid(0, nummern.size());
    std::reverse(zuletzt.begin(), zuletzt.end());
    QCOMPARE(zuletzt, nummern);
    QCOMPARE(m_lauf.benutzer->meldungen, QStringList());
}

void TestDlgTecDocKatalogXTasten::scanWhileTheArticleWindowStands_data()
{
    QTest::addColumn<bool>("ausgelastet");
    QTest::newRow("idle") << false;
    QTest::newRow("busy") << true;
}

// The clerk opens an article of the catalogue's list with a click on its
// card, and a code is scanned while its window stands: the code neither
// answers the window (its Enter, its letters) nor sells the article. He
// leaves the window with Escape; then the code is searched in the
// catalogue's number field, where he scans.
void TestDlgTecDocKatalogXTasten::scanWhileTheArticleWindowStands()
{
    QFETCH(bool, ausgelastet);
    // The vehicles the article fits, which its window asks for.
    m_server->setAntwort(QStringLiteral("getArticleLinkedAllLinkingTarget4"),
                         TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("verknuepfungen.json"))));
    auto dlg = oeffneKatalog();
    QLineEdit *feld = nummernfeld(dlg.get());
    QVERIFY(feld);
    auto *vorauseingabe = dlg->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    int verkauft = 0;
    connect(dlg.get(), &DlgTecDocKatalog::wantVerkauf, this, [&verkauft]() { ++verkauft; });
    QVERIFY(FahrzeugTestHilfe::aktivieren(dlg.get()));
    feld->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(feld->hasFocus());
    XTastatur tastatur;
    tastatur.scanne({ QStringLiteral("W712/75") }, 1, 0);
    QTRY_VERIFY_WITH_TIMEOUT(gezeigteNummern(dlg->getArtikelListe()) == QStringList{ "W712/75" }
                                 && dlg->getBusyZaehler() == 0 && !vorauseingabe->isOffen(),
                             10000);
    // A click on the card, at its left edge, beside its buttons and current
    // data, opens the article's window.
    const WidTecDocArtikelInfo *karte = dlg->getArtikelListe()->getEintraege().first();
    const QWidget *flaeche = nullptr;
    for (const char *name : { "Wid_kurz", "Wid_mini" }) {
        const auto *wurzel = karte->findChild<QWidget *>(QLatin1String(name));
        if (wurzel && wurzel->isVisible())
            flaeche = wurzel;
    }
    QVERIFY(flaeche);
    const QPoint punkt = flaeche->mapToGlobal(QPoint(4, flaeche->height() / 2));
    for (const char *name : { "Wid_aktuelle_daten", "Wid_buttons", "Wid_buttons_mini" }) {
        const auto *daneben = karte->findChild<QWidget *>(QLatin1String(name));
        QVERIFY(!daneben || !daneben->isVisible()
                || !QRect(daneben->mapToGlobal(QPoint()), daneben->size()).contains(punkt));
    }
    ScanVorFenster sachbearbeiter(tastatur, QStringLiteral("OC90"), ausgelastet,
                                  [vorauseingabe]() { return vorauseingabe->hatEingabe(); },
                                  [this]() { return suchen(); });
    tastatur.klicke(punkt);
    QVERIFY(QTest::qWaitFor([&sachbearbeiter]() { return sachbearbeiter.isFertig(); }, 20000));
    QCOMPARE(sachbearbeiter.fenster, QStringLiteral("DlgTecDocArtikelInfo"));
    QVERIFY2(sachbearbeiter.standNachScan, "the scan answered the window");
    QCOMPARE(sachbearbeiter.nachScan, sachbearbeiter.vorher);
    QCOMPARE(sachbearbeiter.gesuchtNachScan, QStringList{ "W712/75" });
    QVERIFY(sachbearbeiter.verlassen);
    QCOMPARE(sachbearbeiter.danach, QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(tastatur.isFertig() && !QApplication::activeModalWidget() && dlg->getBusyZaehler() == 0
                                 && !vorauseingabe->isOffen() && suchen().size() >= 2,
                             10000);
    QCOMPARE(suchen(), (QStringList{ "W712/75", "OC90" }));
    QTRY_COMPARE(gezeigteNummern(dlg->getArtikelListe()), QStringList{ "OC90" });
    QCOMPARE(feld->text().toUpper(), QStringLiteral("OC90"));
    QCOMPARE(verkauft, 0);
    QCOMPARE(m_lauf.benutzer->meldungen, QStringList());
}

QTEST_MAIN(TestDlgTecDocKatalogXTasten)
#include "tst_dlgtecdockatalogxtasten.moc"
