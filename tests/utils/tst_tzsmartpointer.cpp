/*
 * Pins down how TzSmartPointer shares, counts and deletes its object, and what it logs on misuse.
 * The tests tell three states apart: a pointer with an object, an empty one that still has a
 * holder with count 1, and one whose holder was given up by decrementReferenceCounter(). Deletions
 * are counted by Zaehlobjekt in a counter the test owns, log lines are caught by LogMitschnitt,
 * and the fatal dereference runs in a child process. Inner blocks end the pointers' lives where
 * the counter or the log is checked afterwards.
 */
#include "tests/support/logmitschnitt.h"
#include "utils/tzsmartpointer.h"

#include "utils/tzlog.h"
#include "utils/tzlogfile.h"

#include <QAtomicInt>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

// Counts its own destructions, so that tests see when and how often the
// pointer deleted it.
struct Zaehlobjekt
{
    // Only a reference to the counter is kept, so the counter must be declared before the pointers
    // and outlive them.
    explicit Zaehlobjekt(QAtomicInt &geloescht, int wert = 0) : m_geloescht(geloescht), wert(wert) {}
    ~Zaehlobjekt() { m_geloescht.ref(); }
    QAtomicInt &m_geloescht;
    int wert;
};

// A handle class as the business subsystems declare them.
class ZaehlobjektWrapper : public TzSmartPointer<Zaehlobjekt>
{
public:
    ZaehlobjektWrapper() = default;
    explicit ZaehlobjektWrapper(Zaehlobjekt *o) : TzSmartPointer<Zaehlobjekt>(o) {}
    QString className() const override { return QStringLiteral("ZaehlobjektWrapper"); }
};

