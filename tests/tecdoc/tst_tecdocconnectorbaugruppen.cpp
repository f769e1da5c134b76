/*
 * Runs the connector's queries for assembly group trees, parent groups and generic articles
 * against a local server that gives canned answers. Each test builds its own connector, calls it,
 * then checks both the result and what reached the server: the parameters of the last call and the
 * number of calls. Those counts are how the tests tell a stored tree from a newly fetched one. The
 * server and the settings are shared by the whole run, so init() puts the answers and the counters
 * back before each test and each data row.
 */
#include "tecdoc/tecdocconnector.h"

#include "tests/support/testtecdocserver.h"
#include "utils/tzsettings.h"

#include <QJsonArray>

#include <QtTest>

#include <memory>

using ID = TecDocFahrzeug::FahrzeugID;
using Reply = TestHttpServer::Reply;

class TestTecDocConnectorBaugruppen : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, and init() before each test function and each
    // of its data rows.
    void initTestCase();
    void init();

    void baugruppenTyp_data();
    void baugruppenTyp();
    void baumAusDemSpeicher();
    void baumMitFahrzeug();
    void baumJeSprache();
    void baumEigenerProvider();
    void baumFehler_data();
    void baumFehler();
    void vaterBaugruppe_data();
    void vaterBaugruppe();
    void vaterBaugruppeFehler();
    void generischeArtikel_data();
    void generischeArtikel();
    void generischeArtikelFehler();

private:
    std::unique_ptr<TecDocConnector> connector(const QString &provider = QStringLiteral("4711"));
    static QStringList namen(const QList<TecDocBaugruppe> &liste);

    // Not owned here: the pointer comes from TzSettings::instance() and is handed to each
    // connector.
    TzSettings *m_store = nullptr;
    TestTecDocServer m_server;
};

void TestTecDocConnectorBaugruppen::initTestCase()
{
    m_store = TzSettings::instance(TzSettings::PelmoraKordo);
    // A failure here ends the function before the settings are connected to the server, and Qt
    // Test then skips the tests.
    QVERIFY2(m_server.start(), qPrintable(m_server.zertifikat().getFehler()));
    m_server.verbinden(m_store);
}

void TestTecDocConnectorBaugruppen::init()
{
    m_server.clearRequests();
    // Has to come before the setAntwort() calls, or it would drop the standard answers again.
    m_server.removeAntworten();
    m_server.setAntwort(QStringLiteral("getArticles"),
                        TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("baugruppen-pkw.json"))));
    m_server.setAntwort(QStringLiteral("getLanguages"),
                        TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("sprachen.json"))));
}

// A new connector starts with no stored trees, so the first query in a test has to reach the
// server. Tests that check storing must therefore keep using the same connector.
std::unique_ptr<TecDocConnector> TestTecDocConnectorBaugruppen::connector(const QString &provider)
{
    return std::make_unique<TecDocConnector>(TecDocZugangsdaten{ provider, QStringLiteral("k") }, m_store);
}

QStringList TestTecDocConnectorBaugruppen::namen(const QList<TecDocBaugruppe> &liste)
{
    QStringList n;
    for (const TecDocBaugruppe &b : liste)
        n << b.getName();
    return n;
}

// Each row goes from vehicle type to index to letter. Type 2, for example, gives index 3 and so
// "O", just like type 1, while -1 and 5 both end at index 0 and "U".
void TestTecDocConnectorBaugruppen::baugruppenTyp_data()
{
    QTest::addColumn<int>("fahrzeugTyp");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("buchstabe");

    QTest::newRow("none") << -1 << 0 << "U";
    QTest::newRow("passenger cars") << 0 << 1 << "P";
    QTest::newRow("commercial") << 1 << 3 << "O";
    QTest::newRow("L asks like commercial") << 2 << 3 << "O";
    QTest::newRow("other") << 5 << 0 << "U";
}

