#include "setup/setup.h"

#include "setup/dlgcodeeingabe.h"
#include "setup/setuplauf.h"
#include "setup/setupplattform.h"
#include "setup/setuppostgresql.h"
#include "setup/setupverzeichnisse.h"
#include "setup/widwizdirectory.h"
#include "setup/widwizinstall.h"
#include "setup/widwizintro.h"
#include "setup/widwizlizenz.h"
#include "setup/widwizuninstall.h"
#include "utils/tzlog.h"
#include "utils/tzlogfile.h"
#include "utils/tzprocess.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"
#include "utils/tzzeichensatz.h"
#include "widgets/infobox.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QTextDocument>
#include <QTextStream>
#include <QTimer>

#include <cstdlib>
#ifdef Q_OS_UNIX
#include <csignal>
#endif

namespace {

const QString completeFlag = QStringLiteral("-complete");
const QString updateKey = QStringLiteral("PelmoraKordoUpdate");
// Set in the environment of the uninstaller's temporary copy: the copy never
// moves again, even where it does not recognise its folder as temporary.
const char kopieMerkmal[] = "KORDO_SETUP_TEMPORAERE_KOPIE";

const QString panelKesvan = QStringLiteral(":/setup/images/panel_kesvan.png");
const QString panelPelmora = QStringLiteral(":/setup/images/panel_pelmora.png");

const QString nameKesvan = QStringLiteral("Kesvan");
const QString namePostgreSQL = QStringLiteral("PostgreSQL");
const QString namePelmoraKordo = QStringLiteral("Pelmora kordo");

QString programPathForTesting;

// Confirmed once, the notice is not shown again for the rest of the process.
bool virusNoticeConfirmed = false;

QString getProgramPath()
{
    return programPathForTesting.isEmpty() ? QCoreApplication::applicationFilePath() : programPathForTesting;
}

QString getCanonicalPath(const QString &pfad)
{
    const QString kanonisch = QFileInfo(pfad).canonicalFilePath();
    return kanonisch.isEmpty() ? QDir(pfad).absolutePath() : kanonisch;
}

// The picture of the install and uninstall pages: the client's for the
// client and its app, Kesvan's for everything else.
QString getProgressPanel(bool kordo)
{
    return kordo ? panelPelmora : panelKesvan;
}

} // namespace

bool Setup::isChosen(const WidWizLizenz *page)
{
    return page && page->isInstallSelected();
}

Setup::Setup(bool complete_, QWidget *parent)
    : QWizard(parent)
    , complete(complete_)
{
#ifdef Q_OS_UNIX
    // A file-size limit would otherwise end the process in the middle of a
    // copy; ignored, the write fails with EFBIG and the run reports it.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    switch (SetupPlattform::instance()->getSystemVersion()) {
    case SetupPlattform::Win32s:
    case SetupPlattform::Windows95:
    case SetupPlattform::Windows98:
    case SetupPlattform::WindowsMe:
        InfoBox::showFehler(tr("Die Software kann auf dieser Windows-Version nicht installiert werden."));
        endProcess(ExitSystemVersion);
    case SetupPlattform::WindowsNT:
    case SetupPlattform::Windows2000:
    case SetupPlattform::WindowsXP:
    case SetupPlattform::Windows2003:
        windowsVistaOrNewer = false;
        break;
    default:
        break;
    }

    setWizardStyle(QWizard::ModernStyle);
    // The wizard's own size leaves the pages' texts and the chosen folders
    // cramped; on a small screen it takes what the screen offers.
    resize(QSize(760, 520).boundedTo(screen()->availableGeometry().size() * 9 / 10));
    programDir = QDir(QFileInfo(getProgramPath()).absolutePath());
    QDir::setCurrent(programDir.absolutePath());
    sourceDir = programDir;
    if (complete) {
        sourceDir.cdUp();
        sourceDir.cdUp();
    }
    setButtonText(QWizard::BackButton, QStringLiteral("< ") + tr("&Zurück"));
    setButtonText(QWizard::NextButton, tr("&Weiter") + QStringLiteral(" >"));
    setButtonText(QWizard::CancelButton, tr("&Abbrechen"));
    setButtonText(QWizard::FinishButton, tr("&Beenden"));
    setupSettings = TzSettings::create(TzSettings::Setup, QSettings::SystemScope);
    uninstallRegistry = SetupPlattform::openUninstallRegistry(this);
    connect(this, &QWizard::currentIdChanged, this, &Setup::slotCurrentChanged);
    setupExeName = getExeName(QStringLiteral("setup"));
    uninstallExeName = getExeName(QStringLiteral("uninstall"));
    // The log is where every box sends the user: one that cannot be written
    // (a read-only or full disk) is said at once.
    Tz::logInfo(QStringLiteral("Setup gestartet"), QDir::toNativeSeparators(getProgramPath()));
    const QString logFehler = TzLogFile::instance()->getSchreibFehler();
    if (!logFehler.isEmpty())
        InfoBox::showWarnung(tr("Das Setup kann sein Protokoll %1 nicht schreiben: %2 Es arbeitet ohne Protokoll "
                                "weiter; was es tut, sagen nur seine Fenster. Ist der Datenträger schreibgeschützt oder "
                                "voll, schaffen Sie Abhilfe und starten Sie das Setup danach erneut.")
                                 .arg(QDir::toNativeSeparators(TzLogFile::instance()->getDateiPfad()), logFehler));

    const QString programPath = getProgramPath();
    if (programPath.endsWith(setupExeName))
        initInstall();
    else if (programPath.endsWith(uninstallExeName))
        initUninstall();
    else
        endProcess(ExitProgramName);

    askAdministrator();
    // A database replacement that a killed run left half done is put right
    // before anything else, even when the user goes no further than this.
    stelleAbgebrocheneDatenbankWiederHer();
}

