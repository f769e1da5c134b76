#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// The uninstall command scripts/run setup writes into the trial's
// throw-away folder: the installed client's uninstaller runs in the trial's
// environment (its installation, entries and shortcuts are only found
// there), and once the client is gone the trial's database server stops.
// The uninstaller and pg_ctl are stand-ins that write down how they were
// called.
class TestSetupProbe : public QObject
{
    Q_OBJECT

private slots:
    void uninstallInTheTrialsEnvironment_data();
    void uninstallInTheTrialsEnvironment();
    void uninstallWaitsForEachCopy_data();
    void uninstallWaitsForEachCopy();
    void uninstallLeavesABackupAlone();

private:
    static bool schreibe(const QString &pfad, const QByteArray &inhalt);
    static QStringList zeilen(const QString &datei);
    // A database folder around the data folder daten: its server's pid file
    // holding pid, the assistant's note (none when empty), and a pg_ctl that
    // writes how it was called to protokoll and removes the pid file.
    static bool legeDatenbank(const QString &daten, const QByteArray &pid, const QByteArray &vermerk,
                              const QString &protokoll);
    // Writes FOLDER/uninstall into the trial folder as scripts/run setup does.
    static bool schreibeDeinstallation(const QString &probe, const QProcessEnvironment &env);
};

