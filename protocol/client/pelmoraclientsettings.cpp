/*
 * Keeps what the client remembers about its servers and its user: connection profiles, proxy,
 * colours, time-out and lists, read from and written to the settings store on each call. Access to
 * the store runs through getTzSettings(), which asks the object registered with instance() for its
 * product, so registration comes first. The object itself holds what belongs to the running
 * session: the server configuration and version, the current profile and passwords typed by the
 * user. A typed password first goes into the current profile or a session member;
 * setConfiguration(), called once a log-in has succeeded, decides whether it is remembered for the
 * run or written to the store.
 */
#include "protocol/client/pelmoraclientsettings.h"

#include "protocol/client/pelmorabildcache.h"
#include "protocol/model/clienttype.h"
#include "utils/tzcodecs.h"
#include "utils/tzfarben.h"
#include "utils/tzlog.h"
#include "utils/tzprocess.h"
#include "utils/tzprogram.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>

namespace {

// These texts are the key names in the stores of installed clients. A changed text makes the
// stored value unreachable unless migrate() moves it.
const QString kProfiles = QStringLiteral("Profiles");
const QString kKundennummer = QStringLiteral("Kundennummer");
const QString kPasswort = QStringLiteral("Passwort");
const QString kAdminId = QStringLiteral("AdminID");
const QString kKesvanLogin = QStringLiteral("KesvanLogin");
const QString kServer = QStringLiteral("Server");
const QString kSsl = QStringLiteral("SSL");
const QString kZertifikat = QStringLiteral("Zertifikat");
// One letter apart from the group above: "Profile" is a single top-level key with the name of the
// profile last made current, "Profiles" is the group that holds the profiles.
const QString kProfile = QStringLiteral("Profile");
const QString kIsProxy = QStringLiteral("IsProxy");
const QString kProxyServer = QStringLiteral("ProxyServer");
const QString kProxyPort = QStringLiteral("ProxyPort");
const QString kProxyUser = QStringLiteral("ProxyUser");
const QString kProxyPassword = QStringLiteral("ProxyPassword");
const QString kColorBestand = QStringLiteral("ColorBestand");
const QString kColorExternBestand = QStringLiteral("ColorExternBestand");
const QString kColorFilialBestand = QStringLiteral("ColorFilialBestand");
const QString kColorLieferZeitTage = QStringLiteral("ColorLieferZeitTage");
const QString kUuid = QStringLiteral("UUID");
const QString kServerUtcOffset = QStringLiteral("ServerUTCOffsetSekunden");
const QString kServerTimeOut = QStringLiteral("ServerTimeOutMillisekunden");
const QString kArtikelnummerHistorie = QStringLiteral("ArtikelnummerHistorie");
const QString kTecDocBaugruppen = QStringLiteral("TecDocBaugruppen");
const QString kTecDocEinspeiser = QStringLiteral("TecDocEinspeiser");
const QString kVersion = QStringLiteral("Version");

constexpr quint16 kStandardProxyPort = 1080;
constexpr int kStandardLieferZeitTage = 2;

// Guards the registered object; registration happens once, on the main thread,
// but the object is looked up from worker threads too.
QMutex s_instanzMutex;
// Set once and not replaced afterwards. The destructor does not unregister the object, so it has
// to live as long as anything still looks up settings.
PelmoraClientSettings *s_instanz = nullptr;

// The installation UUID, read once per process.
QUuid s_uuid;

// Keys are addressed by their full path rather than by entering the group:
// the store has one current group for all threads.
QString profilKey(const QString &name, const QString &key)
{
    // For a profile "Nord" and the key "Server" this gives "Profiles/Nord/Server". A slash in the
    // name would add a level, which is why callers check isGruppenNameGueltig() first.
    return kProfiles + QLatin1Char('/') + name + QLatin1Char('/') + key;
}

QString listenKey(const QString &gruppe, int nummer)
{
    // List 3 of the group "TecDocBaugruppen" is stored under "TecDocBaugruppen/3".
    return gruppe + QLatin1Char('/') + QString::number(nummer);
}

} // namespace

// Version 0 lies below every minimum version asked for further down, so the functions that depend
// on the server stay off until setConfiguration() brings a real version.
PelmoraClientSettings::PelmoraClientSettings()
    : m_serverVersion(0)
{
}

PelmoraClientSettings::~PelmoraClientSettings() = default;

