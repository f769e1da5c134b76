/*
 * Runs the article searches of TecDocConnector against a local scripted server and checks both
 * directions: the JSON parameters that go out and the article records that come back. Before every
 * test init() puts a default answer for "getArticles" in place, which serves m_artikel or, for
 * assembly-group questions, a tree fixture. A test changes m_artikel or replaces that answer
 * first, then makes the call on a fresh connector and reads the recorded requests from m_server.
 * Settings store and server are shared by all tests. The later tests cover searches that end
 * early: a stop, a deleted connector, a failed page or a wait the user left.
 */
#include "tecdoc/tecdocconnector.h"

#include "tecdoc/tecdocartikelinfo.h"
#include "tests/support/testtecdocserver.h"
#include "tests/support/wartenstopp.h"
#include "utils/tzsettings.h"

#include <QJsonArray>
#include <QPointer>
#include <QTimer>

#include <QtTest>

#include <memory>

using ID = TecDocFahrzeug::FahrzeugID;
using Reply = TestHttpServer::Reply;
using Vorgaben = TecDocBaugruppe::Vorgaben;

// The table of zuBaugruppe() keeps its values by meta type; this makes Vorgaben usable as a column
// there.
Q_DECLARE_METATYPE(Vorgaben)

class TestTecDocConnectorArtikel : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this once before all tests, and init() before each test function and again
    // before each row of a table.
    void initTestCase();
    void init();

    // A slot named like a test plus _data fills the table for that test, which then runs once per
    // row. Both names have to change together, or the test finds no row to fetch from.
    void artikelListe_data();
    void artikelListe();
    void artikelListeSeiten();
    void artikelListeSeitenFehler();
    void artikelListeStop();
    void artikelListeConnectorGeloescht();
    void searchArtikel_data();
    void searchArtikel();
    void searchArtikelId_data();
    void searchArtikelId();
    void getArtikel_data();
    void getArtikel();
    void getArtikelOhneNummer();
    void zuBaugruppe_data();
    void zuBaugruppe();
    void byIds();
    void ersatzArtikel();
    void fahrzeugKriterien_data();
    void fahrzeugKriterien();
    void fahrzeugKriterienAbbruch();
    void fahrzeugKriterienOhneEigene();
    void verlassenEndetSuche_data();
    void verlassenEndetSuche();

private:
    // Each call builds a new connector on the shared store, so no connector is carried from one
    // test into the next.
    std::unique_ptr<TecDocConnector> connector();
    // Answers "getArticles": trees for assembly-group questions, else the
    // articles of m_artikel (all on one page).
    Reply artikelAntwort(const QJsonObject &parameter) const;
    // The recorded "getArticles" requests without the tree questions. Both kinds use the same
    // operation name, so a plain count would mix them.
    QList<TestTecDocServer::Aufruf> artikelAufrufe() const;

    // Comes from TzSettings::instance() and is not deleted here.
    TzSettings *m_store = nullptr;
    TestTecDocServer m_server;
    // Read when a request arrives, not when the answer is set up. A test may therefore change it
    // after init(), or between two calls as byIds() does, without setting a new answer.
    QJsonArray m_artikel;
};

namespace {

// With a legacyId of 0 or less genericArticles is left out altogether, so the record has neither
// an id nor a generic article. The tests for stopping pass status 7 to get a set of parts, whose
// building asks the service for a part list.
QJsonObject artikelJson(int einspeiser, const QString &nummer, int legacyId = 0, int status = 1)
{
    QJsonObject json{ { "dataSupplierId", einspeiser },
                      { "articleNumber", nummer },
                      { "mfrName", QStringLiteral("Marke %1").arg(einspeiser) },
                      { "misc", QJsonObject{ { "articleStatusId", status } } } };
    if (legacyId > 0)
        json.insert("genericArticles", QJsonArray{ QJsonObject{ { "legacyArticleId", legacyId }, { "genericArticleId", 82 } } });
    return json;
}

// The total equals the number of articles sent, so the connector takes this page for the last one
// and asks for no second.
QJsonObject artikelSeite(const QJsonArray &artikel)
{
    return QJsonObject{ { "status", 200 }, { "totalMatchingArticles", artikel.size() }, { "articles", artikel } };
}

// Keeps the order of the list, so comparing the result checks the order as well as the content.
QStringList nummern(const QList<TecDocArtikelWrapper> &liste)
{
    QStringList n;
    for (const TecDocArtikelWrapper &a : liste)
        n << a->getArtikelNummer();
    return n;
}

// Arrays compare element by element, so the order given here is the order the request must have.
QJsonArray zahlen(const QList<int> &liste)
{
    QJsonArray array;
    for (int z : liste)
        array.append(z);
    return array;
}

} // namespace

// QVERIFY2 leaves the function when the server does not start; the store is then not connected,
// and QtTest runs no test function after a failed initTestCase().
void TestTecDocConnectorArtikel::initTestCase()
{
    m_store = TzSettings::instance(TzSettings::PelmoraKordo);
    QVERIFY2(m_server.start(), qPrintable(m_server.zertifikat().getFehler()));
    m_server.verbinden(m_store);
}

// The old answers go before the default one is set; the other way round the default would be
// removed too. Clearing the requests lets each test count from 0. The two articles set here are
// the reason why many tests expect a size of 2.
void TestTecDocConnectorArtikel::init()
{
    m_server.clearRequests();
    m_server.removeAntworten();
    m_artikel = QJsonArray{ TestTecDocServer::fixture(QStringLiteral("artikel-bremsscheibe.json")),
                            artikelJson(10, "DF4294", 5551) };
    m_server.setBeantworter(QStringLiteral("getArticles"),
                            [this](const QJsonObject &parameter) { return artikelAntwort(parameter); });
}

