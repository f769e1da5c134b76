/*
 * Checks a guard object that counts, in an int owned by the caller, how many guards on that int
 * are alive. The tests read the depth through getTiefe() and then look at the int itself, which
 * must be back at its earlier value once the guards are gone. Reloader stands in for the event
 * loop by calling its slot directly.
 */
#include "utils/tzrekursionssperre.h"

#include <QtTest>

class TestTzRekursionsSperre : public QObject
{
    Q_OBJECT

private slots:
    void reentrantSlotRunsItsBodyOnce();
    void guardsOnDifferentCountersAreIndependent();
    void counterFallsBackWhenLeftEarly();
};

namespace {

// A slot that re-enters itself from inside its own run, as a reload does when
// its event loop delivers the same signal again.
struct Reloader
{
    int sperre = 0;
    int durchlaeufe = 0;
    int maxTiefe = 0;

    void slotReload(int wiederholungen)
    {
        TzRekursionsSperre guard(sperre);
        maxTiefe = qMax(maxTiefe, guard.getTiefe());
        // The guard counts itself, so the outermost run sees 1. maxTiefe is updated before this
        // return, otherwise refused runs would leave no trace.
        if (guard.getTiefe() > 1)
            return;
        ++durchlaeufe;
        for (int i = 0; i < wiederholungen; ++i)
            slotReload(wiederholungen);
    }
};

} // namespace

void TestTzRekursionsSperre::reentrantSlotRunsItsBodyOnce()
{
    Reloader r;
    r.slotReload(1);
    QCOMPARE(r.durchlaeufe, 1);
    QCOMPARE(r.maxTiefe, 2);
    QCOMPARE(r.sperre, 0);

    // Three nested calls are each turned away at depth 2, so durchlaeufe grows by one, from 1 to
    // 2.
    r.slotReload(3);
    QCOMPARE(r.durchlaeufe, 2);
    QCOMPARE(r.sperre, 0);
}

void TestTzRekursionsSperre::guardsOnDifferentCountersAreIndependent()
{
    int a = 0;
    int b = 0;
    TzRekursionsSperre ga(a);
    {
        TzRekursionsSperre gb(b);
        QCOMPARE(ga.getTiefe(), 1);
        QCOMPARE(gb.getTiefe(), 1);
        TzRekursionsSperre ga2(a);
        QCOMPARE(ga2.getTiefe(), 2);
        QCOMPARE(gb.getTiefe(), 1);
    }
    // ga is still alive here, while gb and ga2 ended with the block.
    QCOMPARE(a, 1);
    QCOMPARE(b, 0);
}

void TestTzRekursionsSperre::counterFallsBackWhenLeftEarly()
{
    int zaehler = 0;
    auto slot = [&zaehler](bool frueh) {
        TzRekursionsSperre guard(zaehler);
        if (frueh)
            return guard.getTiefe();
        return guard.getTiefe() * 10;
    };
    QCOMPARE(slot(true), 1);
    // Would give 20 if the early return before it had left the counter raised.
    QCOMPARE(slot(false), 10);
    QCOMPARE(zaehler, 0);
}

QTEST_GUILESS_MAIN(TestTzRekursionsSperre)
#include "tst_tzrekursionssperre.moc"
