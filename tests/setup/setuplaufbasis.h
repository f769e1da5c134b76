#pragma once

#include "setup/dlgcodeeingabe.h"
#include "setup/setup.h"
#include "setup/setupdateinamen.h"
#include "setup/setupdienst.h"
#include "setup/setuplauf.h"
#include "setup/setuppostgresql.h"
#include "setup/setupressourcen.h"
#include "setup/setupverzeichnisse.h"
#include "setup/widwizdirectory.h"
#include "setup/widwizinstall.h"
#include "setup/widwizintro.h"
#include "setup/widwizlizenz.h"
#include "setup/widwizuninstall.h"
#include "tests/setup/postgresqltesthilfe.h"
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
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SetupLaufHilfe {

// The phrase of the typed confirmation before a database folder goes.
inline const QString phrase = QStringLiteral("UGZNTQCUOH FSWHVY-EQVUDCCYH WPLFQTPFBR");

inline void tippe(DlgCodeEingabe *dialog, const QString &text)
{
    WidgetEingabe::tippe(dialog->findChild<QLineEdit *>(QStringLiteral("Lineed_codewort")), text);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
}

inline void stimmeZu(QWizardPage *seite)
{
    WidgetEingabe::klicke(seite->findChild<QRadioButton *>(QStringLiteral("Radio_ja")));
}

inline bool ausfuehrbar(const QString &datei, const QByteArray &inhalt)
{
    QDir().mkpath(QFileInfo(datei).absolutePath());
    QFile f(datei);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(inhalt) != inhalt.size())
        return false;
    f.close();
    return f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
}

// Whether the install page shows, with a task that begins with text.
inline bool zeigtAufgabe(Setup &setup, const QString &text)
{
    const QLabel *label = setup.getInstallPage()->findChild<QLabel *>(QStringLiteral("Lblv_task"));
    return setup.currentId() == Setup::InstallPageId && label->text().startsWith(text);
}

// A shell line that leaves a process of the database server behind in the
// working folder, one that does not end when asked to: its command names
// the data folder daten (a shell word), as the server's own processes do.
inline QByteArray sturerServerBefehl(const QByteArray &daten)
{
    return "sh -c 'sleep 300; :' \"x -D \\\"" + daten + "\\\"\" </dev/null >/dev/null 2>&1 &";
}

// A shell line for after sturerServerBefehl: waits (10 s at most) until
// the process that line left behind runs its own command. Until then it is
// a copy of the shell that started it, whose command names no data folder
// in that form: a shell that ended at once could leave it unrecognisable
// to the run that looks for it next, on a busy machine.
inline QByteArray warteAufSturenServer()
{
    return "i=0; until tr '\\0' ' ' </proc/$!/cmdline 2>/dev/null | grep -q 'sleep 300' || [ $i -ge 1000 ]; do "
           "i=$((i + 1)); sleep 0.01; done";
}

// The processes that such a line left in the database folder.
inline QList<qint64> sturerServer(const QString &ordner)
{
    QList<qint64> prozesse;
    for (const qint64 pid : SetupPlattform::findeProzesseIn(ordner, true)) {
        QFile befehl(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (befehl.open(QIODevice::ReadOnly) && befehl.readAll().contains("x -D \""))
            prozesse << pid;
    }
    return prozesse;
}

// While a run works: the time limit of the server's programs is cut short
// as soon as the install page shows the task (a wait that has begun ends
// early), until ende. When it goes, every process in the database folder
// ends too.
class KurzesZeitLimit
{
public:
    KurzesZeitLimit(Setup &setup, const QString &aufgabe, const QString &ordner)
        : m_ordner(ordner)
    {
        QObject::connect(&m_wache, &QTimer::timeout, [&setup, aufgabe] {
            if (zeigtAufgabe(setup, aufgabe))
                SetupPostgreSQL::setZeitLimit(300);
        });
        m_wache.start(1);
    }
    ~KurzesZeitLimit()
    {
        ende();
        for (const qint64 pid : SetupPlattform::findeProzesseIn(m_ordner, true))
            ::kill(pid_t(pid), SIGKILL);
    }
    KurzesZeitLimit(const KurzesZeitLimit &) = delete;
    KurzesZeitLimit &operator=(const KurzesZeitLimit &) = delete;
    void ende()
    {
        m_wache.stop();
        SetupPostgreSQL::setZeitLimit(120000);
    }

private:
    QTimer m_wache;
    QString m_ordner;
};

} // namespace SetupLaufHilfe

