/*
 * Checks that batches of article queries are merged into as few server requests as a limit on
 * entries allows, and that each batch's answer can be fetched by its number. A local test server
 * answers through one handler, which builds its articles from the indexes it was asked for. The
 * tests ask for batches one by one, then parse the received requests again to see how the entries
 * were spread. The server is shared by all tests, so init empties it and sets the handler anew
 * before each run.
 */
#include "client/basket/kordoartikelvorabruf.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "tests/client/basket/warenkorbtesthilfe.h"
#include "tests/support/testpelmoraserver.h"
#include "utils/tzclock.h"

#include <QtTest>

using namespace WarenkorbTest;

namespace {

// Queries of ten entries each (the last one shorter), their indexes running
// on over all of them, for that many file lines.
QList<PelmoraArtikelAnfrage> stapel(int zeilen, int groesse = 10)
{
    // For 25 lines this gives three queries with the indexes 0 to 9, 10 to 19 and 20 to 24.
    QList<PelmoraArtikelAnfrage> liste;
    for (int i = 0; i < zeilen; ++i) {
        // True for i = 0 as well, so last() below never meets an empty list.
        if (i % groesse == 0)
            liste << PelmoraArtikelAnfrage();
        liste.last().addAnfrage(i, PelmoraArtikelAnfrage::Exaktsuche);
        liste.last().setSuchmuster(i, QStringLiteral("N-%1").arg(i));
    }
    return liste;
}

// Every entry gets the article of id 1000 plus its index; the line "N-7"
// two of them, and every answer an article under an index nobody asked for.
TestPelmoraServer::Antwort antwort(const TestPelmoraServer::Empfang &empfang)
{
    PelmoraArtikelAnfrage anfrage;
    anfrage.fromXml(empfang.inhalt.documentElement(), 0, PelmoraContent::getProtokollVersion());
    // The stray article comes first in every answer. If it were handed on, the comparison of
    // indexes in fewRequests would fail.
    QString xml = QStringLiteral(R"(<artikelliste><artikel anfrageid="99999" id="5"/>)");
    for (const int index : anfrage.getIndizes()) {
        xml += QStringLiteral(R"(<artikel anfrageid="%1" id="%2"/>)").arg(index).arg(1000 + index);
        // Index 7 thus carries the ids 1007 and 7, which makes the number of articles differ from
        // the number of indexes.
        if (anfrage.getSuchmuster(index) == QLatin1String("N-7"))
            xml += QStringLiteral(R"(<artikel anfrageid="%1" id="7"/>)").arg(index);
    }
    return TestPelmoraServer::Antwort::mitInhalt(xml + QStringLiteral("</artikelliste>"));
}

// The answer as "index:id" of every article.
QStringList artikel(const PelmoraArtikelListe &liste)
{
    QStringList texte;
    for (const int index : liste.getIndizes()) {
        for (const PelmoraArtikelWrapper &a : liste.getArtikel(index))
            texte << QStringLiteral("%1:%2").arg(index).arg(a->getId());
    }
    return texte;
}

QList<int> groessen(const QList<TestPelmoraServer::Empfang> &empfangen)
{
    // One number per received request, in the order of the list, counted from the query parsed
    // back out of the XML.
    QList<int> liste;
    for (const TestPelmoraServer::Empfang &empfang : empfangen) {
        PelmoraArtikelAnfrage anfrage;
        anfrage.fromXml(empfang.inhalt.documentElement(), 0, PelmoraContent::getProtokollVersion());
        liste << anfrage.getAnzahl();
    }
    return liste;
}

} // namespace

// The import's batches of article queries asked many at a time, and each
// batch's answer handed back on its own.
class TestKordoArtikelVorabruf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void fewRequests_data();
    void fewRequests();
    void eachBatchGetsItsOwnArticles();
    void failedRequestIsAskedAgain();

private:
    TestPelmoraServer m_server;
};

