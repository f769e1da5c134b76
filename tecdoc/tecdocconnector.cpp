/*
 * Builds, sends and judges requests to the catalogue's JSON service. createAnfrage wraps the
 * parameters, sendRequest posts them and waits while events run, and werteAntwortAus parses the
 * body and tests its status. sendAnfrage and sendSeitenAnfrage sit on top and pull the entry
 * arrays out of the answers. Each exchange rewrites the shared status code and texts, so
 * getFehlerText must be read before the next request. A Suchlauf object spans several exchanges
 * and blocks those that follow once the user has left one. Because events run during the wait, a
 * handler may start another exchange or delete the connector before the call returns.
 */
#include "tecdoc/tecdocconnector.h"

#include "tecdoc/tecdocjson.h"
#include "tecdoc/tecdocsettings.h"
#include "utils/import/land.h"
#include "utils/import/sprache.h"
#include "utils/tzcompression.h"
#include "utils/tzgrenzen.h"
#include "utils/tzlog.h"
#include "utils/tznumbers.h"
#include "utils/tzprocess.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"
#include "utils/tzwarten.h"
#include "utils/tzweb.h"

#include <QCoreApplication>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace {

// Serialises the exchanges of every connector on every thread. Recursive,
// because the wait loop processes events and an event handler of the same
// thread may start an exchange of its own.
QRecursiveMutex &tecDocMutex()
{
    // A function-local static is built once, on first use, even if two threads arrive together;
    // every connector then shares it.
    static QRecursiveMutex mutex;
    return mutex;
}

// How often a waiting exchange looks at the stop request and its time limit.
const int WarteIntervallMs = 50;

// Deletes the reply of one exchange when the exchange ends, unless the
// network manager (and with it the reply) has gone with its connector.
struct ReplyHalter
{
    // QPointer turns null when the reply is destroyed elsewhere, so the destructor cannot delete
    // it a second time.
    QPointer<QNetworkReply> reply;
    ~ReplyHalter()
    {
        if (reply) {
            // Disconnected first so that destroying a reply that may still be running calls no
            // slot.
            reply->disconnect();
            delete reply.data();
        }
    }
};

QString indentiert(const QJsonDocument &json)
{
    return QString::fromUtf8(json.toJson(QJsonDocument::Indented));
}

} // namespace

QString TecDocConnector::getEigeneProviderId()
{
    return QStringLiteral("142");
}

// The key under which installations hold their server. If it is renamed, a value stored under the
// old name is no longer found and the constructor falls back to getStandardServer().
QString TecDocConnector::getServerKey()
{
    return QStringLiteral("TecDocDienst/Server");
}

QString TecDocConnector::getZeitlimitKey()
{
    return QStringLiteral("TecDocDienst/Zeitlimit");
}

// The catalogue service's address is not built in: the installation sets it
// under "TecDocDienst/Server"; this placeholder resolves nowhere.
QString TecDocConnector::getStandardServer()
{
    return QStringLiteral("tecdoc-dienst.example");
}

// The settings pointer is kept but not owned. It is read again at each exchange and once more in
// the destructor, so the store must outlive the connector.
TecDocConnector::TecDocConnector(const TecDocZugangsdaten &zugangsdaten, TzSettings *settings, QObject *parent)
    : QObject(parent)
{
    // Qt can deliver a signal argument through a queued connection only if its type is registered
    // under the name used in the signal.
    qRegisterMetaType<TecDocConnector::ErrorCode>("TecDocConnector::ErrorCode");
    qRegisterMetaType<QList<QSslError>>("QList<QSslError>");

    m_manager = new QNetworkAccessManager(this);
    connect(m_manager, &QNetworkAccessManager::sslErrors, this, &TecDocConnector::slotSslErrors);

    m_store = settings;
    // Requested here and given back in the destructor with the same store pointer; the two calls
    // must stay paired.
    m_settings = TecDocSettings::instance(settings, TecDocSettings::Anfordern);

    m_statusCode = KeinFehler;
    m_statusText.clear();
    m_providerId = zugangsdaten.providerId;
    m_apiKey = zugangsdaten.apiKey;
    m_stop = false;

    if (m_store)
        m_server = m_store->getString(getServerKey(), getStandardServer()).trimmed();
    // A setting that is empty or consists of blanks is empty after trimmed() and counts as not
    // set.
    if (m_server.isEmpty())
        m_server = getStandardServer();

    // A virtual call in a constructor does not reach a subclass's override; the qualified name
    // makes that visible.
    TecDocConnector::reset();
}

