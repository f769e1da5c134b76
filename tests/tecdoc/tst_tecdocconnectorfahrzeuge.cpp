/*
 * Runs the vehicle lookups of the connector against a local test server and checks three things
 * together: the returned list, the ok flag, and the requests that reached the server. A test first
 * sets what the server answers for an operation, then makes a connector from the shared settings,
 * calls it, and compares the requests the server recorded. The vehicle store is one instance for
 * the whole process, so init() empties it along with the server's answers and its record before
 * each run. Without that reset the request counts would depend on which tests ran earlier.
 */
#include "tecdoc/tecdocconnector.h"

#include "tecdoc/tecdocfahrzeugcache.h"
#include "tecdoc/tecdocsettings.h"
#include "tests/support/testtecdocserver.h"
#include "utils/tzwarten.h"
#include "utils/tzsettings.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>

#include <QtTest>

#include <algorithm>
#include <memory>

using ID = TecDocFahrzeug::FahrzeugID;
using Reply = TestHttpServer::Reply;

// QtTest calls the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the test of the same name. The helpers stand in a plain private section so
// that they are not taken for tests.
class TestTecDocConnectorFahrzeuge : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void hersteller_data();
    void hersteller();
    void modellreihen();
    void motorIds_data();
    void motorIds();
    void fahrzeugeByMotorCode();
    void motorCodeFehlerUndNamen_data();
    void motorCodeFehlerUndNamen();
    void motorCodeConnectorGeloescht();
    void motorCodeNichtMehrGewartet();
    void schluesselnummer_data();
    void schluesselnummer();
    void fahrzeugeByModellreihe();

    void fahrzeugeAusSpeicherUndDienst();
    void fahrzeugeInStapeln();
    void fahrzeugeStapelFehler();
    void fahrzeugeStopFlag();
    void loadFahrzeugeGrenzen();
    void ungueltigeFahrzeugeNichtGespeichert();
    void speicher();
    void speicherAusThreads();

private:
    std::unique_ptr<TecDocConnector> connector();
    // Answers "getLinkageTargets" asked by vehicle ids with one vehicle per id;
    // ids in m_ohneTyp come back with an unknown type.
    Reply fahrzeugeNachId(const QJsonObject &parameter) const;
    // Gives one inner list per recorded "getLinkageTargets" request, so a test can check both how
    // the ids were split and what was in each request.
    QList<QList<ID>> gefragteIdListen() const;

    // Not owned here. The server and every connector are given this same object.
    TzSettings *m_store = nullptr;
    TestTecDocServer m_server;
    // Filled by a test before its request and read when the server answers, since
    // fahrzeugeNachId() looks at it on each call. init() empties it.
    QSet<int> m_ohneTyp;
};

namespace {

// The tests rely on these texts: the part in brackets is the model code expected as "1J1", and id
// 55 gives the description "Typ 55". The type "X" is unknown and leads to a vehicle of type -1,
// which counts as not valid.
QJsonObject fahrzeugJson(const QString &typ, int id)
{
    return QJsonObject{ { "linkageTargetType", typ },
                        { "linkageTargetId", id },
                        { "mfrName", "VW" },
                        { "vehicleModelSeriesName", "GOLF IV (1J1)" },
                        { "description", QStringLiteral("Typ %1").arg(id) } };
}

// A one-page answer of "getLinkageTargets".
Reply zielAntwort(const QJsonArray &ziele)
{
    // The total equals the number of entries sent, so a caller that reads page by page has
    // everything after the first one.
    return TestTecDocServer::json(
        QJsonObject{ { "status", 200 }, { "total", ziele.size() }, { "linkageTargets", ziele } });
}

// Engines as the engine-code search lists them.
QJsonArray motoren(const QList<int> &motorIds)
{
    // Only the id is filled in, which is enough for the search by engine code to ask for each
    // engine's vehicles.
    QJsonArray ziele;
    for (const int id : motorIds)
        ziele.append(QJsonObject{ { "linkageTargetId", id } });
    return ziele;
}

// Keeps the order of the list, so a comparison with it also checks the order of the vehicles.
QList<ID> ids(const QList<TecDocFahrzeug> &fahrzeuge)
{
    QList<ID> liste;
    for (const TecDocFahrzeug &f : fahrzeuge)
        liste << f.getFahrzeugID();
    return liste;
}

} // namespace

void TestTecDocConnectorFahrzeuge::initTestCase()
{
    m_store = TzSettings::instance(TzSettings::PelmoraKordo);
    // A failure here makes QtTest skip all the tests, which could not get an answer without the
    // server.
    QVERIFY2(m_server.start(), qPrintable(m_server.zertifikat().getFehler()));
    m_server.verbinden(m_store);
}

