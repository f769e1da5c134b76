#pragma once

#include <QString>

// The desktop's secret store (the Secret Service of GNOME Keyring, or KWallet)
// through QtKeychain, for the passwords and keys the settings would otherwise
// keep. Entries are named by the program's settings path ("PelmoraKordo/
// Profiles/Demo/Passwort") under the service "Vellgrund".
//
// Whether a store answers is asked once per process, with a time limit: a
// bare X server or a container has none, and a store that wants the user to
// unlock it first must not hold the program up for long. Every operation
// waits on the calling thread (processing its events without user input) and
// is serialised; what was read or written is kept in memory, so that a secret
// asked for on every request costs the store only once.
namespace TzGeheimnisSpeicher {

// Whether the secret store answers; the first call finds out.
bool isVerfuegbar();

// Writes the secret under the entry; false without a store or when it refused.
// The empty secret removes the entry.
bool schreibe(const QString &eintrag, const QString &geheimnis);
// Reads the entry; false without a store or when the entry is missing.
bool lese(const QString &eintrag, QString &geheimnis);
// Removes the entry; true when it is gone (or was never there).
bool loesche(const QString &eintrag);

// The service name the entries are filed under.
QString getDienst();

// Test hooks: forget what was found out and kept, so that the next call asks
// the store again; and the time limit of one operation in milliseconds
// (5000 by default). Returns the limit it replaces.
void vergiss();
int setZeitLimit(int millisekunden);

} // namespace TzGeheimnisSpeicher
