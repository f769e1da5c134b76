#pragma once

#include "client/catalogues/webbasket.h"

#include <KDSoapClient/KDSoapValue.h>

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>

// One SOAP 1.1 request to a basket web service and its answer. The request is
// posted as UTF-8 XML with "Content-Type" "text/xml; charset=utf-8" and
// "Accept-Language" "*"; the method and its arguments are qualified in the
// service's namespace (document style). The wait is a TzWarten: no click can
// start another request while one is under way, the user sees for whom the
// client waits and may stop waiting, and it gives up after the basket
// sources' time-limit. TLS peers are verified with the default configuration.
//
// The envelope is posted here rather than through KDSoap's transport, whose
// body the network layer rereads freely: a request that changes something at
// its service (a fetch that empties the basket, an order to empty it) must go
// out once (setEinmalig), also when its connection closes before the answer,
// which the network layer would otherwise answer by sending it again.
class SoapAufruf
{
    Q_DECLARE_TR_FUNCTIONS(SoapAufruf)

public:
    SoapAufruf(const QUrl &url, const QString &soapAction, const QString &methodenNamespace,
               const QString &methode);

    void addArgument(const QString &name, const QVariant &wert);
    // A header structure in the namespace with one text value.
    void setHeader(const QString &name, const QString &headerNamespace, const QString &feld, const QString &wert);

    // The request changes something at the service: it goes out once, on a
    // connection of its own, and is never repeated by the network layer.
    void setEinmalig(bool einmalig) { m_einmalig = einmalig; }

    // Sends and waits; true when an answer came back that is no fault.
    bool senden();

    // The answer is a SOAP fault, or the request failed on its way (refused,
    // timed out, TLS refused): then the fault string is the network layer's
    // German text.
    bool isFault() const { return m_fault; }
    QString getFaultString() const { return m_faultString; }
    // The request failed on its way: no answer of the service at all.
    bool isVerbindungsFehler() const { return m_verbindungsFehler; }
    // Why a call that failed failed, as the basket sources tell the user: a
    // service that did not answer within the limit (mostly one that took the
    // connection and stays silent) gave no answer in time; one the request
    // could not reach is no connection; a wait the user left blames nobody;
    // anything else is an unusable answer.
    WebBasket::FehlerArt getFehlerArt() const;
    // The same in the user's words: what the network layer or the wait says
    // when no answer came, "Ungültige Antwort, " and the service's fault
    // when one did.
    QString getFehlerText() const;
    // The request had gone out when its answer was lost (the connection
    // closed, the user stopped waiting, the time-limit passed), or, of a call
    // that goes once, what came back was no answer of the service's (one
    // that broke off, a server error with no SOAP document): the service
    // may have carried it out. False when no connection took the request.
    bool isErgebnisUnbekannt() const { return m_ergebnisUnbekannt; }
    // The answer's method element has a return value (at least one child).
    bool isReturnValid() const;
    // The answer's method element (the first element of the body).
    KDSoapValue getAntwort() const { return m_antwort; }
    // The answer as XML text, for the log.
    QString getAntwortXml() const;

    // Every value named so in that namespace below wurzel (wurzel included),
    // in document order; a null namespace matches any.
    static QList<KDSoapValue> findeAlle(const KDSoapValue &wurzel, const QString &name, const QString &ns);
    // The first child of that name in that namespace (a null one matches any).
    static KDSoapValue findeKind(const KDSoapValue &eltern, const QString &name, const QString &ns);

private:
    KDSoapValue wert(const QString &name, const QVariant &inhalt) const;
    QByteArray getUmschlag() const;
    // Reads the answer's envelope: the first element of its body becomes
    // m_antwort, a SOAP fault sets the fault. False when the text holds no
    // SOAP envelope.
    bool leseAntwort(const QByteArray &daten);

    QUrl m_url;
    QString m_soapAction;
    QString m_namespace;
    QString m_methode;
    KDSoapValueList m_argumente;
    KDSoapValueList m_header;

    bool m_einmalig = false;

    bool m_fault = false;
    bool m_verbindungsFehler = false;
    bool m_ohneAntwort = false;
    bool m_verlassen = false;
    bool m_ergebnisUnbekannt = false;
    QString m_faultString;
    KDSoapValue m_antwort;
};