void TestTecDocConnectorFahrzeuge::init()
{
    // Runs before each data row too, not just once per test function.
    m_server.clearRequests();
    // Some handlers capture local variables of their test by reference, for instance the counter
    // in fahrzeugeStapelFehler(). They must be gone before another test sends a request.
    m_server.removeAntworten();
    m_ohneTyp.clear();
    TecDocFahrzeugCache::instance()->clear();
}

// Makes a new connector on each call, owned by the test. The "4711" given here is what
// hersteller() expects back as the provider parameter.
std::unique_ptr<TecDocConnector> TestTecDocConnectorFahrzeuge::connector()
{
    return std::make_unique<TecDocConnector>(TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("k") },
                                             m_store);
}

Reply TestTecDocConnectorFahrzeuge::fahrzeugeNachId(const QJsonObject &parameter) const
{
    QJsonArray fahrzeuge;
    const QJsonArray ziele = parameter.value(QStringLiteral("linkageTargetIds")).toArray();
    for (const QJsonValue &ziel : ziele) {
        const int id = ziel.toObject().value(QStringLiteral("id")).toInt();
        // Repeats the type that was asked for, unless the test marked the id; then the answer
        // carries a type that no vehicle has.
        const QString typ = m_ohneTyp.contains(id) ? QStringLiteral("X") : ziel.toObject().value("type").toString();
        fahrzeuge.append(fahrzeugJson(typ, id));
    }
    return zielAntwort(fahrzeuge);
}

QList<QList<ID>> TestTecDocConnectorFahrzeuge::gefragteIdListen() const
{
    QList<QList<ID>> listen;
    const QList<TestTecDocServer::Aufruf> aufrufe = m_server.aufrufe(QStringLiteral("getLinkageTargets"));
    for (const TestTecDocServer::Aufruf &aufruf : aufrufe) {
        QList<ID> liste;
        const QJsonArray ziele = aufruf.parameter.value(QStringLiteral("linkageTargetIds")).toArray();
        for (const QJsonValue &ziel : ziele) {
            const QJsonObject o = ziel.toObject();
            // Turns the type letter back into its number, so {"type":"P","id":2} in a request
            // compares equal to ID(0, 2).
            liste << ID(TecDocFahrzeug::getTypFromCode(o.value("type").toString()), o.value("id").toInt());
        }
        listen << liste;
    }
    return listen;
}

void TestTecDocConnectorFahrzeuge::hersteller_data()
{
    // Each row pairs the connector's type number with the letter that must appear in the request.
    // The numbers need not be consecutive: 5 stands for "U".
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("code");
    QTest::newRow("passenger cars") << 0 << "P";
    QTest::newRow("commercial") << 1 << "O";
    QTest::newRow("L") << 2 << "L";
    QTest::newRow("type 5") << 5 << "U";
}

void TestTecDocConnectorFahrzeuge::hersteller()
{
    QFETCH(int, typ);
    QFETCH(QString, code);
    m_server.setAntwort(QStringLiteral("getLinkageTargets"),
                        TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("hersteller.json"))));
    auto c = connector();
    bool ok = false;
    const QList<QPair<int, QString>> hersteller = c->getHersteller(ok, typ);
    QVERIFY(ok);
    // The entry with id 0 belongs to the expected result, so a manufacturer must not be dropped
    // for its id.
    QCOMPARE(hersteller, (QList<QPair<int, QString>>{ { 5, "AUDI" }, { 121, "VW" }, { 0, "OHNE ID" } }));

    const QJsonObject parameter = m_server.letzterAufruf().parameter;
    // Compares the whole object, so an additional parameter fails the test just as a missing one
    // does. With perPage 0 the request asks for the facets and no vehicle records.
    QCOMPARE(parameter, (QJsonObject{ { "includeMfrFacets", true },
                                      { "linkageTargetType", code },
                                      { "perPage", 0 },
                                      { "linkageTargetCountry", "de" },
                                      { "lang", "de" },
                                      { "provider", "4711" } }));
}

void TestTecDocConnectorFahrzeuge::modellreihen()
{
    m_server.setAntwort(QStringLiteral("getLinkageTargets"),
                        TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("modellreihen.json"))));
    auto c = connector();
    bool ok = false;
    const QList<TecDocModellreihe> reihen = c->getModellreihen(ok, 1, 121);
    QVERIFY(ok);
    QCOMPARE(reihen, (QList<TecDocModellreihe>{ TecDocModellreihe(121, 5163, "PASSAT B5 (3B2, 3B5)"),
                                                TecDocModellreihe(121, 5164, "GOLF IV (1J1)") }));
    const QJsonObject parameter = m_server.letzterAufruf().parameter;
    QCOMPARE(parameter.value("includeVehicleModelSeriesFacets"), QJsonValue(true));
    QCOMPARE(parameter.value("linkageTargetType"), QJsonValue("O"));
    QCOMPARE(parameter.value("mfrIds"), QJsonValue(121));
    QCOMPARE(parameter.value("perPage"), QJsonValue(0));

    // The same connector is used again: ok is still true from the successful call, so the check
    // below proves that a failure resets it.
    m_server.setAntwort(QStringLiteral("getLinkageTargets"), TestTecDocServer::fehler(500, QStringLiteral("weg")));
    QVERIFY(c->getModellreihen(ok, 0, 121).isEmpty());
    QVERIFY(!ok);
    QCOMPARE(c->getStatusCode(), 500);
}

