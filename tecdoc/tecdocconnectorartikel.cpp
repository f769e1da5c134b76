// Article searches of TecDocConnector: every search ends in getArtikelListe,
// which reads all pages of "getArticles" and builds one record per article.

#include "tecdoc/tecdocconnector.h"

#include "tecdoc/tecdocartikelinfo.h"

#include <QJsonArray>
#include <QPointer>

#include <algorithm>

namespace {

// Each lookup turns its arguments into a JSON parameter object, adds a vehicle or motor through
// setLinkage where one applies, and hands it to getArtikelListe. Lookups by number or id pick one
// record from that list, and the criteria lookup compares two such records. Waiting for the
// service runs events, so the user may leave the wait or the connector may be deleted halfway.
// Methods that need the connector again after a wait therefore create a QPointer and a Suchlauf
// beforehand and test them before touching members.
void setLinkage(QJsonObject &parameter, const QString &typ, int id)
{
    parameter.insert(QStringLiteral("linkageTargetType"), typ);
    parameter.insert(QStringLiteral("linkageTargetId"), id);
}

} // namespace

QString TecDocConnector::getSortierungsFeld(int sortierung)
{
    switch (sortierung) {
    case NachHersteller:
        return QStringLiteral("mfrName");
    case NachGenerischemArtikel:
        return QStringLiteral("genericArticleName");
    default:
        return QString();
    }
}

QString TecDocConnector::getSuchArt(int art)
{
    static const char *const arten[] = { "exact", "prefix", "suffix", "prefix_or_suffix" };
    // The upper bound follows the table: 0 gives "exact", 3 gives "prefix_or_suffix", and -1 or 4
    // gives a null string instead of reading outside it.
    if (art < 0 || art >= int(sizeof(arten) / sizeof(arten[0])))
        return QString();
    return QString::fromLatin1(arten[art]);
}

// The parameter object is a copy, so the additions made here do not reach the caller. An empty
// einspeiserIds means no supplier filter at all, not an empty result: a caller whose own filter
// came out empty has to stop before calling.
QList<TecDocArtikelWrapper> TecDocConnector::getArtikelListe(bool &ok, QJsonObject parameter, int sortierung,
                                                             const QList<int> &einspeiserIds)
{
    parameter.insert(QStringLiteral("includeAll"), true);
    if (!einspeiserIds.isEmpty()) {
        QList<int> ids = einspeiserIds;
        // The ids {9, 3} and {3, 9} thus send the same array [3, 9].
        std::sort(ids.begin(), ids.end());
        QJsonArray array;
        for (int id : qAsConst(ids))
            array.append(id);
        parameter.insert(QStringLiteral("dataSupplierIds"), array);
    }
    parameter.insert(QStringLiteral("sort"), QJsonObject{ { QStringLiteral("field"), getSortierungsFeld(sortierung) } });

    QPointer<TecDocConnector> self(this);
    // Both guards must exist before the request, because the wait inside it can already be left or
    // outlast the connector.
    const Suchlauf suchlauf(this);
    const QJsonArray artikel = sendSeitenAnfrage(ok, GetArticles, parameter);

    QList<TecDocArtikelWrapper> liste;
    for (const QJsonValue &wert : artikel) {
        // Building a record may ask for its part list, and the events
        // processed meanwhile may end the search or the connector itself.
        if (!self)
            break;
        liste << TecDocArtikelWrapper(new TecDocArtikel(0, wert.toObject(), this));
        // The order matters: m_stop belongs to a connector that may be gone, so self is tested
        // first. A stop keeps the records built so far, while a left wait discards them below.
        if (!self || m_stop || suchlauf.isVerlassen())
            break;
    }
    // A record's wait the user left ends the whole list: none of it is shown
    // as if it were the answer.
    if (suchlauf.isVerlassen()) {
        ok = false;
        return QList<TecDocArtikelWrapper>();
    }
    return liste;
}

QList<TecDocArtikelWrapper> TecDocConnector::searchArtikel(bool &ok, int suchTyp, bool exakt, const QString &text,
                                                           const QList<int> &einspeiserIds,
                                                           const TecDocFahrzeug::FahrzeugID &fahrzeug, int motorId)
{
    if (suchTyp == SucheArtikelId) {
        // An id search uses the text alone; match type, suppliers, vehicle and motor play no part.
        // The text " 4711 " becomes 4711, and text that is no number becomes 0.
        const TecDocArtikelWrapper artikel = getArtikelByID(ok, text.trimmed().toInt(), 0);
        if (artikel.isNull())
            return QList<TecDocArtikelWrapper>();
        return { artikel };
    }

    QJsonObject parameter;
    parameter.insert(QStringLiteral("searchQuery"), text);
    parameter.insert(QStringLiteral("searchType"), suchTyp);
    parameter.insert(QStringLiteral("searchMatchType"), getSuchArt(exakt ? 0 : 3));
    // A motor takes precedence: with motorId 12 the vehicle is ignored even if it is valid. With
    // neither, the search is not tied to a linkage.
    if (motorId >= 1)
        setLinkage(parameter, getLinkageTargetTyp(5), motorId);
    else if (fahrzeug.isValid())
        setLinkage(parameter, TecDocFahrzeug::getTypCode(fahrzeug.typ), fahrzeug.id);
    return getArtikelListe(ok, parameter, NachHersteller, einspeiserIds);
}

