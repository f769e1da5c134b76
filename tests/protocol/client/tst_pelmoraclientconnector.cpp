/*
 * Sends requests through the client connector to real loopback servers and checks what goes out,
 * what comes back and how each outcome is reported. A test sets the answer for a request kind on
 * m_http or m_tls, builds a connector from a profile and a message, calls the blocking send(), and
 * then compares the recorded stateChanged signals, the connector's outcome getters and the
 * requests the server received. Servers, settings and certificate are shared by all tests; init()
 * resets answers, received requests, time-out and the frozen clock, so the tests do not depend on
 * each other for these.
 */
#include "protocol/client/pelmoraclientconnector.h"
#include "protocol/client/pelmoraclientsettings.h"
#include "protocol/client/pelmoraconfig.h"
#include "protocol/model/messagedocument.h"
#include "tests/support/testenv.h"
#include "tests/support/connectorzustaende.h"
#include "tests/support/grenzentest.h"
#include "tests/support/testpelmoraserver.h"
#include "tests/support/testrelais.h"
#include "tests/support/testzertifikat.h"
#include "tests/support/wartenstopp.h"
#include "utils/datum.h"
#include "utils/tzclock.h"
#include "utils/tzcompression.h"
#include "utils/tzgrenzen.h"
#include "utils/tzlog.h"
#include "utils/tzlogfile.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"
#include "utils/tzwarten.h"

#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QUrlQuery>
#include <QtTest>

#include <limits>
#include <memory>

// QFETCH and addColumn carry table values through QVariant, which needs the type declared to the
// meta-type system. The macro specialises a Qt template and therefore has to stand outside the
// unnamed namespace.
Q_DECLARE_METATYPE(TestRelais::Verhalten)

namespace {

// Supplies the two overrides the connector tests need. The product given here is the same one
// whose store serverOffsetIsStored() reads, and migrate() does nothing, so no version change can
// touch the settings under test.
class TestSettings : public PelmoraClientSettings
{
public:
    TzSettings::Product getProdukt() const override { return TzSettings::PelmoraKordo; }
    void migrate(const TzVersion &, const TzVersion &) override {}
};

// Lets the tests reach the progress slot the way a reply does.
class OffenerConnector : public PelmoraClientConnector
{
public:
    using PelmoraClientConnector::PelmoraClientConnector;
    using PelmoraClientConnector::slotDataReadProgress;
};

using namespace ConnectorZustaende;
// An answer whose message does not carry a genuine response id.
const QString kUnecht = QStringLiteral("hat sich nicht als Pelmora-Server ausgewiesen: seiner Antwort fehlt die gültige "
                                       "Kennung. Pelmora kordo kann nur mit Pelmora-Servern kommunizieren.");
// The time-out names the server that did not answer and the limit.
QString zeitUeberschreitung(const QString &server, int sekunden)
{
    // Each arg() call fills the lowest numbered placeholder still left, so the server has to come
    // first and the seconds second. With 2 the text reads "innerhalb von 2 s".
    return QStringLiteral("Keine Antwort von Pelmora-Server %1 innerhalb von %2 s. Die Übertragung wurde "
                          "abgebrochen.")
        .arg(server)
        .arg(sekunden);
}

} // namespace

// Qt Test pairs a slot with the one of the same name ending in _data and calls it once for each
// row of that table; init() and cleanup() run around every single row, not just around the whole
// function. The members below live as long as the test object, so whatever a test changes in them
// must be undone or reset by init().
class TestPelmoraClientConnector : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void requestUrlHeadersAndCompressedBody();
    void serverUrl_data();
    void serverUrl();
    void credentials_data();
    void credentials();

    void outcome_data();
    void outcome();
    void unbrauchbareAntwort_data();
    void unbrauchbareAntwort();
    void clockCheckBoundary_data();
    void clockCheckBoundary();
    void serverOffsetIsStored();
    void timeOutThroughSetting();
    void fastAnswerIsReturnedWithoutWaitingAnInterval();
    void refusedConnection();
    void ergebnisUnbekannt_data();
    void ergebnisUnbekannt();
    void answerPastItsBound_data();
    void answerPastItsBound();
    void outcomeFieldsResetOnNextSend();
    void nextSendRepeatsTheRequest();
    void bookingGoesOutOnce_data();
    void bookingGoesOutOnce();
    void progress_data();
    void progress();

    void untrustedCertificateIsRefused();
    void trustedCertificateIsAccepted();
    void trustOfAnotherCertificateDoesNotCount();

    void usagePingUrl_data();
    void usagePingUrl();
    void usagePingReachesSite();

    void noSecretsInTheLog();
    void loginFetchesConfiguration();

private:
    // Returns the profile by value, so a test can change server, password or certificate without
    // affecting the next one. With ssl it points to m_tls and carries no trust in that server's
    // certificate; tests that want to get through set p.zertifikat themselves.
    PelmoraClientSettings::Profil profil(bool ssl = false) const;
    // Builds a new message per call. The connector writes its credentials into the message it is
    // given, so a message shared between connectors would carry over attributes of an earlier one.
    MessageDocument anfrage(ClientType client = ClientKordo) const;

    // Its address is handed to PelmoraClientSettings::instance() in initTestCase(), so it has to
    // be a member that lives through all tests and not a local there.
    TestSettings m_settings;
    TestPelmoraServer m_http;
    TestPelmoraServer m_tls;
    // Created in initTestCase() and not with the object, so that a failure to make it is reported
    // as a failed check with its error text.
    std::unique_ptr<TestZertifikat> m_zertifikat;
};

void TestPelmoraClientConnector::initTestCase()
{
    // QSignalSpy keeps signal arguments as QVariant. The state is the first argument of
    // stateChanged, so its type has to be registered before the first spy is made.
    qRegisterMetaType<PelmoraClientConnector::State>();
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    PelmoraClientSettings::instance(&m_settings);

    m_zertifikat.reset(new TestZertifikat);
    QVERIFY2(m_zertifikat->isValid(), qPrintable(m_zertifikat->getFehler()));
    // The certificate is set before start(), so m_tls speaks TLS from its first connection; m_http
    // gets none and stays a plain server.
    m_tls.setTls(m_zertifikat->getZertifikat(), m_zertifikat->getSchluessel());
    QVERIFY(m_http.start());
    QVERIFY(m_tls.start());
}

void TestPelmoraClientConnector::init()
{
    // The server and the client read one clock; frozen at a whole second (as
    // time stamps are written), the clock check compares exact seconds.
    QDateTime jetzt = QDateTime::currentDateTime();
    // A QTime built from three numbers has zero milliseconds: 12:34:56.789 becomes 12:34:56.000.
    // Otherwise the fraction lost in a written time stamp could push a difference of 600 s over
    // the limit.
    jetzt.setTime(QTime(jetzt.time().hour(), jetzt.time().minute(), jetzt.time().second()));
    TzClock::setJetzt(jetzt);
    // timeOutThroughSetting() shortens this value in the shared settings. Without the reset every
    // later test would run with 2 s.
    m_settings.setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);
    // Clearing the received requests lets each test compare anzahlEmpfangen() with an absolute
    // number, whatever ran before it.
    m_http.clearAntworten();
    m_http.clearEmpfangen();
    m_tls.clearAntworten();
    m_tls.clearEmpfangen();
}

void TestPelmoraClientConnector::cleanup()
{
    // Runs after a failed test too, so the clock does not stay frozen at that test's time.
    TzClock::reset();
}

PelmoraClientSettings::Profil TestPelmoraClientConnector::profil(bool ssl) const
{
    return ssl ? m_tls.profil() : m_http.profil();
}

MessageDocument TestPelmoraClientConnector::anfrage(ClientType client) const
{
    return MessageDocument(client, 0);
}

