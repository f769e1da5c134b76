/*
 * Runs DVSEBasket, and the ExternerWarenkorb layer above it, against a local TLS server that plays
 * the catalogue service. Generations 0 and 1 talk SOAP and generation 2 talks JSON, so most cases
 * come in a SOAP and a JSON form. A test puts canned replies on the service's paths, points a
 * basket at the server's port, fetches or empties, and then checks both what came back and what
 * was sent. SOAP requests are parsed and stored per path by soapRoute(), while JSON requests are
 * read from the server itself. Server, stored requests and the static time limit of WebBasket are
 * set afresh before each test, so the tests do not depend on their order.
 */
#include "client/catalogues/dvsebasket.h"
#include "client/catalogues/externerwarenkorb.h"
#include "client/catalogues/externewarenkorbabfrage.h"
#include "tests/client/catalogues/katalogtesthilfe.h"
#include "tests/client/catalogues/soaptesthilfe.h"
#include "tests/support/logmitschnitt.h"
#include "tests/support/testtlsserver.h"
#include "tests/support/wartenstopp.h"
#include "utils/tzclock.h"
#include "utils/tznumbers.h"
#include "utils/tzwarten.h"
#include "utils/tzweb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

using namespace SoapTestHilfe;

// Lets a Reply be a column of the data tables and be read back with QFETCH. The macro has to stand
// outside any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(TestHttpServer::Reply)

namespace {

// The login call lives in this namespace and the basket calls in kDvse. The soapAction joins them
// differently too: this one already ends in a slash, the other gets one added.
const QString kTem = QStringLiteral("http://tempuri.org/");
const QString kDvse = QStringLiteral("DVSE.Web.Services.V31");
// Holds a non-ASCII character and the XML characters <, > and &, so a password that is not encoded
// and escaped properly on its way to the service does not come back equal in the parsed request.
const QString kPasswort = QStringLiteral("Pa§wort<&>");

QByteArray loginAntwort(const QByteArray &ergebnis)
{
    return "<GetSessionMDMResponse xmlns=\"http://tempuri.org/\">" + ergebnis + "</GetSessionMDMResponse>";
}

// The Item sits one level deeper here, inside Items, than in the rows of soapLoginFehler_data(),
// which put it directly into the result.
QByteArray loginOk(const QByteArray &sid = "SID-1")
{
    return loginAntwort("<GetSessionMDMResult><ErrorCode>0</ErrorCode><Items><Item>" + sid
                        + "</Item></Items></GetSessionMDMResult>");
}

// Texts are padded with blanks on purpose, inside GENBEZ as well as around the values, since the
// tests expect them trimmed and inner runs reduced to one blank. Article number, price kind, price
// unit and price vary; the rest is fixed, so expectations such as 30, BOSCH and 4047 come from
// here.
QByteArray artikel(const QByteArray &element, const QByteArray &nr, const QByteArray &prart, const QByteArray &pe,
                   const QByteArray &preis)
{
    return "<" + element + "><GENBEZ>  Brems   scheibe </GENBEZ><EINSPNR>30</EINSPNR><EINSPCODE> BOSCH </EINSPCODE>"
           "<EARTNR> " + nr + " </EARTNR><EANR> 4047 </EANR><MENGE>2</MENGE><PRART>" + prart + "</PRART><PE>" + pe
           + "</PE><PREIS>" + preis + "</PREIS></" + element + ">";
}

// Wraps the items as the service does, Response around Result, with everything in the DVSE
// namespace by inheritance. Items that carry an xmlns of their own therefore count as foreign.
QByteArray korbAntwort(const QByteArray &methode, const QByteArray &items)
{
    return "<" + methode + "Response xmlns=\"DVSE.Web.Services.V31\"><" + methode + "Result>" + items + "</" + methode
           + "Result></" + methode + "Response>";
}

} // namespace

class TestDVSEBasket : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void soapKorb_data();
    void soapKorb();
    void zweiAbrufeEinLogin();
    void soapLoginFehler_data();
    void soapLoginFehler();
    void soapKorbFehler_data();
    void soapKorbFehler();
    void soapLeeren_data();
    void soapLeeren();
    void soapLeerenAntwortKaputt_data();
    void soapLeerenAntwortKaputt();

    void jsonKorb_data();
    void jsonKorb();
    void jsonFehler_data();
    void jsonFehler();
    void jsonMengen_data();
    void jsonMengen();
    void jsonAbrufEndetAnDerGrenzeDesWartens();

    void ueberDenLeser_data();
    void ueberDenLeser();
    void serverListen();

private:
    // An empty host means the test's own server. The customer number 0 stands for none, in which
    // case the login must not mention a customer.
    std::unique_ptr<DVSEBasket> basket(int generation, int kundennummer = 0, const QString &host = QString()) const;
    // Records every SOAP request of a path and answers it.
    void soapRoute(const QString &pfad, const TestHttpServer::Reply &reply);
    // QMultiHash::values() gives the newest entry first, so first() is the latest request of the
    // path. Where a test has checked that there is just one, the order does not matter.
    QList<SoapAnfrage> anfragen(const QString &pfad) const { return m_anfragen.values(pfad); }

    std::unique_ptr<TestTlsServer> m_server;
    // Filled only by the handlers of soapRoute(). Paths set with setReply() leave no trace here
    // and have to be looked up through the server's requests() or requestCount().
    QMultiHash<QString, SoapAnfrage> m_anfragen;
};

