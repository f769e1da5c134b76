#pragma once

class QWidget;

// Which window a message box or a dialog belongs to, and dialogs that open
// centred on it. A box that asks about the main window must stand over the
// main window, also where no window manager says which window is active, and
// also while the busy popup is up.
namespace Tz {

// The window that new boxes and dialogs belong to: the open modal dialog,
// else the active window, else the visible main window, else another
// visible window. Windows marked with markiereOhneBezug and the asking
// widget itself (ausser) never count. Null when no window is shown.
QWidget *getBezugsfenster(const QWidget *ausser = nullptr);

// Moves the dialog so that it stands centred on the window, inside the
// available area of the window's screen.
void zentriere(QWidget *dialog, const QWidget *fenster);

// Marks a window that no box or dialog belongs to (the busy popup).
void markiereOhneBezug(QWidget *fenster);

// From now on every dialog opens centred on the window it belongs to: its
// parent's window, or without a parent the window getBezugsfenster names
// (Qt would take the screen's centre), kept on that window's screen, and
// stays centred while it settles its size after showing, until the user
// moves it. A dialog the program placed keeps its place. Needs the
// application object; a second call does nothing.
void installDialogZentrierung();

// From now on a window that closes while it has the keyboard gives it back
// to the window it came from: the one that had the keyboard as it showed
// (or was being given it back then), or, when that one has closed
// meanwhile, the one it came from in turn; else its parent's window, else
// the window getBezugsfenster names; one that a modal dialog still open
// blocks gives way to that dialog. Without a window manager (an X session
// of a kiosk, Xvfb) the keyboard stayed with no window, and neither keys nor
// shortcuts reached the program until the user clicked into a window. A
// window manager does so by itself, but only once it has seen the window
// go, which on a busy machine takes a while: on X11 the closing window
// hands the X server's keyboard on itself before it goes, so that no key
// typed meanwhile reaches no window (a scanner's code typed on as the window
// of a wait closes). Keys the X server still gave the closing window (F12
// pressed with the Return that answered a box) wait until a window of the
// program has the keyboard again, however long the window system takes or
// the clerk stays in another program, and act there in the order typed,
// ahead of the keys typed after them; should the window they were typed for
// close first, they are dropped, and the log names them. Needs the
// application object; a second call does nothing.
void installTastaturRueckgabe();

// From now on a click the window system hands on only after keys typed
// after it (a window manager that holds each click on a window until it has
// raised that window lets the keys typed meanwhile through at once, on a
// busy machine a good while before the click) acts before them, as it was
// made: what those keys typed into a text field of the clicked window is
// taken back, so that the click finds the field as the clerk left it, and
// the keys come again right after the click, in the order typed, where the
// keyboard is then. "Meyer", a click on "Senden" and the next number typed
// at once sent the order for "Meyerb". Only keys that all went into text
// fields are taken back, and only those typed at most 2 s after the click,
// as the X server's times have it. Needs the application object on X11; a
// second call does nothing.
void installSpaeterKlick();

// Every time the window shows, the first time and whenever the program shows
// it again (a window it keeps for the whole run, the parts catalogue), the
// keyboard starts in its first field, the text there marked, so that the
// clerk's next code takes its place. A focus set in the window's
// constructor counts only for the first showing: shown again, the window
// kept the keyboard on the button that had closed it, where a code typed
// went nowhere and a space closed the window again.
void setErstesFeld(QWidget *fenster, QWidget *feld);

// Brings the window before the user, on top of the program's windows and
// active (asking the window manager where one runs): shown, or, where it
// stands already behind another window (the user clicked the window under
// it, or went there with Alt+Tab), raised with the keyboard in its first
// field as at a new showing (setErstesFeld). Raised alone, it kept the
// keyboard where it had last stood.
void zeigeVorn(QWidget *fenster);

} // namespace Tz
