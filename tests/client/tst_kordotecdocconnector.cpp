/*
 * Drives a KordoTecDocConnector and reads its effects back by other routes: histories through
 * KordoSettings and the raw settings store, stored answers through a separate DBTecDocCache on the
 * same file, and network use through the test server's call counter. One settings store, one
 * server and one answer file serve the whole run, so init() and cleanup() reset them around each
 * test and data row. The first two tests depend on their order, because the answer file's path is
 * a folder at first and then holds a table with an old layout. Connectors are local to a test and
 * must be gone when cleanup() runs.
 */
#include "client/kordotecdocconnector.h"
#include "protocol/client/kordosettings.h"
#include "tecdoc/dbtecdoccache.h"
#include "tecdoc/tecdocsettings.h"
#include "tests/client/basket/warenkorbtesthilfe.h"
#include "tests/support/testtecdocserver.h"
#include "utils/db/dbschema.h"
#include "utils/tzsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

// Settings groups of the two histories. The list kind follows as the key, as in
// "TecDocBaugruppen/12".
const QString kBaugruppen = QStringLiteral("TecDocBaugruppen");
const QString kEinspeiser = QStringLiteral("TecDocEinspeiser");

QJsonObject einEintrag(const QString &feld, int wert)
{
    return TestTecDocServer::datenArray({ QJsonObject{ { feld, wert } } });
}

// Counts the stored answers with an accessor of its own, so the number comes from the file and not
// from the accessor that getCacheDB() holds. The path must already be a file, which is so once
// ohneAntwortDatei() has run.
int zeilen()
{
    DBTecDocCache cache(TecDocConnectorCache::getStandardCacheDatei());
    return cache.getAnzahl();
}

} // namespace

// The ordering client's catalogue connector: its histories in the client
// settings and its answers in the process's answer file, against the
// catalogue test server.
class TestKordoTecDocConnector : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Run first, in this order: no usable answer file, then one whose table
    // has an older layout.
    void ohneAntwortDatei();
    void cacheDBErneuertFremdeTabelle();

    void baugruppeVerwendet_data();
    void baugruppeVerwendet();
    void einspeiserVerwendet();
    void historieLaenge_data();
    void historieLaenge();
    void historieUeberlebtConnector();

    void antwortAusDemCache();
    void fehlerWirdNichtGespeichert_data();
    void fehlerWirdNichtGespeichert();
    void versionLaeuftUeberDenCache();

private:
    // Makes a new connector on the shared store and hands it to the caller. Two connectors made
    // one after the other therefore see the same histories. m_store must have been set by
    // initTestCase().
    std::unique_ptr<KordoTecDocConnector> connector() const
    {
        return std::make_unique<KordoTecDocConnector>(
            TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("api-schluessel") }, m_store);
    }

    // Belongs to KordoSettings and is not deleted here. KordoSettings::instance() works on the
    // same lists, which is why the tests may write through one and compare through the other.
    TzSettings *m_store = nullptr;
    TestTecDocServer m_server;
};

void TestKordoTecDocConnector::initTestCase()
{
    WarenkorbTest::initProgramm();
    m_store = KordoSettings::getTzSettings();
    QVERIFY2(m_server.start(), qPrintable(m_server.zertifikat().getFehler()));
    m_server.verbinden(m_store);

    // A folder where the answer file belongs: no table can be made there.
    QVERIFY(QDir().mkpath(TecDocConnectorCache::getStandardCacheDatei()));
}

// Runs before each data row as well, so no row sees the calls, prepared answers or histories of
// the one before.
void TestKordoTecDocConnector::init()
{
    m_server.clearRequests();
    m_server.removeAntworten();
    m_store->remove(kBaugruppen);
    m_store->remove(kEinspeiser);
    m_store->remove(TecDocSettings::getSettingsKey());
}