void TestDVSEBasket::initTestCase()
{
    // Both locales are fixed so that numbers and texts do not change with the settings of the
    // machine the tests run on.
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

// A failed check in here keeps the test function from running, so the tests may take a started
// server for granted.
void TestDVSEBasket::init()
{
    m_anfragen.clear();
    m_server.reset(new TestTlsServer);
    QVERIFY2(m_server->zertifikat().isValid(), qPrintable(m_server->zertifikat().getFehler()));
    // The basket connects over TLS, and without this step the server's own certificate would end
    // every request in a handshake error, as the row with the foreign certificate shows.
    m_server->vertrauen();
    QVERIFY(m_server->start());
    // The limit is in seconds and static, thus shared by all baskets. Five seconds keep a test
    // that hangs by mistake short; tests that provoke a timeout lower it further.
    WebBasket::setZeitLimit(5);
}

void TestDVSEBasket::cleanup()
{
    // Deletes the server and, with it, any second server a test hung below it as a child.
    m_server.reset();
    // Since the limit is static it would outlive the test object, hence the return to the standard
    // value.
    WebBasket::setZeitLimit(WebBasket::StandardZeitLimit);
}

std::unique_ptr<DVSEBasket> TestDVSEBasket::basket(int generation, int kundennummer, const QString &host) const
{
    // The fixed values come back in the request checks: 42 as KatalogId in the SOAP login, AUTH-9
    // as authId in the JSON login.
    return std::make_unique<DVSEBasket>(generation,
                                        host.isEmpty() ? QStringLiteral("127.0.0.1:%1").arg(m_server->port()) : host,
                                        QStringLiteral("werkstatt"), kPasswort, 42, QStringLiteral("AUTH-9"),
                                        kundennummer);
}

void TestDVSEBasket::soapRoute(const QString &pfad, const TestHttpServer::Reply &reply)
{
    // The handler runs long after this function has returned, so path and reply are captured by
    // value. A later call for the same path takes the place of the earlier one, while the requests
    // stored so far stay until the next init().
    m_server->setHandler(pfad, [this, pfad, reply](const TestHttpServer::Request &request) {
        const SoapAnfrage anfrage = liesAnfrage(request);
        m_anfragen.insert(pfad, anfrage);
        // A request that cannot be parsed is answered with status 400 and the reason as its body,
        // so a malformed envelope fails the test instead of getting the canned reply. It is stored
        // beforehand and counts as sent.
        if (!anfrage.fehler.isEmpty())
            return TestHttpServer::Reply::withStatus(400, anfrage.fehler.toUtf8());
        return reply;
    });
}

void TestDVSEBasket::soapKorb_data()
{
    QTest::addColumn<int>("generation");
    QTest::addColumn<int>("kundennummer");
    QTest::newRow("Generation 0") << 0 << 0;
    QTest::newRow("Generation 0 mit Kunde") << 0 << 4711;
    QTest::newRow("Generation 1") << 1 << 0;
    QTest::newRow("Generation 1 mit Kunde") << 1 << 4711;
}

void TestDVSEBasket::soapKorb()
{
    QFETCH(int, generation);
    QFETCH(int, kundennummer);
    // The two SOAP generations differ in their paths, the upper and lower case included, in the
    // method and in the element name of an article. All of these have to change together, or the
    // basket finds no articles.
    const QString loginPfad = generation == 0 ? QStringLiteral("/v31/login.asmx") : QStringLiteral("/wsvc/Login.asmx");
    const QString korbPfad = generation == 0 ? QStringLiteral("/v31/basket.asmx")
                                             : QStringLiteral("/wsvc/Services/BasketServices.asmx");
    const QByteArray methode = generation == 0 ? "GetPartsBasket" : "GetPartsBasketExtended";
    const QByteArray element = generation == 0 ? "OutBasketArticle" : "OutBasketArticleExtended";
    soapRoute(loginPfad, antwort(loginOk()));
    // Four articles cover the price kinds 1, 4, 3 and 2 with the units 100, 0, empty and 1. The
    // fifth element has a foreign name and must be skipped, which is why four lines are expected
    // from five elements.
    soapRoute(korbPfad, antwort(korbAntwort(methode, "<Items>" + artikel(element, "A-1", "1", "100", "12345")
                                                         + artikel(element, "A-2", "4", "0", "12345")
                                                         + artikel(element, "A-3", "3", "", "250")
                                                         + artikel(element, "A-4", "2", "1", "999")
                                                         + artikel("Anderes", "X", "1", "1", "1") + "</Items>")));

    const auto dvse = basket(generation, kundennummer);
    // One call does the whole exchange: login first, then the basket with the session from the
    // login. The checks below take the two requests apart in that order.
    const ExternerWarenkorbArtikelListe liste = dvse->getArtikel();
    QVERIFY2(!dvse->hasFehler(), qPrintable(dvse->getFehlerText()));

    QCOMPARE(anfragen(loginPfad).size(), 1);
    const SoapAnfrage login = anfragen(loginPfad).first();
    QCOMPARE(login.soapAction, QByteArray("http://tempuri.org/GetSessionMDM"));
    QCOMPARE(login.methode, QStringLiteral("GetSessionMDM"));
    QCOMPARE(login.methodeNamespace, kTem);
    // The names are compared as a list, so their order counts as well, and customerId may only
    // come last and only with a customer number above 0.
    QStringList namen = {QStringLiteral("Username"), QStringLiteral("Password"), QStringLiteral("KatalogId"),
                         QStringLiteral("LanguageId")};
    if (kundennummer > 0)
        namen.append(QStringLiteral("customerId"));
    QCOMPARE(login.argumentNamen(), namen);
    QCOMPARE(login.argument(QStringLiteral("Username")), QStringLiteral("werkstatt"));
    QCOMPARE(login.argument(QStringLiteral("Password")), kPasswort);
    QCOMPARE(login.argument(QStringLiteral("KatalogId")), QStringLiteral("42"));
    QCOMPARE(login.argument(QStringLiteral("LanguageId")), QStringLiteral("1"));
    if (kundennummer > 0)
        QCOMPARE(login.argument(QStringLiteral("customerId")), QStringLiteral("4711"));

    QCOMPARE(anfragen(korbPfad).size(), 1);
    const SoapAnfrage korb = anfragen(korbPfad).first();
    QCOMPARE(korb.soapAction, QByteArray("DVSE.Web.Services.V31/") + methode);
    QCOMPARE(korb.methode, QString::fromLatin1(methode));
    QCOMPARE(korb.methodeNamespace, kDvse);
    QCOMPARE(korb.argumentNamen(), QStringList({QStringLiteral("SprNr"), QStringLiteral("InstanceId")}));
    QCOMPARE(korb.argument(QStringLiteral("SprNr")), QStringLiteral("1"));
    QCOMPARE(korb.argument(QStringLiteral("InstanceId")), QStringLiteral("0"));
    // The session id of the login answer travels in the SOAP header, not among the arguments,
    // which are compared in full above.
    QCOMPARE(korb.headerWert(kDvse, QStringLiteral("ManagedSoapHeader"), QStringLiteral("_SID")), QStringLiteral("SID-1"));

    QCOMPARE(liste.size(), 4);
    const ExternerWarenkorbArtikel &a = liste.at(0);
    // "  Brems   scheibe " becomes "Brems scheibe": trimmed outside and reduced to one blank
    // inside.
    QCOMPARE(a.beschreibung, QStringLiteral("Brems scheibe"));
    QCOMPARE(a.einspeiserId, 30);
    QCOMPARE(a.hersteller, QStringLiteral("BOSCH"));
    QCOMPARE(a.artikelnummer, QStringLiteral("A-1"));
    QCOMPARE(a.ean, QStringLiteral("4047"));
    QCOMPARE(a.menge.toDouble(), 2.0);
    // The price is in cents and holds for PE pieces: 12345 / 100 = 123.45, kept as 123 whole
    // cents.
    QCOMPARE(a.listenpreis.toCent(), 123); // 123.45 per 100
    // Price kind 4 fills the purchase price. Its unit is 0, which must not be divided by; the
    // price is taken as it stands, 12345 cents.
    QCOMPARE(liste.at(1).einkaufspreis.toCent(), 12345);
    QCOMPARE(liste.at(1).listenpreis.toCent(), 0);
    // Price kind 3 is the deposit. An empty unit works like 1, so 250 stays 250.
    QCOMPARE(liste.at(2).pfand.toCent(), 250);
    // Price kind 2 is no price the basket keeps.
    QCOMPARE(liste.at(3).listenpreis.toCent(), 0);
    QCOMPARE(liste.at(3).einkaufspreis.toCent(), 0);
}

void TestDVSEBasket::zweiAbrufeEinLogin()
{
    soapRoute(QStringLiteral("/v31/login.asmx"), antwort(loginOk()));
    soapRoute(QStringLiteral("/v31/basket.asmx"),
              antwort(korbAntwort("GetPartsBasket", "<Items>" + artikel("OutBasketArticle", "A", "1", "1", "1") + "</Items>")));
    // The same object has to be asked twice, because the session is kept in it. The second fetch
    // reuses the session and sends only the basket request, giving one login and two basket
    // requests.
    const auto dvse = basket(0);
    QCOMPARE(dvse->getArtikel().size(), 1);
    QCOMPARE(dvse->getArtikel().size(), 1);
    QCOMPARE(anfragen(QStringLiteral("/v31/login.asmx")).size(), 1);
    QCOMPARE(anfragen(QStringLiteral("/v31/basket.asmx")).size(), 2);
}

// The column art selects how the server misbehaves; an empty one means a well-formed SOAP answer
// with the content of the second column. The rows go through the answer from the outside in:
// fault, no result, no known element, no error code, a negative code, and finally the number of
// Items.
void TestDVSEBasket::soapLoginFehler_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QByteArray>("antwort");
    QTest::addColumn<QString>("fehler");
    QTest::newRow("Fault") << "fault" << QByteArray("Benutzer gesperrt")
                           << "Ungültige Antwort, Benutzer gesperrt";
    QTest::newRow("ohne Rückgabe") << "" << loginAntwort("") << "Ungültiges Ergebnis";
    QTest::newRow("ohne Ergebnis") << "" << loginAntwort("<Anderes>1</Anderes>") << "Kein Returnwert";
    QTest::newRow("ohne Fehlercode") << "" << loginAntwort("<GetSessionMDMResult><Item>S</Item></GetSessionMDMResult>")
                                     << "Kein Errorcode";
    QTest::newRow("Fehlercode negativ")
        << "" << loginAntwort("<GetSessionMDMResult><ErrorCode>-3</ErrorCode><Item>S</Item></GetSessionMDMResult>")
        << "Errorcode -3";
    // An error code of 0 does not make a session by itself; exactly one Item is needed. With none
    // or with two the fetch yields nothing, and the error text stays empty.
    QTest::newRow("Fehlercode 0 ohne Item")
        << "" << loginAntwort("<GetSessionMDMResult><ErrorCode>0</ErrorCode></GetSessionMDMResult>") << "";
    QTest::newRow("zwei Items")
        << "" << loginAntwort("<GetSessionMDMResult><ErrorCode>0</ErrorCode><Item>A</Item><Item>B</Item></GetSessionMDMResult>")
        << "";
    // No answer is no invalid answer: the words of the wait or the network.
    QTest::newRow("keine Antwort") << "still" << QByteArray() << "Es trat eine Zeitüberschreitung auf.";
    // The user leaves the wait for a service that does not answer.
    QTest::newRow("nicht mehr gewartet") << "stopp" << QByteArray()
                                         << "Nicht mehr auf die Antwort von %1 gewartet.";
    QTest::newRow("abgelehnt") << "zu" << QByteArray() << "Die Verbindung wurde abgelehnt.";
    QTest::newRow("fremdes Zertifikat") << "tls" << QByteArray() << "Es trat ein SSL-Handshake-Fehler auf.";
}