std::unique_ptr<TecDocConnector> TestTecDocConnectorArtikel::connector()
{
    return std::make_unique<TecDocConnector>(TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("k") },
                                             m_store);
}

Reply TestTecDocConnectorArtikel::artikelAntwort(const QJsonObject &parameter) const
{
    // The facet options are what tells a tree question from an article search. Linkage, filter and
    // page are ignored, so a wrong parameter does not change the answer: the tests have to look at
    // the recorded request to notice it.
    if (parameter.contains(QStringLiteral("assemblyGroupFacetOptions")))
        return TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("baugruppen-pkw.json")));
    return TestTecDocServer::json(artikelSeite(m_artikel));
}

QList<TestTecDocServer::Aufruf> TestTecDocConnectorArtikel::artikelAufrufe() const
{
    QList<TestTecDocServer::Aufruf> liste;
    for (const TestTecDocServer::Aufruf &a : m_server.aufrufe(QStringLiteral("getArticles"))) {
        if (!a.parameter.contains(QStringLiteral("assemblyGroupFacetOptions")))
            liste << a;
    }
    return liste;
}

void TestTecDocConnectorArtikel::artikelListe_data()
{
    QTest::addColumn<QList<int>>("filter");
    QTest::addColumn<int>("sortierung");
    // Undefined stands for a key that must be missing, since QJsonObject::value() returns
    // Undefined for an absent key.
    QTest::addColumn<QJsonValue>("gesendet");
    QTest::addColumn<QString>("feld");

    QTest::newRow("filter sorted") << QList<int>{ 30, 5, 12 } << 1 << QJsonValue(zahlen({ 5, 12, 30 })) << "mfrName";
    // Sorting does not remove duplicates: 7, 3, 7 goes out as 3, 7, 7.
    QTest::newRow("equal ids kept") << QList<int>{ 7, 3, 7 } << 1 << QJsonValue(zahlen({ 3, 7, 7 })) << "mfrName";
    QTest::newRow("no filter") << QList<int>() << 2 << QJsonValue(QJsonValue::Undefined) << "genericArticleName";
    // A sort kind without a field still sends the sort object, with an empty field name.
    QTest::newRow("unknown sort kind") << QList<int>{ 1 } << 0 << QJsonValue(zahlen({ 1 })) << "";
}

void TestTecDocConnectorArtikel::artikelListe()
{
    QFETCH(QList<int>, filter);
    QFETCH(int, sortierung);
    QFETCH(QJsonValue, gesendet);
    QFETCH(QString, feld);

    auto c = connector();
    bool ok = false;
    // The query carries includeAll false on purpose of the check below: the connector overwrites
    // it with true, while other keys of the caller, such as searchQuery, go through unchanged.
    const QList<TecDocArtikelWrapper> liste =
        c->getArtikelListe(ok, QJsonObject{ { "searchQuery", "x" }, { "includeAll", false } }, sortierung, filter);
    QVERIFY(ok);
    // The articles keep the order in which the service sent them.
    QCOMPARE(nummern(liste), QStringList({ "0 986 479 098", "DF4294" }));
    // Records are read with this connector and without ordering-server id.
    QCOMPARE(liste.first()->getConnector(), c.get());
    QVERIFY(!liste.first()->hasArtikelInfo(false));
    QCOMPARE(liste.first()->getLegacyArtikelId(), 7634219);
    QCOMPARE(liste.first()->getKriteriumText(200), QStringLiteral("280 mm"));
    QCOMPARE(liste.first()->getBildEintraege().size(), 2);

    const QJsonObject p = m_server.letzterAufruf().parameter;
    QCOMPARE(p.value("includeAll"), QJsonValue(true));
    QCOMPARE(p.value("dataSupplierIds"), gesendet);
    QCOMPARE(p.value("sort").toObject(), QJsonObject({ { "field", feld } }));
    QCOMPARE(p.value("searchQuery").toString(), QStringLiteral("x"));
    // A list starts with page 1 and asks for 100 articles a page; artikelListeSeiten() relies on
    // this size for its number of requests.
    QCOMPARE(p.value("perPage").toInt(), 100);
    QCOMPARE(p.value("page").toInt(), 1);
    QCOMPARE(p.value("articleCountry").toString(), QStringLiteral("de"));
}

// 250 articles at 100 a page make three requests with 100, 100 and 50 articles. The first and the
// last number show that the pages are joined in order.
void TestTecDocConnectorArtikel::artikelListeSeiten()
{
    QJsonArray viele;
    for (int i = 1; i <= 250; ++i)
        viele.append(artikelJson(1, QString::number(i), i));
    // Takes the place of the default answer from init() and cuts the list into the pages the
    // connector asks for.
    m_server.setSeiten(QStringLiteral("getArticles"), QStringLiteral("totalMatchingArticles"),
                       QStringLiteral("articles"), viele);
    auto c = connector();
    bool ok = false;
    const QList<TecDocArtikelWrapper> liste = c->searchArtikel(ok, 0, true, QStringLiteral("1"), {}, ID(), 0);
    QVERIFY(ok);
    QCOMPARE(liste.size(), 250);
    QCOMPARE(liste.at(0)->getArtikelNummer(), QStringLiteral("1"));
    QCOMPARE(liste.at(249)->getArtikelNummer(), QStringLiteral("250"));
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getArticles")), 3);
}

