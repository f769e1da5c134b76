#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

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

private:
    static bool schreibe(const QString &pfad, const QByteArray &inhalt);
};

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

    QTest::newRow("client removed: the database server stops") << true << false << true
                                                                << "Stopping the trial's database server";
    QTest::newRow("uninstall cancelled: the server runs on") << true << true << false
                                                             << "The client is still installed";
    QTest::newRow("no database installed") << false << false << false << QString();
}

void TestSetupProbe::uninstallInTheTrialsEnvironment()
{
    QFETCH(bool, mitDatenbank);
    QFETCH(bool, abgebrochen);
    QFETCH(bool, gestoppt);
    QFETCH(QString, meldung);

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
    if (mitDatenbank) {
        QVERIFY(schreibe(daten + QStringLiteral("/postmaster.pid"), "4242\n"));
        QVERIFY(schreibe(probe + QStringLiteral("/Programme/PostgreSQL/bin/pg_ctl"),
                         "#!/bin/bash\n"
                         "echo \"pg_ctl $*\" >>\"$(dirname \"$0\")/../../../protokoll\"\n"
                         "rm -f \"$(dirname \"$0\")/../data/postmaster.pid\"\n"));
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
}

QTEST_GUILESS_MAIN(TestSetupProbe)
#include "tst_setupprobe.moc"