void TestDVSEBasket::soapLoginFehler()
{
    QFETCH(QString, art);
    // This local variable hides the helper of the same name, so the helper has to be called as
    // SoapTestHilfe::antwort() in this function.
    QFETCH(QByteArray, antwort);
    QFETCH(QString, fehler);
    QString host;
    // Declared out here so that it lives through the fetch below. Inside its branch it would be
    // gone before the wait it has to end begins.
    std::unique_ptr<WartenStopp> stopp;
    if (art == QLatin1String("fault")) {
        soapRoute(QStringLiteral("/v31/login.asmx"), SoapTestHilfe::fault(antwort));
    } else if (art == QLatin1String("still")) {
        // One second instead of five, as this row has to sit out the whole limit.
        WebBasket::setZeitLimit(1);
        m_server->setReply(QStringLiteral("/v31/login.asmx"), TestHttpServer::Reply::silent());
    } else if (art == QLatin1String("stopp")) {
        m_server->setReply(QStringLiteral("/v31/login.asmx"), TestHttpServer::Reply::silent());
        stopp = std::make_unique<WartenStopp>(m_server.get());
        fehler = fehler.arg(QStringLiteral("127.0.0.1:%1").arg(m_server->port()));
    } else if (art == QLatin1String("zu")) {
        host = KatalogTestHilfe::geschlossenerHost();
    } else if (art == QLatin1String("tls")) {
        // A second server whose certificate was never made known with vertrauen(), so the
        // handshake fails. As a child of m_server it is deleted in cleanup().
        TestTlsServer *fremd = new TestTlsServer(m_server.get());
        QVERIFY(fremd->start());
        host = QStringLiteral("127.0.0.1:%1").arg(fremd->port());
    } else {
        soapRoute(QStringLiteral("/v31/login.asmx"), SoapTestHilfe::antwort(antwort));
    }
    // Set up although no row should reach it: only a path that stores its requests can prove that
    // the basket was not asked for.
    soapRoute(QStringLiteral("/v31/basket.asmx"), SoapTestHilfe::antwort(korbAntwort("GetPartsBasket", "<Items/>")));

    // Has to exist before the fetch, so that the messages of the login fall into it.
    LogMitschnitt log;
    const auto dvse = basket(0, 0, host);
    QVERIFY(dvse->getArtikel().isEmpty());
    QCOMPARE(dvse->getFehlerText(), fehler);
    // A service that took the connection and stays silent gave no answer in
    // time; one the request never reached is no connection; a wait the
    // user left blames nobody.
    const QHash<QString, int> arten{ { QStringLiteral("still"), int(WebBasket::FehlerKeineAntwort) },
                                     { QStringLiteral("stopp"), int(WebBasket::KeinFehler) },
                                     { QStringLiteral("zu"), int(WebBasket::FehlerVerbindung) } };
    // Only these rows fix the kind of error; for the others just the text counts. The kind is read
    // before clearBasket() below, which may set a new one.
    if (arten.contains(art))
        QCOMPARE(int(dvse->getFehlerArt()), arten.value(art));
    // Without a session the basket is never asked for, and emptying fails.
    QVERIFY(!dvse->clearBasket());
    QCOMPARE(anfragen(QStringLiteral("/v31/basket.asmx")).size(), 0);
    // Only the part up to the first comma is looked for, so "Ungültige Antwort" is enough where
    // the text goes on with the words of the fault. An empty text is left out because every log
    // contains it.
    if (!fehler.isEmpty())
        QVERIFY(log.text().contains(fehler.section(QLatin1Char(','), 0, 0)));
    QVERIFY(!log.text().contains(kPasswort));
}

