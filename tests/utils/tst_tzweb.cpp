#include "utils/tzweb.h"

#include "utils/tzclock.h"
#include "utils/tzgrenzen.h"
#include "utils/tzlog.h"
#include "utils/tzlogfile.h"
#include "utils/tzprogram.h"

#include "tests/support/grenzentest.h"
#include "tests/support/testhttpserver.h"
#include "tests/support/testtlsserver.h"
#include "tests/support/wartenstopp.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QNetworkDiskCache>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <limits>

using Reply = TestHttpServer::Reply;

class TestTzWeb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void urlRequestPastItsBound_data();
    void urlRequestPastItsBound();
    void cleanup();

    void contentTypes_data();
    void contentTypes();
    void networkErrorTexts_data();
    void networkErrorTexts();
    void invalidAndFileUrls_data();
    void invalidAndFileUrls();

    void verbs_data();
    void verbs();
    void requestHeaders_data();
    void requestHeaders();
    void basicAuthentication();

    void httpErrorsKeepStatusAndBody_data();
    void httpErrorsKeepStatusAndBody();
    void replyErrorTexts();
    void ergebnisUnbekanntBeiStatus_data();
    void ergebnisUnbekanntBeiStatus();
    void connectionFailures();
    void einmaligeAnfrage_data();
    void einmaligeAnfrage();
    void timeoutAgainstSilentServer();
    void timeoutOnTheMonotonicClock_data();
    void timeoutOnTheMonotonicClock();
    void userStopsTheWait();
    void userStopsTheParallelWait();
    void fastAnswerEndsTheWait_data();
    void fastAnswerEndsTheWait();

    void redirectModes_data();
    void redirectModes();
    void redirectTargets_data();
    void redirectTargets();
    void redirectChainIsBounded_data();
    void redirectChainIsBounded();
    void authorizationStaysWithItsHost_data();
    void authorizationStaysWithItsHost();
    void authorizationRule_data();
    void authorizationRule();
    void redirectToOtherSchemesIsRefused_data();
    void redirectToOtherSchemesIsRefused();
    void redirectFromHttpsToHttpIsRefused();
    void postAfterRedirect_data();
    void postAfterRedirect();
    void logUrlHidesSecrets_data();
    void logUrlHidesSecrets();
    void logLinesKeepSecretsOut();

    void diskCache();
    void parallelRequests();
    void workerThread();

    void linkify_data();
    void linkify();
    void plainTextToHtml_data();
    void plainTextToHtml();

private:
    TestHttpServer m_server;
};

void TestTzWeb::initTestCase()
{
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    QVERIFY2(m_server.start(), "the loopback test server could not listen on 127.0.0.1");
}

void TestTzWeb::init()
{
    m_server.removeRoutes();
    m_server.clearRequests();
}

// A web answer larger than any real one is let go as it comes, and the
// caller learns why; a local file read through the same road has the same
// bound. A compressed answer is never inflated by the network layer on its
// own (it took 1.5 GB for a bomb of 1.5 MB): the caller gets the bytes that
// came, with memory flat.
void TestTzWeb::urlRequestPastItsBound_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<bool>("zuGross");
    QTest::newRow("1.5 MB said to inflate to 1.5 GB") << "gzip" << false;
    QTest::newRow("a plain answer of 129 MiB") << "plain" << true;
    QTest::newRow("a local file of 129 MiB") << "datei" << true;
}

void TestTzWeb::urlRequestPastItsBound()
{
    QFETCH(QString, art);
    QFETCH(bool, zuGross);
    QTemporaryDir ordner;
    QUrl url = m_server.url(QStringLiteral("/gross"));
    const QByteArray bombe = art == QLatin1String("gzip") ? entpackBombe(qint64(1536) * 1024 * 1024) : QByteArray();
    if (art == QLatin1String("gzip")) {
        m_server.setReply(QStringLiteral("/gross"), Reply::ok(bombe).withHeader("Content-Encoding", "gzip"));
    } else if (art == QLatin1String("plain")) {
        m_server.setReply(QStringLiteral("/gross"), Reply::ok(QByteArray(int(Tz::MaxAntwortBytes + 1024 * 1024), 'x')));
    } else {
        QFile datei(ordner.filePath(QStringLiteral("gross.txt")));
        QVERIFY(datei.open(QIODevice::WriteOnly));
        QVERIFY(datei.resize(Tz::MaxAntwortBytes + 1));
        url = QUrl::fromLocalFile(datei.fileName());
    }
    Tz::UrlRequest options(60);
    options.localFileMode = 1;
    QVERIFY2(setzeSpitzenSpeicherZurueck(), "the peak memory cannot be counted anew");
    const qint64 vorher = spitzenSpeicher();
    const Tz::UrlResponse response = Tz::sendUrlRequest(url, options);
    QCOMPARE(response.zuGross, zuGross);
    if (zuGross) {
        QCOMPARE(response.error, int(QNetworkReply::UnknownContentError));
        QVERIFY(response.data.isEmpty());
    } else {
        QCOMPARE(response.error, 0);
        QVERIFY(response.data == bombe);
        QCOMPARE(m_server.lastRequest().header("Accept-Encoding"), QByteArray("identity"));
    }
    if (art == QLatin1String("gzip") && kSpeicherZaehlt) {
        const qint64 zuwachs = spitzenSpeicher() - vorher;
        QVERIFY2(zuwachs <= Tz::MaxAntwortBytes + 64 * 1024 * 1024,
                 qPrintable(QStringLiteral("peak grew by %1 MiB").arg(zuwachs / 1024 / 1024)));
    }
}

void TestTzWeb::cleanup()
{
    // A case that failed with the monotonic clock held must not hold it for
    // the waits of the next.
    TzClock::reset();
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

// --- Content types and error texts ------------------------------------------

void TestTzWeb::contentTypes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("mime");
    QTest::newRow("0") << 0 << QByteArray();
    QTest::newRow("1") << 1 << QByteArray("application/x-www-form-urlencoded");
    QTest::newRow("2") << 2 << QByteArray("application/json");
    QTest::newRow("3") << 3 << QByteArray("application/json; charset=utf-8");
    QTest::newRow("4") << 4 << QByteArray("text/xml");
    QTest::newRow("5") << 5 << QByteArray("text/xml; charset=utf-8");
    QTest::newRow("6") << 6 << QByteArray("application/xml");
    QTest::newRow("7") << 7 << QByteArray("application/xml; charset=utf-8");
    QTest::newRow("8") << 8 << QByteArray("image/png");
    QTest::newRow("9") << 9 << QByteArray("application/octet-stream");
    QTest::newRow("10") << 10 << QByteArray();
    QTest::newRow("-1") << -1 << QByteArray();
}

void TestTzWeb::contentTypes()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, mime);
    QCOMPARE(Tz::getContentType(kind), mime);
}

