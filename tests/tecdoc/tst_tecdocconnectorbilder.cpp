#include "tecdoc/tecdocconnector.h"

#include "tecdoc/tecdocsettings.h"
#include "tests/support/testtecdocserver.h"
#include "tests/support/wartenstopp.h"
#include "utils/tzclock.h"
#include "utils/tzsettings.h"

#include <QIcon>
#include <QPainter>
#include <QtTest>

#include <memory>

using Reply = TestHttpServer::Reply;

namespace {

// Encoded test pictures: one colour per vertical strip, left to right.
QByteArray png(const QSize &groesse, const QList<QColor> &streifen)
{
    QImage bild(groesse, QImage::Format_RGB32);
    QPainter maler(&bild);
    const int breite = groesse.width() / streifen.size();
    for (int i = 0; i < streifen.size(); ++i)
        maler.fillRect(i * breite, 0, i + 1 == streifen.size() ? groesse.width() - i * breite : breite,
                       groesse.height(), streifen.at(i));
    maler.end();
    return TzImage(bild).toByteArray(TzImage::PNG);
}

// The program's disk cache must not answer in place of the peer: the tests
// count what the connector itself fetches.
Reply bildAntwort(const QByteArray &daten)
{
    return Reply::ok(daten, "image/png").withHeader("Cache-Control", "no-store");
}

bool istFarbe(const QImage &bild, const QPoint &punkt, const QColor &farbe)
{
    const QColor c = bild.pixelColor(punkt);
    return qAbs(c.red() - farbe.red()) < 8 && qAbs(c.green() - farbe.green()) < 8
           && qAbs(c.blue() - farbe.blue()) < 8;
}

} // namespace

// Article images through the connector's bounded cache, and supplier logos
// from web-site icons or catalogue logos, remembered in the settings.
class TestTecDocConnectorBilder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void bilderInReihenfolge();
    void fehlgeschlageneBilder_data();
    void fehlgeschlageneBilder();
    void cacheVerdraengtAeltesteUrl();
    void katalogLogo_data();
    void katalogLogo();
    void quadratAusKatalogLogo();
    void logoVonWebseite();
    void logoNachName();
    void icon();
    void spaetererLaufOhneNetz();
    void resetLeertSpeicher();
    void bildNichtGeladen_data();
    void bildNichtGeladen();

private:
    std::unique_ptr<TecDocConnector> connector();
    QUrl bildUrl(int nummer) const { return m_web.url(QStringLiteral("/bild/%1.png").arg(nummer)); }
    QJsonObject beantworteBrands(const QJsonObject &parameter) const;

    TzSettings *m_store = nullptr;
    TestTecDocServer m_server;
    TestHttpServer m_web;
    // Web site per data supplier, for the address query.
    QHash<int, QString> m_webseiten;
};

void TestTecDocConnectorBilder::initTestCase()
{
    m_store = TzSettings::instance(TzSettings::PelmoraKordo);
    QVERIFY2(m_server.start(), qPrintable(m_server.zertifikat().getFehler()));
    m_server.verbinden(m_store);
    QVERIFY(m_web.start());
}

void TestTecDocConnectorBilder::init()
{
    m_server.clearRequests();
    m_server.removeAntworten();
    m_server.setBeantworter(QStringLiteral("getBrands"),
                            [this](const QJsonObject &p) { return TestTecDocServer::json(beantworteBrands(p)); });
    m_web.clearRequests();
    m_web.removeRoutes();
    // Every numbered image is a small picture that shows its number in its width.
    m_web.setFallback([](const TestHttpServer::Request &r) {
        if (!r.path.startsWith(QLatin1String("/bild/")))
            return Reply::withStatus(404);
        const int nummer = r.path.mid(6).section(QLatin1Char('.'), 0, 0).toInt();
        return bildAntwort(png(QSize(nummer + 1, 2), { Qt::red }));
    });
    m_webseiten.clear();
    m_store->remove(TecDocSettings::getSettingsKey());
}