// The login succeeds in every row and only the basket answer varies. Fault and missing result are
// errors with a text; the other rows give no lines and no error.
void TestDVSEBasket::soapKorbFehler_data()
{
    QTest::addColumn<TestHttpServer::Reply>("reply");
    QTest::addColumn<QString>("fehler");
    QTest::addColumn<int>("anzahl");
    QTest::newRow("Fault") << SoapTestHilfe::fault("Sitzung abgelaufen") << "Ungültige Antwort, Sitzung abgelaufen" << 0;
    QTest::newRow("ohne Rückgabe") << SoapTestHilfe::antwort("<GetPartsBasketResponse xmlns=\"DVSE.Web.Services.V31\"/>")
                                   << "Ungültiges Ergebnis" << 0;
    // Closes the first Items and adds a second one. The article in the first is not taken, since
    // the list is read only when there is exactly one.
    QTest::newRow("zwei Items") << SoapTestHilfe::antwort(korbAntwort(
        "GetPartsBasket", "<Items>" + artikel("OutBasketArticle", "A", "1", "1", "1") + "</Items><Items/>"))
                                << "" << 0;
    // Name and position of Items fit, but its namespace is not that of the service, so it does not
    // count as the list.
    QTest::newRow("Items fremder Namensraum")
        << SoapTestHilfe::antwort("<GetPartsBasketResponse xmlns=\"DVSE.Web.Services.V31\"><R><Items xmlns=\"urn:x\">"
                                  "<OutBasketArticle/></Items></R></GetPartsBasketResponse>")
        << "" << 0;
    QTest::newRow("leerer Korb") << SoapTestHilfe::antwort(korbAntwort("GetPartsBasket", "<Items/>")) << "" << 0;
}

void TestDVSEBasket::soapKorbFehler()
{
    QFETCH(TestHttpServer::Reply, reply);
    QFETCH(QString, fehler);
    QFETCH(int, anzahl);
    soapRoute(QStringLiteral("/v31/login.asmx"), antwort(loginOk()));
    soapRoute(QStringLiteral("/v31/basket.asmx"), reply);
    const auto dvse = basket(0);
    QCOMPARE(dvse->getArtikel().size(), anzahl);
    QCOMPARE(dvse->getFehlerText(), fehler);
}

// Success needs exactly one Item with a value that means yes, found directly in the result or
// inside Items. Two of them fail even though both say true, and a true in another element does not
// count.
void TestDVSEBasket::soapLeeren_data()
{
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<bool>("ergebnis");
    QTest::newRow("ja") << QByteArray("<Items><Item>true</Item></Items>") << true;
    QTest::newRow("1") << QByteArray("<Item>1</Item>") << true;
    QTest::newRow("nein") << QByteArray("<Item>nein</Item>") << false;
    QTest::newRow("zwei") << QByteArray("<Item>true</Item><Item>true</Item>") << false;
    QTest::newRow("keins") << QByteArray("<Status>true</Status>") << false;
}

