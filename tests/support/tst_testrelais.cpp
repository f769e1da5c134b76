/*
 * Runs hand-made clients against a TestRelais that forwards to a TestHttpServer, and compares what
 * the client received, what the server recorded and what the relay counted. Tests set the relay's
 * behaviour with setVerhalten(), send with sende() and then call warte(), which turns the event
 * loop until the connection closes or a condition holds. The server is kept over all tests, while
 * the relay is new for every function and row, so its counts and connection numbers start afresh.
 */
#include "tests/support/testhttpserver.h"
#include "tests/support/testrelais.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

using Reply = TestHttpServer::Reply;
using Verhalten = TestRelais::Verhalten;

// Lets the enumeration be stored in a QVariant, which addColumn() and QFETCH need; it has to stand
// at global scope before their first use.
Q_DECLARE_METATYPE(TestRelais::Verhalten)

// The relay stands between the client and the ordering server in the tests
// of an unlucky line, so what it does to a request is checked here with
// hand-written requests: what reaches the server, what comes back, and what
// it counted.
class TestTestRelais : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void verhalten_data();
    void verhalten();
    void folgeJePfad();
    void abweisenUndWiederAnnehmen();
    void angehalteneAnfrageErreichtDenServerSpaeter_data();
    void angehalteneAnfrageErreichtDenServerSpaeter();
    void mehrereAnfragenAufEinerVerbindung();

private:
    // A client on a connection of its own to the relay.
    struct Client
    {
        std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
        QByteArray empfangen;
        // Processes events until the relay closed the connection or the
        // condition holds; false after five seconds.
        bool warte(const std::function<bool()> &bis = {});
    };
    // Connects and sends one POST of the body to the path.
    std::unique_ptr<Client> sende(const QString &pfad, const QByteArray &body, bool schliessen = true);

    // Declared before the relay, so that the relay is destroyed first, while the server still
    // exists.
    TestHttpServer m_server;
    std::unique_ptr<TestRelais> m_relais;
};

namespace {

// The length is counted from the body's bytes. Without schliessen no Connection header is sent,
// and HTTP/1.1 then keeps the connection open for another request.
QByteArray post(const QString &pfad, const QByteArray &body, bool schliessen)
{
    return "POST " + pfad.toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: "
           + QByteArray::number(body.size()) + (schliessen ? "\r\nConnection: close" : "") + "\r\n\r\n" + body;
}

} // namespace

// With a condition, only that ends the wait early; a close does not. Without one, a socket that
// never connected counts as closed, so warte() returns true at once with nothing received.
bool TestTestRelais::Client::warte(const std::function<bool()> &bis)
{
    QDeadlineTimer frist(5000);
    while (!frist.hasExpired()) {
        // Read before the test, so that the condition sees the newest bytes and those that came
        // with the close are not lost.
        empfangen += socket->readAll();
        if (bis ? bis() : socket->state() == QAbstractSocket::UnconnectedState)
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        socket->waitForReadyRead(5);
    }
    return false;
}

std::unique_ptr<TestTestRelais::Client> TestTestRelais::sende(const QString &pfad, const QByteArray &body,
                                                               bool schliessen)
{
    auto client = std::make_unique<Client>();
    client->socket->connectToHost(QHostAddress::LocalHost, m_relais->port());
    if (client->socket->waitForConnected(5000))
        client->socket->write(post(pfad, body, schliessen));
    return client;
}

void TestTestRelais::init()
{
    if (!m_server.isListening())
        QVERIFY2(m_server.start(), "the loopback test server could not listen on 127.0.0.1");
    m_server.clearRequests();
    // Echoes the body, so a test can tell which request an answer belongs to.
    m_server.setFallback([](const TestHttpServer::Request &request) { return Reply::ok("Antwort auf " + request.body); });
    // The old relay is destroyed here along with its behaviours and counts; tests expect the first
    // connection to be number 1.
    m_relais = std::make_unique<TestRelais>();
    QVERIFY(m_relais->start(m_server.port()));
    QCOMPARE(m_relais->serverText(), QStringLiteral("127.0.0.1:%1").arg(m_relais->port()));
}

