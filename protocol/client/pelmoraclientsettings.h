#pragma once

#include "protocol/client/pelmoraconfig.h"
#include "utils/tzsettings.h"
#include "utils/tzversion.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QNetworkProxy>
#include <QString>
#include <QStringList>
#include <QUuid>

// The settings object of a Pelmora client program: the one place that keeps
// what the client must remember about its connection and its server from one
// run to the next (connection profiles, proxy, a few colours, the installation
// UUID, two small histories), and, in memory only, the server configuration of
// the running session with the server's protocol version.
//
// The class does not know which product's store it lives in: the client's own
// settings class derives from it, names the product and registers itself once
// per process through instance(). Every key operation goes to the store of the
// registered object, whichever object it is called on.
class PelmoraClientSettings
{
public:
    // A connection profile as a plain value; the connector and every request
    // object keep copies.
    struct Profil
    {
        QString name;
        int kundennummer = 0;
        QString passwort; // plain in memory, scrambled in the store
        // When the password lies in the desktop's keyring and cannot be read
        // now (passwort is then empty): the reference the settings keep to
        // it, which storing the profile keeps unless a new password is given.
        QString passwortImSchluesselbund;
        // With passwortImSchluesselbund: the keyring answered, and the entry
        // is not there (removed from outside); the password must be typed
        // again.
        bool passwortFehlt = false;
        QString adminId;
        QString kesvanLogin;
        QString server;
        bool ssl = true;
        // SHA-256 fingerprint (lower-case hex) of the one server certificate
        // the user has chosen to trust for this profile although no known
        // authority vouches for it; empty when none is trusted.
        QString zertifikat;
    };

    // Exchange time-out of the server connector when no other is stored.
    static constexpr int StandardServerTimeOut = 120000;

    // Registers the object when none is registered yet (loads the stored
    // palette colours and migrates the store), then returns the registered one.
    static PelmoraClientSettings *instance(PelmoraClientSettings *settings = nullptr);
    // The store of the registered object's product, in user scope.
    static TzSettings *getTzSettings();

    // Profile names (and other names that become a settings group) must not be
    // empty and must not contain "/" or "\", which would place their keys in
    // another group. False with a German message otherwise.
    static bool isGruppenNameGueltig(const QString &name, QString *fehler = nullptr);

    virtual ~PelmoraClientSettings();

    // Forgets the server configuration before a new login.
    virtual void reset();
    virtual void setConfiguration(const PelmoraConfig &config, const TzVersion &serverVersion);
    virtual const QColor &getAkzentFarbe();
    virtual TzSettings::Product getProdukt() const = 0;
    virtual void migrate(const TzVersion &alt, const TzVersion &neu) = 0;

    // Server configuration
    const PelmoraConfig &getConfig() const { return m_config; }
    // A commission the user typed joins the configuration's list until the
    // next configuration arrives (white space simplified, each text once).
    void addKommission(const QString &kommission);
    TzVersion getServerVersion() const { return m_serverVersion; }
    QString getLand() const;
    bool isArtikelRueckgabenMoeglich() const;
    bool isPfandteilRueckgabenMoeglich() const;
    bool isReklamationenMoeglich() const;

    // Profiles
    Profil getProfil(const QString &name) const;
    // Writes customer number, password, server and TLS flag of one profile;
    // false (with the reason in fehler) for a name that cannot be a group.
    bool setProfil(const QString &name, int kundennummer, const QString &passwort, const QString &server, bool ssl,
                   QString *fehler = nullptr);
    // The same, and the trusted certificate of the profile. An empty password
    // whose stored one could not be read keeps the stored one.
    bool setProfil(const Profil &profil, QString *fehler = nullptr);
    // Remembers the certificate the user trusts for a stored profile (empty: none).
    bool setProfilZertifikat(const QString &name, const QString &fingerprint, QString *fehler = nullptr);
    // The keyring keeps the passwords of the profiles of bleibende (they are
    // stored again right after, under their names).
    void removeAlleProfile(const QList<Profil> &bleibende = QList<Profil>());
    // A single stored profile becomes the current one at once.
    QStringList getProfilNamen();
    QList<Profil> getProfile();
    int getProfilAnzahl();
    QStringList getProfilNamenMitServer(const QString &server);
    QStringList getProfileGleicherServer();
    void setAktuellesProfil(const QString &name);
    Profil getAktuellesProfil() const { return m_aktuellesProfil; }
    QString getAktuellesProfilName() const { return m_aktuellesProfil.name; }
    QString getGespeichertesProfil() const;
    // The password of the current profile for this run only, typed by the
    // user when the stored one could not be read; the store is not touched.
    // Once a log-in with it succeeded (setConfiguration), the profile keeps it
    // for this run while its stored one cannot be read, also when it becomes
    // the current one again.
    void setSitzungsPasswort(const QString &passwort);
    // The password of the current profile typed again for an entry the
    // keyring lost: used for this run's log-in like the one above, and
    // stored only once a log-in with it succeeded (setConfiguration), so
    // that a mistyped one never replaces what the keyring is to hold.
    void setNeuesPasswortNachAnmeldung(const QString &passwort);