QJsonObject TestTecDocConnectorBilder::beantworteBrands(const QJsonObject &parameter) const
{
    if (parameter.value(QStringLiteral("includeAddressDetails")).toBool()) {
        const int id = parameter.value(QStringLiteral("dataSupplierIds")).toInt();
        QJsonObject adresse{ { "addressType", 1 }, { "name", "Firma" } };
        if (m_webseiten.contains(id))
            adresse.insert("wwwURL", m_webseiten.value(id));
        return TestTecDocServer::datenArray(
            { QJsonObject{ { "dataSupplierId", id }, { "addressDetails", QJsonArray{ adresse } } } });
    }
    const auto einspeiser = [this](int id, const QString &name, const QString &logo) {
        QJsonObject o{ { "dataSupplierId", id }, { "mfrName", name } };
        if (!logo.isEmpty())
            o.insert("dataSupplierLogo", QJsonObject{ { "imageURL200", m_web.url(logo).toString() } });
        return o;
    };
    return TestTecDocServer::datenArray({ einspeiser(30, "Alpha", "/logo/30.png"),
                                          einspeiser(40, "Breit", "/logo/40.png"),
                                          einspeiser(50, "Kaputt", "/logo/50.png"),
                                          einspeiser(60, "Ohne Logo", QString()),
                                          einspeiser(70, "Klein", "/logo/70.png") });
}

std::unique_ptr<TecDocConnector> TestTecDocConnectorBilder::connector()
{
    return std::make_unique<TecDocConnector>(TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("k") },
                                             m_store);
}

void TestTecDocConnectorBilder::bilderInReihenfolge()
{
    auto c = connector();
    const QUrl a = bildUrl(10), b = bildUrl(20), d = bildUrl(30);

    QCOMPARE(c->getBild(a).width(), 11);
    QCOMPARE(m_web.requestCount(), 1);

    // One of three is cached: two are fetched, all three come back in order.
    const QList<QImage> bilder = c->getBilder({ b, a, d });
    QCOMPARE(bilder.size(), 3);
    QCOMPARE(bilder.at(0).width(), 21);
    QCOMPARE(bilder.at(1).width(), 11);
    QCOMPARE(bilder.at(2).width(), 31);
    QCOMPARE(m_web.requestCount(), 3);
    QCOMPARE(m_web.requestCount("/bild/10.png"), 1);
    // The cached one moved to the front first; then the fetched ones in turn.
    QCOMPARE(c->getBilderNutzung(), QStringList({ d.toString(), b.toString(), a.toString() }));

    // All cached now: nothing fetched, the ones asked move to the front.
    QCOMPARE(c->getBilder({ a, b }).size(), 2);
    QCOMPARE(m_web.requestCount(), 3);
    QCOMPARE(c->getBilderNutzung(), QStringList({ b.toString(), a.toString(), d.toString() }));
    QVERIFY(c->getBilder({}).isEmpty());
}

void TestTecDocConnectorBilder::fehlgeschlageneBilder_data()
{
    QTest::addColumn<Reply>("antwort");
    QTest::newRow("not found") << Reply::withStatus(404);
    QTest::newRow("empty body") << bildAntwort(QByteArray());
    QTest::newRow("no picture") << bildAntwort("kein Bild");
    QTest::newRow("connection dropped") << Reply::close();
}

void TestTecDocConnectorBilder::fehlgeschlageneBilder()
{
    QFETCH(Reply, antwort);
    m_web.setReply(QStringLiteral("/kaputt.png"), antwort);
    auto c = connector();
    const QUrl kaputt = m_web.url(QStringLiteral("/kaputt.png"));

    const QList<QImage> bilder = c->getBilder({ bildUrl(1), kaputt, bildUrl(2) });
    QCOMPARE(bilder.size(), 3);
    QCOMPARE(bilder.at(0).width(), 2);
    QVERIFY(bilder.at(1).isNull());
    QCOMPARE(bilder.at(2).width(), 3);
    // The failed address stays listed, but is fetched again when asked. (The
    // network layer itself may retry a dropped connection once.)
    QVERIFY(c->getBilderNutzung().contains(kaputt.toString()));
    const int versuche = m_web.requestCount("/kaputt.png");
    QVERIFY(versuche >= 1);
    m_web.setReply(QStringLiteral("/kaputt.png"), bildAntwort(png(QSize(7, 7), { Qt::blue })));
    QCOMPARE(c->getBild(kaputt).width(), 7);
    QCOMPARE(m_web.requestCount("/kaputt.png"), versuche + 1);
    QCOMPARE(m_web.requestCount(), versuche + 3);
    // Listed once only.
    QCOMPARE(c->getBilderNutzung().count(kaputt.toString()), 1);
    QCOMPARE(c->getBilderNutzung().size(), 3);
}

