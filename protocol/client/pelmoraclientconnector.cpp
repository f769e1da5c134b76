/*
 * Carries a request document to the server of a profile over HTTP or HTTPS and reads the answer
 * into a response document. The constructor puts the login data into a copy of the request. send
 * packs and posts it, blocks in waitForReply until the reply, the time-out or the user ends the
 * wait, and then sorts the outcome into one reported state. The slots for the finished reply and
 * the time-out set the flags that send judges afterwards. Apart from this exchange,
 * sendNutzungsmeldung sends a usage report whose answer is not read.
 */
#include "protocol/client/pelmoraclientconnector.h"

#include "protocol/model/messagedocument.h"
#include "utils/datum.h"
#include "utils/tzanfragekoerper.h"
#include "utils/tzcompression.h"
#include "utils/tzgrenzen.h"
#include "utils/tzlog.h"
#include "utils/tzprocess.h"
#include "utils/tzprogram.h"
#include "utils/tztexts.h"
#include "utils/tzwarten.h"
#include "utils/tzweb.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrlQuery>

namespace {

// The traffic log's banners, each 72 characters wide. Only they and the
// request kind reach the log: bodies carry passwords and business data.
const QString kBannerAnfrage =
    QStringLiteral("----------------------------- Neue Anfrage -----------------------------");
const QString kBannerAntwort =
    QStringLiteral("--------------------------- Antwort erhalten ---------------------------");
const QString kBannerEntpackt =
    QStringLiteral("------------------ gzip-Content erfolgreich entpackt -------------------");
const QString kBannerNichtEntpackt =
    QStringLiteral("-------------- gzip-Content konnte nicht entpackt werden ---------------");
const QString kBannerEnde =
    QStringLiteral("--------------------------------- Ende ---------------------------------");

const QByteArray kGzip = QByteArrayLiteral("gzip");
const QByteArray kContentEncoding = QByteArrayLiteral("Content-Encoding");
const QByteArray kAcceptEncoding = QByteArrayLiteral("Accept-Encoding");

// Hands out a reference, so that setNutzungsmeldungServer can replace the address in place for
// later reports.
QUrl &nutzungsmeldungServer()
{
    static QUrl server(QStringLiteral("https://www.vellgrund.de"));
    return server;
}

// The SHA-256 digest as 64 lower-case hex digits. Without a certificate the text is empty, which
// pruefeZertifikat must not take for a match.
QString fingerprint(const QSslCertificate &zertifikat)
{
    if (zertifikat.isNull())
        return QString();
    return QString::fromLatin1(zertifikat.digest(QCryptographicHash::Sha256).toHex());
}

} // namespace

// Both documents belong to the connector. The response exists from the start, so that getResponse
// has something to copy before the first send; the request is copied because the version and the
// login data are written into it.
PelmoraClientConnector::PelmoraClientConnector(const PelmoraClientSettings::Profil &profil,
                                               const MessageDocument &anfrage, QObject *parent)
    : QObject(parent)
    , m_profil(profil)
{
    const ClientType client = anfrage.getClientType(true);
    m_antwort = new MessageDocument(MessageDocument::Response, client, 0);
    m_anfrage = new MessageDocument(anfrage);

    m_anfrage->setQtVersion();
    if (Tz::isPelmoraKordo())
        m_anfrage->setKordoVersion();

    // Login data is added only with a server and a complete pair: a customer number above 0 with a
    // password, or an adminId with a kesvanLogin. A profile with customer 4711, no password and no
    // second pair therefore sends the request without any.
    const bool mitKunde = m_profil.kundennummer > 0 && !m_profil.passwort.isEmpty();
    const bool mitAdmin = !m_profil.adminId.isEmpty() && !m_profil.kesvanLogin.isEmpty();
    if (!m_profil.server.isEmpty() && (mitKunde || mitAdmin)) {
        // The client type decides which name goes along, whichever pair was complete; the password
        // follows for every client type.
        if (isKordoOderKesvanClient(client)) {
            if (m_profil.kundennummer > 0)
                m_anfrage->setUsername(QString::number(m_profil.kundennummer));
        } else if (client == ClientKesvanApp && !m_profil.adminId.isEmpty()) {
            m_anfrage->setAdminId(m_profil.adminId);
            m_anfrage->setKesvanLogin(m_profil.kesvanLogin);
        }
        m_anfrage->setPassword(m_profil.passwort);
    }

    m_networkManager = new QNetworkAccessManager(this);
    // The manager reports each of its replies here, so slotRequestFinished has to pick out the
    // current one.
    connect(m_networkManager, &QNetworkAccessManager::finished, this, &PelmoraClientConnector::slotRequestFinished);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &PelmoraClientConnector::slotTimeOut);
}

// After the first send m_anfrage is null, which delete accepts. A reply is still held here only if
// send did not get as far as releasing it.
PelmoraClientConnector::~PelmoraClientConnector()
{
    delete m_anfrage;
    delete m_antwort;
    if (m_reply)
        m_reply->deleteLater();
    m_networkManager->deleteLater();
}

