#pragma once

#include <QByteArray>
#include <QString>

// A key of the X server's keyboard as the program's X connection reads it,
// before Qt hands it to a window: for the few places that must see keys Qt
// would drop (a window that a modal one blocks gets none).
class QWindow;

struct TzXTaste
{
    bool gedrueckt = false;
    // The X window the server sent it to, and the server's time of it.
    quintptr fenster = 0;
    unsigned long zeit = 0;
    // Return, Enter of the number block and Backspace as their Qt key;
    // other keys as their text (empty for keys without one, or with Control
    // or Alt held).
    int key = 0;
    QString text;
    // The X key symbol.
    unsigned long symbol = 0;

    // A function key (F1 to F35) as its Qt key; 0 for any other.
    int getFunktionsTaste() const;
    // The modifiers the X server sent with the key of the native event
    // (Shift, Control, Alt).
    static Qt::KeyboardModifiers getModifiers(void *nachricht);

    // Reads a key press or release from a native event of the xcb platform;
    // false for any other event.
    static bool lies(const QByteArray &typ, void *nachricht, TzXTaste *taste);
    // Sends the key of the native event (as lies read it) to another X
    // window of the program: Qt then gives it to that window, as if the
    // server had sent it there.
    static void lenkeUm(void *nachricht, quintptr fenster);
    // Gives the key of the native event (as lies read it into taste) to that
    // window of the program as the window system's key, with its X time,
    // key code and modifiers, whichever window Qt holds to have the
    // keyboard: one the window manager has yet to give it. False for a key
    // without text that is no Return, Enter or Backspace.
    static bool gibAn(void *nachricht, const TzXTaste &taste, QWindow *fenster);

    // The text of the key of that X key code with the modifiers the X server
    // sent with it (Shift among them), as lies reads it; false without an X
    // connection. Qt reads a key's text against its own record of Shift,
    // which it keeps from notes of their own: while the program takes no
    // input (a wait for a server), it reads those notes and leaves the keys
    // for later, and then gives a capital typed meanwhile in small letters.
    static bool textMit(quint32 keyCode, quint32 modifiers, QString *text);

    // The X server's time now, by a round trip to it; 0 without an X
    // connection.
    static unsigned long serverZeit();
    // The X server's time of the last key or button the user pressed in the
    // program, as the program has read it; 0 without an X connection.
    static unsigned long letzteEingabe();
    // How many ms the first X time is later than the second; the server's
    // clock counts milliseconds in 32 bits and wraps.
    static qint32 abstand(unsigned long zeit, unsigned long vorher);
};
