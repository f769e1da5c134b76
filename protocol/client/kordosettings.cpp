/*
 * Keeps the client's local settings in one key-value store, reached through store(), and passes on
 * values from the server configuration and the bonus database. Baskets are the involved part:
 * text, owner, unfinished sends and tab position lie under separate keys that share the basket's
 * name, so storing, removing and recovering have to keep them in step. The crash copy instead
 * holds all of this in one text per basket, written by schreibeWarenkorbText and turned into
 * stored baskets by uebernimmWarenkorbSicherung. A group opened with beginGroup is closed again
 * before full key paths are used. Favicons may be fetched on worker threads and therefore use a
 * mutex and the store's ImBereich calls.
 */
#include "protocol/client/kordosettings.h"

#include "protocol/client/dbkordobonus.h"
#include "protocol/client/kordoversandvermerk.h"
#include "utils/tzcodecs.h"
#include "utils/tzicons.h"
#include "utils/tznumbers.h"
#include "utils/tzprocess.h"
#include "utils/tzprogram.h"
#include "utils/tztexts.h"
#include "utils/tzfavicon.h"
#include "utils/tzweb.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QJsonObject>
#include <QMutexLocker>
#include <QSettings>
#include <QThread>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace {

const QString BemerkungenGruppe = QStringLiteral("Bemerkungen");
const QString TextbausteineGruppe = QStringLiteral("Textbausteine");
const QString WarenkorbGruppe = QStringLiteral("Warenkorb");
// The open baskets of the running client, kept against a crash; apart from
// the baskets the user chose to store.
const QString SicherungGruppe = QStringLiteral("WarenkorbSicherung");
// Whose each stored basket is, by basket name; apart from the baskets, whose
// format older clients read.
const QString BesitzerGruppe = QStringLiteral("WarenkorbBesitzer");
// The send records of unknown outcome of each stored basket, by basket name.
const QString VersandGruppe = QStringLiteral("WarenkorbVersand");
// The names of the stored baskets in the order of their tabs: the group's
// keys come sorted by name.
const QString ReihenfolgeSchluessel = QStringLiteral("WarenkorbReihenfolge");
// The names of the stored baskets that a crash copy left, not the user.
const QString AusSicherungSchluessel = QStringLiteral("WarenkorbAusSicherung");

// Writes nothing when the name is not in the list, and drops the key altogether when the last name
// goes instead of keeping an empty list.
void entferneName(const QString &schluessel, const QString &name)
{
    QStringList namen = PelmoraClientSettings::getTzSettings()->getStringList(schluessel);
    if (namen.removeAll(name) == 0)
        return;
    if (namen.isEmpty())
        PelmoraClientSettings::getTzSettings()->remove(schluessel);
    else
        PelmoraClientSettings::getTzSettings()->setStringList(schluessel, namen);
}

// A name already in the list moves to the end, so it never stands there twice. For the tab order
// this would cost a replaced basket its place, which is why setWarenkorb calls it there for new
// baskets only.
void fuegeNameAn(const QString &schluessel, const QString &name)
{
    QStringList namen = PelmoraClientSettings::getTzSettings()->getStringList(schluessel);
    namen.removeAll(name);
    namen << name;
    PelmoraClientSettings::getTzSettings()->setStringList(schluessel, namen);
}

// The field names have to agree with those in leseBesitzer, in the "besitzer" object of
// schreibeWarenkorbText and in benenneProfileUm.
QJsonObject besitzerObjekt(const KordoSettings::WarenkorbBesitzer &besitzer)
{
    return QJsonObject{ { QStringLiteral("profil"), besitzer.profil }, { QStringLiteral("kunde"), besitzer.kunde } };
}

// Missing fields or fields of another type give an empty profile and customer 0, so a basket
// stored without an owner reads the same as one with an empty owner.
KordoSettings::WarenkorbBesitzer leseBesitzer(const QJsonObject &objekt)
{
    KordoSettings::WarenkorbBesitzer besitzer;
    besitzer.profil = objekt.value(QStringLiteral("profil")).toString();
    besitzer.kunde = objekt.value(QStringLiteral("kunde")).toInt();
    return besitzer;
}
const QString FaviconGruppe = QStringLiteral("Favicon");

TzSettings *store()
{
    return PelmoraClientSettings::getTzSettings();
}

// Interruption is cooperative: requestInterruption only sets a flag on the thread, so lengthy work
// has to ask here between its steps and return by itself.
bool isAbbruch()
{
    QThread *thread = QThread::currentThread();
    return thread && thread->isInterruptionRequested();
}


// A stored basket: compact JSON text, or the Base64 (or older binary) form of
// the generic JSON values that earlier versions used for it.
QJsonObject leseWarenkorbObjekt(const QString &key)
{
    QJsonParseError fehler;
    // The Base64 form is no JSON object, so it fails this attempt and falls through to getJson
    // below.
    const QJsonDocument text = QJsonDocument::fromJson(store()->getString(key).toUtf8(), &fehler);
    if (fehler.error == QJsonParseError::NoError && text.isObject())
        return text.object();
    return store()->getJson(key).object();
}

// The numbers 0 to anzahl - 1 in the order of their decimal texts ("0",
// "1", "10", "100", "11", ...), as an object sorts keys that differ only in
// them: a walk through the numbers instead of sorting their texts.
QVector<int> nummernInTextfolge(int anzahl)
{
    QVector<int> folge;
    if (anzahl <= 0)
        return folge;
    folge.reserve(anzahl);
    folge << 0;
    const int groesste = anzahl - 1;
    int nummer = 1;
    // Walks the numbers like a tree in which 1 has the children 10 to 19. For anzahl 12 the result
    // is 0, 1, 10, 11, 2, 3 and so on up to 9. The 0 is placed beforehand because it has no
    // children.
    for (int i = 0; i < groesste; ++i) {
        folge << nummer;
        // Goes down one digit when that number exists. The 64-bit product keeps the multiplication
        // from overflowing for large counts.
        if (qint64(nummer) * 10 <= groesste) {
            nummer *= 10;
        } else {
            // Climbs back up after the last sibling or the largest number. With groesste 11, the
            // number 11 falls back to 1 and the step below makes it 2.
            while (nummer % 10 == 9 || nummer + 1 > groesste)
                nummer /= 10;
            ++nummer;
        }
    }
    return folge;
}