int PelmoraClientConnector::getWarteIntervall()
{
    return 50;
}

QString PelmoraClientConnector::getReplyFehler(QNetworkReply *reply)
{
    if (!reply)
        return QString();
    return Tz::getReplyErrorText(reply);
}

// Takes the port from the profile's server text if one is written there, otherwise the default for
// the profile's SSL setting. "server:8443" gives host "server" and port 8443; "[::1]:8080" gives
// host "::1", without the brackets, and port 8080. An IPv6 address without brackets does not
// match, because the host part admits no colon, and stays whole as the host.
QUrl PelmoraClientConnector::getServerUrl(const PelmoraClientSettings::Profil &profil, RequestType typ)
{
    QString host = profil.server;
    int port = profil.ssl ? PortSsl : PortOhneSsl;
    static const QRegularExpression mitPort(QStringLiteral("^(\\[[^\\]]+\\]|[^:\\[\\]]+):([0-9]{1,5})$"));
    const QRegularExpressionMatch treffer = mitPort.match(profil.server);
    if (treffer.hasMatch()) {
        const int angegeben = treffer.captured(2).toInt();
        // Five digits can exceed the range of ports: "server:70000" matches the pattern but fails
        // here, so the whole text stays the host and the default port is kept.
        if (angegeben > 0 && angegeben <= 65535) {
            host = treffer.captured(1);
            if (host.startsWith(QLatin1Char('[')))
                host = host.mid(1, host.size() - 2);
            port = angegeben;
        }
    }

    QUrl url;
    url.setScheme(profil.ssl ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(host, QUrl::DecodedMode);
    url.setPort(port);
    url.setPath(getRequestKey(typ, true));
    return url;
}

// Returns a copy, so a later send, which assigns a new answer to m_antwort, does not change what
// the caller holds.
MessageDocument PelmoraClientConnector::getResponse() const
{
    return *m_antwort;
}

TzVersion PelmoraClientConnector::getResponseVersion() const
{
    if (!m_antwort)
        return TzVersion(0);
    return m_antwort->getVersion();
}

// send shows this text for as long as it waits. The switch has no default, so a compiler can warn
// when a new request type has no text here; the two types without one give an empty string.
QString PelmoraClientConnector::getAnliegen(RequestType typ)
{
    switch (typ) {
    case RequestConfig:
        return tr("Die Einstellungen des Servers werden gelesen");
    case RequestArtikelAnfrage:
        return tr("Artikeldaten werden abgefragt");
    case RequestArtikelUpdate:
        return tr("Artikeldaten werden aktualisiert");
    case RequestCreateAuftrag:
        return tr("Der Auftrag wird gesendet");
    case RequestBelegAnfrage:
        return tr("Belege werden geladen");
    case RequestBelegZugriffscode:
        return tr("Der Zugriffscode des Belegs wird abgefragt");
    case RequestBelegUpdate:
        return tr("Der Beleg wird geändert");
    case RequestBelegKundenwechsel:
        return tr("Der Beleg wird einem anderen Kunden zugeordnet");
    case RequestCreateKunde:
        return tr("Der Kunde wird angelegt");
    case RequestUpdateKunde:
        return tr("Die Kundendaten werden geändert");
    case RequestZugangsdaten:
        return tr("Die Zugangsdaten werden abgefragt");
    case RequestGutschein:
        return tr("Der Gutschein wird geprüft");
    case RequestBelegBemerkung:
        return tr("Die Bemerkung wird gespeichert");
    case RequestPreisdatei:
        return tr("Die Preisdatei wird geladen");
    case RequestZahlung:
        return tr("Die Zahlung wird übermittelt");
    case RequestTourFahrtAnfrage:
        return tr("Die Abfahrten der Touren werden abgefragt");
    case RequestPositionsAnfrage:
        return tr("Positionen werden gesucht");
    case RequestKundensuche:
        return tr("Kunden werden gesucht");
    case RequestReportcenter:
        return tr("Der Bericht wird erstellt");
    case RequestReklamation:
        return tr("Die Reklamation wird gesendet");
    case RequestReklamationsAnfrage:
        return tr("Die Reklamationen werden geladen");
    case RequestLagerorte:
        return tr("Die Lagerorte werden abgefragt");
    case RequestOhneRessource:
    case RequestAppChannel:
        break;
    }
    return QString();
}

// Blocks until the exchange is over. It returns true only for an answer that passed all the checks
// below; each failure leaves through melde, which returns false. It can be called again on the
// same connector, because the text of the request is kept when its document is deleted.
bool PelmoraClientConnector::send(RequestType typ)
{
    int timeOut = PelmoraClientSettings::StandardServerTimeOut;
    if (PelmoraClientSettings *settings = PelmoraClientSettings::instance())
        timeOut = settings->getServerTimeOut();
    // Starts before the request is built and packed, so that this work counts towards the timer as
    // well. Its interval is also the limit given to the wait and named in the time-out text. The
    // fields after it are reset because a second send would otherwise report the end of the first.
    m_timer.start(timeOut);
    m_timeOut = false;
    m_fehler.clear();
    m_serverMeldung.clear();
    m_zertifikatFingerprint.clear();
    m_zertifikatFehler.clear();
    m_replyFehler = false;
    m_netzwerkFehler = 0;
    m_abgebrochen = false;
    m_ergebnisUnbekannt = false;
    m_abgelehnt = false;
    m_httpStatus = 0;

    const QUrl url = getServerUrl(m_profil, typ);
    if (m_anfrage) {
        // The request's document of a large order is as big as the reply's:
        // it goes before the reply is read, whose document then takes its
        // memory instead of fresh pages. Its text serves a later send.
        m_anfrageText = m_anfrage->toByteArray();
        // Has to be read before the document is deleted; getUnbrauchbarText later names the client
        // by it.
        m_anfrageClient = m_anfrage->getClientType(false);
        delete m_anfrage;
        m_anfrage = nullptr;
    }
    const QByteArray &xml = m_anfrageText;
    QByteArray body;
    // If packing fails, the XML goes out as it is, without Content-Encoding and without asking for
    // a packed answer.
    const bool komprimiert = Tz::gzip(xml, body);
    if (!komprimiert)
        body = xml;

    QNetworkRequest request(url);
    request.setSslConfiguration(getTlsKonfiguration(request.sslConfiguration()));
    request.setHeader(QNetworkRequest::ContentTypeHeader, Tz::getContentType(Tz::ContentTypeTextXmlUtf8));
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    // An Accept-Encoding set by hand also turns off Qt's own unpacking, which is why the answer is
    // unpacked with gunzip further down.
    if (komprimiert) {
        request.setRawHeader(kContentEncoding, kGzip);
        request.setRawHeader(kAcceptEncoding, kGzip);
    }
    Tz::ohneSelbstEntpacken(request);
    const bool wiederholbar = isWiederholbar(typ);
    if (!wiederholbar) {
        // A connection kept from an earlier exchange may be closing just as
        // the request goes out on it, which would leave a request that never
        // reached the server unknown: a request that goes once gets a fresh
        // connection, over HTTP/1.1, whose repeats the body above refuses.
        m_networkManager->clearConnectionCache();
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    }

    // Cleared before the post: the wait ends as soon as this flag is set, and a true left from an
    // earlier send would end it at once.
    m_finished = false;
    Tz::logInternInfo(kBannerAnfrage);
    Tz::logInternInfo(QStringLiteral("Ressource=") + getRequestKey(typ, false),
                      QString::number(xml.size()) + QStringLiteral(" Bytes"));

    auto *koerper = new TzAnfrageKoerper(body, wiederholbar);
    QNetworkReply *reply = m_networkManager->post(request, koerper);
    Tz::begrenzeAntwort(reply);
    // The network layer reads the body until the reply has finished.
    koerper->setParent(reply);
    m_koerper = koerper;
    m_reply = reply;
    // The check has to run directly inside the signal: Qt goes on with the handshake only if
    // ignoreSslErrors has been called by the time the handler returns, and otherwise breaks the
    // connection off.
    connect(reply, &QNetworkReply::sslErrors, this,
            [this, reply](const QList<QSslError> &fehler) { pruefeZertifikat(reply, fehler); });
    connect(reply, &QNetworkReply::downloadProgress, this, &PelmoraClientConnector::slotDataReadProgress);

    emit stateChanged(Info, Tz::appendEllipsis(tr("Warten auf Antwort")));
    {
        // The block bounds the life of the object, so the text of the request stands only for the
        // duration of the wait.
        const TzWarten::Anliegen anliegen(getAnliegen(typ));
        waitForReply();
    }

    Tz::logInternInfo(kBannerAntwort);
    m_timer.stop();
    // A reply aborted by the time-out, or for its size as it came, is closed
    // and has nothing to read.
    QByteArray antwort = m_reply && m_reply->isOpen() ? m_reply->readAll() : QByteArray();

    bool nichtEntpackt = false;
    // A small answer may inflate to any size: it is let go at the bound.
    bool entpacktZuGross = false;
    if (m_reply && m_reply->hasRawHeader(kContentEncoding) && m_reply->rawHeader(kContentEncoding) == kGzip) {
        QByteArray entpackt;
        if (Tz::gunzip(antwort, entpackt, Tz::MaxAntwortBytes, &entpacktZuGross))
            Tz::logInternInfo(kBannerEntpackt);
        else
            Tz::logInternInfo(kBannerNichtEntpackt);
        // Judged by what came out: 200 bytes received and none unpacked count as damaged, while a
        // partly unpacked answer goes on to the document, whose own checks decide. An empty body
        // is not counted here, since there was nothing to unpack.
        nichtEntpackt = entpackt.isEmpty() && !antwort.isEmpty();
        antwort = entpackt;
    }
    Tz::logInternInfo(QStringLiteral("Antwort"), QString::number(antwort.size()) + QStringLiteral(" Bytes"));

    *m_antwort = MessageDocument(antwort, m_inhaltLeser);

    // The texts are set from the general to the specific, and a later one replaces an earlier one:
    // first the network error, then the size limit, then the certificate. An aborted handshake
    // would otherwise show only Qt's general error.
    m_fehler = getReplyFehler(m_reply);
    m_netzwerkFehler = m_reply ? int(m_reply->error()) : 0;
    if (entpacktZuGross || Tz::isAntwortZuGross(m_reply))
        m_fehler = Tz::getAntwortZuGrossText(getGegenstelle());
    if (!m_zertifikatFehler.isEmpty())
        m_fehler = m_zertifikatFehler;
    // Asked before the reply is released, because the body is the reply's child and is deleted
    // along with it.
    const auto *gelesen = m_koerper.data();
    // Whether a connection carried the request: only one that never did
    // leaves it surely unsent.
    const bool getragen = gelesen && gelesen->isAngefangen();
    if (gelesen && gelesen->isWiederholungAbgelehnt() && m_netzwerkFehler == QNetworkReply::ContentReSendError) {
        // What the user reads is what happened: the connection closed after
        // the request had gone out, and it is not sent a second time.
        m_netzwerkFehler = QNetworkReply::RemoteHostClosedError;
        m_fehler = Tz::getNetworkErrorText(m_netzwerkFehler) + QStringLiteral(" (")
                   + tr("Die Anfrage war bereits gesendet; sie wird nicht von selbst wiederholt.")
                   + QLatin1Char(')');
    }
    const int status = m_reply ? Tz::getHttpStatusCode(m_reply) : 0;
    m_httpStatus = qMax(0, status);
    // Filled only for a 3xx status; the checks below take an empty address to mean that there was
    // no redirect. It is read here because the reply is let go just after.
    const QUrl umleitung = status >= 300 && status < 400 ? Tz::getRedirectUrl(m_reply) : QUrl();
    m_koerper.clear();
    if (m_reply) {
        m_reply->deleteLater();
        m_reply = nullptr;
    }

    // Comes before all other checks, because aborting the reply leaves a network error and its
    // text in m_fehler, which would hide that the user stopped waiting. The time-out below
    // precedes the network error for the same reason.
    if (m_abgebrochen) {
        m_ergebnisUnbekannt = true;
        m_fehler = TzWarten::getErgebnisText(TzWarten::Ergebnis::Verlassen, getGegenstelle(), m_timer.interval());
        // Of a request that only reads there is nothing the server may have
        // carried out: the user just has no answer.
        if (!isWiederholbar(typ))
            m_fehler += QLatin1Char(' ') + tr("Ob der Server die Anfrage ausgeführt hat, ist unbekannt.");
        return melde(Abgebrochen, m_fehler);
    }
    if (m_timeOut) {
        m_ergebnisUnbekannt = true;
        // The one text of a time-out, which every box that shows it repeats:
        // it names the server that did not answer.
        m_fehler = TzWarten::getErgebnisText(TzWarten::Ergebnis::Zeitueberschreitung, getGegenstelle(),
                                             m_timer.interval())
                   + QLatin1Char(' ') + tr("Die Übertragung wurde abgebrochen.");
        return melde(TimeOut, m_fehler);
    }
    // Of a request that changes something, an answer that does not say what
    // the server did leaves that unknown.
    const bool aendert = !isWiederholbar(typ);
    // Two examples for a request that changes something: a refused connection has no status, its
    // body was not begun and its error is not in isErgebnisUnbekannt, so the request surely did
    // not arrive. A connection closed after the body was begun has no status either, but leaves
    // the result unknown. After a certificate error the result counts as known, since nothing was
    // sent.
    if (!m_fehler.isEmpty()) {
        // An answer that began (a status came) and then broke off, or a
        // server error status, may follow a request the server carried out;
        // a redirect or a client error status (3xx, 4xx) is its answer
        // instead of carrying it out.
        if (status > 0)
            m_ergebnisUnbekannt = aendert && Tz::isErgebnisUnbekanntBeiStatus(status);
        else
            m_ergebnisUnbekannt = m_zertifikatFehler.isEmpty() && (getragen || isErgebnisUnbekannt(m_netzwerkFehler));
        return melde(Fehler, m_fehler);
    }
    // Reached only without a network error. On failure the method has already put its text into
    // m_fehler.
    if (!pruefeServerZeit()) {
        // The server answered, under a clock too far off to read the answer
        // by: unless it refused the request, it did it or not.
        m_ergebnisUnbekannt = aendert && !m_antwort->hasErrorMessage();
        return melde(Fehler, m_fehler);
    }
    // A message of the server's own takes precedence over a missing peer id or a redirect, and is
    // reported by the next block. Without such a message, either of the two makes the answer
    // unusable.
    if (!m_antwort->hasErrorMessage() && (!m_antwort->checkPeerId() || !umleitung.isEmpty())) {
        m_serverMeldung = getUnbrauchbarText(*m_antwort, nichtEntpackt, umleitung);
        // No message of the server's came back (a page of a filter on the
        // way, an answer garbled): it may have carried the request out.
        m_ergebnisUnbekannt = aendert && Tz::isErgebnisUnbekanntBeiStatus(status);
        return melde(ServerFehler, m_serverMeldung);
    }
    // The only end that sets m_abgelehnt. m_ergebnisUnbekannt keeps the false from the start of
    // send, because the server has said what became of the request.
    if (m_antwort->hasErrorMessage()) {
        m_abgelehnt = true;
        m_serverMeldung = tr("Folgender Fehler wurde vom Server gemeldet") + QStringLiteral(":\n")
                          + m_antwort->getErrorMessage();
        return melde(ServerFehler, m_serverMeldung);
    }
    // The false returned by melde is dropped here on purpose of the result below, which depends on
    // m_replyFehler alone.
    melde(Info, tr("Kommunikation mit Server beendet"));
    Tz::logInternInfo(kBannerEnde);
    return !m_replyFehler;
}

// Chooses the text by the first cause that applies: a redirect, then a failed unpacking, then the
// defect the document found in itself, and last the missing peer id. The order matters, because an
// answer that could not be unpacked also reaches the document empty and would be reported as an
// empty answer.
QString PelmoraClientConnector::getUnbrauchbarText(const MessageDocument &antwort, bool nichtEntpackt,
                                                   const QUrl &umleitung) const
{
    const QString von = getGegenstelle();
    if (!umleitung.isEmpty()) {
        // Not followed: the request carries the password and the order,
        // which an address the profile does not name must not get, least
        // of all one without encryption.
        const bool unverschluesselt = umleitung.scheme().compare(QStringLiteral("http"), Qt::CaseInsensitive) == 0;
        // The values go into one arg call, which replaces all places in a single pass. With
        // chained calls, a "%2F" inside the address would be taken for place 2. User info and
        // query are cut from the address shown, as they may hold login data.
        return tr("%1 hat die Anfrage an eine andere Adresse umgeleitet: %2. %3 folgt keiner Umleitung, damit "
                  "Passwort und Aufträge nur an die Adresse des Profils gehen%4.")
                   .arg(von, umleitung.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery),
                        getClientTypeName(m_anfrageClient),
                        unverschluesselt ? tr(", und erst recht nicht unverschlüsselt") : QString())
               + QLatin1Char(' ')
               + tr("Prüfen Sie die Serveradresse und die Verschlüsselung (SSL) im Verbindungsprofil, und fragen Sie "
                    "Ihren Großhändler nach der richtigen Adresse. Ihr Passwort wurde nicht abgelehnt.");
    }
    const QString erneut = tr("Versuchen Sie es erneut; tritt der Fehler wieder auf, wenden Sie sich an Ihren "
                              "Großhändler.");
    const QString adresse = tr("Prüfen Sie die Serveradresse im Verbindungsprofil.");
    if (nichtEntpackt) {
        return tr("Die Antwort von %1 ist als komprimiert gekennzeichnet, lässt sich aber nicht entpacken: sie ist "
                  "beschädigt.")
                   .arg(von)
               + QLatin1Char(' ') + erneut;
    }
    // Each defect returns its own text; only Keiner leaves the switch, for a document that could
    // be read but lacks a valid peer id.
    switch (antwort.getMangel()) {
    case MessageDocument::Mangel::Leer:
        return tr("%1 hat eine leere Antwort gesendet.").arg(von) + QLatin1Char(' ') + erneut;
    case MessageDocument::Mangel::KeinUtf8:
        return tr("Die Antwort von %1 enthält Zeichen, die kein gültiges UTF-8 sind; sie wurde nicht gelesen.")
                   .arg(von)
               + QLatin1Char(' ') + erneut;
    case MessageDocument::Mangel::Dokumenttyp:
        return tr("Die Antwort von %1 enthält eine Dokumenttyp-Deklaration (<!DOCTYPE>), die keine Pelmora-Nachricht "
                  "hat; solche Antworten werden zum Schutz dieses Rechners nicht gelesen.")
                   .arg(von)
               + QLatin1Char(' ') + erneut;
    case MessageDocument::Mangel::KeinXml:
        return tr("Die Antwort von %1 ist unvollständig oder kein gültiges XML.").arg(von) + QLatin1Char(' ')
               + erneut;
    case MessageDocument::Mangel::Fremd:
        // Compared without regard to case, so that "HTML" as the root element is recognised as a
        // web page too. Such an answer gets advice on proxy and network login instead of the bare
        // name of the element.
        if (antwort.getFremdeWurzel().compare(QStringLiteral("html"), Qt::CaseInsensitive) == 0) {
            return tr("Statt %1 hat eine Webseite geantwortet, etwa die Anmeldeseite eines Netzwerks oder die "
                      "Fehlerseite eines Proxys.")
                       .arg(von)
                   + QLatin1Char(' ')
                   + tr("Prüfen Sie die Serveradresse im Verbindungsprofil und die Proxy-Einstellungen; verlangt das "
                        "Netzwerk eine Anmeldung im Browser, melden Sie sich dort zuerst an.");
        }
        return tr("Die Antwort von %1 ist keine Nachricht eines Pelmora-Servers (ihr erstes Element heißt \"%2\").")
                   .arg(von, antwort.getFremdeWurzel())
               + QLatin1Char(' ') + adresse;
    case MessageDocument::Mangel::Keiner:
        break;
    }
    return tr("%1 hat sich nicht als Pelmora-Server ausgewiesen: seiner Antwort fehlt die gültige Kennung. %2 kann "
              "nur mit Pelmora-Servern kommunizieren.")
               .arg(von, getClientTypeName(m_anfrageClient))
           + QLatin1Char(' ') + adresse;
}