void TestTecDocConnectorArtikel::artikelListeSeitenFehler()
{
    QJsonArray viele;
    for (int i = 1; i <= 250; ++i)
        viele.append(artikelJson(1, QString::number(i), i));
    // The 3 in the last argument is the page that fails. Pages 1 and 2, with 200 articles, have
    // been read by then.
    m_server.setSeiten(QStringLiteral("getArticles"), QStringLiteral("totalMatchingArticles"),
                       QStringLiteral("articles"), viele, -1, { 3 });
    auto c = connector();
    QSignalSpy fehler(c.get(), &TecDocConnector::error);
    bool ok = true;
    // A failure on the last page gives no articles at all.
    QVERIFY(c->searchArtikel(ok, 0, true, QStringLiteral("1"), {}, ID(), 0).isEmpty());
    QVERIFY(!ok);
    // One failed page gives one error signal, and the status code is that of the failed answer.
    QCOMPARE(fehler.size(), 1);
    QCOMPARE(c->getStatusCode(), 500);
}

void TestTecDocConnectorArtikel::artikelListeStop()
{
    // The second article is a set of parts: building it asks for its part
    // list, and the window closes while that answer is awaited.
    m_artikel = QJsonArray{ artikelJson(1, "A", 11), artikelJson(1, "SATZ", 12, 7), artikelJson(1, "C", 13) };
    auto c = connector();
    TecDocConnector *roh = c.get();
    // Called while searchArtikel() waits for the part list. The silent reply makes sure that
    // abort() ends the wait and not an answer.
    m_server.setBeantworter(QStringLiteral("getArticlePartList"), [roh](const QJsonObject &) {
        roh->abort();
        return Reply::silent();
    });
    QSignalSpy fehler(roh, &TecDocConnector::error);
    bool ok = false;
    const QList<TecDocArtikelWrapper> liste = c->searchArtikel(ok, 0, true, QStringLiteral("A"), {}, ID(), 0);
    // The pages were read; the articles built before the stop are returned.
    QVERIFY(ok);
    // SATZ was under construction when the stop came and stays in the list; C had not been started
    // and is left out.
    QCOMPARE(nummern(liste), QStringList({ "A", "SATZ" }));
    QCOMPARE(fehler.size(), 0);
    // The stopped article is usable but has no parts, and a stop by the user raises no error
    // signal.
    QVERIFY(!liste.last()->getStuecklistenGrafik()->hasTeile());
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getArticlePartList")), 1);
}

void TestTecDocConnectorArtikel::artikelListeConnectorGeloescht()
{
    // Both articles have status 7, so building B would ask for a second part list. The count of 1
    // at the end shows that this did not happen.
    m_artikel = QJsonArray{ artikelJson(1, "SATZ", 12, 7), artikelJson(1, "B", 13, 7) };
    // A plain pointer instead of connector(), because the lambda below deletes the object; a
    // unique_ptr would delete it a second time. After the search only beobachter and liste may be
    // used, not c.
    auto *c = new TecDocConnector(TecDocZugangsdaten{ QStringLiteral("4711"), QString() }, m_store);
    QPointer<TecDocConnector> beobachter(c);
    m_server.setBeantworter(QStringLiteral("getArticlePartList"), [c](const QJsonObject &) {
        // The timer puts the delete off until the handler has returned its reply. It then happens
        // while searchArtikel() is still on the stack, so that method must not touch a member once
        // its wait is over.
        QTimer::singleShot(0, [c] { delete c; });
        return Reply::silent();
    });
    bool ok = false;
    const QList<TecDocArtikelWrapper> liste = c->searchArtikel(ok, 0, true, QStringLiteral("SATZ"), {}, ID(), 0);
    QVERIFY(beobachter.isNull());
    // The record being built when the connector went is kept, knows that its
    // connector is gone, and nothing else is asked.
    QCOMPARE(nummern(liste), QStringList({ "SATZ" }));
    // Articles can outlive their connector: they then return a null connector, and loading the
    // part list fails without a request.
    QVERIFY(liste.first()->getConnector() == nullptr);
    QVERIFY(!liste.first()->ladeStuecklistenGrafik());
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getArticlePartList")), 1);
}

void TestTecDocConnectorArtikel::searchArtikel_data()
{
    QTest::addColumn<int>("suchTyp");
    QTest::addColumn<bool>("exakt");
    QTest::addColumn<ID>("fahrzeug");
    QTest::addColumn<int>("motorId");
    // Empty where no linkage may be sent; linkId is then not looked at.
    QTest::addColumn<QString>("linkTyp");
    QTest::addColumn<int>("linkId");

    QTest::newRow("exact, no vehicle") << 0 << true << ID() << 0 << "" << 0;
    QTest::newRow("prefix or suffix") << 99 << false << ID() << 0 << "" << 0;
    // Vehicle type 0 is written P, type 1 O, and a type without a letter of its own, such as 5, is
    // written U.
    QTest::newRow("with vehicle") << 1 << true << ID(0, 19034) << 0 << "P" << 19034;
    QTest::newRow("commercial vehicle") << 6 << true << ID(1, 55) << 0 << "O" << 55;
    QTest::newRow("other type written U") << 10 << true << ID(5, 3) << 0 << "U" << 3;
    // An engine id above 0 wins: vehicle 19034 with engine 12 is sent as M and 12, and the vehicle
    // is dropped.
    QTest::newRow("engine beats vehicle") << 3 << true << ID(0, 19034) << 12 << "M" << 12;
    QTest::newRow("engine without vehicle") << 3 << false << ID() << 1 << "M" << 1;
    // A linkage needs a vehicle id other than 0 and a known type. In the row after this one the
    // type is -1 and the engine id -2, so neither of them gives a linkage.
    QTest::newRow("invalid vehicle sends no linkage") << 0 << true << ID(0, 0) << 0 << "" << 0;
    QTest::newRow("vehicle without type sends no linkage") << 0 << true << ID(-1, 5) << -2 << "" << 0;
}