Setup::~Setup()
{
    // A page taken away must not start a run.
    disconnect(this, &QWizard::currentIdChanged, this, &Setup::slotCurrentChanged);
    if (uninstallPage)
        entferneEigeneKopie();
    const QList<QWizardPage *> pages = {introPage,          kesvanEulaPage,          kesvanDirectoryPage,
                                        postgreSQLEulaPage, postgreSQLDirectoryPage, pelmoraKordoEulaPage,
                                        pelmoraKordoDirectoryPage, installPage,      uninstallPage};
    for (int id = 0; id < pages.size(); ++id) {
        QWizardPage *seite = pages.at(id);
        if (!seite)
            continue;
        if (page(id) == seite)
            removePage(id);
        delete seite;
    }
    introPage = nullptr;
    kesvanEulaPage = nullptr;
    kesvanDirectoryPage = nullptr;
    postgreSQLEulaPage = nullptr;
    postgreSQLDirectoryPage = nullptr;
    pelmoraKordoEulaPage = nullptr;
    pelmoraKordoDirectoryPage = nullptr;
    installPage = nullptr;
    uninstallPage = nullptr;

    syncSettings();
    setupSettings.reset();
    laufSperre.reset();
    delete uninstallRegistry;
    uninstallRegistry = nullptr;

    // The client's request for an update is answered by this run, whichever
    // way it went.
    const std::unique_ptr<TzSettings> kordoSettings = TzSettings::create(TzSettings::PelmoraKordo, QSettings::UserScope);
    kordoSettings->remove(updateKey);
    kordoSettings->sync();
}

bool Setup::isCompleteArgument(const QStringList &arguments)
{
    return !arguments.isEmpty() && arguments.first() == completeFlag;
}

QString Setup::getExeName(const QString &baseName)
{
#ifdef Q_OS_WIN
    return baseName + QStringLiteral(".exe");
#else
    return baseName;
#endif
}

TzVersion Setup::getReleaseVersion()
{
    return TzVersion(26, 10, 1);
}

void Setup::setProgramPathForTesting(const QString &path)
{
    programPathForTesting = path;
}

void Setup::resetVirusNoticeConfirmedForTesting()
{
    virusNoticeConfirmed = false;
}

void Setup::endProcess(int code)
{
    std::exit(code);
}

void Setup::syncSettings()
{
    if (setupSettings)
        setupSettings->sync();
    if (uninstallRegistry)
        uninstallRegistry->sync();
}

QString Setup::getLaufSperrPfad(const QDir &sourceDir)
{
    const QByteArray paket = QFile::encodeName(getCanonicalPath(sourceDir.absolutePath()));
    return QDir::tempPath() + QStringLiteral("/kordo-setup-")
        + QString::fromLatin1(QCryptographicHash::hash(paket, QCryptographicHash::Sha1).toHex().left(16))
        + QStringLiteral(".lock");
}

