/*
 * Runs NextisBasket and the reader ExternerWarenkorb against a local TLS server that answers SOAP
 * calls with prepared baskets. A test installs its reply, usually through route(), lets the client
 * fetch, and then compares both the recorded request and what the basket object reports. The
 * service empties a basket as it hands it over, so the number of requests matters as much as the
 * articles. The later tests follow a fetched basket into the folder where it is kept until the
 * take-over is confirmed. The server, the list of requests, that folder and the static time limit
 * are shared, and init() resets them for every run.
 */
#include "client/catalogues/externerwarenkorb.h"
#include "client/catalogues/nextisbasket.h"
#include "tests/client/catalogues/katalogtesthilfe.h"
#include "tests/client/catalogues/soaptesthilfe.h"
#include "tests/support/logmitschnitt.h"
#include "tests/support/schreibgrenzen.h"
#include "tests/support/testrelais.h"
#include "tests/support/testtlsserver.h"
#include "tests/support/wartenstopp.h"
#include "utils/tznumbers.h"
#include "utils/tzweb.h"

#include <QDir>
#include <QLocale>
#include <QtTest>

#include <memory>

using namespace SoapTestHilfe;

// Needed because the data tables carry whole replies as a column, and QtTest moves such values
// through the meta-type system.
Q_DECLARE_METATYPE(TestHttpServer::Reply)

namespace {

const QString kPfad = QStringLiteral("/PublicWs.svc");

// The name fills two elements: eintrag("Birne", "1") gives the name "Birne" and the group code
// "G-Birne". The blanks around the manufacturer let the tests see that it is not trimmed. Both
// arguments go in unescaped, so they must already be valid XML text.
QByteArray eintrag(const QByteArray &name, const QByteArray &menge)
{
    return "<a:BasketContentItem><a:_Amount>" + menge + "</a:_Amount><a:_GroupCode>G-" + name
           + "</a:_GroupCode><a:_Manufacturer> Hella </a:_Manufacturer><a:_Name>" + name + "</a:_Name>"
           + "</a:BasketContentItem>";
}

// Binds the prefix "a" which eintrag() uses, so its output is well-formed only inside this
// wrapper. With no entries it yields a complete answer holding an empty basket, which counts as
// success and not as an error.
QByteArray korb(const QByteArray &eintraege)
{
    return "<GetBasketAndRemoveItsContentResponse xmlns=\"http://tempuri.org/\"><GetBasketAndRemoveItsContentResult "
           "xmlns:a=\"http://schemas.datacontract.org/2004/07/Nextis\"><a:Items>"
           + eintraege + "</a:Items></GetBasketAndRemoveItsContentResult></GetBasketAndRemoveItsContentResponse>";
}

} // namespace

// QtTest calls init() and cleanup() around each data row too, so no row sees the server, the
// requests or the kept baskets of the one before.
class TestNextisBasket : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void abruf();
    void fehler_data();
    void fehler();
    void leerenSendetNichts();
    void abrufGehtEinmal_data();
    void abrufGehtEinmal();

    void leserHoltErstBeiUebernahme();
    void abgeholterKorbUeberlebtAbbruch();
    void fehlgeschlagenerAbrufHinterlaesstNichts();
    void nichtGesicherterKorbBleibtImLeser();
    void schreibfehlerLaesstGesichertenKorb_data();
    void schreibfehlerLaesstGesichertenKorb();

private:
    // Reads the port at each call, because init() builds a new server every time; it must not be
    // called while m_server is null, as in a _data function.
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_server->port()); }
    // Each call builds a new reader, so a second one knows only what the first left on disk, like
    // a later start of the program. Type 14 selects Nextis; "123" becomes the customer login, the
    // next text the service password and the one after it the customer password.
    std::unique_ptr<ExternerWarenkorb> leser() const
    {
        return std::make_unique<ExternerWarenkorb>(14, host(), true, false, 1, false, 0, QStringLiteral("123"),
                                                   QStringLiteral("ws-geheim"), QStringLiteral("kunden-geheim"),
                                                   QString());
    }
    void route(const TestHttpServer::Reply &reply);

    std::unique_ptr<TestTlsServer> m_server;
    // Requests in order of arrival, faulty ones included. Only init() clears the list, so its size
    // counts all fetches of a test, even across several calls of route().
    QList<SoapAnfrage> m_anfragen;
};

