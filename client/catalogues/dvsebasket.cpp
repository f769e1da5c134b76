/*
 * Logs in to a DVSE catalogue service and turns the basket held there into
 * ExternerWarenkorbArtikel entries. The generation chooses the way: 0 and 1 go through SOAP, 2
 * through JSON, and another value yields no address and no articles. Each request first passes
 * checkLoginToken, which fetches a token once and keeps it for the reads and for clearBasket.
 * Answers are fetched by getBasketSOAP or postJSON and decoded by the lese functions, which send
 * nothing themselves. Failures are not thrown: they end in an empty value or false, with the
 * reason left in fehlerText and fehlerArt.
 */
#include "client/catalogues/dvsebasket.h"

#include "client/catalogues/soapaufruf.h"
#include "utils/tzclock.h"
#include "utils/tzgrenzen.h"
#include "utils/tzlog.h"
#include "utils/tznumbers.h"
#include "utils/tzweb.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkReply>
#include <QNetworkRequest>

// Has no trailing slash, unlike LoginNamespace, so the SOAP actions built from it add the slash
// themselves. The same text must match the elements of the answer, or findeKind and findeAlle look
// for the wrong names.
const QString DVSEBasket::BasketNamespace = QStringLiteral("DVSE.Web.Services.V31");
const QString DVSEBasket::LoginNamespace = QStringLiteral("http://tempuri.org/");

namespace {

// Reads a whole number sent as a JSON number or as text, so 3 and " 3 " both give 3. A missing
// value, a text that is no number and a fraction such as 2.5 all give 0.
int jsonZahl(const QJsonValue &wert)
{
    if (wert.isDouble())
        return wert.toInt();
    return wert.toString().trimmed().toInt();
}

// Quantities come as numbers or as texts with an optional unit word; a
// number is held to the sense a text is read with.
Menge jsonMenge(const QJsonValue &wert)
{
    if (!wert.isDouble())
        return Menge(wert.toString());
    // A number out of range becomes the quantity of an empty text, the same one a missing value
    // gets, instead of being passed on as a number.
    if (!TzZahl::isImSinn(wert.toDouble()))
        return Menge(QString());
    return Menge(wert.toDouble());
}

// The quantity as the answer wrote it, for the take-over's words.
QString jsonMengeText(const QJsonValue &wert)
{
    // The shortest form that reads back as the same number: 2.5 stays "2.5" and gains no digits
    // from its binary form. A missing value gives an empty text.
    return wert.isDouble() ? QString::number(wert.toDouble(), 'g', QLocale::FloatingPointShortest) : wert.toString();
}

// Prices are sent per price unit; the basket holds them per piece.
void setzePreis(ExternerWarenkorbArtikel &artikel, int preisArt, Preis betrag, const Menge &preisEinheit)
{
    // A price of 250.00 with a price unit of 100 becomes 2.50 a piece. The division comes before
    // the rounding, so only the piece price is rounded. A missing, zero or negative unit leaves
    // the amount as it was sent, which also keeps a zero out of the division.
    if (preisEinheit.isPositive()) {
        betrag = betrag / preisEinheit;
        betrag.runden(2);
    }
    // Each kind has its own field, so calls with different kinds add up on one article, while a
    // second call with the same kind replaces the first amount. A kind not listed leaves the
    // article unchanged.
    switch (preisArt) {
    case 1:
        artikel.listenpreis = betrag;
        break;
    case 3:
        artikel.pfand = betrag;
        break;
    case 4:
        artikel.einkaufspreis = betrag;
        break;
    default:
        break;
    }
}

// The entries of a generation-2 basket answer that are objects with content.
QList<QJsonObject> eintraege(const QJsonDocument &dokument, const QString &ergebnis)
{
    // A null document, a missing result object or a missing "items" all end as an empty array
    // here, so callers may pass on what postJSON returned after a failure without checking it.
    QList<QJsonObject> liste;
    const QJsonArray items =
        dokument.object().value(ergebnis).toObject().value(QStringLiteral("items")).toArray();
    for (const QJsonValue &wert : items) {
        // toObject gives an empty object for anything that is no object, so this one test drops
        // null entries, plain values and {} alike.
        if (!wert.toObject().isEmpty())
            liste.append(wert.toObject());
    }
    return liste;
}

QString soapText(const KDSoapValue &eltern, const char *name)
{
    return SoapAufruf::findeKind(eltern, QString::fromLatin1(name), DVSEBasket::BasketNamespace).value().toString();
}

} // namespace

