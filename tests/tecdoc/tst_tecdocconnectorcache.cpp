/*
 * Tests a TecDoc connector that keeps answers in a table file and replies to a repeated request
 * from there. The static helpers for operation, validity, key and use lists are checked directly.
 * The other tests mostly send the same request twice and compare the server's call count with the
 * rows in the table. Server, settings store and temporary folder are shared by the test functions,
 * so init empties the table and the server's answers and request list before each run, and cleanup
 * resets the clock and the office flag. Connectors live only inside a test function, because
 * cleanup expects their shared settings to be released.
 */
#include "tecdoc/dbtecdoccache.h"
#include "tecdoc/tecdocconnectorcache.h"
#include "tecdoc/tecdocsettings.h"

#include "tests/support/logmitschnitt.h"
#include "tests/support/testtecdocserver.h"
#include "utils/tzclock.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <QtTest>

#include <memory>

using Reply = TestHttpServer::Reply;
using Paare = QList<QPair<int, int>>;

namespace {

// A connector of the ordering client's kind: use lists per key from members,
// answers kept in a file of the test's folder (or, when asked, in the
// standard file).
class SpeicherConnector : public TecDocConnectorCache
{
public:
    SpeicherConnector(const QString &provider, TzSettings *store, const QString &datei, bool standardDatei = false)
        : TecDocConnectorCache(TecDocZugangsdaten{provider, QStringLiteral("api-schluessel")}, store),
          m_datei(datei),
          m_standardDatei(standardDatei)
    {
    }
    // A key that was never inserted yields an empty list, which the calls with keys 3 and 5 in
    // zuletztUeberLader rely on.
    QList<int> loadZuletztBaugruppen(int key) override { return baugruppen.value(key); }
    QList<int> loadZuletztEinspeiser(int key) override { return einspeiser.value(key); }
    QString getCacheDatei() const override
    {
        // With m_standardDatei set, m_datei is ignored and the base class picks the path.
        // Otherwise m_datei is returned as it is, even when empty, which is how
        // ohneBrauchbareDatei gets a connector without a file name.
        return m_standardDatei ? TecDocConnectorCache::getCacheDatei() : m_datei;
    }

    // Public so that a test can fill the lists directly. An id that occurs several times in a list
    // counts as several uses.
    QHash<int, QList<int>> baugruppen;
    QHash<int, QList<int>> einspeiser;

private:
    QString m_datei;
    bool m_standardDatei;
};

// Builds an envelope by hand: an object whose single key is the operation name and whose value
// holds the parameters, such as {"getBrands":{"lang":"de"}}. It takes the name as text, so
// operations the connector has no number for can be asked too.
QJsonDocument umschlag(const QString &operation, const QJsonObject &parameter = QJsonObject())
{
    return QJsonDocument(QJsonObject{{operation, parameter}});
}

// Wraps one object in the service's data array, so sendAnfrage is expected to return an array of
// size 1. The tests use different values to tell answers apart.
QJsonObject einEintrag(const QString &feld, int wert)
{
    return TestTecDocServer::datenArray({QJsonObject{{feld, wert}}});
}

} // namespace

class TestTecDocConnectorCache : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each data row as well as around each plain test, so
    // every row starts with an empty table. A slot ending in _data supplies the rows for the slot
    // of the same name.
    void initTestCase();
    void init();
    void cleanup();

    void operation_data();
    void operation();
    void gueltigkeit_data();
    void gueltigkeit();
    void schluessel();
    void haeufigkeiten();
    void addZuletzt_data();
    void addZuletzt();
    void zuletztUeberLader();

    void trefferOhneAustausch();
    void andereSpracheIstFehlgriff();
    void gespeicherteGueltigkeit_data();
    void gespeicherteGueltigkeit();
    void nichtGespeichert_data();
    void nichtGespeichert();
    void fehlerWirdNichtGespeichert_data();
    void fehlerWirdNichtGespeichert();
    void trefferSetztFehlerZurueck();
    void kaputterEintragIstFehlgriff();
    void seitenAusDemSpeicher();
    void einstellungSchaltetAb();
    void ohneBrauchbareDatei_data();
    void ohneBrauchbareDatei();
    void standardDatei();

private:
    QString datei() const { return m_ordner.filePath(QStringLiteral("tecdoccache.db")); }
    // Each connector made here uses the same file, so an answer stored by one can be found by the
    // next. The caller owns the connector, and it must be destroyed before cleanup counts the
    // settings in use.
    std::unique_ptr<SpeicherConnector> connector(const QString &provider = QStringLiteral("4711"))
    {
        return std::make_unique<SpeicherConnector>(provider, m_store, datei());
    }
    // Counts through a cache object of its own, so the result comes from the file and not from the
    // connector's state. The path is a parameter because standardDatei has to compare two files.
    static int zeilen(const QString &datei)
    {
        DBTecDocCache cache(datei);
        return cache.getAnzahl();
    }

    // Removes the folder and the table file in it on destruction. As the first member it is
    // destroyed last, after the server.
    QTemporaryDir m_ordner;
    // Fetched from TzSettings::instance and not deleted here.
    TzSettings *m_store = nullptr;
    TestTecDocServer m_server;
};

