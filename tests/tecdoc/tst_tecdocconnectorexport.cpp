/*
 * Has a TecDocConnector export assembly groups, vehicles and generic articles to
 * semicolon-separated files and compares the files with expected text. The server is started once;
 * before each test run it gets a working set of answers and a new temporary folder, and a test
 * then replaces the answer it wants to differ. The success tests check content, column order and
 * the sequence of queries. The failure tests break a query, the target or the writing, and expect
 * false as the result, an unchanged earlier target and no leftover files in the folder.
 */
#include "tecdoc/tecdocconnector.h"

#include "tests/support/schreibgrenzen.h"
#include "tests/support/testtecdocserver.h"
#include "utils/tznumbers.h"
#include "utils/tzsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextCodec>

#include <QtTest>

#include <memory>

#include <sys/stat.h>

using Reply = TestHttpServer::Reply;

// The tests reach the exports either directly or through exportiere(), which lets one data table
// run the same failure against the different kinds of export.
class TestTecDocConnectorExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void baugruppen_data();
    void baugruppen();
    void baugruppenAusDemSpeicher();
    void fahrzeuge_data();
    void fahrzeuge();
    void fahrzeugeAbfrageFehler_data();
    void fahrzeugeAbfrageFehler();
    void generischeArtikel();
    void ersteAbfrageFehler_data();
    void ersteAbfrageFehler();
    void zielNichtSchreibbar_data();
    void zielNichtSchreibbar();
    void zielWaehrendDesExports();
    void ueberschreiben();
    void schreibfehlerLaesstAlteDatei_data();
    void schreibfehlerLaesstAlteDatei();

private:
    // Data columns carry these values as int, so the enum needs no registration with Qt's meta
    // types.
    enum Export { Baugruppen, Fahrzeuge, GenerischeArtikel };

    std::unique_ptr<TecDocConnector> connector();
    static bool exportiere(TecDocConnector &c, int art, const QString &pfad);
    // The vehicle catalogue of three makers: AUDI (5) with one series without
    // vehicles, VW (121) with a Passat and two Golfs, and a maker without id.
    void setFahrzeugKatalog();
    // The file as the export's text stream wrote it, decoded the same way.
    static QString lesen(const QString &pfad);
    // Gives the content undecoded, for comparing two files exactly and for looking at byte order
    // marks and line ends.
    static QByteArray bytes(const QString &pfad);

    TzSettings *m_store = nullptr;
    TestTecDocServer m_server;
    // Replaced in init(); destroying the old QTemporaryDir removes its folder and the files in it,
    // so each run starts with an empty one.
    std::unique_ptr<QTemporaryDir> m_ordner;
};

