#include "tests/support/demoprofil.h"
#include "tests/support/testenv.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSettings>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// The environment scripts/run --demo gives the demo server and the client:
// everything in the demo's folder, German on a machine without a language.
class TestDemoUmgebung : public QObject
{
    Q_OBJECT

private slots:
    void everythingInTheDemoFolder_data();
    void everythingInTheDemoFolder();
    void runtimeFolderOfTheUsersAlone_data();
    void runtimeFolderOfTheUsersAlone();
    void germanWhereTheLocaleHasNoLanguage_data();
    void germanWhereTheLocaleHasNoLanguage();
    void serverStaysWhileAClientOfTheDemoRuns_data();
    void serverStaysWhileAClientOfTheDemoRuns();
    void secondStartOnlyHandsOver();
    void aRunningServerIsJoined_data();
    void aRunningServerIsJoined();
    void aStartWhileTheServerEndsWaitsForIt();
    void aRenamedProfileStaysAcrossStarts_data();
    void aRenamedProfileStaysAcrossStarts();

private:
    // The environment after sourcing the script in a shell with the given one.
    static QHash<QString, QString> umgebung(const QHash<QString, QString> &vorher);
};

QHash<QString, QString> TestDemoUmgebung::umgebung(const QHash<QString, QString> &vorher)
{
    QProcessEnvironment env = TestEnv::kindUmgebung();
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    for (auto it = vorher.constBegin(); it != vorher.constEnd(); ++it)
        env.insert(it.key(), it.value());
    QProcess shell;
    shell.setProcessEnvironment(env);
    shell.setWorkingDirectory(TestEnv::sourceDir());
    shell.start(QStringLiteral("bash"), { QStringLiteral("-c"), QStringLiteral(". scripts/demo-umgebung.sh && env -0") });
    if (!shell.waitForFinished(30000) || shell.exitCode() != 0)
        return {};
    QHash<QString, QString> nachher;
    for (const QByteArray &eintrag : shell.readAllStandardOutput().split('\0')) {
        const int gleich = eintrag.indexOf('=');
        if (gleich > 0)
            nachher.insert(QString::fromUtf8(eintrag.left(gleich)), QString::fromUtf8(eintrag.mid(gleich + 1)));
    }
    return nachher;
}

void TestDemoUmgebung::everythingInTheDemoFolder_data()
{
    QTest::addColumn<bool>("eigenerOrdner");
    QTest::newRow("KORDO_DEMO_HOME") << true;
    QTest::newRow("default in the home's cache") << false;
}

void TestDemoUmgebung::everythingInTheDemoFolder()
{
    QFETCH(bool, eigenerOrdner);
    QTemporaryDir home;
    QTemporaryDir ordner;
    QHash<QString, QString> vorher{ { "HOME", home.path() }, { "LANG", "de_DE.UTF-8" } };
    QString demo = home.filePath(QStringLiteral(".cache/kordo-demo"));
    if (eigenerOrdner) {
        vorher.insert(QStringLiteral("KORDO_DEMO_HOME"), ordner.path());
        demo = ordner.path();
    }
    const QHash<QString, QString> nachher = umgebung(vorher);
    QVERIFY(!nachher.isEmpty());
    QCOMPARE(nachher.value("HOME"), demo + QStringLiteral("/home"));
    QCOMPARE(nachher.value("XDG_CONFIG_HOME"), demo + QStringLiteral("/config"));
    QCOMPARE(nachher.value("XDG_DATA_HOME"), demo + QStringLiteral("/data"));
    QCOMPARE(nachher.value("XDG_CACHE_HOME"), demo + QStringLiteral("/cache"));
    QCOMPARE(nachher.value("TMPDIR"), demo + QStringLiteral("/tmp"));
    for (const char *name : { "home", "config", "data", "cache", "tmp" })
        QVERIFY2(QDir(demo).exists(QString::fromLatin1(name)), name);
    // The display is still reached with the real home's authority.
    QCOMPARE(nachher.value("XAUTHORITY"), home.filePath(QStringLiteral(".Xauthority")));
}