// Empties the answer file so that the row counts of the next test start at 0. While the path is
// still a folder there is nothing to empty, and getCacheDB() may return null, hence both checks.
// After ohneAntwortDatei() the path is a file, so the call here already meets the old table.
void TestKordoTecDocConnector::cleanup()
{
    if (QFileInfo(TecDocConnectorCache::getStandardCacheDatei()).isFile()) {
        if (DBTecDocCache *cache = KordoTecDocConnector::getCacheDB())
            QVERIFY(cache->clear(false));
    }
    // The thread's TecDoc settings went with the last connector.
    QCOMPARE(TecDocSettings::getAnzahlNutzungen(), 0);
}

void TestKordoTecDocConnector::ohneAntwortDatei()
{
    QVERIFY(!KordoTecDocConnector::getCacheDB());
    // Without the file every request reaches the service.
    m_server.setAntwort(QStringLiteral("getBrands"), TestTecDocServer::json(einEintrag(QStringLiteral("mfrId"), 1)));
    auto c = connector();
    // The same request goes out twice and the server's count rises to 1 and then to 2; a stored
    // answer would have left it at 1.
    for (int i = 1; i <= 2; ++i) {
        bool ok = false;
        QCOMPARE(c->sendAnfrage(ok, TecDocConnector::GetBrands, QJsonObject()).size(), 1);
        QVERIFY(ok);
        QCOMPARE(m_server.anzahlAufrufe(), i);
    }
    QVERIFY(!KordoTecDocConnector::getCacheDB());

    // A table of the answer file's name with a column too many and one
    // missing, and a row in it, left by an older program.
    const QString datei = TecDocConnectorCache::getStandardCacheDatei();
    // The folder from initTestCase() has to go first, because SQLite creates its file under the
    // same path.
    QVERIFY(QDir(datei).removeRecursively());
    {
        // The inner block destroys the query and the database handle before removeDatabase(). Qt
        // requires that no handle or query of a connection is left when the connection is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("vorbereitung"));
        db.setDatabaseName(datei);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral(
            "CREATE TABLE tecdoccache (requestidentifier TEXT, von TEXT, bis TEXT, alt TEXT)")));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO tecdoccache VALUES ('A', '2020-01-01', '2999-01-01', 'x')")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("vorbereitung"));
}

void TestKordoTecDocConnector::cacheDBErneuertFremdeTabelle()
{
    // The next call tries again and finds the file now.
    DBTecDocCache *cache = KordoTecDocConnector::getCacheDB();
    QVERIFY(cache);
    // A second call returns the same object, so the accessor is held and not opened anew.
    QCOMPARE(KordoTecDocConnector::getCacheDB(), cache);

    // Names are compared as lower-case sets: their order and spelling in capitals do not matter,
    // but a column too many or too few fails the test.
    QSet<QString> spalten;
    for (const DBTabellenSpalte &spalte : cache->getTabellenSpalten(DBTecDocCache::getTabellenName()))
        spalten.insert(spalte.name.toLower());
    QSet<QString> erwartet;
    for (const DBSpaltenDefinition &spalte : DBSchema::getSpaltenDefinitionen(DBTecDocCache::TabellenId))
        erwartet.insert(spalte.name.toLower());
    QCOMPARE(spalten, erwartet);
    // Dropped and made anew: the old row is gone.
    QCOMPARE(cache->getAnzahl(), 0);

    // The held accessor sees what connectors store.
    m_server.setAntwort(QStringLiteral("getBrands"), TestTecDocServer::json(einEintrag(QStringLiteral("mfrId"), 1)));
    auto c = connector();
    bool ok = false;
    c->sendAnfrage(ok, TecDocConnector::GetBrands, QJsonObject());
    QVERIFY(ok);
    QCOMPARE(cache->getAnzahl(), 1);
}