// Finds one article by its exact number at one supplier, and returns a null wrapper when no record
// came back. A linkageIndex of -1 leaves the linkage out of the request.
TecDocArtikelWrapper TecDocConnector::getArtikel(bool &ok, int pelmoraArtikelId, const QString &artikelNummer,
                                                 int einspeiserId, int linkageIndex, int linkageId)
{
    if (artikelNummer.isEmpty()) {
        setFehler(ArtikelnummerFehlt);
        return TecDocArtikelWrapper();
    }

    QJsonObject parameter;
    parameter.insert(QStringLiteral("searchQuery"), artikelNummer);
    parameter.insert(QStringLiteral("searchType"), SucheArtikelnummer);
    parameter.insert(QStringLiteral("searchMatchType"), getSuchArt(0));
    if (linkageIndex != -1)
        setLinkage(parameter, getLinkageTargetTyp(linkageIndex), linkageId);

    const QList<TecDocArtikelWrapper> liste = getArtikelListe(ok, parameter, NachHersteller, { einspeiserId });
    if (liste.isEmpty())
        return TecDocArtikelWrapper();

    // The service matches without regard to case; the number as written wins.
    TecDocArtikelWrapper gewaehlt = liste.first();
    // For "ab12", a list of "AB12" and "ab12" yields the second record. If no spelling is
    // identical, the first record stays chosen.
    for (const TecDocArtikelWrapper &artikel : liste) {
        if (artikel->getArtikelNummer() == artikelNummer) {
            gewaehlt = artikel;
            break;
        }
    }
    gewaehlt->getArtikelInfo()->setPelmoraArtikelId(pelmoraArtikelId);
    return gewaehlt;
}

// Lists the articles of one tree node as far as the presets in vorgaben allow: a hidden node gives
// an empty list without an article request, and preset suppliers narrow those asked for.
// restriktion is optional and may be null.
QList<TecDocArtikelWrapper> TecDocConnector::getArtikelZuBaugruppe(bool &ok, int baugruppeId,
                                                                   const TecDocFahrzeug::FahrzeugID &fahrzeug,
                                                                   int motorId,
                                                                   const TecDocBaugruppe::Vorgaben &vorgaben,
                                                                   const QList<int> &einspeiserIds,
                                                                   bool *restriktion)
{
    // Set before the first exit, so a left wait or a hidden node reports a restriction. Once the
    // preset suppliers are known, the value depends on whether there are any.
    if (restriktion)
        *restriktion = true;

    // One walk up the tree answers both questions; it may load the tree of
    // the vehicle type, and the connector may end while it waits. A wait
    // for the tree that the user left ends the search: the articles are not
    // asked for after it.
    QPointer<TecDocConnector> self(this);
    const Suchlauf suchlauf(this);
    const TecDocBaugruppe::Vorgabe naechste = TecDocBaugruppe::findVorgabe(fahrzeug.typ, baugruppeId, vorgaben, this);
    if (!self || suchlauf.isVerlassen()) {
        ok = false;
        return QList<TecDocArtikelWrapper>();
    }
    if (TecDocBaugruppe::getEffektiverStatus(baugruppeId, vorgaben, naechste) == TecDocBaugruppe::Ausgeblendet)
        return QList<TecDocArtikelWrapper>();
    const QList<int> vorgabe = TecDocBaugruppe::getVorgabeEinspeiser(baugruppeId, vorgaben, naechste);
    if (restriktion)
        *restriktion = !vorgabe.isEmpty();

    // Without requested suppliers the preset ones apply, and without preset ones the requested
    // ones do. With both, the intersection counts: requested {3, 5, 9} and preset {5, 9, 12} give
    // {5, 9}.
    QList<int> filter;
    if (einspeiserIds.isEmpty()) {
        filter = vorgabe;
    } else if (!vorgabe.isEmpty()) {
        for (int id : einspeiserIds) {
            if (vorgabe.contains(id))
                filter << id;
        }
        // This exit is essential: getArtikelListe reads an empty filter as no filter, so requested
        // {3} against preset {5} would otherwise bring the articles of every supplier.
        if (filter.isEmpty())
            return QList<TecDocArtikelWrapper>();
    } else {
        filter = einspeiserIds;
    }

    QJsonObject parameter;
    parameter.insert(QStringLiteral("assemblyGroupNodeIds"), baugruppeId);
    if (motorId >= 1)
        setLinkage(parameter, getLinkageTargetTyp(5), motorId);
    else
        setLinkage(parameter, TecDocFahrzeug::getTypCode(fahrzeug.typ), fahrzeug.id);
    return getArtikelListe(ok, parameter, NachHersteller, filter);
}

