/*
 * Checks the TecDoc connector against a local HTTPS test server that records requests and plays
 * back prepared answers. A typical test sets an answer, creates a connector whose address and time
 * limit come from the shared settings store, sends a request, and then compares the result, status
 * code, error signal and recorded calls. The tests share one server and one store, so answers,
 * recorded calls and settings are put back around each test. The later tests interrupt an exchange
 * while it waits: by abort, time-out, a nested or competing exchange, or deletion of the
 * connector. These depend on the waiting thread still handling timers and signals.
 */
#include "tecdoc/tecdocconnector.h"

#include "tecdoc/tecdocsettings.h"
#include "tests/support/testtecdocserver.h"
#include "tests/support/wartenstopp.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <QtTest>

#include <limits>
#include <memory>

using Reply = TestHttpServer::Reply;

// QtTest calls the private slots one after another and wraps each data row in init and cleanup. A
// slot ending in _data fills the table for the slot of the same name without that ending, so both
// names must change together.
class TestTecDocConnector : public QObject
{
    Q_OBJECT

private slots:
    // QtTest knows these three names: the first runs once before all tests, the other two around
    // each test function and each data row.
    void initTestCase();
    void init();
    void cleanup();

    void operationNamen();
    void umschlag_data();
    void umschlag();
    void sprachRegel_data();
    void sprachRegel();
    void standardSprache();
    void kopfzeilenUndBody();
    void ohneApiKeyKeinHeader();
    void adresseAusEinstellung();

    // These tests feed one answer at a time and follow how it becomes a status code, a text and an
    // array.
    void antworten_data();
    void antworten();
    void fehlerTexte_data();
    void fehlerTexte();
    void antwortArray_data();
    void antwortArray();

    void seiten_data();
    void seiten();
    void seitenArtikelUndOhneZaehler();
    void seitenZaehlerVorausDenEintraegen_data();
    void seitenZaehlerVorausDenEintraegen();

    // From here on the tests deal with exchanges that end early or overlap, with the output to the
    // log, and with the settings object behind the connectors.
    void abbruchWaehrendWarten();
    void nichtMehrGewartet();
    void zeitlimit();
    void zeitlimitGibtMutexFrei();
    void antwortOhneWartezeit();
    void verschachtelterAustausch();
    void geloeschtWaehrendWarten();
    void fremdesZertifikat();
    void debugAusgabeOhneSchluessel();
    void settingsFreigabe();
    void grundverhalten();

private:
    // The default credentials suit tests that do not care about them. The provider matters for the
    // language rule and the key for the X-Api-Key header, so tests of those pass their own.
    std::unique_ptr<TecDocConnector> connector(const QString &providerId = QStringLiteral("4711"),
                                               const QString &apiKey = QStringLiteral("geheim-api-7"));

    // Null until initTestCase has run. The pointer comes from TzSettings::instance and is not
    // deleted here.
    TzSettings *m_store = nullptr;
    // Started once and used by all tests, which is why init has to clear its calls and answers.
    TestTecDocServer m_server;
};

// Starts the server before its address goes into the store. If the start fails, QVERIFY2 leaves
// the function at once, and QtTest then skips the tests.
void TestTecDocConnector::initTestCase()
{
    m_store = TzSettings::instance(TzSettings::PelmoraKordo);
    QVERIFY2(m_server.start(), qPrintable(m_server.zertifikat().getFehler()));
    m_server.verbinden(m_store);
}

// Gives each test and data row a server without recorded calls or prepared answers. Without this,
// counts such as anzahlAufrufe() == 1 would include calls of earlier tests. The in-house switch
// goes back to off because sprachRegel and debugAusgabeOhneSchluessel turn it on.
void TestTecDocConnector::init()
{
    m_server.clearRequests();
    m_server.removeAntworten();
    Tz::setTzOfficeForTesting(false);
}

// Restores the server address and the usual time limit in the store. Some tests remove the
// address, point it to another server or shorten the limit, and QtTest runs this function even
// after a failed check, so the next test does not inherit those values.
void TestTecDocConnector::cleanup()
{
    m_server.verbinden(m_store);
}

// Each call makes a new connector on the shared store, owned by the caller. Tests that delete the
// connector during an exchange create it with new instead.
std::unique_ptr<TecDocConnector> TestTecDocConnector::connector(const QString &providerId, const QString &apiKey)
{
    return std::make_unique<TecDocConnector>(TecDocZugangsdaten{ providerId, apiKey }, m_store);
}

// Operation numbers start at 1, so list index i belongs to number i + 1: index 0 is getVersion
// with number 1, index 9 is getGenericArticles with number 10.
void TestTecDocConnector::operationNamen()
{
    const QStringList namen{ "getVersion", "getLanguages", "getKeyValues", "getBrands", "getLinkageTargets",
                             "getVehiclesByKeyNumberPlates", "getArticles", "getArticleLinkedAllLinkingTarget4",
                             "getArticlePartList", "getGenericArticles" };
    for (int i = 0; i < namen.size(); ++i)
        QCOMPARE(TecDocConnector::getOperationName(i + 1), namen.at(i));
    // The numbers just outside 1 to 10 give an empty name.
    QCOMPARE(TecDocConnector::getOperationName(0), QString());
    QCOMPARE(TecDocConnector::getOperationName(11), QString());
}

// Lists for each operation the names under which the country has to appear. Most use country,
// getLinkageTargets uses linkageTargetCountry, and getArticles needs two fields.
void TestTecDocConnector::umschlag_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QStringList>("laender");
    const QStringList country{ "country" };
    QTest::newRow("getVersion") << 1 << country;
    QTest::newRow("getLanguages") << 2 << country;
    QTest::newRow("getKeyValues") << 3 << country;
    QTest::newRow("getBrands") << 4 << country;
    QTest::newRow("getLinkageTargets") << 5 << QStringList{ "linkageTargetCountry" };
    QTest::newRow("getVehiclesByKeyNumberPlates") << 6 << country;
    QTest::newRow("getArticles") << 7 << QStringList{ "articleCountry", "linkageTargetCountry" };
    QTest::newRow("getArticleLinkedAllLinkingTarget4") << 8 << country;
    QTest::newRow("getArticlePartList") << 9 << country;
    QTest::newRow("getGenericArticles") << 10 << country;
}

