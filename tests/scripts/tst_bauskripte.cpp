#include "tests/support/testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <sys/stat.h>

// scripts/build, scripts/test and scripts/fuzz as a newcomer calls them: what
// they build, how many jobs they take, and two builds of one folder at once.
// They run in a copy of the checkout's scripts with stand-ins for cmake and
// ctest on PATH, which write down how they were called.
class TestBauSkripte : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void testBuildsWhatItRuns_data();
    void testBuildsWhatItRuns();
    void fuzzFollowsTheJobs();
    void measureBuildFollowsTheJobs();
    void databaseFolderGoes_data();
    void databaseFolderGoes();
    void firstBuildSaysItSetsUp();
    void twoBuildsOfOneFolderWait();
    void installDepsAsksOnce_data();
    void installDepsAsksOnce();
    void buildOnlyWhenChanged_data();
    void buildOnlyWhenChanged();
    void configuresOnlyWhenAskedOtherwise_data();
    void configuresOnlyWhenAskedOtherwise();
    void startsByTurnsBuildOnce_data();
    void startsByTurnsBuildOnce();
    void unchangedStartDoesNotWait_data();
    void unchangedStartDoesNotWait();
    void databaseTestsCarryTheLabel();
    void setupPackageLinksTheBuildsCopies();
    void saysWhatItCostsBeforeItStarts_data();
    void saysWhatItCostsBeforeItStarts();
    void fuzzEndsItsHarnessesWithIt_data();
    void fuzzEndsItsHarnessesWithIt();

private:
    QProcessEnvironment umgebung(const QString &name) const;
    QStringList protokoll() const;
    // scripts/build with the arguments: its exit code, -1 when it did not end.
    int baue(const QStringList &argumente);
    // Starts scripts/build with the arguments as the build of that name
    // (its lines in the log carry it).
    void starte(QProcess &bau, const QString &name, const QStringList &argumente);
    // The same for a build that holds the folder: each of its passes waits
    // until lassWeiter; returns once its first pass waits.
    void starteGehalten(QProcess &bau, const QString &name, const QStringList &argumente);
    // Lets the held build's two passes go on, one after the other, and
    // sees it end well.
    void lassWeiter(QProcess &bau, const QString &name);
    // The build says that it waits for another of its folder, and waits.
    static void wartetGesagt(QProcess &bau);
    static bool schreibe(const QString &pfad, const QByteArray &inhalt, bool ausfuehrbar);
    // scripts/setup-paket with the build folder and the package folder: its
    // exit code, -1 when it did not end; what it said, in meldung.
    int legePaketAn(const QString &build, const QString &paket, QString *meldung = nullptr);

    std::unique_ptr<QTemporaryDir> m_ordner;
    QString m_kopie;
};

bool TestBauSkripte::schreibe(const QString &pfad, const QByteArray &inhalt, bool ausfuehrbar)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly) || datei.write(inhalt) != inhalt.size())
        return false;
    datei.close();
    if (ausfuehrbar)
        datei.setPermissions(datei.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return true;
}

void TestBauSkripte::init()
{
    m_ordner = std::make_unique<QTemporaryDir>();
    QVERIFY(m_ordner->isValid());
    m_kopie = m_ordner->filePath(QStringLiteral("kordo"));
    QVERIFY(QDir().mkpath(m_kopie + QStringLiteral("/scripts")));
    QVERIFY(QDir().mkpath(m_ordner->filePath(QStringLiteral("bin"))));
    QVERIFY(schreibe(m_ordner->filePath(QStringLiteral("pakete")), "", false));
    for (const char *skript : { "build", "test", "fuzz", "measure-build", "bausperre.sh", "sanitize.sh", "kosten.sh" }) {
        const QString name = QString::fromLatin1(skript);
        QVERIFY2(QFile::copy(TestEnv::sourceDir() + QStringLiteral("/scripts/") + name,
                             m_kopie + QStringLiteral("/scripts/") + name),
                 skript);
    }
    // Nothing to install, and a database server that is not needed here; it
    // writes down that it was started or stopped, and the folder it was
    // given, and leaves it.
    QVERIFY(schreibe(m_kopie + QStringLiteral("/scripts/install-deps"), "#!/bin/sh\nexit 0\n", true));
    QVERIFY(schreibe(m_kopie + QStringLiteral("/scripts/pgtest"),
                     "#!/bin/sh\n"
                     "echo \"pgtest $1\" >>\"$KORDO_PROTOKOLL\"\n"
                     "[ -n \"${KORDO_PGORDNER:-}\" ] && echo \"$2\" >>\"$KORDO_PGORDNER\"\n"
                     "[ \"$1\" = start ] && printf 'KORDO_PG_HOST=127.0.0.1\\nKORDO_PG_PORT=1\\n'\nexit 0\n",
                     true));
    // cmake writes down what it was asked; a build waits for a line from
    // the pipe KORDO_HALT names, when there is one.
    // The programs a build names come into the folder's bin. Like ninja, a
    // pass works only for a target whose program is missing or whose files
    // changed since it was made (the checkout's names, times and sizes,
    // noted per target), and notes each step in the folder's ninja log;
    // every pass re-checks the globbed folders, as cmake's does.
    // "--target build.ninja" only asks whether the configuration is current.
    QVERIFY(schreibe(m_ordner->filePath(QStringLiteral("bin/cmake")),
                     "#!/bin/bash\n"
                     "if [ \"$1\" = --build ] && [ \"${*: -1}\" = build.ninja ]; then\n"
                     "    echo \"pruefe $KORDO_NAME\" >>\"$KORDO_PROTOKOLL\"\n"
                     "elif [ \"$1\" = --build ]; then\n"
                     "    echo \"start $KORDO_NAME $*\" >>\"$KORDO_PROTOKOLL\"\n"
                     "    echo \"(ninja runs)\" >&2\n"
                     "    if [ -n \"${KORDO_HALT:-}\" ]; then read -r _ <\"$KORDO_HALT\"; fi\n"
                     "    echo \"ende $KORDO_NAME\" >>\"$KORDO_PROTOKOLL\"\n"
                     "    ordner=\"$2\"\n"
                     "    ziele=()\n"
                     "    while [ $# -gt 0 ]; do [ \"$1\" = --target ] && ziele+=(\"$2\"); shift; done\n"
                     "    stand=$(find . -path ./build -prune -o -type f -printf '%P %T@ %s\\n')\n"
                     "    [ -d \"$ordner/bin\" ] || mkdir -p \"$ordner/bin\"\n"
                     "    for t in \"${ziele[@]:-alles}\"; do\n"
                     "        [ -x \"$ordner/bin/$t\" ] && [ \"$(<\"$ordner/.stand-$t\")\" = \"$stand\" ] && continue\n"
                     "        printf '1\\t2\\t0\\t%s\\t0\\n' \"$t\" >>\"$ordner/.ninja_log\"\n"
                     "        [ -x \"$ordner/bin/$t\" ] || { : >\"$ordner/bin/$t\"; chmod +x \"$ordner/bin/$t\"; }\n"
                     "        if [ \"$t\" = alles ]; then\n"
                     "            for n in \"$ordner\"/.stand-*; do [ -e \"$n\" ] && printf '%s\\n' \"$stand\" >\"$n\"; done\n"
                     "        fi\n"
                     "        printf '%s\\n' \"$stand\" >\"$ordner/.stand-$t\"\n"
                     "    done\n"
                     "    printf '3\\t4\\t0\\t%s/CMakeFiles/cmake.verify_globs\\t0\\n' \"$PWD/$ordner\" >>\"$ordner/.ninja_log\"\n"
                     "else\n"
                     "    echo \"konfiguriere $KORDO_NAME\" >>\"$KORDO_PROTOKOLL\"\n"
                     "    while [ $# -gt 0 ] && [ \"$1\" != -B ]; do shift; done\n"
                     "    mkdir -p \"$2\" && touch \"$2/CMakeCache.txt\" \"$2/build.ninja\"\n"
                     "fi\n",
                     true));
    // ninja's dry run (-n) answers with the steps KORDO_NINJA_PLAN names, one
    // a line as ninja prints them, or with nothing to do.
    QVERIFY(schreibe(m_ordner->filePath(QStringLiteral("bin/ninja")),
                     "#!/bin/bash\n"
                     "if [ -s \"${KORDO_NINJA_PLAN:-}\" ]; then cat \"$KORDO_NINJA_PLAN\"; else echo 'ninja: no work to do.'; fi\n",
                     true));
    // ctest -N lists the tests the arguments select from five, of which
    // db_dbpool carries the label "postgres"; a run is written down.
    QVERIFY(schreibe(m_ordner->filePath(QStringLiteral("bin/ctest")),
                     "#!/bin/bash\n"
                     "if [ \"$1\" = -N ]; then\n"
                     "    shift\n"
                     "    muster=.\n"
                     "    etikett=\n"
                     "    while [ $# -gt 0 ]; do\n"
                     "        [ \"$1\" = -R ] && muster=\"$2\"\n"
                     "        [ \"$1\" = -L ] && etikett=\"$2\"\n"
                     "        shift\n"
                     "    done\n"
                     "    n=0\n"
                     "    for t in utils_menge utils_tzzahl client_kordositzung demo_kordodemo db_dbpool; do\n"
                     "        [[ $t =~ $muster ]] || continue\n"
                     "        [ -z \"$etikett\" ] || { [ \"$etikett\" = postgres ] && [ $t = db_dbpool ]; } || continue\n"
                     "        n=$((n + 1)); echo \"  Test  #$n: $t\"\n"
                     "    done\n"
                     "    echo\n"
                     "    echo \"Total Tests: $n\"\n"
                     "else\n"
                     "    echo \"ctest $*\" >>\"$KORDO_PROTOKOLL\"\n"
                     "    echo \"(ctest runs)\" >&2\n"
                     // Each test writes its times, as tests/support/runtest
                     // does: more than a pipe holds, as of some suites run
                     // one after the other.
                     "    if [ -n \"${KORDO_TEST_ZEITEN:-}\" ]; then\n"
                     "        p=/work/build/tests/bin/tst_client_widkordoartikelanfragextasten_\n"
                     "        seq 1 4000 | sed \"s|.*|1.0 &.0 0.1 $p&|\" >>\"$KORDO_TEST_ZEITEN\"\n"
                     "    fi\n"
                     "    echo \"100% tests passed, 0 tests failed out of 4000\"\n"
                     "fi\n",
                     true));
}