void TestTecDocConnectorArtikel::searchArtikel()
{
    QFETCH(int, suchTyp);
    QFETCH(bool, exakt);
    QFETCH(ID, fahrzeug);
    QFETCH(int, motorId);
    QFETCH(QString, linkTyp);
    QFETCH(int, linkId);

    auto c = connector();
    bool ok = false;
    // The blanks have to reach the service as they are. Only the lookup by id, tested in
    // searchArtikelId(), gets a number out of a text with blanks around it.
    const QString text = QStringLiteral(" 0 986 479 098 ");
    QCOMPARE(c->searchArtikel(ok, suchTyp, exakt, text, { 30 }, fahrzeug, motorId).size(), 2);
    QVERIFY(ok);

    const QJsonObject p = m_server.letzterAufruf().parameter;
    QCOMPARE(p.value("searchQuery").toString(), text);
    // The default of -1 matters for the rows with search type 0: with plain toInt() a missing key
    // would read as 0 and pass.
    QCOMPARE(p.value("searchType").toInt(-1), suchTyp);
    QCOMPARE(p.value("searchMatchType").toString(), exakt ? QStringLiteral("exact") : QStringLiteral("prefix_or_suffix"));
    QCOMPARE(p.value("dataSupplierIds"), QJsonValue(zahlen({ 30 })));
    // Type and id go out together or not at all; one without the other is a failure.
    QCOMPARE(p.contains("linkageTargetType"), !linkTyp.isEmpty());
    QCOMPARE(p.contains("linkageTargetId"), !linkTyp.isEmpty());
    if (!linkTyp.isEmpty()) {
        QCOMPARE(p.value("linkageTargetType").toString(), linkTyp);
        QCOMPARE(p.value("linkageTargetId").toInt(), linkId);
    }
    QVERIFY(!p.contains("legacyArticleIds"));
}

void TestTecDocConnectorArtikel::searchArtikelId_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("id");
    // One hit is expected although the server answers with both articles of m_artikel whatever the
    // id: the connector hands on one article for a lookup by id.
    QTest::addColumn<int>("gefunden");

    QTest::newRow("number") << " 7634219 " << 7634219 << 1;
    // A text that is no number is not refused. It becomes id 0, and the request goes out all the
    // same.
    QTest::newRow("no number asks for 0") << "abc" << 0 << 1;
    QTest::newRow("nothing found") << "5" << 5 << 0;
}

void TestTecDocConnectorArtikel::searchArtikelId()
{
    QFETCH(QString, text);
    QFETCH(int, id);
    QFETCH(int, gefunden);

    if (gefunden == 0)
        m_artikel = QJsonArray();
    auto c = connector();
    bool ok = false;
    const QList<TecDocArtikelWrapper> liste =
        c->searchArtikel(ok, TecDocConnector::SucheArtikelId, true, text, { 1, 2 }, ID(0, 19034), 7);
    // Holds for the row without a hit too: an empty answer is a success, not an error.
    QVERIFY(ok);
    QCOMPARE(liste.size(), gefunden);
    const QJsonObject p = m_server.letzterAufruf().parameter;
    QCOMPARE(p.value("legacyArticleIds"), QJsonValue(zahlen({ id })));
    // Filter, vehicle and engine play no part in a lookup by id.
    QVERIFY(!p.contains("dataSupplierIds"));
    QVERIFY(!p.contains("linkageTargetType"));
    QVERIFY(!p.contains("searchQuery"));
}

void TestTecDocConnectorArtikel::getArtikel_data()
{
    QTest::addColumn<QStringList>("gefunden");
    QTest::addColumn<QString>("nummer");
    // Position in gefunden; the test gives the article at position i the id 100 + i, so index 1
    // means id 101.
    QTest::addColumn<int>("index"); // -1: no article expected

    // The service may return numbers that differ in case only. An article spelled exactly as asked
    // is preferred, otherwise the first of the answer is taken, even "zz" for "ABC1".
    QTest::newRow("exact spelling wins") << QStringList{ "abc1", "ABC1" } << "ABC1" << 1;
    QTest::newRow("no exact spelling: the first") << QStringList{ "abc1", "abc2" } << "ABC1" << 0;
    QTest::newRow("the first exact of two") << QStringList{ "X", "ABC1", "ABC1" } << "ABC1" << 1;
    QTest::newRow("one") << QStringList{ "zz" } << "ABC1" << 0;
    QTest::newRow("none") << QStringList() << "ABC1" << -1;
}

void TestTecDocConnectorArtikel::getArtikel()
{
    QFETCH(QStringList, gefunden);
    QFETCH(QString, nummer);
    QFETCH(int, index);

    m_artikel = QJsonArray();
    for (int i = 0; i < gefunden.size(); ++i)
        m_artikel.append(artikelJson(30, gefunden.at(i), 100 + i));
    auto c = connector();
    bool ok = false;
    const TecDocArtikelWrapper artikel = c->getArtikel(ok, 815, nummer, 30, 0, 19034);
    QVERIFY(ok);
    if (index < 0) {
        // Nothing found gives a handle without article while ok is true, so a caller has to check
        // the handle before using it.
        QVERIFY(artikel.isNull());
    } else {
        QVERIFY(artikel.isNotNull());
        QCOMPARE(artikel->getLegacyArtikelId(), 100 + index);
        // The ordering server's id goes into the found article.
        QVERIFY(artikel->hasArtikelInfo(false));
        QCOMPARE(artikel->getArtikelInfo()->getPelmoraArtikelId(), 815);
    }

    const QJsonObject p = m_server.letzterAufruf().parameter;
    QCOMPARE(p.value("searchQuery").toString(), nummer);
    QCOMPARE(p.value("searchType").toInt(-1), 0);
    QCOMPARE(p.value("searchMatchType").toString(), QStringLiteral("exact"));
    QCOMPARE(p.value("dataSupplierIds"), QJsonValue(zahlen({ 30 })));
    QCOMPARE(p.value("linkageTargetType").toString(), QStringLiteral("P"));
    QCOMPARE(p.value("linkageTargetId").toInt(), 19034);

    // Linkage index -1: no linkage.
    c->getArtikel(ok, 815, nummer, 30, -1, 19034);
    QVERIFY(!m_server.letzterAufruf().parameter.contains("linkageTargetType"));
    // The linkage index is not the vehicle type: index 5 is sent as M here, whereas a vehicle of
    // type 5 is sent as U by the search in searchArtikel().
    c->getArtikel(ok, 815, nummer, 30, 5, 77);
    QCOMPARE(m_server.letzterAufruf().parameter.value("linkageTargetType").toString(), QStringLiteral("M"));
}

