/*
 * Checks how a TecDocConnector fetches part lists, article links and vehicles by running it
 * against a test server held in the test object. Each test sets or keeps a canned answer per
 * operation name, calls the connector, then compares both the parsed result and the last request
 * the server recorded. The server and the settings store live for the whole run, while init resets
 * requests, answers and the vehicle cache before every test function and data row. The article
 * tests go one level higher: building a TecDocArtikel can itself trigger the request, so settings,
 * answers and signal spies must be in place before the record is constructed.
 */
#include "tecdoc/tecdocconnector.h"

#include "tecdoc/tecdocfahrzeugcache.h"
#include "tecdoc/tecdocsettings.h"
#include "tests/support/testtecdocserver.h"
#include "utils/tzsettings.h"

#include <QJsonArray>
#include <QSemaphore>
#include <QThread>

#include <QtTest>

#include <memory>

using ID = TecDocFahrzeug::FahrzeugID;
using Reply = TestHttpServer::Reply;

class TestTecDocConnectorStueckliste : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void partList_data();
    void partList();
    void partListLeerOderFehler_data();
    void partListLeerOderFehler();
    void artikelMitStueckliste();
    void artikelStuecklisteFehler();
    void artikelAnderenThreads();
    void verknuepfungen_data();
    void verknuepfungen();
    void verknuepfungenAbbruch();
    void verknuepfungenFehler();
    void fahrzeug();

private:
    std::unique_ptr<TecDocConnector> connector();

    // Set once by initTestCase and handed to each connector, so connector() must not be called
    // before that.
    TzSettings *m_store = nullptr;
    TestTecDocServer m_server;
};

namespace {

// Builds the smallest article record that makes TecDocArtikel ask for a part list: status 7 is the
// trigger, and legacyId comes back as articleId in the request. The number is nested in the first
// generic article, not at the top level.
QJsonObject satzJson(int legacyId)
{
    return QJsonObject{ { "dataSupplierId", 30 },
                        { "articleNumber", "0 986 494 SATZ" },
                        { "misc", QJsonObject{ { "articleStatusId", 7 } } },
                        { "genericArticles", QJsonArray{ QJsonObject{ { "legacyArticleId", legacyId } } } } };
}

} // namespace

void TestTecDocConnectorStueckliste::initTestCase()
{
    m_store = TzSettings::instance(TzSettings::PelmoraKordo);
    QVERIFY2(m_server.start(), qPrintable(m_server.zertifikat().getFehler()));
    m_server.verbinden(m_store);
}

void TestTecDocConnectorStueckliste::init()
{
    // Counts such as anzahlAufrufe() == 1 hold only because the log starts empty for each row.
    m_server.clearRequests();
    // Drops answers that an earlier test put in place, such as the 500 or the unreadable text,
    // before the two fixtures are set again.
    m_server.removeAntworten();
    m_server.setAntwort(QStringLiteral("getArticlePartList"),
                        TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("stueckliste.json"))));
    m_server.setAntwort(QStringLiteral("getArticleLinkedAllLinkingTarget4"),
                        TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("verknuepfungen.json"))));
    // The cache is a shared instance that outlives the connectors. A vehicle left in it would be
    // answered without a request and break the counts in fahrzeug().
    TecDocFahrzeugCache::instance()->clear();
}

std::unique_ptr<TecDocConnector> TestTecDocConnectorStueckliste::connector()
{
    return std::make_unique<TecDocConnector>(TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("k") },
                                             m_store);
}

// Types 0, 1 and 2 have a letter of their own. Both -1 and 7 fall back to "U", so an unknown type
// is still sent and does not stop the request.
void TestTecDocConnectorStueckliste::partList_data()
{
    QTest::addColumn<int>("fahrzeugTyp");
    QTest::addColumn<QString>("code");

    QTest::newRow("passenger cars") << 0 << "P";
    QTest::newRow("commercial") << 1 << "O";
    QTest::newRow("L") << 2 << "L";
    QTest::newRow("none") << -1 << "U";
    QTest::newRow("other") << 7 << "U";
}