void Setup::initInstall()
{
    // Two assistants of one package would copy over each other's files.
    laufSperre = std::make_unique<QLockFile>(getLaufSperrPfad(sourceDir));
    laufSperre->setStaleLockTime(0);
    if (!laufSperre->tryLock(0) && laufSperre->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host;
        QString programm;
        laufSperre->getLockInfo(&pid, &host, &programm);
        InfoBox::showFehler(tr("Das Setup dieses Pakets läuft auf diesem Computer bereits (Prozess %1). Bitte führen "
                               "Sie die Installation in dem bereits geöffneten Fenster zu Ende.")
                                .arg(pid));
        endProcess(ExitAlreadyRunning);
    }
    hasKesvan = QDir(sourceDir.absolutePath() + QStringLiteral("/Kesvan")).exists();
    inPlace = !complete;
    if (inPlace && !programDir.exists(getExeName(QStringLiteral("kesvan")))) {
        InfoBox::showFehler(tr("Das Setup kann von hier aus nicht gestartet werden."));
        endProcess(ExitNoKesvanExe);
    }
    hasPostgreSQL = QDir(sourceDir.absolutePath() + QStringLiteral("/PostgreSQL/data")).exists();
    hasPelmoraKordo = QDir(sourceDir.absolutePath() + QStringLiteral("/PelmoraKordo")).exists();
    hasPelmoraKordoApp = QDir(sourceDir.absolutePath() + QStringLiteral("/PelmoraKordoApp")).exists();
    hasKesvanApp = QDir(sourceDir.absolutePath() + QStringLiteral("/KesvanApp")).exists();

    // The two products of a pair share their pages' ids and the install run's
    // target page: both at once would be installed into one folder, the
    // second over the first. The main product of the pair is installed.
    if ((hasKesvan || inPlace) && hasKesvanApp) {
        Tz::logWarning(QStringLiteral("Kesvan und die Kesvan App liegen beide vor: nur Kesvan wird installiert"));
        hasKesvanApp = false;
    }
    if (hasPelmoraKordo && hasPelmoraKordoApp) {
        Tz::logWarning(
            QStringLiteral("Pelmora kordo und die Pelmora kordo App liegen beide vor: nur Pelmora kordo wird installiert"));
        hasPelmoraKordoApp = false;
    }

    introPage = createIntroPage(true);
    setPage(IntroPageId, introPage);
    if (hasKesvan || inPlace) {
        kesvanEulaPage = createKesvanEulaPage();
        setPage(KesvanEulaPageId, kesvanEulaPage);
        kesvanDirectoryPage = createKesvanDirectoryPage();
        setPage(KesvanDirectoryPageId, kesvanDirectoryPage);
    }
    if (hasPostgreSQL) {
        postgreSQLEulaPage = createPostgreSQLEulaPage();
        setPage(PostgreSQLEulaPageId, postgreSQLEulaPage);
        postgreSQLDirectoryPage = createPostgreSQLDirectoryPage();
        setPage(PostgreSQLDirectoryPageId, postgreSQLDirectoryPage);
    }
    if (hasPelmoraKordo) {
        pelmoraKordoEulaPage = createPelmoraKordoEulaPage();
        setPage(PelmoraKordoEulaPageId, pelmoraKordoEulaPage);
        pelmoraKordoDirectoryPage = createPelmoraKordoDirectoryPage();
        setPage(PelmoraKordoDirectoryPageId, pelmoraKordoDirectoryPage);
    }
    if (hasPelmoraKordoApp) {
        pelmoraKordoEulaPage = createPelmoraKordoEulaPage();
        setPage(PelmoraKordoEulaPageId, pelmoraKordoEulaPage);
        pelmoraKordoDirectoryPage = createPelmoraKordoAppDirectoryPage();
        setPage(PelmoraKordoDirectoryPageId, pelmoraKordoDirectoryPage);
    }
    if (hasKesvanApp) {
        kesvanEulaPage = createKesvanAppEulaPage();
        setPage(KesvanEulaPageId, kesvanEulaPage);
        kesvanDirectoryPage = createKesvanAppDirectoryPage();
        setPage(KesvanDirectoryPageId, kesvanDirectoryPage);
    }
    if (kesvanDirectoryPage && postgreSQLDirectoryPage)
        connect(kesvanDirectoryPage, &WidWizDirectory::directoryPathChanged, postgreSQLDirectoryPage,
                &WidWizDirectory::slotSetInvalidDirectoryPath);
    installPage = createInstallPage();
    setPage(InstallPageId, installPage);

    if (hasPelmoraKordo) {
        const std::unique_ptr<TzSettings> kordoSettings =
            TzSettings::create(TzSettings::PelmoraKordo, QSettings::UserScope);
        if (kordoSettings->getBool(updateKey, false))
            QTimer::singleShot(10, this, &Setup::slotStartSilentSetup);
    }
}

void Setup::initUninstall()
{
    // The copy is recognised by whole folders of the resolved paths (a
    // product folder named "tmpdaten" is no temporary folder), and the copy
    // that was started never moves again, whatever its folder looks like.
    const bool imTemp = SetupVerzeichnisse::liegtIn(getCanonicalPath(programDir.absolutePath()),
                                                   getCanonicalPath(QDir::tempPath()));
    if (!imTemp && !qEnvironmentVariableIsSet(kopieMerkmal))
        restartFromTempDir();
    // Copies of earlier uninstallers that were killed go; this one stays.
    SetupLauf::raeumeAlteKopienAuf(getKopieOrdner());

    // The installation to remove is the one the uninstaller was started
    // from: its temporary copy is told that installation's folder "bin"; an
    // uninstaller that runs where it lies is in that folder. Without either,
    // it is not known, and nothing is removed.
    const QString herkunft = qEnvironmentVariable(kopieMerkmal);
    QDir installation(herkunft.isEmpty() ? programDir.absolutePath() : QDir::fromNativeSeparators(herkunft));
    if ((!herkunft.isEmpty() || installation.dirName() == QLatin1String("bin")) && installation.cdUp()
        && !installation.isRoot())
        deinstallationsOrdner = QDir::cleanPath(installation.absolutePath());
    Tz::logInfo(QStringLiteral("Deinstallation gestartet"),
                deinstallationsOrdner.isEmpty() ? QStringLiteral("Installation unbekannt")
                                                : QDir::toNativeSeparators(deinstallationsOrdner),
                QDir::toNativeSeparators(programDir.absolutePath()));

    // The product is the one whose folder the uninstaller belongs to, known
    // by the folder's exact name: the temporary copy lies in a folder of the
    // product folder's name; an uninstaller started in place lies in the
    // product folder's "bin". A name that merely contains another product's
    // name (KesvanApp contains Kesvan) does not make that product present.
    const QString produktOrdner = deinstallationsOrdner.isEmpty() ? programDir.dirName() : installation.dirName();
    const auto ist = [&produktOrdner](const QString &name) {
        return produktOrdner.compare(name, Qt::CaseInsensitive) == 0
            || produktOrdner.compare(getFolderName(name, getReleaseVersion(), QStringLiteral("-")), Qt::CaseInsensitive)
            == 0;
    };
    hasKesvan = ist(QStringLiteral("Kesvan"));
    hasPelmoraKordo = ist(QStringLiteral("PelmoraKordo"));
    hasPelmoraKordoApp = ist(QStringLiteral("PelmoraKordoApp"));
    hasKesvanApp = ist(QStringLiteral("KesvanApp"));
    hasPostgreSQL = false;

    introPage = createIntroPage(false);
    // Which installation goes, and whether it is the registered one.
    const QString produkt = hasKesvanApp ? QStringLiteral("KesvanApp")
        : hasPelmoraKordoApp            ? QStringLiteral("PelmoraKordoApp")
        : hasKesvan                     ? QStringLiteral("Kesvan")
                                        : QStringLiteral("PelmoraKordo");
    if (!deinstallationsOrdner.isEmpty())
        introPage->setOrdner(deinstallationsOrdner, isRegistriert(produkt, QDir(deinstallationsOrdner)));
    setPage(IntroPageId, introPage);
    uninstallPage = createUninstallPage();
    setPage(UninstallPageId, uninstallPage);
}

