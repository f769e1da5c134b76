/*
 * Hands out one settings object per thread from a registry guarded by a mutex and counts the
 * owners that hold it. The object loads its JSON from the store once, when it is created; after
 * that the getters read this copy in memory, with a default for a missing value, and the setters
 * change only the copy. Changes reach the store through save(), which addFilterNutzung() calls
 * itself and the other setters leave to the caller. Releasing the last use deletes the object
 * without saving, so whatever is unsaved then is lost.
 */
#include "tecdoc/tecdocsettings.h"

#include "tecdoc/tecdocjson.h"
#include "utils/tzsettings.h"

#include <QHash>
#include <QJsonArray>
#include <QMutex>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace {

// Length limit of one vehicle list; a further vehicle pushes out the oldest.
const int MaxFahrzeuge = 23;
const int MaxSuchnummernGrenze = 500;
// A pick adds 100 points up to this limit, so a filter starting at 0 reaches it after ten picks if
// it loses nothing in between.
const int FilterMaximum = 1000;
const int FilterSchritt = 100;
// A fading score that falls below this is deleted instead of stored, so filters that are offered
// but not picked disappear from the object.
const int FilterMinimum = 2;

// One thread's settings and the number of owners holding them.
struct RegistryEintrag
{
    TecDocSettings *settings = nullptr;
    // 0 while an instance created by a lookup with a store has no counted owner yet.
    int nutzungen = 0;
};

// Must be held for as long as a reference or iterator into registry() is in use. The
// function-local static is built on first use, whichever thread comes first.
QMutex &registryMutex()
{
    static QMutex mutex;
    return mutex;
}

// The thread pointer serves only as a key. An entry can be released only from its own thread,
// because instance() looks up nothing but the calling thread.
QHash<QThread *, RegistryEintrag> &registry()
{
    static QHash<QThread *, RegistryEintrag> eintraege;
    return eintraege;
}

// The pair of the previous filter pick; a repeated pick changes nothing. Only
// the GUI thread's article list records picks.
QString &letzterFilter()
{
    static QString filter;
    return filter;
}

// The filters offered at the previous pick. They are compared together with letzterFilter(), so
// the same filter picked from a different offer counts again.
QSet<QString> &letzteAngebote()
{
    static QSet<QString> angebote;
    return angebote;
}

// Each customer has a list of its own under the main object: 4711 gives "fahrzeugids4711", and the
// list without customer is "fahrzeugids0".
QString fahrzeugKey(int kundennummer)
{
    return QStringLiteral("fahrzeugids") + QString::number(kundennummer);
}

// A document that holds no object yields an empty one, and the getters then answer with their
// defaults.
QJsonObject ladeObjekt(TzSettings *store)
{
    return store->getJson(TecDocSettings::getSettingsKey()).object();
}

} // namespace

QString TecDocSettings::getSettingsKey()
{
    return QStringLiteral("tecdoc");
}

TecDocSettings::TecDocSettings(TzSettings *store) : m_store(store)
{
    if (m_store)
        m_json = ladeObjekt(m_store);
}

// Returns the calling thread's instance, or null after a release and when there is neither an
// instance nor a store to create one from. Example: a lookup with a store creates the entry with
// count 0, two acquisitions raise it to 2, and the second release deletes it. Pointers obtained
// earlier on that thread are invalid from then on.
TecDocSettings *TecDocSettings::instance(TzSettings *store, int modus)
{
    // The mutex is not recursive and stays locked while a new object loads its JSON, so nothing
    // called from here may call instance() or getAnzahlNutzungen() again.
    QMutexLocker lock(&registryMutex());
    QThread *thread = QThread::currentThread();
    auto &eintraege = registry();

    if (modus == Freigeben) {
        auto it = eintraege.find(thread);
        // Without a counted use there is nothing to release; an uncounted
        // instance stays for the owner that counts it later.
        if (it == eintraege.end() || it->nutzungen <= 0)
            return nullptr;
        --it->nutzungen;
        // The object has to be deleted before its entry is erased, because the iterator that leads
        // to it is invalid afterwards.
        if (it->nutzungen == 0) {
            delete it->settings;
            eintraege.erase(it);
        }
        return nullptr;
    }

    TecDocSettings *settings = nullptr;
    auto it = eintraege.find(thread);
    if (store) {
        // An existing instance only changes the store it will save to. Its JSON is not loaded
        // again, so unsaved changes survive and go to the new store.
        if (it != eintraege.end()) {
            settings = it->settings;
            settings->m_store = store;
        } else {
            settings = new TecDocSettings(store);
            it = eintraege.insert(thread, RegistryEintrag{ settings, 0 });
        }
    } else if (it != eintraege.end()) {
        settings = it->settings;
    }

    // Nothing is counted when no instance could be found or created; a caller that got null has no
    // use to release.
    if (modus == Anfordern && settings)
        ++it->nutzungen;
    return settings;
}