void TestNextisBasket::initTestCase()
{
    // The default locale is C while Tz is handed the German one. Only under the German one does an
    // amount such as "2,5" read as 2.5.
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

void TestNextisBasket::init()
{
    // Two removals, because the path can be a folder with kept baskets or, after
    // nichtGesicherterKorbBleibtImLeser(), a plain file. Each call deals with one of the cases and
    // does nothing in the other. A leftover basket would be loaded by the next reader and spoil
    // its count.
    QDir(ExternerWarenkorb::getAblageVerzeichnis()).removeRecursively();
    QFile::remove(ExternerWarenkorb::getAblageVerzeichnis());
    m_anfragen.clear();
    m_server.reset(new TestTlsServer);
    QVERIFY2(m_server->zertifikat().isValid(), qPrintable(m_server->zertifikat().getFehler()));
    m_server->vertrauen();
    QVERIFY(m_server->start());
    // The limit is static and applies to every basket in the process, so cleanup() has to put the
    // standard value back.
    WebBasket::setZeitLimit(5);
}

// QtTest runs this after a failed test as well, so a shortened time limit does not reach the next
// one.
void TestNextisBasket::cleanup()
{
    m_server.reset();
    WebBasket::setZeitLimit(WebBasket::StandardZeitLimit);
}

// Replaces the handler for the service path; a second call within a test changes what later
// fetches receive. Each request is parsed and recorded before it is answered. One that
// liesAnfrage() finds faulty gets status 400 with the reason instead of the prepared reply, so a
// malformed request shows up as an error in the test.
void TestNextisBasket::route(const TestHttpServer::Reply &reply)
{
    // The reply is captured by value because the handler is still called after route() has
    // returned.
    m_server->setHandler(kPfad, [this, reply](const TestHttpServer::Request &request) {
        const SoapAnfrage anfrage = liesAnfrage(request);
        m_anfragen.append(anfrage);
        if (!anfrage.fehler.isEmpty())
            return TestHttpServer::Reply::withStatus(400, anfrage.fehler.toUtf8());
        return reply;
    });
}

void TestNextisBasket::abruf()
{
    // The second amount carries a unit: "10 Stück" has to arrive as 10.0, so the text after the
    // number must not spoil it.
    route(antwort(korb(eintrag("Scheinwerfer", "2") + eintrag("Birne", "10 Stück"))));
    // The service password holds characters that XML reserves. It comes back unchanged below only
    // if the client escapes it when building the request.
    const NextisBasket nextis(host(), QStringLiteral("ws&<"), 4711, QStringLiteral("kp"));
    const ExternerWarenkorbArtikelListe liste = nextis.getArtikel();
    QVERIFY2(!nextis.hasFehler(), qPrintable(nextis.getFehlerText()));

    QCOMPARE(m_anfragen.size(), 1);
    QVERIFY(m_server->lastRequest().encrypted);
    const SoapAnfrage &anfrage = m_anfragen.first();
    QCOMPARE(anfrage.soapAction, QByteArray("http://tempuri.org/IPublicWS/GetBasketAndRemoveItsContent"));
    QCOMPARE(anfrage.methode, QStringLiteral("GetBasketAndRemoveItsContent"));
    QCOMPARE(anfrage.methodeNamespace, QStringLiteral("http://tempuri.org/"));
    // The whole list of names is compared, so an additional argument fails the test just as a
    // missing one does.
    QCOMPARE(anfrage.argumentNamen(), QStringList({QStringLiteral("customerLogin"), QStringLiteral("customerPassword"),
                                                   QStringLiteral("wsPassword")}));
    QCOMPARE(anfrage.argument(QStringLiteral("customerLogin")), QStringLiteral("4711"));
    QCOMPARE(anfrage.argument(QStringLiteral("customerPassword")), QStringLiteral("kp"));
    QCOMPARE(anfrage.argument(QStringLiteral("wsPassword")), QStringLiteral("ws&<"));

    QCOMPARE(liste.size(), 2);
    QCOMPARE(liste.at(0).beschreibung, QStringLiteral("Scheinwerfer"));
    QCOMPARE(liste.at(0).hersteller, QStringLiteral(" Hella ")); // taken as they stand
    QCOMPARE(liste.at(0).artikelnummer, QStringLiteral("G-Scheinwerfer"));
    QCOMPARE(liste.at(0).menge.toDouble(), 2.0);
    QCOMPARE(liste.at(1).menge.toDouble(), 10.0);
}

// The column "art" tells fehler() how to set up the run: empty for a plain reply, "stopp" for a
// wait that is broken off, "zu" for a port nobody listens on. The column "fehler" is the complete
// expected text, and an empty one means no error. QtTest calls this before init(), when there is
// no server yet, so the host stays open as "%1".
void TestNextisBasket::fehler_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<TestHttpServer::Reply>("reply");
    QTest::addColumn<QString>("fehler");
    QTest::newRow("ohne Einträge") << "" << antwort(korb("")) << "";
    QTest::newRow("Fault") << "" << fault("Kunde unbekannt") << "Ungültige Antwort, Kunde unbekannt";
    QTest::newRow("ohne Rückgabe") << "" << antwort("<GetBasketAndRemoveItsContentResponse xmlns=\"http://tempuri.org/\"/>")
                                   << "Ungültiges Ergebnis";
    // The fetch went out and its answer did not come: the basket may be
    // empty at the service now.
    QTest::newRow("keine Antwort") << "" << TestHttpServer::Reply::silent()
                                   << "Es trat eine Zeitüberschreitung auf. " + WebBasket::getAntwortVerlorenText();
    // The user leaves the wait after the fetch went out: the same.
    QTest::newRow("nicht mehr gewartet") << "stopp" << TestHttpServer::Reply::silent()
                                         << "Nicht mehr auf die Antwort von %1 gewartet. "
                                                + WebBasket::getAntwortVerlorenText();
    // Nothing went out: the basket is untouched.
    QTest::newRow("abgelehnt") << "zu" << TestHttpServer::Reply() << "Die Verbindung wurde abgelehnt.";
    // The answer broke off after it had begun, or a gateway answered for the
    // service with an error and no SOAP document: the basket may be empty
    // at the service now as well.
    TestHttpServer::Reply abgerissen = antwort(korb(eintrag("Scheinwerfer", "2")));
    // Half of the body is sent under a header that promises 4000 bytes, and then the connection
    // closes. The client has seen the start of an answer but can never complete it.
    abgerissen.body.truncate(abgerissen.body.size() / 2);
    abgerissen.withHeader("Content-Length", "4000").withHeader("Connection", "close");
    QTest::newRow("Antwort abgerissen") << "" << abgerissen
                                        << "Die Verbindung wurde unerwartet beendet. "
                                               + WebBasket::getAntwortVerlorenText();
    // Qt has no error code of its own for status 504 and reports it as UnknownServerError, hence
    // the first part of the expected text.
    QTest::newRow("Gateway-Zeitüberschreitung")
        << "" << TestHttpServer::Reply::withStatus(504, "<html>Gateway Timeout</html>")
        << Tz::getNetworkErrorText(QNetworkReply::UnknownServerError) + QStringLiteral(". ")
               + WebBasket::getAntwortVerlorenText();
}

