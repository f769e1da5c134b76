#pragma once

#include "protocol/client/pelmoraclientrequest.h"

#include <QCoreApplication>
#include <QString>

// How a request that files something with the ordering server ended (a
// credit note, a complaint), decided in one place for every dialog that sends
// one, so that each tells the clerk the same: filed, refused by the server,
// not sent, or sent without an answer. After the last the server may have
// carried the request out: the dialog keeps what was entered, and before it
// sends the same again it looks on the server whether it arrived.
class KordoSendeAusgang
{
    Q_DECLARE_TR_FUNCTIONS(KordoSendeAusgang)

public:
    enum Ausgang {
        Erfasst = 0,       // the server answered without complaint
        Abgewiesen = 1,    // the server answered with its message: nothing was filed
        NichtGesendet = 2, // the request did not reach the server
        Unbekannt = 3      // no answer came: whether the server filed it is unknown
    };

    // What was sent, for the clerk's messages.
    enum Art { Gutschrift = 0, Reklamation = 1 };

    // Listens to the request's state reports from now on; the request must
    // outlive this object.
    explicit KordoSendeAusgang(PelmoraClientRequest &request);
    ~KordoSendeAusgang();
    KordoSendeAusgang(const KordoSendeAusgang &) = delete;
    KordoSendeAusgang &operator=(const KordoSendeAusgang &) = delete;

    // After the request: what became of it.
    Ausgang getAusgang() const;

    // Why the request failed, naming the server, as the first line of a
    // message; empty after an answer. A refusal gives the server's message.
    QString getGrund() const;
    // The same for a connector's exchange that did not come through.
    static QString getGrund(bool timeOut, const QString &fehler);

    // The clerk's message after a send that failed: the reason first, then
    // what became of the credit note or complaint and what happens with the
    // entries. Empty after Erfasst.
    QString getMeldung(Art art) const;

    // The message when the look whether an earlier send arrived could not be
    // made: nothing is sent then.
    static QString getPruefFehler(Art art, const QString &grund);

    // Passes the request's progress and the server's refusals on to the
    // dialog's signal stateChanged; a failed connection the dialog tells
    // itself, in its one message, so the main window does not ask about a
    // new log-in for it as well.
    template <typename Ziel>
    static void leiteFortschrittWeiter(PelmoraClientRequest &request, Ziel *ziel)
    {
        QObject::connect(&request, &PelmoraClientRequest::stateChanged, ziel,
                         [ziel](PelmoraClientConnector::State state, const QString &text) {
                             if (state == PelmoraClientConnector::Info
                                 || state == PelmoraClientConnector::ServerFehler)
                                 emit ziel->stateChanged(state, text);
                         });
    }

private:
    const PelmoraClientRequest &m_request;
    QMetaObject::Connection m_verbindung;
    bool m_timeOut = false;
};
