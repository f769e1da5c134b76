#pragma once

#include "setup/setuplauf.h"
#include "utils/tzmeldung.h"
#include "utils/tzversion.h"

#include <QDir>
#include <QPair>
#include <QString>
#include <QVariantMap>
#include <QStringList>
#include <QWizard>

#include <functional>
#include <memory>

class QCloseEvent;
class QShowEvent;
class QLockFile;
namespace SetupVerzeichnisse {
struct KopierFehler;
struct Rest;
enum class Fremde;
}
class SetupPostgreSQL;
class QSettings;
class QTimer;
class TzSettings;
class WidWizDirectory;
class WidWizInstall;
class WidWizIntro;
class WidWizLizenz;
class WidWizUninstall;

// The installation assistant's one window. The same program installs the
// products that lie beside it (started as "setup") and removes an installed
// product (started as "uninstall" from the product's folder "bin", which first
// moves itself into a temporary folder so that it can delete its own folder).
// The wizard finds the products, builds one licence-agreement and one
// target-directory page per product, decides the order of the pages, and runs
// the installation or the removal when the last page comes up. When the
// ordering client has downloaded a newer version and asks for it, the client
// is updated without the user walking through the pages.
//
// Checks at start end the process with an exit code of their own (11 to 17).
class Setup : public QWizard
{
    Q_OBJECT

public:
    // The ids under which the pages are placed.
    enum PageId {
        IntroPageId = 0,
        KesvanEulaPageId = 1,
        KesvanDirectoryPageId = 2,
        PostgreSQLEulaPageId = 3,
        PostgreSQLDirectoryPageId = 4,
        PelmoraKordoEulaPageId = 5,
        PelmoraKordoDirectoryPageId = 6,
        InstallPageId = 7,
        UninstallPageId = 8
    };

    // Exit codes of the checks at start.
    enum ExitCode {
        ExitNormal = 0,
        ExitSystemVersion = 11,
        ExitProgramName = 12,
        ExitNoAdministrator = 13,
        ExitNoKesvanExe = 14,
        ExitUninstallerMove = 15,
        ExitEulaResource = 16,
        // Another assistant of the same package runs on this machine.
        ExitAlreadyRunning = 17
    };

    // What the install run achieved, product by product.
    struct InstallResult {
        bool kesvan = false;
        bool datenbank = false;
        bool kordo = false;
        bool kordoApp = false;
        bool kesvanApp = false;
        // The chosen products that could not be installed, by display name.
        QStringList fehlgeschlagen;
        // Of those, the ones whose previous installation is still in place, untouched.
        QStringList erhalten;
        // The chosen products not installed because the user kept their
        // folder as it was, each with the folder.
        QStringList behalten;
        // The chosen products the user went on without when their page said
        // that they cannot be installed (the database without administrator
        // rights), and per product the sentence that says so, why, and what
        // to do.
        QStringList ausgelassen;
        QStringList ausgelassenGrund;
        // While a database is replaced: the folder beside it that holds the
        // old database until the new one runs, and the program registered
        // for the service before the run.
        QString datenbankBeiseite;
        QString vorherigesDatenbankProgramm;
        // The new database's folder was there before the run (empty), and the
        // folders the run made for it, deepest first.
        bool datenbankWarDa = false;
        QStringList datenbankAngelegt;
        // What the shortcut scripts really made for Kesvan and for the client.
        SetupLauf::Verknuepfungen kesvanVerknuepfungen;
        SetupLauf::Verknuepfungen kordoVerknuepfungen;
        // The user's files that were renamed because a new installation
        // brings a file of that name, as the user reads it ("… heißt jetzt …").
        QStringList umbenannt;
        // Per folder or database the user kept instead of installing there
        // (declined): the sentence that names what was kept and says, once,
        // what the user may do.
        QStringList abgelehnt;
        // Per folder whose files the user gave up for an installation
        // ("Löschen und installieren") or kept beside it ("Daneben
        // installieren"): the sentence that names them.
        QStringList eigeneDateien;
        // Per folder beside a product folder that is named like one of the
        // assistant's own but is the user's: the sentence that says it was
        // left as it is.
        QStringList daneben;
        // The products installed, by display name, in the order of the run.
        QStringList getInstalliert() const;
    };

