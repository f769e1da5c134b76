/*
 * Plays an HTTP/1.1 server inside the test's own event loop. An accepted socket gets an entry in
 * m_connections; readFrom() collects its bytes there, parseRequest() cuts complete requests off
 * the front, replyFor() picks the handler and answer() writes the reply. Requests on one
 * connection are handled strictly in order, and a delayed reply holds back those behind it.
 * Handlers run in the middle of this path, on the server's thread. The caller must keep events
 * running, for instance through waitForRequests(), or nothing is accepted or answered.
 */
#include "tests/support/testhttpserver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QThread>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

QString routeKey(const QString &host, const QString &path)
{
    // The host is matched without regard to case, the path exactly: "Shop.test" and "/A" give
    // "shop.test|/A". An empty host gives "|/A", the key of a route for any host.
    return host.toLower() + QLatin1Char('|') + path;
}

// Splits "host[:port]" (an IPv6 literal in brackets included).
void splitHostPort(const QByteArray &authority, QString &host, int &port)
{
    QByteArray h = authority;
    port = -1;
    const int colon = h.lastIndexOf(':');
    // A colon followed by a closing bracket belongs to an IPv6 address, not to a port: "[::1]"
    // keeps port -1, while "[::1]:8080" gives "::1" and 8080. Text after the colon that is no
    // number is cut off and leaves the port at -1.
    if (colon >= 0 && h.indexOf(']', colon) < 0) {
        bool ok = false;
        const int p = h.mid(colon + 1).toInt(&ok);
        if (ok)
            port = p;
        h.truncate(colon);
    }
    if (h.startsWith('[') && h.endsWith(']'))
        h = h.mid(1, h.size() - 2);
    host = QString::fromLatin1(h).toLower();
}

// Decodes a chunked body that starts at the front of data. Returns false when
// the body is not complete yet; *used is the number of bytes it took.
bool decodeChunked(const QByteArray &data, QByteArray &body, int *used, bool *bad)
{
    // Decoding starts over with each call, so a false return without *bad just means to try again
    // with more data. "5\r\nhello\r\n0\r\n\r\n" gives the body "hello" and *used 15: 3 for the
    // size line, 7 for the chunk with its line end, 5 for the last chunk and the empty line.
    int pos = 0;
    body.clear();
    for (;;) {
        const int lineEnd = data.indexOf("\r\n", pos);
        if (lineEnd < 0)
            return false;
        QByteArray sizeText = data.mid(pos, lineEnd - pos);
        // Chunk extensions after a semicolon are ignored.
        const int ext = sizeText.indexOf(';');
        if (ext >= 0)
            sizeText.truncate(ext);
        bool ok = false;
        const int size = sizeText.trimmed().toInt(&ok, 16);
        if (!ok || size < 0) {
            *bad = true;
            return false;
        }
        pos = lineEnd + 2;
        if (size == 0) {
            // Trailer fields up to an empty line.
            for (;;) {
                const int end = data.indexOf("\r\n", pos);
                if (end < 0)
                    return false;
                // A line end right at pos is the empty line that closes the body; trailer fields
                // before it are skipped and not kept.
                const bool empty = end == pos;
                pos = end + 2;
                if (empty) {
                    *used = pos;
                    return true;
                }
            }
        }
        if (data.size() < pos + size + 2)
            return false;
        body += data.mid(pos, size);
        pos += size + 2;
    }
}

} // namespace

// --- Request -----------------------------------------------------------------