// What the tests of the install and uninstall runs share: a throw-away
// folder for packages, targets, settings, temporary files and the platform's
// stand-ins, the assistant's boxes answered by a hook that checks that every
// failure names the log, the wizard walked as the user walks it, packages of
// the client and of the database laid out, and ways to make an entry
// undeletable whoever runs the test. The test classes call richteEin,
// bereiteVor, raeumeAuf and beende from their own initTestCase, init,
// cleanup and cleanupTestCase.
class SetupLaufBasis : public QObject
{
protected:
    void richteEin();
    // leeren false keeps the folders as they are (a run in a process of its
    // own that continues where its test left them).
    void bereiteVor(bool leeren = true);
    void raeumeAuf();
    void beende();

    QString pfad(const QString &relativ) const { return m_wurzel + QLatin1Char('/') + relativ; }
    void lege(const QStringList &eintraege) const;
    // The shortcut scripts beside the assistant write their arguments to a log.
    void legeSkripte(const QString &ordner) const;
    QStringList skriptAufrufe() const;
    // A package in "quelle" with the assistant in "quelle/Setup/bin"; started with "-complete".
    std::unique_ptr<Setup> starteInstallation();
    // The same, walked over the client's agreement to its directory page,
    // which names ziel; the client is not started after the run.
    std::unique_ptr<Setup> starteClientInstallation(const QString &ziel);
    // The uninstaller's temporary copy of the product folder's name, started
    // (as the uninstaller in the installation's folder "bin" does) with the
    // folder of the installation it came from; none when empty.
    std::unique_ptr<Setup> starteDeinstallation(const QString &produktOrdner, const QString &installation);
    void weiter(Setup &setup);
    // From the welcome page over the product's agreement, accepted, to its
    // directory page, which then names the target.
    void waehleZiel(Setup &setup, int lizenzSeite, const QString &ziel);
    QString finishText(QWizardPage *seite) const;
    QString ini(const QString &datei, const QString &schluessel) const;
    QString setupEinstellung(const QString &schluessel) const;
    void baueDatenbankPaket(int port);
    // Puts the cluster of the database folder vorlage (its data folder and
    // password file) into the package in "quelle" in place of the maker's
    // configuration, on the port given: the run takes it as it is instead
    // of making one with "initdb". Nothing when vorlage is empty.
    void legeClusterInsPaket(const QString &vorlage, int port);
    // A second try after a failed one: no boxes seen yet, the package afresh on a free port.
    void naechsterVersuch();
    // Walks the pages of a package with the database alone to the install page.
    void installiereDatenbank(Setup &setup, const QString &ziel);
    // The same, for a try at ziel after which the user chooses the existing
    // folder gewaehlt (through the file hook the caller sets), whose giving up
    // is confirmed by typing the phrase.
    void installiereDatenbankInGewaehltem(Setup &setup, const QString &ziel, const QString &gewaehlt,
                                         bool *bestaetigt = nullptr);

    // The files of an installation made before the assistant kept its
    // record: laid out, with the uninstall entry of the product naming the folder.
    void legeAlteInstallation(const QString &ziel, const QStringList &dateien,
                              const QString &produkt = QStringLiteral("PelmoraKordo"));
    // Installs the client of "quelle" into the folder (the earlier version of
    // an update), with the program printing the version.
    void installiereVersion(const QString &ziel, const QString &version);
    // Every file below the folder with its content, and the folders beside it.
    QMap<QString, QByteArray> abbild(const QString &ordner) const;
    QString leseDatei(const QString &datei) const;
    // A process whose program lies in the client's folder "bin", holding the
    // client's single-instance lock as a running client does (none without a name).
    bool starteClientProzess(QProcess &prozess, const QString &ziel,
                             const QString &sperre = QStringLiteral("PelmoraKordo_kasse"));

    // Every file below the folder with its content, without the folders beside it.
    QMap<QString, QByteArray> inhalt(const QString &ordner) const;
    // Lays out entries below the test's folder by the bytes of their names,
    // given with percent escapes ("M%FCller.txt" is the Latin-1 name): an
    // entry ending in "/" is a folder, any other a file holding its own name.
    void legeRoh(const QStringList &eintraege) const;
    // Every entry below the folder, found by the bytes of its name (whatever
    // Qt makes of them), with the content of files ("/" for a folder, "->"
    // and the target for a link); keys are the paths below the folder with
    // percent escapes for bytes that are no ASCII.
    static QMap<QString, QByteArray> rohAbbild(const QString &ordner);
    // Makes the file impossible to delete for the assistant, whoever runs the
    // test: immutable where the file system allows it (root), else its folder
    // read-only (another user), else a read-only mount of its folder (root).
    bool sperre(const QString &datei);
    void entsperreAlles();
    // A database of the assistant's in ziel, installed through the wizard
    // from a package on that port, with a table "pruefung" holding "alt",
    // then stopped; kept as a copy that legeAlteDatenbank puts back.
    void legeAlteDatenbank(const QString &ziel);
    // Whether the old database stands whole in ziel: the assistant's,
    // registered, running (started when it does not) and holding its data.
    void pruefeAlteDatenbank(const QString &ziel);
    // Whether a new database stands whole in ziel: the assistant's,
    // registered and running, with every table of the Kesvan database.
    void pruefeNeueDatenbank(const QString &ziel);

