#pragma once

#include <QString>

// Chromium's sandbox keeps a flaw in the renderer of a web tab (the
// wholesaler's shop and every page it links to) away from the user's account,
// so it stays on. Chromium refuses to start it for root; only a process of
// root runs its web tabs without it, and says so in the log.
namespace KordoWebSandbox {

// Decides before the application object exists: for the effective user id 0
// sets "QTWEBENGINE_DISABLE_SANDBOX" to "1" and returns true; for any other
// user leaves the sandbox on and returns whether the environment switched it
// off already.
bool richteEin(uint effektiverBenutzer);
// The same for this process.
bool richteEin();
// The warning the log gets when the web tabs run without the sandbox.
QString getWarnung(uint effektiverBenutzer);

} // namespace KordoWebSandbox
