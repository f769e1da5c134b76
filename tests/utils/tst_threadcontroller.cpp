/*
 * Checks how ThreadController creates worker threads by type, keeps them in a running and a
 * finished register, and announces their end through threadFinished. A normal end reaches the
 * controller through the event loop, so the tests have to spin that loop before they see it; a
 * thread deleted earlier is reported straight from its deletion. The tests share one controller
 * and differ mainly in who deletes the thread and when. Signal spies and direct receivers record
 * the reports, and after a deletion thread pointers serve only as addresses to compare.
 */
#include "utils/threadcontroller.h"
#include "utils/tzthread.h"

#include <QtTest>

// Worker threads: created by type, named, reported once when they finish.
class TestThreadController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void threadNames_data();
    void threadNames();
    void unknownTypeRegistersNothing_data();
    void unknownTypeRegistersNothing();
    void finishedThreadIsReportedOnceAndDeleted();
    void receiverMayCallBackIntoController();
    void threadDeletedBeforeItsEndWasReported();
    void neverStartedThreadStaysRegistered();
    void threadDeletedWithItsParent();
    void instanceFromWorkerThreadLivesInApplicationThread();
    void slotQuitLeavesEventLoopLater();
};

namespace {

// The thread pointer of a recorded report, read without touching the object,
// which may be deleted by then.
QThread *gemeldeterThread(const QList<QVariant> &argumente)
{
    // The variant stores the pointer itself, so constData() is the address of a QThread pointer,
    // hence the double indirection. Nothing checks the type here: this holds only while the first
    // parameter of threadFinished is declared as QThread *.
    return *static_cast<QThread *const *>(argumente.at(0).constData());
}

// A worker that reports which thread it ran in.
class Arbeiter : public QObject
{
    Q_OBJECT
public:
    // Null until slotStart has run. Written in the worker thread and read by the test only after
    // that thread's end was reported.
    QThread *gelaufenIn = nullptr;
public slots:
    void slotStart()
    {
        gelaufenIn = QThread::currentThread();
        // Emitted after gelaufenIn is set, since a direct receiver ends the thread from here.
        emit fertig();
    }
signals:
    void fertig();
};

} // namespace

void TestThreadController::initTestCase()
{
    // QtTest runs this before the other tests, so the controller is first asked for in the
    // application thread.
    QVERIFY(ThreadController::instance());
    QCOMPARE(ThreadController::instance()->parent(), QCoreApplication::instance());
}

void TestThreadController::threadNames_data()
{
    // Plain numbers pin the enumerator values together with the names: a new type inserted in the
    // middle shifts the later rows and fails them.
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("objektName");

    QTest::newRow("0") << 0 << "ThreadSessionControlWorker";
    QTest::newRow("1") << 1 << "ThreadTecDocArtikelInfoFetcher";
    QTest::newRow("2") << 2 << "ThreadUpdateWorker";
    QTest::newRow("3") << 3 << "ThreadCronJobWorker";
    QTest::newRow("4") << 4 << "ThreadPelmoraWorker";
    QTest::newRow("5") << 5 << "ThreadPaymentWorker";
    QTest::newRow("6") << 6 << "ThreadBarcodeScanner";
    QTest::newRow("7") << 7 << "ThreadAppChannelController";
    QTest::newRow("8") << 8 << "ThreadOPFExportArtikelWorker";
    QTest::newRow("9") << 9 << "ThreadFaviconWorker";
}

void TestThreadController::threadNames()
{
    QFETCH(int, typ);
    QFETCH(QString, objektName);
    const auto threadTyp = static_cast<ThreadController::ThreadTyp>(typ);
    // getThreadName gives the name without the prefix, for 3 "CronJobWorker", while the object
    // name is "ThreadCronJobWorker".
    QCOMPARE(QStringLiteral("Thread") + ThreadController::getThreadName(threadTyp), objektName);

    // The thread is never started, so the scoped pointer has to delete it, also when a check below
    // returns early.
    QScopedPointer<TzThread> thread(ThreadController::createThread(threadTyp));
    QVERIFY(thread);
    QCOMPARE(thread->objectName(), objektName);
    QVERIFY(!thread->isRunning());
    QVERIFY(!thread->parent());
    QVERIFY(ThreadController::instance()->getLaufendeThreads().contains(thread.data()));
}

