/*
 * Tests what the programs set up around themselves: product kind, data folders, the move out of
 * the old folder, build date, style, translations, the elevated start and the return of freed
 * memory. Much of this is global to the process, such as the product, the application style, the
 * in-house switch and the log, so tests set the product they need and put switches back. Files are
 * written below the home folder, and init() clears the old ones before each test. Log checks
 * remember the number of lines first and then look at the new ones. The memory tests count trims
 * or measure the resident size.
 */
#include "tests/support/adresspruefung.h"
#include "tests/support/testenv.h"
#include "utils/tzclock.h"
#include "utils/tzlog.h"
#include "utils/tzlogfile.h"
#include "utils/tzprogram.h"
#include "utils/tzstil.h"
#include "utils/tzwarten.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

// Program kinds, folders, the move out of the old data folder, the build
// identity, the translation loader, the in-house test and the elevated start.
class TestTzProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void produkt_data();
    void produkt();
    void folders();
    void foldersBesideTheProgram();
    void oldFolderMove_data();
    void oldFolderMove();
    void buildIdentity_data();
    void buildIdentity();
    void programmName();
    void filters();
    void fusionStyle();
    void tzOfficeEintrag_data();
    void tzOfficeEintrag();
    void tzOfficeIsOffOnThisMachine();
    void installTranslation();
    void translationLanguageCode();
    void displayLocaleWithoutLanguageIsGerman_data();
    void displayLocaleWithoutLanguageIsGerman();
    void startAsAdmin();
    // QtTest runs the slots in the order of declaration, so this one comes before the two below
    // although its body stands last. The slot that marks a main loop runs at the very end.
    void speicherZurueck();
    void speicherRueckgabenGezaehlt();
    void speicherVorDerHauptschleife();
};

namespace {

QString home(const QString &pfad)
{
    return QDir::home().filePath(pfad);
}

// Creates missing parent folders too, so that the tables can name nested paths. A failed QVERIFY
// ends this helper, not the calling test.
void schreibe(const QString &pfad, const QByteArray &inhalt = "x")
{
    QVERIFY(QDir().mkpath(QFileInfo(pfad).absolutePath()));
    QFile datei(pfad);
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.write(inhalt);
}

// A file that cannot be opened reads as an empty string. startAsAdmin() relies on that when it
// polls for a file its script has yet to write.
QString lies(const QString &pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(datei.readAll());
}

QStringList logZeilen()
{
    const QString inhalt = lies(TzLogFile::instance()->getDateiPfad());
    // Splitting an empty string would give one empty line, and the first count would be wrong by
    // one.
    return inhalt.isEmpty() ? QStringList() : inhalt.split(QLatin1Char('\n'));
}

} // namespace

void TestTzProgram::initTestCase()
{
    // The product comes first because the log folder lies inside the product's data folder, as
    // folders() shows.
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    Tz::initLog();
}

// QtTest calls this before each data row as well, so the rows of oldFolderMove() cannot see the
// files of the row before.
void TestTzProgram::init()
{
    // Every case starts without old folders and without a client web cache.
    for (const char *name : { "Vellgrund", "Kesvan-Backups", "AppData/Roaming/Vellgrund/PelmoraKordo/webcache" })
        QDir(home(QString::fromLatin1(name))).removeRecursively();
}