void TestNextisBasket::fehler()
{
    QFETCH(QString, art);
    QFETCH(TestHttpServer::Reply, reply);
    QFETCH(QString, fehler);
    // One second keeps the rows with a silent server short.
    WebBasket::setZeitLimit(1);
    route(reply);
    std::unique_ptr<WartenStopp> stopp;
    if (art == QLatin1String("stopp")) {
        // The limit has to be longer than the time until the stop takes effect; otherwise the
        // timeout would come first and its text would be reported.
        WebBasket::setZeitLimit(30);
        stopp = std::make_unique<WartenStopp>(m_server.get());
        fehler = fehler.arg(host());
    }
    LogMitschnitt log;
    // For "zu" the host is a closed port, so the prepared reply is never asked for.
    const NextisBasket nextis(art == QLatin1String("zu") ? KatalogTestHilfe::geschlossenerHost() : host(),
                              QStringLiteral("ws-geheim"), 1, QStringLiteral("kunden-geheim"));
    QVERIFY(nextis.getArtikel().isEmpty());
    QCOMPARE(nextis.getFehlerText(), fehler);
    // Both passwords contain "geheim", so one search shows that neither was written to the log
    // while fetching.
    QVERIFY(!log.text().contains(QStringLiteral("geheim")));
}

// Fetching already empties the basket at the service, so clearBasket() has nothing left to send
// and still reports success. A reply is installed all the same, so a request would be answered,
// and only the count would give it away.
void TestNextisBasket::leerenSendetNichts()
{
    route(antwort(korb(eintrag("A", "1"))));
    const NextisBasket nextis(host(), QString(), 1, QString());
    QVERIFY(nextis.clearBasket());
    QVERIFY(nextis.isLeerendesLesen());
    QCOMPARE(m_server->requests().size(), 0);
}

