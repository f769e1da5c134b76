/*
 * Checks how a website's icon is found: first the list of candidate addresses taken from a page's
 * link tags, then the whole download with its fallbacks, redirects, scaling and interruption. The
 * download tests store replies in a loopback server under host and path, call Tz::getWebsiteIcon
 * and compare both the image and the exact sequence of requests the server saw. The server is
 * installed as the application proxy for the whole run, and its routes and request log are emptied
 * before each test and each data row. The address list is tested without any network.
 */
#include "utils/tzfavicon.h"

#include "tests/support/testenv.h"
#include "tests/support/testhttpserver.h"

#include <QBuffer>
#include <QNetworkProxy>
#include <QThread>
#include <QtTest>

using Reply = TestHttpServer::Reply;

// The sites of these tests have invented names; the loopback server plays all
// of them as the application's HTTP proxy, so no name is ever looked up.
class TestTzFavicon : public QObject
{
    Q_OBJECT

private slots:
    // QtTest finds these three by name: initTestCase runs once before the tests, init before each
    // test function and again for each data row, and cleanupTestCase once at the end.
    void initTestCase();
    void init();
    void cleanupTestCase();

    void iconUrls_data();
    void iconUrls();
    void realisticPage();
    void fallbackToFaviconIco_data();
    void fallbackToFaviconIco();
    void wwwRetry_data();
    void wwwRetry();
    void redirectedPageIsTheBase();
    void scaling_data();
    void scaling();
    void invalidAddress();
    void stopsWhenInterrupted();

private:
    // The image has a single colour, so one pixel away from the edges is enough to recognise it
    // after scaling.
    static QByteArray png(int width, int height, QColor colour = Qt::red);
    QList<QString> requested() const;

    // One server serves all tests, so anything a test stores in it has to be cleared in init, or
    // it would reach the next test.
    TestHttpServer m_server;
};

QByteArray TestTzFavicon::png(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Host and path of every request so far, as "host/path".
QList<QString> TestTzFavicon::requested() const
{
    QList<QString> list;
    for (const TestHttpServer::Request &r : m_server.requests())
        list.append(r.host + r.pathWithQuery());
    return list;
}

// The server has to be listening before its proxy is installed. If it cannot start, the failed
// check here keeps QtTest from running the tests at all, so none of them goes out to a real
// network.
void TestTzFavicon::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Pelmora kordo"));
    QVERIFY2(m_server.start(), "the loopback test server could not listen on 127.0.0.1");
    QNetworkProxy::setApplicationProxy(m_server.proxy());
}

// Because this also runs between data rows, a request count or list in a test covers that row
// alone.
void TestTzFavicon::init()
{
    m_server.removeRoutes();
    m_server.clearRequests();
}

// The application proxy is a setting of the whole process and would otherwise go on pointing to
// this server.
void TestTzFavicon::cleanupTestCase()
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

