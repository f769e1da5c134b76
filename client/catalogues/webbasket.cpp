/*
 * Groundwork shared by basket sources: one request time limit for the whole program, the building
 * of a service URL from a configured host, and the user's words for failures. A network error code
 * can be turned into a kind with getNetzFehlerArt and into a text with getNetzFehlerText; both
 * switch on plain numbers, so the two must agree on what a code means. The time limit is the only
 * state kept here; the other functions work from their arguments alone.
 */
#include "client/catalogues/webbasket.h"

#include "utils/tzweb.h"

#include <QAtomicInt>
#include <QRegularExpression>

namespace {
// Atomic, so that the limit can be read on one thread while another sets it; relaxed order is
// enough because no other data depends on it.
QAtomicInt s_zeitLimit(WebBasket::StandardZeitLimit);
}

WebBasket::~WebBasket() = default;

int WebBasket::getZeitLimit()
{
    return s_zeitLimit.loadRelaxed();
}

void WebBasket::setZeitLimit(int sekunden)
{
    // Zero or a negative number brings back the standard limit: -5 gives 30, while 2 stays 2.
    s_zeitLimit.storeRelaxed(sekunden > 0 ? sekunden : StandardZeitLimit);
}

QUrl WebBasket::getServiceUrl(const QString &scheme, const QString &host, const QString &pfad)
{
    // Group 1 is the name or the bracketed address, group 3 the digits of the port:
    // "kat.example:8443" gives "kat.example" and "8443". A "/", "@" or "?" fits nowhere in the
    // pattern, so such a text is refused as a whole.
    static const QRegularExpression muster(QStringLiteral("^([A-Za-z0-9._-]+|\\[[0-9A-Fa-f:.]+\\])(:([0-9]{1,5}))?$"));
    const QRegularExpressionMatch treffer = muster.match(host.trimmed());
    if (!treffer.hasMatch())
        return QUrl();
    QUrl url;
    url.setScheme(scheme);
    QString name = treffer.captured(1);
    // QUrl writes the brackets round an IPv6 address itself, so "[::1]" is handed over as "::1".
    if (name.startsWith(QLatin1Char('[')))
        name = name.mid(1, name.size() - 2);
    url.setHost(name);
    if (!treffer.captured(3).isEmpty()) {
        const int port = treffer.captured(3).toInt();
        // The pattern lets five digits through, up to 99999; 70000 is stopped only here.
        if (port < 1 || port > 65535)
            return QUrl();
        url.setPort(port);
    }
    url.setPath(pfad);
    return url.isValid() ? url : QUrl();
}

QString WebBasket::getUrlFehlerText(const QString &host)
{
    return tr("Die Serveradresse \"%1\" ist ungültig.").arg(host);
}

QString WebBasket::getFehlerArtText(int art)
{
    switch (art) {
    case FehlerVerbindung:
        return tr("Keine Verbindung zum Server");
    case FehlerAnmeldung:
        return tr("Anmeldung abgelehnt");
    case FehlerAntwort:
        return tr("Unbrauchbare Antwort des Servers");
    case FehlerDatei:
        return tr("Fehler bei der Warenkorbdatei");
    case FehlerAntwortVerloren:
        return tr("Antwort verloren, Warenkorb möglicherweise schon geleert");
    case FehlerKeineAntwort:
        return tr("Keine rechtzeitige Antwort vom Server");
    default:
        return QString();
    }
}

QString WebBasket::getNetzFehlerText(int code)
{
    // QNetworkReply::OperationCanceledError: the wait was left by the user.
    if (code == 5)
        return tr("Nicht mehr auf die Antwort gewartet.");
    return Tz::getNetworkErrorText(code);
}

QString WebBasket::getAntwortVerlorenText()
{
    return tr("Der Abruf war bereits gesendet; das Katalogsystem hat seinen Warenkorb dabei möglicherweise schon "
              "geleert, die Artikel sind aber nicht angekommen. Bitte sehen Sie im Katalogsystem nach, ob der "
              "Warenkorb dort noch Artikel enthält, und legen Sie fehlende Artikel dort neu hinein. Der Abruf "
              "wird nicht von selbst wiederholt.");
}

QString WebBasket::getLeerenUnbekanntText(const QString &grund)
{
    // The network layer's text ends as a sentence ("Unbekannter Fehler am
    // Server" does not) before the next one begins.
    QString satz = grund.trimmed();
    if (!satz.isEmpty() && !satz.endsWith(QLatin1Char('.')))
        satz += QLatin1Char('.');
    return (satz.isEmpty() ? QString() : satz + QLatin1Char(' '))
           + tr("Der Auftrag zum Leeren war bereits gesendet; ob das Katalogsystem seinen Warenkorb geleert hat, "
                "ist unbekannt. Bitte sehen Sie im Katalogsystem nach, ob der Warenkorb dort noch die übernommenen "
                "Artikel enthält, und entfernen Sie sie dort gegebenenfalls. Das Leeren wird nicht von selbst "
                "wiederholt.");
}

WebBasket::FehlerArt WebBasket::getNetzFehlerArt(int code)
{
    switch (code) {
    case 201: // QNetworkReply::ContentAccessDenied
    case 204: // QNetworkReply::AuthenticationRequiredError
        return FehlerAnmeldung;
    case 4: // QNetworkReply::TimeoutError: no answer within the limit
        return FehlerKeineAntwort;
    case 5: // QNetworkReply::OperationCanceledError: the user stopped waiting
        return KeinFehler;
    default:
        return FehlerVerbindung;
    }
}
