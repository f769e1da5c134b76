#pragma once

#include <QByteArray>
#include <QString>

// A key of the X server's keyboard as the program's X connection reads it,
// before Qt hands it to a window: for the few places that must see keys Qt
// would drop (a window that a modal one blocks gets none).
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

    // Reads a key press or release from a native event of the xcb platform;
    // false for any other event.
    static bool lies(const QByteArray &typ, void *nachricht, TzXTaste *taste);
};
