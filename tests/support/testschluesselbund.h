#pragma once

#include <QDBusVirtualObject>
#include <QString>
#include <QStringList>

// The GNOME Keyring of a test that runs with tests/support/runtest
// --schluesselbund, driven the way a desktop session changes it under a
// running program: its login keyring locked and unlocked again, removed and
// made anew, its daemon stopped for a while.
namespace TestSchluesselbund {

// The password runtest unlocks the login keyring with.
QString passwort();

bool sperre();
bool entsperre();
// Removes the login keyring with everything in it; the service then has no
// default keyring, as on a desktop where none was ever set up.
bool entferneSchluesselbund();
// Creates the login keyring again (empty, unlocked) as the default one.
bool legeSchluesselbundAn();
// Stops or continues the keyring's daemon (SIGSTOP, SIGCONT).
bool halteAn(bool anhalten);

// Stands in for the keyring's prompter on the test's bus and counts the
// prompts the daemon starts: each one would be a window (unlock, "new
// keyring") that the user gets. It refuses them, so the daemon ends them.
class Prompter : public QDBusVirtualObject
{
    Q_OBJECT

public:
    // False when the prompter's name or object could not be taken.
    bool registriere();
    QStringList aufrufe() const { return m_aufrufe; }
    void vergiss() { m_aufrufe.clear(); }

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

private:
    QStringList m_aufrufe;
};

} // namespace TestSchluesselbund