void TestTzProgram::produkt_data()
{
    QTest::addColumn<int>("produkt");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("datenOrdner");
    QTest::addColumn<bool>("gui");
    // Words separated by blanks; a function whose word is missing must return false.
    QTest::addColumn<QString>("tests"); // which is-functions are true

    // Version 0 stands for a product without a valid version. Such a kind uses the common folder
    // directly and still counts as a GUI product.
    QTest::newRow("none") << 0 << "" << "0" << "AppData/Roaming/Vellgrund" << true << "";
    QTest::newRow("kesvan") << 1 << "Kesvan" << "26.10" << "AppData/Roaming/Vellgrund/Kesvan" << true << "kesvan";
    // The services share the data folder of Kesvan and are not GUI products.
    QTest::newRow("pelmora service")
        << 2 << "Pelmora-Dienst" << "26.10" << "AppData/Roaming/Vellgrund/Kesvan" << false << "dienst";
    QTest::newRow("client")
        << 3 << "Pelmora kordo" << "26.10" << "AppData/Roaming/Vellgrund/PelmoraKordo" << true << "kordo";
    QTest::newRow("client app")
        << 4 << "Pelmora kordo App" << "26.10" << "AppData/Roaming/Vellgrund/PelmoraKordoApp" << true << "app";
    QTest::newRow("kesvan service") << 5 << "Kesvan-Dienst" << "26.10" << "AppData/Roaming/Vellgrund/Kesvan" << false << "";
    QTest::newRow("job service")
        << 6 << "Kesvan-Jobdienst" << "26.10" << "AppData/Roaming/Vellgrund/Kesvan" << false << "job";
    // The one row with two words: this kind is an app product and also answers to isKesvanApp().
    QTest::newRow("kesvan app")
        << 8 << "Kesvan App" << "26.10" << "AppData/Roaming/Vellgrund/KesvanApp" << true << "app kesvanapp";
    QTest::newRow("kind 12 has no folder") << 12 << "Vellgrund Werkzeug" << "26.10" << "AppData/Roaming/Vellgrund"
                                           << true << "";
    QTest::newRow("setup") << 13 << "Setup" << "0" << "AppData/Roaming/Vellgrund/Setup" << true << "";
    QTest::newRow("kind 14") << 14 << "Kesvan Monitor" << "26.10" << "AppData/Roaming/Vellgrund/Kesvan" << true << "";
    // A number past the known kinds is kept by getProdukt() but otherwise behaves like kind 0.
    QTest::newRow("out of range") << 15 << "" << "0" << "AppData/Roaming/Vellgrund" << true << "";
}

void TestTzProgram::produkt()
{
    QFETCH(int, produkt);
    QFETCH(QString, name);
    QFETCH(QString, version);
    QFETCH(QString, datenOrdner);
    QFETCH(bool, gui);
    QFETCH(QString, tests);

    // Replaces the product for the whole process. Later tests must set their own and cannot count
    // on the one from initTestCase().
    Tz::initProdukt(produkt);
    Tz::setDesktopFileName();
    QCOMPARE(Tz::getProdukt(), produkt);
    QCOMPARE(Tz::getProduktName(), name);
    if (!name.isEmpty()) // an empty name makes Qt fall back to the executable's name
        QCOMPARE(QCoreApplication::applicationName(), name);
    QCOMPARE(QCoreApplication::applicationVersion(), version);
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Vellgrund GmbH"));
    QVERIFY(!QCoreApplication::organizationDomain().isEmpty());
    QCOMPARE(QGuiApplication::desktopFileName(), name);
    QCOMPARE(Tz::getProduktVersion().isValid(), version != QLatin1String("0"));
    QCOMPARE(Tz::getAppDataDir().absolutePath(), home(datenOrdner));
    QVERIFY(Tz::getAppDataDir().exists());
    QCOMPARE(Tz::isGuiProdukt(), gui);

    // An empty text gives an empty list because of SkipEmptyParts, so every one of the functions
    // below must then be false.
    const QStringList wahr = tests.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QCOMPARE(Tz::isKesvan(), wahr.contains(QLatin1String("kesvan")));
    QCOMPARE(Tz::isPelmoraDienst(), wahr.contains(QLatin1String("dienst")));
    QCOMPARE(Tz::isPelmoraKordo(), wahr.contains(QLatin1String("kordo")));
    QCOMPARE(Tz::isAppProdukt(), wahr.contains(QLatin1String("app")));
    QCOMPARE(Tz::isKesvanJobDienst(), wahr.contains(QLatin1String("job")));
    QCOMPARE(Tz::isKesvanApp(), wahr.contains(QLatin1String("kesvanapp")));
    QVERIFY(!Tz::isKommandozeile());
}

void TestTzProgram::folders()
{
    // The rows of produkt() have left another kind behind.
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    QCOMPARE(Tz::getRoamingDir().absolutePath(), home(QStringLiteral("AppData/Roaming/Vellgrund")));
    QCOMPARE(Tz::getLogDir().absolutePath(), home(QStringLiteral("AppData/Roaming/Vellgrund/PelmoraKordo/log")));
    QCOMPARE(Tz::getWebCacheDir().absolutePath(),
             home(QStringLiteral("AppData/Roaming/Vellgrund/PelmoraKordo/webcache")));
    QVERIFY(Tz::getLogDir().exists());
    // init() has just removed this folder, so its existence shows that asking for it creates it.
    QVERIFY(Tz::getWebCacheDir().exists());
    QCOMPARE(Tz::getTempDir().absolutePath(), QDir::temp().filePath(QStringLiteral("Vellgrund")));
    QVERIFY(Tz::getTempDir().exists());
    // Hidden is a no-op on this platform and reports success.
    QVERIFY(Tz::setHidden(QDir::home(), QStringLiteral("AppData")));
    QVERIFY(Tz::setHidden(QDir::home(), QStringLiteral("gibt-es-nicht")));
}

