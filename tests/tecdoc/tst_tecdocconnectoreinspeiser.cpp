/*
 * Drives a TecDocConnector against a test server and checks what it returns for suppliers, their
 * addresses and web site, languages and data version. The server is started and tied to the
 * settings store once; before each test run the recorded requests, the prepared answers and the
 * stored TecDoc settings are cleared, so request counts in the tests are absolute. A test prepares
 * answers by operation name, takes a fresh connector and compares results together with the number
 * of requests, which shows what the connector keeps and what it asks again. Log text and stored
 * settings are compared where they belong to the result. The last test swaps in a subclass to see
 * which requests pass through the virtual sendRequest().
 */
#include "tecdoc/tecdocconnector.h"

#include "tecdoc/tecdocsettings.h"
#include "tests/support/testtecdocserver.h"
#include "utils/import/sprache.h"
#include "utils/tzsettings.h"

#include <QtTest>

#include <memory>

using Reply = TestHttpServer::Reply;

namespace {

// A connector whose request path answers from a table first, as the
// ordering client's caching subclass does.
class AntwortConnector : public TecDocConnector
{
public:
    using TecDocConnector::TecDocConnector;

    // Takes the operation from the request's first key and looks it up in the table. A hit sets
    // status 200 and ok itself, because the base class, which would otherwise do the exchange, is
    // not called; a miss goes on to the base class and so to the server.
    QJsonDocument sendRequest(bool &ok, const QJsonDocument &anfrage) override
    {
        // Counted before the lookup, so hits and misses both show up in the total.
        ++aufrufe;
        // value(0) gives an empty string for a request without keys, where at(0) would be out of
        // range.
        const QString operation = anfrage.object().keys().value(0);
        if (antworten.contains(operation)) {
            setFehler(200);
            ok = true;
            return QJsonDocument(antworten.value(operation));
        }
        return TecDocConnector::sendRequest(ok, anfrage);
    }
    // While this is true, getDatenVersion() does not go through the override above; the last test
    // switches it to reach both ways.
    bool isVersionDirekt() override { return direkt; }

    // Keyed by operation name, for example "getBrands"; the value is the complete answer, status
    // included where the test gives one.
    QHash<QString, QJsonObject> antworten;
    bool direkt = true;
    int aufrufe = 0;
};

// Builds a language answer whose records carry nothing but the code. An empty list gives an empty
// data array, which the "nothing offered" row needs.
QJsonObject sprachAntwort(const QStringList &codes)
{
    QJsonArray eintraege;
    for (const QString &code : codes)
        eintraege.append(QJsonObject{ { "languageCode", code } });
    return TestTecDocServer::datenArray(eintraege);
}

} // namespace

class TestTecDocConnectorEinspeiser : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once and init() before each test function and each of its data
    // rows. A slot ending in _data fills the table for the slot of the same name.
    void initTestCase();
    void init();

    void einspeiserEinmalGeladen();
    void einspeiserFehlerUndLeereAntwort();
    void adressen();
    void webseite_data();
    void webseite();
    void sprachen();
    void spracheSetzen_data();
    void spracheSetzen();
    void datenVersion_data();
    void datenVersion();
    void anfragenGehenDurchVirtuellenWeg();

private:
    // Each caller gets its own connector, so lists kept by one connector cannot answer a request
    // in another test or row.
    std::unique_ptr<TecDocConnector> connector();

    // Shared by all connectors here and obtained from TzSettings::instance(); the test does not
    // delete it.
    TzSettings *m_store = nullptr;
    TestTecDocServer m_server;
};

void TestTecDocConnectorEinspeiser::initTestCase()
{
    m_store = TzSettings::instance(TzSettings::PelmoraKordo);
    // QVERIFY2 returns on failure, so the store is not connected to a server that did not start.
    QVERIFY2(m_server.start(), qPrintable(m_server.zertifikat().getFehler()));
    m_server.verbinden(m_store);
}