void TestTecDocConnectorFahrzeuge::motorIds_data()
{
    QTest::addColumn<bool>("exakt");
    QTest::addColumn<QString>("gesendet");
    QTest::newRow("exact") << true << "AG1";
    QTest::newRow("not exact") << false << "*AG1*";
}

void TestTecDocConnectorFahrzeuge::motorIds()
{
    QFETCH(bool, exakt);
    QFETCH(QString, gesendet);
    // 120 engines do not fit on one page, so the connector has to fetch a second one and join the
    // two. The local name hides the helper motoren() in this function.
    QJsonArray motoren;
    for (int i = 0; i < 120; ++i)
        motoren.append(QJsonObject{ { "linkageTargetId", 9000 + i }, { "linkageTargetType", "M" } });
    m_server.setSeiten(QStringLiteral("getLinkageTargets"), QStringLiteral("total"), QStringLiteral("linkageTargets"),
                       motoren);
    auto c = connector();
    c->getSettings()->setMotorCodesExakt(exakt);
    bool ok = false;
    // Blanks and lower case are deliberate: "  ag1 " must be sent as "AG1", or as "*AG1*" when the
    // search is not exact.
    const QList<int> ids = c->getMotorIDs(ok, QStringLiteral("  ag1 "));
    // Put back before the first check, because a failing QVERIFY leaves the function at once.
    // Later tests such as fahrzeugeByMotorCode() expect the code without asterisks.
    c->getSettings()->setMotorCodesExakt(true);
    QVERIFY(ok);
    QCOMPARE(ids.size(), 120);
    QCOMPARE(ids.first(), 9000);
    // 9000 + 119, the last engine of the second page.
    QCOMPARE(ids.last(), 9119);
    QCOMPARE(m_server.anzahlAufrufe(), 2);
    const QJsonObject parameter = m_server.letzterAufruf().parameter;
    QCOMPARE(parameter.value("linkageTargetType"), QJsonValue("M"));
    QCOMPARE(parameter.value("engineCode"), QJsonValue(gesendet));
}

void TestTecDocConnectorFahrzeuge::fahrzeugeByMotorCode()
{
    m_server.setBeantworter(QStringLiteral("getLinkageTargets"), [](const QJsonObject &p) {
        // The search takes two steps over the same operation: first the engines for the code, then
        // the vehicles of each engine. The presence of engineCode tells the steps apart.
        if (p.contains(QStringLiteral("engineCode")))
            return zielAntwort(motoren({ 71, 72 }));
        const int motor = p.value(QStringLiteral("engineIds")).toInt();
        // Derives the vehicle id from the engine, so the result shows where a vehicle came from:
        // engine 71 gives 711 and engine 72 gives 721.
        QJsonArray fahrzeuge{ fahrzeugJson(QStringLiteral("P"), motor * 10 + 1) };
        if (motor == 72)
            fahrzeuge.append(fahrzeugJson(QStringLiteral("X"), 3)); // not valid, still listed
        return zielAntwort(fahrzeuge);
    });
    auto c = connector();
    bool ok = false;
    const QList<TecDocFahrzeug> fahrzeuge = c->getFahrzeugeByMotorCode(ok, 0, QStringLiteral("cayc"));
    QVERIFY(ok);
    // The vehicles follow the order of the engines. The invalid one keeps its place with type -1,
    // unlike in getFahrzeuge(), which leaves such vehicles out.
    QCOMPARE(ids(fahrzeuge), (QList<ID>{ ID(0, 711), ID(0, 721), ID(-1, 3) }));
    // Found by engine, not entered into the vehicle store.
    QCOMPARE(TecDocFahrzeugCache::instance()->getAnzahl(), 0);

    const QList<TestTecDocServer::Aufruf> aufrufe = m_server.aufrufe();
    // One request for the code and one for each of the two engines.
    QCOMPARE(aufrufe.size(), 3);
    QCOMPARE(aufrufe.at(0).parameter.value("engineCode"), QJsonValue("CAYC"));
    for (int i = 1; i < 3; ++i) {
        const QJsonObject p = aufrufe.at(i).parameter;
        // Request 1 must be for engine 71 and request 2 for engine 72, in the order the first
        // answer listed them.
        QCOMPARE(p.value("engineIds"), QJsonValue(70 + i));
        QCOMPARE(p.value("linkageTargetType"), QJsonValue("P"));
        QCOMPARE(p.value("countriesCarSelection"), QJsonValue("de"));
        QCOMPARE(p.value("page"), QJsonValue(1));
    }
}