QByteArray TestHttpServer::Request::header(const QByteArray &name) const
{
    for (const Header &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return QByteArray();
}

// Tells an empty header from an absent one, which the text returned by header() may not show.
bool TestHttpServer::Request::hasHeader(const QByteArray &name) const
{
    for (const Header &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QList<QByteArray> TestHttpServer::Request::headerValues(const QByteArray &name) const
{
    QList<QByteArray> values;
    for (const Header &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            values.append(h.second);
    }
    return values;
}

QString TestHttpServer::Request::pathWithQuery() const
{
    // The path is decoded but the query is as sent, so "/a%20b?c=%20" comes back as "/a b?c=%20".
    // Routes with a query must be written in this mixed form to match.
    return query.isEmpty() ? path : path + QLatin1Char('?') + query;
}

// --- Reply -------------------------------------------------------------------

TestHttpServer::Reply &TestHttpServer::Reply::withHeader(const QByteArray &name, const QByteArray &value)
{
    headers.append(qMakePair(name, value));
    return *this;
}

TestHttpServer::Reply TestHttpServer::Reply::ok(const QByteArray &body, const QByteArray &contentType)
{
    Reply r;
    r.body = body;
    if (!contentType.isEmpty())
        r.withHeader("Content-Type", contentType);
    return r;
}

TestHttpServer::Reply TestHttpServer::Reply::withStatus(int status, const QByteArray &body)
{
    Reply r;
    r.status = status;
    r.body = body;
    return r;
}

TestHttpServer::Reply TestHttpServer::Reply::redirect(const QByteArray &location, int status, const QByteArray &body)
{
    Reply r;
    r.status = status;
    r.body = body;
    r.withHeader("Location", location);
    return r;
}

TestHttpServer::Reply TestHttpServer::Reply::silent()
{
    Reply r;
    r.mode = Silent;
    return r;
}

TestHttpServer::Reply TestHttpServer::Reply::close()
{
    Reply r;
    r.mode = Close;
    return r;
}

// --- Server ------------------------------------------------------------------

TestHttpServer::TestHttpServer(QObject *parent)
    : QTcpServer(parent)
{
    // Registering the type lets requestReceived() carry a Request through queued connections.
    qRegisterMetaType<TestHttpServer::Request>();
    m_fallback = [](const Request &) { return Reply::withStatus(404); };
}

TestHttpServer::~TestHttpServer()
{
    const QList<QTcpSocket *> sockets = m_connections.keys();
    m_connections.clear();
    for (QTcpSocket *socket : sockets) {
        // abort() emits disconnected; the handler from incomingConnection() must be cut off first,
        // or it would schedule a second deletion of a socket that is deleted here.
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
}

bool TestHttpServer::start(quint16 port)
{
    return listen(QHostAddress::LocalHost, port);
}

QString TestHttpServer::scheme() const
{
    return QStringLiteral("http");
}

QUrl TestHttpServer::url(const QString &pathAndQuery) const
{
    // The path is filled in last, so a percent sequence in it such as "%20" is not taken for a
    // place marker by a later arg().
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme()).arg(serverPort()).arg(pathAndQuery));
}

QUrl TestHttpServer::hostUrl(const QString &host, const QString &pathAndQuery) const
{
    // Both values go into one arg() call, which replaces them in a single pass and leaves percent
    // sequences in them alone. The URL has no port of this server, so it reaches it only through
    // proxy().
    return QUrl(QStringLiteral("http://%1%2").arg(host, pathAndQuery));
}

QNetworkProxy TestHttpServer::proxy() const
{
    return QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), serverPort());
}

void TestHttpServer::setReply(const QString &path, const Reply &reply)
{
    // The lambda keeps its own copy of the reply; changing the caller's object later has no effect
    // on the route.
    setHandler(QString(), path, [reply](const Request &) { return reply; });
}

void TestHttpServer::setReply(const QString &host, const QString &path, const Reply &reply)
{
    setHandler(host, path, [reply](const Request &) { return reply; });
}

void TestHttpServer::setHandler(const QString &path, const Handler &handler)
{
    setHandler(QString(), path, handler);
}

void TestHttpServer::setHandler(const QString &host, const QString &path, const Handler &handler)
{
    // A second handler for the same host and path replaces the first.
    m_routes.insert(routeKey(host, path), handler);
}

void TestHttpServer::removeRoutes()
{
    m_routes.clear();
}

void TestHttpServer::setFallback(const Handler &handler)
{
    m_fallback = handler;
}

TestHttpServer::Request TestHttpServer::lastRequest() const
{
    return m_requests.isEmpty() ? Request() : m_requests.last();
}

int TestHttpServer::requestCount(const QString &path) const
{
    // Only a null string, the default, counts all requests; an empty but non-null one is compared
    // like a path. Paths are compared in decoded form.
    if (path.isNull())
        return m_requests.size();
    int n = 0;
    for (const Request &r : m_requests) {
        if (r.path == path)
            ++n;
    }
    return n;
}

bool TestHttpServer::waitForRequests(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The count is checked before the deadline, so requests already there succeed even with a
    // timeout of 0. It counts what m_requests holds: clearRequests() starts it anew, and with
    // setKeepRequests(false) it does not grow.
    while (m_requests.size() < count) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

QTcpSocket *TestHttpServer::createSocket(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return nullptr;
    }
    return socket;
}

