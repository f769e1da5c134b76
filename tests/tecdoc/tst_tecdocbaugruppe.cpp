/*
 * Checks how TecDocBaugruppe reads assembly group nodes, finds a group and its parent in a list,
 * and works out which presets apply to a group from its own entry and from its ancestors. The
 * tests of reading, searching and presets take their cases from data rows. For the preset walks a
 * connector fetches the fixture tree from a local test server, while the list searches parse the
 * same fixture directly. The server's request log and answers are shared between tests, so they
 * are reset before each row, which the request counts rely on.
 */
#include "tecdoc/tecdocbaugruppe.h"

#include "tecdoc/tecdocconnector.h"
#include "tests/support/testtecdocserver.h"
#include "utils/tzsettings.h"

#include <QJsonArray>

#include <QtTest>

#include <memory>

using Vorgaben = TecDocBaugruppe::Vorgaben;
using Vorgabe = TecDocBaugruppe::Vorgabe;
using Reply = TestHttpServer::Reply;

// addColumn and QFETCH pass values through Qt's meta type system, so both types have to be
// declared before the tests use them as columns.
Q_DECLARE_METATYPE(Vorgaben)
Q_DECLARE_METATYPE(Vorgabe)

// Node numbers of the tree in baugruppen-pkw.json.
enum Knoten : int {
    Bremsanlage = 100006,      // root
    Scheibenbremse = 100027,   // below Bremsanlage
    Bremsscheibe = 100032,     // below Scheibenbremse
    Bremsbelag = 100030,       // below Scheibenbremse
    Filter = 100005,           // root
    Luftfilter = 100259,       // below Filter
    // The arrows run from child to parent: a walk up from RingA meets RingB, then RingC, then
    // RingA again.
    RingA = 200001,            // A -> B -> C -> A
    RingB = 200002,
    RingC = 200003,
    Waise = 200010,            // parent not in the tree
    Selbst = 200020,           // its own parent
    Unbekannt = 123            // not in the tree
};

// QtTest finds the private slots through the meta object and feeds a slot from the one with the
// same name plus _data. Renaming one of a pair without the other leaves the test without its rows.
class TestTecDocBaugruppe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void lesen_data();
    void lesen();
    void suchen_data();
    void suchen();
    void vorgabeStatus_data();
    void vorgabeStatus();
    void vorgaben_data();
    void vorgaben();
    void vorgabenOhneConnector();
    void vorgabenBaumNichtLadbar();

private:
    std::unique_ptr<TecDocConnector> connector();
    static QList<TecDocBaugruppe> baum();

    // Obtained from TzSettings::instance and not deleted here. The connectors are given this same
    // pointer.
    TzSettings *m_store = nullptr;
    TestTecDocServer m_server;
};

void TestTecDocBaugruppe::initTestCase()
{
    m_store = TzSettings::instance(TzSettings::PelmoraKordo);
    // On failure the macro returns at once, so the settings are not pointed at a server that is
    // not running, and QtTest skips the tests.
    QVERIFY2(m_server.start(), qPrintable(m_server.zertifikat().getFehler()));
    m_server.verbinden(m_store);
}

void TestTecDocBaugruppe::init()
{
    m_server.clearRequests();
    // Removing comes before setting the default. Otherwise the default would go too, while without
    // the removal an answer set by one test could reach the next.
    m_server.removeAntworten();
    m_server.setAntwort(QStringLiteral("getArticles"),
                        TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("baugruppen-pkw.json"))));
}

std::unique_ptr<TecDocConnector> TestTecDocBaugruppe::connector()
{
    // A new connector per call starts without a loaded tree. The vorgaben test depends on this, as
    // it expects exactly one request in each row with a group above 0.
    return std::make_unique<TecDocConnector>(TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("k") },
                                             m_store);
}

QList<TecDocBaugruppe> TestTecDocBaugruppe::baum()
{
    QList<TecDocBaugruppe> liste;
    const QJsonObject json = TestTecDocServer::fixture(QStringLiteral("baugruppen-pkw.json"));
    // toArray returns the array by value, so the loop keeps it alive although the objects before
    // it in the chain are gone. If one of the keys were missing, the list would simply be empty.
    for (const QJsonValue &knoten : json.value("assemblyGroupFacets").toObject().value("counts").toArray())
        liste << TecDocBaugruppe(TecDocFahrzeug::PKW, knoten.toObject());
    return liste;
}

