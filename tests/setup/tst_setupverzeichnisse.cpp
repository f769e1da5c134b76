/*
 * Checks SetupVerzeichnisse and the clean-up in SetupLauf against real files in a temporary folder
 * that is new for each test run. A typical test has baue() lay out a tree from a list of strings,
 * makes the call, and compares the sorted list that inhalt() reads back with the expected one, so
 * a missing entry and an unexpected one both show. The "_data" slots supply the rows that the slot
 * of the same name fetches. Tests on permissions make the call inside an OhneDateiRechte block and
 * check after it. cleanup() undoes the process-wide switches and reopens closed folders before the
 * temporary folder is deleted.
 */
#include "setup/setupdateinamen.h"
#include "setup/setuplauf.h"
#include "setup/setupverzeichnisse.h"
#include "setup/widwizinstall.h"
#include "setup/widwizuninstall.h"
#include "tests/setup/setuptesthilfe.h"
#include "tests/support/logmitschnitt.h"
#include "utils/tzclock.h"
#include "utils/tzprogram.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Target directories of the products, and copying and removing directory
// trees on real temporary folders: hidden entries, links inside and out of
// the tree, files that cannot be read or removed, progress on the pages; the
// uninstall entries written to and read back from their INI file.
class TestSetupVerzeichnisse : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each data row, not just around each test function,
    // so rows cannot see one another's files. The slot names are fixed by the framework.
    void init();
    void cleanup();
    void defaultDirectory_data();
    void defaultDirectory();
    void defaultDirectoryAusUmgebung();
    void folderName_data();
    void folderName();
    void targetDirectory_data();
    void targetDirectory();
    void zaehlen();
    void kopieren();
    void kopierenMitFortschritt();
    void kopierFehler_data();
    void kopierFehler();
    void entfernen_data();
    void entfernen();
    void entfernenOrdnerBleibt();
    void entfernenLinks();
    void installationEntfernen_data();
    void installationEntfernen();
    void entfernenMitFortschritt();
    void markiertGeloescht_data();
    void markiertGeloescht();
    void resteZurueckgelegt_data();
    void resteZurueckgelegt();
    void uninstallEintrag_data();
    void uninstallEintrag();
    void uninstallEintragBehaeltAndereWerte();

private:
    // Without an argument it gives the test folder itself with no trailing slash, so pfad() can be
    // passed to baue() and inhalt() or put in place of "@" in an expected path.
    QString pfad(const QString &relativ = QString()) const
    {
        return relativ.isEmpty() ? m_ordner->path() : m_ordner->path() + QLatin1Char('/') + relativ;
    }
    // Files (with their own name as content), folders ("name/") and links
    // ("name -> target") below the folder.
    void baue(const QString &ordner, const QStringList &eintraege) const;
    // Every entry below the folder, hidden ones and links included, with "/"
    // after folders and " -> target" after links, sorted.
    QStringList inhalt(const QString &ordner) const;

    // Held by pointer because init() needs a new folder for each run; resetting it deletes the
    // folder with its content from the disk.
    std::unique_ptr<QTemporaryDir> m_ordner;
};

namespace {

// The expected names contain "26.10" but not the third number, so a change of the 1 must not
// change any folder name or display version.
const TzVersion release(26, 10, 1);

} // namespace

// A failing QVERIFY in here leaves this helper alone: the test is marked as failed, but the
// calling function goes on. Later checks in it may then fail merely because the tree is
// incomplete.
void TestSetupVerzeichnisse::baue(const QString &ordner, const QStringList &eintraege) const
{
    for (const QString &eintrag : eintraege) {
        // The part before the arrow is the path to create, as in "bin/start" from "bin/start ->
        // kesvan.exe". An entry without an arrow comes back whole.
        const QString ziel = ordner + QLatin1Char('/') + eintrag.section(QStringLiteral(" -> "), 0, 0);
        // The arrow is tested before the trailing slash, so an entry with an arrow becomes a link
        // whatever its target ends in.
        if (eintrag.contains(QStringLiteral(" -> "))) {
            QVERIFY(QDir().mkpath(QFileInfo(ziel).absolutePath()));
            // The target text is stored as given and need not exist. That allows broken links such
            // as "nirgends" and relative ones, which are resolved from the folder the link lies
            // in.
            QVERIFY(QFile::link(eintrag.section(QStringLiteral(" -> "), 1), ziel));
        } else if (eintrag.endsWith(QLatin1Char('/'))) {
            // The entry "./" makes the folder itself and nothing in it, which is how the tests get
            // an empty folder. An empty list would create nothing at all.
            QVERIFY(QDir().mkpath(ziel));
        } else {
            QVERIFY(QDir().mkpath(QFileInfo(ziel).absolutePath()));
            QFile datei(ziel);
            QVERIFY(datei.open(QIODevice::WriteOnly));
            // The content is the path as given in the list, for example "daten/liste.csv". Tests
            // use it to tell which file ended up under a name after a copy or a rename.
            datei.write(QFile::encodeName(eintrag));
        }
    }
}

// Calls itself for sub-folders and puts their name in front of what comes back, so "c" in "unter"
// is listed as "unter/c". A path that is missing or is a plain file gives an empty list; tests
// that care about the difference check for it separately.
QStringList TestSetupVerzeichnisse::inhalt(const QString &ordner) const
{
    QStringList liste;
    const QDir basis(ordner);
    // Hidden has to be asked for, or leftover dot files would go unnoticed. System is needed too,
    // because QDir leaves out links with a missing target without it.
    const QFileInfoList eintraege =
        basis.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &eintrag : eintraege) {
        const QString name = eintrag.fileName();
        // Must come before isDir(), which follows links. A link to a folder would otherwise be
        // listed as a folder, and one such as "daten/schleife -> ." would be entered again and
        // again.
        if (eintrag.isSymLink()) {
            // The link's own text, as readlink gives it.
            const QByteArray ziel = QFile::encodeName(eintrag.absoluteFilePath());
            char puffer[4096];
            // readlink() adds no terminating zero, so the length is passed on explicitly. Its -1
            // on failure becomes 0 and gives an empty target. QFileInfo would give an absolute
            // path and hide whether a relative link was kept as it was.
            const ssize_t laenge = ::readlink(ziel.constData(), puffer, sizeof(puffer));
            liste.append(name + QStringLiteral(" -> ") + QString::fromLocal8Bit(puffer, int(qMax<ssize_t>(0, laenge))));
        } else if (eintrag.isDir()) {
            liste.append(name + QLatin1Char('/'));
            for (const QString &unten : inhalt(eintrag.absoluteFilePath()))
                liste.append(name + QLatin1Char('/') + unten);
        } else {
            liste.append(name);
        }
    }
    // Sorts by character code over the full paths, so ".b" comes before "a" and "bin/" before
    // "bin/daten". Expected lists have to be written in exactly this order.
    liste.sort();
    return liste;
}

void TestSetupVerzeichnisse::init()
{
    // Replaces whatever folder was there before, so a test starts with an empty one.
    m_ordner.reset(new QTemporaryDir);
    QVERIFY(m_ordner->isValid());
}

