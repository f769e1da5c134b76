/*
 * Runs one GET and leads its endings, whether time limit, refused address, refused redirect or
 * finished reply, through beende, which emits fertig. The constructor arms the timer and calls
 * start; from then on signals of the timer and the reply drive the fetch. m_fertig lets only the
 * first ending count, and releaseReply parts from the reply both there and in the destructor.
 */
#include "utils/tzurlabruf.h"

#include "utils/tzgrenzen.h"
#include "utils/tzlog.h"
#include "utils/tzweb.h"

#include <QNetworkReply>
#include <QNetworkRequest>

TzUrlAbruf::TzUrlAbruf(const QUrl &url, int zeitLimitMs, qint64 maxBytes, QObject *parent)
    : QObject(parent)
    , m_url(url)
    , m_maxBytes(maxBytes)
{
    m_zeitLimit.setSingleShot(true);
    connect(&m_zeitLimit, &QTimer::timeout, this, [this]() {
        Tz::logWarning(QStringLiteral("Zeitüberschreitung beim Abruf"), Tz::getLogUrl(m_url));
        beende(FehlerZeitLimit);
    });
    // One limit covers the whole fetch, redirects included, as the timer is not restarted.
    if (zeitLimitMs > 0)
        m_zeitLimit.start(zeitLimitMs);
    start();
}

TzUrlAbruf::~TzUrlAbruf()
{
    releaseReply();
}

void TzUrlAbruf::start()
{
    if (!m_url.isValid() || !Tz::isWebUrl(m_url)) {
        // Reported from the event loop, so that callers connect first in
        // every case.
        QMetaObject::invokeMethod(this, [this]() { beende(FehlerKeineWebAdresse); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(m_url);
    request.setHeader(QNetworkRequest::UserAgentHeader, Tz::getUserAgent());
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // With this policy a redirect waits until redirectAllowed is emitted, which the handler below
    // does only after checking the target.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(Tz::MaxWeiterleitungen);
    m_reply = Tz::sendNetworkRequest(Tz::VerbGet, request, false);
    if (!m_reply) {
        QMetaObject::invokeMethod(this, [this]() { beende(FehlerKeineWebAdresse); }, Qt::QueuedConnection);
        return;
    }
    connect(m_reply, &QNetworkReply::redirected, this, [this](const QUrl &ziel) {
        const bool abwaerts = m_url.scheme() == QLatin1String("https") && ziel.scheme() != QLatin1String("https");
        if (!Tz::isWebUrl(ziel) || abwaerts) {
            Tz::logWarning(QStringLiteral("Weiterleitung abgelehnt"), Tz::getLogUrl(ziel));
            beende(FehlerKeineWebAdresse);
            return;
        }
        emit m_reply->redirectAllowed();
    });
    if (m_maxBytes > 0)
        Tz::begrenzeAntwort(m_reply, m_maxBytes);
    connect(m_reply, &QNetworkReply::finished, this, [this]() {
        if (m_fertig || !m_reply)
            return;
        // A body past the bound was let go as it came.
        m_zuGross = Tz::isAntwortZuGross(m_reply);
        const int fehler = m_reply->error();
        const int status = Tz::getHttpStatusCode(m_reply);
        if (!m_zuGross && fehler == QNetworkReply::NoError && status < 400)
            m_daten = m_reply->readAll();
        // The size is asked first, so a body past the bound reports UnknownContentError whatever
        // the reply's own error or status.
        beende(m_zuGross                        ? int(QNetworkReply::UnknownContentError)
               : fehler != QNetworkReply::NoError ? fehler
               : status >= 400                  ? int(QNetworkReply::ContentNotFoundError)
                                                : int(KeinFehler));
    });
}

void TzUrlAbruf::beende(int fehler)
{
    if (m_fertig)
        return;
    // Set before anything else, so that a later call returns at once. The signal goes out last,
    // when data and error are final for the slots that read them.
    m_fertig = true;
    m_fehler = fehler;
    if (fehler != KeinFehler)
        m_daten.clear();
    m_zeitLimit.stop();
    releaseReply();
    emit fertig();
}

void TzUrlAbruf::releaseReply()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    // Cleared and disconnected before abort, because abort emits finished and would call back into
    // this object.
    m_reply = nullptr;
    reply->disconnect(this);
    if (!reply->isFinished())
        reply->abort();
    // Deleted later, since this can run inside a signal of the reply itself.
    reply->deleteLater();
}
