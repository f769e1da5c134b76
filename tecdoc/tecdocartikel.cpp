/*
 * Turns one article object of a JSON answer into a record and gives filtered views of it. The
 * constructor reads the answer section by section; criteria pass through createKriterien, which
 * tidies texts, units and value lists, and are kept in groups. The views select from these groups
 * and merge equal names afterwards, so the stored groups stay as read. The information record is
 * created separately, under one mutex shared by the whole process. The connector is handed out
 * only on the thread noted at construction.
 */
#include "tecdoc/tecdocartikel.h"

#include "tecdoc/tecdocartikelinfo.h"
#include "tecdoc/tecdocconnector.h"
#include "tecdoc/tecdocjson.h"
#include "utils/tzdates.h"
#include "utils/tztexts.h"

#include <QHash>
#include <QJsonArray>
#include <QMutex>
#include <QThread>

#include <algorithm>

namespace {

// Guards the one-time creation of every article's information record, and
// every look at the record pointer while another thread may create it.
QMutex &artikelInfoMutex()
{
    // A local static is initialised once even when several threads arrive together. All records
    // share this one mutex, so hold it only for short steps such as creating or reading the
    // pointer.
    static QMutex mutex;
    return mutex;
}

// Criterion ids with a meaning for the reading (the catalogue's own numbers).
enum KriteriumId : int {
    // In "articleCriteria" this id is a marker and no value: leseKriterien starts the next group
    // there and stores nothing for it.
    Gruppentrenner = 8,
    Aufzaehlung = 3,
    JahrMonatVon = 20,
    JahrMonatBis = 21,
    Menge227 = 227,
    Masse491 = 491,
    OhneUmrechnung1634 = 1634
};

// The text split at every separator in turn; empty parts are dropped.
QStringList splitMehrfach(const QString &text, const QStringList &trenner)
{
    // Each round splits the parts the previous round left. "a,b;c" with "," and ";" gives "a" and
    // "b;c", then "a", "b" and "c". An empty text gives an empty list as soon as there is one
    // separator.
    QStringList teile{ text };
    for (const QString &t : trenner) {
        QStringList neu;
        for (const QString &teil : qAsConst(teile))
            neu << teil.split(t, Qt::SkipEmptyParts);
        teile = neu;
    }
    return teile;
}

// The constructor raises quantities below 1 to 1 with this test, so a stored 0 never reaches the
// views as a quantity.
bool istKleinerEins(const Menge &menge)
{
    return menge < Menge::getEins();
}

QString alsText(const QJsonValue &wert)
{
    return TecDocJson::toText(wert);
}

QList<TecDocArtikel::ArtikelVerweis> leseVerweise(const QJsonArray &array)
{
    // A missing key reads as an empty array and gives an empty list. Numbers sort as text, so for
    // one supplier "10" comes before "9", and positions in the list follow this order, not the
    // answer's.
    QList<TecDocArtikel::ArtikelVerweis> verweise;
    for (const QJsonValue &wert : array) {
        const QJsonObject o = wert.toObject();
        verweise.append({ TecDocJson::getInt(o, QStringLiteral("dataSupplierId")),
                          alsText(o.value(QStringLiteral("articleNumber"))) });
    }
    // By supplier, then by number: std::sort on QPair compares first, then second.
    std::sort(verweise.begin(), verweise.end());
    return verweise;
}

} // namespace

// ---------------------------------------------------------------------------
// Handle

bool TecDocArtikelWrapper::isSameObject(const TecDocArtikelWrapper &other) const
{
    // The base class must be named here: this method hides the inherited one, and an unqualified
    // call would call itself without end.
    return TzSmartPointer<TecDocArtikel>::isSameObject(other);
}

bool TecDocArtikelWrapper::isSameArtikel(const TecDocArtikelWrapper &other) const
{
    const TecDocArtikel *a = data();
    const TecDocArtikel *b = other.data();
    // An empty handle names no article, so two empty handles are not the same article either.
    // Numbers are compared exactly, with upper and lower case kept apart.
    if (!a || !b)
        return false;
    return a->getEinspeiserId() == b->getEinspeiserId() && a->getArtikelNummer() == b->getArtikelNummer();
}