void TestTecDocConnectorBilder::cacheVerdraengtAeltesteUrl()
{
    auto c = connector();
    c->getBilder({ bildUrl(0) });
    c->getBilder({ bildUrl(1) });
    QList<QUrl> mitte;
    for (int i = 2; i < TecDocConnector::MaxBilderImCache; ++i)
        mitte << bildUrl(i);
    // Many missing ones in one call.
    QCOMPARE(c->getBilder(mitte).size(), TecDocConnector::MaxBilderImCache - 2);
    QCOMPARE(c->getBilderNutzung().size(), TecDocConnector::MaxBilderImCache);
    QCOMPARE(m_web.requestCount(), TecDocConnector::MaxBilderImCache);

    // Asked again, the oldest one moves to the front and survives; the
    // next-oldest is the one to go when the 201st address arrives.
    c->getBild(bildUrl(0));
    c->getBild(bildUrl(TecDocConnector::MaxBilderImCache));
    QCOMPARE(c->getBilderNutzung().size(), TecDocConnector::MaxBilderImCache);
    QVERIFY(!c->getBilderNutzung().contains(bildUrl(1).toString()));
    QCOMPARE(c->getBilderNutzung().value(1), bildUrl(0).toString());
    QCOMPARE(m_web.requestCount(), TecDocConnector::MaxBilderImCache + 1);

    QCOMPARE(c->getBild(bildUrl(0)).width(), 1);
    QCOMPARE(m_web.requestCount("/bild/0.png"), 1);
    // The evicted one is downloaded again; that pushes out address 2.
    QCOMPARE(c->getBild(bildUrl(1)).width(), 2);
    QCOMPARE(m_web.requestCount("/bild/1.png"), 2);
    QCOMPARE(c->getBilderNutzung().last(), bildUrl(3).toString());
    QVERIFY(!c->getBilderNutzung().contains(bildUrl(2).toString()));
}

void TestTecDocConnectorBilder::katalogLogo_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<Reply>("antwort");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QSize>("groesse");
    QTest::addColumn<int>("abrufe");
    const QSize keinBild(0, 0);

    QTest::newRow("wide logo scaled to 150") << 40 << bildAntwort(png(QSize(300, 100), { Qt::red })) << true
                                             << QSize(150, 50) << 1;
    QTest::newRow("small logo as it is") << 70 << bildAntwort(png(QSize(80, 40), { Qt::red })) << true
                                         << QSize(80, 40) << 1;
    QTest::newRow("unreadable logo") << 50 << bildAntwort("kein Bild") << false << keinBild << 1;
    QTest::newRow("missing logo") << 50 << Reply::withStatus(404) << false << keinBild << 1;
    QTest::newRow("supplier without logo address") << 60 << Reply() << false << keinBild << 0;
    QTest::newRow("unknown supplier") << 999 << Reply() << false << keinBild << 0;
}

void TestTecDocConnectorBilder::katalogLogo()
{
    QFETCH(int, id);
    QFETCH(Reply, antwort);
    QFETCH(bool, ok);
    QFETCH(QSize, groesse);
    QFETCH(int, abrufe);
    const QString pfad = QStringLiteral("/logo/%1.png").arg(id);
    m_web.setReply(pfad, antwort);
    auto c = connector();

    for (int runde = 0; runde < 2; ++runde) {
        bool erfolg = !ok;
        const TzImage logo = c->getEinspeiserKatalogLogo(erfolg, id);
        QCOMPARE(erfolg, ok);
        QCOMPARE(logo.size(), groesse);
        // Kept after the first download, failed ones too.
        QCOMPARE(m_web.requestCount(pfad), abrufe);
    }
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getBrands")), 1);
}