    std::unique_ptr<QTemporaryDir> m_root;
    QString m_wurzel;
    // Failure boxes that did not say where the log lies.
    QStringList m_ohneProtokoll;
    // What sperre made undeletable: files flagged, folders made read-only, mounts.
    QStringList m_unveraenderlich;
    QStringList m_schreibgeschuetzt;
    QStringList m_eingehaengt;
    // The old database of datenbankZustaende, as a copy, and its port.
    QString m_alteDatenbank;
    int m_altePort = 0;
    std::unique_ptr<MitTestPlattform> m_plattform;
    // A small file system of its own (tmpfs in a private mount namespace), where root may make one.
    QString m_kleinePlatte;
    QStringList m_boxen;
    // The answer to "… läuft noch": 0 tries again, 1 gives up; beiLaeuft runs first.
    int m_antwortLaeuft = 1;
    std::function<void()> m_beiLaeuft;
    // Answers a box before the rules above when it gives an index of 0 or more.
    std::function<int(const QString &)> m_antworte;
    QString m_binOrdner;
    QStringList m_cluster;
};

inline void SetupLaufBasis::richteEin()
{
    // The database server runs under its own account, which must reach the
    // folders: the test's temporary folder lets it pass, and this one is
    // open to it. A case that runs in a process of its own works in the
    // folders of the test that started it, and leaves them to it.
    m_wurzel = qEnvironmentVariable("KORDO_TEST_WURZEL");
    if (m_wurzel.isEmpty()) {
        m_root.reset(new QTemporaryDir(QDir::tempPath() + QStringLiteral("/kordosetup-laeufe.XXXXXX")));
        QVERIFY(m_root->isValid());
        m_wurzel = m_root->path();
    }
    // Every folder of the test lies below this one: never the file system's root.
    QVERIFY2(QDir(m_wurzel).isAbsolute() && !QDir(m_wurzel).isRoot(), qPrintable(m_wurzel));
    QFile::setPermissions(m_wurzel, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                              | QFileDevice::ReadOther | QFileDevice::ExeOther);
    richteUmgebungEin(m_wurzel, m_plattform);
    QVERIFY(m_plattform);
    TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
        // A user without administrator rights installs where the test says.
        if (box.text.startsWith(QStringLiteral("Sie sind nicht als Administrator")))
            return 0;
        // What a box says about the log is checked here once; the tests read the rest.
        QString text = box.text;
        const QString hinweis = Setup::getProtokollHinweis();
        if (text.endsWith(QStringLiteral("\n\n") + hinweis))
            text.chop(hinweis.size() + 2);
        else if (text.endsWith(QStringLiteral("<br><br>") + hinweis.toHtmlEscaped()))
            text.chop(hinweis.toHtmlEscaped().size() + 8);
        else if (box.icon == QMessageBox::Critical)
            m_ohneProtokoll << box.text;
        m_boxen << text;
        if (m_antworte) {
            const int antwort = m_antworte(text);
            if (antwort >= 0)
                return antwort;
        }
        if (text.contains(QStringLiteral(" läuft noch aus dem Verzeichnis "))) {
            if (m_beiLaeuft)
                std::exchange(m_beiLaeuft, nullptr)();
            return m_antwortLaeuft;
        }
        return box.defaultButton;
    });
    SetupLauf::setDienstWarteSchritt(1);
    SetupLauf::setEndVerzoegerung(20);
    SetupPostgreSQL::setOhneSync(true);

    // A full disk for real: a tmpfs of 512 KiB, seen only by this process.
    const QString platte = pfad(QStringLiteral("platte"));
    QVERIFY(QDir().mkpath(platte));
    if (::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
        && ::mount("tmpfs", QFile::encodeName(platte).constData(), "tmpfs", 0, "size=512k,mode=0755") == 0)
        m_kleinePlatte = platte;
    else
        qInfo("No tmpfs of its own here: the full disk is given by the write seam");

    if (qEnvironmentVariableIsSet("KORDO_TEST_ALTE_DATENBANK")) {
        m_alteDatenbank = pfad(QStringLiteral("ziel/PostgreSQL"));
        m_altePort = qEnvironmentVariableIntValue("KORDO_TEST_ALTE_DATENBANK");
    }
    m_binOrdner = PostgreSQLTestHilfe::getBinOrdner();
    QVERIFY2(!m_binOrdner.isEmpty(), "PostgreSQL's programs are missing (Debian package postgresql)");
}