namespace {

// The three header lines are part of the expected content, so a renamed or moved column fails the
// comparisons.
const QString baumKopf = QStringLiteral("Baugruppen-ID;Name;Kompletter Pfad;Vater-Baugruppen-ID\n");
const QString fahrzeugKopf = QStringLiteral(
    "TecDoc-ID;Hersteller;Modell;Typ;HSN/TSN;Bj. von;Bj. bis;Kraftstoff;Motorart;Motorverfahren;Motortyp;"
    "Motorcode;Zylinder;Zylinder ccm;Ventile;Leistung kw von;Leistung kw bis;Tonnage;Konstruktionstyp;"
    "Achsenkonfiguration\n");
const QString generischKopf = QStringLiteral("Generische-Artikel-ID;Name;Baugruppenname\n");

// Wraps the nodes as an assembly group answer, with the total taken from the array so that the two
// agree. No article matches; the export reads the facets.
QJsonObject baum(const QJsonArray &knoten)
{
    return QJsonObject{ { "status", 200 },
                        { "totalMatchingArticles", 0 },
                        { "assemblyGroupFacets", QJsonObject{ { "total", knoten.size() }, { "counts", knoten } } } };
}

// Answers a facet query. The key chooses the level, "mfrFacets" for makers or
// "vehicleModelSeriesFacets" for series, and the vehicle list stays empty.
QJsonObject facetten(const QString &schluessel, const QJsonArray &eintraege)
{
    return QJsonObject{ { "status", 200 },
                        { "total", 0 },
                        { "linkageTargets", QJsonArray() },
                        { schluessel, QJsonObject{ { "total", eintraege.size() }, { "counts", eintraege } } } };
}

// Answers the third level, the vehicles of one series. An empty array is a valid answer and stands
// for a series without vehicles.
QJsonObject ziele(const QJsonArray &fahrzeuge)
{
    return QJsonObject{ { "status", 200 }, { "total", fahrzeuge.size() }, { "linkageTargets", fahrzeuge } };
}

// Maker and model series of each vehicle query, in the order asked.
QList<QPair<int, int>> fahrzeugAbfragen(const QList<TestTecDocServer::Aufruf> &aufrufe)
{
    QList<QPair<int, int>> abfragen;
    for (const TestTecDocServer::Aufruf &a : aufrufe) {
        // Maker and series queries do not carry this parameter, so they drop out here. A value
        // that is missing or not a number becomes -1, which cannot be mistaken for an ID in the
        // expected list.
        if (a.parameter.contains("vehicleModelSeriesIds"))
            abfragen << qMakePair(a.parameter.value("mfrIds").toInt(-1),
                                  a.parameter.value("vehicleModelSeriesIds").toInt(-1));
    }
    return abfragen;
}

} // namespace

void TestTecDocConnectorExport::initTestCase()
{
    // The default locale is C while Tz is given a German one, so the decimal comma in the expected
    // "7,5 t" cannot come from the default locale.
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
    m_store = TzSettings::instance(TzSettings::PelmoraKordo);
    QVERIFY2(m_server.start(), qPrintable(m_server.zertifikat().getFehler()));
    m_server.verbinden(m_store);
}

void TestTecDocConnectorExport::init()
{
    m_server.clearRequests();
    m_server.removeAntworten();
    m_ordner = std::make_unique<QTemporaryDir>();
    QVERIFY(m_ordner->isValid());
    // These are the answers of the normal case. A test that needs another one sets it afterwards
    // for the same operation and so replaces it.
    m_server.setAntwort(QStringLiteral("getArticles"),
                        TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("baugruppen-pkw.json"))));
    m_server.setAntwort(
        QStringLiteral("getGenericArticles"),
        TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("generische-artikel.json"))));
    setFahrzeugKatalog();
}

std::unique_ptr<TecDocConnector> TestTecDocConnectorExport::connector()
{
    return std::make_unique<TecDocConnector>(TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("k") },
                                             m_store);
}

// Runs the export that art names, vehicles as passenger cars. The default branch serves
// GenerischeArtikel and gives the function a return value for any other number.
bool TestTecDocConnectorExport::exportiere(TecDocConnector &c, int art, const QString &pfad)
{
    switch (art) {
    case Baugruppen:
        return c.exportBaugruppen(pfad);
    case Fahrzeuge:
        return c.exportFahrzeuge(pfad, TecDocFahrzeug::PKW);
    default:
        return c.exportGenerischeArtikel(pfad);
    }
}