void TestThreadController::unknownTypeRegistersNothing_data()
{
    QTest::addColumn<int>("typ");
    // 10 is the first value after the last named type, -1 the one before the first.
    QTest::newRow("10") << 10;
    QTest::newRow("-1") << -1;
}

void TestThreadController::unknownTypeRegistersNothing()
{
    QFETCH(int, typ);
    // Compared with the count before, not with 0, because threads of earlier tests may still be
    // registered.
    const int vorher = ThreadController::instance()->getLaufendeThreads().size();
    QVERIFY(!ThreadController::createThread(static_cast<ThreadController::ThreadTyp>(typ)));
    QCOMPARE(ThreadController::getThreadName(static_cast<ThreadController::ThreadTyp>(typ)), QString());
    QCOMPARE(ThreadController::instance()->getLaufendeThreads().size(), vorher);
}

// Follows a normal end: started runs slotStart, fertig quits the loop, the controller reports the
// end, and the thread object is deleted without help from the test.
void TestThreadController::finishedThreadIsReportedOnceAndDeleted()
{
    ThreadController *controller = ThreadController::instance();
    QSignalSpy gemeldet(controller, &ThreadController::threadFinished);

    TzThread *thread = ThreadController::createThread(ThreadController::FaviconWorker);
    QPointer<TzThread> beobachter(thread);
    Arbeiter arbeiter;
    // Moved before the start, so that started calls slotStart in the worker thread and not in the
    // test's.
    arbeiter.moveToThread(thread);
    connect(thread, &QThread::started, &arbeiter, &Arbeiter::slotStart);
    // The thread object itself lives in the test's thread. Without the direct connection quit()
    // would be queued there instead of running at once in the worker.
    connect(&arbeiter, &Arbeiter::fertig, thread, &QThread::quit, Qt::DirectConnection);
    thread->start();

    QVERIFY(gemeldet.wait(10000));
    QCOMPARE(gemeldet.size(), 1);
    QCOMPARE(gemeldeterThread(gemeldet.at(0)), static_cast<QThread *>(thread));
    QCOMPARE(gemeldet.at(0).at(1).value<ThreadController::ThreadTyp>(), ThreadController::FaviconWorker);
    QCOMPARE(arbeiter.gelaufenIn, static_cast<QThread *>(thread));

    // Deletion also needs the event loop, which this macro keeps running. Afterwards thread is a
    // dangling pointer and must not be dereferenced.
    QTRY_VERIFY(beobachter.isNull());
    QVERIFY(!controller->getLaufendeThreads().contains(thread));
    QVERIFY(!controller->getBeendeteThreads().contains(thread));
    // Another pass of the event loop would bring up a second report, for example one caused by the
    // deletion.
    QCoreApplication::processEvents();
    QCOMPARE(gemeldet.size(), 1);
    // With its thread gone the object has no thread, the one case in which Qt lets it be pulled
    // into the calling thread.
    arbeiter.moveToThread(QThread::currentThread());
}

void TestThreadController::receiverMayCallBackIntoController()
{
    ThreadController *controller = ThreadController::instance();
    bool imBeendetRegister = false;
    bool gemeldet = false;
    auto verbindung = connect(
        controller, &ThreadController::threadFinished, this,
        [&](QThread *thread, ThreadController::ThreadTyp) {
            // Calls back while the report is delivered.
            imBeendetRegister = controller->getBeendeteThreads().contains(thread)
                && !controller->getLaufendeThreads().contains(thread);
            gemeldet = true;
        },
        Qt::DirectConnection);

    TzThread *thread = ThreadController::createThread(ThreadController::UpdateWorker);
    thread->start();
    // QThread remembers a quit() that comes before its event loop starts, so it does not matter
    // how far the new thread has got.
    thread->quit();
    QTRY_VERIFY(gemeldet);
    QVERIFY(imBeendetRegister);
    // The lambda refers to local variables while its context object outlives this function; a
    // later report would write to variables that no longer exist.
    disconnect(verbindung);
}