    // Proxy
    bool isProxy() const;
    void setProxy(bool proxy);
    QString getProxyServer() const;
    void setProxyServer(const QString &server);
    quint16 getProxyPort() const;
    void setProxyPort(quint16 port);
    QString getProxyUser() const;
    void setProxyUser(const QString &user);
    // unlesbar: the password lies in the desktop's keyring and cannot be
    // read now; empty is returned then. fehlt: the keyring has no such entry.
    QString getProxyPasswort(bool *unlesbar = nullptr, bool *fehlt = nullptr) const;
    // The empty password keeps one that cannot be read now.
    void setProxyPasswort(const QString &passwort);
    // For this run only, when the stored password could not be read; used by
    // getProxy while it still cannot be read.
    void setSitzungsProxyPasswort(const QString &passwort);
    // The same for the proxy's password: stored once a log-in with it
    // succeeded.
    void setNeuesProxyPasswortNachAnmeldung(const QString &passwort);
    // Whether a log-in succeeded with the proxy password typed for this run.
    bool isSitzungsProxyPasswortAngemeldet() const { return m_sitzungsProxyPasswortAngemeldet; }

    // Passwords of the profiles and the proxy that lie in the settings file
    // move to the desktop's keyring when it can take them now.
    void uebernehmeGeheimnisse();
    // The keys under which the secrets of a profile and of the proxy are
    // noted by a save (TzGeheimnisSpeicher::Vorgang).
    static QString getProfilPasswortKey(const QString &name);
    static QString getProxyPasswortKey();
    QNetworkProxy getProxy() const;

    // Colours
    bool isColorBestand() const;
    void setColorBestand(bool color);
    bool isColorExternBestand() const;
    void setColorExternBestand(bool color);
    bool isColorFilialBestand() const;
    void setColorFilialBestand(bool color);
    int getColorLieferZeitTage() const;
    void setColorLieferZeitTage(int tage);
    bool isColorLieferZeitTage() const;
    void setFarbe(int rolle, const QColor &farbe);
    const QColor &getHinweisFarbe() const;

    // Other
    QUuid getUUID();
    void setServerUTCOffsetSekunden(int sekunden);
    // Time-out of one server exchange in milliseconds (120 000 unless another
    // positive value is stored).
    int getServerTimeOut() const;
    void setServerTimeOut(int millisekunden);
    QStringList getArtikelnummerHistorie() const;
    void setArtikelnummerHistorie(const QStringList &historie);
    QList<int> getTecDocBaugruppen(int nummer) const;
    void setTecDocBaugruppen(int nummer, const QList<int> &liste);
    QList<int> getTecDocEinspeiser(int nummer) const;
    void setTecDocEinspeiser(int nummer, const QList<int> &liste);
    int getClientType() const { return m_clientType; }
    void setClientType(int clientType) { m_clientType = clientType; }

protected:
    PelmoraClientSettings();

    // Run once at registration; callable again by tests of a subclass.
    void loadFarben();
    void migrateVersion();

private:
    // passwortImSchluesselbund: see Profil.
    bool schreibeProfil(const QString &name, int kundennummer, const QString &passwort,
                        const QString &passwortImSchluesselbund, const QString &server, bool ssl, QString *fehler);
    static QString getFarbKey(int rolle);
    static QList<int> getIntListe(const QString &gruppe, int nummer);
    static void setIntListe(const QString &gruppe, int nummer, const QList<int> &liste);

    PelmoraConfig m_config;
    TzVersion m_serverVersion;
    Profil m_aktuellesProfil;
    // Typed for this run and logged in with, by profile name.
    QHash<QString, QString> m_sitzungsPasswoerter;
    // The stored passwords of the profiles that removeAlleProfile removed to
    // be written again, by name, as the settings kept them.
    QHash<QString, QString> m_entfernteGeheimnisse;
    QString m_sitzungsProxyPasswort;
    bool m_sitzungsProxyPasswortAngemeldet = false;
    // Typed again for a lost keyring entry, to be stored after the next
    // successful log-in: the profile's name and password, and whether the
    // proxy's session password is one.
    QString m_neuesPasswortProfil;
    QString m_neuesPasswort;
    bool m_neuesProxyPasswort = false;
    int m_clientType = -1;
    QColor m_akzentFarbe;
};
