/*
 * Checks how ExternerWarenkorb turns a catalogue program's order basket into articles, and how it
 * marks or empties that basket afterwards. The baskets come from fixture files, folders and pipes
 * in a temporary directory, or from HTTP and TLS servers started inside the test. A reader does
 * its work while it is constructed, so each test first prepares the source, then builds the reader
 * and compares its state, articles and error text. Time limit, clock and basket factory are
 * process-wide settings, which the tests change and put back.
 */
#include "client/catalogues/externerwarenkorb.h"
#include "client/catalogues/webbasket.h"
#include "tests/client/catalogues/katalogtesthilfe.h"
#include "tests/support/grenzentest.h"
#include "tests/support/testhttpserver.h"
#include "tests/support/testtlsserver.h"
#include "tests/support/wartenstopp.h"
#include "utils/katalogsystemsettings.h"
#include "utils/tzclock.h"
#include "utils/tzgrenzen.h"
#include "utils/tznumbers.h"
#include "utils/tzweb.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QLocale>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

using namespace KatalogTestHilfe;

namespace {

// The path has to be in its final state before this call, because callers look at isOk() and
// count() straight after it. With liefNum 0 getHaendlernummer() returns nothing, which
// haendlernummerAbgeschaltet() relies on; number and credentials stay empty as a file needs none.
std::unique_ptr<ExternerWarenkorb> leser(int typ, const QString &ort, bool reverse = false, int liefNum = 1)
{
    return std::make_unique<ExternerWarenkorb>(typ, ort, true, reverse, liefNum, false, 0, QString(), QString(),
                                               QString(), QString());
}

// The request goes out during construction, so a server's reply, the trust in its certificate and
// the time limit must be set before this call. For type 4 nr ends up as KAT in the query; for type
// 12 it selects between the http and the https address.
std::unique_ptr<ExternerWarenkorb> dienst(int typ, const QString &host, int nr, const QString &user,
                                          const QString &pass)
{
    return std::make_unique<ExternerWarenkorb>(typ, host, true, false, 1, false, nr, user, pass, QString(),
                                               QString());
}

const QString kFehlerDatei = QStringLiteral("Die Datei \"%1\" konnte nicht gelesen werden.");

} // namespace

// Qt Test runs the private slots in the order they are declared and feeds each test from the slot
// of the same name ending in _data. That pairing goes by name, so korbDateiUeberGrenze_data() may
// stand between dateien_data() and dateien(). init() and cleanup() run around each data row, not
// just around each function.
class TestExternerWarenkorb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void katalog_data();
    void katalog();
    void fabrikDerEinstellungen();
    void blockierendeDateiWirdNebenherGelesen_data();
    void blockierendeDateiWirdNebenherGelesen();
    void nichtMehrGewartetHeisstSo();

    void dateien_data();
    void korbDateiUeberGrenze_data();
    void korbDateiUeberGrenze();
    void dateien();
    void tecDocDateiVollstaendig();
    void haendlernummerAbgeschaltet();
    void ordnerLiestNurPassendeDateien_data();
    void ordnerLiestNurPassendeDateien();

    void leeren_data();
    void leeren();
    void leerenNurUnveraendert();
    void vermerkUebernommenerArtikel();

    void tecCatOnline();
    void tecCatOnlineFehler_data();
    void tecCatOnlineFehler();
    void armin_data();
    void armin();
    void arminFehler();
    void ungueltigerHost_data();
    void ungueltigerHost();

private:
    // Shared by the tests of the class. cleanup() empties it after each row, so fixed names such
    // as korb.fifo or riesig.korb can be used again without meeting a leftover.
    QTemporaryDir m_ordner;
};

void TestExternerWarenkorb::initTestCase()
{
    // The process default stays neutral while Tz is handed the German locale. Expected texts
    // depend on it: the size in korbDateiUeberGrenze() is written "64,0 MiB", with a decimal
    // comma.
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
    QVERIFY(m_ordner.isValid());
}

void TestExternerWarenkorb::init()
{
    // Set anew before each row, so a test that lowers the limit to 1 for a silent server does not
    // shorten the wait of the next one.
    WebBasket::setZeitLimit(5);
}

void TestExternerWarenkorb::cleanup()
{
    // Resetting here rather than at the end of a test matters because a failing QCOMPARE or
    // QVERIFY leaves the test function at once, while cleanup() still runs.
    WebBasket::setZeitLimit(WebBasket::StandardZeitLimit);
    TzClock::reset();
    // removeRecursively() deletes the directory itself along with its content, so it has to be
    // created again under the same path for the next row.
    QDir(m_ordner.path()).removeRecursively();
    QDir().mkpath(m_ordner.path());
}

// Name, import kind and being offered are independent of each other: type 0 is offered without a
// name, type 15 has a name and an import kind but is not offered, and types 18 and 19 share import
// kind 7.
void TestExternerWarenkorb::katalog_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("importArt");
    QTest::addColumn<bool>("angeboten");
    QTest::newRow("0") << 0 << "" << 0 << true;
    QTest::newRow("TecDoc") << 1 << "TecDoc" << 1 << true;
    QTest::newRow("CENTROdigital") << 2 << "CENTROdigital" << 2 << true;
    QTest::newRow("MDM") << 7 << "MDM (Master Data Maintenance des DVSE-Smartclients)" << 5 << true;
    QTest::newRow("Armin") << 12 << "Armin" << 6 << true;
    QTest::newRow("Nextis") << 14 << "Nextis Webservice" << 8 << true;
    QTest::newRow("PartsFinder") << 15 << "PartsFinder" << 9 << false;
    QTest::newRow("Scania") << 17 << "Scania Multidealer" << 11 << true;
    QTest::newRow("DVSE Next") << 18 << "DVSE Next Basket Webservice" << 7 << true;
    QTest::newRow("DVSE Extended") << 19 << "DVSE Basket Webservice (Extended)" << 7 << true;
    // Numbers outside the known range, above as well as below, give an empty name and import kind
    // 0 instead of failing.
    QTest::newRow("21") << 21 << "" << 0 << false;
    QTest::newRow("-1") << -1 << "" << 0 << false;
}