// ---------------------------------------------------------------------------
// Criterion

QString TecDocArtikel::Kriterium::getName() const
{
    // This name is also the key for zusammenfassen and for the search by name, so criteria with
    // different long descriptions but one short description count as the same.
    return kurzBeschreibung.isEmpty() ? beschreibung : kurzBeschreibung;
}

QString TecDocArtikel::Kriterium::getWerteText(bool grossAnfang) const
{
    // A QSet has no dependable order; sorting makes the text the same on every call, which the
    // comparison in hasKriterium relies on. The order is by text, so "10" stands before "9".
    QStringList liste;
    for (const QString &wert : werte) {
        if (!wert.isEmpty())
            liste << wert;
    }
    std::sort(liste.begin(), liste.end());
    const QString text = Tz::joinStringList(liste, true, false, 0, false);
    return grossAnfang ? Tz::firstLetterUpper(text) : text;
}

QList<TecDocArtikel::Kriterium> TecDocArtikel::createKriterien(int id, const QString &beschreibung,
                                                               const QString &kurzBeschreibung, const QString &wert,
                                                               const QString &einheit)
{
    // Without a description there would be no name to show or to merge by, so such a criterion
    // gives no record.
    if (beschreibung.isEmpty())
        return {};

    QString unit = einheit;
    // Only values with a unit are rewritten as numbers. Id 491 is treated as millimetres whatever
    // the answer says; id 1634 keeps its number text as delivered, but its unit is still appended
    // below.
    bool umrechnen = !unit.isEmpty();
    if (id == Masse491) {
        unit = QStringLiteral("mm");
        umrechnen = true;
    } else if (id == OhneUmrechnung1634) {
        umrechnen = false;
    }

    QString text = beschreibung;
    // The unit is appended to the value further down, so it leaves the description: "Length [mm]"
    // becomes "Length ", and simplified() then drops the blank at the end.
    text.remove(QLatin1Char('[') + unit + QLatin1Char(']'), Qt::CaseSensitive);
    Kriterium vorlage;
    vorlage.id = id;
    vorlage.beschreibung = Tz::firstLetterUpper(text.simplified());
    vorlage.kurzBeschreibung = Tz::firstLetterUpper(kurzBeschreibung.simplified());
    QString w = wert.simplified();

    if (umrechnen) {
        // A value that is no number (a thread size, a range) keeps its text:
        // written as a number it would read 0.
        const Menge menge(w);
        if (menge.isValid())
            w = menge.toString(Menge::KeinText, -1);
    }

    if (id == JahrMonatVon || id == JahrMonatBis)
        w = Tz::monthYearToString(TecDocFahrzeug::parseJahrMonat(w), 0);

    switch (id) {
    case 33:
    case 289:
    case 432:
    case 919:
    case 991:
    case 992:
        // Upper case also prepares the dimension split below for 289, 432, 991 and 992: "200x50mm"
        // arrives there as "200X50MM".
        w = TecDocJson::ohneLeerzeichen(w).toUpper();
        break;
    case 122:
    case 649:
        w = w.toUpper();
        break;
    default:
        break;
    }

    // Dimensions such as "200X50MM" become "200 x 50".
    if (id == 289 || id == 432 || id == 991 || id == 992) {
        QStringList teile;
        for (QString teil : splitMehrfach(w, { QStringLiteral("X"), QStringLiteral("x") })) {
            teil = teil.trimmed();
            // The unit text goes because the unit is appended once to the joined result. With unit
            // "mm", "200X50.5MM" splits into "200" and "50.5MM", becomes "200 x 50,5" and ends as
            // "200 x 50,5 mm".
            teil.remove(QStringLiteral("MM"), Qt::CaseInsensitive);
            teil.replace(QLatin1Char('.'), QLatin1Char(','));
            teile << teil;
        }
        w = teile.join(QStringLiteral(" x "));
    }

    // With an empty unit, simplified() removes the blank added here.
    w = (w + QLatin1Char(' ') + unit).simplified();

    QStringList trenner;
    if (id == Aufzaehlung)
        trenner = QStringList{ QStringLiteral(",") };
    else if (id == 33 || id == 232 || id == 410 || id == 494 || id == 1197)
        trenner = QStringList{ QStringLiteral(","), QStringLiteral(";"), QStringLiteral("+"), QStringLiteral("/"),
                               QStringLiteral("|") };

    // Without separators the criterion is kept even when its value is empty; getWerteText leaves
    // the empty value out later.
    if (trenner.isEmpty()) {
        vorlage.werte.insert(w);
        return { vorlage };
    }
    // Each part becomes a criterion of its own with the same id and names: id 33 with "A/B+C"
    // gives three, for "A", "B" and "C". A text that holds nothing but separators gives none. The
    // merged views bring the parts together again.
    QList<Kriterium> kriterien;
    for (const QString &teil : splitMehrfach(w, trenner)) {
        Kriterium k = vorlage;
        k.werte.insert(teil.simplified());
        kriterien << k;
    }
    return kriterien;
}

