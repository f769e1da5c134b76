/*
 * Tests the process helpers in the Tz namespace: version tags, command line arguments, threads,
 * random values, deletion of old files, UUIDs and colour images. Cases with several inputs take
 * their rows from a _data slot. The deletion tests create files with their real time and then move
 * the program's clock through TzClock::setJetzt() instead of ageing the files. That clock is
 * shared state, so cleanup() resets it after every test function and data row.
 */
#include "utils/tzclock.h"
#include "utils/tzprocess.h"
#include "utils/tzprogram.h"

#include <QPixmapCache>
#include <QtTest>

// Versions and tags, the command line, threads, random numbers, old files,
// time zone, UUIDs and colour swatches.
class TestTzProcess : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void versions();
    void versionKennung_data();
    void versionKennung();
    void argumente();
    void parseArgumente_data();
    void parseArgumente();
    void mainThreadAndSleep();
    void zufall();
    void zufallsString_data();
    void zufallsString();
    void shuffleList_data();
    void shuffleList();
    void deleteAlteDateien_data();
    void deleteAlteDateien();
    void deleteAlteDateienWithSurvivorList();
    void zeitzoneAndUuid();
    void farbBild();
    void farbIcon();
};

using Paare = QList<QPair<QString, QString>>;

namespace {

// QVERIFY leaves only the function it stands in. If the file cannot be opened, the test is marked
// as failed, but the caller carries on with its next line.
void schreibe(const QString &pfad)
{
    QFile datei(pfad);
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.write("x");
}

} // namespace

void TestTzProcess::cleanup()
{
    TzClock::reset();
}

void TestTzProcess::versions()
{
    const TzVersion qt = Tz::getQtVersion();
    QVERIFY(qt.isValid());
    QCOMPARE(qt.art, 0);
    // QT_VERSION_STR is the version of the Qt headers this test was compiled with.
    QCOMPARE(qt.toString(TzVersion::ZahlText), QStringLiteral(QT_VERSION_STR));
    QCOMPARE(Tz::getProduktVersionKennung(), QStringLiteral("[8BA0F]"));
}

void TestTzProcess::versionKennung_data()
{
    QTest::addColumn<TzVersion>("version");
    QTest::addColumn<QString>("kennung");

    // The same tag that versions() expects from getProduktVersionKennung(). A change of the
    // product version has to be carried through in both places.
    QTest::newRow("product version") << TzVersion(26, 10, 0, 1) << "[8BA0F]";
    QTest::newRow("plain numbering") << TzVersion(5, 15, 8, 0) << "[5B670]";
    // Neither an empty record nor a version made from a text has a tag; the result is an empty
    // string, not a pair of empty brackets.
    QTest::newRow("empty record") << TzVersion(0) << "";
    QTest::newRow("update step") << TzVersion(QStringLiteral("update_to_26.10"), 1) << "";
}

void TestTzProcess::versionKennung()
{
    QFETCH(TzVersion, version);
    QFETCH(QString, kennung);
    const QString tag = Tz::getVersionKennung(version);
    QCOMPARE(tag, kennung);
    // Pins the shape for rows that have a tag: five upper-case hex digits in square brackets.
    if (!tag.isEmpty())
        QVERIFY(QRegularExpression(QStringLiteral("^\\[[0-9A-F]{5}\\]$")).match(tag).hasMatch());
}

void TestTzProcess::argumente()
{
    QByteArray programm("/opt/kordo/pelmorakordo");
    QByteArray erstes("artikelnummer=4711");
    // The byte 0xfc is ü in Latin-1 and would be invalid on its own in UTF-8, so the expected
    // Müller shows that arguments are decoded as single bytes.
    QByteArray zweites("name=M\xfc"
                       "ller");
    char *argv[] = { programm.data(), erstes.data(), zweites.data() };
    // The program path in argv[0] is not part of the result, so a count of 1 gives an empty list.
    QCOMPARE(Tz::getArgumente(3, argv), QStringList({ "artikelnummer=4711", QStringLiteral("name=Müller") }));
    QCOMPARE(Tz::getArgumente(1, argv), QStringList());
}