// Only stores the access data; the log-in waits until a basket is first asked for or cleared.
// katalogId goes into the SOAP log-in only and authId into the JSON one only. A kundennummer of 0
// or below means none and is left out of both.
DVSEBasket::DVSEBasket(int generation, const QString &host, const QString &user, const QString &pass,
                       int katalogId, const QString &authId, int kundennummer)
    : generation(generation), host(host), user(user), pass(pass), katalogId(katalogId), authId(authId),
      kundennummer(kundennummer)
{
}

// typ changes the path for generation 2 alone. The SOAP generations have one basket address for
// all calls, and the method named in the request tells them apart.
QString DVSEBasket::getPfad(bool login, BasketType typ) const
{
    switch (generation) {
    case 0:
        return login ? QStringLiteral("/v31/login.asmx") : QStringLiteral("/v31/basket.asmx");
    case 1:
        return login ? QStringLiteral("/wsvc/Login.asmx") : QStringLiteral("/wsvc/Services/BasketServices.asmx");
    case 2:
        if (login)
            return QStringLiteral("/data/TM.Next.Authority/external/login/GetAuthToken");
        return QStringLiteral("/data/TM.Next.Dms/api/portal/service/v1/gsi/basketV31/")
               + (typ == RepairTimesBasket ? QStringLiteral("GetRepairTimesBasket")
                                           : QStringLiteral("GetPartsBasketExtended"));
    default:
        return QString();
    }
}

// The callers below test isValid before they send, since the host comes from outside and an
// unknown generation adds an empty path.
QUrl DVSEBasket::getUrl(bool login, BasketType typ) const
{
    return getServiceUrl(QStringLiteral("https"), host, getPfad(login, typ));
}

// Each pair holds the name to show first and the host second; the two differ only for
// "Testsystem". The order counts, because getStandardServer takes the first entry: the test system
// has to stay behind the others, or it would become the default for generation 2.
QList<QPair<QString, QString>> DVSEBasket::getServerListe(int generation)
{
    QList<QPair<QString, QString>> liste;
    switch (generation) {
    case 0:
        liste.append({QStringLiteral("webservice.dvse.example"), QStringLiteral("webservice.dvse.example")});
        break;
    case 1:
        for (int i = 1; i <= 8; ++i) {
            const QString server = QStringLiteral("ws%1.dvse.example").arg(i);
            liste.append({server, server});
        }
        break;
    case 2:
        for (int i = 1; i <= 4; ++i) {
            const QString server = QStringLiteral("next%1.dvse.example").arg(i);
            liste.append({server, server});
        }
        liste.append({QStringLiteral("Testsystem"), QStringLiteral("next-test.dvse.example")});
        break;
    default:
        break;
    }
    return liste;
}

QString DVSEBasket::getStandardServer(int generation)
{
    const QList<QPair<QString, QString>> liste = getServerListe(generation);
    return liste.isEmpty() ? QString() : liste.first().second;
}

// Overwrites the failure noted before, so after several failed steps the last one stands. The
// detail goes to the log only and does not reach fehlerText.
void DVSEBasket::setFehler(const QString &text, const QString &detail, FehlerArt art) const
{
    fehlerText = text;
    fehlerArt = art;
    Tz::logError(text, detail);
}

// Seconds left for the next JSON request. A negative abrufBeginn means that no shared fetch is
// running, and the full limit applies.
int DVSEBasket::jsonZeitLimit() const
{
    if (abrufBeginn < 0)
        return getZeitLimit();
    // Widened to 64 bits before the multiplication, so a large limit cannot overflow int.
    const qint64 rest = qint64(getZeitLimit()) * 1000 - (TzClock::getMonotonMillisekunden() - abrufBeginn);
    // Rounded up, since 0 is kept for a limit that is used up: with 30 s allowed and 12.3 s gone,
    // 17700 ms are left and give 18; a rest of 200 ms still gives 1.
    return rest <= 0 ? 0 : int((rest + 999) / 1000);
}

// Notes the timeout itself when nothing is left, so a caller that gets 0 only has to return. It
// has to be asked right before sending, as the value ages with each request.
int DVSEBasket::nimmJsonZeit() const
{
    const int sekunden = jsonZeitLimit();
    // QNetworkReply::TimeoutError: the answers before took the whole limit.
    if (sekunden <= 0)
        setFehler(getNetzFehlerText(4), QString(), getNetzFehlerArt(4));
    return sekunden;
}

