#pragma once

// Another program on the test's X server beside the client, as a clerk has
// a mail program or the merchandise system open beside it: the client's
// window loses the activation and the keyboard to it and gets them back.
// It is a separate X client (xmessage, of Debian's x11-utils). For the
// tests whose name contains "xtasten", which run on a private Xvfb, with a
// window manager (KORDO_TEST_FENSTERMANAGER, runtest --fenstermanager) or
// without.

#include <QProcess>
#include <QString>

class QWidget;

class FremdProgramm
{
public:
    // Starts the other program and waits until its window shows; start it
    // before the test's window, which a window manager would otherwise
    // leave without the keyboard.
    FremdProgramm();
    ~FremdProgramm();
    FremdProgramm(const FremdProgramm &) = delete;
    FremdProgramm &operator=(const FremdProgramm &) = delete;

    // Whether the tests run under a window manager, where Alt+Tab switches
    // between the programs' windows.
    static bool mitFenstermanager();

    // Its window shows on the X server.
    bool isDa() const { return m_fenster != 0; }

    // How the clerk comes back to the client's window.
    enum class Zurueck {
        Klick, // a click on the title bar the window manager drew (without one: into the window's corner)
        AltTab // Alt+Tab again (only under a window manager)
    };

    // The clerk goes to the other program and comes back to the window.
    // Under a window manager he goes there with Alt+Tab (the manager takes
    // the chord, the program sees Alt go down first); without one, the
    // program sees the same: Alt goes down and the keyboard goes to the
    // other program's window. Once back, the window is active again and,
    // under a window manager, the keyboard is where it was before. What
    // went wrong, or nothing.
    QString wegUndZurueck(QWidget *fenster, Zurueck zurueck = Zurueck::Klick);

private:
    QProcess m_prozess;
    unsigned long m_fenster = 0;
};
