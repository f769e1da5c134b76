/*
 * Checks how VidiKatBasket signs in: it posts the credentials as JSON to a local TLS server and
 * takes the token from the answer. A sign-in that works yields a token but no articles, and every
 * failure ends in the same message. The basket takes its server address from the settings and not
 * from its constructor, so init() stores the port of the running server there and cleanup() takes
 * it out again. The last test goes the same way through ExternerWarenkorb.
 */
#include "client/catalogues/externerwarenkorb.h"
#include "client/catalogues/vidikatbasket.h"
#include "protocol/client/kordosettings.h"
#include "tests/client/catalogues/katalogtesthilfe.h"
#include "tests/support/testtlsserver.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(TestHttpServer::Reply)

namespace {
// Replies are installed under this path, and anmeldung() also compares it with the path the client
// asked for; "api" really occurs twice.
const QString kPfad = QStringLiteral("/api/api/OpenApi/Authorization/Token");
}

class TestVidiKatBasket : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void anmeldung();
    void ohneToken_data();
    void ohneToken();
    void partnerSchluesselAusEinstellungen();
    void ueberDenLeser();

private:
    std::unique_ptr<TestTlsServer> m_server;
};

void TestVidiKatBasket::initTestCase()
{
    // The product is set before the settings are first used; init() then writes the server address
    // into the settings store.
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    KordoSettings::instance();
}

void TestVidiKatBasket::init()
{
    m_server.reset(new TestTlsServer);
    QVERIFY2(m_server->zertifikat().isValid(), qPrintable(m_server->zertifikat().getFehler()));
    m_server->vertrauen();
    QVERIFY(m_server->start());
    // This can only be stored once the server runs, because its port is part of the address.
    PelmoraClientSettings::getTzSettings()->setString(VidiKatBasket::ServerKey,
                                                      QStringLiteral("127.0.0.1:%1").arg(m_server->port()));
    // Resets the key, so that the one stored by partnerSchluesselAusEinstellungen() does not reach
    // another test.
    PelmoraClientSettings::getTzSettings()->setString(VidiKatBasket::ApiKeyKey, QString());
    WebBasket::setZeitLimit(5);
}

void TestVidiKatBasket::cleanup()
{
    m_server.reset();
    // Without this the settings would go on naming the port of a server that no longer exists.
    PelmoraClientSettings::getTzSettings()->setString(VidiKatBasket::ServerKey, QString());
    WebBasket::setZeitLimit(WebBasket::StandardZeitLimit);
}

void TestVidiKatBasket::anmeldung()
{
    m_server->setReply(kPfad, TestHttpServer::Reply::ok("{\"access_token\":\"TOK\",\"expires_in\":3600}"));
    // The password contains a quotation mark. The body parses and gives back the same password
    // only if the client escapes it.
    const VidiKatBasket vidiKat(QStringLiteral("K-17"), QStringLiteral("werkstatt"), QStringLiteral("ge\"heim"));
    QCOMPARE(vidiKat.getToken(), QStringLiteral("TOK"));
    // A valid token brings no articles, and that is not an error.
    QVERIFY(vidiKat.getArtikel().isEmpty());
    QVERIFY(!vidiKat.hasFehler());

    const TestHttpServer::Request anfrage = m_server->lastRequest();
    QVERIFY(anfrage.encrypted);
    QCOMPARE(anfrage.method, QByteArray("POST"));
    QCOMPARE(anfrage.path, kPfad);
    // The credentials belong in the body; nothing may be appended to the address.
    QVERIFY(anfrage.query.isEmpty());
    QCOMPARE(anfrage.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(anfrage.header("Accept"), QByteArray("application/json; charset=utf-8"));
    QCOMPARE(anfrage.header("apikey"), VidiKatBasket::StandardApiKey.toLatin1());
    // Checks the form of the built-in key: groups of 8, 4, 4, 4 and 12 hexadecimal digits in lower
    // case. A capital letter would already fail.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                .match(VidiKatBasket::StandardApiKey)
                .hasMatch());
    const QJsonObject body = QJsonDocument::fromJson(anfrage.body).object();
    QCOMPARE(body.value(QStringLiteral("userName")).toString(), QStringLiteral("werkstatt"));
    QCOMPARE(body.value(QStringLiteral("userPassword")).toString(), QStringLiteral("ge\"heim"));
    QCOMPARE(body.value(QStringLiteral("customerNumber")).toString(), QStringLiteral("K-17"));

    // Nothing to empty at the source.
    const int vorher = m_server->requests().size();
    QVERIFY(vidiKat.clearBasket());
    QCOMPARE(m_server->requests().size(), vorher);
}