bool DVSEBasket::pruefeSoapAntwort(const SoapAufruf &aufruf) const
{
    if (aufruf.isFault()) {
        // Set directly and not through setFehler, because here the log gets a fixed heading with
        // the fault as its detail, while the user is shown the fault text itself.
        fehlerText = aufruf.getFehlerText();
        fehlerArt = aufruf.getFehlerArt();
        Tz::logError(QStringLiteral("SOAP-Aufruf fehlgeschlagen"), fehlerText);
        return false;
    }
    if (!aufruf.isReturnValid())
        setFehler(tr("Ungültiges Ergebnis"), aufruf.getAntwortXml(), FehlerAntwort);
    return true;
}

// A failed log-in leaves the token empty, so the next request tries again. When the parts basket
// of generation 2 fails this way, the repair times basket logs in anew, within what is left of the
// shared limit.
bool DVSEBasket::checkLoginToken() const
{
    if (!token.isEmpty())
        return true;
    token = generation == 2 ? getLoginTokenJSON() : getLoginTokenSOAP();
    return !token.isEmpty();
}

QString DVSEBasket::getLoginTokenSOAP() const
{
    const QUrl url = getUrl(true);
    if (!url.isValid()) {
        setFehler(getUrlFehlerText(host), QString(), FehlerVerbindung);
        return QString();
    }
    SoapAufruf aufruf(url, LoginNamespace + QStringLiteral("GetSessionMDM"), LoginNamespace,
                      QStringLiteral("GetSessionMDM"));
    aufruf.addArgument(QStringLiteral("Username"), user);
    aufruf.addArgument(QStringLiteral("Password"), pass);
    aufruf.addArgument(QStringLiteral("KatalogId"), katalogId);
    aufruf.addArgument(QStringLiteral("LanguageId"), 1);
    if (kundennummer > 0)
        aufruf.addArgument(QStringLiteral("customerId"), kundennummer);
    aufruf.senden();

    if (aufruf.isFault()) {
        // Called for the text and the log entry. It sets fehlerArt as well, so it must run before
        // the kind is changed below; a connection failure keeps the kind it was given.
        pruefeSoapAntwort(aufruf);
        // The login service turned the access data down.
        if (!aufruf.isVerbindungsFehler())
            fehlerArt = FehlerAnmeldung;
        return QString();
    }
    if (!aufruf.isReturnValid()) {
        setFehler(tr("Ungültiges Ergebnis"), aufruf.getAntwortXml(), FehlerAnmeldung);
        return QString();
    }
    const KDSoapValue antwort = aufruf.getAntwort();
    KDSoapValue ergebnis;
    // An answer with another name or namespace leaves ergebnis null and is reported by the next
    // check as having no return value.
    if (antwort.name() == QLatin1String("GetSessionMDMResponse") && antwort.namespaceUri() == LoginNamespace)
        ergebnis = SoapAufruf::findeKind(antwort, QStringLiteral("GetSessionMDMResult"), LoginNamespace);
    if (ergebnis.isNull()) {
        setFehler(tr("Kein Returnwert"), aufruf.getAntwortXml(), FehlerAnmeldung);
        return QString();
    }
    const KDSoapValue fehlerCode = SoapAufruf::findeKind(ergebnis, QStringLiteral("ErrorCode"), LoginNamespace);
    if (fehlerCode.isNull()) {
        setFehler(tr("Kein Errorcode"), aufruf.getAntwortXml(), FehlerAnmeldung);
        return QString();
    }
    const int code = fehlerCode.value().toString().trimmed().toInt();
    // Only negative codes are failures: -3 ends here as "Errorcode -3", while 0 and positive codes
    // go on to the token.
    if (code < 0) {
        setFehler(tr("Errorcode ") + QString::number(code), aufruf.getAntwortXml(), FehlerAnmeldung);
        return QString();
    }
    const QList<KDSoapValue> items = SoapAufruf::findeAlle(ergebnis, QStringLiteral("Item"), LoginNamespace);
    // The token is taken only when there is exactly one Item; with none or several the empty text
    // makes checkLoginToken report no log-in.
    return items.size() == 1 ? items.first().value().toString() : QString();
}