void TestDemoUmgebung::runtimeFolderOfTheUsersAlone_data()
{
    QTest::addColumn<QString>("ordner"); // "", "privat", "offen", "fehlt"
    QTest::addColumn<bool>("behalten");
    QTest::newRow("none") << QString() << false;
    QTest::newRow("the session's, the user's alone") << "privat" << true;
    QTest::newRow("one open to others") << "offen" << false;
    QTest::newRow("one that is missing") << "fehlt" << false;
}

// Qt warns at every start without a runtime folder that only the user may
// enter: the demo keeps the session's where it is fit, and else has its own.
void TestDemoUmgebung::runtimeFolderOfTheUsersAlone()
{
    QFETCH(QString, ordner);
    QFETCH(bool, behalten);
    QTemporaryDir home;
    QTemporaryDir sitzung;
    QHash<QString, QString> vorher{ { "HOME", home.path() }, { "LANG", "de_DE.UTF-8" } };
    const QString laufzeit = sitzung.filePath(QStringLiteral("laufzeit"));
    if (ordner == QLatin1String("privat") || ordner == QLatin1String("offen")) {
        QVERIFY(QDir().mkpath(laufzeit));
        QFile::Permissions rechte = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        if (ordner == QLatin1String("offen"))
            rechte |= QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(laufzeit, rechte));
    }
    if (!ordner.isEmpty())
        vorher.insert(QStringLiteral("XDG_RUNTIME_DIR"), laufzeit);
    const QHash<QString, QString> nachher = umgebung(vorher);
    QVERIFY(!nachher.isEmpty());
    const QString demo = home.filePath(QStringLiteral(".cache/kordo-demo/runtime"));
    QCOMPARE(nachher.value("XDG_RUNTIME_DIR"), behalten ? laufzeit : demo);
    QFileInfo info(nachher.value("XDG_RUNTIME_DIR"));
    QVERIFY(info.isDir());
    QCOMPARE(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                   | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());
}

void TestDemoUmgebung::germanWhereTheLocaleHasNoLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("erwartetLang");
    QTest::addColumn<QString>("erwartetLcAll");
    const QString deutsch = QStringLiteral("de_DE.UTF-8");
    QTest::newRow("C") << "C" << QString() << deutsch << deutsch;
    QTest::newRow("POSIX") << "POSIX" << QString() << deutsch << deutsch;
    QTest::newRow("C.UTF-8") << "C.UTF-8" << QString() << deutsch << deutsch;
    QTest::newRow("none") << QString() << QString() << deutsch << deutsch;
    QTest::newRow("LC_ALL=C over a German LANG") << deutsch << "C" << deutsch << deutsch;
    QTest::newRow("Austrian stays") << "de_AT.UTF-8" << QString() << "de_AT.UTF-8" << QString();
    QTest::newRow("English stays") << "en_GB.UTF-8" << QString() << "en_GB.UTF-8" << QString();
}

void TestDemoUmgebung::germanWhereTheLocaleHasNoLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, lcAll);
    QFETCH(QString, erwartetLang);
    QFETCH(QString, erwartetLcAll);
    QTemporaryDir home;
    QHash<QString, QString> vorher{ { "HOME", home.path() } };
    if (!lang.isNull())
        vorher.insert(QStringLiteral("LANG"), lang);
    if (!lcAll.isNull())
        vorher.insert(QStringLiteral("LC_ALL"), lcAll);
    const QHash<QString, QString> nachher = umgebung(vorher);
    QVERIFY(!nachher.isEmpty());
    QCOMPARE(nachher.value("LANG"), erwartetLang);
    QCOMPARE(nachher.value("LC_ALL"), erwartetLcAll);
}

void TestDemoUmgebung::serverStaysWhileAClientOfTheDemoRuns_data()
{
    QTest::addColumn<bool>("laeuft");
    QTest::addColumn<bool>("imDemoHome");
    QTest::addColumn<bool>("neuGebaut");
    QTest::addColumn<bool>("erwartet");
    QTest::newRow("a client of the demo, e.g. the restarted one") << true << true << false << true;
    QTest::newRow("its program built anew meanwhile") << true << true << true << true;
    QTest::newRow("the client outside the demo") << true << false << false << false;
    QTest::newRow("no client any more") << false << true << false << false;
}

