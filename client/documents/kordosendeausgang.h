#pragma once

#include "protocol/client/kordoversandvermerk.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "protocol/model/pelmoraauftragsanfrage.h"
#include "protocol/model/pelmoraposition.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

// How a request that files something with the ordering server ended (a
// credit note, a complaint, a remark with pictures), decided in one place for every dialog that sends
// one, so that each tells the clerk the same: filed, refused by the server,
// not sent, or sent without an answer. After the last the server may have
// carried the request out: the dialog keeps what was entered, and before the
// same lines are sent again it looks on the server whether it arrived.
//
// The send is recorded as a KordoVersandVermerk of the lines, written before
// the request goes out (beginne) and kept after it only when the outcome is
// unknown (schliesse), so that this holds also after the client was ended in
// the middle of a send.
class KordoSendeAusgang
{
    Q_DECLARE_TR_FUNCTIONS(KordoSendeAusgang)

public:
    enum Ausgang {
        Erfasst = 0,       // the server answered without complaint, naming what it filed
        Abgewiesen = 1,    // the server answered with its message: nothing was filed
        NichtGesendet = 2, // the request did not reach the server
        Unbekannt = 3      // no answer came that says whether the server filed it
    };

    // Reads the outcome of the request's last exchange; made before the
    // request, it tells about the request once it has ended.
    explicit KordoSendeAusgang(const PelmoraClientRequest &request) : m_request(request) {}
    KordoSendeAusgang(const KordoSendeAusgang &) = delete;
    KordoSendeAusgang &operator=(const KordoSendeAusgang &) = delete;

    Ausgang getAusgang() const;
    // Of a request that files a document: whether the answer named what the
    // server filed (the order a credit note was recorded in, the complaint,
    // the order). One that names nothing says nothing of what was filed:
    // the outcome is unknown. Without the call an answer counts as naming it
    // (a remark, which the answer does not repeat).
    void setBelegGenannt(bool genannt) { m_belegGenannt = genannt; }

    // Why the request failed, naming the server, as the first line of a
    // message; empty after an answer. A refusal gives the server's message.
    QString getGrund() const;
    // What a record of unknown outcome keeps as its reason: the connector's
    // text, else getGrund.
    QString getVermerkGrund() const;
    // The same for the error text of any exchange with the server: the
    // network layer's texts (netzwerkFehler) name no server. A connection
    // that broke after the request had gone out (unbekannt) reached it, as
    // did one answered with a server error (httpStatus, 0 without answer).
    static QString getGrund(const QString &fehler, bool netzwerkFehler, bool unbekannt = false, int httpStatus = 0);

    // The clerk's message after a send that failed: the reason first, then
    // what became of the credit note, complaint or remark (art) and what
    // happens with the entries. Empty after Erfasst.
    QString getMeldung(KordoVersandVermerk::Art art) const;
    // Shows it: a request that went out and whose outcome is unknown as a
    // warning, not as an error, for it may well have arrived; a refusal or
    // a request that never went as an error.
    void zeigeMeldung(KordoVersandVermerk::Art art) const;

    // A field of what the server recorded from an earlier send that the
    // clerk's entries now no longer match, as the clerk reads it: "Kommission:
    // "Lager Nord" (jetzt "Lager Ost")"; empty when they match.
    static QString getAbweichung(const QString &feld, const QString &erfasst, const QString &jetzt);

    // The message when the look whether an earlier send arrived could not be
    // made: nothing is sent then.
    static QString getPruefFehler(KordoVersandVermerk::Art art, const QString &grund);

    // Prepares a request that files a credit note, complaint or remark: its progress
    // and the server's refusals reach the dialog's signal stateChanged (a
    // failed connection the dialog tells itself, in its one message, so the
    // main window does not ask about a new log-in for it as well), and its
    // wait window says what leaving the wait means.
    template <typename Ziel>
    static void bereiteVor(PelmoraClientRequest &request, KordoVersandVermerk::Art art, Ziel *ziel)
    {
        leiteFortschrittWeiter(request, ziel);
        request.setWarteHinweis(getWarteHinweis(art));
    }
    // Only the progress, for a request that reads.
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
    static QString getWarteHinweis(KordoVersandVermerk::Art art);