void TestTzWeb::networkErrorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << QString();
    QTest::newRow("1") << 1 << QStringLiteral("Die Verbindung wurde abgelehnt.");
    QTest::newRow("4") << 4 << QStringLiteral("Es trat eine Zeitüberschreitung auf.");
    QTest::newRow("6") << 6 << QStringLiteral("Es trat ein SSL-Handshake-Fehler auf.");
    QTest::newRow("99") << 99 << QStringLiteral("Unbekannter Netzwerkfehler");
    QTest::newRow("105") << 105 << QStringLiteral("Der Proxy erfordert eine Authentifizierung bzw. die übermittelten Zugangsdaten sind falsch.");
    QTest::newRow("203") << 203 << QStringLiteral("Die angeforderte Ressource wurde nicht gefunden.");
    QTest::newRow("204") << 204 << QStringLiteral("Es ist eine Authentifizierung erforderlich bzw. die übermittelten Zugangsdaten sind falsch.");
    QTest::newRow("205 unlisted") << 205 << QStringLiteral("Unbekannter Fehler 205");
    QTest::newRow("299") << 299 << QStringLiteral("Unbekannter Fehler");
    QTest::newRow("401") << 401 << QStringLiteral("Interner Server-Fehler");
    QTest::newRow("403") << 403 << QStringLiteral("Service nicht erreichbar");
    QTest::newRow("499") << 499 << QStringLiteral("Unbekannter Fehler am Server");
    QTest::newRow("-3") << -3 << QStringLiteral("Unbekannter Fehler -3");
}

void TestTzWeb::networkErrorTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(Tz::getNetworkErrorText(code), text);
}

void TestTzWeb::invalidAndFileUrls_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("localFileMode");
    QTest::addColumn<int>("error");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("invalid address") << "invalid" << 1 << 0 << QByteArray();
    QTest::newRow("file refused") << "existing" << 0 << 203 << QByteArray();
    QTest::newRow("file read") << "existing" << 1 << 0 << QByteArray("Dateiinhalt\n");
    QTest::newRow("file missing") << "missing" << 1 << 0 << QByteArray();
    QTest::newRow("file ignored") << "existing" << 2 << 0 << QByteArray();
}

void TestTzWeb::invalidAndFileUrls()
{
    QFETCH(QString, what);
    QFETCH(int, localFileMode);
    QFETCH(int, error);
    QFETCH(QByteArray, data);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("inhalt.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Dateiinhalt\n");
    file.close();

    QUrl url;
    if (what == QLatin1String("existing"))
        url = QUrl::fromLocalFile(file.fileName());
    else if (what == QLatin1String("missing"))
        url = QUrl::fromLocalFile(dir.filePath(QStringLiteral("fehlt.txt")));
    else
        url = QUrl(QStringLiteral("http://[::1"));
    QCOMPARE(url.isValid(), what != QLatin1String("invalid"));

    Tz::UrlRequest options(1);
    options.localFileMode = localFileMode;
    const Tz::UrlResponse response = Tz::sendUrlRequest(url, options);
    QCOMPARE(response.getError(), error);
    QCOMPARE(response.status, 0);
    QCOMPARE(response.getData(), data);
    QVERIFY(response.url.isEmpty());
    QCOMPARE(m_server.requestCount(), 0);
}

// --- Verbs, headers, authentication -----------------------------------------

void TestTzWeb::verbs_data()
{
    QTest::addColumn<int>("verb");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("sentBody");
    QTest::newRow("GET") << 0 << QByteArray("GET") << QByteArray();
    QTest::newRow("POST") << 1 << QByteArray("POST") << QByteArray("inhalt");
    QTest::newRow("PUT") << 2 << QByteArray("PUT") << QByteArray("inhalt");
    QTest::newRow("PATCH") << 3 << QByteArray("PATCH") << QByteArray("inhalt");
    QTest::newRow("DELETE") << 4 << QByteArray("DELETE") << QByteArray("inhalt");
}

void TestTzWeb::verbs()
{
    QFETCH(int, verb);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, sentBody);

    m_server.setReply(QStringLiteral("/verb"), Reply::ok("antwort"));
    QNetworkRequest request(m_server.url(QStringLiteral("/verb")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("text/plain"));
    QNetworkReply *reply = Tz::sendNetworkRequest(verb, request, false, QByteArray("inhalt"));
    QVERIFY(reply);
    int error = -1;
    QVERIFY(Tz::waitForReply(reply, 5, QEventLoop::ExcludeUserInputEvents, false, &error));
    QCOMPARE(error, 0);
    QCOMPARE(Tz::getHttpStatusCode(reply), 200);
    QCOMPARE(reply->readAll(), QByteArray("antwort"));
    reply->deleteLater();

    QCOMPARE(m_server.requestCount(), 1);
    QCOMPARE(m_server.lastRequest().method, method);
    QCOMPARE(m_server.lastRequest().body, sentBody);

    QVERIFY(!Tz::sendNetworkRequest(5, QNetworkRequest(m_server.url()), false));
    QVERIFY(!Tz::sendNetworkRequest(-1, QNetworkRequest(m_server.url()), false));
    QCOMPARE(m_server.requestCount(), 1);
}

void TestTzWeb::requestHeaders_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("contentType");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("contentTypeHeader");
    QTest::addColumn<QByteArray>("accept");
    QTest::newRow("plain GET") << QByteArray() << 0 << QByteArray("GET") << QByteArray() << QByteArray();
    QTest::newRow("GET with json type") << QByteArray() << 2 << QByteArray("GET")
                                        << QByteArray("application/json")
                                        << QByteArray("application/json; charset=utf-8");
    QTest::newRow("POST json") << QByteArray("{\"a\":1}") << 2 << QByteArray("POST")
                               << QByteArray("application/json")
                               << QByteArray("application/json; charset=utf-8");
    QTest::newRow("POST json utf-8") << QByteArray("{}") << 3 << QByteArray("POST")
                                     << QByteArray("application/json; charset=utf-8") << QByteArray();
    QTest::newRow("POST xml") << QByteArray("<a/>") << 5 << QByteArray("POST")
                              << QByteArray("text/xml; charset=utf-8") << QByteArray();
    QTest::newRow("POST form") << QByteArray("a=1&b=2") << 1 << QByteArray("POST")
                               << QByteArray("application/x-www-form-urlencoded") << QByteArray();
}

void TestTzWeb::requestHeaders()
{
    QFETCH(QByteArray, body);
    QFETCH(int, contentType);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, contentTypeHeader);
    QFETCH(QByteArray, accept);

    m_server.setReply(QStringLiteral("/kopf"), Reply::ok("ok"));
    Tz::UrlRequest options(5);
    options.setBody(body, contentType);
    QCOMPARE(options.body, body);
    QCOMPARE(options.contentType, contentType);
    const Tz::UrlResponse response = Tz::sendUrlRequest(m_server.url(QStringLiteral("/kopf")), options);
    QCOMPARE(response.error, 0);
    QCOMPARE(response.status, 200);
    QCOMPARE(response.data, QByteArray("ok"));

    const TestHttpServer::Request request = m_server.lastRequest();
    QCOMPARE(request.method, method);
    QCOMPARE(request.body, body);
    QCOMPARE(request.header("User-Agent"), QByteArray("Vellgrund (compatible; Mozilla/5.0)"));
    QCOMPARE(request.header("Content-Type"), contentTypeHeader);
    QCOMPARE(request.header("Accept"), accept);
    QVERIFY(!request.hasHeader("Authorization"));
}

void TestTzWeb::basicAuthentication()
{
    m_server.setReply(QStringLiteral("/geschuetzt"), Reply::ok("ok"));
    const QUrl url = m_server.url(QStringLiteral("/geschuetzt"));

    Tz::UrlRequest options(5);
    options.user = QStringLiteral("kunde");
    options.password = QStringLiteral("geheim:1");
    QCOMPARE(Tz::sendUrlRequest(url, options).data, QByteArray("ok"));
    QCOMPARE(m_server.lastRequest().header("Authorization"),
             "Basic " + QByteArray("kunde:geheim:1").toBase64());

    // A password alone is enough to send the header.
    options.user.clear();
    options.password = QStringLiteral("nur");
    Tz::sendUrlRequest(url, options);
    QCOMPARE(m_server.lastRequest().header("Authorization"), "Basic " + QByteArray(":nur").toBase64());
}