void TestTecDocConnectorEinspeiser::init()
{
    // The tests compare request counts as fixed numbers, so the recording has to start empty for
    // each row.
    m_server.clearRequests();
    m_server.removeAntworten();
    // datenVersion() can leave a stored "cache" value of false. Without this removal the next row
    // would fail at its check that the cache is on.
    m_store->remove(TecDocSettings::getSettingsKey());
}

std::unique_ptr<TecDocConnector> TestTecDocConnectorEinspeiser::connector()
{
    // The first credential comes back as the "provider" parameter that einspeiserEinmalGeladen()
    // expects.
    return std::make_unique<TecDocConnector>(TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("k") },
                                             m_store);
}

void TestTecDocConnectorEinspeiser::einspeiserEinmalGeladen()
{
    m_server.setAntwort(QStringLiteral("getBrands"),
                        TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("einspeiser.json"))));
    auto c = connector();
    // The log may already hold text from earlier steps; remembering its length lets the test look
    // at what the next call adds.
    const int logAnfang = TestTecDocServer::logInhalt().size();

    bool ok = false;
    const QList<QPair<int, QString>> einspeiser = c->getEinspeiser(ok);
    QVERIFY(ok);
    // Upper-case names in name order; the second ALPHA was skipped.
    QCOMPARE(einspeiser, (QList<QPair<int, QString>>{ { 30, "ALPHA" }, { 12, "BETA BREMSEN" }, { 4, "ZETA FILTER" } }));
    const QString log = TestTecDocServer::logInhalt().mid(logAnfang);
    QVERIFY2(log.contains(QStringLiteral("TecDocConnector::ensureEinspeiserLoaded(): Der Einspeiser ALPHA mit "
                                         "Einspeiser-ID 31 ist bereits mit der Einspeiser-ID 30 vorhanden. Der "
                                         "doppelte Eintrag wird daher ignoriert.")),
             qPrintable(log));

    // The list comes from one request; the checks below then show that lookups are answered from
    // it.
    QCOMPARE(m_server.anzahlAufrufe(), 1);
    const QJsonObject p = m_server.letzterAufruf().parameter;
    // The whole object is compared, so an additional parameter fails the test just as a missing
    // one does.
    QCOMPARE(p, (QJsonObject{ { "articleCountry", "de" },
                              { "includeDataSupplierLogo", true },
                              { "country", "de" },
                              { "lang", "de" },
                              { "provider", "4711" } }));

    QVERIFY(c->ensureEinspeiserLoaded());
    QCOMPARE(c->getEinspeiserName(12), QStringLiteral("BETA BREMSEN"));
    // 31 is the ID of the skipped second ALPHA. It is as unknown as 999, and both give an empty
    // name without a new request.
    QCOMPARE(c->getEinspeiserName(31), QString());
    QCOMPARE(c->getEinspeiserName(999), QString());
    QCOMPARE(m_server.anzahlAufrufe(), 1);

    // reset() drops the kept list, so the next name lookup loads it again: 1 request before, 2
    // after.
    c->reset();
    QCOMPARE(c->getEinspeiserName(4), QStringLiteral("ZETA FILTER"));
    QCOMPARE(m_server.anzahlAufrufe(), 2);
}

void TestTecDocConnectorEinspeiser::einspeiserFehlerUndLeereAntwort()
{
    // The three answers are used up in this order: getEinspeiser() gets the 401,
    // ensureEinspeiserLoaded() the empty array and getEinspeiserName() the full list. That makes 3
    // requests.
    m_server.setAntworten(QStringLiteral("getBrands"),
                          { TestTecDocServer::fehler(401, QStringLiteral("nein")),
                            TestTecDocServer::json(TestTecDocServer::datenArray(QJsonArray())),
                            TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("einspeiser.json"))) });
    auto c = connector();
    QSignalSpy fehler(c.get(), &TecDocConnector::error);
    // Starts as the opposite of the expected value, so the check fails if the method leaves ok
    // alone.
    bool ok = true;
    QVERIFY(c->getEinspeiser(ok).isEmpty());
    QVERIFY(!ok);
    QCOMPARE(fehler.count(), 1);
    QCOMPARE(c->getStatusCode(), 401);

    // An empty answer is a success, but the next call asks again.
    QVERIFY(c->ensureEinspeiserLoaded());
    QCOMPARE(c->getEinspeiserName(30), QStringLiteral("ALPHA"));
    QCOMPARE(m_server.anzahlAufrufe(), 3);
}

