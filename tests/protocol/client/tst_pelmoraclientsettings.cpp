/*
 * Exercises one PelmoraClientSettings object together with the TzSettings store behind it. The
 * store is seeded first and the object is registered as the shared instance afterwards, because
 * registration reads colours and migrates. Tests then go both ways: they save through the object
 * and inspect the raw keys, or plant raw keys and read them back through the object. Profiles,
 * configuration and server version are wiped before each test function and each data row. Other
 * keys, such as the version, proxy and colour ones, outlive a test, so the tests that depend on
 * them set, remove or restore them themselves.
 */
#include "protocol/client/pelmoraclientsettings.h"
#include "utils/tzcodecs.h"
#include "utils/tzfarben.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"

#include <QDomDocument>
#include <QtTest>

namespace {

// The client's settings class in small: the ordering client's product, and a
// migration that only records that it ran.
class TestSettings : public PelmoraClientSettings
{
public:
    // Must name the same product as store() below, otherwise the raw key checks would look into a
    // different store than the one the settings object uses.
    TzSettings::Product getProdukt() const override { return TzSettings::PelmoraKordo; }
    void migrate(const TzVersion &alt, const TzVersion &neu) override
    {
        migrationen << qMakePair(alt.toString(0), neu.toString(0));
    }

    using PelmoraClientSettings::loadFarben;
    using PelmoraClientSettings::migrateVersion;

    // Holds one (old, new) pair per migrate() call, so its size tells how often a migration ran
    // and an empty list proves that none did.
    QList<QPair<QString, QString>> migrationen;
};

// Parse errors are not reported here: text that is no XML gives an empty document. Callers that
// depend on a usable configuration check isGueltig() on the result.
PelmoraConfig configAus(const QString &xml)
{
    QDomDocument dokument;
    dokument.setContent(xml);
    return PelmoraConfig(dokument);
}

} // namespace

// Qt Test runs the private slots in the order of their declaration.
// registrationLoadsColoursAndMigratesOnce() has to stay ahead of versionMigration(), which clears
// the migration record that the former expects from start-up.
class TestPelmoraClientSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void registrationLoadsColoursAndMigratesOnce();
    void versionMigration_data();
    void versionMigration();

    void profileRoundTrip();
    void passwordIsStoredScrambled();
    void missingProfileGivesDefaults();
    void singleProfileBecomesCurrent();
    void severalProfilesLeaveCurrentAlone();
    void removeAlleProfileRemovesEverything();
    void unknownCurrentProfileStillWritten();
    void profilesOfSameServer();
    void trustedCertificateStoredWithProfile();
    void namesThatLeaveTheirGroupAreRefused_data();
    void namesThatLeaveTheirGroupAreRefused();

    void featureTests_data();
    void featureTests();
    void resetForgetsConfiguration();
    void typedCommissionJoinsTheConfiguration();

    void proxy();
    void clearTextProxyPasswordOfOlderVersionsIsRead();
    void colours();
    void uuidIsCreatedOnceAndKept();
    void listsPerNumber();
    void serverTimeOut_data();
    void serverTimeOut();

private:
    TzSettings *store() const { return TzSettings::instance(TzSettings::PelmoraKordo); }

    // Shared by all tests, so what it holds in memory, such as the current profile, carries over
    // unless init() clears it. It is also the registered instance and therefore has to live as
    // long as the test run.
    TestSettings m_settings;
};

void TestPelmoraClientSettings::initTestCase()
{
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    TzSettings *settings = TzSettings::instance(TzSettings::PelmoraKordo);
    // A store left by an old version: it loses its "System" keys and is migrated
    // when the settings object registers.
    settings->setString(QStringLiteral("Version"), QStringLiteral("8.8.13"));
    // One plain key and one group whose names merely begin with "System" show that the removal
    // goes by prefix and reaches into groups. "Anderes" is the control that has to survive.
    settings->setString(QStringLiteral("SystemPfad"), QStringLiteral("x"));
    settings->setString(QStringLiteral("SystemAlt/Wert"), QStringLiteral("y"));
    settings->setString(QStringLiteral("Anderes"), QStringLiteral("z"));
    // Has to be stored before the registration below, which is the step that loads it into the
    // palette.
    settings->setString(QStringLiteral("ColorPreisNetto"), QStringLiteral("#123456"));

    // Without an argument instance() just reports the registered object, which is null up to here.
    // The call with an argument registers it and triggers the migration.
    QCOMPARE(PelmoraClientSettings::instance(), nullptr);
    QCOMPARE(PelmoraClientSettings::instance(&m_settings), &m_settings);
}

