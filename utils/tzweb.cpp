#include "utils/tzweb.h"

#include "utils/tzanfragekoerper.h"
#include "utils/tzclock.h"
#include "utils/tzgrenzen.h"
#include "utils/tzhtml.h"
#include "utils/tzlog.h"
#include "utils/tzprocess.h"
#include "utils/tzprogram.h"
#include "utils/tztexts.h"
#include "utils/tzwarten.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>

#include <algorithm>
#include <memory>

namespace Tz {

namespace {

const char *const userAgent = "Vellgrund (compatible; Mozilla/5.0)";
// How often a wait looks at the thread's stop request and its time limit.
constexpr int pruefIntervall = 10;
constexpr qint64 webCacheGroesse = 262144000; // 250 MiB

// Serialises the creation of managers and the issuing of requests.
QMutex &sendMutex()
{
    static QMutex mutex;
    return mutex;
}

QNetworkReply *issue(QNetworkAccessManager *manager, int verb, QNetworkRequest request, const QByteArray &body)
{
    ohneSelbstEntpacken(request);
    QNetworkReply *reply = nullptr;
    switch (verb) {
    case VerbGet:
        reply = manager->get(request);
        break;
    case VerbPost:
        reply = manager->post(request, body);
        break;
    case VerbPut:
        reply = manager->put(request, body);
        break;
    case VerbPatch:
        reply = manager->sendCustomRequest(request, QByteArrayLiteral("PATCH"), body);
        break;
    case VerbDelete:
        reply = manager->sendCustomRequest(request, QByteArrayLiteral("DELETE"), body);
        break;
    default:
        break;
    }
    begrenzeAntwort(reply);
    return reply;
}

// Lets go of a reply this library started and no caller sees: a finished one
// is deleted, a running one (time-out, interruption) is stopped first.
void releaseReply(QNetworkReply *reply)
{
    if (!reply)
        return;
    if (!reply->isFinished())
        reply->abort();
    reply->deleteLater();
}

// Whether the network layer follows the reply's redirects itself.
bool folgtWeiterleitungen(const QNetworkReply *reply)
{
    const QVariant politik = reply->request().attribute(QNetworkRequest::RedirectPolicyAttribute);
    if (politik.isValid())
        return politik.toInt() != QNetworkRequest::ManualRedirectPolicy;
    return reply->manager() && reply->manager()->redirectPolicy() != QNetworkRequest::ManualRedirectPolicy;
}

// Whether a request that goes once, ended with that error and HTTP status,
// may have been carried out. A body the network layer began to read went out
// on a connection that was up; an empty one shows nothing, so only a failure
// that never reaches a server (refused, no such host, TLS or proxy refused)
// rules it out.
bool isErgebnisOffen(const TzAnfrageKoerper &koerper, int error, int status)
{
    if (error == QNetworkReply::NoError)
        return false;
    if (status > 0)
        return isErgebnisUnbekanntBeiStatus(status);
    if (koerper.size() > 0)
        return koerper.isAngefangen();
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return false;
    default:
        return true;
    }
}

int defaultPort(const QString &scheme)
{
    return scheme == QLatin1String("https") ? 443 : 80;
}

} // namespace

void UrlRequest::setBody(const QByteArray &newBody, int newContentType)
{
    body = newBody;
    contentType = newContentType;
}

QByteArray getContentType(int contentType)
{
    switch (contentType) {
    case ContentTypeFormular:
        return QByteArrayLiteral("application/x-www-form-urlencoded");
    case ContentTypeJson:
        return QByteArrayLiteral("application/json");
    case ContentTypeJsonUtf8:
        return QByteArrayLiteral("application/json; charset=utf-8");
    case ContentTypeTextXml:
        return QByteArrayLiteral("text/xml");
    case ContentTypeTextXmlUtf8:
        return QByteArrayLiteral("text/xml; charset=utf-8");
    case ContentTypeXml:
        return QByteArrayLiteral("application/xml");
    case ContentTypeXmlUtf8:
        return QByteArrayLiteral("application/xml; charset=utf-8");
    case ContentTypePng:
        return QByteArrayLiteral("image/png");
    case ContentTypeBinaer:
        return QByteArrayLiteral("application/octet-stream");
    default:
        return QByteArray();
    }
}

