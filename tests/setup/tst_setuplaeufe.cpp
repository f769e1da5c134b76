#include "setup/dlgcodeeingabe.h"
#include "setup/setup.h"
#include "setup/setupdienst.h"
#include "setup/setuplauf.h"
#include "setup/setuppostgresql.h"
#include "setup/setupressourcen.h"
#include "setup/setupverzeichnisse.h"
#include "setup/widwizdirectory.h"
#include "setup/widwizinstall.h"
#include "setup/widwizlizenz.h"
#include "utils/tzlog.h"
#include "setup/widwizuninstall.h"
#include "tests/setup/postgresqltesthilfe.h"
#include "tests/setup/setuplaufbasis.h"
#include "tests/support/logmitschnitt.h"
#include "tests/setup/setuptesthilfe.h"
#include "tests/support/testenv.h"
#include "tests/support/widgeteingabe.h"
#include "utils/db/dbschema.h"
#include "utils/tzlogfile.h"
#include "utils/tzmeldung.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

// The install and uninstall runs of the assistant as the user starts them
// from the wizard: the client, an app of each product and Kesvan with its
// services installed into and removed from temporary folders, with the
// platform's stand-ins for the uninstall entries and the services, the
// shortcut scripts beside the assistant and its message boxes answered by a
// hook; and the database server installed with the system's real PostgreSQL
// programs (cluster up, Kesvan database with every table), then removed
// again after the typed confirmation. Folders that are not the product's own
// and clusters the assistant did not make are never deleted.
class TestSetupLaeufe : public SetupLaufBasis
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void installiereClient();
    void installiereClientGesperrt();
    void aktualisierungUnterbrochen_data();
    void aktualisierungUnterbrochen();
    void aktualisierungBehaeltVerstecktes();
    void aktualisierungUeberLink();
    void aktualisierungBehaeltFremde();
    void fremderOrdnerMitProgramm_data();
    void fremderOrdnerMitProgramm();
    void fremderOrdnerGeloescht();
    void geloeschtNurGezeigtes();
    void fremderOrdnerVieleEintraege_data();
    void fremderOrdnerVieleEintraege();
    void eigenerOrdnerSchreibgeschuetzt();
    void abschluss_data();
    void abschluss();
    void fensterTitel();
    void deinstallationNimmtEintraegeZuerst();
    void deinstalliereBehaeltFremde();
    void deinstallationLegtZurueck();
    void protokollNachDerFrage_data();
    void protokollNachDerFrage();
    void ohneAdministratorProtokoll();
    void deinstallationBenenntZurueck_data();
    void deinstallationBenenntZurueck();
    void laufOhneSackgasse();
    void zweiteInstallation();
    void datenbankOhneAdministrator();
    void gestoppterServerBleibt_data();
    void gestoppterServerBleibt();
    void halbeDatenbankStopptNicht();
    void halbeDatenbankNebenLaufendemErsatz();
    void laufenderClient();
    void einstellungenOhneRechte_data();
    void einstellungenOhneRechte();
    void installiereKesvanApp();
    void installiereKesvan_data();
    void installiereKesvan();
    void installiereKesvanAnOrt();
    void deinstalliereClient();
    void deinstalliereKopie_data();
    void deinstalliereKopie();
    void deinstalliereKesvan();
    void deinstalliereAppNurSich();
    void datenbankLebenslauf();
    void datenbankPortBelegt();
    void datenbankServerStopptNicht();
    void datenbankFremdesVerzeichnis();
    void datenbankOhneInitdb();
    void datenbankAnderesVerzeichnis();
    void datenbankOrdnerUnerreichbar();
    void datenbankOrdnerUnerreichbarOhneAdministrator();
    void abbruchImProtokoll();
    void datenbankBestaetigungAbgelehnt_data();
    void datenbankBestaetigungAbgelehnt();
    void datenbankZweiteBestaetigung_data();
    void datenbankZweiteBestaetigung();
    void verknuepfungen();
    void probepaket();
    void probepaketMitDatenbank();

private:
    // Installs the database below the folder privat, closed to the server's
    // account: the run refuses it before it copies anything, in one box.
    void installiereUnerreichbar(std::unique_ptr<Setup> &setup, const QString &privat);
};

namespace {

using namespace SetupLaufHilfe;

// What a progress page shows while its run works, seen from the wizard's own
// event loop: each change of the task line, marked " [busy]" while the bar
// moves without an end. A step that holds the loop is never seen at all.
class SeitenBeobachter
{
public:
    explicit SeitenBeobachter(QWizardPage *seite)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, seite] {
            const QLabel *task = seite->findChild<QLabel *>(QStringLiteral("Lblv_task"));
            const QProgressBar *balken = seite->findChild<QProgressBar *>(QStringLiteral("Progress"));
            if (!task->isVisible())
                return;
            const bool beschaeftigt = balken->isVisible() && balken->maximum() == 0;
            const QString zustand = task->text() + (beschaeftigt ? QStringLiteral(" [busy]") : QString());
            if (m_gesehen.isEmpty() || m_gesehen.last() != zustand) {
                m_gesehen << zustand;
                if (beschaeftigt && m_beiBeschaeftigt) {
                    auto aktion = std::move(m_beiBeschaeftigt);
                    m_beiBeschaeftigt = nullptr;
                    aktion();
                }
            }
        });
        m_timer.start(2);
    }
    // Runs once, when the bar is first seen busy.
    void beiBeschaeftigt(std::function<void()> aktion) { m_beiBeschaeftigt = std::move(aktion); }
    QStringList gesehen() const { return m_gesehen; }

private:
    QTimer m_timer;
    QStringList m_gesehen;
    std::function<void()> m_beiBeschaeftigt;
};

} // namespace

void TestSetupLaeufe::initTestCase()
{
    richteEin();
}

void TestSetupLaeufe::init()
{
    bereiteVor();
}

void TestSetupLaeufe::cleanup()
{
    raeumeAuf();
}

void TestSetupLaeufe::cleanupTestCase()
{
    beende();
}











void TestSetupLaeufe::installiereClient()
{
    lege({QStringLiteral("quelle/PelmoraKordo/bin/kordo.dll"), QStringLiteral("quelle/PelmoraKordo/data/codecs/iso.csv")});
    legeAlteInstallation(QStringLiteral("ziel/PelmoraKordo"),
                         {QStringLiteral("bin/alt.dll"), QStringLiteral("bin/pelmorakordo"),
                          QStringLiteral("alt/liesmich.txt")});
    QVERIFY(ausfuehrbar(pfad(QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")),
                        QStringLiteral("#!/bin/sh\npwd > '%1'\n").arg(pfad(QStringLiteral("gestartet"))).toUtf8()));
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    QVERIFY(setup->hasPelmoraKordoProduct());

    waehleZiel(*setup, Setup::PelmoraKordoEulaPageId, pfad(QStringLiteral("ziel/PelmoraKordo")));
    WidWizDirectory *verzeichnis = setup->getPelmoraKordoDirectoryPage();
    QCheckBox *starten = verzeichnis->findChild<QCheckBox *>(QStringLiteral("Check_exec_application"));
    QVERIFY(starten);
    starten->setChecked(true);
    // The run starts the client; the finish page stays readable until the
    // wizard closes itself after its delay (it does not end the program's
    // event loop at once). What the user sees is taken when the wizard
    // presses its Finish button.
    SetupLauf::setEndVerzoegerung(300);
    QString textBeimSchliessen;
    QStringList gestartetBeimSchliessen;
    connect(setup->button(QWizard::FinishButton), &QAbstractButton::pressed, this, [&] {
        textBeimSchliessen = finishText(setup->getInstallPage());
        gestartetBeimSchliessen = SetupLauf::getGestarteteProgramme();
        WidgetEingabe::bild(setup.get(), QStringLiteral("setup_installiert"));
    });
    bool geschlossen = false;
    connect(setup.get(), &QDialog::finished, this, [&geschlossen] {
        geschlossen = true;
        QCoreApplication::exit(0);
    });
    QTimer::singleShot(0, setup.get(), [this, &setup] { weiter(*setup); });
    QTimer notbremse;
    notbremse.setSingleShot(true);
    connect(&notbremse, &QTimer::timeout, this, [] { QCoreApplication::exit(99); });
    notbremse.start(30000);
    const int ergebnis = QCoreApplication::exec();
    notbremse.stop();
    SetupLauf::setEndVerzoegerung(20);
    QCOMPARE(ergebnis, 0);
    QVERIFY(geschlossen);

    QCOMPARE(setup->currentId(), int(Setup::InstallPageId));
    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QLatin1Char('\n'))));
    const QString ziel = pfad(QStringLiteral("ziel/PelmoraKordo"));
    QVERIFY(QFile::exists(ziel + QStringLiteral("/bin/kordo.dll")));
    QVERIFY(QFile::exists(ziel + QStringLiteral("/data/codecs/iso.csv")));
    // The previous installation kept no record of its files: only what the
    // new one brings is replaced, anything else might be the user's and stays.
    QCOMPARE(leseDatei(ziel + QStringLiteral("/bin/alt.dll")), QStringLiteral("alt.dll\n"));
    QCOMPARE(leseDatei(ziel + QStringLiteral("/alt/liesmich.txt")), QStringLiteral("liesmich.txt\n"));
    QVERIFY(QFileInfo(ziel + QStringLiteral("/bin/pelmorakordo")).isExecutable());
    QCOMPARE(setupEinstellung(QStringLiteral("PelmoraKordoDirectory")), QDir::toNativeSeparators(ziel));
    QCOMPARE(skriptAufrufe(), QStringList{QStringLiteral("pklink ") + QDir::toNativeSeparators(ziel)});
    const QString registry = QStringLiteral("system/Vellgrund/Uninstall.ini");
    QCOMPARE(ini(registry, QStringLiteral("PelmoraKordo/DisplayName")), QStringLiteral("Pelmora kordo"));
    QCOMPARE(ini(registry, QStringLiteral("PelmoraKordo/InstallLocation")), QDir::toNativeSeparators(ziel));
    QCOMPARE(ini(registry, QStringLiteral("PelmoraKordo/DisplayIcon")),
             QDir::toNativeSeparators(ziel + QStringLiteral("/bin/pelmorakordo")));
    QVERIFY2(textBeimSchliessen.startsWith(QStringLiteral("Pelmora kordo wurde erfolgreich installiert")),
             qPrintable(textBeimSchliessen));
    QCOMPARE(gestartetBeimSchliessen.last(), ziel + QStringLiteral("/bin/pelmorakordo"));
    QVERIFY(setup->button(QWizard::BackButton)->isHidden());
    QVERIFY(setup->button(QWizard::CancelButton)->isHidden());
    QVERIFY(setup->button(QWizard::FinishButton)->isEnabled());
    // The client was started from its folder "bin".
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pfad(QStringLiteral("gestartet"))), 30000);
    QFile gestartet(pfad(QStringLiteral("gestartet")));
    QVERIFY(gestartet.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(gestartet.readAll()).trimmed(), ziel + QStringLiteral("/bin"));
}

void TestSetupLaeufe::installiereClientGesperrt()
{
    lege({QStringLiteral("quelle/PelmoraKordo/bin/kordo.dll")});
    legeAlteInstallation(QStringLiteral("ziel/PelmoraKordo"),
                         {QStringLiteral("bin/alt.dll"), QStringLiteral("bin/pelmorakordo")});
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    waehleZiel(*setup, Setup::PelmoraKordoEulaPageId, pfad(QStringLiteral("ziel/PelmoraKordo")));
    const QString bin = pfad(QStringLiteral("ziel/PelmoraKordo/bin"));
    QFile::setPermissions(bin, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        OhneDateiRechte ohneRechte;
        if (!OhneDateiRechte::wirkt(pfad(QStringLiteral("ziel"))))
            QSKIP("file permissions cannot be enforced here");
        weiter(*setup);
    }
    QFile::setPermissions(bin, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The old file stays, and so does everything else of the old installation.
    // An installation older than the record: what the new one does not bring
    // is carried over, and the box names the folder that refuses it in full.
    QCOMPARE(m_boxen, QStringList{QStringLiteral(
                          "Die Dateien von Pelmora kordo konnten nicht kopiert werden. Für das Verzeichnis %2 fehlt "
                          "die Schreibberechtigung. Darin liegt alt.dll, das nicht von der Installation stammt und "
                          "deshalb in die neue Installation übernommen wird; dazu muss das Setup es verschieben "
                          "dürfen. Geben Sie Ihrem Benutzerkonto Schreibrechte für %2 und starten Sie das Setup "
                          "erneut.\n\n"
                          "Die bisherige Installation in %1 ist unverändert erhalten und kann weiter verwendet "
                          "werden.").arg(QDir::toNativeSeparators(pfad(QStringLiteral("ziel/PelmoraKordo"))), bin)});
    QVERIFY(QFile::exists(bin + QStringLiteral("/alt.dll")));
    QVERIFY(!QFile::exists(bin + QStringLiteral("/kordo.dll")));
    QVERIFY(setupEinstellung(QStringLiteral("PelmoraKordoDirectory")).isEmpty());
    QVERIFY(skriptAufrufe().isEmpty());
    QVERIFY(ini(QStringLiteral("system/Vellgrund/Uninstall.ini"), QStringLiteral("PelmoraKordo/DisplayName")).isEmpty());
    // The page says that the chosen client failed, and waits for the user.
    const QString text = finishText(setup->getInstallPage());
    QVERIFY2(text.contains(QStringLiteral("Es wurde keine Komponente installiert.")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Nicht installiert werden konnte: Pelmora kordo")), qPrintable(text));
    QVERIFY(!setup->isEndeGeplant());
    QVERIFY(setup->isVisible());
}




void TestSetupLaeufe::aktualisierungUnterbrochen_data()
{
    QTest::addColumn<QString>("fall");
    QTest::addColumn<QString>("grund");

    QTest::newRow("file-size limit") << "limit"
                                     << "Das System hat das Schreiben der Datei %1/bin/gross.bin abgelehnt, weil die "
                                        "Datei größer ist, als die Dateigrößenbegrenzung dieses Benutzerkontos "
                                        "erlaubt (ulimit -f).";
    QTest::newRow("disk full before the copy") << "platte" << "Auf dem Datenträger von %2 ist nicht genug Platz frei";
    QTest::newRow("disk full during the copy")
        << "ENOSPC" << "Der Datenträger von %2 ist während des Kopierens voll geworden; die neuen Dateien brauchen dort "
                       "1,0 MB.";
    QTest::newRow("I/O error") << "EIO" << "Beim Schreiben der Datei %1/bin/gross.bin hat der Datenträger einen "
                                           "Ein-/Ausgabefehler gemeldet.";
    QTest::newRow("client running") << "laeuft"
                                    << "Pelmora kordo wurde nicht aktualisiert, weil das Programm noch läuft.";
    // The folder that refuses the change, in full, as the reason.
    QTest::newRow("old file cannot be deleted")
        << "gesperrt"
        << "Die Dateien von Pelmora kordo konnten nicht kopiert werden. Im Verzeichnis %2/PelmoraKordo/bin fehlen die "
           "Schreibberechtigungen.";
}

void TestSetupLaeufe::aktualisierungUnterbrochen()
{
    QFETCH(QString, fall);
    QFETCH(QString, grund);

    const bool echtePlatte = fall == QLatin1String("platte") && !m_kleinePlatte.isEmpty();
    const QString eltern = echtePlatte ? m_kleinePlatte : pfad(QStringLiteral("ziel"));
    const QString ziel = eltern + QStringLiteral("/PelmoraKordo");
    QDir(ziel).removeRecursively();
    installiereVersion(ziel, QStringLiteral("alt"));
    QProcess client;
    if (fall == QLatin1String("laeuft"))
        QVERIFY(starteClientProzess(client, ziel));
    const QMap<QString, QByteArray> vorher = abbild(ziel);
    const QString registry = leseDatei(pfad(QStringLiteral("system/Vellgrund/Uninstall.ini")));
    const QString einstellungen = leseDatei(pfad(QStringLiteral("system/Vellgrund/Setup.conf")));
    QVERIFY(!registry.isEmpty());
    QVERIFY(!einstellungen.isEmpty());
    QFile::remove(pfad(QStringLiteral("skripte.log")));

    // The new version: a program and one large file of 1 MiB.
    QVERIFY(ausfuehrbar(pfad(QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")), "#!/bin/sh\necho neu\n"));
    {
        QFile gross(pfad(QStringLiteral("quelle/PelmoraKordo/bin/gross.bin")));
        QVERIFY(gross.open(QIODevice::WriteOnly));
        QVERIFY(gross.write(QByteArray(1024 * 1024, 'x')) == 1024 * 1024);
    }
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    waehleZiel(*setup, Setup::PelmoraKordoEulaPageId, ziel);

    const QString bin = ziel + QStringLiteral("/bin");
    if (fall == QLatin1String("limit")) {
        rlimit vorherLimit{};
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &vorherLimit) == 0);
        rlimit limit = vorherLimit;
        limit.rlim_cur = 100 * 1024;
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &limit) == 0);
        weiter(*setup);
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &vorherLimit) == 0);
    } else if (fall == QLatin1String("laeuft")) {
        weiter(*setup);
        // The user was asked to end the client and gave up.
        QCOMPARE(m_boxen.size(), 2);
        QVERIFY2(m_boxen.first().startsWith(QStringLiteral("Pelmora kordo läuft noch aus dem Verzeichnis %1 (Prozess %2).")
                                                .arg(QDir::toNativeSeparators(ziel))
                                                .arg(client.processId())),
                 qPrintable(m_boxen.first()));
        m_boxen.removeFirst();
    } else if (fall == QLatin1String("gesperrt")) {
        QFile::setPermissions(bin, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        {
            OhneDateiRechte ohneRechte;
            if (!OhneDateiRechte::wirkt(pfad(QStringLiteral("ziel"))))
                QSKIP("file permissions cannot be enforced here");
            weiter(*setup);
        }
        QFile::setPermissions(bin, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                       | QFileDevice::ReadOther | QFileDevice::ExeOther);
    } else {
        int nummer = 0;
        if (fall == QLatin1String("ENOSPC") || fall == QLatin1String("platte"))
            nummer = ENOSPC;
        else if (fall == QLatin1String("EIO"))
            nummer = EIO;
        if (!echtePlatte) {
            SetupVerzeichnisse::setSchreibSeam([nummer](const QString &datei) {
                return datei.endsWith(QLatin1String("/gross.bin")) ? nummer : 0;
            });
        }
        weiter(*setup);
        SetupVerzeichnisse::setSchreibSeam(nullptr);
    }

    // The window is still there and tells what happened and that the old installation stands.
    QCOMPARE(setup->currentId(), int(Setup::InstallPageId));
    QCOMPARE(m_boxen.size(), 1);
    const QString box = m_boxen.first();
    const QString neuerOrdner = QStringLiteral(".PelmoraKordo.neu-");
    if (fall != QLatin1String("laeuft"))
        QVERIFY2(box.startsWith(QStringLiteral("Die Dateien von Pelmora kordo konnten nicht kopiert werden.")),
                 qPrintable(box));
    QString erwartet = grund;
    if (erwartet.contains(QStringLiteral("%1")))
        erwartet = erwartet.left(erwartet.indexOf(QStringLiteral("%1")));
    erwartet.replace(QStringLiteral("%2"), QDir::toNativeSeparators(eltern));
    QVERIFY2(box.contains(erwartet), qPrintable(box + QStringLiteral("\n-- expected: ") + erwartet));
    if (fall == QLatin1String("limit") || fall == QLatin1String("EIO"))
        QVERIFY2(box.contains(neuerOrdner) && box.contains(QStringLiteral("/bin/gross.bin")), qPrintable(box));
    if (fall == QLatin1String("platte"))
        QVERIFY2(box.contains(QStringLiteral("werden 1,0 MB benötigt, frei sind nur")), qPrintable(box));
    // The room measured before a copy that the disk cut off is no longer there: no figure of it.
    if (fall == QLatin1String("ENOSPC"))
        QVERIFY2(!box.contains(QStringLiteral("frei sind")), qPrintable(box));
    if (fall == QLatin1String("platte") || fall == QLatin1String("ENOSPC"))
        QVERIFY2(box.contains(QStringLiteral("Schaffen Sie dort Platz")), qPrintable(box));
    // The bar does not stand at its end after a copy that failed.
    const QProgressBar *balken = setup->getInstallPage()->findChild<QProgressBar *>(QStringLiteral("Progress"));
    QVERIFY(balken->value() < balken->maximum() || balken->maximum() == 0);
    QVERIFY2(box.endsWith(QStringLiteral("Die bisherige Installation in %1 ist unverändert erhalten und kann weiter "
                                         "verwendet werden.")
                              .arg(QDir::toNativeSeparators(ziel))),
             qPrintable(box));
    const QString text = finishText(setup->getInstallPage());
    WidgetEingabe::bild(setup.get(), QStringLiteral("setup_aktualisierung_") + fall);
    QVERIFY2(text.contains(QStringLiteral("Die bisherige Installation ist unverändert erhalten und kann weiter "
                                          "verwendet werden: Pelmora kordo")),
             qPrintable(text));

    // The log tells the target, the steps, the reason and the result.
    QFile log(TzLogFile::instance()->getDateiPfad());
    QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.fileName()));
    const QString protokoll = QString::fromUtf8(log.readAll());
    const QString lauf = protokoll.mid(protokoll.lastIndexOf(QStringLiteral("Installation aus dem Paket")));
    for (const QString &zeile :
         {QStringLiteral("Zielverzeichnis: "), QDir::toNativeSeparators(ziel),
          // While the client runs, nothing is copied.
          fall == QLatin1String("laeuft") ? QStringLiteral("Schritt: Das Verzeichnis für Pelmora kordo wird geprüft")
                                          : QStringLiteral("Schritt: Dateien für Pelmora kordo werden kopiert"),
          QStringLiteral("Fehlermeldung: ") + box,
          QStringLiteral("Installation beendet: nichts installiert: nicht installiert: Pelmora kordo")})
        QVERIFY2(lauf.contains(zeile), qPrintable(zeile + QStringLiteral("\n--- not in ---\n") + lauf));
    // The reason in words, not as a number.
    QVERIFY2(lauf.contains(QStringLiteral("Installation nicht ersetzt: ") + QDir::toNativeSeparators(ziel)
                           + QStringLiteral(": Grund: "))
                 || fall == QLatin1String("laeuft"),
             qPrintable(lauf));
    QVERIFY2(!lauf.contains(QRegularExpression(QStringLiteral("Grund \\d"))), qPrintable(lauf));

    // The old installation: every file as it was, nothing left beside it, its entries unchanged, and it runs.
    QCOMPARE(abbild(ziel), vorher);
    QCOMPARE(leseDatei(pfad(QStringLiteral("system/Vellgrund/Uninstall.ini"))), registry);
    QCOMPARE(leseDatei(pfad(QStringLiteral("system/Vellgrund/Setup.conf"))), einstellungen);
    QVERIFY(skriptAufrufe().isEmpty());
    QProcess alt;
    alt.start(bin + QStringLiteral("/pelmorakordo"), QStringList());
    QVERIFY(alt.waitForFinished(10000));
    QCOMPARE(alt.readAllStandardOutput().trimmed(), QByteArray("alt"));
    setup.reset();
    if (client.state() != QProcess::NotRunning) {
        client.kill();
        client.waitForFinished();
    }
    QDir(ziel).removeRecursively();
}


void TestSetupLaeufe::einstellungenOhneRechte_data()
{
    QTest::addColumn<bool>("voll");
    QTest::addColumn<QString>("grund");

    QTest::newRow("no rights") << false << QStringLiteral("konnten wegen fehlender Schreibrechte nicht gespeichert werden.");
    QTest::newRow("disk full") << true << QStringLiteral("konnten nicht gespeichert werden, weil der Datenträger voll ist.");
}

