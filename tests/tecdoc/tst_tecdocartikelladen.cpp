/*
 * Tests what a TecDoc article loads later through its connector: the vehicles it fits, the
 * part-list graphic with its click areas, the articles of the part list, and its successors. A
 * local server plays the service and records each request, so the tests check how often and with
 * which parameters it is asked as well as what comes back. The common theme is what the article
 * may keep: complete answers are kept, while a failed or interrupted load leaves no partial result
 * and is made again. init() restores the default answers, the request list and the shared vehicle
 * cache before each test.
 */
#include "tecdoc/tecdocartikel.h"

#include "tecdoc/tecdocconnector.h"
#include "tecdoc/tecdocfahrzeugcache.h"
#include "tecdoc/tecdocsettings.h"
#include "tests/support/testtecdocserver.h"
#include "utils/tzsettings.h"
#include "utils/tzwarten.h"

#include <QJsonArray>
#include <QPointer>
#include <QTimer>

#include <QtTest>

#include <functional>
#include <memory>

using ID = TecDocFahrzeug::FahrzeugID;
using Reply = TestHttpServer::Reply;
using Bereiche = QMap<int, QRect>;
// One load of the record; true when it brought something back.
using Laden = std::function<bool(TecDocArtikel &)>;

// QTest needs both as metatypes to use them as data columns. The alias also keeps the comma of
// QMap<int, QRect> out of the macro's argument.
Q_DECLARE_METATYPE(Bereiche)
Q_DECLARE_METATYPE(Laden)

namespace {

const QString Verknuepfungen = QStringLiteral("getArticleLinkedAllLinkingTarget4");
const QString Fahrzeuge = QStringLiteral("getLinkageTargets");
const QString Stueckliste = QStringLiteral("getArticlePartList");
const QString Artikel = QStringLiteral("getArticles");

// The legacy id sits inside the first generic article, and it is this number that the article
// sends when it asks for its vehicles. Status 1 makes an ordinary article, for which no graphic is
// requested.
QJsonObject artikelJson(int einspeiser, const QString &nummer, int legacyId, int status = 1)
{
    return QJsonObject{ { "dataSupplierId", einspeiser },
                        { "articleNumber", nummer },
                        { "misc", QJsonObject{ { "articleStatusId", status } } },
                        { "genericArticles", QJsonArray{ QJsonObject{ { "legacyArticleId", legacyId } } } } };
}

// The set of parts of the fixtures: status 7, one picture, two part-list
// numbers and two successors.
QJsonObject satzJson()
{
    return TestTecDocServer::fixture(QStringLiteral("artikel-stuecklistensatz.json"));
}

// The same article as an ordinary one: part-list numbers, but no graphic.
QJsonObject ohneGrafikJson()
{
    QJsonObject json = satzJson();
    // Replaces the whole "misc" object. Without status 7 the constructor sends no part-list
    // request, so tests with this JSON start with an empty request list.
    json.insert("misc", QJsonObject{ { "articleStatusId", 1 } });
    return json;
}

// A linkage answer as the service gives it: commercial vehicles with the
// offset on their numbers.
QJsonObject verknuepfungenJson(const QList<ID> &ids)
{
    // Type 1 gets 1000000 added, so ID(1, 4711) travels as 1004711. The tests expect 4711 again,
    // so the offset has to be taken off on the way in. Repeated ids are passed on as they are.
    QJsonArray liste;
    for (const ID &id : ids)
        liste.append(QJsonObject{ { "linkingTargetType", TecDocFahrzeug::getTypCode(id.typ) },
                                  { "linkingTargetId", id.typ == 1 ? id.id + 1000000 : id.id } });
    return TestTecDocServer::datenArray(
        QJsonArray{ QJsonObject{ { "articleId", 1 }, { "articleLinkages", QJsonObject{ { "array", liste } } } } });
}

// A part-list answer with the given areas and parts.
QJsonObject grafikJson(const Bereiche &bereiche, const QList<int> &teile)
{
    // QRect::right() and bottom() are the last pixels inside, so QRect(10, 10, 10, 10) is sent as
    // the corners 10 and 19. trefferTest() compares the areas read back with the originals, which
    // works only if both sides count the corners as inside.
    QJsonArray positionen;
    for (auto it = bereiche.constBegin(); it != bereiche.constEnd(); ++it)
        positionen.append(QJsonObject{ { "partArticleLinkId", it.key() },
                                       { "x1Value", it.value().left() },
                                       { "y1Value", it.value().top() },
                                       { "x2Value", it.value().right() },
                                       { "y2Value", it.value().bottom() } });
    // The parts keep the order of the given list, and the part list later shows them in that
    // order. They are independent of the areas; a part needs no area.
    QJsonArray details;
    for (int id : teile)
        details.append(QJsonObject{ { "partlistDetails", QJsonObject{ { "partArticleId", id } } } });
    return TestTecDocServer::datenArray(QJsonArray{ QJsonObject{
        { "csgDocumentData",
          QJsonObject{ { "array", QJsonArray{ QJsonObject{ { "coSeq", QJsonObject{ { "array", positionen } } } } } } } },
        { "partlistInfo", QJsonObject{ { "array", details } } } } });
}

QStringList nummern(const QList<TecDocArtikelWrapper> &liste)
{
    QStringList n;
    for (const TecDocArtikelWrapper &a : liste)
        n << a->getArtikelNummer();
    return n;
}

QList<ID> fahrzeugIds(const QList<TecDocFahrzeug> &fahrzeuge)
{
    QList<ID> ids;
    for (const TecDocFahrzeug &f : fahrzeuge)
        ids << f.getFahrzeugID();
    return ids;
}

// Reads the vehicle ids from a recorded request in the order sent, so that sorting and batches can
// be checked.
QList<ID> gesendeteIds(const TestTecDocServer::Aufruf &aufruf)
{
    QList<ID> ids;
    for (const QJsonValue &ziel : aufruf.parameter.value("linkageTargetIds").toArray()) {
        const QJsonObject z = ziel.toObject();
        ids << ID(TecDocFahrzeug::getTypFromCode(z.value("type").toString()), z.value("id").toInt());
    }
    return ids;
}

} // namespace