void TestDVSEBasket::soapLeeren()
{
    QFETCH(QByteArray, item);
    QFETCH(bool, ergebnis);
    soapRoute(QStringLiteral("/wsvc/Login.asmx"), antwort(loginOk("SID-7")));
    // Only the delete answer is set for this path, and the count of one request further down shows
    // that emptying does not fetch the basket first.
    soapRoute(QStringLiteral("/wsvc/Services/BasketServices.asmx"), antwort(korbAntwort("DeletePartsBasket", item)));
    const auto dvse = basket(1);
    QCOMPARE(dvse->clearBasket(), ergebnis);
    const QList<SoapAnfrage> liste = anfragen(QStringLiteral("/wsvc/Services/BasketServices.asmx"));
    QCOMPARE(liste.size(), 1);
    QCOMPARE(liste.first().soapAction, QByteArray("DVSE.Web.Services.V31/DeletePartsBasket"));
    QCOMPARE(liste.first().methode, QStringLiteral("DeletePartsBasket"));
    QCOMPARE(liste.first().argumentNamen(), QStringList{QStringLiteral("InstanceId")});
    QCOMPARE(liste.first().headerWert(kDvse, QStringLiteral("ManagedSoapHeader"), QStringLiteral("_SID")),
             QStringLiteral("SID-7"));
}

void TestDVSEBasket::soapLeerenAntwortKaputt_data()
{
    QTest::addColumn<TestHttpServer::Reply>("reply");
    // Separates a lost answer, after which the service may have done its work, from a 503, which
    // tells that it did not.
    QTest::addColumn<bool>("unbekannt"); // the basket may have been emptied

    QTest::newRow("connection closed before the answer") << TestHttpServer::Reply::close() << true;
    QTest::newRow("gateway time-out") << TestHttpServer::Reply::withStatus(504, "<html>Gateway</html>") << true;
    QTest::newRow("unavailable: not handled") << TestHttpServer::Reply::withStatus(503, "<html>weg</html>") << false;
}

// The order to empty the basket goes out once; an answer that does not tell
// what the service did leaves the emptying unknown, with what to check.
void TestDVSEBasket::soapLeerenAntwortKaputt()
{
    QFETCH(TestHttpServer::Reply, reply);
    QFETCH(bool, unbekannt);
    soapRoute(QStringLiteral("/wsvc/Login.asmx"), antwort(loginOk("SID-7")));
    // The request is stored before the reply goes out, so it is counted even where the connection
    // closes without an answer. A second attempt would show up as a count of 2.
    soapRoute(QStringLiteral("/wsvc/Services/BasketServices.asmx"), reply);
    const auto dvse = basket(1);
    QVERIFY(!dvse->clearBasket());
    QCOMPARE(anfragen(QStringLiteral("/wsvc/Services/BasketServices.asmx")).size(), 1);
    // Kind and text must agree: both name the unknown outcome, or neither does. The negative row
    // checks that the warning is not shown without need.
    QCOMPARE(dvse->getFehlerArt() == WebBasket::FehlerAntwortVerloren, unbekannt);
    QCOMPARE(dvse->getFehlerText().contains(QStringLiteral("ob das Katalogsystem seinen Warenkorb geleert hat, ist "
                                                           "unbekannt")),
             unbekannt);
}

void TestDVSEBasket::jsonKorb_data()
{
    QTest::addColumn<int>("kundennummer");
    QTest::newRow("ohne Kunde") << 0;
    QTest::newRow("mit Kunde") << 815;
}

void TestDVSEBasket::jsonKorb()
{
    QFETCH(int, kundennummer);
    const QString login = QStringLiteral("/data/TM.Next.Authority/external/login/GetAuthToken");
    const QString teile = QStringLiteral("/data/TM.Next.Dms/api/portal/service/v1/gsi/basketV31/GetPartsBasketExtended");
    const QString zeiten = QStringLiteral("/data/TM.Next.Dms/api/portal/service/v1/gsi/basketV31/GetRepairTimesBasket");
    m_server->setReply(login, TestHttpServer::Reply::ok("{\"token\":\"TOK-1\"}", "application/json"));
    // Numbers come once as JSON numbers and once as strings, for instance einspnr "4" and 7 or
    // preis "899" and 12345, and both must be read alike. The empty object in the middle gives no
    // line.
    m_server->setReply(teile, TestHttpServer::Reply::ok(R"({"getPartsBasketExtendedResult":{"items":[
        {"genbez":" Öl  filter ","einspnr":"4","einspcode":"MANN","eartnr":" W 712 ","eanr":" 40 ","menge":2.5,
         "prart":"1","pe":1,"preis":"899","prices":[{"pricecode":4,"value":5.5},{"pricecode":2,"value":1}]},
        {},
        {"genbez":"Kerze","einspnr":7,"eartnr":"K","menge":"4","prart":"3","pe":"100","preis":12345}]}})",
                                                        "application/json"));
    // A work value is divided by 600: 300 gives 0.5 and 1200 gives 2.0, the latter from a string
    // with blanks around it.
    m_server->setReply(zeiten, TestHttpServer::Reply::ok(R"({"getRepairTimesBasketResult":{"items":[
        {"awbez":" Filter   wechseln ","awnr":" 11 ","awwert":300},{"awbez":"B","awnr":"12","awwert":" 1200 "}]}})",
                                                         "application/json"));
    const auto dvse = basket(2, kundennummer);
    const ExternerWarenkorbArtikelListe liste = dvse->getArtikel();
    QVERIFY2(!dvse->hasFehler(), qPrintable(dvse->getFehlerText()));

    QCOMPARE(m_server->requestCount(login), 1);
    // Requests are kept in the order of arrival: the login at 0, the parts at 1.
    TestHttpServer::Request anfrage = m_server->requests().at(0);
    QCOMPARE(anfrage.method, QByteArray("POST"));
    QCOMPARE(anfrage.header("Content-Type"), QByteArray("application/json"));
    const QJsonObject anmeldung = QJsonDocument::fromJson(anfrage.body).object();
    QCOMPARE(anmeldung.value(QStringLiteral("authId")).toString(), QStringLiteral("AUTH-9"));
    QCOMPARE(anmeldung.value(QStringLiteral("username")).toString(), QStringLiteral("werkstatt"));
    QCOMPARE(anmeldung.value(QStringLiteral("password")).toString(), kPasswort);
    QCOMPARE(anmeldung.value(QStringLiteral("languageId")).toString(), QStringLiteral("1"));
    QCOMPARE(anmeldung.contains(QStringLiteral("customerNo")), kundennummer > 0);
    if (kundennummer > 0)
        QCOMPARE(anmeldung.value(QStringLiteral("customerNo")).toString(), QString::number(kundennummer));

    QCOMPARE(m_server->requestCount(teile), 1);
    QCOMPARE(m_server->requestCount(zeiten), 1);
    anfrage = m_server->requests().at(1);
    QCOMPARE(anfrage.path, teile);
    QCOMPARE(anfrage.method, QByteArray("POST"));
    // The token of the login answer authorises the basket requests, as the session id does in the
    // SOAP generations.
    QCOMPARE(anfrage.header("Authorization"), QByteArray("Bearer TOK-1"));
    QCOMPARE(anfrage.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
    QCOMPARE(anfrage.header("Accept"), QByteArray("application/json; charset=utf-8"));
    // The basket is asked for with POST although nothing is sent along; token and path say it all.
    QVERIFY(anfrage.body.isEmpty());

    // Two articles and two work items; the articles come first, then the repair times.
    QCOMPARE(liste.size(), 4);
    QCOMPARE(liste.at(0).beschreibung, QStringLiteral("Öl filter"));
    QCOMPARE(liste.at(0).einspeiserId, 4);
    QCOMPARE(liste.at(0).artikelnummer, QStringLiteral("W 712"));
    QCOMPARE(liste.at(0).ean, QStringLiteral("40"));
    QCOMPARE(liste.at(0).menge.toDouble(), 2.5);
    QCOMPARE(liste.at(0).listenpreis.toCent(), 899);
    // Entries of prices are in whole currency units, unlike preis, which is in cents: 5.5 becomes
    // 550. Only price code 4 sets the purchase price; the entry with code 2 changes nothing.
    QCOMPARE(liste.at(0).einkaufspreis.toCent(), 550);
    QCOMPARE(liste.at(1).einspeiserId, 7);
    // The string unit "100" divides as a number would: 12345 / 100, kept as 123 cents.
    QCOMPARE(liste.at(1).pfand.toCent(), 123);
    QCOMPARE(liste.at(2).typ, 1);
    QCOMPARE(liste.at(2).beschreibung, QStringLiteral("Filter wechseln"));
    QCOMPARE(liste.at(2).artikelnummer, QStringLiteral("11"));
    QCOMPARE(liste.at(2).menge.toDouble(), 0.5);
    QCOMPARE(liste.at(2).menge.getEinheit(), Menge::Arbeitswert);
    QCOMPARE(liste.at(3).menge.toDouble(), 2.0);

    // Emptying a basket of this generation sends nothing.
    const int vorher = m_server->requests().size();
    QVERIFY(dvse->clearBasket());
    QCOMPARE(m_server->requests().size(), vorher);
}