    // What the uninstall run removed: kesvan stands for Kesvan or its app,
    // kordo for the client or its app.
    struct UninstallResult {
        bool kesvan = false;
        bool datenbank = false;
        bool kordo = false;
        // The folders removed, and the products that could not be removed.
        QStringList entfernt;
        QStringList fehlgeschlagen;
        // Per folder that stays because it holds what no installation
        // brought: the sentence that names it and those entries.
        QStringList geblieben;
        // Per folder the user kept when asked (it is not the registered
        // installation): the sentence that says so.
        QStringList behalten;
    };

    // Constructed by main with the command line's "-complete" flag. Checks
    // that fail end the process (see ExitCode) before the wizard is shown.
    explicit Setup(bool complete, QWidget *parent = nullptr);
    ~Setup() override;

    int nextId() const override;
    // While a run works, the wizard cannot be closed (Escape, the window's
    // close button): the run would be cut off halfway.
    void reject() override;
    void done(int result) override;

    // Writes the settings stores to disk.
    void syncSettings();

    // True when the command line's first argument is exactly "-complete".
    static bool isCompleteArgument(const QStringList &arguments);

    // A program's file name: the base name with the platform's ending for
    // programs (".exe" on Windows, none elsewhere).
    static QString getExeName(const QString &baseName);

    // The release whose folders and entries the assistant writes (26.10).
    static TzVersion getReleaseVersion();

    // The lock file that one assistant of a package holds while it runs, so
    // that a second start of the same package does not run beside it.
    static QString getLaufSperrPfad(const QDir &sourceDir);

    // The first ten names of a list, and how many more there are.
    static QStringList getKurzliste(const QStringList &eintraege);

    // The rich-text notice on virus scanners shown before the database is installed.
    static QString getVirenscannerHinweis();
    // The sentence that tells where the log of this run lies, and a failure
    // message with it at its end.
    static QString getProtokollHinweis();
    static QString mitProtokollHinweis(const QString &text);
    static TzMeldung::Reich mitProtokollHinweis(const TzMeldung::Reich &text);

    // The path of the running program as the run mode and the folders read
    // it; empty for the real one.
    static void setProgramPathForTesting(const QString &path);
    // Forgets that the virus-scanner notice was confirmed in this process.
    static void resetVirusNoticeConfirmedForTesting();

    // The state the run reads, for the runs and their tests.
    bool hasKesvanProduct() const { return hasKesvan; }
    bool hasPostgreSQLProduct() const { return hasPostgreSQL; }
    bool hasPelmoraKordoProduct() const { return hasPelmoraKordo; }
    bool hasPelmoraKordoAppProduct() const { return hasPelmoraKordoApp; }
    bool hasKesvanAppProduct() const { return hasKesvanApp; }
    bool isInPlace() const { return inPlace; }
    bool isSilent() const { return silent; }
    bool isComplete() const { return complete; }
    bool isWindowsVistaOrNewer() const { return windowsVistaOrNewer; }
    QDir getProgramDir() const { return programDir; }
    QDir getSourceDir() const { return sourceDir; }
    QString getSetupExeName() const { return setupExeName; }
    QString getUninstallExeName() const { return uninstallExeName; }
    // The installation the uninstaller was started from; empty when unknown.
    QDir getDeinstallationsOrdner() const { return QDir(deinstallationsOrdner); }
    TzSettings *getSetupSettings() const { return setupSettings.get(); }
    QSettings *getUninstallRegistry() const { return uninstallRegistry; }
    WidWizIntro *getIntroPage() const { return introPage; }
    WidWizLizenz *getKesvanEulaPage() const { return kesvanEulaPage; }
    WidWizDirectory *getKesvanDirectoryPage() const { return kesvanDirectoryPage; }
    WidWizLizenz *getPostgreSQLEulaPage() const { return postgreSQLEulaPage; }
    WidWizDirectory *getPostgreSQLDirectoryPage() const { return postgreSQLDirectoryPage; }
    WidWizLizenz *getPelmoraKordoEulaPage() const { return pelmoraKordoEulaPage; }
    WidWizDirectory *getPelmoraKordoDirectoryPage() const { return pelmoraKordoDirectoryPage; }
    WidWizInstall *getInstallPage() const { return installPage; }
    WidWizUninstall *getUninstallPage() const { return uninstallPage; }

