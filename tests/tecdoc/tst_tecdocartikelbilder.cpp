/*
 * Tests how a TecDoc article chooses among the sizes of its images, lists image and document
 * addresses, and loads and scales the pictures. A loopback web server draws each picture from the
 * size named in its path, so the size of a returned image tells how it was scaled, and the
 * recorded requests tell which address was fetched and what came from a cache. The articles share
 * one JSON set and load through a connector that is made new for each test. The server has to run
 * before that JSON is built, since its addresses go into it.
 */
#include "tecdoc/tecdocartikel.h"

#include "tecdoc/tecdocconnector.h"
#include "tecdoc/tecdocsettings.h"
#include "tests/support/testhttpserver.h"
#include "utils/tzimage.h"
#include "utils/tzsettings.h"

#include <QJsonArray>
#include <QtTest>

#include <memory>

using Reply = TestHttpServer::Reply;

namespace {

QByteArray png(const QSize &groesse)
{
    QImage bild(groesse, QImage::Format_RGB32);
    bild.fill(Qt::darkCyan);
    return TzImage(bild).toByteArray(TzImage::PNG);
}

// One ordinary image with an address per size.
QJsonObject bild(const QString &name, const QMap<int, QUrl> &urls)
{
    QJsonObject o{ { "fileName", name }, { "headerDescription", "Foto" } };
    for (auto it = urls.constBegin(); it != urls.constEnd(); ++it)
        o.insert(QStringLiteral("imageURL%1").arg(it.key()), it.value().toString());
    return o;
}

// One frame of a 360-degree set.
QJsonObject frame(const QString &name, int nummer, const QMap<int, QUrl> &urls)
{
    // A frame is an ordinary image object plus three header fields. The expected lists in
    // bildUrls_data() hold no frame, so these fields must keep it apart from the ordinary images.
    QJsonObject o = bild(name, urls);
    o.insert("headerKey", 16);
    o.insert("frame", nummer);
    o.insert("totalFrames", 3);
    return o;
}

// A null image gives QSize(0, 0), so a picture that failed to load stays visible in the list at
// its place.
QList<QSize> groessen(const QList<QImage> &bilder)
{
    QList<QSize> liste;
    for (const QImage &b : bilder)
        liste << b.size();
    return liste;
}

} // namespace

// The image and document views of a TecDoc article, with images from a
// loopback web server through the article's connector.
class TestTecDocArtikelBilder : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs initTestCase() once, but init() and cleanup() around each test function and each
    // of its data rows.
    void initTestCase();
    void init();
    void cleanup();

    void groessenWahl_data();
    void groessenWahl();
    void bildUrls_data();
    void bildUrls();
    void dokumente();
    void bilderHoeheUndBreite_data();
    void bilderHoeheUndBreite();
    void ladeBilderAnzahl();
    void ohneBilderEinstellung();
    void ohneConnector();
    void bilder360();

private:
    QUrl url(const QString &pfad) const { return m_web.url(pfad); }
    // Images a (sizes 100, 200, 400), b (only 50, plain http elsewhere), c
    // (100 and 800) and the 360-degree set "dreh".
    QJsonObject artikelJson() const;
    TecDocArtikelWrapper artikel(TecDocConnector *connector) const
    {
        return TecDocArtikelWrapper(new TecDocArtikel(0, artikelJson(), connector));
    }

    TzSettings *m_store = nullptr;
    TestHttpServer m_web;
    std::unique_ptr<TecDocConnector> m_connector;
};

void TestTecDocArtikelBilder::initTestCase()
{
    m_store = TzSettings::instance(TzSettings::PelmoraKordo);
    QVERIFY(m_web.start());
    // Each picture is as large as the size in its path says, half as high.
    m_web.setFallback([](const TestHttpServer::Request &r) {
        // For "/200/a.png" section 1 is "200", which gives a picture of 200 x 100. A section that
        // is no number reads as 0 and ends in the 404.
        const int groesse = r.path.section(QLatin1Char('/'), 1, 1).toInt();
        if (groesse < 1)
            return Reply::withStatus(404);
        // The header rules out HTTP caching, so the repeated loads without a request in
        // ladeBilderAnzahl() and bilder360() rest on what the connector itself keeps.
        return Reply::ok(png(QSize(groesse, groesse / 2)), "image/png").withHeader("Cache-Control", "no-store");
    });
}