QString DVSEBasket::getLoginTokenJSON() const
{
    const QUrl url = getUrl(true);
    if (!url.isValid()) {
        setFehler(getUrlFehlerText(host), QString(), FehlerVerbindung);
        return QString();
    }
    QJsonObject anmeldung;
    anmeldung.insert(QStringLiteral("authId"), authId);
    anmeldung.insert(QStringLiteral("username"), user);
    anmeldung.insert(QStringLiteral("password"), pass);
    anmeldung.insert(QStringLiteral("languageId"), QStringLiteral("1"));
    if (kundennummer > 0)
        anmeldung.insert(QStringLiteral("customerNo"), QString::number(kundennummer));
    // The log-in draws on the same limit as the baskets, so a slow one leaves them less time.
    const int sekunden = nimmJsonZeit();
    if (sekunden <= 0)
        return QString();

    Tz::UrlRequest optionen(sekunden, 1, 0);
    optionen.setBody(QJsonDocument(anmeldung).toJson(QJsonDocument::Compact), Tz::ContentTypeJson);
    const Tz::UrlResponse antwort = Tz::sendUrlRequest(url, optionen);
    const QString body = QString::fromUtf8(antwort.getData());
    if (antwort.getError() != 0) {
        setFehler(getNetzFehlerText(antwort.getError()), body, getNetzFehlerArt(antwort.getError()));
        return QString();
    }
    const QJsonDocument dokument = QJsonDocument::fromJson(antwort.getData());
    // Text that is no JSON gives a null document, which is no object, so it is caught here
    // together with an answer lacking the token.
    if (!dokument.isObject() || !dokument.object().contains(QStringLiteral("token"))) {
        setFehler(tr("Ungültige Antwort"), body, FehlerAnmeldung);
        return QString();
    }
    const QString neu = dokument.object().value(QStringLiteral("token")).toString();
    // The empty text is still returned below; checkLoginToken takes it as a failed log-in, and
    // this line only supplies the reason.
    if (neu.isEmpty())
        setFehler(tr("Leeren Token erhalten"), body, FehlerAnmeldung);
    return neu;
}

// Returns the one "Items" element of the answer, or a null value when the log-in, the address or
// the answer fails. getArtikel turns null into an empty list, so the reason for a failure is found
// only in the error fields.
KDSoapValue DVSEBasket::getBasketSOAP(BasketType typ) const
{
    if (!checkLoginToken())
        return KDSoapValue();
    const QUrl url = getUrl(false, typ);
    if (!url.isValid()) {
        setFehler(getUrlFehlerText(host), QString(), FehlerVerbindung);
        return KDSoapValue();
    }
    QString methode;
    if (typ == RepairTimesBasket)
        methode = QStringLiteral("GetRepairTimesBasket");
    else
        methode = generation == 0 ? QStringLiteral("GetPartsBasket") : QStringLiteral("GetPartsBasketExtended");

    SoapAufruf aufruf(url, BasketNamespace + QLatin1Char('/') + methode, BasketNamespace, methode);
    // The token travels in the SOAP header and not among the arguments; clearBasket sends it the
    // same way.
    aufruf.setHeader(QStringLiteral("ManagedSoapHeader"), BasketNamespace, QStringLiteral("_SID"), token);
    aufruf.addArgument(QStringLiteral("SprNr"), 1);
    aufruf.addArgument(QStringLiteral("InstanceId"), 0);
    aufruf.senden();
    pruefeSoapAntwort(aufruf);

    const QList<KDSoapValue> items = SoapAufruf::findeAlle(aufruf.getAntwort(), QStringLiteral("Items"), BasketNamespace);
    return items.size() == 1 ? items.first() : KDSoapValue();
}

QJsonDocument DVSEBasket::postJSON(BasketType typ) const
{
    // Comes before the time is taken below, because a first log-in uses up part of the shared
    // limit.
    if (!checkLoginToken())
        return QJsonDocument();
    const QUrl url = getUrl(false, typ);
    if (!url.isValid()) {
        setFehler(getUrlFehlerText(host), QString(), FehlerVerbindung);
        return QJsonDocument();
    }
    const int sekunden = nimmJsonZeit();
    if (sekunden <= 0)
        return QJsonDocument();
    QNetworkRequest anfrage(url);
    anfrage.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json; charset=utf-8"));
    anfrage.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    anfrage.setRawHeader("Accept", "application/json; charset=utf-8");
    QNetworkReply *antwort = Tz::sendNetworkRequest(Tz::VerbPost, anfrage, false, QByteArray());
    if (!antwort) {
        setFehler(Tz::getNetworkErrorText(99), QString(), FehlerVerbindung);
        return QJsonDocument();
    }
    int fehler = 0;
    // Runs an event loop until the answer is there or the seconds are over. User input is held
    // back meanwhile, but timers and other events still run, so other code can be called during
    // this wait.
    Tz::waitForReply(antwort, sekunden, QEventLoop::ExcludeUserInputEvents, false, &fehler);
    // Still unfinished means that the time ran out: the transfer is stopped before the reply is
    // read and given up.
    if (!antwort->isFinished())
        antwort->abort();
    const QByteArray body = antwort->readAll();
    // Asked while the reply still exists, and tested before the network error, so that an answer
    // that is too large gets its own message even if an error was reported as well.
    const bool zuGross = Tz::isAntwortZuGross(antwort);
    antwort->deleteLater();
    if (zuGross) {
        setFehler(Tz::getAntwortZuGrossText(url.host()), QString(), FehlerAntwort);
        return QJsonDocument();
    }
    if (fehler != 0) {
        setFehler(getNetzFehlerText(fehler), QString::fromUtf8(body), getNetzFehlerArt(fehler));
        return QJsonDocument();
    }
    return QJsonDocument::fromJson(body);
}