QList<TecDocArtikel::Kriterium> TecDocArtikel::zusammenfassen(const QList<Kriterium> &kriterien)
{
    QList<Kriterium> ergebnis;
    // Maps a name to its index in ergebnis. Entries are only appended, so an index stays valid and
    // the order of first appearance is kept.
    QHash<QString, int> position;
    for (const Kriterium &k : kriterien) {
        const QString name = k.getName();
        const auto it = position.constFind(name);
        if (it == position.constEnd()) {
            position.insert(name, ergebnis.size());
            ergebnis << k;
            continue;
        }
        // The merged entry keeps the id and descriptions of the first criterion and takes only the
        // value text of later ones. As the values are a set, a repeated text is stored once.
        const QString text = k.getWerteText(false);
        if (!text.isEmpty())
            ergebnis[*it].werte.insert(text);
    }
    return ergebnis;
}

// ---------------------------------------------------------------------------
// Reading

Menge TecDocArtikel::getPreisEinheitZuSchluessel(int schluessel)
{
    // The key selects how many pieces a price covers: key 3 means the price is for 1000 pieces.
    // Unknown keys fall back to 1, so getPreis always has a divisor that is not zero.
    static const QMap<int, const char *> einheiten{ { 1, "1" },   { 2, "100" }, { 3, "1000" }, { 4, "2" },
                                                    { 5, "10" },  { 6, "20" },  { 7, "25" },   { 8, "75" },
                                                    { 9, "5" },   { 10, "50" }, { 11, "4" },   { 12, "16" },
                                                    { 13, "200" } };
    return Menge(QString::fromLatin1(einheiten.value(schluessel, "1")), Menge::Stueck);
}

QList<int> TecDocArtikel::getBildGroessen()
{
    // leseBilder builds the key names "imageURL50", "imageURL100" and so on from this list, so a
    // size missing here is never read from the answer.
    return { 50, 100, 200, 400, 800, 1600, 3200 };
}