void TestTecDocConnectorStueckliste::partList()
{
    QFETCH(int, fahrzeugTyp);
    QFETCH(QString, code);

    auto c = connector();
    bool ok = false;
    const TecDocPartListCSGWrapper liste = c->getPartListCSG(ok, 7002345, fahrzeugTyp);
    QVERIFY(ok);
    QVERIFY(liste.isNotNull());
    // Only the first element of the answer is read.
    QCOMPARE(liste->getTeile(), QList<int>({ 8, 12, 8 }));
    QCOMPARE(liste->getBereiche().keys(), QList<int>({ 5, 7 }));
    // The list keeps a plain pointer to the connector that fetched it, so it is compared while c
    // is still alive.
    QCOMPARE(liste->getConnector(), c.get());

    const TestTecDocServer::Aufruf aufruf = m_server.letzterAufruf();
    QCOMPARE(aufruf.operation, QStringLiteral("getArticlePartList"));
    QCOMPARE(aufruf.parameter.value("articleId").toInt(), 7002345);
    QCOMPARE(aufruf.parameter.value("articleCountry").toString(), QStringLiteral("de"));
    QCOMPARE(aufruf.parameter.value("country").toString(), QStringLiteral("de"));
    QCOMPARE(aufruf.parameter.value("linkingTargetType").toString(), code);
}

void TestTecDocConnectorStueckliste::partListLeerOderFehler_data()
{
    QTest::addColumn<Reply>("antwort");
    QTest::addColumn<bool>("ok");

    // An empty array and an answer without any data member both count as success with nothing
    // found. Of these three rows, only the service error clears ok.
    QTest::newRow("no part list") << TestTecDocServer::json(TestTecDocServer::datenArray(QJsonArray())) << true;
    QTest::newRow("no data") << TestTecDocServer::json(QJsonObject{ { "status", 200 } }) << true;
    QTest::newRow("service error") << TestTecDocServer::fehler(500) << false;
}

void TestTecDocConnectorStueckliste::partListLeerOderFehler()
{
    QFETCH(Reply, antwort);
    QFETCH(bool, ok);

    m_server.setAntwort(QStringLiteral("getArticlePartList"), antwort);
    auto c = connector();
    // Starts as the opposite of the expected value, so the comparison passes only if the call
    // really writes its out parameter.
    bool erfolg = !ok;
    // An empty holder either way; ok tells the two apart.
    QVERIFY(c->getPartListCSG(erfolg, 1, 0).isNull());
    QCOMPARE(erfolg, ok);
}

void TestTecDocConnectorStueckliste::artikelMitStueckliste()
{
    auto c = connector();
    // Has to come before the record is built, because the constructor already sends the request
    // and takes the type from here: 1 becomes "O".
    c->getSettings()->setFahrzeugTyp(1);
    TecDocArtikel artikel(0, satzJson(7002345), c.get());

    // Reading an article of status 7 asked for its part list, with the
    // vehicle type of the settings.
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getArticlePartList")), 1);
    const QJsonObject p = m_server.letzterAufruf().parameter;
    QCOMPARE(p.value("articleId").toInt(), 7002345);
    QCOMPARE(p.value("linkingTargetType").toString(), QStringLiteral("O"));
    QVERIFY(artikel.getStuecklistenGrafik()->hasTeile());
    QCOMPARE(artikel.getStuecklistenGrafik()->getArtikelDaten(12).value(0), QStringLiteral("4711"));

    // Asked once per record.
    QVERIFY(artikel.ladeStuecklistenGrafik());
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getArticlePartList")), 1);
    c->getSettings()->setFahrzeugTyp(0);
}

void TestTecDocConnectorStueckliste::artikelStuecklisteFehler()
{
    m_server.setAntwort(QStringLiteral("getArticlePartList"), TestTecDocServer::fehler(500));
    auto c = connector();
    // The spy must exist before the record does, since the error is emitted while the constructor
    // runs.
    QSignalSpy fehler(c.get(), &TecDocConnector::error);
    TecDocArtikel artikel(0, satzJson(1), c.get());
    QCOMPARE(fehler.size(), 1);
    // A failed request leaves an empty graphic, and is not repeated.
    QVERIFY(artikel.getStuecklistenGrafik().isNotNull());
    // The failure is remembered: asking again returns false without a second request, just as a
    // loaded graphic returns true without one.
    QVERIFY(!artikel.ladeStuecklistenGrafik());
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getArticlePartList")), 1);
}