void TestKordoTecDocConnector::baugruppeVerwendet_data()
{
    QTest::addColumn<QList<int>>("vorher");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QList<int>>("nachher");

    // The new id goes to the front and an older use of it stays: 3 added to 5, 3 gives 3, 5, 3.
    // The repeats are kept in the stored list.
    QTest::newRow("neu vorn, Wiederholung bleibt") << QList<int>{ 5, 3 } << 3 << 10 << QList<int>{ 3, 5, 3 };
    QTest::newRow("leer") << QList<int>() << 8 << 10 << QList<int>{ 8 };
    QTest::newRow("Null ignoriert") << QList<int>{ 5, 3 } << 0 << 10 << QList<int>{ 5, 3 };
    QTest::newRow("negativ ignoriert") << QList<int>{ 5, 3 } << -4 << 10 << QList<int>{ 5, 3 };
    QTest::newRow("Nullen fallen weg") << QList<int>{ 0, 5, 0, 3 } << 9 << 10 << QList<int>{ 9, 5, 3 };
    QTest::newRow("voll: letzter fällt") << QList<int>{ 1, 2, 3 } << 4 << 3 << QList<int>{ 4, 1, 2 };
    // A list longer than the maximum is cut to it in one step, not by one entry: 6 added to five
    // entries with maximum 3 leaves 6, 1, 2.
    QTest::newRow("übervoll") << QList<int>{ 1, 2, 3, 4, 5 } << 6 << 3 << QList<int>{ 6, 1, 2 };
}

void TestKordoTecDocConnector::baugruppeVerwendet()
{
    QFETCH(QList<int>, vorher);
    QFETCH(int, id);
    QFETCH(int, maximum);
    QFETCH(QList<int>, nachher);

    KordoSettings::instance()->setTecDocBaugruppen(12, vorher);
    // A second list kind that must come through the call unchanged.
    KordoSettings::instance()->setTecDocBaugruppen(13, { 77 });
    auto c = connector();
    // Through the base class, as the catalogue's widgets call it.
    TecDocConnector *basis = c.get();
    basis->addZuletztBaugruppe(12, id, maximum);

    // An id of 0 or below must leave the stored list exactly as it was.
    if (id <= 0)
        QCOMPARE(KordoSettings::instance()->getTecDocBaugruppen(12), vorher);
    else
        QCOMPARE(KordoSettings::instance()->getTecDocBaugruppen(12), nachher);
    // Under the list kind as its key; the other kind is untouched.
    QCOMPARE(m_store->getIntList(kBaugruppen + QStringLiteral("/12")),
             KordoSettings::instance()->getTecDocBaugruppen(12));
    QCOMPARE(KordoSettings::instance()->getTecDocBaugruppen(13), QList<int>{ 77 });
    // Recording a use is purely local and sends no request.
    QCOMPARE(m_server.anzahlAufrufe(), 0);
}

void TestKordoTecDocConnector::einspeiserVerwendet()
{
    auto c = connector();
    TecDocConnector *basis = c.get();
    // Five uses of 7 and one of 4 are stored newest first, and the 0 is ignored. All six entries
    // stay although the caller passes 3.
    for (int i = 0; i < 5; ++i)
        basis->addZuletztEinspeiser(1, 7, 3);
    basis->addZuletztEinspeiser(1, 4, 3);
    basis->addZuletztEinspeiser(1, 0, 3);
    // The caller's length does not count: the client keeps 30 for kind 1.
    QCOMPARE(KordoSettings::instance()->getTecDocEinspeiser(1), (QList<int>{ 4, 7, 7, 7, 7, 7 }));
    // Reading ranks by number of uses and not by age: 7 with five uses comes before 4 with one,
    // although 4 was used last.
    QCOMPARE(basis->getZuletztEinspeiser(1), (QList<int>{ 7, 4 }));
    QCOMPARE(basis->getZuletztEinspeiserIDs(1), (QList<QPair<int, int>>{ { 7, 5 }, { 4, 1 } }));
    QCOMPARE(basis->getZuletztEinspeiser(2), QList<int>());

    // Zeros written by someone else are not read as uses.
    KordoSettings::instance()->setTecDocEinspeiser(2, { 0, 9, 0 });
    QCOMPARE(c->loadZuletztEinspeiser(2), QList<int>{ 9 });
    QCOMPARE(basis->getZuletztEinspeiserIDs(2), (QList<QPair<int, int>>{ { 9, 1 } }));
}