// Registers the object on the first call with a non-null pointer and otherwise just looks it up. A
// second object is not taken: its caller gets the first one back, and neither colours nor
// migration run again.
PelmoraClientSettings *PelmoraClientSettings::instance(PelmoraClientSettings *settings)
{
    {
        QMutexLocker locker(&s_instanzMutex);
        if (!settings || s_instanz)
            return s_instanz;
        s_instanz = settings;
    }
    // Runs after the lock is released, and has to: loadFarben() and migrateVersion() reach the
    // store through getTzSettings(), which calls instance() again and would block on the mutex
    // this thread still held. They also need s_instanz set, since the product comes from it.
    settings->loadFarben();
    settings->migrateVersion();
    return settings;
}

TzSettings *PelmoraClientSettings::getTzSettings()
{
    PelmoraClientSettings *registriert = instance();
    if (!registriert) {
        // Every key operation needs the product of the registered object; without
        // one the store would be opened for no product at all.
        Tz::logError(QStringLiteral("PelmoraClientSettings::getTzSettings"),
                     QStringLiteral("Es ist kein Einstellungsobjekt registriert."));
        return TzSettings::instance(TzSettings::KeinProdukt, QSettings::UserScope, -1);
    }
    return TzSettings::instance(registriert->getProdukt(), QSettings::UserScope, -1);
}

// A profile name becomes one level of a key path, so it must not contain a separator. Blanks alone
// are refused, but a name is not trimmed: " Nord " is valid and differs from "Nord". When fehler
// is given it is always written, and is empty for a valid name.
bool PelmoraClientSettings::isGruppenNameGueltig(const QString &name, QString *fehler)
{
    QString text;
    if (name.trimmed().isEmpty())
        text = QCoreApplication::translate("PelmoraClientSettings", "Der Name darf nicht leer sein.");
    else if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        text = QCoreApplication::translate("PelmoraClientSettings",
                                           "Der Name \"%1\" darf die Zeichen \"/\" und \"\\\" nicht enthalten.")
                   .arg(name);
    if (fehler)
        *fehler = text;
    return text.isEmpty();
}

// Copies the stored colours into the program-wide table. The present colour serves as the default,
// so a role without an entry keeps what it has.
void PelmoraClientSettings::loadFarben()
{
    TzSettings *settings = getTzSettings();
    for (int rolle = 0; rolle <= Tz::FarbeLetzteRolle; ++rolle) {
        // An empty key marks a role that is not stored; its colour is left alone.
        const QString key = getFarbKey(rolle);
        if (key.isEmpty())
            continue;
        const QString name = settings->getString(key, Tz::getFarbe(rolle).name());
        Tz::setFarbe(rolle, QColor(name));
    }
}

// Brings a store written by an older program version up to date, once per version change. It does
// nothing when the stored version is the running one or newer, so starting an older program does
// not lower the entry.
void PelmoraClientSettings::migrateVersion()
{
    const TzVersion laufend = Tz::getProduktVersion();
    const QString laufendText = laufend.toString(0);
    TzSettings *settings = getTzSettings();
    // A store without a version entry is read as belonging to the running version, so there is
    // nothing to migrate.
    const TzVersion gespeichert(settings->getString(kVersion, laufendText), 0);
    if (gespeichert >= laufend)
        return;
    if (gespeichert < TzVersion(8, 8, 14, 0))
        settings->removeStartingWith(QStringLiteral("System"));
    migrate(gespeichert, laufend);
    // Written only after migrate() has returned: if the migration is cut short, the old version is
    // still in place and the next start runs it again.
    settings->setString(kVersion, laufendText);
    settings->sync();
}

// Decides which colour roles are kept between runs. loadFarben() and setFarbe() both ask here, so
// a further role becomes persistent by adding its case.
QString PelmoraClientSettings::getFarbKey(int rolle)
{
    switch (rolle) {
    case Tz::FarbeNettoPreis:
        return QStringLiteral("ColorPreisNetto");
    case Tz::FarbeBruttoPreis:
        return QStringLiteral("ColorPreisBrutto");
    default:
        return QString();
    }
}

// Drops the server's configuration and the cached pictures. The server version, the current
// profile and the typed passwords stay as they are.
void PelmoraClientSettings::reset()
{
    m_config = PelmoraConfig();
    PelmoraBildCache::instance()->clear();
}