// --- Errors and time-outs ----------------------------------------------------

void TestTzWeb::httpErrorsKeepStatusAndBody_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("error");
    QTest::newRow("400") << 400 << int(QNetworkReply::ProtocolInvalidOperationError);
    QTest::newRow("401") << 401 << int(QNetworkReply::AuthenticationRequiredError);
    QTest::newRow("403") << 403 << int(QNetworkReply::ContentAccessDenied);
    QTest::newRow("404") << 404 << int(QNetworkReply::ContentNotFoundError);
    QTest::newRow("500") << 500 << int(QNetworkReply::InternalServerError);
    QTest::newRow("503") << 503 << int(QNetworkReply::ServiceUnavailableError);
}

void TestTzWeb::httpErrorsKeepStatusAndBody()
{
    QFETCH(int, status);
    QFETCH(int, error);
    m_server.setReply(QStringLiteral("/fehler"), Reply::withStatus(status, "Fehlerseite"));
    const Tz::UrlResponse response = Tz::sendUrlRequest(m_server.url(QStringLiteral("/fehler")), Tz::UrlRequest(5));
    QCOMPARE(response.error, error);
    QCOMPARE(response.status, status);
    QCOMPARE(response.data, QByteArray("Fehlerseite"));

    // Counted as done, the same reply makes the wait succeed and still reports the code.
    QNetworkReply *reply = Tz::sendNetworkRequest(0, QNetworkRequest(m_server.url(QStringLiteral("/fehler"))), false);
    int code = -1;
    QVERIFY(Tz::waitForReply(reply, 5, QEventLoop::AllEvents, true, &code));
    QCOMPARE(code, error);
    reply->deleteLater();
}

void TestTzWeb::replyErrorTexts()
{
    Reply ohneGrund = Reply::withStatus(404, "x");
    ohneGrund.reason = QByteArray("");
    m_server.setReply(QStringLiteral("/mitgrund"), Reply::withStatus(404, "x"));
    m_server.setReply(QStringLiteral("/ohnegrund"), ohneGrund);
    m_server.setReply(QStringLiteral("/gut"), Reply::ok("x"));

    auto fetch = [this](const QString &path) {
        QNetworkReply *reply = Tz::sendNetworkRequest(0, QNetworkRequest(m_server.url(path)), false);
        Tz::waitForReply(reply, 5, QEventLoop::AllEvents, true, nullptr);
        return reply;
    };

    QNetworkReply *reply = fetch(QStringLiteral("/mitgrund"));
    QCOMPARE(Tz::getReplyErrorText(reply), QStringLiteral("Not Found (HTTP-Status-Code 404)"));
    reply->deleteLater();

    reply = fetch(QStringLiteral("/ohnegrund"));
    QCOMPARE(Tz::getReplyErrorText(reply),
             QStringLiteral("Die angeforderte Ressource wurde nicht gefunden. (%1) (HTTP-Status-Code 404)")
                 .arg(reply->errorString()));
    reply->deleteLater();

    reply = fetch(QStringLiteral("/gut"));
    QCOMPARE(Tz::getReplyErrorText(reply), QString());
    // A code given from outside is described with the device's own error
    // text; the status of an answer that began well is not the failure.
    QCOMPARE(Tz::getReplyErrorText(reply, 4),
             QStringLiteral("%1 (%2)").arg(Tz::getNetworkErrorText(4), reply->errorString()));
    reply->deleteLater();

    QFile datei(QStringLiteral("/nicht/vorhanden"));
    QVERIFY(!datei.open(QIODevice::ReadOnly));
    QCOMPARE(Tz::getReplyErrorText(&datei, 1),
             QStringLiteral("Die Verbindung wurde abgelehnt. (%1)").arg(datei.errorString()));
    QCOMPARE(Tz::getReplyErrorText(&datei, 0), QString());
    QCOMPARE(Tz::getReplyErrorText(nullptr), QString());
}

void TestTzWeb::ergebnisUnbekanntBeiStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("unbekannt");
    // An answer that began well and then broke off or did not read, a
    // server error that may follow the work, a gateway that gave up on it.
    for (const int status : { 0, 200, 204, 500, 502, 504, 599 })
        QTest::newRow(qPrintable(QString::number(status))) << status << true;
    // A redirect or client error comes instead of the work; so do "not
    // implemented", "unavailable" and "version not supported".
    for (const int status : { 301, 307, 400, 404, 413, 429, 501, 503, 505 })
        QTest::newRow(qPrintable(QString::number(status))) << status << false;
}

void TestTzWeb::ergebnisUnbekanntBeiStatus()
{
    QFETCH(int, status);
    QFETCH(bool, unbekannt);
    QCOMPARE(Tz::isErgebnisUnbekanntBeiStatus(status), unbekannt);
}

void TestTzWeb::connectionFailures()
{
    // A port nobody listens on: take a free one and give it back.
    TestHttpServer closed;
    QVERIFY(closed.start());
    const QUrl refused = closed.url(QStringLiteral("/x"));
    closed.close();

    Tz::UrlResponse response = Tz::sendUrlRequest(refused, Tz::UrlRequest(5));
    QCOMPARE(response.error, int(QNetworkReply::ConnectionRefusedError));
    QCOMPARE(response.status, 0);
    QVERIFY(response.data.isEmpty());

    QNetworkReply *reply = Tz::sendNetworkRequest(0, QNetworkRequest(refused), false);
    int error = -1;
    QVERIFY(!Tz::waitForReply(reply, 5, QEventLoop::AllEvents, false, &error));
    QCOMPARE(error, 1);
    QCOMPARE(Tz::getReplyErrorText(reply),
             QStringLiteral("Die Verbindung wurde abgelehnt. (%1)").arg(reply->errorString()));
    reply->deleteLater();

    m_server.setReply(QStringLiteral("/abbruch"), Reply::close());
    response = Tz::sendUrlRequest(m_server.url(QStringLiteral("/abbruch")), Tz::UrlRequest(5));
    QCOMPARE(response.error, int(QNetworkReply::RemoteHostClosedError));
    QCOMPARE(Tz::getNetworkErrorText(response.error), QStringLiteral("Die Verbindung wurde unerwartet beendet."));

    QCOMPARE(Tz::getHttpStatusCode(nullptr), 0);
    QVERIFY(Tz::getRedirectUrl(nullptr).isEmpty());
    QVERIFY(!Tz::waitForReply(nullptr, 1, QEventLoop::AllEvents, true, &error));
}

void TestTzWeb::einmaligeAnfrage_data()
{
    QTest::addColumn<QByteArray>("body");       // empty: a GET
    QTest::addColumn<QString>("antwort");       // "close", "504", "503", "200" or "refused"
    QTest::addColumn<int>("anfragen");          // requests the server saw
    QTest::addColumn<int>("fehler");            // the error the caller reads
    QTest::addColumn<bool>("unbekannt");

    const int geschlossen = QNetworkReply::RemoteHostClosedError;
    QTest::newRow("GET, connection closed before the answer")
        << QByteArray() << "close" << 1 << geschlossen << true;
    QTest::newRow("POST, connection closed before the answer")
        << QByteArray("method=clear") << "close" << 1 << geschlossen << true;
    QTest::newRow("GET, gateway time-out") << QByteArray() << "504" << 1
                                           << int(QNetworkReply::UnknownServerError) << true;
    QTest::newRow("GET, unavailable: not handled") << QByteArray() << "503" << 1
                                                   << int(QNetworkReply::ServiceUnavailableError) << false;
    QTest::newRow("GET, answered") << QByteArray() << "200" << 1 << 0 << false;
    QTest::newRow("GET, refused: never went out") << QByteArray() << "refused" << 0
                                                  << int(QNetworkReply::ConnectionRefusedError) << false;
}

