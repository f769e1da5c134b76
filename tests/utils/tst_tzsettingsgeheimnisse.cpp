/*
 * Runs the settings code in a process without a session bus and compares what it returns with the
 * raw text lying in the settings file. Secrets go in through TzSettings or KordoSettings, and a
 * separate QSettings on the same file then shows whether scrambled text or a SCHLUESSELBUND
 * reference was stored. Other tests plant a stored form themselves and read it back as a secret.
 * The tests share one temporary folder and the process-wide settings path, so a test that
 * redirects the path has to set it back.
 */
#include "protocol/client/kordosettings.h"
#include "utils/tzcodecs.h"
#include "utils/tzgeheimnisspeicher.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The permission bits of a file or folder as the system keeps them.
int modus(const QString &pfad)
{
    struct stat info {};
    // A missing file gives -1, which can equal neither 0600 nor 0700, so the comparison fails
    // instead of passing by accident.
    if (::stat(QFile::encodeName(pfad).constData(), &info) != 0)
        return -1;
    // The mask drops the file type: a regular file with st_mode 0100600 gives 0600.
    return int(info.st_mode & 0777);
}

QString oktal(int wert)
{
    // A failed comparison then reads 644 against 600 and not 420 against 384.
    return QString::number(wert, 8);
}

} // namespace

// Secrets in the settings where the desktop has no secret store (a bare X
// server, a container, this test's private session without a bus): they stay
// in the settings file, scrambled as before, and the settings file and its
// folder are the user's alone.
class TestTzSettingsGeheimnisse : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs initTestCase first and then the slots in this order; a slot with a partner named
    // _data runs once per row of it.
    void initTestCase();

    void noStoreIsFoundQuickly();
    void fileAndFolderAreTheOwnersOnly_data();
    void fileAndFolderAreTheOwnersOnly();
    void secretStaysScrambledInTheFile_data();
    void secretStaysScrambledInTheFile();
    void storedFormsAreRead_data();
    void storedFormsAreRead();
    void profilePasswordOfANewProfile();
    void unreadableSecretIsNotErasedByAnEmptyOne_data();
    void unreadableSecretIsNotErasedByAnEmptyOne();

private:
    QTemporaryDir m_dir;
};

void TestTzSettingsGeheimnisse::initTestCase()
{
    QVERIFY(m_dir.isValid());
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    // setPath affects only QSettings objects created afterwards, so it has to come before the
    // first store; it also keeps the tests out of the real settings of whoever runs them.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("user")));
}

void TestTzSettingsGeheimnisse::noStoreIsFoundQuickly()
{
    QVERIFY2(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"),
             "this test needs a process without a session bus (tests/support/runtest gives it one)");
    TzGeheimnisSpeicher::vergiss();
    QElapsedTimer uhr;
    // The bound of 4000 ms below is shorter than the keyring's usual time limit of 5 s, so a query
    // that waits out the limit fails.
    uhr.start();
    QVERIFY(!TzGeheimnisSpeicher::isVerfuegbar());
    // Without a bus there is nobody to wait for.
    QVERIFY2(uhr.elapsed() < 4000, qPrintable(QString::number(uhr.elapsed())));
    QString gelesen;
    QVERIFY(!TzGeheimnisSpeicher::lese(QStringLiteral("PelmoraKordo/Test"), gelesen));
    // A write must report its failure too, since a secret taken as stored here would be lost.
    QVERIFY(!TzGeheimnisSpeicher::schreibe(QStringLiteral("PelmoraKordo/Test"), QStringLiteral("x")));
}

void TestTzSettingsGeheimnisse::fileAndFolderAreTheOwnersOnly_data()
{
    QTest::addColumn<bool>("vorhanden");
    QTest::newRow("first start") << false;
    QTest::newRow("settings of an older version, readable by all") << true;
}

