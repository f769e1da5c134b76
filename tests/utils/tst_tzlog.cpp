/*
 * Exercises the program log end to end within one process: the log functions write, and the cases
 * read the file back from the disk and compare whole lines. The cases depend on their declared
 * order, because the log file object, the state of the first line and the file itself live on from
 * one case to the next. initTestCase() freezes the clock and sets the product before anything
 * logs, so file name and time stamp are known in advance. A case that moves the clock or switches
 * to an in-house machine puts that back before it compares, as later cases rely on the frozen
 * stamp.
 */
#include "tests/support/schreibgrenzen.h"
#include "utils/tzclock.h"
#include "utils/tzlog.h"
#include "utils/tzlogfile.h"
#include "utils/tzprogram.h"

#include <QtTest>

// One process, one log file: the cases run in order and read the file back.
class TestTzLog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Has to run before initLogNamesFileInProgramLogFolder(): once initLog() has set the file up,
    // isInitialisiert() can no longer show that a dropped line touched nothing.
    void internLineOnOrdinaryMachineWritesNothing();
    void initLogNamesFileInProgramLogFolder();
    // Needs to be the first case that really writes a line, because the banner is expected just
    // once per process; each later case counts on exactly one new line per call.
    void firstLineIntoFileWithDataWritesBanner();
    void lineFormat_data();
    void lineFormat();
    void initLogKeepsItsFile();
    void textIsWrittenAsUtf8();
    void linesFromThreadsStayWhole();
    void appendLogLineSeparatesLinesWithoutTrailingBreak();
    void logThatCannotBeWrittenIsToldOnce_data();
    void logThatCannotBeWrittenIsToldOnce();

private:
    // Splits at line feeds. A log of n lines gives n elements because the last line has no break
    // after it; a trailing break would add an empty element and upset the counts. A file that
    // cannot be opened gives an empty list, whereas an empty file gives one empty string.
    QStringList readLines() const;
    // Prefix of each expected line while the clock stands at startZeit; the one line written at
    // another time spells out its own stamp.
    QString m_stamp;
};

namespace {

// The 123 milliseconds appear in the stamp of a line but not in the file name, which ends its time
// at the second.
const QDateTime startZeit(QDate(2026, 10, 21), QTime(14, 3, 5, 123));

// Calls the public function of that level and family.
void logge(int level, bool intern, const QString &t, const QString &d, const QString &d2)
{
    // Error and warning have their own branch; a level other than these two is logged as info.
    switch (level) {
    case Tz::LogError:
        intern ? Tz::logInternError(t, d, d2) : Tz::logError(t, d, d2);
        break;
    case Tz::LogWarning:
        intern ? Tz::logInternWarning(t, d, d2) : Tz::logWarning(t, d, d2);
        break;
    default:
        intern ? Tz::logInternInfo(t, d, d2) : Tz::logInfo(t, d, d2);
        break;
    }
}

} // namespace

QStringList TestTzLog::readLines() const
{
    // The path is asked for on each call, so the helper follows the log object and not a
    // remembered name.
    QFile datei(TzLogFile::instance()->getDateiPfad());
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(datei.readAll()).split(QLatin1Char('\n'));
}

void TestTzLog::initTestCase()
{
    // Must come before the first log call: both the file name and the stamps are taken from this
    // clock.
    TzClock::setJetzt(startZeit);
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    // Makes this an ordinary machine whatever the test runs on; otherwise in-house lines could be
    // written and the next case would fail.
    Tz::setTzOfficeForTesting(false);
    m_stamp = QStringLiteral("[2026-10-21 14:03:05 123]");
}

void TestTzLog::internLineOnOrdinaryMachineWritesNothing()
{
    Tz::logInternError(QStringLiteral("nur im Haus"), QStringLiteral("a"));
    Tz::logInternInfo(QStringLiteral("nur im Haus"));
    // Not even the file was set up, and the first-line state is untouched
    // (the banner case below proves it).
    QVERIFY(!TzLogFile::instance()->isInitialisiert());
}

