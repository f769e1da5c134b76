#include "utils/tzclock.h"

#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

namespace {

// Guards the fixed moment; readers are every log line and date helper.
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

void TzClock::setJetzt(const QDateTime &zeitpunkt)
{
    QWriteLocker locker(&festLock());
    festerZeitpunkt() = zeitpunkt.toLocalTime();
}

void TzClock::reset()
{
    QWriteLocker locker(&festLock());
    festerZeitpunkt() = QDateTime();
}

bool TzClock::isFest()
{
    QReadLocker locker(&festLock());
    return festerZeitpunkt().isValid();
}