void TestTecDocArtikelBilder::init()
{
    // Removed before the connector is built on the same store, so that no settings left under this
    // key by an earlier test reach the new connector.
    m_store->remove(TecDocSettings::getSettingsKey());
    m_web.clearRequests();
    m_connector = std::make_unique<TecDocConnector>(TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("k") },
                                                    m_store);
}

void TestTecDocArtikelBilder::cleanup()
{
    // Finds nothing left to do after ohneConnector(), which resets the connector itself.
    m_connector.reset();
}

QJsonObject TestTecDocArtikelBilder::artikelJson() const
{
    // Nothing listens there: the secure image cannot be loaded.
    const QUrl sicher(QStringLiteral("https://127.0.0.1:1/50/b.png"));
    // The frames stand in the order 2, 1, 3 and frame 3 has no size 100. bilder360() relies on
    // both: on the first for sorting, on the second for the choice of one size per set.
    const QJsonArray bilder{
        bild("a", { { 100, url("/100/a.png") }, { 200, url("/200/a.png") }, { 400, url("/400/a.png") } }),
        bild("b", { { 50, sicher } }),
        bild("c", { { 100, url("/100/c.png") }, { 800, url("/800/c.png") } }),
        frame("dreh", 2, { { 100, url("/100/f2.png") }, { 200, url("/200/f2.png") } }),
        frame("dreh", 1, { { 100, url("/100/f1.png") }, { 200, url("/200/f1.png") } }),
        frame("dreh", 3, { { 200, url("/200/f3.png") } }),
    };
    return QJsonObject{ { "images", bilder } };
}

void TestTecDocArtikelBilder::groessenWahl_data()
{
    QTest::addColumn<QList<int>>("groessen");
    QTest::addColumn<int>("gewuenscht");
    QTest::addColumn<int>("gewaehlt");

    // The rule behind the rows: a wish below 1 takes the largest size, any other wish the smallest
    // size that is not below it. For 150 the 100 is too small, and 200 is the next that will do.
    const QList<int> drei{ 100, 200, 400 };
    QTest::newRow("between two: the larger") << drei << 150 << 200;
    QTest::newRow("exactly the largest") << drei << 400 << 400;
    QTest::newRow("exactly the smallest") << drei << 100 << 100;
    QTest::newRow("1 gives the smallest") << drei << 1 << 100;
    QTest::newRow("0 gives the largest") << drei << 0 << 400;
    QTest::newRow("negative gives the largest") << drei << -20 << 400;
    // -1 stands for no choice; a size that is too small is not taken as a substitute.
    QTest::newRow("beyond the largest: none") << drei << 500 << -1;
    QTest::newRow("unsorted input") << QList<int>{ 400, 100, 200 } << 150 << 200;
    QTest::newRow("no sizes") << QList<int>() << 0 << -1;
}

void TestTecDocArtikelBilder::groessenWahl()
{
    QFETCH(QList<int>, groessen);
    QFETCH(int, gewuenscht);
    QFETCH(int, gewaehlt);
    QCOMPARE(TecDocArtikel::waehleGroesse(groessen, gewuenscht), gewaehlt);
}

void TestTecDocArtikelBilder::bildUrls_data()
{
    QTest::addColumn<int>("groesse");
    QTest::addColumn<bool>("nurSicher");
    QTest::addColumn<QStringList>("urls");

    // The rule of waehleGroesse() applied to each image on its own: 0 picks 400 for a, 50 for b
    // and 800 for c. The images keep their JSON order, and the frames of the 360-degree set do not
    // appear.
    QTest::newRow("largest of each") << 0 << false
                                     << QStringList{ "http:/400/a.png", "https:/50/b.png", "http:/800/c.png" };
    // An image without a fitting size drops out of the list instead of leaving an empty address.
    QTest::newRow("150: b has nothing that large") << 150 << false
                                                   << QStringList{ "http:/200/a.png", "http:/800/c.png" };
    QTest::newRow("50: smallest of each") << 50 << false
                                          << QStringList{ "http:/100/a.png", "https:/50/b.png", "http:/100/c.png" };
    QTest::newRow("only https") << 0 << true << QStringList{ "https:/50/b.png" };
    QTest::newRow("too large for all") << 1000 << false << QStringList();
}

void TestTecDocArtikelBilder::bildUrls()
{
    QFETCH(int, groesse);
    QFETCH(bool, nurSicher);
    QFETCH(QStringList, urls);

    QStringList ist;
    // Host and port depend on the running server and are left out; scheme and path are enough to
    // tell the addresses apart. No connector is needed to list them.
    for (const QUrl &u : artikel(nullptr)->getBildUrls(groesse, nurSicher))
        ist << u.scheme() + QLatin1Char(':') + u.path();
    QCOMPARE(ist, urls);
}