void Setup::restartFromTempDir()
{
    // What earlier uninstallers made for copies that were killed goes first.
    SetupLauf::raeumeAlteKopienAuf();
    // The copy runs from a folder made new for it inside this account's own
    // temporary folder: nothing another account made or can change.
    const QDir tempDir = Tz::getTempDir();
    const QString neu = Tz::machePrivatesVerzeichnis(tempDir.absolutePath())
        ? Tz::macheNeuesVerzeichnis(tempDir, QStringLiteral("kopie-"))
        : QString();
    if (neu.isEmpty()) {
        zeigeStartFehler(tr("Der Uninstaller konnte kein Unterverzeichnis in %1 anlegen.").arg(tempDir.absolutePath()));
        endProcess(ExitUninstallerMove);
    }
    const QDir uuidDir(neu);
    // The mark says that the folder is an uninstaller's copy, made by this
    // run: the copy removes it when it ends, the next uninstaller once this
    // run's lock is gone (the copy was killed).
    QFile marke(uuidDir.absoluteFilePath(SetupLauf::getKopieMarke()));
    if (!marke.open(QIODevice::WriteOnly) || marke.write(SetupLauf::getLaufKennung().toUtf8() + '\n') < 0
        || !marke.flush())
        Tz::logWarning(QStringLiteral("Die Kopie des Uninstallers konnte nicht markiert werden"), marke.fileName(),
                       marke.errorString());
    marke.close();
    // A move that fails leaves nothing behind.
    const auto gibAuf = [&uuidDir](const QString &text) {
        if (!text.isEmpty())
            zeigeStartFehler(text);
        QDir::setCurrent(Tz::getTempDir().absolutePath());
        SetupVerzeichnisse::loescheGanz(uuidDir.absolutePath());
        endProcess(ExitUninstallerMove);
    };
    if (!QDir::setCurrent(uuidDir.absolutePath()))
        gibAuf(QString());

    QDir produktDir = programDir;
    produktDir.cdUp();
    const QString name = produktDir.dirName();
    if (name.isEmpty() || !QDir(uuidDir).mkdir(name))
        gibAuf(tr("Der Uninstaller konnte kein Unterverzeichnis in %1 anlegen.").arg(uuidDir.absolutePath()));
    const QDir kopieDir(uuidDir.absoluteFilePath(name));
    if (!QDir::setCurrent(kopieDir.absolutePath()))
        gibAuf(QString());

    if (!copyDirectory(programDir, kopieDir))
        gibAuf(tr("Der Uninstaller konnte nicht ins temporäre Verzeichnis kopiert werden."));

    QProcess kopie;
    kopie.setProgram(kopieDir.absoluteFilePath(uninstallExeName));
    kopie.setWorkingDirectory(kopieDir.absolutePath());
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QString::fromLatin1(kopieMerkmal), programDir.absolutePath());
    kopie.setProcessEnvironment(umgebung);
    if (QFileInfo(kopie.program()).isFile() && kopie.startDetached())
        endProcess(ExitNormal);
    gibAuf(tr("Der Uninstaller konnte nicht gestartet werden."));
    endProcess(ExitUninstallerMove);
}

void Setup::showEvent(QShowEvent *event)
{
    QWizard::showEvent(event);
    // The uninstaller's window is opened by its first process, which has no
    // window of its own: a window manager that keeps new windows from taking
    // the keyboard put it behind the client that the setup had just started.
    if (!event->spontaneous()) {
        raise();
        activateWindow();
    }
}

void Setup::zeigeStartFehler(const QString &text)
{
    Tz::logError(QStringLiteral("Fehlermeldung"), text);
    InfoBox::showFehler(mitProtokollHinweis(text));
}

void Setup::askAdministrator()
{
    if (!(hasKesvan || hasPostgreSQL) || SetupPlattform::instance()->isAdministrator())
        return;
    const QString text = tr("Sie sind als Benutzer %1 am System angemeldet und besitzen keine Administratorrechte. "
                            "Die Installation der Datenbank und der Dienste kann daher nicht korrekt durchgeführt "
                            "werden. Soll trotzdem fortgefahren werden?")
                             .arg(SetupPlattform::getUserName(false, false));
    // A routine question, asked and answered in the log as well; Enter goes
    // on, Escape ends the setup.
    const QStringList knoepfe{tr("&Ja, fortfahren"), tr("&Nein")};
    Tz::logInfo(QStringLiteral("Frage"), text);
    if (protokolliereAntwort(InfoBox::showWarnung(text, knoepfe.at(0), knoepfe.at(1), QString(), 0, 1), knoepfe) != 0) {
        Tz::logInfo(QStringLiteral("Das Setup wurde beendet"),
                    QStringLiteral("ohne Administratorrechte; für die Datenbank und die Dienste starten Sie es mit "
                                   "Administratorrechten"));
        endProcess(ExitNoAdministrator);
    }
}