// A JSON object written as text the way QJsonDocument writes it compactly:
// no spaces, strings escaped alike (quote, backslash and control characters,
// a lone surrogate as its code), everything else as it is. The caller gives
// the keys in the object's order.
class KordoJsonText
{
public:
    // The outer object is opened here and closed by beende, so a caller begins and ends only the
    // nested ones.
    KordoJsonText() { beginneObjekt(); }
    // Enough for an article line with its number and maker: a large text
    // that outgrows its room is copied once more.
    void reserviere(int eintraege) { m_text.reserve(64 + eintraege * 100); }
    // The name is written without escaping, so it has to be a plain literal without quotes or
    // backslashes. A nummer of -1 means the key has no number, while 0 is written as a digit.
    void schluessel(QLatin1String name, int nummer = -1)
    {
        // The comma belongs before a key, never before its value. For {"a":1,"b":2} the brace sets
        // m_erstes, so "a" gets no comma; the value 1 clears it, so "b" gets one.
        trenne();
        m_text += QLatin1Char('"');
        m_text += name;
        if (nummer >= 0) {
            // Digits are filled in from the end of the buffer, which has room for the ten digits
            // of the largest int. The do loop runs at least once, so 0 becomes "0".
            char ziffern[12];
            int stelle = int(sizeof(ziffern));
            do {
                ziffern[--stelle] = char('0' + nummer % 10);
                nummer /= 10;
            } while (nummer > 0);
            m_text += QLatin1String(ziffern + stelle, int(sizeof(ziffern)) - stelle);
        }
        m_text += QLatin1String("\":");
        // The value follows without a comma.
        m_erstes = true;
    }
    // Copies stretches that need no escaping in one piece; offen marks where the stretch not yet
    // copied begins. For a"b the quote at index 1 copies "a", writes the escaped quote and sets
    // offen to 2, and the final append copies "b". Adds no comma, as it writes the value after a
    // key.
    void zeichenkette(const QString &wert)
    {
        m_erstes = false;
        m_text += QLatin1Char('"');
        const QChar *zeichen = wert.constData();
        const int laenge = wert.size();
        int offen = 0;
        for (int i = 0; i < laenge; ++i) {
            const ushort u = zeichen[i].unicode();
            if (u >= 0x20 && u != '"' && u != '\\' && !QChar::isSurrogate(u))
                continue;
            // A proper surrogate pair stays in the running stretch. Its low half is skipped, or
            // the next round would take it for a lone surrogate and escape it.
            if (QChar::isHighSurrogate(u) && i + 1 < laenge && zeichen[i + 1].isLowSurrogate()) {
                ++i;
                continue;
            }
            m_text.append(zeichen + offen, i - offen);
            offen = i + 1;
            switch (u) {
            case '"':
                m_text += QLatin1String("\\\"");
                break;
            case '\\':
                m_text += QLatin1String("\\\\");
                break;
            case '\b':
                m_text += QLatin1String("\\b");
                break;
            case '\f':
                m_text += QLatin1String("\\f");
                break;
            case '\n':
                m_text += QLatin1String("\\n");
                break;
            case '\r':
                m_text += QLatin1String("\\r");
                break;
            case '\t':
                m_text += QLatin1String("\\t");
                break;
            default: {
                static const char hex[] = "0123456789abcdef";
                const char code[] = {'\\', 'u', hex[(u >> 12) & 0xf], hex[(u >> 8) & 0xf], hex[(u >> 4) & 0xf], hex[u & 0xf]};
                m_text += QLatin1String(code, int(sizeof(code)));
            }
            }
        }
        m_text.append(zeichen + offen, laenge - offen);
        m_text += QLatin1Char('"');
    }
    void zahl(qint64 wert)
    {
        m_erstes = false;
        m_text += QString::number(wert);
    }
    void beginneObjekt()
    {
        m_text += QLatin1Char('{');
        m_erstes = true;
    }
    void beendeObjekt()
    {
        // The closed object counts as a value of the one around it, so the next key there gets a
        // comma.
        m_text += QLatin1Char('}');
        m_erstes = false;
    }
    void beginneListe()
    {
        m_text += QLatin1Char('[');
        m_erstes = true;
    }
    // Sets its own comma, unlike zeichenkette, because the entries of a list have no key before
    // them to do it.
    void listenwert(const QString &wert)
    {
        trenne();
        zeichenkette(wert);
    }
    void beendeListe()
    {
        m_text += QLatin1Char(']');
        m_erstes = false;
    }
    QString beende()
    {
        // Closes the outer object only; nested objects and lists must be closed before. A second
        // call would append another brace.
        beendeObjekt();
        return m_text;
    }

private:
    void trenne()
    {
        if (!m_erstes)
            m_text += QLatin1Char(',');
    }

    QString m_text;
    // Nothing stands yet in the object or list last begun.
    bool m_erstes = true;
};

// The accent colour last worked out; getAkzentFarbe hands out a reference.
QColor s_akzentFarbe;

} // namespace

KordoSettings *KordoSettings::instance()
{
    // The lock makes sure that two threads calling first at the same time create one object. The
    // same object is handed to the base class, so both classes work with one instance.
    static QMutex mutex;
    static KordoSettings *settings = nullptr;
    QMutexLocker locker(&mutex);
    if (!settings) {
        settings = new KordoSettings;
        PelmoraClientSettings::instance(settings);
    }
    return settings;
}

KordoSettings::~KordoSettings()
{
    store()->sync();
}

void KordoSettings::reset()
{
    store()->remove(QStringLiteral("LetzteWartezustandAnfrageUTC"));
    PelmoraClientSettings::reset();
}

void KordoSettings::setConfiguration(const PelmoraConfig &config, const TzVersion &serverVersion)
{
    PelmoraClientSettings::setConfiguration(config, serverVersion);
    const QString waehrung = getZusatzWaehrung();
    const QMap<QString, double> kurse = config.getKurse();
    const auto kurs = kurse.constFind(waehrung);
    // Only the rate of the currency in use is taken over. If the configuration has none for it,
    // the rate stored last stays in force.
    if (kurs != kurse.constEnd())
        setZusatzWaehrung(waehrung, kurs.value());
}

const QColor &KordoSettings::getAkzentFarbe()
{
    const QString key = QStringLiteral("Farbe");
    // A valid server configuration decides the colour and is remembered, so that the next start
    // has it before a configuration arrives; without either, the standard colour of the client
    // type applies. The returned reference points to a variable shared by all callers and changes
    // with the next call, so copy it to keep a value.
    if (getConfig().isGueltig()) {
        s_akzentFarbe = getConfig().getKordo().getFarbe(getClientType());
        store()->setColor(key, s_akzentFarbe);
    } else {
        s_akzentFarbe = store()->getColor(key, PelmoraConfig::Kordo::getStandardFarbe(getClientType()));
    }
    return s_akzentFarbe;
}

void KordoSettings::migrate(const TzVersion &alt, const TzVersion &neu)
{
    // Runs for a real upgrade only; the same version or a step back changes nothing.
    if (!(alt < neu))
        return;
    // The limit takes over alt's own art, so this part is equal on both sides of the comparison.
    if (alt < TzVersion(8, 7, 8, alt.art)) {
        // The store is already open for this program at this point.
        TzSettings *settings = TzSettings::instance();
        const QString key = QStringLiteral("TzTable/KordoArtikelAnfrage/visible");
        QStringList sichtbar = settings->getStringList(key);
        // For example "0", "2", "3" becomes "1", "0", "3", while "1", "2" becomes just "1". An
        // empty list, meaning nothing stored, is left alone.
        if (!sichtbar.isEmpty() && sichtbar.contains(QStringLiteral("2"))) {
            // Column 2 was folded into column 1.
            sichtbar.removeAll(QStringLiteral("2"));
            if (!sichtbar.contains(QStringLiteral("1")))
                sichtbar.prepend(QStringLiteral("1"));
            settings->setStringList(key, sichtbar);
        }
    }
}

// Options --------------------------------------------------------------------

