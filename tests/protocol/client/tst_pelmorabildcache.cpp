/*
 * Checks a cache that maps ids to pictures and is reached through one instance for the whole
 * process. Entries are pairs of an id and a picture. The same type serves for storing and for
 * asking: a list with null pictures goes in as a query, and the pictures known for its ids come
 * back. Because the contents outlive a test function, init() empties the cache before each one,
 * and each test stores what it needs itself.
 */
#include "protocol/client/pelmorabildcache.h"

#include <QThread>
#include <QtTest>

namespace {

// Every pixel has the same colour, so comparing pixel(0, 0) is enough to tell which picture came
// back.
TzImage bild(QRgb farbe)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(farbe);
    return TzImage(image);
}

// Without a picture the entry is a pure query for its id, as in eintrag(2).
PelmoraBildCache::Bild eintrag(int id, const TzImage &image = TzImage())
{
    return PelmoraBildCache::Bild(id, image);
}

} // namespace

// The process-wide cache of document remark pictures.
class TestPelmoraBildCache : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void storeAndGet();
    void nullEntriesAreSkipped();
    void laterEntryWins();
    void entriesWithImagePassThrough();
    void hasBilder();
    void clear();
    void oneInstanceForAllThreads();
};

void TestPelmoraBildCache::init()
{
    PelmoraBildCache::instance()->clear();
}

void TestPelmoraBildCache::storeAndGet()
{
    PelmoraBildCache *cache = PelmoraBildCache::instance();
    cache->store({eintrag(1, bild(qRgb(255, 0, 0))), eintrag(2, bild(qRgb(0, 255, 0)))});

    // Asked in the order 2, 3, 1 after storing 1, 2: the result must follow the query, not the
    // order of storing.
    const QList<PelmoraBildCache::Bild> bilder = cache->getBilder({eintrag(2), eintrag(3), eintrag(1)});
    QCOMPARE(bilder.size(), 3);
    QCOMPARE(bilder.at(0).first, 2);
    QCOMPARE(bilder.at(0).second.pixel(0, 0), qRgb(0, 255, 0));
    // Unknown ids keep their null image.
    QCOMPARE(bilder.at(1).first, 3);
    QVERIFY(bilder.at(1).second.isNull());
    QCOMPARE(bilder.at(2).second.pixel(0, 0), qRgb(255, 0, 0));

    // Handing out a picture copies no pixel data.
    const TzImage gespeichert = bild(qRgb(0, 0, 255));
    cache->store({eintrag(4, gespeichert)});
    QCOMPARE(cache->getBilder({eintrag(4)}).at(0).second.constBits(), gespeichert.constBits());
}

void TestPelmoraBildCache::nullEntriesAreSkipped()
{
    PelmoraBildCache *cache = PelmoraBildCache::instance();
    cache->store({eintrag(7, bild(qRgb(1, 2, 3)))});
    // The null entry for 7 must not wipe the picture stored before, and the one for 8 must not
    // make that id count as present.
    cache->store({eintrag(7), eintrag(8)});
    QCOMPARE(cache->getBilder({eintrag(7)}).at(0).second.pixel(0, 0), qRgb(1, 2, 3));
    QVERIFY(!cache->hasBilder({eintrag(8)}));
}

void TestPelmoraBildCache::laterEntryWins()
{
    PelmoraBildCache *cache = PelmoraBildCache::instance();
    cache->store({eintrag(5, bild(qRgb(10, 10, 10))), eintrag(5, bild(qRgb(20, 20, 20)))});
    QCOMPARE(cache->getBilder({eintrag(5)}).at(0).second.pixel(0, 0), qRgb(20, 20, 20));
    cache->store({eintrag(5, bild(qRgb(30, 30, 30)))});
    QCOMPARE(cache->getBilder({eintrag(5)}).at(0).second.pixel(0, 0), qRgb(30, 30, 30));
}

void TestPelmoraBildCache::entriesWithImagePassThrough()
{
    PelmoraBildCache *cache = PelmoraBildCache::instance();
    cache->store({eintrag(6, bild(qRgb(200, 0, 0)))});
    // Id 6 is red in the cache and blue in the query; the picture that the query brings along must
    // win.
    const QList<PelmoraBildCache::Bild> bilder = cache->getBilder({eintrag(6, bild(qRgb(0, 0, 200)))});
    QCOMPARE(bilder.at(0).second.pixel(0, 0), qRgb(0, 0, 200));
}

void TestPelmoraBildCache::hasBilder()
{
    PelmoraBildCache *cache = PelmoraBildCache::instance();
    // An empty query lacks nothing, so the answer is true whatever the cache holds; clear() checks
    // the same on an emptied cache.
    QVERIFY(cache->hasBilder({}));
    cache->store({eintrag(1, bild(qRgb(1, 1, 1))), eintrag(2, bild(qRgb(2, 2, 2)))});
    QVERIFY(cache->hasBilder({eintrag(1), eintrag(2)}));
    // The ids count, whether or not the entries carry images.
    QVERIFY(cache->hasBilder({eintrag(2, bild(qRgb(9, 9, 9)))}));
    QVERIFY(!cache->hasBilder({eintrag(1), eintrag(3)}));
}

void TestPelmoraBildCache::clear()
{
    PelmoraBildCache *cache = PelmoraBildCache::instance();
    cache->store({eintrag(1, bild(qRgb(1, 1, 1)))});
    cache->clear();
    QVERIFY(!cache->hasBilder({eintrag(1)}));
    QVERIFY(cache->hasBilder({}));
    QVERIFY(cache->getBilder({eintrag(1)}).at(0).second.isNull());
}

void TestPelmoraBildCache::oneInstanceForAllThreads()
{
    PelmoraBildCache *imThread = nullptr;
    QThread *thread = QThread::create([&imThread] {
        imThread = PelmoraBildCache::instance();
        imThread->store({eintrag(11, bild(qRgb(11, 11, 11)))});
    });
    thread->start();
    // imThread is written by the other thread, so it may be read only once wait() has returned.
    QVERIFY(thread->wait(10000));
    delete thread;
    QCOMPARE(imThread, PelmoraBildCache::instance());
    QVERIFY(PelmoraBildCache::instance()->hasBilder({eintrag(11)}));
}

QTEST_GUILESS_MAIN(TestPelmoraBildCache)
#include "tst_pelmorabildcache.moc"