// scripts/run --demo ends the demo server only when no client of the demo
// runs any more: a client that restarted itself is no child of the script.
void TestDemoUmgebung::serverStaysWhileAClientOfTheDemoRuns()
{
    QFETCH(bool, laeuft);
    QFETCH(bool, imDemoHome);
    QFETCH(bool, neuGebaut);
    QFETCH(bool, erwartet);
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    const QString demo = QDir(ordner.path()).canonicalPath();
    QVERIFY(QDir().mkpath(demo + QStringLiteral("/home")));
    // A program standing in for the client: it only waits.
    const QString programm = demo + QStringLiteral("/pelmorakordo");
    QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), programm));
    QProcess client;
    if (laeuft) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), imDemoHome ? demo + QStringLiteral("/home") : demo);
        client.setProcessEnvironment(env);
        client.start(programm, { QStringLiteral("60") });
        QVERIFY(client.waitForStarted());
    }
    if (neuGebaut) {
        // The build writes a new file in place of the running one.
        QVERIFY(QFile::remove(programm));
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), programm));
    }
    QProcessEnvironment env = TestEnv::kindUmgebung();
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    env.insert(QStringLiteral("HOME"), demo);
    env.insert(QStringLiteral("KORDO_DEMO_HOME"), demo);
    QProcess shell;
    shell.setProcessEnvironment(env);
    shell.setWorkingDirectory(TestEnv::sourceDir());
    shell.start(QStringLiteral("bash"),
                { QStringLiteral("-c"), QStringLiteral(". scripts/demo-umgebung.sh && kordo_demo_client_laeuft \"$1\""),
                  QStringLiteral("bash"), programm });
    QVERIFY(shell.waitForFinished(30000));
    if (laeuft) {
        client.kill();
        client.waitForFinished();
    }
    QCOMPARE(shell.exitCode() == 0, erwartet);
}

namespace {

// The processes of that program whose HOME is that folder.
QList<qint64> prozesse(const QString &programm, const QString &home)
{
    QList<qint64> liste;
    const QString gesucht = QFileInfo(programm).canonicalFilePath();
    for (const QString &eintrag : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool zahl = false;
        const qint64 pid = eintrag.toLongLong(&zahl);
        if (!zahl)
            continue;
        const QString ausfuehrbar = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        if (ausfuehrbar != gesucht)
            continue;
        QFile umgebung(QStringLiteral("/proc/%1/environ").arg(pid));
        if (umgebung.open(QIODevice::ReadOnly) && umgebung.readAll().split('\0').contains("HOME=" + home.toUtf8()))
            liste << pid;
    }
    return liste;
}

// The demo folder of a test as scripts/run --demo uses it (KORDO_DEMO_HOME):
// the folder, its home, a program standing in for the client there (a copy
// of the one given: /bin/sleep waits as long as told, /bin/true ends at
// once), the built demo server, and the environment the scripts see.
struct DemoOrdner
{
    explicit DemoOrdner(const QString &stellvertreter)
        : env(TestEnv::kindUmgebung())
    {
        const QString demo = QDir(ordner.path()).canonicalPath();
        pfade = { demo, demo + QStringLiteral("/home"), demo + QStringLiteral("/pelmorakordo"),
                  TestEnv::binaryDir() + QStringLiteral("/bin/kordodemo") };
        bereit = ordner.isValid() && QFile::copy(stellvertreter, pfade.client) && QFile::exists(pfade.server);
        env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        env.insert(QStringLiteral("HOME"), demo);
        env.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
        env.insert(QStringLiteral("KORDO_DEMO_HOME"), demo);
    }
    // Whatever the test finds, no client or server of its demo outlives it.
    ~DemoOrdner()
    {
        for (const QString &programm : { pfade.client, pfade.server }) {
            for (const qint64 pid : prozesse(programm, pfade.home))
                ::kill(pid_t(pid), SIGKILL);
        }
    }

