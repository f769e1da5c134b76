/*
 * Stands between a client and a server on the loopback interface and disturbs single requests as
 * scripted. lies() cuts whole requests out of a client's bytes with nimmAnfrage(), records them,
 * takes the next behaviour for the path and then passes the request on, holds it or closes the
 * connection. Answers come back through vomServer(), which forwards or drops them. Held requests
 * wait in their connection, or in m_verwaist once the client has left, until gibFrei() or
 * verwirfAngehaltene() settles them. m_verbindungen ties each client to its server socket and
 * buffers.
 */
#include "tests/support/testrelais.h"

#include <QHostAddress>
#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>

TestRelais::TestRelais(QObject *parent)
    : QTcpServer(parent)
{
    // Needed for anfrageGesehen() to carry its argument through queued connections and signal
    // spies.
    qRegisterMetaType<TestRelais::Anfrage>();
}

TestRelais::~TestRelais()
{
    const QList<QTcpSocket *> clients = m_verbindungen.keys();
    for (QTcpSocket *client : clients) {
        // The signals are cut before abort(), which would otherwise run beende() and change the
        // hash during the teardown. The sockets themselves are children of the relay and go with
        // it.
        QTcpSocket *server = m_verbindungen.value(client).server;
        if (server) {
            server->disconnect(this);
            server->abort();
        }
        client->disconnect(this);
        client->abort();
    }
    m_verbindungen.clear();
}

bool TestRelais::start(quint16 zielPort, quint16 port)
{
    m_zielPort = zielPort;
    if (!listen(QHostAddress::LocalHost, port))
        return false;
    // Remembered because serverPort() is gone after weiseAb(); nimmAn() needs the same port, so
    // that clients find the relay again where it was.
    m_port = serverPort();
    return true;
}

QString TestRelais::serverText() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

// One identity serves both sides: the relay shows it to clients, and its presence also makes the
// relay speak TLS to the server. Only connections opened afterwards are affected.
void TestRelais::setTls(const QSslCertificate &zertifikat, const QSslKey &schluessel)
{
    m_tlsZertifikat = zertifikat;
    m_tlsSchluessel = schluessel;
}

QTcpSocket *TestRelais::neueServerVerbindung(QObject *eltern)
{
    if (m_tlsZertifikat.isNull()) {
        auto *server = new QTcpSocket(eltern);
        server->connectToHost(QHostAddress::LocalHost, m_zielPort);
        return server;
    }
    // The peer is verified as a client would: the test trusts its identity.
    // What is written before the handshake ends waits in the socket.
    auto *server = new QSslSocket(eltern);
    // The host given here is also the name the server's certificate is checked against.
    server->connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_zielPort);
    return server;
}

void TestRelais::setVerhalten(const QString &pfad, const QList<Verhalten> &folge)
{
    // Replaces what is left of an earlier sequence for this path. An empty path names the sequence
    // for requests whose own path has none left.
    m_folgen.insert(pfad, folge);
}

void TestRelais::weiseAb()
{
    // Only stops listening: connections already accepted go on working.
    close();
}

bool TestRelais::nimmAn()
{
    // listen() fails on a server that already listens, so this case is answered first.
    if (isListening())
        return true;
    return listen(QHostAddress::LocalHost, m_port);
}

int TestRelais::angehalten() const
{
    // Counts connections, not requests: two requests held on one connection count as one, and so
    // does what a departed client left behind.
    int anzahl = m_verwaist.size();
    for (const Verbindung &verbindung : m_verbindungen) {
        if (!verbindung.gehalten.isEmpty())
            ++anzahl;
    }
    return anzahl;
}

int TestRelais::anzahl(const QString &pfad) const
{
    // An empty path counts all requests. Otherwise the path must match as nimmAnfrage() stores it,
    // without host and query.
    if (pfad.isEmpty())
        return m_anfragen.size();
    int n = 0;
    for (const Anfrage &anfrage : m_anfragen) {
        if (anfrage.pfad == pfad)
            ++n;
    }
    return n;
}

void TestRelais::gibFrei()
{
    const QList<QTcpSocket *> clients = m_verbindungen.keys();
    for (QTcpSocket *client : clients) {
        Verbindung &verbindung = m_verbindungen[client];
        if (verbindung.gehalten.isEmpty())
            continue;
        const QByteArray daten = verbindung.gehalten;
        verbindung.gehalten.clear();
        // An earlier request on this connection may have left a behaviour that drops answers; the
        // released requests are to be answered normally.
        verbindung.antwort = Durchreichen;
        anServer(client, daten);
    }
    // A frozen server reads, once it runs again, what a client that has gone
    // left in its connection; it answers into nothing.
    const QList<QByteArray> verwaist = m_verwaist;
    m_verwaist.clear();
    for (const QByteArray &daten : verwaist) {
        QTcpSocket *server = neueServerVerbindung(this);
        server->write(daten);
        // The first bytes of the answer show that the request was handled, so the connection is
        // ended there.
        connect(server, &QTcpSocket::readyRead, server, [server]() {
            server->readAll();
            server->disconnectFromHost();
        });
        connect(server, &QTcpSocket::disconnected, server, &QObject::deleteLater);
        connect(server, &QAbstractSocket::errorOccurred, server, &QObject::deleteLater);
    }
}