// Holds the server and the two tables behind its article answers. Each test builds its own
// connector and articles, while the server and the settings store serve all tests. A test that
// wants other answers changes the tables or replaces an answer, and init() undoes both before the
// next one.
class TestTecDocArtikelLaden : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void ohneConnector_data();
    void ohneConnector();
    void fahrzeuge();
    void fahrzeugeStapel();
    void fahrzeugeFehler_data();
    void fahrzeugeFehler();
    void fahrzeugeInfoGeschlossen();
    void fahrzeugeStopBeiIds();
    void grafik();
    void grafikOhneStuecklistenStatus_data();
    void grafikOhneStuecklistenStatus();
    void trefferTest_data();
    void trefferTest();
    void grafikArtikel();
    void grafikArtikelFehler();
    void stuecklistenArtikel();
    void stuecklistenArtikelFehler_data();
    void stuecklistenArtikelFehler();
    void stuecklistenArtikelStop();
    void alleStuecklistenArtikel();
    void stuecklisteNichtMehrGewartet();
    void stuecklisteMitLuecke_data();
    void stuecklisteMitLuecke();
    void nachfolger_data();
    void nachfolger();
    void nachfolgerFehler_data();
    void nachfolgerFehler();
    void connectorGeloescht_data();
    void connectorGeloescht();

private:
    std::unique_ptr<TecDocConnector> connector();
    // Answers "getArticles": by legacy id from m_ids, by number from m_suche.
    Reply artikelAntwort(const QJsonObject &parameter) const;

    TzSettings *m_store = nullptr;
    TestTecDocServer m_server;
    // Keyed by the legacy article id; an id without an entry is one the service does not know.
    QHash<int, QJsonObject> m_ids;
    // Keyed by the searched number; one number may give several articles.
    QHash<QString, QJsonArray> m_suche;
};

void TestTecDocArtikelLaden::initTestCase()
{
    m_store = TzSettings::instance(TzSettings::PelmoraKordo);
    // The server must be running before verbinden() joins it with the store from which connector()
    // later builds each connector.
    QVERIFY2(m_server.start(), qPrintable(m_server.zertifikat().getFehler()));
    m_server.verbinden(m_store);
}

// QtTest calls this before each test function and data row. fahrzeugeFehler() also calls it in the
// middle of a test to bring the working answers back, so it must not touch anything that belongs
// to a running test, such as its connector or article.
void TestTecDocArtikelLaden::init()
{
    m_server.clearRequests();
    m_server.removeAntworten();
    // The cache is one instance for the whole process. Vehicles left from an earlier test would be
    // found there, and the expected vehicle requests would not be sent.
    TecDocFahrzeugCache::instance()->clear();

    m_ids.clear();
    // The parts get the numbers T7, T8 and T12. 404 has no entry, so tests can use it as an
    // unknown id.
    for (int id : { 7, 8, 12 })
        m_ids.insert(id, artikelJson(30, QStringLiteral("T%1").arg(id), id));
    m_suche.clear();
    m_suche.insert(QStringLiteral("0 986 479 098"), QJsonArray{ artikelJson(30, "0 986 479 098", 501) });
    // Two hits for one number, the second with a longer number. Tests can thus see whether all
    // hits are taken, as for the part list, or one, as for a successor.
    m_suche.insert(QStringLiteral("0 986 494 140"),
                   QJsonArray{ artikelJson(30, "0 986 494 140", 502), artikelJson(30, "0 986 494 140-X", 503) });
    m_suche.insert(QStringLiteral("0 986 494 NEU"), QJsonArray{ artikelJson(30, "0 986 494 NEU", 601) });
    m_suche.insert(QStringLiteral("BS-7002"),
                   QJsonArray{ artikelJson(4, "BS-7002", 602), artikelJson(4, "BS-7002/2", 603) });

    // The tables are read when a request arrives, so a test may still change m_ids and m_suche
    // after this call.
    m_server.setBeantworter(Artikel, [this](const QJsonObject &p) { return artikelAntwort(p); });
    m_server.setAntwort(Stueckliste,
                        TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("stueckliste.json"))));
    // Vehicle 19034 is linked twice, and the ids are not sorted.
    m_server.setAntwort(Verknuepfungen, TestTecDocServer::json(verknuepfungenJson(
                                            { ID(0, 19034), ID(1, 4711), ID(0, 19034), ID(2, 77) })));
    // Gives back one vehicle for each id in the request, so the answer fits any batch, whatever
    // its size.
    m_server.setBeantworter(Fahrzeuge, [](const QJsonObject &p) {
        QJsonArray fahrzeuge;
        for (const QJsonValue &ziel : p.value("linkageTargetIds").toArray()) {
            const QJsonObject z = ziel.toObject();
            fahrzeuge.append(QJsonObject{ { "linkageTargetType", z.value("type") },
                                          { "linkageTargetId", z.value("id") },
                                          { "mfrName", "VW" },
                                          { "description", QStringLiteral("Typ %1").arg(z.value("id").toInt()) } });
        }
        return TestTecDocServer::json(
            QJsonObject{ { "status", 200 }, { "total", fahrzeuge.size() }, { "linkageTargets", fahrzeuge } });
    });
}

std::unique_ptr<TecDocConnector> TestTecDocArtikelLaden::connector()
{
    return std::make_unique<TecDocConnector>(TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("k") },
                                             m_store);
}

// An unknown id or number still gives status 200, with no articles and a total of 0. The article
// must treat that as an answer, unlike the failures made with fehler().
Reply TestTecDocArtikelLaden::artikelAntwort(const QJsonObject &parameter) const
{
    QJsonArray artikel;
    if (parameter.contains("legacyArticleIds")) {
        for (const QJsonValue &id : parameter.value("legacyArticleIds").toArray()) {
            if (m_ids.contains(id.toInt()))
                artikel.append(m_ids.value(id.toInt()));
        }
    } else {
        artikel = m_suche.value(parameter.value("searchQuery").toString());
    }
    return TestTecDocServer::json(
        QJsonObject{ { "status", 200 }, { "totalMatchingArticles", artikel.size() }, { "articles", artikel } });
}

void TestTecDocArtikelLaden::ohneConnector_data()
{
    QTest::addColumn<bool>("geloescht"); // false: the record never had one

    QTest::newRow("never had one") << false;
    QTest::newRow("deleted since") << true;
}

void TestTecDocArtikelLaden::ohneConnector()
{
    QFETCH(bool, geloescht);

    auto c = connector();
    // The ordinary article is used because a set of parts would request its graphic in the
    // constructor. For the deleted case the article gets a live connector that is gone before the
    // first question.
    TecDocArtikel artikel(0, ohneGrafikJson(), geloescht ? c.get() : nullptr);
    c.reset();

    QVERIFY(!artikel.hasFahrzeuge(nullptr));
    QVERIFY(artikel.getFahrzeuge(nullptr).isEmpty());
    QVERIFY(!artikel.ladeStuecklistenArtikel());
    QVERIFY(artikel.getStuecklistenArtikel().isEmpty());
    QVERIFY(artikel.getNachfolger(0).isNull());
    QVERIFY(artikel.getGrafikArtikel(8).isNull());
    // The numbers were read, so the article still has a part list.
    QVERIFY(artikel.hasStueckliste());
    // The count covers the constructor as well as the questions above.
    QCOMPARE(m_server.anzahlAufrufe(), 0);
}