// Each row gives a page, its address and the full list expected, in order. The links come first in
// page order and /favicon.ico of the page's host comes last as the fallback, even when the page
// names no icon.
void TestTzFavicon::iconUrls_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QStringList>("urls");

    QTest::newRow("capitals, absolute path")
        << QByteArray("<LINK REL=\"Shortcut Icon\" HREF=\"/img/fav.png\">") << "http://shop.test/start/index.html"
        << QStringList{"http://shop.test/img/fav.png", "http://shop.test/favicon.ico"};
    // The blank in the quoted rel value must not end the attribute. The relative address replaces
    // the last part of the page's path, so /dir/seite leads to /dir/icons/a.ico.
    QTest::newRow("blank inside quotes, relative path")
        << QByteArray("<link rel=\"shortcut icon\" href=\"icons/a.ico\" />") << "http://h.test/dir/seite"
        << QStringList{"http://h.test/dir/icons/a.ico", "http://h.test/favicon.ico"};
    // An apple-touch-icon does not count as an icon link although its name contains the word, so
    // only the fallback remains.
    QTest::newRow("no icon links")
        << QByteArray("<html><link rel=\"stylesheet\" href=\"/a.css\"><link rel=\"apple-touch-icon\" href=\"/t.png\">")
        << "https://h.test/" << QStringList{"https://h.test/favicon.ico"};
    QTest::newRow("scheme-relative on https")
        << QByteArray("<link rel=\"icon\" href=\"//cdn.test/f.png\">") << "https://h.test/"
        << QStringList{"https://cdn.test/f.png", "https://h.test/favicon.ico"};
    // An address starting with // takes over https from the page but falls back to http for other
    // schemes. The favicon.ico fallback keeps the page's own scheme, here ftp.
    QTest::newRow("scheme-relative on other scheme")
        << QByteArray("<link rel=\"icon\" href=\"//cdn.test/f.png?v=1\">") << "ftp://h.test/"
        << QStringList{"http://cdn.test/f.png?v=1", "ftp://h.test/favicon.ico"};
    // Character references have to be decoded before rel is compared, since the blank in it is
    // written as one, and their hex digits may be in either case.
    QTest::newRow("entities")
        << QByteArray("<link rel=\"Shortcut&#x20;Icon\" href=\"&#x2F;a&#x2f;b.png&#x3F;v&#x3D;3\">") << "http://h.test/x"
        << QStringList{"http://h.test/a/b.png?v=3", "http://h.test/favicon.ico"};
    QTest::newRow("full address with query")
        << QByteArray("<link rel=\"icon\" href=\"https://andere.test/i.png?x=1&y=2\">") << "http://h.test/"
        << QStringList{"https://andere.test/i.png?x=1&y=2", "http://h.test/favicon.ico"};
    // The two links and the fallback all resolve to one address, which must be listed, and so
    // later requested, only once.
    QTest::newRow("favicon named once")
        << QByteArray("<link rel=\"icon\" href=\"/favicon.ico\"><link rel=\"icon\" href=\"/favicon.ico\">")
        << "http://h.test/" << QStringList{"http://h.test/favicon.ico"};
    // An absolute path without a query takes over the page's query, here sid=1, and so does the
    // fallback. A link with a query of its own keeps that one.
    QTest::newRow("page query stays on absolute path")
        << QByteArray("<link rel=\"icon\" href=\"/i.png\"><link rel=\"icon\" href=\"/j.png?v=2\">") << "http://h.test/p?sid=1"
        << QStringList{"http://h.test/i.png?sid=1", "http://h.test/j.png?v=2", "http://h.test/favicon.ico?sid=1"};
    // The href has no quotes, so the line break after it has to end the value.
    QTest::newRow("line breaks and quotes of both kinds")
        << QByteArray("<link\n    rel='icon'\n    href=/nl.png\n>") << "http://h.test/"
        << QStringList{"http://h.test/nl.png", "http://h.test/favicon.ico"};
    QTest::newRow("later attribute wins")
        << QByteArray("<link rel=\"icon\" href=\"/a.png\" href=\"/b.png\">") << "http://h.test/"
        << QStringList{"http://h.test/b.png", "http://h.test/favicon.ico"};
    // The second tag has no closing bracket and yields nothing, but the icon found before it and
    // the fallback are still listed.
    QTest::newRow("unclosed tag ends the scan")
        << QByteArray("<link rel=\"icon\" href=\"/a.png\"><link rel=\"icon\" href=\"/b.png\"") << "http://h.test/"
        << QStringList{"http://h.test/a.png", "http://h.test/favicon.ico"};
    // The second tag shows that the whole tag name has to match: linkx begins with link but must
    // be ignored.
    QTest::newRow("link without href")
        << QByteArray("<link rel=\"icon\"><linkx rel=\"icon\" href=\"/x.png\">") << "http://h.test/"
        << QStringList{"http://h.test/favicon.ico"};
}

void TestTzFavicon::iconUrls()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, base);
    QFETCH(QStringList, urls);

    QStringList found;
    const QList<QUrl> list = Tz::getWebsiteIconUrls(page, QUrl(base));
    for (const QUrl &url : list)
        found.append(url.toString());
    // Comparing lists checks the order too, and the order decides which icon is tried first.
    QCOMPARE(found, urls);
}