bool KordoSettings::isVerkaufspreiseAnzeigen() const
{
    // Both the user's switch and the server configuration have to allow it. getVerkaufspreiseFlag
    // gives the user's switch alone; the discounts below work the same way.
    return getVerkaufspreiseFlag() && getConfig().getKordo().showVerkaufspreis();
}
bool KordoSettings::getVerkaufspreiseFlag() const { return store()->getBool(QStringLiteral("Verkaufspreise"), true); }
void KordoSettings::setVerkaufspreiseAnzeigen(bool anzeigen) { store()->setBool(QStringLiteral("Verkaufspreise"), anzeigen); }
bool KordoSettings::isRabatteAnzeigen() const
{
    return getRabatteFlag() && getConfig().getKordo().showRabatt();
}
bool KordoSettings::getRabatteFlag() const { return store()->getBool(QStringLiteral("Rabatte"), true); }
void KordoSettings::setRabatteAnzeigen(bool anzeigen) { store()->setBool(QStringLiteral("Rabatte"), anzeigen); }
bool KordoSettings::isBestaendeAnzeigen() const { return store()->getBool(QStringLiteral("Bestaende"), true); }
void KordoSettings::setBestaendeAnzeigen(bool anzeigen) { store()->setBool(QStringLiteral("Bestaende"), anzeigen); }
bool KordoSettings::isNeinVerkaufAnzeigen() const { return store()->getBool(QStringLiteral("NeinVerkauf"), true); }
void KordoSettings::setNeinVerkaufAnzeigen(bool anzeigen) { store()->setBool(QStringLiteral("NeinVerkauf"), anzeigen); }
bool KordoSettings::isErsatzartikelAnzeigen() const { return store()->getBool(QStringLiteral("Ersatzartikel"), true); }
void KordoSettings::setErsatzartikelAnzeigen(bool anzeigen) { store()->setBool(QStringLiteral("Ersatzartikel"), anzeigen); }
bool KordoSettings::isLieferscheineInBestelltstatus() const
{
    return store()->getBool(QStringLiteral("LieferscheineInBestelltstatus"), false);
}
void KordoSettings::setLieferscheineInBestelltstatus(bool wert)
{
    store()->setBool(QStringLiteral("LieferscheineInBestelltstatus"), wert);
}
bool KordoSettings::isBestellreiterTextVorschlag() const
{
    return store()->getBool(QStringLiteral("BestellreiterTextVorschlag"), false);
}
void KordoSettings::setBestellreiterTextVorschlag(bool wert)
{
    store()->setBool(QStringLiteral("BestellreiterTextVorschlag"), wert);
}
bool KordoSettings::isOffenePostenAnzeigen() const { return store()->getBool(QStringLiteral("OffenePostenAnzeigen"), true); }
void KordoSettings::setOffenePostenAnzeigen(bool anzeigen) { store()->setBool(QStringLiteral("OffenePostenAnzeigen"), anzeigen); }
bool KordoSettings::isErsatzartikelErlaubt() const { return store()->getBool(QStringLiteral("ErsatzartikelErlaubt"), true); }
void KordoSettings::setErsatzartikelErlaubt(bool erlaubt) { store()->setBool(QStringLiteral("ErsatzartikelErlaubt"), erlaubt); }
bool KordoSettings::isGutschriftenSeparatAnzeigen() const
{
    return store()->getBool(QStringLiteral("GutschriftenSeparatAnzeigen"), false);
}
void KordoSettings::setGutschriftenSeparatAnzeigen(bool anzeigen)
{
    store()->setBool(QStringLiteral("GutschriftenSeparatAnzeigen"), anzeigen);
}
bool KordoSettings::isBelegeNachDatumGruppieren() const
{
    return store()->getBool(QStringLiteral("BelegeNachDatumGruppieren"), false);
}
void KordoSettings::setBelegeNachDatumGruppieren(bool gruppieren)
{
    store()->setBool(QStringLiteral("BelegeNachDatumGruppieren"), gruppieren);
}
bool KordoSettings::isAutomatischerWarenkorbExport() const
{
    return store()->getBool(QStringLiteral("AutomatischerWarenkorbExport"), false);
}
void KordoSettings::setAutomatischerWarenkorbExport(bool exportieren)
{
    store()->setBool(QStringLiteral("AutomatischerWarenkorbExport"), exportieren);
}

// Basket export ----------------------------------------------------------------

QString KordoSettings::profilKey(const QString &key) const
{
    // Puts a setting under the current profile: with a profile "Nord" the export type lies under
    // "Nord/WarenkorbExportTyp". The same call therefore reads another key once the profile
    // changes.
    return getAktuellesProfilName() + QLatin1Char('/') + key;
}

int KordoSettings::getWarenkorbExportTyp() const
{
    // A missing or non-numeric text gives type 0.
    return store()->getString(profilKey(QStringLiteral("WarenkorbExportTyp"))).toInt();
}

void KordoSettings::setWarenkorbExportTyp(int typ)
{
    store()->setInt(profilKey(QStringLiteral("WarenkorbExportTyp")), typ);
}

static QString exportDirKey(int art)
{
    // Type 1 has a directory of its own; all other values share the second key.
    return art == 1 ? QStringLiteral("WarenkorbExportDir") : QStringLiteral("WarenkorbExportDirManuell");
}

QDir KordoSettings::getWarenkorbExportDir(int art) const
{
    const QString pfad = store()->getString(profilKey(exportDirKey(art)), QDir::homePath());
    // The empty path is tested separately because QDir takes it for the current directory, which
    // exists. A directory that has gone missing is replaced by the home directory for this call
    // only; the stored path stays and counts again once the directory is back.
    if (pfad.isEmpty() || !QDir(pfad).exists())
        return QDir::home();
    return QDir(pfad);
}

void KordoSettings::setWarenkorbExportDir(int art, const QDir &dir)
{
    store()->setString(profilKey(exportDirKey(art)), dir.absolutePath());
}

QString KordoSettings::getWarenkorbExportDateiName() const
{
    return store()->getString(profilKey(QStringLiteral("WarenkorbExportDateiName"))).trimmed();
}

bool KordoSettings::isWarenkorbExportDateiAppend() const
{
    return store()->getBool(profilKey(QStringLiteral("WarenkorbExportDateiAppend")), false);
}

void KordoSettings::setWarenkorbExportDatei(const QString &dateiName, bool append)
{
    // Name and append flag belong together and are written together, both for the current profile.
    store()->setString(profilKey(QStringLiteral("WarenkorbExportDateiName")), dateiName.trimmed());
    store()->setBool(profilKey(QStringLiteral("WarenkorbExportDateiAppend")), append);
}

// Additional currency ----------------------------------------------------------

QString KordoSettings::getZusatzWaehrung() const { return store()->getString(QStringLiteral("ZusatzWaehrung"), QStringLiteral("EUR")); }
double KordoSettings::getZusatzWaehrungsKurs() const { return store()->getDouble(QStringLiteral("ZusatzWaehrungsKurs"), 0.0); }

void KordoSettings::setZusatzWaehrung(const QString &waehrung, double kurs)
{
    store()->setString(QStringLiteral("ZusatzWaehrung"), waehrung);
    store()->setDouble(QStringLiteral("ZusatzWaehrungsKurs"), kurs);
}

bool KordoSettings::isZusatzWaehrungAnzeigen() const { return store()->getBool(QStringLiteral("ZusatzWaehrungAnzeigen"), false); }
void KordoSettings::setZusatzWaehrungAnzeigen(bool anzeigen) { store()->setBool(QStringLiteral("ZusatzWaehrungAnzeigen"), anzeigen); }

Preis KordoSettings::toZusatzWaehrung(const TzZahl &wert) const
{
    // A plain multiplication: 10 at a rate of 1.5 gives 15. As long as no rate has been stored the
    // rate is 0.0, so the result is 0 as well; isZusatzWaehrungAnzeigen is not consulted here.
    return Preis(wert.toDouble() * getZusatzWaehrungsKurs());
}

QLocale KordoSettings::getSprache() const
{
    // A system locale without a language (C, POSIX) means German: the
    // program's own texts are German.
    return QLocale(store()->getString(QStringLiteral("Sprache"), Tz::getAnzeigeLocale(QLocale::system()).name()));
}

void KordoSettings::setSprache(const QLocale &sprache) { store()->setString(QStringLiteral("Sprache"), sprache.name()); }

// Printer choice ---------------------------------------------------------------

QList<int> KordoSettings::getDruckertypen(bool mitNichtDrucken)
{
    // The numbers are what setLetzterDruckertyp stores, and getDruckertypText and
    // getDruckertypIcon switch on them. A new type needs a case there too, and existing numbers
    // must keep their meaning. Type 0, not printing, comes first when it is wanted.
    QList<int> typen{1, 2, 3};
    if (mitNichtDrucken)
        typen.prepend(0);
    return typen;
}

