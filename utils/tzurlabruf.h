#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class QNetworkReply;

// One GET that runs while the event loop goes on, for windows that must stay
// usable while pictures or other downloads come in (the picture viewer on a
// catalogue article's images). Unlike Tz::sendUrlRequest it never waits: it
// reports through fertig() once, after the body arrived, failed, grew past the
// byte limit or ran out of time. Only web addresses are fetched; redirects are
// followed to web addresses and never from https down to http.
class TzUrlAbruf : public QObject
{
    Q_OBJECT

public:
    // Outcome besides the network layer's own error codes.
    enum Fehler {
        KeinFehler = 0,
        FehlerZeitLimit = 4,       // QNetworkReply::TimeoutError
        FehlerKeineWebAdresse = 301 // QNetworkReply::ProtocolUnknownError
    };

    // Starts at once. zeitLimitMs and maxBytes below 1 mean no limit.
    TzUrlAbruf(const QUrl &url, int zeitLimitMs, qint64 maxBytes, QObject *parent = nullptr);
    // A fetch still running is stopped and reports nothing.
    ~TzUrlAbruf() override;

    QUrl getUrl() const { return m_url; }
    bool isFertig() const { return m_fertig; }
    // The body; empty unless the fetch succeeded with HTTP status below 400.
    QByteArray getData() const { return m_daten; }
    // A QNetworkReply::NetworkError or a Fehler value; 0 on success.
    int getError() const { return m_fehler; }
    bool isZuGross() const { return m_zuGross; }

signals:
    void fertig();

private:
    void start();
    void beende(int fehler);
    void releaseReply();

    QUrl m_url;
    qint64 m_maxBytes;
    QPointer<QNetworkReply> m_reply;
    QTimer m_zeitLimit;
    QByteArray m_daten;
    int m_fehler = KeinFehler;
    bool m_zuGross = false;
    bool m_fertig = false;
};