void TestTecDocConnectorEinspeiser::adressen()
{
    m_server.setAntwort(QStringLiteral("getBrands"),
                        TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("einspeiser-adressen.json"))));
    auto c = connector();
    bool ok = true;
    // ID 0 is turned down before anything is sent: ok becomes false and the request count stays at
    // 0.
    QVERIFY(c->getEinspeiserAdressen(ok, 0).isEmpty());
    QVERIFY(!ok);
    QCOMPARE(m_server.anzahlAufrufe(), 0);

    const QMap<int, QJsonObject> adressen = c->getEinspeiserAdressen(ok, 30);
    QVERIFY(ok);
    // The map is keyed by address type. The entry stored under 0 is the one the fixture names
    // "ohne Typ", an address without a type.
    QCOMPARE(adressen.keys(), (QList<int>{ 0, 1, 2 }));
    QCOMPARE(adressen.value(1).value("city").toString(), QStringLiteral("Hamburg"));
    QCOMPARE(adressen.value(2).value("city").toString(), QStringLiteral("München"));
    QCOMPARE(adressen.value(0).value("name").toString(), QStringLiteral("ohne Typ"));
    const QJsonObject p = m_server.letzterAufruf().parameter;
    // QJsonValue(30) is a number, so sending the ID as the text "30" would fail here.
    QCOMPARE(p.value("dataSupplierIds"), QJsonValue(30));
    QCOMPARE(p.value("includeAddressDetails"), QJsonValue(true));
    QCOMPARE(p.value("articleCountry"), QJsonValue("de"));

    // Not kept: every call asks.
    c->getEinspeiserAdressen(ok, 30);
    QCOMPARE(m_server.anzahlAufrufe(), 2);

    // A supplier without data is a success with an empty map, which callers can tell from the
    // refused ID 0 only by ok.
    m_server.setAntwort(QStringLiteral("getBrands"), TestTecDocServer::json(TestTecDocServer::datenArray({})));
    QVERIFY(c->getEinspeiserAdressen(ok, 30).isEmpty());
    QVERIFY(ok);
}

void TestTecDocConnectorEinspeiser::webseite_data()
{
    QTest::addColumn<QJsonValue>("www");
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("url");
    QTest::newRow("without scheme") << QJsonValue("www.alpha.example") << 1 << "http://www.alpha.example";
    QTest::newRow("https stays") << QJsonValue("https://alpha.example/de") << 1 << "https://alpha.example/de";
    // The expected text is built through QUrl as well, because the connector's result is compared
    // after QUrl has parsed it and may have changed its spelling.
    QTest::newRow("capitals get a prefix") << QJsonValue("HTTP://ALPHA.EXAMPLE") << 1
                                           << QUrl::fromUserInput("http://HTTP://ALPHA.EXAMPLE").toString();
    // A null value makes the test leave the field out of the address altogether; the result is an
    // empty URL, still with ok true.
    QTest::newRow("no www") << QJsonValue() << 1 << "";
    QTest::newRow("only other type") << QJsonValue("www.alpha.example") << 2 << "";
}

