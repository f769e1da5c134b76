/*
 * Checks DBTecDocCache from the outside: what it stores is read back through its own calls and,
 * where the stored form matters, by SQL sent through the same object. The round trip and the
 * expiry test take the driver from the data column "art" and get their accessor from oeffnen(),
 * which empties the table first, because the SQLite rows share one file. The table setup and the
 * unusable path are tested with SQLite alone, each on a path of its own. All paths lie in one
 * temporary folder, so that has to be valid before the first test.
 */
#include "tecdoc/dbtecdoccache.h"

#include "tests/utils/db/dbtesthilfe.h"

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The answer table in a SQLite file and on the database server: the same
// reads, writes, expiry and clearing with each driver's time expressions.
class TestDBTecDocCachePg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_ordner.isValid());
        DBTestHilfe::postgresVorbereiten();
    }
    void cleanupTestCase() { DBTestHilfe::postgresAufraeumen(); }

    void rundreise_data();
    void rundreise();
    // gueltigkeitUndLeeren() fetches only "art", so the shared driver columns are enough here.
    void gueltigkeitUndLeeren_data() { DBTestHilfe::treiberSpalten(); }
    void gueltigkeitUndLeeren();
    void tabelleEinrichten_data();
    void tabelleEinrichten();
    void unbrauchbareDatei();

private:
    // The accessor of the row's driver, on an emptied table; null when the
    // test cannot run (the macro has then failed or skipped it).
    std::unique_ptr<DBTecDocCache> oeffnen(int art)
    {
        // clear(false) drops valid answers too. Without it a row would find what the row before
        // left in the file, and the count of 0 that rundreise() starts from would not hold.
        auto cache = std::make_unique<DBTecDocCache>(art, datei());
        if (!cache->isOpen() || !cache->clear(false))
            return nullptr;
        return cache;
    }
    QString datei() const { return m_ordner.filePath(QStringLiteral("tecdoccache.db")); }

    // Removes the folder and the database files in it when the test object goes.
    QTemporaryDir m_ordner;
};

void TestDBTecDocCachePg::rundreise_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<QByteArray>("text");
    const QList<QPair<QByteArray, QByteArray>> texte{
        // Lengths with none, one and two "=" in their padded Base64 form.
        {"ohne Füllung", "{\"a\":1}1"},
        {"ein Füllzeichen", "{\"a\":12}"},
        {"zwei Füllzeichen", "{\"a\":\"ü\"}"},
        {"Anführung", "{\"n\":\"O'Neil'); DROP TABLE tecdoccache; --\"}"},
    };
    for (const auto &eintrag : texte) {
        QTest::addRow("sqlite %s", eintrag.first.constData()) << int(DBPool::SQLiteVerbindung) << eintrag.second;
        QTest::addRow("postgres %s", eintrag.first.constData()) << int(DBPool::ThreadVerbindung) << eintrag.second;
    }
}

void TestDBTecDocCachePg::rundreise()
{
    QFETCH(int, art);
    QFETCH(QByteArray, text);
    if (art == DBPool::ThreadVerbindung)
        DB_POSTGRES_ERFORDERLICH();
    auto cache = oeffnen(art);
    QVERIFY(cache);
    QCOMPARE(cache->getAnzahl(), 0);

    // The apostrophe in the key has to survive both the write and the look-up.
    const QString schluessel = QStringLiteral("K'1");
    QVERIFY(cache->setResponse(schluessel, text, 5));
    QCOMPARE(cache->getResponse(schluessel), text);
    // Reads the column past getResponse(); with a single row in the table no WHERE is needed.
    QVERIFY(cache->exec(QStringLiteral("SELECT response FROM tecdoccache")));
    QVERIFY(cache->next());
    // The table holds Base64 without its padding. For example, {"a":12} has 8 bytes, which gives
    // 12 characters ending in one "=", so 11 are stored.
    QByteArray base64 = text.toBase64();
    while (base64.endsWith('='))
        base64.chop(1);
    QCOMPARE(cache->value(0).toString(), QString::fromLatin1(base64));

    // A newer answer replaces the row of its key.
    QVERIFY(cache->setResponse(schluessel, QByteArray("{}"), 5));
    QCOMPARE(cache->getResponse(schluessel), QByteArray("{}"));
    QCOMPARE(cache->getAnzahl(), 1);
    // A key matches only as a whole: "K" is just the beginning of the stored "K'1". The next key
    // would match every row if its quotes were read as SQL.
    QCOMPARE(cache->getResponse(QStringLiteral("K")), QByteArray());
    QCOMPARE(cache->getResponse(QStringLiteral("' OR '1'='1")), QByteArray());
}