// An empty number is turned down before a request is made. ok is true on return even so; the
// refusal shows in the empty handle, the error signal and hasFehler(), so a caller that looks at
// ok alone misses it.
void TestTecDocConnectorArtikel::getArtikelOhneNummer()
{
    auto c = connector();
    QSignalSpy fehler(c.get(), &TecDocConnector::error);
    bool ok = true;
    QVERIFY(c->getArtikel(ok, 1, QString(), 30, -1, 0).isNull());
    QVERIFY(ok);
    QCOMPARE(fehler.size(), 1);
    QCOMPARE(fehler.first().first().value<TecDocConnector::ErrorCode>(), TecDocConnector::ArtikelnummerFehlt);
    QVERIFY(c->hasFehler());
    QCOMPARE(c->getFehlerText(), QStringLiteral("Die Artikelnummer des Herstellers muss belegt sein."));
    QCOMPARE(m_server.anzahlAufrufe(), 0);
}

void TestTecDocConnectorArtikel::zuBaugruppe_data()
{
    // Maps a group to the suppliers allowed in it. A list applies to the groups below as well, and
    // an empty list hides the group.
    QTest::addColumn<Vorgaben>("vorgaben");
    QTest::addColumn<int>("gruppe");
    QTest::addColumn<QList<int>>("filter");
    QTest::addColumn<ID>("fahrzeug");
    QTest::addColumn<int>("motorId");
    // False where the result is known to be empty without asking for articles, because the group
    // is hidden or no supplier is left.
    QTest::addColumn<bool>("gesendet");
    QTest::addColumn<QJsonValue>("einspeiser");
    // Tells whether a preset played a part. The caller's own filter does not count as a
    // restriction.
    QTest::addColumn<bool>("restriktion");
    QTest::addColumn<QString>("linkTyp");
    QTest::addColumn<int>("linkId");

    const ID golf(0, 19034);
    const QJsonValue ohne(QJsonValue::Undefined);
    // Chain: Bremsscheibe 100032 -> Scheibenbremse 100027 -> Bremsanlage 100006.
    QTest::newRow("no presets, no filter") << Vorgaben() << 100032 << QList<int>() << golf << 0 << true << ohne
                                           << false << "P" << 19034;
    QTest::newRow("caller's filter alone") << Vorgaben() << 100032 << QList<int>{ 9, 2 } << golf << 0 << true
                                           << QJsonValue(zahlen({ 2, 9 })) << false << "P" << 19034;
    // 100032 has no list of its own, so that of 100006, two levels up the chain, is used.
    QTest::newRow("inherited preset") << Vorgaben{ { 100006, { 5, 7 } } } << 100032 << QList<int>() << golf << 0 << true
                                      << QJsonValue(zahlen({ 5, 7 })) << true << "P" << 19034;
    // Only suppliers in both lists are asked for: 1, 2 and 2, 3 leave 2. In the next row 1, 2 and
    // 3, 4 leave none. An empty supplier list would not be sent as a filter, so the request is
    // dropped instead of returning everything.
    QTest::newRow("filter cut to the preset") << Vorgaben{ { 100032, { 2, 3 } } } << 100032 << QList<int>{ 1, 2 } << golf
                                              << 0 << true << QJsonValue(zahlen({ 2 })) << true << "P" << 19034;
    QTest::newRow("filter and preset apart") << Vorgaben{ { 100032, { 3, 4 } } } << 100032 << QList<int>{ 1, 2 } << golf
                                             << 0 << false << ohne << true << "" << 0;
    // Being hidden is inherited and cannot be lifted further down: 100027 has an empty list, so
    // the 9 given for 100032 has no effect.
    QTest::newRow("hidden parent beats own list") << Vorgaben{ { 100027, {} }, { 100032, { 9 } } } << 100032
                                                  << QList<int>() << golf << 0 << false << ohne << true << "" << 0;
    QTest::newRow("own empty list hides") << Vorgaben{ { 100032, {} } } << 100032 << QList<int>{ 1 } << golf << 0
                                          << false << ohne << true << "" << 0;
    // 100005 is not on the chain of 100032, so its empty list changes nothing.
    QTest::newRow("hidden elsewhere") << Vorgaben{ { 100005, {} } } << 100032 << QList<int>() << golf << 0 << true
                                      << ohne << false << "P" << 19034;
    // Unlike the search by number, a search by group sends a linkage in any case: type -1 becomes
    // U, and without a vehicle U goes out with id 0.
    QTest::newRow("vehicle without type: U") << Vorgaben() << 100032 << QList<int>() << ID(-1, 19034) << 0 << true
                                             << ohne << false << "U" << 19034;
    QTest::newRow("no vehicle at all") << Vorgaben() << 100032 << QList<int>() << ID() << 0 << true << ohne << false
                                       << "U" << 0;
    QTest::newRow("engine") << Vorgaben() << 100032 << QList<int>() << golf << 12 << true << ohne << false << "M" << 12;
}