void TestSetupLaeufe::einstellungenOhneRechte()
{
    QFETCH(bool, voll);
    QFETCH(QString, grund);

    // The client goes into the chosen folder, but the settings for all users
    // cannot be written (a user without administrator rights, or a full
    // disk), and the user reads why and what that means.
    if (voll && m_kleinePlatte.isEmpty())
        QSKIP("no small disk of its own here");
    (*m_plattform)->administrator = voll;
    lege({QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")});
    const QString wurzel = voll ? m_kleinePlatte : pfad(QStringLiteral("system"));
    const QString system = wurzel + QStringLiteral("/Vellgrund");
    QVERIFY(QDir().mkpath(system));
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::SystemScope, wurzel);
    (*m_plattform)->registryPfad = system + QStringLiteral("/Uninstall.ini");
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    const QString ziel = pfad(QStringLiteral("ziel/PelmoraKordo"));
    waehleZiel(*setup, Setup::PelmoraKordoEulaPageId, ziel);
    if (voll) {
        // The disk of the settings fills up before they are written.
        QFile fueller(m_kleinePlatte + QStringLiteral("/fueller"));
        QVERIFY(fueller.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (fueller.write(block) == block.size()) {
        }
        fueller.close();
        weiter(*setup);
        QFile::remove(fueller.fileName());
    } else {
        QVERIFY(QFile::setPermissions(system, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                  | QFileDevice::ExeOther));
        {
            OhneDateiRechte ohneRechte;
            if (!OhneDateiRechte::wirkt(m_wurzel))
                QSKIP("file permissions cannot be enforced here");
            weiter(*setup);
        }
        QVERIFY(QFile::setPermissions(system, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::SystemScope, pfad(QStringLiteral("system")));
    (*m_plattform)->registryPfad = pfad(QStringLiteral("system/Vellgrund/Uninstall.ini"));
    QDir(system).removeRecursively();
    QCOMPARE(setup->currentId(), int(Setup::InstallPageId));
    QVERIFY(QFile::exists(ziel + QStringLiteral("/bin/pelmorakordo")));
    // Said on the last page itself, with its reason; no box after it.
    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QStringLiteral("\n--\n"))));
    const QString text = finishText(setup->getInstallPage());
    QVERIFY2(text.startsWith(QStringLiteral("Pelmora kordo wurde erfolgreich")), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral(
                 "\n\nDie Einstellungen für alle Benutzer dieses Computers in %1 %2 Das bedeutet: Pelmora kordo "
                 "erscheint nicht in der Liste der installierten Programme, und das nächste Setup schlägt das "
                 "gewählte Verzeichnis nicht von selbst vor. Die Installation selbst ist vollständig und kann "
                 "verwendet werden; entfernen lässt sie sich mit dem Programm „uninstall“ in ihrem Ordner "
                 "„bin“.")
                               .arg(system, grund)),
             qPrintable(text));
}