void TestExternerWarenkorb::katalog()
{
    QFETCH(int, typ);
    QFETCH(QString, name);
    QFETCH(int, importArt);
    QFETCH(bool, angeboten);
    QCOMPARE(ExternerWarenkorb::getName(typ), name);
    QCOMPARE(ExternerWarenkorb::getImportArt(typ), importArt);
    QCOMPARE(ExternerWarenkorb::getTypen().contains(typ), angeboten);
    // The checks from here on do not depend on the row. Type 20 is tested here because its name is
    // compared by its beginning, not as a whole; the size of the list catches a type that is
    // offered or dropped without the table above being adapted.
    QVERIFY(ExternerWarenkorb::getName(20).startsWith(QStringLiteral("VidiKAT / ")));
    QCOMPARE(ExternerWarenkorb::getImportArt(20), 12);
    QVERIFY(!ExternerWarenkorb::getTypen().contains(20));
    QCOMPARE(ExternerWarenkorb::getTypen().size(), 19);
}

void TestExternerWarenkorb::fabrikDerEinstellungen()
{
    const QString pfad = kopiere(m_ordner.path(), QStringLiteral("TCDBEST3.TXT"));
    const QString pfadAw = kopiere(m_ordner.path(), QStringLiteral("auftrag.ord"), QStringLiteral("aw.txt"));
    // Installs the factory through which KatalogSystemSettings creates its readers. It has to come
    // before createExterneWarenkoerbe().
    ExternerWarenkorb::anmelden();
    KatalogSystemSettings katalog(nullptr);
    katalog.addKatalogSystem(1, QStringLiteral("Katalog"), pfad, pfadAw, true, false, 1, true, QString(), QString(),
                             0, QString(), QString());
    // One configured catalogue with two paths yields two readers, the main basket first and the
    // second path after it. The raw pointers belong to the caller, hence the qDeleteAll() below.
    const QList<ExternerWarenkorb *> liste = katalog.createExterneWarenkoerbe(-1);
    QCOMPARE(liste.size(), 2);
    QVERIFY(liste.at(0)->isOk());
    QCOMPARE(liste.at(0)->count(), 3);
    QCOMPARE(liste.at(1)->getDateiPfad(), pfadAw);
    qDeleteAll(liste);
    // The factory is a static setting that would outlive the local katalog object and reach later
    // tests.
    KatalogSystemSettings::setWarenkorbFabrik(nullptr);
}

void TestExternerWarenkorb::blockierendeDateiWirdNebenherGelesen_data()
{
    QTest::addColumn<int>("typ");
    QTest::newRow("TecDoc text file") << 1;
    QTest::newRow("RepDoc XML file") << 3;
}

// A basket file whose open blocks (a pipe nobody writes, like a stalled
// network share) is read off the window's thread: the wait names the
// catalogue as the user set it up and the file, the user stops waiting, and
// the reader says so instead of hanging or reporting an empty basket.
void TestExternerWarenkorb::blockierendeDateiWirdNebenherGelesen()
{
    QFETCH(int, typ);
    const QString fifo = QDir(m_ordner.path()).filePath(QStringLiteral("korb.fifo"));
    // Opening a pipe for reading blocks until somebody opens it for writing, which gives a file
    // that exists but cannot be opened in finite time.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ExternerWarenkorb::anmelden();
    QList<ExternerWarenkorb *> liste;
    QStringList gewartet;
    {
        KatalogSystemSettings katalog(nullptr);
        katalog.addKatalogSystem(typ, QStringLiteral("Werkstattkatalog"), fifo, QString(), true, false, 1, false,
                                 QString(), QString(), 0, QString(), QString());
        // Must exist before the readers are created, since the wait happens inside
        // createExterneWarenkoerbe(). What was waited for is copied out before stopp goes out of
        // scope at the end of the block.
        const WartenStopp stopp;
        liste = katalog.createExterneWarenkoerbe(-1);
        gewartet = stopp.gegenstellen;
    }
    // Both the factory and the waiting thread are dealt with before the first comparison, because
    // a failing QCOMPARE would return and skip them.
    KatalogSystemSettings::setWarenkorbFabrik(nullptr);
    // The reading thread still waits in the pipe's open: a writer lets it end.
    const int schreiber = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    // With O_NONBLOCK the open fails at once when no reader has the pipe open, instead of hanging
    // the test. In that case there is no descriptor to close.
    if (schreiber >= 0)
        ::close(schreiber);

    QCOMPARE(gewartet, QStringList{ QStringLiteral("Katalogsystem „Werkstattkatalog“ (Warenkorbdatei %1)").arg(fifo) });
    QCOMPARE(liste.size(), 1);
    const ExternerWarenkorb &korb = *liste.first();
    // Being not ok is what separates this result from a file that does not exist, which also has
    // no articles but counts as a good, empty basket.
    QVERIFY(!korb.isOk());
    QCOMPARE(korb.count(), 0);
    QCOMPARE(korb.getFehlerText(),
             QStringLiteral("Nicht mehr auf die Datei \"%1\" gewartet; der Warenkorb wurde nicht gelesen.").arg(fifo));
    QCOMPARE(korb.getFehlerArt(), int(WebBasket::FehlerDatei));
    qDeleteAll(liste);
}

// A request the user stopped waiting for is told as such, never as an
// operation the other side refused.
void TestExternerWarenkorb::nichtMehrGewartetHeisstSo()
{
    // The numbers are those of QNetworkReply::NetworkError. 5, a cancelled operation, gets a text
    // of the basket's own; 4, a timeout, keeps the text shared with the rest of the program.
    QCOMPARE(WebBasket::getNetzFehlerText(5), QStringLiteral("Nicht mehr auf die Antwort gewartet."));
    QCOMPARE(WebBasket::getNetzFehlerText(4), Tz::getNetworkErrorText(4));

    TestTlsServer server;
    QVERIFY2(server.zertifikat().isValid(), qPrintable(server.zertifikat().getFehler()));
    server.vertrauen();
    QVERIFY(server.start());
    // The server accepts the request and never answers, so the constructor below can end only
    // through the stopped wait or the time limit, and the two give different texts.
    server.setReply(QStringLiteral("/ootrans.aspx"), TestHttpServer::Reply::silent());
    std::unique_ptr<ExternerWarenkorb> korb;
    {
        // Limited to the block, so the stop applies to this one request and is gone before the
        // results are compared.
        const WartenStopp stopp(&server);
        korb = dienst(4, QStringLiteral("127.0.0.1:%1").arg(server.port()), 1, QStringLiteral("4711"),
                      QStringLiteral("pw"));
    }
    QVERIFY(!korb->isOk());
    QCOMPARE(korb->getFehlerText(), QStringLiteral("Nicht mehr auf die Antwort gewartet."));
}