void TestTzSettingsGeheimnisse::fileAndFolderAreTheOwnersOnly()
{
    QFETCH(bool, vorhanden);
    // Each row gets a folder of its own, "first start" becoming first_start, so that no row finds
    // files of another.
    const QString basis = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), '_'));
    const QString ordner = basis + QStringLiteral("/Vellgrund");
    const QString datei = ordner + QStringLiteral("/PelmoraKordo.conf");
    if (vorhanden) {
        QVERIFY(QDir().mkpath(ordner));
        QFile alt(datei);
        QVERIFY(alt.open(QIODevice::WriteOnly));
        // In the INI format a backslash separates nested groups: this line is the key
        // Profiles/Demo/Passwort.
        alt.write("[Profiles]\nDemo\\Passwort=klartext\n");
        alt.close();
        // The modes are set explicitly because mkpath() and open() obey the umask; under a umask
        // of 077 both would be private already and the row would prove nothing.
        QVERIFY(::chmod(QFile::encodeName(ordner).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(datei).constData(), 0644) == 0);
    }
    // As most systems create files: readable by all.
    const mode_t maske = ::umask(022);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, basis);
    {
        // The store lives in this block only, so it is gone before the modes are checked.
        const std::unique_ptr<TzSettings> store = TzSettings::create(TzSettings::PelmoraKordo, QSettings::UserScope);
        QCOMPARE(store->fileName(), datei);
        store->setGeheimnis(QStringLiteral("Profiles/Neu/Passwort"), QStringLiteral("geheim"));
        store->setString(QStringLiteral("Profiles/Neu/Server"), QStringLiteral("127.0.0.1"));
        store->sync();
        // Tightening the permissions must not cost the old content: the clear text password is
        // still readable.
        if (vorhanden)
            QCOMPARE(store->getGeheimnis(QStringLiteral("Profiles/Demo/Passwort")), QStringLiteral("klartext"));
    }
    ::umask(maske);
    // Without this, stores created by later tests would land in this row's folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("user")));

    // A folder needs the owner's execute bit to be entered, hence 0700 beside the file's 0600.
    QCOMPARE(oktal(modus(ordner)), oktal(0700));
    QCOMPARE(oktal(modus(datei)), oktal(0600));
    const QSettings ini(datei, QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("Profiles/Neu/Server")).toString(), QStringLiteral("127.0.0.1"));
}

void TestTzSettingsGeheimnisse::secretStaysScrambledInTheFile_data()
{
    QTest::addColumn<QString>("geheimnis");
    QTest::newRow("word") << QStringLiteral("Geheim42");
    QTest::newRow("umlauts and blanks") << QStringLiteral("Grüße an Jörg 7");
    // A secret that itself looks like a mark must be scrambled like others, not taken for one
    // already scrambled.
    QTest::newRow("looks like a tag") << QStringLiteral("NEW75ENC");
}

void TestTzSettingsGeheimnisse::secretStaysScrambledInTheFile()
{
    QFETCH(QString, geheimnis);
    const std::unique_ptr<TzSettings> store = TzSettings::create(TzSettings::PelmoraKordo, QSettings::UserScope);
    store->setGeheimnis(QStringLiteral("Proxy/Passwort"), geheimnis);
    store->sync();

    const QString roh = QSettings(store->fileName(), QSettings::IniFormat).value(QStringLiteral("Proxy/Passwort")).toString();
    QVERIFY2(Tz::isScrambledPasswort(roh), qPrintable(roh));
    // A reference would point to a keyring that never received the secret.
    QVERIFY(!TzSettings::isGeheimnisReferenz(roh));
    QCOMPARE(Tz::unscramblePasswort(roh), geheimnis);
    QCOMPARE(store->getGeheimnis(QStringLiteral("Proxy/Passwort")), geheimnis);
    QCOMPARE(oktal(modus(store->fileName())), oktal(0600));
}

void TestTzSettingsGeheimnisse::storedFormsAreRead_data()
{
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<QString>("geheimnis");
    QTest::newRow("scrambled") << Tz::scramblePasswort(QStringLiteral("Grüße")) << QStringLiteral("Grüße");
    // Text that carries no known mark is the secret itself.
    QTest::newRow("clear text of old versions") << QStringLiteral("alt123") << QStringLiteral("alt123");
    QTest::newRow("empty") << QString() << QString();
    // Written where a store answered; without it the secret cannot be had.
    QTest::newRow("reference without store") << QStringLiteral("SCHLUESSELBUND:PelmoraKordo/Profiles/A/Passwort")
                                             << QString();
}