void TestTecDocConnectorCache::initTestCase()
{
    // A failed check in initTestCase makes Qt Test skip the test functions, so none of them runs
    // without a folder or a server.
    QVERIFY(m_ordner.isValid());
    m_store = TzSettings::instance(TzSettings::PelmoraKordo);
    QVERIFY2(m_server.start(), qPrintable(m_server.zertifikat().getFehler()));
    // Must come before the first connector is built: the connectors receive this same store, and
    // through it they reach the test server.
    m_server.verbinden(m_store);
}

void TestTecDocConnectorCache::init()
{
    m_server.clearRequests();
    m_server.removeAntworten();
    // The tests compare absolute row counts, so a row left by an earlier test would spoil both the
    // counts and the expected number of server calls.
    DBTecDocCache cache(datei());
    QVERIFY(cache.clear(false));
    QCOMPARE(cache.getAnzahl(), 0);
}

void TestTecDocConnectorCache::cleanup()
{
    // Reset here and not at the end of the tests, because a failed QVERIFY or QCOMPARE returns
    // from the test function at once while cleanup still runs.
    TzClock::reset();
    Tz::setTzOfficeForTesting(false);
    // The thread's TecDoc settings went with the last connector, unsaved.
    QCOMPARE(TecDocSettings::getAnzahlNutzungen(), 0);
}

void TestTecDocConnectorCache::operation_data()
{
    QTest::addColumn<QJsonDocument>("anfrage");
    QTest::addColumn<int>("operation");
    // Sends each number through getOperationName and back through getOperation, so the two must be
    // inverse to each other. The loop needs the enum values from GetVersion to GetGenericArticles
    // to be contiguous.
    for (int op = TecDocConnector::GetVersion; op <= TecDocConnector::GetGenericArticles; ++op)
        QTest::addRow("op%d", op) << umschlag(TecDocConnector::getOperationName(op)) << op;
    QTest::newRow("unbekannt") << umschlag(QStringLiteral("getFoo")) << 0;
    QTest::newRow("gross geschrieben") << umschlag(QStringLiteral("GetBrands")) << 0;
    QTest::newRow("leeres Objekt") << QJsonDocument(QJsonObject()) << 0;
    // Keys are read in ascending order: the first one decides.
    QTest::newRow("zwei Schluessel") << QJsonDocument(QJsonObject{{QStringLiteral("getVersion"), QJsonObject()},
                                                                  {QStringLiteral("getBrands"), QJsonObject()}})
                                     << int(TecDocConnector::GetBrands);
    // Neither an array nor a null document has a key to read, so both must give 0, the same result
    // as for an unknown name.
    QTest::newRow("Feld") << QJsonDocument(QJsonArray{QStringLiteral("getBrands")}) << 0;
    QTest::newRow("leer") << QJsonDocument() << 0;
}

void TestTecDocConnectorCache::operation()
{
    QFETCH(QJsonDocument, anfrage);
    QFETCH(int, operation);
    QCOMPARE(TecDocConnectorCache::getOperation(anfrage), operation);
}

void TestTecDocConnectorCache::gueltigkeit_data()
{
    QTest::addColumn<QDate>("heute");
    QTest::addColumn<QJsonDocument>("anfrage");
    QTest::addColumn<int>("tage");

    const QDate mai(2026, 5, 20);
    // A document that is no object gets 1 day, while an object with an unknown operation gets 0.
    QTest::newRow("kein Objekt") << mai << QJsonDocument(QJsonArray()) << 1;
    QTest::newRow("unbekannt") << mai << umschlag(QStringLiteral("getFoo")) << 0;
    // One day is computed for getVersion although nichtGespeichert shows that its answer is not
    // stored. The validity alone therefore doesn't decide whether a row is written.
    QTest::newRow("getVersion") << mai << umschlag(QStringLiteral("getVersion")) << 1;
    QTest::newRow("getLanguages") << mai << umschlag(QStringLiteral("getLanguages")) << 1;
    QTest::newRow("getBrands") << mai << umschlag(QStringLiteral("getBrands")) << 10;
    QTest::newRow("getLinkageTargets") << mai << umschlag(QStringLiteral("getLinkageTargets")) << 300;
    // 1 July is 42 days ahead: 42 + 20.
    for (int op : {3, 6, 7, 8, 9, 10})
        QTest::addRow("20. Mai op%d", op) << mai << umschlag(TecDocConnector::getOperationName(op)) << 62;
    // The validity is the number of days to the first day of the next quarter plus the day of the
    // month. From 1 January to 1 April 2027 it is 31 + 28 + 31 = 90 days, plus 1 gives 91; the
    // leap year below adds one day.
    QTest::newRow("1. Januar") << QDate(2027, 1, 1) << umschlag(QStringLiteral("getArticles")) << 91;
    QTest::newRow("1. Januar Schaltjahr") << QDate(2028, 1, 1) << umschlag(QStringLiteral("getArticles")) << 92;
    // 45 days to 1 April plus 15 gives 60.
    QTest::newRow("15. Februar") << QDate(2027, 2, 15) << umschlag(QStringLiteral("getArticles")) << 60;
    QTest::newRow("31. März") << QDate(2027, 3, 31) << umschlag(QStringLiteral("getArticles")) << 32;
    // The first day of a quarter already looks ahead to the next one: 91 days to 1 July plus 1
    // gives 92.
    QTest::newRow("1. April") << QDate(2027, 4, 1) << umschlag(QStringLiteral("getArticlePartList")) << 92;
    // The last day of a quarter has 1 day left, plus 30 gives 31.
    QTest::newRow("30. September") << QDate(2026, 9, 30) << umschlag(QStringLiteral("getGenericArticles")) << 31;
    QTest::newRow("1. Oktober") << QDate(2026, 10, 1) << umschlag(QStringLiteral("getKeyValues")) << 93;
    // Across the turn of the year: 1 January is 1 day ahead.
    QTest::newRow("31. Dezember") << QDate(2026, 12, 31) << umschlag(QStringLiteral("getKeyValues")) << 32;
}