QProcessEnvironment TestBauSkripte::umgebung(const QString &name) const
{
    QProcessEnvironment env = TestEnv::kindUmgebung();
    env.insert(QStringLiteral("PATH"), m_ordner->filePath(QStringLiteral("bin")) + QLatin1Char(':')
                                           + qEnvironmentVariable("PATH"));
    env.insert(QStringLiteral("HOME"), m_ordner->path());
    env.insert(QStringLiteral("TMPDIR"), m_ordner->path());
    env.insert(QStringLiteral("KORDO_PROTOKOLL"), m_ordner->filePath(QStringLiteral("protokoll")));
    env.insert(QStringLiteral("KORDO_NAME"), name);
    env.insert(QStringLiteral("KORDO_JOBS"), QStringLiteral("3"));
    // When the machine's packages last changed (dpkg's status file).
    env.insert(QStringLiteral("KORDO_PAKETSTAND"), m_ordner->filePath(QStringLiteral("pakete")));
    return env;
}

QStringList TestBauSkripte::protokoll() const
{
    QFile datei(m_ordner->filePath(QStringLiteral("protokoll")));
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(datei.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestBauSkripte::testBuildsWhatItRuns_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<bool>("zweimal"); // the protocol of a second run, with nothing changed since the first
    QTest::addColumn<QStringList>("erwartet");

    // A first build makes everything: its first pass works, so a second
    // one follows (a changed form's header is made only in the first).
    const QString alles = QStringLiteral("start - --build build --parallel 3");
    QTest::newRow("everything") << QStringList() << false
                                << QStringList{ "konfiguriere -", alles, "ende -", alles, "ende -", "pgtest start",
                                                "ctest --output-on-failure --parallel 3", "pgtest stop" };
    const QString zwei = QStringLiteral("start - --build build --parallel 3 --target tst_utils_menge "
                                        "--target tst_utils_tzzahl");
    // Neither uses the database: no server.
    QTest::newRow("-R utils_: the two utils tests")
        << QStringList{ "-R", "utils_" } << false
        << QStringList{ "konfiguriere -", zwei, "ende -", zwei, "ende -",
                        "ctest --output-on-failure --parallel 3 -R utils_" };
    const QString db = QStringLiteral("start - --build build --parallel 3 --target tst_db_dbpool");
    QTest::newRow("-R db_: a test with the label postgres")
        << QStringList{ "-R", "db_" } << false
        << QStringList{ "konfiguriere -", db, "ende -", db, "ende -", "pgtest start",
                        "ctest --output-on-failure --parallel 3 -R db_", "pgtest stop" };
    // Nothing selected: nothing built, ctest says so.
    QTest::newRow("-R nothing") << QStringList{ "-R", "gibtsnicht" } << false
                                << QStringList{ "konfiguriere -",
                                                "ctest --output-on-failure --parallel 3 -R gibtsnicht" };
    // One test again with nothing changed: no configuration (ninja is asked
    // whether the CMake files changed), one pass that finds nothing to do.
    QTest::newRow("-R utils_ again") << QStringList{ "-R", "utils_" } << true
                                     << QStringList{ "pruefe -", zwei, "ende -",
                                                     "ctest --output-on-failure --parallel 3 -R utils_" };
}

// scripts/test with ctest's selection builds only the test programs it
// names, and starts the database server only for tests that use it; ctest
// runs as many tests at once as KORDO_JOBS allows.
void TestBauSkripte::testBuildsWhatItRuns()
{
    QFETCH(QStringList, argumente);
    QFETCH(bool, zweimal);
    QFETCH(QStringList, erwartet);
    for (int lauf = zweimal ? 0 : 1; lauf < 2; ++lauf) {
        QFile::remove(m_ordner->filePath(QStringLiteral("protokoll")));
        QProcess skript;
        skript.setProcessEnvironment(umgebung(QStringLiteral("-")));
        skript.setWorkingDirectory(m_kopie);
        skript.start(m_kopie + QStringLiteral("/scripts/test"), argumente);
        QVERIFY(skript.waitForFinished(60000));
        QVERIFY2(skript.exitCode() == 0, skript.readAllStandardError().constData());
    }
    QCOMPARE(protokoll(), erwartet);
}

void TestBauSkripte::fuzzFollowsTheJobs()
{
    QProcess skript;
    QProcessEnvironment env = umgebung(QStringLiteral("-"));
    env.insert(QStringLiteral("KORDO_JOBS"), QStringLiteral("1"));
    skript.setProcessEnvironment(env);
    skript.setWorkingDirectory(m_kopie);
    skript.start(m_kopie + QStringLiteral("/scripts/fuzz"), { QStringLiteral("1"), QStringLiteral("fuzz_dateicsv") });
    QVERIFY(skript.waitForFinished(60000));
    const QString ausgabe = QString::fromUtf8(skript.readAllStandardOutput());
    QVERIFY2(ausgabe.contains(QStringLiteral("fuzz_dateicsv")), qPrintable(ausgabe));
    QVERIFY(protokoll().contains(QStringLiteral("start - --build build-fuzz --parallel 1 --target fuzz_dateicsv")));
}

// scripts/measure-build builds and runs the tests with as many jobs as
// KORDO_JOBS allows, and says so.
void TestBauSkripte::measureBuildFollowsTheJobs()
{
    QProcess skript;
    skript.setProcessEnvironment(umgebung(QStringLiteral("-")));
    skript.setWorkingDirectory(m_kopie);
    skript.start(m_kopie + QStringLiteral("/scripts/measure-build"), QStringList());
    QVERIFY(skript.waitForFinished(60000));
    QVERIFY2(skript.exitCode() == 0, skript.readAllStandardError().constData());
    const QStringList zeilen = protokoll();
    QCOMPARE(zeilen.filter(QRegularExpression(QStringLiteral("^start - --build .* --parallel 3$"))).size(), 2);
    QCOMPARE(zeilen.filter(QStringLiteral("ctest")), QStringList{ "ctest --parallel 3" });
    QCOMPARE(zeilen.filter(QStringLiteral("--parallel")).size(), 3);
    const QString ausgabe = QString::fromUtf8(skript.readAllStandardOutput());
    QVERIFY2(ausgabe.contains(QStringLiteral("(parallel jobs: 3)")), qPrintable(ausgabe));
    // The tests' CPU beside the build's, with the load the figures were taken at.
    QVERIFY2(ausgabe.contains(QStringLiteral("ctest CPU:")), qPrintable(ausgabe));
    QVERIFY2(ausgabe.contains(QStringLiteral("(load average ")), qPrintable(ausgabe));
    // Whether the tests passed, and the costliest of a whole suite's, the
    // list cut to its first 15 (which once ended the script with the exit
    // code of a broken pipe, 141, after a run that passed).
    QVERIFY2(ausgabe.contains(QStringLiteral("100% tests passed")), qPrintable(ausgabe));
    QVERIFY2(ausgabe.contains(QStringLiteral("xtasten_4000")), qPrintable(ausgabe));
    QVERIFY2(ausgabe.contains(QStringLiteral("xtasten_3986")), qPrintable(ausgabe));
    QVERIFY2(!ausgabe.contains(QStringLiteral("xtasten_3985")), qPrintable(ausgabe));
}

void TestBauSkripte::databaseFolderGoes_data()
{
    QTest::addColumn<QString>("skript");
    QTest::newRow("scripts/test") << "test";
    QTest::newRow("scripts/measure-build") << "measure-build";
}

// The folder a script made for the tests' database server is gone after
// the run, whatever the server left in it: no empty kordo-pg.* folders pile
// up in the temporary folder.
void TestBauSkripte::databaseFolderGoes()
{
    QFETCH(QString, skript);
    const QString liste = m_ordner->filePath(QStringLiteral("pgordner"));
    QProcess lauf;
    QProcessEnvironment env = umgebung(QStringLiteral("-"));
    env.insert(QStringLiteral("KORDO_PGORDNER"), liste);
    lauf.setProcessEnvironment(env);
    lauf.setWorkingDirectory(m_kopie);
    lauf.start(m_kopie + QStringLiteral("/scripts/") + skript, QStringList());
    QVERIFY(lauf.waitForFinished(60000));
    QVERIFY2(lauf.exitCode() == 0, lauf.readAllStandardError().constData());
    QFile datei(liste);
    QVERIFY(datei.open(QIODevice::ReadOnly));
    const QStringList ordner = QString::fromUtf8(datei.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Named at the start and at the stop.
    QCOMPARE(ordner.size(), 2);
    QCOMPARE(ordner.first(), ordner.last());
    QVERIFY2(QFileInfo(ordner.first()).fileName().startsWith(QStringLiteral("kordo-pg.")), qPrintable(ordner.first()));
    QVERIFY2(!QFileInfo::exists(ordner.first()), qPrintable(ordner.first()));
}

// The first build of a folder says that it is being set up, before cmake
// looks at the machine without a word; a later one does not.
void TestBauSkripte::firstBuildSaysItSetsUp()
{
    const QString meldung = QStringLiteral("Setting up the build folder build (cmake checks the compilers");
    for (const bool erster : { true, false }) {
        QProcess skript;
        skript.setProcessEnvironment(umgebung(QStringLiteral("-")));
        skript.setWorkingDirectory(m_kopie);
        skript.start(m_kopie + QStringLiteral("/scripts/build"), { QStringLiteral("pelmorakordo") });
        QVERIFY(skript.waitForFinished(60000));
        QCOMPARE(skript.exitCode(), 0);
        const QString fehler = QString::fromUtf8(skript.readAllStandardError());
        QVERIFY2(fehler.contains(meldung) == erster, qPrintable(fehler));
    }
}

// The demo started while the tests build: the second build of the folder
// waits, says so, and starts only when the first has ended.
void TestBauSkripte::twoBuildsOfOneFolderWait()
{
    QProcess erster;
    starteGehalten(erster, QStringLiteral("A"), { QStringLiteral("pelmorakordo") });
    if (QTest::currentTestFailed())
        return;

    QProcess zweiter;
    starte(zweiter, QStringLiteral("B"), { QStringLiteral("kordodemo") });
    wartetGesagt(zweiter);

    // The first build's two passes go on; only then does the second start.
    lassWeiter(erster, QStringLiteral("A"));
    QVERIFY(zweiter.waitForFinished(30000));
    QCOMPARE(zweiter.exitCode(), 0);

    const QStringList zeilen = protokoll();
    // The first configures the folder; the second finds it configured.
    QCOMPARE(zeilen.filter(QStringLiteral(" A")).size(), 5);
    QCOMPARE(zeilen.filter(QStringLiteral(" B")).size(), 4);
    // Every line of the second comes after the last of the first.
    QCOMPARE(zeilen.mid(0, 5).filter(QStringLiteral(" A")).size(), 5);
}

void TestBauSkripte::installDepsAsksOnce_data()
{
    QTest::addColumn<QString>("fehlt"); // packages dpkg reports as not installed, or does not know
    QTest::addColumn<QStringList>("installiert");
    QTest::newRow("everything in place") << QString() << QStringList();
    QTest::newRow("one missing") << QStringLiteral("xvfb") << QStringList{ "xvfb" };
    QTest::newRow("two missing, one unknown to dpkg")
        << QStringLiteral("mold clang") << QStringList{ "clang", "mold" };
}

// A start asks dpkg once about all the packages, not once each: at a load of
// 14 the questions one by one took 6 s of a restart. What is missing is
// installed, and only that.
void TestBauSkripte::installDepsAsksOnce()
{
    QFETCH(QString, fehlt);
    QFETCH(QStringList, installiert);
    const QString ziel = m_kopie + QStringLiteral("/scripts/install-deps");
    QVERIFY(QFile::remove(ziel));
    QVERIFY(QFile::copy(TestEnv::sourceDir() + QStringLiteral("/scripts/install-deps"), ziel));
    // dpkg knows every package but those named in KORDO_FEHLT; of those, the
    // first was removed and the others it never heard of.
    QVERIFY(schreibe(m_ordner->filePath(QStringLiteral("bin/dpkg-query")),
                     "#!/bin/bash\n"
                     "echo \"dpkg-query\" >>\"$KORDO_PROTOKOLL\"\n"
                     "shift 2\n"
                     "erster=1\n"
                     "for p in \"$@\"; do\n"
                     "    if [[ \" $KORDO_FEHLT \" == *\" $p \"* ]]; then\n"
                     "        if [ $erster = 1 ]; then echo \"$p deinstall ok config-files\"; erster=0;\n"
                     "        else echo \"dpkg-query: no packages found matching $p\" >&2; fi\n"
                     "    else echo \"$p install ok installed\"; fi\n"
                     "done\n"
                     "[ -z \"$KORDO_FEHLT\" ]\n",
                     true));
    QVERIFY(schreibe(m_ordner->filePath(QStringLiteral("bin/apt-get")),
                     "#!/bin/sh\necho \"apt-get $*\" >>\"$KORDO_PROTOKOLL\"\n", true));
    QVERIFY(schreibe(m_ordner->filePath(QStringLiteral("bin/sudo")), "#!/bin/sh\nexec \"$@\"\n", true));
    QVERIFY(schreibe(m_ordner->filePath(QStringLiteral("bin/locale")), "#!/bin/sh\necho de_DE.utf8\n", true));

    QProcess skript;
    QProcessEnvironment env = umgebung(QStringLiteral("-"));
    env.insert(QStringLiteral("KORDO_FEHLT"), fehlt);
    skript.setProcessEnvironment(env);
    skript.setWorkingDirectory(m_kopie);
    skript.start(ziel, QStringList());
    QVERIFY(skript.waitForFinished(60000));
    QVERIFY2(skript.exitCode() == 0, skript.readAllStandardError().constData());
    const QStringList zeilen = protokoll();
    QCOMPARE(zeilen.filter(QStringLiteral("dpkg-query")).size(), 1);
    const QStringList installieren = zeilen.filter(QStringLiteral("apt-get install"));
    if (installiert.isEmpty()) {
        QCOMPARE(zeilen.filter(QStringLiteral("apt-get")), QStringList());
    } else {
        QCOMPARE(installieren.size(), 1);
        QStringList pakete = installieren.first().split(QLatin1Char(' ')).filter(QRegularExpression(QStringLiteral("^[a-z]")));
        pakete.removeAll(QStringLiteral("apt-get"));
        pakete.removeAll(QStringLiteral("install"));
        pakete.sort();
        QCOMPARE(pakete, installiert);
    }
}

void TestBauSkripte::buildOnlyWhenChanged_data()
{
    QTest::addColumn<QString>("dazwischen"); // shell commands run in the checkout between the two starts
    QTest::addColumn<QStringList>("zweiterStart"); // the arguments of scripts/build the second time
    QTest::addColumn<int>("laeufe"); // ninja's passes at the second start
    const QStringList start{ "--if-changed", "pelmorakordo", "kordodemo" };
    QTest::newRow("nothing changed") << QString() << start << 0;
    // A pass that made something is followed by a second one.
    QTest::newRow("a source edited") << QStringLiteral("echo '// neu' >>client/a.cpp") << start << 2;
    QTest::newRow("a source given an older time")
        << QStringLiteral("touch -d '2020-01-01 00:00' client/a.cpp") << start << 2;
    QTest::newRow("a file added") << QStringLiteral("echo x >client/b.cpp") << start << 2;
    QTest::newRow("a file removed") << QStringLiteral("rm client/a.h") << start << 2;
    QTest::newRow("a program gone") << QStringLiteral("rm build/bin/pelmorakordo") << start << 2;
    // Other builds of the folder from the same files: the tests', the demo
    // server's alone (scripts/run --demo-server and --demo by turns).
    QTest::newRow("the tests' build in between") << QStringLiteral("scripts/build tst_utils_menge") << start << 0;
    QTest::newRow("the demo server's build in between")
        << QStringLiteral("scripts/build --if-changed kordodemo") << start << 0;
    QTest::newRow("everything built in between") << QStringLiteral("scripts/build") << start << 0;
    // A build from other files may have made the programs anew from them,
    // also when the files are then put back as they were.
    QTest::newRow("everything built from a change that was then undone")
        << QStringLiteral("cp -p client/a.cpp ../a.cpp && echo '// neu' >>client/a.cpp && scripts/build "
                          "&& cp -p ../a.cpp client/a.cpp")
        << start << 2;
    QTest::newRow("the demo server's build after a change")
        << QStringLiteral("echo '// neu' >>client/a.cpp && scripts/build --if-changed kordodemo") << start << 2;
    // The demo server after the demo: its program was made from these files.
    QTest::newRow("a part of the programs") << QString() << QStringList{ "--if-changed", "kordodemo" } << 0;
    // Built again, ninja finds nothing to do in its first pass: no second.
    QTest::newRow("another build type") << QStringLiteral("export KORDO_BUILD_TYPE=Debug") << start << 1;
    QTest::newRow("without the option") << QString() << QStringList{ "pelmorakordo", "kordodemo" } << 1;
    QTest::newRow("a change in the build folder only")
        << QStringLiteral("echo x >>build/build.ninja") << start << 0;
}

// scripts/run starts without a build when nothing of the checkout changed
// since a build of its programs, and builds after any change, so that a
// restart after a crash does not wait for a build with nothing to do and
// never starts a program older than its sources. A build runs ninja a
// second time only after a pass that made something.
void TestBauSkripte::buildOnlyWhenChanged()
{
    QFETCH(QString, dazwischen);
    QFETCH(QStringList, zweiterStart);
    QFETCH(int, laeufe);
    QVERIFY(QDir().mkpath(m_kopie + QStringLiteral("/client")));
    QVERIFY(schreibe(m_kopie + QStringLiteral("/client/a.cpp"), "int a;\n", false));
    QVERIFY(schreibe(m_kopie + QStringLiteral("/client/a.h"), "int b;\n", false));
    QVERIFY(schreibe(m_ordner->filePath(QStringLiteral("zweimal")),
                     "#!/bin/bash\nset -e\nscripts/build --if-changed pelmorakordo kordodemo\n"
                     "echo ---- >>\"$KORDO_PROTOKOLL\"\n"
                     "eval \"$1\"\nshift\necho ==== >>\"$KORDO_PROTOKOLL\"\nscripts/build \"$@\"\n",
                     true));
    QProcess skript;
    skript.setProcessEnvironment(umgebung(QStringLiteral("-")));
    skript.setWorkingDirectory(m_kopie);
    skript.start(m_ordner->filePath(QStringLiteral("zweimal")), QStringList{ dazwischen } + zweiterStart);
    QVERIFY(skript.waitForFinished(60000));
    QVERIFY2(skript.exitCode() == 0, skript.readAllStandardError().constData());
    const QStringList zeilen = protokoll();
    const int trenner = zeilen.indexOf(QStringLiteral("----"));
    QVERIFY2(trenner > 0, qPrintable(zeilen.join(QLatin1Char('\n'))));
    QCOMPARE(zeilen.mid(0, trenner).filter(QStringLiteral("start - --build build")).size(), 2);
    // Other builds in between write their own lines before the second start.
    QVERIFY2(zeilen.indexOf(QStringLiteral("====")) > trenner, qPrintable(zeilen.join(QLatin1Char('\n'))));
    const QStringList zweiter = zeilen.mid(zeilen.indexOf(QStringLiteral("====")) + 1);
    QVERIFY2(zweiter.filter(QStringLiteral("start - --build build")).size() == laeufe,
             qPrintable(zweiter.join(QLatin1Char('\n'))));
    QVERIFY2(zweiter.filter(QStringLiteral("--target ") + zweiterStart.constLast()).size() == laeufe,
             qPrintable(zweiter.join(QLatin1Char('\n'))));
}

void TestBauSkripte::configuresOnlyWhenAskedOtherwise_data()
{
    QTest::addColumn<QString>("dazwischen"); // shell commands run in the checkout between the two builds
    QTest::addColumn<bool>("konfiguriert");
    QTest::newRow("nothing changed") << QString() << false;
    QTest::newRow("another build type") << QStringLiteral("export KORDO_BUILD_TYPE=Debug") << true;
    // cmake looks again for what it did not find.
    QTest::newRow("packages installed since")
        << QStringLiteral("touch -d '2030-01-01 00:00' \"$KORDO_PAKETSTAND\"") << true;
    QTest::newRow("the cache removed") << QStringLiteral("rm build/CMakeCache.txt") << true;
}

// A build runs cmake's configuration (seconds on a busy machine) only when
// the folder is configured otherwise than asked or the machine's packages
// changed; a change of the CMake files is ninja's to find.
void TestBauSkripte::configuresOnlyWhenAskedOtherwise()
{
    QFETCH(QString, dazwischen);
    QFETCH(bool, konfiguriert);
    QVERIFY(schreibe(m_ordner->filePath(QStringLiteral("zweimal")),
                     "#!/bin/bash\nset -e\nscripts/build tst_utils_menge\n"
                     "eval \"$1\"\necho ==== >>\"$KORDO_PROTOKOLL\"\nscripts/build tst_utils_menge\n",
                     true));
    QProcess skript;
    skript.setProcessEnvironment(umgebung(QStringLiteral("-")));
    skript.setWorkingDirectory(m_kopie);
    skript.start(m_ordner->filePath(QStringLiteral("zweimal")), QStringList{ dazwischen });
    QVERIFY(skript.waitForFinished(60000));
    QVERIFY2(skript.exitCode() == 0, skript.readAllStandardError().constData());
    const QStringList zeilen = protokoll();
    QCOMPARE(zeilen.mid(0, 1), QStringList{ "konfiguriere -" });
    QVERIFY2(zeilen.contains(QStringLiteral("====")), qPrintable(zeilen.join(QLatin1Char('\n'))));
    // One pass: ninja finds the program made.
    QStringList erwartet{ "start - --build build --parallel 3 --target tst_utils_menge", "ende -" };
    if (konfiguriert)
        erwartet.prepend(QStringLiteral("konfiguriere -"));
    QCOMPARE(zeilen.mid(zeilen.indexOf(QStringLiteral("====")) + 1), erwartet);
}

void TestBauSkripte::starte(QProcess &bau, const QString &name, const QStringList &argumente)
{
    bau.setProcessEnvironment(umgebung(name));
    bau.setWorkingDirectory(m_kopie);
    bau.start(m_kopie + QStringLiteral("/scripts/build"), argumente);
}

void TestBauSkripte::starteGehalten(QProcess &bau, const QString &name, const QStringList &argumente)
{
    const QByteArray rohr = QFile::encodeName(m_ordner->filePath(QStringLiteral("halt")));
    QCOMPARE(::mkfifo(rohr.constData(), 0600), 0);
    QProcessEnvironment env = umgebung(name);
    env.insert(QStringLiteral("KORDO_HALT"), QString::fromLocal8Bit(rohr));
    bau.setProcessEnvironment(env);
    bau.setWorkingDirectory(m_kopie);
    bau.start(m_kopie + QStringLiteral("/scripts/build"), argumente);
    const QString erster = QStringLiteral("start %1 --build build --parallel 3 --target %2")
                               .arg(name, argumente.join(QStringLiteral(" --target ")));
    QTRY_VERIFY_WITH_TIMEOUT(protokoll().contains(erster), 30000);
}

void TestBauSkripte::wartetGesagt(QProcess &bau)
{
    QString meldung;
    QTRY_VERIFY_WITH_TIMEOUT((meldung += QString::fromUtf8(bau.readAllStandardError()))
                                 .contains(QStringLiteral("Another build runs in build: waiting until it has ended.")),
                             30000);
    QVERIFY(bau.state() == QProcess::Running);
}

void TestBauSkripte::lassWeiter(QProcess &bau, const QString &name)
{
    for (int pass = 0; pass < 2; ++pass) {
        // One line for each pass, once it waits: a line written while the
        // pass before still reads would be lost with its pipe.
        QTRY_COMPARE_WITH_TIMEOUT(protokoll().filter(QStringLiteral("start ") + name).size(), pass + 1, 30000);
        QFile halt(m_ordner->filePath(QStringLiteral("halt")));
        QVERIFY(halt.open(QIODevice::WriteOnly));
        halt.write("weiter\n");
    }
    QVERIFY(bau.waitForFinished(30000));
    QCOMPARE(bau.exitCode(), 0);
}

int TestBauSkripte::baue(const QStringList &argumente)
{
    QProcess skript;
    starte(skript, QStringLiteral("-"), argumente);
    if (!skript.waitForFinished(60000))
        return -1;
    return skript.exitStatus() == QProcess::NormalExit ? skript.exitCode() : -1;
}

void TestBauSkripte::startsByTurnsBuildOnce_data()
{
    QTest::addColumn<bool>("serverZuerst");
    QTest::addColumn<QList<int>>("passes"); // ninja's passes at each start
    // Each first pass makes a program, and a second pass follows.
    QTest::newRow("the demo server first") << true << QList<int>{ 2, 2, 0, 0, 0, 0 };
    // The demo's build made the demo server too.
    QTest::newRow("the demo first") << false << QList<int>{ 2, 0, 0, 0, 0, 0 };
}

// scripts/run --demo-server and scripts/run --demo by turns, each building
// only its own programs: a program is built once, at the first start that
// needs it; after that neither makes the other build again.
void TestBauSkripte::startsByTurnsBuildOnce()
{
    QFETCH(bool, serverZuerst);
    QFETCH(QList<int>, passes);
    QVERIFY(QDir().mkpath(m_kopie + QStringLiteral("/client")));
    QVERIFY(schreibe(m_kopie + QStringLiteral("/client/a.cpp"), "int a;\n", false));
    const QStringList server{ "--if-changed", "kordodemo" };
    const QStringList demo{ "--if-changed", "pelmorakordo", "kordodemo" };
    QList<int> builds;
    for (int start = 0; start < 6; ++start) {
        const int vorher = protokoll().filter(QStringLiteral("start - --build")).size();
        QCOMPARE(baue((start % 2 == 0) == serverZuerst ? server : demo), 0);
        builds << protokoll().filter(QStringLiteral("start - --build")).size() - vorher;
    }
    QCOMPARE(builds, passes);
}

void TestBauSkripte::unchangedStartDoesNotWait_data()
{
    QTest::addColumn<QString>("dazwischen"); // shell commands run in the checkout before the start
    QTest::addColumn<bool>("wartet");
    QTest::newRow("nothing changed") << QString() << false;
    QTest::newRow("a source edited") << QStringLiteral("echo '// neu' >>client/a.cpp") << true;
    QTest::newRow("a program gone") << QStringLiteral("rm build/bin/kordodemo") << true;
}

// A start with nothing to build starts at once while the tests build in the
// same folder; one that has something to build waits for them, says so, and
// builds after them.
void TestBauSkripte::unchangedStartDoesNotWait()
{
    QFETCH(QString, dazwischen);
    QFETCH(bool, wartet);
    QVERIFY(QDir().mkpath(m_kopie + QStringLiteral("/client")));
    QVERIFY(schreibe(m_kopie + QStringLiteral("/client/a.cpp"), "int a;\n", false));
    const QStringList start{ "--if-changed", "pelmorakordo", "kordodemo" };
    QCOMPARE(baue(start), 0);
    if (!dazwischen.isEmpty()) {
        QProcess shell;
        shell.setWorkingDirectory(m_kopie);
        shell.start(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), dazwischen });
        QVERIFY(shell.waitForFinished(30000));
        QCOMPARE(shell.exitCode(), 0);
    }

    // The tests' build holds the folder until it is let go.
    QProcess tests;
    starteGehalten(tests, QStringLiteral("T"), { QStringLiteral("tst_utils_menge") });
    if (QTest::currentTestFailed())
        return;

    QProcess demo;
    starte(demo, QStringLiteral("D"), start);
    if (!wartet) {
        QVERIFY2(demo.waitForFinished(30000), "the start waits for the tests' build");
        QCOMPARE(demo.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(demo.readAllStandardError()), QString());
    } else {
        wartetGesagt(demo);
    }
    lassWeiter(tests, QStringLiteral("T"));
    QVERIFY(demo.state() == QProcess::NotRunning || demo.waitForFinished(30000));
    QCOMPARE(demo.exitCode(), 0);
    const QStringList zeilen = protokoll();
    // The start's build, when there is one, comes after the tests'.
    QCOMPARE(zeilen.filter(QStringLiteral("start D")).size(), wartet ? 2 : 0);
    if (wartet)
        QVERIFY2(zeilen.lastIndexOf(QStringLiteral("ende T")) < zeilen.indexOf(QRegularExpression(QStringLiteral("start D .*"))),
                 qPrintable(zeilen.join(QLatin1Char('\n'))));
}

