#include "tests/support/testenv.h"

#include <QDateTime>
#include <QProcess>
#include <QtTest>

// What a test hands a child whose environment it builds from scratch: the
// run's sanitizer settings and the mark of the test's run, and nothing else of
// the run.
class TestTestEnv : public QObject
{
    Q_OBJECT

private slots:
    void kindUmgebung_data();
    void kindUmgebung();
    void testUhr_data();
    void testUhr();
    void testZeiten_data();
    void testZeiten();
    void cleanup();

private:
    // Variables a row changed, with their values before it (null: unset).
    QList<QPair<QByteArray, QByteArray>> m_vorher;
};

void TestTestEnv::kindUmgebung_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("wert");
    QTest::addColumn<bool>("weitergegeben");
    QTest::newRow("AddressSanitizer") << "ASAN_OPTIONS" << "detect_leaks=0:halt_on_error=1" << true;
    QTest::newRow("UndefinedBehaviorSanitizer") << "UBSAN_OPTIONS" << "halt_on_error=1:print_stacktrace=1" << true;
    QTest::newRow("LeakSanitizer") << "LSAN_OPTIONS" << "suppressions=/tmp/lsan.supp" << true;
    QTest::newRow("ThreadSanitizer") << "TSAN_OPTIONS" << "halt_on_error=1" << true;
    QTest::newRow("the symbolizer") << "ASAN_SYMBOLIZER_PATH" << "/usr/bin/llvm-symbolizer" << true;
    QTest::newRow("the mark of the test's run") << "KORDO_TEST_LAUF_Ab12Cd" << "/tmp/kordotest.Ab12Cd" << true;
    QTest::newRow("a name that only begins like the mark") << "KORDO_TEST_LAUF_" << "x" << false;
    QTest::newRow("the run's home stays behind") << "HOME" << "/tmp/ein-heim" << false;
    QTest::newRow("the run's path stays behind") << "PATH" << "/usr/bin:/bin" << false;
    QTest::newRow("a name that only holds the word") << "MEIN_ASAN_OPTIONS_ALT" << "x" << false;
}

// The child gets the variable as the run has it, or not at all: a shell
// started with the environment prints what it sees.
void TestTestEnv::kindUmgebung()
{
    QFETCH(QString, name);
    QFETCH(QString, wert);
    QFETCH(bool, weitergegeben);
    const QByteArray schluessel = name.toLatin1();
    m_vorher.append(qMakePair(schluessel, qEnvironmentVariableIsSet(schluessel.constData())
                                              ? qgetenv(schluessel.constData())
                                              : QByteArray()));
    qputenv(schluessel.constData(), wert.toUtf8());

    const QProcessEnvironment kind = TestEnv::kindUmgebung();
    QCOMPARE(kind.contains(name), weitergegeben);
    for (const QString &eintrag : kind.keys())
        QVERIFY2(eintrag.contains(QLatin1String("SAN_")) || eintrag.startsWith(QLatin1String("KORDO_TEST_LAUF_")),
                 qPrintable(eintrag));

    // An environment without any entry would hand the child the whole of
    // this process's.
    QProcessEnvironment umgebung = kind;
    umgebung.insert(QStringLiteral("KORDO_PROBE"), QStringLiteral("1"));
    QProcess shell;
    shell.setProcessEnvironment(umgebung);
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf %s \"${%1-ungesetzt}\"").arg(name)});
    QVERIFY(shell.waitForFinished(30000));
    // (A shell without PATH takes a default one of its own.)
    const QString gesehen = QString::fromUtf8(shell.readAllStandardOutput());
    QVERIFY2((gesehen == wert) == weitergegeben, qPrintable(gesehen));
}

void TestTestEnv::testUhr_data()
{
    QTest::addColumn<QString>("uhr");
    QTest::addColumn<QDateTime>("beginn");

    QTest::newRow("a working morning") << "2026-12-16 09:05:00" << QDateTime(QDate(2026, 12, 16), QTime(9, 5));
    QTest::newRow("before midnight at the year's end")
        << "2026-12-31 23:55:00" << QDateTime(QDate(2026, 12, 31), QTime(23, 55));
    QTest::newRow("a Sunday night") << "2027-03-28 00:30" << QDateTime(QDate(2027, 3, 28), QTime(0, 30));
    QTest::newRow("no moment") << "gestern früh" << QDateTime();
}