void TestSetupLaeufe::laufenderClient()
{
    const QString ziel = pfad(QStringLiteral("ziel/PelmoraKordo"));
    installiereVersion(ziel, QStringLiteral("alt"));
    QProcess client;
    QVERIFY(starteClientProzess(client, ziel));
    // A lock of a client that is gone, and one of a client of another folder, do not count.
    QProcess anderer;
    QVERIFY(starteClientProzess(anderer, pfad(QStringLiteral("quelle/PelmoraKordo")),
                                QStringLiteral("PelmoraKordo_anderer")));
    {
        QFile weg(pfad(QStringLiteral("tmp/Vellgrund/PelmoraKordo_weg")));
        QVERIFY(weg.open(QIODevice::WriteOnly));
        weg.write("4194305\npelmorakordo\nkasse2\n");
    }
    QCOMPARE(SetupLauf::findeLaufendeClients(QDir(ziel)), QList<qint64>{client.processId()});

    // The uninstall refuses while the client runs: folder and entries stay.
    {
        std::unique_ptr<Setup> setup = starteDeinstallation(QStringLiteral("PelmoraKordo"), ziel);
        QVERIFY(setup);
        weiter(*setup);
        QCOMPARE(m_boxen.size(), 2);
        QVERIFY2(m_boxen.first().startsWith(QStringLiteral("Pelmora kordo läuft noch")), qPrintable(m_boxen.first()));
        QCOMPARE(m_boxen.last(), QStringLiteral("Pelmora kordo wurde nicht deinstalliert, weil das Programm noch läuft. "
                                                "Die Installation in %1 ist unverändert erhalten.")
                                     .arg(QDir::toNativeSeparators(ziel)));
        QVERIFY(QFile::exists(ziel + QStringLiteral("/bin/pelmorakordo")));
        QCOMPARE(ini(QStringLiteral("system/Vellgrund/Uninstall.ini"), QStringLiteral("PelmoraKordo/DisplayName")),
                 QStringLiteral("Pelmora kordo"));
        QVERIFY(skriptAufrufe().isEmpty());
    }

    // The update waits: the user ends the client and tries again, and the update goes through.
    m_boxen.clear();
    QVERIFY(ausfuehrbar(pfad(QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")), "#!/bin/sh\necho neu\n"));
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    waehleZiel(*setup, Setup::PelmoraKordoEulaPageId, ziel);
    m_antwortLaeuft = 0;
    m_beiLaeuft = [&client] {
        client.kill();
        client.waitForFinished();
    };
    weiter(*setup);
    QCOMPARE(m_boxen.size(), 1);
    QVERIFY2(m_boxen.first().startsWith(QStringLiteral("Pelmora kordo läuft noch")), qPrintable(m_boxen.first()));
    QVERIFY(finishText(setup->getInstallPage()).startsWith(QStringLiteral("Pelmora kordo wurde erfolgreich")));
    QCOMPARE(leseDatei(ziel + QStringLiteral("/bin/pelmorakordo")), QStringLiteral("#!/bin/sh\necho neu\n"));
    anderer.kill();
    anderer.waitForFinished();
}

void TestSetupLaeufe::aktualisierungBehaeltVerstecktes()
{
    // An update replaces the folder of the old version as a whole: the files
    // it brought are gone, what the user put into it (hidden or not) stays,
    // and nothing is left beside it.
    const QString ziel = pfad(QStringLiteral("ziel/PelmoraKordo"));
    installiereVersion(ziel, QStringLiteral("alt"));
    lege({QStringLiteral("ziel/PelmoraKordo/bin/nur-alt.dll"), QStringLiteral("ziel/PelmoraKordo/.eigenes/notiz.txt")});
    QVERIFY(ausfuehrbar(pfad(QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")), "#!/bin/sh\necho neu\n"));
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    waehleZiel(*setup, Setup::PelmoraKordoEulaPageId, ziel);
    // The page is up and answers while the old folder is checked and taken away.
    SeitenBeobachter beobachter(setup->getInstallPage());
    weiter(*setup);
    QVERIFY2(beobachter.gesehen().contains(QStringLiteral("Dateien für Pelmora kordo werden kopiert... [busy]")),
             qPrintable(beobachter.gesehen().join(QLatin1Char('|'))));
    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QLatin1Char('\n'))));
    const QMap<QString, QByteArray> nachher = abbild(ziel);
    QCOMPARE(nachher.keys(), (QStringList{QStringLiteral("/.eigenes/notiz.txt"), QStringLiteral("/Installation.lst"),
                                          QStringLiteral("/bin/nur-alt.dll"), QStringLiteral("/bin/pelmorakordo"),
                                          QStringLiteral("/data/codecs/iso.csv"),
                                          QStringLiteral("daneben:PelmoraKordo")}));
    QCOMPARE(nachher.value(QStringLiteral("/bin/pelmorakordo")), QByteArray("#!/bin/sh\necho neu\n"));
    QVERIFY(QFileInfo(ziel + QStringLiteral("/bin/pelmorakordo")).isExecutable());
    // Others may run the installed client: the folder is not the private one of a temporary folder.
    QVERIFY(QFileInfo(ziel).permissions() & QFileDevice::ExeOther);
}

void TestSetupLaeufe::aktualisierungUeberLink()
{
    // The product folder is a link to the real folder elsewhere: the link
    // stays, the real folder gets the new files, and the folder the old one
    // was swapped with is gone without reaching through the link.
    lege({QStringLiteral("echt/PelmoraKordo/bin/alt.dll"), QStringLiteral("echt/PelmoraKordo/bin/pelmorakordo"),
          QStringLiteral("echt/daneben.txt")});
    QVERIFY(QFile::setPermissions(pfad(QStringLiteral("echt/PelmoraKordo")),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                      | QFileDevice::ReadGroup | QFileDevice::ExeGroup));
    QVERIFY(QDir().mkpath(pfad(QStringLiteral("ziel"))));
    const QString ziel = pfad(QStringLiteral("ziel/PelmoraKordo"));
    QVERIFY(QFile::link(pfad(QStringLiteral("echt/PelmoraKordo")), ziel));
    // An installation older than the record: its uninstall entry names the link.
    legeAlteInstallation(QStringLiteral("ziel/PelmoraKordo"), {});
    QVERIFY(ausfuehrbar(pfad(QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")), "#!/bin/sh\necho neu\n"));
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    waehleZiel(*setup, Setup::PelmoraKordoEulaPageId, ziel);
    weiter(*setup);
    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QLatin1Char('\n'))));
    QVERIFY(QFileInfo(ziel).isSymLink());
    // Without a record of the old installation only what the new one brings is
    // replaced: its other file might be the user's and stays.
    QCOMPARE(abbild(pfad(QStringLiteral("echt/PelmoraKordo"))).keys(),
             (QStringList{QStringLiteral("/Installation.lst"), QStringLiteral("/bin/alt.dll"),
                          QStringLiteral("/bin/pelmorakordo"), QStringLiteral("daneben:PelmoraKordo"),
                          QStringLiteral("daneben:daneben.txt")}));
    // The rights of the old folder are those of the new one.
    QCOMPARE(QFileInfo(pfad(QStringLiteral("echt/PelmoraKordo"))).permissions() & ~QFileDevice::Permissions(0x0f00),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                 | QFileDevice::ExeGroup);
    QCOMPARE(QDir(pfad(QStringLiteral("ziel"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("PelmoraKordo")});
}

void TestSetupLaeufe::aktualisierungBehaeltFremde()
{
    // What the user put into the program folder, hidden or not, in folders
    // of the installation or of their own, is carried over byte for byte; of
    // the previous installation only what it brought is replaced or removed.
    const QString ziel = pfad(QStringLiteral("ziel/PelmoraKordo"));
    installiereVersion(ziel, QStringLiteral("alt"));
    lege({QStringLiteral("ziel/PelmoraKordo/notizen.txt"), QStringLiteral("ziel/PelmoraKordo/eigene/vorlage.csv"),
          QStringLiteral("ziel/PelmoraKordo/data/lokal.ini"), QStringLiteral("ziel/PelmoraKordo/.eigenes/notiz.txt"),
          QStringLiteral("ziel/PelmoraKordo/bin/plugin-eigen.so"), QStringLiteral("ziel/PelmoraKordo/bin/neu.dll"),
          QStringLiteral("ziel/PelmoraKordo/leer/")});
    const QMap<QString, QByteArray> vorher = abbild(ziel);
    // The new version brings a library of its own and no longer the codec table.
    QVERIFY(QDir(pfad(QStringLiteral("quelle/PelmoraKordo"))).removeRecursively());
    QVERIFY(ausfuehrbar(pfad(QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")), "#!/bin/sh\necho neu\n"));
    lege({QStringLiteral("quelle/PelmoraKordo/bin/neu.dll")});
    QFile neuDll(pfad(QStringLiteral("quelle/PelmoraKordo/bin/neu.dll")));
    QVERIFY(neuDll.open(QIODevice::WriteOnly));
    neuDll.write("neue Bibliothek\n");
    neuDll.close();

    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    waehleZiel(*setup, Setup::PelmoraKordoEulaPageId, ziel);
    weiter(*setup);
    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QLatin1Char('\n'))));
    QVERIFY(finishText(setup->getInstallPage()).startsWith(QStringLiteral("Pelmora kordo wurde erfolgreich")));

    const QMap<QString, QByteArray> nachher = abbild(ziel);
    QCOMPARE(nachher.keys(),
             (QStringList{QStringLiteral("/.eigenes/notiz.txt"), QStringLiteral("/Installation.lst"),
                          QStringLiteral("/bin/neu.dll"), QStringLiteral("/bin/neu.dll.bisher"),
                          QStringLiteral("/bin/pelmorakordo"), QStringLiteral("/bin/plugin-eigen.so"),
                          QStringLiteral("/data/lokal.ini"), QStringLiteral("/eigene/vorlage.csv"),
                          QStringLiteral("/notizen.txt"), QStringLiteral("daneben:PelmoraKordo")}));
    for (const QString &eigene : {QStringLiteral("/.eigenes/notiz.txt"), QStringLiteral("/bin/plugin-eigen.so"),
                                  QStringLiteral("/data/lokal.ini"), QStringLiteral("/eigene/vorlage.csv"),
                                  QStringLiteral("/notizen.txt")})
        QCOMPARE(nachher.value(eigene), vorher.value(eigene));
    // The user's file that stood where the new version brings one is kept beside it.
    QCOMPARE(nachher.value(QStringLiteral("/bin/neu.dll.bisher")), vorher.value(QStringLiteral("/bin/neu.dll")));
    QCOMPARE(nachher.value(QStringLiteral("/bin/neu.dll")), QByteArray("neue Bibliothek\n"));
    QCOMPARE(nachher.value(QStringLiteral("/bin/pelmorakordo")), QByteArray("#!/bin/sh\necho neu\n"));
    QVERIFY(QFileInfo(ziel + QStringLiteral("/leer")).isDir());
    // The record lists what this installation brought, nothing of the user's,
    // names the folder it was made for, and notes the user's file it
    // renamed, which gets its name back once the installation is gone.
    QCOMPARE(nachher.value(QStringLiteral("/Installation.lst")),
             QByteArray("#Vellgrund-Setup PelmoraKordo\nbin/\nbin/neu.dll\nbin/pelmorakordo\n/ort ")
                 + QFile::encodeName(ziel) + "\n/umbenannt bin/neu.dll.bisher\n");
}

void TestSetupLaeufe::fremderOrdnerMitProgramm_data()
{
    QTest::addColumn<QString>("eintrag");
    QTest::addColumn<QString>("liste");
    QTest::addColumn<bool>("installation");

    // A branch's start script in "bin" makes no installation.
    QTest::newRow("nur das Programm") << QString() << QString() << false;
    QTest::newRow("Eintrag einer anderen Installation") << "ziel/Anderswo" << QString() << false;
    QTest::newRow("Liste eines anderen Produkts") << QString() << "#Vellgrund-Setup KesvanApp\nbin/\n" << false;
    QTest::newRow("fremde Liste") << QString() << "bin/\nbin/pelmorakordo\n" << false;
    // An installation older than the record, known by its uninstall entry.
    QTest::newRow("Eintrag nennt den Ordner") << "ziel/PelmoraKordo" << QString() << true;
    QTest::newRow("eigene Liste") << QString() << "#Vellgrund-Setup PelmoraKordo\nbin/\nbin/pelmorakordo\n" << true;
}

void TestSetupLaeufe::fremderOrdnerMitProgramm()
{
    QFETCH(QString, eintrag);
    QFETCH(QString, liste);
    QFETCH(bool, installation);

    const QString ziel = pfad(QStringLiteral("ziel/PelmoraKordo"));
    lege({QStringLiteral("ziel/PelmoraKordo/bin/pelmorakordo"), QStringLiteral("ziel/PelmoraKordo/notizen.txt"),
          QStringLiteral("ziel/PelmoraKordo/Preise/liste.csv"), QStringLiteral("quelle/PelmoraKordo/data/x.csv")});
    QVERIFY(ausfuehrbar(pfad(QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")), "#!/bin/sh\necho neu\n"));
    if (!eintrag.isEmpty()) {
        QSettings registry(pfad(QStringLiteral("system/Vellgrund/Uninstall.ini")), QSettings::IniFormat);
        registry.setValue(QStringLiteral("PelmoraKordo/InstallLocation"), QDir::toNativeSeparators(pfad(eintrag)));
    }
    if (!liste.isEmpty()) {
        QFile datei(ziel + QStringLiteral("/Installation.lst"));
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write(liste.toUtf8());
    }
    const QMap<QString, QByteArray> vorher = abbild(ziel);
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    waehleZiel(*setup, Setup::PelmoraKordoEulaPageId, ziel);
    weiter(*setup);

    if (!installation) {
        // Asked as for any folder with other files; kept, it stays byte for byte.
        QCOMPARE(m_boxen.size(), 1);
        QVERIFY2(m_boxen.first().startsWith(QStringLiteral("Das Verzeichnis %1 enthält keine Installation von Pelmora "
                                                           "kordo, sondern andere Dateien:")
                                                .arg(QDir::toNativeSeparators(ziel))),
                 qPrintable(m_boxen.first()));
        QCOMPARE(abbild(ziel), vorher);
        QVERIFY(!finishText(setup->getInstallPage()).startsWith(QStringLiteral("Pelmora kordo wurde erfolgreich")));
        return;
    }
    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QLatin1Char('\n'))));
    const QMap<QString, QByteArray> nachher = abbild(ziel);
    QCOMPARE(nachher.value(QStringLiteral("/bin/pelmorakordo")), QByteArray("#!/bin/sh\necho neu\n"));
    QCOMPARE(nachher.value(QStringLiteral("/notizen.txt")), vorher.value(QStringLiteral("/notizen.txt")));
    QCOMPARE(nachher.value(QStringLiteral("/Preise/liste.csv")), vorher.value(QStringLiteral("/Preise/liste.csv")));
    QVERIFY(nachher.contains(QStringLiteral("/data/x.csv")));
}

void TestSetupLaeufe::fremderOrdnerGeloescht()
{
    // "Löschen und installieren" on a folder that holds no installation: the
    // question names every entry that goes, hidden ones and names that are
    // no text included, and exactly those go.
    lege({QStringLiteral("ziel/PelmoraKordo/notiz.txt"), QStringLiteral("ziel/PelmoraKordo/.versteckt"),
          QStringLiteral("ziel/PelmoraKordo/.config/einstellung.ini"),
          QStringLiteral("ziel/PelmoraKordo/Rechnungen/2023.pdf"), QStringLiteral("quelle/PelmoraKordo/data/x.csv")});
    legeRoh({QStringLiteral("ziel/PelmoraKordo/M%FCller.txt")});
    QVERIFY(ausfuehrbar(pfad(QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")), "#!/bin/sh\necho neu\n"));
    const QString ziel = pfad(QStringLiteral("ziel/PelmoraKordo"));
    QStringList vorher;
    for (const QString &eintrag : rohAbbild(ziel).keys()) {
        if (eintrag.count(QLatin1Char('/')) == 1 || (eintrag.count(QLatin1Char('/')) == 2 && eintrag.endsWith(QLatin1Char('/'))))
            vorher << eintrag.mid(1);
    }
    QCOMPARE(vorher.size(), 5);
    m_antworte = [](const QString &text) { return text.contains(QStringLiteral(" enthält keine Installation von ")) ? 2 : -1; };
    std::unique_ptr<Setup> setup = starteClientInstallation(ziel);
    QVERIFY(setup);
    weiter(*setup);

    QCOMPARE(m_boxen.size(), 1);
    const QStringList liste = m_boxen.first().section(QStringLiteral("\n\n"), 1, 1).split(QLatin1Char('\n'));
    QCOMPARE(liste, (QStringList{QStringLiteral(".config/"), QStringLiteral(".versteckt"), QStringLiteral("M\\xFCller.txt"),
                                 QStringLiteral("notiz.txt"), QStringLiteral("Rechnungen/")}));
    // What was listed is gone, and only the package's files are there.
    QVERIFY2(finishText(setup->getInstallPage()).startsWith(QStringLiteral("Pelmora kordo wurde erfolgreich")),
             qPrintable(finishText(setup->getInstallPage())));
    QCOMPARE(rohAbbild(ziel).keys(), (QStringList{QStringLiteral("/Installation.lst"), QStringLiteral("/bin/"),
                                                  QStringLiteral("/bin/pelmorakordo"), QStringLiteral("/data/"),
                                                  QStringLiteral("/data/x.csv")}));
    QCOMPARE(rohAbbild(pfad(QStringLiteral("ziel"))).keys().filter(QRegularExpression(QStringLiteral("^/[^/]+/?$"))),
             QStringList{QStringLiteral("/PelmoraKordo/")});
}

// "Löschen und installieren" deletes what the question listed, nothing
// that came into the folder while the user read it (a file at the top and
// one in a listed folder, copied there by another program): those are
// carried into the installation, and the last page says where they are.
void TestSetupLaeufe::geloeschtNurGezeigtes()
{
    const QString ziel = pfad(QStringLiteral("ziel/PelmoraKordo"));
    lege({QStringLiteral("ziel/PelmoraKordo/notiz.txt"), QStringLiteral("ziel/PelmoraKordo/Rechnungen/2023.pdf"),
          QStringLiteral("quelle/PelmoraKordo/data/x.csv")});
    QVERIFY(ausfuehrbar(pfad(QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")), "#!/bin/sh\necho neu\n"));
    m_antworte = [this](const QString &text) {
        if (!text.contains(QStringLiteral(" enthält keine Installation von ")))
            return -1;
        lege({QStringLiteral("ziel/PelmoraKordo/neu.txt"), QStringLiteral("ziel/PelmoraKordo/Rechnungen/2024.pdf")});
        return 2;
    };
    std::unique_ptr<Setup> setup = starteClientInstallation(ziel);
    QVERIFY(setup);
    weiter(*setup);

    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().section(QStringLiteral("\n\n"), 1, 1), QStringLiteral("notiz.txt\nRechnungen/"));
    QCOMPARE(rohAbbild(ziel),
             (QMap<QString, QByteArray>{{QStringLiteral("/Installation.lst"),
                                         "#Vellgrund-Setup PelmoraKordo\nbin/\nbin/pelmorakordo\ndata/\ndata/x.csv\n/ort "
                                             + QFile::encodeName(ziel) + '\n'},
                                        {QStringLiteral("/Rechnungen/"), "/"},
                                        {QStringLiteral("/Rechnungen/2024.pdf"), "2024.pdf\n"},
                                        {QStringLiteral("/bin/"), "/"},
                                        {QStringLiteral("/bin/pelmorakordo"), "#!/bin/sh\necho neu\n"},
                                        {QStringLiteral("/data/"), "/"},
                                        {QStringLiteral("/data/x.csv"), "x.csv\n"},
                                        {QStringLiteral("/neu.txt"), "neu.txt\n"}}));
    const QString z = QDir::toNativeSeparators(ziel);
    QCOMPARE(finishText(setup->getInstallPage()),
             QStringLiteral("Pelmora kordo wurde erfolgreich installiert und kann nun gestartet werden.\n\n"
                            "In %1 wurde auf Ihren Wunsch gelöscht, was dort lag:\n\tnotiz.txt\n\tRechnungen/\n"
                            "Jeder gelöschte Eintrag steht einzeln im Protokoll. ")
                     .arg(z)
                 + Setup::getProtokollHinweis()
                 + QStringLiteral("\n\nNicht gelöscht wurde, was erst nach der Frage in das Verzeichnis kam; es liegt "
                                  "weiter in %1:\n\tneu.txt\n\tRechnungen/2024.pdf")
                       .arg(z));
    QVERIFY(!setup->isEndeGeplant());
}

// A folder whose files the uninstaller kept (more than ten entries at the
// top, folders with files in them, a hidden file, a Latin-1 name, a file
// where the package brings one of that name): the question lists every
// entry that "Löschen und installieren" would delete, in a list that
// scrolls, and offers to install beside them. Beside them, every file of
// the user's stays byte for byte, the one in the way renamed; deleted, only
// the package is left; kept, nothing changes.
void TestSetupLaeufe::fremderOrdnerVieleEintraege_data()
{
    QTest::addColumn<int>("antwort");
    // More of the user's files (with percent escapes for their bytes), and
    // their names as the user reads them.
    QTest::addColumn<QStringList>("zusatz");
    QTest::addColumn<QStringList>("zusatzLesbar");

    QTest::newRow("installed beside the kept files") << 3 << QStringList() << QStringList();
    QTest::newRow("deleted and installed") << 2 << QStringList() << QStringList();
    QTest::newRow("kept") << 0 << QStringList() << QStringList();
    // Names that read alike unless the backslash is shown as such: a line
    // break and a name typed as "a\nb", the byte 0xE4 and a name typed as
    // "K\xE4se.txt". The question's list, the last page and the log name
    // four files.
    QTest::newRow("deleted, names that read alike unless escaped")
        << 2
        << QStringList{QStringLiteral("ziel/PelmoraKordo/a%0Ab"), QStringLiteral("ziel/PelmoraKordo/a\\nb"),
                       QStringLiteral("ziel/PelmoraKordo/K%E4se.txt"), QStringLiteral("ziel/PelmoraKordo/K\\xE4se.txt")}
        << QStringList{QStringLiteral("a\\nb"), QStringLiteral("a\\\\nb"), QStringLiteral("K\\\\xE4se.txt"),
                       QStringLiteral("K\\xE4se.txt")};
}

void TestSetupLaeufe::fremderOrdnerVieleEintraege()
{
    QFETCH(int, antwort);
    QFETCH(QStringList, zusatz);
    QFETCH(QStringList, zusatzLesbar);

    const QString ziel = pfad(QStringLiteral("ziel/PelmoraKordo"));
    QStringList eigene{QStringLiteral("ziel/PelmoraKordo/.versteckt"), QStringLiteral("ziel/PelmoraKordo/Archiv/alt.txt"),
                       QStringLiteral("ziel/PelmoraKordo/data/x.csv"),
                       QStringLiteral("ziel/PelmoraKordo/Steuer/2023/bescheid.pdf"),
                       QStringLiteral("ziel/PelmoraKordo/Zeugnisse/abi.pdf")};
    for (int i = 1; i <= 6; ++i)
        eigene << QStringLiteral("ziel/PelmoraKordo/notiz%1.txt").arg(i);
    legeRoh(eigene + QStringList{QStringLiteral("ziel/PelmoraKordo/M%FCller.txt")} + zusatz);
    lege({QStringLiteral("quelle/PelmoraKordo/data/x.csv")});
    QVERIFY(ausfuehrbar(pfad(QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")), "#!/bin/sh\necho neu\n"));
    const QMap<QString, QByteArray> vorher = rohAbbild(ziel);

    // The box as the assistant describes it, with its list and its buttons.
    TzMeldung::Box frage;
    TzMeldung::BoxHook vorige;
    vorige = TzMeldung::setBoxHook([&](const TzMeldung::Box &box) {
        if (box.text.contains(QStringLiteral(" enthält keine Installation von ")))
            frage = box;
        return vorige(box);
    });
    m_antworte = [antwort](const QString &text) {
        return text.contains(QStringLiteral(" enthält keine Installation von ")) ? antwort : -1;
    };
    Tz::initLog();
    QFile log(TzLogFile::instance()->getDateiPfad());
    const qint64 logVorher = log.size();
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    waehleZiel(*setup, Setup::PelmoraKordoEulaPageId, ziel);
    setup->getPelmoraKordoDirectoryPage()->findChild<QCheckBox *>(QStringLiteral("Check_exec_application"))->setChecked(false);
    weiter(*setup);
    TzMeldung::setBoxHook(vorige);

    // The log: the answer in the button's words, and a folder that held no
    // installation is never said to have had one replaced.
    QVERIFY(log.open(QIODevice::ReadOnly));
    log.seek(logVorher);
    const QString protokoll = QString::fromUtf8(log.readAll());
    const QString knopf = QStringList{QStringLiteral("Behalten"), QString(), QStringLiteral("Löschen und installieren"),
                                      QStringLiteral("Daneben installieren")}
                              .value(antwort);
    QVERIFY2(protokoll.contains(QStringLiteral("{info} Antwort: %1\n").arg(knopf)), qPrintable(protokoll));
    QVERIFY2(!protokoll.contains(QStringLiteral("Installation ersetzt")), qPrintable(protokoll));
    if (antwort != 0)
        QVERIFY2(protokoll.contains(QStringLiteral("{info} Installation angelegt: %1: %2\n")
                                        .arg(QDir::toNativeSeparators(ziel),
                                             antwort == 2 ? QStringLiteral("an Stelle der Dateien, die im Verzeichnis "
                                                                           "lagen und auf Wunsch gelöscht wurden")
                                                          : QStringLiteral("neben den Dateien, die schon im Verzeichnis "
                                                                           "lagen"))),
                 qPrintable(protokoll));
    if (antwort == 3) {
        // Beside the user's files nothing was replaced; what was renamed is
        // not said to be taken over under its name.
        QVERIFY2(protokoll.contains(QStringLiteral("{info} Ersetzt oder entfernt: %1: nichts\n")
                                        .arg(QDir::toNativeSeparators(ziel))),
                 qPrintable(protokoll));
        const int uebernommen = protokoll.indexOf(QStringLiteral("In die neue Installation übernommen: "));
        QVERIFY2(uebernommen >= 0, qPrintable(protokoll));
        const QString zeile = protokoll.mid(uebernommen, protokoll.indexOf(QLatin1Char('\n'), uebernommen) - uebernommen);
        QVERIFY2(zeile.contains(QStringLiteral("Steuer/")) && !zeile.contains(QStringLiteral("x.csv")), qPrintable(zeile));
    }

    QCOMPARE(m_boxen.size(), 1);
    // The text names ten of the twelve entries; the list names every one, folders and their files.
    QVERIFY2(frage.text.contains(QStringLiteral("… und %1 weitere").arg(2 + zusatz.size())), qPrintable(frage.text));
    QStringList liste = frage.liste;
    liste.sort();
    QStringList erwartet{QStringLiteral(".versteckt"), QStringLiteral("Archiv/"), QStringLiteral("Archiv/alt.txt"),
                         QStringLiteral("data/"), QStringLiteral("data/x.csv"), QStringLiteral("M\\xFCller.txt"),
                         QStringLiteral("Steuer/"), QStringLiteral("Steuer/2023/"),
                         QStringLiteral("Steuer/2023/bescheid.pdf"), QStringLiteral("Zeugnisse/"),
                         QStringLiteral("Zeugnisse/abi.pdf")};
    for (int i = 1; i <= 6; ++i)
        erwartet << QStringLiteral("notiz%1.txt").arg(i);
    erwartet << zusatzLesbar;
    erwartet.sort();
    QCOMPARE(liste, erwartet);
    // After "Löschen und installieren" the log names every entry that went,
    // each on a line of its own, as the question listed it; the last page
    // names what lay at the top and where the log lies.
    for (const QString &eintrag : qAsConst(erwartet)) {
        const QString zeile =
            QStringLiteral("{info} Auf Wunsch gelöscht: %1/%2\n").arg(QDir::toNativeSeparators(ziel), eintrag);
        QVERIFY2(protokoll.contains(zeile) == (antwort == 2), qPrintable(zeile));
    }
    if (antwort == 2) {
        QVERIFY2(protokoll.contains(QStringLiteral("{info} Auf Wunsch gelöschte Einträge: %1: %2\n")
                                        .arg(QDir::toNativeSeparators(ziel))
                                        .arg(erwartet.size())),
                 qPrintable(protokoll));
        const QString seite = finishText(setup->getInstallPage());
        QVERIFY2(seite.contains(Setup::getProtokollHinweis()), qPrintable(seite));
        if (!zusatzLesbar.isEmpty())
            QVERIFY2(seite.contains(QStringLiteral("\n\t") + zusatzLesbar.mid(0, 2).join(QStringLiteral("\n\t")))
                         && seite.contains(QStringLiteral("\n\t") + zusatzLesbar.mid(2, 2).join(QStringLiteral("\n\t"))),
                     qPrintable(seite));
    }
    QCOMPARE(frage.buttons, (QStringList{QStringLiteral("&Behalten"), QStringLiteral("Anderes &Verzeichnis …"),
                                         QStringLiteral("&Löschen und installieren"),
                                         QStringLiteral("&Daneben installieren")}));
    if (antwort == 3) {
        WidgetEingabe::bildVonBox(frage, QStringLiteral("setup_fremde_dateien_frage"));
        WidgetEingabe::bild(setup.get(), QStringLiteral("setup_fremde_dateien_daneben"));
    }

    const QMap<QString, QByteArray> nachher = rohAbbild(ziel);
    const QString text = finishText(setup->getInstallPage());
    // The page names the files kept, in the folder left as it was or beside
    // the installation, and says once what the user may do.
    const QString erste = QStringLiteral("\n\t.versteckt\n\tArchiv/\n\tdata/\n\tM\\xFCller.txt\n\tnotiz1.txt\n\t");
    if (antwort == 0) {
        QCOMPARE(nachher, vorher);
        QVERIFY2(text.contains(QStringLiteral("Nicht installiert, weil Sie das Verzeichnis mit seinen Dateien "
                                              "behalten wollten")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Das Verzeichnis %1 ist auf Ihren Wunsch unverändert geblieben, mit Ihren "
                                              "Dateien darin:%2")
                                   .arg(QDir::toNativeSeparators(ziel), erste)),
                 qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("Wählen Sie beim nächsten Setup ein anderes Verzeichnis")), 1);
        return;
    }
    if (antwort == 3)
        QVERIFY2(text.contains(QStringLiteral("\n\nPelmora kordo wurde in %1 neben Ihren Dateien installiert, die dort "
                                              "schon lagen; sie sind erhalten:%2")
                                   .arg(QDir::toNativeSeparators(ziel), erste)),
                 qPrintable(text));
    QCOMPARE(nachher.value(QStringLiteral("/bin/pelmorakordo")), QByteArray("#!/bin/sh\necho neu\n"));
    QCOMPARE(nachher.value(QStringLiteral("/data/x.csv")), QByteArray("x.csv\n"));
    if (antwort == 2) {
        QCOMPARE(nachher.keys(), (QStringList{QStringLiteral("/Installation.lst"), QStringLiteral("/bin/"),
                                              QStringLiteral("/bin/pelmorakordo"), QStringLiteral("/data/"),
                                              QStringLiteral("/data/x.csv")}));
        return;
    }
    // Every file of the user's is there with its content (md5 of each), the
    // one in the package's way under a new name, which the page names.
    for (auto it = vorher.cbegin(); it != vorher.cend(); ++it) {
        const QString name = it.key() == QLatin1String("/data/x.csv") ? QStringLiteral("/data/x.csv.bisher") : it.key();
        QVERIFY2(nachher.contains(name), qPrintable(name));
        QCOMPARE(QCryptographicHash::hash(nachher.value(name), QCryptographicHash::Md5),
                 QCryptographicHash::hash(it.value(), QCryptographicHash::Md5));
    }
    QVERIFY2(text.startsWith(QStringLiteral("Pelmora kordo wurde erfolgreich installiert")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("%1/data/x.csv heißt jetzt x.csv.bisher")
                               .arg(QDir::toNativeSeparators(ziel))),
             qPrintable(text));
    // The next uninstall takes the installation and leaves the user's files.
    QString produkt;
    QStringList eintraege;
    QVERIFY(SetupVerzeichnisse::leseInstallationsListe(QDir(ziel), &produkt, &eintraege));
    QCOMPARE(produkt, QStringLiteral("PelmoraKordo"));
    QVERIFY(!eintraege.contains(QStringLiteral("Steuer/")));
}

void TestSetupLaeufe::eigenerOrdnerSchreibgeschuetzt()
{
    // A normal account's update over a folder of its own that it made
    // read-only: the folder is carried over into the new installation, which
    // needs the right to change it. The box says so with the folder's full
    // path, and nothing of the installation changes.
    const QString ziel = pfad(QStringLiteral("ziel/PelmoraKordo"));
    installiereVersion(ziel, QStringLiteral("alt"));
    lege({QStringLiteral("ziel/PelmoraKordo/Ablage/liste.csv")});
    const QString ablage = ziel + QStringLiteral("/Ablage");
    QVERIFY(QFile::setPermissions(ablage, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                              | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
    m_schreibgeschuetzt << ablage;
    const QMap<QString, QByteArray> vorher = abbild(ziel);
    QVERIFY(ausfuehrbar(pfad(QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")), "#!/bin/sh\necho neu\n"));
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    waehleZiel(*setup, Setup::PelmoraKordoEulaPageId, ziel);
    {
        OhneDateiRechte ohneRechte;
        if (!OhneDateiRechte::wirkt(pfad(QStringLiteral("ziel"))))
            QSKIP("file permissions cannot be enforced here");
        weiter(*setup);
    }
    QCOMPARE(m_boxen, QStringList{QStringLiteral(
                          "Die Dateien von Pelmora kordo konnten nicht kopiert werden. Der Ordner %1 stammt nicht von "
                          "der Installation und wird deshalb in die neue Installation übernommen. Dazu muss das Setup "
                          "ihn verschieben, doch für ihn fehlt die Schreibberechtigung. Geben Sie Ihrem Benutzerkonto "
                          "Schreibrechte für %1 und starten Sie das Setup erneut.\n\n"
                          "Die bisherige Installation in %2 ist unverändert erhalten und kann weiter verwendet werden.")
                                      .arg(QDir::toNativeSeparators(ablage), QDir::toNativeSeparators(ziel))});
    for (const QString &falsch : {QStringLiteral("noch verwendet"), QStringLiteral("ältere Version"),
                                  QStringLiteral("im angegebenen Verzeichnis")})
        QVERIFY2(!m_boxen.first().contains(falsch), qPrintable(falsch));
    QCOMPARE(abbild(ziel), vorher);
    const QString text = finishText(setup->getInstallPage());
    QVERIFY2(text.contains(QStringLiteral("Nicht installiert werden konnte: Pelmora kordo")), qPrintable(text));
}

void TestSetupLaeufe::abschluss_data()
{
    QTest::addColumn<bool>("schreibtisch"); // the user has a desktop folder
    QTest::addColumn<bool>("imWeg");        // a file of the user's stands where the new version brings one
    QTest::addColumn<QString>("text");

    const QString installiert =
        QStringLiteral("Pelmora kordo wurde erfolgreich installiert und kann nun gestartet werden. ");
    const QString symbol = QStringLiteral("Auf dem Desktop wurde ein Symbol zum Starten von Pelmora kordo angelegt.");
    const QString menue = QStringLiteral("Pelmora kordo lässt sich über das Anwendungsmenü starten; ein Symbol auf "
                                         "dem Desktop wurde nicht angelegt, weil es keinen Desktop-Ordner gibt.");
    const QString umbenannt = QStringLiteral("\n\nEigene Dateien, die Dateien der neuen Installation im Weg standen, "
                                             "wurden umbenannt; ihr Inhalt ist unverändert:\n\t%1/bin/neu.dll heißt "
                                             "jetzt neu.dll.bisher");
    QTest::newRow("desktop") << true << false << installiert + symbol;
    QTest::newRow("no desktop folder") << false << false << installiert + menue;
    QTest::newRow("a file of the user's renamed") << true << true << installiert + symbol + umbenannt;
}

void TestSetupLaeufe::abschluss()
{
    QFETCH(bool, schreibtisch);
    QFETCH(bool, imWeg);
    QFETCH(QString, text);

    // The last page says what is really there: a desktop symbol only where
    // the shortcut script made one, and the user's files that were renamed,
    // where they lie now. So does the log.
    const QString ziel = pfad(QStringLiteral("ziel/PelmoraKordo"));
    if (imWeg) {
        installiereVersion(ziel, QStringLiteral("alt"));
        lege({QStringLiteral("ziel/PelmoraKordo/bin/neu.dll")});
        QDir(pfad(QStringLiteral("quelle"))).removeRecursively();
        QVERIFY(ausfuehrbar(pfad(QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")), "#!/bin/sh\necho neu\n"));
        lege({QStringLiteral("quelle/PelmoraKordo/bin/neu.dll")});
    } else {
        QVERIFY(ausfuehrbar(pfad(QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")), "#!/bin/sh\n"));
    }
    const QByteArray home = qgetenv("HOME");
    const QByteArray daten = qgetenv("XDG_DATA_HOME");
    const QByteArray konfiguration = qgetenv("XDG_CONFIG_HOME");
    const QString heim = pfad(QStringLiteral("abschluss-heim"));
    QDir(heim).removeRecursively();
    QVERIFY(QDir().mkpath(heim + (schreibtisch ? QStringLiteral("/Desktop") : QString())));
    qputenv("HOME", QFile::encodeName(heim));
    qputenv("XDG_DATA_HOME", QFile::encodeName(heim + QStringLiteral("/daten")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(heim + QStringLiteral("/konfiguration")));
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    // The shortcut scripts that come with the assistant.
    for (const QString &skript : QDir(TestEnv::sourceDir() + QStringLiteral("/setup/skripte")).entryList(QDir::Files)) {
        const QString kopie = pfad(QStringLiteral("quelle/Setup/bin/") + skript);
        QFile::remove(kopie);
        QVERIFY(QFile::copy(TestEnv::sourceDir() + QStringLiteral("/setup/skripte/") + skript, kopie));
    }
    waehleZiel(*setup, Setup::PelmoraKordoEulaPageId, ziel);
    setup->getPelmoraKordoDirectoryPage()->findChild<QCheckBox *>(QStringLiteral("Check_exec_application"))->setChecked(false);
    weiter(*setup);
    qputenv("HOME", home);
    qputenv("XDG_DATA_HOME", daten);
    qputenv("XDG_CONFIG_HOME", konfiguration);
    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QLatin1Char('\n'))));
    QCOMPARE(finishText(setup->getInstallPage()), text.arg(QDir::toNativeSeparators(ziel)));
    // A page that names the user's renamed files waits for "Beenden"; a plain success closes by itself.
    QCOMPARE(setup->isEndeGeplant(), !imWeg);
    QVERIFY(setup->button(QWizard::FinishButton)->isEnabled());
    QCOMPARE(QFileInfo::exists(heim + QStringLiteral("/Desktop/vellgrund-pelmorakordo.desktop")), schreibtisch);
    QVERIFY(QFileInfo::exists(heim + QStringLiteral("/daten/applications/vellgrund-pelmorakordo.desktop")));
    QVERIFY(QDir(heim).removeRecursively());
    if (!imWeg)
        return;
    // The log names where the renamed file lies after the update.
    QFile log(TzLogFile::instance()->getDateiPfad());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString protokoll = QString::fromUtf8(log.readAll());
    QVERIFY2(protokoll.contains(QStringLiteral("wurde umbenannt: bin/neu.dll: %1/bin/neu.dll.bisher\n")
                                    .arg(QDir::toNativeSeparators(ziel))),
             qPrintable(protokoll.right(2000)));
    QVERIFY(QFileInfo::exists(ziel + QStringLiteral("/bin/neu.dll.bisher")));
}

void TestSetupLaeufe::fensterTitel()
{
    // A package with the database and the client. The window's title names
    // what the user deals with on each page, and on the install page the
    // products of this run: never the database when only the client is installed.
    baueDatenbankPaket(5432);
    QVERIFY(ausfuehrbar(pfad(QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")), "#!/bin/sh\n"));
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    QCOMPARE(setup->windowTitle(), QStringLiteral("Installation von PostgreSQL für Kesvan"));
    weiter(*setup);
    QCOMPARE(setup->currentId(), int(Setup::PostgreSQLEulaPageId));
    QCOMPARE(setup->windowTitle(), QStringLiteral("Installation von PostgreSQL für Kesvan"));
    // The database is left out.
    WidgetEingabe::klicke(setup->currentPage()->findChild<QCheckBox *>(QStringLiteral("Check_install")));
    weiter(*setup);
    QCOMPARE(setup->currentId(), int(Setup::PelmoraKordoEulaPageId));
    QCOMPARE(setup->windowTitle(), QStringLiteral("Installation von Pelmora kordo"));
    stimmeZu(setup->currentPage());
    weiter(*setup);
    QCOMPARE(setup->currentId(), int(Setup::PelmoraKordoDirectoryPageId));
    QCOMPARE(setup->windowTitle(), QStringLiteral("Installation von Pelmora kordo"));
    setup->getPelmoraKordoDirectoryPage()->setDirectory(QDir(pfad(QStringLiteral("ziel/PelmoraKordo"))), true);
    setup->getPelmoraKordoDirectoryPage()->findChild<QCheckBox *>(QStringLiteral("Check_exec_application"))->setChecked(false);
    weiter(*setup);
    QCOMPARE(setup->currentId(), int(Setup::InstallPageId));
    QCOMPARE(setup->windowTitle(), QStringLiteral("Installation von Pelmora kordo"));
    QCOMPARE(setup->getInstallPage()->title(), QStringLiteral("Installation von Pelmora kordo"));
    QVERIFY2(finishText(setup->getInstallPage()).startsWith(QStringLiteral("Pelmora kordo wurde erfolgreich")),
             qPrintable(finishText(setup->getInstallPage())));
    // Nor does the log name a folder for the database that was left out.
    QFile log(TzLogFile::instance()->getDateiPfad());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString protokoll = QString::fromUtf8(log.readAll());
    const QString lauf = protokoll.mid(protokoll.lastIndexOf(QStringLiteral("Installation aus dem Paket")));
    QVERIFY2(lauf.contains(QStringLiteral("Zielverzeichnis: Pelmora kordo")), qPrintable(lauf));
    QVERIFY2(!lauf.contains(QStringLiteral("Zielverzeichnis: PostgreSQL")), qPrintable(lauf));
}

void TestSetupLaeufe::deinstallationNimmtEintraegeZuerst()
{
    // Whenever the uninstall is cut off while it deletes files, neither the
    // uninstall entry nor a shortcut may start a program that is gone: both
    // are removed before the first file goes.
    const QString ziel = pfad(QStringLiteral("ziel/PelmoraKordo"));
    installiereVersion(ziel, QStringLiteral("alt"));
    const QString registry = QStringLiteral("system/Vellgrund/Uninstall.ini");
    QCOMPARE(ini(registry, QStringLiteral("PelmoraKordo/InstallLocation")), QDir::toNativeSeparators(ziel));
    QFile::remove(pfad(QStringLiteral("skripte.log")));
    QStringList beimErstenLoeschen;
    SetupVerzeichnisse::setLoeschSeam([&](const QString &datei) {
        if (!beimErstenLoeschen.isEmpty())
            return;
        beimErstenLoeschen << QDir(ziel).relativeFilePath(datei)
                           << QStringLiteral("Eintrag: ") + ini(registry, QStringLiteral("PelmoraKordo/InstallLocation"))
                           << skriptAufrufe();
    });
    std::unique_ptr<Setup> setup = starteDeinstallation(QStringLiteral("PelmoraKordo"), ziel);
    QVERIFY(setup);
    weiter(*setup);
    SetupVerzeichnisse::setLoeschSeam(nullptr);
    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QLatin1Char('\n'))));
    QVERIFY(!QFileInfo::exists(ziel));
    QCOMPARE(beimErstenLoeschen, (QStringList{QStringLiteral("bin/pelmorakordo"), QStringLiteral("Eintrag: "),
                                              QStringLiteral("pkunlink ") + QDir::toNativeSeparators(ziel)}));
}

void TestSetupLaeufe::deinstalliereBehaeltFremde()
{
    // The uninstaller removes what the installation brought and the folders
    // left empty; the user's files stay byte for byte, the folder with them,
    // and the last page names both.
    const QString ziel = pfad(QStringLiteral("ziel/PelmoraKordo"));
    installiereVersion(ziel, QStringLiteral("alt"));
    lege({QStringLiteral("ziel/PelmoraKordo/notizen.txt"), QStringLiteral("ziel/PelmoraKordo/eigene/vorlage.csv"),
          QStringLiteral("ziel/PelmoraKordo/data/lokal.ini"), QStringLiteral("ziel/PelmoraKordo/.eigenes/notiz.txt")});
    QMap<QString, QByteArray> eigene = abbild(ziel);
    for (const QString &schluessel : eigene.keys()) {
        if (!schluessel.contains(QLatin1String("notiz")) && !schluessel.contains(QLatin1String("vorlage"))
            && !schluessel.contains(QLatin1String("lokal")))
            eigene.remove(schluessel);
    }
    QCOMPARE(eigene.size(), 4);
    m_boxen.clear();
    std::unique_ptr<Setup> setup = starteDeinstallation(QStringLiteral("PelmoraKordo"), ziel);
    QVERIFY(setup);
    weiter(*setup);
    QCOMPARE(setup->currentId(), int(Setup::UninstallPageId));
    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QLatin1Char('\n'))));
    QCOMPARE(inhalt(ziel), eigene);
    QVERIFY(!QFileInfo::exists(ziel + QStringLiteral("/bin")));
    QVERIFY(!QFileInfo::exists(ziel + QStringLiteral("/data/codecs")));
    QCOMPARE(finishText(setup->getUninstallPage()),
             QStringLiteral("Pelmora kordo wurde erfolgreich deinstalliert.\n\nDas Verzeichnis %1 bleibt mit den "
                            "Dateien, die nicht von der Installation stammen:\n\t.eigenes/notiz.txt\n\t"
                            "data/lokal.ini\n\teigene/vorlage.csv\n\tnotizen.txt")
                 .arg(QDir::toNativeSeparators(ziel)));
    QVERIFY(ini(QStringLiteral("system/Vellgrund/Uninstall.ini"), QStringLiteral("PelmoraKordo/DisplayName")).isEmpty());
    // The page is the only place that says where the user's files are: it
    // waits for "Beenden". The settings no longer name the folder, and the
    // copy's temporary folder went with the maker's, empty now.
    QVERIFY(!setup->isEndeGeplant());
    QVERIFY(setup->button(QWizard::FinishButton)->isEnabled());
    QVERIFY(setupEinstellung(QStringLiteral("PelmoraKordoDirectory")).isEmpty());
    QVERIFY(!QFileInfo::exists(pfad(QStringLiteral("tmp/Vellgrund"))));
}

// An update killed after it had moved the user's file into its new folder
// (beside the installation, with the run's mark and the record of its
// files), then the uninstaller: the user's file goes back first and stays
// where the user put it, the folder with it; only the installation and
// what the killed run made go, and the last page says both.
void TestSetupLaeufe::deinstallationLegtZurueck()
{
    const QString ziel = pfad(QStringLiteral("ziel/PelmoraKordo"));
    const QString rest = pfad(QStringLiteral("ziel/.PelmoraKordo.neu-4194305-0"));
    installiereVersion(ziel, QStringLiteral("alt"));
    QVERIFY(SetupVerzeichnisse::copyDirectory(QDir(ziel), QDir(rest)));
    lege({QStringLiteral("ziel/.PelmoraKordo.neu-4194305-0/Belege/2025.pdf")});
    QVERIFY(SetupVerzeichnisse::markiereDaneben(rest, QDir(ziel), QStringLiteral("neu"), QStringLiteral("4194305-1")));
    m_boxen.clear();
    std::unique_ptr<Setup> setup = starteDeinstallation(QStringLiteral("PelmoraKordo"), ziel);
    QVERIFY(setup);
    weiter(*setup);
    QCOMPARE(setup->currentId(), int(Setup::UninstallPageId));
    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QLatin1Char('\n'))));
    QCOMPARE(rohAbbild(pfad(QStringLiteral("ziel"))),
             (QMap<QString, QByteArray>{{QStringLiteral("/PelmoraKordo/"), "/"},
                                        {QStringLiteral("/PelmoraKordo/Belege/"), "/"},
                                        {QStringLiteral("/PelmoraKordo/Belege/2025.pdf"), "2025.pdf\n"}}));
    const QString z = QDir::toNativeSeparators(ziel);
    QCOMPARE(finishText(setup->getUninstallPage()),
             QStringLiteral("Pelmora kordo wurde erfolgreich deinstalliert.\n\nEin abgebrochener Lauf des Setups hatte "
                            "Dateien aus %1 in einen Ordner daneben verschoben; das Setup hat sie an ihren Platz in %1 "
                            "zurückgelegt:\n\tBelege/\n\nDas Verzeichnis %1 bleibt mit den Dateien, die nicht von der "
                            "Installation stammen:\n\tBelege/2025.pdf")
                 .arg(z));
    QVERIFY(!setup->isEndeGeplant());
}

// The folder holds the user's files: while the question waits, the page
// says that the folder is looked at (nothing is copied yet); the log ends
// with what was installed, "nichts" when nothing was, and with the words
// of the last page.
void TestSetupLaeufe::protokollNachDerFrage_data()
{
    QTest::addColumn<int>("antwort");
    QTest::addColumn<QString>("ende");

    QTest::newRow("kept") << 0
                          << "Installation beendet: nichts installiert: Verzeichnis auf Wunsch behalten: Pelmora kordo (%1)";
    QTest::newRow("installed beside") << 3 << "Installation beendet: installiert: Pelmora kordo";
}

void TestSetupLaeufe::protokollNachDerFrage()
{
    QFETCH(int, antwort);
    QFETCH(QString, ende);

    const QString ziel = pfad(QStringLiteral("ziel/PelmoraKordo"));
    lege({QStringLiteral("ziel/PelmoraKordo/notiz.txt"), QStringLiteral("quelle/PelmoraKordo/data/x.csv")});
    QVERIFY(ausfuehrbar(pfad(QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")), "#!/bin/sh\necho neu\n"));
    std::unique_ptr<Setup> setup = starteClientInstallation(ziel);
    QVERIFY(setup);
    QString aufgabe;
    m_antworte = [&](const QString &text) {
        if (!text.contains(QStringLiteral(" enthält keine Installation von ")))
            return -1;
        aufgabe = setup->getInstallPage()->findChild<QLabel *>(QStringLiteral("Lblv_task"))->text();
        return antwort;
    };
    const LogMitschnitt log;
    weiter(*setup);
    QCOMPARE(setup->currentId(), int(Setup::InstallPageId));
    QCOMPARE(aufgabe, QStringLiteral("Das Verzeichnis für Pelmora kordo wird geprüft..."));
    const QStringList zeilen = log.text().split(QLatin1Char('\n'));
    QVERIFY2(zeilen.filter(QStringLiteral("} Installation beendet: ")).value(0).endsWith(ende.arg(QDir::toNativeSeparators(ziel))),
             qPrintable(log.text()));
    QVERIFY2(log.text().contains(QStringLiteral("{info} Letzte Seite: ") + finishText(setup->getInstallPage())),
             qPrintable(log.text()));
}

// A normal account installs the client and goes on without the database,
// with "Pelmora kordo nach der Installation ausführen" ticked: no notice on
// virus scanners for a database that will not be made; the account's limit
// is no failure, so the client is started, and the last page's headline
// calls nothing a failure and says why the database is not installed. Its
// log says what the account was asked (a question, no error) and answered,
// why the database was left out and what to do, and what the last page says.
void TestSetupLaeufe::ohneAdministratorProtokoll()
{
    baueDatenbankPaket(PostgreSQLTestHilfe::getFreierPort());
    lege({QStringLiteral("quelle/PelmoraKordo/data/x.csv")});
    QVERIFY(ausfuehrbar(pfad(QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")), "#!/bin/sh\n"));
    (*m_plattform)->administrator = false;
    m_antworte = [](const QString &frage) {
        return frage.contains(QStringLiteral("besitzen keine Administratorrechte")) ? 0 : -1;
    };
    const QString client = pfad(QStringLiteral("ziel/PelmoraKordo"));
    const LogMitschnitt log;
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    bool virenHinweis = false;
    WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(
        setup.get(), [](DlgCodeEingabe *dialog) { tippe(dialog, QStringLiteral("JA")); }, &virenHinweis);
    waehleZiel(*setup, Setup::PostgreSQLEulaPageId, pfad(QStringLiteral("ziel/PostgreSQL")));
    QVERIFY(!virenHinweis);
    waehleZiel(*setup, Setup::PelmoraKordoEulaPageId, client);
    setup->getPelmoraKordoDirectoryPage()->findChild<QCheckBox *>(QStringLiteral("Check_exec_application"))->setChecked(true);
    const int gestartetVorher = SetupLauf::getGestarteteProgramme().size();
    weiter(*setup);
    QCOMPARE(setup->currentId(), int(Setup::InstallPageId));

    QCOMPARE(SetupLauf::getGestarteteProgramme().size(), gestartetVorher + 1);
    QCOMPARE(SetupLauf::getGestarteteProgramme().last(), client + QStringLiteral("/bin/pelmorakordo"));
    WidgetEingabe::bild(setup.get(), QStringLiteral("setup_ohne_administrator_gestartet"));
    const QString grund =
        QStringLiteral("Nicht installiert, weil Sie ohne die Datenbank fortgefahren sind: PostgreSQL. Die Datenbank muss "
                       "als Dienst registriert werden, und das ist nur mit Administratorrechten möglich; Sie sind als "
                       "Benutzer anna ohne Administratorrechte angemeldet. Es wurde nichts für sie angelegt. Um die "
                       "Datenbank zu installieren, starten Sie das Setup erneut mit Administratorrechten.");
    const QString text = finishText(setup->getInstallPage());
    QCOMPARE(text, QStringLiteral("Das Setup ist abgeschlossen.\n\n"
                                  "Installiert wurde: Pelmora kordo\n")
                       + grund);
    QVERIFY2(!log.text().contains(QStringLiteral("{error}")) && !log.text().contains(QStringLiteral("{warning}"))
                 && !log.text().contains(QStringLiteral("Nicht gestartet")),
             qPrintable(log.text()));
    const QStringList zeilen = log.text().split(QLatin1Char('\n'));
    for (const QString &zeile :
         {QStringLiteral("{info} Frage: Sie sind als Benutzer anna am System angemeldet und besitzen keine "
                         "Administratorrechte. Die Installation der Datenbank und der Dienste kann daher nicht korrekt "
                         "durchgeführt werden. Soll trotzdem fortgefahren werden?"),
          QStringLiteral("{info} Antwort: Ja, fortfahren"),
          QStringLiteral("{info} Frage: Sie sind nicht als Administrator am System angemeldet. Aus diesem Grund wird "
                         "empfohlen, Pelmora kordo in das eigene Benutzerverzeichnis zu installieren. Soll trotzdem "
                         "versucht werden, Pelmora kordo ins angegebene Verzeichnis zu installieren?"),
          QStringLiteral("{info} Antwort: Ja"),
          QStringLiteral("{info} Die Datenbank wird nicht installiert: keine Administratorrechte: ") + grund}) {
        QVERIFY2(std::any_of(zeilen.cbegin(), zeilen.cend(), [&zeile](const QString &z) { return z.endsWith(zeile); }),
                 qPrintable(zeile + QStringLiteral("\n is not in the log:\n") + log.text()));
    }
    QVERIFY2(log.text().contains(QStringLiteral("{info} Letzte Seite: Das Setup ist abgeschlossen.\n\n")
                                 + text.mid(text.indexOf(QStringLiteral("\n\n")) + 2)),
             qPrintable(log.text()));
}

// The user's file (or folder) that stood where the client brings one was
// renamed when the client was installed beside it; the uninstaller gives
// it back its name once the client's own is gone, and the last page names
// it under both names. The content is the user's, byte for byte.
void TestSetupLaeufe::deinstallationBenenntZurueck_data()
{
    QTest::addColumn<QString>("eigenes");
    QTest::addColumn<QString>("umbenannt");

    QTest::newRow("a file") << "data/x.csv" << "x.csv.bisher";
    QTest::newRow("a folder where the client brings a file") << "bin/pelmorakordo/start.txt" << "pelmorakordo.bisher";
}

void TestSetupLaeufe::deinstallationBenenntZurueck()
{
    QFETCH(QString, eigenes);
    QFETCH(QString, umbenannt);

    const QString ziel = pfad(QStringLiteral("ziel/PelmoraKordo"));
    lege({QStringLiteral("ziel/PelmoraKordo/notiz.txt"), QStringLiteral("ziel/PelmoraKordo/") + eigenes,
          QStringLiteral("quelle/PelmoraKordo/data/x.csv")});
    QVERIFY(ausfuehrbar(pfad(QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")), "#!/bin/sh\n"));
    const QMap<QString, QByteArray> vorher = rohAbbild(ziel);
    m_antworte = [](const QString &text) { return text.contains(QStringLiteral(" enthält keine Installation von ")) ? 3 : -1; };
    {
        std::unique_ptr<Setup> setup = starteClientInstallation(ziel);
        QVERIFY(setup);
        weiter(*setup);
        QVERIFY2(finishText(setup->getInstallPage()).contains(QStringLiteral(" heißt jetzt ") + umbenannt),
                 qPrintable(finishText(setup->getInstallPage())));
    }
    m_boxen.clear();
    std::unique_ptr<Setup> setup = starteDeinstallation(QStringLiteral("PelmoraKordo"), ziel);
    QVERIFY(setup);
    weiter(*setup);
    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QLatin1Char('\n'))));
    WidgetEingabe::bild(setup.get(), QStringLiteral("setup_zurueckbenannt_") + QString::number(eigenes.size()));
    QCOMPARE(rohAbbild(ziel), vorher);
    const QString name = eigenes.section(QLatin1Char('/'), 0, 1);
    QStringList bleibt{QStringLiteral("\tnotiz.txt"), QStringLiteral("\t") + eigenes};
    bleibt.sort();
    QCOMPARE(finishText(setup->getUninstallPage()),
             QStringLiteral("Pelmora kordo wurde erfolgreich deinstalliert.\n\nIhre Dateien, die die Installation "
                            "umbenannt hatte, weil sie Dateien der Installation im Weg standen, heißen in %1 wieder wie "
                            "vorher:\n\t%2 (hieß %3)\n\nDas Verzeichnis %1 bleibt mit den Dateien, die nicht von der "
                            "Installation stammen:\n")
                     .arg(QDir::toNativeSeparators(ziel), name, umbenannt)
                 + bleibt.join(QLatin1Char('\n')));
}

void TestSetupLaeufe::laufOhneSackgasse()
{
    // At the question about foreign files the user looks for another folder
    // and cancels the chooser: while the question comes again and the run
    // goes on, there is no way back, no cancelling and no closing, and the
    // run's summary shows at its end.
    const QString ziel = pfad(QStringLiteral("ziel/PelmoraKordo"));
    lege({QStringLiteral("ziel/PelmoraKordo/notizen.txt"), QStringLiteral("quelle/PelmoraKordo/data/x.csv")});
    QVERIFY(ausfuehrbar(pfad(QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")), "#!/bin/sh\necho neu\n"));
    int chooser = 0;
    TzMeldung::setDateiHook([&chooser](const TzMeldung::DateiDialog &) {
        ++chooser;
        return QString();
    });
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    waehleZiel(*setup, Setup::PelmoraKordoEulaPageId, ziel);
    setup->getPelmoraKordoDirectoryPage()->findChild<QCheckBox *>(QStringLiteral("Check_exec_application"))->setChecked(false);
    QStringList knoepfe;
    m_antworte = [&](const QString &text) {
        if (!text.contains(QStringLiteral(" enthält keine Installation von ")))
            return -1;
        knoepfe << QStringLiteral("%1 %2 %3")
                       .arg(setup->button(QWizard::BackButton)->isVisible())
                       .arg(setup->button(QWizard::CancelButton)->isVisible())
                       .arg(setup->button(QWizard::FinishButton)->isEnabled());
        // Whatever reaches the wizard meanwhile does not close it.
        setup->button(QWizard::FinishButton)->click();
        setup->reject();
        return knoepfe.size() == 1 ? 1 : 2;
    };
    weiter(*setup);
    QCOMPARE(chooser, 1);
    QCOMPARE(knoepfe, (QStringList{QStringLiteral("0 0 0"), QStringLiteral("0 0 0")}));
    QVERIFY(setup->isVisible());
    QCOMPARE(setup->currentId(), int(Setup::InstallPageId));
    QVERIFY2(finishText(setup->getInstallPage()).startsWith(QStringLiteral("Pelmora kordo wurde erfolgreich")),
             qPrintable(finishText(setup->getInstallPage())));
    QCoreApplication::processEvents();
    QVERIFY(setup->button(QWizard::BackButton)->isHidden());
    QVERIFY(setup->button(QWizard::CancelButton)->isHidden());
    QVERIFY(setup->button(QWizard::FinishButton)->isEnabled());
}

void TestSetupLaeufe::zweiteInstallation()
{
    // A second installation in another folder leaves the first its uninstall
    // entry, and each uninstaller removes only its own; the setup proposes
    // the installation that is there and says so.
    const QString a = pfad(QStringLiteral("ziel/A/PelmoraKordo"));
    const QString b = pfad(QStringLiteral("ziel/B/PelmoraKordo"));
    const QString registry = QStringLiteral("system/Vellgrund/Uninstall.ini");
    installiereVersion(a, QStringLiteral("a"));
    const QMap<QString, QByteArray> aVorher = abbild(a);

    const auto zurVerzeichnisSeite = [this](Setup &setup) {
        weiter(setup);
        QCOMPARE(setup.currentId(), int(Setup::PelmoraKordoEulaPageId));
        stimmeZu(setup.currentPage());
        weiter(setup);
        QCOMPARE(setup.currentId(), int(Setup::PelmoraKordoDirectoryPageId));
    };
    const auto hinweis = [](Setup &setup) {
        return setup.getPelmoraKordoDirectoryPage()->findChild<QLabel *>(QStringLiteral("Lblv_application"))->text();
    };
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    zurVerzeichnisSeite(*setup);
    QCOMPARE(setup->getPelmoraKordoDirectoryPage()->getDirectory().absolutePath(), a);
    QCOMPARE(hinweis(*setup), QStringLiteral("Pelmora kordo ist bereits im unten angegebenen Verzeichnis installiert; "
                                             "diese Installation wird aktualisiert."));
    setup->getPelmoraKordoDirectoryPage()->setDirectory(QDir(b), true);
    QCOMPARE(hinweis(*setup), QStringLiteral("Pelmora kordo wird in das unten angegebene Verzeichnis installiert. Die "
                                             "Installation von Pelmora kordo in %1 bleibt daneben bestehen.")
                                  .arg(QDir::toNativeSeparators(a)));
    setup->getPelmoraKordoDirectoryPage()->findChild<QCheckBox *>(QStringLiteral("Check_exec_application"))->setChecked(false);
    weiter(*setup);
    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QLatin1Char('\n'))));
    setup.reset();
    // An entry per installation, the second named with its folder.
    QCOMPARE(ini(registry, QStringLiteral("PelmoraKordo/InstallLocation")), QDir::toNativeSeparators(a));
    QCOMPARE(ini(registry, QStringLiteral("PelmoraKordo/DisplayName")), QStringLiteral("Pelmora kordo"));
    QCOMPARE(ini(registry, QStringLiteral("PelmoraKordo-2/InstallLocation")), QDir::toNativeSeparators(b));
    QCOMPARE(ini(registry, QStringLiteral("PelmoraKordo-2/DisplayName")),
             QStringLiteral("Pelmora kordo (%1)").arg(QDir::toNativeSeparators(b)));
    QCOMPARE(ini(registry, QStringLiteral("PelmoraKordo-2/UninstallString")),
             QDir::toNativeSeparators(b + QStringLiteral("/bin/uninstall")));
    QCOMPARE(abbild(a), aVorher);

    // B's uninstaller names B on its first page and removes B alone.
    QFile::remove(pfad(QStringLiteral("skripte.log")));
    setup = starteDeinstallation(QStringLiteral("PelmoraKordo"), b);
    QVERIFY(setup);
    const QString gruss = setup->getIntroPage()->findChild<QLabel *>(QStringLiteral("Lblv_greeting"))->text();
    QVERIFY2(gruss.contains(QStringLiteral("Entfernt wird die Installation im Verzeichnis %1;")
                                .arg(QDir::toNativeSeparators(b))),
             qPrintable(gruss));
    weiter(*setup);
    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QLatin1Char('\n'))));
    QVERIFY(!QFileInfo::exists(b));
    QCOMPARE(abbild(a), aVorher);
    QCOMPARE(ini(registry, QStringLiteral("PelmoraKordo/InstallLocation")), QDir::toNativeSeparators(a));
    QVERIFY(ini(registry, QStringLiteral("PelmoraKordo-2/InstallLocation")).isEmpty());
    QCOMPARE(skriptAufrufe(), QStringList{QStringLiteral("pkunlink ") + QDir::toNativeSeparators(b)});
    setup.reset();

    // The next setup proposes A again, not B's removed folder.
    setup = starteInstallation();
    QVERIFY(setup);
    zurVerzeichnisSeite(*setup);
    QCOMPARE(setup->getPelmoraKordoDirectoryPage()->getDirectory().absolutePath(), a);
}

void TestSetupLaeufe::datenbankOhneAdministrator()
{
    // Without administrator rights no database can run as a service: its
    // page says so instead of offering a folder (the proposed one, the
    // user's own), "Weiter" asks nothing, and the run makes nothing for it
    // that it would take back afterwards; what was there before stays.
    baueDatenbankPaket(PostgreSQLTestHilfe::getFreierPort());
    lege({QStringLiteral("ziel/daneben.txt")});
    const QString ziel = pfad(QStringLiteral("ziel/neu/PostgreSQL"));
    (*m_plattform)->administrator = false;
    // The user goes on without administrator rights when asked.
    m_antworte = [](const QString &text) {
        return text.contains(QStringLiteral("besitzen keine Administratorrechte")) ? 0 : -1;
    };
    Tz::initLog();
    QFile log(TzLogFile::instance()->getDateiPfad());
    const qint64 logVorher = log.size();
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    QCOMPARE(m_boxen.size(), 1);
    m_boxen.clear();
    waehleZiel(*setup, Setup::PostgreSQLEulaPageId, ziel);
    WidWizDirectory *seite = setup->getPostgreSQLDirectoryPage();
    QCOMPARE(seite->findChild<QLabel *>(QStringLiteral("Lblv_application"))->text(),
             QStringLiteral("PostgreSQL wird nicht installiert: Die Datenbank muss als Dienst registriert werden, und "
                            "das ist nur mit Administratorrechten möglich. Sie sind als Benutzer anna ohne "
                            "Administratorrechte angemeldet; es wird nichts für die Datenbank angelegt. Um sie zu "
                            "installieren, starten Sie das Setup mit Administratorrechten."));
    QCOMPARE(seite->findChild<QLabel *>(QStringLiteral("Lblf_hint"))->text(),
             QStringLiteral("Klicken Sie auf \"Weiter\", um ohne PostgreSQL fortzufahren."));
    QVERIFY(!seite->findChild<QGroupBox *>(QStringLiteral("Group_verzeichnis"))->isVisible());
    WidgetEingabe::bild(setup.get(), QStringLiteral("setup_datenbank_ohne_administrator"));
    weiter(*setup);
    QCOMPARE(setup->currentId(), int(Setup::InstallPageId));
    // The user went on without it: no box calls that a failure.
    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QStringLiteral("\n--\n"))));
    QVERIFY(!QFileInfo::exists(ziel));
    QVERIFY(!QFileInfo::exists(pfad(QStringLiteral("ziel/neu"))));
    QCOMPARE(QDir(pfad(QStringLiteral("ziel"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("daneben.txt")});
    QVERIFY(SetupPostgreSQL::getRegistrierterOrdner().isEmpty());
    QVERIFY(setupEinstellung(QStringLiteral("PostgreSQLDirectory")).isEmpty());
    // The last page says it was left out at the user's word, why, and what to do.
    const QString text = finishText(setup->getInstallPage());
    QVERIFY2(text.contains(QStringLiteral("\nNicht installiert, weil Sie ohne die Datenbank fortgefahren sind: "
                                          "PostgreSQL. ")),
             qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("Nicht installiert werden konnte")), qPrintable(text));
    WidgetEingabe::bild(setup.get(), QStringLiteral("setup_ende_ohne_administrator"));
    // Nothing was copied or set up to be taken back.
    QVERIFY(log.open(QIODevice::ReadOnly));
    log.seek(logVorher);
    const QString protokoll = QString::fromUtf8(log.readAll());
    QVERIFY2(!protokoll.contains(QStringLiteral("Die Datenbank wird installiert")), qPrintable(protokoll));
    QVERIFY2(protokoll.contains(QStringLiteral("Die Datenbank wird nicht installiert")), qPrintable(protokoll));
}

// A note that a cut-off run stopped the database server, at a start that
// may not start it: without administrator rights, or when the server is no
// longer the registered one or its folder no longer holds a database of the
// assistant's. The user reads which server stays stopped, why and what to do,
// in a box and on the last page; the note waits only for an administrator,
// and nothing of the folder goes.
void TestSetupLaeufe::gestoppterServerBleibt_data()
{
    QTest::addColumn<bool>("administrator");
    QTest::addColumn<bool>("registriert");
    QTest::addColumn<QString>("folge");
    QTest::addColumn<bool>("vermerkBleibt");

    QTest::newRow("without administrator rights")
        << false << true
        << QStringLiteral("Das Setup hat ihn nicht wieder gestartet, weil es ohne Administratorrechte läuft; die "
                          "Datenbank bleibt so lange unerreichbar. Starten Sie das Setup erneut mit "
                          "Administratorrechten: Dann startet es den Datenbankserver wieder.")
        << true;
    QTest::newRow("no server registered")
        << true << false
        << QStringLiteral("Das Setup hat ihn nicht wieder gestartet, weil jetzt kein Datenbankserver als Dienst "
                          "registriert ist; es startet nur den registrierten. Das Setup hat im Ordner %1 nichts "
                          "gelöscht. Wenn Sie weiter mit dieser Datenbank arbeiten wollen, muss ihr Server wieder als "
                          "Dienst registriert werden; wenden Sie sich dafür an Ihren Systembetreuer.")
        << false;
    QTest::newRow("no database of the assistant's in its folder")
        << true << true
        << QStringLiteral("Das Setup hat ihn nicht wieder gestartet, weil im Ordner %1 keine vom Setup eingerichtete "
                          "Datenbank mehr liegt. Das Setup hat nichts gelöscht; wo die Daten der gestoppten Datenbank "
                          "jetzt liegen, kann es nicht feststellen.")
        << false;
}

void TestSetupLaeufe::gestoppterServerBleibt()
{
    QFETCH(bool, administrator);
    QFETCH(bool, registriert);
    QFETCH(QString, folge);
    QFETCH(bool, vermerkBleibt);

    const QString datenbank = pfad(QStringLiteral("ziel/PostgreSQL"));
    const QString programm = QDir::toNativeSeparators(datenbank + QStringLiteral("/bin/pg_ctl"));
    lege({QStringLiteral("ziel/PostgreSQL/bin/pg_ctl"), QStringLiteral("ziel/PostgreSQL/data/daten.txt"),
          QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")});
    if (registriert)
        QVERIFY(SetupDienst::install(QStringLiteral("PostgreSQL"), programm, QString(), QString()));
    // As a run killed after the stop leaves it: the process is gone.
    {
        const std::unique_ptr<TzSettings> settings = TzSettings::create(TzSettings::Setup, QSettings::SystemScope);
        settings->setString(QStringLiteral("PostgreSQLGestoppt/Lauf"), QStringLiteral("4194305-0"));
        settings->setString(QStringLiteral("PostgreSQLGestoppt/Programm"), programm);
        settings->sync();
    }
    const QMap<QString, QByteArray> vorher = abbild(datenbank);
    (*m_plattform)->administrator = administrator;
    const QString box = QStringLiteral("Ein früherer Lauf des Setups wurde abgebrochen, nachdem er den Datenbankserver "
                                       "der Datenbank in %1 gestoppt hatte. ")
                            .arg(QDir::toNativeSeparators(datenbank))
        + QString(folge).replace(QStringLiteral("%1"), QDir::toNativeSeparators(datenbank));

    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    QCOMPARE(m_boxen, QStringList{box});
    waehleZiel(*setup, Setup::PelmoraKordoEulaPageId, pfad(QStringLiteral("opt/PelmoraKordo")));
    setup->getPelmoraKordoDirectoryPage()->findChild<QCheckBox *>(QStringLiteral("Check_exec_application"))->setChecked(false);
    weiter(*setup);
    const QString text = finishText(setup->getInstallPage());
    QVERIFY2(text.startsWith(QStringLiteral("Pelmora kordo wurde erfolgreich installiert")), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("\n\n") + box), qPrintable(text));
    setup.reset();

    QCOMPARE(setupEinstellung(QStringLiteral("PostgreSQLGestoppt/Lauf")),
             vermerkBleibt ? QStringLiteral("4194305-0") : QString());
    QCOMPARE(abbild(datenbank), vorher);
    QCOMPARE(SetupDienst(QStringLiteral("PostgreSQL")).isInstalled(), registriert);
}

// A replacement that still works (its run's lock is held, here by "flock")
// has set the user's database aside and begun a new one. Another start
// leaves both as they are; its question about the unfinished database names
// the folder set aside, and Enter keeps everything.
void TestSetupLaeufe::halbeDatenbankNebenLaufendemErsatz()
{
    baueDatenbankPaket(PostgreSQLTestHilfe::getFreierPort());
    const QString ziel = pfad(QStringLiteral("ziel/PostgreSQL"));
    const QString alt = pfad(QStringLiteral("ziel/.PostgreSQL.bisher-4194305-0"));
    const QString lauf = QStringLiteral("4194305-77");
    lege({QStringLiteral("ziel/PostgreSQL/data/neu.txt"), QStringLiteral("ziel/.PostgreSQL.bisher-4194305-0/data/alt.txt")});
    SetupPostgreSQL neu(ziel);
    QVERIFY(neu.markiereBegonnen(lauf));
    {
        QFile vermerk(alt + QStringLiteral("/setup-beiseite.marker"));
        QVERIFY(vermerk.open(QIODevice::WriteOnly));
        vermerk.write(QStringLiteral("data=%1\nstand=ganz\ninhalt=bisher\nlauf=%2\n").arg(neu.getDatenOrdner(), lauf).toUtf8());
    }
    QProcess anderer;
    anderer.start(QStringLiteral("flock"), {Tz::getTempDir().absoluteFilePath(QStringLiteral("setup-lauf-") + lauf),
                                            QStringLiteral("sleep"), QStringLiteral("300")});
    QVERIFY(anderer.waitForStarted());
    const auto ende = qScopeGuard([&anderer] {
        anderer.kill();
        anderer.waitForFinished();
    });
    QTRY_VERIFY(SetupLauf::isAndererLaufAktiv(lauf));
    const QMap<QString, QByteArray> vorher = abbild(ziel);
    const QMap<QString, QByteArray> vorherAlt = abbild(alt);

    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    installiereDatenbank(*setup, ziel);
    const QStringList fragen = m_boxen.filter(QStringLiteral("liegt eine unvollständige PostgreSQL-Datenbank"));
    QVERIFY2(fragen.size() == 1, qPrintable(m_boxen.join(QStringLiteral("\n--\n"))));
    QVERIFY2(fragen.first().endsWith(QStringLiteral("\n\nNeben diesem Ordner liegt, was ein Lauf des Setups "
                                                    "beiseitegelegt hat; es bleibt unverändert und kann eine Datenbank "
                                                    "mit Ihren Daten sein:\n\t%1")
                                         .arg(QDir::toNativeSeparators(alt))),
             qPrintable(fragen.first()));
    QCOMPARE(abbild(ziel), vorher);
    QCOMPARE(abbild(alt), vorherAlt);
    QVERIFY(SetupLauf::isAndererLaufAktiv(lauf));
}

// At the start, a replacement cut off before the new database was complete
// is taken back, its server stopped first. A server that does not stop in
// time (here a program of the database's that keeps working in its folder)
// keeps both folders where they are: the user reads where the old database
// lies, why it was not put back and what to do; nothing moved or went. The
// server that the cut-off run stopped is not started in its place either.
void TestSetupLaeufe::halbeDatenbankStopptNicht()
{
    const QString ziel = pfad(QStringLiteral("ziel/PostgreSQL"));
    const QString alt = pfad(QStringLiteral("ziel/.PostgreSQL.bisher-4194305-0"));
    const QString lauf = QStringLiteral("4194305-0");
    lege({QStringLiteral("ziel/PostgreSQL/bin/"), QStringLiteral("ziel/PostgreSQL/data/neu.txt"),
          QStringLiteral("ziel/.PostgreSQL.bisher-4194305-0/data/alt.txt")});
    SetupPostgreSQL neu(ziel);
    QVERIFY(neu.markiereBegonnen(lauf));
    {
        QFile vermerk(alt + QStringLiteral("/setup-beiseite.marker"));
        QVERIFY(vermerk.open(QIODevice::WriteOnly));
        vermerk.write(QStringLiteral("data=%1\nstand=ganz\ninhalt=bisher\nlauf=%2\n").arg(neu.getDatenOrdner(), lauf).toUtf8());
        // The cut-off run had stopped the registered server of the folder.
        const std::unique_ptr<TzSettings> settings = TzSettings::create(TzSettings::Setup, QSettings::SystemScope);
        settings->setString(QStringLiteral("PostgreSQLDirectory"), QDir::toNativeSeparators(ziel));
        settings->setString(QStringLiteral("PostgreSQLGestoppt/Lauf"), lauf);
        settings->setString(QStringLiteral("PostgreSQLGestoppt/Programm"),
                            QDir::toNativeSeparators(neu.getProgramm(QStringLiteral("pg_ctl"))));
        settings->sync();
    }
    // The server's "pg_ctl", still at work in the folder.
    QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), ziel + QStringLiteral("/bin/pg_ctl")));
    QVERIFY(SetupDienst::install(QStringLiteral("PostgreSQL"), neu.getProgramm(QStringLiteral("pg_ctl")), QString(), QString()));
    QProcess server;
    server.setWorkingDirectory(ziel);
    server.start(ziel + QStringLiteral("/bin/pg_ctl"), {QStringLiteral("300")});
    QVERIFY(server.waitForStarted());
    struct Ende {
        QProcess &prozess;
        ~Ende()
        {
            prozess.kill();
            prozess.waitForFinished();
            SetupPostgreSQL::setZeitLimit(120000);
        }
    } ende{server};
    SetupPostgreSQL::setZeitLimit(200);
    const QMap<QString, QByteArray> vorher = abbild(ziel);
    const QMap<QString, QByteArray> vorherAlt = abbild(alt);

    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    // Then, as for every whole database left beside, the folder named, and
    // the stopped server.
    QVERIFY2(m_boxen.size() == 3, qPrintable(m_boxen.join(QStringLiteral("\n--\n"))));
    const QString zielNativ = QDir::toNativeSeparators(ziel);
    QVERIFY2(m_boxen.first().startsWith(
                 QStringLiteral("Ein früherer Lauf des Setups wurde abgebrochen, während er die Datenbank in %1 "
                                "ersetzte. Die bisherige Datenbank liegt unverändert in %2. Das Setup hat sie nicht an "
                                "ihren Platz zurückgelegt, weil sich der Datenbankserver der unvollständigen neuen "
                                "Datenbank in %1 nicht stoppen ließ; einen Ordner, in dem noch ein Programm arbeitet, "
                                "verschiebt es nicht. Beenden Sie diesen Server (was das Setup dazu fand, steht unten) "
                                "und starten Sie das Setup danach erneut: Dann legt es die bisherige Datenbank "
                                "zurück.\n\nDer Datenbankserver konnte nicht gestoppt werden.\n")
                     .arg(zielNativ, QDir::toNativeSeparators(alt))),
             qPrintable(m_boxen.first()));
    QVERIFY2(m_boxen.first().endsWith(QStringLiteral("%1: %2").arg(zielNativ).arg(server.processId())),
             qPrintable(m_boxen.first()));
    QVERIFY2(m_boxen.at(1).startsWith(QStringLiteral("Neben der Datenbank in %1 liegen Ordner, die das Setup nicht "
                                                     "gelöscht hat: %2 (eine vollständige Datenbank")
                                          .arg(zielNativ, QDir::toNativeSeparators(alt))),
             qPrintable(m_boxen.at(1)));
    QCOMPARE(m_boxen.at(2),
             QStringLiteral("Ein früherer Lauf des Setups wurde abgebrochen, nachdem er den Datenbankserver der "
                            "Datenbank in %1 gestoppt hatte. Das Setup hat ihn nicht wieder gestartet, weil im Ordner %1 "
                            "jetzt nicht mehr diese Datenbank liegt, sondern eine unvollständige, die der abgebrochene "
                            "Lauf angelegt hat. Die gestoppte Datenbank liegt unverändert in %2; das Setup hat nichts "
                            "davon gelöscht. Sobald es sie bei einem späteren Start an ihren Platz zurücklegen kann, "
                            "startet es ihren Server wieder.")
                 .arg(zielNativ, QDir::toNativeSeparators(alt)));
    setup.reset();
    QCOMPARE(setupEinstellung(QStringLiteral("PostgreSQLGestoppt/Lauf")), QString());
    QCOMPARE(SetupPostgreSQL::getRegistrierterOrdner(), ziel);
    QCOMPARE(server.state(), QProcess::Running);
    QCOMPARE(abbild(ziel), vorher);
    QCOMPARE(abbild(alt), vorherAlt);
    QVERIFY(SetupPostgreSQL(ziel).isUnvollstaendig());
}

void TestSetupLaeufe::installiereKesvanApp()
{
    lege({QStringLiteral("quelle/KesvanApp/bin/kesvanapp"), QStringLiteral("quelle/KesvanApp/lies.txt"),
          QStringLiteral("quelle/KesvanApp/daten/a.csv"), QStringLiteral("quelle/KesvanApp/daten/b.csv")});
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    QVERIFY(setup->hasKesvanAppProduct());
    const QString ziel = pfad(QStringLiteral("ziel/KesvanApp"));
    waehleZiel(*setup, Setup::KesvanEulaPageId, ziel);
    // The window handles its events while the files are copied.
    int waehrendKopie = 0;
    QTimer beobachter;
    connect(&beobachter, &QTimer::timeout, this, [&] {
        const QLabel *task = setup->getInstallPage()->findChild<QLabel *>(QStringLiteral("Lblv_task"));
        if (task->isVisible() && task->text() == QStringLiteral("Dateien für die Kesvan App werden kopiert..."))
            ++waehrendKopie;
    });
    beobachter.start(0);
    weiter(*setup);
    beobachter.stop();
    QVERIFY(waehrendKopie > 0);
    QCOMPARE(setup->currentId(), int(Setup::InstallPageId));
    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QLatin1Char('\n'))));
    QVERIFY(QFile::exists(ziel + QStringLiteral("/lies.txt")));
    QCOMPARE(setupEinstellung(QStringLiteral("KesvanAppDirectory")), QDir::toNativeSeparators(ziel));
    QVERIFY(setupEinstellung(QStringLiteral("KesvanDirectory")).isEmpty());
    // The app creates no shortcuts of Kesvan.
    QVERIFY(skriptAufrufe().isEmpty());
    QCOMPARE(ini(QStringLiteral("system/Vellgrund/Uninstall.ini"), QStringLiteral("KesvanApp/DisplayName")),
             QStringLiteral("Kesvan App"));
    // Named as what it is, with no desktop symbol that nothing made.
    QCOMPARE(finishText(setup->getInstallPage()),
             QStringLiteral("Die Kesvan App wurde erfolgreich installiert und kann nun gestartet werden."));
    QVERIFY(SetupDienst::getProtokoll().isEmpty());
}

void TestSetupLaeufe::installiereKesvan_data()
{
    QTest::addColumn<bool>("administrator");
    QTest::addColumn<QStringList>("boxen");
    QTest::addColumn<QStringList>("protokoll");

    const QString neu = pfad(QStringLiteral("ziel/Kesvan/bin/kesvancronjobd"));
    QTest::newRow("administrator")
        << true << QStringList()
        << QStringList{QStringLiteral("stop CronJobDaemon"), QStringLiteral("uninstall CronJobDaemon"),
                       QStringLiteral("install CronJobDaemon ") + neu, QStringLiteral("start CronJobDaemon")};
    QTest::newRow("no administrator")
        << false
        << QStringList{QStringLiteral("Der Cronjob-Dienst konnte wegen fehlender Administratorrechte nicht gestartet werden.")}
        << QStringList{QStringLiteral("stop CronJobDaemon")};
}

void TestSetupLaeufe::installiereKesvan()
{
    QFETCH(bool, administrator);
    QFETCH(QStringList, boxen);
    QFETCH(QStringList, protokoll);

    lege({QStringLiteral("quelle/Kesvan/bin/kesvan"), QStringLiteral("quelle/Kesvan/bin/pelmorad"),
          QStringLiteral("quelle/Kesvan/bin/kesvancronjobd"), QStringLiteral("quelle/Kesvan/bin/spoolservice"),
          QStringLiteral("alt/Kesvan/bin/kesvancronjobd"), QStringLiteral("alt/Kesvan/bin/pelmorad")});
    // Two services registered from an older place, one of them running.
    QVERIFY(SetupDienst::install(QStringLiteral("CronJobDaemon"), pfad(QStringLiteral("alt/Kesvan/bin/kesvancronjobd")),
                                 QString(), QString()));
    QVERIFY(SetupDienst(QStringLiteral("CronJobDaemon")).start());
    QVERIFY(SetupDienst::install(QStringLiteral("PelmoraDaemon"), pfad(QStringLiteral("alt/Kesvan/bin/pelmorad")),
                                 QString(), QString()));
    QFile::remove(pfad(QStringLiteral("system/Vellgrund/Dienste.log")));

    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    (*m_plattform)->administrator = administrator;
    const QString ziel = pfad(QStringLiteral("ziel/Kesvan"));
    waehleZiel(*setup, Setup::KesvanEulaPageId, ziel);
    weiter(*setup);
    QCOMPARE(setup->currentId(), int(Setup::InstallPageId));

    QCOMPARE(m_boxen, boxen);
    QCOMPARE(SetupDienst::getProtokoll(), protokoll);
    QCOMPARE(SetupDienst(QStringLiteral("CronJobDaemon")).isRunning(), administrator);
    // The service that did not run stays as it was.
    QCOMPARE(SetupDienst(QStringLiteral("PelmoraDaemon")).serviceFilePath(), pfad(QStringLiteral("alt/Kesvan/bin/pelmorad")));
    QVERIFY(!SetupDienst(QStringLiteral("PelmoraDaemon")).isRunning());
    QCOMPARE(skriptAufrufe(), QStringList{QStringLiteral("link ") + QDir::toNativeSeparators(ziel)});
    QCOMPARE(setupEinstellung(QStringLiteral("KesvanDirectory")), QDir::toNativeSeparators(ziel));
    QCOMPARE(ini(QStringLiteral("system/Vellgrund/Uninstall.ini"), QStringLiteral("Kesvan/DisplayIcon")),
             QDir::toNativeSeparators(ziel + QStringLiteral("/bin/kesvan")));
    QVERIFY(finishText(setup->getInstallPage()).startsWith(QStringLiteral("Kesvan wurde erfolgreich installiert")));
}

void TestSetupLaeufe::installiereKesvanAnOrt()
{
    // The assistant started from an existing installation's "bin" links it
    // with this computer: nothing is copied, no service touched.
    const QString ordner = pfad(QStringLiteral("ziel/Kesvan"));
    lege({QStringLiteral("ziel/Kesvan/bin/pelmorad"), QStringLiteral("ziel/Kesvan/bin/setup")});
    QVERIFY(ausfuehrbar(ordner + QStringLiteral("/bin/kesvan"),
                        QStringLiteral("#!/bin/sh\npwd > '%1'\n").arg(pfad(QStringLiteral("gestartet"))).toUtf8()));
    legeSkripte(QStringLiteral("ziel/Kesvan/bin"));
    QVERIFY(SetupDienst::install(QStringLiteral("PelmoraDaemon"), ordner + QStringLiteral("/bin/pelmorad"), QString(),
                                 QString()));
    QVERIFY(SetupDienst(QStringLiteral("PelmoraDaemon")).start());
    QFile::remove(pfad(QStringLiteral("system/Vellgrund/Dienste.log")));
    QFile::remove(pfad(QStringLiteral("gestartet")));

    Setup::setProgramPathForTesting(ordner + QStringLiteral("/bin/setup"));
    Setup setup(false);
    setup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&setup));
    QVERIFY(setup.isInPlace());
    weiter(setup);
    QCOMPARE(setup.currentId(), int(Setup::KesvanEulaPageId));
    stimmeZu(setup.currentPage());
    setup.getKesvanDirectoryPage()->findChild<QCheckBox *>(QStringLiteral("Check_exec_application"))->setChecked(true);
    weiter(setup);
    QCOMPARE(setup.currentId(), int(Setup::InstallPageId));

    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QLatin1Char('\n'))));
    QVERIFY(SetupDienst::getProtokoll().isEmpty());
    QVERIFY(SetupDienst(QStringLiteral("PelmoraDaemon")).isRunning());
    QCOMPARE(setupEinstellung(QStringLiteral("KesvanDirectory")), QDir::toNativeSeparators(ordner));
    QCOMPARE(skriptAufrufe(), QStringList{QStringLiteral("link ") + QDir::toNativeSeparators(ordner)});
    QVERIFY(ini(QStringLiteral("system/Vellgrund/Uninstall.ini"), QStringLiteral("Kesvan/DisplayName")).isEmpty());
    QVERIFY(finishText(setup.getInstallPage()).startsWith(QStringLiteral("Kesvan wurde erfolgreich installiert")));
    // Kesvan starts, and the wizard closes itself after its delay.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pfad(QStringLiteral("gestartet"))), 30000);
    QTRY_VERIFY(!setup.isVisible());
}

void TestSetupLaeufe::deinstalliereClient()
{
    const QString ziel = pfad(QStringLiteral("ziel/PelmoraKordo"));
    // An installation older than the record goes whole, hidden entries
    // included: the folder reported removed is gone.
    lege({QStringLiteral("ziel/PelmoraKordo/bin/pelmorakordo"), QStringLiteral("ziel/PelmoraKordo/data/x.csv"),
          QStringLiteral("ziel/PelmoraKordo/.versteckt"), QStringLiteral("ziel/PelmoraKordo/data/.cache/x"),
          QStringLiteral("ziel/daneben.txt")});
    {
        const std::unique_ptr<TzSettings> settings = TzSettings::create(TzSettings::Setup, QSettings::SystemScope);
        settings->setString(QStringLiteral("PelmoraKordoDirectory"), QDir::toNativeSeparators(ziel));
        settings->sync();
        QSettings registry(pfad(QStringLiteral("system/Vellgrund/Uninstall.ini")), QSettings::IniFormat);
        registry.setValue(QStringLiteral("PelmoraKordo/DisplayName"), QStringLiteral("Pelmora kordo"));
        registry.setValue(QStringLiteral("KesvanApp/DisplayName"), QStringLiteral("Kesvan App"));
    }
    // A running client of another installation keeps its lock in the maker's temporary folder.
    lege({QStringLiteral("tmp/Vellgrund/pelmorakordo-kasse2.lock")});
    std::unique_ptr<Setup> setup = starteDeinstallation(QStringLiteral("PelmoraKordo"), ziel);
    QVERIFY(setup);
    QVERIFY(setup->hasPelmoraKordoProduct());
    weiter(*setup);
    QCOMPARE(setup->currentId(), int(Setup::UninstallPageId));

    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QLatin1Char('\n'))));
    QVERIFY(!QFileInfo::exists(ziel));
    QVERIFY(QFileInfo::exists(pfad(QStringLiteral("ziel/daneben.txt"))));
    QVERIFY(ini(QStringLiteral("system/Vellgrund/Uninstall.ini"), QStringLiteral("PelmoraKordo/DisplayName")).isEmpty());
    QCOMPARE(ini(QStringLiteral("system/Vellgrund/Uninstall.ini"), QStringLiteral("KesvanApp/DisplayName")),
             QStringLiteral("Kesvan App"));
    QCOMPARE(skriptAufrufe(), QStringList{QStringLiteral("pkunlink ") + QDir::toNativeSeparators(ziel)});
    // The temporary copy went; the maker's temporary folder stays while it holds another's lock.
    QVERIFY(!QFileInfo::exists(pfad(QStringLiteral("tmp/Vellgrund/0815-kopie"))));
    QVERIFY(QFileInfo::exists(pfad(QStringLiteral("tmp/Vellgrund/pelmorakordo-kasse2.lock"))));
    QCOMPARE(finishText(setup->getUninstallPage()),
             QStringLiteral("Pelmora kordo wurde erfolgreich deinstalliert.\n\nEntfernt wurde das Verzeichnis %1.")
                 .arg(QDir::toNativeSeparators(ziel)));
    WidgetEingabe::bild(setup.get(), QStringLiteral("setup_deinstalliert"));
    // The stored directory goes with the installation it named; the page closes by itself.
    QVERIFY(setupEinstellung(QStringLiteral("PelmoraKordoDirectory")).isEmpty());
    QVERIFY(setup->isEndeGeplant());
    QTRY_VERIFY(!setup->isVisible());
}

// The uninstaller of a copy of the client's folder (a backup made with
// "cp -a": the same files and the same record, but no uninstall entry names
// it): its welcome page names the folder and says that it is not the
// registered installation, and it asks before it deletes anything. Kept,
// nothing changes anywhere; given up, only the copy's installation files
// go, the user's file in it stays, and the registered installation with
// its entry, its folder key and its shortcuts stays whole. A folder with the
// client's name that neither an entry nor a record of the assistant's
// names is not deleted at all.
void TestSetupLaeufe::deinstalliereKopie_data()
{
    QTest::addColumn<QString>("fall");
    QTest::addColumn<int>("antwort"); // -1: no question

    QTest::newRow("a backup, kept") << "Kopie" << 0;
    QTest::newRow("a backup, removed at the user's word") << "Kopie" << 1;
    QTest::newRow("a copy, no installation registered, kept") << "ohne Eintrag" << 0;
    QTest::newRow("a copy, no installation registered, removed") << "ohne Eintrag" << 1;
    QTest::newRow("a folder of that name the assistant never made") << "fremd" << -1;
}

void TestSetupLaeufe::deinstalliereKopie()
{
    QFETCH(QString, fall);
    QFETCH(int, antwort);

    const QString ziel = pfad(QStringLiteral("ziel/PelmoraKordo"));
    const QString kopie = pfad(QStringLiteral("sicherung/PelmoraKordo"));
    QDir(pfad(QStringLiteral("sicherung"))).removeRecursively();
    installiereVersion(ziel, QStringLiteral("alt"));
    QVERIFY(QDir().mkpath(pfad(QStringLiteral("sicherung"))));
    if (fall == QLatin1String("fremd"))
        lege({QStringLiteral("sicherung/PelmoraKordo/bin/pelmorakordo"), QStringLiteral("sicherung/PelmoraKordo/data/x.csv")});
    else
        QCOMPARE(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), ziel, pfad(QStringLiteral("sicherung/"))}),
                 0);
    lege({QStringLiteral("sicherung/PelmoraKordo/Belege/2025.pdf")});
    if (fall == QLatin1String("ohne Eintrag"))
        QVERIFY(QFile::remove(pfad(QStringLiteral("system/Vellgrund/Uninstall.ini"))));
    const QMap<QString, QByteArray> kopieVorher = rohAbbild(kopie);
    const QMap<QString, QByteArray> zielVorher = rohAbbild(ziel);
    const QString registry = leseDatei(pfad(QStringLiteral("system/Vellgrund/Uninstall.ini")));
    const QString einstellung = setupEinstellung(QStringLiteral("PelmoraKordoDirectory"));
    QCOMPARE(einstellung, QDir::toNativeSeparators(ziel));
    QFile::remove(pfad(QStringLiteral("skripte.log")));
    m_boxen.clear();
    m_antworte = [antwort](const QString &frage) {
        return frage.contains(QStringLiteral(" ist nicht die registrierte Installation ")) ? antwort : -1;
    };

    std::unique_ptr<Setup> setup = starteDeinstallation(QStringLiteral("PelmoraKordo"), kopie);
    QVERIFY(setup);
    const QString k = QDir::toNativeSeparators(kopie);
    const QString z = QDir::toNativeSeparators(ziel);
    QVERIFY2(gelesenerText(setup->getIntroPage()->findChild<QLabel *>(QStringLiteral("Lblv_greeting")))
                 .endsWith(QStringLiteral("Entfernt wird die Installation im Verzeichnis %1; Dateien darin, die nicht "
                                          "mit der Installation kamen, bleiben erhalten. Dieses Verzeichnis ist nicht "
                                          "die registrierte Installation von Pelmora kordo; es kann eine Kopie sein. "
                                          "Bevor etwas gelöscht wird, fragt das Setup nach.")
                               .arg(k)),
             qPrintable(gelesenerText(setup->getIntroPage()->findChild<QLabel *>(QStringLiteral("Lblv_greeting")))));
    weiter(*setup);
    QCOMPARE(setup->currentId(), int(Setup::UninstallPageId));
    const QString text = finishText(setup->getUninstallPage());

    // Wherever the uninstaller came from, the registered installation stands whole.
    QCOMPARE(rohAbbild(ziel), zielVorher);
    QCOMPARE(leseDatei(pfad(QStringLiteral("system/Vellgrund/Uninstall.ini"))), registry);
    QCOMPARE(setupEinstellung(QStringLiteral("PelmoraKordoDirectory")), einstellung);
    if (fall == QLatin1String("fremd")) {
        QCOMPARE(m_boxen, QStringList{QStringLiteral("Pelmora kordo wurde nicht deinstalliert. Das Verzeichnis %1 ist "
                                                     "nicht die registrierte Installation von Pelmora kordo und enthält "
                                                     "keine Liste der Dateien, die das Setup dort installiert hat; es "
                                                     "wird nicht gelöscht.")
                                          .arg(k)});
        QCOMPARE(rohAbbild(kopie), kopieVorher);
        QVERIFY2(text.startsWith(QStringLiteral("Die Deinstallation konnte nicht vollständig durchgeführt werden.\n\n"
                                                "Nicht entfernt werden konnte: Pelmora kordo")),
                 qPrintable(text));
        return;
    }
    QCOMPARE(m_boxen,
             QStringList{QStringLiteral("Das Verzeichnis %1 ist nicht die registrierte Installation von Pelmora kordo: "
                                        "Kein Eintrag in der Liste der installierten Programme nennt es.")
                                 .arg(k)
                         + (fall == QLatin1String("Kopie") ? QStringLiteral(" Registriert ist Pelmora kordo in %1.").arg(z)
                                                           : QString())
                         + QStringLiteral(" Das Setup hat diese Installation in %1 angelegt; %2 ist eine Kopie davon, "
                                          "etwa eine Sicherung.\n\nSollen die Dateien von Pelmora kordo in %2 trotzdem "
                                          "gelöscht werden? Dateien darin, die nicht mit der Installation kamen, bleiben "
                                          "erhalten.")
                               .arg(z, k)});
    if (antwort == 0) {
        QCOMPARE(rohAbbild(kopie), kopieVorher);
        QVERIFY(skriptAufrufe().isEmpty());
        WidgetEingabe::bild(setup.get(), QStringLiteral("setup_kopie_behalten"));
    QCOMPARE(text, QStringLiteral("Es wurde nichts deinstalliert.\n\nPelmora kordo wurde nicht deinstalliert: Das "
                                      "Verzeichnis %1 ist nicht die registrierte Installation, und Sie wollten es "
                                      "behalten. Es wurde nichts gelöscht.")
                           .arg(k));
        QVERIFY(!setup->isEndeGeplant());
        return;
    }
    // Only the copy's own shortcuts went, and its installation files; the user's file stays.
    QCOMPARE(skriptAufrufe(), QStringList{QStringLiteral("pkunlink ") + k});
    QCOMPARE(rohAbbild(kopie), (QMap<QString, QByteArray>{{QStringLiteral("/Belege/"), "/"},
                                                         {QStringLiteral("/Belege/2025.pdf"), "2025.pdf\n"}}));
    QCOMPARE(text, QStringLiteral("Pelmora kordo wurde erfolgreich deinstalliert.\n\nDas Verzeichnis %1 bleibt mit den "
                                  "Dateien, die nicht von der Installation stammen:\n\tBelege/2025.pdf")
                       .arg(k));
}