void TestPelmoraClientConnector::requestUrlHeadersAndCompressedBody()
{
    // The id 77 is checked again at the end of this test, which shows that the content came
    // through packing, transfer and parsing unchanged.
    m_http.setAntwort(RequestCreateAuftrag, TestPelmoraServer::Antwort::mitInhalt(
                                                QStringLiteral("<auftrag id=\"77\"/>")));
    MessageDocument nachricht = anfrage();
    PelmoraConfig inhalt;
    nachricht.setContent(&inhalt, PelmoraContent::getProtokollVersion());

    PelmoraClientConnector connector(profil(), nachricht);
    // Both spies have to exist before send(), because send() blocks until the exchange is over and
    // all its signals have gone out by then.
    QSignalSpy spy(&connector, &PelmoraClientConnector::stateChanged);
    QSignalSpy fortschritt(&connector, &PelmoraClientConnector::progressChanged);
    QVERIFY(connector.send(RequestCreateAuftrag));

    QCOMPARE(m_http.anzahlEmpfangen(), 1);
    const TestPelmoraServer::Empfang empfang = m_http.letzterEmpfang();
    // The complaints the server collected about the request are checked first, so a failure prints
    // them and not just a wrong attribute further down.
    QVERIFY2(empfang.fehler.isEmpty(), qPrintable(empfang.fehler.join(QLatin1Char('\n'))));
    QCOMPARE(empfang.http.method, QByteArray("POST"));
    QCOMPARE(empfang.http.path, QStringLiteral("/createauftrag"));
    QCOMPARE(empfang.http.port, int(m_http.port()));
    QVERIFY(!empfang.http.encrypted);
    QCOMPARE(empfang.http.header("Content-Type"), QByteArray("text/xml; charset=utf-8"));
    QCOMPARE(empfang.http.header("Content-Encoding"), QByteArray("gzip"));
    QCOMPARE(empfang.http.header("Accept-Encoding"), QByteArray("gzip"));
    // A gzip stream begins with the bytes 1f 8b. This looks at the body itself, since the header
    // alone would not prove that anything was packed.
    QVERIFY(empfang.http.body.startsWith("\x1f\x8b"));
    QVERIFY(empfang.gzip);
    // The message is serialised only now, after the connector has added its attributes to the
    // shared document. The comparison therefore covers the credentials as well as the content.
    QCOMPARE(empfang.xml, nachricht.toByteArray());

    QCOMPARE(empfang.attribut(QStringLiteral("version")), QStringLiteral("59"));
    QCOMPARE(empfang.attribut(QStringLiteral("type")), QStringLiteral("request"));
    QCOMPARE(empfang.attribut(QStringLiteral("client")), QStringLiteral("kordo"));
    QCOMPARE(empfang.attribut(QStringLiteral("compatibleversion")), QStringLiteral("43"));
    // This account comes from the profile the test server hands out; loginFetchesConfiguration()
    // uses the same pair when it makes the server check the login.
    QCOMPARE(empfang.attribut(QStringLiteral("username")), QStringLiteral("4711"));
    QCOMPARE(empfang.attribut(QStringLiteral("password")), QStringLiteral("Geheim 42"));
    QCOMPARE(empfang.attribut(QStringLiteral("kordoversion")), QStringLiteral("26.10"));
    QVERIFY(!empfang.attribut(QStringLiteral("qtversion")).isEmpty());
    QCOMPARE(empfang.inhalt.documentElement().tagName(), QStringLiteral("config"));

    // Only waiting and end are expected here, although the spy also holds receipt messages, as the
    // check of the last but one signal below shows. The list made by zustaende() is thus free of
    // progress.
    QCOMPARE(zustaende(spy), (Zustaende{{0, kWarten}, {0, kEnde}}));
    // The receipt was reported as it went, ending with all of it.
    QVERIFY(!fortschritt.isEmpty());
    QCOMPARE(fortschritt.last().at(0).toLongLong(), fortschritt.last().at(1).toLongLong());
    // The 100% message has to come directly before the final state, so an observer never sees
    // progress after the end.
    QCOMPARE(spy.at(spy.size() - 2).at(1).toString(), kEmpfangen + QStringLiteral("100%"));
    QVERIFY(!connector.hasFehler());
    QVERIFY(!connector.hasServerMeldung());
    QVERIFY(!connector.isTimeOut());
    QCOMPARE(connector.getResponseVersion().major, 59);
    QCOMPARE(connector.getResponse().getContentDocument().documentElement().attribute(QStringLiteral("id")),
             QStringLiteral("77"));
}

// Without a port in the server text, 8228 applies to plain connections and 9229 to TLS. A port
// given in the text wins, and ssl then decides nothing but the scheme, as in the rows "own port"
// and "IPv6 with port".
void TestPelmoraClientConnector::serverUrl_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("ssl");
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("url");

    QTest::newRow("plain") << "pelmora.example" << false << int(RequestConfig) << "http://pelmora.example:8228/config";
    QTest::newRow("tls") << "pelmora.example" << true << int(RequestCreateAuftrag)
                         << "https://pelmora.example:9229/createauftrag";
    QTest::newRow("address") << "192.168.7.9" << true << int(RequestLagerorte) << "https://192.168.7.9:9229/lagerorte";
    QTest::newRow("own port") << "127.0.0.1:18228" << false << int(RequestArtikelAnfrage)
                              << "http://127.0.0.1:18228/artikelanfrage";
    QTest::newRow("IPv6 with port") << "[::1]:9000" << true << int(RequestConfig) << "https://[::1]:9000/config";
    // The colons of a bare IPv6 address must not be taken for a port separator: "::1" gets
    // brackets and the default port, which gives "[::1]:8228".
    QTest::newRow("IPv6 without port") << "::1" << false << int(RequestConfig) << "http://[::1]:8228/config";
    // A request kind without a resource name still yields a valid address, one whose path is just
    // "/".
    QTest::newRow("kind outside the table") << "srv" << false << 23 << "http://srv:8228/";
}

// getServerUrl() is static and is tested without a connector or a running server; server and ssl
// are the only profile fields filled in for it.
void TestPelmoraClientConnector::serverUrl()
{
    QFETCH(QString, server);
    QFETCH(bool, ssl);
    QFETCH(int, typ);
    QFETCH(QString, url);
    PelmoraClientSettings::Profil p;
    p.server = server;
    p.ssl = ssl;
    QCOMPARE(PelmoraClientConnector::getServerUrl(p, RequestType(typ)).toString(), url);
}

// Which attributes go out depends on the client type as well as on the profile. The rows pin down
// that credentials need both a server and a password, that the customer number and the admin data
// do not appear together, and that missing values leave no empty attribute behind.
void TestPelmoraClientConnector::credentials_data()
{
    QTest::addColumn<int>("client");
    QTest::addColumn<int>("kundennummer");
    QTest::addColumn<QString>("passwort");
    QTest::addColumn<QString>("adminId");
    QTest::addColumn<QString>("kesvanLogin");
    QTest::addColumn<QString>("server");
    // The credential attributes of the root, as "name=value" in this order:
    // username, password, adminid, kesvanlogin; missing ones left out.
    QTest::addColumn<QStringList>("erwartet");

    QTest::newRow("customer") << int(ClientKordo) << 4711 << "pw" << "" << "" << "srv"
                              << QStringList{"username=4711", "password=pw"};
    QTest::newRow("no server, no credentials") << int(ClientKordo) << 4711 << "pw" << "" << "" << ""
                                               << QStringList{};
    QTest::newRow("no password") << int(ClientKordo) << 4711 << "" << "" << "" << "srv" << QStringList{};
    // Customer number 0 counts as none, so username is left out. The admin data stay out as well,
    // because the client is not the ERP app; just the password remains.
    QTest::newRow("customer 0 with admin data") << int(ClientKordo) << 0 << "pw" << "adm" << "lager" << "srv"
                                                << QStringList{"password=pw"};
    // The ERP app identifies itself by its admin data: the customer number 4711 is set in the
    // profile and must still not go out.
    QTest::newRow("ERP app with admin") << int(ClientKesvanApp) << 4711 << "pw" << "adm" << "lager" << "srv"
                                        << QStringList{"password=pw", "adminid=adm", "kesvanlogin=lager"};
    QTest::newRow("ERP app without admin") << int(ClientKesvanApp) << 4711 << "pw" << "" << "" << "srv"
                                           << QStringList{"password=pw"};
    // Blanks around the password are cut off: " pw " goes out as "pw".
    QTest::newRow("kesvan") << int(ClientKesvan) << 12 << " pw " << "" << "" << "srv"
                            << QStringList{"username=12", "password=pw"};
}

void TestPelmoraClientConnector::credentials()
{
    QFETCH(int, client);
    QFETCH(int, kundennummer);
    QFETCH(QString, passwort);
    QFETCH(QString, adminId);
    QFETCH(QString, kesvanLogin);
    QFETCH(QString, server);
    QFETCH(QStringList, erwartet);

    PelmoraClientSettings::Profil p;
    p.kundennummer = kundennummer;
    p.passwort = passwort;
    p.adminId = adminId;
    p.kesvanLogin = kesvanLogin;
    p.server = server;
    const MessageDocument nachricht = anfrage(ClientType(client));
    // Nothing is sent in this test. The constructor alone has to put the attributes in place.
    PelmoraClientConnector connector(p, nachricht);

    // The connector writes into the message it was given (they share the DOM).
    QDomDocument dokument;
    // The message is written out and parsed anew, so the check sees the attributes as they would
    // travel and not the document in memory.
    QVERIFY(dokument.setContent(nachricht.toByteArray()));
    const QDomElement root = dokument.documentElement();
    QStringList gefunden;
    // The fixed order of names makes the list comparable as a whole, so an attribute too many
    // fails the test just like one too few.
    for (const QString &name : {QStringLiteral("username"), QStringLiteral("password"), QStringLiteral("adminid"),
                                QStringLiteral("kesvanlogin")}) {
        if (root.hasAttribute(name))
            gefunden << name + QLatin1Char('=') + root.attribute(name);
    }
    QCOMPARE(gefunden, erwartet);
    // The Qt version goes out even in the rows that expect no credentials at all.
    QVERIFY(root.hasAttribute(QStringLiteral("qtversion")));
}