// Runs before each data row as well, so rows cannot influence one another through profiles or
// configuration.
void TestPelmoraClientSettings::init()
{
    store()->remove(QStringLiteral("Profiles"));
    store()->remove(QStringLiteral("Profile"));
    // Removing the keys does not reach the copy of the current profile that the settings object
    // keeps in memory, so that is cleared separately.
    m_settings.setAktuellesProfil(QString());
    m_settings.reset();
    // reset() keeps the server version. Without this call the version of the previous row would
    // leak into the next one, for example into the feature test that expects no configuration yet.
    m_settings.setConfiguration(PelmoraConfig(), TzVersion(0));
}

void TestPelmoraClientSettings::registrationLoadsColoursAndMigratesOnce()
{
    // Checks what initTestCase() set off; this test does not register m_settings itself.
    QCOMPARE(m_settings.migrationen.size(), 1);
    QCOMPARE(m_settings.migrationen.first().first, QStringLiteral("8.8.13"));
    QCOMPARE(m_settings.migrationen.first().second, QStringLiteral("26.10"));
    QCOMPARE(store()->getString(QStringLiteral("Version")), QStringLiteral("26.10"));
    QVERIFY(!store()->contains(QStringLiteral("SystemPfad")));
    QVERIFY(!store()->contains(QStringLiteral("SystemAlt/Wert")));
    QCOMPARE(store()->getString(QStringLiteral("Anderes")), QStringLiteral("z"));
    QCOMPARE(Tz::getFarbe(Tz::FarbeNettoPreis), QColor(QStringLiteral("#123456")));

    // A second object neither replaces the first nor migrates again.
    TestSettings zweites;
    // Makes a migration due again: 1.0 is older than 26.10, so a second registration that did
    // migrate would leave an entry in one of the two records.
    store()->setString(QStringLiteral("Version"), QStringLiteral("1.0"));
    QCOMPARE(PelmoraClientSettings::instance(&zweites), &m_settings);
    QVERIFY(zweites.migrationen.isEmpty());
    QCOMPARE(m_settings.migrationen.size(), 1);
    // Puts the current version back, since init() does not touch this key.
    store()->setString(QStringLiteral("Version"), QStringLiteral("26.10"));
}

void TestPelmoraClientSettings::versionMigration_data()
{
    QTest::addColumn<QString>("gespeichert"); // null: no key
    QTest::addColumn<bool>("migriert");
    QTest::addColumn<bool>("systemEntfernt");
    QTest::addColumn<QString>("danach");      // null: no key

    // A store without a version is neither migrated nor given a version key. The null string
    // stands for the absent key in both columns.
    QTest::newRow("no key") << QString() << false << false << QString();
    QTest::newRow("same version") << "26.10" << false << false << "26.10";
    // A store written by a newer program keeps its higher number; it is not lowered to 26.10.
    QTest::newRow("newer") << "27.1" << false << false << "27.1";
    // Guards the numeric comparison: 9 is less than 10, so 26.9 is older than 26.10, although a
    // plain text comparison would order them the other way round.
    QTest::newRow("older") << "26.9" << true << false << "26.10";
    // This row and the next enclose the limit for dropping the "System" keys: 8.8.14 itself keeps
    // them, 8.8.13 loses them. Both are migrated.
    QTest::newRow("8.8.14 keeps System keys") << "8.8.14" << true << false << "26.10";
    QTest::newRow("before 8.8.14") << "8.8.13" << true << true << "26.10";
}

void TestPelmoraClientSettings::versionMigration()
{
    QFETCH(QString, gespeichert);
    QFETCH(bool, migriert);
    QFETCH(bool, systemEntfernt);
    QFETCH(QString, danach);

    // The key is still there from registration or the previous row and has to go, or the "no key"
    // row would test a stored version.
    store()->remove(QStringLiteral("Version"));
    if (!gespeichert.isNull())
        store()->setString(QStringLiteral("Version"), gespeichert);
    store()->setString(QStringLiteral("SystemPfad"), QStringLiteral("x"));
    // The record belongs to the shared object and would otherwise still count earlier runs.
    m_settings.migrationen.clear();

    m_settings.migrateVersion();

    QCOMPARE(m_settings.migrationen.size(), migriert ? 1 : 0);
    // The list may be read only when a migration is expected, as first() needs a non-empty list.
    if (migriert)
        QCOMPARE(m_settings.migrationen.first().first, gespeichert);
    QCOMPARE(store()->contains(QStringLiteral("SystemPfad")), !systemEntfernt);
    QCOMPARE(store()->contains(QStringLiteral("Version")), !danach.isNull());
    if (!danach.isNull())
        QCOMPARE(store()->getString(QStringLiteral("Version")), danach);

    // Neither key is covered by init(), so the test cleans up the one it planted and restores the
    // version for the tests that follow.
    store()->remove(QStringLiteral("SystemPfad"));
    store()->setString(QStringLiteral("Version"), QStringLiteral("26.10"));
}