// The order of the steps matters: the status is read before the part-list graphic is asked for,
// and the criteria before the article quantity is taken from them. The connector's thread is noted
// now, so that getConnector can compare threads later without touching the connector.
TecDocArtikel::TecDocArtikel(int pelmoraArtikelId, const QJsonObject &json, TecDocConnector *connector)
    : m_connector(connector), m_connectorThread(connector ? connector->thread() : nullptr)
{
    m_einspeiserId = TecDocJson::getInt(json, QStringLiteral("dataSupplierId"));
    m_herstellerName = TecDocJson::getString(json, QStringLiteral("mfrName"));
    m_artikelNummer = TecDocJson::getString(json, QStringLiteral("articleNumber"));

    const QJsonArray generisch = json.value(QStringLiteral("genericArticles")).toArray();
    if (!generisch.isEmpty()) {
        // Only the first generic article counts. Without one the legacy id stays 0, and the
        // quantity step near the end is skipped.
        const QJsonObject erster = generisch.first().toObject();
        m_legacyArtikelId = TecDocJson::getInt(erster, QStringLiteral("legacyArticleId"));
        m_generischerArtikelId = TecDocJson::getInt(erster, QStringLiteral("genericArticleId"));
        m_generischerArtikelName = TecDocJson::getString(erster, QStringLiteral("genericArticleDescription"));
    }

    const QJsonObject misc = json.value(QStringLiteral("misc")).toObject();
    m_statusId = TecDocJson::getInt(misc, QStringLiteral("articleStatusId"));
    // Status 1 leaves the description empty, in step with hasStatusHinweis, which reports every
    // other status.
    if (m_statusId != 1)
        m_statusBeschreibung =
            Tz::firstLetterUpper(TecDocJson::getString(misc, QStringLiteral("articleStatusDescription")));
    m_mengeProTeilProPackung = Menge(alsText(misc.value(QStringLiteral("quantityPerPartPerPackage"))));
    if (istKleinerEins(m_mengeProTeilProPackung))
        m_mengeProTeilProPackung = Menge::getEins();
    m_mengeProPackung = Menge(alsText(misc.value(QStringLiteral("quantityPerPackage"))));
    if (istKleinerEins(m_mengeProPackung))
        m_mengeProPackung = Menge::getEins();

    leseKriterien(json);

    const QJsonArray preise = json.value(QStringLiteral("prices")).toArray();
    for (const QJsonValue &wert : preise) {
        const QJsonObject preis = wert.toObject();
        // Only price kind 1 is used, and the loop runs on, so the last such price wins. Without
        // one, the price unit keeps its default of 1.
        if (TecDocJson::getInt(preis, QStringLiteral("kindOfPriceKey")) != 1)
            continue;
        m_preis = Preis::fromCentString(alsText(preis.value(QStringLiteral("priceCents"))));
        m_preisEinheit = getPreisEinheitZuSchluessel(TecDocJson::getInt(preis, QStringLiteral("priceUnitKey")));
    }

    for (const QJsonValue &wert : json.value(QStringLiteral("gtins")).toArray())
        m_eanNummern << alsText(wert);

    for (const QJsonValue &wert : json.value(QStringLiteral("oemNumbers")).toArray()) {
        const QJsonObject oe = wert.toObject();
        // The index operator creates the list at a manufacturer's first number. The map is ordered
        // by key, so getOeHersteller returns the names sorted.
        m_oeNummern[TecDocJson::getString(oe, QStringLiteral("mfrName"))]
            << alsText(oe.value(QStringLiteral("articleNumber")));
    }

    for (const QJsonValue &wert : json.value(QStringLiteral("tradeNumbers")).toArray())
        m_handelsNummern << alsText(wert);

    for (const QJsonValue &wert : json.value(QStringLiteral("partsList")).toArray()) {
        const QString nummer = alsText(wert.toObject().value(QStringLiteral("articleNumber")));
        if (!nummer.isEmpty())
            m_stuecklistenNummern << nummer;
    }

    for (const QJsonValue &wert : json.value(QStringLiteral("pdfs")).toArray()) {
        const QJsonObject pdf = wert.toObject();
        Dokument dokument;
        dokument.name = TecDocJson::getString(pdf, QStringLiteral("fileName"));
        dokument.beschreibung = TecDocJson::getString(pdf, QStringLiteral("headerDescription"));
        // fromUserInput adds a missing scheme and gives an invalid URL for text it cannot use. The
        // check below then drops the document, which keeps the promise that a stored Dokument has
        // a valid address.
        dokument.url = QUrl::fromUserInput(TecDocJson::getString(pdf, QStringLiteral("url")));
        if (dokument.url.isValid())
            m_dokumente << dokument;
    }

    leseBilder(json.value(QStringLiteral("images")).toArray());

    m_ersetzteArtikel = leseVerweise(json.value(QStringLiteral("replacesArticles")).toArray());
    m_ersetztDurchArtikel = leseVerweise(json.value(QStringLiteral("replacedByArticles")).toArray());

    for (const QJsonValue &wert : json.value(QStringLiteral("articleText")).toArray()) {
        const QJsonObject info = wert.toObject();
        const QJsonValue text = info.value(QStringLiteral("text"));
        // The text may come as an array of lines or as one string. Any other type leaves the text
        // empty, but the entry with its description is still kept.
        QStringList zeilen;
        if (text.isArray()) {
            for (const QJsonValue &zeile : text.toArray())
                zeilen << zeile.toString();
        } else if (text.isString()) {
            zeilen << text.toString();
        }
        m_artikelTexte.append({ TecDocJson::getString(info, QStringLiteral("informationTypeDescription")),
                                zeilen.join(QLatin1Char('\n')) });
    }

    ladeStuecklistenGrafik();

    // Criterion 227 sets the article quantity: a value of 4 gives 4, a value of 0 is raised to 1.
    // The basket starts with the same quantity, and setWarenkorbMenge changes only the basket's
    // copy later.
    if (m_legacyArtikelId > 0) {
        if (hasKriterium(Menge227))
            m_menge = Menge(getKriteriumText(Menge227));
        if (istKleinerEins(m_menge))
            m_menge = Menge::getEins();
        m_warenkorbMenge = m_menge;
    }

    if (pelmoraArtikelId > 0)
        artikelInfo(pelmoraArtikelId);
}