// In these rows state 0 is success, 1 a failed exchange and 3 something said by or about the
// server. The two flags follow from that: hasFehler belongs to state 1, hasServerMeldung to state
// 3, and no row sets both.
void TestPelmoraClientConnector::outcome_data()
{
    using Antwort = TestPelmoraServer::Antwort;
    QTest::addColumn<Antwort>("antwort");
    QTest::addColumn<bool>("ergebnis");
    QTest::addColumn<int>("zustand");
    QTest::addColumn<QString>("meldung"); // the last message; "*" followed by a part for a contained text
    QTest::addColumn<bool>("fehler");     // hasFehler
    QTest::addColumn<bool>("serverMeldung");

    QTest::newRow("success") << Antwort::mitInhalt(QStringLiteral("<config/>")) << true << 0 << kEnde << false << false;

    // The blanks around the text are part of the test: "  Kunde gesperrt " must reach the user
    // trimmed, below the introducing line.
    QTest::newRow("server error") << Antwort::mitFehlermeldung(QStringLiteral("  Kunde gesperrt ")) << false << 3
                                  << "Folgender Fehler wurde vom Server gemeldet:\nKunde gesperrt" << false << true;

    // The id 123 alone would lead to the text of kUnecht. The server's own message must still come
    // through, because it tells the user more than the failed identity check.
    Antwort fehlerOhneId = Antwort::mitFehlermeldung(QStringLiteral("Wartung"));
    fehlerOhneId.responseId = QStringLiteral("123");
    QTest::newRow("server error beats peer check") << fehlerOhneId << false << 3
                                                   << "Folgender Fehler wurde vom Server gemeldet:\nWartung" << false
                                                   << true;

    Antwort falscheId;
    falscheId.responseId = QStringLiteral("123456");
    QTest::newRow("wrong response id") << falscheId << false << 3 << "*" + kUnecht << false << true;

    Antwort ohneId;
    ohneId.responseId = QString(QLatin1String(""));
    QTest::newRow("no response id") << ohneId << false << 3 << "*" + kUnecht << false << true;

    // The content is the same as in the success row, but it travels unpacked. Packing is optional
    // for a reply as long as its header agrees.
    Antwort ohneGzip = Antwort::mitInhalt(QStringLiteral("<config/>"));
    ohneGzip.gzip = false;
    QTest::newRow("reply without gzip header") << ohneGzip << true << 0 << kEnde << false << false;

    // rohBody takes the place of the whole message, so there is neither a response id nor a
    // pelmora root. With gzip off, the bytes go out exactly as written here.
    Antwort keinXml;
    keinXml.rohBody = QByteArrayLiteral("<html>Hier ist kein Pelmora-Server</html>");
    keinXml.gzip = false;
    QTest::newRow("another kind of server") << keinXml << false << 3 << "*hat eine Webseite geantwortet" << false
                                            << true;

    Antwort kaputt;
    kaputt.rohBody = QByteArrayLiteral("kein gzip");
    kaputt.gzip = false;
    // The header promises gzip while the body is plain text. This is the counterpart of the row
    // without the header: there plain bytes are fine, here unpacking has to fail and be reported
    // as such.
    kaputt.headers << qMakePair(QByteArrayLiteral("Content-Encoding"), QByteArrayLiteral("gzip"));
    QTest::newRow("gzip header on plain bytes") << kaputt << false << 3 << "*lässt sich aber nicht entpacken" << false
                                                << true;

    Antwort http500 = Antwort::mitInhalt(QStringLiteral("<config/>"));
    // The body would be a perfectly good answer. The status has to decide before the content is
    // looked at, hence state 1 and not success.
    http500.status = 500;
    QTest::newRow("HTTP error") << http500 << false << 1 << "*HTTP-Status-Code 500" << true << false;

    Antwort ohneZeit = Antwort::mitInhalt(QStringLiteral("<config/>"));
    ohneZeit.ohneZeitstempel = true;
    QTest::newRow("no time stamp skips the clock check") << ohneZeit << true << 0 << kEnde << false << false;
}

void TestPelmoraClientConnector::outcome()
{
    QFETCH(TestPelmoraServer::Antwort, antwort);
    QFETCH(bool, ergebnis);
    QFETCH(int, zustand);
    QFETCH(QString, meldung);
    QFETCH(bool, fehler);
    QFETCH(bool, serverMeldung);

    m_http.setAntwort(RequestConfig, antwort);
    PelmoraClientConnector connector(profil(), anfrage());
    QSignalSpy spy(&connector, &PelmoraClientConnector::stateChanged);

    QCOMPARE(connector.send(RequestConfig), ergebnis);

    const Zustaende liste = zustaende(spy);
    // Exactly two entries, waiting and the outcome: no failure may be reported twice or followed
    // by an end message.
    QCOMPARE(liste.size(), 2);
    QCOMPARE(liste.first(), qMakePair(0, kWarten));
    QCOMPARE(liste.last().first, zustand);
    // For a contained text the mark is cut off with mid(1) before the search. The other rows
    // compare the whole message, so additional words fail them.
    if (meldung.startsWith(QLatin1Char('*')))
        QVERIFY2(liste.last().second.contains(meldung.mid(1)), qPrintable(liste.last().second));
    else
        QCOMPARE(liste.last().second, meldung);
    QCOMPARE(connector.hasFehler(), fehler);
    QCOMPARE(connector.hasServerMeldung(), serverMeldung);
    // The getters must repeat the text of the last signal, so that code which looks after send()
    // and code which listens to stateChanged show the same words.
    if (fehler)
        QCOMPARE(connector.getFehler(), liste.last().second);
    if (serverMeldung)
        QCOMPARE(connector.getServerMeldung(), liste.last().second);
    QVERIFY(!connector.isTimeOut());
    QVERIFY(!connector.hasZertifikatFehler());
}

// Each row gives the raw answer and the phrases the message must contain. The last phrase is
// mostly the advice, and it differs by cause: try again for damaged answers, check the address
// where something else than a Pelmora server replied.
void TestPelmoraClientConnector::unbrauchbareAntwort_data()
{
    using Antwort = TestPelmoraServer::Antwort;
    QTest::addColumn<Antwort>("antwort");
    QTest::addColumn<QStringList>("worte"); // what happened, then what to do
    // Makes an answer whose body goes out byte for byte, without the frame of a message and
    // unpacked.
    const auto roh = [](const QByteArray &body) {
        Antwort antwort;
        antwort.rohBody = body;
        antwort.gzip = false;
        return antwort;
    };
    const QString erneut = QStringLiteral("Versuchen Sie es erneut; tritt der Fehler wieder auf, wenden Sie sich an "
                                          "Ihren Großhändler.");
    const QString adresse = QStringLiteral("Prüfen Sie die Serveradresse im Verbindungsprofil.");
    const QByteArray kopf = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

    QTest::newRow("leer") << roh(QByteArray("")) << QStringList{"hat eine leere Antwort gesendet.", erneut};
    // The text stops inside a start tag, as after a transfer that broke off, so the parser meets
    // the end before the root element is closed.
    QTest::newRow("abgebrochen") << roh(kopf + "<pelmora type=\"response\"><content><config")
                                 << QStringList{"ist unvollständig oder kein gültiges XML.", erneut};
    // The bytes ff and fe cannot occur in UTF-8. The XML around them is well formed, so the
    // encoding is the one thing wrong with this answer.
    QTest::newRow("kein UTF-8") << roh(kopf + "<pelmora type=\"response\"><content><config name=\"\xff\xfe\"/>"
                                              "</content></pelmora>")
                                << QStringList{"enthält Zeichen, die kein gültiges UTF-8 sind", erneut};
    // Each level multiplies the text by ten: a has 10 characters, b has 100, c has 1000, and
    // further levels would grow without bound. The expected words name the document type
    // declaration, so it is the declaration that is refused and not the size it leads to.
    QTest::newRow("Entitäten ohne Ende")
        << roh(kopf + "<!DOCTYPE pelmora [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><pelmora type=\"response\">&c;</pelmora>")
        << QStringList{"enthält eine Dokumenttyp-Deklaration", erneut};
    // Resolved, this entity would draw a local file into the message. The expected phrase is the
    // same as in the row above, so any declaration is turned down whatever its entities are for.
    QTest::newRow("Entität aus einer Datei")
        << roh(kopf + "<!DOCTYPE pelmora [<!ENTITY datei SYSTEM \"file:///etc/passwd\">]>"
                      "<pelmora type=\"response\">&datei;</pelmora>")
        << QStringList{"enthält eine Dokumenttyp-Deklaration", erneut};
    // This page starts with a DOCTYPE too, yet it must be reported as a web page. Recognising HTML
    // therefore has to take precedence over the complaint about the declaration, since the advice
    // about address and proxy is what helps here.
    QTest::newRow("Webseite, kein XML")
        << roh("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Anmeldung</title></head><body>WLAN</body>")
        << QStringList{"hat eine Webseite geantwortet",
                       "Prüfen Sie die Serveradresse im Verbindungsprofil und die Proxy-Einstellungen"};
    // Well formed XML from another service. The message quotes the root element it found, and the
    // advice turns to the address, because asking the same server again would not help.
    QTest::newRow("anderer Dienst") << roh(kopf + "<soap:Envelope xmlns:soap=\"urn:x\"><soap:Body/></soap:Envelope>")
                                    << QStringList{"ist keine Nachricht eines Pelmora-Servers (ihr erstes Element "
                                                   "heißt \"soap:Envelope\").",
                                                   adresse};
    Antwort falscheId;
    falscheId.responseId = QStringLiteral("123456");
    QTest::newRow("falsche Kennung") << falscheId << QStringList{kUnecht, adresse};
    Antwort kaputt = roh("kein gzip");
    kaputt.headers << qMakePair(QByteArrayLiteral("Content-Encoding"), QByteArrayLiteral("gzip"));
    QTest::newRow("falsch gepackt") << kaputt << QStringList{"lässt sich aber nicht entpacken: sie ist beschädigt.",
                                                             erneut};
    Antwort http = roh(QByteArray(""));
    http.status = 301;
    // Nothing listens for the test at this target. The check rests on the message alone, which
    // must quote the address the answer pointed to.
    http.headers << qMakePair(QByteArrayLiteral("Location"), QByteArrayLiteral("http://127.0.0.1:1/config"));
    QTest::newRow("Umleitung auf http")
        << http
        << QStringList{"hat die Anfrage an eine andere Adresse umgeleitet: http://127.0.0.1:1/config.",
                       "und erst recht nicht unverschlüsselt",
                       "Prüfen Sie die Serveradresse und die Verschlüsselung (SSL) im Verbindungsprofil",
                       "Ihr Passwort wurde nicht abgelehnt."};
    Antwort anderswo = roh(QByteArray(""));
    anderswo.status = 302;
    // The target is encrypted this time and the redirect is still not followed: the password may
    // go to the address in the profile and nowhere else.
    anderswo.headers << qMakePair(QByteArrayLiteral("Location"), QByteArrayLiteral("https://127.0.0.1:2/config"));
    QTest::newRow("Umleitung anderswohin")
        << anderswo
        << QStringList{"hat die Anfrage an eine andere Adresse umgeleitet: https://127.0.0.1:2/config. Pelmora kordo "
                       "folgt keiner Umleitung, damit Passwort und Aufträge nur an die Adresse des Profils gehen.",
                       "Ihr Passwort wurde nicht abgelehnt."};
}