// Runs f in a child process and returns its exit code (-1 when it was killed).
template <typename F>
int exitCodeOf(F f)
{
    // The child inherits a copy of unwritten output; without the flush the same text could come
    // out twice.
    fflush(stdout);
    fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        f();
        // Ends the child at once, without destructors or exit handlers of the copied test program,
        // and keeps it from running the remaining tests. 0 tells the parent that f() came back.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

class TestTzSmartPointer : public QObject
{
    Q_OBJECT

private slots:
    void emptyPointerWarnsOnReadButNotOnDestruction();
    void sameObjectAsksQuietly_data();
    void sameObjectAsksQuietly();
    void lastOfThreeCopiesDeletes_data();
    void lastOfThreeCopiesDeletes();
    void selfAssignmentKeepsObjectAndCount();
    void assignmentReleasesOldAndSharesNew();
    void explicitReleaseLeavesPointerWithoutHolder();
    void warningsNameTheHandleClass();
    void dereferencingNothingEndsTheProgram();
    void copyOfPointerWithoutHolderIsEmpty();
    void concurrentCopiesAndReleasesDeleteOnce();
    void concurrentLastReleasesDeleteOnce();
};

void TestTzSmartPointer::emptyPointerWarnsOnReadButNotOnDestruction()
{
    LogMitschnitt log;
    {
        // An empty pointer counts itself: the counter is 1 without an object. Of the calls in this
        // block only data() warns.
        TzSmartPointer<Zaehlobjekt> p;
        QVERIFY(p.isNull());
        QVERIFY(!p.isNotNull());
        QCOMPARE(p.getReferenceCounter(), 1);
        QVERIFY(p.data() == nullptr);
    }
    const QString text = log.text();
    QVERIFY2(text.contains(QStringLiteral("{warning} TzSmartPointer ist NULL: TzSmartPointer: data()")), qPrintable(text));
    QCOMPARE(text.count(QStringLiteral("{warning}")), 1);

    LogMitschnitt log2;
    {
        TzSmartPointer<Zaehlobjekt> p(nullptr);
        QVERIFY(p.isNull());
    }
    QCOMPARE(log2.text(), QString());
}

void TestTzSmartPointer::sameObjectAsksQuietly_data()
{
    QTest::addColumn<bool>("linksLeer");
    QTest::addColumn<bool>("rechtsLeer");
    QTest::addColumn<bool>("kopie"); // the right one a copy of the left one
    QTest::addColumn<bool>("gleich");
    QTest::newRow("both empty") << true << true << false << true;
    QTest::newRow("empty and an object") << true << false << false << false;
    QTest::newRow("an object and empty") << false << true << false << false;
    QTest::newRow("two objects") << false << false << false << false;
    QTest::newRow("copies of one object") << false << false << true << true;
}

// "Is this the one shown?" is asked before anything is shown: comparing with
// an empty pointer is no misuse and leaves the log alone.
void TestTzSmartPointer::sameObjectAsksQuietly()
{
    QFETCH(bool, linksLeer);
    QFETCH(bool, rechtsLeer);
    QFETCH(bool, kopie);
    QFETCH(bool, gleich);
    QAtomicInt geloescht;
    const LogMitschnitt log;
    {
        const ZaehlobjektWrapper links(linksLeer ? nullptr : new Zaehlobjekt(geloescht, 1));
        const ZaehlobjektWrapper rechts = kopie ? links : ZaehlobjektWrapper(rechtsLeer ? nullptr : new Zaehlobjekt(geloescht, 2));
        QCOMPARE(links.isSameObject(rechts), gleich);
        QCOMPARE(rechts.isSameObject(links), gleich);
        QVERIFY(links.isSameObject(links));
    }
    QCOMPARE(log.text(), QString());
}

void TestTzSmartPointer::lastOfThreeCopiesDeletes_data()
{
    QTest::addColumn<QVector<int>>("reihenfolge");
    QTest::newRow("0 1 2") << QVector<int>{0, 1, 2};
    QTest::newRow("2 1 0") << QVector<int>{2, 1, 0};
    QTest::newRow("1 0 2") << QVector<int>{1, 0, 2};
    QTest::newRow("1 2 0") << QVector<int>{1, 2, 0};
}

void TestTzSmartPointer::lastOfThreeCopiesDeletes()
{
    QFETCH(QVector<int>, reihenfolge);
    QAtomicInt geloescht;
    // Held by unique_ptr so that the loop can destroy each copy singly and in the order of the
    // row.
    std::vector<std::unique_ptr<TzSmartPointer<Zaehlobjekt>>> kopien;
    kopien.emplace_back(new TzSmartPointer<Zaehlobjekt>(new Zaehlobjekt(geloescht, 7)));
    kopien.emplace_back(new TzSmartPointer<Zaehlobjekt>(*kopien[0]));
    kopien.emplace_back(new TzSmartPointer<Zaehlobjekt>(*kopien[1]));
    QCOMPARE(kopien[2]->getReferenceCounter(), 3);
    QCOMPARE(kopien[2]->data(), kopien[0]->data());
    QCOMPARE((**kopien[1]).wert, 7);

    // For the order 2 1 0 the count read through copy 0 is 2 after the first release and 1 after
    // the second; after the third nobody is left to ask and the object must be gone.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(geloescht.loadAcquire(), 0);
        kopien[reihenfolge[i]].reset();
        if (i < 2)
            QCOMPARE(kopien[reihenfolge[2]]->getReferenceCounter(), 2 - i);
    }
    QCOMPARE(geloescht.loadAcquire(), 1);
}

void TestTzSmartPointer::selfAssignmentKeepsObjectAndCount()
{
    QAtomicInt geloescht;
    TzSmartPointer<Zaehlobjekt> a(new Zaehlobjekt(geloescht, 3));
    TzSmartPointer<Zaehlobjekt> b(a);
    TzSmartPointer<Zaehlobjekt> &selbst = a;
    a = selbst;
    QCOMPARE(a.getReferenceCounter(), 2);
    // Taking and releasing a share of the same holder must cancel out: the count stays 2 instead
    // of drifting to 1 or 3.
    a = b; // same holder through another copy
    QCOMPARE(a.getReferenceCounter(), 2);
    QCOMPARE(geloescht.loadAcquire(), 0);
    QCOMPARE(a->wert, 3);
}

void TestTzSmartPointer::assignmentReleasesOldAndSharesNew()
{
    QAtomicInt geloeschtA;
    QAtomicInt geloeschtB;
    TzSmartPointer<Zaehlobjekt> a(new Zaehlobjekt(geloeschtA, 1));
    TzSmartPointer<Zaehlobjekt> b(new Zaehlobjekt(geloeschtB, 2));
    TzSmartPointer<Zaehlobjekt> b2(b);
    QCOMPARE(b.getReferenceCounter(), 2);

    a = b;
    QCOMPARE(geloeschtA.loadAcquire(), 1);
    QCOMPARE(geloeschtB.loadAcquire(), 0);
    QCOMPARE(b.getReferenceCounter(), 3);
    QCOMPARE(a.data(), b.data());
    QCOMPARE(a->wert, 2);
}