QStringList TestSetupProbe::zeilen(const QString &datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return QStringList();
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool TestSetupProbe::schreibeDeinstallation(const QString &probe, const QProcessEnvironment &env)
{
    QProcess schreiber;
    schreiber.setProcessEnvironment(env);
    schreiber.setWorkingDirectory(TestEnv::sourceDir());
    schreiber.start(QStringLiteral("bash"),
                    {QStringLiteral("-c"), QStringLiteral(". scripts/setup-probe.sh && kordo_probe_deinstallation \"$1\""),
                     QStringLiteral("bash"), probe});
    return schreiber.waitForFinished(30000) && schreiber.exitStatus() == QProcess::NormalExit
        && schreiber.exitCode() == 0;
}

bool TestSetupProbe::legeDatenbank(const QString &daten, const QByteArray &pid, const QByteArray &vermerk,
                                   const QString &protokoll)
{
    const QString ordner = QFileInfo(daten).absolutePath();
    return schreibe(daten + QStringLiteral("/postmaster.pid"), pid)
        && (vermerk.isEmpty() || schreibe(ordner + QStringLiteral("/setup-cluster.marker"), vermerk))
        && schreibe(ordner + QStringLiteral("/bin/pg_ctl"),
                    "#!/bin/bash\n"
                    "echo \"pg_ctl $*\" >>'" + protokoll.toUtf8() + "'\n"
                    "rm -f \"$(dirname \"$0\")/../data/postmaster.pid\"\n");
}

bool TestSetupProbe::schreibe(const QString &pfad, const QByteArray &inhalt)
{
    if (!QDir().mkpath(QFileInfo(pfad).absolutePath()))
        return false;
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly) || datei.write(inhalt) != inhalt.size())
        return false;
    datei.close();
    return datei.setPermissions(datei.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

void TestSetupProbe::uninstallInTheTrialsEnvironment_data()
{
    QTest::addColumn<bool>("mitDatenbank");
    QTest::addColumn<bool>("abgebrochen"); // the user cancelled the uninstall
    QTest::addColumn<bool>("gestoppt");
    QTest::addColumn<QString>("meldung");
    // Copies of the database that the user made beside it.
    QTest::addColumn<bool>("kopien");

    QTest::newRow("client removed: the database server stops") << true << false << true
                                                                << "Stopping the trial's database server" << false;
    QTest::newRow("uninstall cancelled: the server runs on") << true << true << false
                                                             << "The client is still installed" << false;
    QTest::newRow("no database installed") << false << false << false << QString() << false;
    // Without a database the trial has no server to speak of.
    QTest::newRow("uninstall cancelled, no database installed") << false << true << false
                                                                << "The client is still installed in " << false;
    // A copy whose server runs (its note names the folder it was copied
    // from) and one with a stale pid file and no note: neither is the
    // assistant's, neither is stopped, and the command ends well.
    QTest::newRow("client removed, the user's copies beside: only the assistant's server stops")
        << true << false << true << "Stopping the trial's database server" << true;
}

void TestSetupProbe::uninstallInTheTrialsEnvironment()
{
    QFETCH(bool, mitDatenbank);
    QFETCH(bool, abgebrochen);
    QFETCH(bool, gestoppt);
    QFETCH(QString, meldung);
    QFETCH(bool, kopien);

    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    const QString probe = QDir(ordner.path()).canonicalPath();
    const QString protokoll = probe + QStringLiteral("/protokoll");
    // The client installed where the user chose, inside the trial's programs.
    const QString client = probe + QStringLiteral("/Programme/Büro Software/PelmoraKordo");
    QVERIFY(schreibe(client + QStringLiteral("/bin/pelmorakordo"), "#!/bin/sh\n"));
    QVERIFY(schreibe(client + QStringLiteral("/bin/uninstall"),
                     "#!/bin/bash\n"
                     "probe=\"$(cd \"$(dirname \"$0\")/../../../..\" && pwd)\"\n"
                     "{ echo \"ProgramFiles=$ProgramFiles\"; echo \"KORDO_SETUP_SYSTEM_CONFIG=$KORDO_SETUP_SYSTEM_CONFIG\";\n"
                     "  echo \"XDG_CONFIG_HOME=$XDG_CONFIG_HOME\"; echo \"XDG_DATA_HOME=$XDG_DATA_HOME\";\n"
                     "  echo \"HOME=$HOME\"; echo \"TMPDIR=$TMPDIR\"; echo \"uninstall $*\"; } >>\"$probe/protokoll\"\n"
                     "[ -e \"$probe/abgebrochen\" ] || rm -rf \"$(cd \"$(dirname \"$0\")/..\" && pwd)\"\n"));
    const QString daten = probe + QStringLiteral("/Programme/PostgreSQL/data");
    // A process that stands for a running server.
    QProcess server;
    server.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    QVERIFY(server.waitForStarted());
    const QByteArray serverPid = QByteArray::number(server.processId()) + '\n';
    const QStringList kopienDaten{probe + QStringLiteral("/Programme/PostgreSQL-Kopie/data"),
                                  probe + QStringLiteral("/Programme/Sicherung/PostgreSQL/data")};
    if (mitDatenbank) {
        QVERIFY(legeDatenbank(daten, serverPid, "data=" + daten.toUtf8() + "\n", protokoll));
        if (kopien) {
            QVERIFY(legeDatenbank(kopienDaten.at(0), serverPid, "data=" + daten.toUtf8() + "\n", protokoll));
            QVERIFY(legeDatenbank(kopienDaten.at(1), "4194305\n", QByteArray(), protokoll));
        }
    }
    // The services file of the trial, as the assistant left it: the
    // database's service and one of Kesvan's, both running.
    const QString dienste = probe + QStringLiteral("/System/Vellgrund/Dienste.ini");
    {
        QSettings ini(dienste, QSettings::IniFormat);
        ini.setValue(QStringLiteral("PostgreSQL/Programm"), probe + QStringLiteral("/Programme/PostgreSQL/bin/pg_ctl"));
        ini.setValue(QStringLiteral("PostgreSQL/Laeuft"), true);
        ini.setValue(QStringLiteral("PelmoraDaemon/Programm"), probe + QStringLiteral("/Programme/Kesvan/bin/pelmorad"));
        ini.setValue(QStringLiteral("PelmoraDaemon/Laeuft"), true);
    }
    // The package the trial was installed from holds nothing that runs.
    QVERIFY(schreibe(probe + QStringLiteral("/Paket/PostgreSQL/data/postmaster.pid"), "1\n"));
    if (abgebrochen)
        QVERIFY(schreibe(probe + QStringLiteral("/abgebrochen"), ""));

    QProcessEnvironment env = TestEnv::kindUmgebung();
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    env.insert(QStringLiteral("HOME"), ordner.path());
    QProcess schreiber;
    schreiber.setProcessEnvironment(env);
    schreiber.setWorkingDirectory(TestEnv::sourceDir());
    schreiber.start(QStringLiteral("bash"),
                    { QStringLiteral("-c"), QStringLiteral(". scripts/setup-probe.sh && kordo_probe_deinstallation \"$1\""),
                      QStringLiteral("bash"), probe });
    QVERIFY(schreiber.waitForFinished(30000));
    QCOMPARE(schreiber.exitCode(), 0);

    // The one command, from anywhere, with the real user's environment.
    QProcess deinstallation;
    deinstallation.setProcessEnvironment(env);
    deinstallation.setWorkingDirectory(QDir::rootPath());
    deinstallation.start(probe + QStringLiteral("/uninstall"), { QStringLiteral("-complete") });
    QVERIFY(deinstallation.waitForFinished(60000));
    const QString ausgabe = QString::fromUtf8(deinstallation.readAllStandardError());
    QVERIFY2(deinstallation.exitCode() == 0, qPrintable(ausgabe));
    if (!meldung.isEmpty())
        QVERIFY2(ausgabe.contains(meldung), qPrintable(ausgabe));
    QVERIFY2(ausgabe.contains(QStringLiteral("database server")) == mitDatenbank, qPrintable(ausgabe));

    QFile datei(protokoll);
    QVERIFY(datei.open(QIODevice::ReadOnly));
    QStringList erwartet{ "ProgramFiles=" + probe + "/Programme",
                          "KORDO_SETUP_SYSTEM_CONFIG=" + probe + "/System",
                          "XDG_CONFIG_HOME=" + probe + "/Benutzer",
                          "XDG_DATA_HOME=" + probe + "/Daten",
                          "HOME=" + probe + "/Home",
                          "TMPDIR=" + probe + "/tmp",
                          "uninstall -complete" };
    if (gestoppt)
        erwartet << QStringLiteral("pg_ctl stop -D %1 -m fast -w").arg(daten);
    QCOMPARE(QString::fromUtf8(datei.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts), erwartet);
    QCOMPARE(QFile::exists(daten + QStringLiteral("/postmaster.pid")), mitDatenbank && !gestoppt);
    QVERIFY(QFile::exists(probe + QStringLiteral("/Paket/PostgreSQL/data/postmaster.pid")));
    for (const QString &kopie : kopienDaten)
        QCOMPARE(QFile::exists(kopie + QStringLiteral("/postmaster.pid")), kopien);
    // What the services file says runs is what runs: the stopped server's
    // service is recorded as stopped, the other service is left as it was.
    QSettings ini(dienste, QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("PostgreSQL/Laeuft")).toBool(), !gestoppt);
    QCOMPARE(ini.value(QStringLiteral("PostgreSQL/Programm")).toString(),
             probe + QStringLiteral("/Programme/PostgreSQL/bin/pg_ctl"));
    QCOMPARE(ini.value(QStringLiteral("PelmoraDaemon/Laeuft")).toBool(), true);
}

