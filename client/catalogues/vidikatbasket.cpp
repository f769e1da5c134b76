/*
 * Logs in to the VidiKat service over HTTPS with a JSON request and takes the access token from
 * the answer. getArtikel calls getBasketDocument, which calls getToken; no token is kept, so every
 * call logs in again. A failed login comes back as an empty token, with the reason left in
 * fehlerText and fehlerArt.
 */
#include "client/catalogues/vidikatbasket.h"

#include "protocol/client/pelmoraclientsettings.h"
#include "utils/tzcodecs.h"
#include "utils/tzgrenzen.h"
#include "utils/tzsettings.h"
#include "utils/tzweb.h"

#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>

const QString VidiKatBasket::ServerKey = QStringLiteral("Katalog/VidiKatServer");
const QString VidiKatBasket::ApiKeyKey = QStringLiteral("Katalog/VidiKatApiKey");
const QString VidiKatBasket::StandardServer = QStringLiteral("partnerapi.vidikat.example");
const QString VidiKatBasket::StandardApiKey = QStringLiteral("3f6c2a1e-8b4d-4e7a-9c15-2d7e0b9a4f61");

namespace {
const int kZeitLimit = 10;
}

// Server and key are read from the settings once, here; a later change reaches only objects built
// afterwards.
VidiKatBasket::VidiKatBasket(const QString &kundennummer, const QString &user, const QString &pass)
    : host(getServer()), apiKey(getApiKey()), kundennummer(kundennummer), user(user), pass(pass)
{
}

QString VidiKatBasket::getServer()
{
    const QString server = PelmoraClientSettings::getTzSettings()->getString(ServerKey).trimmed();
    return server.isEmpty() ? StandardServer : server;
}

QString VidiKatBasket::getApiKey()
{
    const QString key = PelmoraClientSettings::getTzSettings()->getGeheimnis(ApiKeyKey).trimmed();
    // A key of blanks counts as unset after trimming and gives way to StandardApiKey.
    return key.isEmpty() ? StandardApiKey : key;
}

void VidiKatBasket::setApiKey(const QString &neu)
{
    PelmoraClientSettings::getTzSettings()->setGeheimnis(ApiKeyKey, neu.trimmed());
}

QString VidiKatBasket::getToken() const
{
    const QUrl url = getServiceUrl(QStringLiteral("https"), host, QStringLiteral("/api/api/OpenApi/Authorization/Token"));
    if (!url.isValid()) {
        fehlerText = getUrlFehlerText(host);
        fehlerArt = FehlerVerbindung;
        return QString();
    }
    QNetworkRequest anfrage(url);
    anfrage.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    anfrage.setRawHeader("Accept", "application/json; charset=utf-8");
    anfrage.setRawHeader("apikey", apiKey.toLocal8Bit());

    QJsonObject anmeldung;
    anmeldung.insert(QStringLiteral("userName"), user);
    anmeldung.insert(QStringLiteral("userPassword"), pass);
    anmeldung.insert(QStringLiteral("customerNumber"), kundennummer);
    QNetworkReply *antwort =
        Tz::sendNetworkRequest(Tz::VerbPost, anfrage, false, QJsonDocument(anmeldung).toJson(QJsonDocument::Compact));
    QByteArray body;
    // Without a reply object the code must be non-zero, so that the empty body below is judged by
    // getNetzFehlerArt.
    int fehler = antwort ? 0 : 99;
    if (antwort) {
        // The shorter limit wins: a general limit of 30 seconds still waits 10, one of 5 waits 5.
        Tz::waitForReply(antwort, qMin(kZeitLimit, getZeitLimit()), QEventLoop::ExcludeUserInputEvents, false,
                         &fehler);
        if (!antwort->isFinished())
            antwort->abort();
        body = antwort->readAll();
        // Checked before parsing, so an oversized answer is reported as such and not as bad JSON.
        // This early return has to release the reply itself.
        if (Tz::isAntwortZuGross(antwort)) {
            fehlerText = Tz::getAntwortZuGrossText(antwort->url().host());
            fehlerArt = FehlerAntwort;
            antwort->deleteLater();
            return QString();
        }
        antwort->deleteLater();
    }
    if (body.isEmpty()) {
        fehlerText = tr("Keine Daten vom Server erhalten");
        fehlerArt = fehler != 0 ? getNetzFehlerArt(fehler) : FehlerAntwort;
        return QString();
    }
    const QJsonDocument dokument = QJsonDocument::fromJson(body);
    if (!dokument.isObject()) {
        fehlerText = tr("Kein JSON-Objekt vom Server erhalten");
        fehlerArt = FehlerAntwort;
        return QString();
    }
    // A missing or non-string access_token yields an empty string and sets no error here;
    // getBasketDocument then reports it as FehlerAnmeldung. An HTTP error whose body is a JSON
    // object also ends up here.
    return dokument.object().value(QStringLiteral("access_token")).toString();
}

QJsonDocument VidiKatBasket::getBasketDocument() const
{
    if (getToken().isEmpty()) {
        fehlerText = tr("Keinen Token vom Server erhalten");
        // A connection that failed on the way stays the reason.
        if (fehlerArt == KeinFehler)
            fehlerArt = FehlerAnmeldung;
    }
    return QJsonDocument();
}

ExternerWarenkorbArtikelListe VidiKatBasket::getArtikel() const
{
    getBasketDocument();
    return ExternerWarenkorbArtikelListe();
}
