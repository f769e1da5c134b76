#pragma once

#include <QString>

#include <functional>

// The desktop's secret store (the Secret Service of GNOME Keyring, or KWallet)
// through QtKeychain, for the passwords and keys the settings would otherwise
// keep. Entries are named by the program's settings path ("PelmoraKordo/
// Profiles/Demo/Passwort") under the service "Vellgrund".
//
// Whether a store answers is asked once per process, with a time limit: a
// bare X server or a container has none. A Secret Service is used only while
// its default keyring exists and is unlocked, which is asked again before each
// operation that goes to it: a locked or missing keyring would otherwise make
// the service put up its own unlock or "new keyring" window, which the program
// cannot wait for, and the secrets go to the settings file meanwhile. Every
// operation waits on the calling thread (processing its events without user
// input) and is serialised; what was read or written is kept in memory, so
// that a secret asked for on every request costs the store only once.
//
// A store that does not answer within the time limit (its daemon hung or
// stopped) is not asked again for a minute, so that a save of several
// secrets, and the log-in after it, wait once, not once per secret.
namespace TzGeheimnisSpeicher {

// Whether the secret store answers and may be used now; the first call finds
// out whether there is one.
bool isVerfuegbar();

// Writes the secret under the entry; false without a usable store or when it
// refused. The empty secret removes the entry. A secret this run already
// read or wrote there is written again (an entry removed from outside comes
// back); while the store cannot be used, it counts as kept.
bool schreibe(const QString &eintrag, const QString &geheimnis);
// Reads the entry; false without a usable store or when the entry is missing.
// fehlt: the store answered and has no such entry (removed from outside).
bool lese(const QString &eintrag, QString &geheimnis, bool *fehlt = nullptr);
// Removes the entry; true when it is gone (or was never there).
bool loesche(const QString &eintrag);

// Why the last operation could not use the store or found nothing, for the
// user (German); empty after one that succeeded.
QString getLetzterFehler();

// The service name the entries are filed under.
QString getDienst();

// Shows the user that the program waits for the store: called with true and a
// status text when an operation has not answered at once, with false when it
// has ended. The widget library installs the busy cursor and status popup;
// without one nothing is shown. Only operations on the GUI thread show it.
using WarteAnzeige = std::function<void(bool warten, const QString &text)>;
WarteAnzeige setWarteAnzeige(WarteAnzeige anzeige);

// One save of secrets that the user started. It collects the secrets that
// went to the settings file instead of the store (by the key their caller
// gave), so that the user can be told once, with the reason. Nested ones
// belong to the outermost of their thread.
class Vorgang
{
public:
    Vorgang();
    ~Vorgang();
    Vorgang(const Vorgang &) = delete;
    Vorgang &operator=(const Vorgang &) = delete;

    bool isInDatei(const QString &key) const;
    // Why the store could not take them (German, for the user).
    QString getGrund() const;
};
// Notes for the open save that the secret of the key went to the settings
// file because the store could not take it; without one nothing happens.
void merkeInDatei(const QString &key);

// Test hooks: forget what was found out and kept, so that the next call asks
// the store again; and the time limit of one operation in milliseconds
// (5000 by default). Returns the limit it replaces.
void vergiss();
int setZeitLimit(int millisekunden);

} // namespace TzGeheimnisSpeicher