inline void SetupLaufBasis::bereiteVor(bool leeren)
{
    // Removed by a program of the system: Qt's own removal does not see
    // entries whose names are no text.
    for (const char *ordner : {"quelle", "ziel", "alt", "echt", "tmp/Vellgrund", "opt/Vellgrund", "system", "user"}) {
        if (!leeren)
            break;
        const QString weg = pfad(QString::fromLatin1(ordner));
        QCOMPARE(QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), QStringLiteral("--"), weg}), 0);
        QVERIFY(!QFileInfo::exists(weg));
    }
    QVERIFY(QDir().mkpath(pfad(QStringLiteral("system"))));
    (*m_plattform)->administrator = true;
    (*m_plattform)->version = SetupPlattform::SystemNeuer;
    m_boxen.clear();
    m_antwortLaeuft = 1;
    m_beiLaeuft = nullptr;
    m_antworte = nullptr;
    m_ohneProtokoll.clear();
    TzMeldung::setDateiHook(nullptr);
    Setup::resetVirusNoticeConfirmedForTesting();
    qunsetenv("KORDO_SETUP_TEMPORAERE_KOPIE");
}

inline void SetupLaufBasis::raeumeAuf()
{
    entsperreAlles();
    // Every failure the user read said where the log of the run lies.
    QVERIFY2(m_ohneProtokoll.isEmpty(), qPrintable(m_ohneProtokoll.join(QLatin1Char('\n'))));
    Setup::setProgramPathForTesting(QString());
    // A run that started an installed program ended the program's event
    // loop before it ran; the next test's dialogs need a loop that runs.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

inline void SetupLaufBasis::beende()
{
    // No server of a failed check may outlive the test.
    for (const QString &cluster : m_cluster)
        SetupPostgreSQL(cluster).stoppe();
    if (!m_alteDatenbank.isEmpty())
        SetupPostgreSQL(m_alteDatenbank).stoppe();
    // The small disk goes first, or its folder could not be removed with the rest.
    if (!m_kleinePlatte.isEmpty())
        ::umount2(QFile::encodeName(m_kleinePlatte).constData(), MNT_DETACH);
    m_plattform.reset();
}

inline void SetupLaufBasis::lege(const QStringList &eintraege) const
{
    legeDateien(m_wurzel, eintraege);
}

inline void SetupLaufBasis::legeSkripte(const QString &ordner) const
{
    for (const char *name : {"link", "pklink", "unlink", "pkunlink"}) {
        const QString skript = QString::fromLatin1(name);
        QVERIFY(SetupLaufHilfe::ausfuehrbar(pfad(ordner + QLatin1Char('/') + SetupLauf::getSkriptName(skript)),
                            QStringLiteral("#!/bin/sh\necho \"%1 $*\" >> '%2'\n")
                                .arg(skript, pfad(QStringLiteral("skripte.log")))
                                .toUtf8()));
    }
    QFile::remove(pfad(QStringLiteral("skripte.log")));
}

inline QStringList SetupLaufBasis::skriptAufrufe() const
{
    QFile log(pfad(QStringLiteral("skripte.log")));
    if (!log.open(QIODevice::ReadOnly))
        return QStringList();
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

inline std::unique_ptr<Setup> SetupLaufBasis::starteInstallation()
{
    legeSkripte(QStringLiteral("quelle/Setup/bin"));
    lege({QStringLiteral("quelle/Setup/bin/setup")});
    Setup::setProgramPathForTesting(pfad(QStringLiteral("quelle/Setup/bin/setup")));
    auto setup = std::make_unique<Setup>(true);
    setup->show();
    if (!QTest::qWaitForWindowExposed(setup.get()))
        return nullptr;
    return setup;
}

inline std::unique_ptr<Setup> SetupLaufBasis::starteClientInstallation(const QString &ziel)
{
    std::unique_ptr<Setup> setup = starteInstallation();
    if (!setup)
        return nullptr;
    waehleZiel(*setup, Setup::PelmoraKordoEulaPageId, ziel);
    if (QTest::currentTestFailed())
        return nullptr;
    setup->getPelmoraKordoDirectoryPage()->findChild<QCheckBox *>(QStringLiteral("Check_exec_application"))->setChecked(false);
    return setup;
}

inline std::unique_ptr<Setup> SetupLaufBasis::starteDeinstallation(const QString &produktOrdner, const QString &installation)
{
    if (installation.isEmpty())
        qunsetenv("KORDO_SETUP_TEMPORAERE_KOPIE");
    else
        qputenv("KORDO_SETUP_TEMPORAERE_KOPIE", QFile::encodeName(installation + QStringLiteral("/bin")));
    const QString kopie = QStringLiteral("tmp/Vellgrund/0815-kopie/") + produktOrdner;
    legeSkripte(kopie);
    lege({kopie + QStringLiteral("/uninstall")});
    Setup::setProgramPathForTesting(pfad(kopie + QStringLiteral("/uninstall")));
    auto setup = std::make_unique<Setup>(false);
    setup->show();
    if (!QTest::qWaitForWindowExposed(setup.get()))
        return nullptr;
    return setup;
}

inline void SetupLaufBasis::weiter(Setup &setup)
{
    QTest::mouseClick(setup.button(QWizard::NextButton), Qt::LeftButton);
}

inline void SetupLaufBasis::waehleZiel(Setup &setup, int lizenzSeite, const QString &ziel)
{
    weiter(setup);
    QCOMPARE(setup.currentId(), lizenzSeite);
    SetupLaufHilfe::stimmeZu(setup.currentPage());
    weiter(setup);
    QCOMPARE(setup.currentId(), lizenzSeite + 1);
    auto *seite = qobject_cast<WidWizDirectory *>(setup.currentPage());
    QVERIFY(seite);
    seite->setDirectory(QDir(ziel), true);
}

inline QString SetupLaufBasis::finishText(QWizardPage *seite) const
{
    QLabel *label = seite->findChild<QLabel *>(QStringLiteral("Lblv_finish"));
    return label && label->isVisible() ? gelesenerText(label) : QString();
}

inline QString SetupLaufBasis::ini(const QString &datei, const QString &schluessel) const
{
    return QSettings(pfad(datei), QSettings::IniFormat).value(schluessel).toString();
}

inline QString SetupLaufBasis::setupEinstellung(const QString &schluessel) const
{
    return TzSettings::create(TzSettings::Setup, QSettings::SystemScope)->getString(schluessel, QString());
}

inline QString SetupLaufBasis::leseDatei(const QString &datei) const
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

inline QMap<QString, QByteArray> SetupLaufBasis::abbild(const QString &ordner) const
{
    QMap<QString, QByteArray> ergebnis;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString datei = it.next();
        QFile f(datei);
        ergebnis.insert(datei.mid(ordner.size()), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?"));
    }
    QDir eltern(ordner);
    eltern.cdUp();
    for (const QString &daneben : eltern.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        ergebnis.insert(QStringLiteral("daneben:") + daneben, QByteArray());
    return ergebnis;
}

inline void SetupLaufBasis::legeAlteInstallation(const QString &ziel, const QStringList &dateien, const QString &produkt)
{
    for (const QString &datei : dateien)
        lege({ziel + QLatin1Char('/') + datei});
    QSettings registry(pfad(QStringLiteral("system/Vellgrund/Uninstall.ini")), QSettings::IniFormat);
    registry.setValue(produkt + QStringLiteral("/InstallLocation"), QDir::toNativeSeparators(pfad(ziel)));
    registry.sync();
}

inline void SetupLaufBasis::installiereVersion(const QString &ziel, const QString &version)
{
    QDir(pfad(QStringLiteral("quelle"))).removeRecursively();
    lege({QStringLiteral("quelle/PelmoraKordo/data/codecs/iso.csv")});
    QVERIFY(SetupLaufHilfe::ausfuehrbar(pfad(QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")),
                        QStringLiteral("#!/bin/sh\necho %1\n").arg(version).toUtf8()));
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    waehleZiel(*setup, Setup::PelmoraKordoEulaPageId, ziel);
    setup->getPelmoraKordoDirectoryPage()->findChild<QCheckBox *>(QStringLiteral("Check_exec_application"))->setChecked(false);
    weiter(*setup);
    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QLatin1Char('\n'))));
    QVERIFY(finishText(setup->getInstallPage()).startsWith(QStringLiteral("Pelmora kordo wurde erfolgreich")));
}

inline bool SetupLaufBasis::starteClientProzess(QProcess &prozess, const QString &ziel, const QString &sperrName)
{
    const QString programm = ziel + QStringLiteral("/bin/pelmorakordo-laeuft");
    QFile::remove(programm);
    if (!QFile::copy(QStringLiteral("/bin/sleep"), programm))
        return false;
    prozess.start(programm, {QStringLiteral("300")});
    if (!prozess.waitForStarted())
        return false;
    // Without a lock name the client keeps its lock where the assistant
    // does not look (another temporary folder, as under libpam-tmpdir).
    if (sperrName.isEmpty())
        return true;
    // The lock file as the client's single-instance lock writes it.
    const QString sperrOrdner = pfad(QStringLiteral("tmp/Vellgrund"));
    QDir().mkpath(sperrOrdner);
    QFile sperre(sperrOrdner + QLatin1Char('/') + sperrName);
    if (!sperre.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    sperre.write(QByteArray::number(prozess.processId()) + "\npelmorakordo\nkasse1\n");
    return true;
}

inline void SetupLaufBasis::baueDatenbankPaket(int port)
{
    const QString quelle = pfad(QStringLiteral("quelle/PostgreSQL"));
    QVERIFY(QDir().mkpath(quelle + QStringLiteral("/bin")));
    for (const char *programm : {"initdb", "pg_ctl", "postgres"})
        QVERIFY(QFile::link(m_binOrdner + QLatin1Char('/') + QString::fromLatin1(programm),
                            quelle + QStringLiteral("/bin/") + QString::fromLatin1(programm)));
    QVERIFY(QDir().mkpath(quelle + QStringLiteral("/data")));
    QFile konfiguration(quelle + QStringLiteral("/data/postgresql.conf"));
    QVERIFY(konfiguration.open(QIODevice::WriteOnly));
    // The tests start and stop these servers often: a small buffer pool and
    // no autovacuum or replication launchers make each start fork fewer
    // processes and touch less memory; nothing here depends on them.
    konfiguration.write(QStringLiteral("listen_addresses = '127.0.0.1'\nport = %1\nunix_socket_directories = ''\n"
                                       "fsync = off\nfull_page_writes = off\nmax_connections = 20\n"
                                       "shared_buffers = 16MB\nautovacuum = off\nmax_logical_replication_workers = 0\n")
                            .arg(port)
                            .toUtf8());
}

inline void SetupLaufBasis::legeClusterInsPaket(const QString &vorlage, int port)
{
    if (vorlage.isEmpty())
        return;
    const QString daten = pfad(QStringLiteral("quelle/PostgreSQL/data"));
    QVERIFY(QDir(daten).removeRecursively());
    QCOMPARE(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), vorlage + QStringLiteral("/data"),
                                                      vorlage + QStringLiteral("/pgpass.conf"),
                                                      pfad(QStringLiteral("quelle/PostgreSQL/"))}),
             0);
    QFile konfiguration(daten + QStringLiteral("/postgresql.conf"));
    QVERIFY(konfiguration.open(QIODevice::ReadWrite));
    QString text = QString::fromUtf8(konfiguration.readAll());
    text.replace(QRegularExpression(QStringLiteral("(^|\\n)port = \\d+")), QStringLiteral("\\1port = %1").arg(port));
    QVERIFY(konfiguration.resize(0));
    QVERIFY(konfiguration.write(text.toUtf8()) == text.toUtf8().size());
}

