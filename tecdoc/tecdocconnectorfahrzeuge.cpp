// The vehicle queries of TecDocConnector: makers, model series, engines,
// key numbers and vehicles by id with the process-wide vehicle store.

#include "tecdoc/tecdocconnector.h"

#include "tecdoc/tecdocfahrzeugcache.h"
#include "tecdoc/tecdocjson.h"
#include "tecdoc/tecdocsettings.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

// Turns an index from 0 to 7 into the service's letter for a target type; other values give an
// empty string. Index 5, for example, gives "M", which getMotorIDs() uses. The order of the table
// is therefore part of the interface.
QString TecDocConnector::getLinkageTargetTyp(int index)
{
    static const char *const codes[] = { "P", "O", "L", "B", "A", "M", "K", "U" };
    if (index < 0 || index >= int(sizeof(codes) / sizeof(codes[0])))
        return QString();
    return QString::fromLatin1(codes[index]);
}

QList<QPair<int, QString>> TecDocConnector::getHersteller(bool &ok, int fahrzeugTyp)
{
    QJsonObject parameter;
    parameter.insert(QStringLiteral("includeMfrFacets"), true);
    parameter.insert(QStringLiteral("linkageTargetType"), TecDocFahrzeug::getTypCode(fahrzeugTyp));
    // Only the maker facet of the answer is read, so no page of targets is asked for.
    parameter.insert(QStringLiteral("perPage"), 0);
    const QJsonArray eintraege = sendAnfrage(ok, GetLinkageTargets, parameter,
                                             { QStringLiteral("mfrFacets"), QStringLiteral("counts") });
    QList<QPair<int, QString>> hersteller;
    for (const QJsonValue &wert : eintraege) {
        const QJsonObject eintrag = wert.toObject();
        hersteller << qMakePair(TecDocJson::getInt(eintrag, QStringLiteral("id")),
                                TecDocJson::getString(eintrag, QStringLiteral("name")));
    }
    return hersteller;
}

QList<TecDocModellreihe> TecDocConnector::getModellreihen(bool &ok, int fahrzeugTyp, int herstellerId)
{
    QJsonObject parameter;
    parameter.insert(QStringLiteral("includeVehicleModelSeriesFacets"), true);
    parameter.insert(QStringLiteral("linkageTargetType"), TecDocFahrzeug::getTypCode(fahrzeugTyp));
    parameter.insert(QStringLiteral("mfrIds"), herstellerId);
    parameter.insert(QStringLiteral("perPage"), 0);
    const QJsonArray eintraege = sendAnfrage(ok, GetLinkageTargets, parameter,
                                             { QStringLiteral("vehicleModelSeriesFacets"), QStringLiteral("counts") });
    QList<TecDocModellreihe> reihen;
    for (const QJsonValue &wert : eintraege) {
        const QJsonObject eintrag = wert.toObject();
        // The maker id comes from the argument, since only id and name are read from a facet
        // entry.
        reihen << TecDocModellreihe(herstellerId, TecDocJson::getInt(eintrag, QStringLiteral("id")),
                                    TecDocJson::getString(eintrag, QStringLiteral("name")));
    }
    return reihen;
}

QList<int> TecDocConnector::getMotorIDs(bool &ok, const QString &motorCode)
{
    QString code = motorCode.trimmed().toUpper();
    // Unless exact codes are set, the text may stand anywhere in the engine code: " abc " becomes
    // "*ABC*". Without settings the search is exact.
    if (m_settings && !m_settings->isMotorcodesExakt())
        code = QLatin1Char('*') + code + QLatin1Char('*');
    QJsonObject parameter;
    parameter.insert(QStringLiteral("linkageTargetType"), getLinkageTargetTyp(5));
    parameter.insert(QStringLiteral("engineCode"), code);
    const QJsonArray eintraege = sendSeitenAnfrage(ok, GetLinkageTargets, parameter);
    QList<int> ids;
    for (const QJsonValue &wert : eintraege)
        ids << TecDocJson::getInt(wert.toObject(), QStringLiteral("linkageTargetId"));
    return ids;
}

