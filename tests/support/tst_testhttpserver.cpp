/*
 * Sends raw HTTP bytes to a TestHttpServer over a TCP socket and compares both what comes back and
 * what the server recorded. The test functions script replies on the shared m_server, pass their
 * bytes through exchange() and then look at the recorded requests or their count. Routes and
 * records are cleared before every function and row, so counts start at zero. A request must lead
 * to a closed connection, or the caller must name the number after which exchange() stops;
 * otherwise it lasts until the five-second deadline.
 */
#include "tests/support/testhttpserver.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QtTest>

using Reply = TestHttpServer::Reply;

// The loopback peer is shared by many tests, so its parsing and routing are
// checked here with hand-written requests.
class TestTestHttpServer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void parsesRequests_data();
    void parsesRequests();
    void pipelinedRequestsOnOneConnection();
    void routesByHostAndQuery();
    void repliesAsScripted();
    void closeAndSilentModes();
    void delayedAnswerKeepsTheOrder();
    void malformedRequestGets400();

private:
    // Sends raw bytes and returns what comes back. A negative count names the
    // number of requests after which the server is expected to fall silent.
    QByteArray exchange(const QByteArray &raw, int expectedRequests = 0);

    TestHttpServer m_server;
};

// QtTest calls this before every function and every row. The server is started once and then kept.
// parsesRequests() depends on the fallback set here: it scripts no route and expects a 404.
void TestTestHttpServer::init()
{
    if (!m_server.isListening())
        QVERIFY2(m_server.start(), "the loopback test server could not listen on 127.0.0.1");
    m_server.removeRoutes();
    m_server.clearRequests();
    m_server.setFallback([](const TestHttpServer::Request &) { return Reply::withStatus(404); });
}

// Reads until the server closes, the deadline passes or, for a negative expectedRequests, enough
// requests are recorded. A failed connection gives an empty array, the same as one closed without
// a reply, so a test that expects nothing has to check the request count as well.
QByteArray TestTestHttpServer::exchange(const QByteArray &raw, int expectedRequests)
{
    // Every exchange ends with a request marked "Connection: close" (or one the
    // server drops), so the answer is complete once the server has closed. A
    // silent request never closes: then the answer is what arrived by the time
    // the request was recorded, the server writing its answers at once.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_server.port());
    if (!socket.waitForConnected(5000))
        return QByteArray();
    // Taken before the write, so that only requests of this exchange count towards the stop: with
    // 1 recorded before and expectedRequests -1, the loop ends at 1 - (-1) = 2.
    const int before = m_server.requests().size();
    socket.write(raw);
    QByteArray answer;
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired() && socket.state() == QAbstractSocket::ConnectedState) {
        // waitForReadyRead() serves only this socket; the event loop needs its turn too, for other
        // sockets and timers of this thread to make progress.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        socket.waitForReadyRead(5);
        answer += socket.readAll();
        if (expectedRequests < 0 && m_server.requests().size() >= before - expectedRequests)
            break;
    }
    // Bytes that arrived together with the close are still in the socket's buffer when the changed
    // state ends the loop.
    answer += socket.readAll();
    return answer;
}

void TestTestHttpServer::parsesRequests_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QByteArray>("body");

    // The path is expected decoded, /a%20b as "/a b", and the query apart from it without the
    // question mark; the host and port come from the Host header.
    QTest::newRow("origin form")
        << QByteArray("GET /a%20b?x=1 HTTP/1.1\r\nHost: 127.0.0.1:8228\r\nConnection: close\r\n\r\n")
        << QByteArray("GET") << "127.0.0.1" << 8228 << "/a b" << "x=1" << QByteArray();
    QTest::newRow("length body")
        << QByteArray("POST /createauftrag HTTP/1.1\r\nHost: h\r\nConnection: close\r\nContent-Length: 5\r\n\r\nhallo")
        << QByteArray("POST") << "h" << -1 << "/createauftrag" << QString() << QByteArray("hallo");
    // The explicit length keeps the bytes from the zero byte on: 57 of head plus 4 of body make
    // 61. Without it the array would end before the zero.
    QTest::newRow("binary body")
        << QByteArray("POST / HTTP/1.1\r\nConnection: close\r\nContent-Length: 4\r\n\r\n\x1f\x8b\x00\x01", 61)
        << QByteArray("POST") << QString() << -1 << "/" << QString() << QByteArray("\x1f\x8b\x00\x01", 4);
    QTest::newRow("chunked body")
        << QByteArray("PUT /c HTTP/1.1\r\nConnection: close\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2;x=y\r\nde\r\n0\r\n\r\n")
        << QByteArray("PUT") << QString() << -1 << "/c" << QString() << QByteArray("abcde");
    QTest::newRow("absolute form through the proxy")
        << QByteArray("GET http://Shop.Kordo.test:8080/fav.ico?v=2 HTTP/1.1\r\nHost: shop.kordo.test:8080\r\nConnection: close\r\n\r\n")
        << QByteArray("GET") << "shop.kordo.test" << 8080 << "/fav.ico" << "v=2" << QByteArray();
    // With no Host header, the host can only come from the request target; the absent path is read
    // as "/".
    QTest::newRow("absolute form without path")
        << QByteArray("GET http://www.kordo.test HTTP/1.1\r\nConnection: close\r\n\r\n")
        << QByteArray("GET") << "www.kordo.test" << -1 << "/" << QString() << QByteArray();
}

