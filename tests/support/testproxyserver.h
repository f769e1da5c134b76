#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QNetworkProxy>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// A small HTTP proxy on the loopback interface for tests. It tunnels
// "CONNECT host:port" (what a client sends for https through a proxy) and
// forwards plain requests in absolute form ("GET http://host:port/a"), each
// only to loopback addresses. It records every request it was asked, and can
// insist on a user and password (Basic) before it does anything.
class TestProxyServer : public QTcpServer
{
    Q_OBJECT

public:
    struct Anfrage
    {
        QByteArray methode;       // "CONNECT", "GET", ...
        QByteArray ziel;          // the request target as sent
        QByteArray anmeldung;     // the Proxy-Authorization header, empty when none
        bool angenommen = false;  // forwarded or tunnelled
    };

    explicit TestProxyServer(QObject *parent = nullptr);
    ~TestProxyServer() override;

    // Listens on 127.0.0.1 on a free port.
    bool start();
    quint16 port() const { return serverPort(); }
    // This server as the proxy of a network manager, with the given login.
    QNetworkProxy proxy(const QString &benutzer = QString(), const QString &passwort = QString()) const;

    // From now on a request without this login is answered with 407.
    void setAnmeldung(const QString &benutzer, const QString &passwort);

    QList<Anfrage> anfragen() const { return m_anfragen; }
    void clear() { m_anfragen.clear(); }

private:
    struct Verbindung
    {
        QByteArray puffer;
        QTcpSocket *gegenueber = nullptr; // the tunnel's or forward's other end
        bool verbunden = false;
    };

    void lies(QTcpSocket *client);
    void beginne(QTcpSocket *client, const QByteArray &kopf, const QByteArray &rest);
    void schliesse(QTcpSocket *client);

    QByteArray m_anmeldung;
    QList<Anfrage> m_anfragen;
    QHash<QTcpSocket *, Verbindung> m_verbindungen;
};