void TestTecDocConnectorFahrzeuge::motorCodeFehlerUndNamen_data()
{
    QTest::addColumn<QList<int>>("fehlerhaft"); // the engines whose vehicles fail
    QTest::addColumn<QString>("status");        // the connector's status text afterwards

    // Here the last request itself fails, so its text "Motor 3" wins over the earlier "Motor 2".
    QTest::newRow("the last engines fail") << QList<int>{ 2, 3 } << "Motor 3";
    // The last engine answers: the list still has a gap.
    QTest::newRow("an engine before the last fails") << QList<int>{ 2 } << "Motor 2";
}

void TestTecDocConnectorFahrzeuge::motorCodeFehlerUndNamen()
{
    QFETCH(QList<int>, fehlerhaft);
    QFETCH(QString, status);

    m_server.setBeantworter(QStringLiteral("getLinkageTargets"), [fehlerhaft](const QJsonObject &p) {
        if (p.contains(QStringLiteral("engineCode")))
            return zielAntwort(motoren({ 1, 2, 3 }));
        const int motor = p.value(QStringLiteral("engineIds")).toInt();
        if (fehlerhaft.contains(motor))
            return TestTecDocServer::fehler(500, QStringLiteral("Motor %1").arg(motor));
        // Engine 1 gives vehicle 55, engine 2 would give 52 and engine 3 would give 53. Engine 1
        // succeeds in both rows, so 55 is first in the list each time.
        return zielAntwort(QJsonArray{ fahrzeugJson("O", motor == 1 ? 55 : 50 + motor) });
    });
    auto c = connector();
    // Starts as true so that the check for false can pass only if the call itself sets it.
    bool ok = true;
    const auto namen = c->getFahrzeugNamenByMotorCode(ok, 1, QStringLiteral("AFN"));
    // The failed engines did not end the walk; the list that came has gaps:
    // ok is false, and the connector tells a failure (the last request's
    // when it failed, else the first that did).
    QCOMPARE(m_server.anzahlAufrufe(), 4);
    QVERIFY(!ok);
    QVERIFY(c->hasFehler());
    QCOMPARE(c->getStatusText(), status);
    // One name per engine that answered: 3 - 2 = 1 in the first row and 3 - 1 = 2 in the second.
    QCOMPARE(namen.size(), 3 - fehlerhaft.size());
    QCOMPARE(namen.first().first, ID(1, 55));
    // The name is put together from manufacturer, series and description, and the model code in
    // brackets is left out.
    QCOMPARE(namen.first().second, QStringLiteral("VW GOLF IV Typ 55"));
}

void TestTecDocConnectorFahrzeuge::motorCodeConnectorGeloescht()
{
    m_server.setBeantworter(QStringLiteral("getLinkageTargets"), [](const QJsonObject &p) {
        if (p.contains(QStringLiteral("engineCode")))
            return zielAntwort(motoren({ 1, 2 }));
        // Never answers the vehicle request, so the connector is still waiting when it is deleted.
        return Reply::silent();
    });
    // A plain pointer, because the object is deleted in the middle of its own call; a smart
    // pointer would delete it a second time. The QPointer turns null when that has happened.
    auto *c = new TecDocConnector(TecDocZugangsdaten{ QStringLiteral("4711"), QString() }, m_store);
    QPointer<TecDocConnector> beobachter(c);
    // The window closes while the first engine's vehicles are awaited.
    connect(&m_server, &TestHttpServer::requestReceived, c, [c](const TestHttpServer::Request &request) {
        // The zero timer puts the deletion off until the event loop runs again, which is inside
        // the connector's wait, instead of deleting it within the server's signal. The connection
        // has c as its context and ends with it.
        if (request.body.contains("engineIds"))
            QTimer::singleShot(0, [c] { delete c; });
    });
    bool ok = true;
    const QList<TecDocFahrzeug> fahrzeuge = c->getFahrzeugeByMotorCode(ok, 0, QStringLiteral("AFN"));
    // From here on c dangles and only the QPointer may be asked. The flag and the list belong to
    // the test, so the call can still report through them after its object is gone.
    QVERIFY(beobachter.isNull());
    QVERIFY(!ok);
    QVERIFY(fahrzeuge.isEmpty());
    // The second engine was not asked for.
    QCOMPARE(m_server.anzahlAufrufe(), 2);
}