// Builds a request with own fields and checks the complete set of keys, so a surplus field fails
// the test just as a missing one does. The provider 0142 has a leading zero, which would be lost
// if it were sent as a number.
void TestTecDocConnector::umschlag()
{
    QFETCH(int, operation);
    QFETCH(QStringList, laender);
    auto c = connector(QStringLiteral("0142"));

    // Two of the three own fields collide with common ones: provider 99 must give way to 0142 and
    // lang xx to de, while perPage 7 has no common counterpart and must survive.
    QJsonObject eigene;
    eigene.insert(QStringLiteral("perPage"), 7);
    eigene.insert(QStringLiteral("provider"), 99);
    eigene.insert(QStringLiteral("lang"), QStringLiteral("xx"));
    const QJsonObject umschlag = c->createAnfrage(operation, eigene).object();
    // The envelope has exactly one member, named after the operation, and the parameters lie
    // inside it.
    QCOMPARE(umschlag.keys(), QStringList{ TecDocConnector::getOperationName(operation) });

    const QJsonObject parameter = umschlag.value(TecDocConnector::getOperationName(operation)).toObject();
    // QJsonObject::keys() returns the names sorted, so the expected list has to be sorted as well.
    // For getArticles it becomes articleCountry, lang, linkageTargetCountry, perPage, provider.
    QStringList erwartet = laender;
    erwartet << "lang" << "perPage" << "provider";
    erwartet.sort();
    QCOMPARE(parameter.keys(), erwartet);
    for (const QString &land : laender)
        QCOMPARE(parameter.value(land), QJsonValue(QStringLiteral("de")));
    // Common fields replace own fields of the same name; the provider is a text.
    QCOMPARE(parameter.value(QStringLiteral("provider")), QJsonValue(QStringLiteral("0142")));
    QCOMPARE(parameter.value(QStringLiteral("lang")), QJsonValue(QStringLiteral("de")));
    QCOMPARE(parameter.value(QStringLiteral("perPage")), QJsonValue(7));
}

// The column mitSprache holds the code expected for operations that depend on the language.
// Provider 142 gets German outside the house even with eng set and gets en in-house, while 4711
// gets the chosen language in either case tested here.
void TestTecDocConnector::sprachRegel_data()
{
    QTest::addColumn<QString>("provider");
    QTest::addColumn<bool>("hausintern");
    QTest::addColumn<QString>("sprache");
    QTest::addColumn<QString>("mitSprache");

    QTest::newRow("other provider") << "4711" << false << "eng" << "en";
    QTest::newRow("own provider outside") << "142" << false << "eng" << "de";
    QTest::newRow("own provider in-house") << "142" << true << "eng" << "en";
    QTest::newRow("no language set") << "4711" << false << "" << "de";
    QTest::newRow("italian") << "4711" << false << "ita" << "it";
}

// Goes through all ten operations for each row. Only 3, 7, 9 and 10 may carry the chosen language,
// the rest stay with de whatever is set.
void TestTecDocConnector::sprachRegel()
{
    QFETCH(QString, provider);
    QFETCH(bool, hausintern);
    QFETCH(QString, sprache);
    QFETCH(QString, mitSprache);
    // The language list is in place before a language is set, so that a lookup of the three-letter
    // code finds an answer.
    m_server.setAntwort(QStringLiteral("getLanguages"),
                        TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("sprachen.json"))));
    Tz::setTzOfficeForTesting(hausintern);
    auto c = connector(provider);
    // An empty entry means that setSpracheAlpha3 is not called at all, which tests the default and
    // not an empty code.
    if (!sprache.isEmpty())
        c->setSpracheAlpha3(sprache);

    for (int operation = 1; operation <= 10; ++operation) {
        const bool sprachAbhaengig = operation == 3 || operation == 7 || operation == 9 || operation == 10;
        const QString lang = c->createAnfrage(operation, QJsonObject())
                                 .object()
                                 .value(TecDocConnector::getOperationName(operation))
                                 .toObject()
                                 .value(QStringLiteral("lang"))
                                 .toString();
        QCOMPARE(lang, sprachAbhaengig ? mitSprache : QStringLiteral("de"));
        // getAnfrageSprache has to agree with what createAnfrage really writes into the envelope.
        QCOMPARE(c->getAnfrageSprache(operation), lang);
    }
}

// The default language must be the same on a thread that has not used the connector before as on
// the main thread.
void TestTecDocConnector::standardSprache()
{
    QCOMPARE(TecDocConnector::getStandardSprache(), QStringLiteral("deu"));
    QString ausThread;
    QThread *thread = QThread::create([&] { ausThread = TecDocConnector::getStandardSprache(); });
    thread->start();
    // The lambda writes to a local variable by reference, so the thread must have ended before the
    // variable is read and the thread object deleted.
    QVERIFY(thread->wait(10000));
    delete thread;
    QCOMPARE(ausThread, QStringLiteral("deu"));
}

// Sends one request and compares what arrived at the server with what the connector was given:
// method, path, headers and body.
void TestTecDocConnector::kopfzeilenUndBody()
{
    m_server.setAntwort(QStringLiteral("getVersion"),
                        TestTecDocServer::json(QJsonObject{ { "status", 200 }, { "supplierDataVersion", "0724" } }));
    auto c = connector();
    bool ok = false;
    const QJsonDocument anfrage = c->createAnfrage(TecDocConnector::GetVersion, QJsonObject());
    const QJsonDocument antwort = c->sendRequest(ok, anfrage);
    QVERIFY(ok);
    QCOMPARE(antwort.object().value(QStringLiteral("supplierDataVersion")).toString(), QStringLiteral("0724"));

    QCOMPARE(m_server.anzahlAufrufe(), 1);
    const TestHttpServer::Request r = m_server.letzterAufruf().request;
    // The request goes by POST with an empty query, so the parameters travel in the body alone.
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.path, TestTecDocServer::getPfad());
    QVERIFY(r.query.isEmpty());
    QVERIFY(r.encrypted);
    QCOMPARE(r.header("Accept-Encoding"), QByteArray("gzip"));
    QCOMPARE(r.header("Accept-Charset"), QByteArray("utf-8"));
    QCOMPARE(r.header("X-Api-Key"), QByteArray("geheim-api-7"));
    QCOMPARE(r.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
    QCOMPARE(r.header("User-Agent"), QByteArray("VellgrundJsonClient"));
    // The body has to be byte for byte the compact form of the document, which contains no line
    // breaks.
    QCOMPARE(r.body, anfrage.toJson(QJsonDocument::Compact));
    QVERIFY(!r.body.contains('\n'));
}

// With an empty key the header is left out entirely instead of being sent with an empty value.
// hasHeader tells these two cases apart, a comparison of the value might not.
void TestTecDocConnector::ohneApiKeyKeinHeader()
{
    m_server.setAntwort(QStringLiteral("getVersion"), TestTecDocServer::json(QJsonObject{ { "status", 200 } }));
    auto c = connector(QStringLiteral("4711"), QString());
    bool ok = false;
    c->sendRequest(ok, c->createAnfrage(TecDocConnector::GetVersion, QJsonObject()));
    QVERIFY(ok);
    QVERIFY(!m_server.letzterAufruf().request.hasHeader("X-Api-Key"));
}