void TestTecDocConnectorExport::setFahrzeugKatalog()
{
    // One operation serves three levels, so the answer is worked out from the parameters of each
    // request: first the maker list, then the series of a maker, then the vehicles of a series.
    // The two facet flags are tested first, and what remains is taken for a vehicle query.
    m_server.setBeantworter(QStringLiteral("getLinkageTargets"), [](const QJsonObject &p) {
        if (p.value("includeMfrFacets").toBool())
            return TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("hersteller.json")));
        if (p.value("includeVehicleModelSeriesFacets").toBool()) {
            switch (p.value("mfrIds").toInt()) {
            // Maker 5 has the single series 10, which the vehicle switch below does not list. Its
            // query succeeds with an empty list, so the maker is asked for but adds no line to the
            // table.
            case 5:
                return TestTecDocServer::json(facetten(
                    "vehicleModelSeriesFacets", QJsonArray{ QJsonObject{ { "id", 10 }, { "name", "A4 (8D2)" } } }));
            case 121:
                return TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("modellreihen.json")));
            // toInt() gives 0 for a missing ID, so a maker without one ends up here and has no
            // series.
            default:
                return TestTecDocServer::json(facetten("vehicleModelSeriesFacets", QJsonArray()));
            }
        }
        switch (p.value("vehicleModelSeriesIds").toInt()) {
        case 5163:
            return TestTecDocServer::json(
                ziele(QJsonArray{ TestTecDocServer::fixture(QStringLiteral("fahrzeug-passat.json")) }));
        case 5164:
            return TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("fahrzeuge-golf.json")));
        default:
            return TestTecDocServer::json(ziele(QJsonArray()));
        }
    });
}

QString TestTecDocConnectorExport::lesen(const QString &pfad)
{
    return QTextCodec::codecForLocale()->toUnicode(bytes(pfad));
}

QByteArray TestTecDocConnectorExport::bytes(const QString &pfad)
{
    QFile datei(pfad);
    // A file that cannot be opened reads as empty. Tests that care about the difference between
    // missing and empty therefore ask for existence separately.
    if (!datei.open(QIODevice::ReadOnly))
        return QByteArray();
    return datei.readAll();
}

void TestTecDocConnectorExport::baugruppen_data()
{
    QTest::addColumn<QJsonObject>("antwort");
    QTest::addColumn<QString>("inhalt");

    // The path is put together from the parents, root first. 200001 has parent 200002, whose
    // parent is 200003, whose parent would be 200001 again, so it stops with "Ring C > Ring B >
    // Ring A". An unknown parent or the node itself as parent leaves just the own name in the
    // path, while the parent column still shows the number given. A node without an ID gets an
    // empty ID and an empty path.
    QTest::newRow("tree with chains, cycles, orphans and a node without id")
        << TestTecDocServer::fixture(QStringLiteral("baugruppen-pkw.json"))
        << baumKopf + QStringLiteral("100006;Bremsanlage;Bremsanlage;0\n"
                                     "100027;Scheibenbremse;Bremsanlage > Scheibenbremse;100006\n"
                                     "100032;Bremsscheibe;Bremsanlage > Scheibenbremse > Bremsscheibe;100027\n"
                                     "100030;Bremsbelag;Bremsanlage > Scheibenbremse > Bremsbelag;100027\n"
                                     "100005;Filter;Filter;0\n"
                                     "100259;Luftfilter;Filter > Luftfilter;100005\n"
                                     "100260;Ölfilter;Filter > Ölfilter;100005\n"
                                     // A parent chain in a circle ends before it repeats a node.
                                     "200001;Ring A;Ring C > Ring B > Ring A;200002\n"
                                     "200002;Ring B;Ring A > Ring C > Ring B;200003\n"
                                     "200003;Ring C;Ring B > Ring A > Ring C;200001\n"
                                     "200010;Waise;Waise;299999\n"
                                     "200020;Selbst;Selbst;200020\n"
                                     ";Ohne Nummer;;100006\n");
    // The separator inside a name is written as it is and splits the field.
    QTest::newRow("separator in a name")
        << baum(QJsonArray{ QJsonObject{ { "assemblyGroupNodeId", 7 }, { "assemblyGroupName", "Brake" } },
                            QJsonObject{ { "assemblyGroupNodeId", 8 },
                                         { "assemblyGroupName", "Brake;Pads" },
                                         { "parentNodeId", 7 } },
                            QJsonObject{ { "assemblyGroupNodeId", -3 },
                                         { "assemblyGroupName", "Negativ" },
                                         { "parentNodeId", 8 } } })
        << baumKopf + QStringLiteral("7;Brake;Brake;0\n"
                                     "8;Brake;Pads;Brake > Brake;Pads;7\n"
                                     ";Negativ;;8\n");
    // A tree without nodes is a successful export that leaves the header line alone.
    QTest::newRow("empty tree") << baum(QJsonArray()) << baumKopf;
}

