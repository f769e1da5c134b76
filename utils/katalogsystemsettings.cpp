/*
 * Loads the user's outside catalogue systems from one JSON array, lets the entries be read or
 * rebuilt, and writes the array back in the destructor when needed. Passwords go separately:
 * speichere hands them to the settings at once, and the array keeps the returned text, which may
 * be a reference into the secret store. A rebuild is one clear() followed by one addKatalogSystem
 * per system. For the basket import, entries become parameter records, and a registered factory
 * makes readers of them.
 */
#include "utils/katalogsystemsettings.h"

#include "utils/tzcodecs.h"
#include "utils/tzlog.h"
#include "utils/tzsettings.h"

#include <QSet>

#include <utility>

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>

namespace {

const QString kKatalog = QStringLiteral("katalog");
const QString kPass = QStringLiteral("pass");
const QString kSubPass = QStringLiteral("subpass");

// Import kind 1: baskets read line by line from text files.
const int kImportArtTextDatei = 1;
// Import kind 5: the system hands over no basket to read.
const int kImportArtOhneLeser = 5;

// Guards the factory that the outside-catalogue module registers.
QMutex s_fabrikMutex;

// Callers must hold s_fabrikMutex while they use the reference, since setWarenkorbFabrik assigns
// through it.
KatalogSystemSettings::WarenkorbFabrik &fabrik()
{
    static KatalogSystemSettings::WarenkorbFabrik f;
    return f;
}

} // namespace

// The settings pointer is kept and used again in the destructor, so settings that are not null
// must outlive this object.
KatalogSystemSettings::KatalogSystemSettings(TzSettings *settings)
    : m_settings(settings)
{
    lade(true);
}

KatalogSystemSettings::KatalogSystemSettings(TzSettings *settings, enum NurLesen)
    : m_settings(settings)
    , m_nurLesen(true)
{
    lade(false);
}

void KatalogSystemSettings::lade(bool umziehen)
{
    if (!m_settings)
        return;
    const QJsonDocument doc = m_settings->getJson(kKatalog);
    if (doc.isNull())
        return;
    // m_gelesen is copied before any password moves, so the destructor sees a move as a difference
    // and writes the new array.
    m_eintraege = doc.array();
    m_gelesen = m_eintraege;
    m_vorhanden = true;
    // Passwords kept in the file (clear texts of older versions, or scrambled
    // while no secret store answered) move to the store with the write when
    // the object goes.
    for (int i = 0; umziehen && i < m_eintraege.count(); ++i) {
        QJsonObject objekt = m_eintraege.at(i).toObject();
        bool geaendert = false;
        for (const QString &key : {kPass, kSubPass}) {
            const QJsonValue wert = objekt.value(key);
            if (!wert.isString() || wert.toString().isEmpty())
                continue;
            // Nothing to move here, but the reference is noted so that the destructor can delete
            // it should its system leave the list.
            if (TzSettings::isGeheimnisReferenz(wert.toString())) {
                m_referenzen.insert(wert.toString());
                continue;
            }
            // A scrambled one that stays in the file is left as it is:
            // scrambled anew it would only differ from itself.
            const QString gespeichert = speichere(i, key, m_settings->leseGeheimnis(wert.toString()));
            if (!TzSettings::isGeheimnisReferenz(gespeichert) && Tz::isScrambledPasswort(wert.toString()))
                continue;
            // A clear text is replaced in any case, by a reference or by whatever other form
            // speichereGeheimnis returned.
            objekt.insert(key, gespeichert);
            geaendert = true;
        }
        if (geaendert)
            m_eintraege.replace(i, objekt);
    }
}

// References met while loading or saving that no entry holds any longer are deleted, then the
// array is written. If the second of two loaded systems is not added again after clear(), its
// reference is missing from bleiben and goes.
KatalogSystemSettings::~KatalogSystemSettings()
{
    if (!m_settings || m_nurLesen)
        return;
    // Entries of systems that are no longer in the list leave the secret store.
    QSet<QString> bleiben;
    for (int i = 0; i < m_eintraege.count(); ++i) {
        const QJsonObject objekt = m_eintraege.at(i).toObject();
        for (const QString &key : {kPass, kSubPass})
            bleiben.insert(objekt.value(key).toString());
    }
    for (const QString &referenz : qAsConst(m_referenzen)) {
        if (!bleiben.contains(referenz))
            TzSettings::loescheGeheimnisReferenz(referenz);
    }
    // Without m_vorhanden, an empty list would equal the empty m_gelesen and nothing would be
    // written; this way settings with no katalog value get an empty array.
    if (m_eintraege == m_gelesen && m_vorhanden)
        return;
    m_settings->setJson(kKatalog, QJsonDocument(m_eintraege));
}

// The name is made from position and key, so the subpass of the third entry goes under
// "katalog/2/subpass". A returned reference is noted for the clean-up in the destructor. Without
// settings the scrambled text itself is returned, which lese then unscrambles.
QString KatalogSystemSettings::speichere(int index, const QString &key, const QString &pass)
{
    if (!m_settings)
        return Tz::scramblePasswort(pass);
    const QString gespeichert =
        m_settings->speichereGeheimnis(kKatalog + QLatin1Char('/') + QString::number(index) + QLatin1Char('/') + key, pass);
    if (TzSettings::isGeheimnisReferenz(gespeichert))
        m_referenzen.insert(gespeichert);
    return gespeichert;
}