QString KordoSettings::getDruckertypText(int typ)
{
    switch (typ) {
    case 1:
        return QCoreApplication::translate("Tz", "Als PDF öffnen");
    case 2:
        return QCoreApplication::translate("Tz", "Standarddrucker");
    case 3:
        return Tz::appendEllipsis(QCoreApplication::translate("Tz", "Druckerauswahl"));
    // Unknown numbers read as not printing, in line with 0 as the default of getLetzterDruckertyp.
    default:
        return QCoreApplication::translate("Tz", "Nicht Drucken");
    }
}

QIcon KordoSettings::getDruckertypIcon(int typ)
{
    switch (typ) {
    case 1:
        return Tz::getIcon(Tz::IconPdf);
    case 2:
        return Tz::getIcon(Tz::IconDrucken);
    default:
        return QIcon();
    }
}

int KordoSettings::getLetzterDruckertyp() const { return store()->getInt(QStringLiteral("LetzterDruckertyp"), 0); }
void KordoSettings::setLetzterDruckertyp(int typ) { store()->setInt(QStringLiteral("LetzterDruckertyp"), typ); }

// Last choices -----------------------------------------------------------------

static QString adressKey(bool rechnungsAdresse)
{
    return rechnungsAdresse ? QStringLiteral("LetzteRechnungsAdresse") : QStringLiteral("LetzteLieferAdresse");
}

// Returns -1 when no address of that kind has been stored yet.
int KordoSettings::getLetzteAdresse(bool rechnungsAdresse) const { return store()->getInt(adressKey(rechnungsAdresse), -1); }
void KordoSettings::setLetzteAdresse(bool rechnungsAdresse, int id) { store()->setInt(adressKey(rechnungsAdresse), id); }

int KordoSettings::getArtikelSuchTyp() const { return store()->getString(QStringLiteral("ArtikelSuchTyp")).toInt(); }
void KordoSettings::setArtikelSuchTyp(int typ) { store()->setInt(QStringLiteral("ArtikelSuchTyp"), typ); }

static QString zustellgebuehrKey(bool a, bool b, bool c)
{
    // Every combination of the flags has its own key, so the choice last made is remembered
    // separately for each. The order of the flags is part of the key.
    return QStringLiteral("LetzteZustellgebuehr") + Tz::boolToString(a) + Tz::boolToString(b) + Tz::boolToString(c);
}

int KordoSettings::getLetzteZustellgebuehr(bool a, bool b, bool c, bool *vorhanden) const
{
    const QString key = zustellgebuehrKey(a, b, c);
    // A result of 0 can be a stored id or mean that nothing is stored; vorhanden tells the two
    // apart and may be null when the caller does not care.
    const bool da = store()->contains(key);
    if (vorhanden)
        *vorhanden = da;
    return da ? store()->getInt(key, 0) : 0;
}

void KordoSettings::setLetzteZustellgebuehr(bool a, bool b, bool c, int id) { store()->setInt(zustellgebuehrKey(a, b, c), id); }

QList<int> KordoSettings::getSplitterHeight() const { return store()->getIntList(QStringLiteral("SplitterHeight")); }
void KordoSettings::setSplitterHeight(const QList<int> &groessen) { store()->setIntList(QStringLiteral("SplitterHeight"), groessen); }

int KordoSettings::getWerbeTabIndex() const
{
    // The profile name is appended straight to the key here, not put before it as a group as in
    // profilKey. The setter below must build the same key.
    return store()->getInt(QStringLiteral("WerbeTabIndex") + getAktuellesProfilName(), 0);
}

void KordoSettings::setWerbeTabIndex(int index)
{
    store()->setInt(QStringLiteral("WerbeTabIndex") + getAktuellesProfilName(), index);
}

// Recent lists -----------------------------------------------------------------

QStringList KordoSettings::getListe(const QString &gruppe)
{
    TzSettings *settings = store();
    settings->beginGroup(gruppe);
    const QStringList keys = settings->childKeys();
    // Closed before the values are read, because getString below is given the whole path; with the
    // group still open, its name would be put in front a second time.
    settings->endGroup();
    QList<int> nummern;
    for (const QString &key : keys) {
        // Keys that are not numbers, or are negative, are passed over. Gaps do no harm: the keys
        // 0, 2 and 5 give a list of three.
        bool ok = false;
        const int nummer = key.toInt(&ok);
        if (ok && nummer >= 0)
            nummern << nummer;
    }
    // Numeric order: "10" comes after "9".
    std::sort(nummern.begin(), nummern.end());
    QStringList liste;
    for (int nummer : qAsConst(nummern))
        liste << settings->getString(gruppe + QLatin1Char('/') + QString::number(nummer));
    return liste;
}

void KordoSettings::addListe(const QString &gruppe, const QString &text)
{
    // Runs of white space shrink to one blank, so texts differing only in spacing count as the
    // same entry; upper and lower case still differ.
    const QString eintrag = text.simplified();
    if (eintrag.isEmpty())
        return;
    QStringList liste = getListe(gruppe);
    // Moves a known text to the front instead of listing it twice: adding B to A, B, C gives B, A,
    // C. If the list grows past MaxBemerkungen, the oldest entries at its end drop out.
    liste.removeAll(eintrag);
    liste.prepend(eintrag);
    while (liste.size() > MaxBemerkungen)
        liste.removeLast();
    TzSettings *settings = store();
    for (int i = 0; i < liste.size(); ++i)
        settings->setString(gruppe + QLatin1Char('/') + QString::number(i), liste.at(i));
}

QStringList KordoSettings::getBemerkungen() const { return getListe(BemerkungenGruppe); }
void KordoSettings::addBemerkung(const QString &text) { addListe(BemerkungenGruppe, text); }
QStringList KordoSettings::getTextbausteine() const { return getListe(TextbausteineGruppe); }
void KordoSettings::addTextbaustein(const QString &text) { addListe(TextbausteineGruppe, text); }

QStringList KordoSettings::getBestellerNamen() const { return store()->getStringList(QStringLiteral("BestellerNamen")); }

void KordoSettings::addBestellerName(const QString &name)
{
    QString eintrag = name.simplified();
    if (eintrag.isEmpty())
        return;
    // Done before the search for duplicates, so "anna" and "Anna" end up as one entry.
    eintrag = Tz::firstLetterUpper(eintrag);
    QStringList liste = getBestellerNamen();
    liste.removeAll(eintrag);
    liste.prepend(eintrag);
    while (liste.size() > MaxBestellerNamen)
        liste.removeLast();
    store()->setStringList(QStringLiteral("BestellerNamen"), liste);
}

QList<int> KordoSettings::getMultiplexerLieferanten() const
{
    return store()->getIntList(QStringLiteral("MultiplexerLieferanten"));
}

void KordoSettings::addMultiplexerLieferant(int id)
{
    // An id of 0 or below names no supplier and is ignored. The list has the latest supplier first
    // and, unlike the lists of texts, no upper limit.
    if (id <= 0)
        return;
    QList<int> liste = getMultiplexerLieferanten();
    liste.removeAll(id);
    liste.prepend(id);
    store()->setIntList(QStringLiteral("MultiplexerLieferanten"), liste);
}

// CSV import formats -------------------------------------------------------------

QDomDocument KordoSettings::getCSVImportFormat(const QString &kontext) const
{
    QDomDocument dokument;
    const QString text = store()->getString(QStringLiteral("CSVImport/") + kontext);
    // Text that does not parse gives a fresh, empty document, so a caller never sees one that is
    // half filled. The false turns namespace processing off, which leaves prefixed names as they
    // are written.
    if (!text.isEmpty() && !dokument.setContent(text, false))
        return QDomDocument();
    return dokument;
}