void TestTecDocConnectorCache::gueltigkeit()
{
    QFETCH(QDate, heute);
    QFETCH(QJsonDocument, anfrage);
    QFETCH(int, tage);
    // getGueltigkeitTage takes no date, so the day has to be set through the program's clock.
    // cleanup sets the clock back.
    TzClock::setJetzt(QDateTime(heute, QTime(12, 0)));
    QCOMPARE(TecDocConnectorCache::getGueltigkeitTage(anfrage), tage);
}

void TestTecDocConnectorCache::schluessel()
{
    // The blank in the path makes the encoded URL differ from the plain one, so the test notices
    // which of the two goes into the key.
    const QUrl url(QStringLiteral("https://127.0.0.1:4443/pfad mit leer"));
    const QJsonDocument anfrage = umschlag(QStringLiteral("getBrands"), {{QStringLiteral("lang"), QStringLiteral("de")}});
    const QString key = TecDocConnectorCache::getRequestIdentifier(url, anfrage);
    // 512 bits at 4 bits per hexadecimal digit make 128 characters, in upper case.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{128}$")).match(key).hasMatch());
    // The encoded URL directly followed by the compact envelope.
    const QByteArray bytes = url.toEncoded() + anfrage.toJson(QJsonDocument::Compact);
    // These two checks fix what is hashed, with the blank as %20 and the JSON without spaces,
    // before the hash itself is compared.
    QVERIFY(bytes.contains("%20"));
    QVERIFY(bytes.endsWith("\"getBrands\":{\"lang\":\"de\"}}"));
    QCOMPARE(key, QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha3_512).toHex().toUpper()));
    // The known SHA3-512 of the empty input (FIPS 202), not the Keccak variant;
    // a null document adds no bytes.
    QCOMPARE(TecDocConnectorCache::getRequestIdentifier(QUrl(), QJsonDocument()),
             QStringLiteral("A69F73CCA23A9AC5C8B567DC185A756E97C982164FE25859E0D1DCC1475C80A6"
                            "15B2123AF1F5F94C11E3E9402C3AC558F500199D95B6D3E301758586281DCD26"));
    // One changed parameter value, or below only another port, must already lead to a different
    // key. Otherwise one question would get the answer to another.
    const QJsonDocument englisch = umschlag(QStringLiteral("getBrands"), {{QStringLiteral("lang"), QStringLiteral("en")}});
    QVERIFY(TecDocConnectorCache::getRequestIdentifier(url, englisch) != key);
    QVERIFY(TecDocConnectorCache::getRequestIdentifier(QUrl(QStringLiteral("https://127.0.0.1:4444/pfad mit leer")),
                                                       anfrage)
            != key);
}

void TestTecDocConnectorCache::haeufigkeiten()
{
    // 5 occurs three times, 7 twice and 9 once, which gives the order 5, 7, 9. The limit of
    // getHaeufigste only cuts: 10 returns the three ids there are, and 0 or less returns none.
    const QList<int> liste{5, 7, 5, 9, 7, 5};
    QCOMPARE(TecDocConnectorCache::getHaeufigkeiten(liste), (Paare{{5, 3}, {7, 2}, {9, 1}}));
    QCOMPARE(TecDocConnectorCache::getHaeufigste(liste, 2), (QList<int>{5, 7}));
    QCOMPARE(TecDocConnectorCache::getHaeufigste(liste, 10), (QList<int>{5, 7, 9}));
    QCOMPARE(TecDocConnectorCache::getHaeufigste(liste, 0), QList<int>());
    QCOMPARE(TecDocConnectorCache::getHaeufigste(liste, -1), QList<int>());
    // Equal counts: higher id first; zeros count like ids.
    QCOMPARE(TecDocConnectorCache::getHaeufigkeiten({3, 8, 0, 3, 8, 0, 1}), (Paare{{8, 2}, {3, 2}, {0, 2}, {1, 1}}));
    QCOMPARE(TecDocConnectorCache::getHaeufigkeiten({}), Paare());
    // Keys below 1 share the large limit of 500; from 1 on it is 30.
    QCOMPARE(TecDocConnectorCache::getMaxEinspeiser(0), 500);
    QCOMPARE(TecDocConnectorCache::getMaxEinspeiser(-3), 500);
    QCOMPARE(TecDocConnectorCache::getMaxEinspeiser(1), 30);
}