void TestTecDocConnectorArtikel::zuBaugruppe()
{
    QFETCH(Vorgaben, vorgaben);
    QFETCH(int, gruppe);
    QFETCH(QList<int>, filter);
    QFETCH(ID, fahrzeug);
    QFETCH(int, motorId);
    QFETCH(bool, gesendet);
    QFETCH(QJsonValue, einspeiser);
    QFETCH(bool, restriktion);
    QFETCH(QString, linkTyp);
    QFETCH(int, linkId);

    auto c = connector();
    // Where a request is expected ok starts as false, so that the call itself has to report
    // success. eingeschraenkt starts as the opposite of the expected value in every row, so a call
    // that leaves it alone fails.
    bool ok = gesendet ? false : true;
    bool eingeschraenkt = !restriktion;
    const QList<TecDocArtikelWrapper> liste =
        c->getArtikelZuBaugruppe(ok, gruppe, fahrzeug, motorId, vorgaben, filter, &eingeschraenkt);
    QVERIFY(ok);
    QCOMPARE(eingeschraenkt, restriktion);
    const QList<TestTecDocServer::Aufruf> aufrufe = artikelAufrufe();
    // The rows without an article search may still have asked for the tree; artikelAufrufe()
    // leaves that request out.
    QCOMPARE(aufrufe.size(), gesendet ? 1 : 0);
    QCOMPARE(liste.size(), gesendet ? 2 : 0);
    if (!gesendet)
        return;
    const QJsonObject p = aufrufe.first().parameter;
    QCOMPARE(p.value("assemblyGroupNodeIds"), QJsonValue(gruppe));
    QCOMPARE(p.value("dataSupplierIds"), einspeiser);
    QCOMPARE(p.value("linkageTargetType").toString(), linkTyp);
    // Compared as a JSON value, since the row without a vehicle expects a 0 that was really sent;
    // toInt() would also give 0 for a missing key.
    QCOMPARE(p.value("linkageTargetId"), QJsonValue(linkId));
    QCOMPARE(p.value("sort").toObject().value("field").toString(), QStringLiteral("mfrName"));
    // The presets were resolved over the tree of the vehicle's type.
    const QList<TestTecDocServer::Aufruf> baeume = m_server.aufrufe(QStringLiteral("getArticles"));
    // One tree question and one article search, in this order. The tree comes first because the
    // presets decide whether and with which suppliers the articles are asked for.
    QCOMPARE(baeume.size(), 2);
    QVERIFY(!baeume.first().parameter.contains("linkageTargetId"));
}

void TestTecDocConnectorArtikel::byIds()
{
    auto c = connector();
    bool ok = false;
    // Index -1 means no linkage, even though an id of 99 is given with it.
    QCOMPARE(c->getArtikelByIDs(ok, { 30, 5, 12 }, -1, 99).size(), 2);
    QVERIFY(ok);
    QJsonObject p = m_server.letzterAufruf().parameter;
    // The ids go in the caller's order, unsorted.
    QCOMPARE(p.value("legacyArticleIds"), QJsonValue(zahlen({ 30, 5, 12 })));
    QVERIFY(!p.contains("linkageTargetType"));
    QVERIFY(!p.contains("dataSupplierIds"));

    c->getArtikelByIDs(ok, { 1 }, 1, 99);
    p = m_server.letzterAufruf().parameter;
    QCOMPARE(p.value("linkageTargetType").toString(), QStringLiteral("O"));
    QCOMPARE(p.value("linkageTargetId").toInt(), 99);

    // The service answers with two articles and the first is taken. The last argument is not sent
    // as a linkage; it ends up as the ordering server's id in the article.
    const TecDocArtikelWrapper erster = c->getArtikelByID(ok, 7634219, 4711);
    QVERIFY(ok);
    QCOMPARE(erster->getArtikelNummer(), QStringLiteral("0 986 479 098"));
    QCOMPARE(erster->getArtikelInfo()->getPelmoraArtikelId(), 4711);
    QVERIFY(!m_server.letzterAufruf().parameter.contains("linkageTargetType"));

    // An empty answer and a failed one both give an empty handle. Only ok tells them apart: true
    // here, false after the 400 below.
    m_artikel = QJsonArray();
    QVERIFY(c->getArtikelByID(ok, 1, 4711, 2, 5).isNull());
    QVERIFY(ok);
    QCOMPARE(m_server.letzterAufruf().parameter.value("linkageTargetType").toString(), QStringLiteral("L"));

    m_server.setAntwort(QStringLiteral("getArticles"), TestTecDocServer::fehler(400));
    QVERIFY(c->getArtikelByID(ok, 1, 4711).isNull());
    QVERIFY(!ok);
    QCOMPARE(c->getStatusCode(), 400);
}

