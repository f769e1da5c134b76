/*
 * Passes HTTP traffic of tests on to loopback targets, either as a tunnel or as a rewritten plain
 * request. A new client gets an entry in m_verbindungen; lies() gathers its bytes until the
 * request head is complete, and beginne() then refuses the request or opens a socket to the
 * target. From there on the bytes are handed across unread in both directions until schliesse()
 * takes the pair down. An entry's puffer serves twice: first for the unfinished head, then for
 * bytes that wait until the target is connected.
 */
#include "tests/support/testproxyserver.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QUrl>

TestProxyServer::TestProxyServer(QObject *parent)
    : QTcpServer(parent)
{
    connect(this, &QTcpServer::newConnection, this, [this]() {
        // One signal may stand for several waiting connections, so the queue is emptied. The entry
        // is made before the signals are connected because lies() ignores a client without one.
        while (QTcpSocket *client = nextPendingConnection()) {
            m_verbindungen.insert(client, Verbindung());
            connect(client, &QTcpSocket::readyRead, this, [this, client]() { lies(client); });
            connect(client, &QTcpSocket::disconnected, this, [this, client]() { schliesse(client); });
        }
    });
}

TestProxyServer::~TestProxyServer()
{
    // Works on a copy of the keys, since schliesse() removes entries from the hash.
    const QList<QTcpSocket *> offen = m_verbindungen.keys();
    for (QTcpSocket *client : offen)
        schliesse(client);
}

bool TestProxyServer::start()
{
    return listen(QHostAddress::LocalHost, 0);
}

QNetworkProxy TestProxyServer::proxy(const QString &benutzer, const QString &passwort) const
{
    return QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), serverPort(), benutzer, passwort);
}

// Keeps the finished header value, which beginne() compares as a whole: user "a" with password "b"
// gives "Basic YTpi". Two empty texts still demand a login, as the value is then "Basic Og==" and
// not empty.
void TestProxyServer::setAnmeldung(const QString &benutzer, const QString &passwort)
{
    m_anmeldung = "Basic " + (benutzer + QLatin1Char(':') + passwort).toUtf8().toBase64();
}

void TestProxyServer::lies(QTcpSocket *client)
{
    auto it = m_verbindungen.find(client);
    if (it == m_verbindungen.end())
        return;
    const QByteArray daten = client->readAll();
    if (it->gegenueber) {
        // A tunnel or forward in place: the bytes go straight through.
        if (it->verbunden)
            it->gegenueber->write(daten);
        else
            it->puffer += daten;
        return;
    }
    it->puffer += daten;
    // The head may come in pieces; until its blank line is there, the bytes stay in puffer for the
    // next call.
    const int ende = it->puffer.indexOf("\r\n\r\n");
    if (ende < 0)
        return;
    const QByteArray kopf = it->puffer.left(ende + 4);
    const QByteArray rest = it->puffer.mid(ende + 4);
    // Emptied before beginne(), which may fill it anew for the target, and so that after a 407 the
    // next request on this connection starts clean.
    it->puffer.clear();
    beginne(client, kopf, rest);
}