int TecDocSettings::getAnzahlNutzungen()
{
    // value() answers with a default entry for an unknown thread and, unlike operator[], does not
    // insert one.
    QMutexLocker lock(&registryMutex());
    return registry().value(QThread::currentThread()).nutzungen;
}

void TecDocSettings::save()
{
    if (m_store)
        m_store->setJson(getSettingsKey(), QJsonDocument(m_json));
}

// Replaces only the JSON part; the values of this run, such as m_modus, keep their state.
void TecDocSettings::setJson(const QJsonDocument &json)
{
    m_json = json.object();
}

void TecDocSettings::toJson(QJsonDocument &json) const
{
    json.setObject(m_json);
}

int TecDocSettings::getInt(const QString &key, int defaultValue) const
{
    return TecDocJson::getInt(m_json, key, defaultValue);
}

void TecDocSettings::setInt(const QString &key, int value)
{
    m_json.insert(key, value);
}

// Only a real JSON boolean counts. A stored 1 or "true" gives the default.
bool TecDocSettings::getBool(const QString &key, bool defaultValue) const
{
    const QJsonValue value = m_json.value(key);
    return value.isBool() ? value.toBool() : defaultValue;
}

void TecDocSettings::setBool(const QString &key, bool value)
{
    m_json.insert(key, value);
}

// The maximum also applies when reading: after it is lowered, the older numbers are hidden at once
// but leave the JSON only when addSuchnummer() next rewrites the list.
QStringList TecDocSettings::getSuchnummern() const
{
    const QJsonArray liste = m_json.value(QStringLiteral("suchnummern")).toArray();
    const int max = getMaxSuchnummern();
    QStringList nummern;
    for (int i = 0; i < liste.size() && i < max; ++i)
        nummern << liste.at(i).toString();
    return nummern;
}

// Moves the number to the front and returns whether the history changed. With A, B, C and a
// maximum of 3, adding C gives C, A, B, and adding D instead gives D, A, B. An empty number or the
// one already in front changes nothing.
bool TecDocSettings::addSuchnummer(const QString &nummer)
{
    if (nummer.isEmpty())
        return false;
    const QStringList bisher = getSuchnummern();
    if (!bisher.isEmpty() && bisher.first() == nummer)
        return false;
    QStringList neu = bisher;
    neu.removeAll(nummer);
    neu.prepend(nummer);
    const int max = getMaxSuchnummern();
    while (neu.size() > max)
        neu.removeLast();
    // Reached with equal lists when the maximum is 0: the new number was removed again and both
    // lists are empty.
    if (neu == bisher)
        return false;
    m_json.insert(QStringLiteral("suchnummern"), QJsonArray::fromStringList(neu));
    return true;
}

// The limits are applied here and not in setMaxSuchnummern(): a stored 800 reads as 500, a stored
// -5 as 0, which switches the history off.
int TecDocSettings::getMaxSuchnummern() const
{
    return qBound(0, getInt(QStringLiteral("maxsuchnummern"), 42), MaxSuchnummernGrenze);
}

void TecDocSettings::setMaxSuchnummern(int anzahl)
{
    setInt(QStringLiteral("maxsuchnummern"), anzahl);
}