    // The record of a send of these lines (each with the quantity sent as
    // its quantity and the open quantity as the clerk's list had it), on
    // disk before the request goes out. vorhandene: the complaints about the
    // line the list knows. Of a credit note the header the request carries
    // (order number, orderer, commission, remark): what a look that finds it
    // recorded compares with the clerk's entries then.
    static KordoVersandVermerk beginne(KordoVersandVermerk::Art art, const QString &quelle,
                                       const QList<PelmoraPosition> &zeilen, const QList<int> &vorhandene = {},
                                       const PelmoraAuftragsAnfrage *kopf = nullptr);
    // The records of unknown outcome of the current profile and customer
    // that hold a line of these ids.
    static QList<KordoVersandVermerk> getUnbekannte(KordoVersandVermerk::Art art, const QList<int> &positionsIds);
    // Every such record, whatever its lines.
    static QList<KordoVersandVermerk> getUnbekannte(KordoVersandVermerk::Art art);
    // The records of unknown outcome of remarks on that document.
    static QList<KordoVersandVermerk> getUnbekannteBemerkungen(int belegTyp, int belegId);
    // The records of unknown outcome of moves of that document to another customer.
    static QList<KordoVersandVermerk> getUnbekannteKundenwechsel(int belegTyp, int belegId);
    // The record of a move of the document to the customer of that profile,
    // on disk before the request goes out.
    static KordoVersandVermerk beginneKundenwechsel(const QString &quelle, const PelmoraBeleg &beleg,
                                                    const PelmoraClientSettings::Profil &ziel);
    // The record of a remark (its text and how many pictures) on the
    // document, on disk before the request goes out.
    static KordoVersandVermerk beginneBemerkung(const QString &quelle, int belegTyp, int belegId,
                                                const QString &belegnummer, const QString &text, int bilder);
    // Whether the record of a send just begun is on disk, so that the
    // request may go out. When not, the clerk is told why nothing was sent
    // (the settings file that could not be written), and the dialog keeps
    // what he entered.
    static bool istBegonnen(const KordoVersandVermerk &vermerk);
    // The reason for a send that did not go out because its record could
    // not be written.
    static QString getNichtBegonnenGrund();
    // After the request (and setBelegGenannt): the record stays only when
    // the outcome is unknown.
    void schliesse(KordoVersandVermerk &vermerk) const;
    // The clerk has read that the send of this record was filed: it goes.
    static void gelesen(const QString &vermerkId);

    // Before the same goes again over these sends of unknown outcome of
    // which the server shows nothing (befund: the sentence that says so):
    // their requests may still arrive. The clerk is asked whether to send
    // all the same (true); their records stay either way, until their own
    // outcome is known.
    static bool frageTrotzdem(KordoVersandVermerk::Art art, const QList<KordoVersandVermerk> &vermerke,
                              const QString &befund);
    // The send that went over them was recorded as belegnummer (of a
    // complaint, belegId its id): each of them learns it
    // (KordoVersandVermerk::setSpaeterErfasst).
    static void merkeSpaeterErfasst(const QList<KordoVersandVermerk> &vermerke, const KordoVersandVermerk &spaeter,
                                    const QString &belegnummer, int belegId = 0);

    // Whether a send of this kind about the line ended without the client
    // learning its outcome, and no look on the server has told it since.
    static bool isUnbekannt(KordoVersandVermerk::Art art, int positionsId);
    // A look on the server told what became of the sends about these lines.
    static void vergiss(KordoVersandVermerk::Art art, const QList<int> &positionsIds);

private:
    const PelmoraClientRequest &m_request;
    bool m_belegGenannt = true;
};
