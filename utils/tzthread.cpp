/*
 * Leaves the thread's event loop quitVerzoegerungMs after slotQuit is called.
 */
#include "utils/tzthread.h"

#include <QTimer>

TzThread::TzThread(QObject *parent)
    : QThread(parent)
{
}

void TzThread::slotQuit()
{
    QTimer::singleShot(quitVerzoegerungMs, this, &QThread::quit);
}