TecDocArtikel::~TecDocArtikel()
{
    // The record owns its information record, so pointers from getArtikelInfo end with it. The
    // destructor stands here because the header only declares ArtikelInfo, and delete needs the
    // complete type.
    delete m_artikelInfo;
}

void TecDocArtikel::leseKriterien(const QJsonObject &json)
{
    const auto lese = [this](const QJsonObject &k) {
        const int id = TecDocJson::getInt(k, QStringLiteral("criteriaId"));
        const QList<Kriterium> kriterien = createKriterien(
            id, Tz::firstLetterUpper(TecDocJson::getString(k, QStringLiteral("criteriaDescription"))),
            Tz::firstLetterUpper(TecDocJson::getString(k, QStringLiteral("criteriaAbbrDescription"))),
            alsText(k.value(QStringLiteral("formattedValue"))),
            k.value(QStringLiteral("criteriaUnitDescription")).toString());
        // The mark is kept per id, not per criterion: one occurrence flagged for immediate display
        // makes every criterion with that id count as such, in all groups.
        if (k.value(QStringLiteral("immediateDisplay")).toBool(false))
            m_sofortKriterien.insert(id);
        return kriterien;
    };

    // The group number counts from 1 and lists are created only when a criterion needs them. For
    // A, separator, separator, B the groups are [A], [] and [B]; a separator at the end adds none.
    int gruppe = 1;
    for (const QJsonValue &wert : json.value(QStringLiteral("articleCriteria")).toArray()) {
        const QJsonObject k = wert.toObject();
        if (TecDocJson::getInt(k, QStringLiteral("criteriaId")) == Gruppentrenner) {
            ++gruppe;
            continue;
        }
        const QList<Kriterium> kriterien = lese(k);
        while (m_kriterienGruppen.size() < gruppe)
            m_kriterienGruppen.append(QList<Kriterium>());
        m_kriterienGruppen[gruppe - 1] << kriterien;
    }

    // Every linkage becomes a group of its own behind the article's groups, even when it has no
    // criteria.
    for (const QJsonValue &wert : json.value(QStringLiteral("linkages")).toArray()) {
        QList<Kriterium> verknuepfung;
        for (const QJsonValue &k : wert.toObject().value(QStringLiteral("linkageCriteria")).toArray())
            verknuepfung << lese(k.toObject());
        m_kriterienGruppen.append(verknuepfung);
    }
}

