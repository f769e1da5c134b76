/*
 * Runs the Python mail server as a child process and reads back what it recorded. The constructor
 * turns the options into command line arguments, starts the process and waits for the line that
 * names its port; a port of 0 together with a text in m_fehler marks a failed start. Server and
 * test share only files in the temporary directory: the certificate and key go in, and one JSON
 * object per received message comes out. Each call of nachrichten reads that record anew, and the
 * destructor ends the process.
 */
#include "testsmtpserver.h"

#include "testenv.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>

namespace {

// True only when the file could be opened and the whole content was accepted; an existing file is
// overwritten.
bool schreiben(const QString &pfad, const QByteArray &inhalt)
{
    QFile datei(pfad);
    return datei.open(QIODevice::WriteOnly) && datei.write(inhalt) == inhalt.size();
}

// Builds a message from one line of the record. Keys that are missing give empty strings, false or
// empty lists instead of an error. The raw message and the parts' contents travel as Base64,
// because JSON strings cannot hold arbitrary bytes.
TestSmtpServer::Nachricht lesen(const QJsonObject &objekt)
{
    TestSmtpServer::Nachricht nachricht;
    nachricht.mailFrom = objekt.value(QStringLiteral("mailFrom")).toString();
    for (const QJsonValue &wert : objekt.value(QStringLiteral("rcptTos")).toArray())
        nachricht.rcptTos << wert.toString();
    nachricht.login = objekt.value(QStringLiteral("login")).toString();
    nachricht.tls = objekt.value(QStringLiteral("tls")).toBool();
    nachricht.roh = QByteArray::fromBase64(objekt.value(QStringLiteral("raw")).toString().toLatin1());
    nachricht.topContentType = objekt.value(QStringLiteral("topContentType")).toString();
    // Each header adds one entry to all three lists, so the same index finds its name, raw text
    // and decoded value. header relies on that.
    for (const QJsonValue &wert : objekt.value(QStringLiteral("headers")).toArray()) {
        const QJsonObject header = wert.toObject();
        nachricht.headerNamen << header.value(QStringLiteral("name")).toString();
        nachricht.headerRoh << header.value(QStringLiteral("raw")).toString();
        nachricht.headerWerte << header.value(QStringLiteral("value")).toString();
    }
    for (const QJsonValue &wert : objekt.value(QStringLiteral("parts")).toArray()) {
        const QJsonObject teil = wert.toObject();
        TestSmtpServer::Teil t;
        t.contentType = teil.value(QStringLiteral("contentType")).toString();
        t.charset = teil.value(QStringLiteral("charset")).toString();
        t.disposition = teil.value(QStringLiteral("disposition")).toString();
        t.dateiName = teil.value(QStringLiteral("filename")).toString();
        t.transferEncoding = teil.value(QStringLiteral("transferEncoding")).toString();
        t.inhalt = QByteArray::fromBase64(teil.value(QStringLiteral("content")).toString().toLatin1());
        nachricht.teile << t;
    }
    return nachricht;
}

} // namespace