// Replacements are looked up by the number and the generic article of the original, without a
// supplier filter, so other makers are included. The answer is passed on as it is: the original is
// one of the two articles in m_artikel and comes back as well.
void TestTecDocConnectorArtikel::ersatzArtikel()
{
    auto c = connector();
    bool ok = false;
    const TecDocArtikelWrapper original = c->getArtikelByID(ok, 7634219, 0);
    QVERIFY(original.isNotNull());
    const QList<TecDocArtikelWrapper> ersatz = c->getErsatzArtikel(ok, original);
    QVERIFY(ok);
    QCOMPARE(ersatz.size(), 2);
    const QJsonObject p = m_server.letzterAufruf().parameter;
    QCOMPARE(p.value("searchQuery").toString(), QStringLiteral("0 986 479 098"));
    QCOMPARE(p.value("searchType").toInt(), 3);
    QCOMPARE(p.value("searchMatchType").toString(), QStringLiteral("exact"));
    QCOMPARE(p.value("genericArticleIds"), QJsonValue(82));
    QVERIFY(!p.contains("dataSupplierIds"));

    // A handle without article asks nothing.
    const int vorher = m_server.anzahlAufrufe();
    // Set to true so that the call has to reset it. A missing original makes ok false, whereas
    // getArtikel() without a number leaves it true.
    ok = true;
    QVERIFY(c->getErsatzArtikel(ok, TecDocArtikelWrapper()).isEmpty());
    QVERIFY(!ok);
    QCOMPARE(m_server.anzahlAufrufe(), vorher);
}

void TestTecDocConnectorArtikel::fahrzeugKriterien_data()
{
    QTest::addColumn<ID>("fahrzeug");
    QTest::addColumn<QString>("linkTyp");
    QTest::addColumn<QJsonArray>("eigene");
    QTest::addColumn<QJsonArray>("verknuepft");
    // What is left of the linked criteria once those equal to an own criterion are taken out. Own:
    // Einbauseite vorne, Durchmesser 280; linked: Einbauseite vorne, Bremssystem Lucas; left:
    // Bremssystem.
    QTest::addColumn<QStringList>("erwartet");

    const auto k = [](int id, const QString &b, const QString &w) {
        return QJsonObject{ { "criteriaId", id }, { "criteriaDescription", b }, { "formattedValue", w } };
    };
    const QJsonArray eigene{ k(1, "Einbauseite", "vorne"), k(2, "Durchmesser", "280") };
    QTest::newRow("linked only")
        << ID(0, 19034) << "P" << eigene << QJsonArray{ k(1, "Einbauseite", "vorne"), k(3, "Bremssystem", "Lucas") }
        << QStringList{ "Bremssystem" };
    QTest::newRow("equal criteria give nothing") << ID(1, 5) << "O" << eigene << eigene << QStringList();
    // Equal means the value too: Durchmesser 300 is not removed by the own 280. Duplicates among
    // the linked criteria are kept, so the name appears twice.
    QTest::newRow("same name, other value stays")
        << ID(2, 5) << "L" << eigene << QJsonArray{ k(2, "Durchmesser", "300"), k(2, "Durchmesser", "300") }
        << QStringList{ "Durchmesser", "Durchmesser" };
    QTest::newRow("no type: U") << ID(-1, 5) << "U" << eigene << QJsonArray{ k(4, "Achse", "vorne") }
                                << QStringList{ "Achse" };
    QTest::newRow("other type: U") << ID(5, 5) << "U" << QJsonArray() << QJsonArray{ k(4, "Achse", "vorne") }
                                   << QStringList{ "Achse" };
}

void TestTecDocConnectorArtikel::fahrzeugKriterien()
{
    QFETCH(ID, fahrzeug);
    QFETCH(QString, linkTyp);
    QFETCH(QJsonArray, eigene);
    QFETCH(QJsonArray, verknuepft);
    QFETCH(QStringList, erwartet);

    // Captures by copy, because the handler stays in m_server after this function has returned,
    // until init() removes it.
    m_server.setBeantworter(QStringLiteral("getArticles"), [=](const QJsonObject &p) {
        QJsonObject a = artikelJson(30, "0 986 479 098", 7634219);
        if (p.contains(QStringLiteral("linkageTargetId"))) {
            // Linked: the own criteria and those of the linkage.
            a.insert("articleCriteria", eigene);
            a.insert("linkages", QJsonArray{ QJsonObject{ { "linkageCriteria", verknuepft } } });
        } else {
            a.insert("articleCriteria", eigene);
        }
        return TestTecDocServer::json(artikelSeite(QJsonArray{ a }));
    });
    auto c = connector();
    bool ok = false;
    QStringList namen;
    for (const TecDocArtikel::Kriterium &k : c->getFahrzeugKriterien(ok, 7634219, fahrzeug))
        namen << k.beschreibung;
    QVERIFY(ok);
    QCOMPARE(namen, erwartet);

    // The plain article is asked for first and the linked one second. The first answer supplies
    // the own criteria that are then taken out of the second.
    const QList<TestTecDocServer::Aufruf> aufrufe = m_server.aufrufe();
    QCOMPARE(aufrufe.size(), 2);
    QVERIFY(!aufrufe.first().parameter.contains("linkageTargetType"));
    QCOMPARE(aufrufe.last().parameter.value("linkageTargetType").toString(), linkTyp);
    QCOMPARE(aufrufe.last().parameter.value("linkageTargetId").toInt(), fahrzeug.id);
    QCOMPARE(aufrufe.last().parameter.value("legacyArticleIds"), QJsonValue(zahlen({ 7634219 })));
}