// Follows one page from start to end. The address is given without a scheme, the first icon fails,
// the second is scaled from 32 to 16, and /favicon.ico is not requested because an image has
// already been found.
void TestTzFavicon::realisticPage()
{
    QFile file(TestEnv::dataFile(QStringLiteral("utils/favicon/shop.html")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray page = file.readAll();

    const QString host = QStringLiteral("shop.kordo.test");
    m_server.setReply(host, QStringLiteral("/shop/index.html"), Reply::ok(page, "text/html"));
    // The first icon link is not an image; the second one is.
    m_server.setReply(host, QStringLiteral("/img/fav.png"), Reply::withStatus(404, "<html>fehlt</html>"));
    m_server.setReply(host, QStringLiteral("/shop/img/fav-relativ.png"), Reply::ok(png(32, 32, Qt::blue), "image/png"));

    const QImage icon = Tz::getWebsiteIcon(QStringLiteral("shop.kordo.test/shop/index.html"), 16, 0);
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.size(), QSize(16, 16));
    QCOMPARE(QColor(icon.pixel(8, 8)), QColor(Qt::blue));
    // The page comes first, then the candidates one after another until one decodes. An extra
    // entry would mean that the search went on after its success.
    QCOMPARE(requested(), (QList<QString>{host + "/shop/index.html", host + "/img/fav.png",
                                          host + "/shop/img/fav-relativ.png"}));
    const TestHttpServer::Request first = m_server.requests().at(0);
    QCOMPARE(first.method, QByteArray("GET"));
    QCOMPARE(first.header("User-Agent"), QByteArray("Vellgrund (compatible; Mozilla/5.0)"));
}

void TestTzFavicon::fallbackToFaviconIco_data()
{
    QTest::addColumn<bool>("faviconIsImage");
    QTest::newRow("favicon.ico is an image") << true;
    QTest::newRow("nothing is an image") << false;
}

// Both rows expect the same two requests and differ only in the result. The image row sends PNG
// data labelled as image/x-icon, which must still decode. The other sends plain text with a
// success status, which must give a null image.
void TestTzFavicon::fallbackToFaviconIco()
{
    QFETCH(bool, faviconIsImage);
    const QString host = QStringLiteral("ohnelink.kordo.test");
    m_server.setReply(host, QStringLiteral("/"), Reply::ok("<html><head><title>x</title></head></html>"));
    m_server.setReply(host, QStringLiteral("/favicon.ico"),
                      faviconIsImage ? Reply::ok(png(16, 16), "image/x-icon") : Reply::ok("kein Bild"));

    const QImage icon = Tz::getWebsiteIcon(QStringLiteral("http://ohnelink.kordo.test/"), 16, 0);
    QCOMPARE(icon.isNull(), !faviconIsImage);
    QCOMPARE(requested(), (QList<QString>{host + "/", host + "/favicon.ico"}));
}

void TestTzFavicon::wwwRetry_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty page, retried with www")
        << "http://kordo.test/"
        << QStringList{"kordo.test/", "www.kordo.test/", "www.kordo.test/i.png"};
    QTest::newRow("www host is not retried")
        << "http://www.leer.test/"
        << QStringList{"www.leer.test/", "www.leer.test/favicon.ico"};
    QTest::newRow("error page with content is not retried")
        << "http://fehlerseite.test/"
        << QStringList{"fehlerseite.test/", "fehlerseite.test/favicon.ico"};
}

void TestTzFavicon::wwwRetry()
{
    QFETCH(QString, address);
    QFETCH(QStringList, expected);

    // All rows share these routes, and the address of the row decides which of them are used. The
    // first and the fourth reply have no body, the last one has an error status with a body.
    m_server.setReply(QStringLiteral("kordo.test"), QStringLiteral("/"), Reply::withStatus(404));
    m_server.setReply(QStringLiteral("www.kordo.test"), QStringLiteral("/"),
                      Reply::ok("<link rel=\"icon\" href=\"i.png\">"));
    m_server.setReply(QStringLiteral("www.kordo.test"), QStringLiteral("/i.png"), Reply::ok(png(16, 16)));
    m_server.setReply(QStringLiteral("www.leer.test"), QStringLiteral("/"), Reply::withStatus(500));
    m_server.setReply(QStringLiteral("fehlerseite.test"), QStringLiteral("/"), Reply::withStatus(404, "Seite fehlt"));

    const QImage icon = Tz::getWebsiteIcon(QUrl(address), 16, 0);
    // The expected result is read from the last expected request: only the row that ends at i.png
    // reaches an image, so the other two must return null.
    QCOMPARE(icon.isNull(), !expected.last().endsWith(QLatin1String("i.png")));
    QCOMPARE(QStringList(requested()), expected);
}