// The expected paths follow what is on disk, so the test holds in a build folder and in a full
// installation. A missing folder is replaced by its parent at each step: without data, codecs is
// looked for beside the program's folder.
void TestTzProgram::foldersBesideTheProgram()
{
    const QDir programm(QCoreApplication::applicationDirPath());
    QCOMPARE(Tz::getProgrammDir().absolutePath(), programm.absolutePath());
    // This folder is named without a look at whether it exists, unlike those below.
    QCOMPARE(Tz::getTranslationsDir().absolutePath(), programm.absolutePath() + QStringLiteral("/translations"));

    // The folders are entered only as far as they exist.
    QDir oben(programm);
    QVERIFY(oben.cdUp());
    const QString data = oben.filePath(QStringLiteral("data"));
    const QString erwartetData = QFileInfo(data).isDir() ? data : oben.absolutePath();
    QCOMPARE(Tz::getDataDir().absolutePath(), QDir(erwartetData).absolutePath());
    const QString codecs = QDir(erwartetData).filePath(QStringLiteral("codecs"));
    QCOMPARE(Tz::getCodecsDir().absolutePath(),
             QFileInfo(codecs).isDir() ? QDir(codecs).absolutePath() : QDir(erwartetData).absolutePath());
    const QString bilder = oben.filePath(QStringLiteral("images_qt5"));
    QCOMPARE(Tz::getImagesDir().absolutePath(),
             QFileInfo(bilder).isDir() ? QDir(bilder).absolutePath() : oben.absolutePath());
}

void TestTzProgram::oldFolderMove_data()
{
    QTest::addColumn<int>("produkt");
    QTest::addColumn<QStringList>("vorher"); // files under home
    QTest::addColumn<QStringList>("nachher"); // files under home afterwards, AppData aside
    QTest::addColumn<QStringList>("verschoben"); // files now under AppData/Roaming/Vellgrund
    QTest::addColumn<bool>("alterOrdnerWeg");

    // The old cache lies in Kesvan's folder but belongs to the client: kind 3 takes it to
    // PelmoraKordo/webcache, kind 1 leaves it alone.
    const QString cache = QStringLiteral("Vellgrund/Kesvan/webcache/tecdoccache.db");
    QTest::newRow("client moves its TecDoc cache, old folder goes")
        << 3 << QStringList{ cache } << QStringList{} << QStringList{ "PelmoraKordo/webcache/tecdoccache.db" } << true;
    // Once the cache is gone, foreign files remain, so the old folder must stay. It is removed
    // only when nothing is left in it.
    QTest::newRow("client leaves the data of others")
        << 3 << QStringList{ cache, "Vellgrund/Kesvan/backups/b1.zip", "Vellgrund/eigenes.txt" }
        << QStringList{ "Vellgrund/Kesvan/backups/b1.zip", "Vellgrund/eigenes.txt" }
        << QStringList{ "PelmoraKordo/webcache/tecdoccache.db" } << false;
    // Backups go to Kesvan-Backups directly under home and not below AppData, so the list of moved
    // files is empty here.
    QTest::newRow("kesvan moves its backups")
        << 1 << QStringList{ "Vellgrund/Kesvan/backups/b1.zip" } << QStringList{ "Kesvan-Backups/b1.zip" }
        << QStringList{} << true;
    QTest::newRow("kesvan leaves the TecDoc cache for the client")
        << 1 << QStringList{ "Vellgrund/Kesvan/backups/b1.zip", cache }
        << QStringList{ "Kesvan-Backups/b1.zip", cache } << QStringList{} << false;
    QTest::newRow("old folder with other data stays")
        << 3 << QStringList{ "Vellgrund/notizen.txt" } << QStringList{ "Vellgrund/notizen.txt" } << QStringList{}
        << false;
    // The target exists already, so the old cache stays where it was and keeps the old folder
    // alive.
    QTest::newRow("a cache already in place is not overwritten")
        << 3 << QStringList{ cache, "AppData/Roaming/Vellgrund/PelmoraKordo/webcache/tecdoccache.db" }
        << QStringList{ cache } << QStringList{ "PelmoraKordo/webcache/tecdoccache.db" } << false;
    QTest::newRow("setup touches nothing") << 13 << QStringList{ cache } << QStringList{ cache } << QStringList{}
                                           << false;
}