void TestTecDocConnectorBaugruppen::baugruppenTyp()
{
    QFETCH(int, fahrzeugTyp);
    QFETCH(int, index);
    QFETCH(QString, buchstabe);

    QCOMPARE(TecDocConnector::getBaugruppenTypIndex(fahrzeugTyp), index);
    // Takes the index from the row, not the result of the line before, so the two conversions are
    // checked independently.
    QCOMPARE(TecDocConnector::getBaugruppenTyp(index), buchstabe);

    auto c = connector();
    bool ok = false;
    const QList<TecDocBaugruppe> liste = c->getBaugruppen(ok, ID(fahrzeugTyp, 0));
    QVERIFY(ok);
    QCOMPARE(liste.size(), 13);
    QCOMPARE(liste.first().getName(), QStringLiteral("Bremsanlage"));
    // The groups carry the vehicle type that was asked for, not the index: for type 2 the request
    // says "O", but the groups say 2.
    QCOMPARE(int(liste.first().getTyp()), fahrzeugTyp);

    const QJsonObject parameter = m_server.letzterAufruf().parameter;
    // With -1 as the default, a missing perPage fails here instead of passing as 0.
    QCOMPARE(parameter.value("perPage").toInt(-1), 0);
    // Compares the whole object, so an additional option would fail as well as a missing one.
    QCOMPARE(parameter.value("assemblyGroupFacetOptions").toObject(),
             QJsonObject({ { "enabled", true }, { "assemblyGroupType", buchstabe }, { "includeCompleteTree", true } }));
    QVERIFY(!parameter.contains("linkageTargetType"));
    QVERIFY(!parameter.contains("linkageTargetId"));
    QCOMPARE(parameter.value("articleCountry").toString(), QStringLiteral("de"));
}

void TestTecDocConnectorBaugruppen::baumAusDemSpeicher()
{
    auto c = connector();
    bool ok = false;
    const QList<TecDocBaugruppe> erste = c->getBaugruppen(ok, ID(0, 0));
    QVERIFY(ok);
    // Set back so that the answer from the store has to set it to true itself.
    ok = false;
    // Same type and language: from the connector, and ok all the same.
    const QList<TecDocBaugruppe> zweite = c->getBaugruppen(ok, ID(0, -4));
    QVERIFY(ok);
    QCOMPARE(zweite, erste);
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getArticles")), 1);

    // Type L shares the tree of commercial vehicles, but not type 0's.
    c->getBaugruppen(ok, ID(2, 0));
    c->getBaugruppen(ok, ID(1, 0));
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getArticles")), 2);
    // An invalid id of no type is the tree of type index 0.
    c->getBaugruppen(ok, ID(-1, 77));
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getArticles")), 3);

    // The stored tree keeps the type it was first fetched for.
    QCOMPARE(int(c->getBaugruppen(ok, ID(1, 0)).first().getTyp()), 2);

    // reset() drops the stored trees, so type 0, fetched at the start, costs a fourth call.
    c->reset();
    c->getBaugruppen(ok, ID(0, 0));
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getArticles")), 4);
}

void TestTecDocConnectorBaugruppen::baumMitFahrzeug()
{
    auto c = connector();
    bool ok = false;
    const QList<TecDocBaugruppe> liste = c->getBaugruppen(ok, ID(1, 4711));
    QVERIFY(ok);
    QCOMPARE(int(liste.first().getTyp()), 1);
    QJsonObject parameter = m_server.letzterAufruf().parameter;
    QCOMPARE(parameter.value("linkageTargetType").toString(), QStringLiteral("O"));
    QCOMPARE(parameter.value("linkageTargetId").toInt(), 4711);
    QCOMPARE(parameter.value("assemblyGroupFacetOptions").toObject().value("assemblyGroupType").toString(),
             QStringLiteral("O"));

    // Trees for a vehicle are asked every time and do not fill the store.
    c->getBaugruppen(ok, ID(1, 4711));
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getArticles")), 2);
    // Same type without a vehicle: had the two calls before filled the store, the count would stay
    // at 2.
    c->getBaugruppen(ok, ID(1, 0));
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getArticles")), 3);
    // The object read earlier is a copy of the previous call's parameters, so it has to be read
    // again.
    parameter = m_server.letzterAufruf().parameter;
    QVERIFY(!parameter.contains("linkageTargetId"));
}

void TestTecDocConnectorBaugruppen::baumJeSprache()
{
    auto c = connector();
    bool ok = false;
    c->getBaugruppen(ok, ID(0, 0));
    QCOMPARE(m_server.letzterAufruf().parameter.value("lang").toString(), QStringLiteral("de"));

    c->setSpracheAlpha3(QStringLiteral("eng"));
    c->getBaugruppen(ok, ID(0, 0));
    // The tree is stored per language as well as per type: the German one must not answer for
    // English.
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getArticles")), 2);
    QCOMPARE(m_server.letzterAufruf().parameter.value("lang").toString(), QStringLiteral("en"));
    c->getBaugruppen(ok, ID(0, 0));
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getArticles")), 2);

    // Back to German: the first tree is still there.
    c->setSpracheAlpha3(QStringLiteral("deu"));
    c->getBaugruppen(ok, ID(0, 0));
    QVERIFY(ok);
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getArticles")), 2);
}