// Reports a state and returns false, so that send can end a failure with a single return. Except
// for Info, the status line gets only the first line of the text: of a server error that is
// "Folgender Fehler wurde vom Server gemeldet:", while the signal carries the message as well.
bool PelmoraClientConnector::melde(State state, const QString &text)
{
    // The status line tells how the exchange ended also where nobody passes
    // the connector's reports on: no stale "Warten auf Antwort" or
    // "Keine Verbindung" stays after it.
    TzWarten::zeigeStatus(state == Info ? text : text.section(QLatin1Char('\n'), 0, 0));
    emit stateChanged(state, text);
    return false;
}

// Keeps the order of the checks in send: if both flags are set, the abandoned wait wins over the
// time-out.
PelmoraClientConnector::Ausfall PelmoraClientConnector::getAusfall(bool abgebrochen, bool timeOut)
{
    if (abgebrochen)
        return Ausfall::NichtGewartet;
    return timeOut ? Ausfall::KeineAntwort : Ausfall::KeineVerbindung;
}

// KeineVerbindung leaves the switch and shares the last return, so a value outside the enumeration
// gets that text too.
QString PelmoraClientConnector::getAusfallText(Ausfall ausfall)
{
    switch (ausfall) {
    case Ausfall::NichtGewartet:
        return tr("Nicht mehr auf den Server gewartet");
    case Ausfall::KeineAntwort:
        return tr("Keine rechtzeitige Antwort vom Server");
    case Ausfall::KeineVerbindung:
        break;
    }
    return tr("Keine Verbindung zum Server");
}