// An answer that is no usable message of a Pelmora server says what came
// and what to do, never that the server refused anything.
void TestPelmoraClientConnector::unbrauchbareAntwort()
{
    QFETCH(TestPelmoraServer::Antwort, antwort);
    QFETCH(QStringList, worte);

    m_http.setAntwort(RequestConfig, antwort);
    PelmoraClientConnector connector(profil(), anfrage());
    QSignalSpy spy(&connector, &PelmoraClientConnector::stateChanged);

    QVERIFY(!connector.send(RequestConfig));
    QCOMPARE(zustaende(spy).last().first, 3);
    const QString meldung = connector.getServerMeldung();
    // The peer may be named at the start, after " von " or after "Statt ", depending on how the
    // sentence is built. One of the three has to hold, so no message leaves open which server it
    // speaks of.
    QVERIFY2(meldung.startsWith(connector.getGegenstelle()) || meldung.contains(QStringLiteral(" von ")
                                                                              + connector.getGegenstelle())
                 || meldung.contains(QStringLiteral("Statt ") + connector.getGegenstelle()),
             qPrintable(meldung));
    for (const QString &wort : worte)
        QVERIFY2(meldung.contains(wort), qPrintable(meldung + QStringLiteral("\n--- fehlt: ") + wort));
    // Callers use this to tell a refusal from an answer that cannot be used. If it were true here,
    // a web page from a proxy would look like a rejected login.
    QVERIFY(!connector.isAbgelehnt());
    QVERIFY(!connector.hasFehler());
}

// The limit of 10 minutes is 600 s and is itself still allowed, in both directions: 600 passes and
// 601 fails, -600 passes and -601 fails.
void TestPelmoraClientConnector::clockCheckBoundary_data()
{
    QTest::addColumn<int>("versatz");
    QTest::addColumn<bool>("ergebnis");
    QTest::newRow("in step") << 0 << true;
    QTest::newRow("600 s ahead") << 600 << true;
    QTest::newRow("601 s ahead") << 601 << false;
    QTest::newRow("600 s behind") << -600 << true;
    QTest::newRow("601 s behind") << -601 << false;
    QTest::newRow("a day ahead") << 86400 << false;
}