void TestExternerWarenkorb::dateien_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("dateiName");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<QString>("erste"); // article number of the first article
    QTest::addColumn<QString>("beschreibung");
    QTest::addColumn<QString>("fehler"); // "*": any non-empty text; "D": the file message

    QTest::newRow("TecDoc 3") << 1 << "TCDBEST3.TXT" << "" << true << 3 << "0 986 494 123" << "Bremsbeläge vorn" << "";
    // In UTF-8 "ä" is the two bytes C3 A4, which ISO-8859-1 shows as "Ã" and "¤". The row pins
    // down that the encoding is not guessed from the content; the articles are still found and
    // counted.
    QTest::newRow("TecDoc in UTF-8 wird als ISO-8859-1 gelesen")
        << 1 << "utf8/TCDBEST3.TXT" << "" << true << 3 << "0 986 494 123" << "BremsbelÃ¤ge vorn" << "";
    QTest::newRow("TecDoc beschädigt") << 1 << "TCDBEST4.TXT" << "" << true << 1 << "TEIL-7" << "" << "";
    QTest::newRow("TecDoc altes Layout") << 8 << "warenkorb.txt" << "" << true << 1 << "ALT-1" << "Bremsscheibe" << "";
    // The fixture is copied under the name a real basket would have, so the row tests empty
    // content and not an unexpected file name.
    QTest::newRow("TecDoc leer") << 1 << "leer.xml" << "TCDBEST3.TXT" << true << 0 << "" << "" << "";
    // A basket file that is not there (taken over and deleted, or never
    // written) is an empty basket, for every kind.
    QTest::newRow("TecDoc fehlt") << 1 << "" << "TCDBEST3.TXT" << true << 0 << "" << "" << "";
    QTest::newRow("CENTROdigital") << 2 << "centro.dat" << "" << true << 2 << "W 712/75" << "Ölfilter" << "";
    // Fixed-length lines: a UTF-8 umlaut makes a line one character longer than its layout.
    QTest::newRow("CENTROdigital in UTF-8") << 2 << "utf8/centro.dat" << "" << true << 0 << "" << "" << "";
    QTest::newRow("CENTROdigital beschädigt") << 2 << "centro_kaputt.dat" << "" << true << 1 << "" << "Ölwechsel durchführenmit Filter"
                                              << "";
    QTest::newRow("CENTROdigital leer") << 2 << "leer.xml" << "korb.dat" << true << 0 << "" << "" << "";
    QTest::newRow("CENTROdigital fehlt") << 2 << "" << "korb.dat" << true << 0 << "" << "" << "";
    QTest::newRow("Scania") << 17 << "auftrag.ord" << "" << true << 2 << "1234567" << "Luftfilter Einsatz" << "";
    // Scania records are separated by semicolons, so an umlaut taking two bytes does not shift the
    // fields, unlike the fixed-length CENTROdigital lines above.
    QTest::newRow("Scania in UTF-8") << 17 << "utf8/auftrag.ord" << "" << true << 2 << "1234567" << "Luftfilter Einsatz"
                                     << "";
    QTest::newRow("Scania leer") << 17 << "leer.xml" << "auftrag.ord" << true << 0 << "" << "" << "";
    QTest::newRow("Scania fehlt") << 17 << "" << "auftrag.ord" << true << 0 << "" << "" << "";
    // The blanks around the article number are part of the expected value: the reader hands the
    // number on as the file holds it, without trimming.
    QTest::newRow("RepDoc") << 3 << "repdoc/neu.rcsc" << "" << true << 5 << " 24.0122-0123.1 " << "Bremsscheibe"
                            << "";
    QTest::newRow("RepDoc ISO-8859-1") << 3 << "repdoc_latin1.xml" << "" << true << 1 << "BKR6E" << "Zündkerze" << "";
    // Broken XML is an error with a text, whereas an empty or absent file of the same type is not.
    // Both XML types keep this distinction.
    QTest::newRow("RepDoc kaputt") << 3 << "kaputt.xml" << "" << false << 0 << "" << "" << "*";
    // An emptied basket file is an empty basket, no error.
    QTest::newRow("RepDoc leer") << 3 << "leer.xml" << "" << true << 0 << "" << "" << "";
    QTest::newRow("RepDoc fehlt") << 3 << "" << "korb.xml" << true << 0 << "" << "" << "";
    QTest::newRow("Autoteilepilot") << 16 << "atp/korb.xml" << "" << true << 2 << "C 27 192/1" << "Luftfilter" << "";
    QTest::newRow("Autoteilepilot fehlt") << 16 << "" << "korb.xml" << true << 0 << "" << "" << "";
    QTest::newRow("Autoteilepilot leer") << 16 << "leer.xml" << "" << true << 0 << "" << "" << "";
    QTest::newRow("Autoteilepilot kaputt") << 16 << "kaputt.xml" << "" << false << 0 << "" << "" << "*";
    // For types 15 and 7 a file with content still gives a good reader without articles; no error
    // is reported for it.
    QTest::newRow("PartsFinder") << 15 << "centro.dat" << "" << true << 0 << "" << "" << "";
    QTest::newRow("MDM") << 7 << "centro.dat" << "" << true << 0 << "" << "" << "";
    QTest::newRow("MDM fehlt") << 7 << "" << "korb.txt" << true << 0 << "" << "" << "";
    // Type 0 is the one case in this table that is not ok and yet has no error text, so callers
    // cannot take an empty text as a sign of success.
    QTest::newRow("Typ 0 liest nichts") << 0 << "TCDBEST3.TXT" << "" << false << 0 << "" << "" << "";
}

void TestExternerWarenkorb::dateien()
{
    QFETCH(int, typ);
    QFETCH(QString, fixture);
    QFETCH(QString, dateiName);
    QFETCH(bool, ok);
    QFETCH(int, anzahl);
    QFETCH(QString, erste);
    QFETCH(QString, beschreibung);
    QFETCH(QString, fehler);

    // Without a fixture the path is merely put together and no file is created, which makes the
    // "fehlt" rows. With one, an empty dateiName leaves the copy with the fixture's own file name,
    // so "repdoc/neu.rcsc" becomes neu.rcsc in the folder.
    const QString pfad = fixture.isEmpty() ? QDir(m_ordner.path()).filePath(dateiName)
                                           : kopiere(m_ordner.path(), fixture, dateiName);
    QVERIFY(!pfad.isEmpty());
    const auto korb = leser(typ, pfad);
    QCOMPARE(korb->isOk(), ok);
    QCOMPARE(korb->count(), anzahl);
    QCOMPARE(korb->getDateiPfad(), pfad);
    // Rows that expect no article have no index 0 to ask for.
    if (anzahl > 0) {
        QCOMPARE(korb->getArtikelnummer(0), erste);
        QCOMPARE(korb->getBeschreibung(0), beschreibung);
    }
    if (fehler == QLatin1String("D"))
        QCOMPARE(korb->getFehlerText(), kFehlerDatei.arg(pfad));
    else if (fehler == QLatin1String("*"))
        QVERIFY(!korb->getFehlerText().isEmpty());
    else
        QVERIFY2(korb->getFehlerText().isEmpty(), qPrintable(korb->getFehlerText()));
}

