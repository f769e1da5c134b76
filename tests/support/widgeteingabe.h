#pragma once

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

#include "utils/tzmeldung.h"

class QWidget;

// Typing and looking at widgets the way a user does, for the widget tests.
namespace WidgetEingabe {

// Types the text key by key; letters beyond ASCII go as key events with
// their text, line breaks as Return.
void tippe(QWidget *widget, const QString &text);

// Types the text as a keyboard or a scanner does: each key goes into the
// window system's queue, which the program reads when it next takes input
// (not while it waits with input held back), and reaches the window that
// has the keyboard at that moment (a window a modal one blocks gets only
// the shortcut offer). Line breaks go as Return, '\b' as Backspace,
// capitals with Shift. Nothing is delivered before the call returns.
void tippeInsFenstersystem(const QString &text);
// Whether the window system's queue still holds something the program has
// not read (keys typed that way among it).
bool hatWartendeTasten();
// The window gets the keyboard back, as a window manager gives it to the
// window below a dialog that closed: through the window system's queue, so
// keys typed before still go where they went, and those typed after reach it.
// (The offscreen platform has no window manager: without this, keys typed
// after a dialog closed reach no window.)
void gibTastaturZurueck(QWidget *fenster);
// Qt hears that no window of the program has the keyboard, whatever the
// window system does (as when it missed the window manager's word that a
// window got it back): no window is active, in Qt's view, once this returns.
void vergissAktivesFenster();

// Clicks a widget where a user would: check boxes and radio buttons on their
// box (a stretched one has room right of its text that does not toggle it),
// anything else in its middle.
void klicke(QWidget *widget);

// With KORDO_BILDER set, the widget as the user sees it goes there as a PNG
// named after the name; without it nothing happens.
void bild(QWidget *widget, const QString &name);
// With KORDO_BILDER set, the whole screen goes there as a PNG (the windows
// as they stand on an X server, with the dialogs over the main window).
void bildschirm(const QString &name);
// With KORDO_BILDER set, the box is shown as the user sees it and the screen
// taken with it before it closes; without it nothing happens.
void bildVonBox(const TzMeldung::Box &box, const QString &name);
// The text of a box as the user reads it: the program's own rich text as Qt
// draws it (tags gone, a picture one character), any other as it is.
QString angezeigterText(const TzMeldung::Box &box);

// Qt's font on an X11 screen without a desktop theme (9 pt, what the
// screenshots under Xvfb show) for the time of a test that measures a
// window's layout: the offscreen platform's own 12 pt makes every text a
// third wider than the user sees it. A desktop whose theme sets a larger
// font (10 or 11 pt) is tried with that size.
class DesktopSchrift
{
public:
    explicit DesktopSchrift(qreal punkte = 9);
    ~DesktopSchrift();
    DesktopSchrift(const DesktopSchrift &) = delete;
    DesktopSchrift &operator=(const DesktopSchrift &) = delete;

private:
    QFont m_vorher;
};

// Runs the dialog's exec() and, once it is shown, the action that plays the
// user. A dialog the action left open is rejected, so a test that misses its
// button fails instead of hanging; open then tells it was still shown.
int fuehreAus(QDialog *dialog, const std::function<void()> &aktion, bool *offen = nullptr);

// Plays the user in the next modal dialog of that class once it is shown; a
// dialog the action left open is rejected. gesehen tells whether it came.
// It looks with short timers, never with a waiting loop of its own, so that a
// dialog opened later from further up the stack can still be found. The
// looking ends with the context object (the dialog that opens the other), so
// that nothing of one test reaches into the next.
template <typename Dlg>
void imNaechstenDialog(QObject *kontext, const std::function<void(Dlg *)> &aktion, bool *gesehen = nullptr,
                       int versuche = 500)
{
    if (gesehen)
        *gesehen = false;
    QTimer::singleShot(10, kontext, [kontext, aktion, gesehen, versuche]() {
        Dlg *dlg = qobject_cast<Dlg *>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isVisible()) {
            if (versuche > 0)
                imNaechstenDialog<Dlg>(kontext, aktion, gesehen, versuche - 1);
            return;
        }
        if (gesehen)
            *gesehen = true;
        aktion(dlg);
        if (dlg->isVisible())
            static_cast<QDialog *>(dlg)->reject();
    });
}

} // namespace WidgetEingabe
