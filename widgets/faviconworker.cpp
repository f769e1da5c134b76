#include "widgets/faviconworker.h"

#include "utils/tzfavicon.h"
#include "utils/tzprocess.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QThread>

namespace {

bool isInterrupted()
{
    return QThread::currentThread()->isInterruptionRequested();
}

} // namespace

FaviconWorker::FaviconWorker(int size, QObject *parent)
    : QObject(parent)
    , m_size(size)
{
}

FaviconWorker::~FaviconWorker() = default;

void FaviconWorker::setUrls(const QMap<int, QUrl> &urls)
{
    m_items = urls;
}

void FaviconWorker::setUrl(int itemEnum, const QUrl &url)
{
    m_items.insert(itemEnum, url);
}

QSet<int> FaviconWorker::getItemEnums() const
{
    QSet<int> enums;
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        enums.insert(it.key());
    return enums;
}

void FaviconWorker::removeItemEnums(const QSet<int> &itemEnums)
{
    for (int itemEnum : itemEnums)
        m_items.remove(itemEnum);
}

QSemaphore *FaviconWorker::getSemaphore()
{
    static QMutex semaphoreLock;
    static QSemaphore *semaphore = nullptr;
    QMutexLocker locker(&semaphoreLock);
    if (!semaphore)
        semaphore = new QSemaphore(5);
    return semaphore;
}

void FaviconWorker::slotStart()
{
    QSemaphore *semaphore = getSemaphore();
    // A worker whose combo goes away while it still waits for a permit must
    // end at once: the combo waits for its threads, and the permits may be
    // held by slow sites of other combos for seconds.
    bool permit = false;
    while (!permit && !isInterrupted())
        permit = semaphore->tryAcquire(1, permitPruefIntervallMs);
    if (permit) {
        ladeFavicons();
        semaphore->release();
    }
    // Results went out by queued signals already, so the loop may end now.
    QThread *thread = QThread::currentThread();
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || thread != app->thread())
        thread->quit();
}

void FaviconWorker::ladeFavicons()
{
    if (isInterrupted())
        return;
    const QMap<int, QUrl> items = m_items;
    QList<int> reihenfolge;
    QList<int> ungecacht;
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        if (hasFavicon(it.value(), m_size))
            reihenfolge.append(it.key());
        else
            ungecacht.append(it.key());
        if (isInterrupted())
            return;
    }
    // Cached favicons come at once; the sites are asked in random order, so
    // that one slow site does not always hold up the same items.
    reihenfolge.append(Tz::shuffleList(ungecacht));

    for (int itemEnum : qAsConst(reihenfolge)) {
        if (isInterrupted())
            return;
        const TzImage bild = loadFavicon(items.value(itemEnum), m_size);
        if (bild.isNull())
            continue;
        if (isInterrupted())
            return;
        emit imageReceived(itemEnum, bild);
    }
}

FaviconWorkerWeb::FaviconWorkerWeb(int size, QObject *parent)
    : FaviconWorker(size, parent)
{
}

bool FaviconWorkerWeb::hasFavicon(const QUrl &, int)
{
    return false;
}

TzImage FaviconWorkerWeb::loadFavicon(const QUrl &url, int size)
{
    return TzImage(Tz::getWebsiteIcon(url, size, 1));
}