void TestTecDocArtikelBilder::dokumente()
{
    const QJsonObject json{ { "pdfs", QJsonArray{ QJsonObject{ { "url", "https://docs.example.test/a.pdf" },
                                                               { "headerDescription", "Einbau" } },
                                                  QJsonObject{ { "url", "http://docs.example.test/b.pdf" },
                                                               { "headerDescription", "Datenblatt" } },
                                                  QJsonObject{ { "url", "HTTPS://docs.example.test/c.pdf" } } } } };
    const TecDocArtikel a(0, json, nullptr);
    using Paar = QPair<QUrl, QString>;
    // The third document shows two details: QUrl turns the scheme "HTTPS" into lower case, so it
    // also counts as https below, and a missing description becomes an empty string. The outer
    // parentheses keep the commas of the list from splitting the macro's arguments.
    QCOMPARE(a.getDokumente(false), (QList<Paar>{ { QUrl("https://docs.example.test/a.pdf"), "Einbau" },
                                                  { QUrl("http://docs.example.test/b.pdf"), "Datenblatt" },
                                                  { QUrl("https://docs.example.test/c.pdf"), "" } }));
    QCOMPARE(a.getDokumente(true), (QList<Paar>{ { QUrl("https://docs.example.test/a.pdf"), "Einbau" },
                                                 { QUrl("https://docs.example.test/c.pdf"), "" } }));
    QVERIFY(TecDocArtikel(0, QJsonObject(), nullptr).getDokumente(false).isEmpty());
}

void TestTecDocArtikelBilder::bilderHoeheUndBreite_data()
{
    // The size is chosen by the number in the address, not by the height of the picture. For
    // height 150, a's address for 200 is taken although that picture is 200 x 100, and it is then
    // enlarged to 300 x 150; c shrinks from 800 x 400 to the same size.
    QTest::addColumn<bool>("hoehe");
    QTest::addColumn<int>("wert");
    QTest::addColumn<QStringList>("geladen");
    QTest::addColumn<QList<QSize>>("ergebnis");

    // b has only its 50 picture, which cannot be loaded: a null image at its place.
    QTest::newRow("height 150 from the 200 and 800 pictures")
        << true << 150 << QStringList{ "/200/a.png", "/800/c.png" } << QList<QSize>{ QSize(300, 150), QSize(300, 150) };
    // 100 x 50 becomes 60 x 30. b's 50 is below 60, so b is not chosen at all and leaves no null
    // image.
    QTest::newRow("width 60 from the 100 pictures") << false << 60
                                                    << QStringList{ "/100/a.png", "/100/c.png" }
                                                    << QList<QSize>{ QSize(60, 30), QSize(60, 30) };
    // With 0 the 50 of b is chosen as its largest, so here its failed load shows as QSize(0, 0).
    // Its address does not point to m_web, which is why it is missing from the expected requests.
    QTest::newRow("height 0: largest, unscaled") << true << 0 << QStringList{ "/400/a.png", "/800/c.png" }
                                                 << QList<QSize>{ QSize(400, 200), QSize(0, 0), QSize(800, 400) };
}

void TestTecDocArtikelBilder::bilderHoeheUndBreite()
{
    QFETCH(bool, hoehe);
    QFETCH(int, wert);
    QFETCH(QStringList, geladen);
    QFETCH(QList<QSize>, ergebnis);

    const TecDocArtikelWrapper a = artikel(m_connector.get());
    const QList<QImage> bilder = hoehe ? a->getBilderHoehe(wert, 10) : a->getBilderBreite(wert, 10);
    QCOMPARE(groessen(bilder), ergebnis);
    QStringList pfadeGeladen;
    for (const TestHttpServer::Request &r : m_web.requests())
        pfadeGeladen << r.path;
    // Sorted, so that the comparison does not depend on the order in which the requests reached
    // the server.
    pfadeGeladen.sort();
    QCOMPARE(pfadeGeladen, geladen);
}