// beimServer is the number of requests that reach the server. It alone tells "Antwort verworfen"
// (1) from "geschlossen" (0): in both the client sees a closed connection without an answer.
void TestTestRelais::verhalten_data()
{
    QTest::addColumn<Verhalten>("verhalten");
    QTest::addColumn<int>("beimServer");
    QTest::addColumn<bool>("antwort");
    QTest::addColumn<bool>("geschlossen");

    QTest::newRow("durchreichen") << TestRelais::Durchreichen << 1 << true << true;
    QTest::newRow("Antwort verworfen") << TestRelais::AntwortVerwerfen << 1 << false << true;
    QTest::newRow("Antwort verworfen, dann abgewiesen") << TestRelais::AntwortVerwerfenUndAbweisen << 1 << false
                                                        << true;
    QTest::newRow("geschlossen") << TestRelais::Schliessen << 0 << false << true;
    QTest::newRow("angehalten") << TestRelais::Anhalten << 0 << false << false;
}

void TestTestRelais::verhalten()
{
    QFETCH(Verhalten, verhalten);
    QFETCH(int, beimServer);
    QFETCH(bool, antwort);
    QFETCH(bool, geschlossen);

    m_relais->setVerhalten(QStringLiteral("/createauftrag"), { verhalten });
    // Set up before sending, or the signal could be missed.
    QSignalSpy gesehen(m_relais.get(), &TestRelais::anfrageGesehen);
    auto client = sende(QStringLiteral("/createauftrag"), "Auftrag 1", true);
    if (geschlossen) {
        QVERIFY(client->warte());
    } else {
        // The relay saw the request and holds it: the connection stays open.
        QVERIFY(client->warte([&gesehen]() { return gesehen.size() == 1; }));
        QCOMPARE(client->socket->state(), QAbstractSocket::ConnectedState);
    }
    QCOMPARE(m_server.requestCount(QStringLiteral("/createauftrag")), beimServer);
    QCOMPARE(client->empfangen.contains("Antwort auf Auftrag 1"), antwort);
    // No answer means not a single byte, not even a status line.
    QCOMPARE(client->empfangen.isEmpty(), !antwort);
    QCOMPARE(m_relais->anzahl(), 1);
    QCOMPARE(m_relais->anzahl(QStringLiteral("/createauftrag")), 1);
    const TestRelais::Anfrage gesehene = m_relais->anfragen().constFirst();
    QCOMPARE(gesehene.methode, QByteArray("POST"));
    QCOMPARE(gesehene.body, QByteArray("Auftrag 1"));
    QCOMPARE(gesehene.verhalten, verhalten);
    QCOMPARE(gesehene.verbindung, 1);
    QCOMPARE(gesehen.size(), 1);
    QCOMPARE(m_relais->isAbweisend(), verhalten == TestRelais::AntwortVerwerfenUndAbweisen);
    QCOMPARE(m_relais->angehalten(), verhalten == TestRelais::Anhalten ? 1 : 0);
}

void TestTestRelais::folgeJePfad()
{
    // Each request to the path takes the next entry; other paths pass.
    m_relais->setVerhalten(QStringLiteral("/createauftrag"),
                           { TestRelais::AntwortVerwerfen, TestRelais::Schliessen });
    // The two entries are used up in turn: the first /createauftrag reaches the server but loses
    // its answer, the second is closed before the server, the third finds no entry left and
    // passes. /config takes none. So the server has 2 of them and the relay 3, on 4 connections in
    // all.
    QStringList gesehen;
    for (const QString &pfad : { QStringLiteral("/config"), QStringLiteral("/createauftrag"),
                                 QStringLiteral("/createauftrag"), QStringLiteral("/createauftrag") }) {
        auto client = sende(pfad, "x", true);
        QVERIFY(client->warte());
        gesehen << pfad + QLatin1Char(' ') + (client->empfangen.isEmpty() ? QStringLiteral("ohne Antwort")
                                                                          : QStringLiteral("beantwortet"));
    }
    QCOMPARE(gesehen, QStringList({ "/config beantwortet", "/createauftrag ohne Antwort",
                                    "/createauftrag ohne Antwort", "/createauftrag beantwortet" }));
    QCOMPARE(m_server.requestCount(QStringLiteral("/createauftrag")), 2);
    QCOMPARE(m_relais->anzahl(QStringLiteral("/createauftrag")), 3);
    QCOMPARE(m_relais->verbindungen(), 4);
}

