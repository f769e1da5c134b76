#include "utils/tzclock.h"

#include <QElapsedTimer>
#include <QHash>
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

// How far the running wall clock is set from the system's, in
// milliseconds; 0 while it is the system's own.
qint64 &laufenderVersatz()
{
    static qint64 versatz = 0;
    return versatz;
}

// -1 while the monotonic clock runs.
qint64 &festerMonotonWert()
{
    static qint64 wert = -1;
    return wert;
}

// The moment an Augenblick holds on this thread, and the distances from
// it asked for so far. Thread-local, so it needs no lock.
struct GehaltenerAugenblick
{
    int ebenen = 0;
    quint64 nummer = 0;
    quint64 letzteNummer = 0;
    QDateTime jetzt;
    QDateTime basisDerDistanzen;
    QHash<qint64, QDateTime> distanzen;
};

GehaltenerAugenblick &gehaltenerAugenblick()
{
    static thread_local GehaltenerAugenblick augenblick;
    return augenblick;
}

} // namespace

QDateTime TzClock::jetzt()
{
    qint64 versatz = 0;
    {
        QReadLocker locker(&festLock());
        if (festerZeitpunkt().isValid())
            return festerZeitpunkt();
        versatz = laufenderVersatz();
    }
    const GehaltenerAugenblick &augenblick = gehaltenerAugenblick();
    if (augenblick.ebenen > 0)
        return augenblick.jetzt;
    if (versatz != 0)
        return QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch() + versatz);
    return QDateTime::currentDateTime();
}

QDateTime TzClock::jetztPlusSekunden(qint64 sekunden)
{
    const QDateTime basis = jetzt();
    GehaltenerAugenblick &augenblick = gehaltenerAugenblick();
    if (augenblick.ebenen == 0)
        return basis.addSecs(sekunden);
    // Adding to a local time asks the system for the zone twice; the
    // positions of a table share a few delivery times. A fixed moment set
    // meanwhile starts the distances anew.
    if (basis != augenblick.basisDerDistanzen) {
        augenblick.distanzen.clear();
        augenblick.basisDerDistanzen = basis;
    }
    auto gefunden = augenblick.distanzen.constFind(sekunden);
    if (gefunden != augenblick.distanzen.constEnd())
        return gefunden.value();
    const QDateTime ergebnis = basis.addSecs(sekunden);
    augenblick.distanzen.insert(sekunden, ergebnis);
    return ergebnis;
}

TzClock::Augenblick::Augenblick()
{
    GehaltenerAugenblick &augenblick = gehaltenerAugenblick();
    if (augenblick.ebenen == 0) {
        augenblick.jetzt = jetzt();
        augenblick.nummer = ++augenblick.letzteNummer;
    }
    ++augenblick.ebenen;
}

TzClock::Augenblick::~Augenblick()
{
    GehaltenerAugenblick &augenblick = gehaltenerAugenblick();
    if (--augenblick.ebenen > 0)
        return;
    augenblick.jetzt = QDateTime();
    augenblick.nummer = 0;
    augenblick.basisDerDistanzen = QDateTime();
    augenblick.distanzen.clear();
}

quint64 TzClock::getAugenblickNummer()
{
    return gehaltenerAugenblick().nummer;
}

QDate TzClock::heute()
{
    return jetzt().date();
}

qint64 TzClock::getMillisekundenSeitEpoche()
{
    qint64 versatz = 0;
    {
        QReadLocker locker(&festLock());
        if (festerZeitpunkt().isValid())
            return festerZeitpunkt().toMSecsSinceEpoch();
        versatz = laufenderVersatz();
    }
    const GehaltenerAugenblick &augenblick = gehaltenerAugenblick();
    if (augenblick.ebenen > 0)
        return augenblick.jetzt.toMSecsSinceEpoch();
    // The running clock without a detour through the local time, which
    // would ask the system for its time zone.
    return QDateTime::currentMSecsSinceEpoch() + versatz;
}

qint64 TzClock::getSekundenSeitEpoche()
{
    return getMillisekundenSeitEpoche() / 1000;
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

void TzClock::setJetztLaufend(const QDateTime &beginn)
{
    QWriteLocker locker(&festLock());
    laufenderVersatz() = beginn.isValid() ? beginn.toMSecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch() : 0;
}

bool TzClock::uebernimmUhrAusUmgebung(QString *fehler)
{
    const QString text = qEnvironmentVariable("KORDO_UHR").trimmed();
    if (text.isEmpty())
        return true;
    QDateTime beginn = QDateTime::fromString(text, Qt::ISODate);
    if (!beginn.isValid()) {
        if (fehler)
            *fehler = QStringLiteral("KORDO_UHR \"%1\" ist kein Zeitpunkt (erwartet wie 2026-12-14T07:45:00).")
                          .arg(text);
        return false;
    }
    setJetztLaufend(beginn);
    return true;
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
    laufenderVersatz() = 0;
    festerMonotonWert() = -1;
}

bool TzClock::isFest()
{
    QReadLocker locker(&festLock());
    return festerZeitpunkt().isValid();
}
