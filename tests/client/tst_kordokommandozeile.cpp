/*
 * Checks how KordoKommandozeile::parse() turns a list of key=value arguments into an article
 * number, an id, a quantity with its unit, and an error text. Qt Test calls parse_data() first to
 * fill the table, then runs parse() once for each row. The rows share no state, so each case
 * stands alone and can be moved or extended freely.
 */
#include "client/kordokommandozeile.h"

#include <QtTest>

class TestKordoKommandozeile : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        // Each row below must stream its values in this column order and with exactly these types.
        // That is why the quantities are wrapped in qint64() and the units cast to int.
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<QString>("artikelnummer");
        QTest::addColumn<int>("einspeiser");
        // Quantities are counted in hundredths, so 2 is 200 and 2,5 is 250.
        QTest::addColumn<qint64>("mengeCent");
        QTest::addColumn<int>("einheit");
        // Empty means that no error may be reported; otherwise this is only the beginning of the
        // expected text.
        QTest::addColumn<QString>("fehler");

        // These are the defaults that the other rows fall back on: no article, id 0, one piece.
        QTest::newRow("nichts") << QStringList() << QString() << 0 << qint64(100) << int(Menge::Stueck) << QString();
        QTest::newRow("alles") << QStringList{ "artikelnummer=4711", "einspeiserid=123", "menge=2" } << "4711" << 123
                               << qint64(200) << int(Menge::Stueck) << QString();
        // Only the first equals sign separates key from value; later ones belong to the value.
        QTest::newRow("gleichheitszeichen im wert") << QStringList{ "artikelnummer=4711=A" } << "4711=A" << 0
                                                    << qint64(100) << int(Menge::Stueck) << QString();
        QTest::newRow("gleichheitszeichen am wertanfang") << QStringList{ "artikelnummer==A" } << "=A" << 0
                                                          << qint64(100) << int(Menge::Stueck) << QString();
        // Keys are case-sensitive, and a key that does not match is skipped without an error.
        QTest::newRow("grossgeschrieben") << QStringList{ "ARTIKELNUMMER=4711" } << QString() << 0 << qint64(100)
                                          << int(Menge::Stueck) << QString();
        // "12x" is not cut to 12: the id stays 0, and unlike a bad quantity this is not reported.
        QTest::newRow("einspeiser keine zahl") << QStringList{ "einspeiserid=12x" } << QString() << 0 << qint64(100)
                                               << int(Menge::Stueck) << QString();
        // A refused quantity is said, never turned into one piece.
        QTest::newRow("menge abc") << QStringList{ "menge=abc" } << QString() << 0 << qint64(100)
                                   << int(Menge::Stueck) << "Die übergebene Menge \"abc\" wurde nicht angenommen: ";
        // The article number is still filled in and the quantity is back at 100, so only the error
        // text tells this result from a valid request.
        QTest::newRow("menge null") << QStringList{ "artikelnummer=4711", "menge=0" } << "4711" << 0 << qint64(100)
                                    << int(Menge::Stueck)
                                    << "Die übergebene Menge \"0\" wurde nicht angenommen: Es muss eine positive "
                                       "Menge angegeben werden. Der Artikel \"4711\" wurde nicht übernommen.";
        QTest::newRow("menge negativ") << QStringList{ "menge=-1" } << QString() << 0 << qint64(100)
                                       << int(Menge::Stueck) << "Die übergebene Menge \"-1\" wurde nicht angenommen: ";
        QTest::newRow("menge 1e9") << QStringList{ "artikelnummer=BKR10E", "menge=1e9" } << "BKR10E" << 0
                                   << qint64(100) << int(Menge::Stueck)
                                   << "Die übergebene Menge \"1e9\" wurde nicht angenommen: ";
        // More than a line can carry is refused as well, not cut.
        QTest::newRow("menge 1000000000") << QStringList{ "artikelnummer=BKR10E", "menge=1000000000" } << "BKR10E" << 0
                                          << qint64(100) << int(Menge::Stueck)
                                          << "Die übergebene Menge \"1000000000\" wurde nicht angenommen: Die Menge "
                                             "1.000.000.000 ist zu groß: eine Position kann höchstens 21.474.836 "
                                             "aufnehmen. Der Artikel \"BKR10E\" wurde nicht übernommen.";
        QTest::newRow("menge mit einheit") << QStringList{ "menge=2,5 l" } << QString() << 0 << qint64(250)
                                           << int(Menge::Liter) << QString();
        // A repeated key overwrites the earlier value.
        QTest::newRow("letzter wert zaehlt") << QStringList{ "artikelnummer=1", "artikelnummer=2" } << "2" << 0
                                             << qint64(100) << int(Menge::Stueck) << QString();
        QTest::newRow("ohne gleichheitszeichen und fremde") << QStringList{ "artikelnummer", "--x=1", "foo" }
                                                            << QString() << 0 << qint64(100) << int(Menge::Stueck) << QString();
    }

    void parse()
    {
        QFETCH(QStringList, argumente);
        QFETCH(QString, artikelnummer);
        QFETCH(int, einspeiser);
        QFETCH(qint64, mengeCent);
        QFETCH(int, einheit);
        QFETCH(QString, fehler);
        const KordoKommandozeile anfrage = KordoKommandozeile::parse(argumente);
        // The empty case needs its own test: startsWith() with an empty string is true for any
        // text and would let an unexpected error pass.
        QVERIFY2(fehler.isEmpty() ? anfrage.fehler.isEmpty() : anfrage.fehler.startsWith(fehler),
                 qPrintable(anfrage.fehler));
        // The values are compared for refused quantities too, which pins down what parse() leaves
        // beside an error.
        QCOMPARE(anfrage.artikelnummer, artikelnummer);
        QCOMPARE(anfrage.einspeiserId, einspeiser);
        QCOMPARE(anfrage.menge.toCent(), mengeCent);
        QCOMPARE(int(anfrage.menge.getEinheit()), einheit);
    }
};

QTEST_GUILESS_MAIN(TestKordoKommandozeile)
#include "tst_kordokommandozeile.moc"
