#pragma once

#include "widgets/import/dlgnummernamenauswahl.h"

#include <QApplication>
#include <QTimer>

#include <functional>

// Plays the user in the next number/name selection dialog that opens
// modally; a dialog the action leaves open is cancelled.
inline void imAuswahlDialog(const std::function<void(DlgNummerNamenAuswahl *)> &aktion)
{
    auto *timer = new QTimer();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, aktion]() {
        auto *dlg = qobject_cast<DlgNummerNamenAuswahl *>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        timer->stop();
        timer->deleteLater();
        aktion(dlg);
        if (dlg->isVisible())
            dlg->reject();
    });
    timer->start();
}
