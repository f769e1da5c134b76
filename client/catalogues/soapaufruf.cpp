#include "client/catalogues/soapaufruf.h"

#include "client/catalogues/webbasket.h"
#include "utils/tzwarten.h"
#include "utils/tzweb.h"

#include <KDSoapClient/KDSoapClientInterface.h>
#include <KDSoapClient/KDSoapMessage.h>
#include <KDSoapClient/KDSoapPendingCall.h>

#include <QCoreApplication>
#include <QMap>

namespace {

// QNetworkReply::OperationCanceledError: KDSoap aborts a request that ran
// past its time-out.
const int kAbgebrochen = 5;
const int kZeitUeberschreitung = 4;

void sammle(const KDSoapValue &wert, const QString &name, const QString &ns, QList<KDSoapValue> &treffer)
{
    if (wert.name() == name && (ns.isNull() || wert.namespaceUri() == ns))
        treffer.append(wert);
    for (const KDSoapValue &kind : wert.childValues())
        sammle(kind, name, ns, treffer);
}

} // namespace

SoapAufruf::SoapAufruf(const QUrl &url, const QString &soapAction, const QString &methodenNamespace,
                       const QString &methode)
    : m_url(url), m_soapAction(soapAction), m_namespace(methodenNamespace), m_methode(methode)
{
}

KDSoapValue SoapAufruf::wert(const QString &name, const QVariant &inhalt) const
{
    KDSoapValue v(name, inhalt);
    v.setNamespaceUri(m_namespace);
    v.setQualified(true);
    return v;
}

void SoapAufruf::addArgument(const QString &name, const QVariant &inhalt)
{
    m_argumente.append(wert(name, inhalt));
}

void SoapAufruf::setHeader(const QString &name, const QString &headerNamespace, const QString &feld,
                           const QString &inhalt)
{
    KDSoapValue kind(feld, inhalt);
    kind.setNamespaceUri(headerNamespace);
    kind.setQualified(true);
    KDSoapValueList kinder;
    kinder.append(kind);
    KDSoapValue header(name, kinder);
    header.setNamespaceUri(headerNamespace);
    header.setQualified(true);
    m_header.append(header);
}

bool SoapAufruf::senden()
{
    m_fault = false;
    m_verbindungsFehler = false;
    m_faultString.clear();
    m_antwort = KDSoapValue();

    KDSoapClientInterface client(m_url.toString(QUrl::FullyEncoded), m_namespace);
    client.setSoapVersion(KDSoapClientInterface::SOAP1_1);
    // The method element is written as built here, qualified in its namespace.
    client.setStyle(KDSoapClientInterface::DocumentStyle);
    QMap<QByteArray, QByteArray> kopf;
    kopf.insert("Content-Type", "text/xml; charset=utf-8");
    kopf.insert("Accept-Language", "*");
    client.setRawHTTPHeaders(kopf);
    const int zeitLimitMs = WebBasket::getZeitLimit() * 1000;
    client.setTimeout(zeitLimitMs);

    KDSoapValue methode(m_methode, m_argumente);
    methode.setNamespaceUri(m_namespace);
    methode.setQualified(true);
    KDSoapMessage nachricht;
    nachricht = methode;

    KDSoapHeaders header;
    // KDSoap writes the children of a header message into the header.
    for (const KDSoapValue &h : qAsConst(m_header)) {
        KDSoapMessage m;
        m.arguments().append(h);
        header.append(m);
    }

    KDSoapPendingCall aufruf = client.asyncCall(m_methode, nachricht, m_soapAction, header);
    // KDSoap aborts the request at the time-out; the wait keeps the same
    // limit should that ever fail to happen. The user sees whom the client
    // waits for and may stop waiting.
    const QString server = m_url.port() > 0 ? m_url.host() + QLatin1Char(':') + QString::number(m_url.port())
                                            : m_url.host();
    TzWarten warten(server, zeitLimitMs);
    switch (warten.warte([&] { return aufruf.isFinished(); }, 50)) {
    case TzWarten::Ergebnis::Fertig:
        break;
    case TzWarten::Ergebnis::Verlassen:
        m_fault = true;
        m_verbindungsFehler = true;
        m_faultString = warten.getErgebnisText();
        return false;
    case TzWarten::Ergebnis::Zeitueberschreitung:
        m_fault = true;
        m_verbindungsFehler = true;
        m_faultString = Tz::getNetworkErrorText(kZeitUeberschreitung);
        return false;
    }

    const KDSoapMessage antwort = aufruf.returnMessage();
    m_antwort = antwort;
    if (antwort.isFault()) {
        m_fault = true;
        const QString code = antwort.childValues().child(QStringLiteral("faultcode")).value().toString();
        bool istZahl = false;
        const int netzFehler = code.toInt(&istZahl);
        if (istZahl) {
            // No answer from the service: the network layer's own failure.
            m_verbindungsFehler = true;
            m_faultString = Tz::getNetworkErrorText(
                netzFehler == kAbgebrochen && warten.getVergangen() >= zeitLimitMs ? kZeitUeberschreitung : netzFehler);
        } else {
            m_faultString = antwort.childValues().child(QStringLiteral("faultstring")).value().toString();
        }
        return false;
    }
    return true;
}

bool SoapAufruf::isReturnValid() const
{
    return !m_fault && !m_antwort.childValues().isEmpty();
}

QString SoapAufruf::getAntwortXml() const
{
    return QString::fromUtf8(m_antwort.toXml());
}

QList<KDSoapValue> SoapAufruf::findeAlle(const KDSoapValue &wurzel, const QString &name, const QString &ns)
{
    QList<KDSoapValue> treffer;
    sammle(wurzel, name, ns, treffer);
    return treffer;
}

KDSoapValue SoapAufruf::findeKind(const KDSoapValue &eltern, const QString &name, const QString &ns)
{
    for (const KDSoapValue &kind : eltern.childValues()) {
        if (kind.name() == name && (ns.isNull() || kind.namespaceUri() == ns))
            return kind;
    }
    return KDSoapValue();
}