// scripts/test starts the database server only for tests with the label
// "postgres": every test that uses the server carries it, else it would
// fail for the missing server (the tests' sources as the build configured
// them).
void TestBauSkripte::databaseTestsCarryTheLabel()
{
    QProcess ctest;
    ctest.setWorkingDirectory(TestEnv::binaryDir());
    ctest.start(QStringLiteral("ctest"), { QStringLiteral("-N"), QStringLiteral("-L"), QStringLiteral("postgres") });
    QVERIFY(ctest.waitForFinished(60000));
    QCOMPARE(ctest.exitCode(), 0);
    QStringList mitEtikett;
    const QRegularExpression zeile(QStringLiteral("^\\s*Test\\s+#\\d+: (\\S+)$"), QRegularExpression::MultilineOption);
    for (auto treffer = zeile.globalMatch(QString::fromUtf8(ctest.readAllStandardOutput())); treffer.hasNext();)
        mitEtikett << treffer.next().captured(1);

    const QDir tests(TestEnv::sourceDir() + QStringLiteral("/tests"));
    QStringList nutzer;
    QDirIterator quellen(tests.path(), { QStringLiteral("tst_*.cpp") }, QDir::Files, QDirIterator::Subdirectories);
    while (quellen.hasNext()) {
        QFile quelle(quellen.next());
        QVERIFY(quelle.open(QIODevice::ReadOnly));
        // Its helpers included, or the server asked for in code.
        static const QRegularExpression nutzt(QStringLiteral("^(#include\\s+\"[^\"]*dbtesthilfe\\.h\"|[^\"/]*TestEnv::postgres\\(\\))"),
                                              QRegularExpression::MultilineOption);
        if (!nutzt.match(QString::fromUtf8(quelle.readAll())).hasMatch())
            continue;
        // The test's name: its folder below tests/ and its file name without "tst_".
        QString name = tests.relativeFilePath(quelle.fileName());
        name.replace(QRegularExpression(QStringLiteral("(^|/)tst_([^/]*)\\.cpp$")), QStringLiteral("\\1\\2"));
        nutzer << name.replace(QLatin1Char('/'), QLatin1Char('_'));
    }
    QVERIFY(!nutzer.isEmpty());
    for (const QString &name : qAsConst(nutzer))
        QVERIFY2(mitEtikett.contains(name), qPrintable(name + QStringLiteral(" uses the database without the label")));
}