void TestTestHttpServer::parsesRequests()
{
    QFETCH(QByteArray, raw);
    QFETCH(QByteArray, method);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, path);
    QFETCH(QString, query);
    QFETCH(QByteArray, body);

    const QByteArray answer = exchange(raw);
    QVERIFY2(answer.startsWith("HTTP/1.1 404 Not Found\r\n"), answer.constData());
    QCOMPARE(m_server.requestCount(), 1);
    const TestHttpServer::Request r = m_server.lastRequest();
    QCOMPARE(r.method, method);
    QCOMPARE(r.host, host);
    QCOMPARE(r.port, port);
    QCOMPARE(r.path, path);
    QCOMPARE(r.query, query);
    QCOMPARE(r.body, body);
    QVERIFY(!r.encrypted);
}

void TestTestHttpServer::pipelinedRequestsOnOneConnection()
{
    m_server.setReply(QStringLiteral("/eins"), Reply::ok("1"));
    m_server.setReply(QStringLiteral("/zwei"), Reply::ok("22"));
    const QByteArray answer = exchange("GET /eins HTTP/1.1\r\nX-A: a\r\nx-a: b\r\n\r\n"
                                       "POST /zwei HTTP/1.1\r\nConnection: close\r\nContent-Length: 2\r\n\r\nok");
    QCOMPARE(m_server.requestCount(), 2);
    QCOMPARE(answer.count("HTTP/1.1 200 OK"), 2);
    QVERIFY(answer.endsWith("Content-Length: 2\r\n\r\n22"));
    const TestHttpServer::Request first = m_server.requests().at(0);
    // Header names are compared without regard to case. header() gives the first of the repeated
    // values, headerValues() all of them in order.
    QCOMPARE(first.header("x-A"), QByteArray("a"));
    QCOMPARE(first.headerValues("X-A"), (QList<QByteArray>{"a", "b"}));
    QVERIFY(!first.hasHeader("Content-Length"));
    QCOMPARE(m_server.requestCount(QStringLiteral("/zwei")), 1);
}

// Shows which route wins: one for a host goes before those without a host, and a path with its
// query goes before the bare path.
void TestTestHttpServer::routesByHostAndQuery()
{
    m_server.setReply(QStringLiteral("/p"), Reply::ok("pfad"));
    m_server.setReply(QStringLiteral("/p?q=1"), Reply::ok("pfad mit query"));
    m_server.setReply(QStringLiteral("a.test"), QStringLiteral("/p"), Reply::ok("host a"));
    m_server.setHandler(QStringLiteral("/echo"), [](const TestHttpServer::Request &r) {
        return Reply::ok(r.method + ' ' + r.pathWithQuery().toUtf8());
    });

    auto body = [this](const QByteArray &requestLine) {
        const QByteArray answer = exchange(requestLine + "\r\nConnection: close\r\n\r\n");
        return answer.mid(answer.indexOf("\r\n\r\n") + 4);
    };
    QCOMPARE(body("GET /p HTTP/1.1"), QByteArray("pfad"));
    QCOMPARE(body("GET /p?q=1 HTTP/1.1"), QByteArray("pfad mit query"));
    QCOMPARE(body("GET /p?q=2 HTTP/1.1"), QByteArray("pfad"));
    // The host's route names only the path, yet it beats the /p?q=1 route without a host.
    QCOMPARE(body("GET http://a.test/p?q=1 HTTP/1.1"), QByteArray("host a"));
    QCOMPARE(body("GET http://b.test/p HTTP/1.1"), QByteArray("pfad"));
    QCOMPARE(body("DELETE /echo?z=9 HTTP/1.1"), QByteArray("DELETE /echo?z=9"));
    // The host URL carries no port, so it is meant for requests through proxy(), which has the
    // server's port.
    QCOMPARE(m_server.hostUrl(QStringLiteral("a.test"), QStringLiteral("/p")), QUrl(QStringLiteral("http://a.test/p")));
    QCOMPARE(m_server.url(QStringLiteral("/p?q=1")).port(), int(m_server.port()));
    QCOMPARE(m_server.proxy().port(), m_server.port());
}

