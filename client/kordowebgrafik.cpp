#include "client/kordowebgrafik.h"

#include <QtGlobal>

#ifdef QT_WEBENGINEWIDGETS_LIB
#include <QQuickWindow>
#include <QSGRendererInterface>
#endif

namespace KordoWebGrafik {

namespace {

const char *const ChromiumFlags = "QTWEBENGINE_CHROMIUM_FLAGS";
const char *const QuickZeichnung = "QT_QUICK_BACKEND";
const char *const XcbOpenGl = "QT_XCB_GL_INTEGRATION";
const char *const OhneGpu = "--disable-gpu";

// Set by richteEin for the X connection only; raeumeAuf takes it back.
bool &xcbOpenGlGesetzt()
{
    static bool gesetzt = false;
    return gesetzt;
}

QtMessageHandler &vorherigeMeldungen()
{
    static QtMessageHandler vorher = nullptr;
    return vorher;
}

// QtWebEngine asks for an OpenGL context shared by all windows while the
// application object is made; without OpenGL the X connection says it has
// none, which is what was meant. Any other message passes.
void ohneOpenGlMeldung(QtMsgType typ, const QMessageLogContext &kontext, const QString &text)
{
    if (text.startsWith(QLatin1String("QXcbIntegration: Cannot create platform OpenGL context")))
        return;
    if (QtMessageHandler vorher = vorherigeMeldungen())
        vorher(typ, kontext, text);
}

} // namespace

bool isOhneGpu(const QStringList &argumente, const QByteArray &chromiumFlags)
{
    // Chromium takes its switches from the arguments after the program's
    // name and from the flags, split at white space.
    if (argumente.mid(1).contains(QLatin1String(OhneGpu)))
        return true;
    const QList<QByteArray> flags = chromiumFlags.simplified().split(' ');
    return flags.contains(QByteArray(OhneGpu));
}

bool richteEin(int argc, char **argv)
{
    QStringList argumente;
    for (int i = 0; i < argc; ++i)
        argumente << QString::fromLocal8Bit(argv[i]);
    if (!isOhneGpu(argumente, qgetenv(ChromiumFlags)))
        return false;
    // Whoever chose how Qt draws keeps his choice.
    if (qEnvironmentVariableIsSet(QuickZeichnung) || qEnvironmentVariableIsSet(XcbOpenGl))
        return false;
#ifdef QT_WEBENGINEWIDGETS_LIB
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
#endif
    qputenv(XcbOpenGl, "none");
    xcbOpenGlGesetzt() = true;
    vorherigeMeldungen() = qInstallMessageHandler(ohneOpenGlMeldung);
    return true;
}

void raeumeAuf()
{
    if (!xcbOpenGlGesetzt())
        return;
    qunsetenv(XcbOpenGl);
    xcbOpenGlGesetzt() = false;
    qInstallMessageHandler(vorherigeMeldungen());
    vorherigeMeldungen() = nullptr;
}

} // namespace KordoWebGrafik