void TestSetupLaeufe::deinstalliereAppNurSich()
{
    // Kesvan with running services and its database lie beside the app.
    const QString app = pfad(QStringLiteral("ziel/KesvanApp"));
    lege({QStringLiteral("ziel/KesvanApp/bin/kesvanapp"), QStringLiteral("ziel/Kesvan/bin/kesvan"),
          QStringLiteral("ziel/Kesvan/bin/pelmorad"), QStringLiteral("ziel/PostgreSQL/data/PG_VERSION")});
    QVERIFY(SetupDienst::install(QStringLiteral("PelmoraDaemon"), pfad(QStringLiteral("ziel/Kesvan/bin/pelmorad")),
                                 QString(), QString()));
    QVERIFY(SetupDienst(QStringLiteral("PelmoraDaemon")).start());
    {
        const std::unique_ptr<TzSettings> settings = TzSettings::create(TzSettings::Setup, QSettings::SystemScope);
        settings->setString(QStringLiteral("KesvanAppDirectory"), QDir::toNativeSeparators(app));
        settings->setString(QStringLiteral("KesvanDirectory"), pfad(QStringLiteral("ziel/Kesvan")));
        settings->setString(QStringLiteral("PostgreSQLDirectory"), pfad(QStringLiteral("ziel/PostgreSQL")));
        settings->sync();
    }
    std::unique_ptr<Setup> setup = starteDeinstallation(QStringLiteral("KesvanApp"), app);
    QVERIFY(setup);
    QVERIFY(setup->hasKesvanAppProduct());
    QVERIFY(!setup->hasKesvanProduct());
    bool gefragt = false;
    WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(setup.get(), [](DlgCodeEingabe *) {}, &gefragt);
    weiter(*setup);

    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QLatin1Char('\n'))));
    QVERIFY(!QFileInfo::exists(app));
    QVERIFY(QFileInfo::exists(pfad(QStringLiteral("ziel/Kesvan/bin/kesvan"))));
    QVERIFY(QFileInfo::exists(pfad(QStringLiteral("ziel/PostgreSQL/data/PG_VERSION"))));
    QVERIFY(SetupDienst(QStringLiteral("PelmoraDaemon")).isRunning());
    QVERIFY(!gefragt);
    QVERIFY(skriptAufrufe().isEmpty());
    QCOMPARE(finishText(setup->getUninstallPage()),
             QStringLiteral("Kesvan wurde erfolgreich deinstalliert.\n\nEntfernt wurde das Verzeichnis %1.")
                 .arg(QDir::toNativeSeparators(app)));
}