void TestNextisBasket::abrufGehtEinmal_data()
{
    QTest::addColumn<TestRelais::Verhalten>("verhalten");
    QTest::addColumn<int>("artikel");
    QTest::addColumn<QString>("ursache"); // empty: no error

    QTest::newRow("durchgereicht") << TestRelais::Durchreichen << 2 << "";
    QTest::newRow("Antwort verloren") << TestRelais::AntwortVerwerfen << 0
                                      << "Die Verbindung wurde unerwartet beendet.";
    // The relay turns away what comes after the lost answer. The reported cause must remain the
    // first one, the broken connection, and not a later refusal.
    QTest::newRow("Antwort verloren, dann abgewiesen")
        << TestRelais::AntwortVerwerfenUndAbweisen << 0 << "Die Verbindung wurde unerwartet beendet.";
}

// The service empties the basket as it hands it over. When its answer is
// lost on the way, the fetch is not sent again (the repeat would bring an
// empty basket and the articles would be gone without a word): the user
// learns that the basket may have been emptied and where to look.
void TestNextisBasket::abrufGehtEinmal()
{
    QFETCH(TestRelais::Verhalten, verhalten);
    QFETCH(int, artikel);
    QFETCH(QString, ursache);
    int abrufe = 0;
    // Behaves like the service: the first fetch gets two articles and later ones an empty basket.
    // A silent repeat would therefore show as a success with 0 articles.
    m_server->setHandler(kPfad, [this, &abrufe](const TestHttpServer::Request &request) {
        m_anfragen.append(liesAnfrage(request));
        return antwort(korb(abrufe++ == 0 ? eintrag("Scheinwerfer", "2") + eintrag("Birne", "1") : QByteArray()));
    });
    TestRelais relais;
    // The relay presents the certificate of the server behind it, which the client already trusts
    // from init().
    relais.setTls(m_server->zertifikat().getZertifikat(), m_server->zertifikat().getSchluessel());
    QVERIFY(relais.start(m_server->port()));
    relais.setVerhalten(kPfad, {verhalten});

    const NextisBasket nextis(relais.serverText(), QStringLiteral("ws"), 1, QStringLiteral("kp"));
    const ExternerWarenkorbArtikelListe liste = nextis.getArtikel();
    // The first count is what reached the service, the second what the client sent to the relay.
    // Both must be 1 even when the answer was lost.
    QCOMPARE(abrufe, 1);
    QCOMPARE(relais.anzahl(kPfad), 1);
    QCOMPARE(m_anfragen.first().fehler, QString());
    QCOMPARE(liste.size(), artikel);
    if (ursache.isEmpty()) {
        QVERIFY2(!nextis.hasFehler(), qPrintable(nextis.getFehlerText()));
        return;
    }
    QCOMPARE(nextis.getFehlerArt(), WebBasket::FehlerAntwortVerloren);
    QCOMPARE(nextis.getFehlerText(), ursache + QLatin1Char(' ') + WebBasket::getAntwortVerlorenText());
}