void TestTecDocConnectorBaugruppen::baumEigenerProvider()
{
    // Under the maker's own provider id the language is German outside the
    // maker's machines, and so is the key of the stored tree.
    auto c = connector(TecDocConnector::getEigeneProviderId());
    bool ok = false;
    c->getBaugruppen(ok, ID(0, 0));
    c->setSpracheAlpha3(QStringLiteral("eng"));
    c->getBaugruppen(ok, ID(0, 0));
    QVERIFY(ok);
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getArticles")), 1);
    QCOMPARE(m_server.letzterAufruf().parameter.value("lang").toString(), QStringLiteral("de"));
}

// An answer without nodes counts as success with an empty list. Only a service error or an
// unreadable answer sets ok to false.
void TestTecDocConnectorBaugruppen::baumFehler_data()
{
    QTest::addColumn<Reply>("antwort");
    QTest::addColumn<bool>("ok");

    QTest::newRow("service error") << TestTecDocServer::fehler(500, QStringLiteral("intern")) << false;
    QTest::newRow("no JSON") << TestTecDocServer::text("<html/>") << false;
    QTest::newRow("no nodes") << TestTecDocServer::json(QJsonObject{ { "status", 200 } }) << true;
    QTest::newRow("empty node list")
        << TestTecDocServer::json(QJsonObject{ { "status", 200 },
                                               { "assemblyGroupFacets", QJsonObject{ { "counts", QJsonArray() } } } })
        << true;
}

void TestTecDocConnectorBaugruppen::baumFehler()
{
    QFETCH(Reply, antwort);
    QFETCH(bool, ok);

    m_server.setAntwort(QStringLiteral("getArticles"), antwort);
    auto c = connector();
    // Starts as the opposite of the expected value, so a call that leaves it untouched fails.
    bool erfolg = !ok;
    QVERIFY(c->getBaugruppen(erfolg, ID(0, 0)).isEmpty());
    QCOMPARE(erfolg, ok);
    // Nothing was stored: the next call asks again and gets the tree.
    init();
    QCOMPARE(c->getBaugruppen(erfolg, ID(0, 0)).size(), 13);
    QVERIFY(erfolg);
    // init() also cleared the counter, so this one call is the second query. It shows that even a
    // successful but empty answer is not kept as a tree.
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getArticles")), 1);
}

// The last column is the number of requests expected. A root, a group whose parent is missing and
// an unknown id all give an empty group after one request, while ids of 0 or less give it without
// any.
void TestTecDocConnectorBaugruppen::vaterBaugruppe_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("vater");
    QTest::addColumn<int>("anfragen");

    QTest::newRow("leaf") << 100032 << "Scheibenbremse" << 1;
    QTest::newRow("middle") << 100027 << "Bremsanlage" << 1;
    QTest::newRow("root") << 100006 << "" << 1;
    QTest::newRow("parent not in the tree") << 200010 << "" << 1;
    QTest::newRow("not in the tree") << 4 << "" << 1;
    QTest::newRow("0 asks nothing") << 0 << "" << 0;
    QTest::newRow("negative asks nothing") << -3 << "" << 0;
}

void TestTecDocConnectorBaugruppen::vaterBaugruppe()
{
    QFETCH(int, id);
    QFETCH(QString, vater);
    QFETCH(int, anfragen);

    auto c = connector();
    // Rows with a request start with false, which the call must turn into true. Rows without one
    // start with true, which must survive. One check of ok below then covers both.
    bool ok = anfragen == 0;
    const TecDocBaugruppe v = c->getVaterBaugruppe(ok, id, 0);
    QCOMPARE(v.getName(), vater);
    // An empty name alone would not prove that there is no parent, so the whole group is compared
    // with a default one.
    if (vater.isEmpty())
        QCOMPARE(v, TecDocBaugruppe());
    else
        QCOMPARE(int(v.getTyp()), 0);
    // For 0 ok stays as it was.
    QVERIFY(ok);
    // Counts calls of all operations, so an additional query of another kind would show up too.
    QCOMPARE(m_server.anzahlAufrufe(), anfragen);
    // A second question is answered from the stored tree.
    c->getVaterBaugruppe(ok, id, 0);
    QCOMPARE(m_server.anzahlAufrufe(), anfragen);
}