void KordoSettings::setCSVImportFormat(const QString &kontext, const QDomDocument &format)
{
    store()->setString(QStringLiteral("CSVImport/") + kontext, format.toString(1));
}

// Basket store -------------------------------------------------------------------

QList<KordoSettings::Warenkorbeintrag> KordoSettings::getWarenkorb(const QString &name) const
{
    // The name becomes part of a store key, so an unusable one is turned away before the store is
    // asked. The caller gets an empty list, the same as for a basket without entries.
    if (name.isEmpty() || !isGruppenNameGueltig(name))
        return {};
    return leseEintraege(leseWarenkorbObjekt(WarenkorbGruppe + QLatin1Char('/') + name));
}

QList<KordoSettings::Warenkorbeintrag> KordoSettings::leseEintraege(const QJsonObject &objekt)
{
    // The keys are a field's name and the entry's number ("pos12",
    // "menge12"). They are sorted out by number in one walk over the object:
    // asking the object for every field of every entry searched it each time,
    // which for a basket of 20,000 lines cost more than the rest of reading it.
    struct Felder
    {
        // Undefined, as the object answers for a key it lacks.
        QJsonValue pos{QJsonValue::Undefined};
        QJsonValue einheit{QJsonValue::Undefined};
        QJsonValue menge{QJsonValue::Undefined};
        QJsonValue artikel{QJsonValue::Undefined};
        QJsonValue artikelnummer{QJsonValue::Undefined};
        QJsonValue hersteller{QJsonValue::Undefined};
        QJsonValue lieferant{QJsonValue::Undefined};
    };
    // An entry is read only when every number before it has one, so no
    // number reaches the count of keys.
    std::vector<Felder> felder(size_t(objekt.size()));
    // The walk only sorts the values by entry number. Building the entries waits until all keys
    // are seen, because the object has the keys by name and not by entry.
    for (auto it = objekt.constBegin(); it != objekt.constEnd(); ++it) {
        const QString schluessel = it.key();
        int anfang = schluessel.size();
        // Splits the key before its trailing digits: "menge12" becomes "menge" and "12". Keys
        // without digits, such as "name" or "besitzer" in a crash copy, have no number and are
        // skipped below.
        while (anfang > 0 && schluessel.at(anfang - 1) >= QLatin1Char('0') && schluessel.at(anfang - 1) <= QLatin1Char('9'))
            --anfang;
        const QStringRef nummerText = schluessel.midRef(anfang);
        // Only the numbers as written ("7", not "07").
        if (nummerText.isEmpty() || nummerText.size() > 9 || (nummerText.size() > 1 && nummerText.at(0) == QLatin1Char('0')))
            continue;
        // At most nine digits are let through, so the number always fits an int.
        const int nummer = nummerText.toInt();
        if (nummer >= int(felder.size()))
            continue;
        Felder &eintrag = felder[size_t(nummer)];
        const QStringRef name = schluessel.leftRef(anfang);
        if (name == QLatin1String("pos"))
            eintrag.pos = it.value();
        else if (name == QLatin1String("einheit"))
            eintrag.einheit = it.value();
        else if (name == QLatin1String("menge"))
            eintrag.menge = it.value();
        else if (name == QLatin1String("artikel"))
            eintrag.artikel = it.value();
        else if (name == QLatin1String("artikelnummer"))
            eintrag.artikelnummer = it.value();
        else if (name == QLatin1String("hersteller"))
            eintrag.hersteller = it.value();
        else if (name == QLatin1String("lieferant"))
            eintrag.lieferant = it.value();
    }

    QList<Warenkorbeintrag> eintraege;
    for (const Felder &eintrag : felder) {
        const QJsonValue &pos = eintrag.pos;
        // The first number without "pos" ends the basket: with pos0, pos1 and pos3 two entries are
        // read, and the one after the gap is not.
        if (pos.isUndefined())
            break;
        // A missing unit reads as 0. That has to stay the value of Menge::Stueck, because the
        // writer leaves the key out for pieces.
        const auto einheit = static_cast<Menge::Einheit>(eintrag.einheit.toInt(0));
        const Menge menge = Menge::fromCentString(eintrag.menge.toString(), einheit);
        // The form of "pos" tells the kinds of entry apart: a text is a free text line, a number
        // with an "artikel" object is a hand-entered article, and a number without one is an
        // article known by its id.
        if (pos.isString()) {
            eintraege << Warenkorbeintrag(pos.toString(), menge);
        } else if (eintrag.artikel.isObject()) {
            const QJsonObject daten = eintrag.artikel.toObject();
            eintraege << Warenkorbeintrag(handArtikelEintrag(pos.toInt(0), daten.value(QStringLiteral("artikelnummer")).toString(),
                                                             daten.value(QStringLiteral("beschreibung")).toString(),
                                                             daten.value(QStringLiteral("hersteller")).toString()),
                                          menge);
        } else {
            Warenkorbeintrag neu(pos.toInt(0), menge);
            neu.artikelnummer = eintrag.artikelnummer.toString();
            neu.hersteller = eintrag.hersteller.toString();
            // Without a key the supplier is -1, "no choice"; the writer in turn leaves out
            // negative ids, so the value survives a round trip.
            neu.lieferantId = eintrag.lieferant.toInt(-1);
            eintraege << neu;
        }
    }
    return eintraege;
}

bool KordoSettings::setWarenkorb(const QString &name, const QList<Warenkorbeintrag> &eintraege, QString *fehler,
                                 const WarenkorbBesitzer *besitzer)
{
    if (!isGruppenNameGueltig(name, fehler))
        return false;
    const QString schluessel = WarenkorbGruppe + QLatin1Char('/') + name;
    // A basket stored anew goes after those stored before; one replaced
    // keeps its place.
    if (!store()->contains(schluessel))
        fuegeNameAn(ReihenfolgeSchluessel, name);
    // A basket stored through here counts as the user's own. uebernimmWarenkorbSicherung relies on
    // this order and sets the mark again after its call.
    entferneName(AusSicherungSchluessel, name);
    // Has to come after the contains test above; written earlier, each new basket would look like
    // a replaced one and never enter the order.
    store()->setString(schluessel, schreibeWarenkorbText(eintraege));
    // Without an owner given, the basket belongs to the current profile and its customer number.
    // Recovery passes the owner from the crash copy instead.
    const WarenkorbBesitzer aktuell = getAktuellerBesitzer();
    store()->setString(BesitzerGruppe + QLatin1Char('/') + name,
                       QString::fromUtf8(QJsonDocument(besitzerObjekt(besitzer ? *besitzer : aktuell))
                                             .toJson(QJsonDocument::Compact)));
    return true;
}

KordoSettings::WarenkorbBesitzer KordoSettings::getWarenkorbBesitzer(const QString &name) const
{
    // A missing or unreadable owner text also gives the empty owner, as an unusable name does.
    if (name.isEmpty() || !isGruppenNameGueltig(name))
        return {};
    return leseBesitzer(
        QJsonDocument::fromJson(store()->getString(BesitzerGruppe + QLatin1Char('/') + name).toUtf8()).object());
}

KordoSettings::WarenkorbBesitzer KordoSettings::getAktuellerBesitzer() const
{
    WarenkorbBesitzer besitzer;
    besitzer.profil = getAktuellesProfilName();
    besitzer.kunde = getAktuellesProfil().kundennummer;
    return besitzer;
}

