#pragma once

// Another program on the test's X server beside the client, as a clerk has
// a mail program or a browser open beside it: the client's window loses the
// keyboard to it and gets it back. For the tests whose name contains
// "xtasten", which run on a private Xvfb, with a window manager or without.

#include <QProcess>

class QWidget;

class FremdProgramm
{
public:
    // Starts the other program (xmessage, of x11-utils) and waits until its
    // window shows; start it before the test's window, which a window
    // manager would otherwise leave without the keyboard.
    FremdProgramm();
    ~FremdProgramm();
    FremdProgramm(const FremdProgramm &) = delete;
    FremdProgramm &operator=(const FremdProgramm &) = delete;

    // Its window shows on the X server.
    bool isDa() const { return m_fenster != 0; }

    // The clerk goes to the other program and comes back to the window.
    // Under a window manager: Alt+Tab there (the manager takes the chord,
    // the program sees Alt go down first) and a click on the window's title
    // bar back. Without one, the program sees the same: Alt goes down, the
    // keyboard goes to the other program's window, and a click into the
    // window's top left corner takes it back. True once the window is
    // active again.
    bool wegUndZurueck(QWidget *fenster);

private:
    QProcess m_prozess;
    unsigned long m_fenster = 0;
};