QNetworkDiskCache *getWebCache()
{
    auto *cache = new QNetworkDiskCache;
    cache->setMaximumCacheSize(webCacheGroesse);
    cache->setCacheDirectory(getWebCacheDir().absolutePath());
    return cache;
}

QNetworkReply *sendNetworkRequest(int verb, const QNetworkRequest &request, bool useCache, const QByteArray &body)
{
    if (verb < VerbGet || verb > VerbDelete)
        return nullptr;

    QMutexLocker lock(&sendMutex());
    if (isMainThread()) {
        // Two managers for the whole run, owned by the application object.
        static QNetworkAccessManager *mitCache = nullptr;
        static QNetworkAccessManager *ohneCache = nullptr;
        QNetworkAccessManager *&manager = useCache ? mitCache : ohneCache;
        if (!manager) {
            manager = new QNetworkAccessManager(QCoreApplication::instance());
            if (useCache)
                manager->setCache(getWebCache());
        }
        return issue(manager, verb, request, body);
    }

    // Managers belong to their thread, so a worker gets one per request; it
    // goes away with its reply once that has finished.
    auto *manager = new QNetworkAccessManager;
    if (useCache)
        manager->setCache(getWebCache());
    QNetworkReply *reply = issue(manager, verb, request, body);
    QObject::connect(reply, &QNetworkReply::finished, manager, &QObject::deleteLater);
    return reply;
}

bool waitForReply(QNetworkReply *reply, int timeout, QEventLoop::ProcessEventsFlags flags,
                  bool errorsCountAsDone, int *error)
{
    if (error)
        *error = 0;
    if (!reply)
        return false;
    // On the monotonic clock: a wall clock set back or forward meanwhile
    // must neither stretch nor cut the wait.
    const qint64 start = TzClock::getMonotonMillisekunden();
    const auto abgelaufen = [start, timeout] {
        return timeout >= 1 && TzClock::getMonotonMillisekunden() - start > qint64(timeout) * 1000;
    };
    if (!folgtWeiterleitungen(reply)) {
        // The reply's signals end the wait as soon as it has finished; the
        // check interval only serves the stop request and the time limit.
        const auto fertig = [&] { return reply->isFinished() || isInterrupted() || abgelaufen(); };
        if (flags.testFlag(QEventLoop::ExcludeUserInputEvents)) {
            // A caller that keeps the user's input away waits where the user
            // sees for whom and may stop waiting.
            const QUrl url = reply->url();
            const QString server = url.port() > 0 ? url.host() + QLatin1Char(':') + QString::number(url.port())
                                                  : url.host();
            TzWarten warten(server, timeout >= 1 ? timeout * 1000 : 0);
            switch (warten.warte([&reply] { return reply->isFinished() || isInterrupted(); }, pruefIntervall)) {
            case TzWarten::Ergebnis::Fertig:
                break;
            case TzWarten::Ergebnis::Verlassen:
                reply->abort();
                if (error)
                    *error = QNetworkReply::OperationCanceledError;
                logInternInfo(QStringLiteral("Nicht mehr gewartet"), getLogUrl(url));
                return false;
            case TzWarten::Ergebnis::Zeitueberschreitung:
                // Below: the reply has not finished, which is the time-out.
                break;
            }
        } else {
            waitUntil(fertig, flags, pruefIntervall);
        }
    } else {
        // While the network layer follows redirects by itself, the reply
        // finishes one hop before it starts the next; looking at it only
        // after a pause that lets the next hop start keeps the wait from
        // taking an intermediate hop for the answer.
        while (!reply->isFinished() && !isInterrupted() && !abgelaufen()) {
            QThread::msleep(pruefIntervall);
            QCoreApplication::processEvents(flags);
        }
    }

    if (reply->isFinished()) {
        const int code = reply->error();
        if (code != QNetworkReply::NoError) {
            if (error)
                *error = code;
            logInternError(getLogUrl(reply->url()) + QStringLiteral(" => QNetworkReplyError ")
                               + QString::number(code),
                           getNetworkErrorText(code));
            return errorsCountAsDone;
        }
        return true;
    }
    if (isInterrupted())
        return false;
    if (error)
        *error = QNetworkReply::TimeoutError;
    return false;
}

QByteArray getUserAgent()
{
    return QByteArray(userAgent);
}