void TestProxyServer::beginne(QTcpSocket *client, const QByteArray &kopf, const QByteArray &rest)
{
    const QList<QByteArray> zeilen = kopf.split('\n');
    const QList<QByteArray> teile = zeilen.first().trimmed().split(' ');
    Anfrage anfrage;
    // value() gives an empty text where a part is missing, so a malformed first line does not run
    // past the list.
    anfrage.methode = teile.value(0);
    anfrage.ziel = teile.value(1);
    for (const QByteArray &zeile : zeilen) {
        const int doppelpunkt = zeile.indexOf(':');
        if (doppelpunkt > 0 && zeile.left(doppelpunkt).trimmed().toLower() == "proxy-authorization")
            anfrage.anmeldung = zeile.mid(doppelpunkt + 1).trimmed();
    }

    QString host;
    quint16 port = 80;
    QByteArray weiter; // what goes to the target first (forward only)
    if (anfrage.methode == "CONNECT") {
        // The leading slashes make QUrl read the target as host and port: "localhost:8443" gives
        // port 8443, "localhost" alone the default 443.
        const QUrl url(QStringLiteral("//") + QString::fromLatin1(anfrage.ziel));
        host = url.host();
        port = quint16(url.port(443));
    } else {
        const QUrl url(QString::fromLatin1(anfrage.ziel));
        host = url.host();
        port = quint16(url.port(80));
        // The target server expects a path, not the absolute form: host localhost, port 8080, path
        // /a and query b=1 go on as "/a?b=1".
        QByteArray ursprung = url.path(QUrl::FullyEncoded).toLatin1();
        if (ursprung.isEmpty())
            ursprung = "/";
        if (url.hasQuery())
            ursprung += '?' + url.query(QUrl::FullyEncoded).toLatin1();
        QByteArray ersteZeile = anfrage.methode + ' ' + ursprung + ' ' + teile.value(2);
        weiter = ersteZeile + "\r\n";
        for (int i = 1; i < zeilen.size(); ++i) {
            const QByteArray zeile = zeilen.at(i).trimmed();
            // Headers starting with "proxy-" are meant for this proxy, so the login is not passed
            // on to the target.
            if (zeile.isEmpty() || zeile.toLower().startsWith("proxy-"))
                continue;
            weiter += zeile + "\r\n";
        }
        weiter += "\r\n" + rest;
    }

    // QHostAddress reads only literal addresses and looks up no names. Hence localhost is
    // translated by hand, and other host names end as null in the 502 below.
    const QHostAddress adresse(host == QLatin1String("localhost") ? QStringLiteral("127.0.0.1") : host);
    // The connection stays open after the 407, so the client can repeat the request on it with its
    // login.
    if (!m_anmeldung.isEmpty() && anfrage.anmeldung != m_anmeldung) {
        m_anfragen.append(anfrage);
        client->write("HTTP/1.1 407 Proxy Authentication Required\r\n"
                      "Proxy-Authenticate: Basic realm=\"test\"\r\nContent-Length: 0\r\n\r\n");
        return;
    }
    if (adresse.isNull() || !adresse.isLoopback()) {
        // Tests reach nothing but the loopback interface.
        m_anfragen.append(anfrage);
        client->write("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        client->disconnectFromHost();
        return;
    }
    anfrage.angenommen = true;
    m_anfragen.append(anfrage);

    auto *ziel = new QTcpSocket(this);
    Verbindung &verbindung = m_verbindungen[client];
    verbindung.gegenueber = ziel;
    if (anfrage.methode != "CONNECT")
        verbindung.puffer = weiter;
    else
        verbindung.puffer = rest;
    const bool tunnel = anfrage.methode == "CONNECT";
    QPointer<QTcpSocket> bewacht(client);
    connect(ziel, &QTcpSocket::connected, this, [this, bewacht, ziel, tunnel]() {
        if (!bewacht)
            return;
        auto it = m_verbindungen.find(bewacht.data());
        if (it == m_verbindungen.end())
            return;
        // The client must see this line before the first byte from the target. The waiting bytes
        // then go out ahead of those lies() writes directly once verbunden is set, which keeps
        // their order.
        if (tunnel)
            bewacht->write("HTTP/1.1 200 Connection established\r\n\r\n");
        it->verbunden = true;
        ziel->write(it->puffer);
        it->puffer.clear();
    });
    connect(ziel, &QTcpSocket::readyRead, this, [bewacht, ziel]() {
        if (bewacht)
            bewacht->write(ziel->readAll());
    });
    connect(ziel, &QTcpSocket::disconnected, this, [bewacht]() {
        if (bewacht)
            bewacht->disconnectFromHost();
    });
    connect(ziel, &QAbstractSocket::errorOccurred, this, [bewacht, tunnel](QAbstractSocket::SocketError) {
        if (!bewacht)
            return;
        if (tunnel)
            bewacht->write("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
        bewacht->disconnectFromHost();
    });
    ziel->connectToHost(adresse, port);
}

void TestProxyServer::schliesse(QTcpSocket *client)
{
    const auto it = m_verbindungen.find(client);
    if (it == m_verbindungen.end())
        return;
    if (it->gegenueber) {
        // Disconnected first, or abort() would signal the end back to the client being closed
        // here. deleteLater() is used because this may run inside a signal of the socket itself.
        it->gegenueber->disconnect(this);
        it->gegenueber->abort();
        it->gegenueber->deleteLater();
    }
    // With the entry gone, a second call for the same client returns at the top.
    m_verbindungen.erase(it);
    client->disconnect(this);
    client->deleteLater();
}
