/*
 * Judges a server name as the user typed it and answers with a translated message about the first
 * problem found, or with an empty string when there is none. The entry point sorts the trimmed
 * text by form: web address, IPv6 address in brackets, text with several colons, and last a plain
 * name with an optional port. That order matters, because the colons of the earlier forms would
 * otherwise be taken for the one before a port. The checking helpers keep the same convention of
 * empty for no objection, so their results are handed straight on.
 */
#include "utils/tzservername.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QRegularExpression>

namespace {

// The limits of a name in the domain name system.
constexpr int kServernameHoechstens = 253;
constexpr int kServernamenTeilHoechstens = 63;

QString getServernamenRegel()
{
    return QCoreApplication::translate(
        "Tz", "Ein Servername darf nur die Zeichen A bis Z, 0 bis 9, Punkte und Minuszeichen beinhalten.");
}

// Compares with the ASCII ranges only, so umlauts and the underscore are refused too.
bool isServernamenZeichen(QChar zeichen)
{
    const ushort c = zeichen.unicode();
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// The first character of the name that no name holds, said as the user
// reads it.
QString getFremdesZeichen(const QString &name)
{
    for (const QChar zeichen : name) {
        if (isServernamenZeichen(zeichen))
            continue;
        // White space gets words of its own, since between quotation marks it would be hard to
        // see.
        if (zeichen.isSpace())
            return QCoreApplication::translate("Tz", "ein Leerzeichen");
        return QCoreApplication::translate("Tz", "das Zeichen \"%1\"").arg(zeichen);
    }
    return QString();
}

QString getFremdesZeichenText(const QString &server, const QString &zeichen)
{
    // The two-argument arg fills both places in one pass, so a "%2" typed by the user stays as it
    // is.
    return QCoreApplication::translate("Tz", "\"%1\" enthält %2.").arg(server, zeichen) + QLatin1Char(' ')
           + getServernamenRegel();
}

// Checks name, but quotes server, the whole entry with its port, in most messages. The characters
// come first, so the length checks count plain ASCII only.
QString pruefeNamensTeile(const QString &name, const QString &server)
{
    const QString fremd = getFremdesZeichen(name);
    if (!fremd.isEmpty())
        return getFremdesZeichenText(server, fremd);
    if (name.size() > kServernameHoechstens)
        return QCoreApplication::translate("Tz", "Der Servername ist %1 Zeichen lang; ein Servername hat höchstens "
                                                 "%2 Zeichen.")
            .arg(name.size())
            .arg(kServernameHoechstens);
    // split keeps empty parts, which is how misplaced dots show: "a..b" gives "a", "" and "b", and
    // a dot at either end gives an empty part there.
    const QStringList teile = name.split(QLatin1Char('.'));
    for (const QString &teil : teile) {
        if (teil.isEmpty())
            return QCoreApplication::translate("Tz", "\"%1\" ist kein Servername: er beginnt und endet nicht mit "
                                                     "einem Punkt und hat keine zwei Punkte hintereinander.")
                .arg(server);
        if (teil.size() > kServernamenTeilHoechstens)
            return QCoreApplication::translate("Tz", "Der Teil \"%1…\" des Servernamens ist %2 Zeichen lang; "
                                                     "zwischen zwei Punkten stehen höchstens %3 Zeichen.")
                .arg(teil.left(20))
                .arg(teil.size())
                .arg(kServernamenTeilHoechstens);
        if (teil.startsWith(QLatin1Char('-')) || teil.endsWith(QLatin1Char('-')))
            return QCoreApplication::translate("Tz", "\"%1\" ist kein Servername: ein Teil zwischen zwei Punkten "
                                                     "beginnt und endet nicht mit einem Minuszeichen.")
                .arg(server);
    }
    return QString();
}

QString pruefeServerPort(const QString &port, Tz::ServerPort erlaubt)
{
    if (erlaubt == Tz::ServerPort::Nein)
        return QCoreApplication::translate("Tz", "Der Port wird hier nicht hinter dem Servernamen angegeben, "
                                                 "sondern in seinem eigenen Feld.");
    static const QRegularExpression ziffern(QStringLiteral("^[0-9]{1,5}$"));
    // At most five digits reach toInt, so it cannot overflow. Anything else, an empty port
    // included, becomes 0 and fails the range test, as 70000 does.
    const int nummer = ziffern.match(port).hasMatch() ? port.toInt() : 0;
    if (nummer < 1 || nummer > 65535)
        return QCoreApplication::translate("Tz", "Hinter dem Doppelpunkt muss die Portnummer des Servers stehen, "
                                                 "eine Zahl von 1 bis 65535.");
    return QString();
}

} // namespace

QString Tz::pruefeServername(const QString &text, ServerPort port)
{
    // The caller gets only a message, not the trimmed text. Blank input brings no objection, so a
    // caller that needs a name must test for that itself.
    const QString server = text.trimmed();
    if (server.isEmpty())
        return QString();

    // A web address copied from a browser or a mail: the field wants the
    // name alone, and says which.
    static const QRegularExpression schema(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    const QRegularExpressionMatch mitSchema = schema.match(server);
    if (mitSchema.hasMatch()) {
        const QString rest = server.mid(mitSchema.capturedLength());
        static const QRegularExpression pfad(QStringLiteral("[/?#]"));
        // The host ends at the first of these characters: in "kasse:8080/start" that is index 10,
        // which leaves "kasse:8080".
        const int ende = rest.indexOf(pfad);
        const QString host = ende < 0 ? rest : rest.left(ende);
        QString meldung = QCoreApplication::translate("Tz", "\"%1\" ist eine Webadresse; hier steht nur der Name "
                                                            "des Servers, ohne \"%2\".")
                              .arg(server, mitSchema.captured(0));
        // The host is suggested only if it would pass as an entry itself, so with ServerPort::Nein
        // one with a port is not. It holds no slash, so the call cannot come back to this branch.
        if (!host.isEmpty() && pruefeServername(host, port).isEmpty())
            meldung += QLatin1Char(' ') + QCoreApplication::translate("Tz", "Bitte tragen Sie \"%1\" ein.").arg(host);
        return meldung;
    }

    // An IPv6 address stands in brackets, so that its colons are not read
    // as the port's.
    if (server.startsWith(QLatin1Char('['))) {
        static const QRegularExpression v6(QStringLiteral("^\\[([^\\]]*)\\](:(.*))?$"));
        const QRegularExpressionMatch treffer = v6.match(server);
        if (!treffer.hasMatch() || QHostAddress(treffer.captured(1)).protocol() != QAbstractSocket::IPv6Protocol)
            return QCoreApplication::translate("Tz", "\"%1\" ist keine IPv6-Adresse in eckigen Klammern.").arg(server);
        // Group 2 includes the colon, which tells "[::1]" without a port from "[::1]:" with an
        // empty one; group 3 is empty in both.
        return treffer.capturedLength(2) > 0 ? pruefeServerPort(treffer.captured(3), port) : QString();
    }

    // A second colon makes neither a port nor a name.
    if (server.count(QLatin1Char(':')) > 1) {
        if (QHostAddress(server).protocol() == QAbstractSocket::IPv6Protocol)
            return QCoreApplication::translate("Tz", "Eine IPv6-Adresse steht in eckigen Klammern: \"[%1]\".")
                .arg(server);
        return getFremdesZeichenText(server,
                                     QCoreApplication::translate("Tz", "das Zeichen \"%1\"").arg(QLatin1Char(':')));
    }
    // At most one colon is left here: "kasse:8080" splits at index 5 into "kasse" and "8080". IPv4
    // addresses come this way too, as digits and dots are name characters.
    const int doppelpunkt = server.indexOf(QLatin1Char(':'));
    const QString name = doppelpunkt < 0 ? server : server.left(doppelpunkt);
    if (name.isEmpty())
        return QCoreApplication::translate("Tz", "Vor dem Doppelpunkt fehlt der Name des Servers.");
    const QString fehler = pruefeNamensTeile(name, server);
    if (!fehler.isEmpty() || doppelpunkt < 0)
        return fehler;
    return pruefeServerPort(server.mid(doppelpunkt + 1), port);
}