// A request that changes something at the server goes out once, whatever
// becomes of its connection; an answer that does not say what the server
// did leaves the outcome unknown, never "failed".
void TestTzWeb::einmaligeAnfrage()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, antwort);
    QFETCH(int, anfragen);
    QFETCH(int, fehler);
    QFETCH(bool, unbekannt);

    TestHttpServer server;
    QVERIFY(server.start());
    if (antwort == QLatin1String("close"))
        server.setReply(QStringLiteral("/leeren"), Reply::close());
    else if (antwort == QLatin1String("200"))
        server.setReply(QStringLiteral("/leeren"), Reply::ok("geleert"));
    else if (antwort != QLatin1String("refused"))
        server.setReply(QStringLiteral("/leeren"), Reply::withStatus(antwort.toInt(), "<html>Gateway</html>"));
    const QUrl adresse = server.url(QStringLiteral("/leeren"));
    if (antwort == QLatin1String("refused"))
        server.close();

    Tz::UrlRequest optionen(5, 1, 0);
    if (!body.isEmpty())
        optionen.setBody(body, Tz::ContentTypeFormular);
    optionen.einmalig = true;
    const Tz::UrlResponse response = Tz::sendUrlRequest(adresse, optionen);
    QCOMPARE(response.error, fehler);
    QCOMPARE(response.ergebnisUnbekannt, unbekannt);
    QCOMPARE(server.requestCount(), anfragen);
    if (anfragen > 0)
        QCOMPARE(server.lastRequest().method, body.isEmpty() ? QByteArray("GET") : QByteArray("POST"));
    if (!body.isEmpty())
        QCOMPARE(server.lastRequest().body, body);
    if (antwort == QLatin1String("200"))
        QCOMPARE(response.data, QByteArray("geleert"));

    // An ordinary request is repeated by the network layer on a closed
    // connection: what the once-only kind is guarded against.
    if (antwort == QLatin1String("close") && body.isEmpty()) {
        server.clearRequests();
        Tz::sendUrlRequest(adresse, Tz::UrlRequest(5, 1, 0));
        QVERIFY2(server.requestCount() > 1, qPrintable(QString::number(server.requestCount())));
    }
}

// A request whose caller keeps the user's input away waits in a wait the
// user sees, named after the host, with the caller's limit, and may leave:
// the request ends at once as cancelled.
void TestTzWeb::userStopsTheWait()
{
    m_server.setReply(QStringLiteral("/haengt"), Reply::silent());
    const WartenStopp stopp(&m_server);
    QElapsedTimer uhr;
    uhr.start();
    const Tz::UrlResponse response = Tz::sendUrlRequest(m_server.url(QStringLiteral("/haengt")), Tz::UrlRequest(60));
    QVERIFY(uhr.elapsed() < 30000);
    QCOMPARE(response.error, int(QNetworkReply::OperationCanceledError));
    QVERIFY(response.data.isEmpty());
    QCOMPARE(stopp.gegenstellen, QStringList{ QStringLiteral("127.0.0.1:%1").arg(m_server.port()) });
    QCOMPARE(stopp.grenzen, QList<int>{ 60000 });
}

// The parallel fetch waits in the same wait: it names the server it still
// waits for, with a limit of the whole batch, and may be left; the silent
// address comes back empty, and the caller reads that the user left, in the
// wait's own words.
void TestTzWeb::userStopsTheParallelWait()
{
    m_server.setReply(QStringLiteral("/haengt"), Reply::silent());
    m_server.setReply(QStringLiteral("/eins"), Reply::ok("eins"));
    const QString server = QStringLiteral("127.0.0.1:%1").arg(m_server.port());
    TzWarten::Ergebnis ergebnis = TzWarten::Ergebnis::Fertig;
    QString text;
    {
        // The user leaves as soon as the server has a request.
        const WartenStopp stopp(&m_server);
        QElapsedTimer uhr;
        uhr.start();
        const QList<QByteArray> results =
            Tz::sendUrlRequests({ m_server.url(QStringLiteral("/haengt")), m_server.url(QStringLiteral("/eins")) }, 0,
                                30, &ergebnis, &text);
        QVERIFY(uhr.elapsed() < 20000);
        QCOMPARE(results.size(), 2);
        QVERIFY(results.first().isEmpty());
        QCOMPARE(ergebnis, TzWarten::Ergebnis::Verlassen);
        QCOMPARE(text, QStringLiteral("Nicht mehr auf die Antwort von %1 gewartet.").arg(server));
        QCOMPARE(stopp.gegenstellen, QStringList{ server });
        QCOMPARE(stopp.grenzen, QList<int>{ 30000 });
    }

    // Answered in full: done, and nothing to read about the wait.
    text = QStringLiteral("alt");
    QCOMPARE(Tz::sendUrlRequests({ m_server.url(QStringLiteral("/eins")) }, 0, 5, &ergebnis, &text),
             QList<QByteArray>{ "eins" });
    QCOMPARE(ergebnis, TzWarten::Ergebnis::Fertig);
    QVERIFY(text.isEmpty());
}

void TestTzWeb::fastAnswerEndsTheWait_data()
{
    QTest::addColumn<bool>("parallel");
    QTest::newRow("one request") << false;
    QTest::newRow("parallel fetch") << true;
}

void TestTzWeb::fastAnswerEndsTheWait()
{
    // A wait that pauses a fixed interval before it looks again costs at
    // least that interval on every request however fast the answer comes; one
    // that wakes with the answer stays below it, and the quickest of thirty
    // shows it on a busy machine too.
    QFETCH(bool, parallel);
    constexpr int Anzahl = 30;
    constexpr int AltesIntervall = 10;
    m_server.setReply(QStringLiteral("/schnell"), Reply::ok("da"));
    const QUrl url = m_server.url(QStringLiteral("/schnell"));

    qint64 kuerzeste = std::numeric_limits<qint64>::max();
    for (int i = 0; i < Anzahl; ++i) {
        QElapsedTimer uhr;
        uhr.start();
        const QByteArray data = parallel ? Tz::sendUrlRequests({url}, 0, 5).value(0)
                                         : Tz::sendUrlRequest(url, Tz::UrlRequest(5)).data;
        kuerzeste = qMin(kuerzeste, uhr.elapsed());
        QCOMPARE(data, QByteArray("da"));
    }
    QCOMPARE(m_server.requestCount(QStringLiteral("/schnell")), Anzahl);
    QVERIFY2(kuerzeste < AltesIntervall, qPrintable(QStringLiteral("the quickest request took %1 ms").arg(kuerzeste)));
}

