/*
 * Checks Zeit, a time of day that converts from and to QTime: reading it from text, writing it as
 * text, telling midnight from no time at all, and taking the current time from TzClock. The
 * parsing cases are rows of a data table that Qt Test feeds one by one to fromString(); the other
 * tests state their values inline. The set time in TzClock is shared state, used by the clock test
 * alone.
 */
#include "utils/tzclock.h"
#include "utils/zeit.h"

#include <QtTest>

class TestZeit : public QObject
{
    Q_OBJECT

private slots:
    void fromString_data();
    void fromString();
    void texts();
    void mitternacht();
    void jetztFollowsTheClock();
};

void TestZeit::fromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTime>("erwartet"); // null: a null time

    QTest::newRow("hour only") << "7" << QTime(7, 0);
    QTest::newRow("hour and minute") << "7:5" << QTime(7, 5);
    QTest::newRow("full") << "14:07:09" << QTime(14, 7, 9);
    QTest::newRow("milliseconds") << "14:07:09.250" << QTime(14, 7, 9, 250);
    // The digits after the dot count milliseconds and are no decimal fraction: "5" means 5 ms, not
    // 500.
    QTest::newRow("short milliseconds are milliseconds") << "14:07:09.5" << QTime(14, 7, 9, 5);
    QTest::newRow("long fraction cut to three digits") << "14:07:09.12345" << QTime(14, 7, 9, 123);
    QTest::newRow("further pieces ignored") << "10:11:12:13" << QTime(10, 11, 12);
    QTest::newRow("empty is midnight") << "" << QTime(0, 0);
    QTest::newRow("hour out of range") << "25:00" << QTime();
    QTest::newRow("minute out of range") << "10:60" << QTime();
    QTest::newRow("letters count 0") << "x:15" << QTime(0, 15);
}

void TestZeit::fromString()
{
    QFETCH(QString, text);
    QFETCH(QTime, erwartet);
    const Zeit zeit = Zeit::fromString(text);
    QCOMPARE(zeit.isNull(), erwartet.isNull());
    QCOMPARE(zeit.toQTime(), erwartet);
}

void TestZeit::texts()
{
    const Zeit zeit(QTime(9, 5, 7, 300));
    QCOMPARE(zeit.toString(), QStringLiteral("09:05:07"));
    QCOMPARE(zeit.toString(1), QStringLiteral("09:05:07"));
    QCOMPARE(zeit.toString(0), QStringLiteral("09:05"));
    // Of the arguments tried, only 1, which acts like the default, shows seconds; 0 and 7 both
    // stop at the minutes.
    QCOMPARE(zeit.toString(7), QStringLiteral("09:05"));
    QCOMPARE(Zeit(QTime()).toString(), QString());
    QCOMPARE(Zeit(QTime()).toString(0), QString());
    QCOMPARE(Zeit(QTime(25, 0)).toString(), QString());
}

void TestZeit::mitternacht()
{
    // A default Zeit is midnight and valid, unlike a default QTime, which is null.
    QVERIFY(Zeit().isMitternacht());
    QVERIFY(Zeit().isValid());
    QVERIFY(!Zeit(QTime()).isMitternacht());
    QVERIFY(!Zeit(QTime(0, 0, 0, 1)).isMitternacht());
    QVERIFY(Zeit::fromString(QStringLiteral("0")).isMitternacht());
}

void TestZeit::jetztFollowsTheClock()
{
    // A fixed moment makes the comparison exact, down to the 123 ms.
    TzClock::setJetzt(QDateTime(QDate(2026, 10, 21), QTime(14, 3, 5, 123)));
    QCOMPARE(Zeit::getJetzt().toQTime(), QTime(14, 3, 5, 123));
    TzClock::reset();
}

QTEST_GUILESS_MAIN(TestZeit)
#include "tst_zeit.moc"