void TestTzSettingsGeheimnisse::storedFormsAreRead()
{
    QFETCH(QString, gespeichert);
    QFETCH(QString, geheimnis);
    const std::unique_ptr<TzSettings> store = TzSettings::create(TzSettings::PelmoraKordo, QSettings::UserScope);
    // setString() stores the text unchanged, so the old form lies there just as given.
    store->setString(QStringLiteral("Alt/Passwort"), gespeichert);
    QCOMPARE(store->getGeheimnis(QStringLiteral("Alt/Passwort")), geheimnis);
    // leseGeheimnis() takes the stored text instead of a key; both ways must agree.
    QCOMPARE(store->leseGeheimnis(gespeichert), geheimnis);
}

void TestTzSettingsGeheimnisse::profilePasswordOfANewProfile()
{
    KordoSettings *settings = KordoSettings::instance();
    QVERIFY(settings->setProfil(QStringLiteral("Demo"), 4711, QStringLiteral("demo"), QStringLiteral("127.0.0.1:8228"),
                                false));
    const QString datei = KordoSettings::getTzSettings()->fileName();
    const QString roh = QSettings(datei, QSettings::IniFormat).value(QStringLiteral("Profiles/Demo/Passwort")).toString();
    QVERIFY2(Tz::isScrambledPasswort(roh), qPrintable(roh));
    QCOMPARE(settings->getProfil(QStringLiteral("Demo")).passwort, QStringLiteral("demo"));
    QCOMPARE(oktal(modus(datei)), oktal(0600));
    QCOMPARE(oktal(modus(QFileInfo(datei).absolutePath())), oktal(0700));
}

void TestTzSettingsGeheimnisse::unreadableSecretIsNotErasedByAnEmptyOne_data()
{
    QTest::addColumn<QString>("neu");
    // Whether the reference must still be in the file after saving.
    QTest::addColumn<bool>("bleibt");
    // A form filled while the keyring was away shows the secret empty.
    QTest::newRow("empty keeps the reference") << QString() << true;
    QTest::newRow("a new secret replaces it") << QStringLiteral("neu-42") << false;
}

void TestTzSettingsGeheimnisse::unreadableSecretIsNotErasedByAnEmptyOne()
{
    QFETCH(QString, neu);
    QFETCH(bool, bleibt);
    const QString referenz = QStringLiteral("SCHLUESSELBUND:PelmoraKordo/ProxyPassword");
    TzSettings *store = KordoSettings::getTzSettings();
    store->setString(QStringLiteral("ProxyPassword"), referenz);
    // The returned text is empty for an unreadable secret as for one never set; only this flag
    // tells them apart.
    bool unlesbar = false;
    QCOMPARE(store->getGeheimnis(QStringLiteral("ProxyPassword"), &unlesbar), QString());
    QVERIFY(unlesbar);
    QCOMPARE(TzGeheimnisSpeicher::getLetzterFehler(), QStringLiteral("Kein Schlüsselbund des Desktops ist erreichbar."));

    // If an empty value overwrote the reference, the password would be out of reach even once the
    // keyring is back.
    KordoSettings::instance()->setProxyPasswort(neu);
    store->sync();
    const QString roh = QSettings(store->fileName(), QSettings::IniFormat).value(QStringLiteral("ProxyPassword")).toString();
    if (bleibt) {
        QCOMPARE(roh, referenz);
    } else {
        QVERIFY2(Tz::isScrambledPasswort(roh), qPrintable(roh));
        // The flag is still true from the read above, so the call has to reset it and not merely
        // leave it alone.
        QCOMPARE(KordoSettings::instance()->getProxyPasswort(&unlesbar), neu);
        QVERIFY(!unlesbar);
    }
}

// Supplies main(); the moc file is included after it because the Q_OBJECT class is declared in
// this source file and not in a header.
QTEST_MAIN(TestTzSettingsGeheimnisse)
#include "tst_tzsettingsgeheimnisse.moc"
