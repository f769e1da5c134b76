/*
 * Drives the keyring daemon through blocking calls on the session bus. Each operation goes through
 * rufe, which sends one method call and warns when no reply comes, and ok turns the reply into a
 * plain success flag. Operations that need the master password first open a session and pass its
 * path along with the password in a SecretWert, for which the stream operators give the D-Bus
 * layout. Prompter works the other way round: it takes a bus name and object itself, so that the
 * daemon's calls arrive in handleMessage.
 */
#include "tests/support/testschluesselbund.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <signal.h>
#include <sys/types.h>

namespace {

const QString Dienst = QStringLiteral("org.freedesktop.secrets");
const QString DienstPfad = QStringLiteral("/org/freedesktop/secrets");
const QString SecretService = QStringLiteral("org.freedesktop.Secret.Service");
// The daemon's own interface, which takes a master password directly in the call; through it the
// keyring is unlocked and created here with no prompt.
const QString Intern = QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface");
const QString LoginPfad = QStringLiteral("/org/freedesktop/secrets/collection/login");

// A secret as the Secret Service carries it, here in the "plain" session.
struct SecretWert
{
    // The order of these fields is the order on the bus, a structure of object path, two byte
    // arrays and a string. Both stream operators have to follow it.
    QDBusObjectPath sitzung;
    QByteArray parameter;
    QByteArray wert;
    QString inhaltsArt;
};

} // namespace

// Stands outside the unnamed namespace because the macro specialises a Qt template, which must
// happen in the global namespace.
Q_DECLARE_METATYPE(SecretWert)

QDBusArgument &operator<<(QDBusArgument &argument, const SecretWert &secret)
{
    argument.beginStructure();
    argument << secret.sitzung << secret.parameter << secret.wert << secret.inhaltsArt;
    argument.endStructure();
    return argument;
}

// Reads the fields in exactly the order in which operator<< writes them; a change to one needs the
// same change to the other.
const QDBusArgument &operator>>(const QDBusArgument &argument, SecretWert &secret)
{
    argument.beginStructure();
    argument >> secret.sitzung >> secret.parameter >> secret.wert >> secret.inhaltsArt;
    argument.endStructure();
    return argument;
}

namespace {

// Blocks for at most 5000 ms. An error or a timeout comes back as a message that is not a
// ReplyMessage, so callers must check it with ok before they read its arguments.
QDBusMessage rufe(const QString &pfad, const QString &schnittstelle, const QString &methode,
                  const QVariantList &argumente)
{
    QDBusMessage anfrage = QDBusMessage::createMethodCall(Dienst, pfad, schnittstelle, methode);
    anfrage.setArguments(argumente);
    const QDBusMessage antwort = QDBusConnection::sessionBus().call(anfrage, QDBus::Block, 5000);
    if (antwort.type() != QDBusMessage::ReplyMessage)
        qWarning("%s.%s: %s", qPrintable(schnittstelle), qPrintable(methode), qPrintable(antwort.errorMessage()));
    return antwort;
}

bool ok(const QDBusMessage &antwort)
{
    return antwort.type() == QDBusMessage::ReplyMessage;
}

// The master password, in a plain session of this connection.
bool masterPasswort(SecretWert &secret)
{
    // QtDBus can marshal SecretWert only after this registration, so it comes before any call that
    // carries one. Registering it again has no further effect.
    qDBusRegisterMetaType<SecretWert>();
    const QDBusMessage sitzung = rufe(DienstPfad, SecretService, QStringLiteral("OpenSession"),
                                      { QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString())) });
    // OpenSession returns two values, the algorithm's output and the session's path. The path at
    // index 1 is what the secret must name.
    if (!ok(sitzung) || sitzung.arguments().size() < 2)
        return false;
    secret.sitzung = sitzung.arguments().at(1).value<QDBusObjectPath>();
    // Sent as plain UTF-8 bytes. The field parameter stays empty, since a plain session encrypts
    // nothing.
    secret.wert = TestSchluesselbund::passwort().toUtf8();
    secret.inhaltsArt = QStringLiteral("text/plain");
    return true;
}

} // namespace

namespace TestSchluesselbund {

QString passwort()
{
    return QStringLiteral("kordo-test");
}

bool sperre()
{
    return ok(rufe(DienstPfad, SecretService, QStringLiteral("Lock"),
                   { QVariant::fromValue(QList<QDBusObjectPath>{ QDBusObjectPath(LoginPfad) }) }));
}

// When no session can be opened, the unlock call is not sent at all.
bool entsperre()
{
    SecretWert secret;
    return masterPasswort(secret)
        && ok(rufe(DienstPfad, Intern, QStringLiteral("UnlockWithMasterPassword"),
                   { QVariant::fromValue(QDBusObjectPath(LoginPfad)), QVariant::fromValue(secret) }));
}

bool entferneSchluesselbund()
{
    return ok(rufe(LoginPfad, QStringLiteral("org.freedesktop.Secret.Collection"), QStringLiteral("Delete"), {}));
}

bool legeSchluesselbundAn()
{
    SecretWert secret;
    if (!masterPasswort(secret))
        return false;
    const QVariantMap eigenschaften{ { QStringLiteral("org.freedesktop.Secret.Collection.Label"),
                                       QStringLiteral("login") } };
    const QDBusMessage angelegt = rufe(DienstPfad, Intern, QStringLiteral("CreateWithMasterPassword"),
                                       { eigenschaften, QVariant::fromValue(secret) });
    if (!ok(angelegt) || angelegt.arguments().isEmpty())
        return false;
    // Creating the keyring does not make it the default one; the alias does. It is set to the path
    // the daemon returned rather than to LoginPfad.
    return ok(rufe(DienstPfad, SecretService, QStringLiteral("SetAlias"),
                   { QStringLiteral("default"), QVariant::fromValue(angelegt.arguments().first().value<QDBusObjectPath>()) }));
}

// Asks the bus itself, not the keyring, for the process behind the service name. That also works
// while the daemon is stopped and could answer nothing, so the same path serves to continue it.
bool halteAn(bool anhalten)
{
    QDBusMessage anfrage = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"));
    anfrage << Dienst;
    const QDBusMessage antwort = QDBusConnection::sessionBus().call(anfrage, QDBus::Block, 5000);
    if (!ok(antwort) || antwort.arguments().isEmpty())
        return false;
    const pid_t pid = pid_t(antwort.arguments().first().toUInt());
    // A pid of 0 would make kill signal the test's own process group, hence the check before it.
    return pid > 0 && ::kill(pid, anhalten ? SIGSTOP : SIGCONT) == 0;
}

// Succeeds only when both the name and the object are taken; without the name the object is not
// tried.
bool Prompter::registriere()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.registerService(QStringLiteral("org.gnome.keyring.SystemPrompter"))
        && bus.registerVirtualObject(QStringLiteral("/org/gnome/keyring/Prompter"), this);
}

QString Prompter::introspect(const QString &) const
{
    return QString();
}

bool Prompter::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    // Noted before the refusal is sent, so the call is already in the list when the daemon learns
    // of the error.
    m_aufrufe << message.member();
    connection.send(message.createErrorReply(QDBusError::AccessDenied, QStringLiteral("kein Prompt im Test")));
    // Tells QtDBus that the message is dealt with; on false it would send an error reply of its
    // own.
    return true;
}

} // namespace TestSchluesselbund
