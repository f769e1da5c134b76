/*
 * Tests the record of prices, quantities, stock and status that a TecDoc article carries beside
 * its catalogue data. The article creates the record when it is first asked for and hands out the
 * same one from then on, also when several threads ask at once. Whether it counts as information
 * depends on two things that are set separately, a positive article id and the loaded mark. The
 * tests for prices and dealer data use a record of its own without an article.
 */
#include "tecdoc/tecdocartikelinfo.h"

#include <QJsonObject>
#include <QSemaphore>
#include <QThread>

#include <QtTest>

#include <memory>
#include <vector>

class TestTecDocArtikelInfo : public QObject
{
    Q_OBJECT

private slots:
    void anfangswerte();
    void zustaende();
    void konstruktorMitId();
    void preisMitEinheit_data();
    void preisMitEinheit();
    void setzen();
    void haendlerdaten();
    void erzeugungAusThreads();
};

void TestTecDocArtikelInfo::anfangswerte()
{
    TecDocArtikel artikel(0, QJsonObject(), nullptr);
    // Asked before getArtikelInfo(), so the answer must also be right while nobody has requested
    // the record yet.
    QVERIFY(!artikel.hasArtikelInfo(false));
    QVERIFY(!artikel.hasArtikelInfo(true));

    const TecDocArtikel::ArtikelInfo *info = artikel.getArtikelInfo();
    QVERIFY(info);
    // The same record on every further question.
    QCOMPARE(artikel.getArtikelInfo(), info);
    QCOMPARE(info->getPelmoraArtikelId(), 0);
    QVERIFY(!info->isGeladen());
    QVERIFY(!info->hasDaten());
    QVERIFY(!info->isUebernahmeGesperrt());
    QVERIFY(!info->isZusatzPreisHervorgehoben());
    QVERIFY(!info->isZweiteMengeAnzeigen());
    // An unset price is valid but null, which is different from the invalid price in setzen().
    // Code that shows prices has to tell the two apart.
    QVERIFY(info->getListenpreis(1).isValid());
    QVERIFY(info->getListenpreis(1).isNull());
    QVERIFY(info->getEinzelPreis().isNull());
    QVERIFY(info->getZusatzPreis().isNull());
    QVERIFY(info->getOnlinePreis(0).isNull());
    QVERIFY(info->getMenge().isNull());
    QVERIFY(info->getZweiteMenge().isNull());
    QVERIFY(!info->hasFilialBestaende());
    QVERIFY(info->getLieferant().isEmpty());
    QVERIFY(info->getLieferantAlternativ().isEmpty());
    QVERIFY(!info->hasStatus());
    QVERIFY(!info->hasStatus2());
    QVERIFY(info->getStatusText().isEmpty());
}

void TestTecDocArtikelInfo::zustaende()
{
    TecDocArtikel artikel(0, QJsonObject(), nullptr);
    TecDocArtikel::ArtikelInfo *info = artikel.getArtikelInfo();

    // Created, never filled.
    QVERIFY(!artikel.hasArtikelInfo(false));
    // With true the question is stricter: the record must have a positive id and also be marked as
    // loaded. With false the id alone is enough.
    QVERIFY(!artikel.hasArtikelInfo(true));

    // Loaded without a known article is still no information.
    info->setGeladen();
    QVERIFY(!artikel.hasArtikelInfo(true));
    QVERIFY(!info->hasDaten());

    // The id arrives after the loaded mark here, and both answers turn to true. The order of the
    // two setters does not matter, and setting an id does not take the mark back.
    info->setPelmoraArtikelId(815);
    QVERIFY(artikel.hasArtikelInfo(false));
    QVERIFY(artikel.hasArtikelInfo(true));
    QVERIFY(info->hasDaten());

    TecDocArtikel bekannt(0, QJsonObject(), nullptr);
    bekannt.getArtikelInfo()->setPelmoraArtikelId(17);
    QVERIFY(bekannt.hasArtikelInfo(false));
    QVERIFY(!bekannt.hasArtikelInfo(true));
    // A negative id counts as unknown, just like 0, even though a valid id was set before.
    bekannt.getArtikelInfo()->setPelmoraArtikelId(-3);
    QVERIFY(!bekannt.hasArtikelInfo(false));
}