void TestSetupLaeufe::datenbankLebenslauf()
{
    const QString port = QString::number(PostgreSQLTestHilfe::getFreierPort());
    QVERIFY(port != QLatin1String("0"));
    baueDatenbankPaket(port.toInt());
    // The maker's access rules; an old system cannot take the catch-all address of the newer protocol.
    {
        QFile hba(pfad(QStringLiteral("quelle/PostgreSQL/data/pg_hba.conf")));
        QVERIFY(hba.open(QIODevice::WriteOnly));
        hba.write("local all all peer\r\nhost all all 127.0.0.1/32 trust\r\nhost all all ::0/0 reject\r\n");
    }
    (*m_plattform)->version = SetupPlattform::WindowsXP;
    const QString ziel = pfad(QStringLiteral("ziel/PostgreSQL"));
    {
        std::unique_ptr<Setup> setup = starteInstallation();
        (*m_plattform)->version = SetupPlattform::SystemNeuer;
        QVERIFY(setup);
        QVERIFY(setup->hasPostgreSQLProduct());
        weiter(*setup);
        QCOMPARE(setup->currentId(), int(Setup::PostgreSQLEulaPageId));
        bool gefragt = false;
        WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(
            setup.get(), [](DlgCodeEingabe *dialog) { tippe(dialog, QStringLiteral("JA")); }, &gefragt);
        stimmeZu(setup->currentPage());
        weiter(*setup);
        QVERIFY(gefragt);
        QCOMPARE(setup->currentId(), int(Setup::PostgreSQLDirectoryPageId));
        setup->getPostgreSQLDirectoryPage()->setDirectory(QDir(ziel), true);
        m_cluster << ziel;
        bool escapeVersucht = false;
        bool nachEscapeSichtbar = false;
        std::unique_ptr<SeitenBeobachter> beobachter(new SeitenBeobachter(setup->getInstallPage()));
        beobachter->beiBeschaeftigt([&] {
            // The user cannot cut the run off halfway.
            escapeVersucht = true;
            WidgetEingabe::bild(setup.get(), QStringLiteral("setup_beschaeftigt"));
            QTest::keyClick(setup.get(), Qt::Key_Escape);
            nachEscapeSichtbar = setup->isVisible();
        });
        weiter(*setup);
        const QStringList gesehen = beobachter->gesehen();
        beobachter.reset();
        QCOMPARE(setup->currentId(), int(Setup::InstallPageId));
        QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QLatin1Char('\n'))));
        QCOMPARE(finishText(setup->getInstallPage()), QStringLiteral("Die Datenbank wurde erfolgreich installiert."));
        for (const char *schritt : {"Die Datenbank wird eingerichtet... [busy]", "PostgreSQL wird gestartet... [busy]",
                                    "Die Datenbank wird konfiguriert... [busy]"})
            QVERIFY2(gesehen.contains(QString::fromUtf8(schritt)), qPrintable(gesehen.join(QLatin1Char('\n'))));
        QVERIFY(escapeVersucht);
        QVERIFY(nachEscapeSichtbar);
        QVERIFY(setup->isVisible());
        QVERIFY(setup->isEndeGeplant());
    }
    SetupPostgreSQL server(ziel);
    QVERIFY(server.isEigenerCluster());
    QVERIFY(server.isLaufend());
    QFile hba(ziel + QStringLiteral("/data/pg_hba.conf"));
    QVERIFY(hba.open(QIODevice::ReadOnly));
    // No rule of the maker's lets anyone in without a password.
    QCOMPARE(hba.readAll(), QByteArray("local all all peer\nhost all all 127.0.0.1/32 scram-sha-256\n"));
    QCOMPARE(setupEinstellung(QStringLiteral("PostgreSQLDirectory")), QDir::toNativeSeparators(ziel));
    QCOMPARE(SetupPostgreSQL::getRegistrierterOrdner(), ziel);
    QString fehler;
    QCOMPARE(PostgreSQLTestHilfe::getKesvanTabellen(port.toInt(), server.getPasswort(), &fehler).size(),
             DBSchema::getTabellenIds().size());
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
    // The server was started through its service, which knows that it runs.
    QVERIFY(SetupDienst(QStringLiteral("PostgreSQL")).isRunning());

    // The database goes with Kesvan, after the typed confirmation: declined
    // first, nothing changes; typed, the server stops and its folder goes.
    const QString kesvan = pfad(QStringLiteral("ziel/Kesvan"));
    // Before the removal, a copy of a database lies beside, made by hand:
    // the start names it, and so does the last page, which then waits.
    const QString kopie = QDir::toNativeSeparators(pfad(QStringLiteral("ziel/PostgreSQL-Kopie")));
    const QString kopieText = QStringLiteral("Neben der Datenbank in %1 liegen Ordner, die das Setup nicht gelöscht "
                                             "hat: %2 (eine PostgreSQL-Datenbank der Version 15, die kein Lauf des "
                                             "Setups beiseitegelegt hat; woher sie stammt und ob sie vollständig ist, "
                                             "weiß das Setup nicht). Das Setup löscht keinen Ordner, der eine "
                                             "vollständige Datenbank enthält; verwenden Sie ihn, falls darin Daten "
                                             "liegen, die Sie noch brauchen.")
                                  .arg(QDir::toNativeSeparators(ziel), kopie);
    for (bool bestaetigt : {false, true}) {
        m_boxen.clear();
        legeAlteInstallation(QStringLiteral("ziel/Kesvan"), {QStringLiteral("bin/kesvan")}, QStringLiteral("Kesvan"));
        if (bestaetigt) {
            QVERIFY(QDir().mkpath(pfad(QStringLiteral("ziel/PostgreSQL-Kopie/data"))));
            QFile version(pfad(QStringLiteral("ziel/PostgreSQL-Kopie/data/PG_VERSION")));
            QVERIFY(version.open(QIODevice::WriteOnly));
            version.write("15\n");
        }
        std::unique_ptr<Setup> setup = starteDeinstallation(QStringLiteral("Kesvan"), kesvan);
        QVERIFY(setup);
        bool gefragt = false;
        QString hinweis;
        WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(
            setup.get(),
            [bestaetigt, &hinweis](DlgCodeEingabe *dialog) {
                hinweis = dialog->getHinweisText();
                if (bestaetigt)
                    tippe(dialog, phrase);
                else
                    QTest::keyClick(dialog, Qt::Key_Escape);
            },
            &gefragt);
        std::unique_ptr<SeitenBeobachter> beobachter(new SeitenBeobachter(setup->getUninstallPage()));
        weiter(*setup);
        const QStringList gesehen = beobachter->gesehen();
        beobachter.reset();
        if (bestaetigt)
            QVERIFY2(gesehen.contains(QStringLiteral("PostgreSQL wird gestoppt... [busy]")),
                     qPrintable(gesehen.join(QLatin1Char('\n'))));
        QVERIFY(gefragt);
        QCOMPARE(hinweis, QStringLiteral("Die Datenbank PostgreSQL wird nun entfernt. Alle darin befindlichen Daten "
                                         "werden dabei unwiderruflich gelöscht."));
        QCOMPARE(m_boxen, bestaetigt ? QStringList{kopieText} : QStringList());
        QCOMPARE(QFileInfo::exists(ziel), !bestaetigt);
        QCOMPARE(SetupDienst(QStringLiteral("PostgreSQL")).isRunning(), !bestaetigt);
        QCOMPARE(server.isLaufend(), !bestaetigt);
        QCOMPARE(SetupPostgreSQL::getRegistrierterOrdner().isEmpty(), bestaetigt);
        // Kesvan goes with it, from the folder the uninstaller came from.
        QVERIFY(!QFileInfo::exists(kesvan));
        QCOMPARE(finishText(setup->getUninstallPage()),
                 bestaetigt ? QStringLiteral("Kesvan und die Datenbank wurden erfolgreich deinstalliert.\n\nEntfernt "
                                             "wurden die Verzeichnisse %1, %2.\n\n%3")
                                  .arg(QDir::toNativeSeparators(kesvan), QDir::toNativeSeparators(ziel), kopieText)
                            : QStringLiteral("Kesvan wurde erfolgreich deinstalliert.\n\nEntfernt wurde das "
                                             "Verzeichnis %1.")
                                  .arg(QDir::toNativeSeparators(kesvan)));
        QCOMPARE(setup->isEndeGeplant(), !bestaetigt);
    }
    QCOMPARE(QDir(kopie).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("data")});
}