void TestTecDocConnectorExport::baugruppen()
{
    QFETCH(QJsonObject, antwort);
    QFETCH(QString, inhalt);

    m_server.setAntwort(QStringLiteral("getArticles"), TestTecDocServer::json(antwort));
    const QString pfad = m_ordner->filePath(QStringLiteral("baugruppen.csv"));
    auto c = connector();
    QVERIFY(c->exportBaugruppen(pfad));

    // The raw bytes are kept because decoding may swallow a byte order mark, which would then go
    // unnoticed.
    const QByteArray roh = bytes(pfad);
    QVERIFY(!roh.startsWith("\xEF\xBB\xBF"));
    QVERIFY(!roh.contains('\r'));
    QCOMPARE(lesen(pfad), inhalt);
    // A name with the separator splits both the name and the path column.
    for (const QString &zeile : lesen(pfad).split('\n', Qt::SkipEmptyParts))
        QCOMPARE(zeile.split(';').size(), zeile.contains(QStringLiteral("Pads")) ? 6 : 4);

    // The passenger-car tree, without vehicle.
    const QJsonObject parameter = m_server.letzterAufruf().parameter;
    // The export takes no vehicle type, so the type in the request is a fixed part of its
    // behaviour and is checked here.
    QCOMPARE(parameter.value("assemblyGroupFacetOptions").toObject().value("assemblyGroupType").toString(),
             QStringLiteral("P"));
    QVERIFY(!parameter.contains("linkageTargetId"));
}

void TestTecDocConnectorExport::baugruppenAusDemSpeicher()
{
    auto c = connector();
    const QString erste = m_ordner->filePath(QStringLiteral("a.csv"));
    const QString zweite = m_ordner->filePath(QStringLiteral("b.csv"));
    QVERIFY(c->exportBaugruppen(erste));
    // The tree stays with the connector: the second export asks nothing, and
    // succeeds all the same.
    m_server.setAntwort(QStringLiteral("getArticles"), TestTecDocServer::fehler(500, QStringLiteral("down")));
    QVERIFY(c->exportBaugruppen(zweite));
    // A count of 1 proves that the second export did not merely survive the error answer but never
    // asked for the tree.
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getArticles")), 1);
    QCOMPARE(bytes(zweite), bytes(erste));
    // One header and 13 nodes, each ended by a line feed, make 14.
    QCOMPARE(lesen(zweite).count('\n'), 14);
}

// The prepared catalogue does not look at the vehicle type, so both rows expect the same table.
// What differs is the type code sent along with each query.
void TestTecDocConnectorExport::fahrzeuge_data()
{
    QTest::addColumn<int>("fahrzeugTyp");
    QTest::addColumn<QString>("code");

    QTest::newRow("passenger cars") << 0 << "P";
    QTest::newRow("commercial vehicles") << 1 << "O";
}