void TecDocArtikel::leseBilder(const QJsonArray &bilder)
{
    const QList<int> groessen = getBildGroessen();
    const auto url = [](const QJsonObject &o, int groesse) {
        return QUrl::fromUserInput(
            TecDocJson::getString(o, QStringLiteral("imageURL") + QString::number(groesse)));
    };

    for (const QJsonValue &wert : bilder) {
        const QJsonObject o = wert.toObject();
        const QString name = TecDocJson::getString(o, QStringLiteral("fileName")).trimmed();
        const QString beschreibung = TecDocJson::getString(o, QStringLiteral("headerDescription")).trimmed();

        if (TecDocJson::getInt(o, QStringLiteral("headerKey")) == 16) {
            // The frames of a 360-degree set arrive as separate entries with the same file name. A
            // known set is taken out, extended and appended again, so it moves to the end of the
            // list but is never stored twice. Frames 1 and 2 in size 400 end up as two entries
            // under urls[400].
            Bild360 satz;
            for (int i = 0; i < m_bilder360.size(); ++i) {
                if (m_bilder360.at(i).name == name) {
                    satz = m_bilder360.takeAt(i);
                    break;
                }
            }
            satz.name = name;
            satz.beschreibung = beschreibung;
            satz.anzahlFrames = TecDocJson::getInt(o, QStringLiteral("totalFrames"));
            const int frame = TecDocJson::getInt(o, QStringLiteral("frame"));
            for (int groesse : groessen) {
                const QUrl u = url(o, groesse);
                // The size's map is created only for a valid address, so a size never stands there
                // without a frame. A frame number that comes again replaces the earlier address.
                if (u.isValid())
                    satz.urls[groesse].insert(frame, u);
            }
            if (!satz.urls.isEmpty())
                m_bilder360 << satz;
            continue;
        }

        Bild bild;
        bild.name = name;
        bild.beschreibung = beschreibung;
        for (int groesse : groessen) {
            const QUrl u = url(o, groesse);
            // Sizes without a usable address are left out, and an image left with no size at all
            // is dropped below, so Bild::urls is never empty.
            if (u.isValid())
                bild.urls.insert(groesse, u);
        }
        if (!bild.urls.isEmpty())
            m_bilder << bild;
    }
}

// ---------------------------------------------------------------------------
// Views

Menge TecDocArtikel::getVerpackungsMenge() const
{
    const Menge eins = Menge::getEins();
    if (!(m_mengeProTeilProPackung > eins) && !(m_mengeProPackung > eins))
        return eins;
    return m_mengeProPackung > m_mengeProTeilProPackung ? m_mengeProPackung : m_mengeProTeilProPackung;
}

Preis TecDocArtikel::getPreis(int art) const
{
    if (art == 1)
        return m_preis;
    // The catalogue price covers m_preisEinheit pieces: 50.00 with price-unit key 2 is divided by
    // 100 and gives 0.50 per piece. Rounding comes after the division, so its error is not
    // multiplied.
    Preis stueck = m_preis / m_preisEinheit;
    return stueck.runden(2);
}

QList<TecDocArtikel::Kriterium> TecDocArtikel::getKriterien(bool zusammenfassen) const
{
    // Merging works inside each group, so a name found in two groups appears twice in the flat
    // list. The static method needs its class name here because the parameter of the same name
    // hides it.
    QList<Kriterium> liste;
    for (const QList<Kriterium> &gruppe : m_kriterienGruppen)
        liste << (zusammenfassen ? TecDocArtikel::zusammenfassen(gruppe) : gruppe);
    return liste;
}