void TestPelmoraClientSettings::profileRoundTrip()
{
    // Values that the client never writes itself must survive a save.
    store()->setString(QStringLiteral("Profiles/Werkstatt/AdminID"), QStringLiteral("admin7"));
    store()->setString(QStringLiteral("Profiles/Werkstatt/KesvanLogin"), QStringLiteral("lager"));

    // The accented letter and the blank in the password check that scrambling and storing keep
    // more than plain ASCII letters.
    QVERIFY(m_settings.setProfil(QStringLiteral("Werkstatt"), 4711, QStringLiteral("Gehéim 1"),
                                 QStringLiteral("pelmora.example"), true));
    const PelmoraClientSettings::Profil profil = m_settings.getProfil(QStringLiteral("Werkstatt"));
    QCOMPARE(profil.name, QStringLiteral("Werkstatt"));
    QCOMPARE(profil.kundennummer, 4711);
    QCOMPARE(profil.passwort, QStringLiteral("Gehéim 1"));
    QCOMPARE(profil.server, QStringLiteral("pelmora.example"));
    QCOMPARE(profil.ssl, true);
    QCOMPARE(profil.adminId, QStringLiteral("admin7"));
    QCOMPARE(profil.kesvanLogin, QStringLiteral("lager"));

    // Saving under an existing name overwrites the plain fields. An empty password replaces the
    // old one instead of meaning "unchanged", while the admin ID, which this overload does not
    // take, stays.
    QVERIFY(m_settings.setProfil(QStringLiteral("Werkstatt"), 12, QString(), QStringLiteral("10.0.0.5"), false));
    const PelmoraClientSettings::Profil neu = m_settings.getProfil(QStringLiteral("Werkstatt"));
    QCOMPARE(neu.kundennummer, 12);
    QCOMPARE(neu.passwort, QString());
    QCOMPARE(neu.server, QStringLiteral("10.0.0.5"));
    QCOMPARE(neu.ssl, false);
    QCOMPARE(neu.adminId, QStringLiteral("admin7"));
}

void TestPelmoraClientSettings::passwordIsStoredScrambled()
{
    QVERIFY(m_settings.setProfil(QStringLiteral("A"), 1, QStringLiteral("geheim"), QStringLiteral("s"), false));
    // Read past getProfil(), which would already have unscrambled it. The prefix checked next
    // marks a scrambled value.
    const QString roh = store()->getString(QStringLiteral("Profiles/A/Passwort"));
    QVERIFY(roh.startsWith(QLatin1String("NEW75ENC")));
    QVERIFY(!roh.contains(QLatin1String("geheim"), Qt::CaseInsensitive));
    // The same scrambler as every other stored password of the program.
    QCOMPARE(Tz::unscramblePasswort(roh), QStringLiteral("geheim"));
}

void TestPelmoraClientSettings::missingProfileGivesDefaults()
{
    const PelmoraClientSettings::Profil profil = m_settings.getProfil(QStringLiteral("Gibtsnicht"));
    // The requested name is filled in even though nothing is stored under it, so a non-empty name
    // does not prove that a profile exists.
    QCOMPARE(profil.name, QStringLiteral("Gibtsnicht"));
    QCOMPARE(profil.kundennummer, 0);
    QVERIFY(profil.passwort.isEmpty());
    QVERIFY(profil.server.isEmpty());
    QVERIFY(profil.adminId.isEmpty());
    QVERIFY(profil.kesvanLogin.isEmpty());
    QVERIFY(profil.zertifikat.isEmpty());
    // TLS is on by default only in the ERP's app edition.
    QCOMPARE(profil.ssl, false);
    // Reading an unknown profile must not create it; otherwise a mere lookup would raise the
    // profile count.
    QVERIFY(!store()->contains(QStringLiteral("Profiles/Gibtsnicht/Server")));
}