void TestTecDocBaugruppe::lesen_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("vaterId");

    QTest::newRow("full") << QJsonObject{ { "assemblyGroupNodeId", 100032 },
                                          { "assemblyGroupName", "Bremsscheibe" },
                                          { "parentNodeId", 100027 },
                                          { "count", 12 } }
                          << 100032 << "Bremsscheibe" << 100027;
    QTest::newRow("root without parent") << QJsonObject{ { "assemblyGroupNodeId", 100006 }, { "assemblyGroupName", "Bremsanlage" } }
                                         << 100006 << "Bremsanlage" << 0;
    QTest::newRow("empty") << QJsonObject() << 0 << "" << 0;
    // JSON types are not converted into each other: the string "17" reads as number 0 and the
    // number 5 as an empty name, so the node is as invalid as the empty one.
    QTest::newRow("wrong types") << QJsonObject{ { "assemblyGroupNodeId", "17" }, { "assemblyGroupName", 5 }, { "parentNodeId", true } }
                                 << 0 << "" << 0;
}

void TestTecDocBaugruppe::lesen()
{
    QFETCH(QJsonObject, json);
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(int, vaterId);

    // The vehicle type comes from the constructor argument alone, so even the node read from an
    // empty object has the type NKW.
    const TecDocBaugruppe knoten(TecDocFahrzeug::NKW, json);
    QCOMPARE(knoten.getTyp(), TecDocFahrzeug::NKW);
    QCOMPARE(knoten.getId(), id);
    QCOMPARE(knoten.getName(), name);
    QCOMPARE(knoten.getVaterId(), vaterId);
    QCOMPARE(knoten.isValid(), id > 0);

    // A default group is as invalid as one read from empty JSON, but differs from it in the type.
    const TecDocBaugruppe neu;
    QCOMPARE(neu.getTyp(), TecDocFahrzeug::KeinTyp);
    QCOMPARE(neu.getId(), 0);
    QVERIFY(!neu.isValid());
    QCOMPARE(TecDocBaugruppe::getSucheOhneBaugruppeText(), QStringLiteral("Suche ohne Baugruppe"));
}

void TestTecDocBaugruppe::suchen_data()
{
    QTest::addColumn<QList<TecDocBaugruppe>>("liste");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("gefunden");
    QTest::addColumn<QString>("vater");

    const QList<TecDocBaugruppe> b = baum();
    // The enumerators are cast because QtTest checks the type of a streamed value against its
    // column, which is int here.
    QTest::newRow("leaf") << b << int(Bremsscheibe) << int(Bremsscheibe) << "Scheibenbremse";
    QTest::newRow("middle") << b << int(Scheibenbremse) << int(Scheibenbremse) << "Bremsanlage";
    QTest::newRow("root has no parent") << b << int(Bremsanlage) << int(Bremsanlage) << "";
    QTest::newRow("parent not in the list") << b << int(Waise) << int(Waise) << "";
    QTest::newRow("own parent") << b << int(Selbst) << int(Selbst) << "Selbst";
    // A miss yields number 0, the same number as a node without one. Only the parent column tells
    // this row from the next.
    QTest::newRow("unknown") << b << int(Unbekannt) << 0 << "";
    // A node without number reads as number 0 and is found like any other.
    QTest::newRow("node 0") << b << 0 << 0 << "Bremsanlage";

    // A number listed twice: the first is found, the last gives the parent.
    const QList<TecDocBaugruppe> doppelt{ TecDocBaugruppe(TecDocFahrzeug::PKW, 1, "Eins", 0),
                                          TecDocBaugruppe(TecDocFahrzeug::PKW, 2, "Zwei", 0),
                                          TecDocBaugruppe(TecDocFahrzeug::PKW, 5, "Fünf erst", 1),
                                          TecDocBaugruppe(TecDocFahrzeug::PKW, 5, "Fünf dann", 2) };
    // Searching for 5 gives "Fünf erst", whose parent is 1, but the parent search follows the
    // later entry to 2 and gives "Zwei".
    QTest::newRow("twice listed") << doppelt << 5 << 5 << "Zwei";
}

