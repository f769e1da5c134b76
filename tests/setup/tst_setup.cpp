/*
 * Tests the setup wizard in two ways. Most tests build a Setup in this process through starte()
 * and click through its pages. Where a check may end the program, kind() starts this same
 * executable again with SETUP_KIND_ variables; main() then turns to kindLauf(), which builds the
 * assistant and prints "BOX|" and "MODUS|" lines for the test to read. Files, settings and the
 * platform's answers live below m_root, and init() clears what earlier rows left. Program path,
 * office switch and stored settings must be set before a Setup is built, since its constructor
 * already chooses products and pages.
 */
#include "setup/dlgcodeeingabe.h"
#include "setup/setup.h"
#include "setup/setuplauf.h"
#include "setup/setupressourcen.h"
#include "setup/widwizdirectory.h"
#include "setup/widwizinstall.h"
#include "setup/widwizintro.h"
#include "setup/widwizlizenz.h"
#include "setup/widwizuninstall.h"
#include "tests/setup/setuptesthilfe.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzmeldung.h"
#include "utils/tzprocess.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTextStream>
#include <QtTest>

#include <memory>

// Takes the assistant's pictures and texts away (resources cannot be
// named inside a namespace).
static void entferneRessourcen()
{
    Q_CLEANUP_RESOURCE(setup);
}

// The installation assistant's wizard: the checks at its start, each run as
// its own process from the command line with its exit code; the uninstaller's
// move into a temporary folder; the products found per run mode; the pages of
// each product set with their titles, texts and directories; the order of the
// pages as the user walks through them; the silent update the client asks
// for; and what the end of a run leaves behind.
class TestSetup : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() once, then init() and cleanup() around each test function and
    // around each of its data rows, so rows start from the same state too.
    void initTestCase();
    void init();
    void cleanup();

    void startpruefungen_data();
    void startpruefungen();
    void uninstallerUmzug_data();
    void uninstallerUmzug();
    void uninstallerFremderTempOrdner_data();
    void uninstallerFremderTempOrdner();
    void protokollNichtSchreibbar();
    void uninstallerKopienAufgeraeumt();
    void deinstallationsProdukte_data();
    void deinstallationsProdukte();
    void seitensaetze_data();
    void seitensaetze();
    void vereinbarungen();
    void fehlendeVereinbarung();
    void verzeichnisse_data();
    void verzeichnisse();
    void seitenfluss_data();
    void seitenfluss();
    void virenscannerHinweis();
    void abbruchAufDatenbankSeite();
    void stilleAktualisierung_data();
    void stilleAktualisierung();
    void laufende_data();
    void laufende();
    void einSetupJePaket();
    void protokollHinweis();

private:
    // Tests name their files relative to the temporary root; this turns such a name into the
    // absolute path.
    QString pfad(const QString &relativ) const { return m_root.path() + QLatin1Char('/') + relativ; }
    // Folders (ending in "/") and files below the test's root.
    void lege(const QStringList &eintraege) const;
    // Builds the wizard in this process without showing it; a test that needs a current page has
    // to call show() itself.
    std::unique_ptr<Setup> starte(const QString &programm, bool complete) const;
    // Runs this test program as the assistant: its command line, the path it
    // runs under and the platform's answers in the environment. The exit code
    // and the lines it wrote (boxes and, when the start went through, the mode).
    int kind(const QString &programm, const QStringList &argumente, int version, bool admin, int antwort,
             QStringList &ausgabe, const QProcessEnvironment &extra = QProcessEnvironment()) const;
    QString einstellungsDatei(const QString &produkt, QSettings::Scope scope) const;

    // Declared before m_plattform and so destroyed after it: the folder still exists while the
    // platform is taken down.
    QTemporaryDir m_root;
    // Stands in for the real system, so that tests decide about administrator rights and program
    // folder. It serves this process only; children build their own in kindLauf().
    std::unique_ptr<MitTestPlattform> m_plattform;
    // Boxes raised in this process, each as "title|text", collected by the hook from
    // initTestCase(). Boxes of a child process arrive in its output instead.
    QStringList m_boxen;
    // The button number the hook answers with; -2 stands for closing the box, which is answered
    // with the box's own escape button.
    int m_antwort = -1;
};