// A test run at a chosen hour (KORDO_TEST_UHR) sees its wall clock start
// there and run on, in the tests' zone; a text that is no moment stops the
// test instead of running it at the real hour.
void TestTestEnv::testUhr()
{
    QFETCH(QString, uhr);
    QFETCH(QDateTime, beginn);

    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.remove(QStringLiteral("KORDO_TEST_UHR_GESTELLT"));
    umgebung.insert(QStringLiteral("KORDO_TEST_UHR"), uhr);
    QProcess lauf;
    lauf.setProcessEnvironment(umgebung);
    lauf.start(TestEnv::sourceDir() + QStringLiteral("/tests/support/runtest"),
               { QStringLiteral("date"), QStringLiteral("+%Y-%m-%dT%H:%M:%S %Z") });
    QVERIFY(lauf.waitForFinished(30000));
    const QString ausgabe = QString::fromUtf8(lauf.readAllStandardOutput()).trimmed();
    const QString fehler = QString::fromUtf8(lauf.readAllStandardError());
    if (!beginn.isValid()) {
        QCOMPARE(lauf.exitCode(), 1);
        QVERIFY2(ausgabe.isEmpty(), qPrintable(ausgabe));
        QVERIFY2(fehler.contains(QStringLiteral("is no moment")), qPrintable(fehler));
        return;
    }
    QCOMPARE(lauf.exitCode(), 0);
    const QDateTime gesehen = QDateTime::fromString(ausgabe.section(QLatin1Char(' '), 0, 0), Qt::ISODate);
    QVERIFY2(gesehen >= beginn && gesehen < beginn.addSecs(30), qPrintable(ausgabe + fehler));
    // Winter time in Berlin, whatever zone the run itself has.
    QCOMPARE(ausgabe.section(QLatin1Char(' '), 1), QStringLiteral("CET"));
}

void TestTestEnv::testZeiten_data()
{
    QTest::addColumn<QString>("programm");
    QTest::addColumn<QString>("uhr");
    QTest::addColumn<int>("ende");

    QTest::newRow("a test that passes") << "true" << QString() << 0;
    QTest::newRow("a test that fails keeps its end") << "false" << QString() << 1;
    // Run again under faketime, it is still timed once.
    QTest::newRow("at a chosen hour") << "true" << "2026-12-16 09:05:00" << 0;
}

// With KORDO_TEST_ZEITEN naming a file, each test run appends one line to
// it: its wall time, its user and system CPU time and its program, and the
// test ends as it would without.
void TestTestEnv::testZeiten()
{
    QFETCH(QString, programm);
    QFETCH(QString, uhr);
    QFETCH(int, ende);

    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    const QString datei = ordner.filePath(QStringLiteral("zeiten"));
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    // A run of the suite that is itself timed hands its marks on.
    for (const char *name : {"KORDO_TEST_ZEITEN_GEMESSEN", "KORDO_TEST_UHR", "KORDO_TEST_UHR_GESTELLT"})
        umgebung.remove(QString::fromLatin1(name));
    umgebung.insert(QStringLiteral("KORDO_TEST_ZEITEN"), datei);
    if (!uhr.isEmpty())
        umgebung.insert(QStringLiteral("KORDO_TEST_UHR"), uhr);
    for (int lauf = 1; lauf <= 2; ++lauf) {
        QProcess test;
        test.setProcessEnvironment(umgebung);
        test.start(TestEnv::sourceDir() + QStringLiteral("/tests/support/runtest"), {programm});
        QVERIFY(test.waitForFinished(30000));
        QCOMPARE(test.exitCode(), ende);
        QFile zeiten(datei);
        QVERIFY(zeiten.open(QIODevice::ReadOnly));
        QStringList zeilen;
        for (const QString &zeile : QString::fromUtf8(zeiten.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // GNU time's own note on a failed command.
            if (!zeile.startsWith(QLatin1String("Command exited with non-zero status")))
                zeilen << zeile;
        }
        QCOMPARE(zeilen.size(), lauf);
        const QRegularExpression form(QStringLiteral("^\\d+\\.\\d+ \\d+\\.\\d+ \\d+\\.\\d+ %1$").arg(programm));
        QVERIFY2(form.match(zeilen.last()).hasMatch(), qPrintable(zeilen.last()));
    }
}

void TestTestEnv::cleanup()
{
    for (const auto &eintrag : qAsConst(m_vorher)) {
        if (eintrag.second.isNull())
            qunsetenv(eintrag.first.constData());
        else
            qputenv(eintrag.first.constData(), eintrag.second);
    }
    m_vorher.clear();
}

QTEST_GUILESS_MAIN(TestTestEnv)
#include "tst_testenv.moc"
