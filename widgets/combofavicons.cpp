/*
 * Loads the favicons of a combo's rows in worker threads and paints them as they arrive.
 * startFaviconWorker first gives the rows what is already known, then strips the worker of ids in
 * m_requested or m_pictures and starts a thread for the rest. Results come back through queued
 * signals, so m_pictures and the rows are touched only in the combo's own thread.
 */
#include "widgets/combofavicons.h"

#include "utils/threadcontroller.h"
#include "utils/tzprocess.h"
#include "utils/tzthread.h"
#include "widgets/faviconworker.h"

#include <QPixmap>
#include <QThread>

ComboFavicons::ComboFavicons(QWidget *parent)
    : TzComboBox(parent)
{
    qRegisterMetaType<TzImage>("TzImage");
    setRowHeight(qMax(17, getRowHeight() + 1));
}

ComboFavicons::~ComboFavicons()
{
    // All threads are told to stop before the first wait, so they wind down side by side and not
    // one after the other.
    for (const QPointer<QThread> &thread : qAsConst(m_threads)) {
        if (thread)
            thread->requestInterruption();
    }
    // Interrupted workers stop within one check: while waiting for a permit,
    // between favicons and inside a running web request.
    for (const QPointer<QThread> &thread : qAsConst(m_threads)) {
        if (thread)
            thread->wait();
    }
}

QString ComboFavicons::getCacheKey(int itemEnum) const
{
    return getCacheKeyPrefix() + QLatin1Char('_') + QString::number(itemEnum);
}

int ComboFavicons::getThreadCount() const
{
    int anzahl = 0;
    for (const QPointer<QThread> &thread : m_threads) {
        if (thread)
            ++anzahl;
    }
    return anzahl;
}

void ComboFavicons::startFaviconWorker(FaviconWorker *worker)
{
    if (!worker)
        return;

    const int groesse = getFaviconSize();
    const QPixmap platzhalter = QPixmap::fromImage(Tz::getFarbBild(groesse, groesse));
    const QString prefix = getCacheKeyPrefix();
    const QList<int> itemEnums = getItemEnums();
    for (int itemEnum : itemEnums) {
        if (hasItemPixmap(itemEnum))
            continue;
        const auto bild = m_pictures.constFind(itemEnum);
        // A loaded favicon gets a cache key of its own, while the placeholder is the same picture
        // for each row and goes under the bare prefix.
        if (bild != m_pictures.cend())
            setItemPixmap(itemEnum, QPixmap::fromImage(*bild), getCacheKey(itemEnum));
        else
            setItemPixmap(itemEnum, platzhalter, prefix);
    }

    // With 1 and 2 requested earlier, a worker for 2 and 3 is left with 3 alone.
    worker->removeItemEnums(m_requested);
    worker->removeItemEnums(QSet<int>(m_pictures.keyBegin(), m_pictures.keyEnd()));
    const QSet<int> offen = worker->getItemEnums();
    if (offen.isEmpty()) {
        delete worker;
        return;
    }
    // Noted before the thread runs, so a second call in the meantime does not ask again. Ids are
    // not taken out here, so a favicon that failed is not retried either.
    m_requested.unite(offen);

    TzThread *thread = ThreadController::createThread(ThreadController::FaviconWorker);
    m_threads.append(thread);
    // An object with a parent cannot change threads.
    worker->setParent(nullptr);
    worker->moveToThread(thread);
    connect(thread, &QThread::started, worker, &FaviconWorker::slotStart);
    connect(worker, &FaviconWorker::imageReceived, this, &ComboFavicons::slotImageReceived, Qt::QueuedConnection);
    connect(thread, &QThread::finished, this, &ComboFavicons::slotRemoveThread, Qt::QueuedConnection);
    // The worker lives in the thread that ends, and Qt still carries out such deferred deletions
    // when a thread finishes.
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    thread->start(QThread::InheritPriority);
}

void ComboFavicons::slotImageReceived(int itemenum, TzImage image)
{
    if (image.isNull())
        return;
    m_pictures.insert(itemenum, image);
    setItemPixmap(itemenum, QPixmap::fromImage(image), getCacheKey(itemenum));
}

void ComboFavicons::slotRemoveThread()
{
    QObject *absender = sender();
    // Walking backwards keeps the remaining indexes right after a removal. Entries whose thread
    // was already deleted are null and go as well.
    for (int i = m_threads.size() - 1; i >= 0; --i) {
        if (!m_threads.at(i) || m_threads.at(i).data() == absender)
            m_threads.removeAt(i);
    }
}
