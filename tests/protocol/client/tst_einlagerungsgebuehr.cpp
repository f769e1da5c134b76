/*
 * Builds restocking-fee tables in memory and checks the rate found for a number of days and a key,
 * and the text keys of the reference date. QtTest runs staffel() and keys() once per row of their
 * _data methods, so each lookup gets a freshly filled table.
 */
#include "protocol/client/einlagerungsgebuehr.h"

#include <QtTest>

// The restocking-fee table: the rates of the largest day limit not above the
// days asked for.
class TestEinlagerungsGebuehr : public QObject
{
    Q_OBJECT

private slots:
    void leer();
    void staffel_data();
    void staffel();
    void keys_data();
    void keys();
};

void TestEinlagerungsGebuehr::leer()
{
    const EinlagerungsGebuehr gebuehr;
    QCOMPARE(gebuehr.getGrenzDatum(), int(EinlagerungsGebuehr::Lieferdatum));
    QVERIFY(!gebuehr.hasStaffel());
    QVERIFY(gebuehr.getTage().isEmpty());
    QVERIFY(gebuehr.getStaffel(100).isEmpty());
    // A missing rate comes back valid but null, so isValid() can't tell it from a stored one.
    QVERIFY(gebuehr.getProzent(100, 0).isValid());
    QVERIFY(gebuehr.getProzent(100, 0).isNull());
}

void TestEinlagerungsGebuehr::staffel_data()
{
    QTest::addColumn<int>("tage");
    QTest::addColumn<int>("schluessel");
    QTest::addColumn<double>("prozent");
    QTest::addColumn<int>("anzahl");

    QTest::newRow("below the first limit") << 9 << 0 << 0.0 << 0;
    QTest::newRow("at the first limit") << 10 << 0 << 10.0 << 2;
    QTest::newRow("second key") << 29 << 1 << 12.5 << 2;
    QTest::newRow("at the second limit") << 30 << 0 << 20.0 << 1;
    // 45 days falls under limit 30, which holds key 0 only; the 12.5 of limit 10 is not used
    // instead.
    QTest::newRow("key missing at the second limit") << 45 << 1 << 0.0 << 1;
    QTest::newRow("negative days") << -5 << 0 << 0.0 << 0;
}

void TestEinlagerungsGebuehr::staffel()
{
    QFETCH(int, tage);
    QFETCH(int, schluessel);
    QFETCH(double, prozent);
    QFETCH(int, anzahl);

    EinlagerungsGebuehr gebuehr;
    // The larger limit goes in first, so 10 before 30 in getTage() shows sorting, not insertion
    // order.
    gebuehr.setProzent(30, 0, Prozent(20));
    gebuehr.setProzent(10, 1, Prozent(12.5));
    gebuehr.setProzent(10, 0, Prozent(10));
    QVERIFY(gebuehr.hasStaffel());
    QCOMPARE(gebuehr.getTage(), (QList<int>{10, 30}));
    QCOMPARE(gebuehr.getStaffel(tage).size(), anzahl);
    QCOMPARE(gebuehr.getProzent(tage, schluessel).toDouble(), prozent);
    QVERIFY(gebuehr.getProzent(tage, schluessel).isValid());
}

void TestEinlagerungsGebuehr::keys_data()
{
    QTest::addColumn<int>("grenzDatum");
    QTest::addColumn<QString>("key");

    QTest::newRow("lieferdatum") << 0 << "lieferdatum";
    QTest::newRow("rechnungsdatum") << 1 << "rechnungsdatum";
    QTest::newRow("other") << 2 << "";
}

void TestEinlagerungsGebuehr::keys()
{
    QFETCH(int, grenzDatum);
    QFETCH(QString, key);

    QCOMPARE(EinlagerungsGebuehr::grenzDatumToKey(grenzDatum), key);
    if (!key.isEmpty())
        QCOMPARE(EinlagerungsGebuehr::grenzDatumFromKey(key), grenzDatum);
    // The key is matched by exact case, and an unknown text gives 0, the same value as
    // "lieferdatum".
    QCOMPARE(EinlagerungsGebuehr::grenzDatumFromKey(QStringLiteral("Rechnungsdatum")), 0);
}

QTEST_GUILESS_MAIN(TestEinlagerungsGebuehr)
#include "tst_einlagerungsgebuehr.moc"