// The records are requested in manufacturer order, not in the order of artikelIds, so callers
// should match them by id and not by position.
QList<TecDocArtikelWrapper> TecDocConnector::getArtikelByIDs(bool &ok, const QList<int> &artikelIds,
                                                             int linkageIndex, int linkageId)
{
    QJsonArray ids;
    for (int id : artikelIds)
        ids.append(id);
    QJsonObject parameter;
    parameter.insert(QStringLiteral("legacyArticleIds"), ids);
    if (linkageIndex != -1)
        setLinkage(parameter, getLinkageTargetTyp(linkageIndex), linkageId);
    return getArtikelListe(ok, parameter, NachHersteller, QList<int>());
}

TecDocArtikelWrapper TecDocConnector::getArtikelByID(bool &ok, int artikelId, int pelmoraArtikelId, int linkageIndex,
                                                     int linkageId)
{
    const QList<TecDocArtikelWrapper> liste = getArtikelByIDs(ok, { artikelId }, linkageIndex, linkageId);
    if (liste.isEmpty())
        return TecDocArtikelWrapper();
    const TecDocArtikelWrapper artikel = liste.first();
    if (artikel.isNotNull())
        artikel->getArtikelInfo()->setPelmoraArtikelId(pelmoraArtikelId);
    return artikel;
}

// Searches for articles that list this article's number as a comparison number, from any supplier.
// The generic article id keeps out other kinds of parts that happen to refer to the same number.
QList<TecDocArtikelWrapper> TecDocConnector::getErsatzArtikel(bool &ok, const TecDocArtikelWrapper &artikel)
{
    // A handle without article has nothing to be replaced.
    if (artikel.isNull()) {
        ok = false;
        return QList<TecDocArtikelWrapper>();
    }
    QJsonObject parameter;
    parameter.insert(QStringLiteral("searchQuery"), artikel->getArtikelNummer());
    parameter.insert(QStringLiteral("searchType"), SucheVergleichsnummer);
    parameter.insert(QStringLiteral("searchMatchType"), getSuchArt(0));
    parameter.insert(QStringLiteral("genericArticleIds"), artikel->getGenerischerArtikelId());
    return getArtikelListe(ok, parameter, NachHersteller, QList<int>());
}

QList<TecDocArtikel::Kriterium> TecDocConnector::getFahrzeugKriterien(bool &ok, int artikelId,
                                                                      const TecDocFahrzeug::FahrzeugID &fahrzeug)
{
    // For the three types named below the type value itself serves as linkage index; the remaining
    // types share 7.
    int linkageIndex = 7;
    switch (fahrzeug.typ) {
    case TecDocFahrzeug::PKW:
    case TecDocFahrzeug::NKW:
    case TecDocFahrzeug::TypL:
        linkageIndex = fahrzeug.typ;
        break;
    default:
        break;
    }
    return getFahrzeugKriterien(ok, artikelId, linkageIndex, fahrzeug.id, nullptr);
}

// Gets the criteria that apply only in connection with the given linkage, by loading the article
// twice, without and with it, and subtracting the first set from the second. abbrechen may be
// null; it is read once, between the two requests.
QList<TecDocArtikel::Kriterium> TecDocConnector::getFahrzeugKriterien(bool &ok, int artikelId, int linkageIndex,
                                                                      int linkageId, const bool *abbrechen)
{
    QPointer<TecDocConnector> self(this);
    const Suchlauf suchlauf(this);
    const TecDocArtikelWrapper ohne = getArtikelByID(ok, artikelId, 0);
    if (!self || (abbrechen && *abbrechen))
        return QList<TecDocArtikel::Kriterium>();
    // Without the article's own criteria those of the vehicle cannot be
    // told apart: a failure is no article without hints.
    if (suchlauf.isVerlassen() || !ok) {
        ok = false;
        return QList<TecDocArtikel::Kriterium>();
    }
    // This request overwrites ok, which is why the result of the first one had to be checked
    // before.
    const TecDocArtikelWrapper mit = getArtikelByID(ok, artikelId, 0, linkageIndex, linkageId);
    if (!self || suchlauf.isVerlassen()) {
        ok = false;
        return QList<TecDocArtikel::Kriterium>();
    }

    const bool ohneDa = ohne.isNotNull() && ohne->getLegacyArtikelId() > 0;
    const bool mitDa = mit.isNotNull() && mit->getLegacyArtikelId() > 0;
    QList<TecDocArtikel::Kriterium> kriterien;
    // Both records are needed: if either is missing, the list stays empty, since criteria without
    // a counterpart could not be attributed to the vehicle.
    if (ohneDa && mitDa)
        kriterien = mit->getKriterien(false);
    if (ohneDa) {
        // With criteria {A, B, C} for the vehicle and {A, C} for the article alone, {B} remains.
        // removeAll also drops repeated equal entries.
        for (const TecDocArtikel::Kriterium &k : ohne->getKriterien(false))
            kriterien.removeAll(k);
    }
    return kriterien;
}
