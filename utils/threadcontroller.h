#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

class QThread;
class TzThread;

// Registry of the process's worker threads. It creates them by type with a
// recognisable object name, remembers which are running and reports each
// thread once when it has finished, so that per-thread resources (database
// connections, settings objects) can be released. Finished threads delete
// themselves.
class ThreadController : public QObject
{
    Q_OBJECT

public:
    // A fixed underlying type: a number read back that names no thread (from
    // a queued signal, a setting) is a value of the type, to be refused.
    enum ThreadTyp : int {
        SessionControlWorker = 0,
        TecDocArtikelInfoFetcher = 1,
        UpdateWorker = 2,
        CronJobWorker = 3,
        PelmoraWorker = 4,
        PaymentWorker = 5,
        BarcodeScanner = 6,
        AppChannelController = 7,
        OPFExportArtikelWorker = 8,
        FaviconWorker = 9
    };
    Q_ENUM(ThreadTyp)

    static ThreadController *instance();

    // A new thread, not started and without parent; null for an unknown type.
    static TzThread *createThread(ThreadTyp typ);
    static QString getThreadName(ThreadTyp typ);

    // Threads created and not yet finished, and finished ones not yet deleted.
    QList<QThread *> getLaufendeThreads() const;
    QList<QThread *> getBeendeteThreads() const;

signals:
    void threadFinished(QThread *thread, ThreadController::ThreadTyp typ);

private slots:
    void slotThreadFinished();
    void slotThreadDestroyed(QObject *objekt);

private:
    explicit ThreadController(QObject *parent = nullptr);

    void registriere(TzThread *thread, ThreadTyp typ);

    // The thread pointer is taken while the thread is whole. Its destroyed()
    // signal only gives the QObject part, which must not be cast back to a
    // QThread then: the QThread part is already gone.
    struct Eintrag
    {
        QThread *thread = nullptr;
        ThreadTyp typ = SessionControlWorker;
    };
    static QList<QThread *> threadsIn(const QHash<QObject *, Eintrag> &register_);

    // Guards both registers. Threads are kept by address only: a thread that
    // is being destroyed must not be touched.
    mutable QMutex m_registerLock;
    QHash<QObject *, Eintrag> m_laufend;
    QHash<QObject *, Eintrag> m_beendet;
};

Q_DECLARE_METATYPE(ThreadController::ThreadTyp)