void TestPelmoraClientSettings::singleProfileBecomesCurrent()
{
    QVERIFY(m_settings.setProfil(QStringLiteral("Einzig"), 5, QStringLiteral("pw"), QStringLiteral("srv"), true));
    // Saving a profile does not select it. The selection happens in the count below.
    QVERIFY(m_settings.getAktuellesProfilName().isEmpty());

    // getProfilAnzahl() has a side effect: with exactly one profile and no current one, it makes
    // that profile current and also writes its name to the store. The checks after it depend on
    // this call having come first.
    QCOMPARE(m_settings.getProfilAnzahl(), 1);
    QCOMPARE(m_settings.getAktuellesProfilName(), QStringLiteral("Einzig"));
    QCOMPARE(m_settings.getAktuellesProfil().kundennummer, 5);
    QCOMPARE(m_settings.getAktuellesProfil().passwort, QStringLiteral("pw"));
    QCOMPARE(m_settings.getGespeichertesProfil(), QStringLiteral("Einzig"));
    QCOMPARE(m_settings.getProfilNamen(), QStringList{QStringLiteral("Einzig")});
}

void TestPelmoraClientSettings::severalProfilesLeaveCurrentAlone()
{
    QVERIFY(m_settings.setProfil(QStringLiteral("Eins"), 1, QString(), QStringLiteral("a"), false));
    QVERIFY(m_settings.setProfil(QStringLiteral("Zwei"), 2, QString(), QStringLiteral("b"), false));
    // Names no existing profile and is written past the settings object. If counting two profiles
    // selected one of them, this value would be overwritten.
    store()->setString(QStringLiteral("Profile"), QStringLiteral("Alt"));

    QCOMPARE(m_settings.getProfilAnzahl(), 2);
    QVERIFY(m_settings.getAktuellesProfilName().isEmpty());
    QCOMPARE(m_settings.getGespeichertesProfil(), QStringLiteral("Alt"));
    const QList<PelmoraClientSettings::Profil> profile = m_settings.getProfile();
    QCOMPARE(profile.size(), 2);
    QCOMPARE(profile.at(0).name, QStringLiteral("Eins"));
    QCOMPARE(profile.at(1).kundennummer, 2);
}

void TestPelmoraClientSettings::removeAlleProfileRemovesEverything()
{
    QVERIFY(m_settings.setProfil(QStringLiteral("Eins"), 1, QStringLiteral("x"), QStringLiteral("a"), false));
    // setProfil() never writes this value, so the check shows that removal takes the whole group
    // and not just the fields the client saves.
    store()->setString(QStringLiteral("Profiles/Eins/AdminID"), QStringLiteral("admin"));
    m_settings.setAktuellesProfil(QStringLiteral("Eins"));

    m_settings.removeAlleProfile();

    // Limits allKeys() to what lies below "Profiles". The group is state of the shared store
    // object, so endGroup() has to follow before the store is used for anything else.
    store()->beginGroup(QStringLiteral("Profiles"));
    const QStringList rest = store()->allKeys();
    store()->endGroup();
    QVERIFY2(rest.isEmpty(), qPrintable(rest.join(QLatin1Char(','))));
    QCOMPARE(m_settings.getProfilAnzahl(), 0);
    // The name of the current profile lies under "Profile", outside the removed group, and
    // survives.
    QCOMPARE(m_settings.getGespeichertesProfil(), QStringLiteral("Eins"));
}

void TestPelmoraClientSettings::unknownCurrentProfileStillWritten()
{
    // Selecting a name does not require a stored profile. The name is kept and written, and the
    // fields read as defaults, such as customer number 0.
    m_settings.setAktuellesProfil(QStringLiteral("Neu"));
    QCOMPARE(m_settings.getGespeichertesProfil(), QStringLiteral("Neu"));
    QCOMPARE(m_settings.getAktuellesProfilName(), QStringLiteral("Neu"));
    QCOMPARE(m_settings.getAktuellesProfil().kundennummer, 0);
}