QTcpSocket *TestHttpServer::createTlsSocket(qintptr descriptor, const QSslCertificate &zertifikat,
                                            const QSslKey &schluessel)
{
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return nullptr;
    }
    // The identity must be in place before the handshake starts. The handshake itself runs later
    // from the event loop, and readyRead then brings decrypted data.
    socket->setLocalCertificate(zertifikat);
    socket->setPrivateKey(schluessel);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    socket->startServerEncryption();
    return socket;
}

void TestHttpServer::incomingConnection(qintptr descriptor)
{
    QTcpSocket *socket = createSocket(descriptor);
    if (!socket)
        return;
    // The entry must exist before the first readFrom(), which ignores sockets it does not find
    // here.
    m_connections.insert(socket, Connection());
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        m_connections.remove(socket);
        // The signal comes from the socket itself, which is still in use further up the call
        // stack, so the deletion waits for the event loop.
        socket->deleteLater();
    });
    // Data that arrived before readyRead was connected would otherwise lie unread until more came.
    if (socket->bytesAvailable() > 0)
        readFrom(socket);
}

// Called for new data and again by the timer of a delayed answer. The loop serves several requests
// that arrived together; a partial one stays in the buffer until the next call.
void TestHttpServer::readFrom(QTcpSocket *socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    it->buffer += socket->readAll();
    if (it->silent) {
        it->buffer.clear();
        return;
    }
    // The new bytes are kept in the buffer but not parsed yet, so a later request cannot overtake
    // the delayed answer. The timer below calls this method again.
    if (it->delayed)
        return;
    for (;;) {
        Request request;
        bool bad = false;
        if (!parseRequest(it->buffer, request, &bad)) {
            // After a malformed request the start of the next one is unknown, so the connection
            // ends with a 400. Such a request is neither recorded nor announced.
            if (bad) {
                answer(socket, request, Reply::withStatus(400));
                socket->disconnectFromHost();
            }
            return;
        }
        if (auto *ssl = qobject_cast<QSslSocket *>(socket))
            request.encrypted = ssl->isEncrypted();
        if (m_keepRequests)
            m_requests.append(request);
        emit requestReceived(request);

        const Reply reply = replyFor(request);
        // Silence lasts for the rest of the connection: requests already in the buffer and later
        // ones are dropped without being recorded.
        if (reply.mode == Reply::Silent) {
            it = m_connections.find(socket);
            if (it != m_connections.end()) {
                it->silent = true;
                it->buffer.clear();
            }
            return;
        }
        if (reply.mode == Reply::Close) {
            // abort() drops the connection at once, and the disconnected handler removes its entry
            // from m_connections. Nothing may touch the entry after this, so the method returns.
            socket->abort();
            return;
        }
        if (reply.delayMs > 0) {
            it->delayed = true;
            // With the socket as context the timer dies with it. The socket can also be
            // disconnected but not yet deleted when the timer fires, hence the new lookup. delayed
            // must be cleared before readFrom(), which would otherwise return without parsing what
            // has waited.
            QTimer::singleShot(reply.delayMs, socket, [this, socket, request, reply]() {
                auto wartend = m_connections.find(socket);
                if (wartend == m_connections.end())
                    return;
                wartend->delayed = false;
                answer(socket, request, reply);
                if (socket->state() == QAbstractSocket::ConnectedState)
                    readFrom(socket);
            });
            return;
        }
        answer(socket, request, reply);
        // The handler or the answer may have closed the socket.
        it = m_connections.find(socket);
        if (it == m_connections.end() || socket->state() != QAbstractSocket::ConnectedState)
            return;
    }
}