namespace {

// Confirms the typed notice as a user does. It is a plain static function so that it can be handed
// to imNaechstenDialog() wherever the notice is to be accepted.
struct Bestaetigung {
    static void tippeJa(DlgCodeEingabe *dialog)
    {
        WidgetEingabe::tippe(dialog->findChild<QLineEdit *>(QStringLiteral("Lineed_codewort")), QStringLiteral("JA"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
    }
};

// Null if the wizard has no page of that number or the page is no licence page. seitenfluss() and
// stilleAktualisierung() rely on this to pass over other pages.
WidWizLizenz *lizenz(Setup &setup, int id)
{
    return qobject_cast<WidWizLizenz *>(setup.page(id));
}

WidWizDirectory *verzeichnisSeite(Setup &setup, int id)
{
    return qobject_cast<WidWizDirectory *>(setup.page(id));
}

// Accepts the agreement on one page. On the database's page the wizard goes on to ask for the
// virus-scanner notice, so a test that expects it arms its answer before or right after this,
// ahead of the next step.
void stimmeZu(WidWizLizenz *seite)
{
    WidgetEingabe::klicke(seite->findChild<QRadioButton *>(QStringLiteral("Radio_ja")));
}

// Gives an empty string for a file that cannot be opened, just as for an empty one. The tests that
// wait for the marker file use this: until the copy has written it, the comparison merely fails
// and is tried again. Resource paths starting with ":/" work too.
QString lese(const QString &datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

} // namespace

void TestSetup::initTestCase()
{
    QVERIFY(m_root.isValid());
    // The maker's temporary folder and the settings live in the test's folder.
    richteUmgebungEin(m_root.path(), m_plattform);
    // The platform comes back through the reference argument, and the next line already uses it.
    QVERIFY(m_plattform);
    (*m_plattform)->administrator = true;
    // A real box would wait for a user and hold up the test, so the hook notes it and answers at
    // once.
    TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
        m_boxen << box.titel + QLatin1Char('|') + box.text;
        return m_antwort == -2 ? box.escapeButton : m_antwort;
    });
}

void TestSetup::init()
{
    // Folders that tests fill below the root. A row that found those of the row before would see
    // its products, its copies or its proposed directories.
    for (const char *ordner :
         {"quelle", "ziel", "weg", "gesperrt", "tmp/Vellgrund", "opt/Vellgrund", "tmp/fremd", "tmp/Vellgrund-0"}) {
        QDir d(pfad(QString::fromLatin1(ordner)));
        // A link planted in a test's place goes as a link.
        if (QFileInfo(d.absolutePath()).isSymLink()) {
            // Removes the link alone; clearing it as a folder would work on the folder it points
            // to. uninstallerFremderTempOrdner() leaves such a link.
            QVERIFY(QFile::remove(d.absolutePath()));
        } else if (d.exists()) {
            // Some tests take the right to write away from a folder, and a failed check can end
            // them before they give it back. Without that right the folder's entries could not be
            // deleted.
            QFile::setPermissions(d.absolutePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QVERIFY(d.removeRecursively());
        }
    }
    // Directories stored by an earlier row would otherwise be proposed by the next wizard.
    QFile::remove(einstellungsDatei(QStringLiteral("Setup"), QSettings::SystemScope));
    // Holds the client's request for an update; left over, it would make a later wizard run
    // silently.
    QFile::remove(einstellungsDatei(QStringLiteral("PelmoraKordo"), QSettings::UserScope));
    (*m_plattform)->administrator = true;
    m_boxen.clear();
    m_antwort = -1;
    // The confirmation outlives the wizard in which it was given, so without this only the first
    // test to reach the database would be asked.
    Setup::resetVirusNoticeConfirmedForTesting();
    Tz::setTzOfficeForTesting(false);
}

void TestSetup::cleanup()
{
    // Takes back what starte() set, also after a failed check, so that no later test inherits the
    // path.
    Setup::setProgramPathForTesting(QString());
    Tz::setTzOfficeForTesting(false);
}

void TestSetup::lege(const QStringList &eintraege) const
{
    legeDateien(m_root.path(), eintraege);
}

std::unique_ptr<Setup> TestSetup::starte(const QString &programm, bool complete) const
{
    // A file that is already there is kept, so a test can put its own program in this place first.
    if (!QFile::exists(pfad(programm)))
        lege({programm});
    // Must come before the constructor, which reads from this path whether it installs or removes,
    // and which product.
    Setup::setProgramPathForTesting(pfad(programm));
    return std::make_unique<Setup>(complete);
}

QString TestSetup::einstellungsDatei(const QString &produkt, QSettings::Scope scope) const
{
    // Follows the layout of the settings folders: "Setup" in the system scope gives
    // system/Vellgrund/Setup.conf below the root, "PelmoraKordo" in the user scope
    // user/Vellgrund/PelmoraKordo.conf. kindLauf() points its settings to the same two folders, so
    // parent and child share them.
    return pfad(scope == QSettings::SystemScope ? QStringLiteral("system") : QStringLiteral("user"))
        + QStringLiteral("/Vellgrund/") + produkt + QStringLiteral(".conf");
}

int TestSetup::kind(const QString &programm, const QStringList &argumente, int version, bool admin, int antwort,
                    QStringList &ausgabe, const QProcessEnvironment &extra) const
{
    // As in starte(), an existing file stays. uninstallerUmzug() depends on it: its script must
    // not be overwritten.
    if (!QFile::exists(pfad(programm)))
        lege({programm});
    QProcess prozess;
    // Starts from the parent's environment, so that the child finds the same libraries and
    // plugins.
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    // This variable also makes main() take the child's path instead of running the tests again.
    umgebung.insert(QStringLiteral("SETUP_KIND_PROGRAMM"), pfad(programm));
    umgebung.insert(QStringLiteral("SETUP_KIND_VERSION"), QString::number(version));
    umgebung.insert(QStringLiteral("SETUP_KIND_ADMIN"), admin ? QStringLiteral("1") : QStringLiteral("0"));
    umgebung.insert(QStringLiteral("SETUP_KIND_ANTWORT"), QString::number(antwort));
    umgebung.insert(QStringLiteral("SETUP_KIND_WURZEL"), m_root.path());
    // The child draws into memory and needs no display.
    umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Comes last, so a test's own entries win over the ones set above, as with HOME in
    // protokollNichtSchreibbar().
    umgebung.insert(extra);
    prozess.setProcessEnvironment(umgebung);
    // The program started is this test executable. The path in SETUP_KIND_PROGRAMM is only what
    // the assistant takes for its own; the file there is not run by this call.
    prozess.start(QCoreApplication::applicationFilePath(), argumente);
    // After 30 seconds the child counts as hung. -100 and -101, for a crash, differ from the codes
    // the tests expect, so neither can pass for a result. On a timeout the caller's list stays as
    // it was.
    if (!prozess.waitForFinished(30000))
        return -100;
    ausgabe = QString::fromUtf8(prozess.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return prozess.exitStatus() == QProcess::NormalExit ? prozess.exitCode() : -101;
}

// Started from the command line, the assistant checks the system, its own
// name, the product folders and the user's rights before the wizard is shown;
// a failed check ends the process with its code after its box, if any.
void TestSetup::startpruefungen_data()
{
    QTest::addColumn<QString>("programm");
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<QStringList>("eintraege");
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("admin");
    // The number of the button the child presses in every box: 0 is yes and 1 is no in the
    // question on rights; -2 closes the box and -3 presses Enter.
    QTest::addColumn<int>("antwort");
    // 99 means that the wizard was built and no check stopped it. The rows show 11 for the system,
    // 12 for the program's name, 13 for missing rights and 14 for a place it cannot start from.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("meldungen");
    // What the child reports after a start that went through: install or uninstall, then
    // "inPlace", "vista" and the products found. Empty where a check ended it before.
    QTest::addColumn<QString>("modus");

    const QString komplett = QStringLiteral("quelle/Setup/bin/setup");
    const QStringList c = {QStringLiteral("-complete")};
    const int neu = SetupPlattform::SystemNeuer;
    const QString adminFrage =
        QStringLiteral("Warnung|Sie sind als Benutzer anna am System angemeldet und besitzen keine Administratorrechte. "
                       "Die Installation der Datenbank und der Dienste kann daher nicht korrekt durchgeführt werden. "
                       "Soll trotzdem fortgefahren werden?");
    const QString hierNicht = QStringLiteral("Fehler|Das Setup kann von hier aus nicht gestartet werden.");

    QTest::newRow("Installation mit -complete") << komplett << c << QStringList() << neu << true << 0 << 99
                                                << QStringList() << QStringLiteral("install vista");
    // The name is compared with its case: "Setup" ends with code 12 and without a box.
    QTest::newRow("Name in anderer Schreibweise") << QStringLiteral("quelle/Setup/bin/Setup") << c << QStringList()
                                                  << neu << true << 0 << 12 << QStringList() << QString();
    // Only the end of the name counts, so "kordosetup" passes, while "setup.sh" in the next row
    // does not.
    QTest::newRow("längerer Name auf setup") << QStringLiteral("quelle/Setup/bin/kordosetup") << c << QStringList()
                                             << neu << true << 0 << 99 << QStringList()
                                             << QStringLiteral("install vista");
    QTest::newRow("fremder Name") << QStringLiteral("quelle/Setup/bin/setup.sh") << c << QStringList() << neu << true
                                  << 0 << 12 << QStringList() << QString();
    // The name "fremd" is wrong too and alone would give 12; the 11 proves that the system is
    // checked first.
    QTest::newRow("Windows 98 vor allem anderen")
        << QStringLiteral("quelle/Setup/bin/fremd") << c << QStringList() << int(SetupPlattform::Windows98) << true
        << 0 << 11
        << QStringList{QStringLiteral("Fehler|Die Software kann auf dieser Windows-Version nicht installiert werden.")}
        << QString();
    // Windows XP passes the check; only the word "vista" is missing from the report.
    QTest::newRow("Windows XP") << komplett << c << QStringList() << int(SetupPlattform::WindowsXP) << true << 0 << 99
                                << QStringList() << QStringLiteral("install");
    // Without -complete the program belongs to an installation in place and needs the file kesvan
    // beside it. Here there is none, so it ends with 14.
    QTest::newRow("an Ort ohne kesvan") << QStringLiteral("quelle/setup") << QStringList() << QStringList() << neu
                                        << true << 0 << 14 << QStringList{hierNicht} << QString();
    // The switch counts as first argument only. Standing second it is ignored and the start is
    // taken for one in place, which fails as above; the same goes for the other spelling in the
    // next row.
    QTest::newRow("-complete als zweites Argument")
        << QStringLiteral("quelle/setup") << QStringList{QStringLiteral("x"), QStringLiteral("-complete")}
        << QStringList() << neu << true << 0 << 14 << QStringList{hierNicht} << QString();
    QTest::newRow("-Complete") << QStringLiteral("quelle/setup") << QStringList{QStringLiteral("-Complete")}
                               << QStringList() << neu << true << 0 << 14 << QStringList{hierNicht} << QString();
    // The file kesvan allows the start in place, but there is no folder Kesvan and so no product
    // that needs rights. The answer 1 would end the run with 13 if the question came up, so the 99
    // shows that it was not asked.
    QTest::newRow("an Ort ohne Adminrechte, ohne Ordner Kesvan")
        << QStringLiteral("quelle/setup") << QStringList() << QStringList{QStringLiteral("quelle/kesvan")} << neu
        << false << 1 << 99 << QStringList() << QStringLiteral("install inPlace vista");
    QTest::newRow("Kesvan ohne Adminrechte: Nein")
        << komplett << c << QStringList{QStringLiteral("quelle/Kesvan/")} << neu << false << 1 << 13
        << QStringList{adminFrage} << QString();
    // Closing the box counts as no.
    QTest::newRow("Kesvan ohne Adminrechte: Fenster geschlossen")
        << komplett << c << QStringList{QStringLiteral("quelle/Kesvan/")} << neu << false << -2 << 13
        << QStringList{adminFrage} << QString();
    // Enter takes the box's default button: a keyboard walk goes on.
    QTest::newRow("Kesvan ohne Adminrechte: Eingabetaste")
        << komplett << c << QStringList{QStringLiteral("quelle/Kesvan/")} << neu << false << -3 << 99
        << QStringList{adminFrage} << QStringLiteral("install vista Kesvan");
    QTest::newRow("Kesvan ohne Adminrechte: Ja")
        << komplett << c << QStringList{QStringLiteral("quelle/Kesvan/")} << neu << false << 0 << 99
        << QStringList{adminFrage} << QStringLiteral("install vista Kesvan");
    // The database needs administrator rights just as Kesvan does, so the same question comes.
    QTest::newRow("Datenbank ohne Adminrechte")
        << komplett << c << QStringList{QStringLiteral("quelle/PostgreSQL/data/")} << neu << false << 1 << 13
        << QStringList{adminFrage} << QString();
    // The client alone can be installed without administrator rights: no box, and the answer 1 is
    // never used.
    QTest::newRow("nur der Client ohne Adminrechte")
        << komplett << c << QStringList{QStringLiteral("quelle/PelmoraKordo/")} << neu << false << 1 << 99
        << QStringList() << QStringLiteral("install vista PelmoraKordo");
    // For a removal the folder the program lies in names the product, and Kesvan needs the rights
    // here too. The app in the next row does not.
    QTest::newRow("Deinstallation von Kesvan ohne Adminrechte")
        << QStringLiteral("tmp/Vellgrund/abc/Kesvan/uninstall") << QStringList() << QStringList() << neu << false << 1
        << 13 << QStringList{adminFrage} << QString();
    QTest::newRow("Deinstallation der Kesvan App ohne Adminrechte")
        << QStringLiteral("tmp/Vellgrund/abc/KesvanApp/uninstall") << QStringList() << QStringList() << neu << false
        << 1 << 99 << QStringList() << QStringLiteral("uninstall vista KesvanApp");
}

void TestSetup::einSetupJePaket()
{
    // While one assistant of the package runs (here: this test holds its
    // lock), a second start of it says so and ends.
    QLockFile erster(Setup::getLaufSperrPfad(QDir(pfad(QStringLiteral("quelle")))));
    // Takes the lock at once or fails; nobody else may hold it at this point.
    QVERIFY(erster.tryLock(0));
    QStringList ausgabe;
    // The child finds the lock taken and must end with the code for a running assistant.
    QCOMPARE(kind(QStringLiteral("quelle/Setup/bin/setup"), {QStringLiteral("-complete")}, SetupPlattform::SystemNeuer,
                  true, 0, ausgabe),
             int(Setup::ExitAlreadyRunning));
    // The lock file records the process that holds it, which here is this test, so the box has to
    // name this test's own process number.
    QCOMPARE(ausgabe, QStringList{QStringLiteral("BOX|Fehler|Das Setup dieses Pakets läuft auf diesem Computer bereits "
                                                 "(Prozess %1). Bitte führen Sie die Installation in dem bereits "
                                                 "geöffneten Fenster zu Ende.")
                                      .arg(QCoreApplication::applicationPid())});
    // Another package, and the same package once the first has ended, start.
    QCOMPARE(kind(QStringLiteral("anderes/Setup/bin/setup"), {QStringLiteral("-complete")}, SetupPlattform::SystemNeuer,
                  true, 0, ausgabe),
             99);
    // The same call as the first one now goes through, which shows that only the lock had stopped
    // it.
    erster.unlock();
    QCOMPARE(kind(QStringLiteral("quelle/Setup/bin/setup"), {QStringLiteral("-complete")}, SetupPlattform::SystemNeuer,
                  true, 0, ausgabe),
             99);
}

// Every failure names the run's log; a failure without words still says
// that something failed, and a rich text keeps its form.
void TestSetup::protokollHinweis()
{
    const QString hinweis = Setup::getProtokollHinweis();
    QVERIFY2(hinweis.startsWith(QStringLiteral("Das Protokoll dieses Laufs liegt in ")) && hinweis.endsWith(QStringLiteral(".log.")),
             qPrintable(hinweis));
    // Asked twice, the hint is the same: one run has one log.
    QCOMPARE(Setup::getProtokollHinweis(), hinweis);
    QCOMPARE(Setup::mitProtokollHinweis(QStringLiteral("Es ging nicht.")),
             QStringLiteral("Es ging nicht.\n\n") + hinweis);
    // A text of blanks and line feeds counts as no text and is replaced by a general sentence.
    QCOMPARE(Setup::mitProtokollHinweis(QStringLiteral(" \n")),
             QStringLiteral("Ein Schritt des Setups ist fehlgeschlagen, ohne einen Grund zu nennen.\n\n") + hinweis);
    // A text marked as rich gets <br><br> as its separator and the hint escaped, so that a
    // character such as & in the log's path is not read as markup.
    QCOMPARE(Setup::mitProtokollHinweis(TzMeldung::Reich(QStringLiteral("Es ging <b>nicht</b>."))).text,
             QStringLiteral("Es ging <b>nicht</b>.<br><br>") + hinweis.toHtmlEscaped());
    // A script's or the system's words are no rich text, whatever they hold.
    QCOMPARE(Setup::mitProtokollHinweis(QStringLiteral("Es ging <b>nicht</b>.")),
             QStringLiteral("Es ging <b>nicht</b>.\n\n") + hinweis);
}

void TestSetup::startpruefungen()
{
    QFETCH(QString, programm);
    QFETCH(QStringList, argumente);
    QFETCH(QStringList, eintraege);
    QFETCH(int, version);
    QFETCH(bool, admin);
    QFETCH(int, antwort);
    QFETCH(int, exitCode);
    QFETCH(QStringList, meldungen);
    QFETCH(QString, modus);

    // The folders decide which products the assistant finds, so they must exist before the child
    // starts.
    lege(eintraege);
    QStringList ausgabe;
    // Besides the exit code this fills the list of lines that are sorted below.
    QCOMPARE(kind(programm, argumente, version, admin, antwort, ausgabe), exitCode);
    QStringList boxen;
    QString gestartet;
    // Lines with neither prefix are passed over, so other output of the child does not disturb the
    // comparison.
    for (const QString &zeile : ausgabe) {
        if (zeile.startsWith(QLatin1String("BOX|")))
            boxen << zeile.mid(4);
        else if (zeile.startsWith(QLatin1String("MODUS|")))
            gestartet = zeile.mid(6);
    }
    QCOMPARE(boxen, meldungen);
    QCOMPARE(gestartet, modus);
}

// Started from a product's folder, the uninstaller copies its folder into a
// new folder below the maker's temporary folder, starts the copy there and
// ends; the copy knows itself by its folder and never moves again.
void TestSetup::uninstallerUmzug_data()
{
    QTest::addColumn<QString>("programm");
    // What is made unusable before the start: "temp" is the folder that receives the copy, "kopie"
    // a part of the folder to be copied. Empty means that nothing is blocked.
    QTest::addColumn<QString>("sperre");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("meldung");

    // The code 0 means that the original has started its copy and ended; the mode line is never
    // reached.
    QTest::newRow("Kopie gestartet") << QStringLiteral("uninstall") << QString() << 0 << QString();
    // The name ends in "uninstall" and so passes the check, and the folder is copied. In the copy,
    // however, there is no file called just "uninstall" to start, which gives 15.
    QTest::newRow("längerer Name, Kopie ohne uninstall")
        << QStringLiteral("meinuninstall") << QString() << 15
        << QStringLiteral("Fehler|Der Uninstaller konnte nicht gestartet werden.");
    QTest::newRow("temporärer Ordner gesperrt")
        << QStringLiteral("uninstall") << QStringLiteral("temp") << 15
        << QStringLiteral("Fehler|Der Uninstaller konnte kein Unterverzeichnis in %1 anlegen.")
               .arg(pfad(QStringLiteral("tmp/Vellgrund")));
    QTest::newRow("Ordner nicht lesbar") << QStringLiteral("uninstall") << QStringLiteral("kopie") << 15
                                         << QStringLiteral("Fehler|Der Uninstaller konnte nicht ins temporäre "
                                                           "Verzeichnis kopiert werden.");
}

// Where the setup cannot write its log (a home folder the account may not
// write to, as on a read-only disk), it says so at once, naming the file and
// the system's words, and goes on.
void TestSetup::protokollNichtSchreibbar()
{
    const QString heim = pfad(QStringLiteral("nurlesen"));
    QVERIFY(QDir().mkpath(heim));
    // The owner may read and enter the folder but not write to it, so no log can be made below it.
    QVERIFY(QFile::setPermissions(heim, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser));
    // Gives the right back however the test ends; a folder left locked could not be cleared away
    // with the temporary root.
    const auto zurueck = qScopeGuard([&heim] {
        QFile::setPermissions(heim, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("HOME"), heim);
    // Root may write whatever a folder's permissions say, so the child has to give up that power
    // first, or the log would be written after all.
    extra.insert(QStringLiteral("SETUP_KIND_OHNE_RECHTE"), QStringLiteral("1"));
    QStringList ausgabe;
    // The missing log is only a warning: the start still goes through to 99.
    QCOMPARE(kind(QStringLiteral("quelle/Setup/bin/setup"), {QStringLiteral("-complete")}, SetupPlattform::SystemNeuer,
                  true, 0, ausgabe, extra),
             99);
    const QStringList boxen = ausgabe.filter(QRegularExpression(QStringLiteral("^BOX\\|")));
    // Exactly one box, so the warning is not repeated with later lines for the log.
    QVERIFY2(boxen.size() == 1, qPrintable(ausgabe.join(QLatin1Char('\n'))));
    QVERIFY2(boxen.first().startsWith(QStringLiteral("BOX|Warnung|Das Setup kann sein Protokoll %1/").arg(heim)),
             qPrintable(boxen.first()));
    QVERIFY2(boxen.first().contains(QStringLiteral(".log nicht schreiben: ")), qPrintable(boxen.first()));
    QVERIFY2(boxen.first().contains(QStringLiteral(". Es arbeitet ohne Protokoll weiter")), qPrintable(boxen.first()));
}

// Started as root, the uninstaller takes no folder another account made
// under the maker's name (a link to that account's folder, or a folder it
// owns): nothing is made, copied or deleted there, not even a copy marked
// as killed; the copy runs from a new folder of root's own.
void TestSetup::uninstallerFremderTempOrdner_data()
{
    QTest::addColumn<bool>("alsLink");

    QTest::newRow("Link auf den Ordner eines anderen Kontos") << true;
    QTest::newRow("Ordner eines anderen Kontos") << false;
}

void TestSetup::uninstallerFremderTempOrdner()
{
    // With a link, tmp/Vellgrund leads to the other account's folder tmp/fremd; without,
    // tmp/Vellgrund itself belongs to that account.
    QFETCH(bool, alsLink);
    if (::geteuid() != 0)
        QSKIP("needs root: the folder must belong to another account");

    const QString bin = QStringLiteral("ziel/PelmoraKordo/bin/");
    // An ordinary file beside the uninstaller, which must turn up in the copy.
    lege({bin + QStringLiteral("daten.txt")});
    const QString marke = pfad(QStringLiteral("weg/marke"));
    QVERIFY(QDir().mkpath(pfad(QStringLiteral("weg"))));
    QFile skript(pfad(bin + QStringLiteral("uninstall")));
    QVERIFY(skript.open(QIODevice::WriteOnly));
    // The script takes the place of the copied uninstaller. It writes the folder named in its
    // environment and the folder it runs in, separated by "|", into the marker file.
    skript.write("#!/bin/sh\necho \"$KORDO_SETUP_TEMPORAERE_KOPIE|$(pwd)\" > \"$SETUP_TEST_MARKE\"\n");
    skript.close();
    QVERIFY(skript.setPermissions(skript.permissions() | QFile::ExeOwner));

    // The other account's folder, with what looks like a killed copy.
    const QString fremd = alsLink ? QStringLiteral("tmp/fremd") : QStringLiteral("tmp/Vellgrund");
    // The folder "getoetet" gets the layout of an earlier copy, the very thing an uninstaller
    // would normally clear away.
    lege({fremd + QStringLiteral("/getoetet/PelmoraKordo/uninstall"), fremd + QStringLiteral("/eigenes.txt")});
    {
        // The block closes the file, so its content is on disk before the owner changes and the
        // listing is taken.
        QFile kopieMarke(pfad(fremd + QStringLiteral("/getoetet/") + SetupLauf::getKopieMarke()));
        QVERIFY(kopieMarke.open(QIODevice::WriteOnly));
        // The mark holds the number of the process that made the copy; this one lies above the
        // highest number Linux gives out, so its maker counts as gone.
        QVERIFY(kopieMarke.write("4194305\n") > 0);
    }
    // Stands for another account; what matters is that it is not 0, which is root.
    const uid_t anderes = 65534;
    QProcess chown;
    // Changes the owner of everything in the folder. In the link case the link is made only
    // afterwards and so belongs to root, while its target does not.
    chown.start(QStringLiteral("chown"), {QStringLiteral("-R"), QString::number(anderes), pfad(fremd)});
    QVERIFY(chown.waitForFinished() && chown.exitCode() == 0);
    if (alsLink)
        QVERIFY(QFile::link(pfad(fremd), pfad(QStringLiteral("tmp/Vellgrund"))));
    // Lists all entries with their owners, hidden ones included, so that a file added, deleted or
    // taken over shows up. Sorted because the iterator promises no order.
    const auto abbild = [this, &fremd] {
        QStringList eintraege;
        QDirIterator it(pfad(fremd), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            eintraege << it.filePath() + QLatin1Char(' ') + QString::number(it.fileInfo().ownerId());
        }
        eintraege.sort();
        return eintraege;
    };
    const QStringList vorher = abbild();
    // Five entries: getoetet, the folder PelmoraKordo in it, the uninstaller in that, the mark,
    // and eigenes.txt. The count makes sure that the comparison after the run does not compare two
    // empty lists.
    QCOMPARE(vorher.size(), 5);

    QProcessEnvironment extra;
    extra.insert(QStringLiteral("SETUP_TEST_MARKE"), marke);
    QStringList ausgabe;
    // The move itself succeeds; only the place differs from the usual one.
    QCOMPARE(kind(bin + QStringLiteral("uninstall"), QStringList(), SetupPlattform::SystemNeuer, true, 0, ausgabe, extra),
             0);

    QCOMPARE(abbild(), vorher);
    // The link was neither replaced by a folder nor removed.
    QCOMPARE(QFileInfo(pfad(QStringLiteral("tmp/Vellgrund"))).isSymLink(), alsLink);
    // The copy's folder: new, root's own and private, in root's own temporary folder.
    const QString eigen = pfad(QStringLiteral("tmp/Vellgrund-0"));
    const QFileInfo eigenInfo(eigen);
    QVERIFY(eigenInfo.isDir() && !eigenInfo.isSymLink());
    QCOMPARE(eigenInfo.ownerId(), 0u);
    // Masks the rights of the group and of others; not one of them may be left.
    QCOMPARE(eigenInfo.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther | QFile::ReadGroup
                                        | QFile::WriteGroup | QFile::ExeGroup),
             QFile::Permissions());
    const QStringList kopien = QDir(eigen).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(kopien.size(), 1);
    const QString kopie = eigen + QLatin1Char('/') + kopien.first() + QStringLiteral("/PelmoraKordo");
    QVERIFY(QFile::exists(kopie + QStringLiteral("/daten.txt")));
    // The copy is a process of its own and may still be starting when the child has ended, so the
    // marker is read until it fits. The script's first half is the folder the uninstaller came
    // from, without the slash at its end, the second the folder of the copy.
    QTRY_COMPARE(lese(marke).trimmed(), pfad(bin).chopped(1) + QLatin1Char('|') + kopie);
}

void TestSetup::uninstallerUmzug()
{
    QFETCH(QString, programm);
    QFETCH(QString, sperre);
    QFETCH(int, exitCode);
    QFETCH(QString, meldung);

    // The uninstaller of an installed client: the copy that is started is a
    // script that writes where it runs and what its environment tells it.
    const QString bin = QStringLiteral("ziel/PelmoraKordo/bin/");
    lege({bin + QStringLiteral("daten.txt")});
    const QString marke = pfad(QStringLiteral("weg/marke"));
    QVERIFY(QDir().mkpath(pfad(QStringLiteral("weg"))));
    // Two programs play a part here: kind() runs this test executable under the script's path, as
    // the original uninstaller, and only the copied script is really started from that place.
    QFile skript(pfad(bin + programm));
    QVERIFY(skript.open(QIODevice::WriteOnly));
    skript.write("#!/bin/sh\necho \"$KORDO_SETUP_TEMPORAERE_KOPIE|$(pwd)\" > \"$SETUP_TEST_MARKE\"\n");
    skript.close();
    // The copy has to be executable to start, and copying the file takes its permissions along.
    QVERIFY(skript.setPermissions(skript.permissions() | QFile::ExeOwner));

    QProcessEnvironment extra;
    extra.insert(QStringLiteral("SETUP_TEST_MARKE"), marke);
    // The folder for the copies exists already but may not be written to, so no folder can be made
    // in it.
    if (sperre == QLatin1String("temp")) {
        QVERIFY(QDir().mkpath(pfad(QStringLiteral("tmp/Vellgrund"))));
        QVERIFY(QFile::setPermissions(pfad(QStringLiteral("tmp/Vellgrund")), QFile::ReadOwner | QFile::ExeOwner));
        extra.insert(QStringLiteral("SETUP_KIND_OHNE_RECHTE"), QStringLiteral("1"));
    } else if (sperre == QLatin1String("kopie")) {
        // A subfolder that may be written to but not read: its content cannot be listed, so
        // copying the whole folder fails.
        lege({bin + QStringLiteral("gesperrt/datei")});
        QVERIFY(QFile::setPermissions(pfad(bin + QStringLiteral("gesperrt")), QFile::WriteOwner));
        extra.insert(QStringLiteral("SETUP_KIND_OHNE_RECHTE"), QStringLiteral("1"));
    }

    QStringList ausgabe;
    const int code = kind(bin + programm, QStringList(), SetupPlattform::SystemNeuer, true, 0, ausgabe, extra);
    // Done before the first check, because a failing check returns at once and would leave the
    // folders locked. In rows without these folders the calls change nothing.
    QFile::setPermissions(pfad(bin + QStringLiteral("gesperrt")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(pfad(QStringLiteral("tmp/Vellgrund")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(code, exitCode);
    QStringList boxen;
    for (const QString &zeile : ausgabe) {
        if (zeile.startsWith(QLatin1String("BOX|")))
            boxen << zeile.mid(4);
    }
    // A failed move says where the log of the uninstaller lies.
    QCOMPARE(boxen.size(), meldung.isEmpty() ? 0 : 1);
    if (!meldung.isEmpty()) {
        QVERIFY2(boxen.first().startsWith(meldung + QStringLiteral("\\n\\nDas Protokoll dieses Laufs liegt in ")),
                 qPrintable(boxen.first()));
        QVERIFY2(boxen.first().endsWith(QStringLiteral(".log.")), qPrintable(boxen.first()));
    }
    // In the failed rows there is no copy to look at, so the test ends after making sure that
    // nothing was left.
    if (exitCode != 0) {
        // A move that failed leaves nothing behind.
        QCOMPARE(QDir(pfad(QStringLiteral("tmp/Vellgrund"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        return;
    }

    // One new folder below the maker's temporary folder, holding a folder of
    // the product folder's name with the copy of "bin", and the mark that it
    // is an uninstaller's copy.
    const QStringList uuids = QDir(pfad(QStringLiteral("tmp/Vellgrund"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // The folder's name is new with each run, so it is taken from the listing; a second one would
    // mean a copy too many.
    QCOMPARE(uuids.size(), 1);
    QVERIFY(QFile::exists(pfad(QStringLiteral("tmp/Vellgrund/") + uuids.first() + QStringLiteral("/")
                               + SetupLauf::getKopieMarke())));
    const QString kopie = pfad(QStringLiteral("tmp/Vellgrund/") + uuids.first() + QStringLiteral("/PelmoraKordo"));
    QVERIFY(QFile::exists(kopie + QStringLiteral("/daten.txt")));
    // The shell creates the marker file before echo fills it, so the next line waits again, for
    // the content.
    QTRY_VERIFY(QFile::exists(marke));
    QTRY_COMPARE(lese(marke).trimmed(), pfad(bin).chopped(1) + QLatin1Char('|') + kopie);
}

// The uninstaller's copies of 26 to 105 MB do not pile up in the temporary
// folder: a copy that ends without its run (cancelled) takes its folder with
// it, and the next uninstaller removes the folders of copies that were
// killed. What is no uninstaller's copy, and a copy that still runs, stay.
void TestSetup::uninstallerKopienAufgeraeumt()
{
    const QString temp = QStringLiteral("tmp/Vellgrund/");
    // Writes the mark of an uninstaller's copy into a folder, with the number of the process that
    // made it.
    const auto markiere = [this](const QString &ordner, const QByteArray &macher) {
        QFile marke(pfad(ordner + SetupLauf::getKopieMarke()));
        QVERIFY(marke.open(QIODevice::WriteOnly));
        marke.write(macher + '\n');
    };
    // Five cases side by side: a killed copy, a copy that still runs, a folder without a mark, a
    // plain file, and the folder this test's own uninstaller runs from.
    lege({temp + QStringLiteral("getoetet/PelmoraKordo/uninstall"), temp + QStringLiteral("laeuft/PelmoraKordo/uninstall"),
          temp + QStringLiteral("fremd/datei"), temp + QStringLiteral("PelmoraKordo_kasse"),
          temp + QStringLiteral("eigene/PelmoraKordo/uninstall")});
    // No process has an id that high: the uninstaller that made it is gone.
    markiere(temp + QStringLiteral("getoetet/"), "4194305");
    // All three marks name a maker that is gone. What sets "laeuft" apart is only that a program
    // still runs from inside it.
    markiere(temp + QStringLiteral("laeuft/"), "4194305");
    markiere(temp + QStringLiteral("eigene/"), "4194305");
    const QString laeuftProgramm = pfad(temp + QStringLiteral("laeuft/PelmoraKordo/uninstall-laeuft"));
    // A copy of sleep under that folder gives a real process whose program file lies there.
    QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), laeuftProgramm));
    QProcess kopie;
    kopie.start(laeuftProgramm, {QStringLiteral("300")});
    QVERIFY(kopie.waitForStarted());

    // The program path lies in a marked folder, so the wizard takes itself for the copy and does
    // not move again.
    std::unique_ptr<Setup> setup = starte(temp + QStringLiteral("eigene/PelmoraKordo/uninstall"), false);
    setup->show();
    QVERIFY(QTest::qWaitForWindowExposed(setup.get()));
    const auto daneben = [this] {
        return QDir(pfad(QStringLiteral("tmp/Vellgrund"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    // By now the killed copy is gone and the other four are left. QDir sorts by name without
    // regard to case, which puts PelmoraKordo_kasse behind laeuft.
    QCOMPARE(daneben(), (QStringList{QStringLiteral("eigene"), QStringLiteral("fremd"), QStringLiteral("laeuft"),
                                     QStringLiteral("PelmoraKordo_kasse")}));
    // Cancelled on the welcome page.
    QTest::mouseClick(setup->button(QWizard::CancelButton), Qt::LeftButton);
    QVERIFY(!setup->isVisible());
    // The wizard's own folder is checked after its destruction, as the end of the run belongs to
    // what is tested.
    setup.reset();
    QCOMPARE(daneben(), (QStringList{QStringLiteral("fremd"), QStringLiteral("laeuft"),
                                     QStringLiteral("PelmoraKordo_kasse")}));
    // Ends the helper, which would otherwise sleep on for up to 300 seconds; waiting for it keeps
    // QProcess from being destroyed with a running process.
    kopie.kill();
    kopie.waitForFinished();
}

// In uninstall mode the product is the one whose folder the uninstaller
// came from, known by that folder's whole name.
void TestSetup::deinstallationsProdukte_data()
{
    QTest::addColumn<QString>("programm");
    QTest::addColumn<bool>("tzOffice");
    // The expected products joined by blanks, in the order in which the test asks for them.
    QTest::addColumn<QString>("produkte");
    QTest::addColumn<QString>("introTitel");
    QTest::addColumn<QString>("uninstallTitel");

    const QString t = QStringLiteral("tmp/Vellgrund/abc/");
    QTest::newRow("Kesvan") << t + QStringLiteral("Kesvan/uninstall") << false << QStringLiteral("Kesvan")
                            << QStringLiteral("Deinstallation von Kesvan")
                            << QStringLiteral("Deinstallation von Kesvan");
    // The name only starts with "Kesvan"; taking it for Kesvan would remove the wrong product. For
    // the apps the two pages also word their titles differently, "von" on one and "der" on the
    // other.
    QTest::newRow("Kesvan App ist nicht Kesvan")
        << t + QStringLiteral("KesvanApp/uninstall") << false << QStringLiteral("KesvanApp")
        << QStringLiteral("Deinstallation von Kesvan App") << QStringLiteral("Deinstallation der Kesvan App");
    QTest::newRow("Client") << t + QStringLiteral("PelmoraKordo/uninstall") << false << QStringLiteral("PelmoraKordo")
                            << QStringLiteral("Deinstallation von Pelmora kordo")
                            << QStringLiteral("Deinstallation von Pelmora kordo");
    // The folder's name is compared without regard to case.
    QTest::newRow("Client-App in Kleinschrift")
        << t + QStringLiteral("pelmorakordoapp/uninstall") << false << QStringLiteral("PelmoraKordoApp")
        << QStringLiteral("Deinstallation von Pelmora kordo App") << QStringLiteral("Deinstallation der Pelmora kordo App");
    // A folder that merely contains a product's name gives no product. The welcome page then has
    // no title, while the removal page falls back to Kesvan.
    QTest::newRow("Name enthält nur Kesvan") << t + QStringLiteral("Kesvan-Sicherung/uninstall") << false << QString()
                                             << QString() << QStringLiteral("Deinstallation von Kesvan");
    // For a program in a folder "bin" it is the folder above that names the product.
    QTest::newRow("am Ort in bin") << QStringLiteral("tmp/PelmoraKordo/bin/uninstall") << false
                                   << QStringLiteral("PelmoraKordo") << QStringLiteral("Deinstallation von Pelmora kordo")
                                   << QStringLiteral("Deinstallation von Pelmora kordo");
    // With the office switch on, a version behind the product's name is accepted.
    QTest::newRow("Hausrechner mit Versionsordner")
        << t + QStringLiteral("PelmoraKordo-26.10-Qt5/uninstall") << true << QStringLiteral("PelmoraKordo")
        << QStringLiteral("Deinstallation von Pelmora kordo") << QStringLiteral("Deinstallation von Pelmora kordo");
}

void TestSetup::deinstallationsProdukte()
{
    QFETCH(QString, programm);
    QFETCH(bool, tzOffice);
    QFETCH(QString, produkte);
    QFETCH(QString, introTitel);
    QFETCH(QString, uninstallTitel);

    // Set before the wizard is built, because the constructor already looks for the product.
    Tz::setTzOfficeForTesting(tzOffice);
    const std::unique_ptr<Setup> setup = starte(programm, false);
    QStringList gefunden;
    // All four are asked, so a product found in addition makes the comparison fail just as a
    // missing one does.
    if (setup->hasKesvanProduct())
        gefunden << QStringLiteral("Kesvan");
    if (setup->hasPelmoraKordoProduct())
        gefunden << QStringLiteral("PelmoraKordo");
    if (setup->hasPelmoraKordoAppProduct())
        gefunden << QStringLiteral("PelmoraKordoApp");
    if (setup->hasKesvanAppProduct())
        gefunden << QStringLiteral("KesvanApp");
    QCOMPARE(gefunden.join(QLatin1Char(' ')), produkte);
    QVERIFY(!setup->hasPostgreSQLProduct());
    QVERIFY(!setup->isInPlace());
    // A removal has two pages only, the welcome page 0 and the removal page 8; none of the
    // installation's pages 1 to 7 is built.
    QCOMPARE(setup->pageIds(), (QList<int>{0, 8}));
    QCOMPARE(setup->page(0)->title(), introTitel);
    QCOMPARE(setup->windowTitle(), introTitel);
    QCOMPARE(setup->page(8)->title(), uninstallTitel);
    QCOMPARE(setup->nextId(), 8);
}

// The pages built per product set, with the titles the user reads.
void TestSetup::seitensaetze_data()
{
    QTest::addColumn<QStringList>("eintraege");
    QTest::addColumn<QString>("programm");
    // Each entry is a page's number and its title, joined by a colon, in ascending order of the
    // numbers.
    QTest::addColumn<QStringList>("titel");

    const QString komplett = QStringLiteral("quelle/Setup/bin/setup");
    // Without a product only the welcome and the install page are left; the first has no title,
    // the second falls back to Kesvan.
    QTest::newRow("keine Produkte") << QStringList() << komplett
                                    << QStringList{QStringLiteral("0:"), QStringLiteral("7:Installation von Kesvan")};
    // The database alone brings its own pages 3 and 4, yet the install page still speaks of
    // Kesvan.
    QTest::newRow("nur PostgreSQL")
        << QStringList{QStringLiteral("quelle/PostgreSQL/data/")} << komplett
        << QStringList{QStringLiteral("0:Installation von PostgreSQL für Kesvan"),
                       QStringLiteral("3:Lizenzvereinbarungen für PostgreSQL"),
                       QStringLiteral("4:Verzeichnis für PostgreSQL"), QStringLiteral("7:Installation von Kesvan")};
    // With both products the welcome page names Kesvan and the install page the client.
    QTest::newRow("Kesvan und Client")
        << QStringList{QStringLiteral("quelle/Kesvan/"), QStringLiteral("quelle/PelmoraKordo/")} << komplett
        << QStringList{QStringLiteral("0:Installation von Kesvan"), QStringLiteral("1:Lizenzvereinbarungen für Kesvan"),
                       QStringLiteral("2:Verzeichnis für Kesvan"),
                       QStringLiteral("5:Lizenzvereinbarungen für Pelmora kordo"),
                       QStringLiteral("6:Verzeichnis für Pelmora kordo"),
                       QStringLiteral("7:Installation von Pelmora kordo")};
    // The app uses the client's page numbers 5 and 6, and its licence page carries the client's
    // title.
    QTest::newRow("Client-App")
        << QStringList{QStringLiteral("quelle/PelmoraKordoApp/")} << komplett
        << QStringList{QStringLiteral("0:Installation von Pelmora kordo App"),
                       QStringLiteral("5:Lizenzvereinbarungen für Pelmora kordo"),
                       QStringLiteral("6:Verzeichnis für die Pelmora kordo App"),
                       QStringLiteral("7:Installation der Pelmora kordo App")};
    QTest::newRow("Kesvan App")
        << QStringList{QStringLiteral("quelle/KesvanApp/")} << komplett
        << QStringList{QStringLiteral("0:Installation von Kesvan App"),
                       QStringLiteral("1:Lizenzvereinbarungen für die Kesvan App"),
                       QStringLiteral("2:Verzeichnis für die Kesvan App"),
                       QStringLiteral("7:Installation der Kesvan App")};
    // If the package holds the client and its app, the client is installed and the app is ignored;
    // the next row shows the same for Kesvan and its app.
    QTest::newRow("Client und App: der Client")
        << QStringList{QStringLiteral("quelle/PelmoraKordo/"), QStringLiteral("quelle/PelmoraKordoApp/")} << komplett
        << QStringList{QStringLiteral("0:Installation von Pelmora kordo"),
                       QStringLiteral("5:Lizenzvereinbarungen für Pelmora kordo"),
                       QStringLiteral("6:Verzeichnis für Pelmora kordo"),
                       QStringLiteral("7:Installation von Pelmora kordo")};
    QTest::newRow("Kesvan und Kesvan App: Kesvan")
        << QStringList{QStringLiteral("quelle/Kesvan/"), QStringLiteral("quelle/KesvanApp/")} << komplett
        << QStringList{QStringLiteral("0:Installation von Kesvan"), QStringLiteral("1:Lizenzvereinbarungen für Kesvan"),
                       QStringLiteral("2:Verzeichnis für Kesvan"), QStringLiteral("7:Installation von Kesvan")};
    QTest::newRow("an Ort ohne Ordner Kesvan")
        << QStringList{QStringLiteral("quelle/kesvan")} << QStringLiteral("quelle/setup")
        << QStringList{QStringLiteral("0:Installation von Kesvan"), QStringLiteral("1:Lizenzvereinbarungen für Kesvan"),
                       QStringLiteral("2:Verzeichnis für Kesvan"), QStringLiteral("7:Installation von Kesvan")};
}

void TestSetup::seitensaetze()
{
    QFETCH(QStringList, eintraege);
    QFETCH(QString, programm);
    QFETCH(QStringList, titel);

    lege(eintraege);
    // The complete mode goes with the program's place in the package; quelle/setup is the start in
    // place.
    const std::unique_ptr<Setup> setup = starte(programm, programm == QLatin1String("quelle/Setup/bin/setup"));
    QStringList gebaut;
    for (int id : setup->pageIds())
        gebaut << QString::number(id) + QLatin1Char(':') + setup->page(id)->title();
    QCOMPARE(gebaut, titel);
    QCOMPARE(setup->windowTitle(), setup->page(0)->title());
    // The install page shows the client's picture for the client and its
    // app, Kesvan's for the rest; the welcome page that of the product it names.
    const auto bild = [&setup](int id) {
        return setup->page(id)->findChild<QLabel *>(QStringLiteral("Lbl_pixmap"))->pixmap(Qt::ReturnByValue).toImage();
    };
    // Chooses the expected picture by the title. With Kesvan and the client together, page 0 is
    // titled for Kesvan and page 7 for the client, so the two pages show different pictures.
    const auto panel = [](const QString &titel) {
        return QPixmap(titel.contains(QLatin1String("Pelmora")) ? QStringLiteral(":/setup/images/panel_pelmora.png")
                                                                : QStringLiteral(":/setup/images/panel_kesvan.png"))
            .toImage();
    };
    QCOMPARE(bild(7), panel(setup->page(7)->title()));
    if (!setup->page(0)->title().isEmpty())
        QCOMPARE(bild(0), panel(setup->page(0)->title()));
    else
        QVERIFY(bild(0).isNull());
    // Every page the members name is a page the wizard shows.
    const QList<QPair<int, QWizardPage *>> mitglieder = {
        {0, setup->getIntroPage()},          {1, setup->getKesvanEulaPage()},
        {2, setup->getKesvanDirectoryPage()}, {3, setup->getPostgreSQLEulaPage()},
        {4, setup->getPostgreSQLDirectoryPage()}, {5, setup->getPelmoraKordoEulaPage()},
        {6, setup->getPelmoraKordoDirectoryPage()}, {7, setup->getInstallPage()}};
    // For a page that was not built both sides must be null, so this also finds a getter that
    // returns a page the wizard does not hold.
    for (const auto &mitglied : mitglieder)
        QCOMPARE(mitglied.second, setup->page(mitglied.first));
    // An installing wizard has no page for a removal.
    QVERIFY(!setup->getUninstallPage());
}

// The agreement texts and the install check box of each licence page.
void TestSetup::vereinbarungen()
{
    // The app of Kesvan gives page 1, the database page 3 and the client page 5, so all three
    // licence pages are there.
    lege({QStringLiteral("quelle/KesvanApp/"), QStringLiteral("quelle/PostgreSQL/data/"),
          QStringLiteral("quelle/PelmoraKordo/")});
    const std::unique_ptr<Setup> setup = starte(QStringLiteral("quelle/Setup/bin/setup"), true);
    const auto text = [&setup](int id) {
        return setup->page(id)->findChild<QTextEdit *>(QStringLiteral("TextEdit"))->toPlainText();
    };
    const auto check = [&setup](int id) {
        return setup->page(id)->findChild<QCheckBox *>(QStringLiteral("Check_install"));
    };
    const QString client = lese(QStringLiteral(":/setup/txt/eula_pelmora.txt"));
    // Without this, two texts that could not be read would be equal and the comparison below would
    // prove nothing.
    QVERIFY(!client.isEmpty());
    QCOMPARE(text(5).trimmed(), client.trimmed());
    // The app of Kesvan is agreed to with the client's agreement.
    QCOMPARE(text(1), text(5));
    QCOMPARE(text(3).trimmed(), lese(QStringLiteral(":/setup/txt/eula_postgresql.txt")).trimmed());
    // Only the database can be left out of an installation, so only its page shows the check box.
    QVERIFY(check(3)->isChecked());
    QVERIFY(!check(3)->isHidden());
    // For the other products the box is hidden but stays ticked, so the agreement alone decides
    // about them.
    for (int id : {1, 5}) {
        QVERIFY(check(id)->isChecked());
        QVERIFY(check(id)->isHidden());
    }
    // Every agreement starts declined, so nothing is chosen yet.
    for (int id : {1, 3, 5})
        QVERIFY(!lizenz(*setup, id)->isInstallSelected());
}

// An agreement that cannot be read ends the program with its own code, after
// the message, before the wizard is shown.
void TestSetup::fehlendeVereinbarung()
{
    lege({QStringLiteral("quelle/Kesvan/")});
    QStringList ausgabe;
    QProcessEnvironment extra;
    // Makes the child remove the resources with the agreement texts before it builds the wizard.
    extra.insert(QStringLiteral("SETUP_KIND_OHNE_RESSOURCEN"), QStringLiteral("1"));
    QCOMPARE(kind(QStringLiteral("quelle/Setup/bin/setup"), {QStringLiteral("-complete")}, SetupPlattform::SystemNeuer,
                  true, 0, ausgabe, extra),
             16);
    // The comparison takes in the whole output, so it also proves that no "MODUS|" line followed:
    // the process ended while the wizard was being built.
    QCOMPARE(ausgabe, (QStringList{QStringLiteral(
                          "BOX|Fehler|Die Lizenzvereinbarungen für Kesvan konnten nicht gelesen werden.")}));
}

// The directory each page proposes: the stored one while it exists, else the
// default, the database's stored one as it is, and for an in-place start the
// folder beside the program, which cannot be changed.
void TestSetup::verzeichnisse_data()
{
    QTest::addColumn<QStringList>("eintraege");
    QTest::addColumn<QString>("programm");
    // The settings key under which the directory is stored before the wizard is built; empty if
    // nothing is to be stored.
    QTest::addColumn<QString>("schluessel");
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<int>("seite");
    QTest::addColumn<QString>("erwartet");
    // Whether the button for choosing another folder is enabled.
    QTest::addColumn<bool>("aenderbar");

    const QString komplett = QStringLiteral("quelle/Setup/bin/setup");
    const QStringList client = {QStringLiteral("quelle/PelmoraKordo/"), QStringLiteral("ziel/PelmoraKordo/")};
    // The stored folder exists, as it is among the entries that are created, and so it is
    // proposed.
    QTest::newRow("Client, gespeicherter Ordner da")
        << client << komplett << QStringLiteral("PelmoraKordoDirectory") << QStringLiteral("ziel/PelmoraKordo") << 6
        << QStringLiteral("ziel/PelmoraKordo") << true;
    // Here the stored folder is missing and the default below the platform's program folder takes
    // its place, although that does not exist yet either.
    QTest::newRow("Client, gespeicherter Ordner entfernt")
        << client << komplett << QStringLiteral("PelmoraKordoDirectory") << QStringLiteral("weg/PelmoraKordo") << 6
        << QStringLiteral("opt/Vellgrund/PelmoraKordo") << true;
    QTest::newRow("Client, nichts gespeichert") << client << komplett << QString() << QString() << 6
                                                << QStringLiteral("opt/Vellgrund/PelmoraKordo") << true;
    QTest::newRow("Kesvan App, gespeichert")
        << QStringList{QStringLiteral("quelle/KesvanApp/"), QStringLiteral("ziel/App/KesvanApp/")} << komplett
        << QStringLiteral("KesvanAppDirectory") << QStringLiteral("ziel/App/KesvanApp") << 2
        << QStringLiteral("ziel/App/KesvanApp") << true;
    // For the database the stored folder is kept even though it is gone; the client's row above
    // falls back to the default in the same situation.
    QTest::newRow("Datenbank, gespeicherter Ordner entfernt")
        << QStringList{QStringLiteral("quelle/PostgreSQL/data/")} << komplett << QStringLiteral("PostgreSQLDirectory")
        << QStringLiteral("weg/Datenbank") << 4 << QStringLiteral("weg/Datenbank") << true;
    QTest::newRow("Datenbank, nichts gespeichert")
        << QStringList{QStringLiteral("quelle/PostgreSQL/data/")} << komplett << QString() << QString() << 4
        << QStringLiteral("opt/Vellgrund/PostgreSQL") << true;
    // The program lies in quelle/bin, so the base is quelle and the product's folder is added to
    // it: quelle/Kesvan.
    QTest::newRow("Kesvan an Ort: Ordnername angehängt")
        << QStringList{QStringLiteral("quelle/bin/kesvan")} << QStringLiteral("quelle/bin/setup") << QString()
        << QString() << 2 << QStringLiteral("quelle/Kesvan") << false;
    // The folder above bin is already called Kesvan, so nothing is added; otherwise the result
    // would be quelle/Kesvan/Kesvan.
    QTest::newRow("Kesvan an Ort: Ordner heißt schon so")
        << QStringList{QStringLiteral("quelle/Kesvan/bin/kesvan")} << QStringLiteral("quelle/Kesvan/bin/setup")
        << QString() << QString() << 2 << QStringLiteral("quelle/Kesvan") << false;
    // A folder Kesvan beside the program changes one thing against the row before last: the
    // proposal stays the same, but the user may choose another.
    QTest::newRow("Kesvan an Ort mit Ordner Kesvan")
        << QStringList{QStringLiteral("quelle/bin/kesvan"), QStringLiteral("quelle/bin/Kesvan/")}
        << QStringLiteral("quelle/bin/setup") << QString() << QString() << 2 << QStringLiteral("quelle/Kesvan") << true;
}

void TestSetup::verzeichnisse()
{
    QFETCH(QStringList, eintraege);
    QFETCH(QString, programm);
    QFETCH(QString, schluessel);
    QFETCH(QString, gespeichert);
    QFETCH(int, seite);
    QFETCH(QString, erwartet);
    QFETCH(bool, aenderbar);

    lege(eintraege);
    // The value has to be on disk before the wizard is built, because it reads it through a
    // settings object of its own; hence the sync().
    if (!schluessel.isEmpty()) {
        const std::unique_ptr<TzSettings> store = TzSettings::create(TzSettings::Setup, QSettings::SystemScope);
        store->setString(schluessel, QDir::toNativeSeparators(pfad(gespeichert)));
        store->sync();
    }
    const std::unique_ptr<Setup> setup = starte(programm, programm == QLatin1String("quelle/Setup/bin/setup"));
    WidWizDirectory *page = verzeichnisSeite(*setup, seite);
    QVERIFY(page);
    // Compared as absolute paths, so the test does not depend on the way the page writes the
    // folder.
    QCOMPARE(page->getDirectory().absolutePath(), pfad(erwartet));
    QCOMPARE(page->findChild<QAbstractButton *>(QStringLiteral("But_suchen"))->isEnabled(), aenderbar);
    // The database page offers no start of a program after the installation.
    QCOMPARE(page->findChild<QCheckBox *>(QStringLiteral("Check_exec_application"))->isHidden(), seite == 4);
}

// The pages the user passes with "Weiter", accepting every agreement (and
// the virus-scanner notice) or leaving the database out, up to the page that
// comes next before the install page would start the run.
void TestSetup::seitenfluss_data()
{
    QTest::addColumn<QStringList>("eintraege");
    QTest::addColumn<QString>("programm");
    // False means that the user unticks the database on its licence page instead of agreeing.
    QTest::addColumn<bool>("datenbank");
    // The pages in the order of the walk. The last number is the page that would come next and is
    // not entered.
    QTest::addColumn<QList<int>>("folge");

    const QString komplett = QStringLiteral("quelle/Setup/bin/setup");
    const QString kesvan = QStringLiteral("quelle/Kesvan/");
    const QString pg = QStringLiteral("quelle/PostgreSQL/data/");
    const QString kordo = QStringLiteral("quelle/PelmoraKordo/");
    const QString kordoApp = QStringLiteral("quelle/PelmoraKordoApp/");
    const QString kesvanApp = QStringLiteral("quelle/KesvanApp/");
    const QString anOrt = QStringLiteral("quelle/setup");

    QTest::newRow("keine Produkte") << QStringList() << komplett << true << QList<int>{0, 7};
    // An empty folder PostgreSQL is no product; the folder data in it makes it one.
    QTest::newRow("PostgreSQL ohne data") << QStringList{QStringLiteral("quelle/PostgreSQL/")} << komplett << true
                                          << QList<int>{0, 7};
    QTest::newRow("Kesvan") << QStringList{kesvan} << komplett << true << QList<int>{0, 1, 2, 7};
    QTest::newRow("PostgreSQL") << QStringList{pg} << komplett << true << QList<int>{0, 3, 4, 7};
    // Unticked on page 3, the database loses its directory page 4, and the walk goes straight on
    // to the client.
    QTest::newRow("PostgreSQL abgewählt, Client") << QStringList{pg, kordo} << komplett << false
                                                  << QList<int>{0, 3, 5, 6, 7};
    QTest::newRow("alle") << QStringList{kesvan, pg, kordo} << komplett << true << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    // In place the directory is fixed, so page 2 is passed over although it has been built.
    QTest::newRow("an Ort") << QStringList{QStringLiteral("quelle/kesvan")} << anOrt << true << QList<int>{0, 1, 7};
    // A start in place deals with Kesvan only; database and client beside it change nothing.
    QTest::newRow("an Ort mit Datenbank und Client")
        << QStringList{QStringLiteral("quelle/kesvan"), pg, kordo} << anOrt << true << QList<int>{0, 1, 7};
    // With the database in the package the pages 5 and 6 of the client's app are left out; without
    // it, in the next row, they come.
    QTest::newRow("Client-App mit PostgreSQL") << QStringList{pg, kordoApp} << komplett << true
                                               << QList<int>{0, 3, 4, 7};
    QTest::newRow("Client-App") << QStringList{kordoApp} << komplett << true << QList<int>{0, 5, 6, 7};
    QTest::newRow("Kesvan App und Client") << QStringList{kesvanApp, kordo} << komplett << true
                                           << QList<int>{0, 1, 2, 5, 6, 7};
    QTest::newRow("Client und App") << QStringList{kordo, kordoApp} << komplett << true << QList<int>{0, 5, 6, 7};
}

void TestSetup::seitenfluss()
{
    QFETCH(QStringList, eintraege);
    QFETCH(QString, programm);
    QFETCH(bool, datenbank);
    QFETCH(QList<int>, folge);

    lege(eintraege);
    const std::unique_ptr<Setup> setup = starte(programm, programm != QLatin1String("quelle/setup"));
    setup->show();
    QVERIFY(QTest::qWaitForWindowExposed(setup.get()));
    const QString bildname = QStringLiteral("setup_%1_").arg(QString::fromUtf8(QTest::currentDataTag()));
    QList<int> besucht = {setup->currentId()};
    // Ten steps are more than there are pages, so a wizard that goes in circles ends in a failed
    // comparison instead of running on.
    for (int schritt = 0; schritt < 10; ++schritt) {
        const int id = setup->currentId();
        bool bestaetigt = false;
        // Armed before the agreement is given, because the notice is modal: once it is open, the
        // code below waits for its answer.
        if (id == 3 && datenbank)
            WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(setup.get(), &Bestaetigung::tippeJa, &bestaetigt);
        if (WidWizLizenz *seite = lizenz(*setup, id)) {
            // The database is left out by unticking it; its agreement is then not needed to go on.
            if (id == 3 && !datenbank)
                WidgetEingabe::klicke(seite->findChild<QCheckBox *>(QStringLiteral("Check_install")));
            else
                stimmeZu(seite);
        }
        WidgetEingabe::bild(setup.get(), bildname + QString::number(id));
        // The install page would start the run: the walk ends before it.
        const int naechste = setup->nextId();
        // The notice has to be confirmed by the time the next page is known, before "Weiter" is
        // clicked at all.
        if (id == 3 && datenbank)
            QVERIFY(bestaetigt);
        // 7 is the install page, whose entry would start a real run; -1 means that no page
        // follows.
        if (naechste == 7 || naechste == -1) {
            besucht << naechste;
            break;
        }
        QTest::mouseClick(setup->button(QWizard::NextButton), Qt::LeftButton);
        // The page may change only after the click has been worked off, so the test waits for it.
        QTRY_COMPARE(setup->currentId(), naechste);
        besucht << naechste;
    }
    QCOMPARE(besucht, folge);
    // The whole walk goes without a message box.
    QVERIFY(m_boxen.isEmpty());
}

// The notice on virus scanners before the database: declined, the wizard
// stays on the database's licence page; confirmed once, it is not asked again.
void TestSetup::virenscannerHinweis()
{
    lege({QStringLiteral("quelle/PostgreSQL/data/")});
    const std::unique_ptr<Setup> setup = starte(QStringLiteral("quelle/Setup/bin/setup"), true);
    setup->show();
    QVERIFY(QTest::qWaitForWindowExposed(setup.get()));
    QTest::mouseClick(setup->button(QWizard::NextButton), Qt::LeftButton);
    QTRY_COMPARE(setup->currentId(), 3);

    QString hinweis;
    QString okText;
    bool gesehen = false;
    // The answer is set up beforehand, since the test stands still while the dialog is open. It
    // only notes the texts here; they are compared afterwards, outside the dialog.
    WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(
        setup.get(),
        [&](DlgCodeEingabe *dialog) {
            hinweis = dialog->getHinweisText();
            okText = dialog->findChild<QPushButton *>(QStringLiteral("But_ok"))->text();
            WidgetEingabe::bild(dialog, QStringLiteral("setup_virenscanner"));
            // Refuses the notice. QDialog offers reject() publicly and the call is virtual, so the
            // dialog's own handling still runs.
            static_cast<QDialog *>(dialog)->reject();
        },
        &gesehen);
    stimmeZu(lizenz(*setup, 3));
    // The notice may come with the agreement or with "Weiter"; the test accepts both and clicks
    // only if it has not been seen.
    if (!gesehen)
        QTest::mouseClick(setup->button(QWizard::NextButton), Qt::LeftButton);
    QTRY_VERIFY(gesehen);
    QTRY_COMPARE(setup->currentId(), 3);
    QCOMPARE(okText, QStringLiteral("&Installieren"));
    // Beginning and end are compared without the markup, which getHinweisText() has removed.
    QVERIFY(hinweis.startsWith(QStringLiteral("Hinweis beim Einsatz von Virenscannern")));
    QVERIFY(hinweis.endsWith(QStringLiteral("das Verzeichnis der PostgreSQL-Datenbank nicht im Hintergrund überwacht wird!")));
    // Worded for the system the assistant runs on.
    QVERIFY2(!hinweis.contains(QStringLiteral("Windows")) && !hinweis.contains(QStringLiteral("Systemdienst")),
             qPrintable(hinweis));
    QVERIFY2(hinweis.contains(QStringLiteral("Die Datenbank muss allerdings mit Administratorrechten als Dienst "
                                             "eingerichtet werden, der mit dem Rechner startet.")),
             qPrintable(hinweis));
    QCOMPARE(setup->currentId(), 3);

    // Asked again with the next "Weiter", now confirmed.
    WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(setup.get(), &Bestaetigung::tippeJa, &gesehen);
    // A refusal must not be remembered: the same click leads to the question again, and only the
    // "JA" lets page 4 come.
    QTest::mouseClick(setup->button(QWizard::NextButton), Qt::LeftButton);
    QTRY_COMPARE(setup->currentId(), 4);
    QVERIFY(gesehen);

    // Back and on again: no second question.
    QTest::mouseClick(setup->button(QWizard::BackButton), Qt::LeftButton);
    QTRY_COMPARE(setup->currentId(), 3);
    // Armed only to notice a second question. The last check needs gesehen false although it was
    // true above, so it relies on the helper setting it back here.
    WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(setup.get(), &Bestaetigung::tippeJa, &gesehen);
    QTest::mouseClick(setup->button(QWizard::NextButton), Qt::LeftButton);
    QTRY_COMPARE(setup->currentId(), 4);
    QVERIFY(!gesehen);
}

// A wizard closed on the database's licence page, the agreement accepted
// and the notice not yet confirmed, goes without asking.
void TestSetup::abbruchAufDatenbankSeite()
{
    // Kesvan comes before the database, so the way to page 3 leads over the pages 1 and 2.
    lege({QStringLiteral("quelle/Kesvan/"), QStringLiteral("quelle/PostgreSQL/data/")});
    std::unique_ptr<Setup> setup = starte(QStringLiteral("quelle/Setup/bin/setup"), true);
    setup->show();
    QVERIFY(QTest::qWaitForWindowExposed(setup.get()));
    // The number is the page each click should lead to: 1 from the welcome page, 2 once the
    // agreement on page 1 is given, then 3.
    for (int id : {1, 2, 3}) {
        if (id == 2)
            stimmeZu(lizenz(*setup, 1));
        QTest::mouseClick(setup->button(QWizard::NextButton), Qt::LeftButton);
        QTRY_COMPARE(setup->currentId(), id);
    }
    stimmeZu(lizenz(*setup, 3));
    bool gefragt = false;
    // The handler does nothing but leave its trace in gefragt, should a notice come up while
    // closing.
    WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(setup.get(), [](DlgCodeEingabe *) {}, &gefragt);
    QTest::mouseClick(setup->button(QWizard::CancelButton), Qt::LeftButton);
    QTRY_VERIFY(!setup->isVisible());
    // Destroyed before the check, so that a question raised only while the wizard is taken down
    // would count too.
    setup.reset();
    QVERIFY(!gefragt);
}

// The client asks for its update by a key in its settings; the assistant
// then installs the client alone, without the pages, when the client's
// directory can be written, and otherwise leaves the user on the pages.
void TestSetup::stilleAktualisierung_data()
{
    QTest::addColumn<QStringList>("eintraege");
    QTest::addColumn<bool>("schluessel");
    // Whether the client's stored directory can be written to; without that a silent update is not
    // possible.
    QTest::addColumn<bool>("schreibbar");
    QTest::addColumn<bool>("tzOffice");
    QTest::addColumn<bool>("still");
    // The page the wizard comes to rest on by itself: 7 is the install page, 5 the client's
    // licence page, 0 the welcome page.
    QTest::addColumn<int>("seite");
    // The licence pages whose product is chosen in the end; 5 is the client.
    QTest::addColumn<QList<int>>("gewaehlt");

    const QString kesvan = QStringLiteral("quelle/Kesvan/");
    const QString pg = QStringLiteral("quelle/PostgreSQL/data/");
    const QString kordo = QStringLiteral("quelle/PelmoraKordo/bin/pelmora.txt");
    QTest::newRow("Client") << QStringList{kordo} << true << true << false << true << 7 << QList<int>{5};
    // Kesvan and the database are in the package too, but the update must not touch them, so their
    // pages 1 and 3 stay unchosen.
    QTest::newRow("Client neben Kesvan und Datenbank: nur der Client")
        << QStringList{kesvan, pg, kordo} << true << true << false << true << 7 << QList<int>{5};
    // With the office switch on the agreements start accepted, so the silent update has to take
    // the choice of the other products back.
    QTest::newRow("dito auf Hausrechner, wo alles zugestimmt beginnt")
        << QStringList{kesvan, pg, kordo} << true << true << true << true << 7 << QList<int>{5};
    // The wizard does not run silently but takes the user to the client's licence page, with
    // nothing agreed to yet.
    QTest::newRow("Ordner nicht beschreibbar") << QStringList{kordo} << true << false << false << false << 5
                                               << QList<int>();
    QTest::newRow("kein Schlüssel") << QStringList{kordo} << false << true << false << false << 0 << QList<int>();
    // Without the client in the package its request has no effect.
    QTest::newRow("ohne Client") << QStringList{kesvan} << true << true << false << false << 0 << QList<int>();
}

void TestSetup::stilleAktualisierung()
{
    QFETCH(QStringList, eintraege);
    QFETCH(bool, schluessel);
    QFETCH(bool, schreibbar);
    QFETCH(bool, tzOffice);
    QFETCH(bool, still);
    QFETCH(int, seite);
    QFETCH(QList<int>, gewaehlt);

    Tz::setTzOfficeForTesting(tzOffice);
    lege(eintraege);
    {
        // The inner block ends this settings object before the wizard opens the same file.
        const std::unique_ptr<TzSettings> kordo = TzSettings::create(TzSettings::PelmoraKordo, QSettings::UserScope);
        kordo->setBool(QStringLiteral("PelmoraKordoUpdate"), schluessel);
        kordo->sync();
    }
    // Gives the rights back when it is destroyed, also when a failed check leaves the test early.
    std::unique_ptr<OhneDateiRechte> ohneRechte;
    if (!schreibbar) {
        // The stored client folder lies in a folder nobody may write to.
        lege({QStringLiteral("gesperrt/")});
        QVERIFY(QFile::setPermissions(pfad(QStringLiteral("gesperrt")), QFile::ReadOwner | QFile::ExeOwner));
        const std::unique_ptr<TzSettings> store = TzSettings::create(TzSettings::Setup, QSettings::SystemScope);
        // The folder exists and is therefore proposed for the client; only writing to it fails.
        store->setString(QStringLiteral("PelmoraKordoDirectory"), pfad(QStringLiteral("gesperrt")));
        store->sync();
        // Taken away only now, after the folder and the settings have been written.
        ohneRechte = std::make_unique<OhneDateiRechte>();
        lege({QStringLiteral("weg/")});
        // Makes sure that permissions really bind this process from here on. If they did not, as
        // with root, the row would not test a folder that cannot be written to.
        QVERIFY(OhneDateiRechte::wirkt(pfad(QStringLiteral("weg"))));
    }

    const std::unique_ptr<Setup> setup = starte(QStringLiteral("quelle/Setup/bin/setup"), true);
    // Nothing is started after the run.
    if (WidWizDirectory *client = setup->getPelmoraKordoDirectoryPage())
        client->findChild<QCheckBox *>(QStringLiteral("Check_exec_application"))->setChecked(false);
    setup->show();
    QVERIFY(QTest::qWaitForWindowExposed(setup.get()));
    // Each wizard starts on page 0, so the comparison below would pass at once. The pause gives a
    // silent run that should not start the time to show itself.
    if (seite == 0)
        QTest::qWait(200);
    QTRY_COMPARE(setup->currentId(), seite);
    WidgetEingabe::bild(setup.get(), QStringLiteral("setup_still_%1").arg(QString::fromUtf8(QTest::currentDataTag())));
    QCOMPARE(setup->isSilent(), still);
    QList<int> chosen;
    // Pages that this row's products do not have give null and are passed over.
    for (int id : {1, 3, 5}) {
        if (lizenz(*setup, id) && lizenz(*setup, id)->isInstallSelected())
            chosen << id;
    }
    QCOMPARE(chosen, gewaehlt);
    if (still) {
        // In a silent run the install page is the end: no page follows, so the wizard offers to
        // finish.
        QCOMPARE(setup->nextId(), -1);
        QVERIFY(setup->currentPage()->isFinalPage());
    }
    // First the process gets its rights back, then the folder its write permission, so that init()
    // can delete it before the next row.
    ohneRechte.reset();
    QFile::setPermissions(pfad(QStringLiteral("gesperrt")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The end of every run that goes through the event loop: the settings on
// disk, the client's request for an update gone, in both run modes.
void TestSetup::laufende_data()
{
    QTest::addColumn<QStringList>("eintraege");
    QTest::addColumn<QString>("programm");
    QTest::addColumn<bool>("schluessel");

    QTest::newRow("Installation, Schlüssel gesetzt")
        << QStringList{QStringLiteral("quelle/Kesvan/")} << QStringLiteral("quelle/Setup/bin/setup") << true;
    // The key is there but false. It has to go as well, so its presence counts and not its value.
    QTest::newRow("Installation, Schlüssel falsch")
        << QStringList{QStringLiteral("quelle/PelmoraKordo/")} << QStringLiteral("quelle/Setup/bin/setup") << false;
    // The folder Sonstiges belongs to no product, so this run ends without anything to remove.
    QTest::newRow("Deinstallation") << QStringList{QStringLiteral("tmp/Vellgrund/abc/Sonstiges/uninstall")}
                                    << QStringLiteral("tmp/Vellgrund/abc/Sonstiges/uninstall") << true;
}

void TestSetup::laufende()
{
    QFETCH(QStringList, eintraege);
    QFETCH(QString, programm);
    QFETCH(bool, schluessel);

    lege(eintraege);
    {
        const std::unique_ptr<TzSettings> kordo = TzSettings::create(TzSettings::PelmoraKordo, QSettings::UserScope);
        kordo->setBool(QStringLiteral("PelmoraKordoUpdate"), schluessel);
        // A neighbour of the key that has to outlive the run; it shows that not the whole file is
        // cleared.
        kordo->setString(QStringLiteral("Anderes"), QStringLiteral("bleibt"));
        kordo->sync();
    }
    std::unique_ptr<Setup> setup = starte(programm, programm.endsWith(QLatin1String("bin/setup")));
    // One value for each of the two stores, the setup's settings and the list of installed
    // programs, written by a single syncSettings().
    setup->getSetupSettings()->setString(QStringLiteral("Probe"), QStringLiteral("gesichert"));
    setup->getUninstallRegistry()->setValue(QStringLiteral("Probe/DisplayName"), QStringLiteral("Probe"));
    setup->syncSettings();
    // Read with new settings objects directly from the files, so the values must have reached the
    // disk and not only the wizard's memory.
    QCOMPARE(QSettings(einstellungsDatei(QStringLiteral("Setup"), QSettings::SystemScope), QSettings::IniFormat)
                 .value(QStringLiteral("Probe"))
                 .toString(),
             QStringLiteral("gesichert"));
    QCOMPARE(QSettings(pfad(QStringLiteral("system/Vellgrund/Uninstall.ini")), QSettings::IniFormat)
                 .value(QStringLiteral("Probe/DisplayName"))
                 .toString(),
             QStringLiteral("Probe"));
    // Only a removing wizard has this page; the two installing rows go straight on to the
    // destruction.
    if (setup->getUninstallPage()) {
        // The uninstall page is the last: the wizard offers "Beenden" there.
        setup->show();
        QVERIFY(QTest::qWaitForWindowExposed(setup.get()));
        QTest::mouseClick(setup->button(QWizard::NextButton), Qt::LeftButton);
        QTRY_COMPARE(setup->currentId(), 8);
        QCOMPARE(setup->nextId(), -1);
        QVERIFY(setup->currentPage()->isFinalPage());
        WidgetEingabe::bild(setup.get(), QStringLiteral("setup_deinstallation"));
    }
    // The client's file is looked at only after the wizard is gone, when its end has been gone
    // through completely.
    setup.reset();

    const QSettings kordo(einstellungsDatei(QStringLiteral("PelmoraKordo"), QSettings::UserScope), QSettings::IniFormat);
    QVERIFY(!kordo.contains(QStringLiteral("PelmoraKordoUpdate")));
    QCOMPARE(kordo.value(QStringLiteral("Anderes")).toString(), QStringLiteral("bleibt"));
}

namespace {

// The assistant started as its own process from the command line, with the
// path it runs under and the platform's answers from the environment; its
// boxes are answered and written to the output. When the wizard is built it
// writes the run mode and ends without showing it.
int kindLauf(int argc, char **argv)
{
    const QString wurzel = qEnvironmentVariable("SETUP_KIND_WURZEL");
    // Comes before any settings object is made, so that nothing is read from or written to the
    // real user's settings. The two folders are those einstellungsDatei() looks in.
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, wurzel + QStringLiteral("/user"));
        QSettings::setPath(format, QSettings::SystemScope, wurzel + QStringLiteral("/system"));
    }
    // Read before QApplication is built, which takes the options it knows out of argc and argv.
    const bool complete = Setup::isCompleteArgument(Tz::getArgumente(argc, argv));
    QApplication app(argc, argv);
    if (!qEnvironmentVariableIsSet("SETUP_KIND_OHNE_RESSOURCEN"))
        initSetupRessourcen();
    else
        entferneRessourcen();
    // The child has no MitTestPlattform; it builds its own platform from the variables that kind()
    // set. setInstance() takes over the ownership.
    auto plattform = std::make_unique<TestPlattform>();
    plattform->administrator = qEnvironmentVariableIntValue("SETUP_KIND_ADMIN") == 1;
    plattform->version = static_cast<SetupPlattform::SystemVersion>(qEnvironmentVariableIntValue("SETUP_KIND_VERSION"));
    // The default directories are made below this, as in the parent, where the tests expect
    // opt/Vellgrund.
    plattform->programmOrdner = wurzel + QStringLiteral("/opt");
    plattform->registryPfad = wurzel + QStringLiteral("/system/Vellgrund/Uninstall.ini");
    plattform->dienstePfad = wurzel + QStringLiteral("/system/Vellgrund/Dienste.ini");
    SetupPlattform::setInstance(std::move(plattform));
    const int antwort = qEnvironmentVariableIntValue("SETUP_KIND_ANTWORT");
    // Writes each box as one line, with line feeds turned into \n, because kind() splits the
    // output by lines. The stream is a temporary and flushes when it is destroyed, so the line is
    // out even if the process ends right after the box.
    TzMeldung::setBoxHook([antwort](const TzMeldung::Box &box) {
        QTextStream(stdout) << "BOX|" << box.titel << '|' << QString(box.text).replace(QLatin1Char('\n'), QStringLiteral("\\n"))
                            << '\n';
        // -2: the box closed (Escape); -3: Enter, its default button.
        return antwort == -2 ? box.escapeButton : antwort == -3 ? box.defaultButton : antwort;
    });
    Setup::setProgramPathForTesting(qEnvironmentVariable("SETUP_KIND_PROGRAMM"));
    // Lives to the end of the function, so the constructor below runs without the rights.
    std::unique_ptr<OhneDateiRechte> ohneRechte;
    if (qEnvironmentVariableIsSet("SETUP_KIND_OHNE_RECHTE"))
        ohneRechte = std::make_unique<OhneDateiRechte>();

    // The checks run in here. If one fails, the process ends inside the constructor with that
    // check's code, and nothing below is reached.
    auto *setup = new Setup(complete);
    QStringList modus;
    // Only an installing wizard has the install page, so its presence tells the mode.
    modus << (setup->getInstallPage() ? QStringLiteral("install") : QStringLiteral("uninstall"));
    if (setup->isInPlace())
        modus << QStringLiteral("inPlace");
    if (setup->isWindowsVistaOrNewer())
        modus << QStringLiteral("vista");
    if (setup->hasKesvanProduct())
        modus << QStringLiteral("Kesvan");
    if (setup->hasPelmoraKordoProduct())
        modus << QStringLiteral("PelmoraKordo");
    if (setup->hasKesvanAppProduct())
        modus << QStringLiteral("KesvanApp");
    // The words stand in the fixed order used in the table of startpruefungen(), for example
    // "install vista Kesvan".
    QTextStream(stdout) << "MODUS|" << modus.join(QLatin1Char(' ')) << '\n';
    // The wizard is left as it is: its end is the business of other tests.
    return 99;
}

} // namespace

// Written out instead of QTEST_MAIN because the child's way has to branch off before a
// QApplication exists.
int main(int argc, char **argv)
{
    // Only kind() sets this variable. A child returns here with the assistant's result and never
    // runs a test, so it cannot start children of its own.
    if (qEnvironmentVariableIsSet("SETUP_KIND_PROGRAMM"))
        return kindLauf(argc, argv);
    QApplication app(argc, argv);
    TestSetup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_setup.moc"
