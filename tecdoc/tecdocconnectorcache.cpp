/*
 * Puts a layer of stored answers in front of the service request. The URL and envelope are hashed
 * to a key; a parsable answer stored under it is returned at once, otherwise the base class asks
 * the service and a successful answer is written back with a validity in days. The operation read
 * from the envelope decides that validity. Separately, the use lists loaded by the subclass are
 * counted, ranked and cut into most-used answers by static helpers that keep no state.
 */
#include "tecdoc/tecdocconnectorcache.h"

#include "tecdoc/dbtecdoccache.h"
#include "tecdoc/tecdocsettings.h"
#include "utils/tzclock.h"
#include "utils/tzprogram.h"

#include <QCryptographicHash>
#include <QJsonObject>
#include <QPointer>

#include <algorithm>

QList<int> TecDocConnectorCache::getZuletztBaugruppen(int key, int maxAnzahl)
{
    return getHaeufigste(loadZuletztBaugruppen(key), maxAnzahl);
}

QList<QPair<int, int>> TecDocConnectorCache::getZuletztEinspeiserIDs(int key)
{
    return getHaeufigkeiten(loadZuletztEinspeiser(key));
}

QList<int> TecDocConnectorCache::getZuletztEinspeiser(int key)
{
    return getHaeufigste(loadZuletztEinspeiser(key), getMaxEinspeiser(key));
}

QString TecDocConnectorCache::getCacheDatei() const
{
    return getStandardCacheDatei();
}

QString TecDocConnectorCache::getStandardCacheDatei()
{
    return Tz::getWebCacheDir().absoluteFilePath(QStringLiteral("tecdoccache.db"));
}

QJsonDocument TecDocConnectorCache::sendRequest(bool &ok, const QJsonDocument &anfrage)
{
    const TecDocSettings *settings = getSettings();
    // A bypass, a switched-off setting and a subclass without a file all end in an empty name, so
    // one test below covers them. Missing settings count as switched on.
    const QString datei = isCacheUmgehen() || (settings && !settings->isCache()) ? QString() : getCacheDatei();
    if (isVerlassenerSuchlauf(ok))
        return QJsonDocument();
    if (datei.isEmpty())
        return TecDocConnector::sendRequest(ok, anfrage);

    // A hit never reaches the base class, so the error state of an earlier request has to be
    // cleared here.
    setFehler(KeinFehler);
    ok = false;
    const QString schluessel = getRequestIdentifier(getUrl(), anfrage);
    {
        // The block closes the table object before the wait for the service; storing opens a new
        // one.
        DBTecDocCache cache(datei);
        const QByteArray text = cache.getResponse(schluessel);
        if (!text.isEmpty()) {
            const QJsonDocument antwort = QJsonDocument::fromJson(text);
            // Stored text that does not parse counts as a miss, and the service is asked.
            if (!antwort.isNull()) {
                ok = true;
                return antwort;
            }
        }
    }

    // Must be tested before isAbgebrochen() below, which is a call on this object.
    QPointer<TecDocConnectorCache> self(this);
    const QJsonDocument antwort = TecDocConnector::sendRequest(ok, anfrage);
    // Only successful answers are kept: a stored failure would stand in for
    // the service's answer for days. After a failed wait the connector may
    // also be gone (deleted by an event handler that ran meanwhile).
    if (!ok || !self || isAbgebrochen())
        return antwort;
    const int tage = getGueltigkeitTage(anfrage);
    // The version query has a validity of 1 day but is still not stored; an unrecognised operation
    // has 0 days.
    if (tage > 0 && getOperation(anfrage) != GetVersion) {
        DBTecDocCache cache(datei);
        cache.setResponse(schluessel, antwort.toJson(QJsonDocument::Compact), tage);
    }
    return antwort;
}

QString TecDocConnectorCache::getRequestIdentifier(const QUrl &url, const QJsonDocument &anfrage)
{
    QCryptographicHash hash(QCryptographicHash::Sha3_512);
    hash.addData(url.toEncoded());
    // QJsonObject keeps its keys sorted, so the order in which parameters were inserted does not
    // change the hash. The order inside arrays does.
    hash.addData(anfrage.toJson(QJsonDocument::Compact));
    return QString::fromLatin1(hash.result().toHex().toUpper());
}

int TecDocConnectorCache::getOperation(const QJsonDocument &anfrage)
{
    if (!anfrage.isObject())
        return 0;
    // The keys come sorted and only the first is compared, so the operation name must sort before
    // any other key of the envelope.
    const QStringList keys = anfrage.object().keys();
    if (keys.isEmpty())
        return 0;
    for (int operation = GetVersion; operation <= GetGenericArticles; ++operation) {
        if (keys.first() == getOperationName(operation))
            return operation;
    }
    return 0;
}

int TecDocConnectorCache::getGueltigkeitTage(const QJsonDocument &anfrage)
{
    if (!anfrage.isObject())
        return 1;
    switch (getOperation(anfrage)) {
    case 0:
        return 0;
    case GetVersion:
    case GetLanguages:
        return 1;
    case GetBrands:
        return 10;
    case GetLinkageTargets:
        return 300;
    default:
        break;
    }
    const QDate heute = TzClock::heute();
    const int quartal = (heute.month() - 1) / 3;
    QDate naechstes(heute.year(), quartal * 3 + 1, 1);
    naechstes = naechstes.addMonths(3);
    // The answer expires as many days after the next quarter's start as today's day of the month,
    // which spreads the renewals. On 15 May the quarter index is 1, the next start 1 July: 47 + 15
    // = 62 days, ending on 16 July.
    return int(heute.daysTo(naechstes)) + heute.day();
}

int TecDocConnectorCache::getMaxEinspeiser(int key)
{
    return key < 1 ? 500 : 30;
}

QList<QPair<int, int>> TecDocConnectorCache::getHaeufigkeiten(const QList<int> &liste)
{
    QList<QPair<int, int>> paare;
    for (int id : liste) {
        auto it = std::find_if(paare.begin(), paare.end(), [id](const QPair<int, int> &paar) { return paar.first == id; });
        if (it != paare.end())
            ++it->second;
        else
            paare.append(qMakePair(id, 1));
    }
    std::sort(paare.begin(), paare.end(), [](const QPair<int, int> &a, const QPair<int, int> &b) {
        if (a.second != b.second)
            return a.second > b.second;
        // Each id occurs once in the pairs, so no two compare equal and the result is fixed: 7, 3,
        // 7, 9 gives (7,2), (9,1), (3,1).
        return a.first > b.first;
    });
    return paare;
}

QList<int> TecDocConnectorCache::getHaeufigste(const QList<int> &liste, int maxAnzahl)
{
    QList<int> ids;
    for (const QPair<int, int> &paar : getHaeufigkeiten(liste))
        ids.append(paar.first);
    // A negative limit counts as 0; otherwise the loop would go on removing from an empty list.
    while (ids.size() > qMax(0, maxAnzahl))
        ids.removeLast();
    return ids;
}

QList<int> TecDocConnectorCache::addZuletzt(const QList<int> &liste, int id, int maxLaenge)
{
    QList<int> neu = liste;
    neu.removeAll(0);
    const int laenge = qMax(1, maxLaenge);
    // With maxLaenge 3, the list 5, 4, 0, 2 and id 9 become 9, 5, 4. An earlier entry of the same
    // id stays, because getHaeufigkeiten() counts the repeats.
    while (!neu.isEmpty() && neu.size() >= laenge)
        neu.removeLast();
    neu.prepend(id);
    return neu;
}
