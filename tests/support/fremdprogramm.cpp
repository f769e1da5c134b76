#include "tests/support/fremdprogramm.h"

#include "tests/support/xtastatur.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace {

// The resource name the other program's window goes by.
const QString kFremdName = QStringLiteral("kordofremd");

} // namespace

FremdProgramm::FremdProgramm()
{
    m_prozess.start(QStringLiteral("xmessage"),
                    {QStringLiteral("-name"), kFremdName, QStringLiteral("-geometry"), QStringLiteral("+700+600"),
                     QStringLiteral("Ein anderes Programm")});
    if (!m_prozess.waitForStarted(10000)) {
        qWarning("FremdProgramm: xmessage did not start (scripts/install-deps installs x11-utils)");
        return;
    }
    (void)QTest::qWaitFor([this]() { return (m_fenster = XTastatur::findeFenster(kFremdName)) != 0; }, 10000);
}

FremdProgramm::~FremdProgramm()
{
    if (m_prozess.state() == QProcess::NotRunning)
        return;
    m_prozess.kill();
    m_prozess.waitForFinished(5000);
}

bool FremdProgramm::wegUndZurueck(QWidget *fenster)
{
    if (!isDa())
        return false;
    const bool mitFensterManager = !qEnvironmentVariableIsEmpty("KORDO_TEST_FENSTERMANAGER");
    XTastatur tastatur;
    if (mitFensterManager) {
        tastatur.druecke({{QStringLiteral("Alt_L"), true, 0},
                          {QStringLiteral("Tab"), true, 20},
                          {QStringLiteral("Tab"), false, 20},
                          {QStringLiteral("Alt_L"), false, 20}});
    } else {
        tastatur.druecke({{QStringLiteral("Alt_L"), true, 0}});
        XTastatur::gibTastatur(m_fenster);
        tastatur.druecke({{QStringLiteral("Alt_L"), false, 20}});
    }
    if (!QTest::qWaitFor([fenster]() { return !fenster->isActiveWindow(); }, 10000))
        return false;
    // Back with a click on the title bar the window manager drew above the
    // window, or, without one, into the window's corner.
    const QRect rahmen = fenster->frameGeometry();
    const QRect innen = fenster->geometry();
    const QPoint punkt = innen.top() - rahmen.top() > 4 ? QPoint(rahmen.center().x(), (rahmen.top() + innen.top()) / 2)
                                                        : innen.topLeft() + QPoint(2, 2);
    XTastatur::klicke(punkt);
    return QTest::qWaitFor([fenster]() { return fenster->isActiveWindow(); }, 10000);
}
