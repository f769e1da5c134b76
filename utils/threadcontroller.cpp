#include "utils/threadcontroller.h"

#include "utils/tzthread.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QPointer>

namespace {

QBasicMutex instanceLock;
QPointer<ThreadController> controller;

} // namespace

ThreadController::ThreadController(QObject *parent)
    : QObject(parent)
{
    // Receivers in other threads get the report queued.
    qRegisterMetaType<QThread *>("QThread*");
    qRegisterMetaType<ThreadController::ThreadTyp>("ThreadController::ThreadTyp");
}

ThreadController *ThreadController::instance()
{
    QMutexLocker locker(&instanceLock);
    if (!controller) {
        controller = new ThreadController;
        // The controller answers in the application's thread, which keeps an
        // event loop for as long as the program runs; the application owns it.
        if (QCoreApplication *app = QCoreApplication::instance()) {
            controller->moveToThread(app->thread());
            controller->setParent(app);
        }
    }
    return controller;
}

TzThread *ThreadController::createThread(ThreadTyp typ)
{
    ThreadController *registry = instance();
    const QString name = getThreadName(typ);
    if (name.isEmpty())
        return nullptr;
    auto *thread = new TzThread;
    thread->setObjectName(QStringLiteral("Thread") + name);
    registry->registriere(thread, typ);
    return thread;
}

void ThreadController::registriere(TzThread *thread, ThreadTyp typ)
{
    {
        QMutexLocker locker(&m_registerLock);
        m_laufend.insert(thread, Eintrag{thread, typ});
    }
    connect(thread, &QThread::finished, this, &ThreadController::slotThreadFinished, Qt::QueuedConnection);
    connect(thread, &QObject::destroyed, this, &ThreadController::slotThreadDestroyed, Qt::DirectConnection);
}

QString ThreadController::getThreadName(ThreadTyp typ)
{
    switch (typ) {
    case SessionControlWorker:
        return QStringLiteral("SessionControlWorker");
    case TecDocArtikelInfoFetcher:
        return QStringLiteral("TecDocArtikelInfoFetcher");
    case UpdateWorker:
        return QStringLiteral("UpdateWorker");
    case CronJobWorker:
        return QStringLiteral("CronJobWorker");
    case PelmoraWorker:
        return QStringLiteral("PelmoraWorker");
    case PaymentWorker:
        return QStringLiteral("PaymentWorker");
    case BarcodeScanner:
        return QStringLiteral("BarcodeScanner");
    case AppChannelController:
        return QStringLiteral("AppChannelController");
    case OPFExportArtikelWorker:
        return QStringLiteral("OPFExportArtikelWorker");
    case FaviconWorker:
        return QStringLiteral("FaviconWorker");
    }
    return QString();
}

QList<QThread *> ThreadController::threadsIn(const QHash<QObject *, Eintrag> &register_)
{
    QList<QThread *> threads;
    for (const Eintrag &eintrag : register_)
        threads << eintrag.thread;
    return threads;
}

QList<QThread *> ThreadController::getLaufendeThreads() const
{
    QMutexLocker locker(&m_registerLock);
    return threadsIn(m_laufend);
}

QList<QThread *> ThreadController::getBeendeteThreads() const
{
    QMutexLocker locker(&m_registerLock);
    return threadsIn(m_beendet);
}

void ThreadController::slotThreadFinished()
{
    // The thread may have been deleted before this queued call arrived; then
    // slotThreadDestroyed has taken it out already and the address is not used.
    QObject *absender = sender();
    Eintrag eintrag;
    {
        QMutexLocker locker(&m_registerLock);
        auto it = m_laufend.find(absender);
        if (it == m_laufend.end())
            return;
        eintrag = it.value();
        m_laufend.erase(it);
        m_beendet.insert(absender, eintrag);
    }
    // Emitted without the lock, so a receiver may call back into the controller.
    emit threadFinished(eintrag.thread, eintrag.typ);
    eintrag.thread->deleteLater();
}

void ThreadController::slotThreadDestroyed(QObject *objekt)
{
    bool nochLaufend = false;
    Eintrag eintrag;
    {
        QMutexLocker locker(&m_registerLock);
        m_beendet.remove(objekt);
        auto it = m_laufend.find(objekt);
        if (it != m_laufend.end()) {
            nochLaufend = true;
            eintrag = it.value();
            m_laufend.erase(it);
        }
    }
    // A thread deleted by its owner before its end was reported: report it now,
    // once, so that what was kept for it is released. Receivers get the address
    // only; the object is being destroyed.
    if (nochLaufend)
        emit threadFinished(eintrag.thread, eintrag.typ);
}