void TestExternerWarenkorb::korbDateiUeberGrenze_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("art"); // "datei": a file of that size; "pipe": a pipe that writes without end
    QTest::addColumn<qint64>("groesse");

    // The cast comes first so that the product is computed in 64 bits: 2,200,000,000 is beyond the
    // 2,147,483,647 a signed 32-bit int can hold.
    QTest::newRow("TecDoc file of 2.2 GB") << 1 << "datei" << qint64(2200) * 1000 * 1000;
    // The smallest size that has to be refused, which catches a comparison that is off by one.
    QTest::newRow("RepDoc file one byte past the bound") << 3 << "datei" << Tz::MaxKorbDateiBytes + 1;
    // A pipe reports no useful size in advance, so this row passes only if the bound is applied to
    // the bytes actually read. The size column is not used for it.
    QTest::newRow("Scania pipe without end") << 17 << "pipe" << qint64(0);
}

// A basket file larger than any basket, or a pipe that writes without end,
// is refused as it is read, with memory flat, in words that name the file
// and say what to do; no article of it is offered.
void TestExternerWarenkorb::korbDateiUeberGrenze()
{
    QFETCH(int, typ);
    QFETCH(QString, art);
    QFETCH(qint64, groesse);
    const QString pfad = QDir(m_ordner.path()).filePath(QStringLiteral("riesig.korb"));
    QFile::remove(pfad);
    // Declared before the guard below, and thus destroyed after it. The guard has joined the
    // thread by then; destroying a std::thread that is still joinable would end the process.
    std::thread schreiber;
    std::atomic<bool> ende{ false };
    if (art == QLatin1String("datei")) {
        // Sparse: the disk holds only its beginning.
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write("<PART>;1;A-1;;1;Filter;;\r\n");
        // Growing the file by resize() sets its length without writing the data, so a row of 2.2
        // GB costs neither time nor much disk space.
        QVERIFY(datei.resize(groesse));
    } else {
        QCOMPARE(::mkfifo(QFile::encodeName(pfad).constData(), 0600), 0);
        ::signal(SIGPIPE, SIG_IGN);
        // With SIGPIPE ignored, writing after the reader has closed the pipe returns -1 and ends
        // the loop; by default the signal would kill the test process. The path is copied into the
        // thread, while ende is shared by reference and therefore has to be atomic.
        schreiber = std::thread([pfad, &ende]() {
            const int fd = ::open(QFile::encodeName(pfad).constData(), O_WRONLY);
            if (fd < 0)
                return;
            // One line is 26 bytes, so a write hands over 52,000 bytes, and about 1,291 of them
            // pass the bound of 64 MiB.
            const QByteArray zeile = QByteArray("<PART>;1;A-1;;1;Filter;;\r\n").repeated(2000);
            while (!ende.load() && ::write(fd, zeile.constData(), size_t(zeile.size())) > 0) {
            }
            ::close(fd);
        });
    }
    // Runs on each way out of the function, a failed check included, so the writer thread never
    // outlives the variables it uses.
    const auto beende = qScopeGuard([&]() {
        // Set before the pipe is opened for reading below: a writer released by that open then
        // finds the flag and leaves without writing.
        ende = true;
        if (schreiber.joinable()) {
            // A writer still waiting for its reader is let go by one.
            const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_NONBLOCK);
            // The descriptor is kept open until the thread has ended, so a writer that reaches its
            // open late still finds a reader. The open itself does not block, thanks to
            // O_NONBLOCK.
            schreiber.join();
            if (fd >= 0)
                ::close(fd);
        }
    });

    // The peak is a high-water mark of the whole process. Without the reset an earlier, larger
    // peak would hide what this reading uses.
    QVERIFY2(setzeSpitzenSpeicherZurueck(), "the peak memory cannot be counted anew");
    const qint64 vorher = spitzenSpeicher();
    const auto korb = leser(typ, pfad);
    const qint64 zuwachs = spitzenSpeicher() - vorher;
    QVERIFY(!korb->isOk());
    QCOMPARE(korb->count(), 0);
    QCOMPARE(korb->getFehlerText(),
             QStringLiteral("Die Datei \"%1\" ist größer als 64,0 MiB und wird deshalb nicht gelesen. Bitte prüfen Sie "
                            "im Katalogsystem, welche Datei es als Warenkorb ablegt.")
                 .arg(pfad));
    QCOMPARE(korb->getFehlerArt(), int(WebBasket::FehlerDatei));
    // The allowance is the bound plus 32 MiB, 96 MiB in total, while holding the 2.2 GB file in
    // memory would take about 2,098 MiB. Where peak memory cannot be measured, kSpeicherZaehlt is
    // false and the comparison is skipped.
    QVERIFY2(!kSpeicherZaehlt || zuwachs <= Tz::MaxKorbDateiBytes + 32 * 1024 * 1024,
             qPrintable(QStringLiteral("peak grew by %1 MiB").arg(zuwachs / 1024 / 1024)));
}

void TestExternerWarenkorb::tecDocDateiVollstaendig()
{
    const auto korb = leser(1, kopiere(m_ordner.path(), QStringLiteral("TCDBEST3.TXT")));
    QVERIFY(korb->isOk());
    QCOMPARE(korb->getFahrzeug(), QStringLiteral("VW Golf VII 1.6 TDI Mercedes-Benz"));
    QCOMPARE(korb->count(), 3);
    QCOMPARE(korb->getHersteller(0), QStringLiteral("BOSCH"));
    QCOMPARE(korb->getEinspeiserID(0), 30);
    QCOMPARE(korb->getMenge(0).toDouble(), 2.0);
    QCOMPARE(korb->getEAN(0), QStringLiteral("4047024123456"));
    QCOMPARE(korb->getHaendlernummer(0), QStringLiteral("H-4711"));
    const ExternerWarenkorbArtikel &a = korb->getArtikel(0);
    QCOMPARE(a.einkaufspreis.toCent(), 4599);
    QCOMPARE(a.listenpreis.toCent(), 7990);
    QCOMPARE(a.pfand.toCent(), 1500);
    QCOMPARE(a.textzeilen, QStringList{QStringLiteral("Nur für Achse vorn")});
    // The vehicle is known for the basket as a whole and is also carried by the article, so code
    // that takes over a single article does not need the reader for it.
    QCOMPARE(a.fahrzeug, korb->getFahrzeug());
    QCOMPARE(korb->getArtikel(1).typ, 1);
    QCOMPARE(korb->getMenge(1).toDouble(), 1.5);
    QCOMPARE(korb->getBeschreibung(2), QStringLiteral("VA: Achse prüfen"));

    // In reverse order the first of three articles moves to index 2. The price is compared along
    // with the number to show that whole articles are reordered, not just one column.
    const auto rueckwaerts = leser(1, kopiere(m_ordner.path(), QStringLiteral("TCDBEST3.TXT")), true);
    QCOMPARE(rueckwaerts->getArtikelnummer(2), QStringLiteral("0 986 494 123"));
    QCOMPARE(rueckwaerts->getArtikel(2).listenpreis.toCent(), 7990);
}

