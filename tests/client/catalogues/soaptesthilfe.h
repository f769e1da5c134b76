#pragma once

#include "tests/support/testhttpserver.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QPair>
#include <QString>

// What a loopback SOAP service checks of a request and how it answers: the
// request envelope is read with namespaces, so a test sees the method and its
// arguments by local name and namespace URI as a real service would.
namespace SoapTestHilfe {

inline const QString &envelopeNamespace()
{
    static const QString ns = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
    return ns;
}

struct SoapAnfrage
{
    QString fehler;          // empty when the request is a well-formed SOAP 1.1 call
    QByteArray soapAction;   // without the quotes
    QString methode;
    QString methodeNamespace;
    // Arguments in order: local name and text; an argument outside the
    // method's namespace is a fault of the request.
    QList<QPair<QString, QString>> argumente;
    QDomElement header;      // the envelope's Header element

    QString argument(const QString &name) const
    {
        for (const auto &a : argumente) {
            if (a.first == name)
                return a.second;
        }
        return QString();
    }
    QStringList argumentNamen() const
    {
        QStringList namen;
        for (const auto &a : argumente)
            namen.append(a.first);
        return namen;
    }
    // Text of a header structure's field, both in the namespace.
    QString headerWert(const QString &ns, const QString &name, const QString &feld) const
    {
        return header.elementsByTagNameNS(ns, name).item(0).toElement().elementsByTagNameNS(ns, feld).item(0)
            .toElement()
            .text();
    }
};

inline SoapAnfrage liesAnfrage(const TestHttpServer::Request &request)
{
    SoapAnfrage anfrage;
    if (request.method != "POST")
        anfrage.fehler = QStringLiteral("kein POST");
    else if (request.header("Content-Type") != "text/xml; charset=utf-8")
        anfrage.fehler = QStringLiteral("Content-Type ") + QString::fromLatin1(request.header("Content-Type"));
    else if (request.header("Accept-Language") != "*")
        anfrage.fehler = QStringLiteral("Accept-Language fehlt");
    QByteArray action = request.header("SOAPAction");
    if (action.startsWith('"') && action.endsWith('"') && action.size() >= 2)
        action = action.mid(1, action.size() - 2);
    anfrage.soapAction = action;

    QDomDocument dokument;
    QString parserFehler;
    if (!dokument.setContent(request.body, true, &parserFehler)) {
        anfrage.fehler = QStringLiteral("kein XML: ") + parserFehler;
        return anfrage;
    }
    const QDomElement envelope = dokument.documentElement();
    if (envelope.localName() != QLatin1String("Envelope") || envelope.namespaceURI() != envelopeNamespace()) {
        anfrage.fehler = QStringLiteral("kein SOAP-1.1-Umschlag");
        return anfrage;
    }
    anfrage.header = envelope.elementsByTagNameNS(envelopeNamespace(), QStringLiteral("Header")).item(0).toElement();
    const QDomElement body = envelope.elementsByTagNameNS(envelopeNamespace(), QStringLiteral("Body")).item(0).toElement();
    const QDomElement methode = body.firstChildElement();
    anfrage.methode = methode.localName();
    anfrage.methodeNamespace = methode.namespaceURI();
    for (QDomElement a = methode.firstChildElement(); !a.isNull(); a = a.nextSiblingElement()) {
        if (a.namespaceURI() != anfrage.methodeNamespace)
            anfrage.fehler = QStringLiteral("Argument %1 im Namensraum \"%2\"").arg(a.localName(), a.namespaceURI());
        anfrage.argumente.append({a.localName(), a.text()});
    }
    return anfrage;
}

inline QByteArray umschlag(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
           + body + "</s:Body></s:Envelope>";
}

inline TestHttpServer::Reply antwort(const QByteArray &body)
{
    return TestHttpServer::Reply::ok(umschlag(body), "text/xml; charset=utf-8");
}

inline TestHttpServer::Reply fault(const QByteArray &text)
{
    TestHttpServer::Reply reply = TestHttpServer::Reply::withStatus(
        500, umschlag("<s:Fault><faultcode>s:Server</faultcode><faultstring>" + text + "</faultstring></s:Fault>"));
    return reply.withHeader("Content-Type", "text/xml; charset=utf-8");
}

} // namespace SoapTestHilfe