// The user stops waiting for the vehicles of the first engine: the search
// by engine code ends there, the other engines are not asked for (no
// second wait), and nothing is shown as its answer.
void TestTecDocConnectorFahrzeuge::motorCodeNichtMehrGewartet()
{
    m_server.setBeantworter(QStringLiteral("getLinkageTargets"), [](const QJsonObject &p) {
        if (p.contains(QStringLiteral("engineCode")))
            return zielAntwort(motoren({ 1, 2, 3 }));
        if (p.value(QStringLiteral("engineIds")).toInt() == 2)
            return Reply::silent();
        // Engine 1 does deliver vehicle 10 before the wait for engine 2 is left. The empty list
        // expected below therefore shows that vehicles already gathered are dropped as well.
        return zielAntwort(QJsonArray{ fahrzeugJson("P", p.value(QStringLiteral("engineIds")).toInt() * 10) });
    });
    auto c = connector();
    bool ok = true;
    // The user stops waiting once engine 2's request is at the server,
    // whether its wait shows before or after the server has it.
    bool haengt = false;
    // Delay and display function are static, so the old values are kept and put back before the
    // first check, which could leave the function early. The new display function also refers to
    // the local haengt and must not outlive it.
    const int verzoegerung = TzWarten::setAnzeigeVerzoegerung(0);
    const TzWarten::Anzeige vorher = TzWarten::setAnzeige([&haengt](TzWarten &warten) -> QWidget * {
        // Covers the case where the server has the request before the wait is displayed; the slot
        // below covers the other order.
        if (haengt)
            warten.abbrechen();
        return nullptr;
    });
    // Ends the connection when the test returns. The server lives longer than this function, and
    // the slot would otherwise write to a haengt that no longer exists.
    QObject kontext;
    connect(&m_server, &TestHttpServer::requestReceived, &kontext,
            [&haengt](const TestHttpServer::Request &request) {
                // Matches the compact JSON without a blank after the colon. With the engines 1 to
                // 3 no other id starts with 2.
                if (!request.body.contains("\"engineIds\":2"))
                    return;
                haengt = true;
                // There may be no wait yet at this moment. The flag set above then makes the
                // display function break it off.
                if (TzWarten *warten = TzWarten::getInnerste())
                    warten->abbrechen();
            });
    const QList<TecDocFahrzeug> fahrzeuge = c->getFahrzeugeByMotorCode(ok, 0, QStringLiteral("AFN"));
    TzWarten::setAnzeige(vorher);
    TzWarten::setAnzeigeVerzoegerung(verzoegerung);
    QVERIFY(!ok);
    QVERIFY(fahrzeuge.isEmpty());
    QCOMPARE(c->getStatusCode(), int(TecDocConnector::NichtGewartet));
    // The code, engine 1, engine 2 (left); engine 3 never.
    QCOMPARE(m_server.anzahlAufrufe(), 3);
}

void TestTecDocConnectorFahrzeuge::schluesselnummer_data()
{
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QString>("gesendet"); // null: nothing sent
    // System 6 takes a positive number: blanks and leading zeros go, so " 0042 " is sent as "42".
    // Letters, zero, a negative or an empty number cause no request.
    QTest::newRow("natcode with zeros") << 6 << " 0042 " << "42";
    QTest::newRow("natcode letters") << 6 << "abc" << QString();
    QTest::newRow("natcode zero") << 6 << "0" << QString();
    QTest::newRow("natcode negative") << 6 << "-5" << QString();
    QTest::newRow("natcode empty") << 6 << "" << QString();
    // System 20 takes text: the outer blanks are cut and letters become upper case, while the
    // leading zero and the inner blank stay.
    QTest::newRow("kba") << 20 << " 0603 abc " << "0603 ABC";
}

void TestTecDocConnectorFahrzeuge::schluesselnummer()
{
    QFETCH(int, system);
    QFETCH(QString, nummer);
    QFETCH(QString, gesendet);
    m_server.setAntwort(QStringLiteral("getVehiclesByKeyNumberPlates"),
                        TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("schluesselnummer.json"))));
    auto c = connector();
    // Runs each row with both starting values of ok, since the two kinds of row treat it
    // differently: without a request it keeps its value, and after a good answer it is true even
    // if it came in as false.
    for (const bool vorher : { true, false }) {
        m_server.clearRequests();
        bool ok = vorher;
        const auto treffer = c->getFahrzeugeBySchluesselnummer(ok, system, nummer);
        // Asks for null, not for empty, because null marks the rows in which nothing may be sent.
        if (gesendet.isNull()) {
            QVERIFY(treffer.isEmpty());
            QCOMPARE(ok, vorher);
            QCOMPARE(m_server.anzahlAufrufe(), 0);
            continue;
        }
        QVERIFY(ok);
        QCOMPARE(m_server.anzahlAufrufe(), 1);
        const TestTecDocServer::Aufruf aufruf = m_server.letzterAufruf();
        QCOMPARE(aufruf.operation, QStringLiteral("getVehiclesByKeyNumberPlates"));
        QCOMPARE(aufruf.parameter.value("keySystemType"), QJsonValue(system));
        // The number travels as a JSON string, the system type as a JSON number; QJsonValue tells
        // the two apart when comparing.
        QCOMPARE(aufruf.parameter.value("keySystemNumber"), QJsonValue(gesendet));
        QCOMPARE(aufruf.parameter.value("country"), QJsonValue("de"));
        QCOMPARE(treffer.size(), 3);
        QCOMPARE(treffer.at(0).first, ID(0, 19034));
        QCOMPARE(treffer.at(0).second, QStringLiteral("VW PASSAT B5 (3B2) 1.9 TDI"));
        QCOMPARE(treffer.at(1).first, ID(1, 19035));
        QCOMPARE(treffer.at(2).first, ID(0, 19036));
    }
}