// Works in two stages: getMotorIDs() turns the code into engine ids, then each engine gets its own
// vehicle query. The results are appended without comparison, so a vehicle returned for two
// engines appears twice.
QList<TecDocFahrzeug> TecDocConnector::getFahrzeugeByMotorCode(bool &ok, int fahrzeugTyp, const QString &motorCode)
{
    QPointer<TecDocConnector> self(this);
    const Suchlauf suchlauf(this);
    const QList<int> motorIds = getMotorIDs(ok, motorCode);
    QList<TecDocFahrzeug> fahrzeuge;
    // A failed request ends only its own engine, unless the connector went
    // away while it waited or the user stopped waiting: that ends the whole
    // search, and what it found so far is not shown as its answer. The
    // others' vehicles come back, but as a list with gaps: ok is false when
    // any engine failed, and the state of the connector is that failure's.
    bool alle = true;
    int fehlerCode = KeinFehler;
    QString fehlerText;
    QString fehlerGrund;
    for (const int motorId : motorIds) {
        // Has to come first in the round, because the calls below use the connector's members.
        if (!self)
            break;
        if (suchlauf.isVerlassen()) {
            ok = false;
            return QList<TecDocFahrzeug>();
        }
        QJsonObject parameter;
        parameter.insert(QStringLiteral("linkageTargetType"), TecDocFahrzeug::getTypCode(fahrzeugTyp));
        parameter.insert(QStringLiteral("countriesCarSelection"), getLandCode());
        parameter.insert(QStringLiteral("engineIds"), motorId);
        const QJsonArray eintraege = sendSeitenAnfrage(ok, GetLinkageTargets, parameter);
        // Keeps the state of the first failure only, since alle is still true just then. The
        // members may be read only while the connector exists.
        if (!ok && alle && self) {
            fehlerCode = m_statusCode;
            fehlerText = m_statusText;
            fehlerGrund = m_zugriffsGrund;
        }
        alle = alle && ok;
        for (const QJsonValue &wert : eintraege)
            fahrzeuge << TecDocFahrzeug(wert.toObject());
    }
    // A later success has replaced the failure's state, so it is put back. If the second of three
    // engines fails, ok is true after the third but alle is false: the second's error is restored,
    // ok becomes false, and the vehicles of the first and third are returned. If the last request
    // failed, its own state stays.
    if (ok && !alle && self) {
        m_statusCode = fehlerCode;
        m_statusText = fehlerText;
        m_zugriffsGrund = fehlerGrund;
    }
    // Without engine ids the loop does not run, and ok is still the result of getMotorIDs().
    ok = ok && alle;
    return fahrzeuge;
}

// Takes over ok and the possible gaps of getFahrzeugeByMotorCode(). No member is used after that
// call, because the connector may be gone by then.
QList<QPair<TecDocFahrzeug::FahrzeugID, QString>>
TecDocConnector::getFahrzeugNamenByMotorCode(bool &ok, int fahrzeugTyp, const QString &motorCode)
{
    QList<QPair<TecDocFahrzeug::FahrzeugID, QString>> namen;
    const QList<TecDocFahrzeug> fahrzeuge = getFahrzeugeByMotorCode(ok, fahrzeugTyp, motorCode);
    for (const TecDocFahrzeug &fahrzeug : fahrzeuge)
        namen << qMakePair(fahrzeug.getFahrzeugID(), fahrzeug.getBezeichnung());
    return namen;
}

QList<QPair<TecDocFahrzeug::FahrzeugID, QString>>
TecDocConnector::getFahrzeugeBySchluesselnummer(bool &ok, int keySystemType, const QString &nummer)
{
    QList<QPair<TecDocFahrzeug::FahrzeugID, QString>> treffer;
    QString schluessel = nummer;
    if (keySystemType == 6) {
        // A Natcode is a number: leading zeros and blanks do not count.
        bool zahl = false;
        const qlonglong wert = nummer.trimmed().toLongLong(&zahl, 10);
        // Text that is no number, zero and negative numbers end here without a request. " 00123 "
        // passes and is sent as "123".
        if (!zahl || wert <= 0)
            return treffer;
        schluessel = QString::number(wert);
    }

    QJsonObject parameter;
    parameter.insert(QStringLiteral("keySystemType"), keySystemType);
    // Other key types are sent as entered, apart from upper case and trimmed ends; blanks inside
    // the number stay.
    parameter.insert(QStringLiteral("keySystemNumber"), schluessel.toUpper().trimmed());
    const QJsonArray eintraege = sendAnfrage(ok, GetVehiclesByKeyNumberPlates, parameter,
                                             { QStringLiteral("data"), QStringLiteral("array") });
    for (const QJsonValue &wert : eintraege) {
        const QJsonObject eintrag = wert.toObject();
        const QJsonValue typWert = eintrag.value(QStringLiteral("linkingTargetType"));
        // The type is accepted as a string or as a number, so "1" and 1 give the same vehicle id.
        // A string that is no number gives type 0.
        const int typ = typWert.isString() ? typWert.toString().toInt() : TecDocJson::toInt(typWert);
        treffer << qMakePair(TecDocFahrzeug::FahrzeugID(typ, TecDocJson::getInt(eintrag, QStringLiteral("carId"))),
                             TecDocJson::getString(eintrag, QStringLiteral("carName")));
    }
    return treffer;
}