void TestTecDocConnectorCache::addZuletzt_data()
{
    QTest::addColumn<QList<int>>("liste");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QList<int>>("ergebnis");
    // Zeros are dropped, the new id goes to the front and then the list is cut: {4, 0, 3, 2}
    // becomes {4, 3, 2}, then {9, 4, 3, 2}, then {9, 4, 3}.
    QTest::newRow("Nullen und Kürzen") << QList<int>{4, 0, 3, 2} << 9 << 3 << QList<int>{9, 4, 3};
    QTest::newRow("leer") << QList<int>() << 5 << 3 << QList<int>{5};
    // An id already in the list is not removed when it is added again. The repeats are what
    // getHaeufigkeiten counts.
    QTest::newRow("Wiederholung bleibt") << QList<int>{1, 2} << 2 << 5 << QList<int>{2, 1, 2};
    QTest::newRow("genau voll") << QList<int>{1, 2, 3} << 4 << 3 << QList<int>{4, 1, 2};
    QTest::newRow("übervoll") << QList<int>{1, 2, 3, 4, 5} << 6 << 3 << QList<int>{6, 1, 2};
    QTest::newRow("Länge 1") << QList<int>{1, 2} << 7 << 1 << QList<int>{7};
    // A maximum of 0 still keeps the new id, so the result is not empty.
    QTest::newRow("Länge 0 wie 1") << QList<int>{1, 2} << 7 << 0 << QList<int>{7};
}

void TestTecDocConnectorCache::addZuletzt()
{
    QFETCH(QList<int>, liste);
    QFETCH(int, id);
    QFETCH(int, maximum);
    QFETCH(QList<int>, ergebnis);
    QCOMPARE(TecDocConnectorCache::addZuletzt(liste, id, maximum), ergebnis);
}

void TestTecDocConnectorCache::zuletztUeberLader()
{
    auto c = connector();
    // 100 is counted twice, 200 and 300 once each. With equal counts the higher id leads, so the
    // order is 100, 300, 200 and a limit of 2 drops 200.
    c->baugruppen.insert(1, {100, 200, 100, 300});
    c->baugruppen.insert(2, {400});
    QList<int> viele;
    for (int i = 1; i <= 40; ++i)
        viele.append(i);
    // Gives 41 entries with 40 different ids, where only 17 has a count of 2 and so comes first.
    viele.append(17);
    c->einspeiser.insert(1, viele);
    // The same list under key 0 shows the other limit: all 40 ids come back there, but only 30 for
    // key 1.
    c->einspeiser.insert(0, viele);

    // Through the base class, as the catalogue window calls them.
    TecDocConnector *basis = c.get();
    QCOMPARE(basis->getZuletztBaugruppen(1, 2), (QList<int>{100, 300}));
    QCOMPARE(basis->getZuletztBaugruppen(1, 5), (QList<int>{100, 300, 200}));
    QCOMPARE(basis->getZuletztBaugruppen(2, 5), QList<int>{400});
    QCOMPARE(basis->getZuletztBaugruppen(3, 5), QList<int>());

    const Paare paare = basis->getZuletztEinspeiserIDs(1);
    QCOMPARE(paare.size(), 40);
    QCOMPARE(paare.first(), qMakePair(17, 2));
    QCOMPARE(paare.at(1), qMakePair(40, 1));
    QCOMPARE(paare.last(), qMakePair(1, 1));
    // At most 30 for a key of 1 or more, at most 500 below 1.
    const QList<int> dreissig = basis->getZuletztEinspeiser(1);
    QCOMPARE(dreissig.size(), 30);
    QCOMPARE(dreissig.first(), 17);
    // 17, then 40 down to 18, then 16 down to 11.
    QCOMPARE(dreissig.at(1), 40);
    // 17 is one id, 40 down to 18 are 23 more, and the remaining 6 places go to 16 down to 11.
    QCOMPARE(dreissig.last(), 11);
    QCOMPARE(basis->getZuletztEinspeiser(0).size(), 40);
    QCOMPARE(basis->getZuletztEinspeiser(5), QList<int>());
    // The use lists come from the loaders alone, without a request to the service.
    QCOMPARE(m_server.anzahlAufrufe(), 0);
}