QString PelmoraClientConnector::getGegenstelle() const
{
    return getGegenstelle(m_profil);
}

// Names the server as the profile has it, including a port written there.
QString PelmoraClientConnector::getGegenstelle(const PelmoraClientSettings::Profil &profil)
{
    return tr("Pelmora-Server %1").arg(profil.server);
}

// Lists the errors that can strike after the request has gone out, so that the server may have
// acted on it. Others, such as an unknown host or a refused connection, give false; send still
// treats the result as unknown if the body had been begun.
bool PelmoraClientConnector::isErgebnisUnbekannt(int netzwerkFehler)
{
    switch (netzwerkFehler) {
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::UnknownProxyError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    // The network layer wanted to send the request again: it had gone out.
    case QNetworkReply::ContentReSendError:
        return true;
    default:
        return false;
    }
}

// Tells whether a request may go out twice without changing anything on the server. send uses it
// to choose the connection, to allow the body to be repeated and to decide whether a failure
// leaves a result unknown. A type not listed falls through to false and is sent once only. Some
// types whose wait text speaks of a query, such as RequestZugangsdaten, are among those sent once.
bool PelmoraClientConnector::isWiederholbar(RequestType typ)
{
    switch (typ) {
    case RequestOhneRessource:
    case RequestConfig:
    case RequestArtikelAnfrage:
    case RequestBelegAnfrage:
    case RequestPreisdatei:
    case RequestTourFahrtAnfrage:
    case RequestPositionsAnfrage:
    case RequestKundensuche:
    case RequestReportcenter:
    case RequestReklamationsAnfrage:
    case RequestLagerorte:
        return true;
    case RequestArtikelUpdate:
    case RequestCreateAuftrag:
    case RequestBelegZugriffscode:
    case RequestBelegUpdate:
    case RequestBelegKundenwechsel:
    case RequestCreateKunde:
    case RequestUpdateKunde:
    case RequestZugangsdaten:
    case RequestGutschein:
    case RequestBelegBemerkung:
    case RequestZahlung:
    case RequestAppChannel:
    case RequestReklamation:
        break;
    }
    return false;
}

