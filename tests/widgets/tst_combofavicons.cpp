#include "widgets/combofavicons.h"
#include "widgets/faviconworker.h"

#include "tests/support/testhttpserver.h"
#include "utils/threadcontroller.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztable.h"

#include <QAtomicInt>
#include <QBuffer>
#include <QNetworkProxy>
#include <QPixmapCache>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <memory>
#include <vector>

using Reply = TestHttpServer::Reply;

namespace {

class TestCombo : public ComboFavicons
{
public:
    explicit TestCombo(const QString &prefix)
        : m_prefix(prefix)
    {
    }
    QString getCacheKeyPrefix() const override { return m_prefix; }

private:
    QString m_prefix;
};

QImage farbig(const QColor &farbe, int groesse = 16)
{
    QImage bild(groesse, groesse, QImage::Format_ARGB32);
    bild.fill(farbe);
    return bild;
}

QByteArray png(const QColor &farbe, int groesse)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    farbig(farbe, groesse).save(&buffer, "PNG");
    return bytes;
}

// A worker without network: the picture of an address is its host read as a
// colour name ("red.test" is red, "none.test" has none). Hosts listed as
// cached count as cached. With the gate closed, every load waits for a pass,
// so that a test can hold workers in their loading loop and count them.
class TorWorker : public FaviconWorker
{
public:
    explicit TorWorker(const QSet<QString> &cached = {})
        : FaviconWorker(16)
        , m_cached(cached)
    {
    }

    bool hasFavicon(const QUrl &url, int) override { return m_cached.contains(url.host()); }

    TzImage loadFavicon(const QUrl &url, int size) override
    {
        const int jetzt = s_aktiv.fetchAndAddOrdered(1) + 1;
        int bisher = s_maximum.loadAcquire();
        while (jetzt > bisher && !s_maximum.testAndSetOrdered(bisher, jetzt))
            bisher = s_maximum.loadAcquire();
        s_gestartet.fetchAndAddOrdered(1);
        {
            QMutexLocker locker(&s_reihenfolgeLock);
            s_reihenfolge.append(url.host());
        }
        if (s_torZu.loadAcquire()) {
            while (!s_tor.tryAcquire(1, 10)) {
                if (QThread::currentThread()->isInterruptionRequested())
                    break;
            }
        }
        s_aktiv.fetchAndSubOrdered(1);
        const QString name = url.host().section(QLatin1Char('.'), 0, 0);
        if (!QColor::isValidColor(name))
            return TzImage();
        return TzImage(farbig(QColor(name), size));
    }

    static void reset(bool torZu)
    {
        s_aktiv.storeRelease(0);
        s_maximum.storeRelease(0);
        s_gestartet.storeRelease(0);
        s_torZu.storeRelease(torZu ? 1 : 0);
        s_tor.acquire(s_tor.available());
        QMutexLocker locker(&s_reihenfolgeLock);
        s_reihenfolge.clear();
    }

    static QAtomicInt s_aktiv;
    static QAtomicInt s_maximum;
    static QAtomicInt s_gestartet;
    static QAtomicInt s_torZu;
    static QSemaphore s_tor;
    static QMutex s_reihenfolgeLock;
    static QStringList s_reihenfolge;

private:
    QSet<QString> m_cached;
};

QAtomicInt TorWorker::s_aktiv;
QAtomicInt TorWorker::s_maximum;
QAtomicInt TorWorker::s_gestartet;
QAtomicInt TorWorker::s_torZu;
QSemaphore TorWorker::s_tor;
QMutex TorWorker::s_reihenfolgeLock;
QStringList TorWorker::s_reihenfolge;

QList<QThread *> laufendeFaviconThreads()
{
    QList<QThread *> threads;
    const QList<QThread *> alle = ThreadController::instance()->getLaufendeThreads();
    for (QThread *thread : alle) {
        if (thread->objectName() == QLatin1String("ThreadFaviconWorker"))
            threads.append(thread);
    }
    return threads;
}

} // namespace

// Sites have invented names; the loopback server plays all of them as the
// application's HTTP proxy, so no name is ever looked up.
class TestComboFavicons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void favicons_from_the_web_show_in_the_rows();
    void placeholders_and_known_favicons_on_rebuild();
    void second_start_with_same_items_starts_nothing();
    void cached_favicons_load_first_and_null_pictures_are_skipped();
    void at_most_five_workers_load_at_once();
    void destroyed_combos_stop_and_join_their_threads();
    void row_height_and_cache_keys();