    QTemporaryDir ordner;
    struct
    {
        QString demo;
        QString home;
        QString client;
        QString server;
    } pfade;
    QProcessEnvironment env;
    bool bereit = false;
};

struct Datei
{
    QByteArray inhalt;
    QDateTime geaendert;
    bool operator==(const Datei &andere) const { return inhalt == andere.inhalt && geaendert == andere.geaendert; }
};

Datei lies(const QString &pfad)
{
    QFile datei(pfad);
    return { datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray(),
             QFileInfo(pfad).fileTime(QFileDevice::FileModificationTime) };
}

} // namespace

// A second "scripts/run --demo" on the same folder while a client of the
// demo runs: it starts no second server and writes nothing (neither ports
// nor client settings nor certificate, which would move the running client
// to a new server); only the client starts, which hands over to the running
// one. The first server runs on and still answers.
void TestDemoUmgebung::secondStartOnlyHandsOver()
{
    // A program standing in for the client: it only waits as long as told.
    const DemoOrdner ordner(QStringLiteral("/bin/sleep"));
    QVERIFY2(ordner.bereit, qPrintable(ordner.pfade.server + QStringLiteral(" is not built, or no folder made")));
    const QString demo = ordner.pfade.demo, home = ordner.pfade.home;
    const QString client = ordner.pfade.client, server = ordner.pfade.server;

    const QProcessEnvironment env = ordner.env;
    const auto starte = [&](QProcess &shell, const QString &warten, const QStringList &serverArgumente = {}) {
        shell.setProcessEnvironment(env);
        shell.setWorkingDirectory(TestEnv::sourceDir());
        shell.start(QStringLiteral("bash"),
                    QStringList{ QStringLiteral("-c"),
                                 QStringLiteral(". scripts/demo-umgebung.sh && kordo_demo_starten \"$@\""),
                                 QStringLiteral("bash"), client, server }
                        + serverArgumente + QStringList{ QStringLiteral("--"), warten });
    };

    QProcess erster;
    starte(erster, QStringLiteral("120"));
    QVERIFY(erster.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(prozesse(client, home).size() == 1, 60000);
    const QList<qint64> server1 = prozesse(server, home);
    QCOMPARE(server1.size(), 1);
    const QString ports = demo + QStringLiteral("/data/kordo-demo/ports");
    const QString einstellungen = demo + QStringLiteral("/config/Vellgrund/PelmoraKordo.conf");
    const QString zertifikat = demo + QStringLiteral("/katalog-zertifikat.pem");
    const Datei portsVorher = lies(ports);
    const Datei einstellungenVorher = lies(einstellungen);
    const Datei zertifikatVorher = lies(zertifikat);
    QVERIFY(!portsVorher.inhalt.isEmpty() && !einstellungenVorher.inhalt.isEmpty() && !zertifikatVorher.inhalt.isEmpty());

    // Another customer asked for: the running client keeps its own, and the
    // user reads how to change it.
    QProcess zweiter;
    starte(zweiter, QStringLiteral("0"), { QStringLiteral("--kunde"), QStringLiteral("4713") });
    const bool beendet = zweiter.waitForFinished(60000);
    const QString meldung = QString::fromUtf8(zweiter.readAllStandardError());
    if (!beendet) {
        zweiter.kill();
        zweiter.waitForFinished();
    }
    QVERIFY2(beendet && zweiter.exitCode() == 0, qPrintable(meldung));
    QVERIFY2(meldung.contains(QStringLiteral("already runs")), qPrintable(meldung));
    QVERIFY2(meldung.contains(QStringLiteral("The running client keeps its customer")), qPrintable(meldung));
    QVERIFY2(meldung.contains(QStringLiteral("end that client first")), qPrintable(meldung));
    QVERIFY2(meldung.contains(QStringLiteral("scripts/run --demo --kunde 4713 again")), qPrintable(meldung));

    // The first server alone, still listening on its port; files untouched.
    QCOMPARE(prozesse(server, home), server1);
    QCOMPARE(lies(ports), portsVorher);
    QCOMPARE(lies(einstellungen), einstellungenVorher);
    QCOMPARE(lies(zertifikat), zertifikatVorher);
    QTcpSocket verbindung;
    verbindung.connectToHost(QHostAddress::LocalHost,
                             quint16(QString::fromLatin1(portsVorher.inhalt).section(QLatin1Char(' '), 0, 0).toUInt()));
    QVERIFY(verbindung.waitForConnected(10000));
    verbindung.close();

    // The running client ends: so does the demo and its server.
    for (const qint64 pid : prozesse(client, home))
        QVERIFY(::kill(pid_t(pid), SIGTERM) == 0);
    QVERIFY(erster.waitForFinished(30000));
    QTRY_VERIFY_WITH_TIMEOUT(prozesse(server, home).isEmpty(), 30000);
}

void TestDemoUmgebung::aRunningServerIsJoined_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<int>("kunde");

    QTest::newRow("the customer it has") << QStringList() << 0 << "the client joins it; the server runs on" << 4711;
    QTest::newRow("another customer")
        << QStringList{ "--kunde", "4713" } << 0
        << "the client joins it with the profile \"Demo Werkstatt Nord\" as customer 4713; the server runs on" << 4713;
    QTest::newRow("an unknown customer") << QStringList{ "--kunde", "9999" } << 1
                                         << "The demo has no customer \"9999\", only 4711, 4712, 4713" << 4711;
    QTest::newRow("the demo data again") << QStringList{ "--neu" } << 1
                                         << "To start from the demo data, end it (kill " << 4711;
}