QString KatalogSystemSettings::lese(const QString &gespeichert) const
{
    return m_settings ? m_settings->leseGeheimnis(gespeichert) : Tz::unscramblePasswort(gespeichert);
}

int KatalogSystemSettings::count() const
{
    return m_eintraege.count();
}

// Starts a rebuild. A second clear() before entries are added would replace m_vorher with an empty
// array, and unlesbareReferenz would find no old references in it.
void KatalogSystemSettings::clear()
{
    m_vorher = m_eintraege;
    m_eintraege = QJsonArray();
}

// Tells a password the user emptied from one that only looks empty because the store cannot read
// it. The first old entry with equal type, name, user and number decides: a readable reference, or
// a text that is no reference, gives an empty result, and the empty password is then saved as
// such.
QString KatalogSystemSettings::unlesbareReferenz(int typ, const QString &name, const QString &user, int nr,
                                                 const QString &key) const
{
    if (!m_settings)
        return QString();
    for (const QJsonValue &wert : m_vorher) {
        const QJsonObject objekt = wert.toObject();
        if (objekt.value(QStringLiteral("typ")).toInt() != typ || objekt.value(QStringLiteral("name")).toString() != name
            || objekt.value(QStringLiteral("user")).toString() != user || objekt.value(QStringLiteral("nr")).toInt() != nr)
            continue;
        const QString gespeichert = objekt.value(key).toString();
        if (!TzSettings::isGeheimnisReferenz(gespeichert))
            return QString();
        bool unlesbar = false;
        m_settings->leseGeheimnis(gespeichert, &unlesbar);
        return unlesbar ? gespeichert : QString();
    }
    return QString();
}

void KatalogSystemSettings::addKatalogSystem(int typ, const QString &name, const QString &pfad,
                                             const QString &pfadAw, bool herstellerMatch, bool reverse,
                                             int liefNum, bool ignoreEk, const QString &user, const QString &pass,
                                             int nr, const QString &subPass, const QString &knr)
{
    QJsonObject objekt;
    objekt.insert(QStringLiteral("typ"), typ);
    objekt.insert(QStringLiteral("name"), name);
    objekt.insert(QStringLiteral("pfad"), pfad);
    objekt.insert(QStringLiteral("pfadaw"), pfadAw);
    objekt.insert(QStringLiteral("herstellermatch"), herstellerMatch);
    objekt.insert(QStringLiteral("reverse"), reverse);
    objekt.insert(QStringLiteral("liefnum"), liefNum);
    objekt.insert(QStringLiteral("ignoreek"), ignoreEk);
    objekt.insert(QStringLiteral("user"), user);
    for (const auto &[key, wert] : {std::pair<QString, QString>(kPass, pass), {kSubPass, subPass}}) {
        // The count is the position this entry will get, so the append has to stay after this
        // loop. A reference taken over unchanged also stays out of the destructor's deletions.
        const QString unlesbar = wert.isEmpty() ? unlesbareReferenz(typ, name, user, nr, key) : QString();
        objekt.insert(key, unlesbar.isEmpty() ? speichere(int(m_eintraege.count()), key, wert) : unlesbar);
    }
    objekt.insert(QStringLiteral("nr"), nr);
    objekt.insert(QStringLiteral("knr"), knr);
    m_eintraege.append(objekt);
}

// An index out of range gives an empty object, whose values are undefined, so the getters fall
// back to their own defaults.
QJsonObject KatalogSystemSettings::eintrag(int index) const
{
    if (index < 0 || index >= m_eintraege.count())
        return QJsonObject();
    return m_eintraege.at(index).toObject();
}

QString KatalogSystemSettings::text(int index, const QString &key) const
{
    return eintrag(index).value(key).toString().trimmed();
}

int KatalogSystemSettings::getTyp(int index) const
{
    return eintrag(index).value(QStringLiteral("typ")).toInt(0);
}

QString KatalogSystemSettings::getName(int index) const
{
    return text(index, QStringLiteral("name"));
}

QString KatalogSystemSettings::getPfad(int index) const
{
    return text(index, QStringLiteral("pfad"));
}

QString KatalogSystemSettings::getPfadAw(int index) const
{
    return text(index, QStringLiteral("pfadaw"));
}

bool KatalogSystemSettings::isHerstellerMatch(int index) const
{
    return eintrag(index).value(QStringLiteral("herstellermatch")).toBool(true);
}

bool KatalogSystemSettings::isReverse(int index) const
{
    return eintrag(index).value(QStringLiteral("reverse")).toBool(false);
}

int KatalogSystemSettings::getLiefNum(int index) const
{
    return eintrag(index).value(QStringLiteral("liefnum")).toInt(1);
}