int Setup::nextId() const
{
    const int aktuell = currentId();
    if (silent)
        return aktuell == InstallPageId ? -1 : InstallPageId;
    if (uninstallPage)
        return aktuell == UninstallPageId ? -1 : UninstallPageId;

    const int clientTail = hasPelmoraKordo || hasPelmoraKordoApp ? PelmoraKordoEulaPageId : InstallPageId;
    switch (aktuell) {
    case IntroPageId:
        if (hasKesvan || inPlace || hasKesvanApp)
            return KesvanEulaPageId;
        if (hasPostgreSQL)
            return PostgreSQLEulaPageId;
        return clientTail;
    case KesvanEulaPageId:
        if (isChosen(kesvanEulaPage))
            return inPlace ? InstallPageId : KesvanDirectoryPageId;
        return hasPostgreSQL ? PostgreSQLEulaPageId : clientTail;
    case KesvanDirectoryPageId:
        return hasPostgreSQL ? PostgreSQLEulaPageId : clientTail;
    case PostgreSQLEulaPageId: {
        if (!isChosen(postgreSQLEulaPage))
            return clientTail;
        // An account that cannot install the database reads so on its folder
        // page: no notice for a database that will not be made.
        if (!SetupPlattform::instance()->isAdministrator())
            return PostgreSQLDirectoryPageId;
        if (!virusNoticeConfirmed) {
            DlgCodeEingabe dialog(QStringLiteral("JA"), getVirenscannerHinweis(), Qt::CaseSensitive, 0, nullptr);
            dialog.setOkButtonText(tr("&Installieren"));
            virusNoticeConfirmed = dialog.exec() == QDialog::Accepted;
        }
        return virusNoticeConfirmed ? PostgreSQLDirectoryPageId : PostgreSQLEulaPageId;
    }
    case PostgreSQLDirectoryPageId:
        return hasPelmoraKordo ? PelmoraKordoEulaPageId : InstallPageId;
    case PelmoraKordoEulaPageId:
        return isChosen(pelmoraKordoEulaPage) ? PelmoraKordoDirectoryPageId : InstallPageId;
    case PelmoraKordoDirectoryPageId:
        return InstallPageId;
    default:
        return -1;
    }
}

QString Setup::getLaufTitel() const
{
    struct Produkt
    {
        bool gewaehlt;
        QString titel;
        QString name;
    };
    const QList<Produkt> produkte{
        {(hasKesvan || inPlace) && !hasKesvanApp && isChosen(kesvanEulaPage), tr("Installation von %1").arg(nameKesvan),
         nameKesvan},
        {hasKesvanApp && isChosen(kesvanEulaPage), tr("Installation der Kesvan App"), tr("der Kesvan App")},
        {hasPostgreSQL && isChosen(postgreSQLEulaPage),
         tr("Installation von %1 für %2").arg(namePostgreSQL, nameKesvan), namePostgreSQL},
        {hasPelmoraKordo && isChosen(pelmoraKordoEulaPage), tr("Installation von %1").arg(namePelmoraKordo),
         namePelmoraKordo},
        {hasPelmoraKordoApp && isChosen(pelmoraKordoEulaPage), tr("Installation der Pelmora kordo App"),
         tr("der Pelmora kordo App")}};
    QStringList titel;
    QStringList namen;
    for (const Produkt &produkt : produkte) {
        if (!produkt.gewaehlt)
            continue;
        titel << produkt.titel;
        namen << produkt.name;
    }
    if (titel.isEmpty())
        return tr("Installation");
    if (titel.size() == 1)
        return titel.first();
    return tr("Installation von %1")
        .arg(tr("%1 und %2").arg(namen.mid(0, namen.size() - 1).join(QStringLiteral(", ")), namen.last()));
}

QString Setup::getFensterTitel(int id) const
{
    switch (id) {
    case KesvanEulaPageId:
    case KesvanDirectoryPageId:
        return hasKesvanApp ? tr("Installation der Kesvan App") : tr("Installation von %1").arg(nameKesvan);
    case PostgreSQLEulaPageId:
    case PostgreSQLDirectoryPageId:
        return tr("Installation von %1 für %2").arg(namePostgreSQL, nameKesvan);
    case PelmoraKordoEulaPageId:
    case PelmoraKordoDirectoryPageId:
        return hasPelmoraKordoApp ? tr("Installation der Pelmora kordo App")
                                  : tr("Installation von %1").arg(namePelmoraKordo);
    case InstallPageId:
        return getLaufTitel();
    default:
        return introTitel;
    }
}

void Setup::slotCurrentChanged(int id)
{
    QWizardPage *seite = page(id);
    if (!seite)
        return;
    // The title names what the user deals with now, never a product left out.
    setWindowTitle(getFensterTitel(id));
    gibSeiteDieTastatur(seite);
    if (seite == installPage) {
        installPage->setTitle(getLaufTitel());
        install();
    } else if (seite == uninstallPage) {
        uninstall();
    }
}