void TestTzProgram::oldFolderMove()
{
    QFETCH(int, produkt);
    QFETCH(QStringList, vorher);
    QFETCH(QStringList, nachher);
    QFETCH(QStringList, verschoben);
    QFETCH(bool, alterOrdnerWeg);

    // Each file holds its own starting path as text. A moved file can thus be recognised at its
    // new place by a text that begins with Vellgrund/.
    for (const QString &datei : vorher)
        schreibe(home(datei), datei.toUtf8());
    // The old files have to be there before these two calls: the move is done by the time
    // getRoamingDir() returns. As the rows share one process, it must be tried anew for each
    // product set.
    Tz::initProdukt(produkt);
    const QDir roaming = Tz::getRoamingDir();
    QCOMPARE(roaming.absolutePath(), home(QStringLiteral("AppData/Roaming/Vellgrund")));

    for (const QString &datei : nachher)
        QVERIFY2(QFileInfo::exists(home(datei)), qPrintable(datei));
    for (const QString &datei : verschoben) {
        QVERIFY2(QFileInfo::exists(roaming.filePath(datei)), qPrintable(datei));
        // A file that was put at the target beforehand begins with AppData/ instead, which the
        // second condition allows.
        QVERIFY(lies(roaming.filePath(datei)).startsWith(QLatin1String("Vellgrund/")) || vorher.contains("AppData/Roaming/Vellgrund/" + datei));
    }
    QCOMPARE(!QFileInfo::exists(home(QStringLiteral("Vellgrund"))), alterOrdnerWeg);
}

void TestTzProgram::buildIdentity_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("erwartet");

    QTest::newRow("build date") << "Oct 21 2026" << QDate(2026, 10, 21);
    // The form of the compiler's __DATE__, which pads a one-digit day with a blank. Splitting at
    // single blanks would find an empty part here.
    QTest::newRow("one-digit day padded") << "Oct  1 2026" << QDate(2026, 10, 1);
    QTest::newRow("January") << "Jan 31 2025" << QDate(2025, 1, 31);
    // Month names are English whatever the locale; the German Okt gives an invalid date.
    QTest::newRow("unknown month") << "Okt 21 2026" << QDate();
    QTest::newRow("too few parts") << "Oct 2026" << QDate();
}

void TestTzProgram::buildIdentity()
{
    QFETCH(QString, text);
    QFETCH(QDate, erwartet);
    QCOMPARE(Tz::parseBuildDatum(text), erwartet);
    // The date of the build, as the build wrote it for the programs.
    QFile datei(TestEnv::binaryDir() + QStringLiteral("/generated/kordobuilddatum.h"));
    QVERIFY2(datei.open(QIODevice::ReadOnly), qPrintable(datei.fileName()));
    // Takes what stands between the first and the second quotation mark of the header, for example
    // Oct 21 2026 from a line that ends in "Oct 21 2026".
    const QString gebaut = QString::fromLatin1(datei.readAll()).section(QLatin1Char('"'), 1, 1);
    QVERIFY(Tz::parseBuildDatum(gebaut).isValid());
    QCOMPARE(Tz::getBuildDatum(), Tz::parseBuildDatum(gebaut));
    QVERIFY(Tz::getBuildDatum() <= QDate::currentDate());
    QCOMPARE(Tz::getRevision(), QStringLiteral("72548"));
}

void TestTzProgram::programmName()
{
    // The ending .exe is cut off in any case and, as the next name shows, more than once.
    QCoreApplication::setApplicationName(QStringLiteral("Setup.EXE"));
    QCOMPARE(Tz::getProgrammName(), QStringLiteral("Setup"));
    QCoreApplication::setApplicationName(QStringLiteral("uninstall.exe.exe"));
    QCOMPARE(Tz::getProgrammName(), QStringLiteral("uninstall"));
    // Sets the real application name again, which the two calls above have overwritten for the
    // process.
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    QCOMPARE(Tz::getProgrammName(), QStringLiteral("Pelmora kordo"));
}

void TestTzProgram::filters()
{
    QCOMPARE(Tz::getPdfFilter(), QStringLiteral("*.pdf"));
    QCOMPARE(Tz::getBildFilter(), QStringList({ "*.png", "*.jpg", "*.jpeg", "*.bmp", "*.gif" }));
}