// "art" chooses the server that ohneToken() enters in the settings: empty keeps the one from
// init(), "zu" takes a closed port and "tls" a second server with another certificate.
void TestVidiKatBasket::ohneToken_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<TestHttpServer::Reply>("reply");
    QTest::newRow("leerer Körper") << "" << TestHttpServer::Reply::ok(QByteArray());
    // Valid JSON, but an array: the word occurs in it only as a value, not as the key of an
    // object.
    QTest::newRow("kein Objekt") << "" << TestHttpServer::Reply::ok("[\"access_token\"]");
    QTest::newRow("ohne access_token") << "" << TestHttpServer::Reply::ok("{\"token\":\"x\"}");
    QTest::newRow("leerer access_token") << "" << TestHttpServer::Reply::ok("{\"access_token\":\"\"}");
    QTest::newRow("Serverfehler") << "" << TestHttpServer::Reply::withStatus(500, "{\"error\":1}");
    QTest::newRow("keine Antwort") << "" << TestHttpServer::Reply::silent();
    QTest::newRow("abgelehnt") << "zu" << TestHttpServer::Reply();
    // The answer would carry a usable token, so only the refused certificate can lead to the
    // error.
    QTest::newRow("fremdes Zertifikat") << "tls" << TestHttpServer::Reply::ok("{\"access_token\":\"x\"}");
}

void TestVidiKatBasket::ohneToken()
{
    QFETCH(QString, art);
    QFETCH(TestHttpServer::Reply, reply);
    // Keeps the row with the silent server down to one second.
    WebBasket::setZeitLimit(1);
    m_server->setReply(kPfad, reply);
    if (art == QLatin1String("zu")) {
        PelmoraClientSettings::getTzSettings()->setString(VidiKatBasket::ServerKey,
                                                          KatalogTestHilfe::geschlossenerHost());
    } else if (art == QLatin1String("tls")) {
        // This server's certificate is never passed to vertrauen(), so the client has no reason to
        // accept it. It is created with m_server as its parent and goes away with it in cleanup().
        TestTlsServer *fremd = new TestTlsServer(m_server.get());
        QVERIFY(fremd->start());
        fremd->setReply(kPfad, reply);
        PelmoraClientSettings::getTzSettings()->setString(VidiKatBasket::ServerKey,
                                                          QStringLiteral("127.0.0.1:%1").arg(fremd->port()));
    }
    const VidiKatBasket vidiKat(QStringLiteral("1"), QStringLiteral("u"), QStringLiteral("p"));
    QVERIFY(vidiKat.getArtikel().isEmpty());
    // Timeout, refusal, server error and unusable JSON all give this one text.
    QCOMPARE(vidiKat.getFehlerText(), QStringLiteral("Keinen Token vom Server erhalten"));
}

void TestVidiKatBasket::partnerSchluesselAusEinstellungen()
{
    const QString schluessel = QStringLiteral("0a1b2c3d-0000-4000-8000-123456789abc");
    // Static, because the key belongs to the settings and not to a single basket; baskets built
    // later pick it up from there.
    VidiKatBasket::setApiKey(schluessel);
    // Stored scrambled, never as it is.
    QVERIFY(!PelmoraClientSettings::getTzSettings()->getString(VidiKatBasket::ApiKeyKey).contains(schluessel));
    QCOMPARE(VidiKatBasket::getApiKey(), schluessel);

    m_server->setReply(kPfad, TestHttpServer::Reply::ok("{\"access_token\":\"TOK\"}"));
    const VidiKatBasket vidiKat(QStringLiteral("1"), QStringLiteral("u"), QStringLiteral("p"));
    QCOMPARE(vidiKat.getToken(), QStringLiteral("TOK"));
    // The stored key takes the place of StandardApiKey in the header.
    QCOMPARE(m_server->lastRequest().header("apikey"), schluessel.toLatin1());
}

void TestVidiKatBasket::ueberDenLeser()
{
    m_server->setReply(kPfad, TestHttpServer::Reply::ok("{}"));
    // Type 20 selects VidiKAT. The server name given here is not used: the request reaches the
    // server from the settings. The last argument arrives as the customer number.
    ExternerWarenkorb korb(20, QStringLiteral("ignoriert"), true, false, 1, false, 0, QStringLiteral("u"),
                           QStringLiteral("p"), QString(), QStringLiteral("K-9"));
    // Unlike the Nextis reader, this one has signed in without a call of abholen(), so the error
    // is there at once.
    QVERIFY(!korb.isOk());
    QCOMPARE(korb.getFehlerText(), QStringLiteral("Keinen Token vom Server erhalten"));
    QCOMPARE(korb.count(), 0);
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(QJsonDocument::fromJson(m_server->lastRequest().body).object().value(QStringLiteral("customerNumber")),
             QJsonValue(QStringLiteral("K-9")));
    // Succeeds even after the failed sign-in, since there is nothing to empty at the service.
    QVERIFY(korb.clearWarenkorb());
}

QTEST_MAIN(TestVidiKatBasket)
#include "tst_vidikatbasket.moc"