void TestTecDocConnectorFahrzeuge::fahrzeugeByModellreihe()
{
    QJsonArray fahrzeuge;
    // 150 vehicles take two pages. First and last id are checked below to show that the pages were
    // joined in order.
    for (int i = 1; i <= 150; ++i)
        fahrzeuge.append(fahrzeugJson(QStringLiteral("P"), i));
    m_server.setSeiten(QStringLiteral("getLinkageTargets"), QStringLiteral("total"), QStringLiteral("linkageTargets"),
                       fahrzeuge);
    auto c = connector();
    bool ok = false;
    const QList<TecDocFahrzeug> liste = c->getFahrzeugeByModellreihe(ok, 0, 121, 5164);
    QVERIFY(ok);
    QCOMPARE(liste.size(), 150);
    QCOMPARE(liste.first().getFahrzeugID(), ID(0, 1));
    QCOMPARE(liste.last().getFahrzeugID(), ID(0, 150));
    // Taken from the brackets in the series name "GOLF IV (1J1)".
    QCOMPARE(liste.first().getModellCodes(), QStringList{ "1J1" });
    QCOMPARE(m_server.anzahlAufrufe(), 2);
    const QJsonObject p = m_server.letzterAufruf().parameter;
    QCOMPARE(p.value("linkageTargetType"), QJsonValue("P"));
    QCOMPARE(p.value("countriesCarSelection"), QJsonValue("de"));
    QCOMPARE(p.value("countryGroupFlag"), QJsonValue(false));
    QCOMPARE(p.value("mfrIds"), QJsonValue(121));
    QCOMPARE(p.value("vehicleModelSeriesIds"), QJsonValue(5164));
    // The record's last request is the one for the second page; it must repeat all the filters of
    // the first.
    QCOMPARE(p.value("page"), QJsonValue(2));
}

void TestTecDocConnectorFahrzeuge::fahrzeugeAusSpeicherUndDienst()
{
    m_server.setBeantworter(QStringLiteral("getLinkageTargets"),
                            [this](const QJsonObject &p) { return fahrzeugeNachId(p); });
    // Vehicle 1 is stored beforehand and vehicle 2 is not, though 2 is asked for first.
    TecDocFahrzeugCache::instance()->addFahrzeug(TecDocFahrzeug(fahrzeugJson(QStringLiteral("P"), 1)));
    auto c = connector();
    bool ok = false;
    const QList<TecDocFahrzeug> fahrzeuge = c->getFahrzeuge(ok, { ID(0, 2), ID(0, 1) });
    QVERIFY(ok);
    // Stored vehicles first, then the loaded ones.
    QCOMPARE(ids(fahrzeuge), (QList<ID>{ ID(0, 1), ID(0, 2) }));
    // Exactly one request, holding only the id that the store lacked.
    QCOMPARE(gefragteIdListen(), QList<QList<ID>>{ { ID(0, 2) } });
    QVERIFY(TecDocFahrzeugCache::instance()->contains(ID(0, 2)));

    // Asked again, everything comes from the store.
    m_server.clearRequests();
    // With both stored, the result follows the order asked for, 2 before 1; the first call gave 1
    // before 2 because 2 had to be loaded.
    QCOMPARE(ids(c->getFahrzeuge(ok, { ID(0, 2), ID(0, 1) })), (QList<ID>{ ID(0, 2), ID(0, 1) }));
    QVERIFY(ok);
    QCOMPARE(m_server.anzahlAufrufe(), 0);
}

void TestTecDocConnectorFahrzeuge::fahrzeugeInStapeln()
{
    m_server.setBeantworter(QStringLiteral("getLinkageTargets"),
                            [this](const QJsonObject &p) { return fahrzeugeNachId(p); });
    QList<ID> gefragt;
    for (int i = 1; i <= 125; ++i)
        gefragt << ID(1, i) << ID(0, 1000 - i);
    std::shuffle(gefragt.begin(), gefragt.end(), *QRandomGenerator::global());

    auto c = connector();
    bool ok = false;
    const QList<TecDocFahrzeug> fahrzeuge = c->getFahrzeuge(ok, gefragt);
    QVERIFY(ok);
    QCOMPARE(fahrzeuge.size(), 250);

    QList<ID> sortiert = gefragt;
    // The missing ids are expected to be sorted before they are split, so the batches are 100, 100
    // and 50 ids of the sorted list, and the loaded vehicles come back in that order.
    std::sort(sortiert.begin(), sortiert.end());
    const QList<QList<ID>> stapel = gefragteIdListen();
    QCOMPARE(stapel.size(), 3);
    QCOMPARE(stapel.at(0), sortiert.mid(0, 100));
    QCOMPARE(stapel.at(1), sortiert.mid(100, 100));
    QCOMPARE(stapel.at(2), sortiert.mid(200));
    QCOMPARE(ids(fahrzeuge), sortiert);
    QCOMPARE(TecDocFahrzeugCache::instance()->getAnzahl(), 250);
}