// Without kopf the text holds the entries only; with it, the form of a crash copy, also name,
// owner and unfinished sends. The blocks below follow the alphabet: artikel, artikelnummer,
// besitzer, einheit, hersteller, lieferant, menge, name, pos, versand. A new field has to go into
// its place in that order, and leseEintraege must learn to read it.
QString KordoSettings::schreibeWarenkorbText(const QList<Warenkorbeintrag> &eintraege, const WarenkorbKopfdaten *kopf)
{
    // Written straight into the text, as QJsonDocument writes the object
    // compactly: building the object first cost a large basket's copy far
    // more than the text itself. The object sorts its keys; these are a
    // field's name and the entry's number, so the fields come name by name,
    // and within a name by the text of the number.
    KordoJsonText text;
    text.reserviere(eintraege.size());
    const QVector<int> folge = nummernInTextfolge(eintraege.size());
    // The type of the variant decides the kind of entry: Int is an article, Map a hand-entered one
    // from handArtikelEintrag, and everything else is written as a text line.
    const auto istArtikel = [](const Warenkorbeintrag &e) { return e.first.type() == QVariant::Int; };
    const auto istHand = [](const Warenkorbeintrag &e) { return e.first.type() == QVariant::Map; };
    // A hand-entered article is known to no server: what the user typed is
    // kept beside the entry, which older clients ignore.
    for (int i : folge) {
        const Warenkorbeintrag &eintrag = eintraege.at(i);
        if (!istHand(eintrag))
            continue;
        const QVariantMap daten = eintrag.first.toMap();
        // This object is what makes leseEintraege recognise a hand-entered article, since its
        // "pos" is a number like that of other articles. Its inner fields are in alphabetical
        // order too.
        text.schluessel(QLatin1String("artikel"), i);
        text.beginneObjekt();
        for (const char *feld : {"artikelnummer", "beschreibung", "hersteller"}) {
            text.schluessel(QLatin1String(feld));
            text.zeichenkette(daten.value(QLatin1String(feld)).toString());
        }
        text.beendeObjekt();
    }
    // How the user knew the article, beside the entry, which older clients
    // ignore.
    for (int i : folge) {
        const Warenkorbeintrag &eintrag = eintraege.at(i);
        if (istArtikel(eintrag) && !eintrag.artikelnummer.isEmpty()) {
            text.schluessel(QLatin1String("artikelnummer"), i);
            text.zeichenkette(eintrag.artikelnummer);
        }
    }
    if (kopf) {
        text.schluessel(QLatin1String("besitzer"));
        text.beginneObjekt();
        text.schluessel(QLatin1String("kunde"));
        text.zahl(kopf->besitzer.kunde);
        text.schluessel(QLatin1String("profil"));
        text.zeichenkette(kopf->besitzer.profil);
        text.beendeObjekt();
    }
    // Pieces, by far the most common unit, need no key, so such a basket
    // reads the same in every version of the client.
    for (int i : folge) {
        const Warenkorbeintrag &eintrag = eintraege.at(i);
        // Text lines get neither unit nor amount; their "pos" alone is enough for the reader.
        if ((istArtikel(eintrag) || istHand(eintrag)) && eintrag.second.getEinheit() != Menge::Stueck) {
            text.schluessel(QLatin1String("einheit"), i);
            text.zahl(int(eintrag.second.getEinheit()));
        }
    }
    for (int i : folge) {
        const Warenkorbeintrag &eintrag = eintraege.at(i);
        if (istArtikel(eintrag) && !eintrag.hersteller.isEmpty()) {
            text.schluessel(QLatin1String("hersteller"), i);
            text.zeichenkette(eintrag.hersteller);
        }
    }
    // The supplier the user chose, likewise beside the entry; a line without
    // a choice has no key, as older entries.
    for (int i : folge) {
        const Warenkorbeintrag &eintrag = eintraege.at(i);
        if (istArtikel(eintrag) && eintrag.lieferantId >= 0) {
            text.schluessel(QLatin1String("lieferant"), i);
            text.zahl(eintrag.lieferantId);
        }
    }
    for (int i : folge) {
        const Warenkorbeintrag &eintrag = eintraege.at(i);
        if (istArtikel(eintrag) || istHand(eintrag)) {
            text.schluessel(QLatin1String("menge"), i);
            text.zeichenkette(eintrag.second.toCentString());
        }
    }
    if (kopf) {
        text.schluessel(QLatin1String("name"));
        text.zeichenkette(kopf->name);
    }
    for (int i : folge) {
        const Warenkorbeintrag &eintrag = eintraege.at(i);
        // Every entry gets this key whatever its kind, because the reader stops at the first
        // number without one. An article 42 followed by the text "Hinweis" gives "pos0":42 and
        // "pos1":"Hinweis".
        text.schluessel(QLatin1String("pos"), i);
        if (istArtikel(eintrag))
            text.zahl(eintrag.first.toInt());
        else if (istHand(eintrag))
            text.zahl(eintrag.first.toMap().value(QStringLiteral("id")).toInt());
        else
            text.zeichenkette(eintrag.first.toString());
    }
    if (kopf && !kopf->versand.isEmpty()) {
        text.schluessel(QLatin1String("versand"));
        text.beginneListe();
        for (const QString &id : kopf->versand)
            text.listenwert(id);
        text.beendeListe();
    }
    return text.beende();
}

QStringList KordoSettings::getWarenkorbVersand(const QString &name) const
{
    if (name.isEmpty() || !isGruppenNameGueltig(name))
        return {};
    return store()->getStringList(VersandGruppe + QLatin1Char('/') + name);
}

void KordoSettings::setWarenkorbVersand(const QString &name, const QStringList &ids)
{
    if (name.isEmpty() || !isGruppenNameGueltig(name))
        return;
    // Without open sends the key disappears, so baskets that have none leave nothing in this
    // group.
    if (ids.isEmpty())
        store()->remove(VersandGruppe + QLatin1Char('/') + name);
    else
        store()->setStringList(VersandGruppe + QLatin1Char('/') + name, ids);
}

void KordoSettings::setWarenkorbSicherung(const QList<QPair<QString, QList<Warenkorbeintrag>>> &koerbe,
                                          const WarenkorbBesitzer *besitzer, const QList<QStringList> &versand)
{
    // Building the texts and storing them are separate steps, so they can also be called one by
    // one. Without an owner given, the current one goes into every basket.
    setWarenkorbSicherungTexte(getWarenkorbSicherungTexte(koerbe, besitzer ? *besitzer : getAktuellerBesitzer(), versand));
    // On disk at once: it is there for the moment the process dies.
    store()->sync();
}

// Works from its arguments alone and does not touch the store; owner and sends are therefore
// handed in.
QStringList KordoSettings::getWarenkorbSicherungTexte(const QList<QPair<QString, QList<Warenkorbeintrag>>> &koerbe,
                                                      const WarenkorbBesitzer &besitzer,
                                                      const QList<QStringList> &versand)
{
    QStringList texte;
    texte.reserve(koerbe.size());
    for (int i = 0; i < koerbe.size(); ++i) {
        // versand runs parallel to koerbe. value(i) gives an empty list when versand is shorter,
        // so a caller without open sends may pass an empty list.
        const WarenkorbKopfdaten kopf{koerbe.at(i).first, besitzer, versand.value(i)};
        texte << schreibeWarenkorbText(koerbe.at(i).second, &kopf);
    }
    return texte;
}

void KordoSettings::setWarenkorbSicherungTexte(const QStringList &texte)
{
    TzSettings *settings = store();
    // The former copy goes first: with three baskets before and two now, key 3 would otherwise
    // remain and come back as an open basket. Nothing is synced here; setWarenkorbSicherung does
    // that after the call.
    settings->remove(SicherungGruppe);
    // Numbered keys: a basket's name may be anything the user typed.
    for (int i = 0; i < texte.size(); ++i)
        settings->setString(SicherungGruppe + QLatin1Char('/') + QString::number(i + 1), texte.at(i));
}