void Setup::gibSeiteDieTastatur(QWizardPage *seite)
{
    // QWizard hands a new page's keyboard to the first of its widgets that
    // Tab reaches, shown or not: on the database's folder page of an account
    // without administrator rights, whose folder field is hidden, the
    // keyboard went on to "Zurück" once the window had it again (after the
    // notice on virus scanners), and the next Enter went back to the
    // licence. It goes to the page's first field shown, else to the button
    // that goes on.
    const auto nimmt = [](const QWidget *w) {
        return w && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
    };
    QWidget *fokus = focusWidget();
    if (nimmt(fokus) && seite->isAncestorOf(fokus))
        return;
    QWidget *ziel = nullptr;
    QWidget *w = seite;
    for (int schritt = 0; schritt < 500 && !ziel; ++schritt) {
        w = w->nextInFocusChain();
        if (!w || w == seite)
            break;
        if (seite->isAncestorOf(w) && nimmt(w))
            ziel = w;
    }
    for (QWizard::WizardButton knopf : {QWizard::NextButton, QWizard::CommitButton, QWizard::FinishButton}) {
        if (!ziel && nimmt(button(knopf)))
            ziel = button(knopf);
    }
    if (ziel)
        ziel->setFocus(Qt::OtherFocusReason);
}

void Setup::slotStartSilentSetup()
{
    // The update was asked for by the ordering client, for the client: its
    // directory decides, and it is the only product installed, also where the
    // package holds Kesvan and its database as well.
    if (hasPelmoraKordo && pelmoraKordoDirectoryPage && pelmoraKordoEulaPage) {
        const bool ok = pelmoraKordoDirectoryPage->isDirectoryWritable();
        silent = ok;
        pelmoraKordoEulaPage->setEulaAccepted(ok);
        if (ok) {
            for (WidWizLizenz *andere : {kesvanEulaPage, postgreSQLEulaPage}) {
                if (andere)
                    andere->setInstallOption(false, true);
            }
        }
    }
    next();
}

QString Setup::getProtokollHinweis()
{
    Tz::initLog();
    const QString pfad = QDir::toNativeSeparators(TzLogFile::instance()->getDateiPfad());
    const QString fehler = TzLogFile::instance()->getSchreibFehler();
    if (!fehler.isEmpty())
        return tr("Das Protokoll dieses Laufs konnte nicht nach %1 geschrieben werden: %2").arg(pfad, fehler);
    return tr("Das Protokoll dieses Laufs liegt in %1.").arg(pfad);
}

QString Setup::mitProtokollHinweis(const QString &text)
{
    // A failure without words of its own still says that something failed.
    const QString meldung = text.trimmed().isEmpty()
        ? tr("Ein Schritt des Setups ist fehlgeschlagen, ohne einen Grund zu nennen.")
        : text;
    return meldung + QStringLiteral("\n\n") + getProtokollHinweis();
}

TzMeldung::Reich Setup::mitProtokollHinweis(const TzMeldung::Reich &text)
{
    return TzMeldung::Reich(text.text + QStringLiteral("<br><br>") + getProtokollHinweis().toHtmlEscaped());
}

QString Setup::getVirenscannerHinweis()
{
    return QStringLiteral("<strong>Hinweis beim Einsatz von Virenscannern</strong><br><br>")
        + QStringLiteral(
            "Virenscanner spüren verdächtige Tätigkeiten auf dem Computer auf und versuchen diese zu eliminieren oder "
            "zu unterbinden. Die Datenbank muss allerdings mit Administratorrechten als Dienst eingerichtet werden, "
            "der mit dem Rechner startet. Dies wird von vielen Virenscannern nicht gestattet, da diese das System vor genau "
            "solchen Prozessen schützen möchten. Aus diesem Grund empfiehlt es sich, den Virenscanner während der "
            "Installation kurzzeitig zu deaktivieren, um die Installation der Datenbank erfolgreich abschließen zu "
            "können.")
        + QStringLiteral("<br><br>")
        + QStringLiteral(
            "Im laufenden Betrieb von Kesvan greift die Datenbank ständig auf die Festplatte zu und verändert die "
            "Datenbankdateien. Diese Tätigkeiten auf der Festplatte werden von manchen Virenscannern als bösartige "
            "Operationen interpretiert. Wenn der Virenscanner die Datenbank bei den Schreibzugriffen behindert, kann "
            "die Konsistenz der gespeicherten Daten gefährdet werden und unwiderruflicher Datenverlust die Folge sein.")
        + QStringLiteral(
            " Stellen Sie bitte unbedingt sicher, dass der Virenscanner so konfiguriert ist, dass das Verzeichnis der ")
        + QStringLiteral("PostgreSQL") + QStringLiteral("-Datenbank nicht im Hintergrund überwacht wird!");
}

WidWizIntro *Setup::createIntroPage(bool install)
{
    auto *seite = new WidWizIntro(install, this);
    QString name;
    QString pixmap;
    QString titel;
    if (hasKesvan || inPlace) {
        name = nameKesvan;
        pixmap = panelKesvan;
    } else if (hasPostgreSQL) {
        name = namePostgreSQL;
        pixmap = panelKesvan;
    } else if (hasPelmoraKordo) {
        name = namePelmoraKordo;
        pixmap = panelPelmora;
    } else if (hasPelmoraKordoApp) {
        name = QStringLiteral("Pelmora kordo App");
        pixmap = panelPelmora;
    } else if (hasKesvanApp) {
        name = QStringLiteral("Kesvan App");
        pixmap = panelKesvan;
    }
    if (!name.isEmpty()) {
        if (name == namePostgreSQL) {
            titel = (install ? tr("Installation von %1 für %2") : tr("Deinstallation von %1 für %2"))
                        .arg(namePostgreSQL, nameKesvan);
        } else {
            titel = (install ? tr("Installation von %1") : tr("Deinstallation von %1")).arg(name);
        }
        seite->setPixmap(QPixmap(pixmap));
        seite->setApplicationName(name);
    }
    introTitel = titel;
    setWindowTitle(titel);
    seite->setTitle(titel);
    return seite;
}