void TestExternerWarenkorb::haendlernummerAbgeschaltet()
{
    const auto korb = leser(1, kopiere(m_ordner.path(), QStringLiteral("TCDBEST3.TXT")), false, 0);
    QCOMPARE(korb->count(), 3);
    QVERIFY(korb->getHaendlernummer(0).isEmpty());
    // The switch works in the accessor alone: the article itself keeps the dealer number it was
    // read with, so code that goes through getArtikel() still sees it.
    QCOMPARE(korb->getArtikel(0).haendlernummer, QStringLiteral("H-4711"));
}

void TestExternerWarenkorb::ordnerLiestNurPassendeDateien_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QStringList>("dateien"); // fixture=name, oldest first
    // The value "-" marks a folder without a fitting file, which reads as a good, empty basket; an
    // empty value marks a folder that this type refuses as an error.
    QTest::addColumn<QString>("gelesen");     // name of the file read, empty: the folder
    QTest::addColumn<int>("anzahl");

    // notiz.txt is the newest of the three but has the wrong suffix, so the choice falls on the
    // newest file that fits, neu.rcsc with its five articles.
    QTest::newRow("RepDoc neuere rcsc") << 3
                                        << QStringList{QStringLiteral("repdoc/alt.xml=alt.xml"),
                                                       QStringLiteral("repdoc/neu.rcsc=neu.rcsc"),
                                                       QStringLiteral("centro.dat=notiz.txt")}
                                        << "neu.rcsc" << 5;
    // ALT.XML is the newer one here, so it is chosen only if suffixes are compared without regard
    // to case. Its single article tells it apart from the five in neu.rcsc.
    QTest::newRow("RepDoc Großschreibung") << 3
                                           << QStringList{QStringLiteral("repdoc/neu.rcsc=neu.rcsc"),
                                                          QStringLiteral("repdoc/alt.xml=ALT.XML")}
                                           << "ALT.XML" << 1;
    QTest::newRow("TecDoc nur Textdateien") << 1
                                            << QStringList{QStringLiteral("TCDBEST3.TXT=TCDBEST3.TXT"),
                                                           QStringLiteral("centro.dat=bild.png")}
                                            << "TCDBEST3.TXT" << 3;
    QTest::newRow("Scania") << 17
                            << QStringList{QStringLiteral("auftrag.ord=auftrag.ord"),
                                           QStringLiteral("TCDBEST3.TXT=spaeter.txt")}
                            << "auftrag.ord" << 2;
    // A .rcsc file is a basket for RepDoc but not for type 16, so the newer neu.rcsc has to be
    // passed over.
    QTest::newRow("Autoteilepilot") << 16
                                    << QStringList{QStringLiteral("atp/korb.xml=korb.xml"),
                                                   QStringLiteral("centro.dat=neu.rcsc")}
                                    << "korb.xml" << 2;
    QTest::newRow("CENTROdigital nie aus einem Ordner")
        << 2 << QStringList{QStringLiteral("centro.dat=centro.dat")} << "" << 0;
    // A basket folder without a basket file holds an empty basket (the
    // last one was taken over): no error, and nothing to empty.
    QTest::newRow("RepDoc ohne passende Datei")
        << 3 << QStringList{QStringLiteral("repdoc/alt.xml=alt.xml.bak")} << "-" << 0;
}

void TestExternerWarenkorb::ordnerLiestNurPassendeDateien()
{
    QFETCH(int, typ);
    QFETCH(QStringList, dateien);
    QFETCH(QString, gelesen);
    QFETCH(int, anzahl);

    // Each file gets a time one hour after the one before, starting ten days back. The order in
    // the list is thereby the order of age, whatever time the copying itself takes.
    QDateTime zeit = QDateTime::currentDateTime().addDays(-10);
    for (const QString &eintrag : dateien) {
        const QStringList teile = eintrag.split(QLatin1Char('='));
        QVERIFY(!kopiere(m_ordner.path(), teile.at(0), teile.at(1), zeit).isEmpty());
        zeit = zeit.addSecs(3600);
    }
    // A folder whose name ends like a basket file and which is newer than the files above. Picking
    // entries by name and time alone would choose it.
    QDir().mkpath(QDir(m_ordner.path()).filePath(QStringLiteral("neuer-ordner.xml")));

    const auto korb = leser(typ, m_ordner.path());
    QCOMPARE(korb->count(), anzahl);
    if (gelesen == QLatin1String("-")) {
        QVERIFY(korb->isOk());
        QCOMPARE(korb->getFehlerText(), QString());
        QVERIFY(korb->clearWarenkorb());
        // Emptying succeeds here because there is nothing to do; the unchanged number of files
        // shows that the .bak file was not taken for a basket.
        QCOMPARE(QDir(m_ordner.path()).entryList(QDir::Files).size(), dateien.size());
        return;
    }
    if (gelesen.isEmpty()) {
        QVERIFY(!korb->isOk());
        QCOMPARE(korb->getDateiPfad(), m_ordner.path());
        QVERIFY(!korb->getFehlerText().isEmpty());
        // A reader that failed must not empty anything, since nobody has seen what the source
        // holds.
        QVERIFY(!korb->clearWarenkorb());
        return;
    }
    QVERIFY(korb->isOk());
    const QString pfad = QDir(m_ordner.path()).filePath(gelesen);
    QCOMPARE(korb->getDateiPfad(), pfad);
    // Emptying reaches the file that was read, and only that one.
    QVERIFY(korb->clearWarenkorb());
    // TecDoc files are cut to length zero and stay, so two files remain two; the other types read
    // here delete theirs, so RepDoc's three files become two.
    QCOMPARE(QDir(m_ordner.path()).entryList(QDir::Files).size(),
             typ == 1 ? dateien.size() : dateien.size() - 1);
    QVERIFY(typ == 1 ? QFileInfo(pfad).size() == 0 : !QFile::exists(pfad));
}