void TestKordoTecDocConnector::historieLaenge_data()
{
    // The length kept depends on the list kind: 30 for the kinds 1 and 25, 500 for 0 and -1.
    QTest::addColumn<int>("art");
    QTest::addColumn<int>("laenge");
    QTest::newRow("Art 1") << 1 << 30;
    QTest::newRow("Art 25") << 25 << 30;
    QTest::newRow("Art 0") << 0 << 500;
    QTest::newRow("Art -1") << -1 << 500;
}

void TestKordoTecDocConnector::historieLaenge()
{
    QFETCH(int, art);
    QFETCH(int, laenge);
    auto c = connector();
    // Five ids more than fit are added, each at the front. With length 30 the ids run from 1 to
    // 35, so the list starts with 35 and ends with 6, and 1 to 5 have dropped out. The length 1
    // passed here has no effect.
    for (int id = 1; id <= laenge + 5; ++id)
        c->addZuletztEinspeiser(art, id, 1);
    const QList<int> liste = KordoSettings::instance()->getTecDocEinspeiser(art);
    QCOMPARE(liste.size(), laenge);
    QCOMPARE(liste.first(), laenge + 5);
    QCOMPARE(liste.last(), 6);
}

void TestKordoTecDocConnector::historieUeberlebtConnector()
{
    {
        auto c = connector();
        c->addZuletztBaugruppe(1, 100, 20);
        c->addZuletztBaugruppe(1, 200, 20);
        c->addZuletztBaugruppe(1, 100, 20);
        c->addZuletztEinspeiser(3, 30, 0);
    }
    m_store->sync();
    // The next connector (the next program run) reads the same histories.
    auto c = connector();
    TecDocConnector *basis = c.get();
    // Loading gives the history with its repeats, while getZuletztBaugruppen() names each id once
    // and returns at most as many as its second argument: 100 alone for 1, then 100 and 200 for 5.
    QCOMPARE(c->loadZuletztBaugruppen(1), (QList<int>{ 100, 200, 100 }));
    QCOMPARE(basis->getZuletztBaugruppen(1, 1), QList<int>{ 100 });
    QCOMPARE(basis->getZuletztBaugruppen(1, 5), (QList<int>{ 100, 200 }));
    QCOMPARE(basis->getZuletztEinspeiser(3), QList<int>{ 30 });
    QCOMPARE(m_store->getIntList(kEinspeiser + QStringLiteral("/3")), QList<int>{ 30 });
}

void TestKordoTecDocConnector::antwortAusDemCache()
{
    m_server.setAntwort(QStringLiteral("getBrands"), TestTecDocServer::json(einEintrag(QStringLiteral("mfrId"), 5)));
    bool ok = false;
    QJsonArray erste;
    {
        auto c = connector();
        erste = c->sendAnfrage(ok, TecDocConnector::GetBrands, QJsonObject());
        QVERIFY(ok);
        QCOMPARE(erste.size(), 1);
        QCOMPARE(m_server.anzahlAufrufe(), 1);
        QCOMPARE(zeilen(), 1);
    }

    // Another connector of the process (the catalogue window's and a table's
    // lookup share the file) takes the stored answer without asking.
    m_server.setAntwort(QStringLiteral("getBrands"), TestTecDocServer::json(einEintrag(QStringLiteral("mfrId"), 6)));
    auto c = connector();
    QSignalSpy fehler(c.get(), &TecDocConnector::error);
    ok = false;
    QCOMPARE(c->sendAnfrage(ok, TecDocConnector::GetBrands, QJsonObject()), erste);
    QVERIFY(ok);
    QVERIFY(!c->hasFehler());
    QCOMPARE(m_server.anzahlAufrufe(), 1);
    QCOMPARE(fehler.count(), 0);
}