// The first connector takes its host from the store. Once the entry is removed, a new connector
// falls back to the standard server with the same scheme and path.
void TestTecDocConnector::adresseAusEinstellung()
{
    auto c = connector();
    QCOMPARE(c->getUrl(), QUrl(QStringLiteral("https://%1/pegasus-3-0/services/TecdocToCatDLB.jsonEndpoint")
                                   .arg(m_server.getServer())));
    // cleanup puts this entry back for the tests that follow.
    m_store->remove(TecDocConnector::getServerKey());
    auto standard = connector();
    QCOMPARE(standard->getUrl().scheme(), QStringLiteral("https"));
    QCOMPARE(standard->getUrl().host(), TecDocConnector::getStandardServer());
    // QUrl::port() returns -1 when the address names no port, so the standard address leaves it to
    // the default of https.
    QCOMPARE(standard->getUrl().port(), -1);
    QCOMPARE(standard->getUrl().path(), QStringLiteral("/pegasus-3-0/services/TecdocToCatDLB.jsonEndpoint"));
    QVERIFY(!standard->getUrl().hasQuery());
}

// Each row pairs an answer with the expected outcome. Positive codes are the status member of the
// JSON answer, 0 stands for an answer without one, and negative codes come from the connector
// itself: -1 for failed access, -2 for data it cannot interpret, -3 for JSON that is not an
// object.
void TestTecDocConnector::antworten_data()
{
    QTest::addColumn<Reply>("antwort");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("statusText");
    QTest::addColumn<QString>("fehlerText");

    // The array has two entries, and antworten() relies on that number for successful rows with
    // data.
    const QJsonObject daten{ { "status", 200 }, { "data", QJsonObject{ { "array", QJsonArray{ 1, 2 } } } } };
    QTest::newRow("success") << TestTecDocServer::json(daten) << true << 200 << "" << "";
    QTest::newRow("status only") << TestTecDocServer::json(QJsonObject{ { "status", 200 } }) << true << 200 << ""
                                 << "";
    QTest::newRow("gzip") << TestTecDocServer::gzipJson(daten) << true << 200 << "" << "";
    // The name of the encoding is matched without regard to case.
    QTest::newRow("gzip in capitals")
        << TestTecDocServer::gzipJson(daten, "GZIP") << true << 200 << "" << "";
    // Line breaks and repeated blanks in the service's text are reduced to single blanks, and the
    // result is appended in brackets. Without a text, as in the next row, the brackets are left
    // out too.
    QTest::newRow("401") << TestTecDocServer::fehler(401, QStringLiteral("  API key\n  invalid ")) << false << 401
                         << "API key invalid" << "Ungültige TecDoc-Authentifizierung (API key invalid)";
    QTest::newRow("400 without text") << TestTecDocServer::fehler(400) << false << 400 << ""
                                      << "Ungültige TecDoc-Anfrage";
    QTest::newRow("405") << TestTecDocServer::fehler(405, QStringLiteral("x")) << false << 405 << "x"
                         << "Falscher TecDoc-Methodenzugriff (x)";
    QTest::newRow("413") << TestTecDocServer::fehler(413) << false << 413 << ""
                         << "Zu viele Ergebnise von TecDoc erhalten";
    // The error is in the JSON status while the HTTP exchange itself succeeds, so code 500 and the
    // service's text are kept. In the row named HTTP 500 the transport reports the failure, and
    // the result is -1 even though the body also holds a status.
    QTest::newRow("500 in JSON") << TestTecDocServer::fehler(500, QStringLiteral("db down")) << false << 500
                                 << "db down" << "Interner Fehler am TecDoc-Server (db down)";
    QTest::newRow("unknown status") << TestTecDocServer::fehler(418, QStringLiteral("teapot")) << false << 418
                                    << "teapot" << "Unbekannter Fehler des TecDoc-Servers (teapot)";
    QTest::newRow("no status") << TestTecDocServer::text(R"({"data":{}})") << false << 0 << ""
                               << "Unbekannter Fehler des TecDoc-Servers";
    QTest::newRow("no status with text") << TestTecDocServer::text(R"({"statusText":"kaputt"})") << false << 0
                                         << "kaputt" << "Unbekannter Fehler des TecDoc-Servers (kaputt)";
    QTest::newRow("not JSON") << TestTecDocServer::text("<html>Wartung</html>", "text/html") << false << -2 << ""
                              << "Interpretationsfehler von TecDoc-Daten";
    QTest::newRow("empty body") << TestTecDocServer::text("") << false << -2 << ""
                                << "Interpretationsfehler von TecDoc-Daten";
    QTest::newRow("JSON array") << TestTecDocServer::text("[1,2]") << false << -3 << ""
                                << "Keine Daten von TecDoc erhalten";
    QTest::newRow("broken gzip")
        << TestTecDocServer::text("\x1f\x8b\x08\x00kaputt").withHeader("Content-Encoding", "gzip") << false << -2
        << "" << "Interpretationsfehler von TecDoc-Daten";
    // The body is compressed but announced under another encoding. It is therefore not unpacked,
    // and the compressed bytes fail as JSON.
    QTest::newRow("gzip body not marked") << TestTecDocServer::gzipJson(daten, "br")
                                          << false << -2 << "" << "Interpretationsfehler von TecDoc-Daten";
    QTest::newRow("HTTP 500") << Reply::withStatus(500, R"({"status":500})") << false << -1 << ""
                              << "Fehler beim Zugriff auf den TecDoc-Server";
    QTest::newRow("HTTP 404") << Reply::withStatus(404) << false << -1 << ""
                              << "Fehler beim Zugriff auf den TecDoc-Server";
    QTest::newRow("connection dropped") << Reply::close() << false << -1 << ""
                                        << "Fehler beim Zugriff auf den TecDoc-Server";
}