// Takes over the reply of a successful log-in and settles the passwords typed for it.
// m_aktuellesProfil must still be the profile that logged in, as its name and password are what is
// remembered here.
void PelmoraClientSettings::setConfiguration(const PelmoraConfig &config, const TzVersion &serverVersion)
{
    m_config = config;
    m_serverVersion = serverVersion;
    // The log-in succeeded: passwords typed for it serve the rest of the run.
    // One that failed is asked for again.
    if (!m_aktuellesProfil.passwortImSchluesselbund.isEmpty() && !m_aktuellesProfil.passwort.isEmpty())
        m_sitzungsPasswoerter.insert(m_aktuellesProfil.name, m_aktuellesProfil.passwort);
    // Marks the typed proxy password as one a log-in has succeeded with. Typing another one takes
    // the mark away again.
    m_sitzungsProxyPasswortAngemeldet = !m_sitzungsProxyPasswort.isEmpty();
    // Passwords typed again for lost keyring entries are right now: they
    // go back to the keyring.
    if (!m_neuesPasswort.isEmpty() && m_neuesPasswortProfil == m_aktuellesProfil.name
        && m_neuesPasswort == m_aktuellesProfil.passwort) {
        // The stored profile is read back and only its password exchanged, so changes made just to
        // the current profile in memory do not slip into the store.
        Profil gespeichert = getProfil(m_aktuellesProfil.name);
        gespeichert.passwort = m_neuesPasswort;
        // Also removes the session password entered above, since the stored one serves from now
        // on.
        setProfil(gespeichert);
    }
    // Forgotten whether or not it was stored: when the user has changed the profile or its
    // password since typing it, this log-in says nothing about that password.
    m_neuesPasswort.clear();
    m_neuesPasswortProfil.clear();
    if (m_neuesProxyPasswort && !m_sitzungsProxyPasswort.isEmpty())
        setProxyPasswort(m_sitzungsProxyPasswort);
    m_neuesProxyPasswort = false;
}

// Depends on the product alone, not on the server's configuration. The reference returned is to a
// member that each call sets anew, so copy the colour to keep it.
const QColor &PelmoraClientSettings::getAkzentFarbe()
{
    m_akzentFarbe = PelmoraConfig::Kordo::getStandardFarbe(getClientTypeForProdukt(Tz::getProdukt()));
    return m_akzentFarbe;
}

QString PelmoraClientSettings::getLand() const
{
    return m_config.getKordo().getLand();
}

// The simplified text only serves the test for emptiness: "   " is ignored, while other text is
// passed on with its blanks as given. The entry goes into m_config in memory and is gone once
// reset() or setConfiguration() replaces that.
void PelmoraClientSettings::addKommission(const QString &kommission)
{
    if (!kommission.simplified().isEmpty())
        m_config.getKordo().addKommission(kommission);
}

bool PelmoraClientSettings::isArtikelRueckgabenMoeglich() const
{
    return m_serverVersion >= TzVersion(40, 0, 0, 0) && m_config.getVerhalten().isArtikelRueckgabenErlaubt();
}

bool PelmoraClientSettings::isPfandteilRueckgabenMoeglich() const
{
    return m_serverVersion >= TzVersion(39, 0, 0, 0) && m_config.getVerhalten().isPfandteilRueckgabenErlaubt();
}

bool PelmoraClientSettings::isReklamationenMoeglich() const
{
    return m_serverVersion >= TzVersion(49, 0, 0, 0) && m_config.getKordo().isReklamationenEnabled();
}

// Reads a profile afresh from the store. An invalid name gives a profile with just that name and
// the default for SSL, without touching the store. The result is a copy: later changes in the
// store do not reach it.
PelmoraClientSettings::Profil PelmoraClientSettings::getProfil(const QString &name) const
{
    Profil profil;
    profil.name = name;
    profil.ssl = Tz::isKesvanApp();
    if (!isGruppenNameGueltig(name))
        return profil;

    const TzSettings *settings = getTzSettings();
    profil.kundennummer = settings->getInt(profilKey(name, kKundennummer), 0);
    bool unlesbar = false;
    profil.passwort = settings->getGeheimnis(profilKey(name, kPasswort), &unlesbar, &profil.passwortFehlt);
    // When the password cannot be read, the raw entry is kept beside the empty password.
    // schreibeProfil() can then write it back, so saving the profile in the meantime does not lose
    // the password.
    if (unlesbar)
        profil.passwortImSchluesselbund = settings->getString(profilKey(name, kPasswort));
    profil.server = settings->getString(profilKey(name, kServer));
    profil.ssl = settings->getBool(profilKey(name, kSsl), Tz::isKesvanApp());
    profil.adminId = settings->getString(profilKey(name, kAdminId));
    profil.kesvanLogin = settings->getString(profilKey(name, kKesvanLogin));
    profil.zertifikat = settings->getString(profilKey(name, kZertifikat));
    return profil;
}