void TestTecDocBaugruppe::suchen()
{
    QFETCH(QList<TecDocBaugruppe>, liste);
    QFETCH(int, id);
    QFETCH(int, gefunden);
    QFETCH(QString, vater);

    const TecDocBaugruppe knoten = TecDocBaugruppe::findBaugruppe(id, liste);
    QCOMPARE(knoten.getId(), gefunden);
    // A miss returns a group equal to a default one, not just one with the number 0.
    if (id == Unbekannt)
        QCOMPARE(knoten, TecDocBaugruppe());
    if (id == 5)
        QCOMPARE(knoten.getName(), QStringLiteral("Fünf erst"));

    // An empty name stands for "no parent found". The comparison below then makes sure that the
    // whole group is the default one, for a root as well as for a parent missing from the list.
    const TecDocBaugruppe v = TecDocBaugruppe::findVaterBaugruppe(id, liste);
    QCOMPARE(v.getName(), vater);
    if (vater.isEmpty())
        QCOMPARE(v, TecDocBaugruppe());
}

void TestTecDocBaugruppe::vorgabeStatus_data()
{
    QTest::addColumn<Vorgaben>("vorgaben");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("status");

    QTest::newRow("no entry") << Vorgaben{ { 10, { 1 } } } << 20 << int(TecDocBaugruppe::KeineVorgabe);
    QTest::newRow("empty list hides") << Vorgaben{ { 10, {} } } << 10 << int(TecDocBaugruppe::Ausgeblendet);
    QTest::newRow("list restricts") << Vorgaben{ { 10, { 5, 7 } } } << 10 << int(TecDocBaugruppe::NurEinspeiser);
    // An empty list hides a group, but not group 0, which keeps the status NurEinspeiser.
    QTest::newRow("0 with empty list restricts nothing") << Vorgaben{ { 0, {} } } << 0
                                                         << int(TecDocBaugruppe::NurEinspeiser);
    QTest::newRow("0 with list") << Vorgaben{ { 0, { 3 } } } << 0 << int(TecDocBaugruppe::NurEinspeiser);
    QTest::newRow("0 without entry") << Vorgaben() << 0 << int(TecDocBaugruppe::KeineVorgabe);
}

void TestTecDocBaugruppe::vorgabeStatus()
{
    QFETCH(Vorgaben, vorgaben);
    QFETCH(int, id);
    QFETCH(int, status);
    QCOMPARE(TecDocBaugruppe::getVorgabeStatus(id, vorgaben), status);

    // Hidden are exactly the numbers with an empty list, 0 included.
    QSet<int> leer;
    // The expected set is built from the row itself. For the row with 0 and an empty list it holds
    // 0, although getVorgabeStatus gives NurEinspeiser there, so neither result can be derived
    // from the other.
    for (auto it = vorgaben.cbegin(); it != vorgaben.cend(); ++it) {
        if (it->isEmpty())
            leer.insert(it.key());
    }
    QCOMPARE(TecDocBaugruppe::getAusgeblendeteBaugruppen(vorgaben), leer);
}