int getHttpStatusCode(const QNetworkReply *reply)
{
    if (!reply)
        return 0;
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

bool isErgebnisUnbekanntBeiStatus(int status)
{
    if (status < 300)
        return true;
    if (status < 500)
        return false;
    // "Not implemented", "unavailable", "version not supported".
    return status != 501 && status != 503 && status != 505;
}

QUrl getRedirectUrl(const QNetworkReply *reply)
{
    if (!reply)
        return QUrl();
    QByteArray location;
    bool found = false;
    const QList<QNetworkReply::RawHeaderPair> pairs = reply->rawHeaderPairs();
    for (const QNetworkReply::RawHeaderPair &pair : pairs) {
        if (pair.first.toLower() == "location") {
            location = pair.second;
            found = true;
        }
    }
    if (!found)
        return QUrl();

    const QUrl quelle = reply->request().url();
    const QString text = QString::fromUtf8(location).trimmed();
    // A reference with a scheme stands for itself; anything else (absolute or
    // relative path, "//host/...") is resolved against the request's address.
    QUrl ziel(text, QUrl::TolerantMode);
    if (ziel.scheme().isEmpty())
        ziel = quelle.resolved(ziel);
    else if (!ziel.isValid())
        ziel = QUrl::fromUserInput(text);
    if (!ziel.hasQuery() && quelle.hasQuery())
        ziel.setQuery(quelle.query(QUrl::FullyEncoded), QUrl::StrictMode);

    if (!ziel.isValid() || ziel == quelle)
        return QUrl();
    return ziel;
}

UrlResponse sendUrlRequest(const QUrl &url, const UrlRequest &options)
{
    UrlResponse response;
    if (!url.isValid())
        return response;

    if (url.isLocalFile()) {
        if (options.localFileMode == 0) {
            response.error = QNetworkReply::ContentNotFoundError;
        } else if (options.localFileMode == 1) {
            QFile file(url.toLocalFile());
            bool zuGross = false;
            if (file.open(QIODevice::ReadOnly) && !liesBegrenzt(&file, MaxAntwortBytes, response.data, &zuGross)
                && zuGross) {
                response.zuGross = true;
                response.error = QNetworkReply::UnknownContentError;
            }
        }
        return response;
    }

    const bool mitZugangsdaten = !options.user.isEmpty() || !options.password.isEmpty();
    const QByteArray authorization = mitZugangsdaten
        ? QByteArrayLiteral("Basic ")
              + (options.user + QLatin1Char(':') + options.password).toLocal8Bit().toBase64()
        : QByteArray();
    // Credentials must not travel to another host. The network layer would
    // carry them along on its own redirects, so with credentials every
    // redirect is followed here, where each hop is checked.
    const bool netzFolgt = options.redirectMode == 1 && !mitZugangsdaten;

    QList<QUrl> kandidaten{url};
    QByteArray body = options.body;
    bool umgeleitet = false;
    // Declared before the replies it makes, so that it goes after them.
    std::unique_ptr<QNetworkAccessManager> eigenesNetz;
    for (int i = 0; i < kandidaten.size(); ++i) {
        const QUrl &ziel = kandidaten.at(i);
        QNetworkRequest request(ziel);
        request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(userAgent));
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             netzFolgt ? QNetworkRequest::NoLessSafeRedirectPolicy
                                       : QNetworkRequest::ManualRedirectPolicy);
        request.setMaximumRedirectsAllowed(MaxWeiterleitungen);
        if (options.contentType != ContentTypeKeiner) {
            request.setHeader(QNetworkRequest::ContentTypeHeader, getContentType(options.contentType));
            if (options.contentType == ContentTypeJson)
                request.setRawHeader("Accept", QByteArrayLiteral("application/json; charset=utf-8"));
        }
        if (options.cacheMode == 0)
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        else if (options.cacheMode == 1)
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);

        logInternInfo(QStringLiteral("URL-Request"), getLogUrl(ziel));
        if (mitZugangsdaten && isAuthorizationErlaubt(url, ziel)) {
            request.setRawHeader("Authorization", authorization);
            logInternInfo(QStringLiteral("Authorization:"), QStringLiteral("Basic ***"));
        }
        if (!body.isEmpty())
            logInternInfo(QStringLiteral("POST-Daten"), QStringLiteral("%1 Bytes").arg(body.size()));

        QNetworkReply *reply = nullptr;
        TzAnfrageKoerper *koerper = nullptr;
        if (options.einmalig) {
            // The body goes as a device that refuses to be read again, also
            // an empty one: the network layer asks to read a body anew only
            // to repeat the request, and is refused then. A manager of its
            // own has no connection of an earlier request at hand that may
            // be closing.
            if (!eigenesNetz)
                eigenesNetz.reset(new QNetworkAccessManager);
            koerper = new TzAnfrageKoerper(body, false);
            ohneSelbstEntpacken(request);
            reply = eigenesNetz->sendCustomRequest(request, body.isEmpty() ? QByteArrayLiteral("GET")
                                                                           : QByteArrayLiteral("POST"),
                                                   koerper);
            // The network layer reads the body until the reply is gone.
            koerper->setParent(reply);
            begrenzeAntwort(reply);
        } else {
            reply = sendNetworkRequest(body.isEmpty() ? VerbGet : VerbPost, request, options.cacheMode == 1, body);
        }
        if (!waitForReply(reply, options.timeout, QEventLoop::ExcludeUserInputEvents, false, &response.error)) {
            response.status = getHttpStatusCode(reply);
            // A reply aborted (for its size, or the wait left) is closed.
            response.data = reply->isOpen() ? reply->readAll() : QByteArray();
            if (isAntwortZuGross(reply)) {
                response.zuGross = true;
                response.error = QNetworkReply::UnknownContentError;
            }
            if (koerper) {
                // A repeat that was refused is what happened: the connection
                // closed after the request had gone out.
                if (koerper->isWiederholungAbgelehnt() && response.error == QNetworkReply::ContentReSendError)
                    response.error = QNetworkReply::RemoteHostClosedError;
                // An answer refused for its size came from a server that had
                // the request: what it did is not known.
                response.ergebnisUnbekannt =
                    response.zuGross || isErgebnisOffen(*koerper, response.error, response.status);
                if (response.ergebnisUnbekannt)
                    logInternWarning(QStringLiteral("Ergebnis der Anfrage unbekannt"), getLogUrl(ziel));
            }
            releaseReply(reply);
            break;
        }

        if (options.cacheMode == 1) {
            const bool ausCache = reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool();
            logInternInfo(QStringLiteral("URL-Request im Cache?"), ausCache ? QStringLiteral("ja") : QStringLiteral("nein"));
        }
        response.error = reply->error();
        response.status = getHttpStatusCode(reply);
        if (isAntwortZuGross(reply)) {
            response.zuGross = true;
            response.error = QNetworkReply::UnknownContentError;
        }

        if (options.redirectMode == 1 || options.redirectMode == 2) {
            const QUrl weiter = getRedirectUrl(reply);
            if (weiter.isValid() && !kandidaten.contains(weiter)) {
                if (!isWebUrl(weiter)) {
                    logInternWarning(QStringLiteral("Weiterleitung abgelehnt"), getLogUrl(weiter));
                } else if (kandidaten.size() > MaxWeiterleitungen) {
                    logInternWarning(QStringLiteral("Zu viele Weiterleitungen"), getLogUrl(ziel));
                } else {
                    kandidaten.append(weiter);
                    umgeleitet = true;
                    // As every browser does: See Other, and Moved or Found after
                    // a POST, continue with a GET; 307 and 308 repeat the request.
                    const int status = response.status;
                    if (status == 301 || status == 302 || status == 303)
                        body.clear();
                    releaseReply(reply);
                    continue;
                }
            }
        }

        response.data = reply->readAll();
        logInternInfo(QStringLiteral("URL-Response erhalten"), getLogUrl(ziel));
        if (options.redirectMode == 2 && umgeleitet)
            response.url = ziel;
        releaseReply(reply);
        break;
    }
    return response;
}