// Refuses an answer whose clock is too far from the local one; otherwise it passes the server's
// offset on to the settings. The failure is not reported here: send does that with the text left
// in m_fehler.
bool PelmoraClientConnector::pruefeServerZeit()
{
    const Datum server = m_antwort->getTimestamp();
    if (!m_antwort->checkUhrAbweichung(MessageDocument::maxZeitDifferenz)) {
        // The limit is kept in seconds and divided by 60 as an integer, so a part of a minute
        // would be dropped from the text.
        m_fehler = tr("Die Verbindung kann nicht hergestellt werden, da die Zeitdifferenz zum Pelmora-Server mehr als "
                      "%1 Minuten beträgt. Die aktuelle Zeit des Servers ist: %2, die aktuelle Zeit dieser "
                      "Arbeitsstation ist: %3")
                       .arg(QString::number(MessageDocument::maxZeitDifferenz / 60),
                            server.toLocalTime().toDisplayString(1), Datum::getJetzt().toDisplayString(1));
        return false;
    }
    if (PelmoraClientSettings *settings = PelmoraClientSettings::instance()) {
        // The deviation of the clocks is added to the time zone offset, both in seconds: 3600 and
        // 120 give 3720. Without a valid timestamp the offset is set to 0, which replaces the
        // value of an earlier answer.
        const qint64 offset = server.isValid() ? server.getOffsetFromUtc() + m_antwort->getUhrAbweichung() : 0;
        settings->setServerUTCOffsetSekunden(int(offset));
    }
    return true;
}

