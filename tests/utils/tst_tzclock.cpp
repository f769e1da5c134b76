#include "utils/tzclock.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <memory>

class TestTzClock : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void wallClockFreezesAndComesBack();
    void monotonicIgnoresTheWallClock();
    void monotonicFreezesAndComesBack();
    void augenblickHoldsNowOnItsThreadOnly();
    void jetztPlusSekundenOverClockChanges_data();
    void jetztPlusSekundenOverClockChanges();
    void runningClockStartsAtItsMomentAndRuns();
    void clockFromTheEnvironment_data();
    void clockFromTheEnvironment();
};

void TestTzClock::cleanup()
{
    TzClock::reset();
    qunsetenv("KORDO_UHR");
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

void TestTzClock::augenblickHoldsNowOnItsThreadOnly()
{
    QDateTime gehalten;
    {
        const TzClock::Augenblick augenblick;
        gehalten = TzClock::jetzt();
        QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentDateTime() > gehalten, 2000);
        QCOMPARE(TzClock::jetzt(), gehalten);
        QCOMPARE(TzClock::heute(), gehalten.date());
        {
            // An inner one keeps the outer one's moment, and its end lets
            // nothing go.
            const TzClock::Augenblick innen;
            QCOMPARE(TzClock::jetzt(), gehalten);
        }
        QCOMPARE(TzClock::jetzt(), gehalten);

        // Another thread reads the running clock.
        QDateTime anderer;
        std::unique_ptr<QThread> thread(QThread::create([&anderer]() { anderer = TzClock::jetzt(); }));
        thread->start();
        QVERIFY(thread->wait(5000));
        QVERIFY(anderer > gehalten);

        // A fixed moment still comes first.
        const QDateTime fest(QDate(2026, 3, 5), QTime(14, 7, 9));
        TzClock::setJetzt(fest);
        QCOMPARE(TzClock::jetzt(), fest);
        TzClock::reset();
        QCOMPARE(TzClock::jetzt(), gehalten);
    }
    QVERIFY(TzClock::jetzt() > gehalten);
}

void TestTzClock::jetztPlusSekundenOverClockChanges_data()
{
    QTest::addColumn<QDateTime>("jetzt");
    QTest::addColumn<qint64>("sekunden");
    QTest::addColumn<QDateTime>("erwartet");

    // The tests run in Europe/Berlin: on 29 March 2026 the clocks go from
    // 02:00 to 03:00, on 25 October 2026 from 03:00 back to 02:00. A
    // distance is time that passes, so a day over a change shows an hour
    // more or less on the clock.
    const QDateTime samstagFruehling(QDate(2026, 3, 28), QTime(12, 0));
    const QDateTime samstagHerbst(QDate(2026, 10, 24), QTime(10, 0));
    QTest::newRow("spring, an hour") << samstagFruehling << qint64(3600) << QDateTime(QDate(2026, 3, 28), QTime(13, 0));
    QTest::newRow("spring, a day over the change")
        << samstagFruehling << qint64(86400) << QDateTime(QDate(2026, 3, 29), QTime(13, 0));
    QTest::newRow("spring, into the skipped hour")
        << QDateTime(QDate(2026, 3, 29), QTime(1, 30)) << qint64(3600) << QDateTime(QDate(2026, 3, 29), QTime(3, 30));
    QTest::newRow("autumn, a day over the change")
        << samstagHerbst << qint64(86400) << QDateTime(QDate(2026, 10, 25), QTime(9, 0));
    QTest::newRow("autumn, two days over the change")
        << samstagHerbst << qint64(2 * 86400) << QDateTime(QDate(2026, 10, 26), QTime(9, 0));
    QTest::newRow("autumn, back in time over the change")
        << QDateTime(QDate(2026, 10, 26), QTime(9, 0)) << qint64(-2 * 86400) << samstagHerbst;
}