QString Setup::readEulaText(const QString &resource, const QString &errorMessage)
{
    QFile datei(resource);
    if (!datei.open(QIODevice::ReadOnly | QIODevice::Text)) {
        InfoBox::showFehler(errorMessage);
        endProcess(ExitEulaResource);
    }
    QTextStream stream(&datei);
    Tz::setTextStreamCodec(stream, 5);
    QString text;
    while (!stream.atEnd())
        text += stream.readLine() + QLatin1Char('\n');
    datei.close();
    return text;
}

WidWizLizenz *Setup::createKesvanEulaPage()
{
    auto *seite = new WidWizLizenz(nameKesvan, this);
    seite->setTitle(tr("Lizenzvereinbarungen für %1").arg(nameKesvan));
    seite->setInstallOption(true, false);
    seite->setEulaText(readEulaText(QStringLiteral(":/setup/txt/eula_kesvan.txt"),
                                    tr("Die Lizenzvereinbarungen für %1 konnten nicht gelesen werden.").arg(nameKesvan)));
    return seite;
}

WidWizLizenz *Setup::createPostgreSQLEulaPage()
{
    auto *seite = new WidWizLizenz(namePostgreSQL, this);
    seite->setTitle(tr("Lizenzvereinbarungen für %1").arg(namePostgreSQL));
    seite->setInstallOption(true, true);
    seite->setEulaText(
        readEulaText(QStringLiteral(":/setup/txt/eula_postgresql.txt"),
                     tr("Die Lizenzvereinbarungen für %1 konnten nicht gelesen werden.").arg(namePostgreSQL)));
    return seite;
}

WidWizLizenz *Setup::createPelmoraKordoEulaPage()
{
    auto *seite = new WidWizLizenz(namePelmoraKordo, this);
    seite->setTitle(tr("Lizenzvereinbarungen für %1").arg(namePelmoraKordo));
    seite->setInstallOption(true, false);
    seite->setEulaText(
        readEulaText(QStringLiteral(":/setup/txt/eula_pelmora.txt"),
                     tr("Die Lizenzvereinbarungen für %1 konnten nicht gelesen werden.").arg(namePelmoraKordo)));
    return seite;
}

WidWizLizenz *Setup::createKesvanAppEulaPage()
{
    auto *seite = new WidWizLizenz(QStringLiteral("Kesvan App"), this);
    seite->setTitle(tr("Lizenzvereinbarungen für die Kesvan App"));
    seite->setInstallOption(true, false);
    seite->setEulaText(readEulaText(QStringLiteral(":/setup/txt/eula_pelmora.txt"),
                                    tr("Die Lizenzvereinbarungen für die Kesvan App konnten nicht gelesen werden.")));
    return seite;
}

WidWizDirectory *Setup::createDirectoryPage(const QString &displayName, const QString &title,
                                            const QString &folderBase, const QString &directoryKey,
                                            const QString &pixmap)
{
    auto *seite = new WidWizDirectory(displayName, this);
    const TzVersion version = getReleaseVersion();
    seite->setApplicationDirName(getFolderName(folderBase, version, QStringLiteral("-")));
    seite->setTitle(title);
    seite->setPixmap(QPixmap(pixmap));
    const QString installiert = getVorhandeneInstallation(folderBase, directoryKey);
    const QString verzeichnis = installiert.isEmpty()
        ? getTargetDirectory(folderBase, setupSettings->getString(directoryKey, QString()), version)
        : installiert;
    seite->setDirectory(QDir(verzeichnis), true);
    if (!installiert.isEmpty())
        seite->setVorhandeneInstallation(QDir(installiert));
    return seite;
}

QString Setup::getVorhandeneInstallation(const QString &produkt, const QString &directoryKey) const
{
    // On the maker's own machines each version has a folder of its own.
    if (Tz::isTzOffice())
        return QString();
    QStringList orte{QDir::fromNativeSeparators(setupSettings->getString(directoryKey, QString()))};
    for (const QString &gruppe : SetupLauf::getEintragsGruppen(uninstallRegistry, produkt))
        orte << QDir::fromNativeSeparators(uninstallRegistry->value(gruppe + QStringLiteral("/InstallLocation")).toString());
    for (const QString &ort : qAsConst(orte)) {
        if (!ort.isEmpty() && SetupLauf::isInstallation(QDir(ort), produkt, uninstallRegistry))
            return QDir::cleanPath(QDir(ort).absolutePath());
    }
    return QString();
}

WidWizDirectory *Setup::createKesvanDirectoryPage()
{
    auto *seite = new WidWizDirectory(nameKesvan, this);
    const TzVersion version = getReleaseVersion();
    seite->setApplicationDirName(getFolderName(QStringLiteral("Kesvan"), version, QStringLiteral("-")));
    seite->setTitle(tr("Verzeichnis für %1").arg(nameKesvan));
    seite->setPixmap(QPixmap(panelKesvan));
    QString verzeichnis;
    QString vorhanden;
    if (inPlace) {
        QDir oben = programDir;
        oben.cdUp();
        verzeichnis = oben.absolutePath();
    } else {
        verzeichnis = getVorhandeneInstallation(QStringLiteral("Kesvan"), QStringLiteral("KesvanDirectory"));
        if (!verzeichnis.isEmpty())
            vorhanden = verzeichnis;
        else
            verzeichnis = getTargetDirectory(QStringLiteral("Kesvan"),
                                             setupSettings->getString(QStringLiteral("KesvanDirectory"), QString()),
                                             version);
    }
    seite->setDirectory(QDir(verzeichnis), hasKesvan);
    if (!vorhanden.isEmpty())
        seite->setVorhandeneInstallation(QDir(vorhanden));
    return seite;
}