void TestTecDocBaugruppe::vorgaben_data()
{
    QTest::addColumn<Vorgaben>("vorgaben");
    QTest::addColumn<int>("id");
    // The group where the walk up ended, with its status. The walk starts at the parent, so the
    // group's own entry does not show up here.
    QTest::addColumn<Vorgabe>("naechste");
    QTest::addColumn<QList<int>>("einspeiser");
    QTest::addColumn<int>("effektiv");

    const int keine = TecDocBaugruppe::KeineVorgabe;
    const int aus = TecDocBaugruppe::Ausgeblendet;
    const int nur = TecDocBaugruppe::NurEinspeiser;

    // Scheibenbremse has no entry, so the walk goes on to Bremsanlage and its list 5, 7 is
    // inherited. The effective status stays KeineVorgabe, since a restriction counts there only as
    // the group's own entry, unlike hiding, which is passed down.
    QTest::newRow("inherited from the root") << Vorgaben{ { Bremsanlage, { 5, 7 } } } << int(Bremsscheibe)
                                             << Vorgabe(Bremsanlage, nur) << QList<int>{ 5, 7 } << keine;
    QTest::newRow("hidden root hides the leaf") << Vorgaben{ { Bremsanlage, {} } } << int(Bremsscheibe)
                                                << Vorgabe(Bremsanlage, aus) << QList<int>() << aus;
    QTest::newRow("hidden ancestor wins over own list")
        << Vorgaben{ { Bremsanlage, {} }, { Bremsscheibe, { 9 } } } << int(Bremsscheibe) << Vorgabe(Bremsanlage, aus)
        << QList<int>() << aus;
    QTest::newRow("own list without ancestor preset") << Vorgaben{ { Bremsscheibe, { 9 } } } << int(Bremsscheibe)
                                                      << Vorgabe(Bremsanlage, keine) << QList<int>{ 9 } << nur;
    QTest::newRow("own list beats inherited one")
        << Vorgaben{ { Bremsanlage, { 1, 2 } }, { Bremsscheibe, { 9 } } } << int(Bremsscheibe)
        << Vorgabe(Bremsanlage, nur) << QList<int>{ 9 } << nur;
    // The walk stops at the first ancestor with an entry. The hidden root above Scheibenbremse is
    // not reached and hides nothing here.
    QTest::newRow("nearest ancestor wins") << Vorgaben{ { Bremsanlage, {} }, { Scheibenbremse, { 3 } } }
                                           << int(Bremsscheibe) << Vorgabe(Scheibenbremse, nur) << QList<int>{ 3 }
                                           << keine;
    QTest::newRow("hidden parent, own list") << Vorgaben{ { Scheibenbremse, {} }, { Bremsbelag, { 4 } } }
                                             << int(Bremsbelag) << Vorgabe(Scheibenbremse, aus) << QList<int>() << aus;
    QTest::newRow("own empty list hides") << Vorgaben{ { Bremsscheibe, {} } } << int(Bremsscheibe)
                                          << Vorgabe(Bremsanlage, keine) << QList<int>() << aus;
    QTest::newRow("other branch untouched") << Vorgaben{ { Bremsanlage, {} } } << int(Luftfilter)
                                            << Vorgabe(Filter, keine) << QList<int>() << keine;
    QTest::newRow("root without preset") << Vorgaben() << int(Bremsanlage) << Vorgabe(0, keine) << QList<int>()
                                         << keine;
    // A root has no parent, so the result names group 0 with its status. The list of 0 is still
    // not inherited: the feeders stay empty.
    QTest::newRow("root: status of 0") << Vorgaben{ { 0, { 1 } } } << int(Bremsanlage) << Vorgabe(0, nur)
                                       << QList<int>() << keine;
    QTest::newRow("root with own list") << Vorgaben{ { Bremsanlage, { 6 } } } << int(Bremsanlage) << Vorgabe(0, keine)
                                        << QList<int>{ 6 } << nur;
    // Below a root the walk ends at the root, here Bremsanlage, and does not go on to 0.
    QTest::newRow("0 hidden changes nothing below") << Vorgaben{ { 0, {} } } << int(Bremsscheibe)
                                                    << Vorgabe(Bremsanlage, keine) << QList<int>() << keine;
    QTest::newRow("group 0 itself") << Vorgaben{ { 0, { 2, 1 } } } << 0 << Vorgabe(0, nur) << QList<int>{ 2, 1 }
                                    << nur;
    // The start counts as visited: from RingA the walk passes RingB and RingC and stops before
    // RingA, leaving RingC as the result.
    QTest::newRow("cycle ends at the last new group") << Vorgaben() << int(RingA) << Vorgabe(RingC, keine)
                                                      << QList<int>() << keine;
    QTest::newRow("cycle with a preset on the way") << Vorgaben{ { RingC, { 8 } } } << int(RingA) << Vorgabe(RingC, nur)
                                                    << QList<int>{ 8 } << keine;
    // From RingB the walk passes RingC and reaches RingA, which is new to it and hidden.
    QTest::newRow("cycle back to a hidden start") << Vorgaben{ { RingA, {} } } << int(RingB) << Vorgabe(RingA, aus)
                                                  << QList<int>() << aus;
    // The only parent is the start itself, so there is no ancestor to report and the result is
    // group 0, as for a root.
    QTest::newRow("own parent") << Vorgaben{ { Selbst, { 1 } } } << int(Selbst) << Vorgabe(0, keine)
                                << QList<int>{ 1 } << nur;
    QTest::newRow("unknown parent") << Vorgaben{ { Waise, { 2 } } } << int(Waise) << Vorgabe(0, keine)
                                    << QList<int>{ 2 } << nur;
    QTest::newRow("group not in the tree") << Vorgaben{ { Unbekannt, {} } } << int(Unbekannt) << Vorgabe(0, keine)
                                           << QList<int>() << aus;
}