void TestDBTecDocCachePg::gueltigkeitUndLeeren()
{
    QFETCH(int, art);
    if (art == DBPool::ThreadVerbindung)
        DB_POSTGRES_ERFORDERLICH();
    auto cache = oeffnen(art);
    QVERIFY(cache);
    const bool sqlite = art == DBPool::SQLiteVerbindung;

    QVERIFY(cache->setResponse(QStringLiteral("heute"), QByteArray("{\"t\":1}"), 1));
    QVERIFY(cache->setResponse(QStringLiteral("lange"), QByteArray("{\"t\":300}"), 300));
    // Both expressions give days: julianday() counts in days already, while EPOCH gives seconds,
    // so 300 days come as 25920000 and are divided by 86400.
    const QString tage = sqlite ? QStringLiteral("julianday(bis) - julianday(von)")
                                : QStringLiteral("EXTRACT(EPOCH FROM bis - von) / 86400");
    QVERIFY(cache->exec(QStringLiteral("SELECT requestidentifier, ") + tage
                        + QStringLiteral(" FROM tecdoccache ORDER BY requestidentifier")));
    QVERIFY(cache->next());
    QCOMPARE(cache->value(0).toString(), QStringLiteral("heute"));
    QCOMPARE(cache->value(1).toDouble(), 1.0);
    QVERIFY(cache->next());
    QCOMPARE(cache->value(1).toDouble(), 300.0);

    // A row whose last day has passed is kept but not read.
    const QString alt = sqlite ? QStringLiteral("DATE('NOW', '-5 DAY'), DATE('NOW', '-1 DAY')")
                               : QStringLiteral("NOW() - INTERVAL '5 DAY', NOW() - INTERVAL '1 DAY'");
    // Written by SQL to get an end date in the past. The response is one that tabelleEinrichten()
    // reads back as {}, so an empty result here comes from the date.
    QVERIFY(cache->exec(QStringLiteral("INSERT INTO tecdoccache (requestidentifier, von, bis, response) VALUES ('alt', ")
                        + alt + QStringLiteral(", 'e30')")));
    QCOMPARE(cache->getAnzahl(), 3);
    QCOMPARE(cache->getResponse(QStringLiteral("alt")), QByteArray());
    QCOMPARE(cache->getResponse(QStringLiteral("heute")), QByteArray("{\"t\":1}"));

    // Records from here on, so the check below covers both calls of clear(true).
    DBTestHilfe::LogMitschnitt log;
    // Takes only the expired row: of three, "heute" and "lange" stay.
    QVERIFY(cache->clear(true));
    QCOMPARE(cache->getAnzahl(), 2);
    // Nothing expired: still a success, the vacuum included.
    QVERIFY(cache->clear(true));
    QCOMPARE(cache->getAnzahl(), 2);
    QVERIFY2(!log.enthaelt(QStringLiteral("SQL-Fehler")), qPrintable(log.text()));
    QVERIFY(cache->clear(false));
    QCOMPARE(cache->getAnzahl(), 0);
    QCOMPARE(cache->getResponse(QStringLiteral("lange")), QByteArray());
}

void TestDBTecDocCachePg::tabelleEinrichten_data()
{
    // "zeilen" is the number of rows left after opening: 1 where the table is kept, 0 where it is
    // set up anew and its row is lost. The last case has the right number of columns, so only the
    // names tell it apart.
    QTest::addColumn<QString>("spalten");
    QTest::addColumn<int>("zeilen");
    const QString richtig = QStringLiteral("requestidentifier VARCHAR(255) PRIMARY KEY, von DATETIME, bis DATETIME, "
                                           "response TEXT");
    QTest::newRow("passend") << richtig << 1;
    QTest::newRow("Spalte zu viel") << richtig + QStringLiteral(", extra INTEGER") << 0;
    QTest::newRow("Spalte fehlt") << QStringLiteral("requestidentifier VARCHAR(255) PRIMARY KEY, von DATETIME, "
                                                    "bis DATETIME, antwort TEXT")
                                  << 0;
}

void TestDBTecDocCachePg::tabelleEinrichten()
{
    QFETCH(QString, spalten);
    QFETCH(int, zeilen);
    // A file for each row, named after its tag, since CREATE TABLE fails where the table exists
    // already.
    const QString pfad = m_ordner.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".db"));
    {
        // The block ends this accessor before the cache opens the same file.
        DBDealerBase alt(DBPool::SQLiteVerbindung, pfad);
        QVERIFY(alt.exec(QStringLiteral("CREATE TABLE tecdoccache (") + spalten + QLatin1Char(')')));
        const QString antwortSpalte = spalten.contains(QLatin1String("antwort")) ? QStringLiteral("antwort")
                                                                                 : QStringLiteral("response");
        QVERIFY(alt.exec(QStringLiteral("INSERT INTO tecdoccache (requestidentifier, von, bis, ") + antwortSpalte
                         + QStringLiteral(") VALUES ('K', DATE('NOW'), DATE('NOW', '+9 DAY'), 'e30')")));
    }
    DBTecDocCache cache(pfad);
    QCOMPARE(cache.getAnzahl(), zeilen);
    QSet<QString> namen;
    for (const DBTabellenSpalte &spalte : cache.getTabellenSpalten(QStringLiteral("tecdoccache")))
        namen.insert(spalte.name);
    // Compared as a set, so the order of the columns does not matter.
    QCOMPARE(namen, (QSet<QString>{QStringLiteral("requestidentifier"), QStringLiteral("von"), QStringLiteral("bis"),
                                   QStringLiteral("response")}));
    QVERIFY(cache.setResponse(QStringLiteral("neu"), QByteArray("[]"), 2));
    QCOMPARE(cache.getResponse(QStringLiteral("neu")), QByteArray("[]"));
    if (zeilen == 1)
        QCOMPARE(cache.getResponse(QStringLiteral("K")), QByteArray("{}"));
}

void TestDBTecDocCachePg::unbrauchbareDatei()
{
    // A folder in place of the file: every call fails without harm.
    DBTecDocCache cache(m_ordner.path());
    QVERIFY(!cache.isOpen());
    QVERIFY(!cache.setResponse(QStringLiteral("K"), QByteArray("{}"), 1));
    QCOMPARE(cache.getResponse(QStringLiteral("K")), QByteArray());
    QVERIFY(!cache.clear(false));
    QCOMPARE(cache.getAnzahl(), 0);
}

QTEST_GUILESS_MAIN(TestDBTecDocCachePg)

#include "tst_dbtecdoccache_pg.moc"