void TestThreadController::threadDeletedBeforeItsEndWasReported()
{
    ThreadController *controller = ThreadController::instance();
    QSignalSpy gemeldet(controller, &ThreadController::threadFinished);

    TzThread *thread = ThreadController::createThread(ThreadController::PelmoraWorker);
    thread->start();
    thread->quit();
    // wait() blocks without handling events, so the thread has ended while its report is still
    // pending.
    QVERIFY(thread->wait(10000));
    // The owner deletes it before the queued end report reaches the controller.
    delete thread;
    // No event was handled since the deletion, so this one report came from within delete.
    QCOMPARE(gemeldet.size(), 1);
    QCOMPARE(gemeldeterThread(gemeldet.at(0)), static_cast<QThread *>(thread));
    QCOMPARE(gemeldet.at(0).at(1).value<ThreadController::ThreadTyp>(), ThreadController::PelmoraWorker);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(gemeldet.size(), 1);
    QVERIFY(!controller->getLaufendeThreads().contains(thread));
}

void TestThreadController::neverStartedThreadStaysRegistered()
{
    ThreadController *controller = ThreadController::instance();
    QSignalSpy gemeldet(controller, &ThreadController::threadFinished);
    TzThread *thread = ThreadController::createThread(ThreadController::CronJobWorker);
    QCoreApplication::processEvents();
    QVERIFY(controller->getLaufendeThreads().contains(thread));
    QVERIFY(gemeldet.isEmpty());
    delete thread;
    QVERIFY(!controller->getLaufendeThreads().contains(thread));
}

void TestThreadController::threadDeletedWithItsParent()
{
    // A direct receiver hears of the thread while its destructor runs; it gets
    // the address it knew and may call back into the controller.
    ThreadController *controller = ThreadController::instance();
    QList<QThread *> gemeldet;
    // Starts as true so that the final check also fails if the receiver is never called.
    bool nochRegistriert = true;
    auto verbindung = connect(
        controller, &ThreadController::threadFinished, this,
        [&](QThread *thread, ThreadController::ThreadTyp typ) {
            // A failure here leaves only the lambda; gemeldet then stays empty and the comparison
            // below fails too.
            QCOMPARE(typ, ThreadController::BarcodeScanner);
            gemeldet << thread;
            // Unlike after a normal end, the thread must already be out of both registers when
            // this report arrives.
            nochRegistriert = controller->getLaufendeThreads().contains(thread)
                || controller->getBeendeteThreads().contains(thread);
        },
        Qt::DirectConnection);

    QScopedPointer<QObject> besitzer(new QObject);
    TzThread *thread = ThreadController::createThread(ThreadController::BarcodeScanner);
    thread->setParent(besitzer.data());
    thread->start();
    thread->quit();
    QVERIFY(thread->wait(10000));
    besitzer.reset();

    QCOMPARE(gemeldet, QList<QThread *>{static_cast<QThread *>(thread)});
    QVERIFY(!nochRegistriert);
    QCoreApplication::processEvents();
    QCOMPARE(gemeldet.size(), 1);
    disconnect(verbindung);
}

void TestThreadController::instanceFromWorkerThreadLivesInApplicationThread()
{
    ThreadController *ausWorker = nullptr;
    QScopedPointer<QThread> thread(QThread::create([&ausWorker] { ausWorker = ThreadController::instance(); }));
    thread->start();
    // Waiting makes the worker's write to ausWorker visible here and keeps the captured variable
    // alive long enough.
    QVERIFY(thread->wait(10000));
    QCOMPARE(ausWorker, ThreadController::instance());
    QCOMPARE(ausWorker->thread(), QCoreApplication::instance()->thread());
}

void TestThreadController::slotQuitLeavesEventLoopLater()
{
    TzThread *thread = ThreadController::createThread(ThreadController::SessionControlWorker);
    QSignalSpy beendet(thread, &QThread::finished);
    thread->start();
    QElapsedTimer uhr;
    uhr.start();
    thread->slotQuit();
    // slotQuit only schedules the end, so the thread must still run right after the call.
    QVERIFY(thread->isRunning());
    QVERIFY(beendet.wait(10000));
    // The stopwatch starts before slotQuit and so covers the whole delay; the 20 ms allow for
    // timers that fire slightly early.
    QVERIFY2(uhr.elapsed() >= TzThread::quitVerzoegerungMs - 20, qPrintable(QString::number(uhr.elapsed())));
}

QTEST_GUILESS_MAIN(TestThreadController)
#include "tst_threadcontroller.moc"