inline void SetupLaufBasis::naechsterVersuch()
{
    m_boxen.clear();
    QDir(pfad(QStringLiteral("quelle"))).removeRecursively();
    const int port = PostgreSQLTestHilfe::getFreierPort();
    QVERIFY(port != 0);
    baueDatenbankPaket(port);
}

inline void SetupLaufBasis::installiereDatenbank(Setup &setup, const QString &ziel)
{
    WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(&setup,
                                                     [](DlgCodeEingabe *dialog) { SetupLaufHilfe::tippe(dialog, QStringLiteral("JA")); });
    waehleZiel(setup, Setup::PostgreSQLEulaPageId, ziel);
    m_cluster << ziel;
    weiter(setup);
    QCOMPARE(setup.currentId(), int(Setup::InstallPageId));
}

inline void SetupLaufBasis::installiereDatenbankInGewaehltem(Setup &setup, const QString &ziel, const QString &gewaehlt,
                                                       bool *bestaetigt)
{
    m_cluster << gewaehlt;
    WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(
        &setup, [](DlgCodeEingabe *dialog) { SetupLaufHilfe::tippe(dialog, QStringLiteral("JA")); });
    waehleZiel(setup, Setup::PostgreSQLEulaPageId, ziel);
    WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(&setup, [](DlgCodeEingabe *dialog) { SetupLaufHilfe::tippe(dialog, SetupLaufHilfe::phrase); },
                                                     bestaetigt);
    weiter(setup);
    QCOMPARE(setup.currentId(), int(Setup::InstallPageId));
}