void TestTzLog::initLogNamesFileInProgramLogFolder()
{
    // Sets up the name and creates the folder, but no file: the last check of this case wants the
    // path to be still unused. The file appears with the first line written.
    Tz::initLog();
    const QString erwarteterOrdner = QDir::home().filePath(QStringLiteral("AppData/Roaming/Vellgrund/PelmoraKordo/log"));
    QVERIFY(QFileInfo(erwarteterOrdner).isDir());
    // The process number is the only part of the name that the frozen clock and the product do not
    // fix, so it is read from the running process.
    const QString name = QStringLiteral("Pelmora_kordo_26.10_2026-10-21_14-03-05.PID-%1.log")
                             .arg(QCoreApplication::applicationPid());
    QCOMPARE(TzLogFile::instance()->getDateiPfad(), QDir(erwarteterOrdner).filePath(name));
    QVERIFY(!QFileInfo::exists(TzLogFile::instance()->getDateiPfad()));
}

void TestTzLog::firstLineIntoFileWithDataWritesBanner()
{
    // A file of that name already holds data (an earlier run in the same second).
    QFile datei(TzLogFile::instance()->getDateiPfad());
    QVERIFY(datei.open(QIODevice::WriteOnly));
    // Ends without a line break, as a log does. The next writer therefore has to put a break in
    // front of its own text, or the banner would be glued to this line.
    datei.write("frueherer Lauf");
    datei.close();

    Tz::logInfo(QStringLiteral("Translation wird gesucht"), QStringLiteral("qtbase"), QStringLiteral("de_DE"));

    const QStringList zeilen = readLines();
    // Three lines: the old text, the banner and the message. The old text also proves that the
    // file is appended to and not truncated.
    QCOMPARE(zeilen.size(), 3);
    QCOMPARE(zeilen.at(0), QStringLiteral("frueherer Lauf"));
    QCOMPARE(zeilen.at(1),
             m_stamp + QStringLiteral(" ---------------------------- START ----------------------------"));
    QCOMPARE(zeilen.at(2), m_stamp + QStringLiteral(" {info} Translation wird gesucht: qtbase: de_DE"));
}

void TestTzLog::lineFormat_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("intern");
    QTest::addColumn<bool>("tzOffice");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("detail2");
    QTest::addColumn<QString>("erwartet"); // empty: no line

    QTest::newRow("error with two details")
        << int(Tz::LogError) << false << false << "Datei fehlt" << "a.csv" << "Zeile 3" << " {error} Datei fehlt: a.csv: Zeile 3";
    // An empty first detail is left out together with its separator, giving "Warnung: zwei" and
    // not "Warnung: : zwei".
    QTest::newRow("warning, only second detail")
        << int(Tz::LogWarning) << false << false << "Warnung" << "" << "zwei" << " {warning} Warnung: zwei";
    QTest::newRow("info without details") << int(Tz::LogInfo) << false << false << "Start" << "" << "" << " {info} Start";
    // The message decides: without one the details alone write nothing.
    QTest::newRow("empty message with details writes nothing")
        << int(Tz::LogError) << false << false << "" << "detail" << "detail2" << "";
    QTest::newRow("in-house line on ordinary machine") << int(Tz::LogError) << true << false << "Intern" << "x" << "" << "";
    QTest::newRow("in-house line on in-house machine")
        << int(Tz::LogWarning) << true << true << "Intern" << "x" << "" << " {warning} Intern: x";
    QTest::newRow("in-house empty message") << int(Tz::LogWarning) << true << true << "" << "x" << "" << "";
    // Another library's error text ends with a line break; the entry stays one line.
    QTest::newRow("detail ending in a line break")
        << int(Tz::LogInfo) << false << false << "Kein Schlüsselbund des Desktops erreichbar"
        << "The name org.freedesktop.secrets was not provided\n" << ""
        << " {info} Kein Schlüsselbund des Desktops erreichbar: The name org.freedesktop.secrets was not provided";
    // The break at the end of the message is cut as well, and a second detail that is only a blank
    // and a break counts as empty, so its ": " goes too.
    QTest::newRow("second detail of blanks and a break")
        << int(Tz::LogWarning) << false << false << "Warnung\r\n" << "eins" << " \n"
        << " {warning} Warnung: eins";
    // A blank at the end without a line break is part of the text.
    QTest::newRow("trailing blank without a break stays")
        << int(Tz::LogInfo) << false << false << "Installation beendet" << "installiert: " << "nicht installiert: X"
        << " {info} Installation beendet: installiert: : nicht installiert: X";
}