void TestTecDocConnectorBaugruppen::vaterBaugruppeFehler()
{
    m_server.setAntwort(QStringLiteral("getArticles"), TestTecDocServer::fehler(401));
    auto c = connector();
    // The spy records only signals sent after it was created, so it must exist before the call.
    QSignalSpy fehler(c.get(), &TecDocConnector::error);
    bool ok = true;
    QCOMPARE(c->getVaterBaugruppe(ok, 100032, 0), TecDocBaugruppe());
    QVERIFY(!ok);
    QCOMPARE(fehler.size(), 1);
    QCOMPARE(c->getStatusCode(), 401);
}

// The index counts differently from the one for assembly groups: here 0 is "P", there 0 is "U" and
// "P" is 1.
void TestTecDocConnectorBaugruppen::generischeArtikel_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("typ");

    QTest::newRow("passenger cars") << 0 << "P";
    QTest::newRow("engines") << 5 << "M";
    QTest::newRow("out of range") << 9 << "";
}

void TestTecDocConnectorBaugruppen::generischeArtikel()
{
    QFETCH(int, index);
    QFETCH(QString, typ);

    // init() sets no answer for this operation, so the test brings its own.
    m_server.setAntwort(QStringLiteral("getGenericArticles"),
                        TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("generische-artikel.json"))));
    auto c = connector();
    bool ok = false;
    const QMap<int, TecDocGenerischerArtikel> artikel = c->getGenerischeArtikel(ok, index);
    QVERIFY(ok);
    // Records without a valid id are left out; the later of two wins.
    QCOMPARE(artikel.keys(), QList<int>({ 8, 82, 402 }));
    QCOMPARE(artikel.value(8).getBezeichnung(), QStringLiteral("Luftfilter"));
    const TecDocGenerischerArtikel scheibe = artikel.value(82);
    // value() gives a default article for a missing key, and this check would catch that.
    QVERIFY(scheibe.isValid());
    QCOMPARE(scheibe.getBezeichnung(), QStringLiteral("Bremsscheibe"));
    QCOMPARE(scheibe.getBaugruppe(), QStringLiteral("Bremsanlage"));
    QCOMPARE(scheibe.getHauptBezeichnung(), QStringLiteral("Scheibe"));
    QCOMPARE(scheibe.getVerwendungsBezeichnung(), QStringLiteral("Bremse"));
    QVERIFY(artikel.value(402).getHauptBezeichnung().isEmpty());

    const TestTecDocServer::Aufruf aufruf = m_server.letzterAufruf();
    QCOMPARE(aufruf.operation, QStringLiteral("getGenericArticles"));
    QCOMPARE(aufruf.parameter.value("articleCountry").toString(), QStringLiteral("de"));
    QCOMPARE(aufruf.parameter.value("country").toString(), QStringLiteral("de"));
    // Compared as a JSON value because toBool() would also give false if the parameter were
    // missing.
    QCOMPARE(aufruf.parameter.value("linked"), QJsonValue(false));
    QCOMPARE(aufruf.parameter.value("searchTreeNodes"), QJsonValue(true));
    QCOMPARE(aufruf.parameter.value("linkingTargetType").toString(), typ);
    // This operation names the parameter linkingTargetType, unlike the linkageTargetType in
    // getArticles.
    QVERIFY(!aufruf.parameter.contains("linkageTargetType"));

    // Generic articles are not kept.
    c->getGenerischeArtikel(ok, index);
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getGenericArticles")), 2);

    const TecDocGenerischerArtikel leer;
    QVERIFY(!leer.isValid());
    QCOMPARE(leer.getId(), 0);
    QVERIFY(leer.getBezeichnung().isEmpty());
}

void TestTecDocConnectorBaugruppen::generischeArtikelFehler()
{
    m_server.setAntwort(QStringLiteral("getGenericArticles"), TestTecDocServer::fehler(413));
    auto c = connector();
    // Starts as true, so the failed call has to clear it.
    bool ok = true;
    QVERIFY(c->getGenerischeArtikel(ok, 0).isEmpty());
    QVERIFY(!ok);
    QCOMPARE(c->getStatusCode(), 413);
}

// Runs with a QCoreApplication, so nothing here may need a GUI. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestTecDocConnectorBaugruppen)
#include "tst_tecdocconnectorbaugruppen.moc"