void TestExternerWarenkorb::leeren_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("ergebnis");
    QTest::addColumn<QString>("danach"); // "leer", "weg", "unverändert"
    QTest::newRow("TecDoc bleibt leer stehen") << 1 << "TCDBEST3.TXT" << true << "leer";
    QTest::newRow("CENTROdigital") << 2 << "centro.dat" << true << "leer";
    QTest::newRow("RepDoc wird gelöscht") << 3 << "repdoc/neu.rcsc" << true << "weg";
    QTest::newRow("Autoteilepilot") << 16 << "atp/korb.xml" << true << "weg";
    QTest::newRow("Scania") << 17 << "auftrag.ord" << true << "weg";
    // Reading this file succeeds without articles, as dateien_data() shows, but emptying is
    // refused. A good reader alone does not mean that its basket can be emptied.
    QTest::newRow("PartsFinder unberührt") << 15 << "centro.dat" << false << "unverändert";
    QTest::newRow("Typ 0 unberührt") << 0 << "centro.dat" << false << "unverändert";
    // The content was not understood, so deleting the file would destroy articles that were never
    // offered.
    QTest::newRow("RepDoc unlesbar bleibt") << 3 << "kaputt.xml" << false << "unverändert";
}

void TestExternerWarenkorb::leeren()
{
    QFETCH(int, typ);
    QFETCH(QString, fixture);
    QFETCH(bool, ergebnis);
    QFETCH(QString, danach);
    const QString pfad = kopiere(m_ordner.path(), fixture);
    // Taken before the reader is built, so the comparison at the end also notices a change made by
    // reading.
    const QByteArray vorher = inhalt(pfad);
    const auto korb = leser(typ, pfad);
    QCOMPARE(korb->clearWarenkorb(), ergebnis);
    if (danach == QLatin1String("leer")) {
        QVERIFY(QFile::exists(pfad));
        QCOMPARE(QFileInfo(pfad).size(), qint64(0));
    } else if (danach == QLatin1String("weg")) {
        QVERIFY(!QFile::exists(pfad));
    } else {
        QCOMPARE(inhalt(pfad), vorher);
    }

    // A file that is gone reads as nothing left to empty.
    const QString fehltPfad = QDir(m_ordner.path()).filePath(QStringLiteral("fehlt.txt"));
    // This reader is built while the file does not exist and is kept on purpose: it is asked to
    // empty twice, before and after a file appears under its path.
    const auto fehlt = leser(typ, fehltPfad);
    QVERIFY(fehlt->clearWarenkorb());
    // One the catalogue program writes after that reading was never seen:
    // it stays as it is.
    if (!ergebnis)
        return;
    // Reached by the rows whose basket can be emptied at all. The comparison also makes sure that
    // the copy landed on exactly the path the older reader remembers.
    QCOMPARE(kopiere(m_ordner.path(), fixture, QStringLiteral("fehlt.txt")), fehltPfad);
    const QByteArray neu = inhalt(fehltPfad);
    QVERIFY(!fehlt->clearWarenkorb());
    QCOMPARE(inhalt(fehltPfad), neu);
}

void TestExternerWarenkorb::leerenNurUnveraendert()
{
    // The catalogue program adds a line after the basket was read: emptying
    // now would lose it.
    const QString pfad = kopiere(m_ordner.path(), QStringLiteral("TCDBEST3.TXT"));
    const auto korb = leser(1, pfad);
    QCOMPARE(korb->count(), 3);
    {
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::Append));
        datei.write("0011350   AW5       Neu hinzugekommen\r\n");
    }
    // The state after the addition is what must survive, so it is recorded here and not before the
    // line was appended.
    const QByteArray geaendert = inhalt(pfad);
    QVERIFY(!korb->clearWarenkorb());
    QVERIFY(korb->getFehlerText().contains(pfad));
    QCOMPARE(inhalt(pfad), geaendert);

    const QString xmlPfad = kopiere(m_ordner.path(), QStringLiteral("repdoc/neu.rcsc"));
    const auto repDoc = leser(3, xmlPfad);
    QVERIFY(repDoc->isOk());
    // The path stays the same while another basket takes its place. Emptying must compare the file
    // with what was read, not merely check that it is still there; for this type it would delete
    // the file.
    kopiere(m_ordner.path(), QStringLiteral("repdoc/alt.xml"), QStringLiteral("neu.rcsc"));
    QVERIFY(!repDoc->clearWarenkorb());
    QVERIFY(QFile::exists(xmlPfad));
}

// Articles taken over from a basket that stays at its source are noted per
// configured source: a reader built later marks them, each line of the note
// once; a source that cannot be read leaves the note alone; emptying the
// basket drops it.
void TestExternerWarenkorb::vermerkUebernommenerArtikel()
{
    // The notes lie in a directory that the class itself provides and cleanup() does not clear, so
    // marks left by an earlier run would spoil the first comparison.
    QDir(ExternerWarenkorb::getAblageVerzeichnis()).removeRecursively();
    const QString pfad = QDir(m_ordner.path()).filePath(QStringLiteral("korb.ord"));
    // Rows 0 and 2 are identical on purpose, as a note has to tell how many equal lines were taken
    // over, not just which ones. Within this function the name hides the helper inhalt().
    const QByteArray inhalt = "<PART>;1;A-1;;1;Filter;;\r\n<PART>;1;B-1;;2;Belag;;\r\n"
                              "<PART>;1;A-1;;1;Filter;;\r\n<PART>;1;C-1;;3;Scheibe;;\r\n";
    const auto schreibe = [&]() {
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write(inhalt);
    };
    // Builds a new reader on each call, so the marks it reports come from the stored note and not
    // from the state of an object that wrote it.
    const auto markiert = [&]() {
        const auto korb = leser(17, pfad);
        QList<bool> liste;
        for (int row = 0; row < korb->count(); ++row)
            liste << korb->isUebernommen(row);
        return liste;
    };
    schreibe();
    QCOMPARE(markiert(), (QList<bool>{false, false, false, false}));
    {
        const auto korb = leser(17, pfad);
        QVERIFY(korb->vermerkeUebernommen({0, 3}));
        // Marks are worked out when the basket is read. The reader that stores a note therefore
        // goes on reporting none itself.
        QCOMPARE(korb->getUebernommenAnzahl(), 0);
    }
    // One of the two equal lines is marked, the first.
    QCOMPARE(markiert(), (QList<bool>{true, false, false, true}));
    {
        const auto korb = leser(17, pfad);
        QCOMPARE(korb->getUebernommenAnzahl(), 2);
        // A further note adds to what was noted before.
        QVERIFY(korb->vermerkeUebernommen({2}));
    }
    // The note now holds A-1 twice and C-1 once: row 0 uses up the first A-1, row 2 the second,
    // row 3 the C-1, and B-1 in row 1 stays unmarked.
    QCOMPARE(markiert(), (QList<bool>{true, false, true, true}));
    {
        // Gone now: an empty basket, and its note stays.
        QVERIFY(QFile::remove(pfad));
        const auto korb = leser(17, pfad);
        QVERIFY(korb->isOk());
        QCOMPARE(korb->count(), 0);
        // Storing an empty selection from an empty reading must not overwrite what was noted
        // before; the next comparison proves it with the same file put back.
        QVERIFY(korb->vermerkeUebernommen({}));
    }
    schreibe();
    QCOMPARE(markiert(), (QList<bool>{true, false, true, true}));
    {
        const auto korb = leser(17, pfad);
        // Type 17 deletes its file on emptying, so it is written again below. The same four lines
        // then count as a new order and carry no marks.
        QVERIFY(korb->clearWarenkorb());
    }
    schreibe();
    QCOMPARE(markiert(), (QList<bool>{false, false, false, false}));
}

