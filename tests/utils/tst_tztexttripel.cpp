#include "utils/tztexttripel.h"

#include <QtTest>

class TestTzTextTripel : public QObject
{
    Q_OBJECT

private slots:
    void construction_data();
    void construction();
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

QTEST_GUILESS_MAIN(TestTzTextTripel)
#include "tst_tztexttripel.moc"
