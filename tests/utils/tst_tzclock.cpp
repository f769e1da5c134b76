#include "utils/tzclock.h"

#include <QElapsedTimer>
#include <QtTest>

class TestTzClock : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void wallClockFreezesAndComesBack();
    void monotonicIgnoresTheWallClock();
    void monotonicFreezesAndComesBack();
};

void TestTzClock::cleanup()
{
    TzClock::reset();
}

void TestTzClock::wallClockFreezesAndComesBack()
{
    const QDateTime fest(QDate(2026, 3, 5), QTime(14, 7, 9));
    TzClock::setJetzt(fest);
    QVERIFY(TzClock::isFest());
    QCOMPARE(TzClock::jetzt(), fest);
    QCOMPARE(TzClock::heute(), QDate(2026, 3, 5));

    TzClock::reset();
    QVERIFY(!TzClock::isFest());
    QVERIFY(qAbs(TzClock::jetzt().secsTo(QDateTime::currentDateTime())) < 5);
}

void TestTzClock::monotonicIgnoresTheWallClock()
{
    const qint64 vorher = TzClock::getMonotonMillisekunden();
    QVERIFY(vorher >= 0);

    // Setting the wall clock a day back or forward moves nothing on the
    // monotonic clock.
    TzClock::setJetzt(QDateTime::currentDateTime().addDays(-1));
    const qint64 nachZurueck = TzClock::getMonotonMillisekunden();
    TzClock::setJetzt(QDateTime::currentDateTime().addDays(1));
    const qint64 nachVor = TzClock::getMonotonMillisekunden();
    QVERIFY(nachZurueck >= vorher);
    QVERIFY(nachVor >= nachZurueck);
    QVERIFY(nachVor - vorher < 5000);

    // It runs with real time.
    QElapsedTimer warte;
    warte.start();
    QTRY_VERIFY_WITH_TIMEOUT(TzClock::getMonotonMillisekunden() >= nachVor + 20, 2000);
    QVERIFY(warte.elapsed() >= 15);
}

void TestTzClock::monotonicFreezesAndComesBack()
{
    TzClock::setMonotonMillisekunden(1000000);
    QCOMPARE(TzClock::getMonotonMillisekunden(), qint64(1000000));
    TzClock::setMonotonMillisekunden(1061000);
    QCOMPARE(TzClock::getMonotonMillisekunden(), qint64(1061000));
    // A negative reading is no reading; it becomes 0.
    TzClock::setMonotonMillisekunden(-5);
    QCOMPARE(TzClock::getMonotonMillisekunden(), qint64(0));
    // Freezing the monotonic clock leaves the wall clock running.
    QVERIFY(!TzClock::isFest());

    TzClock::reset();
    const qint64 a = TzClock::getMonotonMillisekunden();
    QTRY_VERIFY_WITH_TIMEOUT(TzClock::getMonotonMillisekunden() > a, 2000);
}

QTEST_GUILESS_MAIN(TestTzClock)
#include "tst_tzclock.moc"