    // Whether the wizard will close itself (the timer after a run); a run
    // that failed in part waits for the user.
    bool isEndeGeplant() const;
    // Whether a run is under way.
    bool isLaufAktiv() const { return laufAktiv; }

protected:
    void closeEvent(QCloseEvent *event) override;
    // The window comes to the front with the keyboard when it opens.
    void showEvent(QShowEvent *event) override;
    // Keeps "Zurück" and "Abbrechen" hidden and "Beenden" disabled while a run goes.
    bool eventFilter(QObject *watched, QEvent *event) override;

protected slots:
    void slotCurrentChanged(int id);
    void slotStartSilentSetup();

private:
    // The page just shown takes the keyboard in its first field shown, or
    // on the button that goes on when it has none.
    void gibSeiteDieTastatur(QWizardPage *seite);
    // Start-up of the two run modes.
    void initInstall();
    void initUninstall();
    [[noreturn]] void restartFromTempDir();
    void askAdministrator();
    // A failure of the uninstaller's move, logged and told with the log's place.
    static void zeigeStartFehler(const QString &text);
    [[noreturn]] static void endProcess(int code);

    // The pages of the products.
    WidWizIntro *createIntroPage(bool install);
    WidWizLizenz *createKesvanEulaPage();
    WidWizDirectory *createKesvanDirectoryPage();
    WidWizLizenz *createPostgreSQLEulaPage();
    WidWizDirectory *createPostgreSQLDirectoryPage();
    WidWizLizenz *createPelmoraKordoEulaPage();
    WidWizDirectory *createPelmoraKordoDirectoryPage();
    WidWizDirectory *createPelmoraKordoAppDirectoryPage();
    WidWizLizenz *createKesvanAppEulaPage();
    WidWizDirectory *createKesvanAppDirectoryPage();
    WidWizInstall *createInstallPage();
    WidWizUninstall *createUninstallPage();
    // The agreement text of a resource; a resource that cannot be read ends
    // the process after the message.
    QString readEulaText(const QString &resource, const QString &errorMessage);
    WidWizDirectory *createDirectoryPage(const QString &displayName, const QString &title, const QString &folderBase,
                                         const QString &directoryKey, const QString &pixmap);
    // The folder of an installation of the product that the stored key or
    // an uninstall entry names; empty when there is none.
    QString getVorhandeneInstallation(const QString &produkt, const QString &directoryKey) const;
    // A product is chosen when its licence page exists and was agreed to.
    static bool isChosen(const WidWizLizenz *page);
    // The window's title on a page: the product the page is about, on the
    // install page the products chosen for the run.
    QString getFensterTitel(int id) const;
    QString getLaufTitel() const;

    // The folders of the products and their entries in the list of installed programs.
    static QString getDefaultDirectory(const QString &name);
    static QString getFolderName(const QString &name, const TzVersion &version, const QString &separator);
    static QString getTargetDirectory(const QString &name, const QString &stored, const TzVersion &version);
    bool copyDirectory(const QDir &source, const QDir &target);
    bool removeDirectory(const QDir &directory, bool keepDirectory, QString &failedName);
    void writeUninstallEntry(const QString &keyName, const QDir &directory, const QString &exeName,
                             const QString &displayName, const TzVersion &version);