void TestTecDocConnectorFahrzeuge::fahrzeugeStapelFehler()
{
    int anfrage = 0;
    m_server.setBeantworter(QStringLiteral("getLinkageTargets"), [this, &anfrage](const QJsonObject &p) {
        // Answers the first batch, fails the second, and would answer a third if one were sent.
        return ++anfrage == 2 ? TestTecDocServer::fehler(500, QStringLiteral("Stapel 2")) : fahrzeugeNachId(p);
    });
    // Stored beforehand, so it needs no request and heads the result even though the loading fails
    // later.
    TecDocFahrzeugCache::instance()->addFahrzeug(TecDocFahrzeug(fahrzeugJson(QStringLiteral("O"), 999)));
    QList<ID> gefragt{ ID(1, 999) };
    for (int i = 1; i <= 250; ++i)
        gefragt << ID(0, i);

    auto c = connector();
    bool ok = true;
    const QList<TecDocFahrzeug> fahrzeuge = c->getFahrzeuge(ok, gefragt);
    QVERIFY(!ok);
    QCOMPARE(c->getStatusCode(), 500);
    // The failed batch ends the loading: ids 201 to 250 are not asked for.
    QCOMPARE(m_server.anzahlAufrufe(), 2);
    // One stored vehicle plus the 100 of the first batch. What arrived before the failure is
    // returned, with ok false to say that it is incomplete.
    QCOMPARE(fahrzeuge.size(), 101);
    QCOMPARE(fahrzeuge.first().getFahrzeugID(), ID(1, 999));
    QCOMPARE(fahrzeuge.last().getFahrzeugID(), ID(0, 100));
}

void TestTecDocConnectorFahrzeuge::fahrzeugeStopFlag()
{
    m_server.setBeantworter(QStringLiteral("getLinkageTargets"),
                            [this](const QJsonObject &p) { return fahrzeugeNachId(p); });
    auto *cache = TecDocFahrzeugCache::instance();
    for (int i = 1; i <= 3; ++i)
        cache->addFahrzeug(TecDocFahrzeug(fahrzeugJson(QStringLiteral("P"), i)));
    auto c = connector();

    // Set while the stored vehicles are walked (events are processed there).
    bool stop = false;
    // Fires as soon as the call processes events. Only vehicle 1 has been taken by then, so 2 and
    // 3 are missing from the result although they are stored.
    QTimer::singleShot(0, c.get(), [&stop] { stop = true; });
    bool ok = true;
    QList<TecDocFahrzeug> fahrzeuge = c->getFahrzeuge(ok, { ID(0, 50), ID(0, 1), ID(0, 2), ID(0, 3) }, &stop);
    QCOMPARE(ids(fahrzeuge), QList<ID>{ ID(0, 1) });
    // P:50 is missing and was not loaded.
    QVERIFY(!ok);
    QCOMPARE(m_server.anzahlAufrufe(), 0);

    // A stop flag that stays off changes nothing.
    stop = false;
    // The flag is off now, so the missing vehicle 50 is loaded and follows the stored vehicle 3.
    fahrzeuge = c->getFahrzeuge(ok, { ID(0, 50), ID(0, 3) }, &stop);
    QVERIFY(ok);
    QCOMPARE(ids(fahrzeuge), (QList<ID>{ ID(0, 3), ID(0, 50) }));
}

void TestTecDocConnectorFahrzeuge::loadFahrzeugeGrenzen()
{
    m_server.setBeantworter(QStringLiteral("getLinkageTargets"),
                            [this](const QJsonObject &p) { return fahrzeugeNachId(p); });
    auto c = connector();
    QList<ID> viele;
    // One id more than the 100 that a single request may carry.
    for (int i = 1; i <= 101; ++i)
        viele << ID(0, i);
    bool ok = true;
    // A list that is too long is refused without a request, and ok keeps the value it came in
    // with. Both starting values are tried to show this.
    QVERIFY(c->loadFahrzeuge(ok, viele).isEmpty());
    QVERIFY(ok);
    ok = false;
    QVERIFY(c->loadFahrzeuge(ok, viele).isEmpty());
    QVERIFY(!ok);
    QVERIFY(c->loadFahrzeuge(ok, {}).isEmpty());
    QCOMPARE(m_server.anzahlAufrufe(), 0);

    // Exactly 100 ids are still accepted and go out in one request.
    viele.removeLast();
    QCOMPARE(c->loadFahrzeuge(ok, viele).size(), 100);
    QVERIFY(ok);
    QCOMPARE(m_server.anzahlAufrufe(), 1);
    const QJsonArray ziele = m_server.letzterAufruf().parameter.value("linkageTargetIds").toArray();
    QCOMPARE(ziele.first().toObject(), (QJsonObject{ { "type", "P" }, { "id", 1 } }));
}