void TestTecDocBaugruppe::vorgaben()
{
    QFETCH(Vorgaben, vorgaben);
    QFETCH(int, id);
    QFETCH(Vorgabe, naechste);
    QFETCH(QList<int>, einspeiser);
    QFETCH(int, effektiv);

    // The three lookups below share this connector, so the tree loaded by the first serves the
    // other two.
    auto c = connector();
    QCOMPARE(TecDocBaugruppe::findVorgabe(TecDocFahrzeug::PKW, id, vorgaben, c.get()), naechste);
    QCOMPARE(TecDocBaugruppe::getVorgabeEinspeiser(TecDocFahrzeug::PKW, id, vorgaben, c.get()), einspeiser);
    QCOMPARE(TecDocBaugruppe::getEffektiverStatus(TecDocFahrzeug::PKW, id, vorgaben, c.get()), effektiv);
    // These overloads take the result of findVorgabe instead of a connector and must agree with
    // the ones that walk the tree themselves.
    QCOMPARE(TecDocBaugruppe::getVorgabeEinspeiser(id, vorgaben, naechste), einspeiser);
    QCOMPARE(TecDocBaugruppe::getEffektiverStatus(id, vorgaben, naechste), effektiv);

    // The walks ask for the tree of the vehicle type once (none for group 0).
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getArticles")), id > 0 ? 1 : 0);
    // Group 0 sends no request, so there would be no last call to inspect.
    if (id > 0) {
        const QJsonObject optionen =
            m_server.letzterAufruf().parameter.value("assemblyGroupFacetOptions").toObject();
        QCOMPARE(optionen.value("assemblyGroupType").toString(), QStringLiteral("P"));
    }
}

void TestTecDocBaugruppe::vorgabenOhneConnector()
{
    // Without a connector a group has no ancestors: only its own preset counts.
    const Vorgaben vorgaben{ { Bremsanlage, {} }, { Bremsscheibe, { 9 } } };
    // With a connector the same presets give an empty list and Ausgeblendet, because the hidden
    // Bremsanlage is found. Here it cannot be reached, so the own list 9 applies.
    QCOMPARE(TecDocBaugruppe::findVorgabe(0, Bremsscheibe, vorgaben, nullptr), Vorgabe(0, 0));
    QCOMPARE(TecDocBaugruppe::getVorgabeEinspeiser(0, Bremsscheibe, vorgaben, nullptr), QList<int>{ 9 });
    QCOMPARE(TecDocBaugruppe::getEffektiverStatus(0, Bremsscheibe, vorgaben, nullptr),
             int(TecDocBaugruppe::NurEinspeiser));
    QCOMPARE(m_server.anzahlAufrufe(), 0);
}

void TestTecDocBaugruppe::vorgabenBaumNichtLadbar()
{
    // Replaces the tree that init has set up for the same function.
    m_server.setAntwort(QStringLiteral("getArticles"), TestTecDocServer::fehler(500, QStringLiteral("kaputt")));
    auto c = connector();
    const Vorgaben vorgaben{ { Bremsanlage, {} } };
    // The walk ends as if the group were a root, and asks again next time.
    QCOMPARE(TecDocBaugruppe::findVorgabe(0, Bremsscheibe, vorgaben, c.get()), Vorgabe(0, 0));
    // Bremsanlage is hidden, but without the tree it is not known as an ancestor of Bremsscheibe,
    // so nothing is hidden.
    QCOMPARE(TecDocBaugruppe::getEffektiverStatus(0, Bremsscheibe, vorgaben, c.get()),
             int(TecDocBaugruppe::KeineVorgabe));
    // Two lookups, two requests: a failed load is not kept, whereas a loaded tree answers three
    // lookups with one request.
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getArticles")), 2);
    // The lookups themselves return ordinary values, so the failure shows only in the connector's
    // status code.
    QCOMPARE(c->getStatusCode(), 500);
}

// Runs the tests with a QCoreApplication, without a GUI. The moc file included below is needed
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestTecDocBaugruppe)
#include "tst_tecdocbaugruppe.moc"