void TestSetupLaeufe::datenbankPortBelegt()
{
    // The database server cannot start (its port is taken); the client in
    // the same package installs well and is to be started at the end.
    QTcpServer belegt;
    QVERIFY(belegt.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    baueDatenbankPaket(belegt.serverPort());
    QVERIFY(ausfuehrbar(pfad(QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")), "#!/bin/sh\n"));
    const QString ziel = pfad(QStringLiteral("ziel/PostgreSQL"));
    const QString client = pfad(QStringLiteral("ziel/PelmoraKordo"));
    // A database server registered before, elsewhere (stopped, no cluster of ours).
    const QString alt = pfad(QStringLiteral("alt/PostgreSQL"));
    QVERIFY(QDir().mkpath(alt + QStringLiteral("/bin")));
    QVERIFY(QFile::link(m_binOrdner + QStringLiteral("/pg_ctl"), alt + QStringLiteral("/bin/pg_ctl")));
    QVERIFY(SetupDienst::install(QStringLiteral("PostgreSQL"), alt + QStringLiteral("/bin/pg_ctl"), QString(), QString()));
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(setup.get(),
                                                     [](DlgCodeEingabe *dialog) { tippe(dialog, QStringLiteral("JA")); });
    waehleZiel(*setup, Setup::PostgreSQLEulaPageId, ziel);
    m_cluster << ziel;
    waehleZiel(*setup, Setup::PelmoraKordoEulaPageId, client);
    setup->getPelmoraKordoDirectoryPage()->findChild<QCheckBox *>(QStringLiteral("Check_exec_application"))->setChecked(true);
    const int gestartetVorher = SetupLauf::getGestarteteProgramme().size();
    weiter(*setup);
    QCOMPARE(setup->currentId(), int(Setup::InstallPageId));

    // The server's own reason reaches the user (then that the old server,
    // which has no cluster here, cannot be started either).
    QVERIFY(!m_boxen.isEmpty());
    QVERIFY2(m_boxen.first().startsWith(QStringLiteral("Der Datenbankserver konnte nicht gestartet werden.")),
             qPrintable(m_boxen.first()));
    QVERIFY2(m_boxen.first().contains(QString::number(belegt.serverPort())), qPrintable(m_boxen.first()));
    QVERIFY(!SetupPostgreSQL(ziel).isLaufend());
    // Nothing stays registered or recorded for a database that does not run:
    // the server registered before is the service again.
    QCOMPARE(SetupPostgreSQL::getRegistrierterOrdner(), alt);
    QVERIFY(!SetupDienst(QStringLiteral("PostgreSQL")).isRunning());
    QVERIFY(setupEinstellung(QStringLiteral("PostgreSQLDirectory")).isEmpty());
    // The client is installed all the same.
    QCOMPARE(setupEinstellung(QStringLiteral("PelmoraKordoDirectory")), QDir::toNativeSeparators(client));
    // The page says what was installed and what failed, and stays until the
    // user closes it; no program is started after a failed run.
    const QString text = finishText(setup->getInstallPage());
    QVERIFY2(text.contains(QStringLiteral("Installiert wurde: Pelmora kordo")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Nicht installiert werden konnte: PostgreSQL")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("keine Komponenten")), qPrintable(text));
    WidgetEingabe::bild(setup.get(), QStringLiteral("setup_teilweise"));
    QCOMPARE(SetupLauf::getGestarteteProgramme().size(), gestartetVorher);
    QVERIFY(setup->button(QWizard::FinishButton)->isEnabled());
    QVERIFY(!setup->isEndeGeplant());
    QVERIFY(setup->isVisible());
}

// A new database whose server does not start, and a program of that server
// that keeps working in its folder past the time limit: the folder is not
// deleted under it. The user reads why, what the stop found and what to do;
// nothing stays registered for it.
void TestSetupLaeufe::datenbankServerStopptNicht()
{
    baueDatenbankPaket(PostgreSQLTestHilfe::getFreierPort());
    // In place of "pg_ctl": a start that fails and leaves a process of the
    // server's behind in the folder (its command names the data folder).
    const QString pgCtl = pfad(QStringLiteral("quelle/PostgreSQL/bin/pg_ctl"));
    QVERIFY(QFile::remove(pgCtl));
    QVERIFY(ausfuehrbar(pgCtl, "#!/bin/sh\n[ \"$1\" = start ] && " + sturerServerBefehl("$3") + "\nexit 1\n"));
    const QString ziel = pfad(QStringLiteral("ziel/PostgreSQL"));
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    // The wait for that process is cut short once the removal has begun it.
    KurzesZeitLimit kurz(*setup, QStringLiteral("Die neue Datenbank wird wieder entfernt"), ziel);
    installiereDatenbank(*setup, ziel);
    kurz.ende();

    const QString nativ = QDir::toNativeSeparators(ziel);
    QVERIFY2(m_boxen.size() == 1, qPrintable(m_boxen.join(QStringLiteral("\n--\n"))));
    QVERIFY2(m_boxen.first().startsWith(QStringLiteral("Der Datenbankserver konnte nicht gestartet werden.")),
             qPrintable(m_boxen.first()));
    const QString hinweis =
        QStringLiteral("\n\nWas das Setup dafür in %1 angelegt hatte, wurde nicht entfernt, weil sich der "
                       "Datenbankserver dort nicht stoppen ließ; einen Ordner, in dem noch ein Programm arbeitet, "
                       "löscht es nicht. Beenden Sie diesen Server (was das Setup dazu fand, steht unten) und löschen "
                       "Sie den Ordner danach von Hand.\n\nDer Datenbankserver konnte nicht gestoppt werden.\nDiese "
                       "Prozesse arbeiten nach 1 Sekunden noch im Ordner %1: ")
            .arg(nativ);
    QVERIFY2(m_boxen.first().contains(hinweis), qPrintable(m_boxen.first()));
    const QList<qint64> stur = sturerServer(ziel);
    QCOMPARE(stur.size(), 1);
    QVERIFY2(m_boxen.first().endsWith(hinweis + QString::number(stur.first())), qPrintable(m_boxen.first()));
    QVERIFY(QFileInfo::exists(ziel + QStringLiteral("/data/PG_VERSION")));
    QVERIFY(!SetupDienst(QStringLiteral("PostgreSQL")).isInstalled());
    QVERIFY(setupEinstellung(QStringLiteral("PostgreSQLDirectory")).isEmpty());
    const QString text = finishText(setup->getInstallPage());
    QVERIFY2(text.contains(QStringLiteral("Nicht installiert werden konnte: PostgreSQL")), qPrintable(text));
}

void TestSetupLaeufe::datenbankFremdesVerzeichnis()
{
    baueDatenbankPaket(5432);
    lege({QStringLiteral("ziel/Daten/buchhaltung.db")});
    const QString ziel = pfad(QStringLiteral("ziel/Daten"));
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(setup.get(),
                                                     [](DlgCodeEingabe *dialog) { tippe(dialog, QStringLiteral("JA")); });
    waehleZiel(*setup, Setup::PostgreSQLEulaPageId, ziel);
    bool gefragt = false;
    WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(setup.get(), [](DlgCodeEingabe *dialog) { tippe(dialog, phrase); },
                                                     &gefragt);
    weiter(*setup);
    QCOMPARE(setup->currentId(), int(Setup::InstallPageId));
    QVERIFY(!gefragt);
    QVERIFY(QFile::exists(ziel + QStringLiteral("/buchhaltung.db")));
    QCOMPARE(m_boxen, QStringList{QStringLiteral("Das Verzeichnis %1 ist nicht leer und enthält keine vom Setup "
                                                 "angelegte PostgreSQL-Datenbank. Es wird nicht überschrieben.")
                                      .arg(ziel)});
    QVERIFY(setupEinstellung(QStringLiteral("PostgreSQLDirectory")).isEmpty());

    // Nor is such a folder removed when a key names it.
    m_boxen.clear();
    {
        const std::unique_ptr<TzSettings> settings = TzSettings::create(TzSettings::Setup, QSettings::SystemScope);
        settings->setString(QStringLiteral("PostgreSQLDirectory"), QDir::toNativeSeparators(ziel));
        settings->sync();
    }
    setup.reset();
    legeAlteInstallation(QStringLiteral("ziel/Kesvan"), {QStringLiteral("bin/kesvan")}, QStringLiteral("Kesvan"));
    std::unique_ptr<Setup> deinstallation = starteDeinstallation(QStringLiteral("Kesvan"), pfad(QStringLiteral("ziel/Kesvan")));
    QVERIFY(deinstallation);
    weiter(*deinstallation);
    QVERIFY(QFile::exists(ziel + QStringLiteral("/buchhaltung.db")));
    QCOMPARE(m_boxen, QStringList{QStringLiteral("Das Verzeichnis %1 enthält keine vom Setup angelegte "
                                                 "PostgreSQL-Datenbank und wird nicht gelöscht.")
                                      .arg(ziel)});
    deinstallation.reset();

    // From the refusal the user chooses another folder, and the database is set up there.
    naechsterVersuch();
    if (QTest::currentTestFailed())
        return;
    const QString leer = pfad(QStringLiteral("ziel/Leer"));
    QVERIFY(QDir().mkpath(leer));
    m_antworte = [](const QString &text) { return text.contains(QStringLiteral("Es wird nicht überschrieben.")) ? 1 : -1; };
    TzMeldung::setDateiHook([&](const TzMeldung::DateiDialog &) { return leer; });
    Setup::resetVirusNoticeConfirmedForTesting();
    setup = starteInstallation();
    QVERIFY(setup);
    installiereDatenbankInGewaehltem(*setup, ziel, leer);
    QCOMPARE(m_boxen.size(), 1);
    QVERIFY(QFile::exists(ziel + QStringLiteral("/buchhaltung.db")));
    QVERIFY(SetupPostgreSQL(leer).isEigenerCluster());
    QCOMPARE(setupEinstellung(QStringLiteral("PostgreSQLDirectory")), QDir::toNativeSeparators(leer));
    SetupPostgreSQL(leer).stoppe();
}



void TestSetupLaeufe::datenbankOhneInitdb()
{
    baueDatenbankPaket(5432);
    QVERIFY(QFile::remove(pfad(QStringLiteral("quelle/PostgreSQL/bin/initdb"))));
    lege({QStringLiteral("ziel/daneben.txt")});
    const QString ziel = pfad(QStringLiteral("ziel/neu/PostgreSQL"));
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    installiereDatenbank(*setup, ziel);
    // The user reads why, and is offered to take back what the run made
    // (the box's first button, "Entfernen", is taken).
    QCOMPARE(m_boxen, QStringList{QStringLiteral("Die PostgreSQL-Datenbank konnte nicht eingerichtet werden.\n"
                                                 "Das Programm %1/bin/initdb wurde nicht gefunden.\n\n"
                                                 "Im Ordner %1 ist eine unvollständige Datenbank zurückgeblieben, die "
                                                 "das Setup nicht überschreibt. Soll das Setup entfernen, was es bei "
                                                 "diesem Versuch dort angelegt hat? Danach kann die Installation in "
                                                 "diesem Ordner wiederholt werden. Mit „Anderes Verzeichnis“ wird es "
                                                 "ebenso entfernt, und die Datenbank wird gleich in dem Verzeichnis "
                                                 "installiert, das Sie dann wählen.")
                                      .arg(ziel)});
    QVERIFY(!SetupPostgreSQL(ziel).isEigenerCluster());
    QVERIFY(SetupPostgreSQL::getRegistrierterOrdner().isEmpty());
    QVERIFY(setupEinstellung(QStringLiteral("PostgreSQLDirectory")).isEmpty());
    QVERIFY2(finishText(setup->getInstallPage()).contains(QStringLiteral("Nicht installiert werden konnte: PostgreSQL")),
             qPrintable(finishText(setup->getInstallPage())));
    // Only what the run made went: the folder and the parent it created; the parent before it stays.
    QVERIFY(!QFileInfo::exists(ziel));
    QVERIFY(!QFileInfo::exists(pfad(QStringLiteral("ziel/neu"))));
    QVERIFY(QFileInfo::exists(pfad(QStringLiteral("ziel/daneben.txt"))));
    setup.reset();

    // The next try in the same folder is not refused, and sets the database up.
    naechsterVersuch();
    if (QTest::currentTestFailed())
        return;
    setup = starteInstallation();
    QVERIFY(setup);
    Setup::resetVirusNoticeConfirmedForTesting();
    installiereDatenbank(*setup, ziel);
    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QLatin1Char('\n'))));
    QVERIFY(SetupPostgreSQL(ziel).isEigenerCluster());
    SetupPostgreSQL(ziel).stoppe();
}

void TestSetupLaeufe::datenbankAnderesVerzeichnis()
{
    // A virus scanner took the server's set-up program from the package
    // while the first folder was filled; the user puts it back and tries
    // another folder from the failure box itself.
    const int port = PostgreSQLTestHilfe::getFreierPort();
    QVERIFY(port != 0);
    baueDatenbankPaket(port);
    const QString initdb = pfad(QStringLiteral("quelle/PostgreSQL/bin/initdb"));
    QVERIFY(QFile::remove(initdb));
    const QString ziel = pfad(QStringLiteral("ziel/erst/PostgreSQL"));
    const QString zweit = pfad(QStringLiteral("ziel/zweit"));
    QVERIFY(QDir().mkpath(zweit));
    const QString unvollstaendig = QStringLiteral("Im Ordner %1 ist eine unvollständige Datenbank").arg(ziel);
    m_antworte = [&](const QString &text) {
        if (!text.contains(unvollstaendig))
            return -1;
        QFile::link(m_binOrdner + QStringLiteral("/initdb"), initdb);
        return 1;
    };
    // The first chooser is cancelled, which asks again; the second one picks the folder.
    QList<TzMeldung::DateiDialog> chooser;
    TzMeldung::setDateiHook([&](const TzMeldung::DateiDialog &dialog) {
        chooser << dialog;
        return chooser.size() == 1 ? QString() : zweit;
    });
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    // The chosen folder exists but is empty: nothing to lose, so no typed
    // confirmation, and the log calls nothing deleted.
    bool bestaetigt = false;
    const LogMitschnitt log;
    installiereDatenbankInGewaehltem(*setup, ziel, zweit, &bestaetigt);
    QVERIFY(!bestaetigt);
    QVERIFY2(log.text().contains(QStringLiteral("{info} Das Verzeichnis für die Datenbank ist leer: %1\n").arg(zweit)),
             qPrintable(log.text()));
    QVERIFY2(!log.text().contains(QStringLiteral("Das Löschen der Datenbank wurde bestätigt")), qPrintable(log.text()));

    QCOMPARE(m_boxen.size(), 2);
    for (const QString &box : qAsConst(m_boxen))
        QVERIFY2(box.startsWith(QStringLiteral("Die PostgreSQL-Datenbank konnte nicht eingerichtet werden.\n"))
                     && box.contains(unvollstaendig),
                 qPrintable(box));
    QCOMPARE(chooser.size(), 2);
    QCOMPARE(chooser.first().art, TzMeldung::DateiDialogArt::Verzeichnis);
    QCOMPARE(chooser.first().titel, QStringLiteral("Verzeichnis wählen"));
    // The chooser opens at the folder of the failed try.
    QCOMPARE(chooser.first().verzeichnis, pfad(QStringLiteral("ziel/erst/PostgreSQL")));
    // What the failed try made is gone; the database runs in the chosen folder.
    QVERIFY(!QFileInfo::exists(pfad(QStringLiteral("ziel/erst"))));
    QCOMPARE(setup->getPostgreSQLDirectoryPage()->getDirectory().absolutePath(), zweit);
    QVERIFY(SetupPostgreSQL(zweit).isEigenerCluster());
    QCOMPARE(SetupPostgreSQL::getRegistrierterOrdner(), zweit);
    QVERIFY(SetupDienst(QStringLiteral("PostgreSQL")).isRunning());
    QCOMPARE(setupEinstellung(QStringLiteral("PostgreSQLDirectory")), QDir::toNativeSeparators(zweit));
    const QString text = finishText(setup->getInstallPage());
    QVERIFY2(!text.contains(QStringLiteral("Nicht installiert")), qPrintable(text));
    // The chooser changed the page of an earlier step: the run still leads, without a way back.
    QVERIFY(setup->button(QWizard::BackButton)->isHidden());
    QVERIFY(setup->button(QWizard::CancelButton)->isHidden());
    SetupPostgreSQL(zweit).stoppe();
}

void TestSetupLaeufe::datenbankOrdnerUnerreichbar()
{
    if (SetupPostgreSQL::getServerKonto().isEmpty())
        QSKIP("the server runs under this user's own account here");
    const QString privat = pfad(QStringLiteral("ziel/privat"));
    std::unique_ptr<Setup> setup;
    installiereUnerreichbar(setup, privat);
    if (QTest::currentTestFailed())
        return;
    setup.reset();

    // From the same box the user chooses a folder the account reaches, and
    // the database is set up there in the same run.
    naechsterVersuch();
    if (QTest::currentTestFailed())
        return;
    const QString erreichbar = pfad(QStringLiteral("ziel/offen"));
    QVERIFY(QDir().mkpath(erreichbar));
    m_antworte = [](const QString &text) {
        return text.startsWith(QStringLiteral("Die PostgreSQL-Datenbank wurde nicht installiert")) ? 1 : -1;
    };
    TzMeldung::setDateiHook([&](const TzMeldung::DateiDialog &) { return erreichbar; });
    setup = starteInstallation();
    QVERIFY(setup);
    Setup::resetVirusNoticeConfirmedForTesting();
    installiereDatenbankInGewaehltem(*setup, privat + QStringLiteral("/db/PostgreSQL"), erreichbar);
    QCOMPARE(m_boxen.size(), 1);
    QVERIFY(!QFileInfo::exists(privat + QStringLiteral("/db")));
    QVERIFY(SetupPostgreSQL(erreichbar).isEigenerCluster());
    QCOMPARE(SetupPostgreSQL::getRegistrierterOrdner(), erreichbar);
    QCOMPARE(setupEinstellung(QStringLiteral("PostgreSQLDirectory")), QDir::toNativeSeparators(erreichbar));
    QVERIFY2(!finishText(setup->getInstallPage()).contains(QStringLiteral("Nicht installiert")),
             qPrintable(finishText(setup->getInstallPage())));
    SetupPostgreSQL(erreichbar).stoppe();
}

// As a normal account, the database is refused for the rights before its
// folder is looked at, also a folder that the server's account cannot reach:
// no box, the last page names the rights, and nothing is made in the folder.
void TestSetupLaeufe::datenbankOrdnerUnerreichbarOhneAdministrator()
{
    (*m_plattform)->administrator = false;
    m_antworte = [](const QString &text) {
        return text.contains(QStringLiteral("besitzen keine Administratorrechte")) ? 0 : -1;
    };
    baueDatenbankPaket(5432);
    const QString privat = pfad(QStringLiteral("ziel/privat"));
    QVERIFY(QDir().mkpath(privat));
    QVERIFY(QFile::setPermissions(privat, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    m_boxen.clear();
    installiereDatenbank(*setup, privat + QStringLiteral("/db/PostgreSQL"));
    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QStringLiteral("\n--\n"))));
    QVERIFY(!QFileInfo::exists(privat + QStringLiteral("/db")));
    QVERIFY(SetupPostgreSQL::getRegistrierterOrdner().isEmpty());
    QVERIFY2(finishText(setup->getInstallPage())
                 .contains(QStringLiteral("Die Datenbank muss als Dienst registriert werden, und das ist nur mit "
                                          "Administratorrechten möglich")),
             qPrintable(finishText(setup->getInstallPage())));
}

void TestSetupLaeufe::installiereUnerreichbar(std::unique_ptr<Setup> &setup, const QString &privat)
{
    baueDatenbankPaket(5432);
    // A private folder on the way, as a throw-away folder or the administrator's home is.
    QVERIFY(QDir().mkpath(privat));
    QVERIFY(QFile::setPermissions(privat, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString ziel = privat + QStringLiteral("/db/PostgreSQL");
    setup = starteInstallation();
    QVERIFY(setup);
    m_boxen.clear();
    installiereDatenbank(*setup, ziel);
    // The refusal alone.
    QVERIFY2(m_boxen.size() == 1, qPrintable(m_boxen.join(QStringLiteral("\n--\n"))));
    QVERIFY2(m_boxen.first().startsWith(QStringLiteral("Die PostgreSQL-Datenbank wurde nicht installiert: Das "
                                                       "Benutzerkonto postgres, unter dem der Datenbankserver läuft, "
                                                       "darf den Ordner %1 nicht betreten, durch den der Weg zu %2 "
                                                       "führt.")
                                            .arg(privat, ziel)),
             qPrintable(m_boxen.first()));
    QVERIFY(m_boxen.first().endsWith(QStringLiteral("Es wurde nichts kopiert.")));
    QVERIFY(!QFileInfo::exists(privat + QStringLiteral("/db")));
    QVERIFY(SetupPostgreSQL::getRegistrierterOrdner().isEmpty());
    QVERIFY(finishText(setup->getInstallPage()).contains(QStringLiteral("Nicht installiert werden konnte: PostgreSQL")));
}

// A user who cancels on the first page finds that in the log.
void TestSetupLaeufe::abbruchImProtokoll()
{
    Tz::initLog();
    QFile log(TzLogFile::instance()->getDateiPfad());
    const qint64 logVorher = log.size();
    lege({QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")});
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    QTest::mouseClick(setup->button(QWizard::CancelButton), Qt::LeftButton);
    QVERIFY(!setup->isVisible());
    QVERIFY(log.open(QIODevice::ReadOnly));
    log.seek(logVorher);
    const QString protokoll = QString::fromUtf8(log.readAll());
    QVERIFY2(protokoll.contains(QStringLiteral("{info} Das Setup wurde abgebrochen: vor dem Start der Installation; es "
                                               "wurde nichts installiert")),
             qPrintable(protokoll));
}

void TestSetupLaeufe::deinstalliereKesvan()
{
    const QString ziel = pfad(QStringLiteral("opt/Vellgrund/Kesvan"));
    lege({QStringLiteral("opt/Vellgrund/Kesvan/bin/kesvan"), QStringLiteral("opt/Vellgrund/Kesvan/bin/pelmorad"),
          QStringLiteral("opt/Vellgrund/Kesvan/bin/spoolservice"), QStringLiteral("opt/Vellgrund/KesvanApp/bin/kesvanapp")});
    QVERIFY(SetupDienst::install(QStringLiteral("PelmoraDaemon"), ziel + QStringLiteral("/bin/pelmorad"), QString(), QString()));
    QVERIFY(SetupDienst(QStringLiteral("PelmoraDaemon")).start());
    QVERIFY(SetupDienst::install(QStringLiteral("KesvanSpoolDaemon"), ziel + QStringLiteral("/bin/spoolservice"),
                                 QString(), QString()));
    // A second installation beside it, whose folder name only begins like
    // this one's, runs its own cron service.
    const QString andere = pfad(QStringLiteral("opt/Vellgrund/Kesvan2/bin/kesvancronjobd"));
    lege({QStringLiteral("opt/Vellgrund/Kesvan2/bin/kesvancronjobd")});
    QVERIFY(SetupDienst::install(QStringLiteral("CronJobDaemon"), andere, QString(), QString()));
    QVERIFY(SetupDienst(QStringLiteral("CronJobDaemon")).start());
    QFile::remove(pfad(QStringLiteral("system/Vellgrund/Dienste.log")));
    {
        QSettings registry(pfad(QStringLiteral("system/Vellgrund/Uninstall.ini")), QSettings::IniFormat);
        registry.setValue(QStringLiteral("Kesvan/DisplayName"), QStringLiteral("Kesvan"));
    }
    // No key stored: the folder is the one the uninstaller came from.
    std::unique_ptr<Setup> setup = starteDeinstallation(QStringLiteral("Kesvan"), ziel);
    QVERIFY(setup);
    weiter(*setup);
    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QLatin1Char('\n'))));
    QCOMPARE(SetupDienst::getProtokoll(),
             (QStringList{QStringLiteral("stop PelmoraDaemon"), QStringLiteral("uninstall PelmoraDaemon"),
                          QStringLiteral("uninstall KesvanSpoolDaemon")}));
    QVERIFY(SetupDienst(QStringLiteral("CronJobDaemon")).isRunning());
    QCOMPARE(SetupDienst(QStringLiteral("CronJobDaemon")).serviceFilePath(), andere);
    QVERIFY(!QFileInfo::exists(ziel));
    QVERIFY(QFileInfo::exists(pfad(QStringLiteral("opt/Vellgrund/KesvanApp/bin/kesvanapp"))));
    QVERIFY(ini(QStringLiteral("system/Vellgrund/Uninstall.ini"), QStringLiteral("Kesvan/DisplayName")).isEmpty());
    QCOMPARE(skriptAufrufe(), QStringList{QStringLiteral("unlink ") + QDir::toNativeSeparators(ziel)});
    QCOMPARE(finishText(setup->getUninstallPage()),
             QStringLiteral("Kesvan wurde erfolgreich deinstalliert.\n\nEntfernt wurde das Verzeichnis %1.")
                 .arg(QDir::toNativeSeparators(ziel)));
}

void TestSetupLaeufe::verknuepfungen()
{
    // The shortcut scripts that come with the assistant, on a folder whose
    // name holds a blank and quotes.
    const QDir skripte(TestEnv::sourceDir() + QStringLiteral("/setup/skripte"));
    QVERIFY(QFileInfo::exists(skripte.absoluteFilePath(SetupLauf::getSkriptName(QStringLiteral("link")))));
    const QByteArray home = qgetenv("HOME");
    const QByteArray daten = qgetenv("XDG_DATA_HOME");
    qputenv("HOME", QFile::encodeName(pfad(QStringLiteral("heim"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(pfad(QStringLiteral("heim/daten"))));
    QVERIFY(QDir().mkpath(pfad(QStringLiteral("heim/Desktop"))));
    const QString ordner = pfad(QStringLiteral("ziel/Pelmora \"kordo\" $HOME"));
    QVERIFY(ausfuehrbar(ordner + QStringLiteral("/bin/pelmorakordo"), "#!/bin/sh\n"));
    QVERIFY(ausfuehrbar(ordner + QStringLiteral("/bin/kesvan"), "#!/bin/sh\n"));
    // The client's picture comes with it; Kesvan's is missing here.
    legeDateien(ordner, {QStringLiteral("images_qt5/256/pelmora.png")});

    const QString menue = pfad(QStringLiteral("heim/daten/applications/"));
    const QString desktop = pfad(QStringLiteral("heim/Desktop/"));
    // The scripts say what they made: here a menu entry and a desktop symbol each.
    const SetupLauf::Verknuepfungen client = SetupLauf::legeVerknuepfungenAn(skripte, QStringLiteral("pklink"), {ordner});
    QVERIFY(client.menue && client.desktop);
    const SetupLauf::Verknuepfungen kesvanGemacht =
        SetupLauf::legeVerknuepfungenAn(skripte, QStringLiteral("link"), {ordner, QStringLiteral("26.10")});
    QVERIFY(kesvanGemacht.menue && kesvanGemacht.desktop);
    QFile eintrag(menue + QStringLiteral("vellgrund-pelmorakordo.desktop"));
    QVERIFY(eintrag.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(eintrag.readAll());
    QVERIFY2(text.contains(QStringLiteral("Name=Pelmora kordo\n")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Exec=\"%1/ziel/Pelmora \\\"kordo\\\" \\$HOME/bin/pelmorakordo\"\n").arg(m_wurzel)),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Icon=%1/images_qt5/256/pelmora.png\n").arg(ordner)), qPrintable(text));
    QVERIFY(QFileInfo(desktop + QStringLiteral("vellgrund-pelmorakordo.desktop")).isExecutable());
    QVERIFY(QFileInfo::exists(menue + QStringLiteral("vellgrund-kesvan-26.10.desktop")));
    QFile kesvan(menue + QStringLiteral("vellgrund-kesvan-26.10.desktop"));
    QVERIFY(kesvan.open(QIODevice::ReadOnly));
    QVERIFY(!kesvan.readAll().contains("Icon="));
    QVERIFY(m_boxen.isEmpty());

    // A second installation of the client gets a menu entry and a symbol of
    // its own, named with its folder; those of the first stay as they are.
    const QString andere = pfad(QStringLiteral("ziel/andere/PelmoraKordo"));
    QVERIFY(ausfuehrbar(andere + QStringLiteral("/bin/pelmorakordo"), "#!/bin/sh\n"));
    QVERIFY(SetupLauf::fuehreSkriptAus(skripte, QStringLiteral("pklink"), {andere}));
    QVERIFY(SetupLauf::fuehreSkriptAus(skripte, QStringLiteral("pklink"), {andere}));
    QCOMPARE(leseDatei(menue + QStringLiteral("vellgrund-pelmorakordo.desktop")), text);
    const QStringList weitere =
        QDir(menue).entryList({QStringLiteral("vellgrund-pelmorakordo-*.desktop")}, QDir::Files);
    QCOMPARE(weitere.size(), 1);
    const QString zweiter = leseDatei(menue + weitere.first());
    QVERIFY2(zweiter.contains(QStringLiteral("Name=Pelmora kordo (%1)\n").arg(andere)), qPrintable(zweiter));
    QVERIFY2(zweiter.contains(QStringLiteral("Path=%1/bin\n").arg(andere)), qPrintable(zweiter));
    QCOMPARE(leseDatei(desktop + weitere.first()), zweiter);
    QCOMPARE(QDir(desktop).entryList({QStringLiteral("vellgrund-pelmorakordo*")}, QDir::Files).size(), 2);

    // The uninstall of another installation of the client (or of Kesvan)
    // removes its own shortcuts and leaves those that start this one.
    // The log names each symbol and entry that went.
    Tz::initLog();
    QFile log(TzLogFile::instance()->getDateiPfad());
    const qint64 logVorher = log.size();
    QCOMPARE(SetupLauf::entferneVerknuepfungen(skripte, QStringLiteral("pkunlink"), {andere}),
             QStringList{desktop + weitere.first()});
    QCOMPARE(SetupLauf::entferneVerknuepfungen(skripte, QStringLiteral("unlink"), {andere}), QStringList());
    QVERIFY(log.open(QIODevice::ReadOnly));
    log.seek(logVorher);
    const QString protokoll = QString::fromUtf8(log.readAll());
    for (const QString &zeile : {QStringLiteral("Menüeintrag entfernt: ") + menue + weitere.first(),
                                 QStringLiteral("Desktop-Symbol entfernt: ") + desktop + weitere.first(),
                                 QStringLiteral("Kein Desktop-Symbol entfernt: ") + andere})
        QVERIFY2(protokoll.contains(zeile), qPrintable(protokoll));
    QVERIFY(!QFileInfo::exists(menue + weitere.first()));
    QVERIFY(!QFileInfo::exists(desktop + weitere.first()));
    QCOMPARE(leseDatei(menue + QStringLiteral("vellgrund-pelmorakordo.desktop")), text);
    QVERIFY(QFileInfo::exists(menue + QStringLiteral("vellgrund-pelmorakordo.desktop")));
    QVERIFY(QFileInfo::exists(desktop + QStringLiteral("vellgrund-pelmorakordo.desktop")));
    QVERIFY(QFileInfo::exists(desktop + QStringLiteral("vellgrund-kesvan-26.10.desktop")));
    // Removing the client's shortcuts leaves those of Kesvan, and the other way round.
    QVERIFY(SetupLauf::fuehreSkriptAus(skripte, QStringLiteral("pkunlink"), {ordner}));
    QVERIFY(!QFileInfo::exists(menue + QStringLiteral("vellgrund-pelmorakordo.desktop")));
    QVERIFY(!QFileInfo::exists(desktop + QStringLiteral("vellgrund-pelmorakordo.desktop")));
    QVERIFY(QFileInfo::exists(desktop + QStringLiteral("vellgrund-kesvan-26.10.desktop")));
    QVERIFY(SetupLauf::fuehreSkriptAus(skripte, QStringLiteral("unlink"), {}));
    QVERIFY(!QFileInfo::exists(menue + QStringLiteral("vellgrund-kesvan-26.10.desktop")));
    QVERIFY(!QFileInfo::exists(desktop + QStringLiteral("vellgrund-kesvan-26.10.desktop")));

    // Without a desktop folder only the menu entry is made, and said.
    QVERIFY(QDir(desktop).removeRecursively());
    const SetupLauf::Verknuepfungen ohneDesktop =
        SetupLauf::legeVerknuepfungenAn(skripte, QStringLiteral("pklink"), {ordner});
    QVERIFY(ohneDesktop.menue);
    QVERIFY(!ohneDesktop.desktop);
    QVERIFY(!QFileInfo::exists(desktop));
    QVERIFY(SetupLauf::fuehreSkriptAus(skripte, QStringLiteral("pkunlink"), {ordner}));

    // A product without its program: the script's reason reaches the user.
    QVERIFY(!SetupLauf::fuehreSkriptAus(skripte, QStringLiteral("pklink"), {pfad(QStringLiteral("ziel/leer"))}));
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first(), QStringLiteral("Das Programm %1/pklink.sh endete mit dem Fehlercode 1.\n"
                                             "Das Programm %2/ziel/leer/bin/pelmorakordo fehlt.")
                                  .arg(skripte.absolutePath(), m_wurzel));
    // A script that is not there.
    QVERIFY(!SetupLauf::fuehreSkriptAus(QDir(pfad(QStringLiteral("ziel"))), QStringLiteral("link"), {ordner}));
    QCOMPARE(m_boxen.last(), QStringLiteral("Das Programm %1/ziel/link.sh wurde nicht gefunden.").arg(m_wurzel));
    qputenv("HOME", home);
    qputenv("XDG_DATA_HOME", daten);
}

// An existing folder is only replaced after the typed confirmation. When
// the user cancels it, nothing of the folder changes, and the summary and
// the log say that the database was not replaced and the old one stays:
// in an empty folder, and with the assistant's own database beside the
// client of the same run.
void TestSetupLaeufe::datenbankBestaetigungAbgelehnt_data()
{
    QTest::addColumn<bool>("alteDatenbank");

    QTest::newRow("empty folder: nothing to decline") << false;
    QTest::newRow("database of the assistant's, with the client") << true;
}

void TestSetupLaeufe::datenbankBestaetigungAbgelehnt()
{
    QFETCH(bool, alteDatenbank);

    const QString ziel = pfad(QStringLiteral("ziel/PostgreSQL"));
    if (!alteDatenbank) {
        // An empty folder holds nothing to lose: no confirmation is asked,
        // and the database is set up there.
        const int port = PostgreSQLTestHilfe::getFreierPort();
        QVERIFY(port != 0);
        baueDatenbankPaket(port);
        QVERIFY(QDir().mkpath(ziel));
        m_cluster << ziel;
        std::unique_ptr<Setup> setup = starteInstallation();
        QVERIFY(setup);
        WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(setup.get(),
                                                         [](DlgCodeEingabe *dialog) { tippe(dialog, QStringLiteral("JA")); });
        waehleZiel(*setup, Setup::PostgreSQLEulaPageId, ziel);
        bool gefragt = false;
        WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(
            setup.get(), [](DlgCodeEingabe *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }, &gefragt);
        weiter(*setup);
        QCOMPARE(setup->currentId(), int(Setup::InstallPageId));
        QVERIFY(!gefragt);
        QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QLatin1Char('\n'))));
        QVERIFY(SetupPostgreSQL(ziel).isEigenerCluster());
        QCOMPARE(SetupPostgreSQL::getRegistrierterOrdner(), ziel);
        SetupDienst(QStringLiteral("PostgreSQL")).stop();
        SetupPostgreSQL(ziel).stoppe();
        return;
    }
    QMap<QString, QByteArray> vorher;
    {
        legeAlteDatenbank(ziel);
        if (QTest::currentTestFailed())
            return;
        m_cluster << ziel;
        vorher = rohAbbild(ziel);
        naechsterVersuch();
        // The user's server runs, as it does on a machine in use.
        QVERIFY(SetupDienst(QStringLiteral("PostgreSQL")).start());
        lege({QStringLiteral("quelle/PelmoraKordo/data/x.csv")});
        QVERIFY(ausfuehrbar(pfad(QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")), "#!/bin/sh\n"));
    }
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(setup.get(),
                                                     [](DlgCodeEingabe *dialog) { tippe(dialog, QStringLiteral("JA")); });
    waehleZiel(*setup, Setup::PostgreSQLEulaPageId, ziel);
    QString hinweis;
    // While the question is open the user's server still runs: it would stop
    // only once the replacement is confirmed, and the page does not say that
    // files are being copied.
    bool liefBeiDerFrage = false;
    QString aufgabe;
    WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(setup.get(), [&](DlgCodeEingabe *dialog) {
        hinweis = dialog->getHinweisText();
        liefBeiDerFrage = SetupPostgreSQL(ziel).isLaufend();
        aufgabe = setup->getInstallPage()->findChild<QLabel *>(QStringLiteral("Lblv_task"))->text();
        QCOMPARE(dialog->getErwarteterText(), phrase);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    if (alteDatenbank) {
        waehleZiel(*setup, Setup::PelmoraKordoEulaPageId, pfad(QStringLiteral("ziel/PelmoraKordo")));
        setup->getPelmoraKordoDirectoryPage()
            ->findChild<QCheckBox *>(QStringLiteral("Check_exec_application"))
            ->setChecked(false);
    }
    weiter(*setup);
    QCOMPARE(setup->currentId(), int(Setup::InstallPageId));
    QVERIFY2(hinweis.startsWith(QStringLiteral("Das angegebene Verzeichnis für PostgreSQL existiert bereits. Alle "
                                               "darin befindlichen Daten werden beim Installieren unwiderruflich "
                                               "gelöscht")),
             qPrintable(hinweis));
    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QLatin1Char('\n'))));
    QCOMPARE(liefBeiDerFrage, alteDatenbank);
    QCOMPARE(aufgabe, QStringLiteral("Das Verzeichnis für PostgreSQL wird geprüft..."));
    WidgetEingabe::bild(setup.get(), QStringLiteral("setup_datenbank_nicht_ersetzt_%1").arg(alteDatenbank));
    const QString text = finishText(setup->getInstallPage());
    const QString behalten = QStringLiteral("Nicht installiert, weil Sie das Verzeichnis mit seinen Dateien behalten "
                                            "wollten: PostgreSQL (%1)")
                                 .arg(QDir::toNativeSeparators(ziel));
    QVERIFY2(text.contains(behalten), qPrintable(text));
    QFile log(TzLogFile::instance()->getDateiPfad());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString protokoll = QString::fromUtf8(log.readAll());
    const QString lauf = protokoll.mid(protokoll.lastIndexOf(QStringLiteral("Installation aus dem Paket")));
    QVERIFY2(lauf.contains(QStringLiteral("Die Datenbank wurde nicht ersetzt; die bisherige bleibt: %1")
                               .arg(QDir::toNativeSeparators(ziel))),
             qPrintable(lauf));
    // Declined, nothing was stopped.
    QVERIFY2(!lauf.contains(QStringLiteral("Schritt: PostgreSQL wird gestoppt")), qPrintable(lauf));
    QVERIFY2(lauf.contains(QStringLiteral("Verzeichnis auf Wunsch behalten: PostgreSQL (%1)")
                               .arg(QDir::toNativeSeparators(ziel))),
             qPrintable(lauf));
    QVERIFY2(!lauf.contains(QStringLiteral("nicht installiert: \n")) && !lauf.contains(QStringLiteral("nicht installiert: ;")),
             qPrintable(lauf));
    if (alteDatenbank) {
        // The old database is untouched and runs again; the client of the same run is installed.
        QVERIFY2(text.contains(QStringLiteral("Installiert wurde: Pelmora kordo")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Die bisherige Installation ist unverändert erhalten und kann weiter "
                                              "verwendet werden: PostgreSQL")),
                 qPrintable(text));
        SetupDienst(QStringLiteral("PostgreSQL")).stop();
        QMap<QString, QByteArray> nachher = rohAbbild(ziel);
        for (QMap<QString, QByteArray> *abbild : {&vorher, &nachher}) {
            for (auto it = abbild->begin(); it != abbild->end();)
                it = it.key().startsWith(QLatin1String("/data/")) ? abbild->erase(it) : std::next(it);
        }
        QCOMPARE(nachher, vorher);
        QCOMPARE(SetupPostgreSQL::getRegistrierterOrdner(), ziel);
    } else {
        QVERIFY(QDir(ziel).isEmpty());
        QVERIFY(setupEinstellung(QStringLiteral("PostgreSQLDirectory")).isEmpty());
        QVERIFY(SetupPostgreSQL::getRegistrierterOrdner().isEmpty());
    }
    // The wizard waits for the user: the page tells of a choice that left something out.
    QVERIFY(!setup->isEndeGeplant());
}

// A database of the assistant's replaced after the typed confirmation, then
// refused before anything of it changed; the user chooses another folder
// with a database of the assistant's from the box, and the run asks again.
// That question opens with an empty field: Enter alone confirms nothing,
// and a wrong phrase stays as typed. Declined, both folders stay as they
// were; typed anew, the database is set up in the second folder alone.
void TestSetupLaeufe::datenbankZweiteBestaetigung_data()
{
    QTest::addColumn<QString>("verweigerung");
    QTest::addColumn<bool>("bestaetigen");

    QTest::newRow("note cannot be written, the second declined") << QStringLiteral("Vermerk versperrt") << false;
    QTest::newRow("note cannot be written, the second typed anew") << QStringLiteral("Vermerk versperrt") << true;
    QTest::newRow("undeletable entry, the second declined") << QStringLiteral("zzz-gesperrt/sperre") << false;
}

void TestSetupLaeufe::datenbankZweiteBestaetigung()
{
    QFETCH(QString, verweigerung);
    QFETCH(bool, bestaetigen);

    const int port = PostgreSQLTestHilfe::getFreierPort();
    QVERIFY(port != 0);
    baueDatenbankPaket(port);
    const QString erst = pfad(QStringLiteral("ziel/erst/PostgreSQL"));
    const QString zweit = pfad(QStringLiteral("ziel/zweit/PostgreSQL"));
    // Each one a database of the assistant's as far as the run can tell: a
    // data folder with its version and the marker naming it, no server.
    for (const QString &ordner : {erst, zweit}) {
        QVERIFY(QDir().mkpath(ordner + QStringLiteral("/data")));
        const QMap<QString, QByteArray> dateien{{QStringLiteral("/data/PG_VERSION"), "15\n"},
                                                {QStringLiteral("/setup-cluster.marker"),
                                                 "data=" + QFile::encodeName(ordner) + "/data\n"}};
        for (auto it = dateien.cbegin(); it != dateien.cend(); ++it) {
            QFile f(ordner + it.key());
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(it.value()) == it.value().size());
        }
        QVERIFY(SetupPostgreSQL(ordner).isEigenerCluster());
    }
    if (verweigerung == QLatin1String("Vermerk versperrt")) {
        lege({QStringLiteral("ziel/erst/PostgreSQL/setup-beiseite.marker/inhalt")});
    } else {
        lege({QStringLiteral("ziel/erst/PostgreSQL/") + verweigerung});
        if (!sperre(erst + QLatin1Char('/') + verweigerung))
            QSKIP("no file can be made undeletable here");
    }
    m_cluster << zweit;
    const QMap<QString, QByteArray> erstVorher = rohAbbild(erst);
    const QMap<QString, QByteArray> zweitVorher = rohAbbild(zweit);
    const QString nichtErsetzt = QStringLiteral("Die PostgreSQL-Datenbank in %1 wurde nicht ersetzt").arg(erst);
    m_antworte = [&](const QString &text) { return text.startsWith(nichtErsetzt) ? 1 : -1; };
    QList<TzMeldung::DateiDialog> chooser;
    TzMeldung::setDateiHook([&](const TzMeldung::DateiDialog &dialog) {
        chooser << dialog;
        return zweit;
    });

    // What the second question showed, and what became of the keys typed into it.
    struct Zweite
    {
        bool gesehen = false;
        QString hinweis;
        QString feldBeimOeffnen;
        bool okBeimOeffnen = true;
        bool offenNachEnter = false;
        QString feldNachFalschem;
        bool offenNachFalschem = false;
    } zweite;
    const auto beantworteZweite = [&](DlgCodeEingabe *dialog) {
        auto *feld = dialog->findChild<QLineEdit *>(QStringLiteral("Lineed_codewort"));
        zweite.gesehen = true;
        zweite.hinweis = dialog->getHinweisText();
        zweite.feldBeimOeffnen = feld->text();
        zweite.okBeimOeffnen = dialog->findChild<QPushButton *>(QStringLiteral("But_ok"))->isEnabled();
        WidgetEingabe::bild(dialog, QStringLiteral("setup_zweite_bestaetigung"));
        WidgetEingabe::tippe(feld, QStringLiteral("\n"));
        zweite.offenNachEnter = dialog->isVisible();
        if (!zweite.offenNachEnter)
            return;
        WidgetEingabe::tippe(feld, phrase.chopped(1) + QLatin1Char('\n'));
        zweite.feldNachFalschem = feld->text();
        zweite.offenNachFalschem = dialog->isVisible();
        if (!zweite.offenNachFalschem)
            return;
        if (bestaetigen)
            WidgetEingabe::tippe(feld, phrase.right(1) + QLatin1Char('\n'));
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
    };

    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(setup.get(),
                                                     [](DlgCodeEingabe *dialog) { tippe(dialog, QStringLiteral("JA")); });
    waehleZiel(*setup, Setup::PostgreSQLEulaPageId, erst);
    bool erstGefragt = false;
    WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(
        setup.get(),
        [&](DlgCodeEingabe *dialog) {
            tippe(dialog, phrase);
            // The next question comes once the first folder is refused.
            WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(setup.get(), beantworteZweite, nullptr, 6000);
        },
        &erstGefragt);
    const LogMitschnitt log;
    weiter(*setup);
    QCOMPARE(setup->currentId(), int(Setup::InstallPageId));
    QVERIFY(erstGefragt);
    QCOMPARE(m_boxen.size(), 1);
    QVERIFY2(m_boxen.first().startsWith(nichtErsetzt), qPrintable(m_boxen.first()));
    QCOMPARE(chooser.size(), 1);

    QVERIFY(zweite.gesehen);
    QVERIFY2(zweite.hinweis.startsWith(QStringLiteral("Das angegebene Verzeichnis für PostgreSQL existiert bereits.")),
             qPrintable(zweite.hinweis));
    // Enter alone gave no consent; the field was empty, OK unusable.
    QVERIFY(zweite.offenNachEnter);
    QCOMPARE(zweite.feldBeimOeffnen, QString());
    QVERIFY(!zweite.okBeimOeffnen);
    QCOMPARE(zweite.feldNachFalschem, phrase.chopped(1));
    QVERIFY(zweite.offenNachFalschem);
    QCOMPARE(log.text().count(QStringLiteral("Das Löschen der Datenbank wurde bestätigt")), bestaetigen ? 2 : 1);
    QCOMPARE(log.text().count(QStringLiteral("Das Löschen der Datenbank wurde abgelehnt")), bestaetigen ? 0 : 1);

    // The refused folder is as it was.
    entsperreAlles();
    QCOMPARE(rohAbbild(erst), erstVorher);
    const QString text = finishText(setup->getInstallPage());
    if (bestaetigen) {
        pruefeNeueDatenbank(zweit);
        QVERIFY2(!text.contains(QStringLiteral("Nicht installiert")), qPrintable(text));
        SetupDienst(QStringLiteral("PostgreSQL")).stop();
        SetupPostgreSQL(zweit).stoppe();
    } else {
        QCOMPARE(rohAbbild(zweit), zweitVorher);
        QVERIFY(SetupPostgreSQL::getRegistrierterOrdner().isEmpty());
        QVERIFY(setupEinstellung(QStringLiteral("PostgreSQLDirectory")).isEmpty());
        QVERIFY2(text.contains(QStringLiteral("Nicht installiert")), qPrintable(text));
    }
}

// The trial package that scripts/run lays out from the build: the client
// installed from it has everything it reads at start beside its program.
void TestSetupLaeufe::probepaket()
{
    const QString build = TestEnv::binaryDir();
    for (const char *programm : {"setup", "pelmorakordo"}) {
        if (!QFileInfo(build + QStringLiteral("/bin/") + QString::fromLatin1(programm)).isExecutable())
            QSKIP("the programs setup and pelmorakordo are not built");
    }
    QProcess paket;
    paket.start(TestEnv::sourceDir() + QStringLiteral("/scripts/setup-paket"), {build, pfad(QStringLiteral("quelle"))});
    QVERIFY(paket.waitForFinished(120000));
    QVERIFY2(paket.exitStatus() == QProcess::NormalExit && paket.exitCode() == 0,
             paket.readAllStandardError().constData());

    Setup::setProgramPathForTesting(pfad(QStringLiteral("quelle/Setup/bin/setup")));
    Setup setup(true);
    setup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&setup));
    QVERIFY(setup.hasPelmoraKordoProduct());
    const QString ziel = pfad(QStringLiteral("ziel/Büro Software/PelmoraKordo"));
    waehleZiel(setup, Setup::PelmoraKordoEulaPageId, ziel);
    setup.getPelmoraKordoDirectoryPage()->findChild<QCheckBox *>(QStringLiteral("Check_exec_application"))->setChecked(false);
    weiter(setup);
    QCOMPARE(setup.currentId(), int(Setup::InstallPageId));
    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QLatin1Char('\n'))));

    // What the installed client looks for, from its own folder "bin".
    const QDir bin(ziel + QStringLiteral("/bin"));
    QVERIFY(QFileInfo(bin.filePath(QStringLiteral("pelmorakordo"))).isExecutable());
    QVERIFY(QFileInfo(bin.filePath(QStringLiteral("uninstall"))).isExecutable());
    QVERIFY(QFileInfo::exists(bin.filePath(QStringLiteral("pkunlink.sh"))));
    const QDir codecs(bin.absoluteFilePath(QStringLiteral("../data/codecs")));
    const QStringList listen = QDir(build + QStringLiteral("/data/codecs")).entryList(QDir::Files);
    QVERIFY(listen.contains(QStringLiteral("iso-3166-1.csv")));
    QVERIFY(listen.contains(QStringLiteral("iso-639.csv")));
    for (const QString &liste : listen)
        QVERIFY2(QFileInfo(codecs.filePath(liste)).size() == QFileInfo(build + QStringLiteral("/data/codecs/") + liste).size(),
                 qPrintable(liste));
    const QDir bilder(bin.absoluteFilePath(QStringLiteral("../images_qt5")));
    QVERIFY(bilder.exists());
    QVERIFY(!bilder.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    QVERIFY(!QFileInfo(bilder.absolutePath()).isSymLink());
    // The translations of the build, where the client and the assistant load them.
    for (const QString &quelle : {build + QStringLiteral("/bin/translations"), build + QStringLiteral("/translations")}) {
        const QStringList kataloge = QDir(quelle).entryList({QStringLiteral("*.qm")}, QDir::Files);
        if (kataloge.isEmpty())
            continue;
        for (const QString &katalog : kataloge) {
            QVERIFY2(QFileInfo::exists(bin.filePath(QStringLiteral("translations/")) + katalog), qPrintable(katalog));
            QVERIFY2(QFileInfo::exists(pfad(QStringLiteral("quelle/Setup/bin/translations/")) + katalog),
                     qPrintable(katalog));
        }
        break;
    }
}

