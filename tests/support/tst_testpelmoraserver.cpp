/*
 * Checks TestPelmoraServer::lese(), which judges an incoming request, and antwortNachricht(),
 * which builds a reply to one, both called directly without a connection. sauber() makes a request
 * without fault; checksRequests() applies the change a row names and looks for the matching
 * complaint, if one is expected. scriptedReplies() reads the same kind of request, has replies
 * built from Antwort settings and parses them with MessageDocument. The clock is set for the whole
 * class, so that time differences can be compared exactly.
 */
#include "tests/support/testpelmoraserver.h"

#include "protocol/model/messagedocument.h"
#include "utils/tzclock.h"
#include "utils/tzcompression.h"

#include <QtTest>

using Antwort = TestPelmoraServer::Antwort;

// The Pelmora test server stands in for the real server in the connector's
// and the request facade's tests; its checks of incoming requests and the
// replies it scripts are checked here on their own.
class TestTestPelmoraServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void checksRequests_data();
    void checksRequests();
    void scriptedReplies();

private:
    static TestHttpServer::Request sauber();
};

// Without a set clock, the deviations that scriptedReplies() expects, exactly 0 and -700, could
// depend on the time passing between the calls.
void TestTestPelmoraServer::initTestCase()
{
    TzClock::setJetzt(QDateTime(QDate(2026, 10, 21), QTime(9, 30, 0)));
}

void TestTestPelmoraServer::cleanupTestCase()
{
    TzClock::reset();
}

// The order of the headers matters: checksRequests() reaches them by index, 0 for Content-Type, 1
// for Content-Encoding and 2 for Accept-Encoding.
TestHttpServer::Request TestTestPelmoraServer::sauber()
{
    TestHttpServer::Request request;
    request.method = "POST";
    request.path = QStringLiteral("/config");
    request.headers << qMakePair(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("text/xml; charset=utf-8"))
                    << qMakePair(QByteArrayLiteral("Content-Encoding"), QByteArrayLiteral("gzip"))
                    << qMakePair(QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("gzip"));
    Tz::gzip(MessageDocument(ClientKordo, 0).toByteArray(), request.body);
    return request;
}

// The first column is a keyword that checksRequests() turns into a change; a new one needs its
// branch there, or the request stays as it was. The second is a part of the expected complaint.
void TestTestPelmoraServer::checksRequests_data()
{
    QTest::addColumn<QString>("aenderung");
    QTest::addColumn<QString>("fehler"); // empty: the request is sound

    QTest::newRow("sound") << "" << "";
    QTest::newRow("root path without resource") << "root path" << "";
    // Without compression a missing Accept-Encoding is no fault; the row "no Accept-Encoding"
    // leaves the body gzipped and expects one.
    QTest::newRow("uncompressed") << "uncompressed" << "";
    QTest::newRow("GET") << "GET" << "method GET";
    QTest::newRow("unknown path") << "path" << "unknown resource /konfiguration";
    QTest::newRow("content type") << "type" << "content type text/plain";
    QTest::newRow("gzip header on plain body") << "plain body" << "no complete gzip stream";
    QTest::newRow("no Accept-Encoding") << "accept" << "without Accept-Encoding";
    QTest::newRow("no XML") << "no xml" << "no XML";
    QTest::newRow("other root") << "root" << "root element anfrage";
    QTest::newRow("other version") << "version" << "protocol version 58";
    QTest::newRow("response") << "response" << "message type response";
    QTest::newRow("invented request id") << "requestid" << "request id 123456 is no genuine peer token";
    QTest::newRow("no time stamp") << "timestamp" << "time stamp";
}