// Passes no keyring reference, so an empty password here really replaces the stored one. The
// profile's certificate is not touched.
bool PelmoraClientSettings::setProfil(const QString &name, int kundennummer, const QString &passwort,
                                      const QString &server, bool ssl, QString *fehler)
{
    return schreibeProfil(name, kundennummer, passwort, QString(), server, ssl, fehler);
}

// Common end of both setProfil() variants. It changes the store only: m_aktuellesProfil keeps its
// old values until setAktuellesProfil() reads the profile again.
bool PelmoraClientSettings::schreibeProfil(const QString &name, int kundennummer, const QString &passwort,
                                           const QString &passwortImSchluesselbund, const QString &server, bool ssl,
                                           QString *fehler)
{
    if (!isGruppenNameGueltig(name, fehler)) {
        Tz::logWarning(QStringLiteral("PelmoraClientSettings::setProfil"),
                       QStringLiteral("Ungültiger Profilname"), name);
        return false;
    }
    TzSettings *settings = getTzSettings();
    settings->setInt(profilKey(name, kKundennummer), kundennummer);
    // What removeAlleProfile took away is what this profile is written over,
    // so that a password that lay in the file already is not reported again.
    const QString bisher = m_entfernteGeheimnisse.take(name);
    if (!bisher.isEmpty() && settings->getString(profilKey(name, kPasswort)).isEmpty())
        settings->setString(profilKey(name, kPasswort), bisher);
    // A password that was given wins over the reference. With the reference alone, the session
    // password is kept too, as the stored one still cannot be read.
    if (passwort.isEmpty() && TzSettings::isGeheimnisReferenz(passwortImSchluesselbund)) {
        // Kept past the secret handling, which would remove the keyring's
        // entry for an empty password once the keyring is back.
        settings->setString(profilKey(name, kPasswort), passwortImSchluesselbund);
    } else {
        settings->setGeheimnis(profilKey(name, kPasswort), passwort);
        m_sitzungsPasswoerter.remove(name);
    }
    settings->setString(profilKey(name, kServer), server);
    settings->setBool(profilKey(name, kSsl), ssl);
    settings->sync();
    return true;
}

// Unlike the variant above, this one writes the certificate as well, and an empty one in profil
// removes the stored fingerprint. An invalid name ends it at the first call, with fehler filled
// there.
bool PelmoraClientSettings::setProfil(const Profil &profil, QString *fehler)
{
    return schreibeProfil(profil.name, profil.kundennummer, profil.passwort, profil.passwortImSchluesselbund,
                          profil.server, profil.ssl, fehler)
        && setProfilZertifikat(profil.name, profil.zertifikat, fehler);
}

// Fingerprints are kept in lower case: "AB:CD" is stored as "ab:cd". An empty one removes the
// entry.
bool PelmoraClientSettings::setProfilZertifikat(const QString &name, const QString &fingerprint, QString *fehler)
{
    if (!isGruppenNameGueltig(name, fehler)) {
        Tz::logWarning(QStringLiteral("PelmoraClientSettings::setProfilZertifikat"),
                       QStringLiteral("Ungültiger Profilname"), name);
        return false;
    }
    TzSettings *settings = getTzSettings();
    if (fingerprint.isEmpty())
        settings->remove(profilKey(name, kZertifikat));
    else
        settings->setString(profilKey(name, kZertifikat), fingerprint.toLower());
    settings->sync();
    // The current profile follows at once, so that requests made from a copy of it see the new
    // certificate without the profile being selected again.
    if (name == m_aktuellesProfil.name)
        m_aktuellesProfil.zertifikat = fingerprint.toLower();
    return true;
}