void TestTzProgram::fusionStyle()
{
    // Fusion, inside the programs' own style that widens combo box lists.
    const auto istFusion = [](QStyle *stil) {
        // The cast gives null for a style that is not a TzStil, and the next line then returns
        // false before it uses the pointer.
        auto *eigener = qobject_cast<TzStil *>(stil);
        return eigener && eigener->baseStyle()
               && QByteArray(eigener->baseStyle()->metaObject()->className()) == QByteArray("QFusionStyle");
    };
    Tz::setFusionStyle();
    // A QPointer becomes null when the style is deleted, which is how the replacement further down
    // is noticed without touching freed memory.
    QPointer<QStyle> erster = QApplication::style();
    QVERIFY2(istFusion(erster), erster->metaObject()->className());
    QCOMPARE(erster->objectName(), QStringLiteral("fusion"));
    Tz::setFusionStyle();
    // The second call must keep the same object and not build another style.
    QCOMPARE(QApplication::style(), erster.data());

    // Another style replaces and deletes it; the next call makes a new one.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QVERIFY(erster.isNull());
    Tz::setFusionStyle();
    QVERIFY(istFusion(QApplication::style()));
}

void TestTzProgram::tzOfficeEintrag_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QStringList>("adressen");
    QTest::addColumn<bool>("erwartet");

    QTest::newRow("listed host with its address") << "werkbank" << QStringList{ "00:11:22:33:44:55" } << true;
    // The host name ignores case, and it is enough that one of the machine's addresses matches.
    QTest::newRow("host name in any case") << "WerkBank" << QStringList{ "AA:BB", "00:11:22:33:44:55" } << true;
    QTest::newRow("listed host, other address") << "werkbank" << QStringList{ "00:11:22:33:44:56" } << false;
    // An empty address in the list never matches, not even an empty one from the machine. A host
    // entered without an address thus stays locked out.
    QTest::newRow("listed host with empty address") << "laptop" << QStringList{ "" } << false;
    QTest::newRow("host not listed") << "fremd" << QStringList{ "00:11:22:33:44:55" } << false;
}

void TestTzProgram::tzOfficeEintrag()
{
    QFETCH(QString, host);
    QFETCH(QStringList, adressen);
    QFETCH(bool, erwartet);
    const QHash<QString, QString> liste = { { "werkbank", "00:11:22:33:44:55" }, { "laptop", "" } };
    QCOMPARE(Tz::isTzOfficeEintrag(liste, host, adressen), erwartet);
}

void TestTzProgram::tzOfficeIsOffOnThisMachine()
{
    // A host name alone must not switch the in-house mode on.
    qputenv("HOSTNAME", "werkbank");
    QVERIFY(!Tz::isTzOfficeRechner());
    QVERIFY(!Tz::isTzOffice());
    Tz::setTzOfficeForTesting(true);
    // The test switch changes isTzOffice() but leaves the check of the machine itself as it is.
    QVERIFY(Tz::isTzOffice());
    QVERIFY(!Tz::isTzOfficeRechner());
    Tz::setTzOfficeForTesting(false);
    QVERIFY(!Tz::isTzOffice());
}

void TestTzProgram::installTranslation()
{
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    const QDir ordner(TestEnv::dataFile(QStringLiteral("utils/translations")));
    // The log already holds lines of earlier tests, so the comparison starts at this count.
    const int vorher = logZeilen().size();

    Tz::installTranslation(QStringLiteral("kordo"), QLocale::German, ordner);

    QStringList neu = logZeilen().mid(vorher);
    // Cuts off everything up to the first closing bracket, since the start of a log line changes
    // from run to run.
    for (QString &zeile : neu)
        zeile = zeile.section(QLatin1Char(']'), 1).trimmed();
    QCOMPARE(neu.first(), QStringLiteral("{info} Translation wird gesucht: kordo: de_DE"));
    neu.removeFirst();
    // The order in which the files are tried is left open. After sorting, info comes before
    // warning, and "aktiviert" before "geladen" puts kordo_de_LI ahead of kordo_de_CH.
    neu.sort();
    QCOMPARE(neu, QStringList({ "{info} Translation wurde aktiviert: kordo_de",
                                "{info} Translation wurde aktiviert: kordo_de_AT",
                                "{warning} Translation konnte nicht aktiviert werden: kordo_de_LI",
                                "{warning} Translation konnte nicht geladen werden: kordo_de_CH" }));
    // Both files of the catalogue are active; the other catalogue is not.
    const QString gruss = QCoreApplication::translate("Test", "Gruss");
    // Qt asks the translator installed last first, so either greeting is right, depending on which
    // file was loaded later.
    QVERIFY2(gruss == QLatin1String("Griass di aus kordo_de_AT") || gruss == QLatin1String("Servus aus kordo_de"),
             qPrintable(gruss));
    QVERIFY(gruss != QLatin1String("aus kordoutils_de"));
}