void TestNextisBasket::leserHoltErstBeiUebernahme()
{
    route(antwort(korb(eintrag("Scheinwerfer", "2"))));
    // From here on the name korb means the reader and hides the function korb(), so the reply has
    // to be built before this line.
    const auto korb = leser();
    // Building the reader (to show or count it) never empties the basket at the server.
    QCOMPARE(m_server->requests().size(), 0);
    QVERIFY(korb->isOk());
    QVERIFY(korb->isAbholungOffen());
    QCOMPARE(korb->count(), 0);

    QVERIFY(korb->abholen());
    QCOMPARE(m_anfragen.size(), 1);
    QCOMPARE(m_anfragen.first().argument(QStringLiteral("customerLogin")), QStringLiteral("123"));
    QCOMPARE(m_anfragen.first().argument(QStringLiteral("customerPassword")), QStringLiteral("kunden-geheim"));
    QCOMPARE(m_anfragen.first().argument(QStringLiteral("wsPassword")), QStringLiteral("ws-geheim"));
    QCOMPARE(korb->count(), 1);
    QVERIFY(!korb->isAbholungOffen());
    // Fetching twice asks only once.
    QVERIFY(korb->abholen());
    QCOMPARE(m_anfragen.size(), 1);

    // Clearing works locally: the number of requests stays at 1, and a new reader finds 0 articles
    // because the kept copy is gone too.
    QVERIFY(korb->clearWarenkorb());
    QCOMPARE(m_anfragen.size(), 1);
    QCOMPARE(leser()->count(), 0);

    // A customer number that is no number is sent as 0.
    ExternerWarenkorb text(14, host(), true, false, 1, false, 0, QStringLiteral("abc"), QString(), QString(),
                           QString());
    // The result is left unchecked, since only the request matters here; it is the last in the
    // list because the fetch above was recorded first.
    text.abholen();
    QCOMPARE(m_anfragen.last().argument(QStringLiteral("customerLogin")), QStringLiteral("0"));
}

void TestNextisBasket::abgeholterKorbUeberlebtAbbruch()
{
    // The amount with a decimal comma has to survive being written to disk and read by another
    // reader, which must still give 2.5.
    route(antwort(korb(eintrag("Scheinwerfer", "2,5") + eintrag("Birne", "1"))));
    {
        const auto korb = leser();
        QVERIFY(korb->abholen());
        QCOMPARE(korb->count(), 2);
        // The take-over never happens: the dialog was cancelled, the program ended.
    }
    // A different basket now waits at the service. If the new reader fetched on construction, it
    // would show in the request count and in the articles.
    route(antwort(korb(eintrag("Blinker", "1"))));
    const auto wieder = leser();
    QVERIFY(wieder->isOk());
    QCOMPARE(m_anfragen.size(), 1);
    QCOMPARE(wieder->count(), 2);
    QCOMPARE(wieder->getArtikelnummer(0), QStringLiteral("G-Scheinwerfer"));
    QCOMPARE(wieder->getMenge(0).toDouble(), 2.5);
    QCOMPARE(wieder->getHersteller(1), QStringLiteral(" Hella "));

    // What came in meanwhile is added to what was kept.
    QVERIFY(wieder->abholen());
    QCOMPARE(wieder->count(), 3);
    QCOMPARE(leser()->count(), 3);

    // The confirmation is what removes the kept basket. Until then every new reader shows it, as
    // the line above proves with 3 articles.
    QVERIFY(wieder->bestaetigeUebernahme());
    QCOMPARE(leser()->count(), 0);
}