private:
    // Cache key of the pixmap a row shows: the key the pixmap cache holds it
    // under, or empty when the row's pixmap is not the cached one.
    static QPixmap zeilenPixmap(const ComboFavicons &combo, int itemEnum);
    static bool zeigtCacheEintrag(const ComboFavicons &combo, int itemEnum, const QString &key);
    static QColor mitte(const QPixmap &pixmap);

    TestHttpServer m_server;
};

QPixmap TestComboFavicons::zeilenPixmap(const ComboFavicons &combo, int itemEnum)
{
    const int row = combo.getRowOfItemEnum(itemEnum);
    if (row < 0)
        return QPixmap();
    return combo.getPopupTable()->getItem(row, TzComboBox::SpalteText)->getPixmap();
}

bool TestComboFavicons::zeigtCacheEintrag(const ComboFavicons &combo, int itemEnum, const QString &key)
{
    QPixmap gecacht;
    if (!QPixmapCache::find(key, &gecacht))
        return false;
    return zeilenPixmap(combo, itemEnum).cacheKey() == gecacht.cacheKey();
}

QColor TestComboFavicons::mitte(const QPixmap &pixmap)
{
    if (pixmap.isNull())
        return QColor();
    const QImage bild = pixmap.toImage();
    return bild.pixelColor(bild.width() / 2, bild.height() / 2);
}

void TestComboFavicons::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Pelmora kordo"));
    QVERIFY2(m_server.start(), "the loopback test server could not listen on 127.0.0.1");
    QNetworkProxy::setApplicationProxy(m_server.proxy());
}

void TestComboFavicons::init()
{
    m_server.removeRoutes();
    m_server.clearRequests();
    QPixmapCache::clear();
    TorWorker::reset(false);
}

void TestComboFavicons::cleanup()
{
    // Every test leaves the process as it found it: no worker thread left,
    // every permit back.
    QTRY_VERIFY(laufendeFaviconThreads().isEmpty());
    QCOMPARE(FaviconWorker::getSemaphore()->available(), 5);
}

void TestComboFavicons::cleanupTestCase()
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

void TestComboFavicons::favicons_from_the_web_show_in_the_rows()
{
    // One site names its icon in the page, one has only a large
    // "/favicon.ico", one has no icon at all.
    m_server.setReply(QStringLiteral("rot.kordo.test"), QStringLiteral("/"),
                      Reply::ok("<html><head><link rel=\"icon\" href=\"/bilder/i.png\"></head></html>", "text/html"));
    m_server.setReply(QStringLiteral("rot.kordo.test"), QStringLiteral("/bilder/i.png"),
                      Reply::ok(png(Qt::red, 16), "image/png"));
    m_server.setReply(QStringLiteral("blau.kordo.test"), QStringLiteral("/"), Reply::ok("<html></html>", "text/html"));
    m_server.setReply(QStringLiteral("blau.kordo.test"), QStringLiteral("/favicon.ico"),
                      Reply::ok(png(Qt::blue, 48), "image/png"));
    m_server.setReply(QStringLiteral("leer.kordo.test"), QStringLiteral("/"), Reply::ok("<html></html>", "text/html"));

    TestCombo combo(QStringLiteral("web"));
    combo.addItem(QStringLiteral("Rot"), 3);
    combo.addItem(QStringLiteral("Blau"), 7);
    combo.addItem(QStringLiteral("Leer"), 9);
    combo.addItem(QStringLiteral("Ohne Adresse"), 11);
    combo.show();

    auto *worker = new FaviconWorkerWeb(ComboFavicons::getFaviconSize());
    worker->setUrl(3, QUrl(QStringLiteral("http://rot.kordo.test/")));
    worker->setUrl(7, QUrl(QStringLiteral("http://blau.kordo.test/")));
    worker->setUrl(9, QUrl(QStringLiteral("http://leer.kordo.test/")));
    combo.startFaviconWorker(worker);
    QCOMPARE(combo.getThreadCount(), 1);

    // Until the pictures arrive every row shows the transparent square.
    for (int itemEnum : {3, 7, 9, 11}) {
        QVERIFY(combo.hasItemPixmap(itemEnum));
        QVERIFY(zeigtCacheEintrag(combo, itemEnum, QStringLiteral("web")));
    }
    QCOMPARE(zeilenPixmap(combo, 3).size(), QSize(16, 16));
    QCOMPARE(mitte(zeilenPixmap(combo, 3)).alpha(), 0);

    QTRY_COMPARE(combo.getThreadCount(), 0);
    QCOMPARE(mitte(zeilenPixmap(combo, 3)), QColor(Qt::red));
    QCOMPARE(mitte(zeilenPixmap(combo, 7)), QColor(Qt::blue));
    QCOMPARE(zeilenPixmap(combo, 7).size(), QSize(16, 16));
    QVERIFY(zeigtCacheEintrag(combo, 3, QStringLiteral("web_3")));
    QVERIFY(zeigtCacheEintrag(combo, 7, QStringLiteral("web_7")));
    // No icon, no address: the placeholder stays.
    QVERIFY(zeigtCacheEintrag(combo, 9, QStringLiteral("web")));
    QVERIFY(zeigtCacheEintrag(combo, 11, QStringLiteral("web")));
    QVERIFY(!combo.hasFavicon(9));
    QVERIFY(combo.hasFavicon(3));

    // The closed combo draws its current item with the favicon.
    QVERIFY(combo.setCurrentItemEnum(3));
    const QIcon icon = combo.itemIcon(combo.getRowOfItemEnum(3));
    QVERIFY(!icon.isNull());
    QCOMPARE(mitte(icon.pixmap(16, 16)), QColor(Qt::red));
    QCOMPARE(m_server.requestCount(QStringLiteral("/bilder/i.png")), 1);
}