// Returns with m_finished set in each case. The reason for the end is left in m_timeOut and
// m_abgebrochen, which send reads afterwards.
void PelmoraClientConnector::waitForReply()
{
    // Woken by the reply's finished signal or by the time-out timer, both of
    // which set the finished flag; no click or key reaches the windows
    // meanwhile, except the wait window's "Nicht mehr warten".
    TzWarten warten(getGegenstelle(), m_timer.interval());
    warten.setHinweis(m_warteHinweis);
    switch (warten.warte([this] { return m_finished; })) {
    case TzWarten::Ergebnis::Fertig:
        return;
    case TzWarten::Ergebnis::Zeitueberschreitung:
        // The wait keeps the limit it showed, on the same clock for every
        // wait; the timer's own event may not have come yet.
        slotTimeOut();
        return;
    case TzWarten::Ergebnis::Verlassen:
        break;
    }
    // Reached only when the user has left the wait. Aborting makes Qt emit finished, which runs
    // slotRequestFinished; the two flags are then set once more by hand, so that they hold even if
    // there was no reply to abort.
    m_abgebrochen = true;
    if (m_reply && !m_finished) {
        m_reply->abort();
        m_reply->close();
    }
    m_finished = true;
    m_replyFehler = true;
}

void PelmoraClientConnector::slotRequestFinished(QNetworkReply *reply)
{
    // Drops a late signal of a reply from an earlier send, which would otherwise end the current
    // wait.
    if (!reply || reply != m_reply)
        return;
    m_finished = true;
    m_replyFehler = reply->error() != QNetworkReply::NoError;
}