void TestTecDocArtikelLaden::fahrzeuge()
{
    auto c = connector();
    TecDocArtikel artikel(0, artikelJson(30, "A", 7634219), c.get());

    // hasFahrzeuge() needs only the ids, so it sends the linkage request and leaves the vehicles
    // unread until getFahrzeuge().
    QVERIFY(artikel.hasFahrzeuge(nullptr));
    QCOMPARE(m_server.anzahlAufrufe(Verknuepfungen), 1);
    const QJsonObject p = m_server.letzterAufruf().parameter;
    QCOMPARE(p.value("articleId").toInt(), 7634219);
    // All three vehicle types, as the connector sends them.
    QCOMPARE(p.value("linkingTargetType").toString(), QStringLiteral("LOP"));
    // The ids were kept by the first call, so the count stays at 1.
    QVERIFY(artikel.hasFahrzeuge(nullptr));
    QCOMPARE(m_server.anzahlAufrufe(), 1);

    const QList<TecDocFahrzeug> fahrzeuge = artikel.getFahrzeuge(nullptr);
    // One request for the ids not yet known, sorted; the ids that came
    // twice are asked once and listed as often as linked.
    const QList<TestTecDocServer::Aufruf> aufrufe = m_server.aufrufe(Fahrzeuge);
    QCOMPARE(aufrufe.size(), 1);
    // Sorted by type and then by id, with the doubled 19034 appearing twice, as in the linkage
    // answer.
    QCOMPARE(gesendeteIds(aufrufe.first()), QList<ID>({ ID(0, 19034), ID(0, 19034), ID(1, 4711), ID(2, 77) }));
    QCOMPARE(fahrzeugIds(fahrzeuge), QList<ID>({ ID(0, 19034), ID(0, 19034), ID(1, 4711), ID(2, 77) }));
    QCOMPARE(fahrzeuge.first().getBezeichnung(), QStringLiteral("VW Typ 19034"));

    // Kept: neither ids nor vehicles are asked again.
    QCOMPARE(fahrzeugIds(artikel.getFahrzeuge(nullptr)), fahrzeugIds(fahrzeuge));
    // Two in all: one request for the ids and one for the vehicles.
    QCOMPARE(m_server.anzahlAufrufe(), 2);

    // A second record of the same article finds its vehicles in the store.
    TecDocArtikel zweiter(0, artikelJson(30, "A", 7634219), c.get());
    QCOMPARE(zweiter.getFahrzeuge(nullptr).size(), 4);
    // The ids belong to the article and are asked again for the second record, which makes 2
    // linkage requests. The vehicles are shared through TecDocFahrzeugCache, so their count stays
    // at 1.
    QCOMPARE(m_server.anzahlAufrufe(Fahrzeuge), 1);
    QCOMPARE(m_server.anzahlAufrufe(Verknuepfungen), 2);
}

void TestTecDocArtikelLaden::fahrzeugeStapel()
{
    // The ids are given from 250 down to 1, so the first id of each batch shows that they were
    // sorted before being divided.
    QList<ID> ids;
    for (int i = 250; i >= 1; --i)
        ids << ID(0, i);
    m_server.setAntwort(Verknuepfungen, TestTecDocServer::json(verknuepfungenJson(ids)));
    auto c = connector();
    TecDocArtikel artikel(0, artikelJson(30, "A", 1), c.get());

    QCOMPARE(artikel.getFahrzeuge(nullptr).size(), 250);
    const QList<TestTecDocServer::Aufruf> aufrufe = m_server.aufrufe(Fahrzeuge);
    // Batches hold at most 100 ids: 1 to 100, 101 to 200, and the remaining 50 up to 250.
    QCOMPARE(aufrufe.size(), 3);
    QCOMPARE(gesendeteIds(aufrufe.at(0)).size(), 100);
    QCOMPARE(gesendeteIds(aufrufe.at(0)).first(), ID(0, 1));
    QCOMPARE(gesendeteIds(aufrufe.at(1)).first(), ID(0, 101));
    QCOMPARE(gesendeteIds(aufrufe.at(2)).size(), 50);
    QCOMPARE(gesendeteIds(aufrufe.at(2)).last(), ID(0, 250));
}

void TestTecDocArtikelLaden::fahrzeugeFehler_data()
{
    QTest::addColumn<QString>("operation");

    // Neither a failure of the ids nor one of the vehicles reads as "fits
    // no vehicle": both are asked again.
    QTest::newRow("ids") << Verknuepfungen;
    QTest::newRow("vehicles") << Fahrzeuge;
}

void TestTecDocArtikelLaden::fahrzeugeFehler()
{
    QFETCH(QString, operation);

    // Replaces the answer for the chosen operation, while the other one keeps its default.
    m_server.setAntworten(operation, { TestTecDocServer::fehler(500) });
    auto c = connector();
    QSignalSpy fehler(c.get(), &TecDocConnector::error);
    TecDocArtikel artikel(0, artikelJson(30, "A", 1), c.get());

    QVERIFY(artikel.getFahrzeuge(nullptr).isEmpty());
    QCOMPARE(fehler.size(), 1);
    QCOMPARE(c->getStatusCode(), 500);
    QVERIFY(!artikel.isFahrzeugeGeladen());
    // The ids are loaded first. If the vehicles fail, the ids are already there and stay; if the
    // ids fail, neither is loaded.
    QCOMPARE(artikel.isFahrzeugIdsGeladen(), operation == Fahrzeuge);
    // The text joins a fixed sentence with the connector's error text, so the user sees the cause.
    // After a load that worked it is empty again.
    QCOMPARE(artikel.getFahrzeugeNichtGeladenText(),
             QStringLiteral("Die passenden Fahrzeuge konnten nicht geladen werden. ") + c->getFehlerText());

    // The service works again.
    init();
    const QList<TecDocFahrzeug> zweiter = artikel.getFahrzeuge(nullptr);
    // Ids that were read before the failure are not asked again; ids that failed are.
    QCOMPARE(m_server.anzahlAufrufe(Verknuepfungen), operation == Fahrzeuge ? 0 : 1);
    QCOMPARE(zweiter.size(), 4);
    QCOMPARE(m_server.anzahlAufrufe(Fahrzeuge), 1);
    QVERIFY(artikel.hasFahrzeuge(nullptr));
    QVERIFY(artikel.isFahrzeugeGeladen());
    QVERIFY(artikel.getFahrzeugeNichtGeladenText().isEmpty());
}