// Reads the vehicles of one series through the paged request. Unlike loadFahrzeuge() it neither
// drops invalid entries nor puts the vehicles into the process-wide store.
QList<TecDocFahrzeug> TecDocConnector::getFahrzeugeByModellreihe(bool &ok, int fahrzeugTyp, int herstellerId,
                                                                 int modellreiheId)
{
    QJsonObject parameter;
    parameter.insert(QStringLiteral("linkageTargetType"), TecDocFahrzeug::getTypCode(fahrzeugTyp));
    parameter.insert(QStringLiteral("countriesCarSelection"), getLandCode());
    parameter.insert(QStringLiteral("countryGroupFlag"), false);
    parameter.insert(QStringLiteral("mfrIds"), herstellerId);
    parameter.insert(QStringLiteral("vehicleModelSeriesIds"), modellreiheId);
    const QJsonArray eintraege = sendSeitenAnfrage(ok, GetLinkageTargets, parameter);
    QList<TecDocFahrzeug> fahrzeuge;
    for (const QJsonValue &wert : eintraege)
        fahrzeuge << TecDocFahrzeug(wert.toObject());
    return fahrzeuge;
}

// Answers from the vehicle store first and loads the rest in batches. Stored vehicles therefore
// come first and loaded ones after them, not in the order of ids, and callers must match by
// vehicle id. Vehicles that are invalid or not delivered are simply absent. stop may be null;
// otherwise it must stay valid for the whole call, as it is read again after events have run.
QList<TecDocFahrzeug> TecDocConnector::getFahrzeuge(bool &ok, const QList<TecDocFahrzeug::FahrzeugID> &ids,
                                                    const bool *stop)
{
    QPointer<TecDocConnector> self(this);
    TecDocFahrzeugCache *cache = TecDocFahrzeugCache::instance();
    QList<TecDocFahrzeug> fahrzeuge;
    QList<TecDocFahrzeug::FahrzeugID> fehlend;

    for (const TecDocFahrzeug::FahrzeugID &id : ids) {
        // An id whose stored vehicle is invalid counts as present: it is left out of the result
        // and not asked for again.
        if (cache->contains(id)) {
            // Copied before events are processed, so a change of the store during them does not
            // affect this vehicle.
            const TecDocFahrzeug fahrzeug = cache->getFahrzeug(id);
            // Keeps the window responsive, and lets it set the stop flag.
            QCoreApplication::processEvents();
            if (fahrzeug.isValid())
                fahrzeuge << fahrzeug;
        } else {
            fehlend << id;
        }
        if (stop && *stop)
            break;
    }
    // The connector went away while events were processed.
    if (!self) {
        ok = false;
        return fahrzeuge;
    }

    // Sorted, so that equal lists give equal requests (and hit the answer cache).
    std::sort(fehlend.begin(), fehlend.end());
    // True at once when the store had everything. Otherwise it stays false until a batch succeeds,
    // also when the stop flag prevents the first batch.
    ok = fehlend.isEmpty();

    while (!fehlend.isEmpty() && !(stop && *stop)) {
        // mid() cuts off at the end of the list, so the last batch may be shorter: if the limit
        // were 100, 250 ids would go out as 100, 100 and 50.
        const QList<TecDocFahrzeug::FahrzeugID> stapel = fehlend.mid(0, MaxFahrzeugeProAnfrage);
        fehlend = fehlend.mid(stapel.size());
        fahrzeuge << loadFahrzeuge(ok, stapel);
        // The batches loaded before a failure stay in the result, so with ok false the list can
        // still hold vehicles.
        if (!ok)
            break;
    }
    return fahrzeuge;
}

// Loads one batch and puts its valid vehicles into the store, where later getFahrzeuge() calls
// find them. The caller must keep to MaxFahrzeugeProAnfrage, as getFahrzeuge() does by splitting;
// a longer list is not sent.
QList<TecDocFahrzeug> TecDocConnector::loadFahrzeuge(bool &ok, const QList<TecDocFahrzeug::FahrzeugID> &ids)
{
    QList<TecDocFahrzeug> fahrzeuge;
    if (ids.size() > MaxFahrzeugeProAnfrage)
        return fahrzeuge;
    // Without ids the service would list every vehicle it has, page by page.
    if (ids.isEmpty()) {
        ok = true;
        return fahrzeuge;
    }

    QJsonArray ziele;
    for (const TecDocFahrzeug::FahrzeugID &id : ids) {
        QJsonObject ziel;
        ziel.insert(QStringLiteral("type"), TecDocFahrzeug::getTypCode(id.typ));
        ziel.insert(QStringLiteral("id"), id.id);
        ziele.append(ziel);
    }
    QJsonObject parameter;
    parameter.insert(QStringLiteral("linkageTargetIds"), ziele);
    const QJsonArray eintraege = sendSeitenAnfrage(ok, GetLinkageTargets, parameter);

    // The store belongs to the process and not to the connector, so the loop can use it whatever
    // happened to the connector during the request.
    TecDocFahrzeugCache *cache = TecDocFahrzeugCache::instance();
    for (const QJsonValue &wert : eintraege) {
        const TecDocFahrzeug fahrzeug(wert.toObject());
        // Invalid entries are not stored here, so their ids still count as missing and are asked
        // for again next time.
        if (!fahrzeug.isValid())
            continue;
        cache->addFahrzeug(fahrzeug);
        fahrzeuge << fahrzeug;
    }
    return fahrzeuge;
}
