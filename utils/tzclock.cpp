#include "utils/tzclock.h"

#include <QElapsedTimer>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

namespace {

// Guards the fixed moment and the fixed monotonic reading; readers are every
// log line and date helper.
QReadWriteLock &festLock()
{
    static QReadWriteLock lock;
    return lock;
}

QDateTime &festerZeitpunkt()
{
    static QDateTime zeitpunkt;
    return zeitpunkt;
}

// -1 while the monotonic clock runs.
qint64 &festerMonotonWert()
{
    static qint64 wert = -1;
    return wert;
}

} // namespace

QDateTime TzClock::jetzt()
{
    {
        QReadLocker locker(&festLock());
        if (festerZeitpunkt().isValid())
            return festerZeitpunkt();
    }
    return QDateTime::currentDateTime();
}

QDate TzClock::heute()
{
    return jetzt().date();
}

qint64 TzClock::getMillisekundenSeitEpoche()
{
    return jetzt().toMSecsSinceEpoch();
}

qint64 TzClock::getSekundenSeitEpoche()
{
    return jetzt().toSecsSinceEpoch();
}

qint64 TzClock::getMonotonMillisekunden()
{
    {
        QReadLocker locker(&festLock());
        if (festerMonotonWert() >= 0)
            return festerMonotonWert();
    }
    static const QElapsedTimer uhr = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return uhr.elapsed();
}

void TzClock::setJetzt(const QDateTime &zeitpunkt)
{
    QWriteLocker locker(&festLock());
    festerZeitpunkt() = zeitpunkt.toLocalTime();
}

void TzClock::setMonotonMillisekunden(qint64 millisekunden)
{
    QWriteLocker locker(&festLock());
    festerMonotonWert() = qMax<qint64>(0, millisekunden);
}

void TzClock::reset()
{
    QWriteLocker locker(&festLock());
    festerZeitpunkt() = QDateTime();
    festerMonotonWert() = -1;
}

bool TzClock::isFest()
{
    QReadLocker locker(&festLock());
    return festerZeitpunkt().isValid();
}