void TestTzLog::lineFormat()
{
    QFETCH(int, level);
    QFETCH(bool, intern);
    QFETCH(bool, tzOffice);
    QFETCH(QString, text);
    QFETCH(QString, detail);
    QFETCH(QString, detail2);
    QFETCH(QString, erwartet);

    // The switch surrounds only the log call and is put back before the comparisons, since a
    // failing QCOMPARE leaves the function at once and would carry the setting into the next row.
    Tz::setTzOfficeForTesting(tzOffice);
    const QStringList vorher = readLines();
    logge(level, intern, text, detail, detail2);
    Tz::setTzOfficeForTesting(false);
    const QStringList nachher = readLines();

    if (erwartet.isEmpty()) {
        // Compares the whole content and not just the number of lines, so a change to an existing
        // line would show as well.
        QCOMPARE(nachher, vorher);
    } else {
        // Exactly one more: a line break left inside the entry would split it in two and fail
        // here.
        QCOMPARE(nachher.size(), vorher.size() + 1);
        QCOMPARE(nachher.last(), m_stamp + erwartet);
    }
}

void TestTzLog::initLogKeepsItsFile()
{
    const QString pfad = TzLogFile::instance()->getDateiPfad();
    // One hour on, a newly chosen name would contain 15-03-05. The path must stay, while the stamp
    // of the line moves from 14:03:05 to 15:03:05.
    TzClock::setJetzt(startZeit.addSecs(3600));
    Tz::initLog();
    Tz::logInfo(QStringLiteral("eine Stunde spaeter"));
    TzClock::setJetzt(startZeit);
    QCOMPARE(TzLogFile::instance()->getDateiPfad(), pfad);
    QCOMPARE(readLines().last(), QStringLiteral("[2026-10-21 15:03:05 123] {info} eine Stunde spaeter"));
}

void TestTzLog::textIsWrittenAsUtf8()
{
    Tz::logWarning(QStringLiteral("Größe übersteigt Maß"), QStringLiteral("€"));
    // Reads raw bytes instead of using readLines(), whose decoding would hide how the text is
    // stored.
    QFile datei(TzLogFile::instance()->getDateiPfad());
    QVERIFY(datei.open(QIODevice::ReadOnly));
    const QByteArray inhalt = datei.readAll();
    QVERIFY(!inhalt.startsWith("\xEF\xBB\xBF"));
    // endsWith also shows that no line break follows the last line.
    QVERIFY(inhalt.endsWith(QStringLiteral(" {warning} Größe übersteigt Maß: €").toUtf8()));
}

void TestTzLog::linesFromThreadsStayWhole()
{
    const int vorher = readLines().size();
    const int threads = 4;
    // A constant with a constant initialiser, which is why the lambda below can use it without
    // capturing it.
    const int zeilen = 50;
    QList<QThread *> liste;
    for (int t = 0; t < threads; ++t) {
        // The thread number is captured by value; a reference would see the loop variable change
        // or end while the thread runs.
        liste << QThread::create([t] {
            for (int i = 0; i < zeilen; ++i)
                Tz::logInfo(QStringLiteral("Thread %1").arg(t), QString::number(i));
        });
        liste.last()->start();
    }
    for (QThread *thread : liste) {
        // A QThread must not be deleted while it runs, so the delete waits for the end; the limit
        // of a minute turns a deadlock in the log into a failure.
        QVERIFY(thread->wait(60000));
        delete thread;
    }

    const QStringList alle = readLines();
    // 4 threads with 50 lines each add 200 lines; a lost or split line changes the number.
    QCOMPARE(alle.size(), vorher + threads * zeilen);
    const QRegularExpression form(QStringLiteral("^\\[2026-10-21 14:03:05 123\\] \\{info\\} Thread (\\d): (\\d+)$"));
    // The number expected next from each thread. Lines of different threads may mix freely: 0:0,
    // 2:0, 0:1 passes, but 0:1 before 0:0 does not.
    QVector<int> naechste(threads, 0);
    for (int i = vorher; i < alle.size(); ++i) {
        const QRegularExpressionMatch treffer = form.match(alle.at(i));
        QVERIFY2(treffer.hasMatch(), qPrintable(alle.at(i)));
        // Each thread's lines arrive whole and in its own order.
        const int t = treffer.captured(1).toInt();
        QCOMPARE(treffer.captured(2).toInt(), naechste[t]);
        ++naechste[t];
    }
}

