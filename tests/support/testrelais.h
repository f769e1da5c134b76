#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// A loopback relay between the client and an ordering server (the demo's or
// a test's), for tests of an unlucky line. By default it passes every request
// on and every answer back. For the requests a test names it instead
// - drops the answer: the request reaches the server, and once the server's
//   answer begins the client's connection is closed with nothing passed back
//   (an answer lost on a flaky line);
// - does the same and then refuses every connection (the port no longer
//   listens), as a server that went away right after it filed the request;
// - closes the connection as the request has arrived: the server sees
//   nothing of it;
// - holds the request back as a frozen server would: the client waits, and
//   only gibFrei hands it (and whatever followed on its connection) to the
//   server, also when the client has long gone.
// It counts every request it saw, with its path and body. It reads plain
// HTTP/1.1 with bodies of a Content-Length, as the client sends them; in
// front of a TLS peer (setTls) it ends the client's TLS with the peer's own
// identity and speaks TLS to the peer in turn, so that it still sees the
// requests.
class TestRelais : public QTcpServer
{
    Q_OBJECT

public:
    enum Verhalten {
        Durchreichen = 0,
        AntwortVerwerfen = 1,
        AntwortVerwerfenUndAbweisen = 2,
        Schliessen = 3,
        Anhalten = 4
    };
    Q_ENUM(Verhalten)

    // One request as the relay saw it.
    struct Anfrage
    {
        QByteArray methode;
        QString pfad;   // "/createauftrag", without query
        QByteArray body; // as sent (compressed, when the client compressed it)
        Verhalten verhalten = Durchreichen;
        int verbindung = 0; // the connection it came on, counted from 1
    };

    explicit TestRelais(QObject *parent = nullptr);
    ~TestRelais() override;

    // Listens on 127.0.0.1, on the given port or (0) on a free one, in front
    // of the server listening on zielPort of 127.0.0.1.
    bool start(quint16 zielPort, quint16 port = 0);
    quint16 port() const { return m_port; }
    // "127.0.0.1:port": what a connection profile names to reach the server
    // through the relay.
    QString serverText() const;
    // Takes the clients' connections over TLS with this identity (the
    // peer's, which the client trusts) and reaches the peer over TLS.
    void setTls(const QSslCertificate &zertifikat, const QSslKey &schluessel);

    // What becomes of the following requests to the path ("/createauftrag";
    // empty: any path), one entry per request in turn; the requests after
    // them pass. A new call replaces what was left of the path's list.
    void setVerhalten(const QString &pfad, const QList<Verhalten> &folge);

    // From now on every connection is refused: the port stops listening.
    void weiseAb();
    // Connections are taken again, on the same port; false when it is taken.
    bool nimmAn();
    bool isAbweisend() const { return !isListening(); }

    // The requests held back go to the server now, in the order they came;
    // their answers reach their clients where those still wait.
    void gibFrei();
    // The frozen server is killed: the requests held back never reach it,
    // and the connections that carried them close.
    void verwirfAngehaltene();
    int angehalten() const;

    QList<Anfrage> anfragen() const { return m_anfragen; }
    // Requests seen to a path, or all of them.
    int anzahl(const QString &pfad = QString()) const;
    // Connections taken.
    int verbindungen() const { return m_verbindungsZaehler; }
    // Connections of clients open now.
    int verbindungenOffen() const { return m_verbindungen.size(); }
    void clear() { m_anfragen.clear(); }

signals:
    // A request has arrived whole, before the relay has done anything with it.
    void anfrageGesehen(const TestRelais::Anfrage &anfrage);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct Verbindung
    {
        int nummer = 0;
        QTcpSocket *server = nullptr;
        QByteArray eingang;   // bytes of the client not yet a whole request
        QByteArray anServer;  // waiting for the server's connection
        QByteArray gehalten;  // held back until gibFrei
        Verhalten antwort = Durchreichen; // what becomes of the server's bytes
        bool verworfen = false; // the answer was dropped: the connection ends
    };

    void lies(QTcpSocket *client);
    // Takes one whole request off the front of the buffer; false when it does
    // not hold one yet.
    static bool nimmAnfrage(QByteArray &puffer, QByteArray &roh, Anfrage &anfrage);
    Verhalten naechstesVerhalten(const QString &pfad);
    void anServer(QTcpSocket *client, const QByteArray &daten);
    QTcpSocket *verbindeServer(QTcpSocket *client);
    // A new connection to the peer, plain or over TLS as the relay speaks.
    QTcpSocket *neueServerVerbindung(QObject *eltern);
    void vomServer(QTcpSocket *client);
    void beende(QTcpSocket *client);

    quint16 m_port = 0;
    quint16 m_zielPort = 0;
    QSslCertificate m_tlsZertifikat;
    QSslKey m_tlsSchluessel;
    int m_verbindungsZaehler = 0;
    QHash<QString, QList<Verhalten>> m_folgen;
    QList<Anfrage> m_anfragen;
    QHash<QTcpSocket *, Verbindung> m_verbindungen;
    // Requests held back on connections whose client has gone.
    QList<QByteArray> m_verwaist;
};

Q_DECLARE_METATYPE(TestRelais::Anfrage)