// Can be called twice for one wait, by the timer and by waitForReply. The second call finds
// m_finished set and does not abort again. The reply stays allocated, as send still reads its
// error and status.
void PelmoraClientConnector::slotTimeOut()
{
    m_timeOut = true;
    if (!m_finished && m_reply) {
        m_reply->abort();
        m_reply->close();
        m_finished = true;
        m_replyFehler = m_reply->error() != QNetworkReply::NoError;
    }
}

void PelmoraClientConnector::slotDataReadProgress(qlonglong done, qlonglong total)
{
    // Qt reports a total of -1 while the size is unknown, and a total of 0 would divide by zero
    // below.
    if (total < 1)
        return;
    // Multiplied before dividing, because these are integers: 512 of 2048 bytes give 51200 / 2048
    // = 25, while 512 / 2048 would give 0.
    emit stateChanged(Info, tr("Daten werden von Server empfangen") + QStringLiteral(": ")
                                + QString::number(done * 100 / total) + QLatin1Char('%'));
    emit progressChanged(done, total);
}

// VerifyPeer makes Qt raise sslErrors for a certificate it cannot verify and break off unless a
// handler lets it pass. send has pruefeZertifikat for that; the usage report has no handler, so
// its connection fails in that case.
QSslConfiguration PelmoraClientConnector::getTlsKonfiguration(QSslConfiguration tls)
{
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    tls.setProtocol(QSsl::SecureProtocols);
    return tls;
}

// Without a proxy in the settings the manager is left as it is and keeps Qt's application-wide
// proxy setting.
void PelmoraClientConnector::setKonfiguriertenProxy(QNetworkAccessManager *manager)
{
    PelmoraClientSettings *settings = PelmoraClientSettings::instance();
    if (manager && settings && settings->isProxy())
        manager->setProxy(settings->getProxy());
}

void PelmoraClientConnector::pruefeZertifikat(QNetworkReply *reply, const QList<QSslError> &fehler)
{
    pruefeZertifikat(reply, fehler, m_profil.zertifikat, m_profil.server);
}