void TestTzWeb::timeoutAgainstSilentServer()
{
    m_server.setReply(QStringLiteral("/stumm"), Reply::silent());
    m_server.setReply(QStringLiteral("/danach"), Reply::ok("wieder da"));

    QElapsedTimer timer;
    timer.start();
    const Tz::UrlResponse response = Tz::sendUrlRequest(m_server.url(QStringLiteral("/stumm")), Tz::UrlRequest(1));
    const qint64 elapsed = timer.elapsed();
    QCOMPARE(response.error, int(QNetworkReply::TimeoutError));
    QCOMPARE(response.status, 0);
    QVERIFY(response.data.isEmpty());
    QVERIFY2(elapsed >= 1000 && elapsed < 3500, qPrintable(QString::number(elapsed)));
    QCOMPARE(m_server.requestCount(QStringLiteral("/stumm")), 1);

    // The wait on its own: false with error 4, the reply left running.
    QNetworkReply *reply = Tz::sendNetworkRequest(0, QNetworkRequest(m_server.url(QStringLiteral("/stumm"))), false);
    int error = -1;
    timer.restart();
    QVERIFY(!Tz::waitForReply(reply, 1, QEventLoop::AllEvents, true, &error));
    QVERIFY(timer.elapsed() >= 1000);
    QCOMPARE(error, 4);
    QVERIFY(!reply->isFinished());
    reply->abort();
    reply->deleteLater();

    // The abandoned requests do not block the next one.
    QCOMPARE(Tz::sendUrlRequest(m_server.url(QStringLiteral("/danach")), Tz::UrlRequest(5)).data,
             QByteArray("wieder da"));
}

void TestTzWeb::timeoutOnTheMonotonicClock_data()
{
    QTest::addColumn<QString>("weg");
    QTest::newRow("one request") << "waitForReply";
    QTest::newRow("requests side by side") << "sendUrlRequests";
}

// The time limit of a wait is measured on the monotonic clock: moved on past
// the limit while the server says nothing, the wait ends at once with its
// time-out, long before the limit has passed on the wall clock (which the
// user or the time synchronisation may set back or forward meanwhile).
void TestTzWeb::timeoutOnTheMonotonicClock()
{
    QFETCH(QString, weg);
    m_server.setReply(QStringLiteral("/stumm"), Reply::silent());
    m_server.setReply(QStringLiteral("/eins"), Reply::ok("eins"));
    const qint64 start = 1000000;
    TzClock::setMonotonMillisekunden(start);
    // The clock moves past the limit of 60 s once the server has the request.
    QTimer weiter;
    weiter.setInterval(10);
    QObject::connect(&weiter, &QTimer::timeout, [&]() {
        if (m_server.requestCount(QStringLiteral("/stumm")) > 0)
            TzClock::setMonotonMillisekunden(start + 61000);
    });
    weiter.start();
    QElapsedTimer timer;
    timer.start();
    if (weg == QLatin1String("waitForReply")) {
        QNetworkReply *reply =
            Tz::sendNetworkRequest(0, QNetworkRequest(m_server.url(QStringLiteral("/stumm"))), false);
        int error = -1;
        const bool fertig = Tz::waitForReply(reply, 60, QEventLoop::AllEvents, true, &error);
        reply->abort();
        reply->deleteLater();
        QVERIFY(!fertig);
        QCOMPARE(error, 4);
    } else {
        // Whether the other one had its answer when the clock jumped is up
        // to the machine's load; the silent one has none.
        TzWarten::Ergebnis ergebnis = TzWarten::Ergebnis::Fertig;
        QString text;
        const QList<QByteArray> results = Tz::sendUrlRequests(
            { m_server.url(QStringLiteral("/stumm")), m_server.url(QStringLiteral("/eins")) }, 0, 60, &ergebnis, &text);
        QCOMPARE(results.size(), 2);
        QVERIFY(results.first().isEmpty());
        QCOMPARE(ergebnis, TzWarten::Ergebnis::Zeitueberschreitung);
        QCOMPARE(text, QStringLiteral("Keine Antwort von 127.0.0.1:%1 innerhalb von 60 s.").arg(m_server.port()));
    }
    const qint64 vergangen = timer.elapsed();
    TzClock::reset();
    QVERIFY2(vergangen < 20000, qPrintable(QString::number(vergangen)));
}

// --- Redirects ---------------------------------------------------------------

void TestTzWeb::redirectModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("finalPath"); // empty: no final address reported
    QTest::addColumn<int>("requests");

    QTest::newRow("mode 0 keeps the 302") << 0 << "/a" << QByteArray("weiter zu b") << 302 << QString() << 1;
    QTest::newRow("mode 1 follows") << 1 << "/a" << QByteArray("hier ist b") << 200 << QString() << 2;
    QTest::newRow("mode 2 follows and reports") << 2 << "/a" << QByteArray("hier ist b") << 200 << "/b" << 2;
    QTest::newRow("mode 2 loop ends at b") << 2 << "/x" << QByteArray("zurueck zu x") << 302 << "/y" << 2;
    QTest::newRow("mode 1 loop") << 1 << "/x" << QByteArray() << 0 << QString() << -1;
    QTest::newRow("other mode as 0") << 7 << "/a" << QByteArray("weiter zu b") << 302 << QString() << 1;
    QTest::newRow("mode 2 without redirect") << 2 << "/b" << QByteArray("hier ist b") << 200 << QString() << 1;
}

void TestTzWeb::redirectModes()
{
    QFETCH(int, mode);
    QFETCH(QString, start);
    QFETCH(QByteArray, data);
    QFETCH(int, status);
    QFETCH(QString, finalPath);
    QFETCH(int, requests);

    m_server.setReply(QStringLiteral("/a"), Reply::redirect("/b", 302, "weiter zu b"));
    m_server.setReply(QStringLiteral("/b"), Reply::ok("hier ist b"));
    m_server.setReply(QStringLiteral("/x"), Reply::redirect("/y", 302, "weiter zu y"));
    m_server.setReply(QStringLiteral("/y"), Reply::redirect("/x", 302, "zurueck zu x"));

    const Tz::UrlResponse response = Tz::sendUrlRequest(m_server.url(start), Tz::UrlRequest(5, mode));
    if (requests < 0) {
        // The network layer gives up on a loop with an error of its own.
        QVERIFY(response.error != 0);
        QVERIFY(m_server.requestCount() <= Tz::MaxWeiterleitungen + 1);
        return;
    }
    QCOMPARE(response.error, 0);
    QCOMPARE(response.data, data);
    QCOMPARE(response.status, status);
    QCOMPARE(response.url, finalPath.isEmpty() ? QUrl() : m_server.url(finalPath));
    QCOMPARE(m_server.requestCount(), requests);
}

void TestTzWeb::redirectTargets_data()
{
    QTest::addColumn<QList<QByteArray>>("locations");
    QTest::addColumn<QString>("target"); // path and query the second request asks for; empty: none

    QTest::newRow("absolute path takes the query") << QList<QByteArray>{"/neu"} << "/neu?x=1";
    QTest::newRow("own query wins") << QList<QByteArray>{"/neu?y=2"} << "/neu?y=2";
    QTest::newRow("relative path") << QList<QByteArray>{"nachbar"} << "/dir/nachbar?x=1";
    QTest::newRow("parent path") << QList<QByteArray>{"../oben"} << "/oben?x=1";
    QTest::newRow("full address") << QList<QByteArray>{"ABSOLUTE/voll?z=3"} << "/voll?z=3";
    QTest::newRow("last Location counts") << QList<QByteArray>{"/erst", "/zweit"} << "/zweit?x=1";
    QTest::newRow("back to itself") << QList<QByteArray>{"/dir/start"} << QString();
    QTest::newRow("no Location") << QList<QByteArray>{} << QString();
}

