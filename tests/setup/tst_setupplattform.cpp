/*
 * Checks the setup's platform layer and the service class that rests on it, first on the real
 * system and then with a fake in its place. A test that needs fixed answers creates a
 * MitTestPlattform, sets its fields through the arrow operator and reads them back through
 * SetupPlattform. The service tests point dienstePfad into the temporary folder before their first
 * SetupDienst call, then compare the state, the error text and the recorded calls. The fixture
 * gives each run a new folder and afterwards resets the platform instance.
 */
#include "setup/setupdienst.h"
#include "setup/setupplattform.h"
#include "tests/setup/setuptesthilfe.h"

#include <QFile>
#include <QHostInfo>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <pwd.h>

// The assistant's own layer over the operating system: the real answers on
// this machine, a fake put in place and taken away again, the files of the
// uninstall entries and of the services, links copied as they read, and the
// service stand-in with its recorded calls.
class TestSetupPlattform : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void echtePlattform();
    void programmOrdner();
    void dateienNebenDenEinstellungen();
    void testPlattform();
    void benutzerName();
    void links();
    void auflisten();
    void dienstLebenslauf();
    // Qt Test ties this to dienstFehler by the suffix "_data"; both names have to change together,
    // or the QFETCH lines find no rows.
    void dienstFehler_data();
    void dienstFehler();

private:
    // Valid only between init() and cleanup(); resetting the pointer deletes the folder with its
    // contents.
    std::unique_ptr<QTemporaryDir> m_ordner;
};

// Runs before each test function and also before each data row, so no services file is carried
// from one row of dienstFehler to the next.
void TestSetupPlattform::init()
{
    m_ordner.reset(new QTemporaryDir);
    QVERIFY(m_ordner->isValid());
}