QString TestSmtpServer::Nachricht::header(const QString &name) const
{
    for (int i = 0; i < headerNamen.size(); ++i) {
        if (headerNamen.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return headerWerte.at(i);
    }
    return QString();
}

bool TestSmtpServer::Nachricht::hatHeader(const QString &name) const
{
    return headerNamen.contains(name, Qt::CaseInsensitive);
}

TestSmtpServer::TestSmtpServer(const Optionen &optionen)
{
    QStringList argumente{TestEnv::sourceDir() + QStringLiteral("/tests/support/testsmtpserver.py")};
    // The options exclude each other in this order: a silent server ignores all the others, and
    // one that stalls at DATA ignores TLS, login, refused recipients and haengenBei.
    if (optionen.stumm) {
        argumente << QStringLiteral("--silent");
    } else if (optionen.datenStau) {
        argumente << QStringLiteral("--stall-data");
    } else {
        if (optionen.tls != Tls::Keine) {
            // Every early return here leaves m_port at 0, so isBereit stays false and m_fehler
            // says why.
            if (!m_zertifikat.isValid()) {
                m_fehler = m_zertifikat.getFehler();
                return;
            }
            // Kept in a member because zertifikatDatei hands the path to clients; the key's path
            // is needed only for the command line.
            m_zertifikatDatei = m_ordner.filePath(QStringLiteral("cert.pem"));
            const QString schluesselDatei = m_ordner.filePath(QStringLiteral("key.pem"));
            if (!schreiben(m_zertifikatDatei, m_zertifikat.getZertifikat().toPem())
                || !schreiben(schluesselDatei, m_zertifikat.getSchluessel().toPem())) {
                m_fehler = QStringLiteral("the certificate files cannot be written");
                return;
            }
            argumente << QStringLiteral("--tls")
                      << (optionen.tls == Tls::StartTls ? QStringLiteral("starttls") : QStringLiteral("implicit"))
                      << QStringLiteral("--cert") << m_zertifikatDatei << QStringLiteral("--key") << schluesselDatei;
        } else {
            argumente << QStringLiteral("--tls") << QStringLiteral("none");
        }
        // Without a user no credentials are passed, even if a password was set.
        if (!optionen.benutzer.isEmpty())
            argumente << QStringLiteral("--user") << optionen.benutzer << QStringLiteral("--password")
                      << optionen.passwort;
        // The option is repeated for each address, so the list may hold any number of them.
        for (const QString &adresse : optionen.abgelehnt)
            argumente << QStringLiteral("--refuse-rcpt") << adresse;
        if (!optionen.haengenBei.isEmpty())
            argumente << QStringLiteral("--hang-at") << optionen.haengenBei;
    }

    // Debian's interpreter, which sees Debian's aiosmtpd (a python3 earlier
    // on PATH may not).
    m_protokollDatei = m_ordner.filePath(QStringLiteral("mails.jsonl"));
    argumente << QStringLiteral("--record") << m_protokollDatei;
    // The script's errors go straight to the test's own error output, while its standard output
    // stays readable here for the READY line.
    m_prozess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_prozess.setReadChannel(QProcess::StandardOutput);
    m_prozess.start(QStringLiteral("/usr/bin/python3"), argumente);
    if (!m_prozess.waitForStarted(10000)) {
        m_fehler = QStringLiteral("the SMTP test server could not be started: ") + m_prozess.errorString();
        return;
    }
    // One limit of 20 seconds for the whole wait: each further wait gets only the time that
    // remains, so a server that prints other lines cannot extend it.
    const QDeadlineTimer frist(20000);
    while (!frist.hasExpired()) {
        // Buffered lines are checked first, since waitForReadyRead waits for new data and would
        // not report a line that has already been read in.
        if (m_prozess.canReadLine() || m_prozess.waitForReadyRead(int(frist.remainingTime()))) {
            while (m_prozess.canReadLine()) {
                const QByteArray zeile = m_prozess.readLine().trimmed();
                if (zeile.startsWith("READY ")) {
                    // The port follows the six characters of "READY ", so "READY 40123" gives
                    // 40123. Other lines are skipped.
                    m_port = quint16(zeile.mid(6).toUInt());
                    return;
                }
            }
        } else if (m_prozess.state() != QProcess::Running) {
            // The process has ended without a READY line, so waiting out the rest of the time
            // would bring nothing.
            break;
        }
    }
    m_fehler = QStringLiteral("the SMTP test server did not get ready (its errors are above)");
}

TestSmtpServer::~TestSmtpServer()
{
    if (m_prozess.state() != QProcess::NotRunning) {
        // Waiting after the kill lets the process end before the members are destroyed, among them
        // the temporary directory it writes to.
        m_prozess.kill();
        m_prozess.waitForFinished(10000);
    }
}

void TestSmtpServer::lesen()
{
    QFile datei(m_protokollDatei);
    if (!datei.open(QIODevice::ReadOnly))
        return;
    // The record is read from its start each time, so the old list is dropped first or every
    // message would appear twice. If the file cannot be opened, the earlier list stays.
    m_nachrichten.clear();
    while (!datei.atEnd()) {
        const QByteArray zeile = datei.readLine();
        // A line still being written has no line end yet.
        if (zeile.endsWith('\n'))
            m_nachrichten << ::lesen(QJsonDocument::fromJson(zeile).object());
    }
}

QList<TestSmtpServer::Nachricht> TestSmtpServer::nachrichten()
{
    lesen();
    return m_nachrichten;
}

// Listens on a port chosen by the system and reads its number. The listener closes as the function
// returns, which leaves the port without a server. Gives 0 when listening fails.
quint16 TestSmtpServer::freierPort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost))
        return 0;
    return server.serverPort();
}