// Runs after a failed test as well, so the resets stand here and not at the end of the tests,
// where an early return from a failed check would skip them.
void TestSetupVerzeichnisse::cleanup()
{
    // The switch and the environment variable belong to the whole process; left as they are, they
    // would change the folder names the next tests expect.
    Tz::setTzOfficeForTesting(false);
    qunsetenv("ProgramFiles");
    // Folders that a test closed are opened again, so that they can be removed.
    const QFileInfoList alle = QDir(pfad()).entryInfoList(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    // Opens a folder before listing it, since one without read permission would show no
    // sub-folders and those inside would stay closed. Links are left out, so nothing outside is
    // changed and no loop is followed. It is a std::function because a lambda has no name by which
    // to call itself.
    std::function<void(const QString &)> oeffne = [&oeffne](const QString &ordner) {
        QFile::setPermissions(ordner, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QFileInfoList unten =
            QDir(ordner).entryInfoList(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
        for (const QFileInfo &eintrag : unten)
            oeffne(eintrag.absoluteFilePath());
    };
    oeffne(pfad());
    // Comes last: deleting the content of a folder needs the write permission that was just given
    // back.
    m_ordner.reset();
}

// The rows fix the rule "programme folder/Vellgrund/name", with the name taken over unchanged; the
// last row shows that the first part is not fixed to "/opt".
void TestSetupVerzeichnisse::defaultDirectory_data()
{
    QTest::addColumn<QString>("programmOrdner");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ergebnis");

    QTest::newRow("Kesvan") << "/opt" << "Kesvan" << "/opt/Vellgrund/Kesvan";
    QTest::newRow("PostgreSQL") << "/opt" << "PostgreSQL" << "/opt/Vellgrund/PostgreSQL";
    QTest::newRow("PelmoraKordo") << "/opt" << "PelmoraKordo" << "/opt/Vellgrund/PelmoraKordo";
    QTest::newRow("KesvanApp") << "/opt" << "KesvanApp" << "/opt/Vellgrund/KesvanApp";
    QTest::newRow("eigener Ordner") << "/srv/programme" << "PelmoraKordoApp" << "/srv/programme/Vellgrund/PelmoraKordoApp";
}

void TestSetupVerzeichnisse::defaultDirectory()
{
    QFETCH(QString, programmOrdner);
    QFETCH(QString, name);
    QFETCH(QString, ergebnis);

    // The programme folder is put into the test platform, so the result depends on the row and not
    // on the environment of the machine. The variable itself is covered by
    // defaultDirectoryAusUmgebung().
    MitTestPlattform plattform;
    plattform->programmOrdner = programmOrdner;
    QCOMPARE(SetupVerzeichnisse::getDefaultDirectory(name), ergebnis);
}

// Works without a test platform on purpose: here the programme folder has to come from the
// variable ProgramFiles, with "/opt" when it is not set.
void TestSetupVerzeichnisse::defaultDirectoryAusUmgebung()
{
    // The variable may be set where the tests are started, which would break the expectation of
    // "/opt".
    qunsetenv("ProgramFiles");
    QCOMPARE(SetupVerzeichnisse::getDefaultDirectory(QStringLiteral("PostgreSQL")),
             QStringLiteral("/opt/Vellgrund/PostgreSQL"));
    // The second call must see the new value, so the folder may not be remembered from the first
    // one. cleanup() removes the variable again.
    qputenv("ProgramFiles", "/srv/programme");
    QCOMPARE(SetupVerzeichnisse::getDefaultDirectory(QStringLiteral("Kesvan")),
             QStringLiteral("/srv/programme/Vellgrund/Kesvan"));
}

// Without the house switch the name comes back alone and the separator goes unused. With it, the
// separator joins name, version and Qt: "Kesvan", "-", "26.10", "-", "Qt5" become
// "Kesvan-26.10-Qt5". A display name passes a blank instead.
void TestSetupVerzeichnisse::folderName_data()
{
    QTest::addColumn<bool>("hausrechner");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("trenner");
    QTest::addColumn<QString>("ergebnis");

    QTest::newRow("Kunde") << false << "Kesvan" << "-" << "Kesvan";
    QTest::newRow("Kunde Anzeigename") << false << "Pelmora kordo" << " " << "Pelmora kordo";
    QTest::newRow("Hausrechner") << true << "Kesvan" << "-" << "Kesvan-26.10-Qt5";
    QTest::newRow("Hausrechner Anzeigename") << true << "Kesvan" << " " << "Kesvan 26.10 Qt5";
}

void TestSetupVerzeichnisse::folderName()
{
    QFETCH(bool, hausrechner);
    QFETCH(QString, name);
    QFETCH(QString, trenner);
    QFETCH(QString, ergebnis);

    Tz::setTzOfficeForTesting(hausrechner);
    QCOMPARE(SetupVerzeichnisse::getFolderName(name, release, trenner), ergebnis);
}

// Two rules are covered. Without the house switch, a saved path is used if it exists, and
// otherwise the default directory is. With the switch, a saved path is used whether it exists or
// not, and the version suffix is added to it.
void TestSetupVerzeichnisse::targetDirectory_data()
{
    QTest::addColumn<QString>("produkt");
    QTest::addColumn<bool>("hausrechner");
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<QString>("ergebnis");

    // "@" is the test's folder, "#" the default directory's folder.
    QTest::newRow("nichts gespeichert") << "Kesvan" << false << "" << "#/Kesvan";
    QTest::newRow("gespeichert vorhanden") << "Kesvan" << false << "@/alt/Kesvan" << "@/alt/Kesvan";
    QTest::newRow("gespeichert entfernt") << "Kesvan" << false << "@/weg/Kesvan" << "#/Kesvan";
    // The rule asks just whether the saved path exists: a plain file counts as well and is
    // returned as the target.
    QTest::newRow("gespeichert ist Datei") << "Kesvan" << false << "@/alt/datei" << "@/alt/datei";
    QTest::newRow("Kordo nichts gespeichert") << "PelmoraKordo" << false << "" << "#/PelmoraKordo";
    QTest::newRow("Kordo gespeichert entfernt") << "PelmoraKordo" << false << "@/weg/Kordo" << "#/PelmoraKordo";
    // The saved folder bears another product's name and is still used; it is not compared with the
    // product.
    QTest::newRow("Kordo App gespeichert") << "PelmoraKordoApp" << false << "@/alt/Kesvan" << "@/alt/Kesvan";
    QTest::newRow("Kesvan App nichts gespeichert") << "KesvanApp" << false << "" << "#/KesvanApp";
    QTest::newRow("Hausrechner nichts gespeichert") << "Kesvan" << true << "" << "#/Kesvan-26.10-Qt5";
    QTest::newRow("Hausrechner gespeichert") << "Kesvan" << true << "@/alt/Kesvan" << "@/alt/Kesvan-26.10-Qt5";
    // Differs from the row "gespeichert entfernt": the missing folder is no reason to fall back to
    // the default here, and "@/weg/Kesvan" becomes "@/weg/Kesvan-26.10-Qt5".
    QTest::newRow("Hausrechner gespeichert entfernt") << "Kesvan" << true << "@/weg/Kesvan" << "@/weg/Kesvan-26.10-Qt5";
    QTest::newRow("Hausrechner Kordo") << "PelmoraKordo" << true << "" << "#/PelmoraKordo-26.10-Qt5";
}

void TestSetupVerzeichnisse::targetDirectory()
{
    QFETCH(QString, produkt);
    QFETCH(bool, hausrechner);
    QFETCH(QString, gespeichert);
    QFETCH(QString, ergebnis);

    // Creates what the rows call saved and present. Nothing creates "weg", so the paths below it
    // stand for a folder that was removed.
    baue(pfad(), {QStringLiteral("alt/Kesvan/"), QStringLiteral("alt/datei")});
    MitTestPlattform plattform;
    plattform->programmOrdner = pfad(QStringLiteral("programme"));
    gespeichert.replace(QLatin1Char('@'), pfad());
    // Neither "programme" nor "Vellgrund" is created here, so a default directory has to be
    // returned although it does not exist yet.
    ergebnis.replace(QLatin1Char('@'), pfad()).replace(QLatin1Char('#'), pfad(QStringLiteral("programme/Vellgrund")));

    Tz::setTzOfficeForTesting(hausrechner);
    QCOMPARE(SetupVerzeichnisse::getTargetDirectory(produkt, gespeichert, release), ergebnis);
}

// The count includes the folder itself: 0 stands for a folder that is not there and 1 for an empty
// one. The progress ranges in the copy and removal tests rest on this count.
void TestSetupVerzeichnisse::zaehlen()
{
    QCOMPARE(SetupVerzeichnisse::countDirectoryEntries(QDir(pfad(QStringLiteral("fehlt")))), 0);
    baue(pfad(QStringLiteral("leer")), {QStringLiteral("./")});
    QCOMPARE(SetupVerzeichnisse::countDirectoryEntries(QDir(pfad(QStringLiteral("leer")))), 1);

    // Covers what could falsify the count: mixed case, hidden entries on two levels, an empty
    // folder, a link to a file, one to a folder and one to nothing. "unter/.versteckt/d.txt" is
    // not counted either, because its folder is hidden.
    baue(pfad(QStringLiteral("baum")),
         {QStringLiteral("a.txt"), QStringLiteral("B.txt"), QStringLiteral("unter/c.txt"), QStringLiteral("unter/tief/"),
          QStringLiteral(".versteckt"), QStringLiteral("unter/.versteckt/d.txt"),
          QStringLiteral("verweis -> a.txt"), QStringLiteral("ordnerverweis -> unter"),
          QStringLiteral("kaputt -> nirgends")});
    // The folder, three files, two sub-folders and three links; hidden ones
    // are not counted and a link to a folder is one entry.
    QCOMPARE(SetupVerzeichnisse::countDirectoryEntries(QDir(pfad(QStringLiteral("baum")))), 9);
    QStringList namen;
    for (const SetupDateinamen::Eintrag &eintrag : SetupVerzeichnisse::getEintraege(pfad(QStringLiteral("baum"))))
        namen.append(eintrag.name);
    // getEintraege() lists one level, without hidden entries but with the broken link. The order
    // ignores case: "a.txt" stands before "B.txt", which a sort by character code would turn
    // round.
    QCOMPARE(namen, (QStringList{QStringLiteral("a.txt"), QStringLiteral("B.txt"), QStringLiteral("kaputt"),
                                 QStringLiteral("ordnerverweis"), QStringLiteral("unter"), QStringLiteral("verweis")}));
}

// Covers a full copy: which entries arrive, what the links look like afterwards, that the content
// is right and that nothing outside the source changes.
void TestSetupVerzeichnisse::kopieren()
{
    // Is the target of the absolute link "raus". If links were followed, "geheim.txt" would turn
    // up in the copy.
    baue(pfad(QStringLiteral("draussen")), {QStringLiteral("geheim.txt")});
    baue(pfad(QStringLiteral("quelle")),
         {QStringLiteral("bin/kesvan.exe"), QStringLiteral("bin/plugins/"), QStringLiteral("daten/leer/"),
          QStringLiteral("daten/liste.csv"), QStringLiteral(".versteckt"), QStringLiteral("daten/.cache/x"),
          QStringLiteral("bin/start -> kesvan.exe"), QStringLiteral("bin/daten -> ../daten"),
          QStringLiteral("raus -> ") + pfad(QStringLiteral("draussen")), QStringLiteral("kaputt -> nirgends"),
          QStringLiteral("daten/schleife -> .")});

    // Neither "ziel" nor "ziel/neu" exists yet, so the copy has to create the parent folders as
    // well. Hidden entries are not copied: ".versteckt" and "daten/.cache" are missing from the
    // expected list, while the empty folders are in it.
    QVERIFY(SetupVerzeichnisse::copyDirectory(QDir(pfad(QStringLiteral("quelle"))), QDir(pfad(QStringLiteral("ziel/neu/Kesvan")))));
    // Links are copied as they read, never followed: the loop is not
    // entered and nothing of the folder outside comes in.
    QCOMPARE(inhalt(pfad(QStringLiteral("ziel/neu/Kesvan"))),
             (QStringList{QStringLiteral("bin/"), QStringLiteral("bin/daten -> ../daten"),
                          QStringLiteral("bin/kesvan.exe"), QStringLiteral("bin/plugins/"),
                          QStringLiteral("bin/start -> kesvan.exe"), QStringLiteral("daten/"),
                          QStringLiteral("daten/leer/"), QStringLiteral("daten/liste.csv"),
                          QStringLiteral("daten/schleife -> ."), QStringLiteral("kaputt -> nirgends"),
                          QStringLiteral("raus -> ") + pfad(QStringLiteral("draussen"))}));
    QFile kopie(pfad(QStringLiteral("ziel/neu/Kesvan/daten/liste.csv")));
    QVERIFY(kopie.open(QIODevice::ReadOnly));
    // baue() wrote the path within the source into the file, so this shows that the content came
    // along and not just the name.
    QCOMPARE(kopie.readAll(), QByteArray("daten/liste.csv"));
    QCOMPARE(inhalt(pfad(QStringLiteral("draussen"))), QStringList{QStringLiteral("geheim.txt")});

    // A second copy into the same target stops at the first file that is there.
    QVERIFY(!SetupVerzeichnisse::copyDirectory(QDir(pfad(QStringLiteral("quelle"))), QDir(pfad(QStringLiteral("ziel/neu/Kesvan")))));
}

void TestSetupVerzeichnisse::kopierenMitFortschritt()
{
    // Has an empty folder and a link beside the files, since both have to advance the bar by one
    // for the end value to reach the maximum.
    baue(pfad(QStringLiteral("quelle")),
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("unter/c"), QStringLiteral("unter/leer/"),
          QStringLiteral("verweis -> a")});
    WidWizInstall page;
    QVERIFY(SetupVerzeichnisse::copyDirectory(QDir(pfad(QStringLiteral("quelle"))), QDir(pfad(QStringLiteral("ziel"))), &page));
    // Range: the folder and six entries; full at the end.
    QCOMPARE(page.getProgressMaximum(), 7);
    QCOMPARE(page.getProgressValue(), 7);

    // The next copy sets only its range: the bar goes on from where it was.
    baue(pfad(QStringLiteral("leer")), {QStringLiteral("./")});
    // Stands in for a range left by an earlier step. The value stays at 7, so the copy below
    // starts with a bar that is not at zero and must still end at 1 of 1.
    page.setProgressRange(10);
    QCOMPARE(page.getProgressValue(), 7);
    QVERIFY(SetupVerzeichnisse::copyDirectory(QDir(pfad(QStringLiteral("leer"))), QDir(pfad(QStringLiteral("ziel2"))), &page));
    QVERIFY(QFileInfo(pfad(QStringLiteral("ziel2"))).isDir());
    QCOMPARE(page.getProgressMaximum(), 1);
    QCOMPARE(page.getProgressValue(), 1);

    // A failed copy does not claim to be complete: the bar stops where the copy did.
    page.setProgressRange(50);
    // "ziel" still holds "a" from the first copy, so this one fails on a file that exists.
    QVERIFY(!SetupVerzeichnisse::copyDirectory(QDir(pfad(QStringLiteral("quelle"))), QDir(pfad(QStringLiteral("ziel"))), &page));
    QVERIFY(page.getProgressValue() < page.getProgressMaximum());
}

// The last column is what the target folder holds after the failure. An empty list also fits a
// target that was never created or is a plain file, because inhalt() gives nothing for either.
void TestSetupVerzeichnisse::kopierFehler_data()
{
    QTest::addColumn<QString>("quelle");
    QTest::addColumn<QString>("ziel");
    QTest::addColumn<QStringList>("zielDanach");

    QTest::newRow("Quelle fehlt") << "fehlt" << "ziel" << QStringList();
    QTest::newRow("Datei schon da") << "quelle" << "voll" << QStringList{"a", "b", "unter/", "unter/c"};
    QTest::newRow("Ziel ist Datei") << "quelle" << "datei" << QStringList();
    QTest::newRow("Ziel unter Datei") << "quelle" << "datei/Kesvan" << QStringList();
    // "a" is copied, "b" cannot be read and "c" is no longer tried. "b" may not be left in the
    // target as an empty or partial file either.
    QTest::newRow("Datei nicht lesbar") << "gesperrt" << "ziel" << QStringList{"a"};
    // The folder "innen" is created in the target before reading its source fails, so it stays
    // behind empty.
    QTest::newRow("Ordner nicht lesbar") << "ordnergesperrt" << "ziel" << QStringList{"innen/"};
    QTest::newRow("Ziel nicht beschreibbar") << "quelle" << "zu/Kesvan" << QStringList();
    // The copy must refuse this before it creates anything, or it would find its own target while
    // walking the source. The comparison of the whole tree in kopierFehler() would show even an
    // empty new folder.
    QTest::newRow("Ziel in der Quelle") << "quelle" << "quelle/unter/Kesvan" << QStringList();
    QTest::newRow("Ziel gleich Quelle") << "quelle" << "quelle" << QStringList{"a", "b", "unter/", "unter/c"};
}

void TestSetupVerzeichnisse::kopierFehler()
{
    QFETCH(QString, quelle);
    QFETCH(QString, ziel);
    QFETCH(QStringList, zielDanach);

    // Builds the sources and targets of all rows at once, so a row needs nothing but the two
    // names. The permissions are taken away afterwards, since baue() could not write into closed
    // folders.
    baue(pfad(), {QStringLiteral("quelle/a"), QStringLiteral("quelle/b"), QStringLiteral("quelle/unter/c"),
                  QStringLiteral("voll/unter/c"), QStringLiteral("voll/a"), QStringLiteral("voll/b"), QStringLiteral("datei"),
                  QStringLiteral("gesperrt/a"), QStringLiteral("gesperrt/b"), QStringLiteral("gesperrt/c"),
                  QStringLiteral("ordnergesperrt/innen/x"), QStringLiteral("zu/")});
    QFile::setPermissions(pfad(QStringLiteral("gesperrt/b")), QFileDevice::Permissions());
    QFile::setPermissions(pfad(QStringLiteral("ordnergesperrt/innen")), QFileDevice::Permissions());
    QFile::setPermissions(pfad(QStringLiteral("zu")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Taken after the permissions were changed and outside the OhneDateiRechte block, as is the
    // list it is compared with. Both are thus read with the same rights, and a closed folder looks
    // the same in each.
    const QStringList vorher = inhalt(pfad());

    // Starts with the value the test does not accept, so it passes only if the call really
    // returned false.
    bool ergebnis = true;
    {
        OhneDateiRechte ohneRechte;
        // If the permission bits have no effect, the locked rows would say nothing about the copy.
        // The test then fails with this message instead of with a misleading result.
        QVERIFY2(OhneDateiRechte::wirkt(pfad()), "the permission bits cannot be tested here");
        ergebnis = SetupVerzeichnisse::copyDirectory(QDir(pfad(quelle)), QDir(pfad(ziel)));
    }
    QVERIFY(!ergebnis);
    // The walk stops at the first failure; what was copied before stays.
    QCOMPARE(inhalt(pfad(ziel)), zielDanach);
    // With "ziel" as the target a new folder may appear. In the other rows nothing at all may
    // change, neither in the source nor in the target nor beside them.
    if (ziel != QLatin1String("ziel"))
        QCOMPARE(inhalt(pfad()), vorher);
    QFile datei(pfad(QStringLiteral("datei")));
    QVERIFY(datei.open(QIODevice::ReadOnly));
    // The list of names cannot show that a file was overwritten. Two rows use "datei" as the
    // target or as part of its path, so its content is checked as well.
    QCOMPARE(datei.readAll(), QByteArray("datei"));
}

// "behalten" asks to keep the folder itself and remove just its content. "failedName" is the bare
// name of the entry that could not go, such as "x" for "eins/zwei/zu/x". The suffixes "!" and "#"
// are explained in entfernen().
void TestSetupVerzeichnisse::entfernen_data()
{
    QTest::addColumn<QStringList>("baum");
    QTest::addColumn<bool>("behalten");
    QTest::addColumn<bool>("ergebnis");
    QTest::addColumn<QString>("failedName");
    QTest::addColumn<QStringList>("danach");

    const QStringList baum = {"a", "b", "c", "eins/d", "zwei/e", "zwei/leer/"};
    QTest::newRow("geleert") << baum << true << true << "" << QStringList{};
    QTest::newRow("entfernt") << baum << false << true << "" << QStringList{};
    // On Unix, deleting a file needs write permission on its folder and not on the file, so this
    // one must go like any other.
    QTest::newRow("schreibgeschuetzte Datei") << QStringList{"a", "nurlesen!"} << false << true << ""
                                              << QStringList{};
    // All or nothing: an entry that cannot go keeps the whole tree as it was.
    QTest::newRow("Datei in gesperrtem Ordner")
        << QStringList{"a", "eins/b", "zu/x", "zu#", "z"} << true << false << "x"
        << QStringList{"a", "eins/", "eins/b", "z", "zu/", "zu/x"};
    // The obstacle lies three levels down while "a" lies at the top. A removal that deleted as it
    // walked would have taken "a" before it got there, so the whole tree has to be checked first.
    QTest::newRow("tief gesperrt")
        << QStringList{"a", "eins/zwei/zu/x", "eins/zwei/zu#"} << false << false << "x"
        << QStringList{"a", "eins/", "eins/zwei/", "eins/zwei/zu/", "eins/zwei/zu/x"};
    // The entry that fails may be a folder too, and it is then reported by its name without a
    // slash.
    QTest::newRow("Ordner in gesperrtem Ordner")
        << QStringList{"zu/leer/", "zu#"} << true << false << "leer" << QStringList{"zu/", "zu/leer/"};
    QTest::newRow("versteckte Eintraege gesperrt")
        << QStringList{".a", "eins/.b", "zu/.x", "zu#"} << false << false << ".x"
        << QStringList{".a", "eins/", "eins/.b", "zu/", "zu/.x"};
    // Hidden entries go with the rest; the folder is reported removed only when it is gone.
    QTest::newRow("versteckte Datei im Unterordner")
        << QStringList{"a", "eins/.versteckt", "zwei/b"} << true << true << "" << QStringList{};
    QTest::newRow("versteckte Datei oben") << QStringList{"a", ".versteckt", ".ordner/.x"} << false << true << ""
                                           << QStringList{};
    QTest::newRow("Thumbs.db ueberall")
        << QStringList{"Thumbs.db", "eins/Thumbs.db", "zwei/drei/Thumbs.db", "zwei/drei/f"} << false << true << ""
        << QStringList{};
}

void TestSetupVerzeichnisse::entfernen()
{
    QFETCH(QStringList, baum);
    QFETCH(bool, behalten);
    QFETCH(bool, ergebnis);
    QFETCH(QString, failedName);
    QFETCH(QStringList, danach);

    // "name!" is a file without write permission, "name#" closes the folder name.
    QStringList gesperrt;
    QStringList nurLesen;
    QStringList eintraege;
    // Splits the markers from the names: "zu#" puts "zu" on the list of folders to close,
    // "nurlesen!" puts "nurlesen" on the read-only one. A name with "#" creates nothing, so
    // another entry such as "zu/x" has to create that folder.
    for (const QString &eintrag : baum) {
        if (eintrag.endsWith(QLatin1Char('#')))
            gesperrt.append(eintrag.chopped(1));
        else if (eintrag.endsWith(QLatin1Char('!')))
            nurLesen.append(eintrag.chopped(1));
        else
            eintraege.append(eintrag);
    }
    const QString ordner = pfad(QStringLiteral("Kesvan"));
    baue(ordner, eintraege + nurLesen);
    baue(ordner, {QStringLiteral("./")});
    for (const QString &name : nurLesen)
        QFile::setPermissions(ordner + QLatin1Char('/') + name, QFileDevice::ReadOwner);
    // The folder can still be listed and entered, but nothing in it can be deleted. This has to
    // follow baue(), which needs write permission to fill it.
    for (const QString &name : gesperrt)
        QFile::setPermissions(ordner + QLatin1Char('/') + name, QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    QString fehler;
    bool entfernt = false;
    {
        OhneDateiRechte ohneRechte;
        QVERIFY2(OhneDateiRechte::wirkt(pfad()), "the permission bits cannot be tested here");
        entfernt = SetupVerzeichnisse::removeDirectory(QDir(ordner), behalten, fehler);
    }
    QCOMPARE(entfernt, ergebnis);
    QCOMPARE(fehler, failedName);
    QCOMPARE(inhalt(ordner), danach);
    // The folder is there afterwards in two cases: it was to be kept, or the removal failed, which
    // the rows show by a "danach" that is not empty.
    QCOMPARE(QFileInfo(ordner).isDir(), behalten || !danach.isEmpty());

    // A folder that is not there is no failure and names nothing.
    QString nichts;
    // Uses a fresh string, so an error name left over from the row cannot be mistaken for one set
    // by this call.
    QVERIFY(SetupVerzeichnisse::removeDirectory(QDir(pfad(QStringLiteral("fehlt"))), false, nichts));
    QVERIFY(nichts.isEmpty());
}

// Differs from the locked rows of entfernen(): everything inside could be deleted, and just the
// last step, taking the folder out of its parent, is impossible.
void TestSetupVerzeichnisse::entfernenOrdnerBleibt()
{
    // The folder's own folder refuses its removal: nothing inside goes
    // either, and the removal says so instead of reporting it removed.
    const QString ordner = pfad(QStringLiteral("eltern/Kesvan"));
    baue(ordner, {QStringLiteral("a"), QStringLiteral(".b"), QStringLiteral("eins/c")});
    const QStringList vorher = inhalt(ordner);
    // Removing "Kesvan" changes its parent "eltern", which is therefore the folder that loses its
    // write permission.
    QVERIFY(QFile::setPermissions(pfad(QStringLiteral("eltern")), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QString fehler;
    bool entfernt = true;
    {
        OhneDateiRechte ohneRechte;
        QVERIFY2(OhneDateiRechte::wirkt(pfad()), "the permission bits cannot be tested here");
        entfernt = SetupVerzeichnisse::removeDirectory(QDir(ordner), false, fehler);
    }
    QVERIFY(!entfernt);
    // The obstacle is the folder itself, so its own name is reported and not that of an entry in
    // it.
    QCOMPARE(fehler, QStringLiteral("Kesvan"));
    QCOMPARE(inhalt(ordner), vorher);

    // Kept, the folder may stay where it is: its content goes.
    {
        OhneDateiRechte ohneRechte;
        // Cleared because the first call left "Kesvan" in it, and the check below expects an empty
        // string.
        fehler.clear();
        // Same tree and same permissions, with the second argument changed. The parent is not
        // touched now, so its missing write permission no longer matters, and the hidden ".b" goes
        // as well.
        entfernt = SetupVerzeichnisse::removeDirectory(QDir(ordner), true, fehler);
    }
    QVERIFY(entfernt);
    QVERIFY(fehler.isEmpty());
    QCOMPARE(inhalt(ordner), QStringList());
}

// Removing a tree has to delete the links and leave alone what they point to, whether they are
// absolute, relative, broken or lead back into the tree.
void TestSetupVerzeichnisse::entfernenLinks()
{
    baue(pfad(QStringLiteral("draussen")), {QStringLiteral("wichtig.txt"), QStringLiteral("unter/auch.txt")});
    const QString draussen = pfad(QStringLiteral("draussen"));
    // "bin/relativ" starts in "Kesvan/bin", so "../../draussen/unter" leads to the outer folder.
    // "bin/schleife" points back to "Kesvan" and would never end if it were followed.
    baue(pfad(QStringLiteral("Kesvan")),
         {QStringLiteral("a"), QStringLiteral("ordner -> ") + draussen,
          QStringLiteral("datei -> ") + draussen + QStringLiteral("/wichtig.txt"),
          QStringLiteral("bin/relativ -> ../../draussen/unter"), QStringLiteral("kaputt -> nirgends"),
          QStringLiteral("bin/schleife -> ..")});
    // A folder given as a file is no folder: nothing happens to it.
    QString fehler;
    // The path exists but is no folder. The call reports success, as for a missing folder, and
    // must not delete the file.
    QVERIFY(SetupVerzeichnisse::removeDirectory(QDir(draussen + QStringLiteral("/wichtig.txt")), false, fehler));
    QVERIFY(QFileInfo(draussen + QStringLiteral("/wichtig.txt")).isFile());

    QVERIFY(SetupVerzeichnisse::removeDirectory(QDir(pfad(QStringLiteral("Kesvan"))), false, fehler));
    QVERIFY(fehler.isEmpty());
    QVERIFY(!QFileInfo::exists(pfad(QStringLiteral("Kesvan"))));
    // Compares the whole outer folder, since a link that was followed could have emptied it
    // through any of three ways: "ordner", "datei" or "bin/relativ".
    QCOMPARE(inhalt(draussen),
             (QStringList{QStringLiteral("unter/"), QStringLiteral("unter/auch.txt"), QStringLiteral("wichtig.txt")}));
}

// "liste" is the text of the record: a head line with the product, then one path per line, with a
// slash after folders. "bleibt" names what must be left over because the record does not list it.
void TestSetupVerzeichnisse::installationEntfernen_data()
{
    QTest::addColumn<QStringList>("baum");
    QTest::addColumn<QString>("liste");
    QTest::addColumn<QStringList>("bleibt");

    const QString kopf = QStringLiteral("#Vellgrund-Setup PelmoraKordo\n");
    QTest::newRow("nur die Installation")
        << QStringList{"bin/prog", "data/x"} << kopf + "bin/\nbin/prog\ndata/\ndata/x\n" << QStringList{};
    // "bin/" is in the record but still holds "eigen", so it cannot go. The result names
    // "bin/eigen" and not "bin/", while the empty folder "leer/" is named itself because nothing
    // recorded it.
    QTest::newRow("eigene Dateien bleiben")
        << QStringList{"bin/prog", "bin/eigen", ".versteckt", "notizen.txt", "leer/"}
        << kopf + "bin/\nbin/prog\n" << QStringList{".versteckt", "bin/eigen", "leer/", "notizen.txt"};
    // What the record says never reaches out of the folder.
    QTest::newRow("Wege hinaus") << QStringList{"bin/prog", "aussen -> ../draussen"}
                                 << kopf + "bin/\nbin/prog\n../draussen/wichtig.txt\n/etc/x\naussen/wichtig.txt\n"
                                 << QStringList{"aussen"};
}

void TestSetupVerzeichnisse::installationEntfernen()
{
    QFETCH(QStringList, baum);
    QFETCH(QString, liste);
    QFETCH(QStringList, bleibt);

    // The target of the three ways out in the last row: by "..", by an absolute path and through
    // the link "aussen". The file has to survive them all.
    baue(pfad(QStringLiteral("draussen")), {QStringLiteral("wichtig.txt")});
    const QString ordner = pfad(QStringLiteral("PelmoraKordo"));
    baue(ordner, baum);
    // Written after baue(), into the folder it describes. The removal finds it there by its fixed
    // name; it is not passed in.
    QFile datei(ordner + QStringLiteral("/Installation.lst"));
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.write(liste.toUtf8());
    datei.close();

    QStringList geblieben;
    QStringList geloescht;
    QString fehler;
    // The null pointer stands where the other calls pass a page, so this also covers a run without
    // one. The last argument collects the names that were deleted.
    QVERIFY(SetupVerzeichnisse::entferneInstallation(QDir(ordner), geblieben, fehler, nullptr, &geloescht));
    QVERIFY(fehler.isEmpty());
    QCOMPARE(geblieben, bleibt);
    // The product folder goes as well once nothing is left in it, and stays as soon as one entry
    // does.
    QCOMPARE(QFileInfo(ordner).isDir(), !bleibt.isEmpty());
    QVERIFY(!QFileInfo::exists(ordner + QStringLiteral("/Installation.lst")));
    QVERIFY(!QFileInfo::exists(ordner + QStringLiteral("/bin/prog")));
    // The record does not list itself, but it is deleted too and has to appear among the deleted
    // names.
    QVERIFY(geloescht.contains(QStringLiteral("Installation.lst")));
    QCOMPARE(inhalt(pfad(QStringLiteral("draussen"))), QStringList{QStringLiteral("wichtig.txt")});
}

void TestSetupVerzeichnisse::entfernenMitFortschritt()
{
    // Ten entries below the folder: six files, four folders.
    baue(pfad(QStringLiteral("Kesvan")),
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("eins/c"), QStringLiteral("eins/d"),
          QStringLiteral("zwei/drei/e"), QStringLiteral("zwei/f"), QStringLiteral("vier/")});
    WidWizUninstall page;
    QString fehler;
    QVERIFY(SetupVerzeichnisse::removeDirectory(QDir(pfad(QStringLiteral("Kesvan"))), false, fehler, &page));
    // Ten entries and the folder itself make 11. The bar counts down here, unlike the one for
    // copying: 11 less ten removed entries leaves 1, and removing the folder does not take that
    // last step.
    QCOMPARE(page.getProgressMaximum(), 11);
    // Down by one for each file and each sub-folder.
    QCOMPARE(page.getProgressValue(), 1);
    QVERIFY(!QFileInfo::exists(pfad(QStringLiteral("Kesvan"))));

    // The count of the next removal starts full again.
    baue(pfad(QStringLiteral("PostgreSQL")), {QStringLiteral("a"), QStringLiteral("b")});
    QVERIFY(SetupVerzeichnisse::removeDirectory(QDir(pfad(QStringLiteral("PostgreSQL"))), true, fehler, &page));
    // Two files and the folder make 3, and two removals leave 1. The value has to be set to full
    // first, since the bar still stood at 1 from the removal before.
    QCOMPARE(page.getProgressMaximum(), 3);
    QCOMPARE(page.getProgressValue(), 1);
    QVERIFY(QFileInfo(pfad(QStringLiteral("PostgreSQL"))).isDir());
}

// What a mark lets the assistant delete without asking (the rest of a run
// that was cut off beside the product folder, an uninstaller's copy that was
// killed) may hold files a user put there: the log names every entry that
// went, each on a line of its own, as after "Löschen und installieren".
void TestSetupVerzeichnisse::markiertGeloescht_data()
{
    QTest::addColumn<QString>("ordner");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<QStringList>("eintraege");

    // The last name holds a real backslash followed by the letter n, not a line break. It checks
    // that such a name is logged in the form that getLesbar() gives it.
    QTest::newRow("rest of a run beside the product folder")
        << QStringLiteral("ziel/.PelmoraKordo.neu-4194305-0")
        << QStringLiteral("Aus dem Rest eines früheren Laufs gelöscht")
        << QStringList{QStringLiteral("bin/pelmorakordo"), QStringLiteral("wichtig.txt"),
                       QStringLiteral("Belege/kunden.csv"), QStringLiteral("a\\nb")};
    QTest::newRow("uninstaller's copy in the temporary folder")
        << QStringLiteral("tmp/Vellgrund/0815-kopie")
        << QStringLiteral("Aus der Kopie eines Uninstallers gelöscht")
        << QStringList{QStringLiteral("PelmoraKordo/uninstall"), QStringLiteral("PelmoraKordo/kassenbuch.csv")};
}

void TestSetupVerzeichnisse::markiertGeloescht()
{
    QFETCH(QString, ordner);
    QFETCH(QString, titel);
    QFETCH(QStringList, eintraege);

    const QString weg = pfad(ordner);
    baue(weg, eintraege);
    // The folder name of the row selects the case: below "ziel/" it is the rest of a cut-off run,
    // otherwise an uninstaller's copy. The two are marked and cleared by different functions.
    const bool rest = ordner.startsWith(QLatin1String("ziel/"));
    const QString ziel = pfad(QStringLiteral("ziel/PelmoraKordo"));
    if (rest) {
        baue(ziel, {QStringLiteral("bin/pelmorakordo")});
        // Marked by a run whose process is gone: no process has an id that high.
        QVERIFY(SetupVerzeichnisse::markiereDaneben(weg, QDir(ziel), QStringLiteral("neu"), QStringLiteral("4194305-1")));
    } else {
        // A copy is marked by a file inside it that holds the process id. The id has to belong to
        // no running process, or the copy would count as being in use.
        QFile marke(weg + QLatin1Char('/') + SetupLauf::getKopieMarke());
        QVERIFY(marke.open(QIODevice::WriteOnly));
        marke.write("4194305\n");
    }
    // Read after the mark was set, so it holds the folders and whatever the mark added inside as
    // well as the files of the row. All of them have to be named in the log.
    const QStringList vorher = inhalt(weg);
    QVERIFY(vorher.size() > eintraege.size());

    const QByteArray tmpVorher = qgetenv("TMPDIR");
    // raeumeAlteKopienAuf() is given no folder to search; it looks in the temporary folder, which
    // this variable moves into the test's own tree. Copies lying in the real one are thereby left
    // alone.
    qputenv("TMPDIR", QFile::encodeName(pfad(QStringLiteral("tmp"))));
    // Has to exist before the clean-up starts, since the lines to check are written during it.
    const LogMitschnitt log;
    if (rest)
        QVERIFY(SetupVerzeichnisse::raeumeResteAuf(QDir(ziel)).isEmpty());
    else
        SetupLauf::raeumeAlteKopienAuf(QString());
    // Put back before the checks below, because a failing one returns at once and would leave the
    // variable pointing into a deleted folder.
    qputenv("TMPDIR", tmpVorher);

    QVERIFY(!QFileInfo::exists(weg));
    const QString protokoll = log.text();
    for (const QString &eintrag : vorher)
        QVERIFY2(protokoll.contains(QStringLiteral("{info} %1: %2/%3\n")
                                        .arg(titel, weg, SetupDateinamen::getLesbar(eintrag))),
                 qPrintable(eintrag + QStringLiteral(" is not named in:\n") + protokoll));
    // The loop above finds missing lines; this count finds surplus ones, such as an entry logged
    // twice or a name that was not in the folder.
    QCOMPARE(protokoll.count(titel), vorher.size());
}

// The new folder of a run cut off after it had moved files of the user's
// into it (its record lists the installation's files and notes the one it
// renamed, which stood where the client brings a file of that name): the
// user's files go back where they were, the renamed one under its own name
// again, and the caller learns what went back as the user reads it. The
// product folder is made again when the user removed it meanwhile (it looked
// empty), but not for a folder that holds nothing of the user's; a name
// taken meanwhile keeps the renamed file under its new name. Nothing of the
// run stays beside the product folder.
void TestSetupVerzeichnisse::resteZurueckgelegt_data()
{
    QTest::addColumn<QStringList>("imRest");
    QTest::addColumn<QStringList>("imZiel"); // empty: the product folder is gone
    QTest::addColumn<QStringList>("danach"); // empty: the product folder is still gone
    QTest::addColumn<QStringList>("zurueckgelegt");

    // resteZurueckgelegt() picks exactly these four names out of the row with a fixed pattern and
    // writes them into the record. A name added here has to be added to the pattern too, or it
    // would count as a file of the user's.
    const QStringList paket{QStringLiteral("bin/"), QStringLiteral("bin/pelmorakordo"), QStringLiteral("data/"),
                            QStringLiteral("data/iso.csv")};
    // None of these is listed as installed. "data/iso.csv.bisher" is the file that was called
    // "data/iso.csv" until the package brought its own.
    const QStringList eigene{QStringLiteral("Belege/"), QStringLiteral("Belege/2025.pdf"), QStringLiteral("bin/notiz.txt"),
                             QStringLiteral("data/iso.csv.bisher")};
    // The package's "data/iso.csv" is dropped with the rest, and the ".bisher" file returns under
    // that name. "Belege/" is reported as one entry because the folder is the user's, while "bin/"
    // belongs to the package and is gone through file by file.
    QTest::newRow("product folder there") << paket + eigene << QStringList{QStringLiteral("bin/"), QStringLiteral("data/")}
                                          << QStringList{QStringLiteral("Belege/"), QStringLiteral("Belege/2025.pdf"),
                                                         QStringLiteral("bin/"), QStringLiteral("bin/notiz.txt"),
                                                         QStringLiteral("data/"), QStringLiteral("data/iso.csv")}
                                          << QStringList{QStringLiteral("Belege/"), QStringLiteral("bin/notiz.txt"),
                                                         QStringLiteral("data/iso.csv")};
    QTest::newRow("product folder removed meanwhile")
        << paket + eigene << QStringList()
        << QStringList{QStringLiteral("Belege/"), QStringLiteral("Belege/2025.pdf"), QStringLiteral("bin/"),
                       QStringLiteral("bin/notiz.txt"), QStringLiteral("data/"), QStringLiteral("data/iso.csv")}
        << QStringList{QStringLiteral("Belege/"), QStringLiteral("bin/notiz.txt"), QStringLiteral("data/iso.csv")};
    // "data/iso.csv" exists in the product folder and must not be overwritten, so the user's older
    // file stays "data/iso.csv.bisher" and is reported by that name.
    QTest::newRow("the renamed one's name taken meanwhile")
        << paket + eigene << QStringList{QStringLiteral("data/"), QStringLiteral("data/iso.csv")}
        << QStringList{QStringLiteral("Belege/"), QStringLiteral("Belege/2025.pdf"), QStringLiteral("bin/"),
                       QStringLiteral("bin/notiz.txt"), QStringLiteral("data/"), QStringLiteral("data/iso.csv"),
                       QStringLiteral("data/iso.csv.bisher")}
        << QStringList{QStringLiteral("Belege/"), QStringLiteral("bin/notiz.txt"), QStringLiteral("data/iso.csv.bisher")};
    QTest::newRow("nothing of the user's, product folder gone") << paket << QStringList() << QStringList()
                                                                  << QStringList();
}

void TestSetupVerzeichnisse::resteZurueckgelegt()
{
    QFETCH(QStringList, imRest);
    QFETCH(QStringList, imZiel);
    QFETCH(QStringList, danach);
    QFETCH(QStringList, zurueckgelegt);

    const QString ziel = pfad(QStringLiteral("ziel/PelmoraKordo"));
    const QString rest = pfad(QStringLiteral("ziel/.PelmoraKordo.neu-4194305-0"));
    baue(rest, imRest);
    // The record as the run wrote it: the package, and the rename noted before it was made.
    QVERIFY(SetupVerzeichnisse::schreibeInstallationsListe(QDir(rest), QStringLiteral("PelmoraKordo"),
                                                           imRest.filter(QRegularExpression(QStringLiteral("^(bin/|bin/pelmorakordo|data/|data/iso\\.csv)$")))));
    {
        // The block closes the file at its end, so the added line is on the disk before the
        // clean-up reads the record.
        QFile liste(rest + QStringLiteral("/Installation.lst"));
        QVERIFY(liste.open(QIODevice::Append));
        // The note gives the new name alone; the old one follows from it by dropping ".bisher". It
        // starts with a slash, which the relative paths of the installed files do not.
        liste.write("/umbenannt data/iso.csv.bisher\n");
    }
    QVERIFY(SetupVerzeichnisse::markiereDaneben(rest, QDir(ziel), QStringLiteral("neu"), QStringLiteral("4194305-1")));
    // An empty list creates nothing, not even the folder, and that is how the rows get a missing
    // product folder. The next line makes sure of this starting point.
    baue(ziel, imZiel);
    QCOMPARE(QDir(ziel).exists(), !imZiel.isEmpty());

    QStringList gemeldet;
    QVERIFY(SetupVerzeichnisse::raeumeResteAuf(QDir(ziel), &gemeldet).isEmpty());

    QCOMPARE(gemeldet, zurueckgelegt);
    QVERIFY(!QFileInfo::exists(rest));
    // Looks at the parent folder with hidden entries, since the rest's own name starts with a dot.
    // Apart from the product folder nothing may be left there, neither a mark nor a working
    // folder.
    QCOMPARE(QDir(pfad(QStringLiteral("ziel"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             danach.isEmpty() ? QStringList() : QStringList{QStringLiteral("PelmoraKordo")});
    // Without a product folder there are no files to read, and the open() calls below would fail.
    if (danach.isEmpty())
        return;
    QCOMPARE(inhalt(ziel), danach);
    // Each of the user's files with what it held; the renamed one is the user's again.
    QFile notiz(ziel + QStringLiteral("/bin/notiz.txt"));
    QVERIFY(notiz.open(QIODevice::ReadOnly));
    QCOMPARE(notiz.readAll(), QByteArray("bin/notiz.txt"));
    // Shows which file lies under the name, not just that there is one. The user's file still
    // holds "data/iso.csv.bisher", the text baue() gave it, while the package's file would hold
    // "data/iso.csv".
    const QString umbenannt = ziel + (danach.contains(QStringLiteral("data/iso.csv.bisher")) ? QStringLiteral("/data/iso.csv.bisher")
                                                                                             : QStringLiteral("/data/iso.csv"));
    QFile iso(umbenannt);
    QVERIFY(iso.open(QIODevice::ReadOnly));
    QCOMPARE(iso.readAll(), QByteArray("data/iso.csv.bisher"));
}

// The group and the display name differ in more than their words: the last row has
// "Kesvan-26.10-Qt5" as the group but "Kesvan 26.10 Qt5" for display. These are the two separators
// covered by folderName().
void TestSetupVerzeichnisse::uninstallEintrag_data()
{
    QTest::addColumn<bool>("hausrechner");
    QTest::addColumn<QString>("schluessel");
    QTest::addColumn<QString>("programm");
    QTest::addColumn<QString>("anzeigeName");
    QTest::addColumn<QString>("gruppe");
    QTest::addColumn<QString>("anzeige");

    QTest::newRow("Kesvan") << false << "Kesvan" << "kesvan.exe" << "Kesvan" << "Kesvan" << "Kesvan";
    QTest::newRow("Kordo") << false << "PelmoraKordo" << "pelmorakordo.exe" << "Pelmora kordo" << "PelmoraKordo"
                           << "Pelmora kordo";
    QTest::newRow("Kesvan Hausrechner") << true << "Kesvan" << "kesvan.exe" << "Kesvan" << "Kesvan-26.10-Qt5"
                                        << "Kesvan 26.10 Qt5";
}

void TestSetupVerzeichnisse::uninstallEintrag()
{
    QFETCH(bool, hausrechner);
    QFETCH(QString, schluessel);
    QFETCH(QString, programm);
    QFETCH(QString, anzeigeName);
    QFETCH(QString, gruppe);
    QFETCH(QString, anzeige);

    MitTestPlattform plattform;
    plattform->registryPfad = pfad(QStringLiteral("etc/Vellgrund/Uninstall.ini"));
    plattform->programmOrdner = pfad(QStringLiteral("programme"));
    Tz::setTzOfficeForTesting(hausrechner);
    // A fixed day lets the test expect "20260307" as the installation date. cleanup() does not
    // reset the clock, so this test does so itself, before the first check that could return
    // early.
    TzClock::setJetzt(QDateTime(QDate(2026, 3, 7), QTime(9, 30)));
    const QString verzeichnis = SetupVerzeichnisse::getDefaultDirectory(schluessel);
    // The entry is written just for a folder that has "bin" in it. The second tree has the program
    // at its top level instead and serves as the counter-example.
    baue(verzeichnis, {QStringLiteral("bin/") + programm});
    baue(pfad(QStringLiteral("ohnebin")), {programm});
    {
        // The settings object has to be gone before the file is read back: QSettings writes its
        // changes at the latest when it is destroyed, which the end of this block brings about.
        std::unique_ptr<QSettings> registry(SetupPlattform::openUninstallRegistry(nullptr));
        SetupVerzeichnisse::writeUninstallEntry(registry.get(), schluessel, QDir(verzeichnis), programm, anzeigeName,
                                                release, QStringLiteral("uninstall.exe"));
        // Without a folder "bin" nothing is written, and without a store neither.
        SetupVerzeichnisse::writeUninstallEntry(registry.get(), QStringLiteral("OhneBin"),
                                                QDir(pfad(QStringLiteral("ohnebin"))), programm, anzeigeName, release,
                                                QStringLiteral("uninstall.exe"));
        SetupVerzeichnisse::writeUninstallEntry(nullptr, schluessel, QDir(verzeichnis), programm, anzeigeName, release,
                                                QStringLiteral("uninstall.exe"));
    }
    TzClock::reset();

    // Read back from the file, as the next run of the assistant reads it.
    QSettings gelesen(plattform->registryPfad, QSettings::IniFormat);
    // One single group proves that the calls for "OhneBin" and without a store left nothing
    // behind.
    QCOMPARE(gelesen.childGroups(), QStringList{gruppe});
    gelesen.beginGroup(gruppe);
    // The full list is compared, so a value that writeUninstallEntry() gains or loses has to be
    // changed here too. The order is by character code, hence "URLInfoAbout" before
    // "UninstallString".
    QCOMPARE(gelesen.childKeys(),
             (QStringList{QStringLiteral("DisplayIcon"), QStringLiteral("DisplayName"), QStringLiteral("DisplayVersion"),
                          QStringLiteral("InstallDate"), QStringLiteral("InstallLocation"), QStringLiteral("NoModify"),
                          QStringLiteral("NoRepair"), QStringLiteral("Publisher"), QStringLiteral("URLInfoAbout"),
                          QStringLiteral("UninstallString")}));
    // Paths are stored with the separators of the platform, so the expected text goes through the
    // same conversion.
    QCOMPARE(gelesen.value(QStringLiteral("InstallLocation")).toString(), QDir::toNativeSeparators(verzeichnis));
    QCOMPARE(gelesen.value(QStringLiteral("DisplayIcon")).toString(),
             QDir::toNativeSeparators(verzeichnis + QStringLiteral("/bin/") + programm));
    QCOMPARE(gelesen.value(QStringLiteral("DisplayName")).toString(), anzeige);
    QCOMPARE(gelesen.value(QStringLiteral("InstallDate")).toString(), QStringLiteral("20260307"));
    QCOMPARE(gelesen.value(QStringLiteral("DisplayVersion")).toString(), QStringLiteral("26.10"));
    QCOMPARE(gelesen.value(QStringLiteral("Publisher")).toString(), QStringLiteral("Vellgrund"));
    QCOMPARE(gelesen.value(QStringLiteral("UninstallString")).toString(),
             QDir::toNativeSeparators(verzeichnis + QStringLiteral("/bin/uninstall.exe")));
    // Checks the start of the address and leaves the rest open, so the page may move without
    // breaking the test.
    QVERIFY(gelesen.value(QStringLiteral("URLInfoAbout")).toString().startsWith(QStringLiteral("https://")));
    QCOMPARE(gelesen.value(QStringLiteral("NoModify")).toInt(), 1);
    QCOMPARE(gelesen.value(QStringLiteral("NoRepair")).toInt(), 1);
}

// An entry that is already there, as after an earlier installation, has to be updated value by
// value: clearing the group first would lose what others stored in it.
void TestSetupVerzeichnisse::uninstallEintragBehaeltAndereWerte()
{
    const QString datei = pfad(QStringLiteral("Uninstall.ini"));
    {
        // Closed at the end of the block, so the old values are in the file before
        // writeUninstallEntry() gets to work on it.
        QSettings vorher(datei, QSettings::IniFormat);
        vorher.setValue(QStringLiteral("PelmoraKordo/Comments"), QStringLiteral("vom Administrator"));
        vorher.setValue(QStringLiteral("PelmoraKordo/InstallDate"), QStringLiteral("20200101"));
        vorher.setValue(QStringLiteral("Kesvan/InstallDate"), QStringLiteral("20200101"));
    }
    // The folder "bin" is enough for an entry to be written; the program itself does not have to
    // be in it.
    baue(pfad(QStringLiteral("Kordo")), {QStringLiteral("bin/")});
    {
        QSettings registry(datei, QSettings::IniFormat);
        SetupVerzeichnisse::writeUninstallEntry(&registry, QStringLiteral("PelmoraKordo"), QDir(pfad(QStringLiteral("Kordo"))),
                                                QStringLiteral("pelmorakordo.exe"), QStringLiteral("Pelmora kordo"),
                                                release, QStringLiteral("uninstall.exe"));
    }
    QSettings gelesen(datei, QSettings::IniFormat);
    QCOMPARE(gelesen.value(QStringLiteral("PelmoraKordo/Comments")).toString(), QStringLiteral("vom Administrator"));
    // The old date has to be replaced by today's. No clock is set in this test, so the expected
    // value is taken from TzClock as well.
    QCOMPARE(gelesen.value(QStringLiteral("PelmoraKordo/InstallDate")).toString(),
             TzClock::heute().toString(QStringLiteral("yyyyMMdd")));
    // The group of the other product has to keep its old date, although both stand in the same
    // file.
    QCOMPARE(gelesen.value(QStringLiteral("Kesvan/InstallDate")).toString(), QStringLiteral("20200101"));
}

// The test class with its Q_OBJECT macro is defined in this source file and not in a header, so
// the code that moc generates for it has to be included here, after the class.
QTEST_MAIN(TestSetupVerzeichnisse)
#include "tst_setupverzeichnisse.moc"