// Invalid and repeated entries are skipped and do not count towards max, so later entries can fill
// their places. A max of 0 or less gives an empty list.
QList<TecDocFahrzeug::FahrzeugID> TecDocSettings::getFahrzeugIDs(int kundennummer, int max) const
{
    QList<TecDocFahrzeug::FahrzeugID> ids;
    const QJsonArray liste = m_json.value(fahrzeugKey(kundennummer)).toArray();
    for (const QJsonValue &eintrag : liste) {
        if (ids.size() >= max)
            break;
        TecDocFahrzeug::FahrzeugID id;
        // An entry that is not text holds just a number without a vehicle type; the currently set
        // type is assumed for it.
        if (eintrag.isString())
            id = TecDocFahrzeug::FahrzeugID::fromString(eintrag.toString());
        else
            id = TecDocFahrzeug::FahrzeugID(getFahrzeugTyp(), TecDocJson::toInt(eintrag));
        if (id.isValid() && !ids.contains(id))
            ids << id;
    }
    return ids;
}

// Reads the list, puts the vehicle in front and writes everything back as text. Entries that were
// bare numbers are thereby fixed to the vehicle type set at this moment.
void TecDocSettings::setFahrzeugListe(int kundennummer, const TecDocFahrzeug::FahrzeugID &id)
{
    QList<TecDocFahrzeug::FahrzeugID> ids = getFahrzeugIDs(kundennummer, MaxFahrzeuge);
    ids.removeAll(id);
    ids.prepend(id);
    while (ids.size() > MaxFahrzeuge)
        ids.removeLast();
    QJsonArray texte;
    for (const TecDocFahrzeug::FahrzeugID &eintrag : qAsConst(ids))
        texte.append(eintrag.toString());
    m_json.insert(fahrzeugKey(kundennummer), texte);
}

// A customer's vehicle also enters the general list under 0. The check keeps customer 0 from being
// written twice.
void TecDocSettings::addFahrzeugID(const TecDocFahrzeug::FahrzeugID &id, int kundennummer)
{
    setFahrzeugListe(kundennummer, id);
    if (kundennummer > 0)
        setFahrzeugListe(0, id);
}

int TecDocSettings::getFilterWert(const QString &filter) const
{
    const int wert = TecDocJson::getInt(m_json.value(QStringLiteral("filter")).toObject(), filter);
    return qMax(0, wert);
}

// Raises the picked filter and lowers the others that were offered with it; filters not on offer
// keep their score. Example: a pick at 0 goes to 100, the deduction is 0.1 to the power of 0.3,
// about 0.5, and a rival at 50 is truncated from 49.5 to 49. A rival at 2 ends at 1 and is
// removed.
void TecDocSettings::addFilterNutzung(const QString &filter, const QSet<QString> &angeboten)
{
    if (filter == letzterFilter() && angeboten == letzteAngebote())
        return;

    // A copy of the nested object. getFilterWert() keeps reading the old scores from m_json until
    // the copy is inserted again below.
    QJsonObject filterWerte = m_json.value(QStringLiteral("filter")).toObject();
    const int gewaehlt = qMin(getFilterWert(filter) + FilterSchritt, FilterMaximum);
    filterWerte.insert(filter, gewaehlt);

    // The more a filter is used, the faster the others fade.
    const double abzug = std::pow(gewaehlt / double(FilterMaximum), 0.3);
    for (const QString &key : angeboten) {
        if (key == filter)
            continue;
        const int wert = static_cast<int>(std::trunc(getFilterWert(key) - abzug));
        if (wert < FilterMinimum)
            filterWerte.remove(key);
        else
            filterWerte.insert(key, wert);
    }

    m_json.insert(QStringLiteral("filter"), filterWerte);
    letzterFilter() = filter;
    letzteAngebote() = angeboten;
    save();
}