TecDocConnector::~TecDocConnector()
{
    // As a child object the manager would otherwise go in ~QObject, after this class's members are
    // destroyed. Deleting it here takes a pending reply along while the members still exist.
    delete m_manager;
    m_manager = nullptr;
    if (m_settings)
        TecDocSettings::instance(m_store, TecDocSettings::Freigeben);
}

QList<int> TecDocConnector::getZuletztBaugruppen(int, int)
{
    return {};
}

void TecDocConnector::addZuletztBaugruppe(int, int, int)
{
}

QList<QPair<int, int>> TecDocConnector::getZuletztEinspeiserIDs(int)
{
    return {};
}

QList<int> TecDocConnector::getZuletztEinspeiser(int)
{
    return {};
}

void TecDocConnector::addZuletztEinspeiser(int, int, int)
{
}

bool TecDocConnector::isVersionDirekt()
{
    return true;
}

// Drops loaded catalogue data only. The chosen language, the status of the last exchange and the
// search nesting stay, so it can be called without disturbing them.
void TecDocConnector::reset()
{
    m_sprachen.clear();
    m_baugruppen.clear();
    m_bilder.clear();
    m_bilderNutzung.clear();
    m_einspeiserLogos.clear();
    m_einspeiserNamen.clear();
    m_einspeiserIds.clear();
    m_einspeiserLogoUrls.clear();
    m_einspeiserKatalogLogos.clear();
}

void TecDocConnector::slotSslErrors(QNetworkReply *, QList<QSslError> errors)
{
    // Passed on only: nothing is ignored, so the reply ends with an error.
    emit sslErrors(errors);
}

// The one mapping from operation to envelope key. createAnfrage writes the key with it and
// sendRequest recognises the operation by it, so a new operation needs an entry here and in
// getAnliegen. An unknown number gives a null string.
QString TecDocConnector::getOperationName(int operation)
{
    switch (operation) {
    case GetVersion:
        return QStringLiteral("getVersion");
    case GetLanguages:
        return QStringLiteral("getLanguages");
    case GetKeyValues:
        return QStringLiteral("getKeyValues");
    case GetBrands:
        return QStringLiteral("getBrands");
    case GetLinkageTargets:
        return QStringLiteral("getLinkageTargets");
    case GetVehiclesByKeyNumberPlates:
        return QStringLiteral("getVehiclesByKeyNumberPlates");
    case GetArticles:
        return QStringLiteral("getArticles");
    case GetArticleLinkedAllLinkingTarget4:
        return QStringLiteral("getArticleLinkedAllLinkingTarget4");
    case GetArticlePartList:
        return QStringLiteral("getArticlePartList");
    case GetGenericArticles:
        return QStringLiteral("getGenericArticles");
    default:
        return QString();
    }
}

QString TecDocConnector::getAnliegen(int operation)
{
    switch (operation) {
    case GetVersion:
        return tr("Die Version der Katalogdaten wird abgefragt");
    case GetLanguages:
        return tr("Die Sprachen des Katalogs werden abgefragt");
    case GetKeyValues:
        return tr("Schlüsselwerte des Katalogs werden abgefragt");
    case GetBrands:
        return tr("Die Artikelhersteller werden abgefragt");
    case GetLinkageTargets:
        return tr("Fahrzeugdaten werden abgefragt");
    case GetVehiclesByKeyNumberPlates:
        return tr("Fahrzeuge zur Schlüsselnummer werden gesucht");
    case GetArticles:
        return tr("Artikeldaten werden abgefragt");
    case GetArticleLinkedAllLinkingTarget4:
        return tr("Passende Fahrzeuge werden gesucht");
    case GetArticlePartList:
        return tr("Die Stückliste wird abgefragt");
    case GetGenericArticles:
        return tr("Die generischen Artikel werden abgefragt");
    default:
        return QString();
    }
}

QString TecDocConnector::getLandCode()
{
    return Land::getAlpha2(Land::getStandardLand().getCode()).toLower();
}

QString TecDocConnector::getStandardSprache()
{
    // Worked out at the first call and kept for the whole process. If the conversion finds
    // nothing, "deu" itself is used, so the result is not empty.
    static const QString sprache = [] {
        const QString code = Sprache::toAlpha3(QStringLiteral("deu"));
        return code.isEmpty() ? QStringLiteral("deu") : code;
    }();
    return sprache;
}