    // The install run, started when the install page comes up, and its blocks
    // in the order it runs them.
    void install();
    // The merchandise-management system: its services stopped, its files
    // replaced, its directory key and shortcuts written, the services that
    // ran started again, its uninstall entry written.
    void installKesvan(InstallResult &result);
    // The database server: its folder replaced after the typed confirmation,
    // its directory key stored, registered as a service and started.
    void installPostgreSQL(InstallResult &result);
    // Leaves out the authentication lines of the IPv6 catch-all address on
    // systems older than Vista.
    void rewriteAuthenticationFile(const QDir &databaseDir);
    // Starts the registered database server through its service; a new
    // database whose server cannot be started is unregistered and counts as
    // failed, and the program registered before the run is registered again.
    void startRegisteredPostgreSQL(InstallResult &result, SetupPostgreSQL &server);
    // A new database that cannot serve is not installed: the database it
    // replaces takes its place again (stelleDatenbankWiederHer), or else
    // nothing stays registered for it and the server registered before is
    // registered again. The user reads grund and what became of the old one.
    void verwerfeNeueDatenbank(InstallResult &result, SetupPostgreSQL &server, const QString &grund);
    // Stops the new database that this run made where none was before and
    // removes it (not while its server still works in the folder); the
    // sentence that tells the user so.
    QString entferneNeueDatenbank(const InstallResult &result, SetupPostgreSQL &server);
    // Puts the old database back in place of the new one that this run made
    // and registers its server again. False when the new server does not
    // stop: both folders stay where they are (the next start puts the old
    // one back), and the user reads why and what to do.
    bool stelleDatenbankWiederHer(InstallResult &result, SetupPostgreSQL &server, const QString &grund);
    // Starts the registered database server through its service; empty when
    // it runs, else why not.
    QString starteDatenbankDienst();
    // After a database replaced whole: the old one beside it goes.
    void schliesseDatenbankErsatzAb(InstallResult &result);
    // A run that was cut off while it replaced the database in ziel left the
    // old one beside it: it goes back in place of what that run made.
    // True when it put the old database back. With starten the server of
    // the database put back is started through its service (when it is the
    // registered one) before the user reads that it is back.
    bool nimmUnterbrochenenErsatzZurueck(const QDir &ziel, bool starten = false);
    // The same at the assistant's start, for the stored database folder and
    // the one the database page proposes; the database put back is started
    // through its service. Then a registered server that a cut-off run had
    // stopped runs again (starteGestopptenDienstWieder).
    void stelleAbgebrocheneDatenbankWiederHer();
    // A run that stops the registered database server while it runs writes
    // that down first (merkeGestopptenDienst: false when the settings could
    // not keep it) and takes the note back once its database work is over
    // (vergissGestopptenDienst, only its own). A note that a run left when it
    // was cut off makes the next start start that server again, as long as
    // the same program is registered and its folder holds no unfinished
    // database of that run. Otherwise the user reads which server stays
    // stopped, why, and what to do: without administrator rights the note
    // waits for a run with them; a note about a server that is no longer the
    // registered one, or whose folder no longer holds its database, goes
    // after the box, and nothing of either database is touched.
    bool merkeGestopptenDienst(const QString &programm);
    void vergissGestopptenDienst();
    void starteGestopptenDienstWieder();
    // Whether a run that is over (cut off) noted that it stopped the server
    // registered now: only such a server is started again when its
    // database is put back; one stopped before that run stays stopped.
    bool isVonAbgebrochenemLaufGestoppt() const;
    // Why the stopped server of the database in gestoppt was not started
    // again, where its data are, and what the user can do: another program
    // registered (registriert, empty for none), or the folder holding an
    // unfinished database of the run lauf (halbeDatenbank) or none of the
    // assistant's.
    QString getNichtGestartetText(const QString &gestoppt, const QString &lauf, const QString &registriert,
                                  bool andererDienst, bool halbeDatenbank);
    // The folders that stay beside the database folder ziel, each with what
    // it holds, as the user reads them; and the paragraph that names them.
    QStringList getDatenbankReste(const QDir &ziel);
    QString getDatenbankRestText(const QDir &ziel, const QStringList &reste);
    // What ends the last page and the log: what the repairs of cut-off
    // database runs did, and the folders beside each database folder
    // (datenbankOrdner and the stored one) that stay.
    QStringList getDatenbankNachsatz(const QStringList &datenbankOrdner);
    // What the repairs of cut-off database runs did and left, for the last page.
    QStringList datenbankHinweise;
    // The paragraphs about folders left beside a database already shown in a box.
    QStringList gemeldeteDatenbankReste;
    // A database folder that an earlier run began and never completed: the
    // user is asked to clear it (0), to choose another folder (1, then true
    // is returned when one was chosen) or to keep it (2). With 0 the folder
    // is emptied, and geleert tells whether that worked.
    bool bieteHalbeDatenbankAn(const QDir &ziel, bool &geleert);
    // After a failed database run: tells why and offers to remove what the
    // run made in the folder (angelegt: the folders it created, deepest
    // first), so that the next try is not refused, or to remove it and choose
    // another folder. True when another folder was chosen: the database page
    // names it, and the block tries again there.
    bool bieteAufraeumenAn(const QDir &ziel, bool warDa, const QStringList &angelegt, const QString &grund);
    // The chooser and checks of a directory page; true for an accepted folder.
    bool waehleAnderenOrdner(WidWizDirectory *seite);
    // A folder refused before anything was copied: the reason, with the
    // page's chooser offered; true when another folder was chosen.
    bool bieteAnderenOrdnerAn(const QString &text, WidWizDirectory *seite = nullptr);
    // The client, its app and the app of Kesvan: files replaced, directory
    // key, the client's shortcuts, the uninstall entry.
    void installPelmoraKordo(InstallResult &result);
    void installPelmoraKordoApp(InstallResult &result);
    void installKesvanApp(InstallResult &result);
    // Creates the Kesvan database in the new server, after all blocks; false
    // with the reason when that failed.
    bool configureDatabase(QString &fehler);
    // The programs an install run may start, in the order it tries them:
    // whether the product was installed, its directory page (with the
    // check box), its program, its name, what starts it.
    struct Start
    {
        bool installiert;
        WidWizDirectory *seite;
        QString programm;
        QString name;
        SetupLauf::Verknuepfungen verknuepfungen;
    };
    QList<Start> getStarts(const InstallResult &result) const;
    // Starts at most one installed program; true when one was started.
    bool startInstalledProgram(const InstallResult &result);
    // The sentence that says that the program the user asked to start after
    // the installation was not started (after a run that did not install
    // everything), and how to start it; empty when none was asked for.
    QString getNichtGestartet(const InstallResult &result) const;