void TestTecDocConnectorBilder::quadratAusKatalogLogo()
{
    m_web.setReply(QStringLiteral("/logo/40.png"),
                   bildAntwort(png(QSize(300, 100), { Qt::red, Qt::green, Qt::blue })));
    auto c = connector();

    bool ok = false;
    const TzImage logo = c->getEinspeiserLogo(ok, 40, 32);
    QVERIFY(ok);
    // Scaled to 96 x 32, the left square is kept: only the red third.
    QCOMPARE(logo.size(), QSize(32, 32));
    QVERIFY(istFarbe(logo, QPoint(0, 0), Qt::red));
    QVERIFY(istFarbe(logo, QPoint(16, 16), Qt::red));
    QVERIFY(istFarbe(logo, QPoint(29, 31), Qt::red));
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getBrands")), 2);

    // The first size is the one kept, in the connector and in the settings.
    QCOMPARE(c->getEinspeiserLogo(ok, 40, 24).size(), QSize(32, 32));
    QCOMPARE(c->getEinspeiserLogo(ok, 40, 64).size(), QSize(32, 32));
    QCOMPARE(m_web.requestCount(), 1);
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getBrands")), 2);
    QCOMPARE(c->getSettings()->getEinspeiserIcon(40).size(), QSize(32, 32));
}

void TestTecDocConnectorBilder::logoVonWebseite()
{
    m_webseiten.insert(30, m_web.url(QStringLiteral("/alpha/")).toString());
    m_web.setReply(QStringLiteral("/alpha/"),
                   Reply::ok("<html><head><link rel=\"icon\" href=\"/alpha/icon.png\"></head></html>", "text/html"));
    m_web.setReply(QStringLiteral("/alpha/icon.png"), bildAntwort(png(QSize(64, 64), { Qt::green })));
    auto c = connector();

    bool ok = false;
    const TzImage logo = c->getEinspeiserLogo(ok, 30, 24);
    QVERIFY(ok);
    QCOMPARE(logo.size(), QSize(24, 24));
    QVERIFY(istFarbe(logo, QPoint(12, 12), Qt::green));
    // The catalogue logo is not needed when the web site has an icon.
    QCOMPARE(m_web.requestCount(QStringLiteral("/logo/30.png")), 0);
    QCOMPARE(c->getEinspeiserLogo(ok, 30, 32).size(), QSize(24, 24));
    QCOMPARE(m_web.requestCount(QStringLiteral("/alpha/icon.png")), 1);

    // A web site without icon falls back to the catalogue logo.
    m_webseiten.insert(40, m_web.url(QStringLiteral("/breit/")).toString());
    m_web.setReply(QStringLiteral("/breit/"), Reply::ok("<html></html>", "text/html"));
    m_web.setReply(QStringLiteral("/logo/40.png"), bildAntwort(png(QSize(100, 50), { Qt::blue })));
    QCOMPARE(c->getEinspeiserLogo(ok, 40, 16).size(), QSize(16, 16));
    QVERIFY(ok);
    QCOMPARE(m_web.requestCount(QStringLiteral("/breit/")), 1);
    QCOMPARE(m_web.requestCount(QStringLiteral("/logo/40.png")), 1);
}

void TestTecDocConnectorBilder::logoNachName()
{
    m_web.setReply(QStringLiteral("/logo/40.png"), bildAntwort(png(QSize(60, 30), { Qt::blue })));
    auto c = connector();

    bool ok = false;
    // Names are looked up in upper case.
    const TzImage logo = c->getEinspeiserLogo(ok, QStringLiteral("breit"), 20);
    QCOMPARE(logo.size(), QSize(20, 20));
    QCOMPARE(c->getEinspeiserLogo(ok, 40, 10).size(), QSize(20, 20));

    // An unknown name is the supplier 0: no logo, remembered as such.
    QVERIFY(c->getEinspeiserLogo(ok, QStringLiteral("Niemand"), 20).isNull());
    QVERIFY(!ok);
    ok = true;
    QVERIFY(c->getEinspeiserLogo(ok, 0, 20).isNull());
    QVERIFY(!ok);
    QCOMPARE(m_web.requestCount(), 1);
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getBrands")), 2);
}