bool TestHttpServer::parseRequest(QByteArray &buffer, Request &request, bool *bad) const
{
    // The buffer stays unchanged until a request is complete, so each call parses from its first
    // byte and the caller passes a fresh Request each time.
    const int headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    // Splitting at the line feed leaves a carriage return at the end of the lines, which trimmed()
    // removes.
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
    if (start.size() != 3 || !start.at(2).startsWith("HTTP/")) {
        *bad = true;
        return false;
    }
    request.method = start.at(0);
    request.target = start.at(1);
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        // Lines without a colon or without a name before it are skipped; they do not make the
        // request malformed.
        if (colon <= 0)
            continue;
        request.headers.append(qMakePair(line.left(colon).trimmed(), line.mid(colon + 1).trimmed()));
    }

    // Counts the bytes this request takes, starting with the head and its 4 closing bytes. For
    // "POST /a HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello" headEnd is 35, so used goes from 39 to
    // 44.
    int used = headEnd + 4;
    const QByteArray rest = buffer.mid(used);
    // Chunked transfer wins over a Content-Length sent along with it.
    if (request.header("Transfer-Encoding").toLower().contains("chunked")) {
        int chunkedUsed = 0;
        if (!decodeChunked(rest, request.body, &chunkedUsed, bad))
            return false;
        used += chunkedUsed;
    } else {
        bool ok = true;
        const QByteArray lengthText = request.header("Content-Length");
        // Without a Content-Length the body is empty and the request ends with its head.
        const int length = lengthText.isEmpty() ? 0 : lengthText.toInt(&ok);
        if (!ok || length < 0) {
            *bad = true;
            return false;
        }
        if (rest.size() < length)
            return false;
        request.body = rest.left(length);
        used += length;
    }
    buffer.remove(0, used);

    // Target in absolute form (through the proxy) or origin form.
    QByteArray pathPart = request.target;
    const int schemeEnd = pathPart.indexOf("://");
    if (schemeEnd > 0 && !pathPart.startsWith('/')) {
        const int authorityStart = schemeEnd + 3;
        int pathStart = pathPart.indexOf('/', authorityStart);
        const int queryStart = pathPart.indexOf('?', authorityStart);
        if (pathStart < 0 || (queryStart >= 0 && queryStart < pathStart))
            pathStart = queryStart;
        const QByteArray authority = pathStart < 0 ? pathPart.mid(authorityStart)
                                                   : pathPart.mid(authorityStart, pathStart - authorityStart);
        splitHostPort(authority, request.host, request.port);
        pathPart = pathStart < 0 ? QByteArray("/") : pathPart.mid(pathStart);
        if (pathPart.startsWith('?'))
            pathPart.prepend('/');
    } else {
        splitHostPort(request.header("Host"), request.host, request.port);
    }
    // The query is split off before decoding, so an encoded question mark stays in the path:
    // "/a%3Fb?c=1" gives path "/a?b" and query "c=1".
    const int q = pathPart.indexOf('?');
    const QByteArray rawPath = q < 0 ? pathPart : pathPart.left(q);
    request.path = QUrl::fromPercentEncoding(rawPath);
    request.query = q < 0 ? QString() : QString::fromLatin1(pathPart.mid(q + 1));
    return true;
}

TestHttpServer::Reply TestHttpServer::replyFor(const Request &request) const
{
    const QString withQuery = request.pathWithQuery();
    // For "/a?b=1" on "shop.test" the keys are "shop.test|/a?b=1", "shop.test|/a", "|/a?b=1" and
    // "|/a". Without a query the keys of each pair are equal, which only repeats a lookup.
    const QStringList keys = {
        routeKey(request.host, withQuery),
        routeKey(request.host, request.path),
        routeKey(QString(), withQuery),
        routeKey(QString(), request.path),
    };
    for (const QString &key : keys) {
        const auto it = m_routes.constFind(key);
        if (it != m_routes.constEnd())
            return (*it)(request);
    }
    return m_fallback(request);
}

void TestHttpServer::answer(QTcpSocket *socket, const Request &request, const Reply &reply)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status);
    const QByteArray reason = reply.reason.isNull() ? reasonPhrase(reply.status) : reply.reason;
    out += ' ' + reason + "\r\n";
    bool hasLength = false;
    // Either side can ask for the close: the client in its request or the script in a reply
    // header.
    bool closeAfter = request.header("Connection").toLower() == "close";
    for (const Header &h : reply.headers) {
        out += h.first + ": " + h.second + "\r\n";
        // A scripted Transfer-Encoding also suppresses the Content-Length. The body goes out as it
        // stands, so the script must supply it already chunked.
        if (h.first.compare("Content-Length", Qt::CaseInsensitive) == 0
            || h.first.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0)
            hasLength = true;
        if (h.first.compare("Connection", Qt::CaseInsensitive) == 0 && h.second.toLower() == "close")
            closeAfter = true;
    }
    if (!hasLength)
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    out += "\r\n";
    // A HEAD request still gets the Content-Length of the full body, but not the body.
    if (request.method != "HEAD")
        out += reply.body;
    socket->write(out);
    // disconnectFromHost() closes only after the bytes just written have gone out, unlike abort().
    if (closeAfter)
        socket->disconnectFromHost();
}
