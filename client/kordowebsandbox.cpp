/*
 * Turns the effective user id into an environment setting for QtWebEngine, then reads the variable
 * back, so the result also covers a value set before the program started.
 */
#include "client/kordowebsandbox.h"

#include <QtGlobal>

#include <unistd.h>

namespace KordoWebSandbox {

namespace {

const char *const SandboxAus = "QTWEBENGINE_DISABLE_SANDBOX";

bool isAbgeschaltet()
{
    const QByteArray wert = qgetenv(SandboxAus);
    // Unset, empty and "0" give false; any other value, even "false", gives true.
    return !wert.isEmpty() && wert != "0";
}

} // namespace

bool richteEin(uint effektiverBenutzer)
{
    if (effektiverBenutzer == 0)
        qputenv(SandboxAus, "1");
    return isAbgeschaltet();
}

bool richteEin()
{
    return richteEin(uint(::geteuid()));
}

QString getWarnung(uint effektiverBenutzer)
{
    if (effektiverBenutzer == 0)
        return QStringLiteral("Das Programm läuft als root: die Web-Seiten laufen ohne die Sandbox von Chromium");
    return QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX ist gesetzt: die Web-Seiten laufen ohne die Sandbox von "
                          "Chromium");
}

} // namespace KordoWebSandbox
