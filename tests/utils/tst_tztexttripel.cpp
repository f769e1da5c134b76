#include "utils/tztexttripel.h"

#include <QtTest>

class TestTzTextTripel : public QObject
{
    Q_OBJECT

private slots:
    void construction_data();
    void construction();
    void ordnung_data();
    void ordnung();
};

void TestTzTextTripel::construction_data()
{
    QTest::addColumn<QString>("erster");
    QTest::addColumn<QString>("zweiter");
    QTest::addColumn<QString>("dritter");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("third");

    QTest::newRow("empty description takes the caption unchanged")
        << QStringLiteral("  Netto   Preis ") << QStringLiteral(" NETTO\t") << QString()
        << QStringLiteral("Netto Preis") << QStringLiteral("NETTO") << QStringLiteral("  Netto   Preis ");
    QTest::newRow("description kept as given")
        << QStringLiteral("Menge") << QStringLiteral("MENGE") << QStringLiteral("  die Menge ")
        << QStringLiteral("Menge") << QStringLiteral("MENGE") << QStringLiteral("  die Menge ");
    QTest::newRow("all empty") << QString() << QString() << QString() << QString() << QString() << QString();
}

void TestTzTextTripel::construction()
{
    QFETCH(QString, erster);
    QFETCH(QString, zweiter);
    QFETCH(QString, dritter);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, third);

    const TzTextTripel tripel(erster, zweiter, dritter);
    QCOMPARE(tripel.first, first);
    QCOMPARE(tripel.second, second);
    QCOMPARE(tripel.third, third);
}

void TestTzTextTripel::ordnung_data()
{
    QTest::addColumn<QStringList>("beschreibungen");
    QTest::addColumn<QStringList>("sortiert");

    QTest::newRow("alphabet") << QStringList{QStringLiteral("Menge"), QStringLiteral("Bonus"), QStringLiteral("Artikel")}
                              << QStringList{QStringLiteral("Artikel"), QStringLiteral("Bonus"), QStringLiteral("Menge")};
    // Upper case before lower case, umlauts after z: code units, not the locale.
    QTest::newRow("code units") << QStringList{QStringLiteral("artikel"), QStringLiteral("Zahl"), QStringLiteral("Ärger"),
                                               QStringLiteral("zins")}
                                << QStringList{QStringLiteral("Zahl"), QStringLiteral("artikel"), QStringLiteral("zins"),
                                               QStringLiteral("Ärger")};
}

void TestTzTextTripel::ordnung()
{
    QFETCH(QStringList, beschreibungen);
    QFETCH(QStringList, sortiert);

    QList<TzTextTripel> liste;
    for (const QString &b : beschreibungen)
        liste.append(TzTextTripel(b, b.left(2).toUpper()));
    std::sort(liste.begin(), liste.end());
    QStringList ergebnis;
    for (const TzTextTripel &t : liste)
        ergebnis << t.first;
    QCOMPARE(ergebnis, sortiert);
    // The third text decides, not the first.
    QVERIFY(TzTextTripel(QStringLiteral("B"), QString(), QStringLiteral("a")) < TzTextTripel(QStringLiteral("A"), QString(), QStringLiteral("b")));
    QVERIFY(!(TzTextTripel(QStringLiteral("A")) < TzTextTripel(QStringLiteral("A"))));
}

QTEST_GUILESS_MAIN(TestTzTextTripel)
#include "tst_tztexttripel.moc"