void TestTecDocConnectorEinspeiser::webseite()
{
    QFETCH(QJsonValue, www);
    QFETCH(int, typ);
    QFETCH(QString, url);
    QJsonObject adresse{ { "addressType", typ } };
    // Adding a null here would test a field that is present but null instead of a missing one.
    if (!www.isNull())
        adresse.insert(QStringLiteral("wwwURL"), www);
    const QJsonObject einspeiser{ { "dataSupplierId", 30 }, { "addressDetails", QJsonArray{ adresse } } };
    m_server.setAntwort(QStringLiteral("getBrands"),
                        TestTecDocServer::json(TestTecDocServer::datenArray(QJsonArray{ einspeiser })));
    auto c = connector();
    bool ok = false;
    QCOMPARE(c->getEinspeiserWebseite(ok, 30).toString(), url);
    QVERIFY(ok);

    // For ID 0 ok still reads true after the call, unlike with getEinspeiserAdressen(), which
    // reports false. The count of 1 shows that nothing was sent.
    ok = true;
    QVERIFY(c->getEinspeiserWebseite(ok, 0).isEmpty());
    QVERIFY(ok);
    QCOMPARE(m_server.anzahlAufrufe(), 1);
}

void TestTecDocConnectorEinspeiser::sprachen()
{
    // The first call meets the 500 and gives an empty list with one error signal. That failure is
    // not kept, so the second call asks again and gets the fixture.
    m_server.setAntworten(QStringLiteral("getLanguages"),
                          { TestTecDocServer::fehler(500),
                            TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("sprachen.json"))) });
    auto c = connector();
    QSignalSpy fehler(c.get(), &TecDocConnector::error);
    QVERIFY(c->getSprachen().isEmpty());
    QCOMPARE(fehler.count(), 1);

    QCOMPARE(c->getSprachen(), QStringList({ "de", "en", "qq", "it" }));
    // "qq" is among the two-letter codes but has no three-letter one, so it drops out here: four
    // codes become three. The list already loaded is used, which is why the count stays at 2.
    QCOMPARE(c->getSprachenAlpha3(), QStringList({ "deu", "eng", "ita" }));
    QCOMPARE(m_server.anzahlAufrufe(), 2);
    const TestTecDocServer::Aufruf aufruf = m_server.letzterAufruf();
    QCOMPARE(aufruf.operation, QStringLiteral("getLanguages"));
    // QJsonObject returns its keys sorted. These three are also part of the supplier request; the
    // language request adds nothing of its own.
    QCOMPARE(aufruf.parameter.keys(), QStringList({ "country", "lang", "provider" }));

    c->reset();
    c->getSprachen();
    QCOMPARE(m_server.anzahlAufrufe(), 3);
}

// An empty alpha2 means that the request language must stay as it was before the call. The
// warnings are listed in the order of the log lines, one entry for each line.
void TestTecDocConnectorEinspeiser::spracheSetzen_data()
{
    QTest::addColumn<QStringList>("angeboten");
    QTest::addColumn<QString>("vorher");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("alpha2");
    QTest::addColumn<QStringList>("warnungen");

    QTest::newRow("offered") << QStringList{ "de", "en" } << "" << "eng" << "en" << QStringList();
    QTest::newRow("upper-case code") << QStringList{ "de", "en" } << "" << "ENG" << "en" << QStringList();
    // "fra" becomes "fr", which is not offered. German is preferred as the replacement if it is
    // offered, then the first language offered, and with an empty offer German is used all the
    // same; the next two rows cover those cases.
    QTest::newRow("not offered, German is")
        << QStringList{ "de", "en" } << "" << "fra" << "de"
        << QStringList{ "Ungültiger TecDoc-Sprachcode fr; vorhanden sind: de, en", "Es wird die Sprache de verwendet" };
    QTest::newRow("not offered, first one")
        << QStringList{ "en", "it" } << "" << "fra" << "en"
        << QStringList{ "Ungültiger TecDoc-Sprachcode fr; vorhanden sind: en, it", "Es wird die Sprache en verwendet" };
    QTest::newRow("nothing offered") << QStringList() << "" << "fra" << "de"
                                     << QStringList{ "Ungültiger TecDoc-Sprachcode fr; vorhanden sind: ",
                                                     "Es wird Deutsch verwendet" };
    // "qqq" has no two-letter form, so the message shows an empty code and no replacement is
    // chosen: the language set before, "it", remains.
    QTest::newRow("unknown code keeps the language")
        << QStringList{ "en", "it" } << "ita" << "qqq" << "it"
        << QStringList{ "Ungültiger TecDoc-Sprachcode ; vorhanden sind: en, it" };
    // Setting "ita" first already falls back to "de" here, as only "de" and "en" are offered. The
    // two-letter "en" then leaves that "de" in place without a warning.
    QTest::newRow("two letters change nothing") << QStringList{ "de", "en" } << "ita" << "en" << "" << QStringList();
}

