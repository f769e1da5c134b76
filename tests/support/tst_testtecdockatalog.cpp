/*
 * Checks the demo's TecDoc answers from the client's side: a TestTecDocServer is started once with
 * the demo, and each test builds its own connector and asks through it, so that request, answer
 * and parsing are tested together. The server and the settings store are shared by the tests,
 * while the recorded requests are dropped before each one. The expected ids, numbers and texts are
 * written out here and have to change together with the catalogue. The last test opens the article
 * window on the same data.
 */
#include "tecdoc/tecdocconnector.h"
#include "tecdoc/widgets/dlgtecdocartikelinfo.h"
#include "tecdoc/widgets/tecdocimagelabel.h"
#include "tecdoc/widgets/widtecdocartikelinfo.h"
#include "tecdoc/widgets/widtecdocimage360.h"
#include "tests/support/testenv.h"
#include "tests/support/testtecdockatalog.h"
#include "tests/support/testtecdocserver.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzmeldung.h"
#include "utils/tzsettings.h"

#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using ID = TecDocFahrzeug::FahrzeugID;

// The demo's catalogue (demo/data/katalog.json) as the connector of the
// client reads it.
class TestTestTecDocKatalog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void everyOperationOfTheConnectorIsAnswered();
    // The slots ending in _data are no tests of their own: Qt Test runs each one before the slot
    // of the same name, and then calls that slot once per row.
    void articleSearch_data();
    void articleSearch();
    void criteriaReadAsTheyMean();
    void vehiclesAnArticleFits_data();
    void vehiclesAnArticleFits();
    void picturesAndTurningViews();
    void keyNumbersFindVehicles_data();
    void keyNumbersFindVehicles();
    void suppliersAskedForByIdOnly();
    void articleDetailsWindow();

private:
    std::unique_ptr<TecDocConnector> connector();

    TzSettings *m_store = nullptr;
    TestTecDocServer m_server;
};

namespace {

// Keeps the order of the list, so a comparison with the result checks the order of the hits as
// well as their numbers. Each wrapper must hold an article, as it is dereferenced without a look.
QStringList nummern(const QList<TecDocArtikelWrapper> &liste)
{
    QStringList n;
    for (const TecDocArtikelWrapper &a : liste)
        n << a->getArtikelNummer();
    return n;
}

} // namespace

// The store handed to starteDemo is the one connector() passes on later, so both sides work with
// the same settings. When this check fails, Qt Test runs none of the tests, and the log shows the
// text in fehler.
void TestTestTecDocKatalog::initTestCase()
{
    m_store = TzSettings::instance(TzSettings::PelmoraKordo);
    QString fehler;
    QVERIFY2(TestTecDocKatalog::starteDemo(m_server, m_store, &fehler), qPrintable(fehler));
}

// Qt Test calls this before each test and before each data row, so a count of requests starts at
// zero there.
void TestTestTecDocKatalog::init()
{
    m_server.clearRequests();
}

// The caller owns the connector, which ends with the test's scope. m_store is null until
// initTestCase has run.
std::unique_ptr<TecDocConnector> TestTestTecDocKatalog::connector()
{
    return std::make_unique<TecDocConnector>(TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("k") },
                                             m_store);
}

void TestTestTecDocKatalog::everyOperationOfTheConnectorIsAnswered()
{
    // Relies on the operations being numbered without a gap between these two. One added behind
    // GetGenericArticles is checked only when the upper bound moves with it.
    for (int operation = TecDocConnector::GetVersion; operation <= TecDocConnector::GetGenericArticles; ++operation) {
        const QString name = TecDocConnector::getOperationName(operation);
        QVERIFY2(m_server.getBeantworter(name), qPrintable(name));
    }
    auto c = connector();
    bool ok = false;
    QCOMPARE(c->getSprachen(), (QStringList{ "de", "en" }));
    QVERIFY(c->getGenerischeArtikel(ok, 0).contains(82));
    QVERIFY(ok);
    // A null part list with ok set means the server did answer and has no list for this article; a
    // failed request would leave the second check to tell.
    QVERIFY(c->getPartListCSG(ok, 7001, TecDocFahrzeug::PKW).isNull());
    QVERIFY(ok);
}