// The relative fav.png must be resolved against the address after the redirect. Against the first
// address it would become /fav.png, for which no image is set up.
void TestTzFavicon::redirectedPageIsTheBase()
{
    const QString host = QStringLiteral("umzug.kordo.test");
    m_server.setReply(host, QStringLiteral("/"), Reply::redirect("/neu/start.html"));
    m_server.setReply(host, QStringLiteral("/neu/start.html"), Reply::ok("<link rel=\"icon\" href=\"fav.png\">"));
    m_server.setReply(host, QStringLiteral("/neu/fav.png"), Reply::ok(png(16, 16)));

    QVERIFY(!Tz::getWebsiteIcon(QStringLiteral("http://umzug.kordo.test/"), 16, 0).isNull());
    QCOMPARE(requested(), (QList<QString>{host + "/", host + "/neu/start.html", host + "/neu/fav.png"}));
}

// Covers shrinking, an exact fit, a source that is not square and enlarging. The result is a
// square of the requested size each time, so 16x20 at 16 must not come back narrower to keep its
// proportions.
void TestTzFavicon::scaling_data()
{
    QTest::addColumn<QSize>("original");
    QTest::addColumn<int>("size");
    QTest::newRow("32 at 16") << QSize(32, 32) << 16;
    QTest::newRow("16 at 16 unchanged") << QSize(16, 16) << 16;
    QTest::newRow("16x20 at 16") << QSize(16, 20) << 16;
    QTest::newRow("16 at 48") << QSize(16, 16) << 48;
}

void TestTzFavicon::scaling()
{
    QFETCH(QSize, original);
    QFETCH(int, size);

    QImage source(original, QImage::Format_ARGB32);
    source.fill(Qt::green);
    // The black left column makes the picture asymmetric, so the exact comparison below would
    // notice a shifted or mirrored image.
    for (int y = 0; y < source.height(); ++y)
        source.setPixel(0, y, qRgb(0, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    source.save(&buffer, "PNG");

    const QString host = QStringLiteral("gross.kordo.test");
    m_server.setReply(host, QStringLiteral("/"), Reply::ok("<link rel=\"icon\" href=\"/i.png\">"));
    m_server.setReply(host, QStringLiteral("/i.png"), Reply::ok(bytes, "image/png"));

    const QImage icon = Tz::getWebsiteIcon(QStringLiteral("http://gross.kordo.test/"), size, 0);
    QCOMPARE(icon.size(), QSize(size, size));
    // An exact fit must come back pixel for pixel. It is converted first because decoding may
    // choose another pixel format, and images of different formats do not compare equal. A scaled
    // image may blur near the black column, so only the right edge at half height is checked, for
    // size 48 the pixel (47, 24).
    if (original == QSize(size, size))
        QCOMPARE(icon.convertToFormat(QImage::Format_ARGB32), source);
    else
        QCOMPARE(QColor(icon.pixel(size - 1, size / 2)), QColor(Qt::green));
}

// An empty address and one with an unclosed bracket must be rejected before anything is sent. As
// the proxy receives requests for whatever host is named, a count of zero shows that no attempt
// was made.
void TestTzFavicon::invalidAddress()
{
    QVERIFY(Tz::getWebsiteIcon(QUrl(), 16, 1).isNull());
    QVERIFY(Tz::getWebsiteIcon(QUrl(QStringLiteral("http://[::1")), 16, 1).isNull());
    QCOMPARE(m_server.requestCount(), 0);
}

void TestTzFavicon::stopsWhenInterrupted()
{
    // The page never comes; the worker is asked to stop while it waits.
    m_server.setReply(QStringLiteral("haengt.kordo.test"), QStringLiteral("/"), Reply::silent());

    // Starts as a valid 1x1 image, so that the null check at the end proves the worker stored a
    // null result and did not simply leave the variable alone.
    QImage icon(1, 1, QImage::Format_ARGB32);
    // The call runs in a thread of its own because an interruption request has no effect on the
    // main thread. The image is captured by reference and must not be read here until the thread
    // has finished.
    QScopedPointer<QThread> thread(QThread::create([&icon] {
        icon = Tz::getWebsiteIcon(QStringLiteral("http://haengt.kordo.test/"), 16, 1);
    }));
    thread->start();
    // Waiting for the request to arrive makes sure the interruption hits a running download. If it
    // came earlier, the worker might stop before asking for the page and the final count of 1
    // would not hold.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount(), 1, 5000);
    thread->requestInterruption();
    QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), 5000);
    QVERIFY(icon.isNull());
    // Neither the "www." retry nor any icon address was tried.
    QCOMPARE(m_server.requestCount(), 1);
}

QTEST_MAIN(TestTzFavicon)
#include "tst_tzfavicon.moc"