void TestTecDocConnectorEinspeiser::spracheSetzen()
{
    QFETCH(QStringList, angeboten);
    QFETCH(QString, vorher);
    QFETCH(QString, code);
    QFETCH(QString, alpha2);
    QFETCH(QStringList, warnungen);
    m_server.setAntwort(QStringLiteral("getLanguages"), TestTecDocServer::json(sprachAntwort(angeboten)));
    auto c = connector();
    QCOMPARE(c->getSpracheAlpha3(), QStringLiteral("deu"));
    if (!vorher.isEmpty())
        c->setSpracheAlpha3(vorher);
    const QString sprachVorher = c->getAnfrageSprache(TecDocConnector::GetArticles);

    // Read after the earlier language was set, so warnings caused by that step do not count
    // towards the expected ones.
    const int logAnfang = TestTecDocServer::logInhalt().size();
    c->setSpracheAlpha3(code);
    const QString log = TestTecDocServer::logInhalt().mid(logAnfang);
    const QString erwartet = alpha2.isEmpty() ? sprachVorher : alpha2;
    QCOMPARE(c->getAnfrageSprache(TecDocConnector::GetArticles), erwartet);
    QCOMPARE(c->getSpracheAlpha3(), Sprache::getAlpha3(erwartet));

    const QStringList zeilen = log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Has to come before the loop: equal sizes keep zeilen.at(i) in range and also rule out
    // additional log lines.
    QCOMPARE(zeilen.size(), warnungen.size());
    for (int i = 0; i < warnungen.size(); ++i) {
        QVERIFY2(zeilen.at(i).contains(QStringLiteral("{warning}")), qPrintable(zeilen.at(i)));
        // The function as the compiler names it: "const QString&" or "const QString &".
        const QRegularExpression meldung(QStringLiteral("TecDocConnector::setSpracheAlpha3\\(const QString ?&\\): ")
                                         + QRegularExpression::escape(warnungen.at(i)));
        QVERIFY2(zeilen.at(i).contains(meldung), qPrintable(zeilen.at(i)));
    }
    // Even when the language is set twice the offer is requested at most once, since the connector
    // keeps it.
    QVERIFY(m_server.anzahlAufrufe() <= 1);
}

void TestTecDocConnectorEinspeiser::datenVersion_data()
{
    QTest::addColumn<Reply>("antwort");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("cacheDanach");
    QTest::addColumn<bool>("logZeile");

    // The text is trimmed but stays text, so " 0724 " gives "0724" with its leading zero. A number
    // is accepted too and written out in full.
    QTest::newRow("text") << TestTecDocServer::json(QJsonObject{ { "status", 200 }, { "supplierDataVersion", " 0724 " } })
                          << "0724" << true << true << false;
    QTest::newRow("number") << TestTecDocServer::json(QJsonObject{ { "status", 200 }, { "supplierDataVersion", 20240601 } })
                            << "20240601" << true << true << false;
    // A successful exchange without a usable version switches the cache off and logs it. A failed
    // exchange, in the last row, leaves the cache on and does not write that log line.
    QTest::newRow("missing") << TestTecDocServer::json(QJsonObject{ { "status", 200 } }) << "" << false << false << true;
    QTest::newRow("blank") << TestTecDocServer::json(QJsonObject{ { "status", 200 }, { "supplierDataVersion", "  " } })
                           << "" << false << false << true;
    QTest::newRow("failed exchange") << TestTecDocServer::fehler(500) << "" << false << true << false;
}