void TestKordoTecDocConnector::fehlerWirdNichtGespeichert_data()
{
    QTest::addColumn<TestHttpServer::Reply>("antwort");
    QTest::newRow("HTTP 500") << TestHttpServer::Reply::withStatus(500);
    QTest::newRow("Status 401") << TestTecDocServer::fehler(401, QStringLiteral("Unauthorized"));
    QTest::newRow("kein JSON") << TestTecDocServer::text("<html>Wartung</html>", "text/html");
}

void TestKordoTecDocConnector::fehlerWirdNichtGespeichert()
{
    QFETCH(TestHttpServer::Reply, antwort);
    const QString operation = QStringLiteral("getArticles");
    m_server.setAntwort(operation, antwort);
    auto c = connector();
    const QJsonDocument anfrage = c->createAnfrage(TecDocConnector::GetArticles, QJsonObject());
    // Starts as true so that the check below proves that the failed request set it to false.
    bool ok = true;
    c->sendRequest(ok, anfrage);
    QVERIFY(!ok);
    QVERIFY(c->hasFehler());
    QCOMPARE(zeilen(), 0);

    // Once the service is back, its answer is taken and kept.
    m_server.setAntwort(operation, TestTecDocServer::json(QJsonObject{ { QStringLiteral("status"), 200 },
                                                                      { QStringLiteral("articles"), QJsonArray() } }));
    c->sendRequest(ok, anfrage);
    QVERIFY(ok);
    QVERIFY(!c->hasFehler());
    // Three requests with the same document make two calls: the failure and the first good answer
    // reach the service, and the third is served from the file. The empty article list counts as
    // an answer worth keeping.
    QCOMPARE(m_server.anzahlAufrufe(operation), 2);
    QCOMPARE(zeilen(), 1);
    c->sendRequest(ok, anfrage);
    QVERIFY(ok);
    QCOMPARE(m_server.anzahlAufrufe(operation), 2);
}

void TestKordoTecDocConnector::versionLaeuftUeberDenCache()
{
    QVERIFY(!connector()->isVersionDirekt());
    m_server.setAntwort(QStringLiteral("getVersion"),
                        TestTecDocServer::json(QJsonObject{ { QStringLiteral("status"), 200 },
                                                            { QStringLiteral("supplierDataVersion"), "2611" } }));
    auto c = connector();
    bool ok = false;
    QCOMPARE(c->getDatenVersion(ok), QStringLiteral("2611"));
    QVERIFY(ok);
    QCOMPARE(c->getDatenVersion(ok), QStringLiteral("2611"));
    // Never stored: every question reaches the service.
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getVersion")), 2);
    QCOMPARE(zeilen(), 0);

    // The query takes the cache path: an answer found there is used.
    const QJsonDocument anfrage = c->createAnfrage(TecDocConnector::GetVersion, QJsonObject());
    {
        DBTecDocCache cache(TecDocConnectorCache::getStandardCacheDatei());
        // The identifier is built from the connector's address and the request document, so both
        // must match what getDatenVersion() sends for the row to be found.
        QVERIFY(cache.setResponse(TecDocConnectorCache::getRequestIdentifier(c->getUrl(), anfrage),
                                  R"({"status":200,"supplierDataVersion":"2501"})", 1));
    }
    // The service still answers 2611, so 2501 shows that the stored row was used, and the call
    // count stays at 2.
    QCOMPARE(c->getDatenVersion(ok), QStringLiteral("2501"));
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getVersion")), 2);
}

// Supplies main() and runs the private slots in the order of their declaration, on which the first
// two tests rely. The moc output is included below because the Q_OBJECT class is declared in a
// source file.
QTEST_MAIN(TestKordoTecDocConnector)
#include "tst_kordotecdocconnector.moc"
