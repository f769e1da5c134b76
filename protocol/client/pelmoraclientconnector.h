#pragma once

#include "protocol/client/pelmoraclientsettings.h"
#include "protocol/model/clienttype.h"
#include "protocol/model/messagedocument.h"
#include "protocol/model/requesttype.h"
#include "utils/tzversion.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslError>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;
class TzAnfrageKoerper;
class QNetworkReply;

// One exchange with the Pelmora server: posts a protocol message over HTTP or
// HTTPS, waits on the calling thread for the reply (or the time-out), reads
// the reply into a second message, checks it and reports the outcome through
// stateChanged and the result of send. The request facade makes one connector
// per request; the client's own connector derives from it for its version
// check and progress dialog.
//
// The wait for the reply is a TzWarten: after a moment the user sees whom the
// client waits for and for how long, and may stop waiting. A stopped wait
// ends the exchange in its own state (Abgebrochen): the request may have
// reached the server, so whether it was carried out is unknown, unlike a
// refused connection or a server error. isErgebnisUnbekannt says the same
// of a time-out and of a connection that broke after the request went out;
// code that changes something on the server (an order, a credit note, a
// complaint) records that and checks before sending again.
//
// TLS is verified. A server whose certificate no known authority vouches for
// is refused unless the profile trusts exactly that certificate by its SHA-256
// fingerprint; the refusal names the fingerprint, so that the user can decide
// to trust it (getZertifikatFingerprint).
class PelmoraClientConnector : public QObject
{
    Q_OBJECT

public:
    enum State {
        Info = 0,        // progress or information
        Fehler = 1,      // network error or server clock too far off
        TimeOut = 2,
        ServerFehler = 3, // error reported by the server, or no genuine Pelmora server
        Abgebrochen = 4   // the user stopped waiting; the outcome is unknown
    };
    Q_ENUM(State)

    static constexpr int PortSsl = 9229;
    static constexpr int PortOhneSsl = 8228;

    PelmoraClientConnector(const PelmoraClientSettings::Profil &profil, const MessageDocument &anfrage,
                           QObject *parent = nullptr);
    ~PelmoraClientConnector() override;

    // One exchange; true when the server answered without complaint.
    virtual bool send(RequestType typ);

    MessageDocument getResponse() const;
    // The reply's content goes to leser as it is read instead of into the
    // response's document (MessageDocument's reading constructor with leser).
    void setInhaltLeser(const MessageDocument::InhaltLeserMitKopf &leser) { m_inhaltLeser = leser; }
    TzVersion getResponseVersion() const;
    QString getServerMeldung() const { return m_serverMeldung; }
    bool hasServerMeldung() const { return !m_serverMeldung.isEmpty(); }
    // The server message is the server's refusal in its own words (a wrong
    // password, a blocked customer); otherwise it tells of an answer that
    // was no usable Pelmora message (damaged, a web page, a redirect), and
    // what to do.
    bool isAbgelehnt() const { return m_abgelehnt; }
    QString getFehler() const { return m_fehler; }
    bool hasFehler() const { return !m_fehler.isEmpty(); }
    bool isTimeOut() const { return m_timeOut; }
    // The user stopped waiting for the reply (state Abgebrochen); hasFehler
    // is true then as well, with a text that says so and, of a request that
    // changes something on the server, that its outcome is unknown.
    bool isAbgebrochen() const { return m_abgebrochen; }
    // The last exchange may have been carried out by the server without the
    // client learning of it: the user stopped waiting, the time-out struck,
    // or the connection broke after the request had gone out on it; of a
    // request that changes something (not isWiederholbar) also an answer
    // that says nothing of what the server did: one that broke off, a
    // server error status (5xx), one stamped by a clock too far off, one
    // that is no Pelmora message. False after the server's answer or its
    // refusal, a redirect or a client error status (3xx, 4xx), and when no
    // connection ever carried the request: refused, an unknown host, a
    // refused certificate.
    bool isErgebnisUnbekannt() const { return m_ergebnisUnbekannt; }
    // Why an exchange brought no answer, as the user reads it first.
    enum class Ausfall {
        KeineVerbindung, // the server could not be reached
        KeineAntwort,    // it took the request and its wait reached the limit
        NichtGewartet    // the user stopped waiting: nobody knows how long it would have taken
    };
    static Ausfall getAusfall(bool abgebrochen, bool timeOut);
    // What the user reads first about a failed exchange, before its
    // details: "Keine Verbindung zum Server", "Keine rechtzeitige Antwort
    // vom Server", or for a wait the user left "Nicht mehr auf den Server
    // gewartet" (the server was given no chance to be in time or late).
    static QString getAusfallText(Ausfall ausfall);
    // The same for a failure that is no left wait: no answer in time, or none at all.
    static QString getAusfallText(bool ohneAntwort)
    {
        return getAusfallText(ohneAntwort ? Ausfall::KeineAntwort : Ausfall::KeineVerbindung);
    }
    QString getAusfallText() const { return getAusfallText(getAusfall(m_abgebrochen, m_timeOut)); }
    // Whom the client waits for, as the wait window and the messages name it:
    // "Pelmora-Server" and the profile's server.
    QString getGegenstelle() const;
    // What a wait for a request of that kind waits for, where the step that
    // sent it names nothing more precise (TzWarten::Anliegen): "Belege
    // werden geladen". Empty for a kind every caller names itself.
    static QString getAnliegen(RequestType typ);
    static QString getGegenstelle(const PelmoraClientSettings::Profil &profil);
    // What stopping the wait means for this request, shown in the wait
    // window (an order: whether it was created stays unknown).
    void setWarteHinweis(const QString &hinweis) { m_warteHinweis = hinweis; }
    // The reply's network error (QNetworkReply::NetworkError) of the last
    // exchange; 0 when there was none. Its German text is
    // Tz::getNetworkErrorText, while getFehler adds Qt's own wording.
    int getNetzwerkFehler() const { return m_netzwerkFehler; }
    bool hasNetzwerkFehler() const { return m_netzwerkFehler != 0; }
    // The HTTP status of the last exchange's answer; 0 when none came.
    int getHttpStatus() const { return m_httpStatus; }
    // The fingerprint (SHA-256, lower-case hex) of the certificate the server
    // presented when the last exchange failed because it is not trusted; empty
    // otherwise.
    QString getZertifikatFingerprint() const { return m_zertifikatFingerprint; }
    bool hasZertifikatFehler() const { return !m_zertifikatFingerprint.isEmpty(); }