// First half of rewriting the profiles: it removes all of them, including those in bleibende,
// which the caller then has to write again with setProfil(). For these it spares the keyring
// entries and remembers the stored password text for schreibeProfil().
void PelmoraClientSettings::removeAlleProfile(const QList<Profil> &bleibende)
{
    // Removing an entry that is written again at once would only cost a
    // wait for the keyring, and lose the password when it cannot take it now.
    QStringList behalten;
    m_entfernteGeheimnisse.clear();
    for (const Profil &profil : bleibende) {
        // The reference carried by the profile itself also covers one renamed since it was read,
        // for which the new name has no stored entry yet.
        if (profil.passwort.isEmpty() && !profil.passwortImSchluesselbund.isEmpty())
            behalten << profil.passwortImSchluesselbund;
        if (isGruppenNameGueltig(profil.name)) {
            const QString gespeichert = getTzSettings()->getString(profilKey(profil.name, kPasswort));
            behalten << gespeichert;
            m_entfernteGeheimnisse.insert(profil.name, gespeichert);
        }
    }
    // Has to come before the group is removed, because the entries below it are what leads to the
    // secrets to delete.
    getTzSettings()->loescheGeheimnisse(kProfiles + QLatin1Char('/'), behalten);
    getTzSettings()->remove(kProfiles);
}

// More than a query: a single profile is made current at once, which writes the store and reads
// m_aktuellesProfil anew. getProfile(), getProfilAnzahl() and the searches by server start here
// and so have the same effect.
QStringList PelmoraClientSettings::getProfilNamen()
{
    TzSettings *settings = getTzSettings();
    settings->beginGroup(kProfiles);
    const QStringList namen = settings->childGroups();
    // The group is left before setAktuellesProfil() runs; inside it the full key paths would be
    // taken relative to "Profiles".
    settings->endGroup();
    if (namen.size() == 1)
        setAktuellesProfil(namen.first());
    return namen;
}

QList<PelmoraClientSettings::Profil> PelmoraClientSettings::getProfile()
{
    QList<Profil> profile;
    const QStringList namen = getProfilNamen();
    for (const QString &name : namen)
        profile << getProfil(name);
    return profile;
}

int PelmoraClientSettings::getProfilAnzahl()
{
    return getProfile().size();
}

// Compares the server text exactly, so a different spelling of the same host counts as another
// server.
QStringList PelmoraClientSettings::getProfilNamenMitServer(const QString &server)
{
    QStringList namen;
    const QList<Profil> profile = getProfile();
    for (const Profil &profil : profile) {
        if (profil.server == server)
            namen << profil.name;
    }
    return namen;
}

// Goes by the server stored for the current profile, not by the copy in memory. The current
// profile itself is among the names.
QStringList PelmoraClientSettings::getProfileGleicherServer()
{
    return getProfilNamenMitServer(getProfil(m_aktuellesProfil.name).server);
}

// Remembers the name for the next start and reads the profile from the store. A password typed
// earlier in this run steps in only when the stored one cannot be read, and only if a log-in has
// succeeded with it; otherwise it stays empty.
void PelmoraClientSettings::setAktuellesProfil(const QString &name)
{
    getTzSettings()->setString(kProfile, name);
    m_aktuellesProfil = getProfil(name);
    if (m_aktuellesProfil.passwort.isEmpty() && !m_aktuellesProfil.passwortImSchluesselbund.isEmpty())
        m_aktuellesProfil.passwort = m_sitzungsPasswoerter.value(name);
}

// Changes the copy in memory only. setConfiguration() remembers it for the run if the log-in
// succeeds; selecting the profile again before that discards it.
void PelmoraClientSettings::setSitzungsPasswort(const QString &passwort)
{
    m_aktuellesProfil.passwort = passwort;
}

// Like setSitzungsPasswort(), but the password is also noted for storing. The profile's name is
// kept with it so that, after a change of profile, it cannot end up in the wrong one.
void PelmoraClientSettings::setNeuesPasswortNachAnmeldung(const QString &passwort)
{
    m_aktuellesProfil.passwort = passwort;
    m_neuesPasswortProfil = m_aktuellesProfil.name;
    m_neuesPasswort = passwort;
}

QString PelmoraClientSettings::getGespeichertesProfil() const
{
    return getTzSettings()->getString(kProfile);
}

bool PelmoraClientSettings::isProxy() const
{
    return getTzSettings()->getBool(kIsProxy, false);
}

void PelmoraClientSettings::setProxy(bool proxy)
{
    getTzSettings()->setBool(kIsProxy, proxy);
}