// Returns a two-letter code. The chosen m_sprache counts only for the four operations listed, and
// under the provider id of getEigeneProviderId() only if Tz::isTzOffice() holds; in the other
// cases the standard language is sent.
QString TecDocConnector::getAnfrageSprache(int operation) const
{
    const bool erlaubt = m_providerId != getEigeneProviderId() || Tz::isTzOffice();
    const bool mitSprache = operation == GetKeyValues || operation == GetArticles || operation == GetArticlePartList
                            || operation == GetGenericArticles;
    // A language that is unset, or not two characters long, falls through to the standard one.
    if (erlaubt && mitSprache && m_sprache.size() == 2)
        return m_sprache;
    return Sprache::getAlpha2FromAlpha3(getStandardSprache()).toLower();
}

// Yields for instance {"getArticles": {..., "articleCountry": ..., "linkageTargetCountry": ...,
// "lang": ..., "provider": ...}}. The frame's values are inserted after the caller's, so they
// replace a parameter of the same name.
QJsonDocument TecDocConnector::createAnfrage(int operation, const QJsonObject &parameter) const
{
    QJsonObject vollstaendig = parameter;
    const QString land = getLandCode();
    // The name of the country field depends on the operation: vehicle queries take the linkage
    // target's country, article queries take that and the article's, and the rest take plain
    // "country".
    switch (operation) {
    case GetLinkageTargets:
        vollstaendig.insert(QStringLiteral("linkageTargetCountry"), land);
        break;
    case GetArticles:
        vollstaendig.insert(QStringLiteral("articleCountry"), land);
        vollstaendig.insert(QStringLiteral("linkageTargetCountry"), land);
        break;
    default:
        vollstaendig.insert(QStringLiteral("country"), land);
        break;
    }
    vollstaendig.insert(QStringLiteral("lang"), getAnfrageSprache(operation));
    vollstaendig.insert(QStringLiteral("provider"), m_providerId);

    QJsonObject umschlag;
    umschlag.insert(getOperationName(operation), vollstaendig);
    return QJsonDocument(umschlag);
}

QUrl TecDocConnector::getUrl() const
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    // setAuthority rather than setHost, because the setting may carry a port, as in "host:8443".
    url.setAuthority(m_server);
    url.setPath(QStringLiteral("/pegasus-3-0/services/TecdocToCatDLB.jsonEndpoint"));
    return url;
}

QString TecDocConnector::getGegenstelle() const
{
    return tr("TecDoc-Server %1").arg(m_server);
}

TzSettings *TecDocConnector::getSettingsStore(const TecDocConnector *connector)
{
    TecDocSettings *settings = connector ? connector->getSettings() : nullptr;
    return settings ? settings->getTzSettings() : nullptr;
}

// Only the outermost search clears the flag: depth 0 to 1 resets it, while 1 to 2 leaves it, so an
// inner search opened after the user gave up is still blocked.
TecDocConnector::Suchlauf::Suchlauf(TecDocConnector *connector) : m_connector(connector)
{
    if (connector && connector->m_suchlaufTiefe++ == 0)
        connector->m_suchlaufVerlassen = false;
}

TecDocConnector::Suchlauf::~Suchlauf()
{
    // The pointer is tested before the counter is touched, since the connector may have been
    // deleted while the search waited. Leaving the outermost level clears the flag for later
    // requests.
    if (m_connector && --m_connector->m_suchlaufTiefe == 0)
        m_connector->m_suchlaufVerlassen = false;
}

bool TecDocConnector::Suchlauf::isVerlassen() const
{
    return m_connector && m_connector->m_suchlaufVerlassen;
}

QString TecDocConnector::getNichtGewartetText(const TecDocConnector *connector)
{
    return TzWarten::getErgebnisText(TzWarten::Ergebnis::Verlassen,
                                     connector ? connector->getGegenstelle() : QString(), 0);
}

QString TecDocConnector::getOhneAntwortText(const TecDocConnector *connector, bool verlassen,
                                           const QString &nichtGewartet, const QString &fehlgeschlagen)
{
    // A null connector counts as a wait that was left even if verlassen is false, because there is
    // no error text to ask for.
    if (verlassen || !connector)
        return nichtGewartet.arg(getNichtGewartetText(connector));
    // With no error recorded getFehlerText() is empty, so "Keine Liste: %1" would end in a blank;
    // trimmed() removes it.
    return fehlgeschlagen.arg(connector->getFehlerText()).trimmed();
}