// Runs after a failed check too. A failed QVERIFY or QCOMPARE returns from the test at once, so
// tidying at the end of a test body would be skipped.
void TestSetupPlattform::cleanup()
{
    SetupPlattform::setInstance(nullptr);
    qunsetenv("ProgramFiles");
    // auflisten() takes the read right from this folder, and a folder that cannot be listed cannot
    // be emptied. The right therefore comes back before the reset below; in the other tests the
    // folder is missing and the call has no effect.
    QFile::setPermissions(m_ordner->path() + QStringLiteral("/zu"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_ordner.reset();
}

void TestSetupPlattform::echtePlattform()
{
    SetupPlattform *plattform = SetupPlattform::instance();
    // The expected value comes straight from the system: user id 0 gives true, user id 1000 gives
    // false.
    QCOMPARE(plattform->isAdministrator(), ::geteuid() == 0);
    // getpwuid() returns null for an id without an account entry, so the pointer is checked before
    // pw_name is read.
    const struct passwd *eintrag = ::getpwuid(::geteuid());
    QVERIFY(eintrag);
    QCOMPARE(plattform->getLoginName(), QString::fromLocal8Bit(eintrag->pw_name));
    QCOMPARE(plattform->getSystemVersion(), SetupPlattform::SystemNeuer);
    QCOMPARE(SetupPlattform::instance(), plattform);
}

void TestSetupPlattform::programmOrdner()
{
    // Removed first, so that the default is tested even if the calling environment sets the
    // variable.
    qunsetenv("ProgramFiles");
    QCOMPARE(SetupPlattform::instance()->getProgrammOrdner(), QStringLiteral("/opt"));
    // The same platform object must now give the new value, so the folder may not be remembered
    // from the first call.
    qputenv("ProgramFiles", "/srv/programme");
    QCOMPARE(SetupPlattform::instance()->getProgrammOrdner(), QStringLiteral("/srv/programme"));
}

void TestSetupPlattform::dateienNebenDenEinstellungen()
{
    // Both files follow the machine-wide settings of the organisation.
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, m_ordner->path());
    // The path is made of the system-scope folder, the organisation and the file name. setPath()
    // affects only QSettings objects created after it, hence its place before the first call.
    QCOMPARE(SetupPlattform::instance()->getUninstallRegistryPfad(),
             m_ordner->path() + QStringLiteral("/Vellgrund/Uninstall.ini"));
    QCOMPARE(SetupPlattform::instance()->getDienstePfad(), m_ordner->path() + QStringLiteral("/Vellgrund/Dienste.ini"));

    // As parent it owns the settings object and deletes it at the end of the test, also when a
    // check returns early.
    QObject besitzer;
    QSettings *registry = SetupPlattform::openUninstallRegistry(&besitzer);
    QCOMPARE(registry->parent(), &besitzer);
    QCOMPARE(registry->format(), QSettings::IniFormat);
    registry->setValue(QStringLiteral("Kesvan/Publisher"), QStringLiteral("Vellgrund"));
    // setValue() may hold the value in memory; sync() writes it out, which the check for the file
    // on disk needs.
    registry->sync();
    QCOMPARE(registry->status(), QSettings::NoError);
    QVERIFY(QFileInfo(m_ordner->path() + QStringLiteral("/Vellgrund/Uninstall.ini")).isFile());
}

void TestSetupPlattform::testPlattform()
{
    // Kept for comparing addresses only. It must not be used after the block, where another object
    // is in place.
    SetupPlattform *echt = SetupPlattform::instance();
    {
        // The inner block ends the fake's life; the checks after it need the fake to be gone.
        MitTestPlattform plattform;
        plattform->administrator = true;
        // This differs from the real answer on this machine, SystemNeuer. The administrator flag
        // alone would prove nothing when the tests run as root.
        plattform->version = SetupPlattform::WindowsXP;
        QVERIFY(SetupPlattform::instance() != echt);
        QVERIFY(SetupPlattform::instance()->isAdministrator());
        QCOMPARE(SetupPlattform::instance()->getSystemVersion(), SetupPlattform::WindowsXP);
    }
    // The real platform is back, a new one of its kind.
    QCOMPARE(SetupPlattform::instance()->isAdministrator(), ::geteuid() == 0);
    QCOMPARE(SetupPlattform::instance()->getSystemVersion(), SetupPlattform::SystemNeuer);
}

void TestSetupPlattform::benutzerName()
{
    MitTestPlattform plattform;
    plattform->login = QStringLiteral("anna");
    QCOMPARE(SetupPlattform::getUserName(false, false), QStringLiteral("anna"));
    QCOMPARE(SetupPlattform::getUserName(true, false), QStringLiteral("anna@") + QSysInfo::machineHostName());
    // Often empty; the dot must then be left out as well.
    const QString domain = QHostInfo::localDomainName();
    QCOMPARE(SetupPlattform::getUserName(true, true),
             QStringLiteral("anna@") + QSysInfo::machineHostName()
                 + (domain.isEmpty() ? QString() : QStringLiteral(".") + domain));
    // The name is asked for once and kept ...
    plattform->login = QStringLiteral("bernd");
    QCOMPARE(SetupPlattform::getUserName(false, false), QStringLiteral("anna"));

    // ... unless it came back empty.
    MitTestPlattform leer;
    // The name kept under the first fake must not show up under this one, so an empty login has to
    // give an empty name.
    leer->login.clear();
    QCOMPARE(SetupPlattform::getUserName(false, false), QString());
    leer->login = QStringLiteral("clara");
    QCOMPARE(SetupPlattform::getUserName(false, false), QStringLiteral("clara"));
}

void TestSetupPlattform::links()
{
    const QString ordner = m_ordner->path();
    QVERIFY(QDir(ordner).mkpath(QStringLiteral("ziel")));
    // The test creates no datei.txt, so the checks must work on the link itself and not on its
    // target.
    QVERIFY(QFile::link(QStringLiteral("../datei.txt"), ordner + QStringLiteral("/relativ")));
    QVERIFY(QFile::link(ordner + QStringLiteral("/ziel"), ordner + QStringLiteral("/absolut")));

    QVERIFY(SetupPlattform::isLink(QFileInfo(ordner + QStringLiteral("/relativ"))));
    QVERIFY(!SetupPlattform::isLink(QFileInfo(ordner + QStringLiteral("/ziel"))));

    // The copy lies one folder deeper and its text still reads "../datei.txt", although it now
    // leads to a different place.
    QVERIFY(SetupPlattform::kopiereLink(ordner + QStringLiteral("/relativ"), ordner + QStringLiteral("/ziel/relativ")));
    QVERIFY(SetupPlattform::kopiereLink(ordner + QStringLiteral("/absolut"), ordner + QStringLiteral("/ziel/absolut")));
    char puffer[256];
    // readlink() gives the text as stored, where symLinkTarget() would give an absolute path. It
    // writes no closing zero, so the array is built with the returned length.
    const ssize_t laenge = ::readlink(QFile::encodeName(ordner + QStringLiteral("/ziel/relativ")).constData(), puffer,
                                      sizeof(puffer));
    QCOMPARE(QByteArray(puffer, int(laenge)), QByteArray("../datei.txt"));
    QCOMPARE(QFileInfo(ordner + QStringLiteral("/ziel/absolut")).symLinkTarget(), ordner + QStringLiteral("/ziel"));

    // Nothing is overwritten, and a file is no link.
    QVERIFY(!SetupPlattform::kopiereLink(ordner + QStringLiteral("/relativ"), ordner + QStringLiteral("/ziel/absolut")));
    QVERIFY(!SetupPlattform::kopiereLink(ordner + QStringLiteral("/ziel"), ordner + QStringLiteral("/ziel/neu")));
    QVERIFY(!QFileInfo::exists(ordner + QStringLiteral("/ziel/neu")));
}

void TestSetupPlattform::auflisten()
{
    const QString zu = m_ordner->path() + QStringLiteral("/zu");
    QVERIFY(QDir().mkpath(zu));
    QVERIFY(SetupPlattform::kannAuflisten(zu));
    QVERIFY(!SetupPlattform::kannAuflisten(m_ordner->path() + QStringLiteral("/fehlt")));
    // The folder can still be entered and written to, but its entries can no longer be read.
    QFile::setPermissions(zu, QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    OhneDateiRechte ohneRechte;
    // Root may list a folder whatever its bits say. The test therefore fails here with a message
    // if the bits have no effect, instead of blaming kannAuflisten().
    QVERIFY2(OhneDateiRechte::wirkt(m_ordner->path()), "the permission bits cannot be tested here");
    QVERIFY(!SetupPlattform::kannAuflisten(zu));
}

void TestSetupPlattform::dienstLebenslauf()
{
    MitTestPlattform plattform;
    plattform->dienstePfad = m_ordner->path() + QStringLiteral("/etc/Dienste.ini");
    const QString programm = m_ordner->path() + QStringLiteral("/Kesvan/bin/pelmorad.exe");
    QVERIFY(QDir().mkpath(QFileInfo(programm).absolutePath()));
    // An empty file is enough for install and start to succeed, as the program is looked for but
    // not run.
    QFile datei(programm);
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.close();

    SetupDienst dienst(QStringLiteral("PelmoraDaemon"));
    QVERIFY(!dienst.isInstalled());
    QVERIFY(!dienst.isRunning());
    QVERIFY(dienst.serviceFilePath().isEmpty());

    // The last argument is the password; the end of the test searches the services file and the
    // record for it.
    QVERIFY(SetupDienst::install(QStringLiteral("PelmoraDaemon"), programm, QString(), QStringLiteral("geheim")));
    QVERIFY(dienst.isInstalled());
    QVERIFY(!dienst.isRunning());
    QCOMPARE(dienst.serviceFilePath(), QDir::toNativeSeparators(programm));
    QVERIFY(dienst.start());
    QVERIFY(dienst.isRunning());
    // Another controller of the same name sees the same service.
    QVERIFY(SetupDienst(QStringLiteral("PelmoraDaemon")).isRunning());
    QVERIFY(!SetupDienst(QStringLiteral("CronJobDaemon")).isInstalled());
    QVERIFY(dienst.stop());
    QVERIFY(!dienst.isRunning());
    QVERIFY(dienst.uninstall());
    QVERIFY(!dienst.isInstalled());

    // Queries such as isInstalled() leave no entry; only the four changing calls do, in their
    // order.
    QCOMPARE(SetupDienst::getProtokoll(),
             (QStringList{QStringLiteral("install PelmoraDaemon ") + QDir::toNativeSeparators(programm),
                          QStringLiteral("start PelmoraDaemon"), QStringLiteral("stop PelmoraDaemon"),
                          QStringLiteral("uninstall PelmoraDaemon")}));
    // The password is kept nowhere.
    QFile dienste(plattform->dienstePfad);
    // The file may be gone after the uninstall. If it exists it must open, or an unreadable file
    // would pass as one without the password.
    QVERIFY(!dienste.exists() || (dienste.open(QIODevice::ReadOnly) && !dienste.readAll().contains("geheim")));
    QVERIFY(!SetupDienst::getProtokoll().join(QLatin1Char('\n')).contains(QStringLiteral("geheim")));
}

void TestSetupPlattform::dienstFehler_data()
{
    // The steps are separated by commas. "ergebnis" is the result of the last one, and "%1" in
    // "fehler" stands for the program's path.
    QTest::addColumn<QString>("aktion");
    QTest::addColumn<bool>("ergebnis");
    QTest::addColumn<bool>("laeuftDanach");
    QTest::addColumn<QString>("fehler");

    QTest::newRow("Programm fehlt") << "install fehlt" << false << false << QString();
    QTest::newRow("Start nicht installiert")
        << "start" << false << false
        << QStringLiteral("Der Dienst KesvanSpoolDaemon kann nicht gestartet werden, weil er nicht registriert ist.");
    // The second start returns false while the service runs on; the empty error text sets it apart
    // from a real failure.
    QTest::newRow("Start laeuft schon") << "install,start,start" << false << true << QString();
    QTest::newRow("Start ohne Programm")
        << "install,loeschen,start" << false << false
        << QStringLiteral("Der Dienst KesvanSpoolDaemon kann nicht gestartet werden, weil sein Programm %1 fehlt.");
    QTest::newRow("Stop laeuft nicht") << "install,stop" << false << false << QString();
    QTest::newRow("Uninstall nicht installiert") << "uninstall" << false << false << QString();
    // Uninstalling a running service succeeds and also ends it.
    QTest::newRow("Uninstall laufend") << "install,start,uninstall" << true << false << QString();
}

void TestSetupPlattform::dienstFehler()
{
    QFETCH(QString, aktion);
    QFETCH(bool, ergebnis);
    QFETCH(bool, laeuftDanach);
    QFETCH(QString, fehler);

    MitTestPlattform plattform;
    plattform->dienstePfad = m_ordner->path() + QStringLiteral("/Dienste.ini");
    const QString programm = m_ordner->path() + QStringLiteral("/spoolservice.exe");
    QFile datei(programm);
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.close();

    SetupDienst dienst(QStringLiteral("KesvanSpoolDaemon"));
    bool letztes = false;
    // "loeschen" is done by the test and leaves no record: "install,loeschen,start" has three
    // steps and two entries. A misspelt step would run nothing, and the count at the end would not
    // match.
    const QStringList schritte = aktion.split(QLatin1Char(','));
    for (const QString &schritt : schritte) {
        if (schritt == QLatin1String("install"))
            letztes = SetupDienst::install(dienst.getName(), programm, QString(), QString());
        else if (schritt == QLatin1String("install fehlt"))
            letztes = SetupDienst::install(dienst.getName(), programm + QStringLiteral(".fehlt"), QString(), QString());
        else if (schritt == QLatin1String("loeschen"))
            letztes = QFile::remove(programm);
        else if (schritt == QLatin1String("start"))
            letztes = dienst.start();
        else if (schritt == QLatin1String("stop"))
            letztes = dienst.stop();
        else if (schritt == QLatin1String("uninstall"))
            letztes = dienst.uninstall();
    }
    QCOMPARE(letztes, ergebnis);
    QCOMPARE(dienst.isRunning(), laeuftDanach);
    // A start that failed says why in a sentence; one of a running service is no failure.
    if (schritte.last() == QLatin1String("start"))
        QCOMPARE(dienst.getFehler(), fehler.arg(QDir::toNativeSeparators(programm)));
    // Every call is recorded, also a failed one.
    QCOMPARE(SetupDienst::getProtokoll().size(), schritte.size() - schritte.count(QStringLiteral("loeschen")));
}

// The moc file included below holds the meta-object of the class; it is needed here because the
// class is declared in a source file and not in a header.
QTEST_MAIN(TestSetupPlattform)
#include "tst_setupplattform.moc"