void TestTestRelais::abweisenUndWiederAnnehmen()
{
    m_relais->weiseAb();
    QVERIFY(m_relais->isAbweisend());
    QTcpSocket abgewiesen;
    QSignalSpy fehler(&abgewiesen, &QAbstractSocket::errorOccurred);
    abgewiesen.connectToHost(QHostAddress::LocalHost, m_relais->port());
    QVERIFY(!abgewiesen.waitForConnected(5000));
    // Refused, as with nobody listening on the port, and not merely timed out.
    QCOMPARE(abgewiesen.error(), QAbstractSocket::ConnectionRefusedError);

    QVERIFY(m_relais->nimmAn());
    QVERIFY(!m_relais->isAbweisend());
    auto client = sende(QStringLiteral("/config"), "wieder da", true);
    QVERIFY(client->warte());
    QVERIFY(client->empfangen.contains("Antwort auf wieder da"));
}

void TestTestRelais::angehalteneAnfrageErreichtDenServerSpaeter_data()
{
    QTest::addColumn<bool>("clientWartet");
    QTest::newRow("der Client wartet noch") << true;
    QTest::newRow("der Client ist fort") << false;
}

void TestTestRelais::angehalteneAnfrageErreichtDenServerSpaeter()
{
    QFETCH(bool, clientWartet);
    // Set without a path, the behaviour applies to /belegbemerkung all the same.
    m_relais->setVerhalten(QString(), { TestRelais::Anhalten });
    QSignalSpy gesehen(m_relais.get(), &TestRelais::anfrageGesehen);
    auto client = sende(QStringLiteral("/belegbemerkung"), "Bemerkung", true);
    QVERIFY(client->warte([&gesehen]() { return gesehen.size() == 1; }));
    if (!clientWartet) {
        // abort() drops the connection at once. The relay then has no open connection but still
        // holds the request, so the two are counted apart.
        client->socket->abort();
        QTRY_COMPARE(m_relais->verbindungenOffen(), 0);
        QCOMPARE(m_relais->angehalten(), 1);
    }
    QCOMPARE(m_server.requestCount(), 0);

    m_relais->gibFrei();
    // Forwarding needs the event loop, so the count is polled and not read just once.
    QTRY_COMPARE(m_server.requestCount(QStringLiteral("/belegbemerkung")), 1);
    QCOMPARE(m_server.lastRequest().body, QByteArray("Bemerkung"));
    QCOMPARE(m_relais->angehalten(), 0);
    if (clientWartet) {
        QVERIFY(client->warte());
        QVERIFY(client->empfangen.contains("Antwort auf Bemerkung"));
    }
}

void TestTestRelais::mehrereAnfragenAufEinerVerbindung()
{
    // A connection kept open serves one request after the other; the second
    // one's answer is dropped.
    m_relais->setVerhalten(QString(), { TestRelais::Durchreichen, TestRelais::AntwortVerwerfen });
    // Without "Connection: close" the socket stays usable for the second request, so the wait
    // below needs a condition: there is no close to wait for yet.
    auto client = sende(QStringLiteral("/artikelanfrage"), "eins", false);
    QVERIFY(client->warte([&client]() { return client->empfangen.contains("Antwort auf eins"); }));
    client->socket->write(post(QStringLiteral("/createauftrag"), "zwei", true));
    QVERIFY(client->warte());
    // The first answer is still in empfangen, so only the text of the second can be looked for.
    QVERIFY(!client->empfangen.contains("Antwort auf zwei"));
    QCOMPARE(m_server.requestCount(), 2);
    QCOMPARE(m_relais->verbindungen(), 1);
    const QList<TestRelais::Anfrage> anfragen = m_relais->anfragen();
    QCOMPARE(anfragen.size(), 2);
    QCOMPARE(anfragen.at(1).pfad, QStringLiteral("/createauftrag"));
    QCOMPARE(anfragen.at(1).verbindung, 1);
}

QTEST_GUILESS_MAIN(TestTestRelais)
#include "tst_testrelais.moc"