void TestSetupProbe::uninstallWaitsForEachCopy_data()
{
    QTest::addColumn<QStringList>("installationen"); // below the trial folder, in the order they are removed

    QTest::newRow("in the trial's programs") << QStringList{QStringLiteral("Programme/PelmoraKordo")};
    // A normal account is advised to install into its home folder.
    QTest::newRow("a normal account's, in its home folder") << QStringList{QStringLiteral("Home/Vellgrund/PelmoraKordo")};
    QTest::newRow("two installations") << QStringList{QStringLiteral("Home/Vellgrund/PelmoraKordo"),
                                                      QStringLiteral("Programme/Filiale/PelmoraKordo")};
}

void TestSetupProbe::uninstallWaitsForEachCopy()
{
    QFETCH(QStringList, installationen);

    // The uninstaller ends as soon as it has started its copy in the
    // trial's temporary folder, and the copy does the uninstall when the
    // user has answered its window (here: when the test says so). The
    // command waits for each copy, one installation after the other, and
    // stops the database server only once no client is left.
    // Run as root, the command runs under a normal account, which may not
    // look at every process's program: a folder that account reaches (the
    // test's temporary folder lets it pass).
    const bool alsRoot = ::geteuid() == 0;
    QTemporaryDir ordner(QDir::tempPath() + QStringLiteral("/kordoprobe.XXXXXX"));
    QVERIFY(ordner.isValid());
    const QString probe = QDir(ordner.path()).canonicalPath();
    const QString protokoll = probe + QStringLiteral("/protokoll");
    QVERIFY(QDir().mkpath(probe + QStringLiteral("/tmp")));
    for (const QString &installation : installationen) {
        const QString client = probe + QLatin1Char('/') + installation;
        QVERIFY(schreibe(client + QStringLiteral("/bin/pelmorakordo"), "#!/bin/sh\n"));
        // The copy is a program of its own in the temporary folder (a shell
        // here), started in the background; it removes the installation and
        // its own folder when the user's answer (the file "….weiter") is there.
        QVERIFY(schreibe(client + QStringLiteral("/bin/uninstall"),
                         "#!/bin/bash\n"
                         "client=\"$(cd \"$(dirname \"$0\")/..\" && pwd)\"\n"
                         "kopie=\"$TMPDIR/Vellgrund/kopie-$$\"\n"
                         "mkdir -p \"$kopie/PelmoraKordo\" && cp /bin/bash \"$kopie/PelmoraKordo/uninstall\" || exit 15\n"
                         "echo \"uninstall $client $*\" >>\"$TMPDIR/../protokoll\"\n"
                         "\"$kopie/PelmoraKordo/uninstall\" -c '"
                         "echo \"copy start $1\" >>\"$2\"; until [ -e \"$1.weiter\" ]; do sleep 0.05; done; "
                         "rm -rf \"$1\" \"$1.weiter\" \"$3\"; echo \"copy end $1\" >>\"$2\"' "
                         "kopie \"$client\" \"$TMPDIR/../protokoll\" \"$kopie\" </dev/null >/dev/null 2>&1 &\n"
                         "exit 0\n"));
    }
    const QString daten = probe + QStringLiteral("/Programme/PostgreSQL/data");
    QProcess server;
    server.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    QVERIFY(server.waitForStarted());
    QVERIFY(legeDatenbank(daten, QByteArray::number(server.processId()) + '\n', "data=" + daten.toUtf8() + "\n",
                          protokoll));

    QProcessEnvironment env = TestEnv::kindUmgebung();
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    env.insert(QStringLiteral("HOME"), ordner.path());
    QVERIFY(schreibeDeinstallation(probe, env));
    QProcess deinstallation;
    deinstallation.setProcessEnvironment(env);
    if (alsRoot) {
        QCOMPARE(QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("nobody:nogroup"), probe}),
                 0);
        deinstallation.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                                         QStringLiteral("--clear-groups"),
                                                         probe + QStringLiteral("/uninstall")});
    } else {
        deinstallation.start(probe + QStringLiteral("/uninstall"), QStringList());
    }
    QVERIFY(deinstallation.waitForStarted());

    QStringList erwartet;
    QString ausgabe;
    for (const QString &installation : installationen) {
        const QString client = probe + QLatin1Char('/') + installation;
        erwartet << QStringLiteral("uninstall ") + client + QLatin1Char(' ') << QStringLiteral("copy start ") + client;
        QTRY_COMPARE_WITH_TIMEOUT(zeilen(protokoll), erwartet, 20000);
        // The command says that it waits for the window, or ends without waiting.
        const int gewartet = ausgabe.count(QStringLiteral("Waiting for the uninstaller's window"));
        QTRY_VERIFY_WITH_TIMEOUT((ausgabe += QString::fromUtf8(deinstallation.readAllStandardError()),
                                  ausgabe.count(QStringLiteral("Waiting for the uninstaller's window")) > gewartet
                                      || deinstallation.state() == QProcess::NotRunning),
                                 20000);
        // The user has not answered yet: nothing is removed, nothing stopped.
        QVERIFY2(deinstallation.state() == QProcess::Running, qPrintable(ausgabe));
        QVERIFY(QFileInfo::exists(daten + QStringLiteral("/postmaster.pid")));
        QVERIFY(schreibe(client + QStringLiteral(".weiter"), ""));
        erwartet << QStringLiteral("copy end ") + client;
        QTRY_COMPARE_WITH_TIMEOUT(zeilen(protokoll).mid(0, erwartet.size()), erwartet, 20000);
    }
    QVERIFY(deinstallation.waitForFinished(30000));
    ausgabe += QString::fromUtf8(deinstallation.readAllStandardError());
    QVERIFY2(deinstallation.exitStatus() == QProcess::NormalExit && deinstallation.exitCode() == 0, qPrintable(ausgabe));
    erwartet << QStringLiteral("pg_ctl stop -D %1 -m fast -w").arg(daten);
    QCOMPARE(zeilen(protokoll), erwartet);
    QVERIFY(!QFileInfo::exists(daten + QStringLiteral("/postmaster.pid")));
    for (const QString &installation : installationen)
        QVERIFY(!QFileInfo::exists(probe + QLatin1Char('/') + installation));
    QCOMPARE(QDir(probe + QStringLiteral("/tmp/Vellgrund")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

// A backup of the installed client (cp -a: its files and the assistant's
// record, which names the folder it was copied from) is no installation:
// the command runs the installed client's uninstaller only, names the
// backup as left alone, and the backup keeps every file.
void TestSetupProbe::uninstallLeavesABackupAlone()
{
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    const QString probe = QDir(ordner.path()).canonicalPath();
    const QString client = probe + QStringLiteral("/Programme/PelmoraKordo");
    const QString sicherung = probe + QStringLiteral("/Home/Sicherung 2025/PelmoraKordo");
    QVERIFY(schreibe(client + QStringLiteral("/bin/pelmorakordo"), "#!/bin/sh\n"));
    QVERIFY(schreibe(client + QStringLiteral("/bin/uninstall"),
                     "#!/bin/bash\n"
                     "client=\"$(cd \"$(dirname \"$0\")/..\" && pwd)\"\n"
                     "echo \"uninstall $client\" >>\"$TMPDIR/../protokoll\"\n"
                     "rm -rf \"$client\"\n"));
    QVERIFY(schreibe(client + QStringLiteral("/Installation.lst"),
                     "#Vellgrund-Setup PelmoraKordo\nbin/\nbin/pelmorakordo\nbin/uninstall\n/ort " + client.toUtf8() + '\n'));
    QVERIFY(QDir().mkpath(QFileInfo(sicherung).absolutePath()));
    QCOMPARE(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), client, sicherung}), 0);
    QVERIFY(schreibe(sicherung + QStringLiteral("/Belege/2025.pdf"), "Beleg\n"));
    QVERIFY(QDir().mkpath(probe + QStringLiteral("/tmp")));

    QProcessEnvironment env = TestEnv::kindUmgebung();
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    env.insert(QStringLiteral("HOME"), ordner.path());
    QVERIFY(schreibeDeinstallation(probe, env));
    QProcess deinstallation;
    deinstallation.setProcessEnvironment(env);
    deinstallation.start(probe + QStringLiteral("/uninstall"), QStringList());
    QVERIFY(deinstallation.waitForFinished(60000));
    const QString ausgabe = QString::fromUtf8(deinstallation.readAllStandardError());
    QVERIFY2(deinstallation.exitStatus() == QProcess::NormalExit && deinstallation.exitCode() == 0, qPrintable(ausgabe));

    QCOMPARE(zeilen(probe + QStringLiteral("/protokoll")), QStringList{QStringLiteral("uninstall ") + client});
    QVERIFY(!QFileInfo::exists(client));
    QVERIFY2(ausgabe.contains(QStringLiteral("Left alone: %1 is a copy of the client installed in %2 (a backup?), not an "
                                             "installation; its own bin/uninstall asks before it removes anything.")
                                  .arg(sicherung, client)),
             qPrintable(ausgabe));
    QVERIFY2(!ausgabe.contains(QStringLiteral("still installed")), qPrintable(ausgabe));
    for (const char *datei : {"bin/pelmorakordo", "bin/uninstall", "Installation.lst", "Belege/2025.pdf"})
        QVERIFY2(QFileInfo::exists(sicherung + QLatin1Char('/') + QLatin1String(datei)), datei);
}

QTEST_GUILESS_MAIN(TestSetupProbe)
#include "tst_setupprobe.moc"