ExternerWarenkorbArtikelListe DVSEBasket::getArtikel() const
{
    if (generation == 0 || generation == 1) {
        const KDSoapValue items = getBasketSOAP(PartsBasket);
        return items.isNull() ? ExternerWarenkorbArtikelListe() : leseArtikelSoap(items, generation);
    }
    if (generation != 2)
        return ExternerWarenkorbArtikelListe();
    // The log-in and both baskets share the catalogue's limit, which the
    // wait for the catalogue shows: the fetch ends there, not earlier at a
    // limit of each request that the user never saw.
    abrufBeginn = TzClock::getMonotonMillisekunden();
    // The parts come first and the repair times are added behind them. The second request goes out
    // even when the first failed, and whatever could be read is returned, so a list with entries
    // may come with an error noted.
    ExternerWarenkorbArtikelListe liste = leseArtikelJson(postJSON(PartsBasket));
    liste.append(leseArbeitswerteJson(postJSON(RepairTimesBasket)));
    // Ends the shared limit. Left at the old start, it would give later requests a rest that has
    // long run out.
    abrufBeginn = -1;
    return liste;
}

ExternerWarenkorbArtikelListe DVSEBasket::leseArtikelSoap(const KDSoapValue &items, int generation)
{
    ExternerWarenkorbArtikelListe liste;
    const QString name = generation == 0 ? QStringLiteral("OutBasketArticle") : QStringLiteral("OutBasketArticleExtended");
    for (const KDSoapValue &eintrag : SoapAufruf::findeAlle(items, name, BasketNamespace)) {
        ExternerWarenkorbArtikel a(ExternerWarenkorbArtikel::TypArtikel);
        a.beschreibung = soapText(eintrag, "GENBEZ").simplified();
        a.einspeiserId = soapText(eintrag, "EINSPNR").trimmed().toInt();
        a.hersteller = soapText(eintrag, "EINSPCODE").simplified();
        a.artikelnummer = soapText(eintrag, "EARTNR").simplified();
        a.ean = soapText(eintrag, "EANR").trimmed();
        a.setMenge(soapText(eintrag, "MENGE"));
        // PRART says which price this is, so a SOAP article carries at most one of them. PREIS is
        // in cents: "25000" with a PE of "100" is 250.00 per hundred and 2.50 a piece.
        setzePreis(a, soapText(eintrag, "PRART").trimmed().toInt(),
                   Preis::fromCentString(soapText(eintrag, "PREIS").trimmed()), Menge(soapText(eintrag, "PE")));
        liste.append(a);
    }
    return liste;
}