int TestBauSkripte::legePaketAn(const QString &build, const QString &paket, QString *meldung)
{
    QProcess skript;
    QProcessEnvironment env = TestEnv::kindUmgebung();
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    skript.setProcessEnvironment(env);
    skript.start(m_kopie + QStringLiteral("/scripts/setup-paket"), { build, paket });
    if (!skript.waitForFinished(60000))
        return -1;
    if (meldung)
        *meldung = QString::fromUtf8(skript.readAllStandardError());
    return skript.exitStatus() == QProcess::NormalExit ? skript.exitCode() : -1;
}

// scripts/run setup lays out a trial package at every start: the build's
// programs, data, images and translations come as hard links to copies kept
// in the build folder, made once per build. A package holds the build's
// files as they were when it was laid out: a later build, or a file of
// another package written in place, changes none of them.
void TestBauSkripte::setupPackageLinksTheBuildsCopies()
{
    QVERIFY(QFile::copy(TestEnv::sourceDir() + QStringLiteral("/scripts/setup-paket"),
                        m_kopie + QStringLiteral("/scripts/setup-paket")));
    QVERIFY(QDir().mkpath(m_kopie + QStringLiteral("/setup/skripte")));
    QVERIFY(schreibe(m_kopie + QStringLiteral("/setup/skripte/link.sh"), "#!/bin/sh\n", true));
    const QString build = m_ordner->filePath(QStringLiteral("build"));
    for (const char *pfad : { "bin/translations", "data/codecs", "images_qt5/16x16" })
        QVERIFY(QDir().mkpath(build + QLatin1Char('/') + QLatin1String(pfad)));
    QVERIFY(schreibe(build + QStringLiteral("/bin/setup"), "setup 1\n", true));
    QVERIFY(schreibe(build + QStringLiteral("/bin/pelmorakordo"), "pelmorakordo 1\n", true));
    QVERIFY(schreibe(build + QStringLiteral("/bin/translations/kordo_de.qm"), "de\n", false));
    QVERIFY(schreibe(build + QStringLiteral("/data/codecs/iso-3166-1.csv"), "DE\n", false));
    QVERIFY(schreibe(build + QStringLiteral("/images_qt5/16x16/ok.png"), "png\n", false));
    const auto inhalt = [](const QString &pfad) {
        QFile datei(pfad);
        return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray("(missing)");
    };
    const auto knoten = [](const QString &pfad) {
        struct stat info {};
        return ::stat(QFile::encodeName(pfad).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };

    const QString a = m_ordner->filePath(QStringLiteral("a"));
    const QString b = m_ordner->filePath(QStringLiteral("b"));
    // Each says first what it lays out and about how long that takes.
    QString meldung;
    QCOMPARE(legePaketAn(build, a, &meldung), 0);
    QVERIFY2(meldung.startsWith(QStringLiteral("scripts/setup-paket: copying the build's programs, data, images and "
                                               "translations (56 MB in some 2,800 files) into %1/setup-paket, once for "
                                               "this build: about 1 s")
                                    .arg(build)),
             qPrintable(meldung));
    QCOMPARE(legePaketAn(build, b, &meldung), 0);
    QVERIFY2(meldung.startsWith(QStringLiteral("scripts/setup-paket: laying out the trial package in %1 with links to "
                                               "the build's copies in %2/setup-paket: about 0.1 s")
                                    .arg(b, build)),
             qPrintable(meldung));
    for (const char *datei : { "Setup/bin/setup", "PelmoraKordo/bin/uninstall", "PelmoraKordo/bin/pelmorakordo",
                               "PelmoraKordo/bin/translations/kordo_de.qm", "Setup/bin/translations/kordo_de.qm",
                               "PelmoraKordo/data/codecs/iso-3166-1.csv", "PelmoraKordo/images_qt5/16x16/ok.png" }) {
        const QString pfad = QLatin1Char('/') + QLatin1String(datei);
        // The second package laid out no copy of its own.
        QVERIFY2(knoten(a + pfad) != 0 && knoten(a + pfad) == knoten(b + pfad), datei);
    }
    QCOMPARE(inhalt(b + QStringLiteral("/PelmoraKordo/bin/uninstall")), QByteArray("setup 1\n"));
    // The shortcut scripts are each package's own: a test writes its own in place.
    QVERIFY(knoten(a + QStringLiteral("/Setup/bin/link.sh")) != knoten(b + QStringLiteral("/Setup/bin/link.sh")));
    QVERIFY(schreibe(a + QStringLiteral("/Setup/bin/link.sh"), "#!/bin/sh\necho test\n", true));
    QCOMPARE(inhalt(b + QStringLiteral("/Setup/bin/link.sh")), QByteArray("#!/bin/sh\n"));

    // A program of the build made anew (another size, so also within one
    // tick of the file system's clock), and a file of package a written in
    // place: the next package has the build's files, b keeps its own.
    QVERIFY(QFile::remove(build + QStringLiteral("/bin/pelmorakordo")));
    QVERIFY(schreibe(build + QStringLiteral("/bin/pelmorakordo"), "pelmorakordo 22\n", true));
    const QString c = m_ordner->filePath(QStringLiteral("c"));
    QCOMPARE(legePaketAn(build, c), 0);
    QCOMPARE(inhalt(c + QStringLiteral("/PelmoraKordo/bin/pelmorakordo")), QByteArray("pelmorakordo 22\n"));
    QCOMPARE(inhalt(b + QStringLiteral("/PelmoraKordo/bin/pelmorakordo")), QByteArray("pelmorakordo 1\n"));
    QVERIFY(schreibe(c + QStringLiteral("/PelmoraKordo/data/codecs/iso-3166-1.csv"), "XX, geaendert\n", false));
    const QString d = m_ordner->filePath(QStringLiteral("d"));
    QCOMPARE(legePaketAn(build, d), 0);
    QCOMPARE(inhalt(d + QStringLiteral("/PelmoraKordo/data/codecs/iso-3166-1.csv")), QByteArray("DE\n"));
    QCOMPARE(inhalt(d + QStringLiteral("/PelmoraKordo/bin/pelmorakordo")), QByteArray("pelmorakordo 22\n"));
    QVERIFY(!QFileInfo::exists(d + QStringLiteral("/PostgreSQL")));
}

void TestBauSkripte::saysWhatItCostsBeforeItStarts_data()
{
    QTest::addColumn<QString>("skript");
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<QStringList>("plan"); // the steps ninja has to run, as its dry run prints them
    QTest::addColumn<QString>("kosten"); // ctest's times of the tests' last runs in the build folder
    QTest::addColumn<QStringList>("erwartet"); // said on stderr, in this order, before what ends it
    QTest::addColumn<QString>("davor"); // what the texts come before

    // Forty unity groups of the libraries, one test program, the tests'
    // precompiled header, three links and six other steps: (40 × 7 + 2 +
    // 10) CPU-s of compiles, 3 × 0.15 + 6 × 0.2 of the rest, 294 CPU-s; a
    // third of that with three jobs.
    QStringList plan;
    for (int i = 0; i < 40; ++i)
        plan << QStringLiteral("[%1/51] Building CXX object CMakeFiles/tzutils.dir/Unity/unity_%1_cxx.cxx.o").arg(i + 1);
    plan << "[41/51] Building CXX object tests/CMakeFiles/kordotestpch.dir/cmake_pch.hxx.pch"
         << "[42/51] Building CXX object tests/CMakeFiles/tst_utils_menge.dir/utils/tst_menge.cpp.o"
         << "[43/51] Linking CXX static library libtzutils.a"
         << "[44/51] Linking CXX shared library tests/lib/libkordotestsupport.so"
         << "[45/51] Linking CXX executable tests/bin/tst_utils_menge";
    for (int i = 46; i <= 51; ++i)
        plan << QStringLiteral("[%1/51] Automatic MOC and UIC for target tzutils").arg(i);
    const QString steps = QStringLiteral(
        "ninja has 51 steps to run in %1 for %2 (41 compiles of the programs and libraries, 1 of test programs, 3 links, "
        "6 others).");
    QTest::newRow("scripts/build of one test program and its libraries")
        << "build" << QStringList{ "tst_utils_menge" } << plan << QString()
        << QStringList{ "scripts/build: " + steps.arg("build", "tst_utils_menge"),
                        "About 5 min of CPU if ccache holds none of it, some 2 min with 3 jobs on an otherwise idle "
                        "machine" }
        << "(ninja runs)";
    // The sanitizers' compiles take 2.1 times as long: 615 CPU-s.
    QTest::newRow("the same with the sanitizers, in their own folder")
        << "build" << QStringList{ "--sanitize", "tst_utils_menge" } << plan << QString()
        << QStringList{ "scripts/build: " + steps.arg("build-sanitize", "tst_utils_menge"),
                        "About 10 min of CPU if ccache holds none of it, some 3 min with 3 jobs" }
        << "(ninja runs)";
    QTest::newRow("scripts/measure-build: everything, ccache off, then every test")
        << "measure-build" << QStringList() << plan << QString()
        << QStringList{ "scripts/measure-build: a cold build of everything in",
                        "scripts/measure-build: ninja has 51 steps to run in", "of CPU (ccache is off), some 2 min with 3 jobs",
                        "Running 5 tests, up to 3 at once: about 5 s (by typical times" }
        << "cold build wall:";
    // Two tests whose last runs took 40 and 50 s, two at once: the longer.
    QTest::newRow("scripts/test -R utils_, by the times of their last runs")
        << "test" << QStringList{ "-R", "utils_" } << QStringList() << "utils_menge 3 40\nutils_tzzahl 1 50\n---\n"
        << QStringList{ "Running 2 tests, up to 2 at once: about 50 s (by the times of their last runs in this "
                        "folder)",
                        "A test's time limit (300 s, 900 s with the sanitizers) is no estimate." }
        << "(ctest runs)";
    // Five tests of about 2 s each, three at once; one known of them.
    QTest::newRow("scripts/test, one test's last run known")
        << "test" << QStringList() << plan << "client_kordositzung 2 3.5\n"
        << QStringList{ "scripts/build: " + steps.arg("build", "everything"),
                        "Running 5 tests, up to 3 at once: about 5 s (by the last runs of 1 of them in this folder "
                        "and typical times for the others)" }
        << "(ctest runs)";
    // Under the sanitizers, the typical times two and a half times.
    QTest::newRow("scripts/test --sanitize -R utils_menge, built")
        << "test" << QStringList{ "--sanitize", "-R", "utils_menge" } << QStringList() << QString()
        << QStringList{ "Running 1 test, up to 1 at once: about 5 s (by typical times" } << "(ctest runs)";
    // Two harnesses of 30 s, two at once: 33 s with their starts.
    QTest::newRow("scripts/fuzz 30 with two harnesses")
        << "fuzz" << QStringList{ "30", "fuzz_dateicsv", "fuzz_message" } << plan << QString()
        << QStringList{ "scripts/fuzz: " + steps.arg("build-fuzz", "fuzz_dateicsv fuzz_message"),
                        "(ninja runs)", "scripts/fuzz: running 2 harnesses for 30 s each, 2 at once: about 35 s" }
        << "harness";
    QTest::newRow("nothing to build: no word of ninja's steps")
        << "build" << QStringList{ "tst_utils_menge" } << QStringList() << QString() << QStringList{ "(ninja runs)" }
        << QString();
}

// A developer learns before a command builds or runs anything what it is
// about to do and about how long that takes (scripts/test --sanitize said
// "half a minute or so" and took 12 minutes; scripts/fuzz said nothing for
// 9): ninja's steps counted by kind, the tests by their last runs.
void TestBauSkripte::saysWhatItCostsBeforeItStarts()
{
    QFETCH(QString, skript);
    QFETCH(QStringList, argumente);
    QFETCH(QStringList, plan);
    QFETCH(QString, kosten);
    QFETCH(QStringList, erwartet);
    QFETCH(QString, davor);

    const QString planDatei = m_ordner->filePath(QStringLiteral("plan"));
    QVERIFY(schreibe(planDatei, plan.isEmpty() ? QByteArray() : (plan.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(),
                     false));
    if (!kosten.isEmpty()) {
        const QString ordner = m_kopie + (argumente.contains(QStringLiteral("--sanitize")) ? QStringLiteral("/build-sanitize")
                                                                                          : QStringLiteral("/build"));
        QVERIFY(QDir().mkpath(ordner + QStringLiteral("/Testing/Temporary")));
        QVERIFY(schreibe(ordner + QStringLiteral("/Testing/Temporary/CTestCostData.txt"), kosten.toUtf8(), false));
    }
    QProcess lauf;
    QProcessEnvironment env = umgebung(QStringLiteral("-"));
    env.insert(QStringLiteral("KORDO_NINJA_PLAN"), planDatei);
    lauf.setProcessEnvironment(env);
    lauf.setWorkingDirectory(m_kopie);
    // What it wrote on either channel, in the order written.
    lauf.setProcessChannelMode(QProcess::MergedChannels);
    lauf.start(m_kopie + QStringLiteral("/scripts/") + skript, argumente);
    QVERIFY(lauf.waitForFinished(60000));
    const QString ausgabe = QString::fromUtf8(lauf.readAll());
    QVERIFY2(lauf.exitCode() == 0 || skript == QLatin1String("fuzz"), qPrintable(ausgabe));
    int stelle = 0;
    for (const QString &text : qAsConst(erwartet)) {
        const int gefunden = ausgabe.indexOf(text, stelle);
        QVERIFY2(gefunden >= 0, qPrintable(QStringLiteral("\"%1\" not (in its order) in:\n%2").arg(text, ausgabe)));
        stelle = gefunden + int(text.size());
    }
    if (!davor.isEmpty())
        QVERIFY2(ausgabe.indexOf(davor, stelle) >= 0, qPrintable(QStringLiteral("not before \"%1\":\n%2").arg(davor, ausgabe)));
    if (plan.isEmpty())
        QVERIFY2(!ausgabe.contains(QStringLiteral("ninja has")), qPrintable(ausgabe));
}

void TestBauSkripte::fuzzEndsItsHarnessesWithIt_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("kill") << int(SIGTERM);
    QTest::newRow("Ctrl+C") << int(SIGINT);
    QTest::newRow("the terminal closed") << int(SIGHUP);
}

// scripts/fuzz ended while a harness runs (its 60 s of a run ahead): the
// harness ends with it and its private home goes; it ran on alone before.
void TestBauSkripte::fuzzEndsItsHarnessesWithIt()
{
    QFETCH(int, signal);
    // The harness notes its process and its home, and runs until ended.
    QVERIFY(QDir().mkpath(m_kopie + QStringLiteral("/build-fuzz/fuzz")));
    QVERIFY(schreibe(m_kopie + QStringLiteral("/build-fuzz/fuzz/fuzz_dateicsv"),
                     "#!/bin/bash\necho \"$$ $HOME\" >\"$KORDO_HARNESS.neu\"\nmv \"$KORDO_HARNESS.neu\" \"$KORDO_HARNESS\"\n"
                     "exec sleep 60\n",
                     true));
    const QString notiz = m_ordner->filePath(QStringLiteral("harness"));
    QProcess fuzz;
    QProcessEnvironment env = umgebung(QStringLiteral("-"));
    env.insert(QStringLiteral("KORDO_HARNESS"), notiz);
    fuzz.setProcessEnvironment(env);
    fuzz.setWorkingDirectory(m_kopie);
    fuzz.start(m_kopie + QStringLiteral("/scripts/fuzz"), { QStringLiteral("60"), QStringLiteral("fuzz_dateicsv") });
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(notiz) || fuzz.state() == QProcess::NotRunning, 30000);
    QFile datei(notiz);
    QVERIFY2(datei.open(QIODevice::ReadOnly), fuzz.readAllStandardError().constData());
    const QStringList harness = QString::fromUtf8(datei.readAll()).trimmed().split(QLatin1Char(' '));
    const qint64 pid = harness.value(0).toLongLong();
    QVERIFY(pid > 0 && QFileInfo(harness.value(1)).isDir());
    const auto laeuft = [pid]() {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray text = stat.readAll();
        return text.mid(text.lastIndexOf(')') + 2, 1) != "Z";
    };
    struct Aufraeumen
    {
        qint64 pid;
        ~Aufraeumen() { ::kill(pid_t(pid), SIGKILL); }
    } aufraeumen{ pid };

    QCOMPARE(::kill(pid_t(fuzz.processId()), signal), 0);
    QVERIFY(fuzz.waitForFinished(30000));
    QTRY_VERIFY2_WITH_TIMEOUT(!laeuft(), "the harness runs on", 10000);
    QVERIFY2(!QFileInfo::exists(harness.value(1)), qPrintable(harness.value(1)));
}

QTEST_GUILESS_MAIN(TestBauSkripte)
#include "tst_bauskripte.moc"