void TestTecDocArtikelInfo::konstruktorMitId()
{
    // An id given to the constructor makes the article known but not loaded.
    TecDocArtikel artikel(4711, QJsonObject(), nullptr);
    QVERIFY(artikel.hasArtikelInfo(false));
    QVERIFY(!artikel.hasArtikelInfo(true));
    QCOMPARE(artikel.getArtikelInfo()->getPelmoraArtikelId(), 4711);
    QVERIFY(!artikel.getArtikelInfo()->isGeladen());

    TecDocArtikel ohne(-5, QJsonObject(), nullptr);
    QVERIFY(!ohne.hasArtikelInfo(false));
    // The constructor does not keep a negative id; the record shows 0 instead.
    QCOMPARE(ohne.getArtikelInfo()->getPelmoraArtikelId(), 0);
}

void TestTecDocArtikelInfo::preisMitEinheit_data()
{
    QTest::addColumn<double>("preis");
    QTest::addColumn<double>("einheit");
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("cent");

    // Kinds 0 and 2 divide the price by its unit: 12.00 for 10 gives 1.20, so 120 cents. Kind 1
    // gives the price as it was set.
    QTest::newRow("kind 0, unit 10") << 12.0 << 10.0 << 0 << "120";
    // A unit of 0 must not be divided by; the price stays at 1200 cents.
    QTest::newRow("kind 0, unit 0") << 12.0 << 0.0 << 0 << "1200";
    // Dividing by 0.004 would give 3000.00. Units this small are treated like 0, so the price is
    // left as it is.
    QTest::newRow("kind 0, unit 0.004 counts as zero") << 12.0 << 0.004 << 0 << "1200";
    QTest::newRow("kind 1, unit 10") << 12.0 << 10.0 << 1 << "1200";
    QTest::newRow("kind 1, unit 0") << 12.0 << 0.0 << 1 << "1200";
    // 45.90 for 100 is 0.459 each, which is 45.9 cents and is rounded to 46.
    QTest::newRow("kind 2, unit 100") << 45.9 << 100.0 << 2 << "46";
    QTest::newRow("kind 0, unit 1") << 3.33 << 1.0 << 0 << "333";
}

void TestTecDocArtikelInfo::preisMitEinheit()
{
    QFETCH(double, preis);
    QFETCH(double, einheit);
    QFETCH(int, art);
    QFETCH(QString, cent);

    TecDocArtikel::ArtikelInfo info;
    info.setPreis(Preis(preis), Menge(einheit));
    info.setListenpreis(Preis(preis), Menge(einheit));
    // Sales price and list price go through the same rows, since both must treat unit and kind
    // alike.
    QCOMPARE(info.getPreis(art).toCentString(), cent);
    QCOMPARE(info.getListenpreis(art).toCentString(), cent);
}

void TestTecDocArtikelInfo::setzen()
{
    TecDocArtikel::ArtikelInfo info;
    Preis ungueltig(QStringLiteral("abc"));
    QVERIFY(!ungueltig.isValid());
    // Whole-value copies keep validity and unit.
    info.setListenpreis(ungueltig, Menge(5.0, Menge::Meter));
    // An invalid price stays invalid on its way through the record and does not turn into a price
    // of zero. Kind 1 is asked, which does not divide.
    QVERIFY(!info.getListenpreis(1).isValid());

    info.setBestand(Menge(3.0, Menge::Liter));
    // getMenge() gives back what setBestand() stored, with its unit, and not what setMenge()
    // stores.
    QCOMPARE(info.getMenge().toDouble(), 3.0);
    QCOMPARE(info.getMenge().getEinheit(), Menge::Liter);
    info.setMenge(Menge(9.0));
    // The order line's quantity does not change the stock shown.
    QCOMPARE(info.getMenge().toDouble(), 3.0);

    // The first pair of arguments is the status with its text, the second pair the second status.
    // A second status of 0 counts as none.
    info.setStatus(2, QStringLiteral("teilweise"), 0, QString());
    QVERIFY(info.hasStatus());
    QCOMPARE(info.getStatus(), 2);
    QCOMPARE(info.getStatusText(), QStringLiteral("teilweise"));
    QVERIFY(!info.hasStatus2());
    info.setStatus(3, QStringLiteral("ja"), 1, QStringLiteral("zweiter"));
    QCOMPARE(info.getStatus2(), 1);
    QCOMPARE(info.getStatusText2(), QStringLiteral("zweiter"));
}