inline QMap<QString, QByteArray> SetupLaufBasis::inhalt(const QString &ordner) const
{
    QMap<QString, QByteArray> dateien = abbild(ordner);
    for (auto it = dateien.begin(); it != dateien.end();) {
        if (it.key().startsWith(QLatin1String("daneben:")))
            it = dateien.erase(it);
        else
            ++it;
    }
    return dateien;
}

inline void SetupLaufBasis::legeRoh(const QStringList &eintraege) const
{
    for (const QString &eintrag : eintraege) {
        const QByteArray ziel = QFile::encodeName(m_wurzel) + '/' + QByteArray::fromPercentEncoding(eintrag.toLatin1());
        const bool ordner = ziel.endsWith('/');
        // Every folder on the way, one by one.
        for (int i = int(QFile::encodeName(m_wurzel).size()) + 1; i < ziel.size(); ++i) {
            if (ziel.at(i) == '/')
                ::mkdir(ziel.left(i).constData(), 0755);
        }
        if (ordner)
            continue;
        const int fd = ::open(ziel.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        QVERIFY2(fd >= 0, ziel.constData());
        const QByteArray text = ziel.mid(ziel.lastIndexOf('/') + 1) + '\n';
        QCOMPARE(::write(fd, text.constData(), size_t(text.size())), ssize_t(text.size()));
        ::close(fd);
    }
}

inline QMap<QString, QByteArray> SetupLaufBasis::rohAbbild(const QString &ordner)
{
    QMap<QString, QByteArray> ergebnis;
    const std::function<void(const QByteArray &, const QByteArray &)> gehe = [&](const QByteArray &pfad,
                                                                                 const QByteArray &relativ) {
        DIR *verzeichnis = ::opendir(pfad.constData());
        if (!verzeichnis)
            return;
        while (const dirent *eintrag = ::readdir(verzeichnis)) {
            const QByteArray name(eintrag->d_name);
            if (name == "." || name == "..")
                continue;
            const QByteArray voll = pfad + '/' + name;
            const QByteArray schluessel = relativ + '/' + name;
            const QString anzeige = QString::fromLatin1(schluessel.toPercentEncoding("/._-~ "));
            struct stat info;
            if (::lstat(voll.constData(), &info) != 0)
                continue;
            if (S_ISDIR(info.st_mode)) {
                ergebnis.insert(anzeige + QLatin1Char('/'), QByteArray("/"));
                gehe(voll, schluessel);
            } else if (S_ISLNK(info.st_mode)) {
                char ziel[4096];
                const ssize_t laenge = ::readlink(voll.constData(), ziel, sizeof ziel);
                ergebnis.insert(anzeige, "->" + QByteArray(ziel, int(qMax<ssize_t>(laenge, 0))));
            } else {
                QByteArray inhalt;
                const int fd = ::open(voll.constData(), O_RDONLY | O_CLOEXEC);
                char puffer[4096];
                for (ssize_t n; fd >= 0 && (n = ::read(fd, puffer, sizeof puffer)) > 0;)
                    inhalt.append(puffer, int(n));
                if (fd >= 0)
                    ::close(fd);
                ergebnis.insert(anzeige, inhalt);
            }
        }
        ::closedir(verzeichnis);
    };
    gehe(QFile::encodeName(ordner), QByteArray());
    return ergebnis;
}

inline bool SetupLaufBasis::sperre(const QString &datei)
{
    if (::geteuid() != 0) {
        const QString ordner = QFileInfo(datei).absolutePath();
        if (!QFile::setPermissions(ordner, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                               | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther))
            return false;
        m_schreibgeschuetzt << ordner;
        return true;
    }
    const int fd = ::open(SetupDateinamen::nachNativ(datei).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int flags = 0;
    bool ok = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags |= FS_IMMUTABLE_FL;
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0)
        ::close(fd);
    if (ok) {
        m_unveraenderlich << datei;
        return true;
    }
    // A file system without the flag: the folder becomes a read-only mount,
    // seen by this process alone.
    if (m_kleinePlatte.isEmpty())
        return false;
    const QByteArray ordner = QFile::encodeName(QFileInfo(datei).absolutePath());
    if (::mount(ordner.constData(), ordner.constData(), nullptr, MS_BIND, nullptr) != 0)
        return false;
    m_eingehaengt << QString::fromLocal8Bit(ordner);
    return ::mount(nullptr, ordner.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

inline void SetupLaufBasis::entsperreAlles()
{
    for (const QString &datei : std::exchange(m_unveraenderlich, QStringList())) {
        const int fd = ::open(SetupDateinamen::nachNativ(datei).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0)
            ::close(fd);
    }
    for (const QString &ordner : std::exchange(m_eingehaengt, QStringList()))
        ::umount2(QFile::encodeName(ordner).constData(), MNT_DETACH);
    for (const QString &ordner : std::exchange(m_schreibgeschuetzt, QStringList()))
        QFile::setPermissions(ordner, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                          | QFileDevice::ExeOther);
}

inline void SetupLaufBasis::legeAlteDatenbank(const QString &ziel)
{
    const QString vorlage = pfad(QStringLiteral("vorlage/PostgreSQL"));
    if (QFileInfo::exists(ziel)) {
        SetupPostgreSQL(ziel).stoppe();
        QVERIFY(QDir(ziel).removeRecursively());
    }
    if (m_alteDatenbank.isEmpty()) {
        // Set up as the install run does it, without the Kesvan tables, which
        // nothing here reads.
        m_altePort = PostgreSQLTestHilfe::getFreierPort();
        QVERIFY(m_altePort != 0);
        QDir(pfad(QStringLiteral("quelle"))).removeRecursively();
        baueDatenbankPaket(m_altePort);
        SetupPostgreSQL server(ziel);
        QVERIFY(server.markiereBegonnen());
        QVERIFY(SetupVerzeichnisse::copyDirectory(QDir(pfad(QStringLiteral("quelle/PostgreSQL"))), QDir(ziel)));
        QVERIFY2(server.richteClusterEin(), qPrintable(server.getFehler()));
        // Complete, as an installation leaves it once its configuration is done.
        QVERIFY2(server.markiereVollstaendig(), qPrintable(server.getFehler()));
        QVERIFY2(server.starte(), qPrintable(server.getFehler()));
        QString fehler;
        PostgreSQLTestHilfe::frageKesvan(m_altePort, server.getPasswort(),
                                         {QStringLiteral("CREATE TABLE pruefung (wert text)"),
                                          QStringLiteral("INSERT INTO pruefung VALUES ('alt')"),
                                          // The server writes at the start of a log segment of its
                                          // own next time: so it starts under a file-size limit too.
                                          QStringLiteral("CHECKPOINT"), QStringLiteral("SELECT pg_switch_wal()"),
                                          QStringLiteral("CHECKPOINT")},
                                         &fehler, QStringLiteral("postgres"));
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        QVERIFY2(server.stoppe(), qPrintable(server.getFehler()));
        QDir(pfad(QStringLiteral("vorlage"))).removeRecursively();
        QVERIFY(QDir().mkpath(pfad(QStringLiteral("vorlage"))));
        QCOMPARE(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), ziel, vorlage}), 0);
        m_alteDatenbank = ziel;
    } else {
        QVERIFY(QDir().mkpath(QFileInfo(ziel).absolutePath()));
        QCOMPARE(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), vorlage, ziel}), 0);
    }
    // Registered as the service, stopped, and recorded, as the install left it.
    SetupDienst(QStringLiteral("PostgreSQL")).uninstall();
    QVERIFY(SetupDienst::install(QStringLiteral("PostgreSQL"), ziel + QStringLiteral("/bin/pg_ctl"), QString(), QString()));
    const std::unique_ptr<TzSettings> settings = TzSettings::create(TzSettings::Setup, QSettings::SystemScope);
    settings->setString(QStringLiteral("PostgreSQLDirectory"), QDir::toNativeSeparators(ziel));
    settings->sync();
    m_boxen.clear();
}

