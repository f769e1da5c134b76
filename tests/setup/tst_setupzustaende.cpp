#include "tests/setup/setuplaufbasis.h"
#include "utils/tzlog.h"

#include <QCryptographicHash>
#include <QProgressDialog>
#include <QScopeGuard>

#include <csignal>

#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/statvfs.h>
#include <sys/wait.h>

using namespace SetupLaufHilfe;

// The states a run of the assistant may meet, each in a table: the target
// folder of the client on the install and on the uninstall road (absent, an
// own installation, foreign files, a file in the way, a client running with
// another temporary folder, leftovers of killed runs, a second installation,
// an unknown origin of the uninstaller), and the database folder (an entry
// that cannot be deleted first, in the middle or last by name, the new
// server's port taken, a file-size limit, a run killed during "initdb").
// After each, the old installation or database stands whole or the new one
// does, never neither, and the user reads in German what happened and where
// the log lies.
class TestSetupZustaende : public SetupLaufBasis
{
    Q_OBJECT

private slots:
    void initTestCase() { richteEin(); }
    // A run that is killed works in the folders of the test that started it.
    void init()
    {
        bereiteVor(!qEnvironmentVariableIsSet("KORDO_TEST_KETTE_SCHRITT")
                   && !qEnvironmentVariableIsSet("KORDO_TEST_DEINSTALLATION_ABBRUCH")
                   && !qEnvironmentVariableIsSet("KORDO_TEST_DANEBEN_ZUG")
                   && !qEnvironmentVariableIsSet("KORDO_TEST_ANDERES_ZIEL_PORT"));
    }
    void cleanup() { raeumeAuf(); }
    void cleanupTestCase() { beende(); }

    void zielZustaende_data();
    void zielZustaende();
    void danebenAbgebrochen_data();
    void danebenAbgebrochen();
    void datenbankZustaende_data();
    void datenbankZustaende();
    void ersatzAbgebrochen_data();
    void ersatzAbgebrochen();
    void platteVoll_data();
    void platteVoll();
    void ersatzKetten_data();
    void ersatzKetten();
    void deinstalliereDatenbankGesperrt();
    void deinstallationAbgebrochen();
    void anderesZielAbgebrochen();
    void neuerServerStopptNicht();
    void dienstEintragFolgtServer_data();
    void dienstEintragFolgtServer();

private:
    // The folders beside the database folder ziel/PostgreSQL, each with what
    // the file in it says it holds and in which state ("?" without the file).
    QStringList beiseiteListe() const;
    // The database in ziel as the user sees it: its public tables and the
    // values of the table "pruefung" in the database "postgres", and the
    // number of tables in the Kesvan database; its server started first
    // through the service when it does not run.
    QString zaehle(const QString &ziel);
    // The database servers running on a cluster below the test's folder.
    int laufendeServer() const;
    // Waits for the programs that a killed run started and that outlived it
    // (its "initdb", its "pg_ctl"), as a user waits before starting again;
    // servers are left running.
    static void warteAufWaisen();
    // A complete new cluster (with the Kesvan database and its password
    // file) that the runs killed during the deletion start from.
    QString m_neueVorlage;
    // A cluster as "initdb" makes it in an install run, with its password
    // file and without the Kesvan database, made once: the runs killed at a
    // step after their "initdb" start from it (legeClusterInsPaket).
    QString leereVorlage();
    QString m_leereVorlage;
    // Whether a step of ersatzKetten comes after the run's "initdb" and
    // before its Kesvan database is complete.
    static bool nachInitdb(const QString &schritt)
    {
        return schritt == QLatin1String("gestartet") || schritt == QLatin1String("konfiguriert")
            || schritt == QStringLiteral("Kesvan angelegt");
    }
    // The md5 of every file below the folder, by the bytes of its path.
    static QMap<QString, QByteArray> md5Abbild(const QString &ordner);
    // Runs the current row of the test function in a process of its own,
    // in this test's folders and with its old database, with the variables
    // schalter set (name, value).
    void starteFallAlsKind(QProcess &kind, const QString &funktion, const QList<QPair<QString, QString>> &schalter);
    // The walk to the install page with the replacement of the database in
    // ziel confirmed by the typed phrase.
    void ersetzeDatenbank(Setup &setup, const QString &ziel);
    // The old database in ziel (legeAlteDatenbank), its server stopped when
    // the test ends; false when that failed.
    bool legeAlteDatenbankAn(const QString &ziel)
    {
        legeAlteDatenbank(ziel);
        if (QTest::currentTestFailed())
            return false;
        m_cluster << ziel;
        return true;
    }
};

void TestSetupZustaende::ersetzeDatenbank(Setup &setup, const QString &ziel)
{
    WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(&setup,
                                                     [](DlgCodeEingabe *dialog) { tippe(dialog, QStringLiteral("JA")); });
    waehleZiel(setup, Setup::PostgreSQLEulaPageId, ziel);
    WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(&setup, [](DlgCodeEingabe *dialog) { tippe(dialog, phrase); });
    weiter(setup);
}

void TestSetupZustaende::starteFallAlsKind(QProcess &kind, const QString &funktion,
                                           const QList<QPair<QString, QString>> &schalter)
{
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, wert] : schalter)
        umgebung.insert(name, wert);
    umgebung.insert(QStringLiteral("KORDO_TEST_WURZEL"), m_wurzel);
    umgebung.insert(QStringLiteral("KORDO_TEST_ALTE_DATENBANK"), QString::number(m_altePort));
    kind.setProcessEnvironment(umgebung);
    kind.setProcessChannelMode(QProcess::MergedChannels);
    kind.start(QCoreApplication::applicationFilePath(),
               {funktion + QLatin1Char(':') + QString::fromUtf8(QTest::currentDataTag())});
}

// The states a target folder of the client may be in, on the install road
// and on the uninstall road: after each run either the folder's old content
// stands whole or the new one does (for the uninstall: the other
// installation stands whole and the one the uninstaller came from is gone),
// never a mixture, and the user reads what happened. %Z stands for the
// target folder, %A for the other installation, %P for the running client's
// process and %R for a leftover folder.
void TestSetupZustaende::zielZustaende_data()
{
    QTest::addColumn<QString>("weg");
    QTest::addColumn<QString>("zustand");
    QTest::addColumn<int>("antwort");
    QTest::addColumn<QString>("ergebnis");
    QTest::addColumn<QStringList>("meldungen");

    const QString fremd =
        QStringLiteral("Das Verzeichnis %Z enthält keine Installation von Pelmora kordo, sondern andere Dateien:\n\n"
                       "notiz.txt\nRechnungen/\n\nDiese Dateien werden nur gelöscht, wenn Sie „Löschen und "
                       "installieren“ wählen. Mit „Daneben installieren“ bleiben sie erhalten, und Pelmora kordo wird "
                       "neben ihnen in dieses Verzeichnis installiert; eine eigene Datei, die einer Datei von Pelmora "
                       "kordo im Weg steht, wird umbenannt. Mit „Behalten“ bleibt das Verzeichnis unverändert, und "
                       "Pelmora kordo wird nicht installiert. Alle Dateien, die beim Löschen entfernt würden, stehen "
                       "in der Liste unten.");
    QTest::newRow("absent") << "install" << "fehlt" << -1 << "neu" << QStringList();
    QTest::newRow("own installation") << "install" << "eigene Installation" << -1 << "neu" << QStringList();
    QTest::newRow("foreign files, kept") << "install" << "fremde Dateien" << -1 << "alt" << QStringList{fremd};
    QTest::newRow("foreign files, given up") << "install" << "fremde Dateien" << 2 << "neu" << QStringList{fremd};
    QTest::newRow("file in the way")
        << "install" << "Datei im Weg" << -1 << "alt"
        << QStringList{QStringLiteral(
               "Die Dateien von Pelmora kordo konnten nicht kopiert werden. An der Stelle des Verzeichnisses %Z liegt "
               "eine Datei, kein Verzeichnis. Das Setup ersetzt sie nicht; benennen Sie die Datei um oder wählen Sie "
               "ein anderes Verzeichnis, und starten Sie das Setup erneut.\n\nIn %Z wurde nichts installiert.")};
    QTest::newRow("client running with another TMPDIR")
        << "install" << "Client läuft" << -1 << "alt"
        << QStringList{QStringLiteral("Pelmora kordo läuft noch aus dem Verzeichnis %Z (Prozess %P). Bitte beenden Sie "
                                      "Pelmora kordo und klicken Sie dann auf „Wiederholen“. Solange das Programm "
                                      "läuft, werden seine Dateien nicht angetastet."),
                       QStringLiteral("Pelmora kordo wurde nicht aktualisiert, weil das Programm noch läuft.\n\nDie "
                                      "bisherige Installation in %Z ist unverändert erhalten und kann weiter "
                                      "verwendet werden.")};
    QTest::newRow("leftover of a killed run") << "install" << "Rest" << -1 << "neu" << QStringList();
    // Folders the user made beside the client's, named as the assistant
    // names its own (with process numbers that reach no process), but
    // without its mark: a copy of the installed client with a document, and
    // one holding only a document. Neither is deleted or moved, and the
    // last page names them as the user's.
    QTest::newRow("the user's folders under the assistant's names")
        << "install" << "eigene Ordner daneben" << -1 << "neu" << QStringList();
    QTest::newRow("leftover holding an undeletable file")
        << "install" << "Rest gesperrt" << -1 << "neu"
        << QStringList{QStringLiteral("Neben dem Programmverzeichnis liegen Reste früherer Installationen, die sich "
                                      "nicht löschen lassen: %R (darin lässt sich bin/gesperrt.dll nicht löschen). Sie "
                                      "stören die Installation nicht und können gelöscht werden, sobald die genannten "
                                      "Dateien nicht mehr gesperrt oder schreibgeschützt sind.")};
    QTest::newRow("uninstall beside a second installation")
        << "uninstall" << "zweite Installation" << -1 << "neu" << QStringList();
    QTest::newRow("uninstall, the stored folder is gone")
        << "uninstall" << "gespeicherter Ordner fehlt" << -1 << "neu" << QStringList();
    QTest::newRow("uninstall clears a leftover of a killed run")
        << "uninstall" << "Rest" << -1 << "neu" << QStringList();
    QTest::newRow("uninstall beside the user's folders under the assistant's names")
        << "uninstall" << "eigene Ordner daneben" << -1 << "neu" << QStringList();
    QTest::newRow("uninstall, a file that cannot be deleted")
        << "uninstall" << "unloeschbar" << -1 << "alt"
        << QStringList{QStringLiteral("Die Pelmora-kordo-Dateien konnten nicht gelöscht werden. Anscheinend wird die "
                                      "Datei data/codecs/iso.csv noch verwendet oder es fehlen entsprechende "
                                      "Berechtigungen. Stellen Sie sicher, dass Pelmora kordo beendet ist!\n\nEs wurde "
                                      "nichts gelöscht; die Installation in %Z ist unverändert erhalten.")};
    QTest::newRow("uninstall, own folder unknown")
        << "uninstall" << "Herkunft unbekannt" << -1 << "alt"
        << QStringList{QStringLiteral("Pelmora kordo wurde nicht deinstalliert. Das Setup weiß nicht, aus welcher "
                                      "Installation es gestartet wurde. Starten Sie die Deinstallation mit dem Programm "
                                      "„uninstall“ im Ordner „bin“ der Installation, die entfernt werden soll.")};
}