void TestTecDocArtikelLaden::fahrzeugeInfoGeschlossen()
{
    // Two batches; the information dialog closes while the first is awaited.
    QList<ID> ids;
    // 150 ids make a batch of 100 and one of 50, so there is a second request that can be left
    // out.
    for (int i = 1; i <= 150; ++i)
        ids << ID(0, i);
    m_server.setAntwort(Verknuepfungen, TestTecDocServer::json(verknuepfungenJson(ids)));
    auto c = connector();
    TecDocArtikel artikel(0, artikelJson(30, "A", 1), c.get());
    QMetaObject::Connection schliessen =
        connect(&m_server, &TestHttpServer::requestReceived, this, [&](const TestHttpServer::Request &request) {
            // Only the vehicle request carries this name. Without the filter the dialog would
            // already close during the linkage request.
            if (request.body.contains("linkageTargetIds"))
                artikel.setInfoGeschlossen();
        });

    // The result is empty although the first batch was answered: a list with gaps must not pass
    // for the complete one.
    QVERIFY(artikel.getFahrzeuge(nullptr).isEmpty());
    // The second batch was not asked for.
    QCOMPARE(m_server.anzahlAufrufe(Fahrzeuge), 1);
    // The connection hangs on the test object, which lives on, while the lambda refers to the
    // local article. It would also close the dialog again during the next load.
    disconnect(schliessen);

    // The next question loads again; the ids are kept, the first batch is
    // now in the store.
    QCOMPARE(artikel.getFahrzeuge(nullptr).size(), 150);
    QCOMPARE(m_server.anzahlAufrufe(Verknuepfungen), 1);
    const QList<TestTecDocServer::Aufruf> aufrufe = m_server.aufrufe(Fahrzeuge);
    // Two vehicle requests over the whole test: the first 100 ids now come from the cache, and
    // only 101 to 150 are asked for.
    QCOMPARE(aufrufe.size(), 2);
    QCOMPARE(gesendeteIds(aufrufe.last()).size(), 50);
    QCOMPARE(gesendeteIds(aufrufe.last()).first(), ID(0, 101));

    // Closing the dialog with no load running stops nothing later.
    TecDocArtikel zweiter(0, artikelJson(30, "B", 2), c.get());
    // Set before any load has begun, so the following load must start afresh and not find itself
    // stopped.
    zweiter.setInfoGeschlossen();
    QCOMPARE(zweiter.getFahrzeuge(nullptr).size(), 150);
}

void TestTecDocArtikelLaden::fahrzeugeStopBeiIds()
{
    auto c = connector();
    TecDocArtikel artikel(0, artikelJson(30, "A", 1), c.get());
    bool stop = false;
    // Each request sets the flag, which therefore changes while the article is waiting for the
    // answer.
    QMetaObject::Connection anhalten = connect(&m_server, &TestHttpServer::requestReceived, this,
                                               [&stop](const TestHttpServer::Request &) { stop = true; });

    // The caller gives up while the ids are read: nothing of the answer is
    // kept, no vehicle is asked for.
    QVERIFY(artikel.getFahrzeuge(&stop).isEmpty());
    // stop is still true from the first call, and the count of 2 below shows that the ids are
    // requested all the same. The answer is dropped again, so nothing counts as loaded.
    QVERIFY(!artikel.hasFahrzeuge(&stop));
    QCOMPARE(m_server.anzahlAufrufe(Fahrzeuge), 0);
    QCOMPARE(m_server.anzahlAufrufe(Verknuepfungen), 2);
    disconnect(anhalten);

    // A question without stop loads both.
    stop = false;
    QCOMPARE(artikel.getFahrzeuge(&stop).size(), 4);
    // Neither stopped answer was kept, so the ids are asked a third time; this time they are kept
    // and lead to the vehicle request.
    QCOMPARE(m_server.anzahlAufrufe(Verknuepfungen), 3);
    QCOMPARE(m_server.anzahlAufrufe(Fahrzeuge), 1);
}

void TestTecDocArtikelLaden::grafik()
{
    auto c = connector();
    TecDocArtikel artikel(0, satzJson(), c.get());
    // The constructor has already sent this request, since status 7 marks a set of parts. Tests
    // that count later requests therefore clear the list after building the article.
    QCOMPARE(m_server.anzahlAufrufe(Stueckliste), 1);
    QCOMPARE(m_server.letzterAufruf().parameter.value("articleId").toInt(), 7002345);

    QVERIFY(artikel.isStuecklistenStatus());
    // The areas are built from two corner points, both of which lie inside.
    QCOMPARE(artikel.getGrafikBereiche(),
             Bereiche({ { 5, QRect(QPoint(10, 20), QPoint(30, 25)) }, { 7, QRect(QPoint(40, 40), QPoint(80, 60)) } }));
    QVERIFY(artikel.hasGrafikBereiche());
    QVERIFY(artikel.hasStuecklistenGrafik());
    QVERIFY(artikel.hasStueckliste());
    QCOMPARE(artikel.getGrafikArtikelDaten(12), QStringList({ "4711", "BOSCH", "Bremsbelagsatz" }));
    QVERIFY(artikel.getGrafikArtikelDaten(99).isEmpty());
    // (50, 50) lies within the second area, from (40, 40) to (80, 60), and outside the first,
    // which ends at (30, 25).
    QCOMPARE(artikel.getGrafikArtikelId(QPoint(50, 50), 1.0), 7);

    // Without an ordinary picture the graphic cannot be shown.
    QJsonObject ohneBild = satzJson();
    // The areas refer to a picture. They are still loaded without one, but the graphic counts as
    // present only with both.
    ohneBild.remove("images");
    TecDocArtikel zweiter(0, ohneBild, c.get());
    QVERIFY(zweiter.hasGrafikBereiche());
    QVERIFY(!zweiter.hasStuecklistenGrafik());

    // A graphic without areas.
    m_server.setAntwort(Stueckliste, TestTecDocServer::json(grafikJson(Bereiche(), { 8 })));
    TecDocArtikel dritter(0, satzJson(), c.get());
    // An answer without areas is a successful load, so this is true while hasGrafikBereiche() is
    // false.
    QVERIFY(dritter.ladeStuecklistenGrafik());
    QVERIFY(!dritter.hasGrafikBereiche());
    QVERIFY(!dritter.hasStuecklistenGrafik());
    // One request for each of the three records; the call to ladeStuecklistenGrafik() added none.
    QCOMPARE(m_server.anzahlAufrufe(Stueckliste), 3);
}