// Runs one prepared answer through sendRequest and checks each way of learning the outcome: flag,
// document, code, texts and signal.
void TestTecDocConnector::antworten()
{
    QFETCH(Reply, antwort);
    QFETCH(bool, ok);
    QFETCH(int, code);
    QFETCH(QString, statusText);
    QFETCH(QString, fehlerText);

    m_server.setAntwort(QStringLiteral("getBrands"), antwort);
    auto c = connector();
    // Leaves an old error behind, which the exchange has to replace; a successful row must end
    // with 200 and no text. The spy is created afterwards, so it does not count the signal of this
    // call.
    c->setFehler(-3);
    QSignalSpy fehler(c.get(), &TecDocConnector::error);

    // Starts with the opposite of the expected value, so a sendRequest that never sets the flag
    // fails the test.
    bool erfolg = !ok;
    const QJsonDocument ergebnis = c->sendRequest(erfolg, c->createAnfrage(TecDocConnector::GetBrands, QJsonObject()));
    QCOMPARE(erfolg, ok);
    QCOMPARE(ergebnis.isNull(), !ok);
    QCOMPARE(c->getStatusCode(), code);
    QCOMPARE(c->getStatusText(), statusText);
    // The expected wording depends on the row's name: rows beginning with HTTP got an answer with
    // an error, the dropped connection got none. Renaming such a row therefore changes what is
    // expected here.
    if (code == TecDocConnector::ZugriffsFehler) {
        // The exchange did not reach the service: the text names the server
        // and what happened.
        const QString wie = QString::fromLatin1(QTest::currentDataTag()).startsWith(QLatin1String("HTTP"))
                                ? QStringLiteral(" hat mit einem Fehler geantwortet: ")
                                : QStringLiteral(" ist nicht erreichbar: ");
        QVERIFY2(c->getFehlerText().startsWith(fehlerText + QStringLiteral(". Der TecDoc-Server ")
                                               + m_server.getServer() + wie),
                 qPrintable(c->getFehlerText()));
    } else {
        QCOMPARE(c->getFehlerText(), fehlerText);
    }
    QCOMPARE(c->hasFehler(), !ok);
    // A failure is signalled exactly once and a success not at all.
    QCOMPARE(fehler.count(), ok ? 0 : 1);
    // The signal carries the same code as getStatusCode(). For successes the default path must
    // find two entries where the answer has data and none for the answer with only a status.
    if (!ok)
        QCOMPARE(int(fehler.first().first().value<TecDocConnector::ErrorCode>()), code);
    else
        QCOMPARE(TecDocConnector::getAntwortArray(ergebnis, QStringList()).size(),
                 ergebnis.object().contains(QStringLiteral("data")) ? 2 : 0);
}

// Covers codes set directly through setFehler, without any exchange. Code 200 drops the text
// passed along, -5 appends it in brackets, and the unlisted code -8 gets the general text.
void TestTecDocConnector::fehlerTexte_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("statusText");
    QTest::addColumn<QString>("text");
    QTest::newRow("200") << 200 << "" << "";
    QTest::newRow("200 drops the text") << 200 << "x" << "";
    QTest::newRow("-1") << -1 << "" << "Fehler beim Zugriff auf den TecDoc-Server";
    QTest::newRow("-4") << -4 << "" << "Die Artikelnummer des Herstellers muss belegt sein.";
    QTest::newRow("-5") << -5 << "p" << "Die eingestellte Provider-ID kann nicht verwendet werden. (p)";
    QTest::newRow("-6") << -6 << "" << "Der Ländercode \"DE\" ist nicht erlaubt.";
    QTest::newRow("-8") << -8 << "" << "Unbekannter Fehler des TecDoc-Servers";
}

// Setting 200 counts as no error, so it must neither emit the signal nor make hasFehler() true.
void TestTecDocConnector::fehlerTexte()
{
    QFETCH(int, code);
    QFETCH(QString, statusText);
    QFETCH(QString, text);
    auto c = connector();
    QSignalSpy fehler(c.get(), &TecDocConnector::error);
    c->setFehler(code, statusText);
    QCOMPARE(c->getStatusCode(), code);
    QCOMPARE(c->getFehlerText(), text);
    QCOMPARE(fehler.count(), code == 200 ? 0 : 1);
    QCOMPARE(c->hasFehler(), code != 200);
}

// An empty path stands for data and then array. A path that breaks off, runs through a number or
// ends at something other than an array gives an empty array, not an error.
void TestTecDocConnector::antwortArray_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("pfad");
    QTest::addColumn<int>("anzahl");
    QTest::newRow("default path") << QByteArray(R"({"data":{"array":[1,2,3]}})") << QStringList() << 3;
    QTest::newRow("nested path") << QByteArray(R"({"mfrFacets":{"counts":[{"id":1}]}})")
                                 << QStringList{ "mfrFacets", "counts" } << 1;
    QTest::newRow("missing key") << QByteArray(R"({"data":{}})") << QStringList() << 0;
    QTest::newRow("missing object") << QByteArray(R"({"x":1})") << QStringList{ "a", "b", "c" } << 0;
    QTest::newRow("not an array") << QByteArray(R"({"data":{"array":{"a":1}}})") << QStringList() << 0;
    QTest::newRow("path through a number") << QByteArray(R"({"data":5})") << QStringList() << 0;
    QTest::newRow("top level") << QByteArray(R"({"articles":[1,2]})") << QStringList{ "articles" } << 2;
    QTest::newRow("not an object") << QByteArray("[1]") << QStringList() << 0;
}

// Checks the static lookup first and then the same document as a server answer through
// sendAnfrage, so both ways have to find the same number of entries.
void TestTecDocConnector::antwortArray()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, pfad);
    QFETCH(int, anzahl);
    QCOMPARE(TecDocConnector::getAntwortArray(QJsonDocument::fromJson(json), pfad).size(), anzahl);

    // The same through a request with an array answer.
    const QJsonDocument dokument = QJsonDocument::fromJson(json);
    // A top-level array such as [1] cannot take the status member that a successful answer needs,
    // so this row ends after the static check.
    if (!dokument.isObject())
        return;
    QJsonObject antwort = dokument.object();
    antwort.insert(QStringLiteral("status"), 200);
    m_server.setAntwort(QStringLiteral("getKeyValues"), TestTecDocServer::json(antwort));
    auto c = connector();
    bool ok = false;
    QCOMPARE(c->sendAnfrage(ok, TecDocConnector::GetKeyValues, QJsonObject{ { "keyTableId", 73 } }, pfad).size(),
             anzahl);
    // An empty array is no failure: ok is true even for the rows where the path leads nowhere.
    QVERIFY(ok);
    QCOMPARE(m_server.letzterAufruf().parameter.value(QStringLiteral("keyTableId")).toInt(), 73);
}