void TestKordoArtikelVorabruf::initTestCase()
{
    qRegisterMetaType<PelmoraClientConnector::State>();
    initProgramm();
    QVERIFY(m_server.start());
    QVERIFY(setProfilFuer(m_server));
    // The clock stands still for the whole run; cleanupTestCase lets it go again.
    TzClock::setJetzt(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
}

void TestKordoArtikelVorabruf::init()
{
    m_server.clearAntworten();
    m_server.clearEmpfangen();
    // The handler is set after clearAntworten, the same order failedRequestIsAskedAgain keeps when
    // it goes back to normal answers.
    m_server.setAntwortHandler(antwort);
}

void TestKordoArtikelVorabruf::cleanupTestCase()
{
    TzClock::reset();
}

void TestKordoArtikelVorabruf::fewRequests_data()
{
    QTest::addColumn<int>("zeilen");
    QTest::addColumn<int>("grenze");
    QTest::addColumn<QList<int>>("groessen"); // entries per request

    QTest::newRow("one batch") << 7 << 1000 << QList<int>{7};
    QTest::newRow("25 lines, one request") << 25 << 1000 << QList<int>{25};
    // 95 lines make nine batches of 10 and one of 5. Four batches fill a request of 40, and the
    // last request takes 10 + 5 = 15.
    QTest::newRow("whole batches up to the limit") << 95 << 40 << QList<int>{40, 40, 15};
    // A batch is not split: a second one would bring the request to 20 entries, above 15, so each
    // travels alone.
    QTest::newRow("a limit inside a batch") << 30 << 15 << QList<int>{10, 10, 10};
    QTest::newRow("2,500 lines") << 2500 << 1000 << QList<int>{1000, 1000, 500};
}

void TestKordoArtikelVorabruf::fewRequests()
{
    QFETCH(int, zeilen);
    QFETCH(int, grenze);
    QFETCH(QList<int>, groessen);

    const QList<PelmoraArtikelAnfrage> anfragen = stapel(zeilen);
    KordoArtikelVorabruf vorabruf(anfragen, grenze);
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo);
    int gefunden = 0;
    for (int n = 0; n < vorabruf.getAnzahl(); ++n) {
        const PelmoraArtikelListe liste = vorabruf.getArtikelListe(request, n);
        QVERIFY(!request.hasFehler());
        // Neither the stray index nor indexes of other batches in the same request may show up
        // here.
        QCOMPARE(liste.getIndizes(), anfragen.at(n).getIndizes());
        gefunden += liste.getAnzahl();
    }
    // The fetched column hides the function of the same name, hence the leading colons.
    QCOMPARE(::groessen(m_server.empfangen()), groessen);
    // One article per line, two for the line "N-7".
    QCOMPARE(gefunden, zeilen > 7 ? zeilen + 1 : zeilen);
}

void TestKordoArtikelVorabruf::eachBatchGetsItsOwnArticles()
{
    KordoArtikelVorabruf vorabruf(stapel(25));
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo);
    QCOMPARE(artikel(vorabruf.getArtikelListe(request, 0)),
             (QStringList{"0:1000", "1:1001", "2:1002", "3:1003", "4:1004", "5:1005", "6:1006", "7:1007", "7:7",
                          "8:1008", "9:1009"}));
    // Batch 2 is fetched before batch 1 to show that the order is free; all three come out of the
    // single request counted below.
    QCOMPARE(artikel(vorabruf.getArtikelListe(request, 2)),
             (QStringList{"20:1020", "21:1021", "22:1022", "23:1023", "24:1024"}));
    QCOMPARE(artikel(vorabruf.getArtikelListe(request, 1)).size(), 10);
    QCOMPARE(m_server.anzahlEmpfangen(), 1);
    // Out of range: nothing, and nothing asked.
    QVERIFY(vorabruf.getArtikelListe(request, 3).getIndizes().isEmpty());
    QVERIFY(vorabruf.getArtikelListe(request, -1).getIndizes().isEmpty());
    QCOMPARE(m_server.anzahlEmpfangen(), 1);
}

void TestKordoArtikelVorabruf::failedRequestIsAskedAgain()
{
    KordoArtikelVorabruf vorabruf(stapel(25), 20);
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo);
    // An answer set for the request type goes before the handler that init installed.
    m_server.setAntwort(RequestArtikelAnfrage, TestPelmoraServer::Antwort::mitFehlermeldung(QStringLiteral("Wartung")));
    QVERIFY(vorabruf.getArtikelListe(request, 0).getIndizes().isEmpty());
    QVERIFY(request.getServerMeldung().contains(QStringLiteral("Wartung")));

    m_server.clearAntworten();
    m_server.setAntwortHandler(antwort);
    // Ten entries and the second article of "N-7" make 11.
    QCOMPARE(vorabruf.getArtikelListe(request, 0).getAnzahl(), 11);
    QVERIFY(!request.hasServerMeldung());
    QCOMPARE(vorabruf.getArtikelListe(request, 1).getAnzahl(), 10);
    QCOMPARE(vorabruf.getArtikelListe(request, 2).getAnzahl(), 5);
    // The first 20 is the failed request, the second its repetition, which also serves batch 1.
    // Batch 2 no longer fits under the limit of 20 and goes out alone with 5.
    QCOMPARE(::groessen(m_server.empfangen()), (QList<int>{20, 20, 5}));
}

QTEST_GUILESS_MAIN(TestKordoArtikelVorabruf)
#include "tst_kordoartikelvorabruf.moc"