    // The uninstall run, started when the uninstall page comes up, and its
    // blocks in the order it runs them.
    void uninstall();
    // The folder of a product to remove: the installation the uninstaller was
    // started from, when it is that product's and, when no uninstall entry
    // names it (a copy, a backup), the user says so; empty (the user was told
    // why) otherwise.
    QString getZuEntfernendenOrdner(const QString &name, const QString &displayName, UninstallResult &result);
    // Whether an uninstall entry of the product (its key name), or the
    // folder stored for its last installation, names the folder; and the
    // other folders its entries name that exist.
    bool isRegistriert(const QString &name, const QDir &ordner) const;
    // Whether the product's uninstall entry of that group is the folder's.
    bool isEintragVon(const QString &name, const QString &gruppe, const QDir &ordner) const;
    QStringList getRegistrierteOrte(const QString &name, const QDir &ausser) const;
    // An uninstall entry as it stood: its group and its values.
    using Eintrag = QPair<QString, QVariantMap>;
    // Removes the product's uninstall entry and its shortcuts, but only those
    // that belong to the folder; the entries removed are handed back. The
    // uninstall runs take them away before the first file goes, so that a
    // run cut off in the middle leaves nothing that starts a deleted program.
    QList<Eintrag> entferneEintraege(const QString &name, const QString &unlinkScript, const QDir &ordner);
    // Puts them back for an installation that stayed whole after all.
    void stelleEintraegeWiederHer(const QList<Eintrag> &eintraege, const QString &linkScript, const QDir &ordner);
    // What the installation in the folder brought goes; the folder goes
    // when nothing else is in it (result names it as removed, or as staying
    // with what it holds). False when a file of the installation stays;
    // unberuehrt then tells whether nothing was deleted.
    bool entferneInstallation(const QDir &ordner, QString &failedName, UninstallResult &result,
                              bool *unberuehrt = nullptr);
    // Kesvan's services stopped and unregistered, its folder removed.
    void uninstallKesvan(UninstallResult &result);
    // The database after the typed confirmation: service stopped and
    // unregistered, folder removed.
    void uninstallPostgreSQL(UninstallResult &result);
    void uninstallPelmoraKordo(UninstallResult &result);
    void uninstallKesvanApp(UninstallResult &result);
    void uninstallPelmoraKordoApp(UninstallResult &result);
    // The temporary copy of the uninstaller, below the maker's temporary folder.
    void removeTemporaryCopy();
    // The folder of this uninstaller's copy directly inside the maker's
    // temporary folder; empty when the program does not run from there.
    QString getKopieOrdner() const;
    // At the end of a copy that did not run its removal: its folder goes,
    // when it holds the mark of an uninstaller's copy.
    void entferneEigeneKopie();
    // The maker's temporary folder goes once it is empty.
    static void entferneLeerenTempOrdner();
    // Whether the settings' folder key names the folder, and its removal
    // once the installation there is gone.
    bool isGemerkterOrdner(const QString &schluessel, const QDir &ordner) const;
    void vergissOrdner(const QString &schluessel);