QString PelmoraClientSettings::getProxyServer() const
{
    return getTzSettings()->getString(kProxyServer);
}

void PelmoraClientSettings::setProxyServer(const QString &server)
{
    getTzSettings()->setString(kProxyServer, server);
}

quint16 PelmoraClientSettings::getProxyPort() const
{
    return quint16(getTzSettings()->getInt(kProxyPort, kStandardProxyPort));
}

void PelmoraClientSettings::setProxyPort(quint16 port)
{
    getTzSettings()->setInt(kProxyPort, port);
}

QString PelmoraClientSettings::getProxyUser() const
{
    return getTzSettings()->getString(kProxyUser);
}

void PelmoraClientSettings::setProxyUser(const QString &user)
{
    getTzSettings()->setString(kProxyUser, user);
}

QString PelmoraClientSettings::getProxyPasswort(bool *unlesbar, bool *fehlt) const
{
    return getTzSettings()->getGeheimnis(kProxyPassword, unlesbar, fehlt);
}

// The value is stored before the members are cleared, and that order matters: setConfiguration()
// passes m_sitzungsProxyPasswort itself by reference, so clearing it first would store an empty
// password.
void PelmoraClientSettings::setProxyPasswort(const QString &passwort)
{
    getTzSettings()->setGeheimnis(kProxyPassword, passwort);
    // A password given now replaces the one typed for this run.
    if (!passwort.isEmpty()) {
        m_sitzungsProxyPasswort.clear();
        m_sitzungsProxyPasswortAngemeldet = false;
    }
}

void PelmoraClientSettings::setSitzungsProxyPasswort(const QString &passwort)
{
    m_sitzungsProxyPasswort = passwort;
    m_sitzungsProxyPasswortAngemeldet = false;
    m_neuesProxyPasswort = false;
}

// The flag is set last because setSitzungsProxyPasswort() resets it. It tells setConfiguration()
// to store the password after the log-in.
void PelmoraClientSettings::setNeuesProxyPasswortNachAnmeldung(const QString &passwort)
{
    setSitzungsProxyPasswort(passwort);
    m_neuesProxyPasswort = true;
}

// Hands the proxy password and then that of each stored profile to the store's secret handling.
// The names are read directly instead of with getProfilNamen(), which could change the current
// profile.
void PelmoraClientSettings::uebernehmeGeheimnisse()
{
    TzSettings *settings = getTzSettings();
    settings->uebernimmGeheimnis(kProxyPassword);
    settings->beginGroup(kProfiles);
    const QStringList namen = settings->childGroups();
    settings->endGroup();
    for (const QString &name : namen) {
        if (isGruppenNameGueltig(name))
            settings->uebernimmGeheimnis(profilKey(name, kPasswort));
    }
}

QString PelmoraClientSettings::getProfilPasswortKey(const QString &name)
{
    return profilKey(name, kPasswort);
}

QString PelmoraClientSettings::getProxyPasswortKey()
{
    return kProxyPassword;
}

// Builds the proxy whether or not it is switched on; isProxy() is for the caller to ask. The
// password typed for this run is used only when the stored one cannot be read.
QNetworkProxy PelmoraClientSettings::getProxy() const
{
    bool unlesbar = false;
    const QString passwort = getProxyPasswort(&unlesbar);
    return QNetworkProxy(QNetworkProxy::HttpProxy, getProxyServer(), getProxyPort(), getProxyUser(),
                         unlesbar ? m_sitzungsProxyPasswort : passwort);
}

bool PelmoraClientSettings::isColorBestand() const
{
    return getTzSettings()->getBool(kColorBestand, true);
}

void PelmoraClientSettings::setColorBestand(bool color)
{
    getTzSettings()->setBool(kColorBestand, color);
}

bool PelmoraClientSettings::isColorExternBestand() const
{
    return getTzSettings()->getBool(kColorExternBestand, true);
}

void PelmoraClientSettings::setColorExternBestand(bool color)
{
    getTzSettings()->setBool(kColorExternBestand, color);
}

bool PelmoraClientSettings::isColorFilialBestand() const
{
    return getTzSettings()->getBool(kColorFilialBestand, false);
}

void PelmoraClientSettings::setColorFilialBestand(bool color)
{
    getTzSettings()->setBool(kColorFilialBestand, color);
}