// Pages hold 100 entries, so 250 entries take pages 1 to 3 with 100, 100 and 50. The rows for 100
// and 101 mark the boundary: 100 must not lead to a request for an empty second page, 101 needs
// one.
void TestTecDocConnector::seiten_data()
{
    QTest::addColumn<int>("gesamt");
    QTest::addColumn<int>("maxSeite");
    QTest::addColumn<QList<int>>("fehlerSeiten");
    QTest::addColumn<QList<int>>("seiten");
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<bool>("ok");

    QTest::newRow("250") << 250 << -1 << QList<int>() << QList<int>{ 1, 2, 3 } << 250 << true;
    QTest::newRow("0") << 0 << -1 << QList<int>() << QList<int>{ 1 } << 0 << true;
    QTest::newRow("exactly 100") << 100 << -1 << QList<int>() << QList<int>{ 1 } << 100 << true;
    QTest::newRow("101") << 101 << -1 << QList<int>() << QList<int>{ 1, 2 } << 101 << true;
    // A limit of 2 ends the query after 200 of 1000 entries and still counts as success. With a
    // limit of 0 the first page is still fetched, and -1 in the other rows leaves the number of
    // pages unrestricted.
    QTest::newRow("page limit") << 1000 << 2 << QList<int>() << QList<int>{ 1, 2 } << 200 << true;
    QTest::newRow("page limit 0") << 1000 << 0 << QList<int>() << QList<int>{ 1 } << 100 << true;
    // A failing page discards what came before: the 200 entries of pages 1 and 2 are not returned,
    // and the result is empty.
    QTest::newRow("third page fails") << 250 << -1 << QList<int>{ 3 } << QList<int>{ 1, 2, 3 } << 0 << false;
    QTest::newRow("first page fails") << 250 << -1 << QList<int>{ 1 } << QList<int>{ 1 } << 0 << false;
}

// Checks both ends of a paged query: the joined entries on the caller's side and the pages asked
// for on the server's side.
void TestTecDocConnector::seiten()
{
    QFETCH(int, gesamt);
    QFETCH(int, maxSeite);
    QFETCH(QList<int>, fehlerSeiten);
    QFETCH(QList<int>, seiten);
    QFETCH(int, anzahl);
    QFETCH(bool, ok);

    // The entries are numbered from 1, so a page that is missing, doubled or out of order shows up
    // in the comparison below.
    QJsonArray eintraege;
    for (int i = 0; i < gesamt; ++i)
        eintraege.append(QJsonObject{ { "linkageTargetId", i + 1 } });
    m_server.setSeiten(QStringLiteral("getLinkageTargets"), QStringLiteral("total"), QStringLiteral("linkageTargets"),
                       eintraege, maxSeite, fehlerSeiten);
    auto c = connector();
    QSignalSpy fehler(c.get(), &TecDocConnector::error);

    bool erfolg = !ok;
    const QJsonArray ergebnis =
        c->sendSeitenAnfrage(erfolg, TecDocConnector::GetLinkageTargets, QJsonObject{ { "linkageTargetType", "P" } });
    QCOMPARE(erfolg, ok);
    QCOMPARE(ergebnis.size(), anzahl);
    for (int i = 0; i < ergebnis.size(); ++i)
        QCOMPARE(ergebnis.at(i).toObject().value(QStringLiteral("linkageTargetId")).toInt(), i + 1);
    // Even a query of several pages reports a failure once only.
    QCOMPARE(fehler.count(), ok ? 0 : 1);

    const QList<TestTecDocServer::Aufruf> aufrufe = m_server.aufrufe(QStringLiteral("getLinkageTargets"));
    // Collects the page numbers in the order of arrival. The caller's field and the country have
    // to be present on each page, not just the first.
    QList<int> gefragt;
    for (const TestTecDocServer::Aufruf &aufruf : aufrufe) {
        gefragt << aufruf.parameter.value(QStringLiteral("page")).toInt();
        QCOMPARE(aufruf.parameter.value(QStringLiteral("perPage")).toInt(), 100);
        QCOMPARE(aufruf.parameter.value(QStringLiteral("linkageTargetType")).toString(), QStringLiteral("P"));
        QCOMPARE(aufruf.parameter.value(QStringLiteral("linkageTargetCountry")).toString(), QStringLiteral("de"));
    }
    // The comparison covers order and number, so a request beyond the last page fails as well.
    QCOMPARE(gefragt, seiten);
}

// For getArticles the count is read from totalMatchingArticles and the entries from articles,
// unlike getLinkageTargets with total and linkageTargets. 130 entries make two pages.
void TestTecDocConnector::seitenArtikelUndOhneZaehler()
{
    QJsonArray artikel;
    for (int i = 0; i < 130; ++i)
        artikel.append(QJsonObject{ { "articleNumber", QString::number(i) } });
    m_server.setSeiten(QStringLiteral("getArticles"), QStringLiteral("totalMatchingArticles"),
                       QStringLiteral("articles"), artikel);
    // This answer has a count and entries under the names used by getLinkageTargets. The connector
    // must not pick them up for getBrands.
    m_server.setAntwort(QStringLiteral("getBrands"),
                        TestTecDocServer::json(QJsonObject{ { "status", 200 }, { "total", 5 },
                                                            { "linkageTargets", QJsonArray{ 1, 2 } } }));
    auto c = connector();
    bool ok = false;
    QCOMPARE(c->sendSeitenAnfrage(ok, TecDocConnector::GetArticles, QJsonObject()).size(), 130);
    QVERIFY(ok);
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getArticles")), 2);

    // Without a count key the result stays empty after the first page.
    QCOMPARE(c->sendSeitenAnfrage(ok, TecDocConnector::GetBrands, QJsonObject()).size(), 0);
    QVERIFY(ok);
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getBrands")), 1);
}

// A service whose count claims far more than its pages hold: the short page
// ends the query instead of an endless run of requests.
void TestTecDocConnector::seitenZaehlerVorausDenEintraegen_data()
{
    QTest::addColumn<int>("eintraegeProSeite");
    QTest::newRow("empty pages") << 0;
    QTest::newRow("one entry per page") << 1;
}

// At 100 entries a page, a count of 2000000000 would mean 20 million requests. A page with fewer
// than 100 entries has to end the query after one call, and its entries are still returned as a
// success.
void TestTecDocConnector::seitenZaehlerVorausDenEintraegen()
{
    QFETCH(int, eintraegeProSeite);
    QJsonArray eintraege;
    for (int i = 0; i < eintraegeProSeite; ++i)
        eintraege.append(QJsonObject{ { "linkageTargetId", i + 1 } });
    m_server.setAntwort(QStringLiteral("getLinkageTargets"),
                        TestTecDocServer::json(QJsonObject{ { "status", 200 }, { "total", 2000000000 },
                                                            { "linkageTargets", eintraege } }));
    auto c = connector();
    bool ok = false;
    QCOMPARE(c->sendSeitenAnfrage(ok, TecDocConnector::GetLinkageTargets, QJsonObject()).size(), eintraegeProSeite);
    QVERIFY(ok);
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getLinkageTargets")), 1);
}