void TestTzSmartPointer::explicitReleaseLeavesPointerWithoutHolder()
{
    QAtomicInt geloescht;
    LogMitschnitt log;
    {
        TzSmartPointer<Zaehlobjekt> p(new Zaehlobjekt(geloescht));
        // The only share is given up by hand: the object is deleted and p stays behind without a
        // holder, which is why the count now reads 0 rather than the 1 of an empty pointer.
        p.decrementReferenceCounter();
        QCOMPARE(geloescht.loadAcquire(), 1);
        QCOMPARE(p.getReferenceCounter(), 0);
        QVERIFY(p.isNull());
        QVERIFY(!p.isNotNull());
        QVERIFY(p.data() == nullptr);
    }
    QCOMPARE(geloescht.loadAcquire(), 1);
    const QStringList zeilen = log.text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString holder = QStringLiteral("{warning} Der Holder des TzSmartPointers ist NULL: ");
    // One line each from isNull(), isNotNull(), data() and the destructor. isNotNull() reports
    // itself as isNull(), so the first two lines are alike; getReferenceCounter() logs nothing.
    QCOMPARE(zeilen.size(), 4);
    QVERIFY2(zeilen[0].endsWith(holder + QStringLiteral("TzSmartPointer: isNull()")), qPrintable(zeilen[0]));
    QVERIFY2(zeilen[1].endsWith(holder + QStringLiteral("TzSmartPointer: isNull()")), qPrintable(zeilen[1]));
    QVERIFY2(zeilen[2].endsWith(holder + QStringLiteral("TzSmartPointer: data()")), qPrintable(zeilen[2]));
    // Destroying it afterwards: the release step finds no holder.
    QVERIFY2(zeilen[3].endsWith(holder + QStringLiteral("decrementReferenceCounter()")), qPrintable(zeilen[3]));
}

void TestTzSmartPointer::warningsNameTheHandleClass()
{
    LogMitschnitt log;
    ZaehlobjektWrapper w;
    TzSmartPointer<Zaehlobjekt> p;
    QVERIFY(w.data() == nullptr);
    QVERIFY(p.data() == nullptr);
    const QString text = log.text();
    QVERIFY2(text.contains(QStringLiteral("TzSmartPointer ist NULL: ZaehlobjektWrapper: data()")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("TzSmartPointer ist NULL: TzSmartPointer: data()")), qPrintable(text));

    QAtomicInt geloescht;
    {
        ZaehlobjektWrapper voll(new Zaehlobjekt(geloescht, 5));
        ZaehlobjektWrapper kopie(voll);
        QCOMPARE(kopie->wert, 5);
        QCOMPARE(voll.getReferenceCounter(), 2);
    }
    QCOMPARE(geloescht.loadAcquire(), 1);
}

void TestTzSmartPointer::dereferencingNothingEndsTheProgram()
{
    // 22 is the exit code of a dereference without an object, whether p is empty or has lost its
    // holder. The last case is the control: a valid object lets the child end with 0.
    QCOMPARE(exitCodeOf([] {
                 TzSmartPointer<Zaehlobjekt> p;
                 (void)*p;
             }),
             22);
    QCOMPARE(exitCodeOf([] {
                 QAtomicInt geloescht;
                 TzSmartPointer<Zaehlobjekt> p(new Zaehlobjekt(geloescht));
                 p.decrementReferenceCounter();
                 (void)*p;
             }),
             22);
    QCOMPARE(exitCodeOf([] {
                 QAtomicInt geloescht;
                 TzSmartPointer<Zaehlobjekt> p(new Zaehlobjekt(geloescht, 4));
                 if ((*p).wert != 4)
                     _exit(1);
             }),
             0);
}