bool KordoSettings::hasWarenkorbSicherung() const
{
    TzSettings *settings = store();
    settings->beginGroup(SicherungGruppe);
    const bool vorhanden = !settings->childKeys().isEmpty();
    settings->endGroup();
    return vorhanden;
}

QList<KordoSettings::Warenkorbeintrag> KordoSettings::getWarenkorbSicherungEintraege() const
{
    TzSettings *settings = store();
    settings->beginGroup(SicherungGruppe);
    const QStringList schluessel = settings->childKeys();
    settings->endGroup();
    QList<Warenkorbeintrag> eintraege;
    // Joins the entries of all baskets in one list, without their names or owners. The keys come
    // in the order of their texts, so basket 10 stands before basket 2;
    // uebernimmWarenkorbSicherung sorts them by number because there the order counts.
    for (const QString &nummer : schluessel)
        eintraege.append(leseEintraege(leseWarenkorbObjekt(SicherungGruppe + QLatin1Char('/') + nummer)));
    return eintraege;
}

bool KordoSettings::removeWarenkorbSicherung()
{
    store()->remove(SicherungGruppe);
    // Synced at once, so that a copy no longer wanted does not turn up again at the next start.
    // The result tells whether the sync succeeded.
    return store()->sync();
}

QString KordoSettings::getNummerierterWarenkorbName(const QString &name,
                                                   const std::function<bool(const QString &)> &vergeben)
{
    if (!vergeben(name))
        return name;
    // Recognises a number that was appended before, so that a taken "Korb (2)" leads to "Korb (3)"
    // and not to "Korb (2) (2)". The \S demands a real name in front of the blank and the bracket.
    static const QRegularExpression nummeriert(QStringLiteral("^(.*\\S) \\(\\d+\\)$"));
    const QRegularExpressionMatch treffer = nummeriert.match(name);
    const QString basis = treffer.hasMatch() ? treffer.captured(1) : name;
    QString frei = name;
    // Tests the name first and builds the next one only if it is taken. For "Korb" with "Korb (2)"
    // also taken, n = 2 gives "Korb (2)", n = 3 gives "Korb (3)", and that is returned once it is
    // free. The lowest free number wins, even if higher ones are in use.
    for (int n = 2; vergeben(frei); ++n)
        frei = QStringLiteral("%1 (%2)").arg(basis).arg(n);
    return frei;
}