void TestTestHttpServer::repliesAsScripted()
{
    Reply ohneGrund = Reply::withStatus(500, "kaputt");
    ohneGrund.reason = QByteArray("");
    m_server.setReply(QStringLiteral("/umleitung"), Reply::redirect("/ziel", 307, "weiter"));
    m_server.setReply(QStringLiteral("/leer"), ohneGrund);
    m_server.setReply(QStringLiteral("/typ"), Reply::ok("{}", "application/json").withHeader("Connection", "close"));

    QByteArray answer = exchange("GET /umleitung HTTP/1.1\r\nConnection: close\r\n\r\n");
    QVERIFY(answer.startsWith("HTTP/1.1 307 Temporary Redirect\r\n"));
    QVERIFY(answer.contains("\r\nLocation: /ziel\r\n"));
    QVERIFY(answer.endsWith("\r\n\r\nweiter"));

    answer = exchange("GET /leer HTTP/1.1\r\nConnection: close\r\n\r\n");
    QVERIFY(answer.startsWith("HTTP/1.1 500 \r\n"));

    // The answer to HEAD names the length of the two-byte body but ends with the blank line, the
    // body itself left out.
    answer = exchange("HEAD /typ HTTP/1.1\r\n\r\n");
    QVERIFY(answer.contains("Content-Type: application/json\r\n"));
    QVERIFY(answer.endsWith("Content-Length: 2\r\n\r\n"));
}

void TestTestHttpServer::closeAndSilentModes()
{
    m_server.setReply(QStringLiteral("/zu"), Reply::close());
    m_server.setReply(QStringLiteral("/still"), Reply::silent());
    QCOMPARE(exchange("GET /zu HTTP/1.1\r\n\r\n"), QByteArray());
    QCOMPARE(m_server.requestCount(QStringLiteral("/zu")), 1);
    // A silent connection ignores what follows on it.
    QCOMPARE(exchange("GET /still HTTP/1.1\r\n\r\nGET /zu HTTP/1.1\r\n\r\n", -1), QByteArray());
    QCOMPARE(m_server.requestCount(QStringLiteral("/still")), 1);
    QCOMPARE(m_server.requestCount(QStringLiteral("/zu")), 1);
}

// A slow server: the answer goes out after its delay, and a request that
// follows on the same connection is answered after it, in order.
void TestTestHttpServer::delayedAnswerKeepsTheOrder()
{
    Reply langsam = Reply::ok("langsam");
    langsam.delayMs = 150;
    m_server.setReply(QStringLiteral("/langsam"), langsam);
    m_server.setReply(QStringLiteral("/schnell"), Reply::ok("schnell"));
    QElapsedTimer uhr;
    uhr.start();
    const QByteArray answer =
        exchange("GET /langsam HTTP/1.1\r\n\r\nGET /schnell HTTP/1.1\r\nConnection: close\r\n\r\n");
    QVERIFY(uhr.elapsed() >= 150);
    QCOMPARE(m_server.requestCount(), 2);
    // indexOf() gives -1 for a missing text, which would pass as standing before the other one in
    // the next check.
    QVERIFY(answer.indexOf("langsam") >= 0);
    QVERIFY(answer.indexOf("langsam") < answer.indexOf("schnell"));
}

void TestTestHttpServer::malformedRequestGets400()
{
    const QByteArray answer = exchange("Unsinn\r\n\r\n");
    QVERIFY2(answer.startsWith("HTTP/1.1 400 Bad Request\r\n"), answer.constData());
    // A request that cannot be parsed is answered but not recorded, so it does not show in the
    // counts the tests compare.
    QCOMPARE(m_server.requestCount(), 0);
}

QTEST_GUILESS_MAIN(TestTestHttpServer)
#include "tst_testhttpserver.moc"
