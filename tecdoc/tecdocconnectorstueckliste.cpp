// Part lists, article linkages and one vehicle by id of TecDocConnector.

#include "tecdoc/tecdocconnector.h"

#include "tecdoc/tecdocfahrzeugcache.h"
#include "tecdoc/tecdocjson.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Commercial vehicles come back from the linkage query with this offset on
// their numbers.
const int NkwIdVersatz = 1000000;

} // namespace

TecDocPartListCSGWrapper TecDocConnector::getPartListCSG(bool &ok, int artikelId, int fahrzeugTyp)
{
    QJsonObject parameter;
    parameter.insert(QStringLiteral("articleCountry"), getLandCode());
    parameter.insert(QStringLiteral("articleId"), artikelId);
    parameter.insert(QStringLiteral("linkingTargetType"), TecDocFahrzeug::getTypCode(fahrzeugTyp));

    const QJsonDocument antwort = sendRequest(ok, createAnfrage(GetArticlePartList, parameter));
    // After a failed exchange the connector may be gone (see sendRequest).
    if (!ok)
        return TecDocPartListCSGWrapper();
    const QJsonArray listen = getAntwortArray(antwort, QStringList());
    if (listen.isEmpty())
        return TecDocPartListCSGWrapper();
    return TecDocPartListCSGWrapper(new TecDocPartListCSG(listen.first().toObject(), this));
}

QList<TecDocFahrzeug::FahrzeugID> TecDocConnector::getArtikelVerknuepfungen(bool &ok, int artikelId,
                                                                            const QList<int> &fahrzeugTypen,
                                                                            const bool *abbrechen)
{
    const QString land = getLandCode();
    QStringList codes;
    for (int typ : fahrzeugTypen)
        codes << TecDocFahrzeug::getTypCode(typ);
    std::sort(codes.begin(), codes.end());

    QJsonObject parameter;
    parameter.insert(QStringLiteral("articleCountry"), land);
    parameter.insert(QStringLiteral("country"), land);
    parameter.insert(QStringLiteral("articleId"), artikelId);
    parameter.insert(QStringLiteral("linkingTargetType"), codes.join(QString()));
    parameter.insert(QStringLiteral("withMainArticles"), true);

    const QJsonArray eintraege = sendAnfrage(ok, GetArticleLinkedAllLinkingTarget4, parameter);

    QList<TecDocFahrzeug::FahrzeugID> ids;
    const auto lese = [&ids](const QJsonObject &element, const QString &schluessel) {
        const QJsonArray verknuepfungen =
            TecDocJson::getPfad(element, { schluessel, QStringLiteral("array") }).toArray();
        for (const QJsonValue &wert : verknuepfungen) {
            const QJsonObject v = wert.toObject();
            ids << TecDocFahrzeug::FahrzeugID(
                TecDocFahrzeug::getTypFromCode(TecDocJson::getString(v, QStringLiteral("linkingTargetType"))),
                TecDocJson::getInt(v, QStringLiteral("linkingTargetId")));
        }
    };
    // Nothing of the connector is touched from here on: the events processed
    // between the elements may end it.
    for (const QJsonValue &wert : eintraege) {
        if (abbrechen && *abbrechen)
            break;
        const QJsonObject element = wert.toObject();
        lese(element, QStringLiteral("articleLinkages"));
        lese(element, QStringLiteral("mainArticleLinkages"));
        QCoreApplication::processEvents();
    }

    for (TecDocFahrzeug::FahrzeugID &id : ids) {
        if (id.typ == TecDocFahrzeug::NKW)
            id.id -= NkwIdVersatz;
    }
    return ids;
}

TecDocFahrzeug TecDocConnector::getFahrzeug(bool &ok, const TecDocFahrzeug::FahrzeugID &id)
{
    // The store holds only valid vehicles: one look answers whether it has
    // the id, and another thread clearing it meanwhile changes nothing here.
    const TecDocFahrzeug gespeichert = TecDocFahrzeugCache::instance()->getFahrzeug(id);
    if (gespeichert.isValid()) {
        ok = true;
        return gespeichert;
    }
    const QList<TecDocFahrzeug> fahrzeuge = loadFahrzeuge(ok, { id });
    return fahrzeuge.isEmpty() ? TecDocFahrzeug(QJsonObject()) : fahrzeuge.first();
}