void TestTecDocConnectorCache::trefferOhneAustausch()
{
    m_server.setAntwort(QStringLiteral("getBrands"), TestTecDocServer::json(einEintrag(QStringLiteral("mfrId"), 1)));
    auto c = connector();
    QSignalSpy fehler(c.get(), &TecDocConnector::error);
    // Request logging on: the exchange writes its lines, a stored answer none.
    Tz::setTzOfficeForTesting(true);
    // cleanup puts the office flag back. The debug switch belongs to the TecDoc settings, which go
    // with the last connector.
    c->getSettings()->setDebugOutput(true);
    LogMitschnitt austauschLog;
    bool ok = false;
    const QJsonArray erste = c->sendAnfrage(ok, TecDocConnector::GetBrands, QJsonObject());
    QVERIFY(ok);
    QCOMPARE(erste.size(), 1);
    QVERIFY2(austauschLog.text().contains(QLatin1String("TecDoc request:")), qPrintable(austauschLog.text()));
    QCOMPARE(m_server.anzahlAufrufe(), 1);
    QCOMPARE(zeilen(datei()), 1);

    // Set back to false so that the check below shows that a stored answer sets ok as well.
    ok = false;
    QCOMPARE(c->sendAnfrage(ok, TecDocConnector::GetBrands, QJsonObject()), erste);
    QVERIFY(ok);
    QCOMPARE(m_server.anzahlAufrufe(), 1);

    // Also a connector built later (the next program run) takes the stored answer.
    auto spaeter = connector();
    QSignalSpy fehlerSpaeter(spaeter.get(), &TecDocConnector::error);
    LogMitschnitt trefferLog;
    ok = false;
    QCOMPARE(spaeter->sendAnfrage(ok, TecDocConnector::GetBrands, QJsonObject()), erste);
    QVERIFY(ok);
    QVERIFY2(trefferLog.text().isEmpty(), qPrintable(trefferLog.text()));
    QCOMPARE(m_server.anzahlAufrufe(), 1);
    QCOMPARE(fehler.count(), 0);
    QCOMPARE(fehlerSpaeter.count(), 0);
    QVERIFY(!spaeter->hasFehler());
    QCOMPARE(zeilen(datei()), 1);
}

void TestTecDocConnectorCache::andereSpracheIstFehlgriff()
{
    const QString artikel = QStringLiteral("getArticles");
    // An answer with nothing but status 200 is enough for sendRequest to succeed and for the
    // answer to be stored.
    m_server.setAntwort(artikel, TestTecDocServer::json(QJsonObject{{QStringLiteral("status"), 200}}));
    // The language list is requested in the course of this test and gets a row of its own. The
    // call counts are therefore taken for getArticles alone.
    m_server.setAntwort(QStringLiteral("getLanguages"),
                        TestTecDocServer::json(TestTecDocServer::datenArray(
                            {QJsonObject{{QStringLiteral("languageCode"), QStringLiteral("de")}},
                             QJsonObject{{QStringLiteral("languageCode"), QStringLiteral("en")}}})));
    auto c = connector();
    const QJsonDocument anfrage = c->createAnfrage(TecDocConnector::GetArticles, QJsonObject());
    bool ok = false;
    c->sendRequest(ok, anfrage);
    QVERIFY(ok);
    c->sendRequest(ok, anfrage);
    QVERIFY(ok);
    QCOMPARE(m_server.anzahlAufrufe(artikel), 1);

    // The language set on the connector goes into the envelope: another key.
    c->setSpracheAlpha3(QStringLiteral("eng"));
    const QJsonDocument englisch = c->createAnfrage(TecDocConnector::GetArticles, QJsonObject());
    // Were the two envelopes equal, they would share a key and the counts below would prove
    // nothing about the language.
    QVERIFY(englisch != anfrage);
    c->sendRequest(ok, englisch);
    QVERIFY(ok);
    QCOMPARE(m_server.anzahlAufrufe(artikel), 2);
    QCOMPARE(m_server.letzterAufruf().parameter.value(QStringLiteral("lang")).toString(), QStringLiteral("en"));
    c->sendRequest(ok, englisch);
    QCOMPARE(m_server.anzahlAufrufe(artikel), 2);
    // The German question is still answered from the table.
    c->sendRequest(ok, anfrage);
    QCOMPARE(m_server.anzahlAufrufe(artikel), 2);

    // Another provider asks the same question under another key.
    auto fremd = connector(QStringLiteral("815"));
    fremd->sendRequest(ok, fremd->createAnfrage(TecDocConnector::GetArticles, QJsonObject()));
    QVERIFY(ok);
    QCOMPARE(m_server.anzahlAufrufe(artikel), 3);
    // Three article answers (two languages, two providers) and the language list.
    QCOMPARE(zeilen(datei()), 4);
}