void TestSetupLaeufe::probepaketMitDatenbank()
{
    // The trial package with the database product, walked as a user does:
    // database and client installed, the database running with the Kesvan
    // database in it, then the client uninstalled again.
    const QString build = TestEnv::binaryDir();
    for (const char *programm : {"setup", "pelmorakordo"}) {
        if (!QFileInfo(build + QStringLiteral("/bin/") + QString::fromLatin1(programm)).isExecutable())
            QSKIP("the programs setup and pelmorakordo are not built");
    }
    const int port = PostgreSQLTestHilfe::getFreierPort();
    QVERIFY(port != 0);
    QProcess paket;
    paket.start(TestEnv::sourceDir() + QStringLiteral("/scripts/setup-paket"),
                {build, pfad(QStringLiteral("quelle")), QString::number(port)});
    QVERIFY(paket.waitForFinished(120000));
    QVERIFY2(paket.exitStatus() == QProcess::NormalExit && paket.exitCode() == 0,
             paket.readAllStandardError().constData());
    QVERIFY(QFileInfo(pfad(QStringLiteral("quelle/PostgreSQL/bin/initdb"))).isExecutable());
    QVERIFY(QFileInfo::exists(pfad(QStringLiteral("quelle/PostgreSQL/data/postgresql.conf"))));

    // The shortcuts go to the test's log, not to this machine's desktop.
    legeSkripte(QStringLiteral("quelle/Setup/bin"));
    const QString datenbank = pfad(QStringLiteral("ziel/PostgreSQL"));
    const QString client = pfad(QStringLiteral("ziel/PelmoraKordo"));
    {
        Setup::setProgramPathForTesting(pfad(QStringLiteral("quelle/Setup/bin/setup")));
        Setup setup(true);
        setup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&setup));
        QVERIFY(setup.hasPostgreSQLProduct());
        QVERIFY(setup.hasPelmoraKordoProduct());
        WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(&setup, [](DlgCodeEingabe *dialog) {
            tippe(dialog, QStringLiteral("JA"));
        });
        waehleZiel(setup, Setup::PostgreSQLEulaPageId, datenbank);
        m_cluster << datenbank;
        weiter(setup);
        QCOMPARE(setup.currentId(), int(Setup::PelmoraKordoEulaPageId));
        stimmeZu(setup.currentPage());
        weiter(setup);
        QCOMPARE(setup.currentId(), int(Setup::PelmoraKordoDirectoryPageId));
        setup.getPelmoraKordoDirectoryPage()->setDirectory(QDir(client), true);
        setup.getPelmoraKordoDirectoryPage()
            ->findChild<QCheckBox *>(QStringLiteral("Check_exec_application"))
            ->setChecked(false);
        weiter(setup);
        QCOMPARE(setup.currentId(), int(Setup::InstallPageId));
        QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QLatin1Char('\n'))));
        // Both are named; the test's shortcut scripts make no desktop symbol, and none is mentioned.
        QCOMPARE(finishText(setup.getInstallPage()),
                 QStringLiteral("Die Datenbank und Pelmora kordo wurden erfolgreich installiert. Pelmora kordo kann nun "
                                "gestartet werden."));
        QCOMPARE(setup.windowTitle(), QStringLiteral("Installation von PostgreSQL und Pelmora kordo"));
        QCOMPARE(setup.getInstallPage()->title(), QStringLiteral("Installation von PostgreSQL und Pelmora kordo"));
    }
    SetupPostgreSQL server(datenbank);
    QVERIFY(server.isEigenerCluster());
    QVERIFY(server.isLaufend());
    QCOMPARE(server.getPort(), port);
    QCOMPARE(SetupPostgreSQL::getRegistrierterOrdner(), datenbank);
    QCOMPARE(setupEinstellung(QStringLiteral("PostgreSQLDirectory")), QDir::toNativeSeparators(datenbank));
    QVERIFY(QFileInfo(client + QStringLiteral("/bin/pelmorakordo")).isExecutable());
    QCOMPARE(skriptAufrufe(), QStringList{QStringLiteral("pklink ") + QDir::toNativeSeparators(client)});

    // The client goes again; the database stays with its server (it goes with Kesvan).
    std::unique_ptr<Setup> deinstallation = starteDeinstallation(QStringLiteral("PelmoraKordo"), client);
    QVERIFY(deinstallation);
    weiter(*deinstallation);
    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QLatin1Char('\n'))));
    QVERIFY(!QFileInfo::exists(client));
    QCOMPARE(finishText(deinstallation->getUninstallPage()),
             QStringLiteral("Pelmora kordo wurde erfolgreich deinstalliert.\n\nEntfernt wurde das Verzeichnis %1.")
                 .arg(QDir::toNativeSeparators(client)));
    QVERIFY(server.isEigenerCluster());
    QVERIFY(server.stoppe());
}

QTEST_MAIN(TestSetupLaeufe)
#include "tst_setuplaeufe.moc"