void TestTecDocConnectorArtikel::fahrzeugKriterienAbbruch()
{
    auto c = connector();
    bool ok = false;
    // The flag is already set at the start, yet one request goes out: it is looked at between the
    // two requests, so the plain article is fetched and the linked one is not.
    const bool abbrechen = true;
    QVERIFY(c->getFahrzeugKriterien(ok, 7634219, 0, 19034, &abbrechen).isEmpty());
    QCOMPARE(m_server.anzahlAufrufe(), 1);

    // No plain article: nothing, even when the linked one has criteria.
    m_server.setBeantworter(QStringLiteral("getArticles"), [](const QJsonObject &p) {
        if (!p.contains(QStringLiteral("linkageTargetId")))
            return TestTecDocServer::json(artikelSeite(QJsonArray()));
        QJsonObject a = artikelJson(30, "X", 7634219);
        a.insert("articleCriteria", QJsonArray{ QJsonObject{ { "criteriaId", 1 }, { "criteriaDescription", "A" } } });
        return TestTecDocServer::json(artikelSeite(QJsonArray{ a }));
    });
    const bool weiter = false;
    QVERIFY(c->getFahrzeugKriterien(ok, 7634219, 0, 19034, &weiter).isEmpty());
    QVERIFY(ok);
    // Counted from the start of the test: 1 request from the stopped call and 2 from this one. An
    // empty answer for the plain article does not keep the linked one from being asked for, unlike
    // the failed answer in fahrzeugKriterienOhneEigene().
    QCOMPARE(m_server.anzahlAufrufe(), 3);
}

// The article's own criteria fail to come: those of the vehicle cannot be
// told from them, and no list of hints is made up; the linked article is
// not asked for.
void TestTecDocConnectorArtikel::fahrzeugKriterienOhneEigene()
{
    // The linked request would get a criterion as its answer. The empty result therefore has to
    // come from the connector giving up after the failure.
    m_server.setBeantworter(QStringLiteral("getArticles"), [](const QJsonObject &p) {
        if (!p.contains(QStringLiteral("linkageTargetId")))
            return TestTecDocServer::fehler(500, QStringLiteral("Wartung"));
        QJsonObject a = artikelJson(30, "X", 7634219);
        a.insert("articleCriteria", QJsonArray{ QJsonObject{ { "criteriaId", 1 }, { "criteriaDescription", "A" } } });
        return TestTecDocServer::json(artikelSeite(QJsonArray{ a }));
    });
    auto c = connector();
    bool ok = true;
    QVERIFY(c->getFahrzeugKriterien(ok, 7634219, 0, 19034).isEmpty());
    QVERIFY(!ok);
    QVERIFY(c->hasFehler());
    QCOMPARE(m_server.anzahlAufrufe(), 1);
}

// The user stops waiting for the first answer of a search made of several
// requests: the search ends there. No further request goes out (nor a
// second wait), and the search says it was not waited for, so that a
// server going on afterwards fills nothing the user left.
void TestTecDocConnectorArtikel::verlassenEndetSuche_data()
{
    QTest::addColumn<QString>("suche");
    QTest::addColumn<QString>("schweigt"); // the request the service does not answer: "baum" or "ohne"
    QTest::newRow("group's articles after the tree") << "baugruppe"
                                                     << "baum";
    QTest::newRow("group with presets after the tree") << "baugruppeVorgaben"
                                                       << "baum";
    QTest::newRow("vehicle criteria after the plain article") << "kriterien"
                                                              << "ohne";
}

void TestTecDocConnectorArtikel::verlassenEndetSuche()
{
    QFETCH(QString, suche);
    QFETCH(QString, schweigt);

    // Sorts the requests into tree, plain article and linked article, and stays silent for the one
    // named by the row. The others would be answered, so a search that went on by mistake would
    // show up in the count.
    m_server.setBeantworter(QStringLiteral("getArticles"), [this, schweigt](const QJsonObject &p) {
        const bool baum = p.contains(QStringLiteral("assemblyGroupFacetOptions"));
        const bool ohne = !baum && !p.contains(QStringLiteral("linkageTargetId"));
        if ((schweigt == "baum" && baum) || (schweigt == "ohne" && ohne))
            return Reply::silent();
        return artikelAntwort(p);
    });
    auto c = connector();
    bool ok = true;
    // Starts at -1, so the 0 expected below has to come from the search.
    int ergebnisse = -1;
    QStringList gegenstellen;
    {
        // Lives just around the search. Its list is copied out before the block ends, because the
        // checks come after it.
        const WartenStopp stopp(&m_server);
        if (suche == "kriterien") {
            ergebnisse = c->getFahrzeugKriterien(ok, 7634219, 0, 19034).size();
        } else {
            // The preset of 100006 applies to 100032 by inheritance, so this row takes the way
            // through the presets once the tree is there.
            const Vorgaben vorgaben =
                suche == "baugruppeVorgaben" ? Vorgaben{ { 100006, { 30 } } } : Vorgaben();
            ergebnisse = c->getArtikelZuBaugruppe(ok, 100032, ID(0, 19034), 0, vorgaben, {}).size();
        }
        gegenstellen = stopp.gegenstellen;
    }
    QVERIFY(!ok);
    QCOMPARE(ergebnisse, 0);
    // getStatusCode() holds either the HTTP status, such as the 400 and 500 in other tests, or one
    // of the connector's own codes like this one.
    QCOMPARE(c->getStatusCode(), int(TecDocConnector::NichtGewartet));
    // One request, one wait: the one the user left.
    QCOMPARE(m_server.anzahlAufrufe(), 1);
    QCOMPARE(gegenstellen.size(), 1);

    // The next search is a search of its own and goes out.
    m_server.setBeantworter(QStringLiteral("getArticles"),
                            [this](const QJsonObject &parameter) { return artikelAntwort(parameter); });
    ok = false;
    QCOMPARE(c->getArtikelZuBaugruppe(ok, 100032, ID(0, 19034), 0, Vorgaben(), {}).size(), 2);
    QVERIFY(ok);
}

// A QCoreApplication is enough, as the tests need an event loop but no windows. The moc file is
// included at the end because the Q_OBJECT class is defined in this .cpp, and the generated code
// has to see it.
QTEST_GUILESS_MAIN(TestTecDocConnectorArtikel)
#include "tst_tecdocconnectorartikel.moc"