void TestTzSmartPointer::copyOfPointerWithoutHolderIsEmpty()
{
    QAtomicInt geloescht;
    TzSmartPointer<Zaehlobjekt> p(new Zaehlobjekt(geloescht));
    p.decrementReferenceCounter();
    // p is still alive when this log is read, so the warning of its destructor comes too late to
    // count.
    LogMitschnitt log;
    TzSmartPointer<Zaehlobjekt> kopie(p);
    // The copy gets a holder of its own with count 1 instead of inheriting the missing one, hence
    // the silent isNull() below.
    QCOMPARE(kopie.getReferenceCounter(), 1);
    QVERIFY(kopie.isNull());
    TzSmartPointer<Zaehlobjekt> ziel(new Zaehlobjekt(geloescht));
    ziel = p;
    // Both objects report to the same counter: one from p's release, one that ziel gave up in the
    // assignment.
    QCOMPARE(geloescht.loadAcquire(), 2);
    QVERIFY(ziel.isNull());
    QCOMPARE(log.text(), QString());
}

void TestTzSmartPointer::concurrentCopiesAndReleasesDeleteOnce()
{
    QAtomicInt geloescht;
    const int threadAnzahl = 8;
    {
        TzSmartPointer<Zaehlobjekt> quelle(new Zaehlobjekt(geloescht, 11));
        // Starts at 0, so the threads block in acquire() until all have been started and then run
        // at the same time.
        QSemaphore start;
        QAtomicInt fehler;
        std::vector<std::unique_ptr<QThread>> threads;
        for (int t = 0; t < threadAnzahl; ++t) {
            // Each thread gets its own copy and multiplies and drops it.
            threads.emplace_back(QThread::create([&start, &fehler, kopie = quelle]() {
                start.acquire();
                for (int i = 0; i < 20000; ++i) {
                    TzSmartPointer<Zaehlobjekt> a(kopie);
                    // b begins with an empty holder of its own and drops it in the assignment, so
                    // every pass exercises copying, assigning and releasing while other threads do
                    // the same on the shared count.
                    TzSmartPointer<Zaehlobjekt> b;
                    b = a;
                    TzSmartPointer<Zaehlobjekt> c(b);
                    if (c->wert != 11)
                        fehler.ref();
                }
            }));
            threads.back()->start();
        }
        start.release(threadAnzahl);
        for (auto &t : threads)
            QVERIFY(t->wait(60000));
        QCOMPARE(fehler.loadAcquire(), 0);
        QCOMPARE(geloescht.loadAcquire(), 0);
        threads.clear(); // the lambdas' copies go with their threads
        // A lost or doubled step in one of the 160000 passes would show as a count other than 1.
        QCOMPARE(quelle.getReferenceCounter(), 1);
    }
    QCOMPARE(geloescht.loadAcquire(), 1);
}

void TestTzSmartPointer::concurrentLastReleasesDeleteOnce()
{
    const int threadAnzahl = 8;
    for (int runde = 0; runde < 200; ++runde) {
        QAtomicInt geloescht;
        std::vector<std::unique_ptr<TzSmartPointer<Zaehlobjekt>>> kopien;
        {
            // Once quelle is gone, exactly the eight copies hold the object, and the threads alone
            // decide who deletes it.
            TzSmartPointer<Zaehlobjekt> quelle(new Zaehlobjekt(geloescht));
            for (int t = 0; t < threadAnzahl; ++t)
                kopien.emplace_back(new TzSmartPointer<Zaehlobjekt>(quelle));
        }
        QSemaphore start;
        std::vector<std::unique_ptr<QThread>> threads;
        for (int t = 0; t < threadAnzahl; ++t) {
            // Ownership passes to the thread, which deletes the copy; the emptied unique_ptr must
            // not do it again.
            TzSmartPointer<Zaehlobjekt> *eigene = kopien[t].release();
            threads.emplace_back(QThread::create([&start, eigene]() {
                start.acquire();
                delete eigene;
            }));
            threads.back()->start();
        }
        start.release(threadAnzahl);
        for (auto &t : threads)
            QVERIFY(t->wait(60000));
        // 0 would mean that no thread saw itself as the last, 2 that two of them did.
        QCOMPARE(geloescht.loadAcquire(), 1);
    }
}

QTEST_GUILESS_MAIN(TestTzSmartPointer)

#include "tst_tzsmartpointer.moc"