void TestNextisBasket::fehlgeschlagenerAbrufHinterlaesstNichts()
{
    route(fault("Wartung"));
    const auto korb = leser();
    QVERIFY(!korb->abholen());
    QCOMPARE(korb->getFehlerText(), QStringLiteral("Ungültige Antwort, Wartung"));
    QCOMPARE(korb->count(), 0);
    // A failed fetch may leave the folder missing or empty; both mean that nothing was kept.
    QVERIFY(!QFileInfo::exists(ExternerWarenkorb::getAblageVerzeichnis())
            || QDir(ExternerWarenkorb::getAblageVerzeichnis()).isEmpty());
}

void TestNextisBasket::nichtGesicherterKorbBleibtImLeser()
{
    // The folder for fetched baskets cannot be made: the lines stay in the
    // reader and the user is told to take them over now.
    {
        // A plain file takes the place of the folder, so the folder cannot be created. The parent
        // must exist before the file can be opened, and the block closes the file before the
        // reader runs.
        QFile sperre(ExternerWarenkorb::getAblageVerzeichnis());
        QDir().mkpath(QFileInfo(sperre).absolutePath());
        QVERIFY(sperre.open(QIODevice::WriteOnly));
    }
    route(antwort(korb(eintrag("Scheinwerfer", "2"))));
    const auto korb = leser();
    // False does not mean that nothing came: the article is in the reader, as the count shows, but
    // it could not be kept on disk.
    QVERIFY(!korb->abholen());
    QVERIFY(!korb->getFehlerText().isEmpty());
    QCOMPARE(korb->count(), 1);
    QFile::remove(ExternerWarenkorb::getAblageVerzeichnis());
}

void TestNextisBasket::schreibfehlerLaesstGesichertenKorb_data()
{
    QTest::addColumn<SchreibGrenzen::Art>("grenze");
    QTest::newRow("volle Platte") << SchreibGrenzen::Art::VollePlatte;
    QTest::newRow("schreibgeschuetzter Ordner") << SchreibGrenzen::Art::SchreibgeschuetzterOrdner;
}

void TestNextisBasket::schreibfehlerLaesstGesichertenKorb()
{
    QFETCH(SchreibGrenzen::Art, grenze);
    route(antwort(korb(eintrag("Scheinwerfer", "2"))));
    QVERIFY(leser()->abholen());
    const QDir ordner(ExternerWarenkorb::getAblageVerzeichnis());
    QCOMPARE(ordner.entryList(QDir::Files).size(), 1);
    const QString ablage = ordner.filePath(ordner.entryList(QDir::Files).first());
    // The bytes of the first basket, to be compared after the failed write.
    const QByteArray vorher = KatalogTestHilfe::inhalt(ablage);

    // The second fetch adds to the kept basket; writing it fails.
    route(antwort(korb(eintrag("Blinker", "1"))));
    const auto korb = leser();
    QCOMPARE(korb->count(), 1);
    {
        // The limit is half the size of the kept file, while the merged basket holds one article
        // more, so it cannot be written in full. The restriction ends with this block, before the
        // results are read.
        SchreibGrenzen::Grenze sperre(grenze, ordner.path(), vorher.size() / 2);
        // Some environments ignore the restriction, as when root writes into a read-only folder.
        // The test is then skipped, because the write would succeed.
        if (!sperre.wirkt())
            QSKIP(qPrintable(sperre.grund()));
        QVERIFY(!korb->abholen());
    }
    QCOMPARE(korb->getFehlerText(),
             QStringLiteral("Der abgeholte Warenkorb konnte nicht gesichert werden. Bitte übernehmen Sie ihn jetzt."));
    QCOMPARE(korb->count(), 2);
    // The old file must be unchanged byte by byte, while the reader holds both articles. Hidden
    // files are counted below too, so a half-written temporary file would be noticed.
    QCOMPARE(KatalogTestHilfe::inhalt(ablage), vorher);
    QCOMPARE(ordner.entryList(QDir::Files | QDir::Hidden).size(), 1);
}

QTEST_MAIN(TestNextisBasket)
#include "tst_nextisbasket.moc"