void TestTzProcess::parseArgumente_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<Paare>("paare");

    QTest::newRow("empty") << QStringList() << Paare();
    QTest::newRow("article request")
        << QStringList{ "artikelnummer=4711", "einspeiserid=3", "menge=2" }
        << Paare{ { "artikelnummer", "4711" }, { "einspeiserid", "3" }, { "menge", "2" } };
    // The first equals sign separates key and value; later ones inside the value stay: a=b==c
    // gives a and b==c. The next row shows the exception, where equals signs directly after the
    // separator vanish.
    QTest::newRow("equals inside the value") << QStringList{ "a=b==c" } << Paare{ { "a", "b==c" } };
    QTest::newRow("equals at the start of the value are lost") << QStringList{ "a==c" } << Paare{ { "a", "c" } };
    QTest::newRow("no equals") << QStringList{ "--verbose" } << Paare{ { "--verbose", "" } };
    QTest::newRow("empty value") << QStringList{ "menge=" } << Paare{ { "menge", "" } };
    QTest::newRow("empty key") << QStringList{ "=x" } << Paare{ { "", "x" } };
    // A list of pairs rather than a map is needed here: menge appears twice and both values keep
    // their place.
    QTest::newRow("order and repeats kept")
        << QStringList{ "menge=1", "x=y", "menge=2" } << Paare{ { "menge", "1" }, { "x", "y" }, { "menge", "2" } };
}

void TestTzProcess::parseArgumente()
{
    QFETCH(QStringList, argumente);
    QFETCH(Paare, paare);
    QCOMPARE(Tz::parseArgumente(argumente), paare);
}

void TestTzProcess::mainThreadAndSleep()
{
    QVERIFY(Tz::isMainThread());
    // Starts as true so that the worker has to write false. It is read only after wait() has
    // succeeded, when the thread no longer touches it.
    bool imWorker = true;
    QScopedPointer<QThread> thread(QThread::create([&imWorker] { imWorker = Tz::isMainThread(); }));
    thread->start();
    QVERIFY(thread->wait(10000));
    QVERIFY(!imWorker);

    QElapsedTimer uhr;
    uhr.start();
    Tz::sleep(30);
    // elapsed() counts whole milliseconds, so a sleep of 30 may be measured as 29.
    QVERIFY(uhr.elapsed() >= 29);
}

void TestTzProcess::zufall()
{
    QSet<int> gesehen;
    for (int i = 0; i < 20000; ++i) {
        const int zahl = Tz::getZufallsZahl();
        QVERIFY(zahl >= 0);
        gesehen.insert(zahl);
    }
    // Tells a wide range from a narrow one. With only 32768 possible values, 20000 draws would
    // give about 15000 different numbers; with 31 bits a single repeat is already unlikely.
    QVERIFY(gesehen.size() > 19000);
}

void TestTzProcess::zufallsString_data()
{
    QTest::addColumn<int>("alphabet");
    QTest::addColumn<int>("laenge");
    QTest::addColumn<int>("erwartet");

    QTest::newRow("vier Ziffern") << 1 << 4 << 4;
    QTest::newRow("zehn Ziffern") << 1 << 10 << 10;
    QTest::newRow("Laenge 0") << 1 << 0 << 0;
    // A negative length and an unknown alphabet both give an empty string instead of an error.
    QTest::newRow("negative Laenge") << 1 << -3 << 0;
    QTest::newRow("unbekanntes Alphabet") << 7 << 4 << 0;
}

void TestTzProcess::zufallsString()
{
    QFETCH(int, alphabet);
    QFETCH(int, laenge);
    QFETCH(int, erwartet);

    QSet<QChar> gesehen;
    // With length 4 this draws 2000 digits. The chance that one of the nine is missing at the end
    // is far too small to matter.
    for (int i = 0; i < 500; ++i) {
        const QString text = Tz::getZufallsString(alphabet, laenge);
        QCOMPARE(text.size(), erwartet);
        for (const QChar zeichen : text) {
            // Alphabet 1 has the digits 1 to 9; a zero fails the test.
            QVERIFY2(zeichen >= QLatin1Char('1') && zeichen <= QLatin1Char('9'), qPrintable(text));
            gesehen.insert(zeichen);
        }
    }
    // Every digit of the alphabet turns up, so the draw covers all of it.
    QCOMPARE(gesehen.size(), erwartet > 0 ? 9 : 0);
}

void TestTzProcess::shuffleList_data()
{
    QTest::addColumn<QList<int>>("zahlen");
    QTest::newRow("empty") << QList<int>();
    QTest::newRow("one") << QList<int>{ 7 };
    QList<int> viele;
    for (int i = 0; i < 200; ++i)
        viele << i;
    QTest::newRow("many") << viele;
    QTest::newRow("repeats") << QList<int>{ 1, 1, 2, 2, 2 };
}