// Records the refusal as the exchange's result but emits no error() signal: the user has already
// decided, and a message for each remaining request would only repeat it.
bool TecDocConnector::isVerlassenerSuchlauf(bool &ok)
{
    if (!isSuchlaufVerlassen())
        return false;
    ok = false;
    m_statusCode = NichtGewartet;
    m_statusText.clear();
    m_zugriffsGrund.clear();
    return true;
}

QJsonDocument TecDocConnector::sendRequest(bool &ok, const QJsonDocument &anfrage)
{
    QMutexLocker lock(&tecDocMutex());
    // Tested before the status is reset, so that a refused request ends with NichtGewartet and not
    // with KeinFehler.
    if (isVerlassenerSuchlauf(ok))
        return QJsonDocument();
    // Stays false on every early return below; it turns true only in werteAntwortAus.
    ok = false;
    m_statusCode = KeinFehler;
    m_statusText.clear();
    m_zugriffsGrund.clear();

    QNetworkRequest request(getUrl());
    // Once this header is set by hand, Qt no longer inflates the answer itself; that is why the
    // body goes through Tz::gunzip below.
    request.setRawHeader("Accept-Encoding", "gzip");
    request.setRawHeader("Accept-Charset", "utf-8");
    if (!m_apiKey.isEmpty())
        request.setRawHeader("X-Api-Key", m_apiKey.toLatin1());
    request.setHeader(QNetworkRequest::ContentTypeHeader, Tz::getContentType(Tz::ContentTypeJsonUtf8));
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("VellgrundJsonClient"));
    // The peer is verified for every edition of the program: the catalogue's
    // answers and the API key must not go to anybody but the service.

    QPointer<TecDocConnector> self(this);
    const bool debug = m_settings && m_settings->isDebugOutput();
    // In seconds; 2.5 becomes 2500 ms for the wait, and zero or a negative value is passed on as
    // 0.
    const double zeitlimit =
        m_store ? m_store->getDouble(getZeitlimitKey(), StandardZeitlimit) : StandardZeitlimit;

    // Declared after the lock, so it is destroyed first: the reply is gone before another thread's
    // exchange can start.
    ReplyHalter halter;
    halter.reply = m_manager->post(request, anfrage.toJson(QJsonDocument::Compact));
    // A bare copy for short calls. It dangles once the manager is deleted, so halter.reply must be
    // tested before it is used after events have run.
    QNetworkReply *reply = halter.reply;
    Tz::begrenzeAntwort(reply);

    if (debug) {
        Tz::logInternInfo(QString::fromLatin1(Q_FUNC_INFO), QStringLiteral("TecDoc request:"));
        Tz::logInternInfo(QString::fromLatin1(Q_FUNC_INFO), indentiert(anfrage));
    }

    // A stalled service must not hold the caller, and every other thread
    // waiting on the mutex, for ever: the wait ends at the limit.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The operation is the envelope's one key.
    int operation = 0;
    // Relies on the enum values running without gaps from GetVersion to GetGenericArticles. An
    // envelope with "getArticles" stops at 7; one without a known key leaves 0, for which
    // getAnliegen has no text. An operation added after GetGenericArticles needs a new upper bound
    // here.
    for (int kandidat = GetVersion; kandidat <= GetGenericArticles && operation == 0; ++kandidat) {
        if (anfrage.object().contains(getOperationName(kandidat)))
            operation = kandidat;
    }
    // A named local, so it lives until the method returns and is still in place while the wait
    // runs.
    const TzWarten::Anliegen anliegen(getAnliegen(operation));
    // The wait ends with the event that finishes the reply; the interval only
    // wakes it for the stop request, which no event announces. The user sees
    // whom the catalogue waits for and may stop waiting; no click reaches
    // the catalogue meanwhile.
    TzWarten warten(getGegenstelle(), zeitlimit > 0 ? int(zeitlimit * 1000.0) : 0);
    // The order of the tests matters: m_stop belongs to the connector and may be read only while
    // self is set, and reply only while halter.reply is.
    const TzWarten::Ergebnis ergebnis =
        warten.warte([&] { return !self || !halter.reply || !reply->isRunning() || m_stop; }, WarteIntervallMs);
    // An event handler deleted the connector while the exchange waited: its
    // manager took the reply along, and nothing of it may be touched now.
    if (!self)
        return QJsonDocument();
    if (ergebnis == TzWarten::Ergebnis::Verlassen) {
        // The user's own decision needs no error message; the caller reads
        // the code.
        if (halter.reply)
            reply->abort();
        m_statusCode = NichtGewartet;
        m_statusText.clear();
        // Set only inside a search. A standalone exchange leaves it false, so the next request
        // goes out normally.
        m_suchlaufVerlassen = m_suchlaufTiefe > 0;
        Tz::logInfo(QStringLiteral("Nicht mehr auf den TecDoc-Server gewartet"), m_server);
        TzWarten::zeigeStatus(getFehlerText());
        return QJsonDocument();
    }
    const bool abgelaufen = ergebnis == TzWarten::Ergebnis::Zeitueberschreitung;
    // A reply still running here was ended by abort() on the connector or by the time limit. The
    // first returns without a signal and with the code still at KeinFehler, so callers must go by
    // ok; the second is aborted and reported below.
    if (halter.reply && reply->isRunning()) {
        if (m_stop)
            return QJsonDocument();
        reply->abort();
    }

    // Common end for an exchange that brought no usable answer. The reason is stored before
    // getFehlerText() is called, because that text includes it. After the signal only the argument
    // is used, no member.
    const auto zugriffsFehler = [this](const QString &fehler) {
        m_statusCode = ZugriffsFehler;
        m_statusText.clear();
        m_zugriffsGrund = fehler;
        Tz::logInternError(QStringLiteral("TecDoc-Fehler"), getFehlerText());
        emit error(ZugriffsFehler);
        Tz::logError(QString::fromLatin1(Q_FUNC_INFO), fehler);
        return QJsonDocument();
    };
    if (!halter.reply || abgelaufen || reply->error() != QNetworkReply::NoError) {
        // The user reads which server failed and how, not only that it did.
        QString fehler;
        // The time limit comes first because the abort above also leaves an error on the reply,
        // which would hide the real reason. An HTTP status means the server did answer, for
        // instance with 503; without one, as with a refused connection, it counts as unreachable.
        if (abgelaufen)
            fehler = warten.getErgebnisText() + QLatin1Char(' ') + tr("Bitte versuchen Sie es später erneut.");
        else if (halter.reply && Tz::isAntwortZuGross(reply))
            fehler = Tz::getAntwortZuGrossText(getGegenstelle());
        else if (halter.reply && Tz::getHttpStatusCode(reply) > 0)
            fehler = tr("Der TecDoc-Server %1 hat mit einem Fehler geantwortet: %2")
                         .arg(m_server, Tz::getReplyErrorText(reply));
        else
            fehler = tr("Der TecDoc-Server %1 ist nicht erreichbar: %2")
                         .arg(m_server, halter.reply ? Tz::getReplyErrorText(reply) : QString());
        return zugriffsFehler(fehler);
    }

    QByteArray body = reply->readAll();
    const QList<QNetworkReply::RawHeaderPair> kopfzeilen = reply->rawHeaderPairs();
    for (const QNetworkReply::RawHeaderPair &kopf : kopfzeilen) {
        // HTTP header names are case-insensitive, so both sides are compared in lower case.
        if (kopf.first.toLower() == "content-encoding" && kopf.second.toLower() == "gzip") {
            // A small answer may inflate to any size: it is let go at the bound.
            QByteArray entpackt;
            bool zuGross = false;
            // If inflating fails for a reason other than size, body stays as received and goes on
            // to the JSON parser, which then reports InterpretationsFehler.
            if (Tz::gunzip(body, entpackt, Tz::MaxAntwortBytes, &zuGross))
                body = entpackt;
            else if (zuGross)
                return zugriffsFehler(Tz::getAntwortZuGrossText(getGegenstelle()));
        }
    }
    return werteAntwortAus(ok, body);
}