inline void SetupLaufBasis::pruefeAlteDatenbank(const QString &ziel)
{
    SetupPostgreSQL server(ziel);
    QVERIFY(server.isEigenerCluster());
    QVERIFY(!server.getPasswort().isEmpty());
    QCOMPARE(SetupPostgreSQL::getRegistrierterOrdner(), ziel);
    QVERIFY(SetupDienst(QStringLiteral("PostgreSQL")).isRunning());
    QVERIFY(server.isLaufend());
    QString fehler;
    QCOMPARE(PostgreSQLTestHilfe::frageKesvan(m_altePort, server.getPasswort(),
                                              {QStringLiteral("SELECT wert FROM pruefung")}, &fehler,
                                              QStringLiteral("postgres")),
             QStringList{QStringLiteral("alt")});
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
    QCOMPARE(setupEinstellung(QStringLiteral("PostgreSQLDirectory")), QDir::toNativeSeparators(ziel));
    QCOMPARE(QDir(QFileInfo(ziel).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("PostgreSQL")});
}

inline void SetupLaufBasis::pruefeNeueDatenbank(const QString &ziel)
{
    SetupPostgreSQL server(ziel);
    QVERIFY(server.isEigenerCluster());
    QCOMPARE(SetupPostgreSQL::getRegistrierterOrdner(), ziel);
    QVERIFY(SetupDienst(QStringLiteral("PostgreSQL")).isRunning());
    QVERIFY(server.isLaufend());
    QString fehler;
    QCOMPARE(PostgreSQLTestHilfe::getKesvanTabellen(server.getPort(), server.getPasswort(), &fehler).size(),
             DBSchema::getTabellenIds().size());
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
    QCOMPARE(setupEinstellung(QStringLiteral("PostgreSQLDirectory")), QDir::toNativeSeparators(ziel));
    QCOMPARE(QDir(QFileInfo(ziel).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("PostgreSQL")});
}