void TestTzProgram::translationLanguageCode()
{
    const QDir ordner(TestEnv::dataFile(QStringLiteral("utils/translations")));
    const int vorher = logZeilen().size();
    // "C" is no two-letter code: the German files are taken.
    Tz::installTranslation(QStringLiteral("kordoutils"), QLocale::C, ordner);
    QStringList neu = logZeilen().mid(vorher);
    // One line for the search and one for the single file found; a further match would raise the
    // count.
    QCOMPARE(neu.size(), 2);
    QVERIFY(neu.at(0).endsWith(QLatin1String("Translation wird gesucht: kordoutils: C")));
    QVERIFY(neu.at(1).endsWith(QLatin1String("Translation wurde aktiviert: kordoutils_de")));

    Tz::installTranslation(QStringLiteral("kordo"), QLocale::English, ordner);
    // The German files may have been installed by the tests before, but the English text has to
    // win now.
    QCOMPARE(QCoreApplication::translate("Test", "Gruss"), QStringLiteral("Hello from kordo_en"));
}

void TestTzProgram::displayLocaleWithoutLanguageIsGerman_data()
{
    QTest::addColumn<QLocale>("gewuenscht");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("C") << QLocale::c() << "de_DE";
    // QLocale turns the names C and POSIX into the same locale without a language. Real languages
    // keep their country, as the last two rows show.
    QTest::newRow("C by name") << QLocale(QStringLiteral("C")) << "de_DE";
    QTest::newRow("POSIX by name") << QLocale(QStringLiteral("POSIX")) << "de_DE";
    QTest::newRow("Austrian stays") << QLocale(QLocale::German, QLocale::Austria) << "de_AT";
    QTest::newRow("English stays") << QLocale(QLocale::English, QLocale::UnitedKingdom) << "en_GB";
}

void TestTzProgram::displayLocaleWithoutLanguageIsGerman()
{
    QFETCH(QLocale, gewuenscht);
    QFETCH(QString, erwartet);
    QCOMPARE(Tz::getAnzeigeLocale(gewuenscht).name(), erwartet);
}