// Tests in three steps: is it JSON, is it an object, does its status say success. It resets ok and
// the status itself, so it does not depend on sendRequest having run before.
QJsonDocument TecDocConnector::werteAntwortAus(bool &ok, const QByteArray &body)
{
    ok = false;
    m_statusCode = KeinFehler;
    m_statusText.clear();
    const bool debug = m_settings && m_settings->isDebugOutput();

    QJsonParseError parseFehler;
    const QJsonDocument antwort = QJsonDocument::fromJson(body, &parseFehler);
    if (debug)
        Tz::logInternInfo(QString::fromLatin1(Q_FUNC_INFO), indentiert(antwort));

    if (parseFehler.error != QJsonParseError::NoError) {
        Tz::logError(QString::fromLatin1(Q_FUNC_INFO), QString::fromUtf8(body));
        Tz::logError(QString::fromLatin1(Q_FUNC_INFO), parseFehler.errorString());
        m_statusCode = InterpretationsFehler;
        m_statusText.clear();
        Tz::logInternError(QStringLiteral("TecDoc-Fehler"), getFehlerText());
        emit error(InterpretationsFehler);
        return QJsonDocument();
    }
    // Well-formed JSON of another shape, such as a bare array, has no status to read and is
    // reported as KeineDaten.
    if (!antwort.isObject()) {
        Tz::logInfo(QString::fromLatin1(Q_FUNC_INFO), QString::fromUtf8(body));
        m_statusCode = KeineDaten;
        m_statusText.clear();
        Tz::logInternError(QStringLiteral("TecDoc-Fehler"), getFehlerText());
        emit error(KeineDaten);
        return QJsonDocument();
    }

    const QJsonObject objekt = antwort.object();
    // This is the status inside the JSON, apart from the HTTP status tested earlier: an HTTP
    // success can still carry 401 here. A missing status is read as 0 and so counts as an error.
    const int status = TecDocJson::getInt(objekt, QStringLiteral("status"), 0);
    if (status == KeinFehler) {
        ok = true;
        m_statusCode = KeinFehler;
        m_statusText.clear();
        return antwort;
    }

    // simplified() folds line breaks and runs of blanks, so the text fits in one line of a log or
    // message.
    const QString statusText = objekt.value(QStringLiteral("statusText")).toString().simplified();
    if (debug)
        Tz::logInternInfo(QString::fromLatin1(Q_FUNC_INFO), indentiert(antwort));
    Tz::logInternError(QStringLiteral("Fehler %1 im JSON-Dokument: %2").arg(status).arg(statusText));
    setFehler(status, statusText);
    return QJsonDocument();
}