// Two semaphores order the threads. The worker builds the record and releases gelesen; the main
// thread then checks it while fertig keeps the worker, and with it the worker's connector, alive.
// This way the first null result comes from the thread check and not from a destroyed connector.
void TestTecDocConnectorStueckliste::artikelAnderenThreads()
{
    // The worker of the ordering client reads articles with its own
    // connector and hands them over; here they must not use that connector.
    TecDocArtikelWrapper uebergeben;
    TecDocConnector *fremder = nullptr;
    QSemaphore gelesen;
    QSemaphore fertig;
    QThread *worker = QThread::create([&] {
        auto eigener = connector();
        fremder = eigener.get();
        // The record has no status, so no part list is requested here either, and the count of 0
        // further down covers both threads. A wrong connector is reported by emptying the wrapper,
        // which the main thread notices after acquiring gelesen.
        uebergeben = TecDocArtikelWrapper(new TecDocArtikel(0, QJsonObject{ { "articleNumber", "A" } }, eigener.get()));
        // On its own thread the record reaches its connector.
        if (uebergeben->getConnector() != eigener.get())
            uebergeben = TecDocArtikelWrapper();
        gelesen.release();
        fertig.acquire();
    });
    worker->start();
    gelesen.acquire();
    QVERIFY(uebergeben.isNotNull());
    QVERIFY(fremder);
    QVERIFY(uebergeben->getConnector() == nullptr);
    fertig.release();
    // The thread must have ended before it is deleted, because destroying a running QThread aborts
    // the program. Its connector is gone by then as well, and the next check shows that the record
    // still answers with null.
    QVERIFY(worker->wait(30000));
    delete worker;
    QVERIFY(uebergeben->getConnector() == nullptr);

    // A record of status 7 built on a thread that is not its connector's
    // asks nothing.
    auto c = connector();
    TecDocArtikelWrapper satz;
    QThread *anderer = QThread::create([&] { satz = TecDocArtikelWrapper(new TecDocArtikel(0, satzJson(5), c.get())); });
    anderer->start();
    // Besides ending the thread, the wait makes it sound to read satz here, as the other thread
    // wrote it.
    QVERIFY(anderer->wait(30000));
    delete anderer;
    QCOMPARE(m_server.anzahlAufrufe(), 0);
    QVERIFY(!satz->getStuecklistenGrafik()->hasTeile());
    // Asked from the thread of c, the same record does return c. The pointer was kept all along,
    // and the calling thread decides whether it is handed out.
    QCOMPARE(satz->getConnector(), c.get());
}

void TestTecDocConnectorStueckliste::verknuepfungen_data()
{
    QTest::addColumn<QList<int>>("typen");
    QTest::addColumn<QString>("gesendet");

    // The letters are joined in alphabetical order, so { 2, 0, 1 } is sent as "LOP". Unknown types
    // are neither dropped nor merged, which gives "UU" for two of them.
    QTest::newRow("all three, sorted") << QList<int>{ 2, 0, 1 } << "LOP";
    QTest::newRow("commercial") << QList<int>{ 1 } << "O";
    QTest::newRow("unknown types") << QList<int>{ -1, 5 } << "UU";
    QTest::newRow("none") << QList<int>() << "";
}

void TestTecDocConnectorStueckliste::verknuepfungen()
{
    QFETCH(QList<int>, typen);
    QFETCH(QString, gesendet);

    auto c = connector();
    bool ok = false;
    // The server gives the same fixture for every row, so the expected ids do not depend on typen:
    // the types go into the request, and the answer is not filtered by them afterwards.
    const QList<ID> ids = c->getArtikelVerknuepfungen(ok, 7634219, typen);
    QVERIFY(ok);
    // Repeats stay; commercial vehicles lose their offset; unknown letters
    // give no type; a missing id gives 0.
    QCOMPARE(ids, QList<ID>({ ID(0, 19034), ID(1, 4711), ID(0, 19034), ID(2, 77), ID(-1, 88), ID(0, 0) }));

    const QJsonObject p = m_server.letzterAufruf().parameter;
    QCOMPARE(p.value("linkingTargetType").toString(), gesendet);
    QCOMPARE(p.value("articleId").toInt(), 7634219);
    QCOMPARE(p.value("articleCountry").toString(), QStringLiteral("de"));
    QCOMPARE(p.value("country").toString(), QStringLiteral("de"));
    QCOMPARE(p.value("withMainArticles"), QJsonValue(true));
}