    WidWizIntro *introPage = nullptr;
    WidWizLizenz *kesvanEulaPage = nullptr;
    WidWizDirectory *kesvanDirectoryPage = nullptr;
    WidWizLizenz *postgreSQLEulaPage = nullptr;
    WidWizDirectory *postgreSQLDirectoryPage = nullptr;
    WidWizLizenz *pelmoraKordoEulaPage = nullptr;
    WidWizDirectory *pelmoraKordoDirectoryPage = nullptr;
    WidWizInstall *installPage = nullptr;
    WidWizUninstall *uninstallPage = nullptr;
    std::unique_ptr<TzSettings> setupSettings;
    QSettings *uninstallRegistry = nullptr;
    bool windowsVistaOrNewer = true;
    bool hasKesvan = false;
    bool inPlace = false;
    bool hasPostgreSQL = false;
    bool hasPelmoraKordo = false;
    bool hasPelmoraKordoApp = false;
    bool hasKesvanApp = false;
    bool silent = false;
    bool complete = false;
    QDir programDir;
    QDir sourceDir;
    QString setupExeName;
    QString uninstallExeName;
    QString deinstallationsOrdner;
    // The welcome page's title, the window's title while it is shown.
    QString introTitel;
    // A product without services or database (the client, its app, the app
    // of Kesvan) as the install and the uninstall run handle it.
    struct ProductBlock;
    bool installProduct(const ProductBlock &block, InstallResult &result);
    // Puts the package's files in place of a product folder; a failure
    // leaves the folder as it was (see SetupVerzeichnisse). The log says
    // whether an installation of the product (its key name) was replaced.
    // A folder of the user's files given up for the installation, or beside
    // which the product (anzeigeName) was installed, adds its sentence, with
    // those files, to eigeneDateien.
    // With Fremde::Loeschen only what zuLoeschen names goes (what the
    // question listed); anything else is carried over and named too.
    bool ersetzeVerzeichnis(const QString &produkt, const QString &anzeigeName, const QDir &quelle, const QDir &ziel,
                            SetupVerzeichnisse::KopierFehler &fehler, SetupVerzeichnisse::Fremde fremde,
                            const QStringList &zuLoeschen, QStringList &eigeneDateien);
    // The user kept the folder with its files instead of installing the
    // product there: noted with the files kept and what the user may do.
    void merkeBehalten(const QString &anzeigeName, const QDir &ziel, InstallResult &result);
    // Notes the user's files that a replacement of the folder renamed.
    static void merkeUmbenannte(const SetupVerzeichnisse::KopierFehler &ersetzt, const QDir &ziel,
                                InstallResult &result);
    // What the user reads after a failed replacement: what went wrong, what
    // to do, and that a previous installation is still there and works.
    static QString getKopierFehlerText(const SetupVerzeichnisse::KopierFehler &fehler, bool vorhanden,
                                       const QDir &ziel, const QString &gescheitert, const QString &meldungMitName,
                                       const QString &meldung);
    // Only the reason of a failed copy.
    static QString getKopierGrund(const SetupVerzeichnisse::KopierFehler &fehler, const QString &gescheitert,
                                  const QString &meldungMitName, const QString &meldung);
    // Whether no client runs from the product folder any more: while one
    // runs, the user is asked to end it and try again, or to give up (false).
    bool isClientBeendet(const ProductBlock &block, const QDir &ordner);
    // What it means that the settings for all users (the remembered
    // folders, the uninstall entries) could not be written, and why; empty
    // when they were.
    QString getNichtGespeicherteEinstellungen(const InstallResult &result) const;
    // Old files that stayed beside a completed update or removal, where they lie and why.
    // Warns of what earlier runs left beside a folder and could not be
    // deleted; the user's folders among them (named like the assistant's
    // own, without its mark) are named in sentences for the last page
    // (seite) instead.
    void meldeRest(const QList<SetupVerzeichnisse::Rest> &reste, QStringList *seite = nullptr);
    static QString getRestText(const QList<SetupVerzeichnisse::Rest> &reste);
    // The paragraph that names the folders beside that still hold files of the user's; empty without any.
    static QString getEigeneRestText(const QList<SetupVerzeichnisse::Rest> &reste);
    static QStringList getFremdeDaneben(const QList<SetupVerzeichnisse::Rest> &reste);