void TestRelais::verwirfAngehaltene()
{
    m_verwaist.clear();
    const QList<QTcpSocket *> clients = m_verbindungen.keys();
    for (QTcpSocket *client : clients) {
        if (m_verbindungen.value(client).gehalten.isEmpty())
            continue;
        // Cleared before beende(), which would otherwise keep the bytes in m_verwaist, where a
        // later gibFrei() would still send them to the server.
        m_verbindungen[client].gehalten.clear();
        beende(client);
    }
}

void TestRelais::incomingConnection(qintptr descriptor)
{
    QTcpSocket *client = nullptr;
    if (m_tlsZertifikat.isNull()) {
        client = new QTcpSocket(this);
    } else {
        auto *tls = new QSslSocket(this);
        // Certificate and key have to be set before startServerEncryption() begins the handshake.
        tls->setLocalCertificate(m_tlsZertifikat);
        tls->setPrivateKey(m_tlsSchluessel);
        tls->setPeerVerifyMode(QSslSocket::VerifyNone);
        client = tls;
    }
    if (!client->setSocketDescriptor(descriptor)) {
        delete client;
        return;
    }
    if (auto *tls = qobject_cast<QSslSocket *>(client))
        tls->startServerEncryption();
    Verbindung verbindung;
    // The number goes into each Anfrage of this connection, so a test can tell whether two
    // requests shared one.
    verbindung.nummer = ++m_verbindungsZaehler;
    m_verbindungen.insert(client, verbindung);
    connect(client, &QTcpSocket::readyRead, this, [this, client]() { lies(client); });
    connect(client, &QTcpSocket::disconnected, this, [this, client]() { beende(client); });
    // Bytes that were in before readyRead was connected would raise no signal for lies().
    if (client->bytesAvailable() > 0)
        lies(client);
}

// Takes one complete request off the front of puffer. Until head and body are all there it returns
// false and leaves puffer as it is, so the call can be repeated when more has come.
bool TestRelais::nimmAnfrage(QByteArray &puffer, QByteArray &roh, Anfrage &anfrage)
{
    const int kopfEnde = puffer.indexOf("\r\n\r\n");
    if (kopfEnde < 0)
        return false;
    const QList<QByteArray> zeilen = puffer.left(kopfEnde).split('\n');
    const QList<QByteArray> teile = zeilen.first().trimmed().split(' ');
    int laenge = 0;
    for (int i = 1; i < zeilen.size(); ++i) {
        const QByteArray zeile = zeilen.at(i).trimmed();
        const int doppelpunkt = zeile.indexOf(':');
        if (doppelpunkt > 0 && zeile.left(doppelpunkt).trimmed().toLower() == "content-length")
            laenge = zeile.mid(doppelpunkt + 1).trimmed().toInt();
    }
    // The body's length comes from Content-Length alone and is 0 without it. With the blank line
    // found at 50 and a length of 10 the request is 64 bytes long, so 60 bytes in the buffer are
    // not enough yet.
    const int ganz = kopfEnde + 4 + laenge;
    if (puffer.size() < ganz)
        return false;
    QByteArray ziel = teile.value(1);
    if (ziel.startsWith("http://")) {
        const int pfadAnfang = ziel.indexOf('/', 7);
        ziel = pfadAnfang < 0 ? QByteArray("/") : ziel.mid(pfadAnfang);
    }
    const int frage = ziel.indexOf('?');
    if (frage >= 0)
        ziel.truncate(frage);
    anfrage = Anfrage();
    anfrage.methode = teile.value(0);
    anfrage.pfad = QString::fromLatin1(ziel);
    anfrage.body = puffer.mid(kopfEnde + 4, laenge);
    // The server gets the bytes unchanged, query and absolute form included; only the recorded
    // path is shortened. What follows in puffer is the start of the next request.
    roh = puffer.left(ganz);
    puffer.remove(0, ganz);
    return true;
}

TestRelais::Verhalten TestRelais::naechstesVerhalten(const QString &pfad)
{
    // The path's own sequence goes first, then the general one under the empty path. Each request
    // uses up one step: after AntwortVerwerfen, Durchreichen the first answer is lost and the
    // second passes, and with both sequences empty requests simply go through.
    for (const QString &schluessel : { pfad, QString() }) {
        auto it = m_folgen.find(schluessel);
        if (it != m_folgen.end() && !it->isEmpty())
            return it->takeFirst();
    }
    return Durchreichen;
}