void TestTecDocConnectorStueckliste::verknuepfungenAbbruch()
{
    auto c = connector();
    bool ok = false;
    const bool abbrechen = true;
    // The answer is fetched, but nothing of it is read.
    QVERIFY(c->getArtikelVerknuepfungen(ok, 1, { 0 }, &abbrechen).isEmpty());
    // Cancelling is not a failure: ok stays true, so a caller has to look at its own flag to tell
    // a cancelled call from an empty result.
    QVERIFY(ok);
    QCOMPARE(m_server.anzahlAufrufe(), 1);
}

void TestTecDocConnectorStueckliste::verknuepfungenFehler()
{
    // The text is no JSON, so the request itself succeeds and the failure arises while the answer
    // is interpreted, which the status code reflects.
    m_server.setAntwort(QStringLiteral("getArticleLinkedAllLinkingTarget4"), TestTecDocServer::text("kaputt"));
    auto c = connector();
    bool ok = true;
    QVERIFY(c->getArtikelVerknuepfungen(ok, 1, { 0, 1, 2 }).isEmpty());
    QVERIFY(!ok);
    QCOMPARE(c->getStatusCode(), int(TecDocConnector::InterpretationsFehler));
}

void TestTecDocConnectorStueckliste::fahrzeug()
{
    // Answers from the request instead of a fixed text: each target asked for comes back with its
    // own type and id, except id 404, which is left out. Asking for 404 alone therefore gives
    // total 0 and an empty array.
    m_server.setBeantworter(QStringLiteral("getLinkageTargets"), [](const QJsonObject &p) {
        QJsonArray fahrzeuge;
        for (const QJsonValue &ziel : p.value("linkageTargetIds").toArray()) {
            const QJsonObject z = ziel.toObject();
            if (z.value("id").toInt() == 404)
                continue;
            fahrzeuge.append(QJsonObject{ { "linkageTargetType", z.value("type") },
                                          { "linkageTargetId", z.value("id") },
                                          { "mfrName", "VW" },
                                          { "vehicleModelSeriesName", "PASSAT (3B2)" },
                                          { "description", "1.9 TDI" } });
        }
        return TestTecDocServer::json(
            QJsonObject{ { "status", 200 }, { "total", fahrzeuge.size() }, { "linkageTargets", fahrzeuge } });
    });
    auto c = connector();
    bool ok = false;
    const TecDocFahrzeug passat = c->getFahrzeug(ok, ID(0, 19034));
    QVERIFY(ok);
    QCOMPARE(passat.getFahrzeugID(), ID(0, 19034));
    // The code in brackets is cut from the series name, so "PASSAT (3B2)" contributes only
    // "PASSAT".
    QCOMPARE(passat.getBezeichnung(), QStringLiteral("VW PASSAT 1.9 TDI"));
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getLinkageTargets")), 1);
    QCOMPARE(m_server.letzterAufruf().parameter.value("linkageTargetIds"),
             QJsonValue(QJsonArray{ QJsonObject{ { "type", "P" }, { "id", 19034 } } }));

    // Now it is in the store: nothing is sent, and ok is set.
    ok = false;
    QCOMPARE(c->getFahrzeug(ok, ID(0, 19034)).getBezeichnung(), passat.getBezeichnung());
    QVERIFY(ok);
    QCOMPARE(m_server.anzahlAufrufe(), 1);

    // Unknown to store and service: the empty vehicle.
    const TecDocFahrzeug leer = c->getFahrzeug(ok, ID(1, 404));
    QVERIFY(!leer.isValid());
    QCOMPARE(leer.getFahrzeugID(), ID());
    // The miss was looked up at the service, which makes the second request; ok is not examined
    // for this case.
    QCOMPARE(m_server.anzahlAufrufe(), 2);
}

// Creates a QCoreApplication, so the test needs no display. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestTecDocConnectorStueckliste)
#include "tst_tecdocconnectorstueckliste.moc"