QList<QList<TecDocArtikel::Kriterium>> TecDocArtikel::getKriterienGruppen(bool nurSofort, bool zusammenfassen) const
{
    QList<QList<Kriterium>> gruppen;
    for (const QList<Kriterium> &gruppe : m_kriterienGruppen) {
        QList<Kriterium> auswahl;
        // The selection comes before the merge; otherwise values of criteria not meant for
        // immediate display could slip into a shown entry of the same name. Empty groups are
        // dropped, so positions here need not match getAlleKriterienGruppen.
        for (const Kriterium &k : gruppe) {
            if (!nurSofort || m_sofortKriterien.contains(k.id))
                auswahl << k;
        }
        if (auswahl.isEmpty())
            continue;
        gruppen << (zusammenfassen ? TecDocArtikel::zusammenfassen(auswahl) : auswahl);
    }
    return gruppen;
}

QList<TecDocArtikel::Kriterium> TecDocArtikel::getKriterienListe(bool nurSofort, bool zusammenfassen) const
{
    QList<Kriterium> liste;
    for (const QList<Kriterium> &gruppe : getKriterienGruppen(nurSofort, zusammenfassen))
        liste << gruppe;
    return liste;
}

QString TecDocArtikel::getKriteriumText(int id) const
{
    // The first group with a match decides, and values of the same criterion in later groups are
    // not added. The id compared is that of the first criterion merged under a name.
    for (const Kriterium &k : getKriterien(true)) {
        if (k.id == id)
            return k.getWerteText(true);
    }
    return QString();
}

bool TecDocArtikel::hasKriterium(int id) const
{
    for (const QList<Kriterium> &gruppe : m_kriterienGruppen) {
        for (const Kriterium &k : gruppe) {
            if (k.id == id)
                return true;
        }
    }
    return false;
}

bool TecDocArtikel::hasKriterium(const QString &name, const QString &wert) const
{
    for (const QList<Kriterium> &gruppe : m_kriterienGruppen) {
        for (const Kriterium &k : gruppe) {
            // The name must match exactly, the value in any case. Criteria are compared as stored,
            // unmerged: a list "A,B" of id 33 is found by "a" or by "b", but not by "A, B".
            if (k.getName() == name && k.getWerteText(false).compare(wert, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Information record and connector

TecDocArtikel::ArtikelInfo *TecDocArtikel::artikelInfo(int pelmoraArtikelId)
{
    // The id is applied only when this call creates the record; a later call with another id
    // returns the existing record unchanged. The lock covers the creation, not the later use of
    // the returned pointer.
    QMutexLocker lock(&artikelInfoMutex());
    if (!m_artikelInfo) {
        m_artikelInfo = new ArtikelInfo();
        if (pelmoraArtikelId > 0)
            m_artikelInfo->setPelmoraArtikelId(pelmoraArtikelId);
    }
    return m_artikelInfo;
}

TecDocArtikel::ArtikelInfo *TecDocArtikel::getArtikelInfo()
{
    // With 0 a new record gets no article id here, so hasArtikelInfo goes on answering false until
    // a positive id is set.
    return artikelInfo(0);
}

bool TecDocArtikel::hasArtikelInfo(bool mitDaten)
{
    // This question never creates the record, unlike getArtikelInfo.
    ArtikelInfo *info = nullptr;
    {
        // The pointer is read under the lock that guards its creation, so a
        // record another thread is creating right now is never half seen.
        QMutexLocker lock(&artikelInfoMutex());
        info = m_artikelInfo;
    }
    if (!info || info->getPelmoraArtikelId() <= 0)
        return false;
    // getArtikelInfo takes the same mutex, which is not recursive. The block above must therefore
    // have released it, or this call would wait for itself forever.
    return mitDaten ? getArtikelInfo()->hasDaten() : true;
}

// A record built without a connector has no connector thread either and gets null on every thread.
// On the right thread the QPointer gives null once the connector has been destroyed, so callers
// must test the result each time.
TecDocConnector *TecDocArtikel::getConnector() const
{
    // Only the connector's own thread may use it; there the pointer also
    // tells reliably whether the connector still exists.
    if (!m_connectorThread || QThread::currentThread() != m_connectorThread)
        return nullptr;
    return m_connector.data();
}