// A value that is not an array gives an empty one, so an empty result does not tell missing data
// from no hits; whether the exchange succeeded is told by ok.
QJsonArray TecDocConnector::getAntwortArray(const QJsonDocument &antwort, const QStringList &pfad)
{
    if (!antwort.isObject())
        return QJsonArray();
    const QStringList weg = pfad.isEmpty() ? QStringList{ QStringLiteral("data"), QStringLiteral("array") } : pfad;
    return TecDocJson::getPfad(antwort.object(), weg).toArray();
}

QJsonArray TecDocConnector::sendAnfrage(bool &ok, int operation, const QJsonObject &parameter,
                                        const QStringList &pfad)
{
    // Nothing of the connector is used after this call, because a handler may have deleted it
    // during the wait; getAntwortArray is static.
    const QJsonDocument antwort = sendRequest(ok, createAnfrage(operation, parameter));
    return getAntwortArray(antwort, pfad);
}

// Asks page after page and joins the entries. With 250 matches the offset goes 100, 200, 300 and
// the third page brings the last 50. If one page fails, the entries collected so far are dropped
// and ok is false.
QJsonArray TecDocConnector::sendSeitenAnfrage(bool &ok, int operation, const QJsonObject &parameter)
{
    QString zaehler;
    QString pfad;
    if (operation == GetLinkageTargets) {
        zaehler = QStringLiteral("total");
        pfad = QStringLiteral("linkageTargets");
    } else if (operation == GetArticles) {
        zaehler = QStringLiteral("totalMatchingArticles");
        pfad = QStringLiteral("articles");
    }

    QJsonArray ergebnis;
    QJsonObject seitenParameter = parameter;
    int seite = 0;
    int offset = 0;
    // -1 means not known yet, for the total as for the page limit, so the first request is always
    // sent and ok is always set.
    int gesamt = -1;
    int maxSeite = -1;
    for (;;) {
        // offset counts the entries already asked for: with exactly 200 matches it stands at 200
        // after the second page, and no empty third page is requested.
        if (gesamt >= 0 && gesamt <= offset)
            break;
        ++seite;
        offset += SeitenGroesse;
        // The service's page limit ends the list without an error. With a limit of 3 and 1000
        // matches the caller gets up to 300 entries and ok stays true.
        if (maxSeite >= 0 && seite > maxSeite)
            break;

        seitenParameter.insert(QStringLiteral("perPage"), SeitenGroesse);
        seitenParameter.insert(QStringLiteral("page"), seite);
        const QJsonDocument antwort = sendRequest(ok, createAnfrage(operation, seitenParameter));
        if (!ok)
            return QJsonArray();
        if (!antwort.isObject()) {
            ok = false;
            return QJsonArray();
        }

        const QJsonObject objekt = antwort.object();
        // An operation without a counter field is treated as having no entries: it costs one
        // exchange and returns an empty array.
        gesamt = zaehler.isEmpty() ? 0 : TecDocJson::getInt(objekt, zaehler, 0);
        if (objekt.contains(QStringLiteral("maxAllowedPage")))
            maxSeite = TecDocJson::getInt(objekt, QStringLiteral("maxAllowedPage"), 0);
        // With a count of 0, the test at the top of the loop ends it.
        if (gesamt <= 0)
            continue;
        const QJsonArray seitenEintraege = getAntwortArray(antwort, { pfad });
        for (const QJsonValue &eintrag : seitenEintraege)
            ergebnis.append(eintrag);
        // A page short of the size asked is the last, whatever the count says:
        // a count running ahead of the entries would otherwise have the client
        // ask for empty pages for ever (and the offset overflow).
        if (seitenEintraege.size() < SeitenGroesse)
            break;
    }
    return ergebnis;
}