void TestDVSEBasket::jsonMengen_data()
{
    QTest::addColumn<QByteArray>("feld");   // "menge" of an article, "awwert" of a work item
    QTest::addColumn<QByteArray>("wert");   // the field's JSON value
    QTest::addColumn<bool>("gueltig");
    QTest::addColumn<double>("menge");      // read, when valid
    QTest::addColumn<QString>("text");      // as the line keeps it for the take-over's words

    QTest::newRow("quantity as number") << QByteArray("menge") << QByteArray("2.5") << true << 2.5 << "2.5";
    QTest::newRow("quantity beyond any sense") << QByteArray("menge") << QByteArray("1e99") << false << 0.0 << "1e+99";
    QTest::newRow("negative quantity") << QByteArray("menge") << QByteArray("-3") << true << -3.0 << "-3";
    QTest::newRow("quantity text inf") << QByteArray("menge") << QByteArray("\"inf\"") << false << 0.0 << "inf";
    // An article without a quantity is invalid, whereas an empty work value further down counts as
    // 0.
    QTest::newRow("quantity text empty") << QByteArray("menge") << QByteArray("\"\"") << false << 0.0 << "";
    // 300 / 600 = 0.5, while the text keeps the raw 300 and not the converted value.
    QTest::newRow("work value") << QByteArray("awwert") << QByteArray("300") << true << 0.5 << "300";
    QTest::newRow("work value beyond any sense")
        << QByteArray("awwert") << QByteArray("1e308") << false << 0.0 << "1e+308";
    QTest::newRow("work value text abc") << QByteArray("awwert") << QByteArray("\"abc\"") << false << 0.0 << "abc";
    // None given: a work item without its time, taken as such.
    QTest::newRow("work value empty") << QByteArray("awwert") << QByteArray("\"\"") << true << 0.0 << "";
}

// A quantity of the web service is read with the sense a text is: a number
// of 1e99 was a valid quantity of 92 trillion pieces before. The text as the
// answer wrote it goes with the line, for the take-over to name it.
void TestDVSEBasket::jsonMengen()
{
    QFETCH(QByteArray, feld);
    QFETCH(QByteArray, wert);
    QFETCH(bool, gueltig);
    QFETCH(double, menge);
    QFETCH(QString, text);
    const QString login = QStringLiteral("/data/TM.Next.Authority/external/login/GetAuthToken");
    const QString teile = QStringLiteral("/data/TM.Next.Dms/api/portal/service/v1/gsi/basketV31/GetPartsBasketExtended");
    const QString zeiten = QStringLiteral("/data/TM.Next.Dms/api/portal/service/v1/gsi/basketV31/GetRepairTimesBasket");
    m_server->setReply(login, TestHttpServer::Reply::ok("{\"token\":\"TOK-1\"}", "application/json"));
    // Decides which of the two lists gets the item; the other one stays empty, so each row ends in
    // exactly one line. The value is put in as raw JSON, so the quotes in the row decide between
    // string and number.
    const bool artikel = feld == "menge";
    m_server->setReply(teile, TestHttpServer::Reply::ok(R"({"getPartsBasketExtendedResult":{"items":[)"
                                                            + (artikel ? R"({"eartnr":"K","menge":)" + wert + "}" : "")
                                                            + "]}}",
                                                        "application/json"));
    m_server->setReply(zeiten, TestHttpServer::Reply::ok(R"({"getRepairTimesBasketResult":{"items":[)"
                                                             + (artikel ? "" : R"({"awnr":"11","awwert":)" + wert + "}")
                                                             + "]}}",
                                                         "application/json"));
    const auto dvse = basket(2, 0);
    const ExternerWarenkorbArtikelListe liste = dvse->getArtikel();
    QVERIFY2(!dvse->hasFehler(), qPrintable(dvse->getFehlerText()));
    // An invalid quantity is no error of the fetch and does not drop the line. It stays, with an
    // invalid menge, for the caller to deal with.
    QCOMPARE(liste.size(), 1);
    QCOMPARE(liste.at(0).menge.isValid(), gueltig);
    if (gueltig)
        QCOMPARE(liste.at(0).menge.toDouble(), menge);
    // A string is kept as sent, a JSON number in the form it is printed in: 1e99 appears as
    // "1e+99".
    QCOMPARE(liste.at(0).mengeText, text);
}