void TestTecDocConnectorCache::gespeicherteGueltigkeit_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QDate>("heute");
    QTest::addColumn<int>("tage");
    const QDate mai(2026, 5, 20);
    QTest::newRow("getLanguages") << int(TecDocConnector::GetLanguages) << mai << 1;
    QTest::newRow("getBrands") << int(TecDocConnector::GetBrands) << mai << 10;
    QTest::newRow("getLinkageTargets") << int(TecDocConnector::GetLinkageTargets) << mai << 300;
    QTest::newRow("getArticles 20. Mai") << int(TecDocConnector::GetArticles) << mai << 62;
    QTest::newRow("getKeyValues 1. Januar") << int(TecDocConnector::GetKeyValues) << QDate(2027, 1, 1) << 91;
    QTest::newRow("getArticlePartList 15. Februar") << int(TecDocConnector::GetArticlePartList) << QDate(2027, 2, 15)
                                                    << 60;
}

void TestTecDocConnectorCache::gespeicherteGueltigkeit()
{
    QFETCH(int, operation);
    QFETCH(QDate, heute);
    QFETCH(int, tage);
    TzClock::setJetzt(QDateTime(heute, QTime(9, 30)));
    const QString name = TecDocConnector::getOperationName(operation);
    // An empty data array is still a successful answer and has to be stored like any other.
    m_server.setAntwort(name, TestTecDocServer::json(TestTecDocServer::datenArray({})));
    auto c = connector();
    const QJsonDocument anfrage = c->createAnfrage(operation, QJsonObject());
    bool ok = false;
    c->sendRequest(ok, anfrage);
    QVERIFY(ok);
    // The clock stands still between the two requests, so even an answer valid for one day can't
    // have expired.
    c->sendRequest(ok, anfrage);
    QVERIFY(ok);
    QCOMPARE(m_server.anzahlAufrufe(name), 1);

    DBTecDocCache cache(datei());
    // julianday counts in days, so the difference is the stored validity, for example 62 for
    // getArticles on 20 May. A different time of day in von and bis would leave a fraction and
    // fail the exact comparison.
    QVERIFY(cache.exec(QStringLiteral("SELECT requestidentifier, julianday(bis) - julianday(von) FROM tecdoccache")));
    QVERIFY(cache.next());
    QCOMPARE(cache.value(0).toString(), TecDocConnectorCache::getRequestIdentifier(c->getUrl(), anfrage));
    QCOMPARE(cache.value(1).toDouble(), double(tage));
    // The request must have left exactly one row.
    QVERIFY(!cache.next());
}

void TestTecDocConnectorCache::nichtGespeichert_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("getVersion") << QStringLiteral("getVersion");
    QTest::newRow("unbekannt") << QStringLiteral("getFoo");
}

void TestTecDocConnectorCache::nichtGespeichert()
{
    QFETCH(QString, operation);
    m_server.setAntwort(operation, TestTecDocServer::json(QJsonObject{{QStringLiteral("status"), 200}}));
    auto c = connector();
    // Both rounds send the same envelope, so a stored answer would show as a single call.
    // createAnfrage can't be used here because it takes an operation number, and getFoo has none.
    for (int i = 0; i < 2; ++i) {
        bool ok = false;
        c->sendRequest(ok, umschlag(operation, {{QStringLiteral("provider"), QStringLiteral("4711")}}));
        QVERIFY(ok);
    }
    QCOMPARE(m_server.anzahlAufrufe(operation), 2);
    QCOMPARE(zeilen(datei()), 0);
}

void TestTecDocConnectorCache::fehlerWirdNichtGespeichert_data()
{
    QTest::addColumn<Reply>("fehlerAntwort");
    QTest::addColumn<int>("code");
    // A status sent by the service is passed on as the code, and an object without a status gives
    // 0. The other three rows expect the connector's own error codes.
    QTest::newRow("Status 500") << TestTecDocServer::fehler(500, QStringLiteral("kaputt")) << 500;
    QTest::newRow("ohne Status") << TestTecDocServer::json(QJsonObject{{QStringLiteral("data"), 1}}) << 0;
    QTest::newRow("HTTP 503") << Reply::withStatus(503, "belegt") << int(TecDocConnector::ZugriffsFehler);
    QTest::newRow("kein JSON") << TestTecDocServer::text("kein json {") << int(TecDocConnector::InterpretationsFehler);
    QTest::newRow("kein Objekt") << TestTecDocServer::text("[1,2]") << int(TecDocConnector::KeineDaten);
}