void TestTestTecDocKatalog::articleSearch_data()
{
    QTest::addColumn<int>("suchTyp");
    QTest::addColumn<bool>("exakt");
    QTest::addColumn<QString>("suche");
    QTest::addColumn<QStringList>("gefunden");

    const int nummer = TecDocConnector::SucheArtikelnummer;
    QTest::newRow("exact: the number only") << nummer << true << "OC90" << QStringList{ "OC 90" };
    QTest::newRow("exact, written differently") << nummer << true << "oc-90 of" << QStringList{ "OC 90 OF" };
    // "0986479" is how "0 986 479 R58" begins once its blanks are gone, so this row fails if an
    // exact search accepts a mere beginning.
    QTest::newRow("exact: a part finds nothing") << nummer << true << "0986479" << QStringList();
    QTest::newRow("begin or end: both filters") << nummer << false << "OC90" << QStringList{ "OC 90", "OC 90 OF" };
    QTest::newRow("begin or end: the end") << nummer << false << "90 OF" << QStringList{ "OC 90 OF" };
    // Without blanks the number reads "0986479R58": "479R" stands inside it but neither begins nor
    // ends it.
    QTest::newRow("begin or end: the middle is no match") << nummer << false << "479R" << QStringList();
    QTest::newRow("OE number") << int(TecDocConnector::SucheOeNummer) << true << "028115561E"
                               << QStringList{ "OC 90", "W 712/75" };
    // The same text finds an article as an article number; asked for as an OE number it must find
    // nothing, or the search type would be ignored.
    QTest::newRow("article number is no OE number")
        << int(TecDocConnector::SucheOeNummer) << true << "OC 90" << QStringList();
    QTest::newRow("EAN") << int(TecDocConnector::SucheEan) << true << "4009026000902" << QStringList{ "OC 90" };
    QTest::newRow("any number: trade number")
        << int(TecDocConnector::SucheAlleNummern) << true << "BD2058" << QStringList{ "0 986 479 R58" };
    QTest::newRow("free text") << int(TecDocConnector::SucheFreitext) << false << "Ölfilter"
                               << QStringList{ "OC 90", "W 712/75", "OC 90 OF" };
    QTest::newRow("unknown") << nummer << false << "XY 1" << QStringList();
}

void TestTestTecDocKatalog::articleSearch()
{
    QFETCH(int, suchTyp);
    QFETCH(bool, exakt);
    QFETCH(QString, suche);
    QFETCH(QStringList, gefunden);
    auto c = connector();
    bool ok = false;
    QCOMPARE(nummern(c->searchArtikel(ok, suchTyp, exakt, suche, {}, ID(), 0)), gefunden);
    // Checked for the rows without hits too: an empty list counts as "nothing found" only when the
    // request itself succeeded.
    QVERIFY(ok);
}

void TestTestTecDocKatalog::criteriaReadAsTheyMean()
{
    auto c = connector();
    bool ok = false;
    const QList<TecDocArtikelWrapper> alle = c->getArtikelByIDs(ok, { 7001, 7002, 7003, 7004, 7005, 7006, 7007, 7008 }, -1, 0);
    QVERIFY(ok);
    QCOMPARE(alle.size(), 8);
    for (const TecDocArtikelWrapper &artikel : alle) {
        const QList<TecDocArtikel::Kriterium> kriterien = artikel->getKriterien(false);
        QVERIFY2(!kriterien.isEmpty(), qPrintable(artikel->getArtikelNummer()));
        for (const TecDocArtikel::Kriterium &k : kriterien) {
            // A value read as something it is not (a year-month, a list) comes out empty or split.
            QVERIFY2(!k.getWerteText(false).isEmpty() && k.werte.size() == 1,
                     qPrintable(artikel->getArtikelNummer() + QStringLiteral(": ") + k.beschreibung));
        }
    }
    // Index 3 is id 7004, the fourth one asked for. This holds only while the answer keeps the
    // order of the ids, which the next check confirms by the number.
    const TecDocArtikelWrapper oelfilter = alle.at(3);
    QCOMPARE(oelfilter->getArtikelNummer(), QStringLiteral("OC 90"));
    QStringList texte;
    for (const TecDocArtikel::Kriterium &k : oelfilter->getKriterien(false))
        texte << k.beschreibung + QStringLiteral(": ") + k.getWerteText(false);
    // Covers both kinds of value: a number followed by its unit ("79 mm") and a text with a slash
    // and a hyphen ("3/4-16 UNF") that has to stay in one piece.
    QCOMPARE(texte, (QStringList{ "Höhe: 79 mm", "Außendurchmesser: 76 mm", "Gewindemaß: 3/4-16 UNF" }));
}