void TestTzWeb::redirectTargets()
{
    QFETCH(QList<QByteArray>, locations);
    QFETCH(QString, target);

    Reply reply = Reply::withStatus(302, "umleitung");
    const QByteArray base = m_server.url(QString()).toEncoded();
    for (QByteArray location : locations)
        reply.withHeader("Location", location.replace("ABSOLUTE", base));
    m_server.setReply(QStringLiteral("/dir/start"), reply);
    m_server.setFallback([](const TestHttpServer::Request &) { return Reply::ok("ziel"); });

    const QUrl start = m_server.url(QStringLiteral("/dir/start?x=1"));
    QNetworkReply *raw = Tz::sendNetworkRequest(0, QNetworkRequest(start), false);
    QVERIFY(Tz::waitForReply(raw, 5, QEventLoop::AllEvents, false, nullptr));
    const QUrl redirect = Tz::getRedirectUrl(raw);
    raw->deleteLater();
    QCOMPARE(redirect, target.isEmpty() ? QUrl() : m_server.url(target));

    m_server.clearRequests();
    const Tz::UrlResponse response = Tz::sendUrlRequest(start, Tz::UrlRequest(5, 2));
    m_server.setFallback([](const TestHttpServer::Request &) { return Reply::withStatus(404); });
    if (target.isEmpty()) {
        QCOMPARE(m_server.requestCount(), 1);
        QCOMPARE(response.data, QByteArray("umleitung"));
        QVERIFY(response.url.isEmpty());
    } else {
        QCOMPARE(m_server.requestCount(), 2);
        QCOMPARE(m_server.lastRequest().pathWithQuery(), target);
        QCOMPARE(response.data, QByteArray("ziel"));
        QCOMPARE(response.url, m_server.url(target));
    }
}

void TestTzWeb::redirectChainIsBounded_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("credentials");
    QTest::newRow("mode 1") << 1 << false;
    QTest::newRow("mode 1 with credentials") << 1 << true;
    QTest::newRow("mode 2") << 2 << false;
}

void TestTzWeb::redirectChainIsBounded()
{
    QFETCH(int, mode);
    QFETCH(bool, credentials);

    // Every hop names a new address, so no address repeats.
    m_server.setHandler(QStringLiteral("/kette"), [](const TestHttpServer::Request &r) {
        const int n = r.query.mid(2).toInt();
        return Reply::redirect("/kette?n=" + QByteArray::number(n + 1), 302, "hop " + QByteArray::number(n));
    });

    Tz::UrlRequest options(10, mode);
    if (credentials)
        options.user = QStringLiteral("kunde");
    const Tz::UrlResponse response = Tz::sendUrlRequest(m_server.url(QStringLiteral("/kette?n=0")), options);
    QVERIFY2(m_server.requestCount() <= Tz::MaxWeiterleitungen + 1, qPrintable(QString::number(m_server.requestCount())));
    QVERIFY(m_server.requestCount() >= 2);
    if (response.error == 0) {
        QCOMPARE(response.status, 302);
        QCOMPARE(response.data, "hop " + QByteArray::number(Tz::MaxWeiterleitungen));
    } else {
        QCOMPARE(response.error, int(QNetworkReply::TooManyRedirectsError));
    }
}

void TestTzWeb::authorizationStaysWithItsHost_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("forwarded");
    QTest::newRow("mode 1 other host") << 1 << "/fremd" << false;
    QTest::newRow("mode 2 other host") << 2 << "/fremd" << false;
    QTest::newRow("mode 1 same host") << 1 << "/eigen" << true;
    QTest::newRow("mode 2 same host") << 2 << "/eigen" << true;
    QTest::newRow("mode 2 same host other port") << 2 << "/port" << false;
}

void TestTzWeb::authorizationStaysWithItsHost()
{
    QFETCH(int, mode);
    QFETCH(QString, start);
    QFETCH(bool, forwarded);

    QNetworkProxy::setApplicationProxy(m_server.proxy());
    const QString a = QStringLiteral("a.kordo.test");
    const QString b = QStringLiteral("b.kordo.test");
    m_server.setReply(a, QStringLiteral("/fremd"), Reply::redirect("http://b.kordo.test/ziel"));
    m_server.setReply(a, QStringLiteral("/eigen"), Reply::redirect("/ziel"));
    m_server.setReply(a, QStringLiteral("/port"), Reply::redirect("http://a.kordo.test:8080/ziel"));
    m_server.setReply(a, QStringLiteral("/ziel"), Reply::ok("ziel a"));
    m_server.setReply(b, QStringLiteral("/ziel"), Reply::ok("ziel b"));

    Tz::UrlRequest options(5, mode);
    options.user = QStringLiteral("kunde");
    options.password = QStringLiteral("geheim");
    const Tz::UrlResponse response = Tz::sendUrlRequest(m_server.hostUrl(a, start), options);
    QCOMPARE(response.error, 0);
    QVERIFY(response.data.startsWith("ziel"));

    const QList<TestHttpServer::Request> requests = m_server.requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(0).header("Authorization"), "Basic " + QByteArray("kunde:geheim").toBase64());
    QCOMPARE(requests.at(1).path, QStringLiteral("/ziel"));
    QCOMPARE(requests.at(1).hasHeader("Authorization"), forwarded);
}

void TestTzWeb::authorizationRule_data()
{
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("ziel");
    QTest::addColumn<bool>("erlaubt");
    QTest::newRow("same address") << "https://h.test/a" << "https://h.test/b" << true;
    QTest::newRow("host case") << "https://H.test/a" << "https://h.TEST/b" << true;
    QTest::newRow("explicit default port") << "https://h.test/a" << "https://h.test:443/b" << true;
    QTest::newRow("other host") << "https://h.test/a" << "https://g.test/a" << false;
    QTest::newRow("subdomain") << "https://h.test/a" << "https://x.h.test/a" << false;
    QTest::newRow("other port") << "http://h.test:8228/a" << "http://h.test:9229/a" << false;
    QTest::newRow("https down to http") << "https://h.test/a" << "http://h.test/a" << false;
    QTest::newRow("http up to https") << "http://h.test/a" << "https://h.test/a" << true;
    QTest::newRow("http up to https other port") << "http://h.test/a" << "https://h.test:9229/a" << false;
    QTest::newRow("file target") << "http://h.test/a" << "file://h.test/etc/passwd" << false;
    QTest::newRow("ftp target") << "http://h.test/a" << "ftp://h.test/a" << false;
}

void TestTzWeb::authorizationRule()
{
    QFETCH(QString, original);
    QFETCH(QString, ziel);
    QFETCH(bool, erlaubt);
    QCOMPARE(Tz::isAuthorizationErlaubt(QUrl(original), QUrl(ziel)), erlaubt);
}

void TestTzWeb::redirectToOtherSchemesIsRefused_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("kind");
    QTest::newRow("mode 1 file") << 1 << "file";
    QTest::newRow("mode 2 file") << 2 << "file";
    QTest::newRow("mode 1 file with host") << 1 << "filehost";
    QTest::newRow("mode 2 file with host") << 2 << "filehost";
    QTest::newRow("mode 2 ftp") << 2 << "ftp";
    QTest::newRow("mode 2 data") << 2 << "data";
}

