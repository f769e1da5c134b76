#include "widgets/tzbusystatus.h"

#include "utils/tzfensterbezug.h"
#include "utils/tzgeheimnisspeicher.h"
#include "widgets/tzblockdialog.h"

#include <QApplication>
#include <QStringList>

namespace {

// The busy state lives on the GUI thread only, so it needs no lock. The size
// of the text stack always equals the number of open levels.
int busyZaehler = 0;
TzBlockDialog *busyPopup = nullptr;

QStringList &busyTexte()
{
    static QStringList texte;
    return texte;
}

// A wait for the desktop's keyring shows like any other longer operation; a
// program without widgets (the demo server) shows nothing, as it cannot
// create the popup.
void zeigeSchluesselbundWarten(bool warten, const QString &text)
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        Tz::setBusyStatus(warten, text);
}

[[maybe_unused]] const bool schluesselbundAnzeige =
    (TzGeheimnisSpeicher::setWarteAnzeige(zeigeSchluesselbundWarten), true);

} // namespace

namespace Tz {

void setBusyStatus(bool busy, QString text)
{
    QStringList &texte = busyTexte();
    text = text.trimmed();
    if (busy) {
        ++busyZaehler;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (text.isEmpty() && !texte.isEmpty())
            text = texte.last();
        texte.append(text);
    } else if (busyZaehler > 0) {
        --busyZaehler;
        QApplication::restoreOverrideCursor();
        texte.removeLast();
        if (!texte.isEmpty())
            text = texte.last();
    }

    if (busyZaehler == 0) {
        delete busyPopup;
        busyPopup = nullptr;
        texte.clear();
    } else {
        if (!busyPopup) {
            busyPopup = new TzBlockDialog(nullptr);
            Tz::markiereOhneBezug(busyPopup);
        }
        if (!text.isEmpty()) {
            busyPopup->show();
            busyPopup->setText(text);
        } else {
            busyPopup->hide();
        }
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void setBusyText(QString text)
{
    text = text.trimmed();
    if (busyZaehler > 0 && !text.isEmpty()) {
        busyTexte().last() = text;
        if (busyPopup) {
            busyPopup->show();
            busyPopup->setText(text);
        }
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace Tz