void TestTecDocConnectorCache::fehlerWirdNichtGespeichert()
{
    QFETCH(Reply, fehlerAntwort);
    QFETCH(int, code);
    // The answers are handed out in order, the failure first and then the good one. A third
    // request must not reach the server any more.
    m_server.setAntworten(QStringLiteral("getBrands"),
                          {fehlerAntwort, TestTecDocServer::json(einEintrag(QStringLiteral("mfrId"), 5))});
    auto c = connector();
    QSignalSpy fehler(c.get(), &TecDocConnector::error);
    // Starts as true so that the check below shows that the failure cleared it.
    bool ok = true;
    QCOMPARE(c->sendAnfrage(ok, TecDocConnector::GetBrands, QJsonObject()), QJsonArray());
    QVERIFY(!ok);
    QCOMPARE(c->getStatusCode(), code);
    QCOMPARE(fehler.count(), 1);
    // If the failure had been stored, the next request would get it back from the table instead of
    // reaching the recovered service.
    QCOMPARE(zeilen(datei()), 0);

    // The service recovers: its answer is taken and then kept.
    const QJsonArray zweite = c->sendAnfrage(ok, TecDocConnector::GetBrands, QJsonObject());
    QVERIFY(ok);
    QCOMPARE(zweite.size(), 1);
    QCOMPARE(m_server.anzahlAufrufe(), 2);
    QCOMPARE(c->sendAnfrage(ok, TecDocConnector::GetBrands, QJsonObject()), zweite);
    QVERIFY(ok);
    QCOMPARE(m_server.anzahlAufrufe(), 2);
    QVERIFY(!c->hasFehler());
    QCOMPARE(fehler.count(), 1);
    QCOMPARE(zeilen(datei()), 1);
}

void TestTecDocConnectorCache::trefferSetztFehlerZurueck()
{
    m_server.setAntwort(QStringLiteral("getBrands"), TestTecDocServer::json(einEintrag(QStringLiteral("mfrId"), 5)));
    // The failure leaves status 401 and its text in the connector. The stored getBrands answer
    // that follows involves no exchange that could overwrite them, so the hit itself has to reset
    // them.
    m_server.setAntwort(QStringLiteral("getLanguages"), TestTecDocServer::fehler(401, QStringLiteral("wer da")));
    auto c = connector();
    bool ok = false;
    c->sendAnfrage(ok, TecDocConnector::GetBrands, QJsonObject());
    QVERIFY(ok);
    c->sendAnfrage(ok, TecDocConnector::GetLanguages, QJsonObject());
    QVERIFY(!ok);
    QCOMPARE(c->getStatusCode(), 401);
    QCOMPARE(c->getStatusText(), QStringLiteral("wer da"));

    // The stored answer describes the last exchange as a success.
    QSignalSpy fehler(c.get(), &TecDocConnector::error);
    QCOMPARE(c->sendAnfrage(ok, TecDocConnector::GetBrands, QJsonObject()).size(), 1);
    QVERIFY(ok);
    QCOMPARE(c->getStatusCode(), int(TecDocConnector::KeinFehler));
    QVERIFY(c->getStatusText().isEmpty());
    QVERIFY(c->getFehlerText().isEmpty());
    QCOMPARE(fehler.count(), 0);
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getBrands")), 1);
}

void TestTecDocConnectorCache::kaputterEintragIstFehlgriff()
{
    m_server.setAntwort(QStringLiteral("getBrands"), TestTecDocServer::json(TestTecDocServer::datenArray({})));
    auto c = connector();
    const QJsonDocument anfrage = c->createAnfrage(TecDocConnector::GetBrands, QJsonObject());
    // The key must be formed from the same URL and envelope the connector uses, or the broken
    // entry would never be found. The single row at the end confirms this: a different key would
    // have left two.
    const QString key = TecDocConnectorCache::getRequestIdentifier(c->getUrl(), anfrage);
    {
        DBTecDocCache cache(datei());
        QVERIFY(cache.setResponse(key, QByteArray("kein json {"), 5));
    }
    bool ok = false;
    c->sendRequest(ok, anfrage);
    QVERIFY(ok);
    QCOMPARE(m_server.anzahlAufrufe(), 1);
    // The good answer replaced the broken one.
    c->sendRequest(ok, anfrage);
    QVERIFY(ok);
    QCOMPARE(m_server.anzahlAufrufe(), 1);
    DBTecDocCache cache(datei());
    // The table holds the answer as compact JSON, so it can be compared byte for byte.
    QCOMPARE(cache.getResponse(key), QJsonDocument(TestTecDocServer::datenArray({})).toJson(QJsonDocument::Compact));
    QCOMPARE(cache.getAnzahl(), 1);
}

void TestTecDocConnectorCache::seitenAusDemSpeicher()
{
    QJsonArray fahrzeuge;
    for (int i = 1; i <= 250; ++i)
        fahrzeuge.append(QJsonObject{{QStringLiteral("linkageTargetId"), i}});
    m_server.setSeiten(QStringLiteral("getLinkageTargets"), QStringLiteral("total"), QStringLiteral("linkageTargets"),
                       fahrzeuge);
    auto c = connector();
    bool ok = false;
    const QJsonArray erste = c->sendSeitenAnfrage(ok, TecDocConnector::GetLinkageTargets, QJsonObject());
    QVERIFY(ok);
    // Also checks that the pages are joined in their original order.
    QCOMPARE(erste, fahrzeuge);
    // The 250 vehicles arrive in three pages, each with a request of its own. The repeat below
    // must take all three from the table, so the count stays at 3.
    QCOMPARE(m_server.anzahlAufrufe(), 3);
    // Every page under its own key.
    QCOMPARE(zeilen(datei()), 3);

    ok = false;
    QCOMPARE(c->sendSeitenAnfrage(ok, TecDocConnector::GetLinkageTargets, QJsonObject()), fahrzeuge);
    QVERIFY(ok);
    QCOMPARE(m_server.anzahlAufrufe(), 3);
}