QList<QByteArray> sendUrlRequests(const QList<QUrl> &urls, int cacheMode, int timeout, TzWarten::Ergebnis *ergebnis,
                                  QString *ergebnisText)
{
    struct Abruf
    {
        QUrl url;
        QNetworkReply *reply = nullptr;
        int weiterleitungen = 0;
        bool fertig = false;
    };

    const bool useCache = cacheMode != 0;
    auto send = [cacheMode, useCache](const QUrl &url) {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(userAgent));
        if (cacheMode == 1)
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
        return sendNetworkRequest(VerbGet, request, useCache);
    };

    QList<QByteArray> results;
    QList<Abruf> abrufe;
    results.reserve(urls.size());
    abrufe.reserve(urls.size());
    for (const QUrl &url : urls) {
        results.append(QByteArray());
        Abruf abruf;
        abruf.url = url;
        abruf.reply = send(url);
        abrufe.append(abruf);
    }

    // Takes over what has finished (a redirect is asked anew) and tells
    // whether nothing is left.
    int offen = abrufe.size();
    const auto nimmFertige = [&]() {
        for (int i = 0; i < abrufe.size(); ++i) {
            Abruf &abruf = abrufe[i];
            if (abruf.fertig || !abruf.reply->isFinished())
                continue;
            const QUrl weiter = getRedirectUrl(abruf.reply);
            if (weiter.isValid() && isWebUrl(weiter) && abruf.weiterleitungen < MaxWeiterleitungen) {
                ++abruf.weiterleitungen;
                releaseReply(abruf.reply);
                abruf.url = weiter;
                abruf.reply = send(weiter);
                continue;
            }
            results[i] = abruf.reply->readAll();
            releaseReply(abruf.reply);
            abruf.reply = nullptr;
            abruf.fertig = true;
            --offen;
        }
        return offen == 0;
    };
    // Whom the wait names: the servers of the addresses still asked.
    const auto gegenstelle = [&abrufe]() {
        QStringList server;
        for (const Abruf &abruf : abrufe) {
            if (abruf.fertig)
                continue;
            const QString name = abruf.url.port() > 0
                                     ? abruf.url.host() + QLatin1Char(':') + QString::number(abruf.url.port())
                                     : abruf.url.host();
            if (!server.contains(name))
                server << name;
        }
        return server.join(QStringLiteral(", "));
    };

    TzWarten::Ergebnis wie = TzWarten::Ergebnis::Fertig;
    QString text;
    if (!abrufe.isEmpty()) {
        TzWarten warten(gegenstelle(), timeout > 0 ? timeout * 1000 : 0);
        wie = warten.warte(
            [&]() {
                if (nimmFertige())
                    return true;
                warten.setGegenstelle(gegenstelle());
                return false;
            },
            pruefIntervall);
        text = warten.getErgebnisText();
        if (wie != TzWarten::Ergebnis::Fertig)
            logInternInfo(wie == TzWarten::Ergebnis::Verlassen ? QStringLiteral("Nicht mehr gewartet")
                                                                : QStringLiteral("Zeitüberschreitung"),
                          QStringLiteral("%1 von %2 Adressen offen").arg(offen).arg(abrufe.size()));
    }
    for (Abruf &abruf : abrufe) {
        if (!abruf.fertig)
            releaseReply(abruf.reply);
    }
    if (ergebnis)
        *ergebnis = wie;
    if (ergebnisText)
        *ergebnisText = text;
    return results;
}