void TestTzLog::appendLogLineSeparatesLinesWithoutTrailingBreak()
{
    QTemporaryDir ordner;
    QFile datei(ordner.filePath(QStringLiteral("x.log")));
    // The function gets a closed file, opens it, appends and closes it again, so the same object
    // can be handed over twice.
    QVERIFY(Tz::appendLogLine(datei, QStringLiteral("eins")));
    QVERIFY(Tz::appendLogLine(datei, QStringLiteral("zwei")));
    QVERIFY(!datei.isOpen());
    QVERIFY(datei.open(QIODevice::ReadOnly));
    // The break is written before the second line and not after the first, so the file never ends
    // in one.
    QCOMPARE(datei.readAll(), QByteArray("eins\nzwei"));
    datei.close();

    // The folder "fehlt" does not exist. This function reports that with false and does not create
    // it; making the folder anew happens only on the way through the log functions, tested below.
    QFile gesperrt(ordner.filePath(QStringLiteral("fehlt/x.log")));
    QVERIFY(!Tz::appendLogLine(gesperrt, QStringLiteral("verloren")));
}

void TestTzLog::logThatCannotBeWrittenIsToldOnce_data()
{
    // "fall" selects the obstacle, "grund" is the part of the message that names the cause. An
    // empty "grund" means that nothing may be reported.
    QTest::addColumn<QString>("fall");
    QTest::addColumn<QString>("grund");
    QTest::newRow("full disk") << "voll" << "größer, als das System erlaubt";
    QTest::newRow("read-only folder") << "schreibgeschuetzt" << "schreibgeschützt";
    QTest::newRow("folder removed") << "weg" << QString();
}

// A log that cannot be written is told once, naming the file and why, not
// again for each line; a log folder removed while the program runs is made
// anew and the line reaches it, told to nobody.
void TestTzLog::logThatCannotBeWrittenIsToldOnce()
{
    QFETCH(QString, fall);
    QFETCH(QString, grund);
    QStringList gemeldet;
    Tz::setLogFehlerMelder([&gemeldet](const QString &text) { gemeldet << text; });
    // A line that succeeds first, so that the file exists and has a size to compare with.
    Tz::logInfo(QStringLiteral("vorher"));
    const QString pfad = TzLogFile::instance()->getDateiPfad();
    const QString ordner = QFileInfo(pfad).absolutePath();
    const qint64 groesse = QFileInfo(pfad).size();
    QVERIFY(groesse > 0);
    {
        // The limit lives only inside these braces, because the line at the end of the case has to
        // be written again. No limit comes back for the removed folder, and the case then deletes
        // the folder itself.
        const auto grenze = SchreibGrenzen::grenzeFuer(fall, ordner, groesse);
        // Where the limit has no effect on this machine the row is skipped with the reason, since
        // the log would write normally and the checks would fail.
        if (grenze && !grenze->wirkt())
            QSKIP(qPrintable(grenze->grund()));
        if (!grenze)
            QVERIFY(QDir(ordner).removeRecursively());
        // Two lines meet the same obstacle, which is what makes "told once" visible.
        Tz::logWarning(QStringLiteral("Warenkorb gespeichert"), QStringLiteral("BT-75 x 5"));
        Tz::logWarning(QStringLiteral("Warenkorb gespeichert"), QStringLiteral("BT-79 x 7"));
    }
    // The callback refers to the local list and must not outlive it.
    Tz::setLogFehlerMelder(nullptr);
    if (grund.isEmpty()) {
        QCOMPARE(gemeldet, QStringList());
        QVERIFY(readLines().join(QLatin1Char('\n')).contains(QStringLiteral("BT-79 x 7")));
    } else {
        // Each row expects a message of its own although the rows share one process: the
        // successful "nachher" of the row before makes the next failure count as new.
        QCOMPARE(gemeldet.size(), 1);
        QVERIFY2(gemeldet.at(0).contains(QDir::toNativeSeparators(pfad)), qPrintable(gemeldet.at(0)));
        QVERIFY2(gemeldet.at(0).contains(grund), qPrintable(gemeldet.at(0)));
        // The size is unchanged, so not even part of a failed line reached the file.
        QCOMPARE(QFileInfo(pfad).size(), groesse);
    }
    // Written again, and told again the next time it fails.
    Tz::logInfo(QStringLiteral("nachher"));
    QVERIFY(readLines().last().endsWith(QStringLiteral("nachher")));
}

// No window is involved, so the main function without a GUI is enough and the test needs no
// display.
QTEST_GUILESS_MAIN(TestTzLog)
#include "tst_tzlog.moc"