// An abort by the caller is not an error: the exchange returns false and a null document, but the
// status stays 200, the text empty and the signal silent. Callers have to ask isAbgebrochen() to
// tell this case apart.
void TestTecDocConnector::abbruchWaehrendWarten()
{
    m_server.setAntwort(QStringLiteral("getVersion"), Reply::silent());
    auto c = connector();
    QSignalSpy fehler(c.get(), &TecDocConnector::error);
    // Aborting when the server reports the request makes sure that the exchange has really been
    // sent and is waiting for its answer.
    connect(&m_server, &TestHttpServer::requestReceived, c.get(), [&] { c->abort(); });

    QElapsedTimer uhr;
    uhr.start();
    bool ok = true;
    const QJsonDocument antwort = c->sendRequest(ok, c->createAnfrage(TecDocConnector::GetVersion, QJsonObject()));
    // The bound is far below the usual limit of 120000 ms, so the exchange cannot have ended
    // through the time-out.
    QVERIFY(uhr.elapsed() < 10000);
    QVERIFY(!ok);
    QVERIFY(antwort.isNull());
    QCOMPARE(c->getStatusCode(), 200);
    QCOMPARE(c->getFehlerText(), QString());
    QCOMPARE(fehler.count(), 0);
    QCOMPARE(m_server.anzahlAufrufe(), 1);
    QVERIFY(c->isAbgebrochen());

    // The flag stays: a later exchange that has to wait gives up at once.
    uhr.restart();
    bool nochmal = true;
    c->sendRequest(nochmal, c->createAnfrage(TecDocConnector::GetVersion, QJsonObject()));
    QVERIFY(!nochmal);
    QVERIFY(uhr.elapsed() < 10000);
    QCOMPARE(fehler.count(), 0);
}

// The user stops waiting for a stalled catalogue service: the exchange ends
// at once as not waited for, without the error signal that would tell of a
// failure the user did not meet, and the connector serves on.
void TestTecDocConnector::nichtMehrGewartet()
{
    m_server.setAntwort(QStringLiteral("getVersion"), Reply::silent());
    m_server.setAntwort(QStringLiteral("getLanguages"), TestTecDocServer::json(QJsonObject{ { "status", 200 } }));
    auto c = connector();
    QSignalSpy fehler(c.get(), &TecDocConnector::error);
    bool ok = true;
    {
        // The block limits the life of the helper, so the exchange further down runs without it.
        // The helper also records whom the connector waited for and the limit in milliseconds.
        const WartenStopp stopp(&m_server);
        c->sendRequest(ok, c->createAnfrage(TecDocConnector::GetVersion, QJsonObject()));
        QCOMPARE(stopp.gegenstellen, QStringList{ QStringLiteral("TecDoc-Server ") + c->getUrl().authority() });
        QCOMPARE(stopp.grenzen, QList<int>{ 120000 });
    }
    QVERIFY(!ok);
    // Unlike an abort, this outcome has its own status code and a text naming the server. It
    // leaves isAbgebrochen() false, so the next exchange can succeed.
    QCOMPARE(c->getStatusCode(), int(TecDocConnector::NichtGewartet));
    QCOMPARE(c->getFehlerText(), QStringLiteral("Nicht mehr auf die Antwort von TecDoc-Server %1 gewartet.")
                                     .arg(c->getUrl().authority()));
    QCOMPARE(fehler.count(), 0);
    QVERIFY(!c->isAbgebrochen());

    c->sendRequest(ok, c->createAnfrage(TecDocConnector::GetLanguages, QJsonObject()));
    QVERIFY(ok);
}

// Lets the service stay silent with a limit of 0.3 s and follows the time-out through status,
// signal, log and the text for the user.
void TestTecDocConnector::zeitlimit()
{
    m_server.verbinden(m_store, 0.3);
    m_server.setAntwort(QStringLiteral("getVersion"), Reply::silent());
    m_server.setAntwort(QStringLiteral("getLanguages"), TestTecDocServer::json(QJsonObject{ { "status", 200 } }));
    auto c = connector();
    QSignalSpy fehler(c.get(), &TecDocConnector::error);
    // Remembers how long the log is, so that only what this exchange adds is examined.
    const int logLaenge = TestTecDocServer::logInhalt().size();

    QElapsedTimer uhr;
    uhr.start();
    bool ok = true;
    c->sendRequest(ok, c->createAnfrage(TecDocConnector::GetVersion, QJsonObject()));
    // The lower bound lies 50 ms below the limit to allow for timer tolerance. The upper one is
    // generous for slow machines but still well below the usual 120 s.
    QVERIFY(uhr.elapsed() >= 250);
    QVERIFY(uhr.elapsed() < 20000);
    QVERIFY(!ok);
    QCOMPARE(c->getStatusCode(), -1);
    QCOMPARE(fehler.count(), 1);
    QCOMPARE(int(fehler.first().first().value<TecDocConnector::ErrorCode>()), -1);
    const QString log = TestTecDocServer::logInhalt().mid(logLaenge);
    QVERIFY2(log.contains(QStringLiteral("{error}")) && log.contains(QStringLiteral("TecDocConnector::sendRequest"))
                 && log.contains(QStringLiteral("innerhalb von 0,3 s")),
             qPrintable(log));
    // The user reads which server did not answer in time.
    QCOMPARE(c->getFehlerText(),
             QStringLiteral("Fehler beim Zugriff auf den TecDoc-Server. Keine Antwort von TecDoc-Server %1 innerhalb "
                            "von 0,3 s. Bitte versuchen Sie es später erneut.")
                 .arg(m_server.getServer()));

    // The connector is usable afterwards; the time-out is read at every exchange.
    m_server.verbinden(m_store);
    c->sendRequest(ok, c->createAnfrage(TecDocConnector::GetLanguages, QJsonObject()));
    QVERIFY(ok);
    QCOMPARE(c->getStatusCode(), 200);
}