void TestTecDocConnectorExport::fahrzeuge()
{
    QFETCH(int, fahrzeugTyp);
    QFETCH(QString, code);

    const QString pfad = m_ordner->filePath(QStringLiteral("fahrzeuge.csv"));
    auto c = connector();
    QVERIFY(c->exportFahrzeuge(pfad, fahrzeugTyp));

    QVERIFY(!bytes(pfad).contains('\r'));
    // Vehicle 5002 shows what missing values turn into: texts and dates become empty fields,
    // numbers become 0 and the tonnage becomes "0 t". The lines follow the order of the series,
    // and the maker whose series is empty leaves no trace.
    QCOMPARE(lesen(pfad),
             fahrzeugKopf
                 // Spaces taken out of the key numbers; a number that is no text
                 // leaves an empty entry.
                 + QStringLiteral("19034;VW;PASSAT B5;1.9 TDI;0603454,0603454,;10/1996;11/2000;Diesel;"
                                  "Direkteinspritzung;Frontantrieb;Dieselmotor;AFN,AVG,123;4;1896;2;81;81;7,5 t;"
                                  "Stufenheck;4x2\n")
                 // No begin of the build period: an empty field.
                 + QStringLiteral("5001;VW;GOLF IV;1.6;0603385,0603386;;06/2003;Benzin;Saugrohreinspritzung;"
                                  "Frontantrieb;Ottomotor;AKL;4;1595;2;74;74;0 t;Schrägheck;4x2\n")
                 + QStringLiteral("5002;VW;GOLF IV;Variant;;;;;;;;;0;0;0;0;0;0 t;;\n"));

    // Every maker in list order, its series in order, each with the vehicle type.
    const QList<QPair<int, int>> erwartet{ { 5, 10 }, { 121, 5163 }, { 121, 5164 } };
    QCOMPARE(fahrzeugAbfragen(m_server.aufrufe()), erwartet);
    // One maker list, one series query for each of the three makers and three vehicle queries: 7
    // in all. The maker without an ID is still asked for its series.
    QCOMPARE(m_server.anzahlAufrufe(), 1 + 3 + 3);
    for (const TestTecDocServer::Aufruf &a : m_server.aufrufe())
        QCOMPARE(a.parameter.value("linkageTargetType").toString(), code);
}

// A 0 in either ID column means that this level does not fail, since no maker or series in the
// test has that ID. The counts are written as maker list + series queries + vehicle queries.
void TestTecDocConnectorExport::fahrzeugeAbfrageFehler_data()
{
    QTest::addColumn<int>("herstellerId");
    QTest::addColumn<int>("modellreiheId");
    QTest::addColumn<int>("anzahlAufrufe");

    // The export finishes one maker before it turns to the next: maker list, series of 5, vehicles
    // of series 10, then the failing series query for 121. That makes 4 requests.
    QTest::newRow("model series of the second maker") << 121 << 0 << 1 + 2 + 1;
    // Stops at the earliest vehicle query, after the maker list and the series of 5, so 3
    // requests; maker 121 is not reached.
    QTest::newRow("vehicles of the first series") << 0 << 10 << 1 + 1 + 1;
    // Five requests succeed before the sixth fails, so the export already had vehicles for its
    // table when it had to give up.
    QTest::newRow("vehicles of the last series") << 0 << 5164 << 1 + 2 + 3;
}

void TestTecDocConnectorExport::fahrzeugeAbfrageFehler()
{
    QFETCH(int, herstellerId);
    QFETCH(int, modellreiheId);
    QFETCH(int, anzahlAufrufe);

    // The maker list leaves out the maker without id, so the last series is the last query.
    m_server.setBeantworter(QStringLiteral("getLinkageTargets"), [=](const QJsonObject &p) {
        if (p.value("includeMfrFacets").toBool()) {
            return TestTecDocServer::json(facetten(
                "mfrFacets", QJsonArray{ QJsonObject{ { "id", 5 }, { "name", "AUDI" } },
                                         QJsonObject{ { "id", 121 }, { "name", "VW" } } }));
        }
        if (p.value("includeVehicleModelSeriesFacets").toBool()) {
            const int hersteller = p.value("mfrIds").toInt();
            // Tested before the regular answers, so the chosen maker fails even though it has
            // series.
            if (hersteller == herstellerId)
                return TestTecDocServer::fehler(500, QStringLiteral("down"));
            if (hersteller == 5) {
                return TestTecDocServer::json(facetten(
                    "vehicleModelSeriesFacets", QJsonArray{ QJsonObject{ { "id", 10 }, { "name", "A4" } } }));
            }
            return TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("modellreihen.json")));
        }
        const int reihe = p.value("vehicleModelSeriesIds").toInt();
        if (reihe == modellreiheId)
            return TestTecDocServer::fehler(500, QStringLiteral("down"));
        // Any other series gets one vehicle, so a partial table would have content that could
        // wrongly replace the old file.
        return TestTecDocServer::json(
            ziele(QJsonArray{ TestTecDocServer::fixture(QStringLiteral("fahrzeug-passat.json")) }));
    });

    const QString pfad = m_ordner->filePath(QStringLiteral("fahrzeuge.csv"));
    {
        // The inner block closes the file, and with that writes its content to disk, before the
        // export starts.
        QFile alt(pfad);
        QVERIFY(alt.open(QIODevice::WriteOnly));
        alt.write("alt\n");
    }
    auto c = connector();
    QSignalSpy fehler(c.get(), &TecDocConnector::error);
    // A table with a part missing is a failed export: the earlier table stays.
    QVERIFY(!c->exportFahrzeuge(pfad, 0));
    QCOMPARE(bytes(pfad), QByteArray("alt\n"));
    // Looks for leftovers beside the target, such as a half-written table under another name.
    QCOMPARE(QDir(m_ordner->path()).entryList(QDir::Files), QStringList{ "fahrzeuge.csv" });
    // Nothing more is asked once a part failed.
    QCOMPARE(m_server.anzahlAufrufe(), anzahlAufrufe);
    // One failed query gives one error signal; giving up the export does not add a second.
    QCOMPARE(fehler.count(), 1);
}