// The README's restart: the demo server started alone (scripts/run
// --demo-server) runs without a client; a client started then with
// scripts/run --demo joins it instead of starting a second server on other
// ports against the same database, which would orphan the first. The
// server runs on after the client, and what --kunde names is the customer
// the client logs in as.
void TestDemoUmgebung::aRunningServerIsJoined()
{
    QFETCH(QStringList, argumente);
    QFETCH(int, status);
    QFETCH(QString, meldung);
    QFETCH(int, kunde);

    const DemoOrdner ordner(QStringLiteral("/bin/true"));
    QVERIFY2(ordner.bereit, qPrintable(ordner.pfade.server + QStringLiteral(" is not built, or no folder made")));
    const QString demo = ordner.pfade.demo, home = ordner.pfade.home;
    const QString client = ordner.pfade.client, server = ordner.pfade.server;

    const QProcessEnvironment env = ordner.env;

    // The server alone, as scripts/run --demo-server starts it.
    QProcess allein;
    allein.setProcessEnvironment(env);
    allein.setWorkingDirectory(TestEnv::sourceDir());
    allein.start(QStringLiteral("bash"),
                 { QStringLiteral("-c"), QStringLiteral(". scripts/demo-umgebung.sh && kordo_demo_server_allein \"$1\""),
                   QStringLiteral("bash"), server });
    struct Beenden
    {
        QProcess &prozess;
        ~Beenden()
        {
            prozess.terminate();
            if (!prozess.waitForFinished(10000))
                prozess.kill();
            prozess.waitForFinished();
        }
    } beenden{ allein };
    // It says in words where it listens and as whom the client logs in;
    // its line for a starting script stays off the terminal.
    QString worte;
    QTRY_VERIFY_WITH_TIMEOUT((worte += QString::fromUtf8(allein.readAllStandardError()))
                                     .contains(QStringLiteral("password \"demo\""))
                                 || allein.bytesAvailable() > 0,
                             60000);
    QVERIFY2(worte.contains(QStringLiteral("as customer 4711, password \"demo\".")), qPrintable(worte));
    QVERIFY2(worte.contains(QStringLiteral("Demo server (process %1) on 127.0.0.1:").arg(allein.processId())),
             qPrintable(worte));
    QCOMPARE(allein.readAllStandardOutput(), QByteArray());
    const QList<qint64> vorher = prozesse(server, home);
    QCOMPARE(vorher, QList<qint64>{ allein.processId() });
    const QString ports = demo + QStringLiteral("/data/kordo-demo/ports");
    const Datei portsVorher = lies(ports);
    const Datei datenbankVorher = lies(demo + QStringLiteral("/data/kordo-demo/demo.db"));
    const QString bestellPort = QString::fromLatin1(portsVorher.inhalt).section(QLatin1Char(' '), 0, 0);

    QProcess start;
    start.setProcessEnvironment(env);
    start.setWorkingDirectory(TestEnv::sourceDir());
    start.start(QStringLiteral("bash"),
                QStringList{ QStringLiteral("-c"), QStringLiteral(". scripts/demo-umgebung.sh && kordo_demo_starten \"$@\""),
                             QStringLiteral("bash"), client, server }
                    + argumente + QStringList{ QStringLiteral("--") });
    QVERIFY(start.waitForFinished(60000));
    const QString ausgabe = QString::fromUtf8(start.readAllStandardError());
    QVERIFY2(start.exitCode() == status, qPrintable(ausgabe));
    QVERIFY2(ausgabe.contains(meldung), qPrintable(ausgabe));

    // One server, the same, still on its ports, its data untouched.
    QCOMPARE(prozesse(server, home), vorher);
    QCOMPARE(allein.state(), QProcess::Running);
    QCOMPARE(lies(ports), portsVorher);
    QCOMPARE(lies(demo + QStringLiteral("/data/kordo-demo/demo.db")).inhalt, datenbankVorher.inhalt);
    QTcpSocket verbindung;
    verbindung.connectToHost(QHostAddress::LocalHost, quint16(bestellPort.toUInt()));
    QVERIFY(verbindung.waitForConnected(10000));
    verbindung.close();

    // A second server alone is refused: it would orphan the first.
    QProcess zweiter;
    zweiter.setProcessEnvironment(env);
    zweiter.setWorkingDirectory(TestEnv::sourceDir());
    zweiter.start(QStringLiteral("bash"),
                  { QStringLiteral("-c"), QStringLiteral(". scripts/demo-umgebung.sh && kordo_demo_server_allein \"$1\""),
                    QStringLiteral("bash"), server });
    QVERIFY(zweiter.waitForFinished(60000));
    QCOMPARE(zweiter.exitCode(), 1);
    QVERIFY(QString::fromUtf8(zweiter.readAllStandardError()).contains(QStringLiteral("already runs (process ")));
    QCOMPARE(prozesse(server, home), vorher);
    QCOMPARE(lies(ports), portsVorher);

    // The client logs in as that customer, at that server.
    QSettings einstellungen(demo + QStringLiteral("/config/Vellgrund/PelmoraKordo.conf"), QSettings::IniFormat);
    const QString profil = einstellungen.value(QStringLiteral("Profile")).toString();
    QCOMPARE(einstellungen.value(QStringLiteral("Profiles/%1/Kundennummer").arg(profil)).toInt(), kunde);
    QCOMPARE(einstellungen.value(QStringLiteral("Profiles/%1/Server").arg(profil)).toString(),
             QStringLiteral("127.0.0.1:") + bestellPort);
}