void TestRelais::lies(QTcpSocket *client)
{
    // Slots of anfrageGesehen() may close or delete the client, so the guard and the entry are
    // checked again after the signal and on each round.
    QPointer<QTcpSocket> bewacht(client);
    if (!m_verbindungen.contains(client))
        return;
    m_verbindungen[client].eingang += client->readAll();
    for (;;) {
        if (!bewacht || !m_verbindungen.contains(client))
            return;
        Verbindung &verbindung = m_verbindungen[client];
        QByteArray roh;
        Anfrage anfrage;
        if (!nimmAnfrage(verbindung.eingang, roh, anfrage))
            return;
        anfrage.verbindung = verbindung.nummer;
        // Behind a request held back, the ones that follow on its connection
        // wait as well.
        anfrage.verhalten = verbindung.gehalten.isEmpty() ? naechstesVerhalten(anfrage.pfad) : Anhalten;
        // Recorded before the signal, so a slot that asks anzahl() finds this request counted.
        m_anfragen.append(anfrage);
        emit anfrageGesehen(anfrage);
        if (!bewacht || !m_verbindungen.contains(client))
            return;
        // Looked up anew, as a slot may have changed the hash and left the earlier reference
        // dangling.
        Verbindung &danach = m_verbindungen[client];
        switch (anfrage.verhalten) {
        case Durchreichen:
        case AntwortVerwerfen:
        case AntwortVerwerfenUndAbweisen:
            // Kept per connection, not per request: the latest request passed on decides what
            // happens to the answer bytes that arrive from then on.
            danach.antwort = anfrage.verhalten;
            anServer(client, roh);
            break;
        case Schliessen:
            // This request never reaches the server, and whatever else the client had already sent
            // is dropped with it.
            danach.eingang.clear();
            client->disconnectFromHost();
            return;
        case Anhalten:
            danach.gehalten += roh;
            break;
        }
    }
}

QTcpSocket *TestRelais::verbindeServer(QTcpSocket *client)
{
    QTcpSocket *server = neueServerVerbindung(this);
    QPointer<QTcpSocket> bewacht(client);
    connect(server, &QTcpSocket::connected, this, [this, bewacht, server]() {
        if (!bewacht || !m_verbindungen.contains(bewacht.data()))
            return;
        Verbindung &verbindung = m_verbindungen[bewacht.data()];
        server->write(verbindung.anServer);
        verbindung.anServer.clear();
    });
    connect(server, &QTcpSocket::readyRead, this, [this, bewacht]() {
        if (bewacht)
            vomServer(bewacht.data());
    });
    // A server that hangs up and one that cannot be reached look alike to the client: its
    // connection ends.
    const auto ende = [this, bewacht]() {
        if (bewacht && m_verbindungen.contains(bewacht.data()))
            bewacht->disconnectFromHost();
    };
    connect(server, &QTcpSocket::disconnected, this, ende);
    connect(server, &QAbstractSocket::errorOccurred, this, ende);
    return server;
}

void TestRelais::anServer(QTcpSocket *client, const QByteArray &daten)
{
    Verbindung &verbindung = m_verbindungen[client];
    // The server is contacted only when something is to be passed on, so a connection whose
    // requests are all held or closed leaves no trace there. Until it is connected the bytes
    // gather in anServer, which the connected handler writes out.
    if (!verbindung.server)
        verbindung.server = verbindeServer(client);
    if (verbindung.server->state() == QAbstractSocket::ConnectedState)
        verbindung.server->write(daten);
    else
        verbindung.anServer += daten;
}

void TestRelais::vomServer(QTcpSocket *client)
{
    auto it = m_verbindungen.find(client);
    if (it == m_verbindungen.end() || !it->server)
        return;
    const QByteArray daten = it->server->readAll();
    if (it->antwort == Durchreichen) {
        client->write(daten);
        return;
    }
    // The server has answered, so it has the request: the answer goes
    // nowhere, and the client's connection ends.
    if (it->verworfen)
        return;
    it->verworfen = true;
    // Listening stops before the client is let go, so that its next attempt already finds the port
    // closed.
    if (it->antwort == AntwortVerwerfenUndAbweisen)
        weiseAb();
    client->disconnectFromHost();
}

void TestRelais::beende(QTcpSocket *client)
{
    const auto it = m_verbindungen.find(client);
    if (it == m_verbindungen.end())
        return;
    // The client gave up, but its held requests are kept, so that gibFrei() can still deliver them
    // as late ones.
    if (!it->gehalten.isEmpty())
        m_verwaist.append(it->gehalten);
    if (QTcpSocket *server = it->server) {
        // Without this the server's end would be signalled back to a client that is already being
        // removed.
        server->disconnect(this);
        server->disconnectFromHost();
        server->deleteLater();
    }
    // Erased before the client is let go, so a further call for it finds nothing and returns.
    m_verbindungen.erase(it);
    client->disconnect(this);
    client->deleteLater();
}