void TestTzWeb::redirectToOtherSchemesIsRefused()
{
    QFETCH(int, mode);
    QFETCH(QString, kind);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("geheim.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("GEHEIM");
    file.close();

    QByteArray location;
    if (kind == QLatin1String("file"))
        location = QUrl::fromLocalFile(file.fileName()).toEncoded();
    else if (kind == QLatin1String("filehost"))
        location = "file://localhost" + QUrl::toPercentEncoding(file.fileName(), "/");
    else if (kind == QLatin1String("ftp"))
        location = "ftp://127.0.0.1:" + QByteArray::number(m_server.port()) + "/datei";
    else
        location = "data:text/plain,GEHEIM";
    m_server.setReply(QStringLiteral("/umleitung"), Reply::redirect(location, 302, "nicht gefolgt"));

    Tz::UrlRequest options(5, mode);
    options.localFileMode = 1;
    const Tz::UrlResponse response = Tz::sendUrlRequest(m_server.url(QStringLiteral("/umleitung")), options);
    QVERIFY(!response.data.contains("GEHEIM"));
    QVERIFY(response.url.isEmpty());
    QCOMPARE(m_server.requestCount(), 1);
    if (response.error == 0) {
        QCOMPARE(response.status, 302);
        QCOMPARE(response.data, QByteArray("nicht gefolgt"));
    }
}

// Mode 1 lets the network layer follow, which never steps down from https to
// http, and a refused hop is not followed by hand afterwards: documents from
// the catalogue service rely on it.
void TestTzWeb::redirectFromHttpsToHttpIsRefused()
{
    TestTlsServer tls;
    QVERIFY(tls.zertifikat().isValid());
    QVERIFY(tls.start());
    tls.vertrauen();
    m_server.setReply(QStringLiteral("/klar"), Reply::ok("unverschluesselt"));
    tls.setReply(QStringLiteral("/sicher"), Reply::redirect(m_server.url(QStringLiteral("/klar")).toEncoded(), 302,
                                                             "nicht gefolgt"));
    tls.setReply(QStringLiteral("/hoch"), Reply::redirect(tls.url(QStringLiteral("/ziel")).toEncoded()));
    tls.setReply(QStringLiteral("/ziel"), Reply::ok("verschluesselt"));

    const Tz::UrlResponse response = Tz::sendUrlRequest(tls.url(QStringLiteral("/sicher")), Tz::UrlRequest(5, 1));
    QVERIFY(!response.data.contains("unverschluesselt"));
    QCOMPARE(m_server.requestCount(), 0);

    // A redirect that stays on https is still followed.
    QCOMPARE(Tz::sendUrlRequest(tls.url(QStringLiteral("/hoch")), Tz::UrlRequest(5, 1)).data,
             QByteArray("verschluesselt"));
}

void TestTzWeb::postAfterRedirect_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("mode 2 303") << 2 << 303 << QByteArray("GET") << QByteArray();
    QTest::newRow("mode 2 302") << 2 << 302 << QByteArray("GET") << QByteArray();
    QTest::newRow("mode 2 307") << 2 << 307 << QByteArray("POST") << QByteArray("daten");
    QTest::newRow("mode 2 308") << 2 << 308 << QByteArray("POST") << QByteArray("daten");
    QTest::newRow("mode 1 303") << 1 << 303 << QByteArray("GET") << QByteArray();
    QTest::newRow("mode 1 307") << 1 << 307 << QByteArray("POST") << QByteArray("daten");
}

void TestTzWeb::postAfterRedirect()
{
    QFETCH(int, mode);
    QFETCH(int, status);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, body);

    m_server.setReply(QStringLiteral("/senden"), Reply::redirect("/ergebnis", status));
    m_server.setReply(QStringLiteral("/ergebnis"), Reply::ok("angekommen"));
    Tz::UrlRequest options(5, mode);
    options.setBody("daten", Tz::ContentTypeFormular);
    const Tz::UrlResponse response = Tz::sendUrlRequest(m_server.url(QStringLiteral("/senden")), options);
    QCOMPARE(response.data, QByteArray("angekommen"));
    QCOMPARE(m_server.requestCount(), 2);
    QCOMPARE(m_server.requests().at(0).method, QByteArray("POST"));
    QCOMPARE(m_server.lastRequest().method, method);
    QCOMPARE(m_server.lastRequest().body, body);
}

void TestTzWeb::logUrlHidesSecrets_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("logged");
    QTest::newRow("plain") << "https://h.test/pfad" << "https://h.test/pfad";
    QTest::newRow("user info") << "https://kunde:geheim@h.test:9229/pfad" << "https://h.test:9229/pfad";
    QTest::newRow("query values") << "https://h.test/ootrans.aspx?KD=123&PW=geheim&FMT=x"
                                  << "https://h.test/ootrans.aspx?KD=***&PW=***&FMT=***";
    QTest::newRow("bare query token") << "http://h.test/a?geheimtoken" << "http://h.test/a?***";
    QTest::newRow("fragment") << "http://h.test/a#token=geheim" << "http://h.test/a";
}

void TestTzWeb::logUrlHidesSecrets()
{
    QFETCH(QString, url);
    QFETCH(QString, logged);
    const QString text = Tz::getLogUrl(QUrl(url));
    QCOMPARE(text, logged);
    QVERIFY(!text.contains(QLatin1String("geheim")));
}

void TestTzWeb::logLinesKeepSecretsOut()
{
    // In-house machines log every request; the log must still hold no secret.
    Tz::setTzOfficeForTesting(true);
    m_server.setReply(QStringLiteral("/log"), Reply::redirect("/log-ziel", 307));
    m_server.setReply(QStringLiteral("/log-ziel"), Reply::ok("ok"));
    m_server.setReply(QStringLiteral("/log-fehlt"), Reply::withStatus(404));

    QUrl url = m_server.url(QStringLiteral("/log?PW=querygeheim"));
    url.setUserInfo(QStringLiteral("kunde:urlgeheim"));
    Tz::UrlRequest options(5, 2, 1);
    options.user = QStringLiteral("kunde");
    options.password = QStringLiteral("passgeheim");
    options.setBody("bodygeheim", Tz::ContentTypeFormular);
    QCOMPARE(Tz::sendUrlRequest(url, options).data, QByteArray("ok"));
    url.setPath(QStringLiteral("/log-fehlt"));
    QCOMPARE(Tz::sendUrlRequest(url, options).error, int(QNetworkReply::ContentNotFoundError));
    Tz::setTzOfficeForTesting(false);

    QFile file(TzLogFile::instance()->getDateiPfad());
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QString log = QString::fromUtf8(file.readAll());
    for (const char *line : {"URL-Request", "Authorization:", "POST-Daten", "URL-Response erhalten",
                             "URL-Request im Cache?", "QNetworkReplyError 203"})
        QVERIFY2(log.contains(QLatin1String(line)), line);
    QVERIFY(log.contains(QStringLiteral("/log-ziel?PW=***")));
    for (const char *secret : {"urlgeheim", "querygeheim", "passgeheim", "bodygeheim"})
        QVERIFY2(!log.contains(QLatin1String(secret)), secret);
    QVERIFY(!log.contains(QString::fromLatin1(QByteArray("kunde:passgeheim").toBase64())));
}

// --- Cache, parallel requests, threads ----------------------------------------