void TestTecDocConnectorCache::einstellungSchaltetAb()
{
    // Two different values show where an answer comes from: 1 can only be the stored first answer,
    // 2 only the server's second.
    m_server.setAntworten(QStringLiteral("getBrands"), {TestTecDocServer::json(einEintrag(QStringLiteral("mfrId"), 1)),
                                                        TestTecDocServer::json(einEintrag(QStringLiteral("mfrId"), 2))});
    auto c = connector();
    bool ok = false;
    c->sendAnfrage(ok, TecDocConnector::GetBrands, QJsonObject());
    QVERIFY(ok);
    QCOMPARE(zeilen(datei()), 1);

    // Switched off, the table is neither read nor written.
    c->getSettings()->setCache(false);
    const QJsonArray frisch = c->sendAnfrage(ok, TecDocConnector::GetBrands, QJsonObject());
    QVERIFY(ok);
    QCOMPARE(frisch.first().toObject().value(QStringLiteral("mfrId")).toInt(), 2);
    // No answer is set for getLanguages and ok is not checked. What matters is that the request
    // reaches the server as the third call and adds no row.
    c->sendRequest(ok, c->createAnfrage(TecDocConnector::GetLanguages, QJsonObject()));
    QCOMPARE(m_server.anzahlAufrufe(), 3);
    QCOMPARE(zeilen(datei()), 1);

    // Switched on again, the stored first answer is back.
    c->getSettings()->setCache(true);
    const QJsonArray gespeichert = c->sendAnfrage(ok, TecDocConnector::GetBrands, QJsonObject());
    QVERIFY(ok);
    QCOMPARE(gespeichert.first().toObject().value(QStringLiteral("mfrId")).toInt(), 1);
    QCOMPARE(m_server.anzahlAufrufe(), 3);
}

void TestTecDocConnectorCache::ohneBrauchbareDatei_data()
{
    QTest::addColumn<bool>("ordner");
    QTest::newRow("kein Name") << false;
    QTest::newRow("Ordner statt Datei") << true;
}

void TestTecDocConnectorCache::ohneBrauchbareDatei()
{
    // Without a usable table every request still reaches the service.
    QFETCH(bool, ordner);
    m_server.setAntwort(QStringLiteral("getBrands"), TestTecDocServer::json(einEintrag(QStringLiteral("mfrId"), 3)));
    // The path of a folder can't be opened as a database file, and the empty string names no file
    // at all.
    SpeicherConnector c(QStringLiteral("4711"), m_store, ordner ? m_ordner.path() : QString());
    for (int i = 0; i < 2; ++i) {
        bool ok = false;
        QCOMPARE(c.sendAnfrage(ok, TecDocConnector::GetBrands, QJsonObject()).size(), 1);
        QVERIFY(ok);
        // An unusable table is not reported as an error, since the request itself succeeded.
        QVERIFY(!c.hasFehler());
    }
    QCOMPARE(m_server.anzahlAufrufe(), 2);
    QCOMPARE(zeilen(datei()), 0);
}

void TestTecDocConnectorCache::standardDatei()
{
    const QString standard = TecDocConnectorCache::getStandardCacheDatei();
    const QFileInfo info(standard);
    QVERIFY(info.isAbsolute());
    QCOMPARE(info.fileName(), QStringLiteral("tecdoccache.db"));
    QCOMPARE(info.dir().dirName(), QStringLiteral("webcache"));
    QVERIFY(info.dir().exists());
    // The test's private home, not the user's.
    QVERIFY2(standard.startsWith(QDir::homePath() + QLatin1Char('/')), qPrintable(standard));

    m_server.setAntwort(QStringLiteral("getBrands"), TestTecDocServer::json(einEintrag(QStringLiteral("mfrId"), 3)));
    // The empty path is not used here, because the last argument selects the base class's file.
    SpeicherConnector c(QStringLiteral("4711"), m_store, QString(), true);
    QCOMPARE(c.getCacheDatei(), standard);
    bool ok = false;
    c.sendAnfrage(ok, TecDocConnector::GetBrands, QJsonObject());
    c.sendAnfrage(ok, TecDocConnector::GetBrands, QJsonObject());
    QVERIFY(ok);
    QCOMPARE(m_server.anzahlAufrufe(), 1);
    // init empties only the file in the test's folder. A count of 1 therefore needs a standard
    // file to which nothing was written before.
    QCOMPARE(zeilen(standard), 1);
    QCOMPARE(zeilen(datei()), 0);
}

// Runs the tests with a QCoreApplication, which provides the event loop for network traffic
// without needing a display. The moc file is included below because the class with Q_OBJECT is
// defined in this source file.
QTEST_GUILESS_MAIN(TestTecDocConnectorCache)

#include "tst_tecdocconnectorcache.moc"