void TestTecDocArtikelInfo::erzeugungAusThreads()
{
    // Many fresh articles, each asked by several threads at once: all of
    // them must get the one record of their article.
    const int anzahlArtikel = 200;
    const int anzahlThreads = 4;
    std::vector<std::unique_ptr<TecDocArtikel>> artikel;
    for (int i = 0; i < anzahlArtikel; ++i)
        artikel.push_back(std::make_unique<TecDocArtikel>(0, QJsonObject(), nullptr));

    QVector<QVector<TecDocArtikel::ArtikelInfo *>> gesehen(anzahlThreads);
    QSemaphore start;
    QList<QThread *> threads;
    for (int t = 0; t < anzahlThreads; ++t) {
        // Each thread writes to its own inner vector, which gets its full size before the thread
        // starts; no vector grows while threads are running.
        gesehen[t].resize(anzahlArtikel);
        // t is captured by value because the loop changes it while the threads already run.
        threads << QThread::create([&, t] {
            start.acquire();
            for (int i = 0; i < anzahlArtikel; ++i)
                gesehen[t][i] = artikel[i]->getArtikelInfo();
        });
        threads.last()->start();
    }
    // Releases one permit per thread at once. Until then all of them wait in acquire(), so that
    // they go through the articles at about the same time.
    start.release(anzahlThreads);
    for (QThread *thread : threads) {
        // The results may be read only after the threads have ended, which wait() makes sure of.
        QVERIFY(thread->wait(30000));
        delete thread;
    }
    for (int i = 0; i < anzahlArtikel; ++i) {
        QVERIFY(gesehen[0][i]);
        for (int t = 1; t < anzahlThreads; ++t)
            QCOMPARE(gesehen[t][i], gesehen[0][i]);
        // A later question from the main thread must give the same record too.
        QCOMPARE(artikel[i]->getArtikelInfo(), gesehen[0][i]);
    }
}

// What a dealer with prices of its own adds to the record.
void TestTecDocArtikelInfo::haendlerdaten()
{
    TecDocArtikel::ArtikelInfo info;
    QVERIFY(!info.isZusatzPreisHervorgehoben());
    QVERIFY(!info.isUebernahmeGesperrt());

    info.setVerkaufspreise(Preis(10.0), Preis(11.9), true);
    QCOMPARE(info.getEinzelPreis().toCentString(), QStringLiteral("1000"));
    QCOMPARE(info.getZusatzPreis().toCentString(), QStringLiteral("1190"));
    QVERIFY(info.isZusatzPreisHervorgehoben());
    // The highlight follows the latest call and is not kept from the one before.
    info.setVerkaufspreise(Preis(10.0), Preis(11.9), false);
    QVERIFY(!info.isZusatzPreisHervorgehoben());

    // The online price per piece from a price for 100.
    info.setOnlinePreis(Preis(250.0), Menge(100.0));
    // Kind 1 gives the 250.00 as set, kind 0 divides by 100 and gives 2.50.
    QCOMPARE(info.getOnlinePreis(1).toCentString(), QStringLiteral("25000"));
    QCOMPARE(info.getOnlinePreis(0).toCentString(), QStringLiteral("250"));

    info.setLieferant(QStringLiteral("Grossteile 8,00"), QStringLiteral("Grossteile"));
    QCOMPARE(info.getLieferant(), QStringLiteral("Grossteile 8,00"));
    QCOMPARE(info.getLieferantAlternativ(), QStringLiteral("Grossteile"));

    QVERIFY(!info.hasFilialBestaende());
    info.setFilialBestaende({ { QStringLiteral("Linz"), Menge(3.0) } });
    QVERIFY(info.hasFilialBestaende());
    QCOMPARE(info.getFilialBestaende().first().first, QStringLiteral("Linz"));

    // The second argument decides whether the second quantity is shown; the quantity itself is
    // stored beside it.
    info.setZweiteMenge(Menge(2.0), true);
    QVERIFY(info.isZweiteMengeAnzeigen());
    QCOMPARE(info.getZweiteMenge().toDouble(), 2.0);

    info.setUebernahmeGesperrt(true);
    QVERIFY(info.isUebernahmeGesperrt());
}

// No GUI application is needed, since the record holds plain values.
QTEST_GUILESS_MAIN(TestTecDocArtikelInfo)
#include "tst_tecdocartikelinfo.moc"
