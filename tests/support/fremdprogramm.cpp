/*
 * Starts xmessage and keeps the X id of its window, where zero means that it did not show.
 * wegUndZurueck() then plays one trip away and back, and waits after each half until Qt reports
 * the changed activation, so that the input for the return is not sent while the client's window
 * is still active. Failures come back as text that includes the message of the wait; an empty
 * string means success.
 */
#include "tests/support/fremdprogramm.h"

#include "tests/support/xtastatur.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>

namespace {

// The resource name the other program's window goes by.
const QString kFremdName = QStringLiteral("kordofremd");

// Alt+Tab as a hand presses it: Alt held, Tab pressed and let go, Alt let go.
void altTab(XTastatur &tastatur)
{
    tastatur.druecke({{QStringLiteral("Alt_L"), true, 0},
                      {QStringLiteral("Tab"), true, 20},
                      {QStringLiteral("Tab"), false, 20},
                      {QStringLiteral("Alt_L"), false, 20}});
}

// Takes null, so that a message can also name a missing focus.
QString fensterName(const QWidget *widget)
{
    return widget ? widget->objectName() : QStringLiteral("nothing");
}

} // namespace

FremdProgramm::FremdProgramm()
{
    // In a corner, out of the way of the client's windows.
    m_prozess.start(QStringLiteral("xmessage"),
                    {QStringLiteral("-name"), kFremdName, QStringLiteral("-geometry"), QStringLiteral("-0-0"),
                     QStringLiteral("Ein anderes Programm")});
    // On failure m_fenster stays 0, so isDa() is false and wegUndZurueck() reports it instead of
    // sending keys.
    if (!m_prozess.waitForStarted(10000)) {
        qWarning("FremdProgramm: xmessage did not start (scripts/install-deps installs x11-utils)");
        return;
    }
    (void)XTastatur::warte(QStringLiteral("the other program's window"),
                           [this]() { return (m_fenster = XTastatur::findeFenster(kFremdName)) != 0; }, 10000);
}

FremdProgramm::~FremdProgramm()
{
    if (m_prozess.state() == QProcess::NotRunning)
        return;
    m_prozess.kill();
    m_prozess.waitForFinished(5000);
}

bool FremdProgramm::mitFenstermanager()
{
    return !qEnvironmentVariableIsEmpty("KORDO_TEST_FENSTERMANAGER");
}

QString FremdProgramm::wegUndZurueck(QWidget *fenster, Zurueck zurueck)
{
    if (!isDa())
        return QStringLiteral("the other program's window did not show");
    if (!fenster->isActiveWindow())
        return QStringLiteral("the window was not active before the clerk went away");
    const bool mitManager = mitFenstermanager();
    // Refused before any key is sent, so the window keeps its activation.
    if (zurueck == Zurueck::AltTab && !mitManager)
        return QStringLiteral("Alt+Tab back needs a window manager");
    const QPointer<QWidget> fokus = QApplication::focusWidget();
    XTastatur tastatur;
    if (mitManager) {
        altTab(tastatur);
    } else {
        // Alt goes down before the keyboard is handed over and is let go only afterwards, so the
        // client's window sees the press but the release comes when the other window has the
        // keyboard.
        tastatur.druecke({{QStringLiteral("Alt_L"), true, 0}});
        XTastatur::gibTastatur(m_fenster);
        tastatur.druecke({{QStringLiteral("Alt_L"), false, 20}});
    }
    QString meldung;
    if (!XTastatur::warte(QStringLiteral("the window to lose the activation"),
                          [fenster]() { return !fenster->isActiveWindow(); }, 10000, &meldung))
        return QStringLiteral("the window kept the activation: ") + meldung;
    if (zurueck == Zurueck::AltTab) {
        altTab(tastatur);
    } else {
        // A click on the title bar the window manager drew above the
        // window, or, without one, into the window's corner.
        const QRect rahmen = fenster->frameGeometry();
        // frameGeometry() includes the manager's decoration and geometry() does not, so the
        // difference of their tops is the height of the title bar. With tops 100 and 124 the click
        // lands at y 112, in the middle of the bar; with equal tops it goes 2 pixels into the
        // window from its top left corner.
        const QRect innen = fenster->geometry();
        const QPoint punkt = innen.top() - rahmen.top() > 4
                                 ? QPoint(rahmen.center().x(), (rahmen.top() + innen.top()) / 2)
                                 : innen.topLeft() + QPoint(2, 2);
        tastatur.klicke(punkt);
    }
    if (!XTastatur::warte(QStringLiteral("the window to become active again"),
                          [fenster]() { return fenster->isActiveWindow(); }, 10000, &meldung))
        return QStringLiteral("the window did not become active again: ") + meldung;
    // A click into the window's corner may move the keyboard itself.
    if (mitManager
        && !XTastatur::warte(QStringLiteral("the keyboard back in ") + fensterName(fokus),
                             [&fokus]() { return QApplication::focusWidget() == fokus; }, 5000, &meldung))
        return QStringLiteral("the keyboard came back to %1, not to %2: %3")
            .arg(fensterName(QApplication::focusWidget()), fensterName(fokus), meldung);
    return QString();
}
