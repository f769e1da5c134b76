#include "widgets/tzbusystatus.h"

#include "utils/tzfensterbezug.h"
#include "utils/tzgeheimnisspeicher.h"
#include "utils/tzwarten.h"
#include "widgets/tzblockdialog.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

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

// Per open level, what the waits begun under it wait for: its own text (a
// level without one names nothing of its own). Never destroyed: levels
// still open as the program ends must not reach the waits' lists of the
// thread, which are gone by then.
std::vector<std::unique_ptr<TzWarten::Anliegen>> &busyAnliegen()
{
    static auto *anliegen = new std::vector<std::unique_ptr<TzWarten::Anliegen>>;
    return *anliegen;
}

// Per open level, the window that waited for the user as it began (null:
// none but the popup): a window that comes up later, during the level (a
// box the work asks), is one the user must answer before the level can go
// on.
std::vector<QPointer<QWidget>> &busyFragen()
{
    static auto *fragen = new std::vector<QPointer<QWidget>>;
    return *fragen;
}

// The window that waits for the user now, the popup aside.
QWidget *fragendesFenster()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal == busyPopup)
        return busyFragen().empty() ? nullptr : busyFragen().back().data();
    return modal;
}

// The popup shows the text and takes the user's input from the other
// windows, but never from a window that came up during the open level and
// waits for his answer: over it, it would take every key and click until
// the level ends, which waits for that answer. It then keeps the text for
// later.
// The popup is made when a level first has a text to show: most levels have
// none, and a dialog made and destroyed around each of them costs a step of
// the clerk's typing more than the step itself.
void zeigePopup(const QString &text)
{
    if (!busyPopup) {
        busyPopup = new TzBlockDialog(nullptr);
        Tz::markiereOhneBezug(busyPopup);
    }
    QWidget *frage = fragendesFenster();
    if (!busyPopup->isVisible() && frage && frage != busyFragen().back()) {
        busyPopup->setText(text);
        return;
    }
    busyPopup->show();
    busyPopup->setText(text);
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
        busyAnliegen().push_back(text.isEmpty() ? nullptr : std::make_unique<TzWarten::Anliegen>(text));
        busyFragen().push_back(fragendesFenster());
        if (text.isEmpty() && !texte.isEmpty())
            text = texte.last();
        texte.append(text);
    } else if (busyZaehler > 0) {
        --busyZaehler;
        QApplication::restoreOverrideCursor();
        texte.removeLast();
        busyAnliegen().pop_back();
        busyFragen().pop_back();
        if (!texte.isEmpty())
            text = texte.last();
    }

    if (busyZaehler == 0) {
        delete busyPopup;
        busyPopup = nullptr;
        texte.clear();
        busyAnliegen().clear();
        busyFragen().clear();
    } else if (!text.isEmpty()) {
        zeigePopup(text);
    } else if (busyPopup) {
        busyPopup->hide();
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void setBusyText(QString text)
{
    text = text.trimmed();
    if (busyZaehler > 0 && !text.isEmpty()) {
        busyTexte().last() = text;
        // The level whose text the popup showed names the waits anew: an
        // inner one without a text of its own showed the outer one's.
        auto &ebenen = busyAnliegen();
        auto eigene = std::find_if(ebenen.rbegin(), ebenen.rend(), [](const auto &anliegen) { return bool(anliegen); });
        if (eigene != ebenen.rend())
            (*eigene)->setText(text);
        else
            ebenen.back() = std::make_unique<TzWarten::Anliegen>(text);
        zeigePopup(text);
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QWidget *getBusyFenster()
{
    return busyPopup && busyPopup->isVisible() && !busyTexte().isEmpty() && !busyTexte().last().isEmpty()
               ? busyPopup
               : nullptr;
}

} // namespace Tz