// The expected order 8, 82, 402 is numeric; sorted as text, 402 would come first. The comma in the
// last name needs no quoting because fields are separated by semicolons.
void TestTecDocConnectorExport::generischeArtikel()
{
    const QString pfad = m_ordner->filePath(QStringLiteral("generisch.csv"));
    auto c = connector();
    QVERIFY(c->exportGenerischeArtikel(pfad));

    // Ascending ids; records without a valid id left out, the later of two
    // with the same id kept.
    QCOMPARE(lesen(pfad), generischKopf + QStringLiteral("8;Luftfilter;Filter\n"
                                                         "82;Bremsscheibe;Bremsanlage\n"
                                                         "402;Bremsbelagsatz, Scheibenbremse;Bremsanlage\n"));
    QCOMPARE(m_server.letzterAufruf().parameter.value("linkingTargetType").toString(), QStringLiteral("P"));
}

// Each kind of export is tried with and without an earlier file, since a failure must neither
// create the target nor touch an existing one.
void TestTecDocConnectorExport::ersteAbfrageFehler_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("vorhanden");

    QTest::newRow("tree, new file") << int(Baugruppen) << "getArticles" << false;
    QTest::newRow("tree, existing file") << int(Baugruppen) << "getArticles" << true;
    QTest::newRow("vehicles, new file") << int(Fahrzeuge) << "getLinkageTargets" << false;
    QTest::newRow("vehicles, existing file") << int(Fahrzeuge) << "getLinkageTargets" << true;
    QTest::newRow("generic articles, new file") << int(GenerischeArtikel) << "getGenericArticles" << false;
    QTest::newRow("generic articles, existing file") << int(GenerischeArtikel) << "getGenericArticles" << true;
}

void TestTecDocConnectorExport::ersteAbfrageFehler()
{
    QFETCH(int, art);
    QFETCH(QString, operation);
    QFETCH(bool, vorhanden);

    // For the vehicles this has to take the place of the answering function set in init(), so that
    // the maker list itself fails.
    m_server.setAntwort(operation, TestTecDocServer::fehler(500, QStringLiteral("down")));
    const QString pfad = m_ordner->filePath(QStringLiteral("export.csv"));
    if (vorhanden) {
        QFile alt(pfad);
        QVERIFY(alt.open(QIODevice::WriteOnly));
        alt.write("alt;1\n");
    }
    auto c = connector();
    QVERIFY(!exportiere(*c, art, pfad));
    // The file exists afterwards exactly if it existed before the export.
    QCOMPARE(QFile::exists(pfad), vorhanden);
    if (vorhanden)
        QCOMPARE(bytes(pfad), QByteArray("alt;1\n"));
    QCOMPARE(QDir(m_ordner->path()).entryList(QDir::Files).size(), vorhanden ? 1 : 0);
    // The export stops after the first failed request: no repeat and no further query.
    QCOMPARE(m_server.anzahlAufrufe(), 1);
}

