/*
 * Checks three small functions on lists of ids: sorting by a numeric order, dropping repeats and
 * joining icon numbers to a text. Each test takes its rows from the matching _data slot, and the
 * functions are independent of each other.
 */
#include "protocol/client/tzidlisten.h"

#include <QtTest>

// Sorting, de-duplicating and joining id lists.
class TestTzIdListen : public QObject
{
    Q_OBJECT

private slots:
    void sortiert_data();
    void sortiert();
    void ohneDuplikate_data();
    void ohneDuplikate();
    void joinIconList_data();
    void joinIconList();
};

void TestTzIdListen::sortiert_data()
{
    // QFETCH looks a column up by this name and expects the same type, so a change here has to be
    // made in the test as well.
    QTest::addColumn<QList<int>>("liste");
    QTest::addColumn<int>("reihenfolge");
    QTest::addColumn<QList<int>>("ergebnis");

    QTest::newRow("empty") << QList<int>() << 0 << QList<int>();
    QTest::newRow("ascending") << QList<int>{3, 1, 2} << 0 << QList<int>{1, 2, 3};
    QTest::newRow("descending") << QList<int>{3, 1, 2} << 1 << QList<int>{3, 2, 1};
    // 0 sorts upwards and 1 downwards. The other numbers tried, 5 and -1, are no error and return
    // the list as it came.
    QTest::newRow("other order leaves it") << QList<int>{3, 1, 2} << 5 << QList<int>{3, 1, 2};
    QTest::newRow("negative order leaves it") << QList<int>{3, 1, 2} << -1 << QList<int>{3, 1, 2};
    // Sorting keeps repeats, so 4 appears twice in the result; dropping them is left to
    // ohneDuplikate.
    QTest::newRow("repeats and negatives") << QList<int>{4, -2, 4, 0} << 0 << QList<int>{-2, 0, 4, 4};
}

void TestTzIdListen::sortiert()
{
    QFETCH(QList<int>, liste);
    QFETCH(int, reihenfolge);
    QFETCH(QList<int>, ergebnis);

    // The result must be a new list, so the input is copied first and compared afterwards.
    const QList<int> vorher = liste;
    QCOMPARE(Tz::sortiert(liste, reihenfolge), ergebnis);
    QCOMPARE(liste, vorher);
}

void TestTzIdListen::ohneDuplikate_data()
{
    QTest::addColumn<QList<int>>("liste");
    QTest::addColumn<QList<int>>("ergebnis");

    QTest::newRow("empty") << QList<int>() << QList<int>();
    // 4 and 1 are kept, the second 4 is dropped, 2 is kept and the last 1 is dropped. The result
    // keeps the order of first appearance and is not sorted.
    QTest::newRow("first occurrence kept") << QList<int>{4, 1, 4, 2, 1} << QList<int>{4, 1, 2};
    QTest::newRow("no repeats") << QList<int>{9, 7, 8} << QList<int>{9, 7, 8};
    QTest::newRow("all the same") << QList<int>{0, 0, 0} << QList<int>{0};
}

void TestTzIdListen::ohneDuplikate()
{
    QFETCH(QList<int>, liste);
    QFETCH(QList<int>, ergebnis);
    QCOMPARE(Tz::ohneDuplikate(liste), ergebnis);
}

void TestTzIdListen::joinIconList_data()
{
    QTest::addColumn<QList<int>>("icons");
    QTest::addColumn<bool>("mitLeerzeichen");
    QTest::addColumn<bool>("mitUnd");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QList<int>() << false << false << QString();
    QTest::newRow("traffic lights") << QList<int>{15, 16, 17} << false << false << "15,16,17";
    QTest::newRow("single") << QList<int>{16} << false << false << "16";
    QTest::newRow("spaced") << QList<int>{15, 16, 17} << true << false << "15, 16, 17";
    // The word replaces the last separator, so no comma is left before it.
    QTest::newRow("with und") << QList<int>{15, 16, 17} << true << true << "15, 16 und 17";
}

void TestTzIdListen::joinIconList()
{
    QFETCH(QList<int>, icons);
    QFETCH(bool, mitLeerzeichen);
    QFETCH(bool, mitUnd);
    QFETCH(QString, text);

    // The rows hold plain numbers, which match the expected text directly, and are converted to
    // icons only here.
    QList<Tz::Icon> liste;
    for (int icon : icons)
        liste.append(static_cast<Tz::Icon>(icon));
    QCOMPARE(Tz::joinIconList(liste, mitLeerzeichen, mitUnd), text);
}

QTEST_GUILESS_MAIN(TestTzIdListen)
#include "tst_tzidlisten.moc"