void TestDVSEBasket::jsonFehler_data()
{
    QTest::addColumn<TestHttpServer::Reply>("login");
    QTest::addColumn<TestHttpServer::Reply>("teile");
    QTest::addColumn<QString>("fehler");
    // Counts the requests to the basket service: 0 when the login fails, 2 when parts and repair
    // times are both asked for, and 1 when the time runs out in between.
    QTest::addColumn<int>("korbAnfragen");
    QTest::addColumn<int>("anzahl");
    const TestHttpServer::Reply ok = TestHttpServer::Reply::ok("{\"token\":\"T\"}");
    const TestHttpServer::Reply teile = TestHttpServer::Reply::ok(
        R"({"getPartsBasketExtendedResult":{"items":[{"eartnr":"A","menge":1}]}})");
    QTest::newRow("kein Objekt") << TestHttpServer::Reply::ok("[1]") << teile << "Ungültige Antwort" << 0 << 0;
    QTest::newRow("ohne token") << TestHttpServer::Reply::ok("{\"x\":1}") << teile << "Ungültige Antwort" << 0 << 0;
    QTest::newRow("leerer token") << TestHttpServer::Reply::ok("{\"token\":\"\"}") << teile << "Leeren Token erhalten"
                                  << 0 << 0;
    // The words come from Tz by number instead of being spelled out, so the rows do not depend on
    // the wording of the network errors.
    QTest::newRow("Login verweigert") << TestHttpServer::Reply::withStatus(403, "{}") << teile
                                      << Tz::getNetworkErrorText(201) << 0 << 0;
    QTest::newRow("Login abgelehnt") << TestHttpServer::Reply::close() << teile << Tz::getNetworkErrorText(2) << 0 << 0;
    // The parts took the whole limit: the repair times have none left.
    QTest::newRow("Teile laufen ab") << ok << TestHttpServer::Reply::silent()
                                     << Tz::getNetworkErrorText(4) << 1 << 0;
    // Parts that cannot be read are treated as an empty list: no error text, and the repair times
    // are still asked for.
    QTest::newRow("Teile kein JSON") << ok << TestHttpServer::Reply::ok("<html/>") << "" << 2 << 0;
    QTest::newRow("Teile da") << ok << teile << "" << 2 << 1;
}

void TestDVSEBasket::jsonFehler()
{
    QFETCH(TestHttpServer::Reply, login);
    QFETCH(TestHttpServer::Reply, teile);
    QFETCH(QString, fehler);
    QFETCH(int, korbAnfragen);
    QFETCH(int, anzahl);
    // The limit covers the whole fetch, not each request, so one silent reply uses it up. One
    // second keeps that row short.
    WebBasket::setZeitLimit(1);
    m_server->setReply(QStringLiteral("/data/TM.Next.Authority/external/login/GetAuthToken"), login);
    m_server->setReply(
        QStringLiteral("/data/TM.Next.Dms/api/portal/service/v1/gsi/basketV31/GetPartsBasketExtended"), teile);
    // The repair times are asked for whatever became of the parts.
    m_server->setReply(QStringLiteral("/data/TM.Next.Dms/api/portal/service/v1/gsi/basketV31/GetRepairTimesBasket"),
                       TestHttpServer::Reply::ok("{}"));
    LogMitschnitt log;
    const auto dvse = basket(2);
    QCOMPARE(dvse->getArtikel().size(), anzahl);
    QCOMPARE(dvse->getFehlerText(), fehler);
    int korb = 0;
    for (const TestHttpServer::Request &r : m_server->requests())
        korb += r.path.contains(QStringLiteral("/basketV31/")) ? 1 : 0;
    QCOMPARE(korb, korbAnfragen);
    QVERIFY(!log.text().contains(kPasswort));
}