QString getNetworkErrorText(int code)
{
    switch (code) {
    case 0: return QString();
    case 1: return tzText("Die Verbindung wurde abgelehnt.");
    case 2: return tzText("Die Verbindung wurde unerwartet beendet.");
    case 3: return tzText("Der Server konnte nicht gefunden werden.");
    case 4: return tzText("Es trat eine Zeitüberschreitung auf.");
    case 5: return tzText("Die Operation wurde abgelehnt.");
    case 6: return tzText("Es trat ein SSL-Handshake-Fehler auf.");
    case 99: return tzText("Unbekannter Netzwerkfehler");
    case 101: return tzText("Die Proxy-Verbindung wurde abgelehnt.");
    case 102: return tzText("Die Proxy-Verbindung wurde unerwartet beendet.");
    case 103: return tzText("Der Proxy wurde nicht gefunden.");
    case 104: return tzText("Es trat eine Proxy-Zeitüberschreitung auf.");
    case 105: return tzText("Der Proxy erfordert eine Authentifizierung bzw. die übermittelten Zugangsdaten sind falsch.");
    case 199: return tzText("Unbekannter Proxy-Fehler");
    case 201: return tzText("Der Zugriff wurde verweigert.");
    case 202: return tzText("Die Operation ist nicht erlaubt.");
    case 203: return tzText("Die angeforderte Ressource wurde nicht gefunden.");
    case 204: return tzText("Es ist eine Authentifizierung erforderlich bzw. die übermittelten Zugangsdaten sind falsch.");
    case 206: return tzText("Ungültige Daten im Inhalt");
    case 299: return tzText("Unbekannter Fehler");
    case 301: return tzText("Unbekanntes Protokoll");
    case 302: return tzText("Unbekannte Protokolloperation");
    case 399: return tzText("Protokollfehler");
    case 401: return tzText("Interner Server-Fehler");
    case 403: return tzText("Service nicht erreichbar");
    case 499: return tzText("Unbekannter Fehler am Server");
    default: return tzText("Unbekannter Fehler") + QLatin1Char(' ') + QString::number(code);
    }
}