void TestTecDocArtikelLaden::grafikOhneStuecklistenStatus_data()
{
    QTest::addColumn<bool>("mitNummern");

    QTest::newRow("with part-list numbers") << true;
    QTest::newRow("without") << false;
}

void TestTecDocArtikelLaden::grafikOhneStuecklistenStatus()
{
    QFETCH(bool, mitNummern);

    QJsonObject json = ohneGrafikJson();
    if (!mitNummern)
        json.remove("partsList");
    auto c = connector();
    TecDocArtikel artikel(0, json, c.get());

    // The status alone decides about the graphic. Without it each question about the graphic gives
    // its empty value, and nothing is requested.
    QVERIFY(!artikel.isStuecklistenStatus());
    QVERIFY(artikel.getGrafikBereiche().isEmpty());
    QVERIFY(!artikel.hasGrafikBereiche());
    QVERIFY(!artikel.hasStuecklistenGrafik());
    QVERIFY(artikel.getGrafikArtikelDaten(12).isEmpty());
    QCOMPARE(artikel.getGrafikArtikelId(QPoint(50, 50), 1.0), 0);
    QVERIFY(artikel.getGrafikArtikel(8).isNull());
    QVERIFY(artikel.getGrafikArtikel(QPoint(50, 50), 1.0).isNull());
    // A part list exists as soon as there are part-list numbers, even without a graphic.
    QCOMPARE(artikel.hasStueckliste(), mitNummern);
    QCOMPARE(m_server.anzahlAufrufe(), 0);
}

void TestTecDocArtikelLaden::trefferTest_data()
{
    QTest::addColumn<Bereiche>("bereiche");
    QTest::addColumn<QPoint>("punkt");
    QTest::addColumn<double>("skalierung");
    QTest::addColumn<int>("id");

    const QRect zehn(0, 0, 10, 10);
    const QRect zwanzig(0, 0, 20, 20);
    // The rule behind the rows: among the areas that contain the point the one with the smallest
    // surface wins, and between equal surfaces the smaller id. Here both contain (5, 5), and 100
    // pixels beat 400, although the larger area has the smaller id.
    QTest::newRow("smaller area wins") << Bereiche{ { 3, zwanzig }, { 9, zehn } } << QPoint(5, 5) << 1.0 << 9;
    QTest::newRow("smaller area, smaller id") << Bereiche{ { 3, zehn }, { 9, zwanzig } } << QPoint(5, 5) << 1.0 << 3;
    QTest::newRow("only the larger contains it")
        << Bereiche{ { 3, zwanzig }, { 9, zehn } } << QPoint(15, 15) << 1.0 << 3;
    // Both areas have 100 pixels and contain (7, 7), so the id decides: 2 before 4.
    QTest::newRow("equal areas: smaller id")
        << Bereiche{ { 4, zehn }, { 2, QRect(5, 5, 10, 10) } } << QPoint(7, 7) << 1.0 << 2;
    QTest::newRow("top left edge") << Bereiche{ { 6, QRect(10, 10, 10, 10) } } << QPoint(10, 10) << 1.0 << 6;
    // 10 pixels from 10 on end at 19, so 19 is still inside and 20 is outside.
    QTest::newRow("bottom right edge") << Bereiche{ { 6, QRect(10, 10, 10, 10) } } << QPoint(19, 19) << 1.0 << 6;
    QTest::newRow("just outside") << Bereiche{ { 6, QRect(10, 10, 10, 10) } } << QPoint(20, 19) << 1.0 << 0;
    // The areas are given in the pixels of the unscaled picture, the point in those of the scaled
    // one: (20, 30) times 2 is (40, 60).
    QTest::newRow("scale 2") << Bereiche{ { 6, QRect(20, 30, 1, 1) } } << QPoint(40, 60) << 2.0 << 6;
    // The area moves to (80, 120) at scale 2, so the point that would hit it unscaled misses it.
    QTest::newRow("scale 2, unscaled point") << Bereiche{ { 6, QRect(40, 60, 1, 1) } } << QPoint(40, 60) << 2.0 << 0;
    // 21 times 1.5 is 31.5; the pixel 31 must still count as a hit.
    QTest::newRow("scale rounds to whole pixels")
        << Bereiche{ { 6, QRect(21, 21, 1, 1) } } << QPoint(31, 31) << 1.5 << 6;
    // At scale 0 nothing is hit, not even at the origin.
    QTest::newRow("scale 0") << Bereiche{ { 6, zwanzig } } << QPoint(0, 0) << 0.0 << 0;
    QTest::newRow("no areas") << Bereiche() << QPoint(0, 0) << 1.0 << 0;
}

void TestTecDocArtikelLaden::trefferTest()
{
    QFETCH(Bereiche, bereiche);
    QFETCH(QPoint, punkt);
    QFETCH(double, skalierung);
    QFETCH(int, id);

    m_server.setAntwort(Stueckliste, TestTecDocServer::json(grafikJson(bereiche, { 7, 8 })));
    auto c = connector();
    TecDocArtikel artikel(0, satzJson(), c.get());
    // Makes sure that the areas arrived unchanged, so that a wrong hit below is due to the hit
    // test and not to the reading.
    QCOMPARE(artikel.getGrafikBereiche(), bereiche);
    QCOMPARE(artikel.getGrafikArtikelId(punkt, skalierung), id);
}

void TestTecDocArtikelLaden::grafikArtikel()
{
    auto c = connector();
    TecDocArtikel artikel(0, satzJson(), c.get());
    // Drops the part-list request of the constructor from the counts.
    m_server.clearRequests();

    const TecDocArtikelWrapper teil = artikel.getGrafikArtikel(8);
    QVERIFY(teil.isNotNull());
    QCOMPARE(teil->getArtikelNummer(), QStringLiteral("T8"));
    QCOMPARE(m_server.anzahlAufrufe(), 1);
    const QJsonObject p = m_server.letzterAufruf().parameter;
    QCOMPARE(p.value("legacyArticleIds"), QJsonValue(QJsonArray{ 8 }));
    // The lookup by id must not be narrowed by vehicle or data supplier, as either could hide the
    // part.
    QVERIFY(!p.contains("linkageTargetType"));
    QVERIFY(!p.contains("dataSupplierIds"));

    // Kept: the same record again, without a request.
    QVERIFY(artikel.getGrafikArtikel(8).isSameObject(teil));
    QCOMPARE(m_server.anzahlAufrufe(), 1);

    // Ids below 1 ask nothing.
    QVERIFY(artikel.getGrafikArtikel(0).isNull());
    QVERIFY(artikel.getGrafikArtikel(-3).isNull());
    QCOMPARE(m_server.anzahlAufrufe(), 1);

    // An id the service does not know: an empty handle, and not asked again.
    QVERIFY(artikel.getGrafikArtikel(404).isNull());
    QVERIFY(artikel.getGrafikArtikel(404).isNull());
    QCOMPARE(m_server.anzahlAufrufe(), 2);

    // By point: the area of part 7.
    const TecDocArtikelWrapper amPunkt = artikel.getGrafikArtikel(QPoint(100, 100), 2.0);
    QVERIFY(amPunkt.isNotNull());
    QCOMPARE(amPunkt->getArtikelNummer(), QStringLiteral("T7"));
    QVERIFY(artikel.getGrafikArtikel(QPoint(0, 0), 1.0).isNull());
    // Three lookups in all: parts 8, 404 and 7. The point (0, 0) lies in no area and asks nothing.
    QCOMPARE(m_server.anzahlAufrufe(), 3);
}

