#include "client/catalogues/soapaufruf.h"

#include "client/catalogues/webbasket.h"
#include "utils/tzanfragekoerper.h"
#include "utils/tzgrenzen.h"
#include "utils/tzwarten.h"
#include "utils/tzweb.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString kSoapEnvelope = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
// QNetworkReply's codes for a time-out and a connection closed before the
// answer.
const int kZeitUeberschreitung = 4;
const int kVerbindungBeendet = 2;

void sammle(const KDSoapValue &wert, const QString &name, const QString &ns, QList<KDSoapValue> &treffer)
{
    if (wert.name() == name && (ns.isNull() || wert.namespaceUri() == ns))
        treffer.append(wert);
    for (const KDSoapValue &kind : wert.childValues())
        sammle(kind, name, ns, treffer);
}

QString soapText(const QVariant &inhalt)
{
    switch (inhalt.userType()) {
    case QMetaType::Bool:
        return inhalt.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QDateTime:
        return inhalt.toDateTime().toString(Qt::ISODate);
    case QMetaType::QDate:
        return inhalt.toDate().toString(Qt::ISODate);
    default:
        return inhalt.toString();
    }
}

// A value as an element: qualified values in their namespace (the writer
// declares each namespace where it is first needed), attributes, then the
// children or the text.
void schreibeSoapWert(QXmlStreamWriter &xml, const KDSoapValue &wert)
{
    xml.writeStartElement(wert.isQualified() ? wert.namespaceUri() : QString(), wert.name());
    for (const KDSoapValue &attribut : wert.childValues().attributes())
        xml.writeAttribute(attribut.namespaceUri(), attribut.name(), soapText(attribut.value()));
    if (!wert.childValues().isEmpty()) {
        for (const KDSoapValue &kind : wert.childValues())
            schreibeSoapWert(xml, kind);
    } else {
        xml.writeCharacters(soapText(wert.value()));
    }
    xml.writeEndElement();
}

// The element the reader stands on, with everything below it, as the value
// tree the callers search: an element with children has them, one without
// keeps its text; attributes are kept beside the children.
KDSoapValue liesSoapWert(QXmlStreamReader &xml)
{
    const QString name = xml.name().toString();
    const QString ns = xml.namespaceUri().toString();
    KDSoapValueList attribute;
    for (const QXmlStreamAttribute &a : xml.attributes()) {
        if (a.namespaceUri() == QLatin1String("http://www.w3.org/2000/xmlns/"))
            continue;
        KDSoapValue attribut(a.name().toString(), a.value().toString());
        attribut.setNamespaceUri(a.namespaceUri().toString());
        attribute.append(attribut);
    }
    KDSoapValueList kinder;
    QString text;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType art = xml.readNext();
        if (art == QXmlStreamReader::StartElement)
            kinder.append(liesSoapWert(xml));
        else if (art == QXmlStreamReader::Characters)
            text += xml.text();
        else if (art == QXmlStreamReader::EndElement)
            break;
    }
    KDSoapValue wert = kinder.isEmpty() ? KDSoapValue(name, QVariant(text)) : KDSoapValue(name, kinder);
    wert.setNamespaceUri(ns);
    wert.childValues().attributes() = attribute;
    return wert;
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

QByteArray SoapAufruf::getUmschlag() const
{
    QByteArray umschlag;
    QXmlStreamWriter xml(&umschlag);
    xml.writeStartDocument();
    xml.writeNamespace(kSoapEnvelope, QStringLiteral("soap"));
    xml.writeStartElement(kSoapEnvelope, QStringLiteral("Envelope"));
    if (!m_header.isEmpty()) {
        xml.writeStartElement(kSoapEnvelope, QStringLiteral("Header"));
        for (const KDSoapValue &h : m_header)
            schreibeSoapWert(xml, h);
        xml.writeEndElement();
    }
    xml.writeStartElement(kSoapEnvelope, QStringLiteral("Body"));
    KDSoapValue methode(m_methode, m_argumente);
    methode.setNamespaceUri(m_namespace);
    methode.setQualified(true);
    schreibeSoapWert(xml, methode);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return umschlag;
}

bool SoapAufruf::leseAntwort(const QByteArray &daten)
{
    QXmlStreamReader xml(daten);
    // Down to the body; its first element is the answer.
    int tiefe = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const bool imUmschlag = xml.namespaceUri() == kSoapEnvelope;
        if (tiefe == 0 && !(imUmschlag && xml.name() == QLatin1String("Envelope")))
            return false;
        if (tiefe == 1) {
            if (!imUmschlag || xml.name() != QLatin1String("Body")) {
                xml.skipCurrentElement();
                continue;
            }
        }
        if (tiefe == 2) {
            m_antwort = liesSoapWert(xml);
            if (xml.hasError()) {
                m_antwort = KDSoapValue();
                return false;
            }
            if (imUmschlag && m_antwort.name() == QLatin1String("Fault")) {
                m_fault = true;
                m_faultString = findeKind(m_antwort, QStringLiteral("faultstring"), QString()).value().toString();
            }
            return true;
        }
        ++tiefe;
    }
    // An envelope with an empty body is an answer without a return value.
    return !xml.hasError() && tiefe == 2;
}