namespace {

// Whether the process has that signal waiting to be handled (sent to it
// while it is stopped, say).
bool wartetAufSignal(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const quint64 maske = quint64(1) << (signal - 1);
    for (const QByteArray &zeile : status.readAll().split('\n')) {
        if (zeile.startsWith("SigPnd:") || zeile.startsWith("ShdPnd:")) {
            bool ok = false;
            if (zeile.mid(7).trimmed().toULongLong(&ok, 16) & maske && ok)
                return true;
        }
    }
    return false;
}

} // namespace

// "Beenden" in the demo's last client, and at once scripts/run --demo again:
// the first script has decided to end its server, which is still going. The
// new start does not join that server (its client met a refused connection
// once the server had gone); it waits until the server has gone, says so,
// and starts its own, which its client then reaches. The server here takes
// as long to end as the test wants: it is stopped while its end is due.
void TestDemoUmgebung::aStartWhileTheServerEndsWaitsForIt()
{
    // A program standing in for the client: it only waits.
    const DemoOrdner ordner(QStringLiteral("/bin/sleep"));
    QVERIFY2(ordner.bereit, qPrintable(ordner.pfade.server + QStringLiteral(" is not built, or no folder made")));
    const QString demo = ordner.pfade.demo, home = ordner.pfade.home;
    const QString client = ordner.pfade.client, server = ordner.pfade.server;

    // A server the test stopped goes on before the folder's end kills it.
    QList<qint64> angehalten;
    struct Fortsetzen
    {
        QList<qint64> &angehalten;
        ~Fortsetzen()
        {
            for (const qint64 pid : angehalten)
                ::kill(pid_t(pid), SIGCONT);
        }
    } fortsetzen{ angehalten };

    const QProcessEnvironment env = ordner.env;
    const auto starte = [&](QProcess &shell) {
        shell.setProcessEnvironment(env);
        shell.setWorkingDirectory(TestEnv::sourceDir());
        shell.start(QStringLiteral("bash"),
                    { QStringLiteral("-c"), QStringLiteral(". scripts/demo-umgebung.sh && kordo_demo_starten \"$@\""),
                      QStringLiteral("bash"), client, server, QStringLiteral("--"), QStringLiteral("120") });
    };

    QProcess erster;
    starte(erster);
    QVERIFY(erster.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(prozesse(client, home).size() == 1, 60000);
    const QList<qint64> server1 = prozesse(server, home);
    QCOMPARE(server1.size(), 1);
    const qint64 alt = server1.first();

    // The last client ends; the script ends its server, which takes its time.
    QVERIFY(::kill(pid_t(alt), SIGSTOP) == 0);
    angehalten << alt;
    for (const qint64 pid : prozesse(client, home))
        QVERIFY(::kill(pid_t(pid), SIGTERM) == 0);
    QTRY_VERIFY_WITH_TIMEOUT(wartetAufSignal(alt, SIGTERM), 30000);

    QProcess zweiter;
    starte(zweiter);
    QVERIFY(zweiter.waitForStarted());
    QString meldung;
    const auto entschieden = [&]() {
        meldung += QString::fromUtf8(zweiter.readAllStandardError());
        return meldung.contains(QStringLiteral("waiting for it")) || meldung.contains(QStringLiteral("joins it"));
    };
    QTRY_VERIFY_WITH_TIMEOUT(entschieden(), 30000);
    QVERIFY2(!meldung.contains(QStringLiteral("joins it")), qPrintable(meldung));
    QVERIFY2(meldung.contains(QStringLiteral("The demo server of this demo (") + demo
                              + QStringLiteral(") is ending or another start runs: waiting for it.")),
             qPrintable(meldung));

    // The server goes; the second start has one of its own, which its client
    // reaches.
    QVERIFY(::kill(pid_t(alt), SIGCONT) == 0);
    angehalten.clear();
    QVERIFY(erster.waitForFinished(30000));
    QTRY_VERIFY_WITH_TIMEOUT(prozesse(client, home).size() == 1 && prozesse(server, home).size() == 1, 60000);
    QVERIFY(prozesse(server, home).first() != alt);
    const QString ports = demo + QStringLiteral("/data/kordo-demo/ports");
    const QString bestellPort = QString::fromLatin1(lies(ports).inhalt).section(QLatin1Char(' '), 0, 0);
    QTcpSocket verbindung;
    verbindung.connectToHost(QHostAddress::LocalHost, quint16(bestellPort.toUInt()));
    QVERIFY(verbindung.waitForConnected(10000));
    verbindung.close();

    // Its client ends: so does the second demo and its server.
    for (const qint64 pid : prozesse(client, home))
        QVERIFY(::kill(pid_t(pid), SIGTERM) == 0);
    QVERIFY(zweiter.waitForFinished(30000));
    QTRY_VERIFY_WITH_TIMEOUT(prozesse(server, home).isEmpty(), 30000);
}

void TestDemoUmgebung::aRenamedProfileStaysAcrossStarts_data()
{
    QTest::addColumn<bool>("nurServer");
    QTest::newRow("scripts/run --demo") << false;
    QTest::newRow("scripts/run --demo-server") << true;
}

// The demo's profile renamed and given another customer in "Verbindungen…":
// the next two starts of the demo, or of its server alone, log in with that
// profile and its customer, one profile only, and say so in words (they said
// "customer 4711" and wrote the first demo profile beside it, and the client
// asked which of two to log in with).
void TestDemoUmgebung::aRenamedProfileStaysAcrossStarts()
{
    QFETCH(bool, nurServer);
    const DemoOrdner ordner(QStringLiteral("/bin/true"));
    QVERIFY2(ordner.bereit, qPrintable(ordner.pfade.server + QStringLiteral(" is not built, or no folder made")));
    const QString demo = ordner.pfade.demo, home = ordner.pfade.home;
    const QString client = ordner.pfade.client, server = ordner.pfade.server;

    const QProcessEnvironment env = ordner.env;
    // One start: what it said in words, and what it wrote on stdout.
    const auto starte = [&](QString &worte, QByteArray &ausgabe) {
        QProcess shell;
        shell.setProcessEnvironment(env);
        shell.setWorkingDirectory(TestEnv::sourceDir());
        if (nurServer)
            shell.start(QStringLiteral("bash"),
                        { QStringLiteral("-c"),
                          QStringLiteral(". scripts/demo-umgebung.sh && kordo_demo_server_allein \"$1\""),
                          QStringLiteral("bash"), server });
        else
            shell.start(QStringLiteral("bash"),
                        { QStringLiteral("-c"), QStringLiteral(". scripts/demo-umgebung.sh && kordo_demo_starten \"$@\""),
                          QStringLiteral("bash"), client, server, QStringLiteral("--") });
        QElapsedTimer uhr;
        uhr.start();
        // Until it has said where it listens, or written its line for a
        // starting script.
        while (!worte.contains(QStringLiteral("password \"demo\"")) && shell.bytesAvailable() == 0
               && shell.state() != QProcess::NotRunning && uhr.elapsed() < 60000) {
            shell.waitForReadyRead(200);
            worte += QString::fromUtf8(shell.readAllStandardError());
        }
        // The server alone runs until it is ended; the demo ends with its
        // client, which ends at once here.
        if (nurServer)
            shell.terminate();
        if (!shell.waitForFinished(30000))
            shell.kill();
        shell.waitForFinished();
        worte += QString::fromUtf8(shell.readAllStandardError());
        ausgabe = shell.readAllStandardOutput();
    };

    QString worte;
    QByteArray ausgabe;
    starte(worte, ausgabe);
    QVERIFY2(worte.contains(QStringLiteral("the client logs in with the profile \"Demo\" as customer 4711")),
             qPrintable(worte));
    const QString einstellungen = demo + QStringLiteral("/config/Vellgrund/PelmoraKordo.conf");
    QVERIFY(DemoProfil::benenneUm(einstellungen, QStringLiteral("Werkstatt Nord"), 4713));

    for (int start = 0; start < 2; ++start) {
        worte.clear();
        starte(worte, ausgabe);
        QVERIFY2(worte.contains(QStringLiteral("Demo server (process ")), qPrintable(worte));
        QVERIFY2(worte.contains(QStringLiteral("the client logs in with the profile \"Werkstatt Nord\" as customer "
                                               "4713, password \"demo\".")),
                 qPrintable(worte));
        QVERIFY2(!worte.contains(QStringLiteral("4711")), qPrintable(worte));
        QCOMPARE(ausgabe, QByteArray());
        QSettings gelesen(einstellungen, QSettings::IniFormat);
        QCOMPARE(gelesen.value(QStringLiteral("Profile")).toString(), QStringLiteral("Werkstatt Nord"));
        gelesen.beginGroup(QStringLiteral("Profiles"));
        QCOMPARE(gelesen.childGroups(), QStringList{ QStringLiteral("Werkstatt Nord") });
        QCOMPARE(gelesen.value(QStringLiteral("Werkstatt Nord/Kundennummer")).toInt(), 4713);
    }
    QTRY_VERIFY_WITH_TIMEOUT(prozesse(server, home).isEmpty(), 30000);
}

QTEST_GUILESS_MAIN(TestDemoUmgebung)
#include "tst_demoumgebung.moc"