void TestTecDocArtikelBilder::ladeBilderAnzahl()
{
    const TecDocArtikelWrapper a = artikel(m_connector.get());
    const QList<QUrl> urls{ url("/10/x.png"), url("/20/x.png"), url("/30/x.png") };

    // A count below 1 must end before anything is fetched, hence the check for 0 requests.
    QVERIFY(a->ladeBilder(urls, 0).isEmpty());
    QVERIFY(a->ladeBilder(urls, -1).isEmpty());
    QCOMPARE(m_web.requestCount(), 0);

    QCOMPARE(groessen(a->ladeBilder(urls, 2)), (QList<QSize>{ QSize(10, 5), QSize(20, 10) }));
    QCOMPARE(m_web.requestCount(), 2);
    // More asked than there are: all of them; the first two come from the cache.
    QCOMPARE(groessen(a->ladeBilder(urls, 5)), (QList<QSize>{ QSize(10, 5), QSize(20, 10), QSize(30, 15) }));
    // The request count runs on through the test: 2 from the first load plus 1 for the third
    // picture.
    QCOMPARE(m_web.requestCount(), 3);
    // One entry per picture, although five images were handed out in the two loads.
    QCOMPARE(m_connector->getBilderNutzung().size(), 3);
}

void TestTecDocArtikelBilder::ohneBilderEinstellung()
{
    // The setting is read from the connector of the article, so it has to be changed on this one.
    m_connector->getSettings()->setBilder(0);
    const TecDocArtikelWrapper a = artikel(m_connector.get());
    QVERIFY(a->ladeBilder({ url("/10/x.png") }, 1).isEmpty());
    QVERIFY(a->getBilderHoehe(100, 5).isEmpty());
    QVERIFY(a->getBilderBreite(0, 5).isEmpty());
    QCOMPARE(m_web.requestCount(), 0);
    // The addresses are still there, and 360-degree sets do not ask the setting.
    QCOMPARE(a->getBildUrls(0, false).size(), 3);
    // The set comes as one entry, and its three frames account for the three requests below.
    QCOMPARE(a->getBilder360(0).size(), 1);
    QCOMPARE(m_web.requestCount(), 3);
}

void TestTecDocArtikelBilder::ohneConnector()
{
    const TecDocArtikelWrapper a = artikel(nullptr);
    QVERIFY(a->getBilderHoehe(100, 5).isEmpty());
    QVERIFY(a->getBilder360(100).isEmpty());

    // A connector that is gone loads nothing either.
    const TecDocArtikelWrapper b = artikel(m_connector.get());
    // The article outlives its connector here and must notice that it is gone instead of using the
    // old pointer.
    m_connector.reset();
    QVERIFY(b->getBilderBreite(100, 5).isEmpty());
    QCOMPARE(m_web.requestCount(), 0);
}

void TestTecDocArtikelBilder::bilder360()
{
    const TecDocArtikelWrapper a = artikel(m_connector.get());

    // One size is chosen for the whole set, not for each frame. 100 exists in the set, so frame 3,
    // which has only 200, is left out rather than mixed in with a larger picture.
    const QList<QMap<int, QUrl>> klein = a->getBilder360Urls(100);
    QCOMPARE(klein.size(), 1);
    QCOMPARE(klein.at(0).keys(), QList<int>({ 1, 2 }));
    QCOMPARE(klein.at(0).value(1), url("/100/f1.png"));
    // 0 chooses 200, the largest size of the set, and that one all three frames have.
    QCOMPARE(a->getBilder360Urls(0).value(0).keys(), QList<int>({ 1, 2, 3 }));
    QVERIFY(a->getBilder360Urls(300).isEmpty());

    // Frames in frame order, one request each, scaled to the width.
    const QList<QList<QImage>> saetze = a->getBilder360(150);
    QCOMPARE(saetze.size(), 1);
    QCOMPARE(groessen(saetze.at(0)), (QList<QSize>{ QSize(150, 75), QSize(150, 75), QSize(150, 75) }));
    QStringList geladen;
    for (const TestHttpServer::Request &r : m_web.requests())
        geladen << r.path;
    // Not sorted here: the requests must arrive in frame order, although the JSON lists frame 2
    // first.
    QCOMPARE(geladen, QStringList({ "/200/f1.png", "/200/f2.png", "/200/f3.png" }));

    // Unscaled below 1, and now from the connector's cache.
    QCOMPARE(groessen(a->getBilder360(0).value(0)),
             (QList<QSize>{ QSize(200, 100), QSize(200, 100), QSize(200, 100) }));
    QCOMPARE(m_web.requestCount(), 3);
}

// The test class is defined in this source file, so the moc output has to be included at its end.
QTEST_MAIN(TestTecDocArtikelBilder)
#include "tst_tecdocartikelbilder.moc"