void TestTecDocArtikelLaden::grafikArtikelFehler()
{
    auto c = connector();
    TecDocArtikel artikel(0, satzJson(), c.get());
    m_server.setAntworten(Artikel, { TestTecDocServer::fehler(500) });
    QSignalSpy fehler(c.get(), &TecDocConnector::error);

    // A failure also gives an empty handle, so the caller can tell it from an unknown id only by
    // the connector's error signal.
    QVERIFY(artikel.getGrafikArtikel(8).isNull());
    QCOMPARE(fehler.size(), 1);

    // A failed lookup is asked again.
    m_server.setBeantworter(Artikel, [this](const QJsonObject &p) { return artikelAntwort(p); });
    QCOMPARE(artikel.getGrafikArtikel(8)->getArtikelNummer(), QStringLiteral("T8"));
    QCOMPARE(m_server.anzahlAufrufe(Artikel), 2);
}

void TestTecDocArtikelLaden::stuecklistenArtikel()
{
    auto c = connector();
    TecDocArtikel artikel(0, satzJson(), c.get());
    m_server.clearRequests();

    QVERIFY(artikel.ladeStuecklistenArtikel());
    // One exact number search per part-list number, in order, limited to
    // the article's data supplier, without vehicle.
    const QList<TestTecDocServer::Aufruf> aufrufe = m_server.aufrufe(Artikel);
    // The constructor's part-list request went under another operation and was cleared as well;
    // these are two article searches.
    QCOMPARE(aufrufe.size(), 2);
    QStringList gesucht;
    for (const TestTecDocServer::Aufruf &aufruf : aufrufe) {
        gesucht << aufruf.parameter.value("searchQuery").toString();
        QCOMPARE(aufruf.parameter.value("searchType").toInt(), 0);
        QCOMPARE(aufruf.parameter.value("searchMatchType").toString(), QStringLiteral("exact"));
        QCOMPARE(aufruf.parameter.value("dataSupplierIds"), QJsonValue(QJsonArray{ 30 }));
        QVERIFY(!aufruf.parameter.contains("linkageTargetType"));
    }
    QCOMPARE(gesucht, QStringList({ "0 986 479 098", "0 986 494 140" }));

    // Asked once.
    QVERIFY(artikel.ladeStuecklistenArtikel());
    QCOMPARE(m_server.anzahlAufrufe(), 2);

    // Searches that find nothing count as done, but are made again.
    m_suche.clear();
    TecDocArtikel leer(0, satzJson(), c.get());
    m_server.clearRequests();
    QVERIFY(leer.ladeStuecklistenArtikel());
    QVERIFY(leer.ladeStuecklistenArtikel());
    // Two calls with two searches each. The result true means that the searches went through, not
    // that articles were found.
    QCOMPARE(m_server.anzahlAufrufe(Artikel), 4);

    // Without numbers there is nothing to ask.
    QJsonObject ohne = satzJson();
    ohne.remove("partsList");
    TecDocArtikel ohneNummern(0, ohne, c.get());
    m_server.clearRequests();
    // False here means that there was nothing to load; no error is involved.
    QVERIFY(!ohneNummern.ladeStuecklistenArtikel());
    QCOMPARE(m_server.anzahlAufrufe(), 0);
}

void TestTecDocArtikelLaden::stuecklistenArtikelFehler_data()
{
    QTest::addColumn<int>("fehlerBei"); // number of the failing search

    QTest::newRow("first search") << 1;
    QTest::newRow("second search") << 2;
}

void TestTecDocArtikelLaden::stuecklistenArtikelFehler()
{
    QFETCH(int, fehlerBei);

    auto c = connector();
    TecDocArtikel artikel(0, ohneGrafikJson(), c.get());
    int anzahl = 0;
    // The counter runs on over both loads, so exactly one search fails and the second load is
    // answered normally.
    m_server.setBeantworter(Artikel, [&](const QJsonObject &p) {
        return ++anzahl == fehlerBei ? TestTecDocServer::fehler(500) : artikelAntwort(p);
    });
    QSignalSpy fehler(c.get(), &TecDocConnector::error);

    QVERIFY(!artikel.ladeStuecklistenArtikel());
    QCOMPARE(fehler.size(), 1);
    // Nothing after the failure.
    QCOMPARE(m_server.anzahlAufrufe(Artikel), fehlerBei);

    // Nothing of a failed load is kept: the next question searches every
    // number again and finds all articles.
    QVERIFY(artikel.ladeStuecklistenArtikel());
    // Both numbers are searched again, even if the first had been found before: 1 + 2 or 2 + 2
    // requests.
    QCOMPARE(m_server.anzahlAufrufe(Artikel), fehlerBei + 2);
    // Index fehlerBei is the first request of the second load, and it must begin again with the
    // first number.
    QCOMPARE(m_server.aufrufe(Artikel).at(fehlerBei).parameter.value("searchQuery").toString(),
             QStringLiteral("0 986 479 098"));
    // The first number gives one article and the second gives two; all hits are taken.
    // getStuecklistenArtikel() uses the searches just made.
    QCOMPARE(nummern(artikel.getStuecklistenArtikel()),
             QStringList({ "0 986 479 098", "0 986 494 140", "0 986 494 140-X" }));
}