void TestPelmoraClientConnector::clockCheckBoundary()
{
    QFETCH(int, versatz);
    QFETCH(bool, ergebnis);

    TestPelmoraServer::Antwort antwort = TestPelmoraServer::Antwort::mitInhalt(QStringLiteral("<config/>"));
    // Shifts the time stamp the server writes. Since init() froze the clock both sides read, the
    // connector sees exactly this difference, without any running time added.
    antwort.zeitVersatz = versatz;
    m_http.setAntwort(RequestConfig, antwort);
    PelmoraClientConnector connector(profil(), anfrage());
    QSignalSpy spy(&connector, &PelmoraClientConnector::stateChanged);

    QCOMPARE(connector.send(RequestConfig), ergebnis);
    if (ergebnis) {
        QCOMPARE(spy.last().at(0).toInt(), 0);
        return;
    }
    // The clock still stands, so this is the very time the connector compared. At 12:00:00 and an
    // offset of 601 the text has to name 12:10:01 for the server and 12:00:00 for this station.
    const QDateTime jetzt = TzClock::jetzt();
    const QString erwartet =
        QStringLiteral("Die Verbindung kann nicht hergestellt werden, da die Zeitdifferenz zum Pelmora-Server mehr als "
                       "10 Minuten beträgt. Die aktuelle Zeit des Servers ist: %1, die aktuelle Zeit dieser "
                       "Arbeitsstation ist: %2")
            .arg(jetzt.addSecs(versatz).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
                 jetzt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    QCOMPARE(spy.last().at(0).toInt(), 1);
    QCOMPARE(spy.last().at(1).toString(), erwartet);
    QCOMPARE(connector.getFehler(), erwartet);
    // The reply is still there to look at.
    QCOMPARE(connector.getResponse().getContentDocument().documentElement().tagName(), QStringLiteral("config"));
}

// A reply with a time stamp stores the server's distance from UTC, a reply without one sets it
// back to 0. The second half needs the first: without a value stored before, the reset could not
// be seen.
void TestPelmoraClientConnector::serverOffsetIsStored()
{
    TzSettings *store = TzSettings::instance(TzSettings::PelmoraKordo);
    TestPelmoraServer::Antwort antwort;
    // 300 s lies within the 600 s of the clock check, so the exchange succeeds and the offset is
    // stored on the normal path.
    antwort.zeitVersatz = 300;
    m_http.setAntwort(RequestConfig, antwort);
    {
        PelmoraClientConnector connector(profil(), anfrage());
        QVERIFY(connector.send(RequestConfig));
    }
    const int offset = TzClock::jetzt().offsetFromUtc();
    // The stored value is the local UTC offset plus the server's deviation. At UTC+1 that is 3600
    // + 300 = 3900.
    QCOMPARE(store->getInt(QStringLiteral("ServerUTCOffsetSekunden")), offset + 300);

    // The answer still carries the offset of 300 s, but without a time stamp it cannot reach the
    // client.
    antwort.ohneZeitstempel = true;
    m_http.setAntwort(RequestConfig, antwort);
    PelmoraClientConnector connector(profil(), anfrage());
    QVERIFY(connector.send(RequestConfig));
    // The default of -1 tells a stored 0 from a missing entry; with a default of 0 the check would
    // pass even if the entry had simply been removed.
    QCOMPARE(store->getInt(QStringLiteral("ServerUTCOffsetSekunden"), -1), 0);
}

void TestPelmoraClientConnector::timeOutThroughSetting()
{
    // Short against the two minutes of the default, yet long enough for the
    // request to reach the server on a loaded machine or a sanitized build.
    m_settings.setServerTimeOut(2000);
    m_http.setAntwort(RequestArtikelAnfrage, TestPelmoraServer::Antwort::stille());
    PelmoraClientConnector connector(profil(), anfrage());
    QSignalSpy spy(&connector, &PelmoraClientConnector::stateChanged);

    QElapsedTimer uhr;
    uhr.start();
    QVERIFY(!connector.send(RequestArtikelAnfrage));
    // 20 s leaves plenty of room above the 2 s set here and stays far below the two minutes of the
    // default, so a slow machine passes and an ignored setting does not.
    QVERIFY2(uhr.elapsed() < 20000, "the shortened time-out was not used");

    // The request did reach the server. The time-out therefore concerns the answer, and that is
    // why the outcome counts as unknown further down.
    QCOMPARE(m_http.anzahlEmpfangen(), 1);
    // The setting is in milliseconds, the message in seconds: 2000 becomes "2 s".
    const QString kTimeOut = zeitUeberschreitung(m_http.serverText(), 2);
    QCOMPARE(zustaende(spy).last(), qMakePair(2, kTimeOut));
    QVERIFY(connector.isTimeOut());
    QVERIFY(connector.hasFehler());
    QCOMPARE(connector.getFehler(), kTimeOut);
    QVERIFY(!connector.hasServerMeldung());
    // The server may have carried it out after all.
    QVERIFY(connector.isErgebnisUnbekannt());
    QVERIFY(!connector.isAbgebrochen());
}

// Whether a failed exchange may still have been carried out by the server:
// after a stopped wait or a connection closed once the request was read, it
// may; after an answer, a refused connection or an HTTP error it was not.
// Of a request that changes something, an answer that says nothing of what
// the server did leaves it unknown as well: one that broke off, a server
// error that may follow the work (not 503, "unavailable"), one under a
// clock too far off that is no refusal, one that is no Pelmora message; a
// client error status is no such answer. A stopped wait is its own outcome,
// with a text that says so; only of a request that changes something it
// says that its outcome is unknown.
void TestPelmoraClientConnector::ergebnisUnbekannt_data()
{
    using Antwort = TestPelmoraServer::Antwort;
    QTest::addColumn<Antwort>("antwort");
    QTest::addColumn<bool>("erreichbar");
    QTest::addColumn<bool>("stoppen");
    QTest::addColumn<int>("zustand");
    QTest::addColumn<bool>("unbekannt");

    QTest::newRow("answer") << Antwort::mitInhalt(QStringLiteral("<config/>")) << true << false << 0 << false;
    QTest::newRow("server message") << Antwort::mitFehlermeldung(QStringLiteral("gesperrt")) << true << false << 3
                                    << false;
    Antwort http503;
    http503.status = 503;
    QTest::newRow("HTTP error") << http503 << true << false << 1 << false;
    // The answer in this row is never used: erreichbar is false, so the test replaces the server
    // address by one that cannot be reached.
    QTest::newRow("refused") << Antwort() << false << false << 1 << false;
    Antwort geschlossen;
    geschlossen.schliessen = true;
    QTest::newRow("closed after the request") << geschlossen << true << false << 1 << true;
    QTest::newRow("wait stopped") << Antwort::stille() << true << true << 4 << true;
    // The same values as in the row above. The ending "an order" of the row name is what makes the
    // test send a changing request, so renaming a row can change what it checks.
    QTest::newRow("wait stopped, an order") << Antwort::stille() << true << true << 4 << true;
    QTest::newRow("HTTP error, an order") << http503 << true << false << 1 << false;
    // These statuses may come from a server or gateway after the work was done, so an order's fate
    // is open even though the exchange failed with state 1. The 503 row above is the exception.
    for (const int status : { 500, 502, 504 }) {
        Antwort fehler = Antwort::mitInhalt(QStringLiteral("<belegliste/>"));
        fehler.status = status;
        QTest::newRow(qPrintable(QStringLiteral("server error %1, an order").arg(status)))
            << fehler << true << false << 1 << true;
    }
    Antwort fehlt = Antwort::mitInhalt(QStringLiteral("<belegliste/>"));
    fehlt.status = 404;
    QTest::newRow("client error, an order") << fehlt << true << false << 1 << false;
    // The line breaks in the middle of an answer that had begun well.
    Antwort abgerissen;
    abgerissen.gzip = false;
    abgerissen.rohBody = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><pelmora";
    // The header announces 4000 bytes, far more than the body has, and the connection closes after
    // it. The client thus knows that the answer is incomplete and does not take it for a short
    // one.
    abgerissen.headers = { { "Content-Length", "4000" }, { "Connection", "close" } };
    QTest::newRow("answer broken off") << abgerissen << true << false << 1 << false;
    QTest::newRow("answer broken off, an order") << abgerissen << true << false << 1 << true;
    Antwort fremd;
    fremd.gzip = false;
    fremd.rohBody = "<html><body>Der Inhalt wurde blockiert.</body></html>";
    QTest::newRow("no Pelmora message") << fremd << true << false << 3 << false;
    // The answer and the state are the same as for the configuration request above. What differs
    // is the doubt: a page put in between says nothing about whether the order got through.
    QTest::newRow("no Pelmora message, an order") << fremd << true << false << 3 << true;
    Antwort uhr = Antwort::mitInhalt(QStringLiteral("<belegliste/>"));
    // An hour is well beyond the 600 s allowed, so the clock check fails although the answer
    // itself would be good. The order may have been carried out all the same.
    uhr.zeitVersatz = 3600;
    QTest::newRow("clock an hour off, an order") << uhr << true << false << 1 << true;
    // The clock error decides the state, which is 1 and not 3. The refusal in the answer still
    // counts for the other question: a refused order was not carried out, so nothing is unknown.
    Antwort uhrAbgewiesen = Antwort::mitFehlermeldung(QStringLiteral("gesperrt"));
    uhrAbgewiesen.zeitVersatz = 3600;
    QTest::newRow("clock an hour off, refused, an order") << uhrAbgewiesen << true << false << 1 << false;
}

void TestPelmoraClientConnector::ergebnisUnbekannt()
{
    QFETCH(TestPelmoraServer::Antwort, antwort);
    QFETCH(bool, erreichbar);
    QFETCH(bool, stoppen);
    QFETCH(int, zustand);
    QFETCH(bool, unbekannt);
    // An order changes something on the server; the configuration only reads.
    const RequestType typ = QByteArray(QTest::currentDataTag()).endsWith("an order") ? RequestCreateAuftrag
                                                                                      : RequestConfig;

    m_http.setAntwort(typ, antwort);
    PelmoraClientSettings::Profil p = profil();
    if (!erreichbar)
        p.server = TestPelmoraServer::unerreichbarerServer();
    // Exists just in the rows that stop the wait, and is made before send(), because send() blocks
    // and nothing after it could interrupt the wait.
    std::unique_ptr<WartenStopp> stopp(stoppen ? new WartenStopp(&m_http) : nullptr);
    PelmoraClientConnector connector(p, anfrage());
    QSignalSpy spy(&connector, &PelmoraClientConnector::stateChanged);
    // State 0 is the one state for which send() returns true; every other state in the table is a
    // failure.
    QCOMPARE(connector.send(typ), zustand == 0);
    QCOMPARE(zustaende(spy).last().first, zustand);
    QCOMPARE(connector.isErgebnisUnbekannt(), unbekannt);
    QCOMPARE(connector.isAbgebrochen(), zustand == PelmoraClientConnector::Abgebrochen);
    QVERIFY(!connector.isTimeOut());
    if (zustand == PelmoraClientConnector::Abgebrochen) {
        // The wait must have been announced once, with the name of the server, since a user who
        // may stop it needs to know what is being waited for.
        QCOMPARE(stopp->gegenstellen, QStringList{ "Pelmora-Server " + p.server });
        // The added sentence depends on the kind of request and not on isErgebnisUnbekannt(): that
        // is true for the stopped configuration request as well, but there the doubt has no
        // consequence and the text keeps silent.
        const QString text =
            QStringLiteral("Nicht mehr auf die Antwort von Pelmora-Server %1 gewartet.").arg(p.server)
            + (typ == RequestCreateAuftrag ? QStringLiteral(" Ob der Server die Anfrage ausgeführt hat, ist unbekannt.")
                                           : QString());
        QCOMPARE(zustaende(spy).last().second, text);
        QVERIFY(connector.hasFehler());
        QCOMPARE(connector.getFehler(), text);
        // Stopping the wait neither withdraws the request nor sends it again.
        QCOMPARE(m_http.anzahlEmpfangen(), 1);
    }
}

// An answer that is larger than any real one, on the wire or once inflated,
// is let go as it comes, with memory flat, and the exchange fails in words
// that name the server; of an order, whether the server booked it is unknown.
void TestPelmoraClientConnector::answerPastItsBound_data()
{
    using Antwort = TestPelmoraServer::Antwort;
    QTest::addColumn<Antwort>("antwort");
    QTest::addColumn<bool>("speicherFlach");

    Antwort bombe;
    bombe.gzip = false;
    // 1536 MiB once inflated, against 128 MiB allowed for an answer. The packed form is small
    // enough to pass any limit on the received bytes, so the limit has to be applied while
    // unpacking.
    bombe.rohBody = entpackBombe(qint64(1536) * 1024 * 1024);
    bombe.headers << qMakePair(QByteArrayLiteral("Content-Encoding"), QByteArrayLiteral("gzip"));
    QTest::newRow("1.5 MB that inflate to 1.5 GB") << bombe << true;
    QTest::newRow("1.5 MB that inflate to 1.5 GB, an order") << bombe << true;
    // The server's own copy of the body is in this process too: only the
    // words and the outcome count here.
    Antwort gross;
    gross.gzip = false;
    // One MiB above the limit, so 129 MiB with 128 allowed. Nothing is packed here, which puts the
    // limit on the received bytes to the test.
    gross.rohBody = QByteArray(int(Tz::MaxAntwortBytes + 1024 * 1024), 'x');
    QTest::newRow("a plain answer of 129 MiB") << gross << false;
    QTest::newRow("a plain answer of 129 MiB, an order") << gross << false;
}

void TestPelmoraClientConnector::answerPastItsBound()
{
    QFETCH(TestPelmoraServer::Antwort, antwort);
    QFETCH(bool, speicherFlach);
    // As in ergebnisUnbekannt(), the ending of the row name selects the request kind.
    const bool auftrag = QByteArray(QTest::currentDataTag()).endsWith("an order");
    const RequestType typ = auftrag ? RequestCreateAuftrag : RequestArtikelAnfrage;
    m_http.setAntwort(typ, antwort);
    // Lets go of this function's own reference to the large body; the server has its answer by
    // now.
    antwort = TestPelmoraServer::Antwort();

    // A peak value only ever rises. Without setting it back, memory used by earlier tests or by
    // building the table would hide what this exchange takes.
    QVERIFY2(setzeSpitzenSpeicherZurueck(), "the peak memory cannot be counted anew");
    const qint64 vorher = spitzenSpeicher();
    PelmoraClientConnector connector(profil(), anfrage());
    QSignalSpy spy(&connector, &PelmoraClientConnector::stateChanged);
    QVERIFY(!connector.send(typ));

    const QString text = QStringLiteral("Die Antwort von Pelmora-Server %1 ist größer als 128,0 MiB und wurde deshalb "
                                        "nicht angenommen. Bitte melden Sie das dem Betreiber des Servers.")
                             .arg(m_http.serverText());
    QCOMPARE(zustaende(spy).last(), qMakePair(int(PelmoraClientConnector::Fehler), text));
    QCOMPARE(connector.getFehler(), text);
    // Size alone says nothing about what the server did, so the kind of request decides: unknown
    // for the order, not for the article request.
    QCOMPARE(connector.isErgebnisUnbekannt(), auftrag);
    QVERIFY(!connector.isTimeOut());
    // The part received before the limit was hit must not be left behind as a response that looks
    // usable.
    QVERIFY(!connector.getResponse().hasContent());
    if (speicherFlach && kSpeicherZaehlt) {
        const qint64 zuwachs = spitzenSpeicher() - vorher;
        // Allows 128 MiB for the answer itself plus 64 MiB for buffers, 192 MiB in all. Inflating
        // the whole body would take 1536 MiB and clearly fail.
        QVERIFY2(zuwachs <= Tz::MaxAntwortBytes + 64 * 1024 * 1024,
                 qPrintable(QStringLiteral("peak grew by %1 MiB").arg(zuwachs / 1024 / 1024)));
    }
    // Gives the large body back right away and does not keep it until the next init().
    m_http.clearAntworten();
}

void TestPelmoraClientConnector::fastAnswerIsReturnedWithoutWaitingAnInterval()
{
    // An exchange with a loopback server that answers at once must cost less
    // than one wait interval: a wait that pauses before it looks again spends
    // at least one interval on every exchange, so even the quickest of ten
    // shows it on a busy machine.
    constexpr int Anzahl = 10;
    TestPelmoraServer &server = m_http;
    server.setAntwort(RequestConfig, TestPelmoraServer::Antwort::mitInhalt(QStringLiteral("<config/>")));

    const PelmoraClientSettings::Profil p = profil();
    // Starts at the largest value so that the first measurement replaces it. The minimum is taken
    // because a busy machine can slow down single rounds but cannot make one faster than the code
    // allows.
    qint64 kuerzeste = std::numeric_limits<qint64>::max();
    for (int i = 0; i < Anzahl; ++i) {
        // Each round uses a new connector and message, so the figure covers a full exchange
        // including the set-up of its request.
        PelmoraClientConnector connector(p, anfrage());
        QSignalSpy spy(&connector, &PelmoraClientConnector::stateChanged);
        QElapsedTimer uhr;
        uhr.start();
        QVERIFY2(connector.send(RequestConfig), qPrintable(connector.getFehler()));
        kuerzeste = qMin(kuerzeste, uhr.elapsed());
        // send returns with the exchange complete and its outcome reported.
        QCOMPARE(zustaende(spy).last(), qMakePair(0, kEnde));
        QCOMPARE(connector.getResponse().getContentDocument().documentElement().tagName(), QStringLiteral("config"));
    }
    QCOMPARE(server.anzahlEmpfangen(), Anzahl);
    // The limit is read from the connector and not written as a number, so the test stays valid
    // when the interval is changed.
    QVERIFY2(kuerzeste < PelmoraClientConnector::getWarteIntervall(),
             qPrintable(QStringLiteral("the quickest exchange took %1 ms").arg(kuerzeste)));
}

void TestPelmoraClientConnector::refusedConnection()
{
    // A port that was free a moment ago and has no listener now.
    QTcpServer frei;
    // Without a port number listen() lets the system pick a free one. It has to be read before
    // close(), which gives it up.
    QVERIFY(frei.listen(QHostAddress::LocalHost));
    const quint16 port = frei.serverPort();
    frei.close();

    PelmoraClientSettings::Profil p = profil();
    p.server = QStringLiteral("127.0.0.1:") + QString::number(port);
    PelmoraClientConnector connector(p, anfrage());
    QSignalSpy spy(&connector, &PelmoraClientConnector::stateChanged);
    QVERIFY(!connector.send(RequestConfig));
    QCOMPARE(spy.last().at(0).toInt(), 1);
    QVERIFY(connector.hasFehler());
    // The text comes from the network layer and can differ between platforms, so the test demands
    // just that getter and signal agree.
    QCOMPARE(connector.getFehler(), spy.last().at(1).toString());
    QVERIFY(!connector.isTimeOut());
}

// The same connector is used twice, first for a refused and then for a successful request. A
// leftover of the first would make the second look failed.
void TestPelmoraClientConnector::outcomeFieldsResetOnNextSend()
{
    m_http.setAntwort(RequestConfig, TestPelmoraServer::Antwort::mitFehlermeldung(QStringLiteral("einmal")));
    PelmoraClientConnector connector(profil(), anfrage());
    QVERIFY(!connector.send(RequestConfig));
    QVERIFY(connector.hasServerMeldung());

    m_http.setAntwort(RequestConfig, TestPelmoraServer::Antwort::mitInhalt(QStringLiteral("<config/>")));
    QVERIFY(connector.send(RequestConfig));
    QVERIFY(!connector.hasServerMeldung());
    QVERIFY(!connector.hasFehler());
    QCOMPARE(m_http.anzahlEmpfangen(), 2);
}

// The request goes out the same again on the next send of the connector,
// whose document was let go after the first.
void TestPelmoraClientConnector::nextSendRepeatsTheRequest()
{
    m_http.setAntwort(RequestCreateAuftrag,
                      TestPelmoraServer::Antwort::mitInhalt(QStringLiteral("<belegliste/>")));
    MessageDocument nachricht = anfrage();
    PelmoraConfig inhalt;
    nachricht.setContent(&inhalt, PelmoraContent::getProtokollVersion());
    PelmoraClientConnector connector(profil(), nachricht);
    QVERIFY(connector.send(RequestCreateAuftrag));
    // Copied before the second send(), because letzterEmpfang() then returns the newer request.
    const TestPelmoraServer::Empfang erster = m_http.letzterEmpfang();
    QVERIFY(connector.send(RequestCreateAuftrag));
    const TestPelmoraServer::Empfang zweiter = m_http.letzterEmpfang();

    QCOMPARE(m_http.anzahlEmpfangen(), 2);
    QVERIFY2(zweiter.fehler.isEmpty(), qPrintable(zweiter.fehler.join(QLatin1Char('\n'))));
    // Checked apart from the comparison below, so that two equally empty requests cannot pass as a
    // repetition.
    QVERIFY(!zweiter.inhalt.documentElement().isNull());
    QCOMPARE(zweiter.xml, erster.xml);
}

// A request that changes something on the server goes out once per send,
// whatever became of its connection: an answer lost on the way back leaves
// its outcome unknown, also when the server is gone right after it. Only a
// request that reads may go again (and then is answered). The kinds the
// client does not send yet are held to the same rule by their kind.
void TestPelmoraClientConnector::bookingGoesOutOnce_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<bool>("aendert");
    QTest::addColumn<TestRelais::Verhalten>("verhalten");

    // The kinds that change something on the server; all others in the loop are expected to be
    // repeatable. A new kind that changes something has to be added here and treated the same way
    // by isWiederholbar(), otherwise the first check of its rows fails.
    const QList<int> aendernd{ RequestArtikelUpdate, RequestCreateAuftrag, RequestBelegZugriffscode,
                               RequestBelegUpdate, RequestBelegKundenwechsel, RequestCreateKunde,
                               RequestUpdateKunde, RequestZugangsdaten, RequestGutschein,
                               RequestBelegBemerkung, RequestZahlung, RequestAppChannel, RequestReklamation };
    // In both cases the request reaches the server and its answer is dropped. They differ in what
    // a second attempt meets: the first lets it through, the other turns it away.
    for (const TestRelais::Verhalten verhalten : { TestRelais::AntwortVerwerfen, TestRelais::AntwortVerwerfenUndAbweisen }) {
        // Walks through the enumeration by value, so kinds that the client does not use yet are
        // covered too. A kind placed after RequestLagerorte would need a new upper end here.
        for (int typ = RequestOhneRessource; typ <= RequestLagerorte; ++typ) {
            const QString name = (typ == RequestOhneRessource ? QStringLiteral("(root)") : getRequestKey(RequestType(typ)))
                                 + (verhalten == TestRelais::AntwortVerwerfen ? QStringLiteral(", answer lost")
                                                                              : QStringLiteral(", then refused"));
            QTest::newRow(qPrintable(name)) << typ << aendernd.contains(typ) << verhalten;
        }
    }
}