// The wait for the catalogue says up to when it waits ("Zeitüberschreitung
// nach 30 s"). A catalogue that takes the log-in and then leaves both its
// baskets unanswered ends there, and the user reads that limit; it does not
// end earlier with a limit of each request that no window showed.
void TestDVSEBasket::jsonAbrufEndetAnDerGrenzeDesWartens()
{
    // Takes back the five seconds of init(), because the text checked below names the standard
    // limit.
    WebBasket::setZeitLimit(WebBasket::StandardZeitLimit);
    const QString teile =
        QStringLiteral("/data/TM.Next.Dms/api/portal/service/v1/gsi/basketV31/GetPartsBasketExtended");
    m_server->setReply(QStringLiteral("/data/TM.Next.Authority/external/login/GetAuthToken"),
                       TestHttpServer::Reply::ok("{\"token\":\"T\"}"));
    m_server->setReply(teile, TestHttpServer::Reply::silent());
    m_server->setReply(QStringLiteral("/data/TM.Next.Dms/api/portal/service/v1/gsi/basketV31/GetRepairTimesBasket"),
                       TestHttpServer::Reply::silent());
    ExternerWarenkorbParameter p;
    p.typ = 18;
    p.name = QStringLiteral("DVSE Nord");
    p.pfad = QStringLiteral("127.0.0.1:%1").arg(m_server->port());
    p.user = QStringLiteral("werkstatt");
    p.pass = kPasswort;
    p.subPass = QStringLiteral("AUTH-9");

    const qint64 beginn = 1000000;
    // The limit is measured on a clock set by hand, so 30 s pass in a fraction of a second of real
    // time.
    TzClock::setMonotonMillisekunden(beginn);
    // A failed check leaves the function at once; the guard makes sure the real clock is back for
    // the following tests even then.
    const auto uhrZurueck = qScopeGuard([]() { TzClock::reset(); });
    qint64 jetzt = beginn;
    // Stays at -1 when no wait was ever seen, so the comparison with the limit fails then as well.
    int grenze = -1;
    QString gezeigt;
    QTimer uhr;
    uhr.setInterval(5);
    // Once the parts are asked for, time passes in steps of a quarter second
    // while the user looks at the wait.
    connect(&uhr, &QTimer::timeout, this, [&]() {
        // There may be no wait open at a tick. Limit and text are copied while it is, and the last
        // values remain for the checks after it has closed.
        if (TzWarten *warten = TzWarten::getInnerste()) {
            grenze = warten->getGrenze();
            gezeigt = warten->getZeitText();
        }
        // Until the request for the parts has arrived the clock is not moved, so the connection
        // and the login use up nothing of the limit, however slow the machine is.
        if (m_server->requestCount(teile) == 0)
            return;
        // At 250 ms a tick the 30000 ms are reached after 120 ticks, about 0.6 s of real time at
        // one tick every 5 ms.
        jetzt += 250;
        TzClock::setMonotonMillisekunden(jetzt);
    });
    uhr.start();
    ExternerWarenkorb::anmelden();
    ExterneWarenkorbAbfrage abfrage({ p });
    // The timer lives in this thread and can only fire because warte() keeps events running while
    // it blocks.
    const TzWarten::Ergebnis ergebnis = abfrage.warte();
    // Taken before anything else can process events, so it is the time at which the wait ended. It
    // is a multiple of 250, hence the check for at least the limit and not for an exact value.
    const qint64 dauer = jetzt - beginn;
    uhr.stop();

    QCOMPARE(grenze, WebBasket::StandardZeitLimit * 1000);
    QVERIFY2(gezeigt.endsWith(QStringLiteral("Zeitüberschreitung nach 30 s")), qPrintable(gezeigt));
    QVERIFY2(dauer >= grenze, qPrintable(QStringLiteral("the wait ended after %1 ms").arg(dauer)));
    QCOMPARE(int(ergebnis), int(TzWarten::Ergebnis::Zeitueberschreitung));
    // The caller becomes the owner of the basket. There is one for the entry even after the
    // timeout, and it carries the error text for the user.
    std::unique_ptr<ExternerWarenkorb> korb(abfrage.nimm(0));
    QVERIFY(korb);
    QVERIFY2(korb->getFehlerText().contains(QStringLiteral("30 s")), qPrintable(korb->getFehlerText()));
}

// Ties the type numbers of ExternerWarenkorb to the SOAP generations: 13 uses the paths of
// generation 0, 19 those of generation 1.
void TestDVSEBasket::ueberDenLeser_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("loginPfad");
    QTest::newRow("13") << 13 << "/v31/login.asmx";
    QTest::newRow("19") << 19 << "/wsvc/Login.asmx";
}

void TestDVSEBasket::ueberDenLeser()
{
    QFETCH(int, typ);
    QFETCH(QString, loginPfad);
    const QString korbPfad = typ == 13 ? QStringLiteral("/v31/basket.asmx")
                                       : QStringLiteral("/wsvc/Services/BasketServices.asmx");
    const QByteArray element = typ == 13 ? "OutBasketArticle" : "OutBasketArticleExtended";
    soapRoute(loginPfad, antwort(loginOk()));
    soapRoute(korbPfad, antwort(korbAntwort(typ == 13 ? "GetPartsBasket" : "GetPartsBasketExtended",
                                            "<Items>" + artikel(element, "A", "1", "1", "100") + "</Items>")));
    // The constructor already fetches, so the replies have to be in place before it and isOk() can
    // be asked right after. The last argument is the customer number as text; as it is no number,
    // the login must go out without customerId.
    ExternerWarenkorb korb(typ, QStringLiteral("127.0.0.1:%1").arg(m_server->port()), true, false, 1, false, 42,
                           QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("nicht für diese Generation"),
                           QStringLiteral("keine Zahl"));
    QVERIFY2(korb.isOk(), qPrintable(korb.getFehlerText()));
    QCOMPARE(korb.count(), 1);
    QCOMPARE(korb.getArtikelnummer(0), QStringLiteral("A"));
    QVERIFY(!anfragen(loginPfad).first().argumentNamen().contains(QStringLiteral("customerId")));

    // A path has one fixed reply whatever method is called, so the answer has to be exchanged
    // before the basket is emptied.
    soapRoute(korbPfad, antwort(korbAntwort("DeletePartsBasket", "<Item>ja</Item>")));
    QVERIFY(korb.clearWarenkorb());
    // Emptying through the reader works on the same session as the fetch in the constructor, so no
    // second login is sent.
    QCOMPARE(anfragen(loginPfad).size(), 1);
}

void TestDVSEBasket::serverListen()
{
    QCOMPARE(DVSEBasket::getServerListe(0).size(), 1);
    QCOMPARE(DVSEBasket::getServerListe(1).size(), 8);
    QCOMPARE(DVSEBasket::getServerListe(2).size(), 5);
    // An entry is a pair of two texts, and the second one is what getStandardServer() returns from
    // the first entry. Here the two must differ.
    QVERIFY(DVSEBasket::getServerListe(2).last().first != DVSEBasket::getServerListe(2).last().second);
    // A generation that does not exist gives an empty list and an empty standard server, so
    // callers have to expect both.
    QVERIFY(DVSEBasket::getServerListe(3).isEmpty());
    QCOMPARE(DVSEBasket::getStandardServer(1), DVSEBasket::getServerListe(1).first().second);
    QVERIFY(DVSEBasket::getStandardServer(7).isEmpty());
}

// Provides main(), which runs the private slots as tests. The moc file has to be included after it
// or at least after the class, because a class with Q_OBJECT in a source file has no header from
// which its meta code could be built.
QTEST_MAIN(TestDVSEBasket)
#include "tst_dvsebasket.moc"