void TestTecDocConnectorFahrzeuge::ungueltigeFahrzeugeNichtGespeichert()
{
    m_server.setBeantworter(QStringLiteral("getLinkageTargets"),
                            [this](const QJsonObject &p) { return fahrzeugeNachId(p); });
    // The server returns vehicle 7 with an unknown type, so it arrives but is not valid.
    m_ohneTyp = { 7 };
    auto c = connector();
    bool ok = false;
    const QList<TecDocFahrzeug> fahrzeuge = c->getFahrzeuge(ok, { ID(2, 7), ID(2, 8) });
    // An unusable vehicle in the answer is left out without turning the call into a failure.
    QVERIFY(ok);
    QCOMPARE(ids(fahrzeuge), QList<ID>{ ID(2, 8) });
    QVERIFY(!TecDocFahrzeugCache::instance()->contains(ID(2, 7)));
    QVERIFY(TecDocFahrzeugCache::instance()->contains(ID(2, 8)));

    // Missing again, so asked again.
    m_server.clearRequests();
    // Vehicle 8 now comes from the store, so 7 is the only id in the new request.
    c->getFahrzeuge(ok, { ID(2, 7), ID(2, 8) });
    QCOMPARE(gefragteIdListen(), QList<QList<ID>>{ { ID(2, 7) } });
}

void TestTecDocConnectorFahrzeuge::speicher()
{
    TecDocFahrzeugCache *cache = TecDocFahrzeugCache::instance();
    QCOMPARE(TecDocFahrzeugCache::instance(), cache);
    QVERIFY(!cache->contains(ID(0, 5)));
    // Looking up an id that is not stored gives an invalid vehicle, so callers can test the result
    // with isValid().
    QVERIFY(!cache->getFahrzeug(ID(0, 5)).isValid());

    // The store takes no invalid vehicle, and the count stays 0.
    cache->addFahrzeug(TecDocFahrzeug(fahrzeugJson(QStringLiteral("X"), 5)));
    QCOMPARE(cache->getAnzahl(), 0);
    cache->addFahrzeug(TecDocFahrzeug(fahrzeugJson(QStringLiteral("P"), 5)));
    QJsonObject neuer = fahrzeugJson(QStringLiteral("P"), 5);
    neuer.insert(QStringLiteral("mfrName"), QStringLiteral("SEAT"));
    // The id is already stored, so the newer vehicle replaces the older one: the count stays 1 and
    // the name changes from VW to SEAT.
    cache->addFahrzeug(TecDocFahrzeug(neuer));
    QCOMPARE(cache->getAnzahl(), 1);
    QCOMPARE(cache->getFahrzeug(ID(0, 5)).getHerstellerName(), QStringLiteral("SEAT"));
    cache->clear();
    QVERIFY(!cache->contains(ID(0, 5)));
}

void TestTecDocConnectorFahrzeuge::speicherAusThreads()
{
    QList<QThread *> threads;
    for (int t = 0; t < 6; ++t) {
        threads << QThread::create([t] {
            TecDocFahrzeugCache *cache = TecDocFahrzeugCache::instance();
            for (int i = 1; i <= 200; ++i) {
                // Each thread writes a range of its own, 1 to 200 for t = 0 and 5001 to 5200 for t
                // = 5, so no entry replaces another.
                cache->addFahrzeug(TecDocFahrzeug(fahrzeugJson(QStringLiteral("P"), t * 1000 + i)));
                // These reads hit the ranges that threads 0 and 1 are writing, so reading and
                // writing overlap. The results are ignored because they depend on timing.
                cache->getFahrzeug(ID(0, i));
                cache->contains(ID(0, 1000 + i));
            }
        });
    }
    // All threads are started before the first wait; starting and waiting in one loop would run
    // them one after another.
    for (QThread *thread : qAsConst(threads))
        thread->start();
    for (QThread *thread : qAsConst(threads)) {
        // Limits the wait to a minute per thread, so a deadlock in the store fails the test
        // instead of hanging it. A QThread may be deleted only after it has finished.
        QVERIFY(thread->wait(60000));
        delete thread;
    }
    // 6 threads with 200 vehicles each; a lost insert would make the count smaller.
    QCOMPARE(TecDocFahrzeugCache::instance()->getAnzahl(), 1200);
}

// Runs with a QCoreApplication, which provides the event loop but no widgets. The moc file is
// included below because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TestTecDocConnectorFahrzeuge)
#include "tst_tecdocconnectorfahrzeuge.moc"