void TestPelmoraClientSettings::profilesOfSameServer()
{
    QVERIFY(m_settings.setProfil(QStringLiteral("A"), 1, QString(), QStringLiteral("srv.example"), false));
    // Differs from the others in case only. Server names are compared case-sensitively, so B does
    // not count as the same server as A and C.
    QVERIFY(m_settings.setProfil(QStringLiteral("B"), 2, QString(), QStringLiteral("SRV.example"), false));
    QVERIFY(m_settings.setProfil(QStringLiteral("C"), 3, QString(), QStringLiteral("srv.example"), false));
    // Takes the copy of A with "srv.example" that the last part of this test relies on.
    m_settings.setAktuellesProfil(QStringLiteral("A"));

    QCOMPARE(m_settings.getProfilNamenMitServer(QStringLiteral("srv.example")),
             (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    // The list is based on the current profile and includes that profile itself.
    QCOMPARE(m_settings.getProfileGleicherServer(), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));

    // The stored server counts, not the copy in memory.
    QVERIFY(m_settings.setProfil(QStringLiteral("A"), 1, QString(), QStringLiteral("SRV.example"), false));
    // setProfil() changed A in the store but not the copy in memory. The store now holds
    // SRV.example for A and B and srv.example for C, so the search finds A and B although the copy
    // still shows the old server.
    QCOMPARE(m_settings.getAktuellesProfil().server, QStringLiteral("srv.example"));
    QCOMPARE(m_settings.getProfileGleicherServer(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

void TestPelmoraClientSettings::trustedCertificateStoredWithProfile()
{
    PelmoraClientSettings::Profil profil;
    profil.name = QStringLiteral("Tls");
    profil.kundennummer = 9;
    profil.server = QStringLiteral("127.0.0.1");
    profil.ssl = true;
    // Given in upper case on purpose: the value comes back in lower case, so code that compares it
    // must expect that form.
    profil.zertifikat = QStringLiteral("AB12CD");
    QVERIFY(m_settings.setProfil(profil));
    QCOMPARE(m_settings.getProfil(QStringLiteral("Tls")).zertifikat, QStringLiteral("ab12cd"));

    // Saving the plain fields leaves the trust in place; it is dropped explicitly.
    QVERIFY(m_settings.setProfil(QStringLiteral("Tls"), 9, QString(), QStringLiteral("127.0.0.1"), true));
    QCOMPARE(m_settings.getProfil(QStringLiteral("Tls")).zertifikat, QStringLiteral("ab12cd"));
    // Loads the certificate into the copy of the current profile. Clearing it must then take
    // effect in both places, unlike setProfil(), which leaves that copy alone.
    m_settings.setAktuellesProfil(QStringLiteral("Tls"));
    QVERIFY(m_settings.setProfilZertifikat(QStringLiteral("Tls"), QString()));
    QVERIFY(m_settings.getProfil(QStringLiteral("Tls")).zertifikat.isEmpty());
    QVERIFY(m_settings.getAktuellesProfil().zertifikat.isEmpty());
}

void TestPelmoraClientSettings::namesThatLeaveTheirGroupAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("  ");
    // A profile name becomes one level of the key path, as in Profiles/A/Passwort. With a
    // separator in it, "a/b" would end up one level deeper instead of being a profile of its own.
    QTest::newRow("slash") << QStringLiteral("a/b");
    QTest::newRow("leading slash") << QStringLiteral("/Profile");
    QTest::newRow("backslash") << QStringLiteral("a\\b");
    QTest::newRow("up") << QStringLiteral("../Version");
}

void TestPelmoraClientSettings::namesThatLeaveTheirGroupAreRefused()
{
    QFETCH(QString, name);
    // Taken before the refused calls so that the comparison at the end reveals a key that was
    // written in spite of the refusal. It compares key names, not values.
    const QStringList vorher = store()->allKeys();

    QString fehler;
    QVERIFY(!PelmoraClientSettings::isGruppenNameGueltig(name, &fehler));
    QVERIFY(!fehler.isEmpty());
    // Cleared so that the text from the check above cannot pass for a message from setProfil().
    fehler.clear();
    QVERIFY(!m_settings.setProfil(name, 1, QStringLiteral("pw"), QStringLiteral("srv"), true, &fehler));
    QVERIFY(!fehler.isEmpty());
    // The message has to name the two forbidden characters when the name contains one; for an
    // empty or blank name that text is not demanded.
    if (!name.trimmed().isEmpty())
        QVERIFY2(fehler.contains(QLatin1String("\"/\" und \"\\\"")), qPrintable(fehler));
    QVERIFY(!m_settings.setProfilZertifikat(name, QStringLiteral("ab"), &fehler));

    QCOMPARE(store()->allKeys(), vorher);
    // Reading with a refused name is still allowed and gives the defaults.
    QCOMPARE(m_settings.getProfil(name).kundennummer, 0);
}

void TestPelmoraClientSettings::featureTests_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("artikelRueckgaben");
    QTest::addColumn<bool>("pfandRueckgaben");
    QTest::addColumn<bool>("reklamationen");

    const QString alles = QStringLiteral("<config><verhalten artikelrueckgaben=\"T\" pfandteilrueckgaben=\"T\"/>"
                                         "<kordo><reklamationen enable=\"T\"/></kordo></config>");
    const QString nichts = QStringLiteral("<config><verhalten/><kordo><reklamationen enable=\"F\"/></kordo></config>");

    // The null version makes the test skip setConfiguration(), so the state left by init() is what
    // gets tested.
    QTest::newRow("no configuration yet") << QString() << QString() << false << false << false;
    // The limits lie at major versions: deposit parts from 39, articles from 40, complaints from
    // 49. The rows sit right at these steps; 38.9.9 and 48.5 show that high minor numbers do not
    // lift a server over one.
    QTest::newRow("38 allows nothing") << "38.9.9" << alles << false << false << false;
    QTest::newRow("39 allows deposit parts") << "39" << alles << false << true << false;
    QTest::newRow("40 allows articles") << "40" << alles << true << true << false;
    QTest::newRow("48 with complaints enabled") << "48.5" << alles << true << true << false;
    QTest::newRow("49 with complaints enabled") << "49" << alles << true << true << true;
    // A new enough server is not sufficient; the configuration has to allow each feature too.
    QTest::newRow("59 but nothing allowed") << "59" << nichts << false << false << false;
    // Without a behaviour section the defaults of a new configuration hold.
    QTest::newRow("59 without sections") << "59" << "<config/>" << true << true << false;
}

void TestPelmoraClientSettings::featureTests()
{
    QFETCH(QString, version);
    QFETCH(QString, xml);
    QFETCH(bool, artikelRueckgaben);
    QFETCH(bool, pfandRueckgaben);
    QFETCH(bool, reklamationen);

    if (!version.isNull()) {
        const PelmoraConfig config = configAus(xml);
        QVERIFY(config.isGueltig());
        m_settings.setConfiguration(config, TzVersion(version, 0));
        QVERIFY(m_settings.getConfig().isGueltig());
    }
    QCOMPARE(m_settings.isArtikelRueckgabenMoeglich(), artikelRueckgaben);
    QCOMPARE(m_settings.isPfandteilRueckgabenMoeglich(), pfandRueckgaben);
    QCOMPARE(m_settings.isReklamationenMoeglich(), reklamationen);
}

void TestPelmoraClientSettings::resetForgetsConfiguration()
{
    // AUT differs from the default DEU, so the check after reset() can tell a forgotten country
    // from one that was never read.
    m_settings.setConfiguration(
        configAus(QStringLiteral("<config><kordo><kontakt land=\"AUT\"/></kordo></config>")),
        TzVersion(59, 0, 0, 0));
    QVERIFY(m_settings.getConfig().isGueltig());
    QCOMPARE(m_settings.getLand(), QStringLiteral("AUT"));

    m_settings.reset();
    QVERIFY(!m_settings.getConfig().isGueltig());
    QCOMPARE(m_settings.getLand(), QStringLiteral("DEU"));
    // The server version stays until the next configuration arrives.
    QCOMPARE(m_settings.getServerVersion().major, 59);
    // A reply without a configuration is no configuration.
    QVERIFY(!configAus(QStringLiteral("<kunde/>")).isGueltig());
    // The ordering client shows white as its accent.
    QCOMPARE(m_settings.getAkzentFarbe(), QColor(Qt::white));
}

void TestPelmoraClientSettings::typedCommissionJoinsTheConfiguration()
{
    m_settings.setConfiguration(
        configAus(QStringLiteral("<config><kordo><kommission name=\"Lager\"/></kordo></config>")),
        TzVersion(59, 0, 0, 0));
    // Taken from the object instead of spelled out, so the test states just what is added and not
    // what the list holds to begin with.
    const QStringList vorher = m_settings.getConfig().getKordo().getKommissionen();
    // Outer blanks are cut and inner runs reduced to one, giving "Werkstatt Nord". The next call
    // then is a duplicate and the blank one after it is ignored, so three calls add a single
    // entry.
    m_settings.addKommission(QStringLiteral("  Werkstatt   Nord "));
    m_settings.addKommission(QStringLiteral("Werkstatt Nord"));
    m_settings.addKommission(QStringLiteral("   "));
    QCOMPARE(m_settings.getConfig().getKordo().getKommissionen(), vorher + QStringList{"Werkstatt Nord"});

    // The next configuration brings its own list.
    m_settings.setConfiguration(configAus(QStringLiteral("<config><kordo/></config>")), TzVersion(59, 0, 0, 0));
    QVERIFY(!m_settings.getConfig().getKordo().getKommissionen().contains(QStringLiteral("Werkstatt Nord")));
}

void TestPelmoraClientSettings::proxy()
{
    // Needed to see the default port 1080, because init() leaves the proxy keys alone.
    store()->remove(QStringLiteral("ProxyPort"));
    QCOMPARE(m_settings.isProxy(), false);
    // getProxy() returns a filled-in HTTP proxy even while isProxy() is false. Whoever applies it
    // has to ask isProxy() first.
    QCOMPARE(m_settings.getProxy().port(), quint16(1080));
    QCOMPARE(m_settings.getProxy().type(), QNetworkProxy::HttpProxy);

    m_settings.setProxy(true);
    m_settings.setProxyServer(QStringLiteral("proxy.example"));
    m_settings.setProxyPort(3128);
    m_settings.setProxyUser(QStringLiteral("anna"));
    m_settings.setProxyPasswort(QStringLiteral("Proxy-Geheim"));

    const QNetworkProxy proxy = m_settings.getProxy();
    QCOMPARE(m_settings.isProxy(), true);
    QCOMPARE(proxy.hostName(), QStringLiteral("proxy.example"));
    QCOMPARE(proxy.port(), quint16(3128));
    QCOMPARE(proxy.user(), QStringLiteral("anna"));
    QCOMPARE(proxy.password(), QStringLiteral("Proxy-Geheim"));
    // The raw key must hold the scrambled form, while getProxy() above hands out the password in
    // clear text.
    const QString roh = store()->getString(QStringLiteral("ProxyPassword"));
    QVERIFY(Tz::isScrambledPasswort(roh));
    QVERIFY(!roh.contains(QLatin1String("Geheim"), Qt::CaseInsensitive));
}

void TestPelmoraClientSettings::clearTextProxyPasswordOfOlderVersionsIsRead()
{
    // Planted without the mark of a scrambled value, so the getter has to return it unchanged
    // instead of trying to unscramble it.
    store()->setString(QStringLiteral("ProxyPassword"), QStringLiteral("klartext"));
    QCOMPARE(m_settings.getProxyPasswort(), QStringLiteral("klartext"));
    // Saving the value just read brings it into the scrambled form, and it still reads the same
    // afterwards.
    m_settings.setProxyPasswort(m_settings.getProxyPasswort());
    QVERIFY(Tz::isScrambledPasswort(store()->getString(QStringLiteral("ProxyPassword"))));
    QCOMPARE(m_settings.getProxyPasswort(), QStringLiteral("klartext"));
}

void TestPelmoraClientSettings::colours()
{
    // The defaults show only while the keys are absent, and init() does not remove them.
    for (const QString &key : {QStringLiteral("ColorBestand"), QStringLiteral("ColorExternBestand"),
                               QStringLiteral("ColorFilialBestand"), QStringLiteral("ColorLieferZeitTage")})
        store()->remove(key);
    QCOMPARE(m_settings.isColorBestand(), true);
    QCOMPARE(m_settings.isColorExternBestand(), true);
    QCOMPARE(m_settings.isColorFilialBestand(), false);
    // The number of days doubles as the switch: 2 by default means on, while 0 and negative values
    // mean off.
    QCOMPARE(m_settings.getColorLieferZeitTage(), 2);
    QCOMPARE(m_settings.isColorLieferZeitTage(), true);

    m_settings.setColorBestand(false);
    m_settings.setColorFilialBestand(true);
    QCOMPARE(m_settings.isColorBestand(), false);
    QCOMPARE(m_settings.isColorFilialBestand(), true);
    m_settings.setColorLieferZeitTage(0);
    QCOMPARE(m_settings.isColorLieferZeitTage(), false);
    m_settings.setColorLieferZeitTage(-3);
    QCOMPARE(m_settings.isColorLieferZeitTage(), false);

    // Changes store and palette together. The colour is stored as #rrggbb in hexadecimal, so 1, 2,
    // 3 becomes #010203.
    m_settings.setFarbe(Tz::FarbeBruttoPreis, QColor(1, 2, 3));
    QCOMPARE(store()->getString(QStringLiteral("ColorPreisBrutto")), QStringLiteral("#010203"));
    QCOMPARE(Tz::getFarbe(Tz::FarbeBruttoPreis), QColor(1, 2, 3));

    // Other roles change only the palette.
    const QStringList vorher = store()->allKeys();
    // No key belongs to this role, so the colour is lost when the program ends.
    m_settings.setFarbe(5, QColor(9, 8, 7));
    QCOMPARE(Tz::getFarbe(5), QColor(9, 8, 7));
    QCOMPARE(store()->allKeys(), vorher);

    // Registration reads what setFarbe stored.
    Tz::setFarbe(Tz::FarbeBruttoPreis, Qt::black);
    // The palette was just set to black past the settings object, so getting 1, 2, 3 back proves
    // that the value came from the store.
    m_settings.loadFarben();
    QCOMPARE(Tz::getFarbe(Tz::FarbeBruttoPreis), QColor(1, 2, 3));
    QCOMPARE(m_settings.getHinweisFarbe(), Tz::getFarbeGelb());
}

void TestPelmoraClientSettings::uuidIsCreatedOnceAndKept()
{
    store()->remove(QStringLiteral("UUID"));
    const QUuid uuid = m_settings.getUUID();
    QVERIFY(!uuid.isNull());
    QCOMPARE(store()->getString(QStringLiteral("UUID")), uuid.toString());
    QVERIFY(store()->getString(QStringLiteral("UUID")).startsWith(QLatin1Char('{')));
    // With the key gone, the same value can come only from the object's memory, so it stays stable
    // while the object lives.
    store()->remove(QStringLiteral("UUID"));
    QCOMPARE(m_settings.getUUID(), uuid);
}

void TestPelmoraClientSettings::listsPerNumber()
{
    // Each number gets its own key below the list's name, here TecDocBaugruppen/3, so number 4
    // stays empty.
    m_settings.setTecDocBaugruppen(3, {100, 200});
    m_settings.setTecDocEinspeiser(3, {7});
    QCOMPARE(m_settings.getTecDocBaugruppen(3), (QList<int>{100, 200}));
    QCOMPARE(m_settings.getTecDocEinspeiser(3), QList<int>{7});
    QVERIFY(m_settings.getTecDocBaugruppen(4).isEmpty());
    QVERIFY(store()->contains(QStringLiteral("TecDocBaugruppen/3")));

    // Entries contain blanks, which must neither split an entry nor be removed.
    m_settings.setArtikelnummerHistorie({QStringLiteral("0 986 4"), QStringLiteral("W 712")});
    QCOMPARE(m_settings.getArtikelnummerHistorie(), (QStringList{QStringLiteral("0 986 4"), QStringLiteral("W 712")}));

    m_settings.setServerUTCOffsetSekunden(-3600);
    QCOMPARE(store()->getInt(QStringLiteral("ServerUTCOffsetSekunden")), -3600);
    // The time stamp's whole seconds make the offset flip by one: kept.
    for (const int flip : {-3599, -3601}) {
        // Both values lie one second from the stored -3600 and are dropped. As the stored value
        // does not move, the second is again measured against -3600 and not against -3599, so
        // repeated flips cannot make it drift.
        m_settings.setServerUTCOffsetSekunden(flip);
        QCOMPARE(store()->getInt(QStringLiteral("ServerUTCOffsetSekunden")), -3600);
    }
    // Two seconds away from -3600 is the smallest difference that counts as a real change.
    m_settings.setServerUTCOffsetSekunden(-3598);
    QCOMPARE(store()->getInt(QStringLiteral("ServerUTCOffsetSekunden")), -3598);
    m_settings.setServerUTCOffsetSekunden(3600);
    QCOMPARE(store()->getInt(QStringLiteral("ServerUTCOffsetSekunden")), 3600);
}

void TestPelmoraClientSettings::serverTimeOut_data()
{
    QTest::addColumn<int>("gespeichert"); // -1000: no key
    QTest::addColumn<int>("erwartet");
    // An int column has no null, so -1000 marks the row that stores nothing.
    QTest::newRow("default") << -1000 << 120000;
    QTest::newRow("shortened") << 250 << 250;
    // Zero and negative values are not taken as "no waiting" or "wait forever"; they fall back to
    // the default of 120000 ms.
    QTest::newRow("zero") << 0 << 120000;
    QTest::newRow("negative") << -5 << 120000;
}

void TestPelmoraClientSettings::serverTimeOut()
{
    QFETCH(int, gespeichert);
    QFETCH(int, erwartet);
    store()->remove(QStringLiteral("ServerTimeOutMillisekunden"));
    if (gespeichert != -1000)
        m_settings.setServerTimeOut(gespeichert);
    QCOMPARE(m_settings.getServerTimeOut(), erwartet);
    // A leftover of 250 ms would otherwise remain in the store as the time-out for later users of
    // it.
    store()->remove(QStringLiteral("ServerTimeOutMillisekunden"));
}

// Runs with a QCoreApplication, so no display is needed. The .moc include after it is required
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPelmoraClientSettings)
#include "tst_pelmoraclientsettings.moc"