int PelmoraClientSettings::getColorLieferZeitTage() const
{
    return getTzSettings()->getInt(kColorLieferZeitTage, kStandardLieferZeitTage);
}

void PelmoraClientSettings::setColorLieferZeitTage(int tage)
{
    getTzSettings()->setInt(kColorLieferZeitTage, tage);
}

// The number of days is its own switch: 0 or less turns the colouring off, and without an entry it
// is on with 2 days.
bool PelmoraClientSettings::isColorLieferZeitTage() const
{
    return getColorLieferZeitTage() > 0;
}

// The colour applies at once for every role, but only roles with a key from getFarbKey() outlast
// the run. It is stored in the form "#rrggbb", without transparency.
void PelmoraClientSettings::setFarbe(int rolle, const QColor &farbe)
{
    const QString key = getFarbKey(rolle);
    if (!key.isEmpty())
        getTzSettings()->setString(key, farbe.name());
    Tz::setFarbe(rolle, farbe);
}

const QColor &PelmoraClientSettings::getHinweisFarbe() const
{
    return Tz::getFarbeGelb();
}

QUuid PelmoraClientSettings::getUUID()
{
    if (!s_uuid.isNull())
        return s_uuid;
    TzSettings *settings = getTzSettings();
    // The new UUID is merely the default for a missing entry. Writing the result back makes it
    // lasting; otherwise each run would come up with another one.
    s_uuid = QUuid(settings->getString(kUuid, Tz::createUuid(true)));
    settings->setString(kUuid, s_uuid.toString());
    return s_uuid;
}

void PelmoraClientSettings::setServerUTCOffsetSekunden(int sekunden)
{
    // Every exchange reports the offset; the settings file is written only
    // when it changed, not after every request. The server's time stamp has
    // whole seconds, so the offset measured flips by one second from one
    // exchange to the next: such a flip is no change, and writing the file
    // again (with every stored basket in it) for it is not worth it.
    TzSettings *settings = getTzSettings();
    // Measured against the stored value, so a slow drift is not lost: with 3600 stored, 3601 is
    // skipped and 3602 written. A missing entry is written in any case, even for an offset of 0.
    if (settings->contains(kServerUtcOffset) && qAbs(settings->getInt(kServerUtcOffset) - sekunden) <= 1)
        return;
    settings->setInt(kServerUtcOffset, sekunden);
}

int PelmoraClientSettings::getServerTimeOut() const
{
    const int millisekunden = getTzSettings()->getInt(kServerTimeOut, StandardServerTimeOut);
    // An entry of 0 or below counts as not set and gives the standard time-out. setServerTimeOut()
    // stores such a value unchanged; it is only replaced here on reading.
    return millisekunden > 0 ? millisekunden : StandardServerTimeOut;
}

void PelmoraClientSettings::setServerTimeOut(int millisekunden)
{
    getTzSettings()->setInt(kServerTimeOut, millisekunden);
}

QStringList PelmoraClientSettings::getArtikelnummerHistorie() const
{
    return getTzSettings()->getStringList(kArtikelnummerHistorie);
}

void PelmoraClientSettings::setArtikelnummerHistorie(const QStringList &historie)
{
    getTzSettings()->setStringList(kArtikelnummerHistorie, historie);
}

// An empty gruppe or another number simply addresses another key; the TecDoc methods below differ
// only in the group they pass, so equal numbers do not collide.
QList<int> PelmoraClientSettings::getIntListe(const QString &gruppe, int nummer)
{
    return getTzSettings()->getIntList(listenKey(gruppe, nummer));
}

void PelmoraClientSettings::setIntListe(const QString &gruppe, int nummer, const QList<int> &liste)
{
    getTzSettings()->setIntList(listenKey(gruppe, nummer), liste);
}

QList<int> PelmoraClientSettings::getTecDocBaugruppen(int nummer) const
{
    return getIntListe(kTecDocBaugruppen, nummer);
}

void PelmoraClientSettings::setTecDocBaugruppen(int nummer, const QList<int> &liste)
{
    setIntListe(kTecDocBaugruppen, nummer, liste);
}

QList<int> PelmoraClientSettings::getTecDocEinspeiser(int nummer) const
{
    return getIntListe(kTecDocEinspeiser, nummer);
}

void PelmoraClientSettings::setTecDocEinspeiser(int nummer, const QList<int> &liste)
{
    setIntListe(kTecDocEinspeiser, nummer, liste);
}