// keys() comes sorted with regard to case, and the stable sort keeps that order for names that
// differ only in case.
QStringList TecDocSettings::getFilterNamen() const
{
    QStringList namen = m_json.value(QStringLiteral("filter")).toObject().keys();
    std::stable_sort(namen.begin(), namen.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return namen;
}

// Highest score first, and for equal scores the name that sorts later first. As names are unique,
// the order is fully determined. Only filters that have a score and are on offer can appear, so
// the result may be shorter than anzahl.
QStringList TecDocSettings::getTopFilter(int anzahl, const QSet<QString> &angeboten) const
{
    QList<QPair<int, QString>> paare;
    const QStringList keys = m_json.value(QStringLiteral("filter")).toObject().keys();
    for (const QString &key : keys) {
        if (angeboten.contains(key))
            paare << qMakePair(getFilterWert(key), key);
    }
    std::sort(paare.begin(), paare.end(), [](const QPair<int, QString> &a, const QPair<int, QString> &b) {
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    QStringList top;
    for (int i = 0; i < paare.size() && i < anzahl; ++i)
        top << paare.at(i).second;
    return top;
}

void TecDocSettings::removeFilter(const QString &filter)
{
    QJsonObject filterWerte = m_json.value(QStringLiteral("filter")).toObject();
    filterWerte.remove(filter);
    m_json.insert(QStringLiteral("filter"), filterWerte);
}

// Reads the Base64 text that setEinspeiserIcon() stored; an unknown supplier gets a
// default-constructed image.
TzImage TecDocSettings::getEinspeiserIcon(int einspeiserId) const
{
    const QJsonObject icons = m_json.value(QStringLiteral("einspeisericon")).toObject();
    const QString text = icons.value(QString::number(einspeiserId)).toString();
    if (text.isEmpty())
        return TzImage();
    return TzImage(text);
}

void TecDocSettings::setEinspeiserIcon(int einspeiserId, const TzImage &icon)
{
    // toObject() returns a copy, so the changed object has to be inserted into m_json again.
    QJsonObject icons = m_json.value(QStringLiteral("einspeisericon")).toObject();
    icons.insert(QString::number(einspeiserId), icon.toBase64(TzImage::PNG));
    m_json.insert(QStringLiteral("einspeisericon"), icons);
}

void TecDocSettings::removeEinspeiserIcons()
{
    m_json.remove(QStringLiteral("einspeisericon"));
}

int TecDocSettings::getArtikel() const
{
    const int artikel = getInt(QStringLiteral("artikel"), 1);
    return artikel == 2 ? 1 : artikel;
}

int TecDocSettings::getArtikelWert() const
{
    return getInt(QStringLiteral("artikel"), 1);
}

void TecDocSettings::setArtikel(int artikel)
{
    setInt(QStringLiteral("artikel"), artikel);
}

// The key is part of the stored data and must be spelled the same here and in the setter; under
// another spelling existing values would read as 0.
int TecDocSettings::getArtikelListenAttribute() const
{
    return getInt(QStringLiteral("atikellistenattribute"), 0);
}

void TecDocSettings::setArtikelListenAttribute(int attribute)
{
    setInt(QStringLiteral("atikellistenattribute"), attribute);
}

int TecDocSettings::getSortierung() const
{
    return getInt(QStringLiteral("sortierung"), 0);
}

void TecDocSettings::setSortierung(int sortierung)
{
    setInt(QStringLiteral("sortierung"), sortierung);
}

// Without a stored value the default depends on the mode: 0 in mode 1, otherwise 1. Since the mode
// is not stored, setModus() can change this answer until setSortierungPreisTyp() fixes it.
int TecDocSettings::getSortierungPreisTyp() const
{
    return getInt(QStringLiteral("sortierungpreistyp"), m_modus == 1 ? 0 : 1);
}

void TecDocSettings::setSortierungPreisTyp(int typ)
{
    setInt(QStringLiteral("sortierungpreistyp"), typ);
}

int TecDocSettings::getBilder() const
{
    return getInt(QStringLiteral("bilder"), 1);
}

void TecDocSettings::setBilder(int bilder)
{
    setInt(QStringLiteral("bilder"), bilder);
}

int TecDocSettings::getBilder360() const
{
    return getInt(QStringLiteral("bilder360"), 1);
}

void TecDocSettings::setBilder360(int bilder)
{
    setInt(QStringLiteral("bilder360"), bilder);
}

// Also supplies the type for vehicle list entries stored as bare numbers, see getFahrzeugIDs().
int TecDocSettings::getFahrzeugTyp() const
{
    return getInt(QStringLiteral("fahrzeugtyp"), 0);
}

void TecDocSettings::setFahrzeugTyp(int typ)
{
    setInt(QStringLiteral("fahrzeugtyp"), typ);
}

QString TecDocSettings::getSprache() const
{
    return m_json.value(QStringLiteral("sprache")).toString();
}

void TecDocSettings::setSprache(const QString &sprache)
{
    m_json.insert(QStringLiteral("sprache"), sprache);
}

int TecDocSettings::getSuchTyp() const
{
    return getInt(QStringLiteral("suchtyp"), 0);
}

bool TecDocSettings::isExaktSuche() const
{
    return getBool(QStringLiteral("exaktsuche"), true);
}

void TecDocSettings::setSuche(int suchtyp, bool exakt)
{
    setInt(QStringLiteral("suchtyp"), suchtyp);
    setBool(QStringLiteral("exaktsuche"), exakt);
}

bool TecDocSettings::isSucheMitFahrzeug() const
{
    return getBool(QStringLiteral("suchemitfahrzeug"), false);
}

void TecDocSettings::setSucheMitFahrzeug(bool value)
{
    setBool(QStringLiteral("suchemitfahrzeug"), value);
}

bool TecDocSettings::isBaugruppe() const
{
    return getBool(QStringLiteral("baugruppe"), true);
}

void TecDocSettings::setBaugruppe(bool value)
{
    setBool(QStringLiteral("baugruppe"), value);
}

bool TecDocSettings::isBaugruppenBlaetter() const
{
    return getBool(QStringLiteral("baugruppenblaetter"), true);
}

void TecDocSettings::setBaugruppenBlaetter(bool value)
{
    setBool(QStringLiteral("baugruppenblaetter"), value);
}

bool TecDocSettings::isCache() const
{
    return getBool(QStringLiteral("cache"), true);
}

void TecDocSettings::setCache(bool value)
{
    setBool(QStringLiteral("cache"), value);
}

bool TecDocSettings::isCloseAfterWarenkorb() const
{
    return getBool(QStringLiteral("closeafterwarenkorb"), true);
}

void TecDocSettings::setCloseAfterWarenkorb(bool value)
{
    setBool(QStringLiteral("closeafterwarenkorb"), value);
}

bool TecDocSettings::isDebugOutput() const
{
    return getBool(QStringLiteral("debugoutput"), false);
}

void TecDocSettings::setDebugOutput(bool value)
{
    setBool(QStringLiteral("debugoutput"), value);
}

bool TecDocSettings::isFahrzeugAuswahlBeiDauerkunden() const
{
    return getBool(QStringLiteral("fahrzeugauswahlbeidauerkunden"), true);
}

void TecDocSettings::setFahrzeugAuswahlBeiDauerkunden(bool value)
{
    setBool(QStringLiteral("fahrzeugauswahlbeidauerkunden"), value);
}

bool TecDocSettings::isFahrzeugTextzeile() const
{
    return getBool(QStringLiteral("fahrzeugtextzeile"), false);
}

void TecDocSettings::setFahrzeugTextzeile(bool value)
{
    setBool(QStringLiteral("fahrzeugtextzeile"), value);
}

bool TecDocSettings::isFavoriten() const
{
    return getBool(QStringLiteral("favoriten"), true);
}

void TecDocSettings::setFavoriten(bool value)
{
    setBool(QStringLiteral("favoriten"), value);
}

bool TecDocSettings::isFilialbestand() const
{
    return getBool(QStringLiteral("filialbestand"), false);
}

void TecDocSettings::setFilialbestand(bool value)
{
    setBool(QStringLiteral("filialbestand"), value);
}

bool TecDocSettings::isMinAnsicht() const
{
    return getBool(QStringLiteral("minansicht"), false);
}

void TecDocSettings::setMinAnsicht(bool value)
{
    setBool(QStringLiteral("minansicht"), value);
}

bool TecDocSettings::isMotorcodesExakt() const
{
    return getBool(QStringLiteral("motorcodesexakt"), true);
}

void TecDocSettings::setMotorCodesExakt(bool value)
{
    setBool(QStringLiteral("motorcodesexakt"), value);
}

bool TecDocSettings::isOnlineCheck() const
{
    return getBool(QStringLiteral("onlinecheck"), true);
}

void TecDocSettings::setOnlineCheck(bool value)
{
    setBool(QStringLiteral("onlinecheck"), value);
}

// Kept in members outside m_json, so save() and toJson() do not carry them, and they are gone with
// the instance.
void TecDocSettings::setBaugruppenVorgaben(const QMap<int, QList<int>> &einspeiser, const QMap<int, int> &sortierung)
{
    m_baugruppenEinspeiser = einspeiser;
    m_baugruppenSortierung = sortierung;
}
