#pragma once

#include "utils/tzwarten.h"

#include <QByteArray>
#include <QEventLoop>
#include <QList>
#include <QString>
#include <QUrl>

class QIODevice;
class QNetworkDiskCache;
class QNetworkReply;
class QNetworkRequest;

// The program's one way to talk HTTP(S) apart from the order connector:
// requests by verb over shared or per-thread network managers, a synchronous
// request with time-out, redirects, disk cache and Basic authentication, a
// parallel fetch of many addresses, and the German texts for network errors.
namespace Tz {

// MIME types for the Content-Type header (getContentType). Stored and passed
// as plain numbers; every other number means "no content type".
enum ContentType {
    ContentTypeKeiner = 0,
    ContentTypeFormular = 1,    // application/x-www-form-urlencoded
    ContentTypeJson = 2,        // application/json
    ContentTypeJsonUtf8 = 3,    // application/json; charset=utf-8
    ContentTypeTextXml = 4,     // text/xml
    ContentTypeTextXmlUtf8 = 5, // text/xml; charset=utf-8
    ContentTypeXml = 6,         // application/xml
    ContentTypeXmlUtf8 = 7,     // application/xml; charset=utf-8
    ContentTypePng = 8,         // image/png
    ContentTypeBinaer = 9       // application/octet-stream
};

// Verbs of sendNetworkRequest.
enum NetworkVerb {
    VerbGet = 0,
    VerbPost = 1,
    VerbPut = 2,
    VerbPatch = 3,
    VerbDelete = 4
};

// Options of sendUrlRequest. A record left at its defaults asks for a GET
// without time-out, redirects, disk cache, file access, content type or
// credentials.
struct UrlRequest
{
    UrlRequest(int timeout = 0, int redirectMode = 0, int cacheMode = 0)
        : timeout(timeout), redirectMode(redirectMode), cacheMode(cacheMode)
    {
    }

    // Seconds; below 1 waits without limit.
    int timeout = 0;
    // 0 no redirects; 1 the network layer follows them, and a Location left on
    // the final reply is followed by hand as well; 2 by hand only, and the final
    // address is reported in UrlResponse::url. Other values behave as 0.
    int redirectMode = 0;
    // 0 always from the network; 1 prefer the disk cache; other values leave the
    // network layer's default without disk cache.
    int cacheMode = 0;
    // For file addresses: 0 refuse (error 203), 1 read the file, other values
    // do nothing.
    int localFileMode = 0;
    // Not empty: the request is a POST with this body.
    QByteArray body;
    // A ContentType number; 0 sends no Content-Type.
    int contentType = ContentTypeKeiner;
    // Basic authentication when either is not empty.
    QString user;
    QString password;
    // The request changes something at the server (it empties a basket): it
    // goes out once, on a connection of its own, and is never sent again by
    // the network layer when that connection closes before the answer. Whether
    // a request may go out again is decided here, by its kind, not by the
    // caller's luck with the connection.
    bool einmalig = false;

    void setBody(const QByteArray &body, int contentType);
};

// Result of sendUrlRequest.
struct UrlResponse
{
    // Reply body, or the local file's contents.
    QByteArray data;
    // A QNetworkReply::NetworkError; 203 for a refused file address, 4 when the
    // time-out struck.
    int error = 0;
    // HTTP status, 0 when there is none.
    int status = 0;
    // The final address, set only in redirect mode 2 after a followed redirect.
    QUrl url;
    // Of a request that goes once (UrlRequest::einmalig): it had gone out and
    // what came back does not tell what the server did with it (the
    // connection closed, no answer in time, the user stopped waiting, a
    // server error of isErgebnisUnbekanntBeiStatus). The server may have
    // carried it out; it is not sent again.
    bool ergebnisUnbekannt = false;
    // The answer (or file) passed its bound (Tz::MaxAntwortBytes) and was
    // refused as it came; error is then UnknownContentError, data empty.
    bool zuGross = false;

    QByteArray getData() const { return data; }
    int getError() const { return error; }
};

// Redirects followed for one request at most; a longer chain ends with the
// reply that asked for the next hop.
constexpr int MaxWeiterleitungen = 20;

QByteArray getContentType(int contentType);
// The User-Agent every request of the program sends.
QByteArray getUserAgent();

// A new disk cache of 250 MiB in the program's "webcache" folder, without
// parent; the manager it is given to owns it.
QNetworkDiskCache *getWebCache();

// Issues a request with verb (NetworkVerb) and returns the running reply, or
// null for an unknown verb. On the main thread the reply belongs to one of
// two shared managers (with and without disk cache); on other threads to a
// manager of its own that goes away after the reply has finished.
QNetworkReply *sendNetworkRequest(int verb, const QNetworkRequest &request, bool useCache,
                                  const QByteArray &body = QByteArray());

// Waits for the reply, polling every 10 ms and processing the thread's events
// with the flags. True when it finished (with an error only when errors count
// as done); false on error, on time-out (error 4) or when the thread was asked
// to stop (error 0). The reply is never aborted here.
bool waitForReply(QNetworkReply *reply, int timeout, QEventLoop::ProcessEventsFlags flags,
                  bool errorsCountAsDone, int *error);

int getHttpStatusCode(const QNetworkReply *reply);
// Whether an answer with this HTTP status (0: none came) that cannot be
// read as the server's leaves open what it did with a request that changes
// something: a success (2xx) that broke off or does not read, a server
// error that may come after the work was done (500, a gateway's 502 or 504,
// those HTTP does not name); not a redirect or client error (3xx, 4xx), nor
// 501, 503 or 505, by which the server says that it did not handle it.
bool isErgebnisUnbekanntBeiStatus(int status);
// Where the reply's Location header points, resolved against the request's
// address; empty when there is none or it points back at the request.
QUrl getRedirectUrl(const QNetworkReply *reply);

UrlResponse sendUrlRequest(const QUrl &url, const UrlRequest &options);
// One GET per address, all at once; one body per address in the same order.
// They are waited for in one wait the user sees and may leave (TzWarten),
// naming the servers still asked; unfinished addresses keep an empty body
// when the user leaves it or the time-out (seconds, 0 none) strikes. How the
// wait ended goes to ergebnis, and what the user reads about a wait that did
// not end with its answers (TzWarten::getErgebnisText) to ergebnisText.
QList<QByteArray> sendUrlRequests(const QList<QUrl> &urls, int cacheMode, int timeout,
                                  TzWarten::Ergebnis *ergebnis = nullptr, QString *ergebnisText = nullptr);

QString getNetworkErrorText(int code);
QString getReplyErrorText(QIODevice *device, int code);
QString getReplyErrorText(QNetworkReply *reply);

// Turns every word that starts with "http" into an HTML link to itself.
QString linkifyUrls(const QString &text, int *count = nullptr);
// A plain text as rich text in which nothing of the text itself is markup:
// every character is escaped and line breaks become <br>. With links, every
// word that starts with "http" becomes a link as in linkifyUrls; such a word
// ends at any white space here.
QString plainTextToHtml(const QString &text, bool links, int *count = nullptr);

// Redirects are followed to web addresses only, never to files or other schemes.
bool isWebUrl(const QUrl &url);
// Whether credentials given for the original address may go along to a
// redirect target: same host and port, and never from https down to http.
bool isAuthorizationErlaubt(const QUrl &original, const QUrl &ziel);
// The address as it may appear in a log: no user info, no fragment, and every
// query value masked, since query strings of outside services carry passwords.
QString getLogUrl(const QUrl &url);

} // namespace Tz