void TestTzWeb::diskCache()
{
    m_server.setReply(QStringLiteral("/bild"),
                      Reply::ok("zwischengespeichert", "text/plain").withHeader("Cache-Control", "max-age=3600"));
    const QUrl url = m_server.url(QStringLiteral("/bild"));

    QCOMPARE(Tz::sendUrlRequest(url, Tz::UrlRequest(5, 0, 1)).data, QByteArray("zwischengespeichert"));
    QCOMPARE(m_server.requestCount(), 1);
    // Mode 1 prefers the cache: the server is not asked again.
    QCOMPARE(Tz::sendUrlRequest(url, Tz::UrlRequest(5, 0, 1)).data, QByteArray("zwischengespeichert"));
    QCOMPARE(m_server.requestCount(), 1);
    // Mode 0 always goes to the network.
    QCOMPARE(Tz::sendUrlRequest(url, Tz::UrlRequest(5, 0, 0)).data, QByteArray("zwischengespeichert"));
    QCOMPARE(m_server.requestCount(), 2);

    // The cache lies in the program's data folder.
    const QString folder = Tz::getWebCacheDir().absolutePath();
    QCOMPARE(folder, QDir::home().filePath(QStringLiteral("AppData/Roaming/Vellgrund/PelmoraKordo/webcache")));
    QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    QVERIFY(it.hasNext());

    QScopedPointer<QNetworkDiskCache> cache(Tz::getWebCache());
    QCOMPARE(cache->maximumCacheSize(), qint64(262144000));
    QCOMPARE(cache->cacheDirectory(), folder + QLatin1Char('/'));
    QVERIFY(cache->metaData(url).isValid());
}

void TestTzWeb::parallelRequests()
{
    m_server.setReply(QStringLiteral("/eins"), Reply::ok("eins"));
    m_server.setReply(QStringLiteral("/zwei"), Reply::redirect("/zwei-ziel"));
    m_server.setReply(QStringLiteral("/zwei-ziel"), Reply::ok("zwei"));
    m_server.setReply(QStringLiteral("/drei"), Reply::withStatus(404, "drei fehlt"));
    m_server.setReply(QStringLiteral("/vier"), Reply::silent());
    m_server.setReply(QStringLiteral("/datei"), Reply::redirect("file:///etc/hostname"));

    const QList<QUrl> urls = {
        m_server.url(QStringLiteral("/eins")),
        m_server.url(QStringLiteral("/zwei")),
        m_server.url(QStringLiteral("/drei")),
        m_server.url(QStringLiteral("/datei")),
    };
    QList<QByteArray> results = Tz::sendUrlRequests(urls, 0, 5);
    QCOMPARE(results, (QList<QByteArray>{"eins", "zwei", "drei fehlt", QByteArray()}));

    // A silent address keeps an empty body when the time-out strikes.
    QElapsedTimer timer;
    timer.start();
    results = Tz::sendUrlRequests({m_server.url(QStringLiteral("/vier")), m_server.url(QStringLiteral("/eins"))}, 0, 1);
    QVERIFY(timer.elapsed() < 4000);
    QCOMPARE(results, (QList<QByteArray>{QByteArray(), "eins"}));
    QVERIFY(Tz::sendUrlRequests({}, 0, 1).isEmpty());
}

void TestTzWeb::workerThread()
{
    m_server.setReply(QStringLiteral("/arbeit"), Reply::ok("vom Arbeiter"));
    m_server.setReply(QStringLiteral("/haengt"), Reply::silent());

    Tz::UrlResponse response;
    QScopedPointer<QThread> thread(QThread::create([&] {
        response = Tz::sendUrlRequest(m_server.url(QStringLiteral("/arbeit")), Tz::UrlRequest(5, 1, 1));
    }));
    thread->start();
    QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), 10000);
    QCOMPARE(response.error, 0);
    QCOMPARE(response.data, QByteArray("vom Arbeiter"));

    // Asked to stop, the waiting worker gives up without an error.
    response = Tz::UrlResponse();
    response.error = -1;
    thread.reset(QThread::create([&] {
        response = Tz::sendUrlRequest(m_server.url(QStringLiteral("/haengt")), Tz::UrlRequest(0));
    }));
    thread->start();
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount(QStringLiteral("/haengt")), 1, 10000);
    thread->requestInterruption();
    QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), 10000);
    QCOMPARE(response.error, 0);
    QVERIFY(response.data.isEmpty());
}

// --- Links -------------------------------------------------------------------

void TestTzWeb::linkify_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("count");
    QTest::newRow("none") << "kein Link hier" << "kein Link hier" << 0;
    QTest::newRow("two links") << "siehe http://a.test/x und https://b.test bitte"
                               << "siehe <a href=\"http://a.test/x\">http://a.test/x</a> und "
                                  "<a href=\"https://b.test\">https://b.test</a> bitte"
                               << 2;
    QTest::newRow("at the end") << "Shop: http://shop.test" << "Shop: <a href=\"http://shop.test\">http://shop.test</a>" << 1;
    QTest::newRow("escaped") << "<b> http://a.test/?x=1&y=2"
                             << "<b> <a href=\"http://a.test/?x=1&amp;y=2\">http://a.test/?x=1&amp;y=2</a>" << 1;
    QTest::newRow("upper case is no link") << "HTTP://a.test" << "HTTP://a.test" << 0;
}

void TestTzWeb::linkify()
{
    QFETCH(QString, text);
    QFETCH(QString, html);
    QFETCH(int, count);
    int n = -1;
    QCOMPARE(Tz::linkifyUrls(text, &n), html);
    QCOMPARE(n, count);
    QCOMPARE(Tz::linkifyUrls(text), html);
}

void TestTzWeb::plainTextToHtml_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("links");
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("count");
    QTest::newRow("markup is text") << "<b>fett</b> & <i>" << true << "&lt;b&gt;fett&lt;/b&gt; &amp; &lt;i&gt;" << 0;
    QTest::newRow("markup without links") << "<a href=\"file:///etc\">x</a>" << false
                                          << "&lt;a href=&quot;file:///etc&quot;&gt;x&lt;/a&gt;" << 0;
    QTest::newRow("line breaks") << "Hersteller\nHinweis\r\nEnde" << true << "Hersteller<br>Hinweis<br>Ende" << 0;
    QTest::newRow("link between escaped text") << "<b> http://a.test/?x=1&y=2 </b>" << true
                                               << "&lt;b&gt; <a href=\"http://a.test/?x=1&amp;y=2\">"
                                                  "http://a.test/?x=1&amp;y=2</a> &lt;/b&gt;"
                                               << 1;
    QTest::newRow("word ends at a line break") << "http://a.test\nFax" << true
                                               << "<a href=\"http://a.test\">http://a.test</a><br>Fax" << 1;
    QTest::newRow("links switched off") << "siehe http://a.test" << false << "siehe http://a.test" << 0;
    QTest::newRow("quotes cannot leave the address") << "http://a.test/\"onclick=\"x" << true
                                                     << "<a href=\"http://a.test/%22onclick=%22x\">"
                                                        "http://a.test/&quot;onclick=&quot;x</a>"
                                                     << 1;
    QTest::newRow("empty") << QString() << true << QString() << 0;
}

void TestTzWeb::plainTextToHtml()
{
    QFETCH(QString, text);
    QFETCH(bool, links);
    QFETCH(QString, html);
    QFETCH(int, count);
    int n = -1;
    QCOMPARE(Tz::plainTextToHtml(text, links, &n), html);
    QCOMPARE(n, count);
}

QTEST_GUILESS_MAIN(TestTzWeb)
#include "tst_tzweb.moc"
