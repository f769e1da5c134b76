#include "tests/support/testenv.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The README is a newcomer's map: its map of rules names for each rule the
// place in the code and the tests (and test functions) that catch a change
// there, and its code blocks are commands to be run as written.
// scripts/pruefe-readme checks those names against the checkout; here it
// runs on the README as it is, and on copies of it with one name gone stale,
// each of which it must refuse, naming the line and the name.
class TestReadme : public QObject
{
    Q_OBJECT

private slots:
    void theReadmesNamesHold();
    void aStaleNameFails_data();
    void aStaleNameFails();

private:
    struct Lauf
    {
        bool beendet = false;
        int code = -1;
        QString ausgabe;
    };
    static Lauf pruefe(const QString &readme);
    static QString readme();
};

TestReadme::Lauf TestReadme::pruefe(const QString &readme)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("/usr/bin/python3"),
            {TestEnv::sourceDir() + QStringLiteral("/scripts/pruefe-readme"), readme, QStringLiteral("--quelle"),
             TestEnv::sourceDir()});
    Lauf lauf;
    lauf.beendet = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit;
    lauf.code = p.exitCode();
    lauf.ausgabe = QString::fromUtf8(p.readAll());
    return lauf;
}

QString TestReadme::readme()
{
    QFile f(TestEnv::sourceDir() + QStringLiteral("/README.md"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

void TestReadme::theReadmesNamesHold()
{
    const Lauf lauf = pruefe(TestEnv::sourceDir() + QStringLiteral("/README.md"));
    QVERIFY2(lauf.beendet, qPrintable(lauf.ausgabe));
    QVERIFY2(lauf.code == 0, qPrintable(lauf.ausgabe));
    QVERIFY2(lauf.ausgabe.startsWith(QStringLiteral("All ")), qPrintable(lauf.ausgabe));
    // The map is really read: it names well over a hundred things.
    const int zahl = lauf.ausgabe.section(QLatin1Char(' '), 1, 1).toInt();
    QVERIFY2(zahl > 100, qPrintable(lauf.ausgabe));
}

void TestReadme::aStaleNameFails_data()
{
    QTest::addColumn<QString>("alt");
    QTest::addColumn<QString>("neu");
    QTest::addColumn<QString>("meldung");

    QTest::newRow("a test that is gone")
        << "`client_kordositzung` (neustartWartet)" << "`client_kordositzungen` (neustartWartet)"
        << "no test `client_kordositzungen`";
    QTest::newRow("a test function another test has")
        << "`client_pelmorakordoxtasten` (scanWhileAWindowStands)"
        << "`client_documents_widkordorueckgabenxtasten` (scanWhileAWindowStands)"
        << "test `client_documents_widkordorueckgabenxtasten` has no test function scanWhileAWindowStands";
    QTest::newRow("a file that moved")
        << "`client/documents/widkordobelegedetails.cpp`" << "`client/widkordobelegedetails.cpp`"
        << "no file or folder `client/widkordobelegedetails.cpp`";
    QTest::newRow("a function in another class")
        << "`WidKordoArtikelAnfrage::beendeFruehereVersande`" << "`KordoVersandVermerk::beendeFruehereVersande`"
        << "no `KordoVersandVermerk::beendeFruehereVersande` in the code";
    QTest::newRow("a benchmark run but not built")
        << "scripts/build bench_artikelanfrage bench_warenkorbimport" << "scripts/build bench_warenkorbimport"
        << "bench_artikelanfrage is run but its block does not build it";
    QTest::newRow("a test selection that selects nothing")
        << "scripts/test -R 'utils_menge$'                #" << "scripts/test -R 'utils_mengen$'               #"
        << "-R utils_mengen$ selects no test";
    QTest::newRow("a script that is gone")
        << "scripts/fuzz 30 " << "scripts/fuzzen 30 " << "no script scripts/fuzzen";
    QTest::newRow("a test program run by a wrong name")
        << "build/tests/bin/tst_utils_menge arithmetic" << "build/tests/bin/tst_menge arithmetic"
        << "no test program tst_menge";
}

void TestReadme::aStaleNameFails()
{
    QFETCH(QString, alt);
    QFETCH(QString, neu);
    QFETCH(QString, meldung);

    QString text = readme();
    QVERIFY2(text.contains(alt), qPrintable(QStringLiteral("the README no longer holds: ") + alt));
    text.replace(text.indexOf(alt), alt.size(), neu);
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    const QString kopie = ordner.filePath(QStringLiteral("README.md"));
    QFile f(kopie);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.write(text.toUtf8()) == text.toUtf8().size());
    f.close();

    const Lauf lauf = pruefe(kopie);
    QVERIFY2(lauf.beendet, qPrintable(lauf.ausgabe));
    QCOMPARE(lauf.code, 1);
    QVERIFY2(lauf.ausgabe.contains(QRegularExpression(QStringLiteral("README\\.md:\\d+: ") + QRegularExpression::escape(meldung))),
             qPrintable(lauf.ausgabe));
    QVERIFY2(lauf.ausgabe.contains(QStringLiteral("1 of the README's names do not hold.")), qPrintable(lauf.ausgabe));
}

QTEST_GUILESS_MAIN(TestReadme)
#include "tst_readme.moc"