void TestTestTecDocKatalog::vehiclesAnArticleFits_data()
{
    QTest::addColumn<int>("artikelId");
    QTest::addColumn<QList<int>>("fahrzeuge");
    QTest::newRow("oil filter") << 7004 << QList<int>{ 9002, 9003 };
    QTest::newRow("brake pads") << 7003 << QList<int>{ 9001, 9002, 9003, 9004 };
    // An id the catalogue does not have is no error: the list is empty and ok is still true.
    QTest::newRow("unknown article") << 1 << QList<int>();
}

void TestTestTecDocKatalog::vehiclesAnArticleFits()
{
    QFETCH(int, artikelId);
    QFETCH(QList<int>, fahrzeuge);
    auto c = connector();
    bool ok = false;
    QList<ID> erwartet;
    // The connector returns ids together with their vehicle type, so the plain numbers of the row
    // are wrapped as PKW before the lists are compared, order included.
    for (int id : fahrzeuge)
        erwartet << ID(TecDocFahrzeug::PKW, id);
    QCOMPARE(c->getArtikelVerknuepfungen(ok, artikelId, { TecDocFahrzeug::PKW }), erwartet);
    QVERIFY(ok);
}

void TestTestTecDocKatalog::picturesAndTurningViews()
{
    auto c = connector();
    bool ok = false;
    const QList<TecDocArtikelWrapper> liste = c->getArtikelByIDs(ok, { 7001, 7007 }, -1, 0);
    QVERIFY(ok);
    QCOMPARE(nummern(liste), (QStringList{ "0 986 479 R58", "C 30 005" }));
    const TecDocArtikelWrapper scheibe = liste.first();

    const QList<QUrl> urls = scheibe->getBildUrls(400, true);
    QCOMPARE(urls.size(), 2);
    const QList<QImage> bilder = c->getBilder(urls);
    QCOMPARE(bilder.size(), 2);
    for (const QImage &bild : bilder)
        QCOMPARE(bild.width(), 400);
    // Two urls that led to the same picture would pass the checks of count and width; only this
    // one notices it.
    QVERIFY(bilder.at(0) != bilder.at(1));

    const QList<QMap<int, QUrl>> ansichten = scheibe->getBilder360Urls(400);
    QCOMPARE(ansichten.size(), 1);
    QCOMPARE(ansichten.first().size(), 24);
    // The views are looked up by their number in the map, not by position. Both must have loaded
    // before they are compared, since a null image also differs from a real one and would pass for
    // a turn.
    const QImage erstes = c->getBild(ansichten.first().value(1));
    const QImage sechstes = c->getBild(ansichten.first().value(6));
    QVERIFY(!erstes.isNull() && !sechstes.isNull());
    QVERIFY2(erstes != sechstes, "the view does not turn");

    // An article without pictures has none.
    QVERIFY(liste.last()->getBildUrls(400, false).isEmpty());
    QVERIFY(liste.last()->getBilder360Urls(400).isEmpty());
}

void TestTestTecDocKatalog::keyNumbersFindVehicles_data()
{
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QList<int>>("fahrzeuge");
    // This row and the next write the number with a blank and capitals, then without a blank and
    // in small letters; both spellings have to find their vehicle.
    QTest::newRow("KBA with blank") << 20 << "0603 BFV" << QList<int>{ 9001 };
    QTest::newRow("KBA without blank") << 20 << "0603bgm" << QList<int>{ 9002 };
    QTest::newRow("Natcode") << 6 << "103457" << QList<int>{ 9002 };
    QTest::newRow("Natcode of two vehicles") << 6 << "120011" << QList<int>{ 9003, 9004 };
    QTest::newRow("unknown Natcode") << 6 << "999999" << QList<int>();
}