void TestTecDocArtikelLaden::stuecklistenArtikelStop()
{
    auto c = connector();
    TecDocArtikel artikel(0, satzJson(), c.get());
    m_server.clearRequests();
    TecDocConnector *roh = c.get();
    // The window ends its connector's work while the first search waits.
    m_server.setBeantworter(Artikel, [roh](const QJsonObject &) {
        roh->abort();
        return Reply::silent();
    });
    QSignalSpy fehler(roh, &TecDocConnector::error);

    QVERIFY(!artikel.ladeStuecklistenArtikel());
    // The second number is not searched any more.
    QCOMPARE(m_server.anzahlAufrufe(Artikel), 1);
    // Ending the work on purpose is no failure and must not show an error to the user.
    QCOMPARE(fehler.size(), 0);
}

void TestTecDocArtikelLaden::alleStuecklistenArtikel()
{
    // The graphic shows parts 8, 12 and 404 (unknown to the service); the
    // part-list numbers find part 8 again (same supplier and number) and a
    // new one.
    m_ids.insert(8, artikelJson(30, "0 986 479 098", 8));
    // Set before the article is built, since its constructor already reads the graphic.
    m_server.setAntwort(Stueckliste, TestTecDocServer::json(grafikJson({ { 8, QRect(0, 0, 5, 5) } }, { 8, 12, 404 })));
    auto c = connector();
    TecDocArtikel artikel(0, satzJson(), c.get());

    const QList<TecDocArtikelWrapper> liste = artikel.getStuecklistenArtikel();
    // First the parts of the graphic in their order, then the searched articles that are new. Part
    // 404 leaves no gap or empty handle in the list.
    QCOMPARE(nummern(liste), QStringList({ "0 986 479 098", "T12", "0 986 494 140", "0 986 494 140-X" }));
    // The graphic's record is the one listed.
    QVERIFY(liste.first().isSameObject(artikel.getGrafikArtikel(8)));
    // 8 and not 501: of two equal articles the one listed first stays.
    QCOMPARE(liste.first()->getLegacyArtikelId(), 8);

    // All of it is kept.
    const int anfragen = m_server.anzahlAufrufe();
    QCOMPARE(nummern(artikel.getStuecklistenArtikel()), nummern(liste));
    QCOMPARE(m_server.anzahlAufrufe(), anfragen);

    // Without graphic only the searched articles, each once.
    m_suche.insert(QStringLiteral("0 986 494 140"), QJsonArray{ artikelJson(30, "0 986 479 098", 502) });
    TecDocArtikel ohneGrafik(0, ohneGrafikJson(), c.get());
    QCOMPARE(nummern(ohneGrafik.getStuecklistenArtikel()), QStringList({ "0 986 479 098" }));
}

void TestTecDocArtikelLaden::stuecklisteMitLuecke_data()
{
    QTest::addColumn<QString>("fehlt"); // the request the service answers with an error; empty: none

    QTest::newRow("a part of the graphic") << "teil";
    QTest::newRow("a part-list number") << "nummer";
    QTest::newRow("every part answered") << "";
}

// A part of the part list whose lookup failed: the search gives no list,
// rather than the others as if they were all, and says that it is not whole.
void TestTecDocArtikelLaden::stuecklisteMitLuecke()
{
    QFETCH(QString, fehlt);

    m_ids.insert(8, artikelJson(30, "0 986 479 098", 8));
    m_server.setAntwort(Stueckliste, TestTecDocServer::json(grafikJson({ { 8, QRect(0, 0, 5, 5) } }, { 8, 12, 404 })));
    // The default answer is wrapped rather than replaced, so that one chosen request fails and the
    // others are answered as before.
    const TestTecDocServer::Beantworter vorher = m_server.getBeantworter(Artikel);
    m_server.setBeantworter(Artikel, [vorher, fehlt](const QJsonObject &p) {
        if ((fehlt == QLatin1String("teil") && p.value(QStringLiteral("legacyArticleIds")) == QJsonValue(QJsonArray{ 12 }))
            || (fehlt == QLatin1String("nummer") && p.value(QStringLiteral("searchQuery")) == QJsonValue("0 986 494 140")))
            return TestTecDocServer::fehler(500);
        return vorher(p);
    });
    auto c = connector();
    TecDocArtikel artikel(0, satzJson(), c.get());

    // Starts with the opposite of the expected value, so the check fails if the call does not
    // write it.
    bool ganz = !fehlt.isEmpty();
    const QList<TecDocArtikelWrapper> liste = artikel.getStuecklistenArtikel(&ganz);
    // Part 404 is unknown in each row, yet the last row counts as whole: an article that does not
    // exist is an answer, a failed request is a gap.
    QCOMPARE(ganz, fehlt.isEmpty());
    if (fehlt.isEmpty())
        QCOMPARE(nummern(liste), QStringList({ "0 986 479 098", "T12", "0 986 494 140", "0 986 494 140-X" }));
    else
        QVERIFY2(liste.isEmpty(), qPrintable(nummern(liste).join(QLatin1Char(','))));
}

// The user stops waiting for one part of the graphic: the part list ends
// there; the parts after it and the part-list numbers are not asked for, no
// second wait follows, and no list with gaps is shown.
void TestTecDocArtikelLaden::stuecklisteNichtMehrGewartet()
{
    m_ids.insert(8, artikelJson(30, "0 986 479 098", 8));
    m_server.setAntwort(Stueckliste, TestTecDocServer::json(grafikJson({ { 8, QRect(0, 0, 5, 5) } }, { 8, 12, 404 })));
    const TestTecDocServer::Beantworter vorher = m_server.getBeantworter(Artikel);
    m_server.setBeantworter(Artikel, [vorher](const QJsonObject &p) {
        // Part 12 gets no reply, so the wait for it lasts until it is ended from outside.
        if (p.value(QStringLiteral("legacyArticleIds")) == QJsonValue(QJsonArray{ 12 }))
            return Reply::silent();
        return vorher(p);
    });
    auto c = connector();
    TecDocArtikel artikel(0, satzJson(), c.get());
    m_server.clearRequests();

    // The user stops waiting once part 12's request is at the server,
    // whether its wait shows before or after the server has it.
    bool haengt = false;
    // With no delay the display function is called as soon as a wait begins. The old values are
    // kept because both settings reach beyond this test.
    const int verzoegerung = TzWarten::setAnzeigeVerzoegerung(0);
    const TzWarten::Anzeige anzeige = TzWarten::setAnzeige([&](TzWarten &warten) -> QWidget * {
        // Covers the case that the request reaches the server before the wait shows itself; in the
        // other case the lambda below finds the wait and ends it.
        if (haengt)
            warten.abbrechen();
        return nullptr;
    });
    // Bounds the connection to this function: it ends with this object, so the lambda cannot
    // outlive the haengt it refers to.
    QObject kontext;
    connect(&m_server, &TestHttpServer::requestReceived, &kontext, [&haengt](const TestHttpServer::Request &request) {
        if (!request.body.contains("\"legacyArticleIds\":[12]"))
            return;
        // Set before looking for the wait, so that a wait which shows itself later still ends.
        haengt = true;
        if (TzWarten *warten = TzWarten::getInnerste())
            warten->abbrechen();
    });
    const QList<TecDocArtikelWrapper> liste = artikel.getStuecklistenArtikel();
    // Put back before the first check, since a failing QVERIFY leaves the function at once and the
    // display function refers to a local variable.
    TzWarten::setAnzeige(anzeige);
    TzWarten::setAnzeigeVerzoegerung(verzoegerung);
    QVERIFY(haengt);
    QVERIFY(liste.isEmpty());
    // A status of its own tells the end of waiting from an error of the service.
    QCOMPARE(c->getStatusCode(), int(TecDocConnector::NichtGewartet));
    // Part 8 and part 12 (the graphic came with the record); neither part
    // 404 nor the numbers.
    QCOMPARE(m_server.anzahlAufrufe(Artikel), 2);
}