    // Puts right what runs cut off left beside the folder (raeumeResteAuf):
    // the user's files they had moved go back, a sentence for the last page
    // (seite) names them, and kurz gets the sentence for a question about
    // the folder. Returns what stays beside it.
    QList<SetupVerzeichnisse::Rest> legeZurueck(const QDir &ziel, QStringList &seite, QString *kurz = nullptr);
    // A folder that holds entries that are not of the product (nothing of an
    // installation of it): the user sees them and decides, once what runs
    // cut off left there is put right. True to go on into the folder the
    // page names (kept as it is, another one chosen, or replaced at the
    // user's word: zuLoeschen then lists what the question showed); false
    // when the product is not installed.
    bool pruefeFremdenInhalt(const QString &displayName, const QString &produkt, WidWizDirectory *seite,
                             SetupVerzeichnisse::Fremde &fremde, QStringList &zuLoeschen, InstallResult &result);
    bool uninstallProduct(const ProductBlock &block, UninstallResult &result);
    // The typed confirmation before the database folder goes, made once.
    bool confirmPostgreSQL(const QString &notice);
    void hideRunButtons();
    // The runs' message boxes; what the user is told goes to the log as well.
    int zeigeFehler(const QString &text, const QString &button0 = QString(), const QString &button1 = QString(),
                    const QString &button2 = QString(), int defaultButton = 0, int escapeButton = -1);
    int zeigeFehler(const TzMeldung::Reich &text);
    int zeigeWarnung(const QString &text, const QString &button0 = QString(), const QString &button1 = QString(),
                     const QString &button2 = QString(), int defaultButton = 0, int escapeButton = -1);
    static int protokolliereAntwort(int antwort, const QStringList &buttons);
    // Finish is enabled; with schliessen the wizard closes itself after the delay.
    void finishRun(bool schliessen = true);
    // Runs the work on a thread of its own, with the page's busy bar, while
    // the wizard keeps handling its events.
    void imHintergrund(const std::function<void()> &arbeit);

    bool laufAktiv = false;
    // The uninstaller's copy has removed its folder.
    bool kopieEntfernt = false;
    // Set with the first run: "Zurück" and "Abbrechen" do not come back.
    bool laufKnoepfeVerborgen = false;
    QTimer *endeTimer = nullptr;
    std::unique_ptr<QLockFile> laufSperre;
};