void TestComboFavicons::placeholders_and_known_favicons_on_rebuild()
{
    TestCombo combo(QStringLiteral("neu"));
    combo.addItem(QStringLiteral("Rot"), 1);
    combo.addItem(QStringLiteral("Grün"), 2);
    auto *worker = new TorWorker;
    worker->setUrl(1, QUrl(QStringLiteral("http://red.test/")));
    worker->setUrl(2, QUrl(QStringLiteral("http://green.test/")));
    combo.startFaviconWorker(worker);
    QTRY_VERIFY(combo.hasFavicon(1) && combo.hasFavicon(2));
    QTRY_COMPARE(combo.getThreadCount(), 0);

    // The items are rebuilt, as a combo does when its list changes: the known
    // favicons show at once, a new item waits behind the placeholder.
    combo.retainItemEnums({});
    QCOMPARE(combo.count(), 0);
    combo.addItem(QStringLiteral("Grün"), 2);
    combo.addItem(QStringLiteral("Gelb"), 5);
    combo.addItem(QStringLiteral("Rot"), 1);
    TorWorker::reset(true);
    auto *zweiter = new TorWorker;
    zweiter->setUrl(1, QUrl(QStringLiteral("http://red.test/")));
    zweiter->setUrl(2, QUrl(QStringLiteral("http://green.test/")));
    zweiter->setUrl(5, QUrl(QStringLiteral("http://yellow.test/")));
    combo.startFaviconWorker(zweiter);

    QVERIFY(zeigtCacheEintrag(combo, 1, QStringLiteral("neu_1")));
    QVERIFY(zeigtCacheEintrag(combo, 2, QStringLiteral("neu_2")));
    QCOMPARE(mitte(zeilenPixmap(combo, 2)), QColor(QStringLiteral("green")));
    QVERIFY(zeigtCacheEintrag(combo, 5, QStringLiteral("neu")));
    QCOMPARE(mitte(zeilenPixmap(combo, 5)).alpha(), 0);

    // Only the new item was asked for.
    QTRY_COMPARE(TorWorker::s_gestartet.loadAcquire(), 1);
    TorWorker::s_tor.release();
    QTRY_VERIFY(combo.hasFavicon(5));
    QVERIFY(zeigtCacheEintrag(combo, 5, QStringLiteral("neu_5")));
    QCOMPARE(mitte(zeilenPixmap(combo, 5)), QColor(Qt::yellow));
    QTRY_COMPARE(combo.getThreadCount(), 0);
    QCOMPARE(TorWorker::s_reihenfolge, QStringList{QStringLiteral("yellow.test")});
}