// Turns each basket of the crash copy into a stored one, then deletes the copy. The result holds
// the names newly stored; baskets that are empty or already stored unchanged are not among them.
QStringList KordoSettings::uebernimmWarenkorbSicherung()
{
    TzSettings *settings = store();
    settings->beginGroup(SicherungGruppe);
    QStringList schluessel = settings->childKeys();
    settings->endGroup();
    // By number, since "10" would come before "2" as text. The baskets are thus stored, and later
    // shown, in the order of the copy.
    std::sort(schluessel.begin(), schluessel.end(),
              [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    QStringList namen;
    QStringList vergeben = getWarenkorbNamen();
    for (const QString &nummer : qAsConst(schluessel)) {
        const QJsonObject objekt = leseWarenkorbObjekt(SicherungGruppe + QLatin1Char('/') + nummer);
        const QList<Warenkorbeintrag> eintraege = leseEintraege(objekt);
        if (eintraege.isEmpty())
            continue;
        QString basis = objekt.value(QStringLiteral("name")).toString().trimmed();
        // The copy keeps the name as the user typed it, which need not be usable as a key; such a
        // basket is stored under a general name instead.
        if (basis.isEmpty() || !isGruppenNameGueltig(basis))
            basis = QStringLiteral("Warenkorb");
        // Sends of the basket whose outcome is unknown stay with it.
        QStringList versand;
        for (const QJsonValue &id : objekt.value(QStringLiteral("versand")).toArray())
            versand << id.toString();
        // A copy that an earlier version wrote while it loaded the stored
        // baskets into its tabs finds them still stored: taken again, they
        // would come twice.
        if (vergeben.contains(basis) && getWarenkorb(basis) == eintraege) {
            // Only replaces the sends of the stored basket when the copy has some; an empty list
            // would delete those already noted there.
            if (!versand.isEmpty())
                setWarenkorbVersand(basis, versand);
            continue;
        }
        // A stored basket of the same name is not overwritten.
        const QString name =
            getNummerierterWarenkorbName(basis, [&vergeben](const QString &n) { return vergeben.contains(n); });
        const WarenkorbBesitzer besitzer = leseBesitzer(objekt.value(QStringLiteral("besitzer")).toObject());
        // The owner comes from the copy, because another profile may be current by now. The mark
        // follows after setWarenkorb, which would remove it again.
        if (setWarenkorb(name, eintraege, nullptr, &besitzer)) {
            fuegeNameAn(AusSicherungSchluessel, name);
            setWarenkorbVersand(name, versand);
            // Noted at once, so that a second copy with the same name gets the next number instead
            // of overwriting this basket.
            vergeben << name;
            namen << name;
        }
    }
    // The copy goes only after its baskets are in the store, and one sync then writes both
    // changes.
    settings->remove(SicherungGruppe);
    settings->sync();
    return namen;
}

QVariantMap KordoSettings::handArtikelEintrag(int id, const QString &artikelnummer, const QString &beschreibung,
                                              const QString &hersteller)
{
    // The writer takes these field names from the map, and leseEintraege calls this method to
    // rebuild it, so a basket compares equal after being stored and read. Renaming a field means
    // changing the writer as well.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("artikelnummer"), artikelnummer},
            {QStringLiteral("beschreibung"), beschreibung},
            {QStringLiteral("hersteller"), hersteller}};
}

QStringList KordoSettings::getWarenkorbNamen() const
{
    TzSettings *settings = store();
    settings->beginGroup(WarenkorbGruppe);
    QStringList namen = settings->childKeys();
    settings->endGroup();
    // In the order they were stored in; one stored by an older client,
    // which kept no order, after them.
    QHash<QString, int> platz;
    // Read after the group is closed, because this key lies outside it.
    const QStringList reihenfolge = settings->getStringList(ReihenfolgeSchluessel);
    for (int i = 0; i < reihenfolge.size(); ++i)
        platz.insert(reihenfolge.at(i), i);
    // Names without a place all count as INT_MAX and so go to the end, where the stable sort
    // leaves them in the order of the keys. Names in the order list that have no basket have no
    // effect.
    std::stable_sort(namen.begin(), namen.end(), [&platz](const QString &a, const QString &b) {
        return platz.value(a, INT_MAX) < platz.value(b, INT_MAX);
    });
    return namen;
}

bool KordoSettings::isWarenkorbAusSicherung(const QString &name) const
{
    return store()->getStringList(AusSicherungSchluessel).contains(name);
}

void KordoSettings::removeWarenkorb(const QString &name)
{
    if (!isGruppenNameGueltig(name))
        return;
    // Everything kept under the name has to go. setWarenkorb does not touch the sends, so a later
    // basket of the same name would otherwise take over those of the deleted one.
    store()->remove(WarenkorbGruppe + QLatin1Char('/') + name);
    store()->remove(BesitzerGruppe + QLatin1Char('/') + name);
    store()->remove(VersandGruppe + QLatin1Char('/') + name);
    entferneName(ReihenfolgeSchluessel, name);
    entferneName(AusSicherungSchluessel, name);
}

// Gives stored baskets and the crash copy the new profile names, from a map of old name to new.
// Each owner is looked up once by its old name, so two profiles can swap names in one call: A to B
// and B to A.
void KordoSettings::benenneProfileUm(const QHash<QString, QString> &neueNamen)
{
    if (neueNamen.isEmpty())
        return;
    TzSettings *settings = store();
    for (const QString &gruppe : { BesitzerGruppe, SicherungGruppe }) {
        settings->beginGroup(gruppe);
        const QStringList schluessel = settings->childKeys();
        settings->endGroup();
        for (const QString &name : schluessel) {
            const QString key = gruppe + QLatin1Char('/') + name;
            // An owner of its own, or the owner within a basket of the copy.
            const bool kopie = gruppe == SicherungGruppe;
            QJsonObject objekt = kopie ? leseWarenkorbObjekt(key)
                                       : QJsonDocument::fromJson(settings->getString(key).toUtf8()).object();
            // In the crash copy the owner is a field within the basket's object; in the other
            // group the whole object is the owner. From here on both are handled alike until they
            // are put back.
            QJsonObject besitzer = kopie ? objekt.value(QStringLiteral("besitzer")).toObject() : objekt;
            const QString profil = besitzer.value(QStringLiteral("profil")).toString();
            if (profil.isEmpty() || !neueNamen.contains(profil))
                continue;
            besitzer.insert(QStringLiteral("profil"), neueNamen.value(profil));
            if (kopie)
                objekt.insert(QStringLiteral("besitzer"), besitzer);
            else
                objekt = besitzer;
            // A basket of the copy is written back as compact text, whichever form it was read
            // from.
            settings->setString(key, QString::fromUtf8(QJsonDocument(objekt).toJson(QJsonDocument::Compact)));
        }
    }
    settings->sync();
    // The send records get the same mapping, so that they and the baskets agree on the profile
    // names.
    KordoVersandVermerk::benenneProfileUm(neueNamen);
}

int KordoSettings::getWarenkorbEintraegeAnzahl() const
{
    // Reads and parses every stored basket on each call, so the cost grows with their content;
    // text lines count as entries too.
    int anzahl = 0;
    for (const QString &name : getWarenkorbNamen())
        anzahl += getWarenkorb(name).size();
    return anzahl;
}

// Favicons -----------------------------------------------------------------------

QString KordoSettings::getFaviconKey(const QUrl &url, int groesse)
{
    // The address is hashed because its slashes would otherwise divide the key into further
    // groups. The size is part of the key, so each size of an icon is kept on its own.
    return FaviconGruppe + QLatin1Char('/') + Tz::getMd5(url.toString(), true) + QLatin1Char('_')
           + QString::number(groesse);
}

TzImage KordoSettings::ladeFavicon(const QUrl &url, int groesse)
{
    // An address without a path stands for a website whose icon has to be found; one with a path
    // is fetched as an image file. A path of just "/" already counts as a file.
    if (url.path().isEmpty())
        return TzImage(Tz::getWebsiteIcon(url, groesse, 1));
    // An icon file: no redirects, and the disk cache may answer.
    const Tz::UrlResponse antwort = Tz::sendUrlRequest(url, Tz::UrlRequest(2, 0, 1));
    QImage bild;
    if (antwort.data.isEmpty() || !bild.loadFromData(antwort.data))
        return TzImage();
    // Forced into a square of the wanted size, even if that distorts an icon that is not square.
    return TzImage(bild.scaled(groesse, groesse, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// Looks in memory first, then in the store, and goes to the network last. With nurCache it stops
// before the network. The caller gets a coloured square when no icon is found, but a null picture
// may come back when the thread was asked to stop.
TzImage KordoSettings::getFavicon(const QUrl &url, int groesse, bool nurCache)
{
    const FaviconKey key{url, groesse};
    {
        // The mutex covers the map only and is released before the store and the network are used,
        // so a slow site does not hold up other threads. Two threads may therefore load the same
        // icon, and the later one replaces the entry.
        QMutexLocker locker(&m_faviconMutex);
        if (isAbbruch())
            return TzImage();
        const auto it = m_favicons.constFind(key);
        if (it != m_favicons.constEnd())
            return it.value();
    }
    TzImage bild;
    if (url.isValid()) {
        const QString storeKey = getFaviconKey(url, groesse);
        // On worker threads while the main thread may stand in a group of
        // the store: by the key's whole path.
        bild = TzImage(store()->valueImBereich(storeKey).toString());
        if (bild.isNull() && !nurCache) {
            bild = ladeFavicon(url, groesse);
            // An interrupted load is not kept: its picture may be null merely because of the stop,
            // and the square would then stand in for the real icon from then on.
            if (isAbbruch())
                return bild;
            // A site without a usable icon keeps its square until the
            // favicons are cleared, so it is not asked again and again.
            if (bild.isNull())
                bild = TzImage(Tz::getFarbBild(groesse, groesse));
            {
                QMutexLocker locker(&m_faviconMutex);
                m_favicons.insert(key, bild);
            }
            store()->setValueImBereich(storeKey, bild.toBase64(TzImage::PNG));
            return bild;
        }
    }
    // Reached with an invalid address or when nurCache found nothing. This square is not kept, so
    // a later call without nurCache still loads the icon.
    if (bild.isNull())
        return TzImage(Tz::getFarbBild(groesse, groesse));
    return bild;
}

// Tells whether getFavicon could answer without the network. The square kept for a site without an
// icon counts as present. An interrupted thread gets false without the store being asked.
bool KordoSettings::hasFavicon(const QUrl &url, int groesse)
{
    QMutexLocker locker(&m_faviconMutex);
    if (m_favicons.contains(FaviconKey{url, groesse}))
        return true;
    if (isAbbruch())
        return false;
    return store()->containsImBereich(getFaviconKey(url, groesse));
}

void KordoSettings::clearFavicons()
{
    store()->removeImBereich(FaviconGruppe);
}

// Server configuration -------------------------------------------------------------

QList<MultiplexerLieferant> KordoSettings::getKonfigMultiplexerLieferanten() const
{
    return getConfig().getKordo().getMultiplexerLieferanten();
}

QList<int> KordoSettings::getOnlineSystemTypen() const
{
    return getConfig().getKordo().getOnlineSysteme().keys();
}

PelmoraConfig::Kordo::OnlineSystemOptionen KordoSettings::getOnlineSystemFelder(int typ) const
{
    // A type that is not configured gives default options, not an error; getOnlineSystemTypen
    // lists the types that are there.
    return getConfig().getKordo().getOnlineSysteme().value(typ);
}

QList<WebTour> KordoSettings::getTouren(int zustellGebuehrId, bool keine) const
{
    if (keine)
        return QList<WebTour>();
    return getConfig().getTourenFuerZustellGebuehr(zustellGebuehrId);
}

// Target bonuses -----------------------------------------------------------------

QMap<int, Prozent> KordoSettings::getZielBoniByEinspeiser(int einspeiserId) const
{
    // Each call opens the database anew and checks the table before it reads. The first use of the
    // path may also copy the file over from its old folder.
    DBKordoBonus bonus(DBKordoBonus::getDateiPfad());
    return bonus.getZielBoniByEinspeiser(einspeiserId);
}

QMap<int, Prozent> KordoSettings::getZielBoniByLieferant(int lieferantId) const
{
    DBKordoBonus bonus(DBKordoBonus::getDateiPfad());
    return bonus.getZielBoniByLieferant(lieferantId);
}

void KordoSettings::setZielBonus(int lieferantId, const QMap<int, Prozent> &boni)
{
    // Replaces all rows of the supplier, so boni has to be the complete set and not just the
    // changed values; an empty map deletes them all.
    DBKordoBonus bonus(DBKordoBonus::getDateiPfad());
    bonus.setZielBonus(lieferantId, boni);
}

void KordoSettings::setPelmoraKordoUpdate(bool update)
{
    store()->setBool(QStringLiteral("PelmoraKordoUpdate"), update);
}
