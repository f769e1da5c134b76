#pragma once

#include <QThread>

// A worker thread as the thread controller makes it: a plain event loop that
// the worker objects moved onto it run in.
class TzThread : public QThread
{
    Q_OBJECT

public:
    explicit TzThread(QObject *parent = nullptr);

    // Delay with which slotQuit leaves the event loop, so that queued replies
    // of the worker still go out.
    static constexpr int quitVerzoegerungMs = 500;

public slots:
    void slotQuit();
};