void TestTecDocArtikelLaden::nachfolger_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("gesucht");
    QTest::addColumn<int>("einspeiser");
    QTest::addColumn<QString>("gefunden"); // empty: no article

    // The links are sorted by data supplier.
    QTest::newRow("first") << 0 << "BS-7002" << 4 << "BS-7002";
    QTest::newRow("second") << 1 << "0 986 494 NEU" << 30 << "0 986 494 NEU";
    // An index outside the list, above or below, still makes one search, with an empty number and
    // supplier 0, which finds nothing here.
    QTest::newRow("beyond the list") << 2 << "" << 0 << "";
    QTest::newRow("negative") << -1 << "" << 0 << "";
}

void TestTecDocArtikelLaden::nachfolger()
{
    QFETCH(int, index);
    QFETCH(QString, gesucht);
    QFETCH(int, einspeiser);
    QFETCH(QString, gefunden);

    auto c = connector();
    TecDocArtikel artikel(0, satzJson(), c.get());
    m_server.clearRequests();

    const TecDocArtikelWrapper nachfolger = artikel.getNachfolger(index);
    QCOMPARE(nachfolger.isNull() ? QString() : nachfolger->getArtikelNummer(), gefunden);
    QCOMPARE(m_server.anzahlAufrufe(Artikel), 1);
    const QJsonObject p = m_server.letzterAufruf().parameter;
    QCOMPARE(p.value("searchQuery").toString(), gesucht);
    QCOMPARE(p.value("searchType").toInt(), 0);
    QCOMPARE(p.value("searchMatchType").toString(), QStringLiteral("exact"));
    QCOMPARE(p.value("dataSupplierIds"), QJsonValue(QJsonArray{ einspeiser }));
    // Whether the successor fits a vehicle plays no part in the search.
    QVERIFY(!p.contains("linkageTargetType"));
}

void TestTecDocArtikelLaden::nachfolgerFehler_data()
{
    QTest::addColumn<Reply>("antwort");
    QTest::addColumn<int>("fehler");

    QTest::newRow("service error") << TestTecDocServer::fehler(500) << 1;
    // Both rows give an empty handle. Only the service error raises the signal, so finding nothing
    // shows no error to the user.
    QTest::newRow("nothing found")
        << TestTecDocServer::json(QJsonObject{ { "status", 200 }, { "totalMatchingArticles", 0 } }) << 0;
}

void TestTecDocArtikelLaden::nachfolgerFehler()
{
    QFETCH(Reply, antwort);
    QFETCH(int, fehler);

    auto c = connector();
    TecDocArtikel artikel(0, satzJson(), c.get());
    m_server.setAntwort(Artikel, antwort);
    QSignalSpy fehlerSpion(c.get(), &TecDocConnector::error);
    QVERIFY(artikel.getNachfolger(1).isNull());
    QCOMPARE(fehlerSpion.size(), fehler);
}

void TestTecDocArtikelLaden::connectorGeloescht_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<Laden>("laden");

    // The first column names the request that stays without a reply, the second the call that
    // leads to it. The two vehicle rows make the same call and stop it at its first and at its
    // second request.
    QTest::newRow("vehicles")
        << Verknuepfungen << Laden([](TecDocArtikel &a) { return !a.getFahrzeuge(nullptr).isEmpty(); });
    QTest::newRow("vehicle batches")
        << Fahrzeuge << Laden([](TecDocArtikel &a) { return !a.getFahrzeuge(nullptr).isEmpty(); });
    QTest::newRow("graphic article") << Artikel << Laden([](TecDocArtikel &a) { return a.getGrafikArtikel(8).isNotNull(); });
    QTest::newRow("part-list articles") << Artikel << Laden([](TecDocArtikel &a) { return a.ladeStuecklistenArtikel(); });
    QTest::newRow("all part-list articles")
        << Artikel << Laden([](TecDocArtikel &a) { return !a.getStuecklistenArtikel().isEmpty(); });
    QTest::newRow("successor") << Artikel << Laden([](TecDocArtikel &a) { return a.getNachfolger(0).isNotNull(); });
}

void TestTecDocArtikelLaden::connectorGeloescht()
{
    QFETCH(QString, operation);
    QFETCH(Laden, laden);

    // A plain pointer, since the connector is deleted during the test and no owner may delete it
    // again.
    auto *c = new TecDocConnector(TecDocZugangsdaten{ QStringLiteral("4711"), QString() }, m_store);
    QPointer<TecDocConnector> beobachter(c);
    TecDocArtikel artikel(0, satzJson(), c);
    m_server.clearRequests();
    // The window closes while the answer is awaited.
    m_server.setBeantworter(operation, [c](const QJsonObject &) {
        // The timer puts the deletion off until the event loop runs again, so the connector does
        // not vanish while the server is still handling the request.
        QTimer::singleShot(0, [c] { delete c; });
        return Reply::silent();
    });

    // The load has to return after its connector was deleted underneath it, and without a result.
    QVERIFY(!laden(artikel));
    QVERIFY(beobachter.isNull());
    // For the vehicle batches the linkage request was answered first, which makes 2. In the other
    // rows the first request already hangs, and no further search follows.
    QCOMPARE(m_server.anzahlAufrufe(), operation == Fahrzeuge ? 2 : 1);
    QVERIFY(artikel.getConnector() == nullptr);

    // Nothing more is asked.
    QVERIFY(!laden(artikel));
    QCOMPARE(m_server.anzahlAufrufe(), operation == Fahrzeuge ? 2 : 1);
}

QTEST_GUILESS_MAIN(TestTecDocArtikelLaden)
#include "tst_tecdocartikelladen.moc"