void TestTzProcess::shuffleList()
{
    QFETCH(QList<int>, zahlen);
    QList<int> gemischt = Tz::shuffleList(zahlen);
    // Short lists are left out because a shuffle may well return them in their old order, and a
    // list with one element has no other.
    if (zahlen.size() > 100)
        QVERIFY(gemischt != zahlen); // one chance in 200! to fail
    // Sorting both sides leaves only the contents to compare: nothing lost, nothing added, repeats
    // in the same number.
    std::sort(gemischt.begin(), gemischt.end());
    std::sort(zahlen.begin(), zahlen.end());
    QCOMPARE(gemischt, zahlen);
}

void TestTzProcess::deleteAlteDateien_data()
{
    QTest::addColumn<int>("tageVoraus"); // how far the clock is set ahead of the files' creation
    QTest::addColumn<int>("tage");
    QTest::addColumn<QStringList>("endungen");
    QTest::addColumn<QStringList>("bleiben");

    // Listed in the order that QDir::Name gives, because the result is compared as a list.
    const QStringList alle = { "a.log", "b.LOG", "c.txt", "d" };
    // The ending matches in any case, so b.LOG goes together with a.log.
    QTest::newRow("31 days, log files") << 31 << 30 << QStringList{ ".log" } << QStringList{ "c.txt", "d" };
    QTest::newRow("29 days, nothing") << 29 << 30 << QStringList{ ".log" } << alle;
    QTest::newRow("no endings: every old file") << 31 << 30 << QStringList() << QStringList();
    // Endings given without a dot work as well.
    QTest::newRow("two endings") << 31 << 30 << QStringList{ "txt", "log" } << QStringList{ "d" };
    QTest::newRow("0 days takes files made before now") << 1 << 0 << QStringList() << QStringList();
    // The clock is set one day back, so the files lie after the cut-off and stay although no
    // minimum age is asked for.
    QTest::newRow("0 days, file made after the cut-off") << -1 << 0 << QStringList() << alle;
}

void TestTzProcess::deleteAlteDateien()
{
    QFETCH(int, tageVoraus);
    QFETCH(int, tage);
    QFETCH(QStringList, endungen);
    QFETCH(QStringList, bleiben);

    QTemporaryDir ordner;
    for (const char *name : { "a.log", "b.LOG", "c.txt", "d" })
        schreibe(ordner.filePath(QString::fromLatin1(name)));
    // A folder whose name carries a matching ending; it must survive because only files are
    // deleted.
    QVERIFY(QDir(ordner.path()).mkdir(QStringLiteral("alt.log")));

    TzClock::setJetzt(QDateTime::currentDateTime().addDays(tageVoraus));
    QVERIFY(Tz::deleteAlteDateien(QDir(ordner.path()), tage, endungen));

    QCOMPARE(QDir(ordner.path()).entryList(QDir::Files, QDir::Name), bleiben);
    QVERIFY(QFileInfo(ordner.filePath(QStringLiteral("alt.log"))).isDir());

    // The one-ending form: an empty ending is no restriction.
    if (endungen.size() == 1) {
        // The new files again have the real time, so the clock set above still makes them 31 or 29
        // days old.
        for (const char *name : { "a.log", "c.txt" })
            schreibe(ordner.filePath(QString::fromLatin1(name)));
        QVERIFY(Tz::deleteAlteDateien(QDir(ordner.path()), tage, endungen.first()));
        QVERIFY(Tz::deleteAlteDateien(QDir(ordner.path()), tage, QString()));
        // Just the first two rows have exactly one ending. With 31 days against 30 both calls
        // together empty the folder; with 29 against 30 neither deletes anything.
        QCOMPARE(QDir(ordner.path()).entryList(QDir::Files).isEmpty(), tageVoraus > tage);
    }
}

