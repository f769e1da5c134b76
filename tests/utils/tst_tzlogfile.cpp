/*
 * Checks how a log file gets its name from product, time and process number, which old files are
 * removed, and that a first line sets everything up without a call to initLog(). The early cases
 * call static functions with given values, while the last one goes through Tz::logWarning() and
 * needs a log object that nothing has touched, so no case before it may log. The product is
 * process-wide, and each case sets its own before it asks for a name.
 */
#include "utils/tzclock.h"
#include "utils/tzlog.h"
#include "utils/tzlogfile.h"
#include "utils/tzprogram.h"

#include <QtTest>

// Log file names, the removal of old log files and the set-up on the first line.
class TestTzLogFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each case and each data row, even a failed one, so a clock moved
    // ahead never reaches the next.
    void cleanup();
    void dateiName_data();
    void dateiName();
    void sameSecondDifferentProcessesDifferentFiles();
    void removeAlteLogDateien_data();
    void removeAlteLogDateien();
    void firstLineSetsFileUpAndPurgesOldFiles();
};

namespace {

void schreibe(const QString &pfad)
{
    QFile datei(pfad);
    // Inside a helper QVERIFY only leaves the helper: the case is marked as failed, but its
    // remaining lines still run.
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.write("x");
}

} // namespace

void TestTzLogFile::cleanup()
{
    TzClock::reset();
}

void TestTzLogFile::dateiName_data()
{
    QTest::addColumn<int>("produkt");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("client") << int(Tz::ProduktPelmoraKordo) << "Pelmora_kordo_26.10_2026-10-21_14-03-05.PID-4711.log";
    // A product without a version leaves out that part together with its underscore.
    QTest::newRow("setup, no version") << int(Tz::ProduktSetup) << "Setup_2026-10-21_14-03-05.PID-4711.log";
    QTest::newRow("kesvan app") << int(Tz::ProduktKesvanApp) << "Kesvan_App_26.10_2026-10-21_14-03-05.PID-4711.log";
}

void TestTzLogFile::dateiName()
{
    QFETCH(int, produkt);
    QFETCH(QString, erwartet);
    Tz::initProdukt(produkt);
    // The 999 milliseconds are cut and not rounded: the name keeps second 05.
    QCOMPARE(TzLogFile::getDateiName(QDateTime(QDate(2026, 10, 21), QTime(14, 3, 5, 999)), 4711), erwartet);
}

void TestTzLogFile::sameSecondDifferentProcessesDifferentFiles()
{
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    const QDateTime zeit(QDate(2026, 10, 21), QTime(14, 3, 5));
    QVERIFY(TzLogFile::getDateiName(zeit, 4711) != TzLogFile::getDateiName(zeit, 4712));
    // Within one second the time does not tell two files apart; only the process number does.
    QCOMPARE(TzLogFile::getDateiName(zeit.addMSecs(400), 4711), TzLogFile::getDateiName(zeit, 4711));
}

void TestTzLogFile::removeAlteLogDateien_data()
{
    QTest::addColumn<int>("alterTage");
    QTest::addColumn<QStringList>("bleiben");

    // These stay at whatever age: another ending, another product, the own prefix without ".log",
    // and "catalog", which ends in the letters but lacks the dot.
    const QStringList fremde = { "notes.txt", "Kesvan_26.10_2026-09-01_10-00-00.PID-1.log",
                                 "Pelmora_kordo_alt.txt", "catalog" };
    // The two rows enclose the age limit: after 29 days a file stays, after 31 it goes. The ending
    // counts in either case, so the ".LOG" file goes too. The dates in the names have no influence
    // on what is expected.
    QTest::newRow("31 days old: own log files go") << 31 << fremde;
    QTest::newRow("29 days old: everything stays")
        << 29
        << (QStringList(fremde) << "Pelmora_kordo_26.10_2026-09-01_10-00-00.PID-1.log"
                                << "Pelmora_kordo_26.10_2026-09-02_10-00-00.PID-2.LOG");
}

void TestTzLogFile::removeAlteLogDateien()
{
    QFETCH(int, alterTage);
    QFETCH(QStringList, bleiben);

    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    QTemporaryDir ordner;
    const QStringList alle = { "notes.txt", "Kesvan_26.10_2026-09-01_10-00-00.PID-1.log", "Pelmora_kordo_alt.txt",
                               "catalog", "Pelmora_kordo_26.10_2026-09-01_10-00-00.PID-1.log",
                               "Pelmora_kordo_26.10_2026-09-02_10-00-00.PID-2.LOG" };
    for (const QString &name : alle)
        schreibe(ordner.filePath(name));

    // The files were made just now; the clock moves ahead instead.
    TzClock::setJetzt(QDateTime::currentDateTime().addDays(alterTage));
    TzLogFile::removeAlteLogDateien(QDir(ordner.path()));

    QStringList uebrig = QDir(ordner.path()).entryList(QDir::Files);
    // Both lists are sorted in the same way, as the folder listing may order upper and lower case
    // differently.
    uebrig.sort();
    bleiben.sort();
    QCOMPARE(uebrig, bleiben);
}

void TestTzLogFile::firstLineSetsFileUpAndPurgesOldFiles()
{
    Tz::initProdukt(Tz::ProduktSetup);
    // The folder exists after this call; the two files are written into it straight away.
    const QDir logOrdner = Tz::getLogDir();
    QCOMPARE(logOrdner.absolutePath(), QDir::home().filePath(QStringLiteral("AppData/Roaming/Vellgrund/Setup/log")));
    schreibe(logOrdner.filePath(QStringLiteral("Setup_2026-09-01_10-00-00.PID-1.log")));
    // Just as old as the file above but with a foreign prefix, so it has to survive.
    schreibe(logOrdner.filePath(QStringLiteral("Fremd_2026-09-01_10-00-00.PID-1.log")));

    // Kept in a variable because the file name and the stamp of the line must show the same
    // moment, and 40 days are beyond the age limit.
    const QDateTime jetzt = QDateTime::currentDateTime().addDays(40);
    TzClock::setJetzt(jetzt);
    QVERIFY(!TzLogFile::instance()->isInitialisiert());
    Tz::logWarning(QStringLiteral("erste Zeile"), QStringLiteral("ohne Banner"));

    QVERIFY(TzLogFile::instance()->isInitialisiert());
    const QString name = QStringLiteral("Setup_%1.PID-%2.log")
                             .arg(jetzt.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")))
                             .arg(QCoreApplication::applicationPid());
    QCOMPARE(TzLogFile::instance()->getDateiPfad(), logOrdner.filePath(name));

    QStringList uebrig = logOrdner.entryList(QDir::Files);
    uebrig.sort();
    // The old Setup file is gone although nothing asked for the removal: the first line triggered
    // it.
    QCOMPARE(uebrig, QStringList({ QStringLiteral("Fremd_2026-09-01_10-00-00.PID-1.log"), name }));

    QFile datei(logOrdner.filePath(name));
    QVERIFY(datei.open(QIODevice::ReadOnly));
    // In a new file the line starts at the first byte, with neither a banner nor a line break
    // before it; the banner is for files that already hold data.
    QCOMPARE(QString::fromUtf8(datei.readAll()),
             jetzt.toString(QStringLiteral("[yyyy-MM-dd hh:mm:ss zzz]"))
                 + QStringLiteral(" {warning} erste Zeile: ohne Banner"));
}

QTEST_GUILESS_MAIN(TestTzLogFile)
#include "tst_tzlogfile.moc"