// The changes come in two steps: those within the XML edit the unpacked document, which is packed
// again, and the others then alter headers, method, path or body. A keyword matches at most one
// branch over both.
void TestTestPelmoraServer::checksRequests()
{
    QFETCH(QString, aenderung);
    QFETCH(QString, fehler);

    TestHttpServer::Request request = sauber();
    QByteArray xml;
    QVERIFY(Tz::gunzip(request.body, xml));
    QDomDocument dokument;
    QVERIFY(dokument.setContent(xml));
    QDomElement root = dokument.documentElement();
    bool xmlGeaendert = true;
    if (aenderung == QLatin1String("version"))
        root.setAttribute(QStringLiteral("version"), QStringLiteral("58"));
    else if (aenderung == QLatin1String("response"))
        root.setAttribute(QStringLiteral("type"), QStringLiteral("response"));
    else if (aenderung == QLatin1String("requestid"))
        root.setAttribute(QStringLiteral("requestid"), QStringLiteral("123456"));
    else if (aenderung == QLatin1String("timestamp"))
        root.removeAttribute(QStringLiteral("timestamp"));
    else if (aenderung == QLatin1String("root"))
        root.setTagName(QStringLiteral("anfrage"));
    else
        xmlGeaendert = false;
    // Packed again only when changed; -1 keeps toByteArray() from adding line breaks or
    // indentation to the message.
    if (xmlGeaendert)
        Tz::gzip(dokument.toByteArray(-1), request.body);

    if (aenderung == QLatin1String("uncompressed")) {
        // From the back: removing index 1 first would move Accept-Encoding from 2 to 1, and index
        // 2 would no longer exist.
        request.headers.removeAt(2);
        request.headers.removeAt(1);
        request.body = xml;
    } else if (aenderung == QLatin1String("GET")) {
        request.method = "GET";
    } else if (aenderung == QLatin1String("path")) {
        request.path = QStringLiteral("/konfiguration");
    } else if (aenderung == QLatin1String("root path")) {
        request.path = QStringLiteral("/");
    } else if (aenderung == QLatin1String("type")) {
        request.headers[0].second = "text/plain";
    } else if (aenderung == QLatin1String("plain body")) {
        request.body = xml;
    } else if (aenderung == QLatin1String("accept")) {
        request.headers.removeAt(2);
    } else if (aenderung == QLatin1String("no xml")) {
        // The text is packed like a sound body, so that the complaint comes from the XML check and
        // not from unpacking.
        Tz::gzip(QByteArrayLiteral("Hallo"), request.body);
    }

    const TestPelmoraServer::Empfang empfang = TestPelmoraServer::lese(request);
    if (fehler.isEmpty()) {
        QVERIFY2(empfang.fehler.isEmpty(), qPrintable(empfang.fehler.join(QLatin1Char('\n'))));
        QCOMPARE(empfang.requestKey, aenderung == QLatin1String("root path") ? QString() : QStringLiteral("config"));
        QCOMPARE(empfang.client, ClientKordo);
        QCOMPARE(empfang.gzip, aenderung != QLatin1String("uncompressed"));
        QCOMPARE(empfang.attribut(QStringLiteral("version")), QStringLiteral("59"));
        return;
    }
    // One fault may bring others (a response has no request id to check).
    const QString alle = empfang.fehler.join(QLatin1Char('\n'));
    QVERIFY2(alle.contains(fehler), qPrintable(alle));
}

void TestTestPelmoraServer::scriptedReplies()
{
    const TestPelmoraServer::Empfang empfang = TestPelmoraServer::lese(sauber());

    const MessageDocument normal(TestPelmoraServer::antwortNachricht(empfang, Antwort::mitInhalt("<config/>")));
    QCOMPARE(normal.getTyp(), MessageDocument::Response);
    QVERIFY(normal.checkPeerId());
    QCOMPARE(normal.getUhrAbweichung(), qint64(0));
    QCOMPARE(normal.getContentDocument().documentElement().tagName(), QStringLiteral("config"));
    QVERIFY(!normal.hasErrorMessage());

    Antwort verschoben;
    // The offset moves the reply's time stamp; read back against the set clock it gives the same
    // -700. The id 42 is put in by hand and fails checkPeerId(), which the reply with an id of the
    // server's own passed above.
    verschoben.zeitVersatz = -700;
    verschoben.responseId = QStringLiteral("42");
    const MessageDocument falsch(TestPelmoraServer::antwortNachricht(empfang, verschoben));
    QCOMPARE(falsch.getUhrAbweichung(), qint64(-700));
    QVERIFY(!falsch.checkPeerId());
    QVERIFY(!falsch.hasContent());

    Antwort ohne = Antwort::mitFehlermeldung(QStringLiteral("Kunde gesperrt"));
    ohne.ohneZeitstempel = true;
    ohne.responseId = QString(QLatin1String(""));
    // The bytes are kept beside the parsed form because they show that the responseid attribute is
    // absent altogether, not merely empty.
    const QByteArray bytes = TestPelmoraServer::antwortNachricht(empfang, ohne);
    const MessageDocument fehler(bytes);
    QCOMPARE(fehler.getErrorMessage(), QStringLiteral("Kunde gesperrt"));
    QVERIFY(!fehler.getTimestamp().isValid());
    QVERIFY(!bytes.contains("responseid"));

    Antwort versionen = Antwort::mitInhalt(QStringLiteral("<config/>"));
    // The entries go onto the root element over its usual values: version reads 60 here, while the
    // request had 59. The entry without a value leaves no utcoffset in the message, and the
    // response id still fits, as checkPeerId() shows.
    versionen.rootAttribute = {{QStringLiteral("version"), QStringLiteral("60")},
                               {QStringLiteral("kordoversion"), QStringLiteral("26.11")},
                               {QStringLiteral("utcoffset"), QString()}};
    const QByteArray mitVersionen = TestPelmoraServer::antwortNachricht(empfang, versionen);
    const MessageDocument neuer(mitVersionen);
    QCOMPARE(neuer.getVersion().toString(0), QStringLiteral("60"));
    QCOMPARE(neuer.getKordoVersion().toString(0), QStringLiteral("26.11"));
    QVERIFY(!mitVersionen.contains("utcoffset"));
    QVERIFY(neuer.checkPeerId());
}

QTEST_GUILESS_MAIN(TestTestPelmoraServer)
#include "tst_testpelmoraserver.moc"