WidWizDirectory *Setup::createPostgreSQLDirectoryPage()
{
    auto *seite = new WidWizDirectory(namePostgreSQL, this);
    seite->setTitle(tr("Verzeichnis für %1").arg(namePostgreSQL));
    seite->setPixmap(QPixmap(panelKesvan));
    const QString verzeichnis = setupSettings->getString(QStringLiteral("PostgreSQLDirectory"),
                                                         getDefaultDirectory(QStringLiteral("PostgreSQL")));
    seite->setDirectory(QDir(verzeichnis), true);
    seite->setExecApplicationVisible(false);
    // The database's server must reach its folder: a home folder closed to
    // its account is no folder to propose.
    seite->setOrdnerPruefung(
        [](const QString &ordner) { return SetupPostgreSQL::getUnerreichbarerOrdner(ordner).isEmpty(); });
    // Only an administrator registers the database's service: an account
    // without the rights is told here, before a folder is chosen and a
    // cluster is made that no service could run.
    if (!SetupPlattform::instance()->isAdministrator())
        seite->setNichtInstallierbar(
            tr("%1 wird nicht installiert: Die Datenbank muss als Dienst registriert werden, und das ist nur mit "
               "Administratorrechten möglich. Sie sind als Benutzer %2 ohne Administratorrechte angemeldet; es wird "
               "nichts für die Datenbank angelegt. Um sie zu installieren, starten Sie das Setup mit "
               "Administratorrechten.")
                .arg(namePostgreSQL, SetupPlattform::getUserName(false, false)));
    return seite;
}

WidWizDirectory *Setup::createPelmoraKordoDirectoryPage()
{
    return createDirectoryPage(namePelmoraKordo, tr("Verzeichnis für %1").arg(namePelmoraKordo),
                               QStringLiteral("PelmoraKordo"), QStringLiteral("PelmoraKordoDirectory"), panelPelmora);
}

WidWizDirectory *Setup::createPelmoraKordoAppDirectoryPage()
{
    return createDirectoryPage(QStringLiteral("Pelmora kordo App"), tr("Verzeichnis für die Pelmora kordo App"),
                               QStringLiteral("PelmoraKordoApp"), QStringLiteral("PelmoraKordoAppDirectory"),
                               panelPelmora);
}

WidWizDirectory *Setup::createKesvanAppDirectoryPage()
{
    return createDirectoryPage(QStringLiteral("Kesvan App"), tr("Verzeichnis für die Kesvan App"),
                               QStringLiteral("KesvanApp"), QStringLiteral("KesvanAppDirectory"), panelKesvan);
}

WidWizInstall *Setup::createInstallPage()
{
    auto *seite = new WidWizInstall(this);
    if (hasPelmoraKordo)
        seite->setTitle(tr("Installation von %1").arg(namePelmoraKordo));
    else if (hasPelmoraKordoApp)
        seite->setTitle(tr("Installation der Pelmora kordo App"));
    else if (hasKesvanApp)
        seite->setTitle(tr("Installation der Kesvan App"));
    else
        seite->setTitle(tr("Installation von %1").arg(nameKesvan));
    seite->setPixmap(QPixmap(getProgressPanel(hasPelmoraKordo || hasPelmoraKordoApp)));
    return seite;
}

WidWizUninstall *Setup::createUninstallPage()
{
    auto *seite = new WidWizUninstall(this);
    if (hasPelmoraKordo)
        seite->setTitle(tr("Deinstallation von %1").arg(namePelmoraKordo));
    else if (hasPelmoraKordoApp)
        seite->setTitle(tr("Deinstallation der Pelmora kordo App"));
    else if (hasKesvanApp)
        seite->setTitle(tr("Deinstallation der Kesvan App"));
    else
        seite->setTitle(tr("Deinstallation von %1").arg(nameKesvan));
    seite->setPixmap(QPixmap(getProgressPanel(hasPelmoraKordo || hasPelmoraKordoApp)));
    return seite;
}

QString Setup::getDefaultDirectory(const QString &name)
{
    return SetupVerzeichnisse::getDefaultDirectory(name);
}

QString Setup::getFolderName(const QString &name, const TzVersion &version, const QString &separator)
{
    return SetupVerzeichnisse::getFolderName(name, version, separator);
}

QString Setup::getTargetDirectory(const QString &name, const QString &stored, const TzVersion &version)
{
    return SetupVerzeichnisse::getTargetDirectory(name, stored, version);
}

bool Setup::copyDirectory(const QDir &source, const QDir &target)
{
    return SetupVerzeichnisse::copyDirectory(source, target, installPage);
}

bool Setup::removeDirectory(const QDir &directory, bool keepDirectory, QString &failedName)
{
    return SetupVerzeichnisse::removeDirectory(directory, keepDirectory, failedName, uninstallPage);
}

void Setup::writeUninstallEntry(const QString &keyName, const QDir &directory, const QString &exeName,
                                const QString &displayName, const TzVersion &version)
{
    SetupVerzeichnisse::writeUninstallEntry(uninstallRegistry, keyName, directory, exeName, displayName, version,
                                            uninstallExeName);
}
