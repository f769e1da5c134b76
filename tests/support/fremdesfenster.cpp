/*
 * Runs xmessage as a child process for the lifetime of the object and recognises its window by
 * title. The constructor only launches it, so warteBisDa() has to succeed before
 * wechsleHinUndZurueck() has a window to switch to. The window is looked for in the X server's
 * window tree, while the switch is judged by what Qt reports of the client's window: activation
 * lost, activation back, same focus widget.
 */
#include "tests/support/fremdesfenster.h"

#include "tests/support/xtastatur.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <X11/Xlib.h>

namespace {

// Whether a window of that title is shown below the X window (a window
// manager puts it into a frame of its own).
bool zeigtFenster(Display *anzeige, Window fenster, const QByteArray &titel)
{
    // XFetchName allocates the name, so it is freed here. A title that differs, or attributes that
    // cannot be read, lead on to the children; a matching window answers at once by its map state.
    char *name = nullptr;
    if (XFetchName(anzeige, fenster, &name) && name) {
        const bool gleich = titel == name;
        XFree(name);
        XWindowAttributes attribute;
        if (gleich && XGetWindowAttributes(anzeige, fenster, &attribute))
            return attribute.map_state == IsViewable;
    }
    Window wurzel = 0;
    Window eltern = 0;
    Window *kinder = nullptr;
    unsigned int anzahl = 0;
    if (!XQueryTree(anzeige, fenster, &wurzel, &eltern, &kinder, &anzahl))
        return false;
    bool da = false;
    // Goes depth first and stops at the first hit: from the root through a manager's frame to the
    // window inside it.
    for (unsigned int i = 0; i < anzahl && !da; ++i)
        da = zeigtFenster(anzeige, kinder[i], titel);
    if (kinder)
        XFree(kinder);
    return da;
}

// Alt+Tab as a hand presses it: Alt held, Tab pressed and let go, Alt let go.
void altTab(XTastatur &tastatur)
{
    tastatur.druecke({{QStringLiteral("Alt_L"), true, 0},
                      {QStringLiteral("Tab"), true, 30},
                      {QStringLiteral("Tab"), false, 30},
                      {QStringLiteral("Alt_L"), false, 30}});
}

} // namespace

// The process id in the title keeps tests that share an X server from finding each other's window.
FremdesFenster::FremdesFenster()
    : m_titel(QStringLiteral("Anderes Programm %1").arg(QCoreApplication::applicationPid()))
{
    m_prozess.setProgram(QStringLiteral("xmessage"));
    // In a corner, out of the way of the client's windows.
    m_prozess.setArguments({QStringLiteral("-title"), m_titel, QStringLiteral("-geometry"), QStringLiteral("-0-0"),
                            QStringLiteral("Ein anderes Programm")});
    m_prozess.setProcessChannelMode(QProcess::ForwardedChannels);
    m_prozess.start();
}

FremdesFenster::~FremdesFenster()
{
    if (m_prozess.state() == QProcess::NotRunning)
        return;
    m_prozess.kill();
    // Waits so that the child has ended before QProcess is destroyed.
    m_prozess.waitForFinished(5000);
}

bool FremdesFenster::mitFenstermanager()
{
    return !qEnvironmentVariableIsEmpty("KORDO_TEST_FENSTERMANAGER");
}

bool FremdesFenster::warteBisDa(int millisekunden)
{
    // The limit applies to the start and again to the window, so the default can take up to 20
    // seconds in all.
    if (!m_prozess.waitForStarted(millisekunden))
        return false;
    Display *anzeige = XOpenDisplay(nullptr);
    if (!anzeige)
        return false;
    const QByteArray titel = m_titel.toLocal8Bit();
    const bool da = QTest::qWaitFor(
        [&]() {
            return m_prozess.state() == QProcess::Running
                && zeigtFenster(anzeige, DefaultRootWindow(anzeige), titel);
        },
        millisekunden);
    XCloseDisplay(anzeige);
    return da;
}

QString FremdesFenster::wechsleHinUndZurueck(XTastatur &tastatur, QWidget *fenster)
{
    if (!fenster->isActiveWindow())
        return QStringLiteral("the window was not active before Alt+Tab");
    // Null when nothing had the focus; the last wait then expects no focus widget again.
    const QPointer<QWidget> fokus = QApplication::focusWidget();
    altTab(tastatur);
    if (!QTest::qWaitFor([fenster]() { return !fenster->isActiveWindow(); }, 10000))
        return QStringLiteral("Alt+Tab did not leave the window");
    altTab(tastatur);
    if (!QTest::qWaitFor([fenster]() { return fenster->isActiveWindow(); }, 10000))
        return QStringLiteral("Alt+Tab did not come back to the window");
    if (!QTest::qWaitFor([&fokus]() { return QApplication::focusWidget() == fokus; }, 5000))
        return QStringLiteral("the keyboard came back to %1, not to %2")
            .arg(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("nothing"),
                 fokus ? fokus->objectName() : QStringLiteral("nothing"));
    return QString();
}