WebBasket::FehlerArt SoapAufruf::getFehlerArt() const
{
    if (m_verlassen)
        return WebBasket::KeinFehler;
    if (m_ohneAntwort)
        return WebBasket::FehlerKeineAntwort;
    return m_verbindungsFehler ? WebBasket::FehlerVerbindung : WebBasket::FehlerAntwort;
}

QString SoapAufruf::getFehlerText() const
{
    if (m_verbindungsFehler)
        return m_faultString;
    return tr("Ungültige Antwort, ") + m_faultString;
}

bool SoapAufruf::senden()
{
    m_fault = false;
    m_verbindungsFehler = false;
    m_ohneAntwort = false;
    m_verlassen = false;
    m_ergebnisUnbekannt = false;
    m_faultString.clear();
    m_antwort = KDSoapValue();

    const QByteArray umschlag = getUmschlag();
    QNetworkRequest anfrage(m_url);
    anfrage.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
    anfrage.setHeader(QNetworkRequest::ContentLengthHeader, umschlag.size());
    anfrage.setRawHeader("Accept-Language", "*");
    anfrage.setRawHeader("SOAPAction", '"' + m_soapAction.toUtf8() + '"');
    anfrage.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    Tz::ohneSelbstEntpacken(anfrage);

    // The body outlives the manager and its reply, which read it to the end.
    TzAnfrageKoerper koerper(umschlag, !m_einmalig);
    // A manager of its own: no connection of an earlier call is at hand, so
    // a request that goes once never goes out on one that is closing.
    QNetworkAccessManager netz;
    QNetworkReply *reply = netz.post(anfrage, &koerper);
    Tz::begrenzeAntwort(reply);

    const int zeitLimitMs = WebBasket::getZeitLimit() * 1000;
    // The user sees whom the client waits for and may stop waiting.
    const QString server = m_url.port() > 0 ? m_url.host() + QLatin1Char(':') + QString::number(m_url.port())
                                            : m_url.host();
    TzWarten warten(server, zeitLimitMs);
    const TzWarten::Ergebnis ergebnis = warten.warte([reply] { return reply->isFinished(); }, 50);
    // Whether a connection took the request: until then it cannot have
    // reached the service.
    const bool gesendet = koerper.isAngefangen();
    if (ergebnis != TzWarten::Ergebnis::Fertig) {
        reply->abort();
        m_fault = true;
        m_verbindungsFehler = true;
        m_ergebnisUnbekannt = gesendet;
        m_verlassen = ergebnis == TzWarten::Ergebnis::Verlassen;
        m_ohneAntwort = ergebnis == TzWarten::Ergebnis::Zeitueberschreitung;
        m_faultString = ergebnis == TzWarten::Ergebnis::Verlassen ? warten.getErgebnisText()
                                                                  : Tz::getNetworkErrorText(kZeitUeberschreitung);
        return false;
    }

    const int fehler = int(reply->error());
    const int status = Tz::getHttpStatusCode(reply);
    const bool beantwortet = status > 0;
    const QByteArray daten = reply->readAll();
    if (Tz::isAntwortZuGross(reply)) {
        // Let go as it came: whatever the service did, its answer is unread.
        m_fault = true;
        m_verbindungsFehler = true;
        m_ergebnisUnbekannt = m_einmalig && gesendet;
        m_faultString = Tz::getAntwortZuGrossText(server);
        return false;
    }
    if (fehler != QNetworkReply::NoError && !beantwortet) {
        // No answer of the service: the network layer's own failure. A
        // repeat it was refused is what happened: the connection closed
        // after the request had gone out.
        m_fault = true;
        m_verbindungsFehler = true;
        m_ergebnisUnbekannt = gesendet;
        m_faultString = Tz::getNetworkErrorText(
            koerper.isWiederholungAbgelehnt() && fehler == QNetworkReply::ContentReSendError ? kVerbindungBeendet
                                                                                            : fehler);
        return false;
    }
    if (daten.trimmed().isEmpty() && fehler == QNetworkReply::NoError)
        return true;
    if (!leseAntwort(daten)) {
        m_antwort = KDSoapValue();
        m_fault = true;
        // No answer of the service's came back (it broke off, or is none):
        // a call that goes once may have been carried out.
        m_ergebnisUnbekannt = m_einmalig && gesendet && Tz::isErgebnisUnbekanntBeiStatus(status);
        if (fehler != QNetworkReply::NoError) {
            // An HTTP error without a SOAP answer.
            m_verbindungsFehler = true;
            m_faultString = Tz::getNetworkErrorText(fehler);
        } else {
            m_faultString = tr("Die Antwort des Servers ist kein SOAP-Dokument.");
        }
        return false;
    }
    return !m_fault;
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