void TestExternerWarenkorb::tecCatOnline()
{
    TestTlsServer server;
    QVERIFY2(server.zertifikat().isValid(), qPrintable(server.zertifikat().getFehler()));
    server.vertrauen();
    QVERIFY(server.start());
    // The first line is never interpreted, even when it is a record.
    const QByteArray antwort = inhalt(TestEnv::dataFile(QStringLiteral("catalogues/TCDBEST3.TXT")));
    // Built as an article record so that reading it would show: the count would be four and the
    // first number ERSTE-ZEILE. The whole fixture follows, its own first line included.
    const QByteArray ersteZeile =
        "0011200   ERSTE-ZEILE                                                                          \r\n";
    server.setReply(QStringLiteral("/ootrans.aspx"), TestHttpServer::Reply::ok(ersteZeile + antwort));

    const QString host = QStringLiteral("127.0.0.1:%1").arg(server.port());
    const auto korb = dienst(4, host, 7, QStringLiteral("K 100"), QStringLiteral("geh&eim=1"));
    QVERIFY2(korb->isOk(), qPrintable(korb->getFehlerText()));
    QCOMPARE(korb->count(), 3);
    QCOMPARE(korb->getArtikelnummer(0), QStringLiteral("0 986 494 123"));
    QCOMPARE(korb->getFahrzeug(), QStringLiteral("VW Golf VII 1.6 TDI Mercedes-Benz"));

    QCOMPARE(server.requests().size(), 1);
    TestHttpServer::Request anfrage = server.lastRequest();
    QVERIFY(anfrage.encrypted);
    QCOMPARE(anfrage.method, QByteArray("POST"));
    // MODE=1 asks for the basket and KAT carries the number given to dienst(); clearWarenkorb()
    // below sends MODE=0 to the same address.
    QCOMPARE(anfrage.query, QStringLiteral("FMT=tcdbest3&VER=1&SPR=1&MODE=1&KAT=7"));
    QCOMPARE(anfrage.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    // The password contains "&" and "=". Sent unescaped, it would break into a PW cut off at the
    // "&" and a second field, so decoding it back in full proves the escaping.
    const QUrlQuery body(QString::fromLatin1(anfrage.body));
    QCOMPARE(body.queryItemValue(QStringLiteral("KD"), QUrl::FullyDecoded), QStringLiteral("K 100"));
    QCOMPARE(body.queryItemValue(QStringLiteral("PW"), QUrl::FullyDecoded), QStringLiteral("geh&eim=1"));
    // Credentials belong in the encrypted body; a request address tends to end up in server logs.
    QVERIFY(!anfrage.target.contains("geh"));

    QVERIFY(korb->clearWarenkorb());
    anfrage = server.lastRequest();
    QCOMPARE(anfrage.query, QStringLiteral("FMT=tcdbest3&VER=1&SPR=1&KAT=7&MODE=0"));
    QCOMPARE(QUrlQuery(QString::fromLatin1(anfrage.body)).queryItemValue(QStringLiteral("PW"), QUrl::FullyDecoded),
             QStringLiteral("geh&eim=1"));
}

void TestExternerWarenkorb::tecCatOnlineFehler_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<int>("fehler");
    QTest::addColumn<int>("anzahl");
    // The expected numbers are QNetworkReply::NetworkError values: 401 for an internal server
    // error, 4 for a timeout, 1 for a refused connection and 6 for a failed TLS handshake.
    QTest::newRow("Serverfehler") << "500" << 401 << 3;
    QTest::newRow("keine Antwort") << "still" << 4 << 0;
    QTest::newRow("abgelehnt") << "zu" << 1 << 0;
    QTest::newRow("fremdes Zertifikat") << "tls" << 6 << 0;
}

void TestExternerWarenkorb::tecCatOnlineFehler()
{
    QFETCH(QString, art);
    QFETCH(int, fehler);
    QFETCH(int, anzahl);
    TestTlsServer server;
    QVERIFY(server.zertifikat().isValid());
    // Leaving the test certificate untrusted is what makes the handshake fail in the "tls" row.
    if (art != QLatin1String("tls"))
        server.vertrauen();
    QVERIFY(server.start());
    WebBasket::setZeitLimit(1);
    // The leading "x" line takes the place of the first line that is never interpreted, so the
    // fixture behind it still gives its three articles.
    const QByteArray antwort =
        "x\r\n" + inhalt(TestEnv::dataFile(QStringLiteral("catalogues/TCDBEST3.TXT")));
    // In the rows "zu" and "tls" the reply set here never arrives: one contacts a port where
    // nobody listens, the other breaks off during the handshake. That is why they expect no
    // article.
    if (art == QLatin1String("still"))
        server.setReply(QStringLiteral("/ootrans.aspx"), TestHttpServer::Reply::silent());
    else
        server.setReply(QStringLiteral("/ootrans.aspx"), TestHttpServer::Reply::withStatus(500, antwort));
    const QString host = art == QLatin1String("zu") ? geschlossenerHost()
                                                   : QStringLiteral("127.0.0.1:%1").arg(server.port());
    const auto korb = dienst(4, host, 1, QStringLiteral("K"), QStringLiteral("P"));
    QVERIFY(!korb->isOk());
    QCOMPARE(korb->getFehlerText(), Tz::getNetworkErrorText(fehler));
    // Lines of an erroneous answer are read all the same.
    QCOMPARE(korb->count(), anzahl);
    QVERIFY(!korb->clearWarenkorb());
}