void TestTzClock::jetztPlusSekundenOverClockChanges()
{
    QFETCH(QDateTime, jetzt);
    QFETCH(qint64, sekunden);
    QFETCH(QDateTime, erwartet);

    TzClock::setJetzt(jetzt);
    QCOMPARE(TzClock::jetztPlusSekunden(sekunden), erwartet);
    {
        // Held, the distance is computed once and given again.
        const TzClock::Augenblick augenblick;
        QCOMPARE(TzClock::jetztPlusSekunden(sekunden), erwartet);
        QCOMPARE(TzClock::jetztPlusSekunden(sekunden), erwartet);
        // Another moment set meanwhile is measured from.
        TzClock::setJetzt(jetzt.addDays(-7));
        QCOMPARE(TzClock::jetztPlusSekunden(sekunden), jetzt.addDays(-7).addSecs(sekunden));
    }
}

void TestTzClock::runningClockStartsAtItsMomentAndRuns()
{
    // A Monday morning, far from the real moment of any run.
    const QDateTime beginn(QDate(2026, 12, 14), QTime(7, 45));
    TzClock::setJetztLaufend(beginn);
    QVERIFY(!TzClock::isFest());
    const QDateTime erst = TzClock::jetzt();
    QVERIFY2(erst >= beginn && erst < beginn.addSecs(5), qPrintable(erst.toString(Qt::ISODate)));
    QCOMPARE(TzClock::heute(), QDate(2026, 12, 14));
    QVERIFY(qAbs(TzClock::getMillisekundenSeitEpoche() - erst.toMSecsSinceEpoch()) < 5000);
    // It runs on at the system's pace.
    QTRY_VERIFY_WITH_TIMEOUT(TzClock::jetzt() > erst, 2000);
    {
        const TzClock::Augenblick augenblick;
        QVERIFY(TzClock::jetzt() >= erst && TzClock::jetzt() < beginn.addSecs(5));
    }
    // A fixed moment comes first; reset gives the system's clock back.
    const QDateTime fest(QDate(2026, 3, 5), QTime(14, 7, 9));
    TzClock::setJetzt(fest);
    QCOMPARE(TzClock::jetzt(), fest);
    TzClock::reset();
    QVERIFY(qAbs(TzClock::jetzt().secsTo(QDateTime::currentDateTime())) < 5);
}

void TestTzClock::clockFromTheEnvironment_data()
{
    QTest::addColumn<QByteArray>("wert");
    QTest::addColumn<bool>("angenommen");
    QTest::addColumn<QDateTime>("beginn");

    QTest::newRow("none") << QByteArray() << true << QDateTime();
    QTest::newRow("a morning") << QByteArray("2026-12-14T07:45:00") << true
                               << QDateTime(QDate(2026, 12, 14), QTime(7, 45));
    QTest::newRow("late, blanks around") << QByteArray(" 2027-01-01T23:55:00 ") << true
                                         << QDateTime(QDate(2027, 1, 1), QTime(23, 55));
    QTest::newRow("no date-time") << QByteArray("morgen früh") << false << QDateTime();
    QTest::newRow("German form") << QByteArray("14.12.2026 07:45") << false << QDateTime();
}

void TestTzClock::clockFromTheEnvironment()
{
    QFETCH(QByteArray, wert);
    QFETCH(bool, angenommen);
    QFETCH(QDateTime, beginn);

    if (!wert.isNull())
        qputenv("KORDO_UHR", wert);
    QString fehler;
    QCOMPARE(TzClock::uebernimmUhrAusUmgebung(&fehler), angenommen);
    const QDateTime jetzt = TzClock::jetzt();
    if (beginn.isValid()) {
        QVERIFY2(jetzt >= beginn && jetzt < beginn.addSecs(5), qPrintable(jetzt.toString(Qt::ISODate)));
    } else {
        // Refused or not given, the system's clock goes on.
        QVERIFY(qAbs(jetzt.secsTo(QDateTime::currentDateTime())) < 5);
    }
    QCOMPARE(fehler.isEmpty(), angenommen);
    if (!angenommen)
        QVERIFY2(fehler.contains(QString::fromUtf8(wert.trimmed())), qPrintable(fehler));
}

QTEST_GUILESS_MAIN(TestTzClock)
#include "tst_tzclock.moc"