void TestPelmoraClientConnector::bookingGoesOutOnce()
{
    QFETCH(int, typ);
    QFETCH(bool, aendert);
    QFETCH(TestRelais::Verhalten, verhalten);

    QCOMPARE(PelmoraClientConnector::isWiederholbar(RequestType(typ)), !aendert);
    TestRelais relais;
    QVERIFY(relais.start(m_http.port()));
    // Set as the answer for whatever kind arrives, because the request kind changes from row to
    // row.
    m_http.setStandardAntwort(TestPelmoraServer::Antwort::mitInhalt(QStringLiteral("<belegliste/>")));
    relais.setVerhalten(QString(), { verhalten });
    PelmoraClientSettings::Profil p = profil();
    // The connector talks to the relay, which passes the request on to m_http. This way the answer
    // can be lost after the server has already recorded the request.
    p.server = relais.serverText();
    PelmoraClientConnector connector(p, anfrage());
    QSignalSpy spy(&connector, &PelmoraClientConnector::stateChanged);
    const bool ok = connector.send(RequestType(typ));

    // A repeat succeeds in one case of four: a reading request whose second attempt is let
    // through. A reading request that is turned away tries again in vain, and a changing one does
    // not try at all.
    const bool wiederholt = !aendert && verhalten == TestRelais::AntwortVerwerfen;
    QCOMPARE(ok, wiederholt);
    // A repeat the relay refused it never sees.
    QCOMPARE(relais.anzahl(), wiederholt ? 2 : 1);
    // Counted at the server as well as at the relay. For a changing request a 2 here would mean a
    // double booking.
    QCOMPARE(m_http.anzahlEmpfangen(), wiederholt ? 2 : 1);
    if (wiederholt)
        return;
    // It went out and was not answered: never "not sent".
    QVERIFY(connector.isErgebnisUnbekannt());
    QCOMPARE(zustaende(spy).last().first, int(PelmoraClientConnector::Fehler));
    QVERIFY(connector.hasNetzwerkFehler());
    // A reading request ends in the error of its refused second attempt, so its code and text are
    // not fixed here. A changing one keeps the error of its single attempt, and the text has to
    // say that it will not be repeated by itself.
    if (aendert) {
        QCOMPARE(connector.getNetzwerkFehler(), int(QNetworkReply::RemoteHostClosedError));
        QCOMPARE(connector.getFehler(), QStringLiteral("Die Verbindung wurde unerwartet beendet. (Die Anfrage war "
                                                       "bereits gesendet; sie wird nicht von selbst wiederholt.)"));
    }
}