QString getReplyErrorText(QIODevice *device, int code)
{
    if (code == 0)
        return QString();
    const auto *antwort = qobject_cast<const QNetworkReply *>(device);
    if (isAntwortZuGross(antwort)) {
        const QUrl url = antwort->url();
        return getAntwortZuGrossText(url.port() > 0 ? url.host() + QLatin1Char(':') + QString::number(url.port())
                                                    : url.host());
    }
    const QString text = getNetworkErrorText(code) + QStringLiteral(" (")
                         + (device ? device->errorString() : QString()) + QLatin1Char(')');
    const auto *reply = qobject_cast<const QNetworkReply *>(device);
    const int status = getHttpStatusCode(reply);
    // Only an error status is the failure: an answer that began well ("OK")
    // and then broke off failed on the way.
    if (status < 400)
        return text;
    const QString grund = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    return (grund.isEmpty() ? text : grund) + QStringLiteral(" (HTTP-Status-Code ")
           + QString::number(status) + QLatin1Char(')');
}

QString getReplyErrorText(QNetworkReply *reply)
{
    return getReplyErrorText(reply, reply ? int(reply->error()) : 0);
}

namespace {

// The one scan for web addresses: every word that starts with "http" (case-
// sensitive) becomes a link to itself. The text between the links is copied
// as given, or escaped for a rich-text label; there a word also ends at a line
// break, which then becomes <br>.
QString linkify(const QString &text, bool links, bool escape, int *count)
{
    if (count)
        *count = 0;
    const auto wortEnde = [&](int start) {
        if (!escape) {
            const int blank = text.indexOf(QLatin1Char(' '), start);
            return blank < 0 ? text.size() : blank;
        }
        int ende = start;
        while (ende < text.size() && !text.at(ende).isSpace())
            ++ende;
        return ende;
    };
    const auto zwischen = [escape](const QString &teil) {
        if (!escape)
            return teil;
        QString html = teil.toHtmlEscaped();
        html.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
        html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
        return html;
    };

    QString result;
    int pos = 0;
    while (links) {
        const int start = text.indexOf(QLatin1String("http"), pos, Qt::CaseSensitive);
        if (start < 0)
            break;
        const int end = wortEnde(start);
        const QString wort = text.mid(start, end - start);
        result += zwischen(text.mid(pos, start - pos));
        result += getHtmlLink(wort, QUrl::fromUserInput(wort));
        pos = end;
        if (count)
            ++*count;
    }
    result += zwischen(text.mid(pos));
    return result;
}

} // namespace

QString linkifyUrls(const QString &text, int *count)
{
    return linkify(text, true, false, count);
}

QString plainTextToHtml(const QString &text, bool links, int *count)
{
    return linkify(text, links, true, count);
}

bool isWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool isAuthorizationErlaubt(const QUrl &original, const QUrl &ziel)
{
    if (!isWebUrl(original) || !isWebUrl(ziel))
        return false;
    if (original.host().compare(ziel.host(), Qt::CaseInsensitive) != 0)
        return false;
    const QString vorher = original.scheme().toLower();
    const QString nachher = ziel.scheme().toLower();
    if (vorher == nachher)
        return original.port(defaultPort(vorher)) == ziel.port(defaultPort(nachher));
    // Only the step up from http to https on the same host, between the
    // standard ports; never down from https to http.
    return vorher == QLatin1String("http") && original.port(80) == 80 && ziel.port(443) == 443;
}

QString getLogUrl(const QUrl &url)
{
    QUrl ohne = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment | QUrl::RemoveQuery);
    QString text = ohne.toString();
    if (url.hasQuery()) {
        QStringList teile = url.query(QUrl::FullyEncoded).split(QLatin1Char('&'));
        for (QString &teil : teile) {
            const int gleich = teil.indexOf(QLatin1Char('='));
            teil = gleich < 0 ? QStringLiteral("***") : teil.left(gleich + 1) + QStringLiteral("***");
        }
        text += QLatin1Char('?') + teile.join(QLatin1Char('&'));
    }
    return text;
}

} // namespace Tz