void TestTzProcess::deleteAlteDateienWithSurvivorList()
{
    QTemporaryDir ordner;
    schreibe(ordner.filePath(QStringLiteral("a.log")));
    schreibe(ordner.filePath(QStringLiteral("b.log")));
    TzClock::setJetzt(QDateTime::currentDateTime().addDays(2));
    Tz::setLoeschPruefPause(0);

    // The old entry has to be gone afterwards: the call replaces the list's contents and does not
    // append to them.
    QStringList ueberlebende = { "von vorher" };
    QVERIFY(Tz::deleteAlteDateien(QDir(ordner.path()), 1, QStringLiteral("log"), &ueberlebende));
    QVERIFY(ueberlebende.isEmpty());
    QVERIFY(QDir(ordner.path()).entryList(QDir::Files).isEmpty());

    // The folder's name filters limit which files are looked at.
    schreibe(ordner.filePath(QStringLiteral("eigen_1.log")));
    schreibe(ordner.filePath(QStringLiteral("fremd_1.log")));
    QDir gefiltert(ordner.path());
    gefiltert.setNameFilters({ QStringLiteral("eigen_*") });
    QVERIFY(Tz::deleteAlteDateien(gefiltert, 1, QStringLiteral(".log"), &ueberlebende));
    // The other file has the same age and ending, so the name filter alone keeps it.
    QCOMPARE(QDir(ordner.path()).entryList(QDir::Files), QStringList({ "fremd_1.log" }));
}

void TestTzProcess::zeitzoneAndUuid()
{
    // The tests run with TZ=Europe/Berlin.
    QCOMPARE(Tz::getSystemZeitzone().id(), QByteArray("Europe/Berlin"));

    const QString mit = Tz::createUuid(true);
    const QString ohne = Tz::createUuid(false);
    // 32 hex digits and 4 hyphens make 36 characters; the braces add 2.
    QCOMPARE(mit.size(), 38);
    QCOMPARE(ohne.size(), 36);
    QVERIFY(mit.startsWith(QLatin1Char('{')) && mit.endsWith(QLatin1Char('}')));
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                .match(ohne)
                .hasMatch());
    QVERIFY(Tz::createUuid(false) != ohne);
}

void TestTzProcess::farbBild()
{
    const QColor rot(255, 0, 0);
    const QImage a = Tz::getFarbBild(rot, 4, 3);
    const QImage b = Tz::getFarbBild(rot, 4, 3);
    QCOMPARE(a.size(), QSize(4, 3));
    QCOMPARE(a.format(), QImage::Format_ARGB32);
    QCOMPARE(a.pixelColor(2, 1), rot);
    // Equal addresses while both images are alive mean that they share one pixel buffer.
    // constBits() is needed for this, since bits() would detach the image and give it a copy of
    // its own.
    QCOMPARE(a.constBits(), b.constBits());

    const QImage hoeher = Tz::getFarbBild(rot, 4, 5);
    QCOMPARE(hoeher.size(), QSize(4, 5));
    // The height counts as well: the same colour and width with another height must not return the
    // shared image.
    QVERIFY(hoeher.constBits() != a.constBits());

    // The form without a colour gives fully transparent pixels.
    const QImage leer = Tz::getFarbBild(8, 8);
    QCOMPARE(leer.size(), QSize(8, 8));
    QCOMPARE(qAlpha(leer.pixel(3, 3)), 0);
}

void TestTzProcess::farbIcon()
{
    const QColor gruen(0, 200, 0);
    const QIcon icon = Tz::getFarbIcon(gruen, 16);
    QPixmap imCache;
    // The cache key is built from the colour name and the size: 200 is c8 in hex, hence
    // #00c800_16. A change of this scheme breaks the lookup here.
    QVERIFY(QPixmapCache::find(QStringLiteral("#00c800_16"), &imCache));
    const QImage bild = icon.pixmap(16, 16).toImage();
    QCOMPARE(bild.size(), QSize(16, 16));
    // The outermost pixels, 0 and 15 in a 16-pixel image, form a black frame; the colour fills the
    // inside.
    QCOMPARE(bild.pixelColor(0, 0), QColor(Qt::black));
    QCOMPARE(bild.pixelColor(15, 7), QColor(Qt::black));
    QCOMPARE(bild.pixelColor(7, 15), QColor(Qt::black));
    QCOMPARE(bild.pixelColor(7, 7), gruen);
    // Equal cache keys show that the second icon uses the cached pixmap and was not painted anew.
    QCOMPARE(Tz::getFarbIcon(gruen, 16).pixmap(16, 16).cacheKey(), imCache.cacheKey());
}

// QPixmap and QIcon need a GUI application, which this macro creates before the tests run.
QTEST_MAIN(TestTzProcess)
#include "tst_tzprocess.moc"