// A total of 0 or -1 allows no percentage, so no signal goes out. The others are cut to whole
// numbers: 2 of 3 gives 200 / 3 = 66. The last row exceeds 32 bits, in the values and all the more
// once multiplied by 100.
void TestPelmoraClientConnector::progress_data()
{
    QTest::addColumn<qlonglong>("done");
    QTest::addColumn<qlonglong>("total");
    QTest::addColumn<QString>("meldung"); // empty: nothing is emitted
    QTest::newRow("total 0") << 10LL << 0LL << QString();
    QTest::newRow("total unknown") << 10LL << -1LL << QString();
    QTest::newRow("a quarter") << 50LL << 200LL << "Daten werden von Server empfangen: 25%";
    QTest::newRow("rounded down") << 2LL << 3LL << "Daten werden von Server empfangen: 66%";
    QTest::newRow("large") << 6000000000LL << 6000000000LL << "Daten werden von Server empfangen: 100%";
}

void TestPelmoraClientConnector::progress()
{
    QFETCH(qlonglong, done);
    QFETCH(qlonglong, total);
    QFETCH(QString, meldung);

    // The slot is called directly and no request is sent, so every signal the spies see comes from
    // this one call.
    OffenerConnector connector(profil(), anfrage());
    QSignalSpy zustand(&connector, &PelmoraClientConnector::stateChanged);
    QSignalSpy fortschritt(&connector, &PelmoraClientConnector::progressChanged);
    connector.slotDataReadProgress(done, total);
    if (meldung.isEmpty()) {
        QCOMPARE(zustand.size(), 0);
        QCOMPARE(fortschritt.size(), 0);
        return;
    }
    QCOMPARE(zustand.size(), 1);
    QCOMPARE(zustand.first().at(0).toInt(), 0);
    QCOMPARE(zustand.first().at(1).toString(), meldung);
    QCOMPARE(fortschritt.size(), 1);
    QCOMPARE(fortschritt.first().at(0).toLongLong(), done);
    QCOMPARE(fortschritt.first().at(1).toLongLong(), total);
}

void TestPelmoraClientConnector::untrustedCertificateIsRefused()
{
    PelmoraClientConnector connector(profil(true), anfrage());
    QSignalSpy spy(&connector, &PelmoraClientConnector::stateChanged);

    QVERIFY(!connector.send(RequestConfig));
    QCOMPARE(spy.last().at(0).toInt(), 1);
    QVERIFY(connector.hasFehler());
    QVERIFY(connector.hasZertifikatFehler());
    // The connector has to offer the fingerprint the server presented, because that is the value a
    // user compares and then stores in the profile to trust it.
    QCOMPARE(connector.getZertifikatFingerprint(), m_zertifikat->getFingerprint());
    QVERIFY2(connector.getFehler().contains(m_zertifikat->getFingerprint()), qPrintable(connector.getFehler()));
    QVERIFY2(connector.getFehler().contains(QLatin1String("nicht vertraut")), qPrintable(connector.getFehler()));
    // Nothing, the password least of all, went to a server it does not trust.
    QCOMPARE(m_tls.anzahlEmpfangen(), 0);
}

void TestPelmoraClientConnector::trustedCertificateIsAccepted()
{
    m_tls.setAntwort(RequestConfig, TestPelmoraServer::Antwort::mitInhalt(QStringLiteral("<config/>")));
    PelmoraClientSettings::Profil p = profil(true);
    // Stored in upper case on purpose: the comparison with the presented fingerprint must not
    // depend on the case of the hex digits.
    p.zertifikat = m_zertifikat->getFingerprint().toUpper();
    PelmoraClientConnector connector(p, anfrage());
    QSignalSpy spy(&connector, &PelmoraClientConnector::stateChanged);

    QVERIFY2(connector.send(RequestConfig), qPrintable(connector.getFehler()));
    QCOMPARE(zustaende(spy).last(), qMakePair(0, kEnde));
    QVERIFY(!connector.hasZertifikatFehler());
    QCOMPARE(m_tls.anzahlEmpfangen(), 1);
    const TestPelmoraServer::Empfang empfang = m_tls.letzterEmpfang();
    QVERIFY(empfang.http.encrypted);
    QCOMPARE(empfang.http.path, QStringLiteral("/config"));
    QVERIFY(empfang.fehler.isEmpty());
    QCOMPARE(empfang.attribut(QStringLiteral("username")), QStringLiteral("4711"));
}

// A stored fingerprint stands for one certificate and does not switch the check off. Another
// certificate on the server has to stop the connection before anything is sent, just as if none
// were trusted.
void TestPelmoraClientConnector::trustOfAnotherCertificateDoesNotCount()
{
    TestZertifikat anderes;
    QVERIFY2(anderes.isValid(), qPrintable(anderes.getFehler()));
    PelmoraClientSettings::Profil p = profil(true);
    p.zertifikat = anderes.getFingerprint();
    PelmoraClientConnector connector(p, anfrage());
    QVERIFY(!connector.send(RequestConfig));
    QCOMPARE(connector.getZertifikatFingerprint(), m_zertifikat->getFingerprint());
    QCOMPARE(m_tls.anzahlEmpfangen(), 0);
    // The words say that it differs from the one trusted, name both, and
    // what to do.
    const QString text = connector.getFehler();
    for (const QString &wort :
         {QStringLiteral("hat sich mit einem anderen Zertifikat ausgewiesen als dem, dem dieses Profil vertraut. Die "
                         "Verbindung wurde nicht aufgebaut, nichts wurde gesendet."),
          QStringLiteral("des vertrauten Zertifikats: ") + anderes.getFingerprint().toLower(),
          QStringLiteral("des jetzt vorgelegten: ") + m_zertifikat->getFingerprint(),
          QStringLiteral("Vertrauen Sie dem neuen Zertifikat nur, wenn Ihr Großhändler bestätigt, dass er es erneuert "
                         "hat")})
        QVERIFY2(text.contains(wort), qPrintable(text + QStringLiteral("\n--- fehlt: ") + wort));
}