ExternerWarenkorbArtikelListe DVSEBasket::leseArtikelJson(const QJsonDocument &antwort)
{
    ExternerWarenkorbArtikelListe liste;
    for (const QJsonObject &o : eintraege(antwort, QStringLiteral("getPartsBasketExtendedResult"))) {
        ExternerWarenkorbArtikel a(ExternerWarenkorbArtikel::TypArtikel);
        a.beschreibung = o.value(QStringLiteral("genbez")).toString().simplified();
        a.einspeiserId = jsonZahl(o.value(QStringLiteral("einspnr")));
        a.hersteller = o.value(QStringLiteral("einspcode")).toString().simplified();
        a.artikelnummer = o.value(QStringLiteral("eartnr")).toString().simplified();
        a.ean = o.value(QStringLiteral("eanr")).toString().trimmed();
        // Both forms are kept: the text as the source wrote it and the quantity read from it,
        // which may hold nothing when the text makes no sense.
        a.setMenge(jsonMengeText(o.value(QStringLiteral("menge"))), jsonMenge(o.value(QStringLiteral("menge"))));
        const Menge preisEinheit = jsonMenge(o.value(QStringLiteral("pe")));
        const QJsonValue cent = o.value(QStringLiteral("preis"));
        setzePreis(a, jsonZahl(o.value(QStringLiteral("prart"))),
                   Preis::fromCentString(cent.isDouble() ? QString::number(cent.toDouble(), 'f', 0)
                                                         : cent.toString().trimmed()),
                   preisEinheit);
        // Further prices of the same article, here as amounts and not in cents, but for the same
        // price unit. They are read after "preis", so an entry with the same kind replaces the
        // price set above.
        for (const QJsonValue &p : o.value(QStringLiteral("prices")).toArray()) {
            const QJsonObject preis = p.toObject();
            setzePreis(a, jsonZahl(preis.value(QStringLiteral("pricecode"))),
                       Preis(preis.value(QStringLiteral("value")).toDouble()), preisEinheit);
        }
        liste.append(a);
    }
    return liste;
}

ExternerWarenkorbArtikelListe DVSEBasket::leseArbeitswerteJson(const QJsonDocument &antwort)
{
    ExternerWarenkorbArtikelListe liste;
    for (const QJsonObject &o : eintraege(antwort, QStringLiteral("getRepairTimesBasketResult"))) {
        ExternerWarenkorbArtikel a(ExternerWarenkorbArtikel::TypArbeitswert);
        a.beschreibung = o.value(QStringLiteral("awbez")).toString().simplified();
        a.artikelnummer = o.value(QStringLiteral("awnr")).toString().simplified();
        const QJsonValue awWert = o.value(QStringLiteral("awwert"));
        // Tenths of minutes; none given is none, a value of no sense is no
        // quantity.
        const QString awText = jsonMengeText(awWert).trimmed();
        // Starts as true because only stringToDouble changes it; a JSON number and an empty text
        // count as read.
        bool ok = true;
        const double rohwert = awWert.isDouble() ? awWert.toDouble()
                               : awText.isEmpty() ? 0.0
                                                  : Tz::stringToDouble(awText, &ok);
        // 600 tenths of a minute are one hour, so 900 becomes 1.5. A text such as "abc" gives an
        // empty quantity of the same unit, while awText keeps what the source wrote.
        a.setMenge(awText, ok && TzZahl::isImSinn(rohwert / 600.0)
                                              ? Menge(rohwert / 600.0, Menge::Arbeitswert)
                                              : Menge(QString(), Menge::Arbeitswert));
        liste.append(a);
    }
    return liste;
}

bool DVSEBasket::clearBasket() const
{
    // Nothing is sent for generation 2; the caller gets true at once, without a log-in.
    if (generation == 2)
        return true;
    if (!checkLoginToken())
        return false;
    const QUrl url = getUrl(false, PartsBasket);
    if (!url.isValid()) {
        setFehler(getUrlFehlerText(host), QString(), FehlerVerbindung);
        return false;
    }
    SoapAufruf aufruf(url, BasketNamespace + QStringLiteral("/DeletePartsBasket"), BasketNamespace,
                      QStringLiteral("DeletePartsBasket"));
    aufruf.setHeader(QStringLiteral("ManagedSoapHeader"), BasketNamespace, QStringLiteral("_SID"), token);
    // The same InstanceId that getBasketSOAP reads with, so the basket deleted is the one that was
    // read. Both must change together.
    aufruf.addArgument(QStringLiteral("InstanceId"), 0);
    // It changes the basket at the service: it goes out once, and a lost
    // answer leaves it unknown whether the basket was emptied.
    aufruf.setEinmalig(true);
    aufruf.senden();
    // Has to come before pruefeSoapAntwort, which would note a lost answer as an ordinary fault;
    // the caller could then no longer tell "not emptied" from "perhaps emptied".
    if (aufruf.isErgebnisUnbekannt()) {
        setFehler(getLeerenUnbekanntText(aufruf.getFaultString()), aufruf.getFaultString(), FehlerAntwortVerloren);
        return false;
    }
    pruefeSoapAntwort(aufruf);
    const QList<KDSoapValue> items = SoapAufruf::findeAlle(aufruf.getAntwort(), QStringLiteral("Item"), BasketNamespace);
    // Success needs exactly one Item that reads as true; an answer without one, or with several,
    // counts as not emptied.
    return items.size() == 1 && Tz::stringToBool(items.first().value().toString());
}