void TestTecDocConnector::zeitlimitGibtMutexFrei()
{
    // The main thread's exchange stalls while holding the process-wide mutex;
    // a worker's exchange waits for it and goes through once the time-out
    // has ended the first one.
    m_server.verbinden(m_store, 1.0);
    m_server.setAntwort(QStringLiteral("getVersion"), Reply::silent());
    m_server.setAntwort(QStringLiteral("getLanguages"),
                        TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("sprachen.json"))));
    auto c = connector();

    QStringList sprachen;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        // The worker has a connector of its own, so the mutex is what the two exchanges have in
        // common.
        TecDocConnector eigener(TecDocZugangsdaten{ QStringLiteral("4711"), QString() }, m_store);
        sprachen = eigener.getSprachen();
    }));
    // The timer fires while sendRequest below is waiting. The running exchange keeps its limit of
    // one second, because the limit is read when an exchange begins; only the worker's later one
    // gets the usual limit.
    QTimer::singleShot(50, c.get(), [&] {
        m_server.verbinden(m_store); // the worker's own exchange may take its time
        worker->start();
    });

    bool ok = true;
    c->sendRequest(ok, c->createAnfrage(TecDocConnector::GetVersion, QJsonObject()));
    // The count is taken right after the return, before the worker's request can be mixed up with
    // the time when the mutex was held.
    const int workerAufrufeBeimEnde = m_server.anzahlAufrufe(QStringLiteral("getLanguages"));
    QVERIFY(!ok);
    QCOMPARE(c->getStatusCode(), -1);
    QVERIFY(worker->isRunning() || worker->isFinished());
    // While the stalled exchange held the mutex, the worker sent nothing.
    QCOMPARE(workerAufrufeBeimEnde, 0);

    // Unlike QThread::wait(), this macro keeps handling events of the main thread while it waits.
    // The list filled by the worker is read only once the thread has finished.
    QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 20000);
    QCOMPARE(sprachen, QStringList({ "de", "en", "qq", "it" }));
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getLanguages")), 1);
}

void TestTecDocConnector::antwortOhneWartezeit()
{
    // An exchange ends as soon as its answer is in. Looking at the reply every
    // 50 ms instead, each exchange took at least that long, however fast the
    // loopback server answered. On a busy machine (or under the sanitizers)
    // an exchange may take that long now and then: exchanges go on until one
    // is quicker, which none ever is with such a look.
    m_server.setAntwort(QStringLiteral("getLanguages"), TestTecDocServer::json(QJsonObject{ { "status", 200 } }));
    auto c = connector();
    // Starting at the largest value guarantees a first pass. The loop then ends with the first
    // exchange under 50 ms or after 200 attempts.
    qint64 kuerzeste = std::numeric_limits<qint64>::max();
    int austausche = 0;
    while (kuerzeste >= 50 && austausche < 200) {
        QElapsedTimer uhr;
        uhr.start();
        bool ok = false;
        c->sendRequest(ok, c->createAnfrage(TecDocConnector::GetLanguages, QJsonObject()));
        kuerzeste = qMin(kuerzeste, uhr.elapsed());
        ++austausche;
        QVERIFY(ok);
    }
    QVERIFY2(kuerzeste < 50, qPrintable(QStringLiteral("%1 ms at the quickest of %2").arg(kuerzeste).arg(austausche)));
    // Each exchange must have reached the server, so a fast time cannot come from an answer that
    // was kept from before.
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getLanguages")), austausche);
}

void TestTecDocConnector::verschachtelterAustausch()
{
    // An event handler of the waiting thread starts its own exchange: the
    // recursive mutex lets it in, and it completes before the outer one.
    m_server.verbinden(m_store, 1.0);
    m_server.setAntwort(QStringLiteral("getVersion"), Reply::silent());
    m_server.setAntwort(QStringLiteral("getLanguages"),
                        TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("sprachen.json"))));
    auto aussen = connector();
    auto innen = connector();
    QStringList sprachen;
    bool innenFertig = false;
    bool aussenWartet = false;
    // The timer is due at once but can fire only when events are handled, which first happens
    // inside the outer exchange's wait. aussenWartet and innenFertig prove that the inner exchange
    // ran there and was complete before the outer one returned.
    QTimer::singleShot(0, aussen.get(), [&] {
        m_server.verbinden(m_store); // the inner exchange may take its time
        aussenWartet = true;
        sprachen = innen->getSprachen();
        innenFertig = true;
    });

    bool ok = true;
    aussen->sendRequest(ok, aussen->createAnfrage(TecDocConnector::GetVersion, QJsonObject()));
    QVERIFY(aussenWartet);
    QVERIFY(innenFertig);
    QCOMPARE(sprachen.size(), 4);
    QVERIFY(!ok);
    // The two connectors keep separate states: the outer one times out with -1 while the inner one
    // ends with 200.
    QCOMPARE(aussen->getStatusCode(), -1);
    QCOMPARE(innen->getStatusCode(), 200);
}

// Deletes the connector from a timer while its own sendRequest is still on the stack. The call has
// to return to the caller without using its members again.
void TestTecDocConnector::geloeschtWaehrendWarten()
{
    m_server.setAntwort(QStringLiteral("getVersion"), Reply::silent());
    // The number of uses must return to this value, which shows that the deleted connector
    // released its share of the settings.
    const int nutzungenVorher = TecDocSettings::getAnzahlNutzungen();
    auto *c = new TecDocConnector(TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("k") }, m_store);
    // QPointer becomes null when the object is destroyed. After the exchange c no longer points to
    // an object, so the checks use only this pointer, the spy and local values.
    QPointer<TecDocConnector> beobachter(c);
    QSignalSpy fehler(c, &TecDocConnector::error);
    QTimer::singleShot(100, [&] {
        c->abort();
        delete c;
    });

    bool ok = true;
    const QJsonDocument antwort = c->sendRequest(ok, c->createAnfrage(TecDocConnector::GetVersion, QJsonObject()));
    QVERIFY(beobachter.isNull());
    QVERIFY(!ok);
    QVERIFY(antwort.isNull());
    QCOMPARE(fehler.count(), 0);
    QCOMPARE(TecDocSettings::getAnzahlNutzungen(), nutzungenVorher);

    // Deleted without abort: the same, and nothing of the connector is touched.
    auto *zweiter = new TecDocConnector(TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("k") }, m_store);
    QTimer::singleShot(100, [&] { delete zweiter; });
    // The paged query has one more level between the caller and the exchange. It too must notice
    // the deletion, stop asking for pages and return an empty array.
    QJsonArray liste = zweiter->sendSeitenAnfrage(ok, TecDocConnector::GetVersion, QJsonObject());
    QVERIFY(!ok);
    QVERIFY(liste.isEmpty());
}

// A server whose certificate is not trusted has to be refused, reported by sslErrors with the
// details and by error with the general code -1.
void TestTecDocConnector::fremdesZertifikat()
{
    TestTecDocServer fremd; // an identity of its own that nobody trusts
    QVERIFY2(fremd.start(), qPrintable(fremd.zertifikat().getFehler()));
    fremd.setAntwort(QStringLiteral("getVersion"), TestTecDocServer::json(QJsonObject{ { "status", 200 } }));
    // Only the address is redirected, the certificate of this second server is not made known to
    // the connector. cleanup sets the address back.
    m_store->setString(TecDocConnector::getServerKey(), fremd.getServer());

    auto c = connector();
    QSignalSpy tls(c.get(), &TecDocConnector::sslErrors);
    QSignalSpy fehler(c.get(), &TecDocConnector::error);
    bool ok = true;
    c->sendRequest(ok, c->createAnfrage(TecDocConnector::GetVersion, QJsonObject()));
    QVERIFY(!ok);
    QCOMPARE(c->getStatusCode(), -1);
    QCOMPARE(fehler.count(), 1);
    QVERIFY(tls.count() >= 1);
    QVERIFY(!tls.first().first().value<QList<QSslError>>().isEmpty());
    // No request arrived, so the connection ended before the headers, and with them the API key,
    // were sent.
    QCOMPARE(fremd.anzahlAufrufe(), 0);
}