void TestExternerWarenkorb::armin_data()
{
    QTest::addColumn<int>("nr");
    QTest::newRow("http") << 0;
    QTest::newRow("https") << 1;
}

void TestExternerWarenkorb::armin()
{
    QFETCH(int, nr);
    // At an offset of one hour ahead of UTC this is 23:30 on 28 February. A key made from the
    // local date would be based on 2026-03-01 and differ from the one expected below.
    TzClock::setJetzt(QDateTime(QDate(2026, 3, 1), QTime(0, 30), Qt::LocalTime)); // 28.02. in UTC
    // nr decides on the kind of server here and on the path further down, so the two have to be
    // changed together. The cast below holds because nr 1 created a TestTlsServer.
    std::unique_ptr<TestHttpServer> server(nr == 1 ? new TestTlsServer : new TestHttpServer);
    if (nr == 1)
        static_cast<TestTlsServer *>(server.get())->vertrauen();
    QVERIFY(server->start());
    const QString pfad = nr == 1 ? QStringLiteral("/api/api/VellgrundCartApi/Cart")
                                 : QStringLiteral("/ExternalServices/CartApi/CartApi.aspx");
    server->setReply(pfad, TestHttpServer::Reply::ok(inhalt(TestEnv::dataFile(QStringLiteral("catalogues/armin.xml")))));

    const auto korb = dienst(12, QStringLiteral("127.0.0.1:%1").arg(server->port()), nr, QStringLiteral("werk statt"),
                             QString());
    QVERIFY2(korb->isOk(), qPrintable(korb->getFehlerText()));
    QCOMPARE(korb->count(), 3);
    QCOMPARE(korb->getBeschreibung(0), QStringLiteral("Kühlmittelpumpe"));
    QCOMPARE(korb->getEinspeiserID(0), 101);
    QCOMPARE(korb->getArtikel(2).typ, 1);

    // The key is the Base64 form of the MD5 of the UTC date written as year-month-day. The 16
    // bytes give 24 characters ending in "==", which must appear as %3D%3D in the query.
    const QByteArray schluessel =
        QCryptographicHash::hash(QByteArrayLiteral("2026-02-28"), QCryptographicHash::Md5).toBase64();
    TestHttpServer::Request anfrage = server->lastRequest();
    QCOMPARE(anfrage.method, QByteArray("GET"));
    QCOMPARE(anfrage.query,
             QStringLiteral("user=werk%20statt&key=%1&method=getSalesCart")
                 .arg(QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(schluessel)))));

    QVERIFY(korb->clearWarenkorb());
    anfrage = server->lastRequest();
    QVERIFY(anfrage.query.endsWith(QStringLiteral("&method=clearCarts")));
    // Emptying replaces the method of the reading request; a second one appended to the old query
    // would leave it to the server which of them counts.
    QCOMPARE(anfrage.query.count(QStringLiteral("method=")), 1);
}

void TestExternerWarenkorb::arminFehler()
{
    TestHttpServer server;
    QVERIFY(server.start());
    server.setReply(QStringLiteral("/ExternalServices/CartApi/CartApi.aspx"),
                    TestHttpServer::Reply::ok(inhalt(TestEnv::dataFile(QStringLiteral("catalogues/armin_kaputt.xml")))));
    const auto kaputt = dienst(12, QStringLiteral("127.0.0.1:%1").arg(server.port()), 0, QStringLiteral("u"), QString());
    QVERIFY(!kaputt->isOk());
    QVERIFY(!kaputt->getFehlerText().isEmpty());
    // The request itself succeeded but its content could not be parsed, so the kind of error is
    // the answer, not the connection.
    QCOMPARE(kaputt->getFehlerArt(), int(WebBasket::FehlerAntwort));
    QCOMPARE(kaputt->count(), 0);

    WebBasket::setZeitLimit(1);
    // Replaces the reply for the same path, so the same server now stays silent. The lowered time
    // limit keeps the wait short.
    server.setReply(QStringLiteral("/ExternalServices/CartApi/CartApi.aspx"), TestHttpServer::Reply::silent());
    QElapsedTimer uhr;
    uhr.start();
    const auto still = dienst(12, QStringLiteral("127.0.0.1:%1").arg(server.port()), 0, QStringLiteral("u"), QString());
    // Allows ample room above the limit of 1 for a slow machine and still notices a reader that
    // ignores the limit.
    QVERIFY(uhr.elapsed() < 5000);
    QVERIFY(!still->isOk());
    QCOMPARE(still->count(), 0);
    // It took the connection and said nothing: no answer in time, which is
    // no connection that failed.
    QCOMPARE(still->getFehlerArt(), int(WebBasket::FehlerKeineAntwort));
    QCOMPARE(WebBasket::getFehlerArtText(still->getFehlerArt()), QStringLiteral("Keine rechtzeitige Antwort vom Server"));

    // A failed request names the connection, not the parser's word on an
    // empty body.
    const auto korb = dienst(12, geschlossenerHost(), 0, QStringLiteral("u"), QString());
    QVERIFY(!korb->isOk());
    QCOMPARE(korb->getFehlerArt(), int(WebBasket::FehlerVerbindung));
    QCOMPARE(korb->getFehlerText(), Tz::getNetworkErrorText(1));
    QCOMPARE(korb->count(), 0);
    QVERIFY(!korb->clearWarenkorb());
}

// Each row breaks the rule that the setting is a plain host with an optional port: a path with a
// query, a user name before "@", a blank, and a port above the highest possible 65535.
void TestExternerWarenkorb::ungueltigerHost_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("host");
    QTest::newRow("TecCat Pfad") << 4 << "host.example/boese?x=";
    QTest::newRow("TecCat Benutzer") << 4 << "a@host.example";
    QTest::newRow("Armin Leerzeichen") << 12 << "host example";
    QTest::newRow("Armin Port") << 12 << "host.example:99999";
}

void TestExternerWarenkorb::ungueltigerHost()
{
    QFETCH(int, typ);
    QFETCH(QString, host);
    const auto korb = dienst(typ, host, 1, QStringLiteral("u"), QStringLiteral("p"));
    QVERIFY(!korb->isOk());
    // The text is the one for a bad address and not a network error, which shows that the host is
    // rejected as such rather than tried out.
    QCOMPARE(korb->getFehlerText(), WebBasket::getUrlFehlerText(host));
}

// The class with Q_OBJECT is declared in this .cpp and not in a header, so its generated
// meta-object code has to be included here, after the declaration; without it the slots could not
// be found or linked.
QTEST_MAIN(TestExternerWarenkorb)
#include "tst_externerwarenkorb.moc"