// Two targets that cannot be written: a path in a folder that does not exist, and a path whose
// name is already taken by a folder.
void TestTecDocConnectorExport::zielNichtSchreibbar_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<bool>("ordnerFehlt");

    // The queries succeed; only the target cannot take the table.
    QTest::newRow("tree, missing folder") << int(Baugruppen) << true;
    QTest::newRow("tree, folder as target") << int(Baugruppen) << false;
    QTest::newRow("vehicles, missing folder") << int(Fahrzeuge) << true;
    QTest::newRow("vehicles, folder as target") << int(Fahrzeuge) << false;
    QTest::newRow("generic articles, missing folder") << int(GenerischeArtikel) << true;
    QTest::newRow("generic articles, folder as target") << int(GenerischeArtikel) << false;
}

void TestTecDocConnectorExport::zielNichtSchreibbar()
{
    QFETCH(int, art);
    QFETCH(bool, ordnerFehlt);

    QDir ordner(m_ordner->path());
    QString pfad;
    if (ordnerFehlt) {
        pfad = ordner.filePath(QStringLiteral("fehlt/export.csv"));
    } else {
        // The folder gets the very name the export is to write to, so the parent folder is
        // writable and only the last path element is in the way.
        QVERIFY(ordner.mkdir(QStringLiteral("export.csv")));
        pfad = ordner.filePath(QStringLiteral("export.csv"));
    }

    auto c = connector();
    QVERIFY(!exportiere(*c, art, pfad));
    // The export must not create the missing folder, and must not remove or replace the one
    // standing at the target.
    if (ordnerFehlt)
        QVERIFY(!QFile::exists(pfad));
    else
        QVERIFY(QFileInfo(pfad).isDir());
    // No temporary file left behind.
    QCOMPARE(ordner.entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestTecDocConnectorExport::zielWaehrendDesExports()
{
    // Something takes the target's name while the vehicles are being asked:
    // the table written so far cannot be put in place.
    const QString pfad = m_ordner->filePath(QStringLiteral("fahrzeuge.csv"));
    // The path is captured by value, so the answering function keeps its own copy of it.
    m_server.setBeantworter(QStringLiteral("getLinkageTargets"), [pfad](const QJsonObject &p) {
        if (p.value("includeMfrFacets").toBool()) {
            return TestTecDocServer::json(
                facetten("mfrFacets", QJsonArray{ QJsonObject{ { "id", 121 }, { "name", "VW" } } }));
        }
        if (p.value("includeVehicleModelSeriesFacets").toBool())
            return TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("modellreihen.json")));
        // 5164 is the last series, so the folder appears when the export has already accepted its
        // target and fetched the vehicles of 5163. mkpath() creates it under the exact target
        // name.
        if (p.value("vehicleModelSeriesIds").toInt() == 5164)
            QDir().mkpath(pfad);
        // The query that blocks the target is still answered normally, so the failure can only
        // come from putting the file in place.
        return TestTecDocServer::json(
            ziele(QJsonArray{ TestTecDocServer::fixture(QStringLiteral("fahrzeug-passat.json")) }));
    });

    auto c = connector();
    QVERIFY(!c->exportFahrzeuge(pfad, 0));
    QVERIFY(QFileInfo(pfad).isDir());
    QCOMPARE(QDir(m_ordner->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    // One maker list, one series query and two vehicle queries: 4 requests, so the export had
    // asked for everything before it failed.
    QCOMPARE(m_server.anzahlAufrufe(), 1 + 1 + 2);
}

void TestTecDocConnectorExport::ueberschreiben()
{
    const QString pfad = m_ordner->filePath(QStringLiteral("export.csv"));
    auto c = connector();
    // The first table has 14 lines and the second 4, header included. Writing over the start of
    // the old file without shortening it would leave 10 lines standing.
    QVERIFY(c->exportBaugruppen(pfad));
    QVERIFY(c->exportGenerischeArtikel(pfad));
    // The shorter second table leaves nothing of the first behind.
    QVERIFY(lesen(pfad).startsWith(generischKopf));
    QCOMPARE(lesen(pfad).count('\n'), 4);
    QCOMPARE(QDir(m_ordner->path()).entryList(QDir::Files), QStringList{ "export.csv" });
}

// The text in the second column chooses the obstacle. "pipe" is set up by the test itself as the
// target; the other names are handed on to SchreibGrenzen.
void TestTecDocConnectorExport::schreibfehlerLaesstAlteDatei_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("grenze");
    QTest::newRow("tree, full disk") << int(Baugruppen) << "voll";
    QTest::newRow("vehicles, full disk") << int(Fahrzeuge) << "voll";
    QTest::newRow("generic articles, full disk") << int(GenerischeArtikel) << "voll";
    QTest::newRow("tree, read-only folder") << int(Baugruppen) << "schreibgeschuetzt";
    QTest::newRow("generic articles, read-only folder") << int(GenerischeArtikel) << "schreibgeschuetzt";
    QTest::newRow("tree, pipe as target") << int(Baugruppen) << "pipe";
}

void TestTecDocConnectorExport::schreibfehlerLaesstAlteDatei()
{
    QFETCH(int, art);
    QFETCH(QString, grenze);
    const QString pfad = m_ordner->filePath(QStringLiteral("export.csv"));
    const QByteArray alt = "alte Tabelle\n";
    if (grenze == QLatin1String("pipe")) {
        // Makes a named pipe readable and writable for the owner. encodeName() turns the path into
        // the byte form that the system call expects, and 0 means success.
        QCOMPARE(::mkfifo(QFile::encodeName(pfad).constData(), 0600), 0);
    } else {
        // The file is closed at the end of this block, so the old table is complete on disk before
        // the limit is set.
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(alt);
    }

    auto c = connector();
    // Every table is longer than 40 bytes; the lines stay in the stream's
    // buffer until the end, so only the final flush can fail.
    auto sperre = SchreibGrenzen::grenzeFuer(grenze, m_ordner->path(), 40);
    // No object means that there is no limit to test for. If the limit exists but has no effect in
    // this environment, the row is skipped with its reason, because the export would succeed and
    // prove nothing.
    if (sperre && !sperre->wirkt())
        QSKIP(qPrintable(sperre->grund()));
    const bool ok = exportiere(*c, art, pfad);
    // Lifted before the checks, so that neither reading the files back nor removing the temporary
    // folder runs into the limit. The result was stored beforehand for the same reason.
    sperre.reset();
    QVERIFY(!ok);
    // Rules out an export that gives up before it has asked the service for anything.
    QVERIFY(m_server.anzahlAufrufe() > 0);
    if (grenze == QLatin1String("pipe")) {
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(pfad).constData(), &info), 0);
        // The pipe must still be a pipe; an export that replaced it with a regular file would fail
        // here. Its content is not read, as opening a pipe without a writer would block.
        QVERIFY(S_ISFIFO(info.st_mode));
    } else {
        QCOMPARE(bytes(pfad), alt);
    }
    // QDir::System is needed for the pipe to be listed, since named pipes do not count as plain
    // files. Hidden files are included so that a temporary file with a leading dot would be
    // noticed.
    QCOMPARE(QDir(m_ordner->path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{ QStringLiteral("export.csv") });
}

// The exports need no window system, so the tests run with a QCoreApplication. As in any source
// file that declares its own Q_OBJECT class, the generated moc code is included at the end.
QTEST_GUILESS_MAIN(TestTecDocConnectorExport)
#include "tst_tecdocconnectorexport.moc"