// Debug output needs two conditions, the setting and the in-house switch. The test sends one
// request with the setting alone and one with both, then searches the whole log for the API key.
void TestTecDocConnector::debugAusgabeOhneSchluessel()
{
    // The answers are used in turn: the first exchange succeeds, the second gets status 401, so
    // that the log of a failure is covered too.
    m_server.setAntworten(QStringLiteral("getVersion"),
                          { TestTecDocServer::json(QJsonObject{ { "status", 200 }, { "supplierDataVersion", "0815" } }),
                            TestTecDocServer::fehler(401, QStringLiteral("Schluessel falsch")) });
    auto c = connector(QStringLiteral("4711"), QStringLiteral("SEHR-GEHEIM-42"));
    bool ok = false;

    // Debug output without the in-house switch writes nothing.
    c->getSettings()->setDebugOutput(true);
    int anfang = TestTecDocServer::logInhalt().size();
    c->sendRequest(ok, c->createAnfrage(TecDocConnector::GetVersion, QJsonObject()));
    QVERIFY(ok);
    QVERIFY(!TestTecDocServer::logInhalt().mid(anfang).contains(QStringLiteral("TecDoc request:")));

    Tz::setTzOfficeForTesting(true);
    anfang = TestTecDocServer::logInhalt().size();
    c->sendRequest(ok, c->createAnfrage(TecDocConnector::GetVersion, QJsonObject()));
    QVERIFY(!ok);
    const QString log = TestTecDocServer::logInhalt().mid(anfang);
    QVERIFY2(log.contains(QStringLiteral("TecDocConnector::sendRequest")) && log.contains(QStringLiteral("TecDoc request:"))
                 && log.contains(QStringLiteral("\"getVersion\": {"))
                 && log.contains(QStringLiteral("Fehler 401 im JSON-Dokument: Schluessel falsch"))
                 && log.contains(QStringLiteral("TecDoc-Fehler: Ungültige TecDoc-Authentifizierung (Schluessel falsch)")),
             qPrintable(log));
    // The API key goes on the wire only.
    QVERIFY(!TestTecDocServer::logInhalt().contains(QStringLiteral("SEHR-GEHEIM-42")));
    // The key did reach the server, so its absence from the log is not due to a request sent
    // without it.
    QCOMPARE(m_server.letzterAufruf().request.header("X-Api-Key"), QByteArray("SEHR-GEHEIM-42"));
    // The settings object is shared by the connectors of a thread, so the switch is turned off
    // again.
    c->getSettings()->setDebugOutput(false);
}

// Connectors on one thread share a settings object that is counted by use. A value set through one
// is visible through the other and outlives the first connector, and the count returns to its old
// value when both are gone.
void TestTecDocConnector::settingsFreigabe()
{
    const int vorher = TecDocSettings::getAnzahlNutzungen();
    auto erster = connector();
    auto zweiter = connector();
    QCOMPARE(erster->getSettings(), zweiter->getSettings());
    QCOMPARE(TecDocSettings::getAnzahlNutzungen(), vorher + 2);
    erster->getSettings()->setSuche(5, true);
    erster.reset();
    QCOMPARE(TecDocSettings::getAnzahlNutzungen(), vorher + 1);
    QCOMPARE(zweiter->getSettings()->getSuchTyp(), 5);
    zweiter.reset();
    QCOMPARE(TecDocSettings::getAnzahlNutzungen(), vorher);
    // Only if nobody held the settings before the test can the object be gone now. Asking with a
    // null store then gives null instead of a new object.
    if (vorher == 0)
        QCOMPARE(TecDocSettings::instance(nullptr, TecDocSettings::Abfragen), nullptr);

    // A connector on a worker thread has its own settings and releases them there.
    TecDocSettings *imThread = nullptr;
    int nachEnde = -1;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        {
            TecDocConnector c(TecDocZugangsdaten{}, m_store);
            imThread = c.getSettings();
        }
        // The inner block has already destroyed the connector, so the count must be 0. The
        // connector hier is alive on the main thread at that moment, which shows that the count
        // belongs to the thread.
        nachEnde = TecDocSettings::getAnzahlNutzungen();
    }));
    // Exists before the worker starts and until the end, so the two settings objects live at the
    // same time and comparing their addresses is meaningful.
    auto hier = connector();
    thread->start();
    QVERIFY(thread->wait(10000));
    QVERIFY(imThread);
    QVERIFY(imThread != hier->getSettings());
    QCOMPARE(nachEnde, 0);
}

// Fixes the state of a connector before any exchange: status 200, no error, not aborted.
void TestTecDocConnector::grundverhalten()
{
    auto c = connector();
    QCOMPARE(c->getStatusCode(), 200);
    QVERIFY(!c->hasFehler());
    QVERIFY(!c->isAbgebrochen());
    QVERIFY(c->isVersionDirekt());
    QVERIFY(c->getZuletztBaugruppen(1, 10).isEmpty());
    QVERIFY(c->getZuletztEinspeiserIDs(1).isEmpty());
    QVERIFY(c->getZuletztEinspeiser(1).isEmpty());
    // In this class adding a recently used entry has no effect on the list: it is as empty
    // afterwards as before.
    c->addZuletztBaugruppe(1, 5, 10);
    c->addZuletztEinspeiser(1, 5, 10);
    QVERIFY(c->getZuletztBaugruppen(1, 10).isEmpty());
    // Type 7 still has a letter, while 8 and -1 lie outside the range and give an empty string.
    QCOMPARE(TecDocConnector::getLinkageTargetTyp(5), QStringLiteral("M"));
    QCOMPARE(TecDocConnector::getLinkageTargetTyp(7), QStringLiteral("U"));
    QCOMPARE(TecDocConnector::getLinkageTargetTyp(8), QString());
    QCOMPARE(TecDocConnector::getLinkageTargetTyp(-1), QString());
}

// Creates a QCoreApplication without a GUI, which is enough for the timers and network events the
// exchanges depend on. The moc file is included below because the class with Q_OBJECT is declared
// in a source file and not in a header.
QTEST_GUILESS_MAIN(TestTecDocConnector)
#include "tst_tecdocconnector.moc"