bool KatalogSystemSettings::isIgnoreEk(int index) const
{
    return eintrag(index).value(QStringLiteral("ignoreek")).toBool(false);
}

QString KatalogSystemSettings::getUser(int index) const
{
    return text(index, QStringLiteral("user"));
}

// Trimmed twice: the stored text, then the password it stands for, which therefore loses blanks at
// its ends.
QString KatalogSystemSettings::getPass(int index) const
{
    return lese(eintrag(index).value(kPass).toString().trimmed()).trimmed();
}

QString KatalogSystemSettings::getSubPass(int index) const
{
    return lese(eintrag(index).value(kSubPass).toString().trimmed()).trimmed();
}

int KatalogSystemSettings::getNr(int index) const
{
    return eintrag(index).value(QStringLiteral("nr")).toInt(0);
}

QString KatalogSystemSettings::getKnr(int index) const
{
    const QString knr = eintrag(index).value(QStringLiteral("knr")).toString();
    return knr == QLatin1String("0") ? QString() : knr;
}

// Type and import kind are separate numberings: type 5 gives kind 1, while kind 5 comes from type
// 7.
int KatalogSystemSettings::getImportArt(int typ)
{
    switch (typ) {
    case 1: case 5: case 6: case 8: case 9: case 10: case 11: return kImportArtTextDatei;
    case 2: return 2;
    case 3: return 3;
    case 4: return 4;
    case 7: return kImportArtOhneLeser;
    case 12: return 6;
    case 13: case 18: case 19: return 7;
    case 14: return 8;
    case 15: return 9;
    case 16: return 10;
    case 17: return 11;
    case 20: return 12;
    default: return 0;
    }
}

// Positions in the result need not match entry indexes. Three entries of type 1 with both paths,
// type 7 and type 2 yield three records: two for the first, none for the second, one for the
// third. An index outside the list, other than -1, gives an empty result.
QList<ExternerWarenkorbParameter> KatalogSystemSettings::getWarenkorbParameter(int index) const
{
    QList<ExternerWarenkorbParameter> liste;
    for (int i = 0; i < m_eintraege.count(); ++i) {
        if (index != -1 && index != i)
            continue;
        ExternerWarenkorbParameter p;
        p.typ = getTyp(i);
        p.pfad = getPfad(i);
        p.herstellerMatch = isHerstellerMatch(i);
        p.reverse = isReverse(i);
        p.liefNum = getLiefNum(i);
        p.ignoreEk = isIgnoreEk(i);
        p.nr = getNr(i);
        p.user = getUser(i);
        p.pass = getPass(i);
        p.subPass = getSubPass(i);
        p.knr = getKnr(i);
        p.name = getName(i);

        const int importArt = getImportArt(p.typ);
        if (importArt == kImportArtOhneLeser)
            continue;
        liste.append(p);

        const QString pfadAw = getPfadAw(i);
        if (importArt == kImportArtTextDatei && !pfadAw.isEmpty()) {
            // The second file carries no credentials of its own.
            ExternerWarenkorbParameter zweiter;
            zweiter.typ = p.typ;
            zweiter.pfad = pfadAw;
            zweiter.herstellerMatch = p.herstellerMatch;
            zweiter.reverse = p.reverse;
            zweiter.liefNum = p.liefNum;
            zweiter.ignoreEk = false;
            zweiter.nr = 0;
            zweiter.name = p.name;
            liste.append(zweiter);
        }
    }
    return liste;
}

// With no parameters it returns before the factory is looked at, so the error is logged only when
// there was something to read. Where the factory returns null, that reader is left out of the
// list.
QList<ExternerWarenkorb *> KatalogSystemSettings::createExterneWarenkoerbe(int index) const
{
    QList<ExternerWarenkorb *> leser;
    const QList<ExternerWarenkorbParameter> parameter = getWarenkorbParameter(index);
    if (parameter.isEmpty())
        return leser;

    WarenkorbFabrik f;
    {
        // Only the copy is made under the lock. The factory runs after its release and may itself
        // call the static methods here without blocking on the same mutex.
        QMutexLocker lock(&s_fabrikMutex);
        f = fabrik();
    }
    if (!f) {
        Tz::logError(QString::fromLatin1(Q_FUNC_INFO),
                     QStringLiteral("Es ist kein Leser für externe Warenkörbe angemeldet"));
        return leser;
    }
    for (const ExternerWarenkorbParameter &p : parameter) {
        if (ExternerWarenkorb *warenkorb = f(p))
            leser.append(warenkorb);
    }
    return leser;
}

ExternerWarenkorb *KatalogSystemSettings::createExternenWarenkorb(const ExternerWarenkorbParameter &parameter)
{
    WarenkorbFabrik f;
    {
        QMutexLocker lock(&s_fabrikMutex);
        f = fabrik();
    }
    return f ? f(parameter) : nullptr;
}

// Calls already running go on with their copy of the old factory. An empty function takes the
// factory away.
void KatalogSystemSettings::setWarenkorbFabrik(const WarenkorbFabrik &neueFabrik)
{
    QMutexLocker lock(&s_fabrikMutex);
    fabrik() = neueFabrik;
}