void TestTestTecDocKatalog::keyNumbersFindVehicles()
{
    QFETCH(int, system);
    QFETCH(QString, nummer);
    QFETCH(QList<int>, fahrzeuge);
    auto c = connector();
    bool ok = false;
    QList<int> gefunden;
    // Each hit is a pair whose first part is the vehicle's id. Only its number is compared, in the
    // order of the answer.
    for (const auto &paar : c->getFahrzeugeBySchluesselnummer(ok, system, nummer))
        gefunden << paar.first.id;
    QVERIFY(ok);
    QCOMPARE(gefunden, fahrzeuge);
}

void TestTestTecDocKatalog::suppliersAskedForByIdOnly()
{
    auto c = connector();
    QCOMPARE(c->getEinspeiserName(44), QStringLiteral("MAHLE"));
    // Looking up the name may have asked the server already; dropping those requests leaves only
    // the call for the addresses to be counted.
    m_server.clearRequests();
    bool ok = false;
    c->getEinspeiserAdressen(ok, 44);
    QVERIFY(ok);
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getBrands")), 1);
    // The answer to a question for one supplier names that supplier only.
    const TestTecDocServer::Reply antwort =
        m_server.getBeantworter(QStringLiteral("getBrands"))(QJsonObject{ { "dataSupplierIds", 44 } });
    // A missing or mistyped level gives an empty object or array here, so a malformed answer ends
    // in the size check below and not in a crash.
    const QJsonArray liste = QJsonDocument::fromJson(antwort.body)
                                 .object()
                                 .value(QStringLiteral("data"))
                                 .toObject()
                                 .value(QStringLiteral("array"))
                                 .toArray();
    QCOMPARE(liste.size(), 1);
    QCOMPARE(liste.first().toObject().value(QStringLiteral("mfrName")).toString(), QStringLiteral("MAHLE"));
}

// The details of a catalogue article as the user opens them: its pictures,
// its turning view and the vehicles it fits, without an error box.
void TestTestTecDocKatalog::articleDetailsWindow()
{
    QStringList meldungen;
    TzMeldung::setBoxHook([&meldungen](const TzMeldung::Box &box) {
        meldungen << box.text;
        return 0;
    });
    auto c = connector();
    bool ok = false;
    // value(0) gives a default wrapper when the list is empty, where first() would not be allowed;
    // the next check catches it.
    const TecDocArtikelWrapper scheibe = c->getArtikelByIDs(ok, { 7001 }, -1, 0).value(0);
    QVERIFY(ok && scheibe.isNotNull());
    const TecDocFahrzeug golf = c->getFahrzeug(ok, ID(TecDocFahrzeug::PKW, 9002));
    QVERIFY(golf.isValid());
    {
        // The dialog works with a borrowed pointer to the connector, so c has to outlive it. The
        // block destroys the dialog while the box hook is still set.
        DlgTecDocArtikelInfo dialog(scheibe, 3, c.get(), 4711, golf);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.findChildren<TecDocImageLabel *>().size(), 2);
        QCOMPARE(dialog.findChildren<WidTecDocImage360 *>().size(), 1);

        auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("TabWid"));
        QVERIFY(tabs);
        const int index = tabs->indexOf(dialog.findChild<QWidget *>(QStringLiteral("tab_fahrzeuge")));
        QVERIFY(index >= 0);
        // A real click on the tab, at the centre of its rectangle, takes the path of the user
        // instead of switching the page by code.
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
        auto *passt = dialog.findChild<QLabel *>(QStringLiteral("Lblv_passendes_fahrzeug"));
        // Polls while events run, so the answer may arrive after the click. The count below then
        // shows that the vehicles were asked for exactly once.
        QTRY_COMPARE(passt->text(),
                     QStringLiteral("Der Artikel passt in den aktuell gewählten %1.").arg(golf.getBezeichnung()));
        QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getArticleLinkedAllLinkingTarget4")), 1);
        WidgetEingabe::bild(&dialog, QStringLiteral("demokatalog-artikel"));
    }
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
    QCOMPARE(meldungen, QStringList());
}

// Creates the QApplication that the article window needs. The moc include after it is required
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestTestTecDocKatalog)
#include "tst_testtecdockatalog.moc"