// The kordo app shares the path of the desktop program and is told apart by the parameter app. The
// kesvan app has a path of its own and needs no such mark; the remaining types get an empty
// address, which means no ping.
void TestPelmoraClientConnector::usagePingUrl_data()
{
    QTest::addColumn<int>("client");
    QTest::addColumn<QString>("pfad"); // empty: no ping
    QTest::addColumn<bool>("app");
    QTest::newRow("kordo") << int(ClientKordo) << "/tools/pelmorakordo.php" << false;
    QTest::newRow("kordo app") << int(ClientKordoApp) << "/tools/pelmorakordo.php" << true;
    QTest::newRow("kesvan app") << int(ClientKesvanApp) << "/tools/kesvanapp.php" << false;
    QTest::newRow("kesvan") << int(ClientKesvan) << QString() << false;
    QTest::newRow("shop") << int(ClientShop) << QString() << false;
}

void TestPelmoraClientConnector::usagePingUrl()
{
    QFETCH(int, client);
    QFETCH(QString, pfad);
    QFETCH(bool, app);

    const QUrl url = PelmoraClientConnector::getNutzungsmeldungUrl(ClientType(client));
    if (pfad.isEmpty()) {
        QVERIFY(url.isEmpty());
        return;
    }
    QCOMPARE(url.scheme(), QStringLiteral("https"));
    QCOMPARE(url.path(), pfad);
    const QUrlQuery query(url);
    QStringList schluessel;
    // The names are collected in the order of the address and compared as a whole list, so a
    // parameter beyond these, for instance one naming the customer, would fail the test.
    for (const auto &eintrag : query.queryItems())
        schluessel << eintrag.first;
    QCOMPARE(schluessel, (app ? QStringList{"uuid", "version", "app"} : QStringList{"uuid", "version"}));
    QCOMPARE(query.queryItemValue(QStringLiteral("uuid")), m_settings.getUUID().toString(QUuid::WithoutBraces));
    QCOMPARE(query.queryItemValue(QStringLiteral("version")), QStringLiteral("26.10"));
    if (app)
        QCOMPARE(query.queryItemValue(QStringLiteral("app")), QStringLiteral("true"));
}

void TestPelmoraClientConnector::usagePingReachesSite()
{
    // The maker's site, played by a TLS server whose certificate the process
    // trusts as an authority: the ping verifies its peer too.
    TestZertifikat zertifikat;
    QVERIFY2(zertifikat.isValid(), qPrintable(zertifikat.getFehler()));
    // The default configuration holds for the whole process. It is kept here and put back below,
    // so the other TLS tests do not inherit the additional authority.
    const QSslConfiguration vorher = QSslConfiguration::defaultConfiguration();
    QSslConfiguration vertrauen = vorher;
    vertrauen.addCaCertificate(zertifikat.getZertifikat());
    QSslConfiguration::setDefaultConfiguration(vertrauen);

    TestPelmoraServer seite;
    seite.setTls(zertifikat.getZertifikat(), zertifikat.getSchluessel());
    QVERIFY(seite.start());
    // Replaces the host and port the ping goes to; the path is still chosen by client type and is
    // checked below.
    PelmoraClientConnector::setNutzungsmeldungServer(
        QUrl(QStringLiteral("https://127.0.0.1:") + QString::number(seite.port())));

    QObject eltern;
    PelmoraClientConnector::sendNutzungsmeldung(ClientKordo, &eltern);
    // The result is kept and checked only after the old configuration is back, because a failing
    // QVERIFY leaves the function at once.
    const bool angekommen = seite.waitForRequests(1, 10000);
    QSslConfiguration::setDefaultConfiguration(vorher);
    QVERIFY(angekommen);
    const TestHttpServer::Request request = seite.lastRequest();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.path, QStringLiteral("/tools/pelmorakordo.php"));
    QVERIFY(request.encrypted);
    QCOMPARE(QUrlQuery(request.query).queryItemValue(QStringLiteral("uuid")),
             m_settings.getUUID().toString(QUuid::WithoutBraces));

    // Other client types send nothing.
    PelmoraClientConnector::sendNutzungsmeldung(ClientShop, &eltern);
    // Lets pending events run, so that a ping sent by mistake has a chance to start before the
    // requests are counted.
    QTest::qWait(0);
    QCOMPARE(seite.requests().size(), 1);
}

void TestPelmoraClientConnector::noSecretsInTheLog()
{
    Tz::setTzOfficeForTesting(true);
    m_http.setAntwort(RequestConfig, TestPelmoraServer::Antwort::mitInhalt(
                                         QStringLiteral("<config geheimerinhalt=\"Antwortgeheimnis\"/>")));
    PelmoraClientSettings::Profil p = profil();
    // This word and the one in the answer occur nowhere else in the test, so finding either in the
    // log proves that request or answer content was written there.
    p.passwort = QStringLiteral("Passwortgeheimnis");
    MessageDocument nachricht = anfrage();
    PelmoraConfig inhalt;
    nachricht.setContent(&inhalt, PelmoraContent::getProtokollVersion());
    {
        // The inner block ends the connector's life before the log is read, so lines written
        // during its destruction are covered as well.
        PelmoraClientConnector connector(p, nachricht);
        QVERIFY(connector.send(RequestConfig));
    }
    // Switched back before the log is examined, so a failing check below cannot leave the setting
    // on for the next test.
    Tz::setTzOfficeForTesting(false);

    QFile log(TzLogFile::instance()->getDateiPfad());
    QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.fileName()));
    const QString text = QString::fromUtf8(log.readAll());
    // The entries that must be there come first. On an empty or wrong log file the negative checks
    // below would pass without proving anything.
    QVERIFY2(text.contains(QLatin1String("Neue Anfrage")), qPrintable(text));
    QVERIFY(text.contains(QLatin1String("Ressource=config")));
    QVERIFY(!text.contains(QLatin1String("Passwortgeheimnis")));
    QVERIFY(!text.contains(QLatin1String("Antwortgeheimnis")));
    // The start of the root tag stands for the raw message in either direction, which must not be
    // logged even where it holds no password.
    QVERIFY(!text.contains(QLatin1String("<pelmora")));
}

void TestPelmoraClientConnector::loginFetchesConfiguration()
{
    // The road of a login: the configuration request, its reply read into the
    // configuration, and the settings answering from it and the server version.
    QFile datei(TestEnv::dataFile(QStringLiteral("protocol/config_kordo.xml")));
    QVERIFY2(datei.open(QIODevice::ReadOnly), qPrintable(datei.fileName()));
    m_tls.setAntwort(RequestConfig, TestPelmoraServer::Antwort::mitInhalt(QString::fromUtf8(datei.readAll())));
    // From here on the server compares username and password, so this login succeeds just with the
    // account from the profile.
    m_tls.setZugangsdaten(QStringLiteral("4711"), QStringLiteral("Geheim 42"));
    PelmoraClientSettings::Profil p = profil(true);
    p.zertifikat = m_zertifikat->getFingerprint();

    PelmoraClientConnector connector(p, anfrage());
    const bool gesendet = connector.send(RequestConfig);
    // Taken back before the check, since a failing QVERIFY would otherwise leave the login check
    // active for the tests that follow.
    m_tls.setZugangsdaten(QString(), QString());
    QVERIFY2(gesendet, qPrintable(connector.getServerMeldung() + connector.getFehler()));

    // Clears what earlier use left in the shared settings, so the values checked below can come
    // from this reply alone.
    m_settings.reset();
    m_settings.setConfiguration(PelmoraConfig(connector.getResponse().getContentDocument()),
                                connector.getResponseVersion());
    QVERIFY(m_settings.getConfig().isGueltig());
    // The version is taken from the frame of the response and not from the configuration, which is
    // why setConfiguration() receives it separately.
    QCOMPARE(m_settings.getServerVersion().major, 59);
    QCOMPARE(m_settings.getLand(), QStringLiteral("AUT"));
    QVERIFY(m_settings.isArtikelRueckgabenMoeglich());
    QVERIFY(!m_settings.isPfandteilRueckgabenMoeglich());
    QVERIFY(m_settings.isReklamationenMoeglich());

    // Wrong credentials: the server says so, and the connector passes it on.
    m_tls.setZugangsdaten(QStringLiteral("4711"), QStringLiteral("anderes"));
    PelmoraClientConnector abgewiesen(p, anfrage());
    const bool zugelassen = abgewiesen.send(RequestConfig);
    m_tls.setZugangsdaten(QString(), QString());
    QVERIFY(!zugelassen);
    QCOMPARE(abgewiesen.getServerMeldung(),
             QStringLiteral("Folgender Fehler wurde vom Server gemeldet:\nAnmeldung fehlgeschlagen"));
}

// Runs the test slots with a QCoreApplication, which gives the sockets an event loop without
// needing a display. The include after it is required because the Q_OBJECT class is declared in
// this source file, so its generated code has to be compiled here too.
QTEST_GUILESS_MAIN(TestPelmoraClientConnector)
#include "tst_pelmoraclientconnector.moc"