void TestTecDocConnectorBilder::icon()
{
    m_web.setReply(QStringLiteral("/logo/40.png"), bildAntwort(png(QSize(64, 64), { Qt::red })));
    m_web.setReply(QStringLiteral("/logo/70.png"), bildAntwort(png(QSize(64, 64), { Qt::green })));
    auto c = connector();

    bool ok = false;
    // The first of the three sizes is computed and kept: the icon has only that.
    const QIcon klein = c->getEinspeiserIcon(ok, 40);
    QVERIFY(ok);
    QVERIFY(!klein.isNull());
    QCOMPARE(klein.pixmap(QSize(32, 32)).size(), QSize(16, 16));
    QVERIFY(istFarbe(klein.pixmap(QSize(16, 16)).toImage(), QPoint(8, 8), Qt::red));

    // A logo stored before at another size serves all three.
    QCOMPARE(c->getEinspeiserLogo(ok, 70, 32).size(), QSize(32, 32));
    QCOMPARE(c->getEinspeiserIcon(ok, 70).pixmap(QSize(32, 32)).size(), QSize(32, 32));

    // No logo at all: an icon without pixmaps.
    QVERIFY(c->getEinspeiserIcon(ok, 60).isNull());
    QCOMPARE(m_web.requestCount(), 2);
}

void TestTecDocConnectorBilder::spaetererLaufOhneNetz()
{
    m_web.setReply(QStringLiteral("/logo/40.png"), bildAntwort(png(QSize(300, 100), { Qt::red, Qt::blue })));
    {
        auto c = connector();
        bool ok = false;
        QCOMPARE(c->getEinspeiserLogo(ok, 40, 32).size(), QSize(32, 32));
    }
    const QJsonObject icons =
        m_store->getJson(TecDocSettings::getSettingsKey()).object().value(QStringLiteral("einspeisericon")).toObject();
    QCOMPARE(icons.keys(), QStringList({ "40" }));
    QCOMPARE(TecDocSettings::getAnzahlNutzungen(), 0);

    // The next run: the service and the logo address are gone.
    m_server.removeAntworten();
    m_server.clearRequests();
    m_web.removeRoutes();
    m_web.clearRequests();
    auto c = connector();
    bool ok = false;
    const TzImage logo = c->getEinspeiserLogo(ok, 40, 16);
    QVERIFY(ok);
    QCOMPARE(logo.size(), QSize(32, 32));
    QVERIFY(istFarbe(logo, QPoint(16, 16), Qt::red));
    QVERIFY(!c->getEinspeiserIcon(ok, 40).isNull());
    QCOMPARE(m_web.requestCount(), 0);
    QCOMPARE(m_server.anzahlAufrufe(), 0);
}

void TestTecDocConnectorBilder::resetLeertSpeicher()
{
    m_web.setReply(QStringLiteral("/logo/70.png"), bildAntwort(png(QSize(40, 40), { Qt::green })));
    auto c = connector();
    bool ok = false;
    QVERIFY(!c->getEinspeiserKatalogLogo(ok, 70).isNull());
    QVERIFY(!c->getEinspeiserLogo(ok, 70, 16).isNull());
    QVERIFY(!c->getBild(bildUrl(5)).isNull());
    QCOMPARE(m_web.requestCount(), 2);

    c->reset();
    QVERIFY(c->getBilderNutzung().isEmpty());
    // Images and catalogue logos come anew; the square logo stays in the settings.
    QVERIFY(!c->getBild(bildUrl(5)).isNull());
    QVERIFY(!c->getEinspeiserKatalogLogo(ok, 70).isNull());
    QCOMPARE(m_web.requestCount(), 4);
    QCOMPARE(c->getEinspeiserLogo(ok, 70, 32).size(), QSize(16, 16));
    QCOMPARE(m_web.requestCount(), 4);
}