void TestComboFavicons::second_start_with_same_items_starts_nothing()
{
    TestCombo combo(QStringLiteral("zweimal"));
    combo.addItem(QStringLiteral("Rot"), 1);
    combo.addItem(QStringLiteral("Keins"), 2);
    TorWorker::reset(true);
    auto *erster = new TorWorker;
    erster->setUrl(1, QUrl(QStringLiteral("http://red.test/")));
    erster->setUrl(2, QUrl(QStringLiteral("http://none.test/")));
    combo.startFaviconWorker(erster);
    QCOMPARE(laufendeFaviconThreads().size(), 1);

    // While the first still loads, and after it has loaded: nothing is asked
    // twice, neither the favicon in flight nor the one that never came.
    for (int runde = 0; runde < 2; ++runde) {
        QPointer<FaviconWorker> zweiter = new TorWorker;
        zweiter->setUrl(1, QUrl(QStringLiteral("http://red.test/")));
        zweiter->setUrl(2, QUrl(QStringLiteral("http://none.test/")));
        combo.startFaviconWorker(zweiter);
        QVERIFY(zweiter.isNull());
        QCOMPARE(combo.getThreadCount(), runde == 0 ? 1 : 0);
        if (runde == 0) {
            TorWorker::reset(false);
            TorWorker::s_tor.release(2);
            QTRY_COMPARE(combo.getThreadCount(), 0);
        }
    }
    QVERIFY(combo.hasFavicon(1));
    QVERIFY(!combo.hasFavicon(2));
    QVERIFY(zeigtCacheEintrag(combo, 2, QStringLiteral("zweimal")));

    // An empty worker is deleted as well.
    QPointer<FaviconWorker> leer = new TorWorker;
    combo.startFaviconWorker(leer);
    QVERIFY(leer.isNull());
    combo.startFaviconWorker(nullptr);
    QCOMPARE(combo.getThreadCount(), 0);
}

void TestComboFavicons::cached_favicons_load_first_and_null_pictures_are_skipped()
{
    TestCombo combo(QStringLiteral("reihe"));
    auto *worker = new TorWorker({QStringLiteral("navy.test"), QStringLiteral("olive.test")});
    const QStringList hosts = {QStringLiteral("red.test"), QStringLiteral("olive.test"), QStringLiteral("none.test"),
                               QStringLiteral("teal.test"), QStringLiteral("navy.test"), QStringLiteral("gray.test")};
    for (int i = 0; i < hosts.size(); ++i) {
        combo.addItem(hosts.at(i), 10 + i);
        worker->setUrl(10 + i, QUrl(QStringLiteral("http://") + hosts.at(i) + QLatin1Char('/')));
    }
    QPointer<FaviconWorker> beobachtet = worker;
    combo.startFaviconWorker(worker);
    QTRY_COMPARE(combo.getThreadCount(), 0);
    // The worker went with its thread.
    QTRY_VERIFY(beobachtet.isNull());

    // Cached ones first, in ascending enum order; then the rest.
    QCOMPARE(TorWorker::s_reihenfolge.size(), hosts.size());
    QCOMPARE(TorWorker::s_reihenfolge.mid(0, 2), (QStringList{QStringLiteral("olive.test"), QStringLiteral("navy.test")}));
    QStringList rest = TorWorker::s_reihenfolge.mid(2);
    rest.sort();
    QCOMPARE(rest, (QStringList{QStringLiteral("gray.test"), QStringLiteral("none.test"), QStringLiteral("red.test"),
                                QStringLiteral("teal.test")}));

    QVERIFY(!combo.hasFavicon(12));
    QVERIFY(zeigtCacheEintrag(combo, 12, QStringLiteral("reihe")));
    for (int itemEnum : {10, 11, 13, 14, 15}) {
        QVERIFY2(combo.hasFavicon(itemEnum), qPrintable(QString::number(itemEnum)));
        QVERIFY(zeigtCacheEintrag(combo, itemEnum, combo.getCacheKey(itemEnum)));
    }
    QCOMPARE(mitte(zeilenPixmap(combo, 14)), QColor(QStringLiteral("navy")));
}

