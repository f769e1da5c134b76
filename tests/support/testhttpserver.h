#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QNetworkProxy>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <functional>

class QTcpSocket;

// A small HTTP/1.1 peer on the loopback interface for tests. It answers
// scripted replies per path (optionally per host), can stay silent to provoke
// time-outs or drop the connection, and records every request it receives.
//
// Requests may come in origin form ("GET /a HTTP/1.1") or, when a test routes
// a network manager through proxy(), in absolute form ("GET http://host/a"):
// the server then plays every invented host name itself, so tests can use
// names like "shop.kordo.test" without any name lookup.
//
// Encryption is left to subclasses: createSocket() makes the socket for an
// accepted connection, and a TLS server returns a QSslSocket that has started
// server encryption there; everything after that reads decrypted data through
// the same code. scheme() then gives "https" for url().
class TestHttpServer : public QTcpServer
{
    Q_OBJECT

public:
    using Header = QPair<QByteArray, QByteArray>;

    // One received request, as the client sent it.
    struct Request
    {
        QByteArray method;
        QByteArray target;      // request target exactly as sent
        QString host;           // from an absolute target or the Host header, without port
        int port = -1;          // the port named there, -1 when none was given
        QString path;           // decoded path without query
        QString query;          // query text without "?", empty when none
        QList<Header> headers;  // in the order received
        QByteArray body;        // chunked transfer already decoded
        bool encrypted = false;

        // First value of a header, matched without regard to case; null when absent.
        QByteArray header(const QByteArray &name) const;
        bool hasHeader(const QByteArray &name) const;
        // Every value of a header, in order.
        QList<QByteArray> headerValues(const QByteArray &name) const;
        QString pathWithQuery() const;
    };

    // What the server does with a request.
    struct Reply
    {
        enum Mode {
            Answer, // send status, headers and body
            Silent, // read the request and never answer (the connection stays open)
            Close   // close the connection without answering
        };

        int status = 200;
        QByteArray reason;     // null: the usual phrase for the status; empty: none
        QList<Header> headers; // Content-Length is added unless given here
        QByteArray body;
        Mode mode = Answer;
        // An answer goes out this many milliseconds after the request came
        // (a slow server); later requests on the connection wait behind it.
        int delayMs = 0;

        Reply &withHeader(const QByteArray &name, const QByteArray &value);

        static Reply ok(const QByteArray &body, const QByteArray &contentType = QByteArray());
        static Reply withStatus(int status, const QByteArray &body = QByteArray());
        static Reply redirect(const QByteArray &location, int status = 302,
                              const QByteArray &body = QByteArray());
        static Reply silent();
        static Reply close();
    };

    using Handler = std::function<Reply(const Request &)>;

    explicit TestHttpServer(QObject *parent = nullptr);
    ~TestHttpServer() override;

    // Listens on 127.0.0.1, on the given port or (0) on a free one.
    bool start(quint16 port = 0);
    quint16 port() const { return serverPort(); }

    virtual QString scheme() const;
    // Address of a path on this server ("/a?b=1"), by its loopback address.
    QUrl url(const QString &pathAndQuery = QStringLiteral("/")) const;
    // Address of a path on an invented host that this server plays through proxy().
    QUrl hostUrl(const QString &host, const QString &pathAndQuery = QStringLiteral("/")) const;
    // This server as an HTTP proxy, for requests to invented host names.
    QNetworkProxy proxy() const;

    // Scripted replies. A route is a path with or without query; routes with a
    // host match only requests for that host. Lookup order: host and path with
    // query, host and path, path with query, path, then the fallback.
    void setReply(const QString &path, const Reply &reply);
    void setReply(const QString &host, const QString &path, const Reply &reply);
    void setHandler(const QString &path, const Handler &handler);
    void setHandler(const QString &host, const QString &path, const Handler &handler);
    void removeRoutes();
    // Answer for requests that match no route; by default 404 with an empty body.
    void setFallback(const Handler &handler);

    // Every request is kept for requests() and the counts (the default); a
    // server that runs long keeps none.
    void setKeepRequests(bool keep) { m_keepRequests = keep; }
    QList<Request> requests() const { return m_requests; }
    Request lastRequest() const;
    // Number of requests received for a path (without query), or all of them.
    int requestCount(const QString &path = QString()) const;
    void clearRequests() { m_requests.clear(); }
    // Processes events until at least count requests have arrived in total.
    bool waitForRequests(int count, int timeoutMs = 5000);

    // Connections currently open.
    int openConnections() const { return m_connections.size(); }

signals:
    void requestReceived(const TestHttpServer::Request &request);

protected:
    void incomingConnection(qintptr descriptor) override;
    // Makes the socket for an accepted connection; null refuses it.
    virtual QTcpSocket *createSocket(qintptr descriptor);
    // The socket of a TLS subclass: server encryption started with the given
    // identity, clients not asked for certificates; null when the descriptor
    // cannot be taken over.
    QTcpSocket *createTlsSocket(qintptr descriptor, const QSslCertificate &zertifikat, const QSslKey &schluessel);

private:
    struct Connection
    {
        QByteArray buffer;
        bool silent = false;
        // A delayed answer is due: what comes meanwhile waits in the buffer.
        bool delayed = false;
    };

    void readFrom(QTcpSocket *socket);
    // Takes one complete request off the front of the buffer; false when the
    // buffer does not hold one yet. A malformed request sets *bad.
    bool parseRequest(QByteArray &buffer, Request &request, bool *bad) const;
    Reply replyFor(const Request &request) const;
    void answer(QTcpSocket *socket, const Request &request, const Reply &reply);

    QHash<QString, Handler> m_routes;
    Handler m_fallback;
    QList<Request> m_requests;
    bool m_keepRequests = true;
    QHash<QTcpSocket *, Connection> m_connections;
};

Q_DECLARE_METATYPE(TestHttpServer::Request)