    // Milliseconds a wait loop of its own may pause between two rounds of
    // event processing. The connector's wait needs none: it wakes when the
    // reply has finished or the time-out has struck.
    static int getWarteIntervall();
    // Whether a request that failed with this network error
    // (QNetworkReply::NetworkError) may still have reached the server.
    static bool isErgebnisUnbekannt(int netzwerkFehler);
    // Whether a request of this kind may go out again on its own when its
    // connection closed before any answer, as the network layer does for
    // every request unless stopped: only a request that reads (or stores
    // what is stored already, as the configuration does). Every other kind,
    // also one this client does not know, changes something on the server
    // (an order, a credit note, a complaint, a remark, a payment, customer
    // and access data) and goes out once per send, on a connection of its
    // own; an answer lost after it went out leaves its outcome unknown.
    static bool isWiederholbar(RequestType typ);
    static QString getReplyFehler(QNetworkReply *reply);
    // What the user reads of an answer that is no usable message of a
    // Pelmora server (the answer as read, whether its packing failed, a
    // redirect's target): what came, and what to do.
    QString getUnbrauchbarText(const MessageDocument &antwort, bool nichtEntpackt, const QUrl &umleitung) const;

    // Where a request kind is posted for a profile: https on port 9229 or http
    // on 8228 to the profile's server. A server text may name another port
    // ("host:port", "[::1]:port").
    static QUrl getServerUrl(const PelmoraClientSettings::Profil &profil, RequestType typ);

    // The usage ping at session start: a GET to the maker's web site that is
    // never waited for and whose answer is ignored (client types 1, 6, 7 only).
    static void sendNutzungsmeldung(ClientType client, QObject *parent);
    // The address of the usage ping for a client type; empty for other types.
    static QUrl getNutzungsmeldungUrl(ClientType client);
    // Test hook: the site the usage ping goes to (scheme, host and port).
    static void setNutzungsmeldungServer(const QUrl &server);

signals:
    void stateChanged(PelmoraClientConnector::State state, const QString &meldung);
    void progressChanged(qlonglong done, qlonglong total);

protected:
    virtual void waitForReply();

protected slots:
    virtual void slotTimeOut();
    virtual void slotDataReadProgress(qlonglong done, qlonglong total);
    void slotRequestFinished(QNetworkReply *reply);

protected:
    // Accepts the certificate errors of a reply when the profile trusts the
    // certificate the server presented; otherwise remembers its fingerprint.
    void pruefeZertifikat(QNetworkReply *reply, const QList<QSslError> &fehler);
    // The same for another server than the profile's: the certificate with
    // that fingerprint (empty: none) is trusted, the refusal names the server.
    void pruefeZertifikat(QNetworkReply *reply, const QList<QSslError> &fehler, const QString &vertraut,
                          const QString &server);
    // The TLS settings of every exchange: the peer is always verified.
    static QSslConfiguration getTlsKonfiguration(QSslConfiguration tls);
    // Routes the manager through the proxy of the connection settings when
    // one is configured, for requests to other hosts than the Pelmora server
    // (usage ping, update download).
    static void setKonfiguriertenProxy(QNetworkAccessManager *manager);

    // The request until the first send, then its text and client.
    MessageDocument *m_anfrage = nullptr;
    QByteArray m_anfrageText;
    ClientType m_anfrageClient = ClientKordo;
    MessageDocument *m_antwort = nullptr;
    bool m_timeOut = false;
    QString m_serverMeldung;
    QString m_fehler;
    bool m_finished = true;
    bool m_replyFehler = false;
    int m_netzwerkFehler = 0;
    QNetworkAccessManager *m_networkManager = nullptr;
    QNetworkReply *m_reply = nullptr;
    PelmoraClientSettings::Profil m_profil;
    QTimer m_timer;
    // Set by pruefeZertifikat when the server's certificate was refused.
    QString m_zertifikatFingerprint;
    QString m_zertifikatFehler;
    MessageDocument::InhaltLeserMitKopf m_inhaltLeser;
    bool m_abgebrochen = false;
    bool m_ergebnisUnbekannt = false;
    bool m_abgelehnt = false;
    int m_httpStatus = 0;
    QString m_warteHinweis;

private:
    // The body of the exchange as the network layer reads it; it refuses a
    // repeat of a request that must go out once.
    QPointer<TzAnfrageKoerper> m_koerper;

    // Checks the reply's clock; false (with the error text set) when it is off
    // by more than ten minutes. Stores the server's offset otherwise.
    bool pruefeServerZeit();
    // Reports the outcome through stateChanged and the status line; false,
    // the result of a failed exchange.
    bool melde(State state, const QString &text);
};