// Builds the text from the code and appends the service's own words in brackets, as in "Ungültige
// TecDoc-Authentifizierung (...)". Without an error and status text it is empty. The access reason
// is added only for ZugriffsFehler, so one left from an earlier exchange does not show under
// another code.
QString TecDocConnector::getFehlerText() const
{
    QString text;
    switch (m_statusCode) {
    case KeinFehler:
        break;
    case UngueltigeAnfrage:
        text = tr("Ungültige TecDoc-Anfrage");
        break;
    case UngueltigeAuthentifizierung:
        text = tr("Ungültige TecDoc-Authentifizierung");
        break;
    case FalscherMethodenzugriff:
        text = tr("Falscher TecDoc-Methodenzugriff");
        break;
    case ZuVieleErgebnisse:
        text = tr("Zu viele Ergebnise von TecDoc erhalten");
        break;
    case InternerServerFehler:
        text = tr("Interner Fehler am TecDoc-Server");
        break;
    case ZugriffsFehler:
        text = tr("Fehler beim Zugriff auf den TecDoc-Server");
        if (!m_zugriffsGrund.isEmpty())
            text += QStringLiteral(". ") + m_zugriffsGrund;
        break;
    case NichtGewartet:
        text = getNichtGewartetText(this);
        break;
    case InterpretationsFehler:
        text = tr("Interpretationsfehler von TecDoc-Daten");
        break;
    case KeineDaten:
        text = tr("Keine Daten von TecDoc erhalten");
        break;
    case ArtikelnummerFehlt:
        text = tr("Die Artikelnummer des Herstellers muss belegt sein.");
        break;
    case ProviderUngueltig:
        text = tr("Die eingestellte Provider-ID kann nicht verwendet werden.");
        break;
    case LandUngueltig:
        text = tr("Der Ländercode \"%1\" ist nicht erlaubt.").arg(getLandCode().toUpper());
        break;
    // Service numbers without a case of their own, for example 503, end here; their status text is
    // still appended below.
    default:
        text = tr("Unbekannter Fehler des TecDoc-Servers");
        break;
    }
    if (!m_statusText.isEmpty())
        text += QStringLiteral(" (") + m_statusText + QLatin1Char(')');
    return text;
}

// KeinFehler only clears the state, ignoring statusText and sending no signal. For an error
// everything is stored before error() is emitted, so a slot can already read the full text.
void TecDocConnector::setFehler(int code, const QString &statusText)
{
    m_statusCode = code;
    m_statusText.clear();
    m_zugriffsGrund.clear();
    if (code == KeinFehler)
        return;
    m_statusText = statusText;
    Tz::logInternError(QStringLiteral("TecDoc-Fehler"), getFehlerText());
    // The enum has int as its fixed underlying type, so it can carry service numbers that have no
    // enumerator.
    emit error(static_cast<ErrorCode>(code));
}