void TestComboFavicons::at_most_five_workers_load_at_once()
{
    TorWorker::reset(true);
    const QStringList farben = {QStringLiteral("red"),  QStringLiteral("green"), QStringLiteral("blue"),
                                QStringLiteral("teal"), QStringLiteral("olive"), QStringLiteral("navy")};
    std::vector<std::unique_ptr<TestCombo>> combos;
    for (const QString &farbe : farben) {
        combos.push_back(std::make_unique<TestCombo>(QStringLiteral("grenze") + farbe));
        TestCombo &combo = *combos.back();
        combo.addItem(farbe, 1);
        auto *worker = new TorWorker;
        worker->setUrl(1, QUrl(QStringLiteral("http://%1.test/").arg(farbe)));
        combo.startFaviconWorker(worker);
    }
    QCOMPARE(laufendeFaviconThreads().size(), 6);

    // Five load, the sixth waits for a permit.
    QTRY_COMPARE(TorWorker::s_aktiv.loadAcquire(), 5);
    QCOMPARE(FaviconWorker::getSemaphore()->available(), 0);
    QCOMPARE(TorWorker::s_gestartet.loadAcquire(), 5);

    // One finishes: the sixth gets its permit.
    TorWorker::s_tor.release();
    QTRY_COMPARE(TorWorker::s_gestartet.loadAcquire(), 6);
    QTRY_COMPARE(TorWorker::s_aktiv.loadAcquire(), 5);
    TorWorker::s_tor.release(5);
    for (const auto &combo : combos) {
        QTRY_VERIFY(combo->hasFavicon(1));
        QTRY_COMPARE(combo->getThreadCount(), 0);
    }
    QCOMPARE(TorWorker::s_maximum.loadAcquire(), 5);
    for (int i = 0; i < farben.size(); ++i)
        QCOMPARE(mitte(zeilenPixmap(*combos.at(i), 1)), QColor(farben.at(i)));
}

void TestComboFavicons::destroyed_combos_stop_and_join_their_threads()
{
    // The sites never answer: five workers hang in their requests, the sixth
    // waits for a permit.
    m_server.setFallback([](const TestHttpServer::Request &) { return Reply::silent(); });
    std::vector<std::unique_ptr<TestCombo>> combos;
    // The thread of each combo, in the combos' order.
    QList<QPointer<QThread>> threads;
    for (int i = 1; i <= 6; ++i) {
        combos.push_back(std::make_unique<TestCombo>(QStringLiteral("still")));
        combos.back()->addItem(QStringLiteral("Still"), i);
        auto *worker = new FaviconWorkerWeb(16);
        worker->setUrl(i, QUrl(QStringLiteral("http://still%1.kordo.test/").arg(i)));
        const QList<QThread *> vorher = laufendeFaviconThreads();
        combos.back()->startFaviconWorker(worker);
        for (QThread *thread : laufendeFaviconThreads()) {
            if (!vorher.contains(thread))
                threads.append(thread);
        }
    }
    QCOMPARE(threads.size(), 6);

    QTRY_COMPARE(m_server.requestCount(), 5);
    QCOMPARE(FaviconWorker::getSemaphore()->available(), 0);

    // The combo whose worker waits (the one whose site was not asked) goes
    // first, so that no permit comes free for it; then the others, while
    // their requests hang.
    int wartend = -1;
    for (int i = 0; i < 6; ++i) {
        bool gefragt = false;
        for (const TestHttpServer::Request &request : m_server.requests())
            gefragt = gefragt || request.host == QStringLiteral("still%1.kordo.test").arg(i + 1);
        if (!gefragt)
            wartend = i;
    }
    QVERIFY(wartend >= 0);
    QList<int> reihenfolge{wartend};
    for (int i = 0; i < 6; ++i) {
        if (i != wartend)
            reihenfolge.append(i);
    }
    for (int i : qAsConst(reihenfolge)) {
        QVERIFY(threads.at(i) && !threads.at(i)->isFinished());
        combos.at(i).reset();
        // The destructor has waited for its thread: nothing of it still runs.
        QVERIFY(!threads.at(i) || threads.at(i)->isFinished());
    }
    QCOMPARE(FaviconWorker::getSemaphore()->available(), 5);

    // The aborted requests have reached the server, and no sixth came.
    QTRY_COMPARE(m_server.openConnections(), 0);
    for (const TestHttpServer::Request &request : m_server.requests())
        QVERIFY2(request.host != QStringLiteral("still%1.kordo.test").arg(wartend + 1), "the waiting worker asked its site");
    // The thread controller reports them finished and deletes them.
    QTRY_VERIFY(laufendeFaviconThreads().isEmpty());
    for (const QPointer<QThread> &thread : qAsConst(threads))
        QTRY_VERIFY(thread.isNull());
}

void TestComboFavicons::row_height_and_cache_keys()
{
    TestCombo combo(QStringLiteral("onlinesystem"));
    QCOMPARE(combo.getRowHeight(), qMax(17, TzComboBox().getRowHeight() + 1));
    QCOMPARE(combo.getCacheKey(12), QStringLiteral("onlinesystem_12"));
    QCOMPARE(combo.getCacheKey(-3), QStringLiteral("onlinesystem_-3"));
    QCOMPARE(ComboFavicons::getFaviconSize(), 16);
}

QTEST_MAIN(TestComboFavicons)
#include "tst_combofavicons.moc"