void TestTecDocConnectorEinspeiser::datenVersion()
{
    QFETCH(Reply, antwort);
    QFETCH(QString, version);
    QFETCH(bool, ok);
    QFETCH(bool, cacheDanach);
    QFETCH(bool, logZeile);
    m_server.setAntwort(QStringLiteral("getVersion"), antwort);
    auto c = connector();
    // Precondition for the rows that expect the cache to be switched off: with the stored settings
    // removed, it is on by default.
    QVERIFY(c->getSettings()->isCache());
    const int logAnfang = TestTecDocServer::logInhalt().size();

    bool erfolg = !ok;
    QCOMPARE(c->getDatenVersion(erfolg), version);
    QCOMPARE(erfolg, ok);
    QCOMPARE(c->getSettings()->isCache(), cacheDanach);
    // Read from the store and not from the connector, to see whether the change was saved. init()
    // removed the key, so a "cache" entry can only come from this test.
    const QJsonObject gespeichert = m_store->getJson(TecDocSettings::getSettingsKey()).object();
    // Switched off and saved at once, or not touched at all.
    QCOMPARE(gespeichert.contains(QStringLiteral("cache")), !cacheDanach);
    if (!cacheDanach)
        QCOMPARE(gespeichert.value(QStringLiteral("cache")), QJsonValue(false));
    QCOMPARE(TestTecDocServer::logInhalt().mid(logAnfang).contains(QStringLiteral("Keine Datenversion erhalten")),
             logZeile);
    QCOMPARE(m_server.letzterAufruf().operation, QStringLiteral("getVersion"));
    QCOMPARE(m_server.letzterAufruf().parameter.keys(), QStringList({ "country", "lang", "provider" }));
}

void TestTecDocConnectorEinspeiser::anfragenGehenDurchVirtuellenWeg()
{
    // Server and table give different versions, so the returned text tells which way the request
    // took.
    m_server.setAntwort(QStringLiteral("getVersion"),
                        TestTecDocServer::json(QJsonObject{ { "status", 200 }, { "supplierDataVersion", "vom Dienst" } }));
    AntwortConnector c(TecDocZugangsdaten{ QStringLiteral("4711"), QString() }, m_store);
    c.antworten.insert(QStringLiteral("getVersion"), QJsonObject{ { "status", 200 }, { "supplierDataVersion", "gespeichert" } });
    c.antworten.insert(QStringLiteral("getLanguages"), sprachAntwort({ "de", "fr" }));
    // The name is given in lower case and expected as "X" below, so answers from the table get the
    // same treatment as those of the server.
    c.antworten.insert(QStringLiteral("getBrands"),
                       TestTecDocServer::datenArray(QJsonArray{ QJsonObject{ { "dataSupplierId", 8 }, { "mfrName", "x" } } }));

    bool ok = false;
    // The data version bypasses the subclass while it asks for that.
    QCOMPARE(c.getDatenVersion(ok), QStringLiteral("vom Dienst"));
    QCOMPARE(c.aufrufe, 0);
    c.direkt = false;
    QCOMPARE(c.getDatenVersion(ok), QStringLiteral("gespeichert"));
    QCOMPARE(c.aufrufe, 1);

    QCOMPARE(c.getSprachen(), QStringList({ "de", "fr" }));
    QCOMPARE(c.getEinspeiserName(8), QStringLiteral("X"));
    // One call for the version, one for the languages and one for the suppliers. The server saw
    // just the first, direct version request.
    QCOMPARE(c.aufrufe, 3);
    QCOMPARE(m_server.anzahlAufrufe(), 1);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file has to be included
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestTecDocConnectorEinspeiser)
#include "tst_tecdocconnectoreinspeiser.moc"