void TestTecDocConnectorBilder::bildNichtGeladen_data()
{
    QTest::addColumn<bool>("verlassen");
    QTest::newRow("user stops waiting") << true;
    QTest::newRow("no answer in time") << false;
}

// A picture whose server does not answer is waited for where the user sees
// it and may leave, and comes back as not loaded (not as "no picture"), with
// why. In a run of pictures (a list) the rest are not asked for once one was
// missed; a picture already there is still given. Asked again afterwards,
// the picture comes.
void TestTecDocConnectorBilder::bildNichtGeladen()
{
    QFETCH(bool, verlassen);
    m_web.setReply(QStringLiteral("/spaet.png"), Reply::silent());
    auto c = connector();
    const QUrl spaet = m_web.url(QStringLiteral("/spaet.png"));
    const QString server = QStringLiteral("TecDoc-Bildserver (127.0.0.1:%1)").arg(m_web.port());
    QCOMPARE(c->getBild(bildUrl(3)).width(), 4);
    m_web.clearRequests();

    std::unique_ptr<WartenStopp> stopp;
    QTimer uhr;
    const qint64 start = 1000000;
    if (verlassen) {
        stopp = std::make_unique<WartenStopp>(&m_web);
    } else {
        // The clock passes the limit of 5 s once the server has the request.
        TzClock::setMonotonMillisekunden(start);
        uhr.setInterval(10);
        connect(&uhr, &QTimer::timeout, [&]() {
            if (m_web.requestCount(QStringLiteral("/spaet.png")) > 0)
                TzClock::setMonotonMillisekunden(start + 6000);
        });
        uhr.start();
    }
    TzWarten::Ergebnis ergebnis = TzWarten::Ergebnis::Fertig;
    QList<QImage> bilder;
    TzWarten::Ergebnis zweites = TzWarten::Ergebnis::Fertig;
    QList<QImage> danach;
    {
        const TecDocConnector::Bilderlauf lauf(c.get());
        bilder = c->getBilder({ spaet }, &ergebnis);
        danach = c->getBilder({ bildUrl(3), bildUrl(4) }, &zweites);
    }
    uhr.stop();
    TzClock::reset();
    const TzWarten::Ergebnis erwartet =
        verlassen ? TzWarten::Ergebnis::Verlassen : TzWarten::Ergebnis::Zeitueberschreitung;
    QCOMPARE(ergebnis, erwartet);
    QCOMPARE(bilder.size(), 1);
    QVERIFY(bilder.first().isNull());
    QCOMPARE(c->getBilderNichtGeladenText(),
             verlassen ? QStringLiteral("Nicht mehr auf die Antwort von %1 gewartet.").arg(server)
                       : QStringLiteral("Keine Antwort von %1 innerhalb von 5 s.").arg(server));
    if (stopp) {
        QCOMPARE(stopp->gegenstellen, QStringList{ server });
        QCOMPARE(stopp->grenzen, QList<int>{ 5000 });
    }
    // The rest of the run: the cached picture, the other one not asked for.
    QCOMPARE(zweites, erwartet);
    QCOMPARE(danach.size(), 2);
    QCOMPARE(danach.at(0).width(), 4);
    QVERIFY(danach.at(1).isNull());
    QCOMPARE(m_web.requestCount(QStringLiteral("/bild/4.png")), 0);
    QCOMPARE(m_web.requestCount(), 1);

    // Asked again once the server answers, outside the run: it comes.
    stopp.reset();
    m_web.setReply(QStringLiteral("/spaet.png"), bildAntwort(png(QSize(9, 3), { Qt::green })));
    QCOMPARE(c->getBild(spaet, &ergebnis).width(), 9);
    QCOMPARE(ergebnis, TzWarten::Ergebnis::Fertig);
    QCOMPARE(c->getBild(bildUrl(4), &ergebnis).width(), 5);
    QCOMPARE(ergebnis, TzWarten::Ergebnis::Fertig);
}

QTEST_MAIN(TestTecDocConnectorBilder)
#include "tst_tecdocconnectorbilder.moc"
