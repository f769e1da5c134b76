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
        m_laufend.insert(thread, typ);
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

QList<QThread *> ThreadController::getLaufendeThreads() const
{
    QMutexLocker locker(&m_registerLock);
    QList<QThread *> threads;
    for (auto it = m_laufend.cbegin(); it != m_laufend.cend(); ++it)
        threads << static_cast<QThread *>(it.key());
    return threads;
}

QList<QThread *> ThreadController::getBeendeteThreads() const
{
    QMutexLocker locker(&m_registerLock);
    QList<QThread *> threads;
    for (auto it = m_beendet.cbegin(); it != m_beendet.cend(); ++it)
        threads << static_cast<QThread *>(it.key());
    return threads;
}

void ThreadController::slotThreadFinished()
{
    // The thread may have been deleted before this queued call arrived; then
    // slotThreadDestroyed has taken it out already and the address is not used.
    QObject *absender = sender();
    ThreadTyp typ;
    {
        QMutexLocker locker(&m_registerLock);
        auto it = m_laufend.find(absender);
        if (it == m_laufend.end())
            return;
        typ = it.value();
        m_laufend.erase(it);
        m_beendet.insert(absender, typ);
    }
    // Emitted without the lock, so a receiver may call back into the controller.
    auto *thread = static_cast<QThread *>(absender);
    emit threadFinished(thread, typ);
    thread->deleteLater();
}

void ThreadController::slotThreadDestroyed(QObject *objekt)
{
    bool nochLaufend = false;
    ThreadTyp typ = SessionControlWorker;
    {
        QMutexLocker locker(&m_registerLock);
        m_beendet.remove(objekt);
        auto it = m_laufend.find(objekt);
        if (it != m_laufend.end()) {
            nochLaufend = true;
            typ = it.value();
            m_laufend.erase(it);
        }
    }
    // A thread deleted by its owner before its end was reported: report it now,
    // once, so that what was kept for it is released.
    if (nochLaufend)
        emit threadFinished(static_cast<QThread *>(objekt), typ);
}
