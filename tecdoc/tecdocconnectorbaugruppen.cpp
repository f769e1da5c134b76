// Assembly-group tree and generic articles of TecDocConnector.

#include "tecdoc/tecdocconnector.h"

#include "tecdoc/tecdocjson.h"

#include <QPointer>

// Loads the assembly-group tree and the generic articles from the service. The vehicle type is
// mapped to an index, which both selects the letter sent in the request and, together with the
// request language, keys the kept trees. Only trees asked for without a particular vehicle are
// kept; one for a valid vehicle is requested each time. The search for a parent node works on such
// a tree and so can often do without a request.
int TecDocConnector::getBaugruppenTypIndex(int fahrzeugTyp)
{
    switch (fahrzeugTyp) {
    case TecDocFahrzeug::PKW:
        return 1;
    case TecDocFahrzeug::NKW:
    case TecDocFahrzeug::TypL:
        return 3;
    default:
        return 0;
    }
}

QString TecDocConnector::getBaugruppenTyp(int index)
{
    static const char *const typen[] = { "U", "P", "B", "O", "M", "A" };
    if (index < 0 || index >= int(sizeof(typen) / sizeof(typen[0])))
        return QString();
    // A passenger car, index 1, is sent as "P", and index 3 as "O"; an index outside the table
    // gives a null string.
    return QString::fromLatin1(typen[index]);
}

QList<TecDocBaugruppe> TecDocConnector::getBaugruppen(bool &ok, const TecDocFahrzeug::FahrzeugID &fahrzeug)
{
    const int typIndex = getBaugruppenTypIndex(fahrzeug.typ);
    const bool mitFahrzeug = fahrzeug.isValid();
    if (!mitFahrzeug) {
        // The tree comes in the language of the article requests; so does the key.
        const auto sprache = m_baugruppen.constFind(getAnfrageSprache(GetArticles));
        if (sprache != m_baugruppen.constEnd()) {
            const auto liste = sprache->constFind(typIndex);
            if (liste != sprache->constEnd()) {
                // No request runs on this path, so success has to be reported by hand.
                ok = true;
                return *liste;
            }
        }
    }

    QJsonObject optionen;
    optionen.insert(QStringLiteral("enabled"), true);
    optionen.insert(QStringLiteral("assemblyGroupType"), getBaugruppenTyp(typIndex));
    optionen.insert(QStringLiteral("includeCompleteTree"), true);
    QJsonObject parameter;
    // No article records are wanted here, only the group counts, which are read from "counts"
    // inside "assemblyGroupFacets".
    parameter.insert(QStringLiteral("perPage"), 0);
    parameter.insert(QStringLiteral("assemblyGroupFacetOptions"), optionen);
    if (mitFahrzeug) {
        parameter.insert(QStringLiteral("linkageTargetType"), TecDocFahrzeug::getTypCode(fahrzeug.typ));
        parameter.insert(QStringLiteral("linkageTargetId"), fahrzeug.id);
    }

    const QJsonArray knoten =
        sendAnfrage(ok, GetArticles, parameter, { QStringLiteral("assemblyGroupFacets"), QStringLiteral("counts") });
    // After a failed exchange the connector may be gone (see sendRequest).
    if (!ok)
        return QList<TecDocBaugruppe>();

    QList<TecDocBaugruppe> liste;
    for (const QJsonValue &wert : knoten)
        liste << TecDocBaugruppe(fahrzeug.typ, wert.toObject());
    // An empty tree is not kept, so the next call asks the service again instead of repeating the
    // empty answer.
    if (!mitFahrzeug && !liste.isEmpty())
        m_baugruppen[getAnfrageSprache(GetArticles)].insert(typIndex, liste);
    return liste;
}

TecDocBaugruppe TecDocConnector::getVaterBaugruppe(bool &ok, int knotenId, int fahrzeugTyp)
{
    if (knotenId < 1)
        return TecDocBaugruppe();
    // Vehicle id 0 asks for the tree of the type as a whole, not for that of one vehicle.
    const QList<TecDocBaugruppe> baum = getBaugruppen(ok, TecDocFahrzeug::FahrzeugID(fahrzeugTyp, 0));
    if (!ok)
        return TecDocBaugruppe();
    return TecDocBaugruppe::findVaterBaugruppe(knotenId, baum);
}

// Returns the generic articles keyed by id, so iteration runs in ascending id order. Entries that
// are not valid are skipped, and if an id occurs twice the later entry replaces the earlier one.
QMap<int, TecDocGenerischerArtikel> TecDocConnector::getGenerischeArtikel(bool &ok, int linkageIndex)
{
    QJsonObject parameter;
    parameter.insert(QStringLiteral("articleCountry"), getLandCode());
    parameter.insert(QStringLiteral("linked"), false);
    // This operation spells the key "linking...", the article requests "linkage...".
    parameter.insert(QStringLiteral("linkingTargetType"), getLinkageTargetTyp(linkageIndex));
    parameter.insert(QStringLiteral("searchTreeNodes"), true);

    const QJsonDocument antwort = sendRequest(ok, createAnfrage(GetGenericArticles, parameter));
    QMap<int, TecDocGenerischerArtikel> artikel;
    for (const QJsonValue &wert : getAntwortArray(antwort, QStringList())) {
        const TecDocGenerischerArtikel generisch(wert.toObject());
        if (generisch.isValid())
            artikel.insert(generisch.getId(), generisch);
    }
    return artikel;
}