// Runs when Qt reports certificate errors. It either lets them pass, for the one certificate the
// profile trusts, or leaves them standing, so that Qt ends the connection and send reports
// m_zertifikatFehler instead of the network error.
void PelmoraClientConnector::pruefeZertifikat(QNetworkReply *reply, const QList<QSslError> &fehler,
                                              const QString &vertraut, const QString &server)
{
    if (reply != m_reply)
        return;
    QSslCertificate zertifikat = reply->sslConfiguration().peerCertificate();
    // If the configuration holds no certificate yet, the first one named by an error is taken. If
    // there is none either, the fingerprint stays empty and the text says "unbekannt".
    for (int i = 0; zertifikat.isNull() && i < fehler.size(); ++i)
        zertifikat = fehler.at(i).certificate();
    const QString angeboten = fingerprint(zertifikat);
    // Both fingerprints must be present, since two empty ones would compare equal. Upper and lower
    // case do not matter, because the stored one may be written either way.
    if (!angeboten.isEmpty() && !vertraut.isEmpty() && angeboten.compare(vertraut, Qt::CaseInsensitive) == 0) {
        // The user has chosen to trust exactly this certificate.
        reply->ignoreSslErrors(fehler);
        return;
    }

    QStringList texte;
    for (const QSslError &f : fehler)
        texte << f.errorString();
    // Kept apart from the text, also when another certificate was expected, so that the
    // fingerprint on offer is available by itself.
    m_zertifikatFingerprint = angeboten;
    if (!vertraut.isEmpty()) {
        // The profile trusts one certificate and another came: renewed by
        // the server, or someone between the client and it.
        m_zertifikatFehler =
            tr("Der Server %1 hat sich mit einem anderen Zertifikat ausgewiesen als dem, dem dieses Profil vertraut. "
               "Die Verbindung wurde nicht aufgebaut, nichts wurde gesendet. SHA-256-Fingerabdruck des vertrauten "
               "Zertifikats: %2; des jetzt vorgelegten: %3.")
                .arg(server, vertraut.toLower(), angeboten.isEmpty() ? tr("unbekannt") : angeboten)
            + QLatin1Char(' ')
            + tr("Vertrauen Sie dem neuen Zertifikat nur, wenn Ihr Großhändler bestätigt, dass er es erneuert hat "
                 "und dies sein Fingerabdruck ist; sonst kann jemand die Verbindung abfangen.");
    } else {
        m_zertifikatFehler =
            tr("Der Server %1 hat sich mit einem Zertifikat ausgewiesen, dem nicht vertraut wird (%2). "
               "Die Verbindung wurde nicht aufgebaut. SHA-256-Fingerabdruck des Zertifikats: %3")
                .arg(server, texte.join(QStringLiteral("; ")), angeboten.isEmpty() ? tr("unbekannt") : angeboten);
    }
    Tz::logWarning(QStringLiteral("PelmoraClientConnector: Zertifikat nicht vertrauenswürdig"), server,
                   texte.join(QStringLiteral("; ")));
}

// An empty URL means that this client type sends no usage report, and sendNutzungsmeldung stops on
// it. The address is a copy, so setting path and query leaves the shared server address unchanged.
QUrl PelmoraClientConnector::getNutzungsmeldungUrl(ClientType client)
{
    if (client != ClientKordo && client != ClientKordoApp && client != ClientKesvanApp)
        return QUrl();
    QUrl url = nutzungsmeldungServer();
    url.setPath(client == ClientKesvanApp ? QStringLiteral("/tools/kesvanapp.php")
                                          : QStringLiteral("/tools/pelmorakordo.php"));
    QString uuid;
    // Without settings the uuid item is still added, with an empty value.
    if (PelmoraClientSettings *settings = PelmoraClientSettings::instance())
        uuid = settings->getUUID().toString(QUuid::WithoutBraces);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("uuid"), uuid);
    query.addQueryItem(QStringLiteral("version"), Tz::getSystemVersion().toString(0));
    if (client == ClientKordoApp)
        query.addQueryItem(QStringLiteral("app"), QStringLiteral("true"));
    url.setQuery(query);
    return url;
}

// Affects only reports sent afterwards; a request already under way keeps its address.
void PelmoraClientConnector::setNutzungsmeldungServer(const QUrl &server)
{
    nutzungsmeldungServer() = server;
}

// Sends the report without waiting for it or telling anyone how it ended. It has a manager of its
// own, so it is independent of any connector and of its time-out.
void PelmoraClientConnector::sendNutzungsmeldung(ClientType client, QObject *parent)
{
    const QUrl url = getNutzungsmeldungUrl(client);
    if (url.isEmpty())
        return;
    auto *manager = new QNetworkAccessManager(parent);
    setKonfiguriertenProxy(manager);
    QNetworkRequest request(url);
    request.setSslConfiguration(getTlsKonfiguration(request.sslConfiguration()));
    Tz::ohneSelbstEntpacken(request);
    QNetworkReply *reply = manager->get(request);
    Tz::begrenzeAntwort(reply);
    // The manager removes itself when the reply is finished, after a failure too, and takes the
    // reply along as its child. If the parent is destroyed earlier, both go with it.
    connect(reply, &QNetworkReply::finished, manager, &QObject::deleteLater);
}