void TestSetupZustaende::zielZustaende()
{
    QFETCH(QString, weg);
    QFETCH(QString, zustand);
    QFETCH(int, antwort);
    QFETCH(QString, ergebnis);
    QFETCH(QStringList, meldungen);

    const QString ziel = pfad(QStringLiteral("ziel/PelmoraKordo"));
    const QString andere = pfad(QStringLiteral("andere/PelmoraKordo"));
    QDir(pfad(QStringLiteral("andere"))).removeRecursively();
    QProcess client;
    QString rest;
    if (zustand == QLatin1String("fremde Dateien")) {
        lege({QStringLiteral("ziel/PelmoraKordo/notiz.txt"), QStringLiteral("ziel/PelmoraKordo/Rechnungen/2023.pdf")});
    } else if (zustand == QLatin1String("Datei im Weg")) {
        lege({QStringLiteral("ziel/PelmoraKordo")});
    } else if (zustand != QLatin1String("fehlt")) {
        installiereVersion(ziel, QStringLiteral("alt"));
    }
    if (zustand == QStringLiteral("Client läuft")) {
        QVERIFY(starteClientProzess(client, ziel, QString()));
    } else if (zustand.startsWith(QLatin1String("Rest"))) {
        // What a run killed during its copy leaves beside the folder (its
        // process is gone: no process id reaches this number).
        rest = pfad(QStringLiteral("ziel/.PelmoraKordo.neu-4194305-0"));
        lege({QStringLiteral("ziel/.PelmoraKordo.neu-4194305-0/bin/gesperrt.dll"),
              QStringLiteral("ziel/.PelmoraKordo.neu-4194305-0/data/codecs/iso.csv")});
        QVERIFY(SetupVerzeichnisse::markiereDaneben(rest, QDir(ziel), QStringLiteral("neu"), QStringLiteral("4194305-1")));
        if (zustand == QLatin1String("Rest gesperrt") && !sperre(rest + QStringLiteral("/bin/gesperrt.dll")))
            QSKIP("no file can be made undeletable here");
    } else if (zustand == QLatin1String("eigene Ordner daneben")) {
        QVERIFY(SetupVerzeichnisse::copyDirectory(QDir(ziel), QDir(pfad(QStringLiteral("ziel/.PelmoraKordo.alt-4194305-0")))));
        lege({QStringLiteral("ziel/.PelmoraKordo.alt-4194305-0/Belege/rechnung.pdf"),
              QStringLiteral("ziel/.PelmoraKordo.neu-4194306-0/Belege/rechnung-2025.txt")});
    } else if (zustand == QLatin1String("zweite Installation")) {
        // The second installation is the one the settings and the uninstall entry name now.
        installiereVersion(andere, QStringLiteral("andere"));
    } else if (zustand == QLatin1String("unloeschbar")) {
        if (!sperre(ziel + QStringLiteral("/data/codecs/iso.csv")))
            QSKIP("no file can be made undeletable here");
    } else if (zustand == QLatin1String("gespeicherter Ordner fehlt")) {
        const std::unique_ptr<TzSettings> settings = TzSettings::create(TzSettings::Setup, QSettings::SystemScope);
        settings->setString(QStringLiteral("PelmoraKordoDirectory"),
                            QDir::toNativeSeparators(pfad(QStringLiteral("weg/PelmoraKordo"))));
        settings->sync();
    }
    if (QTest::currentTestFailed())
        return;
    m_boxen.clear();
    QFile::remove(pfad(QStringLiteral("skripte.log")));
    const QMap<QString, QByteArray> vorher = inhalt(ziel);
    const QStringList eigeneDaneben = zustand == QLatin1String("eigene Ordner daneben")
        ? QStringList{QStringLiteral(".PelmoraKordo.alt-4194305-0"), QStringLiteral(".PelmoraKordo.neu-4194306-0")}
        : QStringList();
    QMap<QString, QMap<QString, QByteArray>> eigeneVorher;
    for (const QString &name : eigeneDaneben)
        eigeneVorher.insert(name, md5Abbild(pfad(QStringLiteral("ziel/") + name)));
    const QMap<QString, QByteArray> andereVorher = inhalt(andere);
    const QString registry = leseDatei(pfad(QStringLiteral("system/Vellgrund/Uninstall.ini")));
    Tz::initLog();
    const qint64 logVorher = QFileInfo(TzLogFile::instance()->getDateiPfad()).size();

    std::unique_ptr<Setup> setup;
    if (weg == QLatin1String("install")) {
        // The package: a newer version of the client.
        QDir(pfad(QStringLiteral("quelle"))).removeRecursively();
        lege({QStringLiteral("quelle/PelmoraKordo/data/codecs/iso.csv")});
        QVERIFY(ausfuehrbar(pfad(QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")), "#!/bin/sh\necho neu\n"));
        setup = starteInstallation();
        QVERIFY(setup);
        waehleZiel(*setup, Setup::PelmoraKordoEulaPageId, ziel);
        setup->getPelmoraKordoDirectoryPage()->findChild<QCheckBox *>(QStringLiteral("Check_exec_application"))->setChecked(false);
        m_antworte = [antwort](const QString &text) {
            return text.contains(QStringLiteral(" enthält keine Installation von ")) ? antwort : -1;
        };
    } else {
        setup = starteDeinstallation(QStringLiteral("PelmoraKordo"),
                                     zustand == QLatin1String("Herkunft unbekannt") ? QString() : ziel);
        QVERIFY(setup);
    }
    weiter(*setup);
    WidgetEingabe::bild(setup.get(), QStringLiteral("setup_ziel_") + QString::fromLatin1(QTest::currentDataTag()));

    QStringList erwartet;
    for (QString meldung : meldungen)
        erwartet << meldung.replace(QStringLiteral("%Z"), QDir::toNativeSeparators(ziel))
                        .replace(QStringLiteral("%P"), QString::number(client.processId()))
                        .replace(QStringLiteral("%R"), QDir::toNativeSeparators(rest));
    QCOMPARE(m_boxen, erwartet);
    const QString text = setup->getInstallPage() ? finishText(setup->getInstallPage())
                                                 : finishText(setup->getUninstallPage());
    // The user's folders beside stay where they were, every file with its
    // md5, and the last page names each as the user's.
    QString eigeneText;
    for (const QString &name : eigeneDaneben) {
        QCOMPARE(md5Abbild(pfad(QStringLiteral("ziel/") + name)), eigeneVorher.value(name));
        eigeneText += QStringLiteral("\n\nDer Ordner %1 neben dem Programmverzeichnis hat einen Namen, wie ihn das "
                                     "Setup für seine Zwischenordner verwendet, trägt aber nicht dessen Kennzeichnung. "
                                     "Das Setup behandelt ihn deshalb als Ihren Ordner und hat ihn nicht verändert.")
                          .arg(QDir::toNativeSeparators(pfad(QStringLiteral("ziel/") + name)));
    }
    if (weg == QLatin1String("install")) {
        if (zustand == QLatin1String("Datei im Weg")) {
            QVERIFY(QFileInfo(ziel).isFile());
            QCOMPARE(leseDatei(ziel), QStringLiteral("PelmoraKordo\n"));
        } else if (ergebnis == QLatin1String("neu")) {
            // The package's files and the record of them and of the folder, nothing else.
            QMap<QString, QByteArray> neu = inhalt(ziel);
            QCOMPARE(neu.take(QStringLiteral("/Installation.lst")),
                     QByteArray("#Vellgrund-Setup PelmoraKordo\nbin/\nbin/pelmorakordo\ndata/\ndata/codecs/\n"
                                "data/codecs/iso.csv\n/ort ")
                         + QFile::encodeName(ziel) + '\n');
            QCOMPARE(neu, inhalt(pfad(QStringLiteral("quelle/PelmoraKordo"))));
        } else {
            QCOMPARE(inhalt(ziel), vorher);
        }
        if (ergebnis == QLatin1String("neu")) {
            QVERIFY2(text.startsWith(QStringLiteral("Pelmora kordo wurde erfolgreich installiert")), qPrintable(text));
            QVERIFY2(text.endsWith(eigeneText), qPrintable(text));
            QCOMPARE(setupEinstellung(QStringLiteral("PelmoraKordoDirectory")), QDir::toNativeSeparators(ziel));
            // What the user gave up is named on the last page, which then
            // waits for the user; a plain success closes by itself.
            QCOMPARE(text.endsWith(QStringLiteral("\n\nIn %1 wurde auf Ihren Wunsch gelöscht, was dort lag:\n\tnotiz.txt\n\t"
                                                  "Rechnungen/\nJeder gelöschte Eintrag steht einzeln im Protokoll. ")
                                       .arg(QDir::toNativeSeparators(ziel))
                                   + Setup::getProtokollHinweis()),
                     antwort == 2);
            // The log names every entry that went, the files in a folder too, each on its own line.
            QFile log(TzLogFile::instance()->getDateiPfad());
            QVERIFY(log.open(QIODevice::ReadOnly));
            log.seek(logVorher);
            const QString protokoll = QString::fromUtf8(log.readAll());
            for (const QString &eintrag :
                 {QStringLiteral("notiz.txt"), QStringLiteral("Rechnungen/"), QStringLiteral("Rechnungen/2023.pdf")})
                QCOMPARE(protokoll.contains(QStringLiteral("{info} Auf Wunsch gelöscht: %1/%2\n")
                                                .arg(QDir::toNativeSeparators(ziel), eintrag)),
                         antwort == 2);
            QCOMPARE(setup->isEndeGeplant(), antwort != 2 && eigeneDaneben.isEmpty());
        } else if (zustand == QLatin1String("fremde Dateien")) {
            // Kept at the user's word: said as such, not as a failure with reasons never shown.
            QCOMPARE(text, QStringLiteral("Das Setup ist abgeschlossen.\n\nEs "
                                          "wurde keine Komponente installiert.\nNicht installiert, weil Sie das "
                                          "Verzeichnis mit seinen Dateien behalten wollten: Pelmora kordo (%1)\n\n"
                                          "Das Verzeichnis %1 ist auf Ihren Wunsch unverändert geblieben, mit Ihren "
                                          "Dateien darin:\n\tnotiz.txt\n\tRechnungen/\nWählen Sie beim nächsten Setup ein "
                                          "anderes Verzeichnis, wenn Sie Pelmora kordo installieren möchten.")
                               .arg(QDir::toNativeSeparators(ziel)));
            QCOMPARE(leseDatei(pfad(QStringLiteral("system/Vellgrund/Uninstall.ini"))), registry);
        } else {
            QVERIFY2(text.contains(QStringLiteral("Nicht installiert werden konnte: Pelmora kordo")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("Das Protokoll dieses Laufs liegt in ")), qPrintable(text));
            QCOMPARE(leseDatei(pfad(QStringLiteral("system/Vellgrund/Uninstall.ini"))), registry);
        }
        // Beside the folder only what could not be deleted stays.
        QStringList daneben = eigeneDaneben + QStringList{QStringLiteral("PelmoraKordo")};
        if (zustand == QLatin1String("Rest gesperrt"))
            daneben.prepend(QStringLiteral(".PelmoraKordo.neu-4194305-0"));
        QCOMPARE(QDir(pfad(QStringLiteral("ziel"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 daneben);
    } else {
        // The other installation stands whole, with its entry, its key and its shortcuts.
        QCOMPARE(inhalt(andere), andereVorher);
        if (ergebnis == QLatin1String("neu")) {
            // Nothing stays beside the removed folder, neither what a killed
            // run left there; the user's folders stay, none in its place.
            QCOMPARE(QDir(pfad(QStringLiteral("ziel"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     eigeneDaneben);
            QCOMPARE(skriptAufrufe(), QStringList{QStringLiteral("pkunlink ") + QDir::toNativeSeparators(ziel)});
            QCOMPARE(text, QStringLiteral("Pelmora kordo wurde erfolgreich deinstalliert.\n\nEntfernt wurde das "
                                          "Verzeichnis %1.")
                                   .arg(QDir::toNativeSeparators(ziel))
                               + eigeneText);
            QCOMPARE(setup->isEndeGeplant(), eigeneDaneben.isEmpty());
            // The log names the folder that was removed.
            QFile log(TzLogFile::instance()->getDateiPfad());
            QVERIFY(log.open(QIODevice::ReadOnly));
            QVERIFY(QString::fromUtf8(log.readAll())
                        .contains(QStringLiteral("Das Verzeichnis wird gelöscht: ") + QDir::toNativeSeparators(ziel)));
            // The entry of the removed installation goes; the second one keeps its own.
            const QString registryDatei = QStringLiteral("system/Vellgrund/Uninstall.ini");
            QVERIFY(ini(registryDatei, QStringLiteral("PelmoraKordo/InstallLocation")).isEmpty());
            QCOMPARE(ini(registryDatei, QStringLiteral("PelmoraKordo-2/InstallLocation")),
                     zustand == QLatin1String("zweite Installation") ? QDir::toNativeSeparators(andere) : QString());
        } else {
            QCOMPARE(inhalt(ziel), vorher);
            QVERIFY(skriptAufrufe().isEmpty());
            QCOMPARE(leseDatei(pfad(QStringLiteral("system/Vellgrund/Uninstall.ini"))), registry);
            QVERIFY2(text.contains(QStringLiteral("Nicht entfernt werden konnte: Pelmora kordo")), qPrintable(text));
            QVERIFY(!setup->isEndeGeplant());
            if (zustand == QLatin1String("unloeschbar")) {
                // The page said what the run did: it looked, and deleted nothing.
                QFile log(TzLogFile::instance()->getDateiPfad());
                QVERIFY(log.open(QIODevice::ReadOnly));
                const QString protokoll = QString::fromUtf8(log.readAll());
                const QString lauf = protokoll.mid(protokoll.lastIndexOf(QStringLiteral("} Deinstallation: ")));
                QVERIFY2(lauf.contains(QStringLiteral("Schritt: Es wird geprüft, ob sich Pelmora kordo ganz entfernen "
                                                      "lässt")),
                         qPrintable(lauf));
                QVERIFY2(!lauf.contains(QStringLiteral("werden gelöscht")), qPrintable(lauf));
            }
        }
    }
    setup.reset();
    if (client.state() != QProcess::NotRunning) {
        client.kill();
        client.waitForFinished();
    }
}

// A folder that holds only the user's files (one of them named as a file of
// the client is), an install with "Daneben installieren" into it killed
// (SIGKILL, a process of its own) after each of its moves: once the first
// of the user's entries has gone into its new folder, once all of them
// have (the state in which the user's files were hidden and the folder held
// only empty folders), once the new folder is swapped in and the old one
// set aside, and once that is marked for deletion. The next run puts the
// killed run's moves right before it asks anything: its question lists the
// user's files where they lie again and says that they were put back, and
// each answer does what it says ("Behalten": every file as it was, nothing
// beside; "Daneben installieren": the client beside them, the one in its
// way renamed; "Löschen und installieren": exactly what the question
// listed goes). After the swap the folder is an installation with the
// user's files, which the next run updates without a question. Every file
// is checked by its content, every box and page by its words.
void TestSetupZustaende::danebenAbgebrochen_data()
{
    QTest::addColumn<QString>("zug");
    // The answer of the next run (0 "Behalten", 2 "Löschen und installieren",
    // 3 "Daneben installieren"), -1 where it asks nothing.
    QTest::addColumn<int>("antwort");

    for (const auto &[zug, name] : {std::pair<const char *, const char *>{"übernommen: ", "first entry moved"},
                                    {"übernommen", "all entries moved"}}) {
        for (const auto &[antwort, wort] : {std::pair<int, const char *>{0, "Behalten"},
                                            {3, "Daneben installieren"},
                                            {2, "Löschen und installieren"}})
            QTest::addRow("%s, then %s", name, wort) << QString::fromUtf8(zug) << antwort;
    }
    QTest::newRow("swapped, then an update") << "getauscht" << -1;
    QTest::newRow("old folder marked for deletion, then an update") << "zum Löschen markiert" << -1;
}

void TestSetupZustaende::danebenAbgebrochen()
{
    QFETCH(QString, zug);
    QFETCH(int, antwort);

    const QString ziel = pfad(QStringLiteral("ziel/PelmoraKordo"));
    const auto zeigeZiel = [&] {
        return QDir(pfad(QStringLiteral("ziel"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    if (qEnvironmentVariableIsSet("KORDO_TEST_DANEBEN_ZUG")) {
        // The run that is killed: "Daneben installieren", killed right after the move.
        SetupVerzeichnisse::setZugSeam([zug](const QString &getan) {
            if (zug.endsWith(QLatin1Char(' ')) ? getan.startsWith(zug) : getan == zug)
                ::kill(::getpid(), SIGKILL);
        });
        m_antworte = [](const QString &frage) {
            return frage.contains(QStringLiteral(" enthält keine Installation von ")) ? 3 : -1;
        };
        std::unique_ptr<Setup> setup = starteClientInstallation(ziel);
        QVERIFY(setup);
        weiter(*setup);
        QFAIL("the run went past the move without being killed");
    }

    // The user's files, each with a content of its own; data/codecs/iso.csv
    // is named as a file the client brings.
    const QMap<QString, QByteArray> eigene{
        {QStringLiteral("Belege/2025.pdf"), "Beleg 2025\n"},
        {QStringLiteral("bin/notizen.txt"), "Notizen\n"},
        {QStringLiteral("data/codecs/iso.csv"), "eigene Länderliste\n"},
        {QStringLiteral("data/codecs/land.csv"), "Länder\n"},
        {QStringLiteral("data/kunden.csv"), "Kunden\n"}};
    for (auto it = eigene.cbegin(); it != eigene.cend(); ++it) {
        QVERIFY(QDir().mkpath(QFileInfo(ziel + QLatin1Char('/') + it.key()).absolutePath()));
        QFile datei(ziel + QLatin1Char('/') + it.key());
        QVERIFY(datei.open(QIODevice::WriteOnly));
        QCOMPARE(datei.write(it.value()), qint64(it.value().size()));
    }
    QDir(pfad(QStringLiteral("quelle"))).removeRecursively();
    lege({QStringLiteral("quelle/PelmoraKordo/data/codecs/iso.csv")});
    QVERIFY(ausfuehrbar(pfad(QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")), "#!/bin/sh\necho neu\n"));
    const QMap<QString, QByteArray> vorher = rohAbbild(ziel);

    QProcess kind;
    starteFallAlsKind(kind, QStringLiteral("danebenAbgebrochen"), {{QStringLiteral("KORDO_TEST_DANEBEN_ZUG"), zug}});
    QVERIFY(kind.waitForStarted());
    const qint64 kindProzess = kind.processId();
    QVERIFY(kind.waitForFinished(120000));
    const QByteArray ausgabe = kind.readAll();
    QVERIFY2(kind.exitStatus() == QProcess::CrashExit, ausgabe.constData());
    // What the kill left beside the folder: the run's new folder, or after
    // the swap the old one under its name.
    const QString daneben = QStringLiteral(".PelmoraKordo.neu-%1-0").arg(kindProzess);
    QCOMPARE(zeigeZiel(), (QStringList{daneben, QStringLiteral("PelmoraKordo")}));

    m_boxen.clear();
    m_antworte = [antwort](const QString &frage) {
        return frage.contains(QStringLiteral(" enthält keine Installation von ")) ? antwort : -1;
    };
    std::unique_ptr<Setup> setup = starteClientInstallation(ziel);
    QVERIFY(setup);
    weiter(*setup);
    QCOMPARE(setup->currentId(), int(Setup::InstallPageId));
    WidgetEingabe::bild(setup.get(), QStringLiteral("setup_daneben_abgebrochen_") + QString::fromUtf8(QTest::currentDataTag()));

    const QString z = QDir::toNativeSeparators(ziel);
    const QString frage =
        QStringLiteral("Das Verzeichnis %1 enthält keine Installation von Pelmora kordo, sondern andere Dateien:\n\n"
                       "Belege/\nbin/\ndata/\n\nEin abgebrochener Lauf des Setups hatte Dateien daraus in einen Ordner "
                       "daneben verschoben; sie liegen wieder in diesem Verzeichnis und stehen in der Liste.\n\n"
                       "Diese Dateien werden nur gelöscht, wenn Sie „Löschen und installieren“ wählen. Mit „Daneben "
                       "installieren“ bleiben sie erhalten, und Pelmora kordo wird neben ihnen in dieses Verzeichnis "
                       "installiert; eine eigene Datei, die einer Datei von Pelmora kordo im Weg steht, wird umbenannt. "
                       "Mit „Behalten“ bleibt das Verzeichnis unverändert, und Pelmora kordo wird nicht installiert. Alle "
                       "Dateien, die beim Löschen entfernt würden, stehen in der Liste unten.")
            .arg(z);
    QCOMPARE(m_boxen, antwort < 0 ? QStringList() : QStringList{frage});
    // What went back, as the last page names it.
    const QString zurueck =
        QStringLiteral("Ein abgebrochener Lauf des Setups hatte Dateien aus %1 in einen Ordner daneben verschoben; das "
                       "Setup hat sie an ihren Platz in %1 zurückgelegt:")
            .arg(z)
        + (zug == QStringLiteral("übernommen: ") ? QStringLiteral("\n\tBelege/")
                                                : QStringLiteral("\n\tBelege/\n\tbin/notizen.txt\n\tdata/codecs/iso.csv"
                                                                 "\n\tdata/codecs/land.csv\n\tdata/kunden.csv"));
    const QString liste = QStringLiteral("\n\tBelege/\n\tbin/\n\tdata/");

    // Nothing beside the folder, whatever the answer.
    QCOMPARE(zeigeZiel(), QStringList{QStringLiteral("PelmoraKordo")});
    QMap<QString, QByteArray> jetzt = rohAbbild(ziel);
    const QString text = finishText(setup->getInstallPage());
    if (antwort == 0) {
        // Every file as it was, in its place, and nothing else.
        QCOMPARE(jetzt, vorher);
        QCOMPARE(text, QStringLiteral("Das Setup ist abgeschlossen.\n\n"
                                      "Es wurde keine Komponente installiert.\n"
                                      "Nicht installiert, weil Sie das Verzeichnis mit seinen Dateien behalten wollten: "
                                      "Pelmora kordo (%1)\n\n")
                               .arg(z)
                           + zurueck
                           + QStringLiteral("\n\nDas Verzeichnis %1 ist auf Ihren Wunsch unverändert geblieben, mit "
                                            "Ihren Dateien darin:")
                                 .arg(z)
                           + liste
                           + QStringLiteral("\nWählen Sie beim nächsten Setup ein anderes Verzeichnis, wenn Sie Pelmora "
                                            "kordo installieren möchten."));
        return;
    }
    // The client's files, and its record.
    QCOMPARE(jetzt.take(QStringLiteral("/bin/pelmorakordo")), QByteArray("#!/bin/sh\necho neu\n"));
    QCOMPARE(jetzt.take(QStringLiteral("/data/codecs/iso.csv")), QByteArray("iso.csv\n"));
    const QByteArray liste2 = jetzt.take(QStringLiteral("/Installation.lst"));
    QVERIFY2(liste2.startsWith("#Vellgrund-Setup PelmoraKordo\nbin/\nbin/pelmorakordo\ndata/\ndata/codecs/\n"
                               "data/codecs/iso.csv\n"),
             liste2.constData());
    if (antwort == 2) {
        // Exactly what the question listed went; the folders are the client's.
        QCOMPARE(jetzt, (QMap<QString, QByteArray>{{QStringLiteral("/bin/"), "/"},
                                                   {QStringLiteral("/data/"), "/"},
                                                   {QStringLiteral("/data/codecs/"), "/"}}));
        // The files put back are named once, as deleted with the rest.
        const QString erwartetText = QStringLiteral("Pelmora kordo wurde erfolgreich installiert und kann nun gestartet werden.\n\n")
                           + QStringLiteral("In %1 wurde auf Ihren Wunsch gelöscht, was dort lag, auch die Dateien, "
                                            "die ein abgebrochener Lauf des Setups daneben verschoben hatte:")
                                 .arg(z)
                           + liste
                           + QStringLiteral("\nJeder gelöschte Eintrag steht einzeln im Protokoll. ")
                           + Setup::getProtokollHinweis();
        QCOMPARE(text, erwartetText);
        return;
    }
    // Beside the client every file of the user's, the one in its way under
    // a name of its own.
    QMap<QString, QByteArray> erwartet = vorher;
    erwartet.insert(QStringLiteral("/data/codecs/iso.csv.bisher"), erwartet.take(QStringLiteral("/data/codecs/iso.csv")));
    QCOMPARE(jetzt, erwartet);
    if (antwort < 0) {
        // The killed run had done what the user chose; the update keeps it.
        QCOMPARE(text, QStringLiteral("Pelmora kordo wurde erfolgreich installiert und kann nun gestartet werden."));
        return;
    }
    QCOMPARE(text, QStringLiteral("Pelmora kordo wurde erfolgreich installiert und kann nun gestartet werden.\n\n"
                                  "Eigene Dateien, die Dateien der neuen Installation im Weg standen, wurden umbenannt; "
                                  "ihr Inhalt ist unverändert:\n\t%1 heißt jetzt iso.csv.bisher\n\n")
                           .arg(QDir::toNativeSeparators(ziel + QStringLiteral("/data/codecs/iso.csv")))
                       + zurueck
                       + QStringLiteral("\n\nPelmora kordo wurde in %1 neben Ihren Dateien installiert, die dort schon "
                                        "lagen; sie sind erhalten:")
                             .arg(z)
                       + liste);
}

// The states of the database road: a database of the assistant's that is to
// be replaced while one of its entries cannot be deleted (first, in the
// middle or last by name), while the note that goes with the old database
// cannot be written, while the new server's port is taken or under a
// file-size limit, and runs killed while "initdb" worked, with and without a
// database to replace. After each the old database stands whole, running
// with its data, or a new one does with the Kesvan database; the user reads
// why (%Z the database folder, %N the new server's port).
void TestSetupZustaende::datenbankZustaende_data()
{
    QTest::addColumn<QString>("zustand");
    QTest::addColumn<QString>("ergebnis");
    QTest::addColumn<QStringList>("anfaenge");
    QTest::addColumn<QStringList>("enthalten");

    const QString nichtErsetzt = QStringLiteral("Die PostgreSQL-Datenbank in %Z wurde nicht ersetzt, weil sich %1 darin "
                                                "nicht löschen lässt (schreibgeschützt, gesperrt oder ohne die nötigen "
                                                "Rechte). Es wurde nichts gelöscht; die bisherige Datenbank ist "
                                                "unverändert erhalten.");
    const QString erhalten = QStringLiteral("Die bisherige Datenbank in %Z ist unverändert erhalten.");
    QTest::newRow("undeletable entry first by name")
        << "aaa-gesperrt/sperre" << "alt" << QStringList{nichtErsetzt.arg(QStringLiteral("aaa-gesperrt/sperre"))}
        << QStringList();
    QTest::newRow("undeletable entry in the middle")
        << "data/pg_gesperrt/sperre" << "alt" << QStringList{nichtErsetzt.arg(QStringLiteral("data/pg_gesperrt/sperre"))}
        << QStringList();
    QTest::newRow("undeletable entry last by name")
        << "zzz-gesperrt/sperre" << "alt" << QStringList{nichtErsetzt.arg(QStringLiteral("zzz-gesperrt/sperre"))}
        << QStringList();
    // The note that goes with the old database cannot be written (a folder
    // lies where its file would go): the old database is not set aside.
    QTest::newRow("note of the set-aside cannot be written")
        << "Vermerk versperrt" << "alt"
        << QStringList{QStringLiteral("Die PostgreSQL-Datenbank in %Z wurde nicht ersetzt: Das Setup bewahrt die "
                                      "bisherige Datenbank bis zum Ende der Installation neben der neuen auf und "
                                      "schreibt dafür vorher in ihren Ordner den Vermerk %Z/setup-beiseite.marker, "
                                      "kann diese Datei aber nicht schreiben (es fehlen die Schreibrechte, der "
                                      "Datenträger ist voll, oder an ihrer Stelle liegt ein Ordner). Es wurde nichts "
                                      "gelöscht; die bisherige Datenbank ist unverändert erhalten.")}
        << QStringList();
    QTest::newRow("port taken")
        << "Port belegt" << "alt"
        << QStringList{QStringLiteral("Der Datenbankserver konnte nicht gestartet werden. Der Port %N auf 127.0.0.1, "
                                      "auf dem der Datenbankserver Verbindungen annehmen soll, ist bereits von einem "
                                      "anderen Programm belegt.")}
        << QStringList{QStringLiteral("/bin/pg_ctl endete mit dem Fehlercode"), erhalten};
    QTest::newRow("file-size limit")
        << "Dateigröße" << "alt"
        << QStringList{QStringLiteral("Die PostgreSQL-Datenbank konnte nicht eingerichtet werden.\nDas Betriebssystem "
                                      "hat das Schreiben einer Datei abgelehnt, weil sie größer geworden wäre, als die "
                                      "Dateigrößenbegrenzung dieses Benutzerkontos erlaubt (ulimit -f, zurzeit 8,0 "
                                      "MB).")}
        << QStringList{QStringLiteral("/bin/initdb endete mit dem Fehlercode"), erhalten};
    QTest::newRow("killed during initdb")
        << "abgebrochen" << "neu"
        << QStringList{QStringLiteral("Im Ordner %Z liegt eine unvollständige PostgreSQL-Datenbank: Ein früherer Lauf "
                                      "des Setups hat sie angelegt und wurde abgebrochen, bevor sie eingerichtet war. "
                                      "Sie enthält keine Daten. Soll das Setup sie entfernen und die Datenbank dort "
                                      "neu einrichten?"),
                       QStringLiteral("Im Ordner %Z arbeitet noch ein Programm des abgebrochenen Laufs: Prozess ")}
        << QStringList();
    const QString zurueckgelegt = QStringLiteral("Ein früherer Lauf des Setups wurde abgebrochen, während er die "
                                                 "Datenbank in %Z ersetzte. Die bisherige Datenbank, die er bis zum Ende "
                                                 "aufbewahrt hatte, liegt wieder an ihrem Platz; sie ist unverändert.");
    QTest::newRow("killed during initdb while replacing")
        << "abgebrochen beim Ersetzen" << "alt" << QStringList{zurueckgelegt} << QStringList();
    // The next run installs the client alone: the old database comes back
    // all the same; its server, stopped before the killed run, stays so.
    QTest::newRow("killed during initdb while replacing, then the client alone")
        << "abgebrochen beim Ersetzen, nur Client" << "alt" << QStringList{zurueckgelegt}
        << QStringList{QStringLiteral("Ihr Datenbankserver war schon vor dem abgebrochenen Lauf gestoppt; das Setup "
                                      "hat ihn nicht gestartet.")};
}

void TestSetupZustaende::datenbankZustaende()
{
    QFETCH(QString, zustand);
    QFETCH(QString, ergebnis);
    QFETCH(QStringList, anfaenge);
    QFETCH(QStringList, enthalten);

    // The file-size limit of an account reaches the server's programs only
    // as a hard limit (the session under their account resets the rest),
    // which root without the right to raise it again cannot take back: that
    // case runs in a process of its own.
    const bool harteGrenze = zustand == QStringLiteral("Dateigröße") && ::geteuid() == 0;
    if (harteGrenze && !qEnvironmentVariableIsSet("KORDO_TEST_HARTE_DATEIGRENZE")) {
        QProcess kind;
        // It takes the old database of this process.
        legeAlteDatenbank(pfad(QStringLiteral("ziel/PostgreSQL")));
        if (QTest::currentTestFailed())
            return;
        starteFallAlsKind(kind, QStringLiteral("datenbankZustaende"),
                          {{QStringLiteral("KORDO_TEST_HARTE_DATEIGRENZE"), QStringLiteral("1")}});
        QVERIFY(kind.waitForFinished(300000));
        const QByteArray ausgabe = kind.readAll();
        QVERIFY2(kind.exitStatus() == QProcess::NormalExit && kind.exitCode() == 0, ausgabe.constData());
        QVERIFY2(ausgabe.contains("Totals: 3 passed, 0 failed"), ausgabe.constData());
        return;
    }
    const QString ziel = pfad(QStringLiteral("ziel/PostgreSQL"));
    const bool abgebrochen = zustand.startsWith(QLatin1String("abgebrochen"));
    const bool ersetzen = zustand != QLatin1String("abgebrochen");
    if (ersetzen) {
        legeAlteDatenbank(ziel);
        if (QTest::currentTestFailed())
            return;
        m_cluster << ziel;
    }
    if (zustand.contains(QLatin1Char('/'))) {
        lege({QStringLiteral("ziel/PostgreSQL/") + zustand});
        if (!sperre(ziel + QLatin1Char('/') + zustand))
            QSKIP("no file can be made undeletable here");
    }
    if (zustand == QLatin1String("Vermerk versperrt"))
        lege({QStringLiteral("ziel/PostgreSQL/setup-beiseite.marker/inhalt")});
    // The new package, on a free port or on one that another program holds.
    QTcpServer belegt;
    int port = PostgreSQLTestHilfe::getFreierPort();
    if (zustand == QLatin1String("Port belegt")) {
        QVERIFY(belegt.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
        port = belegt.serverPort();
    }
    QDir(pfad(QStringLiteral("quelle"))).removeRecursively();
    baueDatenbankPaket(port);
    // In place of "initdb": the disk as it is when the assistant is killed
    // while "initdb" works, kept in a copy, and what "initdb" reads as the password.
    const QString schnappschuss = pfad(QStringLiteral("schnappschuss"));
    const QString initdb = pfad(QStringLiteral("quelle/PostgreSQL/bin/initdb"));
    if (abgebrochen) {
        QDir(schnappschuss).removeRecursively();
        QVERIFY(QDir().mkpath(schnappschuss));
        QVERIFY(QFile::setPermissions(schnappschuss, QFileDevice::Permissions(0x7777)));
        QVERIFY(QFile::remove(initdb));
        QVERIFY(ausfuehrbar(initdb, QStringLiteral("#!/bin/sh\nordner=$(pwd)\ncp -a \"$ordner\" '%1/'\n"
                                                   "for alt in \"$(dirname \"$ordner\")\"/.PostgreSQL.bisher-*; do\n"
                                                   "    [ -d \"$alt\" ] && cp -a \"$alt\" '%1/'\ndone\n"
                                                   "cat /dev/stdin > '%1/passwort'\nexit 1\n")
                                        .arg(schnappschuss)
                                        .toUtf8()));
    }

    // bestaetigung: the typed confirmation comes and is given (1) or declined (0), or does not come (-1).
    const auto lauf = [&](int bestaetigung) {
        Setup::resetVirusNoticeConfirmedForTesting();
        std::unique_ptr<Setup> setup = starteInstallation();
        QVERIFY(setup);
        WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(
            setup.get(), [](DlgCodeEingabe *dialog) { tippe(dialog, QStringLiteral("JA")); });
        waehleZiel(*setup, Setup::PostgreSQLEulaPageId, ziel);
        if (bestaetigung >= 0)
            WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(setup.get(), [bestaetigung](DlgCodeEingabe *dialog) {
                if (bestaetigung == 1)
                    tippe(dialog, phrase);
                else
                    QTest::keyClick(dialog, Qt::Key_Escape);
            });
        if (zustand == QStringLiteral("Dateigröße")) {
            rlimit vorher{};
            QVERIFY(::getrlimit(RLIMIT_FSIZE, &vorher) == 0);
            rlimit grenze = vorher;
            grenze.rlim_cur = 8 * 1024 * 1024;
            // As "ulimit -f" in a shell sets it, soft and hard.
            if (harteGrenze)
                grenze.rlim_max = grenze.rlim_cur;
            QVERIFY(::setrlimit(RLIMIT_FSIZE, &grenze) == 0);
            weiter(*setup);
            if (!harteGrenze)
                QVERIFY(::setrlimit(RLIMIT_FSIZE, &vorher) == 0);
        } else {
            weiter(*setup);
        }
        QCOMPARE(setup->currentId(), int(Setup::InstallPageId));
        WidgetEingabe::bild(setup.get(), QStringLiteral("setup_datenbank_") + QString::fromLatin1(QTest::currentDataTag()));
    };
    m_antworte = [](const QString &text) {
        // A failed first try into a new folder: what it made goes.
        return text.contains(QStringLiteral("ist eine unvollständige Datenbank zurückgeblieben")) ? 0 : -1;
    };
    lauf(ersetzen ? 1 : -1);
    if (QTest::currentTestFailed())
        return;

    if (abgebrochen) {
        // The password reached "initdb" without a file of its own, and nothing of it stayed on disk.
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{32}\n$"))
                    .match(leseDatei(schnappschuss + QStringLiteral("/passwort")))
                    .hasMatch());
        QFile::remove(schnappschuss + QStringLiteral("/passwort"));
        QDirIterator alles(schnappschuss, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
        while (alles.hasNext())
            QVERIFY2(!alles.next().endsWith(QLatin1String("/initdb.pw")), qPrintable(alles.filePath()));
        // What the killed run left takes the place of what this run did after it.
        if (QFileInfo::exists(ziel)) {
            SetupDienst(QStringLiteral("PostgreSQL")).stop();
            SetupPostgreSQL(ziel).stoppe();
            QVERIFY(QDir(ziel).removeRecursively());
        }
        QVERIFY(QDir().mkpath(pfad(QStringLiteral("ziel"))));
        for (const QString &eintrag :
             QDir(schnappschuss).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            QCOMPARE(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), schnappschuss + QLatin1Char('/') + eintrag,
                                                              pfad(QStringLiteral("ziel/"))}),
                     0);
        // The next run, with the real "initdb" in the package; the user
        // clears the half-made folder, and keeps an old database.
        m_boxen.clear();
        QVERIFY(QFile::remove(initdb));
        QVERIFY(QFile::link(m_binOrdner + QStringLiteral("/initdb"), initdb));
        // The killed run's "initdb" outlives it and still works in the folder
        // when the next run comes; the user waits for it to end.
        QProcess waise;
        if (!ersetzen) {
            waise.setWorkingDirectory(ziel);
            waise.start(QStringLiteral("/bin/sleep"), {QStringLiteral("300")});
            QVERIFY(waise.waitForStarted());
        }
        m_antworte = [&waise](const QString &text) {
            if (text.contains(QStringLiteral(" arbeitet noch ein Programm des abgebrochenen Laufs: Prozess %1 (sleep)")
                                  .arg(waise.processId()))) {
                waise.kill();
                waise.waitForFinished();
                return 0;
            }
            return text.contains(QStringLiteral("liegt eine unvollständige PostgreSQL-Datenbank")) ? 0 : -1;
        };
        if (zustand.endsWith(QLatin1String("nur Client"))) {
            QDir(pfad(QStringLiteral("quelle"))).removeRecursively();
            lege({QStringLiteral("quelle/PelmoraKordo/data/x.csv")});
            QVERIFY(ausfuehrbar(pfad(QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")), "#!/bin/sh\n"));
            std::unique_ptr<Setup> setup = starteInstallation();
            QVERIFY(setup);
            waehleZiel(*setup, Setup::PelmoraKordoEulaPageId, pfad(QStringLiteral("alt/PelmoraKordo")));
            setup->getPelmoraKordoDirectoryPage()
                ->findChild<QCheckBox *>(QStringLiteral("Check_exec_application"))
                ->setChecked(false);
            weiter(*setup);
            QVERIFY(finishText(setup->getInstallPage()).startsWith(QStringLiteral("Pelmora kordo wurde erfolgreich")));
        } else {
            lauf(ersetzen ? 0 : -1);
        }
        if (QTest::currentTestFailed())
            return;
    }

    const QString nativZiel = QDir::toNativeSeparators(ziel);
    QVERIFY2(m_boxen.size() == anfaenge.size(), qPrintable(m_boxen.join(QStringLiteral("\n--\n"))));
    for (int i = 0; i < anfaenge.size(); ++i) {
        const QString anfang =
            QString(anfaenge.at(i)).replace(QStringLiteral("%Z"), nativZiel).replace(QStringLiteral("%N"), QString::number(port));
        QVERIFY2(m_boxen.at(i).startsWith(anfang), qPrintable(m_boxen.at(i) + QStringLiteral("\n-- expected: ") + anfang));
    }
    for (const QString &teil : enthalten) {
        const QString erwartet = QString(teil).replace(QStringLiteral("%Z"), nativZiel);
        QVERIFY2(m_boxen.join(QLatin1Char('\n')).contains(erwartet),
                 qPrintable(m_boxen.join(QLatin1Char('\n')) + QStringLiteral("\n-- expected: ") + erwartet));
    }
    if (zustand.endsWith(QLatin1String("nur Client"))) {
        QVERIFY(!SetupPostgreSQL(ziel).isLaufend());
        QVERIFY(SetupDienst(QStringLiteral("PostgreSQL")).start());
    }
    if (ergebnis == QLatin1String("alt"))
        pruefeAlteDatenbank(ziel);
    else
        pruefeNeueDatenbank(ziel);
    SetupDienst(QStringLiteral("PostgreSQL")).stop();
    SetupPostgreSQL(ziel).stoppe();
}

QMap<QString, QByteArray> TestSetupZustaende::md5Abbild(const QString &ordner)
{
    QMap<QString, QByteArray> summen;
    const QMap<QString, QByteArray> alles = rohAbbild(ordner);
    for (auto it = alles.cbegin(); it != alles.cend(); ++it)
        summen.insert(it.key(), QCryptographicHash::hash(it.value(), QCryptographicHash::Md5).toHex());
    return summen;
}

// A run that replaces a database is killed (SIGKILL, a process of its own)
// at a step before the new database is complete: while the new server
// starts, as the configuration begins, and once the configuration has made
// the Kesvan database but not yet all of its tables. The old database waits
// beside untouched, file by file. The next start of the assistant puts it
// back and starts it, even when the user goes no further than the first
// page; a whole installation after that replaces it properly. Nothing
// advises the user to delete the folder that holds the only configured
// database.
void TestSetupZustaende::ersatzAbgebrochen_data()
{
    QTest::addColumn<QString>("schritt");
    QTest::addColumn<bool>("datenbankAngelegt");
    QTest::addColumn<bool>("nurStart");
    // What has the killed run's process number at the next start: nothing
    // ("beendet"), another process (as after a restart of the machine), or
    // the killed run itself, ended but not yet reaped by its parent.
    QTest::addColumn<QString>("nummer");

    const QString beendet = QStringLiteral("beendet");
    QTest::newRow("killed as the new server starts, then the assistant only started")
        << "PostgreSQL wird gestartet" << false << true << beendet;
    QTest::newRow("killed as the configuration begins, then the assistant only started")
        << "Die Datenbank wird konfiguriert" << false << true << beendet;
    QTest::newRow("killed with the Kesvan database made, then the assistant only started")
        << "Die Datenbank wird konfiguriert" << true << true << beendet;
    QTest::newRow("killed as the new server starts, then a whole installation")
        << "PostgreSQL wird gestartet" << false << false << beendet;
    QTest::newRow("killed with the Kesvan database made, then a whole installation")
        << "Die Datenbank wird konfiguriert" << true << false << beendet;
    QTest::newRow("killed as the new server starts, its number taken by another process")
        << "PostgreSQL wird gestartet" << false << true << QStringLiteral("vergeben");
    QTest::newRow("killed as the new server starts, not yet reaped")
        << "PostgreSQL wird gestartet" << false << true << QStringLiteral("nicht abgeholt");
}

void TestSetupZustaende::ersatzAbgebrochen()
{
    QFETCH(QString, schritt);
    QFETCH(bool, datenbankAngelegt);
    QFETCH(bool, nurStart);
    QFETCH(QString, nummer);

    const QString ziel = pfad(QStringLiteral("ziel/PostgreSQL"));
    const auto installiere = [this, &ziel](Setup &setup) { ersetzeDatenbank(setup, ziel); };

    if (qEnvironmentVariableIsSet("KORDO_TEST_ABBRUCH_PORT")) {
        // The process that is killed: it takes the old database of the test
        // that started it and runs the replacement until the step comes.
        legeAlteDatenbank(ziel);
        baueDatenbankPaket(qEnvironmentVariableIntValue("KORDO_TEST_ABBRUCH_PORT"));
        // Every step it is killed at comes after "initdb": the cluster is one made before.
        legeClusterInsPaket(qEnvironmentVariable("KORDO_TEST_ABBRUCH_VORLAGE"),
                            qEnvironmentVariableIntValue("KORDO_TEST_ABBRUCH_PORT"));
        if (QTest::currentTestFailed())
            return;
        std::unique_ptr<Setup> setup = starteInstallation();
        QVERIFY(setup);
        QTimer wache;
        QObject::connect(&wache, &QTimer::timeout, [&] {
            const QLabel *aufgabe = setup->getInstallPage()->findChild<QLabel *>(QStringLiteral("Lblv_task"));
            if (!aufgabe->isVisible() || !aufgabe->text().startsWith(schritt))
                return;
            if (datenbankAngelegt) {
                // Only once the configuration has made the Kesvan database.
                QString fehler;
                PostgreSQLTestHilfe::frageKesvan(qEnvironmentVariableIntValue("KORDO_TEST_ABBRUCH_PORT"),
                                                 SetupPostgreSQL(ziel).getPasswort(), {QStringLiteral("SELECT 1")},
                                                 &fehler);
                if (!fehler.isEmpty())
                    return;
            }
            ::kill(::getpid(), SIGKILL);
        });
        wache.start(1);
        installiere(*setup);
        QFAIL("the run went past the step without being killed");
    }

    if (!legeAlteDatenbankAn(ziel))
        return;
    const QMap<QString, QByteArray> alt = md5Abbild(ziel);
    const int neuerPort = PostgreSQLTestHilfe::getFreierPort();
    QVERIFY(neuerPort != 0);
    QProcess kind;
    const QString vorlage = leereVorlage();
    if (QTest::currentTestFailed())
        return;
    starteFallAlsKind(kind, QStringLiteral("ersatzAbgebrochen"),
                      {{QStringLiteral("KORDO_TEST_ABBRUCH_PORT"), QString::number(neuerPort)},
                       {QStringLiteral("KORDO_TEST_ABBRUCH_VORLAGE"), vorlage}});
    QVERIFY(kind.waitForStarted());
    const qint64 kindProzess = kind.processId();
    QVERIFY(kind.waitForFinished(300000));
    const QByteArray ausgabe = kind.readAll();
    QVERIFY2(kind.exitStatus() == QProcess::CrashExit, ausgabe.constData());

    // What the kill left: the old database beside the new folder, every file as it was.
    const QString beiseite = pfad(QStringLiteral("ziel/.PostgreSQL.bisher-%1-0").arg(kindProzess));
    QVERIFY2(QFileInfo(beiseite).isDir(),
             qPrintable(QDir(pfad(QStringLiteral("ziel"))).entryList(QDir::AllEntries | QDir::Hidden).join(' ')));
    // Every file as it was, and the run's word that it is whole.
    QMap<QString, QByteArray> beiseiteAbbild = md5Abbild(beiseite);
    QVERIFY(beiseiteAbbild.remove(QStringLiteral("/setup-beiseite.marker")) == 1);
    QCOMPARE(beiseiteAbbild, alt);
    QCOMPARE(beiseiteListe(), QStringList{QStringLiteral(".PostgreSQL.bisher-%1-0: bisher ganz").arg(kindProzess)});
    QVERIFY(SetupPostgreSQL(ziel).isEigenerCluster() || SetupPostgreSQL(ziel).isUnvollstaendig());
    QVERIFY(!SetupPostgreSQL(ziel).isVollstaendig());
    QString fehler;
    if (datenbankAngelegt) {
        // The new server runs on with the Kesvan database begun in it.
        PostgreSQLTestHilfe::frageKesvan(neuerPort, SetupPostgreSQL(ziel).getPasswort(), {QStringLiteral("SELECT 1")},
                                         &fehler);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
    }

    // The killed run's number held by a process that lives (a shell that
    // became "sleep"), or by a child of it that ended and that it never
    // reaps: the run's name, wherever the run wrote it, names that number.
    QProcess anderer;
    if (nummer != QLatin1String("beendet")) {
        anderer.start(QStringLiteral("sh"),
                      {QStringLiteral("-c"), nummer == QLatin1String("vergeben")
                                                 ? QStringLiteral("echo $$; exec sleep 300")
                                                 : QStringLiteral("true & echo $!; exec sleep 300")});
        QVERIFY(anderer.waitForStarted());
        QTRY_VERIFY(anderer.canReadLine());
        const QByteArray prozess = anderer.readLine().trimmed();
        if (nummer != QLatin1String("vergeben")) {
            const QString stat = QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(prozess));
            QTRY_VERIFY2_WITH_TIMEOUT(leseDatei(stat).contains(QStringLiteral(") Z ")),
                                      qPrintable(prozess + ": " + leseDatei(stat)), 60000);
        }
        QFile vermerk(beiseite + QStringLiteral("/setup-beiseite.marker"));
        QVERIFY(vermerk.open(QIODevice::ReadOnly));
        const QRegularExpression laufZeile(QStringLiteral("^lauf=(\\d+)(-\\d+)$"), QRegularExpression::MultilineOption);
        const QRegularExpressionMatch treffer = laufZeile.match(QString::fromUtf8(vermerk.readAll()));
        vermerk.close();
        QVERIFY(treffer.hasMatch());
        QCOMPARE(treffer.captured(1).toLongLong(), kindProzess);
        const QByteArray alterName = treffer.captured(0).mid(5).toUtf8();
        const QByteArray neuerName = prozess + treffer.captured(2).toUtf8();
        int ersetzt = 0;
        QDirIterator it(pfad(QString()), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile datei(it.next());
            if (it.fileInfo().size() > 64 * 1024 || it.fileInfo().isSymLink() || !datei.open(QIODevice::ReadOnly))
                continue;
            QByteArray inhalt = datei.readAll();
            datei.close();
            if (!inhalt.contains(alterName))
                continue;
            inhalt.replace(alterName, neuerName);
            QVERIFY(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(datei.write(inhalt), qint64(inhalt.size()));
            datei.close();
            ++ersetzt;
        }
        QVERIFY(ersetzt >= 1);
    }

    m_boxen.clear();
    // Its server was stopped before the killed run (as the database was
    // laid out): put back, it stays stopped, and the box says so.
    const QString zurueckgelegt =
        QStringLiteral("Ein früherer Lauf des Setups wurde abgebrochen, während er die Datenbank in %1 ersetzte. Die "
                       "bisherige Datenbank, die er bis zum Ende aufbewahrt hatte, liegt wieder an ihrem Platz; sie ist "
                       "unverändert. Ihr Datenbankserver war schon vor dem abgebrochenen Lauf gestoppt; das Setup hat "
                       "ihn nicht gestartet.")
            .arg(QDir::toNativeSeparators(ziel));
    bool liefBeiDerMeldung = true;
    m_antworte = [&](const QString &text) {
        if (text == zurueckgelegt)
            liefBeiDerMeldung = SetupPostgreSQL(ziel).isLaufend();
        return -1;
    };
    {
        std::unique_ptr<Setup> setup = starteInstallation();
        QVERIFY(setup);
        if (!nurStart)
            installiere(*setup);
    }
    m_antworte = nullptr;
    QVERIFY(!liefBeiDerMeldung);
    QVERIFY2(!m_boxen.isEmpty() && m_boxen.first() == zurueckgelegt, qPrintable(m_boxen.join(QStringLiteral("\n--\n"))));
    for (const QString &box : qAsConst(m_boxen))
        QVERIFY2(!box.contains(QStringLiteral("von Hand")), qPrintable(box));
    if (nurStart) {
        // The old database is in its place, its server stopped as before
        // (and so recorded) until the user starts it; then it runs with its
        // one table and its data, and nothing of the new one is left.
        QCOMPARE(m_boxen.size(), 1);
        QVERIFY(!SetupPostgreSQL(ziel).isLaufend());
        QCOMPARE(ini(QStringLiteral("system/Vellgrund/Dienste.ini"), QStringLiteral("PostgreSQL/Laeuft")),
                 QStringLiteral("false"));
        QVERIFY(SetupDienst(QStringLiteral("PostgreSQL")).start());
        pruefeAlteDatenbank(ziel);
        SetupPostgreSQL server(ziel);
        QCOMPARE(PostgreSQLTestHilfe::frageKesvan(
                     m_altePort, server.getPasswort(),
                     {QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'")}, &fehler,
                     QStringLiteral("postgres")),
                 QStringList{QStringLiteral("1")});
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        QCOMPARE(PostgreSQLTestHilfe::frageKesvan(
                     m_altePort, server.getPasswort(),
                     {QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = 'kesvan'")}, &fehler,
                     QStringLiteral("postgres")),
                 QStringList{QStringLiteral("0")});
        // Its files as they were, apart from what its running server writes.
        QMap<QString, QByteArray> jetzt = md5Abbild(ziel);
        QMap<QString, QByteArray> vorher = alt;
        for (QMap<QString, QByteArray> *abbild : {&jetzt, &vorher}) {
            for (auto it = abbild->begin(); it != abbild->end();) {
                const bool laufzeit = it.key().startsWith(QLatin1String("/data/")) && !it.key().endsWith(QLatin1String(".conf"))
                    && it.key() != QLatin1String("/data/PG_VERSION");
                it = laufzeit ? abbild->erase(it) : std::next(it);
            }
        }
        QCOMPARE(jetzt, vorher);
        // The new server is gone with its folder.
        fehler.clear();
        PostgreSQLTestHilfe::frageKesvan(neuerPort, QString(), {QStringLiteral("SELECT 1")}, &fehler,
                                         QStringLiteral("postgres"));
        QVERIFY(!fehler.isEmpty());
        QCOMPARE(ini(QStringLiteral("system/Vellgrund/Dienste.ini"), QStringLiteral("PostgreSQL/Laeuft")),
                 QStringLiteral("true"));
    } else {
        // Then replaced whole: the new database with every table, and the old one gone.
        QCOMPARE(m_boxen.size(), 1);
        pruefeNeueDatenbank(ziel);
        QVERIFY(SetupPostgreSQL(ziel).isVollstaendig());
    }
    SetupDienst(QStringLiteral("PostgreSQL")).stop();
    SetupPostgreSQL(ziel).stoppe();
    anderer.kill();
    anderer.waitForFinished();
}

// The disk of the database fills while the database is set up: during
// "initdb" of a replacement (the user's database, its server running), and
// while the tables of a new database are made. The disk is a tmpfs of this
// test's own that shrinks to what it holds, plus a little, as the step
// begins. The user reads that the disk is full; the user's database is back
// and its server runs again as before, as the last page and the next start
// say; a new database without its tables runs no server and stays
// registered nowhere.
void TestSetupZustaende::platteVoll_data()
{
    QTest::addColumn<QString>("schritt");
    QTest::addColumn<bool>("ersatz");

    QTest::newRow("initdb of a replacement") << "Die Datenbank wird eingerichtet" << true;
    QTest::newRow("the tables of a new database") << "Die Datenbank wird konfiguriert" << false;
}

void TestSetupZustaende::platteVoll()
{
    QFETCH(QString, schritt);
    QFETCH(bool, ersatz);

    // The folder of the test's databases becomes the disk, for this row alone.
    const QString platte = pfad(QStringLiteral("ziel"));
    QVERIFY(QDir().mkpath(platte));
    const QByteArray platteNativ = QFile::encodeName(platte);
    if (::mount("tmpfs", platteNativ.constData(), "tmpfs", 0, "size=400m,mode=0755") != 0)
        QSKIP("no tmpfs of its own here");
    const QString ziel = platte + QStringLiteral("/PostgreSQL");
    const auto aushaengen = qScopeGuard([this, &ziel, &platteNativ] {
        SetupDienst(QStringLiteral("PostgreSQL")).stop();
        SetupPostgreSQL(ziel).stoppe();
        m_cluster.removeAll(ziel);
        ::umount2(platteNativ.constData(), MNT_DETACH);
    });
    const auto gibFrei = [&platteNativ] {
        ::mount(nullptr, platteNativ.constData(), nullptr, MS_REMOUNT, "size=400m");
    };
    if (ersatz) {
        if (!legeAlteDatenbankAn(ziel))
            return;
        QVERIFY(SetupDienst(QStringLiteral("PostgreSQL")).start());
        QVERIFY(SetupPostgreSQL(ziel).isLaufend());
    }
    QDir(pfad(QStringLiteral("quelle"))).removeRecursively();
    baueDatenbankPaket(PostgreSQLTestHilfe::getFreierPort());
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    // As the step begins, the disk keeps only a little room beyond what it holds.
    bool geschrumpft = false;
    QTimer wache;
    QObject::connect(&wache, &QTimer::timeout, [&] {
        const QLabel *aufgabe = setup->getInstallPage()->findChild<QLabel *>(QStringLiteral("Lblv_task"));
        if (geschrumpft || !aufgabe->isVisible() || !aufgabe->text().startsWith(schritt))
            return;
        struct statvfs info {};
        if (::statvfs(platteNativ.constData(), &info) != 0)
            return;
        const quint64 belegt = quint64(info.f_blocks - info.f_bfree) * info.f_frsize;
        const QByteArray groesse = "size=" + QByteArray::number(belegt + 2 * 1024 * 1024);
        geschrumpft = ::mount(nullptr, platteNativ.constData(), nullptr, MS_REMOUNT, groesse.constData()) == 0;
    });
    wache.start(1);
    if (ersatz)
        ersetzeDatenbank(*setup, ziel);
    else
        installiereDatenbank(*setup, ziel);
    wache.stop();
    QVERIFY2(geschrumpft, qPrintable(m_boxen.join(QStringLiteral("\n--\n")) + QStringLiteral("\n--\n")
                                     + finishText(setup->getInstallPage())));
    QCOMPARE(setup->currentId(), int(Setup::InstallPageId));

    // The reason, in words, with the failure.
    QVERIFY2(m_boxen.size() == 1, qPrintable(m_boxen.join(QStringLiteral("\n--\n"))));
    QVERIFY2(m_boxen.first().contains(QStringLiteral("Der Datenträger ist voll: Das Betriebssystem hat das Schreiben "
                                                     "abgelehnt, weil auf dem Datenträger kein Platz mehr frei ist.")),
             qPrintable(m_boxen.first()));
    QVERIFY2(!m_boxen.first().contains(QStringLiteral("Ger?t")), qPrintable(m_boxen.first()));
    const QString text = finishText(setup->getInstallPage());
    QVERIFY2(text.contains(QStringLiteral("Nicht installiert werden konnte: PostgreSQL")), qPrintable(text));
    if (ersatz) {
        // The user's database is back, its server runs as before, and the page says so.
        QVERIFY2(text.contains(QStringLiteral("Die bisherige Installation ist unverändert erhalten und kann weiter "
                                              "verwendet werden: PostgreSQL")),
                 qPrintable(text));
        pruefeAlteDatenbank(ziel);
    } else {
        // Nothing of the new database runs or stays registered.
        QVERIFY(SetupPlattform::findeProzesseIn(ziel, true).isEmpty());
        QVERIFY(!SetupPostgreSQL(ziel).isLaufend());
        QVERIFY(SetupPostgreSQL::getRegistrierterOrdner().isEmpty());
    }
    setup.reset();

    // The next start has nothing to mend and says nothing.
    gibFrei();
    m_boxen.clear();
    setup = starteInstallation();
    QVERIFY(setup);
    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QStringLiteral("\n--\n"))));
    if (ersatz)
        pruefeAlteDatenbank(ziel);
    setup.reset();
    SetupDienst(QStringLiteral("PostgreSQL")).stop();
    SetupPostgreSQL(ziel).stoppe();
    QTRY_VERIFY(SetupPlattform::findeProzesseIn(ziel, true).isEmpty());
}

// Runs of the assistant that replace a database, killed (SIGKILL, a process
// of their own) at a step of the replacement, one run or two in a row; then
// the assistant is started, cancelled on its first page, and run whole. The
// steps: while the typed confirmation is open (the user's server still
// runs: it stops only once the replacement is confirmed), while the old
// server stops (nothing set aside yet), during the copy (the old
// database set aside), while "initdb" runs, as the new server starts, as
// the configuration begins, with the Kesvan database made, and while the
// old database is deleted after the new one was complete (the kill lands
// once its "bin" is gone); and a start that puts the old database back,
// killed while it tells so, before the unfinished new one it moved aside is
// deleted. Each start of the assistant (the second run's
// too, and the uninstaller's) finishes what the killed run left: the
// database that run set aside comes back when its replacement was not
// complete, a deletion the user confirmed is finished, and the user's
// server that the run stopped runs again (one that was stopped before the
// run stays stopped). After each kill and after the start the folders
// beside are listed, the servers running are counted before anything of
// the test starts one, and the database in place is counted: tables and
// rows are those the user had (rows put in after a replacement that was
// complete included). Every start says what it did, with a window shown
// while it works, and names every database beside that no run accounts
// for, whatever its name (an earlier version's, copies made by hand). The
// whole run then leaves one server and one whole database, nothing beside
// but those copies, kept file by file, and no text advises deleting
// anything by hand.
//
// Pairs: a first kill before the set-aside ("gestoppt") leaves the old
// database in place, only stopped: the second run starts as from no kill,
// so its pairs are the single rows. A first kill between the set-aside and
// the complete new database leaves the old one beside, which the second
// run's start puts back before anything else (the single rows show it back
// with its tables and rows, nothing beside, its server alone running; the
// files are compared by ersatzAbgebrochen): the second run starts from
// what the user had, so those pairs too are the single rows. A first kill
// while the old database is deleted leaves a state no single row starts
// from (a new database in place with the user's rows, a half-deleted old
// one beside): it is paired with the second steps that differ.
void TestSetupZustaende::ersatzKetten_data()
{
    QTest::addColumn<QStringList>("schritte");
    QTest::addColumn<bool>("fruehereVersion");
    // The user's server ran before the first killed run.
    QTest::addColumn<bool>("lief");
    // The start after the kills is the uninstaller's.
    QTest::addColumn<bool>("deinstallation");
    // Copies of the user's database made by hand beside it: one under a
    // name of the assistant's that carries the number of a running process,
    // one without the assistant's cluster marker, one under a name of the
    // user's. Each start names them, and so do the last page and the log.
    QTest::addColumn<bool>("vonHand");

    // As the configuration begins ("konfiguriert") is the row of
    // ersatzAbgebrochen that kills there: the same leftovers as "gestartet"
    // (the new server registered and running) before the start.
    for (const QString &schritt :
         {QStringLiteral("gestoppt"), QStringLiteral("bestätigen"), QStringLiteral("kopiert"),
          QStringLiteral("eingerichtet"), QStringLiteral("gestartet"), QStringLiteral("Kesvan angelegt"),
          QStringLiteral("gelöscht")})
        QTest::newRow(qPrintable(QStringLiteral("killed: ") + schritt)) << QStringList{schritt} << false << true << false
                                                                        << false;
    // The server stopped by the killed run runs again after an uninstall
    // start too; one that did not run before stays stopped.
    QTest::newRow("killed: gestoppt, then an uninstall start")
        << QStringList{QStringLiteral("gestoppt")} << false << true << true << false;
    QTest::newRow("killed: bestätigen, its server stopped before")
        << QStringList{QStringLiteral("bestätigen")} << false << false << false << false;
    // After a first kill at the deletion, a second before the set-aside,
    // one with the old database beside (the steps from the copy to the
    // configuration leave the same for the start: a whole database beside
    // and an unfinished one in place), and a second deletion.
    for (const QString &zweiter :
         {QStringLiteral("gestoppt"), QStringLiteral("Kesvan angelegt"), QStringLiteral("gelöscht")})
        QTest::newRow(qPrintable(QStringLiteral("killed: gelöscht, then ") + zweiter))
            << QStringList{QStringLiteral("gelöscht"), zweiter} << false << true << false << false;
    // A start that puts the old database back, killed while its box is open
    // and the unfinished new database it moved out of the way is not yet
    // deleted (a file in it cannot be deleted until the kill).
    QTest::newRow("killed: kopiert, then its start while it puts the old database back")
        << QStringList{QStringLiteral("kopiert"), QStringLiteral("zurücklegen")} << false << true << false << false;
    // A start killed right after it put the old database back, deleted the
    // unfinished new one and started the server, its box open: the next
    // start says what the two did and undid, and the service's record, left
    // saying that no server runs (as a kill between the server's start and
    // its record leaves it), says what runs.
    QTest::newRow("killed: kopiert, then its start right after it put the old database back")
        << QStringList{QStringLiteral("kopiert"), QStringLiteral("zurückgelegt")} << false << true << false << false;
    // The user's server was stopped on purpose before the run: putting the
    // database back does not start it.
    QTest::newRow("killed: kopiert, its server stopped before")
        << QStringList{QStringLiteral("kopiert")} << false << false << false << false;
    QTest::newRow("a whole database set aside by an earlier version") << QStringList() << true << true << false << false;
    QTest::newRow("copies made by hand beside") << QStringList() << false << true << false << true;
}

void TestSetupZustaende::ersatzKetten()
{
    QFETCH(QStringList, schritte);
    QFETCH(bool, fruehereVersion);
    QFETCH(bool, lief);
    QFETCH(bool, deinstallation);
    QFETCH(bool, vonHand);

    const QString ziel = pfad(QStringLiteral("ziel/PostgreSQL"));
    const auto installiere = [this, &ziel](Setup &setup) { ersetzeDatenbank(setup, ziel); };

    const QString kindSchritt = qEnvironmentVariable("KORDO_TEST_KETTE_SCHRITT");
    if (!kindSchritt.isEmpty()) {
        // The run that is killed, in the test's folders as they are.
        QDir(pfad(QStringLiteral("quelle"))).removeRecursively();
        const int port = qEnvironmentVariableIntValue("KORDO_TEST_KETTE_PORT");
        baueDatenbankPaket(port);
        // A run killed after its "initdb" gets a cluster made before (a run
        // that goes on to the deletion a complete one made by an earlier
        // row): "initdb" and the Kesvan tables cost seconds.
        const QString vorlage = qEnvironmentVariable("KORDO_TEST_KETTE_VORLAGE");
        if (!vorlage.isEmpty())
            legeClusterInsPaket(vorlage, port);
        // Files enough that the copy lasts past a tick of the watch.
        QStringList dateien;
        for (int i = 0; i < 200; ++i)
            dateien << QStringLiteral("quelle/PostgreSQL/share/datei%1").arg(i);
        lege(dateien);
        if (QTest::currentTestFailed())
            return;
        if (kindSchritt == QStringLiteral("zurücklegen") || kindSchritt == QStringLiteral("zurückgelegt")) {
            // The start alone, killed while it tells that the old database is back.
            m_antworte = [](const QString &text) {
                if (text.startsWith(QStringLiteral("Ein früherer Lauf des Setups wurde abgebrochen, während er die "
                                                   "Datenbank")))
                    ::kill(::getpid(), SIGKILL);
                return -1;
            };
            starteInstallation();
            QFAIL("the start put nothing back");
        }
        std::unique_ptr<Setup> setup = starteInstallation();
        QVERIFY(setup);
        if (kindSchritt == QStringLiteral("bestätigen")) {
            // Killed while the typed confirmation is open: the old server
            // still runs, nothing is set aside yet.
            WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(
                setup.get(), [](DlgCodeEingabe *dialog) { tippe(dialog, QStringLiteral("JA")); });
            waehleZiel(*setup, Setup::PostgreSQLEulaPageId, ziel);
            WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(setup.get(), [](DlgCodeEingabe *) { ::kill(::getpid(), SIGKILL); });
            weiter(*setup);
            QFAIL("the confirmation did not come");
        }
        const auto aufgabe = [&setup](const QString &text) { return zeigtAufgabe(*setup, text); };
        QTimer wache;
        // The database block begins with the stop: a text the page kept from
        // the start of the assistant is no step of the run.
        bool begonnen = false;
        QObject::connect(&wache, &QTimer::timeout, [&] {
            begonnen = begonnen || aufgabe(QStringLiteral("PostgreSQL wird gestoppt"));
            bool jetzt = false;
            if (!begonnen)
                return;
            if (kindSchritt == QLatin1String("gestoppt"))
                // Once the server is down, while its stop is still waited
                // for (or, should that moment fall between two ticks, right
                // after it): the old database in place, nothing set aside.
                jetzt = (aufgabe(QStringLiteral("PostgreSQL wird gestoppt"))
                         || aufgabe(QStringLiteral("Dateien für PostgreSQL werden kopiert")))
                    && SetupPostgreSQL(ziel).isEigenerCluster() && !SetupPostgreSQL(ziel).isLaufend();
            else if (kindSchritt == QLatin1String("kopiert"))
                jetzt = aufgabe(QStringLiteral("Dateien für PostgreSQL werden kopiert"))
                    && SetupPostgreSQL(ziel).isUnvollstaendig();
            else if (kindSchritt == QLatin1String("eingerichtet"))
                jetzt = aufgabe(QStringLiteral("Die Datenbank wird eingerichtet"));
            else if (kindSchritt == QLatin1String("gestartet"))
                jetzt = aufgabe(QStringLiteral("PostgreSQL wird gestartet"));
            else if (kindSchritt == QLatin1String("konfiguriert"))
                jetzt = aufgabe(QStringLiteral("Die Datenbank wird konfiguriert"));
            else if (kindSchritt == QStringLiteral("gelöscht"))
                jetzt = aufgabe(QStringLiteral("Die bisherige Datenbank wird gelöscht"));
            else if (aufgabe(QStringLiteral("Die Datenbank wird konfiguriert"))) {
                QString fehler;
                PostgreSQLTestHilfe::frageKesvan(port, SetupPostgreSQL(ziel).getPasswort(), {QStringLiteral("SELECT 1")},
                                                 &fehler);
                jetzt = fehler.isEmpty();
            }
            if (jetzt)
                ::kill(::getpid(), SIGKILL);
        });
        wache.start(1);
        installiere(*setup);
        QFAIL("the run went past the step without being killed");
    }

    // Programs of the killed runs that outlive them come to this process.
    QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    // No server of the row runs on, however it ends.
    const auto stoppeAlle = [this] {
        for (const QFileInfo &ordner :
             QDir(pfad(QStringLiteral("ziel"))).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
            SetupPostgreSQL(ordner.absoluteFilePath()).stoppe();
        warteAufWaisen();
    };
    struct AmEnde {
        std::function<void()> tue;
        ~AmEnde() { tue(); }
    } amEnde{stoppeAlle};
    if (!legeAlteDatenbankAn(ziel))
        return;
    if (fruehereVersion) {
        // What an earlier version left: a whole database beside, with the
        // cluster marker of the folder alone.
        QCOMPARE(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), ziel,
                                                          pfad(QStringLiteral("ziel/.PostgreSQL.bisher-4194305-0"))}),
                 0);
    }
    const QMap<QString, QByteArray> frueher =
        fruehereVersion ? md5Abbild(pfad(QStringLiteral("ziel/.PostgreSQL.bisher-4194305-0"))) : QMap<QString, QByteArray>();
    // The copies by hand, in the order of their names, and their files.
    const QStringList handKopien = vonHand
        ? QStringList{QStringLiteral(".PostgreSQL.bisher-%1-0").arg(QCoreApplication::applicationPid()),
                      QStringLiteral(".PostgreSQL.kopie"), QStringLiteral("PostgreSQL Sicherung"),
                      QStringLiteral("PostgreSQL-alt")}
        : QStringList();
    QList<QMap<QString, QByteArray>> handAbbilder;
    for (const QString &kopie : handKopien) {
        // What makes a folder a database's, copied with its owner and rights
        // (the whole cluster would only cost time): the cluster's version and
        // control file, its configuration, and the assistant's marker.
        const QString nach = pfad(QStringLiteral("ziel/") + kopie);
        QVERIFY(QDir().mkpath(nach + QStringLiteral("/data/global")));
        QStringList dateien{QStringLiteral("data/PG_VERSION"), QStringLiteral("data/postgresql.conf"),
                            QStringLiteral("data/global/pg_control")};
        if (kopie != QLatin1String(".PostgreSQL.kopie"))
            dateien << QStringLiteral("setup-cluster.marker");
        for (const QString &datei : qAsConst(dateien))
            QCOMPARE(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), ziel + QLatin1Char('/') + datei,
                                                              nach + QLatin1Char('/') + datei}),
                     0);
        if (kopie == QLatin1String("PostgreSQL-alt")) {
            // One whose marker names the folder itself, as the assistant
            // writes it where it sets a database up.
            QFile marker(nach + QStringLiteral("/setup-cluster.marker"));
            QVERIFY(marker.open(QIODevice::WriteOnly | QIODevice::Truncate));
            marker.write("data=" + QFile::encodeName(nach) + "/data\n");
        }
        handAbbilder << md5Abbild(nach);
    }
    QStringList handListe;
    for (const QString &kopie : handKopien)
        handListe << kopie + QStringLiteral(": ?");
    // What the user reads of each: what is known, nothing more.
    QFile pgVersion(ziel + QStringLiteral("/data/PG_VERSION"));
    QVERIFY(pgVersion.open(QIODevice::ReadOnly));
    const QString version = QString::fromUtf8(pgVersion.readAll()).trimmed();
    const QString unbekannt = QStringLiteral(" (eine PostgreSQL-Datenbank der Version %1, die kein Lauf des Setups "
                                             "beiseitegelegt hat; woher sie stammt und ob sie vollständig ist, weiß das "
                                             "Setup nicht)")
                                  .arg(version);
    // The user's database runs, with what the user has in it (or, in the
    // row of a server stopped before, is stopped again).
    QString erwartet = zaehle(ziel);
    QCOMPARE(erwartet, QStringLiteral("public: pruefung; pruefung: alt; Kesvan: -"));
    if (!lief) {
        QVERIFY(SetupDienst(QStringLiteral("PostgreSQL")).stop());
        QCOMPARE(laufendeServer(), 0);
    }
    int runde = 0;
    qint64 letztesKind = 0;
    for (const QString &schritt : qAsConst(schritte)) {
        ++runde;
        const int neuerPort = PostgreSQLTestHilfe::getFreierPort();
        QVERIFY(neuerPort != 0);
        QProcess kind;
        QList<QPair<QString, QString>> schalter{{QStringLiteral("KORDO_TEST_KETTE_SCHRITT"), schritt},
                                               {QStringLiteral("KORDO_TEST_KETTE_PORT"), QString::number(neuerPort)}};
        if (schritt == QStringLiteral("gelöscht") && !m_neueVorlage.isEmpty())
            schalter.append({QStringLiteral("KORDO_TEST_KETTE_VORLAGE"), m_neueVorlage});
        else if (nachInitdb(schritt))
            schalter.append({QStringLiteral("KORDO_TEST_KETTE_VORLAGE"), leereVorlage()});
        if (QTest::currentTestFailed())
            return;
        if (schritt == QStringLiteral("zurücklegen")) {
            // A file of the unfinished new database that cannot be deleted
            // until the kill: the start moves the folder out of the way and
            // puts the old one back, but cannot delete it.
            lege({QStringLiteral("ziel/PostgreSQL/zzz-gesperrt")});
            QVERIFY(sperre(pfad(QStringLiteral("ziel/PostgreSQL/zzz-gesperrt"))));
        }
        starteFallAlsKind(kind, QStringLiteral("ersatzKetten"), schalter);
        QVERIFY(kind.waitForStarted());
        const qint64 kindProzess = kind.processId();
        letztesKind = kindProzess;
        QVERIFY(kind.waitForFinished(300000));
        const QByteArray ausgabe = kind.readAll();
        QVERIFY2(kind.exitStatus() == QProcess::CrashExit, ausgabe.constData());
        warteAufWaisen();
        // What the kill left beside: the old database, whole until the new
        // one is complete, then being deleted; nothing before it was set aside.
        QStringList daneben;
        const QString name = QStringLiteral(".PostgreSQL.bisher-%1-0").arg(kindProzess);
        if (schritt == QStringLiteral("zurücklegen")) {
            // The old database is back in place; the new one waits beside for
            // its deletion, the file in it deletable again.
            const QString rest = QStringLiteral(".PostgreSQL.rest-%1-0").arg(kindProzess);
            for (QStringList *liste : {&m_unveraenderlich, &m_schreibgeschuetzt})
                liste->replaceInStrings(ziel + QLatin1Char('/'), pfad(QStringLiteral("ziel/") + rest + QLatin1Char('/')));
            entsperreAlles();
            daneben << rest + QStringLiteral(": neu loeschen");
            QVERIFY(SetupPostgreSQL(ziel).isVollstaendig());
        } else if (schritt == QStringLiteral("zurückgelegt")) {
            // The old database is back in place, nothing of the new one beside.
            QVERIFY(SetupPostgreSQL(ziel).isVollstaendig());
        } else if (schritt == QStringLiteral("gelöscht")) {
            daneben << name + QStringLiteral(": bisher loeschen");
            // The deletion has gone as far as the old database's programs.
            QDir(pfad(QStringLiteral("ziel/") + name + QStringLiteral("/bin"))).removeRecursively();
        } else if (schritt != QLatin1String("gestoppt") && schritt != QStringLiteral("bestätigen")) {
            daneben << name + QStringLiteral(": bisher ganz");
        }
        if (fruehereVersion)
            daneben.prepend(QStringLiteral(".PostgreSQL.bisher-4194305-0: ?"));
        daneben += handListe;
        daneben.sort();
        QVERIFY2(beiseiteListe() == daneben, qPrintable(QStringLiteral("after kill %1: %2").arg(runde).arg(beiseiteListe().join(QStringLiteral(", ")))));
        // A kill while the server stops leaves it down; one while the
        // question is open leaves it as it was: it stops only once the
        // replacement is confirmed. A start killed while it tells that the
        // old database is back has started its server first.
        if (schritt == QLatin1String("gestoppt"))
            QCOMPARE(laufendeServer(), 0);
        if (schritt == QStringLiteral("bestätigen"))
            QCOMPARE(laufendeServer(), lief ? 1 : 0);
        if (schritt == QStringLiteral("zurücklegen") || schritt == QStringLiteral("zurückgelegt"))
            QCOMPARE(laufendeServer(), 1);
        if (schritt == QStringLiteral("zurückgelegt")) {
            QSettings dienste(pfad(QStringLiteral("system/Vellgrund/Dienste.ini")), QSettings::IniFormat);
            dienste.setValue(QStringLiteral("PostgreSQL/Laeuft"), false);
        }
        if (schritt == QStringLiteral("gelöscht")) {
            SetupPostgreSQL neu(ziel);
            if (m_neueVorlage.isEmpty()) {
                // The complete cluster, kept for the later rows' runs.
                QVERIFY(neu.stoppe());
                const QString vorlage = pfad(QStringLiteral("vorlage/neu"));
                QDir(vorlage).removeRecursively();
                QVERIFY(QDir().mkpath(vorlage));
                QCOMPARE(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), ziel + QStringLiteral("/data"),
                                                                  ziel + QStringLiteral("/pgpass.conf"), vorlage}),
                         0);
                QFile::remove(vorlage + QStringLiteral("/data/postmaster.pid"));
                m_neueVorlage = vorlage;
                QVERIFY(SetupDienst(QStringLiteral("PostgreSQL")).start());
            }
            // The replacement was complete: the new database is the user's,
            // who puts tables and rows into it.
            QString fehler;
            PostgreSQLTestHilfe::frageKesvan(neu.getPort(), neu.getPasswort(),
                                             {QStringLiteral("CREATE TABLE pruefung (wert text)"),
                                              QStringLiteral("INSERT INTO pruefung VALUES ('neu%1a'), ('neu%1b')").arg(runde)},
                                             &fehler, QStringLiteral("postgres"));
            QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
            erwartet = zaehle(ziel);
            QCOMPARE(erwartet, QStringLiteral("public: pruefung; pruefung: neu%1a, neu%1b; Kesvan: %2")
                                   .arg(runde)
                                   .arg(DBSchema::getTabellenIds().size()));
        }
    }
    // The start, cancelled on its first page. While it finishes what the
    // kills left, before its wizard shows, a window says that it works.
    m_boxen.clear();
    struct FensterZeuge : QObject {
        QStringList gezeigt;
        bool eventFilter(QObject *objekt, QEvent *ereignis) override
        {
            if (ereignis->type() == QEvent::Show)
                if (auto *fenster = qobject_cast<QProgressDialog *>(objekt)) {
                    gezeigt << fenster->labelText();
                    WidgetEingabe::bild(fenster, QStringLiteral("setup_start_arbeit"));
                }
            return false;
        }
    } zeuge;
    qApp->installEventFilter(&zeuge);
    {
        if (deinstallation)
            legeAlteInstallation(QStringLiteral("kesvan/Kesvan"), {QStringLiteral("bin/kesvan")}, QStringLiteral("Kesvan"));
        std::unique_ptr<Setup> setup = deinstallation
            ? starteDeinstallation(QStringLiteral("Kesvan"), pfad(QStringLiteral("kesvan/Kesvan")))
            : starteInstallation();
        QVERIFY(setup);
        QTest::mouseClick(setup->button(QWizard::CancelButton), Qt::LeftButton);
        QVERIFY(!setup->isVisible());
    }
    qApp->removeEventFilter(&zeuge);
    qunsetenv("KORDO_SETUP_TEMPORAERE_KOPIE");
    const QString nativ = QDir::toNativeSeparators(pfad(QStringLiteral("ziel")));
    const QString letzter = schritte.value(schritte.size() - 1);
    // A start after a put-back that was done has nothing left to finish, only to tell.
    const bool arbeit = !letzter.isEmpty() && letzter != QStringLiteral("bestätigen")
        && letzter != QStringLiteral("zurückgelegt");
    QCOMPARE(zeuge.gezeigt.value(0), arbeit ? QStringLiteral("Das Setup bringt zu Ende, was ein abgebrochener Lauf "
                                                             "hinterlassen hat. Bitte warten Sie einen Moment.")
                                            : QString());
    // The copies beside, each with what is known of it.
    QStringList unbekannte;
    if (fruehereVersion)
        unbekannte << nativ + QStringLiteral("/.PostgreSQL.bisher-4194305-0") + unbekannt;
    for (const QString &kopie : handKopien)
        unbekannte << nativ + QLatin1Char('/') + kopie
                + (kopie == QLatin1String("PostgreSQL-alt")
                       ? QStringLiteral(" (eine PostgreSQL-Datenbank der Version %1, die das Setup in diesem Ordner "
                                        "eingerichtet hat; sie ist nicht die als Dienst registrierte)")
                             .arg(version)
                       : unbekannt);
    const QString kopienText =
        unbekannte.isEmpty() ? QString()
                             : QStringLiteral("Neben der Datenbank in %1/PostgreSQL liegen Ordner, die das Setup nicht "
                                              "gelöscht hat: %2. Das Setup löscht keinen Ordner, der eine vollständige "
                                              "Datenbank enthält; verwenden Sie ihn, falls darin Daten liegen, die Sie "
                                              "noch brauchen.")
                                   .arg(nativ, unbekannte.join(QStringLiteral("; ")));
    QStringList boxen;
    if (fruehereVersion) {
        boxen << kopienText;
    } else if (letzter == QStringLiteral("gelöscht")) {
        boxen << QStringLiteral("Ein früherer Lauf des Setups hat die Datenbank in %1/PostgreSQL ersetzt und wurde "
                                "abgebrochen, bevor die bisherige Datenbank gelöscht war. Das Setup hat das Löschen, "
                                "das Sie bestätigt hatten, jetzt zu Ende geführt: Der Ordner %1/.PostgreSQL.bisher-")
                     .arg(nativ);
    } else if (letzter == QLatin1String("gestoppt")) {
        if (lief)
            boxen << QStringLiteral("Ein früherer Lauf des Setups wurde abgebrochen, nachdem er den Datenbankserver der "
                                    "Datenbank in %1/PostgreSQL gestoppt hatte. Das Setup hat ihn wieder gestartet; die "
                                    "Datenbank ist wieder erreichbar.")
                         .arg(nativ);
    } else if (letzter.isEmpty() || letzter == QStringLiteral("bestätigen")) {
        // Nothing was stopped, nothing set aside: nothing to tell but what lies beside.
        if (vonHand)
            boxen << kopienText;
    } else if (letzter == QStringLiteral("zurücklegen")) {
        boxen << QStringLiteral("Ein früherer Lauf des Setups wurde abgebrochen, während er die Datenbank in "
                                "%1/PostgreSQL ersetzte, und ein späterer Start des Setups, während er das rückgängig "
                                "machte. Die bisherige Datenbank liegt wieder an ihrem Platz; sie ist unverändert, die "
                                "Datenbank wurde nicht ersetzt. Die unvollständige neue Datenbank, die keine Daten "
                                "enthielt, hat das Setup jetzt gelöscht (%1/.PostgreSQL.rest-%2-0). Ihr "
                                "Datenbankserver läuft.")
                     .arg(nativ)
                     .arg(letztesKind);
    } else if (letzter == QStringLiteral("zurückgelegt")) {
        boxen << QStringLiteral("Ein früherer Lauf des Setups wurde abgebrochen, während er die Datenbank in "
                                "%1/PostgreSQL ersetzte. Ein späterer Start des Setups hat das rückgängig gemacht und "
                                "wurde danach selbst abgebrochen: Die bisherige Datenbank liegt wieder an ihrem Platz; "
                                "sie ist unverändert, die Datenbank wurde nicht ersetzt. Ihr Datenbankserver läuft.")
                     .arg(nativ);
    } else {
        boxen << QStringLiteral("Ein früherer Lauf des Setups wurde abgebrochen, während er die Datenbank in "
                                "%1/PostgreSQL ersetzte. Die bisherige Datenbank, die er bis zum Ende aufbewahrt "
                                "hatte, liegt wieder an ihrem Platz; sie ist unverändert. ")
                         .arg(nativ)
            + (lief ? QStringLiteral("Ihr Datenbankserver läuft wieder.")
                    : QStringLiteral("Ihr Datenbankserver war schon vor dem abgebrochenen Lauf gestoppt; das Setup hat "
                                     "ihn nicht gestartet."));
    }
    QVERIFY2(m_boxen.size() == boxen.size(), qPrintable(m_boxen.join(QStringLiteral("\n--\n"))));
    for (int i = 0; i < boxen.size(); ++i)
        QVERIFY2(m_boxen.at(i).startsWith(boxen.at(i)), qPrintable(m_boxen.at(i)));
    // After the start: nothing beside but what an earlier version left, the
    // user's server running as before the kills (one, or none when it was
    // stopped), nothing noted to start later, and the database the user had.
    QCOMPARE(beiseiteListe(),
             (fruehereVersion ? QStringList{QStringLiteral(".PostgreSQL.bisher-4194305-0: ?")} : QStringList()) + handListe);
    QCOMPARE(laufendeServer(), lief ? 1 : 0);
    QCOMPARE(ini(QStringLiteral("system/Vellgrund/Dienste.ini"), QStringLiteral("PostgreSQL/Laeuft")),
             lief ? QStringLiteral("true") : QStringLiteral("false"));
    QCOMPARE(setupEinstellung(QStringLiteral("PostgreSQLGestoppt/Lauf")), QString());
    QCOMPARE(setupEinstellung(QStringLiteral("PostgreSQLZurueckgelegt/Start")), QString());
    QCOMPARE(zaehle(ziel), erwartet);
    QCOMPARE(laufendeServer(), 1);
    // The whole run: the user keeps the database, declining its replacement
    // (for what an earlier version left: replaces it), and reads the last page.
    Tz::initLog();
    QFile log(TzLogFile::instance()->getDateiPfad());
    const qint64 logVorher = log.size();
    naechsterVersuch();
    {
        std::unique_ptr<Setup> setup = starteInstallation();
        QVERIFY(setup);
        WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(
            setup.get(), [](DlgCodeEingabe *dialog) { tippe(dialog, QStringLiteral("JA")); });
        waehleZiel(*setup, Setup::PostgreSQLEulaPageId, ziel);
        WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(setup.get(), [fruehereVersion](DlgCodeEingabe *dialog) {
            if (fruehereVersion)
                tippe(dialog, phrase);
            else
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_abbrechen")), Qt::LeftButton);
        });
        weiter(*setup);
        if (vonHand)
            WidgetEingabe::bild(setup.get(), QStringLiteral("setup_datenbank_kopien_daneben"));
        const QString text = finishText(setup->getInstallPage());
        // The page names every copy beside, and stays until the user closes it.
        if (fruehereVersion)
            QVERIFY2(text.endsWith(QStringLiteral("\n\n") + kopienText), qPrintable(text));
        else if (vonHand)
            QVERIFY2(text.endsWith(QStringLiteral("\n\n") + kopienText), qPrintable(text));
        QVERIFY(!setup->isEndeGeplant());
        if (fruehereVersion) {
            QVERIFY2(text.startsWith(QStringLiteral("Die Datenbank wurde erfolgreich installiert")), qPrintable(text));
        } else {
            QVERIFY2(text.contains(QStringLiteral("Nicht installiert, weil Sie das Verzeichnis mit seinen Dateien "
                                                  "behalten wollten: PostgreSQL (%1/PostgreSQL)\nDie bisherige "
                                                  "Installation ist unverändert erhalten und kann weiter verwendet "
                                                  "werden: PostgreSQL\n\n")
                                       .arg(nativ)),
                     qPrintable(text));
            // One refusal, one piece of advice.
            QVERIFY2(!text.contains(QStringLiteral("Wählen Sie beim nächsten Setup ein anderes Verzeichnis")),
                     qPrintable(text));
            // Declined now, the replacement can be had next time.
            QVERIFY2(text.contains(QStringLiteral("\n\nDie Datenbank in %1/PostgreSQL wurde nicht ersetzt, weil Sie "
                                                  "das Ersetzen nicht bestätigt haben. Sie können sie bei einem "
                                                  "späteren Setup ersetzen lassen, indem Sie das Ersetzen dort "
                                                  "bestätigen; alle Daten darin werden dabei gelöscht.")
                                       .arg(nativ)),
                     qPrintable(text));
            QCOMPARE(text.contains(QStringLiteral("Neben der Datenbank")), vonHand);
        }
    }
    for (const QString &box : qAsConst(m_boxen))
        QVERIFY2(!box.contains(QStringLiteral("von Hand")), qPrintable(box));
    QVERIFY(log.open(QIODevice::ReadOnly));
    log.seek(logVorher);
    const QString protokoll = QString::fromUtf8(log.readAll());
    QCOMPARE(protokoll.contains(QStringLiteral("Neben der Datenbank bleiben weitere Datenbankordner: %1/PostgreSQL: %2")
                                    .arg(nativ, unbekannte.join(QStringLiteral("; ")))),
             !unbekannte.isEmpty());
    // One server, on the one database, registered.
    QCOMPARE(laufendeServer(), 1);
    QCOMPARE(SetupPostgreSQL::getRegistrierterOrdner(), ziel);
    if (fruehereVersion) {
        // Kept as it was, the new database in place beside it.
        QCOMPARE(beiseiteListe(), QStringList{QStringLiteral(".PostgreSQL.bisher-4194305-0: ?")});
        QCOMPARE(md5Abbild(pfad(QStringLiteral("ziel/.PostgreSQL.bisher-4194305-0"))), frueher);
        QVERIFY(QDir(pfad(QStringLiteral("ziel/.PostgreSQL.bisher-4194305-0"))).removeRecursively());
        pruefeNeueDatenbank(ziel);
    } else {
        // Every table and row the user had.
        QCOMPARE(beiseiteListe(), handListe);
        QCOMPARE(zaehle(ziel), erwartet);
        QVERIFY(SetupPostgreSQL(ziel).isVollstaendig());
    }
    // The copies by hand, file by file as they were.
    for (int i = 0; i < handKopien.size(); ++i)
        QCOMPARE(md5Abbild(pfad(QStringLiteral("ziel/") + handKopien.at(i))), handAbbilder.at(i));
}

QStringList TestSetupZustaende::beiseiteListe() const
{
    QStringList liste;
    for (const QString &name :
         QDir(pfad(QStringLiteral("ziel"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        if (name == QLatin1String("PostgreSQL"))
            continue;
        const QSettings datei(pfad(QStringLiteral("ziel/") + name + QStringLiteral("/setup-beiseite.marker")),
                              QSettings::IniFormat);
        const QString stand = datei.value(QStringLiteral("stand")).toString();
        liste << name + QStringLiteral(": ")
                + (stand.isEmpty() ? QStringLiteral("?") : datei.value(QStringLiteral("inhalt")).toString() + QLatin1Char(' ') + stand);
    }
    return liste;
}

QString TestSetupZustaende::zaehle(const QString &ziel)
{
    SetupPostgreSQL server(ziel);
    if (!server.isLaufend() && !SetupDienst(QStringLiteral("PostgreSQL")).start())
        return QStringLiteral("läuft nicht");
    QString fehler;
    const QStringList tabellen = PostgreSQLTestHilfe::frageKesvan(
        server.getPort(), server.getPasswort(),
        {QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = 'public' ORDER BY tablename")}, &fehler,
        QStringLiteral("postgres"));
    if (!fehler.isEmpty())
        return fehler;
    const QStringList werte = tabellen.contains(QStringLiteral("pruefung"))
        ? PostgreSQLTestHilfe::frageKesvan(server.getPort(), server.getPasswort(),
                                           {QStringLiteral("SELECT wert FROM pruefung ORDER BY wert")}, &fehler,
                                           QStringLiteral("postgres"))
        : QStringList();
    QString kesvanFehler;
    const QStringList kesvan = PostgreSQLTestHilfe::getKesvanTabellen(server.getPort(), server.getPasswort(), &kesvanFehler);
    return QStringLiteral("public: %1; pruefung: %2; Kesvan: %3")
        .arg(tabellen.join(QStringLiteral(", ")), werte.join(QStringLiteral(", ")),
             kesvanFehler.isEmpty() ? QString::number(kesvan.size()) : QStringLiteral("-"));
}

QString TestSetupZustaende::leereVorlage()
{
    if (!m_leereVorlage.isEmpty())
        return m_leereVorlage;
    // Made as the install run makes it, from a package of its own.
    const QString ordner = pfad(QStringLiteral("vorlage/leer"));
    QDir(ordner).removeRecursively();
    QDir(pfad(QStringLiteral("quelle"))).removeRecursively();
    const int port = PostgreSQLTestHilfe::getFreierPort();
    [&] { QVERIFY(port != 0); }();
    baueDatenbankPaket(port);
    if (QTest::currentTestFailed())
        return QString();
    SetupPostgreSQL server(ordner);
    const bool ok = server.markiereBegonnen()
        && SetupVerzeichnisse::copyDirectory(QDir(pfad(QStringLiteral("quelle/PostgreSQL"))), QDir(ordner))
        && server.richteClusterEin();
    QDir(pfad(QStringLiteral("quelle"))).removeRecursively();
    [&] { QVERIFY2(ok, qPrintable(server.getFehler())); }();
    if (ok)
        m_leereVorlage = ordner;
    return m_leereVorlage;
}

void TestSetupZustaende::warteAufWaisen()
{
    for (bool weitere = true; weitere;) {
        weitere = false;
        for (const QString &prozess : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile stat(QStringLiteral("/proc/") + prozess + QStringLiteral("/stat"));
            if (prozess.toLongLong() <= 0 || !stat.open(QIODevice::ReadOnly))
                continue;
            // "pid (comm) state ppid …"
            const QByteArray zeile = stat.readAll();
            const int ende = int(zeile.lastIndexOf(')'));
            const QByteArray programm = zeile.mid(zeile.indexOf('(') + 1, ende - zeile.indexOf('(') - 1);
            const QList<QByteArray> felder = zeile.mid(ende + 2).split(' ');
            if (felder.value(1).toLongLong() != ::getpid() || (programm == "postgres" && felder.value(0) != "Z"))
                continue;
            // A server's zombie is reaped as well; a program is waited for.
            ::waitpid(pid_t(prozess.toLongLong()), nullptr, 0);
            weitere = true;
        }
    }
}

int TestSetupZustaende::laufendeServer() const
{
    int anzahl = 0;
    const QByteArray wurzel = QFile::encodeName(m_wurzel) + '/';
    for (const QString &prozess : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile befehl(QStringLiteral("/proc/") + prozess + QStringLiteral("/cmdline"));
        if (prozess.toLongLong() <= 0 || !befehl.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> teile = befehl.readAll().split('\0');
        if (teile.isEmpty() || !teile.first().endsWith("/postgres"))
            continue;
        const int d = int(teile.indexOf("-D"));
        if (d >= 0 && teile.value(d + 1).startsWith(wurzel))
            ++anzahl;
    }
    return anzahl;
}

// The uninstall removes a database only when all of it can go: one file
// that cannot be deleted leaves the database whole and running.
void TestSetupZustaende::deinstalliereDatenbankGesperrt()
{
    const QString ziel = pfad(QStringLiteral("ziel/PostgreSQL"));
    if (!legeAlteDatenbankAn(ziel))
        return;
    QVERIFY(SetupDienst(QStringLiteral("PostgreSQL")).start());
    lege({QStringLiteral("ziel/PostgreSQL/zzz-gesperrt/sperre")});
    legeAlteInstallation(QStringLiteral("kesvan/Kesvan"), {QStringLiteral("bin/kesvan")}, QStringLiteral("Kesvan"));
    if (!sperre(ziel + QStringLiteral("/zzz-gesperrt/sperre")))
        QSKIP("no file can be made undeletable here");
    std::unique_ptr<Setup> setup = starteDeinstallation(QStringLiteral("Kesvan"), pfad(QStringLiteral("kesvan/Kesvan")));
    QVERIFY(setup);
    WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(setup.get(), [](DlgCodeEingabe *dialog) { tippe(dialog, phrase); });
    weiter(*setup);
    QCOMPARE(m_boxen, QStringList{QStringLiteral("Die PostgreSQL-Datenbank in %1 wurde nicht entfernt, weil sich "
                                                 "zzz-gesperrt/sperre darin nicht löschen lässt (schreibgeschützt, "
                                                 "gesperrt oder ohne die nötigen Rechte). Es wurde nichts gelöscht; die "
                                                 "Datenbank ist unverändert erhalten.")
                                      .arg(QDir::toNativeSeparators(ziel))});
    pruefeAlteDatenbank(ziel);
    const QString text = finishText(setup->getUninstallPage());
    QVERIFY2(text.contains(QStringLiteral("Nicht entfernt werden konnte: PostgreSQL")), qPrintable(text));
    setup.reset();
    SetupDienst(QStringLiteral("PostgreSQL")).stop();
}

// An uninstall killed (SIGKILL, a process of its own) while it stops the
// database it is to remove, before anything is deleted or unregistered: the
// next start of the assistant, cancelled on its first page, starts the
// user's server again and says so; one server runs, with every table and row.
void TestSetupZustaende::deinstallationAbgebrochen()
{
    const QString ziel = pfad(QStringLiteral("ziel/PostgreSQL"));
    if (qEnvironmentVariableIsSet("KORDO_TEST_DEINSTALLATION_ABBRUCH")) {
        std::unique_ptr<Setup> setup = starteDeinstallation(QStringLiteral("Kesvan"), pfad(QStringLiteral("kesvan/Kesvan")));
        QVERIFY(setup);
        QTimer wache;
        // While the server shuts down, or once it is down and its stop is
        // still waited for.
        QObject::connect(&wache, &QTimer::timeout, [&] {
            const QLabel *aufgabe = setup->getUninstallPage()->findChild<QLabel *>(QStringLiteral("Lblv_task"));
            if (!aufgabe || !aufgabe->isVisible() || !aufgabe->text().startsWith(QStringLiteral("PostgreSQL wird gestoppt")))
                return;
            if (!SetupPostgreSQL(ziel).isLaufend()
                || leseDatei(ziel + QStringLiteral("/data/postmaster.pid")).contains(QStringLiteral("stopping")))
                ::kill(::getpid(), SIGKILL);
        });
        wache.start(1);
        WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(setup.get(), [](DlgCodeEingabe *dialog) { tippe(dialog, phrase); });
        weiter(*setup);
        QFAIL("the uninstall went past the stop without being killed");
    }

    // Programs of the killed run that outlive it come to this process.
    QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    if (!legeAlteDatenbankAn(ziel))
        return;
    legeAlteInstallation(QStringLiteral("kesvan/Kesvan"), {QStringLiteral("bin/kesvan")}, QStringLiteral("Kesvan"));
    const QString erwartet = zaehle(ziel);
    QCOMPARE(erwartet, QStringLiteral("public: pruefung; pruefung: alt; Kesvan: -"));
    QProcess kind;
    starteFallAlsKind(kind, QStringLiteral("deinstallationAbgebrochen"),
                      {{QStringLiteral("KORDO_TEST_DEINSTALLATION_ABBRUCH"), QStringLiteral("1")}});
    QVERIFY(kind.waitForFinished(300000));
    const QByteArray ausgabe = kind.readAll();
    QVERIFY2(kind.exitStatus() == QProcess::CrashExit, ausgabe.constData());
    warteAufWaisen();
    // Down, still registered, nothing of it deleted. The killed run's stop
    // may still be ending: its server removes its pid file a moment before
    // its process is gone.
    QTRY_COMPARE_WITH_TIMEOUT(laufendeServer(), 0, 10000);
    QCOMPARE(SetupPostgreSQL::getRegistrierterOrdner(), ziel);
    QVERIFY(SetupPostgreSQL(ziel).isVollstaendig());

    m_boxen.clear();
    {
        std::unique_ptr<Setup> setup = starteInstallation();
        QVERIFY(setup);
        QTest::mouseClick(setup->button(QWizard::CancelButton), Qt::LeftButton);
        QVERIFY(!setup->isVisible());
    }
    QCOMPARE(m_boxen, QStringList{QStringLiteral("Ein früherer Lauf des Setups wurde abgebrochen, nachdem er den "
                                                 "Datenbankserver der Datenbank in %1 gestoppt hatte. Das Setup hat ihn "
                                                 "wieder gestartet; die Datenbank ist wieder erreichbar.")
                                      .arg(QDir::toNativeSeparators(ziel))});
    QCOMPARE(laufendeServer(), 1);
    QCOMPARE(setupEinstellung(QStringLiteral("PostgreSQLGestoppt/Lauf")), QString());
    QCOMPARE(zaehle(ziel), erwartet);
    QCOMPARE(laufendeServer(), 1);
    SetupDienst(QStringLiteral("PostgreSQL")).stop();
}

// An install into another folder than the registered database's, killed
// (SIGKILL, a process of its own) once it has stopped the user's server and
// registered the new one: the next start does not start the new server in
// the stopped one's place, and tells which database stays stopped, that its
// data are unchanged, which server is registered now and what the user can
// do; in a box and on the last page. Nothing of either folder is deleted.
void TestSetupZustaende::anderesZielAbgebrochen()
{
    const QString ziel = pfad(QStringLiteral("ziel/PostgreSQL"));
    const QString anders = pfad(QStringLiteral("anders/PostgreSQL"));
    if (qEnvironmentVariableIsSet("KORDO_TEST_ANDERES_ZIEL_PORT")) {
        QDir(pfad(QStringLiteral("quelle"))).removeRecursively();
        baueDatenbankPaket(qEnvironmentVariableIntValue("KORDO_TEST_ANDERES_ZIEL_PORT"));
        std::unique_ptr<Setup> setup = starteInstallation();
        QVERIFY(setup);
        QTimer wache;
        // Once the new server is registered and runs, while its database is set up.
        QObject::connect(&wache, &QTimer::timeout, [&] {
            if (zeigtAufgabe(*setup, QStringLiteral("Die Datenbank wird konfiguriert"))
                && SetupPostgreSQL::getRegistrierterOrdner() == anders)
                ::kill(::getpid(), SIGKILL);
        });
        wache.start(1);
        WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(
            setup.get(), [](DlgCodeEingabe *dialog) { tippe(dialog, QStringLiteral("JA")); });
        waehleZiel(*setup, Setup::PostgreSQLEulaPageId, anders);
        weiter(*setup);
        QFAIL("the run went past the configuration without being killed");
    }

    // Programs of the killed run that outlive it come to this process.
    QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const auto stoppeBeide = [&] {
        for (const QString &ordner : {ziel, anders})
            SetupPostgreSQL(ordner).stoppe();
        warteAufWaisen();
    };
    struct AmEnde {
        std::function<void()> tue;
        ~AmEnde() { tue(); }
    } amEnde{stoppeBeide};
    legeAlteDatenbank(ziel);
    if (QTest::currentTestFailed())
        return;
    m_cluster << ziel << anders;
    const QString erwartet = zaehle(ziel);
    QCOMPARE(erwartet, QStringLiteral("public: pruefung; pruefung: alt; Kesvan: -"));
    const int neuerPort = PostgreSQLTestHilfe::getFreierPort();
    QVERIFY(neuerPort != 0);
    QProcess kind;
    starteFallAlsKind(kind, QStringLiteral("anderesZielAbgebrochen"),
                      {{QStringLiteral("KORDO_TEST_ANDERES_ZIEL_PORT"), QString::number(neuerPort)}});
    QVERIFY(kind.waitForFinished(300000));
    const QByteArray ausgabe = kind.readAll();
    QVERIFY2(kind.exitStatus() == QProcess::CrashExit, ausgabe.constData());
    warteAufWaisen();
    // The user's server down, the new one registered, the stop noted.
    QVERIFY(!SetupPostgreSQL(ziel).isLaufend());
    QCOMPARE(SetupPostgreSQL::getRegistrierterOrdner(), anders);
    QVERIFY(!setupEinstellung(QStringLiteral("PostgreSQLGestoppt/Lauf")).isEmpty());
    const QMap<QString, QByteArray> alt = md5Abbild(ziel);
    const QStringList neben{QStringLiteral("PostgreSQL")};
    const QString nativ = QDir::toNativeSeparators(ziel);
    const QString box =
        QStringLiteral("Ein früherer Lauf des Setups wurde abgebrochen, nachdem er den Datenbankserver der Datenbank in "
                       "%1 gestoppt hatte. Das Setup hat ihn nicht wieder gestartet, weil jetzt ein anderer "
                       "Datenbankserver als Dienst registriert ist: der in %2. Es startet nur den registrierten. Die "
                       "Daten der gestoppten Datenbank liegen unverändert in %1; das Setup hat nichts davon gelöscht. "
                       "Wenn Sie weiter mit dieser Datenbank arbeiten wollen, muss ihr Server wieder als Dienst "
                       "registriert werden; wenden Sie sich dafür an Ihren Systembetreuer.")
            .arg(nativ, QDir::toNativeSeparators(anders));

    // The next start, walked to the end: the user keeps the folder of the
    // cut-off install as it is.
    naechsterVersuch();
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    QCOMPARE(m_boxen, QStringList{box});
    WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(setup.get(),
                                                     [](DlgCodeEingabe *dialog) { tippe(dialog, QStringLiteral("JA")); });
    waehleZiel(*setup, Setup::PostgreSQLEulaPageId, anders);
    WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(setup.get(), [](DlgCodeEingabe *dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_abbrechen")), Qt::LeftButton);
    });
    weiter(*setup);
    // The page of a run that did not install everything ends with it too.
    const QString text = finishText(setup->getInstallPage());
    QVERIFY2(text.endsWith(QStringLiteral("\n\n") + box), qPrintable(text));
    setup.reset();
    // The note is gone, the stopped database untouched and still stopped,
    // and nothing beside either folder was deleted.
    QCOMPARE(setupEinstellung(QStringLiteral("PostgreSQLGestoppt/Lauf")), QString());
    QVERIFY(!SetupPostgreSQL(ziel).isLaufend());
    QCOMPARE(md5Abbild(ziel), alt);
    QVERIFY(SetupPostgreSQL(ziel).isVollstaendig());
    QCOMPARE(QDir(pfad(QStringLiteral("ziel"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), neben);
    QCOMPARE(QDir(pfad(QStringLiteral("anders"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), neben);
    QVERIFY(SetupPostgreSQL(anders).isMarkerVon(anders));
    QCOMPARE(SetupPostgreSQL::getRegistrierterOrdner(), anders);
    // Every table and row the user had, with the server started by hand.
    QVERIFY(SetupPostgreSQL(anders).stoppe());
    QVERIFY(SetupPostgreSQL(ziel).starte());
    QCOMPARE(zaehle(ziel), erwartet);
}

// A replacement whose new database fails while a program of its server
// keeps working in the folder (it does not stop within the time limit):
// nothing moves, the old database waits whole beside it, and the user reads
// where it lies and what to do. Once that program has ended, the next start
// puts the old database back, and it runs with everything the user had.
void TestSetupZustaende::neuerServerStopptNicht()
{
    const QString ziel = pfad(QStringLiteral("ziel/PostgreSQL"));
    if (!legeAlteDatenbankAn(ziel))
        return;
    QDir(pfad(QStringLiteral("quelle"))).removeRecursively();
    baueDatenbankPaket(PostgreSQLTestHilfe::getFreierPort());
    // In place of "initdb": a process of the server's that outlives it in the
    // folder (its command names the data folder), and a failure.
    const QString initdb = pfad(QStringLiteral("quelle/PostgreSQL/bin/initdb"));
    QVERIFY(QFile::remove(initdb));
    QVERIFY(ausfuehrbar(initdb, "#!/bin/sh\n" + sturerServerBefehl("$(pwd)/data") + "\n" + warteAufSturenServer()
                                    + "\nexit 1\n"));
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    // The wait for that process is cut short once the run has begun it.
    KurzesZeitLimit kurz(*setup, QStringLiteral("Die bisherige Datenbank wird wiederhergestellt"), ziel);
    ersetzeDatenbank(*setup, ziel);
    kurz.ende();
    // The user reads why the old database is not back, and where it lies.
    const QString nativ = QDir::toNativeSeparators(ziel);
    QVERIFY2(m_boxen.size() == 1, qPrintable(m_boxen.join(QStringLiteral("\n--\n"))));
    QVERIFY2(m_boxen.first().startsWith(QStringLiteral("Die PostgreSQL-Datenbank konnte nicht eingerichtet werden.\n")),
             qPrintable(m_boxen.first()));
    QVERIFY2(m_boxen.first().contains(QStringLiteral(" zurückgelegt, weil sich der Datenbankserver der neuen Datenbank "
                                                     "in %1 nicht stoppen ließ")
                                          .arg(nativ)),
             qPrintable(m_boxen.first()));
    const QStringList daneben = beiseiteListe();
    QCOMPARE(daneben.size(), 1);
    const QString alt = pfad(QStringLiteral("ziel/") + daneben.first().section(QLatin1Char(':'), 0, 0));
    const QString hinweis =
        QStringLiteral("\n\nDie bisherige Datenbank liegt unverändert in %1. Das Setup hat sie nicht an ihren Platz %2 "
                       "zurückgelegt, weil sich der Datenbankserver der neuen Datenbank in %2 nicht stoppen ließ; einen "
                       "Ordner, in dem noch ein Programm arbeitet, verschiebt es nicht. Beenden Sie diesen Server (was "
                       "das Setup dazu fand, steht unten) und starten Sie das Setup danach erneut: Dann legt es die "
                       "bisherige Datenbank zurück.\n\nDer Datenbankserver konnte nicht gestoppt werden.\nDiese "
                       "Prozesse arbeiten nach 1 Sekunden noch im Ordner %2: ")
            .arg(QDir::toNativeSeparators(alt), nativ);
    QVERIFY2(m_boxen.first().contains(hinweis), qPrintable(m_boxen.first()));
    // Nothing moved: the old database beside, whole, and the new one in
    // place with the program still at work in it.
    QCOMPARE(daneben.first().section(QLatin1Char(':'), 1), QStringLiteral(" bisher ganz"));
    const QList<qint64> stur = sturerServer(ziel);
    QCOMPARE(stur.size(), 1);
    QVERIFY2(m_boxen.first().endsWith(hinweis + QString::number(stur.first())), qPrintable(m_boxen.first()));
    QVERIFY(QFileInfo::exists(alt + QStringLiteral("/data/PG_VERSION")));
    QVERIFY(SetupPostgreSQL(ziel).isUnvollstaendig());
    const QString text = finishText(setup->getInstallPage());
    QVERIFY2(text.contains(QStringLiteral("Nicht installiert werden konnte: PostgreSQL")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("unverändert erhalten und kann weiter verwendet werden")), qPrintable(text));
    setup.reset();

    // The user ends that program (and what it started) and starts the assistant again.
    for (const qint64 pid : SetupPlattform::findeProzesseIn(ziel, true))
        ::kill(pid_t(pid), SIGKILL);
    QTRY_VERIFY(SetupPlattform::findeProzesseIn(ziel, true).isEmpty());
    m_boxen.clear();
    setup = starteInstallation();
    QVERIFY(setup);
    // Its server was stopped before that run, and stays so until the user starts it.
    QCOMPARE(m_boxen, QStringList{QStringLiteral("Ein früherer Lauf des Setups wurde abgebrochen, während er die "
                                                 "Datenbank in %1 ersetzte. Die bisherige Datenbank, die er bis zum "
                                                 "Ende aufbewahrt hatte, liegt wieder an ihrem Platz; sie ist "
                                                 "unverändert. Ihr Datenbankserver war schon vor dem abgebrochenen "
                                                 "Lauf gestoppt; das Setup hat ihn nicht gestartet.")
                                      .arg(nativ)});
    setup.reset();
    QVERIFY(!SetupPostgreSQL(ziel).isLaufend());
    QVERIFY(SetupDienst(QStringLiteral("PostgreSQL")).start());
    pruefeAlteDatenbank(ziel);
    SetupDienst(QStringLiteral("PostgreSQL")).stop();
}

// The service's record of the database server ("Laeuft=" in Dienste.ini)
// as a run cut off between the server's start or stop and its record left
// it: saying that no server runs while it does, or the other way round. The
// next start of the assistant, cancelled on its first page, records what runs.
void TestSetupZustaende::dienstEintragFolgtServer_data()
{
    QTest::addColumn<bool>("laeuft");

    QTest::newRow("server runs, recorded as stopped") << true;
    QTest::newRow("server stopped, recorded as running") << false;
}

void TestSetupZustaende::dienstEintragFolgtServer()
{
    QFETCH(bool, laeuft);

    const QString ziel = pfad(QStringLiteral("ziel/PostgreSQL"));
    if (!legeAlteDatenbankAn(ziel))
        return;
    SetupPostgreSQL server(ziel);
    if (laeuft)
        QVERIFY2(server.starte(), qPrintable(server.getFehler()));
    {
        QSettings dienste(pfad(QStringLiteral("system/Vellgrund/Dienste.ini")), QSettings::IniFormat);
        dienste.setValue(QStringLiteral("PostgreSQL/Laeuft"), !laeuft);
    }
    {
        std::unique_ptr<Setup> setup = starteInstallation();
        QVERIFY(setup);
        QTest::mouseClick(setup->button(QWizard::CancelButton), Qt::LeftButton);
    }
    QCOMPARE(ini(QStringLiteral("system/Vellgrund/Dienste.ini"), QStringLiteral("PostgreSQL/Laeuft")),
             laeuft ? QStringLiteral("true") : QStringLiteral("false"));
    // Nothing was started or stopped for it.
    QCOMPARE(server.isLaufend(), laeuft);
    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QStringLiteral("\n--\n"))));
    server.stoppe();
}

QTEST_MAIN(TestSetupZustaende)
#include "tst_setupzustaende.moc"
