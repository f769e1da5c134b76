#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// The benchmarks as a developer starts them from build/bench: "--help"
// prints how to call them and starts nothing, a wrong argument is refused
// before anything runs, and the processes a benchmark starts (its demo
// server, its busy processes, its clients) end with it however it ends,
// its throw-away folder with them.
class TestBenchProzesse : public QObject
{
    Q_OBJECT

private slots:
    void aufrufOhneLauf_data();
    void aufrufOhneLauf();
    void kinderEndenMitIhm_data();
    void kinderEndenMitIhm();
};

namespace {

// The processes whose parent is that one.
QList<qint64> kinder(qint64 eltern)
{
    QList<qint64> liste;
    for (const QString &eintrag : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool zahl = false;
        const qint64 pid = eintrag.toLongLong(&zahl);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(eintrag));
        if (!zahl || !stat.open(QIODevice::ReadOnly))
            continue;
        // The fields after the program's name, which may hold blanks: the
        // parent is the second of them.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> felder = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (felder.value(1).toLongLong() == eltern)
            liste << pid;
    }
    return liste;
}

// Whether the process still runs (a zombie waiting for its parent does not).
bool laeuft(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2, 1) != "Z";
}

QProcessEnvironment umgebung(const QString &tmp)
{
    QProcessEnvironment env = TestEnv::kindUmgebung();
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    env.insert(QStringLiteral("TMPDIR"), tmp);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

} // namespace

void TestBenchProzesse::aufrufOhneLauf_data()
{
    QTest::addColumn<QString>("programm");
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("ausgabe"); // the start of stdout, or a text of stderr
    QTest::newRow("--help") << "bench_warenkorbimport" << QStringList{ "--help" } << 0
                            << "usage: bench_warenkorbimport [--loaded[=N]]";
    QTest::newRow("-h beside other options") << "bench_warenkorbimport" << QStringList{ "--hand-only", "-h" } << 0
                                             << "usage: bench_warenkorbimport [--loaded[=N]]";
    QTest::newRow("a size that is no number")
        << "bench_warenkorbimport" << QStringList{ "--hand-only", "12x" } << 1
        << "\"12x\" is neither an option nor a number of lines";
    QTest::newRow("an option it does not know")
        << "bench_warenkorbimport" << QStringList{ "--quick" } << 1
        << "\"--quick\" is neither an option nor a number of lines";
    QTest::newRow("the look-up's --help") << "bench_artikelanfrage" << QStringList{ "--help" } << 0
                                          << "usage: bench_artikelanfrage [number of look-ups";
    QTest::newRow("the look-up's count no number")
        << "bench_artikelanfrage" << QStringList{ "viele" } << 1 << "usage: bench_artikelanfrage";
}

// "--help" prints the usage and ends; a wrong argument is refused with it.
// Neither starts a server or leaves a folder (both ran the benchmark, with
// a size of 1, and "--help" left its demo server running).
void TestBenchProzesse::aufrufOhneLauf()
{
    QFETCH(QString, programm);
    QFETCH(QStringList, argumente);
    QFETCH(int, status);
    QFETCH(QString, ausgabe);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QProcess bench;
    bench.setProcessEnvironment(umgebung(tmp.path()));
    bench.start(TestEnv::binaryDir() + QStringLiteral("/bench/") + programm, argumente);
    QVERIFY2(bench.waitForStarted(), qPrintable(programm + QStringLiteral(" is not built")));
    const qint64 pid = bench.processId();
    const bool beendet = bench.waitForFinished(20000);
    const QList<qint64> uebrig = kinder(pid);
    if (!beendet) {
        bench.kill();
        bench.waitForFinished();
    }
    QVERIFY2(beendet, "the benchmark ran instead of ending at once");
    QCOMPARE(uebrig, QList<qint64>());
    QCOMPARE(bench.exitStatus(), QProcess::NormalExit);
    QCOMPARE(bench.exitCode(), status);
    if (status == 0)
        QVERIFY2(bench.readAllStandardOutput().startsWith(ausgabe.toUtf8()), qPrintable(ausgabe));
    else
        QVERIFY2(QString::fromUtf8(bench.readAllStandardError()).contains(ausgabe), qPrintable(ausgabe));
    QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void TestBenchProzesse::kinderEndenMitIhm_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("ordnerWeg"); // its throw-away folder removed too
    QTest::newRow("Ctrl+C") << int(SIGINT) << true;
    QTest::newRow("kill") << int(SIGTERM) << true;
    QTest::newRow("the terminal closed") << int(SIGHUP) << true;
    // No program can do anything at a kill -9: the kernel ends its children.
    QTest::newRow("kill -9") << int(SIGKILL) << false;
}

// The benchmark alone is ended, as "kill" or a Ctrl+C that reaches only it
// (xvfb-run's shell between the terminal and it) ends it, while its demo
// server, two busy processes and the process of its first road run: none of
// them outlives it (the server ran on until it was killed by hand).
void TestBenchProzesse::kinderEndenMitIhm()
{
    QFETCH(int, signal);
    QFETCH(bool, ordnerWeg);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QProcess bench;
    bench.setProcessEnvironment(umgebung(tmp.path()));
    bench.start(TestEnv::binaryDir() + QStringLiteral("/bench/bench_warenkorbimport"),
                { QStringLiteral("--loaded=2"), QStringLiteral("--hand-only"), QStringLiteral("1000") });
    QVERIFY2(bench.waitForStarted(), "bench_warenkorbimport is not built");
    const qint64 pid = bench.processId();
    struct Aufraeumen
    {
        QProcess &bench;
        QList<qint64> &gestartet;
        ~Aufraeumen()
        {
            for (const qint64 kind : gestartet)
                ::kill(pid_t(kind), SIGKILL);
            bench.kill();
            bench.waitForFinished();
        }
    };
    // Its demo server, its two busy processes and the hand road's client.
    QList<qint64> gestartet;
    const Aufraeumen aufraeumen{ bench, gestartet };
    QTRY_VERIFY_WITH_TIMEOUT((gestartet = kinder(pid)).size() >= 4 || bench.state() == QProcess::NotRunning, 120000);
    QVERIFY2(gestartet.size() >= 4, bench.readAllStandardError().constData());

    QCOMPARE(::kill(pid_t(pid), signal), 0);
    QVERIFY(bench.waitForFinished(30000));
    QCOMPARE(bench.exitStatus(), QProcess::CrashExit);
    for (const qint64 kind : qAsConst(gestartet))
        QTRY_VERIFY2_WITH_TIMEOUT(!laeuft(kind), qPrintable(QStringLiteral("process %1 runs on").arg(kind)), 30000);
    if (ordnerWeg)
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

QTEST_GUILESS_MAIN(TestBenchProzesse)
#include "tst_benchprozesse.moc"
