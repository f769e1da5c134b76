#pragma once

// Another program's window on the test's X server, as the clerk's desktop
// has one beside the client (a mail program, the merchandise system), for
// the tests that leave the client's window with Alt+Tab and come back. It
// is a separate X client (xmessage of Debian's x11-utils), so its window
// takes the X server's activation from the client's as another program's
// does. Alt+Tab means something only under a window manager
// (KORDO_TEST_FENSTERMANAGER, runtest --fenstermanager).

#include <QProcess>
#include <QString>

class QWidget;
class XTastatur;

class FremdesFenster
{
public:
    // Starts the program; its window is up once isDa() says so.
    FremdesFenster();
    // Ends the program.
    ~FremdesFenster();
    FremdesFenster(const FremdesFenster &) = delete;
    FremdesFenster &operator=(const FremdesFenster &) = delete;

    // Whether the tests run under a window manager, where Alt+Tab switches
    // between the programs' windows.
    static bool mitFenstermanager();

    // Waits until the window is shown on the X server (under a window
    // manager: managed, with its frame); false when it did not come.
    bool warteBisDa(int millisekunden = 10000);

    // Alt+Tab as a hand types it through the X server: to this program's
    // window, until the client's window (fenster) has lost the activation,
    // and Alt+Tab again back to it, until it has the activation again and
    // the keyboard is where it was. What went wrong, or nothing.
    QString wechsleHinUndZurueck(XTastatur &tastatur, QWidget *fenster);

private:
    QProcess m_prozess;
    QString m_titel;
};