void TestTzProgram::startAsAdmin()
{
    QTemporaryDir ordner;
    const QString skript = ordner.filePath(QStringLiteral("zaehle.sh"));
    const QString ziel = ordner.filePath(QStringLiteral("argumente.txt"));
    // The script writes the number of its arguments and then each one, all followed by a bar. It
    // writes to a second file and renames it, so the polling below cannot read a half-written
    // result.
    schreibe(skript, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"" + ziel.toUtf8() + "\"\n");
    QFile::setPermissions(skript, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    Tz::setTzOfficeForTesting(true);
    QVERIFY(Tz::startAsAdmin(skript, QStringList{ "a b", "c" }));
    Tz::setTzOfficeForTesting(false);
    // The script runs as a process of its own and may finish after the call has returned, hence
    // the polling. The 2 shows that "a b" arrived as one argument.
    QTRY_COMPARE(lies(ziel), QStringLiteral("2|a b|c|"));
    // The log joins the arguments with blanks, so it does not show where one ends and the next
    // begins.
    QVERIFY(logZeilen().last().endsWith(QStringLiteral("{info} Starte als Admin: ") + skript + QStringLiteral(" a b c")));

    // Without this the polling could be satisfied by the result of the earlier start.
    QFile::remove(ziel);
    // A text of blanks alone counts as no argument.
    QVERIFY(Tz::startAsAdmin(skript, QStringLiteral("   ")));
    QTRY_COMPARE(lies(ziel), QStringLiteral("0|"));

    QFile::remove(ziel);
    // The form with a single string passes it on as one argument and does not split it at the
    // blank.
    QVERIFY(Tz::startAsAdmin(skript, QStringLiteral("eins zwei")));
    QTRY_COMPARE(lies(ziel), QStringLiteral("1|eins zwei|"));

    QVERIFY(!Tz::startAsAdmin(ordner.filePath(QStringLiteral("fehlt")), QStringList()));
    // 260 characters are refused, here in an argument and below in a path made of the slash and
    // 259 letters.
    QVERIFY(!Tz::startAsAdmin(skript, QStringList{ QString(260, QLatin1Char('x')) }));
    QVERIFY(!Tz::startAsAdmin(QStringLiteral("/") + QString(259, QLatin1Char('y')), QStringList()));
}

QTEST_MAIN(TestTzProgram)
// Memory the program freed goes back to the system: many small blocks, as a
// basket's lines and cells are, freed while a later block keeps the heap's
// top in place (so glibc cannot simply shrink it), leave the process at its
// peak until the heap is trimmed; the deferred form trims once back in the
// event loop.
void TestTzProgram::speicherRueckgabenGezaehlt()
{
    // Lets requests from earlier tests run out first; otherwise they would be counted on top of
    // vorher.
    QCoreApplication::processEvents();
    const int vorher = Tz::getSpeicherRueckgaben();
    Tz::gibSpeicherZurueck();
    QCOMPARE(Tz::getSpeicherRueckgaben(), vorher + 1);
    // Asked for twice before the loop runs again: given back once, then.
    Tz::gibSpeicherZurueckSpaeter();
    Tz::gibSpeicherZurueckSpaeter();
    // The deferred requests have done nothing yet, because no events have been handled since.
    QCOMPARE(Tz::getSpeicherRueckgaben(), vorher + 1);
    QTRY_COMPARE(Tz::getSpeicherRueckgaben(), vorher + 2);
    // A second trim left over from the doubled request would show up in these rounds.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(Tz::getSpeicherRueckgaben(), vorher + 2);
}

// The window asks for a trim while it is built, before the program's main
// loop runs; once that loop runs (a level above the call) the trim is given
// there, and later ones as well, while one asked for in it still waits for
// a dialog begun after it.
void TestTzProgram::speicherVorDerHauptschleife()
{
    QCoreApplication::processEvents();
    const int vorher = Tz::getSpeicherRueckgaben();
    // Asked for outside haupt, so the request has to be kept until a loop one level deeper is
    // declared the main loop.
    Tz::gibSpeicherZurueckSpaeter();
    // -1 means that the point was never reached. If the time limit ends the loop early, the
    // comparisons at the end fail on it.
    int imDialog = -1;
    int nachDialog = -1;
    QEventLoop haupt;
    // Has to run inside haupt, as setHauptschleife() takes no argument and can only go by where it
    // is called.
    QTimer::singleShot(0, &haupt, []() { Tz::setHauptschleife(); });
    QTimer frist;
    frist.setSingleShot(true);
    QObject::connect(&frist, &QTimer::timeout, &haupt, &QEventLoop::quit);
    // Ends the loop after five seconds if an expected trim never comes, so that the test fails and
    // does not hang.
    frist.start(5000);
    QTimer warte;
    QObject::connect(&warte, &QTimer::timeout, &haupt, [&]() {
        // The first trim has arrived. From here the count goes from vorher + 1, still the same
        // inside the dialog, to vorher + 2 after it.
        if (Tz::getSpeicherRueckgaben() == vorher + 1 && imDialog < 0) {
            // Asked again in the main loop, then a dialog opens at once.
            Tz::gibSpeicherZurueckSpaeter();
            QEventLoop dialog;
            // The dialog stays open for 100 ms so that a trim coming too early has time to show in
            // the count.
            QTimer::singleShot(100, &dialog, [&]() {
                imDialog = Tz::getSpeicherRueckgaben();
                dialog.quit();
            });
            dialog.exec();
        } else if (imDialog >= 0 && Tz::getSpeicherRueckgaben() == vorher + 2) {
            nachDialog = Tz::getSpeicherRueckgaben();
            haupt.quit();
        }
    });
    warte.start(5);
    haupt.exec();
    // Called again outside haupt, so that the mark set inside that loop does not outlast it.
    Tz::setHauptschleife();
    QCOMPARE(imDialog, vorher + 1);
    QCOMPARE(nachDialog, vorher + 2);
}

void TestTzProgram::speicherZurueck()
{
#if !defined(__GLIBC__)
    QSKIP("glibc's heap only");
#elif KORDO_ADRESSPRUEFUNG
    // The measurement below needs glibc to hold the freed blocks, which is not the case under this
    // allocator.
    QSKIP("AddressSanitizer's allocator keeps what is freed; glibc's heap is not used");
#else
    // Reads the resident size from the VmRSS line, given in kB: 204800 kB becomes 200. If it
    // cannot be read, the result is -1 and the last check fails, because -1 is not below -71.
    const auto residentMB = []() {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1.0;
        for (const QByteArray &zeile : status.readAll().split('\n')) {
            if (zeile.startsWith("VmRSS:"))
                return zeile.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
        return -1.0;
    };
    // 0: at once; 1: deferred; 2: deferred, and a wait (a nested event loop,
    // as for a server's reply) begun after the call holds it off until the
    // wait is over, also when a call inside an earlier loop asked first; the
    // wait a dialog's loop, one for a server's reply or work under the wait
    // cursor.
    for (const auto &fall : {qMakePair(0, 0), qMakePair(1, 0), qMakePair(2, 0), qMakePair(2, 1), qMakePair(2, 2)}) {
        // The second number of the pair matters only when the first is 2.
        const int spaeter = fall.first;
        // 0: a dialog's event loop; 1: a wait for a server; 2: work under the
        // wait cursor.
        const int warteArt = fall.second;
        std::vector<std::unique_ptr<char[]>> bloecke;
        // Reserving first keeps the pointer array, about 4 MB, from being moved and leaving gaps
        // while the blocks are allocated.
        bloecke.reserve(1 << 19);
        // 524288 blocks of 200 bytes are 100 MB. The limits below follow from this: a fall of less
        // than 30 MB counts as kept, one of more than 70 MB as given back.
        for (int i = 0; i < (1 << 19); ++i) {
            bloecke.emplace_back(new char[200]);
            // Memory counts as resident only once it is touched, so each block is filled.
            std::fill_n(bloecke.back().get(), 200, char(i));
        }
        // Allocated last so that it lies above the others, and kept until the end of the round.
        // Freed before the measurement, it would let the heap shrink by itself.
        std::unique_ptr<char[]> oben(new char[200]);
        oben[0] = 1;
        const double voll = residentMB();
        bloecke.clear();
        bloecke.shrink_to_fit();
        const double vorher = residentMB();
        // Precondition of the test: after freeing, the process is still near its peak. Otherwise a
        // low value later on would say nothing about the trim.
        QVERIFY2(vorher > voll - 30, qPrintable(QStringLiteral("%1 -> %2 MB").arg(voll).arg(vorher)));
        if (spaeter == 2) {
            // Asked first from inside a dialog's loop, then again after it.
            QEventLoop dialog;
            // This request is made one loop deeper than the next one, and that loop ends at once.
            // It must not let the trim through during the wait that follows.
            QTimer::singleShot(0, &dialog, [&dialog]() {
                Tz::gibSpeicherZurueckSpaeter();
                dialog.quit();
            });
            dialog.exec();
            Tz::gibSpeicherZurueckSpaeter();
            // Negative until the moment inside the wait has been measured; the wait for a server
            // ends on this value.
            double imWarten = -1;
            // Delivers posted and pending events first, so a trim that is not held off would
            // happen here, before the size is read.
            const auto imMoment = [&]() {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
                imWarten = residentMB();
            };
            if (warteArt == 0) {
                QEventLoop warten;
                QTimer::singleShot(0, &warten, [&]() {
                    imMoment();
                    warten.quit();
                });
                warten.exec();
            } else if (warteArt == 2) {
                // Work under the wait cursor lets events through now and then.
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
                // No loop is started here: the wait cursor alone has to hold the trim off while
                // events are handled.
                imMoment();
                QGuiApplication::restoreOverrideCursor();
            } else {
                // A wait for a server handles events without a loop of its own.
                TzWarten warten(QStringLiteral("Testserver"), 0);
                // Fires while warte() handles events, so the measurement falls inside the wait. It
                // sets imWarten, and the condition then ends the wait as finished.
                QTimer::singleShot(0, imMoment);
                QCOMPARE(warten.warte([&imWarten]() { return imWarten >= 0; }), TzWarten::Ergebnis::Fertig);
            }
            // Still close to the size before the wait, so the trim was held back.
            QVERIFY2(imWarten > vorher - 30, qPrintable(QStringLiteral("%1 -> %2 MB").arg(vorher).arg(imWarten)));
            // With the wait over, the trim may come in any later round of events. This polls for
            // up to ten seconds and keeps handling events meanwhile.
            QTRY_VERIFY2_WITH_TIMEOUT(residentMB() < vorher - 70,
                                      qPrintable(QStringLiteral("%1 -> %2 MB").arg(vorher).arg(residentMB())), 10000);
        } else if (spaeter == 1) {
            Tz::gibSpeicherZurueckSpaeter();
            Tz::gibSpeicherZurueckSpaeter();
            // The call itself must not trim; the work starts with the events handled next.
            QVERIFY(residentMB() > vorher - 30);
            // One pass over posted and pending events has to be enough, since the size is read
            // right after it without polling.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        } else {
            Tz::gibSpeicherZurueck();
        }
        const double nachher = residentMB();
        // Applies to all five cases: of about 100 MB freed, at least 70 must have gone back to the
        // system.
        QVERIFY2(nachher < vorher - 70, qPrintable(QStringLiteral("%1 -> %2 MB").arg(vorher).arg(nachher)));
    }
#endif
}

#include "tst_tzprogram.moc"
