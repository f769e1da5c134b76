#include "client/catalogues/nextisbasket.h"

#include "client/catalogues/soapaufruf.h"
#include "utils/tzlog.h"

const QString NextisBasket::ServiceNamespace = QStringLiteral("http://tempuri.org/");

NextisBasket::NextisBasket(const QString &host, const QString &wsPasswort, int kundenLogin,
                           const QString &kundenPasswort)
    : host(host), wsPasswort(wsPasswort), kundenLogin(kundenLogin), kundenPasswort(kundenPasswort)
{
}

KDSoapValue NextisBasket::getBasket() const
{
    // The call carries both passwords: it goes over verified TLS only.
    const QUrl url = getServiceUrl(QStringLiteral("https"), host, QStringLiteral("/PublicWs.svc"));
    if (!url.isValid()) {
        fehlerText = getUrlFehlerText(host);
        fehlerArt = FehlerVerbindung;
        Tz::logError(fehlerText);
        return KDSoapValue();
    }
    const QString methode = QStringLiteral("GetBasketAndRemoveItsContent");
    SoapAufruf aufruf(url, ServiceNamespace + QStringLiteral("IPublicWS/") + methode, ServiceNamespace, methode);
    aufruf.addArgument(QStringLiteral("customerLogin"), kundenLogin);
    aufruf.addArgument(QStringLiteral("customerPassword"), kundenPasswort);
    aufruf.addArgument(QStringLiteral("wsPassword"), wsPasswort);
    // The service empties the basket as it hands it over: the call goes out
    // once. Sent again after a lost answer, it would bring an empty basket
    // and the articles would be gone without a word.
    aufruf.setEinmalig(true);
    aufruf.senden();
    if (aufruf.isErgebnisUnbekannt()) {
        // The network layer's text ends as a sentence ("Unbekannter Fehler
        // am Server" does not) before the next one begins.
        QString grund = aufruf.getFaultString();
        if (!grund.endsWith(QLatin1Char('.')))
            grund += QLatin1Char('.');
        fehlerText = grund + QLatin1Char(' ') + getAntwortVerlorenText();
        fehlerArt = FehlerAntwortVerloren;
        Tz::logError(QStringLiteral("Antwort auf den Abruf des Warenkorbs verloren"), aufruf.getFaultString());
        return KDSoapValue();
    }
    if (aufruf.isFault()) {
        fehlerText = aufruf.getFehlerText();
        fehlerArt = aufruf.getFehlerArt();
        Tz::logError(QStringLiteral("SOAP-Aufruf fehlgeschlagen"), fehlerText);
        return KDSoapValue();
    }
    if (!aufruf.isReturnValid()) {
        fehlerText = tr("Ungültiges Ergebnis");
        fehlerArt = FehlerAntwort;
        Tz::logError(QStringLiteral("Ungültiges Ergebnis"), aufruf.getAntwortXml());
    }
    return aufruf.getAntwort();
}

ExternerWarenkorbArtikelListe NextisBasket::getArtikel() const
{
    const KDSoapValue antwort = getBasket();
    return antwort.isNull() ? ExternerWarenkorbArtikelListe() : leseArtikel(antwort);
}

ExternerWarenkorbArtikelListe NextisBasket::leseArtikel(const KDSoapValue &antwort)
{
    ExternerWarenkorbArtikelListe liste;
    // The items are data contracts of the service's own namespace: they are
    // found by name alone.
    for (const KDSoapValue &eintrag : SoapAufruf::findeAlle(antwort, QStringLiteral("BasketContentItem"), QString())) {
        ExternerWarenkorbArtikel a(ExternerWarenkorbArtikel::TypArtikel);
        a.beschreibung = SoapAufruf::findeKind(eintrag, QStringLiteral("_Name"), QString()).value().toString();
        a.hersteller = SoapAufruf::findeKind(eintrag, QStringLiteral("_Manufacturer"), QString()).value().toString();
        a.artikelnummer = SoapAufruf::findeKind(eintrag, QStringLiteral("_GroupCode"), QString()).value().toString();
        a.setMenge(SoapAufruf::findeKind(eintrag, QStringLiteral("_Amount"), QString()).value().toString());
        liste.append(a);
    }
    return liste;
}
